suite_fuzz(paramfile_fuzz ${CMAKE_CURRENT_LIST_DIR}/paramfile_fuzz.cpp LIBS doorsign_lib)
