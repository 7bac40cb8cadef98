// The weather page: the case's one temperature, humidity and pressure, either typed in as fixed
// conditions or picked from a table of twelve monthly averages. While the monthly table is edited,
// the "<==" marker shows the month the case will use: the month whose sound absorption at 1000 Hz
// ranks sixth smallest, as the weather chunk picks it for a run. Both methods' values are saved,
// whichever is chosen.

#include "Dravik_Case.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Model.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_SoundAbsorptionCoefficient.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_View.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NullContainerGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KV_Array.h"
#include "KV_DateAndTime.h"

namespace {

constexpr int32_t NumMonths = 12;
// The frequency at which the weather chunk ranks the months.
constexpr double RankingFrequency = 1000.0;

using Format = KVF_TableLayoutGlyph::FormatInfoStruct;
using Justify = KV_Rectangle<KVF_Coordinate>;

// The three quantities of a weather condition, with their inputs' limits.
struct Quantity {
    Dravik_UnitsQuantity Units;
    double Minimum, Maximum;
};
Quantity Temperature() {
    return {Dravik_UnitsQuantity::Temperature, Dravik_GetMinAtmosphericTemperature(),
            Dravik_GetMaxAtmosphericTemperature()};
}
Quantity Humidity() {
    return {Dravik_UnitsQuantity::Humidity, Dravik_GetMinAtmosphericHumidity(),
            Dravik_GetMaxAtmosphericHumidity()};
}
Quantity Pressure() {
    return {Dravik_UnitsQuantity::Pressure, Dravik_GetMinAtmosphericPressure(),
            Dravik_GetMaxAtmosphericPressure()};
}

// With its units label (flags 0) or without it (flags 1), the header then naming the units.
Dravik_ValueWithUnitsInputGlyph *CreateInput(const Quantity &q, uint32_t flags) {
    return new Dravik_ValueWithUnitsInputGlyph(q.Units, q.Minimum, q.Maximum, flags);
}

KV_Array<double> Values(const KV_Array<Dravik_ValueWithUnitsInputGlyph *> &inputs) {
    KV_Array<double> values(NumMonths);
    for (int32_t m = 0; m < NumMonths; ++m)
        values[m] = inputs[m]->GetValue();
    return values;
}

void Load(const KV_Array<Dravik_ValueWithUnitsInputGlyph *> &inputs, const KV_Array<double> &values) {
    for (int32_t m = 0; m < NumMonths && m < values.GetLength(); ++m)
        inputs[m]->LoadStoredValue(values[m]);
}

} // namespace

// Holds the month table and moves the marker whenever one of the table's inputs announces a change.
class Dravik_View_Weather_Helper : public KVF_NullContainerGlyph {
public:
    Dravik_View_Weather_Helper(KVF_Glyph *table,
                               const KV_Array<Dravik_ValueWithUnitsInputGlyph *> &temperatures,
                               const KV_Array<Dravik_ValueWithUnitsInputGlyph *> &humidities,
                               const KV_Array<Dravik_ValueWithUnitsInputGlyph *> &pressures,
                               const KV_Array<KVF_StoredAttributeLabelGlyph *> &markers)
        : KVF_NullContainerGlyph(table), Temperatures(temperatures), Humidities(humidities),
          Pressures(pressures), Markers(markers) {}
    ~Dravik_View_Weather_Helper() override = default;

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override {
        if (!secondTry)
            UpdateSelectedMonth();
        KVF_NullContainerGlyph::HandleNotification(message, secondTry);
    }

    void UpdateSelectedMonth() {
        const long selected = Dravik_ComputeMonthIndexWithSixthSmallestSoundAbsorptionCoefficient(
            Values(Temperatures), Values(Humidities), Values(Pressures), RankingFrequency);
        for (int32_t m = 0; m < NumMonths; ++m) {
            // The background colour hides an unselected marker.
            const KVF_ColorMetricType colour =
                m == selected ? KVF_ColorMetric_DialogText : KVF_ColorMetric_DialogBackground;
            if (Markers[m]->GetLabelTextColor() == KVF_Color(colour))
                continue;
            Markers[m]->SetLabelTextColor(KVF_Color(colour));
            Markers[m]->InvalidateBoundingBox();
        }
    }

private:
    const KV_Array<Dravik_ValueWithUnitsInputGlyph *> &Temperatures;
    const KV_Array<Dravik_ValueWithUnitsInputGlyph *> &Humidities;
    const KV_Array<Dravik_ValueWithUnitsInputGlyph *> &Pressures;
    const KV_Array<KVF_StoredAttributeLabelGlyph *> &Markers;
};

class Dravik_View_Weather : public Dravik_View {
public:
    explicit Dravik_View_Weather(const Dravik_ViewId &viewId)
        : Dravik_View(viewId), MonthlyTemperatures(NumMonths), MonthlyHumidities(NumMonths),
          MonthlyPressures(NumMonths), Markers(NumMonths) {}

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void SaveControls() override;

private:
    KVF_Glyph *CreateFixedConditionsTable();
    KVF_TableLayoutGlyph *CreateMonthTable();

    Dravik_View_Weather_Helper *MonthTableHolder = nullptr;
    KVF_ExclusiveAlternativeControlGroupGlyph *Method = nullptr;
    Dravik_ValueWithUnitsInputGlyph *ManualTemperature = nullptr;
    Dravik_ValueWithUnitsInputGlyph *ManualHumidity = nullptr;
    Dravik_ValueWithUnitsInputGlyph *ManualPressure = nullptr;
    KV_Array<Dravik_ValueWithUnitsInputGlyph *> MonthlyTemperatures;
    KV_Array<Dravik_ValueWithUnitsInputGlyph *> MonthlyHumidities;
    KV_Array<Dravik_ValueWithUnitsInputGlyph *> MonthlyPressures;
    KV_Array<KVF_StoredAttributeLabelGlyph *> Markers;
};

KVF_Glyph *Dravik_View_Weather::CreateFixedConditionsTable() {
    auto *table = new KVF_TableLayoutGlyph(1, 2, KVF_TableLayoutGlyph::CenteredRowsWithoutLeftMargin);
    Format &labels = table->AccessColumnFormatInfo(0);
    labels.HorizontalJustification = Justify::HorizontalJustification_Right;
    labels.RightMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space24).x;
    ManualTemperature = CreateInput(Temperature(), 0);
    ManualHumidity = CreateInput(Humidity(), 0);
    ManualPressure = CreateInput(Pressure(), 0);
    const struct {
        const char *Label;
        KVF_Glyph *Input;
    } rows[] = {{"Temperature", ManualTemperature},
                {"Relative Humidity", ManualHumidity},
                {"Atmospheric Pressure", ManualPressure}};
    int32_t row = 0;
    for (const auto &r : rows) {
        table->SetClient(row, 0, r.Label, KVF_Color(KVF_ColorMetric_Undefined),
                         KVF_Color(KVF_ColorMetric_Undefined));
        table->SetClient(row, 1, r.Input);
        ++row;
    }
    return table;
}

KVF_TableLayoutGlyph *Dravik_View_Weather::CreateMonthTable() {
    auto *table = new KVF_TableLayoutGlyph(2, 2, 0);
    table->SetSupportExtendedNavigationKeys(true);
    Format &all = table->AccessGridFormatInfo();
    all.HorizontalJustification = Justify::HorizontalJustification_Center;
    all.VerticalJustification = Justify::VerticalJustification_Center;
    all.TopMargin = 0;
    all.BottomMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space2).y;
    Format &header = table->AccessRowFormatInfo(0);
    header.HorizontalJustification = Justify::HorizontalJustification_Center;
    header.VerticalJustification = Justify::VerticalJustification_Bottom;
    header.BottomMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space8).y;
    table->AccessColumnFormatInfo(0).HorizontalJustification = Justify::HorizontalJustification_Left;

    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*Dravik_GetCurrentCase());
    const KV_String temperatureUnits =
        metrics ? metrics->GetUnits_Temperature().GetDefaultUnitsName() : KV_String();
    const KV_String pressureUnits =
        metrics ? metrics->GetUnits_Pressure().GetDefaultUnitsName() : KV_String();
    const KVF_Color undefined(KVF_ColorMetric_Undefined);
    table->SetClient(0, 0, "Month", undefined, undefined);
    table->SetClient(0, 1, KV_String("Temperature\n") + temperatureUnits, undefined, undefined);
    table->SetClient(0, 2, "Humidity\n", undefined, undefined);
    table->SetClient(0, 3, KV_String("Pressure\n") + pressureUnits, undefined, undefined);
    table->SetClient(0, 4, "Selected", undefined, undefined);
    for (int32_t m = 0; m < NumMonths; ++m) {
        const int32_t row = m + 1;
        table->SetClient(row, 0, KV_Date(1, m + 1, 2000).GetMonthName(), undefined, undefined);
        MonthlyTemperatures[m] = CreateInput(Temperature(), 1);
        MonthlyHumidities[m] = CreateInput(Humidity(), 1);
        MonthlyPressures[m] = CreateInput(Pressure(), 1);
        table->SetClient(row, 1, MonthlyTemperatures[m]);
        table->SetClient(row, 2, MonthlyHumidities[m]);
        table->SetClient(row, 3, MonthlyPressures[m]);
        auto *marker = new KVF_StoredAttributeLabelGlyph("<==");
        marker->SetVerticalJustification(KVF_Canvas::VJustify_Center);
        marker->SetIsHorizontallyStretchable(false);
        marker->SetLabelBackgroundColor(KVF_Color(KVF_ColorMetric_DialogBackground));
        Markers[m] = marker;
        table->SetClient(row, 4, marker);
    }
    return table;
}

void Dravik_View_Weather::AddAndLoadControls(KVF_ColumnGlyph *column) {
    Method = new KVF_ExclusiveAlternativeControlGroupGlyph();
    Method->AddToBottom(
        "&Use these weather conditions",
        new Dravik_SelectedControl_Envelope(CreateFixedConditionsTable(), "WeatherMethod1Controls"),
        KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    MonthTableHolder = new Dravik_View_Weather_Helper(CreateMonthTable(), MonthlyTemperatures,
                                                      MonthlyHumidities, MonthlyPressures, Markers);
    Method->AddToBottom("&Pick weather conditions from monthly averages",
                        new Dravik_SelectedControl_Envelope(MonthTableHolder, "WeatherMethod2Controls"),
                        KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    column->AddToBottom(new Dravik_SelectedControl_Envelope(Method, "Weather"));
    column->AddToBottom(new KVF_SimpleBreakingTextDisplayGlyph(
        "Note: Atmospheric pressures should NOT be sea-level corrected."));

    const Dravik_Chunk_Weather *weather = GetEditedChunkAs<Dravik_Chunk_Weather>();
    if (!weather)
        return;
    // A stored method beyond the two choices shows as the fixed conditions, the weather chunk's
    // reading of anything but the monthly method.
    Method->SetValue(
        weather->GetWeatherConditionsMethod() == Dravik_Chunk_Weather::WeatherConditionsMethod_Monthly ? 1
                                                                                                       : 0);
    ManualTemperature->LoadStoredValue(weather->GetManualTemperature());
    ManualHumidity->LoadStoredValue(weather->GetManualHumidity());
    ManualPressure->LoadStoredValue(weather->GetManualPressure());
    Load(MonthlyTemperatures, weather->GetMonthlyTemperatures());
    Load(MonthlyHumidities, weather->GetMonthlyHumidities());
    Load(MonthlyPressures, weather->GetMonthlyPressures());
    MonthTableHolder->UpdateSelectedMonth();
}

void Dravik_View_Weather::SaveControls() {
    Dravik_Chunk_Weather *weather = GetEditedChunkAs<Dravik_Chunk_Weather>();
    if (!weather)
        return;
    weather->SetWeatherConditionsMethod(
        static_cast<Dravik_Chunk_Weather::WeatherConditionsMethodType>(Method->GetValue()));
    weather->SetManualTemperature(ManualTemperature->GetValue());
    weather->SetManualHumidity(ManualHumidity->GetValue());
    weather->SetManualPressure(ManualPressure->GetValue());
    weather->SetMonthlyTemperatures(Values(MonthlyTemperatures));
    weather->SetMonthlyHumidities(Values(MonthlyHumidities));
    weather->SetMonthlyPressures(Values(MonthlyPressures));
}

class Dravik_ViewType_Weather : public Dravik_ViewType {
public:
    Dravik_ViewType_Weather() : Dravik_ViewType(Dravik_GetWeatherChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Weather(viewId);
    }
};

namespace {
const Dravik_ViewType_Weather ViewType_Weather;
} // namespace
