/*
 * Runs one noise calculation from the command line to the closed log. TESSAM_main fills a single
 * TESSAM_Program and passes it through run file reading, metric checks, input reading, computation
 * and outputs. That order matters: the metric checks rewrite the metric and set the flags that the
 * later stages test. flightProfiles and runupProfiles do not compute levels themselves; they build
 * ordered work items with ready-made text lines and hand them to the threaded stages. A
 * TESSAM_Stop thrown on the way closes the log and becomes the exit status.
 */
#include "TESSAM_Main.h"

#include "TESSAM_Data.h"
#include "TESSAM_Files.h"
#include "TESSAM_Flight.h"
#include "TESSAM_FlightStage.h"
#include "TESSAM_Flyover.h"
#include "TESSAM_GridFile.h"
#include "TESSAM_NoiseData.h"
#include "TESSAM_Operations.h"
#include "TESSAM_Output.h"
#include "TESSAM_PoiReport.h"
#include "TESSAM_RunFile.h"
#include "TESSAM_Runup.h"
#include "TESSAM_RunupStage.h"
#include "TESSAM_Runway.h"
#include "TESSAM_Setup.h"
#include "TESSAM_Terrain.h"
#include "TESSAM_Text.h"

#include <Metric_Support.h>
#include <ModelCommon_Threads.h>
#include <OPS_RunFileColumns.h>
#include <fortrt.h>
#include <fortrt_limits.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

namespace tessam {

namespace {

// Member order matters: now fills the struct by position, from year down to second.
struct Clock {
    int year, month, day, hour, minute, second;
};

Clock now() {
    const fortrt::DateTime t = fortrt::now();
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

// Month comes first here, unlike the start stamp passed to the output files, which begins with the
// day.
std::string dateText(const Clock &c) {
    char s[32];
    std::snprintf(s, sizeof s, "%02d/%02d/%4d", c.month, c.day, c.year);
    return s;
}

// Takes loose numbers instead of a Clock so that it can also show the run's duration.
std::string timeText(int h, int m, int s) {
    char t[32];
    std::snprintf(t, sizeof t, "%02d:%02d:%02d", h, m, s);
    return t;
}

// Goes to the console alone, since the first of these messages appear before the log file is open.
void progress(TESSAM_Program &p, const char *text) {
    p.out->console(std::string(" ") + text);
    p.out->console("");
}

// Index of the first profile whose identifier equals `id` without trailing blanks; 0 for none.
template <class Profile>
int findProfile(const std::vector<Profile> &table, int count, const std::string &id) {
    // The tables are used from index 1, which leaves 0 free to mean that nothing matched. With
    // duplicate identifiers the first one wins.
    for (int i = 1; i <= count; ++i)
        if (sameTrimmed(table[static_cast<size_t>(i)].id, id))
            return i;
    return 0;
}

// Called after the inputs are read, so messages logged during reading stand above this header. The
// start time is passed in and is not the moment of writing.
void logHeader(TESSAM_Program &p, const Clock &start) {
    TESSAM_Output &o = *p.out;
    o.log("File: " + fixedWidth(p.run.errfil, 12));
    o.log("Date of start of TESSAM run: " + dateText(start));
    o.log("Time of start of TESSAM run: " + timeText(start.hour, start.minute, start.second));
    std::vector<std::string> head = {"", " TESSAM Version 7.3", "", " Run Case File: " + p.run.runfilename,
                                     " Run Case Description:"};
    for (const std::string &d : p.run.descr)
        head.push_back(std::string(8, ' ') + d);
    for (const std::string &line : head) {
        o.log(line);
        o.console(line);
    }
    o.log("");
    o.log(std::string(22, ' ') + "Description of Warnings or Error");
    o.log(std::string(22, ' ') + std::string(32, '-'));
}

// Takes a Fortran edit descriptor, so F8.2 gives a field eight characters wide with two decimals,
// which the column headings are spaced for.
std::string fmt(const char *format, double v) {
    return fortrt::format(format, v);
}

void twoLogs(TESSAM_Program &p, const std::vector<std::string> &lines) {
    for (const std::string &l : lines) {
        p.out->log(l);
        p.out->console(l);
    }
}

// Writes the table headings, then lists the profiles to compute and passes them to
// TESSAM_FlightStage. Without profiles it warns and returns, so the run goes on to the run-ups.
void flightProfiles(TESSAM_Program &p) {
    TESSAM_Output &o = *p.out;
    TESSAM_Run &r = p.run;
    TESSAM_Case &c = p.cs;
    if (c.nFlightProfiles <= 0) {
        ERRMSG(p, kWarning, 0, "No flight profiles (with non-zero operations) to process.");
        return;
    }
    char count[16];
    std::snprintf(count, sizeof count, "%4d", c.nFlightProfiles);
    twoLogs(p,
            {"", std::string(" Processing ") + count + " Flight Profiles", " " + std::string(31, '-'), ""});
    const std::string line2 = "Aircraft Name" + std::string(9, ' ') + "Profile" + std::string(5, ' ') +
                              "Track" + std::string(6, ' ') + "Daytime" + "  " + "Evening" + "  " +
                              "Nighttime";
    const std::string line3 = std::string(20, '-') + "  " + std::string(10, '-') + "  " +
                              std::string(10, '-') + " " + std::string(8, '-') + " " + std::string(8, '-') +
                              " " + std::string(8, '-') + "-";
    o.log(std::string(22, ' ') + "Flight" + std::string(6, ' ') + "Flight" + std::string(16, ' ') + "Events");
    o.log(line2);
    o.log(line3);
    // The console heading has an extra column on the left for the percentage done, so it is built
    // separately from the log's.
    o.console("   %" + std::string(25, ' ') + "Flight" + std::string(6, ' ') + "Flight" +
              std::string(17, ' ') + "Events");
    o.console(" Done  " + line2);
    o.console(" ----  " + line3);
    // The items in run order; the profiles themselves are computed on every core.
    std::vector<TESSAM_FlightItem> items;
    int done = 0;
    const bool alm = r.metric.compare(0, Metric_TessamWords::ALM.size(), Metric_TessamWords::ALM) == 0;
    for (int k = 1; k <= c.nFlightAircraft; ++k) {
        // An item with profile 0 marks the start of an aircraft. It is added before the range
        // check, so an aircraft without profiles gets its marker too.
        items.push_back({k, 0, {}, {}});
        const TESSAM_FlightAircraft &ac = c.flightAc[static_cast<size_t>(k)];
        if (ac.firstProfile <= 0 || ac.lastProfile < ac.firstProfile)
            continue;
        for (int i = ac.firstProfile; i <= ac.lastProfile; ++i) {
            // SEL and ALM runs keep just the selected profile. If the ALM identifier belongs to a
            // run-up, almFlightProfile is 0 and no flight profile passes, as indices start at 1.
            if ((r.singleEvent && i != r.selProfile) || (alm && i != r.almFlightProfile))
                continue;
            const TESSAM_FlightProfile &f = c.flightProf[static_cast<size_t>(i)];
            ++done;
            // Truncated, not rounded: the third of eight profiles shows 37. The count is taken
            // while the list is built, so the figure gives the profile's place in run order, not
            // the progress of the threads.
            const int percent = static_cast<int>(static_cast<double>(done) / c.nFlightProfiles * 100.0);
            char head[16];
            std::snprintf(head, sizeof head, "+%3d%%  ", percent);
            const std::string names =
                fixedWidth(ac.name, 20) + "  " + fixedWidth(f.id, 10) + "  " + fixedWidth(f.trackId, 10);
            // Two lines go with the profile: one with the percentage and two decimals, matching
            // the console headings, and one without the percentage and with three decimals,
            // matching the log's.
            items.push_back({k, i,
                             head + names + " " + fmt("(F8.2)", f.day) + " " + fmt("(F8.2)", f.evening) +
                                 " " + fmt("(F8.2)", f.night),
                             names + " " + fmt("(F8.3)", f.day) + " " + fmt("(F8.3)", f.evening) + " " +
                                 fmt("(F8.3)", f.night)});
        }
    }
    TESSAM_FlightStage(p, items, p.threads);
    o.console("");
    o.console("  100% of the flight profiles completed!");
}

// Works like flightProfiles, but with one item per profile segment instead of one per profile.
// Single-event and PA runs leave at once without a message, because they cover flight profiles
// alone.
void runupProfiles(TESSAM_Program &p) {
    TESSAM_Output &o = *p.out;
    TESSAM_Run &r = p.run;
    TESSAM_Case &c = p.cs;
    if (r.singleEvent || r.paFlag)
        return;
    if (c.nStaticProfiles <= 0) {
        ERRMSG(p, kWarning, 0, "No run-up profiles (with non-zero operations or durations) toprocess.");
        return;
    }
    // Tests the word at the metric's level column: with SEL or EPNL there the run-ups are left out
    // with a warning, and the flight results already computed stay valid.
    if (r.metric.compare(Metric_TessamWords::LevelColumn - 1, Metric_TessamWords::LevelSEL.size(),
                         Metric_TessamWords::LevelSEL) == 0 ||
        r.metric.compare(Metric_TessamWords::LevelColumn - 1, Metric_TessamWords::LevelEPNL.size(),
                         Metric_TessamWords::LevelEPNL) == 0) {
        ERRMSG(p, kWarning, 0, "NA metric not compatible.  Skipping run-ups.");
        return;
    }
    char count[16];
    std::snprintf(count, sizeof count, "%4d", c.nStaticProfiles);
    twoLogs(p, {"", std::string(" Processing ") + count + " Runup Profiles", " " + std::string(30, '-'), ""});
    const std::string line2 = "Aircraft Name" + std::string(9, ' ') + "Profile" + std::string(5, ' ') + "ID" +
                              std::string(10, ' ') + "Heading" + "  " + "Segment";
    const std::string line3 = std::string(20, '-') + "  " + std::string(10, '-') + "  " +
                              std::string(10, '-') + "  " + std::string(7, '-') + "  " + std::string(7, '-');
    o.log(std::string(22, ' ') + "Runup" + std::string(7, ' ') + "Runup Pad" + std::string(7, ' ') +
          "Profile");
    o.log(line2);
    o.log(line3);
    o.log("");
    o.console("   %" + std::string(25, ' ') + "Runup" + std::string(7, ' ') + "Runup Pad" +
              std::string(7, ' ') + "Profile");
    o.console(" Done  " + line2);
    o.console(" ----  " + line3);
    o.console("");
    // The items in run order; the segments themselves are computed on every core.
    std::vector<TESSAM_RunupItem> items;
    int done = 0;
    const bool alm = r.metric.compare(0, Metric_TessamWords::ALM.size(), Metric_TessamWords::ALM) == 0;
    for (int k = 1; k <= c.nStaticAircraft; ++k) {
        // The aircraft marker again: profile, pad and segment are all 0.
        items.push_back({k, 0, 0, 0, {}, {}});
        const TESSAM_StaticAircraft &ac = c.staticAc[static_cast<size_t>(k)];
        if (ac.firstProfile <= 0 || ac.lastProfile < ac.firstProfile)
            continue;
        for (int i = ac.firstProfile; i <= ac.lastProfile; ++i) {
            if (alm && i != r.almRunupProfile)
                continue;
            const TESSAM_StaticProfile &sp = c.staticProf[static_cast<size_t>(i)];
            // The pad is looked up while the list is built, so a missing one is known before any
            // segment is computed.
            const int pad = TESSAM_FindById(c.staticPads, c.nStaticPads, sp.padId);
            if (!pad) {
                // The run ends at this profile, once everything before it is written.
                items.push_back({k, i, 0, 0, {}, {}});
                break;
            }
            ++done;
            const int percent = static_cast<int>(static_cast<double>(done) / c.nStaticProfiles * 100.0);
            // Segments count from 1, and all segments of a profile show the same percentage, since
            // done rises once per profile. A profile without segments adds no item.
            for (int s = 1; s <= sp.nSegments; ++s) {
                char head[16], seg[16];
                std::snprintf(head, sizeof head, "+%3d%%  ", percent);
                std::snprintf(seg, sizeof seg, "%02d", s);
                const std::string line = fixedWidth(ac.name, 20) + "  " + fixedWidth(sp.id, 10) + "  " +
                                         fixedWidth(sp.padId, 10) + "  " + fmt("(F6.2)", sp.heading) +
                                         "     " + seg;
                items.push_back({k, i, pad, s, head + line, line});
            }
        }
        // The break above leaves just the inner loop; this one ends the aircraft loop as well. A
        // last item with a profile but no pad is the failed one, whereas an aircraft marker has
        // profile 0 and does not stop the list.
        if (!items.back().pad && items.back().profile)
            break;
    }
    TESSAM_RunupStage(p, items, p.threads);
    o.console("");
    o.console("  100% of the runup profiles completed!");
    o.console("");
}

// Takes the end time once, so the date, time and duration in the log agree with one another.
void logEnd(TESSAM_Program &p, const Clock &start) {
    const Clock end = now();
    const TESSAM_Duration d =
        TESSAM_RunDuration(start.hour, start.minute, start.second, end.hour, end.minute, end.second);
    TESSAM_Output &o = *p.out;
    o.log("");
    o.log("Date of end of TESSAM run: " + dateText(end));
    o.log("Time of end of TESSAM run: " + timeText(end.hour, end.minute, end.second));
    o.log("Duration of TESSAM run:    " + timeText(d.hours, d.minutes, d.seconds));
    o.log("");
    o.log("TESSAM Completed.");
}

} // namespace

// An end hour smaller than the start hour is taken as the next day. From 23:59:50 to 00:00:10 the
// counts are 86390 and 10 + 86400 = 86410, which gives 20 seconds.
TESSAM_Duration TESSAM_RunDuration(int h1, int m1, int s1, int h2, int m2, int s2) {
    // Counted in whole seconds: the same hours, minutes and seconds as a count in minutes, without
    // the rounding of a fraction of a minute that would turn 20 s into 19 s.
    const int start = 3600 * h1 + 60 * m1 + s1;
    int end = 3600 * h2 + 60 * m2 + s2;
    if (h2 < h1)
        end += 86400;
    const int d = end - start;
    return {d / 3600, d % 3600 / 60, d % 60};
}

// Reads the number embedded in the metric name and turns the special metrics into a base metric
// plus flags. It has to run after the run file is read and before the inputs, which depend on
// singleEvent, gridSwitch and the rewritten metric.
void TESSAM_MetricChecks(TESSAM_Program &p) {
    namespace Limits = OPS_MetricParameterLimits;
    namespace W = Metric_TessamWords;
    TESSAM_Run &r = p.run;
    std::string &m = r.metric;
    if (textBegins(m, W::NA) || textBegins(m, W::TA)) {
        double v = 0;
        // The threshold is the three characters after the two-letter word, so NA065 gives 65. The
        // comparison is written as a negation so that a NaN is rejected too.
        if (!readFree(m.substr(2, 3), v) || !(v > Limits::ThresholdAboveDecibels))
            ERRMSG(p, kComputeError, 0, "NA or TA threshold must be greater than 0 dB");
        r.threshold = static_cast<float>(v);
    }
    if (textBegins(m, W::LEQ)) {
        double v = 0;
        // The hours are the two characters after LEQ: LEQ24 is accepted because the upper limit is
        // inclusive, while LEQ25 and LEQ00 are errors.
        if (!readFree(m.substr(3, 2), v) || !(v > Limits::LEQHoursAbove))
            ERRMSG(p, kComputeError, 0, "LEQ hours must be greater than 00");
        if (v > Limits::MaxLEQHours)
            ERRMSG(p, kComputeError, 0, "LEQ hours must be less than or equal to 24");
        r.leqHours = static_cast<float>(v);
    }
    // PA is computed as DNL with a flag. The grid is switched off, so TESSAM_Outputs goes straight
    // to the points, where the flag brings in PACALC.
    if (textBegins(m, W::PA)) {
        m.replace(0, 3, W::DNL);
        r.paFlag = 1;
        r.gridSwitch = fixedWidth("IGNOREGRD", 10);
    }
    // Both answers are taken before the metric is rewritten; after the replacement by DNL a test
    // for SEL would fail, and the profile check below would be skipped.
    const bool sel = textBegins(m, W::SEL), alm = textBegins(m, W::ALM);
    if (sel) {
        // The computation sees DNL, with singleEvent limiting it to one profile; TESSAM_Compute
        // puts the SEL name back afterwards.
        m.replace(0, 3, W::DNL);
        r.singleEvent = 1;
    }
    if (sel || alm) {
        if (alm)
            r.threshold = 1.0f;
        std::string id = r.profileId;
        // A blank identifier is refused here, before any input file is read, because the search
        // for the profile depends on it.
        if (trimRight(id).empty())
            ERRMSG(p, kComputeError, 0,
                   sel ? "SEL must have profile ID specified" : "ALM must have profile ID specified");
        UPADJ(id);
        r.profileId = id;
    }
}

// Each step uses what earlier ones left in the program: the index gives the noise table sizes, the
// operations give the profiles to search, and the grid must exist before INTLZE runs.
void TESSAM_ReadInputs(TESSAM_Program &p) {
    TESSAM_Run &r = p.run;
    progress(p, "Processing the .OPX file");
    TESSAM_NoiseIndex(p);
    // Sized from the counts held in the noise data after indexing, so this has to come between
    // TESSAM_NoiseIndex and the noise readers.
    p.noise.create(p.noise.nFlight, p.noise.nStatic);

    progress(p, "Now reading the .OPS/.OPX file ...");
    TESSAM_ReadOperations(p);

    if (r.singleEvent) {
        // The index found here is what flightProfiles compares with; 0 means no match and ends the
        // run.
        r.selProfile = findProfile(p.cs.flightProf, p.cs.nFlightProfiles, r.profileId);
        if (!r.selProfile)
            ERRMSG(p, kComputeError, 0, "Failed to find specified profile for SEL calc");
    }
    if (textBegins(r.metric, Metric_TessamWords::ALM)) {
        // Flight profiles are searched first, and run-ups only if none fits, so an identifier
        // present in both tables selects the flight profile.
        r.almFlightProfile = findProfile(p.cs.flightProf, p.cs.nFlightProfiles, r.profileId);
        if (!r.almFlightProfile)
            r.almRunupProfile = findProfile(p.cs.staticProf, p.cs.nStaticProfiles, r.profileId);
        if (!r.almFlightProfile && !r.almRunupProfile)
            ERRMSG(p, kComputeError, 0, "Failed to find specified profile for ALM calc");
    }

    if (p.noise.nFlight > 0) {
        progress(p, "Now reading the FLIGHT noise data ...");
        TESSAM_ReadFlightNoise(p);
    }
    if (p.noise.nStatic > 0) {
        progress(p, "Now reading the STATIC noise data ...");
        TESSAM_ReadStaticNoise(p);
    }

    // Alternative points of the run file replace the points of the operations file.
    if (r.nAltPoints > 0) {
        // The new count replaces the old one, so points of the operations file beyond it are no
        // longer used. The switch is forced on, so the points are computed even if the run file
        // had turned them off.
        p.cs.nPoints = r.nAltPoints;
        r.poiSwitch = fixedWidth("COMPUTEPOI", 10);
        for (int i = 1; i <= r.nAltPoints; ++i) {
            // The two lists are numbered differently: altPoints starts at 0 and the case's points
            // at 1.
            const TESSAM_Point &a = r.altPoints[static_cast<size_t>(i - 1)];
            TESSAM_Point &pt = p.cs.points[static_cast<size_t>(i)];
            pt.id = a.id;
            pt.x = a.x;
            pt.y = a.y;
            pt.z = a.z;
            pt.lon = a.lon;
            pt.lonHem = a.lonHem;
            pt.lat = a.lat;
            pt.latHem = a.latHem;
            pt.descr = fixedWidth(a.descr, 36);
        }
    }

    if (sameTrimmed(r.topoSwitch, "COMPUTETOP")) {
        progress(p, "Processing the topography data");
        progress(p, "Counting the ELEVATION and RESISTIVITY data from .ELV and .IMP files");
        TESSAM_TerrainDimensions(p);
        progress(p, "Now reading the .ELV and .IMP files ...");
        TESSAM_TerrainRead(p);
    } else {
        // Any switch other than COMPUTETOP leaves both terrain grids empty; TESSAM_Compute later
        // rejects values that are neither of the two known ones.
        p.elevation = TESSAM_TerrainGrid{};
        p.impedance = TESSAM_TerrainGrid{};
    }

    // Without a grid calculation a single node remains, so the grid still has a valid size to
    // create.
    r.nx = r.ny = 1;
    if (sameTrimmed(r.gridSwitch, "COMPUTEGRD")) {
        // Nodes are counted at both ends of the range, hence the added 1: from 0 to 1000 in steps
        // of 100 there are 11. The 0.1 absorbs rounding, so a quotient of 9.9999 still counts as
        // 10 intervals.
        const double nx = std::floor((r.xmax - r.xmin) / r.dx + 0.1) + 1;
        const double ny = std::floor((r.ymax - r.ymin) / r.dy + 0.1) + 1;
        // Checked while the counts are still doubles, because converting an oversized value to int
        // would be undefined.
        if (!fortrt::grid_nodes_fit(nx, ny))
            ERRMSG(p, kComputeError, 0,
                   "Receptor grid must have between 1 and " + std::to_string(fortrt::max_grid_nodes) +
                       " receptors");
        r.nx = static_cast<int>(nx);
        r.ny = static_cast<int>(ny);
    }
    p.grid.create(r.nx, r.ny);

    progress(p, "Initializing data and files....");
    INTLZE(p);

    // Lowers the stored levels in place, flight and static alike, so the later stages must not
    // subtract the adjustment again. It has to follow the noise readers, which supply the levels.
    for (float &level : p.noise.flight)
        level -= p.metric.elevationAdjustment;
    for (float &level : p.noise.statics)
        level -= p.metric.elevationAdjustment;
}

// Flights come before run-ups, and TESSAM_Outputs must wait until both are done, since it converts
// the grid sums in place.
void TESSAM_Compute(TESSAM_Program &p) {
    if (!sameTrimmed(p.run.topoSwitch, "COMPUTETOP") && !sameTrimmed(p.run.topoSwitch, "IGNORETOP"))
        ERRMSG(p, kComputeError, 0, "Topography switch must be COMPUTETOP or IGNORETOP");
    flightProfiles(p);
    runupProfiles(p);
    // Undoes the substitution made by TESSAM_MetricChecks, so that the grid file and the report
    // carry the SEL name.
    if (p.run.singleEvent)
        p.run.metric = fixedWidth(Metric_TessamWords::SEL, 9);
}

// Must run once per computation: the grid layer is converted in place, and a second pass would
// take the logarithm of levels.
void TESSAM_Outputs(TESSAM_Program &p, const int start[6]) {
    TESSAM_Run &r = p.run;
    if (!sameTrimmed(r.gridSwitch, "IGNOREGRD")) {
        // NA and TA values are written as they were accumulated; for the other metrics the layer
        // holds energy sums that become decibels. A sum of 1000000 gives 60, and a node with
        // nothing in it is taken as 1, which gives 0 instead of minus infinity.
        if (!textBegins(r.metric, Metric_TessamWords::NA) && !textBegins(r.metric, Metric_TessamWords::TA)) {
            // Each node's level is its own: the nodes are shared among the threads in blocks.
            std::vector<double> &layer = p.grid.layer1;
            constexpr size_t kBlock = 65536;
            // The block count is rounded up, so 65537 nodes make two blocks, the second with one
            // node. The blocks do not overlap, so the threads need no lock.
            model::ParallelFor(p.threads, (layer.size() + kBlock - 1) / kBlock, [&](int, size_t b) {
                for (size_t k = b * kBlock, end = std::min(k + kBlock, layer.size()); k < end; ++k)
                    layer[k] = 10.0 * std::log10(layer[k] > 0 ? layer[k] : 1.0);
            });
        }
        GRIDOUT(p, start);
        p.out->log("");
        p.out->log(" Grid File created ");
        p.out->log("");
    }
    if (!sameTrimmed(r.poiSwitch, "IGNOREPOI") && p.cs.nPoints != 0) {
        // Comes before the report, which is written from the same program data.
        if (r.paFlag)
            PACALC(p);
        TESSAM_PoiReport(p, start);
        p.out->log("");
        p.out->log(" Points of Interest Report File created ");
        p.out->log("");
    }
}

// Returns 0 on success, 1 for a bad command line or a log file that cannot be created, and
// otherwise the status carried by the TESSAM_Stop.
int TESSAM_main(int argc, const char *const *argv, std::ostream *console) {
    auto p = std::make_unique<TESSAM_Program>();
    p->threads = model::ThreadCount();
    TESSAM_Output out(console);
    // The program borrows the output object and does not own it; both live until this function
    // returns.
    p->out = &out;
    try {
        if (argc < 2) {
            out.console(" SYNTAX: TESSAM731 runfilename");
            out.console("Error: incomplete command line argument");
            return 1;
        }
        if (argc > 2) {
            out.console(" Warning: arguments beyond runfilename ignored.");
        }
        const std::string argument = argv[1];
        // Checked before fixedWidth fits the name to the field, so the user sees an error naming
        // the full argument.
        if (argument.size() > 12) {
            out.console("Error: run file name \"" + argument +
                        "\" is longer than the 12 characters of the run file name field");
            return 1;
        }
        p->run.runfilename = fixedWidth(argument, 12);
        LOWADJ(p->run.runfilename);
        // Taken once; the log, the grid file, the points report and the duration all use this same
        // start.
        const Clock start = now();

        progress(*p, "Reading the .RUN file ...");
        RDRUN(*p);
        TESSAM_MetricChecks(*p);

        // The log's path and name come from the run file, so it cannot be opened earlier, and
        // messages up to this point have no log to go to.
        const std::string logPath = TESSAM_FilePath(p->run.ioPath, p->run.errfil);
        if (!out.openLog(logPath)) {
            out.console("Error: cannot create the log file " + logPath);
            return 1;
        }
        TESSAM_ReadInputs(*p);
        logHeader(*p, start);
        TESSAM_Compute(*p);
        // Reordered to day, month, year, as GRIDOUT expects; Clock itself starts with the year.
        const int startStamp[6] = {start.day,  start.month,  start.year,
                                   start.hour, start.minute, start.second};
        TESSAM_Outputs(*p, startStamp);
        logEnd(*p, start);
        out.closeLog();
        return 0;
    } catch (const TESSAM_Stop &stop) {
        // Closing here keeps what was logged before the stop. Exceptions of other types are not
        // caught and pass to the caller.
        out.closeLog();
        return stop.status;
    }
}

} // namespace tessam
