# Run after each link of a widget test program (cmake -P): writes the names of the program's
# test suites, one a line, to SUITES_FILE, as the program itself lists them. The ctest file
# of the program (tests/CMakeLists.txt) makes one test of each suite, so the list follows the
# program's sources without CMake running again.
#   TEST_EXECUTABLE  the test program
#   SUITES_FILE      where the list goes
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{QTWEBENGINE_DISABLE_SANDBOX} 1)
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors
                RESULT_VARIABLE rc
                TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${rc}):\n${listing}\n${errors}")
endif()
# A suite line starts at the margin and ends with "." (a typed or parameterised suite adds a
# "  # ..." note); its tests follow, indented.
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( *#.*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
list(JOIN suites "\n" text)
file(WRITE "${SUITES_FILE}.new" "${text}\n")
file(COPY_FILE "${SUITES_FILE}.new" "${SUITES_FILE}" ONLY_IF_DIFFERENT)
file(REMOVE "${SUITES_FILE}.new")
