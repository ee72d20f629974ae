# The parameter settings screen.
suite_test(settings_test ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp LIBS tracker_core dates_calendar harness)
