suite_test(doorsign_return_test
  ${CMAKE_CURRENT_LIST_DIR}/returnsigns_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/schedule_test.cpp
  LIBS doorsign_lib harness)
