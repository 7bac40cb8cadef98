#include "KVF_AdjustablePaneGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_Message.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_PaneLayout.h"
#include "KVF_StandardDragOperations.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"

#include <algorithm>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVF/KVF_AdjustablePaneGlyph";

// The framework key code of F6.
constexpr char F6Key = 22;

// The glyph's screen rectangle when the running drag began; one drag runs at a time.
KV_Rectangle<int32_t> OrigDragBorderR;

using Pane = KVF_AdjustablePaneGlyph;

// The visibility a show-pane command or its update stands for; false for any other message.
template <class First, class Second, class Both, class Message>
bool ShownPanesOf(Message &message, Pane::PaneVisibilityType &visibility) {
    if (dynamic_cast<First *>(&message))
        visibility = Pane::PaneVisibility_FirstOnly;
    else if (dynamic_cast<Second *>(&message))
        visibility = Pane::PaneVisibility_SecondOnly;
    else if (dynamic_cast<Both *>(&message))
        visibility = Pane::PaneVisibility_Both;
    else
        return false;
    return true;
}

} // namespace

KVF_AdjustablePaneGlyph::KVF_AdjustablePaneGlyph(KVF_Glyph *firstPane, KVF_Glyph *secondPane,
                                                 double splitterPosition)
    : FirstPaneGlyph(firstPane ? firstPane : new KVF_NullDrawableGlyph),
      SecondPaneGlyph(secondPane ? secondPane : new KVF_NullDrawableGlyph),
      SplitterPosition(splitterPosition), SplitterThickness(KVF_GetSizeMetric(KVF_SizeMetric_Space4).x) {
    AddChild(FirstPaneGlyph, Position_Beginning);
    AddChild(SecondPaneGlyph, Position_Beginning);
    SetFocusChild(FirstPaneGlyph);
}

KVF_AdjustablePaneGlyph::~KVF_AdjustablePaneGlyph() = default;
KVF_HorizontalAdjustablePaneGlyph::~KVF_HorizontalAdjustablePaneGlyph() = default;
KVF_VerticalAdjustablePaneGlyph::~KVF_VerticalAdjustablePaneGlyph() = default;

// --- panes and settings ----------------------------------------------------------------------------

void KVF_AdjustablePaneGlyph::SetFirstPaneGlyph(KVF_Glyph *pane, bool deleteOld) {
    KVF_ReplacePaneChild(*this, FirstPaneGlyph, pane, deleteOld);
}

void KVF_AdjustablePaneGlyph::SetSecondPaneGlyph(KVF_Glyph *pane, bool deleteOld) {
    KVF_ReplacePaneChild(*this, SecondPaneGlyph, pane, deleteOld);
}

void KVF_AdjustablePaneGlyph::SetPaneSplitterPosition(double position) {
    SplitterPosition = std::min(std::max(position, MinSplitterPosition), MaxSplitterPosition);
    if (IsInitialized())
        Resize();
}

void KVF_AdjustablePaneGlyph::SetPaneSplitterPositionLimits(double minimum, double maximum) {
    MinSplitterPosition = std::min(std::max(minimum, 0.0), 0.98);
    const double wanted = maximum < 0 ? 1.0 - MinSplitterPosition : maximum;
    MaxSplitterPosition = std::min(1.0, std::max(MinSplitterPosition + 0.01, wanted));
    SetPaneSplitterPosition(SplitterPosition);
}

void KVF_AdjustablePaneGlyph::SetPaneSplitterThickness(KVF_Coordinate thickness) {
    SplitterThickness = thickness;
    if (IsInitialized())
        Resize();
}

void KVF_AdjustablePaneGlyph::SetPaneVisibility(PaneVisibilityType visibility) {
    PaneVisibility = visibility;
    if (IsInitialized())
        Resize();
}

// --- selection -------------------------------------------------------------------------------------

KVF_AdjustablePaneGlyph::SelectedPaneType KVF_AdjustablePaneGlyph::GetSelectedPane() const {
    return FocusChild && FocusChild == FirstPaneGlyph ? SelectedPane_First : SelectedPane_Second;
}

void KVF_AdjustablePaneGlyph::SetSelectedPane(SelectedPaneType pane) {
    switch (pane) {
    case SelectedPane_First:
        KV_AssertText(FirstPaneSelectable, "FirstPaneSelectable", SourceFile);
        KV_AssertText(FirstPaneGlyph, "FirstPaneGlyph", SourceFile);
        SetFocusChild(FirstPaneGlyph);
        break;
    case SelectedPane_Second:
        KV_AssertText(SecondPaneSelectable, "SecondPaneSelectable", SourceFile);
        KV_AssertText(SecondPaneGlyph, "SecondPaneGlyph", SourceFile);
        SetFocusChild(SecondPaneGlyph);
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
}

void KVF_AdjustablePaneGlyph::FindSelectablePanes(KV_List<KVF_Glyph *> &list, KVF_Glyph *glyph) {
    if (!glyph)
        return;
    auto *pane = dynamic_cast<KVF_AdjustablePaneGlyph *>(glyph);
    if (!pane) {
        for (KVF_Glyph *c = glyph->GetFirstChild(); c; c = glyph->GetNextChild(c))
            FindSelectablePanes(list, c);
        return;
    }
    // A pane with no selectable leaf inside counts as a leaf itself; links are only ever added
    // here, so an unchanged tail means nothing was found.
    const auto addLeaves = [&list](KVF_Glyph *child) {
        const auto *tailBefore = list.GetTail();
        FindSelectablePanes(list, child);
        if (list.GetTail() == tailBefore)
            list.AddToTail(child);
    };
    if (pane->FirstPaneSelectable && pane->FirstPaneGlyph &&
        pane->PaneVisibility != PaneVisibility_SecondOnly)
        addLeaves(pane->FirstPaneGlyph);
    if (pane->SecondPaneSelectable && pane->SecondPaneGlyph &&
        pane->PaneVisibility != PaneVisibility_FirstOnly)
        addLeaves(pane->SecondPaneGlyph);
}

void KVF_AdjustablePaneGlyph::SelectPane(PaneToSelectType which) {
    KV_List<KVF_Glyph *> list;
    FindSelectablePanes(list, this);
    if (list.IsEmpty())
        return;
    std::vector<KVF_Glyph *> leaves;
    for (KV_Iterator<KVF_Glyph *> i = list.GetIterator(); i.IsValid(); i.Increment())
        leaves.push_back(i.Value());
    size_t current = 0;
    for (size_t i = 0; i < leaves.size(); ++i)
        if (leaves[i]->IsOnFocusPath()) {
            current = i;
            break;
        }
    size_t chosen = current;
    switch (which) {
    case PaneToSelect_Next:
        chosen = current + 1 == leaves.size() ? 0 : current + 1;
        break;
    case PaneToSelect_Previous:
        chosen = current == 0 ? leaves.size() - 1 : current - 1;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        return;
    }
    leaves[chosen]->PutOnFocusPath();
}

// --- layout ----------------------------------------------------------------------------------------

KVF_AdjustablePaneGlyphLayoutRects
KVF_AdjustablePaneGlyph::UtilImp_ComputeLayoutRects(bool horizontal) const {
    const KVF_Coordinate w = BoundingBox.width, h = BoundingBox.height;
    const KVF_Rectangle whole(0, 0, w, h);
    KVF_AdjustablePaneGlyphLayoutRects r;
    switch (PaneVisibility) {
    case PaneVisibility_FirstOnly:
        r.FirstPane = whole;
        break;
    case PaneVisibility_SecondOnly:
        r.SecondPane = whole;
        break;
    case PaneVisibility_Both: {
        const KVF_Coordinate t = SplitterThickness;
        if (horizontal) {
            const KVF_Coordinate d = KVF_RoundHalfDown(w * SplitterPosition);
            r.FirstPane = KVF_Rectangle(0, 0, d, h);
            r.Splitter = KVF_Rectangle(d, 0, t, h);
            r.SecondPane = KVF_Rectangle(d + t, 0, std::max(0, w - d - t), h);
        } else {
            const KVF_Coordinate d = KVF_RoundHalfDown(h * SplitterPosition);
            r.FirstPane = KVF_Rectangle(0, 0, w, d);
            r.Splitter = KVF_Rectangle(0, d, w, t);
            r.SecondPane = KVF_Rectangle(0, d + t, w, std::max(0, h - d - t));
        }
        break;
    }
    default:
        KV_AssertFailed("false", SourceFile);
    }
    for (KVF_Rectangle *part : {&r.FirstPane, &r.Splitter, &r.SecondPane})
        if (!part->IsNull())
            *part = KV_Intersection(*part, whole);
    return r;
}

void KVF_AdjustablePaneGlyph::UtilImp_UpdateDesiredSize(bool horizontal) {
    DesiredSize = KVF_PaneLineSizeRequest({FirstPaneGlyph, SecondPaneGlyph}, horizontal, SplitterThickness);
}

void KVF_AdjustablePaneGlyph::AcceptLayout() {
    const KVF_AdjustablePaneGlyphLayoutRects r = ComputeLayoutRects();
    LayoutChild(FirstPaneGlyph, r.FirstPane);
    LayoutChild(SecondPaneGlyph, r.SecondPane);
    for (KVF_Glyph *pane : {FirstPaneGlyph, SecondPaneGlyph})
        if (pane->HasZeroExtent() && FocusChild == pane)
            SetFocusChild(nullptr);
}

void KVF_AdjustablePaneGlyph::DrawSelf(KVF_Canvas &canvas) {
    Clip(canvas, Clip_Children);
    canvas.Fill(GetBorderRect(), Cust_GetPaneBackgroundColor().GetColor());
    canvas.Fill(ComputeLayoutRects().Splitter, Cust_GetSplitterBarColor().GetColor());
}

// --- mouse -----------------------------------------------------------------------------------------

void KVF_AdjustablePaneGlyph::HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) {
    if (secondTry)
        return;
    if (ComputeLayoutRects().Splitter.Contains(ClientToGlyph(message.Location)))
        KVR_Cursor::SetCursor(KVF_GetCursorMetric(IsHorizontal() ? KVF_CursorMetric_ResizePaneEW
                                                                 : KVF_CursorMetric_ResizePaneNS));
}

void KVF_AdjustablePaneGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    if (!secondTry || !ComputeLayoutRects().Splitter.Contains(ClientToGlyph(message.Location)))
        return;
    message.SetHandled();
    Util_HandleClickOnSeparator();
}

void KVF_AdjustablePaneGlyph::UtilImp_BeginSeparatorDrag(bool horizontal, KVF_Coordinate &start,
                                                         KV_Rectangle<int32_t> &limit) {
    const KVF_Rectangle s = GlyphToScreen(GetBorderRect());
    OrigDragBorderR = s;
    const KVF_Coordinate length = horizontal ? s.width : s.height;
    start = (horizontal ? s.x : s.y) + KVF_RoundHalfDown(length * SplitterPosition);
    limit = KV_Intersection(s, KVF_GetVirtualScreenArea());
    const KVF_Coordinate lead = KVF_RoundHalfDown(length * MinSplitterPosition);
    const KVF_Coordinate trail = KVF_RoundHalfDown((1 - MaxSplitterPosition) * length);
    if (horizontal) {
        limit.x += lead;
        limit.width -= lead + trail;
    } else {
        limit.y += lead;
        limit.height -= lead + trail;
    }
}

void KVF_AdjustablePaneGlyph::UtilImp_ApplyDragPosition(bool horizontal, KVF_Coordinate position) {
    const KV_Rectangle<int32_t> &s = OrigDragBorderR;
    SetPaneSplitterPosition(horizontal ? double(position - s.x) / std::max(1, s.width)
                                       : double(position - s.y) / std::max(1, s.height));
}

void KVF_HorizontalAdjustablePaneGlyph::Util_HandleClickOnSeparator() {
    KVF_Coordinate start = 0;
    KV_Rectangle<int32_t> limit;
    UtilImp_BeginSeparatorDrag(true, start, limit);
    KVF_VerticalSeparatorDragOperation drag(
        this, start, GetPaneSplitterThickness(), limit,
        KVF_SeparatorDragCallback(this, &KVF_HorizontalAdjustablePaneGlyph::WindowDragCallback));
    KVF_PerformDraggingOperation(drag);
}

void KVF_HorizontalAdjustablePaneGlyph::WindowDragCallback(KVF_Coordinate position, bool) {
    UtilImp_ApplyDragPosition(true, position);
}

void KVF_VerticalAdjustablePaneGlyph::Util_HandleClickOnSeparator() {
    KVF_Coordinate start = 0;
    KV_Rectangle<int32_t> limit;
    UtilImp_BeginSeparatorDrag(false, start, limit);
    KVF_HorizontalSeparatorDragOperation drag(
        this, start, GetPaneSplitterThickness(), limit,
        KVF_SeparatorDragCallback(this, &KVF_VerticalAdjustablePaneGlyph::WindowDragCallback));
    KVF_PerformDraggingOperation(drag);
}

void KVF_VerticalAdjustablePaneGlyph::WindowDragCallback(KVF_Coordinate position, bool) {
    UtilImp_ApplyDragPosition(false, position);
}

// --- keys, commands and updates --------------------------------------------------------------------

void KVF_AdjustablePaneGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (!secondTry && message.Key == F6Key) {
        if (message.Modifiers(KVF_Shift_Up, KVF_Control_Down, KVF_Alt_Up)) {
            SelectPane(PaneToSelect_Next);
            message.SetHandled();
            return;
        }
        if (message.Modifiers(KVF_Shift_Down, KVF_Control_Down, KVF_Alt_Up)) {
            SelectPane(PaneToSelect_Previous);
            message.SetHandled();
            return;
        }
    }
    KVF_DrawableGlyph::HandleKey(message, secondTry);
}

void KVF_AdjustablePaneGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    KVF_DrawableGlyph::HandleCommand(message, secondTry);
    if (message.IsHandled() || secondTry)
        return;
    PaneVisibilityType shown;
    if (dynamic_cast<KVF_NextPaneCommandMessage *>(&message)) {
        SelectPane(PaneToSelect_Next);
        message.SetHandled();
    } else if (dynamic_cast<KVF_PreviousPaneCommandMessage *>(&message)) {
        SelectPane(PaneToSelect_Previous);
        message.SetHandled();
    } else if (PaneVisibilityCommandResponseFlag &&
               ShownPanesOf<KVF_ShowFirstPaneToggleCommandMessage, KVF_ShowSecondPaneToggleCommandMessage,
                            KVF_ShowBothPanesToggleCommandMessage>(message, shown)) {
        SetPaneVisibility(shown);
        message.SetHandled();
    }
}

void KVF_AdjustablePaneGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVF_DrawableGlyph::HandleUpdate(message, secondTry);
    if (message.IsHandled() || secondTry)
        return;
    PaneVisibilityType shown;
    if (dynamic_cast<KVF_NextPaneCommandUpdateMessage *>(&message) ||
        dynamic_cast<KVF_PreviousPaneCommandUpdateMessage *>(&message)) {
        static_cast<KVF_StandardCommandUpdateMessage &>(message).Enabled = true;
        message.SetHandled();
    } else if (PaneVisibilityCommandResponseFlag &&
               ShownPanesOf<KVF_ShowFirstPaneToggleCommandUpdateMessage,
                            KVF_ShowSecondPaneToggleCommandUpdateMessage,
                            KVF_ShowBothPanesToggleCommandUpdateMessage>(message, shown)) {
        auto &toggle = static_cast<KVF_StandardToggleCommandUpdateMessage &>(message);
        toggle.Enabled = true;
        toggle.ToggleState = PaneVisibility == shown;
        message.SetHandled();
    }
}

#define KVF_DEFINE_PANE_COMMAND(Name)                                                                        \
    Name##CommandMessage::~Name##CommandMessage() = default;                                                 \
    Name##CommandUpdateMessage::~Name##CommandUpdateMessage() = default

KVF_DEFINE_PANE_COMMAND(KVF_NextPane);
KVF_DEFINE_PANE_COMMAND(KVF_PreviousPane);
KVF_DEFINE_PANE_COMMAND(KVF_ShowFirstPaneToggle);
KVF_DEFINE_PANE_COMMAND(KVF_ShowSecondPaneToggle);
KVF_DEFINE_PANE_COMMAND(KVF_ShowBothPanesToggle);
