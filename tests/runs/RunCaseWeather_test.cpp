// The weather of a case as the airfield model's noise data are computed for it, run by the built
// runcase on the runs tests' small airfield (Tessam alone): a cold or dry day the preprocessors take
// gives its own levels; one they would compute as the standard day is refused, naming the value.

#include "AirfieldCaseFile.h"
#include "DravikRunTestSupport.h"
#include "RunCaseProgram.h"

#include "Dravik_Chunk_Weather.h"

#include "TESSAM_PointOfInterestFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

std::map<std::string, double> PointLevels(const fs::path &file) {
    const TESSAM_PointOfInterestDataset points = TESSAM_ReadPointOfInterestDataset(Name(file));
    std::map<std::string, double> levels;
    for (auto it = points.GetPoints().GetIterator(); it.IsValid(); it.Increment())
        levels[Trimmed(Str(it.Value().GetID()))] = it.Value().GetFlightValue();
    return levels;
}

TEST(RunCaseWeather, AColdOrDryDayRunsAsGivenAndOneThePreprocessorsWouldReplaceIsRefused) {
    const struct {
        const char *What;
        double Celsius, Percent;
        double School; // dB; 0: refused
        const char *Said;
    } cases[] = {
        {"the standard day", 15, 70, 61.3, nullptr},
        // 1 F, the coldest the decks carry as written.
        {"-17.2 C", -17.2, 70, 54.6, nullptr},
        // 1 %, the driest.
        {"1 % humidity", 15, 1, 63.0, nullptr},
        // Written as 0 F: the preprocessors would compute 59 F.
        {"-17.5 C", -17.5, 70, 0,
         "The weather's temperature of -17.5 C is written to the Zephal10 input deck as 0 F, below the "
         "lowest Zephal10 takes as written (1 F)"},
        {"-40 C", -40, 70, 0,
         "The weather's temperature of -40 C is written to the Zephal10 input deck as -40 F"},
        {"0 % humidity", 15, 0, 0,
         "The weather's relative humidity of 0 % is written to the Zephal10 input deck as 0 %, below the "
         "lowest Zephal10 takes as written (1 %)"},
        {"0.5 % humidity", 15, 0.5, 0, "Only a humidity above 0.5 % can be run with these operations."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const AirfieldCaseFile field;
        Dravik_Chunk_Weather *weather = Dravik_GetWeather(field.Case());
        weather->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
        weather->SetManualTemperature(c.Celsius);
        weather->SetManualHumidity(c.Percent);
        const Outcome outcome = field.Run();
        const std::string said = outcome.Errors + outcome.Output;
        if (c.Said) {
            EXPECT_NE(outcome.ExitCode, 0) << said;
            EXPECT_TRUE(Holds(said, c.Said)) << said;
            // Neither deck goes to a preprocessor, and no model runs.
            EXPECT_FALSE(fs::exists(field.File("Baseline", " - Tessam - Zephal10.i10")));
            EXPECT_FALSE(fs::exists(field.File("Baseline", " - Tessam.grd")));
            continue;
        }
        ASSERT_EQ(outcome.ExitCode, 0) << said;
        EXPECT_FALSE(Holds(said, "The weather's")) << said;
        const std::map<std::string, double> levels = PointLevels(field.File("Baseline", ".poi"));
        ASSERT_EQ(levels.count("SCHOOL"), 1u);
        EXPECT_NEAR(levels.at("SCHOOL"), c.School, 0.05);
    }
}

} // namespace
