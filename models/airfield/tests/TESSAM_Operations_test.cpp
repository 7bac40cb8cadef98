// The operations file reader: the tables it fills from the example case, its keyword handling, and
// every check that ends the run with its message at the offending line.
#include "TESSAM_Operations.h"
#include "TessamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessam;
using namespace tessam::test;

namespace {

// Feeds an edited copy of the example operations deck to TESSAM_ReadOperations and checks either
// the tables it fills or the message it stops with. SetUp loads the deck into `lines`, a test
// changes columns or whole lines there, and read() writes the result to the scratch directory and
// runs the reader on it. expectError builds on read() for the refused decks, and at() finds the
// line to edit by its prefix. One ProgramUnderTest serves all the reads of a test, so a test that
// reads repeatedly goes on with the same program object, while a new test starts afresh.
class Operations : public ::testing::Test {
protected:
    void SetUp() override {
        lines = readLines(fixture("demo.ops"));
        // Stands for the noise data that follow the operations in the combined file. It is the
        // last element of `lines`, so a test that builds its own tail has to remove it first.
        lines.push_back("FLIGHTNOISE");
        prog.p->run.opsfil = fixedWidth("case.opx", 12);
        // The reader builds its path from these two run fields, so they must lead to the same file
        // that read() writes through dir.file("case.opx").
        prog.p->run.ioPath = fixedWidth(dir.ioPath(), 243);
    }

    // Writes the current `lines` and runs the reader once, turning a TESSAM_Stop into the
    // `stopped` flag. Another kind of exception is not caught here and fails the test.
    void read() {
        writeLines(dir.file("case.opx"), lines);
        // The console gathers text across reads. Without clearing it, a message left by an earlier
        // case in the same test could satisfy the search of a later one.
        prog.console.str("");
        stopped = false;
        try {
            TESSAM_ReadOperations(*prog.p);
        } catch (const TESSAM_Stop &) {
            stopped = true;
        }
    }

    // Reads and expects the run to stop with `message` at (1-based) line `lineNumber`.
    void expectError(const std::string &message, size_t lineNumber) {
        read();
        // A failed ASSERT leaves only this helper, not the test that called it, so a loop over
        // cases goes on to its next case.
        ASSERT_TRUE(stopped) << message;
        const std::string text = prog.text();
        // The message must fill a whole console line: five blanks, the text, then the line end. A
        // message that goes on with further detail does not match its shorter beginning, so
        // callers must pass the full wording.
        EXPECT_NE(text.find("\n     " + message + "\n"), std::string::npos) << text;
        char number[64];
        std::snprintf(number, sizeof number, "line number >%5zu\n", lineNumber);
        EXPECT_NE(text.find(number), std::string::npos) << text;
        EXPECT_NE(text.find("     case.opx"), std::string::npos);
    }

    // Gives a 0-based index into `lines`, while the reader reports 1-based line numbers. That is
    // why the tests add 1 to an index before they compare it with a message.
    size_t at(const std::string &prefix, size_t from = 0) { return lineStarting(lines, prefix, from); }

    ScratchDir dir;
    ProgramUnderTest prog;
    std::vector<std::string> lines;
    bool stopped = false;
};

} // namespace

TEST_F(Operations, FillsTheTablesOfTheExample) {
    read();
    ASSERT_FALSE(stopped) << prog.text();
    const TESSAM_Case &c = prog.p->cs;
    EXPECT_EQ(trimRight(c.header.title), "EXAMPLE AIRFIELD CASE");
    EXPECT_EQ(trimRight(c.airfield.name), "EXAMPLE FIELD");
    EXPECT_FLOAT_EQ(c.airfield.elevation, 100);
    EXPECT_FLOAT_EQ(c.airfield.declination, -2);
    EXPECT_DOUBLE_EQ(c.airfield.lat, 35.2);
    ASSERT_EQ(c.nPoints, 2);
    // The tables of places, tracks, aircraft and profiles are used from index 1, but the segments
    // inside a track or profile start at 0. The four segments of flightProf[1] are therefore
    // seg[0] to seg[3].
    EXPECT_EQ(c.points[1].id, "SCHOOL    ");
    EXPECT_FLOAT_EQ(c.points[2].x, 12000);
    EXPECT_EQ(c.points[1].nrClosed, 25);
    ASSERT_EQ(c.nRunways, 1);
    EXPECT_FLOAT_EQ(c.runways[1].x2, 8000);
    EXPECT_FLOAT_EQ(c.runways[1].width, 150);
    EXPECT_EQ(c.nStaticPads, 1);
    ASSERT_EQ(c.nTracks, 2);
    EXPECT_EQ(c.tracks[1].type, kDeparture);
    EXPECT_EQ(c.tracks[2].type, kArrival);
    EXPECT_EQ(c.tracks[2].secId, "RW09      ");
    EXPECT_FLOAT_EQ(c.tracks[1].angle[1], 90);
    ASSERT_EQ(c.nFlightAircraft, 2);
    ASSERT_EQ(c.nFlightProfiles, 3);
    // An aircraft refers to its profiles by a first and a last index into flightProf, both
    // included. Of the three profiles, 1 and 2 belong to the first aircraft and 3 to the second.
    EXPECT_EQ(c.flightAc[1].firstProfile, 1);
    EXPECT_EQ(c.flightAc[1].lastProfile, 2);
    EXPECT_EQ(c.flightAc[2].firstProfile, 3);
    const TESSAM_FlightProfile &f = c.flightProf[1];
    EXPECT_EQ(f.id, "JETDEP    ");
    EXPECT_EQ(f.trackType, kDeparture);
    EXPECT_EQ(f.runupDuration, 30);
    EXPECT_FLOAT_EQ(f.day, 10);
    EXPECT_FLOAT_EQ(f.landingDisp, 1000);
    ASSERT_EQ(f.nSegments, 4);
    EXPECT_FLOAT_EQ(f.seg[3].alt, 6100);
    EXPECT_FLOAT_EQ(f.seg[3].power, 95);
    EXPECT_FLOAT_EQ(f.seg[3].speed, 160);
    EXPECT_EQ(f.seg[0].noiseId, "RMIL01    ");
    EXPECT_EQ(c.flightProf[3].type, kTransient);
    ASSERT_EQ(c.nStaticProfiles, 1);
    const TESSAM_StaticProfile &s = c.staticProf[1];
    EXPECT_FLOAT_EQ(s.heading, 270);
    ASSERT_EQ(s.nSegments, 2);
    EXPECT_FLOAT_EQ(s.seg[1].evening, 0.5f);
    EXPECT_FLOAT_EQ(s.seg[1].duration, 600);
    EXPECT_EQ(s.seg[1].noiseId, "RIDL01    ");
    EXPECT_EQ(c.staticAc[1].firstProfile, 1);
}

// Shows that a keyword is recognised in small letters, after an indent, and with further letters
// behind it, as in "points" for POINT.
TEST_F(Operations, KeywordsInSmallLettersIndentedOrLonger) {
    // The count is read from the normalised line, so an indented line carries it further right.
    lines[at("POINT")] = put("   points", 21, "  2");
    // This line has no indent, so its count stays in columns 18-20. In the line above, the three
    // leading blanks move the count to columns 21-23, which become 18-20 once the indent is
    // dropped.
    lines[at("TRACK")] = put("tracks", 18, "  2");
    read();
    ASSERT_FALSE(stopped) << prog.text();
    EXPECT_EQ(prog.p->cs.nPoints, 2);
    EXPECT_EQ(prog.p->cs.nTracks, 2);
}

// Each count is placed so that its last digit falls in column 20: "101" starts at 18, "51" at 19
// and "2001" at 17. A count placed elsewhere would test the column layout and not the limit.
TEST_F(Operations, TableLimits) {
    struct Case {
        const char *keyword;
        int col;
        const char *count;
        const char *message;
    } cases[] = {
        {"POINT", 18, "101", "Excessive no. of POINTS"},
        {"RUNWAY", 19, "51", "Excessive no. of runways"},
        {"TRACK", 18, "401", "Excessive no. of TRACKs"},
        {"FLIGHTAC", 18, "201", "Excessive no. of flight aircraft"},
        {"FLIGHTPROF", 17, "2001", "Excessive no. of Flight profiles"},
        {"STATICAC", 18, "201", "Excessive no. of static aircraft"},
        {"STATICPROF", 18, "501", "Excessive no. of static profiles"},
    };
    const std::vector<std::string> original = lines;
    for (const Case &c : cases) {
        lines = original;
        const size_t i = at(c.keyword);
        lines[i] = put(lines[i], c.col, c.count);
        // The refusal names the count line itself. The records below it are left as they are,
        // since the run must end before the reader gets to them.
        expectError(c.message, i + 1);
    }
    lines = original;
    lines.insert(lines.begin(), "VTOLPAD           51");
    expectError("Excessive no. of VTOLPADs", 1);
}

// A count is read from its declared columns at their full width. A full table of places reads whole
// (150 static pads and 100 navaids were read from their last two columns, as 50 and 0), and a count
// beyond a table is refused at its line rather than read as its last digits (POINT 1002 read as 2).
TEST_F(Operations, ACountIsReadAtTheFullWidthOfItsColumns) {
    const std::vector<std::string> original = lines;
    const size_t pad = at("PAD1");
    const struct {
        OPS_Table Table;
        const char *Keyword;
        // A pointer to member lets one loop check a different counter of TESSAM_Case for each kind
        // of place. It is applied to the case at the end of the loop.
        int TESSAM_Case::*Count;
    } places[] = {
        {OPS_Table::Points, "POINT", &TESSAM_Case::nPoints},
        {OPS_Table::NavAids, "NAVAID", &TESSAM_Case::nNavaids},
        {OPS_Table::VTOLPads, "VTOLPAD", &TESSAM_Case::nVtolPads},
        {OPS_Table::StaticPads, "STATICPAD", &TESSAM_Case::nStaticPads},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.Keyword);
        const int size = OPS_TableSizes::SizeOf(place.Table);
        lines = original;
        const std::string count = std::to_string(size);
        // Right-aligns the count so that it ends in column 20: for a size of 100, three digits
        // start at 21 - 3 = 18.
        std::vector<std::string> section{put(place.Keyword, 21 - static_cast<int>(count.size()), count)};
        // Builds as many records as the table holds by copying one sample record and giving each
        // copy its own identifier, P0, P1 and so on, in columns 1-10. The sample is found by its
        // index in `lines`, which is valid for `original` because `lines` has not been edited yet
        // in this pass.
        for (int k = 0; k < size; ++k)
            section.push_back(put(original[place.Table == OPS_Table::Points ? at("SCHOOL") : pad], 1,
                                  fixedWidth("P" + std::to_string(k), 10)));
        // In place of the example's own section, or first where it has none.
        const auto own = std::find_if(lines.begin(), lines.end(), [&](const std::string &line) {
            // The blank after the keyword keeps a longer word that begins the same way from being
            // taken for the section.
            return line.starts_with(std::string(place.Keyword) + " ");
        });
        size_t from = 0;
        if (own != lines.end()) {
            from = static_cast<size_t>(own - lines.begin());
            // Removes the header and its records, one line each. The number of records is read
            // from column 15 of the header on, so a POINT count of 2 erases three lines. Records
            // left behind would stand where the next keyword line is due and end the run.
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from),
                        lines.begin() +
                            static_cast<std::ptrdiff_t>(from + 1 + std::stoul(lines[from].substr(14))));
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(from), section.begin(), section.end());
        read();
        EXPECT_FALSE(stopped) << prog.text();
        // The member access binds first, so this reads the counter that place.Count points to.
        EXPECT_EQ(prog.p->cs.*place.Count, size);
    }
    const struct {
        const char *Keyword;
        const char *Count;
        const char *Message;
    } beyond[] = {
        {"POINT", "  1002", "Excessive no. of POINTS"},
        {"RUNWAY", "  1001", "Excessive no. of runways"},
        {"STATICPAD", "   151", "Excessive no. of STATICPADs"},
        {"TRACK", "  1002", "Excessive no. of TRACKs"},
        {"FLIGHTAC", "  1002", "Excessive no. of flight aircraft"},
        {"STATICAC", "  1001", "Excessive no. of static aircraft"},
    };
    for (const auto &c : beyond) {
        SCOPED_TRACE(c.Keyword);
        lines = original;
        const size_t i = at(c.Keyword);
        // Each text is six characters wide and fills columns 15-20, so it replaces the old count
        // completely. The counts are chosen so that their last digits would pass: RUNWAY 1001
        // would be 1 from its last two columns.
        lines[i] = put(lines[i], 15, c.Count);
        expectError(c.Message, i + 1);
    }
    // A segment count too: a track of 100 segments (the track's 101 points, which the model cannot
    // lay out), which the count's columns alone would give as 0 segments.
    lines = original;
    const size_t track = at("DEP09");
    lines[track] = put(lines[track], 65, "   100");
    expectError("Excessive no. of track segments", track + 1);
}

// Every place's geographic position: a longitude and a latitude of 19 columns, each followed by its
// hemisphere letter, from column 41 (from column 1 and 41 for a runway's two ends).
TEST_F(Operations, GeographicPositionsOfEveryPlace) {
    struct Geo {
        double lon;
        char lonHem;
        double lat;
        char latHem;
    };
    const auto text = [](const Geo &g) {
        char field[48];
        // Writes 19 + 1 + 19 + 1 = 40 characters, which with the ending null fit the 48 of the
        // buffer. One position fills columns 41-80 of a place's line, and two fill columns 1-80 of
        // the runway's second line.
        std::snprintf(field, sizeof field, "%19.12f%c%19.12f%c", g.lon, g.lonHem, g.lat, g.latHem);
        return std::string(field);
    };
    // The ten angles all differ, so a swapped longitude and latitude or a position stored with the
    // wrong place shows up. Each is a short binary fraction and survives the 12 written decimals
    // exactly.
    const Geo field{1.25, 'E', 2.5, 'S'}, school{3.125, 'W', 4.0625, 'N'}, pad{5.5, 'E', 6.75, 'N'},
        end1{7.125, 'W', 8.25, 'S'}, end2{9.375, 'E', 10.5, 'N'};
    // The airfield's position stands two lines below its keyword, and the runway's on the line
    // after its identifier. A point or a pad carries it on its own line.
    const size_t airfield = at("AIRFIELD") + 2, point = at("SCHOOL"), site = at("PAD1"), rwy = at("RW09") + 1;
    lines[airfield] = put(lines[airfield], 41, text(field));
    lines[point] = put(lines[point], 41, text(school));
    lines[site] = put(lines[site], 41, text(pad));
    lines[rwy] = put(lines[rwy], 1, text(end1) + text(end2));
    read();
    ASSERT_FALSE(stopped) << prog.text();
    const TESSAM_Case &c = prog.p->cs;
    const TESSAM_Runway &r = c.runways[1];
    const struct {
        const char *place;
        Geo read, written;
    } cases[] = {
        {"airfield", {c.airfield.lon, c.airfield.lonHem, c.airfield.lat, c.airfield.latHem}, field},
        {"point", {c.points[1].lon, c.points[1].lonHem, c.points[1].lat, c.points[1].latHem}, school},
        {"static pad",
         {c.staticPads[1].lon, c.staticPads[1].lonHem, c.staticPads[1].lat, c.staticPads[1].latHem},
         pad},
        {"runway start", {r.lon1, r.lon1Hem, r.lat1, r.lat1Hem}, end1},
        {"runway end", {r.lon2, r.lon2Hem, r.lat2, r.lat2Hem}, end2},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.place);
        EXPECT_DOUBLE_EQ(k.read.lon, k.written.lon);
        EXPECT_EQ(k.read.lonHem, k.written.lonHem);
        EXPECT_DOUBLE_EQ(k.read.lat, k.written.lat);
        EXPECT_EQ(k.read.latHem, k.written.latHem);
    }
    EXPECT_FLOAT_EQ(r.width, 150); // the column after the second end
}

// Angles under one degree as the case editor writes them: right-aligned in the 19 columns with
// the first one blank, more decimals than the 12 of the field's format.
TEST_F(Operations, GeographicPositionsUnderOneDegreeReadWhole) {
    const size_t point = at("SCHOOL"), rwy = at("RW09") + 1;
    // The longitude is one blank and 18 characters, which fill its 19 columns exactly and leave
    // the hemisphere letter in column 60. A field taken one column too short would lose the last
    // digit, and one too long would swallow the letter.
    lines[point] = put(lines[point], 41, " 0.0318969888827792E  51.46766722076345N");
    lines[rwy] = put(lines[rwy], 1,
                     "              32.45E 0.0062786505819284S"
                     " 0.0062786505819284W 0.0318969888827792S");
    read();
    ASSERT_FALSE(stopped) << prog.text();
    const TESSAM_Case &c = prog.p->cs;
    EXPECT_DOUBLE_EQ(c.points[1].lon, 0.0318969888827792);
    EXPECT_EQ(c.points[1].lonHem, 'E');
    EXPECT_DOUBLE_EQ(c.points[1].lat, 51.46766722076345);
    const TESSAM_Runway &r = c.runways[1];
    EXPECT_DOUBLE_EQ(r.lon1, 32.45);
    EXPECT_DOUBLE_EQ(r.lat1, 0.0062786505819284);
    EXPECT_EQ(r.lat1Hem, 'S');
    EXPECT_DOUBLE_EQ(r.lon2, 0.0062786505819284);
    EXPECT_EQ(r.lon2Hem, 'W');
    EXPECT_DOUBLE_EQ(r.lat2, 0.0318969888827792);
    EXPECT_EQ(r.lat2Hem, 'S');
    // The new text covers columns 1-80 only, so the width behind it must still read as before.
    EXPECT_FLOAT_EQ(r.width, 150);
}

// These counts stand inside a record and not on a keyword line, so each refusal names the header
// line that carries the count. The deck is restored before each edit, because a fault left in an
// earlier line would stop the run first.
TEST_F(Operations, PerRecordLimits) {
    const std::vector<std::string> original = lines;
    const size_t track = at("DEP09");
    lines[track] = put(lines[track], 59, "16");
    expectError("Excessive no. of track comment lines", track + 1);
    lines = original;
    const size_t prof = at("JETDEP") + 1;
    // A flight profile takes several lines, and its segment count is in columns 79-80 of the
    // second. The refused line is therefore the one after the profile's identifier.
    lines[prof] = put(lines[prof], 79, "31");
    expectError("Excessive no. of flight profile segments", prof + 1);
    lines = original;
    const size_t run = at("RUNUP1");
    lines[run] = put(lines[run], 59, "21");
    expectError("Excessive no. static profile segments", run + 1);
    lines = original;
    lines[1] = put(lines[1], 59, " 6");
    // This message ends the run like the others, since expectError requires the stop.
    expectError("Ignoring excessive OPS case description lines.", 2);
    lines = original;
    const size_t decl = at("AIRFIELD") + 4;
    lines[decl] = put(lines[decl], 29, "16");
    expectError("Excessive no. of airfield description lines", decl + 1);
}

TEST_F(Operations, FieldsThatCannotBeConverted) {
    struct Case {
        const char *line;
        // `offset` counts lines down from the one that starts with `line`. With JETDEP and 1 the
        // damage goes to the second line of that profile.
        size_t offset;
        int col;
        const char *text;
        const char *section;
        const char *field; // the field named with its columns, or none
    } cases[] = {
        {"CASE", 1, 27, "7.X", "CASE", nullptr},
        {"AIRFIELD", 2, 11, "    1..0  ", "AIRFIELD", "reference point X (ft) (columns 11-20)"},
        {"AIRFIELD", 8, 24, "7O.0", "AIRFIELD", nullptr},
        {"SCHOOL", 0, 21, "  3000.0Y ", "POINT", "Y (ft) (columns 21-30)"},
        {"RW09", 0, 41, "  8000,0  ", "RWYKEY", "second end's X (ft) (columns 41-50)"},
        {"PAD1", 0, 11, "   2000.0X", "STATICPAD", "X (ft) (columns 11-20)"},
        {"DEP09", 3, 41, "   1.0.0  ", "TRACK", nullptr},
        {"JETDEP", 1, 33, "  1O.000", "FLIGHTPROF", "day operations (columns 32-40)"},
        {"RUNUP1", 1, 23, " A", "STATICPROF", nullptr},
    };
    const std::vector<std::string> original = lines;
    for (const Case &c : cases) {
        lines = original;
        const size_t i = at(c.line) + c.offset;
        lines[i] = put(lines[i], c.col, c.text);
        // A case without a field expects the message to end right after the section name, because
        // expectError compares the whole line. If the reader began to name that field too, the
        // case would fail until its field text is filled in.
        expectError(std::string("Input format problem detected in ") + c.section +
                        (c.field ? std::string(": the ") + c.field + " does not read as a number" : ""),
                    i + 1);
    }
}

TEST_F(Operations, IdentifierCrossChecks) {
    const std::vector<std::string> original = lines;
    const size_t prof = at("JETDEP");
    lines[prof] = put(lines[prof], 21, "NOSUCHAC  ");
    // The aircraft is on the profile's first line and the track on its second, so the two refusals
    // name lines prof + 1 and prof + 2.
    expectError("Aircraft ID in flight profile not in aircraft ID list", prof + 1);
    lines = original;
    lines[prof + 1] = put(lines[prof + 1], 1, "NOTRACK   ");
    expectError("Track ID in profile not present in TRACK list", prof + 2);
    lines = original;
    const size_t run = at("RUNUP1");
    // A static profile has its aircraft in columns 11-20, where a flight profile has it in columns
    // 21-30.
    lines[run] = put(lines[run], 11, "RNOSUCH   ");
    expectError("Aircraft ID in static profile not in aircraft ID list", run + 1);
}

TEST_F(Operations, MissingEndAndMissingFile) {
    lines.erase(lines.begin() + static_cast<long>(at("ENDOPS")), lines.end());
    // Erasing from ENDOPS on also removes the FLIGHTNOISE line that SetUp added. The reader meets
    // the end of the file one line past the last, hence size + 1.
    expectError("Keyword ENDOPS was not found", lines.size() + 1);
    prog.p->run.opsfil = fixedWidth("absent.opx", 12);
    // This call bypasses read(), so the console still holds the text of the previous stop. The
    // check below looks for a message that only the absent file produces.
    EXPECT_THROW(TESSAM_ReadOperations(*prog.p), TESSAM_Stop);
    EXPECT_NE(prog.text().find("     File not found\n"), std::string::npos);
}

TEST_F(Operations, TypeCodesAndTurnDirections) {
    // Track types are matched as written; profile types after normalising.
    const size_t arr = at("ARR09");
    // A track type in small letters is not recognised and falls to the default, so this track must
    // come out as an arrival and not as a pattern. The blanks and small letters of the profile
    // type below do no harm.
    lines[arr] = put(lines[arr], 18, "pat");
    const size_t prop = at("PROPDEP");
    lines[prop] = put(lines[prop], 11, " civilian ");
    const size_t turn = at("DEP09") + 3;
    lines[turn] = put(lines[turn], 30, "l");
    const size_t straight = at("DEP09") + 2;
    lines[straight] = put(lines[straight], 24, " -12.5");
    read();
    ASSERT_FALSE(stopped) << prog.text();
    EXPECT_EQ(prog.p->cs.tracks[2].type, kArrival);
    EXPECT_EQ(prog.p->cs.flightProf[3].type, kCivilian);
    // The turn letter sets the sign: the same 90 degrees that read as 90 in the unedited deck
    // become -90 with an "l", here in small letters.
    EXPECT_FLOAT_EQ(prog.p->cs.tracks[1].angle[1], -90);
    EXPECT_FLOAT_EQ(prog.p->cs.tracks[1].angle[0], -12.5f); // blank letter keeps the written sign
    EXPECT_EQ(TESSAM_ProfileTypeCode("BASEDX    "), kBased);
    EXPECT_EQ(TESSAM_ProfileTypeCode("HELICOPTER"), kHelicopter);
    EXPECT_EQ(TESSAM_TrackTypeCode("ITF"), kInterfacility);
}

TEST_F(Operations, ProfilesOfOneAircraftSplitIntoRuns) {
    // Profiles A, A, B, A: aircraft A describes only its last run.
    const size_t prof = at("FLIGHTPROF");
    lines[prof] = put(lines[prof], 17, "   4");
    const size_t statics = at("STATICAC");
    // JETARR, a profile of the first aircraft, takes four lines. They are copied before the
    // insertion and go in right before STATICAC, so that the fourth profile follows the third
    // within the same section.
    const std::vector<std::string> extra = {lines[at("JETARR")], lines[at("JETARR") + 1],
                                            lines[at("JETARR") + 2], lines[at("JETARR") + 3]};
    lines.insert(lines.begin() + static_cast<long>(statics), extra.begin(), extra.end());
    read();
    ASSERT_FALSE(stopped) << prog.text();
    // A new run of the same aircraft replaces the range it had. Profiles 1 and 2 are still read
    // but lie outside the range 4 to 4, so code that goes by the range does not reach them.
    EXPECT_EQ(prog.p->cs.flightAc[1].firstProfile, 4);
    EXPECT_EQ(prog.p->cs.flightAc[1].lastProfile, 4);
    EXPECT_EQ(prog.p->cs.flightAc[2].firstProfile, 3);
}

TEST_F(Operations, ZeroCountSectionsAndRepeatedSections) {
    const std::vector<std::string> whole = lines;
    const size_t points = at("POINT");
    lines[points] = put(lines[points], 18, "  0");
    // The two point records must go along with the count. Left in place below a count of 0, they
    // would be refused as records standing where a keyword line is due.
    lines.erase(lines.begin() + static_cast<long>(points) + 1, lines.begin() + static_cast<long>(points) + 3);
    read();
    ASSERT_FALSE(stopped) << prog.text();
    EXPECT_EQ(prog.p->cs.nPoints, 0);
    // A second POINT section refills from index 1.
    lines = whole;
    const size_t end = at("ENDOPS");
    lines.insert(lines.begin() + static_cast<long>(end),
                 {put("POINT", 18, "  1"), put("TOWN", 11, "     100.0     200.0       0.0")});
    read();
    ASSERT_FALSE(stopped) << prog.text();
    EXPECT_EQ(prog.p->cs.nPoints, 1);
    EXPECT_EQ(prog.p->cs.points[1].id, "TOWN      ");
    // The second section overwrites only the entries it fills, so the old second point is still in
    // the table. nPoints alone tells which entries are valid, and a loop must not go beyond it.
    EXPECT_EQ(prog.p->cs.points[2].id, "FARM      ");
}

// Lines that belong to no section (a remark, a section meant for another model) are passed over as
// the keyword dispatch always did, and said: one warning for each run of them, naming its lines.
TEST_F(Operations, LinesOfNoSectionArePassedOverWithOneWarningPerRun) {
    lines.insert(lines.begin() + static_cast<long>(at("RUNWAY")), "# the noise monitors are in the survey");
    // Looked up after the first insertion, so the index already allows for the added remark.
    const size_t track = at("TRACK");
    // The blank line in the middle does not split the run: the three lines must give a single
    // warning that names the first and the last.
    lines.insert(lines.begin() + static_cast<long>(track), {"SURVEY NOTES", "", "   taken in the spring"});
    read();
    ASSERT_FALSE(stopped) << prog.text();
    const TESSAM_Case &c = prog.p->cs;
    EXPECT_EQ(c.nPoints, 2);
    EXPECT_EQ(c.nRunways, 1);
    EXPECT_EQ(c.nTracks, 2);
    EXPECT_EQ(c.nFlightProfiles, 3);
    const std::string text = prog.text();
    const std::string one =
        "Line " + std::to_string(at("RUNWAY")) + " belongs to no section and was passed over.";
    const std::string run = "Lines " + std::to_string(track + 1) + " to " + std::to_string(track + 3) +
                            " belong to no section and were passed over.";
    EXPECT_NE(text.find(one), std::string::npos) << text;
    EXPECT_NE(text.find(run), std::string::npos) << text;
    size_t warnings = 0;
    for (size_t k = text.find("*** WARNING FROM TESSAM ***"); k != std::string::npos;
         k = text.find("*** WARNING FROM TESSAM ***", k + 1))
        ++warnings;
    // Counts the warning headings, so that a warning for each line, which would give four, fails
    // even though both expected texts are present.
    EXPECT_EQ(warnings, 2u) << text;
}

// A line where a keyword line should stand that reads as a record: a count smaller than its
// records, or a missing keyword line. Passed over, the record would be lost.
TEST_F(Operations, ARecordWhereAKeywordLineShouldStandIsRefused) {
    const std::vector<std::string> whole = lines;
    // The wording depends on what is still due. After the first of two tracks or of three flight
    // profiles the reader expects another header, while after the last record of a section, such
    // as the single static profile, it expects a keyword line.
    struct Case {
        const char *what;
        const char *line;    // the line edited
        int column;          // where the text goes
        const char *text;    // what it becomes there
        const char *refused; // the line refused
        const char *message;
    } cases[] = {
        {"a point count one short", "POINT", 18, "  1", "FARM",
         "Input format problem detected in POINT: the line reads as a point, a navaid, a pad or a runway "
         "where a "
         "keyword line should stand (a keyword line is missing, or a count is smaller than its records)"},
        {"an aircraft count one short", "FLIGHTAC", 18, "  1", "FEXP02",
         "Input format problem detected in FLIGHTAC: the line reads as an aircraft where a keyword line "
         "should "
         "stand"},
        {"a static segment count one short", "RUNUP1", 59, " 1", "               70.00",
         "Input format problem detected in STATICPROF: the line reads as a static profile segment where a "
         "keyword line should stand"},
        {"a track's segment count one short", "DEP09 ", 69, " 1", "              5000.0",
         "Input format problem detected in TRACK: the line reads as a track segment where the next header "
         "should stand (the segment count above is smaller than its segments)"},
        {"a flight profile's segment count one short", "DEP09            0.0", 79, " 3",
         "             40000.0",
         "Input format problem detected in FLIGHTPROF: the line reads as a flight profile segment where the "
         "next header should stand"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        lines = whole;
        // The prefix has to be long enough to pick the right line: "DEP09 " finds the track, while
        // "DEP09" with its blanks and 0.0 finds the line of the flight profile that uses the
        // track.
        const size_t edited = at(k.line);
        lines[edited] = put(lines[edited], k.column, k.text);
        read();
        ASSERT_TRUE(stopped);
        const std::string text = prog.text();
        // Looks for the text anywhere, unlike expectError, so a case may give just the beginning
        // of a long message.
        EXPECT_NE(text.find(k.message), std::string::npos) << text;
        char number[64];
        // The search starts at the edited line, so a similar record further up, such as another
        // segment line that begins with the same blanks and number, is not taken for the refused
        // one.
        std::snprintf(number, sizeof number, "line number >%5zu\n", at(k.refused, edited) + 1);
        EXPECT_NE(text.find(number), std::string::npos) << text;
    }
}

// Without its ENDOPS line the noise data that follow are passed over to the end of the file, which
// then ends the run as the keyword dispatch says.
TEST_F(Operations, WithoutItsEndopsLineTheRunEndsWithoutEndops) {
    lines.erase(lines.begin() + static_cast<long>(at("ENDOPS")));
    // Drops the FLIGHTNOISE line from SetUp, because the lines added from the combined file begin
    // with their own.
    lines.pop_back();
    const std::vector<std::string> opx = readLines(fixture("demo.opx"));
    lines.insert(lines.end(), opx.begin() + static_cast<long>(lineStarting(opx, "FLIGHTNOISE")), opx.end());
    expectError("Keyword ENDOPS was not found", lines.size() + 1);
}

// The type texts are compared whole, as the reader leaves them (upper case, a profile type in its
// ten columns); any other text takes the default type.
TEST(OperationTypeCodes, EveryTextAndTheDefault) {
    // The comparison is exact in case and length: "pat" and "DEP " with its trailing blank both
    // fall to the default, an arrival.
    const std::pair<const char *, int> tracks[] = {
        {"PAT", kPattern}, {"DEP", kDeparture}, {"ITF", kInterfacility}, {"ARR", kArrival},
        {"XYZ", kArrival}, {"pat", kArrival},   {"DEP ", kArrival}};
    for (const auto &[text, code] : tracks)
        EXPECT_EQ(TESSAM_TrackTypeCode(text), code) << '"' << text << '"';
    // Padding counts here: "CIVILIAN" with its two trailing blanks gives kCivilian, while the bare
    // eight letters give the default, kBased. A caller must pass the full ten columns.
    const std::pair<const char *, int> profiles[] = {{"TRANSIENT ", kTransient},  {"CIVILIAN  ", kCivilian},
                                                     {"HELICOPTER", kHelicopter}, {"BASED     ", kBased},
                                                     {"CIVILIAN", kBased},        {"          ", kBased}};
    for (const auto &[text, code] : profiles)
        EXPECT_EQ(TESSAM_ProfileTypeCode(text), code) << '"' << text << '"';
}
