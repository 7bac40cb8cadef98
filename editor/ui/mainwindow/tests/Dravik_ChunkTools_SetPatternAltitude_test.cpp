// The pattern-altitude tool run from its Tools menu entry on the flight profile view, with every
// profile selected in the list pane and its dialog answered as a user would. Closed-pattern
// profiles have their top level moved (a segment within a millimetre of the top counts as flown
// at it); arrival, departure and interfacility profiles and an empty profile stay as they were. The
// dialog opens with 609.6 m the first time and with the last OK's altitude after it; Cancel
// changes nothing; each run is one undo step that redo repeats.
#include "DravikPageTestSupport.h"

#include "Dravik_ChunkList.h"
#include "Dravik_ChunkTools.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Subsystem_ListPane.h"
#include "Dravik_Subsystem_Undo.h"

#include "KVF_MenuElement.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace pagetest;

namespace {

struct Profile {
    const char *Name;
    Dravik_FlightTrackTypeType Track;
    std::vector<double> Heights; // above ground, metres
};

const Profile Profiles[] = {
    {"P1", Dravik_FlightTrackType_ClosedPattern, {0, 300, 300, 0}},
    {"P2", Dravik_FlightTrackType_ClosedPattern, {0, 300, 299.9995, 0}},
    {"P3", Dravik_FlightTrackType_Arrival, {0, 300, 300, 0}},
    {"P4", Dravik_FlightTrackType_Departure, {0, 300, 300, 0}},
    {"P5", Dravik_FlightTrackType_Interfacility, {0, 300, 300, 0}},
    {"P6", Dravik_FlightTrackType_ClosedPattern, {}},
};

KV_UID &FirstProfile() {
    static KV_UID id;
    return id;
}

void CaseWithProfiles(Dravik_Case &c) {
    for (const Profile &p : Profiles) {
        Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(c);
        track->SetInstanceName(KV_String("T") + p.Name);
        track->SetFlightTrackType(p.Track);
        Dravik_Chunk_FlightProfile *profile = p.Name == std::string("P1")
                                                  ? Dravik_AddFlightProfile(FirstProfile(), c)
                                                  : Dravik_AddFlightProfile(c);
        profile->SetInstanceName(p.Name);
        profile->SetFlightTrack(track->GetInstanceId());
        Dravik_Chunk_FlightProfile::SegmentArray segments;
        for (double h : p.Heights) {
            Dravik_FlightProfileSegment s;
            s.SetAltitude(Dravik_Altitude(h, Dravik_AltitudeReference_AGL));
            segments.Append(s);
        }
        profile->SetSegments(segments);
    }
}

// "P1 0 400 400 0, P2 ..." with every height as %g writes it.
std::string Heights() {
    std::string text;
    for (const Profile &p : Profiles) {
        const Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(p.Name, *Dravik_GetCurrentCase());
        text += std::string(text.empty() ? "" : ", ") + p.Name;
        const Dravik_Chunk_FlightProfile::SegmentArray &segments = profile->GetSegments();
        for (int32_t i = 0; i < segments.GetNumElements(); ++i)
            text += " " + Num(segments[i].GetAltitude().GetMagnitude()) +
                    (segments[i].GetAltitude().GetReference() == Dravik_AltitudeReference_AGL ? "" : "msl");
    }
    return text;
}

KVPUxKVF_ValueWithUnitsInputGlyph *DialogInput() {
    auto inputs = dravik_dialog_test::InFrontDialog<KVPUxKVF_ValueWithUnitsInputGlyph>();
    return inputs.empty() ? nullptr : inputs[0];
}

// Runs the tool from its menu entry; the dialog shows the altitude it opens with (in metres); the
// altitude is typed in the input's display unit and OK pressed, or the dialog is cancelled (a
// negative altitude).
Steps RunTool(double altitude) {
    return {[] {
                Dravik_Subsystem_ListPane_GetListPaneGlyph()->GetChunkList()->MultiselectAll();
                RunLater([] {
                    KVF_GroupMenuElement group;
                    Dravik_ChunkTools_SetPatternAltitude_UpdateChunkToolsMenu(&group);
                    auto *entry = dynamic_cast<KVF_StandardTextMenuElement *>(group.GetFirstChild());
                    try {
                        entry->RespondToSelection(0);
                    } catch (const KV_CancelCurrentOperationException &) {
                        Note("cancelled");
                    }
                });
            },
            [altitude] {
                KVPUxKVF_ValueWithUnitsInputGlyph *input = DialogInput();
                if (!input) {
                    Note("no dialog");
                    KeepGoing();
                    return;
                }
                Note("opens with " + Num(input->GetValue()));
                if (altitude < 0) {
                    TypeKeyAndGoOn(VK_ESCAPE);
                    return;
                }
                dravik_dialog_test::ClickOn(input->GetNumberInput());
            },
            [altitude] {
                if (altitude < 0) {
                    KeepGoing();
                    return;
                }
                W32SI_TypeKey(VK_HOME);
                W32SI_PressKey(VK_SHIFT, TRUE);
                W32SI_TypeKey(VK_END);
                W32SI_PressKey(VK_SHIFT, FALSE);
                char typed[64];
                std::snprintf(typed, sizeof typed, "%.12g", DialogInput()->GetUnits().FromBase(altitude));
                W32SI_TypeText(typed);
                TypeKeyAndGoOn(VK_RETURN);
            },
            Idle(),
            [] {
                Note(Heights());
                KeepGoing();
            }};
}

Step Do(const char *what, void (*action)()) {
    return [what, action] {
        action();
        Note(std::string(what) + " " + Heights());
        KeepGoing();
    };
}

} // namespace

TEST(PatternAltitudeTool, MovesTheTopLevelOfClosedPatternsOnlyAndIsOneUndoStep) {
    RUN_IN_A_FRESH_PROCESS();
    FirstProfile() = KV_UID::GenerateUnique();
    Steps steps = RunTool(300);
    steps = Then(steps, RunTool(400));
    steps = Then(steps, RunTool(-1));
    steps = Then(steps, RunTool(200));
    steps = Then(steps, {Do("undo", Dravik_Subsystem_Undo_Undo), Do("redo", Dravik_Subsystem_Undo_Redo)});
    const std::string others = ", P3 0 300 300 0, P4 0 300 300 0, P5 0 300 300 0, P6;";
    EXPECT_EXIT(RunEditor(CaseWithProfiles,
                          Dravik_ViewId(Dravik_GetFlightProfileChunkTypeId(), FirstProfile()), steps),
                ::testing::ExitedWithCode(0),
                "opens with 609.6;P1 0 300 300 0, P2 0 300 300 0" + others +
                    "opens with 300;P1 0 400 400 0, P2 0 400 400 0" + others +
                    "opens with 400;cancelled;P1 0 400 400 0, P2 0 400 400 0" + others +
                    "opens with 400;P1 0 200 200 0, P2 0 200 200 0" + others +
                    "undo P1 0 400 400 0, P2 0 400 400 0" + others + "redo P1 0 200 200 0, P2 0 200 200 0" +
                    others);
}
