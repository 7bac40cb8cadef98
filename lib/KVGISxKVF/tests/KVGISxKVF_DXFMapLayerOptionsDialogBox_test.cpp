// The DXF layer dialog reached through the layer's DisplayOptionsDialogBox once start-up has
// filled the hook, driven by injected mouse and keys on its "Drawing" page: the three "Display
// areas by" entries against the two area flags both ways, Cancel putting back what the pages
// changed, and the coordinate system confirmed with OK (and only then) becoming the one the next
// DXF layer starts with; the "Scale" page's two alternatives and the scale kept with either.

#include "KVGISxKVFLayerDialogTestSupport.h"

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_DXFMapLayer.h"
#include "KVGISxKVF_MapScaleInputGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One layer, made on the first call and shared by the helpers and the steps, which can therefore
// reach it without capturing anything. Each test assigns a new DXF layer to it before its program
// runs.
KVGIS_MapLayer &Layer() {
    static KVGIS_MapLayer layer;
    return layer;
}

// The cast is unchecked, so Layer() must already hold a DXF layer. The record is fetched through
// the layer on every call, so a step that runs after a dialog has closed sees what that dialog
// left behind.
const DXFMapLayerOptions &LayerOptions() {
    return static_cast<const KVGIS_DXFMapLayerRef *>(Layer().GetRef())->GetOptions();
}

// Gives a short text for the expected lists: only FillPolys set reads "-/fill", both set read
// "outline/fill".
std::string Flags(const DXFMapLayerOptions &o) {
    return std::string(o.OutlinePolys ? "outline" : "-") + "/" + (o.FillPolys ? "fill" : "-");
}

// All other members keep their defaults. The coordinate system is set to one that differs from the
// program's initial default, so that an OK which hands it on as the new default can be seen.
DXFMapLayerOptions WithFlags(bool outline, bool fill) {
    DXFMapLayerOptions o;
    o.OutlinePolys = outline;
    o.FillPolys = fill;
    o.CoordinateSystemInputToken.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
    return o;
}

// Searches by type from the top of the front window, so it finds the dropdown only while the
// "Drawing" page is showing. Callers look it up afresh in each step instead of keeping the
// pointer, because every dialog brings its own controls.
KVF_ParameterizedStringListDropdownGlyph<KV_String> *AreaMode() {
    return FindGlyph<KVF_ParameterizedStringListDropdownGlyph<KV_String>>(FrontTop());
}

// A click on the row of the page list with the text.
void ClickPageRow(const char *text) {
    // The options dialog must already be in front, so this belongs in a step after the one that
    // opens it.
    auto *dialog = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
    KVF_ListGlyph *list = dialog->GetPageList();
    ClickListElement(list, FindListElement(list, text));
    KeepGoing();
}

// Opens the layer's dialog on a record with the two flags and shows its "Drawing" page.
std::vector<std::function<void()>> OpenOnDrawingPage(bool outline, bool fill) {
    // Only builds the two steps; nothing opens until they are run. The flags are captured by value
    // because the steps outlive this call.
    return {[outline, fill] {
                static_cast<KVGIS_DXFMapLayerRef *>(Layer().GetMutableRef())
                    ->SetOptions(WithFlags(outline, fill));
                // The opening is handed to RunLater instead of being done inside the step, and the
                // step that follows works on the dialog while it is open.
                RunLater([] { Layer().DisplayOptionsDialogBox(); });
            },
            [] { ClickPageRow("Drawing"); }};
}

} // namespace

TEST(KVGISxKVF_DXFMapLayerOptionsDialogBox, AreaEntriesMapOntoTheTwoFlagsBothWaysAndCancelRestores) {
    RUN_IN_A_FRESH_PROCESS();
    // Static, so that the step lambdas can append to it without a capture.
    static std::vector<std::string> seen;
    Layer() = KVGIS_GetDXFMapLayer();
    // Makes a step from a label. The label is copied when the list is built, but the dropdown is
    // read only when the step runs, so it shows the page as it is at that moment.
    const auto note = [](const std::string &what) {
        return [what] {
            seen.push_back(what + ": " + (AreaMode() ? Str(AreaMode()->GetValue()) : "<no page>"));
            KeepGoing();
        };
    };
    // Records the layer's flags and the default coordinate system together, as in "stored -/fill
    // default system 2". It belongs after the button that closes the dialog, since the record is
    // compared as OK or Cancel left it.
    const auto stored = [] {
        seen.push_back(
            "stored " + Flags(LayerOptions()) + " default system " +
            std::to_string(
                KVGIS_DXFMapLayer_AccessDefaultProjectionCoordinateSystem().GetCoordinateSystemCode()));
        KeepGoing();
    };
    // Read before any dialog has run, because the first OK replaces this value. The fresh process
    // keeps other tests from having changed it earlier.
    static const int32_t initialDefault =
        KVGIS_DXFMapLayer_AccessDefaultProjectionCoordinateSystem().GetCoordinateSystemCode();
    std::vector<std::function<void()>> steps;
    // Four flag pairs meet three dropdown entries. The pair with neither flag has no entry of its
    // own: it shows as "drawing their outline", and OK then stores "outline/-".
    const struct {
        bool outline, fill;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // Cancel first: the default system is not touched either.
    Append(steps, OpenOnDrawingPage(false, true));
    // The choice is noted before Cancel to prove that the page really had changed from "filling
    // them"; otherwise an unchanged record afterwards would say nothing about Cancel.
    Append(steps, {[] { ClickOn(AreaMode()); }, [] { TypeKeyAndGoOn('D'); },
                   [] { TypeKeyAndGoOn(VK_RETURN); }, note("chosen"), [] { ClickButton("Cancel"); }, stored});
    for (const auto &c : cases) {
        Append(steps, OpenOnDrawingPage(c.outline, c.fill));
        Append(steps, {note(Flags(WithFlags(c.outline, c.fill))), [] { ClickButton("OK"); }, stored});
    }
    // A keyboard choice: from "filling them" the D goes to the first entry.
    Append(steps, OpenOnDrawingPage(false, true));
    // The same keys as in the Cancel run, ended with OK, so "-/fill" now becomes "outline/-" in
    // the record.
    Append(steps, {[] { ClickOn(AreaMode()); }, [] { TypeKeyAndGoOn('D'); },
                   [] { TypeKeyAndGoOn(VK_RETURN); }, note("chosen"), [] { ClickButton("OK"); }, stored});
    RunProgramHere([] { return new WidePlacingRecorder; }, steps);
    const std::string initial = std::to_string(initialDefault);
    // The first "stored" line still has the initial system because it follows Cancel. From the
    // first OK on, the system is the one WithFlags put into the record.
    EXPECT_EQ(Joined(seen), Joined({
                                "chosen: drawing their outline",
                                "stored -/fill default system " + initial,
                                "-/-: drawing their outline",
                                "stored outline/- default system 2",
                                "outline/-: drawing their outline",
                                "stored outline/- default system 2",
                                "-/fill: filling them",
                                "stored -/fill default system 2",
                                "outline/fill: drawing their outline and filling them",
                                "stored outline/fill default system 2",
                                "chosen: drawing their outline",
                                "stored outline/- default system 2",
                            }));
    // If both were the same, the "default system" parts above could not tell OK from Cancel.
    EXPECT_NE(initialDefault, KVGIS_CoordinateSystemCode_UTM);
}

TEST(KVGISxKVF_DXFMapLayerOptionsDialogBox, AHandEditedStyleShowsClampedAndChangesOnlyOnOK) {
    RUN_IN_A_FRESH_PROCESS();
    static std::string shown, afterCancel;
    Layer() = KVGIS_GetDXFMapLayer();
    // Puts an opacity above and a line width below what the dialog accepts straight into the
    // record, as no input on the page would.
    const auto odd = [] {
        DXFMapLayerOptions o = WithFlags(true, false);
        o.FillOpacity = 150;
        o.LineWidthInMillimeters = -1;
        static_cast<KVGIS_DXFMapLayerRef *>(Layer().GetMutableRef())->SetOptions(o);
    };
    // std::to_string writes six decimals, hence "150.000000 -1.000000" in the expectations, while
    // the inputs on the page show "100" and "0".
    const auto style = [] {
        return std::to_string(LayerOptions().FillOpacity) + " " +
               std::to_string(LayerOptions().LineWidthInMillimeters);
    };
    odd();
    std::vector<std::function<void()>> steps = {[] { RunLater([] { Layer().DisplayOptionsDialogBox(); }); },
                                                [] { ClickPageRow("Drawing"); },
                                                [] {
                                                    std::vector<KVF_FloatInputGlyph *> inputs;
                                                    // Collects the inputs in the order they stand in the
                                                    // page; the expected "100 0 " relies on the opacity
                                                    // coming before the line width.
                                                    CollectGlyphs(FrontTop(), inputs);
                                                    for (auto *input : inputs)
                                                        shown += Str(input->GetText()) + " ";
                                                    ClickButton("Cancel");
                                                },
                                                [style] {
                                                    // Taken before the dialog opens again. In this
                                                    // second round no page is picked and nothing is
                                                    // typed: OK alone must store the clamped values.
                                                    afterCancel = style();
                                                    RunLater([] { Layer().DisplayOptionsDialogBox(); });
                                                },
                                                [] { ClickButton("OK"); }};
    RunProgramHere([] { return new WidePlacingRecorder; }, steps);
    EXPECT_EQ(shown, "100 0 ");
    EXPECT_EQ(afterCancel, "150.000000 -1.000000");
    EXPECT_EQ(style(), "100.000000 0.000000");
}

TEST(KVGISxKVF_DXFMapLayerOptionsDialogBox, ScalePageShowsTheAlternativeAndKeepsTheScaleForAllScales) {
    RUN_IN_A_FRESH_PROCESS();
    static std::string shown;
    Layer() = KVGIS_GetDXFMapLayer();
    // Starts from the alternative with a scale limit, so that both the selected button and the
    // scale have something to show.
    DXFMapLayerOptions o = WithFlags(true, false);
    o.ShowAtAllScales = false;
    o.MinimumScaleToShow = KVGIS_MapScale(25000);
    static_cast<KVGIS_DXFMapLayerRef *>(Layer().GetMutableRef())->SetOptions(o);
    RunProgramHere([] { return new WidePlacingRecorder; },
                   {[] { RunLater([] { Layer().DisplayOptionsDialogBox(); }); },
                    [] { ClickPageRow("Scale"); },
                    [] {
                        auto *group = FindGlyph<KVF_ExclusiveAlternativeControlGroupGlyph>(FrontTop());
                        auto *scale = FindGlyph<KVGISxKVF_MapScaleInputGlyph>(FrontTop());
                        // The group's value is the index of the chosen alternative, here 1 for the
                        // limited one, and the scale ratio is cut to a whole number, which gives
                        // "1 25000".
                        shown = std::to_string(group->GetValue()) + " " +
                                std::to_string(int(scale->GetValue().GetScaleRatio()));
                        // Button 0 is the alternative for all scales; after OK it must come back
                        // as ShowAtAllScales being true.
                        ClickOn(group->GetButton(0));
                    },
                    [] { ClickButton("OK"); }});
    EXPECT_EQ(shown, "1 25000");
    EXPECT_TRUE(LayerOptions().ShowAtAllScales);
    // The scale is stored whichever alternative is chosen.
    EXPECT_DOUBLE_EQ(LayerOptions().MinimumScaleToShow.GetScaleRatio(), 25000);
}
