// The DAFIF import's reading and adding, on datasets that data/DAFIFDatasetGenerator.h writes
// around a reference point: the name fix-ups and magnetic variations, the VERSION file checks, the
// search radius (a point exactly on it offered, one a millimetre beyond not), the choices and the
// chunks of runways, VTOL pads, navigational aids and waypoints with their history texts, and the
// errors of damaged tables, which come before anything is added.

#include "../../tests/data/DAFIFDatasetGenerator.h"
#include "DravikCaseUserInterfaceTestSupport.h"
#include "DravikTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_ImportFromDAFIF.h"
#include "Dravik_RequiredChunks.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVGIS_ProjectionFamily.h"
#include "KV_Exception.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Dravik_ImportFromDAFIF;
namespace fx = dafif_fixture;

namespace {

// The program's text as the system's, to compare with paths and UTF-8 texts.
std::string Str(const KV_String &s) {
    return sondrel_test::SystemText(s.GetCharPtr());
}

// Longitude and latitude in degrees. The search plane has its origin here, so the x and y given to
// AtPlane are metres east and north of this point, and SetUp stores the same point as the site's
// reference point. The two must agree, or the points made for the edge of the search radius no
// longer lie on it.
constexpr double RefLon = -84.25, RefLat = 33.5;

// A fresh current case whose reference point is the fixture's, and a dataset folder of its own.
class DAFIFImport : public ::testing::Test {
protected:
    // The import works on shared state: the current case, the version file's name, the search
    // radius and its units. SetUp overwrites them before each test of the fixture, so a test may
    // change them and leave them changed. The required chunks must be in the new case before its
    // site is fetched and given the reference point.
    void SetUp() override {
        // The process id keeps apart test programs running at once, and the counter the tests of
        // one run. A folder of its own also means file names not met before, which matters because
        // a table once read is kept for its file.
        static int counter = 0;
        Root = std::filesystem::temp_directory_path() /
               ("dafif-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        // Process ids come round again, so a folder left by an interrupted run could bear this
        // name and add its tables to the test's. Where there is no such folder the call does
        // nothing.
        std::filesystem::remove_all(Root);
        Dravik_Case fresh;
        Dravik_InsureRequiredChunksPresent(fresh);
        Dravik_GetCurrentCase()->Copy(fresh);
        Dravik_GetSite(*Dravik_GetCurrentCase())->SetReferencePointLocation(KV_Point<double>(RefLon, RefLat));
        UseDataset(Root);
        // Ten kilometres, 10000 m, is the distance behind points such as AtPlane(10000, 0), which
        // lie on the radius, and AtPlane(10000.001, 0), which lies beyond it. Tests that change
        // the radius choose their own points to suit.
        SearchRadius = 10;
        SearchRadiusUnits = 1; // km
    }
    void TearDown() override { std::filesystem::remove_all(Root); }

    // Makes a folder the chosen dataset: the import has no argument for it but takes it from the
    // version file that GetVersionFile refers to. Just the VERSION file is written here; the test
    // writes the tables under the same root, before or after this call, as long as they are there
    // when first read.
    static void UseDataset(const std::filesystem::path &root) {
        fx::WriteFile(root / "VERSION", fx::VersionText(7));
        GetVersionFile() = KV_FileName(sondrel_test::ProgramPath(root / "VERSION").c_str());
    }

    // The long-lat of a point of the search plane, nudged inwards until the import's own
    // transformation puts it at or within the distance it had in the plane.
    static KV_Point<double> AtPlane(double x, double y) {
        // Centred on the reference point with no offset, so that the plane's distances from (0, 0)
        // are distances from the reference point. It has to match the plane behind
        // Get_DAFIF_To_XY_Transformation, against which the result is checked below.
        const KVGIS_CoordinateSystemOptions_LambertAzimuthalEqualArea options(
            KV_Point<double>(RefLon, RefLat), KV_Point<double>(0, 0),
            KVGIS_CoordinateSystem::GetBaseDistanceUnits());
        const KVGIS_CoordinateSystem plane = KVGIS_CreateCoordinateSystem_LambertAzimuthalEqualArea(
            options, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
        KV_Point<double> p =
            KVGIS_GetTransformation(plane, KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84))
                .Transform({x, y});
        // Squares are compared, which spares a square root and its rounding. For 10000 m the limit
        // is exactly 100000000; for 10000.001 m it is about 100000020, so the nudging stops while
        // that point is still beyond the radius.
        const double r2 = x * x + y * y;
        const KVGIS_CoordinateSystemTransformation toPlane = Get_DAFIF_To_XY_Transformation();
        // One step changes a coordinate by its last binary digit, about a nanometre on the ground,
        // so even 100000 steps come to roughly a tenth of a millimetre and cannot carry a point a
        // millimetre beyond the radius back onto it. At the reference point itself nextafter
        // returns the value unchanged, so AtPlane(0, 0) stays there until the loop runs out.
        for (int i = 0; i < 100000; ++i) {
            const KV_Point<double> q = toPlane.Transform(p);
            if (q.x * q.x + q.y * q.y <= r2)
                break;
            // The coordinate that reaches farther from the origin is moved, since a step along it
            // shortens the distance most. AtPlane(-10000, 0) moves in longitude, AtPlane(0, 10000)
            // in latitude.
            if (std::abs(x) >= std::abs(y))
                p.x = std::nextafter(p.x, RefLon);
            else
                p.y = std::nextafter(p.y, RefLat);
        }
        return p;
    }

    // Puts the id before the text, as in "-1 Xyz, Runway 09", so that one comparison of lists
    // checks ids, texts and their order together.
    static std::vector<std::string> Texts(const ChoiceList &choices) {
        std::vector<std::string> texts;
        for (const auto &c : choices)
            texts.push_back(std::to_string(c.Id) + " " + Str(c.Text));
        return texts;
    }

    // Takes the notes of the DAFIF import events and passes over events of other types. An Add
    // call that must leave one event is checked by comparing with a list of one text, which also
    // catches a second event.
    static std::vector<std::string> HistoryTexts() {
        std::vector<std::string> texts;
        for (auto it = Dravik_GetHistoryEvents(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment())
            if (it.Value()->GetEventType() == Dravik_HistoryEvent_ImportDAFIF)
                texts.push_back(Str(it.Value()->GetNotes()));
        return texts;
    }

    // Holds the test's dataset and its scratch files. Tests needing several datasets put them in
    // folders below it, so that TearDown removes those too.
    std::filesystem::path Root;
};

// The table pins these rules: a letter after a non-letter is a capital (hence "King'S"), the
// letters after it are small, and abbreviations such as AFB, NAS, AS and AAF stay capitals when
// they stand as a word after a blank. At the start of the name ("AS SALAM"), before a slash
// ("AFB/ANG") or within a longer word ("NASHVILLE") they are cased like other words.
TEST(DAFIFNames, FixUpNameCase) {
    // The bytes above 0x7F are accented letters in the program's own encoding. The literals with
    // "COLE" and "cole" are split after \xC9 because C and c are hexadecimal digits and would
    // otherwise be read as part of the escape.
    const struct {
        const char *In, *Out;
    } cases[] = {
        {"RIVER VALLEY AFB", "River Valley AFB"},
        {"PINE HILL NAS", "Pine Hill NAS"},
        {"LAKE SIDE-NORTH", "Lake Side-North"},
        {"ROCK CREEK AFB/ANG", "Rock Creek Afb/Ang"},
        {"KING'S FIELD", "King'S Field"},
        {"MAIN AF BASE", "Main AF Base"},
        {"NASHVILLE", "Nashville"},
        {"XYZ AS", "Xyz AS"},
        {"AS SALAM", "As Salam"},
        {"OLD \"TOWN\" AAF", "Old \"Town\" AAF"},
        {"OLD \"BRAVO\"", "Old \"Bravo\""},
        // Accented letters are cased as their own letters.
        {"A\xC9RO CLUB", "A\xE9ro Club"},
        {"\xC9"
         "COLE \xC0 S\xC3O PAULO",
         "\xC9"
         "cole \xC0 S\xE3o Paulo"},
        {"\x8CUVRE \x8AKODA", "\x8Cuvre \x8Akoda"},
        {"\xE9TANG", "\xC9tang"},
        {"", ""},
    };
    // Both sides pass through Str, so a failure prints readable UTF-8 instead of single bytes of
    // the program's encoding.
    for (const auto &c : cases)
        EXPECT_EQ(Str(FixUpNameCase(c.In)), Str(c.Out)) << Str(c.In);
}

// The text is a letter, three digits of degrees, two of minutes and one of tenths of a minute.
// "E012300" is 12 + 30/60 = 12.5 and "X001060" is 1 + 6/60 = 1.1: among these letters W alone
// makes the value negative. Text that is too short or has a letter among the digits is refused,
// while a character after the seventh is ignored.
TEST(DAFIFNames, MagneticVariation) {
    const struct {
        const char *Text;
        bool Valid;
        double Degrees;
    } cases[] = {
        {"E012300", true, 12.5},  {"W012300", true, -12.5},
        {"E000000", true, 0},     {"X001060", true, 1.1 + 0.0 / 600},
        {"W0123", false, 0},      {"E0A2300", false, 0},
        {"E0123009", true, 12.5},
    };
    for (const auto &c : cases) {
        // A value no row expects, so a call that reports success without storing a result fails
        // the comparison. For refused texts the stored value is left unchecked.
        double degrees = -99;
        EXPECT_EQ(ParseMagneticVariation(c.Text, degrees), c.Valid) << c.Text;
        if (c.Valid) {
            EXPECT_NEAR(degrees, c.Degrees, 1e-12) << c.Text;
        }
    }
}

// Two separate steps are tested. CheckVersionFile takes a file name and returns a message, empty
// when the file passes; ReadDAFIFEdition takes the text itself and throws when it cannot read the
// edition.
TEST_F(DAFIFImport, VersionFileChecksAndEdition) {
    const std::string path = (Root / "V").string();
    // 28 characters pass and 27 do not. The third text is long enough with its 31 characters but
    // has a blank as the eleventh, which refuses it. The text of edition 8 passes as well, so this
    // check does not tell editions apart.
    const struct {
        std::string Text;
        std::string Message;
    } cases[] = {
        {std::string(28, '1'), ""},
        {std::string(27, '1'), "is not a valid DAFIF ED 7 VERSION file."},
        {std::string(10, '1') + " " + std::string(20, '1'), "is not a valid DAFIF ED 7 VERSION file."},
        {fx::VersionText(8), ""},
    };
    for (const auto &c : cases) {
        fx::WriteFile(path, c.Text);
        // The same file is written anew for each row, so the check must look at the disk each time
        // and not remember an answer by name.
        const std::string message =
            Str(CheckVersionFile(KV_FileName(sondrel_test::ProgramText(path).c_str())));
        if (c.Message.empty())
            EXPECT_EQ(message, "") << c.Text;
        else
            EXPECT_EQ(message, "The file \"" + path + "\" " + c.Message) << c.Text;
    }
    EXPECT_EQ(Str(CheckVersionFile(KV_FileName(sondrel_test::ProgramPath(Root / "none").c_str()))),
              "The file \"" + (Root / "none").string() + "\" does not exist.");

    EXPECT_EQ(ReadDAFIFEdition(fx::VersionText(7).c_str()), 7);
    EXPECT_EQ(ReadDAFIFEdition(fx::VersionText(8).c_str()), 8);
    try {
        // 21 characters are too few to hold the edition. ADD_FAILURE records the failure without
        // throwing a KV_Exception, so the handler below runs just for the error of the call
        // itself.
        ReadDAFIFEdition(std::string(21, '0').c_str());
        ADD_FAILURE() << "a short file passed";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Bad Version File");
        EXPECT_EQ(Str(e.GetDescription()), "Bad Version File");
    }
}

// Units 0 are statute miles, 25 x 1609.344 m = 40233.6 m, and units 1 are kilometres. The values
// are shared variables and not arguments, so both must be set before the call.
TEST_F(DAFIFImport, SearchRadiusInMeters) {
    SearchRadius = 25;
    SearchRadiusUnits = 0;
    EXPECT_DOUBLE_EQ(GetSearchRadiusInMeters(), 40233.6);
    SearchRadius = 10;
    SearchRadiusUnits = 1;
    EXPECT_DOUBLE_EQ(GetSearchRadiusInMeters(), 10000);
}

// The search plane agrees with PROJ's Lambert azimuthal equal-area projection centred on the
// reference point, to a millimetre. The framework's projection takes long-lat on WGS 84 onto its
// fixed sphere of 6370997 m, so PROJ is given that sphere on both sides.
TEST_F(DAFIFImport, SearchPlaneAgreesWithProj) {
    const char *const cs2cs = "/usr/bin/cs2cs";
    // Without the program there is nothing to compare with, and the test counts as skipped, not as
    // failed. GTEST_SKIP leaves the test body at once.
    if (!std::filesystem::exists(cs2cs))
        GTEST_SKIP() << "cs2cs (proj-bin) is not installed";
    // The centre itself, a point due east, one to the north-west, and one to the south-east some
    // 150 km away, where a wrong sphere or a wrong kind of projection would show by far more than
    // a millimetre.
    const std::vector<KV_Point<double>> points = {
        {RefLon, RefLat}, {RefLon + 0.1, RefLat}, {RefLon - 0.3, RefLat + 0.2}, {RefLon + 1.2, RefLat - 0.9}};
    const std::string input = (Root / "points.txt").string();
    std::string text;
    for (const auto &p : points)
        text += fx::Number(p.x) + " " + fx::Number(p.y) + "\n";
    fx::WriteFile(input, text);
    char lon0[32], lat0[32];
    std::snprintf(lon0, sizeof lon0, "+lon_0=%.10f", RefLon);
    std::snprintf(lat0, sizeof lat0, "+lat_0=%.10f", RefLat);
    // Six decimals of a metre are asked for, well below the millimetre allowed in the comparison.
    // The sphere has to be named on the longitude-latitude side too; otherwise PROJ would first
    // convert from its default ellipsoid and the points would differ.
    const ProgramResult result =
        RunProgram(cs2cs, {"-f", "%.6f", "+proj=longlat", "+R=6370997", "+to", "+proj=laea", lon0, lat0,
                           "+x_0=0", "+y_0=0", "+R=6370997", "+units=m", input});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    std::istringstream lines(result.Output);
    const KVGIS_CoordinateSystemTransformation toPlane = Get_DAFIF_To_XY_Transformation();
    for (const auto &p : points) {
        // The program writes a height after x and y although the input has none. It is read to
        // keep the stream in step for the next point.
        double x = 0, y = 0, z = 0;
        ASSERT_TRUE(lines >> x >> y >> z) << result.Output;
        const KV_Point<double> ours = toPlane.Transform(p);
        EXPECT_NEAR(ours.x, x, 0.001) << p.x << " " << p.y;
        EXPECT_NEAR(ours.y, y, 0.001) << p.x << " " << p.y;
    }
}

// A name arrives whole from its table: its own quotes kept, a pair enclosing the whole cell taken off.
TEST_F(DAFIFImport, AirfieldNamesKeepTheirQuotes) {
    fx::Table t = fx::AirfieldTable();
    t.Rows = {
        fx::Airfield("A1", "OLD \"BRAVO\"", "", "", "10", "E000000", -84.0, 33.0),
        fx::Airfield("A2", "\"A\xC9RO CLUB\"", "", "", "10", "E000000", -84.1, 33.1),
    };
    fx::WriteTable(Root, t);
    std::vector<std::string> texts;
    for (const auto &a : GetTable_ARPT())
        texts.push_back(Str(GetAirfieldChoiceText(a)));
    // The list is sorted by the re-cased name, so the second row comes first. Its expected text
    // goes through Str because \xE9 is a byte of the program's encoding; the quotes in the other
    // name do not enclose the whole cell and therefore stay.
    EXPECT_EQ(texts, (std::vector<std::string>{Str("A\xE9ro Club"), "Old \"Bravo\""}));
}

// Of the four rows, A3 has no elevation and is left out without an error. The others are sorted by
// the name as shown, with digits before letters, so the order in the table plays no part in the
// positions used below.
TEST_F(DAFIFImport, AirfieldTableSortedByFixedUpNameAndSkipsRowsWithoutNumbers) {
    fx::Table t = fx::AirfieldTable();
    t.Rows = {
        fx::Airfield("A1", "ZULU FIELD", "ZUL", "KZUL", "1000", "E012300", -84.0, 33.0),
        fx::Airfield("A2", "1ST FIELD", "N", "", "12", "W012300", -84.1, 33.1),
        fx::Airfield("A3", "ALPHA AFB", "", "KALP", "", "E000000", -84.2, 33.2),
        fx::Airfield("A4", "BRAVO", "BRV", "", "20", "E000000", -84.3, 33.3),
    };
    fx::WriteTable(Root, t);
    const auto &table = GetTable_ARPT();
    ASSERT_EQ(table.size(), 3u);
    std::vector<std::string> texts;
    for (const auto &a : table)
        texts.push_back(Str(GetAirfieldChoiceText(a)));
    // An identifier is shown just where there is one. Here the FAA identifier "N" of the first
    // airfield counts as none, in the choice's text and later in the site's notes.
    EXPECT_EQ(texts, (std::vector<std::string>{"1st Field", "Bravo, FAA ID = BRV",
                                               "Zulu Field, FAA ID = ZUL, ICAO ID = KZUL"}));
    EXPECT_NEAR(table[0].MagneticVariation, -12.5, 1e-12);
    EXPECT_NEAR(table[2].MagneticVariation, 12.5, 1e-12);

    // Writes the airfield over the site's names, notes and reference point and records one history
    // event. The elevation is converted from feet: 1000 x 0.3048 = 304.8 m.
    SetSiteFromAirfield(table[2]);
    const Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
    EXPECT_EQ(Str(site->GetCaseName()), "Zulu Field");
    EXPECT_EQ(Str(site->GetSiteName()), "Zulu Field");
    EXPECT_EQ(Str(site->GetSiteNotes()), "FAA ID = ZUL\nICAO ID = KZUL");
    EXPECT_EQ(Str(site->GetReferencePointName()), "DAFIF Airfield Reference Point");
    EXPECT_NEAR(site->GetReferencePointLocation().x, -84.0, 1e-9);
    EXPECT_NEAR(site->GetReferencePointLocation().y, 33.0, 1e-9);
    EXPECT_NEAR(site->GetReferencePointElevation(), 304.8, 1e-9);
    EXPECT_NEAR(site->GetMagneticDeclination(), 12.5, 1e-12);
    EXPECT_EQ(HistoryTexts(),
              std::vector<std::string>{
                  "Imported Airfield Information from DAFIF\n\nSelected DAFIF airfield = Zulu Field\n"});

    // A second import into the same site has to clear the notes of the first: this airfield has no
    // identifier to show, and the identifiers of Zulu Field must not remain. The site pointer
    // fetched earlier is used again, so the import must change the site in place.
    SetSiteFromAirfield(table[0]);
    EXPECT_EQ(Str(site->GetSiteNotes()), "");
}

// Each damaged table ends the reading with an error naming the table's file and the row, and a
// later reading of the mended table succeeds.
TEST_F(DAFIFImport, DamagedTablesAreReportedWithFileAndRowAndReadAgainWhenMended) {
    struct Case {
        const char *What;
        std::function<void()> Write;
        std::string Expected;
    };
    // Rows are counted from the heading line, which is row 1. The first entry of Rows is therefore
    // row 2, and a damaged second entry is reported as row 3.
    const std::vector<Case> cases = {
        {"missing table", [] {}, "ARPT.TXT"},
        {"missing column",
         [this] {
             fx::Table t = fx::AirfieldTable();
             // Renames the heading of the magnetic variation, so the column the reader looks for
             // by name is gone. The error belongs to the heading line, row 1, and comes although
             // the table has no data at all.
             t.Columns[6] = "MAGVAR";
             fx::WriteTable(Root, t);
         },
         "The column \"MAG_VAR\" could not be found."},
        {"bad magnetic variation",
         [this] {
             fx::Table t = fx::AirfieldTable();
             t.Rows = {fx::Airfield("A1", "ONE", "", "", "10", "E012300", -84, 33),
                       fx::Airfield("A2", "TWO", "", "", "10", "W0123", -84, 33)};
             fx::WriteTable(Root, t);
         },
         "Illegal magnetic variation \"W0123\""},
        {"elevation out of range",
         [this] {
             // 100000 ft can be read as a number but lies outside the range accepted for an
             // elevation. Such a row ends the reading, unlike a row with an empty elevation, which
             // is just left out.
             fx::Table t = fx::AirfieldTable();
             t.Rows = {fx::Airfield("A1", "ONE", "", "", "100000", "E012300", -84, 33)};
             fx::WriteTable(Root, t);
         },
         "out of range"},
        {"a row with too few cells",
         [this] {
             // The middle row stops after its seventh cell, and the reader needs the ninth. The
             // good row after it shows that the reader does not pass over the damaged one and go
             // on.
             fx::Table t = fx::AirfieldTable();
             t.Rows = {fx::Airfield("A1", "ONE", "", "", "10", "E012300", -84, 33),
                       {"A2", "TWO", "XX", "", "", "10", "E012300"},
                       fx::Airfield("A3", "THREE", "", "", "10", "E012300", -84, 33)};
             fx::WriteTable(Root, t);
         },
         "Not enough columns in current row.  The current row only contains 7 columns, but an attempt was "
         "made to read column number 9."},
        {"a table cut in the middle of a row",
         [this] {
             fx::Table t = fx::AirfieldTable();
             t.Rows = {fx::Airfield("A1", "ONE", "", "", "10", "E012300", -84, 33),
                       fx::Airfield("A2", "TWO", "", "", "10", "E012300", -84, 33),
                       fx::Airfield("A3", "THREE", "", "", "10", "E012300", -84, 33)};
             const std::string text = fx::TableText(t);
             // The last "XX" cell belongs to the third airfield, so the cut leaves that line as
             // "A3" and "THREE", the two cells the message speaks of, in row 4.
             fx::WriteFile(fx::TablePath(Root, t.RelativePath), text.substr(0, text.rfind("\tXX\t")));
         },
         "Not enough columns in current row.  The current row only contains 2 columns"},
    };
    for (const Case &c : cases) {
        // Leaves the first case without a table and makes sure the others read just what they
        // write. The cases share one file name, so a reading that failed must not be kept for that
        // file.
        std::filesystem::remove_all(Root / "DAFIFT");
        c.Write();
        try {
            GetTable_ARPT();
            ADD_FAILURE() << c.What << " read";
        } catch (const KV_Exception &e) {
            const std::string all = Str(e.GetName()) + "\n" + Str(e.GetDescription());
            EXPECT_NE(all.find(c.Expected), std::string::npos) << c.What << ": " << all;
            EXPECT_NE(all.find("ARPT.TXT"), std::string::npos) << c.What << ": " << all;
            // A row number is required for the cases whose place in the table is definite; for the
            // missing table and the elevation the file name is enough here.
            if (std::string(c.What) == "missing column") {
                EXPECT_NE(all.find("row 1"), std::string::npos) << all;
            }
            if (std::string(c.What) == "bad magnetic variation" ||
                std::string(c.What) == "a row with too few cells") {
                EXPECT_NE(all.find("row 3"), std::string::npos) << all;
            }
            if (std::string(c.What) == "a table cut in the middle of a row") {
                EXPECT_NE(all.find("row 4"), std::string::npos) << all;
            }
        }
    }
    // Same dataset and same file name as the failed readings. A reader that had kept an empty or
    // half-read table from them would not return the one airfield.
    fx::Table t = fx::AirfieldTable();
    t.Rows = {fx::Airfield("A1", "ONE", "", "", "10", "E012300", -84, 33)};
    fx::WriteTable(Root, t);
    EXPECT_EQ(GetTable_ARPT().size(), 1u);
}

// An airfield whose magnetic variation or place the site would be refused with when next opened ends the
// reading of the table, naming the table, the row, the field, the value and the limits; one at the
// limits becomes the site's declination as written.
TEST_F(DAFIFImport, AVariationOrPlaceBeyondTheLimitsOfTheSitePageStopsTheImport) {
    struct Case {
        const char *Variation;
        double Longitude, Latitude;
        // Empty for an airfield that imports.
        std::string Message;
        double Declination;
    };
    // The limits themselves are allowed, on both sides and for all three values. One step beyond
    // is refused: "E180006" has six tenths of a minute, 180 + 0.6/60 = 180.01 degrees. "W200000"
    // has the right form, so it passes the parsing and is stopped by the range.
    const Case cases[] = {
        {"E180000", -84, 33, "", 180.0},
        {"W180000", 180, -90, "", -180.0},
        {"E180006", -84, 33,
         "The magnetic variation 180.01\xB0 is out of range: the value must be between -180 and 180\xB0.",
         0.0},
        {"W200000", -84, 33,
         "The magnetic variation -200\xB0 is out of range: the value must be between -180 and 180\xB0.", 0.0},
        {"E000000", -180.5, 33,
         "The longitude -180.5\xB0 is out of range: the value must be between -180 and 180\xB0.", 0.0},
        {"E000000", -84, 90.5,
         "The latitude 90.5\xB0 is out of range: the value must be between -90 and 90\xB0.", 0.0},
    };
    for (const Case &c : cases) {
        // The trace names just the variation, which two of the refused rows share; the message
        // printed with a failure tells them apart.
        SCOPED_TRACE(c.Variation);
        // A dataset of its own, as the table read is kept for its file.
        const std::filesystem::path dataset = Root / std::to_string(&c - cases);
        fx::Table t = fx::AirfieldTable();
        t.Rows = {fx::Airfield("A1", "ONE", "", "", "10", c.Variation, c.Longitude, c.Latitude)};
        fx::WriteTable(dataset, t);
        UseDataset(dataset);
        try {
            const auto &table = GetTable_ARPT();
            if (!c.Message.empty()) {
                ADD_FAILURE() << "the table was read";
                continue;
            }
            ASSERT_EQ(table.size(), 1u);
            SetSiteFromAirfield(table[0]);
            // Exact equality is wanted here: a variation at the limit must arrive as 180 or -180,
            // without a rounding error that would put it outside the range when the case is opened
            // again.
            EXPECT_DOUBLE_EQ(Dravik_GetSite(*Dravik_GetCurrentCase())->GetMagneticDeclination(),
                             c.Declination);
            EXPECT_DOUBLE_EQ(table[0].Location.x, c.Longitude);
            EXPECT_DOUBLE_EQ(table[0].Location.y, c.Latitude);
        } catch (const KV_Exception &e) {
            const std::string all = Str(e.GetName()) + "\n" + Str(e.GetDescription());
            // A row with an empty message should have been imported, so for it an exception is
            // itself the failure.
            EXPECT_FALSE(c.Message.empty()) << all;
            // The description is in the system's text, the degree sign as UTF-8.
            EXPECT_NE(all.find(sondrel_test::SystemText(c.Message.c_str())), std::string::npos) << all;
            EXPECT_NE(all.find("ARPT.TXT"), std::string::npos) << all;
            EXPECT_NE(all.find("row 2"), std::string::npos) << all;
        }
    }
}

// Folder and file names in lower case are found, and column names match whatever their case.
// Points added under a name an object of their type already bears (in the case, or another point
// chosen with them) are listed and asked about first, in the words of the case-file import; Cancel
// adds nothing and OK adds them all.
TEST_F(DAFIFImport, PointsOfANameTheCaseHoldsAreNamedAndAskedAbout) {
    // The whole expected report: the title line, the question and an empty line, to which each row
    // adds its list of names. Line breaks and double blanks are compared too, so a change of the
    // wording has to be made here as well.
    const std::string question = "Objects of the Same Name\n"
                                 "The objects below would be imported under names that objects of their "
                                 "type in the\nDravik case (or other imported objects) already bear, so "
                                 "that the case would hold\ntwo objects of each name.  Press OK to import "
                                 "them all the same, or Cancel to import\nnothing.\n\n";
    enum Kind { NavAids, Waypoints };
    // The row without held names is given Cancel as its answer, yet both points are added: without
    // a clash nothing is asked. In the row that holds ABC and chooses KES twice, the clash is
    // between the chosen points themselves, and the name is listed once.
    const struct {
        Kind What;
        Dravik_Answer Answer;
        std::vector<std::string> Held;   // the case's names before
        std::vector<std::string> Chosen; // the idents imported
        std::string Asked;
        std::vector<std::string> After; // the case's names afterwards, sorted
    } cases[] = {
        {NavAids,
         Dravik_Answer::Cancel,
         {"KES"},
         {"KES", "ABC"},
         question + "    Navigational Aids: KES\n",
         {"KES"}},
        {NavAids,
         Dravik_Answer::OK,
         {"KES"},
         {"KES", "ABC"},
         question + "    Navigational Aids: KES\n",
         {"ABC", "KES", "KES"}},
        {NavAids, Dravik_Answer::Cancel, {}, {"KES", "ABC"}, "(none)", {"ABC", "KES"}},
        {NavAids,
         Dravik_Answer::Cancel,
         {"ABC"},
         {"KES", "KES"},
         question + "    Navigational Aids: KES\n",
         {"ABC"}},
        {Waypoints, Dravik_Answer::Cancel, {"W1"}, {"W1"}, question + "    Waypoints: W1\n", {"W1"}},
        {Waypoints, Dravik_Answer::OK, {"W1"}, {"W1"}, question + "    Waypoints: W1\n", {"W1", "W1"}},
    };
    int row = 0;
    for (const auto &c : cases) {
        // The trace is built before the counter goes up and the folder name after it, so the
        // failure labelled "row 0" has its dataset in the folder "row1".
        SCOPED_TRACE("row " + std::to_string(row));
        // A case and a dataset of the row's own.
        const std::filesystem::path dataset = Root / ("row" + std::to_string(++row));
        UseDataset(dataset);
        // Names added by the row before would clash with this row's names, so each row starts from
        // an empty case. Its reference point must be set again, since the offers measure from it.
        Dravik_Case fresh;
        Dravik_InsureRequiredChunksPresent(fresh);
        Dravik_GetCurrentCase()->Copy(fresh);
        Dravik_GetSite(*Dravik_GetCurrentCase())->SetReferencePointLocation(KV_Point<double>(RefLon, RefLat));
        fx::Table t = c.What == NavAids ? fx::NavAidTable() : fx::WaypointTable();
        for (const std::string &ident : c.Chosen)
            t.Rows.push_back(c.What == NavAids ? fx::NavAid(ident, "2", "SOME TOWN", RefLon, RefLat)
                                               : fx::Waypoint(ident, "SOMEWHERE", "", "", RefLon, RefLat));
        fx::WriteTable(dataset, t);
        Dravik_Case &current = *Dravik_GetCurrentCase();
        // The held objects get a name and nothing else, which is enough, as the clash is judged by
        // type and name. The casts give both branches of the conditional one common type, which
        // C++ requires.
        for (const std::string &name : c.Held)
            (c.What == NavAids ? static_cast<Dravik_Chunk *>(Dravik_AddNavAid(current))
                               : static_cast<Dravik_Chunk *>(Dravik_AddWaypoint(current)))
                ->SetInstanceName(name.c_str());
        const ChoiceList offered = c.What == NavAids ? OfferNavAids() : OfferWaypoints();
        std::vector<int32_t> all;
        for (const auto &choice : offered)
            all.push_back(choice.Id);
        ASSERT_EQ(all.size(), c.Chosen.size());
        // Gives the row's answer to a question and keeps the text of what was asked. The adding
        // calls are not handed this object, so it has to exist before they run and stay until its
        // reports have been read.
        DravikAnsweringCaseUserInterface ui(c.Answer);
        bool cancelled = false;
        // Cancel reaches the caller as an exception and not as a return value. Other exceptions
        // are not caught here and fail the test.
        try {
            c.What == NavAids ? AddNavAids(all) : AddWaypoints(all);
        } catch (const KV_CancelCurrentOperationException &) {
            cancelled = true;
        }
        EXPECT_EQ(ui.GetReports().empty() ? std::string("(none)") : ui.GetReports().back(), c.Asked);
        // The call may end by cancelling just where a question was put; a row that expects
        // "(none)" must complete even though its answer would be Cancel.
        EXPECT_EQ(cancelled, c.Answer == Dravik_Answer::Cancel && c.Asked != "(none)");
        std::vector<std::string> names;
        if (c.What == NavAids)
            for (auto it = Dravik_GetNavAids(current); it.IsValid(); it.Increment())
                names.push_back(Str(it.Value()->GetInstanceName()));
        else
            for (auto it = Dravik_GetWaypoints(current); it.IsValid(); it.Increment())
                names.push_back(Str(it.Value()->GetInstanceName()));
        // The order of the objects in the case is not part of what is tested, and the expected
        // lists are written in sorted order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.After);
    }
}

TEST_F(DAFIFImport, TablesAreFoundIgnoringCase) {
    fx::Table t = fx::NavAidTable();
    for (std::string &c : t.Columns)
        for (char &ch : c)
            ch = char(std::tolower(ch));
    t.Rows = {fx::NavAid("ABC", "2", "SOME TOWN", RefLon, RefLat)};
    // The last argument makes the generator write the folder and file names in lower case, so the
    // path as well as the headings differs in case from what the reader asks for.
    fx::WriteTable(Root, t, true);
    ASSERT_EQ(GetTable_NAV().size(), 1u);
    EXPECT_EQ(Str(GetTable_NAV()[0].Name), "Some Town");
}

// A second dataset chosen in the same run is read from its own tables.
TEST_F(DAFIFImport, SecondDatasetIsReadFromItsOwnTables) {
    // Tables are kept for the file they came from. Choosing another version file must lead to a
    // new reading, with ids counted from 1 again; otherwise the second offer would still show the
    // navigational aid ONE.
    fx::Table t = fx::NavAidTable();
    t.Rows = {fx::NavAid("ONE", "1", "FIRST", RefLon, RefLat)};
    fx::WriteTable(Root, t);
    ASSERT_EQ(Texts(OfferNavAids()), std::vector<std::string>{"1 ONE, First VOR"});
    const std::filesystem::path second = Root / "second";
    t.Rows = {fx::NavAid("TWO", "3", "SECOND", RefLon, RefLat),
              fx::NavAid("TRE", "5", "THIRD", RefLon, RefLat)};
    fx::WriteTable(second, t);
    UseDataset(second);
    EXPECT_EQ(Texts(OfferNavAids()), (std::vector<std::string>{"1 TWO, Second TACAN", "2 TRE, Third NDB"}));
}

// One table row gives two choices: the low end with the negative id, then the high end with the
// positive one. The id is the row's position among the rows read, so rows out of reach still use
// up their numbers (2 and 4), while the row without a width is dropped before counting and uses
// none.
TEST_F(DAFIFImport, RunwaysAreOfferedByTheirHighEndAndAddedWithSwappedEnds) {
    const KV_Point<double> onRadius = AtPlane(10000, 0), beyond = AtPlane(10000.001, 0);
    const KV_Point<double> inside = AtPlane(1000, 500), outside = AtPlane(0, -20000);
    fx::Table a = fx::AirfieldTable();
    // Runways find their airport by identifier. X2 occurs twice and the later row wins, hence
    // "Later". The airport NONE has no row, so its identifier stands in for the name, unchanged in
    // capitals.
    a.Rows = {fx::Airfield("X1", "XYZ", "", "", "10", "E000000", RefLon, RefLat),
              fx::Airfield("X2", "EARLIER", "", "", "10", "E000000", RefLon, RefLat),
              fx::Airfield("X2", "LATER", "", "", "10", "E000000", RefLon, RefLat)};
    fx::WriteTable(Root, a);
    fx::Table r = fx::RunwayTable();
    // The distance is measured to the high end, the first pair of coordinates. Row 1 is offered in
    // both directions although its low end is 20 km away, while row 2, with the same two places
    // exchanged, is not offered at all.
    r.Rows = {
        fx::Runway("X1", "27", "09", "150", inside.x, inside.y, outside.x, outside.y), // 1: high end inside
        fx::Runway("X1", "36", "18", "150", outside.x, outside.y, inside.x, inside.y), // 2: high end outside
        fx::Runway("X1", "30", "12", "1", onRadius.x, onRadius.y, inside.x, inside.y), // 3: on the radius
        fx::Runway("X1", "31", "13", "1200", beyond.x, beyond.y, inside.x,
                   inside.y),                                                     // 4: a millimetre beyond
        fx::Runway("X1", "32", "14", "", inside.x, inside.y, inside.x, inside.y), // no width: skipped
        fx::Runway("X2", "35", "17", "999", inside.x, inside.y, onRadius.x,
                   onRadius.y),                                                       // 5: latest airport row
        fx::Runway("NONE", "33", "15", "75", inside.x, inside.y, inside.x, inside.y), // 6: airport missing
    };
    fx::WriteTable(Root, r);
    EXPECT_EQ(Texts(OfferRunways()),
              (std::vector<std::string>{"-1 Xyz, Runway 09", "1 Xyz, Runway 27", "-3 Xyz, Runway 12",
                                        "3 Xyz, Runway 30", "-5 Later, Runway 17", "5 Later, Runway 35",
                                        "-6 NONE, Runway 15", "6 NONE, Runway 33"}));

    // The sign of the id decides which end becomes End1 and gives the runway its name: 1 adds
    // runway 27 and -1 adds 09 over the same ground. The text follows the order of the ids given,
    // and the same text goes into the history event.
    const std::string text = Str(AddRunways({1, -1, 3, 5, 6}));
    EXPECT_EQ(text, "Imported the following runways from DAFIF\n\n    Xyz runway 27\n    Xyz runway 09\n"
                    "    Xyz runway 30\n    Later runway 35\n    NONE runway 33\n");
    EXPECT_EQ(HistoryTexts(), std::vector<std::string>{text});

    std::vector<Dravik_Chunk_Runway *> runways;
    for (auto it = Dravik_GetRunways(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment())
        runways.push_back(it.Value());
    ASSERT_EQ(runways.size(), 5u);
    // Finds an added runway by its name, so the checks do not rest on the order in the case. After
    // a failure it returns the first runway to let the test go on, which the size check above
    // guarantees to exist.
    auto named = [&](const char *name) -> Dravik_Chunk_Runway * {
        for (auto *rw : runways)
            if (Str(rw->GetInstanceName()) == name)
                return rw;
        ADD_FAILURE() << "no runway " << name;
        return runways[0];
    };
    const Dravik_Chunk_Runway *r27 = named("27"), *r09 = named("09");
    EXPECT_NEAR(r27->GetLocation_End1().x, inside.x, 1e-9);
    EXPECT_NEAR(r27->GetLocation_End2().y, outside.y, 1e-9);
    EXPECT_NEAR(r09->GetLocation_End1().x, outside.x, 1e-9);
    EXPECT_NEAR(r09->GetLocation_End2().y, inside.y, 1e-9);
    // Widths come in feet: 150 x 0.3048 = 45.72 m, and the widest one allowed, 999 ft, gives
    // 304.4952 m further down.
    EXPECT_NEAR(r27->GetWidth(), 45.72, 1e-9);
    EXPECT_EQ(Str(r27->GetNotes()), "Xyz\nImported from DAFIF");
    EXPECT_NEAR(named("30")->GetWidth(), 0.3048, 1e-9);
    EXPECT_NEAR(named("35")->GetWidth(), 304.4952, 1e-9);
    EXPECT_EQ(Str(named("33")->GetNotes()), "NONE\nImported from DAFIF");
}

// A runway is 1 to 999 ft wide: a chosen runway the table gives a width beyond (0, as a table may
// give an unknown width) stops the import naming it, its airport, the width and the limits, and no
// runway of the choice is added.
TEST_F(DAFIFImport, ARunwayWidthBeyondTheLimitsStopsTheImport) {
    const KV_Point<double> inside = AtPlane(100, 100);
    // Both limits are allowed. 999.5 is refused, so the value is not rounded down to the limit
    // first, and the message repeats the width as the table writes it.
    const struct {
        const char *Width;
        double Metres; // imported; 0: refused
    } cases[] = {{"1", 0.3048}, {"999", 304.4952}, {"0", 0}, {"999.5", 0}, {"1200", 0}, {"-10", 0}};
    int dataset = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Width);
        Dravik_Case fresh;
        Dravik_InsureRequiredChunksPresent(fresh);
        Dravik_GetCurrentCase()->Copy(fresh);
        const std::filesystem::path root = Root / std::to_string(++dataset);
        fx::Table a = fx::AirfieldTable();
        a.Rows = {fx::Airfield("X1", "XYZ", "", "", "10", "E000000", RefLon, RefLat)};
        fx::WriteTable(root, a);
        fx::Table r = fx::RunwayTable();
        // The first runway has a good width in every dataset. When the second is refused, the
        // first must be missing as well, which shows that the widths are checked before anything
        // is added.
        r.Rows = {fx::Runway("X1", "27", "09", "150", inside.x, inside.y, inside.x, inside.y),
                  fx::Runway("X1", "36", "18", c.Width, inside.x, inside.y, inside.x, inside.y)};
        fx::WriteTable(root, r);
        UseDataset(root);
        std::string thrown = "no exception";
        try {
            AddRunways({1, 2});
        } catch (const KV_Exception &e) {
            thrown = Str(e.GetName()) + "|" + Str(e.GetDescription());
        }
        std::vector<double> widths;
        for (auto it = Dravik_GetRunways(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment())
            widths.push_back(it.Value()->GetWidth());
        if (c.Metres > 0) {
            EXPECT_EQ(thrown, "no exception");
            ASSERT_EQ(widths.size(), 2u);
            EXPECT_NEAR(widths[1], c.Metres, 1e-9);
        } else {
            EXPECT_EQ(thrown, std::string("Import from DAFIF|The DAFIF runway 36 of Xyz gives the width ") +
                                  c.Width +
                                  " ft, which a runway cannot have: it must be 1 to 999 ft.  No runway was "
                                  "imported.");
            EXPECT_TRUE(widths.empty());
        }
    }
}

// Tables with headings but no rows are read without an error and give an empty offer. Adding an
// empty choice still returns the heading and records an event with it.
TEST_F(DAFIFImport, NothingChosenStillRecordsTheHeading) {
    fx::WriteTable(Root, fx::RunwayTable());
    fx::WriteTable(Root, fx::AirfieldTable());
    EXPECT_TRUE(OfferRunways().empty());
    EXPECT_EQ(Str(AddRunways({})), "Imported the following runways from DAFIF\n\n");
    EXPECT_EQ(HistoryTexts(), std::vector<std::string>{"Imported the following runways from DAFIF\n\n"});
}

TEST_F(DAFIFImport, PadsAreNamedFromTheirHeliport) {
    // One pad well inside the radius, one due north exactly on it and one a millimetre beyond; the
    // last takes id 3 but is not offered.
    const KV_Point<double> inside = AtPlane(-300, 200), onRadius = AtPlane(0, 10000),
                           beyond = AtPlane(0, 10000.001);
    fx::Table h = fx::HeliportTable();
    h.Rows = {fx::Heliport("H1", "XYZ", "ABCD", RefLon, RefLat),
              fx::Heliport("H2", "NO CODE", "", RefLon, RefLat)};
    fx::WriteTable(Root, h);
    fx::Table p = fx::PadTable();
    // A pad is named by the heliport's ICAO code, a hyphen and the pad's number. Without a code
    // that leaves "-1", and without heliport and number just "-", with the raw identifier H9 in
    // place of the heliport's name. The last row holds a single coordinate and is dropped without
    // an error.
    p.Rows = {fx::Pad("H1", "2", inside.x, inside.y),
              fx::Pad("H2", "1", onRadius.x, onRadius.y),
              fx::Pad("H1", "3", beyond.x, beyond.y),
              fx::Pad("H9", "", inside.x, inside.y),
              {"H1", "4", "", fx::Number(inside.x)}};
    fx::WriteTable(Root, p);
    EXPECT_EQ(Texts(OfferVTOLPads()),
              (std::vector<std::string>{"1 Xyz, Pad ABCD-2", "2 No Code, Pad -1", "4 H9, Pad -"}));
    // Ids are taken as they come: the repeated 1 adds the pad ABCD-2 a second time, and the text
    // lists it twice.
    EXPECT_EQ(Str(AddVTOLPads({1, 2, 1})), "Imported the following helipads from DAFIF\n\n    Xyz, Pad "
                                           "ABCD-2\n    No Code, Pad -1\n    Xyz, Pad ABCD-2\n");
    // The instance name is the part after "Pad"; the heliport's name goes into the notes, so pads
    // of different heliports can bear the same name.
    std::vector<std::string> pads;
    for (auto it = Dravik_GetVTOLPads(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment()) {
        pads.push_back(Str(it.Value()->GetInstanceName()) + "|" + Str(it.Value()->GetNotes()));
        if (Str(it.Value()->GetInstanceName()) == "ABCD-2") {
            EXPECT_NEAR(it.Value()->GetLocation().x, inside.x, 1e-9);
            EXPECT_NEAR(it.Value()->GetLocation().y, inside.y, 1e-9);
        }
    }
    std::sort(pads.begin(), pads.end());
    EXPECT_EQ(pads,
              (std::vector<std::string>{"-1|No Code\nImported from DAFIF", "ABCD-2|Xyz\nImported from DAFIF",
                                        "ABCD-2|Xyz\nImported from DAFIF"}));
}

TEST_F(DAFIFImport, NavAidsGoIntoTheirTypeGroupItem) {
    const KV_Point<double> in = AtPlane(100, 100), beyond = AtPlane(-10000.001, 0), on = AtPlane(-10000, 0);
    fx::Table t = fx::NavAidTable();
    // One row for each type digit, in the order of the digits, because the loop at the end finds
    // its row from the digit in the name. Digits 6 and 8 have no text of their own and share the
    // item for unknown types.
    const struct {
        const char *Type;
        const char *Name;
        const KV_UID &(*Item)();
    } types[] = {{"1", "VOR", &Dravik_GetGroupItemId_NavAidType_VOR},
                 {"2", "VORTAC", &Dravik_GetGroupItemId_NavAidType_VORTAC},
                 {"3", "TACAN", &Dravik_GetGroupItemId_NavAidType_TACAN},
                 {"4", "VOR-DME", &Dravik_GetGroupItemId_NavAidType_VOR_DME},
                 {"5", "NDB", &Dravik_GetGroupItemId_NavAidType_NDB},
                 {"6", "", &Dravik_GetGroupItemId_NavAidType_UNKNOWN},
                 {"7", "NDB-DME", &Dravik_GetGroupItemId_NavAidType_NDB_DME},
                 {"8", "", &Dravik_GetGroupItemId_NavAidType_UNKNOWN},
                 {"9", "DME", &Dravik_GetGroupItemId_NavAidType_DME}};
    // The names run from N1 to N9, which ties an added object back to its type. All nine stand at
    // the same place, well within the radius.
    for (const auto &type : types)
        t.Rows.push_back(fx::NavAid(std::string("N") + type.Type, type.Type, "SOME TOWN", in.x, in.y));
    t.Rows.push_back(fx::NavAid("ON", "2", "EDGE", on.x, on.y));
    t.Rows.push_back(fx::NavAid("OFF", "2", "BEYOND", beyond.x, beyond.y));
    t.Rows.push_back(fx::NavAid("NT", "", "NO TYPE", in.x, in.y));
    fx::WriteTable(Root, t);
    const ChoiceList offered = OfferNavAids();
    // Nine types and the one on the radius. OFF lies a millimetre beyond, and NT has no type at
    // all and is left out, unlike the digits 6 and 8, which are offered with an empty type text.
    ASSERT_EQ(offered.size(), 10u);
    EXPECT_EQ(Str(offered[1].Text), "N2, Some Town VORTAC");
    // The blank before the missing type text stays at the end of the choice.
    EXPECT_EQ(Str(offered[5].Text), "N6, Some Town ");
    EXPECT_EQ(Str(offered[9].Text), "ON, Edge VORTAC");

    std::vector<int32_t> all;
    for (const auto &c : offered)
        all.push_back(c.Id);
    const std::string text = Str(AddNavAids(all));
    // In the history the type stands before the name, the reverse of the choice's text. For a type
    // without text the separating blank remains, which makes five blanks before "Some Town"
    // instead of four.
    EXPECT_NE(text.find("\n    VORTAC Some Town\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n     Some Town\n"), std::string::npos) << text;
    for (auto it = Dravik_GetNavAids(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_NavAid *n = it.Value();
        const std::string name = Str(n->GetInstanceName());
        // ON has no digit after its first letter, so std::stoi below would throw for it.
        if (name == "ON")
            continue;
        const auto &type = types[std::stoi(name.substr(1)) - 1];
        EXPECT_EQ(Str(n->GetNotes()), std::string("Some Town ") + type.Name + "\nImported from DAFIF");
        KV_UID item;
        // GetValue tells whether the object has an item in the group for the type, and which one.
        // The assertion comes first so that an unset id is not compared.
        ASSERT_TRUE(n->GetGroupSettings().GetValue(Dravik_GetGroupId_NavAidType(), item)) << name;
        EXPECT_TRUE(item == type.Item()) << name;
    }
}

// The usage codes B and T become words, and the unknown X gives no usage line instead of an error.
// Lines whose cell is empty are left out, and " K3 " loses its blanks. "Odd usage" keeps its small
// u: unlike airfields and navigational aids, a waypoint's description is taken as written.
TEST_F(DAFIFImport, WaypointNotesCarryICAOCodeAndUsage) {
    const KV_Point<double> in = AtPlane(0, 0);
    fx::Table t = fx::WaypointTable();
    t.Rows = {fx::Waypoint("W1", "Both Levels", "K2", "B", in.x, in.y),
              fx::Waypoint("W2", "Plain", "", "", in.x, in.y),
              fx::Waypoint("W3", "Odd usage", " K3 ", "X", in.x, in.y),
              fx::Waypoint("W4", "Terminal", "", "T", in.x, in.y)};
    fx::WriteTable(Root, t);
    ASSERT_EQ(OfferWaypoints().size(), 4u);
    // The history lists the descriptions, while the objects themselves are named by their
    // identifiers W1 to W4.
    EXPECT_EQ(Str(AddWaypoints({1, 2, 3, 4})),
              "Imported the following waypoints from DAFIF\n\n    Both Levels\n"
              "    Plain\n    Odd usage\n    Terminal\n");
    std::map<std::string, std::string> notes;
    for (auto it = Dravik_GetWaypoints(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment())
        notes[Str(it.Value()->GetInstanceName())] = Str(it.Value()->GetNotes());
    EXPECT_EQ(notes["W1"], "Both Levels\nICAO Code: K2\nUsage: High and Low Level\nImported from DAFIF");
    EXPECT_EQ(notes["W2"], "Plain\nImported from DAFIF");
    EXPECT_EQ(notes["W3"], "Odd usage\nICAO Code: K3\nImported from DAFIF");
    EXPECT_EQ(notes["W4"], "Terminal\nUsage: Terminal Waypoint\nImported from DAFIF");
}

// The waypoint table shares the airfield table's reading: a short row, or a table cut in the middle
// of its last row, ends the offering with the parser's error instead of offering the other rows.
TEST_F(DAFIFImport, AShortWaypointRowEndsTheOfferingWithTheTableAndRow) {
    const KV_Point<double> in = AtPlane(0, 0);
    fx::Table t = fx::WaypointTable();
    t.Rows = {fx::Waypoint("W1", "One", "", "", in.x, in.y), fx::Waypoint("W2", "Two", "", "", in.x, in.y),
              fx::Waypoint("W3", "Three", "", "", in.x, in.y)};
    const std::string whole = fx::TableText(t);
    fx::Table shortRow = t;
    // Drops the last of the seven cells together with its delimiter. Had the delimiter stayed, the
    // cell would count as present but empty, and the row would be left out without an error.
    shortRow.Rows[1].resize(6);
    const struct {
        const char *What;
        std::string Text;
        std::string Row;
    } cases[] = {
        {"a row with too few cells", fx::TableText(shortRow), "row 3"},
        {"a table cut in the middle of a row", whole.substr(0, whole.rfind("\tXX\t")), "row 4"},
        {"a table cut within the last number", whole.substr(0, whole.rfind('\t')), "row 4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        fx::WriteFile(fx::TablePath(Root, t.RelativePath), c.Text);
        try {
            OfferWaypoints();
            ADD_FAILURE() << "the table was read";
        } catch (const KV_Exception &e) {
            const std::string all = Str(e.GetName()) + "\n" + Str(e.GetDescription());
            EXPECT_NE(all.find("Not enough columns in current row."), std::string::npos) << all;
            EXPECT_NE(all.find("WPT.TXT"), std::string::npos) << all;
            EXPECT_NE(all.find(c.Row), std::string::npos) << all;
        }
    }
    // The whole table under the same file name must be read afresh after the three failures.
    fx::WriteTable(Root, t);
    EXPECT_EQ(OfferWaypoints().size(), 3u);
}

// A row whose last cell is empty (the line ends in its delimiter) still has that cell: a waypoint
// without a longitude is left out as any row without a numeric coordinate, and the rows around it
// are offered.
TEST_F(DAFIFImport, AnEmptyLastCellIsACellAndItsRowIsLeftOut) {
    const KV_Point<double> in = AtPlane(0, 0);
    fx::Table t = fx::WaypointTable();
    // The middle row has a latitude but ends in an empty longitude. It takes no id, so WP005 is
    // choice 2.
    t.Rows = {fx::Waypoint("WP001", "One", "", "", in.x, in.y),
              {"WP004", "US", "NO COORD", "", "T", "35.2", ""},
              fx::Waypoint("WP005", "Five", "", "", in.x, in.y)};
    fx::WriteTable(Root, t);
    ASSERT_EQ(OfferWaypoints().size(), 2u);
    EXPECT_EQ(Str(AddWaypoints({1, 2})),
              "Imported the following waypoints from DAFIF\n\n    One\n    Five\n");
    std::vector<std::string> names;
    for (auto it = Dravik_GetWaypoints(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment())
        names.push_back(Str(it.Value()->GetInstanceName()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"WP001", "WP005"}));
}

} // namespace

namespace {

// Letter case and outer blanks do not matter, and a flight level counts hundreds of feet: FL180 is
// 18000 ft = 5486.4 m above sea level. "UNLTD" becomes 90000 ft, 27432 m. "BY NOTAM" and "U" give
// no height and become -9999 ft, -3047.6952 m, which must not be taken for a real altitude.
TEST(DAFIFAltitudes, Texts) {
    const struct {
        const char *Text;
        double Meters;
        Dravik_AltitudeReferenceType Reference;
    } good[] = {
        {"SFC", 0, Dravik_AltitudeReference_AGL},
        {"Surface", 0, Dravik_AltitudeReference_AGL},
        {" gnd ", 0, Dravik_AltitudeReference_AGL},
        {"UNLTD", 27432, Dravik_AltitudeReference_MSL},
        {"BY NOTAM", -3047.6952, Dravik_AltitudeReference_AGL},
        {"U", -3047.6952, Dravik_AltitudeReference_AGL},
        {"FL180", 5486.4, Dravik_AltitudeReference_MSL},
        {"FL 180", 5486.4, Dravik_AltitudeReference_MSL},
        {"5000MSL", 1524, Dravik_AltitudeReference_MSL},
        {"5000AMSL", 1524, Dravik_AltitudeReference_MSL},
        {"500agl", 152.4, Dravik_AltitudeReference_AGL},
    };
    for (const auto &c : good) {
        const Dravik_Altitude a = ParseDAFIFAltitude(c.Text);
        EXPECT_NEAR(a.GetMagnitude(), c.Meters, 1e-9) << c.Text;
        EXPECT_EQ(a.GetReference(), c.Reference) << c.Text;
    }
    // A number needs its reference directly behind it, so "5000 MSL" with a blank is refused
    // although "FL 180" is read. A bare number, a bare reference and an empty text are refused as
    // well, and the message quotes the text as given.
    for (const char *bad : {"5000 MSL", "FL", "1000", "", "MSL"}) {
        try {
            ParseDAFIFAltitude(bad);
            ADD_FAILURE() << "read " << bad;
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), "Bad DAFIF altitude");
            EXPECT_EQ(Str(e.GetDescription()),
                      std::string("Bad altitude \"") + bad + "\" encountered while reading DAFIF");
        }
    }
}

// Points of an area in the local plane of a centre, in metres.
std::vector<KV_Point<double>> InPlaneOf(const KV_Point<double> &centre,
                                        const std::vector<KV_Point<double>> &points) {
    // The centre becomes (0, 0) of the plane, so distances and angles from it can be taken
    // straight from the coordinates. The length of the result and its order are those of the
    // points given.
    const KVGIS_CoordinateSystemOptions_XY options(
        centre, KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84), "test plane", KVGIS_Point(0, 0),
        KVGIS_CoordinateSystemOptions_XY::GetMeterUnits());
    const KVGIS_CoordinateSystemTransformation t = KVGIS_GetTransformation(
        KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84),
        KVGIS_CreateCoordinateSystem_XY(
            options, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84))));
    std::vector<KV_Point<double>> out;
    for (const auto &p : points)
        out.push_back(t.Transform(p));
    return out;
}

// Degrees counterclockwise from the x axis, from 0 up to 360. atan2 gives negative angles below
// the axis: (0, -1000) is -90 and becomes 270.
double AngleOf(const KV_Point<double> &p) {
    double a = std::atan2(p.y, p.x) * 180 / 3.14159265358979323846;
    return a < 0 ? a + 360 : a;
}

// Circles and arcs in their centre's plane: the number of points, the angle of each from the
// centre and its distance.
TEST(DAFIFBoundaries, CirclesAndArcs) {
    const KV_Point<double> c(RefLon, RefLat);
    // Points of the centre's plane as long-lat.
    auto at = [&](double x, double y) {
        const KVGIS_CoordinateSystemOptions_XY options(
            c, KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84), "p", KVGIS_Point(0, 0),
            KVGIS_CoordinateSystemOptions_XY::GetMeterUnits());
        return KVGIS_GetTransformation(
                   KVGIS_CreateCoordinateSystem_XY(
                       options, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84))),
                   KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84))
            .Transform(KV_Point<double>(x, y));
    };
    struct Case {
        const char *What;
        char Shape;
        KV_Point<double> P1, P2;
        double Radius1;
        size_t NumPoints;
        double FirstAngle, Step; // degrees
        double FirstDistance, LastDistance;
    };
    // Steps are at most 10 degrees and even. An arc has a point at both ends: 90 degrees make 9
    // steps and 10 points, 95 degrees make 10 steps of 9.5 and 11 points. A right turn from 0 to
    // 90 goes the long way round, 27 steps of -10. Start and end in one direction mean a full turn
    // with 37 points, while a circle does not repeat its first point and has 36.
    const Case cases[] = {
        {"circle of 1 NM", 'C', {0, 0}, {0, 0}, 1, 36, 0, 10, 1852, 1852},
        {"left quarter", 'L', at(1000, 0), at(0, 1000), 0, 10, 0, 10, 1000, 1000},
        {"right three quarters", 'R', at(1000, 0), at(0, 1000), 0, 28, 0, -10, 1000, 1000},
        {"left 95 degrees", 'L', at(1000, 0),
         at(-1000 * std::sin(5 * 3.14159265358979323846 / 180),
            1000 * std::cos(5 * 3.14159265358979323846 / 180)),
         0, 11, 0, 9.5, 1000, 1000},
        {"full turn", 'L', at(1000, 0), at(2000, 0), 0, 37, 0, 10, 1000, 2000},
        {"end twice as far", 'L', at(1000, 0), at(0, 2000), 0, 10, 0, 10, 1000, 2000},
    };
    for (const Case &k : cases) {
        MOAElementType area;
        MOASegmentElementType s;
        s.Shape = k.Shape;
        s.P0 = c;
        s.P1 = k.P1;
        s.P2 = k.P2;
        s.Radius1 = k.Radius1;
        // Appends the segment's points to those the area already has, which is why each case
        // starts with an area of its own. For a circle P1 and P2 play no part; for an arc the
        // radius comes from its two ends.
        AddSegmentPoints(area, s);
        const auto plane = InPlaneOf(c, area.Points);
        ASSERT_EQ(plane.size(), k.NumPoints) << k.What;
        for (size_t i = 0; i + 1 < plane.size(); ++i) {
            // Adding 720 keeps the left operand of fmod positive for right turns: point 26 of the
            // three quarters is at -260, and (-260 + 720) mod 360 = 100 degrees.
            double expected = std::fmod(k.FirstAngle + i * k.Step + 720, 360);
            double diff = std::fabs(AngleOf(plane[i]) - expected);
            // Takes the shorter way round the circle; without it 359.9999999 against 0 would count
            // as almost 360 degrees apart.
            diff = std::min(diff, 360 - diff);
            EXPECT_LT(diff, 1e-6) << k.What << " point " << i;
            // Along an arc whose ends lie at different distances the radius changes evenly with
            // the point's number. From 1000 to 2000 m over 9 steps, point 3 lies at 1000 + 3/9 x
            // 1000 = 1333.3 m.
            const double f = double(i) / double(k.NumPoints - 1);
            const double distance =
                k.Shape == 'C' ? k.FirstDistance : k.FirstDistance + f * (k.LastDistance - k.FirstDistance);
            EXPECT_NEAR(std::hypot(plane[i].x, plane[i].y), distance, 1e-6) << k.What << " point " << i;
        }
    }
}

TEST_F(DAFIFImport, AreasAreOfferedByTheDistanceToTheirBoundary) {
    // A square 40 km wide around the reference point: its edges lie 20 km away.
    const KV_Point<double> sw = AtPlane(-20000, -20000), ne = AtPlane(20000, 20000);
    const KV_Point<double> farSw = AtPlane(50000, 50000), farNe = AtPlane(51000, 51000);
    fx::Table a = fx::AirspaceTable();
    // Just the type M in capitals is taken, so X2 with its small m and X3 never enter the table.
    // The six that remain are numbered in table order, which makes the later X5 number 5. The last
    // two cells are the ceiling and the floor.
    a.Rows = {fx::Airspace("X1", "", "M", "BIG SQUARE", "", "A", "", "FL180", "SFC"),
              fx::Airspace("X1", "A", "M", "SECTOR A", "KX", "", "RADIO", "UNLTD", "500AGL"),
              fx::Airspace("X2", "", "m", "LOWER CASE", "", "", "", "SFC", "SFC"),
              fx::Airspace("X3", "", "R", "RESTRICTED", "", "", "", "SFC", "SFC"),
              fx::Airspace("X4", "", "M", "NO SEGMENTS", "", "", "", "SFC", "SFC"),
              fx::Airspace("X5", "", "M", "EARLIER", "", "", "", "SFC", "SFC"),
              fx::Airspace("X5", "", "M", "LATER", "", "", "", "SFC", "SFC"),
              fx::Airspace("X6", "", "M", "FAR AWAY", "", "", "", "SFC", "SFC")};
    fx::WriteTable(Root, a);
    fx::Table s = fx::SegmentTable();
    // The square's segments in the order 3, 1, 2, 4.
    std::vector<fx::Row> square = fx::Square("X1", "", {sw.x, sw.y}, {ne.x, ne.y});
    // The segments are put in the order of their numbers and not of their rows. In table order the
    // square would start at another corner, and its boundary could cross itself.
    s.Rows = {square[2], square[0], square[1], square[3]};
    s.Rows.push_back(fx::Circle("X1", "A", 1, {RefLon, RefLat}, 1));
    s.Rows.push_back(fx::Circle("X2", "", 1, {RefLon, RefLat}, 1));
    s.Rows.push_back(fx::Circle("X5", "", 1, {RefLon, RefLat}, 2));
    // A segment without a shape, or with one that is not known, adds no points and raises no
    // error, so X5 keeps the 36 points of its circle. The segments of X2, whose area was not
    // taken, do no harm either.
    s.Rows.push_back({"X5", "", "2", "", "", "", "", "", "", "", "", "", "", ""});  // no shape: passed over
    s.Rows.push_back({"X5", "", "3", "Q", "", "", "", "", "", "", "", "", "", ""}); // unknown shape
    for (const fx::Row &r : fx::Square("X6", "", {farSw.x, farSw.y}, {farNe.x, farNe.y}))
        s.Rows.push_back(r);
    fx::WriteTable(Root, s);

    const auto &table = GetTable_MOA();
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0].Points.size(), 4u);
    EXPECT_NEAR(table[0].Points[0].x, sw.x, 1e-12); // segment 1 starts at the south-west corner
    EXPECT_NEAR(table[0].Points[1].y, sw.y, 1e-12);
    EXPECT_EQ(table[1].Points.size(), 36u);
    EXPECT_TRUE(table[2].Points.empty()); // no segments
    EXPECT_TRUE(table[3].Points.empty()); // the earlier of two areas of one identifier
    EXPECT_EQ(table[4].Points.size(), 36u);

    // The edges lie 20 km away, give or take the difference between the two planes.
    SearchRadius = 19.5;
    EXPECT_EQ(Texts(OfferMilitaryOperatingAreas()),
              (std::vector<std::string>{"2 X1-A   SECTOR A", "5 X5   LATER"}));
    SearchRadius = 20.5;
    EXPECT_EQ(Texts(OfferMilitaryOperatingAreas()),
              (std::vector<std::string>{"1 X1   BIG SQUARE", "2 X1-A   SECTOR A", "5 X5   LATER"}));

    EXPECT_EQ(Str(AddMilitaryOperatingAreas({1, 2})),
              "Imported the following military operations areas from DAFIF\n\n"
              "    X1   BIG SQUARE\n    X1-A   SECTOR A\n");
    std::map<std::string, const Dravik_Chunk_MilitaryOperatingArea *> chunks;
    for (auto it = Dravik_GetMilitaryOperatingAreas(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment())
        chunks[Str(it.Value()->GetInstanceName())] = it.Value();
    ASSERT_EQ(chunks.size(), 2u);
    const Dravik_Chunk_MilitaryOperatingArea *x1 = chunks["X1"];
    EXPECT_EQ(Str(x1->GetLongName()), "BIG SQUARE");
    // The limits are noted in the table's own words beside the converted values. Lines for empty
    // cells are left out, so each of the two areas shows a different set. The long name stays in
    // capitals as the table has it.
    EXPECT_EQ(Str(x1->GetNotes()), "Controlling Agency: A\nFloor as encoded in the DAFIF database: SFC\n"
                                   "Ceiling as encoded in the DAFIF database: FL180\nImported from DAFIF");
    EXPECT_EQ(x1->GetFloor().GetReference(), Dravik_AltitudeReference_AGL);
    EXPECT_NEAR(x1->GetCeiling().GetMagnitude(), 5486.4, 1e-9);
    EXPECT_EQ(x1->GetPoints().GetLength(), 4);
    EXPECT_EQ(Str(chunks["X1-A"]->GetNotes()),
              "ICAO Code: KX\nCommunications Name: RADIO\n"
              "Floor as encoded in the DAFIF database: 500AGL\n"
              "Ceiling as encoded in the DAFIF database: UNLTD\nImported from DAFIF");
}

// A value a segment needs but the table leaves empty, and an altitude that cannot be read, end
// the reading with the table and the row named.
TEST_F(DAFIFImport, DamagedAreaTablesNameTheTableAndRow) {
    struct Case {
        const char *What;
        fx::Row Area;
        fx::Row Segment;
        std::string Expected;
    };
    // The first damage is an empty coordinate in a straight segment, the second a radius that is
    // no number, and the third lies in the table of areas while the segments are good.
    const Case cases[] = {
        {"empty corner",
         fx::Airspace("X1", "", "M", "N", "", "", "", "SFC", "SFC"),
         {"X1", "", "1", "G", "", fx::Number(RefLon), fx::Number(RefLat), fx::Number(RefLon), "", "", "", "",
          "", ""},
         "SUAS.TXT"},
        {"unreadable radius",
         fx::Airspace("X1", "", "M", "N", "", "", "", "SFC", "SFC"),
         {"X1", "", "1", "C", "", "", "", "", fx::Number(RefLat), fx::Number(RefLon), "abc", "", "", ""},
         "RADIUS1"},
        {"bad altitude", fx::Airspace("X1", "", "M", "N", "", "", "", "5000 MSL", "SFC"),
         fx::Circle("X1", "", 1, {RefLon, RefLat}, 1), "Bad altitude \"5000 MSL\""},
    };
    for (const Case &c : cases) {
        std::filesystem::remove_all(Root / "DAFIFT");
        fx::Table a = fx::AirspaceTable(), s = fx::SegmentTable();
        // A good area with a good segment comes first in both tables, which puts the damage in row
        // 3 whichever table holds it.
        a.Rows = {fx::Airspace("X0", "", "M", "FINE", "", "", "", "SFC", "SFC"), c.Area};
        s.Rows = {fx::Circle("X0", "", 1, {RefLon, RefLat}, 1), c.Segment};
        fx::WriteTable(Root, a);
        fx::WriteTable(Root, s);
        try {
            GetTable_MOA();
            ADD_FAILURE() << c.What << " read";
        } catch (const KV_Exception &e) {
            const std::string all = Str(e.GetName()) + "\n" + Str(e.GetDescription());
            EXPECT_NE(all.find(c.Expected), std::string::npos) << c.What << ": " << all;
            EXPECT_NE(all.find("row 3"), std::string::npos) << c.What << ": " << all;
            // The names are similar, but "SUAS.TXT" is not part of "SUAS_PAR.TXT", so this does
            // tell which of the two tables was blamed.
            EXPECT_NE(all.find(std::string(c.What) == "bad altitude" ? "SUAS_PAR.TXT" : "SUAS.TXT"),
                      std::string::npos)
                << c.What << ": " << all;
        }
    }
    EXPECT_EQ(Dravik_GetMilitaryOperatingAreas(*Dravik_GetCurrentCase()).IsValid(), false);
}

} // namespace

namespace {

// Turns in their plane: the course comes along +X to the origin.
TEST(DAFIFRouteTurns, ArcPointsEndWhereTheCourseLeadsToTheNextPoint) {
    // In the first case the circle of radius 1000 has its centre at (0, -1000). Steps of 30
    // degrees give (500, -133.97), (866.03, -500) and (1000, -1000), where the course points
    // straight down to the next point and the arc ends. The turning point itself is not in the
    // list. No turn is needed straight ahead, and a next point lying on the circle gives no arc.
    const struct {
        const char *What;
        KV_Point<double> Q;
        bool Right;
        std::vector<KV_Point<double>> Expected;
    } cases[] = {
        {"right quarter", {1000, -5000}, true, {{500, -133.97}, {866.03, -500}, {1000, -1000}}},
        {"left quarter", {1000, 5000}, false, {{500, 133.97}, {866.03, 500}, {1000, 1000}}},
        {"straight ahead", {5000, 0}, true, {}},
        {"next point on the circle", {1000, -1000}, true, {}},
    };
    for (const auto &c : cases) {
        const auto points = TurnArcPoints({-1000, 0}, {0, 0}, c.Q, 1000, c.Right);
        ASSERT_EQ(points.size(), c.Expected.size()) << c.What;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.Expected[i].x, 0.01) << c.What << " " << i;
            EXPECT_NEAR(points[i].y, c.Expected[i].y, 0.01) << c.What << " " << i;
        }
    }
}

TEST_F(DAFIFImport, RoutesChainFromTheirStartPoint) {
    auto at = [](double x, double y) {
        const KV_Point<double> p = AtPlane(x, y);
        return fx::LongLat{p.x, p.y};
    };
    fx::Table routes = fx::RouteTable();
    routes.Rows = {{"IR1", "A1", "", "0700-2200", "", "202401"},
                   {"IR2", "", "SCH", "", "K7", "202401"},
                   {"IR3", "", "", "", "", "202401"},
                   {"IR4", "", "", "", "", "202401"},
                   {"FAR", "", "", "", "", "202401"}};
    fx::WriteTable(Root, routes);
    fx::Table t = fx::RoutePointTable();
    // A route's points are chained by the name of the next point, from the one with usage S,
    // whatever the order of the rows. The chain ends at the exit X, even if that names a next
    // point, at a point already visited, or where the next point does not exist.
    const std::vector<fx::RoutePoint> points = {
        // IR1: S1 -> A -> B -> X1, with an exit that names another point.
        {"IR1", "A", "B", "", "", "", "", "", at(1000, 0), "", ""},
        {"IR1", "S1", "A", "ALT", "FL100", "4", "", "S", at(0, 0), "1", "R"},
        {"IR1", "B", "X1", "AB", "", "", "2", "", at(2000, 0), "", ""},
        {"IR1", "X1", "S1", "ALT", "5000MSL", "", "", "X", at(3000, 0), "", ""},
        {"IR1", "A", "S1", "ALT", "500AGL", "", "", "", at(9000, 9000), "",
         ""}, // the second A is not reached
        // IR2: a cycle back to its start, and a point without usage code.
        {"IR2", "P", "Q", "AS", "FL999", "", "", "S", at(0, 1000), "", ""},
        {"IR2", "Q", "P", "", "", "", "", "", at(0, 2000), "", ""},
        // IR3: no start point.
        {"IR3", "P", "Q", "", "", "", "", "", at(0, 0), "", ""},
        // IR4: a start point whose next point is missing.
        {"IR4", "P", "NONE", "ALT", "FL100", "", "", "S", at(500, 500), "", ""},
        // FAR: both points outside the radius, the leg between them passes within it.
        {"FAR", "W", "E", "", "", "", "", "S", at(-30000, 5000), "", ""},
        {"FAR", "E", "", "", "", "", "", "X", at(30000, 5000), "", ""},
    };
    for (const auto &p : points)
        t.Rows.push_back(fx::RoutePointRow(p));
    fx::WriteTable(Root, t);

    // The first reading is made here so that an error appears with its text instead of as an
    // unknown exception. The later calls return the table already read.
    try {
        GetTable_MTR();
    } catch (const KV_Exception &e) {
        FAIL() << Str(e.GetName()) << ": " << Str(e.GetDescription());
    }
    const auto &table = GetTable_MTR();
    ASSERT_EQ(table.size(), 5u);
    const auto &ir1 = table[0].Segments;
    // S1, A, B and X1. The turn radius given at S1 adds no arc, as there is no course leading into
    // the start.
    ASSERT_EQ(ir1.size(), 4u);
    const double x[] = {0, 1000, 2000, 3000};
    const auto plane =
        InPlaneOf(KV_Point<double>(RefLon, RefLat),
                  {ir1[0].GetLocation(), ir1[1].GetLocation(), ir1[2].GetLocation(), ir1[3].GetLocation()});
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(plane[i].x, x[i], 10.0)
            << i; // the search plane's sphere and the case's plane differ a little
    // Widths are in nautical miles: 4 x 1852 = 7408 m and 2 x 1852 = 3704 m. S1 gives no right
    // width and gets 1524 m (5000 ft); after that an empty cell keeps the width of the point
    // before.
    EXPECT_NEAR(ir1[0].GetLeftWidth(), 7408, 1e-9);
    EXPECT_NEAR(ir1[0].GetRightWidth(), 1524, 1e-9);
    EXPECT_NEAR(ir1[2].GetLeftWidth(), 7408, 1e-9); // carried over
    EXPECT_NEAR(ir1[2].GetRightWidth(), 3704, 1e-9);
    EXPECT_NEAR(ir1[0].GetFloor().GetMagnitude(), 3048, 1e-9);
    // An empty altitude code gives the same value that ParseDAFIFAltitude returns for "U", so the
    // floor reads as not given.
    EXPECT_NEAR(ir1[1].GetFloor().GetMagnitude(), -3047.6952, 1e-9); // empty code
    EXPECT_NEAR(ir1[2].GetFloor().GetMagnitude(), 0, 1e-9);          // "AB"
    EXPECT_NEAR(ir1[3].GetFloor().GetMagnitude(), 0, 1e-9);          // the exit keeps B's floor
    EXPECT_EQ(ir1[0].GetLabelTextMethod(), Dravik_MilitaryTrainingRouteSegment::LabelText_Default);

    EXPECT_EQ(table[1].Segments.size(), 2u); // P, Q, and not P again
    EXPECT_TRUE(table[2].Segments.empty());
    // The missing next point is no error: the route keeps its start point alone. As with the exit
    // above, the last point does not use its own altitude; with no point before it the floor is
    // 304.8 m (1000 ft), not the 3048 m of its FL100.
    ASSERT_EQ(table[3].Segments.size(), 1u);
    EXPECT_NEAR(table[3].Segments[0].GetFloor().GetMagnitude(), 304.8, 1e-9);

    std::vector<std::string> warnings;
    for (const KV_String &w : GetTable_MTR_Warnings())
        warnings.push_back(Str(w));
    // The points A, B, the second A, Q and IR3's P have no usage code; IR3 has no start.
    ASSERT_EQ(warnings.size(), 6u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("\"A\" of the military training route \"IR1\" has no usage code (row 2 of"),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings.back().find("\"IR3\" has no start point"), std::string::npos) << warnings.back();

    // FAR has its points about 30.4 km away, but the leg between them passes 5 km north of the
    // reference point. It is therefore offered at 6 km and not at 4. IR3 has no points and is not
    // offered, though it keeps the number 3.
    SearchRadius = 6;
    EXPECT_EQ(Texts(OfferMilitaryTrainingRoutes()),
              (std::vector<std::string>{"1 IR1", "2 IR2", "4 IR4", "5 FAR"}));
    SearchRadius = 4;
    EXPECT_EQ(Texts(OfferMilitaryTrainingRoutes()), (std::vector<std::string>{"1 IR1", "2 IR2", "4 IR4"}));

    EXPECT_EQ(Str(AddMilitaryTrainingRoutes({1, 2})),
              "Imported the following military training routes from DAFIF\n\n    IR1\n    IR2\n");
    std::map<std::string, std::string> notes;
    for (auto it = Dravik_GetMilitaryTrainingRoutes(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment())
        notes[Str(it.Value()->GetInstanceName())] = Str(it.Value()->GetNotes());
    EXPECT_EQ(notes["IR1"], "Originating Activity: A1\nEffective Times: 0700-2200\nImported from DAFIF");
    EXPECT_EQ(notes["IR2"], "Scheduling Unit: SCH\nICAO Region: K7\nImported from DAFIF");
}

TEST_F(DAFIFImport, RouteTurnsAddArcPointsAfterTheTurningPoint) {
    auto at = [](double x, double y) {
        const KV_Point<double> p = AtPlane(x, y);
        return fx::LongLat{p.x, p.y};
    };
    fx::Table routes = fx::RouteTable();
    routes.Rows = {{"VR1", "", "", "", "", "202401"}};
    fx::WriteTable(Root, routes);
    fx::Table t = fx::RoutePointTable();
    // Along +X to P, then a right turn of 1 NM towards a point far to the south.
    for (const fx::RoutePoint &p :
         std::vector<fx::RoutePoint>{{"VR1", "S", "P", "", "", "", "", "S", at(-5000, 0), "1", "R"},
                                     {"VR1", "P", "Q", "", "", "", "", "", at(0, 0), "1", "R"},
                                     {"VR1", "Q", "", "", "", "", "", "X", at(1852, -20000), "", ""}})
        t.Rows.push_back(fx::RoutePointRow(p));
    fx::WriteTable(Root, t);
    const auto &segments = GetTable_MTR()[0].Segments;
    ASSERT_EQ(segments.size(), 6u); // S, P, three arc points, Q
    std::vector<KV_Point<double>> locations;
    for (const auto &s : segments)
        locations.push_back(s.GetLocation());
    // Centred on P, the second location, so that index 4, the last arc point, can be compared
    // directly with the radius.
    const auto plane = InPlaneOf(locations[1], locations);
    EXPECT_NEAR(plane[4].x, 1852, 1.0);
    EXPECT_NEAR(plane[4].y, -1852, 1.0);
    // The points added for the turn carry no label, while the route's own points keep the default.
    EXPECT_EQ(segments[2].GetLabelTextMethod(), Dravik_MilitaryTrainingRouteSegment::LabelText_None);
    EXPECT_EQ(segments[5].GetLabelTextMethod(), Dravik_MilitaryTrainingRouteSegment::LabelText_Default);
}

} // namespace

namespace {

// An airfield table without a row that can be imported ends the command before its list opens,
// saying so, with the case unchanged.
TEST_F(DAFIFImport, AirfieldTableWithoutUsableRowsEndsTheCommand) {
    fx::Table t = fx::AirfieldTable();
    // The row lacks an elevation and is dropped on reading, which leaves a table that was read
    // without error but holds no airfield.
    t.Rows = {fx::Airfield("A1", "NO ELEVATION", "", "", "", "E000000", RefLon, RefLat)};
    fx::WriteTable(Root, t);
    const std::string before = Str(Dravik_GetSite(*Dravik_GetCurrentCase())->GetSiteName());
    try {
        ImportAirfield();
        ADD_FAILURE() << "an empty table imported";
    } catch (const KV_Exception &e) {
        EXPECT_NE(Str(e.GetDescription()).find("holds no airfield that can be imported"), std::string::npos)
            << Str(e.GetDescription());
        EXPECT_NE(Str(e.GetDescription()).find("ARPT.TXT"), std::string::npos) << Str(e.GetDescription());
    }
    // The name stored before the call shows that the site was not touched, and the empty list that
    // no event was recorded for the command that failed.
    EXPECT_EQ(Str(Dravik_GetSite(*Dravik_GetCurrentCase())->GetSiteName()), before);
    EXPECT_TRUE(HistoryTexts().empty());
}

} // namespace
