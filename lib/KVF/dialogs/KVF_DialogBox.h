#pragma once
// KVF_DialogBox is the base of every dialog. A dialog is no glyph: while it runs it owns a
// secondary window whose glyph tree it builds through a fixed sequence of construction steps
// (title, client tree, window border, top-level glyph, data, window, initial control). A modal
// dialog disables every other window (open modeless dialogs stay usable) and runs a nested message
// loop until Close; a modal dialog without loop returns at once and is closed by its caller. The
// window is first placed at its remembered rectangle, or centred on the main window, and moved
// clear of precious screen areas; Close undoes all of it in a fixed order and keeps the client
// tree alive, so the dialog's controls can be read after Run has returned.

#include "KVF_TopLevelGlyph.h"
#include "KV_List.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_Registry.h"
#include "KV_String.h"

#include <w32_user.h>

#include <cstdint>
#include <vector>

class KVF_ButtonGlyph;
class KVF_DialogBox;
class KVF_Window;
class KVF_WindowBorderGlyph;
class KVF_WindowBorderGlyphOptionsSet;

// The root glyph of a dialog's window: the window's close command goes to the dialog. A window
// destroyed from outside (with the window that owns it) tells the dialog, which then lets go of
// it and keeps its client tree.
class DialogBoxTopLevelGlyph : public KVF_SecondaryTopLevelGlyph {
public:
    DialogBoxTopLevelGlyph(KVF_Glyph *child, KVF_DialogBox &dialog)
        : KVF_SecondaryTopLevelGlyph(child), Dialog(&dialog) {}
    ~DialogBoxTopLevelGlyph() override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    // The dialog, or null once it has let go of its window.
    KVF_DialogBox *GetDialogBox() const { return Dialog; }
    void DetachDialog() { Dialog = nullptr; }

private:
    KVF_DialogBox *Dialog;
};

class KVF_DialogBox {
public:
    enum ModalType : int32_t {
        Modeless = 0,
        Modal = 1,
        ModalWithoutLoop = 2,
    };

    KVF_DialogBox(ModalType modalType, const KV_String &title);
    KVF_DialogBox(const KVF_DialogBox &) = delete;
    KVF_DialogBox &operator=(const KVF_DialogBox &) = delete;
    // Closes the dialog if it is still open.
    virtual ~KVF_DialogBox();

    virtual void Run();
    virtual void Close();
    virtual void Init_SetWindowBorderOptions(KVF_WindowBorderGlyphOptionsSet &options);
    virtual void Init_SetTitle() {}
    virtual KVF_Glyph *Init_CreateClientGlyphTree() = 0;
    virtual KVF_WindowBorderGlyph *Init_CreateWindowBorderGlyph(KVF_Glyph *client);
    virtual KVF_Window *Init_CreateMainWindow(DialogBoxTopLevelGlyph *topLevelGlyph);
    virtual KV_Rectangle<int32_t>
    DetermineWindowPositionWhileAvoidingPreciousAreas(KV_Point<int32_t> preferredPosition,
                                                      KV_Point<int32_t> windowSize,
                                                      const KV_List<KV_Rectangle<int32_t>> *areas);
    virtual void Init_InitializeData() {}
    virtual void Init_SelectInitialControl() {}
    virtual bool Cust_AutorestoreInitialWindowLayout() const { return true; }
    virtual KV_Rectangle<int32_t> Init_CalculateInitialContainingWindowBoundingRect() const;
    virtual KV_Rectangle<int32_t> Init_CalculateInitialContainingWindowPosition();
    virtual bool Cust_RespondToKeyboardInput() const { return true; }
    // True when the press was handled.
    virtual bool RespondToButtonPress(KVF_ButtonGlyph *) { return false; }
    // The title bar's close: the user's cancel.
    virtual void HandleContainingWindowCloseCommand();

    ModalType GetModalType() const { return ModalTypeValue; }
    const KV_String &GetTitle() const { return Title; }
    void SetTitle(const KV_String &title);
    void AddHelpTopic(const KV_String &topic, int32_t weight);
    void AddHelpTopics(const KV_String &topics);
    // Once, with the dialog's own folder of the configuration store; the window's rectangle is
    // remembered there.
    void SetUserConfigurationFolder(KV_RegistryFolder *folder);
    KV_RegistryFolder *GetUserConfigurationFolder() const { return UserConfigurationFolder; }
    void SetFillWorkAreaMode(bool fill) { FillWorkAreaMode = fill; }
    void SetRequestedParentWindow(KVF_Window *parent) { RequestedParentWindow = parent; }
    // Run clears the flag once the window is built: set while the dialog runs, it makes Run throw
    // the user's cancel when it returns.
    void SetThrowCancelExceptionAfterRun(bool value) { ThrowCancelAfterRun = value; }
    KVF_Window *GetContainingWindow() const { return ContainingWindow; }
    DialogBoxTopLevelGlyph *GetTopLevelGlyph() const { return TopLevelGlyph; }
    KVF_WindowBorderGlyph *GetWindowBorderGlyph() const { return WindowBorderGlyph; }
    KVF_Glyph *GetClientGlyph() const { return ClientGlyph; }
    bool IsOpen() const { return TopLevelGlyph != nullptr; }
    // A screen rectangle the window should keep clear of, enlarged by 16 pseudo-pixels each side.
    void AddPreciousArea(const KV_Rectangle<int32_t> &area);
    void ResetPreciousAreas();
    const KV_List<KV_Rectangle<int32_t>> &GetPreciousAreas() const { return PreciousAreas; }
    void SetFocus();
    void QueueVisualStateUpdate();

private:
    friend class DialogBoxTopLevelGlyph;
    // Undoes what Close undoes, without destroying the window (it is being destroyed).
    void HandleWindowDestroyed();
    void EndModalState();
    void Initialize();
    void DisableOtherWindows();
    void ReenableDisabledWindows();

    ModalType ModalTypeValue;
    KVF_Window *RequestedParentWindow = nullptr;
    bool FillWorkAreaMode = false;
    KVF_Window *ContainingWindow = nullptr;
    DialogBoxTopLevelGlyph *TopLevelGlyph = nullptr;
    KVF_WindowBorderGlyph *WindowBorderGlyph = nullptr;
    KVF_Glyph *ClientGlyph = nullptr;
    KV_String Title;
    KV_String HelpTopics;
    int32_t RunEventTime = 0;
    bool ThrowCancelAfterRun = false;
    KV_List<KV_Rectangle<int32_t>> PreciousAreas;
    // The windows this dialog disabled, by handle: a window destroyed while the dialog ran (a
    // tooltip, a modeless dialog) is no longer in the window table and is skipped.
    std::vector<HWND> DisabledWindows;
    KV_RegistryFolder *UserConfigurationFolder = nullptr;
    HWND PreviousFocus = nullptr;
};
