# The build's folders are named, never discovered: a folder joins the build when its line is
# added, and a folder with a CMakeLists.txt that nobody named stops the configure instead of
# being left out without a word.

# merlux_require_listed(<folder>...): fails when a folder of the current source folder has
# a CMakeLists.txt but is not among the names given.
function(merlux_require_listed)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt
       AND NOT entry IN_LIST ARGN)
      file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_LIST_FILE})
      message(FATAL_ERROR "${entry}/ has a CMakeLists.txt but is not part of the build: "
                          "add it to the list in ${here}")
    endif()
  endforeach()
endfunction()

# merlux_add_folders(<folder>...): adds the named folders in their order; every other folder
# with a CMakeLists.txt is an error (see merlux_require_listed).
function(merlux_add_folders)
  merlux_require_listed(${ARGN})
  foreach(folder IN LISTS ARGN)
    add_subdirectory(${folder})
  endforeach()
endfunction()
