/*
 * Grids scattered elevation points and writes the result in up to three formats. TERVOX_MAIN reads
 * the frame from the .siz file, then turns, scales and clips the points of the .xyz file into that
 * frame and hands them to ZGRID. Nodes left empty are then filled from their neighbours along row
 * and column. The order matters: the text grid is written before the filling and still shows the
 * empty nodes, while the binary and .elv grids are written after it. Z is stored with i fastest
 * throughout.
 */
#include "terrain_tervox.h"

#include <cctype>
#include <cmath>
#include <new>

#include "fortrt.h"
#include "fortrt_limits.h"
#include "terrain_files.h"
#include "terrain_utm.h"
#include "zgrid.h"

#include <SRGF_Tags.h>

#include <GridFile_SectionWriter.h>

namespace terrain {

namespace {

// The points arrive in metres and the grid frame is in feet, so offsets and elevations are both
// multiplied by this.
constexpr float kFeetPerMetre = 3.2808f;
constexpr std::size_t kCaseLength = 8;
constexpr std::size_t kOptionsLength = 5;
constexpr float kTension = 0.0f;
constexpr int32_t kSearchRange = 20;
// The .siz and .xyz files share this unit, so the first must be closed before the second is
// opened. The three writers share kOutUnit in the same way.
constexpr fortrt::Unit kInUnit = 10;
constexpr fortrt::Unit kOutUnit = 11;

// Splits |value| degrees into whole degrees, whole minutes and seconds, truncating each step.
void SplitDegrees(double value, int &degrees, int &minutes, double &seconds) {
    // The sign is dropped here and the caller passes it on separately. For example -97.5125 gives
    // 97 degrees, then 0.5125 * 60 = 30.75 gives 30 minutes, and 0.75 * 60 gives 45 seconds.
    const double v = std::fabs(value);
    degrees = static_cast<int>(v);
    const double minutesFraction = (v - degrees) * 60.0;
    minutes = static_cast<int>(minutesFraction);
    seconds = (minutesFraction - minutes) * 60.0;
}

// Reads the five records in their fixed order, refuses a frame that cannot be gridded, and derives
// the frame's limits from the reference node. The checks come before any use of the counts as
// array sizes.
void ReadGridDescription(const std::string &file, TERVOX_Grid &g) {
    OpenExisting(kInUnit, file);
    fortrt::read(kInUnit, "(2F15.0)", g.refLongitude, g.refLatitude);
    fortrt::read(kInUnit, "(2F10.0)", g.XR, g.YR);
    fortrt::read(kInUnit, "(2F10.0)", g.DI, g.DJ);
    fortrt::read(kInUnit, "(2I5)", g.NI, g.NJ);
    fortrt::read(kInUnit, "(2I5)", g.IR, g.JR);
    fortrt::close(kInUnit);
    if (g.NI < 1 || g.NJ < 1)
        Fail("The grid in " + file + " has " + std::to_string(g.NI) + " by " + std::to_string(g.NJ) +
             " nodes; both counts must be at least 1");
    if (!fortrt::grid_nodes_fit(g.NI, g.NJ))
        Fail("The grid in " + file + " has " + std::to_string(g.NI) + " by " + std::to_string(g.NJ) +
             " nodes; at most " + std::to_string(fortrt::max_grid_nodes) + " nodes are allowed");
    // Written as a negated condition so that a NaN spacing, which fails every comparison, is
    // refused too.
    if (!(g.DI > 0.0f && g.DJ > 0.0f && std::isfinite(g.DI) && std::isfinite(g.DJ)))
        Fail("The grid in " + file + " has the node spacing " + std::to_string(g.DI) + " by " +
             std::to_string(g.DJ) + "; both must be positive");
    // In floating point: the reference node may be any int the file holds.
    const double IR = g.IR, JR = g.JR;
    // Node (IR, JR) lies at (XR, YR) and nodes count from 1. With XR = 1000, DI = 100, IR = 3 and
    // NI = 11, Xmin is 1000 - 2 * 100 = 800 and Xmax is 1000 + 8 * 100 = 1800, which spans NI - 1
    // = 10 intervals.
    g.Xmin = static_cast<float>(g.XR - (IR - 1.0) * g.DI);
    g.Ymin = static_cast<float>(g.YR - (JR - 1.0) * g.DJ);
    g.Xmax = static_cast<float>(g.XR + (g.NI - IR) * g.DI);
    g.Ymax = static_cast<float>(g.YR + (g.NJ - JR) * g.DJ);
}

} // namespace

// Converts the signed reference position to UTM metres in the given zone. UTMCONV takes a sign
// character and unsigned parts, and the longitude's sign is reversed on the way: -97.5 goes in as
// '+', 97, 30, 0, whereas a latitude keeps its own sign.
void REFTOUTM(double longitude, double latitude, int zone, float &X0, float &Y0) {
    char latChar = latitude < 0.0 ? '-' : '+';
    char lonChar = longitude > 0.0 ? '-' : '+';
    int latDeg = 0, latMin = 0, lonDeg = 0, lonMin = 0;
    double latSec = 0.0, lonSec = 0.0;
    SplitDegrees(latitude, latDeg, latMin, latSec);
    SplitDegrees(longitude, lonDeg, lonMin, lonSec);
    double northing = 0.0, easting = 0.0;
    int z = zone;
    UTMCONV(latChar, latDeg, latMin, latSec, lonChar, lonDeg, lonMin, lonSec, northing, easting, z, 0, zone);
    X0 = static_cast<float>(easting);
    Y0 = static_cast<float>(northing);
}

namespace {

// The inverse-distance mean of the nearest usable node found on each side of an empty node, fed
// side by side in the order left, right, below, above (the order fixes the rounding).
class SideMean {
public:
    void Add(float value, int32_t distance) {
        // Distance 0 occurs only when the search starts on a usable node; the special case avoids
        // a division by zero.
        const double weight = distance == 0 ? 1.0 : 1.0 / distance;
        sum_ += weight * value;
        weights_ += weight;
        // Comparing with the first value is enough: if any two sides differ, at least one of them
        // differs from the first.
        if (contributing_ == 0)
            first_ = value;
        else if (value != first_)
            differ_ = true;
        ++contributing_;
    }
    // Lowered by 1.0 when no two sides differ; fallback when no side contributed.
    float Value(float fallback) const {
        // Values 100 at distance 1 and 200 at distance 4 give (100 + 50) / 1.25 = 120. If both
        // were 100 the result would be 99, and a single contributing side is lowered in the same
        // way.
        if (weights_ == 0.0)
            return fallback;
        const float value = static_cast<float>(sum_ / weights_);
        return differ_ ? value : value - 1.0f;
    }

private:
    double sum_ = 0.0, weights_ = 0.0;
    int contributing_ = 0;
    bool differ_ = false;
    float first_ = 0.0f;
};

// Marks "no usable node on this side"; -1 cannot clash with the 0-based row and column indices it
// is stored among.
constexpr int32_t kNone = -1;

} // namespace

// Computes the fill value of one node by walking outwards in each direction, without changing the
// grid. Here i and j count from 1. A node whose flag is 0 has been filled and is passed over, so a
// fill value never feeds another one.
float FILLEMPTY(const std::vector<float> &Z, const std::vector<uint8_t> &flags, int32_t NI, int32_t NJ,
                int32_t i, int32_t j, float fallback) {
    auto at = [&](int32_t ii, int32_t jj) {
        return static_cast<std::size_t>(ii - 1) + static_cast<std::size_t>(jj - 1) * NI;
    };
    auto usable = [&](int32_t ii, int32_t jj) {
        return Z[at(ii, jj)] < kTervoxEmpty && flags[at(ii, jj)] == 1;
    };
    struct Side {
        int32_t di, dj;
    };
    constexpr Side sides[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    SideMean mean;
    for (const Side &s : sides) {
        int32_t ii = i, jj = j, distance = 0;
        while (!usable(ii, jj)) {
            const int32_t ni = ii + s.di, nj = jj + s.dj;
            // Leaving the loop here keeps ii and jj on an unusable node, so the test after the
            // loop rejects this side.
            if (ni < 1 || ni > NI || nj < 1 || nj > NJ)
                break; // stopped at the edge
            ii = ni, jj = nj, ++distance;
        }
        if (usable(ii, jj))
            mean.Add(Z[at(ii, jj)], distance);
    }
    return mean.Value(fallback);
}

// Gives every empty node the value FILLEMPTY would, in time linear in the nodes: since filled nodes
// are never sources, the nearest usable node on each side comes from sweeps over the original
// values. A sweep down the grid records, per node, the nearest usable row above it; a sweep up the
// grid then carries the nearest usable row below per column and scans each row for its sides
// before filling that row.
void FillEmptyNodes(std::vector<float> &Z, std::vector<uint8_t> &flags, int32_t NI, int32_t NJ) {
    // Flag 1 means the value came from the gridding; nodes filled below change to 0.
    std::fill(flags.begin(), flags.end(), uint8_t{1});
    // A node whose row and column hold no usable node takes the mean of the usable nodes of the
    // grid (0 when there are none).
    double total = 0.0;
    std::size_t count = 0;
    for (float z : Z)
        if (z < kTervoxEmpty)
            total += z, ++count;
    // Computed before the first node is filled, so only gridded values enter the mean.
    const float fallback = count > 0 ? static_cast<float>(total / count) : 0.0f;
    const std::size_t ni = static_cast<std::size_t>(NI);
    auto row = [&](int32_t j) { return static_cast<std::size_t>(j) * ni; }; // 0-based j

    std::vector<int32_t> above(Z.size()), nearest(ni, kNone);
    for (int32_t j = NJ - 1; j >= 0; --j)
        for (std::size_t i = 0; i < ni; ++i) {
            // Stored before the node itself is tested, so a node never counts as its own upper
            // neighbour.
            above[row(j) + i] = nearest[i];
            if (Z[row(j) + i] < kTervoxEmpty)
                nearest[i] = j;
        }

    // The array of the first sweep is reused under a second name. It still holds row numbers from
    // that sweep, so it must be reset before the upward sweep starts.
    std::vector<int32_t> &below = nearest, right(ni);
    std::vector<uint8_t> usable(ni);
    std::fill(below.begin(), below.end(), kNone);
    for (int32_t j = 0; j < NJ; ++j) {
        float *z = &Z[row(j)];
        // Taken before the row is changed. Afterwards a filled value also lies below kTervoxEmpty
        // and could no longer be told from a gridded one by its size.
        for (std::size_t i = 0; i < ni; ++i)
            usable[i] = z[i] < kTervoxEmpty;
        int32_t next = kNone;
        for (std::size_t i = ni; i-- > 0;) {
            right[i] = next;
            if (usable[i])
                next = static_cast<int32_t>(i);
        }
        int32_t left = kNone;
        for (std::size_t i = 0; i < ni; ++i) {
            // In a row 10, empty, empty, 40 with no usable nodes in the two columns, the first gap
            // gets (10 + 40 / 2) / 1.5 = 20 and the second (10 / 2 + 40) / 1.5 = 30. The second
            // still uses the 10, not the new 20, because left moves only over nodes marked usable.
            if (z[i] > kTervoxEmpty) {
                const int32_t at = static_cast<int32_t>(i);
                SideMean mean;
                if (left != kNone)
                    mean.Add(z[left], at - left);
                if (right[i] != kNone)
                    mean.Add(z[right[i]], right[i] - at);
                if (below[i] != kNone)
                    mean.Add(Z[row(below[i]) + i], j - below[i]);
                const int32_t up = above[row(j) + i];
                if (up != kNone)
                    mean.Add(Z[row(up) + i], up - j);
                z[i] = mean.Value(fallback);
                flags[row(j) + i] = 0;
            }
            if (usable[i])
                left = static_cast<int32_t>(i);
        }
        // Updated only after the whole row is filled, so that below refers to rows strictly under
        // the current one.
        for (std::size_t i = 0; i < ni; ++i)
            if (usable[i])
                below[i] = j;
    }
}

// Writes the header records and then all nodes in storage order, i fastest. The values run on six
// to a line, so a new grid row does not start a new line unless NI is a multiple of six.
void WriteTextGrid(const std::string &file, const TERVOX_Grid &g, const std::vector<float> &Z) {
    OpenReplacing(kOutUnit, file, fortrt::Access::Sequential);
    fortrt::write(kOutUnit, "(2I10)", g.NI, g.NJ);
    fortrt::write(kOutUnit, "(4F10.0)", g.Xmin, g.Ymin, g.Xmax, g.Ymax);
    fortrt::write(kOutUnit, "(2I5,4F15.1)", g.IR, g.JR, g.XR, g.YR, g.DI, g.DJ);
    static const fortrt::Format values("(6E13.4)");
    fortrt::write(kOutUnit, values, Z);
    fortrt::close(kOutUnit);
}

void WriteBinaryGrid(const std::string &file, const TERVOX_Grid &g, const std::vector<float> &Z,
                     const std::vector<uint8_t> &flags) {
    OpenReplacing(kOutUnit, file, fortrt::Access::Stream);
    fortrt::write_binary(kOutUnit, g.NI, g.NJ, g.Xmin, g.Ymin, g.Xmax, g.Ymax);
    fortrt::write_bytes(kOutUnit, Z.data(), Z.size() * sizeof(float));
    Say("   Binary grid written");
    // One byte per node in the same order as the values, which lets a reader tell gridded
    // elevations (1) from filled ones (0).
    fortrt::write_bytes(kOutUnit, flags.data(), flags.size());
    fortrt::close(kOutUnit);
    Say("   Fill flags written");
}

// Builds the complete file contents in memory first; the output file is opened only when all
// sections are closed.
void WriteElevationGrid(const std::string &file, const TERVOX_Grid &g, const std::vector<float> &Z) {
    gridfile::SectionWriter w;
    w.title(1, 0);
    gridfile::WriteFeetLatticeHeader(
        w, {"KRNTB Elevation grid", g.DI, g.DJ, g.IR, g.JR, g.NI, g.NJ, "Zalt", g.XR, g.YR, {}});
    // The elevation section runs with j fastest: Z(1,1), Z(1,2), ..., Z(1,NJ), Z(2,1), ...
    w.open(SRGF_Tags::ZALT);
    // The loops run across the storage order: with NI = 3 and NJ = 2 the elements are written as
    // 0, 3, 1, 4, 2, 5.
    for (int32_t i = 0; i < g.NI; ++i)
        for (int32_t j = 0; j < g.NJ; ++j)
            w.real(Z[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * g.NI]);
    w.close();
    w.empty(SRGF_Tags::ENDF);
    const std::string &bytes = w.bytes();
    OpenReplacing(kOutUnit, file, fortrt::Access::Stream);
    fortrt::write_bytes(kOutUnit, bytes.data(), bytes.size());
    fortrt::close(kOutUnit);
}

int TERVOX_MAIN(int argc, char **argv) {
    fortrt::init(argc, argv);
    if (fortrt::iargc() < 1) {
        for (const char *line :
             {"Correct usage is:", "", "tervox case", "", "where  case = name of current case", "",
              "Files case.XYZ and case.SIZ must exist.", "SRBGF file case.ELV will be created."})
            Say(line);
        fortrt::stop({}, 1);
    }
    const std::string caseName = fortrt::getarg(1);
    CheckNameLength("Case name", caseName, kCaseLength);
    // A second argument replaces this default instead of adding to it: "ab" writes the text and
    // binary grids but no .elv file.
    std::string options = "e";
    if (fortrt::iargc() >= 2) {
        options = fortrt::getarg(2);
        if (options.size() > kOptionsLength)
            Fail("Options \"" + options + "\" are longer than 5 characters");
    }
    // Letter case does not matter and unknown letters are ignored. The cast is needed because
    // std::tolower is undefined for negative char values.
    auto wants = [&](char letter) {
        for (char c : options)
            if (std::tolower(static_cast<unsigned char>(c)) == letter)
                return true;
        return false;
    };

    TERVOX_Grid g;
    ReadGridDescription(caseName + ".siz", g);

    OpenExisting(kInUnit, caseName + ".xyz");
    float theta = 0.0f;
    int32_t zone = 0, count = 0;
    fortrt::read(kInUnit, "(F15.0,I5,I10)", theta, zone, count);

    std::vector<float> Z, px, py, pz;
    std::vector<uint8_t> flags;
    const std::size_t nodes = static_cast<std::size_t>(g.NI) * static_cast<std::size_t>(g.NJ);
    try {
        Z.assign(nodes, ZGRID_UNDEFINED);
        flags.assign(nodes, uint8_t{1});
        // The header's count is only a capacity hint: points beyond it are kept as well.
        const std::size_t hint =
            count > 0 ? std::min<std::size_t>(static_cast<std::size_t>(count), 1u << 24) : 0;
        // The hint is capped at 1 << 24 (16777216) points, so a wrong count in the header cannot
        // demand huge arrays; a count of zero or less reserves nothing.
        px.reserve(hint), py.reserve(hint), pz.reserve(hint);
    } catch (const std::bad_alloc &) {
        Fail("Not enough memory for a grid of " + std::to_string(g.NI) + " by " + std::to_string(g.NJ) +
             " nodes");
    }

    // The header's angle is used as radians.
    const float S = std::sin(theta), C = std::cos(theta);
    float X0 = 0.0f, Y0 = 0.0f;
    // The reference point is converted in the zone named by the .xyz header, so that its
    // difference from each point is a plain distance in metres.
    REFTOUTM(g.refLongitude, g.refLatitude, zone, X0, Y0);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    while (fortrt::read_list(fortrt::on_end, kInUnit, x, y, z) == fortrt::OK) {
        const float dx = x - X0, dy = y - Y0;
        // Turns the offset counterclockwise by theta about the reference point: with a quarter
        // turn (C = 0, S = 1) the offset (100, 0) becomes (0, 100).
        const float xr = dx * C - dy * S, yr = dy * C + dx * S;
        // The reference point itself lands on (XR, YR). With no rotation, a point 100 m east of it
        // gets X = XR + 328.08.
        const float X = xr * kFeetPerMetre + g.XR, Y = yr * kFeetPerMetre + g.YR;
        // Points exactly on the frame's edge are kept.
        if (X < g.Xmin || X > g.Xmax || Y < g.Ymin || Y > g.Ymax)
            continue;
        px.push_back(X);
        py.push_back(Y);
        pz.push_back(z * kFeetPerMetre);
    }
    fortrt::close(kInUnit);
    const int32_t npts = static_cast<int32_t>(px.size());
    fortrt::write_list(fortrt::star, "Input data read; npts =", npts);
    Say("Creating grid...be patient....");

    // A grid that the routine did not compute (a bad frame, no data point inside it, no
    // convergence) holds no elevations: nothing is written and the run fails.
    if (npts == 0)
        Fail("No data point of " + caseName + ".xyz lies inside the grid frame; grid not computed");
    {
        // Work space for ZGRID, one element per point, released at the end of this block.
        std::vector<float> work1(px.size());
        std::vector<int32_t> work2(px.size());
        const ZGRID_Status status =
            ZGRID(Z.data(), g.NI, g.NJ, g.NI, g.NJ, g.Xmin, g.Ymin, g.Xmax, g.Ymax, px.data(), py.data(),
                  pz.data(), npts, kTension, kSearchRange, work1.data(), work2.data());
        if (status != ZGRID_OK)
            Fail("The grid of " + caseName + " was not computed; no grid file written");
    }
    // Swapping with an empty vector gives the memory back, which clear() need not do; the points
    // are not used again.
    std::vector<float>().swap(px), std::vector<float>().swap(py), std::vector<float>().swap(pz);
    Say("Gridding done; writing it out");

    // Must stay ahead of FillEmptyNodes, which overwrites the empty nodes in Z.
    if (wants('a')) {
        WriteTextGrid(caseName + ".asc", g, Z);
        Say("   ASCII grid written");
    }
    // Both writers below need the filled grid, and the binary one also needs the flags set here.
    FillEmptyNodes(Z, flags, g.NI, g.NJ);
    Say("Empty points filled");
    if (wants('b')) {
        Say("Writing binary grid file");
        WriteBinaryGrid(caseName + ".bin", g, Z, flags);
    }
    if (wants('e')) {
        Say("Writing SRBGF grid file");
        WriteElevationGrid(caseName + ".elv", g, Z);
    }
    Say("All done");
    return 0;
}

} // namespace terrain
