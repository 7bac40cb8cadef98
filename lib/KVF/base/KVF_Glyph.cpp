/*
 * Implements the glyph tree and the passes that run over it: size requests, layout, drawing,
 * enablement, focus and message dispatch. A size change invalidates the requests from a glyph up
 * to its resize anchor; the anchor then collects requests bottom-up in UpdateDesiredSize and hands
 * out rectangles top-down through AcceptLayout and LayoutChild. RequestResize only queues the
 * anchor, and drawing, hit tests and coordinate conversions flush that queue before they read a
 * box. FlushBlockDepth keeps a flush from starting inside a layout, a draw or a deletion. Bounding
 * boxes are in window client coordinates, and a parent owns its children.
 */
#include "KVF_Glyph.h"

#include "KVF_Canvas.h"
#include "KVF_Help.h"
#include "KVF_Message.h"
#include "KVF_MessageHooks.h"
#include "KVF_MessageRouter.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVLOW_WINUSER.h"
#include "KVR_Cursor.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <vector>

namespace {
const char *const SourceFile = "lib/KVF/KVF_Glyph";
}

// --- size request -----------------------------------------------------------------------------

bool KVF_Glyph::GlyphSizeRequest::IsLegal() const {
    // Tests the same six conditions as AssertLegal, but as one answer and without asserting.
    return 0 <= Minimum.x && 0 <= Minimum.y && Minimum.x <= Natural.x && Minimum.y <= Natural.y &&
           Natural.x <= Maximum.x && Natural.y <= Maximum.y;
}

void KVF_Glyph::GlyphSizeRequest::SetHorizontal(const int32_t &natural, const int32_t &minimum,
                                                const int32_t &maximum) {
    Natural.x = natural;
    Minimum.x = minimum;
    Maximum.x = maximum;
}

void KVF_Glyph::GlyphSizeRequest::SetVertical(const int32_t &natural, const int32_t &minimum,
                                              const int32_t &maximum) {
    Natural.y = natural;
    Minimum.y = minimum;
    Maximum.y = maximum;
}

void KVF_Glyph::GlyphSizeRequest::MakeHorizontallyStretchable() {
    // Only ever raises the maximum; one that is already larger stays.
    if (Maximum.x < StretchableSize)
        Maximum.x = StretchableSize;
}

void KVF_Glyph::GlyphSizeRequest::MakeVerticallyStretchable() {
    if (Maximum.y < StretchableSize)
        Maximum.y = StretchableSize;
}

KVF_Glyph::GlyphSizeRequest KVF_Glyph::GlyphSizeRequest::operator+(const KVF_Point &d) const {
    GlyphSizeRequest r = *this;
    r.Natural += d;
    r.Minimum += d;
    r.Maximum += d;
    // A negative d can break the order at zero: a minimum of 5 plus -8 gives -3, which fails the
    // first check.
    r.AssertLegal();
    return r;
}

// Valid and legal are separate: a request turns invalid when a resize marks it out of date, while
// legal means 0 <= minimum <= natural <= maximum on both axes.
void KVF_Glyph::GlyphSizeRequest::AssertValid() const {
    KV_AssertText(IsValid(), "IsValid ()", SourceFile);
}

void KVF_Glyph::GlyphSizeRequest::AssertLegal() const {
    KV_AssertText(0 <= Minimum.x, "0 <= Minimum.X", SourceFile);
    KV_AssertText(0 <= Minimum.y, "0 <= Minimum.Y", SourceFile);
    KV_AssertText(Minimum.x <= Natural.x, "Minimum.X <= Natural.X", SourceFile);
    KV_AssertText(Minimum.y <= Natural.y, "Minimum.Y <= Natural.Y", SourceFile);
    KV_AssertText(Natural.x <= Maximum.x, "Natural.X <= Maximum.X", SourceFile);
    KV_AssertText(Natural.y <= Maximum.y, "Natural.Y <= Maximum.Y", SourceFile);
}

// This getter and the two after it assert on an invalidated request, so they are for use once
// UpdateDesiredSize has run.
KVF_Point KVF_Glyph::GlyphSizeRequest::GetNatural() const {
    AssertLegal();
    AssertValid();
    return Natural;
}

KVF_Point KVF_Glyph::GlyphSizeRequest::GetMinimum() const {
    AssertLegal();
    AssertValid();
    return Minimum;
}

KVF_Point KVF_Glyph::GlyphSizeRequest::GetMaximum() const {
    AssertLegal();
    AssertValid();
    return Maximum;
}

// --- construction -----------------------------------------------------------------------------

namespace {
// The anchors whose layout was requested, in the order of the first request of each.
std::vector<KVF_Glyph *> &PendingResizeAnchors() {
    // Never destroyed: a glyph that outlives static destruction still finds the list.
    static auto *anchors = new std::vector<KVF_Glyph *>;
    return *anchors;
}
// Layouts and deletions under way; requested layouts run only when there are none.
int FlushBlockDepth = 0;

// Takes the anchor off the list only; ResizePending and LayoutFlushDue are left to the caller. An
// anchor that is not listed changes nothing.
void ForgetPendingResize(KVF_Glyph *anchor) {
    std::vector<KVF_Glyph *> &anchors = PendingResizeAnchors();
    std::erase(anchors, anchor);
}
} // namespace

KVF_LayoutFlushBlocker::KVF_LayoutFlushBlocker() {
    // A counter and not a flag, because layouts, draws and deletions nest; flushing is possible
    // again when the outermost blocker ends.
    ++FlushBlockDepth;
}
KVF_LayoutFlushBlocker::~KVF_LayoutFlushBlocker() {
    --FlushBlockDepth;
}

// The invalid origin marks a glyph that has no place yet: InvalidateRect skips such a box.
KVF_Glyph::KVF_Glyph()
    : Parent(nullptr), FirstChild(nullptr), Sibling(nullptr),
      BoundingBox(KVF_InvalidOrigin, KVF_InvalidOrigin, 0, 0), FocusChild(nullptr), Initialized(false),
      Disabled(false), Hidden(false), ResizePending(false), LastChild(nullptr), PreviousSibling(nullptr) {}

// Does not unlink the glyph from its parent, so a glyph that is still in a tree has to be deleted
// through DeleteChild or its parent's destructor.
KVF_Glyph::~KVF_Glyph() {
    // The hooks see the glyph while its subtree is still whole.
    KVF_ProcessGlyphDestructionHook(this);
    KVF_ForgetGlyphOnRoutes(this);
    // Without this a later flush would call ProcessResize on a deleted glyph.
    if (ResizePending) {
        ForgetPendingResize(this);
        LayoutFlushDue = !PendingResizeAnchors().empty();
    }
    // Destructors of the children may ask for coordinates, and a flush started there would lay out
    // a tree that is half gone.
    KVF_LayoutFlushBlocker blocker;
    DeleteChildren();
}

KVF_DrawableGlyph::~KVF_DrawableGlyph() = default;
KVF_OrganizationalGlyph::~KVF_OrganizationalGlyph() = default;

void KVF_Glyph::InitializeSelf() {
    KV_AssertText(!IsInitialized(), "not IsInitialized()", SourceFile);
}

void KVF_Glyph::Initialize() {
    if (Initialized)
        return;
    // Runs before the flag is set, since the base InitializeSelf asserts that the glyph is not
    // initialized yet. Children added later are initialized by their first UpdateDesiredSize.
    InitializeSelf();
    Initialized = true;
    for (KVF_Glyph *c = FirstChild; c; c = c->Sibling)
        c->Initialize();
}

// --- tree editing -----------------------------------------------------------------------------

void KVF_Glyph::LinkAfter(KVF_Glyph *child, KVF_Glyph *after) {
    // A null `after` means the front of the list. The child must be in no list, because its old
    // links are overwritten without repairing the neighbours that held them.
    KVF_Glyph *next = after ? after->Sibling : FirstChild;
    child->PreviousSibling = after;
    child->Sibling = next;
    if (after)
        after->Sibling = child;
    else
        FirstChild = child;
    if (next)
        next->PreviousSibling = child;
    else
        LastChild = child;
    child->Parent = this;
}

// Puts the chain first..last into old's slot, or closes the slot when first is null: in A B C,
// replacing B by nothing makes head C and tail A, which are then joined. The chain must already be
// linked inside. Parent and FocusChild are left to the callers.
void KVF_Glyph::ReplaceInList(KVF_Glyph *old, KVF_Glyph *first, KVF_Glyph *last) {
    KVF_Glyph *prev = old->PreviousSibling;
    KVF_Glyph *next = old->Sibling;
    KVF_Glyph *head = next;
    KVF_Glyph *tail = prev;
    if (first) {
        first->PreviousSibling = prev;
        last->Sibling = next;
        head = first;
        tail = last;
    }
    if (prev)
        prev->Sibling = head;
    else
        FirstChild = head;
    if (next)
        next->PreviousSibling = tail;
    else
        LastChild = tail;
    old->Sibling = nullptr;
    old->PreviousSibling = nullptr;
}

// Detaches without deleting. On a null or foreign child it returns false and leaves both lists as
// they were.
bool KVF_Glyph::Unlink(KVF_Glyph *child) {
    KV_AssertText(FirstChild != nullptr, "Child", SourceFile);
    if (!FirstChild || !child)
        return false;
    const bool ours = child->Parent == this;
    KV_AssertText(ours, "PreceedingSibling", SourceFile);
    if (!ours)
        return false;
    ReplaceInList(child, nullptr, nullptr);
    child->Parent = nullptr;
    return true;
}

bool KVF_Glyph::CheckDirectChild(const KVF_Glyph *child) const {
    KV_AssertText(child != nullptr, "aParent != nullptr and aChild != nullptr", SourceFile);
    if (!child)
        return false;
    const bool direct = IsDirectChildOf(child, this);
    KV_AssertText(direct, "IsDirectChildOf (aChild, this)", SourceFile);
    return direct;
}

void KVF_Glyph::AddChild(KVF_Glyph *child, AddPositionType position) {
    KV_AssertText(child != nullptr, "aChild", SourceFile);
    if (!child)
        return;
    const bool wasEmpty = FirstChild == nullptr;
    LinkAfter(child, position == Position_Beginning ? nullptr : GetLastChild());
    // The first child of an empty glyph becomes its focus child, so a focus path exists without an
    // explicit call; later children do not take it over.
    if (wasEmpty)
        FocusChild = child;
    // Disabling passes down to a newcomer, but an enabled parent does not enable a child that
    // arrives disabled.
    if (Disabled)
        child->SetEnabled(false);
}

void KVF_Glyph::AddBeforeChild(KVF_Glyph *newChild, KVF_Glyph *existingChild) {
    KV_AssertText(existingChild != nullptr, "anExistingChild", SourceFile);
    if (!existingChild || !newChild)
        return;
    // The first child has no previous sibling to insert after, so this case goes through AddChild.
    if (FirstChild == existingChild) {
        AddChild(newChild, Position_Beginning);
        return;
    }
    KVF_Glyph *p = existingChild->Parent == this ? existingChild->PreviousSibling : nullptr;
    KV_AssertText(p != nullptr, "PreceedingSibling", SourceFile);
    if (p)
        AddAfterChild(newChild, p);
}

void KVF_Glyph::AddAfterChild(KVF_Glyph *newChild, KVF_Glyph *existingChild) {
    KV_AssertText(existingChild != nullptr, "anExistingChild", SourceFile);
    if (!existingChild || !newChild || !existingChild->Parent)
        return;
    // The new child goes under existingChild's own parent, whichever glyph the method is called
    // on.
    KVF_Glyph *parent = existingChild->Parent;
    parent->LinkAfter(newChild, existingChild);
    if (parent->Disabled)
        newChild->SetEnabled(false);
}

// The caller owns the child afterwards. If it was the focus child, the focus link becomes null and
// does not move to a neighbour.
void KVF_Glyph::RemoveChild(KVF_Glyph *child) {
    if (!Unlink(child))
        return;
    if (FocusChild == child)
        FocusChild = nullptr;
}

void KVF_Glyph::DeleteChild(KVF_Glyph *child) {
    if (!child)
        return;
    // A glyph that is not ours is left alone: destroying it would leave its own parent dangling.
    if (!IsDirectChildOf(child, this)) {
        // For a foreign glyph RemoveChild only asserts and changes nothing.
        RemoveChild(child);
        return;
    }
    // Unlinked before the delete, because the destructor does not touch the parent's list.
    RemoveChild(child);
    KVF_LayoutFlushBlocker blocker;
    delete child;
}

void KVF_Glyph::DeleteChildren() {
    while (FirstChild) {
        KVF_Glyph *c = FirstChild;
        // The head moves on before the delete, so code called from the child's destructor that
        // looks at this glyph finds a consistent list without that child.
        FirstChild = c->Sibling;
        if (FirstChild)
            FirstChild->PreviousSibling = nullptr;
        else
            LastChild = nullptr;
        c->Sibling = nullptr;
        c->Parent = nullptr;
        if (FocusChild == c)
            FocusChild = nullptr;
        delete c;
    }
    FocusChild = nullptr;
}

// With A B C D, moving C by Reorder_RemoveAndAdd gives C A B D, and by Reorder_Rotate gives C D A
// B. Rotation keeps FocusChild; the other method goes through RemoveChild, which clears it if it
// was the moved child.
void KVF_Glyph::MoveChildToFront(KVF_Glyph *child, ReorderMethodType method) {
    const bool ours = child && child->Parent == this;
    KV_AssertText(ours, "aChild->Parent == this", SourceFile);
    if (!ours || FirstChild == child)
        return;
    if (method == Reorder_RemoveAndAdd) {
        RemoveChild(child);
        AddChild(child, Position_Beginning);
    } else if (method == Reorder_Rotate) {
        // The children before it move, in order, behind the old last child.
        KVF_Glyph *prev = child->PreviousSibling;
        // prev is not null, since the first child has already returned. The list is closed into a
        // ring and cut in front of the child, which also works when the child is the last one.
        prev->Sibling = nullptr;
        LastChild->Sibling = FirstChild;
        FirstChild->PreviousSibling = LastChild;
        child->PreviousSibling = nullptr;
        FirstChild = child;
        LastChild = prev;
    } else {
        KV_AssertFailed("false", SourceFile);
    }
}

// With A B C D, moving B by Reorder_RemoveAndAdd gives A C D B, and by Reorder_Rotate gives C D A
// B.
void KVF_Glyph::MoveChildToBack(KVF_Glyph *child, ReorderMethodType method) {
    const bool ours = child && child->Parent == this;
    KV_AssertText(ours, "aChild->Parent == this", SourceFile);
    if (!ours || child->Sibling == nullptr)
        return;
    if (method == Reorder_RemoveAndAdd) {
        RemoveChild(child);
        AddChild(child, Position_End);
    } else if (method == Reorder_Rotate) {
        // The children after it move, in order, to the front.
        KVF_Glyph *after = child->Sibling;
        LastChild->Sibling = FirstChild;
        FirstChild->PreviousSibling = LastChild;
        child->Sibling = nullptr;
        after->PreviousSibling = nullptr;
        FirstChild = after;
        LastChild = child;
    } else {
        KV_AssertFailed("false", SourceFile);
    }
}

void KVF_Glyph::AdoptChild(KVF_Glyph *child) {
    KV_AssertText(child != nullptr, "aChildToAdopt", SourceFile);
    if (!child)
        return;
    KV_AssertText(child->Parent != nullptr, "aChildToAdopt->Parent", SourceFile);
    if (!child->Parent)
        return;
    // Leaves the old list before AddChild, since LinkAfter overwrites the sibling links.
    child->Parent->RemoveChild(child);
    AddChild(child, Position_End);
}

void KVF_Glyph::AdoptChildren(KVF_Glyph *currentParent) {
    KV_AssertText(currentParent != nullptr, "aCurrentParent", SourceFile);
    if (!currentParent || currentParent == this)
        return;
    // The whole chain is moved by joining its ends, so the children keep their order and follow
    // the ones already here. This glyph's own FocusChild does not change.
    KVF_Glyph *moved = currentParent->FirstChild;
    KVF_Glyph *movedLast = currentParent->LastChild;
    currentParent->FirstChild = nullptr;
    currentParent->LastChild = nullptr;
    currentParent->FocusChild = nullptr;
    if (!moved)
        return;
    if (LastChild)
        LastChild->Sibling = moved;
    else
        FirstChild = moved;
    // Has to read LastChild before the next line replaces it. If this glyph had no children it is
    // null, which is right for a new first child.
    moved->PreviousSibling = LastChild;
    LastChild = movedLast;
    for (KVF_Glyph *c = moved; c; c = c->Sibling) {
        c->Parent = this;
        if (Disabled)
            c->SetEnabled(false);
    }
}

// Inserts this glyph between existing and its parent. This glyph must have no parent of its own,
// otherwise nothing happens.
void KVF_Glyph::SpliceInToContain(KVF_Glyph *existing) {
    KV_AssertText(existing != nullptr, "anExistingGlyphToContain", SourceFile);
    if (!existing)
        return;
    KV_AssertText(existing->Parent != nullptr, "anExistingGlyphToContain->Parent", SourceFile);
    KVF_Glyph *parent = existing->Parent;
    if (!parent || Parent)
        return;
    // Take existing's place in the parent's list.
    parent->ReplaceInList(existing, this, this);
    Parent = parent;
    if (parent->FocusChild == existing)
        parent->FocusChild = this;
    // ReplaceInList has cleared existing's sibling links, so it can be linked here, in front of
    // children this glyph may already have.
    LinkAfter(existing, nullptr);
    FocusChild = existing;
    if (parent->Disabled)
        SetEnabled(false);
    // Taking over the box and the request keeps the place on the screen and the size reported to
    // the parent until the next layout.
    BoundingBox = existing->BoundingBox;
    DesiredSize = existing->DesiredSize;
    QueueVisualStateUpdate();
}

void KVF_Glyph::SpliceOut() {
    KV_AssertText(Parent != nullptr, "Parent", SourceFile);
    if (!Parent)
        return;
    KVF_Glyph *parent = Parent;
    // Done before the relinking, while the chain still ends at this glyph's last child; afterwards
    // its Sibling leads on into the parent's other children.
    for (KVF_Glyph *c = FirstChild; c; c = c->Sibling)
        c->Parent = parent;
    // The children take this glyph's place, in order.
    parent->ReplaceInList(this, FirstChild, LastChild);
    // The focus link passes through to the child that had it here, so the path below stays
    // connected.
    if (parent->FocusChild == this)
        parent->FocusChild = FocusChild;
    parent->QueueVisualStateUpdate();
    // The glyph ends up detached and childless but is not deleted; the caller still has to dispose
    // of it.
    Parent = nullptr;
    FirstChild = nullptr;
    LastChild = nullptr;
    FocusChild = nullptr;
}

// Only sets the link and sends no message; PutOnFocusPath is the way that tells the glyphs
// involved.
void KVF_Glyph::SetFocusChild(KVF_Glyph *child) {
    const bool ok = child == nullptr || IsDirectChildOf(child, this);
    KV_AssertText(ok, "(FocusChild == nullptr) or IsDirectChildOf (FocusChild, this)", SourceFile);
    if (ok)
        FocusChild = child;
}

// --- tree queries -----------------------------------------------------------------------------

KVF_Glyph *KVF_Glyph::GetNextChild(KVF_Glyph *child) const {
    return CheckDirectChild(child) ? child->Sibling : nullptr;
}

KVF_Glyph *KVF_Glyph::GetPreviousChild(KVF_Glyph *child) const {
    return CheckDirectChild(child) ? child->PreviousSibling : nullptr;
}

KVF_Glyph *KVF_Glyph::GetPreviousSibling() const {
    KV_AssertText(Parent != nullptr, "Parent", SourceFile);
    return Parent ? Parent->GetPreviousChild(const_cast<KVF_Glyph *>(this)) : nullptr;
}

int32_t KVF_Glyph::GetChildIndex(KVF_Glyph *child) const {
    if (!CheckDirectChild(child))
        return -1;
    int32_t i = 0;
    for (KVF_Glyph *c = FirstChild; c != child; c = c->Sibling)
        ++i;
    return i;
}

KVF_Glyph *KVF_Glyph::GetChildByIndex(int32_t index) const {
    // The range check and the search each walk the list, so visiting the children by index takes
    // quadratic time.
    const bool inRange = index >= 0 && index < CountNumberOfDirectChildren();
    KV_AssertText(inRange, "Index < CountNumberOfDirectChildren()", SourceFile);
    if (!inRange)
        return nullptr;
    KVF_Glyph *c = FirstChild;
    while (index-- > 0)
        c = c->Sibling;
    return c;
}

int32_t KVF_Glyph::CountNumberOfDirectChildren() const {
    int32_t n = 0;
    for (KVF_Glyph *c = FirstChild; c; c = c->Sibling)
        ++n;
    return n;
}

// Counts descendants at every depth, direct children included: two children, one of which has
// three leaves, give 1 + (1 + 3) = 5.
int32_t KVF_Glyph::CountNumberOfIndirectChildren() const {
    int32_t n = 0;
    for (KVF_Glyph *c = FirstChild; c; c = c->Sibling)
        n += 1 + c->CountNumberOfIndirectChildren();
    return n;
}

KVF_Glyph *KVF_Glyph::GetRootGlyph() {
    KVF_Glyph *g = this;
    while (g->Parent)
        g = g->Parent;
    return g;
}

// Starts at the glyph itself, so a glyph is a component of itself, unlike IsIndirectChildOf, which
// starts at the parent.
bool KVF_Glyph::IsComponentOf(const KVF_Glyph *other) const {
    for (const KVF_Glyph *g = this; g; g = g->Parent)
        if (g == other)
            return true;
    return false;
}

// Takes p in client coordinates. Although const, it may run a pending layout, which can change the
// box it then tests.
bool KVF_Glyph::ContainsPoint(KVF_Point p) const {
    FlushPendingLayoutIfDue();
    if (Hidden)
        return false;
    // The far edges are outside: a box at x = 10 with width 5 holds 10 to 14. Subtracting the
    // origin avoids forming x + width, which could overflow.
    return BoundingBox.x <= p.x && p.x - BoundingBox.x < BoundingBox.width && BoundingBox.y <= p.y &&
           p.y - BoundingBox.y < BoundingBox.height;
}

KVF_Glyph *KVF_Glyph::GetContainingChild(KVF_Point p) const {
    FlushPendingLayoutIfDue();
    // Where children overlap, the first one in list order wins.
    for (KVF_Glyph *c = FirstChild; c; c = c->Sibling)
        if (c->ContainsPoint(p))
            return c;
    return nullptr;
}

bool KVF_Glyph::SelfOrParentHasZeroExtent() const {
    FlushPendingLayoutIfDue();
    for (const KVF_Glyph *g = this; g; g = g->Parent)
        if (g->HasZeroExtent())
            return true;
    return false;
}

bool IsDirectChildOf(const KVF_Glyph *child, const KVF_Glyph *parent) {
    KV_AssertText(child && parent, "aParent != nullptr and aChild != nullptr", SourceFile);
    return child && parent && child->GetParent() == parent;
}

bool IsIndirectChildOf(const KVF_Glyph *child, const KVF_Glyph *ancestor) {
    KV_AssertText(child && ancestor, "aParent != nullptr and aChild != nullptr", SourceFile);
    if (!child || !ancestor)
        return false;
    for (const KVF_Glyph *g = child->GetParent(); g; g = g->GetParent())
        if (g == ancestor)
            return true;
    return false;
}

bool IsDirectParentOf(const KVF_Glyph *parent, const KVF_Glyph *child) {
    return IsDirectChildOf(child, parent);
}

bool IsIndirectParentOf(const KVF_Glyph *ancestor, const KVF_Glyph *child) {
    return IsIndirectChildOf(child, ancestor);
}

// --- coordinates ------------------------------------------------------------------------------

KVF_Point KVF_Glyph::GlyphToClient(KVF_Point p) const {
    // The box origin is already in client coordinates, so no walk up the parents is needed: with a
    // box at (40, 20), the point (3, 5) becomes (43, 25).
    FlushPendingLayoutIfDue();
    return p + BoundingBox.GetP1();
}

KVF_Point KVF_Glyph::ClientToGlyph(KVF_Point p) const {
    FlushPendingLayoutIfDue();
    return p - BoundingBox.GetP1();
}

KVF_Window *KVF_Glyph::GetParentWindow() const {
    // The window is known only to a KVF_TopLevelGlyph at the root. A detached tree gets null, and
    // the repaint methods then do nothing.
    const KVF_Glyph *root = this;
    while (root->Parent)
        root = root->Parent;
    const auto *top = dynamic_cast<const KVF_TopLevelGlyph *>(root);
    return top ? top->GetContainingWindow() : nullptr;
}

HWND__ *KVF_Glyph::GetParentWindowHandle() const {
    const KVF_Window *window = GetParentWindow();
    return window ? window->GetWindowHandle() : nullptr;
}

// --- repainting and capture -------------------------------------------------------------------

void KVF_Glyph::InvalidateBoundingBoxRect() {
    InvalidateRect(BoundingBox);
}

void KVF_Glyph::QueueVisualStateUpdate() {
    InvalidateBoundingBoxRect();
}

void KVF_Glyph::InvalidateRect(const KVF_Rectangle &r) {
    // A rectangle that awaits its first layout has no place on the screen yet.
    if (r.x == KVF_InvalidOrigin)
        return;
    if (KVF_Window *window = GetParentWindow())
        window->InvalidateRect(r);
}

void KVF_Glyph::ValidateBoundingBoxRect() {
    ValidateRect(BoundingBox);
}

void KVF_Glyph::ValidateRect(const KVF_Rectangle &r) {
    if (KVF_Window *window = GetParentWindow())
        window->ValidateRect(r);
}

void KVF_Glyph::ImmediatelyUpdateVisualState() {
    if (KVF_Window *window = GetParentWindow())
        window->ImmediatelyUpdateVisualState(BoundingBox);
}

void KVF_Glyph::CaptureMouse() {
    KVF_Window::CaptureMouse(this);
}

void KVF_Glyph::ReleaseMouse() {
    // Checks first, so that a glyph does not end a capture another glyph holds.
    if (HaveCapturedMouse())
        KVF_Window::ReleaseMouse();
}

bool KVF_Glyph::HaveCapturedMouse() const {
    return KVF_Window::GetMouseCapturer() == this;
}

KVF_Point KVF_Glyph::GetMouseCaptureLocation() const {
    return KVF_Window::GetMouseCaptureLocation();
}

namespace {
// One of the window's point conversions; a glyph in no window keeps the point as it is.
KVF_Point ConvertInWindow(HWND window, KVF_Point p, BOOL (*convert)(HWND, LPPOINT)) {
    if (!window)
        return p;
    POINT pt{p.x, p.y};
    convert(window, &pt);
    return KVF_Point(pt.x, pt.y);
}
} // namespace

KVF_Point KVF_Glyph::ClientToScreen(KVF_Point p) const {
    return ConvertInWindow(GetParentWindowHandle(), p, &KVLOW_WINUSER::ClientToScreen);
}

KVF_Point KVF_Glyph::ScreenToClient(KVF_Point p) const {
    return ConvertInWindow(GetParentWindowHandle(), p, &KVLOW_WINUSER::ScreenToClient);
}

namespace {
// The conversions only shift points, so a rectangle needs just its origin converted and keeps its
// size.
KVF_Rectangle WithOrigin(const KVF_Rectangle &r, KVF_Point origin) {
    return KVF_Rectangle(origin.x, origin.y, r.width, r.height);
}
} // namespace

KVF_Rectangle KVF_Glyph::GlyphToClient(const KVF_Rectangle &r) const {
    return WithOrigin(r, GlyphToClient(r.GetP1()));
}
KVF_Rectangle KVF_Glyph::ClientToGlyph(const KVF_Rectangle &r) const {
    return WithOrigin(r, ClientToGlyph(r.GetP1()));
}
KVF_Rectangle KVF_Glyph::ClientToScreen(const KVF_Rectangle &r) const {
    return WithOrigin(r, ClientToScreen(r.GetP1()));
}
KVF_Rectangle KVF_Glyph::ScreenToClient(const KVF_Rectangle &r) const {
    return WithOrigin(r, ScreenToClient(r.GetP1()));
}
KVF_Rectangle KVF_Glyph::GlyphToScreen(const KVF_Rectangle &r) const {
    return WithOrigin(r, GlyphToScreen(r.GetP1()));
}
KVF_Rectangle KVF_Glyph::ScreenToGlyph(const KVF_Rectangle &r) const {
    return WithOrigin(r, ScreenToGlyph(r.GetP1()));
}

// --- size and layout --------------------------------------------------------------------------

void KVF_Glyph::UpdateDesiredSize() {
    KVF_LayoutFlushBlocker blocker;
    if (!Initialized)
        Initialize();
    // A child whose request is still valid is skipped with its whole subtree, so a resize
    // recomputes only what was invalidated. The children come first because UpdateMyDesiredSize
    // may read their requests.
    for (KVF_Glyph *c = FirstChild; c; c = c->Sibling)
        if (!c->DesiredSize.IsValid())
            c->UpdateDesiredSize();
    UpdateMyDesiredSize();
}

void KVF_Glyph::LayoutChild(KVF_Glyph *child, KVF_Point origin, KVF_Point extent) {
    if (!child)
        return;
    // The origin is relative to this glyph: with a box at (100, 50), an origin of (8, 4) places
    // the child at (108, 54) in client coordinates.
    const KVF_Rectangle r(BoundingBox.GetP1() + origin, extent);
    // An unchanged rectangle ends the pass for this subtree. A child that must be laid out again
    // at the same place needs its box invalidated first, as InvalidateToResizeAnchor does.
    if (r == child->BoundingBox)
        return;
    // Set before AcceptLayout, because the child places its own children relative to this box.
    child->BoundingBox = r;
    KVF_LayoutFlushBlocker blocker;
    child->AcceptLayout();
}

void KVF_Glyph::LayoutChild(KVF_Glyph *child, const KVF_Rectangle &r) {
    LayoutChild(child, r.GetP1(), KVF_Point(r.width, r.height));
}

// Marks the glyphs below the anchor and returns the anchor, whose own box and request stay as they
// are. A glyph already invalid does not stop the walk, since the anchor above it is still needed.
// Null means that the root was reached without finding one.
KVF_Glyph *KVF_Glyph::InvalidateToResizeAnchor() {
    for (KVF_Glyph *g = this; g; g = g->Parent) {
        if (g->IsResizeAnchor())
            return g;
        if (g->DesiredSize.IsValid()) {
            g->DesiredSize.Invalidate();
            g->InvalidateBoundingBox();
        }
    }
    return nullptr;
}

void KVF_Glyph::Resize() {
    if (KVF_Glyph *anchor = InvalidateToResizeAnchor())
        anchor->ProcessResize();
}

void KVF_Glyph::RequestResize() {
    KVF_Glyph *anchor = InvalidateToResizeAnchor();
    // An uninitialized anchor is not queued; its first UpdateDesiredSize picks up the requests
    // just invalidated.
    if (!anchor || !anchor->Initialized)
        return;
    // The flag keeps an anchor on the list once, however many glyphs below it ask before the
    // flush.
    if (!anchor->ResizePending) {
        anchor->ResizePending = true;
        PendingResizeAnchors().push_back(anchor);
        LayoutFlushDue = true;
    }
    // The window then paints, and the paint runs the layout first.
    anchor->InvalidateBoundingBoxRect();
}

bool KVF_Glyph::IsLayoutFlushBlocked() {
    return FlushBlockDepth > 0;
}

void KVF_Glyph::FlushPendingLayout() {
    // LayoutFlushDue is left as it is, so the work stays due for a call made after the last
    // blocker has gone.
    if (FlushBlockDepth > 0)
        return;
    std::vector<KVF_Glyph *> &anchors = PendingResizeAnchors();
    // Only the anchors that waited when the flush began: one whose layout requests its layout
    // again waits for the next flush, so that a flush always ends. ProcessResize takes each off
    // the list, and a deleted anchor leaves it.
    for (size_t n = anchors.size(); n > 0 && !anchors.empty(); --n)
        anchors.front()->ProcessResize();
}

void KVF_Glyph::ProcessResize() {
    // Cleared before the layout runs, so that a request made during it queues the anchor afresh.
    // It also covers a direct Resize, which makes a queued layout unnecessary.
    if (ResizePending) {
        ResizePending = false;
        ForgetPendingResize(this);
        LayoutFlushDue = !PendingResizeAnchors().empty();
    }
    KVF_LayoutFlushBlocker blocker;
    UpdateDesiredSize();
    // The anchor is laid out within its present box; only what lies below it gets new rectangles.
    AcceptLayout();
    InvalidateBoundingBoxRect();
}

// Spoils the origin only and keeps width and height. That is enough for LayoutChild to see a
// difference and for InvalidateRect to skip the box.
void KVF_Glyph::InvalidateBoundingBox() {
    BoundingBox.x = KVF_InvalidOrigin;
    BoundingBox.y = KVF_InvalidOrigin;
}

// Reaches the whole subtree but leaves this glyph's own request and box alone, so the caller can
// lay it out again in the same place.
void KVF_Glyph::InvalidateDescendantLayout() {
    for (KVF_Glyph *c = FirstChild; c; c = c->Sibling) {
        c->InvalidateDescendantLayout();
        c->DesiredSize.Invalidate();
        c->InvalidateBoundingBox();
    }
}

void KVF_Glyph::Validate() {
    ValidateChildren();
    ValidateSelf();
}

void KVF_Glyph::ValidateChildren() {
    for (KVF_Glyph *c = FirstChild; c; c = c->Sibling)
        c->Validate();
}

// --- drawing ----------------------------------------------------------------------------------

namespace {
// Cuts the drawable descendants' parts of r out of the canvas's region, looking through glyphs
// that are not drawable to their children; false once nothing of the region is left.
bool ExcludeDrawableChildren(KVF_Canvas &canvas, const KVF_Glyph &glyph, const KVF_Rectangle &r) {
    for (KVF_Glyph *c = glyph.GetFirstChild(); c; c = glyph.GetNextChild(c)) {
        if (c->IsHidden())
            continue;
        // A glyph that is not drawable passes on only the part inside its own box, so a child
        // sticking out of it is excluded no further than that box.
        const KVF_Rectangle part = KV_Intersection(r, c->GetBoundingBox());
        if (c->IsDrawable()) {
            // An empty part is passed over; it covers nothing, and the region stays as it is.
            if (!part.IsNull() && !canvas.ExcludeClippingRegion(part, KVF_Canvas::CoordSystem_Client))
                return false;
        } else if (!ExcludeDrawableChildren(canvas, *c, part)) {
            return false;
        }
    }
    return true;
}
} // namespace

void KVF_Glyph::Draw(KVF_Canvas &canvas) {
    // The tree is laid out once before it is drawn, never while it draws.
    FlushPendingLayoutIfDue();
    if (Hidden)
        return;
    // Keeps DrawSelf from starting a layout when it asks for coordinates, which would move boxes
    // in the middle of the drawing.
    KVF_LayoutFlushBlocker blocker;
    if (!canvas.IsVisible(BoundingBox, KVF_Canvas::CoordSystem_Client))
        return;
    // Clip pushes a region even when it returns false, so the single pop at the end matches it
    // either way.
    Clip(canvas, Clip_Self);
    canvas.SetOrigin(BoundingBox.GetP1());
    // DrawSelf may push regions, for example one with the children cut out, and leave them. If the
    // height is 3 here and 4 afterwards, one is popped; otherwise the children would be drawn into
    // a region that excludes them.
    const int32_t height = canvas.GetClippingRegionStackHeight();
    DrawSelf(canvas);
    while (canvas.GetClippingRegionStackHeight() > height) {
        canvas.PopClippingRegion();
        canvas.UseClippingRegion();
    }
    DrawChildren(canvas);
    canvas.PopClippingRegion();
    canvas.UseClippingRegion();
}

void KVF_Glyph::DrawChildren(KVF_Canvas &canvas) {
    const bool onFocusPath = canvas.IsOnFocusPath();
    for (KVF_Glyph *c = FirstChild; c; c = c->Sibling) {
        // A child is on the focus path only if this glyph is and its FocusChild link names that
        // child. The canvas flag is put back after the loop for the glyphs drawn next.
        canvas.SetOnFocusPath(onFocusPath && c == FocusChild);
        c->Draw(canvas);
    }
    canvas.SetOnFocusPath(onFocusPath);
}

// Clip_Self limits drawing to the box, Clip_Children only cuts the drawable descendants out, and
// any other type does both. Each call pushes exactly one region, which the caller must pop; false
// means nothing is left to draw in.
bool KVF_Glyph::Clip(KVF_Canvas &canvas, ClipType type) {
    canvas.PushClippingRegion();
    const bool selfClipped = type != Clip_Children;
    if (selfClipped && !canvas.IntersectClippingRegion(BoundingBox, KVF_Canvas::CoordSystem_Client)) {
        canvas.UseClippingRegion();
        return false;
    }
    if ((!selfClipped || type != Clip_Self) && !ExcludeDrawableChildren(canvas, *this, BoundingBox)) {
        canvas.UseClippingRegion();
        return false;
    }
    canvas.UseClippingRegion();
    return true;
}

// --- enablement -------------------------------------------------------------------------------

void KVF_Glyph::SetEnabled(bool enabled) {
    if (IsEnabled() == enabled)
        return;
    SetSelfEnabled(enabled);
    SetChildrenEnabled(enabled);
    // SetChildrenEnabled changes the subtree without repainting, so the repaint is asked for once,
    // here.
    QueueVisualStateUpdate();
}

void KVF_Glyph::SetHidden(bool hidden) {
    if (Hidden == hidden)
        return;
    // No layout is requested, so a hidden glyph keeps its box and its room.
    Hidden = hidden;
    // The parent paints what a hidden glyph no longer covers.
    InvalidateBoundingBoxRect();
}

void KVF_Glyph::SetChildrenEnabled(bool enabled) {
    for (KVF_Glyph *c = FirstChild; c; c = c->Sibling) {
        // A child already in the wanted state is skipped together with its subtree, so descendants
        // in another state below it are not reached.
        if (c->IsEnabled() != enabled) {
            c->SetSelfEnabled(enabled);
            c->SetChildrenEnabled(enabled);
        }
    }
}

// --- focus ----------------------------------------------------------------------------------

bool KVF_Glyph::IsOnFocusPath() const {
    // Every ancestor's FocusChild must point down towards this glyph; the loop ends with g at the
    // root, which is then asked about the window.
    const KVF_Glyph *g = this;
    for (; g->Parent; g = g->Parent)
        if (g->Parent->FocusChild != g)
            return false;
    return g->WindowHasFocus();
}

void KVF_Glyph::AssertFocusChildValid() const {
    KV_AssertText(FocusChild == nullptr || FocusChild->Parent == this,
                  "(FocusChild == nullptr) or IsDirectChildOf (FocusChild, this)", SourceFile);
}

// Leaves the upper links that already lead here and starts work at the first one that does not. If
// root has focus child A and the target is b inside B, A gets the loss, root is linked to B and B
// to b, and B gets the gain. A path that is already complete sends nothing.
bool KVF_Glyph::PutOnFocusPath() {
    if (!Parent)
        return true;
    std::vector<KVF_Glyph *> chain;
    for (KVF_Glyph *g = this; g->Parent; g = g->Parent)
        chain.push_back(g);
    // Down from the root: chain.back() is the root's child.
    KVF_Glyph *divergence = nullptr;
    // Counts down with an unsigned index: a chain of two visits 1 and then 0, and an index of 0
    // ends the loop before the body.
    for (size_t i = chain.size(); i-- > 0;) {
        KVF_Glyph *next = chain[i];
        KVF_Glyph *parent = next->Parent;
        if (!divergence) {
            if (parent->FocusChild == next)
                continue;
            if (KVF_Glyph *old = parent->FocusChild) {
                KVF_FocusChangeMessage loss(KVF_FocusChangeMessage::Change_Lose,
                                            KVF_FocusChangeMessage::Reason_FocusPath);
                old->Dispatch(loss);
                // The refusal comes before any link is changed, so returning here leaves the old
                // focus path whole.
                if (loss.Refused)
                    return false;
            }
            divergence = parent;
        }
        // Below the divergence the links are overwritten without a loss message, as those glyphs
        // were not on the root's path.
        parent->FocusChild = next;
    }
    if (divergence) {
        KVF_FocusChangeMessage gain(KVF_FocusChangeMessage::Change_Gain,
                                    KVF_FocusChangeMessage::Reason_FocusPath);
        divergence->FocusChild->Dispatch(gain);
    }
    return true;
}

bool KVF_Glyph::RemoveFromFocusPath() {
    if (!Parent)
        return true;
    // Off the focus path no message is sent, but the parent's link is still cleared below.
    if (IsOnFocusPath()) {
        KVF_FocusChangeMessage loss(KVF_FocusChangeMessage::Change_Lose,
                                    KVF_FocusChangeMessage::Reason_FocusPath);
        Dispatch(loss);
        if (loss.Refused)
            return false;
    }
    // Parent is tested again because a handler of the loss message may have detached the glyph.
    if (Parent && Parent->FocusChild == this)
        Parent->FocusChild = nullptr;
    return true;
}

void KVF_Glyph::MakeVisible() {
    // Each ancestor in turn may move things to show this glyph. When one answers true the walk
    // restarts at the parent, so it ends only after a full pass in which all answer false; a
    // MakeChildVisible that keeps answering true would never let it end.
    KVF_Glyph *a = Parent;
    while (a) {
        if (a->MakeChildVisible(this))
            a = Parent;
        else
            a = a->Parent;
    }
}

KVF_Point KVF_Glyph::GetCurrentMouseLocation() const {
    // Without a window there is nothing to convert against, so a fixed, far negative point is
    // returned.
    if (!GetParentWindowHandle())
        return KVF_Point(-9999, -9999);
    return ScreenToGlyph(KVR_Cursor::GetScreenLocation());
}

// --- help and messages ------------------------------------------------------------------------

void KVF_Glyph::HandleHelp(KVF_HelpMessage &message, bool secondTry) {
    KVF_Help_HandleHelpMessage(HelpTopics, message, secondTry);
}

void KVF_Glyph::AddHelpTopic(const KV_String &topic, int32_t value) {
    KVF_Help_AppendTopic(HelpTopics, topic, value);
}

void KVF_Glyph::AddHelpTopics(const KV_String &topics) {
    // The separator goes only between entries: adding "a" and then "b" gives "a;b".
    if (!HelpTopics.IsEmpty())
        HelpTopics += ';';
    HelpTopics += topics;
}

// The hooks run before routing, and one that handles the message stops it there. Forward skips
// both the hooks and the dispatch parameters, so it suits a message that has already been
// dispatched.
void KVF_Glyph::Dispatch(KVF_Message &message, KVF_MessageRouter *router) {
    message.SetDispatchParameters(this, KVF_GetEventTime());
    KVF_ProcessStandardMessageHooks(message);
    if (message.IsHandled())
        return;
    Forward(message, router);
}

void KVF_Glyph::Forward(KVF_Message &message, KVF_MessageRouter *router) {
    (router ? router : message.GetRouter())->RouteMessage(message, this);
}

// --- debugging --------------------------------------------------------------------------------

KV_String KVF_Glyph::GetDebuggingName() const {
    // typeid of the object, not of the static type, names the most derived class.
    const char *raw = typeid(*this).name();
    if (*raw == '*')
        ++raw;
    int status = 0;
    char *demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    KV_String name(status == 0 && demangled ? demangled : raw);
    // The demangler allocates its result with malloc, so it is released with free, after the name
    // has been built; on failure the pointer is null and free ignores it.
    std::free(demangled);
    return name;
}

void KVF_Glyph::WriteDebugDescription(KV_TextStreamFormatter &f) {
    f << "Type = " << GetDebuggingName() << nl;
    f << "ID = " << static_cast<const void *>(this) << nl;
    // These getters assert, so the description is meant for a glyph whose request is up to date.
    f << "Desired Size: Natural = " << DesiredSize.GetNatural() << nl;
    f << "              Minumum = " << DesiredSize.GetMinimum() << nl;
    f << "              Maximum = " << DesiredSize.GetMaximum() << nl;
    f << "BoundingBox = " << BoundingBox << nl;
    f << "Parent = " << static_cast<const void *>(Parent)
      << "   Sibling = " << static_cast<const void *>(Sibling)
      << "   Focus Child = " << static_cast<const void *>(FocusChild) << nl;
    f << "Children = ";
    for (KVF_Glyph *c = FirstChild; c; c = c->Sibling) {
        if (c != FirstChild)
            f << ", ";
        f << static_cast<const void *>(c);
    }
    f << nl;
}

// --- the application ----------------------------------------------------------------------------

// The GUI layer's metrics derive from the application metrics, so the current object answers for
// both.
KV_String KVF_GetAppName() {
    return KV_GetApplicationMetrics()->GetAppName();
}
