# Cross-compiles for 64-bit Windows with MinGW-w64 (posix threads, for std::thread).
# QV_WINDOWS_PREFIX names the folder that holds sysroot/ and qt6-win/ (made by scripts/windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# try_compile projects read this file again without the cache: pass the prefix on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QV_WINDOWS_PREFIX)
if(NOT QV_WINDOWS_PREFIX AND DEFINED ENV{QV_WINDOWS_PREFIX})
  set(QV_WINDOWS_PREFIX "$ENV{QV_WINDOWS_PREFIX}")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(QV_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${QV_WINDOWS_PREFIX}/sysroot" "${QV_WINDOWS_PREFIX}/qt6-win")
  list(APPEND CMAKE_PREFIX_PATH "${QV_WINDOWS_PREFIX}/sysroot" "${QV_WINDOWS_PREFIX}/qt6-win")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's code generators (moc, uic, rcc) come from the Linux Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# ctest and gtest_discover_tests run the Windows programs through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
