// The airspace sections of the input deck: operating areas, tracks, specific points, avoidance areas,
// missions and the two kinds of operation sets, each read by line position from the line after its
// keyword card.

#include <cmath>

#include "RIV_InputDeck.h"
#include "RIV_Io.h"
#include "RIV_Polygon.h"
#include <ModelCommon_Metrics.h>

namespace rivvel {

namespace {

// The name of an item's name line, in columns 8-47: an item without a name cannot be matched or
// reported, and is refused with the section's problem line. A line out of step (no name line) is
// refused by the labels of the lines after it.
std::string NameAt(DeckReader &dr, const std::string &line, const std::string &problem) {
    if (IsItemStart(line))
        dr.RequireText(line, 8, 40, problem, "Name");
    // The name is normalised here and again on each name read in the operation sets, so that
    // LookupName compares like with like; change both or neither.
    return NormaliseName(Columns(line, 8, 47));
}

// Whether a line reads as a record of a table: the skipped lines after a table are checked with
// these, so that a count short of its records is refused (SkipAfterRecords).
bool IsBoundaryPoint(const std::string &line) {
    double x = 0, y = 0;
    return ReadFree(line, x, y);
}
// The probe reads the same seven fields in the same order as ReadMTRS: four numbers, the width
// word, the floor and the floor word. If the record gains a field there, it must gain it here too,
// or surplus points go unnoticed.
bool IsTrackPoint(const std::string &line) {
    double x = 0, y = 0, l = 0, r = 0, f = 0;
    std::string wv, fv;
    return ReadFree(line, x, y, l, r, wv, f, fv);
}
bool IsHeightPair(const std::string &line) {
    double lo = 0, hi = 0, u = 0;
    return ReadFree(line, lo, hi, u);
}
// A row of a MOA operation set carries a time after the three counts; the rows of a track
// operation set, probed by IsMtrSetRow, do not.
bool IsMoaSetRow(const std::string &line) {
    std::string name;
    double day = 0, evening = 0, night = 0, time = 0;
    return ReadFree(line, name, day, evening, night, time);
}
bool IsMtrSetRow(const std::string &line) {
    std::string name;
    double day = 0, evening = 0, night = 0;
    return ReadFree(line, name, day, evening, night);
}

} // namespace

// Fills run.areas and run.areaResults in step: one index names the same area in both. The
// operation sets look areas up by name, so this section has to be read before them.
void ReadMOAS(DeckReader &dr) {
    Run &run = dr.run();
    // The name starts blank and fail captures it by reference, so a message names the area being
    // read, or a blank before the first one.
    std::string name = Pad("", NameWidth);
    const std::string problem = "Input format problem detected in MOA SPECIFICATION.";
    auto fail = [&]() { dr.Fail({problem, "Problem detected in >" + name}); };
    int count = LabelledCount(dr, 1, CountLine::Moas, problem, fail);
    if (count > MaxAreas)
        dr.Fail({"Number of MOAs must not exceed 50.", "Input deck shows " + Int(count, 5) + " MOAs.",
                 "Check MOAS Section. See input file.", ""},
                false);
    if (!dr.Skip(2))
        fail();
    // The vectors are sized only after the count has passed its limit, and each area is then moved
    // into its place by areaCards - 1.
    run.declaredAreas = count;
    run.areas.resize(run.declaredAreas);
    run.areaResults.resize(run.declaredAreas);
    std::string line;
    for (int a = 0; a < count; ++a) {
        // The counter lives in the run and is not reset here, so it goes on over repeated calls:
        // after a section of 3 areas, a second one that also declares 3 stops at its first area,
        // since 4 > 3.
        ++run.areaCards;
        if (run.areaCards > count)
            dr.Fail({"Number of MOAs appearing in SETUP PARAMETERS does not",
                     "agree with the number of MOA and AREA SPECIFICATION",
                     "cards. Count the number of MOA and AREA SPECIFICATION",
                     "cards. Compare this total with the number specified in", "SETUP PARAMETER."},
                    false);
        if (!dr.Next(line))
            fail();
        name = NameAt(dr, line, problem);
        OperatingArea area;
        area.name = name;
        area.floorFt = LabelledWhole(dr, 1, 20, "Floor", fail);
        dr.Require(area.floorFt, RangeOf("Floor"), problem, "floor (ft)");
        area.ceilingFt = LabelledWhole(dr, 0, 20, "Ceiling", fail);
        dr.Require(area.ceilingFt, RangeOf("Ceiling"), problem, "ceiling (ft)");
        area.floor = area.floorFt;
        area.ceiling = area.ceilingFt;
        int nv = LabelledCount(dr, 1, CountLine::BoundaryPoints, problem, fail);
        if (nv > MaxVertices)
            dr.Fail({"Number of segments appearing in MOA SPECIFICATION >" + name,
                     "exceeds" + Int(MaxVertices, 5), " You have entered >" + Int(nv, 5)},
                    true, " Process Stopped");
        if (!dr.Skip(4))
            fail();
        for (int v = 0; v < nv; ++v) {
            double x = 0, y = 0;
            if (!dr.Next(line) || !ReadFree(line, x, y))
                fail();
            Require(dr, x, RangeOf(TableRecord::BoundaryPoint, 1), problem);
            Require(dr, y, RangeOf(TableRecord::BoundaryPoint, 2), problem);
            // Both coordinates are made whole before the comparison below, so the check for a
            // repeated point works on the stored values and not on the ones typed in the deck.
            x = WholeOf(x);
            y = WholeOf(y);
            // Only neighbouring points are compared. A last point equal to the first is allowed
            // and marks a boundary that is already closed.
            if (v > 0 && x == area.x.back() && y == area.y.back())
                fail();
            area.x.push_back(x);
            area.y.push_back(y);
        }
        area.vertexCount = nv;
        double sum = 0.0, perim = 0.0;
        // Shoelace sum over the edges between listed points, with the perimeter gathered
        // alongside. For (0,0), (10,0), (10,10), (0,10) the loop gives 0 + 100 + 100 = 200 and a
        // length of 30; the closing edge below adds 0 and 10, so the area is 100 and the perimeter
        // 40.
        for (int v = 0; v + 1 < nv; ++v) {
            sum += area.x[v] * area.y[v + 1] - area.x[v + 1] * area.y[v];
            perim += std::hypot(area.x[v + 1] - area.x[v], area.y[v + 1] - area.y[v]);
        }
        // The test on nv keeps an empty boundary from indexing element -1; its area and perimeter
        // then stay 0.
        bool open = nv > 0 && (area.x[nv - 1] != area.x[0] || area.y[nv - 1] != area.y[0]);
        if (open) {
            sum += area.x[nv - 1] * area.y[0] - area.x[0] * area.y[nv - 1];
            perim += std::hypot(area.x[0] - area.x[nv - 1], area.y[0] - area.y[nv - 1]);
        }
        // The sign of the sum depends on whether the points run clockwise or anticlockwise, so the
        // absolute value is taken and either direction is accepted.
        area.area = 0.5 * std::fabs(sum);
        area.perimeter = perim;
        AreaResult res;
        res.name = name;
        // The reference point is worked out from the nv points as read, before the closing point
        // is appended.
        POLYLABEL(nv, area.x.data(), area.y.data(), res.refX, res.refY);
        // After this the stored boundary ends on its first point in either case. vertexCount keeps
        // the deck's count, so for an open boundary x and y hold one point more than vertexCount
        // says.
        if (open) {
            area.x.push_back(area.x[0]);
            area.y.push_back(area.y[0]);
        }
        SkipAfterRecords(dr, 2, problem, {{CountLine::BoundaryPoints, IsBoundaryPoint}});
        run.areas[run.areaCards - 1] = std::move(area);
        run.areaResults[run.areaCards - 1] = std::move(res);
    }
    // Runs once after the last area: a further name line here means that the section holds more
    // areas than its count.
    SkipAfterRecords(dr, 2, problem, {{CountLine::Moas, IsItemStart}});
}

// Reads the tracks into run.tracks, where the track operation sets later find them by name. Each
// track is built in a local record and moved into its place only when all its points have passed
// their checks.
void ReadMTRS(DeckReader &dr) {
    Run &run = dr.run();
    std::string name = Pad("", NameWidth);
    auto fail = [&]() {
        dr.Fail({"Input format problem detected in TRACK SPECIFICATION.", "Check airspace >" + name});
    };
    const std::string problem = "Input format problem detected in TRACK SPECIFICATION.";
    int count = LabelledCount(dr, 1, CountLine::Mtrs, problem, fail);
    if (count < 1) {
        // An empty section still has its 4 closing lines consumed, so that the reader stands where
        // a filled section would leave it; a track listed under a count of zero is refused.
        SkipAfterRecords(dr, 4, problem, {{CountLine::Mtrs, IsItemStart}});
        return;
    }
    if (count > MaxTracks)
        dr.Fail({"Number of Tracks must not exceed 50.", "Input deck shows " + Int(count, 5) + " Tracks.",
                 "Check SETUP PARAMETERS. See input file.", ""},
                false);
    run.declaredTracks = count;
    run.tracks.resize(count);
    std::string line;
    for (int t = 0; t < count; ++t) {
        // As with the areas, the counter belongs to the run and gives the place of the track, so
        // it must not pass the size set just above.
        ++run.trackCounter;
        if (run.trackCounter > count) {
            Log("***  READ ERROR FROM  RIVVEL  ***");
            dr.Fail({"Number of tracks appearing in SETUP PARAMETERS does not",
                     "agree with the number of TRACK SPECIFICATION cards.",
                     "Count the number the number of TRACK SPECIFICATION cards.",
                     "Compare the total with the number specified in SETUP", "PARAMETERS."},
                    false, " Process Stopped.", false);
        }
        // These 2 lines precede each track's name. From the second track on they also follow the
        // previous track's table, which is why they are tested for a surplus track point.
        SkipAfterRecords(dr, 2, problem, {{CountLine::TrackPoints, IsTrackPoint}});
        if (!dr.Next(line))
            fail();
        name = NameAt(dr, line, problem);
        Track tr;
        tr.name = name;
        int np = LabelledCount(dr, 1, CountLine::TrackPoints, problem, fail);
        if (np > MaxTrackPoints)
            dr.Fail({"Number of segments appearing in TRACK SPECIFICATION >" + name,
                     "exceeds" + Int(MaxTrackPoints, 5), " You have entered >" + Int(np, 5)});
        if (!dr.Skip(5))
            fail();
        for (int p = 0; p < np; ++p) {
            double x = 0, y = 0, l = 0, r = 0, f = 0;
            std::string wv, fv;
            if (!dr.Next(line) || !ReadFree(line, x, y, l, r, wv, f, fv))
                fail();
            // Both words are brought to 8 characters, the length of CONSTANT, for the comparisons
            // below.
            wv = Pad(wv, 8);
            fv = Pad(fv, 8);
            Require(dr, x, RangeOf(TableRecord::TrackPoint, 1), problem);
            Require(dr, y, RangeOf(TableRecord::TrackPoint, 2), problem);
            // Range numbers count only the numeric fields of a record: x, y, left and right are 1
            // to 4 and the floor is 5, although the width word stands before it.
            Require(dr, f, RangeOf(TableRecord::TrackPoint, 5), problem);
            // The widths are limited by size, so a negative one passes down to -MaxRouteWidth.
            // Written as a negated test, the condition also refuses a value that is not a number,
            // for which both comparisons are false.
            if (!(std::fabs(l) <= MaxRouteWidth && std::fabs(r) <= MaxRouteWidth))
                dr.Fail({"Input format problem detected in TRACK SPECIFICATION.", "Check airspace >" + name,
                         "A route width may be at most" + Int(MaxRouteWidth, 7) + " ft."});
            // The per-point vectors of a track grow together, so one index reads the same point in
            // all of them.
            tr.x.push_back(WholeOf(x));
            tr.y.push_back(WholeOf(y));
            tr.left.push_back(WholeOf(l));
            tr.right.push_back(WholeOf(r));
            tr.floor.push_back(WholeOf(f));
            // A width word other than CONSTANT is not refused; it simply gives NW and 0. The floor
            // word is treated the same way.
            tr.flag.push_back(wv == "CONSTANT" ? "LW" : "NW");
            tr.widthConstant.push_back(wv == "CONSTANT" ? 1 : 0);
            tr.floorConstant.push_back(fv == "CONSTANT" ? 1 : 0);
        }
        run.tracks[run.trackCounter - 1] = std::move(tr);
    }
    // The last track has no following track to check its table, so the closing lines are tested
    // for both a surplus point and a surplus track.
    SkipAfterRecords(dr, 4, problem,
                     {{CountLine::TrackPoints, IsTrackPoint}, {CountLine::Mtrs, IsItemStart}});
}

namespace {

// A table of places (specific points or avoidance areas): the count line, 4 heading lines, one free-
// format line per place and 4 lines after the table. A place's line holds its name and what
// readFields(line, name, place) reads after it; the place goes into `places` and its result record,
// with its name and position, into `results`.
template <class Place, class ReadFields, class CheckFields>
void ReadPlaces(DeckReader &dr, CountLine countLine, TableRecord record, int limit, const char *limitText,
                const char *problem, std::vector<Place> &places, std::vector<PlaceResult> &results,
                ReadFields readFields, CheckFields checkFields) {
    auto fail = [&]() { dr.Fail({problem}); };
    // A place's X and Y are its record's first two numbers.
    const RecordRange *declared[2] = {nullptr, nullptr};
    // A record type passed to this function must have entries 1 and 2 in RecordRanges, because
    // both pointers are dereferenced for every place.
    for (const RecordRange &r : RecordRanges)
        if (r.record == record && (r.number == 1 || r.number == 2))
            declared[r.number - 1] = &r;
    int count = LabelledCount(dr, 1, countLine, problem, fail);
    if (count > limit)
        dr.Fail({limitText + Int(limit, 5), " You have entered >" + Int(count, 5)});
    if (!dr.Skip(4))
        fail();
    std::string line;
    for (int p = 0; p < count; ++p) {
        // A fresh place for each line, so that nothing carries over from the one before.
        Place place;
        std::string name;
        if (!dr.Next(line) || !readFields(line, name, place))
            fail();
        Require(dr, place.x, *declared[0], problem);
        Require(dr, place.y, *declared[1], problem);
        // The caller's hook for the fields beyond x and y. It runs before the place is stored, so
        // a value refused here never reaches the vectors.
        checkFields(place, problem);
        place.name = NormaliseName(name);
        PlaceResult pr;
        pr.name = place.name;
        pr.x = place.x;
        pr.y = place.y;
        // Places and results are appended as a pair, which keeps their indexes equal.
        places.push_back(place);
        results.push_back(pr);
    }
    // The 4 lines after the table: one that reads as a place means the count is short of them.
    for (int k = 0; k < 4; ++k) {
        // The deck must really hold these 4 lines: running out of input here is a format problem
        // as well.
        if (!dr.Next(line))
            fail();
        Place extra;
        std::string name;
        if (readFields(line, name, extra))
            RecordBeyondCount(dr, problem, countLine);
    }
}

} // namespace

void ReadSpecificPoints(DeckReader &dr) {
    Run &run = dr.run();
    // A specific point has no fields beyond its position, so the last argument checks nothing.
    ReadPlaces(
        dr, CountLine::SpecificPoints, TableRecord::SpecificPoint, MaxSpecificPoints,
        "Number of Specific Points exceeds ", "Input format problem detected in SPECIFIC POINT.", run.points,
        run.pointResults,
        [](const std::string &line, std::string &name, SpecificPoint &sp) {
            return ReadFree(line, name, sp.x, sp.y);
        },
        [](const SpecificPoint &, const char *) {});
}

void ReadAvoidanceAreas(DeckReader &dr) {
    Run &run = dr.run();
    ReadPlaces(
        dr, CountLine::AvoidanceAreas, TableRecord::AvoidanceArea, MaxAvoidance,
        "Number of Avoidance areas exceeds ", "Input format problem detected in AVOIDANCE.", run.avoidance,
        run.avoidResults,
        [](const std::string &line, std::string &name, AvoidanceArea &av) {
            return ReadFree(line, name, av.x, av.y, av.radius, av.ceiling);
        },
        [&dr](const AvoidanceArea &av, const char *problem) {
            // Radius and ceiling are numbers 3 and 4 of the record, since the leading name is not
            // counted.
            Require(dr, av.radius, RangeOf(TableRecord::AvoidanceArea, 3), problem);
            Require(dr, av.ceiling, RangeOf(TableRecord::AvoidanceArea, 4), problem);
        });
}

// Reads the missions and ties each to its noise dataset. The datasets must be loaded before this
// runs, and the operation sets must come after it, because their rows look missions up by name.
void ReadMissions(DeckReader &dr) {
    Run &run = dr.run();
    std::string name = Pad("", NameWidth);
    auto fail = [&]() {
        dr.Fail(
            {"Input format problem detected in MISSION.", "Problem detected under mission name >" + name});
    };
    const std::string problem = "Input format problem detected in MISSION.";
    int count = LabelledCount(dr, 1, CountLine::Missions, problem, fail);
    if (count < 1) {
        SkipAfterRecords(dr, 4, problem, {{CountLine::Missions, IsItemStart}});
        return;
    }
    if (count > MaxMissions)
        dr.Fail({"Number of Missions exceeds " + Int(MaxMissions, 5), " You have entered >" + Int(count, 5)},
                false);
    std::string line;
    for (int k = 0; k < count; ++k) {
        // The counter runs on over repeated calls and gives the mission its place, so a later
        // section adds to the missions already stored.
        ++run.missionCounter;
        SkipAfterRecords(dr, 2, problem, {{CountLine::HeightPairs, IsHeightPair}});
        if (!dr.Next(line))
            fail();
        name = NameAt(dr, line, problem);
        Mission m;
        m.name = name;
        if (!dr.Skip(1))
            fail();
        // Each of the ten lines is checked for its label: a mission beyond the count would
        // otherwise read the next section's lines as its values.
        auto labelled = [&](const char *label) {
            // The line is left in the shared variable, from which text and number then cut their
            // value; each call therefore consumes exactly one line, and the calls below must keep
            // the order of the deck.
            if (!dr.Next(line))
                fail();
            if (!HasLabel(line, label))
                dr.Fail({problem, std::string("The line should begin with \"") + label + "\"."});
        };
        auto text = [&](const char *label, std::string &v, int width) {
            labelled(label);
            // Values start in column 28, so a width of 9 covers columns 28 to 36.
            dr.RequireText(line, 28, width, problem, label);
            v = Columns(line, 28, 27 + width);
        };
        // Each number is checked on its own line, so that the line locator names it.
        auto number = [&](const char *label, double &v, const model::Range &range, const char *field) {
            labelled(label);
            // The field is tested for overrun and for being empty before it is converted, so those
            // two cases get a message with the label instead of the general one from fail.
            dr.RequireWithinField(line, 28, 10, problem, label);
            dr.RequireValue(line, 28, 10, problem, label);
            if (!ReadNumberField(line, 28, v))
                fail();
            dr.Require(v, range, problem, field);
        };
        text("Flight Noise Profile ID", m.id, 9);
        text("Aircraft Name", m.aircraft, 20);
        text("Engine Name", m.engine, 20);
        // The power code is a whole number, which the number helper does not handle, so the same
        // sequence of checks is written out here.
        labelled("Operational Power Code");
        dr.RequireWithinField(line, 28, 12, problem, "Operational Power Code");
        dr.RequireValue(line, 28, 12, problem, "Operational Power Code");
        if (!ReadWhole(line, 28, m.powerCode))
            fail();
        text("Operational Power Name", m.powerName, 20);
        text("Noise Interpolation Code", m.interp, 8);
        number("Engine Power Setting", m.power, RangeOf("Engine Power Setting"), "engine power setting");
        text("Power Setting Units", m.units, 10);
        number("Airspeed", m.airspeed, RangeOf("Airspeed"), "airspeed (knots)");
        number("Standoff Distance", m.standoff, RangeOf("Standoff Distance"), "standoff distance (ft)");
        int np = LabelledCount(dr, 1, CountLine::HeightPairs, problem, fail);
        if (np > MaxAltitudePairs)
            dr.Fail({"Number of altitude pairs appearing in MISSION >" + name,
                     "exceeds " + std::to_string(MaxAltitudePairs) + ". You have entered >" + Int(np, 5)});
        if (!dr.Skip(5))
            fail();
        for (int p = 0; p < np; ++p) {
            double lo = 0, hi = 0, u = 0;
            if (!dr.Next(line) || !ReadFree(line, lo, hi, u))
                fail();
            Require(dr, lo, RangeOf(TableRecord::HeightPair, 1), problem);
            Require(dr, hi, RangeOf(TableRecord::HeightPair, 2), problem);
            Require(dr, u, RangeOf(TableRecord::HeightPair, 3), problem);
            // The pairs are kept as read and as whole feet. EAA works on the whole feet, rounding
            // them in place, and it is there that a band whose top is below its bottom, or that
            // does not start where the last one ended, stops the run.
            m.lo.push_back(lo);
            m.hi.push_back(hi);
            m.util.push_back(u);
            m.loFt.push_back(Trunc(lo));
            m.hiFt.push_back(Trunc(hi));
        }
        int pn = 0;
        // Takes characters 3 to 9, so an identifier ending in 0001234 after its first two
        // characters gives 1234. The identifier must have at least two characters, or substr
        // throws.
        std::string digits = m.id.substr(2, 7);
        // An identifier whose characters 3 to 9 are not a number has no profile number (0).
        if (fortrt::read(fortrt::iostat, digits, "(I7)", pn) != fortrt::OK)
            pn = 0;
        m.profileNumber = pn;
        // LookupName gives a position counted from 1, with 0 for no match; users of m.dataset
        // subtract 1 before indexing, so a 0 must not be stored.
        int ds = LookupName(run.datasets, m.id, [](const NoiseDataset &d) { return d.id; });
        if (ds == 0)
            dr.Fail({"*** ERROR IDENTIFYING PROFILE ID ***", "The profile IDs listed in the input deck",
                     "do not match those listed from the ZEPHAL10R",
                     "output.  The code missing from the ZEPHAL10R", "output is: " + m.id},
                    true, " Process Stopped.", false);
        m.dataset = ds;
        // The vector grows with the missions read, and is not sized from the count as the areas
        // and tracks are.
        if (run.missionCounter > static_cast<int>(run.missions.size()))
            run.missions.resize(run.missionCounter);
        run.missions[run.missionCounter - 1] = std::move(m);
    }
    SkipAfterRecords(dr, 4, problem,
                     {{CountLine::HeightPairs, IsHeightPair}, {CountLine::Missions, IsItemStart}});
}

namespace {

// The parts common to both kinds of operation sets.
struct SetRow {
    // As returned by ReadSetRow, the counts are monthly and the time is in seconds. For a track
    // set, whose rows have no time, it stays 0.
    std::string mission;
    double day = 0, evening = 0, night = 0, time = 0;
};

// The set's airspace table: na lines of a name (looked up in table) and a percentage.
template <class Table, class Fail>
void ReadSetAirspaces(DeckReader &dr, int na, const Table &table, Fail fail, std::vector<std::string> &names,
                      std::vector<double> &pct, std::vector<int> &index, std::vector<int> &wholePct) {
    // Works for areas and tracks alike, as it needs only a name member. The four output vectors
    // grow together, one entry per airspace.
    std::string line;
    for (int a = 0; a < na; ++a) {
        std::string name;
        double p = 0;
        if (!dr.Next(line) || !ReadFree(line, name, p))
            fail();
        Require(dr, p, RangeOf(TableRecord::SetAirspace, 1),
                "Input format problem detected in the operation set.");
        name = NormaliseName(name);
        int k = LookupName(table, name, [](const auto &x) { return x.name; });
        // The callers index the table with k - 1, so an unknown name must not get past this point.
        if (k == 0)
            dr.NoMatch(name);
        names.push_back(name);
        pct.push_back(p);
        index.push_back(k);
        // ShareRow uses this whole percentage, while the set itself keeps the percentage as read.
        wholePct.push_back(Trunc(p));
    }
}

// A mission row: yearly counts to monthly ones (the evening joins the day unless the metric is CNEL),
// minutes to seconds; the mission must exist.
template <class Fail> SetRow ReadSetRow(DeckReader &dr, bool withTime, Fail fail) {
    Run &run = dr.run();
    std::string line;
    SetRow row;
    bool ok =
        dr.Next(line) && (withTime ? ReadFree(line, row.mission, row.day, row.evening, row.night, row.time)
                                   : ReadFree(line, row.mission, row.day, row.evening, row.night));
    if (!ok)
        fail();
    const std::string problem = "Input format problem detected in the operation set.";
    // The ranges apply to the values as typed in the deck, yearly counts and minutes, so these
    // checks must stay ahead of the conversions below.
    Require(dr, row.day, RangeOf(TableRecord::SetMission, 1), problem);
    Require(dr, row.evening, RangeOf(TableRecord::SetMission, 2), problem);
    Require(dr, row.night, RangeOf(TableRecord::SetMission, 3), problem);
    Require(dr, row.time, RangeOf(TableRecord::SetMission, 4), problem);
    row.mission = NormaliseName(row.mission);
    row.time *= 60.0;
    // The evening is cleared once it has joined the day, or it would be counted twice. Yearly
    // counts of 120 day, 24 evening and 12 night become 12, 0 and 1 a month; with the CNEL metric
    // they become 10, 2 and 1.
    if (!run.opt.cnel) {
        row.day += row.evening;
        row.evening = 0.0;
    }
    row.day /= model::kMonthsPerYear;
    row.evening /= model::kMonthsPerYear;
    row.night /= model::kMonthsPerYear;
    // Only the existence of the mission is checked; the row carries its name, not its position.
    if (LookupName(run.missions, row.mission, [](const Mission &x) { return x.name; }) == 0)
        dr.NoMatch(row.mission);
    return row;
}

// The section's count of operation sets and the 2 lines after it; an empty section's 2 closing lines
// are skipped as well.
template <class Fail> int SetCount(DeckReader &dr, CountLine which, const std::string &problem, Fail fail) {
    int count = LabelledCount(dr, 1, which, problem, fail);
    if (!dr.Skip(2))
        fail();
    // Both callers return at once on an empty section and never reach their own closing skip, so
    // it is done here for them.
    if (count < 1)
        SkipAfterRecords(dr, 2, problem, {{which, IsItemStart}});
    return count;
}

// A set's name line and, after 1 line, its count of airspaces.
template <class Fail>
int SetHeading(DeckReader &dr, CountLine which, std::string &name, const std::string &problem, Fail fail) {
    std::string line;
    if (!dr.Next(line))
        fail();
    if (IsItemStart(line))
        dr.RequireText(line, 8, 40, problem, "Name");
    // The set's name is kept as it stands in its columns, without the normalising that airspace
    // and mission names get for their lookup.
    name = Columns(line, 8, 47);
    return LabelledCount(dr, 1, which, problem, fail);
}

// A set's count of mission rows, after 1 line, within the mission limit.
template <class Fail> int SetMissionCount(DeckReader &dr, const std::string &problem, Fail fail) {
    const int nm = LabelledCount(dr, 1, CountLine::Missions, problem, fail);
    if (nm > MaxMissions)
        dr.Fail({"Number of missions exceed the mission limit."});
    return nm;
}

// A mission row in its set's columns.
template <class Set> void AddRow(Set &set, const SetRow &row) {
    // Holds the row's full counts, before any airspace percentage. The MOA reader appends the time
    // and the mission number itself to keep its extra columns in step.
    set.missionNames.push_back(row.mission);
    set.day.push_back(row.day);
    set.evening.push_back(row.evening);
    set.night.push_back(row.night);
}

// A mission row's share of one airspace of its set: the row's counts times the airspace's whole
// percentage.
template <class Slot> void ShareRow(Slot &slot, const SetRow &row, int wholePct) {
    // Dividing by 100.0 keeps the fraction: at 40 percent, 12 day operations a month become 4.8.
    double f = wholePct / 100.0;
    slot.mission = row.mission;
    slot.day = row.day * f;
    slot.evening = row.evening * f;
    slot.night = row.night * f;
}

} // namespace

// Each row is stored twice: whole in the set, and shared out by percentage to the slots of each
// area the set names. Areas and missions must have been read already.
void ReadMoaOperationSets(DeckReader &dr) {
    Run &run = dr.run();
    const std::string problem = "Input format problem detected in MOA OPS.";
    auto fail = [&]() { dr.Fail({problem}); };
    int count = SetCount(dr, CountLine::MoaSets, problem, fail);
    if (count < 1)
        return;
    // The result records of the places hold one value per MOA operation set.
    if (count + static_cast<int>(run.moaSets.size()) > MaxSetSlots)
        dr.Fail({"Number of MOA Operation Sets exceeds " + Int(MaxSetSlots, 5),
                 " You have entered >" + Int(count, 5)},
                false);
    for (int s = 0; s < count; ++s) {
        MoaSet set;
        int na = SetHeading(dr, CountLine::Moas, set.name, problem, fail);
        if (na > run.NumAreas())
            dr.Fail({"Number total number of MOAs specified under MOA OPS",
                     "exceeded the number of MOAs specified.",
                     "Check that the MOA names appearing in MOA OPS match the",
                     "names appearing under MOA and AREA SPECIFICATION, and the",
                     "total number of MOAs agrees with the number specified in", "SETUP PARAMETERS."});
        if (!dr.Skip(4))
            fail();
        std::vector<int> areaIdx, wholePct;
        ReadSetAirspaces(dr, na, run.areas, fail, set.areaNames, set.pct, areaIdx, wholePct);
        // One zero per named area, so that areaNums matches areaNames in length; missionNums is
        // filled with zeros in the same way, row by row.
        set.areaNums.assign(set.areaNames.size(), 0);
        int nm = SetMissionCount(dr, problem, fail);
        if (!dr.Skip(5))
            fail();
        // The rows below write slots[r] directly, so each named area needs its slots beforehand.
        // The count is held at 0 or more because a negative one would turn into a huge size.
        for (std::size_t a = 0; a < areaIdx.size(); ++a)
            run.areas[areaIdx[a] - 1].slots.resize(static_cast<std::size_t>(std::max(nm, 0)));
        for (int r = 0; r < nm; ++r) {
            SetRow row = ReadSetRow(dr, true, fail);
            AddRow(set, row);
            set.missionNums.push_back(0);
            set.timeSec.push_back(row.time);
            for (std::size_t a = 0; a < areaIdx.size(); ++a) {
                OperatingArea::Slot &slot = run.areas[areaIdx[a] - 1].slots[r];
                // Row r of the set goes to slot r of each area, with areaIdx and wholePct read at
                // the same index a.
                ShareRow(slot, row, wholePct[a]);
                slot.timeSec = Trunc(row.time);
            }
        }
        // Set after all rows are in, so slotCount matches the slots that were filled.
        for (int k : areaIdx)
            run.areas[k - 1].slotCount = nm;
        // Counts the pairs of area and mission: 3 areas flown by 4 missions add 12.
        run.moaMissionTotal += static_cast<long>(na) * nm;
        SkipAfterRecords(dr, 2, problem, {{CountLine::Missions, IsMoaSetRow}});
        run.moaSets.push_back(std::move(set));
    }
    SkipAfterRecords(dr, 2, problem, {{CountLine::MoaSets, IsItemStart}});
}

// Follows the same course as the MOA reader, with rows that carry no time and with 4 lines instead
// of 5 between the mission count and the first row. Tracks and missions must have been read
// before.
void ReadMtrOperationSets(DeckReader &dr) {
    Run &run = dr.run();
    const std::string problem = "Input format problem detected in TRACK OPS.";
    auto fail = [&]() { dr.Fail({problem}); };
    int count = SetCount(dr, CountLine::MtrSets, problem, fail);
    if (count < 1)
        return;
    for (int s = 0; s < count; ++s) {
        MtrSet set;
        int nt = SetHeading(dr, CountLine::Mtrs, set.name, problem, fail);
        if (nt > run.NumTracks()) {
            Log("*** READ ERROR FROM RIVVEL  ***");
            dr.Fail({"Number total number of tracks specified under TRACK OPS",
                     "exceeded the number of tracks specified in SETUP PARAMETERS.",
                     "Check that the track names appearing in TRACK OPS match",
                     "the names appearing under TRACK SPECIFICATION and the",
                     "total number of tracks agrees with the number specified in", "SETUP PARAMETERS."},
                    true, " Process Stopped.", false);
        }
        if (!dr.Skip(4))
            fail();
        std::vector<int> trackIdx, wholePct;
        ReadSetAirspaces(dr, nt, run.tracks, fail, set.trackNames, set.pct, trackIdx, wholePct);
        int nm = SetMissionCount(dr, problem, fail);
        if (!dr.Skip(4))
            fail();
        // Done before the rows are read, for they are written by index into the tracks' slots.
        for (int k : trackIdx)
            run.tracks[k - 1].slots.resize(static_cast<std::size_t>(std::max(nm, 0)));
        for (int r = 0; r < nm; ++r) {
            SetRow row = ReadSetRow(dr, false, fail);
            AddRow(set, row);
            for (std::size_t t = 0; t < trackIdx.size(); ++t)
                ShareRow(run.tracks[trackIdx[t] - 1].slots[r], row, wholePct[t]);
        }
        for (int k : trackIdx)
            run.tracks[k - 1].slotCount = nm;
        run.mtrMissionTotal += static_cast<long>(nt) * nm;
        // The probe must be the one without a time: IsMoaSetRow asks for one more number than a
        // track row holds.
        SkipAfterRecords(dr, 2, problem, {{CountLine::Missions, IsMtrSetRow}});
        run.mtrSets.push_back(std::move(set));
    }
    SkipAfterRecords(dr, 2, problem, {{CountLine::MtrSets, IsItemStart}});
}

} // namespace rivvel
