/*
 * Draws the cells that a set's aircraft may fly over at one altitude and hands them back as a
 * mask. MaskLayers decides which polygons and discs count, and MOAMASK paints them in that order
 * on a temporary bitmap and copies the pixels out. Every kit call whose result matters goes
 * through Check, so a failure ends the run.
 */
#include "RIV_AreaMask.h"

#include <algorithm>

#include "RIV_Io.h"

namespace rivvel {

namespace {

// Stops the run when a bitmap operation failed: a mask drawn only in part would silently clear cells.
void Check(int code, const char *operation) {
    if (code == offbitmap::ErrNone)
        return;
    Log("*** ERROR IN SUBROUTINE MOAMASK ***");
    Log(std::string("The operating-area mask could not be drawn (") + operation + "):");
    Log(offbitmap::ErrorText(code));
    LogEmpty();
    StopRun(" Process Stopped.");
}

} // namespace

// The caller compares these vectors to reuse masks between altitudes, so anything that changes the
// drawing with altitude must show up here.
std::vector<char> MaskLayers(const Run &run, int setIndex, double h) {
    const MoaSet &set = run.moaSets[setIndex - 1];
    std::vector<char> layers;
    layers.reserve(static_cast<std::size_t>(set.AreaCount()) + run.avoidance.size());
    for (int a = 0; a < set.AreaCount(); ++a) {
        const int k = set.areaNums[a];
        // An area given only by its size has no boundary to draw.
        const bool filled = k >= 1 && k <= run.NumAreas() && run.areas[k - 1].HasBoundary() &&
                            run.areas[k - 1].floor <= h && h <= run.areas[k - 1].ceiling;
        // Unfilled areas still get an entry, which keeps the indices aligned: with 3 areas, the
        // first avoidance disc is entry 3.
        layers.push_back(filled);
    }
    for (const AvoidanceArea &av : run.avoidance)
        layers.push_back(av.ceiling > h);
    return layers;
}

void MOAMASK(const Run &run, offbitmap::Kit &kit, Mask &mask, int &nx, int &ny, int setIndex, double h,
             std::vector<int32_t> &scratch) {
    const CaseValues &cv = run.cv;
    nx = cv.nx;
    ny = cv.ny;
    std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    scratch.resize(cells);
    int bitmap = 0;
    Check(kit.BitmapCreate(bitmap, nx, ny, 0), "create bitmap");
    // The status is cleared once before drawing; every later call is checked on its own result.
    kit.ErrorStatus(1);
    Check(kit.Select(offbitmap::TargetBitmap, bitmap), "select bitmap");
    Check(kit.Area(0.0, 0.0, 1.0, 1.0), "drawing area");
    Check(kit.Units(cv.leftX, cv.lowerY, cv.rightX, cv.upperY), "world units");
    Check(kit.ColourModel(offbitmap::ColourModel24), "colour model");
    // Readers of the mask test for a value above zero, so 255 marks a flown cell.
    Check(kit.Colour(255), "colour");
    Check(kit.FillStyle(offbitmap::FillSolid), "fill style");
    const MoaSet &set = run.moaSets[setIndex - 1];
    const std::vector<char> layers = MaskLayers(run, setIndex, h);
    for (int a = 0; a < set.AreaCount(); ++a) {
        if (!layers[static_cast<std::size_t>(a)])
            continue;
        // A set flag means MaskLayers found the area number in range, so it is not tested again.
        const OperatingArea &area = run.areas[set.areaNums[a] - 1];
        Check(kit.PolygonFill(area.x.data(), area.y.data(), area.PolygonSize()), "polygon fill");
    }
    // Discs are painted with zero after all the fills; drawn earlier, a later polygon could cover
    // them again.
    Check(kit.Colour(0), "colour");
    for (std::size_t v = 0; v < run.avoidance.size(); ++v) {
        const AvoidanceArea &av = run.avoidance[v];
        if (layers[static_cast<std::size_t>(set.AreaCount()) + v])
            Check(kit.Circle(av.x, av.y, av.radius), "circle");
    }
    Check(kit.GetPixels(bitmap, scratch.data(), cells), "read pixels");
    Check(kit.BitmapDestroy(bitmap), "destroy bitmap");
    mask.nx = nx;
    mask.ny = ny;
    mask.v.resize(cells);
    // Row order is reversed, since mask row 1 lies at Lower Y: with ny = 3, the first row read
    // lands in mask row 3.
    for (int r = 1; r <= ny; ++r)
        std::copy_n(scratch.begin() + static_cast<std::ptrdiff_t>(r - 1) * nx, nx,
                    mask.v.begin() + static_cast<std::ptrdiff_t>(ny - r) * nx);
}

} // namespace rivvel
