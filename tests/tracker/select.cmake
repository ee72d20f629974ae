# The project selection screen.
suite_test(select_test ${CMAKE_CURRENT_LIST_DIR}/select_test.cpp LIBS tracker_core harness)
