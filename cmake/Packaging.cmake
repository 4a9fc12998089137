# `cpack` in a release build makes sorivant_<version>_amd64.deb from the
# install rules.
set(CPACK_PACKAGE_NAME sorivant)
set(CPACK_PACKAGE_VENDOR "The Sorivant developers")
set(CPACK_PACKAGE_CONTACT "The Sorivant developers <maintainers@sorivant.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rewrites standard Japanese text into Hiroshima dialect")
set(CPACK_PACKAGE_HOMEPAGE_URL "${SORIVANT_HOMEPAGE}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "rewrites standard Japanese text into Hiroshima dialect
 Sorivant is a small Qt desktop program that turns standard Japanese into
 Hiroshima dialect by phrase dictionaries, with the Aki and Bingo
 dictionaries and a command-line tool, sorivant-convert, on the same engine.
 Texts are read and written in Shift_JIS (code page 932).")
# The shared libraries (Qt Core, Gui, Widgets, Svg with its icon plugins) come
# from dpkg-shlibdeps; what is only used at run time is named here: a font
# with Japanese glyphs and the Japanese texts of Qt's standard dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-vlgothic, qt6-translations-l10n")

include(CPack)
