// The ground model against reference values computed to high precision (tests/reference_values.py):
// the complex error function in both precisions and all quadrants, the Delany-Bazley impedance, the
// reflection coefficients and the flat-ground level.

#include "Gunnery_Ground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

using namespace gunnery;

namespace {

struct FaddeevaCase {
    double x, y, re, im;
};

// w(z) to ten digits. The approximation's own error is below about 2e-5 in the series branch and
// below about 1e-5 in the three-term branch at these points.
const FaddeevaCase kFaddeeva[] = {
    {0.2, 0.01, 0.9504724196, 0.2159522646},    // series branch (the documented example)
    {5.0, 1.0, 0.02300313259, 0.1103328326},    // three-term branch (the documented example)
    {1.0, 1.0, 0.3047442053, 0.2082189382},     //
    {-1.0, 1.0, 0.3047442053, -0.2082189382},   // x < 0: the conjugate of w(1 + i)
    {1.0, -1.0, -1.137037878, 2.026813792},     // y < 0: 2 exp(-z^2) - conj w(1 + i)
    {-2.0, -0.5, -0.1229324948, -0.3275551363}, // third quadrant
    {0.5, 0.5, 0.5331567079, 0.2304882314},     //
    {2.0, 0.3, 0.07639595168, 0.3098311071},    //
    {3.5, 2.5, 0.07961105616, 0.1054305549},    // series branch, with the pole term
    {0.1, 3.2, 0.1685935293, 0.004848318772},   // three-term branch by Y > 3
    {4.5, 0.2, 0.006032826649, 0.1284425988},   // three-term branch by X > 3.9
    {3.0, 3.5, 0.0942537356, 0.07714627384},    //
    {0.001, 0.0, 0.999999, 0.001128378415},     // on the real axis
    {0.05, 0.05, 0.9437569805, 0.05160666572},  // near the origin
    {6.0, -2.0, -0.02917014429, 0.0852596706},  // three-term branch, lower half-plane
};

TEST(Faddeeva, DoubleMatchesReferenceValues) {
    for (const FaddeevaCase &c : kFaddeeva) {
        const std::complex<double> w = FADDEEVA(std::complex<double>(c.x, c.y));
        const double tol = 5e-5 * std::max(1.0, std::abs(std::complex<double>(c.re, c.im)));
        EXPECT_NEAR(w.real(), c.re, tol) << "z = " << c.x << " + " << c.y << "i";
        EXPECT_NEAR(w.imag(), c.im, tol) << "z = " << c.x << " + " << c.y << "i";
    }
}

TEST(Faddeeva, SingleMatchesDoubleToSinglePrecision) {
    for (const FaddeevaCase &c : kFaddeeva) {
        // Near the origin the series' 1/z term cancels against its other terms, which single
        // precision cannot carry; the diffraction models evaluate it at numerical distances far
        // larger than that.
        if (std::hypot(c.x, c.y) < 0.3) {
            continue;
        }
        const std::complex<float> ws =
            FADDEEVA(std::complex<float>(static_cast<float>(c.x), static_cast<float>(c.y)));
        const std::complex<double> wd = FADDEEVA(std::complex<double>(c.x, c.y));
        EXPECT_NEAR(ws.real(), wd.real(), 2e-5) << "z = " << c.x << " + " << c.y << "i";
        EXPECT_NEAR(ws.imag(), wd.imag(), 2e-5) << "z = " << c.x << " + " << c.y << "i";
    }
}

TEST(Faddeeva, ObeysTheReflectionSymmetries) {
    for (const std::complex<double> z :
         {std::complex<double>(0.7, 1.3), std::complex<double>(4.2, 0.5), std::complex<double>(0.3, 3.3)}) {
        const std::complex<double> w = FADDEEVA(z);
        const std::complex<double> left = FADDEEVA(std::complex<double>(-z.real(), z.imag()));
        EXPECT_DOUBLE_EQ(left.real(), w.real());
        EXPECT_DOUBLE_EQ(left.imag(), -w.imag());
        const std::complex<double> below = FADDEEVA(std::conj(z));
        const std::complex<double> expected = 2.0 * std::exp(-std::conj(z) * std::conj(z)) - std::conj(w);
        EXPECT_NEAR(below.real(), expected.real(), 1e-12 * std::abs(expected));
        EXPECT_NEAR(below.imag(), expected.imag(), 1e-12 * std::abs(expected));
    }
}

TEST(Faddeeva, BranchesMeetTheReferenceOnEitherSideOfTheirBorder) {
    // The series serves up to Y = 3 (where its pole term still counts); the three-term form beyond,
    // including on the pole term's own limit Y = pi/h.
    for (const double y : {2.999, 3.001}) {
        const std::complex<double> w = FADDEEVA(std::complex<double>(1.0, y));
        const std::complex<double> ref = y < 3.0 ? std::complex<double>(0.16430356, 0.050224485)
                                                 : std::complex<double>(0.16421873, 0.050169806);
        EXPECT_NEAR(w.real(), ref.real(), 5e-5) << y;
        EXPECT_NEAR(w.imag(), ref.imag(), 5e-5) << y;
    }
    const double limit = 3.9269908169872414;
    const std::complex<double> at = FADDEEVA(std::complex<double>(0.5, limit));
    EXPECT_NEAR(at.real(), 0.1374675208, 5e-5);
    EXPECT_NEAR(at.imag(), 0.0165290283, 5e-5);
}

TEST(Impedance, DelanyBazleyFormWithTheSignOfEachChain) {
    struct Case {
        double f, sigma;
    };
    for (const Case c : {Case{100.0, 200.0}, Case{1000.0, 200.0}, Case{250.0, 20000.0}, Case{4000.0, 50.0}}) {
        const double r = c.sigma / c.f;
        const std::complex<double> zd = DBIMPED(c.f, c.sigma);
        EXPECT_NEAR(zd.real(), 1.0 + 9.08 * std::pow(r, 0.75), 1e-12);
        EXPECT_NEAR(zd.imag(), -11.9 * std::pow(r, 0.73), 1e-12);
        const std::complex<float> zs = DBIMPED(static_cast<float>(c.f), static_cast<float>(c.sigma));
        EXPECT_NEAR(zs.real(), zd.real(), 1e-5 * zd.real());
        EXPECT_NEAR(zs.imag(), -zd.imag(), 1e-5 * std::fabs(zd.imag()));
    }
}

struct FlatCase {
    double D, hs, hr, sigma, f, reQ, imQ, level;
};

// Reflection coefficient and level with the exact w(z) (tests/reference_values.py).
const FlatCase kFlat[] = {
    {100, 10, 1.5, 200, 125, 0.5752683, -0.46054942, 2.6498481},
    {500, 100, 1.5, 200, 500, 0.2869097, -0.41225671, 3.5186104},
    {1000, 5, 1.5, 200, 1000, -0.95452796, -0.045750669, -12.840287}, // grazing: the ground wave carries it
    {300, 50, 1.5, 20000, 250, 0.98056183, -0.023837804, -1.8716051}, // hard ground
    {2000, 300, 1.5, 200, 63, 0.76043778, -0.23286919, 4.349829},
    {50, 2, 1.5, 500, 2000, -0.47922697, -0.35296087, 3.6089054},
};

TEST(FlatGround, ReflectionCoefficientMatchesReferenceValues) {
    for (const FlatCase &c : kFlat) {
        const std::complex<double> Q = REFLCOEF(c.D, c.hs, c.hr, c.f, DBIMPED(c.f, c.sigma));
        EXPECT_NEAR(Q.real(), c.reQ, 2e-4) << "D = " << c.D << ", f = " << c.f;
        EXPECT_NEAR(Q.imag(), c.imQ, 2e-4) << "D = " << c.D << ", f = " << c.f;
    }
}

TEST(FlatGround, LevelMatchesReferenceValues) {
    for (const FlatCase &c : kFlat) {
        const float level =
            FLATLEV(static_cast<float>(c.D), static_cast<float>(c.hs), static_cast<float>(c.hr),
                    static_cast<float>(c.sigma), static_cast<float>(c.f));
        EXPECT_NEAR(level, c.level, 0.01) << "D = " << c.D << ", f = " << c.f;
    }
}

TEST(FlatGround, VeryHardGroundTendsToTheTwoRayLevel) {
    const double D = 400.0, hs = 30.0, hr = 1.5, f = 500.0;
    const double R1 = std::hypot(D, hs - hr);
    const double R2 = std::hypot(D, hs + hr);
    const double k = 2.0 * std::numbers::pi * f / 340.0;
    const std::complex<double> sum = 1.0 + (R1 / R2) * std::exp(std::complex<double>(0.0, -k * (R2 - R1)));
    const double twoRay = 10.0 * std::log10(std::norm(sum));
    EXPECT_NEAR(FLATLEV(static_cast<float>(D), static_cast<float>(hs), static_cast<float>(hr), 1.0e9f,
                        static_cast<float>(f)),
                twoRay, 0.05);
    EXPECT_LE(twoRay, 6.03);
}

TEST(FlatGround, CoincidentSourceAndReceiverGiveZeroExcess) {
    EXPECT_EQ(FLATLEV(0.0f, 1.5f, 1.5f, 200.0f, 500.0f), 0.0f);
}

TEST(WedgeFaceReflection, HardFaceIsExactlyOne) {
    const std::complex<float> Q = REFLCOEF(100.0f, 5.0f, 9.0f, std::complex<float>(1000.0f, 3.0f));
    EXPECT_EQ(Q, std::complex<float>(1.0f, 0.0f));
}

TEST(WedgeFaceReflection, AgreesWithTheFlatGroundCoefficientOfTheSameGeometry) {
    // With the reactance sign and the propagation convention both flipped, the single variant is
    // the complex conjugate of the double variant for the same range and height.
    for (const FlatCase &c : kFlat) {
        if (c.sigma > 1000.0) {
            continue;
        }
        const double H = c.hs + c.hr;
        const double R2 = std::hypot(c.D, H);
        const float k = static_cast<float>(c.f) * 6.2831855f / 340.0f;
        const std::complex<float> Qs =
            REFLCOEF(static_cast<float>(R2), static_cast<float>(H), k,
                     DBIMPED(static_cast<float>(c.f), static_cast<float>(c.sigma)));
        EXPECT_NEAR(Qs.real(), c.reQ, 5e-4) << "D = " << c.D;
        EXPECT_NEAR(Qs.imag(), -c.imQ, 5e-4) << "D = " << c.D;
    }
}

} // namespace
