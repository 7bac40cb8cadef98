# Fails when any of PROGRAMS (executables separated by |) links Xlib, libXext or xcb itself, and when any of
# X11_PROGRAMS does not (the window programs keep their X11 display). A program's own links are
# its dynamic section's NEEDED entries; ldd would also list what the shared libraries it needs
# bring in (Debian's cairo, used by the GDI stand-in, needs libX11 for its own Xlib surfaces).
#   cmake -DPROGRAMS=a|b -DX11_PROGRAMS=c -P no_x11_check.cmake
cmake_minimum_required(VERSION 3.25)
find_program(_readelf readelf REQUIRED)
string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
string(REPLACE "|" ";" X11_PROGRAMS "${X11_PROGRAMS}")
set(_faults "")
foreach(_program IN LISTS PROGRAMS X11_PROGRAMS)
    execute_process(COMMAND ${_readelf} --dynamic ${_program} RESULT_VARIABLE _result
                    OUTPUT_VARIABLE _dynamic ERROR_VARIABLE _dynamic)
    if(NOT _result EQUAL 0)
        list(APPEND _faults "readelf failed on ${_program}: ${_dynamic}")
        continue()
    endif()
    string(REGEX MATCH "\\(NEEDED\\)[^\n]*\\[lib(X11|Xext|xcb)[-_a-z0-9]*\\.so[^]]*\\]" _x11 "${_dynamic}")
    if(_program IN_LIST X11_PROGRAMS)
        if(NOT _x11)
            list(APPEND _faults "${_program} has no X11 display: it does not link libX11")
        endif()
    elseif(_x11)
        list(APPEND _faults "${_program} has no windows but links X11: ${_x11}")
    else()
        message(STATUS "${_program}: no X11")
    endif()
endforeach()
if(_faults)
    list(JOIN _faults "\n" _text)
    message(FATAL_ERROR "${_text}")
endif()
