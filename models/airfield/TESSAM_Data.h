// Program-wide tables of the airfield noise model Tessam: run settings, the case tables of the
// operations file, the noise tables, the terrain grids, the metric settings with the energy working
// set, the receptor grids and the ranked-event lists. The readers fill them once, the computing
// stages read them; one `TESSAM_Program` holds everything that lives for one run.
#pragma once

#include <OPS_FlightPath.h>
#include <OPS_TableSizes.h>
#include <Zephal_NoiseDeckKeywords.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

namespace tessam {

// Fixed table limits. Stored files and the case editor rely on them, and every reader refuses a
// count above its limit with its own message.
inline constexpr int kMaxRunDescr = 5;
inline constexpr int kMaxAltPoints = 100;
inline constexpr int kMaxMapFiles = 10;
inline constexpr int kMaxPoints = OPS_TableSizes::SizeOf(OPS_Table::Points);
inline constexpr int kMaxNavaids = OPS_TableSizes::SizeOf(OPS_Table::NavAids);
inline constexpr int kMaxRunways = OPS_TableSizes::SizeOf(OPS_Table::Runways);
inline constexpr int kMaxVtolPads = OPS_TableSizes::SizeOf(OPS_Table::VTOLPads);
inline constexpr int kMaxStaticPads = OPS_TableSizes::SizeOf(OPS_Table::StaticPads);
inline constexpr int kMaxTracks = OPS_TableSizes::SizeOf(OPS_Table::Tracks);
inline constexpr int kMaxTrackSegments = OPS_TableSizes::SizeOf(OPS_Table::TrackSegments);
inline constexpr int kMaxComments = OPS_TableSizes::DescriptionLines;
inline constexpr int kMaxFlightAircraft = OPS_TableSizes::SizeOf(OPS_Table::FlightAircraft);
inline constexpr int kMaxFlightProfiles = OPS_TableSizes::SizeOf(OPS_Table::FlightProfiles);
inline constexpr int kMaxFlightSegments = OPS_TableSizes::SizeOf(OPS_Table::FlightProfileSegments);
inline constexpr int kMaxStaticAircraft = OPS_TableSizes::SizeOf(OPS_Table::StaticAircraft);
inline constexpr int kMaxStaticProfiles = OPS_TableSizes::SizeOf(OPS_Table::StaticProfiles);
inline constexpr int kMaxStaticSegments = OPS_TableSizes::SizeOf(OPS_Table::StaticProfileSegments);
inline constexpr int kMaxCaseDescr = OPS_TableSizes::CaseDescriptionLines;
inline constexpr int kMaxAirfieldDescr = OPS_TableSizes::DescriptionLines;
inline constexpr int kMaxPowerSettings = Zephal_NoiseDeckLimits::MaxPowerSettingsPerAircraft;
inline constexpr int kMaxTrackPoints = OPS_TableSizes::TrackPoints;

inline constexpr int kDistances = 22; // standard distances of every noise table
inline constexpr int kAngles = 19;    // directivity angles 0, 10, ..., 180 degrees
inline constexpr int kMaxEnergyEntries = Zephal_NoiseDeckLimits::MaxPowerSettingsPerAircraft;
inline constexpr int kMaxFlightEvents = 99;
inline constexpr int kMaxStaticEvents = 20;
inline constexpr int kEventPoints = 100;

// The 22 standard distances (ft) of the flight and static noise tables.
inline constexpr std::array<double, kDistances> kStandardDistance = {
    200,  250,  315,  400,  500,  630,  800,   1000,  1250,  1600,  2000,
    2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000, 25000};

// One alternative point of the run file, or one point of interest of the OPS section POINT.
struct TESSAM_Point {
    std::string id = std::string(10, ' ');
    float x = 0, y = 0, z = 0;
    double lon = 0, lat = 0;
    char lonHem = ' ', latHem = ' ';
    std::string descr; // 42 characters for alternative points, 36 for OPS points
    int nrOpen = 0, nrClosed = 0;
};

struct TESSAM_MapFile {
    std::string path, text1, text2;
};

// Run settings, filled by the run file reader and adjusted by the main routine.
struct TESSAM_Run {
    std::string runfilename = std::string(12, ' ');
    float version = 0;
    std::string runDate = std::string(11, ' '), runTime = std::string(8, ' ');
    int nDescr = 0;
    std::vector<std::string> descr; // up to 5 lines of 60
    std::string ioPath = std::string(243, ' ');
    std::string opsfil = std::string(12, ' ');
    std::string errfil = std::string(12, ' ');
    std::string poiSwitch = std::string(10, ' ');
    std::string poiFile = std::string(12, ' ');
    std::string reportMode = std::string(5, ' ');
    int nAltPoints = 0;
    std::vector<TESSAM_Point> altPoints;
    std::string topoSwitch = std::string(10, ' ');
    std::string elvFile = std::string(12, ' '), impFile = std::string(12, ' ');
    std::string gridSwitch = std::string(10, ' ');
    std::string gridFile = std::string(12, ' ');
    std::string metric = std::string(9, ' ');     // `metric text`
    std::string eventLabel = std::string(9, ' '); // `event level label`
    std::string maxLabel = std::string(9, ' ');   // `maximum level label`
    std::string profileId = std::string(10, ' '); // `profile identifier`
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    float dx = 0, dy = 0;
    float declination = 0;
    char declLetter = ' ';
    int nMaps = 0;
    std::vector<TESSAM_MapFile> maps;

    // Derived by the main routine.
    float threshold = 0; // `threshold level`
    float leqHours = 0;  // `equivalent-level hours`
    int singleEvent = 0; // `single-event flag`
    int paFlag = 0;      // `PA flag`
    int nx = 1, ny = 1;
    int selProfile = 0, almFlightProfile = 0, almRunupProfile = 0;
    int selTrack = 0, almTrack = 0;
};

struct TESSAM_CaseHeader {
    std::string file = std::string(12, ' ');
    float version = 0;
    std::string date = std::string(11, ' '), time = std::string(8, ' ');
    int nDescr = 0;
    std::string title = std::string(60, ' ');
    std::vector<std::string> descr;
};

struct TESSAM_Airfield {
    std::string name = std::string(60, ' ');
    float x = 0, y = 0, elevation = 0;
    double lon = 0, lat = 0;
    char lonHem = ' ', latHem = ' ';
    std::string refName = std::string(60, ' ');
    float declination = 0;
    int periods = 0;
    int nDescr = 0;
    std::vector<std::string> descr;
    std::string dataFile = std::string(12, ' '), dataDate = std::string(11, ' '),
                dataTime = std::string(8, ' ');
};

// Navaids, VTOL pads and static pads share one record layout.
struct TESSAM_Site {
    std::string id = std::string(10, ' ');
    float x = 0, y = 0, z = 0;
    double lon = 0, lat = 0;
    char lonHem = ' ', latHem = ' ';
    std::string descr = std::string(42, ' ');
};

struct TESSAM_Runway {
    std::string id = std::string(10, ' ');
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    double lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0;
    char lon1Hem = ' ', lat1Hem = ' ', lon2Hem = ' ', lat2Hem = ' ';
    float width = 0;
};

enum TESSAM_TrackType { kArrival = 0, kPattern = 1, kDeparture = 2, kInterfacility = 3 };

struct TESSAM_Track {
    std::string id = std::string(10, ' ');
    int type = 0;
    std::string rwyId = std::string(10, ' '), secId = std::string(10, ' ');
    float padHeading = 0;
    int nComments = 0, nSegments = 0;
    std::array<std::string, kMaxComments> comments;
    std::array<float, kMaxTrackSegments> value{}; // length, or radius of a turn
    std::array<float, kMaxTrackSegments> angle{}; // signed turn angle, right positive
};

struct TESSAM_FlightAircraft {
    std::string id = std::string(10, ' ');
    std::string name = std::string(20, ' '), engine = std::string(20, ' ');
    int firstProfile = 0, lastProfile = 0;
    int firstNoise = 0, lastNoise = 0;
    int nEngines = 0;
};

struct TESSAM_FlightPoint {
    float dist = 0, alt = 0, power = 0;
    std::string interp = std::string(8, ' ');
    float speed = 0;
    std::string noiseId = std::string(10, ' ');
};

enum TESSAM_ProfileType { kBased = 0, kTransient = 1, kCivilian = 2, kHelicopter = 3 };

struct TESSAM_FlightProfile {
    std::string id = std::string(10, ' ');
    int type = 0;
    std::string acId = std::string(10, ' '), runupAcId = std::string(10, ' ');
    int runupDuration = 0;
    std::string powerUnits = std::string(10, ' ');
    std::string trackId = std::string(10, ' ');
    int trackType = 0;
    float takeoffDisp = 0, landingDisp = 0;
    float day = 0, evening = 0, night = 0;
    int nComments = 0, nSegments = 0;
    std::array<std::string, kMaxComments> comments;
    std::array<TESSAM_FlightPoint, kMaxFlightSegments> seg;
};

struct TESSAM_StaticAircraft {
    std::string id = std::string(10, ' ');
    std::string name = std::string(20, ' '), engine = std::string(20, ' '), suppressor = std::string(20, ' ');
    int firstProfile = 0, lastProfile = 0;
    int firstNoise = 0, lastNoise = 0;
};

struct TESSAM_StaticSegment {
    float power = 0;
    int nEngines = 0;
    std::string interp = std::string(8, ' ');
    float day = 0, evening = 0, night = 0;
    float duration = 0;
    std::string noiseId = std::string(10, ' ');
};

struct TESSAM_StaticProfile {
    std::string id = std::string(10, ' ');
    std::string acId = std::string(10, ' '), padId = std::string(10, ' ');
    float heading = 0;
    std::string powerUnits = std::string(10, ' ');
    int nComments = 0, nSegments = 0;
    std::array<std::string, kMaxComments> comments;
    std::array<TESSAM_StaticSegment, kMaxStaticSegments> seg;
};

// The tables of the operations part of the OPX file. Every vector holds its table's fixed size
// plus one, so that the 1-based indices of the messages and later stages are used directly.
struct TESSAM_Case {
    TESSAM_CaseHeader header;
    TESSAM_Airfield airfield;
    int nPoints = 0, nNavaids = 0, nRunways = 0, nVtolPads = 0, nStaticPads = 0, nTracks = 0;
    int nFlightAircraft = 0, nFlightProfiles = 0, nStaticAircraft = 0, nStaticProfiles = 0;
    std::vector<TESSAM_Point> points = std::vector<TESSAM_Point>(kMaxPoints + 1);
    std::vector<TESSAM_Site> navaids = std::vector<TESSAM_Site>(kMaxNavaids + 1);
    std::vector<TESSAM_Runway> runways = std::vector<TESSAM_Runway>(kMaxRunways + 1);
    std::vector<TESSAM_Site> vtolPads = std::vector<TESSAM_Site>(kMaxVtolPads + 1);
    std::vector<TESSAM_Site> staticPads = std::vector<TESSAM_Site>(kMaxStaticPads + 1);
    std::vector<TESSAM_Track> tracks = std::vector<TESSAM_Track>(kMaxTracks + 1);
    std::vector<TESSAM_FlightAircraft> flightAc = std::vector<TESSAM_FlightAircraft>(kMaxFlightAircraft + 1);
    std::vector<TESSAM_FlightProfile> flightProf = std::vector<TESSAM_FlightProfile>(kMaxFlightProfiles + 1);
    std::vector<TESSAM_StaticAircraft> staticAc = std::vector<TESSAM_StaticAircraft>(kMaxStaticAircraft + 1);
    std::vector<TESSAM_StaticProfile> staticProf = std::vector<TESSAM_StaticProfile>(kMaxStaticProfiles + 1);
    // Receptor elevation of each point of interest, set by INTLZE.
    std::vector<float> pointElevation = std::vector<float>(kMaxPoints + 1, 0.0f);
};

// Noise tables sized by the noise-data index. Flight levels are indexed (distance m, entry k,
// column c) with c = 0 air-to-ground and c = 1 ground-to-ground; static levels (angle a, distance
// m, entry k). All indices of the accessors are 1-based like the entries they name.
struct TESSAM_NoiseTables {
    int nFlight = 0, nStatic = 0; // N1 and N2
    std::vector<std::string> flightIds, staticIds;
    std::vector<float> flight, statics;

    void create(int n1, int n2);
    float &flightLevel(int m, int k, int c) { return flight[flightIndex(m, k, c)]; }
    float &staticLevel(int a, int m, int k) { return statics[staticIndex(a, m, k)]; }
    float flightLevel(int m, int k, int c) const { return flight[flightIndex(m, k, c)]; }
    float staticLevel(int a, int m, int k) const { return statics[staticIndex(a, m, k)]; }

private:
    static size_t flightIndex(int m, int k, int c) {
        return static_cast<size_t>(((k - 1) * kDistances + (m - 1)) * 2 + c);
    }
    static size_t staticIndex(int a, int m, int k) {
        return static_cast<size_t>(((k - 1) * kDistances + (m - 1)) * kAngles + (a - 1));
    }
};

// One terrain grid (elevation or ground impedance).
struct TESSAM_TerrainGrid {
    int nx = 1, ny = 1;
    std::vector<float> values = std::vector<float>(1, 0.0f); // node (i, j) at (i-1) * ny + (j-1)
    float dx = 0, dy = 0, x0 = 0, y0 = 0;
    float unitFactor = 0;
    float refX = 0, refY = 0;
    float ir = 1, jr = 1;
    std::string xymode = std::string(4, ' ');
    int utmZone = 0;
    std::string title;
    int titleWords = 0;

    float &at(int i, int j) { return values[static_cast<size_t>(i - 1) * ny + (j - 1)]; }
    float at(int i, int j) const { return values[static_cast<size_t>(i - 1) * ny + (j - 1)]; }
};

struct TESSAM_Weighting {
    double evening = 0, night = 0, normaliser = 0;
};

// Metric settings of INTLZE and the per-aircraft energy working set.
struct TESSAM_Metric {
    int code = 0;
    int family = 1;
    std::array<double, 2> cutoff{}; // by family
    double flightCumulative = 0, runupCumulative = 0;
    TESSAM_Weighting flight, runup;
    double flightCutoff = 0, runupCutoff = 0;
    double energyFloor = 0;
    float elevationAdjustment = 0;
};

struct TESSAM_FlightEnergy {
    std::string id = std::string(10, ' ');
    std::array<double, kDistances> ag{}, gg{};
};

struct TESSAM_StaticEnergy {
    std::string id = std::string(10, ' ');
    int nAngles = 0;
    std::array<std::array<double, kDistances>, kAngles> v{}; // [angle][distance]
};

// The tables hold room for the most entries an aircraft may have, 1-based; a worker's copy holds
// only the entries in use when it was made (at least entry 1), and the preparations grow it through
// flightAt and staticAt as they fill entries.
struct TESSAM_EnergySet {
    int nFlight = 0;
    std::vector<TESSAM_FlightEnergy> flight = std::vector<TESSAM_FlightEnergy>(kMaxEnergyEntries + 1);
    int nStaticRef = 0; // static entries named by the current flight aircraft's profiles
    int nStatic = 0;    // static entries of the current static aircraft
    std::vector<TESSAM_StaticEnergy> statics = std::vector<TESSAM_StaticEnergy>(kMaxEnergyEntries + 1);
    std::array<double, kAngles> angle{};                               // `angle table`, radians
    std::array<std::array<double, kDistances>, kAngles> directivity{}; // `directivity table`

    // Entry k (1 to kMaxEnergyEntries) for filling, the table grown to hold it.
    TESSAM_FlightEnergy &flightAt(int k) { return grownTo(flight, k); }
    TESSAM_StaticEnergy &staticAt(int k) { return grownTo(statics, k); }

private:
    template <class E> static E &grownTo(std::vector<E> &table, int k) {
        const size_t i = static_cast<size_t>(k);
        if (table.size() <= i)
            table.resize(i + 1);
        return table[i];
    }
};

// Ranked-event lists: values and labels per point and entry, sized by INTLZE.
struct TESSAM_EventList {
    int entries = 0, nValues = 0, nLabels = 0;
    std::vector<double> values;
    std::vector<std::string> labels;
    std::vector<int> count = std::vector<int>(kEventPoints + 1, 0);

    void create(int nEntries, int valuesPerEntry, int labelsPerEntry);
    double &value(int point, int entry, int v) {
        return values[((static_cast<size_t>(point) - 1) * entries + (entry - 1)) * nValues + (v - 1)];
    }
    std::string &label(int point, int entry, int l) {
        return labels[((static_cast<size_t>(point) - 1) * entries + (entry - 1)) * nLabels + (l - 1)];
    }
};

// The receptor grid (two layers) and its height grid.
struct TESSAM_ReceptorGrid {
    int nx = 0, ny = 0;
    std::vector<double> layer1, layer2;
    std::vector<float> height;
    // Set in a worker's copy, whose own heights are empty: the main program's heights, which no
    // stage changes and every worker only reads.
    const std::vector<float> *sharedHeight = nullptr;
    // In a worker's copy that records what it adds to layer 1 for the main program (one of several
    // workers), layer 1 is empty: nothing reads its values there. Where a flight pass would mark the
    // nodes it computed by the sign of layer 1, they are marked here instead, one byte a node (the
    // layer's values are never 0 while a pass adds to it, so both ways mark the same nodes).
    std::vector<uint8_t> passMarks;

    void create(int nxIn, int nyIn);
    size_t nodes() const { return static_cast<size_t>(nx) * static_cast<size_t>(ny); }
    const std::vector<float> &heights() const { return sharedHeight ? *sharedHeight : height; }
    size_t index(int i, int j) const { return static_cast<size_t>(i - 1) * ny + (j - 1); }
};

// Runway geometry of the profile being computed, set by RWYGEOM.
struct TESSAM_RunwayGeometry {
    double heading = 0, sinH = 0, cosH = 0; // radians, in [0, 2 pi)
    float x1 = 0, y1 = 0;                   // first runway end
    float takeoffX = 0, takeoffY = 0, takeoffZ = 0;
    float landingX = 0, landingY = 0;
};

// Capacities of the per-profile working tables.
inline constexpr int kMaxPolyline = 400; // track points, with the subflight boundaries inserted
inline constexpr int kMaxMergedPoints = OPS_FlightPath::MaxPoints;
inline constexpr int kMaxSubflights = kMaxFlightSegments + 1;

// Receptors an event evaluation computes side by side, one vector of doubles wide; a lane holds
// one receptor's value.
inline constexpr int kEventLanes = 4;
struct alignas(32) TESSAM_Lanes {
    std::array<double, kEventLanes> v{};
    double &operator[](size_t l) { return v[l]; }
    double operator[](size_t l) const { return v[l]; }
};

// One point of the track polyline and the piece that ends at it: a straight piece (turn 0) of the
// given length, or an arc of that radius turning by `turn` radians about its centre (cx, cy).
struct TESSAM_TrackPoint {
    double x = 0, y = 0;
    double dist = 0;    // along the track from its start
    double heading = 0; // radians
    double length = 0;  // the straight piece's length, or the arc's radius
    double turn = 0;
    double cx = 0, cy = 0;
};

// The flight work area of the profile being computed: its track polyline, its profile tables, its
// subflights and its merged flight path with the segment attributes. Rebuilt for every profile.
struct TESSAM_FlightWork {
    // Track polyline (1-based), and the track it lays out.
    int trackNo = 0;
    int ndist = 0;
    double trackEnd = 0;
    std::array<TESSAM_TrackPoint, kMaxPolyline + 2> track{};
    // Profile tables.
    int nProf = 0, nAsplc = 0, nRoll = 0;
    std::array<double, kMaxFlightSegments + 1> profDist{}, profAlt{}, asplc{};
    std::array<double, 5> rollDist{}, rollFactor{};
    bool takeoffRoll = false;
    // Subflights.
    int nSub = 0;
    std::array<double, kMaxSubflights + 1> subStart{}, subEnd{}, subBoundary{};
    std::array<std::string, kMaxSubflights + 1> subId;
    std::array<int, kMaxSubflights + 1> subEnergy{}, subLast{};
    // Merged flight path (1-based) and the attributes of segment k (from point k to k + 1).
    int ns = 0;
    std::array<double, kMaxMergedPoints + 2> mx{}, my{}, ms{}, mz{}, mheading{}, mweight{}, mturn{}, mcx{},
        mcy{}, mlength{};
    std::array<double, kMaxMergedPoints + 1> segSin{}, segCos{}, segL2{}, segRg{}, seg2R{}, segRg2{},
        segSqrt{};
    // Heading at the start of an arc piece.
    std::array<double, kMaxMergedPoints + 1> segStartSin{}, segStartCos{};
    std::array<int, kMaxMergedPoints + 1> segEnergy{};
    // For the segment ending at point b: the end point of the first segment of the straight line
    // it lies on (consecutive straight segments of one heading and one climb are one line cut into
    // pieces), b itself for an arc or a line's first segment.
    std::array<int, kMaxMergedPoints + 2> segLine{};
    double opsMultiplier = 0;
    // Per-segment working values of one event evaluation (indexed by the segment's end point), one
    // lane per receptor evaluated at once: the share, governing distance, attenuation factor, end
    // cosines, slant distance and altitude at the closest approach, the closest point (fz -999 where
    // a terrain cut takes none), and for a straight segment off its ends the distance that scales
    // its end correction (0 for none), its perpendicular distance and the lowest height above the
    // airfield, and for the attenuation the elevation angle's sine, the distance's standard
    // position, the angle in degrees and a civil aircraft's terms. One array per value, so that
    // the receptors of a segment are computed side by side. `evEnergy` is the share times the
    // attenuation.
    std::array<TESSAM_Lanes, kMaxMergedPoints + 2> evE{}, evEnergy{}, evD{}, evFactor{}, evC1{}, evC2{},
        evSlant{}, evAlt{}, evFx{}, evFy{}, evFz{}, evEndScale{}, evPerp{}, evLowest{}, evSine{},
        evPosition{}, evAngle{}, evLambda{}, evLateral{}, evNearby{};
    std::array<TESSAM_Lanes, kMaxMergedPoints + 2> evDist{}; // receptor to path point k
    // Each lane's results of the last evaluation: the event's total energy, the closest slant
    // distance, the distance flown and the altitude there.
    TESSAM_Lanes laneEnergy{}, laneSlant{}, laneS{}, laneAlt{};
    // Results of the last FLTEVENT call: the event's total energy, whose level in decibels only
    // the points of interest read (taken on reading, not for every receptor).
    double eventEnergy = 0;
    double eventLevel() const { return eventEnergy > 0 ? 10.0 * std::log10(eventEnergy) : 0.0; }
    double closestSlant = 0, closestS = 0, closestAlt = 0;
    // Receptor evaluations (FLTEVENT calls) since the program started, and the segments they took
    // (kept by the flight stage), for the benchmark's figures.
    long long evaluations = 0, receptorSegments = 0;
};

// The static noise source that RUP evaluates: a run-up on its pad, or a start of roll.
struct TESSAM_Source {
    double x0 = 0, y0 = 0, z0 = 0;
    double c = 1, s = 0;
    int irdeck = 0;
    double weight = 0;
    // Left by every RUP evaluation; the energy's level in decibels is taken on reading, as only
    // the points of interest need it.
    double slant = 0, angleDeg = 0, energy = 0;
    double level() const { return energy > 0 ? 10.0 * std::log10(energy) : 0.0; }
};

// What one flight profile adds to the receptors, kept in the order it was computed when the
// profile is computed away from the program's own tables (see TESSAM_FlightStage.h).
struct TESSAM_GridContribution {
    size_t node = 0; // index into the receptor grid's layers
    double value = 0;
};

// Receptor grid nodes in the order they were given, kept as runs of evenly spaced nodes: a grid pass
// walks a column or a row node by node, so a pass's nodes cost a few runs rather than an index each.
class TESSAM_NodeRuns {
public:
    void push_back(size_t node) {
        ++size_;
        if (!runs_.empty()) {
            Run &r = runs_.back();
            const std::ptrdiff_t step =
                static_cast<std::ptrdiff_t>(node) - static_cast<std::ptrdiff_t>(r.first);
            if (r.count == 1 && step != 0 && step >= INT32_MIN && step <= INT32_MAX) {
                r.step = static_cast<int32_t>(step);
                ++r.count;
                return;
            }
            if (r.count > 1 && r.count < UINT32_MAX && node == r.node(r.count)) {
                ++r.count;
                return;
            }
        }
        runs_.push_back({node, 1, 0});
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Empties the list and keeps its storage.
    void clear() {
        runs_.clear();
        size_ = 0;
    }
    // f(node) for every node in the order given.
    template <class F> void forEach(F f) const {
        for (const Run &r : runs_)
            for (uint32_t k = 0; k < r.count; ++k)
                f(r.node(k));
    }
    std::vector<size_t> nodes() const {
        std::vector<size_t> all;
        forEach([&all](size_t node) { all.push_back(node); });
        return all;
    }

private:
    struct Run {
        size_t first = 0;
        uint32_t count = 0;
        int32_t step = 0; // from one node to the next, once the run has two
        size_t node(uint32_t k) const {
            return static_cast<size_t>(static_cast<std::ptrdiff_t>(first) +
                                       static_cast<std::ptrdiff_t>(step) * k);
        }
    };
    std::vector<Run> runs_;
    size_t size_ = 0;
};

// The contributions of one item in the order they were added: the values, and their nodes as runs,
// so that a worker's record costs about a double per receptor rather than an index and a double. A
// worker holds a few records at a time, each nearly as long as the grid.
class TESSAM_GridAdditions {
public:
    TESSAM_GridAdditions() = default;
    TESSAM_GridAdditions(std::initializer_list<TESSAM_GridContribution> contributions) {
        for (const TESSAM_GridContribution &c : contributions)
            push_back(c);
    }

    void push_back(const TESSAM_GridContribution &c) {
        values_.push_back(c.value);
        nodes_.push_back(c.node);
    }
    size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    // Empties the record and keeps its storage.
    void clear() {
        values_.clear();
        nodes_.clear();
    }
    void reserve(size_t n) { values_.reserve(n); }

    // f(node, value) for every contribution in the order added.
    template <class F> void forEach(F f) const {
        const double *value = values_.data();
        nodes_.forEach([&](size_t node) { f(node, *value++); });
    }
    std::vector<TESSAM_GridContribution> contributions() const {
        std::vector<TESSAM_GridContribution> all;
        forEach([&all](size_t node, double value) { all.push_back({node, value}); });
        return all;
    }

private:
    std::vector<double> values_;
    TESSAM_NodeRuns nodes_;
};

struct TESSAM_PoiEvent {
    int point = 0;
    double value = 0, power = 0, speed = 0;
    // The FLTEVENT results the ranked-event lists take with the value.
    double eventEnergy = 0, closestSlant = 0, closestAlt = 0;
};
// A run-up's event at a point of interest, with what the source evaluation left for the ranked list.
struct TESSAM_RunupPoiEvent {
    int point = 0;
    double value = 0;
    double slant = 0, angleDeg = 0, energy = 0;
};
struct TESSAM_FlightRecord {
    TESSAM_GridAdditions grid; // folded into layer 1 in this order
    std::vector<TESSAM_PoiEvent> points;
    std::vector<TESSAM_RunupPoiEvent> runupPoints; // a run-up segment's points
    // Off where the computing program's own layer 1 becomes the main program's (a stage on one
    // worker): its additions are then not recorded.
    bool keepsGrid = true;
    void addToGrid(size_t node, double value) {
        if (keepsGrid)
            grid.push_back({node, value});
    }
    // Empties the record and keeps its storage for the next item.
    void clear() {
        grid.clear();
        points.clear();
        runupPoints.clear();
    }
};

// The run's switches that the computing routines test for every receptor, decided once from the
// run settings (TESSAM_DecideSwitches) so that no text is compared in the inner loops.
struct TESSAM_Switches {
    bool maxLevel = false;        // the metric keeps maximum levels (TESSAM_IsMaxLevel)
    bool terrain = false;         // the topography switch's first ten columns read COMPUTETOP
    bool numberAbove = false;     // the metric counts events above its threshold (NA)
    bool timeAbove = false;       // the metric sums the time above its threshold (TA)
    bool counting = false;        // number-above or time-above metric (layer 2 per profile)
    bool keepLargest = false;     // ALM: the grid keeps the largest event
    bool rollTenfold = false;     // NEF or WECPNL: start-of-roll energy counts ten times
    bool exposureCounted = false; // NA...SEL or NA...EPNL: flight events only, no run-ups
    bool computeGrid = false;     // the grid switch does not read IGNOREGRD
    bool computePoints = false;   // the point-of-interest switch does not read IGNOREPOI
};

// Where the program's console and log lines go. The console is the process's standard output
// unless a test redirects it; the log is open from its creation to the end of the run.
class TESSAM_Output;

struct TESSAM_Program {
    TESSAM_Run run;
    TESSAM_Case cs;
    TESSAM_NoiseTables noise;
    TESSAM_TerrainGrid elevation, impedance;
    TESSAM_Metric metric;
    TESSAM_Switches switches;
    TESSAM_EnergySet energy;
    TESSAM_EventList flightEvents, staticEvents;
    TESSAM_ReceptorGrid grid;
    TESSAM_RunwayGeometry rwy;
    TESSAM_FlightWork fw;
    TESSAM_Source src;
    // Point-of-interest totals of the flight and the run-up stages.
    std::array<double, kMaxPoints + 1> poiFlight{}, poiStatic{};
    // Probability of awakening per point, windows open [0] and closed [1], set by PACALC.
    std::array<double, kMaxPoints + 1> paOpen{}, paClosed{};
    std::array<bool, kMaxPoints + 1> loudOpen{}, loudClosed{};
    // Nodes marked during a flight profile's grid pass, unmarked when it ends.
    TESSAM_NodeRuns marked;
    float groundLastGood = 0; // last good value returned by GROUND, shared by both grids
    TESSAM_Output *out = nullptr;
    // Set while this program computes one flight profile or run-up segment for the main program:
    // the passes then also record what they add to layer 1 and to the points of interest, and the
    // points' ranked lists are left to the main program.
    TESSAM_FlightRecord *record = nullptr;
    // Threads the flight and run-up stages compute their profiles on.
    int threads = 1;
    // Threads a run-up segment's grid pass shares its rows (or columns) among: set in the one
    // worker of a run-up stage of fewer segments than threads, 1 elsewhere.
    int nodeThreads = 1;
    // Set in the one worker of a flight stage of fewer profiles than threads: copies of the program
    // that compute a flight grid pass's columns beside it (see GRIDPASS), each on one thread at a
    // time; the worker's stage owns them.
    std::vector<TESSAM_Program *> passHelpers;
    // Set in a worker's copy, whose own profile and track tables, noise tables and terrain grids
    // are empty: the main program, whose tables and grids no stage changes and every worker only
    // reads in place.
    const TESSAM_Program *mainProgram = nullptr;

    // The case's profile and track tables, the noise tables and the terrain grids: the program's
    // own, or in a worker's copy the main program's. The computing routines read them through these.
    const TESSAM_Program &tables() const { return mainProgram ? *mainProgram : *this; }
    const std::vector<TESSAM_FlightProfile> &flightProfiles() const { return tables().cs.flightProf; }
    const std::vector<TESSAM_StaticProfile> &staticProfiles() const { return tables().cs.staticProf; }
    const std::vector<TESSAM_Track> &tracks() const { return tables().cs.tracks; }
    const TESSAM_NoiseTables &noiseTables() const { return tables().noise; }
    const TESSAM_TerrainGrid &elevationGrid() const { return tables().elevation; }
    const TESSAM_TerrainGrid &impedanceGrid() const { return tables().impedance; }
};

// Index of the first entry of `table` (1-based, `count` entries) whose identifier is `id`; 0 when
// none.
template <class Entry>
int TESSAM_FindById(const std::vector<Entry> &table, int count, const std::string &id) {
    for (int i = 1; i <= count; ++i)
        if (table[static_cast<size_t>(i)].id == id)
            return i;
    return 0;
}

} // namespace tessam
