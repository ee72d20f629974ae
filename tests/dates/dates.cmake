suite_test(dates_test
  ${CMAKE_CURRENT_LIST_DIR}/mldate_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mldate_calendar_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mldate_holiday_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mldate_workday_test.cpp
  LIBS dates)
