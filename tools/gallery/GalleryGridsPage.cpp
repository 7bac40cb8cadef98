// The grids page: a standard grid of text, check box and button cells with a focus cell, a simple
// grid with its text buttons, another with its toolbar pictures, a file-name list, a standard grid
// of every typed column, and two links (one disabled).

#include "GalleryApplication.h"
#include "GallerySteps.h"
#include "KVF_FormLayout.h"

#include "KVF_ActionQueue.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DropdownControlGlyph.h"
#include "KVF_FilenameListInputGlyph.h"
#include "KVF_HyperlinkGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridColumns.h"
#include "KVF_StandardGridGlyph.h"
#include "KV_List.h"

#include <w32_user_api.h>

#include <string>

namespace {

using namespace KVF_FormLayout;

// The columns live as long as the program: grids do not own theirs.
KVF_StandardGridColumn_String AircraftColumn("Aircraft", "", 12, 0);
KVF_StandardGridColumn_String OperationsColumn("Operations\nper day", "", 6, 0);
KVF_StandardGridColumn_Boolean NightColumn("Night", false);
KVF_StandardGridColumn_TextButton DetailsColumn("Profile", "Details...", KVF_ButtonGlyph::ToggleMode_OneState,
                                                KVF_ButtonGlyph::State_Up);
KVF_StandardGridColumn_String TrackColumn("Track", "", 14, 0);
KVF_StandardGridColumn_String FileColumn("File", "", 18, 0);

// Touches neither argument, so the parse result stays as the caller set it and no text is turned
// down here.
void AcceptAnyText(const KV_String &, KVF_ParseResultType &) {}

// One column of every type, made once the metrics exist (a label's default font is one).
struct TypedColumns {
    // Members are built before this body runs, so Style already exists when its choices are added.
    // The choices include its default, Solid, and the Dashed that TypedColumnsGrid sets.
    TypedColumns() {
        for (const char *style : {"Solid", "Dashed", "Dotted"})
            Style.AddElement(style);
    }
    // A new column must also be listed in TypedColumnsGrid, which sets the order on screen;
    // declaring it here does not add it to the grid.
    KVF_StandardGridColumn_Label Kind{"Kind", "Contour"};
    KVF_StandardGridColumn_String Levels{"Levels", "65,70", 6, 0};
    KVF_StandardGridColumn_ValidatedString Code{"Code", KVF_ParseCallbackType(&AcceptAnyText), "A1", 4, 0};
    KVF_StandardGridColumn_StringOneOf Style{"Style", "Solid"};
    KVF_StandardGridColumn_Boolean Show{"Show", true};
    KVF_StandardGridColumn_Color Color{"Colour", KVR_Color(0, 0, 255)};
    KVF_StandardGridColumn_AbstractFont Font{"Font",
                                             KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 10,
                                                              400, KVR_AbstractFont::ItalicStyle_Normal, 0)};
    KVF_StandardGridColumn_Filename Data{"Data", KV_FileName("flight01.dat"), 10,
                                         KVF_FilterOptionsInfoStruct()};
    KVF_StandardGridColumn_FloatInput Width{"Width", 1.5, 3, 0, 10};
    KVF_StandardGridColumn_IntegerInput Order{"Order", 1, 3, 0, 999};
    KVF_StandardGridColumn_TextButton More{"More", "Edit...", KVF_ButtonGlyph::ToggleMode_OneState,
                                           KVF_ButtonGlyph::State_Up};
    KVF_StandardGridColumn_NamedUID Name{"Name", KV_NamedUID("Day", KV_UID()), 7, 0};
    KVF_StandardGridColumn_TextWithSymbols Label{"Label", "[LEVEL] dB", 9, 0};
};

// Columns go in before rows, because each value is written through the cell glyph found by row and
// column.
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
        // A column object writes the value into the cell glyph it is given. The Profile cells are
        // not written, so they keep the column's default text, "Details...".
        AircraftColumn.SetValue(grid->GetElementGlyph(row, &AircraftColumn), r.aircraft);
        OperationsColumn.SetValue(grid->GetElementGlyph(row, &OperationsColumn), r.operations);
        NightColumn.SetValue(grid->GetElementGlyph(row, &NightColumn), r.night);
    }
    // Fitted after the rows are filled, so that the contents count as well as the headers.
    grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
    // Four rows are added, so asking for five leaves room for one more.
    grid->SetMinNumRowsToDesireSpaceFor(5);
    // Rows count from 0, so the focus is on the second row, Runway 27.
    grid->SetFocusCell(1, 1, false);
    grid->SetExtraBoldFocusIndicator(true);
    return grid;
}

// A row of a list editor, numbered by its place in the grid, so that a row added, removed or
// moved by the buttons is numbered like the others.
class NumberedRow : public KVF_StandardGridRow {
public:
    // The base class gets an empty header because GetHeaderText works the text out on demand. The
    // grid is only pointed to, and must be alive whenever the header is asked for.
    NumberedRow(int32_t numColumns, const KVF_GridGlyph *grid)
        : KVF_StandardGridRow(numColumns, ""), Grid(grid) {}
    // Searches the grid for this row on each call, so no stored number can go stale after a move
    // or a delete. The row at index 2 reads "3"; a row that is not in the grid gets an empty
    // header. The cost grows with the number of rows.
    KV_String GetHeaderText() const override {
        for (int32_t i = 0; i < Grid->GetNumRows(); ++i)
            if (Grid->GetRow(i) == this)
                return std::to_string(i + 1).c_str();
        return KV_String();
    }

private:
    const KVF_GridGlyph *Grid;
};

class NumberedRowsGrid : public KVF_SimpleGridStandardGridGlyph {
public:
    using KVF_SimpleGridStandardGridGlyph::KVF_SimpleGridStandardGridGlyph;
    // Ignores the header text passed in, since the row numbers itself, and gives the row this grid
    // to search.
    KVF_StandardGridRow *Cust_CreateNewStandardGridRow(int32_t numColumns, const KV_String &) override {
        return new NumberedRow(numColumns, this);
    }
};

// The first link in a chain of overrides: the editor creates a NumberedRowsGrid, which creates
// NumberedRow objects. All three are needed for the numbering.
class NumberedListEditor : public KVF_SimpleGridGlyph {
public:
    using KVF_SimpleGridGlyph::KVF_SimpleGridGlyph;
    KVF_SimpleGridStandardGridGlyph *Cust_CreateStandardGrid() override { return new NumberedRowsGrid(this); }
};

// Both list editors on the page come from here and differ in flags, column and values. Each call
// needs its own column object, because a column holds its own GridColumnIndex.
KVF_Glyph *ListEditor(uint32_t flags, KVF_StandardGridColumn_String &column,
                      std::initializer_list<const char *> values) {
    auto *simple = new NumberedListEditor(flags, KVF_SimpleGridGlyph::ButtonsBelow);
    // Called after construction, when virtual calls reach the overrides of NumberedListEditor, and
    // before the grid is asked for.
    simple->Initialize();
    KVF_StandardGridGlyph *grid = simple->AccessStandardGrid();
    grid->SetAutoUpdateColumnWidthsMethod(KVF_GridGlyph::IntelligentAutoUpdate);
    // The lists start with three and two values, so four rows leave room for added ones.
    grid->SetMinNumRowsToDesireSpaceFor(4);
    grid->AddColumn(column);
    for (const char *v : values) {
        KVF_StandardGridRow *row = grid->AddRow(KV_String(), KVF_GridGlyph::AtEnd, 0);
        column.SetValue(grid->GetElementGlyph(row, &column), v);
    }
    return simple;
}

// Two rows of every typed column; the second, inserted after the first, starts as its copy with
// an identifier of its own ("Unnamed").
TypedColumns &Typed() {
    // Built on the first call, while the page is being made, then reused each time the page is
    // built again.
    static TypedColumns columns;
    return columns;
}

// The typed grid of the page shown now, for the page with its style list open.
class TypedGrid;
// Null when no typed grid is alive. It does not own the grid; TypedGrid sets and clears it.
TypedGrid *ShownTypedGrid = nullptr;

class TypedGrid : public KVF_StandardGridGlyph {
public:
    TypedGrid() : KVF_StandardGridGlyph(InitializeFromFocusRow) { ShownTypedGrid = this; }
    ~TypedGrid() override {
        // If a new page is built before the old one is destroyed, the pointer already names the
        // new grid. Without this test the old grid's destructor would clear it.
        if (ShownTypedGrid == this)
            ShownTypedGrid = nullptr;
    }
};

KVF_Glyph *TypedColumnsGrid() {
    TypedColumns &c = Typed();
    auto *grid = new TypedGrid;
    // The list type is spelled out because pointers to different column classes have no common
    // type to deduce. The order here is the order of the columns.
    for (KVF_StandardGridColumnBase *column : std::initializer_list<KVF_StandardGridColumnBase *>{
             &c.Kind, &c.Levels, &c.Code, &c.Style, &c.Show, &c.Color, &c.Font, &c.Data, &c.Width, &c.Order,
             &c.More, &c.Name, &c.Label})
        grid->AddColumn(*column);
    KVF_StandardGridRow *day = grid->AddRow("Day", KVF_GridGlyph::AtEnd, 0);
    // The column's default name holds a default-constructed KV_UID, so the first row is given a
    // generated identifier.
    c.Name.SetValue(grid->GetElementGlyph(day, &c.Name), KV_NamedUID("Day", KV_UID::GenerateUnique()));
    KVF_StandardGridRow *night = grid->AddRow("Night", KVF_GridGlyph::AfterFocus, 0);
    // Only the cells that should differ from the Day row are written: for example, Width goes from
    // 1.5 to 2.25, while Levels and Font stay as copied.
    c.Style.SetValue(grid->GetElementGlyph(night, &c.Style), "Dashed");
    c.Color.SetValue(grid->GetElementGlyph(night, &c.Color), KVR_Color(255, 0, 0));
    c.Show.SetValue(grid->GetElementGlyph(night, &c.Show), false);
    c.Width.SetValue(grid->GetElementGlyph(night, &c.Width), 2.25);
    grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
    grid->SetMinNumRowsToDesireSpaceFor(2);
    return grid;
}

KVF_Glyph *FileList() {
    KV_List<KV_FileName> names;
    for (const char *n : {"terrain/north.dem", "terrain/south.dem", "roads.dlg"})
        names.AddToTail(n);
    auto *list = new KVF_FilenameListInputGlyph(names.GetIterator());
    // The pattern fits the two terrain files but not roads.dlg, so the list holds names of both
    // sorts.
    list->AddFilter("Digital elevation models", "*.dem", nullptr, true);
    return list;
}

KVF_Glyph *Links() {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddChild(new URL_LinkGlyph("example.org", ""));
    // The row sets no margin between its links, so the middle one carries the space on both its
    // sides.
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
    // Same buttons as the list before it, plus the flag that gives them pictures, so the two can
    // be compared side by side.
    lists->AddChild(
        Group("With pictures", ListEditor(KVF_SimpleGrid_AddButton | KVF_SimpleGrid_DeleteButton |
                                              KVF_SimpleGrid_MoveRowButtons | KVF_SimpleGrid_BitmapButtons,
                                          FileColumn, {"flight01.dat", "static01.dat"})));
    lists->AddChild(Group("File-name list", FileList()));
    column->AddChild(lists);
    // Building this grid also sets ShownTypedGrid, which GalleryGridsPage_OpenDropdown depends on.
    column->AddChild(Group("Every typed column", TypedColumnsGrid()));
    column->AddChild(Group("Links", Links()));
    return column;
}

void GalleryGridsPage_OpenDropdown() {
    GallerySteps::OpenLater(KVF_ActionQueueCallback([] {
        // Read when the queued action runs, not when it is queued, so a page closed in between
        // gives null and nothing is opened.
        TypedGrid *grid = ShownTypedGrid;
        // Row 1, the Night row, is used below, so at least two rows must exist.
        if (!grid || grid->GetNumRows() < 2)
            return;
        // The cast gives null if the cell is not a drop-down control. A list that is already open
        // is left alone.
        auto *style = dynamic_cast<KVF_DropdownControlGlyph *>(grid->GetElementGlyph(1, &Typed().Style));
        if (!style || style->DropdownActive())
            return;
        // The cell takes the focus first, then the control inside it, and only then does the list
        // open. The column index is read from the column, so it follows a change in the order of
        // the columns.
        grid->SetFocusCell(1, Typed().Style.GridColumnIndex, true);
        style->PutOnFocusPath();
        style->CreateDropdown();
    }));
}
