#include "zgrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

// The surface is the minimiser of a discrete energy over the node values v:
//
//   E(v) = sum (second differences along x)^2 sx^4 + sum (along y)^2 sy^4
//        + 2 sum (cross differences per cell)^2 sx^2 sy^2
//        + cay * (sum (first differences along x)^2 sx^2 + along y sy^2)
//        + W sum_k (bilinear value of v at point k - z_k)^2
//
// where sx, sy scale the node spacings to their geometric mean. The first three sums are the
// thin-plate (total squared curvature) energy with its natural free-edge conditions; the last term
// ties the surface to the data with a weight far above the curvature terms. E is quadratic, so its
// minimiser solves a symmetric positive definite system with a 13-point stencil; it is solved by
// conjugate gradients preconditioned with symmetric Gauss-Seidel. A least-squares plane is removed
// from the data first and added back after, so planar data give an exact plane and the iteration
// only resolves the departures from it.

namespace {

constexpr double kDataWeight = 1.0e3;
constexpr double kTolerance = 1.0e-9;

// On large grids with few points the free surface far from the data makes the system so badly
// conditioned that rounding holds the residual near 1e-8, short of kTolerance, and the iteration
// would run to its limit for minutes. So the iteration also ends when it has stalled: the best
// relative residual of the last kStallWindow iterations is not a factor kStallGain below the best
// before them. A stalled iteration is accepted once its residual is at most kAcceptTolerance: the
// data are met closely, while the extrapolated nodes far from them may lie some feet from a full
// solve. Above it a stall may be a plateau before a steep fall (common in conjugate gradients),
// so the iteration fails only once it has stalled over kGiveUpWindow iterations. Grids whose
// iteration falls steadily end at kTolerance as before, with the same result.
constexpr int kStallWindow = 100;
constexpr int kGiveUpWindow = 5000;
constexpr double kStallGain = 0.1;
constexpr double kAcceptTolerance = 1.0e-6;

// The 13 stencil offsets, row-major by (dj, di); index 6 is the centre.
constexpr int kStencil = 13;
constexpr std::array<std::array<int, 2>, kStencil> kOffsets = {{{0, -2},
                                                                {-1, -1},
                                                                {0, -1},
                                                                {1, -1},
                                                                {-2, 0},
                                                                {-1, 0},
                                                                {0, 0},
                                                                {1, 0},
                                                                {2, 0},
                                                                {-1, 1},
                                                                {0, 1},
                                                                {1, 1},
                                                                {0, 2}}};
constexpr int kCentre = 6;

int OffsetIndex(int di, int dj) {
    for (int k = 0; k < kStencil; ++k)
        if (kOffsets[k][0] == di && kOffsets[k][1] == dj)
            return k;
    return -1;
}

// Symmetric sparse operator stored as one 13-entry stencil row per node.
class StencilSystem {
public:
    StencilSystem(int nx, int ny) : nx_(nx), ny_(ny), a_(static_cast<size_t>(nx) * ny * kStencil, 0.0) {
        for (int k = 0; k < kStencil; ++k)
            delta_[k] = kOffsets[k][0] + kOffsets[k][1] * nx;
    }

    int Size() const { return nx_ * ny_; }

    // Adds weight * (sum c[m] v[node m] - target)^2 to the energy; the rhs receives the linear part.
    void AddTerm(int count, const int *ni, const int *nj, const double *c, double weight, double target,
                 std::vector<double> &rhs) {
        for (int p = 0; p < count; ++p) {
            const int row = ni[p] + nj[p] * nx_;
            rhs[row] += weight * c[p] * target;
            for (int q = 0; q < count; ++q) {
                const int k = OffsetIndex(ni[q] - ni[p], nj[q] - nj[p]);
                a_[static_cast<size_t>(row) * kStencil + k] += weight * c[p] * c[q];
            }
        }
    }

    double Diagonal(int row) const { return a_[static_cast<size_t>(row) * kStencil + kCentre]; }
    void AddDiagonal(int row, double value) { a_[static_cast<size_t>(row) * kStencil + kCentre] += value; }

    // Ends the assembly: rows that are equal to the last bit (all the interior away from the data,
    // and each kind of border row) are kept once, so that an iteration reads a few kilobytes of
    // coefficients instead of a hundred bytes per node.
    void Finish() {
        const size_t n = static_cast<size_t>(Size());
        std::vector<double> rows;
        std::unordered_map<uint64_t, std::vector<int32_t>> byHash;
        index_.resize(n);
        int32_t previous = -1;
        for (size_t row = 0; row < n; ++row) {
            const double *a = &a_[row * kStencil];
            auto same = [&](int32_t u) {
                return std::memcmp(&rows[static_cast<size_t>(u) * kStencil], a, sizeof(double) * kStencil) ==
                       0;
            };
            if (previous >= 0 && same(previous)) {
                index_[row] = previous;
                continue;
            }
            uint64_t h = 1469598103934665603ull;
            const unsigned char *bytes = reinterpret_cast<const unsigned char *>(a);
            for (size_t b = 0; b < sizeof(double) * kStencil; ++b)
                h = (h ^ bytes[b]) * 1099511628211ull;
            std::vector<int32_t> &candidates = byHash[h];
            int32_t found = -1;
            for (const int32_t u : candidates)
                if (same(u)) {
                    found = u;
                    break;
                }
            if (found < 0) {
                found = static_cast<int32_t>(rows.size() / kStencil);
                rows.insert(rows.end(), a, a + kStencil);
                candidates.push_back(found);
            }
            index_[row] = previous = found;
        }
        a_.swap(rows);
    }

    void Multiply(const std::vector<double> &x, std::vector<double> &y) const {
        for (int j = 0; j < ny_; ++j)
            ForRow(j, false, [&](int i, bool interior) {
                const int row = i + j * nx_;
                y[row] = interior ? StencilSum<true, false>(row, i, j, 0, kStencil, x, 0.0)
                                  : StencilSum<false, false>(row, i, j, 0, kStencil, x, 0.0);
            });
    }

    // z = M^-1 r with M = (D + L) D^-1 (D + U), the symmetric Gauss-Seidel preconditioner.
    void Precondition(const std::vector<double> &r, std::vector<double> &z) const {
        for (int j = 0; j < ny_; ++j)
            ForRow(j, false, [&](int i, bool interior) {
                const int row = i + j * nx_;
                const double lower = interior ? StencilSum<true, true>(row, i, j, 0, kCentre, z, r[row])
                                              : StencilSum<false, true>(row, i, j, 0, kCentre, z, r[row]);
                z[row] = lower / Row(row)[kCentre];
            });
        for (int j = ny_ - 1; j >= 0; --j)
            ForRow(j, true, [&](int i, bool interior) {
                const int row = i + j * nx_;
                const double upper = interior
                                         ? StencilSum<true, false>(row, i, j, kCentre + 1, kStencil, z, 0.0)
                                         : StencilSum<false, false>(row, i, j, kCentre + 1, kStencil, z, 0.0);
                z[row] -= upper / Row(row)[kCentre];
            });
    }

private:
    bool Inside(int i, int j, int k) const {
        const int ii = i + kOffsets[k][0], jj = j + kOffsets[k][1];
        return ii >= 0 && ii < nx_ && jj >= 0 && jj < ny_;
    }

    const double *Row(int row) const { return &a_[static_cast<size_t>(index_[row]) * kStencil]; }

    // start plus (or minus) the stencil entries k in [begin, end) of a row times the values at
    // their nodes, added in the order of k on the border and inside alike. Every node of an
    // interior row's stencil lies in the grid, which spares the checks.
    template <bool Interior, bool Subtract>
    double StencilSum(int row, int i, int j, int begin, int end, const std::vector<double> &x,
                      double start) const {
        const double *a = Row(row);
        double sum = start;
        for (int k = begin; k < end; ++k)
            if (a[k] != 0.0 && (Interior || Inside(i, j, k))) {
                if (Subtract)
                    sum -= a[k] * x[row + delta_[k]];
                else
                    sum += a[k] * x[row + delta_[k]];
            }
        return sum;
    }

    // Calls f(i, interior) for the nodes of row j, from the left or (backward) from the right; a
    // node is interior when its whole stencil, two nodes each way, lies in the grid.
    template <class F> void ForRow(int j, bool backward, F &&f) const {
        const bool rowInterior = j >= 2 && j < ny_ - 2;
        for (int n = 0; n < nx_; ++n) {
            const int i = backward ? nx_ - 1 - n : n;
            f(i, rowInterior && i >= 2 && i < nx_ - 2);
        }
    }

    int nx_, ny_;
    // One stencil row per node while assembling; after Finish, the distinct rows, one per index_.
    std::vector<double> a_;
    std::vector<int32_t> index_;
    std::array<int, kStencil> delta_{};
};

double Dot(const std::vector<double> &a, const std::vector<double> &b) {
    double s = 0.0;
    for (size_t k = 0; k < a.size(); ++k)
        s += a[k] * b[k];
    return s;
}

// Tells whether the iteration has stalled, from the relative residual of each iteration.
class StallWatch {
public:
    // Records the residual of the next iteration.
    void Add(double relative) {
        best_ = std::min(best_, relative);
        bestSoFar_.push_back(best_);
    }
    // True when the best residual has not fallen by kStallGain over the last window iterations.
    bool Stalled(int window) const {
        const size_t last = bestSoFar_.size() - 1, span = static_cast<size_t>(window);
        return bestSoFar_.size() > span && best_ > kStallGain * bestSoFar_[last - span];
    }

private:
    double best_ = HUGE_VAL;
    std::vector<double> bestSoFar_;
};

// Preconditioned conjugate gradients from the guess in x. Returns false when it does not converge:
// it reaches the iteration limit, or it stalls before its residual is acceptable.
bool SolvePCG(const StencilSystem &A, const std::vector<double> &b, std::vector<double> &x,
              int maxIterations) {
    const size_t n = b.size();
    const double bnorm = std::sqrt(Dot(b, b));
    if (bnorm == 0.0) {
        x.assign(n, 0.0);
        return true;
    }
    std::vector<double> r(n), z(n), p(n), q(n);
    A.Multiply(x, q);
    for (size_t k = 0; k < n; ++k)
        r[k] = b[k] - q[k];
    if (std::sqrt(Dot(r, r)) <= kTolerance * bnorm)
        return true;
    A.Precondition(r, z);
    p = z;
    double rz = Dot(r, z);
    StallWatch watch;
    for (int it = 0; it < maxIterations; ++it) {
        A.Multiply(p, q);
        const double pq = Dot(p, q);
        if (!(pq > 0.0))
            return false;
        const double alpha = rz / pq;
        for (size_t k = 0; k < n; ++k) {
            x[k] += alpha * p[k];
            r[k] -= alpha * q[k];
        }
        const double rnorm = std::sqrt(Dot(r, r));
        if (rnorm <= kTolerance * bnorm)
            return true;
        const double relative = rnorm / bnorm;
        watch.Add(relative);
        if (relative <= kAcceptTolerance && watch.Stalled(kStallWindow))
            return true;
        if (relative > kAcceptTolerance && watch.Stalled(kGiveUpWindow))
            return false;
        A.Precondition(r, z);
        const double rzNew = Dot(r, z);
        const double beta = rzNew / rz;
        rz = rzNew;
        for (size_t k = 0; k < n; ++k)
            p[k] = z[k] + beta * p[k];
    }
    return false;
}

// Least-squares plane z = c0 + c1 u + c2 w through the points in node coordinates (u, w). Falls
// back to the mean when the points do not fix a plane (fewer than three, or all on one line).
void FitPlane(const std::vector<double> &u, const std::vector<double> &w, const std::vector<double> &zz,
              double c[3]) {
    const size_t n = zz.size();
    double mu = 0, mw = 0, mz = 0;
    for (size_t k = 0; k < n; ++k) {
        mu += u[k];
        mw += w[k];
        mz += zz[k];
    }
    mu /= n;
    mw /= n;
    mz /= n;
    double suu = 0, sww = 0, suw = 0, suz = 0, swz = 0;
    for (size_t k = 0; k < n; ++k) {
        const double du = u[k] - mu, dw = w[k] - mw, dz = zz[k] - mz;
        suu += du * du;
        sww += dw * dw;
        suw += du * dw;
        suz += du * dz;
        swz += dw * dz;
    }
    const double det = suu * sww - suw * suw;
    double c1 = 0.0, c2 = 0.0;
    if (det > 1.0e-9 * std::max(suu * sww, 1.0e-300)) {
        c1 = (suz * sww - swz * suw) / det;
        c2 = (swz * suu - suz * suw) / det;
    }
    c[0] = mz - c1 * mu - c2 * mw;
    c[1] = c1;
    c[2] = c2;
}

struct DataPoint {
    double u, w; // position in node units of the finest grid
    double r;    // value to fit (departure from the plane)
};

// The spacing of a level's nodes in nodes of the finest grid, along x and along y: a level that
// coarsens only one direction has different factors. Both are powers of two.
struct LevelFactors {
    double X = 1.0, Y = 1.0;
};

// Assembles the energy of one level: a grid of nx by ny nodes whose node (k, l) lies at fine node
// (k * f.X, l * f.Y). Each term is weighted by the cell area f.X * f.Y over the squares of its
// spacings, so that every level discretises the same continuous energy: with equal factors the
// curvature terms scale with 1/factor^2, and tension and data terms do not depend on the spacing.
void Assemble(int nx, int ny, double sx, double sy, LevelFactors f, double cay,
              const std::vector<DataPoint> &data, StencilSystem &A, std::vector<double> &rhs) {
    int ni[4], nj[4];
    double c[4];
    // The factors are powers of two, so equal factors give exactly 1/factor^2 and 1 here.
    const double scaleXX = f.Y / (f.X * f.X * f.X), scaleYY = f.X / (f.Y * f.Y * f.Y),
                 scaleXY = 1.0 / (f.X * f.Y), tensionX = f.Y / f.X, tensionY = f.X / f.Y;
    const double wxx = scaleXX * std::pow(sx, 4), wyy = scaleYY * std::pow(sy, 4),
                 wxy = scaleXY * 2.0 * sx * sx * sy * sy;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            if (i > 0 && i < nx - 1) {
                ni[0] = i - 1, ni[1] = i, ni[2] = i + 1, nj[0] = nj[1] = nj[2] = j;
                c[0] = 1.0, c[1] = -2.0, c[2] = 1.0;
                A.AddTerm(3, ni, nj, c, wxx, 0.0, rhs);
            }
            if (j > 0 && j < ny - 1) {
                nj[0] = j - 1, nj[1] = j, nj[2] = j + 1, ni[0] = ni[1] = ni[2] = i;
                c[0] = 1.0, c[1] = -2.0, c[2] = 1.0;
                A.AddTerm(3, ni, nj, c, wyy, 0.0, rhs);
            }
            if (i < nx - 1 && j < ny - 1) {
                ni[0] = i, ni[1] = i + 1, ni[2] = i, ni[3] = i + 1;
                nj[0] = j, nj[1] = j, nj[2] = j + 1, nj[3] = j + 1;
                c[0] = 1.0, c[1] = -1.0, c[2] = -1.0, c[3] = 1.0;
                A.AddTerm(4, ni, nj, c, wxy, 0.0, rhs);
            }
            if (cay > 0.0) {
                c[0] = -1.0, c[1] = 1.0;
                if (i < nx - 1) {
                    ni[0] = i, ni[1] = i + 1, nj[0] = nj[1] = j;
                    A.AddTerm(2, ni, nj, c, cay * sx * sx * tensionX, 0.0, rhs);
                }
                if (j < ny - 1) {
                    ni[0] = ni[1] = i, nj[0] = j, nj[1] = j + 1;
                    A.AddTerm(2, ni, nj, c, cay * sy * sy * tensionY, 0.0, rhs);
                }
            }
        }
    for (const DataPoint &p : data) {
        const double u = p.u / f.X, w = p.w / f.Y;
        const int ci = std::min(static_cast<int>(u), nx - 2), cj = std::min(static_cast<int>(w), ny - 2);
        const double fu = u - ci, fw = w - cj;
        ni[0] = ci, ni[1] = ci + 1, ni[2] = ci, ni[3] = ci + 1;
        nj[0] = cj, nj[1] = cj, nj[2] = cj + 1, nj[3] = cj + 1;
        c[0] = (1 - fu) * (1 - fw), c[1] = fu * (1 - fw), c[2] = (1 - fu) * fw, c[3] = fu * fw;
        A.AddTerm(4, ni, nj, c, kDataWeight, p.r, rhs);
    }
    // A tiny ridge keeps the system definite when the data leave a direction free (points on one
    // line); it pulls that direction toward the plane and changes nothing else measurably.
    double mean = 0.0;
    for (int row = 0; row < A.Size(); ++row)
        mean += A.Diagonal(row);
    mean /= A.Size();
    for (int row = 0; row < A.Size(); ++row)
        A.AddDiagonal(row, 1.0e-12 * mean);
    A.Finish();
}

// A direction is halved for the coarser level while it has at least this many nodes.
constexpr int kMinCoarsenedNodes = 9;

// The coarse cell holding fine node i along a direction that is halved (coarse node k at fine node
// 2k) or kept, and the fraction of the way across it.
void CoarseCell(int i, bool halved, int coarseNodes, int &cell, double &fraction) {
    cell = std::min(halved ? i / 2 : i, coarseNodes - 2);
    fraction = (halved ? i / 2.0 : double(i)) - cell;
}

// Solves one level, starting from the bilinear interpolation of the solution on a coarser grid
// (solved the same way), so that the iteration only has to remove the short-wave part of the
// error. Both directions are halved while both have kMinCoarsenedNodes; once the short side is
// smaller, only the long side is, so that a long thin strip still starts from a coarse solution.
// Coarsening stops when neither direction can be halved.
bool SolveLevel(int nx, int ny, double sx, double sy, LevelFactors factors, double cay,
                const std::vector<DataPoint> &data, std::vector<double> &v) {
    const size_t n = static_cast<size_t>(nx) * ny;
    v.assign(n, 0.0);
    const bool both = nx >= kMinCoarsenedNodes && ny >= kMinCoarsenedNodes;
    const bool halveX = both || (nx >= kMinCoarsenedNodes && nx > ny);
    const bool halveY = both || (ny >= kMinCoarsenedNodes && ny > nx);
    if (halveX || halveY) {
        // A halved direction's coarse node k lies at fine node 2k, and the coarse nodes cover the grid.
        const int cx = halveX ? nx / 2 + 1 : nx, cy = halveY ? ny / 2 + 1 : ny;
        const LevelFactors coarser{halveX ? 2.0 * factors.X : factors.X,
                                   halveY ? 2.0 * factors.Y : factors.Y};
        std::vector<double> coarse;
        if (!SolveLevel(cx, cy, sx, sy, coarser, cay, data, coarse))
            return false;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                int ci = 0, cj = 0;
                double fu = 0.0, fw = 0.0;
                CoarseCell(i, halveX, cx, ci, fu);
                CoarseCell(j, halveY, cy, cj, fw);
                const double *c0 = &coarse[ci + static_cast<size_t>(cj) * cx];
                const double *c1 = c0 + cx;
                v[i + static_cast<size_t>(j) * nx] =
                    (1 - fw) * ((1 - fu) * c0[0] + fu * c0[1]) + fw * ((1 - fu) * c1[0] + fu * c1[1]);
            }
    }
    StencilSystem A(nx, ny);
    std::vector<double> rhs(n, 0.0);
    Assemble(nx, ny, sx, sy, factors, cay, data, A, rhs);
    return SolvePCG(A, rhs, v, 50 * std::max(nx, ny) + 1000);
}

// The parts of the grid that are solved: nodes farther than the search range from every point come
// out undefined whatever the surface holds there, so the surface is solved only over windows that
// hold the points' cells widened by the range, and by as much again so that the surface near a
// window's edge is not pinched. Points whose widened cells overlap share a window; windows that
// overlap are joined, so windows never overlap and each point lies in one. On a frame that the
// points cover the one window is the whole grid.
struct Window {
    int I0 = 0, J0 = 0, NX = 0, NY = 0;
    std::vector<size_t> Points; // in their order of input
    bool Holds(int i, int j) const { return i >= I0 && i < I0 + NX && j >= J0 && j < J0 + NY; }
    bool Overlaps(const Window &o) const {
        return I0 < o.I0 + o.NX && o.I0 < I0 + NX && J0 < o.J0 + o.NY && o.J0 < J0 + NY;
    }
};

// The window of nodes [lo, hi] widened by margin, at least 3 nodes long, inside 0 .. n-1.
void WidenedSpan(int lo, int hi, int margin, int n, int &first, int &count) {
    const int64_t m = margin;
    int64_t a = std::max<int64_t>(0, lo - m), b = std::min<int64_t>(n - 1, hi + m);
    while (b - a < 2) {
        if (a > 0)
            --a;
        if (b - a < 2 && b < n - 1)
            ++b;
    }
    first = static_cast<int>(a);
    count = static_cast<int>(b - a + 1);
}

// Nodes [I0, I0 + NX) by [J0, J0 + NY) that hold the cells (ilo..ihi, jlo..jhi) widened by margin.
Window WidenedWindow(int ilo, int ihi, int jlo, int jhi, int margin, int nx, int ny) {
    Window w;
    WidenedSpan(ilo, ihi, margin, nx, w.I0, w.NX);
    WidenedSpan(jlo, jhi, margin, ny, w.J0, w.NY);
    return w;
}

Window Joined(const Window &a, const Window &b) {
    Window w;
    w.I0 = std::min(a.I0, b.I0), w.J0 = std::min(a.J0, b.J0);
    w.NX = std::max(a.I0 + a.NX, b.I0 + b.NX) - w.I0;
    w.NY = std::max(a.J0 + a.NY, b.J0 + b.NY) - w.J0;
    w.Points = a.Points;
    w.Points.insert(w.Points.end(), b.Points.begin(), b.Points.end());
    std::sort(w.Points.begin(), w.Points.end());
    return w;
}

std::vector<Window> SolvedWindows(const std::vector<double> &pu, const std::vector<double> &pw, int nx,
                                  int ny, int nrng) {
    const int margin = static_cast<int>(std::min<int64_t>(2 * static_cast<int64_t>(nrng), INT32_MAX / 4));
    // Points are grouped through bins of at least the margin: two points whose widened cells
    // overlap lie at most reach bins apart.
    const int64_t bin = std::max(margin, 16);
    const int64_t reach = (2 * int64_t(margin) + 2) / bin + 1;
    auto cellOf = [&](size_t k, int &ci, int &cj) {
        ci = std::min(static_cast<int>(pu[k]), nx - 2);
        cj = std::min(static_cast<int>(pw[k]), ny - 2);
    };
    const int64_t binsX = (nx + bin - 1) / bin;
    std::unordered_map<int64_t, std::vector<size_t>> bins;
    for (size_t k = 0; k < pu.size(); ++k) {
        int ci, cj;
        cellOf(k, ci, cj);
        bins[ci / bin + (cj / bin) * binsX].push_back(k);
    }
    std::vector<Window> windows;
    std::unordered_map<int64_t, bool> seen;
    for (size_t k = 0; k < pu.size(); ++k) {
        int ci, cj;
        cellOf(k, ci, cj);
        const int64_t start = ci / bin + (cj / bin) * binsX;
        if (seen[start])
            continue;
        // The bins reachable from this point's bin, and the cells of their points.
        std::vector<int64_t> todo{start};
        seen[start] = true;
        Window w;
        int ilo = ci, ihi = ci + 1, jlo = cj, jhi = cj + 1;
        while (!todo.empty()) {
            const int64_t b = todo.back();
            todo.pop_back();
            for (size_t q : bins[b]) {
                int qi, qj;
                cellOf(q, qi, qj);
                ilo = std::min(ilo, qi), ihi = std::max(ihi, qi + 1);
                jlo = std::min(jlo, qj), jhi = std::max(jhi, qj + 1);
                w.Points.push_back(q);
            }
            const int64_t bx = b % binsX, by = b / binsX;
            for (int64_t dy = -reach; dy <= reach; ++dy)
                for (int64_t dx = -reach; dx <= reach; ++dx) {
                    const int64_t x = bx + dx, y = by + dy, key = x + y * binsX;
                    if (x < 0 || x >= binsX || y < 0 || !bins.count(key) || seen[key])
                        continue;
                    seen[key] = true;
                    todo.push_back(key);
                }
        }
        std::sort(w.Points.begin(), w.Points.end());
        Window widened = WidenedWindow(ilo, ihi, jlo, jhi, margin, nx, ny);
        widened.Points = std::move(w.Points);
        windows.push_back(std::move(widened));
    }
    // Windows whose rectangles overlap are one window.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t a = 0; a < windows.size() && !joined; ++a)
            for (size_t b = a + 1; b < windows.size() && !joined; ++b)
                if (windows[a].Overlaps(windows[b])) {
                    windows[a] = Joined(windows[a], windows[b]);
                    windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(b));
                    joined = true;
                }
    }
    return windows;
}

void Report(const char *text) {
    std::printf("ZGRID: %s\n", text);
    std::fflush(stdout);
}

void SetAll(float *z, int32_t ldx, int32_t nx, int32_t ny, float value) {
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            z[i + static_cast<size_t>(j) * ldx] = value;
}

} // namespace

ZGRID_Status ZGRID(float *z, int32_t ldx, int32_t ldy, int32_t nx, int32_t ny, float xmin, float ymin,
                   float xmax, float ymax, const float *xp, const float *yp, const float *zp, int32_t npts,
                   float cay, int32_t nrng, float *work1, int32_t *work2) {
    if (nx < 3 || ny < 3) {
        Report("the grid needs at least 3 nodes in each direction; grid not computed");
        return ZGRID_TOO_SMALL;
    }
    if (!z || ldx < nx || ldy < ny || npts < 0 || (npts > 0 && (!xp || !yp || !zp || !work1 || !work2)) ||
        !(xmax > xmin) || !(ymax > ymin) || !(cay >= 0.0f) || nrng < 0 || !std::isfinite(cay)) {
        Report("invalid grid frame, sizes or parameters; grid not computed");
        return ZGRID_BAD_ARGUMENT;
    }
    const double hx = (static_cast<double>(xmax) - xmin) / (nx - 1);
    const double hy = (static_cast<double>(ymax) - ymin) / (ny - 1);

    // Place the points: work2 holds each point's cell (-1 when unused), work1 its residual from
    // the plane. Coordinates are in node units.
    std::vector<double> pu, pw, pz;
    for (int k = 0; k < npts; ++k) {
        work2[k] = -1;
        work1[k] = 0.0f;
        const double u = (xp[k] - static_cast<double>(xmin)) / hx;
        const double w = (yp[k] - static_cast<double>(ymin)) / hy;
        if (!std::isfinite(u) || !std::isfinite(w) || !std::isfinite(zp[k]) || u < 0.0 || u > nx - 1 ||
            w < 0.0 || w > ny - 1)
            continue;
        const int ci = std::min(static_cast<int>(u), nx - 2), cj = std::min(static_cast<int>(w), ny - 2);
        work2[k] = ci + cj * (nx - 1);
        pu.push_back(u);
        pw.push_back(w);
        pz.push_back(zp[k]);
    }
    if (pz.empty()) {
        SetAll(z, ldx, nx, ny, ZGRID_UNDEFINED);
        Report("no data point lies inside the grid; every node undefined");
        return ZGRID_NO_DATA;
    }
    double plane[3];
    FitPlane(pu, pw, pz, plane);

    std::vector<double> residual(pu.size());
    for (size_t k = 0; k < pu.size(); ++k)
        residual[k] = pz[k] - (plane[0] + plane[1] * pu[k] + plane[2] * pw[k]);
    for (int k = 0, used = 0; k < npts; ++k)
        if (work2[k] >= 0)
            work1[k] = static_cast<float>(residual[used++]);

    const std::vector<Window> windows = SolvedWindows(pu, pw, nx, ny, nrng);
    std::vector<std::vector<double>> solved(windows.size());
    for (size_t w = 0; w < windows.size(); ++w) {
        const Window &window = windows[w];
        std::vector<DataPoint> data;
        data.reserve(window.Points.size());
        for (size_t k : window.Points)
            data.push_back({pu[k] - window.I0, pw[k] - window.J0, residual[k]});
        if (!SolveLevel(window.NX, window.NY, std::sqrt(hx * hy) / hx, std::sqrt(hx * hy) / hy,
                        LevelFactors{}, cay, data, solved[w])) {
            SetAll(z, ldx, nx, ny, ZGRID_UNDEFINED);
            Report("the iteration did not converge; every node undefined");
            return ZGRID_NO_CONVERGENCE;
        }
    }

    // Chebyshev distance in nodes from the nearest node of a data point, by two chamfer sweeps.
    const int big = nx + ny + 1;
    std::vector<int> dist(static_cast<size_t>(nx) * ny, big);
    for (size_t k = 0; k < pu.size(); ++k) {
        const int i = std::clamp(static_cast<int>(std::lround(pu[k])), 0, nx - 1);
        const int j = std::clamp(static_cast<int>(std::lround(pw[k])), 0, ny - 1);
        dist[i + static_cast<size_t>(j) * nx] = 0;
    }
    auto relax = [&](int i, int j, int di, int dj, int &d) {
        const int ii = i + di, jj = j + dj;
        if (ii >= 0 && ii < nx && jj >= 0 && jj < ny)
            d = std::min(d, dist[ii + static_cast<size_t>(jj) * nx] + 1);
    };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            int &d = dist[i + static_cast<size_t>(j) * nx];
            relax(i, j, -1, 0, d), relax(i, j, -1, -1, d), relax(i, j, 0, -1, d), relax(i, j, 1, -1, d);
        }
    for (int j = ny - 1; j >= 0; --j)
        for (int i = nx - 1; i >= 0; --i) {
            int &d = dist[i + static_cast<size_t>(j) * nx];
            relax(i, j, 1, 0, d), relax(i, j, 1, 1, d), relax(i, j, 0, 1, d), relax(i, j, -1, 1, d);
        }

    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            z[i + static_cast<size_t>(j) * ldx] = ZGRID_UNDEFINED;
    for (size_t w = 0; w < windows.size(); ++w) {
        const Window &window = windows[w];
        for (int j = window.J0; j < window.J0 + window.NY; ++j)
            for (int i = window.I0; i < window.I0 + window.NX; ++i)
                if (dist[i + static_cast<size_t>(j) * nx] <= nrng)
                    z[i + static_cast<size_t>(j) * ldx] = static_cast<float>(
                        plane[0] + plane[1] * i + plane[2] * j +
                        solved[w][(i - window.I0) + static_cast<size_t>(j - window.J0) * window.NX]);
    }
    return ZGRID_OK;
}
