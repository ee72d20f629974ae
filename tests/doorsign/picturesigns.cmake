suite_test(doorsign_pictures_test
  ${CMAKE_CURRENT_LIST_DIR}/picturesigns_test.cpp
  LIBS doorsign_lib harness)
