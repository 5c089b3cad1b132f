# Third-party libraries, all from Debian packages.
find_package(Threads REQUIRED)
if(CMAKE_CROSSCOMPILING)
  include(RendoCrossDeps)
else()
  find_package(pugixml REQUIRED)
  find_path(SIMPLEINI_INCLUDE_DIR SimpleIni.h REQUIRED)
  find_path(FIREBIRD_INCLUDE_DIR firebird/Interface.h REQUIRED)
endif()
# Windows converts Shift_JIS itself (code page 932).
if(NOT WIN32)
  find_package(Iconv REQUIRED)
endif()

add_library(rendo_simpleini INTERFACE)
target_include_directories(rendo_simpleini SYSTEM INTERFACE ${SIMPLEINI_INCLUDE_DIR})
# Bytes in, bytes out: the files are Shift_JIS and shared with the accounting product.
target_compile_definitions(rendo_simpleini INTERFACE SI_NO_CONVERSION SI_IMPLEMENTATION)

add_library(rendo_fbclient INTERFACE)
target_include_directories(rendo_fbclient SYSTEM INTERFACE ${FIREBIRD_INCLUDE_DIR})
# On Windows the client library is loaded when first needed (db/FbClientLoad),
# from the installed Firebird or beside the program: no import library.
if(NOT WIN32)
  find_library(FBCLIENT_LIBRARY fbclient REQUIRED)
  target_link_libraries(rendo_fbclient INTERFACE ${FBCLIENT_LIBRARY})
endif()
