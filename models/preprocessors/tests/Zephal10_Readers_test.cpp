// Readers of the flight preprocessor on small databases written here: the flight noise database
// and the distance interpolation of the civil special-case data.

#include "Zephal10_CivilMerge.h"
#include "Zephal10_Database.h"
#include "ZephalTestSupport.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>

namespace {

// All 31 bands get 800 tenths, which has to read back as 80.0 dB. The value argument sets only the
// power setting; the reference SEL of 95 and the airspeed of 250 come from the defaults of
// FlightDataset.
std::string Dataset(const char *code, int opc, char type, double value, const char *units) {
    return FlightDataset(code, opc, type, value, units, std::vector<int>(31, 800));
}

// The folder name is built from a fixed word and the process id, so a second Reader alive in the
// same process would wipe and share the folder of the first. A test with several readers gives
// each its own block for that reason.
struct Reader {
    ScratchDir dir{"z10-readers"};
    Zephal10_Group group;
    Zephal10_Aircraft aircraft;
    CapturedReport report;

    bool Read(const std::string &database, const char *code, const char *units, int nps = 1) {
        dir.Write("db.dat", database);
        group.code = code;
        group.units = units;
        // Units fill ten columns in the records: "%NC" gains seven blanks, an empty string becomes
        // ten blanks, and longer text would be cut.
        group.units.resize(10, ' ');
        group.nps = nps;
        return Zephal10_ReadAircraft(sondrel_test::ProgramPath(dir / "db.dat"), group, aircraft, report);
    }
};

TEST(Zephal10Database, SixteenDatasetsKeepFifteen) {
    std::string db;
    for (int i = 1; i <= 16; ++i)
        db += Dataset("M09000", i, 'V', 50.0 + i, "%NC");
    Reader r;
    // Too many datasets do not make the read fail: it returns true while ERRFLG is raised.
    EXPECT_TRUE(r.Read(db, "M09000", "%NC"));
    EXPECT_EQ(r.aircraft.nds, 15);
    EXPECT_TRUE(r.report.Holds("   NOT ALL REFERENCE DATA WERE READ FOR AIRCRAFT CODE=M09000"));
    EXPECT_TRUE(
        r.report.Holds("THERE ARE MORE THAN THE MAXIMUM NUMBER (15) OF REFERENCE DATASETS IN THE FILE."));
    EXPECT_TRUE(r.report.ERRFLG);
    // Slot 15 holds 50 + 15 = 65, so the sixteenth dataset, at 66, was dropped and did not
    // overwrite the last slot.
    EXPECT_FLOAT_EQ(r.aircraft.ds[15].rps, 65.0f);
}

TEST(Zephal10Database, AnotherAircraftEndsTheSearch) {
    // The datasets of one aircraft must stand together, since the one at 90.0 behind M01111 is not
    // found.
    const std::string db = Dataset("M09000", 1, 'V', 80.0, "%NC") + Dataset("M01111", 1, 'V', 80.0, "%NC") +
                           Dataset("M09000", 2, 'V', 90.0, "%NC");
    Reader r;
    EXPECT_TRUE(r.Read(db, "M09000", "%NC"));
    EXPECT_EQ(r.aircraft.nds, 1);
    EXPECT_EQ(r.aircraft.ds[1].name, "M0900001AV");
    EXPECT_EQ(r.aircraft.ds[1].vref, 250);
    EXPECT_EQ(r.aircraft.ds[1].dref, 1000);
    EXPECT_FLOAT_EQ(r.aircraft.ds[1].spl[17], 80.0f);
    EXPECT_FLOAT_EQ(r.aircraft.ds[1].sel, 95.0f);
    EXPECT_FALSE(r.report.ERRFLG);
}

TEST(Zephal10Database, UnitsAndMissingAircraft) {
    const std::string db = Dataset("M09000", 1, 'V', 80.0, "%NC");
    {
        Reader r; // units must match exactly, letter case included
        EXPECT_FALSE(r.Read(db, "M09000", "%nc"));
        EXPECT_TRUE(r.report.Holds(
            "POWER SETTING UNITS READ FROM NORMALIZED DATASET DO NOT MATCH UNITS ON CODE SHEET"));
        EXPECT_TRUE(r.report.Holds("    PSU=%nc"));
        EXPECT_TRUE(r.report.ERRFLG);
    }
    {
        Reader r; // all-datasets mode with blank units takes the first group's units
        EXPECT_TRUE(r.Read(db, "M09000", "", 0));
        EXPECT_EQ(r.group.units, "%NC       ");
    }
    {
        Reader r;
        EXPECT_FALSE(r.Read(db, "M07777", "%NC"));
        EXPECT_TRUE(r.report.Holds("\f   NO POWER SETTINGS WERE FOUND FOR AIRCRAFT CODE = M07777"));
        EXPECT_TRUE(r.report.ERRFLG);
        EXPECT_FALSE(r.report.errorText); // the reason the exit status is 2 for such a run
    }
}

TEST(Zephal10Civil, DistanceInterpolation) {
    const float x[10] = {200, 400, 630, 1000.5f, 2000, 4000, 6300, 10000, 16000, 25000};
    const float y[10] = {100, 95, 92, 90, 85, 80, 76, 71, 65, 57};
    Zephal_Distances out{};
    CapturedReport report;
    ASSERT_TRUE(Zephal10_FINTP(x, y, 10, out, report));
    EXPECT_FLOAT_EQ(out[1], 100.0f); // first and last take the end values
    EXPECT_FLOAT_EQ(out[22], 57.0f);
    EXPECT_FLOAT_EQ(out[8], 90.0f); // 1000 ft is within 1 % of 1000.5 ft
    EXPECT_FLOAT_EQ(out[4], 95.0f); // 398 ft within 1 % of 400 ft
    // No given point lies within 1 % of 251.19 ft, so the value is linear in distance: 51.19 of
    // the 200 ft from 200 to 400 gives 100 - 1.28 = 98.72.
    EXPECT_NEAR(out[2], 100.0f - 5.0f * (251.1886f - 200.0f) / 200.0f, 1e-3f);
    // These points end at 630 ft, far short of the last output distance of about 25119 ft.
    const float shortX[3] = {200, 400, 630};
    EXPECT_FALSE(Zephal10_FINTP(shortX, y, 3, out, report));
    EXPECT_TRUE(report.Holds(" ERROR IN SUB. FINTP---ARRAYS DST OR X ARE INCORRECT. "));
}

} // namespace
