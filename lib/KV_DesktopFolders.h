#pragma once
// Where the desktop keeps a program's own files, apart from the suite tree, which may be shared
// or read-only: settings in the configuration folder, $XDG_CONFIG_HOME/sondrel/ (by default
// ~/.config/sondrel/), and the debug log and fatal-error reports in the state folder,
// $XDG_STATE_HOME/sondrel/ (by default ~/.local/state/sondrel/), and the user's own data, the
// cases among them, in the data folder, $XDG_DATA_HOME/sondrel/ (by default
// ~/.local/share/sondrel/). Every program of the suite shares the folders; its files there carry
// its name. Each folder is made, with its parents, when it is asked for.

#include "KV_String.h"

// The folders, with a trailing separator; a folder that cannot be made raises a KV_Exception
// naming it.
KV_String KV_GetConfigurationDirectory();
KV_String KV_GetStateDirectory();
KV_String KV_GetUserDataDirectory();
