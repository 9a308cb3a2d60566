# The data-file program (tests/web/data_file) built natively against the native installation
# and as its two pages against the web build's; a page whose data file is a folder is refused
# at configure time.
#   cmake -DSOURCE=repo -DNATIVE=prefix -DCXX=compiler -DWEB=prefix -DWORK=dir -P data_file_pages.cmake
# The pages are WORK/web/palette/ and WORK/web/no_palette/, the programs WORK/native/.
set(project ${SOURCE}/tests/web/data_file)
set(palette -DPALETTE=${SOURCE}/m_graph.pal)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${WORK}/native -G Ninja ${palette}
                        -DCMAKE_PREFIX_PATH=${NATIVE} -DCMAKE_CXX_COMPILER=${CXX}
                COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/native COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND emcmake ${CMAKE_COMMAND} -S ${project} -B ${WORK}/web -G Ninja ${palette}
                        -DCMAKE_FIND_ROOT_PATH=${WEB}
                COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/web COMMAND_ERROR_IS_FATAL ANY)

file(MAKE_DIRECTORY ${WORK}/folder.pal)
execute_process(COMMAND emcmake ${CMAKE_COMMAND} -S ${project} -B ${WORK}/refused -G Ninja
                        -DPALETTE=${WORK}/folder.pal -DCMAKE_FIND_ROOT_PATH=${WEB}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
string(REGEX REPLACE "[ \n]+" " " error "${error}")
if(status EQUAL 0 OR NOT error MATCHES "land1_add_page\\(palette\\): DATA ${WORK}/folder.pal is not a regular file")
  message(FATAL_ERROR "a folder as a data file: status ${status}, ${error}")
endif()
