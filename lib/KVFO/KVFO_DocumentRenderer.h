#pragma once
// The one object through which every output lays a document out into pages: it holds the
// document, the pages of the last layout, the image cache that lasts from one layout to the next,
// the page margins and the stylesheet. Repaginate parses and paginates for a canvas and a
// suggested page size; Render draws one page. A layout that fails leaves the renderer showing a
// fixed error page (one page of 100 x 100 mm with the error picture) until a new document is set.

#include "KVFO_Cache.h"
#include "KVFO_ContentArea.h"
#include "KVFO_Document.h"
#include "KVFO_ExportDocumentToText_WordInfo.h"
#include "KVFO_FormattedDocument.h"
#include "KVFO_Stylesheet.h"
#include "KVPIC_Canvas.h"
#include "KV_CountedPtr.h"
#include "KV_Iterator.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <cstdint>

class KVFO_DocumentRenderer {
public:
    // Suggested page sizes that are not sizes.
    static constexpr double QueryCanvas = -1.0;       // the canvas extent
    static constexpr double MinWidth = -2.0;          // width only: the narrowest the content allows
    static constexpr double AsLongAsNecessary = -3.0; // height only: one page as tall as the document
    // What the queries answer after a failed layout.
    static constexpr double FailedPageSize = 100.0;

    explicit KVFO_DocumentRenderer(const KVFO_Document &document);
    KVFO_DocumentRenderer(const KVFO_DocumentRenderer &) = delete;
    KVFO_DocumentRenderer &operator=(const KVFO_DocumentRenderer &) = delete;

    void SetInputDocument(const KVFO_Document &document);
    const KVFO_Document &GetInputDocument() const { return InputDocument; }
    void SetDocumentMargins(double horizontal, double vertical);
    void SetDocumentMargins(double left, double right, double top, double bottom);
    void SetStylesheet(const KVFO_Stylesheet &stylesheet) { Stylesheet = stylesheet; }
    void SetRestrictToFixedWidthType(bool restrict) { RestrictToFixedWidthType = restrict; }

    // The canvas measures texts and pictures; nothing is drawn on it. An exception of parsing or
    // layout leaves the renderer failed and passes on.
    void Repaginate(KVPIC_Canvas &canvas, double suggestedPageWidth, double suggestedPageHeight);
    bool HasFailed() const { return RepaginationFailed; }

    KV_Point<double> GetPageSize() const;
    double GetPageWidth() const { return GetPageSize().x; }
    double GetPageHeight() const { return GetPageSize().y; }
    double GetMinPageWidth() const;
    double GetMaxPageWidth() const;
    int32_t GetNumPages() const;
    void Render(KVPIC_Canvas &canvas, int32_t pageIndex, KV_Point<double> origin) const;

    KV_String GetLinkTargetAtPoint(KV_Point<double> point, int32_t pageIndex) const;
    KV_ReadOnlyIterator<const KVFO_ContentArea *> GetContentAreasAtPoint(KV_Point<double> point,
                                                                         int32_t pageIndex) const;
    KV_ReadOnlyIterator<const KVFO_ContentArea *> GetContentAreas(int32_t pageIndex) const;
    void SearchForContentAreaById(const KV_String &id, KVFO_ContentAreaSearchResults &results) const;
    void CollectWordInfo(KV_AutosizeArray<KVFO_ExportDocumentToText_WordInfo> &words, int32_t &counter);
    // The pages of the last layout, for outputs that walk their areas.
    const KVFO_FormattedDocument &GetFormattedDocument() const { return FormattedDocument; }

private:
    void RepaginateImp(KVPIC_Canvas &canvas, double suggestedPageWidth, double suggestedPageHeight);
    void AssertLaidOut() const;
    static void RenderErrorPicture(KVPIC_Canvas &canvas);

    KVFO_Document InputDocument;
    KVFO_FormattedDocument FormattedDocument;
    KV_CountedPtr<KVFO_Cache> ImageCache;
    double RightMargin = 0, LeftMargin = 0, TopMargin = 0, BottomMargin = 0;
    bool NeedsRepagination = true;
    bool RepaginationFailed = false;
    double MinPageWidth = 0, MaxPageWidth = 0;
    KVFO_Stylesheet Stylesheet;
    bool RestrictToFixedWidthType = false;
};
