suite_test(attrmap_test ${CMAKE_CURRENT_LIST_DIR}/attrmap_test.cpp LIBS console)
