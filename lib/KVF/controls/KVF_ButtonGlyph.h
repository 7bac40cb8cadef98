#pragma once
// KVF_ButtonGlyph is the behaviour every push button, toggle button, check box and radio button
// shares: a state (up, down, unknown) that a click advances by the toggle mode, a pressed look
// while the mouse or a key holds the button, a down notification at the press and an up
// notification (the click, a control change) at a release over the button, and autorepeat of
// the notifications while the mouse holds it, driven by one process-wide timer (first repeat
// after the autorepeat delay, then at the autorepeat interval). KVF_StandardButtonGlyph adds the
// raised and pressed three-dimensional look, the focus indicator and a tooltip text, and leaves
// the content (text or bitmap) to its subclasses.

#include "KVF_ControlGlyph.h"
#include "KVF_Message.h"
#include "KV_String.h"
#include "KV_Timer.h"

#include <cstdint>
#include <memory>

class KVF_ButtonGlyph;

class KVF_ButtonAutorepeatTimer : public KV_Timer {
public:
    explicit KVF_ButtonAutorepeatTimer(KVF_ButtonGlyph *button);
    void Tick() override;
    KVF_ButtonGlyph *GetButton() const { return Button; }

private:
    KVF_ButtonGlyph *Button;
};

class KVF_ButtonGlyph : public KVF_ControlGlyph {
public:
    enum StateType : int32_t {
        State_Up = 0,
        State_Down = 1,
        State_Unknown = 2,
    };
    enum ToggleModeType : int32_t {
        ToggleMode_OneState = 0,
        ToggleMode_TwoState = 1,
        ToggleMode_ThreeState = 2,
    };
    enum MouseAutorepeatModeType : int32_t {
        MouseAutorepeatMode_None = 0,
        MouseAutorepeatMode_Down = 1,
        MouseAutorepeatMode_UpAndDown = 2,
    };

    KVF_ButtonGlyph(ToggleModeType toggleMode, StateType initialState,
                    MouseAutorepeatModeType autorepeatMode);
    // A button destroyed while it autorepeats stops the timer first.
    ~KVF_ButtonGlyph() override;

    virtual StateType GetNextState();
    virtual void DispatchButtonUpNotification();
    virtual void DispatchButtonDownNotification();

    StateType GetState() const { return State; }
    // Sets the state and redraws; notifies when asked, whether or not the state changed.
    void SetState(StateType state, bool dispatchNotification);
    ToggleModeType GetToggleMode() const { return ToggleMode; }
    void SetToggleMode(ToggleModeType mode) { ToggleMode = mode; }
    MouseAutorepeatModeType GetMouseAutorepeatMode() const { return MouseAutorepeatMode; }
    void SetMouseAutorepeatMode(MouseAutorepeatModeType mode) { MouseAutorepeatMode = mode; }
    bool GetCancelPressOnMouseLeavingButton() const { return CancelPressOnMouseLeavingButton; }
    void SetCancelPressOnMouseLeavingButton(bool cancel) { CancelPressOnMouseLeavingButton = cancel; }
    bool IsPressed() const { return Pressed; }
    void SetPressed(bool pressed);

    // The click: the next state, with notification.
    void ProcessUpOverButtonEvent();
    // Called by the autorepeat timer.
    void AutorepeatTick();

    // The button the autorepeat timer serves, or null when none runs.
    static KVF_ButtonGlyph *GetAutorepeatingButton();
    // Whether a click puts a focusable button on the focus path (it does by default). A toolbar
    // button that the Tab key reaches but that leaves the focus where the user works when clicked
    // is made focusable and told not to.
    void SetPressTakesFocus(bool takes) { PressTakesFocus = takes; }
    bool GetPressTakesFocus() const { return PressTakesFocus; }

    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) override;
    void HandleMouseMove(KVF_MoveMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) override;

protected:
    // The press shared by single and double clicks; applyFocusRule for the single one.
    void ProcessPress(KVF_MouseMessage &message, bool secondTry, bool applyFocusRule);
    static bool IsButtonKey(char key);
    // Lives exactly as long as the button: handlers that dispatch notifications, which may
    // destroy the button, watch it to know whether they may go on.
    std::weak_ptr<int> GetLifeWatch() const { return LifeToken; }

private:
    void StartAutorepeat();
    void StopAutorepeat();

    StateType State;
    ToggleModeType ToggleMode;
    MouseAutorepeatModeType MouseAutorepeatMode;
    bool CancelPressOnMouseLeavingButton = false;
    bool PressTakesFocus = true;
    bool Pressed = false;
    std::shared_ptr<int> LifeToken;
};

class KVF_ButtonDownNotificationMessage : public KVF_NotificationMessage {
public:
    explicit KVF_ButtonDownNotificationMessage(KVF_ButtonGlyph *button) : Button(button) {}
    ~KVF_ButtonDownNotificationMessage() override;
    KVF_ButtonGlyph *GetButton() const { return Button; }

private:
    KVF_ButtonGlyph *Button;
};

class KVF_ButtonUpNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_ButtonUpNotificationMessage(KVF_ButtonGlyph *button)
        : KVF_ControlChangeNotificationMessage(button) {}
    ~KVF_ButtonUpNotificationMessage() override;
    KVF_ButtonGlyph *GetButton() const { return static_cast<KVF_ButtonGlyph *>(GetControl()); }
};

class KVF_StandardButtonGlyph : public KVF_ButtonGlyph {
public:
    KVF_StandardButtonGlyph(ToggleModeType toggleMode, StateType initialState);
    ~KVF_StandardButtonGlyph() override;

    virtual bool GetShiftImageOnButtonDown() const { return true; }
    virtual KVF_Canvas::BorderType GetBorder_Raised() const { return KVF_Canvas::Border_Raised; }
    virtual KVF_Canvas::BorderType GetBorder_Pressed() const { return KVF_Canvas::Border_Sunken; }
    // What each concrete button supplies: the margin between border and content, the inset of the
    // focus indicator, the content's size request, and the content's drawing in the content area.
    virtual KVF_Point StandardButtonGetBorder() const = 0;
    virtual KVF_Coordinate StandardButtonGetFocusRectInset() const = 0;
    virtual void StandardButtonUpdateDesiredSize() = 0;
    virtual void StandardButtonDrawSelf(KVF_Canvas &canvas) = 0;

    const KV_String &GetTooltipMessageText() const { return TooltipMessageText; }
    void SetTooltipMessageText(const KV_String &text) { TooltipMessageText = text; }
    bool GetHideFocusIndicator() const { return HideFocusIndicator; }
    void SetHideFocusIndicator(bool hide) { HideFocusIndicator = hide; }

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;

protected:
    // Answers a mnemonic query whose character the text marks ("&Close"), and presses the button
    // when the query asks for it and the button is enabled; false when the text does not mark it.
    bool AnswerMnemonicQuery(KVF_GenericMessage &message, const KV_String &markedText);

private:
    KV_String TooltipMessageText;
    bool HideFocusIndicator = false;
};
