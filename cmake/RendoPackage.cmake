# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane-rendo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "orvane-rendo developers <dev@orvane.org>")
set(CPACK_PACKAGE_VENDOR "orvane-rendo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "accounting balances into a corporate-tax link file")
# CPack puts the summary first, as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A wizard and a batch program for Japanese accounting offices: they log an\n\
operator on to the accounting product's Firebird system database, open a\n\
company data set, read its trial balance and write one Shift_JIS XML link\n\
file that the corporate-tax form product imports.\n\
.\n\
The package also holds the scripts that make demo books and prepare an\n\
office's Firebird 3 server for client/server mode.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvane.org/rendo")
# The linked libraries (libfbclient2, Qt 6 widgets and print support, ...)
# come from dpkg-shlibdeps; what is only loaded or read at run time is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "firebird3.0-server-core, fonts-ipafont-gothic, qt6-translations-l10n, libqt6svg6")
# The books' scripts run the engine's tools; the office's server is its own machine.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server")
set(CPACK_STRIP_FILES ON)
# The package is made from the build tree whatever its own prefix: the
# programs find their data relative to themselves.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
