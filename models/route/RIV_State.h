#pragma once
// The program-wide tables of Rivvel, the route and operating-area noise model: option flags, case
// values, noise datasets, airspaces, missions, operation sets, result records and the contributor list.
// The deck readers fill them once; the computing stages read them and add their results. One `Run`
// object holds everything for the life of the program and is handed to every stage.

#include <RIV_TableSizes.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rivvel {

// Table capacities: those the deck's counts are held to are declared with the case editor's check
// (RIV_TableSizes.h); the others are the model's own.
constexpr int MaxAreas = RIV_TableSizes::SizeOf(RIV_Table::OperatingAreas);
constexpr int MaxVertices = RIV_TableSizes::SizeOf(RIV_Table::BoundaryPoints);
constexpr int MaxTracks = RIV_TableSizes::SizeOf(RIV_Table::Routes);
constexpr int MaxTrackPoints = RIV_TableSizes::SizeOf(RIV_Table::RoutePoints);
constexpr int MaxAvoidance = RIV_TableSizes::SizeOf(RIV_Table::AvoidanceAreas);
constexpr int MaxSpecificPoints = RIV_TableSizes::SizeOf(RIV_Table::SpecificPoints);
constexpr int MaxMissions = RIV_TableSizes::SizeOf(RIV_Table::Missions);
constexpr int MaxAltitudePairs = RIV_TableSizes::SizeOf(RIV_Table::AltitudePairs);
constexpr int MaxSetSlots = RIV_TableSizes::SizeOf(RIV_Table::OperationSets);
constexpr int MaxDatasets = 500;
constexpr int MaxContributors = 5000;
constexpr int SegmentTableTracks = 500;
constexpr int SegmentTableSegments = 500;
constexpr int NameWidth = 40;
// The widest route side (ft) accepted from a deck.
constexpr int MaxRouteWidth = RIV_DeckLimits::MaxRouteSideWidthFeet;
// Vertex count that marks an operating area given by its size (AREA SPEC card) instead of a boundary.
constexpr int AreaWithoutBoundary = 999;
// The version the program reports in its echo.
constexpr double ProgramVersion = 3.2;

// The 18 option flags, in their traditional order.
struct Options {
    bool diagnostics = false;
    bool noReport = false;
    bool sel = false;
    bool leq = false;
    bool lmax = false;
    bool cnel = false;
    bool ldn = false;
    bool onlyTrack = false;
    bool onlyMoa = false;
    bool noGrid = false;
    bool taper1 = false;
    bool taper2 = false;
    bool taper5 = false;
    bool onsetRate = false;
    bool asciiGrid = false;
    bool selu = false;
    bool onlySpecificPoint = false;
    bool pha = false;
};

// One flight noise dataset: levels at the 25 standard slant distances 10^((n+19)/10) ft.
struct NoiseDataset {
    std::array<double, 25> selAG{}, selGG{}, epnlAG{}, epnlGG{}, almAG{}, almGG{};
    double speed = 0.0;
    double power = 0.0;
    std::string id;     // 9 characters
    std::string interp; // 8 characters
};

struct CaseValues {
    std::string metric = std::string(5, ' ');
    bool metricFromCommandLine = false;
    double version = 0.0;
    std::string caseName, siteName; // 80 characters each
    double refLon = 0.0, refLat = 0.0;
    double refX = 0.0, refY = 0.0;
    double leftX = 0.0, rightX = 0.0, lowerY = 0.0, upperY = 0.0;
    int nx = 0, ny = 0;
    double dx = 0.0, dy = 0.0, spacing = 0.0;
    int temperature = 0, humidity = 0;
    double pressure = 0.0;
    double flyingDays = 0.0; // with its fraction, as the editor holds and writes it
    double cutoff = 0.0;
    std::string calcGrid = "   ", calcPoints = "   ";
};

// A corner of the LOCATION card.
struct Corner {
    int latDeg = 0, latMin = 0, latSec = 0;
    char latHem = ' ';
    int lonDeg = 0, lonMin = 0, lonSec = 0;
    char lonHem = ' ';
    double lat = 0.0, lon = 0.0; // signed decimal degrees, north and east positive
};

struct Location {
    bool present = false;
    Corner corner[2];
    int utmZone = 0;
    char cmLetter = 'E';
};

struct OperatingArea {
    std::string name;
    int vertexCount = 0;   // as read; AreaWithoutBoundary for an AREA SPEC area
    std::vector<double> x; // computation copy: as read, closed by the first vertex when it was open
    std::vector<double> y;
    double floor = 0.0, ceiling = 0.0;
    int floorFt = 0, ceilingFt = 0;
    double area = 0.0;      // square feet
    double perimeter = 0.0; // feet
    double energy = 1.0e-34;
    double rasterArea = 0.0;
    double opsTotal = 0.0;
    // Mission slots filled by the MOA operation sets that name this area.
    struct Slot {
        std::string mission;
        double day = 0.0, evening = 0.0, night = 0.0;
        int timeSec = 0;
    };
    std::vector<Slot> slots;
    int slotCount = 0;
    // Number of computation vertices (vertex count plus the closing copy when it was added).
    int PolygonSize() const { return static_cast<int>(x.size()); }
    bool HasBoundary() const { return vertexCount != AreaWithoutBoundary; }
};

struct AreaResult {
    std::string name;
    double refX = 0.0, refY = 0.0;
    double events = -1.0e-34;
    double setLevelEnergy = 1.0e-34;
};

struct Track {
    std::string name;
    std::vector<double> x, y, left, right;
    std::vector<int> floor;
    std::vector<std::string> flag; // "LW" or "NW"
    std::vector<int> widthConstant, floorConstant;
    struct Slot {
        std::string mission;
        double day = 0.0, evening = 0.0, night = 0.0;
    };
    std::vector<Slot> slots;
    int slotCount = 0;
    int PointCount() const { return static_cast<int>(x.size()); }
};

// Result record of a place: a specific point or an avoidance area centre.
struct PlaceResult {
    std::string name;
    double x = 0.0, y = 0.0;
    double events = 0.0;
    std::array<double, MaxSetSlots + 1> set{}; // slots 1..500 (slot 0 unused)
    double total = 0.0;
};

struct SpecificPoint {
    std::string name;
    double x = 0.0, y = 0.0;
};

struct AvoidanceArea {
    std::string name;
    double x = 0.0, y = 0.0, radius = 0.0, ceiling = 0.0;
};

struct Mission {
    std::string name, id, aircraft, engine, powerName, interp, units;
    int powerCode = 0;
    double power = 0.0, airspeed = 0.0, standoff = 0.0;
    std::vector<double> lo, hi, util; // as read
    std::vector<int> loFt, hiFt;      // whole feet; rounded to 50 ft by the effective altitude
    int dataset = 0;                  // 1-based dataset number
    int profileNumber = 0;
    std::array<double, 25> importSel1{}, importSel2{};
    int PairCount() const { return static_cast<int>(lo.size()); }
};

struct MoaSet {
    std::string name;
    std::vector<std::string> areaNames;
    std::vector<int> areaNums; // 1-based, 0 until linked
    std::vector<double> pct;
    std::vector<std::string> missionNames;
    std::vector<int> missionNums;
    std::vector<double> day, evening, night, timeSec;
    bool altitudeFit = true;
    int AreaCount() const { return static_cast<int>(areaNames.size()); }
    int MissionCount() const { return static_cast<int>(missionNames.size()); }
};

struct MtrSet {
    std::string name;
    std::vector<std::string> trackNames;
    std::vector<double> pct;
    std::vector<std::string> missionNames;
    std::vector<double> day, evening, night;
    int TrackCount() const { return static_cast<int>(trackNames.size()); }
    int MissionCount() const { return static_cast<int>(missionNames.size()); }
};

struct Contributor {
    std::string airspace, mission, aircraft;
    double level = 0.0;
};

// The output grid: nx x ny levels in dB, x varying fastest.
struct LevelGrid {
    int nx = 0, ny = 0;
    std::vector<float> v;
    float &at(int i, int j) { return v[static_cast<std::size_t>(j - 1) * nx + (i - 1)]; }
    float at(int i, int j) const { return v[static_cast<std::size_t>(j - 1) * nx + (i - 1)]; }
};

// Receiver loops smaller than this are not worth sharing among threads: handing the rows out would
// cost more than computing them.
inline constexpr long long SharedLoopReceivers = 4096;

struct Run {
    // Command line.
    std::string inputName; // argument 1
    std::string metricArg; // argument 2 (5 characters) or empty
    std::string baseName;  // up to and including the last "."
    std::string logName, gridName, mapName;
    bool gridFileOpen = false;
    int startYear = 0, startMonth = 0, startDay = 0, startHour = 0, startMinute = 0, startSecond = 0;

    Options opt;
    CaseValues cv;
    Location loc;
    std::vector<NoiseDataset> datasets;

    int declaredAreas = 0; // count of the MOAS section
    int areaCards = 0;     // operating areas defined so far
    std::vector<OperatingArea> areas;
    std::vector<AreaResult> areaResults;
    int declaredTracks = 0;
    int trackCounter = 0;
    std::vector<Track> tracks;
    std::vector<SpecificPoint> points;
    std::vector<PlaceResult> pointResults;
    std::vector<AvoidanceArea> avoidance;
    std::vector<PlaceResult> avoidResults;
    int missionCounter = 0;
    std::vector<Mission> missions;
    std::vector<MoaSet> moaSets;
    std::vector<MtrSet> mtrSets;
    long moaMissionTotal = 0, mtrMissionTotal = 0;

    // Per-track, per-segment tables filled by the track stage.
    std::vector<int16_t> segLevel = std::vector<int16_t>(SegmentTableTracks * SegmentTableSegments, 0);
    std::vector<float> segEvents = std::vector<float>(SegmentTableTracks * SegmentTableSegments, 0.0f);
    int16_t &SegLevel(int track, int seg) { return segLevel[(track - 1) * SegmentTableSegments + (seg - 1)]; }
    float &SegEvents(int track, int seg) { return segEvents[(track - 1) * SegmentTableSegments + (seg - 1)]; }

    std::vector<Contributor> contributors;
    int reportPointCounter = 0;

    // Threads the grid passes share their receivers among (the program sets SONDREL_THREADS's).
    int threads = 1;

    int NumAreas() const { return static_cast<int>(areas.size()); }
    int NumTracks() const { return static_cast<int>(tracks.size()); }
    int NumPoints() const { return static_cast<int>(points.size()); }
    int NumAvoidance() const { return static_cast<int>(avoidance.size()); }
    int NumMissions() const { return static_cast<int>(missions.size()); }
};

} // namespace rivvel
