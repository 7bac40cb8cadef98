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

# Run as a script (the folder check below), the policies are those of the configuration.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

# The libraries without windows of their own, from the platform up: the framework's lower layers,
# the console models' and terrain tools' libraries, and the case editor's case library. A new
# window-less library joins this list; lib/README.md says what each is for.
set(SONDREL_WINDOWLESS_LIBRARIES
    KV KVXML KVXREG KVXTR KVZIP KVR KVRxKVIMG KVADT KVCACHE KVDBF KVCG KVGEO KVIMG KVIMGIO KVIMGPRO KVAVI
    KVPIC KVFO KVRPT KVFORM KVGRAPH KVPU KVPAPER KVDM KVGIS KVSAF SRBGF SRBGFIOL srgftags poiformat zephaldeck
    opsdeck NOISEDATA models_common gridfile airfield ZephalShared Zephal10Lib Zephal11Lib Zephal10RLib route models_gunnery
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

# The folder check: within one library whose folders lie one above the other, a file includes only
# headers of its own folder and of the folders below it. The order is the one the library's README
# gives: the items "- **`name/`**: ..." of its section "## The folders, from the bottom up", first
# the lowest. The subfolders of one folder ("ui/views/", "ui/pages/") are one layer together, above
# the folders listed before the first of them. Headers are included by plain name (every folder is
# on the include path), so an include is placed by the folder that holds a file of that name.
# The tests below a folder (its tests/ subfolder) build on anything and are not checked.
#
# The check runs as a build step of the library (sondrel_folder_layering) and, from the command line,
#   cmake -DROOT=<library folder> -DREADME=<its README.md> [-DKNOWN=<file>] -P SondrelLayering.cmake
# It fails naming the including file, the included one and both folders.

# The folders of README in order, from the bottom up.
function(sondrel_readme_folders readme out)
    file(STRINGS ${readme} _lines)
    set(_in FALSE)
    set(_folders "")
    foreach(_line IN LISTS _lines)
        if(_line MATCHES "^## ")
            if(_line MATCHES "^## The folders, from the bottom up")
                set(_in TRUE)
            else()
                set(_in FALSE)
            endif()
        elseif(_in AND _line MATCHES "^- \\*\\*`([A-Za-z0-9_/]+)/`\\*\\*")
            list(APPEND _folders ${CMAKE_MATCH_1})
        endif()
    endforeach()
    if(NOT _folders)
        message(FATAL_ERROR "${readme} lists no folders under \"## The folders, from the bottom up\".")
    endif()
    set(${out} ${_folders} PARENT_SCOPE)
endfunction()

# The upward includes a library keeps on purpose, each named in its README with the reason: the
# items "- `base/KVF_A.cpp` includes `dialogs/KVF_B.h`: why" of its section "## Includes that run
# up", as "from>to" pairs.
function(sondrel_readme_upward_includes readme out)
    file(STRINGS ${readme} _lines)
    set(_in FALSE)
    set(_pairs "")
    foreach(_line IN LISTS _lines)
        if(_line MATCHES "^## ")
            if(_line MATCHES "^## Includes that run up")
                set(_in TRUE)
            else()
                set(_in FALSE)
            endif()
        elseif(_in AND _line MATCHES "^- `([A-Za-z0-9_./]+)` includes `([A-Za-z0-9_./]+)`")
            list(APPEND _pairs "${CMAKE_MATCH_1}>${CMAKE_MATCH_2}")
        endif()
    endforeach()
    set(${out} "${_pairs}" PARENT_SCOPE)
endfunction()

# Checks every source of the folders README lists below root; a failure names each upward include.
# known, when not empty, is a file of the upward includes still waiting to be mended, one a line
# ("case/Dravik_A.cpp chunks/Dravik_B.h", # for a comment): those pass, any other fails, and so does
# a line the code no longer needs, so that the file only shrinks. The includes the README names
# under "## Includes that run up" pass too, and a name there that the code no longer needs fails
# the same way, so that the README stays true.
function(sondrel_check_folder_layering root readme known)
    sondrel_readme_folders(${readme} _folders)
    # One layer per top folder: the subfolders of one share the layer of the first of them.
    set(_layers "")
    foreach(_folder IN LISTS _folders)
        string(REGEX REPLACE "/.*" "" _top ${_folder})
        if(NOT _top IN_LIST _layers)
            list(APPEND _layers ${_top})
        endif()
        list(FIND _layers ${_top} _layer_${_folder})
    endforeach()
    # Where each file name lies.
    set(_files "")
    foreach(_folder IN LISTS _folders)
        if(NOT IS_DIRECTORY ${root}/${_folder})
            message(FATAL_ERROR "${readme} lists ${_folder}/, which ${root} does not hold.")
        endif()
        file(GLOB _found LIST_DIRECTORIES FALSE RELATIVE ${root}/${_folder} ${root}/${_folder}/*)
        foreach(_name IN LISTS _found)
            # A name in two folders places an include in each of them: both are checked.
            list(APPEND _in_${_name} ${_folder})
            if(_name MATCHES "\\.(h|hpp|c|cpp|inl)$")
                list(APPEND _files ${_folder}/${_name})
            endif()
        endforeach()
    endforeach()
    set(_known "")
    if(known)
        file(STRINGS ${known} _lines)
        foreach(_line IN LISTS _lines)
            string(STRIP "${_line}" _line)
            if(_line AND NOT _line MATCHES "^#")
                string(REGEX REPLACE "[ \t]+" ">" _line "${_line}")
                list(APPEND _known "${_line}")
            endif()
        endforeach()
    endif()
    sondrel_readme_upward_includes(${readme} _kept)
    get_filename_component(_readme_name ${readme} NAME)
    get_filename_component(_root_name ${root} NAME)
    set(_refused "")
    set(_count 0)
    set(_met "")
    foreach(_file IN LISTS _files)
        get_filename_component(_from ${_file} DIRECTORY)
        # Read whole and cut into lines here: a list of CMake's keeps the lines from an unbalanced
        # "[" to the next "]" as one item (and a ";" or "\" would cut or join them), so those three
        # are dropped first; no header's name holds them.
        file(READ ${root}/${_file} _text)
        string(REGEX REPLACE "[][;\\]" "" _text "${_text}")
        string(REPLACE "\n" ";" _lines "${_text}")
        foreach(_line IN LISTS _lines)
            if(NOT _line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
                continue()
            endif()
            get_filename_component(_name "${CMAKE_MATCH_1}" NAME)
            if(NOT DEFINED _in_${_name})
                continue()
            endif()
            foreach(_to IN LISTS _in_${_name})
                if(NOT _layer_${_to} GREATER _layer_${_from})
                    continue()
                endif()
                if("${_file}>${_to}/${_name}" IN_LIST _known OR "${_file}>${_to}/${_name}" IN_LIST _kept)
                    list(APPEND _met "${_file}>${_to}/${_name}")
                    continue()
                endif()
                math(EXPR _count "${_count} + 1")
                string(APPEND _refused "\n  ${_root_name}/${_file} includes ${_root_name}/${_to}/${_name}: "
                                       "${_to}/ lies above ${_from}/")
            endforeach()
        endforeach()
    endforeach()
    set(_stale ${_known})
    set(_stale_kept ${_kept})
    if(_met)
        list(REMOVE_ITEM _stale ${_met})
        list(REMOVE_ITEM _stale_kept ${_met})
    endif()
    if(_count GREATER 0)
        list(JOIN _folders "/, " _order)
        message(FATAL_ERROR "Includes that reach a folder above their own: ${_count}. ${_root_name}/${_readme_name} "
                            "orders the folders from the bottom up (${_order}/), and a folder includes only "
                            "its own and those below it: move the unit to the folder its users need, or let "
                            "the lower folder declare a hook that the upper one fills.${_refused}\n")
    endif()
    if(_stale)
        list(TRANSFORM _stale REPLACE ">" " includes ")
        list(JOIN _stale "\n  " _text)
        message(FATAL_ERROR "${known} lists upward includes the code no longer has; remove their lines:\n  ${_text}\n")
    endif()
    if(_stale_kept)
        list(TRANSFORM _stale_kept REPLACE ">" " includes ")
        list(JOIN _stale_kept "\n  " _text)
        message(FATAL_ERROR "${readme} lists upward includes the code no longer has under \"## Includes that run up\"; "
                            "remove their items:\n  ${_text}\n")
    endif()
endfunction()

# Checks the folders of target's sources at every build that changes one of them: the target waits
# for the check, so an upward include fails the build.
function(sondrel_folder_layering target root readme)
    set(_known "")
    if(ARGC GREATER 3)
        set(_known ${ARGV3})
    endif()
    sondrel_readme_folders(${readme} _folders)
    set(_sources "")
    foreach(_folder IN LISTS _folders)
        file(GLOB _found CONFIGURE_DEPENDS ${root}/${_folder}/*.h ${root}/${_folder}/*.hpp ${root}/${_folder}/*.cpp
             ${root}/${_folder}/*.c ${root}/${_folder}/*.inl)
        list(APPEND _sources ${_found})
    endforeach()
    set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_folder_layering.stamp)
    add_custom_command(
        OUTPUT ${_stamp}
        COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DREADME=${readme} -DKNOWN=${_known} -P ${_SONDREL_LAYERING_FILE}
        COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
        DEPENDS ${_sources} ${readme} ${_known} ${_SONDREL_LAYERING_FILE}
        COMMENT "Checking that the folders of ${target} include downward only"
        VERBATIM)
    add_custom_target(${target}_folder_layering DEPENDS ${_stamp})
    add_dependencies(${target} ${target}_folder_layering)
endfunction()

set(_SONDREL_LAYERING_FILE ${CMAKE_CURRENT_LIST_FILE})
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    sondrel_check_folder_layering(${ROOT} ${README} "${KNOWN}")
endif()
