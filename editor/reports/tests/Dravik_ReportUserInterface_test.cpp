// The report generator with the user interface it is given: with none (a batch run) nothing is
// shown, previewed, edited or drawn and an export is cancelled before a file is written; with one,
// each request reaches it with the document, the proposed file and the section's options.

#include "DravikTemporaryFolder.h"
#include "DravikTestSupport.h"
#include "ReportTestSupport.h"

#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_ReportGenerator.h"
#include "Dravik_ReportUserInterface.h"

#include "KV_Exception.h"
#include "KV_MD4.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace dravik_report_test;

namespace {
using Section = Dravik_ReportGeneratorSection;

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

// Puts the interface in place of the installed one (the editor's) for the fixture's lifetime.
class ReportUserInterfaceTest : public ::testing::Test {
protected:
    void Install(const Dravik_ReportUserInterface &ui) { Dravik_SetReportUserInterface(ui); }
    // Runs after the test body whether or not an expectation failed, so the interface that was
    // there before the fixture is back for the next test.
    ~ReportUserInterfaceTest() override { Dravik_SetReportUserInterface(Previous); }

    static Dravik_ReportGenerator Generator(const std::vector<Section> &sections) {
        // The array is sized up front and filled by index, so the sections keep the order of the
        // vector; an empty vector gives an array of length zero and the loop does nothing.
        KV_Array<Section> array(int32_t(sections.size()));
        for (size_t i = 0; i < sections.size(); ++i)
            array[int32_t(i)] = sections[i];
        Dravik_ReportGenerator generator;
        generator.SetSections(array);
        return generator;
    }
    static Dravik_ReportOptions Named(const char *name) {
        Dravik_ReportOptions options;
        options.ReportName = name;
        return options;
    }
    static KV_UID HashOf(const Section &section) {
        // Two equal hashes stand for two sections that stream the same content, which lets a test
        // notice a change to a section without naming its options.
        KV_Hasher h;
        h << section;
        return h.GetHash();
    }

    // Installing an empty interface returns the one it replaces. Each test therefore starts with
    // none, and Install can be called without losing what the destructor has to restore.
    Dravik_ReportUserInterface Previous = Dravik_SetReportUserInterface({});
    DravikTemporaryFolder Scratch{"report-ui-"};
};

} // namespace

TEST_F(ReportUserInterfaceTest, WithoutOneNothingWaitsAndAnExportIsCancelled) {
    const Dravik_ReportGenerator generator = Generator({Section(Section::TypeId_TitlePage)});
    EXPECT_NO_THROW(generator.View(Named("Batch")));
    EXPECT_NO_THROW(generator.PrintPreview(Named("Batch")));
    EXPECT_THROW(generator.Export(Named("Batch")), KV_CancelCurrentOperationException);
    EXPECT_TRUE(std::filesystem::is_empty(Scratch.Path()));

    Section maps(
        Dravik_CreateReportSection_ObjectMaps(Dravik_GetFlightTrackChunkTypeId(), ShowMethod_Details));
    // Taken before the edit request: with no one to answer it, the request must return and leave
    // the section's streamed content as it was.
    const KV_UID before = HashOf(maps);
    EXPECT_NO_THROW(maps.RWAccessImp()->DisplayEditDialogBox());
    EXPECT_EQ(HashOf(maps), before);
}

TEST_F(ReportUserInterfaceTest, EachRequestReachesTheInstalledInterface) {
    std::vector<std::string> seen;
    const std::filesystem::path text = Scratch.Path() / "chosen.txt";
    // The callbacks below hold references to the locals seen and text, so they may be called only
    // while this test body runs.
    Dravik_ReportUserInterface ui;
    ui.ShowDocument = [&](const KVFO_Document &d) { seen.push_back("show " + AsStd(d.GetName())); };
    ui.PreviewDocument = [&](const KVFO_Document &d) { seen.push_back("preview " + AsStd(d.GetName())); };
    // The answer goes back through the two reference parameters, and the chosen path differs from
    // the proposed one on purpose, so that the file check below shows which of them was used.
    ui.AskExportFileName = [&](const KV_FileName &proposed, KV_FileName &fileName, bool &asText) {
        seen.push_back("export " + AsStd(proposed.GetPathName()));
        fileName = Name(text);
        asText = true;
        return true;
    };
    ui.EditSection = [&](const Dravik_ReportSectionEdit &edit) {
        // The option pointers are tested in a fixed order, and the expected strings depend on it:
        // the maps section gives " map sorting filtering", the summary only " filtering".
        seen.push_back("edit " + AsStd(*edit.SectionName) + (edit.Map ? " map" : "") +
                       (edit.Sorting ? " sorting" : "") + (edit.Filtering ? " filtering" : "") +
                       (edit.Fields ? " fields" : ""));
        *edit.SectionName = "Renamed";
    };
    Install(ui);
    const Dravik_ReportGenerator generator = Generator({Section(Section::TypeId_TitlePage)});
    generator.View(Named("Mine"));
    generator.PrintPreview(Named("Mine"));
    // The name holds a colon and a dot to exercise the proposed file name: "Mine: 1.5" is expected
    // to arrive as "Mine 1".
    generator.Export(Named("Mine: 1.5"));
    Section maps(
        Dravik_CreateReportSection_ObjectMaps(Dravik_GetFlightTrackChunkTypeId(), ShowMethod_Details));
    maps.RWAccessImp()->DisplayEditDialogBox();
    Section summary(Section::TypeId_FlightOperationsSummary);
    summary.RWAccessImp()->DisplayEditDialogBox();

    // Comparing the whole list also fails on a missing, repeated or reordered request.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"show Dravik Report - Mine", "preview Dravik Report - Mine",
                                        "export Mine 1", "edit Maps of Flight Tracks map sorting filtering",
                                        "edit Flight Profile Operations Summary filtering"}));
    EXPECT_TRUE(std::filesystem::exists(text));
    // The name written through SectionName has to come back as the section's own description.
    EXPECT_EQ(AsStd(maps.GetDescription()), "Renamed");
    EXPECT_EQ(AsStd(summary.GetDescription()), "Renamed");
}
