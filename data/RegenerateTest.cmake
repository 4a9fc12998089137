# Regenerates the dictionaries from data/source into a fresh folder and fails
# unless every shipped .dic and .rows.tsv is byte for byte what the source gives.
#   cmake -DPYTHON=... -DSOURCE_DIR=... -DWORK_DIR=... -P RegenerateTest.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/build-dictionaries --quiet --out ${WORK_DIR}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/build-dictionaries failed (${rc})")
endif()
file(GLOB shipped ${SOURCE_DIR}/data/*.dic ${SOURCE_DIR}/data/*.rows.tsv)
file(GLOB built RELATIVE ${WORK_DIR} ${WORK_DIR}/*.dic ${WORK_DIR}/*.rows.tsv)
list(LENGTH shipped n_shipped)
list(LENGTH built n_built)
if(NOT n_shipped EQUAL n_built)
  message(FATAL_ERROR "the source gives ${n_built} files, data/ ships ${n_shipped}")
endif()
foreach(dic IN LISTS shipped)
  get_filename_component(name ${dic} NAME)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${dic} ${WORK_DIR}/${name}
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "data/${name} is not what data/source gives: run scripts/build-dictionaries")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
