/*
 * Supplies the distance, absorption, ground and weighting tables and the routines that reduce a
 * band spectrum to one level or correction. Absorption for given weather is built from a formula
 * whose relaxation factor is interpolated in a small table. The perceived noise level sums noys
 * band by band, the tone correction compares the spectrum with a smoothed background, and the
 * A-weighted level sums energy. The routines keep no state between calls apart from constant
 * tables, some of them built on first use. Levels above the no-data limit are left out of the
 * sums, and 9999 is returned where no level can be formed.
 */
#include "ZephalShared_Acoustics.h"

#include <algorithm>
#include <cmath>

namespace {

// Rows run from band 8, columns from distance index 1. Only the first twenty rows carry data; the
// remaining ones are zero-filled and are not reached, because the lookup sends every band above 27
// to the row of band 27.
constexpr float kGround[24][Zephal_NumDistances] = {
    {0.0f,   0.0f,  0.25f, 0.93f,  0.72f,  0.45f,  0.12f,  -0.25f, -0.66f, -1.16f, -1.6f,
     -1.99f, -2.2f, -2.1f, -1.65f, -1.27f, -1.27f, -1.27f, -1.27f, -1.27f, -1.27f, -1.27f}, // 8
    {0.0f,   0.0f,   1.0f,   1.41f,  1.19f, 0.9f,  0.54f, 0.15f, -0.29f, -0.81f, -1.25f,
     -1.57f, -1.61f, -1.13f, -0.08f, 0.98f, 0.98f, 0.98f, 0.98f, 0.98f,  0.98f,  0.98f}, // 9
    {0.0f,   0.0f,   0.25f, 0.44f, 0.26f, 0.05f, -0.2f, -0.46f, -0.72f, -0.98f, -1.11f,
     -1.03f, -0.56f, 0.53f, 2.15f, 3.79f, 3.79f, 3.79f, 3.79f,  3.79f,  3.79f,  3.79f}, // 10
    {0.0f,  0.0f,  0.5f,  1.53f, 1.36f, 1.17f, 1.01f, 0.89f, 0.86f, 1.01f, 1.41f,
     2.15f, 3.34f, 5.02f, 6.75f, 8.05f, 8.05f, 8.05f, 8.05f, 8.05f, 8.05f, 8.05f}, // 11
    {0.0f,  0.0f,  0.75f,  2.16f, 2.29f,  2.49f,  2.79f,  3.21f,  3.83f,  5.13f,  5.99f,
     7.54f, 9.47f, 11.55f, 13.0f, 13.12f, 13.12f, 13.12f, 13.12f, 13.12f, 13.12f, 13.12f}, // 12
    {0.0f,   0.0f,   1.0f,   2.29f,  3.5f,   4.97f,  6.71f,  8.53f,  10.48f, 12.67f, 14.57f,
     16.22f, 17.55f, 18.51f, 19.13f, 19.13f, 19.13f, 19.13f, 19.13f, 19.13f, 19.13f, 19.13f}, // 13
    {0.0f,  0.0f,   1.6f,   4.44f,  6.85f,  9.69f,  12.93f, 16.1f,  19.2f,  22.19f, 24.1f,
     24.9f, 24.45f, 23.22f, 22.76f, 22.76f, 22.76f, 22.76f, 22.76f, 22.76f, 22.76f, 22.76f}, // 14
    {0.0f,   0.0f,  4.5f,   11.69f, 13.63f, 15.9f,  18.46f, 20.94f, 23.3f,  25.48f, 26.69f,
     26.88f, 25.9f, 24.18f, 23.18f, 23.18f, 23.18f, 23.18f, 23.18f, 23.18f, 23.18f, 23.18f}, // 15
    {0.0f,   0.0f,   7.0f,   13.06f, 14.58f, 16.39f, 18.25f, 18.67f, 19.02f, 19.25f, 19.21f,
     18.88f, 18.23f, 17.38f, 16.74f, 16.18f, 15.62f, 15.06f, 15.0f,  15.0f,  15.0f,  15.0f}, // 16
    {0.0f,   0.0f,   5.0f,   10.71f, 12.28f, 14.13f, 15.58f, 15.93f, 16.22f, 16.42f, 16.41f,
     16.16f, 15.66f, 14.97f, 14.33f, 13.5f,  12.67f, 11.84f, 11.5f,  11.25f, 11.25f, 11.25f}, // 17
    {0.0f,   0.0f,   4.2f,   8.74f,  10.23f, 12.0f, 12.5f, 12.64f, 12.75f, 12.77f, 12.67f,
     12.39f, 11.92f, 11.25f, 10.53f, 9.57f,  8.61f, 7.65f, 7.1f,   7.0f,   7.0f,   7.0f}, // 18
    {0.0f, 0.0f,  3.3f, 7.33f, 8.64f, 9.38f, 9.33f, 9.24f, 9.13f, 8.94f, 8.71f,
     8.4f, 7.97f, 7.4f, 6.72f, 5.82f, 4.92f, 4.02f, 3.7f,  3.7f,  3.7f,  3.7f}, // 19
    {0.0f,  0.0f,  2.1f,  5.39f, 6.48f, 6.58f, 6.54f, 6.45f, 6.32f, 6.08f, 5.77f,
     5.34f, 4.84f, 4.31f, 3.88f, 3.26f, 2.64f, 2.02f, 2.0f,  2.0f,  2.0f,  2.0f}, // 20
    {0.0f,  0.0f,  1.2f, 3.09f, 3.93f, 4.25f, 4.3f,   4.31f,  4.28f,  4.17f,  3.96f,
     3.63f, 3.17f, 2.6f, 2.06f, 1.37f, 0.68f, -0.01f, -0.25f, -0.25f, -0.25f, -0.25f}, // 21
    {0.0f,  0.0f,  0.25f, 1.31f, 2.06f,  2.5f,   2.78f,  3.03f, 3.24f, 3.36f, 3.31f,
     3.03f, 2.46f, 1.59f, 0.65f, -0.36f, -1.37f, -2.38f, -2.8f, -3.0f, -3.0f, -3.0f}, // 22
    {0.0f,  0.0f,  0.0f,  0.16f,  0.86f,  1.71f, 2.69f,  3.1f,  3.11f, 3.02f, 2.81f,
     2.42f, 1.76f, 0.76f, -0.48f, -2.09f, -3.7f, -5.31f, -5.8f, -6.0f, -6.0f, -6.0f}, // 23
    {0.0f,  0.0f,  -0.5f,  -1.58f, -0.94f, -0.15f, 0.8f,   1.81f, 2.8f,  2.71f, 2.43f,
     1.87f, 0.91f, -0.57f, -2.46f, -4.35f, -6.24f, -8.13f, -8.9f, -8.9f, -8.9f, -8.9f}, // 24
    {0.0f,  0.0f,  -0.75f, -1.34f, -0.75f, -0.03f, 0.84f,  1.75f, 2.71f, 2.57f, 2.39f,
     2.01f, 1.37f, -0.39f, -0.87f, -2.13f, -3.39f, -4.65f, -4.7f, -4.9f, -4.9f, -4.9f}, // 25
    {0.0f,  0.0f,  0.0f,  0.53f, 1.03f, 1.67f,  1.55f,  2.03f, 2.51f, 2.44f, 2.34f,
     2.17f, 1.84f, 1.34f, 0.71f, 0.08f, -0.55f, -1.18f, -1.2f, -1.3f, -1.3f, -1.3f}, // 26
    {0.0f, 0.0f, 0.75f, 1.92f, 2.03f, 2.15f, 2.25f, 2.3f, 2.3f, 2.3f, 2.3f,
     2.3f, 2.3f, 2.3f,  2.3f,  2.3f,  2.3f,  2.3f,  2.3f, 2.3f, 2.3f, 2.3f}, // 27 to 31
};

// Noy constants by band position from 50 Hz: SPL(a), SPL(b), SPL(c), SPL(d), SPL(e), M(b), M(c),
// M(d), M(e). A band without an upper break point carries an SPL(a) above every real level.
struct NoyConstants {
    float a, b, c, d, e, mb, mc, md, me;
};
// Makes the first test in Zephal_NOY fail for any real level, so the M(c) of 0 in those rows is
// never used.
constexpr float kNoUpperBreak = 1.0e9f;
constexpr NoyConstants kNoy[24] = {
    {91.0f, 64, 52, 49, 55, 0.043478f, 0.030103f, 0.079520f, 0.058098f},
    {85.9f, 60, 51, 44, 51, 0.040570f, 0.030103f, 0.068160f, 0.058098f},
    {87.3f, 56, 49, 39, 46, 0.036831f, 0.030103f, 0.068160f, 0.052288f},
    {79.9f, 53, 47, 34, 42, 0.036831f, 0.030103f, 0.059640f, 0.047534f},
    {79.8f, 51, 46, 30, 39, 0.035336f, 0.030103f, 0.053013f, 0.043573f},
    {76.0f, 48, 45, 27, 36, 0.033333f, 0.030103f, 0.053013f, 0.043573f},
    {74.0f, 46, 43, 24, 33, 0.033333f, 0.030103f, 0.053013f, 0.040221f},
    {74.9f, 44, 42, 21, 30, 0.032051f, 0.030103f, 0.053013f, 0.037349f},
    {94.6f, 42, 41, 18, 27, 0.030675f, 0.030103f, 0.053013f, 0.034859f},
    {kNoUpperBreak, 40, 40, 16, 25, 0.030103f, 0.0f, 0.053013f, 0.034859f},
    {kNoUpperBreak, 40, 40, 16, 25, 0.030103f, 0.0f, 0.053013f, 0.034859f},
    {kNoUpperBreak, 40, 40, 16, 25, 0.030103f, 0.0f, 0.053013f, 0.034859f},
    {kNoUpperBreak, 40, 40, 16, 25, 0.030103f, 0.0f, 0.053013f, 0.034859f},
    {kNoUpperBreak, 40, 40, 16, 25, 0.030103f, 0.0f, 0.053013f, 0.034859f},
    {kNoUpperBreak, 38, 38, 15, 23, 0.030103f, 0.0f, 0.059640f, 0.034859f},
    {kNoUpperBreak, 34, 34, 12, 21, 0.029960f, 0.0f, 0.053013f, 0.040221f},
    {kNoUpperBreak, 32, 32, 9, 18, 0.029960f, 0.0f, 0.053013f, 0.037349f},
    {kNoUpperBreak, 30, 30, 5, 15, 0.029960f, 0.0f, 0.047712f, 0.034859f},
    {kNoUpperBreak, 29, 29, 4, 14, 0.029960f, 0.0f, 0.047712f, 0.034859f},
    {kNoUpperBreak, 29, 29, 5, 14, 0.029960f, 0.0f, 0.053013f, 0.034859f},
    {kNoUpperBreak, 30, 30, 6, 15, 0.029960f, 0.0f, 0.053013f, 0.034859f},
    {kNoUpperBreak, 31, 31, 10, 17, 0.029960f, 0.0f, 0.068160f, 0.037349f},
    {44.3f, 37, 34, 17, 23, 0.042285f, 0.029960f, 0.079520f, 0.037349f},
    {50.7f, 41, 37, 21, 29, 0.042285f, 0.029960f, 0.059640f, 0.043573f},
};

// A-weighting (IEC 61672-1) of the nominal one-third-octave bands 10 Hz .. 10 kHz, 0.1 dB.
constexpr float kAWeight[Zephal_NumBands + 1] = {
    0.0f,   -70.4f, -63.4f, -56.7f, -50.5f, -44.7f, -39.4f, -34.6f, -30.2f, -26.2f, -22.5f,
    -19.1f, -16.1f, -13.4f, -10.9f, -8.6f,  -6.6f,  -4.8f,  -3.2f,  -1.9f,  -0.8f,  0.0f,
    0.6f,   1.0f,   1.2f,   1.3f,   1.2f,   1.0f,   0.5f,   -0.1f,  -1.1f,  -2.5f};

// Frequencies of the absorption formula for bands 8..31; the four highest bands use the
// frequencies that represent their band-integrated absorption.
constexpr float kAbsorptionFrequency[24] = {50,   63,   80,   100,  125,  160,  200,  250,
                                            315,  400,  500,  630,  800,  1000, 1250, 1600,
                                            2000, 2500, 3150, 4000, 4476, 5612, 7098, 8943};

// Entry i belongs to entry i of kEta. The values must ascend for the search in Zephal_ATKN, and
// the length 29 is repeated as a literal in Zephal_ALPHA.
constexpr float kEtaDelta[29] = {0.0f,  0.25f, 0.5f, 0.6f,  0.7f, 0.8f,  0.9f, 1.0f, 1.1f, 1.2f,
                                 1.3f,  1.5f,  1.7f, 2.0f,  2.3f, 2.5f,  2.8f, 3.0f, 3.3f, 3.6f,
                                 4.15f, 4.45f, 4.8f, 5.25f, 5.7f, 6.05f, 6.5f, 7.0f, 10.0f};
constexpr float kEta[29] = {0.0f,  0.315f, 0.7f,  0.84f, 0.93f,  0.975f, 0.996f, 1.0f,  0.97f, 0.9f,
                            0.84f, 0.75f,  0.67f, 0.57f, 0.495f, 0.45f,  0.4f,   0.37f, 0.33f, 0.3f,
                            0.26f, 0.245f, 0.23f, 0.22f, 0.21f,  0.205f, 0.2f,   0.2f,  0.2f};

// Replaces the last band only, so the flight and static tables agree everywhere else.
Zephal_Bands makeAWeight(float tenKilohertz) {
    Zephal_Bands w{};
    for (int n = 1; n <= Zephal_NumBands; ++n)
        w[n] = kAWeight[n];
    w[Zephal_NumBands] = tenKilohertz;
    return w;
}

} // namespace

const Zephal_Distances &Zephal_StandardDistances() {
    static const Zephal_Distances d = [] {
        Zephal_Distances v{};
        // Index 1 gives 10^2.3, about 199.5 ft, and index 2 gives 10^2.4, about 251.2 ft. Element
        // 0 stays 0 and must not go into a logarithm.
        for (int i = 1; i <= Zephal_NumDistances; ++i)
            v[i] = std::pow(10.0f, static_cast<float>(i + 22) / 10.0f);
        return v;
    }();
    return d;
}

// These are labels, not distances to calculate with: index 2 reads 250 here but is about 251.2 ft
// in the standard list.
const std::array<int, Zephal_NumDistances + 1> &Zephal_NominalDistances() {
    static const std::array<int, Zephal_NumDistances + 1> d = {
        0,    200,  250,  315,  400,  500,  630,   800,   1000,  1250,  1600, 2000,
        2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000, 25000};
    return d;
}

const Zephal_Bands &Zephal_ALPHASTD() {
    static const Zephal_Bands a = {0,     0,     0,     0,     0,     0,      0,      0,
                                   0.07f, 0.09f, 0.11f, 0.14f, 0.18f, 0.23f,  0.29f,  0.36f,
                                   0.45f, 0.58f, 0.73f, 0.92f, 1.17f, 1.47f,  1.85f,  2.39f,
                                   3.05f, 4.02f, 5.44f, 7.63f, 9.01f, 12.75f, 18.54f, 27.15f};
    return a;
}

// Picks a window of order + 1 points and evaluates the polynomial through them at x. An x outside
// the table uses the end window and is therefore extrapolated. The work arrays limit the order to
// 15.
float Zephal_ATKN(float x, const float *xs, const float *ys, int n, int order) {
    const int points = order + 1;
    int start;
    if (x <= xs[0]) {
        start = 0;
    } else if (x >= xs[n - 1]) {
        start = n - points;
    } else {
        int lo = 0, hi = n - 1; // xs[lo] <= x < xs[hi]
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            if (xs[mid] <= x)
                lo = mid;
            else
                hi = mid;
        }
        // Puts the interval's lower point near the middle of the window: for order 2 and lo = 5
        // the points are 4, 5 and 6. The clamp moves the window inward at the table's ends.
        start = std::clamp(lo - order / 2, 0, n - points);
    }
    float p[16];
    float d[16];
    for (int j = 0; j < points; ++j) {
        p[j] = ys[start + j];
        d[j] = xs[start + j] - x;
    }
    // After round m, p[j] is the value at x of the polynomial through points j to j + m. Rising j
    // lets the round work in place, as p[j + 1] still holds the previous round. Points (1, 10) and
    // (3, 20) at x = 2 give (-1 * 20 - 1 * 10) / -2 = 15. Equal neighbouring xs would divide by
    // zero.
    for (int m = 1; m < points; ++m)
        for (int j = 0; j + m < points; ++j)
            p[j] = (d[j] * p[j + 1] - d[j + m] * p[j]) / (d[j] - d[j + m]);
    return p[0];
}

// Adds two parts per band, one scaled by the humidity-dependent factor eta and one that depends on
// temperature and frequency alone. Bands 1 to 7 stay 0.
Zephal_Bands Zephal_ALPHA(float T, float H) {
    Zephal_Bands alpha{};
    const float h =
        0.01064764f * H * std::pow(10.0f, 0.02288074f * T - 9.589e-5f * T * T + 3.0e-7f * T * T * T);
    const float c = 0.0037887851f * std::pow(10.0f, 0.004683333f * T);
    const float e = 2.4931589e-8f * std::pow(10.0f, 0.000633f * T);
    for (int n = 8; n <= Zephal_NumBands; ++n) {
        const float F = kAbsorptionFrequency[n - 8];
        const float delta = h / std::sqrt(F / 1010.0f);
        float eta;
        // At zero humidity delta is 0 and only the second part of the absorption remains. From 6.5
        // upward the table is constant at 0.2, so the interpolation is skipped; below that the
        // three-point window reaches no further than the 6.5 entry.
        if (delta <= 0.0f)
            eta = 0.0f;
        else if (delta >= 6.5f)
            eta = 0.2f;
        else
            eta = Zephal_ATKN(delta, kEtaDelta, kEta, 29, 2);
        alpha[n] = F * (c * eta + e * std::pow(F, 1.05f));
    }
    return alpha;
}

float Zephal_GroundAttenuation(int band, int distanceIndex) {
    // Band 3 uses row 0 and band 30 uses row 19. The distance index is not limited here and must
    // lie within 1 to 22.
    const int row = std::min(std::max(band, 8), 27) - 8;
    return kGround[row][distanceIndex - 1];
}

const Zephal_Bands &Zephal_AWeightingFlight() {
    static const Zephal_Bands w = makeAWeight(-1.1f);
    return w;
}

const Zephal_Bands &Zephal_AWeightingStatic() {
    static const Zephal_Bands w = makeAWeight(-2.5f);
    return w;
}

// The tests run down the break points, which in every row fall in the order a, b, e, d, so the
// first one passed selects the segment. At position 14 a level of 50 lies 10 above b = 40 and
// gives 10^0.30103, or 2 noys. Below d the band contributes nothing.
float Zephal_NOY(float level, int position) {
    const NoyConstants &k = kNoy[position - 1];
    if (level >= k.a)
        return std::pow(10.0f, k.mc * (level - k.c));
    if (level >= k.b)
        return std::pow(10.0f, k.mb * (level - k.b));
    if (level >= k.e)
        return 0.3f * std::pow(10.0f, k.me * (level - k.e));
    if (level >= k.d)
        return 0.1f * std::pow(10.0f, k.md * (level - k.d));
    return 0.0f;
}

float Zephal_PNLCAL(const Zephal_Bands &levels, int firstBand) {
    float nmax = -10.0f;
    float sum = 0.0f;
    for (int j = std::max(firstBand, 8); j <= Zephal_NumBands; ++j) {
        const float level = levels[j];
        // This test must precede the 150 dB limit; otherwise a single band marked 9999 would make
        // the whole spectrum count as having no data.
        if (level > Zephal_NoDataLimit)
            continue;
        if (level > 150.0f)
            return Zephal_NoData;
        const float noy = Zephal_NOY(level, j - 7);
        if (noy > 2048.0f)
            return Zephal_NoData;
        nmax = std::max(nmax, noy);
        sum += noy;
    }
    // Also catches a spectrum in which every band was skipped, so the starting value of nmax never
    // reaches the logarithm.
    if (sum <= 0.0001f)
        return Zephal_NoData;
    // The loudest band counts in full and the others at 15 %: a maximum of 10 in a sum of 30 gives
    // 10 + 0.15 * 20 = 13 noys, or about 77.1.
    return 40.0f + 33.3f * std::log10(nmax + 0.15f * (sum - nmax));
}

// Finds the run of usable bands around the loudest one, replaces bands that stick out, smooths the
// slopes into a background and converts the largest excess over it into a correction. In a flat 60
// dB spectrum with 70 dB in band 20, that band is replaced by 60, the background stays at 60 and
// the excess of 10 gives 3.33.
float Zephal_TONCOR(const Zephal_Bands &S, int firstBand, int minRunBands, int *toneBand) {
    // Cleared first so that the early returns also report no tone band.
    if (toneBand)
        *toneBand = 0;
    const int js = std::max(firstBand, 10);
    int top = 0;
    float highest = -1.0e30f;
    for (int j = js; j <= Zephal_NumBands; ++j) {
        if (S[j] > Zephal_NoDataLimit)
            continue;
        // With equal levels the higher band becomes the starting point of the run.
        if (S[j] >= highest) {
            highest = S[j];
            top = j;
        }
    }
    if (top == 0 || highest < -900.0f)
        return 0.0f;
    // Searches outward from the loudest band to the first one below 20 dB on each side. If the
    // loudest band is itself below 20, j2 falls below j1, the length becomes -1 and the correction
    // is 0.
    int j2 = Zephal_NumBands;
    for (int j = top; j <= Zephal_NumBands; ++j)
        if (S[j] < 20.0f) {
            j2 = j - 1;
            break;
        }
    int j1 = js;
    for (int j = top; j >= js; --j)
        if (S[j] < 20.0f) {
            j1 = j + 1;
            break;
        }
    if (j2 - j1 + 1 < minRunBands)
        return 0.0f;

    // Slots up to 33 keep j2 + 2 inside the arrays.
    std::array<float, 34> s{}, sp{}, adj{}, bg{};
    std::array<bool, 34> marked{};
    for (int j = j1 + 1; j <= j2; ++j)
        s[j] = S[j] - S[j - 1];
    // A slope change of more than 5 dB marks the band that was climbed into, or the previous band
    // when a rise has turned into a level stretch or a fall. The first band of the run is never
    // marked.
    for (int j = j1 + 2; j <= j2; ++j) {
        if (std::fabs(s[j] - s[j - 1]) > 5.0f) {
            if (s[j] > 0.0f && s[j] > s[j - 1])
                marked[j] = true;
            else if (s[j] <= 0.0f && s[j - 1] > 0.0f)
                marked[j - 1] = true;
        }
    }
    adj[j1] = S[j1];
    for (int j = j1 + 1; j <= j2; ++j) {
        // A marked band takes the mean of its measured neighbours. The last band has no upper
        // neighbour inside the run, so the slope before it is extended instead.
        if (!marked[j])
            adj[j] = S[j];
        else if (j == j2)
            adj[j] = S[j2 - 1] + s[j2 - 1];
        else
            adj[j] = 0.5f * (S[j - 1] + S[j + 1]);
    }
    for (int j = j1 + 1; j <= j2; ++j)
        sp[j] = adj[j] - adj[j - 1];
    // Repeating the end slopes gives the three-slope mean below a full set of values at both ends
    // of the run.
    sp[j1] = sp[j1 + 1];
    sp[j2 + 1] = sp[j2];
    // The background starts at the measured level, so the first band has no excess and cannot give
    // a correction.
    bg[j1] = S[j1];
    for (int j = j1; j <= j2 - 1; ++j)
        bg[j + 1] = bg[j] + (sp[j] + sp[j + 1] + sp[j + 2]) / 3.0f;

    float c = 0.0f;
    for (int j = j1; j <= j2; ++j) {
        const float f = S[j] - bg[j];
        if (f < 3.0f)
            continue;
        // From band 26 (3150 Hz) upward an excess counts only if the level rises by more than 0.2
        // dB into this band or by more than 1.5 dB into the one below.
        if (j >= 26 && s[j] <= 0.2f && s[j - 1] <= 1.5f)
            continue;
        float corr;
        // Bands 18 to 28 (500 to 5000 Hz) count twice as much as the rest: an excess of 9 dB gives
        // 3 there and 1.5 elsewhere. The limits at 20 dB continue both lines without a step.
        if (j >= 18 && j <= 28)
            corr = f >= 20.0f ? 6.6666665f : f / 3.0f;
        else
            corr = f >= 20.0f ? 3.3333333f : f / 6.0f;
        // The largest correction is kept, not the sum; on a tie the lower band stays as the tone
        // band.
        if (corr > c) {
            c = corr;
            if (toneBand)
                *toneBand = j;
        }
    }
    return c;
}

// Adds band energies and converts back, so two bands of 60 after weighting give about 63. The sum
// starts at firstBand itself, so bands below 8 take part here, unlike in the perceived noise
// level.
float Zephal_ALCAL(const Zephal_Bands &levels, int firstBand, const Zephal_Bands &weighting) {
    float sum = 0.0f;
    for (int j = firstBand; j <= Zephal_NumBands; ++j) {
        const float level = levels[j];
        if (level > Zephal_NoDataLimit || level < -100.0f)
            continue;
        sum += std::pow(10.0f, (level + weighting[j]) / 10.0f);
    }
    // Also keeps a sum of 0, left when every band is skipped, out of the logarithm.
    if (sum < 0.000001f)
        return Zephal_NoData;
    return 10.0f * std::log10(sum);
}

float Zephal_ToneFade(int i) {
    if (i <= 13)
        return 1.0f;
    if (i >= 18)
        return 0.0f;
    // Index 15 gives 3 * 0.2 = 0.6.
    return static_cast<float>(18 - i) * 0.2f;
}
