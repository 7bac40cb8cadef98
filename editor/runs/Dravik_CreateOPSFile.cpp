/*
 * Composes the fixed-column operations deck that Tessam, Kaldo or Orvat reads, and joins a
 * finished deck with the flight and static noise decks into the OPX file. The creator runs its
 * section writers in one fixed sequence; they fill lines in memory, and the text is saved once the
 * last section is done. An error is added to the messages and thrown, so a stopped run saves
 * nothing. Two pieces of state link the sections: the current record, which names the culprit in
 * field errors, and the track lengths, which the track section stores and the flight profile
 * sections read.
 */
#include "Dravik_CreateOPSFile.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Altitude.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_Orvat.h"
#include "Dravik_RunConventions.h"
#include "Dravik_RunUtils.h"
#include "Dravik_ZephalRecords.h"
#include "OPS_DeckKeywords.h"
#include "OPS_TableSizes.h"

#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_FileStreamSink.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_Set.h"
#include "KV_StringSubroutines.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace Col = OPS_DeckColumns;
namespace Kw = OPS_DeckKeywords;

namespace {

// The limit is taken from the track chunk, so the deck and the track itself agree on which
// segments count as straight.
constexpr double StraightAngle = Dravik_Chunk_FlightTrack::StraightAngle;
constexpr int32_t NumMonthsInYear = 12;
// Description blocks: the case header's and every other record's.
constexpr int32_t MaxCaseDescriptionLines = OPS_TableSizes::CaseDescriptionLines;
// Passed both to the function that computes the count in a record's header and to the one that
// writes the lines; the two uses must stay equal or the count would not match the lines after it.
constexpr int32_t MaxDescriptionLines = OPS_TableSizes::DescriptionLines;

// A section as the writer's errors name it.
KV_String SectionRecord(const char *keyword) {
    // Reads as the tail of a field error, which puts the current record after the word "of".
    return KV_String("the ") + keyword + " section";
}

// The lines of a description text; empty for an empty text.
KV_List<KV_String> SplitDescription(const KV_String &text) {
    // Breaks the text at line feeds and drops the carriage return of a CR LF pair. "a\r\nb" gives
    // "a" and "b"; an empty line in the middle is kept as an empty entry and counts as a line.
    KV_List<KV_String> lines;
    if (text.IsEmpty())
        return lines;
    int32_t start = 0;
    for (;;) {
        int32_t end = start;
        while (end < text.GetLength() && text[end] != '\n')
            ++end;
        int32_t stop = end;
        // A carriage return goes only when a line feed follows it, so one at the very end of the
        // text stays. The test stop > start keeps an empty line from looking at the character
        // before its own start, which for a text beginning with a line feed would be index -1.
        if (end < text.GetLength() && stop > start && text[stop - 1] == '\r')
            --stop;
        lines.AddToTail(KV_String(text.GetCharPtr() + start, stop - start));
        // The test comes after the line is added, so a text that ends in a line feed yields one
        // more, empty line: "a\n" gives "a" and "", two lines. AirfieldDescription relies on the
        // same counting.
        if (end >= text.GetLength())
            break;
        start = end + 1;
    }
    return lines;
}

KV_String Quoted(const KV_String &text) {
    return KV_Format("\"{$1}\"", text);
}

// Walks its own copy of the iterator, so the count takes a full pass and the caller needs a fresh
// iterator for writing the records.
template <class T> int32_t Count(KV_ReadOnlyIterator<T> it) {
    int32_t n = 0;
    for (; it.IsValid(); it.Increment())
        ++n;
    return n;
}

} // namespace

// The grid transformation and the reference point's elevation in feet are worked out once here and
// serve all sections. The site is dereferenced at once, so the case must hold one before a creator
// is built.
Dravik_OPSFileCreator::Dravik_OPSFileCreator(const KV_FileName &fileName, Dravik_OPSFileTargetType targetType,
                                             Dravik_Case &aCase,
                                             const Dravik_ZephalRecordSet &zephalRecordSet,
                                             Dravik_MessageSetGenerator &messageSetGenerator)
    : FileName(fileName), TargetType(targetType), Case(aCase), ZephalRecordSet(zephalRecordSet),
      MessageSetGenerator(messageSetGenerator),
      StorageToOPSFileXYTransformation(Dravik_GetStoreageToOPSFileXYTransformation(aCase)),
      ReferencePointElevationFeet(
          Dravik_RunMetersToFeet(Dravik_GetSite(aCase)->GetReferencePointElevation())) {}

Dravik_OPSFileCreator::~Dravik_OPSFileCreator() = default;

// Names the record that a misfit field is blamed on. A writer calls it before the first field of a
// record; without that, the error would name the record before it and point the user to the wrong
// chunk.
void Dravik_OPSFileCreator::SetCurrentRecord(const KV_String &description, const KV_UID &chunkId) {
    CurrentRecord = description;
    CurrentRecordId = chunkId;
}

// Does not return. Callers depend on that: several use a pointer right after a null test whose
// branch is just this call. The exception leaves CreateOPSFile too, so SaveOPSFile is not reached.
void Dravik_OPSFileCreator::Fail(const KV_String &text, const KV_UID &id1, const KV_UID &id2) {
    MessageSetGenerator.AddError(text, id1, id2);
    throw Dravik_RunStoppedException();
}

// A count equal to the limit passes. With 21 runways and a limit of 20 the text reads "Too many
// runways.  Tessam/Orvat/Kaldo allow a maximum of 20 runways.", so modelsAllow has to carry its
// own verb, singular or plural.
void Dravik_OPSFileCreator::FailIfOverLimit(int32_t count, int32_t limit, const KV_String &plural,
                                            const KV_String &modelsAllow, const KV_UID &chunkTypeId) {
    if (count > limit)
        Fail(KV_Format("Too many {$1}.  {$2} a maximum of {$3} {$1}.", plural, modelsAllow, limit),
             chunkTypeId);
}

void Dravik_OPSFileCreator::StartNewLine() {
    OPSLines.StartNewLine();
}

// The field putters test here before they place anything, so a text that is too wide stops the run
// instead of spilling into the neighbouring columns, where it would be read as part of another
// field.
void Dravik_OPSFileCreator::CheckField(const KV_String &text, int32_t StartColumn, int32_t EndColumn,
                                       const char *field) {
    if (!OPSLines.Fits(text, StartColumn, EndColumn))
        FailField(text, StartColumn, EndColumn, field);
}

// Takes the current record and the file's path from the creator's state; the caller supplies just
// the text, its columns and what the field holds.
void Dravik_OPSFileCreator::FailField(const KV_String &text, int32_t StartColumn, int32_t EndColumn,
                                      const char *field) {
    Fail(KV_Format("The {$1} {$2} of {$3} does not fit columns {$4}-{$5} of the operations file \"{$6}\".",
                   field, Quoted(text), CurrentRecord, StartColumn, EndColumn, FileName.GetPathName()),
         CurrentRecordId);
}

// Text is left-aligned and is not shortened here. Callers that can bear a loss, as for long names,
// truncate first; names by which records refer to each other, such as tracks and runways, go in
// whole, so one that is too long stops the run.
void Dravik_OPSFileCreator::PutText(const KV_String &X, int32_t StartColumn, int32_t EndColumn,
                                    const char *field) {
    CheckField(X, StartColumn, EndColumn, field);
    OPSLines.PutLeft(X, StartColumn);
}

// Numbers are right-aligned, so their last digit stands in EndColumn. A minus sign takes a column
// of its own: -120 needs a field of four.
void Dravik_OPSFileCreator::PutInt(int64_t value, int32_t StartColumn, int32_t EndColumn, const char *field) {
    const KV_String text(std::to_string(value).c_str());
    CheckField(text, StartColumn, EndColumn, field);
    OPSLines.PutRight(text, EndColumn);
}

void Dravik_OPSFileCreator::PutFloatAsInt(double value, int32_t StartColumn, int32_t EndColumn,
                                          const char *field) {
    // Beyond this no integer type holds the value, and no field is that wide anyway.
    if (!std::isfinite(value) || std::fabs(value) > 1e15)
        FailField(KV_String(std::to_string(value).c_str()), StartColumn, EndColumn, field);
    // FailField does not return, so a NaN, an infinity or a magnitude over 1e15 never reaches the
    // rounding. The rounded number must still fit its columns, which PutInt tests.
    PutInt(Dravik_RunRoundToInteger(value, field), StartColumn, EndColumn, field);
}

// Writes as many digits as the field holds, cutting the surplus from the right without rounding,
// and returns the text as written. In a field of six columns "123.456789" becomes "123.45".
KV_String Dravik_OPSFileCreator::PutFloat(double value, int32_t StartColumn, int32_t EndColumn,
                                          const char *field) {
    const KV_String whole = Dravik_RunRealText(value);
    KV_String text = whole;
    const int32_t width = EndColumn - StartColumn + 1;
    if (width > 0 && text.GetLength() > width)
        text = text.Left(width);
    // The point has to survive the cut; otherwise digits of the whole part may be gone and the
    // number would read as a far smaller one. "1234567.8" cut to six columns is "123456", which
    // fails here, and the error shows the uncut text. A text that has no point to begin with fails
    // as well.
    if (!text.Contains("."))
        FailField(whole, StartColumn, EndColumn, field);
    CheckField(text, StartColumn, EndColumn, field);
    OPSLines.PutRight(text, EndColumn);
    return text;
}

// The overloads that take an OPS_DeckField draw the columns and the name used in errors from one
// table entry; Last() is the field's last column, itself included.
void Dravik_OPSFileCreator::PutText(const KV_String &X, const OPS_DeckField &field) {
    PutText(X, field.First, field.Last(), field.Holds);
}
void Dravik_OPSFileCreator::PutInt(int64_t value, const OPS_DeckField &field) {
    PutInt(value, field.First, field.Last(), field.Holds);
}
void Dravik_OPSFileCreator::PutFloatAsInt(double value, const OPS_DeckField &field) {
    PutFloatAsInt(value, field.First, field.Last(), field.Holds);
}
KV_String Dravik_OPSFileCreator::PutFloat(double value, const OPS_DeckField &field) {
    return PutFloat(value, field.First, field.Last(), field.Holds);
}
void Dravik_OPSFileCreator::PutLongLat(const KV_Point<double> &location, int32_t StartColumn,
                                       int32_t EndColumn) {
    // Both end columns belong to the field, hence the + 1: columns 41-80 give 80 - 41 + 1 = 40,
    // the one width the next overload accepts.
    PutLongLat(location, OPS_DeckField{StartColumn, EndColumn - StartColumn + 1, "location"});
}
void Dravik_OPSFileCreator::PutLongLat(const KV_Point<double> &location, const OPS_DeckField &field) {
    // Longitude and latitude share the field half and half: 19 columns of angle and one for the
    // hemisphere letter, 2 x 20 = 40. Another width would put the parts in the wrong columns, so
    // it fails before anything is written.
    if (field.Width != 40)
        FailField(KV_String(), field.First, field.Last(), "location");
    // Each angle is read from 19 columns, but its text takes at most the last 18: an angle under 1°
    // has more digits than one of tens of degrees, and would otherwise fill the field and run into
    // the field before it. The digits it gives up lie beyond the 12th decimal the models read.
    const auto put = [this, &field](double angle, bool latitude, const char *negative, const char *positive) {
        // The sign travels in the letter alone: -77.5 as a longitude is written as 77.5 with W. An
        // angle of exactly zero counts as positive and gets E or N.
        const OPS_DeckField digits = field.Angle(latitude), letter = field.Hemisphere(latitude);
        // Starting one column later leaves 18 columns for the digits; PutFloat cuts the text to
        // that width, so the first of the 19 stays blank and parts the angle from what stands
        // before it.
        PutFloat(std::fabs(angle), digits.First + 1, digits.Last(), digits.Holds);
        PutText(angle < 0 ? negative : positive, letter.First, letter.Last());
    };
    // In a location x is the longitude and y the latitude, and the longitude is placed first.
    put(location.x, false, "W", "E");
    put(location.y, true, "S", "N");
}

// The uncapped number of lines, found with the same splitter that PutDescriptionLines uses. The
// check before a run compares it with the limit to tell how many lines would be lost.
int32_t Dravik_OPSFileCreator::CountDescriptionLines(const KV_String &text) {
    return KV_CountElements(SplitDescription(text).GetIterator());
}

// The smaller of the text's lines and the maximum. The columns have no bearing on the result,
// because PutDescriptionLines cuts a line that is too wide and does not wrap it onto another.
int32_t Dravik_OPSFileCreator::GetNumDescriptionLines(const KV_String &text, int32_t maximum, int32_t,
                                                      int32_t) {
    const int32_t n = CountDescriptionLines(text);
    return n < maximum ? n : maximum;
}

// Used by the deck writer and by the check of description lengths, so that a warning counts the
// very text that is written. A change to what the CASE section describes belongs here.
KV_String Dravik_OPSFileCreator::CaseDescription(const Dravik_Chunk_Site &site) {
    return site.GetCaseNotes();
}

// The operating days take the first line and so use up one of the lines the section may carry.
// With empty site notes the text still ends in a line feed and counts as two lines, the second
// empty.
KV_String Dravik_OPSFileCreator::AirfieldDescription(const Dravik_Chunk_Site &site) {
    return KV_Format("{$1} operational days per year\n", site.GetAnnualOperatingDays()) + site.GetSiteNotes();
}

int32_t Dravik_OPSFileCreator::GetNumDescriptionLines(const KV_String &text, int32_t maximum) {
    return GetNumDescriptionLines(text, maximum, Col::Description::Line.First, Col::Description::Line.Last());
}

void Dravik_OPSFileCreator::PutDescriptionLines(const KV_String &text, int32_t maximum) {
    PutDescriptionLines(text, maximum, Col::Description::Line.First, Col::Description::Line.Last());
}

// Writes exactly as many lines as GetNumDescriptionLines returns for the same text and maximum.
// The record's header has already stated that number, so both calls must be given the same
// arguments; an empty line of the text still takes a line in the deck.
void Dravik_OPSFileCreator::PutDescriptionLines(const KV_String &text, int32_t maximum, int32_t StartColumn,
                                                int32_t EndColumn) {
    int32_t remaining = GetNumDescriptionLines(text, maximum, StartColumn, EndColumn);
    const int32_t width = EndColumn - StartColumn + 1;
    const KV_List<KV_String> lines = SplitDescription(text);
    for (auto it = lines.GetIterator(); it.IsValid() && remaining > 0; it.Increment(), --remaining) {
        StartNewLine();
        // Cut to the field's width first, since PutText would stop the whole run over a long line
        // of notes. The end of such a line is lost without an error.
        PutText(KV_Truncate(it.Value(), width), StartColumn, EndColumn, "description line");
    }
}

// The long name becomes the first description line and the notes follow. A missing part leaves no
// blank line: "A" with notes "b\nc" gives three lines, "A" alone gives one, and two empty parts
// give none.
KV_String Dravik_OPSFileCreator::CombineLongNameAndNotes(const KV_String &longName, const KV_String &notes) {
    if (longName.IsEmpty())
        return notes;
    if (notes.IsEmpty())
        return longName;
    return longName + "\n" + notes;
}

// The count stands ahead of its records, so a section must know how many it will write before it
// writes the first. That is why the sections count, or collect and sort, in a separate pass.
void Dravik_OPSFileCreator::PutKeywordLine(const char *keyword, int64_t count) {
    StartNewLine();
    PutText(keyword, Col::Keyword::Word);
    PutInt(count, Col::Keyword::Count);
}

// Callers write the result straight into the X and Y columns, rounded to whole numbers. Heights
// and widths, in contrast, are converted from meters to feet at each call.
KV_Point<double> Dravik_OPSFileCreator::ToOPSFileXY(const KV_Point<double> &location) const {
    return StorageToOPSFileXYTransformation.Transform(location);
}

// One sequence serves all three models: a section that does not belong to the target returns
// without writing a line. WriteSection_TRACK has to come before the flight profile sections, which
// fail if a track's length has not been stored yet, and WriteSection_ENDOPS has to be last, as the
// OPX step expects the deck to end with its keyword.
void Dravik_OPSFileCreator::CreateOPSFile() {
    WriteSection_CASE();
    WriteSection_AIRFIELD();
    WriteSection_POINT();
    WriteSection_NAVAID();
    WriteSection_RUNWAY();
    WriteSection_VTOLPAD();
    WriteSection_STATICPAD();
    WriteSection_TRACK();
    WriteSection_FLIGHTAC();
    WriteSection_FLIGHTPROF();
    WriteSection_ROTARYWINGAC();
    WriteSection_ROTARYWINGPROF();
    WriteSection_FIXEDWINGAC();
    WriteSection_FIXEDWINGPROF();
    WriteSection_STATICAC();
    WriteSection_STATICPROF();
    WriteSection_ROTARYWINGSTATICAC();
    WriteSection_ROTARYWINGSTATICPROF();
    WriteSection_FIXEDWINGSTATICAC();
    WriteSection_FIXEDWINGSTATICPROF();
    WriteSection_NOTERRCHECK();
    WriteSection_ENDOPS();
}

// The OPS file is a model's scratch input in its folder, written again by every run: renamed into
// place without a flush to the disk.
void Dravik_OPSFileCreator::SaveOPSFile() {
    // The writers start a line before filling it, so nothing has followed the end keyword yet; one
    // more start comes after it before the text is taken.
    StartNewLine();
    KV_SaveStringAsFile(OPSLines.GetText(), FileName.GetPathName(), KV_FileStreamSinkOption_Temporary);
}

// Site sections ------------------------------------------------------------------------------------

void Dravik_OPSFileCreator::WriteSection_CASE() {
    SetCurrentRecord(SectionRecord(Kw::Case));
    const Dravik_Chunk_Site *site = Dravik_GetSite(Case);
    // Read once, so the date and the time in the header belong to the same instant even when
    // midnight passes in between.
    const KV_PointInTime now = KV_PointInTime::GetCurrentLocal();
    StartNewLine();
    PutText(Kw::Case, Col::Keyword::Word);
    StartNewLine();
    // The header carries this fixed name whatever path the deck is saved under.
    PutText("opsfile.ops", Col::Case::FileName);
    PutText("7.0", Col::Case::Version);
    PutText(KV_ToUpper(now.Format("{Day2Digit}-{MonthAbbrev3Char}-{Year}")), Col::Case::Date);
    PutText(now.Format("{24Hour2Digit}:{Minute}:{Second}"), Col::Case::Time);
    const KV_String notes = CaseDescription(*site);
    // Covers the notes only. The case name has a line of its own between this count and the notes
    // and is not part of the number.
    PutInt(GetNumDescriptionLines(notes, MaxCaseDescriptionLines), Col::Case::NumDescriptionLines);
    StartNewLine();
    PutText(KV_Truncate(site->GetCaseName(), Col::Case::Name.Width), Col::Case::Name);
    PutDescriptionLines(notes, MaxCaseDescriptionLines);
}

// Writes the site, its reference point, declination and description, then the weather: one line
// with the values the run models and twelve with the monthly ones. The labels and letters are
// literal text of the format.
void Dravik_OPSFileCreator::WriteSection_AIRFIELD() {
    SetCurrentRecord(SectionRecord(Kw::Airfield));
    const Dravik_Chunk_Site *site = Dravik_GetSite(Case);
    const Dravik_Chunk_Weather *weather = Dravik_GetWeather(Case);
    StartNewLine();
    PutText(Kw::Airfield, Col::Keyword::Word);
    StartNewLine();
    PutText(KV_Truncate(site->GetSiteName(), Col::Airfield::SiteName.Width), Col::Airfield::SiteName);
    StartNewLine();
    PutText("AirfldRP:", Col::Airfield::ReferencePointLabel);
    // The reference point is entered at 0, 0 of the grid; where it really lies follows on the same
    // line as longitude and latitude.
    PutInt(0, Col::Airfield::X);
    PutInt(0, Col::Airfield::Y);
    PutFloatAsInt(ReferencePointElevationFeet, Col::Airfield::Elevation);
    PutLongLat(site->GetReferencePointLocation(), Col::Airfield::Position);
    StartNewLine();
    PutText(KV_Truncate(site->GetReferencePointName(), Col::Airfield::ReferencePointName.Width),
            Col::Airfield::ReferencePointName);

    const double declination = site->GetMagneticDeclination();
    // Built once and used for both the count and the lines, which keeps the two in step.
    const KV_String description = AirfieldDescription(*site);
    StartNewLine();
    // Like the coordinates, the declination is written without a sign: -3.5 becomes 3.5 with W,
    // and zero gets E.
    PutFloat(std::fabs(declination), Col::Airfield::Declination);
    PutText(declination < 0 ? "W" : "E", Col::Airfield::DeclinationLetter);
    PutInt(static_cast<int32_t>(site->GetNumDailyPeriods()), Col::Airfield::NumDailyPeriods);
    PutInt(GetNumDescriptionLines(description, MaxDescriptionLines), Col::Airfield::NumDescriptionLines);
    PutDescriptionLines(description, MaxDescriptionLines);

    StartNewLine();
    PutText("ANYDGL.DGL          01-JAN-1997  10:20:30", Col::Airfield::WeatherData);

    // The case keeps Celsius and hectopascals, while the deck wants Fahrenheit and inches of
    // mercury: 15 degrees C is written as 59 F. Humidity is a percentage in both and goes in
    // unchanged.
    const Dravik_Chunk_Weather::WeatherToUseType use = weather->GetWeatherToUse();
    StartNewLine();
    PutText("Modeled:", Col::Weather::Label);
    PutFloat(Dravik_RunCelsiusToFahrenheit(use.Temperature), Col::Weather::Temperature);
    PutText("F", Col::Weather::TemperatureUnit);
    PutFloat(use.Humidity, Col::Weather::Humidity);
    PutText("%RH", Col::Weather::HumidityUnit);
    PutFloat(Dravik_RunHectopascalsToInchesOfMercury(use.Pressure), Col::Weather::Pressure);
    PutText("inHg", Col::Weather::PressureUnit);

    const KV_Array<double> temperatures = weather->GetMonthlyTemperatures();
    const KV_Array<double> humidities = weather->GetMonthlyHumidities();
    const KV_Array<double> pressures = weather->GetMonthlyPressures();
    // The loop below indexes all three arrays from 0 to 11, so each must hold twelve values. A
    // wrong length stops the run here, before the first monthly line.
    if (temperatures.GetLength() != NumMonthsInYear || humidities.GetLength() != NumMonthsInYear ||
        pressures.GetLength() != NumMonthsInYear)
        Fail(KV_Format("The monthly weather of the case does not hold {$1} values of each kind.",
                       NumMonthsInYear),
             Dravik_GetWeatherChunkTypeId());
    for (int32_t month = 0; month < NumMonthsInYear; ++month) {
        StartNewLine();
        // The label stands on January's line alone; the other eleven leave those columns blank.
        if (month == 0)
            PutText("Monthly:", Col::Weather::Label);
        // The monthly values use the columns of the "Modeled:" line. Naming changes what an error
        // calls the field, so a misfit here is told apart from one in the modeled weather.
        PutFloat(Dravik_RunCelsiusToFahrenheit(temperatures[month]),
                 Col::Weather::Temperature.Naming("monthly temperature"));
        PutFloat(humidities[month], Col::Weather::Humidity.Naming("monthly relative humidity"));
        PutFloat(Dravik_RunHectopascalsToInchesOfMercury(pressures[month]),
                 Col::Weather::Pressure.Naming("monthly pressure"));
    }
}

void Dravik_OPSFileCreator::WriteSection_POINT() {
    SetCurrentRecord(SectionRecord(Kw::Point));
    // A point left out would be in no report: a case of more points than the models hold stops here.
    const int32_t count = Count(Dravik_GetPointsOfInterest(Case));
    // The same limit applies whichever model the deck is for, as the message says.
    FailIfOverLimit(count, Dravik_GetTessamMaxNumPointsOfInterest(), "points of interest",
                    "Tessam/Orvat/Kaldo allow", Dravik_GetPointOfInterestChunkTypeId());
    PutKeywordLine(Kw::Point, count);
    // Counting along ties the number of records to the count already written in the keyword line,
    // so the loop cannot write more records than announced.
    int32_t written = 0;
    for (auto it = Dravik_GetPointsOfInterest(Case); it.IsValid() && written < count;
         it.Increment(), ++written) {
        const Dravik_Chunk_PointOfInterest &point = *it.Value();
        SetCurrentRecord("the point of interest " + Quoted(point.GetInstanceName()), point.GetInstanceId());
        const KV_Point<double> xy = ToOPSFileXY(point.GetLocation());
        StartNewLine();
        // The name goes in whole and stops the run if it is too wide, whereas the long name
        // further on is cut to its columns.
        PutText(point.GetInstanceName(), Col::Place::Name);
        PutFloatAsInt(xy.x, Col::Place::X);
        PutFloatAsInt(xy.y, Col::Place::Y);
        // This is the point's height, converted to feet. Pads and navigational aids have an
        // elevation at this place in their records.
        PutFloatAsInt(Dravik_RunMetersToFeet(point.GetHeight()), Col::Place::Height);
        PutLongLat(point.GetLocation(), Col::Place::Position);
        PutText(KV_Truncate(point.GetLongName(), Col::Place::PointLongName.Width), Col::Place::PointLongName);
        PutInt(point.GetNoiseReduction_WindowsOpen(), Col::Place::NoiseReductionOpen);
        PutInt(point.GetNoiseReduction_WindowsClosed(), Col::Place::NoiseReductionClosed);
    }
}

void Dravik_OPSFileCreator::WriteSection_NAVAID() {
    SetCurrentRecord(SectionRecord(Kw::NavAid));
    const int32_t count = Count(Dravik_GetNavAids(Case));
    FailIfOverLimit(count, Dravik_GetTessamMaxNumNavAids(), "navigational aids", "Tessam/Orvat/Kaldo allow",
                    Dravik_GetNavAidChunkTypeId());
    PutKeywordLine(Kw::NavAid, count);
    int32_t written = 0;
    for (auto it = Dravik_GetNavAids(Case); it.IsValid() && written < count; it.Increment(), ++written) {
        const Dravik_Chunk_NavAid &navaid = *it.Value();
        SetCurrentRecord("the navigational aid " + Quoted(navaid.GetInstanceName()), navaid.GetInstanceId());
        const KV_Point<double> xy = ToOPSFileXY(navaid.GetLocation());
        StartNewLine();
        PutText(navaid.GetInstanceName(), Col::Place::Name);
        PutFloatAsInt(xy.x, Col::Place::X);
        PutFloatAsInt(xy.y, Col::Place::Y);
        // No elevation is taken from the navigational aid itself: each one gets that of the site's
        // reference point, already in feet.
        PutFloatAsInt(ReferencePointElevationFeet, Col::Place::Elevation);
        PutLongLat(navaid.GetLocation(), Col::Place::Position);
        PutText(KV_Truncate(navaid.GetLongName(), Col::Place::NavAidLongName.Width),
                Col::Place::NavAidLongName);
    }
}

// Each runway takes two lines: its name with grid position and elevation of both ends, then the
// longitude and latitude of both ends and the width. The order of end 1 and end 2 is the same on
// both lines.
void Dravik_OPSFileCreator::WriteSection_RUNWAY() {
    SetCurrentRecord(SectionRecord(Kw::Runway));
    const int32_t limit = Dravik_GetTessamMaxNumRunways();
    const int32_t count = Count(Dravik_GetRunways(Case));
    FailIfOverLimit(count, limit, "runways", "Tessam/Orvat/Kaldo allow", Dravik_GetRunwayChunkTypeId());
    PutKeywordLine(Kw::Runway, count);
    for (auto it = Dravik_GetRunways(Case); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_Runway &runway = *it.Value();
        SetCurrentRecord("the runway " + Quoted(runway.GetInstanceName()), runway.GetInstanceId());
        const KV_Point<double> xy1 = ToOPSFileXY(runway.GetLocation_End1());
        const KV_Point<double> xy2 = ToOPSFileXY(runway.GetLocation_End2());
        StartNewLine();
        // Written in upper case because WriteSection_TRACK puts its runway names in upper case
        // too. The two have to be changed together, or a track would name a runway that the deck
        // spells differently.
        PutText(KV_ToUpper(runway.GetInstanceName()), Col::Runway::Name);
        PutFloatAsInt(xy1.x, Col::Runway::X1);
        PutFloatAsInt(xy1.y, Col::Runway::Y1);
        PutFloatAsInt(Dravik_RunMetersToFeet(runway.GetElevationToUse_End1()), Col::Runway::Elevation1);
        PutFloatAsInt(xy2.x, Col::Runway::X2);
        PutFloatAsInt(xy2.y, Col::Runway::Y2);
        PutFloatAsInt(Dravik_RunMetersToFeet(runway.GetElevationToUse_End2()), Col::Runway::Elevation2);
        StartNewLine();
        PutLongLat(runway.GetLocation_End1(), Col::Runway::Position1);
        PutLongLat(runway.GetLocation_End2(), Col::Runway::Position2);
        PutFloatAsInt(Dravik_RunMetersToFeet(runway.GetWidth()), Col::Runway::Width);
    }
}

void Dravik_OPSFileCreator::WriteSection_VTOLPAD() {
    SetCurrentRecord(SectionRecord(Kw::VTOLPad));
    const int32_t limit = Dravik_GetTessamMaxNumVTOLPads();
    const int32_t count = Count(Dravik_GetVTOLPads(Case));
    FailIfOverLimit(count, limit, "VTOL pads", "Tessam/Orvat/Kaldo allow", Dravik_GetVTOLPadChunkTypeId());
    PutKeywordLine(Kw::VTOLPad, count);
    for (auto it = Dravik_GetVTOLPads(Case); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_VTOLPad &pad = *it.Value();
        SetCurrentRecord("the VTOL pad " + Quoted(pad.GetInstanceName()), pad.GetInstanceId());
        const KV_Point<double> xy = ToOPSFileXY(pad.GetLocation());
        StartNewLine();
        // Upper case for the same reason as a runway name: flight tracks refer to the pad by its
        // upper-case name.
        PutText(KV_ToUpper(pad.GetInstanceName()), Col::Place::Name);
        PutFloatAsInt(xy.x, Col::Place::X);
        PutFloatAsInt(xy.y, Col::Place::Y);
        PutFloatAsInt(Dravik_RunMetersToFeet(pad.GetElevationToUse()), Col::Place::Elevation);
        PutLongLat(pad.GetLocation(), Col::Place::Position);
    }
}

void Dravik_OPSFileCreator::WriteSection_STATICPAD() {
    SetCurrentRecord(SectionRecord(Kw::StaticPad));
    const int32_t limit = Dravik_GetTessamMaxNumStaticPads();
    const int32_t count = Count(Dravik_GetStaticPads(Case));
    // Static pads are written for every target, so Tessam's limit also holds for a deck meant for
    // Kaldo or Orvat.
    FailIfOverLimit(count, limit, "static pads", "Tessam allows", Dravik_GetStaticPadChunkTypeId());
    PutKeywordLine(Kw::StaticPad, count);
    for (auto it = Dravik_GetStaticPads(Case); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_StaticPad &pad = *it.Value();
        SetCurrentRecord("the static pad " + Quoted(pad.GetInstanceName()), pad.GetInstanceId());
        const KV_Point<double> xy = ToOPSFileXY(pad.GetLocation());
        StartNewLine();
        // Kept in the user's own spelling, unlike a VTOL pad's name. The static profile sections
        // write the pad's name unchanged as well, so reference and record match.
        PutText(pad.GetInstanceName(), Col::Place::Name);
        PutFloatAsInt(xy.x, Col::Place::X);
        PutFloatAsInt(xy.y, Col::Place::Y);
        PutFloatAsInt(Dravik_RunMetersToFeet(pad.GetElevationToUse()), Col::Place::Elevation);
        PutLongLat(pad.GetLocation(), Col::Place::Position);
    }
}

// Flight tracks --------------------------------------------------------------------------------------

namespace {
// The runway or VTOL pad of the UID: its instance name and whether it is a pad; false when the
// case holds neither.
bool FindRunwayOrPad(const KV_UID &id, Dravik_Case &aCase, KV_String &name, bool &isPad) {
    // A runway is looked for first, then a VTOL pad. When neither is found, name and isPad keep
    // the values the caller gave them, so they may be used only after a true result.
    if (const Dravik_Chunk_Runway *runway = Dravik_GetRunway(id, aCase)) {
        name = runway->GetInstanceName();
        isPad = false;
        return true;
    }
    if (const Dravik_Chunk_VTOLPad *pad = Dravik_GetVTOLPad(id, aCase)) {
        name = pad->GetInstanceName();
        isPad = true;
        return true;
    }
    return false;
}
} // namespace

// Writes for each track a header line, its description and a line per path segment, and stores the
// track's total length for the flight profile sections.
void Dravik_OPSFileCreator::WriteSection_TRACK() {
    SetCurrentRecord(SectionRecord(Kw::Track));
    const int32_t limit = Dravik_GetTessamMaxNumFlightTracks();
    const int32_t count = Count(Dravik_GetFlightTracks(Case));
    FailIfOverLimit(count, limit, "flight tracks", "Tessam/Orvat/Kaldo allow",
                    Dravik_GetFlightTrackChunkTypeId());
    PutKeywordLine(Kw::Track, count);
    for (auto it = Dravik_GetFlightTracks(Case); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_FlightTrack &track = *it.Value();
        const KV_String trackName = track.GetInstanceName();
        SetCurrentRecord("the flight track " + Quoted(trackName), track.GetInstanceId());

        // The runway or pad that the track belongs to. Without one no record can be written, so
        // its absence stops the run and names the track.
        KV_String anchorName;
        bool startsOnPad = false;
        if (!FindRunwayOrPad(track.GetRunwayOrPad(), Case, anchorName, startsOnPad))
            Fail(KV_Format("The flight track {$1} has no runway or VTOL pad, so the operations file cannot "
                           "be written.",
                           Quoted(trackName)),
                 track.GetInstanceId());
        anchorName = KV_ToUpper(anchorName);

        StartNewLine();
        PutText(trackName, Col::Track::Name);
        // The track type decides which of the two name fields is filled. An arrival fills the
        // second, a departure the first, a closed pattern both with the same name, and an
        // interfacility track both with different ones.
        switch (track.GetFlightTrackType()) {
        case Dravik_FlightTrackType_Arrival:
            PutText("ARR", Col::Track::Type);
            PutText(anchorName, Col::Track::SecondRunway);
            break;
        case Dravik_FlightTrackType_Departure:
            PutText("DEP", Col::Track::Type);
            PutText(anchorName, Col::Track::Runway);
            break;
        case Dravik_FlightTrackType_ClosedPattern:
            PutText("PAT", Col::Track::Type);
            PutText(anchorName, Col::Track::Runway);
            PutText(anchorName, Col::Track::SecondRunway);
            break;
        case Dravik_FlightTrackType_Interfacility: {
            KV_String destinationName;
            bool destinationIsPad = false;
            // The destination is a second lookup with its own error, as an interfacility track
            // needs both ends. It may be a runway or a pad; which of the two makes no difference
            // to the record.
            if (!FindRunwayOrPad(track.GetSecondaryDestinationRunwayOrPad(), Case, destinationName,
                                 destinationIsPad))
                Fail(
                    KV_Format("The interfacility flight track {$1} has no destination runway or VTOL pad, so "
                              "the operations file cannot be written.",
                              Quoted(trackName)),
                    track.GetInstanceId());
            PutText("ITF", Col::Track::Type);
            PutText(anchorName, Col::Track::Runway);
            PutText(KV_ToUpper(destinationName),
                    Col::Track::SecondRunway.Naming("destination runway or pad name"));
            break;
        }
        default:
            Fail(KV_Format("The flight track {$1} has the unknown track type {$2}, so the operations file "
                           "cannot be written.",
                           Quoted(trackName), static_cast<int32_t>(track.GetFlightTrackType())),
                 track.GetInstanceId());
        }
        // The flag tells whether the track's own runway or pad is a pad, for an arrival as well,
        // where the track ends there. A runway track has no pad heading and gets the four
        // characters "0.00" in the last four columns: with a field ending in column 40 they fill
        // 37-40.
        if (startsOnPad)
            PutFloat(track.GetInitialPadHeading(), Col::Track::PadHeading);
        else
            PutText("0.00", Col::Track::PadHeading.Last() - 3, Col::Track::PadHeading.Last());
        const KV_String description = CombineLongNameAndNotes(track.GetLongName(), track.GetNotes());
        // The description count and the segment count share the header line, and the lines follow
        // in that order: description first, then segments.
        PutInt(GetNumDescriptionLines(description, MaxDescriptionLines), Col::Track::NumDescriptionLines);
        const Dravik_Path &path = track.GetPath();
        PutInt(path.GetNumSegments(), Col::Track::NumSegments);
        PutDescriptionLines(description, MaxDescriptionLines);

        double total = 0;
        for (int32_t i = 0; i < path.GetNumSegments(); ++i) {
            const Dravik_PathSegment &segment = path.GetSegment(i);
            // Positive angles turn right and negative ones left. The deck holds the size and a
            // letter: 90 is written as 90 with R, -90 as 90 with L. An angle smaller in size than
            // StraightAngle is written as 0 without a letter.
            const double angle = segment.GetAngleToRight();
            const bool straight = std::fabs(angle) < StraightAngle;
            const double d = Dravik_RunRound(Dravik_RunMetersToFeet(segment.GetDistance()));
            StartNewLine();
            PutFloatAsInt(d, Col::Track::SegmentDistance);
            PutFloat(straight ? 0.0 : std::fabs(angle), Col::Track::SegmentAngle);
            // Straight segments are already ruled out, so an angle that is not at least
            // StraightAngle is at most its negative, a left turn.
            if (!straight)
                PutText(angle >= StraightAngle ? "R" : "L", Col::Track::SegmentTurn);
            // The length from the angle's digits as written, as the case check measures the track.
            const double length = track.GetOPSSegmentLength(i);
            PutFloatAsInt(length, Col::Track::SegmentLength);
            // The sum takes the length as returned, and each total is rounded only when written.
            // Rounding errors therefore do not pile up: lengths of 100.4 and 100.4 show as 100 and
            // 100, but the totals as 100 and 201. A written total may thus differ from the sum of
            // the written lengths.
            total += length;
            PutFloatAsInt(total, Col::Track::TrackLength);
        }
        // Stored under the track's name as in the case, unrounded and in feet;
        // GetOPSTotalTrackLength looks it up by that name. A second track of the same name would
        // replace the entry, so the lookup depends on distinct names. A path without segments
        // stores 0.
        OPSTotalTrackLength[trackName] = total;
    }
}

// Tessam aircraft and profiles -----------------------------------------------------------------------

namespace {

// One aircraft entry of Tessam's static section. Engine and noise suppressor belong to it because
// the id is looked up from all three.
struct StaticAircraftInfoType {
    KV_String AircraftId;
    KV_String Aircraft;
    KV_String Engine;
    KV_String NoiseSuppressor;
};

// Orders static profiles by aircraft id in byte order, independent of locale and of upper or lower
// case rules. The Orvat run-up sections use it too, with the aircraft name as the id; their
// aircraft list leaves Profile null, so Profile may be read only from lists built of profiles.
struct StaticProfSortHelperStruct {
    const Dravik_Chunk_StaticProfile *Profile = nullptr;
    KV_String AircraftId;
    KV_String Aircraft;
    bool operator<(const StaticProfSortHelperStruct &other) const {
        return AircraftId.CompareTo(other.AircraftId, KV_String::CaseCompare_Sensitive) < 0;
    }
};

// "TRANSIENT" when the profile's group settings put it in the transient aircraft category.
bool IsTransient(const Dravik_Chunk &chunk) {
    // A profile without a setting in the aircraft category group is not transient, so the Tessam
    // section files it as "BASED" unless a stronger category applies.
    KV_UID item;
    return chunk.GetGroupSettings().GetValue(Dravik_GetGroupId_AircraftCategory(), item) &&
           item == Dravik_GetGroupItemId_AircraftCategory_Transient();
}

} // namespace

// Common front part of the flight profile sections: picks the profiles whose aircraft the model
// accepts, sorts them by the given key, tests the limit and writes the keyword line. Callers must
// write one record per returned entry, in that order. The entries point to profiles of the case,
// so the case must not change while they are in use.
KV_List<Dravik_OPSFileCreator::FlightProfSortHelperStruct> Dravik_OPSFileCreator::SelectFlightProfiles(
    const char *keyword, bool (*accept)(const KV_String &aircraft),
    const std::function<KV_String(const Dravik_Chunk_FlightProfile &, const KV_String &aircraft)> &sortKey,
    int32_t limit, const char *plural, const char *model) {
    KV_List<FlightProfSortHelperStruct> profiles;
    for (auto it = Dravik_GetFlightProfiles(Case); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_FlightProfile *profile = it.Value();
        // Acceptance and sort key use the aircraft after substitution. The entry keeps that name,
        // so callers need not resolve it again.
        const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(profile->GetAircraft());
        if (accept(aircraft))
            profiles.AddToTail({profile, sortKey(*profile, aircraft), aircraft});
    }
    KV_Sort(profiles);
    const int32_t count = KV_CountElements(profiles.GetIterator());
    FailIfOverLimit(count, limit, plural, KV_String(model) + " allows", Dravik_GetFlightProfileChunkTypeId());
    // Written even when no profile was accepted, with a count of 0. The static sections differ:
    // they leave out the keyword when they have nothing to list.
    PutKeywordLine(keyword, count);
    return profiles;
}

// Gives the length in feet that WriteSection_TRACK stored. A profile without a track, or with one
// that is not in the deck, stops the run, since its distances could not be placed.
double Dravik_OPSFileCreator::GetOPSTotalTrackLength(const Dravik_Chunk_FlightProfile &profile) {
    const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(profile.GetFlightTrack(), Case);
    double length = 0;
    if (!track || !OPSTotalTrackLength.GetValue(track->GetInstanceName(), length))
        Fail(KV_Format(
                 "The flight profile {$1} flies no flight track of the operations file, so the file cannot "
                 "be written.",
                 Quoted(profile.GetInstanceName())),
             profile.GetInstanceId());
    return length;
}

// Writes the second line of a flight profile's record, the one with track, displacements,
// operations and counts, and then the description. The caller's segment lines must follow directly
// and match the number of segments stated here.
void Dravik_OPSFileCreator::PutFlightProfileOperations(const Dravik_Chunk_FlightProfile &profile,
                                                       int32_t numDailyPeriods) {
    const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(profile.GetFlightTrack(), Case);
    StartNewLine();
    // A missing track is written as an empty name without an error at this point. The callers ask
    // GetOPSTotalTrackLength next, which stops the run for such a profile.
    PutText(track ? track->GetInstanceName() : KV_String(), Col::FlightProfile::Track);
    PutFloatAsInt(Dravik_RunMetersToFeet(profile.GetDisplacementToUse_Takeoff()),
                  Col::FlightProfile::TakeoffDisplacement);
    PutFloatAsInt(Dravik_RunMetersToFeet(profile.GetDisplacementToUse_Landing()),
                  Col::FlightProfile::LandingDisplacement);
    PutFloat(profile.GetNumOperations_Day(), Col::FlightProfile::DayOperations);
    // Evening operations count only when the site divides the day into three periods. With two,
    // the column gets 0.0 even if the profile still holds an evening number.
    PutFloat(numDailyPeriods == 3 ? profile.GetNumOperations_Evening() : 0.0,
             Col::FlightProfile::EveningOperations);
    PutFloat(profile.GetNumOperations_Night(), Col::FlightProfile::NightOperations);
    const KV_String description = CombineLongNameAndNotes(profile.GetLongName(), profile.GetNotes());
    PutInt(GetNumDescriptionLines(description, MaxDescriptionLines), Col::FlightProfile::NumDescriptionLines);
    PutInt(profile.GetSegments().GetNumElements(), Col::FlightProfile::NumSegments);
    PutDescriptionLines(description, MaxDescriptionLines);
}

// Starts a segment's line and fills the fields that all models share; the caller goes on to fill
// its model's own columns on the same line and must not start another.
void Dravik_OPSFileCreator::PutFlightProfileSegmentGeometry(const Dravik_Chunk_FlightProfile &profile,
                                                            int32_t segmentIndex, double trackLengthFeet) {
    const Dravik_FlightProfileSegment &segment = profile.GetSegments()[segmentIndex];
    const double distance = Dravik_RunMetersToFeet(segment.GetDistance());
    StartNewLine();
    // The distance is fitted to the track length of the deck, not to one measured anew, so that
    // profile and track agree within the file.
    PutFloatAsInt(Dravik_RunProfilePointOnTrack(distance, trackLengthFeet),
                  Col::FlightProfile::SegmentDistance);
    // Whatever reference the segment's altitude uses, the deck gets the height above mean sea
    // level, in feet.
    PutFloatAsInt(Dravik_RunMetersToFeet(Dravik_GetHeight_MSL(segment.GetAltitude(), Case)),
                  Col::FlightProfile::SegmentHeight);
}

void Dravik_OPSFileCreator::WriteSection_FLIGHTAC() {
    if (TargetType != Dravik_OPSFileTarget_Tessam)
        return;
    SetCurrentRecord(SectionRecord(Kw::FlightAircraft));
    // The aircraft come from the flight noise requests, not from the profiles. Several requests
    // can share an aircraft, and the count precedes the records, so this first pass collects the
    // distinct ids.
    KV_Set<KV_String> ids;
    for (auto it = ZephalRecordSet.GetZephal10Records(); it.IsValid(); it.Increment())
        ids.Add(it.Value().AircraftId);
    const int32_t limit = Dravik_GetTessamMaxNumFlightAircraft();
    const int32_t count = ids.GetNumElements();
    FailIfOverLimit(count, limit, "flight aircraft", "Tessam allows");
    PutKeywordLine(Kw::FlightAircraft, count);
    KV_Set<KV_String> written;
    for (auto it = ZephalRecordSet.GetZephal10Records(); it.IsValid(); it.Increment()) {
        const Dravik_ZephalRecord &request = it.Value();
        // Add returns false for an id that has been written. The second pass thus writes one
        // record per distinct id, as many as counted, with the name and engine of the first
        // request that carries it.
        if (!written.Add(request.AircraftId))
            continue;
        SetCurrentRecord("the flight aircraft " + Quoted(request.Aircraft));
        StartNewLine();
        PutText(request.AircraftId, Col::Aircraft::Id);
        PutText(request.Aircraft, Col::Aircraft::Name);
        PutText(request.Engine, Col::Aircraft::Engine);
    }
}

void Dravik_OPSFileCreator::WriteSection_FLIGHTPROF() {
    if (TargetType != Dravik_OPSFileTarget_Tessam)
        return;
    SetCurrentRecord(SectionRecord(Kw::FlightProfile));
    const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    // The flyover aircraft id is the sort key and is also the text written in the aircraft id
    // field, so the profiles of one aircraft stand together in the deck.
    const KV_List<FlightProfSortHelperStruct> profiles = SelectFlightProfiles(
        Kw::FlightProfile, Dravik_IsTessamAircraft_Flyover,
        [&](const Dravik_Chunk_FlightProfile &profile, const KV_String &aircraft) {
            return noisefile.FindFlyoverAircraftId(aircraft, profile.GetEngine());
        },
        Dravik_GetTessamMaxNumFlightProfiles(), "flight profiles", "Tessam");
    const int32_t numDailyPeriods = static_cast<int32_t>(Dravik_GetSite(Case)->GetNumDailyPeriods());
    // Run-ups in flight profiles are always looked up without a noise suppressor; this is the
    // noise file's name for that case.
    const KV_String &none = Dravik_Noisefile_GetNoiseSuppressorName_None();
    int32_t numHelicopters = 0;
    int32_t numOthers = 0;
    for (auto it = profiles.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_FlightProfile &profile = *it.Value().Profile;
        const KV_String &aircraft = it.Value().Aircraft;
        const KV_String &engine = profile.GetEngine();
        const KV_String &units = profile.GetPowerUnits();
        SetCurrentRecord("the flight profile " + Quoted(profile.GetInstanceName()), profile.GetInstanceId());
        const bool helicopter = noisefile.IsAircraftHelicopter(aircraft);
        // True when the profile begins with a static run-up. Its record then also names a static
        // aircraft and a duration, and its first segment takes its noise from the static requests.
        const bool runup = Dravik_FirstSegmentIsStaticRunup(&profile);
        (helicopter ? numHelicopters : numOthers) += 1;

        StartNewLine();
        PutText(profile.GetInstanceName(), Col::FlightProfile::Name);
        // The first match wins: a helicopter is "HELICOPTER" even when it is civilian or grouped
        // as transient, and a civilian aircraft is not asked for its group.
        PutText(helicopter                               ? "HELICOPTER"
                : noisefile.IsAircraftCivilian(aircraft) ? "CIVILIAN"
                : IsTransient(profile)                   ? "TRANSIENT"
                                                         : "BASED",
                Col::FlightProfile::Category);
        PutText(it.Value().SortKey, Col::FlightProfile::AircraftId.Naming("flyover aircraft id"));
        if (runup) {
            // Tested before the id is looked up, so an aircraft without static noise data stops
            // the run with a message that names aircraft, engine and suppressor.
            if (!noisefile.ContainsRecords_Static(aircraft, engine, none)) {
                Fail(Dravik_GetNoStaticRecordsText(
                         Dravik_Aircraft_SubstituteText(aircraft, profile.GetAircraft()), engine, none),
                     profile.GetInstanceId());
            }
            PutText(noisefile.FindStaticAircraftId(aircraft, engine, none),
                    Col::FlightProfile::StaticAircraftId);
            PutFloatAsInt(profile.GetRunupDuration(), Col::FlightProfile::RunupDuration);
            PutText("SECONDS", Col::FlightProfile::RunupDurationUnit);
        }
        PutText(units, Col::FlightProfile::PowerUnits);

        PutFlightProfileOperations(profile, numDailyPeriods);
        const double trackLength = GetOPSTotalTrackLength(profile);
        const Dravik_Chunk_FlightProfile::SegmentArray &segments = profile.GetSegments();
        for (int32_t i = 0; i < segments.GetNumElements(); ++i) {
            PutFlightProfileSegmentGeometry(profile, i, trackLength);
            // Only segment 0 of a profile with a run-up is static; the segments after it are flown
            // and use the flight requests.
            const bool staticSegment = runup && i == 0;
            const Dravik_NoisefilePowerSetting setting = profile.GetTessamPowerSetting(i);
            // Requests are looked up by the aircraft name as the profile gives it, before
            // substitution, while the aircraft ids above use the resolved name. Passing the
            // resolved name here would ask for a different key.
            const Dravik_ZephalRecord &request =
                staticSegment
                    ? ZephalRecordSet.GetZephal11Record(profile.GetAircraft(), engine, none, units, setting)
                    : ZephalRecordSet.GetZephal10Record(profile.GetAircraft(), engine, units, setting);
            PutFloat(setting.Value, Col::FlightSegment::PowerSetting);
            PutText(Dravik_Noisefile_InterpolationCodeToUpperCaseName(setting.InterpolationCode),
                    Col::FlightSegment::Interpolation);
            // The airspeed is asked for together with the power setting that was just written, so
            // both values on the line belong to the same choice.
            PutFloatAsInt(profile.GetTessamAirspeed(i, setting), Col::FlightSegment::Speed);
            PutText(request.GroupId, Col::FlightSegment::GroupId);
        }
    }
    // A deck with helicopters and nothing else draws a warning and is still written. A deck
    // without any flight profile draws none, as both counters are then 0.
    if (numHelicopters > 0 && numOthers == 0)
        MessageSetGenerator.AddWarning(
            "No fixed-wing aircraft operations are present.  Running a case or scenario "
            "that contains only helicopters can cause Tessam to crash.",
            Dravik_GetFlightProfileChunkTypeId(), Dravik_GetScenarioChunkTypeId());
}

// The count in the record's header comes from the callers, which build the same text with the same
// maximum; a change on one side needs the other.
void Dravik_OPSFileCreator::PutStaticProfileDescription(const Dravik_Chunk_StaticProfile &profile) {
    const KV_String description = CombineLongNameAndNotes(profile.GetLongName(), profile.GetNotes());
    PutDescriptionLines(description, MaxDescriptionLines);
}

// Static operations are held per segment, not per profile. The function adds to the line the
// caller has started, and its evening rule is that of the flight profiles: 0.0 unless the site has
// three daily periods.
void Dravik_OPSFileCreator::PutStaticProfileSegmentOperations(const Dravik_Chunk_StaticProfile &profile,
                                                              int32_t segmentIndex, int32_t numDailyPeriods) {
    const Dravik_StaticProfileSegment &segment = profile.GetSegments()[segmentIndex];
    PutFloat(segment.GetNumOperations_Day(), Col::StaticProfile::DayOperations);
    PutFloat(numDailyPeriods == 3 ? segment.GetNumOperations_Evening() : 0.0,
             Col::StaticProfile::EveningOperations);
    PutFloat(segment.GetNumOperations_Night(), Col::StaticProfile::NightOperations);
    PutFloatAsInt(segment.GetDuration(), Col::StaticProfile::Duration);
}

void Dravik_OPSFileCreator::WriteSection_STATICAC() {
    if (TargetType != Dravik_OPSFileTarget_Tessam)
        return;
    SetCurrentRecord(SectionRecord(Kw::StaticAircraft));
    const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    KV_List<StaticAircraftInfoType> aircraftList;
    KV_Set<KV_String> ids;
    for (auto it = Dravik_GetStaticProfiles(Case); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_StaticProfile &profile = *it.Value();
        const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(profile.GetAircraft());
        if (!Dravik_IsTessamAircraft_Static(aircraft))
            continue;
        const KV_String id =
            noisefile.FindStaticAircraftId(aircraft, profile.GetEngine(), profile.GetNoiseSuppressor());
        // Distinct by id and not by name: one aircraft run up with two engines or suppressors is
        // listed twice if the ids differ. The order is that of the first profile with each id.
        if (ids.Add(id))
            aircraftList.AddToTail({id, aircraft, profile.GetEngine(), profile.GetNoiseSuppressor()});
    }
    const int32_t count = KV_CountElements(aircraftList.GetIterator());
    // Without static aircraft the section is left out altogether, keyword included.
    // WriteSection_STATICPROF applies the same acceptance test, so the two sections appear or stay
    // away together.
    if (count == 0)
        return;
    const int32_t limit = Dravik_GetTessamMaxNumStaticAircraft();
    FailIfOverLimit(count, limit, "static aircraft", "Tessam allows");
    PutKeywordLine(Kw::StaticAircraft, count);
    for (auto it = aircraftList.GetIterator(); it.IsValid(); it.Increment()) {
        const StaticAircraftInfoType &info = it.Value();
        SetCurrentRecord("the static aircraft " + Quoted(info.Aircraft));
        StartNewLine();
        PutText(info.AircraftId, Col::Aircraft::Id.Naming("static aircraft id"));
        PutText(info.Aircraft, Col::Aircraft::Name);
        PutText(info.Engine, Col::Aircraft::Engine);
        PutText(info.NoiseSuppressor, Col::Aircraft::NoiseSuppressor);
    }
}

void Dravik_OPSFileCreator::WriteSection_STATICPROF() {
    if (TargetType != Dravik_OPSFileTarget_Tessam)
        return;
    SetCurrentRecord(SectionRecord(Kw::StaticProfile));
    const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    KV_List<StaticProfSortHelperStruct> profiles;
    for (auto it = Dravik_GetStaticProfiles(Case); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_StaticProfile *profile = it.Value();
        const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(profile->GetAircraft());
        if (Dravik_IsTessamAircraft_Static(aircraft))
            profiles.AddToTail({profile,
                                noisefile.FindStaticAircraftId(aircraft, profile->GetEngine(),
                                                               profile->GetNoiseSuppressor()),
                                aircraft});
    }
    const int32_t count = KV_CountElements(profiles.GetIterator());
    if (count == 0)
        return;
    const int32_t limit = Dravik_GetTessamMaxNumStaticProfiles();
    FailIfOverLimit(count, limit, "static profiles", "Tessam allows", Dravik_GetStaticProfileChunkTypeId());
    // Sorted by static aircraft id after the limit test, so the profiles of one aircraft follow
    // each other.
    KV_Sort(profiles);
    PutKeywordLine(Kw::StaticProfile, count);
    const int32_t numDailyPeriods = static_cast<int32_t>(Dravik_GetSite(Case)->GetNumDailyPeriods());
    for (auto it = profiles.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_StaticProfile &profile = *it.Value().Profile;
        const KV_String &aircraft = it.Value().Aircraft;
        const KV_String &engine = profile.GetEngine();
        const KV_String &suppressor = profile.GetNoiseSuppressor();
        const KV_String &units = profile.GetPowerUnits();
        SetCurrentRecord("the static profile " + Quoted(profile.GetInstanceName()), profile.GetInstanceId());
        // Looked up before the record's line is started. Fail does not return, so the pad is valid
        // from here on.
        const Dravik_Chunk_StaticPad *pad = Dravik_GetStaticPad(profile.GetStaticPad(), Case);
        if (!pad)
            Fail(KV_Format(
                     "The static profile {$1} has no static pad, so the operations file cannot be written.",
                     Quoted(profile.GetInstanceName())),
                 profile.GetInstanceId());
        const KV_String description = CombineLongNameAndNotes(profile.GetLongName(), profile.GetNotes());
        const KV_Array<Dravik_StaticProfileSegment> &segments = profile.GetSegments();
        StartNewLine();
        PutText(profile.GetInstanceName(), Col::StaticProfile::Name);
        PutText(it.Value().AircraftId, Col::StaticProfile::AircraftId);
        PutText(pad->GetInstanceName(), Col::StaticProfile::StaticPad);
        PutFloat(profile.GetHeading(), Col::StaticProfile::Heading);
        PutInt(GetNumDescriptionLines(description, MaxDescriptionLines),
               Col::StaticProfile::NumDescriptionLines);
        PutInt(segments.GetLength(), Col::StaticProfile::NumSegments);
        PutText("SEGMENTS", Col::StaticProfile::SegmentsLabel);
        PutText(units, Col::StaticProfile::PowerUnits);
        PutStaticProfileDescription(profile);
        for (int32_t i = 0; i < segments.GetLength(); ++i) {
            const Dravik_StaticProfileSegment &segment = segments[i];
            // The setting is resolved for the substituted aircraft, engine and suppressor, as the
            // noise file knows them. The request below is then found with the profile's own
            // aircraft name and this same setting, so the order of the two steps matters.
            const Dravik_NoisefilePowerSetting setting =
                segment.GetNoisefilePowerSetting().GetStaticPowerSettingToUse(
                    Dravik_NoisefileFlavor_Tessam, aircraft, engine, suppressor, units);
            const Dravik_ZephalRecord &request =
                ZephalRecordSet.GetZephal11Record(profile.GetAircraft(), engine, suppressor, units, setting);
            StartNewLine();
            PutFloat(setting.Value, Col::StaticProfile::PowerSetting);
            PutInt(segment.GetNumEngines(), Col::StaticProfile::NumEngines);
            PutText(Dravik_Noisefile_InterpolationCodeToUpperCaseName(setting.InterpolationCode),
                    Col::StaticProfile::Interpolation);
            // Operations and duration go on the line begun above, between the interpolation and
            // the group id calls; no new line may start in between.
            PutStaticProfileSegmentOperations(profile, i, numDailyPeriods);
            PutText(request.GroupId, Col::StaticProfile::GroupId);
        }
    }
}

// Sections of the outside models, written by their own units when those targets are built -----------

// Rotary-wing and fixed-wing flight sections of the outside models --------------------------------

namespace {

// These three tests are passed as plain function pointers, so they cannot capture the target.
// Kaldo has a single kind: each aircraft it accepts goes to the rotary-wing sections.
bool IsKaldoRotaryWingAircraft(const KV_String &aircraft) {
    return Dravik_IsKaldoAircraft_Flyover(aircraft);
}
// The acceptance test comes first, so aircraft information is asked for only when Orvat has the
// aircraft. The fixed-wing test is its exact complement: an Orvat aircraft lands in one kind of
// section, not in both.
bool IsOrvatRotaryWingAircraft(const KV_String &aircraft) {
    return Dravik_IsOrvatAircraft_Flyover(aircraft) && !Dravik_Orvat_GetAircraftInfo(aircraft).IsFixedWing;
}
bool IsOrvatFixedWingAircraft(const KV_String &aircraft) {
    return Dravik_IsOrvatAircraft_Flyover(aircraft) && Dravik_Orvat_GetAircraftInfo(aircraft).IsFixedWing;
}

} // namespace

// Meaningful for Kaldo and Orvat decks only: any target that is not Kaldo is called "Orvat". The
// callers have returned for Tessam by then.
const char *Dravik_OPSFileCreator::OutsideModelName() const {
    return TargetType == Dravik_OPSFileTarget_Kaldo ? "Kaldo" : "Orvat";
}

// Kaldo identifies an aircraft by its own name, Orvat by its noise hemisphere id; both are cut to
// ten characters. For Kaldo "ABCDEFGHIJKL" becomes "ABCDEFGHIJ". The profile sections call this as
// well, so a profile and its aircraft record carry the same id.
KV_String Dravik_OPSFileCreator::OutsideModelAircraftId(const KV_String &aircraft) const {
    const KV_String id = TargetType == Dravik_OPSFileTarget_Kaldo
                             ? aircraft
                             : Dravik_Orvat_GetAircraftInfo(aircraft).NoiseHemisphereId;
    return KV_Truncate(id, 10);
}

// Collects the distinct accepted aircraft of the flight profiles, sorts them, runs the limit and
// id checks, and only then writes the keyword line and the records. An empty selection still
// writes the keyword with a count of 0.
KV_List<KV_String>
Dravik_OPSFileCreator::SelectOutsideModelAircraft(bool (*accept)(const KV_String &aircraft),
                                                  const char *keyword) {
    // Names in byte order, as the profile sections sort them.
    struct ByteOrderedName {
        KV_String Name;
        bool operator<(const ByteOrderedName &other) const {
            return Name.CompareTo(other.Name, KV_String::CaseCompare_Sensitive) < 0;
        }
    };
    KV_List<ByteOrderedName> sorted;
    KV_Set<KV_String> seen;
    for (auto it = Dravik_GetFlightProfiles(Case); it.IsValid(); it.Increment()) {
        const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(it.Value()->GetAircraft());
        // The acceptance test stands first so that rejected names do not enter the set. Names are
        // compared after substitution, so two aircraft replaced by the same one give one record.
        if (accept(aircraft) && seen.Add(aircraft))
            sorted.AddToTail({aircraft});
    }
    KV_Sort(sorted);
    KV_List<KV_String> aircraftList;
    for (auto it = sorted.GetIterator(); it.IsValid(); it.Increment())
        aircraftList.AddToTail(it.Value().Name);
    const int32_t count = KV_CountElements(aircraftList.GetIterator());
    const int32_t limit = Dravik_GetOrvatKaldoMaxNumAircraft();
    const char *model = OutsideModelName();
    if (count > limit)
        Fail(KV_Format("Too many {$1} aircraft.  {$1} allows a maximum of {$2} aircraft.", model, limit));
    // Kaldo knows an aircraft by the first characters of its name: two names that share them would
    // become one aircraft, the second flying with the first one's data.
    KV_Map<KV_String, KV_String> aircraftOfId;
    // Looks for ids that clash once cut: "ABCDEFGHIJ-1" and "ABCDEFGHIJ-2" both become
    // "ABCDEFGHIJ" and stop a Kaldo run. The names are already distinct, so a hit means two
    // different aircraft. For Orvat, aircraft may share a noise hemisphere id and pass.
    for (auto it = aircraftList.GetIterator(); it.IsValid(); it.Increment()) {
        const KV_String id = OutsideModelAircraftId(it.Value());
        KV_String other;
        if (TargetType == Dravik_OPSFileTarget_Kaldo && aircraftOfId.GetValue(id, other))
            Fail(
                KV_Format("The aircraft {$1} and {$2} have the same {$3} aircraft id {$4}, so {$3} would fly "
                          "both with the data of one.  Only the first 10 characters of an aircraft name "
                          "tell {$3} aircraft apart.",
                          Quoted(other), Quoted(it.Value()), model, Quoted(id)),
                Dravik_GetFlightProfileChunkTypeId());
        aircraftOfId[id] = it.Value();
    }
    PutKeywordLine(keyword, count);
    for (auto it = aircraftList.GetIterator(); it.IsValid(); it.Increment()) {
        SetCurrentRecord("the aircraft " + Quoted(it.Value()));
        StartNewLine();
        PutText(OutsideModelAircraftId(it.Value()), Col::Aircraft::Id);
        PutText(KV_Truncate(it.Value(), Col::Aircraft::Name.Width), Col::Aircraft::Name);
    }
    return aircraftList;
}

void Dravik_OPSFileCreator::WriteSection_ROTARYWINGAC() {
    if (TargetType == Dravik_OPSFileTarget_Tessam)
        return;
    SetCurrentRecord(SectionRecord(Kw::RotaryWingAircraft));
    // The section is written inside the call; the returned list is not needed here. A Kaldo deck
    // takes all its aircraft through this section, an Orvat deck those that are not fixed-wing.
    SelectOutsideModelAircraft(TargetType == Dravik_OPSFileTarget_Kaldo ? IsKaldoRotaryWingAircraft
                                                                        : IsOrvatRotaryWingAircraft,
                               Kw::RotaryWingAircraft);
}

void Dravik_OPSFileCreator::WriteSection_ROTARYWINGPROF() {
    if (TargetType == Dravik_OPSFileTarget_Tessam)
        return;
    SetCurrentRecord(SectionRecord(Kw::RotaryWingProfile));
    const bool kaldo = TargetType == Dravik_OPSFileTarget_Kaldo;
    // The sort key is the aircraft name itself, which puts the profiles in the order of the
    // aircraft section.
    const KV_List<FlightProfSortHelperStruct> profiles = SelectFlightProfiles(
        Kw::RotaryWingProfile, kaldo ? IsKaldoRotaryWingAircraft : IsOrvatRotaryWingAircraft,
        [](const Dravik_Chunk_FlightProfile &, const KV_String &aircraft) { return aircraft; },
        Dravik_GetOrvatKaldoMaxNumRotaryWingProfiles(), "rotary wing flight profiles", OutsideModelName());
    const int32_t numDailyPeriods = static_cast<int32_t>(Dravik_GetSite(Case)->GetNumDailyPeriods());
    for (auto it = profiles.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_FlightProfile &profile = *it.Value().Profile;
        const KV_String &aircraft = it.Value().Aircraft;
        SetCurrentRecord("the flight profile " + Quoted(profile.GetInstanceName()), profile.GetInstanceId());
        // An Orvat helicopter has no nacelles: its rotor always lifts straight up.
        const bool fixedNacelle = !kaldo && Dravik_Orvat_GetAircraftInfo(aircraft).AircraftCategory ==
                                                Dravik_Orvat_AircraftCategory_Helicopter;
        StartNewLine();
        PutText(profile.GetInstanceName(), Col::FlightProfile::Name);
        PutText("HELICOPTER", Col::FlightProfile::Category);
        PutText(OutsideModelAircraftId(aircraft), Col::FlightProfile::AircraftId);
        PutFlightProfileOperations(profile, numDailyPeriods);
        // Asked for after the operations line, so a profile without a track stops here, before its
        // first segment is placed.
        const double trackLength = GetOPSTotalTrackLength(profile);
        const Dravik_Chunk_FlightProfile::SegmentArray &segments = profile.GetSegments();
        for (int32_t i = 0; i < segments.GetNumElements(); ++i) {
            const Dravik_FlightProfileSegment &segment = segments[i];
            PutFlightProfileSegmentGeometry(profile, i, trackLength);
            PutFloatAsInt(segment.GetAirspeed(), Col::RotaryWingSegment::Airspeed);
            PutFloatAsInt(segment.GetYawAngleToUse(aircraft), Col::RotaryWingSegment::YawAngle);
            PutFloatAsInt(segment.GetAngleOfAttackToUse(aircraft), Col::RotaryWingSegment::AngleOfAttack);
            PutFloatAsInt(segment.GetRollAngle(), Col::RotaryWingSegment::RollAngle);
            // A fixed nacelle is written as 90 whatever angle the segment holds. Kaldo aircraft,
            // and Orvat rotary-wing aircraft of another category than helicopter, keep the
            // segment's own angle.
            PutFloatAsInt(fixedNacelle ? 90.0 : segment.GetNacelleAngle(),
                          Col::RotaryWingSegment::NacelleAngle);
            // Both dispersion widths are kept in meters and converted to feet, the left and the
            // right side apart.
            PutFloatAsInt(Dravik_RunMetersToFeet(segment.GetLeftDispersionWidth()),
                          Col::RotaryWingSegment::LeftDispersionWidth);
            PutFloatAsInt(Dravik_RunMetersToFeet(segment.GetRightDispersionWidth()),
                          Col::RotaryWingSegment::RightDispersionWidth);
        }
    }
}

void Dravik_OPSFileCreator::WriteSection_FIXEDWINGAC() {
    // Fixed-wing sections exist for Orvat alone; a Kaldo or Tessam deck passes over them.
    if (TargetType != Dravik_OPSFileTarget_Orvat)
        return;
    SetCurrentRecord(SectionRecord(Kw::FixedWingAircraft));
    SelectOutsideModelAircraft(IsOrvatFixedWingAircraft, Kw::FixedWingAircraft);
}

void Dravik_OPSFileCreator::WriteSection_FIXEDWINGPROF() {
    if (TargetType != Dravik_OPSFileTarget_Orvat)
        return;
    SetCurrentRecord(SectionRecord(Kw::FixedWingProfile));
    const KV_List<FlightProfSortHelperStruct> profiles = SelectFlightProfiles(
        Kw::FixedWingProfile, IsOrvatFixedWingAircraft,
        [](const Dravik_Chunk_FlightProfile &, const KV_String &aircraft) { return aircraft; },
        Dravik_GetOrvatMaxNumFixedWingProfiles(), "fixed wing flight profiles", "Orvat");
    const int32_t numDailyPeriods = static_cast<int32_t>(Dravik_GetSite(Case)->GetNumDailyPeriods());
    for (auto it = profiles.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_FlightProfile &profile = *it.Value().Profile;
        const KV_String &aircraft = it.Value().Aircraft;
        const Dravik_Orvat_AircraftInfoStruct &info = Dravik_Orvat_GetAircraftInfo(aircraft);
        SetCurrentRecord("the flight profile " + Quoted(profile.GetInstanceName()), profile.GetInstanceId());
        // Aircraft of the plain fixed-wing category get a thrust vector angle of 0, whatever the
        // segment holds. The others in this section keep the segment's value.
        const bool plainFixedWing = info.AircraftCategory == Dravik_Orvat_AircraftCategory_FixedWing;
        StartNewLine();
        PutText(profile.GetInstanceName(), Col::FlightProfile::Name);
        PutText("FIXEDWING", Col::FlightProfile::Category);
        PutText(OutsideModelAircraftId(aircraft), Col::FlightProfile::AircraftId);
        PutFloatAsInt(profile.GetRunupDuration(), Col::FlightProfile::RunupDuration);
        PutText("Seconds", Col::FlightProfile::RunupDurationUnit);
        // The power units field gets the aircraft's extra text from the Orvat table, cut to the
        // width, and not the units of the profile as in the Tessam section.
        PutText(KV_Truncate(info.ExtraText, Col::FlightProfile::PowerUnits.Width),
                Col::FlightProfile::PowerUnits);
        PutFlightProfileOperations(profile, numDailyPeriods);
        const double trackLength = GetOPSTotalTrackLength(profile);
        const Dravik_Chunk_FlightProfile::SegmentArray &segments = profile.GetSegments();
        for (int32_t i = 0; i < segments.GetNumElements(); ++i) {
            const Dravik_FlightProfileSegment &segment = segments[i];
            PutFlightProfileSegmentGeometry(profile, i, trackLength);
            // Power setting and aircraft configuration are Orvat's own values of the segment. No
            // noise request or group id is involved, unlike in a Tessam deck.
            PutFloat(segment.GetOrvatPowerSetting(), Col::FixedWingSegment::PowerSetting);
            PutInt(segment.GetOrvatAircraftConfiguration(), Col::FixedWingSegment::AircraftConfiguration);
            PutFloatAsInt(segment.GetAirspeed(), Col::FixedWingSegment::Airspeed);
            PutFloatAsInt(segment.GetYawAngleToUse(aircraft), Col::FixedWingSegment::YawAngle);
            PutFloatAsInt(segment.GetAngleOfAttackToUse(aircraft), Col::FixedWingSegment::AngleOfAttack);
            PutFloatAsInt(segment.GetRollAngle(), Col::FixedWingSegment::RollAngle);
            PutFloatAsInt(plainFixedWing ? 0.0 : segment.GetThrustVectorAngle(),
                          Col::FixedWingSegment::ThrustVectorAngle);
            PutFloatAsInt(Dravik_RunMetersToFeet(segment.GetLeftDispersionWidth()),
                          Col::FixedWingSegment::LeftDispersionWidth);
            PutFloatAsInt(Dravik_RunMetersToFeet(segment.GetRightDispersionWidth()),
                          Col::FixedWingSegment::RightDispersionWidth);
        }
    }
}
// Orvat's run-up sections -------------------------------------------------------------------------

namespace {

// The profile count of an Orvat run-up section has three columns.
constexpr int32_t MaxOrvatStaticProfilesInCountField = 999;

bool IsOrvatStaticAircraftOfKind(const KV_String &aircraft, bool fixedWing) {
    // The comparison with 0 turns the flag into a bool first; a nonzero value other than 1 would
    // otherwise not equal true.
    return Dravik_IsOrvatAircraft_Static(aircraft) &&
           (Dravik_Orvat_GetAircraftInfo(aircraft).IsFixedWing != 0) == fixedWing;
}

} // namespace

// Writes the run-up aircraft of one kind for Orvat: distinct names after substitution, in byte
// order. With none the section is left out, keyword included, and WriteOrvatStaticProfileSection
// leaves out its own by the same test.
void Dravik_OPSFileCreator::WriteOrvatStaticAircraftSection(bool fixedWing) {
    if (TargetType != Dravik_OPSFileTarget_Orvat)
        return;
    const char *keyword = fixedWing ? Kw::FixedWingStaticAircraft : Kw::RotaryWingStaticAircraft;
    SetCurrentRecord(SectionRecord(keyword));
    KV_List<StaticProfSortHelperStruct> aircraftList;
    KV_Set<KV_String> seen;
    for (auto it = Dravik_GetStaticProfiles(Case); it.IsValid(); it.Increment()) {
        const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(it.Value()->GetAircraft());
        if (IsOrvatStaticAircraftOfKind(aircraft, fixedWing) && seen.Add(aircraft))
            aircraftList.AddToTail({nullptr, aircraft, aircraft});
    }
    const int32_t count = KV_CountElements(aircraftList.GetIterator());
    if (count == 0)
        return;
    const int32_t limit = Dravik_GetOrvatKaldoMaxNumAircraft();
    if (count > limit)
        Fail(KV_Format("Too many Orvat aircraft.  Orvat allows a maximum of {$1} aircraft.", limit));
    KV_Sort(aircraftList);
    StartNewLine();
    // The run-up sections have their own columns for keyword and count, so PutKeywordLine does not
    // serve here.
    PutText(keyword, Col::OrvatStatic::Keyword);
    PutInt(count, Col::OrvatStatic::AircraftCount);
    for (auto it = aircraftList.GetIterator(); it.IsValid(); it.Increment()) {
        const KV_String &aircraft = it.Value().Aircraft;
        SetCurrentRecord("the aircraft " + Quoted(aircraft));
        StartNewLine();
        PutText(
            KV_Truncate(Dravik_Orvat_GetAircraftInfo(aircraft).NoiseHemisphereId, Col::Aircraft::Id.Width),
            Col::Aircraft::Id);
        PutText(KV_Truncate(aircraft, Col::Aircraft::Name.Width), Col::Aircraft::Name);
    }
}

void Dravik_OPSFileCreator::WriteOrvatStaticProfileSection(bool fixedWing) {
    if (TargetType != Dravik_OPSFileTarget_Orvat)
        return;
    const char *keyword = fixedWing ? Kw::FixedWingStaticProfile : Kw::RotaryWingStaticProfile;
    const char *plural = fixedWing ? "fixed wing static profiles" : "rotary wing static profiles";
    SetCurrentRecord(SectionRecord(keyword));
    KV_List<StaticProfSortHelperStruct> profiles;
    for (auto it = Dravik_GetStaticProfiles(Case); it.IsValid(); it.Increment()) {
        const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(it.Value()->GetAircraft());
        if (IsOrvatStaticAircraftOfKind(aircraft, fixedWing))
            profiles.AddToTail({it.Value(), aircraft, aircraft});
    }
    const int32_t count = KV_CountElements(profiles.GetIterator());
    if (count == 0)
        return;
    // The smaller of the two bounds counts: a model limit of 2000 is lowered to 999, the largest
    // number three columns hold, and one of 500 stays 500. The same limit serves both kinds of
    // section.
    const int32_t limit =
        std::min<int32_t>(Dravik_GetOrvatKaldoMaxNumRotaryWingProfiles(), MaxOrvatStaticProfilesInCountField);
    FailIfOverLimit(count, limit, plural, "Orvat allows", Dravik_GetStaticProfileChunkTypeId());
    KV_Sort(profiles);
    StartNewLine();
    PutText(keyword, Col::OrvatStatic::Keyword);
    PutInt(count, Col::OrvatStatic::ProfileCount);
    const int32_t numDailyPeriods = static_cast<int32_t>(Dravik_GetSite(Case)->GetNumDailyPeriods());
    for (auto it = profiles.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_StaticProfile &profile = *it.Value().Profile;
        const Dravik_Orvat_AircraftInfoStruct &info = Dravik_Orvat_GetAircraftInfo(it.Value().Aircraft);
        SetCurrentRecord("the static profile " + Quoted(profile.GetInstanceName()), profile.GetInstanceId());
        // Tested before any part of the record is written, and used freely below because Fail does
        // not return.
        const Dravik_Chunk_StaticPad *pad = Dravik_GetStaticPad(profile.GetStaticPad(), Case);
        if (!pad)
            Fail(KV_Format(
                     "The static profile {$1} has no static pad, so the operations file cannot be written.",
                     Quoted(profile.GetInstanceName())),
                 profile.GetInstanceId());
        const KV_String description = CombineLongNameAndNotes(profile.GetLongName(), profile.GetNotes());
        const KV_Array<Dravik_StaticProfileSegment> &segments = profile.GetSegments();
        StartNewLine();
        PutText(profile.GetInstanceName(), Col::OrvatStatic::Name);
        PutText(info.NoiseHemisphereId, Col::OrvatStatic::AircraftId);
        PutText(pad->GetInstanceName(), Col::OrvatStatic::StaticPad);
        PutFloat(profile.GetHeading(), Col::OrvatStatic::Heading);
        PutInt(GetNumDescriptionLines(description, MaxDescriptionLines),
               Col::OrvatStatic::NumDescriptionLines);
        PutInt(segments.GetLength(), Col::OrvatStatic::NumSegments);
        PutText("SEGMENTS", Col::OrvatStatic::SegmentsLabel);
        // Only fixed-wing records fill this field; in a rotary-wing record the columns stay blank.
        if (fixedWing)
            PutText(KV_Truncate(info.ExtraText, Col::OrvatStatic::PowerUnits.Width),
                    Col::OrvatStatic::PowerUnits);
        PutStaticProfileDescription(profile);
        for (int32_t i = 0; i < segments.GetLength(); ++i) {
            const Dravik_StaticProfileSegment &segment = segments[i];
            StartNewLine();
            // The two kinds lay out the front of the segment line differently: power setting,
            // engines, configuration and thrust vector for fixed wing; speed, engines and nacelle
            // angle for rotary wing. Both end with the same operations and duration.
            if (fixedWing) {
                PutFloat(segment.GetOrvatPowerSetting(), Col::OrvatStatic::PowerSetting);
                PutInt(segment.GetNumEngines(), Col::OrvatStatic::NumEngines);
                PutInt(segment.GetOrvatAircraftConfiguration(), Col::OrvatStatic::AircraftConfiguration);
                // As in flight, plain fixed-wing aircraft have no thrust vectoring and get 0.0;
                // for rotary wing below, a helicopter gets a nacelle angle of 90.0.
                PutFloat(info.AircraftCategory == Dravik_Orvat_AircraftCategory_FixedWing
                             ? 0.0
                             : segment.GetThrustVectorAngle(),
                         Col::OrvatStatic::ThrustVectorAngle);
            } else {
                PutFloat(segment.GetSpeed(), Col::OrvatStatic::Speed);
                PutInt(segment.GetNumEngines(), Col::OrvatStatic::NumEngines);
                PutFloat(info.AircraftCategory == Dravik_Orvat_AircraftCategory_Helicopter
                             ? 90.0
                             : segment.GetNacelleAngle(),
                         Col::OrvatStatic::NacelleAngle);
            }
            PutStaticProfileSegmentOperations(profile, i, numDailyPeriods);
        }
    }
}

void Dravik_OPSFileCreator::WriteSection_ROTARYWINGSTATICAC() {
    WriteOrvatStaticAircraftSection(false);
}
void Dravik_OPSFileCreator::WriteSection_ROTARYWINGSTATICPROF() {
    WriteOrvatStaticProfileSection(false);
}
void Dravik_OPSFileCreator::WriteSection_FIXEDWINGSTATICAC() {
    WriteOrvatStaticAircraftSection(true);
}
void Dravik_OPSFileCreator::WriteSection_FIXEDWINGSTATICPROF() {
    WriteOrvatStaticProfileSection(true);
}

void Dravik_OPSFileCreator::WriteSection_NOTERRCHECK() {
    // The target is tested first, so the run's option is looked at for Orvat only. The keyword
    // stands alone on its line, without a count.
    if (TargetType != Dravik_OPSFileTarget_Orvat || !Dravik_GetRun(Case)->GetInsertNoTerrCheckKeyword())
        return;
    StartNewLine();
    PutText(Kw::NoTerrainCheck, Col::Keyword::Word);
}

// Closes the deck. Dravik_CreateOPXFile requires the OPS text to end with this keyword, which also
// reveals a deck that was cut short, so no section may be written after it.
void Dravik_OPSFileCreator::WriteSection_ENDOPS() {
    StartNewLine();
    PutText(Kw::EndOps, Col::Keyword::Word);
}

// Composes the whole deck in memory before the file is touched. If a section stops the run, the
// exception skips the save and a file already under that name stays as it was.
void Dravik_CreateOPSFile(const KV_FileName &fileName, Dravik_OPSFileTargetType targetType,
                          Dravik_Case &aCase, const Dravik_ZephalRecordSet &zephalRecordSet,
                          Dravik_MessageSetGenerator &messageSetGenerator) {
    Dravik_OPSFileCreator creator(fileName, targetType, aCase, zephalRecordSet, messageSetGenerator);
    creator.CreateOPSFile();
    creator.SaveOPSFile();
}

// OPX file -----------------------------------------------------------------------------------------

KV_String Dravik_LoadModelInputFilePart(const KV_FileName &file, const KV_String &firstText,
                                        const KV_String &lastText) {
    // A preprocessor that failed may have left no deck: that is the run's error, not the program's.
    if (!KV_FileUtils::FileExists(file))
        throw KV_Exception("File not found", KV_Format("The file \"{$1}\" could not be opened for reading.",
                                                       file.GetAbsolutePathName()));
    // Stripped before the tests below, so blank space around the deck does not hide its first or
    // last keyword. Removing the carriage returns leaves line feeds alone, whichever program wrote
    // the part.
    KV_String text = KV_LoadFileIntoString(file.GetPathName());
    text = KV_StringSubs::StripWhiteSpace(text, Strip_Both, KV_StringSubs::StripMode_SingleLine);
    text = KV_StringSubs::RemoveCarriageReturns(text);
    const KV_String path = file.GetAbsolutePathName();
    // An empty text switches its test off, so a part can be checked at its start, at its end or at
    // both.
    if (!firstText.IsEmpty() && !text.BeginsWith(firstText))
        throw KV_Exception(
            "Missing file prefix",
            KV_Format("The file \"{$1}\" does not begin with the text \"{$2}\".", path, firstText));
    if (!lastText.IsEmpty() && !text.EndsWith(lastText))
        throw KV_Exception(
            "Missing file suffix",
            KV_Format("The file \"{$1}\" does not end with the text \"{$2}\".", path, lastText));
    // Puts back the one line feed that stripping took away, so the next part begins on a line of
    // its own.
    text.Append("\n", 1);
    return text;
}

void Dravik_CreateOPXFile(const KV_FileName &opsFile, const KV_FileName &zephal10OutputFile,
                          const KV_FileName &zephal11OutputFile, const KV_FileName &opxFile) {
    // Deleted first: if a part is missing or fails a check, the exception leaves no OPX file, and
    // a model cannot be run on the joined input of an earlier run.
    KV_FileUtils::SafeDelete(opxFile);
    // The order is that of the format: operations, flight noise, static noise. The last part must
    // end with the end keyword, which then closes the joined file. It is saved only after all
    // three parts have been read and checked.
    KV_String text = Dravik_LoadModelInputFilePart(opsFile, Kw::Case, Kw::EndOps);
    text.Append(Dravik_LoadModelInputFilePart(zephal10OutputFile, Kw::FlightNoise, KV_String()));
    text.Append(Dravik_LoadModelInputFilePart(zephal11OutputFile, Kw::StaticNoise, Kw::EndNoise));
    KV_SaveStringAsFile(text, opxFile.GetPathName(), KV_FileStreamSinkOption_Temporary);
}

// Warns about descriptions longer than the deck carries; nothing is stopped or changed. It matters
// because PutDescriptionLines leaves out the surplus lines without a word.
void Dravik_CheckDescriptionsFitTheOperationsFile(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    Dravik_NoiseModelIdSet deckModels(Dravik_NoiseModelId_Tessam);
    deckModels.Add(Dravik_NoiseModelId_Kaldo);
    deckModels.Add(Dravik_NoiseModelId_Orvat);
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    // No warning is due when the run computes none of the three models that read the deck. The
    // site is tested first, since its texts are used right below.
    if (!site ||
        !Dravik_ModelsTheRunComputes(aCase, deckModels, Dravik_ModelSteps::Any).IsAnySupportedModelSelected())
        return;
    // Compares the full line count with the part the deck carries. For 12 lines and a limit of 10
    // it reports that the last 2 are left out; at exactly 10 it stays silent.
    const auto warn = [&generator](const KV_String &what, const KV_String &text, int32_t carried,
                                   const KV_UID &id) {
        const int32_t held = Dravik_OPSFileCreator::CountDescriptionLines(text);
        if (held <= carried)
            return;
        generator.AddWarning(
            KV_Format("{$1} takes {$2} lines, of which the operations file carries the first "
                      "{$3}: the last {$4} are left out of the run's input.  Shorten it to "
                      "{$3} lines to keep all of it.",
                      what, held, carried, held - carried),
            id);
    };
    using Creator = Dravik_OPSFileCreator;
    warn("The case notes", Creator::CaseDescription(*site), MaxCaseDescriptionLines, site->GetInstanceId());
    warn("The airfield's description (its operating days and the site notes)",
         Creator::AirfieldDescription(*site), MaxDescriptionLines, site->GetInstanceId());
    // Names a chunk by kind and instance name for the warning's opening words; the parenthesis
    // tells the user which two inputs share the lines.
    const auto described = [](const char *kind, const Dravik_Chunk &chunk) {
        return KV_Format("The description of the {$1} {$2} (its long name and notes)", kind,
                         Quoted(chunk.GetInstanceName()));
    };
    // The texts come from the same function the section writers use, so the counts match what
    // would be written. All tracks and profiles of the case are looked at, also profiles whose
    // aircraft the chosen models do not accept.
    for (auto it = Dravik_GetFlightTracks(aCase); it.IsValid(); it.Increment())
        warn(described("flight track", *it.Value()),
             Creator::CombineLongNameAndNotes(it.Value()->GetLongName(), it.Value()->GetNotes()),
             MaxDescriptionLines, it.Value()->GetInstanceId());
    for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment())
        warn(described("flight profile", *it.Value()),
             Creator::CombineLongNameAndNotes(it.Value()->GetLongName(), it.Value()->GetNotes()),
             MaxDescriptionLines, it.Value()->GetInstanceId());
    for (auto it = Dravik_GetStaticProfiles(aCase); it.IsValid(); it.Increment())
        warn(described("static profile", *it.Value()),
             Creator::CombineLongNameAndNotes(it.Value()->GetLongName(), it.Value()->GetNotes()),
             MaxDescriptionLines, it.Value()->GetInstanceId());
}
