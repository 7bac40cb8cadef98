/*
 * Builds the list of test cases and writes a chosen one to disk as a case file, with terrain grids
 * where it uses them. AllCases runs the row builders in a fixed order, and each row changes a
 * default Case and is seeded from its name. WriteCase turns one Case into objects of the case
 * library, with the coordinate system set before places are computed and the profiles added before
 * the metric refers to them. It then saves the case and, where asked, rewrites its text in older
 * or fewer keys, saves it again or removes its terrain files.
 */
#include "CorpusCases.h"

#include "DravikRunTestSupport.h"
#include "FlightProfileTestSupport.h"
#include "TerrainTestSupport.h"

#include "Dravik_Aircraft.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_CaseModifier.h"
#include "Dravik_CaseModifierActionImp.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Case_IO_Import_OPS.h"
#include "Dravik_Case_IO_Import_Rivvel3.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "Dravik_Model.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_RunSteps.h"
#include "Dravik_WarningSet.h"
#include "TESSAM_Data.h"

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KV_UnitFactors.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <regex>
#include <stdexcept>

namespace corpus {
namespace {
namespace fs = std::filesystem;
using namespace run_test;

// Lengths are held in metres here: multiplying by this turns feet into metres, dividing turns
// metres into feet.
constexpr double Foot = KV_MetersPerFoot;

// Metres east and north of the reference point, in the case's stored coordinates.
class PlaceOnPlane {
public:
    // The transformation is fetched once, at construction, so the reference point and the
    // coordinate system have to be set before. WriteCase builds the object right after
    // SetCoordinates for that reason.
    explicit PlaceOnPlane(Dravik_Case &aCase)
        : ToStorageSystem(Dravik_GetPlaneToStoreageTransformation(aCase)) {}
    KV_Point<double> operator()(double east, double north) const {
        return ToStorageSystem.Transform(KV_Point<double>(east, north));
    }

private:
    KVGIS_CoordinateSystemTransformation ToStorageSystem;
};

// ---------------------------------------------------------------------------------------------
// The names of each dimension's values, for case names and the outcome block's head.

const char *NameOf(Units u) {
    // These short names go into case names, and CaseList::Add derives a case's seed from its name.
    // Changing one therefore reseeds the cases that carry it, which can turn their tracks the
    // other way and leave out other keys.
    return u == Units::English ? "english" : "metric";
}
const char *NameOf(Coordinates c) {
    switch (c) {
    case Coordinates::LocalFeet:
        return "xy-ft";
    case Coordinates::LocalMetres:
        return "xy-m";
    case Coordinates::Manual:
        return "longlat";
    case Coordinates::UtmOwnZone:
        return "utm-own";
    case Coordinates::UtmNeighbourZone:
        return "utm-next";
    case Coordinates::UtmDistantZone:
        return "utm-far";
    }
    // Reached by a value that has no enumerator above. The switch has no default, so a compiler
    // that warns of unhandled enumerators will point here when one is added.
    return "?";
}
const char *NameOf(Track t) {
    return t == Track::Straight ? "straight" : t == Track::Turning ? "turning" : "segment-limit";
}
const char *NameOf(Operation o) {
    // These also begin the names of the objects AddFlights writes: a departure's track is dep09
    // and its profile depPROF.
    return o == Operation::Departure ? "dep" : o == Operation::Arrival ? "arr" : "tgo";
}
const char *NameOf(ProfileEnd e) {
    return e == ProfileEnd::Inside ? "inside" : e == ProfileEnd::AtTrackEnd ? "at-end" : "beyond-end";
}
const char *NameOf(GroundContact g) {
    return g == GroundContact::Touches ? "0ft" : "airborne";
}
const char *NameOf(Power p) {
    switch (p) {
    case Power::Interpolated:
        return "interpolated";
    case Power::Fixed:
        return "fixed";
    case Power::RecordDecides:
        return "record";
    case Power::InterpolatedWithoutLevel:
        return "interpolated-nolevel";
    case Power::FixedWithoutLevel:
        return "fixed-nolevel";
    case Power::FixedOffTheData:
        return "fixed-off-the-data";
    }
    return "?";
}
const char *NameOf(Counts c) {
    return c == Counts::Zero ? "0" : c == Counts::One ? "1" : c == Counts::Fraction ? "fraction" : "large";
}
const char *NameOf(Limits l) {
    return l == Limits::Ordinary ? "ordinary" : l == Limits::AtLimit ? "at-limit" : "past-limit";
}
const char *NameOf(Limited l) {
    switch (l) {
    case Limited::Everything:
        return "everything";
    case Limited::Names:
        return "names";
    case Limited::ProfilePoints:
        return "profile-points";
    case Limited::RunupSteps:
        return "runup-steps";
    case Limited::PointsOfInterest:
        return "points-of-interest";
    case Limited::TrackSegments:
        return "track-segments";
    }
    return "?";
}
const char *NameOf(LimitSource s) {
    return s == LimitSource::ModelTable ? "model" : "check";
}
const char *NameOf(Terrain t) {
    return t == Terrain::Off ? "off" : t == Terrain::GridsInFeet ? "ft" : "m";
}
const char *NameOf(FileForm f) {
    switch (f) {
    case FileForm::Xml:
        return "xml";
    case FileForm::Binary:
        return "binary";
    case FileForm::OlderKeys:
        return "older";
    case FileForm::KeysLeftOut:
        return "keys-left-out";
    }
    return "?";
}
const char *NameOf(Names n) {
    switch (n) {
    case Names::Plain:
        return "plain";
    case Names::Accents:
        return "accents";
    case Names::Quotes:
        return "quotes";
    case Names::Backslashes:
        return "backslashes";
    case Names::DifferOnlyInCase:
        return "case-only";
    }
    return "?";
}

const char *ResavedName(Reopened r) {
    // The blank is part of each text, so Describe can append the result as it is and a case that
    // is not resaved adds nothing.
    switch (r) {
    case Reopened::No:
        return "";
    case Reopened::AsBinary:
        return " resaved-binary";
    case Reopened::AsXml:
        return " resaved-xml";
    case Reopened::AsBinaryThenXml:
        return " resaved-binary-then-xml";
    }
    return "?";
}

std::string ModelsName(uint32_t models) {
    static const std::pair<uint32_t, const char *> names[] = {
        {Flights, "flights"}, {Runups, "runups"},   {Routes, "routes"},
        {Areas, "areas"},     {Gunnery, "gunnery"}, {GunnerySupersonic, "supersonic"}};
    std::string text;
    // The table's order decides the order of the names: Runups | Flights gives "flights+runups".
    // No known bit gives "none".
    for (const auto &[bit, name] : names)
        if (models & bit)
            text += (text.empty() ? "" : "+") + std::string(name);
    return text.empty() ? "none" : text;
}

std::string MetricName(TESSAM_NoiseMetricType metric) {
    const KV_String name = TESSAM_NoiseMetricTypeToName(metric);
    std::string text(name.GetCharPtr(), static_cast<size_t>(name.GetLength()));
    // The characters are taken as unsigned because isalnum and tolower are undefined for negative
    // values. What is neither letter nor digit becomes a hyphen, which keeps blanks and signs out
    // of case names.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) {
        return std::isalnum(ch) ? static_cast<char>(std::tolower(ch)) : '-';
    });
    return text;
}

std::string Number(double value) {
    char text[32];
    // Six significant digits without trailing zeros: 1500.0 becomes "1500" and 7777.77 stays
    // whole, while 4400000 would turn into "4.4e+06". Values that differ beyond the sixth digit
    // would give the same name.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// ---------------------------------------------------------------------------------------------
// The list.

constexpr uint32_t Airfield = Flights | Runups;
constexpr uint32_t Airspace = Routes | Areas;
constexpr uint32_t BothGunnery = Gunnery | GunnerySupersonic;
constexpr uint32_t Everything = Airfield | Airspace | BothGunnery;

// The metric a case of those models computes when its row does not choose one: the gunnery models'
// own when the case is gunnery alone.
TESSAM_NoiseMetricType UsualMetric(uint32_t models) {
    // With the gunnery bits cleared nothing is left of a case that is gunnery alone. Gunnery |
    // Flights keeps the flights bit and so gets DNL.
    return (models & ~BothGunnery) == 0 ? TESSAM_NoiseMetric_CDNL : TESSAM_NoiseMetric_DNL;
}

class CaseList {
public:
    // A case of the models with every other dimension as the base case has it, changed by the row.
    template <class Change> void Add(const std::string &name, uint32_t models, Change change) {
        // The order of the steps below matters: the usual metric and the gunnery defaults come
        // first, the row's change may then replace them, and the seed is set last, so a seed
        // chosen by a row would be overwritten.
        Case c;
        c.Name = name;
        c.Models = models;
        c.Metric = UsualMetric(models);
        // Gunnery needs the ground under the range: its cases use terrain unless the row says, on a
        // range at sea level unless the row moves it.
        if (models & BothGunnery) {
            c.Ground = Terrain::GridsInMetres;
            c.Place.ElevationMetres = 0;
        }
        // Running after the gunnery defaults lets a row undo them: AddSiteRows puts a range at
        // 3000 m and AddTerrainRows takes the terrain away.
        change(c);
        // Seeded by its name, so that a row added to the list leaves every other case as it was.
        c.Seed = 14695981039346656037ull;
        // Each byte is mixed in by an exclusive or and then multiplied, so the order of the
        // letters counts as well as the letters. The arithmetic is unsigned and wraps on overflow
        // by definition.
        for (const unsigned char ch : name)
            c.Seed = (c.Seed ^ ch) * 1099511628211ull;
        Cases.push_back(c);
    }
    void Add(const std::string &name, uint32_t models) {
        // An empty change leaves the defaults of the models as they are.
        Add(name, models, [](Case &) {});
    }
    std::vector<Case> Cases;
};

void AddModelRows(CaseList &list) {
    // Each model alone comes first, then the pairs that make up a family, then mixes across
    // families. ModelsOf gives a family one noise model, so the pairs put two kinds of operation
    // into the same one.
    for (const uint32_t models : std::initializer_list<uint32_t>{
             Flights, Runups, Routes, Areas, Gunnery, GunnerySupersonic, Airfield, Airspace, BothGunnery,
             Airfield | Airspace, Everything, Flights | Routes, Runups | Areas})
        list.Add("models-" + ModelsName(models), models);
}

void AddMetricRows(CaseList &list) {
    // Counts on the metrics being numbered from zero without a gap. A metric added to the library
    // gets its airfield row by itself, while the airspace and gunnery lists below are picked by
    // hand.
    for (int32_t m = 0; m < TESSAM_NoiseMetric_Num; ++m) {
        const auto metric = static_cast<TESSAM_NoiseMetricType>(m);
        list.Add("metric-airfield-" + MetricName(metric), Airfield, [metric](Case &c) { c.Metric = metric; });
    }
    for (const TESSAM_NoiseMetricType metric :
         {TESSAM_NoiseMetric_DNL, TESSAM_NoiseMetric_CNEL, TESSAM_NoiseMetric_LMAX, TESSAM_NoiseMetric_SEL,
          TESSAM_NoiseMetric_LEQ24, TESSAM_NoiseMetric_CDNL})
        list.Add("metric-airspace-" + MetricName(metric), Airspace, [metric](Case &c) { c.Metric = metric; });
    for (const TESSAM_NoiseMetricType metric :
         {TESSAM_NoiseMetric_CDNL, TESSAM_NoiseMetric_Peak, TESSAM_NoiseMetric_DNL})
        list.Add("metric-gunnery-" + MetricName(metric), BothGunnery,
                 [metric](Case &c) { c.Metric = metric; });
}

void AddUnitRows(CaseList &list) {
    for (const Units units : {Units::English, Units::Metric})
        for (const uint32_t models : std::initializer_list<uint32_t>{Airfield, Airspace, BothGunnery})
            list.Add(std::string("units-") + NameOf(units) + "-" + ModelsName(models), models,
                     [units](Case &c) { c.UnitSystem = units; });
}

void AddSiteRows(CaseList &list) {
    // Elevations from below sea level to high ground; the profiles stay off the ground here (a
    // profile point at 0 ft above a site below sea level has rows of its own).
    for (const double elevation : {-430.0, -30.0, -3.0, 0.0, 1500.0, 3000.0})
        for (const uint32_t models : std::initializer_list<uint32_t>{Airfield | Airspace, BothGunnery})
            list.Add("site-elevation-" + Number(elevation) + "m-" + ModelsName(models), models,
                     [elevation](Case &c) {
                         // For the gunnery rows this replaces the sea level that CaseList::Add has
                         // just set.
                         c.Place.ElevationMetres = elevation;
                         c.Floor = GroundContact::Airborne;
                     });
    // A hundredth of a degree of latitude is about 1.1 km, and the grid reaches several kilometres
    // from its centre, so the site at -0.01 has the equator inside its grid.
    for (const double latitude : {-80.0, -45.0, -0.01, 0.0, 45.0, 80.0})
        list.Add("site-latitude-" + Number(latitude), Airfield | Airspace,
                 [latitude](Case &c) { c.Place.Latitude = latitude; });
    // Across the antimeridian and the prime meridian: the grid spans both sides of each.
    for (const double longitude : {-179.99, 179.99, 180.0, -0.01, 0.0})
        list.Add("site-longitude-" + Number(longitude), Airfield | Airspace,
                 [longitude](Case &c) { c.Place.Longitude = longitude; });
}

void AddCoordinateRows(CaseList &list) {
    // Zone 16 spans 90 W to 84 W, its central meridian at 87 W.
    struct Place {
        const char *Name;
        Site At;
    };
    // Given as longitude, latitude and elevation. 147 E is the central meridian of zone 55, which
    // spans 144 E to 150 E, so 149.9 E lies a tenth of a degree from the zone's edge; 89.6 W lies
    // 0.4 degrees from the edge of zone 16.
    const Place places[] = {{"north-meridian", {-87.0, 35.2, 250}},
                            {"north-off-meridian", {-89.6, 35.2, 250}},
                            {"south-meridian", {147.0, -35.3, 600}},
                            {"south-off-meridian", {149.9, -35.3, 600}}};
    for (const Coordinates positions :
         {Coordinates::LocalFeet, Coordinates::LocalMetres, Coordinates::Manual, Coordinates::UtmOwnZone,
          Coordinates::UtmNeighbourZone, Coordinates::UtmDistantZone})
        for (const Place &place : places) {
            const bool utm = positions == Coordinates::UtmOwnZone ||
                             positions == Coordinates::UtmNeighbourZone ||
                             positions == Coordinates::UtmDistantZone;
            // Distance from a central meridian matters to a UTM zone alone, so the three other
            // systems use two places each. That makes 3 x 2 + 3 x 4 = 18 rows.
            if (!utm && std::string(place.Name).find("off") != std::string::npos)
                continue;
            list.Add(std::string("coordinates-") + NameOf(positions) + "-" + place.Name, Airfield | Airspace,
                     [&](Case &c) {
                         // The captures by reference hold because CaseList::Add calls the change
                         // before it returns, while the loop variables still live.
                         c.Positions = positions;
                         c.Place = place.At;
                     });
        }
}

void AddTrackRows(CaseList &list) {
    // The full product of the four dimensions: 3 operations x 2 tracks x 3 ends x 2 floors = 36
    // rows.
    for (const Operation kind : {Operation::Departure, Operation::Arrival, Operation::TouchAndGo})
        for (const Track path : {Track::Straight, Track::Turning})
            for (const ProfileEnd end :
                 {ProfileEnd::Inside, ProfileEnd::AtTrackEnd, ProfileEnd::BeyondTrackEnd})
                for (const GroundContact floor : {GroundContact::Touches, GroundContact::Airborne})
                    list.Add(std::string("track-") + NameOf(kind) + "-" + NameOf(path) + "-" + NameOf(end) +
                                 "-" + NameOf(floor),
                             Flights, [=](Case &c) {
                                 c.Kind = kind;
                                 c.Path = path;
                                 c.End = end;
                                 c.Floor = floor;
                             });
}

// Profiles that end exactly where their straight track ends, on tracks whose lengths are no round
// number of feet or metres.
void AddTrackEndRows(CaseList &list) {
    // AddFlights takes the summed length of the path as the last distance without rounding it, so
    // a length such as 7777.77 m reaches the profile as it is.
    for (const double length : {3048.3, 5000.7, 7777.77, 4321.0})
        for (const Operation kind : {Operation::Departure, Operation::Arrival, Operation::TouchAndGo})
            list.Add(std::string("end-") + NameOf(kind) + "-straight-" + Number(length) + "m", Flights,
                     [=](Case &c) {
                         c.Kind = kind;
                         c.StraightLength = length;
                         c.End = ProfileEnd::AtTrackEnd;
                     });
}

// Sites below sea level whose profiles have a point on the ground, of every operation and track.
void AddBelowSeaLevelGroundRows(CaseList &list) {
    // The sign is turned for the name, so that -430 m reads "below-sea-430m". The product gives 3
    // x 3 x 2 = 18 rows.
    for (const double elevation : {-3.0, -30.0, -430.0})
        for (const Operation kind : {Operation::Departure, Operation::Arrival, Operation::TouchAndGo})
            for (const Track path : {Track::Straight, Track::Turning})
                list.Add("below-sea-" + Number(-elevation) + "m-" + NameOf(kind) + "-" + NameOf(path) +
                             "-0ft",
                         Flights, [=](Case &c) {
                             c.Place.ElevationMetres = elevation;
                             c.Kind = kind;
                             c.Path = path;
                             c.Floor = GroundContact::Touches;
                         });
}

void AddPowerRows(CaseList &list) {
    // FixedOffTheData is not in this list: it has a builder of its own, which runs later.
    for (const Power powers : {Power::Interpolated, Power::Fixed, Power::RecordDecides,
                               Power::InterpolatedWithoutLevel, Power::FixedWithoutLevel})
        for (const uint32_t models : std::initializer_list<uint32_t>{Flights, Runups, Airspace})
            list.Add(std::string("power-") + NameOf(powers) + "-" + ModelsName(models), models,
                     [powers](Case &c) { c.Powers = powers; });
}

// Added after the mixed rows, so that the cases before them keep their numbers.
void AddFixedOffTheDataRows(CaseList &list) {
    // PowerToken marks the level as fixed here but the level stays the object's ordinary one: a
    // run-up's steps are at 80 and 95, where FixedPowerOf gives 104 for the same aircraft.
    for (const uint32_t models : std::initializer_list<uint32_t>{Runups, Flights | Runups})
        list.Add(std::string("power-") + NameOf(Power::FixedOffTheData) + "-" + ModelsName(models), models,
                 [](Case &c) { c.Powers = Power::FixedOffTheData; });
}

void AddCountRows(CaseList &list) {
    // Zero is in the list too, so a model can be chosen whose objects exist but have no
    // operations.
    for (const Counts count : {Counts::Zero, Counts::One, Counts::Fraction, Counts::Large})
        for (const uint32_t models : std::initializer_list<uint32_t>{Flights, Runups, Airspace, BothGunnery})
            list.Add(std::string("count-") + NameOf(count) + "-" + ModelsName(models), models,
                     [count](Case &c) { c.Count = count; });
}

void AddLimitRows(CaseList &list) {
    // Each size gets 3 + 1 + 4 x 2 + 2 = 14 rows, 28 in all. The "limits-" rows grow what their
    // models hold, apart from the one for track segments, while the "limit-" rows single out one
    // kind so that a refusal can be traced to it.
    for (const Limits size : {Limits::AtLimit, Limits::PastLimit}) {
        for (const uint32_t models : std::initializer_list<uint32_t>{Airfield, Airspace, BothGunnery})
            list.Add(std::string("limits-") + NameOf(size) + "-" + ModelsName(models), models,
                     [size](Case &c) { c.Size = size; });
        list.Add(std::string("limits-") + NameOf(size) + "-track-segments", Flights, [size](Case &c) {
            c.Size = size;
            c.Which = Limited::TrackSegments;
            // The size alone would not lengthen the track: TrackPath asks CountOf for a number of
            // segments on this kind of path and on no other.
            c.Path = Track::AtSegmentLimit;
        });
        // Each counted kind alone, at and past the model's table and the check's declaration.
        struct Kind {
            Limited Which;
            uint32_t Models;
        };
        // Each kind is paired with models that write it, since a limit on run-up steps would
        // change nothing in a case without run-ups.
        for (const Kind kind :
             {Kind{Limited::ProfilePoints, Flights}, Kind{Limited::RunupSteps, Runups},
              Kind{Limited::PointsOfInterest, Airfield}, Kind{Limited::TrackSegments, Flights}})
            for (const LimitSource from : {LimitSource::ModelTable, LimitSource::CaseCheck})
                list.Add(std::string("limit-") + NameOf(kind.Which) + "-" + NameOf(from) + "-" + NameOf(size),
                         kind.Models, [=](Case &c) {
                             c.Size = size;
                             c.Which = kind.Which;
                             c.From = from;
                             // As in the row above, the segment limit takes effect on this path
                             // only; the other kinds keep the default track.
                             if (kind.Which == Limited::TrackSegments)
                                 c.Path = Track::AtSegmentLimit;
                         });
        for (const uint32_t models : std::initializer_list<uint32_t>{Airfield | Airspace, BothGunnery})
            list.Add(std::string("limit-names-") + NameOf(size) + "-" + ModelsName(models), models,
                     [size](Case &c) {
                         c.Size = size;
                         c.Which = Limited::Names;
                     });
    }
}

void AddTerrainRows(CaseList &list) {
    for (const Terrain ground : {Terrain::Off, Terrain::GridsInFeet, Terrain::GridsInMetres})
        for (const uint32_t models :
             std::initializer_list<uint32_t>{Airfield, BothGunnery, Airfield | Airspace})
            for (const Units units : {Units::English, Units::Metric})
                list.Add(std::string("terrain-") + NameOf(ground) + "-" + ModelsName(models) + "-" +
                             NameOf(units),
                         models, [=](Case &c) {
                             // Terrain::Off replaces the grids in metres that CaseList::Add gives
                             // a gunnery case, so there are gunnery rows without terrain as well.
                             c.Ground = ground;
                             c.UnitSystem = units;
                         });
}

void AddFileRows(CaseList &list) {
    // OlderKeys and KeysLeftOut are saved as XML and then edited as text by WriteCase, so these
    // rows test how the library reads files it would not write itself.
    for (const FileForm form : {FileForm::Xml, FileForm::Binary, FileForm::OlderKeys, FileForm::KeysLeftOut})
        for (const uint32_t models : std::initializer_list<uint32_t>{Airfield, Airspace, Everything})
            list.Add(std::string("file-") + NameOf(form) + "-" + ModelsName(models), models,
                     [form](Case &c) { c.Form = form; });
}

void AddNameRows(CaseList &list) {
    for (const Names letters :
         {Names::Plain, Names::Accents, Names::Quotes, Names::Backslashes, Names::DifferOnlyInCase})
        for (const uint32_t models : std::initializer_list<uint32_t>{Airfield, Airspace, BothGunnery})
            for (const FileForm form : {FileForm::Xml, FileForm::Binary})
                list.Add(std::string("names-") + NameOf(letters) + "-" + ModelsName(models) + "-" +
                             NameOf(form),
                         models, [=](Case &c) {
                             c.Letters = letters;
                             c.Form = form;
                         });
}

// Combinations drawn at random over every dimension at once.
void AddMixedRows(CaseList &list, int count) {
    // One sequence of numbers serves all mixed rows, so adding, removing or moving a draw below
    // changes the cases that follow it. A larger count keeps the earlier rows and adds new ones
    // behind them.
    Draw draw(0x5D0D7E1C0A5Eull);
    // Drawn as an analyst's cases come: mostly one family of models at a site above sea level in a
    // system that holds it; the rows above cover the rest value by value.
    const std::vector<uint32_t> models{Flights,
                                       Runups,
                                       Routes,
                                       Areas,
                                       Gunnery,
                                       GunnerySupersonic,
                                       Airfield,
                                       Airfield,
                                       Airspace,
                                       Airspace,
                                       Airfield | Airspace,
                                       Everything};
    // A value listed twice is drawn more often, as with the 250 m here and the local systems and
    // the site's own zone below.
    const std::vector<double> elevations{-430, -30, -3, 0, 12, 40, 250, 250, 600, 1500, 2200, 3000};
    const std::vector<Coordinates> systems{
        Coordinates::LocalFeet,   Coordinates::LocalFeet,        Coordinates::LocalMetres,
        Coordinates::LocalMetres, Coordinates::Manual,           Coordinates::UtmOwnZone,
        Coordinates::UtmOwnZone,  Coordinates::UtmNeighbourZone, Coordinates::UtmDistantZone};
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "mixed-%03d", i + 1);
        // Drawn outside the change because CaseList::Add needs the models to set its defaults; the
        // rest of the row is drawn inside it, after those defaults, and replaces many of them.
        const uint32_t chosen = draw.Pick(models);
        list.Add(name, chosen, [&](Case &c) {
            const bool gunneryOnly = (chosen & ~BothGunnery) == 0;
            // A metric the case's models compute, mostly: a mix of families takes the day-night
            // metrics, which are all they share (with the gunnery models, none is).
            using M = std::vector<TESSAM_NoiseMetricType>;
            const M gunnery{TESSAM_NoiseMetric_CDNL, TESSAM_NoiseMetric_Peak};
            const M airfield{TESSAM_NoiseMetric_DNL,    TESSAM_NoiseMetric_CNEL,  TESSAM_NoiseMetric_NEF,
                             TESSAM_NoiseMetric_WECPNL, TESSAM_NoiseMetric_NASEL, TESSAM_NoiseMetric_NAALM,
                             TESSAM_NoiseMetric_PA,     TESSAM_NoiseMetric_TAALM, TESSAM_NoiseMetric_LEQ,
                             TESSAM_NoiseMetric_SEL,    TESSAM_NoiseMetric_ALM};
            const M airspace{TESSAM_NoiseMetric_DNL, TESSAM_NoiseMetric_CNEL, TESSAM_NoiseMetric_LMAX,
                             TESSAM_NoiseMetric_LEQ24};
            const M shared{TESSAM_NoiseMetric_DNL, TESSAM_NoiseMetric_CNEL};
            // A family counts as alone when clearing its bits leaves nothing. The choice below
            // asks for gunnery first, then airfield, then airspace, and what is left is a mix,
            // which gets the shared metrics.
            const bool airfieldOnly = (chosen & ~Airfield) == 0, airspaceOnly = (chosen & ~Airspace) == 0;
            c.Metric = draw.Pick(gunneryOnly    ? gunnery
                                 : airfieldOnly ? airfield
                                 : airspaceOnly ? airspace
                                                : shared);
            c.UnitSystem = draw.Below(2) ? Units::English : Units::Metric;
            // Steps of a tenth of a degree: the largest draw, 3598, gives -179.9 + 359.8 = 179.9,
            // so the antimeridian itself is not reached. The latitudes run from -80 to 80 with
            // both ends included.
            c.Place.Longitude = -179.9 + static_cast<double>(draw.Below(3599)) / 10;
            c.Place.Latitude = -80.0 + static_cast<double>(draw.Below(1601)) / 10;
            c.Place.ElevationMetres = draw.Pick(elevations);
            c.Positions = draw.Pick(systems);
            c.Path = draw.Below(2) ? Track::Straight : Track::Turning;
            // The casts below lean on the order of the enumerators. Below(3) reaches all three
            // operations, while Below(2) for the profile's end and Below(5) for the powers leave
            // the last enumerator out.
            c.Kind = static_cast<Operation>(draw.Below(3));
            c.End = static_cast<ProfileEnd>(draw.Below(2));
            c.Floor = static_cast<GroundContact>(draw.Below(2));
            c.Powers = static_cast<Power>(draw.Below(5));
            // Adding one skips the first enumerator, so a mixed case does not get a count of zero.
            c.Count = static_cast<Counts>(1 + draw.Below(3));
            c.Ground = static_cast<Terrain>(draw.Below(3));
            // A range needs ground under it, so for gunnery the terrain drawn above is replaced by
            // one of the two kinds of grid. This draw is made for gunnery cases alone, which moves
            // the sequence on by one more number.
            if (chosen & BothGunnery)
                c.Ground = draw.Below(2) ? Terrain::GridsInFeet : Terrain::GridsInMetres;
            c.Form = static_cast<FileForm>(draw.Below(4));
            // The second draw is made only when the first gives zero, so plain names prevail and
            // the others share the rest.
            c.Letters = draw.Below(3) ? Names::Plain : static_cast<Names>(1 + draw.Below(3));
            c.GridSpacingStep = static_cast<int>(draw.Below(3));
        });
    }
}

// ---------------------------------------------------------------------------------------------
// The writer.

std::string CodePage(const std::string &utf8) {
    // The library holds text in Windows-1252: the accented letters the names use.
    std::string text;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(utf8[i]);
        // In UTF-8 the letters from U+00C0 to U+00FF are the byte C3 followed by 80 to BF, and
        // Windows-1252 holds them at C0 to FF, 40 hexadecimal higher. The bytes C3 A9 thus become
        // E9. The length test keeps a C3 at the very end from reading past the text.
        if (ch == 0xC3 && i + 1 < utf8.size()) {
            text += static_cast<char>(0x40 + static_cast<unsigned char>(utf8[++i]));
        } else {
            text += utf8[i];
        }
    }
    return text;
}

// A name in the case's letters, cut or padded to the type's longest when the case is at its limit
// (one letter more past it).
KV_String ObjectName(const Case &c, const Dravik_Chunk &chunk, std::string base) {
    // The letters are applied before the length, so quotes, accents and backslashes count toward
    // the limit. The accented names are already in the code page, where one byte is one letter.
    switch (c.Letters) {
    case Names::Plain:
        break;
    case Names::Accents:
        base = CodePage("\xC3\xA9t\xC3\xA9 " + base + " \xC3\xBC");
        break;
    case Names::Quotes:
        base = "\"" + base + "\" 'q'";
        break;
    case Names::Backslashes:
        base = base + "\\B\\";
        break;
    case Names::DifferOnlyInCase:
        // Nothing changes here: names that differ in case need a second object, which AddFlights
        // and AddPointsOfInterest add.
        break;
    }
    // A type whose names may be longer than any model's field has no length worth reaching.
    if (c.Size != Limits::Ordinary && (c.Which == Limited::Everything || c.Which == Limited::Names) &&
        chunk.GetChunkType() && chunk.GetChunkType()->GetMaxNameLength() <= 64) {
        // For a type that takes 20 letters, "RUN16" gets 15 letters X at the limit and 16 past it.
        // The base stays in front, so numbered names such as P001 and P002 still differ after
        // padding.
        const size_t limit = static_cast<size_t>(chunk.GetChunkType()->GetMaxNameLength()) +
                             (c.Size == Limits::PastLimit ? 1 : 0);
        base.resize(limit, 'X');
    }
    return KV_String(base.c_str());
}

template <class Chunk> void Named(const Case &c, Chunk *chunk, const std::string &base) {
    // The chunk goes along with the base name because ObjectName asks its type for the longest
    // name allowed.
    chunk->SetInstanceName(ObjectName(c, *chunk, base));
}

double OperationsPerDay(const Case &c) {
    // The day's count of a flight or a run-up step; the callers take their night count as a
    // fraction of it. CountFactor scales whatever is chosen: a factor of 2 makes the fraction 0.74
    // and the large count 5000.
    switch (c.Count) {
    case Counts::Zero:
        return 0;
    case Counts::One:
        return c.CountFactor;
    case Counts::Fraction:
        return 0.37 * c.CountFactor;
    case Counts::Large:
        return 2500 * c.CountFactor;
    }
    return c.CountFactor;
}

Dravik_NoisefilePowerSettingToken PowerToken(const Case &c, double level) {
    using Token = Dravik_NoisefilePowerSettingToken;
    // The level and the interpolation code vary independently: the forms without a level pass
    // PowerLevel_None and drop the argument. Power::Fixed and Power::FixedOffTheData make the same
    // token, and what tells them apart is the level the callers hand in.
    switch (c.Powers) {
    case Power::Interpolated:
        return Token(level, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Variable);
    case Power::Fixed:
    case Power::FixedOffTheData:
        return Token(level, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed);
    case Power::RecordDecides:
        return Token(level, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Unspecified);
    case Power::InterpolatedWithoutLevel:
        return Token(Token::PowerLevel_None, Token::OperationPowerCode_Unknown,
                     Token::InterpolationCode_Variable);
    case Power::FixedWithoutLevel:
        return Token(Token::PowerLevel_None, Token::OperationPowerCode_Unknown,
                     Token::InterpolationCode_Fixed);
    }
    return Token();
}

// The number of objects of a counted kind: its limit, one more past it, else the ordinary number.
// The number of objects of a counted kind: its limit (the model's or the check's), one more past it,
// else the ordinary number.
int32_t CountOf(const Case &c, Limited kind, int32_t ordinary, int32_t modelLimit, int32_t checkLimit) {
    // A case that singles out another kind keeps the ordinary number here, so one limit can be
    // reached without touching the rest. Limited::Everything applies to all counted kinds.
    if (c.Size == Limits::Ordinary || (c.Which != Limited::Everything && c.Which != kind))
        return ordinary;
    // With a model limit of 100 the results are 100 at the limit and 101 past it. The caller hands
    // in both limits, because the model's table and the case check may declare different ones.
    const int32_t limit = c.From == LimitSource::ModelTable ? modelLimit : checkLimit;
    return c.Size == Limits::AtLimit ? limit : limit + 1;
}

void SetUnits(Dravik_Chunk_Metrics *metrics, const Case &c) {
    // The inequality works as an exclusive or: OtherUnitsSetting turns the displayed units around
    // while the case's unit system, from which WriteCase takes the grid spacing, stays as it is.
    const bool english = (c.UnitSystem == Units::English) != c.OtherUnitsSetting;
    struct Choice {
        // A pointer to the getter and one to the setter let a single loop below serve every
        // category in the table. Both must name the same category, or one setting would be written
        // into another.
        const KVPU_PhysicalUnitsCategory &(Dravik_Chunk_Metrics::*Get)() const;
        void (Dravik_Chunk_Metrics::*Set)(const KVPU_PhysicalUnitsCategory &);
        const char *EnglishName, *MetricName;
    };
    const Choice choices[] = {
        {&Dravik_Chunk_Metrics::GetUnits_ShortDistance, &Dravik_Chunk_Metrics::SetUnits_ShortDistance, "ft",
         "m"},
        {&Dravik_Chunk_Metrics::GetUnits_LongDistance, &Dravik_Chunk_Metrics::SetUnits_LongDistance, "NM",
         "km"},
        {&Dravik_Chunk_Metrics::GetUnits_Area, &Dravik_Chunk_Metrics::SetUnits_Area, "sq. miles", "sq. km"},
        {&Dravik_Chunk_Metrics::GetUnits_Temperature, &Dravik_Chunk_Metrics::SetUnits_Temperature, "F", "C"},
        {&Dravik_Chunk_Metrics::GetUnits_Pressure, &Dravik_Chunk_Metrics::SetUnits_Pressure, "in Hg", "mb"},
    };
    for (const Choice &choice : choices) {
        // The getter returns a constant reference, so the category is copied, changed and set
        // again. The flag keeps this temporary copy from being registered.
        KVPU_PhysicalUnitsCategory units((metrics->*choice.Get)(),
                                         KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
        units.SetDefaultUnits_DefaultToBase(KV_String(english ? choice.EnglishName : choice.MetricName));
        (metrics->*choice.Set)(units);
    }
}

int32_t UtmZone(double longitude) {
    // The plain rule of six degrees a zone: -87 gives floor(93 / 6) + 1 = 16. A longitude of 180
    // would give 61 and is held at 60. The local exceptions of the UTM grid are not applied.
    return std::clamp(static_cast<int32_t>(std::floor((longitude + 180) / 6)) + 1, 1, 60);
}

KVGIS_CoordinateSystemInputToken UtmToken(const Case &c, int32_t zone) {
    KVGIS_CoordinateSystemInputToken token;
    token.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
    KVGIS_CoordinateSystemOptions_UTM utm;
    utm.SetZone(zone);
    // The zone is fixed because the point of some cases is a zone other than the site's own.
    utm.SetZoneFixed(true);
    // South of the equator northings would be negative without the hemisphere's false northing. A
    // site at latitude 0 counts as northern.
    if (c.Place.Latitude < 0)
        utm.SetFalseNorthingMethod(
            KVGIS_CoordinateSystemOptions_UTM::FalseNorthing_SouthernHemisphereDefault);
    token.SetOptions_UTM(utm);
    return token;
}

void SetCoordinates(Dravik_Case &aCase, const Case &c) {
    // The caller must have placed the site already, since the functions that use these settings
    // start from the reference point. The two local systems only set their unit and return.
    Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
    const int32_t own = UtmZone(c.Place.Longitude);
    switch (c.Positions) {
    case Coordinates::LocalFeet:
        metrics->SetCoordinateSystem_WithRespectToReferencePoint_Units(
            Dravik_Chunk_Metrics::CoordinateSystem_WithRespectToReferencePoint_Units_Feet);
        return;
    case Coordinates::LocalMetres:
        metrics->SetCoordinateSystem_WithRespectToReferencePoint_Units(
            Dravik_Chunk_Metrics::CoordinateSystem_WithRespectToReferencePoint_Units_Meters);
        return;
    case Coordinates::Manual:
        metrics->SetCoordinateSystemMethod(Dravik_Chunk_Metrics::CoordinateSystemMethod_Manual);
        metrics->SetCoordinateSystem_Manual_InputToken(GetDefaultValue_CoordinateSystem_Manual_InputToken());
        return;
    case Coordinates::UtmOwnZone:
    case Coordinates::UtmNeighbourZone:
    case Coordinates::UtmDistantZone: {
        const int32_t shift = c.Positions == Coordinates::UtmOwnZone         ? 0
                              : c.Positions == Coordinates::UtmNeighbourZone ? 1
                                                                             : 5;
        // Zones are counted from zero for the remainder and from one again afterwards, so they
        // wrap around: the neighbour of zone 60 is (59 + 1) % 60 + 1 = 1, and five zones on from
        // 58 is 3.
        const int32_t zone = (own - 1 + shift) % 60 + 1;
        metrics->SetCoordinateSystemMethod(Dravik_Chunk_Metrics::CoordinateSystemMethod_Manual);
        metrics->SetCoordinateSystem_Manual_InputToken(UtmToken(c, zone));
        // The contours get the same zone as the positions, which the other systems leave at its
        // default.
        Dravik_GetContours(aCase)->SetContourCoordinateSystem(UtmToken(c, zone));
        return;
    }
    }
}

Dravik_Path TrackPath(const Case &c) {
    std::vector<Dravik_PathSegment> segments;
    switch (c.Path) {
    case Track::Straight:
        segments = {Dravik_PathSegment(c.StraightLength, 0)};
        break;
    case Track::Turning:
        // The seed's parity picks a right turn of 90 degrees or a left turn of 120, so both
        // directions occur over the list while a given case name keeps its own.
        segments = {Dravik_PathSegment(2500, 0), Dravik_PathSegment(1500, c.Seed % 2 ? 90 : -120),
                    Dravik_PathSegment(2000, 0)};
        break;
    case Track::AtSegmentLimit: {
        // Short legs and gentle turns by turns, to the model's count of track segments.
        const int32_t n = CountOf(c, Limited::TrackSegments, 10, tessam::kMaxTrackSegments,
                                  Dravik_GetTessamLimit_MaxNumFlightTrackSegments());
        // Even places hold a straight leg of 60 m and odd ones a turn of 3 degrees, so the path
        // begins with a straight leg for whatever number CountOf returns.
        for (int32_t i = 0; i < n; ++i)
            segments.push_back(i % 2 ? Dravik_PathSegment(800, 3) : Dravik_PathSegment(60, 0));
        break;
    }
    }
    std::vector<Dravik_PathSegment> cut;
    for (const Dravik_PathSegment &segment : segments) {
        // Turns are kept whole. Cutting a straight leg leaves the ground path as it was and only
        // adds points to it.
        if (segment.GetAngleToRight() != 0 || c.LegPieces <= 1) {
            cut.push_back(segment);
            continue;
        }
        // At 0.3048 m to the foot, 2500 m in three pieces gives 8202.1 / 3, rounded to 2734 ft or
        // 833.3232 m.
        const double piece = std::round(segment.GetDistance() / Foot / c.LegPieces) * Foot;
        for (int k = 1; k < c.LegPieces; ++k)
            cut.push_back(Dravik_PathSegment(piece, 0));
        // The last piece takes what the rounding left over, here 833.3536 m, so the pieces still
        // add up to the leg's length and the profile's end does not move.
        cut.push_back(Dravik_PathSegment(segment.GetDistance() - piece * (c.LegPieces - 1), 0));
    }
    Dravik_Path path(static_cast<int32_t>(cut.size()));
    for (size_t i = 0; i < cut.size(); ++i)
        path.SetSegment(static_cast<int32_t>(i), cut[i]);
    return path;
}

double PathLength(const Dravik_Path &path) {
    double length = 0;
    // Each segment is asked for its own length, so turns are counted as the library measures them.
    // AddFlights uses the sum to place the profile's last point.
    for (int32_t i = 0; i < path.GetNumSegments(); ++i)
        length += path.GetSegment(i).GetLength();
    return length;
}

// The one fixed setting of each aircraft in the shipped noise data, in its own units: the FX-16's
// run-up, flyover and route-model afterburner (%NC), the TX-38's afterburner (%RPM), the CX-130's
// route-model assault descent (ESHP). A power given FIXED runs there; one given FIXED at another
// level is refused by the case check.
double FixedPowerOf(const std::string &aircraft) {
    // The figures are in different units, 103 and 104 per cent of engine speed and 500 ESHP, so
    // they can't be compared. An aircraft that isn't named here gets the 104 of the FX-16.
    return aircraft == "TX-38" ? 103 : aircraft == "CX-130" ? 500 : 104;
}

// The aircraft of a flight profile of the operation's kind.
const char *FlightAircraft(const Case &c) {
    // Arrivals fly the other aircraft, so the fixed level must be looked up by this name:
    // ProfilePoints asks FixedPowerOf with it.
    return c.Kind == Operation::Arrival ? "TX-38" : "FX-16";
}

// The profile's shape: fractions of its last distance, heights above ground (metres) and speeds.
struct ShapePoint {
    // ProfilePoints uses the same type for its working points, where Fraction no longer holds a
    // fraction but a distance in metres.
    double Fraction, Height, Airspeed, Power;
};

std::vector<ShapePoint> Shape(const Case &c) {
    // The lower floor is the ground itself, the other 50 ft above it, or 15.24 m at 0.3048 m to
    // the foot.
    const double ground = c.Floor == GroundContact::Touches ? 0 : 50 * Foot;
    switch (c.Kind) {
    case Operation::Departure:
        // The airspeed of 0 at the start marks the take-off roll, and ProfilePoints recognises it
        // by that value.
        return {{0, ground, 0, 100}, {0.2, ground, 160, 100}, {0.6, 300, 250, 90}, {1, 1000, 300, 80}};
    case Operation::Arrival:
        return {{0, ground, 140, 75}, {0.5, 300, 170, 75}, {1, 900, 200, 80}};
    case Operation::TouchAndGo:
        // Between 0.45 and 0.55 of the distance the height stays at the floor while the power goes
        // from 75 to 95: the touch, the roll and the new climb.
        return {{0, 300, 200, 80}, {0.45, ground, 140, 75}, {0.55, ground, 150, 95}, {1, 300, 200, 85}};
    }
    return {};
}

// n points along the shape (its own points when n is its size), the last at the distance given,
// each line between two of them then cut into the case's pieces.
Dravik_Chunk_FlightProfile::SegmentArray ProfilePoints(const Case &c, double lastDistance, int32_t n) {
    const std::vector<ShapePoint> shape = Shape(c);
    // The points as distances along the track (metres), heights, airspeeds and powers.
    std::vector<ShapePoint> along;
    for (int32_t i = 0; i < n; ++i) {
        ShapePoint p = shape.back();
        // With the shape's own number of points its corners are used as they are. Any other
        // number, such as a limit, spreads the points evenly, and they then need not fall on the
        // corners.
        if (n == static_cast<int32_t>(shape.size())) {
            p = shape[static_cast<size_t>(i)];
        } else {
            const double f = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
            // Takes the first line whose end is not before f. On a departure with 11 points, point
            // 4 has f = 0.4, halfway along the line from 0.2 to 0.6: the airspeed is 160 + 0.5 x
            // 90 = 205, and the power is the 100 of the line's start.
            for (size_t k = 1; k < shape.size(); ++k)
                if (f <= shape[k].Fraction) {
                    const ShapePoint &a = shape[k - 1], &b = shape[k];
                    const double t =
                        b.Fraction > a.Fraction ? (f - a.Fraction) / (b.Fraction - a.Fraction) : 0;
                    p = {f, a.Height + t * (b.Height - a.Height), a.Airspeed + t * (b.Airspeed - a.Airspeed),
                         a.Power};
                    break;
                }
        }
        // From here on the field holds metres. The last point takes the given distance itself, so
        // that a profile meant to end with its track does so without depending on a product.
        p.Fraction = i + 1 == n ? lastDistance : p.Fraction * lastDistance;
        along.push_back(p);
    }
    std::vector<ShapePoint> cut;
    for (size_t i = 0; i < along.size(); ++i) {
        // A line from rest is the take-off roll, which the airfield model lays out from its two
        // ends (its ground-roll excess over thirds of it, the speed adjustment at its end): it
        // stays whole.
        if (i > 0 && c.ProfileLinePieces > 1 && along[i - 1].Airspeed > 0) {
            const ShapePoint &a = along[i - 1], &b = along[i];
            for (int k = 1; k < c.ProfileLinePieces; ++k) {
                // Cut points go to whole feet. A line from 600 m to 1800 m in two pieces has its
                // middle at 1200 m, or 3937.008 ft, which becomes 3937 ft, 1199.9976 m.
                const double d =
                    std::round((a.Fraction + k * (b.Fraction - a.Fraction) / c.ProfileLinePieces) / Foot) *
                    Foot;
                // The share is worked out again from the rounded distance, so the point stays on
                // the line between its neighbours and the cut does not bend the profile. Unlike
                // the spreading above, the power is interpolated too.
                const double t = b.Fraction > a.Fraction ? (d - a.Fraction) / (b.Fraction - a.Fraction) : 0;
                cut.push_back({d, a.Height + t * (b.Height - a.Height),
                               a.Airspeed + t * (b.Airspeed - a.Airspeed),
                               a.Power + t * (b.Power - a.Power)});
            }
        }
        cut.push_back(along[i]);
    }
    Dravik_Chunk_FlightProfile::SegmentArray points;
    for (const ShapePoint &p : cut) {
        Dravik_FlightProfileSegment point;
        point.SetDistance(p.Fraction);
        point.SetAltitude(Dravik_Altitude(p.Height, Dravik_AltitudeReference_AGL));
        point.SetAirspeed(p.Airspeed);
        // Power::Fixed replaces the shape's level with the aircraft's one fixed setting.
        // FixedOffTheData keeps the shape's level, which is what makes it miss the data.
        point.SetNoisefilePowerSetting(
            PowerToken(c, c.Powers == Power::Fixed ? FixedPowerOf(FlightAircraft(c)) : p.Power));
        points.Append(point);
    }
    return points;
}

void AddFlights(Dravik_Case &aCase, const Case &c) {
    // Indexed by the operation's number, so the order here must follow that of the Operation
    // enumerators.
    static const Dravik_FlightTrackTypeType types[] = {Dravik_FlightTrackType_Departure,
                                                       Dravik_FlightTrackType_Arrival,
                                                       Dravik_FlightTrackType_ClosedPattern};
    Dravik_Chunk_FlightTrack *track = AddTrack(aCase, types[static_cast<int>(c.Kind)]);
    Named(c, track, std::string(NameOf(c.Kind)) + "09");
    track->SetPath(TrackPath(c));
    const double length = PathLength(track->GetPath());
    // Inside, the profile ends at three quarters of the track in whole metres: for a track of
    // 7777.77 m at 5833 m. Beyond, it runs 300 m past the end.
    const double last = c.End == ProfileEnd::Inside       ? std::round(0.75 * length)
                        : c.End == ProfileEnd::AtTrackEnd ? length
                                                          : length + 300;
    const char *aircraft = FlightAircraft(c);
    Dravik_Chunk_FlightProfile *profile = AddProfile(aCase, aircraft, {}, track);
    Named(c, profile, std::string(NameOf(c.Kind)) + "PROF");
    profile->SetSegments(ProfilePoints(
        c, last,
        CountOf(c, Limited::ProfilePoints, static_cast<int32_t>(Shape(c).size()), tessam::kMaxFlightSegments,
                Dravik_GetTessamLimit_MaxNumFlightProfileSegments())));
    profile->SetNumOperations_Day(OperationsPerDay(c));
    profile->SetNumOperations_Night(OperationsPerDay(c) / 4);
    // The twin repeats the profile under its own name in small letters, as depprof beside depPROF.
    // It shares the track and the points but has one operation a day times the factor, whatever
    // count the case asks for.
    if (c.Letters == Names::DifferOnlyInCase) {
        Dravik_Chunk_FlightProfile *twin = AddProfile(aCase, aircraft, {}, track);
        KV_String lower = profile->GetInstanceName();
        std::string text(lower.GetCharPtr(), static_cast<size_t>(lower.GetLength()));
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char ch) { return std::tolower(ch); });
        twin->SetInstanceName(KV_String(text.c_str()));
        twin->SetSegments(profile->GetSegments());
        twin->SetNumOperations_Day(c.CountFactor);
    }
}

void AddRunups(Dravik_Case &aCase, const Case &c, const PlaceOnPlane &at) {
    Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(aCase);
    Named(c, pad, "PAD1");
    pad->SetLocation(at(1500, -800));
    Dravik_Chunk_StaticProfile *runup = Dravik_AddStaticProfile(aCase);
    Named(c, runup, "RUN16");
    // The profile refers to its pad by id, so the pad has to exist first.
    runup->SetStaticPad(pad->GetInstanceId());
    runup->SetHeading(90);
    runup->SetAircraft("FX-16");
    // Engine, suppressor and power units are looked up in this order because each default depends
    // on the choices before it.
    runup->SetEngine(Dravik_GetDefaultEngine_Static("FX-16"));
    runup->SetNoiseSuppressor(Dravik_GetDefaultNoiseSuppressor_Static("FX-16", runup->GetEngine()));
    runup->SetPowerUnits(
        Dravik_GetDefaultPowerUnits_Static("FX-16", runup->GetEngine(), runup->GetNoiseSuppressor()));
    const int32_t n = CountOf(c, Limited::RunupSteps, 2, tessam::kMaxStaticSegments,
                              Dravik_GetTessamLimit_MaxNumStaticProfileSegments());
    // The steps alternate between power 80 for 300 and 95 for 120, and each has the same counts.
    // RunupCountsOnTheProfile relies on that equality when it moves the counts to the profile.
    KV_Array<Dravik_StaticProfileSegment> steps(n);
    for (int32_t i = 0; i < n; ++i) {
        steps[i].SetNoisefilePowerSetting(
            PowerToken(c, c.Powers == Power::Fixed ? FixedPowerOf("FX-16") : 80 + 15 * (i % 2)));
        steps[i].SetNumEngines(1);
        steps[i].SetNumOperations_Day(OperationsPerDay(c));
        steps[i].SetNumOperations_Night(OperationsPerDay(c) / 2);
        steps[i].SetDuration(i % 2 ? 120 : 300);
    }
    runup->SetSegments(steps);
}

// An airspace's aircraft with the power and airspeed it flies there, in its noise data's own units.
struct AirspaceFlight {
    const char *Aircraft;
    double Power;
    double Airspeed; // knots
    // Yearly sorties for each operation of the other kinds.
    double SortiesPerOperation;
};

void AddAirspaceProfile(Dravik_Case &aCase, const Case &c, const std::string &name,
                        const AirspaceFlight &flight, const KV_UID &areaOrRoute) {
    const char *aircraft = flight.Aircraft;
    Dravik_Chunk_TrainingProfile *profile = Dravik_AddTrainingProfile(aCase);
    Named(c, profile, name);
    profile->SetAircraft(aircraft);
    // As for a run-up, the aircraft determines the default engine and both determine the power
    // units. The route and area model's own flavor of the noise data is asked for.
    profile->SetEngine(Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Rivvel, aircraft));
    profile->SetPowerUnits(
        Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Rivvel, aircraft, profile->GetEngine()));
    profile->SetNoisefilePowerSetting(
        PowerToken(c, c.Powers == Power::Fixed ? FixedPowerOf(aircraft) : flight.Power));
    profile->SetAreaOrRoute(areaOrRoute);
    profile->SetAirspeed(flight.Airspeed);
    profile->SetStandoffDistance(1000);
    profile->SetAirTime(90);
    profile->SetNumOperations_Day(flight.SortiesPerOperation * OperationsPerDay(c));
    profile->SetNumOperations_Night(flight.SortiesPerOperation * OperationsPerDay(c) / 3);
    KV_Array<Dravik_TrainingProfileAltitudeBand> bands(2);
    // The two bands meet at 600 and start at 150, the floor that AddRoute and AddArea set, so the
    // profile does not fly below its airspace.
    bands[0] = AGLAltitudeBand(150, 600, 1);
    bands[1] = AGLAltitudeBand(600, 1500, 2);
    profile->SetAltitudeBands(bands);
}

void AddRoute(Dravik_Case &aCase, const Case &c, const PlaceOnPlane &at) {
    Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(aCase);
    Named(c, route, "MTR1");
    // The route passes over the points of interest about the reference point.
    const KV_Point<double> corners[] = {{-5000, 600}, {0, 900}, {4500, -600}};
    // The leg before the turn cut into the case's pieces, each cut a point without a turn of its
    // own at a whole foot east of the reference point: the route flies over every point of that
    // leg, while a turn's arc aims at the point after it, which a cut after the turn would move.
    struct RoutePoint {
        KV_Point<double> At;
        bool Turns;
    };
    std::vector<RoutePoint> points{{corners[0], true}};
    const KV_Point<double> &a = corners[0], &b = corners[1];
    for (int k = 1; k < c.LegPieces; ++k) {
        // With two pieces the middle east of the leg is -2500 m, or -8202.1 ft, which becomes
        // -8202 ft, about -2499.97 m. The north is then read off the line at that x, so rounding
        // moves the point along the leg and not off it.
        const double x = std::round((a.x + k * (b.x - a.x) / c.LegPieces) / Foot) * Foot;
        points.push_back({{x, a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x)}, false});
    }
    points.push_back({corners[1], true});
    points.push_back({corners[2], true});
    KV_Array<Dravik_MilitaryTrainingRouteSegment> segments(static_cast<int32_t>(points.size()));
    for (int32_t i = 0; i < segments.GetLength(); ++i) {
        const RoutePoint &point = points[static_cast<size_t>(i)];
        segments[i].SetLocation(at(point.At.x, point.At.y));
        segments[i].SetLeftWidth(1500);
        segments[i].SetRightWidth(1500);
        // A radius of 0 marks a cut point, at which the route goes straight on; the corners have
        // 2000 m.
        segments[i].SetTurnRadius(point.Turns ? 2000 : 0);
        segments[i].SetFloor(Dravik_Altitude(150, Dravik_AltitudeReference_AGL));
        segments[i].SetTurnExitFloor(Dravik_Altitude(150, Dravik_AltitudeReference_AGL));
    }
    route->SetSegments(segments);
    // The turboprop at its low-level cruise power (ESHP), within its noise data's powers, and flown by
    // the hundred: a yearly average of fewer sorties stays below the route model's cut-off everywhere.
    AddAirspaceProfile(aCase, c, "MTRP", {"CX-130", 2000, 250, 200}, route->GetInstanceId());
}

void AddArea(Dravik_Case &aCase, const Case &c, const PlaceOnPlane &at) {
    Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(aCase);
    Named(c, area, "MOA1");
    KV_Array<KV_Point<double>> ring(5);
    ring[0] = at(-4500, -4500);
    ring[1] = at(-500, -4500);
    ring[2] = at(-500, -1000);
    ring[3] = at(-4500, -1000);
    // The ring is closed by repeating its first point, taken from the stored value so that both
    // are equal to the last bit.
    ring[4] = ring[0];
    area->SetPoints(ring);
    area->SetFloor(Dravik_Altitude(150, Dravik_AltitudeReference_AGL));
    area->SetCeiling(Dravik_Altitude(3000, Dravik_AltitudeReference_AGL));
    // Sorties of an area come by the score.
    AddAirspaceProfile(aCase, c, "MOAP", {"FX-16", 85, 400, 20}, area->GetInstanceId());
}

void AddAttackRun(Dravik_Case &aCase, const Case &c, const Dravik_Chunk_Target *target,
                  const std::string &name, const char *aircraft, const char *munition, double heading) {
    Dravik_Chunk_AttackRun *run = AddRangeAttackRun(aCase, target, aircraft, munition, heading);
    Named(c, run, name);
    // Rounds a year: none, one, a few hundred, and the most the page takes.
    const long rounds[] = {0, 1, 370, 1000000};
    run->SetNumberOfRoundsFiredPerYear(
        std::lround(static_cast<double>(rounds[static_cast<int>(c.Count)]) * c.CountFactor));
    run->SetPercentOfOperations_Night(10);
}

void AddGunnery(Dravik_Case &aCase, const Case &c, const PlaceOnPlane &at) {
    // Both gunnery kinds fire at one target, so a case with both has two runs on the same range.
    Dravik_Chunk_Target *target = Dravik_AddTarget(aCase);
    Named(c, target, "RANGE");
    target->SetLocation(at(2000, 2000));
    if (c.Models & Gunnery)
        AddAttackRun(aCase, c, target, "PASS2", "GX-20 STRAFER", "CANNON S", 75);
    if (c.Models & GunnerySupersonic)
        AddAttackRun(aCase, c, target, "PASS1", "GX-10 GUNSHIP", "CANNON A", 345);
}

void AddPointsOfInterest(Dravik_Case &aCase, const Case &c, const PlaceOnPlane &at) {
    const int32_t n = CountOf(c, Limited::PointsOfInterest, 3, tessam::kMaxPoints,
                              Dravik_GetTessamMaxNumPointsOfInterest());
    for (int32_t i = 0; i < n; ++i) {
        Dravik_Chunk_PointOfInterest *poi = Dravik_AddPointOfInterest(aCase);
        char name[16];
        // At least three digits keep the names sorted in the order of their making.
        std::snprintf(name, sizeof name, "P%03d", i + 1);
        Named(c, poi, name);
        // A spiral out from the reference point, inside the grid.
        const double angle = i * 2.39996, radius = 300 + 45.0 * i;
        poi->SetLocation(at(radius * std::cos(angle), radius * std::sin(angle)));
        poi->SetHeight(1.2);
    }
    if (c.Letters == Names::DifferOnlyInCase) {
        Dravik_Chunk_PointOfInterest *school = Dravik_AddPointOfInterest(aCase);
        // These names are set directly and not through Named, so the pair differs in nothing but
        // its case. Their places differ, to show which of the two a result belongs to.
        school->SetInstanceName("School");
        school->SetLocation(at(900, 900));
        Dravik_Chunk_PointOfInterest *twin = Dravik_AddPointOfInterest(aCase);
        twin->SetInstanceName("SCHOOL");
        twin->SetLocation(at(-900, 900));
    }
}

void SetMetric(Dravik_Case &aCase, const Case &c) {
    // Called after the profiles have been added, because the metrics of one profile's events refer
    // to a profile by its id.
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetNoiseMetric(c.Metric);
    // The route model leaves out what lies below its cut-off: the corpus's small operations reach
    // the grid only with a low one.
    run->SetRivvelNoiseCalculationCutoff(35);
    if (TESSAM_DoesNoiseMetricHaveAdditionalIntegerParameter(c.Metric))
        run->SetNoiseMetric_AdditionalIntegerParameter(65);
    if (TESSAM_DoesNoiseMetricHaveAdditionalHourParameter(c.Metric))
        run->SetNoiseMetric_AdditionalHourParameter(8);
    const auto flights = Dravik_GetFlightProfiles(aCase);
    const auto runups = Dravik_GetStaticProfiles(aCase);
    // Leaves the metric without its profile on purpose, for the "choice-no-profile" rows.
    if (!c.MetricProfileNamed)
        return;
    // The first flight profile is taken. The metrics that accept either kind fall back to the
    // first run-up when the case has no flight.
    if (TESSAM_DoesNoiseMetricHaveAdditionalFlightProfileParameter(c.Metric) && flights.IsValid())
        run->SetNoiseMetric_AdditionalFlightProfileParameter(flights.Value()->GetInstanceId());
    if (TESSAM_DoesNoiseMetricHaveAdditionalFlightOrStaticProfileParameter(c.Metric)) {
        if (flights.IsValid())
            run->SetNoiseMetric_AdditionalFlightOrStaticProfileParameter(flights.Value()->GetInstanceId());
        else if (runups.IsValid())
            run->SetNoiseMetric_AdditionalFlightOrStaticProfileParameter(runups.Value()->GetInstanceId());
    }
}

// Levels the metric's grids reach: counts and minutes for the metrics of events above a level,
// event levels for the single-event metrics, the gunnery's C-weighted levels, and day-night levels
// for the rest.
KV_Array<double> ContourLevels(TESSAM_NoiseMetricType metric) {
    // The order of the tests below decides: CDNL is asked for by name first, then a unit other
    // than dB, and only then the single-event metrics. The levels set here stand when none of them
    // applies.
    std::vector<double> chosen{40, 45, 50, 55, 60, 65};
    if (metric == TESSAM_NoiseMetric_CDNL)
        chosen = {5, 10, 15, 20, 25, 30};
    else if (TESSAM_GetNoiseMetricUnits(metric) != KV_String("dB"))
        chosen = {0.5, 1, 2, 5, 10};
    else if (TESSAM_GetNoiseMetricGridCombiningMethod(metric) ==
                 TESSAM_NoiseMetricGridCombiningMethod_Maximum ||
             metric == TESSAM_NoiseMetric_SEL || metric == TESSAM_NoiseMetric_SELALL ||
             metric == TESSAM_NoiseMetric_SELR || metric == TESSAM_NoiseMetric_SELU ||
             metric == TESSAM_NoiseMetric_SELA)
        chosen = {70, 80, 90, 100, 110};
    KV_Array<double> levels(static_cast<int32_t>(chosen.size()));
    for (size_t i = 0; i < chosen.size(); ++i)
        levels[static_cast<int32_t>(i)] = chosen[i];
    return levels;
}

Dravik_NoiseModelIdSet ModelsOf(const Case &c) {
    // Six kinds of operation fold into three noise models: flights and run-ups share one, routes
    // and areas another, the two gunnery kinds the third. One kind of a family is enough to switch
    // its model on.
    uint32_t ids = 0;
    if (c.Models & Airfield)
        ids |= Dravik_NoiseModelId_Tessam;
    if (c.Models & Airspace)
        ids |= Dravik_NoiseModelId_Rivvel;
    if (c.Models & BothGunnery)
        ids |= Dravik_NoiseModelId_Brisan;
    return Dravik_NoiseModelIdSet(ids);
}

// Both terrain grids built by the case library over the noise grid's area (the area they follow by
// default), at a spacing in round feet or round metres, the case's short distances in that unit: a slope
// rising 30 m to the north-east and soft ground on its northern half. The grid files lie beside the case,
// named after it.
void BuildTerrain(Dravik_Case &aCase, const Case &c, const fs::path &folder, const std::string &fileBase) {
    const bool feet = c.Ground == Terrain::GridsInFeet;
    // This replaces the short-distance unit that SetUnits chose, so a metric case with grids in
    // feet shows its short distances in feet. OtherUnitsSetting turns the choice around here as
    // well.
    UseShortDistanceUnits(feet != c.OtherUnitsSetting ? "ft" : "m");
    // In metres the spacing is 150 and the half width 8000; in feet they are 500 and 26000, or
    // 152.4 m and 7924.8 m at 0.3048 m to the foot.
    const double spacing = feet ? 500 * Foot : 150, half = feet ? 26000 * Foot : 8000;
    Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(aCase);
    elevation->SetGridSpacing_Manual(spacing);
    const float base = static_cast<float>(c.Place.ElevationMetres);
    Dravik_ElevationDataSourceList slope;
    // The corners lie 100 m beyond the half width. The south-west one is at the site's elevation,
    // its two neighbours 15 m higher and the north-east one 30 m higher, which makes a plane
    // slope.
    slope.SetSources({ManualElevation({{{-half - 100, -half - 100}, base},
                                       {{half + 100, -half - 100}, base + 15},
                                       {{-half - 100, half + 100}, base + 15},
                                       {{half + 100, half + 100}, base + 30}})});
    elevation->SetElevationDataSourceList(slope);
    Dravik_Chunk_Impedance *impedance = Dravik_GetImpedance(aCase);
    impedance->SetGridSpacing_Manual(spacing);
    Dravik_ImpedanceDataSourceList soft;
    soft.SetSources({ManualImpedance(
        {{{-half - 100, 0}, {half + 100, 0}, {half + 100, half + 100}, {-half - 100, half + 100}}}, 10.0)});
    impedance->SetImpedanceDataSourceList(soft);

    Dravik_TerrainGridHooks &hooks = Dravik_GetTerrainGridHooks();
    // The hooks are shared, so the caller's are kept for putting back. The function set below
    // captures locals by reference and would be left pointing at dead ones if it outlived this
    // call.
    const Dravik_TerrainGridHooks previous = hooks;
    const fs::path elv = folder / (fileBase + ".elv"), imp = folder / (fileBase + ".imp");
    hooks.GetGridFileName = [&](Dravik_TerrainFamily family) {
        return Name(family == Dravik_TerrainFamily::Elevation ? elv : imp);
    };
    // The caches are emptied so that a grid left from an earlier case is not taken for this one's.
    for (Dravik_TerrainFamily family : {Dravik_TerrainFamily::Elevation, Dravik_TerrainFamily::Impedance})
        Dravik_GetTerrainGridCache(family) = Dravik_TerrainGridCache();
    try {
        Dravik_ElevationGrid_CreateGrid();
        Dravik_ImpedanceGrid_CreateGrid();
    } catch (...) {
        // The hooks are restored on failure as well, before the exception goes on to the caller.
        hooks = previous;
        throw;
    }
    hooks = previous;
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetElevationAndImpedance_Use(true);
    // The run gets bare file names without the folder. The case and its grids can therefore be
    // moved together.
    run->SetElevation_File(Name(elv.filename()));
    run->SetImpedance_File(Name(imp.filename()));
}

// The run steps that start the programs of the skipped models: the rest of the run is performed.
void SkipRunSteps(Dravik_Case &aCase, const Case &c) {
    // Without anything to skip the run's own selection of steps stays as it is, and is not set to
    // manual with an empty mask.
    if (!c.RunStepsSkipped)
        return;
    // Steps are skipped by family: naming flights alone skips the whole airfield model, run-ups
    // included.
    uint32_t mask = 0;
    if (c.RunStepsSkipped & Airfield)
        mask |= Dravik_RunStepTypeToId(Dravik_RunStep_RunTessam);
    if (c.RunStepsSkipped & Airspace)
        mask |= Dravik_RunStepTypeToId(Dravik_RunStep_RunRivvel);
    if (c.RunStepsSkipped & BothGunnery)
        mask |= Dravik_RunStepTypeToId(Dravik_RunStep_RunBrisan);
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetStepsToRunSelectionMethod(Dravik_Chunk_Run::StepsToRunSelectionMethod_Manual);
    run->SetManualStepsToSkip(mask);
}

// The scenario scales the day, evening and night operations of every flight, run-up and airspace
// profile by the factor.
void ScaleOperations(Dravik_Chunk_Scenario &scenario, double factor) {
    using Action = Dravik_CaseModifierAction;
    const Action::TypeIdType kinds[] = {Action::TypeId_ScaleFlightProfileOperations,
                                        Action::TypeId_ScaleStaticProfileOperations,
                                        Action::TypeId_ScaleTrainingProfileOperations};
    KV_Array<Action> actions(static_cast<int32_t>(std::size(kinds)));
    for (int32_t k = 0; k < actions.GetLength(); ++k) {
        Action action(kinds[k]);
        auto *scale = dynamic_cast<Dravik_CaseModifierActionImp_ScaleItemOperations *>(action.RWAccessImp());
        // A kind of action without these factors would leave its operations unscaled, so it is
        // reported at once instead of giving a wrong comparison later.
        if (!scale)
            throw std::logic_error("a scaling action without its factors");
        scale->DayFactor = scale->EveningFactor = scale->NightFactor = factor;
        // The action is changed first and stored afterwards, so that the array receives it with
        // its factors.
        actions[k] = action;
    }
    Dravik_CaseModifier modifier;
    modifier.SetActions(actions);
    scenario.SetCaseModifier(modifier);
}

// The case file loaded by the case library into a case of its own and saved again over itself, in
// the forms the case asks for, one after the other.
void Resave(const Case &c, const fs::path &file) {
    std::vector<Dravik_CaseFileFormatType> forms;
    if (c.Resaved == Reopened::AsBinary || c.Resaved == Reopened::AsBinaryThenXml)
        forms.push_back(Dravik_CaseFileFormat_Binary);
    if (c.Resaved == Reopened::AsXml || c.Resaved == Reopened::AsBinaryThenXml)
        forms.push_back(Dravik_CaseFileFormat_XML);
    // With no form asked for the loop does nothing. For binary and then XML, the second round
    // loads what the first one saved, so the case passes through both formats.
    for (const Dravik_CaseFileFormatType form : forms) {
        Dravik_Case &reopened = FreshCurrentCase();
        Dravik_LoadCase(Name(file), reopened);
        Dravik_SaveCase(Name(file), reopened, form);
    }
}

std::string ReplacedEverywhere(std::string text, const std::string &from, const std::string &to) {
    // The search goes on behind the inserted text, so a replacement that contains the text it
    // replaces is not found again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A static profile of an earlier version held its counts on the profile, not on each step: every
// step's counts go, and the profile takes the one count all its steps share.
std::string RunupCountsOnTheProfile(std::string text) {
    const std::string opening = "<sequence name='StaticProfiles'>";
    const size_t from = text.find(opening);
    if (from == std::string::npos)
        return text;
    size_t to = from + opening.size();
    // Finds the end of the list by counting: an opening tag before the next closing one goes a
    // level deeper, a closing one comes back up. The steps inside the profiles are sequences
    // themselves, so the first closing tag is not the end. A text that runs out of closing tags is
    // returned unchanged.
    for (int depth = 1; depth > 0 && to != std::string::npos;) {
        const size_t open = text.find("<sequence", to), close = text.find("</sequence>", to);
        if (close == std::string::npos)
            return text;
        if (open != std::string::npos && open < close) {
            ++depth;
            to = open + 1;
        } else {
            --depth;
            to = close + 1;
        }
    }
    // The cut falls one character into the last closing tag, after its "<". The rest of the tag
    // begins the text behind it, so the parts fit together again at the end.
    std::string profiles = text.substr(from, to - from);
    std::smatch day, night;
    static const std::regex dayCount(R"(<float name='NumOperations_Day' value='([^']*)'/>)"),
        nightCount(R"(<float name='NumOperations_Night' value='([^']*)'/>)");
    // The first counts found stand for all steps, as AddRunups writes them equal. Without either
    // count the text is returned as it came.
    if (!std::regex_search(profiles, day, dayCount) || !std::regex_search(profiles, night, nightCount))
        return text;
    const std::string counts = "<float name='NumOperations_Day' value='" + day[1].str() +
                               "'/><float name='NumOperations_Evening' value='0'/><float "
                               "name='NumOperations_Night' value='" +
                               night[1].str() + "'/>";
    // This takes the evening counts away with the others. The new text gives the evening as 0,
    // which is right for these cases because AddRunups sets none.
    profiles =
        std::regex_replace(profiles, std::regex(R"(\s*<float name='NumOperations_\w+' value='[^']*'/>)"), "");
    // The counts go in front of the power units, which stand on the profile and not on its steps,
    // so they land at the profile's level.
    profiles = std::regex_replace(profiles, std::regex("<text name='PowerUnits' "),
                                  counts + "<text name='PowerUnits' ");
    return text.substr(0, from) + profiles + text.substr(to);
}

// The case file in the keys an earlier version wrote: the airspace lists under their older names,
// powers under their older keys, the scenarios without their scalings, a run-up's counts on its
// profile.
std::string OlderKeys(std::string text) {
    text = RunupCountsOnTheProfile(text);
    text = std::regex_replace(text, std::regex(R"(\s*<float name='ScalingFactor_\w+' value='[^']*'/>)"), "");
    text =
        ReplacedEverywhere(text, "<sequence name='AirspaceProfiles'>", "<sequence name='TrainingProfiles'>");
    text = ReplacedEverywhere(text, "<sequence name='MilitaryOperationsAreas'>",
                              "<sequence name='MilitaryOperatingAreas'>");
    // Only the values 0 and 2 have a word here; the key stays as it is for another value.
    text = std::regex_replace(text, std::regex("<int name='Interpolation' value='0'/>"),
                              "<text name='InterpolationCode' value='Variable'/>");
    text = std::regex_replace(text, std::regex("<int name='Interpolation' value='2'/>"),
                              "<text name='InterpolationCode' value='fixed'/>");
    // The quote after Power belongs to the pattern and keeps longer keys such as PowerUnits from
    // being renamed.
    return ReplacedEverywhere(text, "<float name='Power' value=", "<float name='PowerLevel' value=");
}

// The case file without some of the keys a script or converter might not write: three of a fixed
// list, drawn by the case's seed.
std::string KeysLeftOut(std::string text, uint64_t seed) {
    static const std::vector<std::string> keys{"CaseNotes",
                                               "MagneticDeclination",
                                               "AnnualOperatingDays",
                                               "AverageFlyingDaysPerMonth",
                                               "NumOperations_Evening",
                                               "StandoffDistance",
                                               "AirTime",
                                               "ReferencePointName",
                                               "Heading",
                                               "NumEngines",
                                               "Sigma",
                                               "ManualHumidity"};
    // The generator starts from the case's seed, so a case loses the same keys each time it is
    // written.
    Draw draw(seed);
    for (int i = 0; i < 3; ++i) {
        // Nothing keeps a key from being drawn twice, and one that the case does not contain
        // changes nothing, so fewer than three may go.
        const std::string &key = keys[draw.Below(keys.size())];
        // The pattern takes the line break and the indentation with the element, so no blank line
        // stays behind, and it removes the key from all objects that have it. Keys that hold a
        // list or span lines do not match.
        text = std::regex_replace(text, std::regex(R"(\n\s*<\w+ name=')" + key + R"(' value='[^']*'/>)"), "");
    }
    return text;
}

} // namespace

// Cases near each choice a model of the run needs: a metric of one profile's events without its
// profile, the terrain files gone, a metric that one model with operations does not compute, each
// with the model's run step performed and skipped. The case check refuses those a model would stop
// on, and passes those the run leaves the model out of.
void AddRunChoiceRows(CaseList &list) {
    for (int32_t m = 0; m < TESSAM_NoiseMetric_Num; ++m) {
        const auto metric = static_cast<TESSAM_NoiseMetricType>(m);
        // Metrics that need no profile are passed over, as leaving it out would change nothing for
        // them.
        if (!TESSAM_DoesNoiseMetricHaveAdditionalFlightProfileParameter(metric) &&
            !TESSAM_DoesNoiseMetricHaveAdditionalFlightOrStaticProfileParameter(metric))
            continue;
        // The pair of rows differs in the skipped step alone, so a different answer of the case
        // check can be put down to it.
        for (const uint32_t skipped : {0u, Airfield})
            list.Add("choice-no-profile-" + MetricName(metric) + (skipped ? "-tessam-skipped" : ""), Airfield,
                     [metric, skipped](Case &c) {
                         c.Metric = metric;
                         c.MetricProfileNamed = false;
                         c.RunStepsSkipped = skipped;
                     });
    }
    for (const uint32_t models : {Airfield, BothGunnery, Airfield | Gunnery})
        list.Add("choice-no-terrain-files-" + ModelsName(models), models, [](Case &c) {
            c.Ground = Terrain::GridsInMetres;
            // The grids are still built and named in the run; WriteCase deletes the files after
            // the case has been saved.
            c.TerrainFilesPresent = false;
        });
    const struct {
        const char *Name;
        uint32_t Models, Skipped;
        TESSAM_NoiseMetricType Metric;
    } mixes[] = {
        {"choice-nef-beside-routes", Flights | Routes, 0, TESSAM_NoiseMetric_NEF},
        {"choice-nef-beside-routes-rivvel-skipped", Flights | Routes, Airspace, TESSAM_NoiseMetric_NEF},
        {"choice-leq24-beside-flights", Flights | Routes, 0, TESSAM_NoiseMetric_LEQ24},
        {"choice-dnl-beside-gunnery", Flights | Gunnery, 0, TESSAM_NoiseMetric_DNL},
        {"choice-dnl-beside-gunnery-brisan-skipped", Flights | Gunnery, BothGunnery, TESSAM_NoiseMetric_DNL},
        {"choice-cdnl-beside-flights", Flights | Gunnery, 0, TESSAM_NoiseMetric_CDNL},
    };
    for (const auto &mix : mixes)
        list.Add(mix.Name, mix.Models, [&mix](Case &c) {
            c.Metric = mix.Metric;
            c.RunStepsSkipped = mix.Skipped;
        });
}

std::vector<Case> AllCases() {
    // The order is part of the result: cases are numbered by their place in the list, so new rows
    // belong at the end.
    CaseList list;
    list.Add("base", Flights);
    AddModelRows(list);
    AddMetricRows(list);
    AddUnitRows(list);
    AddSiteRows(list);
    AddCoordinateRows(list);
    AddTrackRows(list);
    AddTrackEndRows(list);
    AddBelowSeaLevelGroundRows(list);
    AddPowerRows(list);
    AddCountRows(list);
    AddLimitRows(list);
    AddTerrainRows(list);
    AddFileRows(list);
    AddNameRows(list);
    AddMixedRows(list, 40);
    AddFixedOffTheDataRows(list);
    AddRunChoiceRows(list);
    return list.Cases;
}

int ProfileLines(const Case &c) {
    // A line joins two neighbouring points: three for a departure or a touch and go, two for an
    // arrival. The cuts of ProfileLinePieces are not counted.
    return static_cast<int>(Shape(c).size()) - 1;
}

std::string Describe(const Case &c) {
    // The dimensions of the base list are always named, while special settings appear only when
    // they differ from their default, which keeps the line of an ordinary case short.
    return ModelsName(c.Models) + " " + MetricName(c.Metric) + " " + NameOf(c.UnitSystem) + " site(" +
           Number(c.Place.Longitude) + "," + Number(c.Place.Latitude) + "," +
           Number(c.Place.ElevationMetres) + "m) " + NameOf(c.Positions) + " " + NameOf(c.Path) +
           (c.Path == Track::Straight ? "-" + Number(c.StraightLength) + "m" : std::string()) + " " +
           NameOf(c.Kind) + " " + NameOf(c.End) + " " + NameOf(c.Floor) + " power-" + NameOf(c.Powers) +
           " count-" + NameOf(c.Count) + " " + NameOf(c.Size) +
           (c.Size != Limits::Ordinary ? std::string("-") + NameOf(c.Which) + "-" + NameOf(c.From)
                                       : std::string()) +
           " terrain-" + NameOf(c.Ground) + " " + NameOf(c.Form) + " names-" + NameOf(c.Letters) +
           " grid-step-" + std::to_string(c.GridSpacingStep) +
           (c.LegPieces != 1 ? " leg-pieces-" + std::to_string(c.LegPieces) : std::string()) +
           (c.ProfileLinePieces != 1 ? " profile-line-pieces-" + std::to_string(c.ProfileLinePieces)
                                     : std::string()) +
           (c.OtherUnitsSetting ? " units-setting-swapped" : "") + ResavedName(c.Resaved) +
           (c.CountFactor != 1 ? " counts-x" + Number(c.CountFactor) : std::string()) +
           (c.ScenarioFactor != 1 ? " scenario-x" + Number(c.ScenarioFactor) : std::string()) +
           (c.OperationsDeck.empty() ? "" : " operations-imported") +
           (c.RouteDeck.empty() ? "" : " route-deck-imported") +
           (c.MetricProfileNamed ? "" : " no-metric-profile") +
           (c.TerrainFilesPresent ? "" : " no-terrain-files") +
           (c.RunStepsSkipped ? " skipped-runs-of-" + ModelsName(c.RunStepsSkipped) : "");
}

fs::path WriteCase(const Case &c, const fs::path &folder, const std::string &base) {
    // The library works on a current case, so the whole case is built in a fresh one. The
    // reference point is set first, because places and coordinates are reckoned from it.
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    site->SetReferencePointLocation(KV_Point<double>(c.Place.Longitude, c.Place.Latitude));
    site->SetReferencePointElevation(c.Place.ElevationMetres);
    site->SetNoiseModels(ModelsOf(c));
    site->SetCaseName(ObjectName(c, *site, "Corpus " + c.Name));
    site->SetSiteName(ObjectName(c, *site, "Field"));
    SetUnits(Dravik_GetMetrics(aCase), c);
    SetCoordinates(aCase, c);

    // Must follow SetCoordinates: the object takes its transformation now, and the places of
    // run-ups, airspaces, targets and points of interest are computed with it.
    const PlaceOnPlane at(aCase);
    // An operations deck stands in for the flights and run-ups built here, and a route deck below
    // for the routes and areas. Warnings of the import are collected and not looked at.
    if (!c.OperationsDeck.empty()) {
        Dravik_WarningSet warnings;
        Dravik_ReadCase_OPS(Name(c.OperationsDeck), aCase, 0, warnings);
    } else {
        if (c.Models & Flights)
            AddFlights(aCase, c);
        if (c.Models & Runups)
            AddRunups(aCase, c, at);
    }
    if (!c.RouteDeck.empty()) {
        Dravik_WarningSet warnings;
        Dravik_ReadCase_Rivvel3(Name(c.RouteDeck), aCase, warnings);
    } else {
        if (c.Models & Routes)
            AddRoute(aCase, c, at);
        if (c.Models & Areas)
            AddArea(aCase, c, at);
    }
    if (c.Models & BothGunnery)
        AddGunnery(aCase, c, at);
    // A case with an imported deck gets no points of interest from here.
    if (c.OperationsDeck.empty() && c.RouteDeck.empty())
        AddPointsOfInterest(aCase, c, at);
    // Follows the profiles, whether built or imported, because a metric may need the id of one.
    SetMetric(aCase, c);

    // A grid of 51 by 51 nodes about the reference point, its spacing in round feet or metres.
    const double spacing = c.UnitSystem == Units::English ? (700 + 100 * c.GridSpacingStep) * Foot
                                                          : 200 + 25 * c.GridSpacingStep;
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    grid->SetCenterLocation(KV_Point<double>(0, 0));
    grid->SetSpacing(KV_Point<double>(spacing, spacing));
    grid->SetNumPoints(KV_Point<int32_t>(51, 51));
    Dravik_GetContours(aCase)->SetContourLevels(ContourLevels(c.Metric));
    Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
    // Fixed weather keeps the results independent of any other source of weather data.
    weather->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
    weather->SetManualTemperature(15.0);
    weather->SetManualHumidity(70.0);
    weather->SetManualPressure(1013.25);
    // Counts on a fresh case already holding a scenario, which is renamed here and not added.
    Dravik_Chunk_Scenario *baseline = Dravik_GetScenarios(aCase).Value();
    baseline->SetFileIdName("Baseline");
    if (c.ScenarioFactor != 1)
        ScaleOperations(*baseline, c.ScenarioFactor);
    // Comes after the grid has been set, since the terrain grids follow its area, and after
    // SetUnits, whose short-distance unit it replaces.
    if (c.Ground != Terrain::Off)
        BuildTerrain(aCase, c, folder, base);
    SkipRunSteps(aCase, c);

    const fs::path file = folder / (base + ".dravik");
    const bool binary = c.Form == FileForm::Binary;
    // The older and the shortened forms are saved as XML like the plain one, because the edits
    // below work on that text.
    Dravik_SaveCase(Name(file), aCase, binary ? Dravik_CaseFileFormat_Binary : Dravik_CaseFileFormat_XML);
    if (c.Form == FileForm::OlderKeys)
        WriteFileBytes(file, OlderKeys(ReadFileBytes(file)));
    else if (c.Form == FileForm::KeysLeftOut)
        WriteFileBytes(file, KeysLeftOut(ReadFileBytes(file), c.Seed));
    // Runs after the edits, so a case in older keys is loaded from them and what the library made
    // of it is saved over the edited text. The reference aCase must not be used from here on, as a
    // resave begins a new current case.
    Resave(c, file);
    // Done last, when the case has been saved with the names of both files in its run.
    if (!c.TerrainFilesPresent)
        for (const char *extension : {".elv", ".imp"})
            fs::remove(folder / (base + extension));
    // Leaves an empty current case behind, so nothing of this one shows in what the caller does
    // next.
    FreshCurrentCase();
    return file;
}

} // namespace corpus
