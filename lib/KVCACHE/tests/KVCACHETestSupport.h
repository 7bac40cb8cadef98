#pragma once
// Shared pieces of the cache tests: a pool of the test's own over a fresh disk root, a string cache
// whose values count their length as their size, and a count of the errors the pool reports.

#include "KVCACHE_Cache.h"

#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

inline std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Every reported error's name and description, in order.
inline std::vector<std::string> &ReportedErrors() {
    static std::vector<std::string> errors;
    return errors;
}

inline void RecordReportedError(const KV_Exception &e, KV_ReportErrorLevelType) {
    ReportedErrors().push_back(Str(e.GetName()) + "|" + Str(e.GetDescription()));
}

// Strings keyed by strings; the value's size is its length. A value beginning with "throw" fails
// while it is written, after its first bytes.
class StringCache : public KVCACHE_CacheBase<KV_String, KV_String> {
public:
    using KVCACHE_CacheBase::KVCACHE_CacheBase;
    void HashItemKey(KV_Hasher &h, const KV_String &key) const override { h << key; }
    int64_t CalculateSizeInCache(const KV_String &value) const override { return value.GetLength(); }
    void WriteToStream(KV_BinaryStreamFormatter &f, const KV_String &value) const override {
        f.PutString(value);
        if (value.BeginsWith("throw"))
            throw KV_Exception("Write failed", "The test value cannot be written.");
    }
    void ReadFromStream(KV_BinaryStreamParser &p, KV_String &value) const override { value = p.GetString(); }
};

class CachePoolTest : public testing::Test {
protected:
    void SetUp() override {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        Root = std::filesystem::temp_directory_path() /
               ("kvcache_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(Root);
        std::filesystem::create_directories(Root);
        Pool.SetDiskCacheRootDirectory(sondrel_test::ProgramPath(Root / "cache").c_str());
        ReportedErrors().clear();
        KV_SetErrorReportFunction(&RecordReportedError);
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    }
    void TearDown() override {
        Pool.CheckIntegrity();
        std::error_code ignored;
        std::filesystem::remove_all(Root, ignored);
    }
    // A file of the cache's folder as the system names it; ProgramRootPath as the programs do.
    std::string RootPath(const std::string &relative = "") const {
        return (Root / "cache" / relative).string();
    }
    std::string ProgramRootPath(const std::string &relative = "") const {
        return sondrel_test::ProgramText(RootPath(relative));
    }
    // The item files under the root, as paths relative to it, sorted.
    std::vector<std::string> DiskFiles() const {
        std::vector<std::string> files;
        if (std::filesystem::exists(Root / "cache"))
            for (const auto &e : std::filesystem::recursive_directory_iterator(Root / "cache"))
                if (e.is_regular_file())
                    files.push_back(std::filesystem::relative(e.path(), Root / "cache").string());
        std::sort(files.begin(), files.end());
        return files;
    }

    std::filesystem::path Root;
    KVCACHE_Pool Pool;
};
