# Each layer's headers are reached through a folder of their own under the
# build tree that holds that layer and nothing else. A target sees only the
# layers it links, so a lower layer that includes a higher one's header does
# not compile.
function(sorivant_layer_headers target layer)
  set(root ${CMAKE_BINARY_DIR}/layer-include/${layer})
  if(NOT EXISTS ${root}/${layer})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC RESULT linked)
    if(NOT linked EQUAL 0)
      # Without symbolic links (Windows without the right) the layers are
      # enforced by the layers test alone.
      message(STATUS "No symbolic link for ${layer}/: ${linked}")
      set(root ${PROJECT_SOURCE_DIR})
    endif()
  endif()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()
