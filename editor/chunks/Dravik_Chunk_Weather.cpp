/*
 * Holds the weather of a case and decides which temperature, humidity and pressure a noise run
 * uses. One static field list describes the stored values, and construction, hashing, saving and
 * loading go through it. The setters note the update before they change a value. GetWeatherToUse
 * takes either the manual values or one month out of three parallel tables, and CheckCase tests
 * that choice against the limits of the input decks. The tables stay twelve long, because loading
 * and the setters turn other lengths away, and the code that indexes them depends on it.
 */
#include "Dravik_Chunk_Weather.h"

#include "Dravik_ChunkFieldKinds.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_OperationsInRun.h"
#include "Dravik_RunConventions.h"
#include "Dravik_SoundAbsorptionCoefficient.h"

#include "KV_Assert.h"
#include "KV_Math.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_ToString.h"
#include "KV_Vector.h"

#include <Zephal_DeckWeather.h>

#include <cstdio>
#include <string>

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_Chunk_Weather";
constexpr int32_t NumMonths = 12;
// The frequency at which months are compared.
constexpr double ComparisonFrequency = 1000.0;

// The id is built on the first call, so the static type object below can use it while it is being
// constructed. It serves as the type's id and also as the instance id under which GetWeather finds
// the chunk.
const KV_UID &WeatherTypeId() {
    static const KV_UID id(KV_String("0012-edbc-0000-cd6a-03a1-c964-9057-ab40"));
    return id;
}

class Dravik_ChunkType_Weather : public Dravik_ChunkType {
public:
    Dravik_ChunkType_Weather()
        : Dravik_ChunkType(WeatherTypeId(), "Weather", "Weather", InstanceNumber_Single, Category_User,
                           Dravik_NoiseModelIdSet(~0u), 20, "Dravik_WeatherChunk_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Weather; }
};

const Dravik_ChunkType_Weather ChunkType_Weather;

// Fills a monthly table with one value. With such uniform default tables the choice of month makes
// no difference to the weather used.
KV_Array<double> TwelveOf(double value) {
    KV_Array<double> months;
    months.SetLength(NumMonths, value);
    return months;
}

void SetMonths(KV_RegistryFolder *folder, const char *key, const KV_Array<double> &months) {
    // The iterator runs over this local copy, and the chunk's own table is only read.
    KV_Array<double> copy(months);
    KV_SetSequence<double>(folder, key, KV_SetDouble, copy.GetIterator());
}

// One quantity of the weather with the limits of its inputs on the page: a stored value outside
// them is read as stored and named by the case check.
struct Quantity {
    // The initialisers below stop at Shown, so MonthlyList is made from MonthlyKey by its default.
    // MonthlyKey must stay declared before it, since members are initialised in declaration order.
    const char *ManualKey;
    const char *MonthlyKey;
    double Lowest, Highest;
    // The case's units quantity the page shows it in.
    const char *Shown;
    // The monthly key as the case check's finder names a month by it, made once.
    KV_String MonthlyList = MonthlyKey;
};
// The limits are asked for once, on the first call, and the reference returned stays valid
// afterwards. The monthly key here is the one loading reads, so it must equal the text that the
// Save function below writes.
const Quantity &Temperature() {
    static const Quantity q{"ManualTemperature", "MonthlyTemperatures", Dravik_GetMinAtmosphericTemperature(),
                            Dravik_GetMaxAtmosphericTemperature(), "Temperature"};
    return q;
}
const Quantity &Humidity() {
    static const Quantity q{"ManualHumidity", "MonthlyHumidities", Dravik_GetMinAtmosphericHumidity(),
                            Dravik_GetMaxAtmosphericHumidity(), "Humidity"};
    return q;
}
const Quantity &Pressure() {
    static const Quantity q{"ManualPressure", "MonthlyPressures", Dravik_GetMinAtmosphericPressure(),
                            Dravik_GetMaxAtmosphericPressure(), "Pressure"};
    return q;
}

// Only a sequence of exactly twelve values replaces the months.
void GetMonths(const KV_RegistryFolder *folder, const Quantity &q, double defaultValue,
               KV_Array<double> &months) {
    // The vector starts with twelve defaults, so a read that leaves it untouched gives a full
    // default table.
    KV_Vector<double> values;
    for (int32_t m = 0; m < NumMonths; ++m)
        values.Append(defaultValue);
    KV_GetSequence<double>(folder, q.MonthlyKey, KV_GetDouble, defaultValue, values);
    // A stored sequence of, say, eleven values is dropped as a whole and months keeps what it held
    // before, so no table ends up partly replaced or with another length.
    if (values.GetNumElements() != NumMonths)
        return;
    for (int32_t m = 0; m < NumMonths; ++m)
        months[m] = values[m];
}

// A month outside the quantity's limits is named by its place ("MonthlyTemperatures/1" for January).
void FindMonthsOutsideLimits(const Quantity &q, const KV_Array<double> &months,
                             const Dravik_PageLimitsFinder &finder) {
    // A month is named by its place ("MonthlyTemperatures/3") only when it is reported, with the
    // label the quantity has on the page.
    static const KV_String month;
    // The monthly tables share the single label "Monthly Weather", so the label of one quantity is
    // taken from its manual field, found by ManualKey.
    const KV_String &label = Dravik_DeclarationOf<Dravik_Chunk_Weather>(q.ManualKey).Label;
    for (int32_t m = 0; m < months.GetLength(); ++m)
        finder.Element(q.MonthlyList, m)
            .Number(month, months[m], q.Lowest, q.Highest, Dravik_ShownUnit::Of(q.Shown), label);
}
} // namespace

KV_String Dravik_WeatherThePreprocessorReplaces(const Dravik_Chunk_Weather::WeatherToUseType &use,
                                                const Zephal_DeckWeatherLimits &limits, const char *program) {
    // As the deck writer rounds them, ceil(x - 0.5): a value reaches the lowest whole value L once
    // it lies above L - 0.5. Adding 0 shows a rounding to -0 as 0.
    const double fahrenheit = Dravik_RunRound(Dravik_RunCelsiusToFahrenheit(use.Temperature)) + 0.0;
    // Rounding is ceil(x - 0.5), so a half goes down: 20.5 gives ceil(20.0) = 20, while 20.6 gives
    // ceil(20.1) = 21. The temperature is converted before it is rounded; 15 C becomes 59 F and
    // stays 59.
    const double percent = Dravik_RunRound(use.Humidity) + 0.0;
    // The texts are built with snprintf and the size of this buffer, so a long program name could
    // shorten a message but not write past the end.
    char text[640];
    // Temperature is tested before humidity, and only the first that fails is described. If the
    // lowest were 30 F, 29.5 F would round to 29 and be named, while 29.6 F would round to 30 and
    // pass. That is why the message gives the limit less 0.5, turned back into Celsius, as the
    // value to exceed.
    if (fahrenheit < limits.LowestTemperatureF)
        std::snprintf(
            text, sizeof text,
            "The weather's temperature of %.10g C is written to the %s input deck as %.10g F, below "
            "the lowest %s takes as written (%d F): it would compute the noise data for the "
            "standard day's %d F and %d %% instead. Only a temperature above %.10g C can be run "
            "with these operations.",
            use.Temperature, program, fahrenheit, program, limits.LowestTemperatureF,
            Zephal_StandardDayTemperatureF, Zephal_StandardDayHumidityPercent,
            KV_ConvertDegreesFToC(limits.LowestTemperatureF - 0.5));
    else if (percent < limits.LowestHumidityPercent)
        std::snprintf(text, sizeof text,
                      "The weather's relative humidity of %.10g %% is written to the %s input deck as %.10g "
                      "%%, below the lowest %s takes as written (%d %%): it would compute the noise data for "
                      "the standard day's %d %% instead. Only a humidity above %.10g %% can be run with "
                      "these operations.",
                      use.Humidity, program, percent, program, limits.LowestHumidityPercent,
                      Zephal_StandardDayHumidityPercent, limits.LowestHumidityPercent - 0.5);
    else
        return KV_String();
    return KV_String(text);
}

void Dravik_Chunk_Weather::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    // A chunk that is in no case has no operations to test the weather against, so only the base
    // class's check applies to it.
    Dravik_Case *aCase = GetContainingCase();
    if (!aCase)
        return;
    // The airfield's flights and run-ups go through Zephal10 and Zephal11, the airspace's flights
    // through the route build; each deck of the run carries the weather to use.
    const struct {
        Dravik_NoiseModelIdType Model;
        const Zephal_DeckWeatherLimits &Limits;
        const char *Program;
    } decks[] = {
        {Dravik_NoiseModelId_Tessam, Zephal_FlightDeckWeather, "Zephal10"},
        {Dravik_NoiseModelId_Tessam, Zephal_StaticDeckWeather, "Zephal11"},
        {Dravik_NoiseModelId_Rivvel, Zephal_RouteDeckWeather, "Zephal10R"},
    };
    // The weather is worked out once, before the loop, because the decks carry the same values.
    const WeatherToUseType use = GetWeatherToUse();
    for (const auto &deck : decks) {
        const KV_String reason = Dravik_WeatherThePreprocessorReplaces(use, deck.Limits, deck.Program);
        // The case is searched for operations only when there is a reason to report. A weather
        // that a deck would replace is no error while the case has nothing to run with that model.
        if (!reason.IsEmpty() && Dravik_ComputeScenarioHasOperations(*aCase, deck.Model)) {
            generator.AddError(reason, GetInstanceId());
            // One error is enough, as the remaining decks would complain about the same weather.
            return;
        }
    }
}

double Dravik_GetDefaultTemperature() {
    // (59 - 32) * 5 / 9 gives 15 degrees Celsius, the unit in which the chunk stores temperatures.
    return KV_ConvertDegreesFToC(59.0);
}
double Dravik_GetDefaultHumidity() {
    return 70.0;
}
double Dravik_GetDefaultPressure() {
    return 1013.25;
}

KV_UID Dravik_GetWeatherChunkTypeId() {
    return WeatherTypeId();
}
const Dravik_ChunkType *Dravik_GetWeatherChunkType() {
    return &ChunkType_Weather;
}
Dravik_Chunk_Weather *Dravik_GetWeather(Dravik_Case &aCase) {
    // The result is null when the case has no chunk under this id or the chunk found is of another
    // class, so callers must test it.
    return dynamic_cast<Dravik_Chunk_Weather *>(aCase.GetChunkByInstanceId(WeatherTypeId()));
}

const KV_FieldList<Dravik_Chunk_Weather> &Dravik_Chunk_Weather::GetFieldList() {
    using Weather = Dravik_Chunk_Weather;
    // The list is built on the first call, which the constructor makes, and is then shared by the
    // chunks. The keys given here are the names under which values are stored, so a changed key no
    // longer finds older values.
    static const Dravik_ChunkFieldList<Weather> list([](KV_FieldList<Weather> &l) {
        l.Add("WeatherConditionsMethod", &Weather::WeatherConditionsMethod,
              Dravik_FieldKind_Choice<WeatherConditionsMethodType, WeatherConditionsMethod_Manual,
                                      WeatherConditionsMethod_Monthly>(),
              WeatherConditionsMethod_Monthly, KV_FieldChecksum_UndoAndFull)
            .Label("Weather");
        // The limits come from the same Quantity that the monthly walk below uses, which holds a
        // manual value and a month's value to the same range.
        Dravik_HoldToPageLimits(
            l.Add(
                 Temperature().ManualKey, &Weather::ManualTemperature, KV_FieldKind_Double,
                 [](const Weather &) { return Dravik_GetDefaultTemperature(); }, KV_FieldChecksum_UndoAndFull)
                .Label("Temperature")
                .Quantity(Temperature().Shown),
            Temperature().Lowest, Temperature().Highest);
        Dravik_HoldToPageLimits(l.Add(
                                     Humidity().ManualKey, &Weather::ManualHumidity, KV_FieldKind_Double,
                                     [](const Weather &) { return Dravik_GetDefaultHumidity(); },
                                     KV_FieldChecksum_UndoAndFull)
                                    .Label("Relative Humidity")
                                    .Quantity(Humidity().Shown),
                                Humidity().Lowest, Humidity().Highest);
        Dravik_HoldToPageLimits(l.Add(
                                     Pressure().ManualKey, &Weather::ManualPressure, KV_FieldKind_Double,
                                     [](const Weather &) { return Dravik_GetDefaultPressure(); },
                                     KV_FieldChecksum_UndoAndFull)
                                    .Label("Atmospheric Pressure")
                                    .Quantity(Pressure().Shown),
                                Pressure().Lowest, Pressure().Highest);
        // The three monthly tables are one field: the checksums take them month by month, each
        // month's temperature, humidity and pressure together, while each is stored under its key.
        KV_RecordFieldOperations<Weather> months;
        // Writes under the three literal keys, which have to match the MonthlyKey texts used by
        // Load and the names given to AddRecordField and AlsoStores.
        months.Save = [](const Weather &w, KV_RegistryFolder *folder, const KV_String &) {
            SetMonths(folder, "MonthlyTemperatures", w.MonthlyTemperatures);
            SetMonths(folder, "MonthlyHumidities", w.MonthlyHumidities);
            SetMonths(folder, "MonthlyPressures", w.MonthlyPressures);
        };
        // Each table is read on its own, so one of the wrong length keeps its earlier values while
        // the other two are still replaced.
        months.Load = [](Weather &w, const KV_RegistryFolder *folder, const KV_String &) {
            w.NoteUpdate();
            GetMonths(folder, Temperature(), Dravik_GetDefaultTemperature(), w.MonthlyTemperatures);
            GetMonths(folder, Humidity(), Dravik_GetDefaultHumidity(), w.MonthlyHumidities);
            GetMonths(folder, Pressure(), Dravik_GetDefaultPressure(), w.MonthlyPressures);
        };
        // The order of values is part of the checksum: January's temperature, humidity and
        // pressure come first, then February's. Looping over one table after another would change
        // the sum for unchanged weather.
        months.Hash = [](const Weather &w, KV_Hasher &h) {
            for (int32_t m = 0; m < NumMonths; ++m)
                h << w.MonthlyTemperatures[m] << w.MonthlyHumidities[m] << w.MonthlyPressures[m];
        };
        // The comparison is exact, without a tolerance, so the smallest change in one month makes
        // two chunks unequal.
        months.Equal = [](const Weather &a, const Weather &b) {
            for (int32_t m = 0; m < NumMonths; ++m)
                if (a.MonthlyTemperatures[m] != b.MonthlyTemperatures[m] ||
                    a.MonthlyHumidities[m] != b.MonthlyHumidities[m] ||
                    a.MonthlyPressures[m] != b.MonthlyPressures[m])
                    return false;
            return true;
        };
        months.Copy = [](Weather &to, const Weather &from) {
            to.NoteUpdate();
            to.MonthlyTemperatures = from.MonthlyTemperatures;
            to.MonthlyHumidities = from.MonthlyHumidities;
            to.MonthlyPressures = from.MonthlyPressures;
        };
        months.SetToDefault = [](Weather &w) {
            w.NoteUpdate();
            w.MonthlyTemperatures = TwelveOf(Dravik_GetDefaultTemperature());
            w.MonthlyHumidities = TwelveOf(Dravik_GetDefaultHumidity());
            w.MonthlyPressures = TwelveOf(Dravik_GetDefaultPressure());
        };
        // Changes just one of the 36 values, December's pressure, for instance from 1013.25 to
        // 1014.75. That is enough for Equal to return false and for the hash to take in a
        // different value.
        months.ChangeToOther = [](Weather &w) {
            KV_Array<double> pressures = w.MonthlyPressures;
            pressures[11] += 1.5;
            w.SetMonthlyPressures(pressures);
        };
        // The record is listed under the temperatures' key; the other two keys are declared with
        // it because Save writes them as well.
        l.AddRecordField("MonthlyTemperatures", months, KV_FieldChecksum_UndoAndFull)
            .Label("Monthly Weather")
            .AlsoStores("MonthlyHumidities")
            .AlsoStores("MonthlyPressures");
        // The months lie inside one record field, so they need this walk of their own to be
        // compared with the limits.
        Dravik_AddValuesOutsideLimitsWalk<Weather>(
            [](const Weather &w, const Dravik_PageLimitsFinder &finder) {
                FindMonthsOutsideLimits(Temperature(), w.MonthlyTemperatures, finder);
                FindMonthsOutsideLimits(Humidity(), w.MonthlyHumidities, finder);
                FindMonthsOutsideLimits(Pressure(), w.MonthlyPressures, finder);
            });
    });
    return list;
}

Dravik_Chunk_Weather::Dravik_Chunk_Weather() {
    // The members have no initialisers of their own. A number added to the class but not to the
    // field list would therefore be left with an undefined value here.
    GetFieldList().SetToDefaults(*this);
}

void Dravik_Chunk_Weather::SetWeatherConditionsMethod(WeatherConditionsMethodType method) {
    NoteUpdate();
    WeatherConditionsMethod = method;
}
void Dravik_Chunk_Weather::SetManualTemperature(double value) {
    NoteUpdate();
    // The value is stored without a range check, as in the other manual setters; the field list's
    // page limits are what name a value outside the range.
    ManualTemperature = value;
}
void Dravik_Chunk_Weather::SetManualHumidity(double value) {
    NoteUpdate();
    ManualHumidity = value;
}
void Dravik_Chunk_Weather::SetManualPressure(double value) {
    NoteUpdate();
    ManualPressure = value;
}

void Dravik_Chunk_Weather::SetMonthlyTemperatures(const KV_Array<double> &aMonthlyTemperatures) {
    NoteUpdate();
    KV_AssertText(aMonthlyTemperatures.GetLength() == NumMonths, "aMonthlyTemperatures.GetLength() == 12",
                  SourceFile);
    // The length is tested again after the assertion, so that if execution goes on, a table of
    // another length is refused and the old one stays. The update has been noted by then in either
    // case.
    if (aMonthlyTemperatures.GetLength() == NumMonths)
        MonthlyTemperatures = aMonthlyTemperatures;
}
void Dravik_Chunk_Weather::SetMonthlyHumidities(const KV_Array<double> &aMonthlyHumidities) {
    NoteUpdate();
    KV_AssertText(aMonthlyHumidities.GetLength() == NumMonths, "aMonthlyHumidities.GetLength() == 12",
                  SourceFile);
    if (aMonthlyHumidities.GetLength() == NumMonths)
        MonthlyHumidities = aMonthlyHumidities;
}
void Dravik_Chunk_Weather::SetMonthlyPressures(const KV_Array<double> &aMonthlyPressures) {
    NoteUpdate();
    KV_AssertText(aMonthlyPressures.GetLength() == NumMonths, "aMonthlyPressures.GetLength() == 12",
                  SourceFile);
    if (aMonthlyPressures.GetLength() == NumMonths)
        MonthlyPressures = aMonthlyPressures;
}

Dravik_Chunk_Weather::WeatherToUseType Dravik_Chunk_Weather::GetWeatherToUse() const {
    // Only the exact manual value takes this branch; any other stored number falls through to the
    // monthly choice.
    if (WeatherConditionsMethod == WeatherConditionsMethod_Manual)
        return {ManualTemperature, ManualHumidity, ManualPressure};
    // The function ranks the months by sound absorption at the comparison frequency and gives back
    // an index, which must lie between 0 and 11.
    const long m = Dravik_ComputeMonthIndexWithSixthSmallestSoundAbsorptionCoefficient(
        MonthlyTemperatures, MonthlyHumidities, MonthlyPressures, ComparisonFrequency);
    // One index is used for the three tables, so the values belong to the same month and are not
    // mixed from several.
    return {MonthlyTemperatures[m], MonthlyHumidities[m], MonthlyPressures[m]};
}

void Dravik_Chunk_Weather::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    // The order of the three hashers is fixed: undo, list, full. Swapping two would put fields
    // into the wrong checksum.
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_Weather::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_Weather::LoadFromFolder(const KV_RegistryFolder *folder) {
    // The base class reads its part first, as it also writes first in SaveToFolder.
    Dravik_Chunk::LoadFromFolder(folder);
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}
