suite_fuzz(keydecode_fuzz ${CMAKE_CURRENT_LIST_DIR}/keydecode_fuzz.cpp LIBS platform_keys)
