// The weather chunk: its defaults, the weather used by each method, its case-file form with the
// twelve-value rule, which checksums its edits reach, and stored numbers outside the tables.

#include "DravikRunTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Message.h"
#include "FlightProfileTestSupport.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"

#include <gtest/gtest.h>

namespace {
// Month m holds first + step * m, so Months(990, 1.5) ends at 990 + 16.5 = 1006.5. A step of 0
// gives twelve equal months, and a negative step falls through the year.
KV_Array<double> Months(double first, double step) {
    KV_Array<double> months;
    months.SetLength(12, 0.0);
    for (int m = 0; m < 12; ++m)
        months[m] = first + step * m;
    return months;
}
} // namespace

TEST(Weather, ANewChunkUsesFifteenDegreesSeventyPercentAndStandardPressure) {
    Dravik_Case aCase;
    const Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
    ASSERT_NE(weather, nullptr);
    EXPECT_EQ(weather->GetWeatherConditionsMethod(), Dravik_Chunk_Weather::WeatherConditionsMethod_Monthly);
    const auto use = weather->GetWeatherToUse();
    EXPECT_DOUBLE_EQ(use.Temperature, 15.0);
    EXPECT_DOUBLE_EQ(use.Humidity, 70.0);
    EXPECT_DOUBLE_EQ(use.Pressure, 1013.25);
    // 59 F is (59 - 32) / 1.8 = 15 C, the temperature the new chunk gave above.
    EXPECT_DOUBLE_EQ(Dravik_GetDefaultTemperature(), (59.0 - 32) / 1.8);
}

TEST(Weather, EachMethodIgnoresTheOtherMethodsValues) {
    Dravik_Case aCase;
    Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
    // The method is still the monthly one a new chunk starts with, so these three manual values
    // must not show in the first reading below.
    weather->SetManualTemperature(30);
    weather->SetManualHumidity(20);
    weather->SetManualPressure(950);
    weather->SetMonthlyHumidities(Months(90, -5)); // absorption rises through the year
    // These temperatures run from 0 to 11, so a reading of 30 could only come from the manual
    // field. The monthly pressures stay unset, which is why the monthly reading still gives
    // 1013.25.
    weather->SetMonthlyTemperatures(Months(0, 1));
    const auto monthly = weather->GetWeatherToUse();
    EXPECT_DOUBLE_EQ(monthly.Pressure, 1013.25);
    EXPECT_NE(monthly.Temperature, 30);
    weather->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
    const auto manual = weather->GetWeatherToUse();
    EXPECT_DOUBLE_EQ(manual.Temperature, 30);
    EXPECT_DOUBLE_EQ(manual.Humidity, 20);
    EXPECT_DOUBLE_EQ(manual.Pressure, 950);
}

TEST(Weather, FoldersRoundTripAndOnlyTwelveValuesReplaceTheMonths) {
    Dravik_Case aCase, other;
    Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
    // The values set here differ from a new chunk's, so if the folder lost one of them, the other
    // case would keep its default and the full checksums would differ.
    weather->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
    weather->SetManualTemperature(-4.5);
    weather->SetMonthlyTemperatures(Months(-10, 3));
    weather->SetMonthlyHumidities(Months(40, 2));
    weather->SetMonthlyPressures(Months(990, 1.5));
    KV_RegistryFolder folder;
    weather->SaveToFolder(&folder);
    Dravik_Chunk_Weather *back = Dravik_GetWeather(other);
    back->LoadFromFolder(&folder);
    EXPECT_EQ(back->GetFullChecksum(), weather->GetFullChecksum());
    EXPECT_DOUBLE_EQ(back->GetMonthlyPressures()[11], 990 + 16.5);

    // Eleven pressures are refused; the other sequences load.
    KV_Vector<double> eleven;
    for (int i = 0; i < 11; ++i)
        eleven.Append(1.0);
    // This reuses the key that SaveToFolder wrote, so the folder now holds eleven pressures beside
    // the twelve temperatures and twelve humidities saved above.
    KV_SetSequence<double>(&folder, "MonthlyPressures", KV_SetDouble,
                           KV_ReadOnlyIterator<double>(new KV_AccumulatingIteratorReference<double>(eleven)));
    Dravik_Case fresh;
    Dravik_Chunk_Weather *partial = Dravik_GetWeather(fresh);
    partial->LoadFromFolder(&folder);
    // The new chunk's default stays in place: neither the 1.0 of the short sequence nor the 990
    // saved earlier comes through.
    EXPECT_DOUBLE_EQ(partial->GetMonthlyPressures()[0], 1013.25);
    // The second month is -10 + 3 * 1 = -7, so refusing the pressures does not stop the
    // temperatures from loading.
    EXPECT_DOUBLE_EQ(partial->GetMonthlyTemperatures()[1], -7);

    // At this point the chunk holds the manual method and -4.5 C from the load before. A folder
    // without the keys must put the defaults back, not leave those values standing.
    KV_RegistryFolder bare;
    partial->LoadFromFolder(&bare);
    EXPECT_EQ(partial->GetWeatherConditionsMethod(), Dravik_Chunk_Weather::WeatherConditionsMethod_Monthly);
    EXPECT_DOUBLE_EQ(partial->GetManualTemperature(), 15.0);
}

TEST(Weather, AMonthsHumidityReachesTheUndoAndFullChecksumsOnly) {
    Dravik_Case aCase;
    Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
    // All three are taken before the edit, as the comparisons below need the checksums of the
    // untouched case.
    const KV_UID undo = aCase.GetUndoChecksum(), list = aCase.GetListChecksum(),
                 full = aCase.GetFullChecksum();
    KV_Array<double> humidities = weather->GetMonthlyHumidities();
    humidities[7] = 71;
    // The getter's array is changed in a local variable, so the edit reaches the chunk only
    // through this setter.
    weather->SetMonthlyHumidities(humidities);
    EXPECT_NE(aCase.GetUndoChecksum(), undo);
    EXPECT_NE(aCase.GetFullChecksum(), full);
    EXPECT_EQ(aCase.GetListChecksum(), list);
    // Month by month: swapping two arrays' roles is a different weather.
    Dravik_Case a, b;
    // Each month holds the pair 1 and 2 in one case and 2 and 1 in the other. A checksum that
    // merely added the values up would get 3 for both and miss the swap.
    Dravik_GetWeather(a)->SetMonthlyTemperatures(Months(1, 0));
    Dravik_GetWeather(a)->SetMonthlyHumidities(Months(2, 0));
    Dravik_GetWeather(b)->SetMonthlyTemperatures(Months(2, 0));
    Dravik_GetWeather(b)->SetMonthlyHumidities(Months(1, 0));
    EXPECT_NE(a.GetUndoChecksum(), b.GetUndoChecksum());
}

// A method outside the list is a damaged field; months below freezing are used without ending the
// program.
// A method outside its list and a month below absolute zero are damaged fields; months frozen by a
// setter are still weighed without a failed assertion.
TEST(Weather, AMethodOutsideTheListIsRefusedAFrozenMonthOpensNamedByTheCheck) {
    // Failed assertions are made fatal for this test, so that code asserting on the -400 C months
    // below cannot pass unnoticed.
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    KV_RegistryFolder folder;
    KV_SetInt32(&folder, "WeatherConditionsMethod", 7);
    {
        Dravik_Case aCase;
        EXPECT_THROW(Dravik_GetWeather(aCase)->LoadFromFolder(&folder), Dravik_DamagedFieldException);
    }
    // The accepted method 1 replaces the 7 in the same folder; with the 7 left there, the second
    // load would throw as the first did.
    KV_SetInt32(&folder, "WeatherConditionsMethod", 1);
    KV_Vector<double> frozen;
    // The first six months hold -400 C and the other six run from 16 to 21 C, which lie within the
    // page's limits.
    for (int m = 0; m < 12; ++m)
        frozen.Append(m < 6 ? -400.0 : 10.0 + m);
    KV_SetSequence<double>(&folder, "MonthlyTemperatures", KV_SetDouble,
                           KV_ReadOnlyIterator<double>(new KV_AccumulatingIteratorReference<double>(frozen)));
    Dravik_Case aCase;
    Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
    // A January of -400 C is read as stored; the check of the page's limits names each frozen
    // month by its place.
    weather->LoadFromFolder(&folder);
    EXPECT_EQ(weather->GetMonthlyTemperatures()[0], -400.0);
    Dravik_MessageSetGenerator check;
    Dravik_CheckFieldsWithinPageLimits(*weather, check);
    std::string texts;
    const Dravik_MessageSet messages = check.GetMessageSet();
    for (auto it = messages.GetMessages(); it.IsValid(); it.Increment())
        texts += std::string(it.Value().Description.GetCharPtr()) + "\n";
    // Rows count from 1, so row 1 is index 0. The case keeps its default units, hence Fahrenheit:
    // -400 * 1.8 + 32 = -688, and the lower limit of -72 C reads -97.6.
    for (int m = 1; m <= 6; ++m)
        EXPECT_NE(
            texts.find("The field \"Temperature\" of row " + std::to_string(m) +
                       " of \"Monthly Weather\" on the \"Weather\" page holds the value -688 F, outside "
                       "the limits of its page: the value must be between -97.6 and 212 F."),
            std::string::npos)
            << texts;
    EXPECT_EQ(texts.find("row 7 of"), std::string::npos) << texts;
    Dravik_Case set;
    Dravik_Chunk_Weather *frozenWeather = Dravik_GetWeather(set);
    frozenWeather->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Monthly);
    KV_Array<double> months;
    months.SetElements(KV_ReadOnlyIterator<double>(new KV_AccumulatingIteratorReference<double>(frozen)));
    frozenWeather->SetMonthlyTemperatures(months);
    const auto use = frozenWeather->GetWeatherToUse();
    // The coldest unfrozen month is 10 + 6 = 16 C, so a result of at least 16 means no frozen
    // month was picked or averaged in. A plain mean of all twelve would be (-2400 + 111) / 12 =
    // -190.75.
    EXPECT_GE(use.Temperature, 16.0);
}

// The check holds the weather to use to what the preprocessors of the case's operations take as
// written; a case without such operations takes every weather its page allows.
TEST(Weather, TheCheckRefusesAWeatherThePreprocessorsOfTheOperationsWouldReplace) {
    // The deck takes whole numbers, which sets the edges tried here. -17.4 C is 0.68 F and is
    // written as 1, which is accepted; -17.5 C is 0.5 F and is written as 0, which is refused. -72
    // C is -97.6 F and becomes -98, and a humidity of 0.5 % becomes 0.
    const struct {
        bool Operations;
        double Celsius, Percent;
        const char *Said; // nullptr: no word of the weather
    } cases[] = {
        {true, 15, 70, nullptr},
        {true, -17.4, 1, nullptr},
        {true, -17.5, 70,
         "The weather's temperature of -17.5 C is written to the Zephal10 input deck as 0 F, below the "
         "lowest "
         "Zephal10 takes as written (1 F): it would compute the noise data for the standard day's 59 F and "
         "70 % "
         "instead. Only a temperature above -17.5 C can be run with these operations."},
        {true, -72, 70, "The weather's temperature of -72 C is written to the Zephal10 input deck as -98 F"},
        {true, 15, 0.5,
         "The weather's relative humidity of 0.5 % is written to the Zephal10 input deck as 0 %, below the "
         "lowest Zephal10 takes as written (1 %): it would compute the noise data for the standard day's 70 "
         "% "
         "instead. Only a humidity above 0.5 % can be run with these operations."},
        {false, -72, 0, nullptr},
    };
    SuiteTreeScope tree;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.Celsius) + " C " + std::to_string(c.Percent) + " %");
        // A reference is bound in both branches, so the edits below reach the helper's own case
        // and not a copy.
        Dravik_Case &aCase = c.Operations ? MakeAirfieldCase() : FreshCurrentCase();
        Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
        // Without the manual method the monthly values would be used, and the row's temperature
        // and humidity would have no effect.
        weather->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
        weather->SetManualTemperature(c.Celsius);
        weather->SetManualHumidity(c.Percent);
        Dravik_MessageSetGenerator check;
        weather->CheckCase(check);
        std::string texts;
        const Dravik_MessageSet messages = check.GetMessageSet();
        for (auto it = messages.GetMessages(); it.IsValid(); it.Increment())
            texts += std::string(it.Value().Description.GetCharPtr()) + "\n";
        if (c.Said) {
            // A substring is enough, because the -72 C row gives only the start of its message.
            EXPECT_NE(texts.find(c.Said), std::string::npos) << texts;
            EXPECT_TRUE(check.ContainsErrors());
        } else {
            // Only messages about the weather's values are ruled out; others may be present
            // without failing the row.
            EXPECT_EQ(texts.find("The weather's"), std::string::npos) << texts;
        }
    }
}
