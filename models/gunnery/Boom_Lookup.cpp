#include "Boom_Lookup.h"

#include "Gunnery_Types.h"

#include <algorithm>
#include <cmath>

extern "C" {
// LAPACK: LU factorisation with partial pivoting, and the inverse from the factors (single precision).
void sgetrf_(const int *m, const int *n, float *a, const int *lda, int *ipiv, int *info);
void sgetri_(const int *n, float *a, const int *lda, const int *ipiv, float *work, const int *lwork,
             int *info);
}

namespace gunnery {

namespace {

bool boxHolds(const ArrivalMesh &mesh, size_t at, float x, float y) {
    return mesh.Xmin[at] <= x && x <= mesh.Xmax[at] && mesh.Ymin[at] <= y && y <= mesh.Ymax[at];
}

CellCorners cornersOf(const ArrivalMesh &mesh, int k, int l) {
    CellCorners c;
    c.node[0] = mesh.node(k, l);
    c.node[1] = mesh.node(k + 1, l);
    c.node[2] = mesh.node(k + 1, l + 1);
    c.node[3] = mesh.node(k, l + 1);
    return c;
}

} // namespace

bool FINDCELL(const ArrivalMesh &mesh, float x, float y, CellCorners &corners) {
    const int K = mesh.N1 - 1;
    const int L = mesh.N2 - 1;
    // Only a box can hold the point, so a point outside all of them is not found, whichever cell
    // the search would have picked.
    if (!(mesh.allXmin <= x && x <= mesh.allXmax && mesh.allYmin <= y && y <= mesh.allYmax)) {
        return false;
    }
    int bestK = 0;
    int bestL = 0;
    float best = 1.0e30f;
    for (int k = 1; k <= K; ++k) {
        for (int l = 1; l <= L; ++l) {
            const size_t at = mesh.cell(k, l);
            const float u = (x - mesh.Xc[at]) / (mesh.Xmax[at] - mesh.Xmin[at]);
            const float v = (y - mesh.Yc[at]) / (mesh.Ymax[at] - mesh.Ymin[at]);
            const float d = std::sqrt(u * u + v * v);
            if (d < best) {
                best = d;
                bestK = k;
                bestL = l;
            }
        }
    }
    if (bestK == 0) {
        return false;
    }
    if (boxHolds(mesh, mesh.cell(bestK, bestL), x, y)) {
        corners = cornersOf(mesh, bestK, bestL);
        return true;
    }
    for (int k = bestK - 1; k <= bestK + 1; ++k) {
        for (int l = bestL - 1; l <= bestL + 1; ++l) {
            if (k < 1 || k > K || l < 1 || l > L) {
                continue;
            }
            if (boxHolds(mesh, mesh.cell(k, l), x, y)) {
                corners = cornersOf(mesh, k, l);
                return true;
            }
        }
    }
    return false;
}

float MATINV(const ArrivalMesh &mesh, float x, float y, const CellCorners &corners) {
    // Column-major 4 x 4 matrix whose row c is (1, x_c, y_c, x_c y_c).
    float A[16];
    float f[4];
    for (int c = 0; c < 4; ++c) {
        const float xc = mesh.X[corners.node[c]];
        const float yc = mesh.Y[corners.node[c]];
        A[0 * 4 + c] = 1.0f;
        A[1 * 4 + c] = xc;
        A[2 * 4 + c] = yc;
        A[3 * 4 + c] = xc * yc;
        f[c] = mesh.DP[corners.node[c]];
    }
    const int n = 4;
    int ipiv[4];
    int info = 0;
    sgetrf_(&n, &n, A, &n, ipiv, &info);
    if (info == 0) {
        float work[4];
        sgetri_(&n, A, &n, ipiv, work, &n, &info);
    }
    if (info != 0) {
        throw RunStop("error with matrix inversion", 1);
    }
    // Weights w = (A^-1)^T v with v = (1, x, y, xy): w_c = sum over r of Ainv(r, c) v_r.
    const float v[4] = {1.0f, x, y, x * y};
    float p = 0.0f;
    for (int c = 0; c < 4; ++c) {
        float w = 0.0f;
        for (int r = 0; r < 4; ++r) {
            w += A[c * 4 + r] * v[r];
        }
        p += w * f[c];
    }
    const float lo = std::min({f[0], f[1], f[2], f[3]});
    const float hi = std::max({f[0], f[1], f[2], f[3]});
    if (lo <= p && p <= hi) {
        return p;
    }
    return (f[0] + f[1] + f[2] + f[3]) / 4.0f;
}

} // namespace gunnery
