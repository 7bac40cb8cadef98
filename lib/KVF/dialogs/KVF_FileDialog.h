#pragma once
// The framework's open and save dialogs for the common-dialog stand-in: a person browses the
// folders (a "Look in" list of the folder, its parents and the places used recently, an Up
// button, and the folder's contents, folders first and then the files matching the chosen type,
// with their sizes and dates), or types a name, a path (a leading "~" is the home folder) or a
// wildcard. The caller's flags are kept: an open with OFN_FILEMUSTEXIST refuses a missing file, a
// save with OFN_OVERWRITEPROMPT asks before replacing one, and OFN_ALLOWMULTISELECT lets Ctrl+click
// choose several files; a save into a folder that does not exist is always refused.

#include "KV_Rectangle.h"
#include "KV_String.h"

#include <w32_commdlg_functions.h>
#include <w32_time.h>

#include <cstdint>
#include <string>
#include <vector>

// One entry of a folder as the dialog lists it.
struct KVF_FileDialogEntry {
    std::string Name;
    bool Folder = false;
    uint64_t Size = 0;
    FILETIME Modified{};
};

// The file-type filter of a dialog: its text as shown and its patterns ("*.txt", "data??.*").
struct KVF_FileDialogFilter {
    std::string Description;
    std::vector<std::string> Patterns;
};

// The filters of a caller's filter text (pairs of NUL-ended description and ';'-separated
// patterns, ended by an empty piece); an unpaired last description is dropped.
std::vector<KVF_FileDialogFilter> KVF_ParseFileDialogFilters(const char *filterText);

// Whether a file name matches a pattern of '*' and '?', case ignored; "*.*" matches every name.
bool KVF_FileDialogNameMatches(const std::string &name, const std::string &pattern);

// The folder's entries: its subfolders, then the files matching any of the patterns (all files
// without patterns), each group in name order with case ignored; names starting with '.' are
// left out. Empty for a folder that cannot be read.
std::vector<KVF_FileDialogEntry> KVF_ReadFileDialogFolder(const std::string &folder,
                                                          const std::vector<std::string> &patterns);

// A file's size as the dialog shows it, in kilobytes rounded up ("0 KB", "1 KB", "1,235 KB").
std::string KVF_FileDialogSizeText(uint64_t bytes);

// Where a row of the file list draws its three columns, for the row's rectangle in pixels, the
// list font's average character width and the margin before the name: the name, the size
// (right-aligned to its end) and the date of change.
struct KVF_FileDialogRowColumns {
    KV_Rectangle<int32_t> Name, Size, Date;
};
KVF_FileDialogRowColumns KVF_FileDialogLayOutRow(const KV_Rectangle<int32_t> &row, int32_t averageCharWidth,
                                                 int32_t margin);

// The places used recently, newest first (the folders of the files chosen in this session).
const std::vector<std::string> &KVF_FileDialogRecentPlaces();

// Shows the open (or save) dialog for a caller's record and fills the answer.
BOOL KVF_AskFileName(int kind, const OPENFILENAMEA &ofn, W32SI_CommonDialogAnswer *answer);
