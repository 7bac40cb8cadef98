// The weather page through the editor's panes on the headless display: each method disables the
// other's table and both are saved; the "<==" marker follows a monthly edit at once to the month
// that the weather chunk's ranking gives, never a fixed-conditions edit; the month table's headers
// name the display units; and each input takes its limits and refuses what lies beyond.
#include "DravikPageTestSupport.h"

#include "Dravik_Chunk_Weather.h"
#include "Dravik_SoundAbsorptionCoefficient.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

using Input = KVPUxKVF_ValueWithUnitsInputGlyph;

Dravik_Chunk_Weather &Weather() {
    return *Dravik_GetWeather(*Dravik_GetCurrentCase());
}

Dravik_ViewId WeatherPage() {
    return Dravik_ViewId(Dravik_GetWeatherChunkTypeId(), KV_UID());
}

// Twelve months whose temperatures rise by 3 degrees C from January, at 50 % and 1000 mb, taken
// from the monthly table.
void MonthlyWeather(Dravik_Case &c) {
    KV_Array<double> t(12), h(12), p(12);
    for (int32_t m = 0; m < 12; ++m) {
        t[m] = 3.0 * m;
        h[m] = 50;
        p[m] = 1000;
    }
    Dravik_Chunk_Weather *w = Dravik_GetWeather(c);
    w->SetMonthlyTemperatures(t);
    w->SetMonthlyHumidities(h);
    w->SetMonthlyPressures(p);
    w->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Monthly);
}

// The month's input in column 1 (temperature), 2 (humidity) or 3 (pressure) of the month table.
Input *MonthInput(int32_t month, int32_t column) {
    static const char *const names[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
    KVF_TableLayoutGlyph *table = nullptr;
    int32_t row = 0;
    if (!FindRow(names[month], table, row))
        return nullptr;
    return dynamic_cast<Input *>(table->GetClient(row, column));
}

Input *Fixed(const char *label) {
    return Find<Input>(label);
}

// The month whose marker shows, or -1 when none or several do.
int MarkedMonth() {
    int marked = -1, shown = 0, m = 0;
    for (KVF_StoredAttributeLabelGlyph *l : AllOnPage<KVF_StoredAttributeLabelGlyph>()) {
        if (Str(l->GetLabelText()) != "<==")
            continue;
        if (l->GetLabelTextColor() == KVF_Color(KVF_ColorMetric_DialogText)) {
            marked = m;
            ++shown;
        }
        ++m;
    }
    return shown == 1 ? marked : -1;
}

// The month the weather chunk's ranking picks for the values the month table's inputs hold now.
int RankedMonth() {
    KV_Array<double> t(12), h(12), p(12);
    for (int32_t m = 0; m < 12; ++m) {
        t[m] = MonthInput(m, 1)->GetValue();
        h[m] = MonthInput(m, 2)->GetValue();
        p[m] = MonthInput(m, 3)->GetValue();
    }
    return int(Dravik_ComputeMonthIndexWithSixthSmallestSoundAbsorptionCoefficient(t, h, p, 1000.0));
}

int &FirstMarked() {
    static int month = -1;
    return month;
}

Step NoteLater(std::function<std::string()> what) {
    return [what] {
        Note(what());
        KeepGoing();
    };
}

std::string Enabled(KVF_Glyph *g) {
    return g && g->IsEnabled() ? "on" : "off";
}

} // namespace

TEST(WeatherPage, EachMethodDisablesTheOtherTableAndBothAreSaved) {
    RUN_IN_A_FRESH_PROCESS();
    const auto states = [] {
        return "fixed " + Enabled(Fixed("Temperature")) + " monthly " + Enabled(MonthInput(0, 1));
    };
    EXPECT_EXIT(
        RunEditor(
            MonthlyWeather, WeatherPage(),
            Then(Then({NoteLater(states)},
                      // A press on the greyed fixed conditions chooses them; the typing then reaches them.
                      TypeInto([] { return Fixed("Relative Humidity")->GetNumberInput(); }, "40")),
                 {NoteLater(states), NoteLater([] {
                      return "saved method " + std::to_string(int(Weather().GetWeatherConditionsMethod())) +
                             " humidity " + Num(Weather().GetManualHumidity()) + " march " +
                             Num(Weather().GetMonthlyTemperatures()[2]);
                  })})),
        ::testing::ExitedWithCode(0),
        "fixed off monthly on;fixed on monthly off;saved method 0 humidity 40 march 6;");
}

TEST(WeatherPage, AMonthlyEditMovesTheMarkerAtOnceAndAFixedEditNever) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunEditor(MonthlyWeather, WeatherPage(),
                          {NoteLater([] {
                               FirstMarked() = MarkedMonth();
                               return std::string(MarkedMonth() == RankedMonth() ? "ranked" : "not ranked");
                           }),
                           // The marked month made very hot and dry: it leaves the middle of the ranking.
                           ClickLater([] { return MonthInput(FirstMarked(), 1)->GetNumberInput(); }),
                           [] {
                               W32SI_TypeKey(VK_END);
                               for (int i = 0; i < 8; ++i)
                                   W32SI_TypeKey(VK_BACK);
                               W32SI_TypeText("120");
                               KeepGoing();
                           },
                           NoteLater([] {
                               return std::string("typed ") +
                                      (MarkedMonth() == RankedMonth() ? "ranked" : "not ranked") +
                                      (MarkedMonth() == FirstMarked() ? " same" : " moved");
                           }),
                           ClickLater([] { return Fixed("Temperature")->GetNumberInput(); }),
                           [] {
                               W32SI_TypeKey(VK_END);
                               W32SI_TypeText("9");
                               KeepGoing();
                           },
                           NoteLater([] {
                               FirstMarked() = MarkedMonth();
                               return std::string("typed fixed");
                           }),
                           ClickLater([] { return Fixed("Relative Humidity")->GetNumberInput(); }),
                           [] {
                               W32SI_TypeKey(VK_END);
                               W32SI_TypeText("9");
                               KeepGoing();
                           },
                           NoteLater([] {
                               return std::string(MarkedMonth() == FirstMarked() ? "fixed same"
                                                                                 : "fixed moved");
                           })}),
                ::testing::ExitedWithCode(0), "ranked;typed ranked moved;typed fixed;fixed same;");
}

// The headers' second lines: the display units of temperature and pressure, nothing for humidity.
TEST(WeatherPage, MonthTableHeadersNameTheDisplayUnits) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunEditor(nullptr, WeatherPage(), {NoteLater([] {
                              KVF_TableLayoutGlyph *table = nullptr;
                              int32_t row = 0;
                              FindRow("January", table, row);
                              std::string headers;
                              for (int32_t c = 0; c < 5; ++c) {
                                  std::vector<KVF_StoredLabelGlyph *> lines;
                                  FindAll(table->GetClient(0, c), lines);
                                  for (KVF_StoredLabelGlyph *l : lines)
                                      headers += Str(l->GetLabelText()) + "|";
                                  headers += " ";
                              }
                              return headers;
                          })}),
                ::testing::ExitedWithCode(0),
                "Month\\| Temperature\\|F\\| Humidity\\|\\| Pressure\\|in Hg\\| Selected\\| ;");
}

// Each fixed-conditions input refuses a value beyond either limit, the case keeping what it held,
// and takes the limit typed as the input shows it; the case holds degrees Celsius, percent and
// millibars. Each refused text is put right before the next field is edited, as a user must.
TEST(WeatherPage, InputsTakeTheirLimitsAndRefuseWhatLiesBeyond) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Label;
        bool Maximum;
        double Beyond; // added to the limit in display units
        double Limit;  // in base units
    };
    const Case cases[] = {
        {"Temperature", false, -1, -72},
        {"Temperature", true, 1, 100},
        {"Relative Humidity", false, -1, 0},
        {"Relative Humidity", true, 1, 100},
        {"Atmospheric Pressure", false, -0.1, 100},
        {"Atmospheric Pressure", true, 1, 1500},
    };
    static double before = 0;
    Steps steps;
    std::string expected;
    for (const Case &c : cases) {
        const auto input = [label = c.Label] { return Fixed(label)->GetNumberInput(); };
        const auto limit = [input, max = c.Maximum] {
            KVF_FloatInputGlyph *i = input();
            return max ? i->GetMaximumValue() : i->GetMinimumValue();
        };
        const auto stored = [label = std::string(c.Label)] {
            const Dravik_Chunk_Weather &w = Weather();
            return label == "Temperature"         ? w.GetManualTemperature()
                   : label == "Relative Humidity" ? w.GetManualHumidity()
                                                  : w.GetManualPressure();
        };
        steps = Then(steps, {NoteLater([stored, label = std::string(c.Label)] {
                         before = stored();
                         return label;
                     })});
        steps =
            Then(steps, TypeAndLeave(input, [limit, beyond = c.Beyond] { return Num(limit() + beyond); }));
        steps = Then(
            steps, {NoteRefusal(), NoteLater([stored] { return stored() == before ? "kept" : "changed"; })});
        steps =
            Then(steps, TypeAndLeave(input, [input, limit] { return Str(input()->FormatValue(limit())); }));
        steps = Then(steps, {NoteRefusal(), NoteLater([stored] { return "holds " + Num(stored()); })});
        expected += std::string(c.Label) + ";refused;kept;accepted;holds " + Num(c.Limit) + ";";
    }
    EXPECT_EXIT(RunEditor(nullptr, WeatherPage(), steps), ::testing::ExitedWithCode(0), expected);
}
