# What `cmake --install` puts in place, and the Debian package cpack makes
# of it. Included by the top CMakeLists.txt once every target exists.

# The icon of the desktop's menus, drawn at the icon theme's sizes.
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/mkicono ${CMAKE_BINARY_DIR}/tools/mkicono)
set(PARVEL_ICONOS ${CMAKE_BINARY_DIR}/iconos)
set(PARVEL_TAMANOS_ICONO 16 22 24 32 48 64 128 256)
set(salidas)
foreach(n ${PARVEL_TAMANOS_ICONO})
  list(APPEND salidas ${PARVEL_ICONOS}/${n}x${n}/apps/parvel.png)
endforeach()
add_custom_command(OUTPUT ${salidas}
  COMMAND parvel_mkicono ${PARVEL_ICONOS} ${PARVEL_TAMANOS_ICONO}
  DEPENDS parvel_mkicono
  COMMENT "Iconos del programa"
  VERBATIM)
add_custom_target(parvel_iconos ALL DEPENDS ${salidas})

install(TARGETS parvel parvel-jet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The comparison of the program's databases, for other SQLite tools.
install(TARGETS parveljet LIBRARY DESTINATION ${PARVEL_INSTALL_LIB})
if(PARVEL_SHARED)
  install(TARGETS parvel_windows ${PARVEL_PLAIN_LIBS} LIBRARY DESTINATION ${PARVEL_INSTALL_LIB})
endif()
# The installed reference folder is never worked in: the program copies it
# into the user's data folder (see CarpetaPrograma).
file(WRITE ${CMAKE_BINARY_DIR}/instalada "Carpeta de datos de referencia instalada.\n")
install(FILES ${CMAKE_BINARY_DIR}/instalada DESTINATION ${PARVEL_INSTALL_SHARE} RENAME .instalada)
install(FILES ${CMAKE_SOURCE_DIR}/resources/escritorio/parvel.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PARVEL_ICONOS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The package's maintainer: the packager's own name and address, as
# Debian's tools take them (DEBFULLNAME and DEBEMAIL), unless given.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(mantenedor "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(mantenedor "Equipo de Parvel <parvel@example.org>")
endif()
set(PARVEL_MANTENEDOR "${mantenedor}" CACHE STRING
  "Maintainer of the Debian package, as \"Nombre <correo>\"")

# The documents of the package: its copyright, its changelog and a manual
# page for each command, compressed as Debian keeps them.
find_program(PARVEL_GZIP gzip REQUIRED)
set(PARVEL_DOCUMENTOS ${CMAKE_BINARY_DIR}/documentos)
set(comprimidos)
foreach(f changelog.in parvel.1 parvel-jet.1)
  string(REGEX REPLACE "\\.in$" "" n ${f})
  configure_file(${CMAKE_SOURCE_DIR}/resources/paquete/${f} ${PARVEL_DOCUMENTOS}/${n} @ONLY)
  add_custom_command(OUTPUT ${PARVEL_DOCUMENTOS}/${n}.gz
    COMMAND ${PARVEL_GZIP} -9nkf ${PARVEL_DOCUMENTOS}/${n}
    DEPENDS ${PARVEL_DOCUMENTOS}/${n}
    VERBATIM)
  list(APPEND comprimidos ${PARVEL_DOCUMENTOS}/${n}.gz)
endforeach()
add_custom_target(parvel_documentos ALL DEPENDS ${comprimidos})
install(FILES ${CMAKE_SOURCE_DIR}/resources/paquete/copyright ${PARVEL_DOCUMENTOS}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/parvel)
install(FILES ${PARVEL_DOCUMENTOS}/parvel.1.gz ${PARVEL_DOCUMENTOS}/parvel-jet.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The information tags lintian gives the package, each with its reason.
install(FILES ${CMAKE_SOURCE_DIR}/resources/paquete/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME parvel)

# cpack -G DEB
set(CPACK_PACKAGE_NAME parvel)
set(CPACK_PACKAGE_VENDOR "Parvel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Registros de producción integrada por parcela y campaña")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PARVEL_MANTENEDOR}")
# The summary is the first line; cpack puts it there.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Parvel lleva, para cada parcela y campaña, las operaciones de cultivo, los
muestreos, análisis y tratamientos fitosanitarios, la agenda, las
explotaciones y su maquinaria, los recintos SIGPAC, los cuadernos de
explotación, informes, gráficas y datos de clima: los registros de
producción integrada de agricultores, técnicos y agrupaciones.")
# The binaries go without their debug information.
set(CPACK_STRIP_FILES ON)
# The libraries' packages come from dpkg-shlibdeps; the program's own
# libraries are found in the build folders. The rest is what it loads or
# starts at run time: Qt's display plugins and Spanish texts, the fonts of
# its printouts and the desktop's programs for files and mail.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(privadas ${CMAKE_BINARY_DIR})
foreach(folder ${PARVEL_FOLDERS})
  list(APPEND privadas ${CMAKE_BINARY_DIR}/src/${folder})
endforeach()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${privadas})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation, xdg-utils")
set(CPACK_GENERATOR DEB)
include(CPack)
