#!/usr/bin/env python3
"""Reference values for the gunnery model tests, computed to high precision with mpmath.

Prints the tables used by ground_test.cpp and diffraction_test.cpp: the Faddeeva function
w(z) = exp(-z^2) erfc(-iz), the Fresnel auxiliary integral of e^(it^2) from x to infinity, and the
flat-ground reflection coefficient and level evaluated with the exact w(z). The tests compare the
models' approximations against these values within the approximations' accuracy.
"""

import mpmath as mp

mp.mp.dps = 30


def w(z):
    return mp.exp(-z * z) * mp.erfc(-1j * z)


def fresnel_tail(x):
    # integral from x to infinity of e^(i t^2) dt = sqrt(pi/2) [(1/2 - C(u)) + i (1/2 - S(u))],
    # u = x sqrt(2/pi), with C and S the normalised Fresnel integrals.
    u = x * mp.sqrt(2 / mp.pi)
    return mp.sqrt(mp.pi / 2) * ((mp.mpf(1) / 2 - mp.fresnelc(u)) + 1j * (mp.mpf(1) / 2 - mp.fresnels(u)))


def flat_level(D, hs, hr, sigma, f):
    r = mp.mpf(sigma) / f
    Z = (1 + 9.08 * r ** 0.75) - 1j * 11.9 * r ** 0.73
    k = 2 * mp.pi * f / 340
    H = hs + hr
    R1 = mp.sqrt((hs - hr) ** 2 + D ** 2)
    R2 = mp.sqrt(D ** 2 + H ** 2)
    c = H / R2
    Rp = (Z * c - 1) / (Z * c + 1)
    beta = 1 / Z
    s = mp.sqrt(k * R2 / 4)
    nu = s * (1 + 1j) * (c + beta)
    F = 1 - mp.sqrt(mp.pi) * w(1j * nu) * nu
    Q = Rp + (1 - Rp) * F
    p = (mp.exp(-1j * k * R1) / R1 + Q * mp.exp(-1j * k * R2) / R2) / (4 * mp.pi)
    return Q, 10 * mp.log10(abs(p) ** 2 * 16 * mp.pi ** 2 * R1 ** 2)


print("// Faddeeva w(z)")
for z in [0.2 + 0.01j, 5 + 1j, 1 + 1j, -1 + 1j, 1 - 1j, -2 - 0.5j, 0.5 + 0.5j, 2 + 0.3j, 3.5 + 2.5j, 0.1 + 3.2j,
          4.5 + 0.2j, 3 + 3.5j, 1e-3 + 0j, 0.5 + 3.9269908169872414j, 6 - 2j, 0.05 + 0.05j, 1 + 2.999j, 1 + 3.001j]:
    v = w(mp.mpc(z))
    print("{%r, %r, %s, %s}," % (z.real, z.imag, mp.nstr(v.real, 10), mp.nstr(v.imag, 10)))

print("// Fresnel tail")
for x in [0.0, 0.3, 1.0, 2.0, 4.0, 10.0]:
    v = fresnel_tail(mp.mpf(x))
    print("{%r, %s, %s}," % (x, mp.nstr(v.real, 8), mp.nstr(v.imag, 8)))

print("// flat ground: D, hs, hr, sigma, f, ReQ, ImQ, level")
for D, hs, hr, sigma, f in [(100, 10, 1.5, 200, 125), (500, 100, 1.5, 200, 500), (1000, 5, 1.5, 200, 1000),
                            (300, 50, 1.5, 20000, 250), (2000, 300, 1.5, 200, 63), (50, 2, 1.5, 500, 2000)]:
    Q, L = flat_level(mp.mpf(D), mp.mpf(hs), mp.mpf(hr), sigma, mp.mpf(f))
    print("{%s, %s, %s, %s, %s, %s, %s, %s}," % (D, hs, hr, sigma, f, mp.nstr(Q.real, 8), mp.nstr(Q.imag, 8),
                                               mp.nstr(L, 8)))
