#include "Gunnery_OutputGrid.h"

#include "Gunnery_Units.h"

#include <fortrt.h>

#include <cstring>

namespace gunnery {

namespace {

// The file's words, built in memory and written with one call.
class WordBuffer {
public:
    void text(const std::string &s, size_t n) {
        std::string padded = s.substr(0, n);
        padded.resize(n, ' ');
        bytes_.append(padded);
    }
    void tag(const char *t) { text(t, 4); }
    void integer(int32_t v) { append(&v, sizeof v); }
    void real(float v) { append(&v, sizeof v); }
    // A text field: its length, then the characters blank-padded to that length.
    void field(const std::string &s, int32_t n) {
        integer(n);
        text(s, static_cast<size_t>(n));
    }
    void section(const char *t, int32_t count) {
        tag(t);
        integer(count);
    }
    const std::string &bytes() const { return bytes_; }

private:
    void append(const void *p, size_t n) { bytes_.append(static_cast<const char *>(p), n); }
    std::string bytes_;
};

// Words of the PNTS sections as the suite's writers have always put them; the case editor's reader
// attaches the DESS and ATRF sections that follow to their point.
constexpr int32_t kTargetWords = 23;
constexpr int32_t kPointWords = 32;
constexpr int32_t kFiringPointWords = 24;

void writeGrid(const std::string &name, const std::vector<float> &G, int NX, int NY, float dxr, float dyr,
               const std::vector<float> &pointLevels, const GridFileSets &sets, bool writeFiringPoints,
               const char *model, const std::string &metric, const char *gridName) {
    WordBuffer w;
    w.section("TITL", 4);
    w.tag("Grid");
    w.tag("Vers");
    w.integer(4);
    w.integer(954);

    w.section("CART", 6);
    w.real(sets.reference.lrlr[0]);
    w.real(sets.reference.lrlr[1]);
    w.real(sets.reference.refX);
    w.real(sets.reference.refY);
    w.tag("METR");
    w.integer(0);

    w.section("MTRC", 6);
    w.field(model, 12);
    w.field(metric, 4);

    const size_t nx = static_cast<size_t>(std::max(NX, 0));
    const size_t ny = static_cast<size_t>(std::max(NY, 0));
    w.section("GRID", static_cast<int32_t>(nx * ny) + 11);
    w.field(gridName, 8);
    w.integer(NX);
    w.integer(NY);
    w.real(dxr);
    w.real(dyr);
    w.tag("METR");
    w.real(sets.X0);
    w.real(sets.Y0);
    w.integer(0);
    for (size_t i = 0; i < nx; ++i) {
        for (size_t j = 0; j < ny; ++j) {
            w.real(G[i + j * nx]);
        }
    }

    w.section("PNTS", kTargetWords);
    w.field("Target", 8);
    w.real(sets.target->x);
    w.real(sets.target->y);
    w.section("DESS", 17);
    w.field(sets.target->name, 64);
    w.section("ATRI", 4);
    w.field("Num_Recv", 8);
    w.integer(static_cast<int32_t>(sets.points->size()));

    for (size_t p = 0; p < sets.points->size(); ++p) {
        const PointOfInterest &poi = (*sets.points)[p];
        w.section("PNTS", kPointWords);
        w.field("Point of Interest", 20);
        w.real(poi.x);
        w.real(poi.y);
        w.section("DESS", 17);
        w.field(poi.name, 64);
        w.section("ATRF", 5);
        w.field("CSEL (dB)", 12);
        w.real(pointLevels[p]);
    }

    if (writeFiringPoints) {
        static const fortrt::Format labelFmt("('FP-',I4,1X)");
        for (size_t k = 0; k < sets.firingPoints->size(); ++k) {
            const FiringPoint &fp = (*sets.firingPoints)[k];
            w.section("PNTS", kFiringPointWords);
            w.field("Firing Point", 12);
            w.real(fp.x);
            w.real(fp.y);
            w.section("DESS", 3);
            w.field(fortrt::format(labelFmt, static_cast<int32_t>(k + 1)), 8);
            w.section("ATRF", 5);
            w.field("Probability", 12);
            w.real(fp.probability);
            w.section("ATRF", 7);
            w.field("Altitude (ft. MSL)", 20);
            w.real(fp.z * 3.2808f);
        }
    }
    w.section("ENDF", 0);

    fortrt::open(kOutputUnit, {.file = name,
                               .status = fortrt::FileStatus::Replace,
                               .action = fortrt::Action::Write,
                               .access = fortrt::Access::Stream});
    fortrt::write_bytes(kOutputUnit, w.bytes().data(), w.bytes().size());
    fortrt::close(kOutputUnit);
}

} // namespace

void WRGUNGRID(const std::string &name, const std::vector<float> &G, int NX, int NY, float dxr, float dyr,
               const std::vector<float> &pointLevels, const GridFileSets &sets, bool writeFiringPoints) {
    writeGrid(name, G, NX, NY, dxr, dyr, pointLevels, sets, writeFiringPoints, "Weapon Noise", "CSEL",
              "Cum_Grid");
}

void WRBOOMGRID(const std::string &name, const std::vector<float> &G, int NX, int NY,
                const std::vector<float> &pointLevels, const std::string &metric, const GridHeader &terrain,
                const GridFileSets &sets) {
    const float dxr = static_cast<float>(terrain.NI - 1) * terrain.DX / static_cast<float>(NX - 1);
    const float dyr = static_cast<float>(terrain.NJ - 1) * terrain.DY / static_cast<float>(NY - 1);
    writeGrid(name, G, NX, NY, dxr, dyr, pointLevels, sets, true, "Sonic Boom", metric, "BoomGrid");
}

} // namespace gunnery
