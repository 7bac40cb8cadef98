#pragma once
// A fresh temporary folder per test, and small helpers to make and read files, so that the
// kernel tests run side by side without touching each other's files. The tests call the kernel as
// a program does: dir_ and Path() are the program's spelling (its code page), DiskPath() the
// system's, and the file helpers take the program's spelling.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "SondrelProgramText.h"
#include "w32_kernel.h"

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/w32k-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        diskDir_ = pattern;
        dir_ = sondrel_test::ProgramText(diskDir_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(diskDir_, ignored);
    }
    // A name in the test folder as the program spells it (the name in the code page).
    std::string Path(const std::string &name) const { return dir_ + "/" + name; }
    // A name in the test folder as the system spells it (the name in UTF-8).
    std::string DiskPath(const std::string &name) const { return diskDir_ + "/" + name; }
    static void WriteOnDisk(const std::string &systemPath, const std::string &text) {
        std::ofstream out(systemPath, std::ios::binary);
        out << text;
    }
    static void Write(const std::string &path, const std::string &text) {
        WriteOnDisk(sondrel_test::SystemText(path), text);
    }
    static std::string Read(const std::string &path) {
        std::ifstream in(sondrel_test::SystemText(path), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static bool Exists(const std::string &path) {
        return std::ifstream(sondrel_test::SystemText(path)).good();
    }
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
    std::string dir_;     // the program's spelling
    std::string diskDir_; // the system's spelling
};
