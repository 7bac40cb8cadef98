// The "Category" and "Name" columns of the annotation rule pages on the headless display, over a
// small grid file of named point and area features: the category popup lists the point
// categories only, the name popup only the names under the row's category, ticks become "*" or
// the ticked names joined by ", ", an OK without changes keeps the cell, the file is read once for
// the popups of one grid file, and a family the file lacks gives its message instead of a list.

// First: its helpers bind to its own text conversion before the dialog helpers declare theirs.
#include "LumaraTestSupport.h"

#include "LumaraOptionsDialogTestSupport.h"

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_SimpleGridGlyph.h"
#include "KVF_StoredSetOfStringsListGlyph.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_Metadata.h"

#include <gtest/gtest.h>

namespace {
using namespace lumara_dialog_test;
using Set = LumaraPlotOptionsSet;

template <class S> S *Named(S *section, const char *name) {
    section->AddAsLastChild(new SRBGF_Section_DESS(name));
    return section;
}

// Named points in two categories and an area, but no lines; with the extra name, one more point.
SRBGF_SectionTree FeatureTree(bool extraName) {
    SRBGF_SectionTree tree = lumara_test::MakeRangeTree(0, 100);
    tree.AddBeforeENDFSection(Named(new SRBGF_Section_PNTS("Target", KV_Point<double>(100, 100)), "Bravo"));
    tree.AddBeforeENDFSection(Named(new SRBGF_Section_PNTS("Target", KV_Point<double>(200, 100)), "Alpha"));
    KV_Array<KV_Point<double>> towers(1);
    towers[0] = KV_Point<double>(300, 300);
    tree.AddBeforeENDFSection(Named(new SRBGF_Section_PNTM("Airfield", 1, towers), "Charlie"));
    tree.AddBeforeENDFSection(
        Named(new SRBGF_Section_ARES("Range", KVCG_Polygon(KVCG_BBox(400, 400, 100, 100))), "Impact Area"));
    if (extraName)
        tree.AddBeforeENDFSection(
            Named(new SRBGF_Section_PNTS("Target", KV_Point<double>(500, 100)), "Delta"));
    return tree;
}

KVF_StandardGridGlyph *RuleGrid() {
    return InDialog<KVF_SimpleGridGlyph>()[0]->AccessStandardGrid();
}

std::string CellText(int32_t column) {
    KVF_StandardGridGlyph *grid = RuleGrid();
    auto *c = static_cast<KVF_StandardGridColumn<KV_String> *>(grid->GetColumn(column));
    return Str(c->GetValue(grid->GetElementGlyph(0, c)));
}

// A press on the popup button of the first row's cell in the column.
Step OpenPopup(int32_t column) {
    return [column] {
        KVF_StandardGridGlyph *grid = RuleGrid();
        grid->SetFocusCell(0, column, true);
        auto *cell = dynamic_cast<KVF_ClientWithPopupButtonControlGlyph *>(
            grid->GetElementGlyph(0, static_cast<KVF_StandardGridColumnBase *>(grid->GetColumn(column))));
        ClickGlyph(cell->GetPopupButton());
        KeepGoing();
    };
}

// The popup's title and its rows with their ticks, as "title|Alpha+;Bravo-;".
std::string Popup() {
    const auto lists = InDialog<KVF_StoredSetOfStringsListGlyph>();
    if (lists.empty())
        return "no list: " + Message();
    std::string text = Str(FrontDialog()->GetTitle()) + "|";
    KVF_ListGlyph *list = lists[0]->GetList();
    for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All)) {
        auto *row = static_cast<KVF_StoredStringCheckboxAndStringElement *>(e);
        text += Str(row->GetText()) + (row->GetState() ? "+;" : "-;");
    }
    return text;
}

Step Tick(const std::string &text, long state) {
    return Do([text, state] {
        InDialog<KVF_StoredSetOfStringsListGlyph>()[0]->SetElementState(text.c_str(), state);
    });
}

TEST(CategoryAndNameColumn, PopupsOfferTheGridFilesCategoriesAndNames) {
    RUN_IN_A_FRESH_PROCESS();
    lumara_test::TemporaryFolder folder;
    lumara_test::WriteGrid(folder, "features.grd", FeatureTree(false));
    // The options name the grid file as found from the current folder; messages give its full path.
    std::filesystem::current_path(folder.Path(""));
    DialogRun run;
    run.Options.SetPrimaryGridFilename(KV_FileName("features.grd"));
    Set::PointAnnotations_RuleStruct point;
    point.CategoryFilter = "Target";
    point.NameFilter = "*";
    Set::PointAnnotations_RuleListType points;
    points.AddToTail(point);
    run.Options.SetPointAnnotations_Rules(points);
    Set::LineAnnotations_RuleListType lines;
    lines.AddToTail(Set::LineAnnotations_RuleStruct{});
    run.Options.SetLineAnnotations_Rules(lines);
    const auto cells = [] { return CellText(0) + "|" + CellText(1); };
    const std::string path = folder.Program("features.grd"); // as the messages name it
    RunOptionsDialog(
        run, {SelectPage("Points"),
              // The names under "Target", all ticked by "*"; one unticked leaves the other.
              OpenPopup(1), Note(Popup), Screenshot("lumara-plot-options-name-popup.png"), Tick("Bravo", 0),
              Key(VK_RETURN), Note(cells),
              // The point categories, without the area's; every one ticked is "*".
              OpenPopup(0), Note(Popup), Tick("Airfield", 1), Key(VK_RETURN), Note(cells),
              // Under "*" every name; two of three ticked, in sorted order.
              OpenPopup(1), Note(Popup), Tick("Charlie", 1), Key(VK_RETURN), Note(cells),
              // The file changed behind the dialog is not read again; OK without changes keeps the cell.
              Do([&folder] { lumara_test::WriteGrid(folder, "features.grd", FeatureTree(true)); }),
              OpenPopup(1), Note(Popup), Key(VK_RETURN), Note(cells),
              // No lines in the file: the message instead of a list.
              SelectPage("Lines"), OpenPopup(0), Note(Message), Key(VK_RETURN), Click("OK")});
    EXPECT_EQ(run.Notes, (std::vector<std::string>{
                             "Select names of interest|Alpha+;Bravo+;", "Target|Alpha",
                             "Select categories of interest|Airfield-;Target+;", "*|Alpha",
                             "Select names of interest|Alpha+;Bravo-;Charlie-;", "*|Alpha, Charlie",
                             "Select names of interest|Alpha+;Bravo-;Charlie+;", "*|Alpha, Charlie",
                             "No categories available|The grid file \"" + path +
                                 "\" does not contain any line geographic annotations.",
                             "ok"}));
    const Set::PointAnnotations_RuleStruct &saved = run.Options.GetPointAnnotations_Rules().GetHead()->Value;
    EXPECT_EQ(Str(saved.CategoryFilter) + "|" + Str(saved.NameFilter), "*|Alpha, Charlie");
}

} // namespace
