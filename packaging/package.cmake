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
# Two kinds of files are made at build time with other people's work:
# - the glyph bitmaps of both fonts and the lettering of the pictures
#   (titles, staff roll, tutorial, result panels) are rendered from the
#   DejaVu fonts (fonts-dejavu-core); the package carries the renderings, not
#   the fonts, under the fonts' licence;
# - the count-down voices v1.wav ... v10.wav are spoken by espeak-ng (GPL-3+)
#   and shaped by sox; the package carries only the sounds made, none of
#   espeak-ng's program or voice data, so they are the project's own (Expat).
set(deb_copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: RUNELLE DRIVE 2\n"
  "Upstream-Contact: ${RUNELLE_MAINTAINER}\n"
  "Source: ${RUNELLE_HOMEPAGE}\n"
  "\n"
  "Files: *\n"
  "Copyright: 2026 The RUNELLE DRIVE 2 developers\n"
  "License: Expat\n"
  "Comment: Every picture, sound and piece of music is generated at build time by\n"
  " the project's own tools. The count-down voices (resource/sound/v1.wav to\n"
  " v10.wav) are spoken by espeak-ng and shaped by sox at build time; the\n"
  " package carries only the resulting sounds, none of espeak-ng's program or\n"
  " voice data (GPL-3+).\n"
  "\n"
  "Files: usr/share/games/runelle2/resource/font/font.bmp\n"
  " usr/share/games/runelle2/resource/image/font2.bmp\n"
  " usr/share/games/runelle2/resource/image/title.bmp\n"
  " usr/share/games/runelle2/resource/image/staff.bmp\n"
  " usr/share/games/runelle2/resource/image/tutorial.bmp\n"
  " usr/share/games/runelle2/resource/image/result.bmp\n"
  " usr/share/games/runelle2/screenshots/*\n"
  "Copyright: 2003 Bitstream, Inc. (Bitstream Vera); DejaVu changes are in the public domain\n"
  " 2026 The RUNELLE DRIVE 2 developers\n"
  "License: bitstream-vera\n"
  "Comment: The glyphs and lettering are rendered at build time from the DejaVu\n"
  " fonts (Debian's fonts-dejavu-core); the package carries the renderings,\n"
  " not the fonts.\n"
  "\n"
  "License: Expat\n"
  " ${licence_body}\n"
  "\n"
  "License: bitstream-vera\n"
  " Permission is hereby granted, free of charge, to any person obtaining a copy\n"
  " of the fonts accompanying this license (\"Fonts\") and associated\n"
  " documentation files (the \"Font Software\"), to reproduce and distribute the\n"
  " Font Software, including without limitation the rights to use, copy, merge,\n"
  " publish, distribute, and/or sell copies of the Font Software, and to permit\n"
  " persons to whom the Font Software is furnished to do so, subject to the\n"
  " following conditions:\n"
  " .\n"
  " The above copyright and trademark notices and this permission notice shall\n"
  " be included in all copies of one or more of the Font Software typefaces.\n"
  " .\n"
  " The Font Software may be modified, altered, or added to, and in particular\n"
  " the designs of glyphs or characters in the Fonts may be modified and\n"
  " additional glyphs or characters may be added to the Fonts, only if the fonts\n"
  " are renamed to names not containing either the words \"Bitstream\" or the word\n"
  " \"Vera\".\n"
  " .\n"
  " This License becomes null and void to the extent applicable to Fonts or Font\n"
  " Software that has been modified and is distributed under the \"Bitstream\n"
  " Vera\" names.\n"
  " .\n"
  " The Font Software may be sold as part of a larger software package but no\n"
  " copy of one or more of the Font Software typefaces may be sold by itself.\n"
  " .\n"
  " THE FONT SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS\n"
  " OR IMPLIED, INCLUDING BUT NOT LIMITED TO ANY WARRANTIES OF MERCHANTABILITY,\n"
  " FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT OF COPYRIGHT, PATENT,\n"
  " TRADEMARK, OR OTHER RIGHT. IN NO EVENT SHALL BITSTREAM OR THE GNOME\n"
  " FOUNDATION BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, INCLUDING\n"
  " ANY GENERAL, SPECIAL, INDIRECT, INCIDENTAL, OR CONSEQUENTIAL DAMAGES,\n"
  " WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF\n"
  " THE USE OR INABILITY TO USE THE FONT SOFTWARE OR FROM OTHER DEALINGS IN THE\n"
  " FONT SOFTWARE.\n"
  " .\n"
  " Except as contained in this notice, the names of Gnome, the Gnome\n"
  " Foundation, and Bitstream Inc., shall not be used in advertising or\n"
  " otherwise to promote the sale, use or other dealings in this Font Software\n"
  " without prior written authorization from the Gnome Foundation or Bitstream\n"
  " Inc., respectively. For further information, contact: fonts at gnome dot\n"
  " org.\n"
  )
string(REPLACE ";" "" deb_copyright "${deb_copyright}")
file(WRITE ${deb_doc}/copyright "${deb_copyright}")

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
# gzip, the fastest: deb_finish.cmake repacks every package with xz anyway.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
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
set(CPACK_RUNELLE_SOURCE_DATE_EPOCH ${RUNELLE_SOURCE_DATE_EPOCH})
# The source package is the release tarball (dist.cmake): only the files git
# tracks, never build folders or node_modules.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/[.]git/" "/build[^/]*/" "/node_modules/" "/out/" "[.]swp$")
include(CPack)
