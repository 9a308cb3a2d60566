# Installs the build into STAGED, then moves it to PREFIX: what is installed must work from
# wherever its prefix lies.   cmake -DBUILD=... -DSTAGED=... -DPREFIX=... -P install_prefix.cmake
file(REMOVE_RECURSE ${STAGED} ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGED}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${STAGED} ${PREFIX})
