# SPDX-License-Identifier: MIT
# The release the installation and the package describe. The version is
# project()'s; its date comes from NEWS.md's newest entry, which must be that
# version: "## <version> (<yyyy-mm-dd>)". Sets RUNELLE_RELEASE_DATE.
file(STRINGS ${CMAKE_SOURCE_DIR}/NEWS.md news_heads REGEX "^## ")
list(GET news_heads 0 news_head)
if(NOT news_head MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$"
   OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "NEWS.md must begin with \"## ${PROJECT_VERSION} (<yyyy-mm-dd>)\", "
    "not \"${news_head}\"")
endif()
set(RUNELLE_RELEASE_DATE ${CMAKE_MATCH_2})
