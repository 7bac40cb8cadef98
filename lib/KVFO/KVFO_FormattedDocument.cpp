/*
 * Holds the pages of a layout in order and has the current page sequence generator make new ones
 * on request. A request can first add a filler page, then switch generators, and the page made
 * last is the one returned. The pages are owned here and freed on reset and destruction, while
 * generators are only pointed to. Lookups by page index go through GetPage, and a null from it
 * becomes an empty result or no drawing.
 */
#include "KVFO_FormattedDocument.h"

#include "KVFO_DistributionContext.h"
#include "KVFO_Page.h"
#include "KVFO_PageSequenceGenerator.h"
#include "KV_Assert.h"

#include <cstdlib>

namespace {
const char *const SourceFile = "KVFO_FormattedDocument";
}

KVFO_FormattedDocument::~KVFO_FormattedDocument() {
    DeletePages();
}

void KVFO_FormattedDocument::DeletePages() {
    for (KVFO_Page *page : Pages)
        delete page;
    Pages.clear();
    NumPages = 0;
}

void KVFO_FormattedDocument::Reset(const KV_Rectangle<double> &pageArea) {
    PageArea = pageArea;
    // With no generator left, the next GenerateNewPage has to be given one, or it returns null and
    // adds nothing.
    CurrentGenerator = nullptr;
    DeletePages();
}

void KVFO_FormattedDocument::SetPageSequenceGenerator(KVFO_PageSequenceGenerator *generator) {
    // Setting the generator already in use does nothing, so it is not told its document again.
    if (generator == CurrentGenerator)
        return;
    CurrentGenerator = generator;
    if (generator)
        generator->SetContainingDocument(this);
}

void KVFO_FormattedDocument::AppendPage(KVFO_Page *page) {
    // The document owns the page from here on. GetPage checks NumPages but indexes Pages, so the
    // two have to change together.
    Pages.push_back(page);
    ++NumPages;
}

KVFO_Page *KVFO_FormattedDocument::GenerateNewPage(KVFO_DistributionContext &context,
                                                   const TOCNameInfoType &names,
                                                   KVFO_FormattingOptions::BlockBreakType breakType,
                                                   KVFO_PageSequenceGenerator *newGenerator) {
    using BreakType = KVFO_FormattingOptions::BlockBreakType;
    KV_AssertText(PageArea.width >= 0 && PageArea.height >= 0,
                  "(PageArea.Extent.X >= 0) and (PageArea.Extent.Y >= 0)", SourceFile);
    // The first request has to install its generator before the break is handled, because a filler
    // page is made by CurrentGenerator. The later switch to the same generator then has no effect.
    if (!CurrentGenerator) {
        KV_AssertText(newGenerator, "NewPageSequenceGenerator", SourceFile);
        if (!newGenerator)
            return nullptr;
        SetPageSequenceGenerator(newGenerator);
    }
    // With a PageCount of 3, an odd-page break adds a filler, so the new page comes fifth, while
    // an even-page break adds none. With 4 it is the other way round.
    const bool odd = std::abs(context.PageCount) % 2 != 0;
    if ((breakType == BreakType::OddPage && odd) || (breakType == BreakType::EvenPage && !odd))
        AppendPage(CurrentGenerator->GenerateNewPage(TOCNameInfoType()));
    if (newGenerator)
        SetPageSequenceGenerator(newGenerator);
    KVFO_Page *page = CurrentGenerator->GenerateNewPage(names);
    AppendPage(page);
    return page;
}

KVFO_Page *KVFO_FormattedDocument::GetPage(int32_t pageIndex) const {
    // A negative index passes this check and simply yields null below.
    KV_AssertText(pageIndex < NumPages, "PageIndex < NumPages", SourceFile);
    return pageIndex >= 0 && pageIndex < NumPages ? Pages[size_t(pageIndex)] : nullptr;
}

void KVFO_FormattedDocument::Render(KVPIC_Canvas &canvas, int32_t pageIndex, KV_Point<double> origin) const {
    if (const KVFO_Page *page = GetPage(pageIndex))
        page->Render(canvas, origin);
}

KV_String KVFO_FormattedDocument::GetLinkTargetAtPoint(KV_Point<double> point, int32_t pageIndex) const {
    const KVFO_Page *page = GetPage(pageIndex);
    return page ? page->GetLinkTargetAtPoint(point) : KV_String();
}

KV_ReadOnlyIterator<const KVFO_ContentArea *>
KVFO_FormattedDocument::GetContentAreasAtPoint(KV_Point<double> point, int32_t pageIndex) const {
    const KVFO_Page *page = GetPage(pageIndex);
    return page ? page->GetContentAreasAtPoint(point)
                : KV_ReadOnlyIterator<const KVFO_ContentArea *>(nullptr);
}

KV_ReadOnlyIterator<const KVFO_ContentArea *>
KVFO_FormattedDocument::GetContentAreas(int32_t pageIndex) const {
    const KVFO_Page *page = GetPage(pageIndex);
    return page ? page->GetContentAreas() : KV_ReadOnlyIterator<const KVFO_ContentArea *>(nullptr);
}

void KVFO_FormattedDocument::SearchForContentAreaById(const KV_String &id,
                                                      KVFO_ContentAreaSearchResults &results) const {
    for (const KVFO_Page *page : Pages) {
        // Found is tested after the page is searched, so the first page is searched even if the
        // caller passes results that are already marked found.
        page->SearchForContentAreaById(id, results);
        if (results.Found)
            break;
    }
}

void KVFO_FormattedDocument::CollectWordInfo(KV_AutosizeArray<KVFO_ExportDocumentToText_WordInfo> &words,
                                             int32_t &counter) const {
    for (const KVFO_Page *page : Pages)
        page->CollectWordInfo(words, counter);
}
