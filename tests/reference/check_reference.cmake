# Runs Doxygen over the reference's configuration into a folder of its own, failing on any
# warning, and prints the warnings.
#   cmake -DDOXYGEN=... -DDOXYFILE=... -DOUT=... -P check_reference.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(READ ${DOXYFILE} config)
string(APPEND config "\nOUTPUT_DIRECTORY = ${OUT}\nWARN_AS_ERROR = FAIL_ON_WARNINGS\nWARN_LOGFILE =\n")
file(WRITE ${OUT}/Doxyfile "${config}")
execute_process(COMMAND ${DOXYGEN} ${OUT}/Doxyfile RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "doxygen (status ${status}) warned:\n${warnings}")
endif()
if(NOT EXISTS ${OUT}/html/index.html)
  message(FATAL_ERROR "doxygen wrote no ${OUT}/html/index.html")
endif()
