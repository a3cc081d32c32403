# SPDX-License-Identifier: MIT
# Runs at installation time, after the game folder was installed: writes the
# files that must name the final installation paths (the launcher, the desktop
# entry) and the installation stamp. CMAKE_INSTALL_PREFIX is the prefix given
# to `cmake --install --prefix` here, which the configure step cannot know;
# DESTDIR is honoured by file(INSTALL) and stays out of the written paths.
#
# Set by the calling install(CODE): RUNELLE_PACKAGING_SOURCE,
# RUNELLE_PACKAGING_BINARY, RUNELLE_BINDIR, RUNELLE_DATADIR, RUNELLE_LIBEXECDIR.

function(runelle_full_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
    set(${out} "${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

runelle_full_path(bin_dir "${RUNELLE_BINDIR}")
runelle_full_path(data_dir "${RUNELLE_DATADIR}")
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

set(staging "${RUNELLE_PACKAGING_BINARY}/installed")
configure_file("${RUNELLE_PACKAGING_SOURCE}/runelle2.in" "${staging}/runelle2" @ONLY)
configure_file("${RUNELLE_PACKAGING_SOURCE}/runelle2.desktop.in" "${staging}/runelle2.desktop"
  @ONLY)
# Every installation gets a new stamp, so the launchers renew the users' links.
string(TIMESTAMP now "%Y-%m-%dT%H:%M:%S.%fZ" UTC)
string(RANDOM LENGTH 12 nonce)
file(WRITE "${staging}/installation" "${now} ${nonce}\n")

file(INSTALL "${staging}/runelle2" DESTINATION "${bin_dir}"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                   WORLD_READ WORLD_EXECUTE)
file(INSTALL "${staging}/installation" DESTINATION "${game_data}")
runelle_full_path(applications_dir "${RUNELLE_DATADIR}/applications")
file(INSTALL "${staging}/runelle2.desktop" DESTINATION "${applications_dir}")
