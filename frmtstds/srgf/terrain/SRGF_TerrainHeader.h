#pragma once
// The header of a terrain grid (elevation or ground impedance) in the 1.x grid form, read by one
// reader for every model that takes such a grid. The model walks the file's sections with its own
// reading of words (and its own checks of the file's end) and hands each section to Take, which holds
// the section to the unit rule (SRGF_LengthUnit.h: one unit section, FEET or METR, before the first
// length) and reads the header's sections: the unit, the spacing DIDJ, the reference node IRJR, the
// node counts NINJ or NJNI, the reference point XRYR, its longitude and latitude LRLR, the USER point
// and the zone UTMZ. Every length is given in the model's own unit, taken from the unit in force by
// the factors the model computes with (each keeps its own rounding of the foot).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace SRGF_TerrainHeader {

enum class Unit { None, Feet, Metres };

// The factor that takes a length written in each unit into the model's own unit.
struct Scale {
    float feet = 1.0f;
    float metres = 1.0f;
};

// The model's reading of the next 4-byte word of the section at hand.
class WordSource {
public:
    virtual uint32_t Word() = 0;

protected:
    ~WordSource() = default;
};

// A file the header's rules refuse; what() names the section and the rule.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the header holds once its sections are read. Lengths are in the model's unit.
struct Header {
    Unit unit = Unit::None;
    float factor = 0.0f; // the factor of the unit in force, 0 before any unit section
    bool spaced = false; // DIDJ read
    float DI = 0.0f, DJ = 0.0f;
    float IR = 1.0f, JR = 1.0f; // the reference node, counted from 1
    bool counted = false;       // NINJ or NJNI read
    int32_t NI = 0, NJ = 0;
    bool jMajor = false; // counts given NJNI: the values stored j outer
    float XR = 0.0f, YR = 0.0f;
    float writtenXR = 0.0f, writtenYR = 0.0f; // XRYR as the file holds it
    float LR[2] = {0.0f, 0.0f};               // LRLR, longitude and latitude
    float userX = 0.0f, userY = 0.0f;         // USER's first two reals, 0 without the section
    int32_t zone = 0;
};

// The header section a call took.
enum class Taken { None, Unit, Spacing, ReferenceNode, Counts, ReferencePoint, ReferenceLongLat, User, Zone };

class Reader {
public:
    // dataTag: the grid's data section (ZALT holds heights, which are lengths; FLOW does not).
    Reader(std::string_view dataTag, Scale scale);

    // Holds the section of the tag and word count to the unit rule, then reads its body when it is a
    // header section (Taken::None: the caller reads or skips it). A header section's count must hold
    // the words it is read by; more are the caller's to skip (WordsTaken). Throws Refusal.
    Taken Take(std::string_view tag, int32_t count, WordSource &in);

    // The words Take read of a section it took.
    static int32_t WordsTaken(Taken taken);

    // A length as written, in the model's unit by the unit in force.
    float Length(float written) const { return written * header_.factor; }
    // Whether the grid's data section holds lengths (its heights).
    bool DataHoldsLengths() const { return heights_; }

    const Header &Get() const { return header_; }

private:
    std::string dataTag_;
    bool heights_;
    Scale scale_;
    Header header_;
};

} // namespace SRGF_TerrainHeader
