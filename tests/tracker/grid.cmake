# The activity update grid and its utilities on the headless harness.
suite_test(grid_test ${CMAKE_CURRENT_LIST_DIR}/grid_test.cpp LIBS tracker_core harness)
suite_test(grid_property_test ${CMAKE_CURRENT_LIST_DIR}/grid_property_test.cpp LIBS tracker_core harness)
