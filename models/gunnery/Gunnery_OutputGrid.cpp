#include "Gunnery_OutputGrid.h"

#include "Gunnery_Units.h"

#include <SRGF_Tags.h>

#include <GridFile_SectionWriter.h>
#include <fortrt.h>

#include <ModelCommon_Lengths.h>
#include <ModelCommon_Limits.h>
#include <algorithm>

namespace gunnery {

namespace {

// A text field of n characters: the text cut or blank-padded to n.
std::string fixed(const std::string &s, size_t n) {
    std::string padded = s.substr(0, n);
    padded.resize(n, ' ');
    return padded;
}

// Word counts of the PNTS sections as the suite's writers have always put them: more than the section's
// own words, fewer than those and the DESS, ATRI and ATRF sections after it. With these counts the case
// editor's reader attaches a point's DESS and ATRF sections to it and reads the target's ATRI section at
// the top level.
constexpr int32_t kTargetWords = 23;
constexpr int32_t kPointWords = 32;
constexpr int32_t kFiringPointWords = 24;

void description(gridfile::SectionWriter &w, const std::string &text, size_t width) {
    w.open(SRGF_Tags::DESS);
    w.text(fixed(text, width));
    w.close();
}

// A real attribute whose name is blank-padded to `width` characters.
void attribute(gridfile::SectionWriter &w, const char *name, size_t width, float value) {
    w.open(SRGF_Tags::ATRF);
    w.text(fixed(name, width));
    w.real(value);
    w.close();
}

void writeGrid(const std::string &name, const std::vector<float> &G, int NX, int NY, float dxr, float dyr,
               const std::vector<float> &pointLevels, const GridFileSets &sets, bool writeFiringPoints,
               const char *model, const std::string &metric, const char *gridName) {
    // A level that is not one (NaN or +infinity) would reach the plotter and the editor as if it were:
    // the run stops before the file is written. -infinity is a node that no firing point reaches.
    const size_t nx = static_cast<size_t>(std::max(NX, 0));
    const size_t ny = static_cast<size_t>(std::max(NY, 0));
    if (const size_t k = model::FirstNotALevel(G); k < G.size() && nx > 0)
        throw RunStop("The level at grid node (" + std::to_string(k % nx + 1) + ", " +
                          std::to_string(k / nx + 1) + ") is " + model::Shown(G[k]) + "; the grid file " +
                          name + " is not written",
                      1);
    if (const size_t k = model::FirstNotALevel(pointLevels); k < pointLevels.size())
        throw RunStop("The level at point of interest " + std::to_string(k + 1) + " is " +
                          model::Shown(pointLevels[k]) + "; the grid file " + name + " is not written",
                      1);
    gridfile::SectionWriter w;
    w.title(4, 954);

    w.open(SRGF_Tags::CART);
    w.real(sets.reference.lrlr[0]);
    w.real(sets.reference.lrlr[1]);
    w.real(sets.reference.refX);
    w.real(sets.reference.refY);
    w.literal(SRGF_Tags::METR);
    w.integer(0);
    w.close();

    w.open(SRGF_Tags::MTRC);
    w.text(fixed(model, 12));
    w.text(fixed(metric, 4));
    w.close();

    w.open(SRGF_Tags::GRID);
    w.text(fixed(gridName, 8));
    w.integer(NX);
    w.integer(NY);
    w.real(dxr);
    w.real(dyr);
    w.literal(SRGF_Tags::METR);
    w.real(sets.X0);
    w.real(sets.Y0);
    w.integer(0);
    for (size_t i = 0; i < nx; ++i) {
        for (size_t j = 0; j < ny; ++j) {
            w.real(G[i + j * nx]);
        }
    }
    w.close();

    w.declared(SRGF_Tags::PNTS, kTargetWords);
    w.text(fixed("Target", 8));
    w.real(sets.target->x);
    w.real(sets.target->y);
    description(w, sets.target->name, 64);
    w.open(SRGF_Tags::ATRI);
    w.text("Num_Recv");
    w.integer(static_cast<int32_t>(sets.points->size()));
    w.close();

    for (size_t p = 0; p < sets.points->size(); ++p) {
        const PointOfInterest &poi = (*sets.points)[p];
        w.declared(SRGF_Tags::PNTS, kPointWords);
        w.text(fixed("Point of Interest", 20));
        w.real(poi.x);
        w.real(poi.y);
        description(w, poi.name, 64);
        attribute(w, "CSEL (dB)", 12, pointLevels[p]);
    }

    if (writeFiringPoints) {
        static const fortrt::Format labelFmt("('FP-',I4,1X)");
        for (size_t k = 0; k < sets.firingPoints->size(); ++k) {
            const FiringPoint &fp = (*sets.firingPoints)[k];
            w.declared(SRGF_Tags::PNTS, kFiringPointWords);
            w.text("Firing Point");
            w.real(fp.x);
            w.real(fp.y);
            description(w, fortrt::format(labelFmt, static_cast<int32_t>(k + 1)), 8);
            attribute(w, "Probability", 12, fp.probability);
            attribute(w, "Altitude (ft. MSL)", 20, fp.z * model::kFeetPerMetre4Single);
        }
    }
    w.empty(SRGF_Tags::ENDF);

    fortrt::open(kOutputUnit, {.file = name,
                               .status = fortrt::FileStatus::Replace,
                               .action = fortrt::Action::Write,
                               .access = fortrt::Access::Stream});
    const std::string &bytes = w.bytes();
    fortrt::write_bytes(kOutputUnit, bytes.data(), bytes.size());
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
