# The task table, the project file with its lock, saving, the exports and import.
suite_test(project_test
  ${CMAKE_CURRENT_LIST_DIR}/tasks_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/projfile_test.cpp
  LIBS tracker_core harness)
