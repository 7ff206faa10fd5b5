# `make package` (cpack): the Debian package of the build, installed under /usr.
# Its version is the project's, its dependencies are read off the program's
# shared libraries by dpkg-shlibdeps, and the font comes from Debian.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME blockrise)
set(CPACK_PACKAGE_VENDOR "The Blockrise developers")
set(CPACK_PACKAGE_CONTACT ${BLOCKRISE_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${BLOCKRISE_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait puzzle game of merging blocks")
# Debian's long description, in lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Tap one of five lanes to shoot the next block up it. Equal blocks that"
       "touch merge into a higher one, from 1A up to 512Z. Chains of merges are"
       "combos that pay diamonds, new tiers raise the score multiplier, and"
       "diamonds buy a hammer, a swap and an undo. The game is saved after every"
       "turn.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as Debian's dh_strip does: no symbols, no compiler notes.
configure_file(${CMAKE_CURRENT_LIST_DIR}/strip.cmake.in strip.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/strip.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found through fontconfig at run time, so no shared library names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)

include(CPack)
