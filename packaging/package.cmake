# SPDX-License-Identifier: MIT
# The Debian package: `cmake --build <build> --target package` writes
# runelle2_<version>_<arch>.deb into the build folder. It always has the
# Debian games layout (the launcher in /usr/games, the data in
# /usr/share/games/runelle2), whatever the build was configured with: CPack
# installs with RUNELLE_PACKAGE_LAYOUT=debian in the environment
# (package_config.cmake), and install_generated.cmake then moves the two
# folders there and adds the Debian copyright file and changelog.
set(RUNELLE_MAINTAINER "The RUNELLE DRIVE 2 developers <developers@runelle2.org>")

# ---- the copyright file and the changelog ------------------------------------
set(deb_doc ${CMAKE_CURRENT_BINARY_DIR}/debian)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
# The MIT text as a DEP-5 License paragraph: every line indented, empty
# lines written as " .".
string(REGEX REPLACE "^MIT License\n\n" "" licence_body "${licence}")
string(REGEX REPLACE "^Copyright[^\n]*\n\n" "" licence_body "${licence_body}")
string(STRIP "${licence_body}" licence_body)
string(REPLACE "\n\n" "\n.\n" licence_body "${licence_body}")
string(REPLACE "\n" "\n " licence_body "${licence_body}")
file(WRITE ${deb_doc}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: RUNELLE DRIVE 2\n"
  "Upstream-Contact: ${RUNELLE_MAINTAINER}\n"
  "\n"
  "Files: *\n"
  "Copyright: 2026 The RUNELLE DRIVE 2 developers\n"
  "License: Expat\n"
  "\n"
  "License: Expat\n"
  " ${licence_body}\n")

# The changelog of a native package, from NEWS.md's newest entry.
execute_process(COMMAND date -R -u -d ${RUNELLE_RELEASE_DATE}
  OUTPUT_VARIABLE release_time OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${CMAKE_SOURCE_DIR}/NEWS.md news_lines)
set(entries "")
set(in_entry FALSE)
foreach(line IN LISTS news_lines)
  if(line MATCHES "^## ")
    if(in_entry)
      break()
    endif()
    set(in_entry TRUE)
  elseif(in_entry AND line MATCHES "^- (.*)")
    string(APPEND entries "  * ${CMAKE_MATCH_1}\n")
  elseif(in_entry AND line MATCHES "^  +(.*)" AND entries)
    string(APPEND entries "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
file(WRITE ${deb_doc}/changelog
  "runelle2 (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
  "${entries}\n"
  " -- ${RUNELLE_MAINTAINER}  ${release_time}\n")
execute_process(COMMAND gzip -9 -n -c ${deb_doc}/changelog
  OUTPUT_FILE ${deb_doc}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)

# ---- CPack ---------------------------------------------------------------------
# Two packages, as Debian packages its games: runelle2 (the program, the
# launcher, the stage checker; this architecture) and runelle2-data (the
# resource tree and icons; Architecture: all, Multi-Arch: foreign), which the
# program depends on at exactly its version.
set(RUNELLE_HOMEPAGE "https://runelle2.org/" CACHE STRING "The project's home page")
set(RUNELLE_BUG_TRACKER "https://runelle2.org/issues" CACHE STRING "Where players report bugs")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME runelle2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The RUNELLE DRIVE 2 developers")
set(CPACK_PACKAGE_CONTACT "${RUNELLE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${RUNELLE_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D arcade shooter of knock-on chains")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Knock enemies into each other with blasts fired at the cursor: every\n"
  "link of a chain doubles the score multiplier. Catch a knocked enemy to\n"
  "launch a ring of homing reflections, and beat every stage's clock on\n"
  "four difficulties. The stages are Lua scripts players can change.")
string(REPLACE ";" "" CPACK_DEBIAN_PROGRAM_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SOURCE runelle2)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME runelle2)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "runelle2-data (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME runelle2-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
# The synopsis of both is CPack's one summary; deb_finish.cmake gives the
# data its own ("RUNELLE DRIVE 2 data: ...").
set(CPACK_DEBIAN_DATA_DESCRIPTION
  "The resource tree of RUNELLE DRIVE 2: stage scripts and formations, the\n"
  "pictures, sounds and music the game's tools made, its icons and store\n"
  "screenshots.")
string(REPLACE ";" "" CPACK_DEBIAN_DATA_DESCRIPTION "${CPACK_DEBIAN_DATA_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
# DESTDIR staging, so the install sees the final prefix /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/package_config.cmake)
set(CPACK_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake)
# What CPack cannot say itself (Multi-Arch, the .comment sections, times and
# owners of a reproducible archive) is settled by repacking what it made.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/deb_finish.cmake)
execute_process(COMMAND date -u -d ${RUNELLE_RELEASE_DATE} +%s
  OUTPUT_VARIABLE CPACK_RUNELLE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
# The source package is the release tarball (dist.cmake): only the files git
# tracks, never build folders or node_modules.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/" "/node_modules/" "/out/" "\\.swp$")
include(CPack)
