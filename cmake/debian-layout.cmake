# Run by cpack on the staged files before it packages them. For the Debian
# package it gives them Debian's layout: man pages compressed with gzip -9n
# (no name or time stamp inside, so the bytes depend on the page only), and
# the documentation folder named after the package, with the licence as its
# copyright file.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})

find_program(GZIP gzip REQUIRED)
file(GLOB pages ${root}/share/man/man*/*.[0-9])
foreach(page IN LISTS pages)
  execute_process(COMMAND ${GZIP} -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(docs ${root}/share/doc)
if(EXISTS ${docs}/${CPACK_MORV_DOCNAME})
  file(RENAME ${docs}/${CPACK_MORV_DOCNAME} ${docs}/${CPACK_PACKAGE_NAME})
endif()
if(EXISTS ${docs}/${CPACK_PACKAGE_NAME}/LICENSE)
  file(RENAME ${docs}/${CPACK_PACKAGE_NAME}/LICENSE ${docs}/${CPACK_PACKAGE_NAME}/copyright)
endif()
