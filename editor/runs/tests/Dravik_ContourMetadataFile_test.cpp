// The metadata file of a contour export: its layout, escapes, numbers and keywords, and that XML
// tools read it even when a case text holds control or Windows-1252 bytes.

#include "DravikTestSupport.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ContourMetadataSet.h"
#include "Dravik_RequiredChunks.h"
#include "SondrelTestProcess.h"

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KV_FileName.h"
#include "SondrelProgramText.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Sets the datum alone and leaves the coordinate system code at its default, which the writer
// describes as longitude and latitude in decimal degrees. Tests of other systems start from this
// token and then set a code and its options.
KVGIS_CoordinateSystemInputToken LongLatWGS84() {
    KVGIS_CoordinateSystemInputToken token;
    token.SetOptions_Global(KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    return token;
}

// Code 2 selects UTM. The hemisphere only changes the false northing: zone 14 gives 0 in the north
// and 1E7 in the south, with the same central meridian.
KVGIS_CoordinateSystemInputToken UTM(int32_t zone, bool south) {
    KVGIS_CoordinateSystemInputToken token = LongLatWGS84();
    token.SetCoordinateSystemCode(2);
    KVGIS_CoordinateSystemOptions_UTM utm;
    utm.SetZone(zone);
    utm.SetFalseNorthingMethod(
        south ? KVGIS_CoordinateSystemOptions_UTM::FalseNorthing_SouthernHemisphereDefault
              : KVGIS_CoordinateSystemOptions_UTM::FalseNorthing_NorthernHemisphereDefault);
    token.SetOptions_UTM(utm);
    return token;
}

// Each test changes Case through Site or SetElement, calls Write, then checks the text that Write
// left in Whole. The checks read that stored text, so a change to the case shows only after
// another Write.
class MetadataFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep folders apart when tests run at once in separate
        // processes.
        Folder = std::filesystem::temp_directory_path() /
                 ("metadata-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Folder);
        // The required chunks must be in the case before Site is fetched, since Site points at the
        // case's own chunk and every test writes through it.
        Dravik_InsureRequiredChunksPresent(Case);
        Site = Dravik_GetSite(Case);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    // The file's lines, written for the box.
    std::vector<std::string> Write(KV_Rectangle<double> box = KV_Rectangle<double>(0, 0, 0, 0),
                                   const KVGIS_CoordinateSystemInputToken &system = LongLatWGS84()) {
        Path = (Folder / "A - Contours.shp.xml").string();
        // The grid file A.grd is only named here and no test creates it; its path ends up in the
        // document's link.
        Dravik_WriteMetadataFile(KV_FileName(sondrel_test::ProgramText(Path).c_str()), Case, box, system,
                                 KV_FileName(sondrel_test::ProgramPath(Folder / "A.grd").c_str()));
        // Binary mode keeps line ends as they were written, so the checks compare the file's real
        // bytes.
        std::ifstream in(Path, std::ios::binary);
        std::stringstream text;
        // If the file is empty or can't be opened, nothing is inserted and the stream is marked as
        // failed. Whole is then empty and so is the list of lines.
        text << in.rdbuf();
        Whole = text.str();
        std::vector<std::string> lines;
        // getline drops the newline and gives no extra empty line after the last one. That is why
        // the last line can be "</metadata>" while the last character of Whole is a newline.
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
    // Matches complete lines, indentation included, so a wrong nesting level fails as surely as a
    // wrong value. The text may span several lines. The first line of the file can't be found this
    // way, as no newline stands before it.
    bool Has(const std::string &line) const { return Whole.find("\n" + line + "\n") != std::string::npos; }
    void ExpectXmlReads() const {
        // GTEST_SKIP returns from this helper alone: the caller's remaining checks still run, and
        // a failure among them still counts.
        if (!sondrel_test::HaveProgram("xmllint"))
            GTEST_SKIP() << "xmllint is not installed";
        EXPECT_EQ(sondrel_test::XmllintStatus(Path), 0) << Whole;
    }

    std::filesystem::path Folder;
    // Both belong to the latest Write; a second call in the same test replaces them.
    std::string Path, Whole;
    Dravik_Case Case;
    Dravik_Chunk_Site *Site = nullptr;
};

// Works on a copy of the metadata set, so the change reaches the case only when the set is stored
// back. The tests use 3 for the title, 6 for the abstract and 14 for the theme keywords, as the
// tags they expect show.
void SetElement(Dravik_Case &aCase, int id, const char *value) {
    Dravik_Chunk_Contours *contours = Dravik_GetContours(aCase);
    Dravik_ContourMetadataSet set = contours->GetContourMetadataSet();
    set.SetElementValue(static_cast<Dravik_MetadataElementIdType>(id), value);
    contours->SetContourMetadataSet(set);
}
} // namespace

TEST_F(MetadataFile, TheDefaultsGiveAReadableDocumentWithBothKeywordsAndContactsInOrder) {
    Site->SetContact_Name("Ann Lee");
    Site->SetContact_Organization("Noise Office");
    Site->SetContact_Position("Analyst");
    const std::vector<std::string> lines = Write();
    // An ASSERT, so that the test stops here before front() and back() are called on an empty
    // list.
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(lines.front(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(lines.back(), "</metadata>");
    EXPECT_EQ(Whole.back(), '\n');
    // The origin joins the contact's name and organisation with a comma; the position is not part
    // of it.
    EXPECT_TRUE(Has("                <origin>Ann Lee, Noise Office</origin>"));
    EXPECT_TRUE(Has("                <themekey>Noise Contours</themekey>"));
    EXPECT_TRUE(Has("                <themekey>Sondrel</themekey>"));
    // The default box is all zeros, and bounds are written with six decimals even when they are
    // whole numbers.
    for (const char *bound : {"westbc", "eastbc", "northbc", "southbc"})
        EXPECT_TRUE(Has(std::string("                <") + bound + ">0.000000</" + bound + ">")) << bound;
    // The organisation stands inside the person's block, before the position.
    const size_t organisation = Whole.find("<cntorg>Noise Office</cntorg>");
    const size_t position = Whole.find("<cntpos>Analyst</cntpos>");
    EXPECT_LT(organisation, position);
    EXPECT_LT(Whole.find("<title>Grid File, "), Whole.find("<metainfo>"));
    ExpectXmlReads();
    // The link names the grid as a reader of the document reads it (a name outside ASCII written as
    // character references).
    EXPECT_EQ(sondrel_test::ProgramOutput({"xmllint", "--xpath", "string(//onlink)", Path}),
              "file://" + (Folder / "A.grd").string() + "\n");
}

TEST_F(MetadataFile, BlocksGoOneLevelDeeperAndEscapesFollowTheForm) {
    // The abstract is a block: its tag stands at 12 spaces and each line of its text at 16. The CR
    // LF pair becomes one line break, and the tab stays a tab.
    SetElement(Case, 6, "first\r\nsecond\tend");
    // The title is a one-line value, so here the tab becomes &#9; instead. Markup characters and
    // quotes become decimal references, the brackets stay, and byte E9 becomes &#233;.
    SetElement(Case, 3, "a<b & 'c' \"d\"\t[x-y]\xE9");
    // The list is split at each comma and the spaces round a part are dropped. Five parts come
    // out: noise, contours, DNL and two empty ones, and the empty ones still get a themekey line
    // each.
    SetElement(Case, 14, "noise, contours ,DNL,,");
    // The last two numbers are width and height. East is -0.0000001 + 2.25 = 2.2499999, which
    // rounds to 2.250000, and north is 30.5 + 1 = 31.5. West rounds to zero but keeps its minus
    // sign.
    Write(KV_Rectangle<double>(-1e-7, 30.5, 2.25, 1));
    EXPECT_TRUE(Has("            <abstract>\n                first\n                second\tend\n            "
                    "</abstract>"));
    EXPECT_TRUE(Has("                <title>a&#60;b &#38; &#39;c&#39; &#34;d&#34;&#9;[x-y]&#233;</title>"));
    for (const char *key : {"noise", "contours", "DNL"})
        EXPECT_TRUE(Has(std::string("                <themekey>") + key + "</themekey>")) << key;
    // Has would find one empty keyword wherever it stood; this search shows that there are two,
    // directly after the last real one.
    EXPECT_NE(Whole.find("<themekey>DNL</themekey>\n                <themekey></themekey>\n                "
                         "<themekey></themekey>"),
              std::string::npos);
    EXPECT_TRUE(Has("                <westbc>-0.000000</westbc>"));
    EXPECT_TRUE(Has("                <eastbc>2.250000</eastbc>"));
    EXPECT_TRUE(Has("                <northbc>31.500000</northbc>"));
    ExpectXmlReads();
}

TEST_F(MetadataFile, ControlBytesAreLeftOutAndWindows1252BytesBecomeTheirCharacters) {
    // The form feed goes without a space in its place, so "Ann" and "Lee" join. In Windows-1252
    // byte 80 is the euro sign, U+20AC or 8364, and 93 and 94 are the curly quotes, 8220 and 8221.
    Site->SetContact_Name("Ann\fLee \x80 \x93q\x94");
    const std::vector<std::string> lines = Write();
    EXPECT_TRUE(Has("                    <cntper>AnnLee &#8364; &#8220;q&#8221;</cntper>"));
    // Pure ASCII is also valid UTF-8, so the declared encoding holds whatever bytes the case text
    // had. The loop takes unsigned char because a signed char above 127 would be negative and pass
    // the check.
    for (const std::string &line : lines)
        for (unsigned char c : line)
            EXPECT_LT(c, 128u) << line;
    ExpectXmlReads();
}

TEST_F(MetadataFile, ASecondWriteReplacesTheFirst) {
    Site->SetCaseName("First");
    Write();
    Site->SetCaseName("Second");
    Write();
    EXPECT_EQ(Whole.find("<title>First</title>"), std::string::npos);
    EXPECT_TRUE(Has("                <title>Second</title>"));
    // One declaration at the very start and no second one shows that the file was replaced and not
    // appended to.
    EXPECT_EQ(Whole.find("<?xml"), 0u);
    EXPECT_EQ(Whole.find("<?xml", 1), std::string::npos);
}

TEST_F(MetadataFile, TheSpatialReferenceDescribesLongLatAndUTMZones) {
    Write();
    // The geographic block with its resolution and units comes first, directly followed by the
    // geodetic model.
    EXPECT_NE(
        Whole.find("        <horizsys>\n            <geograph>\n                <latres>0.000001</latres>\n"
                   "                <longres>0.000001</longres>\n                <geogunit>Decimal degrees"
                   "</geogunit>\n            </geograph>\n            <geodetic>\n"),
        std::string::npos);
    // Either spelling of the datum's name is accepted. On failure the start of the geodetic block
    // is printed.
    EXPECT_TRUE(Has("                <horizdn>WGS 84</horizdn>") ||
                Has("                <horizdn>WGS84</horizdn>"))
        << Whole.substr(Whole.find("<geodetic>"), 300);
    EXPECT_TRUE(Has("                <semiaxis>6378137.0</semiaxis>"));
    // From the stored axes, not the defining flattening.
    EXPECT_TRUE(Has("                <denflat>298.257223560493</denflat>"));
    EXPECT_NE(Whole.find("            </geodetic>\n        </horizsys>\n    </spref>\n    <metainfo>"),
              std::string::npos);

    // A zone's central meridian is 6 times the zone less 183: 84 - 183 = -99 for zone 14 and 186 -
    // 183 = 3 for zone 31. The two rows for zone 14 differ only in the hemisphere, hence only in
    // the northing.
    const struct {
        int32_t Zone;
        bool South;
        const char *Longitude, *Northing;
    } zones[] = {{14, false, "-99", "0"}, {14, true, "-99", "1E7"}, {31, false, "3", "0"}};
    for (const auto &z : zones) {
        Write(KV_Rectangle<double>(0, 0, 0, 0), UTM(z.Zone, z.South));
        const std::string at = "                            <";
        EXPECT_TRUE(Has("                        <utmzone>" + std::to_string(z.Zone) + "</utmzone>"));
        EXPECT_TRUE(Has(at + "longcm>" + z.Longitude + "</longcm>")) << z.Zone;
        EXPECT_TRUE(Has(at + "latprjo>0.0</latprjo>"));
        EXPECT_TRUE(Has(at + "feast>500000</feast>"));
        EXPECT_TRUE(Has(at + "fnorth>" + z.Northing + "</fnorth>")) << z.Zone << z.South;
        EXPECT_TRUE(Has("                    <plandu>meters</plandu>"));
        ExpectXmlReads();
    }
}

namespace {
// The factor and format are the same for each name, so the units word in the document can only
// come from the name. "Feet", "ft", "foot" and "FT" all have to give "international feet".
KVPU_PhysicalUnits Units(const char *name) {
    return KVPU_PhysicalUnits(name, 1.0, "0.00");
}

template <class Options>
Options Projection(double longitude, double latitude, double east, double north, const char *units) {
    Options o;
    // An options type without a centre still compiles, because the call is discarded for it; the
    // longitude and latitude passed in are then ignored.
    if constexpr (requires { o.SetCenterLongAndLat(KV_Point<double>()); })
        o.SetCenterLongAndLat(KV_Point<double>(longitude, latitude));
    o.SetFalseEastingAndNorthing(KV_Point<double>(east, north));
    o.SetUnits(Units(units));
    return o;
}

// The lines from the projection's name to its units, at the levels of the document.
std::string MapProjectionLines(const char *name, const char *element,
                               const std::vector<std::pair<const char *, const char *>> &parameters,
                               const char *units) {
    // The text runs from the opening planar tag to the opening geodetic tag, so finding it as one
    // piece also proves that nothing else stands between them.
    std::string s = "            <planar>\n                <mapproj>\n                    <mapprojn>" +
                    std::string(name) + "</mapprojn>\n                    <" + element + ">\n";
    // Parameters are written in the order of the list and a tag may repeat, as the two standard
    // parallels need.
    for (const auto &[tag, value] : parameters)
        s += "                        <" + std::string(tag) + ">" + value + "</" + tag + ">\n";
    s +=
        "                    </" + std::string(element) +
        ">\n                </mapproj>\n                <planci>\n"
        "                    <plance>coordinate pair</plance>\n                    <coordrep>\n"
        "                        <absres>0.00001</absres>\n                        <ordres>0.00001</ordres>\n"
        "                    </coordrep>\n                    <plandu>" +
        units + "</plandu>\n                </planci>\n            </planar>\n            <geodetic>\n";
    return s;
}
} // namespace

TEST_F(MetadataFile, MapProjectionsWriteTheirParametersInTheStandardsOrder) {
    // Each projection has its own options type and setter, so a row carries a function that fills
    // the token, beside the name, tags and units word expected from it.
    const struct {
        int32_t Code;
        std::function<void(KVGIS_CoordinateSystemInputToken &)> Set;
        const char *Name, *Element;
        std::vector<std::pair<const char *, const char *>> Parameters;
        const char *Units;
    } cases[] = {
        {3,
         [](auto &t) {
             t.SetOptions_Orthographic(
                 Projection<KVGIS_CoordinateSystemOptions_Orthographic>(-96, 39.5, 1500000, 0, "Feet"));
         },
         "Orthographic",
         "orthogr",
         {{"longpc", "-96"}, {"latprjc", "39.5"}, {"feast", "1500000"}, {"fnorth", "0"}},
         "international feet"},
        {4,
         [](auto &t) {
             // The centre is given longitude first, but the document puts the latitude first, as
             // the standard parallel: (10, 45) becomes stdparll 45 and then longcm 10.
             t.SetOptions_Equirectangular(
                 Projection<KVGIS_CoordinateSystemOptions_Equirectangular>(10, 45, 0, 0, "Meters"));
         },
         "Equirectangular",
         "equirect",
         {{"stdparll", "45"}, {"longcm", "10"}, {"feast", "0"}, {"fnorth", "0"}},
         "meters"},
        {5,
         [](auto &t) {
             auto o = Projection<KVGIS_CoordinateSystemOptions_LambertConformalConic>(-96, 23, 0, 0, "ft");
             // The two standard parallels are not part of the shared helper. They come before the
             // centre in the document, first parallel first.
             o.SetFirstStandardParallel(33);
             o.SetSecondStandardParallel(45);
             t.SetOptions_LambertConformalConic(o);
         },
         "Lambert Conformal Conic",
         "lambertc",
         {{"stdparll", "33"},
          {"stdparll", "45"},
          {"longcm", "-96"},
          {"latprjo", "23"},
          {"feast", "0"},
          {"fnorth", "0"}},
         "international feet"},
        {6,
         [](auto &t) {
             t.SetOptions_LambertAzimuthalEqualArea(
                 Projection<KVGIS_CoordinateSystemOptions_LambertAzimuthalEqualArea>(-100, 45, 0, 0, "m"));
         },
         "Lambert Azimuthal Equal Area",
         "lamberta",
         {{"longpc", "-100"}, {"latprjc", "45"}, {"feast", "0"}, {"fnorth", "0"}},
         "meters"},
        {7,
         [](auto &t) {
             // Covers the number format: 0.123456789012 is cut to nine decimals, and twenty
             // thousand million is written as 2E10, while 1500000 in the first row stays in full.
             t.SetOptions_Stereographic(Projection<KVGIS_CoordinateSystemOptions_Stereographic>(
                 0.123456789012, -90, 2E10, 0, "yards"));
         },
         "Stereographic",
         "stereo",
         {{"longpc", "0.123456789"}, {"latprjc", "-90"}, {"feast", "2E10"}, {"fnorth", "0"}},
         "yards"},
        {8,
         [](auto &t) {
             auto o = Projection<KVGIS_CoordinateSystemOptions_AlbersConicalEqualArea>(-96, 23, 0, 0, "foot");
             o.SetFirstStandardParallel(29.5);
             o.SetSecondStandardParallel(45.5);
             t.SetOptions_AlbersConicalEqualArea(o);
         },
         "Albers Conical Equal Area",
         "albers",
         {{"stdparll", "29.5"},
          {"stdparll", "45.5"},
          {"longcm", "-96"},
          {"latprjo", "23"},
          {"feast", "0"},
          {"fnorth", "0"}},
         "international feet"},
        {9,
         [](auto &t) {
             // The document gives no centre for this projection, only the false easting and
             // northing, here a fraction and a negative number.
             t.SetOptions_WebMercator(
                 Projection<KVGIS_CoordinateSystemOptions_WebMercator>(0, 0, 1000.25, -2000, "Meter"));
         },
         "WebMercator",
         "webmercator",
         {{"feast", "1000.25"}, {"fnorth", "-2000"}},
         "meters"},
        {10,
         [](auto &t) {
             t.SetOptions_AzimuthalEquidistant(
                 Projection<KVGIS_CoordinateSystemOptions_AzimuthalEquidistant>(-77.5, 38.75, 10, 20, "FT"));
         },
         "Azimuthal Equidistant",
         "azimequi",
         {{"longcm", "-77.5"}, {"latprjo", "38.75"}, {"feast", "10"}, {"fnorth", "20"}},
         "international feet"},
    };
    for (const auto &c : cases) {
        // A fresh token for each row, so no options of an earlier projection are left in it.
        KVGIS_CoordinateSystemInputToken token = LongLatWGS84();
        token.SetCoordinateSystemCode(c.Code);
        c.Set(token);
        Write(KV_Rectangle<double>(0, 0, 0, 0), token);
        // The search starts at the horizsys tag, so it also shows that a projected system gets no
        // geographic block before its planar one.
        EXPECT_NE(
            Whole.find("        <horizsys>\n" + MapProjectionLines(c.Name, c.Element, c.Parameters, c.Units)),
            std::string::npos)
            << c.Code << "\n"
            << Whole.substr(Whole.find("<horizsys>"), 1200);
        EXPECT_NE(Whole.find("            </geodetic>\n        </horizsys>\n    </spref>\n"),
                  std::string::npos);
        ExpectXmlReads();
    }
}

TEST_F(MetadataFile, ACodeWithoutADescriptionWritesTheGeodeticModelAlone) {
    KVGIS_CoordinateSystemInputToken token = LongLatWGS84();
    token.SetCoordinateSystemCode(11);
    Write(KV_Rectangle<double>(0, 0, 0, 0), token);
    // The geodetic block directly follows the horizsys tag, so neither a geographic nor a planar
    // description was written for code 11.
    EXPECT_NE(Whole.find("    <spref>\n        <horizsys>\n            <geodetic>\n"), std::string::npos);
    ExpectXmlReads();
}

TEST_F(MetadataFile, TheLocalPlaneIsDescribedByItsOptionsAsABlock) {
    KVGIS_CoordinateSystemInputToken token = LongLatWGS84();
    token.SetCoordinateSystemCode(1);
    KVGIS_CoordinateSystemOptions_XY xy;
    xy.SetName("Base");
    xy.SetXName("East");
    xy.SetYName("North");
    // The two reference points pair a longitude and latitude with the user's own coordinates; both
    // appear in the description with their numbers in short form.
    xy.SetLongLatReferencePoint(KVGIS_Point(-97.5, 35.25));
    xy.SetUserReferencePoint(KVGIS_Point(100, 200));
    xy.SetXUnits(KVGIS_CoordinateSystemOptions_XY::GetFeetUnits());
    xy.SetYUnits(KVGIS_CoordinateSystemOptions_XY::GetFeetUnits());
    xy.SetRotationInDegrees(12.5);
    token.SetOptions_XY(xy);
    Write(KV_Rectangle<double>(0, 0, 0, 0), token);
    const std::string block = "                        ";
    // The description is the options' own text set as a block: each line moves in to 24 spaces and
    // keeps the four spaces it had itself. The text ends in two empty lines, which become lines of
    // indentation only, and the degree sign becomes &#176;.
    const std::string expected = "        <horizsys>\n            <planar>\n                <localp>\n       "
                                 "             <localpd>\n" +
                                 block + "XY Coordinate System Options    Name = Base\n" + block +
                                 "    XName, YName = East, North\n" + block +
                                 "    Long/Lat Reference Point = (-97.5, 35.25)\n" + block +
                                 "    User Reference Point = (100, 200)\n" + block +
                                 "    X Units = " + xy.GetXUnits().GetName().GetCharPtr() + "\n" + block +
                                 "    Y Units = " + xy.GetYUnits().GetName().GetCharPtr() + "\n" + block +
                                 "    Rotation = 12.5&#176;\n" + block + "\n" + block + "\n" +
                                 "                    </localpd>\n                    "
                                 "<localpgi></localpgi>\n                </localp>\n"
                                 "                <planci>\n";
    EXPECT_NE(Whole.find(expected), std::string::npos) << Whole.substr(Whole.find("<horizsys>"), 1200);
    EXPECT_TRUE(Has("                    <plandu>international feet</plandu>"));
    ExpectXmlReads();
}
