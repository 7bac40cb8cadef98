// The flight profile table against committed markup: a Tessam fixed-wing departure starting with
// a static run-up, an Orvat vectored-thrust departure, a Tessam helicopter arrival and an aircraft
// no model knows, with notes holding markup characters. The markup must also parse as a document.
// A table that differs is written into the working folder as <name>.actual. The departure's
// table is also drawn on a page, left in the build's demo folder.

#include "FlightProfileTestSupport.h"

#include "Dravik_FlightProfileTable.h"
#include "Dravik_Symbols.h"

#include "KVFO_DocumentStream.h"
#include "KVFO_ImageDocumentRenderer.h"
#include "KVIMGIO_ImageFile.h"
#include "KVXML_Tree.h"

#include <gtest/gtest.h>

#include "SondrelProgramText.h"
#include "w32_gdiplus.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
using Segment = Dravik_FlightProfileSegment;
using Token = Dravik_NoisefilePowerSettingToken;

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

// Runs the profile's own symbol handler inside the smallest document that can hold a table, and
// returns only the text the handler wrote. The wrapper therefore never reaches the committed
// files.
std::string Table(const Dravik_Chunk_FlightProfile *profile) {
    KVFO_DocumentStream stream;
    stream << "<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para>";
    // The offset is taken after the opening tags and the text is copied out before the closing
    // tags go in. In any other order the wrapper would end up in the returned table.
    const int32_t start = stream.GetLength();
    EXPECT_TRUE(profile->ProcessFlowObjectSymbol("PROFILESEGMENTTABLE", "", stream));
    const std::string table(stream.GetCharPtr() + start);
    stream << "</kvfo_para></kvfo_blockstream></kvfo_section></kvfo_document>";
    // Parsing has to wait until the closing tags are written. A note character that reached the
    // markup unescaped shows up here, whatever the committed text says.
    EXPECT_NO_THROW(stream.GetDocument());
    return table;
}

// Both files are opened in binary mode, so line ends are compared byte for byte. A committed file
// that can't be opened reads as empty, so a new table fails the test and leaves its .actual to
// start from.
void ExpectTable(const std::string &actual, const std::string &name) {
    std::ifstream in(std::string(SONDREL_TEST_DATA_DIR) + "/" + name + ".txt", std::ios::binary);
    std::ostringstream expected;
    expected << in.rdbuf();
    if (expected.str() != actual)
        std::ofstream(name + ".actual", std::ios::binary) << actual;
    EXPECT_EQ(actual, expected.str()) << name;
}

// Takes the segment by value and returns the changed copy, so points can be built inside an
// initializer list.
Segment Powered(Segment s, const Token &token) {
    s.SetNoisefilePowerSetting(token);
    return s;
}

// The rows' first cells, the point letters.
std::vector<std::string> Letters(const std::string &table) {
    std::vector<std::string> letters;
    // This must match the opening of a point's row exactly, line break included. If the table's
    // attributes change, no row is found and the list comes back empty.
    const std::string row = "<kvfo_row word_break_after='never'>\n<kvfo_flowcell justification='right'>";
    for (size_t at = table.find(row); at != std::string::npos; at = table.find(row, at + 1)) {
        const size_t start = at + row.size();
        // The cell's text runs up to the next tag: from "aa</kvfo_flowcell>" it takes "aa".
        letters.push_back(table.substr(start, table.find('<', start) - start));
    }
    return letters;
}
} // namespace

TEST(FlightProfileTable, ATessamFixedWingDepartureShowsItsRunupPowerFirst) {
    Dravik_Case &aCase = FreshCurrentCase();
    const Token approach(Token::PowerLevel_None, 1, Token::InterpolationCode_Unspecified);
    // Differs from the token of the two outer points, so a row showing its neighbour's power
    // setting would not match the committed table.
    const Token cruise(90, -1, Token::InterpolationCode_Variable);
    Segment second = Powered(Point({1000, 150, 160, Dravik_AltitudeReference_AGL}), cruise);
    // Left as it is, <to> would open an element that nothing closes, so the table has to escape
    // it.
    second.SetNotes("climb <to> 500 & hold");
    Dravik_Chunk_FlightProfile *p =
        AddProfile(aCase, example::TessamFixedWing,
                   {Powered(Point({0, 0, 0}), approach), second, Powered(Point({5000, 400, 250}), approach)},
                   AddTrack(aCase, Dravik_FlightTrackType_Departure, "D", {{10000, 0}}));
    ExpectTable(Table(p), "FlightProfileTable_TessamRunupDeparture");
}

TEST(FlightProfileTable, AnOrvatVectoredThrustProfileShowsItsConfigurationAndAngles) {
    Dravik_Case &aCase = FreshCurrentCase();
    std::vector<Segment> points = {Point({0, 0, 0}), Point({1200, 90, 180}), Point({4000, 300, 220})};
    // Values follow the index, so rows differ: power settings 85, 90, 95, left widths 0, 100, 200
    // and right widths 0, 150, 300. Roll is set on the middle point alone and thrust vector angle
    // on the first alone, so swapped columns or rows are noticed.
    for (size_t i = 0; i < points.size(); ++i) {
        points[i].SetOrvatPowerSetting(85 + 5.0 * i);
        points[i].SetOrvatAircraftConfiguration(i == 0 ? Dravik_Orvat_AircraftConfiguration_StaticRunup
                                                       : Dravik_Orvat_AircraftConfiguration_AfterburnerClean);
        points[i].SetYawAngle(3);
        points[i].SetRollAngle(i == 1 ? 12.5 : 0);
        points[i].SetThrustVectorAngle(i == 0 ? 90 : 0);
        points[i].SetLeftDispersionWidth(100 * i);
        points[i].SetRightDispersionWidth(150 * i);
    }
    Dravik_Chunk_FlightProfile *p =
        AddProfile(aCase, example::OrvatVectoredThrust, points,
                   AddTrack(aCase, Dravik_FlightTrackType_Departure, "D", {{10000, 0}}));
    ExpectTable(Table(p), "FlightProfileTable_OrvatVectoredThrust");
}

TEST(FlightProfileTable, ATessamHelicopterArrivalRunsBackwardsWithoutSpeedColumns) {
    Dravik_Case &aCase = FreshCurrentCase();
    const Token hover(Token::PowerLevel_None, -1, Token::InterpolationCode_Unspecified);
    Dravik_Chunk_FlightProfile *p =
        AddProfile(aCase, example::TessamHelicopter,
                   {Powered(Point({0, 0, 0}), hover), Powered(Point({800, 60, 60}), hover),
                    Powered(Point({3000, 200, 90}), hover)},
                   AddTrack(aCase, Dravik_FlightTrackType_Arrival, "A", {{10000, 0}}));
    const std::string table = Table(p);
    ExpectTable(table, "FlightProfileTable_TessamHelicopterArrival");
    // Letters come in the order of the rows, so lettering starts at the top row even though this
    // is an arrival.
    EXPECT_EQ(Letters(table), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(table.find("Speed"), std::string::npos);
}

TEST(FlightProfileTable, AnUnknownAircraftShowsDistanceHeightNotesAndClimbAngle) {
    Dravik_Case &aCase = FreshCurrentCase();
    Segment noted = Point({2500, 100, 200});
    noted.SetNotes("R&D <test>");
    // No track is given here, unlike in the tests above.
    Dravik_Chunk_FlightProfile *p = AddProfile(aCase, example::Unknown, {Point({0, 0, 200}), noted});
    ExpectTable(Table(p), "FlightProfileTable_Unrecognized");
    // Without notes anywhere there is no notes column.
    Dravik_Chunk_FlightProfile *plain =
        AddProfile(aCase, example::Unknown, {Point({0, 0, 200}), Point({2500})});
    EXPECT_EQ(Table(plain).find("Notes"), std::string::npos);
    // Without points only the heading row.
    Dravik_Chunk_FlightProfile *none = AddProfile(aCase, example::Unknown, {});
    const std::string empty = Table(none);
    // The last heading cell ends in a degree sign. With the row and table closing straight after
    // it, no point's row can stand between.
    const std::string tail = "&deg;</kvfo_flowcell>\n</kvfo_row>\n</kvfo_inlinetable>";
    // Stops the test before the subtraction below, which would wrap around for a shorter text and
    // make substr throw.
    ASSERT_GT(empty.size(), tail.size());
    EXPECT_EQ(empty.substr(empty.size() - tail.size()), tail);
    EXPECT_TRUE(Letters(empty).empty());
}

TEST(FlightProfileTable, RowsAfterTheTwentySixthRepeatTheirLetter) {
    Dravik_Case &aCase = FreshCurrentCase();
    std::vector<Segment> points;
    for (int i = 0; i < 27; ++i)
        points.push_back(Point({i * 100.0, 0, 200}));
    Dravik_Chunk_FlightProfile *p = AddProfile(aCase, example::Kaldo, points);
    const std::vector<std::string> letters = Letters(Table(p));
    // Must stop the test on a wrong count, since the lines below index up to 26.
    ASSERT_EQ(letters.size(), 27u);
    EXPECT_EQ(letters[0], "a");
    EXPECT_EQ(letters[25], "z");
    EXPECT_EQ(letters[26], "aa");
}

TEST(FlightProfileTable, TheTableLaysOutAndDrawsOnAPage) {
    Dravik_Case &aCase = FreshCurrentCase();
    const Token approach(Token::PowerLevel_None, 1, Token::InterpolationCode_Unspecified);
    Segment second = Powered(Point({1000, 150, 160, Dravik_AltitudeReference_AGL}), approach);
    second.SetNotes("climb <to> 500 & hold");
    Dravik_Chunk_FlightProfile *p =
        AddProfile(aCase, example::TessamFixedWing,
                   {Powered(Point({0, 0, 0}), approach), second, Powered(Point({5000, 400, 250}), approach)},
                   AddTrack(aCase, Dravik_FlightTrackType_Departure, "D", {{10000, 0}}));
    KVFO_DocumentStream stream;
    stream << "<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para>";
    // Calls the table function directly, without going through the symbol handler.
    Dravik_CreateFlightProfileTable(stream, p);
    stream << "</kvfo_para></kvfo_blockstream></kvfo_section></kvfo_document>";
    Gdiplus::GdiplusStartupInput in;
    ULONG_PTR token = 0;
    // GDI+ has to be running before anything draws with it. The inner block destroys the renderer
    // and the page image before the shutdown below.
    Gdiplus::GdiplusStartup(&token, &in, nullptr);
    {
        // A page 200 by 60 mm at 4 pixels a millimetre.
        KVFO_ImageDocumentRenderer pages(stream.GetDocument(), KV_Point<int32_t>(800, 240),
                                         KV_Point<double>(200, 60), 2);
        // Checked before page 0 is asked for; the whole table has to fit on one page.
        ASSERT_EQ(pages.GetNumPages(), 1);
        const KVIMG_Image page = pages.GetPageImage(0);
        EXPECT_FALSE(pages.HasFailed());
        int inked = 0;
        for (int32_t y = 0; y < page.GetHeight(); ++y)
            for (int32_t x = 0; x < page.GetWidth(); ++x)
                inked += page.GetPixelColor(x, y).GetRed() < 128;
        // A low bar, about half a percent of the 192,000 pixels of an 800 by 240 page: it tells a
        // drawn table from a blank page, not a right one from a wrong one.
        EXPECT_GT(inked, 1000);
        // Does nothing if the folder is already there; it must exist before the image is saved.
        std::filesystem::create_directories(std::string(SONDREL_SUITE_DIR) + "/../demo");
        KVIMGIO_SaveToFile_PNG(
            page, Name((std::string(SONDREL_SUITE_DIR) + "/../demo/dravik-flight-profile-table.png")));
    }
    Gdiplus::GdiplusShutdown(token);
}
