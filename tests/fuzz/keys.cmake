# The key decoder reads typed text through the code page 437 tables.
suite_fuzz(keydecode_fuzz ${CMAKE_CURRENT_LIST_DIR}/keydecode_fuzz.cpp LIBS platform_keys platform_render)
