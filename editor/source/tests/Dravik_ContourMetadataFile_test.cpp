// The metadata file of a contour export: its layout, escapes, numbers and keywords, and that XML
// tools read it even when a case text holds control or Windows-1252 bytes.

#include "DravikTestSupport.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ContourMetadataSet.h"
#include "Dravik_RequiredChunks.h"

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KV_FileName.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Sets the datum and leaves the coordinate system code at its default, for which the writer gives
// a geographic description.
KVGIS_CoordinateSystemInputToken LongLatWGS84() {
    KVGIS_CoordinateSystemInputToken token;
    token.SetOptions_Global(KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    return token;
}

// Starts from the long/lat token so the datum stays WGS84, then selects UTM by its code. The
// hemisphere affects nothing but the false northing method.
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

class MetadataFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together give each test a folder of its own, even when
        // several test programs run at once.
        Folder = std::filesystem::temp_directory_path() /
                 ("metadata-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Folder);
        Dravik_InsureRequiredChunksPresent(Case);
        // The pointer refers to a chunk held by Case, so the tests change the case through it.
        Site = Dravik_GetSite(Case);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    // The file's lines, written for the box.
    std::vector<std::string> Write(KV_Rectangle<double> box = KV_Rectangle<double>(0, 0, 0, 0),
                                   const KVGIS_CoordinateSystemInputToken &system = LongLatWGS84()) {
        // Path and Whole are kept for Has and ExpectXmlReads, so a test must call Write before
        // either of them.
        Path = (Folder / "A - Contours.shp.xml").string();
        Dravik_WriteMetadataFile(KV_FileName(Path.c_str()), Case, box, system,
                                 KV_FileName((Folder / "A.grd").string().c_str()));
        std::ifstream in(Path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Whole = text.str();
        std::vector<std::string> lines;
        // getline drops the line ends and gives no extra empty line after a final newline. That is
        // why the last line can be the closing tag while Whole still ends in a newline.
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
    // The newlines on both sides make this match a whole line, indentation included. The first
    // line of the file can never match, because no newline comes before it.
    bool Has(const std::string &line) const { return Whole.find("\n" + line + "\n") != std::string::npos; }
    void ExpectXmlReads() const {
        // GTEST_SKIP returns from this helper and not from the test that called it, so the
        // remaining checks still run when xmllint is absent.
        if (std::system("command -v xmllint > /dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xmllint is not installed";
        }
        // The quotes are needed because the file name contains blanks.
        EXPECT_EQ(std::system(("xmllint --noout '" + Path + "'").c_str()), 0) << Whole;
    }

    std::filesystem::path Folder;
    std::string Path, Whole;
    Dravik_Case Case;
    Dravik_Chunk_Site *Site = nullptr;
};

// Changes a copy of the set and stores it back, which keeps the other elements. In the tests
// below, id 3 reaches the title, 6 the abstract and 14 the theme keywords.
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
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(lines.front(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(lines.back(), "</metadata>");
    EXPECT_EQ(Whole.back(), '\n');
    EXPECT_TRUE(Has("                <origin>Ann Lee, Noise Office</origin>"));
    EXPECT_TRUE(Has("                <themekey>Noise Contours</themekey>"));
    EXPECT_TRUE(Has("                <themekey>Sondrel</themekey>"));
    for (const char *bound : {"westbc", "eastbc", "northbc", "southbc"})
        EXPECT_TRUE(Has(std::string("                <") + bound + ">0.000000</" + bound + ">")) << bound;
    // The organisation stands inside the person's block, before the position.
    const size_t organisation = Whole.find("<cntorg>Noise Office</cntorg>");
    const size_t position = Whole.find("<cntpos>Analyst</cntpos>");
    // If either tag were missing, find would give npos, the largest value; a missing organisation
    // would therefore fail here.
    EXPECT_LT(organisation, position);
    EXPECT_LT(Whole.find("<title>Grid File, "), Whole.find("<metainfo>"));
    EXPECT_NE(Whole.find("<onlink>file://" + (Folder / "A.grd").string() + "</onlink>"), std::string::npos);
    ExpectXmlReads();
}

TEST_F(MetadataFile, BlocksGoOneLevelDeeperAndEscapesFollowTheForm) {
    // The abstract is written as a block: the carriage return and line feed become one line break,
    // each line is indented one level deeper, and the tab stays a tab.
    SetElement(Case, 6, "first\r\nsecond\tend");
    // The title is written on one line, so its tab becomes a character reference. The byte E9
    // becomes 233, its decimal value, while brackets and the hyphen stay as they are.
    SetElement(Case, 3, "a<b & 'c' \"d\"\t[x-y]\xE9");
    // Splitting at the commas gives five keywords: the blanks around contours are trimmed, and the
    // two empty ones at the end are kept.
    SetElement(Case, 14, "noise, contours ,DNL,,");
    // The rectangle is given as left, bottom, width and height. East is -0.0000001 + 2.25, which
    // rounds to 2.250000, and north is 30.5 + 1 = 31.5. West rounds to zero but keeps its minus
    // sign.
    Write(KV_Rectangle<double>(-1e-7, 30.5, 2.25, 1));
    EXPECT_TRUE(Has("            <abstract>\n                first\n                second\tend\n            "
                    "</abstract>"));
    EXPECT_TRUE(Has("                <title>a&#60;b &#38; &#39;c&#39; &#34;d&#34;&#9;[x-y]&#233;</title>"));
    for (const char *key : {"noise", "contours", "DNL"})
        EXPECT_TRUE(Has(std::string("                <themekey>") + key + "</themekey>")) << key;
    EXPECT_NE(Whole.find("<themekey>DNL</themekey>\n                <themekey></themekey>\n                "
                         "<themekey></themekey>"),
              std::string::npos);
    EXPECT_TRUE(Has("                <westbc>-0.000000</westbc>"));
    EXPECT_TRUE(Has("                <eastbc>2.250000</eastbc>"));
    EXPECT_TRUE(Has("                <northbc>31.500000</northbc>"));
    ExpectXmlReads();
}

TEST_F(MetadataFile, ControlBytesAreLeftOutAndWindows1252BytesBecomeTheirCharacters) {
    // The form feed disappears without leaving a blank. The Windows-1252 bytes 80, 93 and 94
    // become the Unicode numbers 8364, 8220 and 8221.
    Site->SetContact_Name("Ann\fLee \x80 \x93q\x94");
    const std::vector<std::string> lines = Write();
    EXPECT_TRUE(Has("                    <cntper>AnnLee &#8364; &#8220;q&#8221;</cntper>"));
    // The bytes are read as unsigned because a plain char may be signed, and a byte above 127
    // would then be negative and pass the check.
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
    // One declaration, at the very start, shows that the second write did not append to the first.
    EXPECT_EQ(Whole.find("<?xml"), 0u);
    EXPECT_EQ(Whole.find("<?xml", 1), std::string::npos);
}

TEST_F(MetadataFile, TheSpatialReferenceDescribesLongLatAndUTMZones) {
    Write();
    EXPECT_NE(
        Whole.find("        <horizsys>\n            <geograph>\n                <latres>0.000001</latres>\n"
                   "                <longres>0.000001</longres>\n                <geogunit>Decimal degrees"
                   "</geogunit>\n            </geograph>\n            <geodetic>\n"),
        std::string::npos);
    // Either spelling of the datum name is accepted; on failure the message shows the text from
    // the geodetic block on.
    EXPECT_TRUE(Has("                <horizdn>WGS 84</horizdn>") ||
                Has("                <horizdn>WGS84</horizdn>"))
        << Whole.substr(Whole.find("<geodetic>"), 300);
    EXPECT_TRUE(Has("                <semiaxis>6378137.0</semiaxis>"));
    // From the stored axes, not the defining flattening.
    EXPECT_TRUE(Has("                <denflat>298.257223560493</denflat>"));
    EXPECT_NE(Whole.find("            </geodetic>\n        </horizsys>\n    </spref>\n    <metainfo>"),
              std::string::npos);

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
