# SPDX-License-Identifier: MIT
# The release tarball: `cmake --build <build> --target dist` writes
# <build>/runelle2-<version>.tar.xz holding the files the project tracks and
# nothing else (no build folders, no node_modules, no editor files).
#
# The list comes from git where the source is a checkout, else from the
# .dist-files list a tarball carries, so a tarball made from an unpacked
# tarball is the same. Reproducible: names sorted, every file dated to the
# release (NEWS.md), owned by root, modes normalised, xz on one thread.
#
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DNAME=runelle2-<version> -DEPOCH=<seconds> -P dist.cmake
foreach(var SOURCE_DIR OUTPUT NAME EPOCH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "dist.cmake needs -D${var}=...")
  endif()
endforeach()

find_program(GIT git)
find_program(TAR tar REQUIRED)
find_program(XZ xz REQUIRED)
set(list_file "${OUTPUT}.files")
if(GIT AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND ${GIT} -C "${SOURCE_DIR}" -c core.quotePath=false ls-files
    OUTPUT_VARIABLE tracked COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n$" "" tracked "${tracked}")
  string(REPLACE "\n" ";" files "${tracked}")
elseif(EXISTS "${SOURCE_DIR}/.dist-files")
  file(STRINGS "${SOURCE_DIR}/.dist-files" files)
else()
  message(FATAL_ERROR "${SOURCE_DIR} is neither a git checkout nor an unpacked release "
    "(no .dist-files): the tracked files are unknown")
endif()
list(REMOVE_ITEM files .dist-files)
# A file deleted but not yet committed is not packed.
set(present "")
foreach(f IN LISTS files)
  if(EXISTS "${SOURCE_DIR}/${f}" OR IS_SYMLINK "${SOURCE_DIR}/${f}")
    list(APPEND present "${f}")
  endif()
endforeach()
list(SORT present)
string(REPLACE ";" "\n" listing "${present}")
file(WRITE "${list_file}" "${listing}\n")

# The list travels inside the tarball as .dist-files.
set(stage "${OUTPUT}.stage")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}")
file(COPY_FILE "${list_file}" "${stage}/.dist-files")
execute_process(
  COMMAND ${TAR} --create --format=gnu --sort=name --mtime=@${EPOCH} --owner=0 --group=0
    --numeric-owner --mode=u+rw,go+r,go-w --transform "s|^|${NAME}/|" --no-recursion
    -C "${SOURCE_DIR}" --files-from "${list_file}"
    -C "${stage}" .dist-files
  COMMAND ${XZ} -6 -T1 -c
  OUTPUT_FILE "${OUTPUT}.tmp"
  COMMAND_ERROR_IS_FATAL ANY)
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
file(REMOVE_RECURSE "${stage}" "${list_file}")
message(STATUS "Release tarball: ${OUTPUT}")
