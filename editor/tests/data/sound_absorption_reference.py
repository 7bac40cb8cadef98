#!/usr/bin/env python3
"""Reference values for the sound absorption calculator's tests.

Evaluates the pure-tone absorption of ANSI S1.26 (the oxygen and nitrogen relaxation terms and
the classical term, with S1.26's saturation vapour pressure of water over a plane liquid surface)
in exact decimal arithmetic, for conditions typed in display units. Each row converts the typed
numbers to degrees Celsius, millibars and hertz by the units' definitions, and gives the
coefficient in decibels per 1000 of the short-distance unit with three significant digits, as the
dialog shows it. Prints the C++ table that Dravik_SoundAbsorptionCoefficientTool_test.cpp holds.
"""

from decimal import Decimal as D, getcontext

getcontext().prec = 40

T01 = D("273.16")
T0 = D("293.15")
PR = D("101.325")  # kPa

# Display units: name -> function from the typed number to the base unit.
TEMPERATURE = {"C": lambda v: v, "F": lambda v: (v - 32) * 5 / 9}
PRESSURE = {"mb": lambda v: v, "hPa": lambda v: v, "in Hg": lambda v: v * D("33.8639"),
            "atm": lambda v: v * D("1013.25"), "mm Hg": lambda v: v * D("1.33322")}
FREQUENCY = {"Hz": lambda v: v, "kHz": lambda v: v * 1000}
METRES_PER = {"m": D(1), "ft": D("0.3048"), "yards": D("0.9144")}


def pow10(x):
    return (x * D(10).ln()).exp()


def log10(x):
    return x.ln() / D(10).ln()


def psat_over_pr(t):
    c = (D("10.79586") * (1 - T01 / t) - D("5.02808") * log10(t / T01)
         + D("1.50474e-4") * (1 - pow10(D("-8.29692") * (t / T01 - 1)))
         + D("0.42873e-3") * (pow10(D("4.76955") * (1 - T01 / t)) - 1) - D("2.2195983"))
    return pow10(c)


def alpha_db_per_m(celsius, humidity, millibars, hz):
    t = celsius + D("273.15")
    pa = millibars / 10
    ratio = pa / PR
    h = humidity * psat_over_pr(t) / ratio
    tr = t / T0
    fro = ratio * (24 + D("4.04e4") * h * (D("0.02") + h) / (D("0.391") + h))
    frn = ratio * tr ** D("-0.5") * (9 + 280 * h * (D("-4.17") * (tr ** (D(-1) / 3) - 1)).exp())
    f2 = hz * hz
    return D("8.686") * f2 * (D("1.84e-11") / ratio * tr.sqrt() + tr ** D("-2.5") * (
        D("0.01275") * (D("-2239.1") / t).exp() * fro / (fro * fro + f2)
        + D("0.1068") * (D("-3352.0") / t).exp() * frn / (frn * frn + f2)))


def three_digits(x):
    return "%s" % float("%.3g" % x)


# Typed texts and their units: temperature, humidity, pressure, frequency, short distance.
ROWS = [
    ("15", "C", "70", "1013.25", "mb", "1000", "Hz", "m"),
    ("20", "C", "70", "1013.25", "mb", "1000", "Hz", "m"),
    ("68", "F", "70", "29.92", "in Hg", "1", "kHz", "m"),
    ("-10", "C", "30", "900", "hPa", "4000", "Hz", "m"),
    ("95", "F", "10", "1", "atm", "8", "kHz", "ft"),
    ("0", "C", "100", "760", "mm Hg", "500", "Hz", "yards"),
    ("40", "C", "50", "1200", "mb", "63", "Hz", "m"),
    ("-40", "F", "90", "24", "in Hg", "2", "kHz", "ft"),
]

for t, tu, h, p, pu, f, fu, du in ROWS:
    a = alpha_db_per_m(TEMPERATURE[tu](D(t)), D(h), PRESSURE[pu](D(p)), FREQUENCY[fu](D(f)))
    shown = a * METRES_PER[du] * 1000
    print('        {"%s", "%s", "%s", "%s", "%s", "%s", "%s", "%s", "%.6g"},  // %.6g'
          % (t, tu, h, p, pu, f, fu, du, shown, shown))
