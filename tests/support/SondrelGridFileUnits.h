// A grid file's ground written again in another unit, for the tests that hold a program to the same
// result from a grid in feet and its twin in metres. Each caller gives the conversion its reader
// makes (each program takes feet into metres with a factor of its own, in its own precision), so the
// twin describes exactly the ground the reader takes from the original. Header-only.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace sondrel_test {

// The grid file's bytes with every length passed through `length`: the node spacing (DIDJ), the
// reference point (XRYR) and the heights (ZALT); the unit section FEET renamed METR when
// `feetToMetres`. Every section is a tag, a count and that many four-byte words; a section cut short
// by the end of the bytes ends the walk.
inline std::string GridFileWithLengths(std::string bytes, const std::function<float(float)> &length,
                                       bool feetToMetres = false) {
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const std::string tag = bytes.substr(at, 4);
        int32_t count = 0;
        std::memcpy(&count, &bytes[at + 4], 4);
        const size_t end = at + 8 + 4 * static_cast<size_t>(count);
        if (count < 0 || end > bytes.size())
            break;
        if (tag == "FEET" && feetToMetres)
            bytes.replace(at, 4, "METR");
        if (tag == "DIDJ" || tag == "XRYR" || tag == "ZALT")
            for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
                float v = 0;
                std::memcpy(&v, &bytes[at + 8 + 4 * k], 4);
                v = length(v);
                std::memcpy(&bytes[at + 8 + 4 * k], &v, 4);
            }
        at = end;
    }
    return bytes;
}

// The bytes of a FEET grid file written again as the same ground in METR: the unit section renamed
// and every length taken into metres by `toMetres`.
inline std::string GridFileInMetres(std::string bytes, const std::function<float(float)> &toMetres) {
    return GridFileWithLengths(std::move(bytes), toMetres, true);
}

} // namespace sondrel_test
