# The Debian package: `cpack -G DEB` in a build configured with CMAKE_INSTALL_PREFIX=/usr
# (scripts/package.sh does both). Its dependencies come from the programs' own links
# (dpkg-shlibdeps); it has no maintainer script, only the ldconfig trigger.
if(NOT CMAKE_SOURCE_DIR STREQUAL PROJECT_SOURCE_DIR)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvan)
set(CPACK_PACKAGE_VENDOR "korvan toolchain authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "toolchain of the korvan avionics test bench network")
set(CPACK_PACKAGE_DESCRIPTION "Configures, loads and runs the data network of an avionics
test bench built from korvan cards: korvan_meshwright (configurator),
korvan_loader, runvex (middleware runtime), korvan_vcard (virtual card) and
korvan_verify, with the card driver stand-ins libkorvan and libkorvutil, their
headers, pkg-config files, a CMake package, manual pages, the bench schema and
examples.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Korvan toolchain team <korvan-toolchain@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The shared libraries: their shlibs entries, and the ldconfig trigger (no maintainer script).
set(korvan_shlibs_dir ${PROJECT_BINARY_DIR}/packaging/control)
file(WRITE ${korvan_shlibs_dir}/shlibs
  "libkorvan ${PROJECT_VERSION_MAJOR} korvan (>= ${PROJECT_VERSION})\n"
  "libkorvutil ${PROJECT_VERSION_MAJOR} korvan (>= ${PROJECT_VERSION})\n")
file(WRITE ${korvan_shlibs_dir}/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${korvan_shlibs_dir}/shlibs ${korvan_shlibs_dir}/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The generated setup Makefile calls gcc and make.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gcc, make")

# Debian wants a changelog next to the copyright of every package.
configure_file(packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_BINARY_DIR}/packaging/changelog
          > ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog VERBATIM)
add_custom_target(korvan_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
