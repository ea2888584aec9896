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

# cpack -G DEB
set(CPACK_PACKAGE_NAME parvel)
set(CPACK_PACKAGE_VENDOR "Parvel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Registros de producción integrada por parcela y campaña")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Equipo de Parvel <parvel@localhost>")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Operaciones, muestreos, análisis y tratamientos, agenda, explotaciones, recintos SIGPAC, cuadernos de explotación, informes, gráficas y clima de cada parcela y campaña.")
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
