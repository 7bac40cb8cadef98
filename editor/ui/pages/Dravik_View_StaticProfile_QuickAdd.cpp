// The quick add of the static profile grid: one new segment, a copy of the one before the
// insertion point (a default segment at the top) with the properties the text names changed.
// A power setting of the airfield database is named by the first letters of its description,
// with or without a level; for an Orvat fixed-wing aircraft a plain number is its Orvat power.
// Nothing is changed unless the whole text is understood.

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Model.h"
#include "Dravik_Noisefile.h"
#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_QuickAddParser.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_View_StaticProfile.h"

#include "KVPU_PhysicalUnits.h"

namespace {

// The parameters by their ids; the registration order below is the matching order.
enum QuickAddParameterId : int32_t {
    Parameter_PowerWithLevel = 0,
    Parameter_PowerByText = 1,
    Parameter_DayOps = 2,
    Parameter_EveningOps = 3,
    Parameter_NightOps = 4,
    Parameter_Duration = 5,
    Parameter_NumEngines = 6,
    Parameter_Clean = 7,
    Parameter_FlapsDown = 8,
    Parameter_FlapsAndGearDown = 9,
    Parameter_StaticRunup = 10,
    Parameter_Airspeed = 11,
    Parameter_NacelleAngle = 12,
    Parameter_ThrustVectorAngle = 13,
    Parameter_Notes = 14,
};

// One table serves both ends of the flags: RegisterParameters hands Keyword to the parser under
// Id, and ApplyParameters asks for the same Id and stores Configuration. A new configuration needs
// an id and a row here, and no other code in those two methods.
struct ConfigurationFlag {
    QuickAddParameterId Id;
    const char *Keyword;
    Dravik_Orvat_AircraftConfigurationType Configuration;
};
// In the order they apply: the last present one wins.
constexpr ConfigurationFlag ConfigurationFlags[] = {
    {Parameter_Clean, "CC", Dravik_Orvat_AircraftConfiguration_Clean},
    {Parameter_FlapsDown, "CF", Dravik_Orvat_AircraftConfiguration_FlapsDown},
    {Parameter_FlapsAndGearDown, "CG", Dravik_Orvat_AircraftConfiguration_FlapsAndGearDown},
    {Parameter_StaticRunup, "CR", Dravik_Orvat_AircraftConfiguration_StaticRunup},
};

// Tells the parser which keywords exist, with their ranges. The values of t are passed along with
// them, but ApplyParameters reads a parameter only after WasParameterPresent, so a property the
// text leaves out keeps what the copied segment holds.
void RegisterParameters(Dravik_QuickAddParser &parser, const Dravik_StaticProfileSegment &t) {
    const KVPU_PhysicalUnitsCategory &speed = Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::Airspeed);
    const KVPU_PhysicalUnitsCategory &time =
        Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::ElapsedTime);
    // Both power forms use the letter p, and the one with a number is registered first, so it is
    // matched first: p65'id' lands here with 65 and id, while p'aft' has no number and is left to
    // the form below.
    parser.AddOptionalDoubleStringParameter(Parameter_PowerWithLevel, "P", Dravik_GetMinNoisefilePowerLevel(),
                                            Dravik_GetMaxNoisefilePowerLevel(), 0, KV_String());
    parser.AddOptionalStringParameter(Parameter_PowerByText, "P", KV_String());
    for (const ConfigurationFlag &flag : ConfigurationFlags)
        parser.AddFlagParameter(flag.Id, flag.Keyword);
    // The number is typed in the case's airspeed units, so the limits are converted from base
    // units to those before the parser compares them. ApplyParameters converts the accepted number
    // back with DefaultToBase; the two conversions must stay paired.
    parser.AddOptionalDoubleParameter(Parameter_Airspeed, "A", speed.BaseToDefault(Dravik_GetMinAirspeed()),
                                      speed.BaseToDefault(Dravik_GetMaxAirspeed()),
                                      speed.BaseToDefault(t.GetSpeed()));
    parser.AddOptionalDoubleParameter(Parameter_NacelleAngle, "NT", Dravik_GetMinNacelleAngle(),
                                      Dravik_GetMaxNacelleAngle(), t.GetNacelleAngle());
    parser.AddOptionalDoubleParameter(Parameter_ThrustVectorAngle, "TV", Dravik_GetMinThrustVectorAngle(),
                                      Dravik_GetMaxThrustVectorAngle(), t.GetThrustVectorAngle());
    Dravik_ShowQuickAddParameterAs(parser, Parameter_Airspeed, Dravik_UnitsQuantity::Airspeed);
    // Angles are typed in degrees whatever the case's units.
    for (const int32_t angle : {Parameter_NacelleAngle, Parameter_ThrustVectorAngle})
        parser.SetParameterShownAs(
            angle, Dravik_GetUnitsQuantityInfo(Dravik_UnitsQuantity::Angle).SignificantDigits, "\xB0");
    // Notes and night operations share the letter n and differ in what follows it: n'Max' is a
    // note, n1.2 is 1.2 night operations. The keywords NT and NE begin with the same letter too,
    // so a change of keyword or order here touches four parameters.
    parser.AddOptionalStringParameter(Parameter_Notes, "N", t.GetNotes());
    parser.AddOptionalDoubleParameter(Parameter_DayOps, "D", Dravik_GetMinNumOperations(),
                                      Dravik_GetMaxNumOperations(), t.GetNumOperations_Day());
    parser.AddOptionalDoubleParameter(Parameter_EveningOps, "E", Dravik_GetMinNumOperations(),
                                      Dravik_GetMaxNumOperations(), t.GetNumOperations_Evening());
    parser.AddOptionalDoubleParameter(Parameter_NightOps, "N", Dravik_GetMinNumOperations(),
                                      Dravik_GetMaxNumOperations(), t.GetNumOperations_Night());
    // Converted like the airspeed: the limits go to the parser in the case's time units, and the
    // typed number comes back to base units in ApplyParameters.
    parser.AddOptionalDoubleParameter(Parameter_Duration, "T", time.BaseToDefault(Dravik_GetMinRunupTime()),
                                      time.BaseToDefault(Dravik_GetMaxRunupTime()),
                                      time.BaseToDefault(t.GetDuration()));
    Dravik_ShowQuickAddParameterAs(parser, Parameter_Duration, Dravik_UnitsQuantity::ElapsedTime);
    // Registered as a whole number, so ApplyParameters reads it with GetInt32ParameterValue and
    // not with the double getter that the operations use.
    parser.AddOptionalInt32Parameter(Parameter_NumEngines, "NE", Dravik_GetMinNumEngines(),
                                     Dravik_GetMaxNumEngines(), t.GetNumEngines());
}

// Puts a line break before each description rather than after it, so a caller can append the
// result straight to a sentence. An empty list gives an empty string. The pointers are followed
// unchecked and must not be null.
KV_String DescriptionLines(const KV_Array<const Dravik_Noisefile_Record *> &records) {
    KV_String lines;
    for (int32_t i = 0; i < records.GetLength(); ++i)
        lines += "\n    '" + records[i]->OperationPowerDescription + "'";
    return lines;
}

// Sets the database power setting that the typed text and level name; a message when they do
// not name exactly one record that has a power in the chosen units.
KV_String MatchDatabasePower(const Dravik_QuickAddParser &parser,
                             const Dravik_ControlGridGlyph_StaticProfile &grid,
                             Dravik_StaticProfileSegment &segment) {
    // Tells the two forms of p apart, as the caller ensures that one of them is present. For
    // p65'id' the text is id and the level 65; for p'aft' the text is aft and the level stays at
    // -1.
    const bool levelGiven = parser.WasParameterPresent(Parameter_PowerWithLevel);
    const KV_String text =
        parser.GetStringParameterValue(levelGiven ? Parameter_PowerWithLevel : Parameter_PowerByText);
    // A negative level stands for none typed, and the test of level < 0 further down then takes
    // the power from the matched record.
    double level = levelGiven ? parser.GetDoubleParameterValue(Parameter_PowerWithLevel) : -1;

    const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    // These arrays hold pointers to the noisefile's records, not copies, and are used after the
    // iterator is done, so the records have to stay where they are until this method returns.
    KV_Array<const Dravik_Noisefile_Record *> candidates, matches;
    // The grid's aircraft may be a substitute name, so it is resolved before the search. The
    // search is also narrowed by engine and noise suppressor, so the same text can name different
    // records in two profiles.
    for (auto it =
             noisefile.GetMatchingRecords_Static(Dravik_Aircraft_ResolveSubstitutions(grid.GetAircraft()),
                                                 grid.GetEngine(), grid.GetNoiseSuppressor());
         it.IsValid(); it.Increment()) {
        const Dravik_Noisefile_Record *record = &it.Value();
        // Growing the array by one with the record as fill value appends it. Candidates takes each
        // record found, so that a failed match can list what could have been typed.
        candidates.SetLength(candidates.GetLength() + 1, record);
        // The text must be the start of the description, in upper or lower case: idl finds "Idle
        // Power", but power does not.
        if (KV_CaseInsensitiveString(record->OperationPowerDescription).BeginsWith(text))
            matches.SetLength(matches.GetLength() + 1, record);
    }
    if (matches.GetLength() == 0) {
        KV_String message = "The text '" + text + "' does not match any power setting.";
        // With no record at all for this aircraft, engine and suppressor, the heading is left out,
        // as no list would follow it.
        if (candidates.GetLength() > 0)
            message += "  The following power settings are available:";
        return message + "\n" + DescriptionLines(candidates);
    }
    // Two or more matches are refused, with just those listed, instead of taking the first: the
    // user has to type more letters until one record is left.
    if (matches.GetLength() > 1)
        return Dravik_Noisefile_SeveralPowerSettingsMatchText(text, DescriptionLines(matches));
    const Dravik_Noisefile_Record &match = *matches[0];
    // A level typed with a fixed setting is that setting's power, or the run would take another.
    if (levelGiven)
        if (const std::optional<KV_String> refusal = Dravik_FixedPowerNamedRefusal(
                level, match, Dravik_NoisefileFlavor_Tessam, Dravik_Noisefile_RecordType_Static,
                grid.GetAircraft(), grid.GetAircraft(), grid.GetEngine(), grid.GetNoiseSuppressor(),
                grid.GetPowerUnits()))
            return Dravik_FixedPowerRefusalSentence(*refusal);
    // A level typed for a record that is not fixed is kept as it is, so 65 from p65'id' skips this
    // block. Without a level, or with a fixed record, the record's own power in the grid's units
    // replaces it.
    if (level < 0 || match.InterpolationCode == Dravik_Noisefile_InterpolationCode_Fixed) {
        const Dravik_Noisefile_Record::PowerSettingType *setting =
            match.FindPowerSetting(grid.GetPowerUnits());
        // The record may have no power in the chosen units. Returning here leaves the segment's
        // old power setting in place, as the token is set further down.
        if (!setting)
            return "The currently selected power units (" + grid.GetPowerUnits() +
                   ") are not valid for this aircraft and engine.";
        level = setting->Value;
    }
    // The token joins the level to the record's power code and interpolation code. The cast
    // between the two enumerations relies on both giving the same number to the same code.
    segment.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
        level, match.OperationPowerCode,
        static_cast<Dravik_NoisefilePowerSettingToken::InterpolationCodeType>(match.InterpolationCode)));
    // An empty string means success here and in ApplyParameters; a text that is not empty is the
    // message AddItems returns.
    return KV_String();
}

// Applies what the text names to the template; a message when the power setting cannot be found.
KV_String ApplyParameters(const Dravik_QuickAddParser &parser,
                          const Dravik_ControlGridGlyph_StaticProfile &grid,
                          Dravik_StaticProfileSegment &segment) {
    // A case of two daily periods shows and runs no evening: a count given it would be stored where
    // no page shows it.
    if (parser.WasParameterPresent(Parameter_EveningOps)) {
        // A case without a site is refused in the same way as one with two periods. The test runs
        // ahead of the setters, so e0.1 is turned down before the segment is touched.
        const Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
        if (!site || site->GetNumDailyPeriods() != Dravik_Chunk_Site::NumDailyPeriods_3)
            return "This case has two daily periods, day and night: it has no evening operations "
                   "(e<number>).";
    }
    // The profile class decides where a typed power goes: the number itself for the two Orvat
    // fixed-wing classes, a record of the database for Tessam.
    const Dravik_Chunk_StaticProfileClassType profileClass = grid.GetStaticProfileClass();
    const bool orvatFixedWing = profileClass == Dravik_Chunk_StaticProfileClass_Orvat_FixedWing ||
                                profileClass == Dravik_Chunk_StaticProfileClass_Orvat_FixedWingVectoredThrust;
    if (parser.WasParameterPresent(Parameter_PowerWithLevel) && orvatFixedWing)
        segment.SetOrvatPowerSetting(parser.GetDoubleParameterValue(Parameter_PowerWithLevel));
    if ((parser.WasParameterPresent(Parameter_PowerWithLevel) ||
         parser.WasParameterPresent(Parameter_PowerByText)) &&
        profileClass == Dravik_Chunk_StaticProfileClass_Tessam) {
        // A message ends the work with the segment possibly half changed. That does no harm
        // because AddItems passes its own local copy and drops it when a message comes back.
        const KV_String message = MatchDatabasePower(parser, grid, segment);
        if (!message.IsEmpty())
            return message;
    }
    // The order of the table decides, not the order of typing: both "cc cg" and "cg cc" end with
    // flaps and gear down, because CG comes after CC in ConfigurationFlags.
    for (const ConfigurationFlag &flag : ConfigurationFlags)
        if (parser.WasParameterPresent(flag.Id))
            segment.SetOrvatAircraftConfiguration(flag.Configuration);
    if (parser.WasParameterPresent(Parameter_Airspeed))
        segment.SetSpeed(Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::Airspeed)
                             .DefaultToBase(parser.GetDoubleParameterValue(Parameter_Airspeed)));
    // Spaces at both ends are dropped, so n' Max ' is stored as Max, while spaces between words
    // stay.
    if (parser.WasParameterPresent(Parameter_Notes))
        segment.SetNotes(KV_Strip(parser.GetStringParameterValue(Parameter_Notes), Strip_Both, ' '));
    // Both angles are stored just as typed, since they were registered without a change of units.
    if (parser.WasParameterPresent(Parameter_NacelleAngle))
        segment.SetNacelleAngle(parser.GetDoubleParameterValue(Parameter_NacelleAngle));
    if (parser.WasParameterPresent(Parameter_ThrustVectorAngle))
        segment.SetThrustVectorAngle(parser.GetDoubleParameterValue(Parameter_ThrustVectorAngle));
    if (parser.WasParameterPresent(Parameter_DayOps))
        segment.SetNumOperations_Day(parser.GetDoubleParameterValue(Parameter_DayOps));
    if (parser.WasParameterPresent(Parameter_EveningOps))
        segment.SetNumOperations_Evening(parser.GetDoubleParameterValue(Parameter_EveningOps));
    if (parser.WasParameterPresent(Parameter_NightOps))
        segment.SetNumOperations_Night(parser.GetDoubleParameterValue(Parameter_NightOps));
    if (parser.WasParameterPresent(Parameter_Duration))
        segment.SetDuration(Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::ElapsedTime)
                                .DefaultToBase(parser.GetDoubleParameterValue(Parameter_Duration)));
    if (parser.WasParameterPresent(Parameter_NumEngines))
        segment.SetNumEngines(parser.GetInt32ParameterValue(Parameter_NumEngines));
    return KV_String();
}

} // namespace

// Works on copies of the segment list and of one segment, and writes to the profile at the very
// end, so an early return with a message leaves the stored profile as it was. An empty result
// means that the request was carried out or that there was no profile.
KV_String Dravik_ControlGridGlyph_StaticProfile::AddItems(int32_t &insertionIndex,
                                                          const KV_String &requestText, bool &nothingAdded) {
    Dravik_Chunk_StaticProfile *profile = EditedChunk();
    if (!profile) {
        // Nothing to add to: the grid then looks for no new row.
        nothingAdded = true;
        return KV_String();
    }
    KV_Array<Dravik_StaticProfileSegment> segments = profile->GetSegments();
    const int32_t count = segments.GetLength();
    // Brings the position into the range 0 to count, both included. With three segments, -2
    // becomes 0, 7 becomes 3 and 2 stays 2.
    const int32_t index = insertionIndex < 0 ? 0 : insertionIndex > count ? count : insertionIndex;
    // The template is the segment just before the insertion point: at index 2 it is segments[1].
    // At index 0 there is none before it, even when the list has others, so a default segment is
    // used.
    Dravik_StaticProfileSegment segment = index > 0 ? segments[index - 1] : Dravik_StaticProfileSegment();
    // A request that is empty or just spaces skips the parser and adds the template unchanged.
    const KV_String text = KV_Strip(requestText, Strip_Both, ' ');
    if (!text.IsEmpty()) {
        Dravik_QuickAddParser parser;
        RegisterParameters(parser, segment);
        const KV_String parseMessage = parser.Parse(text);
        if (!parseMessage.IsEmpty())
            return parseMessage;
        const KV_String message = ApplyParameters(parser, *this, segment);
        if (!message.IsEmpty())
            return message;
    }
    // Opens one place at index, with count being the length before the insertion. For three
    // segments and index 1, the old segments 1 and 2 move to 2 and 3, and the next line fills
    // place 1.
    segments.InsertElement(index, count, 1);
    segments[index] = segment;
    profile->SetSegments(segments);
    return KV_String();
}

// This text is written by hand and is not derived from the parser, so a keyword changed in
// RegisterParameters or ConfigurationFlags has to be changed here too. The line breaks and spaces
// are part of the layout.
KV_String Dravik_ControlGridGlyph_StaticProfile::GetQuickAddHints() const {
    return "  Note: These examples assume units of %RPM for power and seconds for time.\n"
           "\n"
           "     p65'id' d2 n1.2 t60     Power = 65 %RPM Idle, Day Ops = 2, Night Ops = 1.2,\n"
           "                             Duration (Time) = 60 seconds\n"
           "\n"
           "     p'aft' n'Max' e0.1 ne2  Power = Afterburner, Notes = 'Max',\n"
           "                             Evening Ops = 0.1, Number of Engines = 2\n"
           "\n"
           "  Any combination of the following properties may be used.  If you don't \n"
           "  specify a property, it is copied from the previous static profile segment.\n"
           "  In the following, # represents a number, and 'xxx' represents text\n"
           "  delimited by single quotes.\n"
           "\n"
           "     p#'xxx'\n"
           "     p'xxx'  Set power.  The required text 'xxx' must match the operation\n"
           "             power description of a Noisefile record (for example, 'idl' for\n"
           "             \"Idle Power\").  You only need to specify enough text to\n"
           "             unambiguously match one record.\n"
           "\n"
           "     p#      Set Orvat engine power level\n"
           "\n"
           "     a#      Set airspeed to # knots (for Orvat rotorcraft)\n"
           "\n"
           "     cc      Set Orvat aircraft configuration to clean\n"
           "     cf      Set Orvat aircraft configuration to flaps down\n"
           "     cg      Set Orvat aircraft configuration to flaps & gear down\n"
           "     cr      Set Orvat aircraft configuration to runup\n"
           "\n"
           "             The optional number # specifies the power level.  If omitted,\n"
           "             the power level is taken from the matched Noisefile record.\n"
           "\n"
           "     d#      Set the number of day operations to #\n"
           "     e#      Set the number of evening operations to #\n"
           "     n#      Set the number of night operations to #\n"
           "\n"
           "     t#      Set the duration (i.e., the runup \"t\"ime) to # seconds\n"
           "\n"
           "     ne#     Set the number of engines to #\n"
           "\n"
           "\n"
           "     nt#      Set the nacelle angle to # degrees (for Kaldo and Orvat aircraft only)\n"
           "\n"
           "     tv#     Set the thrust vector to # degrees (for Orvat fixed-wing vectored-thrust\n"
           "             aircraft only)\n"
           "\n"
           "     n'xxx'  Set notes to the text 'xxx'\n"
           "\n"
           "  The units for time durations are set on the Units page of the Case Options\n"
           "  dialog box.";
}
