#pragma once
// The programs name files in their 8-bit code page; std::filesystem and the system name them in
// UTF-8. Code that works on files through std::filesystem turns a program's name into the
// system's path, and a path it found back into a program's name, through these: a folder outside
// ASCII (a home folder or a checkout under "Fälle") is then the same folder on both sides.

#include "KV_String.h"

#include <filesystem>

// The system's path of a program's file name (W32SI_SystemPath's, as a std::filesystem path).
std::filesystem::path KV_SystemPath(const KV_String &name);

// A system path as the programs name it. A path the code page cannot hold (a letter it lacks,
// bytes that are not UTF-8) is refused with an error that names it, rather than named otherwise.
KV_String KV_ProgramPathName(const std::filesystem::path &path);

// A system path for a message only: a character the code page lacks is written as "<U+4E2D>".
KV_String KV_PathForMessage(const std::filesystem::path &path);
