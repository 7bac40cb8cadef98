/*
 * Builds a dialog's window, keeps it on screen while it is in use and takes it apart again. Run
 * picks the parent, has Initialize create the glyph tree and the window, disables the other
 * windows and, for a modal dialog, stays in a nested message loop. Close is called from inside
 * that loop and ends it through EndModalState, after which Run goes on. A window destroyed from
 * elsewhere arrives through the top-level glyph's destructor and shares EndModalState.
 * TopLevelGlyph being set is what counts as open, and the list of running modal dialogs decides
 * both the default parent and whether there is a loop to pop.
 */
#include "KVF_DialogBox.h"

#include "KVF_Application.h"
#include "KVF_Help.h"
#include "KVF_MessageRouter.h"
#include "KVF_Metrics.h"
#include "KVF_StandardCommands.h"
#include "KVF_Window.h"
#include "KVF_WindowBorderGlyph.h"
#include "KVLOW_WINUSER.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_StackTrace.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <w32_user_api.h>

namespace {
const char *const SourceFile = "KVF_DialogBox";

// Close writes the rectangle and the DPI together. The rectangle is in pixels, so it is used again
// only at the DPI it was saved at.
const char *const LayoutKey = "InitialDialogBoxWindowLayout";
const char *const LayoutDPIKey = "InitialDialogBoxWindowLayoutDPI";
// Read back when no DPI is stored. It equals no real DPI, so a folder without a saved layout falls
// through to the centred placement.
constexpr int32_t NoLayoutDPI = -9999;

// The placement search's grid: 81 columns by 61 rows of candidate origins.
constexpr int32_t PlacementColumns = 80;
constexpr int32_t PlacementRows = 60;
// One square pixel of overlap weighs as much as 100 pixels of distance from the preferred origin,
// so a clear place far away usually beats a near one that covers something.
constexpr int64_t OverlapWeight = 100;

int32_t CurrentHorizontalDPI() {
    return KVF_GetPseudoPixelScalingFactors().X.DotsPerInch;
}

KVF_Window *MainWindow() {
    // Null before the application exists, so callers test the result before using it.
    return KVF_ApplicationInstance ? KVF_ApplicationInstance->GetMainWindow() : nullptr;
}

// Win32 MulDiv: the product in 64 bits, the quotient rounded half away from zero.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    // MulDiv(1000, 1, 80) is (1000 + 40) / 80 = 13, for an exact 12.5, and -1000 gives -13. The
    // divisor must not be zero; the callers here pass the grid's constants.
    const int64_t p = int64_t(a) * b;
    const int64_t q = (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c);
    return static_cast<int32_t>(((p < 0) != (c < 0)) ? -q : q);
}

// The area the two rectangles share, 0 when they do not overlap.
int64_t OverlapArea(const KV_Rectangle<int32_t> &a, const KV_Rectangle<int32_t> &b) {
    // The edges are widened to 64 bits before adding, so x + width cannot overflow. A 100 by 100
    // rectangle at (0, 0) and a 50 by 50 one at (90, 80) share 10 * 20 = 200; rectangles that
    // merely touch share 0.
    const int64_t left = std::max<int64_t>(a.x, b.x),
                  right = std::min<int64_t>(int64_t(a.x) + a.width, int64_t(b.x) + b.width);
    const int64_t top = std::max<int64_t>(a.y, b.y),
                  bottom = std::min<int64_t>(int64_t(a.y) + a.height, int64_t(b.y) + b.height);
    return (right > left && bottom > top) ? (right - left) * (bottom - top) : 0;
}
} // namespace

// ---- Top-level glyph ----

DialogBoxTopLevelGlyph::~DialogBoxTopLevelGlyph() {
    // Close detaches the dialog first, so this runs only for a window destroyed from elsewhere. It
    // comes before the base class's destructor, which leaves the dialog time to take its client
    // tree out.
    if (Dialog)
        Dialog->HandleWindowDestroyed();
}

void DialogBoxTopLevelGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    if (secondTry && Dialog && dynamic_cast<KVF_CloseWindowCommandMessage *>(&message)) {
        // Marked before the dialog is told, because closing destroys the window this glyph belongs
        // to; nothing here touches the glyph afterwards.
        message.SetHandled();
        Dialog->HandleContainingWindowCloseCommand();
        return;
    }
    KVF_TopLevelGlyph::HandleCommand(message, secondTry);
}

// ---- Dialog box ----

KVF_DialogBox::KVF_DialogBox(ModalType modalType, const KV_String &title)
    : ModalTypeValue(modalType), Title(title) {
    AddHelpTopic("KVF_DialogBoxes_id", -100);
}

// Close has to come before the delete: it takes the client tree out of the window's glyphs, so the
// tree has one owner left. Overrides in derived classes no longer run at this point, so the base
// versions of Close and its hooks are used.
KVF_DialogBox::~KVF_DialogBox() {
    if (IsOpen())
        Close();
    delete ClientGlyph;
}

void KVF_DialogBox::SetTitle(const KV_String &title) {
    if (title == Title)
        return;
    Title = title;
    // Both places show the title: the caption drawn in the border glyph and the window's own title
    // text. Before Run neither exists, and Initialize picks up the stored Title.
    if (WindowBorderGlyph)
        WindowBorderGlyph->SetTitle(Title);
    if (ContainingWindow)
        ContainingWindow->SetTitleText(Title);
}

void KVF_DialogBox::AddHelpTopic(const KV_String &topic, int32_t weight) {
    // While the dialog is open a topic goes straight to the glyph and is not kept in HelpTopics,
    // so a later run starts without it. Topics added before Run are collected and handed over by
    // Initialize.
    if (TopLevelGlyph)
        TopLevelGlyph->AddHelpTopic(topic, weight);
    else
        KVF_Help_AppendTopic(HelpTopics, topic, weight);
}

void KVF_DialogBox::AddHelpTopics(const KV_String &topics) {
    if (TopLevelGlyph) {
        TopLevelGlyph->AddHelpTopics(topics);
        return;
    }
    if (!HelpTopics.IsEmpty())
        HelpTopics += ";";
    HelpTopics += topics;
}

void KVF_DialogBox::SetUserConfigurationFolder(KV_RegistryFolder *folder) {
    // The folder can be set once. If the asserts return, the test below still keeps the first
    // folder and ignores null. The dialog does not delete the folder.
    KV_AssertText(UserConfigurationFolder == nullptr, "UserConfigurationFolder == nullptr", SourceFile);
    KV_AssertText(folder != nullptr, "aUserConfigurationFolder != nullptr", SourceFile);
    if (UserConfigurationFolder == nullptr && folder != nullptr)
        UserConfigurationFolder = folder;
}

void KVF_DialogBox::AddPreciousArea(const KV_Rectangle<int32_t> &area) {
    // With a margin of 16, an area at (100, 100) of 200 by 50 is stored as (84, 84) of 232 by 82:
    // the origin moves by one margin and the size grows by two. Areas stay for later runs until
    // ResetPreciousAreas.
    const KV_Point<int32_t> m = KVF_GetSizeMetric(KVF_SizeMetric_Space16);
    PreciousAreas.AddToHead(
        KV_Rectangle<int32_t>(area.x - m.x, area.y - m.y, area.width + 2 * m.x, area.height + 2 * m.y));
}

void KVF_DialogBox::ResetPreciousAreas() {
    PreciousAreas = KV_List<KV_Rectangle<int32_t>>();
}

void KVF_DialogBox::SetFocus() {
    if (ContainingWindow)
        ContainingWindow->SetFocus();
}

void KVF_DialogBox::QueueVisualStateUpdate() {
    if (TopLevelGlyph)
        TopLevelGlyph->QueueVisualStateUpdate();
}

namespace {
// The modal dialogs running, innermost last: a modal dialog opened from one of them is its child.
std::vector<const KVF_DialogBox *> &RunningModalDialogs() {
    static std::vector<const KVF_DialogBox *> running;
    return running;
}

// Keeps a modal dialog on the list while its message loop runs, whichever way the loop is left.
class RunningModalDialog {
public:
    explicit RunningModalDialog(const KVF_DialogBox *dialog) : Dialog(dialog) {
        RunningModalDialogs().push_back(dialog);
    }
    ~RunningModalDialog() {
        auto &running = RunningModalDialogs();
        // Removes by value, so the entries of other dialogs keep their order even if this one is
        // no longer the last.
        running.erase(std::remove(running.begin(), running.end(), Dialog), running.end());
    }
    RunningModalDialog(const RunningModalDialog &) = delete;
    RunningModalDialog &operator=(const RunningModalDialog &) = delete;

private:
    const KVF_DialogBox *Dialog;
};
} // namespace

void KVF_DialogBox::Run() {
    KV_TRACE_FUNCTION();
    RunEventTime = KVF_GetEventTime();
    // Taken before Initialize moves the focus to the new window; Close gives it back to this
    // handle.
    PreviousFocus = KVLOW_WINUSER::GetFocus();
    // A modal dialog opened from a running modal dialog belongs to that dialog: its window is
    // owned by the dialog's, so that the window manager keeps it above the dialog, not only
    // above the main window.
    // The parent is this run's only: a dialog object may run again later, from elsewhere.
    struct ParentOfThisRun {
        // Holds a reference to the member and its value at the start of Run. The destructor puts
        // that value back on every way out: the early return of a modeless dialog, a normal end or
        // an exception.
        KVF_Window *&Parent;
        KVF_Window *const Requested;
        ~ParentOfThisRun() { Parent = Requested; }
    } const parentOfThisRun{RequestedParentWindow, RequestedParentWindow};
    // A parent requested by the caller wins. Dialogs of type ModalWithoutLoop are never on the
    // list, so they do not become parents this way.
    if (!RequestedParentWindow && ModalTypeValue == Modal && !RunningModalDialogs().empty())
        RequestedParentWindow = RunningModalDialogs().back()->GetContainingWindow();
    Initialize();
    ThrowCancelAfterRun = false;
    if (ModalTypeValue == Modeless)
        return;
    // Comes after Initialize because the dialog's own window must already be known to be left out.
    DisableOtherWindows();
    if (ModalTypeValue == Modal) {
        const RunningModalDialog running(this);
        // Returns once EndModalState has popped this loop. The guard above must live exactly that
        // long, since EndModalState looks for the dialog on the list.
        KVF_ApplicationInstance->PushMessageLoop();
    }
    // Thrown after the loop has ended and the dialog has left the list, so the caller's handler
    // does not meet a dialog that still counts as running.
    if (ThrowCancelAfterRun)
        throw KV_CancelCurrentOperationException();
}

void KVF_DialogBox::DisableOtherWindows() {
    DisabledWindows.clear();
    for (KV_ReadOnlyIterator<KVF_Window *> it = KVF_Window::GetWindowIterator(); it.IsValid();
         it.Increment()) {
        KVF_Window *w = it.Value();
        if (w == ContainingWindow)
            continue;
        const auto *dialogGlyph = dynamic_cast<const DialogBoxTopLevelGlyph *>(w->GetTopLevelGlyph());
        // A modeless dialog stays usable unless it is the parent of this one; a parent is disabled
        // whatever its type.
        const bool usableModeless = w != RequestedParentWindow && dialogGlyph &&
                                    dialogGlyph->GetDialogBox() &&
                                    dialogGlyph->GetDialogBox()->GetModalType() == Modeless;
        if (usableModeless)
            continue;
        // Each push is paired with one pop in ReenableDisabledWindows, so nested modal dialogs
        // undo only their own.
        w->DisablePush();
        DisabledWindows.push_back(w->GetWindowHandle());
    }
}

void KVF_DialogBox::ReenableDisabledWindows() {
    for (HWND handle : DisabledWindows) {
        if (KVF_Window *w = KVF_Window_GetDestWindow(handle))
            w->DisablePop();
    }
    DisabledWindows.clear();
}

void KVF_DialogBox::Initialize() {
    Init_SetTitle();
    // The client tree of an earlier run was kept so that its controls could be read; it goes now.
    // The pointer is cleared before the next tree is built, so that an exception in the hook does
    // not leave the destructor a deleted tree.
    delete ClientGlyph;
    ClientGlyph = nullptr;
    ClientGlyph = Init_CreateClientGlyphTree();
    WindowBorderGlyph = Init_CreateWindowBorderGlyph(ClientGlyph);
    // From here IsOpen answers true, although ContainingWindow is still null until the window is
    // created below.
    TopLevelGlyph = new DialogBoxTopLevelGlyph(WindowBorderGlyph, *this);
    TopLevelGlyph->AddHelpTopics(HelpTopics);
    TopLevelGlyph->Initialize();
    // The data goes in after the glyphs are initialized and before the window is measured, so the
    // desired size can take the contents into account.
    Init_InitializeData();
    ContainingWindow = Init_CreateMainWindow(TopLevelGlyph);
    // The parent must be set before Construct. A window of another class, from an override of
    // Init_CreateMainWindow, gets none.
    if (RequestedParentWindow)
        if (auto *secondary = dynamic_cast<KVF_SecondaryWindow *>(ContainingWindow))
            secondary->SetRequestedParentWindow(RequestedParentWindow);
    ContainingWindow->Construct(Init_CalculateInitialContainingWindowPosition());
    // The caption drawn in the frame is also the window's title, for the desktop's task list and
    // window manager.
    ContainingWindow->SetTitleText(Title);
    ContainingWindow->SetFocus();
    ContainingWindow->Show(KVF_Show_Normal);
    ContainingWindow->Update();
    Init_SelectInitialControl();
}

void KVF_DialogBox::Init_SetWindowBorderOptions(KVF_WindowBorderGlyphOptionsSet &options) {
    options.SetShowTitleBar(true);
    options.SetTitleBarText(Title);
    options.SetShowCloseTitleBarButton(true);
    // A window that fills the work area has nowhere to go, so dragging and sizing are switched off
    // along with its border, margins and size handle.
    const bool movable = !FillWorkAreaMode;
    options.SetAllowWindowPositionDrag(movable);
    options.SetAllowWindowSizeDrag(movable);
    if (FillWorkAreaMode) {
        options.SetBorderType(KVF_Canvas::Border_None);
        options.SetClientMarginThickness(KVF_Point(0, 0));
        options.SetTitleBarMarginHeight(KVF_GetSizeMetric(KVF_SizeMetric_Space2).y);
        options.SetShowSizeDragHandle(false);
    }
}

KVF_WindowBorderGlyph *KVF_DialogBox::Init_CreateWindowBorderGlyph(KVF_Glyph *client) {
    auto *options = new KVF_WindowBorderGlyphOptionsSet;
    Init_SetWindowBorderOptions(*options);
    return new KVF_WindowBorderGlyph(client, options);
}

KVF_Window *KVF_DialogBox::Init_CreateMainWindow(DialogBoxTopLevelGlyph *topLevelGlyph) {
    return new KVF_SecondaryWindow(topLevelGlyph);
}

KV_Rectangle<int32_t> KVF_DialogBox::Init_CalculateInitialContainingWindowBoundingRect() const {
    KVF_Window *main = MainWindow();
    // Over a full-screen main window the dialog may use the whole screen; otherwise, or without a
    // main window, it keeps to the work area.
    const bool fullScreen = main && main->InFullScreenMode();
    if (KVF_IsMultiMonitorSupportActive())
        return fullScreen ? KVF_GetApplicationMonitorScreenArea() : KVF_GetApplicationMonitorWorkspaceArea();
    return KVF_GetAreaMetric(fullScreen ? KVF_AreaMetric_Screen : KVF_AreaMetric_WorkArea);
}

KV_Rectangle<int32_t> KVF_DialogBox::Init_CalculateInitialContainingWindowPosition() {
    // The size request read below is valid only after this update.
    TopLevelGlyph->UpdateDesiredSize();
    const KV_Rectangle<int32_t> a = Init_CalculateInitialContainingWindowBoundingRect();
    if (FillWorkAreaMode)
        return a;
    const KVF_Glyph::GlyphSizeRequest &request = TopLevelGlyph->GetDesiredSize();
    const KV_Point<int32_t> natural = request.GetNatural(), minimum = request.GetMinimum();

    KV_Rectangle<int32_t> r(0, 0, 0, 0);
    // The layout counts only at the DPI it was saved at and when it still lies wholly inside the
    // area, which fails for instance after a change of monitor. An empty r means that nothing was
    // restored.
    if (UserConfigurationFolder && Cust_AutorestoreInitialWindowLayout() &&
        KV_GetInt32(UserConfigurationFolder, LayoutDPIKey, NoLayoutDPI) == CurrentHorizontalDPI()) {
        const KV_Rectangle<int32_t> remembered =
            KV_GetRectangle(UserConfigurationFolder, LayoutKey, KV_Rectangle<int32_t>(0, 0, 0, 0));
        if (a.Contains(remembered))
            r = remembered;
    }
    if (r.width != 0 && r.height != 0) {
        // The contents may need more room than when the rectangle was saved.
        r.width = std::max(r.width, minimum.x);
        r.height = std::max(r.height, minimum.y);
    } else {
        const KV_Point<int32_t> m = KVF_GetSizeMetric(KVF_SizeMetric_Space24);
        // For an area of 1000 and a margin of 24 the limit is 952. A natural size of 900 is kept,
        // and 1200 is cut to 952. If the minimum is 980 the margin is given up and the result is
        // 980, while a minimum of 1100 stops at the area's 1000.
        auto fit = [](int32_t naturalSize, int32_t minimumSize, int32_t areaSize, int32_t margin) {
            const int32_t limit = areaSize - 2 * margin;
            if (naturalSize <= limit)
                return naturalSize;
            return minimumSize > limit ? std::min(minimumSize, areaSize) : limit;
        };
        r.width = fit(natural.x, minimum.x, a.width, m.x);
        r.height = fit(natural.y, minimum.y, a.height, m.y);
        KVF_Window *main = MainWindow();
        const KV_Rectangle<int32_t> ref = (main && main->GetWindowHandle()) ? main->GetWindowRectangle() : a;
        r.x = ref.x + ref.width / 2 - r.width / 2;
        r.y = ref.y + ref.height / 2 - r.height / 2;
    }
    // Centring on a main window that hangs over the screen's edge can put the dialog partly
    // outside; this brings it back.
    r.InsureContainedIn(a);
    if (!PreciousAreas.IsEmpty())
        r = DetermineWindowPositionWhileAvoidingPreciousAreas(
            KV_Point<int32_t>(r.x, r.y), KV_Point<int32_t>(r.width, r.height), &PreciousAreas);
    return r;
}

KV_Rectangle<int32_t> KVF_DialogBox::DetermineWindowPositionWhileAvoidingPreciousAreas(
    KV_Point<int32_t> preferred, KV_Point<int32_t> size, const KV_List<KV_Rectangle<int32_t>> *areas) {
    KV_Rectangle<int32_t> best(0, 0, 0, 0);
    KV_Rectangle<int32_t> b = Init_CalculateInitialContainingWindowBoundingRect();
    // Shrinks the area to the range of possible origins, so a window that fits stays inside it at
    // each candidate. For a window larger than the area the range is 0 and the candidates
    // coincide.
    b.width = std::max(0, b.width - size.x);
    b.height = std::max(0, b.height - size.y);
    // Overlaps and costs in 64 bits: a few large areas overflow 32. Starting above every cost
    // makes the first candidate a valid answer however large the costs are.
    int64_t bestCost = std::numeric_limits<int64_t>::max();
    // Both ends are included: an area 1920 wide and a window 400 wide leave a range of 1520, so
    // columns are 19 pixels apart and column 80 puts the window against the right edge.
    for (int32_t i = 0; i <= PlacementColumns; ++i) {
        for (int32_t j = 0; j <= PlacementRows; ++j) {
            const KV_Rectangle<int32_t> candidate(b.x + MulDiv(b.width, i, PlacementColumns),
                                                  b.y + MulDiv(b.height, j, PlacementRows), size.x, size.y);
            int64_t overlap = 0;
            for (KV_Iterator<KV_Rectangle<int32_t>> it = areas->GetIterator(); it.IsValid(); it.Increment())
                overlap += OverlapArea(candidate, it.Value());
            const int64_t cost = OverlapWeight * overlap + std::llabs(int64_t(candidate.x) - preferred.x) +
                                 std::llabs(int64_t(candidate.y) - preferred.y);
            // With equal costs the earlier candidate stays, which is the one further left and,
            // within a column, further up.
            if (cost < bestCost) {
                bestCost = cost;
                best = candidate;
            }
        }
    }
    return best;
}

void KVF_DialogBox::Close() {
    KV_TRACE_FUNCTION();
    if (!IsOpen())
        return;
    KV_TRACE_NOTE("Close", "saving configuration");
    // Read while the window still exists; its rectangle is gone after Destroy.
    if (UserConfigurationFolder && Cust_AutorestoreInitialWindowLayout()) {
        KV_SetRectangle(UserConfigurationFolder, LayoutKey, ContainingWindow->GetWindowRectangle());
        KV_SetInt32(UserConfigurationFolder, LayoutDPIKey, CurrentHorizontalDPI());
    }
    // The other windows are enabled before this one is destroyed. By the usual Win32 rule,
    // activation could otherwise pass to another program's window.
    EndModalState();
    KV_TRACE_NOTE("Close", "releasing mouse");
    // The capture is released only if a glyph of this window holds it, so a drag in another window
    // goes on.
    if (KVF_Glyph *capturer = KVF_Window::GetMouseCapturer())
        if (capturer->GetParentWindow() == ContainingWindow)
            KVF_Window::ReleaseMouse();
    KV_TRACE_NOTE("Close", "removing child");
    // Taken out of the tree so that destroying the window leaves the controls alive for the
    // caller.
    if (KVF_Glyph *parent = ClientGlyph ? ClientGlyph->GetParent() : nullptr)
        parent->RemoveChild(ClientGlyph);
    KV_TRACE_NOTE("Close", "destroying window");
    // The members are cleared before Destroy, so anything that calls back into the dialog
    // meanwhile finds it closed. Detaching keeps the glyph's destructor from reporting the
    // destruction.
    KVF_Window *window = ContainingWindow;
    TopLevelGlyph->DetachDialog();
    ContainingWindow = nullptr;
    TopLevelGlyph = nullptr;
    WindowBorderGlyph = nullptr;
    window->Destroy();
    KV_TRACE_NOTE("Close", "setting focus");
    // Comes last, because a window that is still disabled cannot take the focus. The earlier
    // holder may have been destroyed while the dialog ran, hence IsWindow.
    if (ModalTypeValue == Modal && PreviousFocus && IsWindow(PreviousFocus))
        KVLOW_WINUSER::SetFocus(PreviousFocus);
}

void KVF_DialogBox::EndModalState() {
    KV_TRACE("KVF_DialogBox::EndModalState");
    KV_TRACE_NOTE("Close", "popping message loop");
    // Only a loop this dialog still runs is popped: a dialog whose loop an error already left
    // (and which closes as the error unwinds) would otherwise end a loop that is not its own.
    const auto &running = RunningModalDialogs();
    if (ModalTypeValue == Modal && std::find(running.begin(), running.end(), this) != running.end()) {
        KVF_ApplicationInstance->PopMessageLoop();
        // The loop looks at its exit flag after a message: a close from idle work (a mnemonic
        // pressing a button) would otherwise leave Run waiting for the next message to arrive.
        KVLOW_WINUSER::PostMessageA(nullptr, WM_NULL, 0, 0);
    }
    KV_TRACE_NOTE("Close", "processing windows");
    // Also covers ModalWithoutLoop, which has no loop to pop but did disable the other windows.
    if (ModalTypeValue != Modeless)
        ReenableDisabledWindows();
}

void KVF_DialogBox::HandleWindowDestroyed() {
    if (!IsOpen())
        return;
    // The loop and the disabled windows are dealt with as in Close, but no layout is saved and no
    // focus is given back.
    EndModalState();
    if (KVF_Glyph *parent = ClientGlyph ? ClientGlyph->GetParent() : nullptr)
        parent->RemoveChild(ClientGlyph);
    ContainingWindow = nullptr;
    TopLevelGlyph = nullptr;
    WindowBorderGlyph = nullptr;
}

void KVF_DialogBox::HandleContainingWindowCloseCommand() {
    // Set before Close, which ends the loop: Run reads the flag as soon as the loop returns. For a
    // modeless dialog Run has long returned and the flag has no effect.
    SetThrowCancelExceptionAfterRun(true);
    Close();
}
