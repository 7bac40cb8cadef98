/*
 * Tries to open a document that does not exist in a temporary folder and expects a failure under
 * the name ShellExecute, with the system's text for ERROR_FILE_NOT_FOUND.
 */
#include "KVLOW_SHELLAPI.h"

#include "KVLOW_WIN_Core.h"
#include "KVTestSupport.h"

#include <gtest/gtest.h>
#include <w32_kernel.h>

TEST(KVLOW_SHELLAPI, AFailedOpenIsReported) {
    TemporaryFolder folder;
    const std::string missing = folder.ProgramPath("missing.pdf");
    EXPECT_EQ(DescribeFailure([&] {
                  KVLOW_SHELLAPI::ShellExecuteA(nullptr, "open", missing.c_str(), nullptr, nullptr,
                                                SW_SHOWNORMAL);
              }),
              "Function ShellExecute Failed|" + Str(KVLOW_WIN_Code_ErrorCodeToMessage(ERROR_FILE_NOT_FOUND)));
}
