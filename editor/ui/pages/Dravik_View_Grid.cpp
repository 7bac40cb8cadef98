/*
 * Builds the editing page for a case's receiver grid: paired inputs for the primary grid, and a
 * table of subgrids when the site offers them. Subgrids form a flat list in which a row's
 * descendants are the deeper rows directly below it, so adding and deleting depend on row order
 * and nest level. The table holds the level twice, as an indented label to read and as a hidden
 * number to compute with. A save writes the page's rows first and the table second, both into the
 * grid. Spacing labels are derived from the primary spacing and the level, and have no stored
 * value.
 */
#include "Dravik_View_Grid.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_DrawGrid.h"
#include "Dravik_Model.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"
#include "KV_MD4.h"
#include "KV_ToString.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char *SourceFile = "editor/ui/pages/Dravik_View_Grid";

// Add button with a tooltip, deletions confirmed, rows in the list's own order.
constexpr uint32_t SubgridTableFlags = Dravik_ControlGridGlyph::ControlGrid_UseAddButton |
                                       Dravik_ControlGridGlyph::ControlGrid_ConfirmDelete |
                                       Dravik_ControlGridGlyph::ControlGrid_FixedItemOrder;
// Nest levels up to this fit the narrowest nesting-level column.
constexpr int32_t NarrowestNestingLevelColumnLevel = 5;
constexpr int32_t InputWidthInCharacters = 5;
constexpr int32_t SpacingFieldWidthInCharacters = 15;

// Looks the grid up on every call instead of keeping a pointer, so a change of current case is
// followed. Null when there is no case.
Dravik_Chunk_Grid *CurrentGrid() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    return aCase ? Dravik_GetGrid(*aCase) : nullptr;
}

// The current case's grid; its absence is a failed assertion.
Dravik_Chunk_Grid *AssertedGrid() {
    Dravik_Chunk_Grid *grid = CurrentGrid();
    // The pointer is returned whether or not the assertion holds, so callers test it for null as
    // well.
    KV_AssertText(grid != nullptr, "Grid", SourceFile);
    return grid;
}

// Two blanks for each level below the first: level 1 gives "1", level 3 gives four blanks and "3".
// For level 0 or less the loop does not run and the bare number is shown.
KV_String IndentedNestLevel(int32_t level) {
    KV_String text;
    for (int32_t i = 0; i < 2 * (level - 1); ++i)
        text += " ";
    return text + KV_ToString(level);
}

KV_String ShortDistanceText(double metres) {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    const Dravik_Chunk_Metrics *metrics = aCase ? Dravik_GetMetrics(*aCase) : nullptr;
    // Without a case or its metrics the plain number is shown, with no conversion of units.
    return metrics ? metrics->GetUnits_ShortDistance().Format(metres, false) : KV_ToString(metres);
}

// A subgrid lies on and holds as many points as a grid may.
KVF_IntegerRow IntegerInput(int32_t initial, int32_t minimum,
                            int32_t maximum = Dravik_GetMaxNumGridPoints()) {
    return KVF_IntegerRow(initial, minimum, maximum, InputWidthInCharacters);
}

} // namespace

// ---- the subgrid table ----

Dravik_ControlGridGlyph_Subgrids::Dravik_ControlGridGlyph_Subgrids(Dravik_View *view,
                                                                   const KV_UID &gridInstanceId)
    : Dravik_ColumnGridGlyph(view, "Subgrid", SubgridTableFlags, KV_String()),
      GridInstanceId(gridInstanceId) {
    using Subgrid = Dravik_Subgrid;
    using Count = KV_Point<int32_t>;
    // The function runs when a row's label is made, not here, so it picks up the NestingLevelWidth
    // that CreateAndLoadControls has set by then.
    NestingLevel = &Columns.Own<KVF_StoredAttributeLabelGlyph>("Nesting Level", [this](const Subgrid &s) {
        auto *level = new KVF_StoredAttributeLabelGlyph(IndentedNestLevel(s.GetNestLevel()));
        // With a fixed-pitch font the blanks are as wide as the digits, so equal levels line up
        // and a width counted in characters fits the text.
        level->SetLabelFont(KVF_GetFontMetric(KVF_FontMetric_FixedPitch));
        level->SetHorizontalJustification(KVF_Canvas::HJustify_Left);
        level->SetWidthInCharacters(NestingLevelWidth);
        level->SetIsHorizontallyStretchable(false);
        return level;
    });
    // iParent and jParent are two columns over one stored point, each bound to one of its parts;
    // NI and NJ share the number of points in the same way.
    Inputs[Field_OriginX] =
        &Columns.Add("iParent", IntegerInput(1, 1),
                     Dravik_PartOf(&Subgrid::GetOriginInParent, &Subgrid::SetOriginInParent, &Count::x));
    Inputs[Field_OriginY] =
        &Columns.Add("jParent", IntegerInput(1, 1),
                     Dravik_PartOf(&Subgrid::GetOriginInParent, &Subgrid::SetOriginInParent, &Count::y));
    Inputs[Field_NumPointsX] =
        &Columns.Add("NI", IntegerInput(3, Dravik_GetMinNumGridPoints()),
                     Dravik_PartOf(&Subgrid::GetNumPoints, &Subgrid::SetNumPoints, &Count::x));
    Inputs[Field_NumPointsY] =
        &Columns.Add("NJ", IntegerInput(3, Dravik_GetMinNumGridPoints()),
                     Dravik_PartOf(&Subgrid::GetNumPoints, &Subgrid::SetNumPoints, &Count::y));
    // This column has no field behind it. Its texts come from UpdateDynamicViewState, and the unit
    // name stands apart from them.
    Spacing = &Columns.Label("Grid Point Spacing", SpacingFieldWidthInCharacters, KVF_Canvas::HJustify_Center)
                   .Unit([] {
                       Dravik_Case *aCase = Dravik_GetCurrentCase();
                       const Dravik_Chunk_Metrics *metrics = aCase ? Dravik_GetMetrics(*aCase) : nullptr;
                       return metrics ? metrics->GetUnits_ShortDistance().GetDefaultUnitsName() : KV_String();
                   });
    // New rows always have a level of 1 or more; one below that was loaded from a damaged case file
    // and goes back as it came.
    Inputs[Field_NumericNestingLevel] =
        &Columns
             .Add("Numeric Nesting Level", IntegerInput(0, 0, Dravik_GetMaxSubgridNestLevel()),
                  KVF_RowField<Subgrid, int32_t>{[](const Subgrid &s) { return s.GetNestLevel(); },
                                                 [](Subgrid &s, const int32_t &level) {
                                                     if (level >= 1)
                                                         s.SetNestLevel(level);
                                                     else
                                                         s.SetNestLevelAsStored(level);
                                                 }})
             .HideWhen([] { return true; });
}

Dravik_ControlGridGlyph_Subgrids::~Dravik_ControlGridGlyph_Subgrids() = default;

// Matches the text of IndentedNestLevel at the deepest level. A deepest level of 3 is raised to 5,
// which gives 9: eight blanks and one digit. Level 10 needs eighteen blanks and two digits, 20 in
// all, and gets 21. A change to the indentation has to be made in both places.
int32_t Dravik_ControlGridGlyph_Subgrids::GetNestingLevelFieldWidth(int32_t deepestLevel) {
    const int32_t m = std::max(deepestLevel, NarrowestNestingLevelColumnLevel);
    return m < 10 ? (m - 1) * 2 + 1 : m * 2 + 1;
}

Dravik_Chunk_Grid *Dravik_ControlGridGlyph_Subgrids::EditedChunk() const {
    return AssertedGrid();
}

void Dravik_ControlGridGlyph_Subgrids::CreateAndLoadControls() {
    const Dravik_Chunk_Grid *grid = AssertedGrid();
    if (!grid)
        return;
    const KV_Array<Dravik_Subgrid> &subgrids = grid->GetSubgrids();
    // Starts at 0, so an empty list is valid and gets the narrowest column.
    int32_t deepest = 0;
    for (int32_t i = 0; i < subgrids.GetLength(); ++i)
        deepest = std::max(deepest, subgrids[i].GetNestLevel());
    NestingLevelWidth = GetNestingLevelFieldWidth(deepest);
    // Must come after the width is set, because this call makes the labels that read it.
    Dravik_ColumnGridGlyph::CreateAndLoadControls();
}

// Null for a field number out of range and for the two label fields, whose entries in Inputs are
// never filled. Callers have to test the result.
KVF_IntegerInputGlyph *Dravik_ControlGridGlyph_Subgrids::GetInput(int32_t row, FieldType field) const {
    const Input *column = field >= 0 && field < NumFields ? Inputs[static_cast<size_t>(field)] : nullptr;
    return column ? Cell(*column, row) : nullptr;
}

KV_String Dravik_ControlGridGlyph_Subgrids::GetLabelFieldText(int32_t row, FieldType field) const {
    const Label *column = field == Field_NestingLevel ? NestingLevel
                          : field == Field_Spacing    ? Spacing
                                                      : nullptr;
    const KVF_StoredAttributeLabelGlyph *label = column ? Cell(*column, row) : nullptr;
    return label ? label->GetLabelText() : KV_String();
}

// Reads the hidden number in the table, not the stored subgrid, so the answer belongs to the rows
// as they now stand on the page.
int32_t Dravik_ControlGridGlyph_Subgrids::NestLevelOf(int32_t row) const {
    const KVF_IntegerInputGlyph *input = GetInput(row, Field_NumericNestingLevel);
    return input ? input->GetValue() : 0;
}

// The new subgrid becomes a child of the row just above the insertion index. With levels 1, 2, 1
// and index 2, the row above has level 2, so the new one gets level 3. With Shift, or at index 0,
// it gets level 1. The index used is handed back through the reference.
KV_String Dravik_ControlGridGlyph_Subgrids::AddItems(int32_t &insertionIndex, const KV_String &, bool &) {
    Dravik_Chunk_Grid *grid = AssertedGrid();
    if (!grid)
        return KV_String();
    KV_Array<Dravik_Subgrid> subgrids = grid->GetSubgrids();
    const int32_t n = subgrids.GetLength();
    int32_t level = 1;
    // Appending at the end keeps a new level 1 row from landing between a subgrid and its
    // descendants, which would then count as its own.
    if (KVR_Cursor::IsShiftKeyDown())
        insertionIndex = n;
    else
        insertionIndex = std::clamp(insertionIndex, 0, n);
    // The lower bound matters when the row above came from a damaged file: a stored level of -3
    // would otherwise give the child -2.
    if (!KVR_Cursor::IsShiftKeyDown() && insertionIndex > 0)
        level = std::max(1, subgrids[insertionIndex - 1].GetNestLevel() + 1);
    Dravik_Subgrid added;
    added.SetNestLevel(level);
    subgrids.InsertElement(insertionIndex, n, 1);
    subgrids[insertionIndex] = added;
    // The change is made on a local list and handed back whole, so the grid does not see a
    // half-finished insertion.
    grid->SetSubgrids(subgrids);
    return KV_String();
}

KV_String Dravik_ControlGridGlyph_Subgrids::GetAddButtonTooltipMessageText() const {
    return "Add a new subgrid as a child of selected subgrid. Use Shift key to add\na new subgrid as a child "
           "of "
           "the primary grid.  (Ctrl+A or Shift+Ctrl+A)";
}

KV_String Dravik_ControlGridGlyph_Subgrids::GetDeleteConfirmationMessage() {
    return "Delete this subgrid? Any child subgrids it may have will also be deleted.";
}

// Counts the row and the unbroken run of deeper rows after it, its whole subtree. For levels 1, 2,
// 3, 2, 1, row 0 gives 4 and row 1 gives 2; the run ends at the first row of the same or a lower
// level. A row out of range gives 1.
int32_t Dravik_ControlGridGlyph_Subgrids::CalculateNumItemsToDelete(int32_t row) {
    const int32_t rows = GetNumItemsInControlGrid();
    if (row < 0 || row >= rows)
        return 1;
    const int32_t level = NestLevelOf(row);
    int32_t count = 1;
    while (row + count < rows && NestLevelOf(row + count) > level)
        ++count;
    return count;
}

// Refills the spacing labels, but only when a digest of their inputs differs from the last one. A
// value that newly influences the texts has to go into the digest too, or its changes will not
// show.
void Dravik_ControlGridGlyph_Subgrids::UpdateDynamicViewState() {
    Dravik_ControlGridGlyph::UpdateDynamicViewState();
    const Dravik_Chunk_Grid *grid = AssertedGrid();
    if (!grid)
        return;
    const int32_t rows = GetNumItemsInControlGrid();
    // Levels are read once and used for both the digest and the texts, so the two cannot disagree.
    std::vector<int32_t> levels(static_cast<size_t>(rows), 0);
    KV_Hasher hasher;
    hasher << rows;
    for (int32_t i = 0; i < rows; ++i) {
        levels[static_cast<size_t>(i)] = NestLevelOf(i);
        hasher << levels[static_cast<size_t>(i)];
    }
    // Comes from the stored grid, so an edit of the primary spacing shows here once it has been
    // saved to the grid.
    const KV_Point<double> spacing = grid->GetSpacing();
    hasher << spacing.x << spacing.y;
    const KV_UID digest = hasher.GetHash();
    if (digest == WatchedSpacingChecksum)
        return;
    WatchedSpacingChecksum = digest;
    for (int32_t i = 0; i < rows; ++i) {
        // The spacing halves with each level. A primary spacing of 100 by 60 at level 2 has the
        // factor 0.25 and gives 25 by 15, before conversion to the case's units.
        const double factor = std::ldexp(1.0, -levels[static_cast<size_t>(i)]);
        if (KVF_StoredAttributeLabelGlyph *label = Cell(*Spacing, i))
            label->SetLabelText(ShortDistanceText(spacing.x * factor) + " x " +
                                ShortDistanceText(spacing.y * factor));
    }
}

KV_String Dravik_ControlGridGlyph_Subgrids::GetSelectedItemMapName() const {
    const int32_t row = GetSelectedItemIndex();
    if (row < 0 || row >= GetNumItemsInControlGrid())
        return KV_String();
    // The key is made from the row number, so the table's row order must match the order of the
    // stored subgrids.
    return Dravik_GetSubgridHandleKey(row);
}

// ---- the page ----

namespace {

using Grid = Dravik_Chunk_Grid;

auto CenterRow() {
    return Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_LongDistance>(Dravik_GetMinGridCenterLocation(),
                                                                         Dravik_GetMaxGridCenterLocation());
}

auto SpacingRow() {
    return Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_ShortDistance>(Dravik_GetMinGridSpacing(),
                                                                          Dravik_GetMaxGridSpacing());
}

KVF_IntegerRow NumPointsRow() {
    return KVF_IntegerRow(100, Dravik_GetMinNumGridPoints(), Dravik_GetMaxNumGridPoints(),
                          InputWidthInCharacters);
}

// The two parts of a point (east-west, then north-south) as two rows of the kind on one line, with
// the texts between and after.
template <class Rows, class MakeRow, class Get, class Set, class Part>
void AddPointRows(Rows &rows, const char *label, MakeRow makeRow, Get get, Set set, Part x, Part y,
                  const char *between, const char *after) {
    // The function makeRow is called once for each part, so the two inputs are separate although
    // they share limits and label.
    auto &first = rows.Add(label, makeRow(), Dravik_PartOf(get, set, x)).Within();
    auto &second = rows.Add(label, makeRow(), Dravik_PartOf(get, set, y)).Within();
    // The captured references lead to the row objects held by Rows, not to this function's locals,
    // so they outlast this call. The texts are captured as bare pointers and must live as long as
    // the page; string literals do.
    rows.Place([label, &first, between, &second, after](Dravik_TableRowLayout &layout) {
        Dravik_AddControlPairRow(layout.AccessCreator(), label, first.Get(), between, second.Get(), after);
    });
}

// Used for both the section heading and the table, so that they appear or stay away together. The
// answer depends on the current case, not on the grid passed in.
bool OffersSubgrids(const Grid &) {
    return Dravik_SiteOffersSubgrids(Dravik_GetCurrentCase());
}

} // namespace

Dravik_View_Grid::Dravik_View_Grid(const Dravik_ViewId &viewId) : Dravik_RowsView(viewId) {
    using Point = KV_Point<double>;
    using Count = KV_Point<int32_t>;
    Rows.Section("Primary Grid");
    AddPointRows(Rows, "L&ocation of Center", CenterRow, &Grid::GetCenterLocation, &Grid::SetCenterLocation,
                 &Point::x, &Point::y, " east and  ", " north of case reference point");
    AddPointRows(Rows, "Point &Spacing", SpacingRow, &Grid::GetSpacing, &Grid::SetSpacing, &Point::x,
                 &Point::y, " in east-west direction and  ", " in north-south direction");
    AddPointRows(Rows, "&Number of Points", NumPointsRow, &Grid::GetNumPoints, &Grid::SetNumPoints, &Count::x,
                 &Count::y, "  in east-west direction and  ", "  in north-south direction");

    // The subgrid table is the page's own: the rows have no kind for a table of records.
    Rows.Section("Subgrids", OffersSubgrids);
    Rows.Place(
        [this](Dravik_TableRowLayout &layout) {
            Dravik_TableCreator &creator = layout.AccessCreator();
            // Made anew whenever the page is laid out with subgrids on offer; otherwise the
            // pointer stays null, which the other methods test.
            Control_Subgrids = new Dravik_ControlGridGlyph_Subgrids(this, GetViewId().GetInstanceId());
            Control_Subgrids->Initialize();
            creator.AddLabel_TopJustified("");
            creator.AddControl(Control_Subgrids);
        },
        OffersSubgrids);
}

void Dravik_View_Grid::AddAndLoadControls(KVF_ColumnGlyph *column) {
    // Cleared before the base class builds the controls. If the new page has no subgrid table, a
    // pointer left from the previous build would make saving and refreshing act on an old table.
    Control_Subgrids = nullptr;
    Dravik_RowsView::AddAndLoadControls(column);
}

void Dravik_View_Grid::SaveControls() {
    Dravik_RowsView::SaveControls();
    // Needs both a table and a grid to write to; a page built without subgrids saves its rows
    // alone.
    if (Control_Subgrids && GetEditedChunk())
        Control_Subgrids->Save();
}

class Dravik_ViewType_Grid : public Dravik_ViewType {
public:
    Dravik_ViewType_Grid() : Dravik_ViewType(Dravik_GetGridChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Grid(viewId);
    }
};

namespace {
// Created during static initialization and used by no other code here. The chunk type id its
// constructor asks for must therefore be available before main starts.
const Dravik_ViewType_Grid ViewType_Grid;
} // namespace
