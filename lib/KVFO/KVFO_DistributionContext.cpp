/*
 * Joins page ids to page numbers in two steps: during layout the number text of each id and the
 * reference objects waiting for one are collected, and a final pass fills in the texts. The pass
 * belongs after distribution, since a reference may point to a later page.
 */
#include "KVFO_DistributionContext.h"

#include "KVFO_RenderObject.h"

namespace {
constexpr int32_t NumPageIdBuckets = 401;
}

const KV_String KVFO_DistributionContext::UnresolvedPageReferenceText = "??";

KVFO_DistributionContext::KVFO_DistributionContext(KVPIC_Canvas &canvas,
                                                   const KVFO_ExternalContext &externalContext,
                                                   const KV_CountedPtr<KVFO_Cache> &imageCache, bool paginate,
                                                   const KV_String &documentName,
                                                   bool restrictToFixedWidthType,
                                                   const KVFO_Stylesheet &stylesheet)
    : Canvas(canvas), ExternalContext(externalContext), Factory(canvas, restrictToFixedWidthType, stylesheet),
      ImageCache(imageCache), Paginate(paginate), DocumentName(documentName) {
    // The table is set up here, before any id can be recorded or looked up.
    PageNumberTexts.InitTable(NumPageIdBuckets);
}

void KVFO_DistributionContext::AddPageNumberFixupText(const KV_String &pageId, const KV_String &text) {
    if (!PageNumberTexts.ContainsKey(pageId))
        PageNumberTexts.AddNew(pageId, text);
}

KV_String KVFO_DistributionContext::GetPageNumberFixupText(const KV_String &pageId) const {
    const KV_String *text = PageNumberTexts.GetPointerToValue(pageId);
    return text ? *text : UnresolvedPageReferenceText;
}

void KVFO_DistributionContext::AddPageRefFixupRenderObject(
    KVFO_RenderObject_Text_PageRefFixup *renderObject) {
    // Only the pointer is kept, so the object must outlive the final pass.
    PageRefRenderObjects.push_back(renderObject);
}

void KVFO_DistributionContext::PerformPageRefFixups() {
    for (KVFO_RenderObject_Text_PageRefFixup *r : PageRefRenderObjects)
        r->SetText(GetPageNumberFixupText(r->GetFixupKey()));
}
