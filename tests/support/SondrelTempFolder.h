// Where a test makes its temporary folders and files: under $TMPDIR, or /tmp when it is not set, so
// that a test run given a temporary folder of its own (scripts/test gives one and fails on what is
// left in it) sees everything its tests made there. Header-only, like the process runner beside it.
#pragma once

#include <cstdlib>
#include <string>

namespace sondrel_test {

// The temporary folder: $TMPDIR when set and not empty, else /tmp; without a trailing separator.
inline std::string TemporaryFolder() {
    const char *tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// A name pattern for mkdtemp, mkstemp or mkstemps in the temporary folder: Name holds the
// "XXXXXX" they replace. The string's data() is the writable buffer they fill in.
inline std::string TempPattern(const std::string &Name) {
    return TemporaryFolder() + "/" + Name;
}

} // namespace sondrel_test
