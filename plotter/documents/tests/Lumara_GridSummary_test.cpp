// The grid summary written for a grid document: what each part of a grid file turns into, the
// parts a grid without them leaves out, and the escaping of every text taken from the file. The
// summary is read back as markup text and as the document the engine parses from it.

#include "LumaraTestSupport.h"

#include "KVFO_DocumentStream.h"
#include "Lumara_GridSummary.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
using namespace lumara_test;

// Turns a grid tree into the summary's markup, has the engine parse it once, and hands back the
// raw markup, not the parsed text. Expected strings in the tests therefore contain tags and
// numeric character references. Each table case builds its tree, passes it through here and is
// checked by plain substring searches. The name is free text: it goes into the title of the
// summary and need not be a file on disk.
std::string Summary(const SRBGF_SectionTree &tree, const char *name = "site.grd") {
    KVFO_DocumentStream stream;
    Lumara_WriteGridSummary(stream, tree, name);
    stream.GetDocument(); // the markup must parse
    return Str(stream);
}

// A small grid of valid points in a local metric system, as MakeRangeTree makes it.
SRBGF_SectionTree WithSource(const std::function<void(SRBGF_Section &)> &fill) {
    // Three by three nodes give the 9 valid points, and the values 50 and 90 are the range that
    // the metric case looks for.
    SRBGF_SectionTree tree = MakeRangeTree(50, 90, 3);
    // The source section is filled before it joins the tree. Nothing here deletes it afterwards,
    // so once added it belongs to the tree.
    auto *source = new SRBGF_Section_SORC("Aircraft Noise");
    fill(*source);
    tree.AddAfterTITLSection(source);
    return tree;
}

// Gives a feature the short description that the summary lists as its name. It returns the pointer
// it was given, so that a new feature can be named inside the call that adds it to the grid.
SRBGF_Section *Named(SRBGF_Section *feature, const char *name) {
    feature->AddAsLastChild(new SRBGF_Section_DESS(name));
    return feature;
}

// One row of the table: a tree to summarise, the texts its markup must contain and the texts it
// must not contain. The initialisers rely on this field order, so the first brace list after the
// lambda is what must be found and the second what must not.
struct SummaryCase {
    const char *name;
    // A function rather than a finished tree: the tree is built inside the test body, not while
    // the table of cases is being set up.
    std::function<SRBGF_SectionTree()> grid;
    // Each text is searched from the start of the markup, so the order of this list says nothing
    // about the order of the parts in the summary.
    std::vector<const char *> present;
    std::vector<const char *> absent;
};

// GoogleTest finds this overload by the argument type and prints the case name in its messages.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const SummaryCase &c, std::ostream *out) {
    *out << c.name;
}

// Carries no state beyond the parameter, so cases cannot influence one another through the
// fixture.
class GridSummary : public testing::TestWithParam<SummaryCase> {};

TEST_P(GridSummary, WritesThePartsTheGridHolds) {
    const SummaryCase &c = GetParam();
    const std::string text = Summary(c.grid());
    // EXPECT rather than ASSERT, so that one run reports all the missing texts of a case together
    // with the markup they were looked for in.
    for (const char *p : c.present)
        EXPECT_NE(text.find(p), std::string::npos) << "missing: " << p << "\nin:\n" << text;
    // The match covers the whole markup, headings and tags included, so an entry here has to be a
    // text that no other part of the summary can bring in.
    for (const char *a : c.absent)
        EXPECT_EQ(text.find(a), std::string::npos) << "unexpected: " << a << "\nin:\n" << text;
}

const char *const Bold = "<kvfo_flowgroup font_weight='bold'>";

// The last argument builds the test names from the case names. GoogleTest requires these to be
// unique and made of letters, digits and underscores only, so a new row needs a name of that form.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridSummary,
    testing::Values(
        SummaryCase{
            "no_source_section",
            [] { return MakeRangeTree(50, 90, 3); },
            {"Summary of Grid site.grd", "Coordinate System", "Grid Point Statistics",
             "There are <kvfo_flowgroup font_weight='bold'>9</kvfo_flowgroup> valid data points"},
            {"Description of Grid", "Point of Contact", "Time and Date", "Program", "Other Attributes"}},
        SummaryCase{"empty_grid",
                    [] { return SRBGF_SectionTree(); },
                    {"This grid is empty.  It contains no valid data points."},
                    {"range in value", "Geographic limits"}},
        SummaryCase{"reference_point_at_zero_is_west_and_south",
                    [] {
                        SRBGF_SectionTree grid;
                        // Zero is neither east nor north here: longitude 0 and latitude 0 are
                        // expected as west and south. The rotation of 0.00001 is small enough to
                        // count as none, so the rotation line must be missing although the value
                        // is not exactly zero.
                        grid.AddBeforeENDFSection(
                            new SRBGF_Section_CART(0, 0, 10, 20, SRBGF_Section_CART::Unit_Meters, 0.00001));
                        return grid;
                    },
                    {"0&#176; west, 0&#176; south", "Reference point in local (X-Y) coordinates: "},
                    {"Rotation of X-Y"}},
        SummaryCase{"rotation_and_utm",
                    [] {
                        SRBGF_SectionTree grid;
                        // The sign turns into a word and the number is written without it: -75.5
                        // becomes 75.5 west, and 40.25 becomes 40.25 north.
                        grid.AddBeforeENDFSection(
                            new SRBGF_Section_CART(-75.5, 40.25, 0, 0, SRBGF_Section_CART::Unit_Feet, 12.5));
                        grid.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000, 0));
                        return grid;
                    },
                    {"75.5&#176; west, 40.25&#176; north", "12.5&#176; counterclockwise from east",
                     "UTM Zone: <kvfo_flowgroup font_weight='bold'>18<",
                     "False Easting: <kvfo_flowgroup font_weight='bold'>500,000</kvfo_flowgroup> m"},
                    {}},
        // A reference longitude held past 180 degrees is written as the meridian it names.
        SummaryCase{"reference_longitude_past_180_is_west",
                    [] {
                        SRBGF_SectionTree grid;
                        // 180.5 less a full turn of 360 is -179.5, hence 179.5 west. The number
                        // 180.5 itself must not appear anywhere.
                        grid.AddBeforeENDFSection(
                            new SRBGF_Section_CART(180.5, -17.25, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
                        return grid;
                    },
                    {"179.5&#176; west, 17.25&#176; south"},
                    {"180.5"}},
        // A southern-hemisphere false northing is written in full, as the false easting is.
        SummaryCase{"utm_false_northing_of_the_southern_hemisphere",
                    [] {
                        SRBGF_SectionTree grid;
                        // Seven zeros are where a shortest-form number format would switch to 1E7.
                        // The case asks for 10,000,000 with its separators and rules the exponent
                        // form out.
                        grid.AddBeforeENDFSection(new SRBGF_Section_UTMC(33, 500000, 10000000));
                        return grid;
                    },
                    {"False Easting: <kvfo_flowgroup font_weight='bold'>500,000</kvfo_flowgroup> m",
                     "False Northing: <kvfo_flowgroup font_weight='bold'>10,000,000</kvfo_flowgroup> m"},
                    {"1E7"}},
        // The grid holds its reference point in single precision: 35.2 is 35.2000008 as a double,
        // and is shown as the grid holds it.
        SummaryCase{"reference_point_as_the_grid_holds_it",
                    [] {
                        SRBGF_SectionTree grid;
                        // The casts through float give the section the values that single
                        // precision storage would yield. -86.5 is exact in binary and survives
                        // unchanged, while 35.2 is not, so the latitude is the one that tests the
                        // rounding.
                        grid.AddBeforeENDFSection(new SRBGF_Section_CART(double(-86.5f), double(35.2f), 0, 0,
                                                                         SRBGF_Section_CART::Unit_Feet, 0));
                        return grid;
                    },
                    {"86.5&#176; west, 35.2&#176; north"},
                    {"35.2000008", "35.200001"}},
        // A point attribute named as a longitude and latitude is one, whatever the grid's own
        // system (here X-Y in feet).
        SummaryCase{"long_lat_attribute_in_an_x_y_grid",
                    [] {
                        SRBGF_SectionTree grid;
                        // Makes X-Y in feet the grid's own system, so an attribute treated like an
                        // ordinary grid point would come out with x, y and ft. The absent texts
                        // catch that form.
                        grid.AddBeforeENDFSection(new SRBGF_Section_CART(double(-86.5f), double(35.2f), 0, 0,
                                                                         SRBGF_Section_CART::Unit_Feet, 0));
                        auto *source = new SRBGF_Section_SORC("Model");
                        // The point carries longitude as x and latitude as y. The attribute's name
                        // is what marks it as geographic, since nothing else in this grid does.
                        source->AddAsLastChild(new SRBGF_Section_ATRC(
                            "Reference Point Long/Lat", KV_Point<double>(double(-86.5f), double(35.2f))));
                        grid.AddAfterTITLSection(source);
                        return grid;
                    },
                    {"Reference Point Long/Lat = 86.5&#176; west, 35.2&#176; north"},
                    {"x: -86", "ft y:"}},
        SummaryCase{
            "metric_with_units_in_the_range",
            [] {
                SRBGF_SectionTree grid = MakeRangeTree(50, 90, 3);
                // The unit is expected once in the range sentence, after the upper value: "50" to
                // "90 dB".
                grid.AddAfterTITLSection(new SRBGF_Section_MTRC("DNL", "dB"));
                // The two thresholds lie well outside the data range of 50 to 90, so they add the
                // sentence about ignored values without making any of the nine points invalid.
                grid.AddAfterTITLSection(new SRBGF_Section_GTSH(-100, 200));
                return grid;
            },
            {"This grid contains <kvfo_flowgroup font_weight='bold'>DNL</kvfo_flowgroup> data in units of",
             "from <kvfo_flowgroup font_weight='bold'>50</kvfo_flowgroup> to "
             "<kvfo_flowgroup font_weight='bold'>90 dB</kvfo_flowgroup>.",
             "less than <kvfo_flowgroup font_weight='bold'>-100</kvfo_flowgroup> or greater than "
             "<kvfo_flowgroup font_weight='bold'>200</kvfo_flowgroup> are ignored.  They are treated"},
            {}},
        SummaryCase{"source_parts",
                    [] {
                        return WithSource([](SRBGF_Section &s) {
                            s.AddAsLastChild(new SRBGF_Section_DESS("Runway 04 departures"));
                            // Each line of the long description becomes a paragraph of its own.
                            // The first has 12 pt of space before it and the second 0 pt, which
                            // keeps them together as one block.
                            s.AddAsLastChild(new SRBGF_Section_DESL("first line\nsecond line"));
                            // The fifth text is the phone number and the last the e-mail address.
                            // Fields left empty must leave no label behind, which is why "fax " is
                            // among the absent texts.
                            s.AddAsLastChild(new SRBGF_Section_PERS("A. Analyst", "", "Range Office", "",
                                                                    "555", "", "a@example.org"));
                            // Persons are all listed, unlike dates and programs, of which one is
                            // shown. This one has nothing but a name and must still appear.
                            s.AddAsLastChild(new SRBGF_Section_PERS("B. Second", "", "", "", "", "", ""));
                            // Of the two dates only the second one added, which is also the later
                            // one, may be shown: 2026 is expected and 1999 is not.
                            s.AddAsLastChild(new SRBGF_Section_DATE(1, 1, 1999));
                            s.AddAsLastChild(new SRBGF_Section_DATE(5, 3, 2026));
                            // Written on the twelve-hour clock with two-digit minutes: 14 less 12
                            // is 2, so 14:07 becomes 2:07 PM.
                            s.AddAsLastChild(new SRBGF_Section_TIME(14, 7, 0));
                            s.AddAsLastChild(new SRBGF_Section_PROG("TESSAM", "tessam", 7.25));
                            // With two programs the first one is named and this one must not
                            // appear.
                            s.AddAsLastChild(new SRBGF_Section_PROG("SecondTool", "second", 1));
                            // Integer attributes are written without separators, as 1200, unlike
                            // the false easting, which is written as 500,000.
                            s.AddAsLastChild(new SRBGF_Section_ATRI("Operations", 1200));
                            s.AddAsLastChild(new SRBGF_Section_ATRS("Season", "Summer"));
                        });
                    },
                    {"Description of Grid", "<kvfo_flowgroup font_weight='bold'>Runway 04 departures<",
                     "block_space_before = '12 pt'>first line<", "block_space_before = '0 pt'>second line<",
                     "<kvfo_flowgroup font_weight='bold'>phone 555</kvfo_flowgroup>",
                     "<kvfo_flowgroup font_weight='bold'>e-mail a@example.org</kvfo_flowgroup>", "B. Second",
                     "This grid was created at <kvfo_flowgroup font_weight='bold'>2:07 PM<",
                     "2026</kvfo_flowgroup>.",
                     "created by <kvfo_flowgroup font_weight='bold'>TESSAM</kvfo_flowgroup> version "
                     "<kvfo_flowgroup font_weight='bold'>7.25</kvfo_flowgroup>.",
                     "Operations = 1200", "Season = Summer"},
                    {"1999", "SecondTool", "fax "}},
        SummaryCase{"program_without_version",
                    [] {
                        return WithSource([](SRBGF_Section &s) {
                            // A version of -2 stands for no version at all: the word is dropped
                            // and the sentence ends directly after the program's name.
                            s.AddAsLastChild(new SRBGF_Section_PROG("Tool", "tool", -2));
                        });
                    },
                    {"created by <kvfo_flowgroup font_weight='bold'>Tool</kvfo_flowgroup>."},
                    {" version "}},
        SummaryCase{
            "features_by_kind_and_category",
            [] {
                SRBGF_SectionTree grid = MakeRangeTree(50, 90, 3);
                KV_Array<KV_Point<double>> twelve(12);
                // A multi-point section counts with its number of points, so this single section
                // yields "12 features".
                grid.AddBeforeENDFSection(new SRBGF_Section_PNTM("School", 12, twelve));
                grid.AddBeforeENDFSection(
                    Named(new SRBGF_Section_PNTS("Church", KV_Point<double>(1, 1)), "St Mary"));
                // Categories are compared with their case, so "church" and "Church" get a line and
                // a count of 1 each. This one has no short description and is therefore listed as
                // "unnamed".
                grid.AddBeforeENDFSection(new SRBGF_Section_PNTS("church", KV_Point<double>(2, 2)));
                // A category without points is still listed. The plural starts above one, so the
                // expected text is "0 feature".
                grid.AddBeforeENDFSection(new SRBGF_Section_PNTM("Empty", 0, KV_Array<KV_Point<double>>()));
                auto *runway = new SRBGF_Section_LINS("Runway", KVCG_Line());
                // A feature below another section is not listed.
                runway->AddAsLastChild(new SRBGF_Section_PNTS("Hidden", KV_Point<double>(3, 3)));
                grid.AddBeforeENDFSection(runway);
                return grid;
            },
            {"This grid contains the following geographic features.", "Point Features", "Line Features",
             "<kvfo_flowgroup font_weight='bold'>12</kvfo_flowgroup> features of category "
             "<kvfo_flowgroup font_weight='bold'>School<",
             "<kvfo_flowgroup font_weight='bold'>1</kvfo_flowgroup> feature of category "
             "<kvfo_flowgroup font_weight='bold'>Church<",
             "<kvfo_flowgroup font_weight='bold'>1</kvfo_flowgroup> feature of category "
             "<kvfo_flowgroup font_weight='bold'>church<",
             "<kvfo_flowgroup font_weight='bold'>0</kvfo_flowgroup> feature of category "
             "<kvfo_flowgroup font_weight='bold'>Empty<",
             "block_left_indent = '+1.2 in'>St Mary<", "block_left_indent = '+1.2 in'>unnamed<"},
            {"Area Features", "Hidden"}},
        SummaryCase{"warnings_at_every_depth",
                    [] {
                        SRBGF_SectionTree grid = MakeRangeTree(50, 90, 3);
                        grid.AddBeforeENDFSection(new SRBGF_Section_WARN("Top warning"));
                        auto *feature = new SRBGF_Section_PNTS("Site", KV_Point<double>(1, 1));
                        // Warnings are collected from below other sections as well, whereas a
                        // feature in such a place is left out of the feature list.
                        feature->AddAsLastChild(new SRBGF_Section_WARN("Nested warning"));
                        grid.AddBeforeENDFSection(feature);
                        return grid;
                    },
                    {"This grid contains the following warnings.", ">Top warning<", ">Nested warning<"},
                    {}}),
    [](const testing::TestParamInfo<SummaryCase> &p) { return std::string(p.param.name); });

// Texts from the grid file are outside input: markup characters and 8-bit characters in them become
// numeric character references.
// A long-lat grid whose nodes run on east past 180 degrees has its limits from its western edge at
// 179.75 E to its eastern one 60 km on, past the antimeridian, not the long way round the globe.
TEST(GridSummaryLimits, AGridAcrossTheAntimeridianRunsFromItsWestToItsEastEdge) {
    KVFO_DocumentStream stream;
    Lumara_WriteGridSummary(stream, MakeLongLatConeTree(179.75, 10), "across.grd");
    const std::string text = Str(stream);
    const size_t west = text.find("long: 179.750000&#176; E");
    ASSERT_NE(west, std::string::npos) << text;
    // The search starts at the western limit, so the eastern one has to follow it in the text.
    // That edge lies near 180.32, and 360 less 180.32 gives 179.68 west. Only two decimals are
    // matched, as the rest depends on the exact cone width.
    const size_t east = text.find("long: 179.68", west);
    ASSERT_NE(east, std::string::npos) << text;
    // The matched "long: 179.68" has 12 characters and 4 more decimals follow, so the degree sign
    // starts at offset 16. The reference, a space and the letter make up the 8 characters
    // compared.
    EXPECT_EQ(text.substr(east + 16, 8), "&#176; W") << text.substr(east, 40);
}

TEST(GridSummaryEscaping, TextsFromTheFileCannotAddMarkup) {
    const SRBGF_SectionTree tree = WithSource([](SRBGF_Section &s) {
        s.AddAsLastChild(new SRBGF_Section_DESS("A <b>bold</b> & \"quoted\" 'text'"));
        // The attribute name tries to close its paragraph and open another, and the value holds
        // the single byte E9, which is 233 in decimal and must come out as that reference.
        s.AddAsLastChild(new SRBGF_Section_ATRS("x</kvfo_para><kvfo_para>", "caf\xE9"));
        s.AddAsLastChild(new SRBGF_Section_PERS("<script>", "", "", "", "", "", ""));
    });
    // The file name is checked as well, since it reaches the markup through the title.
    const std::string text = Summary(tree, "a&b <c>.grd");
    EXPECT_NE(text.find("A &#60;b&#62;bold&#60;/b&#62; &#38; &#34;quoted&#34; &#39;text&#39;"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("x&#60;/kvfo_para&#62;&#60;kvfo_para&#62; = caf&#233;"), std::string::npos) << text;
    EXPECT_NE(text.find("&#60;script&#62;"), std::string::npos);
    EXPECT_NE(text.find("Summary of Grid a&#38;b &#60;c&#62;.grd"), std::string::npos);
    // The summary's own tags never take these two forms, so a hit could only come from an input
    // text copied unescaped.
    EXPECT_EQ(text.find("<b>"), std::string::npos);
    EXPECT_EQ(text.find("<script>"), std::string::npos);
}

TEST(GridSectionListText, CutsLongDescriptionsAndJoinsLines) {
    // One character over the limit: 250 are kept and three dots are added. The "DESL - " prefix is
    // not counted in the 250.
    const std::string longText(251, 'x');
    EXPECT_EQ(Str(Lumara_GridSectionListText("DESL", KV_String(longText.c_str()))),
              "DESL - " + std::string(250, 'x') + "...");
    // Exactly at the limit, the text stays whole and gets no dots.
    EXPECT_EQ(Str(Lumara_GridSectionListText("DESL", KV_String(std::string(250, 'y').c_str()))),
              "DESL - " + std::string(250, 'y'));
    // A carriage return with its line feed counts as one break and gives one space, the same as a
    // lone line feed.
    EXPECT_EQ(Str(Lumara_GridSectionListText("DESL", "one\r\ntwo\nthree")), "DESL - one two three");
}

} // namespace
