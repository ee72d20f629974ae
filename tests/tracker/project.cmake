# The task table, the project file with its lock, saving, the exports and import.
suite_test(project_test
  ${CMAKE_CURRENT_LIST_DIR}/tasks_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/projfile_test.cpp
  LIBS tracker_core harness)

suite_test(save_test ${CMAKE_CURRENT_LIST_DIR}/save_test.cpp LIBS tracker_core harness)
target_compile_definitions(save_test PRIVATE GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")

# Real processes: a save killed at each of its system calls (under strace), two
# trackers racing for the lock, and the lock released on SIGTERM and SIGHUP.
add_executable(project_tool ${CMAKE_CURRENT_LIST_DIR}/project_tool.cpp)
target_link_libraries(project_tool PRIVATE tracker_core harness)
suite_test(project_process_test ${CMAKE_CURRENT_LIST_DIR}/process_test.cpp LIBS tracker_core harness e2e_pty)
target_compile_definitions(project_process_test PRIVATE PROJECT_TOOL="$<TARGET_FILE:project_tool>")
add_dependencies(project_process_test project_tool)
