# The grid's tools: sort command and search, automatic adjustment, moving tasks.
suite_test(reschedule_test ${CMAKE_CURRENT_LIST_DIR}/reschedule_test.cpp LIBS tracker_core)
suite_test(search_test ${CMAKE_CURRENT_LIST_DIR}/search_test.cpp LIBS tracker_core)
suite_test(grid_tools_test ${CMAKE_CURRENT_LIST_DIR}/grid_tools_test.cpp LIBS tracker_core harness)
