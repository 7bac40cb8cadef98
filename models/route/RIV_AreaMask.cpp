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
    Check(kit.Colour(255), "colour");
    Check(kit.FillStyle(offbitmap::FillSolid), "fill style");
    const MoaSet &set = run.moaSets[setIndex - 1];
    for (int a = 0; a < set.AreaCount(); ++a) {
        int k = set.areaNums[a];
        if (k < 1 || k > run.NumAreas())
            continue;
        const OperatingArea &area = run.areas[k - 1];
        // An area given only by its size has no boundary to draw.
        if (!area.HasBoundary())
            continue;
        if (area.floor <= h && h <= area.ceiling)
            Check(kit.PolygonFill(area.x.data(), area.y.data(), area.PolygonSize()), "polygon fill");
    }
    Check(kit.Colour(0), "colour");
    for (const AvoidanceArea &av : run.avoidance)
        if (av.ceiling > h)
            Check(kit.Circle(av.x, av.y, av.radius), "circle");
    Check(kit.GetPixels(bitmap, scratch.data(), cells), "read pixels");
    Check(kit.BitmapDestroy(bitmap), "destroy bitmap");
    mask.nx = nx;
    mask.ny = ny;
    mask.v.resize(cells);
    for (int r = 1; r <= ny; ++r)
        std::copy_n(scratch.begin() + static_cast<std::ptrdiff_t>(r - 1) * nx, nx,
                    mask.v.begin() + static_cast<std::ptrdiff_t>(ny - r) * nx);
}

} // namespace rivvel
