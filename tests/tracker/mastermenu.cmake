suite_test(mastermenu_test ${CMAKE_CURRENT_LIST_DIR}/mastermenu_test.cpp LIBS tracker_core harness)
