# The DLLs the Windows programs load, from Debian's MinGW-w64 packages, copied beside them
# (the build's bin/ folder), where Windows looks first.
set(VENTARO_WINDOWS_RUNTIME_DLLS
  /usr/x86_64-w64-mingw32/bin/libgcrypt-20.dll
  /usr/x86_64-w64-mingw32/bin/libgpg-error-0.dll
  /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll
  /usr/x86_64-w64-mingw32/lib/zlib1.dll
)
file(COPY ${VENTARO_WINDOWS_RUNTIME_DLLS} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
