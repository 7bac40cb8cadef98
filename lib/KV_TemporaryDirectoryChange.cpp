#include "KV_TemporaryDirectoryChange.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"

namespace {
const char SourceFile[] = "lib/KV_TemporaryDirectoryChange";
}

KV_TemporaryDirectoryChange::KV_TemporaryDirectoryChange(const KV_String &directoryToChangeInto)
    : PreviousDirectory(KV_FileUtils::GetCurrentDirectoryA()) {
    KV_FileUtils::SetCurrentDirectoryA(directoryToChangeInto);
}

KV_TemporaryDirectoryChange::KV_TemporaryDirectoryChange(StandardDirectoryType directory)
    : PreviousDirectory(KV_FileUtils::GetCurrentDirectoryA()) {
    if (directory == StandardDirectory_Home)
        KV_FileUtils::SetCurrentDirectoryA(KV_FileUtils::GetHomeDirectory());
    else
        KV_AssertFailed("false", SourceFile);
}

KV_TemporaryDirectoryChange::~KV_TemporaryDirectoryChange() {
    // The remembered folder existed a moment ago. Should it have been removed meanwhile, the
    // wrapper has already written the failure to the debug log; an exception must not leave a
    // destructor, which may run while another one is on its way up.
    try {
        KV_FileUtils::SetCurrentDirectoryA(PreviousDirectory);
    } catch (const KV_Exception &) {
    }
}
