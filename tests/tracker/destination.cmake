suite_test(destination_test ${CMAKE_CURRENT_LIST_DIR}/destination_test.cpp LIBS tracker_core harness)
