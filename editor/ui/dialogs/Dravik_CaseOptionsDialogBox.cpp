#include "Dravik_CaseOptionsDialogBox.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_FilteringOptionsEditingGlyph.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_Picture.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_StringSymbolReplacers.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Symbols.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_View.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FontInputGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridColumns.h"
#include "KVF_StandardGridGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextWithSymbolsInputGlyph.h"
#include "KVF_UnlimitedSize.h"
#include "KVGISxKVF_CoordinateSystemInputGlyph.h"
#include "KVGISxKVF_MapLayerListInputGlyph.h"
#include "KVPICxKVF_DashLinePatternInput.h"
#include "KVPICxKVF_SymbolInputGlyph.h"
#include "KV_Assert.h"
#include "KV_Exception.h"

#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace {

const char *const SourceFile = "editor/ui/dialogs/Dravik_CaseOptionsDialogBox";
const char *const MapStyleHelpTopic = "Dravik_MapStyle_id";

Dravik_CaseOptionsDialogBox_RegisterPageFunType &RegisterPageFun_AfterFlightProfileStyle() {
    static Dravik_CaseOptionsDialogBox_RegisterPageFunType fun;
    return fun;
}

using PlotOptions = Dravik_Chunk_PlotOptions;

bool ContainsOrvat(Dravik_Case &aCase) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    return site && site->GetNoiseModels().Contains(Dravik_NoiseModelId_Orvat);
}

void LoadUnitNames(KVF_ParameterizedStringListDropdownGlyph<KV_String> *dropdown,
                   const KVPU_PhysicalUnitsCategory &category) {
    for (KV_ReadOnlyIterator<KVPU_PhysicalUnits> it = category.GetStandardUnitsList(); it.IsValid();
         it.Increment())
        dropdown->AddElement(it.Value().GetName());
}

// The label on top, the control below it and indented.
void AddStandardControl(KVF_ColumnGlyph *column, KVF_Glyph *control, const KV_String &labelText) {
    column->AddToBottom(new KVF_StoredTextClientLabelGlyph(
        control, labelText, KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
}

KVR_AbstractFont PlaceholderFont() {
    return KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_TimesNewRoman, 12, 400,
                            KVR_AbstractFont::ItalicStyle_Normal, 0);
}

// ---- Pages without rows of their own ----

// A heading page groups its children; its client is an empty column.
class HeadingPage : public Dravik_CaseDialogBoxPage_Abstract {
public:
    using Dravik_CaseDialogBoxPage_Abstract::Dravik_CaseDialogBoxPage_Abstract;
};

class CaseDialogBoxPage_Style : public HeadingPage {
    using HeadingPage::HeadingPage;
};
class CaseDialogBoxPage_Style_Elevation : public HeadingPage {
    using HeadingPage::HeadingPage;
};
class CaseDialogBoxPage_Style_Impedance : public HeadingPage {
    using HeadingPage::HeadingPage;
};
class CaseDialogBoxPage_Annotations : public HeadingPage {
    using HeadingPage::HeadingPage;
};
class CaseDialogBoxPage_Background : public HeadingPage {
    using HeadingPage::HeadingPage;
};

// ---- Coordinate System ----

class CaseDialogBoxPage_CoordinateSystem : public Dravik_CaseDialogBoxPage_Abstract {
public:
    using Dravik_CaseDialogBoxPage_Abstract::Dravik_CaseDialogBoxPage_Abstract;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Control_Method = new KVF_ExclusiveAlternativeControlGroupGlyph;
        column->AddToBottom(Control_Method);
        Control_Units = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(KV_String("meters "));
        Control_Units->AddElement("feet");
        Control_Units->AddElement("meters");
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        row->AddToRightEdge(Control_Units);
        row->AddToRightEdge(new KVF_InlineStoredLabelGlyph("  east and north of the site reference point"));
        Control_Method->AddToBottom("&Specify geographic locations for this case using...", row,
                                    KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        Control_Token = new KVGISxKVF_CoordinateSystemInputGlyph(3);
        Control_Method->AddToBottom(
            "Specify geographic locations for this case using the following &coordinate system:",
            Control_Token, KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    }

    void LoadControls() const override {
        const Dravik_Chunk_Metrics &metrics = *Dravik_GetMetrics(GetCase());
        // A stored number that no alternative stands for shows what a new case has.
        const int32_t method = metrics.GetCoordinateSystemMethod();
        Control_Method->SetValue(
            method == 0 || method == 1 ? method : Dravik_Chunk_Metrics::CoordinateSystemMethod_Manual);
        const int32_t units = metrics.GetCoordinateSystem_WithRespectToReferencePoint_Units();
        Control_Units->SetValueByIndex(units == 1 ? 1 : 0);
        Control_Token->SetValue(metrics.GetCoordinateSystem_Manual_InputToken());
    }

    void SaveControls() override {
        Dravik_Chunk_Metrics &metrics = *Dravik_GetMetrics(GetCase());
        metrics.SetCoordinateSystemMethod(
            static_cast<Dravik_Chunk_Metrics::CoordinateSystemMethodType>(Control_Method->GetValue()));
        metrics.SetCoordinateSystem_WithRespectToReferencePoint_Units(
            static_cast<Dravik_Chunk_Metrics::CoordinateSystem_WithRespectToReferencePoint_UnitsType>(
                Control_Units->GetValueByIndex()));
        metrics.SetCoordinateSystem_Manual_InputToken(Control_Token->GetValue());
    }

    void CopyPageOptions(Dravik_Case &fromCase, Dravik_Case &toCase) override {
        const Dravik_Chunk_Metrics &from = *Dravik_GetMetrics(fromCase);
        Dravik_Chunk_Metrics &to = *Dravik_GetMetrics(toCase);
        to.SetCoordinateSystemMethod(from.GetCoordinateSystemMethod());
        to.SetCoordinateSystem_WithRespectToReferencePoint_Units(
            from.GetCoordinateSystem_WithRespectToReferencePoint_Units());
        to.SetCoordinateSystem_Manual_InputToken(from.GetCoordinateSystem_Manual_InputToken());
    }

    bool Cust_SaveControlsUponFocusLoss() const override { return true; }

private:
    KVF_ExclusiveAlternativeControlGroupGlyph *Control_Method = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Control_Units = nullptr;
    KVGISxKVF_CoordinateSystemInputGlyph *Control_Token = nullptr;
};

// ---- Units ----

// The categories the page offers, in its row order.
struct UnitsCategoryAccess {
    const KVPU_PhysicalUnitsCategory &(Dravik_Chunk_Metrics::*Get)() const;
    void (Dravik_Chunk_Metrics::*Set)(const KVPU_PhysicalUnitsCategory &);
};
const UnitsCategoryAccess UnitsCategories[] = {
    {&Dravik_Chunk_Metrics::GetUnits_LongDistance, &Dravik_Chunk_Metrics::SetUnits_LongDistance},
    {&Dravik_Chunk_Metrics::GetUnits_ShortDistance, &Dravik_Chunk_Metrics::SetUnits_ShortDistance},
    {&Dravik_Chunk_Metrics::GetUnits_ElapsedTime, &Dravik_Chunk_Metrics::SetUnits_ElapsedTime},
    {&Dravik_Chunk_Metrics::GetUnits_Area, &Dravik_Chunk_Metrics::SetUnits_Area},
    {&Dravik_Chunk_Metrics::GetUnits_Temperature, &Dravik_Chunk_Metrics::SetUnits_Temperature},
    {&Dravik_Chunk_Metrics::GetUnits_Pressure, &Dravik_Chunk_Metrics::SetUnits_Pressure},
};
constexpr size_t NumUnitsCategories = std::size(UnitsCategories);

class CaseDialogBoxPage_PhysicalUnits : public Dravik_CaseDialogBoxPage_Abstract {
public:
    using Dravik_CaseDialogBoxPage_Abstract::Dravik_CaseDialogBoxPage_Abstract;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        auto *table = new KVF_TableLayoutGlyph(int32_t(NumUnitsCategories) + 1, 2);
        KVF_TableLayoutGlyph::FormatInfoStruct &grid = table->AccessGridFormatInfo();
        grid.VerticalJustification = KVF_Rectangle::VerticalJustification_Center;
        table->AccessColumnFormatInfo(0).HorizontalJustification =
            KVF_Rectangle::HorizontalJustification_Right;
        table->AccessColumnFormatInfo(1).HorizontalJustification =
            KVF_Rectangle::HorizontalJustification_Left;
        table->AccessRowFormatInfo(0).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Center;
        const KVF_Color undefined(KVF_ColorMetric_Undefined);
        table->SetClient(0, 0, "Measurement Category", undefined, undefined);
        table->SetClient(0, 1, "Units", undefined, undefined);
        const Dravik_Chunk_Metrics &metrics = *Dravik_GetMetrics(GetCase());
        for (size_t i = 0; i < NumUnitsCategories; ++i) {
            const KVPU_PhysicalUnitsCategory &category = (metrics.*UnitsCategories[i].Get)();
            table->SetClient(int32_t(i) + 1, 0, category.GetCategoryName(), undefined, undefined);
            Controls[i] = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
                KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
            LoadUnitNames(Controls[i], category);
            table->SetClient(int32_t(i) + 1, 1, Controls[i]);
        }
        AddStandardControl(column, table, "Physical units used to specify data for this case:");
    }

    void LoadControls() const override {
        const Dravik_Chunk_Metrics &metrics = *Dravik_GetMetrics(GetCase());
        for (size_t i = 0; i < NumUnitsCategories; ++i) {
            const KVPU_PhysicalUnitsCategory &category = (metrics.*UnitsCategories[i].Get)();
            // The chunk falls back to the base units for a name it does not know, so this is a
            // listed name; a category without a list keeps the first entry.
            if (Controls[i]->IsMember(category.GetDefaultUnitsName()))
                Controls[i]->SetValue(category.GetDefaultUnitsName());
            else if (Controls[i]->IsMember(category.GetBaseUnitsName()))
                Controls[i]->SetValue(category.GetBaseUnitsName());
        }
    }

    void SaveControls() override {
        Dravik_Chunk_Metrics &metrics = *Dravik_GetMetrics(GetCase());
        KVF_ParameterizedStringListDropdownGlyph<KV_String> *const *control = Controls;
        for (const UnitsCategoryAccess &access : UnitsCategories) {
            KVPU_PhysicalUnitsCategory category((metrics.*access.Get)(),
                                                KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
            category.SetDefaultUnits((*control++)->GetValue());
            (metrics.*access.Set)(category);
        }
    }

    void CopyPageOptions(Dravik_Case &fromCase, Dravik_Case &toCase) override {
        const Dravik_Chunk_Metrics &from = *Dravik_GetMetrics(fromCase);
        Dravik_Chunk_Metrics &to = *Dravik_GetMetrics(toCase);
        for (const UnitsCategoryAccess &access : UnitsCategories)
            (to.*access.Set)((from.*access.Get)());
    }

    bool Cust_SaveControlsUponFocusLoss() const override { return true; }

private:
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Controls[NumUnitsCategories] = {};
};

// ---- Segment tables ----

class CaseDialogBoxPage_Tables : public Dravik_CaseDialogBoxPage_Abstract {
public:
    enum TableType : int32_t {
        TableType_FlightProfile = 0,
        TableType_FlightTrack = 1,
    };

    // Always a root page, whatever parent it is given.
    CaseDialogBoxPage_Tables(Dravik_Case &aCase, TableType tableType, Dravik_CaseDialogBoxPage_Abstract *)
        : Dravik_CaseDialogBoxPage_Abstract(
              aCase, tableType == TableType_FlightProfile ? "Flight Profile Table" : "Flight Track Table",
              nullptr),
          Type(tableType) {
        AddHelpTopic("Dravik_DisplayingFlightTrackAndProfileTables_id", 0);
    }

    void AddClientControls(KVF_ColumnGlyph *column) override {
        const KV_String word = Type == TableType_FlightProfile ? "profile" : "track";
        column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
        Control_Show = new KVF_CheckBoxContainerGlyph(KV_String(), nullptr);
        auto *table = new KVF_TableLayoutGlyph(6, 2);
        const KVF_Color undefined(KVF_ColorMetric_Undefined);
        const char *const labels[] = {
            "Display:", "Location:", "Font:", "Text color:", "Background color:", "Title:"};
        for (int32_t row = 0; row < 6; ++row)
            table->SetClient(row, 0, labels[row], undefined, undefined);
        Control_Display = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
            KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
        Control_Display->AddElement("Only when printing the maps");
        Control_Display->AddElement("When printing the maps and when showing them on the screen");
        table->SetClient(0, 1, Control_Display);
        Control_Location = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
            KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
        for (auto it = Dravik_TableDisplayOptions::GetTableLocations(false); it.IsValid(); it.Increment())
            Control_Location->AddElement(Dravik_TableDisplayOptions::TableLocationIndexToName(it.Value()));
        table->SetClient(1, 1, Control_Location);
        Control_Font = new KVF_FontInputGlyph(PlaceholderFont());
        table->SetClient(2, 1, Control_Font);
        Control_TextColor = new KVF_ColorInputGlyph(KVR_Black);
        table->SetClient(3, 1, Control_TextColor);
        Control_BackgroundColor = new KVF_ColorInputGlyph(KVR_Black);
        table->SetClient(4, 1, Control_BackgroundColor);
        Control_Title = new KVF_TextWithSymbolsInputGlyph("\n\n\n\n", KVF_TextEditGlyph::LineMode_MultiLine);
        Control_Title->AddSymbolInfo(
            Type == TableType_FlightProfile
                ? Dravik_DocumentStreamContentCompiler_FlightProfileContext::GetSymbols()
                : Dravik_DocumentStreamContentCompiler_FlightTrackContext::GetSymbols());
        Control_Title->AccessTextEditGlyph()->SetDesiredSize(
            KV_Point<int32_t>(KVF_UnlimitedSize, KVF_UnlimitedSize), KV_Point<int32_t>(0, 0),
            KV_Point<int32_t>(KVF_UnlimitedSize, KVF_UnlimitedSize));
        table->SetClient(5, 1, Control_Title);
        table->AccessColumnFormatInfo(0).HorizontalJustification =
            KVF_Rectangle::HorizontalJustification_Right;
        table->AccessColumnFormatInfo(1).HorizontalJustification =
            KVF_Rectangle::HorizontalJustification_Left;
        table->AccessGridFormatInfo().VerticalJustification = KVF_Rectangle::VerticalJustification_Center;
        Control_Show->AddToBottom("Show table of flight " + word + " segments on flight " + word + " maps",
                                  table);
        column->AddToBottom(Control_Show);
    }

    void LoadControls() const override {
        const Dravik_TableDisplayOptions &options = Get(GetCase());
        Control_Show->SetValue(options.Show, 0);
        Control_Display->SetValueByIndex(options.ShowOnlyWhenPrinting ? 0 : 1);
        // A stored location the list does not offer (the object tables' "Default Location", or a
        // number of no location) shows what a new case has; saving the page stores that.
        const bool listed =
            options.Location >= Dravik_TableDisplayOptions::TableLocation_LowerLeftCorner &&
            options.Location <= Dravik_TableDisplayOptions::TableLocation_AutomaticallySelectBestLocation;
        Control_Location->SetValue(Dravik_TableDisplayOptions::TableLocationIndexToName(
            listed ? options.Location
                   : Dravik_TableDisplayOptions::TableLocation_AutomaticallySelectBestLocation));
        Control_Title->SetValue(options.Title);
        Control_Font->SetFont(options.Font);
        Control_TextColor->SetColor(options.TextColor);
        Control_BackgroundColor->SetColor(options.BackgroundColor);
    }

    void SaveControls() override {
        Dravik_TableDisplayOptions options(
            false, KV_String(), Dravik_TableDisplayOptions::TableLocation_AutomaticallySelectBestLocation);
        options.Show = Control_Show->GetValue(0);
        options.ShowOnlyWhenPrinting = Control_Display->GetValueByIndex() == 0;
        options.Location = Dravik_TableDisplayOptions::TableLocationNameToIndex(Control_Location->GetValue());
        options.Title = Control_Title->GetValue();
        options.Font = Control_Font->GetFont();
        options.TextColor = Control_TextColor->GetColor();
        options.BackgroundColor = Control_BackgroundColor->GetColor();
        Set(GetCase(), options);
    }

    void CopyPageOptions(Dravik_Case &fromCase, Dravik_Case &toCase) override { Set(toCase, Get(fromCase)); }

private:
    const Dravik_TableDisplayOptions &Get(Dravik_Case &aCase) const {
        const PlotOptions &options = *Dravik_GetPlotOptions(aCase);
        return Type == TableType_FlightProfile ? options.GetTableOptions_ProfileSegments()
                                               : options.GetTableOptions_TrackSegments();
    }
    void Set(Dravik_Case &aCase, const Dravik_TableDisplayOptions &value) const {
        // A copy first: the value may be the target's own.
        const Dravik_TableDisplayOptions copy = value;
        PlotOptions &options = *Dravik_GetPlotOptions(aCase);
        if (Type == TableType_FlightProfile)
            options.SetTableOptions_ProfileSegments(copy);
        else
            options.SetTableOptions_TrackSegments(copy);
    }

    TableType Type;
    KVF_CheckBoxContainerGlyph *Control_Show = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Control_Display = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Control_Location = nullptr;
    KVF_TextWithSymbolsInputGlyph *Control_Title = nullptr;
    KVF_FontInputGlyph *Control_Font = nullptr;
    KVF_ColorInputGlyph *Control_TextColor = nullptr;
    KVF_ColorInputGlyph *Control_BackgroundColor = nullptr;
};

// ---- The row mechanism of the style and label pages ----
//
// A page is a table of rows, each naming its label, the kind of control and the plot options
// field it edits (getter and setter), or a blank line or section heading. Building, loading,
// saving and copying all walk the same table, so they cannot disagree about the page's fields.

enum class RowKind {
    Space,          // a blank line before the next row
    Section,        // a bold heading
    Color,          // KVF_ColorInputGlyph
    Symbol,         // KVPICxKVF_SymbolInputGlyph without colour choices
    CheckBox,       // KVF_CheckBoxGlyph with no caption of its own
    Font,           // KVF_FontInputGlyph
    Width,          // millimetres 0 to 100, 6 digits, "  mm" in the same cell
    Opacity,        // percent 0 to 100, 4 digits, "  %" in the same cell
    ContourWidth,   // millimetres 0 to 100, 4 digits, trailing " mm"
    PrimaryCount,   // 2 to 100
    SecondaryCount, // 0 to 10, with its trailing sentence
    Pattern,        // KVPICxKVF_DashLinePatternInputGlyph
    Template,       // multi-line text with symbols
};

template <class T> struct FieldAccess {
    PlotOptions::GetType<T> (PlotOptions::*Get)() const;
    void (PlotOptions::*Set)(PlotOptions::GetType<T>);
};
using AnyFieldAccess =
    std::variant<std::monostate, FieldAccess<KVR_Color>, FieldAccess<KVPIC_Symbol>, FieldAccess<bool>,
                 FieldAccess<KVR_AbstractFont>, FieldAccess<double>, FieldAccess<int32_t>,
                 FieldAccess<KVPIC_DashLinePattern>, FieldAccess<KV_String>>;

struct OptionRow {
    RowKind Kind;
    const char *Label = "";
    AnyFieldAccess Field;
    // Built, loaded and saved only when the case's site models include Orvat; always copied.
    bool OrvatOnly = false;
};

template <class R, class A>
OptionRow MakeRow(RowKind kind, const char *label, R (PlotOptions::*get)() const, void (PlotOptions::*set)(A),
                  bool orvatOnly = false) {
    return OptionRow{kind, label, FieldAccess<std::decay_t<R>>{get, set}, orvatOnly};
}

#define DRAVIK_ROW(kind, label, field)                                                                       \
    MakeRow(RowKind::kind, label, &PlotOptions::Get##field, &PlotOptions::Set##field)
#define DRAVIK_ORVAT_ROW(kind, label, field)                                                                 \
    MakeRow(RowKind::kind, label, &PlotOptions::Get##field, &PlotOptions::Set##field, true)
const OptionRow SpaceRow{RowKind::Space, "", std::monostate(), false};
OptionRow SectionRow(const char *label, bool orvatOnly = false) {
    return OptionRow{RowKind::Section, label, std::monostate(), orvatOnly};
}

// The check box that the page's rows sit in, enabling them while it is ticked.
struct SwitchRow {
    const char *Label;
    FieldAccess<bool> Field;
};

using SymbolsFunction = KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> (*)();

struct RowsPageDefinition {
    std::vector<OptionRow> Rows;
    // Without a label, no switch.
    SwitchRow Switch{nullptr, {nullptr, nullptr}};
    // The symbols offered by the page's templates.
    SymbolsFunction Symbols = nullptr;
};

template <class T> void CopyField(const FieldAccess<T> &field, const PlotOptions &from, PlotOptions &to) {
    // A copy first: the value may be one the target hands out by reference.
    const T value = (from.*field.Get)();
    (to.*field.Set)(value);
}

class RowsPage : public Dravik_CaseDialogBoxPage_Abstract {
public:
    RowsPage(Dravik_Case &aCase, const KV_String &title, Dravik_CaseDialogBoxPage_Abstract *parent,
             const RowsPageDefinition &definition)
        : Dravik_CaseDialogBoxPage_Abstract(aCase, title, parent), Definition(definition) {}

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Controls.assign(Definition.Rows.size(), nullptr);
        const bool orvat = ContainsOrvat(GetCase());
        KVF_ColumnGlyph *rowsColumn = column;
        if (Definition.Switch.Label)
            rowsColumn = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        Dravik_TableCreator table(rowsColumn);
        for (size_t i = 0; i < Definition.Rows.size(); ++i) {
            const OptionRow &row = Definition.Rows[i];
            if (row.OrvatOnly && !orvat)
                continue;
            Controls[i] = AddRow(table, row);
        }
        if (Definition.Switch.Label) {
            Control_Switch = new KVF_CheckBoxContainerGlyph(KV_String(), nullptr);
            Control_Switch->AddToBottom(Definition.Switch.Label, rowsColumn);
            column->AddToBottom(Control_Switch);
        }
    }

    void LoadControls() const override {
        const PlotOptions &options = *Dravik_GetPlotOptions(GetCase());
        for (size_t i = 0; i < Definition.Rows.size(); ++i)
            if (Controls[i])
                LoadRow(Definition.Rows[i], Controls[i], options);
        if (Control_Switch)
            Control_Switch->SetValue((options.*Definition.Switch.Field.Get)(), 0);
    }

    void SaveControls() override {
        PlotOptions &options = *Dravik_GetPlotOptions(GetCase());
        for (size_t i = 0; i < Definition.Rows.size(); ++i)
            if (Controls[i])
                SaveRow(Definition.Rows[i], Controls[i], options);
        if (Control_Switch)
            (options.*Definition.Switch.Field.Set)(Control_Switch->GetValue(0));
    }

    void CopyPageOptions(Dravik_Case &fromCase, Dravik_Case &toCase) override {
        const PlotOptions &from = *Dravik_GetPlotOptions(fromCase);
        PlotOptions &to = *Dravik_GetPlotOptions(toCase);
        for (const OptionRow &row : Definition.Rows)
            std::visit(
                [&](const auto &field) {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(field)>, std::monostate>)
                        CopyField(field, from, to);
                },
                row.Field);
        if (Definition.Switch.Label)
            CopyField(Definition.Switch.Field, from, to);
    }

private:
    KVF_Glyph *AddRow(Dravik_TableCreator &table, const OptionRow &row) {
        auto width = [&](double initial, int32_t digits) {
            return new KVF_FloatInputGlyph(initial, digits, 0.0, 100.0, 0);
        };
        auto inCell = [&](KVF_Glyph *control, const char *unit) {
            table.AddLabel(row.Label);
            table.AddControl_Start();
            table.AddControl_AddControl(control);
            table.AddControl_AddLabel(unit);
            table.AddControl_End();
            return control;
        };
        switch (row.Kind) {
        case RowKind::Space:
            table.AddSpace_SingleLine();
            return nullptr;
        case RowKind::Section:
            table.AddSectionLabel(row.Label);
            return nullptr;
        case RowKind::Color: {
            auto *control = new KVF_ColorInputGlyph(KVR_Black);
            table.Add(row.Label, control);
            return control;
        }
        case RowKind::Symbol: {
            auto *control = new KVPICxKVF_SymbolInputGlyph(KVPIC_GetDefaultSymbol());
            table.Add(row.Label, control);
            control->SetHideColorControls(true);
            return control;
        }
        case RowKind::CheckBox: {
            auto *control = new KVF_CheckBoxGlyph(KV_String());
            table.Add(row.Label, control);
            return control;
        }
        case RowKind::Font: {
            auto *control = new KVF_FontInputGlyph(PlaceholderFont());
            table.Add(row.Label, control);
            return control;
        }
        case RowKind::Width:
            return inCell(width(0.2, 6), "  mm");
        case RowKind::Opacity:
            return inCell(width(100.0, 4), "  %");
        case RowKind::ContourWidth: {
            KVF_Glyph *control = width(0.2, 4);
            table.Add(row.Label, control, " mm");
            return control;
        }
        case RowKind::PrimaryCount: {
            auto *control = new KVF_IntegerInputGlyph(4, 2, 100, 5);
            table.Add(row.Label, control);
            return control;
        }
        case RowKind::SecondaryCount: {
            auto *control = new KVF_IntegerInputGlyph(1, 0, 10, 5);
            table.Add(row.Label, control, " secondary contours between each pair of primary contours");
            return control;
        }
        case RowKind::Pattern: {
            auto *control = new KVPICxKVF_DashLinePatternInputGlyph(
                KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid));
            table.Add(row.Label, control);
            return control;
        }
        case RowKind::Template: {
            auto *control =
                new KVF_TextWithSymbolsInputGlyph("\n\n\n\n", KVF_TextEditGlyph::LineMode_MultiLine);
            if (Definition.Symbols)
                control->AddSymbolInfo(Definition.Symbols());
            table.Add(row.Label, control);
            return control;
        }
        }
        return nullptr;
    }

    static void LoadRow(const OptionRow &row, KVF_Glyph *control, const PlotOptions &options) {
        switch (row.Kind) {
        case RowKind::Color:
            static_cast<KVF_ColorInputGlyph *>(control)->SetColor(
                (options.*std::get<FieldAccess<KVR_Color>>(row.Field).Get)());
            break;
        case RowKind::Symbol:
            static_cast<KVPICxKVF_SymbolInputGlyph *>(control)->SetValue(
                (options.*std::get<FieldAccess<KVPIC_Symbol>>(row.Field).Get)());
            break;
        case RowKind::CheckBox:
            static_cast<KVF_CheckBoxGlyph *>(control)->SetValue(
                (options.*std::get<FieldAccess<bool>>(row.Field).Get)());
            break;
        case RowKind::Font:
            static_cast<KVF_FontInputGlyph *>(control)->SetFont(
                (options.*std::get<FieldAccess<KVR_AbstractFont>>(row.Field).Get)());
            break;
        case RowKind::Width:
        case RowKind::Opacity:
        case RowKind::ContourWidth:
            // Shown as stored: a value outside the input's range keeps the user on the page with
            // the input's range message until it is corrected.
            static_cast<KVF_FloatInputGlyph *>(control)->LoadStoredValue(
                (options.*std::get<FieldAccess<double>>(row.Field).Get)());
            break;
        case RowKind::PrimaryCount:
        case RowKind::SecondaryCount:
            static_cast<KVF_IntegerInputGlyph *>(control)->LoadStoredValue(
                (options.*std::get<FieldAccess<int32_t>>(row.Field).Get)());
            break;
        case RowKind::Pattern:
            static_cast<KVPICxKVF_DashLinePatternInputGlyph *>(control)->SetValue(
                (options.*std::get<FieldAccess<KVPIC_DashLinePattern>>(row.Field).Get)());
            break;
        case RowKind::Template:
            static_cast<KVF_TextWithSymbolsInputGlyph *>(control)->SetValue(
                (options.*std::get<FieldAccess<KV_String>>(row.Field).Get)());
            break;
        case RowKind::Space:
        case RowKind::Section:
            break;
        }
    }

    static void SaveRow(const OptionRow &row, KVF_Glyph *control, PlotOptions &options) {
        switch (row.Kind) {
        case RowKind::Color:
            (options.*std::get<FieldAccess<KVR_Color>>(row.Field).Set)(
                static_cast<KVF_ColorInputGlyph *>(control)->GetColor());
            break;
        case RowKind::Symbol:
            (options.*std::get<FieldAccess<KVPIC_Symbol>>(row.Field).Set)(
                static_cast<KVPICxKVF_SymbolInputGlyph *>(control)->GetValue());
            break;
        case RowKind::CheckBox:
            (options.*std::get<FieldAccess<bool>>(row.Field).Set)(
                static_cast<KVF_CheckBoxGlyph *>(control)->GetValue());
            break;
        case RowKind::Font:
            (options.*std::get<FieldAccess<KVR_AbstractFont>>(row.Field).Set)(
                static_cast<KVF_FontInputGlyph *>(control)->GetFont());
            break;
        case RowKind::Width:
        case RowKind::Opacity:
        case RowKind::ContourWidth:
            (options.*std::get<FieldAccess<double>>(row.Field).Set)(
                static_cast<KVF_FloatInputGlyph *>(control)->GetValue());
            break;
        case RowKind::PrimaryCount:
        case RowKind::SecondaryCount:
            (options.*std::get<FieldAccess<int32_t>>(row.Field).Set)(
                static_cast<KVF_IntegerInputGlyph *>(control)->GetValue());
            break;
        case RowKind::Pattern:
            (options.*std::get<FieldAccess<KVPIC_DashLinePattern>>(row.Field).Set)(
                static_cast<KVPICxKVF_DashLinePatternInputGlyph *>(control)->GetValue());
            break;
        case RowKind::Template: {
            const KV_String text = static_cast<KVF_TextWithSymbolsInputGlyph *>(control)->GetValue();
            (options.*std::get<FieldAccess<KV_String>>(row.Field).Set)(text);
            break;
        }
        case RowKind::Space:
        case RowKind::Section:
            break;
        }
    }

    const RowsPageDefinition &Definition;
    // One per row; null for blank lines, headings and rows not built.
    std::vector<KVF_Glyph *> Controls;
    KVF_CheckBoxContainerGlyph *Control_Switch = nullptr;
};

// ---- The pages' rows ----

#define DRAVIK_POINT_STYLE_ROWS(prefix)                                                                      \
    DRAVIK_ROW(Symbol, "Symbol", prefix##_Symbol),                                                           \
        DRAVIK_ROW(Color, "Editing Color", prefix##_Color_Editing),                                          \
        DRAVIK_ROW(Color, "Normal Color", prefix##_Color_Normal),                                            \
        DRAVIK_ROW(Color, "Background Color", prefix##_Color_Background), SpaceRow,                          \
        DRAVIK_ROW(CheckBox, "Label", prefix##_Label), DRAVIK_ROW(Font, "Label Font", prefix##_LabelFont)

#define DRAVIK_LINE_STYLE_ROWS(prefix)                                                                       \
    DRAVIK_ROW(Color, "Editing Color", prefix##_Color_Editing),                                              \
        DRAVIK_ROW(Color, "Normal Color", prefix##_Color_Normal),                                            \
        DRAVIK_ROW(Color, "Background Color", prefix##_Color_Background),                                    \
        DRAVIK_ROW(Width, "Line Width", prefix##_LineWidth), SpaceRow,                                       \
        DRAVIK_ROW(CheckBox, "Label", prefix##_Label), DRAVIK_ROW(Font, "Label Font", prefix##_LabelFont)

const RowsPageDefinition &PointsOfInterestStyle() {
    static const RowsPageDefinition d{{DRAVIK_POINT_STYLE_ROWS(PointsOfInterest)}};
    return d;
}
const RowsPageDefinition &NavAidsStyle() {
    static const RowsPageDefinition d{{DRAVIK_POINT_STYLE_ROWS(NavAids)}};
    return d;
}
const RowsPageDefinition &TargetsStyle() {
    static const RowsPageDefinition d{{DRAVIK_POINT_STYLE_ROWS(Targets)}};
    return d;
}
const RowsPageDefinition &WaypointsStyle() {
    static const RowsPageDefinition d{{DRAVIK_POINT_STYLE_ROWS(Waypoints)}};
    return d;
}
const RowsPageDefinition &VTOLPadsStyle() {
    static const RowsPageDefinition d{{DRAVIK_POINT_STYLE_ROWS(VTOLPads)}};
    return d;
}
const RowsPageDefinition &StaticPadsStyle() {
    static const RowsPageDefinition d = [] {
        RowsPageDefinition def{{DRAVIK_POINT_STYLE_ROWS(StaticPads)}};
        def.Rows.insert(def.Rows.begin() + 1,
                        DRAVIK_ROW(CheckBox, "Show Heading(s)", StaticPads_ShowHeadings));
        return def;
    }();
    return d;
}
const RowsPageDefinition &RadialsStyle() {
    static const RowsPageDefinition d{{DRAVIK_LINE_STYLE_ROWS(Radials)}};
    return d;
}
const RowsPageDefinition &ArcsStyle() {
    static const RowsPageDefinition d{{DRAVIK_LINE_STYLE_ROWS(Arcs)}};
    return d;
}
const RowsPageDefinition &AvoidanceAreasStyle() {
    static const RowsPageDefinition d{{DRAVIK_LINE_STYLE_ROWS(AvoidanceAreas)}};
    return d;
}

const RowsPageDefinition &RunwaysStyle() {
    static const RowsPageDefinition d{{
        DRAVIK_ROW(Color, "Editing Outline Color", Runways_OutlineColor_Editing),
        DRAVIK_ROW(Color, "Normal Outline Color", Runways_OutlineColor_Normal),
        DRAVIK_ROW(Color, "Background Outline Color", Runways_OutlineColor_Background),
        DRAVIK_ROW(Color, "Fill Color", Runways_FillColor),
        DRAVIK_ROW(Width, "Outline Width", Runways_OutlineWidth),
        SpaceRow,
        DRAVIK_ROW(CheckBox, "Label", Runways_Label),
        DRAVIK_ROW(Font, "Label Font", Runways_LabelFont),
    }};
    return d;
}

const RowsPageDefinition &FlightTracksStyle() {
    static const RowsPageDefinition d{{
        DRAVIK_ROW(Color, "Editing Track Color", FlightTracks_Color_Editing),
        DRAVIK_ROW(Color, "Normal Track Color", FlightTracks_Color_Normal),
        DRAVIK_ROW(Color, "Background Track Color", FlightTracks_Color_Background),
        DRAVIK_ROW(Width, "Track Line Width", FlightTracks_LineWidth),
        SpaceRow,
        DRAVIK_ROW(Font, "Label Font", FlightTracks_LabelFont),
        DRAVIK_ROW(Color, "Label Text Color", FlightTracks_LabelTextColor),
        DRAVIK_ROW(Color, "Label Line Color", FlightTracks_LabelLineColor),
        DRAVIK_ROW(Width, "Label Line Width", FlightTracks_LabelLineWidth),
    }};
    return d;
}

// The check boxes enable nothing: every row stays editable.
const RowsPageDefinition &FlightProfilesStyle() {
    static const RowsPageDefinition d{{
        DRAVIK_ROW(CheckBox, "Show Labels", FlightProfiles_ShowLabels),
        DRAVIK_ROW(Color, "Label Text Color", FlightProfiles_LabelTextColor),
        DRAVIK_ROW(Font, "Label Font", FlightProfiles_LabelFont),
        DRAVIK_ROW(Color, "Callout Line Color", FlightProfiles_CalloutColor),
        DRAVIK_ROW(Width, "Callout Line Width", FlightProfiles_CalloutWidth),
        SpaceRow,
        DRAVIK_ROW(CheckBox, "Show Arrows", FlightProfiles_ShowArrows),
        DRAVIK_ROW(Color, "Editing Arrow Color", FlightProfiles_ArrowColor_Editing),
        DRAVIK_ROW(Color, "Normal Arrow Color", FlightProfiles_ArrowColor_Normal),
        DRAVIK_ROW(Color, "Background Arrow Color", FlightProfiles_ArrowColor_Background),
        DRAVIK_ROW(Width, "Arrow Size", FlightProfiles_ArrowSize),
        DRAVIK_ROW(Width, "Arrow Line Width", FlightProfiles_ArrowLineWidth),
        SpaceRow,
        DRAVIK_ROW(CheckBox, "Show Flight Dispersion Boundaries", FlightProfiles_ShowDispersionBoundaries),
        DRAVIK_ROW(Color, "Editing Boundary Color", FlightProfiles_DispersionBoundaries_Color_Editing),
        DRAVIK_ROW(Color, "Normal Boundary Color", FlightProfiles_DispersionBoundaries_Color_Normal),
        DRAVIK_ROW(Color, "Background Boundary Color", FlightProfiles_DispersionBoundaries_Color_Background),
        DRAVIK_ROW(Width, "Boundary Line Width", FlightProfiles_DispersionBoundaries_LineWidth),
    }};
    return d;
}

const RowsPageDefinition &MilitaryOperatingAreasStyle() {
    static const RowsPageDefinition d{{DRAVIK_LINE_STYLE_ROWS(MilitaryOperatingAreas)}};
    return d;
}

const RowsPageDefinition &MilitaryTrainingRoutesStyle() {
    static const RowsPageDefinition d{{
        DRAVIK_ROW(Color, "Editing Color (Centerline)", MilitaryTrainingRoutes_CenterlineColor_Editing),
        DRAVIK_ROW(Color, "Normal Color (Centerline)", MilitaryTrainingRoutes_CenterlineColor_Normal),
        DRAVIK_ROW(Color, "Background Color (Centerline)", MilitaryTrainingRoutes_CenterlineColor_Background),
        DRAVIK_ROW(Width, "Line Width (Centerline)", MilitaryTrainingRoutes_CenterlineLineWidth),
        SpaceRow,
        DRAVIK_ROW(Color, "Editing Color (Edges)", MilitaryTrainingRoutes_EdgeColor_Editing),
        DRAVIK_ROW(Color, "Normal Color (Edges)", MilitaryTrainingRoutes_EdgeColor_Normal),
        DRAVIK_ROW(Color, "Background Color (Edges)", MilitaryTrainingRoutes_EdgeColor_Background),
        DRAVIK_ROW(Width, "Line Width (Edges)", MilitaryTrainingRoutes_EdgeLineWidth),
        DRAVIK_ROW(Pattern, "Line Pattern (Edges)", MilitaryTrainingRoutes_EdgeLinePattern),
        SpaceRow,
        DRAVIK_ROW(CheckBox, "Show Labels", MilitaryTrainingRoutes_ShowLabels),
        DRAVIK_ROW(Color, "Label Text Color", MilitaryTrainingRoutes_LabelTextColor),
        DRAVIK_ROW(Font, "Label Font", MilitaryTrainingRoutes_LabelFont),
        DRAVIK_ROW(Color, "Callout Line Color", MilitaryTrainingRoutes_CalloutColor),
        DRAVIK_ROW(Width, "Callout Line Width", MilitaryTrainingRoutes_CalloutWidth),
    }};
    return d;
}

const RowsPageDefinition &AttackRunsStyle() {
    static const RowsPageDefinition d{{
        DRAVIK_ROW(Symbol, "Symbol (Firing Volume Center)", AttackRuns_FiringVolumeCenterSymbol),
        DRAVIK_ROW(Color, "Editing Color (Firing Volume Center)", AttackRuns_FiringVolumeCenterColor_Editing),
        DRAVIK_ROW(Color, "Normal Color (Firing Volume Center)", AttackRuns_FiringVolumeCenterColor_Normal),
        DRAVIK_ROW(Color, "Background Color (Firing Volume Center)",
                   AttackRuns_FiringVolumeCenterColor_Background),
        SpaceRow,
        DRAVIK_ROW(Color, "Editing Color (Nominal Attack Vector)",
                   AttackRuns_NominalAttackVectorColor_Editing),
        DRAVIK_ROW(Color, "Normal Color (Nominal Attack Vector)", AttackRuns_NominalAttackVectorColor_Normal),
        DRAVIK_ROW(Color, "Background Color (Nominal Attack Vector)",
                   AttackRuns_NominalAttackVectorColor_Background),
        DRAVIK_ROW(Width, "Line Width (Nominal Attack Vector)", AttackRuns_NominalAttackVectorLineWidth),
        SpaceRow,
        DRAVIK_ROW(Color, "Editing Color (Nominal Firing Range)", AttackRuns_NominalFiringRangeColor_Editing),
        DRAVIK_ROW(Color, "Normal Color (Nominal Firing Range)", AttackRuns_NominalFiringRangeColor_Normal),
        DRAVIK_ROW(Color, "Background Color (Nominal Firing Range)",
                   AttackRuns_NominalFiringRangeColor_Background),
        DRAVIK_ROW(Width, "Line Width (Nominal Firing Range)", AttackRuns_NominalFiringRangeLineWidth),
        SpaceRow,
        DRAVIK_ROW(Color, "Editing Color (Firing Volume Edges)", AttackRuns_FiringVolumeEdgesColor_Editing),
        DRAVIK_ROW(Color, "Normal Color (Firing Volume Edges)", AttackRuns_FiringVolumeEdgesColor_Normal),
        DRAVIK_ROW(Color, "Background Color (Firing Volume Edges)",
                   AttackRuns_FiringVolumeEdgesColor_Background),
        DRAVIK_ROW(Width, "Line Width (Firing Volume Edges)", AttackRuns_FiringVolumeEdgesLineWidth),
    }};
    return d;
}

const RowsPageDefinition &ElevationEditingStyle() {
    static const RowsPageDefinition d{{
        DRAVIK_ROW(Symbol, "Manual Data Point Symbol", Elevation_Points_Symbol),
        DRAVIK_ROW(Color, "Point Editing Color", Elevation_Points_Color_Editing),
        SpaceRow,
        DRAVIK_ROW(CheckBox, "Label Manual Data Points", Elevation_Points_Label),
        DRAVIK_ROW(Font, "Manual Data Point Label Font", Elevation_Points_LabelFont),
        SpaceRow,
        DRAVIK_ROW(Color, "Data Source Area Fill Color", Elevation_DataSourceArea_FillColor),
        DRAVIK_ROW(Opacity, "Data Source Area Fill Opacity", Elevation_DataSourceArea_FillOpacity),
        SpaceRow,
        DRAVIK_ROW(Color, "Elevation Grid Area Fill Color", Elevation_GridArea_FillColor),
        DRAVIK_ROW(Opacity, "Elevation Grid Area Fill Opacity", Elevation_GridArea_FillOpacity),
    }};
    return d;
}

const RowsPageDefinition &ElevationContoursStyle() {
    static const RowsPageDefinition d{{
        DRAVIK_ROW(PrimaryCount, "Approximate Number of Primary Contours", Elevation_NumPrimaryContourLevels),
        DRAVIK_ROW(SecondaryCount, "Number of Secondary Contours", Elevation_NumSecondaryContourLevels),
        SpaceRow,
        DRAVIK_ROW(Color, "Primary Contour Color", Elevation_PrimaryContourColor),
        DRAVIK_ROW(Color, "Secondary Contour Color", Elevation_SecondaryContourColor),
        SpaceRow,
        DRAVIK_ROW(ContourWidth, "Primary Contour Width", Elevation_PrimaryContourThicknessInMillimeters),
        DRAVIK_ROW(ContourWidth, "Secondary Contour Width", Elevation_SecondaryContourThicknessInMillimeters),
        SpaceRow,
        DRAVIK_ROW(CheckBox, "Label Primary Contours", Elevation_LabelContours),
        DRAVIK_ROW(Font, "Contour Label Font", Elevation_ContourLabelFont),
        SpaceRow,
        DRAVIK_ROW(CheckBox, "Smooth Contours", Elevation_SmoothContours),
    }};
    return d;
}

const RowsPageDefinition &ImpedanceEditingStyle() {
    static const RowsPageDefinition d{{
        DRAVIK_ROW(Symbol, "Symbol for Initial Polygon Points", Impedance_Points_Initial_Symbol),
        DRAVIK_ROW(Symbol, "Symbol for Subsequent Polygon Points", Impedance_Points_Subsequent_Symbol),
        DRAVIK_ROW(Color, "Point Editing Color", Impedance_Points_Color_Editing),
        SpaceRow,
        DRAVIK_ROW(CheckBox, "Show Polygon Direction Using Arrows", Impedance_ShowArrows),
        DRAVIK_ROW(Color, "Arrow Color", Impedance_ArrowColor),
        SpaceRow,
        DRAVIK_ROW(Color, "Data Source Area Fill Color", Impedance_DataSourceArea_FillColor),
        DRAVIK_ROW(Opacity, "Data Source Area Fill Opacity", Impedance_DataSourceArea_FillOpacity),
        SpaceRow,
        DRAVIK_ROW(Color, "Ground Impedance Grid Area Fill Color", Impedance_GridArea_FillColor),
        DRAVIK_ROW(Opacity, "Ground Impedance Grid Area Fill Opacity", Impedance_GridArea_FillOpacity),
    }};
    return d;
}

// The subgrid rows exist only for Orvat cases; the page copies them all the same.
const RowsPageDefinition &GridStyle() {
    static const RowsPageDefinition d{{
        SectionRow("Primary Grid"),
        DRAVIK_ROW(Color, "Grid Area Fill Color", Grid_GridArea_FillColor),
        DRAVIK_ROW(Opacity, "Grid Area Fill Opacity", Grid_GridArea_FillOpacity),
        SectionRow("Subgrids", true),
        DRAVIK_ORVAT_ROW(Color, "Subgrid Edges Color", Grid_Subgrid_BorderColor),
        DRAVIK_ORVAT_ROW(ContourWidth, "Subgrid Edges Width", Grid_Subgrid_BorderWidth),
    }};
    return d;
}

const RowsPageDefinition &NoiseSignificanceBoundaryOptions() {
    static const RowsPageDefinition d{
        {
            DRAVIK_ROW(Color, "Color", NoiseSignificanceBoundary_Color),
            DRAVIK_ROW(Width, "Line Width", NoiseSignificanceBoundary_LineWidth),
            DRAVIK_ROW(Pattern, "Line Pattern", NoiseSignificanceBoundary_LinePattern),
        },
        {"Show Orvat Noise Significance Boundary",
         {&PlotOptions::GetNoiseSignificanceBoundary_Show, &PlotOptions::SetNoiseSignificanceBoundary_Show}}};
    return d;
}

KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> FlightProfilePointSymbols() {
    return Dravik_StringSymbolReplacers_FlightProfileSegmentContext::GetSymbolInfoIterator();
}
KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> TrainingRoutePointSymbols() {
    return Dravik_StringSymbolReplacers_MilitaryTrainingRouteSegmentContext::GetSymbolInfoIterator();
}

const RowsPageDefinition &FlightProfileLabels() {
    static const RowsPageDefinition d{
        {
            DRAVIK_ROW(Template, "Label, Tessam Fixed Wing", FlightProfiles_LabelText_TessamFixedWing),
            DRAVIK_ROW(Template, "Label, Tessam Helicopter", FlightProfiles_LabelText_TessamHelicopter),
            DRAVIK_ROW(Template, "Label, Kaldo", FlightProfiles_LabelText_Kaldo),
            DRAVIK_ROW(Template, "Label, Orvat Fixed Wing", FlightProfiles_LabelText_Orvat_FixedWing),
            DRAVIK_ROW(Template, "Label, Orvat Vectored Thrust",
                       FlightProfiles_LabelText_Orvat_FixedWingVectoredThrust),
            DRAVIK_ROW(Template, "Label, Orvat Helicopter", FlightProfiles_LabelText_Orvat_Helicopter),
            DRAVIK_ROW(Template, "Label, Orvat Tilt-rotor", FlightProfiles_LabelText_Orvat_TiltRotor),
        },
        {nullptr, {nullptr, nullptr}},
        &FlightProfilePointSymbols};
    return d;
}

const RowsPageDefinition &MilitaryTrainingRouteLabels() {
    static const RowsPageDefinition d{{DRAVIK_ROW(Template, "Label", MilitaryTrainingRoutes_LabelText)},
                                      {nullptr, {nullptr, nullptr}},
                                      &TrainingRoutePointSymbols};
    return d;
}

#undef DRAVIK_POINT_STYLE_ROWS
#undef DRAVIK_LINE_STYLE_ROWS
#undef DRAVIK_ROW
#undef DRAVIK_ORVAT_ROW

// The named page classes, each a table of rows.
#define DRAVIK_ROWS_PAGE(name, definition)                                                                   \
    class name : public RowsPage {                                                                           \
    public:                                                                                                  \
        name(Dravik_Case &aCase, const KV_String &title, Dravik_CaseDialogBoxPage_Abstract *parent)          \
            : RowsPage(aCase, title, parent, definition()) {}                                                \
    };
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_FlightProfileLabels, FlightProfileLabels)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_MilitaryTrainingRouteLabels, MilitaryTrainingRouteLabels)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_PointsOfInterest, PointsOfInterestStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_NavAids, NavAidsStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_Targets, TargetsStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_Waypoints, WaypointsStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_Radials, RadialsStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_Arcs, ArcsStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_AvoidanceAreas, AvoidanceAreasStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_VTOLPads, VTOLPadsStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_StaticPads, StaticPadsStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_Runways, RunwaysStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_FlightTracks, FlightTracksStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_FlightProfiles, FlightProfilesStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_MilitaryOperatingAreas, MilitaryOperatingAreasStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_MilitaryTrainingRoute, MilitaryTrainingRoutesStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_AttackRun, AttackRunsStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_Elevation_Editing, ElevationEditingStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_Elevation_Contours, ElevationContoursStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_Impedance_Editing, ImpedanceEditingStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_Style_Grid, GridStyle)
DRAVIK_ROWS_PAGE(CaseDialogBoxPage_NoiseSignificanceBoundary, NoiseSignificanceBoundaryOptions)
#undef DRAVIK_ROWS_PAGE

// ---- Ground impedance contours ----

KV_String ImpedanceColumnTitle() {
    return "Impedance (" +
           Dravik_GetMetrics(*Dravik_GetCurrentCase())->GetUnits_Impedance().GetDefaultUnitsName() + ")";
}

class CaseDialogBoxPage_Style_Impedance_Contours : public Dravik_CaseDialogBoxPage_Abstract {
public:
    CaseDialogBoxPage_Style_Impedance_Contours(Dravik_Case &aCase, const KV_String &title,
                                               Dravik_CaseDialogBoxPage_Abstract *parent)
        : Dravik_CaseDialogBoxPage_Abstract(aCase, title, parent),
          Column_Impedance(std::make_unique<Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance>(
              ImpedanceColumnTitle())),
          Column_FillColor(std::make_unique<KVF_StandardGridColumn_Color>("Fill Color", KVR_Gray)),
          Column_FillOpacity(std::make_unique<KVF_StandardGridColumn_FloatInput>("Fill Opacity (%)", 100.0, 4,
                                                                                 0.0, 100.0)) {}

    ~CaseDialogBoxPage_Style_Impedance_Contours() override {
        // The grid's columns refer to the descriptors: the client goes first.
        ForgetAndDeleteClient();
    }

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Control_Contours = new KVF_SimpleGridGlyph(KVF_SimpleGrid_AddButton | KVF_SimpleGrid_DeleteButton |
                                                       KVF_SimpleGrid_MoveRowButtons,
                                                   KVF_SimpleGridGlyph::ButtonsBelow);
        Control_Contours->Initialize();
        KVF_StandardGridGlyph *grid = Control_Contours->AccessStandardGrid();
        grid->SetShowRowHeader(false);
        grid->AddColumn(*Column_Impedance);
        grid->AddColumn(*Column_FillColor);
        grid->AddColumn(*Column_FillOpacity);
        AddStandardControl(column, Control_Contours, "Contours:");
    }

    void LoadControls() const override {
        KVF_StandardGridGlyph *grid = Control_Contours->AccessStandardGrid();
        while (grid->GetNumRows() > 0)
            grid->RemoveRow(grid->GetNumRows() - 1);
        const PlotOptions::ImpedanceContourList &levels =
            Dravik_GetPlotOptions(GetCase())->GetImpedance_Contours();
        for (int32_t i = 0; i < levels.GetLength(); ++i) {
            KVF_StandardGridRow *row = grid->AddRow(KV_String(), KVF_GridGlyph::AtEnd, 0);
            Column_Impedance->SetValue(grid->GetElementGlyph(row, Column_Impedance.get()),
                                       levels[i].Impedance);
            Column_FillColor->SetValue(grid->GetElementGlyph(row, Column_FillColor.get()),
                                       levels[i].FillColor);
            Column_FillOpacity->SetValue(grid->GetElementGlyph(row, Column_FillOpacity.get()),
                                         levels[i].FillOpacity);
        }
        grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
    }

    void SaveControls() override {
        KVF_StandardGridGlyph *grid = Control_Contours->AccessStandardGrid();
        PlotOptions::ImpedanceContourList levels(grid->GetNumRows());
        for (int32_t r = 0; r < grid->GetNumRows(); ++r) {
            PlotOptions::Impedance_ContourInfoStruct &level = levels[r];
            level.Impedance = Column_Impedance->GetValue(grid->GetElementGlyph(r, Column_Impedance.get()));
            level.FillColor = Column_FillColor->GetValue(grid->GetElementGlyph(r, Column_FillColor.get()));
            level.FillOpacity =
                Column_FillOpacity->GetValue(grid->GetElementGlyph(r, Column_FillOpacity.get()));
        }
        Dravik_GetPlotOptions(GetCase())->SetImpedance_Contours(levels);
    }

    void CopyPageOptions(Dravik_Case &fromCase, Dravik_Case &toCase) override {
        const PlotOptions::ImpedanceContourList levels =
            Dravik_GetPlotOptions(fromCase)->GetImpedance_Contours();
        Dravik_GetPlotOptions(toCase)->SetImpedance_Contours(levels);
    }

private:
    void ForgetAndDeleteClient() {
        if (!HasClient())
            return;
        KVF_Glyph *client = GetClient();
        ForgetClient();
        if (!client->GetParent())
            delete client;
    }

    std::unique_ptr<Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance> Column_Impedance;
    std::unique_ptr<KVF_StandardGridColumn_Color> Column_FillColor;
    std::unique_ptr<KVF_StandardGridColumn_FloatInput> Column_FillOpacity;
    KVF_SimpleGridGlyph *Control_Contours = nullptr;
};

// ---- Map annotations of one chunk type ----

class CaseDialogBoxPage_Annotations_ChunkType : public Dravik_CaseDialogBoxPage_Abstract {
public:
    CaseDialogBoxPage_Annotations_ChunkType(Dravik_Case &aCase, const KV_String &title,
                                            Dravik_CaseDialogBoxPage_Abstract *parent, const KV_UID &typeId)
        : Dravik_CaseDialogBoxPage_Abstract(aCase, title, parent), ChunkTypeId(typeId) {}

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Control_Filter = new Dravik_FilteringOptionsEditingGlyph(ChunkTypeId, GetCase(),
                                                                 DefaultFilter_PassNone, "display", "");
        const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(ChunkTypeId);
        KV_AssertText(type, "AnnotatingChunkType", SourceFile);
        const KV_String suffix = (type ? type->GetLowerCasePluralName() : KV_String()) + " on all maps";
        Control_Filter->SetSelectNoneLabel("Show &no " + suffix);
        Control_Filter->SetSelectAllLabel("Show &all " + suffix);
        Control_Filter->SetSelectSomeLabel("Show the &following " + suffix);
        column->AddToBottom(Control_Filter);
    }

    void LoadControls() const override {
        Control_Filter->SetValue(
            Dravik_GetPlotOptions(GetCase())->GetMapAnnotationsFilterOptions(ChunkTypeId));
    }

    void SaveControls() override {
        Dravik_GetPlotOptions(GetCase())->SetMapAnnotationsFilterOptions(ChunkTypeId,
                                                                         Control_Filter->GetValue());
    }

    void CopyPageOptions(Dravik_Case &fromCase, Dravik_Case &toCase) override {
        Dravik_GetPlotOptions(toCase)->SetMapAnnotationsFilterOptions(
            ChunkTypeId, Dravik_GetPlotOptions(fromCase)->GetMapAnnotationsFilterOptions(ChunkTypeId));
    }

private:
    KV_UID ChunkTypeId;
    Dravik_FilteringOptionsEditingGlyph *Control_Filter = nullptr;
};

// ---- Background ----

class CaseDialogBoxPage_Background_Color : public Dravik_CaseDialogBoxPage_Abstract {
public:
    using Dravik_CaseDialogBoxPage_Abstract::Dravik_CaseDialogBoxPage_Abstract;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Control_Color = new KVF_ColorInputGlyph(KVR_Black);
        AddStandardControl(column, Control_Color, "Background color:");
    }
    void LoadControls() const override {
        Control_Color->SetColor(Dravik_GetPlotOptions(GetCase())->GetBackgroundColor());
    }
    void SaveControls() override {
        Dravik_GetPlotOptions(GetCase())->SetBackgroundColor(Control_Color->GetColor());
    }
    void CopyPageOptions(Dravik_Case &fromCase, Dravik_Case &toCase) override {
        Dravik_GetPlotOptions(toCase)->SetBackgroundColor(
            Dravik_GetPlotOptions(fromCase)->GetBackgroundColor());
    }

private:
    KVF_ColorInputGlyph *Control_Color = nullptr;
};

class CaseDialogBoxPage_Background_Overlays : public Dravik_CaseDialogBoxPage_Abstract {
public:
    using Dravik_CaseDialogBoxPage_Abstract::Dravik_CaseDialogBoxPage_Abstract;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Control_Show = new KVF_CheckBoxContainerGlyph(KV_String(), nullptr);
        Control_Show->SetTopClientMarginThickness(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
        Control_Layers = new KVGISxKVF_MapLayerListInputGlyph;
        Control_Show->AddToBottom("Show background layers", Control_Layers);
        column->AddToBottom(Control_Show);
    }
    void LoadControls() const override {
        const PlotOptions &options = *Dravik_GetPlotOptions(GetCase());
        Control_Show->SetValue(options.GetBackgroundMaps_Show(), 0);
        Control_Layers->SetValue(options.GetBackgroundMaps_Layers());
    }
    void SaveControls() override {
        PlotOptions &options = *Dravik_GetPlotOptions(GetCase());
        options.SetBackgroundMaps_Show(Control_Show->GetValue(0));
        options.SetBackgroundMaps_Layers(Control_Layers->GetValue());
    }
    void CopyPageOptions(Dravik_Case &fromCase, Dravik_Case &toCase) override {
        const PlotOptions &from = *Dravik_GetPlotOptions(fromCase);
        PlotOptions &to = *Dravik_GetPlotOptions(toCase);
        to.SetBackgroundMaps_Show(from.GetBackgroundMaps_Show());
        const KVGIS_MapLayerList layers = from.GetBackgroundMaps_Layers();
        to.SetBackgroundMaps_Layers(layers);
    }

private:
    KVF_CheckBoxContainerGlyph *Control_Show = nullptr;
    KVGISxKVF_MapLayerListInputGlyph *Control_Layers = nullptr;
};

// ---- The dialog ----

class CaseDialogBox : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    explicit CaseDialogBox(Dravik_Case &workingCase)
        : KVF_PLUGIN_OptionsHierarchyDialogBox("Dravik Case Options"), WorkingCase(workingCase) {
        SetUserConfigurationFolder(
            KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("DravikCaseOptionsDialogBox"));
        AddHelpTopic("Dravik_CaseOptionsDialogBox_id", 0);
        const bool orvat = ContainsOrvat(WorkingCase);
        BuildPageTree(orvat);
    }
    ~CaseDialogBox() override = default;

    bool Cust_ShowApplyButton() const override { return false; }

private:
    template <class Page, class... Extra>
    Page *Add(const KV_String &title, Dravik_CaseDialogBoxPage_Abstract *parent, const char *helpTopic,
              Extra &&...extra) {
        auto *page = new Page(WorkingCase, title, parent, std::forward<Extra>(extra)...);
        page->AddHelpTopic(helpTopic, 0);
        AddPage(page);
        return page;
    }

    static bool Applies(const Dravik_ChunkType *type) {
        return type && type->ApplicableToCurrentlySelectedNoiseModels();
    }

    void BuildPageTree(bool orvat) {
        Add<CaseDialogBoxPage_CoordinateSystem>("Coordinate System", nullptr,
                                                "Dravik_CaseCoordinateSystem_id");
        Add<CaseDialogBoxPage_PhysicalUnits>("Units", nullptr, "Dravik_CaseUnits_id");
        const bool tracks = Applies(Dravik_GetFlightTrackChunkType());
        const bool profiles = Applies(Dravik_GetFlightProfileChunkType());
        const bool routes = Applies(Dravik_GetMilitaryTrainingRouteChunkType());
        if (tracks)
            AddPage(new CaseDialogBoxPage_Tables(WorkingCase, CaseDialogBoxPage_Tables::TableType_FlightTrack,
                                                 nullptr));
        if (profiles)
            AddPage(new CaseDialogBoxPage_Tables(WorkingCase,
                                                 CaseDialogBoxPage_Tables::TableType_FlightProfile, nullptr));
        if (profiles)
            Add<CaseDialogBoxPage_FlightProfileLabels>("Flight Profile Labels", nullptr,
                                                       "Dravik_CustomizingFlightProfilePointLabels_id");
        if (routes)
            Add<CaseDialogBoxPage_MilitaryTrainingRouteLabels>(
                "Military Training Route Labels", nullptr,
                "Dravik_CustomizingMilitaryTrainingRoutePointLabels_id");

        auto *style = Add<CaseDialogBoxPage_Style>("Style", nullptr, MapStyleHelpTopic);
        struct StylePage {
            const Dravik_ChunkType *Type;
            const char *Title;
            Dravik_CaseDialogBoxPage_Abstract *(*Make)(Dravik_Case &, const KV_String &,
                                                       Dravik_CaseDialogBoxPage_Abstract *);
        };
        auto make = []<class Page>(Page *) {
            return +[](Dravik_Case &c, const KV_String &t,
                       Dravik_CaseDialogBoxPage_Abstract *p) -> Dravik_CaseDialogBoxPage_Abstract * {
                return new Page(c, t, p);
            };
        };
        auto addStyle = [&](const StylePage &page) {
            if (!Applies(page.Type))
                return;
            Dravik_CaseDialogBoxPage_Abstract *made = page.Make(WorkingCase, page.Title, style);
            made->AddHelpTopic(MapStyleHelpTopic, 0);
            AddPage(made);
        };
        const StylePage beforeExtension[] = {
            {Dravik_GetPointOfInterestChunkType(), "Point of Interest Style",
             make(static_cast<CaseDialogBoxPage_Style_PointsOfInterest *>(nullptr))},
            {Dravik_GetNavAidChunkType(), "Navigational Aid Style",
             make(static_cast<CaseDialogBoxPage_Style_NavAids *>(nullptr))},
            {Dravik_GetTargetChunkType(), "Target Style",
             make(static_cast<CaseDialogBoxPage_Style_Targets *>(nullptr))},
            {Dravik_GetWaypointChunkType(), "Waypoint Style",
             make(static_cast<CaseDialogBoxPage_Style_Waypoints *>(nullptr))},
            {Dravik_GetRadialChunkType(), "Radial Style",
             make(static_cast<CaseDialogBoxPage_Style_Radials *>(nullptr))},
            {Dravik_GetArcChunkType(), "Arc Style",
             make(static_cast<CaseDialogBoxPage_Style_Arcs *>(nullptr))},
            {Dravik_GetAvoidanceAreaChunkType(), "Avoidance Area Style",
             make(static_cast<CaseDialogBoxPage_Style_AvoidanceAreas *>(nullptr))},
            {Dravik_GetVTOLPadChunkType(), "VTOL Pad Style",
             make(static_cast<CaseDialogBoxPage_Style_VTOLPads *>(nullptr))},
            {Dravik_GetStaticPadChunkType(), "Static Pad Style",
             make(static_cast<CaseDialogBoxPage_Style_StaticPads *>(nullptr))},
            {Dravik_GetRunwayChunkType(), "Runway Style",
             make(static_cast<CaseDialogBoxPage_Style_Runways *>(nullptr))},
            {Dravik_GetFlightTrackChunkType(), "Flight Track Style",
             make(static_cast<CaseDialogBoxPage_Style_FlightTracks *>(nullptr))},
            {Dravik_GetFlightProfileChunkType(), "Flight Profile Style",
             make(static_cast<CaseDialogBoxPage_Style_FlightProfiles *>(nullptr))},
        };
        for (const StylePage &page : beforeExtension)
            addStyle(page);
        if (!RegisterPageFun_AfterFlightProfileStyle().IsEmpty())
            RegisterPageFun_AfterFlightProfileStyle()(WorkingCase, this, style);
        const StylePage afterExtension[] = {
            {Dravik_GetMilitaryOperatingAreaChunkType(), "Military Operations Area Style",
             make(static_cast<CaseDialogBoxPage_Style_MilitaryOperatingAreas *>(nullptr))},
            {Dravik_GetMilitaryTrainingRouteChunkType(), "Military Training Route Style",
             make(static_cast<CaseDialogBoxPage_Style_MilitaryTrainingRoute *>(nullptr))},
            {Dravik_GetAttackRunChunkType(), "Attack Run Style",
             make(static_cast<CaseDialogBoxPage_Style_AttackRun *>(nullptr))},
        };
        for (const StylePage &page : afterExtension)
            addStyle(page);
        if (Applies(Dravik_GetElevationChunkType())) {
            auto *elevation =
                Add<CaseDialogBoxPage_Style_Elevation>("Elevation Style", style, MapStyleHelpTopic);
            Add<CaseDialogBoxPage_Style_Elevation_Editing>("Elevation Editing", elevation, MapStyleHelpTopic);
            Add<CaseDialogBoxPage_Style_Elevation_Contours>("Elevation Contours", elevation,
                                                            MapStyleHelpTopic);
        }
        if (Applies(Dravik_GetImpedanceChunkType())) {
            auto *impedance =
                Add<CaseDialogBoxPage_Style_Impedance>("Ground Impedance Style", style, MapStyleHelpTopic);
            Add<CaseDialogBoxPage_Style_Impedance_Editing>("Ground Impedance Editing", impedance,
                                                           MapStyleHelpTopic);
            Add<CaseDialogBoxPage_Style_Impedance_Contours>("Ground Impedance Contours", impedance,
                                                            MapStyleHelpTopic);
        }
        Add<CaseDialogBoxPage_Style_Grid>("Grid Style", style, MapStyleHelpTopic);

        const char *const annotationsHelp = "Dravik_AnnotatingMapsWithObjects_id";
        auto *annotations = Add<CaseDialogBoxPage_Annotations>("Show On All Maps", nullptr, annotationsHelp);
        for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
            const Dravik_ChunkType *type = it.Value();
            if (Applies(type) && Dravik_IsMappableChunkType(type->GetId()))
                Add<CaseDialogBoxPage_Annotations_ChunkType>("Show " + type->GetPluralName(), annotations,
                                                             annotationsHelp, type->GetId());
        }
        if (orvat)
            Add<CaseDialogBoxPage_NoiseSignificanceBoundary>("Noise Significance Boundary", nullptr,
                                                             "Dravik_NoiseSignificanceBoundary_id");
        auto *background = Add<CaseDialogBoxPage_Background>("Background", nullptr, "KVGIS_MapBackground_id");
        Add<CaseDialogBoxPage_Background_Color>("Color", background, "KVGIS_MapBackground_Color_id");
        Add<CaseDialogBoxPage_Background_Overlays>("Layers", background, "KVGIS_MapBackground_Layers_id");
    }

    Dravik_Case &WorkingCase;
};

// The map's view box in its user coordinates, without the home view's margin; none without a map.
std::optional<KVPIC_BBox> CurrentViewBox() {
    Dravik_GISPictureGlyph *glyph = Dravik_GetGISPictureGlyph();
    if (!glyph)
        return std::nullopt;
    return glyph->GetCurrentViewBoundingBoxInUserCoords(KVPICxKVF_PictureGlyph::HomeViewMargin_InsideMargin);
}

// Keeps the same ground in view when the map's projection changed. The box is the one taken while
// the old projection held (the modal dialog keeps the view as it was): the map may already read its
// view in the new projection once the case has changed. A box the new projection cannot take (it
// lies outside its domain) leaves the view where it is: the dialog's change stands.
void KeepGroundInView(const KVGIS_CoordinateSystem &before, const std::optional<KVPIC_BBox> &box) {
    const KVGIS_CoordinateSystem after = Dravik_GetPicture().GetProjectionCoordinateSystem();
    Dravik_GISPictureGlyph *glyph = Dravik_GetGISPictureGlyph();
    if (!glyph || !box || after.TransformationallyEqual(before))
        return;
    KVPIC_BBox moved;
    try {
        moved = KVGIS_TransformBoundingBox(*box, before, after);
    } catch (const KV_Exception &) {
        return;
    }
    if (!std::isfinite(moved.x) || !std::isfinite(moved.y) || !std::isfinite(moved.width) ||
        !std::isfinite(moved.height) || moved.width <= 0 || moved.height <= 0)
        return;
    glyph->GotoView(moved);
}

} // namespace

// ---- Page base ----

Dravik_CaseDialogBoxPage_Abstract::Dravik_CaseDialogBoxPage_Abstract(
    Dravik_Case &aCase, const KV_String &title, Dravik_CaseDialogBoxPage_Abstract *parentPage)
    : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(KV_String(), title, parentPage), Case(aCase) {}

Dravik_CaseDialogBoxPage_Abstract::~Dravik_CaseDialogBoxPage_Abstract() = default;

void Dravik_CaseDialogBoxPage_Abstract::RestoreData() {
    CopyPageOptions(*Dravik_GetCurrentCase(), Case);
}

void Dravik_CaseDialogBoxPage_Abstract::CopyPageOptions(Dravik_Case &, Dravik_Case &) {}

void Dravik_CaseOptionsDialogBox_SetExtensionPage_AfterFlightProfileStyle(
    Dravik_CaseOptionsDialogBox_RegisterPageFunType registerPages) {
    KV_AssertText(RegisterPageFun_AfterFlightProfileStyle().IsEmpty(),
                  "not RegisterPageFun_AfterFlightProfileStyle", SourceFile);
    RegisterPageFun_AfterFlightProfileStyle() = registerPages;
}

void Dravik_DisplayCaseOptionsDialogBox(const KV_String &initialPageName) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    const Dravik_SelectedControlId focused = Dravik_GetCurrentlySelectedControlId();
    const KVGIS_CoordinateSystem projection = Dravik_GetPicture().GetProjectionCoordinateSystem();
    const std::optional<KVPIC_BBox> viewBox = CurrentViewBox();
    Dravik_Case workingCase;
    workingCase.Copy(*Dravik_GetCurrentCase());
    {
        CaseDialogBox dialog(workingCase);
        if (!initialPageName.IsEmpty())
            dialog.SetInitialPage(initialPageName);
        dialog.Run();
    }
    Dravik_GetCurrentCase()->Copy(workingCase);
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
    Dravik_SetSelectedControl(focused);
    KeepGroundInView(projection, viewBox);
}
