# Removes the gcov counts (.gcda) under DIR, so that a build's counts are of
# its own objects and of the runs after it. Symbolic links are not followed:
# the build folder holds Wine's prefix, whose drive letters lead to the whole
# file system.
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE counts LIST_DIRECTORIES false ${DIR}/*.gcda)
if(counts)
  file(REMOVE ${counts})
endif()
