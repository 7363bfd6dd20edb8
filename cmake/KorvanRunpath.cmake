# No program or library of this project looks for libraries in the current folder: every
# RUNPATH entry is an absolute folder or starts with $ORIGIN, in the build tree as in an
# install or the package.
#
# The dynamic loader reads an empty RUNPATH entry as the current folder. CMake leaves such
# entries in the build-tree copy of every installed target whose RUNPATH it rewrites at
# install time: it adds a trailing ':' to the build RUNPATH and pads it with ':' up to the
# length of the install RUNPATH (a program with no build-tree library then carries
# "::::::::::::::"). So no installed target is rewritten at install:
# - a program or library that needs no library of the build tree is linked once, with its
#   install RUNPATH (korvan_install_program, korvan_link_for_install);
# - a program that needs one (libkorvan, libkorvutil) is linked twice: the build-tree
#   program keeps its plain build RUNPATH and is not installed, and a twin of the same
#   sources, linked with the install RUNPATH under installed/, is what gets installed
#   (korvan_install_program with BUILD_TREE_LIBRARIES).
# tests/install/check_runpath.sh checks every ELF file of the build, the staged install and
# the package.

# Links `target` with its install RUNPATH (none under /usr) wherever it is built.
function(korvan_link_for_install target)
  set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
endfunction()

# korvan_install_program(<target> [BUILD_TREE_LIBRARIES])
# Installs the program into the binary folder. BUILD_TREE_LIBRARIES: the program links a
# shared library of this build, and a twin linked for the install is installed in its place.
function(korvan_install_program target)
  cmake_parse_arguments(P "BUILD_TREE_LIBRARIES" "" "" ${ARGN})
  if(NOT P_BUILD_TREE_LIBRARIES)
    korvan_link_for_install(${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    return()
  endif()
  set(twin ${target}_installed)
  get_target_property(sources ${target} SOURCES)
  add_executable(${twin} ${sources})
  foreach(property LINK_LIBRARIES LINK_OPTIONS LINK_DEPENDS COMPILE_DEFINITIONS COMPILE_OPTIONS
                   INCLUDE_DIRECTORIES)
    get_target_property(value ${target} ${property})
    if(value)
      set_property(TARGET ${twin} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  set_target_properties(${twin} PROPERTIES
    OUTPUT_NAME ${target}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/installed)
  korvan_link_for_install(${twin})
  install(TARGETS ${twin} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
