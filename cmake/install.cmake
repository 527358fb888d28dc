# Installing: `cmake --install <build dir> [--prefix DIR]` puts the game where a desktop looks
# for it; `cpack -G DEB` (run in the build dir) makes a Debian package of the same files.
#
#   bin/velmora                                   the game
#   share/velmora/Velmora.pak                     its packed resources (found relative to bin/)
#   share/applications/velmora.desktop            the menu entry
#   share/icons/hicolor/<N>x<N>/apps/velmora.png  icons drawn by tools/icongen
include(GNUInstallDirs)

set(VELMORA_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(VELMORA_ICON_SIZES 16 24 32 48 64 128 256 512)
set(_velmora_icons "")
foreach(size IN LISTS VELMORA_ICON_SIZES)
  list(APPEND _velmora_icons ${VELMORA_ICON_DIR}/${size}x${size}/apps/velmora.png)
endforeach()
add_custom_command(
  OUTPUT ${_velmora_icons}
  COMMAND icongen ${VELMORA_ICON_DIR} ${VELMORA_ICON_SIZES}
  DEPENDS icongen
  COMMENT "Drawing the application icons"
  VERBATIM)
add_custom_target(velmora_icons ALL DEPENDS ${_velmora_icons})

configure_file(${PROJECT_SOURCE_DIR}/cmake/velmora.desktop.in ${CMAKE_BINARY_DIR}/velmora.desktop @ONLY)

install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/Velmora.pak DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora)
install(FILES ${CMAKE_BINARY_DIR}/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS VELMORA_ICON_SIZES)
  install(FILES ${VELMORA_ICON_DIR}/${size}x${size}/apps/velmora.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_PACKAGE_NAME velmora-drive)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D side-scrolling physics driving game over endless hills")
set(CPACK_PACKAGE_CONTACT "Velmora Drive developers <dev@velmora.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")
include(CPack)
