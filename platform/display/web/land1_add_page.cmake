# land1_add_page(<target> [NAME <name>] [DESCRIPTION <text>] [ABOUT <file.html>]
#                [KEYS <key>...] [DATA <file>...] [ICON <file.png>]
#                [RUNNING <text>] [WAITING <text>] [FOLDER <dir>])
#
# Under emcmake: makes the program <target> a web page in FOLDER (default: the build folder's
# <program>/, <program> being the target's output name): index.html, the page's script modules,
# <program>.js and <program>.wasm, and what makes it work offline and installable. The page
# has the keys, keypad, screenshot, recording, run links and embedding of LAND1's own.
#   NAME         how the page calls the program (default: <program>)
#   DESCRIPTION  one sentence for the page's description and its app manifest
#   ABOUT        an HTML fragment for the page's introduction (default: a short generic one)
#   KEYS         the on-screen keys for touch screens, in order: a character (q, +, -, 5, è, ...),
#                Enter, Escape, Backspace, Tab, Space, AnyKey (a space, labelled "Any key"),
#                ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Home, End, PageUp, PageDown,
#                Insert, Delete, F1 ... F10 (default: 0-9, -, Backspace, Escape, q, Enter, AnyKey)
#   DATA         data files the program opens by name: the page carries them in its working
#                folder, where the program finds them as natively (regular files only)
#   ICON         the app's icon, a 144 x 144 PNG (default: a picture of a first program)
#   RUNNING, WAITING  what the screen shows while the program runs and once it waits for a
#                key, as screen readers tell it
# Natively it does nothing: the same CMakeLists.txt builds the native program.
include_guard(GLOBAL)

# The page's own files lie beside this file (in the source tree and where it is installed).
set(_land1_page_files "${CMAKE_CURRENT_LIST_DIR}")

# `text` made safe inside HTML text and attribute values (the keypad's).
function(_land1_html_escaped text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One on-screen key as a button, or a fatal error naming the key.
function(_land1_key_button target key out)
  set(data "${key}")
  set(label "${key}")
  set(name "")
  set(class "")
  set(named Enter Escape Backspace Tab Space AnyKey ArrowLeft ArrowRight ArrowUp ArrowDown
            Home End PageUp PageDown Insert Delete F1 F2 F3 F4 F5 F6 F7 F8 F9 F10)
  # One character: a printable ASCII one, or one of two or three bytes of UTF-8 (è, à, ...).
  string(HEX "${key}" hex)
  set(character "^([2-7][0-9a-f]|(c[2-9a-f]|d[0-9a-f])[89ab][0-9a-f]|e[0-9a-f]([89ab][0-9a-f])([89ab][0-9a-f]))$")
  if(key IN_LIST named)
    set(labels Escape=Esc Backspace=⌫ Space=Space AnyKey=Any\ key ArrowLeft=← ArrowRight=→
               ArrowUp=↑ ArrowDown=↓)
    set(names Backspace=Backspace ArrowLeft=Left ArrowRight=Right ArrowUp=Up ArrowDown=Down)
    foreach(pair ${labels})
      if(pair MATCHES "^${key}=(.*)$")
        set(label "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    foreach(pair ${names})
      if(pair MATCHES "^${key}=(.*)$")
        set(name "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    if(key STREQUAL "Space" OR key STREQUAL "AnyKey")
      set(data " ")
      set(class "any")
    elseif(key STREQUAL "Enter")
      set(class "enter")
    endif()
  elseif(hex MATCHES "${character}" AND NOT hex STREQUAL "20" AND NOT hex STREQUAL "7f")
    if(key STREQUAL "-")
      set(label "−")
      set(name "Minus")
    elseif(key STREQUAL "+")
      set(name "Plus")
    endif()
  else()
    list(JOIN named ", " named)
    message(FATAL_ERROR "land1_add_page(${target}): KEYS: \"${key}\" is not a key: keys are one "
                        "character or one of ${named}")
  endif()
  _land1_html_escaped("${data}" data)
  _land1_html_escaped("${label}" label)
  set(button "<button type=\"button\" data-key=\"${data}\"")
  if(class)
    string(APPEND button " class=\"${class}\"")
  endif()
  if(name)
    string(APPEND button " aria-label=\"${name}\"")
  endif()
  set(${out} "${button}>${label}</button>" PARENT_SCOPE)
endfunction()

# A file argument as an absolute path that must be a regular file.
function(_land1_page_input target what file out)
  get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
    message(FATAL_ERROR "land1_add_page(${target}): ${what} ${file} is not a regular file")
  endif()
  set(${out} "${file}" PARENT_SCOPE)
endfunction()

function(land1_add_page target)
  if(NOT EMSCRIPTEN)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
                        "NAME;DESCRIPTION;ABOUT;ICON;RUNNING;WAITING;FOLDER" "KEYS;DATA")
  if(arg_UNPARSED_ARGUMENTS)
    list(JOIN arg_UNPARSED_ARGUMENTS " " unknown)
    message(FATAL_ERROR "land1_add_page(${target}): unknown arguments: ${unknown}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "land1_add_page(${target}): no such target (add_executable first)")
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "land1_add_page(${target}): a page is made of a program, not of a ${type}")
  endif()
  get_target_property(page ${target} LAND1_PAGE)
  if(page)
    message(FATAL_ERROR "land1_add_page(${target}): the program has a page already (${page})")
  endif()
  get_target_property(program ${target} OUTPUT_NAME)
  if(NOT program)
    set(program ${target})
  endif()
  # The program's name is its files' names and part of the page's script.
  if(NOT program MATCHES "^[A-Za-z0-9_][A-Za-z0-9_.-]*$")
    message(FATAL_ERROR "land1_add_page(${target}): the program's name \"${program}\" is not "
                        "usable as a file name of the page (letters, digits, _ . -)")
  endif()
  if(EXISTS "${_land1_page_files}/${program}.js")
    message(FATAL_ERROR "land1_add_page(${target}): ${program}.js is one of the page's own files; "
                        "the program needs another name (OUTPUT_NAME)")
  endif()

  # The texts: given, or the defaults (in the page's name for the program).
  set(name "${program}")
  if(DEFINED arg_NAME)
    set(name "${arg_NAME}")
  endif()
  set(description "${name}: a program on the LAND1 libraries, on an emulated PC's screen of 256 colours.")
  set(running "running; Ctrl+C ends ${name}")
  set(waiting "waiting for a key")
  foreach(text DESCRIPTION RUNNING WAITING)
    string(TOLOWER ${text} value)
    if(DEFINED arg_${text})
      set(${value} "${arg_${text}}")
    endif()
  endforeach()
  set(about "${_land1_page_files}/about.html")
  if(DEFINED arg_ABOUT)
    _land1_page_input(${target} ABOUT "${arg_ABOUT}" about)
  endif()
  set(icon "${_land1_page_files}/icons/program-144.png")
  if(DEFINED arg_ICON)
    _land1_page_input(${target} ICON "${arg_ICON}" icon)
    file(READ "${icon}" head LIMIT 24 HEX)
    # The PNG signature and IHDR, 144 x 144.
    if(NOT head MATCHES "^89504e470d0a1a0a0000000d494844520000009000000090")
      message(FATAL_ERROR "land1_add_page(${target}): ICON ${icon} is not a 144 x 144 PNG")
    endif()
  endif()
  set(keys 1 2 3 4 5 6 7 8 9 0 - Backspace Escape q Enter AnyKey)
  if(DEFINED arg_KEYS)
    set(keys ${arg_KEYS})
  endif()
  set(keypad "")
  foreach(key IN LISTS keys)
    _land1_key_button(${target} "${key}" button)
    string(APPEND keypad "    ${button}\n")
  endforeach()
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/${program}")
  if(DEFINED arg_FOLDER)
    get_filename_component(folder "${arg_FOLDER}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  # One page a folder: a second would take the first one's index.html and worker.
  get_property(folders GLOBAL PROPERTY _LAND1_PAGE_FOLDERS)
  foreach(pair IN LISTS folders)
    if(pair MATCHES "^(.*)=(.*)$" AND CMAKE_MATCH_2 STREQUAL folder)
      message(FATAL_ERROR "land1_add_page(${target}): ${folder} holds the page of ${CMAKE_MATCH_1} "
                          "already (FOLDER chooses another)")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY _LAND1_PAGE_FOLDERS "${target}=${folder}")

  # The data files, in the page's working folder under their own names.
  set(depends "")
  set(seen "")
  foreach(data IN LISTS arg_DATA)
    _land1_page_input(${target} DATA "${data}" data)
    get_filename_component(file "${data}" NAME)
    if(file IN_LIST seen)
      message(FATAL_ERROR "land1_add_page(${target}): DATA holds two files named ${file}")
    endif()
    list(APPEND seen "${file}")
    list(APPEND depends "${data}")
    # The packer's separator, doubled inside the paths.
    string(REPLACE "@" "@@" packed "${data}")
    string(REPLACE "@" "@@" placed "${file}")
    target_link_options(${target} PRIVATE "SHELL:--embed-file \"${packed}@/${placed}\"")
  endforeach()

  # What the page's files are made of, read when they are made after each link.
  set(settings "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.page.cmake")
  set(content "")
  foreach(value program name description running waiting about icon keypad)
    if("${${value}}" MATCHES "]==]")
      message(FATAL_ERROR "land1_add_page(${target}): ${value} holds \"]==]\"")
    endif()
    string(TOUPPER ${value} upper)
    string(APPEND content "set(LAND1_PAGE_${upper} [==[${${value}}]==])\n")
  endforeach()
  # Rewritten only when it changes: a new one makes the page due again.
  set(old "")
  if(EXISTS "${settings}")
    file(READ "${settings}" old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE "${settings}" "${content}")
  endif()
  file(GLOB page_sources CONFIGURE_DEPENDS "${_land1_page_files}/*.js" "${_land1_page_files}/*.html"
                                           "${_land1_page_files}/*.webmanifest")
  list(APPEND depends ${page_sources} "${_land1_page_files}/page_files.cmake" "${about}" "${icon}"
                      "${settings}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${depends}")
  # A generator expression keeps multi-configuration generators from adding a folder per
  # configuration.
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "$<1:${folder}>" LAND1_PAGE "${folder}")
  # A page is for others to load: without a build type it is linked optimised all the same
  # (the libraries are; the program's own code keeps its compile options).
  target_link_options(${target} PRIVATE "$<$<CONFIG:>:-O2>")
  # Debian's emscripten finds its JavaScript optimizer's modules only through NODE_PATH.
  if(EXISTS /usr/share/nodejs)
    set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${_land1_page_files} -DPAGE=${folder} -DSETTINGS=${settings}
            -P ${_land1_page_files}/page_files.cmake
    VERBATIM)
endfunction()
