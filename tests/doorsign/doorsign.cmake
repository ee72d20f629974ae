suite_test(doorsign_test
  ${CMAKE_CURRENT_LIST_DIR}/paramfile_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/batch_test.cpp
  LIBS doorsign_lib harness)
