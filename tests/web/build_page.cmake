# Builds the web pages with emscripten: cmake -DSOURCE=repo -DBINARY=dir -P build_page.cmake
# A fresh configure of its own, whatever the calling build's options (no sanitizers).
set(generator "")
if(NOT EXISTS ${BINARY}/CMakeCache.txt)
  set(generator -G Ninja)
endif()
execute_process(COMMAND emcmake ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} ${generator}
                        -DCMAKE_BUILD_TYPE=Release
                COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
# Every program's page: LAND1's and the examples'.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j2 COMMAND_ERROR_IS_FATAL ANY)
