# Installing into a scratch prefix, and the Debian package where root allows.
suite_test(install_e2e_test ${CMAKE_CURRENT_LIST_DIR}/install_e2e_test.cpp LIBS e2e_pty harness)
target_compile_definitions(install_e2e_test PRIVATE BUILD_DIR="${CMAKE_BINARY_DIR}" CMAKE_COMMAND="${CMAKE_COMMAND}"
  CPACK_COMMAND="${CMAKE_CPACK_COMMAND}" SUITE_VERSION="${PROJECT_VERSION}"
  SANITIZED=$<BOOL:${SUITE_SANITIZE}>)
add_dependencies(install_e2e_test milepost mileview doorsign mksample milepost_help)
