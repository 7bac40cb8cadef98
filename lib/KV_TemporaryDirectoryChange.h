#pragma once
// KV_TemporaryDirectoryChange makes a folder the process's current directory for the lifetime of
// an object and makes the previous one current again when the object goes, on every way out of
// the scope. The run manager starts the model programs in their own folders with it. The current
// directory belongs to the whole process: use it only where no other thread depends on it.

#include "KV_String.h"

#include <cstdint>

class KV_TemporaryDirectoryChange {
public:
    enum StandardDirectoryType : int32_t {
        // The program's home directory, the folder of its executable.
        StandardDirectory_Home = 0,
    };

    // Enters the folder (a trailing separator is allowed); a folder that cannot be entered raises
    // the wrapper's KV_Exception and nothing is changed.
    explicit KV_TemporaryDirectoryChange(const KV_String &directoryToChangeInto);
    explicit KV_TemporaryDirectoryChange(StandardDirectoryType directory);
    KV_TemporaryDirectoryChange(const KV_TemporaryDirectoryChange &) = delete;
    KV_TemporaryDirectoryChange &operator=(const KV_TemporaryDirectoryChange &) = delete;
    ~KV_TemporaryDirectoryChange();

private:
    // The current directory when the object was made, ending with the separator.
    KV_String PreviousDirectory;
};
