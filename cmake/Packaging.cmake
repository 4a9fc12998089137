# `cpack` in a release build makes, from the install rules, one package per
# component: sorivant_<version>_amd64.deb (the programs and dictionaries),
# libsorivant-dev (the library, its header, CMake package and sorivant.pc) and
# python3-sorivant (the Python module with its own copy of the dictionaries,
# so that it installs on its own).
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
# with Japanese glyphs, the Japanese texts of Qt's standard dialogs, and the
# dictionary the conversion that reads words opens (MeCab's own library comes
# from dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-vlgothic, qt6-translations-l10n")
if(SORIVANT_ANALYSIS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libmecab2, mecab-ipadic-utf8")
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified dev)
if(SORIVANT_PYTHON)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME sorivant)

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libsorivant-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# A shlibs file and the ldconfig trigger for libsorivant.so.1.
set(CPACK_DEBIAN_DEV_PACKAGE_GENERATE_SHLIBS ON)
# The dictionaries a name is looked up in live in the program's package.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "sorivant (= ${PROJECT_VERSION})")
if(SORIVANT_ANALYSIS)
  # The static library needs MeCab's at link time.
  string(APPEND CPACK_DEBIAN_DEV_PACKAGE_DEPENDS ", libmecab-dev")
endif()
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "Hiroshima dialect conversion library: development files
 libsorivant converts standard Japanese into Hiroshima dialect with the
 phrase dictionaries of Sorivant, as its programs do. This package holds the
 C++ header, the shared and the static library, the CMake package
 (find_package(Sorivant)) and the pkg-config file sorivant.pc.")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-sorivant)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), python3 (<< ${Python3_VERSION_MAJOR}.${SORIVANT_PYTHON_NEXT_MINOR})")
if(SORIVANT_ANALYSIS)
  string(APPEND CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS ", libmecab2, mecab-ipadic-utf8")
endif()
set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-dask, python3-distributed")
set(CPACK_COMPONENT_PYTHON_DESCRIPTION
    "Hiroshima dialect conversion for Python 3
 The sorivant module converts standard Japanese into Hiroshima dialect with
 Sorivant's phrase dictionaries, which it brings along: convert, explain and
 check, without the interpreter lock, with type stubs. A Dictionary pickles
 by path for process pools and Dask.")

include(CPack)
