/*
 * Holds a tree of rectangles on a page into which layout places render objects, and later draws,
 * searches or reads out that tree. Each area's Rectangle is relative to its parent's origin, with
 * y pointing up, and Available is the part of it still free, in the area's own coordinates. Layout
 * shrinks Available by cutting strips off and turns strips into child areas; when an area is full,
 * GetNextArea leads to the area where the content goes on, making a page if allowed. The drawing,
 * search and word passes walk down from the root, adding up origins on the way.
 */
#include "KVFO_ContentArea.h"

#include "KVCG_Line.h"
#include "KVFO_DistributionContext.h"
#include "KVFO_FormattedDocument.h"
#include "KVFO_Page.h"
#include "KVFO_RenderObject.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cstdlib>

namespace {
const char *const SourceFile = "KVFO_ContentArea";
}

KVFO_ContentArea::KVFO_ContentArea(KVFO_Page *page, KV_Rectangle<double> rectangle, uint32_t flags)
    : ContainingPage(page), Rectangle(rectangle), Available(0, 0, rectangle.width, rectangle.height),
      Flags(flags) {}

// Frees the render objects and, through their own destructors, the whole subtree of children.
// Areas linked through Next and Prev are not owned and stay alive.
KVFO_ContentArea::~KVFO_ContentArea() {
    DeleteChain(RenderObjects[RenderStage_Content]);
    DeleteChain(RenderObjects[RenderStage_Border]);
    for (KVFO_ContentArea *child = FirstChild; child;) {
        // Read before the delete, since the link lives in the object being freed.
        KVFO_ContentArea *next = child->NextSibling;
        delete child;
        child = next;
    }
}

void KVFO_ContentArea::DeleteChain(KVFO_RenderObject *&head) {
    for (KVFO_RenderObject *r = head; r;) {
        KVFO_RenderObject *next = r->NextSibling;
        delete r;
        r = next;
    }
    head = nullptr;
}

const KVFO_RenderObject *KVFO_ContentArea::GetFirstRenderObject(RenderStageType stage) const {
    // Other stages have no chain here, so they give null and are not used as an index.
    return stage == RenderStage_Content || stage == RenderStage_Border ? RenderObjects[stage] : nullptr;
}

// Answers without making a page. GetNextArea can still return null after a true answer, when no
// page or no default area comes of it.
bool KVFO_ContentArea::IsNextArea() const {
    return (Flags & ContentAreaFlag_NewPageOnDemand) != 0 || Next != nullptr;
}

// Takes ownership in every case: the object is chained here or deleted at once, so the caller must
// not rely on the pointer when the stage could be another one.
void KVFO_ContentArea::AddRenderObject(KVFO_RenderObject *renderObject, RenderStageType stage) {
    if (!renderObject)
        return;
    KV_Assert(renderObject->NextSibling == nullptr, SourceFile);
    if (stage != RenderStage_Content && stage != RenderStage_Border) {
        // Nothing would ever draw or free it.
        delete renderObject;
        return;
    }
    // Callers position objects relative to the free space. After DiscardLeft(10) an object at x 0
    // lands at x 10; later discards do not move it, as the shift is applied just once.
    renderObject->Rectangle.x += Available.x;
    renderObject->Rectangle.y += Available.y;
    // Added at the head, so the chain runs from the newest object to the oldest, and that is the
    // order in which it is drawn.
    renderObject->NextSibling = RenderObjects[stage];
    RenderObjects[stage] = renderObject;
}

void KVFO_ContentArea::SetBackgroundColor(const KVR_Color &color) {
    BackgroundColor = color;
    // The flag, not the colour value, tells that a background was set, so any colour can be used.
    Flags |= ContentAreaFlag_BackgroundColorSet;
}

// Takes ownership of the child, which must not be in another sibling chain: its link is
// overwritten here. Returns the child so that callers can go on with it.
KVFO_ContentArea *KVFO_ContentArea::AddChildContentArea(KVFO_ContentArea *child) {
    KV_Assert(child->NextSibling == nullptr, SourceFile);
    child->NextSibling = FirstChild;
    FirstChild = child;
    return child;
}

// With y pointing up, taking from the top lowers the height and leaves y alone. From y 0 and
// height 100, a d of 30 leaves 0 to 70 and returns the strip at y 70, height 30; a d of 130
// returns the whole 100.
KV_Rectangle<double> KVFO_ContentArea::DiscardTop(double d) {
    const KVFO_Rect before = Available;
    Available.height = std::max(0.0, Available.height - d);
    return KVFO_Rect(before.x, Available.y + Available.height, before.width,
                     before.height - Available.height);
}

// The bottom edge is the origin, so here y moves as well: from y 0 and height 100, a d of 30
// returns 0 to 30 and leaves y 30, height 70.
KV_Rectangle<double> KVFO_ContentArea::DiscardBottom(double d) {
    const KVFO_Rect before = Available;
    Available.y += d;
    Available.height = std::max(0.0, Available.height - d);
    return KVFO_Rect(before.x, before.y, before.width, std::min(d, before.height));
}

KV_Rectangle<double> KVFO_ContentArea::DiscardLeft(double d) {
    const KVFO_Rect before = Available;
    Available.x += d;
    Available.width = std::max(0.0, Available.width - d);
    return KVFO_Rect(before.x, before.y, std::min(d, before.width), before.height);
}

KV_Rectangle<double> KVFO_ContentArea::DiscardRight(double d) {
    const KVFO_Rect before = Available;
    // The left edge stays put, so x is unchanged; the strip starts where the reduced width now
    // ends.
    Available.width = std::max(0.0, Available.width - d);
    return KVFO_Rect(Available.x + Available.width, before.y, before.width - Available.width, before.height);
}

KV_Rectangle<double> KVFO_ContentArea::DiscardAll() {
    const KVFO_Rect before = Available;
    // Zero height is enough to leave no free space; position and width are kept.
    Available.height = 0;
    return before;
}

// Not supported: a piece cut from the middle would leave a remainder that the single rectangle
// Available cannot describe.
KV_Rectangle<double> KVFO_ContentArea::DiscardPortion(KV_Rectangle<double>) {
    KV_AssertFailed("false", SourceFile);
    return KVFO_Rect();
}

// The rectangle is in this area's coordinates. The child starts without flags, so it cannot make
// new pages on demand, and it is freed with this area.
KVFO_ContentArea *KVFO_ContentArea::NewChild(const KV_Rectangle<double> &rectangle) {
    return AddChildContentArea(new KVFO_ContentArea(ContainingPage, rectangle, 0));
}

// The Reserve methods take the strip out of Available before making it a child, so successive
// calls stack up side by side and do not overlap.
KVFO_ContentArea *KVFO_ContentArea::ReserveTop(double d) {
    return NewChild(DiscardTop(d));
}
KVFO_ContentArea *KVFO_ContentArea::ReserveBottom(double d) {
    return NewChild(DiscardBottom(d));
}
KVFO_ContentArea *KVFO_ContentArea::ReserveLeft(double d) {
    return NewChild(DiscardLeft(d));
}
KVFO_ContentArea *KVFO_ContentArea::ReserveRight(double d) {
    return NewChild(DiscardRight(d));
}
KVFO_ContentArea *KVFO_ContentArea::ReserveAll() {
    return NewChild(DiscardAll());
}
KVFO_ContentArea *KVFO_ContentArea::ReservePortion(KV_Rectangle<double>) {
    KV_AssertFailed("false", SourceFile);
    // Still returns a child of this area, so the caller does not get null.
    return NewChild(KVFO_Rect());
}

// The Access methods lay a child over the free space without using it up: Available stays as it
// was, and two calls for the same edge give overlapping areas.
KVFO_ContentArea *KVFO_ContentArea::AccessTop(double d) {
    return NewChild(Available.GetTopPortion_YUp(d));
}
KVFO_ContentArea *KVFO_ContentArea::AccessBottom(double d) {
    return NewChild(Available.GetBottomPortion_YUp(d));
}
KVFO_ContentArea *KVFO_ContentArea::AccessLeft(double d) {
    return NewChild(Available.GetLeftPortion(d));
}
KVFO_ContentArea *KVFO_ContentArea::AccessRight(double d) {
    return NewChild(Available.GetRightPortion(d));
}
KVFO_ContentArea *KVFO_ContentArea::AccessTopLeft(KV_Point<double> size) {
    return NewChild(Available.GetTopLeftPortion_YUp(size));
}
KVFO_ContentArea *KVFO_ContentArea::AccessBottomLeft(KV_Point<double> size) {
    return NewChild(Available.GetBottomLeftPortion_YUp(size));
}
KVFO_ContentArea *KVFO_ContentArea::AccessTopRight(KV_Point<double> size) {
    return NewChild(Available.GetTopRightPortion_YUp(size));
}
KVFO_ContentArea *KVFO_ContentArea::AccessBottomRight(KV_Point<double> size) {
    return NewChild(Available.GetBottomRightPortion_YUp(size));
}
KVFO_ContentArea *KVFO_ContentArea::AccessPortion(KV_Rectangle<double> portion) {
    // Taken as given, in this area's own coordinates; unlike the calls above, it is not placed
    // relative to Available.
    return NewChild(portion);
}

KVFO_ContentArea *KVFO_ContentArea::GetNextArea(const TOCNameInfoType &names,
                                                KVFO_DistributionContext &context) {
    // A link made once is reused, so repeated calls return the same area and do not make further
    // pages.
    if (Next || !(Flags & ContentAreaFlag_NewPageOnDemand))
        return Next;
    KV_Assert(ContainingPage, SourceFile);
    if (!ContainingPage || !ContainingPage->GetContainingDocument())
        return nullptr;
    KVFO_Page *page = ContainingPage->GetContainingDocument()->GenerateNewPage(
        context, names, KVFO_FormattingOptions::BlockBreakType::AsNeeded, nullptr);
    // The content goes on in the new page's first default area; a page without one ends the chain
    // here.
    KVFO_ContentArea *next = page ? page->GetFirstDefaultContentArea() : nullptr;
    if (!next)
        return nullptr;
    // An area continues at most one other, so the new one must not have a predecessor yet.
    KV_Assert(next->Prev == nullptr, SourceFile);
    Next = next;
    next->Prev = this;
    return Next;
}

KVFO_ContentArea *KVFO_ContentArea::FollowUntil(uint32_t flag, const TOCNameInfoType &names,
                                                KVFO_DistributionContext &context) {
    // Starts with the next area, so this area's own flag does not count. Pages may be made along
    // the way, and null means the chain ended before a flagged area turned up.
    KVFO_ContentArea *area = GetNextArea(names, context);
    while (area && !(area->Flags & flag))
        area = area->GetNextArea(names, context);
    return area;
}

KVFO_ContentArea *KVFO_ContentArea::GetFirstAreaInNextColumn(const TOCNameInfoType &names,
                                                             KVFO_DistributionContext &context) {
    return FollowUntil(ContentAreaFlag_FirstInColumn, names, context);
}

KVFO_ContentArea *KVFO_ContentArea::GetFirstAreaOnNextPage(const TOCNameInfoType &names,
                                                           KVFO_DistributionContext &context) {
    return FollowUntil(ContentAreaFlag_FirstOnPage, names, context);
}

// Puts in an extra page when the page count has the given parity, then moves on to the next page.
// For an even target and a count of 4, the following page would be 5, so one is made to fill that
// place and the content goes to 6; with a count of 3 nothing is inserted.
KVFO_ContentArea *KVFO_ContentArea::SkipToParity(bool skipWhenEven, const TOCNameInfoType &names,
                                                 KVFO_DistributionContext &context) {
    const bool even = std::abs(context.PageCount) % 2 == 0;
    if (even == skipWhenEven && ContainingPage && ContainingPage->GetContainingDocument())
        ContainingPage->GetContainingDocument()->GenerateNewPage(
            context, TOCNameInfoType(), KVFO_FormattingOptions::BlockBreakType::AsNeeded, nullptr);
    return GetFirstAreaOnNextPage(names, context);
}

KVFO_ContentArea *KVFO_ContentArea::GetFirstAreaOnNextEvenPage(const TOCNameInfoType &names,
                                                               KVFO_DistributionContext &context) {
    return SkipToParity(true, names, context);
}

KVFO_ContentArea *KVFO_ContentArea::GetFirstAreaOnNextOddPage(const TOCNameInfoType &names,
                                                              KVFO_DistributionContext &context) {
    return SkipToParity(false, names, context);
}

KVFO_Rect KVFO_ContentArea::AbsoluteRectangle(KV_Point<double> parentOrigin) const {
    return KVFO_Rect(parentOrigin.x + Rectangle.x, parentOrigin.y + Rectangle.y, Rectangle.width,
                     Rectangle.height);
}

bool KVFO_ContentArea::IsOnCanvas(KVPIC_Canvas &canvas, const KVFO_Rect &absolute) const {
    const KVPIC_BBox box = canvas.GetCanvasBoundingBoxInCanvasCoords();
    // The comparisons include equality, so areas that only touch the canvas, or have no height or
    // width, still count.
    return absolute.x <= box.x + box.width && box.x <= absolute.x + absolute.width &&
           absolute.y <= box.y + box.height && box.y <= absolute.y + absolute.height;
}

void KVFO_ContentArea::RenderBackground(KVPIC_Canvas &canvas, KV_Point<double> parentOrigin,
                                        KVR_Color colorBeneath) const {
    const KVFO_Rect absolute = AbsoluteRectangle(parentOrigin);
    // Returning here leaves out the whole subtree too, even a child that reaches beyond this
    // rectangle.
    if (!IsOnCanvas(canvas, absolute))
        return;
    const bool colored = (Flags & ContentAreaFlag_BackgroundColorSet) != 0;
    // Filling is skipped when the same colour already lies beneath: a white cell on a white table
    // paints nothing.
    if (colored && BackgroundColor != colorBeneath) {
        canvas.SetBrush(BackgroundColor, 100.0);
        canvas.CanvasFill(KVCG_Polygon(absolute), false);
    }
    // Children come after their parent's fill so that their backgrounds lie on top. An area
    // without a colour passes on the one it was given.
    for (const KVFO_ContentArea *child = FirstChild; child; child = child->NextSibling)
        child->RenderBackground(canvas, KV_Point<double>(absolute.x, absolute.y),
                                colored ? BackgroundColor : colorBeneath);
}

// Draws a single stage per call, so content and borders need a call each over the whole tree.
// Content is drawn before the children and borders after them, which puts an outer area's border
// over those of the areas inside it.
void KVFO_ContentArea::Render(KVPIC_Canvas &canvas, KV_Point<double> parentOrigin,
                              RenderStageType stage) const {
    const KVFO_Rect absolute = AbsoluteRectangle(parentOrigin);
    if (!IsOnCanvas(canvas, absolute))
        return;
    const KVFO_Point origin(absolute.x, absolute.y);
    if (stage == RenderStage_Content)
        for (const KVFO_RenderObject *r = RenderObjects[RenderStage_Content]; r; r = r->NextSibling)
            r->Render(canvas, origin);
    for (const KVFO_ContentArea *child = FirstChild; child; child = child->NextSibling)
        child->Render(canvas, origin, stage);
    if (stage == RenderStage_Border)
        for (const KVFO_RenderObject *r = RenderObjects[RenderStage_Border]; r; r = r->NextSibling)
            r->Render(canvas, origin);
}

void KVFO_ContentArea::SearchForContentAreaById(const KV_String &id, KVFO_ContentAreaSearchResults &results,
                                                KV_Point<double> parentOrigin) const {
    // The braces mark where an id begins and ends in Ids, so a search for "a" looks for "{a}" and
    // does not match inside "{ab}".
    KV_String key("{");
    key += id;
    key += "}";
    SearchForContentAreaByIdImp(key, results, parentOrigin);
}

void KVFO_ContentArea::SearchForContentAreaByIdImp(const KV_String &key,
                                                   KVFO_ContentAreaSearchResults &results,
                                                   KV_Point<double> parentOrigin) const {
    const KVFO_Rect absolute = AbsoluteRectangle(parentOrigin);
    if (!Ids.IsEmpty() && Ids.FindIndexOfFirstOccurrence(key.GetCharPtr(), key.GetLength()) >= 0) {
        // The first hit is taken as it is, since a union with the initial rectangle could stretch
        // the result. Callers therefore start with Found false.
        results.BoundingRectangle = results.Found ? KV_Union(results.BoundingRectangle, absolute) : absolute;
        results.Found = true;
        // A match covers its subtree: further hits below it are not looked for, while siblings can
        // still widen the result.
        return;
    }
    for (const KVFO_ContentArea *child = FirstChild; child; child = child->NextSibling)
        child->SearchForContentAreaByIdImp(key, results, KV_Point<double>(absolute.x, absolute.y));
}

// Visits both stages of an area before its children, with no canvas test, so areas are read
// wherever they lie. The counter is one variable shared by reference across the whole walk.
void KVFO_ContentArea::CollectWordInfo(KV_AutosizeArray<KVFO_ExportDocumentToText_WordInfo> &words,
                                       int32_t &counter, KV_Point<double> parentOrigin) const {
    const KVFO_Rect absolute = AbsoluteRectangle(parentOrigin);
    const KV_Point<double> origin(absolute.x, absolute.y);
    for (int stage : {RenderStage_Content, RenderStage_Border})
        for (const KVFO_RenderObject *r = RenderObjects[stage]; r; r = r->NextSibling)
            r->CollectWordInfo(words, counter, origin);
    for (const KVFO_ContentArea *child = FirstChild; child; child = child->NextSibling)
        child->CollectWordInfo(words, counter, origin);
}
