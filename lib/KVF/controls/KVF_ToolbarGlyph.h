#pragma once
// KVF_ToolbarGlyph is a strip of command buttons, spacers and client glyphs organised in faces:
// alternative sets of items of which one is shown at a time. Each button is bound to a standard
// command and its update message through a command adaptor, so it sends the command when clicked
// and is enabled, greyed or pressed in by the answer to the update message, polled once per idle
// pass. Fourteen standard buttons come with their pictures, tooltips and messages. A spike is an
// extra row inside the current face that can be emptied and refilled on its own.

#include "KVF_ButtonCommandAdaptorGlyph.h"
#include "KVF_ButtonGlyph.h"
#include "KVF_Glyph.h"
#include "KVF_StandardCommands.h"
#include "KV_String.h"

#include <cstdint>

class KVF_RowGlyph;
class KVF_SelectableClientNullContainerGlyph;
class KVF_StandardBitmapButtonGlyph;
class KVF_ToolbarGlyph;

// One extra row inside a face; it owns nothing, the row belongs to the face.
class KVF_ToolbarSpike {
public:
    KVF_ToolbarSpike(KVF_RowGlyph *row, KVF_ToolbarGlyph *toolbar) : Row(row), Toolbar(toolbar) {}

    KVF_RowGlyph *GetRow() const { return Row; }
    // Deletes the row's items and lays it out again.
    void Clear();
    void AddClient(KVF_Glyph *glyph);
    // The active type is passed on unchanged: the default behaves as on the focus path.
    void AddButton(KVF_ButtonGlyph *button, KVF_StandardCommandMessage *command,
                   KVF_StandardCommandUpdateMessage *update, const KV_String &helpTopic, int32_t activeType);
    KVF_StandardBitmapButtonGlyph *AddBitmapButton(const KV_String &bitmapResourceName,
                                                   KVF_StandardCommandMessage *command,
                                                   KVF_StandardCommandUpdateMessage *update,
                                                   const KV_String &tooltip, const KV_String &helpTopic,
                                                   int32_t activeType, int32_t autoRepeat);
    KVF_StandardBitmapButtonGlyph *AddStandardButton(int32_t type, const KV_String &bitmapResourceName,
                                                     const KV_String &tooltip, const KV_String &helpTopic,
                                                     int32_t activeType, int32_t autoRepeat);
    void AddSpacer(int32_t count);

private:
    KVF_RowGlyph *Row;
    KVF_ToolbarGlyph *Toolbar;
};

class KVF_ToolbarGlyph : public KVF_DrawableGlyph {
public:
    using FaceIDType = const void *;

    enum ButtonActiveType : int32_t {
        // The messages go from the button up through the toolbar's ancestors.
        ButtonActive_InToolbarContext = 0,
        // The messages go from the root along the focus path.
        ButtonActive_OnFocusPath = 1,
        // The toolbar's own default.
        ButtonActive_Default = 2,
    };
    enum ButtonAutoRepeatType : int32_t {
        ButtonAutoRepeat_Off = 0,
        ButtonAutoRepeat_On = 1,
    };
    enum StandardButtonType : int32_t {
        StandardButton_Properties = 0,
        StandardButton_Inspect = 1,
        StandardButton_PageSetup = 2,
        StandardButton_PrintPreview = 3,
        StandardButton_Print = 4,
        StandardButton_Cut = 5,
        StandardButton_Copy = 6,
        StandardButton_Paste = 7,
        StandardButton_Delete = 8,
        StandardButton_Add = 9,
        StandardButton_Undo = 10,
        StandardButton_Redo = 11,
        StandardButton_BrowseBack = 12,
        StandardButton_BrowseForward = 13,
        StandardButton_Num = 14,
    };

    // The standard face's identifier: the address of this object, equal to no other identifier.
    static const FaceIDType StandardFaceID;

    // A negative margin component becomes half the frame thickness metric.
    KVF_ToolbarGlyph(ButtonActiveType defaultButtonActive, KVF_Point margin);
    ~KVF_ToolbarGlyph() override;

    virtual KVF_Point Cust_GetSpacerWidth() const;

    // New faces receive the items added after them but are not shown until selected.
    void AddFace(FaceIDType id);
    void SelectFace(FaceIDType id);
    void SelectStandardFace() { SelectFace(StandardFaceID); }
    KVF_RowGlyph *GetCurrentFace() const { return CurrentFace; }

    void AddClient(KVF_Glyph *glyph);
    // The toolbar owns the button and both messages from here on.
    void AddButton(KVF_ButtonGlyph *button, KVF_StandardCommandMessage *command,
                   KVF_StandardCommandUpdateMessage *update, const KV_String &helpTopic,
                   ButtonActiveType activeType = ButtonActive_Default);
    KVF_StandardBitmapButtonGlyph *AddBitmapButton(const KV_String &bitmapResourceName,
                                                   KVF_StandardCommandMessage *command,
                                                   KVF_StandardCommandUpdateMessage *update,
                                                   const KV_String &tooltip, const KV_String &helpTopic,
                                                   ButtonActiveType activeType = ButtonActive_Default,
                                                   ButtonAutoRepeatType autoRepeat = ButtonAutoRepeat_Off);
    // Empty picture names and tooltips take the standard ones.
    KVF_StandardBitmapButtonGlyph *AddStandardButton(StandardButtonType type,
                                                     const KV_String &bitmapResourceName = KV_String(),
                                                     const KV_String &tooltip = KV_String(),
                                                     const KV_String &helpTopic = KV_String(),
                                                     ButtonActiveType activeType = ButtonActive_Default,
                                                     ButtonAutoRepeatType autoRepeat = ButtonAutoRepeat_Off);
    void AddSpacer(int32_t count);
    // Takes all surplus width, pushing the following items to the right end.
    void AddRightJustificationSpacer();
    KVF_ToolbarSpike AddSpike();

    // Puts the toolbar at the top edge of the application's edge container.
    static void InstallIntoApplication(KVF_ToolbarGlyph *toolbar);

    // The standard button's picture and tooltip.
    static KV_String GetStandardButtonBitmapName(StandardButtonType type);
    static KV_String GetStandardButtonTooltip(StandardButtonType type);

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;

    // Shared by the toolbar and its spikes; a row of null (after a failed face selection) takes
    // nothing and deletes what it was given.
    static void AddClientToRow(KVF_RowGlyph *row, KVF_Glyph *glyph);
    static void BindButton(KVF_RowGlyph *row, KVF_ButtonGlyph *button, KVF_StandardCommandMessage *command,
                           KVF_StandardCommandUpdateMessage *update, const KV_String &helpTopic,
                           ButtonActiveType activeType);
    static KVF_StandardBitmapButtonGlyph *
    AddBitmapButtonToRow(KVF_RowGlyph *row, const KV_String &bitmapResourceName,
                         KVF_StandardCommandMessage *command, KVF_StandardCommandUpdateMessage *update,
                         const KV_String &tooltip, const KV_String &helpTopic, ButtonActiveType activeType,
                         ButtonAutoRepeatType autoRepeat);
    static KVF_StandardBitmapButtonGlyph *
    AddStandardButtonToRow(KVF_RowGlyph *row, StandardButtonType type, const KV_String &bitmapResourceName,
                           const KV_String &tooltip, const KV_String &helpTopic, ButtonActiveType activeType,
                           ButtonAutoRepeatType autoRepeat);
    static void AddSpacerToRow(KVF_RowGlyph *row, KVF_Coordinate width);

private:
    ButtonActiveType ResolveActive(ButtonActiveType activeType) const {
        return activeType == ButtonActive_Default ? DefaultButtonActive : activeType;
    }

    KVF_SelectableClientNullContainerGlyph *FaceContainer;
    KVF_RowGlyph *CurrentFace = nullptr;
    ButtonActiveType DefaultButtonActive;
};
