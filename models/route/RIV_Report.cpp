/*
 * Turns the figures held in a Run into fixed-column log lines, put together from column and text
 * pairs by At or PutAt and written with LogRaw. WRREPORT picks the grid tables for an index of
 * zero or below, otherwise the block of one specific point. Point blocks rely on being asked for
 * in order from 1 to NumPoints, because the first carries the shared heading and the last closes
 * with the run log. Reporting also changes the Run: the point counter, the start clock and the
 * contributor list are updated or cleared on the way.
 */
#include "RIV_Report.h"

#include <algorithm>
#include <cmath>

#include "RIV_InputEcho.h"
#include "RIV_Io.h"
#include <ModelCommon_Metrics.h>

namespace rivvel {

namespace {

// The lowest level the log reports: a level at or below it is written "< 35.0".
constexpr double ReportFloor = 35.0;

// Columns count from 1 and the parts are placed in the order given, so a label of 28 characters at
// column 1 leaves column 29 for the value that follows it.
std::string At(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string line;
    for (const auto &p : parts)
        PutAt(line, p.first, p.second);
    return line;
}

// The metric word of the results; the same word as the echo's, with a leading blank for SEL.
std::string ReportWord(const Options &opt) {
    // The order decides: Lmax wins over un-weighted SEL, and the remaining metrics, Leq, CNEL and
    // Ldn among them, fall through to SEL. Each word is four characters wide, so at column 76 it
    // ends just before the " of " at column 80.
    if (opt.lmax)
        return "LMAX";
    if (opt.selu)
        return "SELU";
    return " SEL";
}

// The tests are independent rather than a chain, so a sentence is written for each option that is
// set. Onset rate adjustment has no sentence of its own; it changes the wording for SEL and turns
// Ldn into Ldnmr.
void MetricSentences(const Options &o) {
    if (o.sel && !o.onsetRate && !o.selu)
        LogRaw("     The noise metric is A-weighted SEL.");
    if (o.sel && o.onsetRate)
        LogRaw("     The noise metric is rate adjusted SEL.");
    if (o.leq)
        LogRaw("     The noise metric is Leq.");
    if (o.lmax)
        LogRaw("     The noise metric is Lmax.");
    if (o.cnel)
        LogRaw("     The noise metric is CNEL.");
    if (o.ldn)
        LogRaw(o.onsetRate ? "     The noise metric is Ldnmr." : "     The noise metric is Ldn.");
    if (o.selu)
        LogRaw("     The noise metric is un-weighted SEL.");
    LogRaw("");
}

void RunLog(Run &run) {
    fortrt::DateTime now = fortrt::now();
    LogEmpty();
    LogEmpty();
    LogRaw("     <Run Log>");
    LogRaw(At({{1, "     Date:                  "},
               {29, Int(run.startMonth, 2)},
               {31, "/"},
               {32, Int(run.startDay, 2)},
               {34, "/"},
               {35, Int(run.startYear, 4)}}));
    auto clock = [&](const char *label, int h, int m, int s) {
        LogRaw(At({{1, label},
                   {29, IntZero(h, 2)},
                   {31, ":"},
                   {32, IntZero(m, 2)},
                   {34, ":"},
                   {35, IntZero(s, 2)}}));
    };
    clock("     Start Time:            ", run.startHour, run.startMinute, run.startSecond);
    clock("     Stop Time:             ", now.hour, now.minute, now.second);
    // The stop time is the clock read on entry, so the running time agrees with the Stop Time line
    // even if logging itself takes a while.
    int minutes, seconds;
    RunningTime(run.startHour, run.startMinute, run.startSecond, now.hour, now.minute, now.second, minutes,
                seconds);
    LogRaw(At({{1, "     Total Running Time: "},
               {26, Int(minutes, 5)},
               {31, " minutes and "},
               {44, Int(seconds, 3)},
               {47, " seconds."}}));
    LogRaw("");
    // The stop time becomes the new start, so a later run log on the same Run measures only the
    // time since this one.
    run.startHour = now.hour;
    run.startMinute = now.minute;
    run.startSecond = now.second;
}

// The count is divided by months and then by flying days, so events is a yearly total and
// flyingDays a number per month: 3600 events with 30 flying days give 10 a day.
double DailyEvents(const Run &run, double events) {
    return events / model::kMonthsPerYear / run.cv.flyingDays;
}

void GridReport(Run &run) {
    const Options &o = run.opt;
    const CaseValues &cv = run.cv;
    run.reportPointCounter = 0;
    MetricSentences(o);
    std::string word = ReportWord(o);
    bool selMetric = o.sel || o.selu;
    if (!o.onlyTrack && run.NumAreas() > 0) {
        LogEmpty();
        LogRaw("                                                       MOA RESULTS");
        LogRaw("                                                              Uniform        Number of");
        LogRaw(
            "                MOA                               MOA        Distributed    Daily Events Above");
        LogRaw(At({{1, "                Name                              Area       Sound Level   "},
                   {76, word},
                   {80, " of "},
                   {84, Fixed(cv.cutoff, 5, 1)},
                   {89, " dB"}}));
        LogRaw("                                            (sq statute miles)  (dB)");
        // areas and areaResults run in parallel: index k means the same MOA in both.
        for (int k = 0; k < run.NumAreas(); ++k) {
            const OperatingArea &a = run.areas[k];
            // The divisor is 5280 squared, which takes square feet to the square statute miles of
            // the heading: 55756800 prints as 2.0.
            std::string line = At({{6, Pad(a.name, NameWidth)}, {48, Fixed(a.area / 27878400.0, 8, 1)}});
            double events = DailyEvents(run, run.areaResults[k].events);
            // SEL metrics get an event count but no level. The two zero tests precede the
            // logarithm, so an MOA without operations or usable area gets a sentence in place of a
            // number.
            if (selMetric) {
                PutAt(line, 58, "SEL Invalid for MOA Ops");
                PutAt(line, 83, Fixed(events, 7, 1));
            } else if (a.opsTotal == 0.0) {
                PutAt(line, 62, "No operations on this MOA!");
            } else if (a.rasterArea == 0.0) {
                PutAt(line, 62, "No usable area for this MOA!");
            } else {
                // An energy of 1.0e6 prints as 60.0. Zero energy gives minus infinity, which the
                // floor turns into 35.0.
                PutAt(line, 62, Fixed(std::max(10.0 * std::log10(a.energy), ReportFloor), 7, 1));
                PutAt(line, 76, Fixed(events, 9, 3));
            }
            LogRaw(line);
        }
    }
    if (!o.onlyTrack && run.NumAvoidance() > 0) {
        LogEmpty();
        LogRaw("                              AVOIDANCE AREA RESULTS");
        LogRaw("                             Uniform          Number of");
        LogRaw("        Avoidance          Distributed       Daily Events Above");
        LogRaw(At({{1, "        Area Name        Sound Level (dB)   "},
                   {45, word},
                   {49, " of "},
                   {53, Fixed(cv.cutoff, 5, 1)},
                   {58, " dB"}}));
        for (const PlaceResult &r : run.avoidResults) {
            std::string line = At({{6, Pad(r.name, 20)}});
            double events = DailyEvents(run, r.events);
            if (selMetric) {
                PutAt(line, 28, "SEL Invalid for MOA Ops");
                PutAt(line, 52, Fixed(events, 7, 1));
            } else {
                // A level that is infinite or not a number is replaced by the floor before
                // formatting, since std::max alone would let a NaN or plus infinity through.
                double level = std::isfinite(r.set[1]) ? std::max(r.set[1], ReportFloor) : ReportFloor;
                PutAt(line, 29, Fixed(level, 7, 1));
                PutAt(line, 46, Fixed(events, 9, 3));
            }
            LogRaw(line);
        }
    }
    if (!o.onlyMoa && run.NumTracks() > 0) {
        LogEmpty();
        LogRaw("                                TRACK RESULTS");
        for (int t = 1; t <= run.NumTracks(); ++t) {
            const Track &tr = run.tracks[t - 1];
            LogRaw("     Track Name = " + Pad(tr.name, NameWidth));
            LogRaw("                      Maximum       Number of");
            LogRaw("       Track        Centerline    Events Above");
            LogRaw(At({{1, "      Segment       Level (dB)   "},
                       {34, word},
                       {38, " of "},
                       {42, Fixed(cv.cutoff, 5, 1)},
                       {47, " dB"}}));
            // A track of n points has n - 1 segments, named by their end points, so segment 3
            // prints as "03 - 04". SegLevel is in hundredths of a dB: 6534 prints as 65.3.
            for (int s = 1; s <= tr.PointCount() - 1 && s < SegmentTableSegments; ++s)
                LogRaw(At({{7, IntZero(s, 2)},
                           {9, " - "},
                           {12, IntZero(s + 1, 2)},
                           {23, Fixed(run.SegLevel(t, s) / 100.0, 6, 1)},
                           {37, Fixed(run.SegEvents(t, s), 7, 1)}}));
            LogRaw("");
        }
    }
    // With specific points still to come, the run log is left to the last PointReport so that it
    // closes the log.
    if (run.NumPoints() == 0)
        RunLog(run);
}

// Percentage of people highly annoyed at level L, a logistic curve that stays between 0 and 100:
// 65 dB gives about 12.3, and 50 is reached near 78.9 dB.
double HighlyAnnoyed(double L) {
    return 100.0 / (1.0 + std::exp(11.13 - 0.141 * L));
}

// Expects run.contributors to hold the contributors of point k alone, already ranked: nothing here
// sorts them, and the list is emptied at the end. k counts from 1.
void PointReport(Run &run, int k) {
    const Options &o = run.opt;
    const CaseValues &cv = run.cv;
    std::string word = ReportWord(o);
    // The metric sentences normally come from GridReport; they are written here only when the run
    // is limited to specific points.
    if (k == 1) {
        if (o.onlySpecificPoint)
            MetricSentences(o);
        LogEmpty();
        LogRaw("                              SPECIFIC POINT RESULTS");
    }
    ++run.reportPointCounter;
    const PlaceResult &pr = run.pointResults[k - 1];
    LogEmpty();
    LogRaw(At({{1, "    Specific Point:  "}, {22, Pad(pr.name, NameWidth)}}));
    LogRaw(At({{1, "    Number of Daily Area Events Above "},
               {39, word},
               {43, " of "},
               {47, Fixed(cv.cutoff, 5, 1)},
               {52, " dB:"},
               {56, Fixed(DailyEvents(run, pr.events), 9, 3)}}));
    LogRaw("    Top 20 contributors to this level:");
    LogEmpty();
    bool ha = o.ldn && o.onsetRate && o.pha;
    LogRaw("                                                                                                 "
           "     "
           "Sound Level");
    std::string head =
        "    <                 Airspace                 >  Mission                                   "
        "Aircraft     (dB)";
    LogRaw(ha ? head + "       HA(%) " : head);
    // The point's level: the energy sum of every contributor (the largest with Lmax), reported when
    // it is above the floor.
    double total = 0.0, largest = -HUGE_VAL;
    // An infinite or NaN level is left out of the sum. Two contributors of 60 dB total 63.0 dB,
    // while Lmax would report 60.0. An empty list leaves the point's level at minus infinity,
    // which prints as below the floor.
    for (const Contributor &c : run.contributors) {
        if (std::isfinite(c.level))
            total += std::pow(10.0, c.level / 10.0);
        largest = std::max(largest, c.level);
    }
    const double pointLevel = o.lmax ? largest : total > 0.0 ? 10.0 * std::log10(total) : -HUGE_VAL;
    // A contributor is listed as its summary takes it: with its value when it counts in a level
    // above the floor (an energy sum counts those below the floor too), else as below the floor.
    const bool summaryAboveFloor = pointLevel > ReportFloor;
    // Only the first 20 are listed, but the total above took in the whole list, so the printed
    // levels may add up to less than it.
    for (std::size_t e = 0; e < run.contributors.size() && e < 20; ++e) {
        const Contributor &c = run.contributors[e];
        std::string line =
            At({{5, Pad(c.airspace, NameWidth)}, {51, Pad(c.mission, NameWidth)}, {93, Pad(c.aircraft, 10)}});
        // A level below -99.9 dB does not fit its five columns and adds nothing a reader could see to
        // a level above the floor.
        const bool counted = o.lmax ? c.level > ReportFloor : summaryAboveFloor && c.level >= -99.9;
        // Ten contributors of 30 dB sum to 40 dB, so each is listed as 30.0 although it is under
        // the floor. With Lmax the largest is 30 dB, and the same ten are listed as "< 35.0".
        if (!counted) {
            // Six characters from column 104 end in column 109, as the five-column value from
            // column 105 does, so both forms line up on the right.
            PutAt(line, 104, "< 35.0");
        } else {
            PutAt(line, 105, Fixed(c.level, 5, 1));
            if (ha)
                PutAt(line, 116, Fixed(HighlyAnnoyed(c.level), 5, 1));
        }
        LogRaw(line);
    }
    LogRaw("");
    std::string line;
    if (o.lmax) {
        PutAt(line, 81, "Maximum Level ......");
        if (!summaryAboveFloor)
            PutAt(line, 104, "< 35.0");
        else
            PutAt(line, 105, Fixed(pointLevel, 5, 1));
    } else {
        PutAt(line, 81, "Total Level ........");
        // Below the floor the annoyance percentage is left off as well, since no level is shown
        // that it could belong to.
        if (!summaryAboveFloor) {
            PutAt(line, 104, "< 35.0");
        } else {
            PutAt(line, 105, Fixed(pointLevel, 5, 1));
            if (ha)
                PutAt(line, 116, Fixed(HighlyAnnoyed(pointLevel), 5, 1));
        }
    }
    LogRaw(line);
    LogRaw("");
    LogRaw("");
    if (k == run.NumPoints())
        RunLog(run);
    // Without this the next point would add this point's contributors to its own total and list.
    run.contributors.clear();
}

} // namespace

// Seconds are cut to a whole number after one is added, so equal clock times report 0 minutes and
// 1 second. From 10:00:00 to 10:02:30, T is 2.5, giving 2 minutes and 31 seconds.
void RunningTime(int startH, int startM, int startS, int stopH, int stopM, int stopS, int &minutes,
                 int &seconds) {
    double T = (stopH * 60.0 + stopM + stopS / 60.0) - (startH * 60.0 + startM + startS / 60.0);
    minutes = static_cast<int>(T);
    seconds = static_cast<int>((T - minutes) * 60.0 + 1.0);
}

void WRREPORT(Run &run, int pointIndex) {
    if (pointIndex <= 0)
        GridReport(run);
    else
        PointReport(run, pointIndex);
}

} // namespace rivvel
