find_package(PkgConfig REQUIRED)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)

# The pseudo-terminal driver for the end-to-end tests of the built programs.
add_library(e2e_pty STATIC ${CMAKE_CURRENT_LIST_DIR}/pty_session.cpp)
target_include_directories(e2e_pty PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(e2e_pty PUBLIC PkgConfig::VTERM util platform_keys)

suite_test(pty_session_test ${CMAKE_CURRENT_LIST_DIR}/pty_session_test.cpp LIBS e2e_pty)
