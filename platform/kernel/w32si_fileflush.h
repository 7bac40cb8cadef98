#pragma once
// A count the file stand-in keeps of its flushes to the disk, so that tests can tell which writes
// pay for one, and the flush of a folder's entries that follows a rename replacing a file.

#include <w32_types.h>

// How many times this process has flushed a file to the disk (FlushFileBuffers, or a
// write-through move).
ULONGLONG W32SI_GetFileFlushCount();

// How many times this process has flushed a folder's entries to the disk: after every move that
// may replace a file (MOVEFILE_REPLACE_EXISTING) or writes through, so that a file saved whole by a
// rename over the old one is still the new file after a crash of the machine.
ULONGLONG W32SI_GetFolderFlushCount();

// Flushes the entries of the folder that holds the path (a file just renamed into it) to the disk;
// for the stand-ins that rename with the system's own call, so the path is the system's (UTF-8).
void W32SI_FlushFolderOf(const char *path);
