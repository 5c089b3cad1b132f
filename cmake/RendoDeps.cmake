# Third-party libraries, all from Debian packages.
find_package(pugixml REQUIRED)
find_package(Threads REQUIRED)
find_package(Iconv REQUIRED)

find_path(SIMPLEINI_INCLUDE_DIR SimpleIni.h REQUIRED)
add_library(rendo_simpleini INTERFACE)
target_include_directories(rendo_simpleini SYSTEM INTERFACE ${SIMPLEINI_INCLUDE_DIR})
# Bytes in, bytes out: the files are Shift_JIS and shared with the accounting product.
target_compile_definitions(rendo_simpleini INTERFACE SI_NO_CONVERSION SI_IMPLEMENTATION)

find_path(FIREBIRD_INCLUDE_DIR firebird/Interface.h REQUIRED)
find_library(FBCLIENT_LIBRARY fbclient REQUIRED)
add_library(rendo_fbclient INTERFACE)
target_include_directories(rendo_fbclient SYSTEM INTERFACE ${FIREBIRD_INCLUDE_DIR})
target_link_libraries(rendo_fbclient INTERFACE ${FBCLIENT_LIBRARY})
