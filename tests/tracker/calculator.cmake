# The calculator: its exact sums against scaled integers, and its screen.
suite_test(calculator_test ${CMAKE_CURRENT_LIST_DIR}/calculator_test.cpp LIBS tracker_core harness)
