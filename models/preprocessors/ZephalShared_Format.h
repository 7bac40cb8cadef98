#pragma once
// Edit descriptors for building the preprocessors' fixed-column listing records in memory, on
// the run-time's formatter: Aw pads a text on the right or cuts it (a CHARACTER*w field), Iw
// right-aligns an integer, Fw.d a fixed-point number; a number too wide for its field becomes
// w asterisks. Records built here are written whole through the run-time units.

#include <string>
#include <string_view>

std::string Zephal_A(std::string_view text, int width);
std::string Zephal_I(long value, int width);
std::string Zephal_F(double value, int width, int decimals);
inline std::string Zephal_X(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}
// Rounds half away from zero, as an integer output field does.
long Zephal_Round(double value);
