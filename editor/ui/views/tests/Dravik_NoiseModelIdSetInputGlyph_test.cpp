// The noise-model check boxes on the headless display: the value they show and give back, and
// their refusal of an empty choice once the focus has left them.

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "Dravik_NoiseModelIdSetInputGlyph.h"

#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_ValidationFailure.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Drives the noise-model input with simulated clicks in a running program and collects what it
// observes in Notes, which the test compares as one joined string at the end. MakeClient builds
// the glyph tree and fills Input and Elsewhere, so the steps can use those pointers only after
// RunProgramHere has called it. Each step ends in KeepGoing, either directly or through Click,
// NoteValidation or Screenshot.
Dravik_NoiseModelIdSetInputGlyph *Input = nullptr;
KVF_StandardTextButtonGlyph *Elsewhere = nullptr;
std::vector<std::string> Notes;

void Click(KVF_Glyph *glyph) {
    // The click point is in screen coordinates, 8 in from the left edge and halfway down, so it
    // stays near the left end however wide the control is.
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + 8, r.y + r.height / 2, VK_LBUTTON);
    KeepGoing();
}

void NoteValidation() {
    try {
        Input->ValidateSelf();
        Notes.push_back("valid");
    } catch (const KVF_ValidationFailureException &e) {
        // A refusal becomes a note instead of leaving the step, so KeepGoing below is still
        // reached.
        Notes.push_back(std::string(e.GetName().GetCharPtr()) + ": " + e.GetDescription().GetCharPtr());
    }
    KeepGoing();
}

KVF_Glyph *MakeClient() {
    auto *recorder = new PlacingRecorder;
    Input = new Dravik_NoiseModelIdSetInputGlyph;
    // The extra 64 shows that a bit beside Tessam's is given back too: the first note is 65, and
    // 67 once Rivvel is checked.
    Input->SetValue(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam | 64));
    Elsewhere = new KVF_StandardTextButtonGlyph("  Elsewhere  ");
    recorder->Add(Input, KVF_Rectangle(10, 10, 760, 170));
    recorder->Add(Elsewhere, KVF_Rectangle(10, 240, 120, 28));
    return recorder;
}

void Screenshot() {
    std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
    W32SI_SaveScreenPng((std::string(SONDREL_BINARY_DIR) + "/demo/dravik-noise-models.png").c_str(), nullptr);
    KeepGoing();
}
} // namespace

TEST(NoiseModelIdSetInputGlyph, RefusesNoModelOnlyWhenTheFocusIsElsewhere) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    RunProgramHere(MakeClient, {[] {
                                    Notes.push_back(std::to_string(Input->GetValue().GetBits()));
                                    Notes.push_back(Input->GetCheckBox(Dravik_NoiseModelId_Tessam)->GetValue()
                                                        ? "T"
                                                        : "-");
                                    KeepGoing();
                                },
                                [] { Click(Input->GetCheckBox(Dravik_NoiseModelId_Rivvel)); },
                                [] {
                                    Notes.push_back(std::to_string(Input->GetValue().GetBits()));
                                    KeepGoing();
                                },
                                Screenshot, [] { Click(Input->GetCheckBox(Dravik_NoiseModelId_Rivvel)); },
                                [] { Click(Input->GetCheckBox(Dravik_NoiseModelId_Tessam)); }, NoteValidation,
                                [] { Click(Elsewhere); }, NoteValidation,
                                [] { Click(Input->GetCheckBox(Dravik_NoiseModelId_Kaldo)); },
                                [] { Click(Elsewhere); }, NoteValidation});
    // The first "valid" comes with Rivvel and Tessam both unchecked but the focus still inside the
    // input; the same state is refused after the click on Elsewhere, and checking Kaldo makes it
    // valid again.
    EXPECT_EQ(Joined(Notes),
              "65 T 67 valid No noise models are selected: Please select at least one noise model. valid");
}
