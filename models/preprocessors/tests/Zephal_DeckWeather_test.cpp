// The weather of the input decks as the built preprocessors read it, driven by the declaration the
// case editor writes the decks by: a value at the lowest a program takes is computed as written, one
// below it stands for "not given" and is computed as the standard day.

#include "ZephalTestSupport.h"

#include <Zephal_DeckWeather.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

struct Program {
    const char *Name;
    std::string Path;
    Zephal_DeckWeatherLimits Limits;
    const char *Database;
    // The deck of one request at the weather given, and the program's arguments.
    std::string (*Deck)(int temperatureF, int humidityPercent);
    const char *Input, *Listing, *Output;
};

std::string FlightDeck(const char *code, const char *id, double power, const char *units, int t, int h) {
    char line[64];
    std::snprintf(line, sizeof line, "%-6s%4d%5d W  1  0.0\n", code, t, h);
    return "19 Dec 2026 N Y\n" + std::string(line) + Setting(id, power, units, "VARIABLE", 300);
}

const Program kPrograms[] = {
    {"Zephal10", SuiteProgram("tessam", "Zephal10"), Zephal_FlightDeckWeather, "FLIGHT01.DAT",
     [](int t, int h) { return FlightDeck("M01600", "X1", 85.0, "%NC", t, h); }, "deck.i10", "deck.l10",
     "deck.o10"},
    {"Zephal10R", SuiteProgram("rivvel", "Zephal10R"), Zephal_RouteDeckWeather, "Flight02.dat",
     [](int t, int h) { return FlightDeck("M00380", "T38    01", 90.0, "%RPM", t, h); }, "deck.i10",
     "deck.l10", "deck.o10"},
    {"Zephal11", SuiteProgram("tessam", "Zephal11"), Zephal_StaticDeckWeather, "STATIC01.DAT",
     [](int t, int h) {
         char line[64];
         std::snprintf(line, sizeof line, "M01600%4d%5d 29.92   W    1  0.0\n", t, h);
         return "19 Dec 2026 N Y N\n" + std::string(line) + "S1            80.00 %NC        V\n";
     },
     "deck.i11", "deck.l11", "deck.o11"},
};

// The noise-data deck the program writes for one request at the weather given.
std::string NoiseDeck(const Program &p, int t, int h) {
    ScratchDir run(std::string("weather-") + p.Name);
    run.CopyIn(SourcePath(std::string("data/aircraft/") + p.Database));
    run.Write(p.Input, p.Deck(t, h));
    const int status = RunIn(run.path(), p.Path, {p.Input, p.Listing, p.Output});
    EXPECT_EQ(status, 0) << p.Name << " " << t << " F " << h << " %\n" << ReadText(run / p.Listing);
    return ReadText(run / p.Output);
}

size_t ReadLinesOf(const std::string &text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ZephalDeckWeather, ValuesFromTheLowestUpAreComputedAsWrittenAndBelowAsTheStandardDay) {
    for (const Program &p : kPrograms) {
        SCOPED_TRACE(p.Name);
        const Zephal_DeckWeatherLimits &l = p.Limits;
        const int t59 = Zephal_StandardDayTemperatureF, h70 = Zephal_StandardDayHumidityPercent;
        // The standard day, written out (computed through the absorption formula) or not given at
        // all (the standard day's absorption table).
        const std::string written = NoiseDeck(p, t59, h70), notGiven = NoiseDeck(p, 0, 0);
        // The request's levels: a row for every distance.
        ASSERT_GT(ReadLinesOf(written), 30u) << written;
        const auto standardDay = [&](const std::string &deck) { return deck == written || deck == notGiven; };
        // The coldest and the driest the program takes give other levels than the standard day.
        EXPECT_FALSE(standardDay(NoiseDeck(p, l.LowestTemperatureF, h70)));
        EXPECT_FALSE(standardDay(NoiseDeck(p, t59, l.LowestHumidityPercent)));
        // Below the lowest temperature (0 F and -10 F) the program computes the standard day.
        for (const int t : {l.LowestTemperatureF - 1, l.LowestTemperatureF - 11})
            EXPECT_TRUE(standardDay(NoiseDeck(p, t, h70))) << t << " F";
        // So does a humidity below the lowest where a humidity stands for "not given".
        if (l.LowestHumidityPercent > 0) {
            EXPECT_TRUE(standardDay(NoiseDeck(p, t59, l.LowestHumidityPercent - 1)));
        }
    }
}

// The limits themselves: what the case editor may write for each program.
TEST(ZephalDeckWeather, TheDecksTakeAColdOrDryDayFromOneDegreeAndOnePercent) {
    EXPECT_TRUE(Zephal_FlightDeckWeather.TakesAsWritten(1, 1));
    EXPECT_FALSE(Zephal_FlightDeckWeather.TakesAsWritten(0, 70));
    EXPECT_FALSE(Zephal_FlightDeckWeather.TakesAsWritten(59, 0));
    EXPECT_TRUE(Zephal_RouteDeckWeather.TakesAsWritten(1, 0));
    EXPECT_FALSE(Zephal_RouteDeckWeather.TakesAsWritten(0, 70));
    EXPECT_TRUE(Zephal_StaticDeckWeather.TakesAsWritten(1, 1));
    EXPECT_FALSE(Zephal_StaticDeckWeather.TakesAsWritten(-10, 70));
    EXPECT_FALSE(Zephal_StaticDeckWeather.TakesAsWritten(59, 0));
}

} // namespace
