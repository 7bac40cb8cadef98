#pragma once
// The Win32 shell types and constants: the ShellExecute results and show commands, the special
// folder identifiers (CSIDL) of SHGetFolderPath with its flags, and the HRESULT values they
// answer. The shell stand-in (platform/shell) declares the functions; this header holds no code.

#include "w32_showwindow.h"
#include "w32_types.h"

// ShellExecute answers a value above 32 on success; these are its failure values.
inline constexpr INT_PTR SE_ERR_FNF = 2;
inline constexpr INT_PTR SE_ERR_PNF = 3;
inline constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
inline constexpr INT_PTR SE_ERR_OOM = 8;
inline constexpr INT_PTR SE_ERR_SHARE = 26;
inline constexpr INT_PTR SE_ERR_ASSOCINCOMPLETE = 27;
inline constexpr INT_PTR SE_ERR_DDETIMEOUT = 28;
inline constexpr INT_PTR SE_ERR_DDEFAIL = 29;
inline constexpr INT_PTR SE_ERR_DDEBUSY = 30;
inline constexpr INT_PTR SE_ERR_NOASSOC = 31;
inline constexpr INT_PTR SE_ERR_DLLNOTFOUND = 32;

// Special folders.
inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_MYDOCUMENTS = CSIDL_PERSONAL;
inline constexpr int CSIDL_MYMUSIC = 0x000D;
inline constexpr int CSIDL_MYVIDEO = 0x000E;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_FONTS = 0x0014;
inline constexpr int CSIDL_TEMPLATES = 0x0015;
inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_MYPICTURES = 0x0027;
inline constexpr int CSIDL_PROFILE = 0x0028;
// The stand-in's own: where the desktop keeps a program's state (logs, reports), which Windows
// keeps among the local application data; $XDG_STATE_HOME, by default ~/.local/state.
inline constexpr int W32SI_CSIDL_LOCAL_STATE = 0x00F0;
// Or-ed into the folder identifier: create the folder when it does not exist.
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;
inline constexpr int CSIDL_FLAG_MASK = 0xFF00;

// SHGetFolderPath's flags: the folder's current path or its default one.
inline constexpr DWORD SHGFP_TYPE_CURRENT = 0;
inline constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

// HRESULT values.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = (HRESULT)0x80004005;
inline constexpr HRESULT E_INVALIDARG = (HRESULT)0x80070057;
inline constexpr HRESULT E_OUTOFMEMORY = (HRESULT)0x8007000E;
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
