# ventaro_file_version(target): gives a program or library the ".fileversion" section, the
# 52-byte fixed file-version record that GetFileVersionText reads, filled from the
# project's version (major.minor.patch.tweak, missing parts 0).

set(VENTARO_FILE_VERSION_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/FileVersionRecord.cpp.in)

function(ventaro_file_version target)
  foreach(part MAJOR MINOR PATCH TWEAK)
    set(VERSION_${part} ${PROJECT_VERSION_${part}})
    if(VERSION_${part} STREQUAL "")
      set(VERSION_${part} 0)
    endif()
  endforeach()
  set(record ${CMAKE_CURRENT_BINARY_DIR}/${target}_FileVersionRecord.cpp)
  configure_file(${VENTARO_FILE_VERSION_TEMPLATE} ${record} @ONLY)
  target_sources(${target} PRIVATE ${record})
endfunction()
