#pragma once
// KVF_DropdownControlGlyph is the base of every control that shows its value in a small permanent
// glyph with an arrow button at its right and, on demand, opens a borderless top-most window (the
// dropdown) with a richer chooser: a list of strings, a calendar, colours, images. The base opens,
// sizes and places the dropdown (below the control, or above it when it does not fit, at least
// as wide as the control and cut to the monitor), closes it on Escape, Enter, focus loss and any
// press outside it (a raw hook swallows that press), and runs the closing protocol: the value is
// saved on opening, updated while the user moves through the chooser, and on closing either
// restored or kept with one change notification when it differs from the saved one. A close asked
// for by a notification from inside the dropdown is queued as a one-time action, so the dropdown
// tree is never destroyed while it is routing. Subclasses supply the permanent glyph (the first
// child), the dropdown tree and five value operations.

#include "KVF_ActionQueue.h"
#include "KVF_ControlGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVF_WindowBorderGlyph.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"

#include <w32_user.h>

#include <cstdint>

class KVF_StandardBitmapButtonGlyph;
class KVF_DropdownWindow;
class KVF_DropdownWindowBorderOptionsSet;

class KVF_DropdownControlGlyph : public KVF_ControlGlyph {
public:
    enum CancelDropdownMethodType : int32_t {
        CancelDropdownMethod_KeepValue = 0,
        CancelDropdownMethod_RestoreValue = 1,
    };
    enum DropdownNotificationResponseType : int32_t {
        DropdownNotificationResponse_UpdateValue = 0,
        DropdownNotificationResponse_UpdateValueAndClose = 1,
        DropdownNotificationResponse_CloseAndRestore = 2,
        DropdownNotificationResponse_Ignore = 3,
    };

    // Without a button the standard arrow button is made. The control owns the button.
    explicit KVF_DropdownControlGlyph(KVF_StandardBitmapButtonGlyph *button = nullptr);
    ~KVF_DropdownControlGlyph() override;

    void DrawSelf(KVF_Canvas &canvas) override;
    void DrawChildren(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleFocusChange(KVF_FocusChangeMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void SetFocusable(bool focusable) override;

    // The only way to close an open dropdown; only while one is open.
    virtual void CancelDropdown(CancelDropdownMethodType method);
    virtual void DispatchControlChangeNotification();
    // Asked for every notification that reaches the open dropdown's top-level glyph.
    virtual DropdownNotificationResponseType GetDropdownNotificationResponse(KVF_NotificationMessage &message,
                                                                             bool secondTry);
    virtual KVF_Glyph *CreateDropdownGlyphTree() = 0;
    virtual void UpdateValueFromDropdown() = 0;
    virtual void SaveValue() = 0;
    virtual void RestoreValue() = 0;
    virtual bool CurrentValueEqualToSavedValue() = 0;
    virtual bool Cust_AllowDropdownResizing() const { return false; }
    virtual KV_Point<long> Cust_GetInternalMarginThickness() const;
    virtual bool Cust_DropDownOnPermanentGlyphClick() const { return true; }
    virtual bool Cust_ForwardGridMouseClicksToControl() const { return Cust_DropDownOnPermanentGlyphClick(); }
    // An override answers a click on the permanent glyph itself and returns true when it did.
    virtual bool Cust_CustomRespondToPermanentGlyphClick() { return false; }
    virtual bool Cust_ShowFocusIndicatorWithBorderAroundPermanentGlyph() const { return false; }

    bool DropdownActive() const { return DropdownWindow != nullptr; }
    KVF_Glyph *GetPermanentGlyph() const { return GetFirstChild(); }
    KVF_Glyph *GetButtonGlyph() const;
    // The open dropdown's window, null while closed.
    KVF_DropdownWindow *GetDropdownWindow() const { return DropdownWindow; }

    void CreateDropdown();
    // Closes without any value operation or notification.
    void DestroyDropdown();
    // The dropdown window's rectangle on the screen for the control at R (screen coordinates)
    // and the dropdown's size request.
    KV_Rectangle<long> CalculateDropdownWindowPlacement(KVF_Window *window, const KV_Rectangle<long> &R,
                                                        const KVF_Glyph::GlyphSizeRequest &request) const;
    void InstallDropdownMonitorHooks();
    void UninstallDropdownMonitorHooks();
    void DropdownMonitorRawCallback(tagMSG &msg, bool &processed);

protected:
    // The answer of a chooser whose dropdown is a list: a selection made with the mouse updates
    // the value and closes, one made by keys or by the program updates it and keeps the list
    // open; every other notification is ignored.
    static DropdownNotificationResponseType ListSelectionResponse(KVF_NotificationMessage &message);
    // The wheel of the choosers that step their value without opening: on the first try while
    // closed, each message is one step, step(true) for a wheel turned towards the user (the next
    // value) and step(false) away from the user; any other message gets the default handling.
    template <class Step> void StepValueByWheel(KVF_WheelMouseMessage &message, bool secondTry, Step step) {
        if (secondTry || DropdownActive()) {
            KVF_DropdownControlGlyph::HandleMouseWheel(message, secondTry);
            return;
        }
        message.SetHandled();
        step(message.Down);
    }

private:
    // The inner rectangle (inside the border) less the button's column, in glyph coordinates.
    KVF_Rectangle PermanentColumn() const;
    KVF_Point MarginThickness() const;

    KVF_DropdownWindow *DropdownWindow = nullptr;
    // Owned by the dropdown's window border glyph.
    KVF_DropdownWindowBorderOptionsSet *DropdownBorderOptions = nullptr;
};

// The open dropdown's window; its tree draws as focused while it is open.
class KVF_DropdownWindow : public KVF_TransientWindow {
public:
    explicit KVF_DropdownWindow(KVF_TopLevelGlyph *topLevelGlyph) : KVF_TransientWindow(topLevelGlyph) {}
    ~KVF_DropdownWindow() override;
    bool HasFocus() override { return true; }
};

// A bare frame: a raised border and nothing else.
class KVF_DropdownWindowBorderOptionsSet : public KVF_WindowBorderGlyphOptionsSet {
public:
    KVF_DropdownWindowBorderOptionsSet();
    ~KVF_DropdownWindowBorderOptionsSet() override;
};

// The dropdown's root: hands every notification from the chooser to its control.
class KVF_DropdownListTopLevelGlyph : public KVF_TopLevelGlyph {
public:
    KVF_DropdownListTopLevelGlyph(KVF_Glyph *child, KVF_DropdownControlGlyph *control)
        : KVF_TopLevelGlyph(child), Control(control) {}
    ~KVF_DropdownListTopLevelGlyph() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    // A close asked of the dropdown's window (a program that ends closes its topmost window
    // first) closes the dropdown through its control, as a focus loss does, so that the control
    // forgets the window and its hooks before the window goes.
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    // The control forgets its dropdown before destroying it; what the dying tree still routes
    // then goes nowhere.
    void DetachControl() { Control = nullptr; }

private:
    KVF_DropdownControlGlyph *Control;
};

// The deferred close that a notification from the dropdown asked for.
class KVF_DropdownQueuedActionReference : public KVF_QueuedActionReference {
public:
    KVF_DropdownQueuedActionReference(KVF_DropdownControlGlyph *control,
                                      KVF_DropdownControlGlyph::DropdownNotificationResponseType response)
        : Control(control), Response(response) {}
    ~KVF_DropdownQueuedActionReference() override;
    void Perform() override;

private:
    KVF_DropdownControlGlyph *Control;
    KVF_DropdownControlGlyph::DropdownNotificationResponseType Response;
};

class KVF_DropdownControlChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_DropdownControlChangeNotificationMessage(KVF_DropdownControlGlyph *control)
        : KVF_ControlChangeNotificationMessage(control) {}
    ~KVF_DropdownControlChangeNotificationMessage() override;
    KVF_DropdownControlGlyph *GetDropdownControl() const {
        return static_cast<KVF_DropdownControlGlyph *>(GetControl());
    }
};
