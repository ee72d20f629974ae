# libvterm encodes keys as xterm does: a second opinion on the decoding.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::VTERM)
  pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
endif()
suite_test(keydecode_test ${CMAKE_CURRENT_LIST_DIR}/keydecode_test.cpp LIBS platform_keys PkgConfig::VTERM)
