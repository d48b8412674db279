# The program's units and their dependencies.
#
# tl_unit(<target> <folder> [EXCLUDE <folder or file>...] [DEPENDS <unit>...] [NO_PROCESS_STATE])
#   One static library from every .cpp below the folder (less the excluded folders and files). It
#   links the units it depends on, and its sources may include only headers of its own folder and of
#   those units, directly or further down (tl_units_check_includes). Unless NO_PROCESS_STATE, the
#   unit defines <name>_reset_process_state(), <name> being the folder's last part (host/platform:
#   platform); the tests call it between tests.
#
# tl_file_unit(<target> [PROCESS_STATE <name>] HEADERS <header>... [SOURCES <source>...]
#              [DEPENDS <unit>...])
#   A piece of a folder that units below the folder's own unit may depend on: its own library of the
#   sources (an interface library when there are none), and depending on it allows exactly its
#   headers. With PROCESS_STATE it defines <name>_reset_process_state().
#
# tl_unit_closure(<out> <unit>...)
#   The units given and everything they depend on, each once, every unit after the units it depends
#   on (the four game units, which depend on each other, in the order they were declared).

set(TL_UNIT_LIST "" CACHE INTERNAL "")

function(tl_unit target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "NO_PROCESS_STATE" "" "EXCLUDE;DEPENDS")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.h")
  foreach(excluded IN LISTS arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${excluded}(/|$)")
    list(FILTER headers EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${excluded}(/|$)")
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  if(arg_DEPENDS)
    target_link_libraries(${target} PUBLIC ${arg_DEPENDS})
  endif()
  get_filename_component(name ${folder} NAME)
  if(arg_NO_PROCESS_STATE)
    set(name "")
  endif()
  set_property(GLOBAL PROPERTY TL_UNIT_FOLDER_${target} ${folder})
  set_property(GLOBAL PROPERTY TL_UNIT_HEADERS_${target} "")
  set_property(GLOBAL PROPERTY TL_UNIT_DEPENDS_${target} ${arg_DEPENDS})
  set_property(GLOBAL PROPERTY TL_UNIT_STATE_${target} ${name})
  set_property(GLOBAL PROPERTY TL_UNIT_FILES_${target} ${sources} ${headers})
  set(TL_UNIT_LIST ${TL_UNIT_LIST} ${target} CACHE INTERNAL "")
endfunction()

function(tl_file_unit target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PROCESS_STATE" "HEADERS;SOURCES;DEPENDS")
  list(TRANSFORM arg_SOURCES PREPEND "${CMAKE_SOURCE_DIR}/" OUTPUT_VARIABLE sources)
  list(TRANSFORM arg_HEADERS PREPEND "${CMAKE_SOURCE_DIR}/" OUTPUT_VARIABLE headers)
  set(scope PUBLIC)
  if(sources)
    add_library(${target} STATIC ${sources})
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${CMAKE_SOURCE_DIR})
  if(arg_DEPENDS)
    target_link_libraries(${target} ${scope} ${arg_DEPENDS})
  endif()
  set(name "${arg_PROCESS_STATE}")
  set_property(GLOBAL PROPERTY TL_UNIT_FOLDER_${target} "")
  set_property(GLOBAL PROPERTY TL_UNIT_HEADERS_${target} ${arg_HEADERS})
  set_property(GLOBAL PROPERTY TL_UNIT_DEPENDS_${target} ${arg_DEPENDS})
  set_property(GLOBAL PROPERTY TL_UNIT_STATE_${target} ${name})
  set_property(GLOBAL PROPERTY TL_UNIT_FILES_${target} ${sources} ${headers})
  set(TL_UNIT_LIST ${TL_UNIT_LIST} ${target} CACHE INTERNAL "")
endfunction()

function(_tl_unit_visit unit)
  if(unit IN_LIST tl_seen)
    return()
  endif()
  list(APPEND tl_seen ${unit})
  get_property(depends GLOBAL PROPERTY TL_UNIT_DEPENDS_${unit})
  foreach(dep IN LISTS depends)
    _tl_unit_visit(${dep})
  endforeach()
  list(APPEND tl_order ${unit})
  set(tl_seen ${tl_seen} PARENT_SCOPE)
  set(tl_order ${tl_order} PARENT_SCOPE)
endfunction()

function(tl_unit_closure out)
  set(tl_seen "")
  set(tl_order "")
  foreach(unit IN LISTS ARGN)
    _tl_unit_visit(${unit})
  endforeach()
  set(${out} ${tl_order} PARENT_SCOPE)
endfunction()

# Checks, before each unit's library builds, that its sources include nothing outside what it may
# see.
function(tl_units_check_includes)
  foreach(unit IN LISTS TL_UNIT_LIST)
    tl_unit_closure(below ${unit})
    set(folders "")
    set(headers "")
    foreach(dep IN LISTS below)
      get_property(folder GLOBAL PROPERTY TL_UNIT_FOLDER_${dep})
      get_property(dep_headers GLOBAL PROPERTY TL_UNIT_HEADERS_${dep})
      if(folder)
        list(APPEND folders ${folder})
      endif()
      list(APPEND headers ${dep_headers})
    endforeach()
    get_property(folder GLOBAL PROPERTY TL_UNIT_FOLDER_${unit})
    get_property(files GLOBAL PROPERTY TL_UNIT_FILES_${unit})
    list(JOIN folders "," folders)
    list(JOIN headers "," headers)
    set(files_list ${CMAKE_BINARY_DIR}/units/${unit}.files)
    list(JOIN files "\n" files_text)
    file(CONFIGURE OUTPUT ${files_list} CONTENT "${files_text}\n")
    set(stamp ${CMAKE_BINARY_DIR}/units/${unit}.includes)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DUNIT=${unit} "-DFOLDERS=${folders}" "-DHEADERS=${headers}"
              -DFILES=${files_list} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSTAMP=${stamp}
              -P ${CMAKE_SOURCE_DIR}/tools/unit_includes.cmake
      DEPENDS ${files} ${files_list} ${CMAKE_SOURCE_DIR}/tools/unit_includes.cmake
      COMMENT "Checking the includes of ${unit}"
      VERBATIM)
    add_custom_target(${unit}_includes ALL DEPENDS ${stamp})
    get_target_property(type ${unit} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${unit} ${unit}_includes)
    endif()
  endforeach()
endfunction()
