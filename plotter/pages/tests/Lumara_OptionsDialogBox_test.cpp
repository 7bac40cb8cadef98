// The plot options dialog on the headless display: the grid-file page in both modes, Apply with
// its callback, "Undo Page" after an Apply, Cancel after an Apply handing the opening options back,
// an empty grid file name that cannot be confirmed, and a grid overlay layer editing its options.

#include "KVF_ClientLabelGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Exception.h"
#include "LumaraOptionsDialogTestSupport.h"
#include "Lumara_OptionsDialogBox.h"
#include "Lumara_SRBGFMapLayer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct DialogRun {
    LumaraPlotOptionsSet Options;
    uint32_t Flags = 0;
    std::vector<std::string> Applied;
    std::vector<std::string> Notes;
};

DialogRun *Run = nullptr;

std::string Name(const KV_FileName &f) {
    return Str(f.GetFileName());
}

using lumara_dialog_test::ButtonText;
using lumara_dialog_test::Click;
using lumara_dialog_test::Screenshot;

std::vector<std::string> Buttons() {
    std::vector<KVF_StandardTextButtonGlyph *> buttons;
    FindAll(FrontDialog()->GetClientGlyph(), buttons);
    std::vector<std::string> texts;
    for (auto *b : buttons)
        texts.push_back(ButtonText(b));
    return texts;
}

KVF_FileNameInputGlyph *Input() {
    std::vector<KVF_FileNameInputGlyph *> inputs;
    FindAll(FrontDialog()->GetClientGlyph(), inputs);
    return inputs.empty() ? nullptr : inputs[0];
}

std::function<void()> Retype(const std::string &text) {
    return [text] {
        lumara_dialog_test::TypeInto(Input()->GetTextEditGlyph(), text);
        KeepGoing();
    };
}

std::function<void()> Note(std::function<std::string()> what) {
    return [what] {
        Run->Notes.push_back(what());
        KeepGoing();
    };
}

// The page list, the label over the input and the buttons.
std::string Layout() {
    auto *dialog = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
    std::string text = Str(dialog->GetTitle()) + "|";
    for (const std::string &page : ListTexts(dialog->GetPageList()))
        text += page + ";";
    std::vector<KVF_StoredTextClientLabelGlyph *> labels;
    FindAll(dialog->GetClientGlyph(), labels);
    text += "|";
    for (KVF_StoredTextClientLabelGlyph *label : labels)
        if (Str(label->GetLabelText()).rfind("File name", 0) == 0)
            text += Str(label->GetLabelText());
    text += "|";
    for (const std::string &b : Buttons())
        text += b + ";";
    return text;
}

void OpenTheDialog() {
    RunLater([] {
        try {
            Lumara_EditPlotOptions::DisplayPlotOptionsDialogBox(
                Run->Options, "Options for plot site.lmr", Run->Flags,
                Lumara_EditPlotOptions_ApplyCallback([](const LumaraPlotOptionsSet &o) {
                    Run->Applied.push_back(Name(o.GetPrimaryGridFilename()));
                }));
            Run->Notes.push_back("ok");
        } catch (const KV_CancelCurrentOperationException &) {
            Run->Notes.push_back("cancel");
        }
        KeepGoing();
    });
}

KVF_Glyph *MakeClient() {
    return new PlacingRecorder;
}

void RunDialog(DialogRun &run, std::vector<std::function<void()>> steps) {
    Run = &run;
    run.Options.SetPrimaryGridFilename(KV_FileName("/data/a.grd"));
    steps.insert(steps.begin(), OpenTheDialog);
    RunProgramHere(MakeClient, steps);
    Run = nullptr;
}

// The page tree of each mode: an overlaid grid has no view, legend or background pages.
const std::string OverlayPages =
    "Contours;Levels;Styles;Smoothing;Label Locations;Clipping;Topology;Contour Cells;"
    "Color Gradient;Geographic Annotations;Points;Lines;Areas;Grid Data Points;";
const std::string DefaultModePages = OverlayPages + "Home View;Orientation;Legend;Background;Color;Layers;";

const auto ShownName = [] {
    return Name(Input()->GetFilename()) + "=" + Name(Run->Options.GetPrimaryGridFilename());
};

// Apply hands the edited name over and is what the page and Cancel give back from then on: "Undo
// Page" after a change restores the name applied last, and Cancel after an Apply applies nothing
// and ends with the user's cancel, so what was applied stays. Cancel once applied the opening
// options again, undoing the Apply.
TEST(PlotOptionsDialog, ApplyUndoPageAndCancelAfterApply) {
    RUN_IN_A_FRESH_PROCESS();
    DialogRun run;
    RunDialog(run, {Note(Layout), Screenshot("lumara-plot-options-primary-grid.png"), Retype("/data/b.grd"),
                    Click("Apply"), Retype("/data/x.grd"), Click("UndoPage"), Note(ShownName),
                    Retype("/data/c.grd"), Click("Apply"), Retype("/data/y.grd"), Note(ShownName),
                    [] { TypeKeyAndGoOn(VK_ESCAPE); }});
    ASSERT_EQ(run.Notes.size(), 4u) << testing::PrintToString(run.Notes);
    EXPECT_EQ(run.Notes[0], "Options for plot site.lmr|Primary Grid;" + DefaultModePages +
                                "|File name of primary grid file:|OK;Cancel;UndoPage;Apply;");
    EXPECT_EQ(run.Notes[1], "b.grd=b.grd");
    EXPECT_EQ(run.Notes[2], "y.grd=c.grd");
    EXPECT_EQ(run.Notes[3], "cancel");
    EXPECT_EQ(run.Applied, (std::vector<std::string>{"b.grd", "c.grd"}));
    EXPECT_EQ(Name(run.Options.GetPrimaryGridFilename()), "c.grd");
}

// An empty name: OK shows the validation error and the dialog stays open; nothing is applied.
TEST(PlotOptionsDialog, EmptyGridFileNameCannotBeConfirmed) {
    RUN_IN_A_FRESH_PROCESS();
    DialogRun run;
    RunDialog(run, {Retype(""), [] { TypeKeyAndGoOn(VK_RETURN); },
                    Note([] { return Str(FrontDialog()->GetTitle()); }),
                    Screenshot("lumara-plot-options-empty-grid-name.png"), [] { TypeKeyAndGoOn(VK_RETURN); },
                    Note([] { return Str(FrontDialog()->GetTitle()); }), [] { TypeKeyAndGoOn(VK_ESCAPE); }});
    EXPECT_EQ(run.Notes, (std::vector<std::string>{"Generic Application: Invalid File Name",
                                                   "Options for plot site.lmr", "cancel"}));
    EXPECT_TRUE(run.Applied.empty());
    EXPECT_EQ(Name(run.Options.GetPrimaryGridFilename()), "a.grd");
}

// Overlay mode: its own page label and input label, no Apply button; OK applies once.
TEST(PlotOptionsDialog, OverlayModeHasItsOwnPageAndNoApply) {
    RUN_IN_A_FRESH_PROCESS();
    DialogRun run;
    run.Flags = Lumara_EditPlotOptionsFlag_OverlayMode;
    RunDialog(run, {Note(Layout), Screenshot("lumara-plot-options-overlay.png"), Retype("/data/d.grd"),
                    [] { TypeKeyAndGoOn(VK_RETURN); }});
    ASSERT_EQ(run.Notes.size(), 2u) << testing::PrintToString(run.Notes);
    EXPECT_EQ(run.Notes[0], "Options for plot site.lmr|Overlay Grid;" + OverlayPages +
                                "|File name of overlay grid file:|OK;Cancel;UndoPage;");
    EXPECT_EQ(run.Notes[1], "ok");
    EXPECT_EQ(run.Applied, (std::vector<std::string>{"d.grd"}));
    EXPECT_EQ(Name(run.Options.GetPrimaryGridFilename()), "d.grd");
}

// A "Grid Overlay" layer edits its plot's options in the overlay mode, under its own title; OK
// gives the layer's plot the new grid.
TEST(PlotOptionsDialog, GridOverlayLayerEditsItsOptionsInOverlayMode) {
    RUN_IN_A_FRESH_PROCESS();
    DialogRun run;
    ::Run = &run;
    KVGIS_MapLayer layer = Lumara_GetSRBGFMapLayer();
    layer.InsureDistinct();
    auto &ref = dynamic_cast<Lumara_SRBGFMapLayerRef &>(*layer.GetMutableRef());
    const auto open = [&ref] {
        RunLater([&ref] {
            try {
                ref.DisplayOptionsDialogBox();
                ::Run->Notes.push_back("ok");
            } catch (const KV_CancelCurrentOperationException &) {
                ::Run->Notes.push_back("cancel");
            }
            KeepGoing();
        });
    };
    RunProgramHere(MakeClient,
                   {open, Note(Layout), Retype("/data/e.grd"), [] { TypeKeyAndGoOn(VK_RETURN); }});
    ::Run = nullptr;
    EXPECT_EQ(run.Notes, (std::vector<std::string>{"Grid overlay options|Overlay Grid;" + OverlayPages +
                                                       "|File name of overlay grid file:|OK;Cancel;UndoPage;",
                                                   "ok"}));
    EXPECT_EQ(Name(ref.GetPlot().AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename()), "e.grd");
}

} // namespace
