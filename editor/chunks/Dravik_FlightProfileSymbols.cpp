// How a flight profile answers its text symbols: its names, counts, aircraft, displacements and
// run-up, the symbols of its linked track, and the three table-like symbols.

#include "Dravik_Symbols.h"

#include "Dravik_Aircraft.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_FlightProfileTable.h"
#include "Dravik_Model.h"
#include "Dravik_OperationsInRun.h"

#include "KVFO_DocumentStream.h"
#include "KV_ToString.h"

namespace {
// Exact comparison with the symbol's upper-case spelling, so text has to arrive in upper case to
// match.
bool Is(const KV_String &text, const Dravik_SymbolInfo &symbol) {
    return text == symbol.SymbolUpperCase;
}

// The profile stores just a reference to its track, and resolving it needs the containing case.
// The result is null for a profile outside a case, so callers test it before use.
const Dravik_Chunk_FlightTrack *LinkedTrack(const Dravik_Chunk_FlightProfile &profile) {
    Dravik_Case *aCase = profile.GetContainingCase();
    return aCase ? Dravik_GetFlightTrack(profile.GetFlightTrack(), *aCase) : nullptr;
}

// Picks the short distance units when shortDistance is true and the elapsed time units when it is
// false. The returned pointer refers into the case's metrics chunk, so it is meant for immediate
// use and not for keeping.
const KVPU_PhysicalUnitsCategory *Units(const Dravik_Chunk_FlightProfile &profile, bool shortDistance) {
    Dravik_Case *aCase = profile.GetContainingCase();
    const Dravik_Chunk_Metrics *metrics = aCase ? Dravik_GetMetrics(*aCase) : nullptr;
    if (!metrics)
        return nullptr;
    return shortDistance ? &metrics->GetUnits_ShortDistance() : &metrics->GetUnits_ElapsedTime();
}

// Without units the bare number is returned and includeUnits has no effect, so a profile outside a
// case still gets an answer.
KV_String Formatted(const KVPU_PhysicalUnitsCategory *units, double value, bool includeUnits) {
    return units ? units->Format(value, includeUnits) : KV_ToString(value);
}

// "Prior to brake release, ..." for a profile that starts with a static run-up of some length.
KV_String RunupSentence(const Dravik_Chunk_FlightProfile &profile) {
    // An empty string means there is no run-up to describe. The segment count is tested here
    // because the code below reads segment 0. Writing the duration test as a negated "greater
    // than" turns away zero, negative values and NaN alike.
    if (!Dravik_FirstSegmentIsStaticRunup(&profile) || profile.GetSegments().GetNumElements() == 0 ||
        !(profile.GetRunupDuration() > 0))
        return KV_String();
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(profile.GetAircraft());
    const Dravik_FlightProfileSegment &first = profile.GetSegments()[0];
    KV_String power;
    // The two kinds of aircraft keep their power in different fields of the segment. For a Tessam
    // aircraft the static display text already carries its units; for the rest the plain number is
    // joined to the aircraft's ExtraText, which stands in the place of the units.
    if (Dravik_IsTessamAircraft_Flyover(resolved))
        power = first.GetNoisefilePowerSetting()
                    .GetStaticPowerSettingToDisplay(
                        Dravik_NoisefileFlavor_Tessam, resolved, profile.GetEngine(),
                        Dravik_Noisefile_GetNoiseSuppressorName_None(), profile.GetPowerUnits())
                    .TextWithUnits;
    else
        power = KV_ToString(first.GetOrvatPowerSetting()) + " " +
                Dravik_Orvat_GetAircraftInfo(resolved).ExtraText;
    // Units are requested with a fixed true, so this sentence shows them whatever includeUnits the
    // caller of ProcessPlainTextSymbol passed.
    return "Prior to brake release, aircraft sits at " + power + " for " +
           Formatted(Units(profile, false), profile.GetRunupDuration(), true);
}

// The track's own symbol answers: a symbol about the track is the track's to give.
bool ForwardToTrack(const Dravik_Chunk_FlightProfile &profile, KV_String &text, const KV_String &argument,
                    bool includeUnits, const Dravik_SymbolInfo &trackSymbol) {
    // A missing track still counts as a handled symbol: the answer is the "none" label and true,
    // which keeps the symbol from going on to the base class.
    const Dravik_Chunk_FlightTrack *track = LinkedTrack(profile);
    if (!track) {
        text = Dravik_GetNoneLabel();
        return true;
    }
    // text is both question and answer, so the profile's symbol must be replaced by the track's
    // before the call, or the track would be asked about a symbol that belongs to the profile. The
    // track then overwrites text, and its return value becomes the profile's.
    text = trackSymbol.SymbolUpperCase;
    return track->ProcessPlainTextSymbol(text, argument, includeUnits);
}
} // namespace

// On entry text holds the symbol, and on a match it is replaced by the answer. True means the
// symbol was handled.
bool Dravik_Chunk_FlightProfile::ProcessPlainTextSymbol(KV_String &text, const KV_String &argument,
                                                        bool includeUnits) const {
    // The else-if chain matters because each branch overwrites the string being tested: as
    // separate ifs, a profile whose name happened to equal a later symbol would be answered a
    // second time. A symbol that matches nothing reaches the base class with text unchanged. The
    // run-up time shows "----" when the first segment is not a static run-up, while the matching
    // description is then empty.
    if (Is(text, Dravik_Symbol_FlightProfile_Name))
        text = GetInstanceName();
    else if (Is(text, Dravik_Symbol_FlightProfile_LongName))
        text = GetLongName();
    else if (Is(text, Dravik_Symbol_FlightProfile_Names))
        text = Dravik_CreateCompositeObjectName(GetInstanceName(), GetLongName());
    else if (Is(text, Dravik_Symbol_FlightProfile_DayOps))
        text = KV_ToString(NumOperations_Day, "-e");
    else if (Is(text, Dravik_Symbol_FlightProfile_EveningOps))
        text = KV_ToString(NumOperations_Evening, "-e");
    else if (Is(text, Dravik_Symbol_FlightProfile_NightOps))
        text = KV_ToString(NumOperations_Night, "-e");
    else if (Is(text, Dravik_Symbol_FlightProfile_TakeoffDisplacement))
        text = Formatted(Units(*this, true), GetDisplacementToUse_Takeoff(), includeUnits);
    else if (Is(text, Dravik_Symbol_FlightProfile_LandingDisplacement))
        text = Formatted(Units(*this, true), GetDisplacementToUse_Landing(), includeUnits);
    else if (Is(text, Dravik_Symbol_FlightProfile_Aircraft))
        text = Aircraft;
    else if (Is(text, Dravik_Symbol_FlightProfile_Engine))
        text = Engine;
    else if (Is(text, Dravik_Symbol_FlightProfile_PowerUnits))
        text = PowerUnits;
    else if (Is(text, Dravik_Symbol_FlightProfile_TakeoffRollRunupTime))
        text = Dravik_FirstSegmentIsStaticRunup(this)
                   ? Formatted(Units(*this, false), RunupDuration, includeUnits)
                   : KV_String("----");
    else if (Is(text, Dravik_Symbol_FlightProfile_TakeoffRollRunupTimeDescription))
        text = RunupSentence(*this);
    else if (Is(text, Dravik_Symbol_FlightProfile_RunwayOrPadName))
        return ForwardToTrack(*this, text, argument, includeUnits, Dravik_Symbol_FlightTrack_RunwayOrPadName);
    else if (Is(text, Dravik_Symbol_FlightProfile_RunwayOrPadNames))
        return ForwardToTrack(*this, text, argument, includeUnits,
                              Dravik_Symbol_FlightTrack_RunwayOrPadNames);
    else if (Is(text, Dravik_Symbol_FlightProfile_TrackName))
        return ForwardToTrack(*this, text, argument, includeUnits, Dravik_Symbol_FlightTrack_Name);
    else if (Is(text, Dravik_Symbol_FlightProfile_TrackNames))
        return ForwardToTrack(*this, text, argument, includeUnits, Dravik_Symbol_FlightTrack_Names);
    else
        return Dravik_Chunk::ProcessPlainTextSymbol(text, argument, includeUnits);
    // Reached by the branches that filled text here; the track symbols and the base class return
    // their own result instead.
    return true;
}

// Unlike the plain text symbols, these answers are written to the stream and text stays untouched.
// The return value again tells whether the symbol was handled, not whether anything was written.
bool Dravik_Chunk_FlightProfile::ProcessFlowObjectSymbol(const KV_String &text, const KV_String &argument,
                                                         KVFO_DocumentStream &stream) const {
    if (Is(text, Dravik_Symbol_FlightProfile_ProfileSegmentTable)) {
        Dravik_CreateFlightProfileTable(stream, this);
        return true;
    }
    if (Is(text, Dravik_Symbol_FlightProfile_Notes)) {
        ProcessMultipleLineFlowObjectSymbol(GetNotes(), stream);
        return true;
    }
    if (Is(text, Dravik_Symbol_FlightProfile_TrackSegmentTable)) {
        // The track writes its own table when asked with its own symbol. With no linked track
        // nothing is written, yet the symbol still counts as handled.
        const Dravik_Chunk_FlightTrack *track = LinkedTrack(*this);
        return track ? track->ProcessFlowObjectSymbol(
                           Dravik_Symbol_FlightTrack_TrackSegmentTable.SymbolUpperCase, argument, stream)
                     : true;
    }
    return Dravik_Chunk::ProcessFlowObjectSymbol(text, argument, stream);
}
