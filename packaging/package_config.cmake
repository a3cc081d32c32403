# SPDX-License-Identifier: MIT
# Read by cpack before it installs the build for a package: tells the
# installation (install_generated.cmake) to give it the Debian games layout.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(ENV{RUNELLE_PACKAGE_LAYOUT} debian)
endif()
