# ventaro_file_version(target [VERSION major.minor.build.revision]): gives a program or
# library the fixed file-version record that GetFileVersionText reads, filled from the given
# version or else the project's (missing parts 0): on Windows a VERSIONINFO resource,
# compiled by the RC compiler (windres); elsewhere the ".fileversion" section, which holds
# the same 52-byte record.

set(VENTARO_FILE_VERSION_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/FileVersionRecord.cpp.in)
set(VENTARO_FILE_VERSION_RESOURCE ${CMAKE_CURRENT_LIST_DIR}/FileVersionResource.rc.in)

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
  if(WIN32)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(VERSION_FILE_TYPE VFT_APP)
    else()
      set(VERSION_FILE_TYPE VFT_DLL)
    endif()
    # The file's own name is known once the build is generated.
    set(VERSION_FILE_NAME "$<TARGET_FILE_NAME:${target}>")
    set(configured ${CMAKE_CURRENT_BINARY_DIR}/${target}_FileVersion.rc.in)
    set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_FileVersion.rc)
    configure_file(${VENTARO_FILE_VERSION_RESOURCE} ${configured} @ONLY)
    file(GENERATE OUTPUT ${resource} INPUT ${configured})
    target_sources(${target} PRIVATE ${resource})
  else()
    set(record ${CMAKE_CURRENT_BINARY_DIR}/${target}_FileVersionRecord.cpp)
    configure_file(${VENTARO_FILE_VERSION_TEMPLATE} ${record} @ONLY)
    target_sources(${target} PRIVATE ${record})
  endif()
endfunction()
