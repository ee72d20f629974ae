suite_test(doorsign_signs_test
  ${CMAKE_CURRENT_LIST_DIR}/letters_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/signs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/messages_test.cpp
  LIBS doorsign_lib harness)
