// The web-tile presets in a string-list dropdown: each shown by its name, two presets of one name
// but different settings being two choices that letters step through in list order, equal
// presets of which only the first is ever chosen, stepping that stops at both ends, the widest
// name sizing the text, and Control with a letter left to the dropdown base.

#include "KVGISxKVFInputTestSupport.h"
#include "KVGISxKVF_SlippyMapMapLayerOptionsList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PresetDropdown = KVF_ParameterizedStringListDropdownGlyph<KVGIS_SlippyMapMapLayerOptions>;

KVGIS_SlippyMapMapLayerOptions Preset(const char *name, const char *prefix = "tiles.example.org") {
    KVGIS_SlippyMapMapLayerOptions o;
    o.Name = name;
    o.TileURLPrefix = prefix;
    return o;
}

// Alpha, Beta, Bravo, a second Beta on another server, Gamma and Gamma again.
const std::vector<KVGIS_SlippyMapMapLayerOptions> &Presets() {
    static const std::vector<KVGIS_SlippyMapMapLayerOptions> presets = {
        Preset("Alpha"), Preset("Beta"), Preset("Bravo"), Preset("Beta", "other.example.org"),
        Preset("Gamma"), Preset("Gamma")};
    return presets;
}

PresetDropdown *MakeDropdown() {
    auto *d = new PresetDropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    for (const auto &p : Presets())
        d->AddElement(p);
    return d;
}

} // namespace

TEST(KVGISxKVF_SlippyMapMapLayerOptionsList, PresetsAreShownByNameAndTheFirstOfEqualOnesIsChosen) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    PresetDropdown *d = MakeDropdown();
    root.AddChild(d);
    EXPECT_EQ(d->GetValueByIndex(), 0) << "the first preset added is chosen";
    d->SetValueByIndex(3);
    EXPECT_EQ(Str(d->GetTextEditGlyph()->GetText()), "Beta");
    EXPECT_EQ(d->GetValueByIndex(), 3) << "same name, other server: another choice";
    d->SetValueByIndex(5);
    EXPECT_EQ(d->GetValueByIndex(), 4) << "an equal preset is found at its first place";

    d->UpdateDesiredSize();
    KVF_DropdownControl_TextPermanentGlyph probe;
    root.AddChild(&probe);
    probe.SetFixedSize("Gamma", 1, KVF_TextEditGlyph::HorizontallyFixed, KVF_TextEditGlyph::VerticallyFixed);
    probe.UpdateDesiredSize();
    EXPECT_EQ(d->GetTextEditGlyph()->GetDesiredSize().Natural.x, probe.GetDesiredSize().Natural.x);
    root.RemoveChild(&probe);
    root.DeleteChildren();
}

TEST(KVGISxKVF_SlippyMapMapLayerOptionsList, LettersStepThroughEqualNamesAndArrowsStopAtTheEnds) {
    RUN_IN_A_FRESH_PROCESS();
    static PresetDropdown *dropdown = nullptr;
    static PlacingRecorder *recorder = nullptr;
    static std::vector<std::string> states;
    const auto note = [] {
        states.push_back(std::to_string(dropdown->GetValueByIndex()) + ":" +
                         Str(dropdown->GetTextEditGlyph()->GetText()) + "[" + Joined(recorder->Log) + "]");
        recorder->Log.clear();
    };
    const auto type = [note](UINT key) {
        return [note, key] {
            note();
            TypeKeyAndGoOn(key);
        };
    };
    RunProgramHere(
        [] {
            recorder = new PlacingRecorder;
            dropdown = MakeDropdown();
            recorder->Add(dropdown, KVF_Rectangle(20, 20, 150, 22));
            return recorder;
        },
        {
            [] {
                dropdown->SetValueByIndex(1);
                dropdown->PutOnFocusPath();
                KeepGoing();
            },
            type('B'),
            type('B'),
            type('B'),
            type('A'),
            type(VK_UP),
            type('X'),
            [note] {
                note();
                W32SI_PressKey(VK_CONTROL, TRUE);
                W32SI_TypeKey('G');
                W32SI_PressKey(VK_CONTROL, FALSE);
                KeepGoing();
            },
            type('G'),
            type(VK_DOWN),
            type(VK_DOWN),
            type(VK_UP),
            [note] {
                note();
                KeepGoing();
            },
        });
    // Down from the first Gamma reaches the equal second one, which is no change.
    EXPECT_EQ(Joined(states),
              "1:Beta[] 2:Bravo[change] 3:Beta[change] 1:Beta[change] 0:Alpha[change] "
              "0:Alpha[] 0:Alpha[] 0:Alpha[] 4:Gamma[change] 4:Gamma[] 4:Gamma[] 3:Beta[change]");
}
