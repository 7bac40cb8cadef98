// The Tessam-to-Orvat conversion tool on the flight profile view of a case that runs Orvat, run from
// its Tools menu entry with every profile selected: a profile of a Tessam aircraft gets the chosen
// Orvat aircraft and, per segment, the Orvat configuration of its power setting's interpolation
// code; a profile of an Orvat aircraft, the one just converted included, is skipped; Cancel
// changes nothing.
#include "DravikPageTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_Aircraft.h"
#include "Dravik_ChunkList.h"
#include "Dravik_ChunkTools.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Subsystem_ListPane.h"

#include "KVF_MenuElement.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

KV_UID &FirstProfile() {
    static KV_UID id;
    return id;
}

// P1 flies the default Tessam aircraft with a variable and a parallel power setting; P2 already
// flies an Orvat aircraft.
void CaseWithProfiles(Dravik_Case &c) {
    Dravik_GetSite(c)->SetNoiseModels(
        Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Orvat));
    const Dravik_Chunk_FlightTrack *track = AddTrack(c, Dravik_FlightTrackType_Arrival);
    Dravik_Chunk_FlightProfile *p1 = Dravik_AddFlightProfile(FirstProfile(), c);
    p1->SetInstanceName("P1");
    p1->SetAircraft(Dravik_GetDefaultTessamAircraft_Flyover());
    p1->SetFlightTrack(track->GetInstanceId());
    Dravik_Chunk_FlightProfile::SegmentArray segments;
    using Token = Dravik_NoisefilePowerSettingToken;
    for (Token::InterpolationCodeType code :
         {Token::InterpolationCode_Variable, Token::InterpolationCode_Parallel}) {
        Dravik_FlightProfileSegment s = Point({});
        Dravik_NoisefilePowerSettingToken token = s.GetNoisefilePowerSetting();
        token.SetInterpolationCode(code);
        s.SetNoisefilePowerSetting(token);
        segments.Append(s);
    }
    p1->SetSegments(segments);
    Dravik_Chunk_FlightProfile *p2 = Dravik_AddFlightProfile(c);
    p2->SetInstanceName("P2");
    p2->SetAircraft(Dravik_GetDefaultOrvatAircraft_Flyover());
    p2->SetFlightTrack(track->GetInstanceId());
}

// "P1 <aircraft>: clean, ..." for both profiles: the aircraft and each segment's configuration.
std::string Profiles() {
    std::string text;
    for (const char *name : {"P1", "P2"}) {
        const Dravik_Chunk_FlightProfile *p = Dravik_GetFlightProfile(name, *Dravik_GetCurrentCase());
        text += std::string(text.empty() ? "" : ", ") + name + " " + Str(p->GetAircraft()) + ":";
        for (int32_t i = 0; i < p->GetSegments().GetNumElements(); ++i) {
            const Dravik_FlightProfileSegment &s = p->GetSegments()[i];
            text +=
                " " + Str(Dravik_Orvat_AircraftConfigurationTypeToName(s.GetOrvatAircraftConfiguration()));
        }
    }
    return text;
}

// Runs the tool; the dialog's aircraft list is stepped by the given number of Down presses from
// the aircraft it opens with, then OK, or the dialog is cancelled (a negative number).
Steps RunTool(int downs) {
    return {
        [] {
            Dravik_Subsystem_ListPane_GetListPaneGlyph()->GetChunkList()->MultiselectAll();
            RunLater([] {
                KVF_GroupMenuElement group;
                Dravik_ChunkTools_TessamToOrvatProfileConversion_UpdateChunkToolsMenu(&group);
                try {
                    dynamic_cast<KVF_StandardTextMenuElement *>(group.GetFirstChild())->RespondToSelection(0);
                } catch (const KV_CancelCurrentOperationException &) {
                    Note("cancelled");
                }
            });
        },
        [downs] {
            auto dropdowns =
                dravik_dialog_test::InFrontDialog<KVF_ParameterizedStringListDropdownGlyph<KV_String>>();
            if (dropdowns.empty()) {
                Note("no dialog");
                KeepGoing();
                return;
            }
            Note("opens with " + Str(dropdowns[0]->GetValue()));
            if (downs < 0) {
                TypeKeyAndGoOn(VK_ESCAPE);
                return;
            }
            for (int i = 0; i < downs; ++i)
                W32SI_TypeKey(VK_DOWN);
            KeepGoing();
        },
        [downs] {
            if (downs >= 0)
                dravik_dialog_test::ClickDialogButton("  &OK  ");
            else
                KeepGoing();
        },
        Idle(),
        [] {
            Note(Profiles());
            KeepGoing();
        }};
}

} // namespace

TEST(TessamToOrvatTool, ConvertsTessamProfilesOnceAndRemembersTheAircraft) {
    RUN_IN_A_FRESH_PROCESS();
    FirstProfile() = KV_UID::GenerateUnique();
    Steps steps = RunTool(-1);
    steps = Then(steps, RunTool(0));
    steps = Then(steps, RunTool(0));
    EXPECT_EXIT(RunEditor(CaseWithProfiles,
                          Dravik_ViewId(Dravik_GetFlightProfileChunkTypeId(), FirstProfile()), steps),
                ::testing::ExitedWithCode(0),
                "opens with FW-35 ORVAT;cancelled;P1 CJ-700: clean clean, P2 FW-35 ORVAT:;"
                "opens with FW-35 ORVAT;P1 FW-35 ORVAT: clean flaps & gear down, P2 FW-35 ORVAT:;"
                "opens with FW-35 ORVAT;P1 FW-35 ORVAT: clean flaps & gear down, P2 FW-35 ORVAT:;");
}
