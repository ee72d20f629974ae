suite_test(console_test
  ${CMAKE_CURRENT_LIST_DIR}/screen_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fldedit_test.cpp
  LIBS console harness)
