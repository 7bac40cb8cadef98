#pragma once
// The editable-item grid of the case editor: a toolbar (an optional label, a quick-add box or a
// plain add button, move up, move down, an optional sort button and delete) over a table whose
// rows are the items of one list held by a chunk. Column 0 marks the selected row; each further
// column is one field of an item. Concrete grids say how many fields and items there are, build a
// row's controls from the chunk, insert items into the chunk, sort it, and write the rows back in
// row order. Rows are rebuilt from the chunk only when the grid is initialised and after an add or
// a sort; moves and deletions change the table, and the chunk follows at the owning view's next
// save, which the grid provokes with the text pane's force-update notification.
//
// The selected row is kept in step with the map: a change of it asks the map's selection manager,
// at idle time and once no key or button is down, to select the row's object (one request is
// pending in the whole program, holding only the object's name); the map's selected and deleted
// notifications for the grid's chunk select, focus or delete the row.
//
// A grid may offer multicell copy and paste: copy puts a block of rows and fields on the clipboard
// as an XML registry document holding the whole chunk, the rows and the field indexes; paste
// takes the rows from a temporary copy of that chunk field by field (CopyFieldsInRow), over the
// rows from the selected one (replace) or into blank rows added after it (insert; before it with
// Shift). The clipboard is anyone's, so every number a document claims is checked against the
// copied chunk before anything changes.

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ImageDisplayGlyph.h"
#include "KV_Array.h"
#include "KV_Functor.h"
#include "KV_Set.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>
#include <memory>

class Dravik_Chunk;
class Dravik_View;
class KVF_ButtonGlyph;
class KVF_RowGlyph;
class KVF_TableLayoutGlyph;
class KVF_TextEditGlyph;
class Dravik_ControlGridGlyph;

// The indicator in column 0 of every item row: a ring, or an arrow at the selected row, which
// shows the pointing hand and explains itself in a tooltip. A click on it is the grid's.
class Dravik_ControlGrid_SelectedItemIndicatorImageDisplayGlyph : public KVF_ImageDisplayGlyph {
public:
    explicit Dravik_ControlGrid_SelectedItemIndicatorImageDisplayGlyph(Dravik_ControlGridGlyph *);
    ~Dravik_ControlGrid_SelectedItemIndicatorImageDisplayGlyph() override;

    void SetSelected(bool selected);
    bool GetSelected() const { return IsSelected; }

    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) override;

private:
    bool IsSelected = false;
};

// The quick-add box: a 15-character text box whose + button (or Enter, when released) adds a row
// from the typed command, and a second button (or Ctrl+H) that shows the grid's example commands.
class Dravik_ControlGrid_QuickAddControlGlyph : public KVF_ClientWithPopupButtonControlGlyph {
public:
    Dravik_ControlGrid_QuickAddControlGlyph(const KV_Functor<void> &addCallback, const KV_String &itemName,
                                            const KV_String &quickAddHints);
    ~Dravik_ControlGrid_QuickAddControlGlyph() override;

    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) override;
    KVF_Glyph *CreateClientGlyph() override;
    void ProcessPopupButtonPressed() override;
    KV_String Cust_GetButtonBitmapResourceName() const override;
    KV_String Cust_GetButtonTooltipMessage() const override;
    KVF_Glyph *Cust_CreateExtraButtons_RightOfPopupButtons() const override;

    KV_String GetText() const;
    void SetText(const KV_String &text);
    KVF_TextEditGlyph *GetTextEditGlyph() const;
    // Before InitializeSelf: the text box narrows in a narrow pane (its text scrolling) down to
    // the least width of such a field.
    void SetNarrowsInNarrowPane(bool narrows) { NarrowsInNarrowPane = narrows; }
    // The "Quick-Add Hints" window, modal.
    void ShowHints();
    // The whole text the hints window shows.
    static KV_String ComposeHintsText(const KV_String &quickAddHints);

private:
    KV_Functor<void> AddCallback;
    KV_String ItemName;
    KV_String QuickAddHints;
    bool NarrowsInNarrowPane = false;
    // Expires with the box, for the code that runs after a nested message loop.
    std::shared_ptr<int> LifeToken = std::make_shared<int>(0);
};

class Dravik_ControlGridGlyph : public KVF_ColumnGlyph {
public:
    enum GridFlagsType : uint32_t {
        // A plain add button (a plus sign) instead of the quick-add box.
        ControlGrid_UseAddButton = 1,
        // Delete asks first.
        ControlGrid_ConfirmDelete = 2,
        // No move or sort buttons; rows keep the chunk's order.
        ControlGrid_FixedItemOrder = 4,
    };

    Dravik_ControlGridGlyph(Dravik_View *view, const KV_String &itemName, uint32_t flags,
                            const KV_String &toolbarLabelText);
    ~Dravik_ControlGridGlyph() override;

    void InitializeSelf() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

    // ---- what a concrete grid provides ----
    virtual bool IsFieldCopyable(int32_t field) const { return !GetFieldHidden(field); }
    // At least 1, fixed for the grid's life.
    virtual int32_t GetNumFields() const = 0;
    // One SetFieldHeaderText per field.
    virtual void SetFieldHeaders() = 0;
    // Pixels right of every field column but the last.
    virtual int32_t GetFieldRightMargin(int32_t field) const;
    virtual int32_t GetNumItemsInChunk() const = 0;
    // Puts a control loaded from the chunk into every cell of every item; never removes rows.
    virtual void CreateAndLoadControls() = 0;
    // Writes the rows back into the chunk in row order.
    virtual void SaveControls() = 0;
    // Inserts items into the chunk at the index from the request text (empty: a plain add). A
    // non-empty answer is shown as an error and nothing is added; the flag says the request was
    // understood but added nothing. The index may be changed.
    virtual KV_String AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &nothingAdded) = 0;
    // Sorts the chunk's items; the new index of the selected item, or -1 when nothing was sorted.
    virtual int32_t SortItems(int32_t selectedIndex);
    virtual KV_String GetAddButtonTooltipMessageText() const;
    // Example commands of the quick-add box, shown in its hints window.
    virtual KV_String GetQuickAddHints() const { return KV_String(); }
    virtual KV_String GetDeleteConfirmationMessage();
    // How many rows one delete removes, starting at the selected one.
    virtual int32_t CalculateNumItemsToDelete(int32_t) { return 1; }
    // The idle refresh: selection from the focus, indicators, button states. Overrides call it.
    virtual void UpdateDynamicViewState();
    // The key of the selected item's object in the map's selection manager; empty for none.
    virtual KV_String GetSelectedItemMapName() const { return KV_String(); }
    virtual void HandleNotification_SegmentSelectedInMap(const KV_UID &id, int32_t index, bool focus);
    // With multicell copy and paste: copies the fields of the set that the grid can copy from row
    // sourceRow of the source chunk into row destinationRow of its own chunk, writing the chunk.
    virtual void CopyFieldsInRow(const Dravik_Chunk *sourceChunk, int32_t sourceRow, int32_t destinationRow,
                                 const KV_Set<int32_t> &fields);
    // With multicell copy and paste: the number of items of a chunk of the grid's chunk type.
    virtual int32_t GetNumItemsInCopiedChunk(const Dravik_Chunk &chunk) const;
    // The field (column) that edits the value stored under the item key in the elements of the
    // chunk's list under the list key, or -1 when the grid shows no such list or field.
    virtual int32_t FindFieldOfKey(const KV_String &, const KV_String &) const { return -1; }

    // ---- fields and cells ----
    KVF_Glyph *GetFieldGlyph(int32_t item, int32_t field) const;
    void SetFieldGlyph(int32_t item, int32_t field, KVF_Glyph *glyph);
    // An empty read-only label in the cell, widthInCharacters wide (stretchable when below 1).
    void DefineLabelField(int32_t item, int32_t field, int32_t widthInCharacters,
                          int32_t horizontalJustification);
    void SetLabelField(int32_t item, int32_t field, const KV_String &text);
    void SetFieldHeaderText(int32_t field, const KV_String &text);
    void HideFieldHeader();
    void SetFieldHidden(int32_t field, bool hidden);
    bool GetFieldHidden(int32_t field) const;
    int32_t GetNumItemsInControlGrid() const;
    const KV_String &GetFieldHeaderText(int32_t field) const { return FieldHeaderTexts[field]; }

    // ---- selection ----
    int32_t GetSelectedItemIndex() const;
    void SetSelectedItemIndex(int32_t index);
    void SetSelectedItem(int32_t index);
    // Puts the first control of the item's first field on the focus path; out of range, nothing.
    void SelectItemWithThisIndex(int32_t index);
    // The item whose cell holds the keyboard focus; -1 for a header cell or no focused cell.
    int32_t GetFocusItemIndex() const;
    void ScrollToShowSelectedItem();
    // Replaces the pending map selection by one for the selected item.
    void SelectSelectedItemOnMap();

    // ---- operations ----
    void ActivateSortSupport() { SortSupportActive = true; }
    // Before InitializeSelf: in a pane narrower than the toolbar, the toolbar wraps between its
    // parts.
    void SetToolbarWraps(bool wraps) { ToolbarWraps = wraps; }
    // Before InitializeSelf: where even the table's narrowest columns are wider than the pane, the
    // table scrolls sideways behind its own horizontal bar instead of widening the page.
    void SetTableScrollsSideways(bool scrolls) { TableScrollsSideways = scrolls; }
    // Before InitializeSelf: the toolbar gets the copy and paste buttons. Copy reads and paste
    // writes the chunk of the instance; each blank row a paste inserts is added with the text.
    void ActivateMulticellClipboardSupport(const KV_UID &chunkInstanceId, const KV_String &blankRowText);
    bool IsMulticellClipboardSupportActive() const { return MulticellClipboardSupport_Active; }
    void MulticellCopy();
    void MulticellPaste_ReplaceMode() { MulticellPaste(false); }
    void MulticellPaste_InsertMode() { MulticellPaste(true); }
    void MulticellPaste(bool insert);
    // The "Copy <items>" dialog; OK keeps its choices for every grid for the rest of the run,
    // cancel ends the operation.
    void RunCopySegmentsDialogBox();
    void Save() { SaveControls(); }
    // Validates every control of the window; an invalid one cancels the operation after its error box.
    void ValidateControls();
    // Rows changed: re-layout and tell the text pane that the view's data changed.
    void NoteGridModification();
    void InsureSelectedRowIndicatorGlyphsCreated();
    void Add() { AddAtIndex(-1); }
    void AddAtIndex(int32_t index);
    bool CanAdd() const { return true; }
    bool CanMoveUp() const;
    bool CanMoveDown() const;
    bool CanSort() const { return GetNumItemsInControlGrid() >= 2; }
    bool CanDelete() const;
    void MoveUp();
    void MoveDown();
    void RespondToSortRequest();
    void Delete();
    void HandleNotification_SegmentDeletedInMap(const KV_UID &id, int32_t index);

    // The first control in the glyph's subtree, the glyph itself first; the glyph when there is none.
    static KVF_Glyph *SearchForChildControl(KVF_Glyph *glyph);

    // ---- parts, for the owning view and tests ----
    Dravik_View *GetOwnerView() const { return OwnerView; }
    const KV_String &GetItemName() const { return ItemName; }
    KVF_TableLayoutGlyph *GetTableLayoutGlyph() const { return TableLayoutGlyph; }
    KVF_Glyph *GetAddControlGlyph() const { return AddControlGlyph; }
    Dravik_ControlGrid_QuickAddControlGlyph *GetQuickAddControlGlyph() const { return QuickAddControlGlyph; }
    KVF_ButtonGlyph *GetDeleteButton() const { return DeleteButton; }
    KVF_ButtonGlyph *GetMoveUpButton() const { return MoveUpButton; }
    KVF_ButtonGlyph *GetMoveDownButton() const { return MoveDownButton; }
    KVF_ButtonGlyph *GetSortButton() const { return SortButton; }
    KVF_ButtonGlyph *GetMulticellCopyButton() const { return MulticellCopyButton; }
    KVF_ButtonGlyph *GetMulticellPasteReplaceButton() const { return MulticellPasteReplaceButton; }
    KVF_ButtonGlyph *GetMulticellPasteInsertButton() const { return MulticellPasteInsertButton; }
    // The item's indicator, or null.
    Dravik_ControlGrid_SelectedItemIndicatorImageDisplayGlyph *GetIndicator(int32_t item) const;

protected:
    KVF_RowGlyph *CreateToolbarOrganizer();
    void CreateTableOrganizer();
    void AddMoveUpButton(KVF_RowGlyph *toolbar);
    void AddMoveDownButton(KVF_RowGlyph *toolbar);
    void AddSortButton(KVF_RowGlyph *toolbar);
    void AddDeleteButton(KVF_RowGlyph *toolbar);
    void AddMulticellButtons(KVF_RowGlyph *toolbar);

private:
    // Moves the focus to the first control of the cell, as a keyboard focus gain.
    void FocusCell(int32_t tableRow, int32_t tableColumn);

    bool SortSupportActive = false;
    bool ToolbarWraps = false;
    bool TableScrollsSideways = false;
    bool MulticellClipboardSupport_Active = false;
    KV_UID MulticellClipboardSupport_ChunkInstanceId;
    KV_String MulticellClipboardSupport_BlankRowText;
    KVF_ButtonGlyph *MulticellCopyButton = nullptr;
    KVF_ButtonGlyph *MulticellPasteReplaceButton = nullptr;
    KVF_ButtonGlyph *MulticellPasteInsertButton = nullptr;
    Dravik_View *OwnerView;
    KV_String ItemName;
    KV_String ItemNamePlural;
    uint32_t GridFlags;
    KV_String ToolbarLabelText;
    int32_t SelectedItemIndex = 0;
    KVF_TableLayoutGlyph *TableLayoutGlyph = nullptr;
    KVF_Glyph *AddControlGlyph = nullptr;
    Dravik_ControlGrid_QuickAddControlGlyph *QuickAddControlGlyph = nullptr;
    KVF_ButtonGlyph *DeleteButton = nullptr;
    KVF_ButtonGlyph *MoveUpButton = nullptr;
    KVF_ButtonGlyph *MoveDownButton = nullptr;
    KVF_ButtonGlyph *SortButton = nullptr;
    KV_Array<KV_String> FieldHeaderTexts;
    // Expires with the grid, for the code that runs after a nested message loop.
    std::shared_ptr<int> LifeToken = std::make_shared<int>(0);
};
