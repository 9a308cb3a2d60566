# The page's static files beside the built program, and its service worker stamped with a
# version made of all of them, so that browsers replace their copies after each new build.
#   cmake -DSOURCE=platform/display/web -DPAGE=page_dir [-DPROGRAM=land1] -P page_files.cmake
# PROGRAM names the program's own files beside the page: PROGRAM.js and PROGRAM.wasm.
if(NOT PROGRAM)
  set(PROGRAM land1)
endif()
# The page's script: its ES modules, every .js of the source folder but the worker.
file(GLOB modules RELATIVE ${SOURCE} ${SOURCE}/*.js)
list(REMOVE_ITEM modules service_worker.js)
list(SORT modules)
set(files index.html land1.webmanifest icons/land1-144.png ${modules})
foreach(file ${files})
  get_filename_component(name ${file} NAME)
  configure_file(${SOURCE}/${file} ${PAGE}/${name} COPYONLY)
endforeach()
set(sums "")
set(cached "")
foreach(name index.html ${modules} ${PROGRAM}.js ${PROGRAM}.wasm land1.webmanifest land1-144.png)
  file(SHA256 ${PAGE}/${name} sum)
  string(APPEND sums "${sum} ${name}\n")
  # The worker keeps the files that the page needs to run.
  if(NOT name MATCHES "[.]png$")
    list(APPEND cached "\"${name}\": \"${sum}\"")
  endif()
endforeach()
list(JOIN cached ", " LAND1_PAGE_SUMS)
set(LAND1_PAGE_SUMS "{ ${LAND1_PAGE_SUMS} }")
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 LAND1_PAGE_VERSION)
configure_file(${SOURCE}/service_worker.js ${PAGE}/service_worker.js @ONLY)
