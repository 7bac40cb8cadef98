// The terrain source grids on the headless display: the kinds each family's add choice offers and
// their order, where a new source goes, a cancelled choice or dialog leaving the chunk and the rows
// alone, and saved moves reaching the chunk's list. The add choices leave PNGs in the demo folder.

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikDialogTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_ControlGridGlyph_TerrainDataSources.h"
#include "MapTestSupport.h"
#include "TerrainTestSupport.h"

#include "KVF_ListGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::ClickOn;
using dravik_dialog_test::InFrontDialog;
using dravik_dialog_test::Screenshot;
constexpr auto Elevation = Dravik_TerrainFamily::Elevation;
constexpr auto Impedance = Dravik_TerrainFamily::Impedance;

std::vector<std::string> Notes;
Dravik_ControlGridGlyph *Grid = nullptr;

void Record(const std::string &note) {
    Notes.push_back(note);
}

template <Dravik_TerrainFamily F> std::vector<Dravik_TerrainDataSource<F>> &Stored();

template <> std::vector<Dravik_ElevationDataSource> &Stored<Elevation>() {
    static std::vector<Dravik_ElevationDataSource> s;
    s = Dravik_GetElevation(*Dravik_GetCurrentCase())->GetElevationDataSourceList().GetSources();
    return s;
}

template <> std::vector<Dravik_ImpedanceDataSource> &Stored<Impedance>() {
    static std::vector<Dravik_ImpedanceDataSource> s;
    s = Dravik_GetImpedance(*Dravik_GetCurrentCase())->GetImpedanceDataSourceList().GetSources();
    return s;
}

// The stored kinds in list order, as "0 1 0".
template <Dravik_TerrainFamily F> std::string StoredKinds() {
    std::string out;
    for (const auto &s : Stored<F>())
        out += (out.empty() ? "" : " ") + std::to_string(s.GetTypeId());
    return out;
}

template <Dravik_TerrainFamily F> void SetStored(const std::vector<int32_t> &kinds) {
    std::vector<Dravik_TerrainDataSource<F>> sources;
    for (int32_t k : kinds)
        sources.emplace_back(k);
    if constexpr (F == Elevation) {
        Dravik_ElevationDataSourceList list;
        list.SetSources(sources);
        Dravik_GetElevation(*Dravik_GetCurrentCase())->SetElevationDataSourceList(list);
    } else {
        Dravik_ImpedanceDataSourceList list;
        list.SetSources(sources);
        Dravik_GetImpedance(*Dravik_GetCurrentCase())->SetImpedanceDataSourceList(list);
    }
}

template <Dravik_TerrainFamily F> KVF_Glyph *MakeGrid() {
    EnsureFrameworkInitialized();
    auto *recorder = new PlacingRecorder;
    Grid = new Dravik_ControlGridGlyph_TerrainDataSources<F>(nullptr, KV_UID());
    Grid->Initialize();
    recorder->Add(Grid, KVF_Rectangle(10, 10, 700, 300));
    return recorder;
}

struct AddCase {
    std::vector<int32_t> Before;
    int32_t SelectRow; // -1: none
    const char *Choose;
    const char *Offered;
    const char *After;
    int32_t SelectedAfter;
    const char *Png;
    // The chosen kind opens its own dialog, which is cancelled (Escape).
    bool CancelKindsDialog = false;
};

template <Dravik_TerrainFamily F> void CheckAdd(const AddCase &c) {
    Notes.clear();
    TerrainCaseScope scope;
    SetStored<F>(c.Before);
    static const AddCase *now;
    now = &c;
    static std::string offered;
    offered.clear();
    RunProgramHere(MakeGrid<F>,
                   {[] {
                        if (now->SelectRow >= 0)
                            Grid->SetSelectedItem(now->SelectRow);
                        ClickOn(Grid->GetAddControlGlyph());
                    },
                    [] {
                        KVF_DialogBox *d = FrontDialog();
                        Record(d ? Str(d->GetTitle()) : "no dialog");
                        for (const std::string &o : ListTexts(InFrontDialog<KVF_ListGlyph>().at(0)))
                            offered += o + ";";
                        if (now->Png)
                            Screenshot(now->Png);
                        else
                            KeepGoing();
                    },
                    [] {
                        if (!now->Choose) {
                            TypeKeyAndGoOn(VK_ESCAPE);
                            return;
                        }
                        KVF_ListGlyph *list = InFrontDialog<KVF_ListGlyph>().at(0);
                        ClickListElement(list, FindListElement(list, now->Choose));
                        KeepGoing();
                    },
                    [] {
                        if (now->Choose)
                            ClickDialogButton("  &OK  ");
                        else
                            KeepGoing();
                    },
                    [] {
                        if (!now->CancelKindsDialog) {
                            // A manual set's options dialog opens for the new set: accepted as shown.
                            if (FrontDialog())
                                TypeKeyAndGoOn(VK_RETURN);
                            else
                                KeepGoing();
                            return;
                        }
                        KVF_DialogBox *d = FrontDialog();
                        Record(d ? Str(d->GetTitle()) : "no dialog");
                        TypeKeyAndGoOn(VK_ESCAPE);
                    },
                    [] {
                        Record(std::to_string(Grid->GetNumItemsInControlGrid()) + " rows, selected " +
                               std::to_string(Grid->GetSelectedItemIndex()));
                        KeepGoing();
                    },
                    [] {
                        if (now->Png)
                            Screenshot((std::string("after-") + now->Png).c_str());
                        else
                            KeepGoing();
                    }});
    EXPECT_EQ(offered, c.Offered);
    EXPECT_EQ(StoredKinds<F>(), c.After);
    ASSERT_EQ(Notes.size(), c.CancelKindsDialog ? 3u : 2u);
    EXPECT_EQ(Notes[0], F == Elevation ? "Select the elevation data source type"
                                       : "Select the ground impedance data source type");
    if (c.CancelKindsDialog) {
        EXPECT_NE(Notes[1], "no dialog") << "the chosen kind should open its dialog";
    }
    EXPECT_EQ(Notes.back(),
              std::to_string(std::count(c.After, c.After + std::strlen(c.After), ' ') + (*c.After ? 1 : 0)) +
                  " rows, selected " + std::to_string(c.SelectedAfter));
}

constexpr const char *ElevationKinds =
    "Manually-entered Elevation Data Points;Shuttle Radar Topography Mission "
    "File;National Elevation Dataset GridFloat File;Sondrel ELV File;";
constexpr const char *ImpedanceKinds =
    "Manually-entered Ground Impedance Data Points;Sondrel IMP File;Digital Line Graph (DLG) Hydrography "
    "(HYF) File;National Land Cover Data (NLCD) 2001 .bil File;Calculate from Elevation Grid;";
} // namespace

// The new source goes after the selected row, first in an empty grid, and becomes the selection.
TEST(TerrainSourceGrid, AddingInsertsTheChosenKindAfterTheSelectedRow) {
    RUN_IN_A_FRESH_PROCESS();
    CheckAdd<Elevation>({{0, 0},
                         0,
                         "Manually-entered Elevation Data Points",
                         ElevationKinds,
                         "0 1 0",
                         1,
                         "dravik-elevation-sources-add.png"});
}

TEST(TerrainSourceGrid, AddingIntoAnEmptyGridPutsTheSourceFirst) {
    RUN_IN_A_FRESH_PROCESS();
    CheckAdd<Impedance>({{},
                         -1,
                         "Manually-entered Ground Impedance Data Points",
                         ImpedanceKinds,
                         "1",
                         0,
                         "dravik-impedance-sources-add.png"});
}

TEST(TerrainSourceGrid, AddingWithTheLastRowSelectedAppends) {
    RUN_IN_A_FRESH_PROCESS();
    CheckAdd<Impedance>(
        {{1, 0}, 1, "Manually-entered Ground Impedance Data Points", ImpedanceKinds, "1 0 1", 2, nullptr});
}

// Escape in the type choice adds nothing and keeps the rows and the selection.
TEST(TerrainSourceGrid, CancellingTheTypeChoiceChangesNothing) {
    RUN_IN_A_FRESH_PROCESS();
    CheckAdd<Elevation>({{1, 0}, 1, nullptr, ElevationKinds, "1 0", 1, nullptr});
}

// Escape in the chosen kind's own dialog adds nothing either.
TEST(TerrainSourceGrid, CancellingTheKindsDialogChangesNothing) {
    RUN_IN_A_FRESH_PROCESS();
    CheckAdd<Elevation>(
        {{1, 0}, 1, "Shuttle Radar Topography Mission File", ElevationKinds, "1 0", 1, nullptr, true});
}

namespace {
// A kind whose dialog either cancels or renames the source.
class DialogSourceImp : public Dravik_ElevationDataSourceImp {
public:
    DialogSourceImp(bool cancel, std::string name)
        : Dravik_ElevationDataSourceImp(0), Cancel(cancel), Name(std::move(name)) {}
    Dravik_ElevationDataSourceImp *Clone() const override { return new DialogSourceImp(Cancel, Name); }
    KV_String GetDescription() const override { return Name.c_str(); }
    void DisplayEditDialogBox() override {
        if (Cancel)
            throw KV_CancelCurrentOperationException();
        Name = "edited";
    }
    bool Cancel;
    std::string Name;
};

struct EditCase {
    bool Cancel;
    const char *Text;
};
} // namespace

// The control edits a detached copy: a cancel leaves the value, its text and the shared source as
// they were; an accepted edit shows the new text and leaves the source it was given alone.
TEST(TerrainSourceGrid, TheEditControlKeepsItsValueWhenTheKindsDialogIsCancelled) {
    for (const EditCase &c : {EditCase{true, "original"}, EditCase{false, "edited"}}) {
        SCOPED_TRACE(c.Text);
        EnsureFrameworkInitialized();
        const Dravik_ElevationDataSource given(new DialogSourceImp(c.Cancel, "original"));
        Dravik_ElevationDataSourceEditControl control;
        control.SetValue(given);
        control.ProcessPopupButtonPressed();
        EXPECT_EQ(Str(control.GetLabelText()), c.Text);
        EXPECT_EQ(Str(control.GetValue().GetDescription()), c.Text);
        EXPECT_EQ(Str(given.GetDescription()), "original");
        EXPECT_EQ(control.GetValue().ROAccessImp() == given.ROAccessImp(), c.Cancel);
    }
}

// A move changes only the rows; saving gives the chunk the new order. The selected row names the
// map object of its source by its index.
TEST(TerrainSourceGrid, SavedMovesReachTheChunkAndTheSelectionNamesItsMapObject) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    TerrainCaseScope scope;
    SetStored<Impedance>({0, 1, 0});
    RunProgramHere(MakeGrid<Impedance>, {[] {
                       auto *grid = static_cast<Dravik_ControlGridGlyph_ImpedanceDataSources *>(Grid);
                       Record("[" + Str(grid->GetSelectedItemMapName()) + "]");
                       Grid->SetSelectedItem(1);
                       Grid->MoveDown();
                       Record(StoredKinds<Impedance>());
                       Record(Str(grid->GetSelectedItemMapName()));
                       Grid->Save();
                       KeepGoing();
                   }});
    // The first row is the selected one until another is chosen.
    EXPECT_EQ(Joined(Notes), "[ImpedanceDataSource~0] 0 1 0 ManualImpedanceDataSource~2~Point~0");
    EXPECT_EQ(StoredKinds<Impedance>(), "0 0 1");
}

namespace {
// Remembers which source was asked to draw or to take a point, and with which index.
std::vector<std::string> MapCalls;

class MapSourceImp : public Dravik_ImpedanceDataSourceImp {
public:
    explicit MapSourceImp(std::string name) : Dravik_ImpedanceDataSourceImp(0), Name(std::move(name)) {}
    Dravik_ImpedanceDataSourceImp *Clone() const override { return new MapSourceImp(Name); }
    void Draw(const Dravik_Chunk_Impedance *, int32_t index, Dravik_ChunkDrawContext &) const override {
        MapCalls.push_back("draw " + Name + " " + std::to_string(index));
    }
    void HandleNotification_PointAddedOnMap(int32_t index, const KV_Point<double> &p) const override {
        MapCalls.push_back("point " + Name + " " + std::to_string(index) + " at " +
                           std::to_string(static_cast<int>(p.x)));
    }
    std::string Name;
};
} // namespace

// Only the selected row's source draws itself or takes a point added on the map; with no rows
// nothing reaches a source.
namespace {
void DrawAndAddPoint(int32_t row, double x) {
    auto *grid = static_cast<Dravik_ControlGridGlyph_ImpedanceDataSources *>(Grid);
    DrawContextOnRecordingCanvas drawing;
    Dravik_ChunkDrawContext &context = drawing.Context;
    if (row >= 0)
        Grid->SetSelectedItem(row);
    MapCalls.push_back(std::to_string(Grid->GetNumItemsInControlGrid()) + " rows");
    grid->ManageMapDrawing(Dravik_GetImpedance(*Dravik_GetCurrentCase()), context);
    grid->HandleNotification_PointAddedOnMap(KV_Point<double>(x, 3));
}
} // namespace

namespace {
// One program a process: each case is a test of its own.
void CheckMapRouting(std::vector<std::string> sources, const std::vector<std::string> &calls) {
    MapCalls.clear();
    TerrainCaseScope scope;
    std::vector<Dravik_ImpedanceDataSource> list;
    for (const std::string &name : sources)
        list.emplace_back(new MapSourceImp(name));
    Dravik_ImpedanceDataSourceList stored;
    stored.SetSources(list);
    Dravik_GetImpedance(*Dravik_GetCurrentCase())->SetImpedanceDataSourceList(stored);
    static bool empty;
    empty = sources.empty();
    RunProgramHere(MakeGrid<Impedance>, {[] {
                       if (empty) {
                           DrawAndAddPoint(-1, 9);
                       } else {
                           DrawAndAddPoint(1, 7);
                           DrawAndAddPoint(0, 8);
                       }
                       KeepGoing();
                   }});
    EXPECT_EQ(MapCalls, calls);
}
} // namespace

TEST(TerrainSourceGrid, TheSelectedRowsSourceDrawsAndTakesPointsAddedOnTheMap) {
    RUN_IN_A_FRESH_PROCESS();
    CheckMapRouting({"a", "b"},
                    {"2 rows", "draw b 1", "point b 1 at 7", "2 rows", "draw a 0", "point a 0 at 8"});
}

TEST(TerrainSourceGrid, WithNoRowsNoSourceIsAskedToDrawOrTakeAPoint) {
    RUN_IN_A_FRESH_PROCESS();
    CheckMapRouting({}, {"0 rows"});
}
