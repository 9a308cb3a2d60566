# The program of an optimised build carries the hardening Debian's packages carry: fortified
# string and memory functions, stack guards, relocations read-only and bound at load.
#   cmake -DREADELF=readelf -DPROGRAM=build/land1 -P check_hardening.cmake
execute_process(COMMAND ${READELF} --wide --dynamic --program-headers --dyn-syms ${PROGRAM}
                OUTPUT_VARIABLE elf RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${READELF} cannot read ${PROGRAM}")
endif()
set(missing "")
foreach(mark "GNU_RELRO" "BIND_NOW" "__stack_chk_fail" "_chk@")
  string(FIND "${elf}" "${mark}" at)
  if(at EQUAL -1)
    list(APPEND missing "${mark}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${PROGRAM} lacks: ${missing}")
endif()
