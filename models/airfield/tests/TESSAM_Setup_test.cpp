// Metric set-up: codes, labels, cut-offs, weights and normalisers of INTLZE for the metrics a run
// file can name; the grid and point initialisation; the energy preparation of an aircraft.
#include "TESSAM_Main.h"
#include "TESSAM_Setup.h"
#include "TessamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessam;
using namespace tessam::test;

namespace {

// A program set up as far as INTLZE needs: run settings, a 3 by 2 grid, an airfield and points.
struct MetricCase {
    // The default profile lets SEL and ALM pass the check that asks for a profile ID; a test of
    // that check passes its own. Points count from 1, so the single point is points[1]. Its height
    // of 12 and the airfield elevation of 5000 are the numbers behind the elevations expected
    // below.
    explicit MetricCase(const std::string &metric, const std::string &profile = "JETDEP") {
        TESSAM_Run &r = prog.p->run;
        r.metric = fixedWidth(metric, 9);
        r.profileId = fixedWidth(profile, 10);
        r.gridSwitch = fixedWidth("COMPUTEGRD", 10);
        r.topoSwitch = fixedWidth("IGNORETOP", 10);
        r.poiSwitch = fixedWidth("COMPUTEPOI", 10);
        r.xmin = 0;
        r.ymin = 0;
        r.dx = r.dy = 100;
        prog.p->cs.airfield.elevation = 5000;
        prog.p->cs.nPoints = 1;
        prog.p->cs.points[1].z = 12;
        prog.p->grid.create(3, 2);
    }
    // The order matters: the checks rewrite the run settings, and INTLZE works on what they leave.
    // SEL, for instance, is already DNL with the single-event flag set when INTLZE looks at it.
    void run() {
        TESSAM_MetricChecks(*prog.p);
        INTLZE(*prog.p);
    }
    ProgramUnderTest prog;
};

} // namespace

TEST(MetricSetup, CodesLabelsCutoffsAndWeights) {
    // The normalisers are given in decibels, so 0 stands for a factor of 1. Flight and run-up
    // normalisers differ for NEF and WECPNL, by 10 dB or a factor of 10. For LEQ08 the term 10 *
    // log10(8 / 24) takes 4.77 dB off the value for a whole day. SEL shares the DNL row because
    // the checks turn it into DNL.
    struct Case {
        const char *metric;
        int code;
        const char *eventLabel;
        const char *maxLabel;
        double cutoff;
        double evening, night;
        double normaliserDb;
        double runupNormaliserDb;
        double cumulative;
    } cases[] = {
        {"DNL", 1, "SEL", "ALM", 3162.2776, 1, 10, 49.365, 49.365, 1},
        {"CNEL", 2, "SEL", "ALM", 3162.2776, 3, 10, 49.365, 49.365, 1},
        {"NEF", 3, "EPNL", "PNLT", 1.0, 1, 16.67, 88, 98, 1},
        {"WECPNL", 4, "EPNL", "PNLT", 3162.2776, 3, 16.67, 39.4, 49.4, 1},
        {"LEQ08", 5, "SEL", "ALM", 3162.2776, 1, 1, 49.365 + 10 * std::log10(8.0 / 24.0),
         49.365 + 10 * std::log10(8.0 / 24.0), 1},
        {"SEL", 1, "SEL", "ALM", 3162.2776, 1, 10, 49.365, 49.365, 1},
        {"PA", 1, "SEL", "ALM", 3162.2776, 1, 10, 49.365, 49.365, 1},
        {"NA085SEL", 6, "SEL", "UNK", 100000, 0, 0, 0, 0, 0},
        {"NA085ALM", 7, "ALM", "ALM", 10000, 0, 0, 0, 0, 0},
        {"ALM", 7, "ALM", "ALM", 10000, 0, 0, 0, 0, 0},
        {"NA090EPNL", 8, "EPNL", "UNK", 100000, 0, 0, 0, 0, 0},
        {"NA090PNLT", 9, "PNLT", "PNLT", 10000, 0, 0, 0, 0, 0},
        {"TA085", 10, "ALM", "ALM", 10000, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metric);
        // A new program for each row: the checks change the metric and switches, which must not
        // reach the next row.
        MetricCase s(c.metric);
        s.run();
        const TESSAM_Metric &m = s.prog.p->metric;
        EXPECT_EQ(m.code, c.code);
        EXPECT_EQ(s.prog.p->run.eventLabel, fixedWidth(c.eventLabel, 9));
        EXPECT_EQ(s.prog.p->run.maxLabel, fixedWidth(c.maxLabel, 9));
        EXPECT_NEAR(m.flightCutoff, c.cutoff, 1e-9);
        // The cut-off has one column in the table because flight and run-up use the same value in
        // these rows.
        EXPECT_NEAR(m.runupCutoff, c.cutoff, 1e-9);
        EXPECT_DOUBLE_EQ(m.flight.evening, c.evening);
        EXPECT_DOUBLE_EQ(m.flight.night, c.night);
        // Compared in decibels, so one tolerance serves normalisers of 1 and of several tens of
        // thousands alike.
        EXPECT_NEAR(10 * std::log10(m.flight.normaliser), c.normaliserDb, 1e-9);
        EXPECT_NEAR(10 * std::log10(m.runup.normaliser), c.runupNormaliserDb, 1e-9);
        EXPECT_DOUBLE_EQ(m.flightCumulative, c.cumulative);
        EXPECT_DOUBLE_EQ(m.energyFloor, 0.0);
    }
}

TEST(MetricSetup, LeqNormaliserIsTheSecondsOfItsHours) {
    MetricCase s("LEQ08");
    s.run();
    // 49.365 dB stands for the 86400 seconds of a day.
    EXPECT_NEAR(s.prog.p->metric.flight.normaliser, 28800.0, 1.0);
}

TEST(MetricSetup, BadMetricText) {
    // NA085 has a valid threshold, so the metric checks let it through; it lacks the level name
    // behind the threshold, and INTLZE stops it.
    for (const char *metric : {"XYZ", "NA085", "DN"}) {
        MetricCase s(metric);
        EXPECT_THROW(s.run(), TESSAM_Stop) << metric;
        EXPECT_NE(s.prog.text().find("Bad noise metric text in INTLZE."), std::string::npos) << metric;
    }
}

TEST(MetricSetup, MetricChecksOfTheMainRoutine) {
    // A threshold that is no number is refused with the same message as 0 or a negative one. The
    // limit of 24 hours is included. A profile of blanks counts as none, while " jetdep" is
    // accepted in spite of its leading blank and small letters.
    struct Case {
        const char *metric;
        const char *profile;
        const char *message; // nullptr: accepted
    } cases[] = {
        {"NA000SEL", "", "NA or TA threshold must be greater than 0 dB"},
        {"TA-05", "", "NA or TA threshold must be greater than 0 dB"},
        {"NAXYZSEL", "", "NA or TA threshold must be greater than 0 dB"},
        {"LEQ00", "", "LEQ hours must be greater than 00"},
        {"LEQ25", "", "LEQ hours must be less than or equal to 24"},
        {"LEQ24", "", nullptr},
        {"SEL", "", "SEL must have profile ID specified"},
        {"ALM", "  ", "ALM must have profile ID specified"},
        {"SEL", " jetdep", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metric);
        MetricCase s(c.metric, c.profile);
        if (c.message) {
            EXPECT_THROW(TESSAM_MetricChecks(*s.prog.p), TESSAM_Stop);
            EXPECT_NE(s.prog.text().find("     " + std::string(c.message) + "\n"), std::string::npos);
            // These stops carry the heading of a compute error; the run file reader prints a read
            // error instead.
            EXPECT_NE(s.prog.text().find("***  COMPUTE ERROR FROM TESSAM  ***"), std::string::npos);
        } else {
            EXPECT_NO_THROW(TESSAM_MetricChecks(*s.prog.p));
        }
    }
    MetricCase sel("SEL", " jetdep");
    TESSAM_MetricChecks(*sel.prog.p);
    // SEL runs as DNL, and singleEvent is what still tells the two apart. The profile ID is moved
    // to the left and put in capitals, keeping its ten characters.
    EXPECT_EQ(sel.prog.p->run.metric, "DNL      ");
    EXPECT_EQ(sel.prog.p->run.singleEvent, 1);
    EXPECT_EQ(sel.prog.p->run.profileId, "JETDEP    ");
    MetricCase pa("PA");
    TESSAM_MetricChecks(*pa.prog.p);
    EXPECT_EQ(pa.prog.p->run.paFlag, 1);
    // The case had asked for COMPUTEGRD; choosing PA switches the grid off.
    EXPECT_EQ(pa.prog.p->run.gridSwitch, "IGNOREGRD ");
    MetricCase na("NA065SEL");
    TESSAM_MetricChecks(*na.prog.p);
    // The threshold is taken from the three digits behind the two letters: NA065SEL gives 65.
    EXPECT_FLOAT_EQ(na.prog.p->run.threshold, 65);
}

TEST(MetricSetup, GridStartValuesHeightsAndElevationAdjustment) {
    MetricCase dnl("DNL");
    dnl.run();
    const TESSAM_ReceptorGrid &g = dnl.prog.p->grid;
    for (size_t k = 0; k < g.layer1.size(); ++k) {
        // The layers start the other way round for DNL and for NA: 1 and 0 here, 0 and 1 for
        // NA065SEL below. Code that adds to the layers has to know which start value it finds.
        EXPECT_EQ(g.layer1[k], 1.0);
        EXPECT_EQ(g.layer2[k], 0.0);
        // Terrain is ignored, so the airfield elevation is the ground everywhere: a receptor
        // stands 5 above it, at 5005, and the point its own 12, at 5012.
        EXPECT_FLOAT_EQ(g.height[k], 5005);
    }
    EXPECT_FLOAT_EQ(dnl.prog.p->cs.pointElevation[1], 5012);
    EXPECT_NEAR(dnl.prog.p->metric.elevationAdjustment, 0.735, 1e-6);

    MetricCase na("NA065SEL");
    na.run();
    EXPECT_EQ(na.prog.p->grid.layer1[0], 0.0);
    EXPECT_EQ(na.prog.p->grid.layer2[0], 1.0);
}

TEST(MetricSetup, TerrainHeightsOfReceptorsAndPoints) {
    MetricCase s("DNL");
    TESSAM_TerrainGrid &e = s.prog.p->elevation;
    // Two nodes each way at a spacing of 200 cover the 3 by 2 receptors, which lie 100 apart from
    // (0, 0). Receptor (2, 2) thus falls in the middle of the cell and receptor (3, 1) on node (2,
    // 1).
    e.nx = e.ny = 2;
    e.values = {100, 200, 300, 400}; // (1,1) (1,2) (2,1) (2,2)
    e.dx = e.dy = 200;
    s.prog.p->run.topoSwitch = fixedWidth("COMPUTETOP", 10);
    s.prog.p->cs.points[1].x = 100;
    s.prog.p->cs.points[1].y = 100;
    s.run();
    const TESSAM_ReceptorGrid &g = s.prog.p->grid;
    EXPECT_FLOAT_EQ(g.height[g.index(1, 1)], 105);
    // (100 + 200 + 300 + 400) / 4 = 250, plus the 5 of a receptor. The point at the same place
    // adds its 12 and comes to 262.
    EXPECT_FLOAT_EQ(g.height[g.index(2, 2)], 255); // (100, 100): mean of the four nodes
    EXPECT_FLOAT_EQ(g.height[g.index(3, 1)], 305); // (200, 0)
    EXPECT_FLOAT_EQ(s.prog.p->cs.pointElevation[1], 262);
}

TEST(MetricSetup, EventListsAndDirectivity) {
    MetricCase s("DNL");
    s.run();
    EXPECT_EQ(s.prog.p->flightEvents.entries, 99);
    EXPECT_EQ(s.prog.p->flightEvents.nValues, 9);
    EXPECT_EQ(s.prog.p->staticEvents.entries, 20);
    EXPECT_EQ(s.prog.p->staticEvents.nValues, 11);
    EXPECT_NEAR(s.prog.p->energy.directivity[0][0], 1.0, 1e-12);
    // Directivity is held as a factor, not in decibels: -15.1 dB becomes 10^-1.51, and +1.9 dB
    // becomes 10^0.19.
    EXPECT_NEAR(s.prog.p->energy.directivity[18][21], std::pow(10.0, -1.51), 1e-12);
    EXPECT_NEAR(s.prog.p->energy.directivity[13][5], std::pow(10.0, 0.19), 1e-12);

    MetricCase pa("PA");
    // For PA the lists are sized by the number of profiles instead of the fixed 99 and 20. The -1
    // checks that a negative count gives an empty list and not a negative size.
    pa.prog.p->cs.nFlightProfiles = 7;
    pa.prog.p->cs.nStaticProfiles = -1;
    pa.run();
    EXPECT_EQ(pa.prog.p->flightEvents.entries, 7);
    EXPECT_EQ(pa.prog.p->flightEvents.nValues, 11);
    EXPECT_EQ(pa.prog.p->staticEvents.entries, 0);
}

TEST(ProfilePreparation, EnergyOfTheAircraftsEntriesAndItsStartOfRollSources) {
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    // Three flight and two static noise entries, counted from 1. Levels are addressed from 1 as
    // well, while the energy arrays start at 0: flightLevel(22, 3, 1) ends up in gg[21], and
    // staticLevel(19, 22, 2) in v[18][21].
    p.noise.create(3, 2);
    p.noise.flightIds[2] = "TO        ";
    p.noise.flightLevel(1, 2, 0) = 100;
    p.noise.flightLevel(22, 3, 1) = 50;
    p.noise.staticIds[1] = "RA        ";
    p.noise.staticIds[2] = "RB        ";
    p.noise.staticLevel(19, 22, 2) = 60;
    // The aircraft uses noise entries 2 to 3, which become working entries 1 to 2. That is why
    // "TO", entry 2 of the table, is looked for in flight[1].
    p.cs.flightAc[1].firstNoise = 2;
    p.cs.flightAc[1].lastNoise = 3;
    p.cs.flightAc[1].firstProfile = 1;
    p.cs.flightAc[1].lastProfile = 3;
    p.cs.flightProf[1].seg[0].noiseId = "RB        ";
    p.cs.flightProf[2].seg[0].noiseId = "RB        "; // named twice: one working entry
    p.cs.flightProf[3].seg[0].noiseId = "rA        "; // a small r names nothing
    FLTPREP(p, 1);
    EXPECT_EQ(p.energy.nFlight, 2);
    EXPECT_EQ(p.energy.flight[1].id, "TO        ");
    // Levels become energies by 10^(level / 10): 100 dB gives 1e10, 50 dB 1e5 and 60 dB 1e6.
    EXPECT_NEAR(p.energy.flight[1].ag[0], 1e10, 1);
    EXPECT_NEAR(p.energy.flight[2].gg[21], 1e5, 1e-6);
    EXPECT_EQ(p.energy.nStaticRef, 1);
    EXPECT_EQ(p.energy.statics[1].id, "RB        ");
    EXPECT_NEAR(p.energy.statics[1].v[18][21], 1e6, 1e-6);
    // The angles are in radians in steps of 10 degrees: index 1 is 10 degrees and index 18 is 180.
    EXPECT_NEAR(p.energy.angle[18], 3.1415927, 1e-7);
    EXPECT_NEAR(p.energy.angle[1], 0.17453293, 1e-8);

    // A capital R asks for a static entry, and no static ID is "RZ", so the preparation stops. The
    // small "rA" above was passed over instead.
    p.cs.flightProf[2].seg[0].noiseId = "RZ        ";
    EXPECT_THROW(FLTPREP(p, 1), TESSAM_Stop);
    EXPECT_NE(t.text().find("Static noise prof ID not present in list of unique IDs"), std::string::npos);

    p.cs.staticAc[1].firstNoise = 1;
    p.cs.staticAc[1].lastNoise = 2;
    // STATPREP takes its entries from the aircraft's range 1 to 2 and fills the same `statics`
    // array that FLTPREP used. "RB" was entry 1 there and is entry 2 now.
    STATPREP(p, 1);
    EXPECT_EQ(p.energy.nStatic, 2);
    EXPECT_EQ(p.energy.statics[2].nAngles, 19);
    EXPECT_NEAR(p.energy.statics[2].v[18][21], 1e6, 1e-6);
    // A level that was not set is 0 dB, and its energy is 10^0 = 1, not 0.
    EXPECT_NEAR(p.energy.statics[1].v[0][0], 1.0, 1e-12);
}

// What the metric checks and INTLZE make of every metric text the case editor can write into a run
// file (whether or not its table lets Tessam run the metric) and of texts it never writes: the
// metric code the set-up chose, or the message the run stopped with. The words are matched by their
// beginnings and by the level name from column 6, so texts outside the editor's table run too.
TEST(MetricSetup, WhatEveryMetricTextRunsAs) {
    // How much of a text must match depends on the word: ALMOST, PAX and LEQ12XYZ run, while DNLX
    // and SELU stop. TA runs with code 10 whatever level name follows. In LEQA08 the two
    // characters in the place of the hours are "A0", which is refused like 00.
    struct Case {
        const char *metric;
        int code;            // 0: stopped
        const char *message; // the stop's message
    } const cases[] = {
        // The editor's run-file codes, one per metric it offers.
        {"DNL", 1, nullptr},
        {"CNEL", 2, nullptr},
        {"LEQ24", 5, nullptr},
        {"NEF", 3, nullptr},
        {"WECPNL", 4, nullptr},
        {"CNELR", 0, "Bad noise metric text in INTLZE."},
        {"LDNMR", 0, "Bad noise metric text in INTLZE."},
        {"LMAX", 0, "Bad noise metric text in INTLZE."},
        {"SELALL", 0, "Bad noise metric text in INTLZE."},
        {"SELR", 0, "Bad noise metric text in INTLZE."},
        {"AMAX", 0, "Bad noise metric text in INTLZE."},
        {"NA065SEL", 6, nullptr},
        {"NA065ALM", 7, nullptr},
        {"NA065PNLT", 9, nullptr},
        {"TA065", 10, nullptr},
        {"PA", 1, nullptr},
        {"TA065ALM", 10, nullptr},
        {"LEQ08", 5, nullptr},
        {"SEL", 1, nullptr},
        {"ALM", 7, nullptr},
        {"SELU", 0, "Bad noise metric text in INTLZE."},
        {"LEQA08", 0, "LEQ hours must be greater than 00"},
        {"SELA", 0, "Bad noise metric text in INTLZE."},
        {"CDNL", 0, "Bad noise metric text in INTLZE."},
        {"PEAK", 0, "Bad noise metric text in INTLZE."},
        // Texts the editor never writes.
        {"LDN", 0, "Bad noise metric text in INTLZE."},
        {"dnl", 0, "Bad noise metric text in INTLZE."},
        {"", 0, "Bad noise metric text in INTLZE."},
        {"DNLX", 0, "Bad noise metric text in INTLZE."},
        {"NA065EPNL", 8, nullptr},
        {"LEQ12XYZ", 5, nullptr},
        {"ALMOST", 7, nullptr},
        {"TA065SEL", 10, nullptr},
        {"PAX", 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metric);
        // The default profile ID is in place, so SEL and ALM do not stop for want of one.
        MetricCase s(c.metric);
        if (c.message) {
            EXPECT_THROW(s.run(), TESSAM_Stop);
            EXPECT_NE(s.prog.text().find("     " + std::string(c.message) + "\n"), std::string::npos)
                << s.prog.text();
        } else {
            EXPECT_NO_THROW(s.run()) << s.prog.text();
            EXPECT_EQ(s.prog.p->metric.code, c.code);
        }
    }
}
