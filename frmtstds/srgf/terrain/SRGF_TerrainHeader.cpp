/*
 * Turns the header sections of a grid, handed over one at a time, into a single Header. For each
 * section the unit rule is checked first, then the table is searched, then the word count is
 * checked, and only then are words drawn from the caller's source, so these refusals leave both
 * the source and the header as they were. The unit and its factor persist between calls, and each
 * later length is scaled by them as it is read.
 */
#include "SRGF_TerrainHeader.h"

#include "SRGF_LengthUnit.h"
#include "SRGF_Tags.h"

#include <bit>

namespace SRGF_TerrainHeader {

namespace {

// The header's sections, what each is and the words it is read by.
struct HeaderSection {
    const char *tag;
    Taken taken;
    int32_t words;
};
// The word counts must match what the switch in Take reads, since WordsTaken reports them to a
// caller that skips the rest of a section.
constexpr HeaderSection kSections[] = {
    {SRGF_Tags::FEET, Taken::Unit, 0},           {SRGF_Tags::METR, Taken::Unit, 0},
    {SRGF_Tags::DIDJ, Taken::Spacing, 2},        {SRGF_Tags::IRJR, Taken::ReferenceNode, 2},
    {SRGF_Tags::NINJ, Taken::Counts, 2},         {SRGF_Tags::NJNI, Taken::Counts, 2},
    {SRGF_Tags::XRYR, Taken::ReferencePoint, 2}, {SRGF_Tags::LRLR, Taken::ReferenceLongLat, 2},
    {SRGF_Tags::USER, Taken::User, 4},           {SRGF_Tags::UTMZ, Taken::Zone, 1},
};

const HeaderSection *Find(std::string_view tag) {
    for (const HeaderSection &s : kSections)
        if (tag == s.tag)
            return &s;
    return nullptr;
}

float Real(WordSource &in) {
    return std::bit_cast<float>(in.Word());
}

int32_t Integer(WordSource &in) {
    return static_cast<int32_t>(in.Word());
}

// The reference node's index word: a word whose value as an integer lies within 1 to 16000 is that
// integer, any other word is the same four bytes read as a real, so that IRJR may hold either.
float IndexWord(uint32_t word) {
    const int32_t asInteger = static_cast<int32_t>(word);
    // The two forms do not collide for ordinary indices: the real 1.0 has the bits 0x3F800000,
    // which is 1065353216 as an integer, far above 16000.
    if (asInteger >= 1 && asInteger <= 16000)
        return static_cast<float>(asInteger);
    return std::bit_cast<float>(word);
}

} // namespace

Reader::Reader(std::string_view dataTag, Scale scale)
    : dataTag_(dataTag), heights_(dataTag == SRGF_Tags::ZALT), scale_(scale) {}

int32_t Reader::WordsTaken(Taken taken) {
    // Sections that share a kind also share a word count, so the first match serves for both NINJ
    // and NJNI.
    for (const HeaderSection &s : kSections)
        if (s.taken == taken)
            return s.words;
    return 0;
}

Taken Reader::Take(std::string_view tag, int32_t count, WordSource &in) {
    const bool unit = SRGF_LengthUnit::IsUnit(tag);
    if (unit && header_.unit != Unit::None)
        throw Refusal(SRGF_LengthUnit::DoubledText(tag, header_.unit == Unit::Feet ? SRGF_Tags::FEET
                                                                                   : SRGF_Tags::METR));
    // This precedes the table search because the data section is not in the table, yet elevations
    // need a unit too.
    if (header_.unit == Unit::None && SRGF_LengthUnit::HoldsLengths(tag, dataTag_))
        throw Refusal(SRGF_LengthUnit::MissingText(tag));
    const HeaderSection *section = Find(tag);
    if (!section)
        return Taken::None;
    // Surplus words pass: a DIDJ of three words has two read and one left, while a DIDJ of one is
    // refused.
    if (section->words > 0 && count < section->words)
        throw Refusal("Grid file section " + std::string(tag) + " holds " + std::to_string(count) +
                      " words; its body takes " + std::to_string(section->words));
    Header &h = header_;
    switch (section->taken) {
    case Taken::Unit:
        h.unit = tag == SRGF_Tags::FEET ? Unit::Feet : Unit::Metres;
        h.factor = h.unit == Unit::Feet ? scale_.feet : scale_.metres;
        break;
    case Taken::Spacing:
        h.DI = Length(Real(in));
        h.DJ = Length(Real(in));
        h.spaced = true;
        break;
    case Taken::ReferenceNode:
        h.IR = IndexWord(in.Word());
        h.JR = IndexWord(in.Word());
        break;
    case Taken::Counts: {
        // The two reads happen in file order; NJNI holding 2, 3 gives NJ = 2 and NI = 3.
        const int32_t first = Integer(in), second = Integer(in);
        h.jMajor = tag == SRGF_Tags::NJNI;
        h.NI = h.jMajor ? second : first;
        h.NJ = h.jMajor ? first : second;
        h.counted = true;
        break;
    }
    case Taken::ReferencePoint:
        h.writtenXR = Real(in);
        h.writtenYR = Real(in);
        h.XR = Length(h.writtenXR);
        h.YR = Length(h.writtenYR);
        break;
    case Taken::ReferenceLongLat:
        h.LR[0] = Real(in);
        h.LR[1] = Real(in);
        break;
    case Taken::User:
        h.userX = Length(Real(in));
        h.userY = Length(Real(in));
        // The last two words are dropped but still read, so that the source stands four words on,
        // as WordsTaken says.
        Real(in);
        Integer(in);
        break;
    case Taken::Zone:
        h.zone = Integer(in);
        break;
    case Taken::None:
        break;
    }
    return section->taken;
}

} // namespace SRGF_TerrainHeader
