# Install rules and the Debian package (make package). The binary goes to games/, the
# assets to share/idle-ramparts/ where the game finds them from its own path, the licences
# and credits to share/doc/idle-ramparts/, plus a desktop entry, hicolor icons rendered from
# the game's own art, AppStream metadata and a man page written from --help.
include(GNUInstallDirs)

set(RAMPARTS_PKG_NAME idle-ramparts)
set(RAMPARTS_APP_ID com.idleramparts.game)
set(RAMPARTS_ICON_SOURCE "${CMAKE_SOURCE_DIR}/assets/art/units/defender_120.svg")
set(RAMPARTS_ICON_SIZES 16 32 48 64 128 256)
set(pkgdir "${CMAKE_BINARY_DIR}/packaging")

add_executable(ramparts_icon_render tools/icon_render.cpp)
target_link_libraries(ramparts_icon_render PRIVATE ramparts_backend)

set(icon_outputs "")
foreach(size ${RAMPARTS_ICON_SIZES})
  set(png "${pkgdir}/icons/${size}/${RAMPARTS_APP_ID}.png")
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${pkgdir}/icons/${size}"
    COMMAND ramparts_icon_render "${RAMPARTS_ICON_SOURCE}" ${png} ${size}
    DEPENDS "${RAMPARTS_ICON_SOURCE}" ramparts_icon_render
    VERBATIM)
  list(APPEND icon_outputs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

add_custom_command(
  OUTPUT "${pkgdir}/ramparts.6.gz"
  COMMAND ramparts --help > "${pkgdir}/help.txt"
  COMMAND ${CMAKE_COMMAND} -DHELP=${pkgdir}/help.txt -DVERSION=${PROJECT_VERSION}
          -DOUT=${pkgdir}/ramparts.6 -P "${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake"
  COMMAND gzip -9nf "${pkgdir}/ramparts.6"
  DEPENDS ramparts "${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake"
  VERBATIM)

configure_file(packaging/changelog "${pkgdir}/changelog" @ONLY)
add_custom_command(
  OUTPUT "${pkgdir}/changelog.gz"
  COMMAND gzip -9nkf "${pkgdir}/changelog"
  DEPENDS "${pkgdir}/changelog"
  VERBATIM)
configure_file(packaging/${RAMPARTS_APP_ID}.metainfo.xml "${pkgdir}/${RAMPARTS_APP_ID}.metainfo.xml" @ONLY)

add_custom_target(ramparts_package_files ALL
  DEPENDS ${icon_outputs} "${pkgdir}/ramparts.6.gz" "${pkgdir}/changelog.gz")

install(TARGETS ramparts RUNTIME DESTINATION games
        PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                    WORLD_READ WORLD_EXECUTE)
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${RAMPARTS_PKG_NAME}
        PATTERN "tables" EXCLUDE PATTERN "*.md" EXCLUDE)
install(DIRECTORY "${RAMPARTS_BUILD_ASSETS}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/${RAMPARTS_PKG_NAME})
install(FILES CREDITS.md packaging/copyright "${pkgdir}/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${RAMPARTS_PKG_NAME})
install(FILES packaging/${RAMPARTS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${pkgdir}/${RAMPARTS_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${RAMPARTS_ICON_SOURCE}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${RAMPARTS_APP_ID}.svg)
install(FILES "${pkgdir}/ramparts.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${RAMPARTS_PKG_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Idle Ramparts developers <team@idleramparts.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle merge-defense game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Buy defenders, merge two of the same level into a stronger one and hold the\npath against endless waves; the ramparts keep earning while the game is\nclosed. In English and Simplified Chinese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://idleramparts.example/")
# Library dependencies come from dpkg-shlibdeps; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
