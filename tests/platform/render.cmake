find_package(PkgConfig REQUIRED)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)

suite_test(render_test ${CMAKE_CURRENT_LIST_DIR}/render_test.cpp LIBS platform_render PkgConfig::VTERM)
