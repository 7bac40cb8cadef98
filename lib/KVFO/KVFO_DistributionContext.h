#pragma once
// The state of one layout run: the canvas everything is measured on, the document's external
// context, the options factory, the image cache, the page counters and the formatted number of
// the newest page, the chapter names in force, and the two halves of the page references: which
// page each page id landed on, and which placed reference texts wait for that number.

#include "KVFO_Cache.h"
#include "KVFO_ExternalContext.h"
#include "KVFO_FormattingOptionsFactory.h"
#include "KVFO_Stylesheet.h"
#include "KVFO_Utils_TOC.h"
#include "KVPIC_Canvas.h"
#include "KV_CountedPtr.h"
#include "KV_Map.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

class KVFO_RenderObject_Text_PageRefFixup;

class KVFO_DistributionContext {
public:
    // What a page reference shows when its target names no page that was recorded.
    static const KV_String UnresolvedPageReferenceText;

    KVFO_DistributionContext(KVPIC_Canvas &canvas, const KVFO_ExternalContext &externalContext,
                             const KV_CountedPtr<KVFO_Cache> &imageCache, bool paginate,
                             const KV_String &documentName, bool restrictToFixedWidthType,
                             const KVFO_Stylesheet &stylesheet);
    KVFO_DistributionContext(const KVFO_DistributionContext &) = delete;
    KVFO_DistributionContext &operator=(const KVFO_DistributionContext &) = delete;

    // The first record of an id holds: a frame block carrying an id is placed on every page, and
    // two blocks may share one.
    void AddPageNumberFixupText(const KV_String &pageId, const KV_String &text);
    // The recorded text, or the unresolved marker.
    KV_String GetPageNumberFixupText(const KV_String &pageId) const;
    void AddPageRefFixupRenderObject(KVFO_RenderObject_Text_PageRefFixup *renderObject);
    // Gives every placed page reference the page of its target, in the order they were placed.
    void PerformPageRefFixups();

    KVPIC_Canvas &Canvas;
    KVFO_ExternalContext ExternalContext;
    KVFO_FormattingOptionsFactory Factory;
    KV_CountedPtr<KVFO_Cache> ImageCache;
    // False: the whole document goes onto one page as tall as necessary, without frames, breaks
    // or page references.
    bool Paginate;
    KV_String DocumentName;
    // Pages generated in this run, blank pages included; its parity tells odd from even pages.
    int32_t PageCount = 0;
    // The logical number of the newest page, and that number as its section writes it.
    int32_t LastPageNumber = 0;
    KV_String FormattedPageNumber = "1";
    TOCNameInfoType CurrentChapterNames;

private:
    KV_Map<KV_String, KV_String> PageNumberTexts;
    std::vector<KVFO_RenderObject_Text_PageRefFixup *> PageRefRenderObjects;
};
