# SPDX-License-Identifier: MIT
# Runs at installation time, after the game folder was installed: writes the
# files that must name the final installation paths (the launcher, the desktop
# entry) and the installation stamp. CMAKE_INSTALL_PREFIX is the prefix given
# to `cmake --install --prefix` here, which the configure step cannot know;
# DESTDIR is honoured and stays out of the written paths. Nothing is written
# into the build tree (an installation may run as another user than the
# build), and the files depend only on the build and the paths: two
# installations of one build are byte for byte the same.
#
# Set by the calling install(CODE): RUNELLE_PACKAGING_SOURCE,
# RUNELLE_PACKAGING_BINARY, RUNELLE_VERSION, RUNELLE_BINDIR, RUNELLE_DATADIR,
# RUNELLE_DATAROOTDIR, RUNELLE_DOCDIR, RUNELLE_LIBEXECDIR, and RUNELLE_PART:
# `program` writes the launcher and the desktop entry, `data` the stamp.

function(runelle_full_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
    set(${out} "${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

# A Debian package (package.cmake): the launcher and the data folder moved
# into the games layout, each package's copyright file and changelog added,
# the plain licence text dropped (the copyright file carries it). Each
# package is staged apart, so each part moves only what it installed.
set(package runelle2)
if(RUNELLE_PART STREQUAL "data")
  set(package runelle2-data)
endif()
if("$ENV{RUNELLE_PACKAGE_LAYOUT}" STREQUAL "debian")
  set(staging "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  if(NOT RUNELLE_BINDIR STREQUAL "games" AND IS_DIRECTORY "${staging}/${RUNELLE_BINDIR}")
    file(GLOB programs "${staging}/${RUNELLE_BINDIR}/*")
    file(MAKE_DIRECTORY "${staging}/games")
    foreach(program ${programs})
      get_filename_component(name "${program}" NAME)
      file(RENAME "${program}" "${staging}/games/${name}")
    endforeach()
    file(REMOVE_RECURSE "${staging}/${RUNELLE_BINDIR}")
  endif()
  if(NOT RUNELLE_DATADIR STREQUAL "share/games" AND IS_DIRECTORY "${staging}/${RUNELLE_DATADIR}/runelle2")
    file(MAKE_DIRECTORY "${staging}/share/games")
    file(RENAME "${staging}/${RUNELLE_DATADIR}/runelle2" "${staging}/share/games/runelle2")
  endif()
  set(RUNELLE_BINDIR games)
  set(RUNELLE_DATADIR share/games)
  file(REMOVE "${staging}/${RUNELLE_DOCDIR}/LICENSE")
  file(INSTALL "${RUNELLE_PACKAGING_BINARY}/debian/copyright"
    "${RUNELLE_PACKAGING_BINARY}/debian/changelog.gz"
    DESTINATION "${CMAKE_INSTALL_PREFIX}/share/doc/${package}")
endif()

runelle_full_path(bin_dir "${RUNELLE_BINDIR}")
runelle_full_path(data_dir "${RUNELLE_DATADIR}")
runelle_full_path(dataroot_dir "${RUNELLE_DATAROOTDIR}")
runelle_full_path(libexec_dir "${RUNELLE_LIBEXECDIR}")
set(game_data "${data_dir}/runelle2")
set(game_program "${libexec_dir}/runelle2/runelle2")
set(launcher "${bin_dir}/runelle2")

# Shell: a single-quoted word, each ' written as '\''.
function(runelle_shell_word out text)
  string(REPLACE "'" "'\\''" text "${text}")
  set(${out} "'${text}'" PARENT_SCOPE)
endfunction()
runelle_shell_word(RUNELLE_DATA_DIR "${game_data}")
runelle_shell_word(RUNELLE_PROGRAM "${game_program}")
set(PROJECT_VERSION "${RUNELLE_VERSION}")

# Desktop entry Exec: a double-quoted argument (\ " ` $ escaped), then the
# value's own escaping of backslashes, and % doubled (field codes).
set(word "${launcher}")
string(REPLACE "\\" "\\\\" word "${word}")
string(REPLACE "\"" "\\\"" word "${word}")
string(REPLACE "`" "\\`" word "${word}")
string(REPLACE "$" "\\$" word "${word}")
string(REPLACE "\\" "\\\\" word "${word}")
string(REPLACE "%" "%%" word "${word}")
set(RUNELLE_LAUNCHER "\"${word}\"")

# Writes content to the installed path (under DESTDIR), records it in the
# install manifest and, with SOURCE_DATE_EPOCH set, gives it that time.
function(runelle_install_text path content)
  set(dest "$ENV{DESTDIR}${path}")
  message(STATUS "Installing: ${dest}")
  get_filename_component(dir "${dest}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${dest}" "${content}")
  if(ARGN)
    file(CHMOD "${dest}" PERMISSIONS ${ARGN})
  else()
    file(CHMOD "${dest}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" "${dest}")
  endif()
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${dest}" PARENT_SCOPE)
endfunction()

function(runelle_configured out template)
  file(READ "${RUNELLE_PACKAGING_SOURCE}/${template}" text)
  string(CONFIGURE "${text}" text @ONLY)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(RUNELLE_PART STREQUAL "data")
  # The stamp: the version and a hash of the installed resource tree, so the
  # launchers renew the users' links whenever the data changes (an upgrade)
  # and only then. (A move to another prefix the launcher sees by the path.)
  set(resource_root "$ENV{DESTDIR}${game_data}/resource")
  file(GLOB_RECURSE resources LIST_DIRECTORIES false RELATIVE "${resource_root}" "${resource_root}/*")
  list(SORT resources)
  set(listing "")
  foreach(rel ${resources})
    file(SHA256 "${resource_root}/${rel}" sum)
    string(APPEND listing "${sum}  ${rel}\n")
  endforeach()
  string(SHA256 tree "${listing}")
  runelle_install_text("${game_data}/installation" "${RUNELLE_VERSION} ${tree}\n")
  return()
endif()

runelle_configured(text runelle2.in)
runelle_install_text("${launcher}" "${text}"
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
runelle_configured(text runelle2.desktop.in)
runelle_install_text("${dataroot_dir}/applications/runelle2.desktop" "${text}")

