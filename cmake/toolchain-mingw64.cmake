# Cross build for 64-bit Windows with Debian's mingw-w64 (the -posix compilers:
# std::thread and std::mutex need the POSIX thread model). Programs are linked
# statically, so that nothing but the Firebird client has to be found beside
# them. The test programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(RENDO_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${RENDO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RENDO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${RENDO_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RENDO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(RENDO_WINE wine)
if(RENDO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RENDO_WINE})
endif()
