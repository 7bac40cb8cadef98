// Runs every bundled example as the demo does and compares what its programs write, file by file and
// byte for byte, with the outputs kept in data/golden/<example>/. The run-time's clock is fixed, so the
// dates and times the programs print are the same in every run; the example's own work folder, which
// appears in the console output, is replaced by "<work>". Each example runs on one thread and on
// four (SONDREL_THREADS), and both runs must give the same golden bytes: the models share their
// receptors among threads without changing any result or the order of any line.
//
// After a deliberate change of output, SONDREL_UPDATE_GOLDEN=1 rewrites the golden files from the
// current programs (review the difference before committing it).

#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = SONDREL_SOURCE_DIR;
const fs::path kGoldenRoot = fs::path(SONDREL_TEST_DATA_DIR) / "golden";
const char *const kFixedTime = "2024-01-05 07:08:09";
const char *const kConsoleFile = "console.txt";

std::string readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path &path, const std::string &bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string replaceAll(std::string text, const std::string &from, const std::string &to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Every file below `folder` with its content, by relative path.
std::map<std::string, std::string> snapshot(const fs::path &folder) {
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = readFile(entry.path());
    return files;
}

// Where two outputs first differ, for the failure message.
std::string firstDifference(const std::string &want, const std::string &got) {
    const auto at = std::mismatch(want.begin(), want.end(), got.begin(), got.end());
    const size_t offset = static_cast<size_t>(at.first - want.begin());
    const size_t line = static_cast<size_t>(std::count(want.begin(), at.first, '\n')) + 1;
    std::ostringstream s;
    s << "sizes " << want.size() << " (golden) and " << got.size() << " (now), first difference at byte "
      << offset << " (line " << line << ")";
    return s.str();
}

// The examples take in copies of the suite's shipped data files (noise databases, weapon sources);
// those are inputs, not outputs.
bool isSuiteDataCopy(const std::string &path, const std::string &bytes) {
    for (const char *folder : {"tessam", "rivvel", "brisan/sources"}) {
        const fs::path shipped = fs::path(SONDREL_SUITE_DIR) / folder / path;
        if (fs::is_regular_file(shipped) && readFile(shipped) == bytes)
            return true;
    }
    return false;
}

struct ExampleRun {
    std::string name;
    int threads;
};

class ExampleOutputs : public testing::TestWithParam<ExampleRun> {};

TEST_P(ExampleOutputs, MatchGoldenFiles) {
    const std::string name = GetParam().name;
    const std::string threads = std::to_string(GetParam().threads);
    const fs::path runRoot = fs::path(SONDREL_BINARY_DIR) / "example-outputs";
    const fs::path work = runRoot / (name + "-" + threads + "-threads");
    fs::remove_all(work);
    fs::create_directories(runRoot);
    fs::copy(kSourceRoot / "examples" / name, work, fs::copy_options::recursive);
    const std::map<std::string, std::string> before = snapshot(work);

    const fs::path console = runRoot / (name + "-" + threads + "-threads.console");
    const sondrel_test::ProgramResult run = sondrel_test::RunProgram(
        {"env", "-C", work.string(), "SONDREL_THREADS=" + threads,
         std::string("SONDREL_FIXED_TIME=") + kFixedTime, std::string("SUITE=") + SONDREL_SUITE_DIR,
         "ROOT=" + kSourceRoot.string(), "DEMO=" + runRoot.string(), "bash", "./demo.sh"},
        sondrel_test::Stream::Capture, sondrel_test::Stream::Capture);
    std::ofstream(console, std::ios::binary) << run.Output;
    const int status = run.ExitCode;
    const std::string consoleText = replaceAll(run.Output, work.string(), "<work>");
    ASSERT_EQ(status, 0) << "the " << name << " example failed:\n" << consoleText;

    // The outputs are the files the programs wrote or changed. The airfield example's deck imported
    // as a case is run by the batch driver, whose saved case takes new ids each run: the chain's
    // own test compares its levels with the deck's.
    std::map<std::string, std::string> outputs;
    for (auto &[path, bytes] : snapshot(work)) {
        if (name == "airfield" && path.starts_with("imported/"))
            continue;
        const auto old = before.find(path);
        if (old == before.end() ? !isSuiteDataCopy(path, bytes) : old->second != bytes)
            outputs[path] = std::move(bytes);
    }
    outputs[kConsoleFile] = consoleText;

    const fs::path golden = kGoldenRoot / name;
    const char *update = std::getenv("SONDREL_UPDATE_GOLDEN");
    if (update && std::string(update) == "1" && GetParam().threads == 1) {
        fs::remove_all(golden);
        for (const auto &[path, bytes] : outputs)
            writeFile(golden / path, bytes);
        GTEST_SKIP() << "golden files of " << name << " rewritten";
    }

    ASSERT_TRUE(fs::is_directory(golden)) << "no golden files for " << name;
    const std::map<std::string, std::string> expected = snapshot(golden);
    std::set<std::string> names;
    for (const auto &[path, bytes] : expected)
        names.insert(path);
    for (const auto &[path, bytes] : outputs)
        names.insert(path);
    for (const std::string &path : names) {
        const auto want = expected.find(path);
        const auto got = outputs.find(path);
        if (want == expected.end()) {
            ADD_FAILURE() << name << ": " << path << " is written but has no golden file";
        } else if (got == outputs.end()) {
            ADD_FAILURE() << name << ": " << path << " was not written";
        } else if (want->second != got->second) {
            ADD_FAILURE() << name << ": " << path
                          << " differs from its golden file: " << firstDifference(want->second, got->second);
        }
    }
}

std::vector<ExampleRun> exampleRuns() {
    std::vector<std::string> names;
    // The gallery is a developer's program outside the suite tree; its pages are pictures that
    // the framework's own tests check, not case outputs. The plotter's walk-through is pictures
    // too, and its batch exports are judged by the plotter's own tests; so are the editor's
    // walk-through, whose case file its program tests read back, and its page host. The example
    // case's run carries its timing note in the saved case and its messages, and the whole chain
    // is judged by its own acceptance test. The menus at 192 dpi are screenshots of both programs.
    const std::set<std::string> developerDemos = {"gallery",      "lumara", "dravik",
                                                  "dravik-views", "case",   "menus-192dpi"};
    for (const auto &entry : fs::directory_iterator(kSourceRoot / "examples"))
        if (fs::exists(entry.path() / "demo.sh") && !developerDemos.count(entry.path().filename().string()))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<ExampleRun> runs;
    for (const std::string &name : names)
        for (int threads : {1, 4})
            runs.push_back({name, threads});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleOutputs, testing::ValuesIn(exampleRuns()),
                         [](const testing::TestParamInfo<ExampleRun> &run) {
                             return run.param.name + "_" + std::to_string(run.param.threads) + "_threads";
                         });

} // namespace
