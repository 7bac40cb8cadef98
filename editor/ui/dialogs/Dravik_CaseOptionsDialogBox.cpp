/*
 * Shows the options of a case as a tree of pages and applies them to the current case. The pages
 * load from and save to a working copy; the whole copy replaces the current case only after the
 * dialog has closed and a possible warning about the coordinate system is accepted. Pages made of
 * rows state them once, in their constructor, and the form rows then build, load, save and copy
 * them through getter and setter pairs. Pages about one type of object are added only when that
 * type applies to the selected noise models. The map's view is adjusted last, from a box taken
 * before the dialog opened.
 */
#include "Dravik_CaseOptionsDialogBox.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_CaseUserInterface.h"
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
#include "Dravik_FlightSymbolContexts.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_Picture.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_StringSymbolReplacers.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Symbols.h"
#include "Dravik_TableRowLayout.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_View.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FontInputGlyph.h"
#include "KVF_FormRows.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ListGridGlyph.h"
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

namespace {

const char *const SourceFile = "editor/ui/dialogs/Dravik_CaseOptionsDialogBox";
// Shared by the style heading and the style pages this unit adds below it, so they all open the
// same topic.
const char *const MapStyleHelpTopic = "Dravik_MapStyle_id";

// Holds the one function through which another unit adds style pages. A static inside a function
// is constructed on first use, so a registration made during another unit's static initialization
// already finds it in place. It is empty until the setter near the end of the file fills it, and
// BuildPageTree tests for that before calling.
Dravik_CaseOptionsDialogBox_RegisterPageFunType &RegisterPageFun_AfterFlightProfileStyle() {
    static Dravik_CaseOptionsDialogBox_RegisterPageFunType fun;
    return fun;
}

using PlotOptions = Dravik_Chunk_PlotOptions;

// A case without a site counts as one without Orvat. The answer is for the case passed in, which
// is the working copy for both callers here, not the current case.
bool ContainsOrvat(Dravik_Case &aCase) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    return site && site->GetNoiseModels().Contains(Dravik_NoiseModelId_Orvat);
}

// The label on top, the control below it and indented.
void AddStandardControl(KVF_ColumnGlyph *column, KVF_Glyph *control, const KV_String &labelText) {
    column->AddToBottom(new KVF_StoredTextClientLabelGlyph(
        control, labelText, KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
}

// ---- Pages without rows of their own ----

// A heading page groups its children; its client is an empty column.
class HeadingPage : public Dravik_CaseDialogBoxPage_Abstract {
public:
    using Dravik_CaseDialogBoxPage_Abstract::Dravik_CaseDialogBoxPage_Abstract;
};

// This and the four classes after it add nothing to HeadingPage but a type of their own. They have
// no options, so they keep the base's CopyPageOptions, which does nothing.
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

// ---- Rows in a table ----

// Rows into a two-column table, from the given row down: each label in the first column, its
// control in the second.
class TableGlyphRowLayout : public KVF_FormRowLayout {
public:
    // The first row is a parameter so that a caller can keep rows above for headings: the units
    // page starts at 1 below its column titles, the segment tables at 0.
    TableGlyphRowLayout(KVF_TableLayoutGlyph *table, int32_t firstRow) : Table(table), Next(firstRow) {}

    // Fills the next free row and moves on by one. The table does not grow here, so its creator
    // must have sized it for every row that will be built. The undefined colors mean that no
    // particular color is asked for the label.
    void AddRow(const Placing &row, KVF_Glyph *control) override {
        const KVF_Color undefined(KVF_ColorMetric_Undefined);
        Table->SetClient(Next, 0, row.Label, undefined, undefined);
        Table->SetClient(Next, 1, control);
        ++Next;
    }
    // The table has no room between its rows nor headings within it.
    void AddSpace() override {}
    void AddSection(const KV_String &) override {}

private:
    KVF_TableLayoutGlyph *Table;
    int32_t Next;
};

// Labels right-aligned against their controls, both centred on the row.
void FormatLabelledTable(KVF_TableLayoutGlyph *table) {
    // Sets formats of the table and not of its cells, so it may come before the rows are placed,
    // as on the units page, or after, as on the segment table pages.
    table->AccessColumnFormatInfo(0).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Right;
    table->AccessColumnFormatInfo(1).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Left;
    table->AccessGridFormatInfo().VerticalJustification = KVF_Rectangle::VerticalJustification_Center;
}

using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// ---- Pages of the case's metrics ----

using Metrics = Dravik_Chunk_Metrics;

// A page whose rows edit the case's metrics; what it shows is saved as soon as it loses the focus,
// so that the other pages show positions in the chosen system and units.
class MetricsRowsPage : public Dravik_CaseDialogBoxPage_Abstract {
public:
    using Dravik_CaseDialogBoxPage_Abstract::Dravik_CaseDialogBoxPage_Abstract;

    // Loading, saving and copying all go through the same rows, so a row added in a derived
    // constructor needs no further code here. The case must have a metrics chunk, as the pointer
    // is dereferenced without a test.
    void LoadControls() const override { Rows.Load(*Dravik_GetMetrics(GetCase())); }
    void SaveControls() override { Rows.Save(*Dravik_GetMetrics(GetCase())); }
    // Copies field by field from one case to the other without touching the controls. RestoreData
    // uses it with the current case as the source.
    void CopyPageOptions(Dravik_Case &fromCase, Dravik_Case &toCase) override {
        Rows.Copy(*Dravik_GetMetrics(fromCase), *Dravik_GetMetrics(toCase));
    }
    bool Cust_SaveControlsUponFocusLoss() const override { return true; }

protected:
    // Filled by the derived page's constructor and only read afterwards; AddClientControls builds
    // the controls from it.
    KVF_FormRows<Metrics> Rows;
};

// ---- Coordinate System ----

// Feet or meters, as wide as "meters ".
struct ReferencePointUnitsRow : KVF_ChoiceRow {
    // The order of the entries is the value the row works with: "feet" is 0 and "meters" is 1. The
    // page's getter and setter below count on these two numbers.
    ReferencePointUnitsRow() : KVF_ChoiceRow({"feet", "meters"}) {}
    // Replaces the base's way of making the dropdown in order to set its width from a sample text;
    // the entries are those given to the base's constructor.
    Control *Make() const {
        auto *dropdown = new Control(KV_String("meters "));
        for (const KV_String &entry : Entries)
            dropdown->AddElement(entry);
        return dropdown;
    }
};

class CaseDialogBoxPage_CoordinateSystem : public MetricsRowsPage {
public:
    // Adds three rows, of which the first two are marked Within: their controls are not laid out
    // on their own but sit inside the third row's group, which fetches them with Get. They must be
    // added before the group, whose factory refers to them. The references it captures name the
    // row objects held by Rows and not locals of this constructor, so they are still good when the
    // controls are built later.
    CaseDialogBoxPage_CoordinateSystem(Dravik_Case &aCase, const KV_String &title,
                                       Dravik_CaseDialogBoxPage_Abstract *parent)
        : MetricsRowsPage(aCase, title, parent) {
        using Group = KVF_ExclusiveAlternativeControlGroupGlyph;
        // A stored number that no entry stands for shows what a new case has.
        auto &units =
            Rows.Add(KV_String(), ReferencePointUnitsRow(),
                     KVF_RowField<Metrics, long>{
                         [](const Metrics &m) {
                             // Only the meters number gives 1; everything else, feet and unknown
                             // numbers alike, gives 0. A case with an unknown number therefore
                             // shows feet, and saving the page stores feet in its place.
                             return m.GetCoordinateSystem_WithRespectToReferencePoint_Units() ==
                                            Metrics::CoordinateSystem_WithRespectToReferencePoint_Units_Meters
                                        ? 1L
                                        : 0L;
                         },
                         [](Metrics &m, const long &index) {
                             // The index is cast straight to the enumeration, so the enumerators
                             // for feet and meters must keep the numbers 0 and 1. Reordering
                             // either the entries or the enumeration alone would swap the units of
                             // stored cases.
                             m.SetCoordinateSystem_WithRespectToReferencePoint_Units(
                                 static_cast<Metrics::CoordinateSystem_WithRespectToReferencePoint_UnitsType>(
                                     index));
                         }})
                .Within();
        // A UTM zone that varies with the data shows the zone of the site's reference point.
        auto &token = Rows.Add(KV_String(), KVF_CustomRow<KVGISxKVF_CoordinateSystemInputGlyph>([this] {
                                   auto *input = new KVGISxKVF_CoordinateSystemInputGlyph(3);
                                   // Without a site there is no reference point, and the input is
                                   // left with no zone of the data.
                                   if (const Dravik_Chunk_Site *site = Dravik_GetSite(GetCase()))
                                       input->SetZoneOfData(
                                           KVGIS_LongitudeToUTMZone(site->GetReferencePointLocation().x));
                                   // The factory runs when the page's controls are built, not when
                                   // the page is constructed, so it reads the site as the working
                                   // copy holds it at that time.
                                   return input;
                               }),
                               &Metrics::GetCoordinateSystem_Manual_InputToken,
                               &Metrics::SetCoordinateSystem_Manual_InputToken)
                          .Within();
        // A stored number that no alternative stands for shows what a new case has.
        Rows.Add(KV_String(), KVF_CustomRow<Group>([&units, &token] {
                     // Puts the units dropdown and its explaining text side by side under the
                     // first alternative and the coordinate system input under the second. Both
                     // controls must already exist, which is why their rows come first.
                     auto *method = new Group;
                     auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
                     row->AddToRightEdge(units.Get());
                     row->AddToRightEdge(
                         new KVF_InlineStoredLabelGlyph("  east and north of the site reference point"));
                     // The group's value is used as the stored method number with nothing to
                     // translate between them, so the order in which the alternatives are added
                     // must stay in step with the numbers of the two methods.
                     method->AddToBottom("&Specify geographic locations for this case using...", row,
                                         Group::ClientPlacement_Below);
                     method->AddToBottom(
                         "Specify geographic locations for this case using the following &coordinate system:",
                         token.Get(), Group::ClientPlacement_Below);
                     return method;
                 }),
                 KVF_RowField<Metrics, int32_t>{
                     [](const Metrics &m) {
                         // The two methods the group offers pass through unchanged. Any other
                         // stored number becomes the manual method, so the group is never given a
                         // value without an alternative, and saving the page then stores the
                         // manual method.
                         const int32_t method = m.GetCoordinateSystemMethod();
                         return method == Metrics::CoordinateSystemMethod_WithRespectToReferencePoint ||
                                        method == Metrics::CoordinateSystemMethod_Manual
                                    ? method
                                    : int32_t(Metrics::CoordinateSystemMethod_Manual);
                     },
                     [](Metrics &m, const int32_t &method) {
                         m.SetCoordinateSystemMethod(
                             static_cast<Metrics::CoordinateSystemMethodType>(method));
                     }});
    }

    // Uses the framework's column layout, unlike the units page, which lays the same kind of rows
    // into a table.
    void AddClientControls(KVF_ColumnGlyph *column) override {
        KVF_FormColumnLayout layout(column);
        Rows.Build(layout, *Dravik_GetMetrics(GetCase()));
    }
};

// ---- Units ----

// The categories the page offers, in its row order.
struct UnitsCategoryAccess {
    // A getter and setter pair kept as member pointers, so that one row definition can serve every
    // category. The getter returns a const reference, which is why a change has to go through a
    // copy and the setter.
    const KVPU_PhysicalUnitsCategory &(Metrics::*Get)() const;
    void (Metrics::*Set)(const KVPU_PhysicalUnitsCategory &);
};
// One row of the page for each entry. A category added here gets its row, its caption and its
// place in the table without any other change, because the constructor loops over this array and
// the table is sized from it.
const UnitsCategoryAccess UnitsCategories[] = {
    {&Metrics::GetUnits_LongDistance, &Metrics::SetUnits_LongDistance},
    {&Metrics::GetUnits_ShortDistance, &Metrics::SetUnits_ShortDistance},
    {&Metrics::GetUnits_ElapsedTime, &Metrics::SetUnits_ElapsedTime},
    {&Metrics::GetUnits_Area, &Metrics::SetUnits_Area},
    {&Metrics::GetUnits_Temperature, &Metrics::SetUnits_Temperature},
    {&Metrics::GetUnits_Pressure, &Metrics::SetUnits_Pressure},
};
constexpr size_t NumUnitsCategories = std::size(UnitsCategories);

// Searches the standard units from the start for an exactly equal name. A category with an empty
// list answers false for every name, which makes the page fall back to the base units.
bool ListsUnits(const KVPU_PhysicalUnitsCategory &category, const KV_String &name) {
    for (KV_ReadOnlyIterator<KVPU_PhysicalUnits> it = category.GetStandardUnitsList(); it.IsValid();
         it.Increment())
        if (it.Value().GetName() == name)
            return true;
    return false;
}

// The standard units of a category by name; a category without a list keeps its first entry.
struct UnitsRow : KVF_RowKind<Dropdown> {
    // Reads the names once, when the page is constructed; the dropdown made later offers exactly
    // these, in the category's own order.
    explicit UnitsRow(const KVPU_PhysicalUnitsCategory &category) {
        for (KV_ReadOnlyIterator<KVPU_PhysicalUnits> it = category.GetStandardUnitsList(); it.IsValid();
             it.Increment())
            Names.push_back(it.Value().GetName());
    }
    std::vector<KV_String> Names;
    // The entries are added after the dropdown is made, and its width follows the widest of them.
    Control *Make() const {
        auto *dropdown = new Control(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
        for (const KV_String &name : Names)
            dropdown->AddElement(name);
        return dropdown;
    }
    // Sets the value only if the dropdown holds it. For another name the control stays as it is,
    // so a category whose list lacks even its base units does not ask the control for a value it
    // does not have.
    static void Show(Control &control, const KV_String &name) {
        if (control.IsMember(name))
            control.SetValue(name);
    }
    static KV_String Take(const Control &control) { return control.GetValue(); }
};

// The category's default units: the chunk falls back to the base units for a name it does not
// know, and the page shows the base units for a name the list does not offer.
KVF_RowField<Metrics, KV_String> DefaultUnitsOf(const UnitsCategoryAccess &access) {
    // Gives the default units if the list offers them and the base units if not. For example, with
    // a list of "feet" and "meters", a default of "meters" is shown as it is, while a default of
    // "yards" makes the page show the category's base units.
    return {[access](const Metrics &m) {
                const KVPU_PhysicalUnitsCategory &category = (m.*access.Get)();
                return ListsUnits(category, category.GetDefaultUnitsName()) ? category.GetDefaultUnitsName()
                                                                            : category.GetBaseUnitsName();
            },
            [access](Metrics &m, const KV_String &name) {
                // The stored category is reached only by const reference, so the default is
                // changed in a copy, which then replaces the original. The flag makes the copy
                // without registering it, as it lives only until the setter has returned.
                KVPU_PhysicalUnitsCategory category((m.*access.Get)(),
                                                    KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
                category.SetDefaultUnits(name);
                (m.*access.Set)(category);
            }};
}

class CaseDialogBoxPage_PhysicalUnits : public MetricsRowsPage {
public:
    CaseDialogBoxPage_PhysicalUnits(Dravik_Case &aCase, const KV_String &title,
                                    Dravik_CaseDialogBoxPage_Abstract *parent)
        : MetricsRowsPage(aCase, title, parent) {
        // The metrics are needed here only for captions and lists of units. The values shown are
        // read again from the case each time the controls are loaded.
        const Metrics &metrics = *Dravik_GetMetrics(GetCase());
        for (const UnitsCategoryAccess &access : UnitsCategories) {
            const KVPU_PhysicalUnitsCategory &category = (metrics.*access.Get)();
            // Caption and names come from the category itself. The member pointers are captured by
            // value in DefaultUnitsOf, so the field does not depend on the loop variable.
            Rows.Add(category.GetCategoryName(), UnitsRow(category), DefaultUnitsOf(access));
        }
    }

    void AddClientControls(KVF_ColumnGlyph *column) override {
        // One row more than there are categories: the six categories fill rows 1 to 6 under the
        // titles in row 0, which is why the layout starts at 1.
        auto *table = new KVF_TableLayoutGlyph(int32_t(NumUnitsCategories) + 1, 2);
        FormatLabelledTable(table);
        // Centers the two column titles, whereas below them the labels stand at the right of their
        // column and the controls at the left.
        table->AccessRowFormatInfo(0).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Center;
        const KVF_Color undefined(KVF_ColorMetric_Undefined);
        table->SetClient(0, 0, "Measurement Category", undefined, undefined);
        table->SetClient(0, 1, "Units", undefined, undefined);
        TableGlyphRowLayout layout(table, 1);
        Rows.Build(layout, *Dravik_GetMetrics(GetCase()));
        AddStandardControl(column, table, "Physical units used to specify data for this case:");
    }
};

// ---- Segment tables ----

using TableOptions = Dravik_TableDisplayOptions;

// The locations a segment table may take. A stored location the list does not offer (the object
// tables' "Default Location", or a number of no location) shows what a new case has; saving the
// page stores that.
struct TableLocationRow : KVF_RowKind<Dropdown> {
    // Fills the dropdown with display names; Show and Take translate between these and the
    // location numbers, so both directions must use the same pair of name functions.
    Control *Make() const {
        auto *dropdown = new Control(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
        for (auto it = TableOptions::GetTableLocations(false); it.IsValid(); it.Increment())
            dropdown->AddElement(TableOptions::TableLocationIndexToName(it.Value()));
        return dropdown;
    }
    // The test takes the offered locations to be numbered without a gap from the lower left corner
    // to the automatic choice. A location added outside that range would be shown as automatic
    // even if the list offered it, and the next save would then store automatic.
    static void Show(Control &control, TableOptions::TableLocationType location) {
        const bool listed = location >= TableOptions::TableLocation_LowerLeftCorner &&
                            location <= TableOptions::TableLocation_AutomaticallySelectBestLocation;
        control.SetValue(TableOptions::TableLocationIndexToName(
            listed ? location : TableOptions::TableLocation_AutomaticallySelectBestLocation));
    }
    static TableOptions::TableLocationType Take(const Control &control) {
        return TableOptions::TableLocationNameToIndex(control.GetValue());
    }
};

// One class serves both segment tables. The type chooses the page title, the symbols offered for
// the table's title, the wording of the check box and, in Get and Set, which part of the plot
// options is edited; all else is the same.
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
        // Sets the help topic itself, since the dialog adds these pages without its Add helper.
        AddHelpTopic("Dravik_DisplayingFlightTrackAndProfileTables_id", 0);
        // The index runs against the flag: entry 0 is "only when printing", so a true flag shows 0
        // and a false one shows 1, and the setter reads it back with the same rule.
        Rows.Add("Display:",
                 KVF_ChoiceRow({"Only when printing the maps",
                                "When printing the maps and when showing them on the screen"}),
                 KVF_RowField<TableOptions, long>{
                     [](const TableOptions &o) { return o.ShowOnlyWhenPrinting ? 0L : 1L; },
                     [](TableOptions &o, const long &index) { o.ShowOnlyWhenPrinting = index == 0; }});
        // From here on the fields are given as pointers to data members, because the table options
        // are a plain structure with public members, unlike the plot options, which have getters
        // and setters.
        Rows.Add("Location:", TableLocationRow(), &TableOptions::Location);
        Rows.Add("Font:", KVF_FontRow(), &TableOptions::Font);
        Rows.Add("Text color:", KVF_ColorRow(), &TableOptions::TextColor);
        Rows.Add("Background color:", KVF_ColorRow(), &TableOptions::BackgroundColor);
        Rows.Add("Title:", KVF_CustomRow<KVF_TextWithSymbolsInputGlyph>([this] {
                     auto *title =
                         new KVF_TextWithSymbolsInputGlyph("\n\n\n\n", KVF_TextEditGlyph::LineMode_MultiLine);
                     // The symbols depend on the type because the two titles are filled in
                     // different contexts, one of a flight profile and one of a flight track. The
                     // page's type is already set when this runs, as controls are made after
                     // construction.
                     title->AddSymbolInfo(
                         Type == TableType_FlightProfile
                             ? Dravik_DocumentStreamContentCompiler_FlightProfileContext::GetSymbols()
                             : Dravik_DocumentStreamContentCompiler_FlightTrackContext::GetSymbols());
                     title->AccessTextEditGlyph()->SetDesiredSize(
                         KV_Point<int32_t>(KVF_UnlimitedSize, KVF_UnlimitedSize), KV_Point<int32_t>(0, 0),
                         KV_Point<int32_t>(KVF_UnlimitedSize, KVF_UnlimitedSize));
                     return title;
                 }),
                 &TableOptions::Title);
        // The box the rows' table sits in, enabling it while ticked.
        Show = &Rows.AccessBinding().BindWith<KVF_CheckBoxContainerGlyph>(
            [](const TableOptions &o, KVF_CheckBoxContainerGlyph &box) { box.SetValue(o.Show, 0); },
            [](const KVF_CheckBoxContainerGlyph &box, TableOptions &o) { o.Show = box.GetValue(0); },
            [](const TableOptions &from, TableOptions &to) { to.Show = from.Show; });
    }

    // Builds the rows into a table, puts the table under the check box and then attaches the box
    // to its field. The box encloses the rows and so cannot be one of them.
    void AddClientControls(KVF_ColumnGlyph *column) override {
        const KV_String word = Type == TableType_FlightProfile ? "profile" : "track";
        column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
        // Six rows for the six Rows.Add calls in the constructor: display, location, font, two
        // colors and title. The layout does not enlarge the table, so a row added there needs a
        // larger number here.
        auto *table = new KVF_TableLayoutGlyph(6, 2);
        TableGlyphRowLayout layout(table, 0);
        Rows.Build(layout, Get(GetCase()));
        FormatLabelledTable(table);
        auto *show = new KVF_CheckBoxContainerGlyph(KV_String(), nullptr);
        // This is the container's first and only box, the one that the field's functions address
        // with index 0.
        show->AddToBottom("Show table of flight " + word + " segments on flight " + word + " maps", table);
        column->AddToBottom(show);
        // The field was made in the constructor without a control. Attaching it here lets the
        // loading and saving of the rows reach the box as well.
        Show->Attach(show);
    }

    void LoadControls() const override { Rows.Load(Get(GetCase())); }

    // Every member of the options is on the page.
    void SaveControls() override {
        // The options come by const reference, so the rows are saved into a local copy that starts
        // from the stored values, and the copy is then set as a whole.
        TableOptions options = Get(GetCase());
        Rows.Save(options);
        Set(GetCase(), options);
    }

    // Starts from the target's options and lets the rows overwrite their own fields with those of
    // the source. A member of the options without a row would thus keep the target's value.
    void CopyPageOptions(Dravik_Case &fromCase, Dravik_Case &toCase) override {
        TableOptions options = Get(toCase);
        Rows.Copy(Get(fromCase), options);
        Set(toCase, options);
    }

private:
    // The reference points into the case's plot options, so it should be used at once and not kept
    // across a change to the case.
    const TableOptions &Get(Dravik_Case &aCase) const {
        const PlotOptions &options = *Dravik_GetPlotOptions(aCase);
        return Type == TableType_FlightProfile ? options.GetTableOptions_ProfileSegments()
                                               : options.GetTableOptions_TrackSegments();
    }
    // Const because only the case changes, not the page. Both cases of the type must be matched by
    // Get, or a page would load from one table and save to the other.
    void Set(Dravik_Case &aCase, const TableOptions &value) const {
        // A copy first: the value may be the target's own.
        const TableOptions copy = value;
        PlotOptions &options = *Dravik_GetPlotOptions(aCase);
        if (Type == TableType_FlightProfile)
            options.SetTableOptions_ProfileSegments(copy);
        else
            options.SetTableOptions_TrackSegments(copy);
    }

    TableType Type;
    KVF_FormRows<TableOptions> Rows;
    // Refers to a field held by Rows and is not owned here. It is set at the end of the
    // constructor and used when the controls are built.
    KVF_FormBinding<TableOptions>::Field<KVF_CheckBoxContainerGlyph> *Show = nullptr;
};

// ---- The style and label pages ----
//
// Each page states its rows once, in order: a label, the kind of input and the plot options field
// it edits, or a blank line or section heading. The form rows build, load, save and copy them, so
// the four cannot disagree about the page's fields.

using PageRows = KVF_FormRows<PlotOptions>;
using SymbolsFunction = KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> (*)();

// The plot options field of the key, through its getter and setter.
#define DRAVIK_PLOT_OPTION(key) KVF_FieldOf<PlotOptions>(&PlotOptions::Get##key, &PlotOptions::Set##key)

template <class Value> using OptionField = KVF_RowField<PlotOptions, Value>;

// A page whose rows are stated by calls to the helpers below. A definition function makes these
// calls once, during construction; from then on the framework's calls to build, load, save and
// copy all run over the stored rows, always on the plot options of the case in question.
class RowsPage : public Dravik_CaseDialogBoxPage_Abstract {
public:
    RowsPage(Dravik_Case &aCase, const KV_String &title, Dravik_CaseDialogBoxPage_Abstract *parent)
        : Dravik_CaseDialogBoxPage_Abstract(aCase, title, parent) {}

    // The kinds of row the pages use.
    auto &Color(const char *label, OptionField<KVR_Color> field) {
        return Rows.Add(label, KVF_ColorRow(), std::move(field));
    }
    // Without colour choices: the symbol takes the row's colours.
    auto &Symbol(const char *label, OptionField<KVPIC_Symbol> field) {
        return Rows
            .Add(label, KVF_CustomRow<KVPICxKVF_SymbolInputGlyph>([] {
                     return new KVPICxKVF_SymbolInputGlyph(KVPIC_GetDefaultSymbol());
                 }),
                 std::move(field))
            .Placed([](KVPICxKVF_SymbolInputGlyph &input) { input.SetHideColorControls(true); });
    }
    // A box with no caption of its own.
    auto &CheckBox(const char *label, OptionField<bool> field) {
        return Rows.Add(label, KVF_CheckRow(), std::move(field));
    }
    auto &Font(const char *label, OptionField<KVR_AbstractFont> field) {
        return Rows.Add(label, KVF_FontRow(), std::move(field));
    }
    // The numbers held to the limits the settings are declared with.
    auto &Width(const char *label, OptionField<double> field) {
        // The 0.2 is only the value a new control starts with, until the page loads the case's
        // own. The limits come from the plot options, so the input accepts the range the setting
        // is declared with.
        return Rows.Add(label, FloatRow(0.2, 6, PlotOptions::MillimetersLimits), std::move(field))
            .Unit("  mm");
    }
    auto &Opacity(const char *label, OptionField<double> field) {
        // The number goes between control and field without conversion, so an opacity is stored as
        // a percentage and not as a fraction: fully opaque is 100.
        return Rows.Add(label, FloatRow(100.0, 4, PlotOptions::PercentLimits), std::move(field)).Unit("  %");
    }
    auto &ContourWidth(const char *label, OptionField<double> field) {
        // Differs from Width in its digits, 4 instead of 6, and in the placing of the unit, which
        // trails the control.
        return Rows.Add(label, FloatRow(0.2, 4, PlotOptions::MillimetersLimits), std::move(field))
            .Unit(" mm", KVF_FormRowLayout::UnitPlacement::Trailing);
    }
    auto &PrimaryCount(const char *label, OptionField<int32_t> field) {
        return Rows.Add(label, IntegerRow(4, PlotOptions::PrimaryCountLimits), std::move(field));
    }
    auto &SecondaryCount(const char *label, OptionField<int32_t> field) {
        // The unit text completes a sentence with the number in front of it: a value of 2 reads as
        // "2 secondary contours between each pair of primary contours".
        return Rows.Add(label, IntegerRow(1, PlotOptions::SecondaryCountLimits), std::move(field))
            .Unit(" secondary contours between each pair of primary contours",
                  KVF_FormRowLayout::UnitPlacement::Trailing);
    }
    auto &Pattern(const char *label, OptionField<KVPIC_DashLinePattern> field) {
        // A new input begins with a solid line; loading the page replaces it with the stored
        // pattern.
        return Rows.Add(label, KVF_CustomRow<KVPICxKVF_DashLinePatternInputGlyph>([] {
                            return new KVPICxKVF_DashLinePatternInputGlyph(
                                KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid));
                        }),
                        std::move(field));
    }
    // Multi-line text offering the page's symbols.
    auto &Template(const char *label, OptionField<KV_String> field) {
        // The symbols are looked up when the control is made and not when the row is added.
        // OfferSymbols may therefore stand before or after the templates in a page's definition,
        // and one call serves all of them.
        return Rows.Add(label, KVF_CustomRow<KVF_TextWithSymbolsInputGlyph>([this] {
                            auto *input = new KVF_TextWithSymbolsInputGlyph(
                                "\n\n\n\n", KVF_TextEditGlyph::LineMode_MultiLine);
                            if (Symbols)
                                input->AddSymbolInfo(Symbols());
                            return input;
                        }),
                        std::move(field));
    }
    void Space() { Rows.Space(); }
    // The heading can carry a rule of its own. It needs one wherever the rows below it have one,
    // or it would stand alone above nothing.
    void Section(const char *label, std::function<bool(const PlotOptions &)> rule = {}) {
        Rows.Section(label, std::move(rule));
    }
    // The rule of the rows built only when the case's site models include Orvat.
    std::function<bool(const PlotOptions &)> OrvatOnly() {
        // Ignores the plot options it is handed and asks the page's case for its noise models each
        // time it is called. It captures the page, so the rule must not outlive it; the rows that
        // keep it belong to the page.
        return [this](const PlotOptions &) { return ContainsOrvat(GetCase()); };
    }
    // The check box the page's rows sit in, enabling them while it is ticked.
    void Switch(const char *label, OptionField<bool> field) {
        // Only notes the label and binds the field; the box itself is made in AddClientControls.
        // The call can stand anywhere in a definition, even after the rows, because the box always
        // encloses all rows of the page.
        SwitchLabel = label;
        SwitchField = &Rows.AccessBinding().template BindWith<KVF_CheckBoxContainerGlyph>(
            [field](const PlotOptions &options, KVF_CheckBoxContainerGlyph &box) {
                box.SetValue(field.Get(options), 0);
            },
            [field](const KVF_CheckBoxContainerGlyph &box, PlotOptions &options) {
                field.Set(options, box.GetValue(0));
            },
            [field](const PlotOptions &from, PlotOptions &to) { field.Set(to, field.Get(from)); });
    }
    // The symbols the page's templates offer.
    void OfferSymbols(SymbolsFunction symbols) { Symbols = symbols; }

    // Without a switch the rows go straight into the page's column. With one they go into a column
    // of their own, which is then placed under the box, so that the box controls them together.
    void AddClientControls(KVF_ColumnGlyph *column) override {
        KVF_ColumnGlyph *rowsColumn = column;
        if (SwitchLabel)
            rowsColumn = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        Dravik_TableCreator table(rowsColumn);
        Dravik_TableRowLayout layout(table);
        // Rules given to rows and sections are answered from these options and the page's case at
        // this moment, so they decide which controls come into being and not merely which are
        // enabled.
        Rows.Build(layout, *Dravik_GetPlotOptions(GetCase()));
        if (SwitchLabel) {
            Control_Switch = new KVF_CheckBoxContainerGlyph(KV_String(), nullptr);
            Control_Switch->AddToBottom(SwitchLabel, rowsColumn);
            column->AddToBottom(Control_Switch);
            // Needed for the box to take part in loading and saving: up to here the field made by
            // Switch has no control.
            SwitchField->Attach(Control_Switch);
        }
    }
    void LoadControls() const override { Rows.Load(*Dravik_GetPlotOptions(GetCase())); }
    void SaveControls() override { Rows.Save(*Dravik_GetPlotOptions(GetCase())); }
    // Works on the stored options and needs no controls, so it can also copy the fields of rows
    // that were left out when the page was built.
    void CopyPageOptions(Dravik_Case &fromCase, Dravik_Case &toCase) override {
        Rows.Copy(*Dravik_GetPlotOptions(fromCase), *Dravik_GetPlotOptions(toCase));
    }

private:
    // Spreads the declared limits into the row's own arguments, so that no page states a range
    // itself.
    static KVF_FloatRow FloatRow(double initial, int32_t digits, PlotOptions::PageLimits limits) {
        return KVF_FloatRow(initial, digits, limits.Lowest, limits.Highest);
    }
    // The limits are converted to whole numbers here, so any fraction in them would be cut off;
    // the counts that use this have to be declared with limits that fit.
    static KVF_IntegerRow IntegerRow(int32_t initial, PlotOptions::PageLimits limits) {
        return KVF_IntegerRow(initial, static_cast<int32_t>(limits.Lowest),
                              static_cast<int32_t>(limits.Highest), 5);
    }

    PageRows Rows;
    // Stays null on pages without templates, and a template on such a page would simply offer no
    // symbols.
    SymbolsFunction Symbols = nullptr;
    // Without a label, no switch.
    const char *SwitchLabel = nullptr;
    // Refers to the field held by Rows. Set by Switch together with the label, so testing the
    // label is enough to know that this is not null.
    KVF_FormBinding<PlotOptions>::Field<KVF_CheckBoxContainerGlyph> *SwitchField = nullptr;
    KVF_CheckBoxContainerGlyph *Control_Switch = nullptr;
};

// ---- The pages' rows ----

KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> FlightProfilePointSymbols() {
    // A plain function without arguments, as the pointer type taken by OfferSymbols asks for; the
    // same holds for the one after it.
    return Dravik_StringSymbolReplacers_FlightProfileSegmentContext::GetSymbolInfoIterator();
}
KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> TrainingRoutePointSymbols() {
    return Dravik_StringSymbolReplacers_MilitaryTrainingRouteSegmentContext::GetSymbolInfoIterator();
}

// The order of the calls is the order of the rows on the page. The macro joins the key to "Get"
// and "Set", so PointsOfInterest_Label stands for GetPointsOfInterest_Label and
// SetPointsOfInterest_Label, and a key lacking either one does not compile.
void PointsOfInterestStyle(RowsPage &page) {
    page.Symbol("Symbol", DRAVIK_PLOT_OPTION(PointsOfInterest_Symbol));
    page.Color("Editing Color", DRAVIK_PLOT_OPTION(PointsOfInterest_Color_Editing));
    page.Color("Normal Color", DRAVIK_PLOT_OPTION(PointsOfInterest_Color_Normal));
    page.Color("Background Color", DRAVIK_PLOT_OPTION(PointsOfInterest_Color_Background));
    page.Space();
    page.CheckBox("Label", DRAVIK_PLOT_OPTION(PointsOfInterest_Label));
    page.Font("Label Font", DRAVIK_PLOT_OPTION(PointsOfInterest_LabelFont));
}

// Navigational aids, targets, waypoints and VTOL pads have the same six rows as points of
// interest, each on its own keys. A row meant for all of these point objects has to be added to
// all five functions.
void NavAidsStyle(RowsPage &page) {
    page.Symbol("Symbol", DRAVIK_PLOT_OPTION(NavAids_Symbol));
    page.Color("Editing Color", DRAVIK_PLOT_OPTION(NavAids_Color_Editing));
    page.Color("Normal Color", DRAVIK_PLOT_OPTION(NavAids_Color_Normal));
    page.Color("Background Color", DRAVIK_PLOT_OPTION(NavAids_Color_Background));
    page.Space();
    page.CheckBox("Label", DRAVIK_PLOT_OPTION(NavAids_Label));
    page.Font("Label Font", DRAVIK_PLOT_OPTION(NavAids_LabelFont));
}

void TargetsStyle(RowsPage &page) {
    page.Symbol("Symbol", DRAVIK_PLOT_OPTION(Targets_Symbol));
    page.Color("Editing Color", DRAVIK_PLOT_OPTION(Targets_Color_Editing));
    page.Color("Normal Color", DRAVIK_PLOT_OPTION(Targets_Color_Normal));
    page.Color("Background Color", DRAVIK_PLOT_OPTION(Targets_Color_Background));
    page.Space();
    page.CheckBox("Label", DRAVIK_PLOT_OPTION(Targets_Label));
    page.Font("Label Font", DRAVIK_PLOT_OPTION(Targets_LabelFont));
}

void WaypointsStyle(RowsPage &page) {
    page.Symbol("Symbol", DRAVIK_PLOT_OPTION(Waypoints_Symbol));
    page.Color("Editing Color", DRAVIK_PLOT_OPTION(Waypoints_Color_Editing));
    page.Color("Normal Color", DRAVIK_PLOT_OPTION(Waypoints_Color_Normal));
    page.Color("Background Color", DRAVIK_PLOT_OPTION(Waypoints_Color_Background));
    page.Space();
    page.CheckBox("Label", DRAVIK_PLOT_OPTION(Waypoints_Label));
    page.Font("Label Font", DRAVIK_PLOT_OPTION(Waypoints_LabelFont));
}

void VTOLPadsStyle(RowsPage &page) {
    page.Symbol("Symbol", DRAVIK_PLOT_OPTION(VTOLPads_Symbol));
    page.Color("Editing Color", DRAVIK_PLOT_OPTION(VTOLPads_Color_Editing));
    page.Color("Normal Color", DRAVIK_PLOT_OPTION(VTOLPads_Color_Normal));
    page.Color("Background Color", DRAVIK_PLOT_OPTION(VTOLPads_Color_Background));
    page.Space();
    page.CheckBox("Label", DRAVIK_PLOT_OPTION(VTOLPads_Label));
    page.Font("Label Font", DRAVIK_PLOT_OPTION(VTOLPads_LabelFont));
}

// The rows of the other point objects, with a check box for the headings put in between the symbol
// and the colors.
void StaticPadsStyle(RowsPage &page) {
    page.Symbol("Symbol", DRAVIK_PLOT_OPTION(StaticPads_Symbol));
    page.CheckBox("Show Heading(s)", DRAVIK_PLOT_OPTION(StaticPads_ShowHeadings));
    page.Color("Editing Color", DRAVIK_PLOT_OPTION(StaticPads_Color_Editing));
    page.Color("Normal Color", DRAVIK_PLOT_OPTION(StaticPads_Color_Normal));
    page.Color("Background Color", DRAVIK_PLOT_OPTION(StaticPads_Color_Background));
    page.Space();
    page.CheckBox("Label", DRAVIK_PLOT_OPTION(StaticPads_Label));
    page.Font("Label Font", DRAVIK_PLOT_OPTION(StaticPads_LabelFont));
}

// Radials, arcs, avoidance areas and military operating areas are drawn as lines, so they have a
// line width where the point objects have a symbol. These four functions hold the same rows and
// differ only in their keys.
void RadialsStyle(RowsPage &page) {
    page.Color("Editing Color", DRAVIK_PLOT_OPTION(Radials_Color_Editing));
    page.Color("Normal Color", DRAVIK_PLOT_OPTION(Radials_Color_Normal));
    page.Color("Background Color", DRAVIK_PLOT_OPTION(Radials_Color_Background));
    page.Width("Line Width", DRAVIK_PLOT_OPTION(Radials_LineWidth));
    page.Space();
    page.CheckBox("Label", DRAVIK_PLOT_OPTION(Radials_Label));
    page.Font("Label Font", DRAVIK_PLOT_OPTION(Radials_LabelFont));
}

void ArcsStyle(RowsPage &page) {
    page.Color("Editing Color", DRAVIK_PLOT_OPTION(Arcs_Color_Editing));
    page.Color("Normal Color", DRAVIK_PLOT_OPTION(Arcs_Color_Normal));
    page.Color("Background Color", DRAVIK_PLOT_OPTION(Arcs_Color_Background));
    page.Width("Line Width", DRAVIK_PLOT_OPTION(Arcs_LineWidth));
    page.Space();
    page.CheckBox("Label", DRAVIK_PLOT_OPTION(Arcs_Label));
    page.Font("Label Font", DRAVIK_PLOT_OPTION(Arcs_LabelFont));
}

void AvoidanceAreasStyle(RowsPage &page) {
    page.Color("Editing Color", DRAVIK_PLOT_OPTION(AvoidanceAreas_Color_Editing));
    page.Color("Normal Color", DRAVIK_PLOT_OPTION(AvoidanceAreas_Color_Normal));
    page.Color("Background Color", DRAVIK_PLOT_OPTION(AvoidanceAreas_Color_Background));
    page.Width("Line Width", DRAVIK_PLOT_OPTION(AvoidanceAreas_LineWidth));
    page.Space();
    page.CheckBox("Label", DRAVIK_PLOT_OPTION(AvoidanceAreas_Label));
    page.Font("Label Font", DRAVIK_PLOT_OPTION(AvoidanceAreas_LabelFont));
}

void RunwaysStyle(RowsPage &page) {
    page.Color("Editing Outline Color", DRAVIK_PLOT_OPTION(Runways_OutlineColor_Editing));
    page.Color("Normal Outline Color", DRAVIK_PLOT_OPTION(Runways_OutlineColor_Normal));
    page.Color("Background Outline Color", DRAVIK_PLOT_OPTION(Runways_OutlineColor_Background));
    // A single fill color serves the editing, normal and background states; only the outline tells
    // them apart.
    page.Color("Fill Color", DRAVIK_PLOT_OPTION(Runways_FillColor));
    page.Width("Outline Width", DRAVIK_PLOT_OPTION(Runways_OutlineWidth));
    page.Space();
    page.CheckBox("Label", DRAVIK_PLOT_OPTION(Runways_Label));
    page.Font("Label Font", DRAVIK_PLOT_OPTION(Runways_LabelFont));
}

// There is no check box for the labels here: the page sets how the labels look, not whether they
// are shown. The label's line has a color and a width of its own, apart from the track's.
void FlightTracksStyle(RowsPage &page) {
    page.Color("Editing Track Color", DRAVIK_PLOT_OPTION(FlightTracks_Color_Editing));
    page.Color("Normal Track Color", DRAVIK_PLOT_OPTION(FlightTracks_Color_Normal));
    page.Color("Background Track Color", DRAVIK_PLOT_OPTION(FlightTracks_Color_Background));
    page.Width("Track Line Width", DRAVIK_PLOT_OPTION(FlightTracks_LineWidth));
    page.Space();
    page.Font("Label Font", DRAVIK_PLOT_OPTION(FlightTracks_LabelFont));
    page.Color("Label Text Color", DRAVIK_PLOT_OPTION(FlightTracks_LabelTextColor));
    page.Color("Label Line Color", DRAVIK_PLOT_OPTION(FlightTracks_LabelLineColor));
    page.Width("Label Line Width", DRAVIK_PLOT_OPTION(FlightTracks_LabelLineWidth));
}

// The check boxes enable nothing: every row stays editable.
void FlightProfilesStyle(RowsPage &page) {
    // Labels, arrows and dispersion boundaries form three groups, each headed by the check box
    // that shows or hides its part of the drawing. The text of the labels is edited on the
    // separate page of flight profile labels.
    page.CheckBox("Show Labels", DRAVIK_PLOT_OPTION(FlightProfiles_ShowLabels));
    page.Color("Label Text Color", DRAVIK_PLOT_OPTION(FlightProfiles_LabelTextColor));
    page.Font("Label Font", DRAVIK_PLOT_OPTION(FlightProfiles_LabelFont));
    page.Color("Callout Line Color", DRAVIK_PLOT_OPTION(FlightProfiles_CalloutColor));
    page.Width("Callout Line Width", DRAVIK_PLOT_OPTION(FlightProfiles_CalloutWidth));
    page.Space();
    page.CheckBox("Show Arrows", DRAVIK_PLOT_OPTION(FlightProfiles_ShowArrows));
    page.Color("Editing Arrow Color", DRAVIK_PLOT_OPTION(FlightProfiles_ArrowColor_Editing));
    page.Color("Normal Arrow Color", DRAVIK_PLOT_OPTION(FlightProfiles_ArrowColor_Normal));
    page.Color("Background Arrow Color", DRAVIK_PLOT_OPTION(FlightProfiles_ArrowColor_Background));
    // The arrow size uses the same helper as the line widths, so it too is in millimeters and held
    // to the same limits.
    page.Width("Arrow Size", DRAVIK_PLOT_OPTION(FlightProfiles_ArrowSize));
    page.Width("Arrow Line Width", DRAVIK_PLOT_OPTION(FlightProfiles_ArrowLineWidth));
    page.Space();
    page.CheckBox("Show Flight Dispersion Boundaries",
                  DRAVIK_PLOT_OPTION(FlightProfiles_ShowDispersionBoundaries));
    page.Color("Editing Boundary Color",
               DRAVIK_PLOT_OPTION(FlightProfiles_DispersionBoundaries_Color_Editing));
    page.Color("Normal Boundary Color", DRAVIK_PLOT_OPTION(FlightProfiles_DispersionBoundaries_Color_Normal));
    page.Color("Background Boundary Color",
               DRAVIK_PLOT_OPTION(FlightProfiles_DispersionBoundaries_Color_Background));
    page.Width("Boundary Line Width", DRAVIK_PLOT_OPTION(FlightProfiles_DispersionBoundaries_LineWidth));
}

void MilitaryOperatingAreasStyle(RowsPage &page) {
    page.Color("Editing Color", DRAVIK_PLOT_OPTION(MilitaryOperatingAreas_Color_Editing));
    page.Color("Normal Color", DRAVIK_PLOT_OPTION(MilitaryOperatingAreas_Color_Normal));
    page.Color("Background Color", DRAVIK_PLOT_OPTION(MilitaryOperatingAreas_Color_Background));
    page.Width("Line Width", DRAVIK_PLOT_OPTION(MilitaryOperatingAreas_LineWidth));
    page.Space();
    page.CheckBox("Label", DRAVIK_PLOT_OPTION(MilitaryOperatingAreas_Label));
    page.Font("Label Font", DRAVIK_PLOT_OPTION(MilitaryOperatingAreas_LabelFont));
}

// The centerline and the edges are styled apart, and only the edges have a choice of line pattern.
// The text of the labels is not set here but on the page of training route labels.
void MilitaryTrainingRoutesStyle(RowsPage &page) {
    page.Color("Editing Color (Centerline)",
               DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_CenterlineColor_Editing));
    page.Color("Normal Color (Centerline)",
               DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_CenterlineColor_Normal));
    page.Color("Background Color (Centerline)",
               DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_CenterlineColor_Background));
    page.Width("Line Width (Centerline)", DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_CenterlineLineWidth));
    page.Space();
    page.Color("Editing Color (Edges)", DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_EdgeColor_Editing));
    page.Color("Normal Color (Edges)", DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_EdgeColor_Normal));
    page.Color("Background Color (Edges)", DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_EdgeColor_Background));
    page.Width("Line Width (Edges)", DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_EdgeLineWidth));
    page.Pattern("Line Pattern (Edges)", DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_EdgeLinePattern));
    page.Space();
    page.CheckBox("Show Labels", DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_ShowLabels));
    page.Color("Label Text Color", DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_LabelTextColor));
    page.Font("Label Font", DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_LabelFont));
    page.Color("Callout Line Color", DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_CalloutColor));
    page.Width("Callout Line Width", DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_CalloutWidth));
}

// Four parts of an attack run, each with its own colors for the three states. The center of the
// firing volume is a point and has a symbol; the other three are lines and have a width instead.
void AttackRunsStyle(RowsPage &page) {
    page.Symbol("Symbol (Firing Volume Center)", DRAVIK_PLOT_OPTION(AttackRuns_FiringVolumeCenterSymbol));
    page.Color("Editing Color (Firing Volume Center)",
               DRAVIK_PLOT_OPTION(AttackRuns_FiringVolumeCenterColor_Editing));
    page.Color("Normal Color (Firing Volume Center)",
               DRAVIK_PLOT_OPTION(AttackRuns_FiringVolumeCenterColor_Normal));
    page.Color("Background Color (Firing Volume Center)",
               DRAVIK_PLOT_OPTION(AttackRuns_FiringVolumeCenterColor_Background));
    page.Space();
    page.Color("Editing Color (Nominal Attack Vector)",
               DRAVIK_PLOT_OPTION(AttackRuns_NominalAttackVectorColor_Editing));
    page.Color("Normal Color (Nominal Attack Vector)",
               DRAVIK_PLOT_OPTION(AttackRuns_NominalAttackVectorColor_Normal));
    page.Color("Background Color (Nominal Attack Vector)",
               DRAVIK_PLOT_OPTION(AttackRuns_NominalAttackVectorColor_Background));
    page.Width("Line Width (Nominal Attack Vector)",
               DRAVIK_PLOT_OPTION(AttackRuns_NominalAttackVectorLineWidth));
    page.Space();
    page.Color("Editing Color (Nominal Firing Range)",
               DRAVIK_PLOT_OPTION(AttackRuns_NominalFiringRangeColor_Editing));
    page.Color("Normal Color (Nominal Firing Range)",
               DRAVIK_PLOT_OPTION(AttackRuns_NominalFiringRangeColor_Normal));
    page.Color("Background Color (Nominal Firing Range)",
               DRAVIK_PLOT_OPTION(AttackRuns_NominalFiringRangeColor_Background));
    page.Width("Line Width (Nominal Firing Range)",
               DRAVIK_PLOT_OPTION(AttackRuns_NominalFiringRangeLineWidth));
    page.Space();
    page.Color("Editing Color (Firing Volume Edges)",
               DRAVIK_PLOT_OPTION(AttackRuns_FiringVolumeEdgesColor_Editing));
    page.Color("Normal Color (Firing Volume Edges)",
               DRAVIK_PLOT_OPTION(AttackRuns_FiringVolumeEdgesColor_Normal));
    page.Color("Background Color (Firing Volume Edges)",
               DRAVIK_PLOT_OPTION(AttackRuns_FiringVolumeEdgesColor_Background));
    page.Width("Line Width (Firing Volume Edges)", DRAVIK_PLOT_OPTION(AttackRuns_FiringVolumeEdgesLineWidth));
}

// The manual points have only an editing color here, without the normal and background colors
// other objects have. The two areas are filled, so each has an opacity beside its color.
void ElevationEditingStyle(RowsPage &page) {
    page.Symbol("Manual Data Point Symbol", DRAVIK_PLOT_OPTION(Elevation_Points_Symbol));
    page.Color("Point Editing Color", DRAVIK_PLOT_OPTION(Elevation_Points_Color_Editing));
    page.Space();
    page.CheckBox("Label Manual Data Points", DRAVIK_PLOT_OPTION(Elevation_Points_Label));
    page.Font("Manual Data Point Label Font", DRAVIK_PLOT_OPTION(Elevation_Points_LabelFont));
    page.Space();
    page.Color("Data Source Area Fill Color", DRAVIK_PLOT_OPTION(Elevation_DataSourceArea_FillColor));
    page.Opacity("Data Source Area Fill Opacity", DRAVIK_PLOT_OPTION(Elevation_DataSourceArea_FillOpacity));
    page.Space();
    page.Color("Elevation Grid Area Fill Color", DRAVIK_PLOT_OPTION(Elevation_GridArea_FillColor));
    page.Opacity("Elevation Grid Area Fill Opacity", DRAVIK_PLOT_OPTION(Elevation_GridArea_FillOpacity));
}

// The secondary count is for each gap between primary contours and not for the whole map: four
// primary levels with one secondary contour between each pair make three more, seven in all. The
// primary number is approximate, as its label says, so the total can differ.
void ElevationContoursStyle(RowsPage &page) {
    page.PrimaryCount("Approximate Number of Primary Contours",
                      DRAVIK_PLOT_OPTION(Elevation_NumPrimaryContourLevels));
    page.SecondaryCount("Number of Secondary Contours",
                        DRAVIK_PLOT_OPTION(Elevation_NumSecondaryContourLevels));
    page.Space();
    page.Color("Primary Contour Color", DRAVIK_PLOT_OPTION(Elevation_PrimaryContourColor));
    page.Color("Secondary Contour Color", DRAVIK_PLOT_OPTION(Elevation_SecondaryContourColor));
    page.Space();
    page.ContourWidth("Primary Contour Width",
                      DRAVIK_PLOT_OPTION(Elevation_PrimaryContourThicknessInMillimeters));
    page.ContourWidth("Secondary Contour Width",
                      DRAVIK_PLOT_OPTION(Elevation_SecondaryContourThicknessInMillimeters));
    page.Space();
    page.CheckBox("Label Primary Contours", DRAVIK_PLOT_OPTION(Elevation_LabelContours));
    page.Font("Contour Label Font", DRAVIK_PLOT_OPTION(Elevation_ContourLabelFont));
    page.Space();
    page.CheckBox("Smooth Contours", DRAVIK_PLOT_OPTION(Elevation_SmoothContours));
}

void ImpedanceEditingStyle(RowsPage &page) {
    // The first point of a polygon has a symbol of its own, so that it can be told from the points
    // that follow; the editing color is shared by both.
    page.Symbol("Symbol for Initial Polygon Points", DRAVIK_PLOT_OPTION(Impedance_Points_Initial_Symbol));
    page.Symbol("Symbol for Subsequent Polygon Points",
                DRAVIK_PLOT_OPTION(Impedance_Points_Subsequent_Symbol));
    page.Color("Point Editing Color", DRAVIK_PLOT_OPTION(Impedance_Points_Color_Editing));
    page.Space();
    page.CheckBox("Show Polygon Direction Using Arrows", DRAVIK_PLOT_OPTION(Impedance_ShowArrows));
    page.Color("Arrow Color", DRAVIK_PLOT_OPTION(Impedance_ArrowColor));
    page.Space();
    page.Color("Data Source Area Fill Color", DRAVIK_PLOT_OPTION(Impedance_DataSourceArea_FillColor));
    page.Opacity("Data Source Area Fill Opacity", DRAVIK_PLOT_OPTION(Impedance_DataSourceArea_FillOpacity));
    page.Space();
    page.Color("Ground Impedance Grid Area Fill Color", DRAVIK_PLOT_OPTION(Impedance_GridArea_FillColor));
    page.Opacity("Ground Impedance Grid Area Fill Opacity",
                 DRAVIK_PLOT_OPTION(Impedance_GridArea_FillOpacity));
}

// The subgrid rows exist only for Orvat cases; the page copies them all the same.
void GridStyle(RowsPage &page) {
    page.Section("Primary Grid");
    page.Color("Grid Area Fill Color", DRAVIK_PLOT_OPTION(Grid_GridArea_FillColor));
    page.Opacity("Grid Area Fill Opacity", DRAVIK_PLOT_OPTION(Grid_GridArea_FillOpacity));
    // The heading and the two rows below it each carry the rule separately. Leaving it off one of
    // them would make that one appear for cases without Orvat.
    page.Section("Subgrids", page.OrvatOnly());
    page.Color("Subgrid Edges Color", DRAVIK_PLOT_OPTION(Grid_Subgrid_BorderColor))
        .ShowWhen(page.OrvatOnly());
    page.ContourWidth("Subgrid Edges Width", DRAVIK_PLOT_OPTION(Grid_Subgrid_BorderWidth))
        .ShowWhen(page.OrvatOnly());
}

// The switch comes last in the definition but encloses the three rows above it. The dialog adds
// this page only for cases whose models include Orvat, so the rows need no rule of their own.
void NoiseSignificanceBoundaryOptions(RowsPage &page) {
    page.Color("Color", DRAVIK_PLOT_OPTION(NoiseSignificanceBoundary_Color));
    page.Width("Line Width", DRAVIK_PLOT_OPTION(NoiseSignificanceBoundary_LineWidth));
    page.Pattern("Line Pattern", DRAVIK_PLOT_OPTION(NoiseSignificanceBoundary_LinePattern));
    page.Switch("Show Orvat Noise Significance Boundary", DRAVIK_PLOT_OPTION(NoiseSignificanceBoundary_Show));
}

// All seven templates are on the page whichever noise models the case uses, and all offer the
// symbols of a flight profile point.
void FlightProfileLabels(RowsPage &page) {
    page.OfferSymbols(&FlightProfilePointSymbols);
    page.Template("Label, Tessam Fixed Wing", DRAVIK_PLOT_OPTION(FlightProfiles_LabelText_TessamFixedWing));
    page.Template("Label, Tessam Helicopter", DRAVIK_PLOT_OPTION(FlightProfiles_LabelText_TessamHelicopter));
    page.Template("Label, Kaldo", DRAVIK_PLOT_OPTION(FlightProfiles_LabelText_Kaldo));
    page.Template("Label, Orvat Fixed Wing", DRAVIK_PLOT_OPTION(FlightProfiles_LabelText_Orvat_FixedWing));
    page.Template("Label, Orvat Vectored Thrust",
                  DRAVIK_PLOT_OPTION(FlightProfiles_LabelText_Orvat_FixedWingVectoredThrust));
    page.Template("Label, Orvat Helicopter", DRAVIK_PLOT_OPTION(FlightProfiles_LabelText_Orvat_Helicopter));
    page.Template("Label, Orvat Tilt-rotor", DRAVIK_PLOT_OPTION(FlightProfiles_LabelText_Orvat_TiltRotor));
}

void MilitaryTrainingRouteLabels(RowsPage &page) {
    page.OfferSymbols(&TrainingRoutePointSymbols);
    page.Template("Label", DRAVIK_PLOT_OPTION(MilitaryTrainingRoutes_LabelText));
}

#undef DRAVIK_PLOT_OPTION

// A page of the rows its definition states.
template <void (*Define)(RowsPage &)> class DefinedRowsPage : public RowsPage {
public:
    // The base is complete when the definition runs, so the definition can use every helper of the
    // page. As the function is a template argument, each page gets a class of its own without any
    // code of its own.
    DefinedRowsPage(Dravik_Case &aCase, const KV_String &title, Dravik_CaseDialogBoxPage_Abstract *parent)
        : RowsPage(aCase, title, parent) {
        Define(*this);
    }
};
using CaseDialogBoxPage_FlightProfileLabels = DefinedRowsPage<&FlightProfileLabels>;
using CaseDialogBoxPage_MilitaryTrainingRouteLabels = DefinedRowsPage<&MilitaryTrainingRouteLabels>;
using CaseDialogBoxPage_Style_PointsOfInterest = DefinedRowsPage<&PointsOfInterestStyle>;
using CaseDialogBoxPage_Style_NavAids = DefinedRowsPage<&NavAidsStyle>;
using CaseDialogBoxPage_Style_Targets = DefinedRowsPage<&TargetsStyle>;
using CaseDialogBoxPage_Style_Waypoints = DefinedRowsPage<&WaypointsStyle>;
using CaseDialogBoxPage_Style_Radials = DefinedRowsPage<&RadialsStyle>;
using CaseDialogBoxPage_Style_Arcs = DefinedRowsPage<&ArcsStyle>;
using CaseDialogBoxPage_Style_AvoidanceAreas = DefinedRowsPage<&AvoidanceAreasStyle>;
using CaseDialogBoxPage_Style_VTOLPads = DefinedRowsPage<&VTOLPadsStyle>;
using CaseDialogBoxPage_Style_StaticPads = DefinedRowsPage<&StaticPadsStyle>;
using CaseDialogBoxPage_Style_Runways = DefinedRowsPage<&RunwaysStyle>;
using CaseDialogBoxPage_Style_FlightTracks = DefinedRowsPage<&FlightTracksStyle>;
using CaseDialogBoxPage_Style_FlightProfiles = DefinedRowsPage<&FlightProfilesStyle>;
using CaseDialogBoxPage_Style_MilitaryOperatingAreas = DefinedRowsPage<&MilitaryOperatingAreasStyle>;
using CaseDialogBoxPage_Style_MilitaryTrainingRoute = DefinedRowsPage<&MilitaryTrainingRoutesStyle>;
using CaseDialogBoxPage_Style_AttackRun = DefinedRowsPage<&AttackRunsStyle>;
using CaseDialogBoxPage_Style_Elevation_Editing = DefinedRowsPage<&ElevationEditingStyle>;
using CaseDialogBoxPage_Style_Elevation_Contours = DefinedRowsPage<&ElevationContoursStyle>;
using CaseDialogBoxPage_Style_Impedance_Editing = DefinedRowsPage<&ImpedanceEditingStyle>;
using CaseDialogBoxPage_Style_Grid = DefinedRowsPage<&GridStyle>;
using CaseDialogBoxPage_NoiseSignificanceBoundary = DefinedRowsPage<&NoiseSignificanceBoundaryOptions>;

// ---- Ground impedance contours ----

KV_String ImpedanceColumnTitle() {
    // Takes the name of the units from the current case and not from the working copy. Impedance
    // is not among the categories on the units page, so that page cannot make the two differ while
    // the dialog is open.
    return "Impedance (" +
           Dravik_GetMetrics(*Dravik_GetCurrentCase())->GetUnits_Impedance().GetDefaultUnitsName() + ")";
}

// Edits a list instead of single fields, so it does not use the form rows: the grid loads and
// saves the whole list of contour levels at once.
class CaseDialogBoxPage_Style_Impedance_Contours : public Dravik_CaseDialogBoxPage_Abstract {
public:
    CaseDialogBoxPage_Style_Impedance_Contours(Dravik_Case &aCase, const KV_String &title,
                                               Dravik_CaseDialogBoxPage_Abstract *parent)
        : Dravik_CaseDialogBoxPage_Abstract(aCase, title, parent) {
        // Each column is tied to a member of the contour and given the value a new row starts with
        // where one is stated: gray for the fill and 100 percent for the opacity. The grid itself
        // is made later, from these descriptors.
        Columns.Add<Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance>(&Contour::Impedance,
                                                                                  ImpedanceColumnTitle());
        Columns.Add<KVF_StandardGridColumn_Color>(&Contour::FillColor, "Fill Color", KVR_Gray);
        Columns.Add<KVF_StandardGridColumn_FloatInput>(&Contour::FillOpacity, "Fill Opacity (%)", 100.0, 4,
                                                       PlotOptions::PercentLimits.Lowest,
                                                       PlotOptions::PercentLimits.Highest);
    }

    // The members of this class are destroyed before the base class's destructor runs. A client
    // left for the base to delete would for a moment refer to columns that no longer exist.
    ~CaseDialogBoxPage_Style_Impedance_Contours() override {
        // The grid's columns refer to the descriptors: the client goes first.
        ForgetAndDeleteClient();
    }

    void AddClientControls(KVF_ColumnGlyph *column) override {
        // The grid is given the page's own column descriptors, and its inner standard grid takes
        // its columns from them below. This is the tie that makes the destructor remove the client
        // first.
        Control_Contours = new ContoursGrid(
            Columns, KVF_SimpleGrid_AddButton | KVF_SimpleGrid_DeleteButton | KVF_SimpleGrid_MoveRowButtons,
            KVF_SimpleGridGlyph::ButtonsBelow);
        Control_Contours->Initialize();
        Control_Contours->AccessStandardGrid()->SetShowRowHeader(false);
        Columns.AddTo(*Control_Contours->AccessStandardGrid());
        AddStandardControl(column, Control_Contours, "Contours:");
    }

    void LoadControls() const override {
        Control_Contours->SetValue(Dravik_GetPlotOptions(GetCase())->GetImpedance_Contours());
    }

    void SaveControls() override {
        Dravik_GetPlotOptions(GetCase())->SetImpedance_Contours(Control_Contours->GetValue());
    }

    void CopyPageOptions(Dravik_Case &fromCase, Dravik_Case &toCase) override {
        // The list is copied out of the source case before the target is changed, so what the
        // setter receives does not depend on either case.
        const PlotOptions::ImpedanceContourList levels =
            Dravik_GetPlotOptions(fromCase)->GetImpedance_Contours();
        Dravik_GetPlotOptions(toCase)->SetImpedance_Contours(levels);
    }

private:
    using Contour = PlotOptions::Impedance_ContourInfoStruct;
    using ContoursGrid = KVF_ListGridGlyph<Contour, PlotOptions::ImpedanceContourList>;

    // The page first gives up its pointer, so that nothing deletes the client a second time. Only
    // a client without a parent is deleted here; one that has been placed in a dialog is left to
    // its parent.
    void ForgetAndDeleteClient() {
        if (!HasClient())
            return;
        KVF_Glyph *client = GetClient();
        ForgetClient();
        if (!client->GetParent())
            delete client;
    }

    // Must live as long as the grid built from it.
    KVF_ListGridColumns<Contour> Columns;
    ContoursGrid *Control_Contours = nullptr;
};

// ---- Map annotations of one chunk type ----

class CaseDialogBoxPage_Annotations_ChunkType : public Dravik_CaseDialogBoxPage_Abstract {
public:
    // One instance of this class is added for each type of object that can be shown; the id is all
    // that distinguishes them, and it is the key under which the plot options keep the filter.
    CaseDialogBoxPage_Annotations_ChunkType(Dravik_Case &aCase, const KV_String &title,
                                            Dravik_CaseDialogBoxPage_Abstract *parent, const KV_UID &typeId)
        : Dravik_CaseDialogBoxPage_Abstract(aCase, title, parent), ChunkTypeId(typeId) {}

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Control_Filter = new Dravik_FilteringOptionsEditingGlyph(ChunkTypeId, GetCase(),
                                                                 DefaultFilter_PassNone, "display", "");
        const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(ChunkTypeId);
        // An id without a type raises the assertion, but the page is still usable if execution
        // goes on: the type's name is then merely missing from the three labels.
        KV_AssertText(type, "AnnotatingChunkType", SourceFile);
        // With the plural "targets" the suffix is "targets on all maps", and the first choice
        // reads "Show no targets on all maps". The ampersands in the labels below mark the
        // keyboard letters n, a and f.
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
        // Copies the filter of this page's type only, so restoring one annotation page leaves the
        // filters of the other types alone.
        Dravik_GetPlotOptions(toCase)->SetMapAnnotationsFilterOptions(
            ChunkTypeId, Dravik_GetPlotOptions(fromCase)->GetMapAnnotationsFilterOptions(ChunkTypeId));
    }

private:
    KV_UID ChunkTypeId;
    Dravik_FilteringOptionsEditingGlyph *Control_Filter = nullptr;
};

// ---- Background ----

// A page of rows under their labels down the page, in the framework's plain form.
class ColumnRowsPage : public Dravik_CaseDialogBoxPage_Abstract {
public:
    using Dravik_CaseDialogBoxPage_Abstract::Dravik_CaseDialogBoxPage_Abstract;

    // Differs from RowsPage in its layout only: the rows stand in a column with their labels above
    // and not in a table.
    void AddClientControls(KVF_ColumnGlyph *column) override {
        KVF_FormColumnLayout layout(column);
        Rows.Build(layout, *Dravik_GetPlotOptions(GetCase()));
    }
    void LoadControls() const override { Rows.Load(*Dravik_GetPlotOptions(GetCase())); }
    void SaveControls() override { Rows.Save(*Dravik_GetPlotOptions(GetCase())); }
    void CopyPageOptions(Dravik_Case &fromCase, Dravik_Case &toCase) override {
        Rows.Copy(*Dravik_GetPlotOptions(fromCase), *Dravik_GetPlotOptions(toCase));
    }

protected:
    // The derived constructors add the rows; loading, saving and copying need nothing more from
    // them.
    KVF_FormRows<PlotOptions, KVF_FormColumnLayout> Rows;
};

class CaseDialogBoxPage_Background_Color : public ColumnRowsPage {
public:
    CaseDialogBoxPage_Background_Color(Dravik_Case &aCase, const KV_String &title,
                                       Dravik_CaseDialogBoxPage_Abstract *parent)
        : ColumnRowsPage(aCase, title, parent) {
        Rows.Add("Background color:", KVF_ColorRow(), &PlotOptions::GetBackgroundColor,
                 &PlotOptions::SetBackgroundColor);
    }
};

class CaseDialogBoxPage_Background_Overlays : public ColumnRowsPage {
public:
    CaseDialogBoxPage_Background_Overlays(Dravik_Case &aCase, const KV_String &title,
                                          Dravik_CaseDialogBoxPage_Abstract *parent)
        : ColumnRowsPage(aCase, title, parent) {
        // The list of layers is marked Within because it belongs inside the switch row added next,
        // whose factory fetches it with Get. The layers row therefore has to come first, and the
        // captured reference names the row held by Rows, which outlasts this constructor.
        auto &layers =
            Rows.Add("Layers", KVF_CustomRow<KVGISxKVF_MapLayerListInputGlyph>([] {
                         return new KVGISxKVF_MapLayerListInputGlyph;
                     }),
                     &PlotOptions::GetBackgroundMaps_Layers, &PlotOptions::SetBackgroundMaps_Layers)
                .Within();
        Rows.Add(KV_String(),
                 KVF_SwitchRow(
                     "Show background layers", [&layers] { return layers.Get(); },
                     KVF_GetSizeMetric(KVF_SizeMetric_Space16).y),
                 &PlotOptions::GetBackgroundMaps_Show, &PlotOptions::SetBackgroundMaps_Show);
    }
};

// ---- The dialog ----

class CaseDialogBox : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    // Keeps a reference to the working copy and hands it to every page, so the copy must outlive
    // the dialog. Whether the case has Orvat is found once, before the pages are made.
    explicit CaseDialogBox(Dravik_Case &workingCase)
        : KVF_PLUGIN_OptionsHierarchyDialogBox("Dravik Case Options"), WorkingCase(workingCase) {
        SetUserConfigurationFolder(
            KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("DravikCaseOptionsDialogBox"));
        AddHelpTopic("Dravik_CaseOptionsDialogBox_id", 0);
        const bool orvat = ContainsOrvat(WorkingCase);
        BuildPageTree(orvat);
    }
    ~CaseDialogBox() override = default;

    // The pages save only into the working copy, which reaches the current case after the dialog
    // has closed, so applying in between would change nothing the user could see.
    bool Cust_ShowApplyButton() const override { return false; }

private:
    // Makes a page on the working copy, gives it its help topic and adds it to the dialog. It
    // returns the page so that a heading can be passed on as the parent of later ones. Further
    // arguments follow the usual three, as with the type id of the annotation pages.
    template <class Page, class... Extra>
    Page *Add(const KV_String &title, Dravik_CaseDialogBoxPage_Abstract *parent, const char *helpTopic,
              Extra &&...extra) {
        auto *page = new Page(WorkingCase, title, parent, std::forward<Extra>(extra)...);
        page->AddHelpTopic(helpTopic, 0);
        AddPage(page);
        return page;
    }

    // A type that is not registered, and so null, does not apply. Testing this first lets callers
    // go on to use the pointer once the answer is true.
    static bool Applies(const Dravik_ChunkType *type) {
        return type && type->ApplicableToCurrentlySelectedNoiseModels();
    }

    // Adds the pages in the order in which they are listed here. A heading must be made before its
    // children, since they take its pointer as their parent.
    void BuildPageTree(bool orvat) {
        Add<CaseDialogBoxPage_CoordinateSystem>("Coordinate System", nullptr,
                                                "Dravik_CaseCoordinateSystem_id");
        Add<CaseDialogBoxPage_PhysicalUnits>("Units", nullptr, "Dravik_CaseUnits_id");
        // Tracks, profiles and routes are asked for once, because the answer for profiles is
        // needed for two pages.
        const bool tracks = Applies(Dravik_GetFlightTrackChunkType());
        const bool profiles = Applies(Dravik_GetFlightProfileChunkType());
        const bool routes = Applies(Dravik_GetMilitaryTrainingRouteChunkType());
        // The Add helper does not fit these pages: their constructor takes the kind of table
        // instead of a title and sets the help topic itself.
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
        // One line of the tables below: the type that decides whether the page is wanted, its
        // title, and a function that makes it. The functions have the same signature for every
        // page class, which lets one loop add them all.
        struct StylePage {
            const Dravik_ChunkType *Type;
            const char *Title;
            Dravik_CaseDialogBoxPage_Abstract *(*Make)(Dravik_Case &, const KV_String &,
                                                       Dravik_CaseDialogBoxPage_Abstract *);
        };
        // Turns a page class into a function that makes such a page. The pointer passed in only
        // names the class and is never used, so it can be null. The inner lambda captures nothing,
        // and the plus sign converts it to the plain function pointer that StylePage holds.
        auto make = []<class Page>(Page *) {
            return +[](Dravik_Case &c, const KV_String &t,
                       Dravik_CaseDialogBoxPage_Abstract *p) -> Dravik_CaseDialogBoxPage_Abstract * {
                return new Page(c, t, p);
            };
        };
        // Tests the type before calling the function, so a page that does not apply is not even
        // constructed. The help topic is the same for all of them.
        auto addStyle = [&](const StylePage &page) {
            if (!Applies(page.Type))
                return;
            Dravik_CaseDialogBoxPage_Abstract *made = page.Make(WorkingCase, page.Title, style);
            made->AddHelpTopic(MapStyleHelpTopic, 0);
            AddPage(made);
        };
        // The order of the lines is the order of the pages. The list is cut in two so that pages
        // from the extension function come directly after the flight profile style, or after the
        // last page before it when profiles do not apply.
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
        // The extension is optional, so an empty function is passed over. It gets the working
        // case, the dialog and the style heading, and can thus add pages of its own under that
        // heading.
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
        // The heading and its two pages come and go together. The heading is needed as their
        // parent, so it is made first; ground impedance below is handled in the same way.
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
        // Added for every case, as it depends on no type of object; within the page the subgrid
        // rows have a rule of their own.
        Add<CaseDialogBoxPage_Style_Grid>("Grid Style", style, MapStyleHelpTopic);

        const char *const annotationsHelp = "Dravik_AnnotatingMapsWithObjects_id";
        auto *annotations = Add<CaseDialogBoxPage_Annotations>("Show On All Maps", nullptr, annotationsHelp);
        // Goes through all registered types, so a newly registered one gets its page without a
        // change here, provided it applies to the noise models and can be drawn on a map. Applies
        // comes first in the test, as it also guards the use of the pointer after it.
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

    // Owned by the function that opens the dialog, which declares it before the dialog and so
    // destroys it afterwards.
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
    // Read after the case has been changed, and therefore the new projection. This is why the
    // function has to be called after the working copy has replaced the current case.
    const KVGIS_CoordinateSystem after = Dravik_GetPicture().GetProjectionCoordinateSystem();
    Dravik_GISPictureGlyph *glyph = Dravik_GetGISPictureGlyph();
    // Without a map, without a box taken earlier or with an equivalent projection there is nothing
    // to move. Leaving early also spares an unchanged view a needless transformation, which could
    // shift it slightly.
    if (!glyph || !box || after.TransformationallyEqual(before))
        return;
    KVPIC_BBox moved;
    try {
        // A transformation that fails with the library's exception ends the attempt quietly,
        // because the options have been applied by now and only the view is at stake.
        moved = KVGIS_TransformBoundingBox(*box, before, after);
    } catch (const KV_Exception &) {
        return;
    }
    // A transformation can also fail without an exception and give infinite or undefined numbers,
    // or a box without extent. Such a box is refused too, since the map could not show it.
    if (!std::isfinite(moved.x) || !std::isfinite(moved.y) || !std::isfinite(moved.width) ||
        !std::isfinite(moved.height) || moved.width <= 0 || moved.height <= 0)
        return;
    glyph->GotoView(moved);
}

// A coordinate system chosen that shows objects of the case beyond its fields (always a zone far
// from the site) says so, naming them, before it takes effect: OK applies the options, Cancel
// leaves the case as it was. Objects the old system already showed beyond are named too.
bool WarnedOfObjectsBeyondTheCoordinateSystem(Dravik_Case &current, Dravik_Case &working) {
    const Dravik_Chunk_Metrics *before = Dravik_GetMetrics(current);
    const Dravik_Chunk_Metrics *after = Dravik_GetMetrics(working);
    // True means go on. A case without metrics gives nothing to compare, and an equivalent
    // coordinate system changes nothing that is shown, so in both events no question is asked.
    if (!before || !after ||
        after->GetCurrentCoordinateSystem().TransformationallyEqual(before->GetCurrentCoordinateSystem()))
        return true;
    // The objects are looked for in the working copy, as it already has the new system while the
    // current case still has the old one.
    const KV_String text = Dravik_ObjectsBeyondCoordinateFieldsText(
        working, "The coordinate system chosen cannot show every object of the case.",
        Dravik_GetObjectsBeyondCoordinateFields(working));
    // An empty text means that no object lies beyond the fields, and the change goes through
    // without a question.
    if (text.IsEmpty())
        return true;
    // Cancel is given as the default answer, and any answer other than OK counts as a refusal.
    return Dravik_GetCaseUserInterface().AskOKOrCancel(
               text + "\n\nChoose OK to use this coordinate system, or Cancel to leave the case as it was.",
               "Objects Outside the Coordinate System", Dravik_NoticeType::Warning,
               Dravik_Answer::Cancel) == Dravik_Answer::OK;
}

} // namespace

// ---- Page base ----

Dravik_CaseDialogBoxPage_Abstract::Dravik_CaseDialogBoxPage_Abstract(
    Dravik_Case &aCase, const KV_String &title, Dravik_CaseDialogBoxPage_Abstract *parentPage)
    : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(KV_String(), title, parentPage), Case(aCase) {}

Dravik_CaseDialogBoxPage_Abstract::~Dravik_CaseDialogBoxPage_Abstract() = default;

// Takes this page's options back to those of the current case, which stays unchanged while the
// dialog is open; the other pages keep their edits. Only the page's case is changed here, not the
// controls.
void Dravik_CaseDialogBoxPage_Abstract::RestoreData() {
    CopyPageOptions(*Dravik_GetCurrentCase(), Case);
}

// Copies nothing, which is right for heading pages. A page that has options must override it, or
// RestoreData would have no effect on that page.
void Dravik_CaseDialogBoxPage_Abstract::CopyPageOptions(Dravik_Case &, Dravik_Case &) {}

void Dravik_CaseOptionsDialogBox_SetExtensionPage_AfterFlightProfileStyle(
    Dravik_CaseOptionsDialogBox_RegisterPageFunType registerPages) {
    // There is room for one function only. A second registration raises the assertion and, where
    // execution goes on, replaces the first. To have an effect it must be made before the dialog
    // is constructed, as the page tree is built then.
    KV_AssertText(RegisterPageFun_AfterFlightProfileStyle().IsEmpty(),
                  "not RegisterPageFun_AfterFlightProfileStyle", SourceFile);
    RegisterPageFun_AfterFlightProfileStyle() = registerPages;
}

void Dravik_DisplayCaseOptionsDialogBox(const KV_String &initialPageName) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    // The selected control, the projection and the view box are all noted before the dialog opens,
    // because each can be different once the options have been applied.
    const Dravik_SelectedControlId focused = Dravik_GetCurrentlySelectedControlId();
    const KVGIS_CoordinateSystem projection = Dravik_GetPicture().GetProjectionCoordinateSystem();
    const std::optional<KVPIC_BBox> viewBox = CurrentViewBox();
    // Every edit goes into this copy, so the current case is not touched until the copy is written
    // back below.
    Dravik_Case workingCase;
    workingCase.Copy(*Dravik_GetCurrentCase());
    {
        // The block destroys the dialog, and its pages with it, before the working copy is
        // examined and written back.
        CaseDialogBox dialog(workingCase);
        // An empty name leaves the choice of the first page to the dialog.
        if (!initialPageName.IsEmpty())
            dialog.SetInitialPage(initialPageName);
        // No result is looked at, so whatever gets past this call is treated as accepted.
        dialog.Run();
    }
    // A refusal drops the working copy. The user action is still closed and the selected control
    // restored, just as on the other path, so that the notes before and after stay paired.
    if (!WarnedOfObjectsBeyondTheCoordinateSystem(*Dravik_GetCurrentCase(), workingCase)) {
        Dravik_NoteUserAction_After(Dravik_UserAction_Command);
        Dravik_SetSelectedControl(focused);
        return;
    }
    // Replaces the whole case and not only the options the pages edit; this is sound because the
    // working copy began as a full copy of the same case.
    Dravik_GetCurrentCase()->Copy(workingCase);
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
    Dravik_SetSelectedControl(focused);
    // Comes last because it compares the projection noted at the start with the one now in force,
    // which is new only after the copy above.
    KeepGroundInView(projection, viewBox);
}
