# SPDX-License-Identifier: MIT
# A distribution's hardening flags and builds that do not depend on their
# folder.
#
# Where dpkg-buildflags exists (Debian and its derivatives) and the caller has
# not passed flags of their own through CFLAGS/CXXFLAGS/LDFLAGS (a packaging
# tool that does, such as debhelper, wins), the build takes its hardening:
# the stack protector, _FORTIFY_SOURCE, format checks, full RELRO and
# BIND_NOW. Optimisation and debug information stay the build type's.
#
# Every build maps its source and build folders to fixed names in debug
# information and __FILE__, so two builds of one commit in different folders
# give the same binaries, GNU build ID included.
option(RUNELLE_DISTRO_FLAGS "Take the hardening flags of dpkg-buildflags where it exists" ON)

add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(RUNELLE_DISTRO_FLAGS AND DPKG_BUILDFLAGS AND NOT DEFINED ENV{CXXFLAGS} AND NOT DEFINED ENV{CFLAGS}
   AND NOT DEFINED ENV{LDFLAGS})
  # Read as DEB_BUILD_MAINT_OPTIONS=hardening=+all gives them, BIND_NOW
  # included; -O, -g and dpkg's own prefix map (which names the folder it ran
  # in) are left out.
  function(runelle_buildflags out kind)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
      ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-O|^-g$|^-ffile-prefix-map=|^-fdebug-prefix-map=")
    if(NOT status EQUAL 0)
      set(flags "")
    endif()
    set(${out} ${flags} PARENT_SCOPE)
  endfunction()
  runelle_buildflags(distro_cppflags CPPFLAGS)
  runelle_buildflags(distro_cxxflags CXXFLAGS)
  runelle_buildflags(distro_ldflags LDFLAGS)
  # _FORTIFY_SOURCE needs optimisation; a Debug build warns without it.
  add_compile_options(${distro_cxxflags})
  foreach(flag ${distro_cppflags})
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
  endforeach()
  add_link_options(${distro_ldflags})
  message(STATUS "Hardening from dpkg-buildflags: ${distro_cppflags} ${distro_cxxflags} ${distro_ldflags}")
endif()
