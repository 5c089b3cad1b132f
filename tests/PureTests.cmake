# The tests that need neither Firebird nor Qt: what a cross build runs (the
# Windows one under Wine, through CMAKE_CROSSCOMPILING_EMULATOR). Each test
# program is one CTest test, run whole: starting Wine once per test case
# would take longer than the tests.
if(RENDO_GTEST_SOURCE)
  # GoogleTest built with the cross compiler, from Debian's sources.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${RENDO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()

add_library(rendo_puresupport STATIC support/TestSupport.cpp support/RecordingUi.cpp)
target_include_directories(rendo_puresupport PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(rendo_puresupport PUBLIC rendo_controls rendo_platform GTest::gtest)
target_compile_definitions(rendo_puresupport PUBLIC
  RENDO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" RENDO_BIN_DIR="${RENDO_BIN_DIR}")

# WINDOWS_SKIP names the test cases that need a POSIX system (its tools, its
# paths) and are left out on Windows.
function(rendo_pure_test dir)
  cmake_parse_arguments(T "" "" "LIBS;SOURCES;WINDOWS_SKIP" ${ARGN})
  list(TRANSFORM T_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/)
  # Run as the programs run: with their manifest.
  add_executable(test_${dir} ${T_SOURCES} ${RENDO_WIN32_MANIFEST})
  target_link_libraries(test_${dir} PRIVATE ${T_LIBS} rendo_puresupport GTest::gtest_main)
  set(filter "")
  if(WIN32 AND T_WINDOWS_SKIP)
    list(JOIN T_WINDOWS_SKIP ":" skip)
    set(filter "--gtest_filter=-${skip}")
  endif()
  add_test(NAME ${dir} COMMAND test_${dir} ${filter})
  set_tests_properties(${dir} PROPERTIES TIMEOUT 600)
endfunction()

rendo_pure_test(text LIBS rendo_text SOURCES SjisTest.cpp SortPairsTest.cpp TextRoutinesTest.cpp)
if(NOT WIN32)
  target_sources(test_text PRIVATE text/ShiftJisTablePosixTest.cpp)
endif()
rendo_pure_test(calendar LIBS rendo_calendar
  SOURCES DateTest.cpp EraTableTest.cpp MonthArithmeticTest.cpp PeriodSlotsTest.cpp)
rendo_pure_test(engine LIBS rendo_engine
  SOURCES MedicalPeriodTest.cpp MoneyTest.cpp PeriodBalancesTest.cpp TotalLinesTest.cpp
  TrialBalanceLoadTest.cpp)
# The XML writer and the statement's data section; the rest reads books.
rendo_pure_test(export LIBS rendo_export
  SOURCES XmlSaveDocTest.cpp XmlRawElementTest.cpp DataSectionWriterTest.cpp MojiBunkatuTest.cpp
  # Read back with xmllint, which the Windows build does not have.
  WINDOWS_SKIP XmlSaveDocTest.SpecialCharactersAndShiftJisReadBackUnchanged
  XmlSaveDocTest.ControlCharactersAreLeftOut)
# The models and texts behind the controls.
rendo_pure_test(controls LIBS rendo_controls
  SOURCES DateTextsTest.cpp ErrorDetailTest.cpp KikanPanelTest.cpp MessageBox2Test.cpp
  MessageInfoTest.cpp MessageTest.cpp WizardControlTest.cpp UtilsTest.cpp BusyWorkTest.cpp
  ProgressTest.cpp FileChooserTest.cpp
  # POSIX paths ("/" between folders) and symbolic links.
  WINDOWS_SKIP UtilsTest.SubFoldersSortedWithoutFilesAsNamesOrPaths)
if(WIN32)
  set(system_tests FileTargetWin32Test.cpp NamedMutexWin32Test.cpp)
else()
  set(system_tests FileTargetPosixTest.cpp NamedMutexPosixTest.cpp)
endif()
rendo_pure_test(platform LIBS rendo_platform
  SOURCES PathRootsTest.cpp RegistryTest.cpp IniFileTest.cpp ParentProgramTest.cpp
  NetworkDrivesTest.cpp ${system_tests}
  # Windows posts the outcome to the parent's window, and reads the system's
  # registry rather than a file.
  WINDOWS_SKIP ParentProgramTest.OutcomeIsOneLineOnStandardOutput
  RegistryFileTest.VariableElseCommonAppData)
