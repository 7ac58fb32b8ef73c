# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix thread model).
# A Qt for Windows (scripts/build-qt-windows) is named with -DCMAKE_PREFIX_PATH=QT_PREFIX.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers only from the MinGW tree and the Qt prefix, never the host's; Qt's
# package files are looked up there too, while its tools (moc, uic, rcc) run on this machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Programs that need no MinGW runtime DLLs beside them, so the tests also run under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
