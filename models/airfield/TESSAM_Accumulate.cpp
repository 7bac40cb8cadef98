/*
 * Adds the noise of flights and run-ups to the receptor grid and to the event lists of single
 * receptors. GRIDUPD collects values during a pass and TESSAM_ClearMarks readies the marks for the
 * next one. For metrics that count, layer 2 holds the loudest value of the current event until
 * NACOMPL or TACOMPL compares it with the threshold, adds to layer 1 and the record, and resets
 * it. UPFLSP and LOADEM fill the event lists, the first in descending order and the second in
 * order of arrival.
 */
#include "TESSAM_Accumulate.h"

#include "TESSAM_Data.h"
#include "TESSAM_Event.h"
#include "TESSAM_Output.h"
#include "TESSAM_Text.h"

#include <Metric_Support.h>
#include <algorithm>
#include <cmath>

namespace tessam {

namespace {

const char *trackTypeText(int type) {
    switch (type) {
    case kPattern:
        return "PAT";
    case kDeparture:
        return "DEP";
    case kInterfacility:
        return "ITF";
    default:
        return "ARR";
    }
}

// Turns energy into decibels: 100000 gives 50, and 1 gives 0. Zero and negative values also give
// 0, which avoids the logarithm's infinity or NaN.
double levelOf(double v) {
    return v > 0 ? 10.0 * std::log10(v) : 0.0;
}

// Writes one list row; points, slots and columns are passed counting from 1. The closest distances
// and the event level come from p.fw, so it must still describe the flight being entered.
void fillEntry(TESSAM_Program &p, int point, int slot, int profile, double power, double speed,
               double value) {
    TESSAM_EventList &list = p.flightEvents;
    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
    list.label(point, slot, 1) = f.id;
    list.label(point, slot, 2) = fixedWidth(trackTypeText(f.trackType), 10);
    list.label(point, slot, 3) = f.trackId;
    list.label(point, slot, 4) = f.powerUnits;
    list.label(point, slot, 5) = f.acId;
    // The order is a contract with UPFLSP, which sorts on column 7, the event level, or column 8,
    // the value.
    const double values[9] = {power,     p.fw.closestAlt, p.fw.closestSlant, f.day,
                              f.evening, f.night,         p.fw.eventLevel(), value,
                              speed};
    for (int v = 0; v < 9; ++v)
        list.value(point, slot, v + 1) = values[v];
}

} // namespace

// Mode 1 adds to the pass layer and marks the node. Other modes put a finished value into the
// totals, or into layer 2 when the metric counts. The total layer may be empty, with only the
// record being kept.
void GRIDUPD(TESSAM_Program &p, int mode, int ix, int iy, double value) {
    TESSAM_ReceptorGrid &g = p.grid;
    const size_t k = g.index(ix, iy);
    if (mode == 1) {
        TESSAM_PassLayer(p).addAndMark(k, value);
        return;
    }
    if (!p.switches.counting) {
        if (!g.layer1.empty())
            g.layer1[k] = TESSAM_Combine(TESSAM_Layer1Rule(p.switches), g.layer1[k], value);
        if (p.record)
            p.record->addToGrid(k, value);
    } else if (!p.switches.exposureCounted) {
        // Only the maximum is kept, so an event that reaches a node several times is later counted
        // once.
        g.layer2[k] = std::max(g.layer2[k], value);
    } else {
        ERRMSG(p, kComputeError, 0, "NA metric not compatible with run-ups");
    }
}

// Marks are kept either as separate bytes or as the sign of the pass value. In the second case the
// absolute value removes the mark and keeps the amount. Only marked nodes are visited, so the list
// is cleared last.
void TESSAM_ClearMarks(TESSAM_Program &p) {
    if (!p.switches.counting && !p.grid.passMarks.empty()) {
        std::vector<uint8_t> &marks = p.grid.passMarks;
        p.marked.forEach([&marks](size_t k) { marks[k] = 0; });
    } else {
        std::vector<double> &layer = TESSAM_PassValues(p);
        p.marked.forEach([&layer](size_t k) { layer[k] = std::fabs(layer[k]); });
    }
    p.marked.clear();
}

void GRIDNODE(const TESSAM_Program &p, int ix, int iy, double &x, double &y, double &z) {
    x = TESSAM_NodeX(p.run, ix);
    y = TESSAM_NodeY(p.run, iy);
    // Only the height lookup is clamped: node 0 keeps its own x and y but borrows the height of
    // node 1.
    const int cx = std::min(std::max(ix, 1), p.grid.nx), cy = std::min(std::max(iy, 1), p.grid.ny);
    z = p.grid.heights()[p.grid.index(cx, cy)];
}

// Adds the number of operations wherever the event's loudest level reached the threshold. Source 0
// takes the numbers from the flight profile and ignores those passed in.
void NACOMPL(TESSAM_Program &p, int profile, int source, double day, double evening, double night) {
    double ops = day + evening + night;
    if (source == 0) {
        const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
        ops = f.day + f.evening + f.night;
    }
    TESSAM_ReceptorGrid &g = p.grid;
    for (size_t k = 0; k < g.layer2.size(); ++k) {
        if (levelOf(g.layer2[k]) >= p.run.threshold) {
            if (!g.layer1.empty())
                g.layer1[k] += ops;
            if (p.record)
                p.record->addToGrid(k, ops);
        }
        // 1.0 is 0 dB, the starting point for the next event's maximum. It is restored at nodes
        // below the threshold too, or this event would leak into the next.
        g.layer2[k] = 1.0;
    }
}

void TACOMPL(TESSAM_Program &p, int profile, int source, double day, double evening, double night,
             double duration) {
    TESSAM_ReceptorGrid &g = p.grid;
    for (int ix = 1; ix <= g.nx; ++ix) {
        for (int iy = 1; iy <= g.ny; ++iy) {
            const size_t k = g.index(ix, iy);
            if (levelOf(g.layer2[k]) >= p.run.threshold) {
                if (source == 0) {
                    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
                    double x, y, z;
                    GRIDNODE(p, ix, iy, x, y, z);
                    // For a flight the time differs by node, so FLTEVENT is run again at the
                    // node's position, and only where the threshold was reached.
                    const double add = FLTEVENT(p, 0, profile, x, y, z) * (f.day + f.evening + f.night);
                    if (!g.layer1.empty())
                        g.layer1[k] += add;
                    if (p.record)
                        p.record->addToGrid(k, add);
                } else {
                    // A run-up lasts equally long everywhere: two day operations with a duration
                    // of 30 add 2 * 30 / 60 = 1.
                    const double add = (day * duration + evening * duration + night * duration) / 60.0;
                    if (!g.layer1.empty())
                        g.layer1[k] += add;
                    if (p.record)
                        p.record->addToGrid(k, add);
                }
            }
            g.layer2[k] = 1.0;
        }
    }
}

void UPFLSP(TESSAM_Program &p, int point, double value, int profile, double power, double speed) {
    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
    const std::string &m = p.run.metric;
    const double ops = f.day + f.evening + f.night;
    // For NA the passed value is replaced by the number of operations, and for TA it is multiplied
    // by it. This comes before both the total and the list, so they agree.
    if (textAt(m, 1, Metric_TessamWords::NA))
        value = ops;
    else if (textAt(m, 1, Metric_TessamWords::TA))
        value *= ops;
    if (point < 1)
        ERRMSG(p, kComputeError, 0, "Receptor index is 0 in UPFLSP.");
    double &total = p.poiFlight[static_cast<size_t>(point)];
    // The total is updated before the list is searched, so an event too low for a full list still
    // counts in it.
    total = textAt(m, 1, Metric_TessamWords::ALM) ? std::max(total, value) : total + value;

    TESSAM_EventList &list = p.flightEvents;
    int &count = list.count[static_cast<size_t>(point)];
    const bool daily = p.run.reportMode == "DAILY";
    const double key = daily ? value : p.fw.eventLevel();
    int place = count + 1;
    for (int e = 1; e <= count; ++e) {
        // The column read must be the one that key was taken from: 8 for daily reports, 7
        // otherwise.
        const double other = list.value(point, e, daily ? 8 : 7);
        // The strict comparison puts an equal event after those already listed: 70 added to 80,
        // 70, 60 goes to place 3.
        if (other < key) {
            place = e;
            break;
        }
    }
    if (place > list.entries)
        return;
    // A full list loses its last row: with 3 entries, all used, and place 2, only row 2 moves,
    // over row 3.
    const int last = std::min(count, list.entries - 1);
    // Rows move from the bottom up, so none is overwritten before it has been copied.
    for (int e = last; e >= place; --e) {
        for (int v = 1; v <= list.nValues; ++v)
            list.value(point, e + 1, v) = list.value(point, e, v);
        for (int l = 1; l <= list.nLabels; ++l)
            list.label(point, e + 1, l) = list.label(point, e, l);
    }
    fillEntry(p, point, place, profile, power, speed, value);
    count = std::min(count + 1, list.entries);
}

void LOADEM(TESSAM_Program &p, int point, double value, int profile, double power, double speed) {
    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
    // Flights without night operations are left out. Written as a negation, the test also turns
    // away a NaN.
    if (!(f.night > 1.1920929e-07))
        return;
    if (point < 1)
        ERRMSG(p, kComputeError, 0, "Receptor index is 0 in LOADEM.");
    TESSAM_EventList &list = p.flightEvents;
    int &count = list.count[static_cast<size_t>(point)];
    // Once the list is full, later flights are dropped whatever their level, since nothing is
    // sorted here.
    if (count >= list.entries)
        return;
    // The count is raised first, so the first flight goes into slot 1.
    fillEntry(p, point, ++count, profile, power, speed, value);
}

} // namespace tessam
