suite_test(calendar_test ${CMAKE_CURRENT_LIST_DIR}/calendar_test.cpp LIBS dates_calendar harness)
