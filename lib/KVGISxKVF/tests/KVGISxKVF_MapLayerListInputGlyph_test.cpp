// The map layer list through a program under the headless display: "&Add Layer" offers the
// registered types with the last one chosen preselected and adds a shown, unconfigured layer;
// Cancel adds nothing and keeps the remembered type; the move and remove buttons reorder and drop
// rows as GetValue then answers; the Options button opens the type's dialog on the row's own
// layer, so a list read earlier keeps its options; SetValue and GetValue round-trip.

#include "KVGISxKVF_MapLayerListInputGlyph.h"

#include "KVGISxKVFInputTestSupport.h"

#include "KVGIS_RasterMapLayer.h"

#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Input = KVGISxKVF_MapLayerListInputGlyph;
using OptionsButton = KVGISxKVF_MapLayerListInput_EditOptionsButtonGlyph;

Input *TheInput = nullptr;

std::vector<std::string> RegisteredTypeNames() {
    std::vector<std::string> names;
    for (auto i = KVGIS_MapLayerType::GetRegisteredTypeIterator(); i.IsValid(); i.Increment())
        names.push_back(Str(i.Value()->GetTypeName()));
    return names;
}

// The layers of a list as "type:name" with "-" for a hidden one, " | " between them.
std::string Describe(const KVGIS_MapLayerList &list) {
    std::string out;
    for (auto *link = list.GetHead(); link; link = link->Next)
        out += (out.empty() ? "" : " | ") + std::string(link->Value.Show ? "" : "-") +
               Str(link->Value.Layer.GetTypeName()) + ":" + Str(link->Value.Layer.GetName());
    return out;
}

std::string RowHeaders() {
    std::string out;
    KVF_StandardGridGlyph *grid = TheInput->AccessStandardGrid();
    for (int32_t r = 0; r < grid->GetNumRows(); ++r)
        out += (out.empty() ? "" : " | ") + Str(grid->GetRowHeaderText(r));
    return out;
}

// The type dialog's entries, the focus one in brackets.
std::string TypeDialogShows() {
    std::vector<KVF_ListGlyph *> lists;
    KVF_DialogBox *dialog = FrontDialog();
    if (!dialog)
        return "no dialog";
    std::string out = Str(dialog->GetTitle()) + ":";
    std::vector<KVF_Glyph *> pending{dialog->GetTopLevelGlyph()};
    KVF_ListGlyph *list = nullptr;
    while (!pending.empty() && !list) {
        KVF_Glyph *g = pending.back();
        pending.pop_back();
        list = dynamic_cast<KVF_ListGlyph *>(g);
        for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c))
            pending.push_back(c);
    }
    if (!list)
        return out + "no list";
    for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All)) {
        const std::string text = Str(static_cast<KVF_StringListGlyphElement *>(e)->GetText());
        out += e == list->GetFocusElement() ? " [" + text + "]" : " " + text;
    }
    return out;
}

KV_String LastSelected() {
    return KV_GetString(KV_GetApplicationConfigurationRegistry()->GetFolder(Input::SelectTypeFolderName),
                        Input::LastSelectedTypeKey, "none");
}

std::vector<OptionsButton *> OptionsButtons() {
    std::vector<OptionsButton *> buttons;
    KVF_StandardGridGlyph *grid = TheInput->AccessStandardGrid();
    for (int32_t r = 0; r < grid->GetNumRows(); ++r)
        for (int32_t c = 0; c < 2; ++c)
            if (auto *b = dynamic_cast<OptionsButton *>(grid->GetRow(r)->GetElementGlyphIfItExists(c)))
                buttons.push_back(b);
    return buttons;
}

// The test's raster dialog: names the image, as a user choosing a file would.
int RasterDialogRuns = 0;
void EditRasterOptions(RasterMapLayerOptions &options) {
    ++RasterDialogRuns;
    options.ImageFilename = KV_FileName("edited.png");
}

TEST(KVGISxKVF_MapLayerListInputGlyph, AddOffersTheTypesWithTheLastChosenPreselected) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> shown, rows, values;
    static std::string stored1, stored2;
    static std::vector<std::string> types;
    RunProgramHere([] { return TheInput = new Input; },
                   {[] {
                        types = RegisteredTypeNames();
                        ClickOn(TheInput->GetAddButton());
                    },
                    [] {
                        shown.push_back(TypeDialogShows());
                        TypeKeyAndGoOn(VK_DOWN);
                    },
                    [] { TypeKeyAndGoOn(VK_RETURN); },
                    [] {
                        values.push_back(Describe(TheInput->GetValue()));
                        rows.push_back(RowHeaders());
                        stored1 = Str(LastSelected());
                        ClickOn(TheInput->GetAddButton());
                    },
                    // The second type comes preselected; Cancel adds nothing and keeps it.
                    [] {
                        shown.push_back(TypeDialogShows());
                        TypeKeyAndGoOn(VK_UP);
                    },
                    [] { TypeKeyAndGoOn(VK_ESCAPE); },
                    [] {
                        values.push_back(Describe(TheInput->GetValue()));
                        stored2 = Str(LastSelected());
                        ClickOn(TheInput->GetAddButton());
                    },
                    [] { TypeKeyAndGoOn(VK_RETURN); },
                    [] {
                        values.push_back(Describe(TheInput->GetValue()));
                        KeepGoing();
                    }});
    ASSERT_GE(types.size(), 2u);
    std::string list = "Select type of map layer to add:";
    std::string second = list;
    for (size_t i = 0; i < types.size(); ++i) {
        list += i == 0 ? " [" + types[i] + "]" : " " + types[i];
        second += i == 1 ? " [" + types[i] + "]" : " " + types[i];
    }
    EXPECT_EQ(shown, (std::vector<std::string>{list, second}));
    std::string secondLayer;
    {
        auto i = KVGIS_MapLayerType::GetRegisteredTypeIterator();
        i.Increment();
        const KVGIS_MapLayer layer = i.Value()->CreateNew();
        secondLayer = types[1] + ":" + Str(layer.GetName());
        EXPECT_EQ(rows, std::vector<std::string>{Str(layer.GetName())});
    }
    EXPECT_EQ(values,
              (std::vector<std::string>{secondLayer, secondLayer, secondLayer + " | " + secondLayer}));
    EXPECT_EQ(stored1, types[1]);
    EXPECT_EQ(stored2, types[1]);
}

KVGIS_MapLayer RasterLayer(const char *image) {
    KVGIS_MapLayer layer = KVGIS_RasterMapLayerTypeInstance.CreateNew();
    auto *ref = static_cast<KVGIS_RasterMapLayerRef *>(layer.GetMutableRef());
    RasterMapLayerOptions options = ref->GetOptions();
    options.ImageFilename = KV_FileName(image);
    ref->SetOptions(options);
    return layer;
}

// SetValue then GetValue gives the list back; the Options button edits its own row's layer, and a
// list read before keeps the old options; Move Down and Remove change what GetValue answers.
TEST(KVGISxKVF_MapLayerListInputGlyph, OptionsEditTheRowsOwnLayerAndRowsMoveAndGo) {
    RUN_IN_A_FRESH_PROCESS();
    static KVGIS_MapLayerList given, before;
    static std::vector<std::string> values;
    static int32_t focusRow = -1;
    static bool roundTrip = false;
    given.AddToTail({true, RasterLayer("a.png")});
    given.AddToTail({false, RasterLayer("b.png")});
    given.AddToTail({true, RasterLayer("c.png")});
    const auto note = [] { values.push_back(Describe(TheInput->GetValue())); };
    RunProgramHere([] { return TheInput = new Input; },
                   {[] {
                        // In place of the raster dialog that stage 4 installed.
                        RasterMapLayerEditOptionsCallback = &EditRasterOptions;
                        TheInput->SetValue(given);
                        roundTrip = Describe(TheInput->GetValue()) == Describe(given);
                        before = TheInput->GetValue();
                        // The first click makes the cell the grid's focus cell; the next presses
                        // its button.
                        ClickOn(OptionsButtons().at(0));
                    },
                    [] { LetTimePass(2000); }, [] { ClickOn(OptionsButtons().at(0)); },
                    [note] {
                        note();
                        focusRow = TheInput->AccessStandardGrid()->GetFocusRowIndex();
                        ClickOn(TheInput->GetMoveRowDownButton());
                    },
                    [note] {
                        note();
                        ClickOn(TheInput->GetDeleteButton());
                    },
                    // The removal question: Yes is its default.
                    [] { TypeKeyAndGoOn(VK_RETURN); },
                    [note] {
                        note();
                        KeepGoing();
                    }});
    RasterMapLayerEditOptionsCallback = nullptr;
    EXPECT_TRUE(roundTrip);
    EXPECT_EQ(RasterDialogRuns, 1);
    EXPECT_EQ(focusRow, 0);
    const std::string type = "Georeferenced Bitmap Image:Bitmap layer ";
    EXPECT_EQ(Describe(before), type + "'a.png' | -" + type + "'b.png' | " + type + "'c.png'");
    EXPECT_EQ(values, (std::vector<std::string>{
                          type + "'edited.png' | -" + type + "'b.png' | " + type + "'c.png'",
                          "-" + type + "'b.png' | " + type + "'edited.png' | " + type + "'c.png'",
                          "-" + type + "'b.png' | " + type + "'c.png'",
                      }));
}

} // namespace
