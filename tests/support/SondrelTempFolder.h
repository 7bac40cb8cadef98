// Where a test makes its temporary folders and files: under $TMPDIR, or /tmp when it is not set, so
// that a test run given a temporary folder of its own (scripts/test gives one and fails on what is
// left in it) sees everything its tests made there; and a home folder of a test's own there.
// Header-only, like the process runner beside it.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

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

// A new folder made from a mkdtemp pattern (see TempPattern), its path returned. A folder that
// cannot be made (a full disk, a temporary folder that is not there or not writable) throws, the
// pattern and the reason in the message, so that the test fails saying so rather than going on
// with a null name.
inline std::string MadeTempFolder(std::string pattern) {
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
    return pattern;
}

// A home folder of the test's own, made empty under the temporary folder: HOME names it while the
// object lives, so that what the code under test puts into a home (the documents folder, a
// program's caches) stays in the test's folders; then HOME is as it was and the folder goes.
class HomeOfItsOwn {
public:
    HomeOfItsOwn() {
        std::string pattern = TempPattern("home-XXXXXX");
        if (mkdtemp(pattern.data()))
            Path = pattern;
        if (const char *home = std::getenv("HOME")) {
            Saved = home;
            HadHome = true;
        }
        // A home that could not be made is one that cannot be written, rather than the user's.
        setenv("HOME", Path.empty() ? "/nonexistent" : Path.c_str(), 1);
    }
    ~HomeOfItsOwn() {
        if (HadHome)
            setenv("HOME", Saved.c_str(), 1);
        else
            unsetenv("HOME");
        std::error_code ignored;
        if (!Path.empty())
            std::filesystem::remove_all(Path, ignored);
    }
    HomeOfItsOwn(const HomeOfItsOwn &) = delete;
    HomeOfItsOwn &operator=(const HomeOfItsOwn &) = delete;

    std::string Path; // empty when it could not be made

private:
    std::string Saved;
    bool HadHome = false;
};

} // namespace sondrel_test
