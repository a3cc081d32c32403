# SPDX-License-Identifier: MIT
# AddressSanitizer and UndefinedBehaviorSanitizer for the game and what runs
# it. The flags live on one interface target, runelle2_sanitizers, that the
# platform's shared library passes on: the game, the stage player, the tests
# and the benchmarks are built with them, and the resource generators, which
# link none of the game and only make the tree at build time, are not (they
# run several times faster without).
option(RUNELLE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
add_library(runelle2_sanitizers INTERFACE)
if(RUNELLE_SANITIZE)
  set(sanitizer_flags -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
  target_compile_options(runelle2_sanitizers INTERFACE ${sanitizer_flags})
  target_link_options(runelle2_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
