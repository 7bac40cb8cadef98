/*
 * Supplies the text symbols that describe one point of a flight profile. The constructor looks up
 * the profile in the current case and fills the texts once, leaving angles and power to two
 * helpers that choose by the aircraft's profile class. A static table ties each symbol to the
 * member holding its text, and both the symbol listing and the replacement walk that table, so a
 * symbol added there is listed and answered alike. Later changes to the profile do not reach a
 * replacer that already exists.
 */
#include "Dravik_StringSymbolReplacers.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_FlightProfileSegment.h"
#include "Dravik_Noisefile.h"
#include "Dravik_Orvat.h"
#include "Dravik_RunUtils.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_SequenceNameGenerator.h"
#include "KV_ToString.h"

namespace {
const char *const SourcePath = "editor/source/Dravik_StringSymbolReplacers";

using SymbolInfo = KV_StringSymbolReplacer_SymbolInfoType;
using Replacer = Dravik_StringSymbolReplacers_FlightProfileSegmentContext;

// A symbol and the text of the replacer that answers it.
struct PointSymbol {
    SymbolInfo Info;
    // A pointer to member rather than to a string, so one static table serves every replacer;
    // ProcessSymbol applies it to its own object.
    KV_String Replacer::*Text;
};
} // namespace

// The symbols in picker order; the dispersion widths come last.
struct Dravik_FlightProfileSegmentSymbols {
    // The size is repeated at the definition and must match the number of entries. Too many
    // entries do not compile, while too few would leave trailing entries with a null member
    // pointer.
    static const PointSymbol Table[23];
};

const PointSymbol Dravik_FlightProfileSegmentSymbols::Table[23] = {
    {{"SequenceLetter", "Sequence letter of profile point (a, b, c etc.)"}, &Replacer::SequenceLetter},
    {{"Distance", "Cumulative distance along flight track to profile point (measured from runway threshold)"},
     &Replacer::Distance},
    {{"DistanceUnits", "Units used to measure cumulative distance along flight track"},
     &Replacer::DistanceUnits},
    {{"Height", "Aircraft altitude or height at profile point"}, &Replacer::Height},
    {{"HeightUnits", "Units used to measure aircraft altitude or height (for example, \"ft AGL\")"},
     &Replacer::HeightUnits},
    {{"Power",
      "Aircraft engine power setting at profile point, including power units (for example, \"95 %RPM "
      "Approach\")"},
     &Replacer::Power},
    {{"PowerWithoutUnits",
      "Aircraft engine power setting at profile point, omitting power units (for example, "
      "\"95 Approach\")"},
     &Replacer::PowerWithoutUnits},
    {{"PowerNumber", "Numeric part of aircraft engine power setting at profile point (for example, \"95\")"},
     &Replacer::PowerNumber},
    {{"PowerUnits", "Units used for aircraft engine power setting (for example, \"%RPM\")"},
     &Replacer::PowerUnits},
    {{"PowerDescription",
      "Operation power description part of aircraft engine power setting at profile point "
      "(for example, \"Approach\")"},
     &Replacer::PowerDescription},
    {{"AircraftConfiguration",
      "Aircraft configuration (clean, flaps down, etc.).  Applicable to Orvat fixed-wing aircraft only."},
     &Replacer::AircraftConfiguration},
    {{"PowerNotes", "Notes associated with a profile point"}, &Replacer::Notes},
    {{"Airspeed", "Aircraft airspeed at profile point"}, &Replacer::Airspeed},
    {{"AirspeedUnits", "Units used to measure aircraft airspeed"}, &Replacer::AirspeedUnits},
    {{"YawAngle", "Yaw angle"}, &Replacer::YawAngle},
    {{"AngleOfAttack", "Angle of attack"}, &Replacer::AngleOfAttack},
    {{"RollAngle", "Roll angle"}, &Replacer::RollAngle},
    {{"NacelleAngle", "Nacelle angle"}, &Replacer::NacelleAngle},
    {{"ThrustVectorAngle", "Thrust vector angle"}, &Replacer::ThrustVectorAngle},
    {{"AngleUnits", "Units used to express yaw, attack, roll, nacelle, and thrust vector angles"},
     &Replacer::AngleUnits},
    {{"LeftDispersionWidth", "Left flight dispersion width"}, &Replacer::LeftDispersionWidth},
    {{"RightDispersionWidth", "Right flight dispersion width"}, &Replacer::RightDispersionWidth},
    {{"DispersionWidthUnits", "Units used to measure flight dispersion widths"},
     &Replacer::DispersionWidthUnits},
};

Dravik_StringSymbolReplacers_FlightProfileSegmentContext::
    Dravik_StringSymbolReplacers_FlightProfileSegmentContext(const KV_UID &profileId, int32_t segmentIndex) {
    // A current case must exist, because the pointer is dereferenced at once.
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(profileId, aCase);
    const bool FlightProfile = profile != nullptr;
    KV_Assert(FlightProfile, SourcePath);
    // The test is repeated after the assertion so that construction also stops where KV_Assert
    // returns. None of the texts is filled then, and the same holds for an index out of range
    // below.
    if (!FlightProfile)
        return;
    const auto &Segments = profile->GetSegments();
    const bool inRange = segmentIndex >= 0 && segmentIndex < Segments.GetNumElements();
    KV_Assert(inRange, SourcePath);
    if (!inRange)
        return;
    const Dravik_FlightProfileSegment &point = Segments[segmentIndex];
    const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(profile->GetFlightTrack(), aCase);
    const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(profile->GetAircraft());
    const Dravik_Chunk_FlightProfileClassType profileClass = GetDravik_Chunk_FlightProfileClass(aircraft);

    // An arrival's last point is "a", so the letters run the way the aircraft flies to the runway.
    const int32_t letter = track && Dravik_PlaneInbound(track->GetFlightTrackType())
                               ? Segments.GetNumElements() - 1 - segmentIndex
                               : segmentIndex;
    // With four points on an inbound track, index 0 gives 4 - 1 - 0 = 3, the letter "d", and index
    // 3 gives 0, the letter "a". A profile whose track is not found is lettered from its first
    // point, like an outbound one.
    SequenceLetter = KV_GetLowercaseLetterSequence().GenerateName(letter);

    // Without metrics there are no units to format with, so distances, height, airspeed and their
    // units stay unfilled; angles, power and notes are still set.
    if (const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase)) {
        const KVPU_PhysicalUnitsCategory &longDistance = metrics->GetUnits_LongDistance();
        const KVPU_PhysicalUnitsCategory &shortDistance = metrics->GetUnits_ShortDistance();
        const KVPU_PhysicalUnitsCategory &airspeed = metrics->GetUnits_Airspeed();
        Distance = longDistance.Format(point.GetDistance(), false);
        LeftDispersionWidth = longDistance.Format(point.GetLeftDispersionWidth(), false);
        RightDispersionWidth = longDistance.Format(point.GetRightDispersionWidth(), false);
        // The dispersion widths are formatted as long distances above, so they share the units
        // name of the track distance.
        DistanceUnits = DispersionWidthUnits = longDistance.GetDefaultUnitsName();
        Height = shortDistance.Format(point.GetAltitude().GetMagnitude(), false);
        // The altitude's reference is part of the units text, which gives for example "ft AGL",
        // because the height number alone does not say what it is measured from.
        HeightUnits = shortDistance.GetDefaultUnitsName() + " " +
                      Dravik_AltitudeReferenceToName(point.GetAltitude().GetReference());
        // The Orvat test is a range over the enumeration, so it relies on the Orvat classes lying
        // together between these two values. FillAngles makes the same assumption.
        const bool hasAirspeed =
            profileClass == Dravik_Chunk_FlightProfileClass_TessamFixedWing ||
            profileClass == Dravik_Chunk_FlightProfileClass_Kaldo ||
            (profileClass >= Dravik_Chunk_FlightProfileClass_Orvat_Helicopter &&
             profileClass <= Dravik_Chunk_FlightProfileClass_Orvat_FixedWingVectoredThrust);
        if (hasAirspeed)
            Airspeed = airspeed.Format(point.GetAirspeed(), false);
        // The units are set for every class, even where the airspeed itself is left unfilled, as
        // for Tessam helicopters.
        AirspeedUnits = airspeed.GetDefaultUnitsName();
    }
    FillAngles(point, profile->GetAircraft(), profileClass);
    // The degree sign in the single-byte character set; it is set even when FillAngles has
    // returned without filling an angle.
    AngleUnits = "\xB0";
    FillPower(*profile, segmentIndex, aircraft, profileClass);
    Notes = point.GetNotes();
}

void Dravik_StringSymbolReplacers_FlightProfileSegmentContext::FillAngles(
    const Dravik_FlightProfileSegment &point, const KV_String &aircraft, int32_t profileClass) {
    const bool kaldo = profileClass == Dravik_Chunk_FlightProfileClass_Kaldo;
    const bool orvat = profileClass >= Dravik_Chunk_FlightProfileClass_Orvat_Helicopter &&
                       profileClass <= Dravik_Chunk_FlightProfileClass_Orvat_FixedWingVectoredThrust;
    // Tessam classes and any others outside these two groups get no angle texts.
    if (!kaldo && !orvat)
        return;
    RollAngle = KV_ToString(point.GetRollAngle());
    YawAngle = KV_ToString(point.GetYawAngleToUse(aircraft));
    AngleOfAttack = KV_ToString(point.GetAngleOfAttackToUse(aircraft));
    // Roll, yaw and attack angles go to all Kaldo and Orvat classes, but the nacelle angle only to
    // Kaldo aircraft and Orvat tilt rotors, so the symbol stays unfilled where the aircraft has no
    // such setting.
    if (kaldo || profileClass == Dravik_Chunk_FlightProfileClass_Orvat_TiltRotor)
        NacelleAngle = KV_ToString(point.GetNacelleAngle());
    if (profileClass == Dravik_Chunk_FlightProfileClass_Orvat_FixedWingVectoredThrust)
        ThrustVectorAngle = KV_ToString(point.GetThrustVectorAngle());
    if (profileClass == Dravik_Chunk_FlightProfileClass_Orvat_FixedWing ||
        profileClass == Dravik_Chunk_FlightProfileClass_Orvat_FixedWingVectoredThrust)
        AircraftConfiguration =
            Dravik_Orvat_AircraftConfigurationTypeToName(point.GetOrvatAircraftConfiguration());
}

void Dravik_StringSymbolReplacers_FlightProfileSegmentContext::FillPower(
    const Dravik_Chunk_FlightProfile &profile, int32_t segmentIndex, const KV_String &aircraft,
    int32_t profileClass) {
    // The index is used without a check here; the constructor has already verified that it lies
    // within the profile's segments.
    const Dravik_FlightProfileSegment &point = profile.GetSegments()[segmentIndex];
    // Only the Tessam and Orvat fixed-wing classes and Tessam helicopters have a power text. For
    // other classes, Kaldo among them, no power member is touched.
    if (profileClass == Dravik_Chunk_FlightProfileClass_TessamFixedWing ||
        profileClass == Dravik_Chunk_FlightProfileClass_TessamHelicopter) {
        const Dravik_NoisefilePowerSettingToken &token = point.GetNoisefilePowerSetting();
        // A profile that starts standing still shows its first point's static power.
        const auto display =
            segmentIndex == 0 && Dravik_FirstSegmentIsStaticRunup(&profile)
                ? token.GetStaticPowerSettingToDisplay(
                      Dravik_NoisefileFlavor_Tessam, aircraft, profile.GetEngine(),
                      Dravik_Noisefile_GetNoiseSuppressorName_None(), profile.GetPowerUnits())
                : token.GetFlyoverPowerSettingToDisplay(Dravik_NoisefileFlavor_Tessam, aircraft,
                                                        profile.GetEngine(), profile.GetPowerUnits());
        // All five texts come from the same display value, so the number, units and description
        // agree with the combined text, whether static or flyover power was chosen.
        Power = display.TextWithUnits;
        PowerWithoutUnits = display.TextWithoutUnits;
        PowerNumber = display.ValueText;
        PowerUnits = display.Units;
        PowerDescription = display.Description;
    } else if (profileClass == Dravik_Chunk_FlightProfileClass_Orvat_FixedWing ||
               profileClass == Dravik_Chunk_FlightProfileClass_Orvat_FixedWingVectoredThrust) {
        // An Orvat setting is a bare number, so the texts with and without units differ only by
        // the aircraft's ExtraText: "95" and "%RPM" join to "95 %RPM". PowerDescription is not set
        // in this branch.
        PowerNumber = PowerWithoutUnits = KV_ToString(point.GetOrvatPowerSetting());
        PowerUnits = Dravik_Orvat_GetAircraftInfo(aircraft).ExtraText;
        Power = PowerNumber + " " + PowerUnits;
    }
}

KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>
Dravik_StringSymbolReplacers_FlightProfileSegmentContext::GetSymbolInfoIterator() {
    // Only the symbol descriptions are copied, in table order; no point text is involved.
    KV_Vector<SymbolInfo> symbols;
    for (const PointSymbol &symbol : Dravik_FlightProfileSegmentSymbols::Table)
        symbols.Append(symbol.Info);
    return KV_ReadOnlyIterator<SymbolInfo>(new KV_AccumulatingIteratorReference<SymbolInfo>(symbols));
}

// The symbol arrives in SymbolText and is replaced there by its text. It is compared with
// SymbolUpperCase, not with the mixed-case spelling in the table, so the caller has to pass that
// form. An unknown symbol returns false and leaves SymbolText unchanged.
bool Dravik_StringSymbolReplacers_FlightProfileSegmentContext::ProcessSymbol(KV_String &SymbolText,
                                                                             const KV_String &) {
    for (const PointSymbol &symbol : Dravik_FlightProfileSegmentSymbols::Table)
        if (symbol.Info.SymbolUpperCase == SymbolText) {
            SymbolText = this->*symbol.Text;
            // Returning at once matters, since SymbolText now holds the answer and must not be
            // compared with further entries. A known symbol counts as processed even if the
            // constructor had no value for it.
            return true;
        }
    return false;
}
