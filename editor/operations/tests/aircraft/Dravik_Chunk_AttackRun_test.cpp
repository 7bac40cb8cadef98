// Attack runs: the defaults from the gunnery aircraft list, the munition a folder without one
// loads, the rules of the check on a table of cases, the shares of the daily periods, the symbols,
// sorting values and checksums, the round trip of the case file, the figure about the target, and
// whether the gunnery model has operations.

#include "AircraftTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_RunUtils.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "OperationsAircraftSupport.h"
#include "OperationsTestSupport.h"
#include "SondrelOwnProcess.h"
#include "StaticProfileTestSupport.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace ops = OperationsTest;

namespace {
using AttackRun = Dravik_Chunk_AttackRun;
constexpr uint32_t Brisan = Dravik_NoiseModelId_Brisan;

class AttackRunTest : public ::testing::Test {
protected:
    // Runs before the body of each test. The lists must be there first, because a new run takes
    // its aircraft and munition from the Brisan list.
    AttackRunTest() { InstallOperationsAircraft(); }
};

// A run aimed at a target of the case.
AttackRun *AimedRun(Dravik_Case &aCase) {
    // Without a target the check always adds an error of its own and the figure is drawn about a
    // default location. Tests of other rules therefore start from this run, which passes the check
    // with its defaults.
    AttackRun *run = Dravik_AddAttackRun(aCase);
    run->SetTarget(Dravik_AddTarget(aCase)->GetInstanceId());
    return run;
}

// The figure of a run aimed at a target of a current Brisan case, with the firing volume offsets.
AttackRun::AttackRunGeographicalComponentsType FigureWithOffsets(double left, double right) {
    // The offsets are angles in degrees to the left and right of the line of approach. Everything
    // else keeps its default: heading 0 and ranges of 304.8, 609.6 and 914.4 for cease fire,
    // nominal and start fire.
    AttackRun *run = AimedRun(CurrentOperationsCase(Brisan));
    run->SetLeftOffset(left);
    run->SetRightOffset(right);
    return run->CalculateAttackRunGeographicalComponents();
}

// The points relative to the target.
std::vector<KV_Point<double>> Relative(const KVCG_Line &line, const KV_Point<double> &target) {
    // Subtracting the target makes the expected numbers independent of where the target lies in
    // the plane.
    std::vector<KV_Point<double>> points = LinePoints(line);
    for (KV_Point<double> &p : points)
        p = KV_Point<double>(p.x - target.x, p.y - target.y);
    return points;
}

// The tolerance of 1e-3 fits expected values written with three decimals, such as 78.888.
void ExpectNear(const KV_Point<double> &actual, double x, double y, const char *what) {
    EXPECT_NEAR(actual.x, x, 1e-3) << what;
    EXPECT_NEAR(actual.y, y, 1e-3) << what;
}

// Degrees anticlockwise from the positive x axis, not a compass heading. The result lies between
// -180 and 180, so a direction of 285 degrees reads as -75, and south is -90.
double Bearing(const KV_Point<double> &p) {
    return std::atan2(p.y, p.x) * 180.0 / M_PI;
}
} // namespace

TEST_F(AttackRunTest, ANewRunTakesTheFirstGunneryAircraftAndOnlyLacksItsTarget) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentOperationsCase(Brisan);
    const AttackRun *run = Dravik_AddAttackRun(aCase);
    EXPECT_EQ(ops::Text(run->GetAircraft()) + "/" + ops::Text(run->GetMunition()), "GX-10 GUNSHIP/CANNON A");
    EXPECT_EQ(run->GetNumberOfRoundsFiredPerYear(), 1000);
    // The ranges and heights are in metres. These defaults already satisfy the rules of the check:
    // 304.8 <= 609.6 <= 914.4 for the ranges, and 60.96 < 609.6 for the heights.
    EXPECT_EQ(run->GetStartFireRange(), 914.4);
    EXPECT_EQ(run->GetNominalRange(), 609.6);
    EXPECT_EQ(run->GetCeaseFireRange(), 304.8);
    EXPECT_EQ(run->GetMinFiringHeight(), 60.96);
    EXPECT_EQ(run->GetMaxFiringHeight(), 609.6);
    EXPECT_EQ(run->GetMaxFiringAngle(), 30.0);
    EXPECT_EQ(run->GetSigma(), 0.1);
    // The whole list is compared, so a second message from any default value would fail the test.
    EXPECT_EQ(ops::Messages(*run),
              (std::vector<std::string>{"E: The target hasn't been set for the following attack runs."}));
}

TEST_F(AttackRunTest, AFolderWithoutAMunitionGivesTheFirstMunitionOfItsAircraft) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentOperationsCase(Brisan);
    AttackRun *run = Dravik_AddAttackRun(aCase);
    struct Case {
        const char *Aircraft;
        const char *Munition;
    };
    // An aircraft outside the list takes the default aircraft's first munition.
    const Case cases[] = {{"GX-20 STRAFER", "CANNON B"}, {"GX-10 GUNSHIP", "CANNON A"}, {"ZZ-1", "CANNON A"}};
    for (const Case &c : cases) {
        KV_RegistryFolder folder;
        // Calls the save of the base class by name, so the run's own fields are not written. The
        // folder then has no munition, and the aircraft is added by hand in the next line.
        run->Dravik_Chunk::SaveToFolder(&folder);
        KV_SetString(&folder, "Aircraft", c.Aircraft);
        // A value that no case expects, so a load that left the munition alone would be noticed.
        run->SetMunition("OTHER");
        run->LoadFromFolder(&folder);
        EXPECT_EQ(ops::Text(run->GetMunition()), c.Munition) << c.Aircraft;
        // The unknown ZZ-1 is kept as it was stored; only the missing munition is filled in from
        // the default aircraft.
        EXPECT_EQ(ops::Text(run->GetAircraft()), c.Aircraft);
    }
}

TEST_F(AttackRunTest, TheRulesOfTheCheck) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        const char *Name;
        // The number of daily periods of the case: three include an evening, two do not.
        int32_t Periods;
        // Changes a run that passes the check as it stands, so the errors listed after it come
        // from this change alone.
        std::function<void(AttackRun &)> Set;
        std::vector<std::string> Errors;
    };
    const std::string nominal = "E: The nominal range to target must be <= the start fire range.";
    const std::string ceaseFire = "E: The cease file range to target must be <= the nominal range.";
    // The cases sit on the edges of the rules. A cease fire range of 150.0 fails and 150.01
    // passes; equal angles or equal heights fail; equal ranges pass, while 0.1 too much fails.
    const Case cases[] = {
        {"defaults", 2, [](AttackRun &) {}, {}},
        {"cease fire at 150 m",
         2,
         [](AttackRun &r) { r.SetCeaseFireRange(150.0); },
         {"E: The cease fire range to target must be greater than 0.08 NM."}},
        {"cease fire at 150.01 m", 2, [](AttackRun &r) { r.SetCeaseFireRange(150.01); }, {}},
        {"equal angles",
         2,
         [](AttackRun &r) { r.SetMinFiringAngle(30.0); },
         {"E: The minimum firing angle must be less than the maximum firing angle."}},
        {"equal heights",
         2,
         [](AttackRun &r) { r.SetMaxFiringHeight(60.96); },
         {"E: The minimum firing height must be less than the maximum firing height."}},
        {"nominal beyond start fire", 2, [](AttackRun &r) { r.SetNominalRange(914.5); }, {nominal}},
        {"cease fire beyond nominal", 2, [](AttackRun &r) { r.SetCeaseFireRange(609.7); }, {ceaseFire}},
        {"nominal equal to both",
         2,
         [](AttackRun &r) {
             // All three ranges are equal, which both range rules allow, and 500 is well above the
             // lower limit for cease fire.
             r.SetNominalRange(500);
             r.SetStartFireRange(500);
             r.SetCeaseFireRange(500);
         },
         {}},
        {"three periods, 60 + 40.0005",
         3,
         [](AttackRun &r) {
             // The sum is 100.0005 and still passes, so the rule leaves a small margin for
             // rounding.
             r.SetPercentOfOperations_Evening(60);
             r.SetPercentOfOperations_Night(40.0005);
         },
         {}},
        {"three periods, 60 + 40.01",
         3,
         [](AttackRun &r) {
             // The sum of 100.01 is outside that margin and gives the error.
             r.SetPercentOfOperations_Evening(60);
             r.SetPercentOfOperations_Night(40.01);
         },
         {"E: The percent of rounds fired during the evening and night must sum to <= 100."}},
        {"two periods ignore the evening",
         2,
         [](AttackRun &r) {
             // Together these make 190, but without an evening period only the night share is
             // checked, and exactly 100 is allowed.
             r.SetPercentOfOperations_Evening(90);
             r.SetPercentOfOperations_Night(100);
         },
         {}},
        {"two periods, night above 100",
         2,
         [](AttackRun &r) { r.SetPercentOfOperations_Night(100.01); },
         {"E: The percent of rounds fired at night must be <= 100."}},
        {"munition of another aircraft",
         2,
         [](AttackRun &r) {
             // CANNON A belongs to GX-10 GUNSHIP. It is known to the library, so what fails is the
             // pairing with this aircraft.
             r.SetAircraft("GX-20 STRAFER");
             r.SetMunition("CANNON A");
         },
         {"E: CANNON A is not in the library of recognized munitions for Brisan aircraft GX-20 STRAFER."}},
        {"aircraft outside the list",
         2,
         [](AttackRun &r) { r.SetAircraft("ZZ-1"); },
         {"E: ZZ-1 is not in the library of recognized Brisan aircraft."}},
        {"substituted aircraft",
         2,
         [](AttackRun &r) {
             // The munition is looked up under the aircraft that stands in for MY-GUN. The message
             // then names that aircraft first and the substituted name in brackets.
             Substitute("MY-GUN", "GX-20 STRAFER");
             r.SetAircraft("MY-GUN");
             r.SetMunition("CANNON A");
         },
         {"E: CANNON A is not in the library of recognized munitions for Brisan aircraft GX-20 STRAFER "
          "(which "
          "is being used as a substitute for MY-GUN)."}},
        {"substitute outside the list",
         2,
         [](AttackRun &r) {
             // Here the aircraft that stands in is itself unknown. As with ZZ-1 above there is a
             // single error, so the munition is not reported on top of it.
             Substitute("MY-JET", "ZZ-2");
             r.SetAircraft("MY-JET");
         },
         {"E: ZZ-2 (which is being used as a substitute for MY-JET) is not in the library of recognized "
          "Brisan "
          "aircraft."}},
        {"several at once",
         2,
         [](AttackRun &r) {
             // 100 is below the limit for cease fire, 1000 is beyond the start fire range of
             // 914.4, and 45 is above the maximum angle of 30. The errors come in the order of the
             // check, angles first, not in the order of these lines. Cease fire is still within
             // nominal, so that rule stays quiet.
             r.SetCeaseFireRange(100);
             r.SetNominalRange(1000);
             r.SetMinFiringAngle(45);
         },
         {"E: The minimum firing angle must be less than the maximum firing angle.",
          "E: The cease fire range to target must be greater than 0.08 NM.", nominal}},
    };
    for (const Case &c : cases) {
        Dravik_Case &aCase = CurrentOperationsCase(Brisan, c.Periods);
        // A new run for each row, so that the changes of one row cannot reach the next.
        AttackRun *run = AimedRun(aCase);
        c.Set(*run);
        EXPECT_EQ(ops::Messages(*run), c.Errors) << c.Name;
    }
}

TEST_F(AttackRunTest, EqualErrorsOfSeveralRunsMergeIntoOne) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentOperationsCase(Brisan);
    AttackRun *a = Dravik_AddAttackRun(aCase);
    AttackRun *b = Dravik_AddAttackRun(aCase);
    // 1000 is above the default maximum height of 609.6, so this run has a second error that the
    // other one lacks.
    b->SetMinFiringHeight(1000);
    // The number after the x is how many runs share the message: both lack a target, one has the
    // wrong heights.
    EXPECT_EQ(ops::MergedMessages({a, b}),
              (std::vector<std::string>{"E: The target hasn't been set for the following attack runs. x2",
                                        "E: The minimum firing height must be less than the maximum firing "
                                        "height. x1"}));
}

TEST_F(AttackRunTest, TheDayTakesWhatTheOtherPeriodsLeaveButNeverLessThanNothing) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        int32_t Periods;
        double Evening, Night;
        double Day, EveningUsed, NightUsed;
    };
    // The day is 100 less the other shares, but not below 0: 100 - 30 - 80 gives 0 and 100 - 10 -
    // 20 gives 70. With two periods the evening counts as 0, so 100 - 20 gives 80. The night share
    // is handed back as entered, even at 120, so the shares can add up to more than 100.
    const Case cases[] = {
        {3, 30, 80, 0, 30, 80},
        {3, 10, 20, 70, 10, 20},
        {2, 30, 20, 80, 0, 20},
        {2, 30, 120, 0, 0, 120},
    };
    for (const Case &c : cases) {
        Dravik_Case &aCase = CurrentOperationsCase(Brisan, c.Periods);
        AttackRun *run = Dravik_AddAttackRun(aCase);
        run->SetPercentOfOperations_Evening(c.Evening);
        run->SetPercentOfOperations_Night(c.Night);
        // No expected share is -1, so a value that the call failed to set would show.
        double day = -1, evening = -1, night = -1;
        run->GetPercentOfOperationsToUse(day, evening, night);
        EXPECT_EQ(day, c.Day) << c.Periods << " " << c.Night;
        EXPECT_EQ(evening, c.EveningUsed);
        EXPECT_EQ(night, c.NightUsed);
    }
}

TEST_F(AttackRunTest, SymbolsAndSortingValuesNameTheTargetAircraftAndMunition) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentOperationsCase(Brisan);
    AttackRun *run = Dravik_AddAttackRun(aCase);
    run->SetInstanceName("Strafe");
    // With no target set, both target symbols give the word None and not an empty text.
    EXPECT_EQ(ops::Symbol(*run, "TARGETNAME", false), "None");
    EXPECT_EQ(ops::Symbol(*run, "TARGETNAMES", false), "None");
    Dravik_Chunk_Target *target = Dravik_AddTarget(aCase);
    target->SetInstanceName("T1");
    target->SetLongName("Tank hulk");
    run->SetTarget(target->GetInstanceId());
    EXPECT_EQ(ops::Symbol(*run, "TARGETNAME", false), "T1");
    // The short and the long name are joined by a dash. The run itself has no long name, so its
    // own NAMES below is just the short one, with no dash.
    EXPECT_EQ(ops::Symbol(*run, "TARGETNAMES", false), "T1 - Tank hulk");
    EXPECT_EQ(ops::Symbol(*run, "AIRCRAFT", false), "GX-10 GUNSHIP");
    EXPECT_EQ(ops::Symbol(*run, "MUNITION", false), "CANNON A");
    EXPECT_EQ(ops::Symbol(*run, "NAMES", false), "Strafe");
    // The last argument decides what is given for a target that is gone: true gives "None (was
    // T1)", false an empty text.
    const auto value = [&](const KV_UID &key, bool lost) {
        return ops::Text(run->GetSortingAndFilteringKeyValue(key, aCase, lost));
    };
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_TargetName(), false), "T1");
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_AircraftName(), false), "GX-10 GUNSHIP");
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_MunitionName(), false), "CANNON A");
    // Read back without its target, the run remembers the target's name.
    KV_RegistryFolder folder;
    // The order matters. The run is saved while T1 is still in the case, and loaded again only
    // after T1 is deleted, when the stored id leads to no target.
    run->SaveToFolder(&folder);
    aCase.DeleteChunk(target->GetInstanceId());
    run->LoadFromFolder(&folder);
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_TargetName(), true), "None (was T1)");
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_TargetName(), false), "");
}

TEST_F(AttackRunTest, TargetAircraftAndMunitionReachTheListChecksumAndTheNumbersDoNot) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentOperationsCase(Brisan);
    AttackRun *run = Dravik_AddAttackRun(aCase);
    const KV_UID target = Dravik_AddTarget(aCase)->GetInstanceId();
    struct Change {
        const char *Name;
        std::function<void()> Apply;
        // Tells whether the change must reach the list checksum. The undo and full checksums must
        // change in every row.
        bool List;
    };
    // The changes pile up on one run and are not taken back, so each must set a value the run does
    // not have yet.
    const Change changes[] = {
        {"target", [&] { run->SetTarget(target); }, true},
        {"aircraft", [&] { run->SetAircraft("GX-20 STRAFER"); }, true},
        {"munition", [&] { run->SetMunition("CANNON B"); }, true},
        {"rounds", [&] { run->SetNumberOfRoundsFiredPerYear(5); }, false},
        {"evening", [&] { run->SetPercentOfOperations_Evening(5); }, false},
        {"night", [&] { run->SetPercentOfOperations_Night(5); }, false},
        {"heading", [&] { run->SetNominalHeading(5); }, false},
        {"left", [&] { run->SetLeftOffset(5); }, false},
        {"right", [&] { run->SetRightOffset(5); }, false},
        {"start fire", [&] { run->SetStartFireRange(5); }, false},
        {"nominal", [&] { run->SetNominalRange(5); }, false},
        {"cease fire", [&] { run->SetCeaseFireRange(5); }, false},
        {"min angle", [&] { run->SetMinFiringAngle(5); }, false},
        {"max angle", [&] { run->SetMaxFiringAngle(5); }, false},
        {"min height", [&] { run->SetMinFiringHeight(5); }, false},
        {"max height", [&] { run->SetMaxFiringHeight(5); }, false},
        {"sigma", [&] { run->SetSigma(5); }, false},
    };
    for (const Change &c : changes) {
        // Taken again before each change, because the run still carries the earlier ones. A
        // comparison with the first checksums would pass even if the later fields were left out.
        const KV_UID list = run->GetListChecksum(), undo = run->GetUndoChecksum(),
                     full = run->GetFullChecksum();
        c.Apply();
        // Checks both directions: a number that did reach the list checksum would fail just as a
        // name that did not.
        EXPECT_EQ(!(run->GetListChecksum() == list), c.List) << c.Name;
        EXPECT_FALSE(run->GetUndoChecksum() == undo) << c.Name;
        EXPECT_FALSE(run->GetFullChecksum() == full) << c.Name;
    }
    // The texts enter with their lengths.
    AttackRun *a = Dravik_AddAttackRun(aCase);
    AttackRun *b = Dravik_AddAttackRun(aCase);
    // Both pairs join to ABC. Without the lengths, a character could move from one field to the
    // other without being seen.
    a->SetAircraft("AB");
    a->SetMunition("C");
    b->SetAircraft("A");
    b->SetMunition("BC");
    EXPECT_FALSE(a->GetListChecksum() == b->GetListChecksum());
}

TEST_F(AttackRunTest, ACaseOfRunsRoundTripsByteForByte) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // Three periods, so the case has an evening for the share set below.
    Dravik_Case &built = CurrentOperationsCase(Brisan, 3);
    Dravik_Chunk_Target *target = Dravik_AddTarget(built);
    target->SetInstanceName("Range 4");
    AttackRun *run = Dravik_AddAttackRun(built);
    run->SetInstanceName("Pass");
    // The ampersand has to be escaped in XML text and must come back as a single character.
    run->SetNotes("low & fast");
    run->SetTarget(target->GetInstanceId());
    run->SetAircraft("GX-20 STRAFER");
    run->SetMunition("CANNON B");
    // The values from here on differ from the defaults listed in the first test, so a field that
    // was lost on the way would come back with a different number.
    run->SetNumberOfRoundsFiredPerYear(25000);
    run->SetPercentOfOperations_Evening(12.5);
    run->SetPercentOfOperations_Night(7.25);
    run->SetNominalHeading(123.4);
    run->SetLeftOffset(10.5);
    run->SetRightOffset(20.25);
    run->SetStartFireRange(1500);
    run->SetNominalRange(1000);
    run->SetCeaseFireRange(400);
    run->SetMinFiringAngle(2);
    run->SetMaxFiringAngle(25);
    run->SetMinFiringHeight(80);
    run->SetMaxFiringHeight(700);
    run->SetSigma(0.35);
    Dravik_Case loaded;
    ops::ExpectRoundTripByteForByte(built, loaded);
    // Looked up by name in the loaded case, so the stored name has to survive too. The assertion
    // after it guards the reads through the pointer.
    const AttackRun *back = Dravik_GetAttackRun(KV_String("Pass"), loaded);
    ASSERT_NE(back, nullptr);
    // The loaded run refers to its target by the same id as before.
    EXPECT_EQ(back->GetTarget(), target->GetInstanceId());
    EXPECT_EQ(back->GetNumberOfRoundsFiredPerYear(), 25000);
    EXPECT_EQ(back->GetSigma(), 0.35);
    EXPECT_EQ(back->GetRightOffset(), 20.25);
    EXPECT_EQ(ops::Text(back->GetMunition()), "CANNON B");
}

TEST_F(AttackRunTest, TheFigureOfTheDefaultRunAboutItsTarget) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentOperationsCase(Brisan);
    // With a declination of 0 the nominal heading is also the true heading, so the default run
    // flies due north and comes in from the south.
    Dravik_GetSite(aCase)->SetMagneticDeclination(0);
    AttackRun *run = AimedRun(aCase);
    Dravik_Chunk_Target *target = Dravik_GetTarget(run->GetTarget(), aCase);
    target->SetLocation(KV_Point<double>(-89.98, 40.01));
    const AttackRun::AttackRunGeographicalComponentsType figure =
        run->CalculateAttackRunGeographicalComponents();
    // Writes a picture of the figure for a person to look at; none of the checks below depend on
    // it.
    ops::WriteLinesPNG("attack-run-default",
                       {LinePoints(figure.NominalAttackVector), LinePoints(figure.LeftFiringVolumeEdge),
                        LinePoints(figure.RightFiringVolumeEdge), LinePoints(figure.StartFireRangeArc),
                        LinePoints(figure.NominalFiringRangeArc), LinePoints(figure.CeaseFireRangeArc)});
    // The target's location is stored in other coordinates than the figure uses. It goes through
    // the same transformation here, so that the points can be compared in the plane.
    const KV_Point<double> T =
        Dravik_GetStoreageToPlaneTransformation(aCase).Transform(target->GetLocation());
    ExpectNear(figure.TargetLocation, T.x, T.y, "target");
    const std::vector<KV_Point<double>> vector = Relative(figure.NominalAttackVector, T);
    // The vector starts at the target and runs back along the approach through the cease fire
    // range to the start fire range. The aircraft comes from the south, so y is negative.
    ASSERT_EQ(vector.size(), 3u);
    ExpectNear(vector[0], 0, 0, "vector start");
    ExpectNear(vector[1], 0, -304.8, "vector at cease fire");
    ExpectNear(vector[2], 0, -914.4, "vector at start fire");
    const std::vector<KV_Point<double>> right = Relative(figure.RightFiringVolumeEdge, T);
    // An edge has two vertices, because it begins at the cease fire range and not at the target.
    ASSERT_EQ(right.size(), 2u);
    // The default offset is 15 degrees: 304.8 * sin 15 = 78.888 and 304.8 * cos 15 = 294.414. At
    // the start fire range of 914.4 the same angle gives 236.664 and 883.243. Right is meant as
    // seen from the aircraft, so it is east for a run to the north.
    ExpectNear(right[0], 78.888, -294.414, "right edge start");
    ExpectNear(right[1], 236.664, -883.243, "right edge end");
    const std::vector<KV_Point<double>> left = Relative(figure.LeftFiringVolumeEdge, T);
    ASSERT_EQ(left.size(), 2u);
    ExpectNear(left[0], -78.888, -294.414, "left edge start");
    ExpectNear(left[1], -236.664, -883.243, "left edge end");
    // The centre lies on the line of approach at the nominal range.
    ExpectNear(KV_Point<double>(figure.FiringVolumeCenter.x - T.x, figure.FiringVolumeCenter.y - T.y), 0,
               -609.6, "centre");
    struct Arc {
        const char *Name;
        const KVCG_Line &Line;
        double Range;
    };
    const Arc arcs[] = {{"start fire", figure.StartFireRangeArc, 914.4},
                        {"nominal", figure.NominalFiringRangeArc, 609.6},
                        {"cease fire", figure.CeaseFireRangeArc, 304.8}};
    for (const Arc &a : arcs) {
        const std::vector<KV_Point<double>> points = Relative(a.Line, T);
        // The two offsets of 15 degrees make 30, drawn in steps of 3: ten steps and so eleven
        // vertices.
        ASSERT_EQ(points.size(), 11u) << a.Name;
        // From the right edge (bearing 285) clockwise to the left edge (255), on the circle.
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(std::hypot(points[i].x, points[i].y), a.Range, 1e-6) << a.Name << i;
            // The first vertex is at -75, which is 285, and the last at -75 - 30 = -105, which is
            // 255.
            EXPECT_NEAR(Bearing(points[i]), -75.0 - 3.0 * double(i), 1e-6) << a.Name << i;
        }
    }
}

TEST_F(AttackRunTest, TheApproachFollowsTheTrueHeading) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        double Heading, Declination;
        double X, Y; // direction from the target toward the approaching aircraft
    };
    // The true heading is the nominal heading plus the declination, so 90 + 0 and 0 + 90 both fly
    // east and come from the west. 180 flies south and comes from the north, and 300 - 30 = 270
    // flies west and comes from the east.
    const Case cases[] = {{90, 0, -1, 0}, {0, 90, -1, 0}, {180, 0, 0, 1}, {300, -30, 1, 0}};
    for (const Case &c : cases) {
        Dravik_Case &aCase = CurrentOperationsCase(Brisan);
        Dravik_GetSite(aCase)->SetMagneticDeclination(c.Declination);
        AttackRun *run = AimedRun(aCase);
        run->SetNominalHeading(c.Heading);
        const AttackRun::AttackRunGeographicalComponentsType figure =
            run->CalculateAttackRunGeographicalComponents();
        const std::vector<KV_Point<double>> vector =
            Relative(figure.NominalAttackVector, figure.TargetLocation);
        ASSERT_EQ(vector.size(), 3u);
        // The last vertex is the start fire end, 914.4 from the target, so the direction in the
        // table is simply scaled by that range.
        ExpectNear(vector[2], 914.4 * c.X, 914.4 * c.Y, "start fire end");
    }
    // The site belongs to the current case, which outlasts the loop, so the last declination of
    // -30 is set back to 0.
    Dravik_GetSite(*Dravik_GetCurrentCase())->SetMagneticDeclination(0);
}

TEST_F(AttackRunTest, WithoutItsTargetTheRunIsDrawnAboutTheCurrentCasesDefaultLocation) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentOperationsCase(Brisan);
    const AttackRun *run = Dravik_AddAttackRun(aCase);
    // The default location is also a stored one and needs the same transformation as a target's
    // location.
    const KV_Point<double> expected =
        Dravik_GetStoreageToPlaneTransformation(aCase).Transform(Dravik_GetDefaultLocation(aCase));
    ExpectNear(run->CalculateAttackRunGeographicalComponents().TargetLocation, expected.x, expected.y,
               "target");
}

TEST_F(AttackRunTest, ZeroOffsetsGiveEdgesAlongTheVectorAndArcsOfOneVertex) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    const AttackRun::AttackRunGeographicalComponentsType figure = FigureWithOffsets(0, 0);
    const KV_Point<double> T = figure.TargetLocation;
    // Without an angle between them the two edges fall together on the line of approach, from
    // cease fire to start fire.
    for (const KVCG_Line *edge : {&figure.LeftFiringVolumeEdge, &figure.RightFiringVolumeEdge}) {
        const std::vector<KV_Point<double>> points = Relative(*edge, T);
        ASSERT_EQ(points.size(), 2u);
        ExpectNear(points[0], 0, -304.8, "edge start");
        ExpectNear(points[1], 0, -914.4, "edge end");
    }
    const std::vector<KV_Point<double>> arc = Relative(figure.NominalFiringRangeArc, T);
    // An arc over 0 degrees has no steps, which leaves only its start, at the nominal range.
    ASSERT_EQ(arc.size(), 1u);
    ExpectNear(arc[0], 0, -609.6, "arc");
}

// Offsets summing below zero put the left edge to the right of the right one; the arcs still run
// about the target, from the right edge to the left one.
TEST_F(AttackRunTest, OffsetsSummingBelowZeroKeepTheArcsOnTheCircleAboutTheTarget) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The approach lies at 270 degrees. The right edge is 5 further on at 275, and the left one is
    // at 270 + 20 = 290 because its offset is negative. The sum of -15 turns the arc the other way
    // round.
    const AttackRun::AttackRunGeographicalComponentsType figure = FigureWithOffsets(-20, 5);
    ops::WriteLinesPNG("attack-run-negative-offsets",
                       {LinePoints(figure.NominalAttackVector), LinePoints(figure.LeftFiringVolumeEdge),
                        LinePoints(figure.RightFiringVolumeEdge), LinePoints(figure.StartFireRangeArc),
                        LinePoints(figure.NominalFiringRangeArc), LinePoints(figure.CeaseFireRangeArc)});
    const std::vector<KV_Point<double>> arc = Relative(figure.NominalFiringRangeArc, figure.TargetLocation);
    // 15 degrees in steps of 3 from bearing 275 (right edge) anticlockwise to 290 (left edge).
    ASSERT_EQ(arc.size(), 6u);
    for (size_t i = 0; i < arc.size(); ++i) {
        // The distance is checked as well as the direction, since the right angles alone would not
        // show that the arc keeps to its circle.
        EXPECT_NEAR(std::hypot(arc[i].x, arc[i].y), 609.6, 1e-6) << i;
        EXPECT_NEAR(Bearing(arc[i]), -85.0 + 3.0 * double(i), 1e-6) << i;
    }
    const std::vector<KV_Point<double>> left = Relative(figure.LeftFiringVolumeEdge, figure.TargetLocation);
    ASSERT_EQ(left.size(), 2u);
    // The last vertex of the arc is at -85 + 3 * 5 = -70, so the arc ends in the direction of the
    // left edge.
    EXPECT_NEAR(Bearing(left[0]), -70.0, 1e-6);
}

// Stored offsets of many circles (their page takes 0 to 90 degrees) draw each range arc as one
// circle and its rest about the target, not chord by chord.
TEST_F(AttackRunTest, OffsetsOfManyCirclesDrawTheArcsAsTheirCircle) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The sum of 1e9 degrees is 2777777 full circles and 280 degrees. Followed in steps of 3 it
    // would take more than 333 million vertices for each arc.
    const AttackRun::AttackRunGeographicalComponentsType figure = FigureWithOffsets(5e8, 5e8);
    for (const KVCG_Line *line :
         {&figure.StartFireRangeArc, &figure.NominalFiringRangeArc, &figure.CeaseFireRangeArc}) {
        const std::vector<KV_Point<double>> arc = Relative(*line, figure.TargetLocation);
        // 1e9 degrees: one circle and 280 degrees, in steps of at most 3.
        ASSERT_EQ(arc.size(), 215u);
        // The radius is taken from the first vertex, so the loop shows that the arc stays on one
        // circle, whichever of the three ranges it belongs to.
        const double range = std::hypot(arc[0].x, arc[0].y);
        for (size_t i = 0; i < arc.size(); i += 20)
            EXPECT_NEAR(std::hypot(arc[i].x, arc[i].y), range, 1e-6) << i;
    }
}

TEST_F(AttackRunTest, TheGunneryModelHasOperationsWhenARunNamesOneOfItsAircraft) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        const char *Name;
        uint32_t Models;
        const char *Aircraft;
        bool Expected;
    };
    const Case cases[] = {
        {"gunnery aircraft", Brisan, "GX-20 STRAFER", true},
        {"aircraft outside the list", Brisan, "ZZ-1", false},
        {"substituted gunnery aircraft", Brisan, "MY-GUN", true},
        {"site without the model", Dravik_NoiseModelId_Tessam, "GX-20 STRAFER", false},
        {"no run", Brisan, nullptr, false},
    };
    for (const Case &c : cases) {
        Dravik_Case &aCase = CurrentOperationsCase(c.Models);
        // Made for every row, though only one run uses the name. The row without a run shows that
        // a substitution alone does not count as an operation.
        Substitute("MY-GUN", "GX-10 GUNSHIP");
        // A null aircraft means that no run is added. A run left with its defaults would not do,
        // because it names GX-10 GUNSHIP, which is in the list.
        if (c.Aircraft)
            Dravik_AddAttackRun(aCase)->SetAircraft(c.Aircraft);
        // The question is about Brisan in every row, so the row whose site has only Tessam must
        // give false although its aircraft is in the gunnery list.
        EXPECT_EQ(Dravik_ComputeScenarioHasOperations(aCase, Dravik_NoiseModelId_Brisan), c.Expected)
            << c.Name;
    }
}

TEST_F(AttackRunTest, TheSymbolRecordsAndTheirOrder) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The expected texts have five parts separated by bars. The first is the symbol, and the
    // fourth is empty in all eight records.
    const std::pair<const Dravik_SymbolInfo *, const char *> table[] = {
        {&Dravik_Symbol_AttackRun_Name, "Name|Name|Name||1"},
        {&Dravik_Symbol_AttackRun_LongName, "LongName|Long name|Long Name||0"},
        {&Dravik_Symbol_AttackRun_Names, "Names|Name and long name|Name||0"},
        {&Dravik_Symbol_AttackRun_Notes, "Notes|Notes|Notes||2"},
        {&Dravik_Symbol_AttackRun_TargetName, "TargetName|Target name|Target||1"},
        {&Dravik_Symbol_AttackRun_TargetNames, "TargetNames|Target name and long name|Target||2"},
        {&Dravik_Symbol_AttackRun_Aircraft, "Aircraft|Aircraft|Aircraft||3"},
        {&Dravik_Symbol_AttackRun_Munition, "Munition|Munition|Munition||3"},
    };
    for (const auto &[record, expected] : table)
        EXPECT_EQ(ops::Record(*record), expected);
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> symbols;
    Dravik_GetAttackRunChunkType()->AddTypeSpecificSymbols(symbols);
    std::vector<std::string> names;
    // Stops after eight symbols, so the test fixes the order of the first ones and leaves open
    // what follows them.
    for (auto it = symbols.GetIterator(); it.IsValid() && names.size() < 8; it.Increment())
        names.push_back(ops::Text(it.Value().Symbol));
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "LongName", "Names", "Notes", "TargetName",
                                               "TargetNames", "Aircraft", "Munition"}));
}

// No check forbids a negative range, and the figure is drawn before the case is checked: a range
// at or below zero has no circle to follow, so its arc is its start alone.
TEST_F(AttackRunTest, ARangeAtOrBelowZeroGivesAnArcOfOneVertexUnderTheFatalAssertionAction) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentOperationsCase(Brisan);
    AttackRun *run = AimedRun(aCase);
    // The start fire range keeps its default, so one figure covers a negative range, a range of 0
    // and an ordinary one.
    run->SetNominalRange(-100);
    run->SetCeaseFireRange(0);
    // Declared outside the block so that it can still be read after the scope has ended.
    AttackRun::AttackRunGeographicalComponentsType figure;
    {
        // Only the calculation runs under the fatal action. An assertion raised while the arcs are
        // drawn would end the test there.
        AssertActionScope fatal(KV_BadAssertAction_FatalError);
        figure = run->CalculateAttackRunGeographicalComponents();
    }
    const std::vector<KV_Point<double>> nominal =
        Relative(figure.NominalFiringRangeArc, figure.TargetLocation);
    // The single vertex is at about (-25.88, 96.59), north of the target, while the aircraft comes
    // from the south.
    ASSERT_EQ(nominal.size(), 1u);
    // Forward by -100 along the right edge's direction, bearing 285: behind the target.
    ExpectNear(nominal[0], -100 * std::cos(285 * M_PI / 180), -100 * std::sin(285 * M_PI / 180), "nominal");
    // At a range of 0 the start of the arc is the target itself.
    const std::vector<KV_Point<double>> ceaseFire = Relative(figure.CeaseFireRangeArc, figure.TargetLocation);
    ASSERT_EQ(ceaseFire.size(), 1u);
    ExpectNear(ceaseFire[0], 0, 0, "cease fire");
    // The other two ranges do not disturb this arc, which keeps its ten steps of 3 degrees.
    EXPECT_EQ(LinePoints(figure.StartFireRangeArc).size(), 11u);
}
