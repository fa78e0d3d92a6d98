# Where cmake --install (and so the Debian package, prefix /usr) puts Kavrin:
#   bin/            kavrin-workbench, kavrin-sim, kavrin-filters
#   lib/kavrin/     the package module libKavrinD2010.so, the runtime libraries it shares with the
#                   hosts, kavrin-svn (which the machine hive names) and kavrin-register (which
#                   names it there at install)
#   share/          the desktop entry, the icons, the AppStream metainfo, the file types, the
#                   manual pages, and doc/kavrin/ (copyright, changelog)
# The hosts look for the package in lib/kavrin beside their bin/, and each program and library
# finds the runtime libraries through a RUNPATH relative to itself, so that an installed tree
# runs wherever it lies, without environment variables. The programs of tools/ carry their own
# rules. Only the Linux build installs: the cross and fuzz builds have nothing to install.
if(WIN32 OR KAVRIN_PORTABLE_ONLY OR KAVRIN_FUZZ)
  return()
endif()
include(GNUInstallDirs)

set(KAVRIN_PLUGIN_DIR lib/kavrin)
set(KAVRIN_PLUGIN_LIBRARIES kavrin_rtl kavrin_vcl kavrin_host kavrin_shellctrls kavrin_platform_posix KavrinD2010)
set_target_properties(${KAVRIN_PLUGIN_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${KAVRIN_PLUGIN_LIBRARIES} LIBRARY DESTINATION ${KAVRIN_PLUGIN_DIR})

set(KAVRIN_HOSTS kavrin-sim)
if(TARGET kavrin-workbench)
  list(APPEND KAVRIN_HOSTS kavrin-workbench)
endif()
set_target_properties(${KAVRIN_HOSTS} PROPERTIES INSTALL_RPATH "$ORIGIN/../${KAVRIN_PLUGIN_DIR}")
install(TARGETS ${KAVRIN_HOSTS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages and the changelog, compressed as Debian wants them.
set(KAVRIN_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KAVRIN_MANUAL_PAGES kavrin-sim kavrin-filters kavrin-svn)
if(TARGET kavrin-workbench)
  list(APPEND KAVRIN_MANUAL_PAGES kavrin-workbench)
endif()
set(KAVRIN_COMPRESSED)
function(kavrin_gzip input output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -P ${PROJECT_SOURCE_DIR}/cmake/GzipFile.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/GzipFile.cmake VERBATIM)
  set(KAVRIN_COMPRESSED ${KAVRIN_COMPRESSED} ${output} PARENT_SCOPE)
endfunction()
foreach(page IN LISTS KAVRIN_MANUAL_PAGES)
  kavrin_gzip(${KAVRIN_PACKAGING_DIR}/man/${page}.1 ${CMAKE_BINARY_DIR}/packaging/man/${page}.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
set(KAVRIN_PACKAGE_MAINTAINER "Kavrin developers <kavrin@localhost.invalid>" CACHE STRING
    "The maintainer the Debian package and its changelog name")
configure_file(${KAVRIN_PACKAGING_DIR}/debian/changelog ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
kavrin_gzip(${CMAKE_BINARY_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_target(kavrin_packaging_files ALL DEPENDS ${KAVRIN_COMPRESSED})
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${KAVRIN_PACKAGING_DIR}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kavrin)

# The desktop's part: the workbench in the application menu as the program of its file types.
if(TARGET kavrin-workbench)
  install(FILES ${KAVRIN_PACKAGING_DIR}/kavrin-workbench.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${KAVRIN_PACKAGING_DIR}/kavrin-workbench.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${KAVRIN_PACKAGING_DIR}/kavrin.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(DIRECTORY ${KAVRIN_PACKAGING_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()
