suite_fuzz(params_fuzz ${CMAKE_CURRENT_LIST_DIR}/params_fuzz.cpp LIBS tracker_core)
