# milepost's command line: its outputs against the screens' disk files, its checks and its guard.
suite_test(cli_test ${CMAKE_CURRENT_LIST_DIR}/cli_test.cpp LIBS tracker_core harness)
