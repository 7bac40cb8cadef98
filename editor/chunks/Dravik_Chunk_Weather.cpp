#include "Dravik_Chunk_Weather.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_SoundAbsorptionCoefficient.h"

#include "KV_Assert.h"
#include "KV_Math.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_Chunk_Weather";
constexpr int32_t NumMonths = 12;
// The frequency at which months are compared.
constexpr double ComparisonFrequency = 1000.0;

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

KV_Array<double> TwelveOf(double value) {
    KV_Array<double> months;
    months.SetLength(NumMonths, value);
    return months;
}

void SetMonths(KV_RegistryFolder *folder, const char *key, const KV_Array<double> &months) {
    KV_Array<double> copy(months);
    KV_SetSequence<double>(folder, key, KV_SetDouble, copy.GetIterator());
}

// Only a sequence of exactly twelve values replaces the months.
void GetMonths(const KV_RegistryFolder *folder, const char *key, double defaultValue,
               KV_Array<double> &months) {
    KV_Vector<double> values;
    for (int32_t m = 0; m < NumMonths; ++m)
        values.Append(defaultValue);
    KV_GetSequence<double>(folder, key, KV_GetDouble, defaultValue, values);
    if (values.GetNumElements() != NumMonths)
        return;
    for (int32_t m = 0; m < NumMonths; ++m)
        months[m] = values[m];
}
} // namespace

double Dravik_GetDefaultTemperature() {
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
    return dynamic_cast<Dravik_Chunk_Weather *>(aCase.GetChunkByInstanceId(WeatherTypeId()));
}

Dravik_Chunk_Weather::Dravik_Chunk_Weather()
    : WeatherConditionsMethod(WeatherConditionsMethod_Monthly),
      ManualTemperature(Dravik_GetDefaultTemperature()), ManualHumidity(Dravik_GetDefaultHumidity()),
      ManualPressure(Dravik_GetDefaultPressure()),
      MonthlyTemperatures(TwelveOf(Dravik_GetDefaultTemperature())),
      MonthlyHumidities(TwelveOf(Dravik_GetDefaultHumidity())),
      MonthlyPressures(TwelveOf(Dravik_GetDefaultPressure())) {}

void Dravik_Chunk_Weather::SetWeatherConditionsMethod(WeatherConditionsMethodType method) {
    NoteUpdate();
    WeatherConditionsMethod = method;
}
void Dravik_Chunk_Weather::SetManualTemperature(double value) {
    NoteUpdate();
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
    if (WeatherConditionsMethod == WeatherConditionsMethod_Manual)
        return {ManualTemperature, ManualHumidity, ManualPressure};
    const long m = Dravik_ComputeMonthIndexWithSixthSmallestSoundAbsorptionCoefficient(
        MonthlyTemperatures, MonthlyHumidities, MonthlyPressures, ComparisonFrequency);
    return {MonthlyTemperatures[m], MonthlyHumidities[m], MonthlyPressures[m]};
}

void Dravik_Chunk_Weather::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    for (KV_Hasher *h : {&undo, &full}) {
        *h << static_cast<int32_t>(WeatherConditionsMethod) << ManualTemperature << ManualHumidity
           << ManualPressure;
        for (int32_t m = 0; m < NumMonths; ++m)
            *h << MonthlyTemperatures[m] << MonthlyHumidities[m] << MonthlyPressures[m];
    }
}

void Dravik_Chunk_Weather::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    KV_SetInt32(folder, "WeatherConditionsMethod", WeatherConditionsMethod);
    KV_SetDouble(folder, "ManualTemperature", ManualTemperature);
    KV_SetDouble(folder, "ManualHumidity", ManualHumidity);
    KV_SetDouble(folder, "ManualPressure", ManualPressure);
    SetMonths(folder, "MonthlyTemperatures", MonthlyTemperatures);
    SetMonths(folder, "MonthlyHumidities", MonthlyHumidities);
    SetMonths(folder, "MonthlyPressures", MonthlyPressures);
}

void Dravik_Chunk_Weather::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    NoteUpdate();
    WeatherConditionsMethod = static_cast<WeatherConditionsMethodType>(
        KV_GetInt32(folder, "WeatherConditionsMethod", WeatherConditionsMethod_Monthly));
    ManualTemperature = KV_GetDouble(folder, "ManualTemperature", Dravik_GetDefaultTemperature());
    ManualHumidity = KV_GetDouble(folder, "ManualHumidity", Dravik_GetDefaultHumidity());
    ManualPressure = KV_GetDouble(folder, "ManualPressure", Dravik_GetDefaultPressure());
    GetMonths(folder, "MonthlyTemperatures", Dravik_GetDefaultTemperature(), MonthlyTemperatures);
    GetMonths(folder, "MonthlyHumidities", Dravik_GetDefaultHumidity(), MonthlyHumidities);
    GetMonths(folder, "MonthlyPressures", Dravik_GetDefaultPressure(), MonthlyPressures);
}
