# SPDX-License-Identifier: MIT
# The libraries the game builds on, found through pkg-config: SDL 1.2 with
# SDL_mixer, OpenGL with GLU, and Lua 5.4.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl SDL_mixer)
pkg_check_modules(GLDEPS REQUIRED IMPORTED_TARGET gl glu)
# Threads: the files of the manifest are loaded ahead on a worker.
find_package(Threads REQUIRED)

# Which pkg-config module provides Lua 5.4; empty: the first found of
# Debian's C++ build and the C build's usual names.
set(RUNELLE_LUA "" CACHE STRING "pkg-config module of Lua 5.4 (empty: search the usual names)")
# Lua 5.4 built as C++ unwinds its errors as C++ exceptions, built as C by
# longjmp; the game works with both (see script/luaexecutor.h), and
# RUNELLE_LUA_LONGJMP tells the code which one it has.
if(RUNELLE_LUA)
  pkg_check_modules(LUA REQUIRED IMPORTED_TARGET ${RUNELLE_LUA})
  set(LUA_MODULE_NAME ${RUNELLE_LUA})
else()
  pkg_search_module(LUA REQUIRED IMPORTED_TARGET lua5.4-c++ lua5.4 lua-5.4 lua54 lua>=5.4)
endif()
if(NOT LUA_VERSION VERSION_GREATER_EQUAL 5.4 OR LUA_VERSION VERSION_GREATER_EQUAL 5.5)
  message(FATAL_ERROR "Lua 5.4 is needed; pkg-config module ${LUA_MODULE_NAME} is ${LUA_VERSION}")
endif()
if(LUA_LIBRARIES MATCHES "c\\+\\+")
  set(RUNELLE_LUA_LONGJMP 0)
  set(lua_unwinding "C++ exceptions")
else()
  set(RUNELLE_LUA_LONGJMP 1)
  set(lua_unwinding "longjmp")
endif()
message(STATUS "Lua: ${LUA_MODULE_NAME} ${LUA_VERSION} (${LUA_LIBRARIES}), errors unwind by "
  "${lua_unwinding}")
