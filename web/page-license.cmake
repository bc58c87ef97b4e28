# Writes the licence of the page folder: the project's licence, then the
# notice that the layout program (viz-global.js) carries at its head and the
# licence that its npm package names.
#   cmake -DPROJECT_LICENSE=<LICENSE> -DPACKAGE=<the package's folder> -DTO=<file>
#         -P page-license.cmake
file(READ ${PROJECT_LICENSE} license)
file(READ ${PACKAGE}/package.json package)
string(JSON name GET "${package}" name)
string(JSON version GET "${package}" version)
string(JSON package_license GET "${package}" license)
file(READ ${PACKAGE}/dist/viz-global.js head LIMIT 4096)
if(NOT head MATCHES "^/\\*!\n([^*]*)\n\\*/")
  message(FATAL_ERROR "${PACKAGE}/dist/viz-global.js does not start with its notice")
endif()
set(notice "${CMAKE_MATCH_1}")
string(REPEAT "-" 72 rule)
file(WRITE ${TO} "${license}
${rule}

viz-global.js, the layout program of the page, is the npm package
${name} ${version}, under the licence that its package names: ${package_license}.
Its notice, from the head of the file:

${notice}
")
