// While it lives, model runs keep their run folders with the models' temporary files
// (SONDREL_KEEP_RUN_FILES, inherited by child programs too), for the tests that look at what a
// model was given. Header-only, so every test program can use it.
#pragma once

#include <cstdlib>

class KeepRunFilesScope {
public:
    KeepRunFilesScope() { setenv("SONDREL_KEEP_RUN_FILES", "1", 1); }
    ~KeepRunFilesScope() { unsetenv("SONDREL_KEEP_RUN_FILES"); }
    KeepRunFilesScope(const KeepRunFilesScope &) = delete;
    KeepRunFilesScope &operator=(const KeepRunFilesScope &) = delete;
};
