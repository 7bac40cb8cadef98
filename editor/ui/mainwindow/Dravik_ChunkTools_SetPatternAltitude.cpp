// The pattern-altitude tool: on the flight profile view it moves the top level of every selected
// closed-pattern flight profile to one altitude above ground, remembered for the next run. The
// highest height above ground among a profile's segments is its pattern altitude: raising it lifts
// the segments flown at that level (within a millimetre), lowering it brings every segment above
// the new altitude down to it. Changed segments are stored above ground level.

#include "Dravik_ChunkTools.h"

#include "Dravik_Altitude.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_Model.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_ListPane.h"
#include "Dravik_ViewId.h"

#include "KVF_LabelGlyph.h"
#include "KVF_MenuElement.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KV_MD4.h"
#include "KV_Registry.h"

#include <algorithm>

namespace {

constexpr char DialogName[] = "Dravik_ChunkTools_PatternAltitudeDialogBox";
constexpr char AltitudeKey[] = "PatternAltitude";
// 2000 feet.
constexpr double DefaultPatternAltitude = 609.6;
// Segments within this of the top level count as flown at it.
constexpr double TopLevelTolerance = 0.001;
constexpr int32_t AltitudeDigits = 6;

class PatternAltitudeDialogBox : public KVF_SimpleDialogBox {
public:
    PatternAltitudeDialogBox(KV_RegistryFolder *folder, double altitude)
        : KVF_SimpleDialogBox("Pattern Altitude Tool", ButtonsBelowRight, false) {
        AddHelpTopic("Dravik_ObjectTools_id", 0);
        AddHelpTopic("Dravik_PatternAltitudeTool_id", 0);
        SetUserConfigurationFolder(folder);
        Input = new KVPUxKVF_ValueWithUnitsInputGlyph(
            Dravik_GetMetrics(*Dravik_GetCurrentCase())->GetUnits_ShortDistance(), altitude,
            Dravik_GetMinHeightOrAltitude(), Dravik_GetMaxHeightOrAltitude(), AltitudeDigits, 0);
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        row->AddToRightEdge(Input);
        row->AddToRightEdge(new KVF_InlineStoredLabelGlyph(" AGL"));
        AddToClientArea(row, "Pattern altitude for selected closed pattern flight profiles:");
    }

    double GetValue() const { return Input->GetValue(); }

private:
    KVPUxKVF_ValueWithUnitsInputGlyph *Input = nullptr;
};

// Asks for the altitude; OK remembers it, Cancel throws the user's cancel.
double GetPatternAltitudeDialogBox() {
    KV_RegistryFolder *folder = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(DialogName);
    PatternAltitudeDialogBox dialog(folder, KV_GetDouble(folder, AltitudeKey, DefaultPatternAltitude));
    dialog.Run();
    const double altitude = dialog.GetValue();
    KV_SetDouble(folder, AltitudeKey, altitude);
    return altitude;
}

bool IsClosedPattern(const Dravik_Chunk_FlightProfile &profile, Dravik_Case &aCase) {
    const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(profile.GetFlightTrack(), aCase);
    return track && track->GetFlightTrackType() == Dravik_FlightTrackType_ClosedPattern;
}

void ApplyPatternAltitudeToSelectedClosedPatterns(double altitude) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    for (auto it = Dravik_GetSelectedChunkInstanceIds(); it.IsValid(); it.Increment()) {
        Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(it.Value(), current);
        if (!profile || !IsClosedPattern(*profile, current))
            continue;
        Dravik_Chunk_FlightProfile::SegmentArray segments = profile->GetSegments();
        double top = Dravik_GetMinHeightOrAltitude();
        for (int32_t i = 0; i < segments.GetNumElements(); ++i)
            top = std::max(top, Dravik_GetHeight_AGL(segments[i].GetAltitude(), current));
        const double threshold = std::min(altitude, top) - TopLevelTolerance;
        for (int32_t i = 0; i < segments.GetNumElements(); ++i)
            if (Dravik_GetHeight_AGL(segments[i].GetAltitude(), current) > threshold)
                segments[i].SetAltitude(Dravik_Altitude(altitude, Dravik_AltitudeReference_AGL));
        profile->SetSegments(segments);
    }
}

void SetPatternAltitude() {
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    const double altitude = GetPatternAltitudeDialogBox();
    ApplyPatternAltitudeToSelectedClosedPatterns(altitude);
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
}

class Dravik_StandardTextMenuElement_ChunkTools_SetPatternAltitude : public KVF_StandardTextMenuElement {
public:
    Dravik_StandardTextMenuElement_ChunkTools_SetPatternAltitude()
        : KVF_StandardTextMenuElement(
              "Pattern Altitude Tool  (Run on Selected Closed Pattern Flight Profiles)") {}

    bool RespondToSelection(uint64_t) override {
        SetPatternAltitude();
        return true;
    }
};

} // namespace

void Dravik_ChunkTools_SetPatternAltitude_UpdateMenuHash(KV_Hasher &hasher) {
    Dravik_ChunkTools_HashCurrentViewType(hasher);
}

void Dravik_ChunkTools_SetPatternAltitude_UpdateChunkToolsMenu(KVF_GroupMenuElement *group) {
    if (Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId().GetViewTypeId() !=
        Dravik_GetFlightProfileChunkTypeId())
        return;
    group->Add(new Dravik_StandardTextMenuElement_ChunkTools_SetPatternAltitude(),
               KVF_MenuElement::AddPosition_LastChild);
}
