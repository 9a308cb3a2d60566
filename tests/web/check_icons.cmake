# The page's icon is the icon maker's, made from the golden picture; LAND1_UPDATE_GOLDEN=1
# makes it anew.
#   cmake -DMAKER=land1_make_icon -DPICTURE=golden.png -DICONS=dir -DWORK=dir -P check_icons.cmake
foreach(size 144)
  set(icon ${ICONS}/land1-${size}.png)
  set(made ${WORK}/land1-${size}.png)
  execute_process(COMMAND ${MAKER} ${PICTURE} ${size} ${made} COMMAND_ERROR_IS_FATAL ANY)
  if("$ENV{LAND1_UPDATE_GOLDEN}" STREQUAL "1")
    file(COPY_FILE ${made} ${icon})
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${made} ${icon} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${icon} is not the icon maker's (${made}); LAND1_UPDATE_GOLDEN=1 makes it anew")
  endif()
endforeach()
