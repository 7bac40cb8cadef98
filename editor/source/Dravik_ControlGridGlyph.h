#pragma once
// The editable-item grid of an edit page: a toolbar (an optional label, an Add button, Move Up,
// Move Down and Delete) over a table with one row per item, a row-selection column first and one
// column per field. Subclasses tell how many fields and items there are, build each row's
// controls from the chunk, add items at the insertion index, and store the rows back into the
// chunk; moves and deletions change only the rows until the grid is saved.

#include "KVF_ColumnGlyph.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

class Dravik_View;
class KVF_ButtonGlyph;
class KVF_RowGlyph;
class KVF_TableLayoutGlyph;

class Dravik_ControlGridGlyph : public KVF_ColumnGlyph {
public:
    enum OptionType : uint32_t {
        // A plain Add button instead of the quick-add text field.
        Option_PlainAddButton = 1,
    };

    Dravik_ControlGridGlyph(Dravik_View *view, const KV_String &itemName, uint32_t options,
                            const KV_String &toolbarLabel);
    ~Dravik_ControlGridGlyph() override;

    virtual int32_t GetNumFields() const = 0;
    virtual void SetFieldHeaders() = 0;
    virtual int32_t GetNumItemsInChunk() const = 0;
    virtual void CreateAndLoadControls() = 0;
    virtual void SaveControls() = 0;
    // Adds items at the insertion index; a non-empty answer is shown as an error. Setting the flag
    // keeps the rows as they are.
    virtual KV_String AddItems(int32_t &insertionIndex, KV_String &quickAddText, bool &skipRebuild) = 0;

    // Builds the rows from the chunk.
    void Load();
    void Save() { SaveControls(); }

    void SetFieldHeaderText(int32_t field, const KV_String &text);
    void SetFieldGlyph(int32_t row, int32_t field, KVF_Glyph *glyph);
    KVF_Glyph *GetFieldGlyph(int32_t row, int32_t field) const;
    int32_t GetNumItemsInControlGrid() const { return static_cast<int32_t>(SelectionButtons.size()); }

    // The selected row, or -1.
    int32_t GetSelectedRow() const { return SelectedRow; }
    void SelectRow(int32_t row);

    // The toolbar's commands, as its buttons run them.
    void ProcessAddCommand();
    void ProcessMoveCommand(int32_t step);
    void ProcessDeleteCommand();

    KVF_ButtonGlyph *GetAddButton() const { return AddButton; }
    KVF_Glyph *GetSelectionCell(int32_t row) const;

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;

private:
    Dravik_View *View;
    KV_String ItemName;
    int32_t SelectedRow = -1;
    KVF_TableLayoutGlyph *Table = nullptr;
    KVF_ButtonGlyph *AddButton = nullptr;
    KVF_ButtonGlyph *MoveUpButton = nullptr;
    KVF_ButtonGlyph *MoveDownButton = nullptr;
    KVF_ButtonGlyph *DeleteButton = nullptr;
    // The row-selection cell of each item row, in row order.
    std::vector<KVF_Glyph *> SelectionButtons;
};
