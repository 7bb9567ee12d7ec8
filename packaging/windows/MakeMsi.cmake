# Makes the Windows installer: cmake -D NAME=VALUE... -P MakeMsi.cmake, with
#   WIXL, MSIBUILD    the msitools programs; OSSLSIGNCODE when signing
#   WXS               the description, Ventaro.wxs
#   FILES             the folder of update.exe, tillpost.exe, Barmark.dll and the DLLs named in
#   RUNTIME_DLLS      (a list of file names)
#   SETTINGS          the default tillpost.ini
#   VERSION           the product's version
#   WORK              a folder of its own, emptied first; it keeps the files as installed
#   OUTPUT            the .msi to write
#   SIGN_CERTIFICATE, SIGN_KEY (both or neither), SIGN_PASSWORD_FILE, SIGN_TIMESTAMP_URL
# With a certificate and key the programs are signed before they are packed, and the
# installer after; a time stamp is asked of SIGN_TIMESTAMP_URL only when it is given.
cmake_minimum_required(VERSION 3.25)

foreach(required WIXL MSIBUILD WXS FILES SETTINGS VERSION WORK OUTPUT)
  if("${${required}}" STREQUAL "")
    message(FATAL_ERROR "MakeMsi.cmake needs -D ${required}=...")
  endif()
endforeach()
if(NOT "${SIGN_CERTIFICATE}" STREQUAL "" AND "${SIGN_KEY}" STREQUAL ""
   OR "${SIGN_CERTIFICATE}" STREQUAL "" AND NOT "${SIGN_KEY}" STREQUAL "")
  message(FATAL_ERROR "signing needs both a certificate and its key")
endif()
# Relative paths are the caller's; the tools run in WORK.
foreach(path WXS FILES SETTINGS WORK OUTPUT SIGN_CERTIFICATE SIGN_KEY SIGN_PASSWORD_FILE)
  if(NOT "${${path}}" STREQUAL "")
    get_filename_component(${path} ${${path}} ABSOLUTE)
  endif()
endforeach()
set(signing FALSE)
if(NOT "${SIGN_CERTIFICATE}" STREQUAL "")
  set(signing TRUE)
endif()

set(programs update.exe tillpost.exe Barmark.dll)

function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  # wixl passes over what it does not know with a warning only: that is a fault here.
  if(failed OR said MATCHES "WARNING|CRITICAL| error: ")
    message(FATAL_ERROR "${what} failed:\n${said}")
  endif()
endfunction()

function(sign file)
  set(command ${OSSLSIGNCODE} sign -certs ${SIGN_CERTIFICATE} -key ${SIGN_KEY} -h sha256 -n "Ventaro workstation tools")
  if(NOT "${SIGN_PASSWORD_FILE}" STREQUAL "")
    list(APPEND command -readpass ${SIGN_PASSWORD_FILE})
  endif()
  if(NOT "${SIGN_TIMESTAMP_URL}" STREQUAL "")
    list(APPEND command -ts ${SIGN_TIMESTAMP_URL})
  endif()
  run("signing ${file}" ${command} -in ${file} -out ${file}.signed)
  file(RENAME ${file}.signed ${file})
endfunction()

# The version in a PE file's VERSIONINFO resource: its fixed part begins with the signature
# 0xFEEF04BD and the structure's version 1.0, then the file version's two double words, all
# little-endian.
function(file_version file out)
  file(READ ${file} hex HEX)
  set(found -1)
  set(from 0)
  while(TRUE)
    string(SUBSTRING "${hex}" ${from} -1 rest)
    string(FIND "${rest}" "bd04effe00000100" at)
    if(at LESS 0)
      break()
    endif()
    math(EXPR at "${from} + ${at}")
    math(EXPR whole_byte "${at} % 2")
    if(whole_byte EQUAL 0)
      set(found ${at})
      break()
    endif()
    math(EXPR from "${at} + 1")
  endwhile()
  if(found LESS 0)
    message(FATAL_ERROR "${file} carries no file version")
  endif()
  set(words)
  foreach(offset 20 16 28 24)
    math(EXPR at "${found} + ${offset}")
    string(SUBSTRING "${hex}" ${at} 4 word)
    string(SUBSTRING "${word}" 0 2 low)
    string(SUBSTRING "${word}" 2 2 high)
    math(EXPR word "0x${high}${low}")
    list(APPEND words ${word})
  endforeach()
  list(JOIN words "." version)
  set(${out} ${version} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/files)
foreach(file ${programs} ${RUNTIME_DLLS})
  file(COPY_FILE ${FILES}/${file} ${WORK}/files/${file})
endforeach()
file(COPY_FILE ${SETTINGS} ${WORK}/files/tillpost.ini)
if(signing)
  foreach(program ${programs})
    sign(${WORK}/files/${program})
  endforeach()
endif()

# The DLLs' components, a fragment beside the description.
set(components)
set(references)
foreach(dll ${RUNTIME_DLLS})
  string(MAKE_C_IDENTIFIER ${dll} id)
  string(APPEND components "      <Component Id=\"${id}\" Guid=\"*\" Win64=\"yes\">\n"
                           "        <File Id=\"${id}\" Name=\"${dll}\" Source=\"files/${dll}\" KeyPath=\"yes\"/>\n"
                           "      </Component>\n")
  string(APPEND references "      <ComponentRef Id=\"${id}\"/>\n")
endforeach()
file(WRITE ${WORK}/Runtime.wxs
  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
  "<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">\n  <Fragment>\n"
  "    <DirectoryRef Id=\"INSTALLDIR\">\n${components}    </DirectoryRef>\n"
  "    <ComponentGroup Id=\"Runtime\">\n${references}    </ComponentGroup>\n"
  "  </Fragment>\n</Wix>\n")

set(msi ${WORK}/Ventaro.msi)
run(wixl ${WIXL} -a x64 -D Version=${VERSION} -D Files=files -D Settings=files/tillpost.ini -o ${msi} ${WXS} Runtime.wxs)

# wixl leaves the File table's versions empty, which would make every file unversioned and
# so never replace a versioned one; it gives no NeverOverwrite or Permanent either.
set(queries)
foreach(file ${programs} ${RUNTIME_DLLS})
  file_version(${WORK}/files/${file} version)
  string(MAKE_C_IDENTIFIER ${file} id)
  if(file IN_LIST programs)
    set(id ${file})
  endif()
  # A versioned file is compared by its version alone: a hash is for unversioned ones.
  list(APPEND queries -q "UPDATE `File` SET `Version` = '${version}' WHERE `File` = '${id}'"
                      -q "DELETE FROM `MsiFileHash` WHERE `File_` = '${id}'")
endforeach()
# 64-bit (256), never overwritten once there (128), kept at the removal (16).
list(APPEND queries -q "UPDATE `Component` SET `Attributes` = 400 WHERE `Component` = 'SenderSettings'")
run(msibuild ${MSIBUILD} ${msi} ${queries})

if(signing)
  sign(${msi})
endif()
file(COPY_FILE ${msi} ${OUTPUT})
