/*
 * Reads an OPS/OPX operations deck, a text file whose values stand in fixed columns, into a case.
 * Imp_ImportCase_OPS checks the opening keyword, reads the case header and hands over to
 * RunSectionLoop, which looks each line up in the Sections table, checks the section's count and
 * calls its reader. The parser is the state they share: a reader starts on the keyword line, moves
 * forward line by line and leaves the parser on the last line it used. A refused value ends the
 * import through the parser's RaiseError, with the case partly filled. Tracks and profiles look up
 * runways, pads and tracks by name among those already in the case, so the order of the sections
 * in the deck matters.
 */
#include "Dravik_Case_IO_Import_OPS.h"
#include "w32_kernel.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_ImportFieldTests.h"
#include "Dravik_Kaldo.h"
#include "Dravik_Model.h"
#include "Dravik_Noisefile.h"
#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_Orvat.h"
#include "Dravik_Path.h"
#include "Dravik_WarningSet.h"
#include "OPS_DeckColumns.h"
#include "OPS_DeckKeywords.h"
#include "OPS_TableSizes.h"

#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_FortranStyleTextStreamParser.h"
#include "KV_Math.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"
#include "KV_UnitFactors.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

namespace {
constexpr char SourceFile[] = "editor/io/Dravik_Case_IO_Import_OPS";

using Parser = KV_FortranStyleTextStreamParser;
using Field = OPS_DeckField;
namespace Col = OPS_DeckColumns;
namespace Kw = OPS_DeckKeywords;

// The deck's pressures are inches of mercury; the case keeps millibars.
constexpr double MillibarsPerInchOfMercury = 33.8639;
// The reciprocal of the factor above, used to turn the case's millibar limits into the deck's
// unit: 1013.25 millibars become about 29.92 inches. The two must be changed together, or a
// pressure at a limit would be tested in one scale and stored in another.
constexpr double InchesOfMercuryPerMillibar = 0.029529971444517612;

// Passed as a bound, with its negative as the lower one, where the parser is to test only that the
// field is a number. The range test then follows in CheckLimits or CheckAngleLimits, or there is
// none.
constexpr double AnyDouble = std::numeric_limits<double>::max();
// As an upper bound it leaves a whole number limited only by what an int32_t can hold.
constexpr int32_t AnyInt = std::numeric_limits<int32_t>::max();

// Selects, for the one reader shared by the three profile sections, how the aircraft is looked up,
// which columns a point has and whether its lines are checked for stray characters. The values are
// also the template arguments of ReadProfiles.
enum FlightProfileTypeType : int32_t {
    FlightProfileType_Flight = 0,
    FlightProfileType_FixedWing = 1,
    FlightProfileType_RotaryWing = 2,
};

// A field in the columns the import reads it from.
KV_String GetText(Parser &p, const Field &f, Parser::StringStrippingType stripping) {
    // Values are taken from the field's ReadFirst and ReadLast columns, while NextRecord judges
    // stray characters by First and Last. A change to a field's columns has to keep both pairs in
    // step.
    return p.GetString(f.ReadFirst(), f.ReadLast(), stripping);
}
double GetDouble(Parser &p, const Field &f, double minimum, double maximum) {
    return p.GetDouble(f.ReadFirst(), f.ReadLast(), minimum, maximum);
}
int32_t GetInt32(Parser &p, const Field &f, int32_t minimum, int32_t maximum) {
    return p.GetInt32(f.ReadFirst(), f.ReadLast(), minimum, maximum);
}

// A length field in feet: range-tested in feet against the metre limits, answered in metres.
double GetFeetAsMetres(Parser &p, const Field &f, double minMetres, double maxMetres) {
    // The limits are converted rather than the value, so the parser's range test works in the unit
    // the deck is written in. With a limit of 3048 m a field is tested against about 10000 ft, and
    // a field of 1000 is answered as 304.8.
    return GetDouble(p, f, minMetres * KV_FeetPerMeter, maxMetres * KV_FeetPerMeter) * KV_MetersPerFoot;
}

double GetHeightAsMetres(Parser &p, const Field &f) {
    return GetFeetAsMetres(p, f, Dravik_GetMinHeightOrAltitude(), Dravik_GetMaxHeightOrAltitude());
}

// A number the case holds to its page's limits: outside them the import stops at the field, as the
// case written from it would be refused when next opened.
double CheckLimits(Parser &p, const char *holds, double value, double lowest, double highest) {
    // The checker fails through the callback, so the error is raised by the parser at the place
    // where it stands. The call must therefore come before the parser moves on from the line that
    // holds the value.
    return Dravik_CheckImportedValue(holds, value, lowest, highest,
                                     [&p](const KV_String &message) { p.RaiseError(message); });
}

// The same for an angle in degrees, named with its degree sign.
double CheckAngleLimits(Parser &p, const char *holds, double value, double lowest, double highest) {
    return Dravik_CheckImportedAngle(holds, value, lowest, highest,
                                     [&p](const KV_String &message) { p.RaiseError(message); });
}

// A height in feet above the ground, which lies no lower than the ground, in metres.
double GetHeightAboveGroundAsMetres(Parser &p, const Field &f) {
    // Read without a range so that a height below the ground reaches CheckLimits, whose message
    // names the quantity by the field's own description. The test is done in feet and the result
    // is converted only after it has passed.
    const double feet = GetDouble(p, f, -AnyDouble, AnyDouble);
    return CheckLimits(p, f.Holds, feet, Dravik_LowestHeightAboveGround * KV_FeetPerMeter,
                       Dravik_GetMaxHeightOrAltitude() * KV_FeetPerMeter) *
           KV_MetersPerFoot;
}

// Past the last line the parser would yield empty lines without end, so a record, note or segment
// line that would begin there is an error naming the file and its last line.
void NextLine(Parser &p) {
    // The qualified name calls the base class's DataAvailable directly, without virtual dispatch.
    // The test has to come before the move, since afterwards an empty line made up by the parser
    // looks like a blank line of the deck.
    if (!p.KV_AbstractTextStreamParser::DataAvailable())
        p.RaiseError("Unexpected end of file.");
    p.AdvanceToNextLine();
}

namespace Lines = OPS_DeckColumns::Lines;

// The next line, a record whose columns none of `fields` holds are blank: a character there is a
// value out of its columns (a heading of 9270.00 whose first digit stands left of its field), which
// the fields' columns alone would read as another value. Refused naming the line and the column.
void NextRecord(Parser &p, std::span<const Field> fields) {
    // The line becomes current before it is checked, so on return the caller reads its fields from
    // it directly. Callers must not call NextLine as well, or a record would be skipped.
    NextLine(p);
    int32_t end = 0;
    for (const Field &f : fields)
        end = std::max(end, f.Last());
    // Only the columns up to the last field, or to the end of a shorter line, are looked at. With
    // fields in columns 1 to 5 and 8 to 12, a letter in column 6 or 7 is refused, while text from
    // column 13 on is left alone.
    end = std::min(end, p.GetCurrentLineLength());
    // An empty line or an empty list of fields has nothing to check. Such a line is not refused
    // here: its fields are judged when the caller reads them.
    if (end < 1)
        return;
    const KV_String text = p.GetString(1, end, Parser::StringStripping_None);
    const char *letters = text.GetCharPtr();
    for (int32_t c = 1; c <= end && c <= text.GetLength(); ++c) {
        if (letters[c - 1] == ' ')
            continue;
        // The columns the field is written in count here, not the wider ones a value may be read
        // from. A digit just left of a field is thus reported, even where the field's full width
        // would take it in.
        const bool held = std::any_of(fields.begin(), fields.end(),
                                      [c](const Field &f) { return c >= f.First && c <= f.Last(); });
        if (!held)
            p.RaiseError(
                KV_Format("Column {$1} holds \"{$2}\" where the deck leaves a blank between two fields.", c,
                          KV_String(std::string(1, letters[c - 1]).c_str())));
    }
}

// The next line of records that are passed over; defined with the section table below.
void NextPassedOverLine(Parser &p, int32_t count);

// A count of the lines or records that follow, read at the full width of its field as the airfield
// model reads it, so that a count whose digits reach left of the written columns is read whole and
// never as its last digits. A negative one cannot be honoured.
int32_t GetCount(Parser &p, const Field &f) {
    // With three written columns and five at full width, a count of 12345 is read as 12345, where
    // the three columns alone would give 345 and leave the remaining records to be taken for
    // something else.
    return GetInt32(p, f.FullWidth(), 0, AnyInt);
}

// The number of description lines that follow, at the full width of its field; a negative one
// gives none.
int32_t GetDescriptionLineCount(Parser &p, const Field &f) {
    // A negative number passes the parser here, and the loop in GetMultilineTextBlock then simply
    // does not run. Code that adds this count to another has to raise it to zero first, as
    // ProcessOrvatStaticProfSection does.
    return GetInt32(p, f.FullWidth(), INT32_MIN, AnyInt);
}

// Stands in for the temperature conversions in ProcessWeather when the deck is not in Fahrenheit,
// so that the reading code has one path for both units.
double DummyDoNothingConversionFunction(double value) {
    return value;
}

// The description columns of the next n lines, trailing blanks removed, joined with line feeds;
// line feeds at both ends of the whole are dropped.
KV_String GetMultilineTextBlock(Parser &p, long n) {
    // Three lines holding nothing, "A" and nothing give "\nA\n" and are answered as "A"; blank
    // lines between two lines of text stay. The parser is left on the last description line, or
    // where it was when n is zero or less, so the caller's next move reaches the line after the
    // block.
    KV_String text;
    for (long i = 0; i < n; ++i) {
        NextLine(p);
        text += GetText(p, Col::Description::Line, Parser::StringStripping_Trailing);
        if (i + 1 < n)
            text += '\n';
    }
    return KV_Strip(text, Strip_Both, '\n');
}

// A long-lat field: two halves, each a number followed by its hemisphere letter in the half's last
// column; west and south are negative.
KV_Point<double> GetLongLat(Parser &p, const Field &field) {
    // A field of 24 columns from column 21 has halves of 12: the longitude stands in 21 to 31 with
    // its letter in 32, the latitude in 33 to 43 with its letter in 44. ReadsAsLongLat splits the
    // field the same way and must follow any change made here.
    const long first = field.ReadFirst();
    const long n = field.ReadLast() - first + 1;
    // A fault in the column table rather than in the deck: an odd width cannot be halved, and the
    // smallest width let through, 10, leaves four columns for each number.
    KV_AssertText(n > 8 && n % 2 == 0, "(N > 8) and KV_IsEven (N)", SourceFile);
    const int32_t f = int32_t(first);
    const int32_t h = int32_t(n / 2);
    // The numbers are read without a range because the degree limits are tested further down, once
    // the hemisphere letters have given the signs.
    double longitude = p.GetDouble(f, f + h - 2, -AnyDouble, AnyDouble);
    double latitude = p.GetDouble(f + h, f + 2 * h - 2, -AnyDouble, AnyDouble);
    // Upper-casing lets a deck write the letters small. A blank or any other letter is refused
    // below, since the sign of the place would otherwise be a guess.
    const KV_String ew = KV_ToUpper(p.GetString(f + h - 1, f + h - 1, Parser::StringStripping_Both));
    const KV_String ns = KV_ToUpper(p.GetString(f + 2 * h - 1, f + 2 * h - 1, Parser::StringStripping_Both));
    if (!(ew == "E" || ew == "W"))
        p.RaiseError("'E' or 'W' (for east or west longitude) expected.");
    if (!(ns == "N" || ns == "S"))
        p.RaiseError("'N' or 'S' (for north or south latitude) expected.");
    if (ew == "W")
        longitude = -longitude;
    if (ns == "S")
        latitude = -latitude;
    // The case keeps no place beyond a half turn of longitude or a quarter of latitude.
    CheckAngleLimits(p, "longitude", longitude, -Dravik_MaxLongitude, Dravik_MaxLongitude);
    // Tested after the signs are applied, so the limits are symmetric about zero and the message
    // shows the value as the case would hold it.
    CheckAngleLimits(p, "latitude", latitude, -Dravik_MaxLatitude, Dravik_MaxLatitude);
    return KV_Point<double>(longitude, latitude);
}

// The whole base-10 integer in the columns, or the default for anything else; never an error.
long GetInt_Safe(Parser &p, const Field &f, long defaultValue) {
    // The text is judged here instead of by the parser's GetInt32, which would end the import on a
    // malformed number. "+12" gives 12, while a blank field, "12.5" and "1 2" give the default.
    const KV_String text = GetText(p, f, Parser::StringStripping_Both);
    const int32_t n = text.GetLength();
    if (n == 0 || n > 255)
        return defaultValue;
    const char *s = text.GetCharPtr();
    int32_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    // A sign with no digit after it is not a number.
    if (i == n)
        return defaultValue;
    for (int32_t j = i; j < n; ++j)
        if (s[j] < '0' || s[j] > '9')
            return defaultValue;
    // strtoll reports overflow only by setting errno, and it leaves an older value in place on
    // success, so errno must be cleared first. The separate test against the int32_t limits
    // catches numbers that fit a long long but not the result: 3000000000 gives the default.
    errno = 0;
    const long long value = std::strtoll(s, nullptr, 10);
    if (errno != 0 || value < INT32_MIN || value > INT32_MAX)
        return defaultValue;
    return long(value);
}

// Long name and notes of a record from its text block: the name is the block's first line.
void SetLongNameAndNotes(Dravik_Chunk &chunk, const KV_String &block) {
    // The notes keep the whole block, so the line used as the long name stands in both places. An
    // empty block gives an empty name and empty notes.
    chunk.SetLongName(KV_StringSubs::StripWhiteSpace(KV_StringSubs::GetFirstLine(block), Strip_Both));
    chunk.SetNotes(block);
}

// When the text begins with the opening and holds a "]", the part up to that "]" and the blanks
// after it are cut off; the bracket's contents are answered in inside.
bool CutBracketPrefix(const KV_String &text, const char *opening, KV_String &inside, KV_String &rest) {
    // With the opening "[Author:", the text "[Author: x]  Notes" gives " x" as inside and "Notes"
    // as rest: blanks within the brackets are kept, those after them are not. When the answer is
    // false, inside and rest are left as they were, and the caller must use the original text.
    const KV_String open(opening);
    if (text.GetLength() < open.GetLength() || KV_String(text.GetCharPtr(), open.GetLength()) != open)
        return false;
    // The first "]" ends the prefix, so the bracket's contents cannot hold one. The openings
    // passed in contain none, which keeps the length computed below from going negative.
    const int32_t close = text.FindIndexOfFirstOccurrence(']');
    if (close < 0)
        return false;
    inside = KV_String(text.GetCharPtr() + open.GetLength(), close - open.GetLength());
    rest =
        KV_Strip(KV_String(text.GetCharPtr() + close + 1, text.GetLength() - close - 1), Strip_Leading, ' ');
    return true;
}

//
// CASE, AIRFIELD, POINT, NAVAID, NOTERRCHECK
//

void ProcessCaseSection(Parser &p, Dravik_Case &aCase) {
    // Called with the parser on the opening CASE line, which it leaves at once. Three kinds of
    // line follow in fixed order: the version with the number of note lines, the case name, and
    // the notes.
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    NextRecord(p, Lines::CaseHeader);
    const KV_String version = GetText(p, Col::Case::Version, Parser::StringStripping_Both);
    // The version is compared as text, so "7" or "7.00" is refused just as another version is. The
    // test comes before anything else of the deck is stored, as the column layout used from here
    // on is that of 7.0.
    if (!(version == "7.0"))
        p.RaiseError("Only version 7.0 OPS/OPX files can be read.  This file is in OPS/OPX version " +
                     version);
    // The count stands on the header line, so it has to be read before NextLine makes the name
    // line current. The same holds for the other counts in this import: they are taken first and
    // used after the parser has moved.
    const int32_t numNoteLines = GetCount(p, Col::Case::NumDescriptionLines);
    NextLine(p);
    site->SetCaseName(GetText(p, Col::Case::Name, Parser::StringStripping_Trailing));
    const KV_String notes = GetMultilineTextBlock(p, numNoteLines);
    KV_String author, rest;
    // The author's text is cut from the notes and is not stored. Without a complete bracket prefix
    // the notes go in unchanged.
    site->SetCaseNotes(CutBracketPrefix(notes, "[Author:", author, rest) ? rest : notes);
}

// "[Annual Flying Days: x]" at the start of the site notes gives the annual operating days, x
// rounded to the nearest whole day (a half rounding down); an x beyond the site's days stops the
// import at the notes.
void ApplyAnnualDaysRule(Parser &p, Dravik_Chunk_Site &site, const KV_String &notes) {
    // The notes are set in two places: without the prefix when the number was used, and whole when
    // there is no prefix or its contents are not a finite number. In the second case the site's
    // annual operating days are left alone.
    KV_String inside, rest;
    if (CutBracketPrefix(notes, "[Annual Flying Days:", inside, rest)) {
        const KV_String number = KV_Strip(inside, Strip_Both, ' ');
        bool error = true;
        double days = 0.0;
        if (!number.IsEmpty() && number.GetLength() <= 255)
            days = KV_StringSubs::StringToDouble(number.GetCharPtr(), number.GetLength(), error);
        if (!error && std::isfinite(days)) {
            // The range is tested before the rounding. The conversion to int32_t below relies on
            // it, as converting a double too large for the integer type has no defined result.
            CheckLimits(p, "annual flying days", days, Dravik_GetMinAnnualOperatingDays(),
                        Dravik_GetMaxAnnualOperatingDays());
            // 200.5 gives ceil(200.0), which is 200, and 200.6 gives ceil(200.1), which is 201.
            site.SetAnnualOperatingDays(int32_t(std::ceil(days - 0.5)));
            site.SetSiteNotes(rest);
            return;
        }
    }
    site.SetSiteNotes(notes);
}

// One weather line in the case's units: the temperature in degrees Celsius and the pressure in
// millibars, whatever the deck was written in.
struct WeatherLine {
    double Temperature;
    double Humidity;
    double Pressure;
};

// Reads the current line without moving the parser, so the caller decides which line is meant.
// minT and maxT must be in the deck's unit, because the parser tests the number before toC
// converts it; a Fahrenheit deck's 59 is tested as 59 and answered as 15.
WeatherLine GetWeatherLine(Parser &p, double minT, double maxT, const std::function<double(double)> &toC) {
    WeatherLine w{};
    w.Temperature = toC(GetDouble(p, Col::Weather::Temperature, minT, maxT));
    w.Humidity = GetDouble(p, Col::Weather::Humidity, Dravik_GetMinAtmosphericHumidity(),
                           Dravik_GetMaxAtmosphericHumidity());
    // Tested in inches and stored in millibars: a field of 29.92 becomes about 1013.2.
    w.Pressure =
        GetDouble(p, Col::Weather::Pressure, Dravik_GetMinAtmosphericPressure() * InchesOfMercuryPerMillibar,
                  Dravik_GetMaxAtmosphericPressure() * InchesOfMercuryPerMillibar) *
        MillibarsPerInchOfMercury;
    return w;
}

// Starts on the line of the current weather, which ProcessAirfieldSection has already made
// current, and then moves twelve lines on, one for each month. The method is set to manual so that
// it matches the manual values stored here.
void ProcessWeather(Parser &p, Dravik_Case &aCase) {
    Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
    weather->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
    // The unit letter is read from this first line alone and decides the unit of the monthly lines
    // too. Anything but an F in its columns means Celsius.
    const bool fahrenheit =
        KV_ToUpper(GetText(p, Col::Weather::TemperatureUnit, Parser::StringStripping_Trailing)) == "F";
    // The case's limits are in Celsius, so they are converted to the deck's unit once and reused
    // for the thirteen lines. The explicit std::function gives both branches of the conditional a
    // common type.
    const std::function<double(double)> toLimit =
        fahrenheit ? std::function<double(double)>(KV_ConvertDegreesCToF) : DummyDoNothingConversionFunction;
    const std::function<double(double)> toC =
        fahrenheit ? std::function<double(double)>(KV_ConvertDegreesFToC) : DummyDoNothingConversionFunction;
    const double minT = toLimit(Dravik_GetMinAtmosphericTemperature());
    const double maxT = toLimit(Dravik_GetMaxAtmosphericTemperature());
    const WeatherLine now = GetWeatherLine(p, minT, maxT, toC);
    weather->SetManualTemperature(now.Temperature);
    weather->SetManualHumidity(now.Humidity);
    weather->SetManualPressure(now.Pressure);
    constexpr int32_t NumMonths = 12;
    KV_Array<double> t(NumMonths), h(NumMonths), pr(NumMonths);
    for (int32_t month = 0; month < NumMonths; ++month) {
        NextLine(p);
        const WeatherLine w = GetWeatherLine(p, minT, maxT, toC);
        t[month] = w.Temperature;
        h[month] = w.Humidity;
        pr[month] = w.Pressure;
    }
    // The arrays are handed over only after the twelve lines have been read, so a bad monthly line
    // leaves the case's monthly values as they were.
    weather->SetMonthlyTemperatures(t);
    weather->SetMonthlyHumidities(h);
    weather->SetMonthlyPressures(pr);
}

// The number of daily periods, 2 or 3. A blank field reads 0 without the parser's range test, and
// 0 is no period count, so it fails as an out-of-range number would.
Dravik_Chunk_Site::NumDailyPeriodsType GetNumDailyPeriods(Parser &p) {
    constexpr int32_t low = Dravik_Chunk_Site::NumDailyPeriods_2;
    constexpr int32_t high = Dravik_Chunk_Site::NumDailyPeriods_3;
    // The parser refuses a written number outside 2 to 3, and the test after it is there for the
    // blank field.
    const int32_t n = GetInt32(p, Col::Airfield::NumDailyPeriods, low, high);
    if (n < low)
        p.RaiseError(
            KV_Format("The number {$1} is out of range.  The value must be an integer between {$2} and {$3}.",
                      n, low, high));
    return Dravik_Chunk_Site::NumDailyPeriodsType(n);
}

// Walks a fixed sequence of lines: site name, place, reference point name, settings, notes, the
// line naming the weather data, then the weather. A reader that moved one line too many or too few
// would shift the columns of the ones after it.
void ProcessAirfieldSection(Parser &p, Dravik_Case &aCase) {
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    NextLine(p);
    site->SetSiteName(GetText(p, Col::Airfield::SiteName, Parser::StringStripping_Trailing));
    NextRecord(p, Lines::AirfieldPlace);
    // The two coordinates are read and dropped, as the long-lat field gives the place. Reading
    // them still ends the import when the columns hold no number.
    GetDouble(p, Col::Airfield::X, -AnyDouble, AnyDouble);
    GetDouble(p, Col::Airfield::Y, -AnyDouble, AnyDouble);
    site->SetReferencePointElevation(GetHeightAsMetres(p, Col::Airfield::Elevation));
    site->SetReferencePointLocation(GetLongLat(p, Col::Airfield::Position));
    NextLine(p);
    site->SetReferencePointName(
        GetText(p, Col::Airfield::ReferencePointName, Parser::StringStripping_Trailing));
    NextRecord(p, Lines::AirfieldSettings);
    const Field &declinationField = Col::Airfield::Declination;
    // The sign comes from the letter, not from the number: 5 with W and -5 with W both give -5,
    // and with any other letter both give 5. The limits are tested on the number as written,
    // before its sign is dropped.
    const double declination = std::fabs(
        CheckAngleLimits(p, declinationField.Holds, GetDouble(p, declinationField, -AnyDouble, AnyDouble),
                         Dravik_GetMinMagneticDeclination(), Dravik_GetMaxMagneticDeclination()));
    const bool west =
        KV_ToUpper(GetText(p, Col::Airfield::DeclinationLetter, Parser::StringStripping_Trailing)) == "W";
    site->SetMagneticDeclination(west ? -declination : declination);
    // This may still change: KeepEveningOperations raises two periods to three after the last
    // section, when the deck turns out to hold evening operations.
    site->SetNumDailyPeriods(GetNumDailyPeriods(p));
    const int32_t numNoteLines = GetDescriptionLineCount(p, Col::Airfield::NumDescriptionLines);
    ApplyAnnualDaysRule(p, *site, GetMultilineTextBlock(p, numNoteLines));
    NextLine(p); // the line naming the weather data, not read
    NextLine(p);
    ProcessWeather(p, aCase);
}

// A structure's noise reduction: anything but a whole number gives the default, and a whole number
// beyond the page's limits stops the import.
int32_t GetNoiseReduction(Parser &p, const Field &f, double defaultValue) {
    // The default passes through the same limits as a written number. It is converted to a whole
    // number first, which drops a fraction.
    return int32_t(CheckLimits(p, f.Holds, double(GetInt_Safe(p, f, long(defaultValue))),
                               Dravik_GetMinNoiseReduction(), Dravik_GetMaxNoiseReduction()));
}

// Reads one line for each point. Skipped points still have their lines walked one by one, so that
// the parser stands where it would have stood had they been read, and a count running into the
// next section is noticed.
void ProcessPointSection(Parser &p, Dravik_Case &aCase, int32_t count, bool skipRecords) {
    for (int32_t i = 0; i < count; ++i) {
        if (skipRecords) {
            NextPassedOverLine(p, count);
            continue;
        }
        NextRecord(p, Lines::Point);
        Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(aCase);
        point->SetInstanceName(GetText(p, Col::Place::Name, Parser::StringStripping_Both));
        point->SetLongName(GetText(p, Col::Place::PointLongName, Parser::StringStripping_Trailing));
        point->SetLocation(GetLongLat(p, Col::Place::Position));
        point->SetHeight(GetHeightAboveGroundAsMetres(p, Col::Place::Height));
        point->SetNoiseReduction_WindowsOpen(GetNoiseReduction(
            p, Col::Place::NoiseReductionOpen, Dravik_GetDefaultStructureNoiseReduction_WindowsOpen()));
        point->SetNoiseReduction_WindowsClosed(GetNoiseReduction(
            p, Col::Place::NoiseReductionClosed, Dravik_GetDefaultStructureNoiseReduction_WindowsClosed()));
    }
}

// A navaid shares the pads' line layout for the check of stray columns but has its own long name
// field, and its line gives no height or elevation to the case.
void ProcessNavAidSection(Parser &p, Dravik_Case &aCase, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        Dravik_Chunk_NavAid *navAid = Dravik_AddNavAid(aCase);
        NextRecord(p, Lines::Pad);
        navAid->SetInstanceName(GetText(p, Col::Place::Name, Parser::StringStripping_Both));
        navAid->SetLongName(GetText(p, Col::Place::NavAidLongName, Parser::StringStripping_Trailing));
        navAid->SetLocation(GetLongLat(p, Col::Place::Position));
    }
}

//
// RUNWAY, VTOLPAD, STATICPAD, TRACK, STATICPROF
//

void ProcessRunwaySection(Parser &p, Dravik_Case &aCase, int32_t count) {
    // A runway takes two lines: the name and the elevations of its ends, then the positions of the
    // ends and the width. The elevation method is set to manual to go with the elevations stored
    // for each end.
    for (int32_t i = 0; i < count; ++i) {
        Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
        NextRecord(p, Lines::RunwayEnds);
        runway->SetInstanceName(GetText(p, Col::Runway::Name, Parser::StringStripping_Both));
        runway->SetLongName(GetText(p, Col::Runway::LongName, Parser::StringStripping_Trailing));
        runway->SetElevationMethod(Dravik_Chunk_Runway::ElevationMethod_Manual);
        runway->SetElevation_Manual_End1(GetHeightAsMetres(p, Col::Runway::Elevation1));
        runway->SetElevation_Manual_End2(GetHeightAsMetres(p, Col::Runway::Elevation2));
        NextLine(p);
        runway->SetLocation_End1(GetLongLat(p, Col::Runway::Position1));
        runway->SetLocation_End2(GetLongLat(p, Col::Runway::Position2));
        const double width = GetFeetAsMetres(p, Col::Runway::Width, 0.0, Dravik_GetMaxRunwayWidth());
        // The parser accepts a width from 0 up to the case's maximum, and anything below the
        // case's minimum is raised to it rather than refused. A width of 0 therefore gives a
        // runway of the smallest allowed width.
        runway->SetWidth(std::max(width, Dravik_GetMinRunwayWidth()));
    }
}

// Shared by the two pad types, which must offer the same setters and an ElevationMethod_Manual of
// their own. It reads the current line and leaves the moving, and the check of stray columns, to
// its callers.
template <class Pad> void ReadPadRecord(Parser &p, Pad &pad) {
    pad.SetInstanceName(GetText(p, Col::Place::Name, Parser::StringStripping_Both));
    pad.SetLongName(GetText(p, Col::Place::PadLongName, Parser::StringStripping_Trailing));
    pad.SetLocation(GetLongLat(p, Col::Place::Position));
    pad.SetElevationMethod(Pad::ElevationMethod_Manual);
    pad.SetElevation_Manual(GetHeightAsMetres(p, Col::Place::Elevation));
}

void ProcessVTOLPadSection(Parser &p, Dravik_Case &aCase, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        Dravik_Chunk_VTOLPad *pad = Dravik_AddVTOLPad(aCase);
        NextRecord(p, Lines::Pad);
        ReadPadRecord(p, *pad);
    }
}

void ProcessStaticPadSection(Parser &p, Dravik_Case &aCase, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(aCase);
        NextRecord(p, Lines::Pad);
        ReadPadRecord(p, *pad);
    }
}

// Ties the deck's category code to the track type. GetFlightTrackType reads by this table and the
// track entry of RecordSignatures recognises a lost track line by it, so a new code is added in
// one place; the text of the error message lists the codes separately.
struct TrackCategory {
    const char *Code;
    Dravik_FlightTrackTypeType Type;
};
const TrackCategory TrackCategories[] = {
    {"ARR", Dravik_FlightTrackType_Arrival},
    {"DEP", Dravik_FlightTrackType_Departure},
    {"PAT", Dravik_FlightTrackType_ClosedPattern},
    {"ITF", Dravik_FlightTrackType_Interfacility},
};

// Small letters are accepted, as the code is upper-cased before it is compared. The function has
// no return after the error, which relies on RaiseError not coming back.
Dravik_FlightTrackTypeType GetFlightTrackType(Parser &p) {
    const KV_String code = KV_ToUpper(GetText(p, Col::Track::Type, Parser::StringStripping_Both));
    for (const TrackCategory &c : TrackCategories)
        if (code == c.Code)
            return c.Type;
    p.RaiseError("The text '" + code +
                 "' is not a valid flight track category.  Valid values are 'ARR', 'DEP', 'PAT', and 'ITF'.");
}

// Looks among the runways the case holds at this moment, so a RUNWAY section has to precede the
// tracks that use it. A name that finds none gives a default-built KV_UID instead of an error, and
// the track is still read.
KV_UID RunwayIdNamed(const KV_String &name, Dravik_Case &aCase) {
    const Dravik_Chunk_Runway *runway = Dravik_GetRunway(name, aCase);
    return runway ? runway->GetInstanceId() : KV_UID();
}

// An arrival is tied to the runway in the second field, a departure or closed pattern to the one
// in the first, and each of these has both links set to the same runway. Only an interfacility
// track has two ends: for first A and second B it starts at A and has B as its destination.
void SetTrackLinks(Dravik_Chunk_FlightTrack &track, Dravik_FlightTrackTypeType type, const KV_UID &first,
                   const KV_UID &second) {
    switch (type) {
    case Dravik_FlightTrackType_Arrival:
        track.SetRunwayOrPad(second);
        track.SetSecondaryDestinationRunwayOrPad(second);
        break;
    case Dravik_FlightTrackType_Interfacility:
        track.SetRunwayOrPad(first);
        track.SetSecondaryDestinationRunwayOrPad(second);
        break;
    default:
        track.SetRunwayOrPad(first);
        track.SetSecondaryDestinationRunwayOrPad(first);
        break;
    }
}

// The turn letter alone gives the direction: an angle of 90 with L becomes -90, and with anything
// else, a blank included, 90. The written sign is dropped, though the range test sees it.
Dravik_PathSegment GetTrackSegment(Parser &p) {
    const double distance =
        GetFeetAsMetres(p, Col::Track::SegmentDistance, Dravik_GetMinTrackSegmentDistance(),
                        Dravik_GetMaxTrackSegmentDistance());
    const double angle = std::fabs(GetDouble(p, Col::Track::SegmentAngle, Dravik_GetMinTrackSegmentAngle(),
                                             Dravik_GetMaxTrackSegmentAngle()));
    const bool left =
        KV_ToUpper(GetText(p, Col::Track::SegmentTurn, Parser::StringStripping_Trailing)) == "L";
    return Dravik_PathSegment(distance, left ? -angle : angle);
}

void ProcessTrackSection(Parser &p, Dravik_Case &aCase, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // The track is added before its line is read, so a failure further down leaves a partly
        // filled track in the case.
        Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
        NextRecord(p, Lines::TrackHeader);
        track->SetInstanceName(GetText(p, Col::Track::Name, Parser::StringStripping_Both));
        const Dravik_FlightTrackTypeType type = GetFlightTrackType(p);
        track->SetFlightTrackType(type);
        // The runway fields are resolved before the notes are read, because they stand on the
        // header line. What the two names mean depends on the type, which SetTrackLinks sorts out.
        const KV_UID first =
            RunwayIdNamed(GetText(p, Col::Track::Runway, Parser::StringStripping_Both), aCase);
        const KV_UID second =
            RunwayIdNamed(GetText(p, Col::Track::SecondRunway, Parser::StringStripping_Both), aCase);
        SetTrackLinks(*track, type, first, second);
        track->SetInitialPadHeading(
            GetDouble(p, Col::Track::PadHeading, Dravik_GetMinHeading(), Dravik_GetMaxHeading()));
        const int32_t numNoteLines = GetDescriptionLineCount(p, Col::Track::NumDescriptionLines);
        const int32_t numSegments = GetCount(p, Col::Track::NumSegments);
        SetLongNameAndNotes(*track, GetMultilineTextBlock(p, numNoteLines));
        // The path is sized only from the lines actually read.
        std::vector<Dravik_PathSegment> segments;
        // A count larger than the lines left in the file ends in NextLine's error after those
        // lines, instead of first asking for memory for the whole count.
        for (int32_t s = 0; s < numSegments; ++s) {
            NextRecord(p, Lines::TrackSegment);
            segments.push_back(GetTrackSegment(p));
        }
        Dravik_Path path(int32_t(segments.size()));
        for (int32_t s = 0; s < int32_t(segments.size()); ++s)
            path.SetSegment(s, segments[size_t(s)]);
        track->SetPath(path);
    }
}

// The words must be written in capitals here, unlike the track codes. PARALLEL, which flight
// profiles accept, is refused for a static profile.
Dravik_NoisefilePowerSettingToken::InterpolationCodeType GetStaticInterpolation(Parser &p) {
    const KV_String word = GetText(p, Col::StaticProfile::Interpolation, Parser::StringStripping_Both);
    if (word == "FIXED")
        return Dravik_NoisefilePowerSettingToken::InterpolationCode_Fixed;
    if (word == "VARIABLE")
        return Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable;
    p.RaiseError(
        "The text '" + word +
        "' is not a valid static power interpolation method.  Valid values are 'FIXED' and 'VARIABLE'.");
}

// The fields are taken in this order, so when several on one line are bad, the error names the
// first one read. The deck's power word gives only the interpolation, hence the operation power
// code is set to unknown.
Dravik_StaticProfileSegment GetStaticSegment(Parser &p) {
    Dravik_StaticProfileSegment segment;
    const double power = GetDouble(p, Col::StaticProfile::PowerSetting, Dravik_GetMinNoisefilePowerLevel(),
                                   Dravik_GetMaxNoisefilePowerLevel());
    const auto code = GetStaticInterpolation(p);
    segment.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
        power, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown, code));
    segment.SetNumEngines(
        GetInt32(p, Col::StaticProfile::NumEngines, Dravik_GetMinNumEngines(), Dravik_GetMaxNumEngines()));
    const double minOps = Dravik_GetMinNumOperations(), maxOps = Dravik_GetMaxNumOperations();
    segment.SetNumOperations_Day(GetDouble(p, Col::StaticProfile::DayOperations, minOps, maxOps));
    segment.SetNumOperations_Evening(GetDouble(p, Col::StaticProfile::EveningOperations, minOps, maxOps));
    segment.SetNumOperations_Night(GetDouble(p, Col::StaticProfile::NightOperations, minOps, maxOps));
    segment.SetDuration(
        GetDouble(p, Col::StaticProfile::Duration, Dravik_GetMinRunupTime(), Dravik_GetMaxRunupTime()));
    return segment;
}

// One ID in the deck stands for three names in the noise data: aircraft, engine and suppressor.
// This must run before the power units and the fixed powers are checked, as both checks go by the
// names stored here.
void ReadStaticAircraft(Parser &p, const Dravik_Noisefile &noisefile, Dravik_Chunk_StaticProfile &profile) {
    const KV_String id = GetText(p, Col::StaticProfile::AircraftId, Parser::StringStripping_Both);
    KV_String aircraft, engine, suppressor;
    if (!noisefile.FindStaticAircraftById(id, aircraft, engine, suppressor))
        p.RaiseError("The static aircraft ID '" + id + "' cannot be found in Noisefile.");
    profile.SetAircraft(aircraft);
    profile.SetEngine(engine);
    profile.SetNoiseSuppressor(suppressor);
}

void ProcessStaticProfSection(Parser &p, Dravik_Case &aCase, int32_t count) {
    // The noise data is needed for reading, not just for running: IDs, power units and fixed power
    // settings are all checked against it, so a profile that does not match it ends the import.
    const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    for (int32_t i = 0; i < count; ++i) {
        Dravik_Chunk_StaticProfile *profile = Dravik_AddStaticProfile(aCase);
        NextRecord(p, Lines::StaticProfileHeader);
        profile->SetInstanceName(GetText(p, Col::StaticProfile::Name, Parser::StringStripping_Both));
        ReadStaticAircraft(p, noisefile, *profile);
        const Dravik_Chunk_StaticPad *pad = Dravik_GetStaticPad(
            GetText(p, Col::StaticProfile::StaticPad, Parser::StringStripping_Both), aCase);
        // A pad name that is not found leaves the profile with a default-built KV_UID and is no
        // error. The pads are searched as they stand now, so the STATICPAD section has to come
        // before this one.
        profile->SetStaticPad(pad ? pad->GetInstanceId() : KV_UID());
        profile->SetHeading(
            GetDouble(p, Col::StaticProfile::Heading, Dravik_GetMinHeading(), Dravik_GetMaxHeading()));
        const int32_t numNoteLines = GetDescriptionLineCount(p, Col::StaticProfile::NumDescriptionLines);
        const int32_t numSegments = GetCount(p, Col::StaticProfile::NumSegments);
        const KV_String units = GetText(p, Col::StaticProfile::PowerUnits, Parser::StringStripping_Both);
        // Power units are valid only for a particular aircraft, engine and suppressor, which is
        // why the three names are read back from the profile.
        if (!noisefile.IsPowerUnits_Static(profile->GetAircraft(), profile->GetEngine(),
                                           profile->GetNoiseSuppressor(), units))
            p.RaiseError("\"" + units + "\" are not recognized power units for static aircraft " +
                         profile->GetAircraft() + " and engine " + profile->GetEngine() +
                         " and noise suppressor " + profile->GetNoiseSuppressor());
        profile->SetPowerUnits(units);
        SetLongNameAndNotes(*profile, GetMultilineTextBlock(p, numNoteLines));
        std::vector<Dravik_StaticProfileSegment> segments;
        for (int32_t s = 0; s < numSegments; ++s) {
            NextRecord(p, Lines::StaticSetting);
            segments.push_back(GetStaticSegment(p));
            // A fixed power runs at a fixed setting of the noise data, so a level that none has
            // would run at another power than the deck says.
            const Dravik_NoisefilePowerSettingToken &power = segments.back().GetNoisefilePowerSetting();
            // Checked while the parser still stands on the segment's line, so the error points
            // there. The step in the message is counted from one, the loop from zero.
            if (const std::optional<KV_String> refusal = Dravik_FixedPowerRefusal(
                    power, Dravik_NoisefileFlavor_Tessam, Dravik_Noisefile_RecordType_Static,
                    profile->GetAircraft(), profile->GetAircraft(), profile->GetEngine(),
                    profile->GetNoiseSuppressor(), units))
                p.RaiseError(KV_Format("In the static profile \"{$1}\", step {$2}: ",
                                       profile->GetInstanceName(), s + 1) +
                             *refusal + ".");
        }
        KV_Array<Dravik_StaticProfileSegment> array(int32_t(segments.size()));
        for (int32_t s = 0; s < int32_t(segments.size()); ++s)
            array[s] = segments[size_t(s)];
        // The segments reach the profile only after the last one has passed its checks. A count of
        // zero stores an empty array.
        profile->SetSegments(array);
    }
}

//
// FLIGHTPROF, FIXEDWINGPROF, ROTARYWINGPROF and the aircraft sections
//

struct AircraftCategory {
    // The word as the deck writes it, in capitals. Several words may lead to the same group item:
    // HELICOPTER, TILTROTOR and FIXEDWING are filed with BASED.
    const char *Word;
    // A function rather than the id itself, so the id is fetched when a word matches and not while
    // this table is being set up.
    const KV_UID &(*Item)();
};
const AircraftCategory AircraftCategories[] = {
    {"BASED", Dravik_GetGroupItemId_AircraftCategory_Based},
    {"TRANSIENT", Dravik_GetGroupItemId_AircraftCategory_Transient},
    {"CIVILIAN", Dravik_GetGroupItemId_AircraftCategory_Civilian},
    {"HELICOPTER", Dravik_GetGroupItemId_AircraftCategory_Based},
    {"TILTROTOR", Dravik_GetGroupItemId_AircraftCategory_Based},
    {"FIXEDWING", Dravik_GetGroupItemId_AircraftCategory_Based},
};

void SetAircraftCategory(Parser &p, Dravik_Chunk &profile) {
    const KV_String word = GetText(p, Col::FlightProfile::Category, Parser::StringStripping_Both);
    for (const AircraftCategory &c : AircraftCategories)
        if (word == c.Word) {
            // The settings are copied, changed in one entry and written back, so what the profile
            // holds for other groups is kept.
            KV_Map<KV_UID, KV_UID> settings = profile.GetGroupSettings();
            settings[Dravik_GetGroupId_AircraftCategory()] = c.Item();
            profile.SetGroupSettings(settings);
            return;
        }
    p.RaiseError("The text '" + word +
                 "' is not a valid aircraft category.  Valid values are 'BASED', 'TRANSIENT', 'CIVILIAN', "
                 "'FIXEDWING', 'HELICOPTER', and 'TILTROTOR'.");
}

// Called for flight and fixed-wing profiles. The rotary-wing path does not read this field, so
// those profiles keep the duration they were created with.
double GetRunupDuration(Parser &p) {
    return GetDouble(p, Col::FlightProfile::RunupDuration, Dravik_GetMinFlightProfileRunupDuration(),
                     Dravik_GetMaxFlightProfileRunupDuration());
}

// The deck's ID gives both the aircraft and the engine. The units can be checked only after that,
// as they are valid for that pair and not in general.
void ResolveFlightAircraft(Parser &p, const Dravik_Noisefile &noisefile,
                           Dravik_Chunk_FlightProfile &profile) {
    const KV_String id = GetText(p, Col::FlightProfile::AircraftId, Parser::StringStripping_Both);
    KV_String aircraft, engine;
    if (!noisefile.FindFlyoverAircraftById(id, aircraft, engine))
        p.RaiseError("The flight aircraft ID '" + id + "' cannot be found in Noisefile.");
    profile.SetAircraft(aircraft);
    profile.SetEngine(engine);
    profile.SetRunupDuration(GetRunupDuration(p));
    const KV_String units = GetText(p, Col::FlightProfile::PowerUnits, Parser::StringStripping_Both);
    if (!noisefile.IsPowerUnits_Flyover(aircraft, engine, units))
        p.RaiseError("\"" + units + "\" are not recognized power units for flyover aircraft " + aircraft +
                     " and engine " + engine);
    profile.SetPowerUnits(units);
}

// A fixed-wing profile names a noise hemisphere instead of an aircraft ID, and the aircraft
// follows from it. The deck's engine is not read: the aircraft's default one is taken. The units
// written in the deck must equal the text stored with the hemisphere.
void ResolveFixedWingAircraft(Parser &p, Dravik_Chunk_FlightProfile &profile) {
    const KV_String id = GetText(p, Col::FlightProfile::AircraftId, Parser::StringStripping_Both);
    if (!Dravik_Orvat_IsOrvatNoiseHemisphereId(id))
        p.RaiseError("\"" + id + "\" is not a recognized Orvat aircraft noise hemisphere id.");
    const Dravik_Orvat_AircraftInfoStruct &info = Dravik_Orvat_GetAircraftInfoFromNoiseHemisphereId(id);
    profile.SetAircraft(info.AircraftName);
    profile.SetEngine(Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, info.AircraftName));
    profile.SetRunupDuration(GetRunupDuration(p));
    const KV_String units = GetText(p, Col::FlightProfile::PowerUnits, Parser::StringStripping_Both);
    if (!(units == info.ExtraText))
        p.RaiseError("\"" + units + "\" are not recognized power units for fixed-wing aircraft " +
                     info.AircraftName);
    profile.SetPowerUnits(units);
}

// Here the deck gives the aircraft's name itself, and it is enough that one of the two outside
// models knows it. The engine follows from the name and the power units from name and engine, so
// the three are resolved in this order.
void ResolveRotaryWingAircraft(Parser &p, Dravik_Chunk_FlightProfile &profile) {
    const KV_String name = GetText(p, Col::FlightProfile::AircraftId, Parser::StringStripping_Both);
    if (!Dravik_Kaldo_IsKaldoAircraft(name) && !Dravik_Orvat_IsOrvatAircraft(name))
        p.RaiseError("\"" + name + "\" is not a recognized Kaldo or Orvat aircraft name.");
    profile.SetAircraft(name);
    const KV_String engine = Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, name);
    profile.SetEngine(engine);
    profile.SetPowerUnits(Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, name, engine));
}

// Accepts PARALLEL beside the two words a static profile may use. The words must be in capitals.
Dravik_NoisefilePowerSettingToken::InterpolationCodeType GetFlightInterpolation(Parser &p) {
    const KV_String word = GetText(p, Col::FlightSegment::Interpolation, Parser::StringStripping_Both);
    if (word == "FIXED")
        return Dravik_NoisefilePowerSettingToken::InterpolationCode_Fixed;
    if (word == "PARALLEL")
        return Dravik_NoisefilePowerSettingToken::InterpolationCode_Parallel;
    if (word == "VARIABLE")
        return Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable;
    p.RaiseError("The text '" + word +
                 "' is not a valid power interpolation method.  Valid values are 'FIXED', 'PARALLEL', and "
                 "'VARIABLE'.");
}

// Takes the limits as functions, so that a caller names the pair and the column once per angle.
double GetAngle(Parser &p, const Field &f, double (*min)(), double (*max)()) {
    return GetDouble(p, f, min(), max());
}

// A width may be zero but not negative, and it is bounded by the longest track distance.
double GetDispersionWidth(Parser &p, const Field &f) {
    return GetFeetAsMetres(p, f, 0.0, Dravik_GetMaxTrackDistance());
}

void ReadFlightSegmentColumns(Parser &p, Dravik_FlightProfileSegment &s) {
    const double power = GetDouble(p, Col::FlightSegment::PowerSetting, Dravik_GetMinNoisefilePowerLevel(),
                                   Dravik_GetMaxNoisefilePowerLevel());
    const auto code = GetFlightInterpolation(p);
    s.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
        power, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown, code));
    s.SetAirspeed(GetDouble(p, Col::FlightSegment::Speed, Dravik_GetMinAirspeed(), Dravik_GetMaxAirspeed()));
}

// Fixed-wing points carry the Orvat power setting and configuration and leave the noisefile power
// setting untouched. That is why the fixed power check in the profile reader applies to flight
// profiles alone.
void ReadFixedWingSegmentColumns(Parser &p, Dravik_FlightProfileSegment &s) {
    namespace W = Col::FixedWingSegment;
    s.SetOrvatPowerSetting(
        GetDouble(p, W::PowerSetting, Dravik_GetMinOrvatPowerLevel(), Dravik_GetMaxOrvatPowerLevel()));
    s.SetOrvatAircraftConfiguration(
        Dravik_Orvat_AircraftConfigurationType(GetInt32(p, W::AircraftConfiguration, 0, AnyInt)));
    s.SetYawAngle(GetAngle(p, W::YawAngle, Dravik_GetMinYawAngle, Dravik_GetMaxYawAngle));
    s.SetAngleOfAttack(GetAngle(p, W::AngleOfAttack, Dravik_GetMinAngleOfAttack, Dravik_GetMaxAngleOfAttack));
    s.SetRollAngle(GetAngle(p, W::RollAngle, Dravik_GetMinRollAngle, Dravik_GetMaxRollAngle));
    s.SetThrustVectorAngle(
        GetAngle(p, W::ThrustVectorAngle, Dravik_GetMinThrustVectorAngle, Dravik_GetMaxThrustVectorAngle));
    s.SetLeftDispersionWidth(GetDispersionWidth(p, W::LeftDispersionWidth));
    s.SetRightDispersionWidth(GetDispersionWidth(p, W::RightDispersionWidth));
    // The airspeed is read last, so an error in an angle is named first.
    s.SetAirspeed(GetDouble(p, W::Airspeed, Dravik_GetMinAirspeed(), Dravik_GetMaxAirspeed()));
}

// A rotary-wing point gives no power of its own, only attitude, nacelle angle, dispersion widths
// and airspeed.
void ReadRotaryWingSegmentColumns(Parser &p, Dravik_FlightProfileSegment &s) {
    namespace R = Col::RotaryWingSegment;
    s.SetYawAngle(GetAngle(p, R::YawAngle, Dravik_GetMinYawAngle, Dravik_GetMaxYawAngle));
    s.SetAngleOfAttack(GetAngle(p, R::AngleOfAttack, Dravik_GetMinAngleOfAttack, Dravik_GetMaxAngleOfAttack));
    s.SetRollAngle(GetAngle(p, R::RollAngle, Dravik_GetMinRollAngle, Dravik_GetMaxRollAngle));
    s.SetNacelleAngle(GetAngle(p, R::NacelleAngle, Dravik_GetMinNacelleAngle, Dravik_GetMaxNacelleAngle));
    s.SetLeftDispersionWidth(GetDispersionWidth(p, R::LeftDispersionWidth));
    s.SetRightDispersionWidth(GetDispersionWidth(p, R::RightDispersionWidth));
    s.SetAirspeed(GetDouble(p, R::Airspeed, Dravik_GetMinAirspeed(), Dravik_GetMaxAirspeed()));
}

// A flight point's height, given in feet above sea level, as metres above the ground: over the
// site's elevation it lies no lower than the ground, as a height above ground does.
double GetPointHeightAboveGround(Parser &p, Dravik_Case &aCase, const KV_String &profile, int32_t point) {
    const double msl = GetHeightAsMetres(p, Col::FlightProfile::SegmentHeight);
    // The conversion sees the case as filled so far, so the AIRFIELD section has to be read before
    // the profiles for its elevation to count.
    const double agl = Dravik_Altitude_MSL_to_AGL(msl, aCase);
    if (agl < Dravik_LowestHeightAboveGround) {
        // The ground's elevation is recovered from the two heights instead of being looked up. In
        // feet, a point at 400 over ground at 500 has a height above ground of -100, and 400 -
        // (-100) gives back 500 for the message.
        const double ground = msl - agl;
        p.RaiseError(
            KV_Format("In the flight profile \"{$1}\", point {$2}: the {$3} {$4} ft above sea level "
                      "lies below the ground, whose elevation is {$5} ft: the height must be at "
                      "least {$6} ft.",
                      profile, point, Col::FlightProfile::SegmentHeight.Holds,
                      Dravik_NumberText(msl * KV_FeetPerMeter), Dravik_NumberText(ground * KV_FeetPerMeter),
                      Dravik_NumberText((ground + Dravik_LowestHeightAboveGround) * KV_FeetPerMeter)));
    }
    return agl;
}

// The point numbered from one of the named profile.
Dravik_FlightProfileSegment GetFlightProfileSegment(Parser &p, Dravik_Case &aCase, FlightProfileTypeType type,
                                                    const KV_String &profile, int32_t point) {
    Dravik_FlightProfileSegment s;
    // Distance and height stand in the same columns for the three kinds of profile, and the
    // remaining columns depend on the type. The altitude is stored with its AGL reference, as the
    // value has been converted from sea level by then.
    s.SetDistance(GetFeetAsMetres(p, Col::FlightProfile::SegmentDistance, Dravik_GetMinTrackDistance(),
                                  Dravik_GetMaxTrackDistance()));
    s.SetAltitude(
        Dravik_Altitude(GetPointHeightAboveGround(p, aCase, profile, point), Dravik_AltitudeReference_AGL));
    switch (type) {
    case FlightProfileType_Flight:
        ReadFlightSegmentColumns(p, s);
        break;
    case FlightProfileType_FixedWing:
        ReadFixedWingSegmentColumns(p, s);
        break;
    case FlightProfileType_RotaryWing:
        ReadRotaryWingSegmentColumns(p, s);
        break;
    }
    return s;
}

// Reads the profile's second line, which must be current. The two counts are handed back because
// the lines they count come after this one: first the description, then the points.
void ReadFlightProfileLine2(Parser &p, Dravik_Case &aCase, Dravik_Chunk_FlightProfile &profile,
                            int32_t &numNoteLines, int32_t &numSegments) {
    // The track is searched by name among those already in the case, so TRACK has to precede the
    // profile sections. A name that is not found leaves the profile without a track instead of
    // stopping the import.
    const Dravik_Chunk_FlightTrack *track =
        Dravik_GetFlightTrack(GetText(p, Col::FlightProfile::Track, Parser::StringStripping_Both), aCase);
    profile.SetFlightTrack(track ? track->GetInstanceId() : KV_UID());
    const double minD = Dravik_GetMinDisplacement(), maxD = Dravik_GetMaxDisplacement();
    profile.SetDisplacement_Takeoff(GetFeetAsMetres(p, Col::FlightProfile::TakeoffDisplacement, minD, maxD));
    profile.SetDisplacement_Landing(GetFeetAsMetres(p, Col::FlightProfile::LandingDisplacement, minD, maxD));
    const double minOps = Dravik_GetMinNumOperations(), maxOps = Dravik_GetMaxNumOperations();
    profile.SetNumOperations_Day(GetDouble(p, Col::FlightProfile::DayOperations, minOps, maxOps));
    profile.SetNumOperations_Evening(GetDouble(p, Col::FlightProfile::EveningOperations, minOps, maxOps));
    profile.SetNumOperations_Night(GetDouble(p, Col::FlightProfile::NightOperations, minOps, maxOps));
    numNoteLines = GetDescriptionLineCount(p, Col::FlightProfile::NumDescriptionLines);
    numSegments = GetCount(p, Col::FlightProfile::NumSegments);
}

void ProcessFlightRotaryWingProfSection(Parser &p, Dravik_Case &aCase, int32_t count,
                                        FlightProfileTypeType type) {
    KV_Assert(type == FlightProfileType_Flight || type == FlightProfileType_FixedWing ||
                  type == FlightProfileType_RotaryWing,
              SourceFile);
    const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    for (int32_t i = 0; i < count; ++i) {
        Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
        // The flight profiles' lines have their declared fields; the other kinds' are read as written.
        const bool flight = type == FlightProfileType_Flight;
        // NextRecord also refuses characters outside the fields listed for the flight profile
        // line. The other kinds use NextLine, so a stray character in their lines goes unreported.
        flight ? NextRecord(p, Lines::FlightProfileHeader) : NextLine(p);
        profile->SetInstanceName(GetText(p, Col::FlightProfile::Name, Parser::StringStripping_Both));
        SetAircraftCategory(p, *profile);
        if (type == FlightProfileType_Flight)
            ResolveFlightAircraft(p, noisefile, *profile);
        else if (type == FlightProfileType_FixedWing)
            ResolveFixedWingAircraft(p, *profile);
        else
            ResolveRotaryWingAircraft(p, *profile);
        flight ? NextRecord(p, Lines::FlightProfileOperations) : NextLine(p);
        int32_t numNoteLines = 0, numSegments = 0;
        ReadFlightProfileLine2(p, aCase, *profile, numNoteLines, numSegments);
        SetLongNameAndNotes(*profile, GetMultilineTextBlock(p, numNoteLines));
        Dravik_Chunk_FlightProfile::SegmentArray segments;
        for (int32_t s = 0; s < numSegments; ++s) {
            flight ? NextRecord(p, Lines::FlightPoint) : NextLine(p);
            segments.Append(GetFlightProfileSegment(p, aCase, type, profile->GetInstanceName(), s + 1));
            // The refusal is sought only for flight profiles. The other kinds go on to the next
            // point and have their segments stored after the loop.
            if (type != FlightProfileType_Flight)
                continue;
            // A fixed power runs at a fixed setting of the noise data, so a level that none has
            // would run at another power than the deck says; whether the first point is a run-up
            // follows from the points read so far.
            profile->SetSegments(segments);
            if (const std::optional<KV_String> refusal =
                    profile->GetTessamFixedPowerRefusal(s, profile->GetAircraft()))
                p.RaiseError(KV_Format("In the flight profile \"{$1}\", point {$2}: ",
                                       profile->GetInstanceName(), s + 1) +
                             *refusal + ".");
        }
        // Needed for the kinds that skip the store in the loop, and for a profile whose count is
        // zero, which thereby gets an empty list.
        profile->SetSegments(segments);
    }
}

// An aircraft takes one line, and nothing from it enters the case: the profiles name their
// aircraft themselves. The count is passed along for the message given when it runs into the next
// keyword.
void ProcessFlightOrRotaryWingOrFixedWingOrStaticACSection(Parser &p, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        NextPassedOverLine(p, count);
}

// Orvat's run-up sections, which the writer writes into the decks of that model alone: their
// records are passed over as the aircraft sections' are, a profile with its description and
// segment lines.
void ProcessOrvatStaticACSection(Parser &p, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        NextPassedOverLine(p, count);
}

void ProcessOrvatStaticProfSection(Parser &p, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        NextPassedOverLine(p, count);
        // The profile's own line is current after the move above, so both counts are read from it
        // before going on. With 2 description lines and 3 segments, 5 lines are passed over. A
        // negative description count adds nothing, while a negative segment count is refused by
        // GetCount.
        const int32_t lines = std::max(0, GetDescriptionLineCount(p, Col::OrvatStatic::NumDescriptionLines)) +
                              GetCount(p, Col::OrvatStatic::NumSegments);
        for (int32_t j = 0; j < lines; ++j)
            NextPassedOverLine(p, count);
    }
}

//
// The reading frame
//

// A section's record count: the field it is read from, and the most records of the section that
// the run writer writes (the airfield model's table, or an outside model's limit), as its messages
// name them.
struct SectionCount {
    const Field *Columns; // none: a keyword line without records after it
    // A function, so the limit is asked for when a section is read and not when the table is
    // built.
    int32_t (*Limit)();
    const char *Holds;
};

// Keeps the address of the field, so it must be given one that outlives the table, such as the
// constants of the column tables. The wording comes from OPS_TableSizes.
constexpr SectionCount TableCount(const Field &columns, int32_t (*limit)(), OPS_Table table) {
    return {&columns, limit, OPS_TableSizes::Of(table).Holds};
}
// For keywords without a count. GetSectionCount sees the null field and answers zero without
// calling the limit, which is null too.
constexpr SectionCount NoRecords{nullptr, nullptr, ""};

// The deck's sections by their keyword line: the keyword in its columns, the count, and the reader.
struct Section {
    // The line's text in KeywordColumns must equal this after its trailing blanks are removed. A
    // keyword standing one column too far right is therefore not recognised.
    const char *Keyword;
    const Field &KeywordColumns;
    SectionCount Count;
    // One signature for the whole table. The templates below adapt the readers that need fewer
    // arguments, and only the POINT entry looks at the options.
    void (*Read)(Parser &, Dravik_Case &, uint32_t options, int32_t count);
};
template <FlightProfileTypeType Type>
void ReadProfiles(Parser &p, Dravik_Case &aCase, uint32_t, int32_t count) {
    ProcessFlightRotaryWingProfSection(p, aCase, count, Type);
}
template <void (*Read)(Parser &, Dravik_Case &, int32_t)>
void ReadRecords(Parser &p, Dravik_Case &aCase, uint32_t, int32_t count) {
    Read(p, aCase, count);
}
template <void (*Read)(Parser &, int32_t)> void PassOver(Parser &p, Dravik_Case &, uint32_t, int32_t count) {
    Read(p, count);
}
namespace K = Col::Keyword;
namespace O = Col::OrvatStatic;
// To add a section, add an entry here: keyword lookup, count check and the guard in
// NextPassedOverLine go by this table. ENDOPS is not in it, since it ends the loop instead of
// reading anything. The keywords have to differ from one another, as the first match is taken.
const Section Sections[] = {
    {Kw::Airfield, K::Word, NoRecords,
     [](Parser &p, Dravik_Case &aCase, uint32_t, int32_t) { ProcessAirfieldSection(p, aCase); }},
    {Kw::Point, K::Word, TableCount(K::PointCount, Dravik_GetTessamMaxNumPointsOfInterest, OPS_Table::Points),
     [](Parser &p, Dravik_Case &aCase, uint32_t options, int32_t count) {
         // The option changes only whether the points are stored. The count is read and checked
         // against its limit either way.
         ProcessPointSection(p, aCase, count, (options & Dravik_ImportOPSOption_SkipPointsOfInterest) != 0);
     }},
    {Kw::NavAid, K::Word, TableCount(K::NavAidCount, Dravik_GetTessamMaxNumNavAids, OPS_Table::NavAids),
     ReadRecords<ProcessNavAidSection>},
    {Kw::Runway, K::Word, TableCount(K::RunwayCount, Dravik_GetTessamMaxNumRunways, OPS_Table::Runways),
     ReadRecords<ProcessRunwaySection>},
    {Kw::VTOLPad, K::Word, TableCount(K::VTOLPadCount, Dravik_GetTessamMaxNumVTOLPads, OPS_Table::VTOLPads),
     ReadRecords<ProcessVTOLPadSection>},
    {Kw::StaticPad, K::Word,
     TableCount(K::StaticPadCount, Dravik_GetTessamMaxNumStaticPads, OPS_Table::StaticPads),
     ReadRecords<ProcessStaticPadSection>},
    {Kw::Track, K::Word, TableCount(K::TrackCount, Dravik_GetTessamMaxNumFlightTracks, OPS_Table::Tracks),
     ReadRecords<ProcessTrackSection>},
    {Kw::FlightProfile, K::Word,
     TableCount(K::FlightProfileCount, Dravik_GetTessamMaxNumFlightProfiles, OPS_Table::FlightProfiles),
     ReadProfiles<FlightProfileType_Flight>},
    {Kw::RotaryWingProfile,
     K::Word,
     {&K::FlightProfileCount, Dravik_GetOrvatKaldoMaxNumRotaryWingProfiles, "rotary wing flight profiles"},
     ReadProfiles<FlightProfileType_RotaryWing>},
    {Kw::FixedWingProfile,
     K::Word,
     {&K::FlightProfileCount, Dravik_GetOrvatMaxNumFixedWingProfiles, "fixed wing flight profiles"},
     ReadProfiles<FlightProfileType_FixedWing>},
    {Kw::StaticProfile, K::Word,
     TableCount(K::StaticProfileCount, Dravik_GetTessamMaxNumStaticProfiles, OPS_Table::StaticProfiles),
     ReadRecords<ProcessStaticProfSection>},
    {Kw::FlightAircraft, K::Word,
     TableCount(K::AircraftCount, Dravik_GetTessamMaxNumFlightAircraft, OPS_Table::FlightAircraft),
     PassOver<ProcessFlightOrRotaryWingOrFixedWingOrStaticACSection>},
    {Kw::RotaryWingAircraft,
     K::Word,
     {&K::AircraftCount, Dravik_GetOrvatKaldoMaxNumAircraft, "rotary wing aircraft"},
     PassOver<ProcessFlightOrRotaryWingOrFixedWingOrStaticACSection>},
    {Kw::FixedWingAircraft,
     K::Word,
     {&K::AircraftCount, Dravik_GetOrvatKaldoMaxNumAircraft, "fixed wing aircraft"},
     PassOver<ProcessFlightOrRotaryWingOrFixedWingOrStaticACSection>},
    {Kw::StaticAircraft, K::Word,
     TableCount(K::AircraftCount, Dravik_GetTessamMaxNumStaticAircraft, OPS_Table::StaticAircraft),
     PassOver<ProcessFlightOrRotaryWingOrFixedWingOrStaticACSection>},
    {Kw::RotaryWingStaticAircraft,
     O::Keyword,
     {&O::AircraftCount, Dravik_GetOrvatKaldoMaxNumAircraft, "rotary wing static aircraft"},
     PassOver<ProcessOrvatStaticACSection>},
    {Kw::FixedWingStaticAircraft,
     O::Keyword,
     {&O::AircraftCount, Dravik_GetOrvatKaldoMaxNumAircraft, "fixed wing static aircraft"},
     PassOver<ProcessOrvatStaticACSection>},
    {Kw::RotaryWingStaticProfile,
     O::Keyword,
     {&O::ProfileCount, Dravik_GetOrvatKaldoMaxNumRotaryWingProfiles, "rotary wing static profiles"},
     PassOver<ProcessOrvatStaticProfSection>},
    {Kw::FixedWingStaticProfile,
     O::Keyword,
     {&O::ProfileCount, Dravik_GetOrvatKaldoMaxNumRotaryWingProfiles, "fixed wing static profiles"},
     PassOver<ProcessOrvatStaticProfSection>},
    // The keyword line alone: the run chunk keeps the flag, on which the outside acoustic model's
    // deck carries the keyword again.
    {Kw::NoTerrainCheck, K::Word, NoRecords,
     [](Parser &, Dravik_Case &aCase, uint32_t, int32_t) {
         // Only sets the flag. A deck without the keyword leaves it as the case had it.
         Dravik_GetRun(aCase)->SetInsertNoTerrCheckKeyword(true);
     }},
};

// A section's count, read whole. A count beyond what the run writer writes into the section is no
// deck of a case: it is refused at its line rather than read as fewer records.
int32_t GetSectionCount(Parser &p, const Section &section) {
    // Must be called while the keyword line is current, as the count stands on it. RunSectionLoop
    // does so by calling it among the arguments of Read, which are evaluated before the reader
    // starts moving.
    if (!section.Count.Columns)
        return 0;
    const int32_t count = GetCount(p, *section.Count.Columns);
    const int32_t limit = section.Count.Limit();
    // Only a count above the limit is refused. A count equal to it passes, and a count of zero
    // gives a reader nothing to do.
    if (count > limit)
        p.RaiseError(KV_Format("The section {$1} counts {$2} records, more than the {$3} {$4} an operations "
                               "deck of a case holds.",
                               section.Keyword, count, limit, section.Count.Holds));
    return count;
}

// Looks at the current line without moving the parser, so it can be asked again about the same
// line. Null means that the line opens no section, which is also the answer for ENDOPS.
const Section *SectionOfKeywordLine(Parser &p) {
    for (const Section &section : Sections)
        if (GetText(p, section.KeywordColumns, Parser::StringStripping_Trailing) == section.Keyword)
            return &section;
    return nullptr;
}

// A count that runs past its records takes the next section's keyword line as one of them; where
// the records are passed over, nothing else would say so, and the sections after it would be
// lost.
void NextPassedOverLine(Parser &p, int32_t count) {
    NextLine(p);
    // ENDOPS is tested separately, as SectionOfKeywordLine does not know it. With a count of 5
    // over 4 records, the fifth move lands on the next keyword line or on ENDOPS and is refused
    // there.
    const bool end = GetText(p, Col::Keyword::Word, Parser::StringStripping_Trailing) == Kw::EndOps;
    if (const Section *section = end ? nullptr : SectionOfKeywordLine(p); section || end)
        p.RaiseError(
            KV_Format("This line holds the keyword {$1}, but the section before it counts {$2} records "
                      "and reaches this line: its count is larger than its records.",
                      end ? Kw::EndOps : section->Keyword, count));
}

bool ReadsAsNumber(Parser &p, const Field &f) {
    return Dravik_ColumnsHoldNumber(p, f.ReadFirst(), f.ReadLast());
}
// Stricter than GetCount, as it decides what kind of line this is: "12" is a count, while a blank
// field, "+3", "-1" and "2.0" are not.
bool ReadsAsCount(Parser &p, const Field &f) {
    const KV_String text = GetText(p, f.FullWidth(), Parser::StringStripping_Both);
    for (int32_t i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return !text.IsEmpty();
}

// A long-lat field's two halves, each a number and its hemisphere letter (GetLongLat).
bool ReadsAsLongLat(Parser &p, const Field &f) {
    // Makes the same split as GetLongLat but answers false where that raises an error. A remark
    // between sections must be allowed to fail this test quietly.
    const int32_t first = f.ReadFirst(), half = (f.ReadLast() - first + 1) / 2;
    const auto letter = [&p](int32_t column) {
        return KV_ToUpper(p.GetString(column, column, Parser::StringStripping_Both));
    };
    const KV_String ew = letter(first + half - 1), ns = letter(first + 2 * half - 1);
    return Dravik_ColumnsHoldNumber(p, first, first + half - 2) &&
           Dravik_ColumnsHoldNumber(p, first + half, first + 2 * half - 2) && (ew == "E" || ew == "W") &&
           (ns == "N" || ns == "S");
}

// What a record's first line of the sections that make case objects holds, and a remark between
// sections does not: a place in its long-lat columns, a flight track's category and segment count, a
// profile's aircraft category, a static profile's heading and counts.
struct RecordSignature {
    // The section names as the error message shows them. Several may share a test, as the line
    // alone does not tell them apart.
    const char *Sections;
    // Works on the current line and must answer false for an ordinary remark rather than raise an
    // error, as it is asked about lines that hold anything at all.
    bool (*Reads)(Parser &);
};
const RecordSignature RecordSignatures[] = {
    {"POINT, NAVAID, RUNWAY, VTOLPAD or STATICPAD",
     [](Parser &p) {
         // Runway ends have their own columns, so both layouts are tried. ProcessRunwaySection
         // reads those columns from a runway's second line, so that is the line by which a lost
         // runway is noticed.
         return ReadsAsLongLat(p, Col::Place::Position) || ReadsAsLongLat(p, Col::Runway::Position1);
     }},
    {"TRACK",
     [](Parser &p) {
         const KV_String code = KV_ToUpper(GetText(p, Col::Track::Type, Parser::StringStripping_Both));
         bool category = false;
         for (const TrackCategory &c : TrackCategories)
             category = category || code == c.Code;
         // The category alone could turn up in a remark, so the segment count must read as digits
         // too.
         return category && ReadsAsCount(p, Col::Track::NumSegments);
     }},
    {"FLIGHTPROF, ROTARYWINGPROF or FIXEDWINGPROF",
     [](Parser &p) {
         const KV_String word = GetText(p, Col::FlightProfile::Category, Parser::StringStripping_Both);
         for (const AircraftCategory &c : AircraftCategories)
             if (word == c.Word)
                 return true;
         return false;
     }},
    {"STATICPROF",
     [](Parser &p) {
         namespace S = Col::StaticProfile;
         // No word marks a static profile's line, so three numeric fields must fit together before
         // the line is taken for one.
         return ReadsAsNumber(p, S::Heading) && ReadsAsCount(p, S::NumDescriptionLines) &&
                ReadsAsCount(p, S::NumSegments);
     }},
};

// A line between sections is passed over (a blank line, a remark), unless it reads as the first
// line of a record: then its section's keyword line is missing, or the count before it is smaller
// than its records, and the case would be converted without it.
void PassOverLineBetweenSections(Parser &p) {
    // Reports the first signature that fits. The parser is not moved: RunSectionLoop does that at
    // the start of its next turn.
    for (const RecordSignature &signature : RecordSignatures)
        if (signature.Reads(p))
            p.RaiseError(KV_String("This line reads as a record of a ") + signature.Sections +
                         " section, but stands between sections: the keyword line of its section is "
                         "missing, or the count before it is smaller than its records.");
}

// A turn of the loop begins by moving on, which fits readers that stop on their last line. A
// reader that went one line further would hide the next keyword. ENDOPS is the only regular way
// out, so a deck cut off at its end is refused, and lines after ENDOPS are not read.
void RunSectionLoop(Parser &p, Dravik_Case &aCase, uint32_t options) {
    for (;;) {
        if (!p.KV_AbstractTextStreamParser::DataAvailable())
            p.RaiseError("Unexpected end of file: the deck has no ENDOPS line.");
        p.AdvanceToNextLine();
        if (const Section *section = SectionOfKeywordLine(p))
            section->Read(p, aCase, options, GetSectionCount(p, *section));
        else if (GetText(p, Col::Keyword::Word, Parser::StringStripping_Trailing) == Kw::EndOps)
            return;
        else
            PassOverLineBetweenSections(p);
    }
}

// The profiles the case holds, by their ids: those the deck adds are the ones not held before.
std::set<KV_UID> ProfileIds(Dravik_Case &aCase) {
    std::set<KV_UID> ids;
    for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment())
        ids.insert(it.Value()->GetInstanceId());
    for (auto it = Dravik_GetStaticProfiles(aCase); it.IsValid(); it.Increment())
        ids.insert(it.Value()->GetInstanceId());
    return ids;
}

// The deck's profiles that fly in the evening, each with its evening operations, as a list.
KV_String EveningOperationsText(Dravik_Case &aCase, const std::set<KV_UID> &before) {
    KV_String list;
    const auto add = [&list](const KV_String &item) { list += (list.IsEmpty() ? "" : ", ") + item; };
    for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_FlightProfile &profile = *it.Value();
        // Profiles held before the import are passed over, so they neither appear in the warning
        // nor cause the change to three periods.
        if (!before.count(profile.GetInstanceId()) && profile.GetNumOperations_Evening() > 0)
            add("flight profile " + profile.GetInstanceName() + " (" +
                KV_ToString(profile.GetNumOperations_Evening()) + ")");
    }
    for (auto it = Dravik_GetStaticProfiles(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_StaticProfile &profile = *it.Value();
        if (before.count(profile.GetInstanceId()))
            continue;
        const KV_Array<Dravik_StaticProfileSegment> &segments = profile.GetSegments();
        for (int32_t i = 0; i < segments.GetLength(); ++i)
            if (segments[i].GetNumOperations_Evening() > 0)
                add("static profile " + profile.GetInstanceName() + " segment " + KV_ToString(i + 1) + " (" +
                    KV_ToString(segments[i].GetNumOperations_Evening()) + ")");
    }
    return list;
}

// A deck whose AIRFIELD section names two daily periods may still give evening operations, which
// the airfield model counts with its metric's evening weight whatever the section says; a case of
// two periods would run without them. The case takes three periods instead, and says so.
void KeepEveningOperations(Dravik_Case &aCase, const std::set<KV_UID> &before, Dravik_WarningSet &warnings) {
    // Must run after the section loop, because the sections may come in another order and the last
    // profile may be the one with evening operations. A case that already has three periods is
    // left alone, and the change goes only from two to three.
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    if (site->GetNumDailyPeriods() != Dravik_Chunk_Site::NumDailyPeriods_2)
        return;
    const KV_String evening = EveningOperationsText(aCase, before);
    if (evening.IsEmpty())
        return;
    site->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
    warnings.AddWarning("The AIRFIELD section names 2 daily periods (day and night), but the deck gives "
                        "evening operations: " +
                        evening +
                        ".  Tessam counts them with the metric's evening weight, so the case takes 3 daily "
                        "periods (day, evening and night) and runs them as the deck does.");
}

void Imp_ImportCase_OPS(const KV_FileName &fileName, Dravik_Case &aCase, uint32_t options,
                        Dravik_WarningSet &warnings) {
    Parser p(fileName, "reading the OPS/OPX file \"" + fileName.GetAbsolutePathName() + "\"", 0);
    p.SetDefaultStringStripping(Parser::StringStripping_Trailing);
    // Checked on the first line, before any move. The array's size counts the closing null, hence
    // the minus one: a keyword of four letters has size 5 and is compared with columns 1 to 4.
    // Kw::Case has to stay an array, as sizeof on a pointer would give the pointer's size.
    if (!(p.GetString(1, int32_t(sizeof Kw::Case - 1), Parser::StringStripping_Trailing) == Kw::Case))
        p.RaiseError("This file does not start with a CASE section.");
    // The ids have to be collected before the loop adds profiles, or the deck's own would count as
    // held before and their evening operations would go unnoticed.
    const std::set<KV_UID> before = ProfileIds(aCase);
    ProcessCaseSection(p, aCase);
    RunSectionLoop(p, aCase, options);
    KeepEveningOperations(aCase, before, warnings);
}
} // namespace

// Compares the first bytes of the file with the keyword the import itself demands on the first
// line, and looks at nothing further. A true answer therefore does not mean that the import will
// succeed.
bool Dravik_ContainsCase_OPS(const KV_FileName &fileName) {
    try {
        std::ifstream in(W32SI_SystemPath(fileName.GetAbsolutePathName().GetCharPtr()), std::ios::binary);
        char head[sizeof Kw::Case - 1] = {};
        // A file that cannot be opened or is shorter than the keyword fails here and gives false,
        // without an exception.
        if (!in.read(head, sizeof head))
            return false;
        return std::string_view(head, sizeof head) == Kw::Case;
    } catch (...) {
        return false;
    }
}

// Leaves the warnings to the caller. When the read fails, the exception passes through and the
// case holds what was read up to then.
void Dravik_ReadCase_OPS(const KV_FileName &fileName, Dravik_Case &aCase, uint32_t options,
                         Dravik_WarningSet &warnings) {
    Imp_ImportCase_OPS(fileName, aCase, options, warnings);
}

void Dravik_ImportCase_OPS(const KV_FileName &fileName, Dravik_Case &aCase, uint32_t options) {
    Dravik_WarningSet warnings;
    // An exception here skips the display below, so warnings are shown only for a deck that was
    // read to its end.
    Dravik_ReadCase_OPS(fileName, aCase, options, warnings);
    warnings.DisplayWarnings("reading the OPS/OPX file \"" + fileName.GetAbsolutePathName() + "\"");
}
