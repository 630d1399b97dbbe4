# brelo_folder_includes(TARGET FOLDER): TARGET and whatever links it see FOLDER as
# "FOLDER/file.h" and nothing else of the source tree. FOLDER may be a part of a folder
# ("xfer/base"): its files are then "xfer/base/file.h". Used by the build and by the fuzz
# target's own build, which compiles the same libraries again.
get_filename_component(BRELO_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
function(brelo_folder_includes target folder)
  set(dir ${CMAKE_BINARY_DIR}/include/${folder})
  get_filename_component(parent ${dir}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${BRELO_SOURCE_ROOT}/${folder} ${dir}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${dir})
  else()
    target_include_directories(${target} PUBLIC ${dir})
  endif()
endfunction()
