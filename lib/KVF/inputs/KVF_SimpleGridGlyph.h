#pragma once
// The simple grid: the framework's packaged list editor. A standard grid with a row of buttons
// beside it ("&Add Row", "&Remove Row", "Move Row &Up", "Move Row &Down", or their toolbar
// pictures) that issue the grid's row commands, and a question before a row is removed. The
// caller chooses the buttons, sets their texts, initializes the simple grid, then adds typed
// columns and rows to its standard grid (AccessStandardGrid). The buttons follow the grid in the
// Tab order but take no focus from a click; the focus arriving at an empty grid goes on to the add
// button, so that a keyboard user can add the first row.

#include "KVF_NullContainerGlyph.h"
#include "KVF_StandardGridGlyph.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <cstdint>

class KVF_AlignmentGlyph;
class KVF_ButtonGlyph;
class KVF_SimpleGridGlyph;

// Button flags of the simple grid, summed.
inline constexpr uint32_t KVF_SimpleGrid_AddButton = 1;
inline constexpr uint32_t KVF_SimpleGrid_DeleteButton = 2;
// The up and the down button.
inline constexpr uint32_t KVF_SimpleGrid_MoveRowButtons = 4;
// Toolbar pictures instead of texts.
inline constexpr uint32_t KVF_SimpleGrid_BitmapButtons = 8;
// The last row cannot be removed.
inline constexpr uint32_t KVF_SimpleGrid_NoDeleteLastRow = 16;

// The grid of a simple grid: row header texts come from the simple grid, and the focus cell stays
// marked while the user works the buttons or answers the removal question.
class KVF_SimpleGridStandardGridGlyph : public KVF_StandardGridGlyph {
public:
    explicit KVF_SimpleGridStandardGridGlyph(KVF_SimpleGridGlyph *owner);
    ~KVF_SimpleGridStandardGridGlyph() override;
    KV_String Cust_GetHeaderText(const KVF_StandardGridRow *row) const override;
    bool Cust_ShowFocusIndicatorOverride() const override;

private:
    KVF_SimpleGridGlyph *Owner;
};

class KVF_SimpleGridGlyph : public KVF_NullContainerGlyph {
public:
    enum ButtonPositionType : int32_t {
        // Grid above, the buttons centred in a row below.
        ButtonsBelow = 0,
        ButtonsAbove = 1,
        ButtonsBelowUncentred = 2,
        ButtonsAboveUncentred = 3,
        // Grid left, the buttons in a column at the top right.
        ButtonsRight = 4,
        ButtonsRightWithEndGlue = 5,
    };

    KVF_SimpleGridGlyph(uint32_t buttonFlags, ButtonPositionType position);
    ~KVF_SimpleGridGlyph() override;

    // Before initialization: the buttons take their texts when they are made.
    void SetButtonText_AddRow(const KV_String &text) { AddRowText = text; }
    void SetButtonText_DeleteRow(const KV_String &text) { DeleteRowText = text; }
    void SetButtonText_MoveRowUp(const KV_String &text) { MoveRowUpText = text; }
    void SetButtonText_MoveRowDown(const KV_String &text) { MoveRowDownText = text; }
    void SetVerifyRowDelete(bool verify) { VerifyRowDelete = verify; }

    // Valid after initialization.
    KVF_SimpleGridStandardGridGlyph *AccessStandardGrid() const { return Grid; }
    bool IsDeletionQuestionShowing() const { return DeletionQuestionShowing; }
    KVF_ButtonGlyph *GetAddButton() const { return AddButton; }
    KVF_ButtonGlyph *GetDeleteButton() const { return DeleteButton; }
    KVF_ButtonGlyph *GetMoveRowUpButton() const { return MoveRowUpButton; }
    KVF_ButtonGlyph *GetMoveRowDownButton() const { return MoveRowDownButton; }

    void InitializeSelf() override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void HandleFocusChange(KVF_FocusChangeMessage &message, bool secondTry) override;

    virtual KV_String Cust_GetHeaderText(const KVF_StandardGridRow *row) const;
    virtual KVF_SimpleGridStandardGridGlyph *Cust_CreateStandardGrid();
    virtual KVF_ButtonGlyph *Cust_CreateAddButton() const;
    virtual KVF_ButtonGlyph *Cust_CreateDeleteButton() const;
    virtual KVF_ButtonGlyph *Cust_CreateMoveRowUpButton() const;
    virtual KVF_ButtonGlyph *Cust_CreateMoveRowDownButton() const;
    virtual void Cust_AddButtons(KVF_AlignmentGlyph *organizer);
    virtual void Cust_AddAddButton(KVF_AlignmentGlyph *organizer);
    virtual void Cust_AddDeleteButton(KVF_AlignmentGlyph *organizer);
    virtual void Cust_AddMoveRowButtons(KVF_AlignmentGlyph *organizer);
    // Also for subclasses that add a row as the add button does.
    virtual void Cust_HandleAddButtonPress(KVF_CommandMessage &command);
    virtual void Cust_HandleDeleteButtonPress(KVF_CommandMessage &command);
    virtual void Cust_HandleMoveRowUpButtonPress(KVF_CommandMessage &command);
    virtual void Cust_HandleMoveRowDownButtonPress(KVF_CommandMessage &command);
    virtual void Cust_InitializeStandardGrid(KVF_StandardGridGlyph *grid);
    virtual KVF_Point Cust_GetGridButtonMarginThickness() const;
    virtual KVF_Point Cust_GetNarrowInterbuttonMarginThickness() const;
    virtual KVF_Point Cust_GetWideInterbuttonMarginThickness() const;

    // The text of the removal question for the focus row.
    KV_String GetRemoveQuestionText() const;

private:
    // One of the four buttons: a picture with the bitmap flag, else the text; never a Tab stop.
    KVF_ButtonGlyph *MakeButton(const KV_String &text, const char *bitmapResource) const;
    KVF_Glyph *Util_GetButtonOrganizerEndGlue() const;
    KVF_Glyph *Util_GetNarrowInterbuttonGlue() const;
    KVF_Glyph *Util_GetWideInterbuttonGlue() const;
    KVF_Glyph *InterbuttonGlue(KVF_Point thickness) const;
    // Sends the command on to the grid; marks it handled when the grid did not.
    void ForwardToGrid(KVF_Message &message);
    // Lets the keyboard reach the add button of an empty grid.
    void OfferAddButton();

    uint32_t ButtonFlags;
    ButtonPositionType Position;
    KVF_SimpleGridStandardGridGlyph *Grid = nullptr;
    KVF_ButtonGlyph *AddButton = nullptr;
    KVF_ButtonGlyph *DeleteButton = nullptr;
    KVF_ButtonGlyph *MoveRowUpButton = nullptr;
    KVF_ButtonGlyph *MoveRowDownButton = nullptr;
    KV_String AddRowText = "&Add Row";
    KV_String DeleteRowText = "&Remove Row";
    KV_String MoveRowUpText = "Move Row &Up";
    KV_String MoveRowDownText = "Move Row &Down";
    bool VerifyRowDelete = true;
    bool DeletionQuestionShowing = false;
};
