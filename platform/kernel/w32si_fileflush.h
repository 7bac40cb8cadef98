#pragma once
// A count the file stand-in keeps of its flushes to the disk, so that tests can tell which writes
// pay for one.

#include <w32_types.h>

// How many times this process has flushed a file to the disk (FlushFileBuffers, or a
// write-through move).
ULONGLONG W32SI_GetFileFlushCount();
