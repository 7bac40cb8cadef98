#pragma once
// What the file stand-in offers a writer that replaces files whole: counts of its flushes to the
// disk, so that tests can tell which writes pay for one; the flush of a folder's entries that makes
// a rename survive a crash of the machine; the final file a symbolic link names, so that a save
// through a link replaces that file and keeps the link; and the scratch folder, whose files do not
// outlive the run that writes them and so are flushed not at all. For benchmarks, the time the
// folder flushes took and the time the child processes ran, to tell a run's waiting on the disk
// from its programs' work.

#include <w32_types.h>

#include <string>

// How many times this process has flushed a file to the disk (FlushFileBuffers, or a
// write-through move).
ULONGLONG W32SI_GetFileFlushCount();

// How many times this process has flushed a folder's entries to the disk: W32SI_FlushFolder, the
// runs of the models' run-time, and a move that writes through (MOVEFILE_WRITE_THROUGH). A plain
// move, replacing or not, flushes nothing: a writer that replaces a file whole flushes the folder
// itself, once for all its renames in that folder when it can wait.
ULONGLONG W32SI_GetFolderFlushCount();
// The time, in seconds, those folder flushes took.
double W32SI_GetFolderFlushSeconds();

// The wall time, in seconds, that the child processes started here ran, summed over those that
// have ended: for a benchmark, the share of a run that the programs it started took, beside what
// the program itself spent waiting on the disk.
double W32SI_GetChildProcessSeconds();

// Flushes the entries of a folder to the disk. W32SI_FlushFolderOf flushes the folder that holds
// the path (a file just renamed into it); it takes the system's spelling (UTF-8), for the stand-ins
// that rename with the system's own call.
void W32SI_FlushFolder(const char *folder);
void W32SI_FlushFolderOf(const char *path);

// The file a path finally names: while the path is a symbolic link, the path its link names (a
// relative one taken from the link's folder), as the program spells paths; the path itself when it
// is no link or names nothing. The file named need not exist. Empty, with ERROR_CANT_RESOLVE_FILENAME
// set, for a chain of links that does not end (a loop).
std::string W32SI_FinalLinkTarget(const char *path);

// The scratch folder: a run's own folder of temporary files, which is removed when the run ends, so
// that what is written there needs no flush to the disk. Setting it names it for this process and,
// through the environment variable SONDREL_SCRATCH_FOLDER, for the programs it starts; an empty
// name sets none.
void W32SI_SetScratchFolder(const char *folder);
// Whether the path lies inside the scratch folder of this process (or of the program that started
// it); false when none is set.
bool W32SI_IsInScratchFolder(const char *path);
