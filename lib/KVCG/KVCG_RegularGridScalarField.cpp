#include "KVCG_RegularGridScalarField.h"

#include "KVLOW_NumericLimits.h"
#include "KV_Assert.h"
#include "KV_UnitFactors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVCG/KVCG_RegularGridScalarField";

// How far a crossing beside a node on the level stays from the node, in cells: far above rounding in
// the coordinates of any grid, far below what a drawing or a measure of area can tell.
constexpr double NodeClearance = 1e-3;

// Cell sides as bits: 1 is A-D (at j + 1), 2 is C-D (at i + 1), 4 is B-C (at j), 8 is A-B (at i).
enum : int { Side1 = 1, Side2 = 2, Side4 = 4, Side8 = 8 };

// The side pair crossed in a non-saddle cell, by cell code 1 to 7 (5 is the saddle).
const unsigned char CodeSides[8][2] = {{0, 0}, {8, 4}, {4, 2}, {8, 2}, {2, 1}, {0, 0}, {4, 1}, {8, 1}};

// The grid values seen through a frame of the lowest finite double, so that every corner of every
// cell the tracer visits, frame cells included, has a value. Cell (i, j), for i from -1 to NI - 1
// and j from -1 to NJ - 1, has its corner B at (i, j); the cells of the last frame row and column
// (i = NI or j = NJ) have all four corners outside the grid and never cross a level. Cells are
// numbered row by row over the framed grid of NI + 2 by NJ + 2 points. The values are read in
// place: nothing of the grid is copied.
class FramedGrid {
public:
    explicit FramedGrid(const KVCG_RegularGridScalarFieldImp &imp)
        : NI(imp.NI), NJ(imp.NJ), Stride(static_cast<int64_t>(imp.NJ) + 2), Rows(imp.GetRows()) {}

    static constexpr double Frame = KVCG_RegularGridScalarFieldImp::Lowest;

    int64_t Index(int32_t i, int32_t j) const { return (i + 1) * Stride + (j + 1); }
    int32_t CellI(int64_t cell) const { return static_cast<int32_t>(cell / Stride) - 1; }
    int32_t CellJ(int64_t cell) const { return static_cast<int32_t>(cell % Stride) - 1; }
    size_t CellCount() const { return static_cast<size_t>(NI + 2) * static_cast<size_t>(Stride); }

    // Row i of the grid (0 <= i < NI).
    const double *Row(int32_t i) const { return Rows[i]; }
    double At(int32_t i, int32_t j) const { return i >= 0 && i < NI && j >= 0 && j < NJ ? Row(i)[j] : Frame; }

    const int32_t NI;
    const int32_t NJ;
    const int64_t Stride;

private:
    const double *const *const Rows;
};

// The four corner values of a cell: A (i, j + 1), B (i, j), C (i + 1, j), D (i + 1, j + 1).
struct CellCorners {
    double A, B, C, D;

    CellCorners(const FramedGrid &grid, int32_t i, int32_t j) {
        if (i >= 0 && j >= 0 && i + 1 < grid.NI && j + 1 < grid.NJ) {
            const double *low = grid.Row(i) + j, *high = grid.Row(i + 1) + j;
            B = low[0];
            A = low[1];
            C = high[0];
            D = high[1];
        } else {
            A = grid.At(i, j + 1);
            B = grid.At(i, j);
            C = grid.At(i + 1, j);
            D = grid.At(i + 1, j + 1);
        }
    }
};

// The blocks of framed cells: block (r, c) holds cells i from -1 + r * size up to (not including)
// the next block's first row or NI, and likewise j up to NJ. Its cells' corners are the points
// of rows FirstCell(r) to EndCell(r) and of the matching columns, both ends included.
struct CellBlocks {
    explicit CellBlocks(const FramedGrid &grid)
        : Rows(BlockCount(grid.NI)), Columns(BlockCount(grid.NJ)), NI(grid.NI), NJ(grid.NJ) {}

    static constexpr int32_t Size = KVCG_RegularGridScalarFieldImp::CellBlockSize;
    // n + 1 framed cells along an axis of n points.
    static int32_t BlockCount(int32_t n) { return n / Size + 1; }
    static int32_t FirstCell(int32_t block) { return -1 + block * Size; }
    static int32_t EndCell(int32_t block, int32_t n) { return std::min(FirstCell(block) + Size, n); }

    const int32_t Rows;
    const int32_t Columns;
    const int32_t NI;
    const int32_t NJ;
};

// For every level, the cells that it crosses, in scan order (i outer, j inner). A grid point's
// band is the number of levels strictly below its value (a value equal to a level is not above it;
// a value that is not a number is above none), so a cell crosses level k of the sorted levels
// exactly when the lowest band of its corners is at most k and the highest above k. Only the blocks
// whose range spans a level are scanned; runs of neighbouring such blocks in a block row are
// scanned together, row by row, which keeps the scan order. Neighbouring points lie in the same or
// a nearby band, so each band is found by stepping from the previous one.
std::vector<std::vector<int64_t>>
CellsCrossingLevels(const FramedGrid &grid,
                    const std::vector<KVCG_RegularGridScalarFieldImp::CellBlockRange> &ranges,
                    const std::vector<double> &sorted) {
    const int32_t levelCount = static_cast<int32_t>(sorted.size());
    std::vector<std::vector<int64_t>> cells(sorted.size());
    auto bandOf = [&](double v, int32_t band) {
        while (band < levelCount && sorted[static_cast<size_t>(band)] < v)
            ++band;
        while (band > 0 && !(sorted[static_cast<size_t>(band) - 1] < v))
            --band;
        return band;
    };
    auto bandOfBound = [&](double v) {
        return static_cast<int32_t>(std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin());
    };
    const int32_t frameBand = bandOf(FramedGrid::Frame, 0);
    const CellBlocks blocks(grid);

    // Runs of cell columns [First, End) of neighbouring blocks that some level crosses.
    struct Run {
        int32_t First, End;
    };
    std::vector<Run> runs;
    // Bands of framed point row p (-1 to NI) over the point columns of the runs, frame points
    // included.
    auto bandsOfRow = [&](int32_t p, std::vector<int32_t> &bands) {
        for (const Run &run : runs) {
            if (p < 0 || p >= grid.NI) {
                std::fill(bands.begin() + (run.First + 1), bands.begin() + (run.End + 2), frameBand);
                continue;
            }
            const double *row = grid.Row(p);
            int32_t j = run.First, band = frameBand;
            if (j < 0)
                bands[static_cast<size_t>(j++) + 1] = frameBand;
            const int32_t last = std::min(run.End, grid.NJ - 1);
            for (; j <= last; ++j)
                bands[static_cast<size_t>(j) + 1] = band = bandOf(row[j], band);
            if (run.End >= grid.NJ)
                bands[static_cast<size_t>(grid.NJ) + 1] = frameBand;
        }
    };
    std::vector<int32_t> lower(static_cast<size_t>(grid.NJ) + 2), upper(lower.size());
    for (int32_t r = 0; r < blocks.Rows; ++r) {
        runs.clear();
        for (int32_t c = 0; c < blocks.Columns; ++c) {
            const auto &range = ranges[static_cast<size_t>(r) * static_cast<size_t>(blocks.Columns) + c];
            if (bandOfBound(range.Low) == bandOfBound(range.High))
                continue;
            const int32_t first = CellBlocks::FirstCell(c), end = CellBlocks::EndCell(c, grid.NJ);
            if (!runs.empty() && runs.back().End == first)
                runs.back().End = end;
            else
                runs.push_back({first, end});
        }
        if (runs.empty())
            continue;
        const int32_t firstRow = CellBlocks::FirstCell(r), endRow = CellBlocks::EndCell(r, grid.NI);
        bandsOfRow(firstRow, lower);
        for (int32_t i = firstRow; i < endRow; ++i) {
            bandsOfRow(i + 1, upper);
            for (const Run &run : runs)
                for (int32_t j = run.First; j < run.End; ++j) {
                    const size_t k = static_cast<size_t>(j + 1);
                    const int32_t a = lower[k], b = lower[k + 1], c = upper[k], d = upper[k + 1];
                    const int32_t lowest = std::min(std::min(a, b), std::min(c, d));
                    const int32_t highest = std::max(std::max(a, b), std::max(c, d));
                    if (lowest == highest)
                        continue;
                    const int64_t cell = grid.Index(i, j);
                    for (int32_t level = lowest; level < highest; ++level)
                        cells[static_cast<size_t>(level)].push_back(cell);
                }
            lower.swap(upper);
        }
    }
    return cells;
}

// Traces the contour rings of one level over the framed grid in index space, starting only in the
// cells the level crosses.
class ContourTracer {
public:
    ContourTracer(const KVCG_RegularGridScalarFieldImp &imp, const FramedGrid &grid, unsigned char *visited,
                  double level, KVCG_Polygon &result)
        : Imp(imp), Grid(grid), Visited(visited), Level(level), Result(result) {}

    // Starts the rings in scan order from the crossed cells, then clears the visited bytes again:
    // a ring passes only through cells its level crosses.
    void Scan(const std::vector<int64_t> &cells) {
        for (const int64_t cell : cells) {
            const unsigned char byte = Visited[cell];
            if (byte == 15)
                continue;
            const int32_t i = Grid.CellI(cell), j = Grid.CellJ(cell);
            switch (CellCode(CellCorners(Grid, i, j))) {
            case 1:
            case 2:
                Trace(i, j, Side4);
                break;
            case 3:
                Trace(i, j, Side2);
                break;
            case 4:
            case 6:
            case 7:
                Trace(i, j, Side1);
                break;
            case 5:
                if (byte == 0) {
                    Trace(i, j, Side1);
                    if (Visited[cell] != 15)
                        Trace(i, j, Side4);
                } else if (byte == 3 || byte == 9) {
                    Trace(i, j, Side4);
                } else if (byte == 6 || byte == 12) {
                    Trace(i, j, Side1);
                }
                break;
            default:
                break;
            }
        }
        for (const int64_t cell : cells)
            Visited[cell] = 0;
    }

private:
    const KVCG_RegularGridScalarFieldImp &Imp;
    const FramedGrid &Grid;
    unsigned char *const Visited;
    const double Level;
    KVCG_Polygon &Result;

    // b + 2c + 4d: which of B (i, j), C (i+1, j) and D (i+1, j+1) differ from A (i, j+1).
    int CellCode(const CellCorners &v) const {
        const bool a = v.A > Level;
        return ((v.B > Level) != a ? 1 : 0) | ((v.C > Level) != a ? 2 : 0) | ((v.D > Level) != a ? 4 : 0);
    }

    // The exit side for an entry side, and the visited bits the passage uses; 0 when the cell
    // does not cross the entry side.
    int ExitSide(const CellCorners &v, int entry, unsigned char &bits) const {
        const int code = CellCode(v);
        if (code == 5) {
            const bool joinAC = v.A + v.C > v.B + v.D;
            const int pairs[2][2] = {{Side1, joinAC ? Side2 : Side8}, {Side4, joinAC ? Side8 : Side2}};
            for (const auto &pair : pairs) {
                if (entry == pair[0] || entry == pair[1]) {
                    bits = static_cast<unsigned char>(pair[0] | pair[1]);
                    return entry == pair[0] ? pair[1] : pair[0];
                }
            }
            return 0;
        }
        if (code < 1 || code > 7)
            return 0;
        bits = 15;
        if (entry == CodeSides[code][0])
            return CodeSides[code][1];
        if (entry == CodeSides[code][1])
            return CodeSides[code][0];
        return 0;
    }

    // The crossing of a side in index coordinates; frame crossings lie 0.1 cell from the outer
    // corner.
    KV_Point<double> CrossingOnSide(int32_t i, int32_t j, const CellCorners &v, int side) const {
        switch (side) {
        case Side1:
            return KV_Point<double>(Interpolate(i, Grid.NI, v.A, v.D), j + 1);
        case Side4:
            return KV_Point<double>(Interpolate(i, Grid.NI, v.B, v.C), j);
        case Side2:
            return KV_Point<double>(i + 1, Interpolate(j, Grid.NJ, v.C, v.D));
        default:
            return KV_Point<double>(i, Interpolate(j, Grid.NJ, v.B, v.A));
        }
    }

    // The crossing's index along one axis between cell index k and k + 1, of n grid points.
    double Interpolate(int32_t k, int32_t n, double v0, double v1) const {
        if (k < 0)
            return k + 0.1;
        if (k + 1 >= n)
            return k + 0.9;
        const double d = v1 - v0;
        if (d == 0)
            return k + 0.5;
        // A node that holds the level exactly is not above it, so every crossing beside it would
        // lie on the node itself, and a ring that passes the node on two of its sides would touch
        // itself there. Such a crossing keeps a sliver of the cell off the node, on its own side;
        // every other crossing lies where the values put it.
        if (v0 == Level)
            return k + NodeClearance;
        if (v1 == Level)
            return k + (1 - NodeClearance);
        return k + (Level - v0) / d;
    }

    void Append(int32_t i, int32_t j, const CellCorners &v, int side) {
        const KV_Point<double> p = CrossingOnSide(i, j, v, side);
        Result.AddPoint(Imp.IndicesToUser(p.x, p.y));
    }

    void Trace(int32_t i, int32_t j, int startSide) {
        Result.BeginSegment();
        CellCorners corners(Grid, i, j);
        Append(i, j, corners, startSide);
        int entry = startSide;
        // Each passage marks a cell; a ring passes a cell at most twice (saddles), so a longer walk
        // could only come from an inconsistency.
        const int64_t maxSteps = 2 * static_cast<int64_t>(Grid.CellCount()) + 4;
        for (int64_t step = 0; step < maxSteps; ++step) {
            unsigned char bits = 0;
            const int exit = ExitSide(corners, entry, bits);
            if (exit == 0) {
                KV_AssertFailed("false", SourceFile);
                break;
            }
            Visited[Grid.Index(i, j)] |= bits;
            Append(i, j, corners, exit);
            switch (exit) {
            case Side1:
                ++j;
                entry = Side4;
                break;
            case Side2:
                ++i;
                entry = Side8;
                break;
            case Side4:
                --j;
                entry = Side1;
                break;
            default:
                --i;
                entry = Side2;
                break;
            }
            // Only cells with a corner inside the grid can be crossed; one check per step keeps
            // every visited byte inside the frame.
            if (i < -1 || i >= Grid.NI || j < -1 || j >= Grid.NJ) {
                KV_AssertFailed("false", SourceFile);
                break;
            }
            if (Visited[Grid.Index(i, j)] & entry)
                break;
            corners = CellCorners(Grid, i, j);
        }
        Result.InsureLastPointEqualsFirst();
        Result.EndSegment();
    }
};

// The range of n values as a block keeps it: a value that is not a number makes the low end minus
// infinity and is left out of the high end. Two running pairs, so that the comparisons of
// neighbouring values do not wait on each other.
KVCG_RegularGridScalarFieldImp::CellBlockRange RangeOfValues(const double *v, int32_t n) {
    double low0 = HUGE_VAL, low1 = HUGE_VAL, high0 = -HUGE_VAL, high1 = -HUGE_VAL;
    bool notANumber = false;
    int32_t k = 0;
    for (; k + 1 < n; k += 2) {
        const double a = v[k], b = v[k + 1];
        low0 = std::min(low0, a);
        high0 = std::max(high0, a);
        low1 = std::min(low1, b);
        high1 = std::max(high1, b);
        notANumber |= (a != a) | (b != b);
    }
    if (k < n) {
        low0 = std::min(low0, v[k]);
        high0 = std::max(high0, v[k]);
        notANumber |= v[k] != v[k];
    }
    return {notANumber ? -HUGE_VAL : std::min(low0, low1), std::max(high0, high1)};
}

// A zeroed byte per framed cell. calloc hands large blocks out as untouched zero pages, so a level
// whose contour is short touches only the pages of the cells it passes.
struct VisitedBytes {
    explicit VisitedBytes(size_t n) : Bytes(static_cast<unsigned char *>(std::calloc(n, 1))) {
        if (!Bytes)
            throw std::bad_alloc();
    }
    ~VisitedBytes() { std::free(Bytes); }
    VisitedBytes(const VisitedBytes &) = delete;
    VisitedBytes &operator=(const VisitedBytes &) = delete;
    unsigned char *const Bytes;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Body

KVCG_RegularGridScalarFieldImp::KVCG_RegularGridScalarFieldImp(int32_t aNI, int32_t aNJ, double aDI,
                                                               double aDJ, const KV_Point<double> &origin,
                                                               double angle)
    : Values(aNI, aNJ), NI(aNI), NJ(aNJ), Origin(origin), DI(aDI), DJ(aDJ), Angle(angle) {
    Initialize();
}

KVCG_RegularGridScalarFieldImp::KVCG_RegularGridScalarFieldImp(const KV_Array2D<double> &values, double aDI,
                                                               double aDJ, const KV_Point<double> &origin,
                                                               double angle)
    : Values(KV_Array2D<double>::SharedCopy(values)), NI(values.GetNI()), NJ(values.GetNJ()), Origin(origin),
      DI(aDI), DJ(aDJ), Angle(angle), ReadsGivenValues(true) {
    Initialize();
}

void KVCG_RegularGridScalarFieldImp::Initialize() {
    KV_Assert(NI >= 2 and NJ >= 2, SourceFile);
    KV_Assert(DI > 0 and DJ > 0, SourceFile);
    // The stored dimensions are those of the value array, so a refused size never indexes
    // outside it.
    NI = Values.GetNI();
    NJ = Values.GetNJ();
    const double a = Angle * KV_RadiansPerDegree;
    const double c = std::cos(a), s = std::sin(a);
    IndicesToUserMatrix[0][0] = DI * c;
    IndicesToUserMatrix[0][1] = -DJ * s;
    IndicesToUserMatrix[1][0] = DI * s;
    IndicesToUserMatrix[1][1] = DJ * c;
    UserToIndicesMatrix[0][0] = c / DI;
    UserToIndicesMatrix[0][1] = s / DI;
    UserToIndicesMatrix[1][0] = -s / DJ;
    UserToIndicesMatrix[1][1] = c / DJ;
    ReadRowsFromValues();
}

void KVCG_RegularGridScalarFieldImp::ReadRowsFromValues() {
    const double *data = std::as_const(Values).GetElements();
    Rows.assign(static_cast<size_t>(std::max(NI, 0)), nullptr);
    for (int32_t i = 0; i < NI; ++i)
        Rows[static_cast<size_t>(i)] = data + static_cast<int64_t>(i) * NJ;
    OwnRows.clear();
}

KVCG_RegularGridScalarFieldImp::KVCG_RegularGridScalarFieldImp(const KVCG_RegularGridScalarFieldImp &other)
    : Values(other.NI, other.NJ), NI(other.NI), NJ(other.NJ), Origin(other.Origin), DI(other.DI),
      DJ(other.DJ), Angle(other.Angle), CacheValid(other.CacheValid),
      MinimumFieldValue(other.MinimumFieldValue), MaximumFieldValue(other.MaximumFieldValue),
      ChecksumValid(other.ChecksumValid), Checksum(other.Checksum) {
    std::memcpy(IndicesToUserMatrix, other.IndicesToUserMatrix, sizeof IndicesToUserMatrix);
    std::memcpy(UserToIndicesMatrix, other.UserToIndicesMatrix, sizeof UserToIndicesMatrix);
    // The copy owns its values: the other's rows, wherever they are read.
    double *data = Values.GetElements();
    for (int32_t i = 0; i < NI; ++i)
        std::copy(other.Rows[size_t(i)], other.Rows[size_t(i)] + NJ, data + static_cast<int64_t>(i) * NJ);
    ReadRowsFromValues();
}

KVCG_RegularGridScalarFieldImp::~KVCG_RegularGridScalarFieldImp() {
    KV_Assert(ReferenceCount == 0, SourceFile);
    ClearContourCellTable();
}

void KVCG_RegularGridScalarFieldImp::DecrementReferenceCount(KVCG_RegularGridScalarFieldImp *imp) {
    KV_AssertText(imp->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--imp->ReferenceCount <= 0) {
        imp->ReferenceCount = 0;
        delete imp;
    }
}

void KVCG_RegularGridScalarFieldImp::SetValue(int32_t i, int32_t j, double v) {
    if (!Values.BoundsCheck(i, j))
        return;
    if (ReadsGivenValues) {
        // The first change of a row of given values takes a copy of that row.
        if (OwnRows.empty())
            OwnRows.resize(static_cast<size_t>(NI));
        std::unique_ptr<double[]> &own = OwnRows[size_t(i)];
        if (!own) {
            own.reset(new double[static_cast<size_t>(NJ)]);
            std::copy(Rows[size_t(i)], Rows[size_t(i)] + NJ, own.get());
            Rows[size_t(i)] = own.get();
        }
        own[size_t(j)] = v;
    } else {
        double *data = Values.GetElements();
        data[static_cast<int64_t>(i) * NJ + j] = v;
        if (Rows[0] != data)
            ReadRowsFromValues();
    }
    InvalidateCaches();
}

void KVCG_RegularGridScalarFieldImp::ValidateCache() {
    KV_Assert(not CacheValid, SourceFile);
    CacheValid = true;
    double minimum = KVLOW_NumericLimits<double>::MaxValue();
    double maximum = KVLOW_NumericLimits<double>::MinValue();
    for (int32_t i = 0; i < NI; ++i) {
        const double *row = Rows[size_t(i)];
        for (int32_t j = 0; j < NJ; ++j) {
            const double v = row[j];
            if (!(minimum < v))
                minimum = v;
            if (!(maximum > v))
                maximum = v;
        }
    }
    MinimumFieldValue = minimum;
    MaximumFieldValue = maximum;
}

void KVCG_RegularGridScalarFieldImp::ValidateChecksum() {
    KV_Assert(not ChecksumValid, SourceFile);
    ChecksumValid = true;
    KV_Hasher hasher;
    hasher << NI << NJ << Origin.x << Origin.y << DI << DJ << Angle;
    for (int32_t i = 0; i < NI; ++i)
        hasher.Update(Rows[size_t(i)], static_cast<int32_t>(NJ * sizeof(double)));
    Checksum = hasher.GetHash();
}

void KVCG_RegularGridScalarFieldImp::CalculateCellBlockRanges() {
    KV_Assert(not CellBlockRangesCalculated, SourceFile);
    const FramedGrid grid(*this);
    const CellBlocks blocks(grid);
    constexpr int32_t Size = CellBlocks::Size;
    CellBlockColumns = blocks.Columns;
    CellBlockRanges.assign(static_cast<size_t>(blocks.Rows) * static_cast<size_t>(blocks.Columns),
                           CellBlockRange{HUGE_VAL, -HUGE_VAL});
    // The blocks along the border of the framed grid have frame corners.
    for (int32_t r = 0; r < blocks.Rows; ++r)
        for (int32_t c = 0; c < blocks.Columns; ++c)
            if (r == 0 || CellBlocks::FirstCell(r) + Size >= NI || c == 0 ||
                CellBlocks::FirstCell(c) + Size >= NJ)
                CellBlockRanges[static_cast<size_t>(r) * blocks.Columns + c] = {FramedGrid::Frame,
                                                                                FramedGrid::Frame};
    // Each grid row is read once: its ranges over the corner columns of each block column go to
    // the block row whose corners it holds, and to the one before when the two share it.
    std::vector<CellBlockRange> rowRanges(static_cast<size_t>(blocks.Columns));
    for (int32_t p = 0; p < NI; ++p) {
        const double *values = grid.Row(p);
        for (int32_t c = 0; c < blocks.Columns; ++c) {
            const int32_t first = std::max(CellBlocks::FirstCell(c), 0);
            const int32_t last = std::min(CellBlocks::EndCell(c, NJ), NJ - 1);
            rowRanges[static_cast<size_t>(c)] = RangeOfValues(values + first, last - first + 1);
        }
        const int32_t r = (p + 1) / Size;
        for (int32_t block = r; block >= 0 && block >= r - ((p + 1) % Size == 0 ? 1 : 0); --block) {
            CellBlockRange *row = CellBlockRanges.data() + static_cast<size_t>(block) * blocks.Columns;
            for (int32_t c = 0; c < blocks.Columns; ++c) {
                row[c].Low = std::min(row[c].Low, rowRanges[static_cast<size_t>(c)].Low);
                row[c].High = std::max(row[c].High, rowRanges[static_cast<size_t>(c)].High);
            }
        }
    }
    CellBlockRangesCalculated = true;
}

void KVCG_RegularGridScalarFieldImp::ClearContourCellTable() {
    for (int32_t k = 0; k < ContourCellTable.GetLength(); ++k)
        delete ContourCellTable[k];
    ContourCellTable = KV_Array<KVCG_DiscretePointScalarField::ContourCellInfoType *>();
}

void KVCG_RegularGridScalarFieldImp::CalculateContourCellTable() {
    KV_Assert(not ContourCellTableCalculated, SourceFile);
    ClearContourCellTable();
    ContourCellTable = KV_Array<KVCG_DiscretePointScalarField::ContourCellInfoType *>((NI - 1) * (NJ - 1));
    for (int32_t i = 0; i < NI - 1; ++i)
        for (int32_t j = 0; j < NJ - 1; ++j)
            ContourCellTable[i * (NJ - 1) + j] =
                new KVCG_RegularGridScalarFieldContourCellInfoType(this, i, j);
    ContourCellTableCalculated = true;
}

std::vector<KVCG_Polygon>
KVCG_RegularGridScalarFieldImp::ComputeNonclippedContours(const std::vector<double> &levels) const {
    std::vector<KVCG_Polygon> results(levels.size());
    // Levels that are not numbers have no corner above them and keep their empty contour.
    std::vector<size_t> order;
    for (size_t k = 0; k < levels.size(); ++k)
        if (!std::isnan(levels[k]))
            order.push_back(k);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return levels[a] < levels[b]; });
    std::vector<double> sorted;
    for (const size_t k : order)
        sorted.push_back(levels[k]);

    KV_Assert(CellBlockRangesCalculated, SourceFile);
    const FramedGrid grid(*this);
    const std::vector<std::vector<int64_t>> cells = CellsCrossingLevels(grid, CellBlockRanges, sorted);
    VisitedBytes visited(grid.CellCount());
    for (size_t k = 0; k < order.size(); ++k) {
        ContourTracer tracer(*this, grid, visited.Bytes, sorted[k], results[order[k]]);
        tracer.Scan(cells[k]);
    }
    return results;
}

KVCG_DiscretePointScalarField::PointType
KVCG_RegularGridScalarFieldContourCellInfoType::GetPoint(int32_t Index) const {
    KV_Assert(0 <= Index and Index < 4, SourceFile);
    const int32_t k = Index & 3;
    const int32_t i = I + ((k + 1) % 4) / 2, j = J + k / 2;
    KVCG_DiscretePointScalarField::PointType point;
    point.Location = Imp->IndicesToUser(i, j);
    point.Z = Imp->GetValue(i, j);
    return point;
}

// ---------------------------------------------------------------------------------------------
// Handle

KVCG_RegularGridScalarField::KVCG_RegularGridScalarField(int32_t NI, int32_t NJ, double DI, double DJ,
                                                         const KV_Point<double> &Origin, double Angle)
    : Imp(new KVCG_RegularGridScalarFieldImp(NI, NJ, DI, DJ, Origin, Angle)) {
    Imp->IncrementReferenceCount();
}

KVCG_RegularGridScalarField::KVCG_RegularGridScalarField(const KV_Array2D<double> &Values, double DI,
                                                         double DJ, const KV_Point<double> &Origin,
                                                         double Angle)
    : Imp(new KVCG_RegularGridScalarFieldImp(Values, DI, DJ, Origin, Angle)) {
    Imp->IncrementReferenceCount();
}

KVCG_RegularGridScalarField::KVCG_RegularGridScalarField(const KVCG_RegularGridScalarField &other)
    : KVCG_DiscretePointScalarField(other), Imp(other.Imp) {
    Imp->IncrementReferenceCount();
}

KVCG_RegularGridScalarField &
KVCG_RegularGridScalarField::operator=(const KVCG_RegularGridScalarField &other) {
    other.Imp->IncrementReferenceCount();
    KVCG_RegularGridScalarFieldImp::DecrementReferenceCount(Imp);
    Imp = other.Imp;
    return *this;
}

KVCG_RegularGridScalarField::~KVCG_RegularGridScalarField() {
    KVCG_RegularGridScalarFieldImp::DecrementReferenceCount(Imp);
}

void KVCG_RegularGridScalarField::MakeDistinct() {
    KV_Assert(Imp->GetReferenceCount() > 1, SourceFile);
    auto *copy = new KVCG_RegularGridScalarFieldImp(*Imp);
    copy->IncrementReferenceCount();
    KVCG_RegularGridScalarFieldImp::DecrementReferenceCount(Imp);
    Imp = copy;
    KV_Assert(Imp->GetReferenceCount() == 1, SourceFile);
}

void KVCG_RegularGridScalarField::SetPoint(int32_t i, int32_t j, double value) {
    MakePrivate();
    Imp->SetValue(i, j, value);
}

KVCG_Scalar KVCG_RegularGridScalarField::ComputeFieldValue(const KV_Point<double> &p) const {
    const KV_Point<double> f = Imp->UserToIndices(p);
    const int32_t ni = Imp->NI, nj = Imp->NJ;
    const double fi = std::fmin(std::fmax(f.x, 0.0), ni - 1.0);
    const double fj = std::fmin(std::fmax(f.y, 0.0), nj - 1.0);
    int32_t i0 = static_cast<int32_t>(std::floor(fi));
    int32_t j0 = static_cast<int32_t>(std::floor(fj));
    i0 = std::min(ni - 2, std::max(0, i0));
    j0 = std::min(nj - 2, std::max(0, j0));
    const double ti = fi - i0, tj = fj - j0;
    return (1 - ti) * (1 - tj) * Imp->GetValue(i0, j0) + (1 - ti) * tj * Imp->GetValue(i0, j0 + 1) +
           ti * (1 - tj) * Imp->GetValue(i0 + 1, j0) + ti * tj * Imp->GetValue(i0 + 1, j0 + 1);
}

KVCG_Polygon KVCG_RegularGridScalarField::ComputeNonclippedContour(KVCG_Scalar Level) const {
    return std::move(ComputeNonclippedContours({Level}).front());
}

std::vector<KVCG_Polygon>
KVCG_RegularGridScalarField::ComputeNonclippedContours(const std::vector<KVCG_Scalar> &Levels) const {
    if (!Imp->CellBlockRangesCalculated)
        Imp->CalculateCellBlockRanges();
    return Imp->ComputeNonclippedContours(Levels);
}

bool KVCG_RegularGridScalarField::FieldDefinedAt(const KV_Point<double> &p) const {
    const KV_Point<double> f = Imp->UserToIndices(p);
    return f.x >= -0.001 && f.y >= -0.001 && f.x <= Imp->NI - 0.999 && f.y <= Imp->NJ - 0.999;
}

KVCG_Polygon KVCG_RegularGridScalarField::GetDefinedArea() const {
    const int32_t ni = Imp->NI - 1, nj = Imp->NJ - 1;
    KVCG_Polygon area;
    area.BeginSegment_Fast(5);
    area.AddPoint(Imp->IndicesToUser(0, 0));
    area.AddPoint(Imp->IndicesToUser(0, nj));
    area.AddPoint(Imp->IndicesToUser(ni, nj));
    area.AddPoint(Imp->IndicesToUser(ni, 0));
    area.InsureLastPointEqualsFirst();
    area.EndSegment();
    return area;
}

KV_Rectangle<double> KVCG_RegularGridScalarField::GetBoundingBox() const {
    const int32_t ni = Imp->NI - 1, nj = Imp->NJ - 1;
    KV_Rectangle<double> box(Imp->IndicesToUser(0, 0), KV_Point<double>(0, 0));
    box = KV_Union(box, Imp->IndicesToUser(ni, 0));
    box = KV_Union(box, Imp->IndicesToUser(ni, nj));
    box = KV_Union(box, Imp->IndicesToUser(0, nj));
    return box;
}

KV_UID KVCG_RegularGridScalarField::GetChecksum() const {
    if (!Imp->ChecksumValid)
        Imp->ValidateChecksum();
    return Imp->Checksum;
}

KVCG_Scalar KVCG_RegularGridScalarField::GetMinimumFieldValue() const {
    if (!Imp->CacheValid)
        Imp->ValidateCache();
    return Imp->MinimumFieldValue;
}

KVCG_Scalar KVCG_RegularGridScalarField::GetMaximumFieldValue() const {
    if (!Imp->CacheValid)
        Imp->ValidateCache();
    return Imp->MaximumFieldValue;
}

KV_ReadOnlyIterator<KVCG_DiscretePointScalarField::PointType>
KVCG_RegularGridScalarField::GetPointIterator() const {
    return KV_ReadOnlyIterator<PointType>(new KVCG_RegularGridScalarFieldIteratorReference(Imp));
}

KVCG_DiscretePointScalarField::PointType
KVCG_RegularGridScalarField::ComputeClosestPoint(const KV_Point<double> &p) const {
    const KV_Point<double> f = Imp->UserToIndices(p);
    auto nearest = [](double v, int32_t n) -> int32_t {
        if (v <= 0)
            return 0;
        if (v >= n - 1)
            return n - 1;
        return static_cast<int32_t>(std::ceil(v - 0.5));
    };
    const int32_t i = nearest(f.x, Imp->NI), j = nearest(f.y, Imp->NJ);
    PointType point;
    point.Location = Imp->IndicesToUser(i, j);
    point.Z = Imp->GetValue(i, j);
    return point;
}

void KVCG_RegularGridScalarField::Apply(ZValueManipulator &manipulator) {
    MakePrivate();
    Imp->InvalidateCaches();
    for (int32_t i = 0; i < Imp->NI; ++i)
        for (int32_t j = 0; j < Imp->NJ; ++j) {
            PointType point;
            point.Location = Imp->IndicesToUser(i, j);
            point.Z = Imp->GetValue(i, j);
            Imp->SetValue(i, j, manipulator.Apply(point));
        }
}

KV_ReadOnlyIterator<KVCG_DiscretePointScalarField::ContourCellInfoType *>
KVCG_RegularGridScalarField::GetContourCellInfo() const {
    if (!Imp->ContourCellTableCalculated)
        Imp->CalculateContourCellTable();
    return KV_ReadOnlyIterator<ContourCellInfoType *>(new KV_ArrayIteratorReference<ContourCellInfoType *>(
        Imp->ContourCellTable.GetElements(), Imp->ContourCellTable.GetLength()));
}

// ---------------------------------------------------------------------------------------------
// Point iterator

bool KVCG_RegularGridScalarFieldIteratorReference::Increment() {
    if (++J >= Imp->NJ) {
        J = 0;
        ++I;
    }
    return IsValid();
}

KVCG_DiscretePointScalarField::PointType &KVCG_RegularGridScalarFieldIteratorReference::Value() {
    Current.Location = Imp->IndicesToUser(I, J);
    Current.Z = Imp->GetValue(I, J);
    return Current;
}
