# The Gantt chart's printed and disk form, its selections and parameters screens and the save question.
suite_test(gantt_output_test ${CMAKE_CURRENT_LIST_DIR}/gantt_output_test.cpp LIBS tracker_core)
target_compile_definitions(gantt_output_test PRIVATE GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
suite_test(gantt_selections_test ${CMAKE_CURRENT_LIST_DIR}/gantt_selections_test.cpp LIBS tracker_core harness)
# The Gantt picture, read by an XML parser and rendered by librsvg.
suite_test(gantt_svg_test ${CMAKE_CURRENT_LIST_DIR}/gantt_svg_test.cpp LIBS tracker_core harness)
target_compile_definitions(gantt_svg_test PRIVATE SVG_PROBE="${CMAKE_CURRENT_LIST_DIR}/svg_probe.py")
