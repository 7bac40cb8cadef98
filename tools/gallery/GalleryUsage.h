#pragma once
// The gallery's command line, checked before the framework starts: a usage error is the user's,
// not a fault of the program, so it prints the usage on standard error and exits with 2 instead of
// reaching the framework's fatal-error report; "--help" prints the usage and exits with 0; a
// run without a display says how to run headless and exits with 1. None of these writes a file.

#include <optional>

// The exit code when the gallery must not start, or nothing when the command line is good.
std::optional<int> GalleryCheckUsage(int argc, char **argv);
