#pragma once
// One laid-out page: the page's top-level content areas (the main area and the page frames) and
// the options of the section that made it, whose background paints the page. The page draws its
// areas, and answers which areas and link lie under a point and where an id is shown.

#include "KVFO_ContentArea.h"
#include "KVFO_FormattingOptions.h"
#include "KV_Iterator.h"
#include "KV_String.h"

class KVFO_FormattedDocument;

class KVFO_Page {
public:
    KVFO_Page(KVFO_FormattedDocument *document, const KVFO_FormattingOptions &options);
    KVFO_Page(const KVFO_Page &) = delete;
    KVFO_Page &operator=(const KVFO_Page &) = delete;
    ~KVFO_Page();

    // The first area added with an empty name becomes the area the main stream continues in.
    void AddTopLevelContentArea(KVFO_ContentArea *area, KV_String name);
    KVFO_ContentArea *GetFirstDefaultContentArea();
    KVFO_ContentArea *GetFirstTopLevelContentArea() const { return FirstTopLevelArea; }
    KVFO_FormattedDocument *GetContainingDocument() const { return ContainingDocument; }
    const KVFO_FormattingOptions &GetFormattingOptions() const { return Options; }

    // Background, then every area's content, then every area's borders.
    void Render(KVPIC_Canvas &canvas, KV_Point<double> origin) const;
    KV_String GetLinkTargetAtPoint(KV_Point<double> point) const;
    // Innermost first, for each top-level area that contains the point.
    KV_ReadOnlyIterator<const KVFO_ContentArea *>
    GetContentAreasContainingPoint(KV_Point<double> point) const;
    KV_ReadOnlyIterator<const KVFO_ContentArea *> GetContentAreasAtPoint(KV_Point<double> point) const;
    // Every area, each before its children.
    KV_ReadOnlyIterator<const KVFO_ContentArea *> GetContentAreas() const;
    void SearchForContentAreaById(const KV_String &id, KVFO_ContentAreaSearchResults &results) const;
    void CollectWordInfo(KV_AutosizeArray<KVFO_ExportDocumentToText_WordInfo> &words, int32_t &counter) const;

private:
    KVFO_FormattingOptions Options;
    KVFO_FormattedDocument *ContainingDocument;
    KVFO_ContentArea *FirstTopLevelArea = nullptr;
    KVFO_ContentArea *FirstDefaultContentArea = nullptr;
};
