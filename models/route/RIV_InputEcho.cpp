/*
 * Writes a readable copy of a run's input to the log as fixed-column text. ECHOINPUT drives it,
 * handing the same read-only Run to one static section writer after another. Those writers build
 * each line by placing text at numbered columns and send it out through LogRaw. Positions go
 * through one helper that picks a local tangent conversion or an inverse UTM projection, depending
 * on whether a location is present. The operation sections share one heading writer and one counts
 * writer, whose column layouts have to agree.
 */
#include "RIV_InputEcho.h"

#include <cmath>
#include <cstring>

#include "RIV_Io.h"
#include <ModelCommon_Angles.h>
#include <ModelCommon_Lengths.h>
#include <ModelCommon_Metrics.h>

namespace rivvel {

namespace {

// LocalLatLon builds its degree factor from this value, while UtmLatLon goes through
// model::Radians and model::Degrees, so the two conversions do not share a factor.
constexpr double PiSingle = 3.14159274101257324; // pi at single precision

// Builds a line from (column, text) pairs, columns counted from 1. Pairs are applied in order and
// gaps become blanks, so a later pair overwrites an earlier one where they overlap. Labels placed
// at column 1 carry their own indent.
std::string At(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string line;
    for (const auto &p : parts)
        PutAt(line, p.first, p.second);
    return line;
}

// The array size must equal the number of strings. A size left too large would give null pointers
// at the end, and EchoCase passes each entry to LogRaw.
const char *const Notice[13] = {
    "     This program is furnished by its owner as is, without warranty",
    "     of any kind, either expressed or implied, including but not",
    "     limited to warranties of accuracy, completeness, merchantability",
    "     or fitness for a particular purpose. The whole risk as to the",
    "     quality and performance of the program and of its results is",
    "     with the user.",
    "",
    "     The program and its documentation may be used and copied",
    "     freely. They are not to be claimed by anyone as his or her",
    "     proprietary program, nor sold or offered as part of a",
    "     commercial product.",
    "",
    "     Results depend on the input data supplied by the user.",
};

// Three heading lines, each made of adjacent literals that the language joins, so the commas alone
// separate the lines. The columns match the fields CountsLine prints from column 48 in steps of
// 11. Heading also depends on the exact endings of the second and third lines.
const char *const DailyHead[3] = {
    "                                                         Daily                Monthly               "
    "Yearly",
    "        Mission                                      Day       Night       Day       Night       Day    "
    "   Night    "
    "Time On Range",
    "         Name                                        OPS        OPS        OPS        OPS        OPS    "
    "    OPS   "
    "    (minutes)",
};
// The wider layout used when opt.cnel is set: three periods for each of daily, monthly and yearly,
// which gives nine count columns instead of six.
const char *const CnelHead[3] = {
    "                                                               Daily                           Monthly  "
    "          "
    "              Yearly",
    "        Mission                                      Day      Evening     Night       Day      Evening  "
    "   Night  "
    "     Day      Evening     Night    Time On Range",
    "         Name                                        OPS        OPS        OPS        OPS        OPS    "
    "    OPS   "
    "     OPS        OPS        OPS       (minutes)",
};

// Prints the three heading lines that fit the CountsLine layout. Pass the same withTime value to
// both, otherwise the time column appears in only one of them.
void Heading(const Options &opt, bool withTime) {
    const char *const *h = opt.cnel ? CnelHead : DailyHead;
    for (int k = 0; k < 3; ++k) {
        std::string line = h[k];
        if (!withTime) {
            // Each tail includes the blanks before its words, so cutting it leaves the line ending
            // at the last count column. The text must match the end of the tables above exactly;
            // the first heading line ends in neither tail and stays whole.
            for (const char *tail : {"    Time On Range", "       (minutes)"}) {
                std::size_t at = line.rfind(tail);
                // Cuts only when the match reaches the end of the line, so the same words further
                // left would be kept.
                if (at != std::string::npos && at + std::strlen(tail) == line.size())
                    line.erase(at);
            }
        }
        LogRaw(line);
    }
}

// The flying days of a month as the deck gives them: whole days in their three columns, a fraction
// with its decimals (at most the six the editor keeps), so that the echo shows what the run divides by.
std::string FlyingDaysText(double days) {
    // A whole number takes the three-column form, so 22 gives a blank followed by 22. Anything
    // else goes through the decimal form below.
    if (days == std::floor(days))
        return Int(static_cast<long long>(days), 3);
    std::string text = Fixed(days, 10, 6);
    // The decimal point stops this cut, so zeros of the whole part survive: 21.500000 becomes
    // 21.5.
    text.erase(text.find_last_not_of('0') + 1);
    // A fraction too small for six decimals leaves a bare point, as when 20.0000001 becomes
    // 20.000000 and then "20."; dropping the point gives 20.
    if (text.back() == '.')
        text.pop_back();
    // One leading blank replaces the padding, so a two-digit value starts in the same column as in
    // the whole-day form.
    return " " + text.substr(text.find_first_not_of(' '));
}

// A line of counts: mission name, daily, monthly and yearly counts, and optionally the time on range.
void CountsLine(const Run &run, const std::string &mission, double day, double eve, double night,
                double timeSec, bool withTime) {
    // The name starts at column 7, and the counts are later placed over the line from column 48.
    std::string line = At({{7, Pad(mission, NameWidth)}});
    std::vector<double> d{day, night}, mo, yr;
    // The order of this list is the order of the columns. Without cnel the evening count is not
    // printed, and the line has six counts.
    if (run.opt.cnel)
        d = {day, eve, night};
    // Fields are 10 wide and 11 apart, leaving one blank between them. The time therefore lands at
    // column 114 after six counts and at column 147 after nine.
    int col = 48;
    double days = run.cv.flyingDays;
    auto field = [&](const std::string &t) {
        PutAt(line, col, t);
        col += 11;
    };
    // The counts passed in are monthly, and the other two groups are derived from them. With 22
    // flying days, a day count of 44 prints as 2.000 daily and 44.00 monthly, and the yearly
    // figure is 44 times kMonthsPerYear.
    for (double v : d)
        field(Fixed(v / days, 10, 3));
    for (double v : d)
        field(Fixed(v, 10, 2));
    for (double v : d)
        field(Fixed(v * model::kMonthsPerYear, 10, 0));
    // The time arrives in seconds and is shown in minutes, so 1800 prints as 30.
    if (withTime)
        field(Fixed(timeSec / 60.0, 10, 0));
    LogRaw(line);
}

bool UseLocation(const Run &run) {
    return run.loc.present;
}

// Latitude and longitude strings of a position for the echo, in decimal degrees or dms.
void Position(const Run &run, double x, double y, double &lat, double &lon) {
    // The two conversions take different origins. UtmLatLon adds the grid's left and lower edges
    // itself and gets x and y unchanged, while LocalLatLon needs offsets from the reference point.
    // Both return numbers in degrees, and the callers choose decimal or dms text from the same
    // UseLocation test.
    if (UseLocation(run))
        UtmLatLon(run, x, y, lat, lon);
    else
        LocalLatLon(run, x - run.cv.refX, y - run.cv.refY, lat, lon);
}

} // namespace

// Lmax wins when both flags are set. Each word is four characters long, including the blank after
// SEL, so it fills columns 67 to 70 of the grid line just before " of".
std::string MetricWord(const Options &opt) {
    if (opt.lmax)
        return "LMAX";
    if (opt.selu)
        return "SELU";
    return "SEL ";
}

// Treats x and y as east and north offsets on a plane touching the ellipsoid at the reference
// point, then corrects for curvature to second order. It suits distances that are small against
// the earth's radius. Longitude grows with x here, the opposite sign to UtmLatLon.
void LocalLatLon(const Run &run, double x, double y, double &lat, double &lon) {
    double deg = PiSingle / 180.0;
    double phi0 = run.cv.refLat * deg, lam0 = run.cv.refLon * deg;
    double xm = x / model::kFeetPerMetre4, ym = y / model::kFeetPerMetre4;
    const double a = 6378137.0, b = 6356752.5;
    double c = std::cos(phi0), s = std::sin(phi0);
    // N is the radius of curvature across the meridian and M the one along it, both taken at the
    // reference latitude. North offsets are divided by M, and east offsets by a radius derived
    // from N.
    double N = a * a / std::sqrt(a * a * c * c + b * b * s * s);
    double M = N * N * N * b * b / (a * a * a * a);
    // A point straight east on the plane lies off the reference parallel, because the parallel
    // curves away. At latitude 45, 10 km east lowers yp by about 7.8 m; at the equator the term is
    // zero.
    double yp = ym - std::tan(phi0) * xm * xm / (2.0 * N);
    lat = (phi0 + yp / M) / deg;
    // N * c is the radius of the reference parallel, and yp * s adjusts it to the point's own
    // parallel, which shrinks going north in the northern hemisphere. yp must therefore be
    // corrected first.
    lon = model::LongitudeInRange((lam0 + xm / (N * c - yp * s)) / deg);
}

// Inverts the transverse Mercator projection with the usual series: first the latitude on the
// central meridian that has the same northing, then corrections in powers of the distance from
// that meridian. x and y are feet from the grid's lower left edges.
void UtmLatLon(const Run &run, double x, double y, double &lat, double &lonWest) {
    const double a = 6378206.4, b = 6356583.8, k0 = 0.9996;
    double e2 = 1.0 - (b * b) / (a * a), ep2 = e2 / (1.0 - e2);
    // Removes the 500,000 m false easting, so points west of the central meridian become negative.
    double easting = (run.cv.leftX + x) * model::kMetresPerFootRivvelUtm - 500000.0;
    double northing = (run.cv.lowerY + y) * model::kMetresPerFootRivvelUtm;
    // Southern UTM northings carry a 10,000,000 m offset. The hemisphere is taken from the lower
    // left corner and applies to all points of the grid.
    if (run.loc.corner[0].lat < 0.0)
        northing -= 10000000.0;
    // Central meridian of the zone, east positive: zone 17 gives 6 * 17 - 183 = -81 degrees.
    double cm = model::Radians(6.0 * run.loc.utmZone - 183.0);
    // mu is the meridian distance expressed as an angle, and the sine series below turns it into
    // the footpoint latitude phi1. All radii and correction terms are evaluated at phi1, not at
    // the final latitude.
    double mu = northing / k0 / (a * (1.0 - e2 / 4.0 - 3.0 * e2 * e2 / 64.0 - 5.0 * e2 * e2 * e2 / 256.0));
    double e1 = (1.0 - std::sqrt(1.0 - e2)) / (1.0 + std::sqrt(1.0 - e2));
    double phi1 = mu + (3.0 * e1 / 2.0 - 27.0 * std::pow(e1, 3) / 32.0) * std::sin(2.0 * mu) +
                  (21.0 * e1 * e1 / 16.0 - 55.0 * std::pow(e1, 4) / 32.0) * std::sin(4.0 * mu) +
                  (151.0 * std::pow(e1, 3) / 96.0) * std::sin(6.0 * mu) +
                  (1097.0 * std::pow(e1, 4) / 512.0) * std::sin(8.0 * mu);
    double s1 = std::sin(phi1), c1 = std::cos(phi1), t1 = std::tan(phi1);
    double N1 = a / std::sqrt(1.0 - e2 * s1 * s1);
    double R1 = a * (1.0 - e2) / std::pow(1.0 - e2 * s1 * s1, 1.5);
    double C1 = ep2 * c1 * c1, T1 = t1 * t1;
    // Easting as a fraction of the scaled radius; it is zero on the central meridian, where phi
    // equals phi1 and lam equals cm.
    double D = easting / (N1 * k0);
    double phi =
        phi1 -
        (N1 * t1 / R1) *
            (D * D / 2.0 - (5.0 + 3.0 * T1 + 10.0 * C1 - 4.0 * C1 * C1 - 9.0 * ep2) * std::pow(D, 4) / 24.0 +
             (61.0 + 90.0 * T1 + 298.0 * C1 + 45.0 * T1 * T1 - 252.0 * ep2 - 3.0 * C1 * C1) * std::pow(D, 6) /
                 720.0);
    double lam = cm + (D - (1.0 + 2.0 * T1 + C1) * std::pow(D, 3) / 6.0 +
                       (5.0 - 2.0 * C1 + 28.0 * T1 - 3.0 * C1 * C1 + 8.0 * ep2 + 24.0 * T1 * T1) *
                           std::pow(D, 5) / 120.0) /
                          c1;
    lat = model::Degrees(phi);
    // The series yields east-positive longitude, and the sign is turned because Dms prints
    // positive values as W. On the central meridian of zone 17, -81 becomes 81.
    lonWest = model::LongitudeInRange(-model::Degrees(lam));
}

// The sign shows only in the letter: negative latitude is S and negative longitude is E. For
// example, 81.5 as a longitude gives "081 30 00 W".
std::string Dms(double deg, bool latitude) {
    char letter = latitude ? (deg < 0 ? 'S' : 'N') : (deg < 0 ? 'E' : 'W');
    double a = std::fabs(deg);
    // Rounds once to whole seconds before splitting, so carries reach minutes and degrees.
    // 35.99999 becomes 129600 seconds and prints as 36 00 00, where rounding the seconds alone
    // could show 60.
    long total = std::lround(a * 3600.0);
    long d = total / 3600, m = (total / 60) % 60, s = total % 60;
    return IntZero(d, latitude ? 2 : 3) + " " + IntZero(m, 2) + " " + IntZero(s, 2) + " " + letter;
}

namespace {

// The banner, the case and the size of the run, and the notice.
void EchoCase(const Run &run) {
    const CaseValues &cv = run.cv;
    LogRaw("                      ***** MOA RANGE SONDREL *****");
    LogRaw("                               Version " + Fixed(ProgramVersion, 4, 1));
    LogRaw("                       Release Date      03/17/2022");
    LogEmpty();
    LogRaw("                             CASE INFORMATION");
    LogRaw("     Case Name:" + Pad(cv.caseName, 80));
    LogRaw("     Site Name:" + Pad(cv.siteName, 80));
    LogEmpty();
    LogRaw("                             SETUP PARAMETERS");
    LogRaw(At({{1, "     Number of MOAs and Ranges = "},
               {34, Int(run.NumAreas(), 4)},
               {43, "Number of tracks ="},
               {61, Int(run.NumTracks(), 4)}}));
    LogEmpty();
    for (const char *l : Notice)
        LogRaw(l);
    LogEmpty();
}

// The grid corners, spacing and cutoff, and the weather.
void EchoGrid(const Run &run) {
    const CaseValues &cv = run.cv;
    const Options &opt = run.opt;
    const bool useLoc = UseLocation(run);
    if (!useLoc) {
        LogRaw(At({{1, "     Lower Left  Corner of Grid in feet (X Y pair) ="},
                   {53, Fixed(cv.leftX, 10, 0)},
                   {63, ","},
                   {64, Fixed(cv.lowerY, 10, 0)}}));
        LogRaw(At({{1, "     Upper Right Corner of Grid in feet (X Y pair) ="},
                   {53, Fixed(cv.rightX, 10, 0)},
                   {63, ","},
                   {64, Fixed(cv.upperY, 10, 0)}}));
    } else {
        // Prints the degree, minute and second fields stored with the corner instead of converting
        // a position, so these lines do not depend on the projection.
        auto corner = [&](const char *label, const Corner &c) {
            std::string lat = IntZero(c.latDeg, 2) + " " + IntZero(c.latMin, 2) + " " + IntZero(c.latSec, 2) +
                              " " + (c.lat < 0 ? 'S' : 'N');
            // Corner longitudes are east positive, the reverse of the values given to Dms, hence
            // the opposite test. Zero prints as W.
            std::string lon = IntZero(c.lonDeg, 3) + " " + IntZero(c.lonMin, 2) + " " + IntZero(c.lonSec, 2) +
                              " " + (c.lon > 0 ? 'E' : 'W');
            LogRaw(At({{1, label}, {47, lat}, {59, lon}}));
        };
        corner("     Lower Left  Corner of Grid (Lat/Long) =", run.loc.corner[0]);
        corner("     Upper Right Corner of Grid (Lat/Long) =", run.loc.corner[1]);
    }
    LogRaw(At({{1, "     Grid spacing ="},
               {20, Fixed(cv.spacing, 10, 0)},
               {30, " feet "},
               {41, "Number of events above an "},
               {67, MetricWord(opt)},
               {71, " of"},
               {74, Fixed(cv.cutoff, 5, 1)},
               {79, " dB "}}));
    LogRaw(At({{1, "     Temperature ="},
               {19, Int(cv.temperature, 4)},
               {23, " F "},
               {31, "Humidity ="},
               {41, Int(cv.humidity, 4)},
               {50, "Flying days per month ="},
               {73, FlyingDaysText(cv.flyingDays)}}));
}

// Each operating area: its boundary or its size, floor and ceiling.
void EchoAreas(const Run &run) {
    const bool useLoc = UseLocation(run);
    LogEmpty();
    LogEmpty();
    LogRaw("                            MOA SPECIFICATIONS");
    for (const OperatingArea &a : run.areas) {
        LogEmpty();
        LogRaw("     MOA name " + Pad(a.name, NameWidth));
        if (!a.HasBoundary()) {
            // Area is held in square feet; 27878400 is 5280 squared, so 55756800 prints as 2
            // square miles.
            LogRaw(At({{1, "     Area (squared statute miles) ="}, {36, Fixed(a.area / 27878400.0, 8, 0)}}));
        } else if (!useLoc) {
            LogRaw("          Lat       Long");
            LogRaw("         (deg)      (deg)");
        } else {
            LogRaw("      Latitude     Longitude");
        }
        // An area without a boundary prints only its size, so the vertex loop is skipped for it
        // whatever vertexCount holds.
        for (int v = 0; a.HasBoundary() && v < a.vertexCount; ++v) {
            double lat, lon;
            Position(run, a.x[v], a.y[v], lat, lon);
            if (!useLoc)
                LogRaw(At({{6, Fixed(lat, 10, 5)}, {18, Fixed(lon, 10, 5)}}));
            else
                LogRaw(At({{6, Dms(lat, true)}, {19, Dms(lon, false)}}));
        }
        LogRaw(At({{1, "     Floor ="},
                   {13, Fixed(a.floor, 8, 0)},
                   {21, " feet AGL"},
                   {35, "Ceiling ="},
                   {44, Fixed(a.ceiling, 8, 0)},
                   {52, " feet AGL"}}));
    }
}

// Each route with its points, widths and floors.
void EchoTracks(const Run &run) {
    const bool useLoc = UseLocation(run);
    LogEmpty();
    LogEmpty();
    LogRaw("                           TRACK SPECIFICATIONS");
    for (const Track &t : run.tracks) {
        LogRaw("      Track name " + Pad(t.name, NameWidth));
        LogRaw("    Flag       Latitude    Longitude       Left       Right      Floor 1     Floor 2     "
               " Radius "
               "      Angle");
        LogRaw("  Notation                                (feet)      (feet)   (feet AGL)  (feet AGL)    "
               " (feet)  "
               "   (degrees)");
        // The point arrays run in parallel: index p must refer to the same point in flag, x, y,
        // left, right and floor.
        for (int p = 0; p < t.PointCount(); ++p) {
            double lat, lon;
            Position(run, t.x[p], t.y[p], lat, lon);
            std::string line = At({{6, t.flag[p]}});
            if (!useLoc) {
                PutAt(line, 15, Fixed(lat, 10, 5));
                PutAt(line, 27, Fixed(lon, 10, 5));
            } else {
                PutAt(line, 15, Dms(lat, true));
                PutAt(line, 27, Dms(lon, false));
            }
            PutAt(line, 39, Fixed(t.left[p], 10, 0));
            PutAt(line, 51, Fixed(t.right[p], 10, 0));
            PutAt(line, 65, Int(t.floor[p], 8));
            LogRaw(line);
        }
        LogEmpty();
    }
}

// The specific points.
void EchoPoints(const Run &run) {
    const bool useLoc = UseLocation(run);
    LogEmpty();
    LogEmpty();
    LogRaw("                       SPECIFIC POINT SPECIFICATION");
    LogRaw(At({{1, "     Number of Specific points ="}, {33, Int(run.NumPoints(), 3)}}));
    LogRaw("      Latitude    Longitude       Name");
    for (const SpecificPoint &p : run.points) {
        double lat, lon;
        Position(run, p.x, p.y, lat, lon);
        // The dms longitude is 11 characters against 10 for the decimal form, and each form has
        // its own name column.
        if (!useLoc)
            LogRaw(At({{6, Fixed(lat, 10, 5)}, {18, Fixed(lon, 10, 5)}, {33, Pad(p.name, NameWidth)}}));
        else
            LogRaw(At({{6, Dms(lat, true)}, {18, Dms(lon, false)}, {31, Pad(p.name, NameWidth)}}));
    }
}

// The avoidance areas.
void EchoAvoidance(const Run &run) {
    const bool useLoc = UseLocation(run);
    LogEmpty();
    LogEmpty();
    LogRaw("                          AVOIDANCE SPECIFICATION");
    LogRaw(At({{1, "     Number of Avoidance Areas ="}, {33, Int(run.NumAvoidance(), 3)}}));
    LogRaw("      Latitude    Longitude      Radius       Floor         Name");
    LogRaw("                                 (feet)     (feet AGL)");
    for (const AvoidanceArea &a : run.avoidance) {
        double lat, lon;
        Position(run, a.x, a.y, lat, lon);
        std::string line;
        if (!useLoc)
            line = At({{6, Fixed(lat, 10, 5)}, {18, Fixed(lon, 10, 5)}});
        else
            line = At({{6, Dms(lat, true)}, {18, Dms(lon, false)}});
        PutAt(line, 30, Fixed(a.radius, 10, 0));
        // The cast drops any fraction of a foot, so 1500.7 prints as 1500.
        PutAt(line, 42, Int(static_cast<long long>(a.ceiling), 10));
        PutAt(line, useLoc ? 57 : 59, Pad(a.name, NameWidth));
        LogRaw(line);
    }
}

// Each mission: aircraft, speed, power and its altitude distribution.
void EchoMissions(const Run &run) {
    LogEmpty();
    LogEmpty();
    LogRaw("                               MISSION DATA");
    for (const Mission &m : run.missions) {
        LogRaw("     Mission name = " + Pad(m.name, NameWidth));
        LogRaw(At({{1, "     Aircraft code ="},
                   {21, Pad(m.id, 9)},
                   {32, "Speed ="},
                   {39, Int(Nint(m.airspeed), 5)},
                   {44, " kias"},
                   {51, "Power ="},
                   {58, Fixed(m.power, 8, 1)}}));
        LogRaw("                Altitude Distribution");
        LogRaw("         Lower Alt    Upper Alt     Percent");
        LogRaw("        (feet AGL)   (feet AGL)   Utilization");
        // loFt, hiFt and util are parallel arrays with one entry per altitude band. The five-wide
        // percent field just holds 100.0.
        for (int b = 0; b < m.PairCount(); ++b)
            LogRaw(At({{8, Int(m.loFt[b], 8)}, {21, Int(m.hiFt[b], 8)}, {36, Fixed(m.util[b], 5, 1)}}));
        LogEmpty();
    }
}

// The operations flown in each area.
void EchoAreaOperations(const Run &run) {
    const Options &opt = run.opt;
    LogEmpty();
    LogEmpty();
    LogRaw("                            MOA OPERATION DATA");
    for (const OperatingArea &a : run.areas) {
        LogRaw("     MOA name = " + Pad(a.name, NameWidth));
        Heading(opt, true);
        // Bounded by both the stored count and the real size of slots, so a count larger than the
        // container cannot read past its end.
        for (int s = 0; s < a.slotCount && s < static_cast<int>(a.slots.size()); ++s) {
            const OperatingArea::Slot &sl = a.slots[s];
            CountsLine(run, sl.mission, sl.day, sl.evening, sl.night, sl.timeSec, true);
        }
        LogEmpty();
    }
}

// The operations flown on each route, set by set.
void EchoTrackOperations(const Run &run) {
    const Options &opt = run.opt;
    LogEmpty();
    LogEmpty();
    LogRaw("                           TRACK OPERATION DATA");
    for (const MtrSet &set : run.mtrSets) {
        LogRaw("     Track Operational Set name = " + Pad(set.name, NameWidth));
        // The counts are indexed by mission alone, so each track of a set repeats the same figures
        // under its own name.
        for (int t = 0; t < set.TrackCount(); ++t) {
            LogRaw("     Track name = " + Pad(set.trackNames[t], NameWidth));
            // These counts carry no time on range, so the heading drops that column, and the 0.0
            // passed below is not printed.
            Heading(opt, false);
            for (int m = 0; m < set.MissionCount(); ++m)
                CountsLine(run, set.missionNames[m], set.day[m], set.evening[m], set.night[m], 0.0, false);
        }
        LogEmpty();
    }
}

} // namespace

// The call order is the order of the sections in the log. Areas, tracks, points and avoidance
// areas are left out with their titles when there are none, whereas the mission title is written
// even for an empty list. Operations come last, after the areas, tracks and missions they name.
void ECHOINPUT(const Run &run) {
    EchoCase(run);
    EchoGrid(run);
    if (run.NumAreas() > 0)
        EchoAreas(run);
    if (run.NumTracks() > 0)
        EchoTracks(run);
    if (run.NumPoints() > 0)
        EchoPoints(run);
    if (run.NumAvoidance() > 0)
        EchoAvoidance(run);
    EchoMissions(run);
    if (run.NumAreas() > 0)
        EchoAreaOperations(run);
    if (run.NumTracks() > 0)
        EchoTrackOperations(run);
}

} // namespace rivvel
