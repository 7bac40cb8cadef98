// The web-tile layer dialog reached as the programs reach it: start-up fills the layer's hook and
// the layer's DisplayOptionsDialogBox opens the dialog on its own options record, driven by the
// injected mouse and keys. Shown: the sample URL of the typed prefix, scheme and suffix; what OK
// stores (blanks and one trailing "/" dropped, the zoom range in order, stored values outside the
// inputs' limits clamped); Cancel putting back the record and the two shared settings even after
// preset operations; the presets file written by save-as-new, rename, update and delete, valid
// against the registry DTD and read back to the same presets; and a presets file of another type
// stopping the dialog with its path, the file untouched.

#include "KVGISxKVFLayerDialogTestSupport.h"
#include "KVGISxKVF_SlippyMapMapLayerOptionsDialogBox.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVR_Clipboard.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include "SondrelProgramText.h"
#include "SondrelTempFolder.h"
#include "SondrelTestProcess.h"
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Dialog = SlippyMapMapLayerOptionsDialogBox;
using Options = KVGIS_SlippyMapMapLayerOptions;

// Fields not passed keep the record's defaults, and later expectations lean on those: the suffix
// ".png", scheme 0, both deltas 0 and no attribution.
Options MakeOptions(const char *name, const char *prefix, int32_t minZoom, int32_t maxZoom) {
    Options o;
    o.Name = name;
    o.TileURLPrefix = prefix;
    o.MinZoomLevel = minZoom;
    o.MaxZoomLevel = maxZoom;
    return o;
}

// Flattens a record to one line so that two records are compared by text, and a mismatch shows
// every field listed here. MakeOptions("Alpha", "a.example/t", 0, 18) gives
// "[Alpha|a.example/t|.png|0|0-18|0,0||]". A field left out of this text would go unchecked in
// every test that compares through it.
std::string Describe(const Options &o) {
    std::ostringstream s;
    s << "[" << Str(o.Name) << "|" << Str(o.TileURLPrefix) << "|" << Str(o.TileURLSuffix) << "|"
      << o.TileAddressingScheme << "|" << o.MinZoomLevel << "-" << o.MaxZoomLevel << "|" << o.LuminanceDelta
      << "," << o.SaturationDelta << "|" << Str(o.AttributionText) << "|" << Str(o.AttributionLogo) << "]";
    return s.str();
}

// Joins the records in list order, so a difference in order fails a comparison just as a changed
// field does. An empty list gives an empty string.
std::string Describe(const Dialog::PresetsType &presets) {
    std::string out;
    for (int32_t i = 0; i < presets.GetNumElements(); ++i)
        out += Describe(presets[i]);
    return out;
}

// The layer a scenario edits, and what the program saw.
struct Scenario {
    // The one instance is made at the first call and lives until the process ends, which lets
    // steps without captures reach it.
    static Scenario &Get() {
        static Scenario s;
        return s;
    }
    KVGIS_MapLayer Layer;
    // Stays empty unless opening the dialog throws a KV_Exception. OpenDialog does not clear it,
    // so an error from an earlier opening is still there for the check after the run.
    std::string Error;
    // True only once DisplayOptionsDialogBox has come back normally. OpenDialog sets it to false
    // first, so it speaks for the latest opening.
    bool Returned = false;

    // The cast is unchecked: Layer must already hold a layer from KVGIS_GetSlippyMapMapLayer, so
    // each scenario assigns one before it opens the dialog or reads the options.
    const Options &LayerOptions() const {
        return static_cast<const KVGIS_SlippyMapMapLayerRef *>(Layer.GetRef())->GetOptions();
    }
    // Opens the layer's dialog from the action queue; the following steps drive it.
    static void OpenDialog() {
        // The call into the layer is queued instead of made within the step, because it has to
        // stay active while later steps work the dialog. Returned is set only after that call
        // ends.
        RunLater([] {
            Scenario &s = Get();
            s.Returned = false;
            try {
                s.Layer.DisplayOptionsDialogBox();
                s.Returned = true;
            } catch (const KV_Exception &e) {
                // Keeps name and description in the form "Name: Description", which the scenario
                // with the foreign presets file compares in full.
                s.Error = Str(e.GetName()) + ": " + Str(e.GetDescription());
            }
        });
    }
};

KVF_Glyph *Client() {
    return new WidePlacingRecorder;
}

KVF_TextEditGlyph *Edit(const char *label) {
    return PropertyControl<KVF_TextEditGlyph>(label);
}

// Several inputs can share one label, and n picks among them from 0. For "Zoom Level Range" 0 is
// the minimum and 1 the maximum; for "Image Tweaking" 0 is the luminance and 1 the saturation.
KVF_IntegerInputGlyph *Integer(const char *label, size_t n) {
    return PropertyControl<KVF_IntegerInputGlyph>(label, n);
}

std::string SampleURL() {
    auto *label = PropertyControl<KVF_StoredLabelGlyph>("Sample Tile URL");
    return label ? Str(label->GetLabelText()) : "<none>";
}

KVF_ParameterizedStringListDropdownGlyph<Options> *Presets() {
    return PropertyControl<KVF_ParameterizedStringListDropdownGlyph<Options>>("Presets");
}

// Lists the dropdown's entries in order and then the selected one, such as "< ><Alpha> selected
// <Alpha>", where "< >" is the preset whose name is a single blank. The dropdown is dereferenced
// unchecked, so this is for steps that run while the dialog is open.
std::string PresetNames() {
    std::string out;
    for (auto i = Presets()->GetElementIterator(); i.IsValid(); i.Increment())
        out += "<" + Str(i.Value().Name) + ">";
    return out + " selected <" + Str(Presets()->GetValue().Name) + ">";
}

// Answers the string query in front with the text.
std::vector<std::function<void()>> AnswerQuery(const char *text) {
    // Two separate steps, appended right after the one whose click brings up the query. The edit
    // field is looked up when the step runs, not when the list is built, since the query does not
    // exist before then. Only the pointer is captured, so the text must outlive the run; the
    // callers pass literals.
    return {[text] { ReplaceText(FindGlyph<KVF_TextEditGlyph>(FrontTop()), text); },
            [] { TypeKeyAndGoOn(VK_RETURN); }};
}

// Reads in binary so that contents can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string FileText(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string PresetsFilePath() {
    return Str(Dialog::GetPresetsFileName().GetPathName());
}

} // namespace

TEST(KVGISxKVF_SlippyMapMapLayerOptionsDialogBox,
     SampleURLHasOneSlashBeforeTheZoomAndHttpsOnlyWithoutAScheme) {
    // The sample is always for tile 0/0 at the given zoom. The rows cover a prefix with and
    // without its trailing "/", existing http, https and ftp schemes that must be kept, a prefix
    // ending in "?" that still gets its "/", and an empty suffix. The row with addressing scheme 1
    // also ends in 0/0.
    const struct {
        const char *prefix;
        int32_t scheme;
        const char *suffix;
        int32_t zoom;
        const char *url;
    } cases[] = {
        {"tiles.example.org/osm", 0, ".png", 3, "https://tiles.example.org/osm/3/0/0.png"},
        {"tiles.example.org/osm/", 0, ".png", 3, "https://tiles.example.org/osm/3/0/0.png"},
        {"http://tiles.example.org", 1, ".jpg", 12, "http://tiles.example.org/12/0/0.jpg"},
        {"https://a.example/t?", 0, "", 0, "https://a.example/t?/0/0/0"},
        {"ftp://a.example", 0, ".png", 1, "ftp://a.example/1/0/0.png"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Str(Dialog::MakeSampleTileURL(c.prefix, c.scheme, c.suffix, c.zoom)), c.url) << c.prefix;
}

TEST(KVGISxKVF_SlippyMapMapLayerOptionsDialogBox, PresetsFileReadsBackAndRefusesAnotherDocumentType) {
    EnsureFrameworkInitialized();
    std::string pattern = sondrel_test::TempPattern("slippy-presets-XXXXXX");
    const std::string folder = sondrel_test::MadeTempFolder(pattern);
    const KV_FileName file(KV_String(sondrel_test::ProgramText(folder + "/SlippyMapPresets.dat").c_str()));
    Dialog::PresetsType presets;
    // "Zulu" stands before "Alpha" so that a list sorted on writing or reading would differ from
    // the one written.
    presets.Append(MakeOptions("Zulu", "z.example/t", 2, 9));
    presets.Append(MakeOptions(" ", "", 0, 18));
    presets.Append(MakeOptions("Alpha", "http://a.example", 0, 255));
    // The line break, the negative delta below and the zoom limit of 255 must all come through the
    // file unchanged.
    presets[2].AttributionText = "line one\nline two";
    presets[2].LuminanceDelta = -40;
    presets[2].TileAddressingScheme = 1;
    Dialog::WritePresetsFile(file, presets);

    Dialog::PresetsType back;
    EXPECT_TRUE(Dialog::ReadPresetsFile(file, back));
    // File order, not sorted.
    EXPECT_EQ(Describe(back), Describe(presets));

    // A registry document of another type.
    KV_RegistryFolder other;
    KV_SetString(&other, "SlippyMapPresetsList", "x");
    // This replaces the good file at the same path, so the exception expected next comes from the
    // document's type and not from a missing file.
    KVXREG_SaveFolderToFileInXMLFormat(file, other, "SlippyMapPresets",
                                       KV_UID(KV_String("0018-0000-0000-0000-0000-0000-0000-0001")));
    EXPECT_THROW(Dialog::ReadPresetsFile(file, back), KV_Exception);

    // A document of the right type without the list: no presets, and the caller's kept.
    KVXREG_SaveFolderToFileInXMLFormat(file, KV_RegistryFolder(), Dialog::PresetsFileTypeName,
                                       Dialog::GetPresetsFileTypeUID());
    // The result tells the two cases apart: a foreign document throws, while one of the right type
    // without a list only returns false.
    EXPECT_FALSE(Dialog::ReadPresetsFile(file, back));
    // The three presets are those of the first, successful read. Since the same list was handed to
    // both later calls, this also shows that the throwing one left it alone.
    EXPECT_EQ(back.GetNumElements(), 3);
    std::filesystem::remove_all(folder);
}

// ---- Scenarios, each in a copy of this program in a folder of its own ----

TEST(SlippyMapDialogScenario, OKStoresTheTypedSettingsAndCancelPutsEverythingBack) {
    LAYER_DIALOG_SCENARIO_ONLY();
    RUN_IN_A_FRESH_PROCESS();
    // Static so that steps without captures can fill them while the program runs and the checks
    // can read them afterwards.
    static std::string urlTyped, presetsAtOpen, optionsAfterCancel, optionsAfterOK;
    // Each flag starts at the opposite of what is expected below, so a step that never ran fails
    // the test instead of passing by accident.
    static bool debugAfterCancel = true, debugAfterOK = false, fileAfterCancel = true;
    Scenario &s = Scenario::Get();
    std::vector<std::function<void()>> steps = {
        [] {
            Scenario::Get().Layer = KVGIS_GetSlippyMapMapLayer();
            KVGIS_SlippyMapMapLayer_ShowDebugData = false;
            Scenario::OpenDialog();
        },
        [] {
            presetsAtOpen = PresetNames();
            // The blanks at both ends and the trailing "/" are there to be dropped:
            // "tiles.example.org/osm" is what OK has to store.
            ReplaceText(Edit("Tile Server URL Prefix"), "  tiles.example.org/osm/ ");
        },
        [] { ReplaceText(Edit("Tile Server URL Suffix"), " .png  "); },
        [] { ReplaceText(Integer("Zoom Level Range", 0), "12"); },
        [] { ReplaceText(Integer("Zoom Level Range", 1), "3"); },
        [] {
            // Read while the range still stands as typed, 12 to 3. The sample shows zoom 12, so it
            // does not use the lower end of the ordered range that OK stores.
            urlTyped = SampleURL();
            // The second checkbox, index 1, is the one that switches
            // KVGIS_SlippyMapMapLayer_ShowDebugData.
            ClickOn(FindGlyph<KVF_CheckBoxGlyph>(FrontTop(), 1));
        },
        [] { ClickButton("&Cancel"); },
        [] {
            // By now the dialog is closed, so this is the layer's own record and not the inputs'
            // contents.
            optionsAfterCancel = Describe(Scenario::Get().LayerOptions());
            debugAfterCancel = KVGIS_SlippyMapMapLayer_ShowDebugData;
            fileAfterCancel = std::filesystem::exists(PresetsFilePath());
            // The second opening is in the same program, so the settings are typed again from the
            // restored record, this time to be kept.
            Scenario::OpenDialog();
        },
        [] { ReplaceText(Edit("Tile Server URL Prefix"), "  tiles.example.org/osm/ "); },
        [] { ReplaceText(Integer("Zoom Level Range", 0), "12"); },
        [] { ReplaceText(Integer("Zoom Level Range", 1), "3"); },
        [] {
            // This click only opens the list; the letter and Return in the next two steps make the
            // choice, which is stored as scheme 1.
            ClickOn(PropertyControl<KVF_ParameterizedStringListDropdownGlyph<KV_String>>(
                "Tile Addressing Scheme"));
        },
        // Both schemes begin with "Z": the key moves on to the second.
        [] { TypeKeyAndGoOn('Z'); },
        [] { TypeKeyAndGoOn(VK_RETURN); },
        [] { ClickOn(FindGlyph<KVF_CheckBoxGlyph>(FrontTop(), 1)); },
        [] { ClickButton("&OK"); },
        [] {
            optionsAfterOK = Describe(Scenario::Get().LayerOptions());
            debugAfterOK = KVGIS_SlippyMapMapLayer_ShowDebugData;
            // A step that only looks at things has to call KeepGoing() to hand over to the next
            // one. Steps that click, type or open the dialog end with that action instead.
            KeepGoing();
        },
    };
    RunProgramHere(Client, steps);
    EXPECT_EQ(s.Error, "");
    // A new layer's record is the only, unnamed, preset.
    EXPECT_EQ(presetsAtOpen, "< > selected < >");
    EXPECT_EQ(urlTyped, "https://tiles.example.org/osm/12/0/0.png");
    EXPECT_EQ(optionsAfterCancel, Describe(Options()));
    EXPECT_FALSE(debugAfterCancel);
    EXPECT_FALSE(fileAfterCancel);
    // The name is the single blank of a new layer's record, the typed range 12 to 3 is stored as
    // 3-12, and the second addressing scheme is 1.
    EXPECT_EQ(optionsAfterOK, "[ |tiles.example.org/osm|.png|1|3-12|0,0||]");
    EXPECT_TRUE(debugAfterOK);
    // Nothing is written until a preset button is used.
    EXPECT_FALSE(std::filesystem::exists(PresetsFilePath()));
}

// Opens the dropdown, jumps to an entry by the first letter of its name and accepts it with
// Return, each as its own step. The letter serves as a key code, so it must be an upper-case one.
std::vector<std::function<void()>> ChoosePreset(char letter) {
    return {[] { ClickOn(Presets()); }, [letter] { TypeKeyAndGoOn(letter); },
            [] { TypeKeyAndGoOn(VK_RETURN); }};
}

TEST(SlippyMapDialogScenario, PresetOperationsWriteTheFileAndCancelStillRestoresTheLayer) {
    LAYER_DIALOG_SCENARIO_ONLY();
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> seen;
    // The blank name makes this the unnamed preset, which heads the list when no presets file
    // exists yet.
    const Options original = MakeOptions(" ", "base.example/t", 0, 18);
    Scenario::Get().Layer = KVGIS_GetSlippyMapMapLayer(original);
    // Starts on, so that the click on the first checkbox turns it off and Cancel has something to
    // put back.
    KVGIS_SlippyMapMapLayer_ConstrainToIntegerZoomLevels = true;
    // Makes a step that records the presets under a heading. The heading is kept as a pointer, so
    // pass a literal.
    const auto note = [](const char *what) {
        return [what] {
            seen.push_back(std::string(what) + " " + PresetNames());
            KeepGoing();
        };
    };
    std::vector<std::function<void()>> steps = {
        [] { Scenario::OpenDialog(); },
        [] { ReplaceText(Edit("Tile Server URL Prefix"), "a.example/t"); },
        [] { ClickButton("&Save as New Preset"); },
    };
    Append(steps, AnswerQuery("Alpha"));
    // The edited prefix matches no preset, so the selection falls back to "< >" while the list
    // stays as it is. Saving then adds the edited settings as a new preset next to Alpha, which
    // keeps a.example/t.
    Append(steps, {note("added"), [] { ReplaceText(Edit("Tile Server URL Prefix"), "b.example/t"); },
                   note("edited"), [] { ClickButton("&Save as New Preset"); }});
    Append(steps, AnswerQuery("Beta"));
    Append(steps, {[] { ClickButton("&Rename Preset"); }});
    Append(steps, AnswerQuery("Gamma"));
    Append(steps, {note("renamed")});
    Append(steps, ChoosePreset('A'));
    Append(steps, {note("chosen"),
                   [] {
                       // The input held b.example/t before; reading a.example/t here shows that
                       // choosing a preset fills the inputs from it.
                       seen.push_back("prefix " + Str(Edit("Tile Server URL Prefix")->GetText()));
                       // This edit moves the selection to "< >" again, yet the update that follows
                       // still goes to Alpha, the preset chosen last.
                       ReplaceText(Edit("Tile Server URL Suffix"), ".jpg");
                   },
                   note("suffix"),
                   [] {
                       // The shared setting changes with every preset operation's save.
                       ClickOn(FindGlyph<KVF_CheckBoxGlyph>(FrontTop(), 0));
                   },
                   [] { ClickButton("&Update Preset"); }, [] { ClickButton("&Yes"); }, note("updated")});
    // Gamma is chosen before it is deleted, as the button acts on the current preset. Afterwards
    // the selection is the unnamed one.
    Append(steps, ChoosePreset('G'));
    Append(steps, {[] { ClickButton("&Delete Preset"); }, [] { ClickButton("&Yes"); }, note("deleted"),
                   [] { ClickButton("&Cancel"); },
                   [] {
                       // Runs after Cancel: the layer must be back at base.example/t although
                       // other presets were saved and chosen meanwhile.
                       seen.push_back("layer " + Describe(Scenario::Get().LayerOptions()));
                       seen.push_back(std::string("constrain ") +
                                      (KVGIS_SlippyMapMapLayer_ConstrainToIntegerZoomLevels ? "on" : "off"));
                       KeepGoing();
                   }});
    RunProgramHere(Client, steps);
    EXPECT_EQ(Scenario::Get().Error, "");
    EXPECT_EQ(Joined(seen), Joined({
                                "added < ><Alpha> selected <Alpha>",
                                "edited < ><Alpha> selected < >",
                                "renamed < ><Alpha><Gamma> selected <Gamma>",
                                "chosen < ><Alpha><Gamma> selected <Alpha>",
                                "prefix a.example/t",
                                "suffix < ><Alpha><Gamma> selected < >",
                                "updated < ><Alpha><Gamma> selected <Alpha>",
                                "deleted < ><Alpha> selected < >",
                                "layer " + Describe(original),
                                "constrain on",
                            }));
    // Cancel restores the layer but not the file, where the preset operations remain. Gamma is
    // gone, Alpha has the new suffix, and the unnamed preset still has base.example/t, untouched
    // by the edits made while "< >" was selected.
    Dialog::PresetsType stored;
    EXPECT_TRUE(Dialog::ReadPresetsFile(Dialog::GetPresetsFileName(), stored));
    Options alpha = MakeOptions("Alpha", "a.example/t", 0, 18);
    alpha.TileURLSuffix = ".jpg";
    Dialog::PresetsType expected;
    expected.Append(original);
    expected.Append(alpha);
    EXPECT_EQ(Describe(stored), Describe(expected));
}

// Depends on the test that starts it, which puts the foreign presets file into the folder
// beforehand.
TEST(SlippyMapDialogScenario, PresetsFileOfAnotherTypeStopsTheDialog) {
    LAYER_DIALOG_SCENARIO_ONLY();
    RUN_IN_A_FRESH_PROCESS();
    Scenario::Get().Layer = KVGIS_GetSlippyMapMapLayer();
    // No dialog comes up, so the second step has nothing to drive and just passes on.
    RunProgramHere(Client, {[] { Scenario::OpenDialog(); }, [] { KeepGoing(); }});
    EXPECT_FALSE(Scenario::Get().Returned);
    EXPECT_EQ(Scenario::Get().Error, "Invalid SlippyMap Presets File: The file \"" +
                                         Str(Dialog::GetPresetsFileName().GetAbsolutePathName()) +
                                         "\" is not a valid SlippyMap Presets file.  If this file cannot be "
                                         "repaired, it should be deleted.");
}

TEST(SlippyMapDialogScenario, StoredValuesOutsideTheLimitsShowClampedAndMatchingPresetIsSelected) {
    LAYER_DIALOG_SCENARIO_ONLY();
    RUN_IN_A_FRESH_PROCESS();
    static std::string shown, selected, afterCancel, afterOK;
    // A hand-edited record: zoom and tweaks outside the inputs' limits.
    Options odd = MakeOptions("Odd", "odd.example", -5, 300);
    // Both deltas lie outside the inputs' range of -100 to 100, by different amounts and on
    // different sides.
    odd.LuminanceDelta = 150;
    odd.SaturationDelta = -101;
    Dialog::PresetsType presets;
    presets.Append(MakeOptions("Other", "other.example", 1, 2));
    presets.Append(odd);
    // Written before the dialog opens, so that the list comes from the file. Its second preset
    // equals the layer's record, out-of-range values included.
    Dialog::WritePresetsFile(Dialog::GetPresetsFileName(), presets);
    Scenario::Get().Layer = KVGIS_GetSlippyMapMapLayer(odd);
    RunProgramHere(Client, {[] { Scenario::OpenDialog(); },
                            [] {
                                shown = std::to_string(Integer("Zoom Level Range", 0)->GetValue()) + " " +
                                        std::to_string(Integer("Zoom Level Range", 1)->GetValue()) + " " +
                                        std::to_string(Integer("Image Tweaking", 0)->GetValue()) + " " +
                                        std::to_string(Integer("Image Tweaking", 1)->GetValue());
                                selected = PresetNames();
                                ClickButton("&Cancel");
                            },
                            [] {
                                // Cancel must bring back the raw values -5 and 300, not the
                                // clamped ones that the inputs showed.
                                afterCancel = Describe(Scenario::Get().LayerOptions());
                                Scenario::OpenDialog();
                            },
                            [] { ClickButton("&OK"); },
                            [] {
                                afterOK = Describe(Scenario::Get().LayerOptions());
                                KeepGoing();
                            }});
    // In order: zoom -5 becomes 0 and 300 becomes 255, luminance 150 becomes 100 and saturation
    // -101 becomes -100.
    EXPECT_EQ(shown, "0 255 100 -100");
    // The file's order is kept, and the record's own preset chosen.
    EXPECT_EQ(selected, "<Other><Odd> selected <Odd>");
    EXPECT_EQ(afterCancel, Describe(odd));
    // Pressing OK without any edit is enough to store the clamped values, and the record keeps the
    // name "Odd".
    EXPECT_EQ(afterOK, "[Odd|odd.example|.png|0|0-255|100,-100||]");
}

TEST(SlippyMapDialogScenario, UpdateAsksForEachPresetOfTheNameAndDeleteAppendsTheUnnamedOne) {
    LAYER_DIALOG_SCENARIO_ONLY();
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> seen;
    Dialog::PresetsType presets;
    // Two presets share a name but differ in prefix, so the stored list shows which of them an
    // update reached.
    presets.Append(MakeOptions("Alpha", "a1.example", 0, 18));
    presets.Append(MakeOptions("Alpha", "a2.example", 0, 18));
    presets.Append(MakeOptions("Beta", "b.example", 4, 8));
    Dialog::WritePresetsFile(Dialog::GetPresetsFileName(), presets);
    // Equal to the third preset, so Beta is selected on opening and is the one deleted first.
    Scenario::Get().Layer = KVGIS_GetSlippyMapMapLayer(presets[2]);
    const auto note = [](const char *what) {
        return [what] {
            seen.push_back(std::string(what) + " " + PresetNames());
            KeepGoing();
        };
    };
    // Records the question before answering it, so the expected text fixes how many questions came
    // and in which order.
    const auto answer = [](const char *button) {
        return [button] {
            seen.push_back(std::string("asked, ") + button);
            ClickButton(button);
        };
    };
    std::vector<std::function<void()>> steps = {
        [] { Scenario::OpenDialog(); },
        note("opened"),
        [] { ClickButton("&Delete Preset"); },
        answer("&Yes"),
        note("deleted"),
    };
    Append(steps, ChoosePreset('A'));
    // Ticking the checkbox leaves Alpha selected, because the shared setting is not part of a
    // preset. The luminance is, so typing 20 moves the selection to "< >". The update then asks
    // once for each Alpha: Yes changes the first, No leaves the second.
    Append(steps, {[] { ClickOn(FindGlyph<KVF_CheckBoxGlyph>(FrontTop(), 0)); }, note("ticked"),
                   [] { ReplaceText(Integer("Image Tweaking", 0), "20"); }, note("tweaked"),
                   [] { ClickButton("&Update Preset"); }, answer("&Yes"), answer("&No"),
                   [] {
                       // No third question: the loop ended with No.
                       seen.push_back(ButtonNamed("&No") ? "asked again" : "done");
                       // OK stores the edited settings, so the layer ends up equal to the updated
                       // first Alpha, name included.
                       ClickButton("&OK");
                   },
                   [] {
                       seen.push_back("layer " + Describe(Scenario::Get().LayerOptions()));
                       KeepGoing();
                   }});
    RunProgramHere(Client, steps);
    EXPECT_EQ(Scenario::Get().Error, "");
    Options alpha = presets[0];
    alpha.LuminanceDelta = 20;
    // Deleting Beta when no unnamed preset exists puts one at the end with Beta's settings:
    // b.example/t is not involved, only b.example and zoom 4-8, under the name " ".
    Options unnamed = presets[2];
    unnamed.Name = " ";
    EXPECT_EQ(Joined(seen), Joined({
                                "opened <Alpha><Alpha><Beta> selected <Beta>",
                                "asked, &Yes",
                                "deleted <Alpha><Alpha>< > selected < >",
                                "ticked <Alpha><Alpha>< > selected <Alpha>",
                                "tweaked <Alpha><Alpha>< > selected < >",
                                "asked, &Yes",
                                "asked, &No",
                                "done",
                                "layer " + Describe(alpha),
                            }));
    Dialog::PresetsType stored;
    EXPECT_TRUE(Dialog::ReadPresetsFile(Dialog::GetPresetsFileName(), stored));
    Dialog::PresetsType expected;
    expected.Append(alpha);
    expected.Append(presets[1]);
    expected.Append(unnamed);
    EXPECT_EQ(Describe(stored), Describe(expected));
}

// ---- The scenarios started from their own folders ----

TEST(KVGISxKVF_SlippyMapMapLayerOptionsDialogBox, OKStoresTheTypedSettingsAndCancelPutsEverythingBack) {
    // Runs the scenario in a folder of its own and expects status 0. The scenario is named by
    // plain text, so renaming it means changing this string as well; the same goes for the tests
    // below.
    OwnProgramFolder folder;
    EXPECT_EQ(folder.Run("SlippyMapDialogScenario.OKStoresTheTypedSettingsAndCancelPutsEverythingBack"), 0);
}

TEST(KVGISxKVF_SlippyMapMapLayerOptionsDialogBox,
     PresetOperationsWriteAValidFileAndCancelStillRestoresTheLayer) {
    OwnProgramFolder folder;
    EXPECT_EQ(
        folder.Run("SlippyMapDialogScenario.PresetOperationsWriteTheFileAndCancelStillRestoresTheLayer"), 0);
    // The folder object must still exist here, as the file that the finished run left in it is
    // examined next.
    const std::string file = folder.File("SlippyMapPresets.dat").string();
    // Ends the test at once if there is no file, since validating it would then mean nothing.
    ASSERT_TRUE(std::filesystem::exists(file));
    // Written through a temporary file beside it: nothing else is left in the folder.
    for (const auto &entry : std::filesystem::directory_iterator(folder.Root))
        EXPECT_TRUE(entry.path().extension() != ".tmp") << entry.path();
    // Without xmllint the test prints a note and goes on, so a pass on such a machine says nothing
    // about the DTD.
    if (!sondrel_test::HaveProgram("xmllint")) {
        std::printf("xmllint (libxml2-utils) is not installed: the presets file was not validated\n");
    } else {
        const std::string dtd = std::string(SONDREL_SOURCE_DIR) + "/lib/KVXREG/KVXREG_RegistryDTD.dtd";
        EXPECT_EQ(sondrel_test::XmllintStatus(file, dtd), 0);
    }
}

TEST(KVGISxKVF_SlippyMapMapLayerOptionsDialogBox, PresetsFileOfAnotherTypeStopsTheDialogAndStaysUntouched) {
    OwnProgramFolder folder;
    // Well-formed XML whose root element is not a registry, so it is the kind of document that is
    // refused and not broken syntax.
    const std::string other = "<?xml version=\"1.0\"?>\n<not_a_registry>presets</not_a_registry>\n";
    // The unnamed stream is closed at the end of this statement, so the whole text is on disk
    // before the scenario starts.
    std::ofstream(folder.File("SlippyMapPresets.dat"), std::ios::binary) << other;
    EXPECT_EQ(folder.Run("SlippyMapDialogScenario.PresetsFileOfAnotherTypeStopsTheDialog"), 0);
    // Compares every byte, so even rewriting the same content with other line ends would fail.
    EXPECT_EQ(FileText(folder.File("SlippyMapPresets.dat").string()), other);
}

TEST(KVGISxKVF_SlippyMapMapLayerOptionsDialogBox, StoredValuesOutsideTheLimitsShowClamped) {
    OwnProgramFolder folder;
    EXPECT_EQ(
        folder.Run(
            "SlippyMapDialogScenario.StoredValuesOutsideTheLimitsShowClampedAndMatchingPresetIsSelected"),
        0);
}

TEST(KVGISxKVF_SlippyMapMapLayerOptionsDialogBox,
     UpdateAsksForEachPresetOfTheNameAndDeleteAppendsTheUnnamedOne) {
    OwnProgramFolder folder;
    EXPECT_EQ(
        folder.Run("SlippyMapDialogScenario.UpdateAsksForEachPresetOfTheNameAndDeleteAppendsTheUnnamedOne"),
        0);
}
