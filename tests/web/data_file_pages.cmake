# The data-file program (tests/web/data_file) built natively against the native installation
# and as its two pages against the web build's; then land1_add_page given what it cannot use
# (a folder or no file as its data, an unknown key, an icon of another size, an unknown
# argument, no such target, a second page of a program, two pages in one folder, a program
# named as one of the page's script files), refused at configure time in one line each.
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

# What land1_add_page refuses, each with its one line (the folder's blanks made single).
file(MAKE_DIRECTORY ${WORK}/folder.pal)
set(cases
  "palette DATA ${WORK}/folder.pal|land1_add_page(palette): DATA ${WORK}/folder.pal is not a regular file"
  "palette DATA ${WORK}/none.pal|land1_add_page(palette): DATA ${WORK}/none.pal is not a regular file"
  "palette KEYS q è ab|land1_add_page(palette): KEYS: \"ab\" is not a key"
  "palette KEYS q Left|land1_add_page(palette): KEYS: \"Left\" is not a key: keys are one character or one of Enter, Escape"
  "palette ICON ${SOURCE}/tests/golden/cube.png|land1_add_page(palette): ICON ${SOURCE}/tests/golden/cube.png is not a 144 x 144 PNG"
  "palette TITLE x|land1_add_page(palette): unknown arguments: TITLE x"
  "nothing|land1_add_page(nothing): no such target (add_executable first)"
  "other)\nset_target_properties(palette PROPERTIES OUTPUT_NAME page)\nland1_add_page(palette|land1_add_page(palette): page.js is one of the page's own files"
  "palette)\nland1_add_page(palette|land1_add_page(palette): the program has a page already"
  "other FOLDER palette)\nland1_add_page(palette|land1_add_page(palette): ${WORK}/refused/palette holds the page of other already")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 call)
  list(GET case 1 line)
  execute_process(COMMAND emcmake ${CMAKE_COMMAND} -S ${SOURCE}/tests/web/refused_page -B ${WORK}/refused
                          -G Ninja "-DCALL=${call}" -DCMAKE_FIND_ROOT_PATH=${WEB}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  string(REGEX REPLACE "[ \n]+" " " line "${line}")
  string(FIND "${error}" "${line}" at)
  if(status EQUAL 0 OR at LESS 0)
    message(FATAL_ERROR "land1_add_page(${call}): status ${status}, ${error}")
  endif()
endforeach()
