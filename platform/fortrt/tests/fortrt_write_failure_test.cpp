// Writes that the system refuses (a full disk): the failing close reports them, an incomplete file
// written from its start is not left under its name, and a program that ends after one ends with
// status 2 whatever status it chose. Each case runs in a child process, since the end-of-run
// check is part of what is tested.

#include "fortrt.h"
#include "fortrt_limits.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct ChildResult {
    int status = -1;
    std::string err;
};

// Runs body in a child whose standard error goes to a file; the child ends through std::exit with
// body's result, as a model's main returns.
template <class Body> ChildResult InChild(const fs::path &errFile, Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        std::exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream in(errFile);
    ChildResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

class WriteFailure : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("fortrt-full-" + std::to_string(::getpid()));
        fs::create_directories(dir / "small");
    }
    void TearDown() override {
        if (mounted)
            ::umount2((dir / "small").c_str(), MNT_DETACH);
        fs::remove_all(dir);
    }
    bool MountSmallDisk() {
        mounted = ::mount("tmpfs", (dir / "small").c_str(), "tmpfs", 0, "size=16k") == 0;
        return mounted;
    }
    fs::path dir;
    bool mounted = false;
};

TEST_F(WriteFailure, AProgramThatWroteToAFullDeviceEndsWithStatusTwo) {
    // The device file is written as it is and never removed: only plain files are.
    const ChildResult r = InChild(dir / "err.txt", [] {
        fortrt::open(
            1, {.file = "/dev/full", .status = fortrt::FileStatus::Unknown, .action = fortrt::Action::Write});
        fortrt::write_record(1, "a record that cannot be stored");
        return fortrt::close(fortrt::iostat, 1) == fortrt::ERR_WRITE_FAILED ? 0 : 3;
    });
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("fortrt: the file /dev/full (No space left on device) could not be written"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST_F(WriteFailure, AnIncompleteFileIsRemovedAndItsCloseFails) {
    if (!MountSmallDisk())
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)";
    const std::string target = sondrel_test::ProgramPath(dir / "small" / "out.txt");
    const ChildResult r = InChild(dir / "err.txt", [&] {
        fortrt::open(
            1, {.file = target, .status = fortrt::FileStatus::Replace, .action = fortrt::Action::Write});
        const std::string record(1000, 'x');
        for (int k = 0; k < 100; ++k)
            fortrt::write_record(fortrt::iostat, 1, record);
        const fortrt::Status st = fortrt::close(fortrt::iostat, 1);
        return st == fortrt::ERR_WRITE_FAILED &&
                       fortrt::last_error().detail.find("removed") != std::string::npos
                   ? 0
                   : 3;
    });
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_FALSE(fs::exists(sondrel_test::SystemPath(target)));
}

TEST_F(WriteFailure, AReplacementThatCannotBeCompletedLeavesTheOldFile) {
    if (!MountSmallDisk())
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)";
    const std::string target = sondrel_test::ProgramPath(dir / "small" / "deck.txt");
    std::ofstream(sondrel_test::SystemPath(target)) << "the previous deck\n";
    const ChildResult r = InChild(dir / "err.txt", [&] {
        fortrt::open_replacement(1, target, {.file = {}, .action = fortrt::Action::Write});
        const std::string record(1000, 'x');
        for (int k = 0; k < 100; ++k)
            fortrt::write_record(fortrt::iostat, 1, record);
        const fortrt::Status st = fortrt::commit_replacement(1);
        // The message names the file the user asked for, not the temporary one.
        return st == fortrt::ERR_WRITE_FAILED && fortrt::last_error().file == target ? 0 : 3;
    });
    EXPECT_EQ(r.status, 2) << r.err;
    std::ifstream in(sondrel_test::SystemPath(target));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "the previous deck");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "small"), fs::directory_iterator()), 1);
}

TEST(GridLimit, OneRuleForEveryModel) {
    EXPECT_EQ(fortrt::max_grid_nodes, 25'000'000);
    struct Case {
        double nx, ny;
        bool fits;
    } cases[] = {
        {1, 1, true},          {5000, 5000, true},     {5000, 5001, false},
        {25'000'000, 1, true}, {25'000'001, 1, false}, {2147483647, 2147483647, false},
        {0, 10, false},        {10, -1, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fortrt::grid_nodes_fit(c.nx, c.ny), c.fits) << c.nx << " x " << c.ny;
}

} // namespace
