cmake_minimum_required(VERSION 3.25)
# The layers check must refuse a tree with a planted fault and name it.
# cmake -DCHECK=LayerIncludes.cmake -DTREE=... -DEXPECT=regex -P LayerPlanted.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${TREE} -P ${CHECK}
  RESULT_VARIABLE result ERROR_VARIABLE said OUTPUT_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "${TREE}: the planted fault passed the layers check")
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " said "${said}")
if(NOT said MATCHES "${EXPECT}")
  message(FATAL_ERROR "${TREE}: the layers check failed without naming the fault:\n${said}")
endif()
