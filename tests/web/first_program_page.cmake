# The README's first program built as a page against the web build's installation, from the
# README's own lines (as the native first-program test takes them):
#   cmake -DSOURCE=repo -DINSTALLED=prefix -DWORK=dir -P first_program_page.cmake
# The page is WORK/build/first/.
file(READ ${SOURCE}/README.md readme)
file(REMOVE_RECURSE ${WORK})
foreach(name first.cpp CMakeLists.txt)
  # The fenced block after the comment `<!-- first program: NAME -->`, without its fences.
  string(FIND "${readme}" "<!-- first program: ${name} -->" mark)
  if(mark LESS 0)
    message(FATAL_ERROR "${name} is not in the README")
  endif()
  string(SUBSTRING "${readme}" ${mark} -1 rest)
  string(REGEX MATCH "```[^\n]*\n(.*)" fenced "${rest}")
  string(FIND "${CMAKE_MATCH_1}" "\n```" end)
  string(SUBSTRING "${CMAKE_MATCH_1}" 0 ${end} text)
  file(WRITE ${WORK}/${name} "${text}\n")
endforeach()
# emscripten's toolchain looks for packages only below its root folders: the installation is one.
execute_process(COMMAND emcmake ${CMAKE_COMMAND} -S ${WORK} -B ${WORK}/build -G Ninja
                        -DCMAKE_FIND_ROOT_PATH=${INSTALLED}
                COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build COMMAND_ERROR_IS_FATAL ANY)
