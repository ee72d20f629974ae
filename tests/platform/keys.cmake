# The key decoder reads typed text through the code page 437 tables.
suite_test(keydecode_test keydecode_test.cpp LIBS platform_keys platform_render)
