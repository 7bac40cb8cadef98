/*
 * Turns one point of a flight profile, or one segment point of a military training route, into the
 * texts that label symbols stand for. Each replacer does its work in its constructor: it finds the
 * object in the current case by its UID, checks the index and fills its text members once, so
 * later changes to the case do not reach an existing replacer. A static table per replacer ties
 * each symbol to one of those members. The same table lists the symbols for a picker and answers
 * them in ProcessSymbol, through two templates that both replacers share.
 */
#include "Dravik_StringSymbolReplacers.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_FlightProfileSegment.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Noisefile.h"
#include "Dravik_Orvat.h"
#include "Dravik_RunUtils.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_SequenceNameGenerator.h"
#include "KV_ToString.h"

namespace {
// Names the place in the asserts of both constructors.
const char *const SourcePath = "editor/runs/Dravik_StringSymbolReplacers";

using SymbolInfo = KV_StringSymbolReplacer_SymbolInfoType;
using Replacer = Dravik_StringSymbolReplacers_FlightProfileSegmentContext;
using RouteReplacer = Dravik_StringSymbolReplacers_MilitaryTrainingRouteSegmentContext;

// A symbol and the text of the replacer that answers it.
template <class ReplacerType> struct LabelSymbol {
    SymbolInfo Info;
    // A pointer to a member, not to a text: the static table holds no replacer, and ReplaceSymbol
    // joins the pointer with the instance it is given. One table therefore serves all instances of
    // a replacer class.
    KV_String ReplacerType::*Text;
};
using PointSymbol = LabelSymbol<Replacer>;
using RouteSymbol = LabelSymbol<RouteReplacer>;

// Taking the table by reference to an array lets the compiler deduce N, so the loop covers exactly
// the declared entries and no count has to be passed along.
template <class ReplacerType, size_t N>
KV_ReadOnlyIterator<SymbolInfo> SymbolInfoIterator(const LabelSymbol<ReplacerType> (&table)[N]) {
    // The table's entries also carry the member pointer, so the symbol infos are first gathered on
    // their own. They keep the table's order, which is the order a picker gets them in.
    KV_Vector<SymbolInfo> symbols;
    for (const LabelSymbol<ReplacerType> &symbol : table)
        symbols.Append(symbol.Info);
    return KV_ReadOnlyIterator<SymbolInfo>(new KV_AccumulatingIteratorReference<SymbolInfo>(symbols));
}

// The symbol text arrives in upper case; a symbol of the table is replaced by the replacer's text.
template <class ReplacerType, size_t N>
bool ReplaceSymbol(const ReplacerType &replacer, const LabelSymbol<ReplacerType> (&table)[N],
                   KV_String &symbolText) {
    // The table is searched from the front and the first match wins, so a symbol entered twice
    // would answer with its earlier entry.
    for (const LabelSymbol<ReplacerType> &symbol : table)
        if (symbol.Info.SymbolUpperCase == symbolText) {
            // The symbol's name is overwritten by its text. A known symbol whose member was never
            // filled still counts as replaced: the name gives way to a blank and the result is
            // true.
            symbolText = replacer.*symbol.Text;
            return true;
        }
    // An unknown symbol leaves symbolText as it came, so the caller can still use the name.
    return false;
}
} // namespace

// The symbols in picker order; the dispersion widths come last.
struct Dravik_FlightProfileSegmentSymbols {
    static const PointSymbol Table[23];
};

// The size stands here and in the declaration, and both must change with the list. A list shorter
// than the size would compile, but its remaining entries would have null member pointers. A
// symbol's name may differ from its member's, as PowerNotes does, which answers with Notes.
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

// Fills the texts in one pass. An unknown profile or an index out of range ends it early with no
// text filled, and ProcessSymbol then still recognises the symbols. A text that does not apply to
// the profile's class is likewise left unfilled.
Dravik_StringSymbolReplacers_FlightProfileSegmentContext::
    Dravik_StringSymbolReplacers_FlightProfileSegmentContext(const KV_UID &profileId, int32_t segmentIndex) {
    // The current case is dereferenced at once, so one must exist before a replacer is built.
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(profileId, aCase);
    const bool FlightProfile = profile != nullptr;
    // The test after the assert keeps a null profile from being used if KV_Assert returns.
    KV_Assert(FlightProfile, SourcePath);
    if (!FlightProfile)
        return;
    const auto &Segments = profile->GetSegments();
    // With five points, indexes 0 to 4 pass, while -1 and 5 end the constructor. FillPower indexes
    // the segments again without a check and relies on this one.
    const bool inRange = segmentIndex >= 0 && segmentIndex < Segments.GetNumElements();
    KV_Assert(inRange, SourcePath);
    if (!inRange)
        return;
    const Dravik_FlightProfileSegment &point = Segments[segmentIndex];
    // The track may be null. It is needed only for the direction of the letters, which then follow
    // the index.
    const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(profile->GetFlightTrack(), aCase);
    // The name after substitutions decides the profile class and is the one FillPower looks power
    // settings up with.
    const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(profile->GetAircraft());
    const Dravik_Chunk_FlightProfileClassType profileClass = GetDravik_Chunk_FlightProfileClass(aircraft);

    // An arrival's last point is "a", so the letters run the way the aircraft flies to the runway.
    const int32_t letter = track && Dravik_PlaneInbound(track->GetFlightTrackType())
                               ? Segments.GetNumElements() - 1 - segmentIndex
                               : segmentIndex;
    // On an inbound track with five points, index 4 gives 5 - 1 - 4 = 0 and so "a", while index 0
    // gives 4 and so "e". On other tracks index 0 is "a".
    SequenceLetter = KV_GetLowercaseLetterSequence().GenerateName(letter);

    // Without metrics there are no units to format with, so distances, height, airspeed and their
    // units stay unfilled. The letter, angles, power and notes do not depend on metrics and are
    // filled all the same.
    if (const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase)) {
        const KVPU_PhysicalUnitsCategory &longDistance = metrics->GetUnits_LongDistance();
        const KVPU_PhysicalUnitsCategory &shortDistance = metrics->GetUnits_ShortDistance();
        const KVPU_PhysicalUnitsCategory &airspeed = metrics->GetUnits_Airspeed();
        Distance = longDistance.Format(point.GetDistance(), false);
        LeftDispersionWidth = longDistance.Format(point.GetLeftDispersionWidth(), false);
        RightDispersionWidth = longDistance.Format(point.GetRightDispersionWidth(), false);
        // One units name serves both symbols because the distance and both dispersion widths are
        // formatted with the same long-distance category.
        DistanceUnits = DispersionWidthUnits = longDistance.GetDefaultUnitsName();
        Height = shortDistance.Format(point.GetAltitude().GetMagnitude(), false);
        // The units name and the altitude reference are joined by a space, as in "ft AGL", so the
        // reference shows with the units and not with the number in Height.
        HeightUnits = shortDistance.GetDefaultUnitsName() + " " +
                      Dravik_AltitudeReferenceToName(point.GetAltitude().GetReference());
        // The range test relies on the Orvat classes standing next to each other in the
        // enumeration, from helicopter to vectored thrust. A class inserted between them would get
        // an airspeed too. Tessam helicopters are not among the classes named here.
        const bool hasAirspeed =
            profileClass == Dravik_Chunk_FlightProfileClass_TessamFixedWing ||
            profileClass == Dravik_Chunk_FlightProfileClass_Kaldo ||
            (profileClass >= Dravik_Chunk_FlightProfileClass_Orvat_Helicopter &&
             profileClass <= Dravik_Chunk_FlightProfileClass_Orvat_FixedWingVectoredThrust);
        if (hasAirspeed)
            Airspeed = airspeed.Format(point.GetAirspeed(), false);
        // Set for every class, so AirspeedUnits can have a text where Airspeed has none.
        AirspeedUnits = airspeed.GetDefaultUnitsName();
    }
    FillAngles(point, profile->GetAircraft(), profileClass);
    // Set whatever the class, even where FillAngles returned without filling an angle. The escape
    // fixes this single byte regardless of the encoding the source file is read in.
    AngleUnits = "\xB0";
    FillPower(*profile, segmentIndex, aircraft, profileClass);
    Notes = point.GetNotes();
}

// Fills the angles and the aircraft configuration for Kaldo and Orvat profiles only. For the
// Tessam classes it returns at once and these symbols show nothing.
void Dravik_StringSymbolReplacers_FlightProfileSegmentContext::FillAngles(
    const Dravik_FlightProfileSegment &point, const KV_String &aircraft, int32_t profileClass) {
    const bool kaldo = profileClass == Dravik_Chunk_FlightProfileClass_Kaldo;
    // The same range as in the constructor's airspeed test, with the same reliance on the order of
    // the enumeration. A change to the Orvat classes has to be checked in both places.
    const bool orvat = profileClass >= Dravik_Chunk_FlightProfileClass_Orvat_Helicopter &&
                       profileClass <= Dravik_Chunk_FlightProfileClass_Orvat_FixedWingVectoredThrust;
    if (!kaldo && !orvat)
        return;
    RollAngle = KV_ToString(point.GetRollAngle());
    // Yaw and angle of attack are asked for with the aircraft, since the value to use can depend
    // on it. Roll is read from the point alone.
    YawAngle = KV_ToString(point.GetYawAngleToUse(aircraft));
    AngleOfAttack = KV_ToString(point.GetAngleOfAttackToUse(aircraft));
    // Of the Orvat classes only the tilt rotor gets a nacelle angle, but a Kaldo profile gets one
    // whatever its aircraft.
    if (kaldo || profileClass == Dravik_Chunk_FlightProfileClass_Orvat_TiltRotor)
        NacelleAngle = KV_ToString(point.GetNacelleAngle());
    if (profileClass == Dravik_Chunk_FlightProfileClass_Orvat_FixedWingVectoredThrust)
        ThrustVectorAngle = KV_ToString(point.GetThrustVectorAngle());
    // Both Orvat fixed-wing classes have a configuration. A vectored-thrust profile therefore gets
    // it in addition to its thrust vector angle, and a Kaldo profile gets none.
    if (profileClass == Dravik_Chunk_FlightProfileClass_Orvat_FixedWing ||
        profileClass == Dravik_Chunk_FlightProfileClass_Orvat_FixedWingVectoredThrust)
        AircraftConfiguration =
            Dravik_Orvat_AircraftConfigurationTypeToName(point.GetOrvatAircraftConfiguration());
}

// Chooses between two sources of power: the noisefile setting for the Tessam classes and the
// point's own Orvat setting for the two Orvat fixed-wing classes. For Kaldo, Orvat helicopters and
// tilt rotors neither branch applies and the power texts stay unfilled. The index must already be
// in range.
void Dravik_StringSymbolReplacers_FlightProfileSegmentContext::FillPower(
    const Dravik_Chunk_FlightProfile &profile, int32_t segmentIndex, const KV_String &aircraft,
    int32_t profileClass) {
    const Dravik_FlightProfileSegment &point = profile.GetSegments()[segmentIndex];
    if (profileClass == Dravik_Chunk_FlightProfileClass_TessamFixedWing ||
        profileClass == Dravik_Chunk_FlightProfileClass_TessamHelicopter) {
        // The token alone is not enough for a text: flavor, aircraft, engine and the profile's
        // power units go with it. Only point 0 can take the static form, which is looked up with
        // no noise suppressor; every later point takes the flyover form.
        const Dravik_NoisefilePowerSettingToken &token = point.GetNoisefilePowerSetting();
        // A profile that starts standing still shows its first point's static power.
        const auto display =
            segmentIndex == 0 && Dravik_FirstSegmentIsStaticRunup(&profile)
                ? token.GetStaticPowerSettingToDisplay(
                      Dravik_NoisefileFlavor_Tessam, aircraft, profile.GetEngine(),
                      Dravik_Noisefile_GetNoiseSuppressorName_None(), profile.GetPowerUnits())
                : token.GetFlyoverPowerSettingToDisplay(Dravik_NoisefileFlavor_Tessam, aircraft,
                                                        profile.GetEngine(), profile.GetPowerUnits());
        // The display brings the setting whole and in parts. For "95 %RPM Approach" these are "95
        // Approach" without units, "95" as the number, "%RPM" as the units and "Approach" as the
        // description.
        Power = display.TextWithUnits;
        PowerWithoutUnits = display.TextWithoutUnits;
        PowerNumber = display.ValueText;
        PowerUnits = display.Units;
        PowerDescription = display.Description;
    } else if (profileClass == Dravik_Chunk_FlightProfileClass_Orvat_FixedWing ||
               profileClass == Dravik_Chunk_FlightProfileClass_Orvat_FixedWingVectoredThrust) {
        // An Orvat setting is a bare value with no description, so the number and the text without
        // units are the same and PowerDescription stays unfilled.
        PowerNumber = PowerWithoutUnits = KV_ToString(point.GetOrvatPowerSetting());
        PowerUnits = Dravik_Orvat_GetAircraftInfo(aircraft).ExtraText;
        // Built from the two texts above, so it has to come after them: "95" and units "lbs" would
        // give "95 lbs".
        Power = PowerNumber + " " + PowerUnits;
    }
}

// Reads the static table only, so the list is the same for every profile and includes symbols that
// a given profile leaves blank.
KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>
Dravik_StringSymbolReplacers_FlightProfileSegmentContext::GetSymbolInfoIterator() {
    return SymbolInfoIterator(Dravik_FlightProfileSegmentSymbols::Table);
}

// The second argument is unnamed and has no influence on the result. No work on the case happens
// here, as the constructor prepared the texts.
bool Dravik_StringSymbolReplacers_FlightProfileSegmentContext::ProcessSymbol(KV_String &SymbolText,
                                                                             const KV_String &) {
    return ReplaceSymbol(*this, Dravik_FlightProfileSegmentSymbols::Table, SymbolText);
}

// The symbols of a training-route segment point, in declaration and picker order.
struct Dravik_MilitaryTrainingRouteSegmentSymbols {
    static const RouteSymbol Table[15];
};

// As with the profile table, the size must match the list in both places. Notes answers to its own
// name here, while the profile table calls its notes PowerNotes.
const RouteSymbol Dravik_MilitaryTrainingRouteSegmentSymbols::Table[15] = {
    {{"Location", "Geographic coordinates of the segment point"}, &RouteReplacer::Location},
    {{"TurnRadius", "Turn radius"}, &RouteReplacer::TurnRadius},
    {{"TurnRadiusUnits", "Units used to display the turn radius (for example, \"ft\")"},
     &RouteReplacer::TurnRadiusUnits},
    {{"LeftWidth", "Width of route to left of centerline"}, &RouteReplacer::LeftWidth},
    {{"RightWidth", "Width of route to right of centerline"}, &RouteReplacer::RightWidth},
    {{"WidthUnits", "Units used to display the route width (for example, \"ft\")"},
     &RouteReplacer::WidthUnits},
    {{"WidthVariation", "Variation of the route width along the segment (either constant or linear)"},
     &RouteReplacer::WidthVariation},
    {{"WidthVariationIfNotConstant", "Same as WidthVariation, but blank if variation is constant"},
     &RouteReplacer::WidthVariationIfNotConstant},
    {{"Floor", "Segment floor altitude or height"}, &RouteReplacer::Floor},
    {{"TurnExitFloor", "Segment turn exit floor altitude or height"}, &RouteReplacer::TurnExitFloor},
    {{"FloorUnits", "Units used to display the floor altitude or height (for example, \"ft AGL\")"},
     &RouteReplacer::FloorUnits},
    {{"TurnExitFloorUnits",
      "Units used to display the turn exit floor altitude or height (for example, \"ft AGL\")"},
     &RouteReplacer::TurnExitFloorUnits},
    {{"FloorVariation", "Variation of the floor along the segment (either constant or linear)"},
     &RouteReplacer::FloorVariation},
    {{"FloorVariationIfNotConstant", "Same as FloorVariation, but blank if variation is constant"},
     &RouteReplacer::FloorVariationIfNotConstant},
    {{"Notes", "Notes associated with the segment point"}, &RouteReplacer::Notes},
};

namespace {
// "constant" or "linear": the variation's name as labels write it.
KV_String VariationLabel(Dravik_Chunk_MilitaryTrainingRoute_VariationType variation) {
    // The name is lowered in a local copy, and both the plain and the IfNotConstant texts are
    // taken from the result.
    KV_String name = Dravik_Chunk_MilitaryTrainingRoute_VariationTypeToName(variation);
    name.ToLower();
    return name;
}
} // namespace

// Works like the profile constructor, but needs no class: every segment point has the same set of
// texts. An unknown route or an index out of range leaves all of them unfilled.
Dravik_StringSymbolReplacers_MilitaryTrainingRouteSegmentContext::
    Dravik_StringSymbolReplacers_MilitaryTrainingRouteSegmentContext(const KV_UID &routeId,
                                                                     int32_t segmentIndex) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const Dravik_Chunk_MilitaryTrainingRoute *MilitaryTrainingRoute =
        Dravik_GetMilitaryTrainingRoute(routeId, aCase);
    KV_Assert(MilitaryTrainingRoute, SourcePath);
    if (!MilitaryTrainingRoute)
        return;
    const KV_Array<Dravik_MilitaryTrainingRouteSegment> &Segments = MilitaryTrainingRoute->GetSegments();
    const int32_t SegmentIndex = segmentIndex;
    KV_Assert(SegmentIndex < Segments.GetLength(), SourcePath);
    // With four segments, indexes 0 to 3 go on. The segment is referenced just below, so this test
    // must stay ahead of it.
    if (SegmentIndex < 0 || SegmentIndex >= Segments.GetLength())
        return;
    const Dravik_MilitaryTrainingRouteSegment &segment = Segments[SegmentIndex];

    // Formatted with the case and not with the metrics read below, so it is filled even when there
    // are none.
    Location = Dravik_FormatStoredLocation(aCase, segment.GetLocation());
    if (const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase)) {
        const KVPU_PhysicalUnitsCategory &longDistance = metrics->GetUnits_LongDistance();
        const KVPU_PhysicalUnitsCategory &shortDistance = metrics->GetUnits_ShortDistance();
        TurnRadius = longDistance.Format(segment.GetTurnRadius(), false);
        // Turn radius and route widths share the long-distance category and so one units name,
        // while the floors use the short-distance category.
        TurnRadiusUnits = WidthUnits = longDistance.GetDefaultUnitsName();
        LeftWidth = longDistance.Format(segment.GetLeftWidth(), false);
        RightWidth = longDistance.Format(segment.GetRightWidth(), false);
        Floor = shortDistance.Format(segment.GetFloor().GetMagnitude(), false);
        TurnExitFloor = shortDistance.Format(segment.GetTurnExitFloor().GetMagnitude(), false);
        FloorUnits = shortDistance.GetDefaultUnitsName() + " " +
                     Dravik_AltitudeReferenceToName(segment.GetFloor().GetReference());
        // Each floor has its own altitude reference, so the two units texts can differ: "ft AGL"
        // for the floor and "ft MSL" for the turn exit floor.
        TurnExitFloorUnits = shortDistance.GetDefaultUnitsName() + " " +
                             Dravik_AltitudeReferenceToName(segment.GetTurnExitFloor().GetReference());
    }
    // Variations have no units, so they are filled outside the metrics block.
    WidthVariation = VariationLabel(segment.GetWidthVariation());
    // A linear width puts "linear" in both texts. A constant one puts "constant" in WidthVariation
    // and leaves the other blank, so a label can mention the variation only where there is one.
    if (segment.GetWidthVariation() != Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant)
        WidthVariationIfNotConstant = WidthVariation;
    FloorVariation = VariationLabel(segment.GetFloorVariation());
    // The test reads the enumeration value and not the label, so a changed wording of the name
    // does not affect it. Floor and width are decided separately.
    if (segment.GetFloorVariation() != Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant)
        FloorVariationIfNotConstant = FloorVariation;
    Notes = segment.GetNotes();
}

// Needs no filled text, only the table, so a route's symbols can be listed whatever became of its
// segment lookup.
KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>
Dravik_StringSymbolReplacers_MilitaryTrainingRouteSegmentContext::GetSymbolInfoIterator() {
    return SymbolInfoIterator(Dravik_MilitaryTrainingRouteSegmentSymbols::Table);
}

// The symbol is looked up in the route table alone. A name that only the profile table has, such
// as SEQUENCELETTER, returns false and stays as it is.
bool Dravik_StringSymbolReplacers_MilitaryTrainingRouteSegmentContext::ProcessSymbol(KV_String &SymbolText,
                                                                                     const KV_String &) {
    return ReplaceSymbol(*this, Dravik_MilitaryTrainingRouteSegmentSymbols::Table, SymbolText);
}
