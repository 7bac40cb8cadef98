/*
 * Computes how much louder or quieter a path over a crest or through a valley is than free-field
 * spreading. Both models treat the ground as a wedge, measure source and receiver angles from the
 * source-side face, and sum a diffracted field from WEDGETERM values. Direct and reflected rays
 * are added where the angles show that they reach the receiver, and levelFromField turns the
 * complex sum into dB.
 */
#include "Gunnery_Diffraction.h"

#include "Gunnery_Ground.h"

#include <cmath>

namespace gunnery {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
const std::complex<float> kI(0.0f, 1.0f);

float wavenumber(float f) {
    return f * kTwoPi / kSoundSpeed;
}

float distance(ProfilePoint a, ProfilePoint b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// The four-term diffraction sum for a path of length L through the edge with reduced length Lp,
// source and receiver angles phiS and phiR and face coefficients QA and QB.
std::complex<float> diffractionSum(float L, float Lp, float phiS, float phiR, std::complex<float> QA,
                                   std::complex<float> QB, float n, float k) {
    return WEDGETERM(L, Lp, phiR - phiS, -1.0f, n, k) + QA * WEDGETERM(L, Lp, phiR + phiS, -1.0f, n, k) +
           QB * WEDGETERM(L, Lp, phiR + phiS, 1.0f, n, k) +
           QA * QB * WEDGETERM(L, Lp, phiR - phiS, 1.0f, n, k);
}

// Spherical wave e^(ikd)/d.
std::complex<float> ray(float k, float d) {
    return std::exp(kI * (k * d)) / d;
}

// Image weight of one end of a hill path: the reflection coefficient of the end plane when the image
// point sees the crest from below the face, otherwise 0.
std::complex<float> imageWeight(float thetaA, float thetaF, float thetaG, float rho, float k,
                                std::complex<float> Z) {
    if (!(thetaA < thetaF)) {
        return {0.0f, 0.0f};
    }
    const float alpha = thetaA - thetaG;
    return REFLCOEF(std::fabs(rho * std::cos(alpha)), rho * std::sin(alpha), k, Z);
}

// Multiplying by the direct distance cancels the 1/d spreading: a field of 0.01 at 100 m gives a
// product of 1 and 0 dB. Double precision keeps the square of a weak field from underflowing.
float levelFromField(std::complex<float> field, float directDistance) {
    const double magnitude = std::abs(std::complex<double>(field.real(), field.imag()));
    const double product = magnitude * static_cast<double>(directDistance);
    return static_cast<float>(4.34 * std::log(product * product));
}

} // namespace

// Returns (ga + i fa) e^(i x^2) in separate real and imaginary parts. The factor 0.797885 is about
// sqrt(2/pi); at x = 0 both fa and ga are 0.5 and the result is about 0.627 + 0.627i.
std::complex<float> FRESNELAUX(float x) {
    const float zeta = 0.797885f * x;
    const float fa = (1.0f + 0.926f * zeta) / (2.0f + 1.792f * zeta + 3.104f * zeta * zeta);
    const float ga = 1.0f / (2.0f + 4.142f * zeta + 3.492f * zeta * zeta + 6.670f * zeta * zeta * zeta);
    const float x2 = x * x;
    const float c = std::cos(x2);
    const float s = std::sin(x2);
    return std::complex<float>(ga * c - fa * s, ga * s + fa * c) / 0.797885f;
}

std::complex<float> WEDGETERM(float r, float Lp, float beta, float s, float n, float k) {
    const float arg = (kPi + s * beta) / (2.0f * n);
    const float t = std::tan(arg);
    // A zero tangent, as for s = -1 with beta = pi, would make the cotangent infinite; kappa 0
    // makes the whole term 0 instead.
    const float kappa = (t == 0.0f) ? 0.0f : (1.0f / t) / (2.0f * n) / std::sqrt(kTwoPi * k * Lp);
    float N = 0.0f;
    // N counts turns of 2 pi n. With n = 1.5 and beta = pi, s = +1 gives N = 1, half = -1 and X =
    // 2 k Lp, while s = -1 gives N = 0 and a half and X near 0.
    if (s > -0.9f) {
        N = (beta > kPi * (n - 1.0f)) ? 1.0f : 0.0f;
    } else if (beta > kPi * (n + 1.0f)) {
        N = 1.0f;
    } else if (beta <= kPi * (1.0f - n)) {
        N = -1.0f;
    }
    const float half = std::cos((kTwoPi * n * N - beta) / 2.0f);
    const float X = 2.0f * k * Lp * half * half;
    const float rootX = std::sqrt(X);
    // The factor exp(-iX) cancels the e^(i x^2) carried by FRESNELAUX, whose argument is
    // non-negative because it is a square root.
    return 2.0f * kI * rootX * FRESNELAUX(rootX) * std::exp(-kI * X) * kappa *
           std::exp(kI * (k * r + kPi / 4.0f)) / r;
}

float HILLLEV(ProfilePoint P1, ProfilePoint PK0, ProfilePoint C, ProfilePoint PK2, ProfilePoint PN,
              ProfilePoint S, ProfilePoint Sp, ProfilePoint R, ProfilePoint Rp, float sigma, float f) {
    return HILLLEV(P1, PK0, C, PK2, PN, S, Sp, R, Rp, DBIMPED(f, sigma), f);
}

float HILLLEV(ProfilePoint P1, ProfilePoint PK0, ProfilePoint C, ProfilePoint PK2, ProfilePoint PN,
              ProfilePoint S, ProfilePoint Sp, ProfilePoint R, ProfilePoint Rp, std::complex<float> Z,
              float f) {
    const float k = wavenumber(f);

    // The receiver side reverses its x differences so that imageWeight sees both slopes rising
    // towards the crest; this relies on x increasing from P1 through C to PN.
    const std::complex<float> Qs =
        imageWeight(std::atan2(C.z - Sp.z, C.x - Sp.x), std::atan2(C.z - PK0.z, C.x - PK0.x),
                    std::atan2(PK0.z - P1.z, PK0.x - P1.x), distance(C, Sp), k, Z);
    const std::complex<float> Qr =
        imageWeight(std::atan2(C.z - Rp.z, Rp.x - C.x), std::atan2(C.z - PK2.z, PK2.x - C.x),
                    std::atan2(PK2.z - PN.z, PN.x - PK2.x), distance(C, Rp), k, Z);

    // Both omegas are measured from the downward vertical at the crest, so psi is the angle filled
    // by ground. Two 45 degree faces give psi = pi/2 and n = 1.5.
    const float omega1 = std::atan2(C.x - PK0.x, C.z - PK0.z);
    const float omega2 = std::atan2(PK2.x - C.x, C.z - PK2.z);
    const float psi = omega1 + omega2;
    const float n = 2.0f - psi / kPi;

    struct Path {
        ProfilePoint a, b;
        std::complex<float> weight;
    };
    // The order matters: the ray tests after the loop take entry 0 as the real source and receiver
    // and entry 3 as both images.
    const Path paths[4] = {{S, R, {1.0f, 0.0f}}, {Sp, R, Qs}, {S, Rp, Qr}, {Sp, Rp, Qs * Qr}};
    float phiS[4];
    float phiR[4];
    std::complex<float> field(0.0f, 0.0f);
    for (int p = 0; p < 4; ++p) {
        const Path &path = paths[p];
        const float r1 = distance(C, path.a);
        const float r2 = distance(path.b, C);
        const float L = r1 + r2;
        const float Lp = r1 * r2 / L;
        // The angles are stored before the zero-weight skip because those ray tests read them
        // whatever the weights are.
        phiS[p] = std::atan2(C.x - path.a.x, C.z - path.a.z) - omega1;
        phiR[p] = kTwoPi - omega1 - std::atan2(path.b.x - C.x, C.z - path.b.z);
        // A path of weight 0 adds nothing; skipping it also keeps a degenerate image from turning
        // the sum into 0 * NaN.
        if (path.weight == std::complex<float>(0.0f, 0.0f)) {
            continue;
        }
        if (phiS[p] > 0.0f && psi + phiR[p] < kTwoPi) {
            // REFLCOEF divides height by range, so these arguments give it the sine of the angle
            // above the face.
            const std::complex<float> QA = REFLCOEF(L, L * std::sin(phiS[p]), k, Z);
            const std::complex<float> QB = REFLCOEF(L, L * std::sin(kTwoPi - psi - phiR[p]), k, Z);
            field += path.weight * diffractionSum(L, Lp, phiS[p], phiR[p], QA, QB, n, k);
        }
    }

    const float Rd = distance(S, R);
    // The direct ray counts when source and receiver are less than pi apart through the air: 80
    // and 250 degrees differ by 170, so the crest does not block it.
    if (phiS[0] + kPi - phiR[0] > 0.0f) {
        field += ray(k, Rd);
    }
    if (kPi - phiR[0] + phiS[3] > 0.0f) {
        const float rho = distance(Sp, R);
        field += REFLCOEF(rho, R.z - Sp.z, k, Z) * ray(k, rho);
    }
    if (phiS[0] + kPi - phiR[3] > 0.0f) {
        const float rho = distance(S, Rp);
        field += REFLCOEF(rho, Rp.z - S.z, k, Z) * ray(k, rho);
    }
    return levelFromField(field, Rd);
}

float VALLEYLEV(float L1, float L2, float HS, float HR, float W, float sigma, float f) {
    return VALLEYLEV(L1, L2, HS, HR, W, DBIMPED(f, sigma), f);
}

float VALLEYLEV(float L1, float L2, float HS, float HR, float W, std::complex<float> Z, float f) {
    const float k = wavenumber(f);
    const float r1 = std::sqrt(HS * HS + L1 * L1);
    const float r2 = std::sqrt(HR * HR + L2 * L2);
    const float L = r1 + r2;
    const float Lp = r1 * r2 / L;
    const float phiS = std::atan2(HS, L1);
    const float epsR = std::atan2(HR, L2);
    const float phiR = kTwoPi - W - epsR;
    const float n = 2.0f - W / kPi;
    const float betaMinus = phiR - phiS;
    const float betaPlus = phiR + phiS;

    const std::complex<float> QA = REFLCOEF(L, L * std::sin(phiS), k, Z);
    const std::complex<float> QB = REFLCOEF(L, L * std::sin(kTwoPi - W - phiR), k, Z);
    std::complex<float> field = diffractionSum(L, Lp, phiS, phiR, QA, QB, n, k);

    // Law of cosines for two points at r1 and r2 from the vertex, gamma apart: 300 m and 400 m at
    // a right angle give 500 m.
    const auto rayLength = [&](float gamma) {
        const double a = r1;
        const double b = r2;
        return static_cast<float>(
            std::sqrt(a * a + b * b - 2.0 * a * b * std::cos(static_cast<double>(gamma))));
    };
    // Mirroring the source in its side widens the separation by 2 phiS, mirroring the receiver by
    // 2 epsR, and a ray counts below pi. With W = 198 degrees and phiS = epsR = 10, phiR is 152:
    // the direct ray (142) and both single reflections (162) count, the double reflection (182)
    // does not.
    if (betaMinus < kPi) {
        field += ray(k, rayLength(betaMinus));
    }
    if (betaPlus < kPi) {
        const float d = rayLength(betaPlus);
        field += REFLCOEF(d, HS + r2 * std::sin(kPi - phiR), k, Z) * ray(k, d);
    }
    if (const float gamma = betaMinus + 2.0f * epsR; gamma < kPi) {
        const float d = rayLength(gamma);
        field += REFLCOEF(d, HR + r1 * std::sin(phiS - kPi + W), k, Z) * ray(k, d);
    }
    if (const float gamma = betaPlus + 2.0f * epsR; gamma < kPi) {
        const float d = rayLength(gamma);
        field += REFLCOEF(d, HS + r2 * std::sin(2.0f * W - 3.0f * kPi + phiR), k, Z) *
                 REFLCOEF(d, HR + r1 * std::sin(W - phiS - kPi), k, Z) * ray(k, d);
    }
    return levelFromField(field, rayLength(betaMinus));
}

} // namespace gunnery
