# The Gantt chart: its model and the screen chart.
suite_test(gantt_model_test ${CMAKE_CURRENT_LIST_DIR}/gantt_model_test.cpp LIBS tracker_core)
suite_test(gantt_screen_test ${CMAKE_CURRENT_LIST_DIR}/gantt_screen_test.cpp LIBS tracker_core harness)
