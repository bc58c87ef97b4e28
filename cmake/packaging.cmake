# Packages made by cpack from what `cmake --install` installs: on Linux a
# Debian package and a .tar.gz, on Windows a .zip of the .exe files and, as
# text files with CR LF line ends, the manual pages, README.txt and
# LICENSE.txt. `cpack --preset release` (after building the release preset)
# and `cpack --preset windows` make them.
set(CPACK_PACKAGE_NAME ${MORV_PACKAGE})
set(CPACK_PACKAGE_VENDOR "The morvaine tools developers")
set(CPACK_PACKAGE_CONTACT "The morvaine tools developers <developers@morvaine.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "list the data files of a text game: map, save file and compiled database")
# The long description, in lines of the width a Debian package's description
# keeps.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Three console tools that inspect the data files of a text game, for"
  "checking them by eye and in scripts. Each reads its file from the current"
  "directory under a fixed name and prints a fixed-column report on standard"
  "output: maplist lists the locations and exits of the text database"
  "morvdat.asc, savedump the fields of the save file morvaine.sv, and dbdump"
  "the compiled database mv.dat (its travel table, its text store and every"
  "variable).")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/\\\\.git/")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})

# The Debian package installs under /usr.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Statically linked programs need no shared library; otherwise the
# dependencies are those dpkg-shlibdeps finds.
if(MORV_STATIC)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# Debian's layout: programs without their .comment section, compressed man
# pages, the licence as the package's copyright file, its changelog and its
# lintian overrides.
# The .tar.gz gets its README for the archive's user at its top.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian-layout.cmake
    ${CMAKE_CURRENT_LIST_DIR}/archive-layout.cmake)
# What those scripts need (cpack sees only variables named CPACK_...): the
# objcopy of the build, and the folder of the changelog, the overrides and
# the archive's README.
set(CPACK_MORV_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_MORV_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR})

# The packages' dates are the last commit's (package-date.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package-date.cmake)
set(CPACK_MORV_SOURCE_DIR ${PROJECT_SOURCE_DIR})

include(CPack)
