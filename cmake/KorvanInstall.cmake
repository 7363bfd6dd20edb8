# What an install puts in place besides the programs: the interface headers as a CMake
# package and pkg-config files, the manual pages, the bench schema, the examples and the
# documentation. Every path is relative to the prefix, so the install works with any
# prefix and any DESTDIR.

install(TARGETS lynkwr EXPORT korvanTargets)

# find_package(korvan): korvan::korvan, korvan::korvutil and korvan::lynkwr.
include(CMakePackageConfigHelpers)
set(korvan_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/korvan)
install(EXPORT korvanTargets NAMESPACE korvan:: DESTINATION ${korvan_cmake_dir})
configure_package_config_file(packaging/korvanConfig.cmake.in
  ${PROJECT_BINARY_DIR}/korvanConfig.cmake INSTALL_DESTINATION ${korvan_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/korvanConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/korvanConfig.cmake ${PROJECT_BINARY_DIR}/korvanConfigVersion.cmake
  DESTINATION ${korvan_cmake_dir})

# pkg-config files name the prefix the tree is installed under, which only the install
# knows (`cmake --install --prefix`, or /usr when CPack makes the package): they are
# configured twice, the second time by the install itself.
set(korvan_pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(korvan_pc_prefix "@CMAKE_INSTALL_PREFIX@")
foreach(pc korvan korvutil)
  configure_file(packaging/${pc}.pc.in ${PROJECT_BINARY_DIR}/packaging/${pc}.pc.in @ONLY)
  install(CODE "
    configure_file(${PROJECT_BINARY_DIR}/packaging/${pc}.pc.in
                   ${PROJECT_BINARY_DIR}/packaging/${pc}.pc @ONLY)
    file(INSTALL ${PROJECT_BINARY_DIR}/packaging/${pc}.pc
         DESTINATION \${CMAKE_INSTALL_PREFIX}/${korvan_pkgconfig_dir})")
endforeach()

# Manual pages, compressed as Debian installs them; a page joins once its program exists.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(korvan_man_pages)
foreach(program korvan_meshwright korvan_loader runvex korvan_vcard korvan_verify)
  if(TARGET ${program})
    set(page ${PROJECT_SOURCE_DIR}/docs/man/${program}.1)
    set(compressed ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${GZIP_PROGRAM} -9nc ${page} > ${compressed}
      DEPENDS ${page} VERBATIM)
    list(APPEND korvan_man_pages ${compressed})
  endif()
endforeach()
add_custom_target(korvan_man_pages ALL DEPENDS ${korvan_man_pages})
install(FILES ${korvan_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The bench schema, written by the configurator itself so that it is the one it validates with.
set(korvan_schema ${PROJECT_BINARY_DIR}/korvanConfiguratorSchema.xsd)
add_custom_command(OUTPUT ${korvan_schema}
  COMMAND korvan_meshwright -x ${korvan_schema} > ${PROJECT_BINARY_DIR}/korvan_schema.log
  DEPENDS korvan_meshwright VERBATIM)
add_custom_target(korvan_schema ALL DEPENDS ${korvan_schema})
install(FILES ${korvan_schema} DESTINATION ${CMAKE_INSTALL_DATADIR}/korvan)

# Examples a user starts from, the user guide and the formats the project defines.
set(korvan_examples ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES examples/bench/korvanConfiguration.xml DESTINATION ${korvan_examples}/bench)
install(FILES examples/two-hosts/korvanConfiguration.xml DESTINATION ${korvan_examples}/two-hosts)
install(DIRECTORY examples/policing/ DESTINATION ${korvan_examples}/policing)
install(FILES examples/app/exampleApp.c examples/app/CMakeLists.txt
  DESTINATION ${korvan_examples}/app)
file(GLOB korvan_docs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES README.md ${korvan_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
