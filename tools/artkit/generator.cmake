# SPDX-License-Identifier: MIT
# add_art_generator(<name> SOURCES <files...> OUTPUTS <paths under resource/...>)
#
# Builds the generator executable <name> (linked with artkit) and runs it at
# build time as `<name> <GAME_RESOURCE_DIR>`: it must write exactly the listed
# files, given relative to the resource folder ("image/player.bmp"). They are
# attached to the 'resources' target with runelle_add_resources;
# they are written again only when the generator (its sources or the kit)
# changes. The target resources_art_<name> builds just these files.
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
  runelle_add_resources(art_${name} ${outputs})
endfunction()
