#include "KVTestSupport.h"

#include "KVLOW_WIN_Core.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Tests run as the application object runs its instance: failed API calls throw, and a failed
// assertion throws so that a test sees it.
struct FrameworkTestSettings {
    FrameworkTestSettings() {
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    }
} Settings;

} // namespace

TemporaryFolder::TemporaryFolder() {
    const auto *info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "kv_tests_" + std::to_string(getpid());
    if (info)
        name += std::string("_") + info->test_suite_name() + "_" + info->name();
    for (char &c : name)
        if (c == '/')
            c = '_';
    Folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
}

std::string DescribeFailure(const std::function<void()> &f) {
    try {
        f();
    } catch (const KV_Exception &e) {
        return Str(e.GetName()) + "|" + Str(e.GetDescription());
    }
    return "no exception";
}
