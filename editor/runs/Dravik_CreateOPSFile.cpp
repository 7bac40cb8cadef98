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

#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_FileStreamSink.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_Set.h"
#include "KV_StringSubroutines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr double Pi = 3.141592653589793;
// Angles below this are straight segments.
constexpr double StraightAngle = 1e-12;
constexpr int32_t NumMonthsInYear = 12;
// Description blocks: the case header's and every other record's.
constexpr int32_t MaxCaseDescriptionLines = 5;
constexpr int32_t MaxDescriptionLines = 15;
constexpr int32_t DescriptionStartColumn = 11;
constexpr int32_t DescriptionEndColumn = 70;

// The lines of a description text; empty for an empty text.
KV_List<KV_String> SplitDescription(const KV_String &text) {
    KV_List<KV_String> lines;
    if (text.IsEmpty())
        return lines;
    int32_t start = 0;
    for (;;) {
        int32_t end = start;
        while (end < text.GetLength() && text[end] != '\n')
            ++end;
        int32_t stop = end;
        if (end < text.GetLength() && stop > start && text[stop - 1] == '\r')
            --stop;
        lines.AddToTail(KV_String(text.GetCharPtr() + start, stop - start));
        if (end >= text.GetLength())
            break;
        start = end + 1;
    }
    return lines;
}

KV_String Quoted(const KV_String &text) {
    return KV_Format("\"{$1}\"", text);
}

template <class T> int32_t Count(KV_ReadOnlyIterator<T> it) {
    int32_t n = 0;
    for (; it.IsValid(); it.Increment())
        ++n;
    return n;
}

} // namespace

Dravik_OPSFileCreator::Dravik_OPSFileCreator(const KV_FileName &fileName, Dravik_OPSFileTargetType targetType,
                                             Dravik_Case &aCase,
                                             const Dravik_ZephalRecordSet &zephalRecordSet,
                                             Dravik_MessageSetGenerator &messageSetGenerator)
    : FileName(fileName), TargetType(targetType), Case(aCase), ZephalRecordSet(zephalRecordSet),
      MessageSetGenerator(messageSetGenerator),
      StorageToOPSFileXYTransformation(Dravik_GetStoreageToOPSFileXYTransformation(aCase)),
      ReferencePointElevationFeet(
          Dravik_RunMetersToFeet(Dravik_GetSite(aCase)->GetReferencePointElevation())) {
    FloatFormatter << KV_TextFormatterAttributeType_Precision(16)
                   << KV_TextFormatterAttributeType_PrecisionOrigin(1)
                   << KV_TextFormatterAttributeType_ShowExponent(1)
                   << KV_TextFormatterAttributeType_ShowTrailingPoint(true);
}

Dravik_OPSFileCreator::~Dravik_OPSFileCreator() = default;

void Dravik_OPSFileCreator::SetCurrentRecord(const KV_String &description, const KV_UID &chunkId) {
    CurrentRecord = description;
    CurrentRecordId = chunkId;
}

void Dravik_OPSFileCreator::Fail(const KV_String &text, const KV_UID &id1, const KV_UID &id2) {
    MessageSetGenerator.AddError(text, id1, id2);
    throw Dravik_RunStoppedException();
}

void Dravik_OPSFileCreator::FailIfOverLimit(int32_t count, int32_t limit, const KV_String &plural,
                                            const KV_String &modelsAllow, const KV_UID &chunkTypeId) {
    if (count > limit)
        Fail(KV_Format("Too many {$1}.  {$2} a maximum of {$3} {$1}.", plural, modelsAllow, limit),
             chunkTypeId);
}

void Dravik_OPSFileCreator::StartNewLine() {
    OPSLines.StartNewLine();
}

void Dravik_OPSFileCreator::CheckField(const KV_String &text, int32_t StartColumn, int32_t EndColumn,
                                       const char *field) {
    if (!OPSLines.Fits(text, StartColumn, EndColumn))
        FailField(text, StartColumn, EndColumn, field);
}

void Dravik_OPSFileCreator::FailField(const KV_String &text, int32_t StartColumn, int32_t EndColumn,
                                      const char *field) {
    Fail(KV_Format("The {$1} {$2} of {$3} does not fit columns {$4}-{$5} of the operations file \"{$6}\".",
                   field, Quoted(text), CurrentRecord, StartColumn, EndColumn, FileName.GetPathName()),
         CurrentRecordId);
}

void Dravik_OPSFileCreator::PutText(const KV_String &X, int32_t StartColumn, int32_t EndColumn,
                                    const char *field) {
    CheckField(X, StartColumn, EndColumn, field);
    OPSLines.PutLeft(X, StartColumn);
}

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
    PutInt(Dravik_RunRoundToInteger(value, field), StartColumn, EndColumn, field);
}

KV_String Dravik_OPSFileCreator::PutFloat(double value, int32_t StartColumn, int32_t EndColumn,
                                          const char *field) {
    FloatFormatter.SetLength(0);
    FloatFormatter << value;
    KV_String text = FloatFormatter.Copy();
    const int32_t width = EndColumn - StartColumn + 1;
    if (width > 0 && text.GetLength() > width)
        text = text.Left(width);
    if (!text.Contains("."))
        FailField(FloatFormatter, StartColumn, EndColumn, field);
    CheckField(text, StartColumn, EndColumn, field);
    OPSLines.PutRight(text, EndColumn);
    return text;
}

void Dravik_OPSFileCreator::PutLongLat(const KV_Point<double> &location, int32_t StartColumn,
                                       int32_t EndColumn) {
    if (StartColumn + 39 != EndColumn)
        FailField(KV_String(), StartColumn, EndColumn, "location");
    // Each angle is read from 19 columns, but its text takes at most the last 18: an angle under 1°
    // has more digits than one of tens of degrees, and would otherwise fill the field and run into
    // the field before it. The digits it gives up lie beyond the 12th decimal the models read.
    PutFloat(std::fabs(location.x), StartColumn + 1, StartColumn + 18, "longitude");
    PutText(location.x < 0 ? "W" : "E", StartColumn + 19, StartColumn + 19);
    PutFloat(std::fabs(location.y), StartColumn + 21, StartColumn + 38, "latitude");
    PutText(location.y < 0 ? "S" : "N", StartColumn + 39, StartColumn + 39);
}

int32_t Dravik_OPSFileCreator::GetNumDescriptionLines(const KV_String &text, int32_t maximum, int32_t,
                                                      int32_t) {
    const int32_t n = KV_CountElements(SplitDescription(text).GetIterator());
    return n < maximum ? n : maximum;
}

void Dravik_OPSFileCreator::PutDescriptionLines(const KV_String &text, int32_t maximum, int32_t StartColumn,
                                                int32_t EndColumn) {
    int32_t remaining = GetNumDescriptionLines(text, maximum, StartColumn, EndColumn);
    const int32_t width = EndColumn - StartColumn + 1;
    const KV_List<KV_String> lines = SplitDescription(text);
    for (auto it = lines.GetIterator(); it.IsValid() && remaining > 0; it.Increment(), --remaining) {
        StartNewLine();
        PutText(KV_Truncate(it.Value(), width), StartColumn, EndColumn, "description line");
    }
}

KV_String Dravik_OPSFileCreator::CombineLongNameAndNotes(const KV_String &longName, const KV_String &notes) {
    if (longName.IsEmpty())
        return notes;
    if (notes.IsEmpty())
        return longName;
    return longName + "\n" + notes;
}

void Dravik_OPSFileCreator::PutKeywordLine(const char *keyword, int64_t count) {
    StartNewLine();
    const KV_String text(keyword);
    PutText(text, 1, text.GetLength(), "keyword");
    PutInt(count, 15, 20, "record count");
}

KV_Point<double> Dravik_OPSFileCreator::ToOPSFileXY(const KV_Point<double> &location) const {
    return StorageToOPSFileXYTransformation.Transform(location);
}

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
    StartNewLine();
    KV_SaveStringAsFile(OPSLines.GetText(), FileName.GetPathName(), KV_FileStreamSinkOption_Temporary);
}

// Site sections ------------------------------------------------------------------------------------

void Dravik_OPSFileCreator::WriteSection_CASE() {
    SetCurrentRecord("the CASE section");
    const Dravik_Chunk_Site *site = Dravik_GetSite(Case);
    const KV_PointInTime now = KV_PointInTime::GetCurrentLocal();
    StartNewLine();
    PutText("CASE", 1, 4);
    StartNewLine();
    PutText("opsfile.ops", 1, 12);
    PutText("7.0", 27, 29);
    PutText(KV_ToUpper(now.Format("{Day2Digit}-{MonthAbbrev3Char}-{Year}")), 31, 41, "date");
    PutText(now.Format("{24Hour2Digit}:{Minute}:{Second}"), 43, 50, "time");
    const KV_String &notes = site->GetCaseNotes();
    PutInt(
        GetNumDescriptionLines(notes, MaxCaseDescriptionLines, DescriptionStartColumn, DescriptionEndColumn),
        55, 60);
    StartNewLine();
    PutText(KV_Truncate(site->GetCaseName(), 60), 11, 70, "case name");
    PutDescriptionLines(notes, MaxCaseDescriptionLines, DescriptionStartColumn, DescriptionEndColumn);
}

void Dravik_OPSFileCreator::WriteSection_AIRFIELD() {
    SetCurrentRecord("the AIRFIELD section");
    const Dravik_Chunk_Site *site = Dravik_GetSite(Case);
    const Dravik_Chunk_Weather *weather = Dravik_GetWeather(Case);
    StartNewLine();
    PutText("AIRFIELD", 1, 8);
    StartNewLine();
    PutText(KV_Truncate(site->GetSiteName(), 60), 11, 70, "site name");
    StartNewLine();
    PutText("AirfldRP:", 2, 10);
    PutInt(0, 11, 20);
    PutInt(0, 21, 30);
    PutFloatAsInt(ReferencePointElevationFeet, 31, 40, "reference point elevation");
    PutLongLat(site->GetReferencePointLocation(), 41, 80);
    StartNewLine();
    PutText(KV_Truncate(site->GetReferencePointName(), 60), 11, 70, "reference point name");

    const double declination = site->GetMagneticDeclination();
    const KV_String description =
        KV_Format("{$1} operational days per year\n", site->GetAnnualOperatingDays()) + site->GetSiteNotes();
    StartNewLine();
    PutFloat(std::fabs(declination), 4, 9, "magnetic declination");
    PutText(declination < 0 ? "W" : "E", 10, 10);
    PutInt(static_cast<int32_t>(site->GetNumDailyPeriods()), 19, 20, "number of daily periods");
    PutInt(GetNumDescriptionLines(description, MaxDescriptionLines, DescriptionStartColumn,
                                  DescriptionEndColumn),
           25, 30);
    PutDescriptionLines(description, MaxDescriptionLines, DescriptionStartColumn, DescriptionEndColumn);

    StartNewLine();
    PutText("ANYDGL.DGL          01-JAN-1997  10:20:30", 1, 41);

    const Dravik_Chunk_Weather::WeatherToUseType use = weather->GetWeatherToUse();
    StartNewLine();
    PutText("Modeled:", 3, 10);
    PutFloat(Dravik_RunCelsiusToFahrenheit(use.Temperature), 16, 19, "temperature");
    PutText("F", 20, 20);
    PutFloat(use.Humidity, 24, 27, "relative humidity");
    PutText("%RH", 28, 30);
    PutFloat(Dravik_RunHectopascalsToInchesOfMercury(use.Pressure), 32, 36, "pressure");
    PutText("inHg", 37, 40);

    const KV_Array<double> temperatures = weather->GetMonthlyTemperatures();
    const KV_Array<double> humidities = weather->GetMonthlyHumidities();
    const KV_Array<double> pressures = weather->GetMonthlyPressures();
    if (temperatures.GetLength() != NumMonthsInYear || humidities.GetLength() != NumMonthsInYear ||
        pressures.GetLength() != NumMonthsInYear)
        Fail(KV_Format("The monthly weather of the case does not hold {$1} values of each kind.",
                       NumMonthsInYear),
             Dravik_GetWeatherChunkTypeId());
    for (int32_t month = 0; month < NumMonthsInYear; ++month) {
        StartNewLine();
        if (month == 0)
            PutText("Monthly:", 3, 10);
        PutFloat(Dravik_RunCelsiusToFahrenheit(temperatures[month]), 16, 19, "monthly temperature");
        PutFloat(humidities[month], 24, 27, "monthly relative humidity");
        PutFloat(Dravik_RunHectopascalsToInchesOfMercury(pressures[month]), 32, 36, "monthly pressure");
    }
}

void Dravik_OPSFileCreator::WriteSection_POINT() {
    SetCurrentRecord("the POINT section");
    const int32_t limit = Dravik_GetTessamMaxNumPointsOfInterest();
    int32_t count = Count(Dravik_GetPointsOfInterest(Case));
    if (count > limit) {
        MessageSetGenerator.AddWarning(
            KV_Format("Too many points of interest.  Tessam/Orvat/Kaldo allow a maximum of {$1} points of "
                      "interest. Extra points of interest will be ignored.",
                      limit),
            Dravik_GetPointOfInterestChunkTypeId(), KV_UID());
        count = limit;
    }
    PutKeywordLine("POINT", count);
    int32_t written = 0;
    for (auto it = Dravik_GetPointsOfInterest(Case); it.IsValid() && written < count;
         it.Increment(), ++written) {
        const Dravik_Chunk_PointOfInterest &point = *it.Value();
        SetCurrentRecord("the point of interest " + Quoted(point.GetInstanceName()), point.GetInstanceId());
        const KV_Point<double> xy = ToOPSFileXY(point.GetLocation());
        StartNewLine();
        PutText(point.GetInstanceName(), 1, 10, "name");
        PutFloatAsInt(xy.x, 11, 20, "X");
        PutFloatAsInt(xy.y, 21, 30, "Y");
        PutFloatAsInt(Dravik_RunMetersToFeet(point.GetHeight()), 31, 40, "height");
        PutLongLat(point.GetLocation(), 41, 80);
        PutText(KV_Truncate(point.GetLongName(), 36), 82, 117, "long name");
        PutInt(point.GetNoiseReduction_WindowsOpen(), 119, 120, "noise reduction with windows open");
        PutInt(point.GetNoiseReduction_WindowsClosed(), 122, 123, "noise reduction with windows closed");
    }
}

void Dravik_OPSFileCreator::WriteSection_NAVAID() {
    SetCurrentRecord("the NAVAID section");
    const int32_t limit = Dravik_GetTessamMaxNumNavAids();
    int32_t count = Count(Dravik_GetNavAids(Case));
    if (count > limit) {
        MessageSetGenerator.AddWarning(
            KV_Format("Too many navigational aids.  Tessam/Orvat/Kaldo allow a maximum of {$1} navigational "
                      "aids. Extra navigational aids will be ignored.",
                      limit),
            Dravik_GetNavAidChunkTypeId(), KV_UID());
        count = limit;
    }
    PutKeywordLine("NAVAID", count);
    int32_t written = 0;
    for (auto it = Dravik_GetNavAids(Case); it.IsValid() && written < count; it.Increment(), ++written) {
        const Dravik_Chunk_NavAid &navaid = *it.Value();
        SetCurrentRecord("the navigational aid " + Quoted(navaid.GetInstanceName()), navaid.GetInstanceId());
        const KV_Point<double> xy = ToOPSFileXY(navaid.GetLocation());
        StartNewLine();
        PutText(navaid.GetInstanceName(), 1, 10, "name");
        PutFloatAsInt(xy.x, 11, 20, "X");
        PutFloatAsInt(xy.y, 21, 30, "Y");
        PutFloatAsInt(ReferencePointElevationFeet, 31, 40, "elevation");
        PutLongLat(navaid.GetLocation(), 41, 80);
        PutText(KV_Truncate(navaid.GetLongName(), 42), 82, 123, "long name");
    }
}

void Dravik_OPSFileCreator::WriteSection_RUNWAY() {
    SetCurrentRecord("the RUNWAY section");
    const int32_t limit = Dravik_GetTessamMaxNumRunways();
    const int32_t count = Count(Dravik_GetRunways(Case));
    FailIfOverLimit(count, limit, "runways", "Tessam/Orvat/Kaldo allow", Dravik_GetRunwayChunkTypeId());
    PutKeywordLine("RUNWAY", count);
    for (auto it = Dravik_GetRunways(Case); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_Runway &runway = *it.Value();
        SetCurrentRecord("the runway " + Quoted(runway.GetInstanceName()), runway.GetInstanceId());
        const KV_Point<double> xy1 = ToOPSFileXY(runway.GetLocation_End1());
        const KV_Point<double> xy2 = ToOPSFileXY(runway.GetLocation_End2());
        StartNewLine();
        PutText(KV_ToUpper(runway.GetInstanceName()), 1, 10, "name");
        PutFloatAsInt(xy1.x, 11, 20, "X of end 1");
        PutFloatAsInt(xy1.y, 21, 30, "Y of end 1");
        PutFloatAsInt(Dravik_RunMetersToFeet(runway.GetElevationToUse_End1()), 31, 40, "elevation of end 1");
        PutFloatAsInt(xy2.x, 41, 50, "X of end 2");
        PutFloatAsInt(xy2.y, 51, 60, "Y of end 2");
        PutFloatAsInt(Dravik_RunMetersToFeet(runway.GetElevationToUse_End2()), 61, 70, "elevation of end 2");
        StartNewLine();
        PutLongLat(runway.GetLocation_End1(), 1, 40);
        PutLongLat(runway.GetLocation_End2(), 41, 80);
        PutFloatAsInt(Dravik_RunMetersToFeet(runway.GetWidth()), 81, 83, "width");
    }
}

void Dravik_OPSFileCreator::WriteSection_VTOLPAD() {
    SetCurrentRecord("the VTOLPAD section");
    const int32_t limit = Dravik_GetTessamMaxNumVTOLPads();
    const int32_t count = Count(Dravik_GetVTOLPads(Case));
    FailIfOverLimit(count, limit, "VTOL pads", "Tessam/Orvat/Kaldo allow", Dravik_GetVTOLPadChunkTypeId());
    PutKeywordLine("VTOLPAD", count);
    for (auto it = Dravik_GetVTOLPads(Case); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_VTOLPad &pad = *it.Value();
        SetCurrentRecord("the VTOL pad " + Quoted(pad.GetInstanceName()), pad.GetInstanceId());
        const KV_Point<double> xy = ToOPSFileXY(pad.GetLocation());
        StartNewLine();
        PutText(KV_ToUpper(pad.GetInstanceName()), 1, 10, "name");
        PutFloatAsInt(xy.x, 11, 20, "X");
        PutFloatAsInt(xy.y, 21, 30, "Y");
        PutFloatAsInt(Dravik_RunMetersToFeet(pad.GetElevationToUse()), 31, 40, "elevation");
        PutLongLat(pad.GetLocation(), 41, 80);
    }
}

void Dravik_OPSFileCreator::WriteSection_STATICPAD() {
    SetCurrentRecord("the STATICPAD section");
    const int32_t limit = Dravik_GetTessamMaxNumStaticPads();
    const int32_t count = Count(Dravik_GetStaticPads(Case));
    FailIfOverLimit(count, limit, "static pads", "Tessam allows", Dravik_GetStaticPadChunkTypeId());
    PutKeywordLine("STATICPAD", count);
    for (auto it = Dravik_GetStaticPads(Case); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_StaticPad &pad = *it.Value();
        SetCurrentRecord("the static pad " + Quoted(pad.GetInstanceName()), pad.GetInstanceId());
        const KV_Point<double> xy = ToOPSFileXY(pad.GetLocation());
        StartNewLine();
        PutText(pad.GetInstanceName(), 1, 10, "name");
        PutFloatAsInt(xy.x, 11, 20, "X");
        PutFloatAsInt(xy.y, 21, 30, "Y");
        PutFloatAsInt(Dravik_RunMetersToFeet(pad.GetElevationToUse()), 31, 40, "elevation");
        PutLongLat(pad.GetLocation(), 41, 80);
    }
}

// Flight tracks --------------------------------------------------------------------------------------

namespace {
// The runway or VTOL pad of the UID: its instance name and whether it is a pad; false when the
// case holds neither.
bool FindRunwayOrPad(const KV_UID &id, Dravik_Case &aCase, KV_String &name, bool &isPad) {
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

void Dravik_OPSFileCreator::WriteSection_TRACK() {
    SetCurrentRecord("the TRACK section");
    const int32_t limit = Dravik_GetTessamMaxNumFlightTracks();
    const int32_t count = Count(Dravik_GetFlightTracks(Case));
    FailIfOverLimit(count, limit, "flight tracks", "Tessam/Orvat/Kaldo allow",
                    Dravik_GetFlightTrackChunkTypeId());
    PutKeywordLine("TRACK", count);
    for (auto it = Dravik_GetFlightTracks(Case); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_FlightTrack &track = *it.Value();
        const KV_String trackName = track.GetInstanceName();
        SetCurrentRecord("the flight track " + Quoted(trackName), track.GetInstanceId());

        KV_String anchorName;
        bool startsOnPad = false;
        if (!FindRunwayOrPad(track.GetRunwayOrPad(), Case, anchorName, startsOnPad))
            Fail(KV_Format("The flight track {$1} has no runway or VTOL pad, so the operations file cannot "
                           "be written.",
                           Quoted(trackName)),
                 track.GetInstanceId());
        anchorName = KV_ToUpper(anchorName);

        StartNewLine();
        PutText(trackName, 1, 10, "name");
        switch (track.GetFlightTrackType()) {
        case Dravik_FlightTrackType_Arrival:
            PutText("ARR", 18, 20);
            PutText(anchorName, 31, 40, "runway or pad name");
            break;
        case Dravik_FlightTrackType_Departure:
            PutText("DEP", 18, 20);
            PutText(anchorName, 21, 30, "runway or pad name");
            break;
        case Dravik_FlightTrackType_ClosedPattern:
            PutText("PAT", 18, 20);
            PutText(anchorName, 21, 30, "runway or pad name");
            PutText(anchorName, 31, 40, "runway or pad name");
            break;
        case Dravik_FlightTrackType_Interfacility: {
            KV_String destinationName;
            bool destinationIsPad = false;
            if (!FindRunwayOrPad(track.GetSecondaryDestinationRunwayOrPad(), Case, destinationName,
                                 destinationIsPad))
                Fail(
                    KV_Format("The interfacility flight track {$1} has no destination runway or VTOL pad, so "
                              "the operations file cannot be written.",
                              Quoted(trackName)),
                    track.GetInstanceId());
            PutText("ITF", 18, 20);
            PutText(anchorName, 21, 30, "runway or pad name");
            PutText(KV_ToUpper(destinationName), 31, 40, "destination runway or pad name");
            break;
        }
        default:
            Fail(KV_Format("The flight track {$1} has the unknown track type {$2}, so the operations file "
                           "cannot be written.",
                           Quoted(trackName), static_cast<int32_t>(track.GetFlightTrackType())),
                 track.GetInstanceId());
        }
        if (startsOnPad)
            PutFloat(track.GetInitialPadHeading(), 45, 50, "initial pad heading");
        else
            PutText("0.00", 47, 50);
        const KV_String description = CombineLongNameAndNotes(track.GetLongName(), track.GetNotes());
        PutInt(GetNumDescriptionLines(description, MaxDescriptionLines, DescriptionStartColumn,
                                      DescriptionEndColumn),
               55, 60);
        const Dravik_Path &path = track.GetPath();
        PutInt(path.GetNumSegments(), 65, 70, "number of segments");
        PutDescriptionLines(description, MaxDescriptionLines, DescriptionStartColumn, DescriptionEndColumn);

        double total = 0;
        for (int32_t i = 0; i < path.GetNumSegments(); ++i) {
            const Dravik_PathSegment &segment = path.GetSegment(i);
            const double angle = segment.GetAngleToRight();
            const bool straight = std::fabs(angle) < StraightAngle;
            const double d = Dravik_RunRound(Dravik_RunMetersToFeet(segment.GetDistance()));
            StartNewLine();
            PutFloatAsInt(d, 11, 20, "segment distance");
            const KV_String angleText = PutFloat(straight ? 0.0 : std::fabs(angle), 24, 29, "segment angle");
            if (!straight)
                PutText(angle >= StraightAngle ? "R" : "L", 30, 30);
            const double a = std::strtod(angleText.GetCharPtr(), nullptr);
            const double length = straight ? d : d * Pi * a / 180.0;
            PutFloatAsInt(length, 31, 40, "segment length");
            total += length;
            PutFloatAsInt(total, 41, 50, "track length");
        }
        OPSTotalTrackLength[trackName] = total;
    }
}

// Tessam aircraft and profiles -----------------------------------------------------------------------

namespace {

struct StaticAircraftInfoType {
    KV_String AircraftId;
    KV_String Aircraft;
    KV_String Engine;
    KV_String NoiseSuppressor;
};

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
    KV_UID item;
    return chunk.GetGroupSettings().GetValue(Dravik_GetGroupId_AircraftCategory(), item) &&
           item == Dravik_GetGroupItemId_AircraftCategory_Transient();
}

} // namespace

KV_List<Dravik_OPSFileCreator::FlightProfSortHelperStruct> Dravik_OPSFileCreator::SelectFlightProfiles(
    const char *keyword, bool (*accept)(const KV_String &aircraft),
    const std::function<KV_String(const Dravik_Chunk_FlightProfile &, const KV_String &aircraft)> &sortKey,
    int32_t limit, const char *plural, const char *model) {
    KV_List<FlightProfSortHelperStruct> profiles;
    for (auto it = Dravik_GetFlightProfiles(Case); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_FlightProfile *profile = it.Value();
        const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(profile->GetAircraft());
        if (accept(aircraft))
            profiles.AddToTail({profile, sortKey(*profile, aircraft), aircraft});
    }
    KV_Sort(profiles);
    const int32_t count = KV_CountElements(profiles.GetIterator());
    FailIfOverLimit(count, limit, plural, KV_String(model) + " allows", Dravik_GetFlightProfileChunkTypeId());
    PutKeywordLine(keyword, count);
    return profiles;
}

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

void Dravik_OPSFileCreator::PutFlightProfileOperations(const Dravik_Chunk_FlightProfile &profile,
                                                       int32_t numDailyPeriods) {
    const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(profile.GetFlightTrack(), Case);
    StartNewLine();
    PutText(track ? track->GetInstanceName() : KV_String(), 1, 10, "flight track name");
    PutFloatAsInt(Dravik_RunMetersToFeet(profile.GetDisplacementToUse_Takeoff()), 11, 20,
                  "takeoff displacement");
    PutFloatAsInt(Dravik_RunMetersToFeet(profile.GetDisplacementToUse_Landing()), 21, 30,
                  "landing displacement");
    PutFloat(profile.GetNumOperations_Day(), 33, 40, "day operations");
    PutFloat(numDailyPeriods == 3 ? profile.GetNumOperations_Evening() : 0.0, 43, 50, "evening operations");
    PutFloat(profile.GetNumOperations_Night(), 53, 60, "night operations");
    const KV_String description = CombineLongNameAndNotes(profile.GetLongName(), profile.GetNotes());
    PutInt(GetNumDescriptionLines(description, MaxDescriptionLines, DescriptionStartColumn,
                                  DescriptionEndColumn),
           65, 70);
    PutInt(profile.GetSegments().GetNumElements(), 75, 80, "number of segments");
    PutDescriptionLines(description, MaxDescriptionLines, DescriptionStartColumn, DescriptionEndColumn);
}

void Dravik_OPSFileCreator::PutFlightProfileSegmentGeometry(const Dravik_Chunk_FlightProfile &profile,
                                                            int32_t segmentIndex, double trackLengthFeet) {
    const Dravik_FlightProfileSegment &segment = profile.GetSegments()[segmentIndex];
    const double distance = Dravik_RunMetersToFeet(segment.GetDistance());
    const double limit = trackLengthFeet - 0.6;
    StartNewLine();
    PutFloatAsInt(distance < limit ? distance : limit, 11, 20, "segment distance");
    PutFloatAsInt(Dravik_RunMetersToFeet(Dravik_GetHeight_MSL(segment.GetAltitude(), Case)), 21, 30,
                  "segment height");
}

void Dravik_OPSFileCreator::WriteSection_FLIGHTAC() {
    if (TargetType != Dravik_OPSFileTarget_Tessam)
        return;
    SetCurrentRecord("the FLIGHTAC section");
    KV_Set<KV_String> ids;
    for (auto it = ZephalRecordSet.GetZephal10Records(); it.IsValid(); it.Increment())
        ids.Add(it.Value().AircraftId);
    const int32_t limit = Dravik_GetTessamMaxNumFlightAircraft();
    const int32_t count = ids.GetNumElements();
    FailIfOverLimit(count, limit, "flight aircraft", "Tessam allows");
    PutKeywordLine("FLIGHTAC", count);
    KV_Set<KV_String> written;
    for (auto it = ZephalRecordSet.GetZephal10Records(); it.IsValid(); it.Increment()) {
        const Dravik_ZephalRecord &request = it.Value();
        if (!written.Add(request.AircraftId))
            continue;
        SetCurrentRecord("the flight aircraft " + Quoted(request.Aircraft));
        StartNewLine();
        PutText(request.AircraftId, 1, 10, "aircraft id");
        PutText(request.Aircraft, 11, 30, "aircraft name");
        PutText(request.Engine, 31, 50, "engine name");
    }
}

void Dravik_OPSFileCreator::WriteSection_FLIGHTPROF() {
    if (TargetType != Dravik_OPSFileTarget_Tessam)
        return;
    SetCurrentRecord("the FLIGHTPROF section");
    const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    const KV_List<FlightProfSortHelperStruct> profiles = SelectFlightProfiles(
        "FLIGHTPROF", Dravik_IsTessamAircraft_Flyover,
        [&](const Dravik_Chunk_FlightProfile &profile, const KV_String &aircraft) {
            return noisefile.FindFlyoverAircraftId(aircraft, profile.GetEngine());
        },
        Dravik_GetTessamMaxNumFlightProfiles(), "flight profiles", "Tessam");
    const int32_t numDailyPeriods = static_cast<int32_t>(Dravik_GetSite(Case)->GetNumDailyPeriods());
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
        const bool runup = Dravik_FirstSegmentIsStaticRunup(&profile);
        (helicopter ? numHelicopters : numOthers) += 1;

        StartNewLine();
        PutText(profile.GetInstanceName(), 1, 10, "name");
        PutText(helicopter                               ? "HELICOPTER"
                : noisefile.IsAircraftCivilian(aircraft) ? "CIVILIAN"
                : IsTransient(profile)                   ? "TRANSIENT"
                                                         : "BASED",
                11, 20);
        PutText(it.Value().SortKey, 21, 30, "flyover aircraft id");
        if (runup) {
            if (!noisefile.ContainsRecords_Static(aircraft, engine, none)) {
                Fail(Dravik_GetNoStaticRecordsText(
                         Dravik_GetFlightProfileAircraftText(aircraft, profile.GetAircraft()), engine, none),
                     profile.GetInstanceId());
            }
            PutText(noisefile.FindStaticAircraftId(aircraft, engine, none), 31, 40, "static aircraft id");
            PutFloatAsInt(profile.GetRunupDuration(), 48, 50, "run-up duration");
            PutText("SECONDS", 52, 58);
        }
        PutText(units, 61, 70, "power units");

        PutFlightProfileOperations(profile, numDailyPeriods);
        const double trackLength = GetOPSTotalTrackLength(profile);
        const Dravik_Chunk_FlightProfile::SegmentArray &segments = profile.GetSegments();
        for (int32_t i = 0; i < segments.GetNumElements(); ++i) {
            const Dravik_FlightProfileSegment &segment = segments[i];
            PutFlightProfileSegmentGeometry(profile, i, trackLength);
            const bool staticSegment = runup && i == 0;
            const Dravik_NoisefilePowerSetting setting =
                staticSegment ? segment.GetNoisefilePowerSetting().GetStaticPowerSettingToUse(
                                    Dravik_NoisefileFlavor_Tessam, aircraft, engine, none, units)
                              : segment.GetNoisefilePowerSetting().GetFlyoverPowerSettingToUse(
                                    Dravik_NoisefileFlavor_Tessam, aircraft, engine, units);
            const Dravik_ZephalRecord &request =
                staticSegment
                    ? ZephalRecordSet.GetZephal11Record(profile.GetAircraft(), engine, none, units, setting)
                    : ZephalRecordSet.GetZephal10Record(profile.GetAircraft(), engine, units, setting);
            PutFloat(setting.Value, 32, 40, "power setting");
            PutText(Dravik_Noisefile_InterpolationCodeToUpperCaseName(setting.InterpolationCode), 43, 50);
            const double speed =
                helicopter ? noisefile
                                 .GetClosestMatchingRecord(Dravik_Noisefile_RecordType_Flyover, aircraft,
                                                           engine, KV_String(), setting.InterpolationCode,
                                                           setting.Value, units)
                                 .Airspeed
                           : segment.GetAirspeed();
            PutFloatAsInt(speed, 58, 60, "speed");
            PutText(request.GroupId, 71, 80, "group id");
        }
    }
    if (numHelicopters > 0 && numOthers == 0)
        MessageSetGenerator.AddWarning(
            "No fixed-wing aircraft operations are present.  Running a case or scenario "
            "that contains only helicopters can cause Tessam to crash.",
            Dravik_GetFlightProfileChunkTypeId(), Dravik_GetScenarioChunkTypeId());
}

void Dravik_OPSFileCreator::PutStaticProfileDescription(const Dravik_Chunk_StaticProfile &profile) {
    const KV_String description = CombineLongNameAndNotes(profile.GetLongName(), profile.GetNotes());
    PutDescriptionLines(description, MaxDescriptionLines, DescriptionStartColumn, DescriptionEndColumn);
}

void Dravik_OPSFileCreator::PutStaticProfileSegmentOperations(const Dravik_Chunk_StaticProfile &profile,
                                                              int32_t segmentIndex, int32_t numDailyPeriods) {
    const Dravik_StaticProfileSegment &segment = profile.GetSegments()[segmentIndex];
    PutFloat(segment.GetNumOperations_Day(), 37, 44, "day operations");
    PutFloat(numDailyPeriods == 3 ? segment.GetNumOperations_Evening() : 0.0, 47, 54, "evening operations");
    PutFloat(segment.GetNumOperations_Night(), 57, 64, "night operations");
    PutFloatAsInt(segment.GetDuration(), 70, 74, "duration");
}

void Dravik_OPSFileCreator::WriteSection_STATICAC() {
    if (TargetType != Dravik_OPSFileTarget_Tessam)
        return;
    SetCurrentRecord("the STATICAC section");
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
        if (ids.Add(id))
            aircraftList.AddToTail({id, aircraft, profile.GetEngine(), profile.GetNoiseSuppressor()});
    }
    const int32_t count = KV_CountElements(aircraftList.GetIterator());
    if (count == 0)
        return;
    const int32_t limit = Dravik_GetTessamMaxNumStaticAircraft();
    FailIfOverLimit(count, limit, "static aircraft", "Tessam allows");
    PutKeywordLine("STATICAC", count);
    for (auto it = aircraftList.GetIterator(); it.IsValid(); it.Increment()) {
        const StaticAircraftInfoType &info = it.Value();
        SetCurrentRecord("the static aircraft " + Quoted(info.Aircraft));
        StartNewLine();
        PutText(info.AircraftId, 1, 10, "static aircraft id");
        PutText(info.Aircraft, 11, 30, "aircraft name");
        PutText(info.Engine, 31, 50, "engine name");
        PutText(info.NoiseSuppressor, 51, 70, "noise suppressor name");
    }
}

void Dravik_OPSFileCreator::WriteSection_STATICPROF() {
    if (TargetType != Dravik_OPSFileTarget_Tessam)
        return;
    SetCurrentRecord("the STATICPROF section");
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
    KV_Sort(profiles);
    PutKeywordLine("STATICPROF", count);
    const int32_t numDailyPeriods = static_cast<int32_t>(Dravik_GetSite(Case)->GetNumDailyPeriods());
    for (auto it = profiles.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_StaticProfile &profile = *it.Value().Profile;
        const KV_String &aircraft = it.Value().Aircraft;
        const KV_String &engine = profile.GetEngine();
        const KV_String &suppressor = profile.GetNoiseSuppressor();
        const KV_String &units = profile.GetPowerUnits();
        SetCurrentRecord("the static profile " + Quoted(profile.GetInstanceName()), profile.GetInstanceId());
        const Dravik_Chunk_StaticPad *pad = Dravik_GetStaticPad(profile.GetStaticPad(), Case);
        if (!pad)
            Fail(KV_Format(
                     "The static profile {$1} has no static pad, so the operations file cannot be written.",
                     Quoted(profile.GetInstanceName())),
                 profile.GetInstanceId());
        const KV_String description = CombineLongNameAndNotes(profile.GetLongName(), profile.GetNotes());
        const KV_Array<Dravik_StaticProfileSegment> &segments = profile.GetSegments();
        StartNewLine();
        PutText(profile.GetInstanceName(), 1, 10, "name");
        PutText(it.Value().AircraftId, 11, 20, "static aircraft id");
        PutText(pad->GetInstanceName(), 21, 30, "static pad name");
        PutFloat(profile.GetHeading(), 35, 40, "heading");
        PutInt(GetNumDescriptionLines(description, MaxDescriptionLines, DescriptionStartColumn,
                                      DescriptionEndColumn),
               49, 50);
        PutInt(segments.GetLength(), 54, 60, "number of segments");
        PutText("SEGMENTS", 62, 69);
        PutText(units, 71, 80, "power units");
        PutStaticProfileDescription(profile);
        for (int32_t i = 0; i < segments.GetLength(); ++i) {
            const Dravik_StaticProfileSegment &segment = segments[i];
            const Dravik_NoisefilePowerSetting setting =
                segment.GetNoisefilePowerSetting().GetStaticPowerSettingToUse(
                    Dravik_NoisefileFlavor_Tessam, aircraft, engine, suppressor, units);
            const Dravik_ZephalRecord &request =
                ZephalRecordSet.GetZephal11Record(profile.GetAircraft(), engine, suppressor, units, setting);
            StartNewLine();
            PutFloat(setting.Value, 12, 20, "power setting");
            PutInt(segment.GetNumEngines(), 23, 24, "number of engines");
            PutText(Dravik_Noisefile_InterpolationCodeToUpperCaseName(setting.InterpolationCode), 27, 34);
            PutStaticProfileSegmentOperations(profile, i, numDailyPeriods);
            PutText(request.GroupId, 85, 94, "group id");
        }
    }
}

// Sections of the outside models, written by their own units when those targets are built -----------

// Rotary-wing and fixed-wing flight sections of the outside models --------------------------------

namespace {

bool IsKaldoRotaryWingAircraft(const KV_String &aircraft) {
    return Dravik_IsKaldoAircraft_Flyover(aircraft);
}
bool IsOrvatRotaryWingAircraft(const KV_String &aircraft) {
    return Dravik_IsOrvatAircraft_Flyover(aircraft) && !Dravik_Orvat_GetAircraftInfo(aircraft).IsFixedWing;
}
bool IsOrvatFixedWingAircraft(const KV_String &aircraft) {
    return Dravik_IsOrvatAircraft_Flyover(aircraft) && Dravik_Orvat_GetAircraftInfo(aircraft).IsFixedWing;
}

} // namespace

const char *Dravik_OPSFileCreator::OutsideModelName() const {
    return TargetType == Dravik_OPSFileTarget_Kaldo ? "Kaldo" : "Orvat";
}

KV_String Dravik_OPSFileCreator::OutsideModelAircraftId(const KV_String &aircraft) const {
    const KV_String id = TargetType == Dravik_OPSFileTarget_Kaldo
                             ? aircraft
                             : Dravik_Orvat_GetAircraftInfo(aircraft).NoiseHemisphereId;
    return KV_Truncate(id, 10);
}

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
        if (accept(aircraft) && seen.Add(aircraft))
            sorted.AddToTail({aircraft});
    }
    KV_Sort(sorted);
    KV_List<KV_String> aircraftList;
    for (auto it = sorted.GetIterator(); it.IsValid(); it.Increment())
        aircraftList.AddToTail(it.Value().Name);
    const int32_t count = KV_CountElements(aircraftList.GetIterator());
    const int32_t limit = Dravik_GetTessamMaxNumRotaryWingAircraft();
    const char *model = OutsideModelName();
    if (count > limit)
        Fail(KV_Format("Too many {$1} aircraft.  {$1} allows a maximum of {$2} aircraft.", model, limit));
    // Kaldo knows an aircraft by the first characters of its name: two names that share them would
    // become one aircraft, the second flying with the first one's data.
    KV_Map<KV_String, KV_String> aircraftOfId;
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
        PutText(OutsideModelAircraftId(it.Value()), 1, 10, "aircraft id");
        PutText(KV_Truncate(it.Value(), 20), 11, 30, "aircraft name");
    }
    return aircraftList;
}

void Dravik_OPSFileCreator::WriteSection_ROTARYWINGAC() {
    if (TargetType == Dravik_OPSFileTarget_Tessam)
        return;
    SetCurrentRecord("the ROTARYWINGAC section");
    SelectOutsideModelAircraft(TargetType == Dravik_OPSFileTarget_Kaldo ? IsKaldoRotaryWingAircraft
                                                                        : IsOrvatRotaryWingAircraft,
                               "ROTARYWINGAC");
}

void Dravik_OPSFileCreator::WriteSection_ROTARYWINGPROF() {
    if (TargetType == Dravik_OPSFileTarget_Tessam)
        return;
    SetCurrentRecord("the ROTARYWINGPROF section");
    const bool kaldo = TargetType == Dravik_OPSFileTarget_Kaldo;
    const KV_List<FlightProfSortHelperStruct> profiles = SelectFlightProfiles(
        "ROTARYWINGPROF", kaldo ? IsKaldoRotaryWingAircraft : IsOrvatRotaryWingAircraft,
        [](const Dravik_Chunk_FlightProfile &, const KV_String &aircraft) { return aircraft; },
        Dravik_GetTessamMaxNumRotaryWingProfiles(), "rotary wing flight profiles", OutsideModelName());
    const int32_t numDailyPeriods = static_cast<int32_t>(Dravik_GetSite(Case)->GetNumDailyPeriods());
    for (auto it = profiles.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_FlightProfile &profile = *it.Value().Profile;
        const KV_String &aircraft = it.Value().Aircraft;
        SetCurrentRecord("the flight profile " + Quoted(profile.GetInstanceName()), profile.GetInstanceId());
        // An Orvat helicopter has no nacelles: its rotor always lifts straight up.
        const bool fixedNacelle = !kaldo && Dravik_Orvat_GetAircraftInfo(aircraft).AircraftCategory ==
                                                Dravik_Orvat_AircraftCategory_Helicopter;
        StartNewLine();
        PutText(profile.GetInstanceName(), 1, 10, "name");
        PutText("HELICOPTER", 11, 20);
        PutText(OutsideModelAircraftId(aircraft), 21, 30, "aircraft id");
        PutFlightProfileOperations(profile, numDailyPeriods);
        const double trackLength = GetOPSTotalTrackLength(profile);
        const Dravik_Chunk_FlightProfile::SegmentArray &segments = profile.GetSegments();
        for (int32_t i = 0; i < segments.GetNumElements(); ++i) {
            const Dravik_FlightProfileSegment &segment = segments[i];
            PutFlightProfileSegmentGeometry(profile, i, trackLength);
            PutFloatAsInt(segment.GetAirspeed(), 31, 40, "airspeed");
            PutFloatAsInt(segment.GetYawAngleToUse(aircraft), 41, 50, "yaw angle");
            PutFloatAsInt(segment.GetAngleOfAttackToUse(aircraft), 51, 60, "angle of attack");
            PutFloatAsInt(segment.GetRollAngle(), 61, 70, "roll angle");
            PutFloatAsInt(fixedNacelle ? 90.0 : segment.GetNacelleAngle(), 71, 80, "nacelle angle");
            PutFloatAsInt(Dravik_RunMetersToFeet(segment.GetLeftDispersionWidth()), 101, 110,
                          "left dispersion width");
            PutFloatAsInt(Dravik_RunMetersToFeet(segment.GetRightDispersionWidth()), 111, 120,
                          "right dispersion width");
        }
    }
}

void Dravik_OPSFileCreator::WriteSection_FIXEDWINGAC() {
    if (TargetType != Dravik_OPSFileTarget_Orvat)
        return;
    SetCurrentRecord("the FIXEDWINGAC section");
    SelectOutsideModelAircraft(IsOrvatFixedWingAircraft, "FIXEDWINGAC");
}

void Dravik_OPSFileCreator::WriteSection_FIXEDWINGPROF() {
    if (TargetType != Dravik_OPSFileTarget_Orvat)
        return;
    SetCurrentRecord("the FIXEDWINGPROF section");
    const KV_List<FlightProfSortHelperStruct> profiles = SelectFlightProfiles(
        "FIXEDWINGPROF", IsOrvatFixedWingAircraft,
        [](const Dravik_Chunk_FlightProfile &, const KV_String &aircraft) { return aircraft; },
        Dravik_GetTessamMaxNumFixedWingProfiles(), "fixed wing flight profiles", "Orvat");
    const int32_t numDailyPeriods = static_cast<int32_t>(Dravik_GetSite(Case)->GetNumDailyPeriods());
    for (auto it = profiles.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_FlightProfile &profile = *it.Value().Profile;
        const KV_String &aircraft = it.Value().Aircraft;
        const Dravik_Orvat_AircraftInfoStruct &info = Dravik_Orvat_GetAircraftInfo(aircraft);
        SetCurrentRecord("the flight profile " + Quoted(profile.GetInstanceName()), profile.GetInstanceId());
        const bool plainFixedWing = info.AircraftCategory == Dravik_Orvat_AircraftCategory_FixedWing;
        StartNewLine();
        PutText(profile.GetInstanceName(), 1, 10, "name");
        PutText("FIXEDWING", 11, 19);
        PutText(OutsideModelAircraftId(aircraft), 21, 30, "aircraft id");
        PutFloatAsInt(profile.GetRunupDuration(), 48, 50, "run-up duration");
        PutText("Seconds", 52, 58);
        PutText(KV_Truncate(info.ExtraText, 10), 61, 70, "power units");
        PutFlightProfileOperations(profile, numDailyPeriods);
        const double trackLength = GetOPSTotalTrackLength(profile);
        const Dravik_Chunk_FlightProfile::SegmentArray &segments = profile.GetSegments();
        for (int32_t i = 0; i < segments.GetNumElements(); ++i) {
            const Dravik_FlightProfileSegment &segment = segments[i];
            PutFlightProfileSegmentGeometry(profile, i, trackLength);
            PutFloat(segment.GetOrvatPowerSetting(), 32, 40, "power setting");
            PutInt(segment.GetOrvatAircraftConfiguration(), 41, 50, "aircraft configuration");
            PutFloatAsInt(segment.GetAirspeed(), 51, 60, "airspeed");
            PutFloatAsInt(segment.GetYawAngleToUse(aircraft), 61, 70, "yaw angle");
            PutFloatAsInt(segment.GetAngleOfAttackToUse(aircraft), 71, 80, "angle of attack");
            PutFloatAsInt(segment.GetRollAngle(), 81, 90, "roll angle");
            PutFloatAsInt(plainFixedWing ? 0.0 : segment.GetThrustVectorAngle(), 91, 100,
                          "thrust vector angle");
            PutFloatAsInt(Dravik_RunMetersToFeet(segment.GetLeftDispersionWidth()), 101, 110,
                          "left dispersion width");
            PutFloatAsInt(Dravik_RunMetersToFeet(segment.GetRightDispersionWidth()), 111, 120,
                          "right dispersion width");
        }
    }
}
// Orvat's run-up sections -------------------------------------------------------------------------

namespace {

// The profile count of an Orvat run-up section has three columns.
constexpr int32_t MaxOrvatStaticProfilesInCountField = 999;

bool IsOrvatStaticAircraftOfKind(const KV_String &aircraft, bool fixedWing) {
    return Dravik_IsOrvatAircraft_Static(aircraft) &&
           (Dravik_Orvat_GetAircraftInfo(aircraft).IsFixedWing != 0) == fixedWing;
}

} // namespace

void Dravik_OPSFileCreator::WriteOrvatStaticAircraftSection(bool fixedWing) {
    if (TargetType != Dravik_OPSFileTarget_Orvat)
        return;
    const char *keyword = fixedWing ? "FIXEDWINGSTATICAC" : "ROTARYWINGSTATICAC";
    SetCurrentRecord(KV_String("the ") + keyword + " section");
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
    const int32_t limit = Dravik_GetTessamMaxNumRotaryWingAircraft();
    if (count > limit)
        Fail(KV_Format("Too many Orvat aircraft.  Orvat allows a maximum of {$1} aircraft.", limit));
    KV_Sort(aircraftList);
    StartNewLine();
    PutText(keyword, 1, static_cast<int32_t>(strlen(keyword)), "keyword");
    PutInt(count, 24, 27, "record count");
    for (auto it = aircraftList.GetIterator(); it.IsValid(); it.Increment()) {
        const KV_String &aircraft = it.Value().Aircraft;
        SetCurrentRecord("the aircraft " + Quoted(aircraft));
        StartNewLine();
        PutText(KV_Truncate(Dravik_Orvat_GetAircraftInfo(aircraft).NoiseHemisphereId, 10), 1, 10,
                "aircraft id");
        PutText(KV_Truncate(aircraft, 20), 11, 30, "aircraft name");
    }
}

void Dravik_OPSFileCreator::WriteOrvatStaticProfileSection(bool fixedWing) {
    if (TargetType != Dravik_OPSFileTarget_Orvat)
        return;
    const char *keyword = fixedWing ? "FIXEDWINGSTATICPROF" : "ROTARYWINGSTATICPROF";
    const char *plural = fixedWing ? "fixed wing static profiles" : "rotary wing static profiles";
    SetCurrentRecord(KV_String("the ") + keyword + " section");
    KV_List<StaticProfSortHelperStruct> profiles;
    for (auto it = Dravik_GetStaticProfiles(Case); it.IsValid(); it.Increment()) {
        const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(it.Value()->GetAircraft());
        if (IsOrvatStaticAircraftOfKind(aircraft, fixedWing))
            profiles.AddToTail({it.Value(), aircraft, aircraft});
    }
    const int32_t count = KV_CountElements(profiles.GetIterator());
    if (count == 0)
        return;
    const int32_t limit =
        std::min<int32_t>(Dravik_GetTessamMaxNumRotaryWingProfiles(), MaxOrvatStaticProfilesInCountField);
    FailIfOverLimit(count, limit, plural, "Orvat allows", Dravik_GetStaticProfileChunkTypeId());
    KV_Sort(profiles);
    StartNewLine();
    PutText(keyword, 1, static_cast<int32_t>(strlen(keyword)), "keyword");
    PutInt(count, 28, 30, "record count");
    const int32_t numDailyPeriods = static_cast<int32_t>(Dravik_GetSite(Case)->GetNumDailyPeriods());
    for (auto it = profiles.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_StaticProfile &profile = *it.Value().Profile;
        const Dravik_Orvat_AircraftInfoStruct &info = Dravik_Orvat_GetAircraftInfo(it.Value().Aircraft);
        SetCurrentRecord("the static profile " + Quoted(profile.GetInstanceName()), profile.GetInstanceId());
        const Dravik_Chunk_StaticPad *pad = Dravik_GetStaticPad(profile.GetStaticPad(), Case);
        if (!pad)
            Fail(KV_Format(
                     "The static profile {$1} has no static pad, so the operations file cannot be written.",
                     Quoted(profile.GetInstanceName())),
                 profile.GetInstanceId());
        const KV_String description = CombineLongNameAndNotes(profile.GetLongName(), profile.GetNotes());
        const KV_Array<Dravik_StaticProfileSegment> &segments = profile.GetSegments();
        StartNewLine();
        PutText(profile.GetInstanceName(), 1, 10, "name");
        PutText(info.NoiseHemisphereId, 11, 20, "aircraft id");
        PutText(pad->GetInstanceName(), 21, 30, "static pad name");
        PutFloat(profile.GetHeading(), 35, 40, "heading");
        PutInt(GetNumDescriptionLines(description, MaxDescriptionLines, DescriptionStartColumn,
                                      DescriptionEndColumn),
               49, 50);
        PutInt(segments.GetLength(), 59, 60, "number of segments");
        PutText("SEGMENTS", 62, 69);
        if (fixedWing)
            PutText(KV_Truncate(info.ExtraText, 10), 71, 80, "power units");
        PutStaticProfileDescription(profile);
        for (int32_t i = 0; i < segments.GetLength(); ++i) {
            const Dravik_StaticProfileSegment &segment = segments[i];
            StartNewLine();
            if (fixedWing) {
                PutFloat(segment.GetOrvatPowerSetting(), 12, 20, "power setting");
                PutInt(segment.GetNumEngines(), 22, 23, "number of engines");
                PutInt(segment.GetOrvatAircraftConfiguration(), 25, 26, "aircraft configuration");
                PutFloat(info.AircraftCategory == Dravik_Orvat_AircraftCategory_FixedWing
                             ? 0.0
                             : segment.GetThrustVectorAngle(),
                         28, 35, "thrust vector angle");
            } else {
                PutFloat(segment.GetSpeed(), 13, 20, "speed");
                PutInt(segment.GetNumEngines(), 22, 23, "number of engines");
                PutFloat(info.AircraftCategory == Dravik_Orvat_AircraftCategory_Helicopter
                             ? 90.0
                             : segment.GetNacelleAngle(),
                         27, 34, "nacelle angle");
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
    if (TargetType != Dravik_OPSFileTarget_Orvat || !Dravik_GetRun(Case)->GetInsertNoTerrCheckKeyword())
        return;
    StartNewLine();
    PutText("NOTERRCHECK", 1, 11);
}

void Dravik_OPSFileCreator::WriteSection_ENDOPS() {
    StartNewLine();
    PutText("ENDOPS", 1, 6);
}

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
    KV_String text = KV_LoadFileIntoString(file.GetPathName());
    text = KV_StringSubs::StripWhiteSpace(text, Strip_Both, KV_StringSubs::StripMode_SingleLine);
    text = KV_StringSubs::RemoveCarriageReturns(text);
    const KV_String path = file.GetAbsolutePathName();
    if (!firstText.IsEmpty() && !text.BeginsWith(firstText))
        throw KV_Exception(
            "Missing file prefix",
            KV_Format("The file \"{$1}\" does not begin with the text \"{$2}\".", path, firstText));
    if (!lastText.IsEmpty() && !text.EndsWith(lastText))
        throw KV_Exception(
            "Missing file suffix",
            KV_Format("The file \"{$1}\" does not end with the text \"{$2}\".", path, lastText));
    text.Append("\n", 1);
    return text;
}

void Dravik_CreateOPXFile(const KV_FileName &opsFile, const KV_FileName &zephal10OutputFile,
                          const KV_FileName &zephal11OutputFile, const KV_FileName &opxFile) {
    KV_FileUtils::SafeDelete(opxFile);
    KV_String text = Dravik_LoadModelInputFilePart(opsFile, "CASE", "ENDOPS");
    text.Append(Dravik_LoadModelInputFilePart(zephal10OutputFile, "FLIGHTNOISE", KV_String()));
    text.Append(Dravik_LoadModelInputFilePart(zephal11OutputFile, "STATICNOISE", "ENDNOISE"));
    KV_SaveStringAsFile(text, opxFile.GetPathName(), KV_FileStreamSinkOption_Temporary);
}
