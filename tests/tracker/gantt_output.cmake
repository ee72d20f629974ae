# The Gantt chart's printed and disk form, its selections and parameters screens and the save question.
suite_test(gantt_output_test ${CMAKE_CURRENT_LIST_DIR}/gantt_output_test.cpp LIBS tracker_core)
target_compile_definitions(gantt_output_test PRIVATE GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
suite_test(gantt_selections_test ${CMAKE_CURRENT_LIST_DIR}/gantt_selections_test.cpp LIBS tracker_core harness)
