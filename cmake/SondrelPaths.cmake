# Paths a target's code needs (the source tree, the build tree, a program it starts) reach it through
# one generated unit per target instead of its compile lines: a compile line holding the checkout's
# absolute path would make every unit of the target miss the compiler cache in every other clone.
#   sondrel_target_paths(TARGET NAME VALUE [NAME VALUE ...])
# VALUE may hold generator expressions ($<TARGET_FILE:x>). The target's own units see NAME as a
# macro standing for a `const char[]` (declared in a force-included header that holds no path);
# NAME is no string literal, so it is joined with std::string(NAME) + "...".
function(sondrel_target_paths target)
    # ARGV<n> keeps an empty value, which a list would drop.
    math(EXPR _count "${ARGC} - 1")
    math(EXPR _odd "${_count} % 2")
    if(_count EQUAL 0 OR _odd)
        message(FATAL_ERROR "sondrel_target_paths(${target}): NAME VALUE pairs expected")
    endif()
    get_target_property(_done ${target} SONDREL_PATHS_GENERATED)
    if(NOT _done)
        get_target_property(_binary ${target} BINARY_DIR)
        set(_base ${_binary}/sondrel_paths/${target})
        file(GENERATE OUTPUT ${_base}/sondrel_paths.cpp
             CONTENT "// Generated: the folders and programs of ${target}.\n$<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},SONDREL_PATHS_DEFINITIONS>>")
        file(GENERATE OUTPUT ${_base}/sondrel_paths.h
             CONTENT "// Generated: the names of the paths of this target (their values are in one unit).\n#pragma once\n#ifdef __cplusplus\n#include <string>\nextern \"C\" {\n#endif\n$<TARGET_PROPERTY:${target},SONDREL_PATHS_DECLARATIONS>#ifdef __cplusplus\n}\n#endif\n")
        target_sources(${target} PRIVATE ${_base}/sondrel_paths.cpp)
        # Found through the include path, so the compile line names no folder of its own.
        target_include_directories(${target} PRIVATE ${_base})
        target_compile_options(${target} PRIVATE "SHELL:-include sondrel_paths.h")
        set_target_properties(${target} PROPERTIES SONDREL_PATHS_GENERATED TRUE)
    endif()
    math(EXPR _last "${ARGC} - 1")
    foreach(_at RANGE 1 ${_last} 2)
        math(EXPR _next "${_at} + 1")
        set(_name "${ARGV${_at}}")
        set(_value "${ARGV${_next}}")
        set_property(TARGET ${target} APPEND_STRING PROPERTY SONDREL_PATHS_DEFINITIONS
                     "extern \"C\" const char sondrel_path_${_name}[] = R\"sondrel_path(${_value})sondrel_path\";\n")
        set_property(TARGET ${target} APPEND_STRING PROPERTY SONDREL_PATHS_DECLARATIONS
                     "extern const char sondrel_path_${_name}[];\n#define ${_name} sondrel_path_${_name}\n")
    endforeach()
endfunction()
