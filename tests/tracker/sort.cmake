suite_test(sort_test ${CMAKE_CURRENT_LIST_DIR}/sort_test.cpp LIBS tracker_core)
