#pragma once
// Tests the fixed-column imports make of a line without reading it as a record: whether columns hold
// a number. The imports use them to tell a record that stands where none belongs (its section's
// title lost, or a count short of its lines) from a remark they pass over.

#include "KV_FortranStyleTextStreamParser.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

// Whether the columns of the parser's current line hold, blanks at both ends aside, exactly one
// finite number; never raises.
inline bool Dravik_ColumnsHoldNumber(KV_FortranStyleTextStreamParser &p, int32_t first, int32_t last) {
    const KV_String text = p.GetString(first, last, KV_FortranStyleTextStreamParser::StringStripping_Both);
    if (text.IsEmpty())
        return false;
    char *end = nullptr;
    const double value = std::strtod(text.GetCharPtr(), &end);
    return end == text.GetCharPtr() + text.GetLength() && std::isfinite(value);
}
