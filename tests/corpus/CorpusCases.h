#pragma once
// The corpus of generated cases: a list of small cases, each a choice along every dimension an
// analyst's cases vary in (the models and their objects, the metric, the units, the site and its
// coordinate systems, the tracks and profiles, the powers and counts, the limits, the terrain, the
// file's form and version, the names), and the writer that turns one such choice into a case file
// through the case library. The list is the same on every machine: its fixed rows come first, then
// combinations drawn from a generator of fixed seed that uses no library distribution.

#include "TESSAM_NoiseMetric.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corpus {

// splitmix64: the same numbers on every machine and library, unlike the standard distributions.
class Draw {
public:
    explicit Draw(uint64_t seed) : State(seed) {}
    uint64_t Next() {
        uint64_t z = (State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
    template <class T> T Pick(const std::vector<T> &choices) { return choices[Below(choices.size())]; }

private:
    uint64_t State;
};

// The kinds of operation a case holds, one bit each.
enum Operations : uint32_t {
    Flights = 1,            // a flight profile on a track (Tessam)
    Runups = 2,             // a static run-up on a pad (Tessam)
    Routes = 4,             // an airspace profile on a training route (Rivvel)
    Areas = 8,              // an airspace profile in an operating area (Rivvel)
    Gunnery = 16,           // an attack run of a subsonic munition (Brisan)
    GunnerySupersonic = 32, // an attack run of a supersonic munition (Brisan, then Felmark)
};

enum class Units { English, Metric };
// Where the case shows positions: X-Y about the reference point in feet or metres, long-lat, UTM
// in the site's own zone, or UTM fixed to a neighbouring or a distant zone (the site outside it).
enum class Coordinates { LocalFeet, LocalMetres, Manual, UtmOwnZone, UtmNeighbourZone, UtmDistantZone };
enum class Track { Straight, Turning, AtSegmentLimit };
enum class Operation { Departure, Arrival, TouchAndGo };
// Where the profile's last point lies on its track, and whether it touches the ground (0 ft AGL).
enum class ProfileEnd { Inside, AtTrackEnd, BeyondTrackEnd };
enum class GroundContact { Touches, Airborne };
// A power level interpolated, fixed or left to the record, or no level (the noise data's own).
// Fixed is a fixed setting of the noise data; FixedOffTheData a level given FIXED that no fixed
// setting has, which the case check refuses for a run-up.
enum class Power {
    Interpolated,
    Fixed,
    RecordDecides,
    InterpolatedWithoutLevel,
    FixedWithoutLevel,
    FixedOffTheData
};
enum class Counts { Zero, One, Fraction, Large };
// The object counts and name lengths of the case: ordinary, each at its limit, one past it; the
// limit of every counted kind or of one alone, as the model's own table holds it or as the case
// check's declaration does (the two may differ).
enum class Limits { Ordinary, AtLimit, PastLimit };
enum class Limited { Everything, Names, ProfilePoints, RunupSteps, PointsOfInterest, TrackSegments };
enum class LimitSource { ModelTable, CaseCheck };
enum class Terrain { Off, GridsInFeet, GridsInMetres };
// The file as the library saves it, in the keys of an earlier version, or with keys left out.
enum class FileForm { Xml, Binary, OlderKeys, KeysLeftOut };
enum class Names { Plain, Accents, Quotes, Backslashes, DifferOnlyInCase };
// The case file as the generator saved it, or loaded by the case library and saved again in one
// form or both in turn (binary, then XML from the binary).
enum class Reopened { No, AsBinary, AsXml, AsBinaryThenXml };

struct Site {
    double Longitude = -86.5, Latitude = 35.2, ElevationMetres = 250;
};

struct Case {
    std::string Name;
    uint32_t Models = Flights;
    TESSAM_NoiseMetricType Metric = TESSAM_NoiseMetric_DNL;
    Units UnitSystem = Units::English;
    Site Place;
    Coordinates Positions = Coordinates::LocalFeet;
    Track Path = Track::Straight;
    double StraightLength = 6000; // metres, of a straight track
    Operation Kind = Operation::Departure;
    ProfileEnd End = ProfileEnd::Inside;
    GroundContact Floor = GroundContact::Touches;
    Power Powers = Power::Interpolated;
    Counts Count = Counts::One;
    Limits Size = Limits::Ordinary;
    Limited Which = Limited::Everything;
    LimitSource From = LimitSource::ModelTable;
    Terrain Ground = Terrain::Off;
    FileForm Form = FileForm::Xml;
    Names Letters = Names::Plain;
    // The grid's spacing: 700, 800 or 900 ft, or 200, 225 or 250 m.
    int GridSpacingStep = 1;
    // The run's choices a model needs, as the editor offers them or left out: the profile a metric of
    // one profile's events names, the terrain files beside the case (removed once written), and the
    // models (by their operation bits) whose own run step the run settings skip.
    bool MetricProfileNamed = true;
    bool TerrainFilesPresent = true;
    uint32_t RunStepsSkipped = 0;
    // Seeds what the case's own choices draw (the left-out keys, the turn's side).
    uint64_t Seed = 0;
    // Each straight leg of the flight track, and each leg of the training route, cut into this many
    // collinear pieces: the same path written another way (every piece of a flight track but the
    // last a whole number of feet, so that the legs' lengths as the operations file writes them stay
    // what they are whole).
    int LegPieces = 1;
    // Each line of the flight profile between two of its points cut into this many pieces by
    // points on it, their altitude, airspeed and power interpolated along it at a distance of whole
    // feet: the same profile written with more points. A take-off roll (a line from rest) stays
    // whole.
    int ProfileLinePieces = 1;
    // The units setting of the other system, every length as the case's own system lays it out: the
    // same case shown and written in feet instead of metres, or the other way.
    bool OtherUnitsSetting = false;
    Reopened Resaved = Reopened::No;
    // Every operation count multiplied by CountFactor, and the baseline scenario scaling every
    // profile's day, evening and night operations by ScenarioFactor.
    double CountFactor = 1, ScenarioFactor = 1;
    // When named, the airfield model's operations (tracks, profiles, pads) and the points of
    // interest are read from this operations deck by the editor's import instead of being built.
    std::filesystem::path OperationsDeck;
    // When named, the route model's site, operating areas, routes, airspace profiles and points of
    // interest are read from this route deck by the editor's import instead of being built.
    std::filesystem::path RouteDeck;
};

// Every case of the corpus, in a fixed order, names unique.
std::vector<Case> AllCases();

// The lines of the case's flight profile between its own points, each of which its
// ProfileLinePieces cuts.
int ProfileLines(const Case &c);

// One line naming the case's choices, for the outcome block's head.
std::string Describe(const Case &c);

// Writes the case into the folder (and its terrain grids beside it) as "<base>.dravik"; returns the
// file. Builds it as the library's current case, which it leaves fresh. Throws on a library error.
std::filesystem::path WriteCase(const Case &c, const std::filesystem::path &folder, const std::string &base);

} // namespace corpus
