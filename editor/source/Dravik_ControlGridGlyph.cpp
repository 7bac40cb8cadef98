/*
 * Runs an item grid whose state lives in three places that must change together: the table's rows,
 * the list of selection buttons and the selected row. The length of the button list is the item
 * count, so whatever adds, removes or swaps a table row does the same to the list. Button presses
 * arrive in HandleNotification and go to the Process commands, while the subclass supplies the
 * rows through CreateAndLoadControls and SetFieldGlyph.
 */
#include "Dravik_ControlGridGlyph.h"

#include "KVF_ButtonGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KV_Exception.h"

namespace {
// The table's first row holds the headers; item i stands in table row i + 1, and its field f in
// column f + 1 after the row-selection column.
constexpr int32_t HeaderRows = 1;
constexpr int32_t SelectionColumns = 1;
// Both marks are three characters long.
const char SelectedMark[] = " > ";
const char UnselectedMark[] = "   ";

KVF_StandardTextButtonGlyph *ToolbarButton(const char *text, const KV_String &tooltip) {
    auto *button = new KVF_StandardTextButtonGlyph(text);
    button->SetTooltipMessageText(tooltip);
    return button;
}
} // namespace

// Builds the toolbar and an empty table only. Headers and rows come from pure virtual methods,
// which cannot be reached from a base constructor, so Load has to be called once the object is
// complete.
Dravik_ControlGridGlyph::Dravik_ControlGridGlyph(Dravik_View *view, const KV_String &itemName,
                                                 uint32_t options, const KV_String &toolbarLabel)
    : KVF_ColumnGlyph(ColumnJustify_Left), View(view), ItemName(itemName) {
    auto *toolbar = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    if (!toolbarLabel.IsEmpty())
        toolbar->AddToRightEdge(new KVF_InlineStoredLabelGlyph(toolbarLabel));
    // Without the plain-button option the quick-add field would stand here; this grid offers the
    // button in both cases.
    (void)options;
    AddButton = ToolbarButton("  Add  ", "Add New " + itemName + "  (Ctrl+A)");
    MoveUpButton = ToolbarButton("  Move Up  ", "Move Up");
    MoveDownButton = ToolbarButton("  Move Down  ", "Move Down");
    DeleteButton = ToolbarButton("  Delete  ", "Delete");
    for (KVF_ButtonGlyph *b : {AddButton, MoveUpButton, MoveDownButton, DeleteButton})
        toolbar->AddToRightEdge(b);
    AddToBottom(toolbar);
    Table = new KVF_TableLayoutGlyph(HeaderRows, SelectionColumns);
    AddToBottom(Table);
}

Dravik_ControlGridGlyph::~Dravik_ControlGridGlyph() = default;

void Dravik_ControlGridGlyph::SetFieldHeaderText(int32_t field, const KV_String &text) {
    Table->SetClient(0, field + SelectionColumns, new KVF_InlineStoredLabelGlyph(text));
}

// Grows the grid as needed: setting a field of row 2 in an empty grid first creates rows 0, 1 and
// 2 with their selection buttons.
void Dravik_ControlGridGlyph::SetFieldGlyph(int32_t row, int32_t field, KVF_Glyph *glyph) {
    while (GetNumItemsInControlGrid() <= row) {
        auto *mark = new KVF_StandardTextButtonGlyph(UnselectedMark);
        // Uses the count before the button is added, so the first item's mark lands in table row
        // 1, below the headers.
        Table->SetClient(HeaderRows + GetNumItemsInControlGrid(), 0, mark);
        SelectionButtons.push_back(mark);
    }
    Table->SetClient(row + HeaderRows, field + SelectionColumns, glyph);
}

KVF_Glyph *Dravik_ControlGridGlyph::GetFieldGlyph(int32_t row, int32_t field) const {
    if (row < 0 || row >= GetNumItemsInControlGrid() || field < 0 || field >= GetNumFields())
        return nullptr;
    return Table->GetClient(row + HeaderRows, field + SelectionColumns);
}

KVF_Glyph *Dravik_ControlGridGlyph::GetSelectionCell(int32_t row) const {
    return row >= 0 && row < GetNumItemsInControlGrid() ? SelectionButtons[row] : nullptr;
}

// Any row outside the grid clears the selection. All marks are rewritten, which also corrects them
// after rows were moved or rebuilt.
void Dravik_ControlGridGlyph::SelectRow(int32_t row) {
    SelectedRow = row >= 0 && row < GetNumItemsInControlGrid() ? row : -1;
    for (size_t i = 0; i < SelectionButtons.size(); ++i)
        static_cast<KVF_StandardTextButtonGlyph *>(SelectionButtons[i])
            ->SetText(static_cast<int32_t>(i) == SelectedRow ? SelectedMark : UnselectedMark);
}

void Dravik_ControlGridGlyph::Load() {
    // Later rows move up as one is deleted, so the first item row is deleted until none is left.
    // Popping a button each time lowers the count and ends the loop.
    while (GetNumItemsInControlGrid() > 0) {
        Table->DeleteRow(HeaderRows, false);
        SelectionButtons.pop_back();
    }
    SetFieldHeaders();
    CreateAndLoadControls();
    // Keeps the selected position if it still exists, else takes the last row: position 4 with
    // three rows left becomes 2. An empty grid ends up with -1.
    SelectRow(SelectedRow < GetNumItemsInControlGrid() ? SelectedRow : GetNumItemsInControlGrid() - 1);
}

void Dravik_ControlGridGlyph::ProcessAddCommand() {
    const int32_t before = GetNumItemsInControlGrid();
    // New items go below the selected row, or at the end when none is selected. AddItems gets the
    // index by reference and may change it.
    int32_t index = before == 0 ? 0 : (SelectedRow >= 0 ? SelectedRow + 1 : before);
    KV_String quickAdd;
    bool skipRebuild = false;
    const KV_String error = AddItems(index, quickAdd, skipRebuild);
    if (!error.IsEmpty()) {
        KVF_DisplayMessage(error, "Add Request Not Understood",
                           KVF_SimpleMessageDialogBox::PredefinedBitmap_Error);
        return;
    }
    if (skipRebuild)
        return;
    // The rows are rebuilt by the subclass. With three rows, row 0 selected and two items added,
    // the index is 1 and the count 5, so row 1 + 2 - 1 = 2 is selected.
    Load();
    // The last of the rows just added.
    SelectRow(index + (GetNumItemsInControlGrid() - before) - 1);
}

void Dravik_ControlGridGlyph::ProcessMoveCommand(int32_t step) {
    const int32_t to = SelectedRow + step;
    if (SelectedRow < 0 || to < 0 || to >= GetNumItemsInControlGrid())
        return;
    Table->SwapRows(SelectedRow + HeaderRows, to + HeaderRows, false);
    // Keeps each button's index equal to its row, which the press handling relies on.
    std::swap(SelectionButtons[SelectedRow], SelectionButtons[to]);
    SelectRow(to);
}

void Dravik_ControlGridGlyph::ProcessDeleteCommand() {
    if (SelectedRow < 0)
        return;
    // A refusal arrives as an exception, caught in HandleNotification, so this must come before
    // any change to the rows.
    KVF_ConfirmAction("Delete", "Delete this " + ItemName + "?", KV_String());
    Table->DeleteRow(SelectedRow + HeaderRows, false);
    SelectionButtons.erase(SelectionButtons.begin() + SelectedRow);
    // Selects the row that moved up into the gap, or the new last row if the last was deleted.
    SelectRow(SelectedRow < GetNumItemsInControlGrid() ? SelectedRow : GetNumItemsInControlGrid() - 1);
}

void Dravik_ControlGridGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message);
    if (!up || secondTry) {
        KVF_ColumnGlyph::HandleNotification(message, secondTry);
        return;
    }
    KVF_ButtonGlyph *button = up->GetButton();
    try {
        if (button == AddButton)
            ProcessAddCommand();
        else if (button == MoveUpButton)
            ProcessMoveCommand(-1);
        else if (button == MoveDownButton)
            ProcessMoveCommand(1);
        else if (button == DeleteButton)
            ProcessDeleteCommand();
        else {
            // The button may be a row's selection mark or belong to a field's control, so the
            // message is also passed on to the base class.
            for (size_t i = 0; i < SelectionButtons.size(); ++i)
                if (SelectionButtons[i] == button)
                    SelectRow(static_cast<int32_t>(i));
            KVF_ColumnGlyph::HandleNotification(message, secondTry);
            return;
        }
    } catch (const KV_CancelCurrentOperationException &) {
        // The user's cancel of a choice or a confirmation changes nothing.
    }
}
