suite_test(grid_test ${CMAKE_CURRENT_LIST_DIR}/grid_test.cpp LIBS tracker_core harness)
