# The Linux desktop files beside the two programs (cmake --install), and the Debian package
# made of them by `cmake --build build --target package`: velmora_<version>_<arch>.deb in the
# build folder, for apt on Debian and Ubuntu. It holds the programs, the desktop entry, the
# icon in the hicolor theme, the AppStream metainfo, the two manual pages in English and in
# French, the user's guide (guide/CMakeLists.txt), the copyright file and the changelog; its dependencies are the libraries the programs load, read from the
# programs by dpkg-shlibdeps. cmake/check-linux-package proves it on a fresh Debian.

include(GNUInstallDirs)

# Debian orders 1.1~beta before 1.1, so that the release replaces the beta; "1.1beta" would
# come after it.
string(REPLACE "${PROJECT_VERSION}" "${PROJECT_VERSION}~" VELMORA_DEBIAN_VERSION
               "${VELMORA_VERSION_TEXT}")
if(VELMORA_DEBIAN_VERSION STREQUAL "${PROJECT_VERSION}~")
  set(VELMORA_DEBIAN_VERSION ${PROJECT_VERSION})
endif()
set(VELMORA_METAINFO_ID example.velmora.Velmora)
set(VELMORA_PACKAGE_MAINTAINER "Velmora developers <developers@velmora.example>"
    CACHE STRING "The Maintainer field of the Debian package and the signature of its changelog")

# The icon at the sizes the hicolor theme lists, beside the scalable one installed with the
# programs.
foreach(size 16 24 32 48 64 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/velmora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME velmora.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/velmora.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${VELMORA_METAINFO_ID}.metainfo.xml)

# Manual pages and the changelog are installed compressed, as Debian wants them: gzip -n
# leaves out the name and time, so that the same sources make the same package.
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/resources/linux/changelog.in
               ${CMAKE_BINARY_DIR}/linux-package/changelog @ONLY)
set(compressed_files)
foreach(source ${PROJECT_SOURCE_DIR}/resources/man/velmora.1
               ${PROJECT_SOURCE_DIR}/resources/man/velmora-eval.1
               ${CMAKE_BINARY_DIR}/linux-package/changelog)
  get_filename_component(name ${source} NAME)
  set(compressed ${CMAKE_BINARY_DIR}/linux-package/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${compressed}
                     DEPENDS ${source} VERBATIM)
  list(APPEND compressed_files ${compressed})
endforeach()
# The French manual pages beside the English ones, in /usr/share/man/fr/man1.
foreach(page velmora.1 velmora-eval.1)
  set(compressed ${CMAKE_BINARY_DIR}/linux-package/fr/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/linux-package/fr
                     COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_SOURCE_DIR}/resources/man/fr/${page}
                             > ${compressed}
                     DEPENDS ${PROJECT_SOURCE_DIR}/resources/man/fr/${page} VERBATIM)
  list(APPEND compressed_files ${compressed})
endforeach()
add_custom_target(linux_package_files ALL DEPENDS ${compressed_files})
install(FILES ${CMAKE_BINARY_DIR}/linux-package/velmora.1.gz
              ${CMAKE_BINARY_DIR}/linux-package/velmora-eval.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/linux-package/fr/velmora.1.gz
              ${CMAKE_BINARY_DIR}/linux-package/fr/velmora-eval.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1)
install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/copyright
              ${CMAKE_BINARY_DIR}/linux-package/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_VERSION ${VELMORA_DEBIAN_VERSION})
set(CPACK_PACKAGE_CONTACT ${VELMORA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # velmora_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://velmora.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts in French (the formula box's context menu), and xdg-open, which opens the
# definitions and the log in the desktop's text editor and the information page.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
# The description is English then French: the first line is the synopsis apt lists.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "calculator for formulas typed as text, with a French interface
Velmora computes formulas typed as text, such as Calcul_TTC[100;20%] or
1234,5*2, exactly: prices, taxes and payroll figures, with decimal commas,
percentages, powers, your own variables and functions, five memory slots
and a log of the calculations, kept in text files of the working folder.
velmora-eval runs the same calculation from the command line, for scripts.
.
Calculatrice de formules écrites en texte, à l'interface française.
Velmora calcule exactement des formules écrites en texte, comme
Calcul_TTC[100;20%] ou 1234,5*2 : prix, taxes et paie, avec la virgule
décimale, les pourcentages, les puissances, vos variables et fonctions,
cinq mémoires et un journal des calculs, gardés dans des fichiers texte du
dossier de travail. velmora-eval fait le même calcul en ligne de commande.")
set(CPACK_STRIP_FILES ON)
# Directories as Debian has them (0755), whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
