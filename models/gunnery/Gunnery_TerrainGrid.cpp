#include "Gunnery_TerrainGrid.h"

#include "Gunnery_Units.h"

#include <SRGF_Tags.h>
#include <SRGF_TerrainHeader.h>

#include <ModelCommon_Lengths.h>
#include <ModelCommon_Limits.h>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace gunnery {

namespace {

// Sequential reading of one grid file's sections with every length checked against the file size.
class SectionReader {
public:
    explicit SectionReader(fortrt::Unit u) : unit_(u), name_(fortrt::inquire_name(u)) {
        const long long size = fortrt::file_size(name_);
        size_ = size < 0 ? 0 : size;
    }

    std::string tag() {
        char t[4];
        need(4, "section tag");
        fortrt::read_bytes(unit_, t, 4);
        return std::string(t, 4);
    }
    int32_t integer() {
        int32_t v = 0;
        need(4, "integer");
        fortrt::read_binary(unit_, v);
        return v;
    }
    float real() {
        float v = 0.0f;
        need(4, "real");
        fortrt::read_binary(unit_, v);
        return v;
    }
    // A section whose body the readers take word by word must say so in its word count: a count one
    // off means a file another program wrote with another layout, read here as something else.
    void requireWords(int32_t count, const std::string &tag, long long words) {
        if (count != words) {
            fail("section " + tag + " says it holds " + std::to_string(count) + " words; its body takes " +
                 std::to_string(words));
        }
    }
    void skipWords(int32_t count, const std::string &tag) {
        if (count < 0) {
            fail("negative word count of section " + tag);
        }
        need(4LL * count, "body of section " + tag);
        fortrt::seek(unit_, fortrt::tell(unit_) + 4LL * count);
    }
    void requireDimensions(int32_t NI, int32_t NJ, const std::string &tag) const {
        if (NI < 1 || NJ < 1) {
            fail("data section " + tag + " before valid grid dimensions");
        }
    }
    // Reads NI x NJ reals stored with the first index outer; returns them with i varying fastest.
    void values(int32_t count, int32_t NI, int32_t NJ, bool iMajor, std::vector<float> &out,
                const std::string &tag) {
        requireDimensions(NI, NJ, tag);
        const long long n = static_cast<long long>(NI) * NJ;
        requireWords(count, tag, n);
        if (n > remaining() / 4) {
            fail("file ends inside the values of section " + tag);
        }
        std::vector<float> raw(static_cast<size_t>(n));
        fortrt::read_bytes(unit_, raw.data(), raw.size() * sizeof(float));
        out.assign(static_cast<size_t>(n), 0.0f);
        const size_t ni = static_cast<size_t>(NI);
        const size_t nj = static_cast<size_t>(NJ);
        for (size_t i = 0; i < ni; ++i) {
            for (size_t j = 0; j < nj; ++j) {
                out[i + j * ni] = iMajor ? raw[i * nj + j] : raw[j * ni + i];
            }
        }
    }
    [[noreturn]] void fail(const std::string &what) const {
        throw RunStop("Read error in grid file " + name_ + " at byte " + std::to_string(fortrt::tell(unit_)) +
                          ": " + what,
                      2);
    }

private:
    long long remaining() const { return size_ - fortrt::tell(unit_); }
    void need(long long bytes, const std::string &what) const {
        if (bytes > remaining()) {
            fail("file ends inside the " + what);
        }
    }

    fortrt::Unit unit_;
    std::string name_;
    long long size_ = 0;
};

// The sections whose bodies the readers take word by word, and the words each takes. Both passes
// over a file (the search for its dimensions and the whole read) hold these to their counts, so a
// file is refused at the same section by both models whichever pass meets it.
struct FixedBody {
    const char *tag;
    int32_t words;
};
constexpr FixedBody kFixedBodies[] = {
    {SRGF_Tags::DIDJ, 2}, {SRGF_Tags::IRJR, 2}, {SRGF_Tags::NINJ, 2}, {SRGF_Tags::NJNI, 2},
    {SRGF_Tags::NXNY, 2}, {SRGF_Tags::NYNX, 2}, {SRGF_Tags::XRYR, 2}, {SRGF_Tags::LRLR, 2},
    {SRGF_Tags::UTMZ, 1}, {SRGF_Tags::GEO4, 8}, {SRGF_Tags::USER, 4},
};
void requireFixedBody(SectionReader &in, const std::string &tag, int32_t count) {
    for (const FixedBody &b : kFixedBodies)
        if (tag == b.tag)
            in.requireWords(count, tag, b.words);
}

// The grid's nodes must lie at finite places a finite spacing above 0 apart, which needs the
// spacing section: without it every node would be taken at one place.
void requirePlacedNodes(const SectionReader &in, const GridHeader &h, bool spaced) {
    if (!spaced) {
        in.fail("no node spacing section (DIDJ)");
    }
    if (!(h.DX > 0.0f && h.DY > 0.0f && std::isfinite(h.DX) && std::isfinite(h.DY))) {
        in.fail("the node spacing " + model::Shown(h.DX) + " x " + model::Shown(h.DY) +
                " is not a finite distance above 0");
    }
    if (!std::isfinite(h.X0) || !std::isfinite(h.Y0)) {
        in.fail("the grid's first node is not at a finite place");
    }
}

// Every node value must be a number the levels can be computed with: finite, and for an elevation
// a height within the models' limits, or 1.0e20 and above for missing data.
void requireNodeValues(const SectionReader &in, const Grid &grid, const char *dataTag) {
    const bool elevation = std::string(dataTag) == SRGF_Tags::ZALT;
    for (size_t k = 0; k < grid.values.size(); ++k) {
        const float v = grid.values[k];
        const bool fits = elevation ? model::kHeightFeet.holds(v / model::kMetresPerFoot) ||
                                          (v >= 1.0e20f && std::isfinite(v))
                                    : std::isfinite(v);
        if (!fits) {
            const size_t ni = static_cast<size_t>(grid.hdr.NI);
            in.fail(std::string(dataTag) + " node (" + std::to_string(k % ni + 1) + ", " +
                    std::to_string(k / ni + 1) + ") holds " + model::Shown(v) +
                    (elevation ? ", not a height within " + model::kHeightFeet.text() + " ft"
                               : std::string(", not a finite number")));
        }
    }
}

// The caller's word reading of the section at hand, with the file's end checked, for the header's
// reader.
class HeaderWords : public SRGF_TerrainHeader::WordSource {
public:
    explicit HeaderWords(SectionReader &in) : in_(in) {}
    uint32_t Word() override { return std::bit_cast<uint32_t>(in_.integer()); }

private:
    SectionReader &in_;
};

// The gunnery models compute in metres: a FEET grid's lengths are taken by the terrain grids' own
// rounding of the foot.
constexpr SRGF_TerrainHeader::Scale kMetresScale{model::kMetresPerFootGunneryTerrain, 1.0f};

// The sections of a grid file up to ENDF, in any order, into the header and the shared reference
// values; the header's sections are read by the terrain header's reader, which the airfield model
// calls too. The values of the data section (dataTag or GRID) go into `values`; without it they are
// skipped by their count, as Felmark needs only the extent. Both models read by these same rules, so
// that they place the one grid alike.
void readSections(SectionReader &in, const char *dataTag, float &unitFactor, GridHeader &h,
                  std::vector<float> *values, GridReference &ref, bool echoReference, bool &spaced) {
    using SRGF_TerrainHeader::Taken;
    ref.userX = ref.userY = 0.0f;
    ref.refX = ref.refY = 0.0f;
    ref.zone = 0;
    SRGF_TerrainHeader::Reader header(dataTag, kMetresScale);
    const SRGF_TerrainHeader::Header &hh = header.Get();
    HeaderWords words(in);
    spaced = false;
    for (;;) {
        const std::string tag = in.tag();
        const int32_t count = in.integer();
        requireFixedBody(in, tag, count);
        Taken taken = Taken::None;
        try {
            taken = header.Take(tag, count, words);
        } catch (const SRGF_TerrainHeader::Refusal &refusal) {
            in.fail(refusal.what());
        }
        switch (taken) {
        case Taken::Unit:
            in.skipWords(count, tag);
            unitFactor = hh.factor;
            continue;
        case Taken::Spacing:
            h.DX = hh.DI;
            h.DY = hh.DJ;
            spaced = true;
            continue;
        case Taken::ReferenceNode:
            if (echoReference) {
                fortrt::write_list(fortrt::star, hh.IR, hh.JR);
            }
            continue;
        case Taken::Counts:
            h.NI = hh.NI;
            h.NJ = hh.NJ;
            continue;
        case Taken::ReferencePoint:
            // Kept in metres, the unit the output grid gives its reference point in.
            ref.refX = hh.XR;
            ref.refY = hh.YR;
            if (echoReference) {
                fortrt::write_list(fortrt::star, hh.writtenXR, hh.writtenYR);
            }
            continue;
        case Taken::ReferenceLongLat:
            ref.lrlr[0] = hh.LR[0];
            ref.lrlr[1] = hh.LR[1];
            if (echoReference) {
                fortrt::write_list(fortrt::star, ref.lrlr[0], ref.lrlr[1]);
            }
            continue;
        case Taken::Zone:
            ref.zone = hh.zone;
            continue;
        case Taken::User:
            ref.userX = hh.userX;
            ref.userY = hh.userY;
            continue;
        case Taken::None:
            break;
        }
        if (tag == SRGF_Tags::GEO4) {
            for (int k = 0; k < 8; ++k) {
                in.real();
            }
        } else if (tag == dataTag || tag == SRGF_Tags::GRID) {
            // Felmark needs only the extent, but holds the section to the node count as Brisan does:
            // both read one file alike.
            if (values != nullptr) {
                in.values(count, h.NI, h.NJ, !hh.jMajor, *values, tag);
                // Heights are lengths: taken into metres by the unit in force, the marks of missing
                // data (1.0e20 and above) kept as written.
                if (header.DataHoldsLengths()) {
                    for (float &v : *values) {
                        if (v < 1.0e20f) {
                            v = header.Length(v);
                        }
                    }
                }
            } else {
                in.requireDimensions(h.NI, h.NJ, tag);
                in.requireWords(count, tag, static_cast<long long>(h.NI) * h.NJ);
                in.skipWords(count, tag);
            }
        } else if (tag == SRGF_Tags::ENDF) {
            h.X0 = ref.userX - (hh.IR - 1.0f) * h.DX;
            h.Y0 = ref.userY - (hh.JR - 1.0f) * h.DY;
            break;
        } else {
            in.skipWords(count, tag);
        }
    }
}

void readWholeGrid(fortrt::Unit u, const char *dataTag, float &unitFactor, Grid &grid, GridReference &ref,
                   bool echoReference) {
    SectionReader in(u);
    GridHeader &h = grid.hdr;
    bool spaced = false;
    readSections(in, dataTag, unitFactor, h, &grid.values, ref, echoReference, spaced);
    if (grid.values.size() !=
            static_cast<size_t>(std::max(h.NI, 0)) * static_cast<size_t>(std::max(h.NJ, 0)) ||
        grid.values.empty()) {
        in.fail(std::string("no ") + dataTag + " values for a grid of " + std::to_string(h.NI) + " x " +
                std::to_string(h.NJ) + " nodes");
    }
    requirePlacedNodes(in, h, spaced);
    requireNodeValues(in, grid, dataTag);
}

} // namespace

void RDGRIDHDR(fortrt::Unit u, GridHeader &hdr) {
    SectionReader in(u);
    for (;;) {
        const std::string tag = in.tag();
        const int32_t count = in.integer();
        requireFixedBody(in, tag, count);
        if (tag == SRGF_Tags::NINJ || tag == SRGF_Tags::NXNY) {
            hdr.NI = in.integer();
            hdr.NJ = in.integer();
            return;
        }
        if (tag == SRGF_Tags::NJNI || tag == SRGF_Tags::NYNX) {
            hdr.NJ = in.integer();
            hdr.NI = in.integer();
            return;
        }
        if (tag == SRGF_Tags::TITL && count == 4) {
            in.tag();
            in.tag();
            in.integer();
            in.integer();
        } else if (tag == SRGF_Tags::ZALT) {
            throw RunStop(" ", 1);
        } else if (tag == SRGF_Tags::WEAT) {
            hdr.NI = hdr.NJ = -2;
            return;
        } else {
            in.skipWords(count, tag);
        }
    }
}

void RDZALT(fortrt::Unit u, float &unitFactor, Grid &grid, GridReference &ref) {
    readWholeGrid(u, SRGF_Tags::ZALT, unitFactor, grid, ref, false);
}

void RDFLOW(fortrt::Unit u, float &unitFactor, Grid &grid, GridReference &ref) {
    readWholeGrid(u, SRGF_Tags::FLOW, unitFactor, grid, ref, true);
}

void RDGRID(const std::string &name, GridHeader &hdr, GridReference &ref) {
    const fortrt::Unit u = kGridUnit;
    fortrt::open(u, {.file = name,
                     .status = fortrt::FileStatus::Old,
                     .action = fortrt::Action::Read,
                     .access = fortrt::Access::Stream});
    SectionReader in(u);
    // Set by the file's unit section, which stands before its first length.
    float unitFactor = 1.0f;
    bool spaced = false;
    readSections(in, SRGF_Tags::ZALT, unitFactor, hdr, nullptr, ref, false, spaced);
    requirePlacedNodes(in, hdr, spaced);
    fortrt::close(u);
}

void readTerrainGrid(const std::string &name, const char *dataTag, float &unitFactor, Grid &grid,
                     GridReference &ref) {
    const fortrt::Unit u = kGridUnit;
    fortrt::open(u, {.file = name,
                     .status = fortrt::FileStatus::Old,
                     .action = fortrt::Action::Read,
                     .access = fortrt::Access::Stream});
    RDGRIDHDR(u, grid.hdr);
    fortrt::rewind(u);
    if (std::string(dataTag) == SRGF_Tags::FLOW) {
        RDFLOW(u, unitFactor, grid, ref);
    } else {
        RDZALT(u, unitFactor, grid, ref);
    }
    fortrt::close(u);
}

} // namespace gunnery
