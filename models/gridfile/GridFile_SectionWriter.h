#pragma once
// Builds the binary tagged grid files of the console programs in memory: 4-byte little-endian words,
// each section its tag, its word count and its body, sections nested inside the one still open. The
// writer counts every section's words itself when the section is closed, so no program frames a
// section by hand; the program then writes the finished bytes to its file its own way.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gridfile {

class SectionWriter {
public:
    // A 4-character literal (a tag, a unit, "Grid"); a shorter text is blank-padded, a longer one cut.
    void literal(std::string_view four);
    void integer(int32_t value);
    // Values are stored in single precision.
    void real(double value);
    // n values in a row, as n calls of real() would store them.
    void reals(const double *values, size_t n);
    // A text field: its length in characters, then the characters blank-padded to whole words.
    void text(std::string_view characters);

    // Opens a section inside the one open now; its word count is written when it is closed.
    void open(std::string_view tag);
    void close();
    // A section without a body.
    void empty(std::string_view tag);
    // A section whose count is fixed by the file's readers rather than by its body; it is not
    // opened (what follows belongs to the enclosing level).
    void declared(std::string_view tag, int32_t count);
    // TITL with the "Grid" "Vers" literals and the version.
    void title(int32_t major, int32_t minor);

    // The finished file; every section must be closed.
    const std::string &bytes() const;

private:
    void word(uint32_t value);
    std::string bytes_;
    std::vector<size_t> open_; // byte offset of each open section's count word
};

// The sections that place a lattice of values in feet, in the order every terrain grid file holds
// them: CASE, DECM, FEET, DIDJ, IRJR, NINJ, MTRC, XRYR and, where the grid is tied to the earth,
// LRLR. The values' own section and ENDF follow, written by the caller.
struct FeetLatticeHeader {
    std::string CaseTitle;
    double DI = 0.0, DJ = 0.0; // node spacing, ft
    int32_t IR = 1, JR = 1;    // reference node, counted from 1
    int32_t NI = 0, NJ = 0;    // node counts
    std::string Metric;
    double XR = 0.0, YR = 0.0; // the reference node in the case's plane, ft
    struct LongitudeLatitude {
        double Longitude = 0.0, Latitude = 0.0;
    };
    std::optional<LongitudeLatitude> ReferenceLongitudeLatitude;
};

void WriteFeetLatticeHeader(SectionWriter &w, const FeetLatticeHeader &header);

} // namespace gridfile
