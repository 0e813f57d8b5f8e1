# The Windows program folder and its two packages, made by `cmake --build ... --target
# package`: velmora-<version>-windows-x64.zip, a folder that runs where it is unpacked, and an
# NSIS installer, for the current user or for all users, with a Start-menu entry and an
# uninstaller. The folder holds both programs, the Qt, GMP, MPFR and MinGW runtime DLLs they
# load, the Windows platform and style plugins, Qt's French texts and the licences.

install(TARGETS velmora velmora-eval RUNTIME_DEPENDENCY_SET velmora_dlls RUNTIME DESTINATION .)
# Qt's DLLs by their targets: the dependency search below compares names in lower case and
# so cannot find Qt6Core.dll on a case-sensitive file system. Their own DLLs are searched.
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::Core Qt6::Gui Qt6::Widgets
        RUNTIME_DEPENDENCY_SET velmora_dlls RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
# Windows 11's own style there, and Windows 10's elsewhere: without it the window is drawn in
# the style of Windows 95.
if(NOT TARGET Qt6::QModernWindowsStylePlugin)
  message(FATAL_ERROR "Qt's modernwindows style plugin is missing: build the libraries with "
                      "tools/build-windows-dependencies")
endif()
install(FILES $<TARGET_FILE:Qt6::QModernWindowsStylePlugin> DESTINATION styles)

# The DLLs are looked for beside Qt's own and the compiler's runtime; Windows' system DLLs
# stay out, as every DLL not named like a library of MinGW or its ports (names are compared
# in lower case); Qt's are installed above.
get_target_property(qt_core_location Qt6::Core LOCATION)
get_filename_component(qt_dll_directory ${qt_core_location} DIRECTORY)
get_filename_component(qt_prefix ${qt_dll_directory} DIRECTORY)
set(dll_directories ${qt_dll_directory})
get_filename_component(compiler_directory ${CMAKE_CXX_COMPILER} DIRECTORY)
list(APPEND dll_directories ${compiler_directory})
foreach(runtime_dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime_dll}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(runtime_directory ${runtime_path} DIRECTORY)
  if(runtime_directory)
    list(APPEND dll_directories ${runtime_directory})
  endif()
endforeach()
install(RUNTIME_DEPENDENCY_SET velmora_dlls DESTINATION . DIRECTORIES ${dll_directories}
        PRE_INCLUDE_REGEXES "^(lib|zlib)" PRE_EXCLUDE_REGEXES ".*")
# The platform plugin needs nothing the programs do not. GMP and MPFR are DLLs, found there
# too, which a user may replace with other builds of the same interface, as their licence
# (LGPL 3) requires.

# The licence texts of every library shipped (tools/build-windows-dependencies keeps them
# beside the libraries): Qt and the code built into it, GMP, MPFR, GCC's runtime and MinGW-w64's.
if(NOT EXISTS ${qt_prefix}/licences/Qt)
  message(FATAL_ERROR "${qt_prefix}/licences is missing: build the libraries with "
                      "tools/build-windows-dependencies")
endif()
install(DIRECTORY ${qt_prefix}/licences/ DESTINATION licences)

# Qt finds its French texts (from Debian's qt6-translations-l10n, or MSYS2's qt6-translations)
# in translations/ through qt.conf.
find_file(VELMORA_QTBASE_FRENCH qtbase_fr.qm
          PATHS ${qt_prefix}/translations ${qt_prefix}/share/qt6/translations
                /usr/share/qt6/translations
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VELMORA_QTBASE_FRENCH)
  message(FATAL_ERROR "qtbase_fr.qm not found: install qt6-translations-l10n")
endif()
install(FILES ${VELMORA_QTBASE_FRENCH} DESTINATION translations)
file(WRITE ${CMAKE_BINARY_DIR}/package/qt.conf "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
install(FILES ${CMAKE_BINARY_DIR}/package/qt.conf DESTINATION .)

# The DLLs come with their debugging sections (libstdc++ alone is 23 MB with them, 2 MB
# without); the programs are stripped by CPACK_STRIP_FILES below.
install(CODE "set(velmora_strip [[${CMAKE_STRIP}]])")
install(CODE [[
  file(GLOB_RECURSE dlls "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/*.dll")
  foreach(dll IN LISTS dlls)
    execute_process(COMMAND ${velmora_strip} --strip-unneeded ${dll} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
]])

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_VERSION ${VELMORA_VERSION_TEXT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calculatrice de formules")
set(velmora_package_name velmora-${VELMORA_VERSION_TEXT}-windows-x64)
set(CPACK_PACKAGE_FILE_NAME ${velmora_package_name})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmora)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_VERBATIM_VARIABLES ON)  # the paths and texts below reach NSIS as they are
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)

# A 64-bit installer, like the programs it installs: a 32-bit one needs Windows' (and Wine's)
# 32-bit layer, and would be told Program Files (x86). The script is cmake/NSIS.template.in:
# an install for the current user without elevation, or for all users (NSIS's MultiUser).
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Velmora)
set(CPACK_NSIS_PACKAGE_NAME Velmora)
set(CPACK_NSIS_DISPLAY_NAME Velmora)
set(CPACK_NSIS_INSTALLED_ICON_NAME velmora.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/velmora.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/velmora.ico)
# The Apps entry's links: the site, and its page about the calculator (the window's link).
set(CPACK_NSIS_URL_INFO_ABOUT "https://velmora.example/")
set(CPACK_NSIS_HELP_LINK "https://velmora.example/?page_id=12617")
# The installer's version resource: four numbers, then the version as the program shows it.
set(CPACK_VELMORA_FILE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
set(CPACK_VELMORA_COPYRIGHT "Copyright (C) 2024-2026 The Velmora developers")
include(CPack)

# Each package made by CTest (`cpack -G GENERATOR`, the test NAME) and then checked by CHECKER,
# given the package's file and the Wine runner first (the test NAME_check).
function(velmora_add_package_test name generator extension checker)
  add_test(NAME ${name} COMMAND ${CMAKE_CPACK_COMMAND} -G ${generator} --config
                                ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
  set_tests_properties(${name} PROPERTIES FIXTURES_SETUP ${name} TIMEOUT 600)
  add_test(NAME ${name}_check
           COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${checker}
                   ${CMAKE_BINARY_DIR}/${velmora_package_name}.${extension}
                   ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run-with-wine ${ARGN})
  # A checker that starts the window finds it by its title.
  set_tests_properties(${name}_check PROPERTIES FIXTURES_REQUIRED ${name} TIMEOUT 600
                       ENVIRONMENT "VELMORA_WINDOW_TITLE=${VELMORA_WINDOW_TITLE}")
endfunction()

find_program(UNZIP_PROGRAM unzip)
find_program(MAKENSIS_PROGRAM makensis)
if(CMAKE_CROSSCOMPILING_EMULATOR)
  # The zip: its contents, and its programs started from it alone.
  if(UNZIP_PROGRAM)
    velmora_add_package_test(windows_zip ZIP zip check-windows-zip
                             ${PROJECT_SOURCE_DIR}/tests/window/velmora_smoke.sh)
  endif()
  # The installer, for the current user and for all users: installed, started from its
  # Start-menu entry, removed.
  if(MAKENSIS_PROGRAM)
    velmora_add_package_test(
      windows_installer NSIS exe check-windows-installer
      ${CMAKE_BINARY_DIR}/_CPack_Packages/${CPACK_SYSTEM_NAME}/NSIS/project.nsi)
  endif()
endif()
