# Run by cpack on the staged files before it packages them. For the Debian
# package it gives them Debian's layout: programs without the .comment
# section (the compiler's name and version, which a package does not need),
# man pages compressed with gzip -9n (no name or time stamp inside, so the
# bytes depend on the page only), the licence as the copyright file of the
# documentation folder (named after the package, as `cmake --install` makes
# it) and the package's changelog, and the lintian overrides with their
# reasons.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})

file(GLOB programs ${root}/bin/*)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_MORV_OBJCOPY} --remove-section=.comment ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()

find_program(GZIP gzip REQUIRED)
file(GLOB pages ${root}/share/man/man*/*.[0-9])
foreach(page IN LISTS pages)
  execute_process(COMMAND ${GZIP} -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(docs ${root}/share/doc)
if(EXISTS ${docs}/${CPACK_PACKAGE_NAME}/LICENSE)
  file(RENAME ${docs}/${CPACK_PACKAGE_NAME}/LICENSE ${docs}/${CPACK_PACKAGE_NAME}/copyright)
endif()

# The changelog's latest entry is the version being packaged.
file(STRINGS ${CPACK_MORV_DEBIAN_DIR}/debian-changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^${CPACK_PACKAGE_NAME} \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian-changelog does not begin with version ${CPACK_PACKAGE_VERSION}")
endif()
# Both files mode 644 whatever mode the clone gave them.
function(morv_stage_file from to)
  get_filename_component(folder ${to} DIRECTORY)
  get_filename_component(name ${from} NAME)
  file(COPY ${from} DESTINATION ${folder}
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(RENAME ${folder}/${name} ${to})
endfunction()
set(changelog ${docs}/${CPACK_PACKAGE_NAME}/changelog)
morv_stage_file(${CPACK_MORV_DEBIAN_DIR}/debian-changelog ${changelog})
execute_process(COMMAND ${GZIP} -9nf ${changelog} COMMAND_ERROR_IS_FATAL ANY)
morv_stage_file(${CPACK_MORV_DEBIAN_DIR}/debian-lintian-overrides
                ${root}/share/lintian/overrides/${CPACK_PACKAGE_NAME})
