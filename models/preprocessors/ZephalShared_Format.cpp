/*
 * Each field is made by composing a Fortran format from the requested width and handing it to the
 * run-time formatter; rounding to an integer uses the C++ library.
 */
#include "ZephalShared_Format.h"

#include <fortrt.h>

#include <cmath>

std::string Zephal_A(std::string_view text, int width) {
    return fortrt::format("(A)", fortrt::chars(text, static_cast<size_t>(width)));
}

std::string Zephal_I(long value, int width) {
    return fortrt::format("(I" + std::to_string(width) + ")", value);
}

std::string Zephal_F(double value, int width, int decimals) {
    // Infinities and NaN are answered here with a full field of asterisks and never reach the
    // formatter.
    if (!std::isfinite(value))
        return std::string(static_cast<size_t>(width), '*');
    return fortrt::format("(F" + std::to_string(width) + "." + std::to_string(decimals) + ")", value);
}

long Zephal_Round(double value) {
    return std::lround(value);
}
