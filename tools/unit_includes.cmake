# Refuses a unit whose sources include a header of a unit it does not depend on.
#
#   cmake -DUNIT=<target> -DFOLDERS=<folder>,... -DHEADERS=<header>,... -DFILES=<list file>
#         -DSOURCE_DIR=<repository> -DSTAMP=<file touched when all is well> -P unit_includes.cmake
#
# FOLDERS are the folders the unit may include from (its own and those of the units below it),
# HEADERS single headers it may include besides; FILES lists the unit's sources and headers, one a
# line. Only quoted includes are looked at; system headers are not the units' business.
cmake_policy(VERSION 3.25)
string(REPLACE "," ";" folders "${FOLDERS}")
string(REPLACE "," ";" headers "${HEADERS}")
file(STRINGS "${FILES}" files)
set(refused "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
    if(included IN_LIST headers)
      continue()
    endif()
    set(allowed FALSE)
    foreach(folder IN LISTS folders)
      string(FIND "${included}" "${folder}/" at)
      if(at EQUAL 0)
        set(allowed TRUE)
        break()
      endif()
    endforeach()
    if(NOT allowed)
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
      string(APPEND refused "  ${shown} includes ${included}\n")
    endif()
  endforeach()
endforeach()
if(refused)
  string(REPLACE ";" "/, " may "${folders}/")
  if(headers)
    string(REPLACE ";" ", " shown_headers "${headers}")
    string(APPEND may " and ${shown_headers}")
  endif()
  message(FATAL_ERROR "${UNIT} may include only from ${may} (itself and the units it depends on):\n"
                      "${refused}")
endif()
file(TOUCH "${STAMP}")
