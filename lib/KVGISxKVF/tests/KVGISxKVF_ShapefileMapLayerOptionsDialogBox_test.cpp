// The shapefile layer options dialog, reached as programs reach it: stage 4 fills the shapefile
// hook and the layer's DisplayOptionsDialogBox opens the dialog on its live options. The three
// "Display areas by" entries map onto the two area flags both ways; the point symbol comes from
// the symbol dialog; the Scale page's scale is kept and stored whichever alternative is chosen; Cancel puts
// the options back; OK keeps the page's values and makes the coordinate system the next shapefile layer's
// default.

#include "KVGISxKVF_ShapefileMapLayerOptionsDialogBox.h"

#include "KVGISxKVFLayerDialogTestSupport.h"

#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVGISxKVF_MapScaleInputGlyph.h"
#include "KVPICxKVF_SymbolInputGlyph.h"
#include "KVPICxKVF_SymbolQueryDialogBox.h"

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_SpinButtonGlyph.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Options = ShapefileMapLayerOptions;
using TextDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

TEST(KVGISxKVF_ShapefileMapLayerOptionsDialogBox, AreaEntriesMapOntoTheTwoFlagsBothWays) {
    // A row pairs the two stored flags with the dropdown entry. Loading has four rows, one for
    // each combination of flags; saving has three, one for each entry, so no save can leave both
    // flags off.
    struct Flags {
        bool Outline, Fill;
        KVGISxKVF_AreaDisplayType Shown;
    } const loads[] = {
        // Without a fill the outline is drawn, whatever its flag says.
        {false, false, KVGISxKVF_AreaDisplay_Outline},
        {true, false, KVGISxKVF_AreaDisplay_Outline},
        {false, true, KVGISxKVF_AreaDisplay_Fill},
        {true, true, KVGISxKVF_AreaDisplay_OutlineAndFill},
    };
    for (const Flags &f : loads)
        EXPECT_EQ(KVGISxKVF_GetAreaDisplay(f.Outline, f.Fill), f.Shown) << f.Outline << f.Fill;
    const Flags saves[] = {
        {true, false, KVGISxKVF_AreaDisplay_Outline},
        {false, true, KVGISxKVF_AreaDisplay_Fill},
        {true, true, KVGISxKVF_AreaDisplay_OutlineAndFill},
    };
    for (const Flags &f : saves) {
        // Both flags start as the opposite of what is expected, so a flag that isn't written fails
        // the check. For the outline entry they start as false and true and must end as true and
        // false.
        bool outline = !f.Outline, fill = !f.Fill;
        KVGISxKVF_SetAreaDisplay(f.Shown, outline, fill);
        EXPECT_EQ(outline, f.Outline) << f.Shown;
        EXPECT_EQ(fill, f.Fill) << f.Shown;
    }
    // The order matters to the steps below: entry 0 is the outline, 1 the fill and 2 both, and
    // PickArea moves by these positions.
    EXPECT_STREQ(KVGISxKVF_AreaDisplayTexts[0], "drawing their outline");
    EXPECT_STREQ(KVGISxKVF_AreaDisplayTexts[1], "filling them");
    EXPECT_STREQ(KVGISxKVF_AreaDisplayTexts[2], "drawing their outline and filling them");
}

// The areas dropdown: the one whose first entry is the outline entry.
TextDropdown *AreasDropdown() {
    for (auto *d : CollectGlyphs<TextDropdown>(FrontOptionsDialog()->GetClientGlyph()))
        if (d->GetElementIterator().IsValid() &&
            Str(d->GetElementIterator().Value()) == "drawing their outline")
            return d;
    // This is the result on a page without the areas dropdown. DrawingShows checks for it, but
    // PickArea doesn't, so its steps need the Drawing page to be shown.
    return nullptr;
}

// The Drawing page: the areas entry and the two numbers (line width, fill opacity).
std::string DrawingShows() {
    // The dialog is tested first because AreasDropdown uses it without a check of its own.
    if (!FrontOptionsDialog() || !AreasDropdown())
        return "no drawing page";
    std::string out =
        Str(FrontOptionsDialog()->GetCurrentPage()->GetPageLabel()) + ": " + Str(AreasDropdown()->GetValue());
    // The numbers follow the order in which the glyphs are collected: the line width is at 0 and
    // the opacity at 1, the indexes the test types into. A third number on the page would lengthen
    // the string and fail the comparison.
    for (auto *number : CollectGlyphs<KVF_FloatInputGlyph>(FrontOptionsDialog()->GetClientGlyph())) {
        char text[40];
        std::snprintf(text, sizeof text, " %g", number->GetValue());
        out += text;
    }
    return out;
}

// Puts the second list's steps after the first's. OpenOnPage(3) gives six steps and PickArea(1)
// four, so their sum runs ten in that order.
std::vector<std::function<void()>> operator+(std::vector<std::function<void()>> a,
                                             const std::vector<std::function<void()>> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The dialog opened on the layer, then down the page list from its first page to a page: "Scale"
// is two pages down, "Drawing" three. The dialog opens on the page shown when it last closed.
KVGIS_MapLayer TheLayer;
std::vector<std::function<void()>> OpenOnPage(int pagesDown) {
    // Home comes before the arrow keys because the dialog may open on any page; without it the
    // count of moves would start from wherever the last visit ended.
    std::vector<std::function<void()>> steps{[] { RunLater([] { TheLayer.DisplayOptionsDialogBox(); }); },
                                             [] { TypeKeyAndGoOn(VK_HOME); }};
    for (int i = 0; i < pagesDown; ++i)
        steps.push_back([] { TypeKeyAndGoOn(VK_DOWN); });
    // The wait comes last, so steps appended to this list look at the page only after it has
    // passed.
    steps.push_back([] { LetTimePass(2000); });
    return steps;
}
std::vector<std::function<void()>> OpenOnDrawing() {
    return OpenOnPage(3);
}
std::vector<std::function<void()>> OpenOnScale() {
    return OpenOnPage(2);
}

// Moves count from the entry chosen now: from the fill entry, 1 leads to outline and fill, and -1
// to the outline alone. The wait keeps the click from being taken as the second of a double click.
std::vector<std::function<void()>> PickArea(int moves) {
    std::vector<std::function<void()>> steps{[] { LetTimePass(1000); }, [] { ClickOn(AreasDropdown()); }};
    for (int i = 0; i < std::abs(moves); ++i)
        steps.push_back([moves] { TypeKeyAndGoOn(moves > 0 ? VK_DOWN : VK_UP); });
    steps.push_back([] { TypeKeyAndGoOn(VK_RETURN); });
    return steps;
}

// The cast needs TheLayer to be a shapefile layer, so this must not be called after a test's last
// step has emptied it.
const Options &LayerOptions() {
    return static_cast<const KVGIS_ShapefileMapLayerRef *>(TheLayer.GetRef())->GetOptions();
}

// The flags are printed as 0 or 1, for example "outline=0 fill=1 width=0.5 opacity=40".
std::string Describe(const Options &o) {
    char text[120];
    std::snprintf(text, sizeof text, "outline=%d fill=%d width=%g opacity=%g", int(o.OutlinePolys),
                  int(o.FillPolys), o.LineWidthInMillimeters, o.FillOpacity);
    return text;
}

// The dialog is opened twice on the same layer. The first visit changes the areas entry and the
// line width and is cancelled; the second changes the areas entry and the opacity and is
// confirmed.
TEST(KVGISxKVF_ShapefileMapLayerOptionsDialogBox, CancelPutsTheOptionsBackAndOKKeepsTheDrawingPage) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> shown, after;
    static bool hooked = false, defaultTaken = false;
    RunProgramHere(
        [] { return new PlacingRecorder; },
        std::vector<std::function<void()>>{[] {
            hooked = ShapefileMapLayerEditOptionsCallback == &EditShapefileMapLayerOptions;
            TheLayer = KVGIS_ShapefileMapLayerTypeInstance.CreateNew();
            auto *ref = static_cast<KVGIS_ShapefileMapLayerRef *>(TheLayer.GetMutableRef());
            Options o = ref->GetOptions();
            // These flags select the middle entry, which leaves room for one move down in the
            // first visit and one up in the second.
            o.OutlinePolys = false;
            o.FillPolys = true;
            o.LineWidthInMillimeters = 0.5;
            o.FillOpacity = 40;
            ref->SetOptions(o);
            KeepGoing();
        }} + OpenOnDrawing() +
            std::vector<std::function<void()>>{[] {
                shown.push_back(DrawingShows());
                KeepGoing();
            }} +
            PickArea(1) +
            std::vector<std::function<void()>>{
                [] {
                    ReplaceText(
                        CollectGlyphs<KVF_FloatInputGlyph>(FrontOptionsDialog()->GetClientGlyph()).at(0),
                        "100");
                },
                [] {
                    // The page must already show the new entry and the width of 100 here;
                    // otherwise the Cancel that follows would have nothing to undo.
                    shown.push_back(DrawingShows());
                    TypeKeyAndGoOn(VK_ESCAPE);
                },
                [] {
                    // Both changes of the first visit are gone again: fill only, and a width of
                    // 0.5.
                    after.push_back(Describe(LayerOptions()));
                    KeepGoing();
                }} +
            OpenOnDrawing() + PickArea(-1) +
            std::vector<std::function<void()>>{
                [] {
                    // The width isn't touched in this visit, so the 0.5 stored in the end also
                    // shows that the cancelled 100 did not linger in the dialog. An opacity of 0
                    // is kept as a value like any other.
                    ReplaceText(
                        CollectGlyphs<KVF_FloatInputGlyph>(FrontOptionsDialog()->GetClientGlyph()).at(1),
                        "0");
                },
                [] { TypeKeyAndGoOn(VK_RETURN); },
                [] {
                    after.push_back(Describe(LayerOptions()));
                    // Compared after OK with the token of the layer itself, since the test doesn't
                    // choose a coordinate system of its own.
                    defaultTaken = KVGIS_ShapefileMapLayer_AccessDefaultProjectionCoordinateSystem() ==
                                   LayerOptions().CoordinateSystemInputToken;
                    TheLayer = KVGIS_MapLayer();
                    KeepGoing();
                }});
    EXPECT_TRUE(hooked);
    EXPECT_EQ(shown, (std::vector<std::string>{"Drawing: filling them 0.5 40",
                                               "Drawing: drawing their outline and filling them 100 40"}));
    EXPECT_EQ(after, (std::vector<std::string>{"outline=0 fill=1 width=0.5 opacity=40",
                                               "outline=1 fill=0 width=0.5 opacity=0"}));
    EXPECT_TRUE(defaultTaken);
}

// The Drawing page's symbol input: its popup opens the symbol dialog on the input's symbol.
KVPICxKVF_SymbolInputGlyph *SymbolInput() {
    // Takes the first symbol input of the shown page, or null where there is none; the steps using
    // it run with the Drawing page open.
    auto found = CollectGlyphs<KVPICxKVF_SymbolInputGlyph>(FrontOptionsDialog()->GetClientGlyph());
    return found.empty() ? nullptr : found.front();
}

// In the symbol dialog opened from the input: a new size, then OK.
std::vector<std::function<void()>> ChooseSymbolSize(const char *size) {
    using Manager = KVPICxKVF_SymbolQueryDialogBox_ControlManager;
    // Leaves the options dialog open: the Return at the end confirms only the symbol dialog, and
    // the caller decides with its next key what becomes of the options.
    return {[] { ClickOn(SymbolInput()->GetPopupButton()); },
            [size] {
                // The symbol dialog is looked for in the window that has the focus, not through
                // FrontOptionsDialog. If another window had the focus, the list would be empty and
                // at(0) would throw.
                auto managers = CollectGlyphs<Manager>(KVF_Window::GetFocusWindow()->GetTopLevelGlyph());
                ReplaceText(managers.at(0)->GetSizeInput()->GetIntegerInput(), size);
            },
            [] { TypeKeyAndGoOn(VK_RETURN); }};
}

// Shape and size suffice here: the tests change the size alone, and the shape must come through
// unchanged.
std::string DescribeSymbol(const KVPIC_Symbol &s) {
    return "shape" + std::to_string(s.GetGeometricSymbolId()) + " size" +
           std::to_string(s.GetGeometricSymbolSize());
}

// The input shows the layer's symbol, not the default one it is built with; a symbol chosen in
// the symbol dialog reaches the layer only when the options dialog is confirmed, and the other
// drawing fields stay as they were.
TEST(KVGISxKVF_ShapefileMapLayerOptionsDialogBox, ThePointSymbolReachesTheLayerOnlyOnOK) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> shown, stored;
    static std::string othersAfterOK;
    RunProgramHere([] { return new PlacingRecorder; },
                   std::vector<std::function<void()>>{[] {
                       TheLayer = KVGIS_ShapefileMapLayerTypeInstance.CreateNew();
                       auto *ref = static_cast<KVGIS_ShapefileMapLayerRef *>(TheLayer.GetMutableRef());
                       Options o = ref->GetOptions();
                       // Shape 5 and size 8 are set on the layer so that the input can be told
                       // from one still showing its built-in default.
                       o.PointSymbol =
                           KVPIC_Symbol(KVPIC_GeometricSymbolIdType(5), 8, KVR_Black, KVR_White, 1, 1);
                       o.LineWidthInMillimeters = 0.5;
                       o.FillOpacity = 40;
                       ref->SetOptions(o);
                       KeepGoing();
                   }} + OpenOnDrawing() +
                       std::vector<std::function<void()>>{[] {
                           shown.push_back(DescribeSymbol(SymbolInput()->GetValue()));
                           KeepGoing();
                       }} +
                       ChooseSymbolSize("9") +
                       std::vector<std::function<void()>>{
                           [] {
                               // The symbol dialog has been confirmed, so the input shows size 9,
                               // but Escape then cancels the options dialog around it.
                               shown.push_back(DescribeSymbol(SymbolInput()->GetValue()));
                               TypeKeyAndGoOn(VK_ESCAPE);
                           },
                           [] {
                               // Still size 8: the 9 went no further than the input.
                               stored.push_back(DescribeSymbol(LayerOptions().PointSymbol));
                               KeepGoing();
                           }} +
                       OpenOnDrawing() + ChooseSymbolSize("11") +
                       std::vector<std::function<void()>>{[] { TypeKeyAndGoOn(VK_RETURN); },
                                                          [] {
                                                              // This time both dialogs were confirmed, so size 11
                                                              // is on the layer, with shape 5 unchanged.
                                                              stored.push_back(
                                                                  DescribeSymbol(LayerOptions().PointSymbol));
                                                              // Width and opacity are the values set at the start.
                                                              // The area flags were left as CreateNew made them,
                                                              // and an OK without a fill stores the outline as on.
                                                              othersAfterOK = Describe(LayerOptions());
                                                              TheLayer = KVGIS_MapLayer();
                                                              KeepGoing();
                                                          }});
    EXPECT_EQ(shown, (std::vector<std::string>{"shape5 size8", "shape5 size9"}));
    EXPECT_EQ(stored, (std::vector<std::string>{"shape5 size8", "shape5 size11"}));
    EXPECT_EQ(othersAfterOK, "outline=1 fill=0 width=0.5 opacity=40");
}

// Needs the Scale page to be shown; on another page the list is empty and at(0) throws instead of
// giving null.
KVGISxKVF_MapScaleInputGlyph *ScaleInput() {
    return CollectGlyphs<KVGISxKVF_MapScaleInputGlyph>(FrontOptionsDialog()->GetClientGlyph()).at(0);
}

// The Scale page: which alternative is chosen, the ratio the scale input shows and whether it can
// be edited.
std::string ScaleShows() {
    // The value is the index of the chosen alternative: 0 shows the layer at all scales, 1 goes by
    // the scale entered.
    auto *choice =
        CollectGlyphs<KVF_ExclusiveAlternativeControlGroupGlyph>(FrontOptionsDialog()->GetClientGlyph())
            .at(0);
    // The ratio is read as the text in the field, so the result shows what a user sees, for
    // example "Scale: 1 24000 enabled=1".
    return Str(FrontOptionsDialog()->GetCurrentPage()->GetPageLabel()) + ": " +
           std::to_string(choice->GetValue()) + " " +
           Str(CollectGlyphs<KVF_FloatInputGlyph>(ScaleInput()).at(0)->GetText()) +
           " enabled=" + std::to_string(int(ScaleInput()->IsEnabled()));
}

// Returns a step, not a click. The button is looked up when the step runs, because no dialog is
// open yet while the list of steps is being built.
std::function<void()> ChooseAlternative(int index) {
    return [index] {
        ClickOn(
            CollectGlyphs<KVF_ExclusiveAlternativeControlGroupGlyph>(FrontOptionsDialog()->GetClientGlyph())
                .at(0)
                ->GetButton(index));
    };
}

// Finds the field only when the step runs, as ChooseAlternative does. The pointer is kept until
// then, so the text has to live that long; the tests pass string literals.
std::function<void()> TypeRatio(const char *ratio) {
    return [ratio] { ReplaceText(CollectGlyphs<KVF_FloatInputGlyph>(ScaleInput()).at(0), ratio); };
}

// %g keeps six significant digits, enough for 50000 and 70000, but 1234567 would read as
// 1.23457e+06.
std::string DescribeScale(const Options &o) {
    char text[80];
    std::snprintf(text, sizeof text, "all=%d ratio=%g", int(o.ShowAtAllScales),
                  o.MinimumScaleToShow.GetScaleRatio());
    return text;
}

// A scale typed and then left for "all scales" is stored all the same and shown again when the
// other alternative is chosen later; Cancel keeps both fields as they were. The input's range is
// the one its validation message names.
TEST(KVGISxKVF_ShapefileMapLayerOptionsDialogBox, TheScaleIsKeptAndStoredWhicheverAlternativeIsChosen) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> shown, stored;
    static std::string refused;
    RunProgramHere(
        [] { return new PlacingRecorder; },
        std::vector<std::function<void()>>{[] {
            TheLayer = KVGIS_ShapefileMapLayerTypeInstance.CreateNew();
            auto *ref = static_cast<KVGIS_ShapefileMapLayerRef *>(TheLayer.GetMutableRef());
            Options o = ref->GetOptions();
            // Starts with the second alternative chosen, so the scale input is enabled and can be
            // typed into at once.
            o.ShowAtAllScales = false;
            o.MinimumScaleToShow = KVGIS_MapScale(24000);
            ref->SetOptions(o);
            KeepGoing();
        }} + OpenOnScale() +
            std::vector<std::function<void()>>{[] {
                                                   shown.push_back(ScaleShows());
                                                   // Only the wording is fetched; nothing is out of
                                                   // range. The message names the input's present
                                                   // value, so it must be read before 50000 is typed.
                                                   refused =
                                                       Str(ScaleInput()->GetInvalidRangeErrorDescription());
                                                   KeepGoing();
                                               },
                                               TypeRatio("50000"), ChooseAlternative(0),
                                               [] {
                                                   // The ratio was typed while the input was enabled.
                                                   // Choosing alternative 0 disables the input but
                                                   // leaves the 50000 standing in it.
                                                   shown.push_back(ScaleShows());
                                                   TypeKeyAndGoOn(VK_RETURN);
                                               },
                                               [] {
                                                   // Both fields are stored: the layer shows at all
                                                   // scales, and 50000 has replaced the 24000 although
                                                   // it isn't in force.
                                                   stored.push_back(DescribeScale(LayerOptions()));
                                                   KeepGoing();
                                               }} +
            OpenOnScale() +
            std::vector<std::function<void()>>{ChooseAlternative(1),
                                               [] {
                                                   // The layer came back with all scales on, and
                                                   // choosing alternative 1 brings up the stored 50000,
                                                   // enabled again.
                                                   shown.push_back(ScaleShows());
                                                   KeepGoing();
                                               },
                                               TypeRatio("70000"), [] { TypeKeyAndGoOn(VK_ESCAPE); },
                                               [] {
                                                   // Escape drops two changes at once, the switch to
                                                   // alternative 1 and the typed 70000, so the result
                                                   // equals the one stored after the first visit.
                                                   stored.push_back(DescribeScale(LayerOptions()));
                                                   TheLayer = KVGIS_MapLayer();
                                                   KeepGoing();
                                               }});
    EXPECT_EQ(shown, (std::vector<std::string>{"Scale: 1 24000 enabled=1", "Scale: 0 50000 enabled=0",
                                               "Scale: 1 50000 enabled=1"}));
    // The limits in the message are the input's own range, from 1E-10 to 1E10, and 24000 is the
    // value it held when asked.
    EXPECT_EQ(refused, "The map scale 1 : 24000 is outside the allowable range.  Please enter a scale "
                       "between 1 : 1E-10 and 1 : 1E10.");
    EXPECT_EQ(stored, (std::vector<std::string>{"all=1 ratio=50000", "all=1 ratio=50000"}));
}

} // namespace
