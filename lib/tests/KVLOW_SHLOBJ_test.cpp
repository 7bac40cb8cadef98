/*
 * Asks for the profile folder, which must give S_OK and a non-empty path, then for folder number
 * 0x7F, which must be reported as an invalid parameter under SHGetFolderPath.
 */
#include "KVLOW_SHLOBJ.h"

#include "KVLOW_WIN_Core.h"
#include "KVTestSupport.h"

#include <gtest/gtest.h>
#include <w32_kernel.h>

TEST(KVLOW_SHLOBJ, FolderPathOrAReport) {
    char path[MAX_PATH];
    EXPECT_EQ(KVLOW_SHLOBJ::SHGetFolderPathA(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, path),
              S_OK);
    EXPECT_NE(path[0], '\0');
    EXPECT_EQ(DescribeFailure([&] { KVLOW_SHLOBJ::SHGetFolderPathA(nullptr, 0x7F, nullptr, 0, path); }),
              "Function SHGetFolderPath Failed|" +
                  Str(KVLOW_WIN_Code_ErrorCodeToMessage(ERROR_INVALID_PARAMETER)));
}
