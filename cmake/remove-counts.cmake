# Removes the gcov counts (.gcda) under DIR, so that a build's counts are of
# its own objects and of the runs after it.
file(GLOB_RECURSE counts ${DIR}/*.gcda)
if(counts)
  file(REMOVE ${counts})
endif()
