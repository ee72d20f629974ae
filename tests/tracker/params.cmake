suite_test(params_test ${CMAKE_CURRENT_LIST_DIR}/params_test.cpp LIBS tracker_core harness)
