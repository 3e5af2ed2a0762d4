# The Debian package: what `cmake --install` puts under the prefix, under
# /usr. Its library dependencies are read from the binaries (dpkg-shlibdeps);
# the rest are what the binaries load at run time or print with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ledgrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The project's own address; the package has no maintainer apart from it.
set(CPACK_PACKAGE_CONTACT "Ledgrix developers <ledgrix@users.noreply.github.com>")
# The first packaging of this version (the package's changelog.Debian.gz).
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese household ledger (家計簿) for the desktop")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Records a household's cash and bank-book income and expenses by category,
with credit-card instalments and revolving payments, salary slips, recurring
entries, budgets, yearly aggregation and charts, an environmental ledger,
A4 printouts, backup and recovery. Every text of the program is Japanese.
.
The package holds the ledger program (ledgrix) and its utility (auxbox).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows need Qt's X11/Wayland platform plugins, which no binary links;
# backup recovery opens libarchive when it first reads an archive; the
# printouts are set in the IPA Gothic and Mincho fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libarchive13, fonts-ipafont")
# Qt's own dialogs in Japanese, and a Japanese input method that Qt 6
# programs reach: fcitx5's Qt 6 frontend, or ibus, whose plugin Qt carries.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "qt6-translations-l10n, fcitx5-frontend-qt6 | ibus")
# SQLite's shell checks a record file with the key extension loaded (the
# README and ledgrix(1)).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sqlite3")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Every file is of the one component. Naming it makes the package's install
# record its files in install_manifest_Unspecified.txt: the build tree's
# install_manifest.txt stays the list of the user's own install, which the
# README's uninstall reads, whatever was packaged since.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianPostBuild.cmake)
include(CPack)
