# Build helpers shared by every folder. Each folder's CMakeLists.txt calls one or more of:
#
#   sondrel_library(NAME [SOURCES globs...] [DEPENDS targets...] [INTERFACE])
#   sondrel_program(NAME OUTPUT_NAME file SUITE_FOLDER folder [SOURCES globs...] [DEPENDS targets...])
#   sondrel_program(NAME OUTPUT_NAME file DEVELOPER_TOOL ...): a developer's program, built into
#       build/bin/ and not part of the suite tree
#   sondrel_tests(NAME [SOURCES globs...] [DEPENDS targets...] [TIMEOUT seconds]): each test's
#       time limit under ctest, 300 s unless said
#   sondrel_suite_data(FOLDER folder FILES files...)
#
# Sources default to every .cpp/.c file of the calling folder; SOURCES takes glob patterns
# relative to the folder, so several programs can share one folder by file-name prefix. Globs
# use CONFIGURE_DEPENDS: a new file is picked up without touching any build file.

set(SONDREL_SUITE_DIR ${CMAKE_BINARY_DIR}/suite CACHE INTERNAL "The installed suite tree")
set(SONDREL_SUITE_FOLDERS dravik lumara tessam rivvel brisan cases inm kaldo orvat/bin tools
    CACHE INTERNAL "Folders of the suite tree")

function(sondrel_make_suite_tree)
    foreach(_f IN LISTS SONDREL_SUITE_FOLDERS)
        file(MAKE_DIRECTORY ${SONDREL_SUITE_DIR}/${_f})
    endforeach()
endfunction()

# Tests run programs of the suite tree on the data shipped beside them, so every test executable
# depends on every copy of suite data: building only a test target copies the data it reads. The
# data targets of folders configured later are known only at the end, when this is called.
function(_sondrel_tests_depend_on_suite_data)
    get_property(_tests GLOBAL PROPERTY SONDREL_TEST_TARGETS)
    get_property(_data GLOBAL PROPERTY SONDREL_SUITE_DATA_TARGETS)
    if(_tests AND _data)
        foreach(_t IN LISTS _tests)
            add_dependencies(${_t} ${_data})
        endforeach()
    endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _sondrel_tests_depend_on_suite_data)

# Libraries depend downward only; the check runs once every folder is configured.
include(SondrelPaths)
include(SondrelLayering)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL sondrel_check_layering)

# What the demo runs, without the tests and benchmarks: "sondrel_suite" is the installed suite tree
# (every program with its shipped data), "sondrel_demo" that and the developer's programs in
# build/bin/; "sondrel_suite_data" is the data alone, every step that writes a file of the suite
# tree other than a program. Made at the end, when every folder has declared its programs.
function(_sondrel_demo_targets)
    get_property(_programs GLOBAL PROPERTY SONDREL_PROGRAMS)
    get_property(_data GLOBAL PROPERTY SONDREL_SUITE_DATA_TARGETS)
    get_property(_tools GLOBAL PROPERTY SONDREL_DEVELOPER_TOOLS)
    add_custom_target(sondrel_suite_data)
    if(_data)
        add_dependencies(sondrel_suite_data ${_data})
    endif()
    add_custom_target(sondrel_suite)
    if(_programs OR _data)
        add_dependencies(sondrel_suite ${_programs} ${_data})
    endif()
    add_custom_target(sondrel_demo)
    add_dependencies(sondrel_demo sondrel_suite ${_tools})
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _sondrel_demo_targets)

function(_sondrel_glob out)
    set(_files "")
    if(ARGN)
        foreach(_pattern IN LISTS ARGN)
            file(GLOB _found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_pattern})
            if(NOT _found)
                message(FATAL_ERROR "No source matches '${_pattern}' in ${CMAKE_CURRENT_SOURCE_DIR}")
            endif()
            list(APPEND _files ${_found})
        endforeach()
    else()
        file(GLOB _files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    endif()
    list(REMOVE_DUPLICATES _files)
    list(SORT _files)
    set(${out} ${_files} PARENT_SCOPE)
endfunction()

function(sondrel_library NAME)
    cmake_parse_arguments(ARG "INTERFACE" "" "SOURCES;DEPENDS" ${ARGN})
    set_property(GLOBAL APPEND PROPERTY SONDREL_LIBRARIES ${NAME})
    if(ARG_INTERFACE)
        add_library(${NAME} INTERFACE)
        target_include_directories(${NAME} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
        if(ARG_DEPENDS)
            target_link_libraries(${NAME} INTERFACE ${ARG_DEPENDS})
        endif()
        return()
    endif()
    _sondrel_glob(_srcs ${ARG_SOURCES})
    add_library(${NAME} STATIC ${_srcs})
    target_include_directories(${NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_DEPENDS)
        target_link_libraries(${NAME} PUBLIC ${ARG_DEPENDS})
    endif()
endfunction()

function(sondrel_program NAME)
    cmake_parse_arguments(ARG "DEVELOPER_TOOL" "OUTPUT_NAME;SUITE_FOLDER" "SOURCES;DEPENDS" ${ARGN})
    if(NOT ARG_SUITE_FOLDER AND NOT ARG_DEVELOPER_TOOL)
        message(FATAL_ERROR "sondrel_program(${NAME}) needs SUITE_FOLDER or DEVELOPER_TOOL")
    endif()
    _sondrel_glob(_srcs ${ARG_SOURCES})
    add_executable(${NAME} ${_srcs})
    target_include_directories(${NAME} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_DEPENDS)
        target_link_libraries(${NAME} PRIVATE ${ARG_DEPENDS})
    endif()
    if(NOT ARG_OUTPUT_NAME)
        set(ARG_OUTPUT_NAME ${NAME})
    endif()
    if(ARG_DEVELOPER_TOOL)
        set_target_properties(${NAME} PROPERTIES
            OUTPUT_NAME ${ARG_OUTPUT_NAME}
            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
        set_property(GLOBAL APPEND PROPERTY SONDREL_DEVELOPER_TOOLS ${NAME})
        return()
    endif()
    set_target_properties(${NAME} PROPERTIES
        OUTPUT_NAME ${ARG_OUTPUT_NAME}
        RUNTIME_OUTPUT_DIRECTORY ${SONDREL_SUITE_DIR}/${ARG_SUITE_FOLDER})
    set_property(GLOBAL APPEND PROPERTY SONDREL_PROGRAMS ${NAME})
endfunction()

# Test executables get the source folder of their fixtures and the suite tree as macros (sondrel_target_paths):
#   SONDREL_TEST_DATA_DIR  this folder's data/ (fixtures)
#   SONDREL_SOURCE_DIR     the source root (examples/, data/)
#   SONDREL_SUITE_DIR      the built suite tree
#   SONDREL_BINARY_DIR     the build root (fakes live in tests/fakes there)
function(sondrel_tests NAME)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(NOT SONDREL_BUILD_TESTS)
        return()
    endif()
    _sondrel_glob(_srcs ${ARG_SOURCES})
    add_executable(${NAME} ${_srcs})
    # A test program's own code (its tests and helpers) is optimised for debugging, not for speed:
    # under the sanitizers -Og compiles a test unit in about 40 % of the time -O2 takes, and the
    # test units are three quarters of a build from nothing. The sanitizers and warnings stay; the
    # libraries under test keep the build type's optimisation.
    if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$")
        target_compile_options(${NAME} PRIVATE -Og)
    endif()
    # tests/support holds the header-only helpers every test program may use.
    target_include_directories(${NAME} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(${NAME} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
    # The desktop's folders of the tests' own (build/test-home/), set as each test program starts.
    if(NOT TARGET sondrel_test_desktop_folders)
        add_library(sondrel_test_desktop_folders OBJECT ${PROJECT_SOURCE_DIR}/tests/support/TestDesktopFolders.cpp)
        sondrel_target_paths(sondrel_test_desktop_folders
            SONDREL_TEST_HOME "${CMAKE_BINARY_DIR}/test-home")
    endif()
    target_link_libraries(${NAME} PRIVATE sondrel_test_desktop_folders)
    # GEOS's C API, when found, checks the validity of contour rings (SondrelRingCheck.h).
    find_path(SONDREL_TEST_GEOS_INCLUDE_DIR geos_c.h)
    find_library(SONDREL_TEST_GEOS_C_LIBRARY geos_c)
    if(SONDREL_TEST_GEOS_INCLUDE_DIR AND SONDREL_TEST_GEOS_C_LIBRARY)
        target_compile_definitions(${NAME} PRIVATE SONDREL_TEST_HAVE_GEOS)
        target_include_directories(${NAME} SYSTEM PRIVATE ${SONDREL_TEST_GEOS_INCLUDE_DIR})
        target_link_libraries(${NAME} PRIVATE ${SONDREL_TEST_GEOS_C_LIBRARY})
    endif()
    sondrel_target_paths(${NAME}
        SONDREL_TEST_DATA_DIR "${CMAKE_CURRENT_SOURCE_DIR}/data"
        SONDREL_SOURCE_DIR "${PROJECT_SOURCE_DIR}"
        SONDREL_SUITE_DIR "${SONDREL_SUITE_DIR}"
        SONDREL_BINARY_DIR "${CMAKE_BINARY_DIR}")
    set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testbin)
    set_property(GLOBAL APPEND PROPERTY SONDREL_TEST_TARGETS ${NAME})
    gtest_discover_tests(${NAME}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        # A program given a longer limit holds the long tests (the menu sweeps, the checkout's
        # build): a parallel ctest without timings of its own starts them first, so none of them
        # begins last and runs alone at the end.
        PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST ${ARG_TIMEOUT})
endfunction()

# Copies shipped data files beside the programs of a suite folder at build time.
function(sondrel_suite_data)
    cmake_parse_arguments(ARG "" "FOLDER;TARGET" "FILES" ${ARGN})
    set(_outs "")
    foreach(_f IN LISTS ARG_FILES)
        get_filename_component(_abs ${_f} ABSOLUTE)
        get_filename_component(_name ${_f} NAME)
        set(_out ${SONDREL_SUITE_DIR}/${ARG_FOLDER}/${_name})
        add_custom_command(OUTPUT ${_out}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_abs} ${_out}
            DEPENDS ${_abs} VERBATIM)
        list(APPEND _outs ${_out})
    endforeach()
    if(NOT ARG_TARGET)
        string(MAKE_C_IDENTIFIER "suite_data_${ARG_FOLDER}_${CMAKE_CURRENT_SOURCE_DIR}" ARG_TARGET)
    endif()
    add_custom_target(${ARG_TARGET} ALL DEPENDS ${_outs})
    set_property(GLOBAL APPEND PROPERTY SONDREL_SUITE_DATA_TARGETS ${ARG_TARGET})
endfunction()

# Compiles a resource manifest (lines of NAME TYPE FILE, see platform/tools/rc/rc.cpp) into the
# target. A program gets the generated source directly; a library passes the resources on to
# every program that links it (as object code, so the registration is never dropped by the
# static linker).
function(sondrel_resources TARGET MANIFEST)
    get_filename_component(_manifest ${MANIFEST} ABSOLUTE)
    set(_out ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_resources.cpp)
    set(_dep ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_resources.d)
    # Ninja reads the compiler's depfile as it is written: CMake's own rewriting of a depfile
    # (policy CMP0116) makes every path absolute and loses a '$' or a backslash in them, and Ninja
    # cannot read an apostrophe in a depfile, so a checkout at such a path would never get a build
    # with nothing to do. The compiler runs in the top build folder and writes its paths relative
    # to it, which leaves the checkout's own path out of the depfile; the depfile itself is named
    # relative to that folder too, as CMake then writes its name into build.ninja unescaped.
    file(RELATIVE_PATH _dep ${CMAKE_BINARY_DIR} ${_dep})
    cmake_policy(PUSH)
    cmake_policy(SET CMP0116 OLD)
    add_custom_command(OUTPUT ${_out}
        COMMAND sondrel_rc ${_manifest} ${_out} ${_dep}
        DEPENDS sondrel_rc ${_manifest}
        DEPFILE ${_dep}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        COMMENT "Compiling resources of ${TARGET}"
        VERBATIM)
    cmake_policy(POP)
    get_target_property(_type ${TARGET} TYPE)
    if(_type STREQUAL "EXECUTABLE")
        target_sources(${TARGET} PRIVATE ${_out})
        target_link_libraries(${TARGET} PRIVATE platform_resources)
    else()
        add_library(${TARGET}_resources OBJECT ${_out})
        target_link_libraries(${TARGET}_resources PRIVATE platform_resources)
        target_link_libraries(${TARGET} INTERFACE $<TARGET_OBJECTS:${TARGET}_resources> platform_resources)
        add_dependencies(${TARGET} ${TARGET}_resources)
    endif()
endfunction()
