# SPDX-License-Identifier: MIT
# Runs first at installation time: every file the installation copies must
# have been built. scripts/play builds only the game, so an install after it
# would otherwise stop at CMake's "cannot find" for the first missing file.
# Set by the calling install(CODE): RUNELLE_BUILT, RUNELLE_BUILD_DIR.
foreach(built IN LISTS RUNELLE_BUILT)
  if(NOT EXISTS "${built}")
    message(FATAL_ERROR "not built yet: ${built}\n"
      "Build everything first: cmake --build ${RUNELLE_BUILD_DIR}")
  endif()
endforeach()
