# Writes a small library of three folders in WORK_DIR (lib/README.md orders them from the bottom up:
# low/, mid/, top/ with its subfolders top/a/ and top/b/), injects the include LAYERING_CASE names and
# runs the folder check on it; "build" instead builds a library of the tree, which waits for the
# check, then adds an upward include and builds again. Prints what the check said (whitespace
# folded); the test's pass expression looks for it.
#   cmake -DSONDREL_CMAKE_DIR=... -DWORK_DIR=... -DLAYERING_CASE=... -P folder_layering_case.cmake
# The "framework" cases run the check on a copy of the window framework's own folders and README
# instead, with an include from its base to its dialogs injected in "framework_upward".
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
if(LAYERING_CASE MATCHES "^framework")
    get_filename_component(_framework ${SONDREL_CMAKE_DIR}/../lib/KVF ABSOLUTE)
    set(_copy ${WORK_DIR}/KVF)
    file(COPY ${_framework}/README.md DESTINATION ${_copy})
    file(GLOB _framework_folders LIST_DIRECTORIES TRUE RELATIVE ${_framework} ${_framework}/*)
    foreach(_folder IN LISTS _framework_folders)
        if(IS_DIRECTORY ${_framework}/${_folder} AND NOT _folder MATCHES "^(tests|resources)$")
            file(GLOB _sources ${_framework}/${_folder}/*.h ${_framework}/${_folder}/*.cpp)
            file(COPY ${_sources} DESTINATION ${_copy}/${_folder})
        endif()
    endforeach()
    if(LAYERING_CASE STREQUAL "framework_upward")
        file(APPEND ${_copy}/base/KVF_Glyph.cpp "#include \"KVF_StandardDialogBox.h\"\n")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${_copy} -DREADME=${_copy}/README.md
                            -P ${SONDREL_CMAKE_DIR}/SondrelLayering.cmake
                    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
    string(REGEX REPLACE "[ \n]+" " " _output "${_output}")
    message("${_output}")
    if(_result EQUAL 0)
        message("folder check passed")
    else()
        message("folder check failed")
    endif()
    return()
endif()
set(_lib ${WORK_DIR}/lib)
set(_order "low mid top/a top/b")
if(LAYERING_CASE STREQUAL "order_from_readme")
    # The same includes under another order: mid/ now lies below low/.
    set(_order "mid low top/a top/b")
endif()
set(_readme "# A library\n\nIts parts.\n\n## The folders, from the bottom up\n\n")
string(REPLACE " " ";" _folders "${_order}")
foreach(_folder IN LISTS _folders)
    string(APPEND _readme "- **`${_folder}/`**: the ${_folder} units.\n")
endforeach()
# A list elsewhere in the file is no folder of the order.
string(APPEND _readme "\n## Where to start reading\n\n- **`elsewhere/`**: not a folder.\n")
if(LAYERING_CASE MATCHES "^kept")
    # The README names an upward include it keeps, with its reason; an item of another section
    # keeps nothing.
    string(APPEND _readme "\n## Includes that run up\n\n- `low/Low.cpp` includes `mid/Mid.h`: the low unit "
                          "needs it.\n\n## Later\n\n- `low/Low.h` includes `top/a/A.h`: not kept.\n")
endif()
file(WRITE ${_lib}/README.md "${_readme}")
# Each folder includes its own and those below it; a folder's tests include anything.
file(WRITE ${_lib}/low/Low.h "#pragma once\nint Low();\n")
file(WRITE ${_lib}/low/Low.cpp "#include \"Low.h\"\n#include <vector>\nint Low() { return 1; }\n")
file(WRITE ${_lib}/low/tests/Low_test.cpp "#include \"Low.h\"\n#include \"Mid.h\"\n#include \"A.h\"\n")
file(WRITE ${_lib}/mid/Mid.h "#pragma once\n#include \"Low.h\"\nint Mid();\n")
file(WRITE ${_lib}/mid/Mid.cpp "#include \"Mid.h\"\nint Mid() { return Low() + 1; }\n")
file(WRITE ${_lib}/top/a/A.h "#pragma once\n#include \"Mid.h\"\n#include \"B.h\"\nint A();\n")
file(WRITE ${_lib}/top/a/A.cpp "#include \"A.h\"\nint A() { return Mid() + B(); }\n")
file(WRITE ${_lib}/top/b/B.h "#pragma once\nint B();\n")
file(WRITE ${_lib}/top/b/B.cpp "#  include <B.h>\n#include \"A.h\"\nint B() { return 2; }\n")
if(LAYERING_CASE STREQUAL "upward")
    file(APPEND ${_lib}/low/Low.cpp "#include \"Mid.h\"\n")
elseif(LAYERING_CASE STREQUAL "upward_header_with_path")
    file(APPEND ${_lib}/mid/Mid.cpp "#include \"../top/a/A.h\"\n")
elseif(LAYERING_CASE STREQUAL "name_in_two_folders")
    # A header of one name in low/ and in top/b/: an include of it may reach either.
    file(WRITE ${_lib}/low/Shared.h "#pragma once\n")
    file(WRITE ${_lib}/top/b/Shared.h "#pragma once\n")
    file(APPEND ${_lib}/low/Low.cpp "#include \"Shared.h\"\n")
elseif(LAYERING_CASE STREQUAL "unbalanced_bracket")
    # A "[" on an include line does not hide the include lines after it.
    file(WRITE ${_lib}/low/Low.cpp "#include \"Low.h\" // a[i\n#include <vector>\n#include \"Mid.h\"\nint Low() { return 1; }\n")
endif()
if(LAYERING_CASE MATCHES "^kept")
    file(APPEND ${_lib}/low/Low.cpp "#include \"Mid.h\"\n")
    if(LAYERING_CASE STREQUAL "kept_and_another")
        file(APPEND ${_lib}/low/Low.h "#include \"A.h\"\n")
    elseif(LAYERING_CASE STREQUAL "kept_mended")
        file(WRITE ${_lib}/low/Low.cpp "#include \"Low.h\"\nint Low() { return 1; }\n")
    endif()
endif()
set(_known "")
if(LAYERING_CASE MATCHES "^known")
    # The file of upward includes still to mend lets the listed one pass, and no other.
    set(_known ${_lib}/upward-includes.txt)
    file(WRITE ${_known} "# Still to mend.\nlow/Low.cpp   mid/Mid.h\n")
    file(APPEND ${_lib}/low/Low.cpp "#include \"Mid.h\"\n")
    if(LAYERING_CASE STREQUAL "known_and_another")
        file(APPEND ${_lib}/low/Low.h "#include \"A.h\"\n")
    elseif(LAYERING_CASE STREQUAL "known_mended")
        file(WRITE ${_lib}/low/Low.cpp "#include \"Low.h\"\nint Low() { return 1; }\n")
    endif()
endif()

if(LAYERING_CASE STREQUAL "build" OR LAYERING_CASE STREQUAL "build_clean")
    file(WRITE ${WORK_DIR}/src/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(SondrelFolderLayeringFixture LANGUAGES CXX)
list(APPEND CMAKE_MODULE_PATH \"${SONDREL_CMAKE_DIR}\")
include(SondrelLayering)
add_library(fixture STATIC \"${_lib}/low/Low.cpp\" \"${_lib}/mid/Mid.cpp\" \"${_lib}/top/a/A.cpp\"
            \"${_lib}/top/b/B.cpp\")
target_include_directories(fixture PUBLIC \"${_lib}/low\" \"${_lib}/mid\" \"${_lib}/top/a\" \"${_lib}/top/b\")
sondrel_folder_layering(fixture \"${_lib}\" \"${_lib}/README.md\")
")
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/src -B ${WORK_DIR}/build -G Ninja
                    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
    if(_result EQUAL 0)
        execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build
                        RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
    endif()
    if(_result EQUAL 0 AND LAYERING_CASE STREQUAL "build")
        # The tree built; a header of mid/ now includes one of top/b/, and the next build stops.
        message("first build passed")
        file(APPEND ${_lib}/mid/Mid.h "#include <B.h>\n")
        execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build
                        RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
    endif()
else()
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${_lib} -DREADME=${_lib}/README.md -DKNOWN=${_known}
                            -P ${SONDREL_CMAKE_DIR}/SondrelLayering.cmake
                    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
endif()
string(REGEX REPLACE "[ \n]+" " " _output "${_output}")
message("${_output}")
if(_result EQUAL 0)
    message("folder check passed")
else()
    message("folder check failed")
endif()
