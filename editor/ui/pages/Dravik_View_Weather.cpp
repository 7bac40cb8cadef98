// The weather page: the case's one temperature, humidity and pressure, either typed in as fixed
// conditions or picked from a table of twelve monthly averages. While the monthly table is edited,
// the "<==" marker shows the month the case will use: the month whose sound absorption at 1000 Hz
// ranks sixth smallest, as the weather chunk picks it for a run. Both methods' values are saved,
// whichever is chosen.

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_GoToField.h"
#include "Dravik_Model.h"
#include "Dravik_RowsView.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_SoundAbsorptionCoefficient.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_View.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FormRows.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NullContainerGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KV_Array.h"
#include "KV_DateAndTime.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr int32_t NumMonths = 12;
// The frequency at which the weather chunk ranks the months.
constexpr double RankingFrequency = 1000.0;

using Format = KVF_TableLayoutGlyph::FormatInfoStruct;
using Justify = KV_Rectangle<KVF_Coordinate>;

// The three quantities of a weather condition: their units, and the keys of the fixed value and
// of the months in the weather's field list, whose declaration gives the inputs their labels and
// limits.
struct Quantity {
    Dravik_UnitsQuantity Units;
    const char *ManualKey;
    const char *MonthlyKey;
};
constexpr Quantity Temperature{Dravik_UnitsQuantity::Temperature, "ManualTemperature", "MonthlyTemperatures"};
constexpr Quantity Humidity{Dravik_UnitsQuantity::Humidity, "ManualHumidity", "MonthlyHumidities"};
constexpr Quantity Pressure{Dravik_UnitsQuantity::Pressure, "ManualPressure", "MonthlyPressures"};

// With its units label (flags 0) or without it (flags 1), the header then naming the units.
Dravik_ValueWithUnitsInputGlyph *CreateInput(const Quantity &q, uint32_t flags) {
    const KV_FieldInfo &field = Dravik_DeclarationOf<Dravik_Chunk_Weather>(q.ManualKey);
    return new Dravik_ValueWithUnitsInputGlyph(q.Units, field.Lowest, field.Highest, flags);
}

// The label the weather's declaration gives the field under the key.
const KV_String &Label(const char *key) {
    return Dravik_DeclarationOf<Dravik_Chunk_Weather>(key).Label;
}

// The monthly averages, as the month table shows them.
struct MonthlyConditions {
    KV_Array<double> Temperatures, Humidities, Pressures;
};

} // namespace

// The month table: its inputs and markers, moving the marker whenever one of the inputs announces
// a change.
class Dravik_View_Weather_Helper : public KVF_NullContainerGlyph {
public:
    Dravik_View_Weather_Helper()
        : KVF_NullContainerGlyph(nullptr), Temperatures(NumMonths), Humidities(NumMonths),
          Pressures(NumMonths), Markers(NumMonths) {
        SetClient(CreateTable());
    }
    ~Dravik_View_Weather_Helper() override = default;

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override {
        if (!secondTry)
            UpdateSelectedMonth();
        KVF_NullContainerGlyph::HandleNotification(message, secondTry);
    }

    void SetValue(const MonthlyConditions &conditions) {
        Load(Temperatures, conditions.Temperatures);
        Load(Humidities, conditions.Humidities);
        Load(Pressures, conditions.Pressures);
        UpdateSelectedMonth();
    }
    MonthlyConditions GetValue() const {
        return {Values(Temperatures), Values(Humidities), Values(Pressures)};
    }
    // The input of the month (counted from zero) of the quantity whose months the list key names;
    // null for another key or month.
    KVF_Glyph *MonthInput(const KV_String &list, int32_t month) const {
        if (month < 0 || month >= NumMonths)
            return nullptr;
        for (const auto &[q, inputs] : {std::pair{&Temperature, &Temperatures},
                                        std::pair{&Humidity, &Humidities}, std::pair{&Pressure, &Pressures}})
            if (list == KV_String(q->MonthlyKey))
                return (*inputs)[month];
        return nullptr;
    }

private:
    using Inputs = KV_Array<Dravik_ValueWithUnitsInputGlyph *>;

    static KV_Array<double> Values(const Inputs &inputs) {
        KV_Array<double> values(NumMonths);
        for (int32_t m = 0; m < NumMonths; ++m)
            values[m] = inputs[m]->GetValue();
        return values;
    }
    static void Load(const Inputs &inputs, const KV_Array<double> &values) {
        for (int32_t m = 0; m < NumMonths && m < values.GetLength(); ++m)
            inputs[m]->LoadStoredValue(values[m]);
    }

    KVF_TableLayoutGlyph *CreateTable();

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

    Inputs Temperatures;
    Inputs Humidities;
    Inputs Pressures;
    KV_Array<KVF_StoredAttributeLabelGlyph *> Markers;
};

KVF_TableLayoutGlyph *Dravik_View_Weather_Helper::CreateTable() {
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
        Temperatures[m] = CreateInput(Temperature, 1);
        Humidities[m] = CreateInput(Humidity, 1);
        Pressures[m] = CreateInput(Pressure, 1);
        table->SetClient(row, 1, Temperatures[m]);
        table->SetClient(row, 2, Humidities[m]);
        table->SetClient(row, 3, Pressures[m]);
        auto *marker = new KVF_StoredAttributeLabelGlyph("<==");
        marker->SetVerticalJustification(KVF_Canvas::VJustify_Center);
        marker->SetIsHorizontallyStretchable(false);
        marker->SetLabelBackgroundColor(KVF_Color(KVF_ColorMetric_DialogBackground));
        Markers[m] = marker;
        table->SetClient(row, 4, marker);
    }
    return table;
}

// The page's rows go down its column: the method with its two tables as the choices' clients,
// then the note.
class Dravik_View_Weather : public Dravik_View {
public:
    using Weather = Dravik_Chunk_Weather;
    using Rows_Type = KVF_FormRows<Weather, KVF_FormColumnLayout>;
    template <class Kind> using Row = Rows_Type::Row<Kind>;
    using InputRow = KVF_CustomRow<Dravik_ValueWithUnitsInputGlyph>;

    explicit Dravik_View_Weather(const Dravik_ViewId &viewId) : Dravik_View(viewId) {
        auto &temperature =
            QuantityRow(Temperature, &Weather::GetManualTemperature, &Weather::SetManualTemperature);
        auto &humidity = QuantityRow(Humidity, &Weather::GetManualHumidity, &Weather::SetManualHumidity);
        auto &pressure = QuantityRow(Pressure, &Weather::GetManualPressure, &Weather::SetManualPressure);
        // The month table and the method are placed below by the page, not by their labels.
        auto &months =
            Rows.Add(Label("MonthlyTemperatures"), KVF_CustomRow<Dravik_View_Weather_Helper>([] {
                         return new Dravik_View_Weather_Helper();
                     }),
                     KVF_RowField<Weather, MonthlyConditions>{
                         [](const Weather &w) {
                             return MonthlyConditions{w.GetMonthlyTemperatures(), w.GetMonthlyHumidities(),
                                                      w.GetMonthlyPressures()};
                         },
                         [](Weather &w, const MonthlyConditions &c) {
                             w.SetMonthlyTemperatures(c.Temperatures);
                             w.SetMonthlyHumidities(c.Humidities);
                             w.SetMonthlyPressures(c.Pressures);
                         }})
                .Within();
        // A stored method beyond the two choices shows as the fixed conditions, the weather chunk's
        // reading of anything but the monthly method.
        Months = &months;
        auto &method =
            Rows.Add(Label("WeatherConditionsMethod"),
                     KVF_CustomRow<KVF_ExclusiveAlternativeControlGroupGlyph>(
                         [t = &temperature, h = &humidity, p = &pressure, m = &months] {
                             return CreateMethod(FixedConditionsTable({t, h, p}), m->Get());
                         }),
                     KVF_RowField<Weather, int32_t>{
                         [](const Weather &w) {
                             return w.GetWeatherConditionsMethod() == Weather::WeatherConditionsMethod_Monthly
                                        ? 1
                                        : 0;
                         },
                         [](Weather &w, const int32_t &m) {
                             w.SetWeatherConditionsMethod(
                                 static_cast<Weather::WeatherConditionsMethodType>(m));
                         }})
                .Within();
        Rows.Place([m = &method](KVF_FormColumnLayout &layout) {
            layout.AccessColumn()->AddToBottom(new Dravik_SelectedControl_Envelope(m->Get(), m->Label));
            layout.AccessColumn()->AddToBottom(new KVF_SimpleBreakingTextDisplayGlyph(
                "Note: Atmospheric pressures should NOT be sea-level corrected."));
        });
    }

    void AddAndLoadControls(KVF_ColumnGlyph *column) override {
        const Weather *weather = GetEditedChunkAs<Weather>();
        KVF_FormColumnLayout layout(column);
        Rows.Build(layout, weather ? *weather : Weather());
        if (weather)
            Rows.Load(*weather);
    }
    void SaveControls() override {
        if (Weather *weather = GetEditedChunkAs<Weather>())
            Rows.Save(*weather);
    }

    // A month's value is its input in the month table; every other field is its row's.
    KVF_Glyph *FindFieldControl(const KV_String &key) const override {
        const Weather *weather = GetEditedChunkAs<Weather>();
        if (!weather)
            return nullptr;
        const Dravik_FieldPlace place = Dravik_ParseFieldPlace(key);
        if (place.Index >= 0)
            return Months->Get() ? Months->Get()->MonthInput(place.ListKey, place.Index) : nullptr;
        return Dravik_FindRowEditingField(Rows, *weather, key);
    }
    KV_String GetRowLabelOfControl(const KVF_Glyph *control) const override {
        return Dravik_RowLabelOfControl(Rows, control);
    }

private:
    Row<InputRow> &QuantityRow(const Quantity &q, double (Weather::*get)() const,
                               void (Weather::*set)(double)) {
        return Rows.Add(Label(q.ManualKey), InputRow([q] { return CreateInput(q, 0); }), get, set).Within();
    }
    static KVF_Glyph *FixedConditionsTable(std::initializer_list<Row<InputRow> *> rows);
    static KVF_ExclusiveAlternativeControlGroupGlyph *CreateMethod(KVF_Glyph *fixed, KVF_Glyph *months);

    Rows_Type Rows;
    Row<KVF_CustomRow<Dravik_View_Weather_Helper>> *Months = nullptr;
};

// The fixed conditions' rows in a table of their own: labels right-justified beside the inputs.
KVF_Glyph *Dravik_View_Weather::FixedConditionsTable(std::initializer_list<Row<InputRow> *> rows) {
    auto *table = new KVF_TableLayoutGlyph(1, 2, KVF_TableLayoutGlyph::CenteredRowsWithoutLeftMargin);
    Format &labels = table->AccessColumnFormatInfo(0);
    labels.HorizontalJustification = Justify::HorizontalJustification_Right;
    labels.RightMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space24).x;
    int32_t index = 0;
    for (Row<InputRow> *row : rows) {
        table->SetClient(index, 0, row->Label, KVF_Color(KVF_ColorMetric_Undefined),
                         KVF_Color(KVF_ColorMetric_Undefined));
        table->SetClient(index, 1, row->Get());
        ++index;
    }
    return table;
}

KVF_ExclusiveAlternativeControlGroupGlyph *Dravik_View_Weather::CreateMethod(KVF_Glyph *fixed,
                                                                             KVF_Glyph *months) {
    auto *method = new KVF_ExclusiveAlternativeControlGroupGlyph();
    method->AddToBottom("&Use these weather conditions",
                        new Dravik_SelectedControl_Envelope(fixed, "WeatherMethod1Controls"),
                        KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    method->AddToBottom("&Pick weather conditions from monthly averages",
                        new Dravik_SelectedControl_Envelope(months, "WeatherMethod2Controls"),
                        KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    return method;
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
