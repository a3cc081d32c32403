# SPDX-License-Identifier: MIT
# The warnings every target of the tree is built with. RUNELLE_WERROR is off
# for users (a newer compiler's new warning must not break their build);
# scripts/test turns it on, so CI fails on a new warning.
option(RUNELLE_WERROR "Treat warnings as errors" OFF)
add_compile_options(-Wall -Wextra)
if(RUNELLE_WERROR)
  add_compile_options(-Werror)
endif()
