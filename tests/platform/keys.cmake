suite_test(keydecode_test ${CMAKE_CURRENT_LIST_DIR}/keydecode_test.cpp LIBS platform_keys)
