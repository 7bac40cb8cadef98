// The edit protocol of the file sources on the headless display: accepting the kind's dialog
// unchanged reads nothing, and a new name that fails to load shows its error once and leaves the
// source with the new name and an empty area. The dialogs leave PNGs in the demo folder.

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikDialogTestSupport.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_ElevationDataSourceList.h"
#include "Dravik_ElevationDataSource_File_SondrelELV.h"
#include "Dravik_ElevationGrid.h"
#include "TerrainTestSupport.h"

#include "KVF_FileNameInputGlyph.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::InFrontDialog;
using dravik_dialog_test::Screenshot;

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

// The steps run inside the program's event loop, so they report by appending here; the test body
// compares the entries, in order, once RunProgramHere has returned.
std::vector<std::string> Notes;
std::unique_ptr<TerrainCaseScope> Scope;
// Not an owner: it points into the fixture's Owned between SetUp and TearDown, so that steps
// without captures can reach the source.
Dravik_ElevationDataSource *Source = nullptr;
const char *NewName = nullptr; // null: accept unchanged

// The downcast is unchecked. It holds because SetUp builds Source on a SondrelELV implementation;
// a fixture for another kind of file needs its own accessor.
Dravik_ElevationDataSourceImp_File_SondrelELV *Imp() {
    return static_cast<Dravik_ElevationDataSourceImp_File_SondrelELV *>(Source->RWAccessImp());
}

KVF_Glyph *MakeClient() {
    EnsureFrameworkInitialized();
    return new PlacingRecorder;
}

// Plays one edit as a script of steps: open the dialog, note its title and set the name, press OK,
// note and dismiss an error, then note what is left in front. Notes ends with four entries whose
// order shows whether the error came up before the edit returned.
void RunEdit(const char *png) {
    Notes.clear();
    RunProgramHere(MakeClient,
                   {[] {
                        // The edit is queued, not called in the step, because its call stays open
                        // while the later steps work on the dialog. That is why the title is noted
                        // ahead of "accepted" or "cancelled".
                        RunLater([] {
                            try {
                                Imp()->DisplayEditDialogBox();
                                Notes.push_back("accepted");
                            } catch (const KV_CancelCurrentOperationException &) {
                                Notes.push_back("cancelled");
                            }
                        });
                    },
                    [png] {
                        KVF_DialogBox *d = FrontDialog();
                        Notes.push_back(d ? Str(d->GetTitle()) : "no dialog");
                        // With NewName null the input is left untouched, which is what makes the
                        // edit an unchanged acceptance.
                        if (NewName && !InFrontDialog<KVF_FileNameInputGlyph>().empty())
                            InFrontDialog<KVF_FileNameInputGlyph>().at(0)->SetValue(KV_FileName(NewName));
                        if (png)
                            Screenshot(png);
                        else
                            KeepGoing();
                    },
                    [] { ClickDialogButton("  &OK  "); },
                    [] {
                        // The error of a failed trial load, if any, is the front dialog now.
                        KVF_DialogBox *d = FrontDialog();
                        // A failed load raises its error while the edit is still open, so this
                        // entry then precedes "accepted". Without an error, "accepted" is already
                        // there when this step runs.
                        Notes.push_back(d ? "error: " + Str(d->GetTitle()) : "no error");
                        if (d)
                            TypeKeyAndGoOn(VK_RETURN);
                        else
                            KeepGoing();
                    },
                    [] {
                        KVF_DialogBox *d = FrontDialog();
                        // Return has dismissed one error by now. A second one would be in front
                        // here and be noted as "still: ..." instead of "closed".
                        Notes.push_back(d ? "still: " + Str(d->GetTitle()) : "closed");
                        KeepGoing();
                    }});
}

class FileSourceEditing : public ::testing::Test {
protected:
    void SetUp() override {
        Scope = std::make_unique<TerrainCaseScope>();
        Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(Scope->Case());
        elevation->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
        elevation->SetGridArea_Manual_Extent({2000, 2000});
        elevation->SetGridSpacing_Manual(1000);
        // The case gets a small manual source of three points at elevation 1. Area, spacing and
        // sources are set before CreateGrid, which takes no arguments and so must find them in the
        // case.
        Dravik_ElevationDataSourceList list;
        list.SetSources(
            {ManualElevation({{{-5000, -5000}, 1.0f}, {{5000, -5000}, 1.0f}, {{0, 5000}, 1.0f}})});
        elevation->SetElevationDataSourceList(list);
        Dravik_ElevationGrid_CreateGrid();
        auto *imp = new Dravik_ElevationDataSourceImp_File_SondrelELV;
        imp->SetFileName(Name(Scope->GridFile(Dravik_TerrainFamily::Elevation)));
        Owned = std::make_unique<Dravik_ElevationDataSource>(imp);
        Source = Owned.get();
        // A session with no query in it; the assertion after it expects the source to have its
        // area by then.
        Source->BeginQueryElevationSession();
        Source->EndQueryElevationSession();
        // Both tests start from an area that is not empty; otherwise finding it empty after a
        // failed load would prove nothing.
        ASSERT_FALSE(Source->GetBoundingPolygonInStoreageCoords().IsEmpty());
    }
    void TearDown() override {
        // The plain pointer is cleared before its owner is released, and the source goes before
        // the scope it was made in.
        Source = nullptr;
        Owned.reset();
        Scope.reset();
    }
    std::unique_ptr<Dravik_ElevationDataSource> Owned;
};

TEST_F(FileSourceEditing, AcceptingUnchangedReadsNothing) {
    RUN_IN_A_FRESH_PROCESS();
    // Were the file read again, its absence would show an error and empty the area.
    std::filesystem::remove(Scope->GridFile(Dravik_TerrainFamily::Elevation));
    NewName = nullptr;
    RunEdit("dravik-elv-source-options.png");
    EXPECT_EQ(Notes,
              (std::vector<std::string>{"Sondrel ELV File Options", "accepted", "no error", "closed"}));
    EXPECT_FALSE(Source->GetBoundingPolygonInStoreageCoords().IsEmpty());
}

TEST_F(FileSourceEditing, NewNameThatFailsToLoadShowsItsErrorOnceAndEmptiesTheArea) {
    RUN_IN_A_FRESH_PROCESS();
    // The folder exists and just the file is missing. The string must outlive RunEdit, because
    // NewName keeps a pointer into it.
    const std::string absent =
        (Scope->GridFile(Dravik_TerrainFamily::Elevation).parent_path() / "gone.elv").string();
    NewName = absent.c_str();
    RunEdit(nullptr);
    // An assertion, not an expectation, since the lines below index all four entries.
    ASSERT_EQ(Notes.size(), 4u);
    EXPECT_EQ(Notes[0], "Sondrel ELV File Options");
    EXPECT_NE(Notes[1].find("Missing ELV File"), std::string::npos) << Notes[1];
    EXPECT_EQ(Notes[2], "accepted");
    EXPECT_EQ(Notes[3], "closed");
    EXPECT_EQ(std::string(Imp()->GetFileName().GetPathName().GetCharPtr()), absent);
    EXPECT_TRUE(Source->GetBoundingPolygonInStoreageCoords().IsEmpty());
    // The text it points to ends with this test body.
    NewName = nullptr;
}

} // namespace
