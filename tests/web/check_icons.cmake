# The pages' icons are the icon maker's, each made from its program's golden picture;
# LAND1_UPDATE_GOLDEN=1 makes them anew.
#   cmake -DMAKER=land1_make_icon -DGOLDEN=dir -DICONS=dir -DWORK=dir -P check_icons.cmake
# Each icon NAME-144.png from the picture PICTURE.png (the first program's for any program
# without an icon of its own).
foreach(pair land1=land1_5_10_5_5 plot=plot widgets=widgets cube=cube program=first_program)
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 name)
  list(GET pair 1 picture)
  set(icon ${ICONS}/${name}-144.png)
  set(made ${WORK}/${name}-144.png)
  execute_process(COMMAND ${MAKER} ${GOLDEN}/${picture}.png 144 ${made} COMMAND_ERROR_IS_FATAL ANY)
  if("$ENV{LAND1_UPDATE_GOLDEN}" STREQUAL "1")
    file(COPY_FILE ${made} ${icon})
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${made} ${icon} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${icon} is not the icon maker's (${made}); LAND1_UPDATE_GOLDEN=1 makes it anew")
  endif()
endforeach()
