# Regenerates data/source/lexicon/ipadic-words.tsv from IPAdic and the manual pages
# and fails unless it is byte for byte the committed table.
#   cmake -DPYTHON=... -DSOURCE_DIR=... -DWORK_DIR=... -P RegenerateIpadicWords.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/extract-ipadic-words --out ${WORK_DIR}/ipadic-words.tsv
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/extract-ipadic-words failed (${rc})")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/data/source/lexicon/ipadic-words.tsv
          ${WORK_DIR}/ipadic-words.tsv
  RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "data/source/lexicon/ipadic-words.tsv is not what IPAdic gives: run scripts/extract-ipadic-words")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
