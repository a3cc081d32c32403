# add_art_generator(<name> SOURCES <files...> OUTPUTS <paths under resource/...>)
#
# Builds the generator executable <name> (linked with artkit) and runs it at
# build time as `<name> <GAME_RESOURCE_DIR>`: it must write exactly the listed
# files, given relative to the resource folder ("image/player.bmp"). They are
# appended to RUNELLE_RESOURCE_OUTPUTS, so the 'resources' target builds them;
# they are written again only when the generator (its sources or the kit)
# changes. The target art_<name> builds just these files.
function(add_art_generator name)
  cmake_parse_arguments(ARG "" "" "SOURCES;OUTPUTS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE artkit)
  set(outputs "")
  foreach(rel ${ARG_OUTPUTS})
    list(APPEND outputs ${GAME_RESOURCE_DIR}/${rel})
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${name} ${GAME_RESOURCE_DIR}
    DEPENDS ${name}
    COMMENT "art ${name}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY RUNELLE_RESOURCE_OUTPUTS ${outputs})
  # The Makefile generator gives a custom command's rule only to targets of
  # its own directory; a target here, made a dependency of 'resources' once
  # the root has defined it, builds the files before 'resources' looks.
  add_custom_target(art_${name} DEPENDS ${outputs})
  # (A deferred call expands variables only when it runs: bake the name in.)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL add_dependencies resources art_${name})")
endfunction()
