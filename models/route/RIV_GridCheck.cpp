/*
 * Finds the box around the vertices of all bounded areas and their smallest size, then compares
 * these with the grid's edges and cell steps. It needs the finished deck, since dx and dy come
 * from its CASE section.
 */
#include "RIV_GridCheck.h"

#include <algorithm>
#include <limits>

#include "RIV_Io.h"

namespace rivvel {

void GridCheck(const Run &run) {
    const CaseValues &cv = run.cv;
    // With no bounded area these start values stay: a huge minimum and a hugely negative maximum
    // lie inside the grid's edges, so the extent test passes.
    double big = std::numeric_limits<float>::max();
    double xmin = big, xmax = -big, ymin = big, ymax = -big, amin = big;
    for (const OperatingArea &a : run.areas) {
        if (!a.HasBoundary())
            continue;
        for (int v = 0; v < a.vertexCount; ++v) {
            xmin = std::min(xmin, a.x[v]);
            xmax = std::max(xmax, a.x[v]);
            ymin = std::min(ymin, a.y[v]);
            ymax = std::max(ymax, a.y[v]);
        }
        amin = std::min(amin, a.area);
    }
    const std::string bangs(45, '!');
    bool failed = false;
    if (xmin < cv.leftX || xmax > cv.rightX || ymin < cv.lowerY || ymax > cv.upperY) {
        LogRaw(bangs);
        LogRaw("The analysis grid does not encompass all of");
        LogRaw("the MOAs.  Analysis will be stopped.");
        LogRaw(bangs);
        failed = true;
    }
    if (!RIV_DeckLimits::GridCatchesArea(amin, cv.dx, cv.dy)) {
        LogRaw(bangs);
        LogRaw("The analysis grid spacing is too large and");
        LogRaw("may not catch all MOAs. Analysis will be stopped");
        LogRaw(bangs);
        failed = true;
    }
    // Stops only after both tests, so one run logs both problems.
    if (failed)
        StopRun("");
}

} // namespace rivvel
