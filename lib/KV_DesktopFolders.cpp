#include "KV_DesktopFolders.h"

#include "KVLOW_WIN_Core.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"

#include <w32_kernel.h>
#include <w32_platform.h>
#include <w32_shell_functions.h>

namespace {

// The suite's folder inside each of the desktop's folders.
const char *const SuiteFolderName = "sondrel";

// The desktop's folder is asked for without the failure report of the system calls, which ends
// the program: a folder that cannot be made is an error its caller may go on from.
KV_String SuiteFolderIn(int csidl) {
    char folder[MAX_PATH + 1] = {};
    if (::SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
        throw KV_Exception("Folder not created",
                           KV_Format("The desktop's folder for the suite could not be made: {$1}",
                                     KVLOW_WIN_Code_ErrorCodeToMessage(GetLastError())));
    const KV_String suite = KV_String(folder) + W32SI_PathSeparatorString + SuiteFolderName;
    KV_FileUtils::SafeCreateDirectory(suite);
    if (!KV_FileUtils::DirectoryExists(suite))
        throw KV_Exception("Folder not created", KV_Format("The folder \"{$1}\" could not be made.", suite));
    return suite + W32SI_PathSeparatorString;
}

} // namespace

KV_String KV_GetConfigurationDirectory() {
    return SuiteFolderIn(CSIDL_APPDATA);
}

KV_String KV_GetStateDirectory() {
    return SuiteFolderIn(W32SI_CSIDL_LOCAL_STATE);
}

KV_String KV_GetUserDataDirectory() {
    return SuiteFolderIn(CSIDL_LOCAL_APPDATA);
}
