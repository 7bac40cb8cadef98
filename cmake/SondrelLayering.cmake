# The layering check: libraries depend downward only. Run once the whole tree is configured, it
# fails the configuration with a clear message when
#   - the libraries' dependencies (every link of a library declared with sondrel_library, as the
#     targets hold them) form a cycle, even one the static linker would resolve by repetition; or
#   - a library without windows of its own (SONDREL_WINDOWLESS_LIBRARIES) depends on the GUI
#     framework (SONDREL_GUI_FRAMEWORK), directly or through another library. Such a library keeps
#     its window half in a bridge library named <lower>x<upper> (KVDMxKVF, KVSAFxKVF) above both;
#   - a program (sondrel_program, suite programs and developer's tools alike) that is not one of
#     the window programs (SONDREL_WINDOW_PROGRAMS) links the GUI framework, directly or through a
#     library. A console program links the window-less libraries only;
#   - a window-less library or program links X11 (Xlib, libXext, xcb) itself, directly or through a
#     library: by a library name (X11, -lXext), a library file or an imported target (X11::X11).
#     Only the display back end, which the window programs link through the framework, links X11.
#
# Libraries not listed are free to build on the framework (the x bridges, KVTUT, the programs'
# libraries such as the case editor's user interface and the plotter's). Listed libraries and
# programs missing from a partial configuration (SONDREL_ONLY) are skipped.

# The libraries without windows of their own, from the platform up: the framework's lower layers,
# the console models' and terrain tools' libraries, and the case editor's case library. A new
# window-less library joins this list; lib/README.md says what each is for.
set(SONDREL_WINDOWLESS_LIBRARIES
    KV KVXML KVXREG KVXTR KVZIP KVR KVRxKVIMG KVADT KVCACHE KVDBF KVCG KVGEO KVIMG KVIMGIO KVIMGPRO KVAVI
    KVPIC KVFO KVRPT KVFORM KVGRAPH KVPU KVPAPER KVDM KVGIS KVSAF SRBGF SRBGFIOL NOISEDATA
    models_common gridfile airfield ZephalShared Zephal10Lib Zephal11Lib Zephal10RLib route models_gunnery
    terrain DravikCase)
set(SONDREL_GUI_FRAMEWORK KVF)
# The programs with windows: the case editor and the plotter, the framework's gallery, the editor's
# view host, and the plotter's data writer, which draws its pictures through the plotter's windows.
set(SONDREL_WINDOW_PROGRAMS dravik lumara kvf_gallery dravik_view_host lumara_make_sample_data)

# What a target links directly, as written: its own link items and those of its link interface.
function(_sondrel_layering_link_items target out)
    get_target_property(_type ${target} TYPE)
    set(_items "")
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(_own ${target} LINK_LIBRARIES)
        if(_own)
            list(APPEND _items ${_own})
        endif()
    endif()
    get_target_property(_interface ${target} INTERFACE_LINK_LIBRARIES)
    if(_interface)
        list(APPEND _items ${_interface})
    endif()
    set(${out} "${_items}" PARENT_SCOPE)
endfunction()

# The targets a target links directly (its own and its link interface), without imported ones.
function(_sondrel_layering_direct_deps target out)
    _sondrel_layering_link_items(${target} _items)
    set(_deps "")
    foreach(_item IN LISTS _items)
        # $<LINK_ONLY:x>, $<TARGET_NAME_IF_EXISTS:x>, $<TARGET_OBJECTS:x> all name the target x.
        string(REGEX REPLACE "^\\$<[A-Z_]+:([^<>]*)>$" "\\1" _item "${_item}")
        if(_item MATCHES "^::@" OR NOT TARGET "${_item}")
            continue()
        endif()
        get_target_property(_imported ${_item} IMPORTED)
        if(NOT _imported)
            list(APPEND _deps ${_item})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES _deps)
    set(${out} ${_deps} PARENT_SCOPE)
endfunction()

# Depth-first walk: a target on the current path met again closes a cycle.
function(_sondrel_layering_visit target path)
    get_property(_done GLOBAL PROPERTY _SONDREL_LAYERING_DONE_${target})
    if(_done)
        return()
    endif()
    list(FIND path ${target} _at)
    if(NOT _at EQUAL -1)
        list(SUBLIST path ${_at} -1 _cycle)
        list(APPEND _cycle ${target})
        list(JOIN _cycle " -> " _text)
        message(FATAL_ERROR "Library dependency cycle: ${_text}. Libraries depend downward only: "
                            "the lower one declares a hook that the upper one fills, or the units move up.")
    endif()
    list(APPEND path ${target})
    _sondrel_layering_direct_deps(${target} _deps)
    foreach(_dep IN LISTS _deps)
        _sondrel_layering_visit(${_dep} "${path}")
    endforeach()
    set_property(GLOBAL PROPERTY _SONDREL_LAYERING_DONE_${target} TRUE)
endfunction()

# Whether a link item that is no target of ours names X11: Xlib, its extension library or xcb.
function(_sondrel_layering_is_x11 item out)
    string(REGEX REPLACE "^\\$<[A-Z_]+:([^<>]*)>$" "\\1" item "${item}")
    if(item MATCHES "^X11::" OR item MATCHES "^(-l)?(X11|Xext|xcb)([-_][A-Za-z0-9_-]*)?$"
       OR item MATCHES "(^|/)lib(X11|Xext|xcb)([-_][A-Za-z0-9_-]*)?\\.(so|a)(\\.[0-9]+)*$")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# The chain of links from target to a link item that names X11 ("A -> B -> X11"), or empty.
function(_sondrel_layering_x11_chain target out)
    set(_queue ${target})
    set(_seen ${target})
    set(_parent_${target} "")
    while(_queue)
        list(POP_FRONT _queue _at)
        _sondrel_layering_link_items(${_at} _items)
        foreach(_item IN LISTS _items)
            _sondrel_layering_is_x11("${_item}" _x11)
            if(_x11)
                set(_chain ${_item})
                while(NOT "${_at}" STREQUAL "")
                    list(PREPEND _chain ${_at})
                    set(_at "${_parent_${_at}}")
                endwhile()
                list(JOIN _chain " -> " _text)
                set(${out} "${_text}" PARENT_SCOPE)
                return()
            endif()
        endforeach()
        _sondrel_layering_direct_deps(${_at} _deps)
        foreach(_dep IN LISTS _deps)
            if(NOT _dep IN_LIST _seen)
                list(APPEND _seen ${_dep})
                list(APPEND _queue ${_dep})
                set(_parent_${_dep} ${_at})
            endif()
        endforeach()
    endwhile()
    set(${out} "" PARENT_SCOPE)
endfunction()

# The chain of links from target to wanted ("A -> B -> C"), or empty when wanted is not reached.
function(_sondrel_layering_chain target wanted out)
    set(_queue ${target})
    set(_seen ${target})
    set(_parent_${target} "")
    while(_queue)
        list(POP_FRONT _queue _at)
        if(_at STREQUAL wanted)
            set(_chain ${_at})
            while(NOT _parent_${_at} STREQUAL "")
                set(_at ${_parent_${_at}})
                list(PREPEND _chain ${_at})
            endwhile()
            list(JOIN _chain " -> " _text)
            set(${out} "${_text}" PARENT_SCOPE)
            return()
        endif()
        _sondrel_layering_direct_deps(${_at} _deps)
        foreach(_dep IN LISTS _deps)
            if(NOT _dep IN_LIST _seen)
                list(APPEND _seen ${_dep})
                list(APPEND _queue ${_dep})
                set(_parent_${_dep} ${_at})
            endif()
        endforeach()
    endwhile()
    set(${out} "" PARENT_SCOPE)
endfunction()

# Stops the configuration when the window-less target (a Library or a Program) links X11; the
# message names the chain of links and what to do instead.
function(_sondrel_layering_refuse_x11 kind target advice)
    _sondrel_layering_x11_chain(${target} _chain)
    if(_chain)
        message(FATAL_ERROR "${kind} ${target} has no windows but links X11: ${_chain}. ${advice}")
    endif()
endfunction()

function(sondrel_check_layering)
    get_property(_libraries GLOBAL PROPERTY SONDREL_LIBRARIES)
    foreach(_library IN LISTS _libraries)
        _sondrel_layering_visit(${_library} "")
    endforeach()
    get_property(_programs GLOBAL PROPERTY SONDREL_PROGRAMS)
    get_property(_tools GLOBAL PROPERTY SONDREL_DEVELOPER_TOOLS)
    foreach(_library IN LISTS SONDREL_WINDOWLESS_LIBRARIES)
        if(TARGET ${_library})
            _sondrel_layering_refuse_x11(Library ${_library}
                                         "Only the display back end links X11, for the window programs.")
        endif()
    endforeach()
    foreach(_program IN LISTS _programs _tools)
        if(NOT _program IN_LIST SONDREL_WINDOW_PROGRAMS)
            _sondrel_layering_refuse_x11(Program ${_program}
                                         "A console program links no display library; a window program "
                                         "joins SONDREL_WINDOW_PROGRAMS.")
        endif()
    endforeach()
    if(NOT TARGET ${SONDREL_GUI_FRAMEWORK})
        return()
    endif()
    foreach(_library IN LISTS SONDREL_WINDOWLESS_LIBRARIES)
        if(NOT TARGET ${_library})
            continue()
        endif()
        _sondrel_layering_chain(${_library} ${SONDREL_GUI_FRAMEWORK} _chain)
        if(_chain)
            message(FATAL_ERROR "Library ${_library} has no windows but depends on the GUI framework "
                                "${SONDREL_GUI_FRAMEWORK}: ${_chain}. Move its window half into a bridge "
                                "library (${_library}x${SONDREL_GUI_FRAMEWORK}) above both.")
        endif()
    endforeach()
    foreach(_program IN LISTS _programs _tools)
        if(_program IN_LIST SONDREL_WINDOW_PROGRAMS)
            continue()
        endif()
        _sondrel_layering_chain(${_program} ${SONDREL_GUI_FRAMEWORK} _chain)
        if(_chain)
            message(FATAL_ERROR "Program ${_program} has no windows but links the GUI framework "
                                "${SONDREL_GUI_FRAMEWORK}: ${_chain}. A console program links the "
                                "window-less libraries only; a window program joins SONDREL_WINDOW_PROGRAMS.")
        endif()
    endforeach()
endfunction()
