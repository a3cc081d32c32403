# SPDX-License-Identifier: MIT
# The release the installation and the package describe. The version is
# project()'s; its date comes from NEWS.md's newest entry, which must be that
# version: "## <version> (<yyyy-mm-dd>)". Sets RUNELLE_RELEASE_DATE, and
# RUNELLE_SOURCE_DATE_EPOCH, the release as the time of every file of the
# tarball and packages.
file(STRINGS ${CMAKE_SOURCE_DIR}/NEWS.md news_heads REGEX "^## ")
list(GET news_heads 0 news_head)
if(NOT news_head MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$"
   OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "NEWS.md must begin with \"## ${PROJECT_VERSION} (<yyyy-mm-dd>)\", "
    "not \"${news_head}\"")
endif()
set(RUNELLE_RELEASE_DATE ${CMAKE_MATCH_2})
execute_process(COMMAND date -u -d ${RUNELLE_RELEASE_DATE} +%s
  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(RUNELLE_SOURCE_DATE_EPOCH ${epoch} CACHE INTERNAL "The release date in seconds since 1970")
