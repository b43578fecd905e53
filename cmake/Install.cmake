# `make install` and `make deb`: the binary, its generated resources under
# share/veyrant (found from the binary's folder, so the prefix can move), the
# menu entry, the icon in every size assetgen draws, and the AppStream metadata.
# Installing never builds: the Makefile builds the game and its resources first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(VEYRANT_APP_ID com.qorvan.veyrant)
# The date of the release that PROJECT_VERSION names, for the metadata.
set(VEYRANT_RELEASE_DATE 2027-01-02)

install(TARGETS veyrant RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${VEYRANT_RES_ROOT}/res ${VEYRANT_RES_ROOT}/fonts DESTINATION ${VEYRANT_INSTALL_RES_DIR})
install(DIRECTORY ${VEYRANT_RES_ROOT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${VEYRANT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/dist/${VEYRANT_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${VEYRANT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${VEYRANT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veyrant)
set(CPACK_PACKAGE_VENDOR Qorvan)
set(CPACK_PACKAGE_CONTACT Qorvan)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "aim-training game")
set(CPACK_PACKAGE_DESCRIPTION "Drag the play field under a fixed crosshair and hit the targets: \
a main mode with levels, combos and a fever bar, and twelve training drills with six ranks each.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The runtime libraries' packages, from the binary's own links, after the
# GL ES and EGL libraries that libepoxy opens at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgles2")
# Japanese and traditional Chinese texts are drawn with an installed font that has their glyphs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wqy-microhei)
# The binary is built with debug information; the package does not need it.
set(CPACK_STRIP_FILES ON)
include(CPack)
