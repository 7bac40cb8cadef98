// The pads' elevation rows through the editor's panes, for static and VTOL pads alike: switching to
// "Same as case reference point" disables the manual elevation and keeps it in the pad, switching
// back shows it again; the VTOL pad's page always ends with its note.
#include "DravikPageTestSupport.h"

#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_VTOLPad.h"

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

// Written by the setup inside RunEditor and read by the later steps. A function static lets those
// lambdas reach it without a capture.
KV_UID &PadId() {
    static KV_UID id;
    return id;
}

// Looks the pad up again on every call, so State() reads what the case holds at that moment.
// PadId() must already name a pad in the current case, because the result is dereferenced
// unchecked. The base class serves both pad types.
Dravik_PadChunk &Pad() {
    return *dynamic_cast<Dravik_PadChunk *>(Dravik_GetCurrentCase()->GetChunkByInstanceId(PadId()));
}

// The choice of method and the manual value's input share the label "&Elevation"; only the glyph
// type given to Find tells them apart.
KVF_ExclusiveAlternativeControlGroupGlyph *Method() {
    return Find<KVF_ExclusiveAlternativeControlGroupGlyph>("&Elevation");
}

// Index 0 is "Same as case reference point" and index 1 the manual elevation, the same numbers
// State() prints as the method. Gives null while the control is not found.
KVF_Glyph *MethodButton(int32_t index) {
    KVF_ExclusiveAlternativeControlGroupGlyph *method = Method();
    return method ? method->GetButton(index) : nullptr;
}

// Puts the pad's stored values beside what the page shows, so one text proves both: 30.48 m in the
// pad reads as 100 in the input, in feet. A missing input gives "off ?" instead of a crash.
std::string State() {
    auto *manual = Find<KVPUxKVF_ValueWithUnitsInputGlyph>("&Elevation");
    return "method " + std::to_string(int(Pad().GetElevationMethod())) + " manual " +
           Num(Pad().GetElevation_Manual()) + " input " + (manual && manual->IsEnabled() ? "on " : "off ") +
           (manual ? Str(manual->GetNumberInput()->GetText()) : "?");
}

} // namespace

TEST(PadPages, TheManualElevationSurvivesSwitchesOfTheMethod) {
    SKIP_UNLESS_FRESH_PROCESS();
    for (KV_UID (*type)() : {Dravik_GetStaticPadChunkTypeId, Dravik_GetVTOLPadChunkTypeId}) {
        // Static, so that the lambdas below can name it without capturing; the loop variable
        // itself would need a capture. It is set anew on each round, before the editor runs.
        static KV_UID (*padType)();
        padType = type;
        const auto note = [] {
            Note(State());
            KeepGoing();
        };
        EXPECT_EXIT(
            RunEditor(
                [](Dravik_Case &c) {
                    // Kaldo is one of the models that use VTOL pads.
                    Dravik_GetSite(c)->SetNoiseModels(
                        Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Kaldo));
                    auto *pad = dynamic_cast<Dravik_PadChunk *>(c.AddChunk(padType(), KV_UID()));
                    pad->SetInstanceName("PAD");
                    pad->SetElevationMethod(Dravik_PadChunk::ElevationMethod_Manual);
                    // 100 ft.
                    pad->SetElevation_Manual(30.48);
                    PadId() = pad->GetInstanceId();
                },
                Dravik_ViewId(),
                {[] {
                     Dravik_GoToView(Dravik_ViewId(padType(), PadId()));
                     KeepGoing();
                 },
                 Idle(), note, ClickLater([] { return MethodButton(0); }), Idle(), Idle(), note,
                 ClickLater([] { return MethodButton(1); }), Idle(), Idle(), note,
                 [] {
                     // The page may hold several text glyphs, so one match is enough. Searching
                     // backwards from position 0 makes this a test of the beginning only; the note
                     // may go on after it.
                     bool noted = false;
                     for (KVF_SimpleBreakingTextDisplayGlyph *t :
                          AllOnPage<KVF_SimpleBreakingTextDisplayGlyph>())
                         noted =
                             noted ||
                             Str(t->GetText())
                                     .rfind("Note: Tessam does not currently support VTOL pads.  ", 0) == 0;
                     // The expected text is searched for within the output, and "no note;"
                     // contains "note;". The two still differ, because the word must directly
                     // follow the last "input on 100;".
                     Note(noted ? "note" : "no note");
                     KeepGoing();
                 }}),
            ::testing::ExitedWithCode(0),
            std::string("method 1 manual 30.48 input on 100;method 0 manual 30.48 input off 100;"
                        "method 1 manual 30.48 input on 100;") +
                (type == Dravik_GetVTOLPadChunkTypeId ? "note;" : "no note;"));
    }
}
