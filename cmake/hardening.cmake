# Hardened programs on both platforms, through velmora::build_options.
#
# Linux: the distribution's own hardening flags, as dpkg-buildflags gives them for a Debian
# package (fortified functions, the strong stack protector, read-only relocations bound at
# start), without its optimisation and debugging flags, which the build type chooses. Left out
# under the sanitizers, whose checks fortified functions would bypass.
#
# Windows: the strong stack protector, and programs that Windows loads at a random address
# anywhere in the 64-bit space (ASLR with high entropy) with data never executed (DEP).
option(VELMORA_HARDENING "Build with the platform's hardening flags" ON)
if(NOT VELMORA_HARDENING OR VELMORA_SANITIZE)
  return()
endif()

if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(velmora_build_options INTERFACE -fstack-protector-strong)
  target_link_options(velmora_build_options INTERFACE -fstack-protector-strong LINKER:--dynamicbase,--high-entropy-va,--nxcompat)
  return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(UNIX AND DPKG_BUILDFLAGS)
  set(hardening_environment DEB_BUILD_MAINT_OPTIONS=hardening=+all
      "DEB_CXXFLAGS_MAINT_STRIP=-g -O2" "DEB_LDFLAGS_MAINT_STRIP=-g -O2")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${hardening_environment}
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # dpkg-buildflags maps the folder it runs in, which is not the source tree here.
    list(FILTER flags EXCLUDE REGEX "^-f(file|debug)-prefix-map=")
    if(kind STREQUAL "LDFLAGS")
      target_link_options(velmora_build_options INTERFACE ${flags})
    else()
      target_compile_options(velmora_build_options INTERFACE ${flags})
    endif()
  endforeach()
endif()
