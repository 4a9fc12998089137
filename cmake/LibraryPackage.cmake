# What `cmake --install` puts in place for programs built on libsorivant: the
# header, the shared and the static library, the CMake package
# (find_package(Sorivant) gives Sorivant::sorivant and Sorivant::sorivant_static)
# and sorivant.pc. All of it is the "dev" component, the libsorivant-dev package.
include(CMakePackageConfigHelpers)
set(SORIVANT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Sorivant)

install(TARGETS sorivant_shared sorivant_static EXPORT SorivantTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/sorivant
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
install(EXPORT SorivantTargets NAMESPACE Sorivant:: DESTINATION ${SORIVANT_CMAKE_DIR}
  COMPONENT dev)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/SorivantConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/SorivantConfig.cmake INSTALL_DESTINATION ${SORIVANT_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/SorivantConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/SorivantConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/SorivantConfigVersion.cmake
  DESTINATION ${SORIVANT_CMAKE_DIR} COMPONENT dev)

if(CMAKE_DL_LIBS)
  set(SORIVANT_PC_DL -l${CMAKE_DL_LIBS})
endif()
# The header says dllimport unless SORIVANT_STATIC, so on Windows the flags
# name the DLL's import library: -lsorivant would take libsorivant.a in a
# program linked with -static.
if(WIN32)
  set(SORIVANT_PC_LINK -l:${CMAKE_IMPORT_LIBRARY_PREFIX}sorivant${CMAKE_IMPORT_LIBRARY_SUFFIX})
else()
  set(SORIVANT_PC_LINK -lsorivant)
endif()
if(SORIVANT_ANALYSIS)
  set(SORIVANT_PC_MECAB -lmecab)
endif()
# Relative to the .pc file, so a moved installation still answers right.
file(RELATIVE_PATH SORIVANT_PC_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/sorivant.pc.in ${CMAKE_CURRENT_BINARY_DIR}/sorivant.pc
  @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/sorivant.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
