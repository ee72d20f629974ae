suite_test(help_test ${CMAKE_CURRENT_LIST_DIR}/help_test.cpp LIBS tracker_core console harness)
target_compile_definitions(help_test PRIVATE
  MKHELP_PROGRAM="$<TARGET_FILE:mkhelp>"
  BUILT_HELP_FILE="${MILEPOST_HELP_FILE}"
  HELP_PAGES_DIR="${PROJECT_SOURCE_DIR}/help/pages")
# The tool and the built help file are what the tests read.
add_dependencies(help_test mkhelp milepost_help)
