/*
 * PointOptionsGridGlyph::SetValue gives both cells of a row their own copy of the point's segment,
 * and each cell's dialog edits only that copy. GetValue merges them again, taking the location
 * fields from one cell and the text fields from the other. EditorColumn links the grid's untyped
 * glyphs to the typed editors. Rows may run against the segment order, so segments are reached
 * through SegmentIndex. The initial focus is set by a queued action, after the grid has been
 * built.
 */
#pragma once
// The one mechanism behind the point label editors of flight profiles and training routes: a grid
// of one row per point with a "Label Location" and a "Label Text" cell, each a read-only summary
// whose popup button opens a small OK/Cancel dialog. The two editors differ only in their words,
// their segment class and the order of their rows, which a traits class gives; everything else is
// written once here. A cell changes its value only when its dialog ends with OK.
//
// Traits provide: Owner (the chunk), Segment, SegmentArray, Value (the cell value with Segment,
// PointName and the owner pointer read by GetOwner), the texts and help topics of the dialogs,
// the text alternatives and how a row names its point.

#include "Dravik_Model.h"
#include "Dravik_PointLabelFields.h"

#include "KV_StringSymbolReplacer.h"

#include "KVF_ActionQueue.h"
#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardGridGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextWithSymbolsInputGlyph.h"
#include "KVF_UnlimitedSize.h"
#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_StringStream.h"

#include <memory>
#include <utility>

namespace dravik_point_labels {

inline constexpr char SourceFile[] = "editor/ui/views/Dravik_PointLabelOptionsEditing";
// The most of a manual text a cell shows.
inline constexpr int32_t MaxSummaryLength = 250;
// A single byte, the degree sign in Latin-1 and Windows-1252; UTF-8 would need two bytes.
inline const char *const DegreeSign = "\xB0";

// The dialog's title: the words, the point's name (quoted when the traits ask) and the owner.
template <class Traits> KV_String DialogTitle(const char *words, const typename Traits::Value &value) {
    KV_String title(words);
    title.Append(Traits::QuotePointName ? "\"" : "");
    title.Append(value.PointName);
    title.Append(Traits::QuotePointName ? "\"" : "");
    title.Append(Traits::OwnerWords);
    // The owner may be null, in which case the title ends with the owner words.
    if (const typename Traits::Owner *owner = Traits::GetOwner(value))
        title.Append(owner->GetInstanceName());
    return title;
}

// The caller names the layout folder, so the location and text dialogs can keep separate
// configurations.
template <class Traits> void SetUpDialog(KVF_SimpleDialogBox &dialog, const char *layoutFolder) {
    dialog.AddHelpTopic(Traits::HelpTopic, 0);
    dialog.SetUserConfigurationFolder(KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(layoutFolder));
}

// The limits of the point's label field under the key, as its declaration holds them.
template <class Traits> std::pair<double, double> LabelFieldLimits(const char *key) {
    // Reading the limits from the field's declaration keeps the dialog's number fields in line
    // with it. The key must match a declared field exactly; a key without one yields 0 to 0 after
    // the assertion. Callers unpack the pair as lowest, then highest.
    const auto *field = Traits::Segment::GetMapOptionFieldList().FindField(KV_String(key));
    KV_AssertText(field != nullptr, "a label field", SourceFile);
    return field ? std::pair{field->GetInfo().Lowest, field->GetInfo().Highest} : std::pair{0.0, 0.0};
}

// "Default", or the distance and direction of a manual location. A stored location that no
// alternative stands for shows as the default one.
template <class Traits> KV_String LocationSummary(const typename Traits::Segment &segment) {
    if (segment.GetLabelLocation() != Traits::Segment::LabelLocation_Manual)
        return "Default";
    KV_StringStream text;
    // Distance 5 and direction 90 read "5 mm at 90" followed by the degree sign. The "mm" is fixed
    // text here, while the dialog takes its unit from Dravik_LabelDistanceUnits, so a change of
    // unit has to touch both.
    text << segment.GetManualLabelLocation_Distance() << " mm at "
         << segment.GetManualLabelLocation_Direction() << " " << DegreeSign;
    return KV_String(text);
}

// One line: line feeds become blanks, carriage returns go, and at most the first 250 characters.
inline KV_String OneLineSummary(const KV_String &text) {
    // "Gate", carriage return, line feed, "A" becomes "Gate A". The length is tested after the
    // conversion, so 251 characters of which one is a carriage return are shown whole.
    KV_String line;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        const char c = text.GetCharPtr()[i];
        if (c == '\r')
            continue;
        // The temporary string made from the character lives until the end of this statement, so
        // the pointer is still valid while Append reads it.
        line.Append(c == '\n' ? " " : KV_String(c, 1).GetCharPtr());
    }
    return line.GetLength() > MaxSummaryLength ? line.Left(MaxSummaryLength) : line;
}

// The manual method is tested first because its summary is the user's own text and not a fixed
// one. An alternative without a Summary is passed over and ends as "Default", as does a method
// that no alternative has.
template <class Traits> KV_String TextSummary(const typename Traits::Segment &segment) {
    const int32_t method = segment.GetLabelTextMethod();
    if (method == Traits::ManualTextMethod)
        return OneLineSummary(segment.GetManualLabelText());
    for (const auto &alternative : Traits::TextAlternatives)
        if (alternative.Method == method && alternative.Summary)
            return alternative.Summary;
    return "Default";
}

// The cell that shows where a point's label stands.
template <class Traits>
class LabelLocationEditingGlyph : public KVF_TextRepresentedClientWithPopupButtonControlGlyph {
public:
    using Value = typename Traits::Value;

    explicit LabelLocationEditingGlyph(const Value &value)
        : KVF_TextRepresentedClientWithPopupButtonControlGlyph(10, 1), CellValue(value) {}

    void SetValue(const Value &value) {
        CellValue = value;
        SetLabelText(GenerateLabelFromValue());
    }
    const Value &GetValue() const { return CellValue; }
    KV_String GenerateLabelFromValue() const { return LocationSummary<Traits>(CellValue.Segment); }

    // The constructor only stores the value, so a cell that never gets a SetValue call receives
    // its first text here.
    void InitializeSelf() override {
        KVF_TextRepresentedClientWithPopupButtonControlGlyph::InitializeSelf();
        SetLabelText(GenerateLabelFromValue());
    }

    // Builds the dialog from the stored segment, runs it and then reads the controls back. The
    // reading has to happen in this scope, while the dialog that holds the controls still exists.
    // CellValue is not written before Run returns.
    void ProcessPopupButtonPressed() override {
        KVF_SimpleDialogBox dialog(DialogTitle<Traits>(Traits::LocationTitleWords, CellValue),
                                   KVF_StandardDialogBox::ButtonsBelowRight, false);
        SetUpDialog<Traits>(dialog, Traits::LocationLayoutFolder);
        auto *group = new KVF_ExclusiveAlternativeControlGroupGlyph;
        auto *table = new KVF_TableLayoutGlyph(2, 3, 1);
        table->AccessColumnFormatInfo(0).HorizontalJustification =
            KVF_Rectangle::HorizontalJustification_Right;
        const KVF_Color undefined(KVF_ColorMetric_Undefined);
        // The distance and direction fields each accept just the range that the segment's own
        // field declares.
        const auto [nearest, farthest] = LabelFieldLimits<Traits>("ManualLabelLocation_Distance");
        auto *distance = new KVF_FloatInputGlyph(Dravik_GetDefaultManualLabelDistance(), 4, nearest, farthest,
                                                 KVF_FloatInput_NoExponent);
        const auto [lowest, highest] = LabelFieldLimits<Traits>("ManualLabelLocation_Direction");
        auto *direction = new KVF_FloatInputGlyph(0.0, 4, lowest, highest, KVF_FloatInput_NoExponent);
        table->SetClient(0, 0, Traits::DistanceLabel, undefined, undefined);
        table->SetClient(0, 1, distance);
        table->SetClient(0, 2, KV_String("  ") + Dravik_LabelDistanceUnits, undefined, undefined);
        table->SetClient(1, 0, Traits::DirectionLabel, undefined, undefined);
        table->SetClient(1, 1, direction);
        table->SetClient(1, 2, KV_String("  ") + Dravik_LabelDirectionUnits, undefined, undefined);
        group->AddToBottom("Display label at default location", nullptr,
                           KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        group->AddToBottom("Display label at following location:", table,
                           KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        // The group's value is the position of an alternative in the order added: 0 is the default
        // location, 1 the manual one with the table. The reading after Run uses the same numbers,
        // so the two AddToBottom calls above must keep their order.
        group->SetValue(CellValue.Segment.GetLabelLocation() == Traits::Segment::LabelLocation_Manual ? 1
                                                                                                      : 0);
        // Both are loaded whichever choice is made, so a manual place survives the default one.
        distance->LoadStoredValue(CellValue.Segment.GetManualLabelLocation_Distance());
        direction->LoadStoredValue(CellValue.Segment.GetManualLabelLocation_Direction());
        dialog.AddToClientArea(group, KV_String());
        dialog.Run();
        CellValue.Segment.SetLabelLocation(group->GetValue() == 1 ? Traits::Segment::LabelLocation_Manual
                                                                  : Traits::Segment::LabelLocation_Default);
        // Distance and direction are stored even when the default location is chosen, so switching
        // from 5 mm at 90 degrees to the default keeps 5 and 90 for the next opening.
        CellValue.Segment.SetManualLabelLocation_Distance(distance->GetValue());
        CellValue.Segment.SetManualLabelLocation_Direction(direction->GetValue());
        SetLabelText(GenerateLabelFromValue());
    }

    KV_String Cust_GetButtonTooltipMessage() const override { return Traits::LocationTooltip; }
    bool Cust_ShowPopupOnClientClick() const override { return false; }

private:
    // Holds the whole segment, although this cell changes only the location fields; the text
    // fields in it are as old as the last SetValue.
    Value CellValue;
};

// The cell that shows what a point's label says.
template <class Traits>
class LabelTextEditingGlyph : public KVF_TextRepresentedClientWithPopupButtonControlGlyph {
public:
    using Value = typename Traits::Value;

    explicit LabelTextEditingGlyph(const Value &value)
        : KVF_TextRepresentedClientWithPopupButtonControlGlyph(10, 1), CellValue(value) {}

    void SetValue(const Value &value) {
        CellValue = value;
        SetLabelText(GenerateLabelFromValue());
    }
    const Value &GetValue() const { return CellValue; }
    KV_String GenerateLabelFromValue() const { return TextSummary<Traits>(CellValue.Segment); }

    void InitializeSelf() override {
        KVF_TextRepresentedClientWithPopupButtonControlGlyph::InitializeSelf();
        SetLabelText(GenerateLabelFromValue());
    }

    // Works like the location dialog, but the alternatives come from the traits table, and the
    // position in that table links a choice to its method.
    void ProcessPopupButtonPressed() override {
        KVF_SimpleDialogBox dialog(DialogTitle<Traits>(Traits::TextTitleWords, CellValue),
                                   KVF_StandardDialogBox::ButtonsBelowRight, false);
        SetUpDialog<Traits>(dialog, Traits::TextLayoutFolder);
        auto *group = new KVF_ExclusiveAlternativeControlGroupGlyph;
        // The line feeds are only a starting text; SetValue below replaces them with the stored
        // one.
        auto *text = new KVF_TextWithSymbolsInputGlyph("\n\n\n\n", KVF_TextEditGlyph::LineMode_MultiLine);
        text->AddSymbolInfo(Traits::Symbols());
        // The desired size follows the monitor's work area: 1920 by 1080 gives an edit field of
        // 640 by 270.
        const KV_Rectangle<int32_t> monitor = KVF_GetApplicationMonitorWorkspaceArea();
        text->AccessTextEditGlyph()->SetDesiredSize(KV_Point<int32_t>(monitor.width / 3, monitor.height / 4),
                                                    KV_Point<int32_t>(0, 0),
                                                    KV_Point<int32_t>(KVF_UnlimitedSize, KVF_UnlimitedSize));
        // An unmatched method leaves this at 0, so the traits must put the default alternative
        // first in their table.
        int32_t shown = 0;
        int32_t index = 0;
        for (const auto &alternative : Traits::TextAlternatives) {
            // Only the manual alternative carries the edit field; the others are plain choices.
            const bool manual = alternative.Method == Traits::ManualTextMethod;
            group->AddToBottom(alternative.Label, manual ? text : nullptr,
                               KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
            // A stored method that no alternative stands for shows the default one.
            if (alternative.Method == CellValue.Segment.GetLabelTextMethod())
                shown = index;
            ++index;
        }
        group->SetValue(shown);
        text->SetValue(CellValue.Segment.GetManualLabelText());
        dialog.AddToClientArea(group, KV_String());
        dialog.Run();
        // The chosen position leads back into the same table, so a value of 2 stores the method of
        // TextAlternatives[2]. A stored method that no alternative has is therefore replaced by
        // that of entry 0 if the user leaves the selection alone.
        CellValue.Segment.SetLabelTextMethod(static_cast<typename Traits::Segment::LabelTextMethodType>(
            Traits::TextAlternatives[group->GetValue()].Method));
        // The text is stored whichever method was chosen, so it is there again when the user
        // returns to the manual one.
        CellValue.Segment.SetManualLabelText(text->GetValue());
        SetLabelText(GenerateLabelFromValue());
    }

    KV_String Cust_GetButtonTooltipMessage() const override { return Traits::TextTooltip; }
    bool Cust_ShowPopupOnClientClick() const override { return false; }

private:
    // The whole segment again, of which this cell changes only the text method and the manual
    // text.
    Value CellValue;
};

// A grid column whose cells are editors of one kind.
template <class Editor> class EditorColumn : public KVF_StandardGridColumn<typename Editor::Value> {
public:
    using Value = typename Editor::Value;

    // Editor has to provide a Value type, a constructor taking a Value, and GetValue and SetValue.
    // The default value fills new cells until the grid sets their own.
    EditorColumn(const KV_String &headerText, const Value &defaultValue)
        : KVF_StandardGridColumn<Value>(headerText), DefaultValue(defaultValue) {}

    KVF_Glyph *CreateNewElementGlyph() const override { return new Editor(DefaultValue); }
    Value GetValue(const KVF_Glyph *glyph) const override {
        // The grid hands cells back as plain glyphs, so the type is checked at run time. A glyph
        // of another kind, or null, trips the assertion and then reads as the default value.
        const auto *editor = dynamic_cast<const Editor *>(glyph);
        KV_AssertText(editor, "EG", SourceFile);
        return editor ? editor->GetValue() : DefaultValue;
    }
    void SetValue(KVF_Glyph *glyph, const Value &value) const override {
        auto *editor = dynamic_cast<Editor *>(glyph);
        KV_AssertText(editor, "EG", SourceFile);
        if (editor)
            editor->SetValue(value);
    }

private:
    Value DefaultValue;
};

// The grid of one owner's points.
template <class Traits, class LocationColumn, class TextColumn>
class PointOptionsGridGlyph : public KVF_StandardGridGlyph {
public:
    using Owner = typename Traits::Owner;
    using Segment = typename Traits::Segment;
    using SegmentArray = typename Traits::SegmentArray;
    using Value = typename Traits::Value;

    // The row order is asked of the traits once and kept, so that filling the rows, reading them
    // back and choosing the initial row agree.
    explicit PointOptionsGridGlyph(Owner *owner)
        : KVF_StandardGridGlyph(InitializeFromFocusRow), TheOwner(owner),
          Column_LabelLocation(std::make_unique<LocationColumn>("Label Location", Value())),
          Column_LabelText(std::make_unique<TextColumn>("Label Text", Value())),
          RowsInSegmentOrder(Traits::RowsInSegmentOrder(owner)) {
        Initialize();
        SetAutoUpdateColumnWidthsMethod(IntelligentAutoUpdate);
        SetExtraBoldFocusIndicator(true);
        AddColumn(*Column_LabelLocation);
        AddColumn(*Column_LabelText);
        // No rows exist yet, and the initial index is set only after construction, so the
        // selection is queued. The last argument marks the action as belonging to this grid, which
        // lets the destructor withdraw it.
        KVF_ActionQueue::QueueOnetimeAction(
            KVF_ActionQueueCallback(this, &PointOptionsGridGlyph::SelectInitialSegmentCallback), this);
    }

    // A selection still in the queue would call into a destroyed grid, so it is withdrawn first.
    // The rows are removed here because the columns are members, destroyed before the base class
    // destructor runs; rows left to the base class would outlive them.
    ~PointOptionsGridGlyph() override {
        KVF_ActionQueue::RemoveAllActions(this);
        // The cells go before their columns.
        while (GetNumRows() > 0)
            RemoveRow(GetNumRows() - 1);
    }

    // Has to be called before the queued selection runs. The index counts points in segment order,
    // not rows, and the initial -1 selects nothing.
    void SetInitialPointIndexSelected(int32_t index) { InitialPointIndex = index; }

    // Replaces all rows, so edits not yet fetched with GetValue are lost.
    void SetValue(const SegmentArray &segments) {
        while (GetNumRows() > 0)
            RemoveRow(GetNumRows() - 1);
        const int32_t n = Length(segments);
        for (int32_t r = 0; r < n; ++r) {
            const KV_String name = Traits::PointName(r);
            KVF_StandardGridRow *row = AddRow(Traits::RowLabelWords + name, AtEnd, 0);
            Value value;
            value.Segment = segments[SegmentIndex(r, n)];
            // The name and the owner travel with each value because the cell's dialog title is
            // made from them.
            value.PointName = name;
            Traits::SetOwner(value, TheOwner);
            // Both cells get the full value but share nothing afterwards: an edit in one is
            // unknown to the other.
            Column_LabelLocation->SetValue(GetElementGlyph(row, Column_LabelLocation.get()), value);
            Column_LabelText->SetValue(GetElementGlyph(row, Column_LabelText.get()), value);
        }
    }

    // One segment per row in segment order, carrying only the map options.
    SegmentArray GetValue() const {
        const int32_t n = GetNumRows();
        SegmentArray segments(n);
        for (int32_t r = 0; r < n; ++r) {
            // Each half is taken from the cell that edits it. Copying a whole segment from one
            // cell would bring back the other half as it was before any edit.
            const Value location =
                Column_LabelLocation->GetValue(GetElementGlyph(r, Column_LabelLocation.get()));
            const Value text = Column_LabelText->GetValue(GetElementGlyph(r, Column_LabelText.get()));
            Segment &segment = segments[SegmentIndex(r, n)];
            segment.SetLabelLocation(location.Segment.GetLabelLocation());
            segment.SetManualLabelLocation_Distance(location.Segment.GetManualLabelLocation_Distance());
            segment.SetManualLabelLocation_Direction(location.Segment.GetManualLabelLocation_Direction());
            segment.SetLabelTextMethod(text.Segment.GetLabelTextMethod());
            segment.SetManualLabelText(text.Segment.GetManualLabelText());
        }
        return segments;
    }

    // Turns the point index into a row. With 5 rows in reverse order, point 1 is row 5 - 1 - 1 =
    // 3. An index of -1 or one past the last row leaves the focus as it is.
    void SelectInitialSegmentCallback() {
        const int32_t rows = GetNumRows();
        const int32_t k = InitialPointIndex;
        if (k < 0 || k >= rows)
            return;
        SetFocusCell(RowsInSegmentOrder ? k : rows - 1 - k, 0, true);
        PutOnFocusPath();
    }

    bool GetRowsInSegmentOrder() const { return RowsInSegmentOrder; }

private:
    static int32_t Length(const SegmentArray &segments) { return Traits::Count(segments); }
    // The mapping is its own inverse: with 4 rows in reverse order, row 0 stands for segment 3 and
    // row 3 for segment 0. SetValue and GetValue both use it, so each segment returns to its own
    // place.
    int32_t SegmentIndex(int32_t row, int32_t n) const { return RowsInSegmentOrder ? row : n - 1 - row; }

    // Not deleted by the grid. The cells' values carry this pointer too and dialog titles read the
    // name through it, so the owner must outlive the grid.
    Owner *TheOwner;
    int32_t InitialPointIndex = -1;
    std::unique_ptr<LocationColumn> Column_LabelLocation;
    std::unique_ptr<TextColumn> Column_LabelText;
    bool RowsInSegmentOrder;
};

} // namespace dravik_point_labels
