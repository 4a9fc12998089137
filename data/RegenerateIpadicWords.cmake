# Regenerates data/source/lexicon/ipadic-words.tsv from IPAdic and manpages-ja's own pages,
# and row-words.tsv (each row's word as MeCab reads it), and fails unless both are byte for
# byte the committed tables.
#   cmake -DPYTHON=... -DSOURCE_DIR=... -DWORK_DIR=... -P RegenerateIpadicWords.cmake
set(table ${SOURCE_DIR}/data/source/lexicon/ipadic-words.tsv)
foreach(program mecab dpkg-query)
  find_program(found_${program} ${program})
  if(NOT found_${program})
    message(FATAL_ERROR "this test needs ${program}: apt-get install mecab mecab-ipadic mecab-ipadic-utf8 manpages-ja")
  endif()
endforeach()
foreach(package mecab-ipadic mecab-ipadic-utf8 manpages-ja)
  execute_process(COMMAND ${found_dpkg-query} -W "-f=\${Status}" ${package}
                  OUTPUT_VARIABLE status ERROR_QUIET)
  if(NOT status MATCHES "installed$")
    message(FATAL_ERROR "this test needs the Debian package ${package}, which is not installed: apt-get install ${package}")
  endif()
endforeach()
# The counts come from one version of manpages-ja; another version's pages give others.
file(STRINGS ${table} pages_line REGEX "^# pages: manpages-ja " LIMIT_COUNT 1)
string(REGEX REPLACE "^# pages: manpages-ja " "" expected "${pages_line}")
execute_process(COMMAND ${found_dpkg-query} -W "-f=\${Version}" manpages-ja OUTPUT_VARIABLE installed)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "data/source/lexicon/ipadic-words.tsv was counted on manpages-ja ${expected}, "
                      "this machine has manpages-ja ${installed}: install ${expected} "
                      "(Debian 12's), or run scripts/extract-ipadic-words and commit the table")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/extract-ipadic-words --out ${WORK_DIR}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/extract-ipadic-words failed (${rc})")
endif()
foreach(name ipadic-words.tsv row-words.tsv)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/data/source/lexicon/${name} ${WORK_DIR}/${name}
    RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "data/source/lexicon/${name} is not what IPAdic and manpages-ja ${installed} give: "
                        "run scripts/extract-ipadic-words")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
