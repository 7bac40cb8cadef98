/*
 * Runs a mouse drag inside a nested message loop and paints its feedback. BeginDragOperation
 * installs two hooks, captures the mouse and enters the loop. One hook turns mouse messages into
 * moves, cursor updates and releases; the other ends the drag on interruptions and button presses.
 * A move rebuilds the list of drawing components and forces a repaint, over which
 * UpdateDraggingOperationFeedback draws them. Every end goes through EndDragOperation, which
 * leaves the loop, runs the client's callbacks and then releases hooks and mouse.
 */
#include "KVF_DragOperation.h"

#include "KVF_Application.h"
#include "KVF_Canvas.h"
#include "KVF_Message.h"
#include "KVF_MessageHooks.h"
#include "KVF_Metrics.h"
#include "KVF_MouseWheel.h"
#include "KVF_Window.h"
#include "KVLOW_WINGDI.h"
#include "KVLOW_WINUSER.h"
#include "KVR_Bitmap.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char *const SourceFile = "lib/KVF/KVF_DragOperation";

KVF_DragOperation *CurrentDragOperation = nullptr;
KVF_StandardMessageHookID HookID = nullptr;
KVF_RawHookID RawHookID = nullptr;

// Function-local, so an observer may be installed from a static initializer of another source
// file.
std::vector<KVF_DragOperationHookInterface *> &DragOperationHooks() {
    static std::vector<KVF_DragOperationHookInterface *> hooks;
    return hooks;
}

// Observers are called over a copy of the list: they may remove themselves.
template <class F> void ForEachObserver(F call) {
    // An observer that another one removes during the round is still called from the copy, so it
    // must live until the round ends.
    const std::vector<KVF_DragOperationHookInterface *> hooks = DragOperationHooks();
    for (KVF_DragOperationHookInterface *hook : hooks)
        call(*hook);
}

// Messages that end a drag cancelled, whatever state it is in.
constexpr UINT TerminatingMessageNumbers[] = {
    WM_CANCELMODE,    WM_SYSKEYDOWN,      WM_KILLFOCUS,       WM_ACTIVATEAPP,   WM_ACTIVATE,
    WM_INITMENU,      WM_INITMENUPOPUP,   WM_NCLBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCMBUTTONDBLCLK,
    WM_NCMBUTTONDOWN, WM_NCRBUTTONDBLCLK, WM_NCRBUTTONDOWN,
};
constexpr UINT ButtonPressMessageNumbers[] = {
    WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONDBLCLK,
};

template <class Array> bool OneOf(const Array &numbers, UINT message) {
    return std::find(std::begin(numbers), std::end(numbers), message) != std::end(numbers);
}

KV_Point<int32_t> CursorScreenPosition() {
    POINT p{};
    KVLOW_WINUSER::GetCursorPos(&p);
    return KV_Point<int32_t>(p.x, p.y);
}

void ShowCursor(const KVR_Cursor &cursor) {
    KVR_Cursor::SetCursor(cursor);
    KVR_Cursor::UseCursor();
}

// Draws with the canvas's origin at the window's client origin, whatever glyph drew last.
struct ClientOrigin {
    explicit ClientOrigin(KVF_Canvas &c) : Canvas(c), Saved(c.GetOrigin()) {
        Canvas.SetOrigin(KVF_Point(0, 0));
    }
    ~ClientOrigin() { Canvas.SetOrigin(Saved); }
    KVF_Canvas &Canvas;
    KVF_Point Saved;
};

} // namespace

// --- drawing components ------------------------------------------------------------------------

KVF_DragOperationDrawingComponent::~KVF_DragOperationDrawingComponent() = default;

void KVF_FillDottedAreaDrawingComponent::DrawOnCanvas(KVF_Canvas &canvas, KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->ScreenToClient(Area);
    const KVF_Point at = r.GetP1() + canvas.GetOrigin();
    HDC dc = canvas.GetDeviceContext();
    const KVR_Bitmap pattern(KV_String("KVF_FineCheckerboardBitmap_BlackOnLightGray"));
    HBRUSH brush = KVLOW_WINGDI::CreatePatternBrush(pattern.GetBitmapHandle());
    HGDIOBJ old = KVLOW_WINGDI::SelectObject(dc, brush);
    KVLOW_WINGDI::PatBlt(dc, at.x, at.y, r.width, r.height, PATINVERT);
    KVLOW_WINGDI::SelectObject(dc, old);
    KVLOW_WINGDI::DeleteObject(brush);
}

void KVF_DrawLineDrawingComponent::DrawOnCanvas(KVF_Canvas &canvas, KVF_Glyph *glyph) {
    const KVF_Point origin = canvas.GetOrigin();
    const KVF_Point a = glyph->ScreenToClient(KVF_Point(Start.x, Start.y)) + origin;
    const KVF_Point b = glyph->ScreenToClient(KVF_Point(End.x, End.y)) + origin;
    HDC dc = canvas.GetDeviceContext();
    // In R2_XORPEN mode a white channel 0xFF under the pen's 0xC0 becomes 0x3F, and drawing the
    // same line again brings 0xFF back. The old mode is restored at the end because the device
    // context also serves other drawing.
    const int oldRop = KVLOW_WINGDI::SetROP2(dc, R2_XORPEN);
    HPEN pen = KVLOW_WINGDI::CreatePen(PS_SOLID, Width, RGB(0xC0, 0xC0, 0xC0));
    HGDIOBJ oldPen = KVLOW_WINGDI::SelectObject(dc, pen);
    KVLOW_WINGDI::MoveToEx(dc, a.x, a.y, nullptr);
    KVLOW_WINGDI::LineTo(dc, b.x, b.y);
    KVLOW_WINGDI::SelectObject(dc, oldPen);
    KVLOW_WINGDI::DeleteObject(pen);
    KVLOW_WINGDI::SetROP2(dc, oldRop);
}

KVF_DragOperationDrawingContext::~KVF_DragOperationDrawingContext() = default;

void KVF_DragOperationDrawingContext::FillDottedArea(const KV_Rectangle<int32_t> &area) {
    Components.push_back(std::make_unique<KVF_FillDottedAreaDrawingComponent>(area));
}

void KVF_DragOperationDrawingContext::DrawLine(KV_Point<int32_t> start, KV_Point<int32_t> end,
                                               KVF_Coordinate width) {
    Components.push_back(std::make_unique<KVF_DrawLineDrawingComponent>(start, end, width));
}

void KVF_DragOperationDrawingContext::DrawDottedRectangle(const KV_Rectangle<int32_t> &r,
                                                          KV_Point<int32_t> thickness) {
    // The top and bottom strips leave out the corners, because a pixel inverted twice would show
    // no frame. For a rectangle at (10, 20) of 100 by 50 and thickness 3, the side strips start at
    // x 107 and 10, and the others at x 13 with width 94, at y 67 and 20. The width must be at
    // least twice thickness.x.
    const int32_t innerWidth = r.width - 2 * thickness.x;
    FillDottedArea(KV_Rectangle<int32_t>(r.x + r.width - thickness.x, r.y, thickness.x, r.height));
    FillDottedArea(KV_Rectangle<int32_t>(r.x, r.y, thickness.x, r.height));
    FillDottedArea(
        KV_Rectangle<int32_t>(r.x + thickness.x, r.y + r.height - thickness.y, innerWidth, thickness.y));
    FillDottedArea(KV_Rectangle<int32_t>(r.x + thickness.x, r.y, innerWidth, thickness.y));
}

void KVF_DragOperationDrawingContext::RealizeDrawing(KVF_Canvas &canvas, KVF_Glyph *glyph) {
    for (const auto &component : Components)
        component->DrawOnCanvas(canvas, glyph);
}

// --- observers ---------------------------------------------------------------------------------

KVF_DragOperationHookInterface::~KVF_DragOperationHookInterface() = default;

void KVF_DragOperationHookInterface::Install(KVF_DragOperationHookInterface *hook) {
    DragOperationHooks().push_back(hook);
}

void KVF_DragOperationHookInterface::Remove(KVF_DragOperationHookInterface *hook) {
    auto &hooks = DragOperationHooks();
    // Install does not look for duplicates: an observer installed twice is called twice per event,
    // and one Remove takes out both entries.
    hooks.erase(std::remove(hooks.begin(), hooks.end(), hook), hooks.end());
}

// --- the drag ----------------------------------------------------------------------------------

KVF_DragOperation::KVF_DragOperation(KVF_Glyph *initiatingGlyph)
    : CurrentDrawingContext(std::make_unique<KVF_DragOperationDrawingContext>()),
      InitiatingGlyph(initiatingGlyph), InitiatingWindow(initiatingGlyph->GetParentWindow()),
      CurrentMouseLocation(CursorScreenPosition()), InitialMouseLocation(CurrentMouseLocation) {}

KVF_DragOperation::~KVF_DragOperation() = default;

KVR_Cursor KVF_DragOperation::GetCursor() {
    return KVF_GetCursorMetric(KVF_CursorMetric_Default);
}

KV_Rectangle<int32_t> KVF_DragOperation::GetCursorClipArea() {
    return KVF_GetVirtualScreenArea();
}

KVF_DragOperation *KVF_DragOperation::GetCurrentDragOperation() {
    return CurrentDragOperation;
}

void KVF_DragOperation::BeginDragOperation() {
    ForEachObserver([](KVF_DragOperationHookInterface &h) { h.BeginDragOperation(); });
    StartDrag();
    CurrentMouseLocation = InitialMouseLocation = CursorScreenPosition();
    FeedbackDrawn = false;

    KV_AssertText(HookID == nullptr, "HookID == nullptr", SourceFile);
    HookID = KVF_InstallStandardMessageHook(
        KVF_StandardMessageHookFunctor(this, &KVF_DragOperation::MessageHookCallback));
    KV_AssertText(RawHookID == nullptr, "RawHookID == nullptr", SourceFile);
    RawHookID = KVF_InstallRawHook(KVF_RawHookFunctor(this, &KVF_DragOperation::RawHookCallback));
    Running = true;

    InitiatingGlyph->CaptureMouse();
    const KV_Rectangle<int32_t> clip = KV_Intersection(GetCursorClipArea(), KVF_GetVirtualScreenArea());
    // The right and bottom edges of a RECT are exclusive: x 100 and width 50 give right 150, so
    // the cursor stops at 149. An empty intersection leaves the cursor unconfined.
    if (clip.width > 0 && clip.height > 0) {
        const RECT r{clip.x, clip.y, clip.x + clip.width, clip.y + clip.height};
        KVLOW_WINUSER::ClipCursor(&r);
    }
    ShowCursor(GetCursor());
    KVF_ApplicationInstance->PushMessageLoop();
}

void KVF_DragOperation::MessageHookCallback(KVF_Message &message) {
    auto *mouse = dynamic_cast<KVF_MouseMessage *>(&message);
    if (!mouse)
        return;
    // The location is in the initiating glyph's coordinates. It is converted before the dispatch
    // below, so that overrides and DrawFeedback read the new position.
    const KVF_Point screen = InitiatingGlyph->ClientToScreen(mouse->Location);
    CurrentMouseLocation = KV_Point<int32_t>(screen.x, screen.y);
    if (dynamic_cast<KVF_LeftUpMouseMessage *>(&message) ||
        dynamic_cast<KVF_MiddleUpMouseMessage *>(&message) ||
        dynamic_cast<KVF_RightUpMouseMessage *>(&message)) {
        ProcessMouseUp();
    } else if (dynamic_cast<KVF_MoveMouseMessage *>(&message)) {
        const KV_Point<int32_t> cursor = CursorScreenPosition();
        ForEachObserver([&](KVF_DragOperationHookInterface &h) { h.ProcessMouseMove(cursor); });
        ProcessMouseMove();
    } else if (dynamic_cast<KVF_SetCursorMouseMessage *>(&message)) {
        ProcessMouseSetCursor();
    }
    // Mouse messages of every kind are marked handled, so the drag keeps them to itself.
    // ProcessMouseUp may already have ended the drag and run the client's code, so only the
    // message is touched from here on.
    if (!message.IsHandled())
        message.SetHandled();
}

void KVF_DragOperation::RawHookCallback(tagMSG &msg, bool &consume) {
    if (!Running)
        return;
    if (OneOf(TerminatingMessageNumbers, msg.message) ||
        (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) ||
        msg.message == KVF_MouseWheel_GetWheelMessageID()) {
        // Set before the drag is ended, so the message stays consumed even if a client callback
        // throws.
        consume = true;
        EndDragOperation(true);
    } else if (OneOf(ButtonPressMessageNumbers, msg.message)) {
        consume = true;
        // In click-drag mode no button is held and the press is the drop, which ends the drag
        // normally. In any other drag, say a right press while the left button is held, it
        // cancels.
        EndDragOperation(!ClickDragActive);
    }
}

void KVF_DragOperation::ProcessMouseUp() {
    const KV_Point<int32_t> threshold = KVF_GetSizeMetric(KVF_SizeMetric_DragThreshold);
    const KV_Point<int32_t> cursor = CursorScreenPosition();
    // With a threshold of 4, a drag begun at x 100 and released at 104 counts as a click and goes
    // on until the next press; at 105 the release ends it. Both axes must stay within their
    // limits, and without ClickDragAllowed any release ends the drag.
    if (ClickDragAllowed && std::abs(cursor.x - InitialMouseLocation.x) <= threshold.x &&
        std::abs(cursor.y - InitialMouseLocation.y) <= threshold.y) {
        ClickDragActive = true;
        return;
    }
    EndDragOperation(false);
}

void KVF_DragOperation::ProcessMouseMove() {
    // The feedback is rebuilt from nothing at every move, so a DrawFeedback that adds no component
    // clears the old drawing.
    auto context = std::make_unique<KVF_DragOperationDrawingContext>();
    DrawFeedback(*context);
    UpdateFeedback(GetCursor(), std::move(context));
}

void KVF_DragOperation::ProcessMouseSetCursor() {
    ShowCursor(GetCursor());
}

void KVF_DragOperation::UpdateFeedback(const KVR_Cursor &cursor,
                                       std::unique_ptr<KVF_DragOperationDrawingContext> context) {
    ShowCursor(cursor);
    // Stays set once a component was shown, even if the present list is empty. The context is
    // asked before the move below leaves it null.
    FeedbackDrawn = FeedbackDrawn || !context->IsEmpty();
    CurrentDrawingContext = std::move(context);
    InitiatingGlyph->GetRootGlyph()->ImmediatelyUpdateVisualState();
}

void KVF_DragOperation::EndDragOperation(bool canceled) {
    if (!Running)
        return;
    // Cleared first, so an interruption raised by the steps below returns at the check above
    // instead of finishing the drag twice.
    Running = false;
    KVF_ApplicationInstance->PopMessageLoop();
    DragCanceled = canceled;
    ClickDragActive = false;
    CurrentDrawingContext->Clear();
    if (FeedbackDrawn) {
        InitiatingGlyph->GetRootGlyph()->ImmediatelyUpdateVisualState();
        FeedbackDrawn = false;
    }
    KVLOW_WINUSER::ClipCursor(nullptr);
    try {
        // Both callbacks run with the cursor free but the hooks still installed, so mouse messages
        // are still swallowed here. DragCanceled is already set, and WasCanceled gives the final
        // result.
        PerformFinishDragCallback(DragCanceled);
        FinishDrag(DragCanceled);
    } catch (...) {
        // The drag is over whatever the client's code did: nothing of it may outlive the throw.
        ReleaseEverything();
        CurrentDragOperation = nullptr;
        throw;
    }
    ReleaseEverything();
}

void KVF_DragOperation::ReleaseEverything() {
    // Runs after the client's callbacks, so they must leave the initiating glyph alive. The
    // release is skipped if the glyph no longer holds the mouse.
    KV_AssertText(InitiatingGlyph->HaveCapturedMouse(), "InitiatingGlyph->HaveCapturedMouse()", SourceFile);
    if (InitiatingGlyph->HaveCapturedMouse())
        InitiatingGlyph->ReleaseMouse();
    KV_AssertText(HookID != nullptr, "HookID", SourceFile);
    KVF_UninstallStandardMessageHooks(HookID);
    HookID = nullptr;
    KV_AssertText(RawHookID != nullptr, "RawHookID", SourceFile);
    KVF_UninstallRawHooks(RawHookID);
    RawHookID = nullptr;
    ForEachObserver([this](KVF_DragOperationHookInterface &h) { h.EndDragOperation(DragCanceled); });
}

void KVF_DragOperation::UpdateDraggingOperationFeedback(KVF_Canvas &canvas) {
    if (!CurrentDragOperation)
        return;
    KV_AssertText(CurrentDragOperation->CurrentDrawingContext != nullptr,
                  "not CurrentDragOperation->CurrentDrawingContext.IsNull()", SourceFile);
    KVF_DragOperationDrawingContext *context = CurrentDragOperation->CurrentDrawingContext.get();
    if (!context || context->IsEmpty())
        return;
    // Components add the canvas's origin to their points; with it at zero they land in client
    // coordinates of the window.
    ClientOrigin origin(canvas);
    context->RealizeDrawing(canvas, CurrentDragOperation->InitiatingGlyph);
}

void KVF_PerformDraggingOperation(KVF_DragOperation &operation) {
    KV_AssertText(CurrentDragOperation == nullptr, "CurrentDragOperation == nullptr", SourceFile);
    // A drag asked for while another runs is dropped: the call returns without starting it.
    if (CurrentDragOperation)
        return;
    CurrentDragOperation = &operation;
    // Resets the pointer on return and on a throw alike, so the next drag can start.
    struct Clear {
        ~Clear() { CurrentDragOperation = nullptr; }
    } clear;
    operation.BeginDragOperation();
}
