// The altitude input on the headless display: the value it shows and gives back, the reference
// picked by typing A or M but not by Control with it, and the focus moved into the value by a
// click on the units label.

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "Dravik_AltitudeInputGlyph.h"

#include "KVF_NumericInputGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
Dravik_AltitudeInputGlyph *Input = nullptr;
std::vector<std::string> Notes;
std::string LabelText;

void Click(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
    KeepGoing();
}

void NoteValue() {
    const Dravik_Altitude value = Input->GetValue();
    Notes.push_back(std::to_string(static_cast<int>(value.GetMagnitude())) + " " +
                    Dravik_AltitudeReferenceToName(value.GetReference()).GetCharPtr());
    KeepGoing();
}

void NoteWhereFocus() {
    Notes.push_back(Input->GetValueInput()->GetNumberInput()->IsOnFocusPath() ? "value-focused"
                                                                              : "elsewhere");
    KeepGoing();
}

void Type(const char *text) {
    W32SI_TypeText(text);
    KeepGoing();
}

void TypeControlA() {
    W32SI_PressKey(VK_CONTROL, TRUE);
    W32SI_TypeKey('A');
    W32SI_PressKey(VK_CONTROL, FALSE);
    KeepGoing();
}

KVF_Glyph *MakeClient() {
    auto *recorder = new PlacingRecorder;
    Input = new Dravik_AltitudeInputGlyph(Dravik_AltitudeInputGlyph::Option_ShowUnitsLabel);
    // 304.8 m in the new case's feet.
    Input->SetValue(Dravik_Altitude(304.8, Dravik_AltitudeReference_MSL));
    recorder->Add(Input, KVF_Rectangle(20, 20, 320, 30));
    return recorder;
}

void NoteLabel() {
    LabelText = Input->GetUnitsLabel()->GetText().GetCharPtr();
    KeepGoing();
}

void TakeScreenshot() {
    std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
    W32SI_SaveScreenPng((std::string(SONDREL_BINARY_DIR) + "/demo/dravik-altitude-input.png").c_str(),
                        nullptr);
    KeepGoing();
}
} // namespace

TEST(AltitudeInputGlyph, TypingPicksTheReferenceAndTheUnitsLabelFocusesTheValue) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    RunProgramHere(MakeClient,
                   {NoteValue, NoteLabel, TakeScreenshot,
                    [] {
                        // The control itself holds the focus: no inner control takes
                        // the keys first.
                        Input->PutOnFocusPath();
                        Input->SetFocusChild(nullptr);
                        KeepGoing();
                    },
                    TypeControlA, NoteValue, [] { Type("A"); }, NoteValue, [] { Type("m"); }, NoteValue,
                    [] { Type("a"); }, NoteValue, [] { Click(Input->GetReferenceDropdown()); },
                    [] {
                        W32SI_TypeKey(VK_ESCAPE);
                        KeepGoing();
                    },
                    NoteWhereFocus, [] { Click(Input->GetUnitsLabel()); }, NoteWhereFocus});
    EXPECT_EQ(Joined(Notes), "304 MSL 304 MSL 304 AGL 304 MSL 304 AGL elsewhere value-focused");
    // The units label names the new case's short-distance units.
    EXPECT_STREQ(LabelText.c_str(), "ft");
}
