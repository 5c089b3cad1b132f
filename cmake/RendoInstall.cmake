# What `cmake --install` and the package put where (GNUInstallDirs). An
# installed program finds AppInfo.ini in RENDO_INSTALL_DATADIR, relative to
# its own folder (env/BuildInfo.h), so a DESTDIR or relocated tree works too.

# scripts/package.sh and scripts/test.sh build everything first; installing
# does not rebuild the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(RENDO_GEN_DIR ${CMAKE_BINARY_DIR}/install-files)

foreach(program orvane-rendo orvane-rendo-batch)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/data/AppInfo.ini DESTINATION ${RENDO_INSTALL_DATADIR})

# The books' scripts: demo books and the office server's preparation.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/books/make-demo-books.sh
  DESTINATION ${RENDO_INSTALL_DATADIR}/books)
install(FILES ${CMAKE_SOURCE_DIR}/books/README.md DESTINATION ${RENDO_INSTALL_DATADIR}/books)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/books/lib/fbutil.sh DESTINATION ${RENDO_INSTALL_DATADIR}/books/lib)
file(GLOB system_sql ${CMAKE_SOURCE_DIR}/books/system/*.sql)
install(FILES ${system_sql} DESTINATION ${RENDO_INSTALL_DATADIR}/books/system)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/books/system/selftest.sh
  DESTINATION ${RENDO_INSTALL_DATADIR}/books/system)
file(GLOB company_files ${CMAKE_SOURCE_DIR}/books/company/*.sql ${CMAKE_SOURCE_DIR}/books/company/README.md)
install(FILES ${company_files} DESTINATION ${RENDO_INSTALL_DATADIR}/books/company)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/books/company/make-company.sh
  ${CMAKE_SOURCE_DIR}/books/company/check-balance.sh
  DESTINATION ${RENDO_INSTALL_DATADIR}/books/company)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/books/company/data/
  DESTINATION ${RENDO_INSTALL_DATADIR}/books/company/data)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/office-server.sh DESTINATION ${RENDO_INSTALL_DATADIR})
# The file procedures the office's server loads; office-server.sh puts the
# library into the server's plugin folder.
if(TARGET rendo_fileops)
  install(TARGETS rendo_fileops LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/orvane-rendo/udr)
  install(FILES ${CMAKE_SOURCE_DIR}/books/system/qxaccdef-udr.sql
    DESTINATION ${RENDO_INSTALL_DATADIR}/books/system)
endif()

# Desktop entry, AppStream metainfo and the icon in the hicolor theme.
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/org.orvane.Rendo.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/data/desktop/org.orvane.Rendo.metainfo.xml.in
  ${RENDO_GEN_DIR}/org.orvane.Rendo.metainfo.xml @ONLY)
install(FILES ${RENDO_GEN_DIR}/org.orvane.Rendo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(icon_svg ${CMAKE_SOURCE_DIR}/data/icons/orvane-rendo.svg)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(RSVG_CONVERT rsvg-convert)
foreach(size 16 32 48 64 128 256)
  set(committed ${CMAKE_SOURCE_DIR}/data/icons/orvane-rendo-${size}.png)
  if(EXISTS ${committed})
    set(png ${committed})
  elseif(RSVG_CONVERT)
    set(png ${RENDO_GEN_DIR}/icons/${size}/orvane-rendo.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${RENDO_GEN_DIR}/icons/${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
      DEPENDS ${icon_svg} VERBATIM)
    list(APPEND rendo_install_outputs ${png})
  else()
    continue()
  endif()
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME orvane-rendo.png)
endforeach()

# Manual pages from their scdoc sources, compressed as Debian wants them.
find_program(SCDOC scdoc)
if(SCDOC)
  foreach(page orvane-rendo orvane-rendo-batch)
    set(src ${CMAKE_SOURCE_DIR}/docs/man/${page}.1.scd)
    set(out ${RENDO_GEN_DIR}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${RENDO_GEN_DIR}/man
      COMMAND sh -c "${SCDOC} < '${src}' | gzip -9n > '${out}'"
      DEPENDS ${src} VERBATIM)
    list(APPEND rendo_install_outputs ${out})
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
else()
  message(STATUS "scdoc not found: no manual pages")
endif()

# README, licence, the package's copyright and changelog.
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/orvane-rendo)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${docdir})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${docdir})
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${RENDO_GEN_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${RENDO_GEN_DIR}/changelog.gz
  COMMAND sh -c "gzip -9n < '${RENDO_GEN_DIR}/changelog' > '${RENDO_GEN_DIR}/changelog.gz'"
  DEPENDS ${RENDO_GEN_DIR}/changelog VERBATIM)
list(APPEND rendo_install_outputs ${RENDO_GEN_DIR}/changelog.gz)
install(FILES ${RENDO_GEN_DIR}/changelog.gz DESTINATION ${docdir})

add_custom_target(rendo_install_files ALL DEPENDS ${rendo_install_outputs})
