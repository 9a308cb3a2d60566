# A program's page beside its built .js and .wasm: index.html and the app manifest made from
# their templates with the program's names, texts and keys, the script modules and the icon
# copied, and the service worker stamped with a version made of all the files, so that
# browsers replace their copies after each new build.
#   cmake -DSOURCE=page_files_dir -DPAGE=page_dir -DSETTINGS=program.page.cmake -P page_files.cmake
# SETTINGS (written by land1_add_page) sets LAND1_PAGE_PROGRAM (the files PROGRAM.js and
# PROGRAM.wasm), _NAME, _DESCRIPTION, _RUNNING, _WAITING (plain text), _ABOUT (an HTML
# fragment's file), _ICON (a PNG) and _KEYPAD (the on-screen keys' buttons).
include(${SETTINGS})
set(program ${LAND1_PAGE_PROGRAM})
file(READ ${LAND1_PAGE_ABOUT} about)
set(LAND1_PAGE_ABOUT "${about}")

# `text` made safe in HTML text and attribute values, or inside a JSON string.
function(escaped text how out)
  if(how STREQUAL "html")
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
  else()
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REGEX REPLACE "[\t\r\n]" " " text "${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# `template` with every @LAND1_PAGE_...@ of the settings in place (the texts escaped `how`:
# html or json), written as `out` when it changes. Only these names are replaced: what the
# texts hold stays as it is.
function(page_file template out how)
  file(READ ${template} text)
  foreach(field PROGRAM KEYPAD ABOUT NAME DESCRIPTION RUNNING WAITING)
    set(value "${LAND1_PAGE_${field}}")
    if(field MATCHES "^(NAME|DESCRIPTION|RUNNING|WAITING)$")
      escaped("${value}" ${how} value)
    endif()
    string(REPLACE "@LAND1_PAGE_${field}@" "${value}" text "${text}")
  endforeach()
  set(old "")
  if(EXISTS ${out})
    file(READ ${out} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${out} "${text}")
  endif()
endfunction()

page_file(${SOURCE}/index.html ${PAGE}/index.html html)
page_file(${SOURCE}/program.webmanifest ${PAGE}/${program}.webmanifest json)
configure_file(${LAND1_PAGE_ICON} ${PAGE}/${program}-144.png COPYONLY)
# The page's script: its ES modules, every .js of the source folder but the worker.
file(GLOB modules RELATIVE ${SOURCE} ${SOURCE}/*.js)
list(REMOVE_ITEM modules service_worker.js)
list(SORT modules)
foreach(module ${modules})
  configure_file(${SOURCE}/${module} ${PAGE}/${module} COPYONLY)
endforeach()

set(sums "")
set(cached "")
foreach(name index.html ${modules} ${program}.js ${program}.wasm ${program}.webmanifest ${program}-144.png)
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
