# cmake -DBUILD=<build folder> -DROOT=<folder> -P InstallTree.cmake
# Installs the build into ROOT (as DESTDIR, prefix /usr) the way the .deb lays it out, for the
# packaging tests. What an earlier run left there goes first, so that nothing stale passes.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${ROOT}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${ROOT}" ${CMAKE_COMMAND} --install "${BUILD}" --prefix /usr
  OUTPUT_QUIET
  COMMAND_ERROR_IS_FATAL ANY)
