#pragma once
// The result of a layout: the pages in order, the page area they all share, and the page
// sequence generator of the section being laid out. Content areas that run out and the renderer
// at each section ask it for pages; it inserts the blank page an even-page or odd-page break
// needs, has the right generator make the page and keeps it.

#include "KVFO_ContentArea.h"
#include "KVFO_FormattingOptions.h"
#include "KVFO_Types.h"
#include "KVFO_Utils_TOC.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

class KVFO_DistributionContext;
class KVFO_Page;
class KVFO_PageSequenceGenerator;

class KVFO_FormattedDocument {
public:
    KVFO_FormattedDocument() = default;
    KVFO_FormattedDocument(const KVFO_FormattedDocument &) = delete;
    KVFO_FormattedDocument &operator=(const KVFO_FormattedDocument &) = delete;
    ~KVFO_FormattedDocument();

    // Deletes every page and forgets the generator.
    void Reset(const KV_Rectangle<double> &pageArea);
    void SetPageSequenceGenerator(KVFO_PageSequenceGenerator *generator);
    // The new generator, when given, takes over after any blank page the break needs.
    KVFO_Page *GenerateNewPage(KVFO_DistributionContext &context, const TOCNameInfoType &names,
                               KVFO_FormattingOptions::BlockBreakType breakType,
                               KVFO_PageSequenceGenerator *newGenerator);

    int32_t GetNumPages() const { return NumPages; }
    KVFO_Page *GetPage(int32_t pageIndex) const;
    const KVFO_Rect &GetPageArea() const { return PageArea; }

    void Render(KVPIC_Canvas &canvas, int32_t pageIndex, KV_Point<double> origin) const;
    KV_String GetLinkTargetAtPoint(KV_Point<double> point, int32_t pageIndex) const;
    KV_ReadOnlyIterator<const KVFO_ContentArea *> GetContentAreasAtPoint(KV_Point<double> point,
                                                                         int32_t pageIndex) const;
    KV_ReadOnlyIterator<const KVFO_ContentArea *> GetContentAreas(int32_t pageIndex) const;
    // Pages in order up to the first that shows the id.
    void SearchForContentAreaById(const KV_String &id, KVFO_ContentAreaSearchResults &results) const;
    void CollectWordInfo(KV_AutosizeArray<KVFO_ExportDocumentToText_WordInfo> &words, int32_t &counter) const;

private:
    void DeletePages();
    void AppendPage(KVFO_Page *page);

    KVFO_Rect PageArea;
    int32_t NumPages = 0;
    std::vector<KVFO_Page *> Pages;
    KVFO_PageSequenceGenerator *CurrentGenerator = nullptr;
};
