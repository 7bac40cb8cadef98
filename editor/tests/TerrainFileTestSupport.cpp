/*
 * Runs outside programs for the terrain file tests and reduces their exit codes and output to
 * plain results.
 */
#include "TerrainFileTestSupport.h"

#include "DravikTestSupport.h"

#include <unistd.h>

bool MakeTerrainFiles(const std::vector<std::string> &arguments) {
    std::vector<std::string> all = {std::string(SONDREL_SOURCE_DIR) +
                                    "/editor/tests/data/make_terrain_files.py"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgram("/usr/bin/python3", all).ExitCode == 0;
}

bool GdalInstalled() {
    return access("/usr/bin/gdallocationinfo", X_OK) == 0;
}

bool GdalPixelValue(const std::filesystem::path &file, int column, int row, double &value) {
    if (!GdalInstalled())
        return false;
    const ProgramResult result =
        RunProgram("/usr/bin/gdallocationinfo",
                   {"-valonly", file.string(), std::to_string(column), std::to_string(row)});
    // std::stod throws on empty text, so empty output counts as a failed reading; value keeps what
    // it held whenever the result is false.
    if (result.ExitCode != 0 || result.Output.empty())
        return false;
    value = std::stod(result.Output);
    return true;
}
