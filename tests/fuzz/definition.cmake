suite_fuzz(definition_fuzz ${CMAKE_CURRENT_LIST_DIR}/definition_fuzz.cpp LIBS reportgen_lib)
