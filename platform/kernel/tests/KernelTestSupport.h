#pragma once
// A fresh temporary folder per test, and small helpers to make and read files, so that the
// kernel tests run side by side without touching each other's files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "w32_kernel.h"

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/w32k-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string Path(const std::string &name) const { return dir_ + "/" + name; }
    static void Write(const std::string &path, const std::string &text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string Read(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static bool Exists(const std::string &path) { return std::ifstream(path).good(); }
    // Starts a process from a command line; answers its handle (the thread handle is closed),
    // or null with the last error set.
    static HANDLE StartProcess(const std::string &commandLine, const char *folder = nullptr,
                               STARTUPINFOA *startup = nullptr, BOOL inheritHandles = FALSE) {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        std::string line = commandLine;
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, inheritHandles, 0, nullptr, folder,
                            startup ? startup : &si, &pi))
            return nullptr;
        CloseHandle(pi.hThread);
        return pi.hProcess;
    }
    std::string dir_;
};
