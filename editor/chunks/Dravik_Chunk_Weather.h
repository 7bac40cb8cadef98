#pragma once
// The weather chunk, the case's one weather object: the temperature, relative humidity and
// pressure the noise models use, entered directly or as twelve monthly averages of which the month
// with the sixth-smallest sound absorption at 1 kHz is used. Values in degrees Celsius, percent
// and millibars; the metrics chunk converts them for display.

#include "Dravik_Chunk.h"

#include "KV_Array.h"
#include "KV_FieldList.h"

#include <cstdint>

class Dravik_Chunk_Weather : public Dravik_Chunk {
public:
    // A stored number outside the table is kept as stored and used as the monthly method.
    enum WeatherConditionsMethodType : int32_t {
        WeatherConditionsMethod_Manual = 0,
        WeatherConditionsMethod_Monthly = 1,
    };
    struct WeatherToUseType {
        double Temperature;
        double Humidity;
        double Pressure;
    };

    Dravik_Chunk_Weather();
    // The weather's fields. A month's value is held to the limits of its quantity's fixed value
    // ("ManualTemperature" for "MonthlyTemperatures").
    static const KV_FieldList<Dravik_Chunk_Weather> &GetFieldList();

    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Weather(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    WeatherConditionsMethodType GetWeatherConditionsMethod() const { return WeatherConditionsMethod; }
    void SetWeatherConditionsMethod(WeatherConditionsMethodType method);
    double GetManualTemperature() const { return ManualTemperature; }
    void SetManualTemperature(double value);
    double GetManualHumidity() const { return ManualHumidity; }
    void SetManualHumidity(double value);
    double GetManualPressure() const { return ManualPressure; }
    void SetManualPressure(double value);
    KV_Array<double> GetMonthlyTemperatures() const { return MonthlyTemperatures; }
    KV_Array<double> GetMonthlyHumidities() const { return MonthlyHumidities; }
    KV_Array<double> GetMonthlyPressures() const { return MonthlyPressures; }
    // Twelve values each; any other number is refused.
    void SetMonthlyTemperatures(const KV_Array<double> &aMonthlyTemperatures);
    void SetMonthlyHumidities(const KV_Array<double> &aMonthlyHumidities);
    void SetMonthlyPressures(const KV_Array<double> &aMonthlyPressures);

    WeatherToUseType GetWeatherToUse() const;

    // An error when the weather to use is one the preprocessors of the case's operations would
    // replace by the standard day's.
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;

private:
    WeatherConditionsMethodType WeatherConditionsMethod;
    double ManualTemperature;
    double ManualHumidity;
    double ManualPressure;
    KV_Array<double> MonthlyTemperatures;
    KV_Array<double> MonthlyHumidities;
    KV_Array<double> MonthlyPressures;
};

struct Zephal_DeckWeatherLimits;
// Why the preprocessor (named) would compute other weather than the weather to use: the
// temperature or humidity written to its input deck (in whole degrees Fahrenheit and whole
// percent, as the deck writer rounds them) lies below the lowest it takes as written, and it would
// put the standard day's in its place. Empty when it takes both as written.
KV_String Dravik_WeatherThePreprocessorReplaces(const Dravik_Chunk_Weather::WeatherToUseType &use,
                                                const Zephal_DeckWeatherLimits &limits, const char *program);

double Dravik_GetDefaultTemperature();
double Dravik_GetDefaultHumidity();
double Dravik_GetDefaultPressure();

KV_UID Dravik_GetWeatherChunkTypeId();
const Dravik_ChunkType *Dravik_GetWeatherChunkType();
Dravik_Chunk_Weather *Dravik_GetWeather(Dravik_Case &aCase);
