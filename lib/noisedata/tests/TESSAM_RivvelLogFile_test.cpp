/*
 * Checks how a route-model text log is recognised and turned into a point-of-interest dataset.
 * Most tests take the small fixture log, swap or drop one line through Edited, pass the text to
 * Read, and then look at the dataset through Points or at the exception caught by Thrown. The
 * tests that run an example model, or write a log to a scratch folder, go through the overloads
 * that take a file name. The last test ties the event names derived from input names to those the
 * reader yields.
 */
#include "TESSAM_RivvelLogFile.h"

#include "TESSAM_PointOfInterestFile.h"

#include "NoiseDataTestSupport.h"

#include "KV_StringStreamSource.h"

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace noisedata::test;

constexpr double Inf = std::numeric_limits<double>::infinity();

// Uses the stream overload, whose errors carry no file name: tests below compare the whole
// description with "Unexpected end of file.", which the file-name overload would extend.
TESSAM_PointOfInterestDataset Read(const std::string &text) {
    KV_SeekableStreamSource source = KV_CreateStringStreamSource(K(text));
    return TESSAM_ReadPointOfInterestDatasetFromRivvelLogFile(source);
}

// Flattens the linked list so that tests can index the points in list order. The pointers lead
// into the nodes of `d`, so the dataset must outlive the vector; a temporary passed here would
// leave them dangling after the statement.
std::vector<const TESSAM_PointOfInterest *> Points(const TESSAM_PointOfInterestDataset &d) {
    std::vector<const TESSAM_PointOfInterest *> v;
    for (auto *link = d.GetPoints().GetHead(); link; link = link->Next)
        v.push_back(&link->Value);
    return v;
}

// The small fixture with the first line holding `from` replaced by `to` (or removed when `to` is
// null).
std::string Edited(const std::string &from, const char *to) {
    std::string out;
    bool done = false;
    for (const std::string &l : Lines(ReadFile(Fixture("rivvel_small.txt")))) {
        // Once `done` is set, later lines that also hold `from` are copied unchanged. The match
        // may lie anywhere in the line, but the whole line is replaced, so `to` has to bring its
        // own leading blanks.
        if (!done && l.find(from) != std::string::npos) {
            done = true;
            // A removed line skips the newline as well, so it leaves no blank line behind.
            if (!to)
                continue;
            out += to;
        } else {
            out += l;
        }
        out += "\n";
    }
    // Without this check a search text missing from the fixture would hand back the unedited log,
    // and the caller would be testing nothing.
    EXPECT_TRUE(done) << from;
    return out;
}

class RivvelLogFileTest : public NoiseDataTest {};

TEST_F(RivvelLogFileTest, TheRealLogReads) {
    ScratchDir dir;
    if (!RunRouteExample(dir.Path().string()))
        GTEST_SKIP() << "the route model is not built in this tree";
    const KV_FileName log = K(dir.File("example.txt"));
    const TESSAM_PointOfInterestDataset d = TESSAM_ReadPointOfInterestDatasetFromRivvelLogFile(log);
    EXPECT_EQ(S(d.GetMetric()), "LDNMR");
    EXPECT_EQ(S(d.GetMetricUnits()), "dB");
    EXPECT_EQ(S(d.GetFlightEventsExtraColumn1ValueName()), "HA");
    EXPECT_EQ(S(d.GetFlightEventsExtraColumn1ValueUnits()), "%");
    const auto points = Points(d);
    // A fatal check, because the loop below indexes three points.
    ASSERT_EQ(points.size(), 3u);
    struct Expected {
        const char *id;
        double latitude, longitude, level;
    };
    // Positions from the log's name table; FARM EAST lies below the reporting floor.
    const Expected expected[] = {{"RANCH", 35.28846, -116.45979, 58.3},
                                 {"TOWN NORTH", 35.34889, -116.43294, 41.3},
                                 {"FARM EAST", 35.27738, -116.35259, 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(S(points[i]->GetID()), expected[i].id);
        // Exact comparison of doubles works here because the decimal text in the log and the
        // literal in the table convert to the same nearest double.
        EXPECT_EQ(points[i]->GetLatitude(), expected[i].latitude);
        EXPECT_EQ(points[i]->GetLongitude(), expected[i].longitude);
        EXPECT_EQ(points[i]->GetFlightValue(), expected[i].level);
        EXPECT_EQ(points[i]->GetStaticValue(), 0);
        // Fatal again: the checks after the loop index events 0 and 1 of these points.
        ASSERT_EQ(points[i]->GetNumFlightEvents(), 2);
    }
    const TESSAM_PointOfInterest_FlightEvent &first = points[0]->GetFlightEvents()[0];
    EXPECT_EQ(S(first.TrackID), "ALPHA MOA");
    EXPECT_EQ(S(first.ProfileID), "ALPHA LOW");
    EXPECT_EQ(S(first.AircraftName), "FX-16");
    EXPECT_EQ(first.PrimaryMetricValue, 58.3);
    EXPECT_EQ(first.ExtraColumn1Value, 5.1);
    // A contributor below the floor counts in a total above it, and is listed with its value; where
    // the total lies below the floor, so do its contributors.
    EXPECT_EQ(points[0]->GetFlightEvents()[1].PrimaryMetricValue, 5.4) << "counted in 58.3";
    for (int32_t e = 0; e < 2; ++e)
        EXPECT_EQ(points[2]->GetFlightEvents()[e].PrimaryMetricValue, 0) << "flagged below the floor";
    EXPECT_EQ(S(points[1]->GetFlightEvents()[0].TrackID), "IR-101") << "events keep the log's order";
    EXPECT_EQ(S(points[1]->GetFlightEvents()[1].TrackID), "ALPHA MOA");

    // Written as a point-of-interest file and read back, it equals itself ranked.
    const std::string poi = dir.File("example.poi");
    TESSAM_WritePointOfInterestDataset(d, K(poi));
    // `d` is const, so the calculated values are filled in on a copy; the dataset read back from
    // the file is expected to hold them already.
    TESSAM_PointOfInterestDataset computed = d;
    computed.ComputeCalculatedValues();
    EXPECT_TRUE(TESSAM_ReadPointOfInterestDataset(KV_FileName(K(poi))) == computed);

    EXPECT_TRUE(TESSAM_ContainsPointOfInterestDatasetInRivvelLogFileFormat(log));
}

TEST_F(RivvelLogFileTest, RecognitionNeedsTheWholeBanner) {
    ScratchDir dir;
    // An `if` and not a skip, so that the banner cases below still run where the airfield model is
    // not built.
    if (RunAirfieldExample(dir.Path().string())) {
        // Tessam's log is no route-model log.
        EXPECT_FALSE(
            TESSAM_ContainsPointOfInterestDatasetInRivvelLogFileFormat(KV_FileName(K(dir.File("demo.log")))));
    }
    const std::string banner = "                      ***** MOA RANGE SONDREL *****";
    // The newline may be missing, but the banner must be complete and start in its exact column:
    // losing the last asterisk or gaining one leading blank is enough for a refusal.
    for (const auto &[text, expected] :
         std::vector<std::pair<std::string, bool>>{{banner + "\n", true},
                                                   {banner, true},
                                                   {banner.substr(0, banner.size() - 1), false},
                                                   {" " + banner, false},
                                                   {"                      ***** RIVVEL *****", false}}) {
        KV_SeekableStreamSource source = KV_CreateStringStreamSource(K(text));
        EXPECT_EQ(TESSAM_ContainsPointOfInterestDatasetInRivvelLogFileFormat(source), expected) << text;
    }
    // A file that cannot be opened counts as not recognised; no exception reaches the caller.
    EXPECT_FALSE(
        TESSAM_ContainsPointOfInterestDatasetInRivvelLogFileFormat(KV_FileName(K(dir.File("none.txt")))));
}

TEST_F(RivvelLogFileTest, FieldsOfTheSmallLog) {
    const TESSAM_PointOfInterestDataset d = Read(ReadFile(Fixture("rivvel_small.txt")));
    const auto points = Points(d);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(S(points[0]->GetID()), "HILLTOP");
    EXPECT_EQ(points[0]->GetLatitude(), 35.3) << "a name given twice keeps its later line";
    EXPECT_EQ(S(points[1]->GetID()), "A VERY LON")
        << "IDs keep 10 characters; the lookup uses the whole name";
    EXPECT_EQ(points[1]->GetLongitude(), -116.3);
    // A point without contributors stays in the dataset, with no events and a level of 0.
    EXPECT_EQ(points[1]->GetNumFlightEvents(), 0);
    EXPECT_EQ(points[1]->GetFlightValue(), 0);
    EXPECT_EQ(S(points[2]->GetID()), "HILLTOP") << "two headers with one name give two points";
    // The reader takes an infinite level as a value and not as an error. Infinity equals itself,
    // so the plain comparison holds.
    EXPECT_EQ(points[0]->GetFlightValue(), Inf);
    const KV_Array<TESSAM_PointOfInterest_FlightEvent> &e = points[0]->GetFlightEvents();
    ASSERT_EQ(e.GetLength(), 3);
    EXPECT_EQ(S(e[1].TrackID), "A-TWELVE-CH") << "cut to 11 characters";
    EXPECT_EQ(S(e[1].ProfileID), "MISSION-TWE");
    EXPECT_EQ(e[1].PrimaryMetricValue, 0);
    EXPECT_EQ(e[1].ExtraColumn1Value, 0) << "blank percentage";
    EXPECT_EQ(S(e[2].ProfileID), "EXACTLY-11C");
    EXPECT_EQ(e[2].PrimaryMetricValue, 61);
    EXPECT_EQ(e[2].ExtraColumn1Value, 9.9);
}

TEST_F(RivvelLogFileTest, MetricLines) {
    struct Case {
        const char *line, *code, *units, *extra;
    };
    // The metric name is matched without its closing period and trailing blanks, and Ldnmr comes
    // back in capitals. The null entry removes the line altogether, which yields DNL and not an
    // error.
    const Case cases[] = {
        {"     The noise metric is Ldnmr", "LDNMR", "dB", "HA"},
        {"     The noise metric is Ldnmr. ", "LDNMR", "dB", "HA"},
        {"     The noise metric is CNEL.", "CNEL", "dB", ""},
        {"     The noise metric is un-weighted SEL.", "SELU", "dB", ""},
        {"     The noise metric is Leq.", "LEQ24", "dB", ""},
        {nullptr, "DNL", "dB", ""},
    };
    for (const Case &c : cases) {
        const TESSAM_PointOfInterestDataset d = Read(Edited("The noise metric is", c.line));
        EXPECT_EQ(S(d.GetMetric()), c.code);
        EXPECT_EQ(S(d.GetMetricUnits()), c.units);
        // An empty name means there is no extra column. The check below relies on that: the first
        // character of "" is the terminating zero, so 0 is expected, while "HA" expects the
        // fixture's 5.1.
        EXPECT_EQ(S(d.GetFlightEventsExtraColumn1ValueName()), c.extra);
        // Percentages are read only for the metric that has them.
        EXPECT_EQ(Points(d)[0]->GetFlightEvents()[0].ExtraColumn1Value, *c.extra ? 5.1 : 0) << c.code;
    }
}

TEST_F(RivvelLogFileTest, DamagedLogsAreRefusedWithTheirReasons) {
    struct Case {
        const char *from, *to, *title, *description;
    };
    // The title tells the stage that failed: "LOG file" for the point count and metric, "POI file"
    // for the results. A count of -1 gives the same error as a missing line, whereas -2 is
    // accepted in CountsOfZeroOrBelowReadNoPoints. The replacement row with 58.x must keep its
    // column layout, since values are taken by column and this one has to land in columns 105
    // through 109.
    const Case cases[] = {
        {"Number of Specific points", nullptr, "Error reading LOG file",
         "The number of specific points could not be found."},
        {"Number of Specific points", "     Number of Specific points = -1", "Error reading LOG file",
         "The number of specific points could not be found."},
        {"The noise metric is", "     The noise metric is dBA.", "Error reading LOG file",
         "Unrecognized noise metric \"dBA\"."},
        {"SPECIFIC POINT RESULTS", nullptr, "Error reading POI file", "Specific Point Results not found."},
        {"Specific Point:  A VERY", "    Specific Point:  A VERY LONG", "Error reading POI file",
         "Unexpected specific point name \"A VERY LONG\"."},
        {"RV-10        58.3",
         "    ALPHA MOA                                     ALPHA LOW"
         "                                 RV-10        58.x",
         "Error reading POI file",
         "The text \"58.x\" cannot be interpreted as a floating point number.\n\nThis error occurred while "
         "attempting to read columns 105 through 109 of the line\n\"    ALPHA MOA"},
    };
    for (const Case &c : cases) {
        const std::string text = Edited(c.from, c.to);
        const KV_Exception e = Thrown([&] { Read(text); });
        EXPECT_EQ(S(e.GetName()), c.title) << c.from;
        // Compares only the beginning, because a description may go on, for instance with the rest
        // of the quoted log line.
        EXPECT_EQ(S(e.GetDescription()).substr(0, std::string(c.description).size()), c.description)
            << c.from;
    }
    // Four points in the name table, three point headers in the results.
    std::string four = Edited("Number of Specific points", "     Number of Specific points =  4");
    // The extra row makes the name table agree with the count of 4, so reading gets past it and
    // fails only when no fourth point header turns up before the end.
    four.insert(four.find("       35.30000"), "       35.40000  -116.50000     EXTRA\n");
    const KV_Exception e = Thrown([&] { Read(four); });
    EXPECT_EQ(S(e.GetName()), "Error reading POI file");
    EXPECT_EQ(S(e.GetDescription()), "Unexpected end of file.");
    // A count that is not wholly a number gives the integer conversion's own error.
    EXPECT_ANY_THROW(Read(Edited("Number of Specific points", "     Number of Specific points = 3x")));
}

TEST_F(RivvelLogFileTest, ANameTableCutShortStopsAtTheLastLine) {
    const std::string text = Edited("Number of Specific points", "     Number of Specific points = 99");
    // Keeps the text up to and including the first line that holds 35.30000. With 99 points
    // announced, the reader still wants more table rows when the text runs out.
    const std::string cut = text.substr(0, text.find("\n", text.find("35.30000")) + 1);
    const KV_Exception e = Thrown([&] { Read(cut); });
    EXPECT_EQ(S(e.GetName()), "Error reading POI file");
    EXPECT_EQ(S(e.GetDescription()), "Unexpected end of file.");
}

TEST_F(RivvelLogFileTest, CountsOfZeroOrBelowReadNoPoints) {
    for (const char *count : {"0", "-2"}) {
        // The temporary string behind c_str() lives until the end of this full expression, so the
        // pointer stays valid while Edited uses it. The point headers are still in the text but
        // yield no points.
        const TESSAM_PointOfInterestDataset d = Read(Edited(
            "Number of Specific points", (std::string("     Number of Specific points = ") + count).c_str()));
        EXPECT_TRUE(d.GetPoints().IsEmpty()) << count;
    }
}

TEST_F(RivvelLogFileTest, FileFormAppendsTheFileName) {
    ScratchDir dir;
    const std::string file = dir.File("broken.txt");
    WriteFile(file, Edited("SPECIFIC POINT RESULTS", nullptr));
    const KV_Exception e =
        Thrown([&] { TESSAM_ReadPointOfInterestDatasetFromRivvelLogFile(KV_FileName(K(file))); });
    // The file name comes after the original error text, so only the ending is compared.
    EXPECT_TRUE(
        S(e.GetDescription())
            .ends_with("\n\nThis error occurred while attempting to read point-of-interest data from the "
                       "Rivvel Log file '" +
                       file + "'"));
    // A log that cannot be opened has to name the file too, not just one that fails while being
    // read.
    const KV_Exception missing = Thrown(
        [&] { TESSAM_ReadPointOfInterestDatasetFromRivvelLogFile(KV_FileName(K(dir.File("none.txt")))); });
    EXPECT_NE(S(missing.GetDescription()).find("Rivvel Log file '"), std::string::npos);
}

TEST_F(RivvelLogFileTest, EveryTruncationReadsOrFailsCleanly) {
    const std::string text = ReadFile(Fixture("rivvel_small.txt"));
    // Tries each prefix from the empty text to the whole log. The total work grows with the square
    // of the fixture's size, so the fixture should stay small.
    for (size_t n = 0; n <= text.size(); ++n) {
        // Either outcome passes, but an exception that is not a KV_Exception escapes the handler
        // and fails the test.
        try {
            Read(text.substr(0, n));
        } catch (const KV_Exception &) {
        }
    }
}

} // namespace

// The function has to follow the reader's own treatment of names, or events could not be matched
// to their input: capitals, no leading blanks, at most 11 characters. "a-twelve-characters"
// becomes "A-TWELVE-CH", the TrackID that FieldsOfTheSmallLog reads from the log.
TEST(RivvelLogEventName, IsTheInputNameAsAnEventReadFromTheLogHoldsIt) {
    const struct {
        const char *input, *event;
    } cases[] = {{"MOAP", "MOAP"},
                 {"Mtrp low", "MTRP LOW"},
                 {"a-twelve-characters", "A-TWELVE-CH"},
                 {"  lead", "LEAD"},
                 {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(S(TESSAM_RivvelLogEventNameOf(c.input)), c.event) << c.input;
}
