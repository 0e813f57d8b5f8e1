# Cross-compiles for 64-bit Windows with Debian's mingw-w64 GCC (posix threads, which Qt and
# GoogleTest need for std::thread) and runs the built programs and tests through Wine; used
# inside the Debian 13 system of tools/windows-build-system.
#
# VELMORA_WINDOWS_PREFIX names the folder that holds the libraries built for Windows by
# tools/build-windows-dependencies (default: ~/.cache/velmora/windows-qt6.8/x64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)
# The DLLs a program needs, for the packages, are read from its import table.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${mingw_triplet}-objdump)

if(NOT VELMORA_WINDOWS_PREFIX)
  if(DEFINED ENV{VELMORA_WINDOWS_PREFIX})
    set(VELMORA_WINDOWS_PREFIX "$ENV{VELMORA_WINDOWS_PREFIX}")
  elseif(DEFINED ENV{VELMORA_WINDOWS_BASE})
    set(VELMORA_WINDOWS_PREFIX "$ENV{VELMORA_WINDOWS_BASE}/x64")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(VELMORA_WINDOWS_PREFIX "$ENV{XDG_CACHE_HOME}/velmora/windows-qt6.8/x64")
  else()
    set(VELMORA_WINDOWS_PREFIX "$ENV{HOME}/.cache/velmora/windows-qt6.8/x64")
  endif()
endif()
# Try-compile projects re-read this file: hand them the prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMORA_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet} ${VELMORA_WINDOWS_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${VELMORA_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees the libraries built for Windows, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${VELMORA_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Test programs (and gtest_discover_tests) run under Wine, finding the DLLs of the prefix.
find_program(VELMORA_WINE NAMES wine)
if(VELMORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run-with-wine ${VELMORA_WINDOWS_PREFIX})
endif()

# Qt's plugin targets (the platform and style plugins the packages ship), which Debian's build of
# Qt leaves out unless asked.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)
