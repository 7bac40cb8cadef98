/*
 * Runs the program's stages in a fixed order on one Run object, which carries the options, the
 * deck's values and the results from stage to stage. The noise data and the deck fill it, the grid
 * check tests it, then the area and track stages work on one shared LevelGrid that the report and
 * the grid file read afterwards. Specific points come last, each on a one-node grid of its own. An
 * error at any depth unwinds to RunRivvel, which turns it into exit status 1.
 */
#include "RIV_Frame.h"

#include <ModelCommon_Limits.h>
#include <ModelCommon_Threads.h>

#include <new>

#include "RIV_AreaNoise.h"
#include "RIV_GridCheck.h"
#include "RIV_GridOutput.h"
#include "RIV_InputDeck.h"
#include "RIV_Io.h"
#include "RIV_NoiseData.h"
#include "RIV_Report.h"
#include "RIV_SpecificPoints.h"
#include "RIV_TrackNoise.h"
#include "offbitmap.h"

namespace rivvel {

namespace {

constexpr int KitWindowFlags = 128;

void ResultsBanner(int blankLines) {
    for (int k = 0; k < blankLines; ++k)
        LogEmpty();
    Log("                 ***** MOA RANGE SONDREL *****");
    Log("                             RESULTS");
    for (int k = 0; k < 3; ++k)
        LogEmpty();
}

// Pads each line to 58 columns, the width of Stars, so both must change together.
void Box(std::initializer_list<std::string> lines) {
    for (const std::string &l : lines)
        Log(Pad(l, 58));
}

const std::string Stars(58, '*');

// A grid node that is not a level (NaN or +infinity) would reach the plotter and the editor as if it
// were one: the run stops before the grid is written, and the grid file opened for it is removed.
void RefuseGridWithoutLevels(Run &run, const LevelGrid &grid) {
    const std::size_t k = model::FirstNotALevel(grid.v);
    if (k == grid.v.size() || grid.nx < 1)
        return;
    // The index runs along a row first, and nodes count from 1: with nx = 10, k = 23 gives i = 23
    // % 10 + 1 = 4 and j = 23 / 10 + 1 = 3.
    const int i = static_cast<int>(k % static_cast<std::size_t>(grid.nx)) + 1;
    const int j = static_cast<int>(k / static_cast<std::size_t>(grid.nx)) + 1;
    fortrt::close(fortrt::iostat, GridUnit, false);
    run.gridFileOpen = false;
    Log("***  ERROR FROM RIVVEL  ***");
    Log("The level computed at grid node (" + std::to_string(i) + ", " + std::to_string(j) + ") is " +
        model::Shown(grid.v[k]) + ";");
    Log("the grid file " + TrimRight(run.gridName) + " is not written.");
    StopRun(" Process Stopped.");
}

void Stages(Run &run) {
    ReadNoiseData(run, fortrt::getarg(1));
    ReadInputDeck(run);
    GridCheck(run);
    CaseValues &cv = run.cv;
    Options &opt = run.opt;
    // Without a grid file the stages still need a grid to fill, so a 10 by 10 one replaces the
    // deck's. The steps are worked out again over the same extent: 0 to 90000 ft gives 90000 / 9 =
    // 10000 ft. This comes after GridCheck, which has tested the deck's own cells.
    if (opt.noGrid) {
        cv.nx = 10;
        cv.ny = 10;
        cv.spacing = 2000.0;
        cv.dx = (cv.rightX - cv.leftX) / (cv.nx - 1);
        cv.dy = (cv.upperY - cv.lowerY) / (cv.ny - 1);
    }
    LevelGrid grid;
    grid.nx = cv.nx;
    grid.ny = cv.ny;
    try {
        // The factors are widened before they are multiplied, so the node count cannot overflow an
        // int.
        grid.v.assign(static_cast<std::size_t>(cv.nx) * static_cast<std::size_t>(cv.ny), 0.0f);
    } catch (const std::bad_alloc &) {
        Log("*** MEMORY OVERFLOW ERROR FROM RIVVEL ***");
        Log("User specified a grid size of " + Int(2LL * cv.nx * cv.ny, 10) + " Bytes.");
        Log("Increase the grid spacing and try again.");
        Log("Error number  F" + IntZero(1, 4));
        StopRun(" Process Stopped.");
    }
    if (opt.diagnostics) {
        LogEmpty();
        Log("Grid Specifications:");
        Log("Number of columns = " + Int(cv.nx, 5));
        Log("Number of rows = " + Int(cv.ny, 5));
        Log("Grid point spacing = " + Fixed(cv.spacing, 8, 0) + " feet. ");
        LogEmpty();
    }
    if (cv.spacing > 1000.0) {
        LogEmpty();
        Box({Stars, "    Warning:  Grid points spaced greater than 1000 feet",
             "    apart may not provide the necessary grid resolution,",
             "    in some cases, to compute noise contours with",
             "    high accuracy.  For low-altitude track operations,",
             "    the recommended grid spacing is less than 1000 feet.", Stars});
        LogEmpty();
    }
    if (run.NumAreas() > 0 && !opt.onlyTrack && !opt.onlySpecificPoint) {
        offbitmap::Kit kit;
        kit.Start();
        kit.ErrorStatus(1);
        kit.OpenWindow(KitWindowFlags);
        kit.ErrorStatus(1);
        MOAMAP(run, kit, grid);
        kit.CloseWindow();
        if (opt.diagnostics) {
            LogEmpty();
            Log("Noise levels on the MOAs and ranges were successfully calculated.");
        }
    }
    if (run.NumTracks() > 0 && !opt.onlyMoa && !opt.onlySpecificPoint) {
        // Number 0 asks for the whole grid; the loop over specific points below passes their
        // numbers, which start at 1.
        TRKMAP(run, grid, 0);
        if (run.opt.diagnostics) {
            LogEmpty();
            Log("Noise levels on the tracks were successfully calculated.");
        }
    }
    for (const MoaSet &set : run.moaSets)
        if (!set.altitudeFit) {
            Log(Stars);
            Log("    Warning!  MOA Operation " + TrimRight(set.name));
            Log("    does not fit within the defined airspace");
            Log(Stars);
        }
    if (!opt.noReport && !opt.onlySpecificPoint) {
        ResultsBanner(2);
        // Must come before WRTEXTGRID, which raises low levels to 35 and replaces node (1, 1) in
        // this same grid.
        SPECPTLEV(cv, grid.v, grid.nx, grid.ny, run.avoidResults, 0);
        WRREPORT(run, 0);
    }
    if (!opt.noGrid && !opt.onlySpecificPoint) {
        // Uses the same two switches as EndOfDeck does when it opens the grid file. Change both
        // together, or the writer meets a unit that was not opened.
        RefuseGridWithoutLevels(run, grid);
        WRTEXTGRID(run, grid);
    }
    if (run.NumPoints() > 0 && cv.calcPoints == "YES") {
        for (int k = 1; k <= run.NumPoints(); ++k) {
            if (run.NumTracks() > 0 && !opt.onlyMoa) {
                LevelGrid point;
                point.nx = 1;
                point.ny = 1;
                point.v.assign(1, 0.0f);
                TRKMAP(run, point, k);
            }
            // SPECPTRES gets only the run and the point's number, so whatever it needs from TRKMAP
            // has to be kept in run; the one-node grid is gone after the block.
            SPECPTRES(run, k);
            if (k == 1)
                ResultsBanner(5);
            WRREPORT(run, k);
        }
    }
}

} // namespace

// Stop and bad_alloc both end here as status 1, and stopText may be null when the caller does not
// want the text.
int RunRivvel(std::string *stopText) {
    Run run;
    run.threads = model::ThreadCount();
    try {
        Stages(run);
    } catch (const Stop &s) {
        if (stopText != nullptr)
            *stopText = s.text;
        return 1;
    } catch (const std::bad_alloc &) {
        // Working grids of a stage that do not fit in memory end the run like the output grid does.
        Log("*** MEMORY OVERFLOW ERROR FROM RIVVEL ***");
        Log("Not enough memory for the working grids of the computation.");
        Log("Increase the grid spacing and try again.");
        if (stopText != nullptr)
            *stopText = " Process Stopped.";
        return 1;
    }
    return 0;
}

} // namespace rivvel
