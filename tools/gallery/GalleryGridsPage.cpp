// The grids page: a standard grid of text, check box and button cells with a focus cell, a simple
// grid with its text buttons, another with its toolbar pictures, and two links (one disabled).

#include "GalleryApplication.h"

#include "KVF_BorderGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_HyperlinkGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <string>

namespace {

class TextColumn : public KVF_StandardGridColumn<KV_String> {
public:
    TextColumn(const char *header, int32_t widthInCharacters)
        : KVF_StandardGridColumn<KV_String>(header), Width(widthInCharacters) {}
    KVF_Glyph *CreateNewElementGlyph() const override {
        auto *edit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        edit->SetBorder(KVF_Canvas::Border_None);
        edit->SetFixedSize(Width, 1, KVF_TextEditGlyph::HorizontallyStretchable,
                           KVF_TextEditGlyph::VerticallyStretchable);
        return edit;
    }
    KV_String GetValue(const KVF_Glyph *g) const override {
        return static_cast<const KVF_TextEditGlyph *>(g)->GetText();
    }
    void SetValue(KVF_Glyph *g, const KV_String &v) const override {
        static_cast<KVF_TextEditGlyph *>(g)->SetText(v);
    }

private:
    int32_t Width;
};

class CheckColumn : public KVF_StandardGridColumn<bool> {
public:
    using KVF_StandardGridColumn<bool>::KVF_StandardGridColumn;
    KVF_Glyph *CreateNewElementGlyph() const override { return new KVF_CheckBoxGlyph(""); }
    bool GetValue(const KVF_Glyph *g) const override {
        return static_cast<const KVF_CheckBoxGlyph *>(g)->IsChecked();
    }
    void SetValue(KVF_Glyph *g, const bool &v) const override {
        static_cast<KVF_CheckBoxGlyph *>(g)->SetChecked(v, false);
    }
};

class ButtonColumn : public KVF_StandardGridColumn<KVF_ButtonGlyph::StateType> {
public:
    using KVF_StandardGridColumn<KVF_ButtonGlyph::StateType>::KVF_StandardGridColumn;
    KVF_Glyph *CreateNewElementGlyph() const override {
        return new KVF_StandardTextButtonGlyph("Details...");
    }
    KVF_ButtonGlyph::StateType GetValue(const KVF_Glyph *g) const override {
        return static_cast<const KVF_ButtonGlyph *>(g)->GetState();
    }
    void SetValue(KVF_Glyph *g, const KVF_ButtonGlyph::StateType &v) const override {
        static_cast<KVF_ButtonGlyph *>(g)->SetState(v, false);
    }
};

// The columns live as long as the program: grids do not own theirs.
TextColumn AircraftColumn("Aircraft", 12);
TextColumn OperationsColumn("Operations\nper day", 6);
CheckColumn NightColumn("Night");
ButtonColumn DetailsColumn("Profile");
TextColumn TrackColumn("Track", 14);
TextColumn FileColumn("File", 18);

KVF_Glyph *Group(const char *caption, KVF_Glyph *content) {
    return new KVF_MarginGlyph(new KVF_BorderGlyph(content, caption, KVF_BorderGlyph::LabelPosition_TopLeft,
                                                   KVF_GetSizeMetric(KVF_SizeMetric_Space6),
                                                   KVF_Canvas::Border_Etched, 0),
                               KVF_GetSizeMetric(KVF_SizeMetric_Space8).x, 0);
}

KVF_Glyph *OperationsGrid() {
    auto *grid = new KVF_StandardGridGlyph(KVF_StandardGridGlyph::InitializeFromFocusRow);
    grid->AddColumn(AircraftColumn);
    grid->AddColumn(OperationsColumn);
    grid->AddColumn(NightColumn);
    grid->AddColumn(DetailsColumn);
    const struct {
        const char *header, *aircraft, *operations;
        bool night;
    } rows[] = {{"Runway 09", "FX-21", "12.5", false},
                {"Runway 27", "FX-21", "8", true},
                {"Pattern", "TR-4", "30", false},
                {"Overflight", "HV-90", "2.25", true}};
    for (const auto &r : rows) {
        KVF_StandardGridRow *row = grid->AddRow(r.header, KVF_GridGlyph::AtEnd, 0);
        AircraftColumn.SetValue(grid->GetElementGlyph(row, &AircraftColumn), r.aircraft);
        OperationsColumn.SetValue(grid->GetElementGlyph(row, &OperationsColumn), r.operations);
        NightColumn.SetValue(grid->GetElementGlyph(row, &NightColumn), r.night);
    }
    grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
    grid->SetMinNumRowsToDesireSpaceFor(5);
    grid->SetFocusCell(1, 1, false);
    grid->SetExtraBoldFocusIndicator(true);
    return grid;
}

KVF_Glyph *ListEditor(uint32_t flags, TextColumn &column, std::initializer_list<const char *> values) {
    auto *simple = new KVF_SimpleGridGlyph(flags, KVF_SimpleGridGlyph::ButtonsBelow);
    simple->Initialize();
    KVF_StandardGridGlyph *grid = simple->AccessStandardGrid();
    grid->SetAutoUpdateColumnWidthsMethod(KVF_GridGlyph::IntelligentAutoUpdate);
    grid->SetMinNumRowsToDesireSpaceFor(4);
    grid->AddColumn(column);
    int n = 1;
    for (const char *v : values) {
        KVF_StandardGridRow *row = grid->AddRow(std::to_string(n++).c_str(), KVF_GridGlyph::AtEnd, 0);
        column.SetValue(grid->GetElementGlyph(row, &column), v);
    }
    return simple;
}

KVF_Glyph *Links() {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddChild(new URL_LinkGlyph("example.org", ""));
    row->AddChild(new KVF_MarginGlyph(new URL_LinkGlyph("someone@example.org", ""),
                                      KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0));
    auto *disabled = new URL_LinkGlyph("a disabled link", "http://example.org");
    disabled->SetEnabled(false);
    row->AddChild(disabled);
    return row;
}

} // namespace

KVF_Glyph *GalleryGridsPage() {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->AddChild(Group("Standard grid", OperationsGrid()));
    auto *lists = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    lists->AddChild(Group(
        "Simple grid",
        ListEditor(KVF_SimpleGrid_AddButton | KVF_SimpleGrid_DeleteButton | KVF_SimpleGrid_MoveRowButtons,
                   TrackColumn, {"Departure east", "Arrival west", "Touch and go"})));
    lists->AddChild(
        Group("With pictures", ListEditor(KVF_SimpleGrid_AddButton | KVF_SimpleGrid_DeleteButton |
                                              KVF_SimpleGrid_MoveRowButtons | KVF_SimpleGrid_BitmapButtons,
                                          FileColumn, {"flight01.dat", "static01.dat"})));
    column->AddChild(lists);
    column->AddChild(Group("Links", Links()));
    return column;
}
