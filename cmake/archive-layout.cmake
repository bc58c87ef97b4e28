# Run by cpack on the staged files before it packs them. For the .tar.gz it
# puts a README for the archive's user (cmake/README-archive.txt) at the top
# of the archive's folder, beside bin/ and share/.
if(NOT CPACK_GENERATOR STREQUAL "TGZ")
  return()
endif()
set(top ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
file(COPY ${CPACK_MORV_DEBIAN_DIR}/README-archive.txt DESTINATION ${top}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(RENAME ${top}/README-archive.txt ${top}/README)
