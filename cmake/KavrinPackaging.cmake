# The Debian package made by CPack from the install rules (KavrinInstall.cmake): `kavrin`, its
# dependencies computed from the shared libraries it ships, Subversion recommended and RabbitVCS
# suggested. Its maintainer scripts name kavrin-svn as the Subversion client in the machine hive
# at install and take the name out at removal (packaging/debian/). scripts/package makes it from
# the release preset.
if(WIN32 OR KAVRIN_PORTABLE_ONLY OR KAVRIN_FUZZ)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kavrin developers")
set(CPACK_PACKAGE_CONTACT "${KAVRIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pascal IDE with a file browser that follows the editor")
# Lines of at most 80 columns, as Debian's tools show them; an empty line separates paragraphs.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Kavrin is a file browser for the IDE: a dockable window that shows the file"
  "system as a tree and follows the file of the active editor. It offers"
  "type-ahead search, filtering by file masks and named filters, Subversion"
  "commands on the selection, shell commands (reveal in the file manager, open a"
  "terminal, copy a path, new folder), a context menu with Add to project and"
  "Open with, double click to open and dragging files out."
  ""
  "This package holds the Kavrin Workbench, a small Qt desktop IDE for Pascal"
  "sources, forms and .dproj projects in which Kavrin runs, the Kavrin package"
  "module and the programs that come with it: kavrin-filters (the named filters"
  "from the command line), kavrin-sim (scenario files against the package in an"
  "in-memory IDE) and kavrin-svn, the Subversion client the package starts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-open opens the files the workbench does not; the tree's Subversion commands run svn.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "subversion, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "rabbitvcs-cli, x-terminal-emulator")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/prerm
    ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
