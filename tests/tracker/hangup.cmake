suite_test(hangup_test ${CMAKE_CURRENT_LIST_DIR}/hangup_test.cpp LIBS tracker_core harness)
