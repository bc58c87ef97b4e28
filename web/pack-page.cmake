# Packs the page folder as a .zip with one folder inside:
#   cmake -DPAGE=<page folder> -DLIST=<file of its files' names> -DNAME=<folder>
#         -DSTAGE=<scratch folder> -DZIP=<zip> -P pack-page.cmake
# The .zip holds the files that the list names (paths inside the page folder)
# under NAME/, in the order of their names, each with the same fixed time,
# so that the same files make the same .zip whenever and wherever it is made.
file(STRINGS ${LIST} files)
list(SORT files)
file(REMOVE_RECURSE ${STAGE})
set(members)
foreach(f IN LISTS files)
  cmake_path(GET f PARENT_PATH sub)
  file(COPY ${PAGE}/${f} DESTINATION ${STAGE}/${NAME}/${sub})
  list(APPEND members ${NAME}/${f})
endforeach()
# A .zip keeps local times: the fixed time is that of UTC.
set(ENV{TZ} UTC)
file(REMOVE ${ZIP})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip "--mtime=2026-01-01 00:00:00" ${members}
  WORKING_DIRECTORY ${STAGE}
  COMMAND_ERROR_IS_FATAL ANY)
