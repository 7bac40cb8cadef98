// The Tessam-to-Orvat conversion tool: turns the selected flight profiles that fly a Tessam flyover
// aircraft into profiles of an Orvat aircraft the analyst picks. Each segment's Orvat power is the
// numeric part of its displayed Tessam power setting, and its Orvat configuration follows the
// setting's interpolation code (a static run-up first segment gets a run-up configuration). The
// Tessam power-setting tokens are kept. Profiles of other aircraft are skipped; the tool checks
// neither the chosen name nor the resulting powers, which the case check reports.

#include "Dravik_ChunkTools.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_Noisefile.h"
#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_Orvat.h"
#include "Dravik_RunUtils.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_ListPane.h"
#include "Dravik_ViewId.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_MenuElement.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_Assert.h"
#include "KV_MD4.h"
#include "KV_Registry.h"

namespace {

constexpr char SourceFile[] = "editor/ui/mainwindow/Dravik_ChunkTools_TessamToOrvatProfileConversion";
constexpr char DialogName[] = "Dravik_ChunkTools_TessamToOrvatFlightProfileConversionToolDialogBox";
constexpr char AircraftKey[] = "NewOrvatAircraft";
// Used until a choice has been remembered. It goes through the same membership test as a
// remembered name, so it need not be a listed aircraft.
constexpr char DefaultAircraft[] = "dummy";
constexpr uint32_t GivenSize = 0xC99;

using Configuration = Dravik_Orvat_AircraftConfigurationType;

KV_String Name(Configuration c) {
    return Dravik_Orvat_AircraftConfigurationTypeToName(c);
}

// The dialog's account of the conversion table.
KV_String Explanation() {
    // This wording repeats by hand the rules in FlightConfiguration and RunupConfiguration, so a
    // change to either must be made here too. Only the configuration names are looked up and
    // follow by themselves.
    return KV_String("The following changes will be made to the selected flight profile(s):\n\n"
                     "  - the aircraft will be set to the Orvat aircraft specified above\n\n"
                     "  - the Orvat power of each segment will be set to the numeric portion\n"
                     "    of the Tessam power setting\n\n"
                     "  - Variable power settings will be set to Orvat's \"") +
           Name(Dravik_Orvat_AircraftConfiguration_Clean) +
           "\" configuration\n\n  - Parallel power settings will be set to Orvat's \"" +
           Name(Dravik_Orvat_AircraftConfiguration_FlapsAndGearDown) +
           "\" configuration\n\n  - Fixed power settings will be set to Orvat's \"" +
           Name(Dravik_Orvat_AircraftConfiguration_AfterburnerClean) +
           "\" configuration\n\n  - Runup power settings will be set to Orvat's \"" +
           Name(Dravik_Orvat_AircraftConfiguration_StaticRunup) + "\" or \"" +
           Name(Dravik_Orvat_AircraftConfiguration_AfterburnerStaticRunup) +
           "\"\n    configuration, depending on whether the Tessam power setting is fixed\n";
}

// Shows the aircraft dropdown, a gap and the explanation, in that order. It neither reads nor
// writes the remembered name itself: the function that runs it passes the name in and stores the
// new choice.
class ConversionDialogBox : public KVF_SimpleDialogBox {
public:
    ConversionDialogBox(KV_RegistryFolder *folder, const KV_String &remembered)
        : KVF_SimpleDialogBox("Tessam-to-Orvat Flight Profile Conversion Tool", ButtonsBelowRight, false) {
        AddHelpTopic("Dravik_ObjectTools_id", 0);
        AddHelpTopic("Dravik_TessamToOrvatFlightProfileConversionTool_id", 0);
        SetUserConfigurationFolder(folder);
        Aircraft = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
            KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
        // The list holds the flyover aircraft of the Orvat model, substitution names included, so
        // a chosen name can itself be a substitution.
        for (auto it = Dravik_GetAircraftNames_Flyover(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Orvat),
                                                       Dravik_Aircraft_Substitutions_Include);
             it.IsValid(); it.Increment())
            Aircraft->AddElement(it.Value());
        // A remembered name can be missing from today's list. It is then not set, and the dropdown
        // keeps whatever selection it has by itself.
        if (Aircraft->IsMember(remembered))
            Aircraft->SetValue(remembered);
        AddToClientArea(Aircraft,
                        "The selected Tessam flight profile(s) will be converted to this Orvat aircraft:");
        // A gap of the framework's smallest space: every component of its size is given.
        auto *gap = new KVF_DesiredSizeModificationGlyph(
            new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left), GivenSize);
        const KVF_Point height(0, KVF_GetSizeMetric(KVF_SizeMetric_Space1).y);
        // The one point is passed for all three sizes, so the gap has no room to stretch or
        // shrink.
        gap->SetDesiredSize(height, height, height);
        AddToClientArea(gap, KV_String());
        auto *text = new KVF_SimpleBreakingTextDisplayGlyph(Explanation());
        // The explanation carries its own line feeds and indents, which wrapping at the glyph's
        // width would spoil.
        text->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
        AddToClientArea(text, KV_String());
    }

    // Empty when the list is empty.
    KV_String GetValue() const { return Aircraft->GetValue(); }

private:
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Aircraft = nullptr;
};

// The chosen aircraft, remembered on OK; Cancel throws the user's cancel.
KV_String TessamToOrvatFlightProfileConversionToolDialogBox() {
    KV_RegistryFolder *folder = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(DialogName);
    ConversionDialogBox dialog(folder, KV_GetString(folder, AircraftKey, DefaultAircraft));
    // Cancel leaves by exception here, so the lines below run only after OK and a cancelled dialog
    // does not replace the remembered aircraft.
    dialog.Run();
    const KV_String chosen = dialog.GetValue();
    KV_SetString(folder, AircraftKey, chosen);
    return chosen;
}

// Gives the configuration for a segment in flight. For a code outside the three cases it returns
// false and does not touch the output argument, so the caller decides what remains in force.
bool FlightConfiguration(Dravik_Noisefile_InterpolationCodeType code, Configuration &configuration) {
    switch (code) {
    case Dravik_Noisefile_InterpolationCode_Variable:
        configuration = Dravik_Orvat_AircraftConfiguration_Clean;
        return true;
    case Dravik_Noisefile_InterpolationCode_Parallel:
        configuration = Dravik_Orvat_AircraftConfiguration_FlapsAndGearDown;
        return true;
    case Dravik_Noisefile_InterpolationCode_Fixed:
        configuration = Dravik_Orvat_AircraftConfiguration_AfterburnerClean;
        return true;
    }
    // Reached only when no case matched, since each case returns. The return below is still needed
    // because the assertion may let execution go on.
    KV_AssertText(false, "false", SourceFile);
    return false;
}

// Only the fixed code is singled out. Every other code, variable and parallel included, gives the
// plain static run-up, so unlike FlightConfiguration this function has no failing case.
Configuration RunupConfiguration(Dravik_Noisefile_InterpolationCodeType code) {
    return code == Dravik_Noisefile_InterpolationCode_Fixed
               ? Dravik_Orvat_AircraftConfiguration_AfterburnerStaticRunup
               : Dravik_Orvat_AircraftConfiguration_StaticRunup;
}

// Reads all it needs about the old aircraft first, then sets the new one and rewrites the
// segments. The order matters: after SetAircraft the profile no longer names the Tessam aircraft
// that the power-setting lookups below depend on.
void ConvertProfile(Dravik_Chunk_FlightProfile &profile, const KV_String &orvatAircraft) {
    // Substitutions are resolved first, so a profile flying a substitution name is judged, and its
    // power settings are looked up, by the aircraft behind that name.
    const KV_String tessamAircraft = Dravik_Aircraft_ResolveSubstitutions(profile.GetAircraft());
    // Leaves before the first change, so a skipped profile keeps its aircraft and segments as they
    // were.
    if (!Dravik_IsTessamAircraft_Flyover(tessamAircraft))
        return;
    // Asked while the profile still has its old aircraft and segments, and used in the loop after
    // the aircraft has changed.
    const bool runup = Dravik_FirstSegmentIsStaticRunup(&profile);
    profile.SetAircraft(orvatAircraft);
    // A working copy: the conversions reach the profile only through SetSegments after the loop.
    Dravik_Chunk_FlightProfile::SegmentArray segments = profile.GetSegments();
    for (int32_t i = 0; i < segments.GetNumElements(); ++i) {
        Dravik_FlightProfileSegment &segment = segments[i];
        const Dravik_NoisefilePowerSettingToken &token = segment.GetNoisefilePowerSetting();
        // Only the first segment can be a run-up. Its token is read as a static setting, with no
        // noise suppressor, where the others are read as flyover settings. A fixed setting shown
        // as 90 becomes power 90 with the afterburner static run-up configuration here, but power
        // 90 with the afterburner clean configuration in any later segment.
        if (i == 0 && runup) {
            const auto shown = token.GetStaticPowerSettingToDisplay(
                Dravik_NoisefileFlavor_Tessam, tessamAircraft, profile.GetEngine(),
                Dravik_Noisefile_GetNoiseSuppressorName_None(), profile.GetPowerUnits());
            segment.SetOrvatPowerSetting(shown.Value);
            segment.SetOrvatAircraftConfiguration(RunupConfiguration(shown.InterpolationCode));
            continue;
        }
        // The displayed value depends on the profile's engine and power units, so the number
        // stored as Orvat power is the one shown in those units, taken over without conversion.
        const auto shown = token.GetFlyoverPowerSettingToDisplay(
            Dravik_NoisefileFlavor_Tessam, tessamAircraft, profile.GetEngine(), profile.GetPowerUnits());
        segment.SetOrvatPowerSetting(shown.Value);
        // Starts from the segment's present configuration, which stays in place if the code is not
        // recognised. The power above has been set by then either way.
        Configuration configuration = segment.GetOrvatAircraftConfiguration();
        if (FlightConfiguration(shown.InterpolationCode, configuration))
            segment.SetOrvatAircraftConfiguration(configuration);
    }
    profile.SetSegments(segments);
}

// The selection can hold ids that do not lead to a flight profile. The lookup gives null for them
// and they are passed over.
void ApplyToolToSelectedFlightProfiles(const KV_String &orvatAircraft) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    for (auto it = Dravik_GetSelectedChunkInstanceIds(); it.IsValid(); it.Increment())
        if (Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(it.Value(), current))
            ConvertProfile(*profile, orvatAircraft);
}

// The aircraft is asked for once and applied to the whole selection. The dialog comes before the
// first change, so cancelling it leaves every profile untouched.
void TessamToOrvatProfileConversion() {
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    const KV_String chosen = TessamToOrvatFlightProfileConversionToolDialogBox();
    ApplyToolToSelectedFlightProfiles(chosen);
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
}

class Dravik_StandardTextMenuElement_ChunkTools_TessamToOrvatProfileConversion
    : public KVF_StandardTextMenuElement {
public:
    Dravik_StandardTextMenuElement_ChunkTools_TessamToOrvatProfileConversion()
        : KVF_StandardTextMenuElement(
              "Tessam-to-Orvat Flight Profile Conversion Tool  (Run on Selected Flight Profiles)") {}

    bool RespondToSelection(uint64_t) override {
        TessamToOrvatProfileConversion();
        return true;
    }
};

} // namespace

void Dravik_ChunkTools_TessamToOrvatProfileConversion_UpdateMenuHash(KV_Hasher &hasher) {
    Dravik_ChunkTools_HashCurrentViewType(hasher);
}

// Two conditions must hold for the entry to appear: the view shows flight profiles, and the case's
// site lists Orvat among its noise models. A case without a site counts as not using Orvat.
void Dravik_ChunkTools_TessamToOrvatProfileConversion_UpdateChunkToolsMenu(KVF_GroupMenuElement *group) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    if (Dravik_GetViewState(current)->GetViewId().GetViewTypeId() != Dravik_GetFlightProfileChunkTypeId())
        return;
    const Dravik_Chunk_Site *site = Dravik_GetSite(current);
    if (!site || !site->GetNoiseModels().Contains(Dravik_NoiseModelId_Orvat))
        return;
    group->Add(new Dravik_StandardTextMenuElement_ChunkTools_TessamToOrvatProfileConversion(),
               KVF_MenuElement::AddPosition_LastChild);
}
