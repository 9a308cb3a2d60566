# The libraries with their headers and their CMake targets (LAND1::<name>), as the native and
# the web build install them.
#   land1_install_libraries("<targets>" <libdir> <component>)
function(land1_install_libraries libraries libdir component)
  foreach(target ${libraries})
    string(REGEX REPLACE "^land1_" "" name ${target})
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  endforeach()
  install(TARGETS ${libraries} EXPORT LAND1Targets ARCHIVE DESTINATION ${libdir} COMPONENT ${component})
  # install(TARGETS) strips programs only; the libraries' debugging sections would be 90 % of them.
  foreach(target ${libraries})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${libdir}/$<TARGET_FILE_NAME:${target}>\")
    endif()" COMPONENT ${component})
  endforeach()
  foreach(folder platform pro graph mouse)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/land1/${folder}
            COMPONENT ${component} FILES_MATCHING PATTERN "*.h"
            PATTERN display EXCLUDE PATTERN test_access EXCLUDE)  # the platform's own insides
  endforeach()
  install(EXPORT LAND1Targets NAMESPACE LAND1:: DESTINATION ${libdir}/cmake/LAND1 COMPONENT ${component})
endfunction()
