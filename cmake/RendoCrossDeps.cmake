# The third-party parts of a cross build, from the build machine's Debian
# packages. The header-only ones are copied into the build tree, so that the
# build machine's own /usr/include (the C library's headers) is never on the
# cross compiler's path. pugixml is compiled from its Debian source package
# (scripts/build-windows.sh unpacks it).
set(RENDO_HOST_INCLUDE /usr/include CACHE PATH "Headers of the build machine's packages")
set(RENDO_PUGIXML_SOURCE "" CACHE PATH "The unpacked pugixml source package")
set(RENDO_GTEST_SOURCE /usr/src/googletest CACHE PATH "The GoogleTest sources")

set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(header SimpleIni.h ibase.h iberror.h firebird/Interface.h firebird/IdlFbInterfaces.h)
  if(NOT EXISTS ${RENDO_HOST_INCLUDE}/${header})
    message(FATAL_ERROR "${RENDO_HOST_INCLUDE}/${header} is missing (libsimpleini-dev, firebird-dev)")
  endif()
  configure_file(${RENDO_HOST_INCLUDE}/${header} ${host_headers}/${header} COPYONLY)
endforeach()
set(SIMPLEINI_INCLUDE_DIR ${host_headers})
set(FIREBIRD_INCLUDE_DIR ${host_headers})

if(NOT EXISTS ${RENDO_PUGIXML_SOURCE}/src/pugixml.cpp)
  message(FATAL_ERROR "RENDO_PUGIXML_SOURCE must name the unpacked pugixml sources")
endif()
add_library(rendo_pugixml STATIC ${RENDO_PUGIXML_SOURCE}/src/pugixml.cpp)
target_include_directories(rendo_pugixml SYSTEM PUBLIC ${RENDO_PUGIXML_SOURCE}/src)
add_library(pugixml::pugixml ALIAS rendo_pugixml)
