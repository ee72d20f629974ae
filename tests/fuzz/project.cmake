suite_fuzz(project_fuzz ${CMAKE_CURRENT_LIST_DIR}/project_fuzz.cpp LIBS tracker_core)
