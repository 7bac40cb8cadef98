#include "Dravik_Case_IO_Import_Rivvel3.h"
#include "w32_kernel.h"

#include "Dravik_Case_IO_Import_Rivvel2.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Altitude.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Model.h"
#include "Dravik_Noisefile.h"
#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_RunConventions.h"
#include "Dravik_WarningSet.h"
#include "Metric_Support.h"
#include "RIV_DeckHeader.h"

#include "KV_Array.h"
#include "KV_DateAndTime.h"
#include "KV_FileName.h"
#include "KV_FreeFormatTextStreamParser.h"
#include "KV_Map.h"
#include "KV_Math.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"
#include "KV_UnitFactors.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {
using Parser = KV_FreeFormatTextStreamParser;

constexpr char Marker[] = "RIVVEL INPUT FILE";
constexpr double AnyDouble = std::numeric_limits<double>::max();
constexpr int32_t AnyCount = std::numeric_limits<int32_t>::max();
// The route model's inputs give pressures in inches of mercury; they are read back to hectopascals
// with the factor the format was defined with (the inverse of the writer's factor to four places).
constexpr double HectopascalsPerInchOfMercury = 33.8639;

struct MissionInfoType {
    KV_String Name;
    KV_String Aircraft;
    KV_String Engine;
    Dravik_NoisefilePowerSettingToken PowerSetting;
    KV_String PowerUnits;
    // What the file says of the noise record it flies, which the case cannot hold: a case takes its
    // noise data from the route model's database, so the import compares them with what the run
    // will write in their place.
    KV_String NoiseProfileId;
    KV_String PowerName;
    double Airspeed = 0;         // knots
    double StandoffDistance = 0; // metres
    KV_Array<Dravik_TrainingProfileAltitudeBand> AltitudeBands;
};

struct ReadingContextInfoType {
    KVGIS_CoordinateSystemTransformation XYToStoreageTransformation;
    KV_Map<KV_CaseInsensitiveString, MissionInfoType> Missions;
    Dravik_WarningSet &Warnings;

    explicit ReadingContextInfoType(Dravik_WarningSet &warnings) : Warnings(warnings) {}
};

KV_String Quoted(const KV_String &text) {
    return "\"" + text + "\"";
}

// Finds the section's header line (its whole text, without regard to case) from the current
// position on and leaves the parser at the start of the next line. With rewinding, a header that
// stands before the current position is found on a second pass from the start of the file.
void FindFileSection(Parser &p, const char *sectionName, bool mayRewind) {
    const KV_String wanted = KV_ToUpper(sectionName);
    while (p.DataAvailable())
        if (KV_ToUpper(p.GetRestOfLine()) == wanted)
            return;
    if (mayRewind) {
        p.Rewind();
        FindFileSection(p, sectionName, false);
        return;
    }
    p.RaiseError("The " + Quoted(sectionName) + " section was not found.");
}

// The name, exactly as written in the format, then "=", blanks and comments allowed around both.
void SkipParameterName(Parser &p, const char *name) {
    p.SkipText(name);
    p.SkipText("=");
}

double GetNamedParameter_Double(Parser &p, const char *name, double lowest, double highest) {
    SkipParameterName(p, name);
    return p.GetDouble(lowest, highest);
}

int32_t GetNamedParameter_Int32(Parser &p, const char *name, int32_t lowest, int32_t highest) {
    SkipParameterName(p, name);
    return p.GetInt32(lowest, highest);
}

int32_t GetNamedCount(Parser &p, const char *name) {
    return GetNamedParameter_Int32(p, name, 0, AnyCount);
}

// A list of `count` values, each read by `readOne`. The list grows as the values arrive, so a count
// far beyond the values present ends with the parser's end-of-file error instead of first asking
// for memory the count names.
template <class T, class ReadOne> KV_Array<T> ReadList(int32_t count, ReadOne readOne) {
    std::vector<T> read;
    for (int32_t i = 0; i < count; ++i)
        read.push_back(readOne());
    KV_Array<T> list(static_cast<int32_t>(read.size()));
    for (int32_t i = 0; i < list.GetLength(); ++i)
        list[i] = std::move(read[static_cast<size_t>(i)]);
    return list;
}

template <class T, class ReadOne> std::vector<T> ReadVector(int32_t count, ReadOne readOne) {
    std::vector<T> read;
    for (int32_t i = 0; i < count; ++i)
        read.push_back(readOne());
    return read;
}

// Whether a line's words (up to a comment) read as a record whose fields are `kinds`: 'n' a number,
// 'w' any word (a name, quoted or not).
bool ReadsAsRecord(const KV_String &line, const char *kinds) {
    const std::string text = line.GetCharPtr();
    std::vector<std::string> words;
    std::size_t at = 0;
    for (;;) {
        at = text.find_first_not_of(" \t\r", at);
        if (at == std::string::npos || text[at] == '#')
            break;
        std::size_t end = text[at] == '"' ? text.find('"', at + 1) : text.find_first_of(" \t\r#", at);
        if (end != std::string::npos && text[at] == '"')
            ++end;
        end = std::min(end, text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    if (words.size() != std::strlen(kinds))
        return false;
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (kinds[k] != 'n')
            continue;
        char *stop = nullptr;
        std::strtod(words[k].c_str(), &stop);
        if (words[k].empty() || stop != words[k].c_str() + words[k].size())
            return false;
    }
    return true;
}

// Whether a line begins an item of a section: its "Name =" line.
bool BeginsAnItem(const KV_String &line) {
    const std::string text = KV_Strip(line, Strip_Both, ' ').GetCharPtr();
    if (KV_ToUpper(KV_String(text.substr(0, 4).c_str())) != "NAME")
        return false;
    const std::size_t equals = text.find_first_not_of(" \t", 4);
    return equals != std::string::npos && text[equals] == '=';
}

// After the records a count announced: the next line must not read as one more record (`kinds`, as
// ReadsAsRecord takes them) or, with `items`, begin one more item. A count short of what follows
// would otherwise lose the rest without a word; it is refused at the line.
void RefuseRecordBeyondCount(Parser &p, const char *countName, const char *kinds, bool items = false) {
    const auto mark = p.GetCurrentPosition();
    p.SkipWhitespace();
    const KV_String line = p.DataAvailable() ? p.GetRestOfLine() : KV_String();
    p.GotoMark(mark);
    if ((kinds && ReadsAsRecord(line, kinds)) || (items && BeginsAnItem(line))) {
        p.SkipWhitespace();
        p.RaiseError("The line reads as one more record than " + Quoted(countName) + " says.");
    }
}

// The rest of the line after "=", blanks removed at both ends, then one leading and one trailing
// double quote.
KV_String GetNamedParameter_String(Parser &p, const char *name) {
    SkipParameterName(p, name);
    KV_String text = KV_Strip(p.GetRestOfLine(), Strip_Both, ' ');
    if (text.GetLength() > 0 && text[0] == '"')
        text = text.Right(text.GetLength() - 1);
    if (text.GetLength() > 0 && text.GetLastChar() == '"')
        text.SetLength(text.GetLength() - 1);
    return text;
}

bool GetNamedParameter_YesOrNo(Parser &p, const char *name) {
    const KV_String text = GetNamedParameter_String(p, name);
    const KV_String upper = KV_ToUpper(text);
    if (upper == "YES")
        return true;
    if (upper == "NO")
        return false;
    p.RaiseError("The text \"YES\" or \"NO\" was expected.  " + Quoted(text) + " is not understood.");
}

// A length in feet, range-tested in feet against limits in metres, answered in metres.
double GetFeetAsMetres(Parser &p, double lowestMetres, double highestMetres) {
    return p.GetDouble(lowestMetres * KV_FeetPerMeter, highestMetres * KV_FeetPerMeter) * KV_MetersPerFoot;
}

Dravik_Altitude GetHeight(Parser &p) {
    return Dravik_Altitude(
        GetFeetAsMetres(p, Dravik_GetMinHeightOrAltitude(), Dravik_GetMaxHeightOrAltitude()),
        Dravik_AltitudeReference_AGL);
}

// A floor in feet above ground, which lies no lower than the ground.
Dravik_Altitude GetFloor(Parser &p) {
    return Dravik_Altitude(
        GetFeetAsMetres(p, Dravik_LowestHeightAboveGround, Dravik_GetMaxHeightOrAltitude()),
        Dravik_AltitudeReference_AGL);
}

// The ceiling that follows the floor, which lies no higher than it.
Dravik_Altitude GetCeilingAbove(Parser &p, const Dravik_Altitude &floor, Dravik_Case &aCase) {
    const Dravik_Altitude ceiling = GetHeight(p);
    if (Dravik_FloorLiesAboveCeiling(floor, ceiling, aCase))
        p.RaiseError(Dravik_FloorAboveCeilingRefusal(floor.GetMagnitude() * KV_FeetPerMeter,
                                                     ceiling.GetMagnitude() * KV_FeetPerMeter, "ft"));
    return ceiling;
}

double GetAnyDouble(Parser &p) {
    return p.GetDouble(-AnyDouble, AnyDouble);
}

double GetNonNegativeDouble(Parser &p) {
    return p.GetDouble(0, AnyDouble);
}

// The next number, in the file's unit, which the case holds to its page's limits in the case's
// unit (the case's value is the file's times toCase): beyond them the import stops at it, naming
// the limits in the file's unit, as the case written from it would be refused when next opened.
double GetWithinLimits(Parser &p, const char *field, double toCase, double lowest, double highest) {
    return Dravik_CheckImportedValue(field, GetAnyDouble(p), lowest / toCase, highest / toCase,
                                     [&p](const KV_String &message) { p.RaiseError(message); });
}

// The place of the file's feet in the case, which must lie on the globe.
KV_Point<double> PlaceOf(Parser &p, const ReadingContextInfoType &context, const KV_Point<double> &feet) {
    return Dravik_CheckImportedPlace(context.XYToStoreageTransformation.Transform(feet),
                                     [&p](const KV_String &message) { p.RaiseError(message); });
}

// A named X or Y in the file's feet, which must name a place on the globe.
double GetNamedPlaneCoordinate(Parser &p, const char *name) {
    SkipParameterName(p, name);
    return GetWithinLimits(p, name, 1, -Dravik_MaxImportedPlaneCoordinateFeet,
                           Dravik_MaxImportedPlaneCoordinateFeet);
}

// X then Y in the file's feet, in storage coordinates.
KV_Point<double> GetLocation(Parser &p, const ReadingContextInfoType &context) {
    const double x = GetWithinLimits(p, "X coordinate", 1, -Dravik_MaxImportedPlaneCoordinateFeet,
                                     Dravik_MaxImportedPlaneCoordinateFeet);
    const double y = GetWithinLimits(p, "Y coordinate", 1, -Dravik_MaxImportedPlaneCoordinateFeet,
                                     Dravik_MaxImportedPlaneCoordinateFeet);
    return PlaceOf(p, context, KV_Point<double>(x, y));
}

Dravik_Chunk_MilitaryTrainingRoute_VariationType GetSegmentVariation(Parser &p) {
    const KV_String word = p.GetString();
    const KV_String upper = KV_ToUpper(word);
    if (upper == "CONSTANT")
        return Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant;
    if (upper == "LINEAR")
        return Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear;
    p.RaiseError("Either \"CONSTANT\" or \"LINEAR\" was expected.  The text " + Quoted(word) +
                 " cannot be interpreted as an MTR segment variation specifier.");
}

//
// Sections
//

void ProcessRivvelInputFileSection(Parser &p, ReadingContextInfoType &, Dravik_Case &) {
    FindFileSection(p, "RIVVEL INPUT FILE", true);
    const double version = GetNamedParameter_Double(p, "Version", -AnyDouble, AnyDouble);
    if (version < 2.99999 || version > 3.00001)
        p.RaiseError("Unsupported Rivvel input file version.  Only version " + KV_ToString(3.0, KV_String()) +
                     " can be read.");
}

// The case's and the site's names from the header's name lines, before the CASE section, as the
// editor's deck writer puts them there; a deck without them leaves the case's names as they are.
void ReadHeaderNames(const KV_FileName &fileName, Dravik_Case &aCase) {
    const KV_String whole = KV_LoadFileIntoString(fileName);
    const std::string_view text(whole.GetCharPtr(), static_cast<size_t>(whole.GetLength()));
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (KV_ToUpper(KV_String(std::string(line).c_str())) == "CASE")
            return;
        const auto name = [&line]() {
            const size_t from = static_cast<size_t>(RIV_DeckHeader::NameColumn - 1);
            return KV_String(line.size() > from ? std::string(line.substr(from)).c_str() : "");
        };
        if (line.substr(0, RIV_DeckHeader::CaseNameKey.size()) == RIV_DeckHeader::CaseNameKey)
            site->SetCaseName(name());
        else if (line.substr(0, RIV_DeckHeader::SiteNameKey.size()) == RIV_DeckHeader::SiteNameKey)
            site->SetSiteName(name());
    }
}

// The deck's metric word, read as the editor writes it into Rivvel's deck.
void ReadNoiseMetric(Parser &p, Dravik_Case &aCase) {
    const KV_String text = KV_ToUpper(GetNamedParameter_String(p, "Noise Metric"));
    for (int32_t metric = 0; metric < TESSAM_NoiseMetric_Num; ++metric) {
        const std::string_view word = Metric_Supports::ByMetric[metric].RivvelWord;
        if (!word.empty() && text == KV_String(word.data(), static_cast<int32_t>(word.size()))) {
            Dravik_GetRun(aCase)->SetNoiseMetric(static_cast<TESSAM_NoiseMetricType>(metric));
            return;
        }
    }
    p.RaiseError("Unrecognized noise metric " + Quoted(text));
}

void ReadReferencePoint(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    const double longitude = GetNamedParameter_Double(p, "Reference Point Longitude (deg east)", -180, 180);
    const double latitude = GetNamedParameter_Double(p, "Reference Point Latitude (deg north)", -90, 90);
    const double x = GetNamedPlaneCoordinate(p, "Reference Point X (ft)");
    const double y = GetNamedPlaneCoordinate(p, "Reference Point Y (ft)");
    const KV_Point<double> longLat(longitude, latitude);
    Dravik_GetSite(aCase)->SetReferencePointLocation(longLat);
    context.XYToStoreageTransformation = Dravik_GetFileFeetXYToStoreageTransformation(
        longLat, KV_Point<double>(x, y), "Rivvel Input File XY Coordinate System");
}

void ReadGrid(Parser &p, const ReadingContextInfoType &context, Dravik_Case &aCase) {
    const double left = GetNamedPlaneCoordinate(p, "Grid Left X (ft)");
    const double right = GetNamedPlaneCoordinate(p, "Grid Right X (ft)");
    const double lower = GetNamedPlaneCoordinate(p, "Grid Lower Y (ft)");
    const double upper = GetNamedPlaneCoordinate(p, "Grid Upper Y (ft)");
    const int32_t numX = GetNamedParameter_Int32(p, "Num X Grid Points", 2, AnyCount);
    const int32_t numY = GetNamedParameter_Int32(p, "Num Y Grid Points", 2, AnyCount);
    // The reference point was set before: the plane is the new case's.
    const KV_Point<double> center =
        PlaceOf(p, context, KV_Point<double>((left + right) / 2, (lower + upper) / 2));
    const KV_Point<double> planeCenter = Dravik_GetStoreageToPlaneTransformation(aCase).Transform(center);
    const KV_Point<double> spacing(std::fabs(right - left) / (numX - 1) * KV_MetersPerFoot,
                                   std::fabs(upper - lower) / (numY - 1) * KV_MetersPerFoot);
    // The grid as its page holds it, the limits said in the file's feet.
    const auto raise = [&p](const KV_String &message) { p.RaiseError(message); };
    for (const double c : {planeCenter.x, planeCenter.y})
        Dravik_CheckImportedValue("grid centre's distance in feet from the reference point",
                                  c * KV_FeetPerMeter, Dravik_GetMinGridCenterLocation() * KV_FeetPerMeter,
                                  Dravik_GetMaxGridCenterLocation() * KV_FeetPerMeter, raise);
    for (const double s : {spacing.x, spacing.y})
        Dravik_CheckImportedValue("grid spacing in feet", s * KV_FeetPerMeter,
                                  Dravik_GetMinGridSpacing() * KV_FeetPerMeter,
                                  Dravik_GetMaxGridSpacing() * KV_FeetPerMeter, raise);
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    grid->SetCenterLocation(planeCenter);
    grid->SetSpacing(spacing);
    grid->SetNumPoints(KV_Point<int32_t>(numX, numY));
}

void ReadWeather(Parser &p, Dravik_Case &aCase) {
    const double fahrenheit = GetNamedParameter_Double(
        p, "Temperature (F)", KV_ConvertDegreesCToF(Dravik_GetMinAtmosphericTemperature()),
        KV_ConvertDegreesCToF(Dravik_GetMaxAtmosphericTemperature()));
    const double humidity = GetNamedParameter_Double(
        p, "Relative Humidity (%)", Dravik_GetMinAtmosphericHumidity(), Dravik_GetMaxAtmosphericHumidity());
    const double inches =
        GetNamedParameter_Double(p, "Atmospheric Pressure (inHg)",
                                 Dravik_RunHectopascalsToInchesOfMercury(Dravik_GetMinAtmosphericPressure()),
                                 Dravik_RunHectopascalsToInchesOfMercury(Dravik_GetMaxAtmosphericPressure()));
    Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
    weather->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
    weather->SetManualTemperature((fahrenheit - 32.0) / 1.8);
    weather->SetManualHumidity(humidity);
    weather->SetManualPressure(inches * HectopascalsPerInchOfMercury);
}

void ProcessCaseSection(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    FindFileSection(p, "CASE", true);
    ReadNoiseMetric(p, aCase);
    ReadReferencePoint(p, context, aCase);
    ReadGrid(p, context, aCase);
    ReadWeather(p, aCase);
    Dravik_GetSite(aCase)->SetAverageFlyingDaysPerMonth(
        GetNamedParameter_Double(p, "Average Flying Days per Month", -AnyDouble, AnyDouble));
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetRivvelNoiseCalculationCutoff(
        GetNamedParameter_Double(p, "Noise Calculation Cutoff (dB)", -AnyDouble, AnyDouble));
    run->SetGrid_Compute(GetNamedParameter_YesOrNo(p, "Calculate Grid"));
    run->SetPointOfInterest_Compute(GetNamedParameter_YesOrNo(p, "Calculate Specific Points"));
}

void ProcessSpecificCalculationPointsSection(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    FindFileSection(p, "SPECIFIC CALCULATION POINTS", true);
    const int32_t count = GetNamedCount(p, "Number of Specific Calculation Points");
    for (int32_t i = 0; i < count; ++i) {
        Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(aCase);
        point->SetInstanceName(p.GetString());
        point->SetLocation(GetLocation(p, context));
    }
    RefuseRecordBeyondCount(p, "Number of Specific Calculation Points", "wnn");
}

void ProcessAvoidanceAreasSection(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    FindFileSection(p, "AVOIDANCE AREAS", true);
    const int32_t count = GetNamedCount(p, "Number of Avoidance Areas");
    for (int32_t i = 0; i < count; ++i) {
        Dravik_Chunk_AvoidanceArea *area = Dravik_AddAvoidanceArea(aCase);
        area->SetInstanceName(p.GetString());
        area->SetLocation(GetLocation(p, context));
        area->SetRadius(
            GetFeetAsMetres(p, Dravik_GetMinAvoidanceAreaRadius(), Dravik_GetMaxAvoidanceAreaRadius()));
        area->SetCeiling(GetHeight(p));
    }
    RefuseRecordBeyondCount(p, "Number of Avoidance Areas", "wnnnn");
}

void ProcessMOAsSection(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    FindFileSection(p, "MOAS", true);
    const int32_t count = GetNamedCount(p, "Number of MOAs");
    for (int32_t i = 0; i < count; ++i) {
        Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(aCase);
        area->SetInstanceName(GetNamedParameter_String(p, "Name"));
        SkipParameterName(p, "Floor (ft AGL)");
        area->SetFloor(GetFloor(p));
        SkipParameterName(p, "Ceiling (ft AGL)");
        area->SetCeiling(GetCeilingAbove(p, area->GetFloor(), aCase));
        area->SetPoints(ReadList<KV_Point<double>>(GetNamedCount(p, "Number of Boundary Points"),
                                                   [&] { return GetLocation(p, context); }));
        RefuseRecordBeyondCount(p, "Number of Boundary Points", "nn");
    }
    RefuseRecordBeyondCount(p, "Number of MOAs", nullptr, true);
}

double GetRouteWidth(Parser &p) {
    return GetFeetAsMetres(p, Dravik_GetMinRivvelMilitaryTrainingRouteWidth(),
                           Dravik_GetMaxRivvelMilitaryTrainingRouteWidth());
}

void ProcessMTRsSection(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    FindFileSection(p, "MTRS", true);
    const int32_t count = GetNamedCount(p, "Number of MTRs");
    for (int32_t i = 0; i < count; ++i) {
        Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(aCase);
        route->SetInstanceName(GetNamedParameter_String(p, "Name"));
        route->SetSegments(
            ReadList<Dravik_MilitaryTrainingRouteSegment>(GetNamedCount(p, "Number of Points"), [&] {
                Dravik_MilitaryTrainingRouteSegment segment;
                segment.SetLocation(GetLocation(p, context));
                segment.SetLeftWidth(GetRouteWidth(p));
                segment.SetRightWidth(GetRouteWidth(p));
                segment.SetWidthVariation(GetSegmentVariation(p));
                segment.SetFloor(GetFloor(p));
                segment.SetFloorVariation(GetSegmentVariation(p));
                return segment;
            }));
        RefuseRecordBeyondCount(p, "Number of Points", "nnnnwnw");
    }
    RefuseRecordBeyondCount(p, "Number of MTRs", nullptr, true);
}

KV_String NoRecordsText(const KV_String &aircraft) {
    return "There are no NOISEFILE flyover records for aircraft " + Quoted(aircraft);
}

Dravik_NoisefilePowerSettingToken::InterpolationCodeType GetInterpolationCode(Parser &p) {
    const KV_String text = GetNamedParameter_String(p, "Noise Interpolation Code");
    Dravik_Noisefile_InterpolationCodeType code = Dravik_Noisefile_InterpolationCode_Variable;
    if (!Dravik_RivvelInterpolationCodeOfName(text, code))
        p.RaiseError(Dravik_RivvelInterpolationCodeNameMessage(text));
    return static_cast<Dravik_NoisefilePowerSettingToken::InterpolationCodeType>(code);
}

MissionInfoType ReadMission(Parser &p, const ReadingContextInfoType &context,
                            const Dravik_Noisefile &noisefile, Dravik_Case &aCase) {
    MissionInfoType mission;
    mission.Name = GetNamedParameter_String(p, "Name");
    if (context.Missions.ContainsKey(KV_CaseInsensitiveString(mission.Name)))
        p.RaiseError("Two or more missions share the name " + Quoted(mission.Name) +
                     ".  Each mission must have a unique name.");
    mission.NoiseProfileId = GetNamedParameter_String(p, "Flight Noise Profile ID");
    mission.Aircraft = GetNamedParameter_String(p, "Aircraft Name");
    if (!noisefile.ContainsRecords_Flyover(mission.Aircraft, KV_String()))
        p.RaiseError(NoRecordsText(mission.Aircraft) + ".");
    mission.Engine = GetNamedParameter_String(p, "Engine Name");
    if (!mission.Engine.IsEmpty() && !noisefile.ContainsRecords_Flyover(mission.Aircraft, mission.Engine))
        p.RaiseError(NoRecordsText(mission.Aircraft) + " and engine " + Quoted(mission.Engine) + ".");
    const int32_t code = GetNamedParameter_Int32(p, "Operational Power Code", 0, AnyCount);
    const Dravik_Noisefile_Record *record =
        code == 0 ? nullptr
                  : Dravik_FindRivvelFlyoverRecord(noisefile, mission.Aircraft, mission.Engine, code);
    if (code != 0 && !record)
        p.RaiseError(NoRecordsText(mission.Aircraft) + ", engine " + Quoted(mission.Engine) +
                     ", and Operational Power Code " + KV_ToString(code) + ".");
    mission.PowerName = GetNamedParameter_String(p, "Operational Power Name");
    const Dravik_NoisefilePowerSettingToken::InterpolationCodeType interpolation = GetInterpolationCode(p);
    SkipParameterName(p, "Engine Power Setting");
    p.SkipWhitespace();
    const Parser::MarkType powerMark = p.GetCurrentPosition();
    const double power = p.GetDouble(0, AnyDouble);
    mission.PowerSetting = Dravik_NoisefilePowerSettingToken(
        power, code == 0 ? Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown : code,
        interpolation);
    mission.PowerUnits = GetNamedParameter_String(p, "Power Setting Units");
    if (record && !Dravik_RivvelRecordHasPowerUnits(*record, mission.PowerUnits))
        p.RaiseError("The power units " + Quoted(mission.PowerUnits) + " are not recognized for aircraft " +
                     Quoted(mission.Aircraft) + ", engine " + Quoted(mission.Engine) +
                     ", and Operational Power Code " + KV_ToString(code) + ".");
    // A power given fixed without a record runs at a fixed setting of the noise data: a level that
    // none has would run at another power than the mission gives.
    if (const std::optional<KV_String> refusal = Dravik_FixedPowerRefusal(
            mission.PowerSetting, Dravik_NoisefileFlavor_Rivvel, Dravik_Noisefile_RecordType_Flyover,
            mission.Aircraft, mission.Aircraft, mission.Engine, KV_String(), mission.PowerUnits))
        p.RaiseError("In the mission " + Quoted(mission.Name) + ", " + *refusal + ".", powerMark);
    SkipParameterName(p, "Airspeed (knots)");
    mission.Airspeed =
        GetWithinLimits(p, "airspeed", 1, Dravik_GetMinRivvelAirspeed(), Dravik_GetMaxRivvelAirspeed());
    SkipParameterName(p, "Standoff Distance (ft)");
    mission.StandoffDistance =
        GetWithinLimits(p, "standoff distance", KV_MetersPerFoot, Dravik_GetMinRivvelStandoffDistance(),
                        Dravik_GetMaxRivvelStandoffDistance()) *
        KV_MetersPerFoot;
    mission.AltitudeBands =
        ReadList<Dravik_TrainingProfileAltitudeBand>(GetNamedCount(p, "Number of Height Pairs"), [&] {
            Dravik_TrainingProfileAltitudeBand band;
            band.SetFloor(GetFloor(p));
            band.SetCeiling(GetCeilingAbove(p, band.GetFloor(), aCase));
            band.SetRelativeUtilization(GetWithinLimits(
                p, "utilization", 1, Dravik_GetMinRelativeUtilization(), Dravik_GetMaxRelativeUtilization()));
            return band;
        });
    RefuseRecordBeyondCount(p, "Number of Height Pairs", "nnn");
    return mission;
}

void ProcessMissionsSection(Parser &p, ReadingContextInfoType &context, Dravik_Case &aCase) {
    const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Rivvel);
    FindFileSection(p, "MISSIONS", true);
    const int32_t count = GetNamedCount(p, "Number of Missions");
    for (int32_t i = 0; i < count; ++i) {
        const MissionInfoType mission = ReadMission(p, context, noisefile, aCase);
        context.Missions[KV_CaseInsensitiveString(mission.Name)] = mission;
    }
    RefuseRecordBeyondCount(p, "Number of Missions", nullptr, true);
}

// What the two kinds of operation set have in common: areas or routes with their shares, and
// mission rows whose profiles fly on each of them.
struct OperationSetKind {
    const char *Section;
    const char *CountName;
    const char *PlacesName;
    const char *PlaceJoin; // between the profile name and a place's name
    bool HasAirTime;
    Dravik_Chunk *(*FindPlace)(const KV_String &name, Dravik_Case &aCase);
    const char *UndefinedPlace; // "Undefined MOA " ...
    const char *UndefinedPlaceEnd;
};

struct SetPlace {
    const Dravik_Chunk *Chunk;
    double Share;
};

struct MissionRow {
    const MissionInfoType *Mission;
    double Day, Evening, Night;
    double AirTimeMinutes = 0;
};

KV_String InterpolationText(Dravik_Noisefile_InterpolationCodeType code) {
    return KV_ToUpper(Dravik_Noisefile_InterpolationCodeToName(code));
}

// A power as the file spells it: the name, the interpolation and the power with its units.
KV_String PowerText(const KV_String &name, Dravik_Noisefile_InterpolationCodeType code,
                    const KV_String &value, const KV_String &units) {
    return Quoted(name) + " with " + InterpolationText(code) + " interpolation at " + value + " " + units;
}

// Whether the id is one the run gives the aircraft's noise data: the database's aircraft id and a
// two-digit group number.
bool IsDatabaseNoiseProfileId(const KV_String &id, const MissionInfoType &mission) {
    const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Rivvel);
    const std::string text = KV_ToUpper(KV_Strip(id, Strip_Both, ' ')).GetCharPtr();
    for (auto it = noisefile.GetMatchingRecords_Flyover(
             Dravik_Aircraft_ResolveSubstitutions(mission.Aircraft), mission.Engine);
         it.IsValid(); it.Increment()) {
        const std::string aircraftId = KV_ToUpper(it.Value().AircraftId).GetCharPtr();
        if (text.size() == aircraftId.size() + 2 && text.starts_with(aircraftId) &&
            std::isdigit(static_cast<unsigned char>(text[text.size() - 2])) &&
            std::isdigit(static_cast<unsigned char>(text.back())))
            return true;
    }
    return false;
}

// What of the mission's noise record the case cannot hold as the file gives it, and what the run
// writes in its place; empty when the run writes the mission as the file gives it. The case flies
// the route model's noise database: the file's power code chooses the database's record, whose own
// name and interpolation the run writes, and the run's noise data are the database's, under an id
// of the run's own.
KV_String ConversionNote(const MissionInfoType &mission) {
    KV_String note;
    const KV_String power = KV_ToString(mission.PowerSetting.GetPowerLevel());
    const auto interpolation =
        static_cast<Dravik_Noisefile_InterpolationCodeType>(mission.PowerSetting.GetInterpolationCode());
    try {
        const Dravik_NoisefilePowerSettingToken::PowerSettingToDisplayType run =
            mission.PowerSetting.GetFlyoverPowerSettingToDisplay(
                Dravik_NoisefileFlavor_Rivvel, mission.Aircraft, mission.Engine, mission.PowerUnits);
        const KV_String runPower = run.ValueText.IsEmpty() ? KV_String("0") : run.ValueText;
        const int32_t code = mission.PowerSetting.GetOperationPowerCode();
        if (KV_ToUpper(KV_Strip(mission.PowerName, Strip_Both, ' ')) !=
                KV_ToUpper(KV_Strip(run.Description, Strip_Both, ' ')) ||
            run.InterpolationCode != interpolation || runPower != power)
            note += "\nIts power " + PowerText(mission.PowerName, interpolation, power, mission.PowerUnits) +
                    " becomes " +
                    PowerText(run.Description, run.InterpolationCode, runPower, mission.PowerUnits) + ", " +
                    (code == Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown
                         ? KV_String("the database's record nearest to the power.")
                         : "the database's record of Operational Power Code " + KV_ToString(code) + ".");
    } catch (const KV_Exception &) {
        // The database cannot resolve the power at all; the case check and the run say so.
    }
    if (!IsDatabaseNoiseProfileId(mission.NoiseProfileId, mission))
        note += "\nIts noise record " + Quoted(mission.NoiseProfileId) +
                " is the file's own: the run computes the mission's noise data from the database instead, so "
                "its levels may differ from those of a run of the file itself.";
    if (note.IsEmpty())
        return note;
    return "Mission " + Quoted(mission.Name) + " (aircraft " + Quoted(mission.Aircraft) + ", engine " +
           Quoted(mission.Engine) +
           "): a case flies the noise data of the route model's noise database, not those of the file." +
           note;
}

void AddProfiles(const OperationSetKind &kind, const KV_String &setName, const std::vector<SetPlace> &places,
                 const std::vector<MissionRow> &rows, Dravik_Case &aCase, Dravik_WarningSet &warnings) {
    for (const MissionRow &row : rows) {
        // Said once for each mission a profile flies (the set of warnings holds each text once).
        if (!places.empty())
            if (const KV_String note = ConversionNote(*row.Mission); !note.IsEmpty())
                warnings.AddWarning(note);
        for (const SetPlace &place : places) {
            KV_String name = setName;
            if (rows.size() != 1)
                name += " - " + row.Mission->Name;
            if (places.size() >= 2)
                name += kind.PlaceJoin + place.Chunk->GetInstanceName();
            Dravik_Chunk_TrainingProfile *profile = Dravik_AddTrainingProfile(aCase);
            profile->SetInstanceName(name);
            profile->SetNumOperations_Day(row.Day * place.Share);
            profile->SetNumOperations_Evening(row.Evening * place.Share);
            profile->SetNumOperations_Night(row.Night * place.Share);
            profile->SetAreaOrRoute(place.Chunk->GetInstanceId());
            const MissionInfoType &mission = *row.Mission;
            profile->SetAircraft(mission.Aircraft);
            profile->SetEngine(mission.Engine);
            profile->SetPowerUnits(mission.PowerUnits);
            profile->SetNoisefilePowerSetting(mission.PowerSetting);
            profile->SetAirspeed(mission.Airspeed);
            profile->SetStandoffDistance(mission.StandoffDistance);
            if (kind.HasAirTime)
                profile->SetAirTime(row.AirTimeMinutes * KV_SecondsPerMinute);
            profile->SetAltitudeBands(mission.AltitudeBands);
        }
    }
}

void ProcessOperationSetsSection(Parser &p, const OperationSetKind &kind,
                                 const ReadingContextInfoType &context, Dravik_Case &aCase) {
    FindFileSection(p, kind.Section, true);
    const int32_t count = GetNamedCount(p, kind.CountName);
    for (int32_t i = 0; i < count; ++i) {
        const KV_String setName = GetNamedParameter_String(p, "Name");
        const std::vector<SetPlace> places = ReadVector<SetPlace>(GetNamedCount(p, kind.PlacesName), [&] {
            SetPlace place{};
            const KV_String name = p.GetString();
            place.Chunk = kind.FindPlace(name, aCase);
            if (!place.Chunk)
                p.RaiseError(kind.UndefinedPlace + Quoted(name) + kind.UndefinedPlaceEnd);
            place.Share = GetNonNegativeDouble(p) / 100;
            return place;
        });
        const std::vector<MissionRow> rows =
            ReadVector<MissionRow>(GetNamedCount(p, "Number of Missions"), [&] {
                MissionRow row{};
                const KV_String name = p.GetString();
                row.Mission = context.Missions.GetPointerToValue(KV_CaseInsensitiveString(name));
                if (!row.Mission)
                    p.RaiseError("Undefined mission " + Quoted(name) +
                                 ".  This mission should have been defined by a previous MISSION section.");
                row.Day = GetNonNegativeDouble(p);
                row.Evening = GetNonNegativeDouble(p);
                row.Night = GetNonNegativeDouble(p);
                if (kind.HasAirTime)
                    row.AirTimeMinutes =
                        GetWithinLimits(p, "air time", KV_SecondsPerMinute, Dravik_GetMinRivvelAirTime(),
                                        Dravik_GetMaxRivvelAirTime());
                return row;
            });
        RefuseRecordBeyondCount(p, "Number of Missions", kind.HasAirTime ? "wnnnn" : "wnnn");
        AddProfiles(kind, setName, places, rows, aCase, context.Warnings);
    }
    RefuseRecordBeyondCount(p, kind.CountName, nullptr, true);
}

const OperationSetKind MOAOperationSets{"MOA OPERATION SETS",
                                        "Number of MOA Operation Sets",
                                        "Number of MOAs",
                                        " in ",
                                        true,
                                        [](const KV_String &name, Dravik_Case &aCase) -> Dravik_Chunk * {
                                            return Dravik_GetMilitaryOperatingArea(name, aCase);
                                        },
                                        "Undefined MOA ",
                                        ".  This MOA should have been defined in the MOAS section."};

const OperationSetKind MTROperationSets{"MTR OPERATION SETS",
                                        "Number of MTR Operation Sets",
                                        "Number of MTRs",
                                        " on ",
                                        false,
                                        [](const KV_String &name, Dravik_Case &aCase) -> Dravik_Chunk * {
                                            return Dravik_GetMilitaryTrainingRoute(name, aCase);
                                        },
                                        "Undefined MTR ",
                                        ".  This MTR should have been defined in the MTRS section."};

void Imp_ReadCase_Rivvel3(const KV_FileName &fileName, Dravik_Case &aCase, Dravik_WarningSet &warnings) {
    Parser p(fileName, KV_String(), 0);
    p.SetRestOfLineCommentStartText("#");
    p.SetStringDelimiter('"', Parser::StringDelimiter_Optional);
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    Dravik_NoiseModelIdSet models = site->GetNoiseModels();
    models.Add(Dravik_NoiseModelId_Rivvel);
    site->SetNoiseModels(models);

    ReadingContextInfoType context(warnings);
    ProcessRivvelInputFileSection(p, context, aCase);
    ReadHeaderNames(fileName, aCase);
    ProcessCaseSection(p, context, aCase);
    ProcessSpecificCalculationPointsSection(p, context, aCase);
    ProcessAvoidanceAreasSection(p, context, aCase);
    ProcessMOAsSection(p, context, aCase);
    ProcessMTRsSection(p, context, aCase);
    ProcessMissionsSection(p, context, aCase);
    ProcessOperationSetsSection(p, MOAOperationSets, context, aCase);
    ProcessOperationSetsSection(p, MTROperationSets, context, aCase);
}

} // namespace

bool Dravik_ContainsCase_Rivvel3(const KV_FileName &fileName) {
    try {
        std::ifstream in(W32SI_SystemPath(fileName.GetPathName().GetCharPtr()), std::ios::binary);
        char start[sizeof Marker - 1];
        if (!in.read(start, sizeof start))
            return false;
        return std::memcmp(start, Marker, sizeof start) == 0;
    } catch (...) {
        return false;
    }
}

void Dravik_ReadCase_Rivvel3(const KV_FileName &fileName, Dravik_Case &aCase, Dravik_WarningSet &warnings) {
    Imp_ReadCase_Rivvel3(fileName, aCase, warnings);
}

void Dravik_ImportCase_Rivvel3(const KV_FileName &fileName, Dravik_Case &aCase) {
    Dravik_WarningSet warnings;
    Dravik_ReadCase_Rivvel3(fileName, aCase, warnings);
    warnings.DisplayWarnings("reading file " + Quoted(fileName.GetAbsolutePathName()));
}
