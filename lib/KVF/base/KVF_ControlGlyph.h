#pragma once
// KVF_ControlGlyph is the base of every interactive control: buttons, check boxes, radio groups,
// scroll bars, text edits, lists, dropdowns and the grid's cell editors. It keeps four options
// (auto size, focusable, border, focus drawn with the border), moves the keyboard focus to the
// control on a mouse press, redraws on focus changes, offers the hook by which a dialog hands the
// focus over from the keyboard, and answers the grid's questions about keys and presses in a cell.
// KVF_ControlChangeNotificationMessage is the base of every notification by which a control tells
// its ancestors that the user changed its value; values set by program code never notify.

#include "KVF_Canvas.h"
#include "KVF_Glyph.h"
#include "KVF_Message.h"
#include "KVF_MessageRouter.h"
#include "KV_Point.h"

#include <cstdint>

class KVF_ControlGlyph : public KVF_DrawableGlyph {
public:
    KVF_ControlGlyph();
    ~KVF_ControlGlyph() override;

    // A change of size rule or border after the control's first layout requests a resize of its
    // own (see KVF_Glyph::RequestResize); before it, and inside a layout, the setters only store.
    virtual void SetAutoSize(bool autoSize);
    virtual void SetFocusable(bool focusable);
    // Called right after a dialog put the control on the focus path from the keyboard.
    virtual void HandleKeyboardInitiatedDialogFocusGain() {}
    virtual void SetBorder(KVF_Canvas::BorderType border);

    bool IsAutoSized() const { return Options.AutoSize; }
    void MakeAutoSize() { SetAutoSize(true); }
    void MakeFixedSize() { SetAutoSize(false); }
    bool IsFocusable() const { return Options.Focusable; }
    void MakeFocusable() { SetFocusable(true); }
    void MakeUnfocusable() { SetFocusable(false); }
    KVF_Canvas::BorderType GetBorder() const { return static_cast<KVF_Canvas::BorderType>(Options.Border); }
    void SetShowFocusWithBorder(bool show) { Options.ShowFocusWithBorder = show; }
    bool GetShowFocusWithBorder() const { return Options.ShowFocusWithBorder; }

    // The control's border type around the rectangle, in its focus form when so asked.
    void DrawBorder(KVF_Canvas &canvas, const KVF_Rectangle &r);

    // Make the control fixed-size with this request. A request that awaits recomputation keeps
    // awaiting it, so the next layout pass still reaches the control.
    void SetDesiredSize(KV_Point<int32_t> natural, KV_Point<int32_t> minimum, KV_Point<int32_t> maximum);
    void SetDesiredRigidSize(KV_Point<int32_t> size) { SetDesiredSize(size, size, size); }

    static void SetGlobalFlag_RightClickPutsOnFocusPath(bool flag);
    static bool GetGlobalFlag_RightClickPutsOnFocusPath();

    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) override;
    void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) override;
    void HandleFocusChange(KVF_FocusChangeMessage &message, bool secondTry) override;

protected:
    // After the first layout and outside any layout, asks for the control's layout again.
    void RequestResizeAfterChange();
    // The press rule: on the first try a focusable, enabled control joins the focus path.
    void ApplyPressFocusRule(bool secondTry);
    // A fixed-size control's request was set by its owner: validate it unchanged.
    void ValidateStoredDesiredSize();

private:
    struct OptionBits {
        uint32_t AutoSize : 1;
        uint32_t Focusable : 1;
        uint32_t Border : 4;
        uint32_t ShowFocusWithBorder : 1;
    };
    OptionBits Options;
};

class KVF_ControlChangeNotificationMessage : public KVF_NotificationMessage {
public:
    explicit KVF_ControlChangeNotificationMessage(KVF_Glyph *control) : Control(control) {}
    ~KVF_ControlChangeNotificationMessage() override;
    KVF_Glyph *GetControl() const { return Control; }

private:
    KVF_Glyph *Control;
};

// The question a grid asks the glyphs of a cell about a key or a press before it acts on it
// itself: whether the grid acts, the cell acts, or the message is dropped. The control base
// answers it and the controls refine the answer, so it is declared with them.
class KVF_GridGlyph_ContainingGridInteractionQueryMessage : public KVF_GenericMessage {
public:
    enum AnswerType : int32_t {
        LetGridAct = 0,
        LetCellAct = 1,
        DiscardMessage = 2,
    };

    explicit KVF_GridGlyph_ContainingGridInteractionQueryMessage(KVF_Message &message) : Message(message) {}
    ~KVF_GridGlyph_ContainingGridInteractionQueryMessage() override;
    KVF_Message &GetMessage() const { return Message; }

    AnswerType Answer = LetCellAct;

private:
    KVF_Message &Message;
};

// About a key: routed along the whole focus path below the cell glyph.
class KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage
    : public KVF_GridGlyph_ContainingGridInteractionQueryMessage {
public:
    explicit KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage(KVF_DownKeyMessage &key)
        : KVF_GridGlyph_ContainingGridInteractionQueryMessage(key), Key(key) {}
    ~KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage() override;
    KVF_MessageRouter *GetRouter() override;
    KVF_DownKeyMessage &GetKeyMessage() const { return Key; }
    // One of the keys by which the grid moves its focus cell.
    bool IsGridNavigationChar() const;

private:
    KVF_DownKeyMessage &Key;
};

// About a press or double click: routed to the glyphs under the mouse message's point.
class KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage
    : public KVF_GridGlyph_ContainingGridInteractionQueryMessage {
public:
    explicit KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage(KVF_MouseMessage &mouse);
    ~KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage() override;
    KVF_MessageRouter *GetRouter() override { return &Router; }
    KVF_MouseMessage &GetMouseMessage() const { return Mouse; }

private:
    KVF_MouseMessage &Mouse;
    KVF_TargetPointMessageRouter Router;
};
