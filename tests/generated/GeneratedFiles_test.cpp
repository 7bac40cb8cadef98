// The committed files that a committed generator writes (the example noise databases and gunnery
// data, the bitmap resources, the test fixtures and example inputs) are written again by their
// generators and compared byte for byte with what is committed, so that a generator and its output
// cannot drift apart. Each generator runs from a copy placed at its own path below a scratch
// folder, so the files it writes (beside itself, or at paths relative to itself) land below that
// folder at the same relative paths as in the source tree.

#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = SONDREL_SOURCE_DIR;

struct Generator {
    const char *script;      // relative to the source root
    const char *option = ""; // an option naming an output folder, or none
    const char *folder = ""; // that folder, relative to the source root
};

void PrintTo(const Generator &g, std::ostream *out) {
    *out << g.script << (*g.option ? " " : "") << g.option;
}

const Generator kGenerators[] = {
    {"data/generate/aircraft/make_aircraft_data.py"},
    {"data/generate/gunnery/make_gunnery_data.py"},
    {"examples/terrain/make_hill.py"},
    {"lib/KVF/resources/generate_resources.py"},
    {"lib/KVFOxKVF/resources/generate_resources.py"},
    {"lib/KVFORMxKVF/resources/generate_resources.py"},
    {"lib/KVPICxKVF/resources/generate_resources.py"},
    {"lib/KVSAF/resources/generate_resources.py"},
    {"lib/KVTUT/resources/generate_resources.py"},
    {"lib/KVFO/resources/generate_error_image.py"},
    {"lib/KVGIS/resources/generate_attribution_logo.py"},
    {"lib/KVPIC/resources/generate_brush_patterns.py"},
    {"lib/KVPIC/resources/generate_library_symbols.py"},
    {"lib/KVPIC/resources/generate_symbol_bitmaps.py"},
    {"lib/KVDBF/tests/data/make_outside_fixture.py"},
    {"lib/KVR/resources/generate_bitmaps.py"},
    {"lib/KVRPT/resources/generate_note_icons.py"},
    {"lib/srbgf/resources/generate_section_bitmaps.py"},
    {"plotter/resources/generate_resources.py"},
    {"models/airfield/tests/data/make_fixtures.py"},
    {"editor/tests/data/make_ops_decks.py"},
    {"editor/tests/data/make_dvk_files.py"},
    {"models/route/tests/data/make_decks.py"},
    {"models/route/tests/data/make_decks.py", "--example", "examples/route"},
};

std::string readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool havePython() {
    return sondrel_test::HaveProgram("python3");
}

// The generator's name, after its library where several libraries name theirs alike.
std::string TestName(const Generator &g) {
    const fs::path script(g.script);
    const std::string stem = script.stem().string();
    if (stem != "generate_resources")
        return stem;
    return script.parent_path().parent_path().filename().string() + "_" + stem;
}

class GeneratedFiles : public testing::TestWithParam<Generator> {};

TEST_P(GeneratedFiles, MatchWhatIsCommitted) {
    if (!havePython())
        GTEST_SKIP() << "python3 is not installed; the generators cannot run";
    const Generator &g = GetParam();
    const fs::path scratch =
        fs::path(SONDREL_BINARY_DIR) / "generated-files" / (TestName(g) + (*g.option ? "-option" : ""));
    fs::remove_all(scratch);
    const fs::path copy = scratch / g.script;
    fs::create_directories(copy.parent_path());
    fs::copy_file(kSourceRoot / g.script, copy);
    // A generator may import the other generators of its folder (shared drawing and encoding).
    for (const auto &sibling : fs::directory_iterator((kSourceRoot / g.script).parent_path())) {
        if (sibling.path().extension() == ".py" &&
            !fs::exists(copy.parent_path() / sibling.path().filename()))
            fs::copy_file(sibling.path(), copy.parent_path() / sibling.path().filename());
    }

    // The shared picture helpers, and the framework's generator, which the picture control's
    // generator reads its cursor shapes from.
    for (const char *helper : {"cmake/resource_pictures.py", "lib/KVF/resources/generate_resources.py"})
        if (!fs::exists(scratch / helper)) {
            fs::create_directories((scratch / helper).parent_path());
            fs::copy_file(kSourceRoot / helper, scratch / helper);
        }

    std::vector<std::string> command = {"env", "-C", copy.parent_path().string(), "python3",
                                        copy.filename().string()};
    if (*g.option) {
        fs::create_directories(scratch / g.folder);
        command.push_back(g.option);
        command.push_back((scratch / g.folder).string());
    }
    const std::string log = (scratch / "generator.log").string();
    const sondrel_test::ProgramResult run =
        sondrel_test::RunProgram(command, sondrel_test::Stream::Capture, sondrel_test::Stream::Capture);
    std::ofstream(log, std::ios::binary) << run.Output;
    ASSERT_EQ(run.ExitCode, 0) << g.script << " failed:\n" << run.Output;

    int compared = 0;
    for (const auto &entry : fs::recursive_directory_iterator(scratch)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".py" || entry.path() == fs::path(log) ||
            entry.path().string().find("__pycache__") != std::string::npos)
            continue;
        const fs::path relative = fs::relative(entry.path(), scratch);
        const fs::path committed = kSourceRoot / relative;
        ++compared;
        if (!fs::exists(committed)) {
            ADD_FAILURE() << g.script << " writes " << relative << ", which is not committed";
            continue;
        }
        EXPECT_TRUE(readFile(entry.path()) == readFile(committed))
            << relative << " differs from what " << g.script << " writes now";
    }
    EXPECT_GT(compared, 0) << g.script << " wrote nothing";
}

INSTANTIATE_TEST_SUITE_P(Generators, GeneratedFiles, testing::ValuesIn(kGenerators),
                         [](const testing::TestParamInfo<Generator> &generator) {
                             std::string name = TestName(generator.param);
                             if (*generator.param.option)
                                 name += "_with_arguments";
                             return name;
                         });

} // namespace
