suite_test(dates_window_test ${CMAKE_CURRENT_LIST_DIR}/window_test.cpp LIBS dates)
