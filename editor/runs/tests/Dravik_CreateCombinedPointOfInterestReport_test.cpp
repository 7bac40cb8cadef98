// Merging a scenario's point-of-interest files: the order of the merged points and their values,
// the single-model copy, the cases that write nothing, the order of the "not found" errors and the
// refusal of different metrics.

#include "../../../lib/KVF/tests/KVFTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_CreateCombinedPointOfInterestReport.h"
#include "Dravik_Message.h"
#include "Dravik_RequiredChunks.h"

#include "TESSAM_PoiRankedColumns.h"
#include "TESSAM_PointOfInterest.h"
#include "TESSAM_PointOfInterestDataset.h"
#include "TESSAM_PointOfInterestFile.h"

#include "KV_Exception.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The values index ModelNames, Files and the flag arrays alike, so a new model goes before
// NumModels and needs its name at the same place in ModelNames.
enum Model { Tessam, Kaldo, Orvat, Rivvel, NumModels };
const char *const ModelNames[NumModels] = {"Tessam", "Kaldo", "Orvat", "Rivvel"};

// Points given as (ID, flight value), in the file's order.
using Points = std::vector<std::pair<const char *, double>>;

// X is the point's place in the list times 100, starting at 100. The small-letters test relies on
// this to tell which file and row a merged point took its position from.
TESSAM_PointOfInterestDataset Dataset(const Points &points, const char *metric = "DNL") {
    TESSAM_PointOfInterestDataset dataset;
    dataset.SetMetric(metric);
    double x = 0;
    for (const auto &[id, value] : points) {
        TESSAM_PointOfInterest point;
        point.SetID(id);
        point.SetX(x += 100);
        point.SetFlightValue(value);
        point.SetStaticValue(0.0); // as the models write a point no run-up reaches
        dataset.AddPoint(point);
    }
    return dataset;
}

// (ID, flight value) of every point, in the file's order.
std::vector<std::pair<std::string, double>> FlightValues(const KV_FileName &file) {
    std::vector<std::pair<std::string, double>> values;
    // The values come from the file through the reader, so they carry the rounding of the written
    // report. The callers compare with a tolerance of 0.06, half of the last printed 0.1 dB and a
    // little slack.
    const TESSAM_PointOfInterestDataset dataset = TESSAM_ReadPointOfInterestDataset(file);
    for (auto it = dataset.GetPoints().GetIterator(); it.IsValid(); it.Increment())
        values.emplace_back(it.Value().GetID().GetCharPtr(), it.Value().GetFlightValue());
    return values;
}

// Levels add as energies: 50 and 50 give 53.01, 60 and 55 give 61.19. A level of 0 still counts
// here, as an energy of 1, unlike the 0.0 of a report, which stands for no level.
double DecibelSum(double a, double b) {
    return 10 * std::log10(std::pow(10.0, a / 10) + std::pow(10.0, b / 10));
}

// Binary mode keeps the line ends and the code page letters as they lie on disk. A file that
// cannot be opened yields an empty string, not an error.
std::string Bytes(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// SetUp makes the folder, both cases and the file names anew for each test. No model file exists
// until a test writes one, so a test decides by its writes and its flags what the merge finds.
class CombinedPointsOfInterest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name keep tests that run at the same time out of each
        // other's folders.
        Folder =
            fs::temp_directory_path() / ("combined-poi-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same number would bring stray reports into
        // the test, so it goes before the new one is made.
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        // The run chunk is dereferenced just below, so the required chunks must be in the case
        // first.
        Dravik_InsureRequiredChunksPresent(ScenarioCase);
        Dravik_InsureRequiredChunksPresent(UserCase);
        // With this off the merge writes no file, as the table of cases without a result shows, so
        // the other tests need it on.
        Dravik_GetRun(ScenarioCase)->SetPointOfInterest_Compute(true);
        Scenario = Dravik_AddScenario(UserCase);
        for (int m = 0; m < NumModels; ++m)
            Files[m] = Name(std::string(ModelNames[m]) + ".poi");
        Combined = Name("Base.poi");
    }
    void TearDown() override { fs::remove_all(Folder); }

    KV_FileName Name(const std::string &file) const {
        return KV_FileName(sondrel_test::ProgramPath(Folder / file).c_str());
    }
    void Write(Model model, const TESSAM_PointOfInterestDataset &dataset) {
        TESSAM_WritePointOfInterestDataset(dataset, Files[model]);
    }
    // The models write their reports in the code page.
    void WriteAsTheModelDoes(Model model, const TESSAM_PointOfInterestDataset &dataset) {
        // The formatted text goes to disk byte for byte with its own length, through a binary
        // stream. The stream is a temporary that closes at the end of the statement, so the file
        // is complete before a merge reads it.
        const KV_String text = TESSAM_FormatWritePointOfInterestDataset(dataset);
        std::ofstream(sondrel_test::SystemPath(Files[model].GetPathName().GetCharPtr()), std::ios::binary)
            .write(text.GetCharPtr(), text.GetLength());
    }
    // An old file in place turns a later check for absence into a check of removal: without it, a
    // merge that merely wrote nothing would pass too.
    void WriteOlderCombined() { TESSAM_WritePointOfInterestDataset(Dataset({{"OLD", 1}}), Combined); }
    bool CombinedExists() const { return fs::exists(Folder / "Base.poi"); }

    // Turns the list of models into the four separate flags of the call. The four file names are
    // passed whether flagged or not, and an exception from the merge passes on to the caller.
    void Combine(const std::vector<Model> &flagged) {
        bool flags[NumModels] = {};
        for (Model m : flagged)
            flags[m] = true;
        Dravik_MessageSetGenerator messages;
        Dravik_CreateCombinedPointOfInterestReport(ScenarioCase, UserCase, Scenario, messages, flags[Tessam],
                                                   flags[Kaldo], flags[Orvat], flags[Rivvel], Files[Tessam],
                                                   Files[Kaldo], Files[Orvat], Files[Rivvel], Combined);
    }
    // Returns the exception by value, so that a test can check its name and description after the
    // catch. A merge that throws nothing reaches the last return.
    KV_Exception CombineFailure(std::initializer_list<Model> flagged) {
        try {
            Combine(flagged);
        } catch (const KV_Exception &e) {
            return e;
        }
        return KV_Exception("", "");
    }

    fs::path Folder;
    // Holds the scenario, while the run settings and the points of interest are set in
    // ScenarioCase.
    Dravik_Case UserCase;
    Dravik_Case ScenarioCase;
    // Points to what Dravik_AddScenario returned for UserCase; the fixture does not delete it.
    Dravik_Chunk_Scenario *Scenario = nullptr;
    // Indexed by Model. The names are set for all four models, whether or not a test writes the
    // file.
    KV_FileName Files[NumModels];
    KV_FileName Combined;
};

// Rivvel lists R before B, yet B keeps Tessam's first row and only its value changes: 60 and 55
// give 61.2. A becomes 53.0. O precedes R because Orvat's new points are added before Rivvel's.
TEST_F(CombinedPointsOfInterest, TessamsPointsComeFirstWithTheOthersValuesMergedThenTheOthersNewPoints) {
    Write(Tessam, Dataset({{"B", 60}, {"A", 50}}));
    Write(Orvat, Dataset({{"A", 50}, {"O", 40}}));
    Write(Rivvel, Dataset({{"R", 45}, {"B", 55}}));
    Combine({Tessam, Orvat, Rivvel});
    const auto values = FlightValues(Combined);
    // The loop below indexes values by the expected count, so a wrong size has to end the test
    // here.
    ASSERT_EQ(values.size(), 4u);
    const std::vector<std::pair<std::string, double>> expected = {
        {"B", DecibelSum(60, 55)}, {"A", DecibelSum(50, 50)}, {"O", 40}, {"R", 45}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(values[i].first, expected[i].first);
        EXPECT_NEAR(values[i].second, expected[i].second, 0.06) << expected[i].first;
    }
}

TEST_F(CombinedPointsOfInterest, OneModelsFileIsCopiedUnchanged) {
    Write(Rivvel, Dataset({{"R", 45}, {"S", 46}}));
    Write(Tessam, Dataset({{"T", 99}})); // present but not flagged
    Combine({Rivvel});
    EXPECT_EQ(Bytes(Folder / "Base.poi"), Bytes(Folder / "Rivvel.poi"));
}

// The combined report holds its names in the code page, as the models write theirs, whether it
// merges the models' reports or stands for one of them: a name of ten letters beyond ASCII fills
// the ID column exactly and every later column stays where the format puts it.
TEST_F(CombinedPointsOfInterest, NamesAreWrittenInTheCodePageWithEveryColumnInPlace) {
    // Six ASCII characters and four letters of one byte each make ten bytes. In UTF-8 the same
    // name would be longer and would push the later columns to the right.
    const char *const name = "<l>%$;\xE9\xDF\xF8\x80"; // <l>%$;éßø€, ten letters
    // The first run takes the path for a single model, the second the merge of two.
    const std::vector<Model> runs[] = {{Tessam}, {Tessam, Orvat}};
    for (const std::vector<Model> &flagged : runs) {
        SCOPED_TRACE(flagged.size() == 1 ? "Tessam alone" : "Tessam and Orvat");
        // The literal is split after \xDF because a hex escape takes in every hex digit that
        // follows, and the next letter, e, is one. The same holds for \xE4 before "ckerweg".
        TESSAM_PointOfInterestDataset tessam = Dataset({{name, 61},
                                                        {"Stra\xDF"
                                                         "e",
                                                         52}});
        KV_List<TESSAM_PointOfInterest> points = tessam.GetPoints();
        points.GetHead()->Value.SetDescription("Gr\xFCn am B\xE4"
                                               "ckerweg");
        points.GetHead()->Value.SetStaticValue(0.0);
        tessam.SetPoints(points);
        WriteAsTheModelDoes(Tessam, tessam);
        WriteAsTheModelDoes(Orvat, Dataset({{name, 50}}));
        Combine(flagged);
        const std::string bytes = Bytes(Folder / "Base.poi");
        // The byte 0xC3 starts the UTF-8 forms of é, ß, ø, ü and ä. The euro sign starts with
        // another byte there, so it is the comparison of the ID column below that covers it.
        EXPECT_EQ(bytes.find("\xC3"), std::string::npos) << "no UTF-8 form of a letter";
        std::istringstream lines(bytes);
        std::string row;
        // Rows start with a blank, so the first line that starts with a blank and "<" is the named
        // point's row.
        while (std::getline(lines, row) && row.compare(0, 2, " <") != 0) {
        }
        // The last column read ends at 145 + 6 = 151; on a shorter row the cuts below would come
        // out short or throw.
        ASSERT_GE(row.size(), 151u);
        EXPECT_EQ(row.substr(1, 10), name);
        EXPECT_EQ(row.substr(12, 42).find("Gr\xFCn am B\xE4"
                                          "ckerweg"),
                  0u);
        // Merged, 61 and 50 give 61.33, printed as 61.3.
        const double flight = flagged.size() == 1 ? 61 : DecibelSum(61, 50);
        char expected[16];
        std::snprintf(expected, sizeof expected, "%7.1f", flight);
        EXPECT_EQ(row.substr(130, 7), expected);
        // The total column is six wide and the flight column seven, so the first blank is dropped.
        // The two numbers agree because the static value of 0.0 adds nothing.
        EXPECT_EQ(row.substr(145, 6), std::string(expected).substr(1));
        const auto values = FlightValues(Combined);
        ASSERT_EQ(values.size(), 2u);
        EXPECT_EQ(values[0].first, name);
        EXPECT_NEAR(values[0].second, flight, 0.06);
        EXPECT_EQ(values[1].first, "Stra\xDF"
                                   "e");
    }
}

// The route model upper-cases every name; the combination finds its row of a point by that form
// and lists the point once, named as typed, placed as Tessam placed it, its total the sum of the
// models' totals.
TEST_F(CombinedPointsOfInterest, APointNamedInSmallLettersIsOnePointWithEveryModelInItsTotal) {
    // These are the names as typed, which the merged file must show. FARM is also the beginning of
    // FARM2, so a match on only part of a name would mix the two points.
    for (const char *typed : {"Inside", "Farm", "FARM2"}) {
        Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(ScenarioCase);
        point->SetInstanceName(typed);
        point->SetLocation(KV_Point<double>(-104.8, 39.7));
    }
    Write(Tessam, Dataset({{"Inside", 48.5}, {"Farm", 50.0}, {"FARM2", 40.0}}));
    // The first three names are Tessam's points in capitals. ELSEWHERE is not in the case or in
    // Tessam's file, so it comes last with its own name and its own X of 400.
    Write(Rivvel, Dataset({{"INSIDE", 58.4}, {"FARM", 20.0}, {"FARM2", 40.0}, {"ELSEWHERE", 30.0}}));
    Combine({Tessam, Rivvel});
    TESSAM_PointOfInterestDataset combined = TESSAM_ReadPointOfInterestDataset(Combined);
    const struct {
        const char *Id;
        double X, Total;
    } expected[] = {{"Inside", 100, DecibelSum(48.5, 58.4)},
                    {"Farm", 200, DecibelSum(50.0, 20.0)},
                    {"FARM2", 300, DecibelSum(40.0, 40.0)},
                    {"ELSEWHERE", 400, 30.0}};
    // Declared outside the loop so that the check after it can notice missing points; the
    // assertion inside stops at a surplus one before expected is overrun.
    size_t i = 0;
    for (auto it = combined.GetPoints().GetIterator(); it.IsValid(); it.Increment(), ++i) {
        ASSERT_LT(i, std::size(expected));
        const TESSAM_PointOfInterest &p = it.Value();
        EXPECT_EQ(std::string(p.GetID().GetCharPtr()), expected[i].Id);
        EXPECT_EQ(p.GetX(), expected[i].X) << expected[i].Id;
        EXPECT_NEAR(p.GetTotalValue(), expected[i].Total, 0.05) << expected[i].Id;
        // The longitude comes from the case, which has no ELSEWHERE to give one.
        if (i < 3) {
            EXPECT_DOUBLE_EQ(p.GetLongitude(), -104.8) << expected[i].Id;
        }
    }
    EXPECT_EQ(i, std::size(expected));
}

// The models' reports give their levels to 0.1 dB. The combined total is the sum of the models'
// totals, not of their rounded flight and static parts; and each list's running sums end at the
// summary level, which the model summed before rounding.
TEST_F(CombinedPointsOfInterest, TotalsAddTheModelsTotalsAndRunningSumsEndAtTheSummary) {
    Dravik_AddPointOfInterest(ScenarioCase)->SetInstanceName("SCHOOL");
    // The sums differ by design: the unrounded 71.44 and 56.06 give 71.56, which prints as 71.6,
    // while the printed parts 71.4 and 56.1 give 71.53, which would print as 71.5. Rivvel's 37.4
    // is too low to change either figure.
    TESSAM_PointOfInterestDataset tessam = Dataset({{"SCHOOL", 71.44}});
    KV_List<TESSAM_PointOfInterest> points = tessam.GetPoints();
    // Refers into the local list, so the changes reach the dataset only with SetPoints below.
    TESSAM_PointOfInterest &school = points.GetHead()->Value;
    // Four run-ups of 50.04 dB: each printed 50.0, their sum 56.06 dB printed 56.1, while the sum
    // of the printed levels is 56.02 dB.
    KV_Array<TESSAM_PointOfInterest_StaticEvent> events(4);
    for (int32_t k = 0; k < 4; ++k) {
        events[k].ProfileID = ("RUN" + std::to_string(k)).c_str();
        events[k].PrimaryMetricValue = 50.04;
    }
    school.SetStaticEvents(events);
    // This is the sum before rounding: four times the energy of 50.04 dB adds 6.02 dB and gives
    // 56.06.
    school.SetStaticValue(10 * std::log10(4 * std::pow(10.0, 5.004)));
    tessam.SetPoints(points);
    WriteAsTheModelDoes(Tessam, tessam); // flight 71.4, static 56.1, total 71.5 (71.56)
    Write(Rivvel, Dataset({{"SCHOOL", 37.4}}));
    Combine({Tessam, Rivvel});

    std::istringstream lines(Bytes(Folder / "Base.poi"));
    std::string line, summary, lastStatic;
    bool inStatic = false;
    while (std::getline(lines, line)) {
        // The point's name opens rows both in the summary and in the ranked list. From this
        // heading on, matching rows go to lastStatic, and each replaces the one before, which
        // leaves the last ranked row with the final running sum.
        if (line.find("RANKED STATIC EVENTS") != std::string::npos)
            inStatic = true;
        if (line.compare(0, 7, " SCHOOL") == 0)
            (inStatic ? lastStatic : summary) = line;
    }
    ASSERT_GE(summary.size(), 151u);
    // The running sum ends where the airfield model puts it.
    const TESSAM_PoiColumns sum = TESSAM_PoiStaticColumns.Cumulative.Write;
    ASSERT_GE(lastStatic.size(), static_cast<size_t>(sum.Last));
    const double total = std::stod(summary.substr(145, 6));
    EXPECT_NEAR(total, DecibelSum(71.6, 37.4), 0.05) << summary;
    EXPECT_EQ(summary.substr(145, 6), "  71.6");
    EXPECT_EQ(summary.substr(138, 6), "  56.1");
    EXPECT_EQ(lastStatic.substr(sum.Last - 7, 7), "   56.1");
    // Fixes the column itself: the checks above take their place from the same table, so they
    // could still pass if the table and the written row moved together.
    EXPECT_EQ(sum.Last, 209);
}

// Tessam's file holds each position's magnitude only; the combined file places every point where
// the case has it, and a level that no model gives (0.0 in every file) stays absent.
TEST_F(CombinedPointsOfInterest, PointsLieWhereTheCaseHasThemAndAbsentLevelsAddNothing) {
    struct Place {
        const char *Id;
        double Longitude, Latitude;
    };
    // GATE has a negative longitude and RANCH has both coordinates negative, so a lost sign shows
    // in either direction.
    const Place places[] = {{"GATE", -104.8, 39.7}, {"RANCH", -104.75, -39.65}};
    for (const Place &place : places) {
        Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(ScenarioCase);
        point->SetInstanceName(place.Id);
        point->SetLocation(KV_Point<double>(place.Longitude, place.Latitude));
    }
    // With magnitudes set, the signs are dropped as in Tessam's file; otherwise the coordinates
    // are those of the case.
    const auto dataset = [&](bool magnitudes, double gateFlight, double ranchFlight) {
        TESSAM_PointOfInterestDataset d;
        d.SetMetric("DNL");
        const double flights[] = {gateFlight, ranchFlight};
        for (size_t i = 0; i < std::size(places); ++i) {
            TESSAM_PointOfInterest p;
            p.SetID(places[i].Id);
            p.SetLongitude(magnitudes ? std::fabs(places[i].Longitude) : places[i].Longitude);
            p.SetLatitude(magnitudes ? std::fabs(places[i].Latitude) : places[i].Latitude);
            p.SetFlightValue(flights[i]);
            p.SetStaticValue(0.0);
            d.AddPoint(p);
        }
        return d;
    };
    Write(Tessam, dataset(true, 64.0, 22.4));
    // Rivvel gives no level for either point. Counted as real levels, two static values of 0 dB
    // would add up to 3.01 instead of staying 0.0.
    Write(Rivvel, dataset(false, 0.0, 0.0));
    // Tessam alone is no plain copy here, since the signs still have to come from the case.
    const std::vector<Model> runs[] = {{Tessam, Rivvel}, {Tessam}};
    for (const std::vector<Model> &flagged : runs) {
        SCOPED_TRACE(flagged.size() == 1 ? "Tessam alone" : "Tessam and Rivvel");
        bool flags[NumModels] = {};
        for (Model m : flagged)
            flags[m] = true;
        Dravik_MessageSetGenerator messages;
        Dravik_CreateCombinedPointOfInterestReport(ScenarioCase, UserCase, Scenario, messages, flags[Tessam],
                                                   flags[Kaldo], flags[Orvat], flags[Rivvel], Files[Tessam],
                                                   Files[Kaldo], Files[Orvat], Files[Rivvel], Combined);
        TESSAM_PointOfInterestDataset combined = TESSAM_ReadPointOfInterestDataset(Combined);
        combined.ComputeCalculatedValues();
        size_t i = 0;
        for (auto it = combined.GetPoints().GetIterator(); it.IsValid(); it.Increment(), ++i) {
            const TESSAM_PointOfInterest &p = it.Value();
            EXPECT_EQ(p.GetID(), KV_String(places[i].Id));
            EXPECT_DOUBLE_EQ(p.GetLongitude(), places[i].Longitude) << places[i].Id;
            EXPECT_DOUBLE_EQ(p.GetLatitude(), places[i].Latitude) << places[i].Id;
            EXPECT_EQ(p.GetStaticValue(), 0.0) << places[i].Id;
            EXPECT_NEAR(p.GetTotalValue(), p.GetFlightValue(), 1e-9) << places[i].Id;
        }
        EXPECT_EQ(i, std::size(places));
        EXPECT_NEAR(combined.GetPoints().GetTail()->Value.GetFlightValue(), 22.4, 1e-9);
    }
}

TEST_F(CombinedPointsOfInterest, NothingIsWrittenAndAnOlderFileGoesWhenResultsCannotCombine) {
    struct Case {
        const char *What;
        std::vector<Model> Flagged;
        TESSAM_NoiseMetricType Metric;
        bool Compute;
    };
    // Tessam's file is there in every round, so its absence is never the reason. Kaldo's is not,
    // yet the first round must end without a "not found" exception, which would fail the test.
    const Case cases[] = {
        {"Kaldo flagged", {Tessam, Kaldo}, TESSAM_NoiseMetric_DNL, true},
        {"a metric whose grids cannot combine", {Tessam}, TESSAM_NoiseMetric_SEL, true},
        {"points of interest not computed", {Tessam}, TESSAM_NoiseMetric_DNL, false},
        {"no model flagged", {}, TESSAM_NoiseMetric_DNL, true},
    };
    Write(Tessam, Dataset({{"T", 60}}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        WriteOlderCombined();
        // Both settings are set anew in each round, so none carries over from the round before.
        Dravik_GetRun(ScenarioCase)->SetNoiseMetric(c.Metric);
        Dravik_GetRun(ScenarioCase)->SetPointOfInterest_Compute(c.Compute);
        bool flags[NumModels] = {};
        for (Model m : c.Flagged)
            flags[m] = true;
        Dravik_MessageSetGenerator messages;
        Dravik_CreateCombinedPointOfInterestReport(ScenarioCase, UserCase, Scenario, messages, flags[Tessam],
                                                   flags[Kaldo], flags[Orvat], flags[Rivvel], Files[Tessam],
                                                   Files[Kaldo], Files[Orvat], Files[Rivvel], Combined);
        EXPECT_FALSE(CombinedExists());
    }
}

TEST_F(CombinedPointsOfInterest, MissingFilesAreReportedTessamRivvelOrvat) {
    // The models write a point report for every case with points.
    Dravik_AddPointOfInterest(ScenarioCase)->SetInstanceName("GATE");
    struct Case {
        std::vector<Model> Flagged;
        Model Reported;
    };
    // None of the models' files exists, so each round shows which missing file is named first.
    // Rivvel comes before Orvat here, although Orvat's points are merged before Rivvel's.
    const Case cases[] = {
        {{Tessam, Orvat, Rivvel}, Tessam},
        {{Orvat, Rivvel}, Rivvel},
        {{Orvat}, Orvat},
    };
    for (const Case &c : cases) {
        WriteOlderCombined();
        bool flags[NumModels] = {};
        for (Model m : c.Flagged)
            flags[m] = true;
        Dravik_MessageSetGenerator messages;
        try {
            Dravik_CreateCombinedPointOfInterestReport(
                ScenarioCase, UserCase, Scenario, messages, flags[Tessam], flags[Kaldo], flags[Orvat],
                flags[Rivvel], Files[Tessam], Files[Kaldo], Files[Orvat], Files[Rivvel], Combined);
            ADD_FAILURE() << "no failure for " << ModelNames[c.Reported];
        } catch (const KV_Exception &e) {
            EXPECT_EQ(std::string(e.GetName().GetCharPtr()),
                      std::string(ModelNames[c.Reported]) + " Points of Interest File Not Found");
            // The description contains the path in the program's text form, so it is converted
            // back before the comparison with the folder's path.
            EXPECT_EQ(sondrel_test::SystemText(e.GetDescription().GetCharPtr()),
                      "The file \"" + (Folder / (std::string(ModelNames[c.Reported]) + ".poi")).string() +
                          "\" is missing.  Either the \"Run " + ModelNames[c.Reported] +
                          "\" step has not been performed, or an error occurred while running " +
                          ModelNames[c.Reported] + ".");
        }
        // The older combined file has to go even though the call ends in an exception.
        EXPECT_FALSE(CombinedExists());
    }
}

// A case without points gets no point report from Tessam or Orvat: theirs are left out, and what
// the others wrote is the result; with none, no combined file is written.
TEST_F(CombinedPointsOfInterest, ACaseWithoutPointsLeavesOutTheReportsTheModelsDidNotWrite) {
    // Rivvel's report exists but holds no points. Tessam and Orvat are flagged without files, and
    // the merge must neither throw nor let them change the result.
    Write(Rivvel, Dataset({}));
    Combine({Tessam, Orvat, Rivvel});
    EXPECT_EQ(Bytes(Folder / "Base.poi"), Bytes(Folder / "Rivvel.poi"));
    WriteOlderCombined();
    Combine({Tessam, Orvat});
    EXPECT_FALSE(CombinedExists());
}

TEST_F(CombinedPointsOfInterest, DifferentMetricTextsAreRefusedNamingTheFirstFilesMetricFirst) {
    // Both files hold the same point at the same level, so the metric text is the only difference
    // between them.
    Write(Tessam, Dataset({{"A", 50}}, "DNL"));
    Write(Orvat, Dataset({{"A", 50}}, "CNEL"));
    WriteOlderCombined();
    const KV_Exception e = CombineFailure({Tessam, Orvat});
    EXPECT_EQ(e.GetName(), KV_String("Cannot Combine Point-of-interest Files in Different Metrics"));
    EXPECT_EQ(e.GetDescription(),
              KV_String("Point-of-interest file with a metric of DNL cannot be combined with a "
                        "point-of-interest file whose metric is CNEL."));
    EXPECT_FALSE(CombinedExists());
}

} // namespace
