#include "TESSAM_Terrain.h"

#include "TESSAM_Data.h"
#include "TESSAM_Files.h"
#include "TESSAM_Output.h"
#include "TESSAM_Text.h"

#include <SRGF_LengthUnit.h>
#include <SRGF_Tags.h>
#include <SRGF_TerrainHeader.h>

#include <ModelCommon_Lengths.h>
#include <ModelCommon_Limits.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace tessam {

namespace {

// A binary grid file held as its 4-byte words, read with bounds checks: a damaged file ends the
// run with a message instead of reading past its end.
class WordFile {
public:
    WordFile(TESSAM_Program &p, int kind) : p_(p), kind_(kind) {}

    bool load(const std::string &path) {
        pos_ = 0;
        return TESSAM_ReadWords(path, kind_ == kElevationError ? kUnitElevation : kUnitImpedance, words_);
    }

    bool atEnd() const { return pos_ >= words_.size(); }
    size_t size() const { return words_.size(); }
    size_t remaining() const { return words_.size() - pos_; }

    uint32_t word() {
        if (pos_ >= words_.size())
            fail("Grid file ends before its ENDF section");
        return words_[pos_++];
    }
    int32_t integer() { return static_cast<int32_t>(word()); }
    float real() {
        const uint32_t w = word();
        float f;
        std::memcpy(&f, &w, 4);
        return f;
    }
    std::string text() {
        const uint32_t w = word();
        char c[4];
        std::memcpy(c, &w, 4);
        return std::string(c, 4);
    }
    void skip(int32_t count) {
        if (count < 0 || static_cast<size_t>(count) > remaining())
            fail("Grid file section runs past the end of the file");
        pos_ += static_cast<size_t>(count);
    }
    // A string element: its length in characters, the characters, padding to whole words.
    std::string string() {
        const int32_t n = integer();
        if (n < 0 || static_cast<size_t>(n) > remaining() * 4)
            fail("Grid file string runs past the end of the file");
        std::string s;
        for (int32_t w = 0; w < (n + 3) / 4; ++w)
            s += text();
        s.resize(static_cast<size_t>(n));
        return s;
    }

    [[noreturn]] void fail(const char *message) {
        ERRMSG(p_, kind_, 0, message);
        throw TESSAM_Stop{1};
    }

private:
    TESSAM_Program &p_;
    int kind_;
    std::vector<uint32_t> words_;
    size_t pos_ = 0;
};

struct Version {
    std::string words;
    int major = 0, minor = 0;
    bool v10() const { return words == "GridVers" && major == 1 && minor == 0; }
    bool v25() const { return words == "GridVers" && major == 2 && minor == 5; }
};

void readTitle(WordFile &f, Version &v) {
    v.words = f.text();
    v.words += f.text();
    v.major = f.integer();
    v.minor = f.integer();
}

// The unit word of a 2.5 grid's CART or GRID section: FEET or METR, or a damaged file, since its
// lengths would otherwise be taken in feet without a word.
float sectionUnitFactor(WordFile &f, const std::string &tag) {
    const std::string unit = f.text();
    if (!SRGF_LengthUnit::IsUnit(unit))
        f.fail(("Grid file section " + tag + " gives its lengths in the unit " + unit +
                ", neither FEET nor METR")
                   .c_str());
    return unit == SRGF_Tags::METR ? model::kFeetPerMetreTessamTerrain : 1.0f;
}

// Reads the node counts of one grid; returns false when the grid is not in an accepted form.
bool readDimensions(TESSAM_Program &p, WordFile &f, TESSAM_TerrainGrid &g) {
    Version v;
    g.nx = 0;
    g.ny = 0;
    bool accepted = false;
    while (!f.atEnd()) {
        const std::string tag = f.text();
        const int32_t count = f.integer();
        if (tag == SRGF_Tags::TITL) {
            readTitle(f, v);
            continue;
        }
        accepted = v.v10() || v.v25();
        if (!accepted)
            break;
        if (v.v10()) {
            if (tag == SRGF_Tags::NXNY || tag == SRGF_Tags::NINJ) {
                g.nx = f.integer();
                g.ny = f.integer();
                return true;
            }
            if (tag == SRGF_Tags::NYNX || tag == SRGF_Tags::NJNI) {
                g.ny = f.integer();
                g.nx = f.integer();
                return true;
            }
            if (tag == SRGF_Tags::ZALT)
                f.fail("Data dimensions  not found in ELV file");
            if (tag == SRGF_Tags::WEAT) {
                g.nx = g.ny = -2;
                return true;
            }
        } else if (tag == SRGF_Tags::GRID) {
            f.string();
            g.nx = f.integer();
            g.ny = f.integer();
            return true;
        }
        if (tag == SRGF_Tags::ENDF)
            break;
        f.skip(count);
    }
    if (p.out) {
        p.out->console(" Version = " + std::to_string(v.major) + "." + std::to_string(v.minor));
        p.out->console(" nx = " + std::to_string(g.nx) + " and ny = " + std::to_string(g.ny));
    }
    return accepted;
}

// Reads the node values; heights (lengths) are taken into feet by the unit in force, while the marks
// of missing data (1.0e20 and above) stay as written.
void readValues(WordFile &f, TESSAM_TerrainGrid &g, int32_t count, bool iFastest, bool lengths) {
    const size_t n = static_cast<size_t>(g.nx) * static_cast<size_t>(g.ny);
    if (count < 0 || static_cast<size_t>(count) < n || n > f.remaining())
        f.fail("Grid data section holds fewer values than the grid has nodes");
    const float factor = lengths ? g.unitFactor : 1.0f;
    const auto value = [&] {
        const float v = f.real();
        return v < 1.0e20f ? v * factor : v;
    };
    if (iFastest) {
        for (int j = 1; j <= g.ny; ++j)
            for (int i = 1; i <= g.nx; ++i)
                g.at(i, j) = value();
    } else {
        for (int i = 1; i <= g.nx; ++i)
            for (int j = 1; j <= g.ny; ++j)
                g.at(i, j) = value();
    }
    f.skip(count - static_cast<int32_t>(n));
}

// The file's words of the section at hand, for the terrain header's reader.
class HeaderWords : public SRGF_TerrainHeader::WordSource {
public:
    explicit HeaderWords(WordFile &f) : f_(f) {}
    uint32_t Word() override { return f_.word(); }

private:
    WordFile &f_;
};

// The airfield model computes in feet: a METR grid's lengths are taken by its own rounding.
constexpr SRGF_TerrainHeader::Scale kFeetScale{1.0f, model::kFeetPerMetreTessamTerrain};

void readGrid(WordFile &f, TESSAM_TerrainGrid &g, const char *dataTag) {
    using SRGF_TerrainHeader::Taken;
    const bool lengths = std::string(dataTag) == SRGF_Tags::ZALT;
    g.titleWords = 0;
    g.utmZone = 0;
    g.xymode = "    ";
    g.ir = 1;
    g.jr = 1;
    Version v;
    const int nx = g.nx, ny = g.ny;
    bool ended = false;
    // The 1.x form's header sections, read by the reader every model of terrain grids calls.
    SRGF_TerrainHeader::Reader header(dataTag, kFeetScale);
    const SRGF_TerrainHeader::Header &hh = header.Get();
    HeaderWords words(f);
    while (!ended) {
        if (f.atEnd())
            f.fail("Grid file ends before its ENDF section");
        const std::string tag = f.text();
        const int32_t count = f.integer();
        if (tag == SRGF_Tags::TITL) {
            readTitle(f, v);
            continue;
        }
        if (tag == SRGF_Tags::ENDF) {
            ended = true;
            continue;
        }
        if (v.v25()) {
            if (tag == SRGF_Tags::CART) {
                f.word();
                f.word();
                g.refX = f.real();
                g.refY = f.real();
                const float factor = sectionUnitFactor(f, tag);
                g.refX *= factor;
                g.refY *= factor;
                f.skip(count - 5);
            } else if (tag == SRGF_Tags::GRID) {
                g.title = f.string().substr(0, 200);
                const int gx = f.integer(), gy = f.integer();
                if (gx != nx || gy != ny)
                    f.fail("Grid node counts differ between the two passes");
                g.dx = f.real();
                g.dy = f.real();
                g.unitFactor = sectionUnitFactor(f, tag);
                g.dx *= g.unitFactor;
                g.dy *= g.unitFactor;
                // The origin of the node (1, 1) is written directly in this form.
                g.refX = f.real() * g.unitFactor;
                g.refY = f.real() * g.unitFactor;
                f.real(); // rotation: the model's grids are not rotated
                readValues(f, g, static_cast<int32_t>(f.remaining()), false, lengths);
                break;
            } else if (tag == SRGF_Tags::UTMC) {
                g.utmZone = f.integer();
                f.skip(count - 1);
            } else {
                f.skip(count);
            }
            continue;
        }
        Taken taken = Taken::None;
        try {
            taken = header.Take(tag, count, words);
        } catch (const SRGF_TerrainHeader::Refusal &refusal) {
            f.fail(refusal.what());
        }
        switch (taken) {
        case Taken::Unit:
            g.unitFactor = hh.factor;
            break;
        case Taken::Spacing:
            g.dx = hh.DI;
            g.dy = hh.DJ;
            break;
        case Taken::ReferenceNode:
            g.ir = hh.IR;
            g.jr = hh.JR;
            break;
        case Taken::Counts:
            if (hh.NI != nx || hh.NJ != ny)
                f.fail("Grid node counts differ between the two passes");
            g.xymode = hh.jMajor ? "yx  " : "xy  ";
            break;
        case Taken::ReferencePoint:
            g.refX = hh.XR;
            g.refY = hh.YR;
            break;
        case Taken::Zone:
            g.utmZone = hh.zone;
            break;
        case Taken::ReferenceLongLat:
        case Taken::User:
            break;
        case Taken::None:
            if (tag == SRGF_Tags::CASE) {
                f.integer();
                std::string title;
                for (int32_t w = 0; w < count - 1; ++w)
                    title += f.text();
                g.title = title.substr(0, 200);
                g.titleWords = count - 1;
            } else if (tag == dataTag || tag == SRGF_Tags::GRID) {
                readValues(f, g, count, hh.jMajor, lengths);
            } else {
                f.skip(count);
            }
            continue;
        }
        f.skip(count - SRGF_TerrainHeader::Reader::WordsTaken(taken));
    }
    g.x0 = g.refX - (g.ir - 1) * g.dx;
    g.y0 = g.refY - (g.jr - 1) * g.dy;
}

// The nodes' place and values must be numbers the lookups can compute with: a finite origin and a
// spacing above 0, and node values that are finite; an elevation is a height within the models'
// limits, or 1.0e20 and above for missing data.
void checkGrid(WordFile &f, const TESSAM_TerrainGrid &g, bool elevation) {
    if (!std::isfinite(g.x0) || !std::isfinite(g.y0))
        f.fail("Grid reference point is not a finite place");
    if (!(g.dx > 0 && g.dy > 0 && std::isfinite(g.dx) && std::isfinite(g.dy)))
        f.fail("Grid node spacing must be a finite number above 0");
    for (int i = 1; i <= g.nx; ++i)
        for (int j = 1; j <= g.ny; ++j) {
            const float v = g.at(i, j);
            const bool fits = elevation ? model::kHeightFeet.holds(v) || (v >= 1.0e20f && std::isfinite(v))
                                        : std::isfinite(v);
            if (!fits) {
                const std::string message = std::string(elevation ? "Elevation" : "Impedance") +
                                            " grid node (" + std::to_string(i) + ", " + std::to_string(j) +
                                            ") holds " + model::Shown(v) +
                                            (elevation ? " ft, outside " + model::kHeightFeet.text()
                                                       : std::string(", not a finite number"));
                f.fail(message.c_str());
            }
        }
}

std::string gridPath(const TESSAM_Program &p, const std::string &name) {
    return TESSAM_FilePath(p.run.ioPath, name);
}

} // namespace

void TESSAM_TerrainDimensions(TESSAM_Program &p) {
    struct Which {
        const std::string &name;
        TESSAM_TerrainGrid &grid;
        int kind;
    };
    for (Which w : {Which{p.run.elvFile, p.elevation, kElevationError},
                    Which{p.run.impFile, p.impedance, kImpedanceError}}) {
        WordFile f(p, w.kind);
        if (!f.load(gridPath(p, w.name)))
            ERRMSG(p, w.kind, 0, "File not found");
        if (!readDimensions(p, f, w.grid))
            ERRMSG(p, w.kind, 0, "Improper file format. Need SRGRD format.");
        if (w.grid.nx < 2 || w.grid.ny < 2)
            ERRMSG(p, w.kind, 0, "Grid needs at least 2 nodes in each direction");
        // The arrays are sized from the node counts: a file too short to hold that many values is
        // refused before anything is allocated.
        if (static_cast<unsigned long long>(w.grid.nx) * static_cast<unsigned long long>(w.grid.ny) >
            f.size())
            ERRMSG(p, w.kind, 0, "Grid data section holds fewer values than the grid has nodes");
    }
}

void TESSAM_TerrainRead(TESSAM_Program &p) {
    struct Which {
        const std::string &name;
        TESSAM_TerrainGrid &grid;
        int kind;
        const char *tag;
    };
    for (Which w : {Which{p.run.elvFile, p.elevation, kElevationError, SRGF_Tags::ZALT},
                    Which{p.run.impFile, p.impedance, kImpedanceError, SRGF_Tags::FLOW}}) {
        WordFile f(p, w.kind);
        if (!f.load(gridPath(p, w.name)))
            ERRMSG(p, w.kind, 0, "File not found");
        w.grid.values.assign(static_cast<size_t>(w.grid.nx) * static_cast<size_t>(w.grid.ny), 0.0f);
        readGrid(f, w.grid, w.tag);
        checkGrid(f, w.grid, w.kind == kElevationError);
    }
}

namespace {

// std::trunc for the cell index: a float below 2^23 in magnitude truncates exactly through an
// integer, which needs no library call; larger floats are whole already.
float truncated(float v) {
    return std::fabs(v) < 8388608.0f ? static_cast<float>(static_cast<int32_t>(v)) : std::trunc(v);
}

} // namespace

TESSAM_GridPlace TESSAM_PlaceOnGrid(const TESSAM_TerrainGrid &g, float x, float y) {
    TESSAM_GridPlace at;
    const float u = (x - g.x0) / g.dx;
    const float v = (y - g.y0) / g.dy;
    if (g.nx < 2 || g.ny < 2 || !std::isfinite(u) || !std::isfinite(v))
        return at;
    // Cell of the point, limited to the grid; the fractions are taken within that cell, so that
    // the last node line reads its own nodes and points outside extrapolate the edge cell.
    const float ui = truncated(u), vj = truncated(v);
    at.ii = static_cast<int>(std::min(std::max(ui + 1.0f, 1.0f), static_cast<float>(g.nx - 1)));
    at.jj = static_cast<int>(std::min(std::max(vj + 1.0f, 1.0f), static_cast<float>(g.ny - 1)));
    at.fu = u - static_cast<float>(at.ii - 1);
    at.fv = v - static_cast<float>(at.jj - 1);
    at.ok = true;
    return at;
}

float TESSAM_ValueAt(const TESSAM_TerrainGrid &g, const TESSAM_GridPlace &at) {
    const float *column = &g.values[static_cast<size_t>(at.ii - 1) * g.ny + (at.jj - 1)];
    const float z00 = column[0], z01 = column[1], z10 = column[g.ny], z11 = column[g.ny + 1];
    return ((z10 - z00) + (z11 + z00 - z10 - z01) * at.fv) * at.fu + (z00 + (z01 - z00) * at.fv);
}

bool TESSAM_SameNodes(const TESSAM_TerrainGrid &a, const TESSAM_TerrainGrid &b) {
    return a.nx == b.nx && a.ny == b.ny && a.x0 == b.x0 && a.y0 == b.y0 && a.dx == b.dx && a.dy == b.dy;
}

float GROUND(TESSAM_Program &p, const TESSAM_TerrainGrid &g, float x, float y) {
    if (g.dx == 0.0f || g.dy == 0.0f)
        ERRMSG(p, kComputeError, 0, "dx and/or dy in GROUND function cannot be zero.");
    const TESSAM_GridPlace at = TESSAM_PlaceOnGrid(g, x, y);
    if (!at.ok)
        return p.groundLastGood;
    const float value = TESSAM_ValueAt(g, at);
    if (value < 1.0e20f) {
        p.groundLastGood = value;
        return value;
    }
    return p.groundLastGood;
}

} // namespace tessam
