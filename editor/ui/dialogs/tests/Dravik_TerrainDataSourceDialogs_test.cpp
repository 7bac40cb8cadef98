// The options dialog of the NLCD 2001 source on the headless display: the code grid's rows are
// the source's table, and accepting takes the rows as edited (removed, added with the column
// defaults, changed) while a cancel leaves the table and the file name. A PNG goes to the demo folder.

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikDialogTestSupport.h"
#include "Dravik_ImpedanceDataSource_File_NLCD2001.h"
#include "Dravik_TerrainDataSourceDialogs.h"
#include "TerrainTestSupport.h"

#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::InFrontDialog;
using dravik_dialog_test::Screenshot;
using NLCDImp = Dravik_ImpedanceDataSourceImp_File_NLCD2001;

// The steps given to RunProgramHere capture nothing, so they and the tests share their state
// through these four variables. The order of the notes matters: the dialog's title comes first,
// then how the dialog ended.
std::vector<std::string> Notes;
// Borrowed from the unique_ptr of the running test. It must be set before RunDialog, which
// dereferences it without a check.
NLCDImp *Source = nullptr;
// The full label of the button that ends the dialog, its padding spaces and ampersand included.
// Each test sets it before RunDialog.
const char *Button = "  &OK  ";
// The grid's row count before the add button is pressed, so it is one less than the count an
// accepted table ends with.
int ShownRows = 0;

KVF_Glyph *MakeClient() {
    EnsureFrameworkInitialized();
    return new PlacingRecorder;
}

void RunDialog() {
    Notes.clear();
    // The first step opens the dialog, the next two look at it and add a row, and the fourth
    // presses the chosen button. The row is added whichever button follows, so a cancel has a real
    // edit to drop.
    RunProgramHere(MakeClient, {[] {
                                    // The dialog call comes back only once the dialog is closed,
                                    // so it is put off with RunLater. Run directly, it would hold
                                    // up this step while the later ones are needed to close it.
                                    RunLater([] {
                                        try {
                                            Dravik_RunTerrainSourceDialog(*Source);
                                            // A plain return means the rows were accepted; a
                                            // cancel arrives as the exception caught below.
                                            Notes.push_back("accepted");
                                        } catch (const KV_CancelCurrentOperationException &) {
                                            Notes.push_back("cancelled");
                                        }
                                    });
                                },
                                [] {
                                    KVF_DialogBox *d = FrontDialog();
                                    // A missing dialog becomes a note, so the test fails on
                                    // comparing the notes and not on a null pointer.
                                    Notes.push_back(d ? Str(d->GetTitle()) : "no dialog");
                                    const auto grids = InFrontDialog<KVF_SimpleGridGlyph>();
                                    if (grids.empty()) {
                                        KeepGoing();
                                        return;
                                    }
                                    ShownRows = grids.at(0)->AccessStandardGrid()->GetNumRows();
                                    Screenshot("dravik-nlcd2001-source-options.png");
                                },
                                [] {
                                    // A row added with the column defaults.
                                    const auto grids = InFrontDialog<KVF_SimpleGridGlyph>();
                                    if (grids.empty())
                                        KeepGoing();
                                    else
                                        dravik_dialog_test::ClickOn(grids.at(0)->GetAddButton());
                                },
                                [] { ClickDialogButton(Button); }, [] { KeepGoing(); }});
}

TEST(NLCD2001Dialog, AcceptingTakesTheEditedRowsAndCancellingLeavesTheTable) {
    RUN_IN_A_FRESH_PROCESS();
    TerrainCaseScope scope;
    auto owned = std::make_unique<NLCDImp>();
    Source = owned.get();
    Source->SetFileName(KV_FileName("/data/raster.bil"));
    Button = "  &OK  ";
    RunDialog();
    EXPECT_EQ(Notes,
              (std::vector<std::string>{"National Land Cover Data (NLCD) 2001 File Options", "accepted"}));
    EXPECT_EQ(ShownRows, 29);
    const auto &codes = Source->GetGroundCoverCodes();
    // An assertion that ends the test, because the loop and the erase below index the table on the
    // strength of this size.
    ASSERT_EQ(codes.size(), 30u);
    // Without the added row, the shown rows come back whole and in order.
    const auto &defaults = NLCDImp::GetDefaultValue_GroundCoverCodes();
    // Finds the added row as the first place where the table departs from the defaults. A row put
    // in at index 5 stops the loop at 5; one put at the end lets it run to 29, which is still a
    // valid index among 30 rows.
    size_t added = 0;
    while (added < defaults.size() && codes[added].CodeValue == defaults[added].CodeValue &&
           codes[added].CodeDescription == defaults[added].CodeDescription)
        ++added;
    // A copy, since codes refers to the source's own table, which must stay as the dialog left it.
    std::vector<NLCDImp::GroundCoverCodeStruct> rest = codes;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(added));
    for (size_t k = 0; k < defaults.size(); ++k) {
        EXPECT_EQ(rest[k].CodeValue, defaults[k].CodeValue) << k;
        // The search above does not compare impedances, so a default row that came back with
        // another impedance is caught here.
        EXPECT_DOUBLE_EQ(rest[k].ImpedanceValue, defaults[k].ImpedanceValue) << k;
        EXPECT_EQ(std::string(rest[k].CodeDescription.GetCharPtr()), defaults[k].CodeDescription.GetCharPtr())
            << k;
    }
    EXPECT_EQ(std::string(Source->GetFileName().GetPathName().GetCharPtr()), "/data/raster.bil");
}

TEST(NLCD2001Dialog, CancellingLeavesTheTableAndTheFileName) {
    RUN_IN_A_FRESH_PROCESS();
    TerrainCaseScope scope;
    auto owned = std::make_unique<NLCDImp>();
    Source = owned.get();
    Source->SetFileName(KV_FileName("/data/raster.bil"));
    Button = "  &Cancel  ";
    RunDialog();
    EXPECT_EQ(Notes,
              (std::vector<std::string>{"National Land Cover Data (NLCD) 2001 File Options", "cancelled"}));
    // The row added before the cancel is gone: 29 rows, where accepting gives 30.
    EXPECT_EQ(Source->GetGroundCoverCodes().size(), 29u);
    EXPECT_EQ(Source->GetGroundCoverCodes().front().CodeValue, 11);
    EXPECT_EQ(std::string(Source->GetFileName().GetPathName().GetCharPtr()), "/data/raster.bil");
}

} // namespace
