// The wedge diffraction models. A wedge with no bend (n = 1) over hard ground must reduce to the
// two-ray field of flat ground, which checks the diffraction terms, their transition functions and
// the geometric rays together; a crest that hides the receiver must attenuate more at higher
// frequency.

#include "Gunnery_Diffraction.h"
#include "Gunnery_Ground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace gunnery;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHard = 1.0e6f;
const float kFrequencies[] = {63.0f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f};

TEST(FresnelTail, MatchesTheIntegralWithinTheRationalApproximation) {
    struct Case {
        float x, re, im;
    };
    // Integral from x to infinity of e^(it^2) dt (tests/reference_values.py).
    const Case cases[] = {{0.0f, 0.62665707f, 0.62665707f},   {0.3f, 0.32689998f, 0.61766227f},
                          {1.0f, -0.27786717f, 0.31638877f},  {2.0f, 0.16519561f, -0.17811942f},
                          {4.0f, 0.032196741f, -0.12047678f}, {10.0f, 0.025531884f, 0.042986169f}};
    for (const Case &c : cases) {
        const std::complex<float> v = FRESNELAUX(c.x);
        EXPECT_NEAR(v.real(), c.re, 3e-3f) << "x = " << c.x;
        EXPECT_NEAR(v.imag(), c.im, 3e-3f) << "x = " << c.x;
    }
}

TEST(WedgeTerm, VanishesWhereTheCotangentIsUndefined) {
    // (pi + s beta)/(2n) = 0 exactly for s = +1 and beta = -pi.
    EXPECT_EQ(WEDGETERM(500.0f, 100.0f, -kPi, 1.0f, 1.5f, 9.0f), std::complex<float>(0.0f, 0.0f));
    EXPECT_NE(WEDGETERM(500.0f, 100.0f, 0.5f, 1.0f, 1.5f, 9.0f), std::complex<float>(0.0f, 0.0f));
}

TEST(Valley, UnbentValleyOverHardGroundIsFlatGround) {
    const float L1 = 300.0f, L2 = 500.0f, HS = 20.0f, HR = 1.5f;
    for (float f : kFrequencies) {
        EXPECT_NEAR(VALLEYLEV(L1, L2, HS, HR, kPi, kHard, f), FLATLEV(L1 + L2, HS, HR, kHard, f), 0.25f)
            << "f = " << f;
    }
}

TEST(Valley, UnbentValleyOverSoftGroundFollowsFlatGroundAboveTheGroundWave) {
    const float L1 = 300.0f, L2 = 500.0f, HS = 20.0f, HR = 1.5f;
    for (float f : {500.0f, 1000.0f, 2000.0f}) {
        EXPECT_NEAR(VALLEYLEV(L1, L2, HS, HR, kPi, 200.0f, f), FLATLEV(L1 + L2, HS, HR, 200.0f, f), 0.25f)
            << "f = " << f;
    }
}

// Points of a hill path: firing point's ground at 0, receiver's ground at 800 m.
struct HillPath {
    ProfilePoint P1, PK0, C, PK2, PN, S, Sp, R, Rp;
};

HillPath hill(float crestHeight, float HS, float HR) {
    HillPath h;
    h.P1 = {0.0f, 0.0f};
    h.PN = {800.0f, 0.0f};
    h.PK0 = {100.0f, 0.0f};
    h.C = {400.0f, crestHeight};
    h.PK2 = {700.0f, 0.0f};
    h.S = {0.0f, HS};
    h.Sp = {0.0f, -HS};
    h.R = {800.0f, HR};
    h.Rp = {800.0f, -HR};
    return h;
}

float hillLevel(const HillPath &h, float sigma, float f) {
    return HILLLEV(h.P1, h.PK0, h.C, h.PK2, h.PN, h.S, h.Sp, h.R, h.Rp, sigma, f);
}

TEST(Hill, CrestLevelWithTheGroundIsFlatGround) {
    const HillPath h = hill(0.0f, 20.0f, 1.5f);
    for (float f : kFrequencies) {
        EXPECT_NEAR(hillLevel(h, kHard, f), FLATLEV(800.0f, 20.0f, 1.5f, kHard, f), 0.25f) << "f = " << f;
    }
}

TEST(Hill, ShadowDeepensWithFrequency) {
    const HillPath h = hill(60.0f, 20.0f, 1.5f);
    float previous = 0.0f;
    for (float f : kFrequencies) {
        const float level = hillLevel(h, kHard, f);
        EXPECT_LT(level, previous) << "f = " << f;
        previous = level;
    }
    EXPECT_LT(previous, -20.0f);
}

TEST(Hill, LowCrestInSightOfBothEndsStaysNearFlatGround) {
    // A 2 m rise halfway along a path whose ends stand 20 m and 10 m high: the direct ray passes.
    const HillPath h = hill(2.0f, 20.0f, 10.0f);
    for (float f : {125.0f, 500.0f}) {
        EXPECT_NEAR(hillLevel(h, kHard, f), FLATLEV(800.0f, 20.0f, 10.0f, kHard, f), 3.0f) << "f = " << f;
    }
}

} // namespace
