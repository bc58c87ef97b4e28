# Included by cpack before it makes each package (CPACK_PROJECT_CONFIG_FILE).
# Every date that the packages hold (the files' and the archives' own) is the
# time of the source tree's last commit, so that two builds of one commit
# give packages of the same bytes: cpack takes those dates from
# SOURCE_DATE_EPOCH, which is set here from the commit when the environment
# gives none. Outside a git clone (or without git) the environment's value,
# or else the time of packaging, stands.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
find_program(MORV_GIT git)
if(NOT MORV_GIT)
  return()
endif()
execute_process(COMMAND ${MORV_GIT} -C ${CPACK_MORV_SOURCE_DIR} log -1 --format=%ct
                OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE status ERROR_QUIET)
if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
