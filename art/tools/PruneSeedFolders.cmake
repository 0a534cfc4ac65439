# cmake -DBUNDLE=<bundle folder> -DOUTPUT_LIST=<file of expected paths> -P PruneSeedFolders.cmake
# Removes the files of the bundle's seed folders that no art source makes any more (a source
# renamed or removed), so that a build folder's seed holds what art/ describes and nothing else.
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${OUTPUT_LIST}" expected)
file(GLOB_RECURSE present LIST_DIRECTORIES false
  "${BUNDLE}/iphone/*" "${BUNDLE}/iphone_retina/*" "${BUNDLE}/ipad/*")
foreach(path IN LISTS present)
  if(NOT path IN_LIST expected)
    message(STATUS "Removing ${path}: no art source makes it")
    file(REMOVE "${path}")
  endif()
endforeach()
