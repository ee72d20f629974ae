# The standard reports: their lines, the selection screen and the writers.
suite_test(reports_test ${CMAKE_CURRENT_LIST_DIR}/reports_test.cpp LIBS tracker_core harness)
target_compile_definitions(reports_test PRIVATE GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
