/*
 * Keeps a forest of elements and shows it as rows of equal height, flat or as an indented tree,
 * with focus, selection and scrolling. A row is an element whose ancestors are all open;
 * FocusIndex and TopIndex are row numbers, so inserting, removing, opening and closing run through
 * StateChange methods that adjust them along with the row count and the widest width. While the
 * list is locked those methods change the tree but skip the counting, and the last unlock counts
 * afresh. UpdateScrollBarStates then fits the bars, the page size and the top row to the result.
 * The list owns the elements inserted into it until they are removed.
 */
#include "KVF_ListGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_ListGlyphNodeBitmapSet.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_TopLevelGlyph.h"
#include "KV_Assert.h"
#include "KV_MD4.h"

#include <algorithm>
#include <climits>

namespace {

const char *const SourceFile = "lib/KVF/KVF_ListGlyph";

// Layout glyphs' unlimited size.

int32_t Clamped(int64_t value, int64_t low, int64_t high) {
    // std::clamp requires low <= high, so high is raised to low first. With no rows the focus
    // range is 0 to -1, and the result is 0.
    return static_cast<int32_t>(std::clamp(value, low, std::max(low, high)));
}

} // namespace

// ---- Elements ----

KVF_ListGlyphElement::~KVF_ListGlyphElement() {
    // Deletes the whole subtree, reading each sibling link before its owner goes. It does not
    // unlink the element from its own parent, so a single element must be removed from the list
    // before it is deleted.
    KVF_ListGlyphElement *child = FirstChild;
    while (child) {
        KVF_ListGlyphElement *next = child->NextSibling;
        delete child;
        child = next;
    }
}

// The id is a hash of the object's address, so it identifies this object only while it lives and
// must not be stored for a later run.
KV_UID KVF_ListGlyphElement::GetId() const {
    KV_Hasher hasher;
    hasher << static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this));
    return hasher.GetHash();
}

void KVF_ListGlyphElement::SetStandardColors(KVF_Canvas &canvas,
                                             const KVF_ListGlyphElementDrawState &state) const {
    // The background stays the list's unless the row is selected: highlighted while the list is
    // on the focus path, in the dialog colours otherwise; a disabled list shows grey text only.
    KVR_Color text = KVF_GetColorMetric(KVF_ColorMetric_ControlText);
    if (!state.Enabled) {
        text = KVF_GetColorMetric(KVF_ColorMetric_3DShadow);
    } else if (state.Selected) {
        const bool focused = state.FocusState != KVF_ListGlyphElementDrawState::FocusState_ListNotFocused;
        canvas.SetBackgroundColor(KVF_GetColorMetric(focused ? KVF_ColorMetric_SelectionBackground
                                                             : KVF_ColorMetric_DialogBackground));
        text = KVF_GetColorMetric(focused ? KVF_ColorMetric_SelectionText : KVF_ColorMetric_DialogText);
    }
    canvas.SetTextColor(text);
    canvas.SetPenColor(text);
}

bool KVF_ListGlyphElement::DrawFocusIndicator() const {
    return KVF_GetBoolMetric(KVF_BoolMetric_DrawFocusIndicators);
}

const KVR_TransparentBitmap &
KVF_ListGlyphElement::GetListNodeBitmap(const KVF_ListGlyph &list,
                                        const KVF_ListGlyphElementDrawState &state) const {
    return list.GetDefaultListNodeBitmap(state);
}

void KVF_ListGlyphElement::InsureVirtualChildrenCreated() const {
    // The flag is set before the call, so a call that leads back here does not create the children
    // twice, and an element that creates none is not asked again.
    if (FirstChild == nullptr && !VirtualChildrenCreated) {
        VirtualChildrenCreated = true;
        CreateVirtualChildren();
    }
}

// Appends without any row bookkeeping. That works because StateChange_OpenElement has the children
// made while the parent is still closed and counts them itself afterwards.
void KVF_ListGlyphElement::AddVirtualChild(KVF_ListGlyphElement *child) const {
    child->Parent = const_cast<KVF_ListGlyphElement *>(this);
    child->NextSibling = nullptr;
    if (FirstChild == nullptr)
        FirstChild = child;
    else
        LastChild->NextSibling = child;
    LastChild = child;
}

KVF_ListGlyphController::~KVF_ListGlyphController() = default;

// ---- Timer, messages ----

KVF_ListGlyphChangeNotificationDelayTimer::KVF_ListGlyphChangeNotificationDelayTimer(
    KVF_ListGlyph *list, KVF_ListGlyph::NotificationStimulusType stimulus)
    : KV_Timer(KVF_GetTimeMetric(KVF_TimeMetric_ChangeNotificationDelay), KV_TimerCallback()), List(list),
      Stimulus(stimulus) {}

void KVF_ListGlyphChangeNotificationDelayTimer::Tick() {
    // Destroys this timer before notifying: nothing here touches it afterwards.
    List->ProcessDelayedListChangeNotification(Stimulus);
}

KVF_ListSelectionChangeNotificationMessage::~KVF_ListSelectionChangeNotificationMessage() = default;
KVF_ListElementStateChangeNotificationMessage::~KVF_ListElementStateChangeNotificationMessage() = default;

// ---- Construction and settings ----

KVF_ListGlyph::KVF_ListGlyph(ListModeType mode)
    : Mode(mode), HorizontalMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space4).x),
      IndentationDeltaX(KVF_GetSizeMetric(KVF_SizeMetric_Space16).x),
      NodeBitmapSet(KVF_GetSharedListGlyphNodeBitmapSet(ListNodeBitmapSet_Win95)) {
    MakeAutoSize();
    MakeFocusable();
    SetBorder(KVF_Canvas::Border_Sunken);
    // The order of these two children matters: the getters find the vertical bar as the first
    // child and the horizontal one as the second.
    AddChild(new KVF_VerticalScrollBarGlyph(1, 1, 1, 0, true));
    AddChild(new KVF_HorizontalScrollBarGlyph(1, 1, 1, 0, true));
    SetController(new KVF_RegularListGlyphController(this));
}

KVF_ListGlyph::~KVF_ListGlyph() {
    // The timers hold a pointer to this list, so they end before anything else is torn down.
    StopChangeNotificationDelayTimer();
    // An autoscroll timer never outlives the list it scrolls.
    if (KVF_ListGlyphAutoscrollTimer *timer = KVF_ListGlyphAutoscrollTimer::GetCurrent();
        timer && timer->GetList() == this)
        KVF_ListGlyphAutoscrollTimer::Stop();
    KVF_ListGlyphElement *root = FirstRoot;
    // The roots are detached first, so a walk of the list during the deletions finds nothing
    // instead of half-deleted elements.
    FirstRoot = LastRoot = nullptr;
    while (root) {
        KVF_ListGlyphElement *next = root->NextSibling;
        delete root;
        root = next;
    }
}

KVR_Color KVF_ListGlyph::Cust_GetBackgroundColor() const {
    return KVF_GetColorMetric(IsEnabled() ? KVF_ColorMetric_ControlBackground
                                          : KVF_ColorMetric_DialogBackground);
}

KVR_Color KVF_ListGlyph::Cust_GetHierarchicalLinesColor() const {
    return KVF_GetColorMetric(IsEnabled() ? KVF_ColorMetric_ControlText : KVF_ColorMetric_3DShadow);
}

KVF_VerticalScrollBarGlyph *KVF_ListGlyph::GetVerticalScrollBar() const {
    auto *bar = dynamic_cast<KVF_VerticalScrollBarGlyph *>(GetFirstChild());
    KV_AssertText(bar, "dynamic_cast<KVF_VerticalScrollBarGlyph*> (GetFirstChild())", SourceFile);
    return bar;
}

KVF_HorizontalScrollBarGlyph *KVF_ListGlyph::GetHorizontalScrollBar() const {
    KVF_Glyph *first = GetFirstChild();
    auto *bar = dynamic_cast<KVF_HorizontalScrollBarGlyph *>(first ? GetNextChild(first) : nullptr);
    KV_AssertText(bar, "dynamic_cast<KVF_HorizontalScrollBarGlyph*> (GetNextChild (GetFirstChild()))",
                  SourceFile);
    return bar;
}

// A code for which there is no shared set leaves the present set in use. None also removes the
// bitmap column, which moves each level of a tree one step to the left.
void KVF_ListGlyph::SetNodeBitmapSet(ListNodeBitmapSetCodeType code) {
    if (code == ListNodeBitmapSet_None) {
        NodeBitmapSet = nullptr;
        return;
    }
    if (const KVF_ListGlyphNodeBitmapSet *set = KVF_GetSharedListGlyphNodeBitmapSet(code))
        NodeBitmapSet = set;
}

const KVR_TransparentBitmap &
KVF_ListGlyph::GetDefaultListNodeBitmap(const KVF_ListGlyphElementDrawState &state) const {
    // Gives the function something lasting to refer to when the list has no node bitmaps.
    static const KVR_TransparentBitmap none;
    return NodeBitmapSet ? NodeBitmapSet->GetBitmap(state) : none;
}

// Takes ownership and deletes the controller used until now.
void KVF_ListGlyph::SetController(KVF_ListGlyphController *controller) {
    Controller.reset(controller);
}

// ---- Building the tree ----

namespace {

// A failed membership precondition stops the operation, whatever the assertion action, so the
// links of elements outside the list are never followed or changed.
bool RequireMember(bool member, const char *text) {
    KV_AssertText(member, text, SourceFile);
    return member;
}

// An insertion next to or under an element that is not the list's own is refused; the list has
// taken the new element over, so it deletes it.
bool RefuseInsertion(bool existingIsMember, KVF_ListGlyphElement *element) {
    if (RequireMember(existingIsMember, "IsMember (ExistingElement, Subset_All)"))
        return false;
    delete element;
    return true;
}

} // namespace

// Inserts the element after previous, or at the front when previous is null. The references stand
// for the pointers to be changed, so roots and children share one path. With siblings A and B,
// inserting X after A sets X's link to B and A's link to X; the last pointer stays at B.
void KVF_ListGlyph::LinkElement(KVF_ListGlyphElement *parent, KVF_ListGlyphElement *previous,
                                KVF_ListGlyphElement *element) {
    KVF_ListGlyphElement *&first = parent ? parent->FirstChild : FirstRoot;
    KVF_ListGlyphElement *&last = parent ? parent->LastChild : LastRoot;
    KVF_ListGlyphElement *&next = previous ? previous->NextSibling : first;
    element->Parent = parent;
    // The successor must be read before the next line overwrites the link that leads to it.
    element->NextSibling = next;
    next = element;
    // Holds for an insertion after the last sibling and also for an empty chain, where both
    // pointers are null.
    if (last == previous)
        last = element;
    // Runs after linking, because it finds the row number by walking the links.
    StateChange_AddElement(element);
}

void KVF_ListGlyph::InsertAsFirstRoot(KVF_ListGlyphElement *element) {
    LinkElement(nullptr, nullptr, element);
}

// In an empty list LastRoot is null, and the element becomes the first root.
void KVF_ListGlyph::InsertAsLastRoot(KVF_ListGlyphElement *element) {
    LinkElement(nullptr, LastRoot, element);
}

// The list owns the new element from this call on, whether it is inserted or refused. Under a
// closed element it is linked in, but no row is added until that element opens.
void KVF_ListGlyph::InsertAsFirstChild(KVF_ListGlyphElement *existing, KVF_ListGlyphElement *element) {
    if (RefuseInsertion(IsMember(existing, Subset_All), element))
        return;
    LinkElement(existing, nullptr, element);
}

void KVF_ListGlyph::InsertAsLastChild(KVF_ListGlyphElement *existing, KVF_ListGlyphElement *element) {
    if (RefuseInsertion(IsMember(existing, Subset_All), element))
        return;
    LinkElement(existing, existing->LastChild, element);
}

void KVF_ListGlyph::InsertAsNextSibling(KVF_ListGlyphElement *existing, KVF_ListGlyphElement *element) {
    if (RefuseInsertion(IsMember(existing, Subset_All), element))
        return;
    LinkElement(existing->Parent, existing, element);
}

// Hands the element with its subtree back to the caller, who must delete it or insert it again.
void KVF_ListGlyph::Remove(KVF_ListGlyphElement *element) {
    StateChange_RemoveElement(element);
}

void KVF_ListGlyph::Delete(KVF_ListGlyphElement *element) {
    // The deletion happens when the function ends, after Remove has unlinked the element, so no
    // link leads to freed memory.
    std::unique_ptr<KVF_ListGlyphElement> owned(element);
    Remove(element);
}

// Deletes each element directly instead of removing it, which would recount after each one, and
// then sets the fields to those of an empty list. Pointers to former elements are invalid
// afterwards.
void KVF_ListGlyph::Clear() {
    KVF_ListGlyphElement *root = FirstRoot;
    FirstRoot = LastRoot = nullptr;
    while (root) {
        KVF_ListGlyphElement *next = root->NextSibling;
        delete root;
        root = next;
    }
    NumVisibleElements = 0;
    MaxIndentedWidth = 1;
    PageSize = 1;
    FocusIndex = 0;
    TopIndex = 0;
    // A height of 1 means that none is known yet; the next element added sets it, so a cleared
    // list may be refilled with rows of another height.
    ElementHeight = 1;
    QueueVisualStateUpdate();
    UpdateScrollBarStates();
}

// ---- Bookkeeping ----

void KVF_ListGlyph::BookkeepingDone() {
    QueueVisualStateUpdate();
    UpdateScrollBarStates();
}

// The row count must be up to date before this call, since both ranges depend on it.
void KVF_ListGlyph::ClampIndices() {
    FocusIndex = static_cast<int32_t>(ToFocusElementRange(FocusIndex));
    TopIndex = static_cast<int32_t>(ToTopVisibleElementRange(TopIndex));
}

void KVF_ListGlyph::StateChange_AddElement(KVF_ListGlyphElement *element) {
    // All rows share one height, because page size and content height are computed by multiplying
    // and dividing with it. The first element sets it and later ones must agree.
    if (ElementHeight == 1)
        ElementHeight = element->GetHeight();
    else
        KV_AssertText(ElementHeight == element->GetHeight(), "ElementHeight == NewElement->GetHeight()",
                      SourceFile);
    // A locked list is counted at the unlock, and an element under a closed ancestor when that
    // ancestor opens.
    if (IsLocked() || !IsOpenToRoot(element))
        return;
    // A root added last comes after every visible row, so its row needs no walk: a list that grows
    // at its end (a message log) stays linear in its length.
    const bool lastRoot = element->Parent == nullptr && element == LastRoot;
    const int32_t index =
        lastRoot ? NumVisibleElements : static_cast<int32_t>(ComputeIndex(element, Subset_Visible));
    // The element may arrive with an open subtree, so it can add several rows.
    const int32_t n = 1 + static_cast<int32_t>(CountNumOpenChildren(element));
    const bool wasEmpty = NumVisibleElements == 0;
    // The index was taken from the old count above, so the count grows only now. The focus then
    // follows its element: with rows A, B, C and the focus on B at row 1, inserting X before B
    // gives n = 1 and moves the focus to row 2, still B.
    NumVisibleElements += n;
    // A list that had no rows keeps its focus and top at row 0.
    if (!wasEmpty && FocusIndex >= index)
        FocusIndex += n;
    // Rows added above the view shift the top row as well, so the displayed elements stay where
    // they are.
    if (!wasEmpty && TopIndex >= index)
        TopIndex += n;
    // The shift can go too far when everything fits. With 3 rows on a page of 10, an insertion at
    // row 0 makes the top row 1, and this puts it back to 0.
    ClampIndices();
    // Adding can only raise the maximum, so it is enough to measure the new rows.
    MaxIndentedWidth = std::max(MaxIndentedWidth, ComputeMaxIndentedWidth(element, true));
    BookkeepingDone();
}

// Unlinks the element together with its subtree but does not delete it. An element that is not in
// the list is refused and nothing changes.
void KVF_ListGlyph::StateChange_RemoveElement(KVF_ListGlyphElement *element) {
    if (!RequireMember(IsMember(element, Subset_All), "IsMember (RemovedElement, Subset_All)"))
        return;
    const bool visible = IsOpenToRoot(element);
    const bool counted = visible && !IsLocked();
    KVF_Coordinate width = 0;
    int32_t index = 0, n = 0;
    // Width, index and row count come from walking the links, so they must be taken before the
    // element is unlinked.
    if (counted) {
        width = ComputeMaxIndentedWidth(element, true);
        index = static_cast<int32_t>(ComputeIndex(element, Subset_Visible));
        n = 1 + static_cast<int32_t>(CountNumOpenChildren(element));
    }

    KVF_ListGlyphElement *parent = element->Parent;
    KVF_ListGlyphElement *&first = parent ? parent->FirstChild : FirstRoot;
    KVF_ListGlyphElement *&last = parent ? parent->LastChild : LastRoot;
    if (first == element) {
        first = element->NextSibling;
        if (last == element)
            last = nullptr;
    } else {
        // Siblings have no backward link, so the predecessor is found from the front; the cost
        // grows with the number of siblings before the element.
        KVF_ListGlyphElement *previous = first;
        while (previous->NextSibling != element)
            previous = previous->NextSibling;
        previous->NextSibling = element->NextSibling;
        if (last == element)
            last = previous;
    }
    // An element without children never stays open; otherwise StateChange_OpenElement would meet
    // it already open once it has children again.
    if (parent && parent->FirstChild == nullptr) {
        parent->LastChild = nullptr;
        parent->Open = false;
    }
    // The children stay attached, and clearing the two outward links lets the element be inserted
    // elsewhere.
    element->Parent = nullptr;
    element->NextSibling = nullptr;

    if (!counted)
        return;
    NumVisibleElements -= n;
    const int32_t lastRow = index + n - 1;
    // Later rows move up, and a removed row gives way to the row before it. Removing rows 3 and 4
    // (index 3, n = 2) takes 7 to 5 and 4 to 2. Removing row 0 can give -1, which ClampIndices
    // turns into 0.
    auto follow = [&](int32_t &value) {
        if (value > lastRow)
            value -= n;
        else if (value >= index)
            value = index - 1;
    };
    follow(TopIndex);
    follow(FocusIndex);
    ClampIndices();
    // The whole tree is measured again only if the removed part was as wide as the maximum; in
    // other cases the maximum cannot have changed.
    if (width == MaxIndentedWidth)
        MaxIndentedWidth = ComputeMaxIndentedWidth(nullptr, true);
    BookkeepingDone();
}

void KVF_ListGlyph::StateChange_OpenElement(KVF_ListGlyphElement *element) {
    if (!RequireMember(IsMember(element, Subset_All), "IsMember (OpenedElement, Subset_All)"))
        return;
    KV_AssertText(element->IsClosed(), "OpenedElement->IsClosed()", SourceFile);
    // Children made on demand must exist before the test below, and while the element is still
    // closed, so that their rows are counted once.
    element->InsureVirtualChildrenCreated();
    KV_AssertText(element->FirstChild, "OpenedElement->FirstChild", SourceFile);
    if (element->FirstChild == nullptr)
        return;
    element->Open = true;
    // Under a closed ancestor only the flag changes; these rows are counted when the ancestor
    // opens.
    if (IsLocked() || !IsOpenToRoot(element))
        return;
    const int32_t index = static_cast<int32_t>(ComputeIndex(element, Subset_Visible));
    // Includes deeper descendants whose parents were left open before this element was closed.
    const int32_t n = static_cast<int32_t>(CountNumOpenChildren(element));
    NumVisibleElements += n;
    // The opened row itself keeps its number, hence the strict comparison. With rows A, B, C and
    // the focus on C at row 2, opening A with two children moves the focus to row 4.
    if (FocusIndex > index)
        FocusIndex += n;
    if (TopIndex > index)
        TopIndex += n;
    ClampIndices();
    MaxIndentedWidth = std::max(MaxIndentedWidth, ComputeMaxIndentedWidth(element, true));
    BookkeepingDone();
}

void KVF_ListGlyph::StateChange_CloseElement(KVF_ListGlyphElement *element) {
    if (!RequireMember(IsMember(element, Subset_All), "IsMember (ClosedElement, Subset_All)"))
        return;
    KV_AssertText(element->FirstChild, "ClosedElement->FirstChild", SourceFile);
    KV_AssertText(element->IsOpen(), "ClosedElement->IsOpen()", SourceFile);
    const bool counted = !IsLocked() && IsOpenToRoot(element);
    int32_t n = 0;
    KVF_Coordinate width = 0;
    // Taken before the flag changes, because a closed element reports no open children.
    if (counted) {
        n = static_cast<int32_t>(CountNumOpenChildren(element));
        width = ComputeMaxIndentedWidth(element, true);
    }
    element->Open = false;
    if (!counted)
        return;
    NumVisibleElements -= n;
    // Closing does not change the rows up to this element, so its index is the same before and
    // after.
    const int32_t index = static_cast<int32_t>(ComputeIndex(element, Subset_Visible));
    // A row inside the closed part becomes the closed element's row, and later rows move up.
    // Closing row 2 with n = 3 takes 4 to 2 and 7 to 4, while 2 stays.
    auto follow = [&](int32_t &value) {
        if (value > index + n)
            value -= n;
        else if (value > index)
            value = index;
    };
    follow(TopIndex);
    follow(FocusIndex);
    ClampIndices();
    if (width == MaxIndentedWidth)
        MaxIndentedWidth = ComputeMaxIndentedWidth(nullptr, true);
    BookkeepingDone();
}

// Moves the focus only; selecting is a separate step. A number outside the rows changes nothing,
// which also covers the row count that ComputeIndex returns for an element it does not find.
void KVF_ListGlyph::StateChange_ChangeFocusElement(long newFocusIndex, bool scroll) {
    KV_AssertText(0 <= newFocusIndex && newFocusIndex < NumVisibleElements, "(0 <= NewFI) and (NewFI < NE)",
                  SourceFile);
    if (newFocusIndex < 0 || newFocusIndex >= NumVisibleElements)
        return;
    FocusIndex = static_cast<int32_t>(newFocusIndex);
    if (scroll)
        ScrollToMakeVisible(newFocusIndex);
    if (!IsLocked())
        QueueVisualStateUpdate();
}

// ---- Opening and closing ----

void KVF_ListGlyph::Open(KVF_ListGlyphElement *element) {
    // StateChange_OpenElement requires a closed element, so an open or childless one is left alone
    // here.
    if (element->HasChildren() && element->IsClosed())
        StateChange_OpenElement(element);
}

void KVF_ListGlyph::Close(KVF_ListGlyphElement *element) {
    if (element->HasChildren() && element->IsOpen())
        StateChange_CloseElement(element);
}

void KVF_ListGlyph::ToggleOpen(KVF_ListGlyphElement *element) {
    if (!element->HasChildren())
        return;
    if (element->IsOpen())
        StateChange_CloseElement(element);
    else
        StateChange_OpenElement(element);
}

void KVF_ListGlyph::Util_SetAllOpenState(bool open) {
    // Each element changes before the walk reaches its children, so opening creates every
    // lazily made child of the tree.
    for (KVF_ListGlyphElement *e = FirstRoot; e; e = GetNext(e, Subset_All)) {
        if (e->IsOpen() == open || !e->HasChildren())
            continue;
        if (open)
            StateChange_OpenElement(e);
        else if (e->FirstChild)
            StateChange_CloseElement(e);
    }
}

// As long as an outer ancestor is closed, opening an inner one sets only its flag. The rows are
// counted once the outermost closed ancestor opens.
void KVF_ListGlyph::OpenToRoot(KVF_ListGlyphElement *element) {
    // The parent first, then upwards.
    for (KVF_ListGlyphElement *a = element->Parent; a; a = a->Parent)
        if (a->IsClosed())
            StateChange_OpenElement(a);
}

// The element's own state does not matter, only that of its ancestors; a root always passes.
bool KVF_ListGlyph::IsOpenToRoot(KVF_ListGlyphElement *element) const {
    for (KVF_ListGlyphElement *a = element->Parent; a; a = a->Parent)
        if (!a->IsOpen())
            return false;
    return true;
}

void KVF_ListGlyph::MakeVisible(KVF_ListGlyphElement *element) {
    // Must come first: a hidden element has no row number to scroll to.
    OpenToRoot(element);
    ScrollToMakeVisible(element);
}

// ---- Traversal and search ----

KVF_ListGlyphElement *KVF_ListGlyph::GetNext(KVF_ListGlyphElement *element, SubsetType subset) const {
    KV_AssertText(element, "Element", SourceFile);
    if (element == nullptr)
        return nullptr;
    // Parents come before their children. With A holding B and C, followed by D, the order is A,
    // B, C, D; for the visible subset with A closed it is A, D.
    if (element->FirstChild && (subset == Subset_All || element->Open))
        return element->FirstChild;
    // Without a child to enter, the walk climbs until some ancestor has a next sibling; running
    // out of ancestors ends it.
    for (KVF_ListGlyphElement *e = element; e; e = e->Parent)
        if (e->NextSibling)
            return e->NextSibling;
    return nullptr;
}

// Walks like GetNext but stops climbing at root, where GetNext would go on to root's siblings. The
// element must lie below root, or the climb would never meet it.
KVF_ListGlyphElement *KVF_ListGlyph::NextInSubtree(KVF_ListGlyphElement *element,
                                                   const KVF_ListGlyphElement *root,
                                                   SubsetType subset) const {
    if (element->FirstChild && (subset == Subset_All || element->Open))
        return element->FirstChild;
    for (KVF_ListGlyphElement *e = element; e != root; e = e->Parent)
        if (e->NextSibling)
            return e->NextSibling;
    return nullptr;
}

// With no backward links, each call walks from the first root, so stepping backwards through a
// long list is costly. The first element and one outside the subset both give null.
KVF_ListGlyphElement *KVF_ListGlyph::GetPrev(KVF_ListGlyphElement *element, SubsetType subset) const {
    KVF_ListGlyphElement *previous = nullptr;
    for (KVF_ListGlyphElement *e = FirstRoot; e; e = GetNext(e, subset)) {
        if (e == element)
            return previous;
        previous = e;
    }
    return nullptr;
}

KVF_ListGlyphElement *KVF_ListGlyph::GetPrevSibling(KVF_ListGlyphElement *element) const {
    KVF_ListGlyphElement *e = element->Parent ? element->Parent->FirstChild : FirstRoot;
    if (e == element)
        return nullptr;
    while (e && e->NextSibling != element)
        e = e->NextSibling;
    return e;
}

bool KVF_ListGlyph::IsMember(KVF_ListGlyphElement *element, SubsetType subset) const {
    // The walk of the subset meets the element exactly when its topmost ancestor is one of the
    // roots (and, for the visible subset, every ancestor is open). Climbing to the root and
    // scanning the roots answers that without walking the whole forest, so the insertions and
    // removals that check membership stay cheap in a large tree.
    if (element == nullptr)
        return false;
    KVF_ListGlyphElement *top = element;
    for (; top->Parent; top = top->Parent)
        if (subset == Subset_Visible && !top->Parent->Open)
            return false;
    for (KVF_ListGlyphElement *root = FirstRoot; root; root = root->NextSibling)
        if (root == top)
            return true;
    return false;
}

// An element outside the subset trips the assertion and gives the number of elements in the
// subset, which is one past the last index.
long KVF_ListGlyph::ComputeIndex(KVF_ListGlyphElement *element, SubsetType subset) const {
    long index = 0;
    KVF_ListGlyphElement *e = FirstRoot;
    for (; e && e != element; e = GetNext(e, subset))
        ++index;
    KV_AssertText(e, "SearchElement", SourceFile);
    return index;
}

// Walks from the start, so the cost grows with the index. An empty list gives null without an
// assertion, an index past the end null with one.
KVF_ListGlyphElement *KVF_ListGlyph::FindElementByIndex(long index, SubsetType subset) const {
    KVF_ListGlyphElement *e = FirstRoot;
    if (e == nullptr)
        return nullptr;
    for (long i = 0; i < index && e; ++i)
        e = GetNext(e, subset);
    KV_AssertText(e, "Element", SourceFile);
    return e;
}

// Searches closed branches too, but children made on demand are found only once they have been
// created.
KVF_ListGlyphElement *KVF_ListGlyph::FindElementById(KV_UID id) const {
    for (KVF_ListGlyphElement *e = FirstRoot; e; e = GetNext(e, Subset_All))
        if (e->GetId() == id)
            return e;
    return nullptr;
}

// The start row is tested as well, and only visible rows are visited. A null start finds nothing.
KVF_ListGlyphElement *KVF_ListGlyph::FindElement(KVF_ListGlyphElement *start, SearchDirectionType direction,
                                                 const KVF_ListGlyphSearchCallback &callback) const {
    for (KVF_ListGlyphElement *e = start; e;
         e = direction == SearchDirection_Forward ? GetNext(e, Subset_Visible) : GetPrev(e, Subset_Visible))
        if (callback(e, this))
            return e;
    return nullptr;
}

// Does not count the element itself; null stands for the whole list.
long KVF_ListGlyph::CountNumChildren(KVF_ListGlyphElement *element) const {
    long count = 0;
    if (element == nullptr) {
        for (KVF_ListGlyphElement *e = FirstRoot; e; e = GetNext(e, Subset_All))
            ++count;
        return count;
    }
    for (KVF_ListGlyphElement *e = element->FirstChild; e; e = NextInSubtree(e, element, Subset_All))
        ++count;
    return count;
}

long KVF_ListGlyph::CountNumOpenChildren(KVF_ListGlyphElement *element) const {
    long count = 0;
    if (element == nullptr) {
        for (KVF_ListGlyphElement *e = FirstRoot; e; e = GetNext(e, Subset_Visible))
            ++count;
        return count;
    }
    // A closed element shows no rows below it, even if some of its descendants are still marked
    // open.
    if (!element->Open)
        return 0;
    for (KVF_ListGlyphElement *e = element->FirstChild; e; e = NextInSubtree(e, element, Subset_Visible))
        ++count;
    return count;
}

long KVF_ListGlyph::GetHierarchicalLevel(KVF_ListGlyphElement *element) const {
    long level = 0;
    for (KVF_ListGlyphElement *a = element->Parent; a; a = a->Parent)
        ++level;
    return level;
}

long KVF_ListGlyph::ToFocusElementRange(long value) const {
    return Clamped(value, 0, NumVisibleElements - 1);
}

// The last page is kept full: with 20 rows and a page of 6 the top row is at most 14. If all rows
// fit, it is 0.
long KVF_ListGlyph::ToTopVisibleElementRange(long value) const {
    return Clamped(value, 0, std::max<int64_t>(0, int64_t(NumVisibleElements) - PageSize));
}

// ---- Focus ----

KVF_ListGlyphElement *KVF_ListGlyph::GetFocusElement() const {
    // The focus is stored as a row number, so each call walks the list up to that row.
    return IsEmpty() ? nullptr : FindElementByIndex(FocusIndex, Subset_Visible);
}

void KVF_ListGlyph::SetFocus(KVF_ListGlyphElement *element, bool scroll) {
    KV_AssertText(IsMember(element, Subset_Visible), "IsMember (Element, Subset_Visible)", SourceFile);
    // A hidden element cannot have the focus, so its ancestors have to be opened before the call.
    if (!IsMember(element, Subset_Visible))
        return;
    StateChange_ChangeFocusElement(ComputeIndex(element, Subset_Visible), scroll);
}

void KVF_ListGlyph::SetFocusToTopElement() {
    if (IsEmpty())
        return;
    StateChange_ChangeFocusElement(0, true);
    SelectFocusElement(true);
}

void KVF_ListGlyph::MoveFocus(long target, bool keepIndentLevel, SearchDirectionType direction) {
    if (IsEmpty())
        return;
    // Brings the target into range, so the callers may overshoot either end.
    target = ToFocusElementRange(target);
    // With keepIndentLevel the search starts at the target and runs in the given direction to a
    // row at the level of the present focus; if there is none, the focus stays.
    if (keepIndentLevel)
        Util_SelectElementBySearch(target, direction, &KVF_ListGlyph::HasSameIndentLevelAsFocusElement);
    else
        StateChange_ChangeFocusElement(target, true);
}

void KVF_ListGlyph::FocusLineUp(bool keepIndentLevel) {
    MoveFocus(std::max<long>(FocusIndex - 1, 0), keepIndentLevel, SearchDirection_Backward);
}

void KVF_ListGlyph::FocusLineDown(bool keepIndentLevel) {
    MoveFocus(FocusIndex + 1L, keepIndentLevel, SearchDirection_Forward);
}

void KVF_ListGlyph::FocusPageUp(bool keepIndentLevel) {
    // One row less than a page, so one row of the old page stays in view, yet at least 1 so that a
    // one-row page still moves.
    const long step = std::max(PageSize - 1, 1);
    const long before = FocusIndex;
    // Looks from the target back towards the old focus first. With the focus at 20 and a page of 6
    // it tries rows 15 to 20; if 20 is the first match, the focus has not moved, and the second
    // call tries row 15 and the rows above it.
    MoveFocus(FocusIndex - step, keepIndentLevel, SearchDirection_Forward);
    if (keepIndentLevel && FocusIndex == before)
        MoveFocus(before - step, true, SearchDirection_Backward);
}

void KVF_ListGlyph::FocusPageDown(bool keepIndentLevel) {
    const long step = std::max(PageSize - 1, 1);
    const long before = FocusIndex;
    // Mirrors FocusPageUp: first back from the target towards the old focus, then onward past the
    // target if the focus has not moved.
    MoveFocus(FocusIndex + step, keepIndentLevel, SearchDirection_Backward);
    if (keepIndentLevel && FocusIndex == before)
        MoveFocus(before + step, true, SearchDirection_Forward);
}

void KVF_ListGlyph::FocusToTop(bool keepIndentLevel) {
    MoveFocus(0, keepIndentLevel, SearchDirection_Forward);
}

void KVF_ListGlyph::FocusToBottom(bool keepIndentLevel) {
    MoveFocus(NumVisibleElements - 1L, keepIndentLevel, SearchDirection_Backward);
}

void KVF_ListGlyph::FocusToParent() {
    KVF_ListGlyphElement *focus = GetFocusElement();
    KV_AssertText(focus, "FocusElement", SourceFile);
    if (focus && focus->Parent)
        SetFocus(focus->Parent, true);
}

void KVF_ListGlyph::FocusToFirstChild() {
    KVF_ListGlyphElement *focus = GetFocusElement();
    KV_AssertText(focus, "FocusElement", SourceFile);
    if (focus == nullptr)
        return;
    // May create children made on demand. An element that stays closed because it has none keeps
    // the focus.
    Open(focus);
    if (focus->FirstChild && focus->IsOpen())
        SetFocus(focus->FirstChild, true);
}

// Compares with the focus at the time of the search, which is still the old one, as the focus
// moves only after a match.
bool KVF_ListGlyph::HasSameIndentLevelAsFocusElement(KVF_ListGlyphElement *element,
                                                     const KVF_ListGlyph *list) {
    KVF_ListGlyphElement *focus = list->GetFocusElement();
    return focus && list->GetHierarchicalLevel(element) == list->GetHierarchicalLevel(focus);
}

// Moves the focus to the match and leaves the selection alone.
void KVF_ListGlyph::Util_SelectElementBySearch(long targetIndex, SearchDirectionType direction,
                                               const KVF_ListGlyphSearchCallback &callback) {
    KVF_ListGlyphElement *start = FindElementByIndex(targetIndex, Subset_Visible);
    if (KVF_ListGlyphElement *found = FindElement(start, direction, callback))
        SetFocus(found, true);
}

// ---- Selection ----

void KVF_ListGlyph::SetAllSelected(bool selected) {
    // Covers hidden elements too, so an exclusive selection leaves none selected inside closed
    // branches. The callers finish with SelectionDone.
    for (KVF_ListGlyphElement *e = FirstRoot; e; e = GetNext(e, Subset_All))
        e->Selected = selected;
}

void KVF_ListGlyph::SetSelected(KVF_ListGlyphElement *element, bool exclusive, bool selected) {
    KV_AssertText(IsMember(element, Subset_All), "IsMember (Element, Subset_All)", SourceFile);
    // The clearing must come before the element's own flag is set, or it would undo it.
    if (exclusive)
        SetAllSelected(false);
    element->Selected = selected;
    SelectionDone();
}

void KVF_ListGlyph::SelectionDone() {
    // Records the change and redraws but notifies nobody; sending a notification is up to the
    // caller.
    SelectionChanged = true;
    QueueVisualStateUpdate();
}

void KVF_ListGlyph::Select(KVF_ListGlyphElement *element, bool exclusive) {
    SetSelected(element, exclusive, true);
}

void KVF_ListGlyph::Unselect(KVF_ListGlyphElement *element, bool exclusive) {
    SetSelected(element, exclusive, false);
}

void KVF_ListGlyph::ToggleSelect(KVF_ListGlyphElement *element, bool exclusive) {
    // After an exclusive deselection the element always ends selected.
    SetSelected(element, exclusive, exclusive || !(element && element->Selected));
}

void KVF_ListGlyph::SelectAll() {
    SetAllSelected(true);
    SelectionDone();
}

void KVF_ListGlyph::UnselectAll() {
    SetAllSelected(false);
    SelectionDone();
}

void KVF_ListGlyph::SelectFocusElement(bool exclusive) {
    if (KVF_ListGlyphElement *focus = GetFocusElement())
        Select(focus, exclusive);
}

void KVF_ListGlyph::SelectFirstElement() {
    SetFocusToTopElement();
    SelectFocusElement(true);
}

bool KVF_ListGlyph::SelectElementById(KV_UID id) {
    KVF_ListGlyphElement *element = FindElementById(id);
    if (element == nullptr)
        return false;
    // The id may belong to a hidden element, and SetFocus refuses those, so the ancestors open
    // first. An unknown id has already returned false with nothing changed.
    OpenToRoot(element);
    SetFocus(element, true);
    Select(element, true);
    return true;
}

bool KVF_ListGlyph::IsFocusElementSelected() const {
    KVF_ListGlyphElement *focus = GetFocusElement();
    return focus && focus->Selected;
}

// ---- Notifications ----

void KVF_ListGlyph::DispatchListChangeNotification(NotificationStimulusType stimulus) {
    // Only keyboard changes can be delayed. With the delay active, a held arrow key just marks a
    // notification as pending; HandleKeyUp then starts the timer, and one notification goes out
    // when it ends. Other stimuli are reported at once.
    if (stimulus == NotificationStimulus_Keyboard) {
        KVF_ActivateKeyboardNavigationIndicatorsNotificationMessage indicators;
        Dispatch(indicators);
        if (ChangeNotificationDelayActive) {
            DelayedNotificationPending = true;
            return;
        }
    }
    KVF_ListSelectionChangeNotificationMessage notification(this, stimulus);
    Dispatch(notification);
}

// The stimulus is passed by value, so it stays valid after the first line destroys the timer that
// held it.
void KVF_ListGlyph::ProcessDelayedListChangeNotification(NotificationStimulusType stimulus) {
    StopChangeNotificationDelayTimer();
    KVF_ListSelectionChangeNotificationMessage notification(this, stimulus);
    Dispatch(notification);
}

void KVF_ListGlyph::StartChangeNotificationDelayTimer() {
    // Dropping the earlier timer restarts the delay, so several quick key strokes end in one
    // notification.
    StopChangeNotificationDelayTimer();
    ChangeNotificationDelayTimer =
        std::make_unique<KVF_ListGlyphChangeNotificationDelayTimer>(this, NotificationStimulus_Keyboard);
}

void KVF_ListGlyph::StopChangeNotificationDelayTimer() {
    ChangeNotificationDelayTimer.reset();
}

void KVF_ListGlyph::SimulateUserChoosingElement(KVF_ListGlyphElement *element, bool notify) {
    if (element == nullptr)
        return;
    // Opens the ancestors first, since SetFocus accepts only visible elements.
    MakeVisible(element);
    SetFocus(element, true);
    SelectFocusElement(true);
    if (notify)
        ManuallyDispatchListChangeNotification();
}

void KVF_ListGlyph::HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) {
    if (DelayedNotificationPending) {
        DelayedNotificationPending = false;
        StartChangeNotificationDelayTimer();
    }
    KVF_ControlGlyph::HandleKeyUp(message, secondTry);
}

// ---- Lock ----

void KVF_ListGlyph::ExtensiveElementModificationLock() {
    KV_AssertText(ExtensiveOperationsLockCount < 255, "ExtensiveOperationsLockCount < 255", SourceFile);
    // Locks nest, and each needs its own unlock.
    if (ExtensiveOperationsLockCount < 255)
        ++ExtensiveOperationsLockCount;
}

void KVF_ListGlyph::ExtensiveElementModificationUnlock() {
    KV_AssertText(ExtensiveOperationsLockCount > 0, "ExtensiveOperationsLockCount > 0", SourceFile);
    if (ExtensiveOperationsLockCount == 0)
        return;
    // Only the outermost unlock recounts, so a method that locks for itself can be called inside a
    // larger locked operation.
    if (--ExtensiveOperationsLockCount > 0)
        return;
    MaxIndentedWidth = ComputeMaxIndentedWidth(nullptr, true);
    // The old row numbers may refer to other elements by now, so focus and top start again at row
    // 0. A caller that wants another focus sets it after the unlock.
    FocusIndex = 0;
    TopIndex = 0;
    NumVisibleElements = static_cast<int32_t>(CountNumOpenChildren(nullptr));
    BookkeepingDone();
}

void KVF_ListGlyph::AssertState() const {
    KV_AssertText(0 <= NumVisibleElements, "0 <= NE", SourceFile);
    KV_AssertText(1 <= PageSize, "1 <= PS", SourceFile);
    if (NumVisibleElements > 0)
        KV_AssertText(0 <= FocusIndex && FocusIndex < NumVisibleElements, "0 <= FI and FI < NE", SourceFile);
    KV_AssertText(0 <= TopIndex && TopIndex <= std::max(0, NumVisibleElements - PageSize),
                  "(0 <= TI) and (TI <= KV_Max (0, NE-PS))", SourceFile);
    // Counts by a full walk, to compare the number kept step by step with the real one.
    KV_AssertText(CountNumOpenChildren(nullptr) == NumVisibleElements, "CountNumOpenChildren() == NE",
                  SourceFile);
    for (KVF_ListGlyphElement *e = FirstRoot; e; e = GetNext(e, Subset_Visible)) {
        if (e->FirstChild == nullptr) {
            KV_AssertText(e->LastChild == nullptr, "Element->LastChild == nullptr", SourceFile);
            continue;
        }
        KVF_ListGlyphElement *sub = e->FirstChild;
        // Ends with sub at the last sibling, which LastChild must equal.
        for (;; sub = sub->NextSibling) {
            KV_AssertText(sub->Parent == e, "SubElement->Parent == Element", SourceFile);
            if (sub->NextSibling == nullptr)
                break;
        }
        KV_AssertText(e->LastChild == sub, "Element->LastChild == SubElement", SourceFile);
    }
}

// ---- Geometry and vertical scrolling ----

KVF_Coordinate KVF_ListGlyph::GetBorderThickness() const {
    return KVF_Canvas::GetBorderThickness(GetBorder()).x;
}

KVF_Rectangle KVF_ListGlyph::GetListArea() const {
    const KVF_Coordinate t = GetBorderThickness();
    const KVF_Coordinate barWidth = GetVerticalScrollBar()->GetBoundingBox().width;
    const KVF_Coordinate barHeight = GetHorizontalScrollBar()->GetBoundingBox().height;
    // A bar that is not shown takes no room, and a negative size does not enlarge the area.
    return KVF_Rectangle(t, t, BoundingBox.width - 2 * t - std::max(0, barWidth),
                         BoundingBox.height - 2 * t - std::max(0, barHeight));
}

KVF_Coordinate KVF_ListGlyph::GetIndentationX(KVF_ListGlyphElement *element) const {
    // A flat list ignores the level. In a tree with node bitmaps a root starts at two margins plus
    // one step, and its child at two margins plus two steps.
    if (Mode == ListMode_Flat)
        return HorizontalMargin;
    // The node bitmaps take a column of their own in front of the root level.
    const long level = GetHierarchicalLevel(element) + (NodeBitmapSet ? 1 : 0);
    return static_cast<KVF_Coordinate>(2 * HorizontalMargin + level * IndentationDeltaX);
}

KVF_Coordinate KVF_ListGlyph::IndentedWidth(KVF_ListGlyphElement *element) const {
    return GetIndentationX(element) + element->GetWidth() + GetBorderThickness();
}

KVF_Coordinate KVF_ListGlyph::ComputeMaxIndentedWidth(KVF_ListGlyphElement *element, bool visibleOnly) const {
    const SubsetType subset = visibleOnly ? Subset_Visible : Subset_All;
    KVF_Coordinate widest = 0;
    if (element == nullptr) {
        for (KVF_ListGlyphElement *e = FirstRoot; e; e = GetNext(e, subset))
            widest = std::max(widest, IndentedWidth(e));
        return widest;
    }
    widest = IndentedWidth(element);
    // A closed element contributes just its own row when only visible rows are measured.
    if (visibleOnly && !element->Open)
        return widest;
    for (KVF_ListGlyphElement *e = element->FirstChild; e; e = NextInSubtree(e, element, subset))
        widest = std::max(widest, IndentedWidth(e));
    return widest;
}

// Measures closed branches as well, so the width still suffices after they are opened; children
// not yet created are not included.
KVF_Coordinate KVF_ListGlyph::GetRequiredWidthToShowAllElements() const {
    return ComputeMaxIndentedWidth(nullptr, false) + 2 * (HorizontalMargin + GetBorderThickness()) +
           KVF_GetSizeMetric(KVF_SizeMetric_ScrollBarWidth).x;
}

bool KVF_ListGlyph::VerticalScrollBarVisible() const {
    return GetVerticalScrollBar()->GetBoundingBox().width > 0;
}

bool KVF_ListGlyph::HorizontalScrollBarVisible() const {
    return GetHorizontalScrollBar()->GetBoundingBox().height > 0;
}

// Brings the bars, the page size and the top row in line with the present content and bounds. It
// has to run after each change of the row count, the widest width or the size.
void KVF_ListGlyph::UpdateScrollBarStates() {
    const KVF_Coordinate t = GetBorderThickness();
    const KVF_Coordinate b = KVF_GetSizeMetric(KVF_SizeMetric_ScrollBarWidth).x;
    const KVF_Rectangle area(t, t, BoundingBox.width - 2 * t, BoundingBox.height - 2 * t);
    KVF_Rectangle client, vertical, horizontal;
    // The product can pass the 32-bit range: 200 million rows of height 20 make 4 billion. It is
    // computed in 64 bits and cut to INT32_MAX for the layout.
    const int64_t contentHeight = int64_t(ElementHeight) * NumVisibleElements;
    KVF_DetermineScrollBarLayouts(area, KVF_Point(MaxIndentedWidth, Clamped(contentHeight, 0, INT32_MAX)),
                                  KVF_Point(b, b), ::ScrollBarVisibility_AsNeeded,
                                  static_cast<KVF_ScrollBarVisibilityType>(HorizontalScrollBarVisibility),
                                  client, vertical, horizontal);
    KVF_VerticalScrollBarGlyph *vbar = GetVerticalScrollBar();
    KVF_HorizontalScrollBarGlyph *hbar = GetHorizontalScrollBar();
    // The bars must be laid out before the page size is computed, since GetListArea reads their
    // boxes.
    LayoutChild(vbar, vertical);
    LayoutChild(hbar, horizontal);

    // Counts whole rows only; an area of height 95 with rows of 20 gives 4. At least 1 keeps the
    // paging and scrolling arithmetic valid in a tiny list.
    PageSize = std::max(1, GetListArea().height / std::max(1, ElementHeight));
    // A taller page lowers the highest allowed top row, so the top row is fitted again before the
    // bar receives it.
    TopIndex = static_cast<int32_t>(ToTopVisibleElementRange(TopIndex));

    // The vertical bar counts in rows, and an empty list is given to it as one row.
    const int32_t documentRows = std::max(NumVisibleElements, 1);
    vbar->SetState(documentRows, std::min(PageSize, documentRows), 1, TopIndex, false);
    vbar->QueueVisualStateUpdate();

    const int32_t d = std::max(MaxIndentedWidth, 1);
    const int32_t p = Clamped(client.width, 1, d);
    const int32_t line = std::min(p, KVF_GetSizeMetric(KVF_SizeMetric_Space8).x);
    // The horizontal bar counts in pixels and keeps its own position. With a width of 500 and 300
    // shown, the position is at most 200, so widening the list pulls it back.
    hbar->SetState(d, p, line, std::max(0, std::min(d - p, hbar->GetSliderPosition())), false);
    hbar->QueueVisualStateUpdate();
}

void KVF_ListGlyph::StateChange_ChangeTopVisibleElement(long newTopIndex) {
    KV_AssertText(0 <= newTopIndex && newTopIndex <= std::max(0, NumVisibleElements - PageSize),
                  "(0 <= NewTI) and (NewTI <= KV_Max (0, NE-PS))", SourceFile);
    // The value is still fitted to the range after the assertion, so a wrong number cannot scroll
    // past the end.
    TopIndex = static_cast<int32_t>(ToTopVisibleElementRange(newTopIndex));
    if (IsLocked())
        return;
    BookkeepingDone();
}

void KVF_ListGlyph::ScrollToMakeVisible(long index) {
    KV_AssertText(0 <= index && index < NumVisibleElements, "(0 <= ElementIndex) and (ElementIndex < NE)",
                  SourceFile);
    if (index < 0 || index >= NumVisibleElements)
        return;
    // Scrolls as little as possible. With top row 10 and a page of 5, row 12 changes nothing, row
    // 8 becomes the top row, and row 16 makes the top row 16 - 5 + 1 = 12.
    if (index < TopIndex)
        StateChange_ChangeTopVisibleElement(index);
    else if (index >= TopIndex + PageSize)
        StateChange_ChangeTopVisibleElement(index - PageSize + 1);
}

void KVF_ListGlyph::ScrollToMakeVisible(KVF_ListGlyphElement *element) {
    ScrollToMakeVisible(ComputeIndex(element, Subset_Visible));
}

void KVF_ListGlyph::ScrollToMakeTopElementVisible() {
    if (!IsEmpty())
        ScrollToMakeVisible(0L);
}

void KVF_ListGlyph::ScrollToMakeBottomElementVisible() {
    if (!IsEmpty())
        ScrollToMakeVisible(NumVisibleElements - 1L);
}

void KVF_ListGlyph::ScrollToShowElementAndChildren(KVF_ListGlyphElement *element) {
    KVF_ListGlyphElement *last = element;
    // Follows the last open child downwards to the last row of the subtree.
    while (last->FirstChild && last->Open)
        last = last->LastChild;
    if (last != element)
        ScrollToMakeVisible(last);
    // Comes second so that the element wins when its subtree is taller than a page. With a page of
    // 5, the element at row 10 and its last descendant at 18, the first call sets the top row to
    // 14 and this one to 10.
    ScrollToMakeVisible(element);
}

void KVF_ListGlyph::ScrollLineUp(long lines) {
    const long top = ToTopVisibleElementRange(TopIndex - lines);
    // At either end the limited value equals the present top row, and the redraw is skipped.
    if (top != TopIndex)
        StateChange_ChangeTopVisibleElement(top);
}

void KVF_ListGlyph::ScrollLineDown(long lines) {
    const long top = ToTopVisibleElementRange(TopIndex + lines);
    if (top != TopIndex)
        StateChange_ChangeTopVisibleElement(top);
}

void KVF_ListGlyph::ScrollPageUp() {
    ScrollLineUp(std::max(PageSize - 1, 1));
}

void KVF_ListGlyph::ScrollPageDown() {
    ScrollLineDown(std::max(PageSize - 1, 1));
}

void KVF_ListGlyph::ScrollToTop() {
    StateChange_ChangeTopVisibleElement(0);
}

void KVF_ListGlyph::ScrollToBottom() {
    StateChange_ChangeTopVisibleElement(std::max(0, NumVisibleElements - PageSize));
}

bool KVF_ListGlyph::IsScrolledSoThatVisible(long index) const {
    // An empty list counts as fully visible, as there is nothing to scroll to.
    if (IsEmpty())
        return true;
    KV_AssertText(0 <= index && index < NumVisibleElements, "(0 <= ElementIndex) and (ElementIndex < NE)",
                  SourceFile);
    return TopIndex <= index && index < TopIndex + PageSize;
}

bool KVF_ListGlyph::IsScrolledSoThatTopElementVisible() const {
    return IsScrolledSoThatVisible(0);
}

bool KVF_ListGlyph::IsScrolledSoThatBottomElementVisible() const {
    return IsScrolledSoThatVisible(std::max(0, NumVisibleElements - 1));
}

void KVF_ListGlyph::UpdateMyDesiredSize() {
    // A list with a fixed size keeps that size, whatever its content.
    if (!IsAutoSized()) {
        ValidateStoredDesiredSize();
        return;
    }
    const KVF_Coordinate t = GetBorderThickness();
    const KVF_Coordinate m = HorizontalMargin;
    const KVF_Coordinate b = KVF_GetSizeMetric(KVF_SizeMetric_ScrollBarWidth).x;
    // An empty list still asks for the height of one row, and the product is formed in 64 bits as
    // in UpdateScrollBarStates.
    const int64_t rows = int64_t(ElementHeight) * std::max(NumVisibleElements, 1);
    // Room for the vertical bar is included whether or not the bar is showing now.
    DesiredSize.SetHorizontal(MaxIndentedWidth + m + b + 2 * t, m + b + 2 * t, b + 2 * t + KVF_UnlimitedSize);
    DesiredSize.SetVertical(Clamped(rows + 2 * t, 0, KVF_UnlimitedSize), ElementHeight + 2 * t,
                            2 * t + KVF_UnlimitedSize);
}

void KVF_ListGlyph::AcceptLayout() {
    const KVF_Coordinate t = GetBorderThickness();
    // A first value from the full height, as if there were no horizontal bar;
    // UpdateScrollBarStates corrects it once the bars have been laid out.
    PageSize = std::max(1, (BoundingBox.height - 2 * t) / std::max(1, ElementHeight));
    TopIndex = static_cast<int32_t>(ToTopVisibleElementRange(TopIndex));
    UpdateScrollBarStates();
}

void KVF_ListGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    // The base class sees each notification first; after that only changes of this list's own two
    // bars are handled.
    KVF_ControlGlyph::HandleNotification(message, secondTry);
    auto *change = dynamic_cast<KVF_ScrollBarChangeNotificationMessage *>(&message);
    if (change == nullptr || IsEmpty())
        return;
    if (change->GetScrollBar() == GetVerticalScrollBar()) {
        // The slider position is a row number, as set in UpdateScrollBarStates, and is fitted to
        // the range that the called method asserts.
        StateChange_ChangeTopVisibleElement(
            ToTopVisibleElementRange(change->GetScrollBar()->GetSliderPosition()));
        message.SetHandled();
    } else if (change->GetScrollBar() == GetHorizontalScrollBar()) {
        // The horizontal offset stays in the bar itself, so a redraw is all that is needed.
        QueueVisualStateUpdate();
        message.SetHandled();
    }
}
