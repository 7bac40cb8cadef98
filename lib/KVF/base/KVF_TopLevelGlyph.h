#pragma once
// The top-level glyph is the root of one window's glyph tree. It gives its one child the whole
// client area, paints the background behind it, turns the window's size and focus changes into
// glyph messages, and is the last handler of the standard shortcuts (clipboard, print, help),
// which it turns into command messages dispatched into its tree. It runs the topic and
// what's-this help modes and closes its window when a close-window command reaches it. The unit
// also holds the mnemonic query by which a dialog finds the owner of a pressed mnemonic.

#include "KVF_Glyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_StandardCommands.h"
#include "KV_String.h"

class KVF_Canvas;
class KVF_Window;

// Asks the top-level glyph to time its next redraw. The result (the time taken, the number of
// drawings and their rate) goes to the debug log and to the report given, by which the debug menu
// shows it in a message box.
class KVF_Debug_TimeDrawingSpeedCommandMessage : public KVF_StandardCommandMessage {
public:
    using ReportFunction = void (*)(const KV_String &result);
    explicit KVF_Debug_TimeDrawingSpeedCommandMessage(ReportFunction report = nullptr) : Report(report) {}
    ~KVF_Debug_TimeDrawingSpeedCommandMessage() override;
    ReportFunction GetReport() const { return Report; }

private:
    ReportFunction Report;
};

class KVF_TopLevelGlyph : public KVF_DrawableGlyph {
public:
    explicit KVF_TopLevelGlyph(KVF_Glyph *child);
    ~KVF_TopLevelGlyph() override;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    bool IsResizeAnchor() const override { return true; }
    bool MakeChildVisible(KVF_Glyph *child) override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) override;
    void HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) override;
    void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) override;
    void HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) override;
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    bool WindowHasFocus() const override;
    bool IsInFullScreenWindow() const override;

    virtual void DestroyContainingWindow();
    virtual bool ShouldHandleContextSensitiveMenuRequests() { return false; }
    virtual KVF_Color GetBackgroundColor() { return KVF_ColorMetric_DialogBackground; }

    void SetContainingWindow(KVF_Window *window);
    KVF_Window *GetContainingWindow() const { return ContainingWindow; }

    void ProcessWindowDraw(KVF_Canvas &canvas);
    void ProcessWindowSizeChange(const KVF_Rectangle &clientRect);
    void ProcessWindowGainFocus();
    void ProcessWindowLoseFocus();

    void HandleTopicHelpRequest();
    void HandleWhatsThisHelpRequest();
    void HandleHelpContentsRequest();
    void CancelWhatsThisHelpMode();
    void ProcessWhatsThisHelpClick();
    bool IsWhatsThisHelpModeActive() const { return WhatsThisHelpModeActive; }
    void WhatsThisHelpModeRawHookCallback(tagMSG &msg, bool &consume);

    void DispatchCutMessage();
    void DispatchCopyMessage();
    void DispatchPasteMessage();
    void DispatchSelectAllMessage();
    void DispatchPrintMessage();
    void DispatchPageSetupMessage();
    void DispatchPrintPreviewMessage();

private:
    // Draws the tree again and again for 10 seconds, logs the rate and hands it to the request's
    // report; the developers' measure of drawing speed, asked for by the debug menu.
    void TimeDrawingSpeed(KVF_Canvas &canvas);
    bool TimeDrawingSpeedRequest = false;
    KVF_Debug_TimeDrawingSpeedCommandMessage::ReportFunction TimeDrawingSpeedReport = nullptr;
    KVF_Window *ContainingWindow = nullptr;
    bool WhatsThisHelpModeActive = false;
};

class KVF_MainApplicationTopLevelGlyph : public KVF_TopLevelGlyph {
public:
    explicit KVF_MainApplicationTopLevelGlyph(KVF_Glyph *child);
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    // Runs the application's shut-down stages that need the main window before destroying it.
    void DestroyContainingWindow() override;
    bool ShouldHandleContextSensitiveMenuRequests() override { return true; }
};

class KVF_SecondaryTopLevelGlyph : public KVF_TopLevelGlyph {
public:
    using KVF_TopLevelGlyph::KVF_TopLevelGlyph;
    bool ShouldHandleContextSensitiveMenuRequests() override { return true; }
};

// Asks the glyph it is dispatched to whether its label marks the character as its mnemonic.
class KVF_MnemonicQueryMessage : public KVF_GenericMessage {
public:
    explicit KVF_MnemonicQueryMessage(char mnemonic) : Mnemonic(mnemonic) {}
    KVF_MessageRouter *GetRouter() override;

    bool ContainsMnemonic(const KV_String &text) const;
    // The text as displayed: "&&" shows one '&', any other '&' marks the next character.
    static KV_String RemoveMenomics(const KV_String &text);

    bool Perform = false;
    char Mnemonic;
};

// Sent up from a group control whose arrow keys moved the focus, so the dialog shows its
// keyboard indicators.
class KVF_ActivateKeyboardNavigationIndicatorsNotificationMessage : public KVF_NotificationMessage {};
