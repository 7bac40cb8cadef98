/*
 * Keeps the top-level content areas of one page in a linked list threaded through the areas' own
 * sibling pointers, and does its work by walking that list. Drawing walks it three times, one
 * layer per walk. The point queries test the top-level areas, then descend through children,
 * moving the point into each parent's coordinates on the way. Link lookup is built on the same
 * query and depends on the order in which it collects areas.
 */
#include "KVFO_Page.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_Vector.h"

namespace {

const char *const SourceFile = "KVFO_Page";

using AreaList = KV_Vector<const KVFO_ContentArea *>;

KV_ReadOnlyIterator<const KVFO_ContentArea *> IteratorOver(const AreaList &areas) {
    return KV_ReadOnlyIterator<const KVFO_ContentArea *>(
        new KV_AccumulatingIteratorReference<const KVFO_ContentArea *>(areas));
}

} // namespace

// The recursive walks behind the page's point queries.
struct KVFO_Page_HelperStruct {
    // The innermost area first: the first child containing the point, recursively, then the area.
    static void AddContainingContentAreas(const KVFO_ContentArea *area, AreaList &collector,
                                          KV_Point<double> point) {
        // Child rectangles are relative to their parent's origin, so the point is shifted before
        // the children are tested. For an area at (10, 20), the point (15, 50) becomes (5, 30).
        const KV_Point<double> local(point.x - area->GetRectangle().x, point.y - area->GetRectangle().y);
        for (const KVFO_ContentArea *child = area->GetFirstChild(); child; child = child->GetNextSibling())
            if (child->GetRectangle().Contains(local)) {
                AddContainingContentAreas(child, collector, local);
                // Where children overlap, the earliest one in the sibling list wins and the rest
                // are not searched.
                break;
            }
        // Appending after the recursion puts an area behind its descendants, the order
        // GetLinkTargetAtPoint relies on.
        collector.Append(area);
    }
    static void AddAllContentAreas(AreaList &collector, const KVFO_ContentArea *area) {
        collector.Append(area);
        for (const KVFO_ContentArea *child = area->GetFirstChild(); child; child = child->GetNextSibling())
            AddAllContentAreas(collector, child);
    }
};

KVFO_Page::KVFO_Page(KVFO_FormattedDocument *document, const KVFO_FormattingOptions &options)
    : Options(options), ContainingDocument(document) {}

// The page owns its top-level areas. The sibling pointer is read before the delete because it
// lives inside the area being freed.
KVFO_Page::~KVFO_Page() {
    for (KVFO_ContentArea *area = FirstTopLevelArea; area;) {
        KVFO_ContentArea *next = area->NextSibling;
        delete area;
        area = next;
    }
}

void KVFO_Page::AddTopLevelContentArea(KVFO_ContentArea *area, KV_String name) {
    // The area must not be in a list already, since its sibling pointer is overwritten below.
    KV_Assert(area->NextSibling == nullptr, SourceFile);
    if (name.IsEmpty() && !FirstDefaultContentArea)
        FirstDefaultContentArea = area;
    // Areas are added at the head, so walks run from the last added to the first: adding A, then B
    // gives B, A. The name is only tested for being empty and is not stored.
    area->NextSibling = FirstTopLevelArea;
    FirstTopLevelArea = area;
}

KVFO_ContentArea *KVFO_Page::GetFirstDefaultContentArea() {
    // An area with an empty name must have been added before this is called.
    KV_Assert(FirstDefaultContentArea, SourceFile);
    return FirstDefaultContentArea;
}

void KVFO_Page::Render(KVPIC_Canvas &canvas, KV_Point<double> origin) const {
    canvas.SetToDefaultGraphicsState();
    // In any other background mode the canvas is not cleared, so what it already shows remains.
    if (Options.GetBackgroundColorMode() == KVFO_FormattingOptions::BackgroundColorModeType::Opaque)
        canvas.Clear(Options.GetBackgroundColor());
    // The layers need separate loops. In a single loop, the background of a later area could cover
    // the content of an earlier one that it overlaps.
    for (const KVFO_ContentArea *area = FirstTopLevelArea; area; area = area->NextSibling)
        area->RenderBackground(canvas, origin, Options.GetBackgroundColor());
    for (const KVFO_ContentArea *area = FirstTopLevelArea; area; area = area->NextSibling)
        area->Render(canvas, origin, KVFO_ContentArea::RenderStage_Content);
    for (const KVFO_ContentArea *area = FirstTopLevelArea; area; area = area->NextSibling)
        area->Render(canvas, origin, KVFO_ContentArea::RenderStage_Border);
}

KV_ReadOnlyIterator<const KVFO_ContentArea *>
KVFO_Page::GetContentAreasContainingPoint(KV_Point<double> point) const {
    AreaList areas;
    // There is no early exit here, unlike among children: overlapping top-level areas each
    // contribute their own run of results.
    for (const KVFO_ContentArea *area = FirstTopLevelArea; area; area = area->NextSibling)
        if (area->GetRectangle().Contains(point))
            KVFO_Page_HelperStruct::AddContainingContentAreas(area, areas, point);
    return IteratorOver(areas);
}

KV_ReadOnlyIterator<const KVFO_ContentArea *>
KVFO_Page::GetContentAreasAtPoint(KV_Point<double> point) const {
    return GetContentAreasContainingPoint(point);
}

KV_ReadOnlyIterator<const KVFO_ContentArea *> KVFO_Page::GetContentAreas() const {
    AreaList areas;
    for (const KVFO_ContentArea *area = FirstTopLevelArea; area; area = area->NextSibling)
        KVFO_Page_HelperStruct::AddAllContentAreas(areas, area);
    return IteratorOver(areas);
}

KV_String KVFO_Page::GetLinkTargetAtPoint(KV_Point<double> point) const {
    // The innermost area with a target wins, so a link on an enclosing area still applies where
    // the areas inside it have none. With no link at the point the result is an empty string.
    for (auto it = GetContentAreasContainingPoint(point); it.IsValid(); it.Increment())
        if (!it.Value()->GetLinkTarget().IsEmpty())
            return it.Value()->GetLinkTarget();
    return KV_String();
}

void KVFO_Page::SearchForContentAreaById(const KV_String &id, KVFO_ContentAreaSearchResults &results) const {
    for (const KVFO_ContentArea *area = FirstTopLevelArea; area; area = area->NextSibling)
        area->SearchForContentAreaById(id, results, KV_Point<double>(0, 0));
}

void KVFO_Page::CollectWordInfo(KV_AutosizeArray<KVFO_ExportDocumentToText_WordInfo> &words,
                                int32_t &counter) const {
    // The same counter is handed to each area in turn, so the walk order matters to whatever it
    // numbers.
    for (const KVFO_ContentArea *area = FirstTopLevelArea; area; area = area->NextSibling)
        area->CollectWordInfo(words, counter, KV_Point<double>(0, 0));
}
