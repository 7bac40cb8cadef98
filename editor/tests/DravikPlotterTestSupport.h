#pragma once
// The plotter stand-in the "Plot" command's tests start in place of the plotter, and the case of
// scenarios whose combined grids it is given.

#include "DravikRunTestSupport.h"
#include "SondrelTestProcess.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_RequiredChunks.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace plotter_test {
using run_test::Lines;

inline constexpr char TemplateText[] = "plot template\n";
inline constexpr char LaunchRecord[] = "lumara-launch.txt";

// The editor's start-up reads the data of the other suite folders: the tree links them from the
// built suite, all but the plotter's folder, which the test makes its own.
inline void LinkOtherSuiteFolders(const std::filesystem::path &root) {
    for (const std::filesystem::directory_entry &entry :
         std::filesystem::directory_iterator(SONDREL_SUITE_DIR)) {
        const std::filesystem::path name = entry.path().filename();
        if (name != "lumara" && !std::filesystem::exists(root / name))
            std::filesystem::create_directory_symlink(entry.path(), root / name);
    }
}

// The plotter stand-in: it writes its current folder and each argument, one a line, beside the grid.
inline void InstallPlotter(const std::filesystem::path &root) {
    LinkOtherSuiteFolders(root);
    std::filesystem::create_directories(root / "lumara");
    const std::filesystem::path program = root / "lumara" / "lumara";
    const std::string record = sondrel_test::ShellQuoted(LaunchRecord);
    const std::string part = sondrel_test::ShellQuoted(std::string(LaunchRecord) + ".part");
    WriteFileBytes(program, "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > " + part + " && mv " + part + " " +
                                record + "\n");
    ::chmod(program.c_str(), 0755);
    WriteFileBytes(root / "lumara" / "Dravik Model Plot.lmr", TemplateText);
}

// The lines the stand-in wrote, once it has written them (it runs on its own); empty when it never does.
inline std::vector<std::string> WaitForLaunch(const std::filesystem::path &folder) {
    const std::filesystem::path record = folder / LaunchRecord;
    for (int i = 0; i < 1000 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines = Lines(ReadFileBytes(record));
    std::filesystem::remove(record);
    return lines;
}

// A scenario of the current case with the file suffix, and its combined grid when asked.
inline Dravik_Chunk_Scenario *AddScenario(const char *name, const char *suffix, bool withGrid,
                                          const std::filesystem::path &cases) {
    Dravik_Chunk_Scenario *scenario = Dravik_AddScenario(*Dravik_GetCurrentCase());
    scenario->SetInstanceName(name);
    scenario->SetFileIdName(suffix);
    if (withGrid)
        WriteFileBytes(cases / (std::string("Base - ") + suffix + ".grd"), "grid");
    return scenario;
}

inline void FreshCase() {
    Dravik_Case fresh;
    Dravik_InsureRequiredChunksPresent(fresh);
    Dravik_GetCurrentCase()->Copy(fresh);
}
} // namespace plotter_test
