// Save As taking the case's own grids along into a folder that already holds a file of the name a
// grid would take there (an earlier version of the case over another terrain, a file that is no
// grid at all, the same grid copied by hand), and the case check naming a grid file the run reads
// that is no grid file.

#include "DravikCaseUserInterfaceTestSupport.h"
#include "DravikTemporaryFolder.h"

#include "Dravik_Case.h"
#include "Dravik_CaseFileCommands.h"
#include "Dravik_CheckCase.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Message.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KV_FileName.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

KV_FileName Name(const fs::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

std::string S(const KV_String &s) {
    return sondrel_test::SystemText(s.GetCharPtr());
}

std::string ReadBytes(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path &file, const std::string &bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Two grids the airfield model reads, and one of another place.
const fs::path Source = SONDREL_SOURCE_DIR;
std::string CaseElevation() {
    return ReadBytes(Source / "models/airfield/tests/data/demo.elv");
}
std::string CaseImpedance() {
    return ReadBytes(Source / "models/airfield/tests/data/demo.imp");
}
std::string OtherTerrain() {
    return ReadBytes(Source / "examples/gunnery/range.elv");
}

std::set<std::string> FilesIn(const fs::path &folder) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The current case "KF.dravik" in a folder of its own, whose run reads "KF.elv" and "KF.imp" beside
// it, and an empty folder "elsewhere" to save it into.
class SaveAsGrids : public ::testing::Test {
protected:
    void SetUp() override {
        Dravik_SaveAndLoad::ResetForTest();
        Dravik_Case fresh;
        Dravik_GetCurrentCase()->Copy(fresh);
        Dravik_InsureRequiredChunksPresent(*Dravik_GetCurrentCase());
        Run()->SetElevationAndImpedance_Use(true);
        Run()->SetElevation_File(KV_FileName("KF.elv"));
        Run()->SetImpedance_File(KV_FileName("KF.imp"));
        fs::create_directories(From);
        fs::create_directories(To);
        WriteBytes(From / "KF.elv", CaseElevation());
        WriteBytes(From / "KF.imp", CaseImpedance());
    }
    void TearDown() override { Dravik_SaveAndLoad::ResetForTest(); }

    static Dravik_Chunk_Run *Run() { return Dravik_GetRun(*Dravik_GetCurrentCase()); }
    // Save As from KF into elsewhere/KF2, as the editor takes the grids along.
    void SaveAs() { Dravik_TakeTheCasesOwnFilesAlong(Name(From / "KF.dravik"), Name(To / "KF2.dravik")); }

    const DravikTemporaryFolder Scratch{"dravik_save_as_grids_"};
    const fs::path From = Scratch.Path() / "case";
    const fs::path To = Scratch.Path() / "elsewhere";
};

// Whatever the new folder holds under a grid's new name stays as it was; the Run page names a file
// that holds the case's own grid, under the new name when that file is the grid itself, else under
// the first free name, which a notice gives.
TEST_F(SaveAsGrids, AFileOfTheGridsNewNameIsKeptAndTheGridTakesAFreeName) {
    const struct {
        const char *What;
        const char *Extension;
        std::string Held;  // what the new folder holds under the grid's new name
        std::string Grid;  // the case's own grid
        const char *Named; // what the Run page names after Save As
        bool Told;
    } cases[] = {
        {"an elevation grid of another terrain", ".elv", OtherTerrain(), CaseElevation(), "KF2~2.elv", true},
        {"a file that is no grid", ".imp", "an earlier note, no grid\n", CaseImpedance(), "KF2~2.imp", true},
        {"the same grid copied by hand", ".elv", CaseElevation(), CaseElevation(), "KF2.elv", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(To);
        fs::create_directories(To);
        Run()->SetElevation_File(KV_FileName("KF.elv"));
        Run()->SetImpedance_File(KV_FileName("KF.imp"));
        const fs::path held = To / ("KF2" + std::string(c.Extension));
        WriteBytes(held, c.Held);
        DravikAnsweringCaseUserInterface ui(Dravik_Answer::OK);
        SaveAs();

        // Compared whole, so that a difference does not print the grids' bytes.
        EXPECT_TRUE(ReadBytes(held) == c.Held);
        const bool elevation = std::string(c.Extension) == ".elv";
        const KV_FileName named = elevation ? Run()->GetElevation_File() : Run()->GetImpedance_File();
        EXPECT_EQ(S(named.GetPathName()), c.Named);
        EXPECT_TRUE(ReadBytes(To / c.Named) == c.Grid);
        const std::string told = ui.GetOutput();
        EXPECT_EQ(told.find("Grid Copied Under Another Name") != std::string::npos, c.Told) << told;
        if (c.Told) {
            EXPECT_NE(told.find("\"" + std::string(c.Named) + "\", which the \"Run\" page now names"),
                      std::string::npos)
                << told;
        }
        // The other grid, whose name was free, goes along under the new case's name.
        const std::set<std::string> expected = {"KF2.elv", "KF2.imp", c.Named};
        EXPECT_EQ(FilesIn(To), expected);
    }
}

// A grid file the run reads that is no grid file stops the run at the check, named with its path;
// a grid, or one missing (a warning), is no such error.
TEST_F(SaveAsGrids, TheCheckNamesAGridFileThatIsNoGridBeforeAnyRun) {
    Dravik_SaveAndLoad::SetCurrentCaseFileNameIfNotAlreadyOpen(Name(From / "KF.dravik"));
    auto errors = [] {
        Dravik_MessageSetGenerator generator;
        Dravik_CheckCase(*Dravik_GetCurrentCase(), generator);
        const Dravik_MessageSet set = generator.GetMessageSet();
        std::vector<std::string> texts;
        for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
            if (it.Value().Category == Dravik_MessageCategory_Error &&
                it.Value().Description.FindIndexOfFirstOccurrence("KF.") >= 0)
                texts.push_back(S(it.Value().Description));
        return texts;
    };
    EXPECT_EQ(errors(), std::vector<std::string>{});

    const struct {
        const char *What;
        std::string Bytes;
    } damaged[] = {
        {"a text", "an earlier note, no grid\n"},
        {"an empty file", ""},
    };
    for (const auto &d : damaged) {
        SCOPED_TRACE(d.What);
        WriteBytes(From / "KF.imp", d.Bytes);
        const std::vector<std::string> said = errors();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find((From / "KF.imp").string()), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("that the run reads is no grid file"), std::string::npos) << said[0];
        EXPECT_EQ(said[0].rfind("The ground impedance file", 0), 0u) << said[0];
    }
    fs::remove(From / "KF.imp");
    EXPECT_EQ(errors(), std::vector<std::string>{});
}
} // namespace
