#pragma once
// The Win32 shell functions of the suite under their Win32 names and signatures (ANSI forms).
// ShellExecuteA opens a document or a web address with the desktop's opener, xdg-open found on
// PATH, started from an argument vector and not waited for; without an opener it fails honestly.
// SHGetFolderPathA answers the special folders as the XDG folders of the user under $HOME (the
// names of $XDG_CONFIG_HOME/user-dirs.dirs when present, else the usual defaults), the
// application data as $XDG_CONFIG_HOME and the stand-in's own state folder as $XDG_STATE_HOME.

#include "w32_shell.h"

// Opens lpFile ("open", "explore" or a null operation; other verbs fail with SE_ERR_NOASSOC). A
// relative name is taken relative to lpDirectory when one is given. Answers a value above 32 when
// the opener was started, else SE_ERR_FNF for a missing document or SE_ERR_NOASSOC when there is
// no opener, with the last-error code set.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                        INT nShowCmd);

// Writes the folder's path (without a trailing separator, at most MAX_PATH bytes with the NUL)
// into pszPath. S_OK; S_FALSE when the folder does not exist and CSIDL_FLAG_CREATE was not given
// (the path is still written); E_INVALIDARG for an unknown folder; E_FAIL when the folder cannot
// be created or its path does not fit. The last-error code tells the reason of a failure.
HRESULT SHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);
