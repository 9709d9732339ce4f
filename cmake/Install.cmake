# What `cmake --install` puts where, and the Debian package CPack makes of it
# (`cpack -G DEB` in the build folder). The game finds its assets in share/hoplane beside
# the bin folder it runs from (engine/data/Assets.cpp), wherever the tree lands.
set(HOPLANE_APP_ID io.github.hoplane.Hoplane)

install(TARGETS hoplane hoplane-levels RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hoplane
  PATTERN "*.md" EXCLUDE)
install(FILES dist/${HOPLANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${HOPLANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icons drawn at each size (assets/icons/hoplane-<N>.png), and the drawing itself.
file(GLOB HOPLANE_ICONS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/hoplane-*.png)
foreach(icon ${HOPLANE_ICONS})
  string(REGEX REPLACE ".*hoplane-([0-9]+)\\.png$" "\\1" size "${icon}")
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${HOPLANE_APP_ID}.png)
endforeach()
install(FILES web/site/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${HOPLANE_APP_ID}.svg)
install(FILES README.md CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/hoplane)
install(FILES assets/levels/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/hoplane RENAME levels.md)

set(CPACK_PACKAGE_NAME hoplane)
set(CPACK_PACKAGE_VENDOR "Hoplane")
set(CPACK_PACKAGE_CONTACT "Hoplane maintainers <maintainers@hoplane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "A single-player 3D racing game: a walker on a pair of sneakers tied by springs steps \
across a lane of platforms while the screen is held, racing computer walkers. With \
hoplane-levels, the designers' level tool.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY hoplane)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries through dpkg-shlibdeps; what is opened at run time is named here:
# the screens' font (found through fontconfig) and the GL library SDL loads.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_GENERATOR DEB)
include(CPack)
