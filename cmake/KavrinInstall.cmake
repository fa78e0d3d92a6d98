# Where cmake --install (and so the Debian package, prefix /usr) puts Kavrin:
#   bin/            kavrin-workbench, kavrin-sim, kavrin-filters
#   lib/kavrin/     the package module libKavrinD2010.so, the runtime libraries it shares with the
#                   hosts, kavrin-svn (which the machine hive names) and kavrin-register (which
#                   names it there at install)
#   share/          the desktop entry, the icons, the AppStream metainfo (all three named by the
#                   application ID, org.kavrin.Workbench), the file types, the manual pages, and
#                   doc/kavrin/ (copyright, changelog; the Debian package's tools put their own)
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

# Manual pages and the changelog, compressed as Debian wants them. kavrin-svn is not on PATH (the
# package starts it by its full path), so its page is in section 7, beside the commands'.
set(KAVRIN_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KAVRIN_MANUAL_PAGES kavrin-sim.1 kavrin-filters.1 kavrin-svn.7)
if(TARGET kavrin-workbench)
  list(APPEND KAVRIN_MANUAL_PAGES kavrin-workbench.1)
endif()
set(KAVRIN_COMPRESSED)
function(kavrin_gzip input output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -P ${PROJECT_SOURCE_DIR}/cmake/GzipFile.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/GzipFile.cmake VERBATIM)
  set(KAVRIN_COMPRESSED ${KAVRIN_COMPRESSED} ${output} PARENT_SCOPE)
endfunction()
foreach(page IN LISTS KAVRIN_MANUAL_PAGES)
  string(REGEX REPLACE ".*\\." "" section ${page})
  kavrin_gzip(${KAVRIN_PACKAGING_DIR}/man/${page} ${CMAKE_BINARY_DIR}/packaging/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
option(KAVRIN_INSTALL_DOCS "Install the copyright file and the changelog in share/doc/kavrin" ON)
if(KAVRIN_INSTALL_DOCS)
  kavrin_gzip(${PROJECT_SOURCE_DIR}/debian/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/debian/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kavrin)
endif()
add_custom_target(kavrin_packaging_files ALL DEPENDS ${KAVRIN_COMPRESSED})

# The desktop's part: the workbench in the application menu as the program of its file types.
if(TARGET kavrin-workbench)
  install(FILES ${KAVRIN_PACKAGING_DIR}/org.kavrin.Workbench.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${KAVRIN_PACKAGING_DIR}/org.kavrin.Workbench.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${KAVRIN_PACKAGING_DIR}/kavrin.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(DIRECTORY ${KAVRIN_PACKAGING_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# An install straight into its prefix, such as a user's ~/.local, brings the file types and the
# entry's place among their programs up to date when the desktop's tools are there; otherwise the
# types stay unknown until the next login runs them. An install staged for a package (DESTDIR
# set) leaves that to the package manager's triggers.
if(TARGET kavrin-workbench)
  set(update [[
    if("$ENV{DESTDIR}" STREQUAL "")
      find_program(KAVRIN_UPDATE_MIME update-mime-database)
      find_program(KAVRIN_UPDATE_DESKTOP update-desktop-database)
      if(KAVRIN_UPDATE_MIME)
        message(STATUS "Updating: ${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/mime")
        execute_process(COMMAND "${KAVRIN_UPDATE_MIME}" "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/mime")
      endif()
      if(KAVRIN_UPDATE_DESKTOP)
        message(STATUS "Updating: ${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/applications")
        execute_process(COMMAND "${KAVRIN_UPDATE_DESKTOP}" "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/applications")
      endif()
    endif()
  ]])
  string(CONFIGURE "${update}" update @ONLY)
  install(CODE "${update}")
endif()
