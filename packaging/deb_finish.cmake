# SPDX-License-Identifier: MIT
# Run by cpack after it has built the Debian packages (CPACK_POST_BUILD_SCRIPTS):
# repacks each with what CPack cannot say itself.
# - runelle2-data gets Multi-Arch: foreign and a synopsis of its own;
# - the programs lose their .comment sections (compiler versions of every
#   object, crt files included), and md5sums follows;
# - every file gets the release date as its time, root as owner, names in
#   order and xz compression, so two builds of one commit give the same
#   .deb byte for byte whatever folder or user built them.
# Set by cpack: CPACK_PACKAGE_FILES, CPACK_RUNELLE_SOURCE_DATE_EPOCH.
find_program(DPKG_DEB dpkg-deb REQUIRED)
find_program(OBJCOPY objcopy REQUIRED)
set(epoch "${CPACK_RUNELLE_SOURCE_DATE_EPOCH}")

function(runelle_control_fix control)
  file(READ "${control}" text)
  if(text MATCHES "(^|\n)Package: runelle2-data\n")
    string(REGEX REPLACE "(^|\n)Architecture: all\n" "\\1Architecture: all\nMulti-Arch: foreign\n" text "${text}")
    string(REGEX REPLACE "\nDescription: [^\n]*\n" "\nDescription: data for the arcade shooter RUNELLE DRIVE 2\n"
      text "${text}")
  endif()
  file(WRITE "${control}" "${text}")
endfunction()

function(runelle_strip_comments root)
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${root}/usr/*")
  foreach(f ${files})
    if(IS_SYMLINK "${f}")
      continue()
    endif()
    file(READ "${f}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      execute_process(COMMAND ${OBJCOPY} --remove-section=.comment "${f}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
endfunction()

function(runelle_md5sums root)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/usr/*")
  list(SORT files)
  set(sums "")
  foreach(rel ${files})
    if(NOT IS_SYMLINK "${root}/${rel}")
      file(MD5 "${root}/${rel}" sum)
      string(APPEND sums "${sum}  ${rel}\n")
    endif()
  endforeach()
  file(WRITE "${root}/DEBIAN/md5sums" "${sums}")
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  get_filename_component(name "${deb}" NAME_WE)
  get_filename_component(dir "${deb}" DIRECTORY)
  set(root "${dir}/_finish/${name}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${dir}/_finish")
  execute_process(COMMAND ${DPKG_DEB} --raw-extract "${deb}" "${root}" COMMAND_ERROR_IS_FATAL ANY)
  runelle_control_fix("${root}/DEBIAN/control")
  runelle_strip_comments("${root}")
  runelle_md5sums("${root}")
  execute_process(COMMAND chmod 0644 "${root}/DEBIAN/control" "${root}/DEBIAN/md5sums")
  execute_process(COMMAND find "${root}" -exec touch -h -d "@${epoch}" {} + COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${deb}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
    ${DPKG_DEB} --root-owner-group -Zxz --build "${root}" "${deb}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${dir}/_finish")
endforeach()
