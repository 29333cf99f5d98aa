# The help pages copied into the build tree's share/zephlora/help, where a
# program run from build/bin finds them as an installed one does, and where
# the app tests read them: the target help_pages. Builds without the window
# (sanitizers, Windows) include this alone, for their tests.
file(GLOB_RECURSE help_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/data/help
     ${PROJECT_SOURCE_DIR}/data/help/*)
set(help_outputs "")
foreach(page IN LISTS help_sources)
  set(out ${PROJECT_BINARY_DIR}/share/zephlora/help/${page})
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/help/${page} ${out}
                     DEPENDS ${PROJECT_SOURCE_DIR}/data/help/${page})
  list(APPEND help_outputs ${out})
endforeach()
add_custom_target(help_pages ALL DEPENDS ${help_outputs})
