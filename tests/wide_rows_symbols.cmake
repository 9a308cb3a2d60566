# The objects compiled for wider instructions than the baseline define the rows and nothing
# else (no inline function of a shared header the linker could pick for every caller).
#   cmake -DNM=... -DOBJECTS="a.o;b.o" -P wide_rows_symbols.cmake
foreach(object ${OBJECTS})
  execute_process(COMMAND ${NM} -C --defined-only ${object} OUTPUT_VARIABLE symbols
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
  foreach(line ${lines})
    # Local symbols (lower-case types) stay inside the object.
    if(line MATCHES " [A-Z] " AND NOT line MATCHES " T land1::lane_rows::row_(avx2|avx512)\\(")
      message(FATAL_ERROR "${object} defines more than its row: ${line}")
    endif()
  endforeach()
endforeach()
message(STATUS "only the rows: ${OBJECTS}")
