#pragma once
// The length unit of a 1.x grid file (the elevation and ground-impedance grids): a FEET or METR
// section gives it, and stands before the first section that holds a length (the spacing DIDJ, the
// reference point XRYR, the USER point, the heights of a ZALT section). Every reader of such a file
// holds it to that order alike: a length read before any unit section has no unit, and a reader
// that took one of its own would place the one grid in feet where another places it in metres, so
// the file is refused naming the section. A second unit section is refused too, whether it names the
// same unit or the other: the lengths before it and after it would otherwise be read in two units,
// or the file's unit left to which section a reader happens to take.

#include "SRGF_Tags.h"

#include <string>
#include <string_view>

namespace SRGF_LengthUnit {

inline bool IsUnit(std::string_view tag) {
    return tag == SRGF_Tags::FEET || tag == SRGF_Tags::METR;
}

// Whether the section holds lengths; `dataTag` is the grid's data section (ZALT holds heights,
// FLOW flow resistivities), which a GRID section stands for as well.
inline bool HoldsLengths(std::string_view tag, std::string_view dataTag) {
    if (tag == SRGF_Tags::DIDJ || tag == SRGF_Tags::XRYR || tag == SRGF_Tags::USER)
        return true;
    return (tag == dataTag || tag == SRGF_Tags::GRID) && dataTag == SRGF_Tags::ZALT;
}

// The refusal of a section of lengths met before any unit section.
inline std::string MissingText(std::string_view tag) {
    return "Grid file section " + std::string(tag) +
           " stands before any unit section (FEET or METR): its lengths have no unit";
}

// The refusal of a unit section met after the unit section `first`.
inline std::string DoubledText(std::string_view tag, std::string_view first) {
    return "Grid file section " + std::string(tag) + " stands after the unit section " + std::string(first) +
           ": a grid's lengths take one unit";
}

} // namespace SRGF_LengthUnit
