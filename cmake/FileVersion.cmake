# ventaro_file_version(target [VERSION major.minor.build.revision]): gives a program or
# library the ".fileversion" section, the 52-byte fixed file-version record that
# GetFileVersionText reads, filled from the given version or else the project's (missing
# parts 0).

set(VENTARO_FILE_VERSION_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/FileVersionRecord.cpp.in)

function(ventaro_file_version target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "VERSION" "")
  if(NOT ARG_VERSION)
    set(ARG_VERSION ${PROJECT_VERSION})
  endif()
  string(REPLACE "." ";" parts "${ARG_VERSION}")
  foreach(part MAJOR MINOR PATCH TWEAK)
    list(POP_FRONT parts VERSION_${part})
    if("${VERSION_${part}}" STREQUAL "")
      set(VERSION_${part} 0)
    elseif(NOT VERSION_${part} MATCHES "^[0-9]+$" OR VERSION_${part} GREATER 65535)
      message(FATAL_ERROR "${target}: the version ${ARG_VERSION} does not fit four 16-bit words")
    endif()
  endforeach()
  set(record ${CMAKE_CURRENT_BINARY_DIR}/${target}_FileVersionRecord.cpp)
  configure_file(${VENTARO_FILE_VERSION_TEMPLATE} ${record} @ONLY)
  target_sources(${target} PRIVATE ${record})
endfunction()
