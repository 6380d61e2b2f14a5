# `cpack -G DEB` (from the build folder): a Debian package of what `cmake --install` installs,
# under /usr. Library dependencies are read off the program by dpkg-shlibdeps; what it cannot
# see is declared here: the Mesa drivers that draw when no GPU driver is present.
set(CPACK_PACKAGE_NAME "tessaroam")
set(CPACK_PACKAGE_VENDOR "Vextrel")
set(CPACK_PACKAGE_CONTACT "Vextrel <games@vextrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual picture-puzzle game on a world map")
set(CPACK_PACKAGE_DESCRIPTION
    "Roam a large world map of a sea with an island, drifting clouds and rolling waves, on\n"
    "which every puzzle stands as a marker. Pick a difficulty and drag the missing pieces of\n"
    "its picture from a scrolling tray onto the board; finished pictures earn their stars.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.vextrel.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri")
include(CPack)
