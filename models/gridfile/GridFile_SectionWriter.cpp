/*
 * Appends every value to one growing byte string and keeps a stack of the places where the open
 * sections' count words lie. open() writes the tag and a zero count, the calls for the body append
 * behind it, and close() goes back and overwrites that zero with the words written since. A nested
 * section is closed before its parent, so its tag, count and body all enter the parent's count.
 * bytes() gives the string out only when the stack is empty.
 */
#include "GridFile_SectionWriter.h"

#include <SRGF_Tags.h>

#include <cstring>
#include <limits>
#include <stdexcept>

namespace gridfile {

void SectionWriter::word(uint32_t value) {
    // Shifting fixes the byte order whatever the host's own order is: 954 is 0x3BA and is stored
    // as BA 03 00 00.
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8),
                           static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    bytes_.append(bytes, 4);
}

void SectionWriter::literal(std::string_view four) {
    std::string padded(four.substr(0, 4));
    padded.resize(4, ' ');
    bytes_ += padded;
}

void SectionWriter::integer(int32_t value) {
    word(static_cast<uint32_t>(value));
}

void SectionWriter::real(double value) {
    const float f = static_cast<float>(value);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    word(bits);
}

void SectionWriter::reals(const double *values, size_t n) {
    const size_t at = bytes_.size();
    // The row's space is made in one step, and `out` stays valid because nothing in the loop
    // resizes the string again.
    bytes_.resize(at + 4 * n);
    char *out = bytes_.data() + at;
    for (size_t k = 0; k < n; ++k, out += 4) {
        const float f = static_cast<float>(values[k]);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        out[0] = static_cast<char>(bits);
        out[1] = static_cast<char>(bits >> 8);
        out[2] = static_cast<char>(bits >> 16);
        out[3] = static_cast<char>(bits >> 24);
    }
}

void SectionWriter::text(std::string_view characters) {
    if (characters.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("a grid file text is longer than its 32-bit length field can say");
    integer(static_cast<int32_t>(characters.size()));
    bytes_.append(characters);
    // The outer remainder turns a pad of 4 into 0: 5 characters get 3 blanks, 8 get none. The
    // length field above keeps the unpadded size.
    bytes_.append((4 - characters.size() % 4) % 4, ' ');
}

void SectionWriter::open(std::string_view tag) {
    literal(tag);
    // Taken after the tag is written, so the offset is that of the count word itself.
    open_.push_back(bytes_.size());
    word(0);
}

void SectionWriter::close() {
    if (open_.empty())
        throw std::logic_error("a grid file section is closed that was never opened");
    const size_t at = open_.back();
    open_.pop_back();
    // The 4 leaves out the count word. A section opened at byte 0 has at = 4; two integers later
    // the size is 16, giving (16 - 4 - 4) / 4 = 2. The division is exact because every method
    // appends whole words.
    const size_t words = (bytes_.size() - at - 4) / 4;
    if (words > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("a grid file section is longer than its 32-bit word count can say");
    const uint32_t count = static_cast<uint32_t>(words);
    for (int k = 0; k < 4; ++k)
        bytes_[at + static_cast<size_t>(k)] = static_cast<char>(count >> (8 * k));
}

void SectionWriter::empty(std::string_view tag) {
    declared(tag, 0);
}

// Nothing goes on the stack, so no close() belongs to this call. The two words written still count
// in the section around it.
void SectionWriter::declared(std::string_view tag, int32_t count) {
    literal(tag);
    integer(count);
}

void SectionWriter::title(int32_t major, int32_t minor) {
    open(SRGF_Tags::TITL);
    literal(SRGF_Tags::Grid);
    literal(SRGF_Tags::Vers);
    integer(major);
    integer(minor);
    close();
}

// The reference is to the writer's own string, so later writes show through it and it ends with
// the writer.
const std::string &SectionWriter::bytes() const {
    if (!open_.empty())
        throw std::logic_error("a grid file is taken while a section is still open");
    return bytes_;
}

void WriteFeetLatticeHeader(SectionWriter &w, const FeetLatticeHeader &header) {
    w.open(SRGF_Tags::CASE);
    w.text(header.CaseTitle);
    w.close();
    w.open(SRGF_Tags::DECM);
    w.literal(SRGF_Tags::FLOT);
    w.integer(1);
    w.close();
    w.empty(SRGF_Tags::FEET);
    w.open(SRGF_Tags::DIDJ);
    w.real(header.DI);
    w.real(header.DJ);
    w.close();
    w.open(SRGF_Tags::IRJR);
    w.integer(header.IR);
    w.integer(header.JR);
    w.close();
    w.open(SRGF_Tags::NINJ);
    w.integer(header.NI);
    w.integer(header.NJ);
    w.close();
    w.open(SRGF_Tags::MTRC);
    w.text(header.Metric);
    w.close();
    w.open(SRGF_Tags::XRYR);
    w.real(header.XR);
    w.real(header.YR);
    w.close();
    // Without a reference position the section is left out altogether, not written with zeros.
    if (header.ReferenceLongitudeLatitude) {
        w.open(SRGF_Tags::LRLR);
        w.real(header.ReferenceLongitudeLatitude->Longitude);
        w.real(header.ReferenceLongitudeLatitude->Latitude);
        w.close();
    }
}

} // namespace gridfile
