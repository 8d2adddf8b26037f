# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers (the POSIX thread model,
# which std::thread and Qt need). MORVEL_WINDOWS_PREFIXES lists the folders of the libraries
# built for Windows (Qt, SQLite, GoogleTest); find_* looks only there and in MinGW's own root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${MORVEL_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Try-compiles and Qt's own configure tests see the prefixes too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MORVEL_WINDOWS_PREFIXES)
