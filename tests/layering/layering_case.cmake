# Configures a copy of layering_fixture.cmake.in with the fault LAYERING_CASE injected, in WORK_DIR,
# and prints what the configuration said (whitespace folded); the test's pass expression looks for the check's message.
#   cmake -DSONDREL_CMAKE_DIR=... -DFIXTURE=... -DWORK_DIR=... -DLAYERING_CASE=... -P layering_case.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/src)
configure_file(${FIXTURE} ${WORK_DIR}/src/CMakeLists.txt @ONLY)
file(WRITE ${WORK_DIR}/src/platform_user.cpp "int platform_user_unit = 0;\n")
file(WRITE ${WORK_DIR}/src/kvf.cpp "int kvf_unit = 0;\n")
file(WRITE ${WORK_DIR}/src/main.cpp "int main() { return 0; }\n")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/src -B ${WORK_DIR}/build -G Ninja -DSONDREL_BUILD_TESTS=OFF
            -DLAYERING_CASE=${LAYERING_CASE}
    RESULT_VARIABLE _result
    OUTPUT_VARIABLE _output
    ERROR_VARIABLE _output)
# CMake wraps long messages; one line per message keeps them easy to match.
string(REGEX REPLACE "[ \n]+" " " _output "${_output}")
message("${_output}")
if(_result EQUAL 0)
    message("configuration succeeded")
else()
    message("configuration failed")
endif()
