/*
 * Turns a document into pages and answers questions about them. Repaginate parses the tree,
 * settles the page size from the content and the margins, then flows the blocks of each section
 * into content areas of the formatted document. The size queries and Render need such a layout
 * first and assert it. An exception during layout switches the object to a failed state, in which
 * the queries give fixed or empty answers and Render draws a picture instead of a page.
 */
#include "KVFO_DocumentRenderer.h"

#include "KVFO_DistributeBlockStream.h"
#include "KVFO_DistributionContext.h"
#include "KVFO_ErrorImage.h"
#include "KVFO_Page.h"
#include "KVFO_ParseDocument.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const SourceFile = "KVFO_DocumentRenderer";

// Added to the content's width limits so that the widest line never wraps by rounding.
constexpr double PageWidthSlack = 0.01;
// Added to the height of a page as tall as the document, for the same reason.
constexpr double PageHeightSlack = 0.000001;

// The switch has no default, so that compilers which check enum switches can point out a new value
// that lacks a case. A value outside the three cases asserts and falls back to Top.
KVFO_DistributeBlockStream_Options::VerticalJustificationType
DistributionJustification(KVFO_FormattingOptions::BlockVerticalJustificationType justification) {
    using From = KVFO_FormattingOptions::BlockVerticalJustificationType;
    switch (justification) {
    case From::Top:
        return KVFO_DistributeBlockStream_Options::VerticalJustification_Top;
    case From::Center:
        return KVFO_DistributeBlockStream_Options::VerticalJustification_Center;
    case From::Bottom:
        return KVFO_DistributeBlockStream_Options::VerticalJustification_Bottom;
    }
    KV_Assert(false, SourceFile);
    return KVFO_DistributeBlockStream_Options::VerticalJustification_Top;
}

} // namespace

// Copying the document just adds a reference. If the caller later uses a setter on its own
// document, that one splits off and this renderer keeps the old state; a picture the caller adds
// while both still share is seen here too.
KVFO_DocumentRenderer::KVFO_DocumentRenderer(const KVFO_Document &document)
    : InputDocument(document), ImageCache(new KVFO_Cache) {}

void KVFO_DocumentRenderer::SetInputDocument(const KVFO_Document &document) {
    InputDocument = document;
    NeedsRepagination = true;
    RepaginationFailed = false;
}

void KVFO_DocumentRenderer::SetDocumentMargins(double horizontal, double vertical) {
    SetDocumentMargins(horizontal, horizontal, vertical, vertical);
}

// Set the margins before Repaginate. GetPageSize adds the current margins to the area of the last
// layout, so a change in between would mix old and new values.
void KVFO_DocumentRenderer::SetDocumentMargins(double left, double right, double top, double bottom) {
    LeftMargin = left;
    RightMargin = right;
    TopMargin = top;
    BottomMargin = bottom;
}

void KVFO_DocumentRenderer::Repaginate(KVPIC_Canvas &canvas, double suggestedPageWidth,
                                       double suggestedPageHeight) {
    if (RepaginationFailed)
        return;
    try {
        RepaginateImp(canvas, suggestedPageWidth, suggestedPageHeight);
    } catch (...) {
        RepaginationFailed = true;
        // Unwinding has already destroyed the parsed document that owns the generators, so the
        // pointer to one must be cleared here just as at the end of a successful layout.
        FormattedDocument.SetPageSequenceGenerator(nullptr);
        throw;
    }
}

void KVFO_DocumentRenderer::RepaginateImp(KVPIC_Canvas &canvas, double suggestedPageWidth,
                                          double suggestedPageHeight) {
    NeedsRepagination = false;
    const double h = LeftMargin + RightMargin, v = TopMargin + BottomMargin;
    // Comparing doubles with == works here because the special sizes are exact constants that
    // callers pass through unchanged.
    const bool asLongAsNecessary = suggestedPageHeight == AsLongAsNecessary;
    KVFO_DistributionContext context(canvas, InputDocument.GetExternalContext(), ImageCache,
                                     !asLongAsNecessary, InputDocument.GetName(), RestrictToFixedWidthType,
                                     Stylesheet);
    const KVXML_Tree tree = InputDocument.GetFormattingObjectsTree();
    const KVFO_ParsedDocument parsed = KVFO_ParseDocument(tree, context);
    const std::vector<KVFO_ParsedDocumentSection> &sections = parsed.GetSections();
    const size_t n = sections.size();

    double width = suggestedPageWidth;
    if (width == QueryCanvas)
        width = canvas.GetCanvasExtentInMillimeters().x;
    else
        KV_AssertText(width > 0 || width == MinWidth,
                      "(SuggestedPageWidth > 0) or (SuggestedPageWidth == MinWidth)", SourceFile);
    // The section with the largest need decides each limit, margins included. With margins of 10
    // and 10 and content limits of 40 and 120, a single section gives 60.01 and 140.01. Without
    // sections both stay 0.
    MinPageWidth = MaxPageWidth = 0;
    for (const KVFO_ParsedDocumentSection &section : sections) {
        const KVFO_Block::SizeLimitsType limits =
            section.GetPrimaryBlockStream().ComputeDistributionAreaWidthLimits();
        MinPageWidth = std::max(MinPageWidth, limits.Min + h + PageWidthSlack);
        MaxPageWidth = std::max(MaxPageWidth, limits.Max + h + PageWidthSlack);
    }
    // MinWidth can be resolved no earlier than this, since the limits of all sections must be
    // known.
    if (width == MinWidth)
        width = MinPageWidth;

    double height = suggestedPageHeight;
    if (height == QueryCanvas) {
        height = canvas.GetCanvasExtentInMillimeters().y;
    } else if (asLongAsNecessary) {
        height = v + PageHeightSlack;
        // The height is the sum of the sections' minimum heights at the final content width, so
        // the width has to be settled first. Margins of 5 and 5 with sections of 30 and 50 give
        // 90.000001. The two flags leave out the space above the first section and below the last;
        // they must match the options set before distribution, or the measured height would not
        // fit what is placed.
        for (size_t i = 0; i < n; ++i)
            height += sections[i]
                          .GetPrimaryBlockStream()
                          .ComputeDistributionAreaHeightLimits(width - h, i > 0, i + 1 < n)
                          .Min;
    } else {
        KV_AssertText(height > 0, "SuggestedPageHeight > 0", SourceFile);
    }

    // The margins come off the page to leave the content area. A page 15 wide with margins of 10
    // and 10 gets a width of 0, not -5.
    FormattedDocument.Reset(
        KV_Rectangle<double>(LeftMargin, BottomMargin, std::max(0.0, width - h), std::max(0.0, height - v)));

    KVFO_ContentArea *area = nullptr;
    const KVFO_PageSequenceGenerator *pageGenerator = nullptr;
    for (size_t i = 0; i < n; ++i) {
        const KVFO_ParsedDocumentSection &section = sections[i];
        const KVFO_BlockStream stream = section.GetPrimaryBlockStream();
        // Normally each section starts a page of its own. For a single long page just the first
        // section does, and the later ones flow into the same area, which therefore lives outside
        // the loop.
        if (!asLongAsNecessary || i == 0) {
            KVFO_PageSequenceGenerator *generator = section.GetPageSequenceGenerator();
            generator->Reset();
            // An empty stream has no block 0 to ask, so it gets default names and a plain page
            // break.
            const bool empty = stream.GetNumBlocks() == 0;
            const TOCNameInfoType names =
                empty ? TOCNameInfoType() : stream.GetBlock(0)->GetContainingChapterInfo();
            const KVFO_FormattingOptions::BlockBreakType breakType =
                empty || asLongAsNecessary ? KVFO_FormattingOptions::BlockBreakType::Page
                                           : stream.GetBlock(0)->GetFormattingOptions().GetBlockBreakBefore();
            KVFO_Page *page = FormattedDocument.GenerateNewPage(context, names, breakType, generator);
            // The generator may yield no page. The section is then skipped; on a single long page
            // all the later sections are skipped as well, because no other area is created.
            area = page ? page->GetFirstDefaultContentArea() : nullptr;
            pageGenerator = generator;
        }
        if (!area)
            continue;
        KVFO_DistributeBlockStream_Options options;
        // pageGenerator is set together with area, so it is valid here. On a single long page the
        // first section's justification applies to all sections.
        options.SetVerticalJustification(
            DistributionJustification(pageGenerator->GetFormattingOptions().GetBlockVerticalJustification()));
        if (asLongAsNecessary) {
            options.SetIncludeSpaceBeforeFirstBlock(i > 0);
            options.SetIncludeSpaceAfterLastBlock(i + 1 < n);
        }
        KVFO_DistributeBlockStream(context, stream, area, options);
    }
    // Keep this after the loop, when no section is left that could add pages.
    context.PerformPageRefFixups();
    // The generators go with the parsed document.
    FormattedDocument.SetPageSequenceGenerator(nullptr);
}

// A failed renderer passes without a layout, because its callers then answer with fixed values.
void KVFO_DocumentRenderer::AssertLaidOut() const {
    if (!RepaginationFailed)
        KV_AssertText(!NeedsRepagination, "not NeedsRepagination", SourceFile);
}

KV_Point<double> KVFO_DocumentRenderer::GetPageSize() const {
    if (RepaginationFailed)
        return KV_Point<double>(FailedPageSize, FailedPageSize);
    AssertLaidOut();
    const KVFO_Rect &area = FormattedDocument.GetPageArea();
    return KV_Point<double>(area.width + LeftMargin + RightMargin, area.height + TopMargin + BottomMargin);
}

double KVFO_DocumentRenderer::GetMinPageWidth() const {
    AssertLaidOut();
    return RepaginationFailed ? FailedPageSize : MinPageWidth;
}

double KVFO_DocumentRenderer::GetMaxPageWidth() const {
    AssertLaidOut();
    return RepaginationFailed ? FailedPageSize : MaxPageWidth;
}

int32_t KVFO_DocumentRenderer::GetNumPages() const {
    AssertLaidOut();
    return RepaginationFailed ? 1 : FormattedDocument.GetNumPages();
}

// After a failure the page index and the origin are ignored: the error picture fills in for
// whatever page is asked for.
void KVFO_DocumentRenderer::Render(KVPIC_Canvas &canvas, int32_t pageIndex, KV_Point<double> origin) const {
    if (RepaginationFailed) {
        RenderErrorPicture(canvas);
        return;
    }
    AssertLaidOut();
    FormattedDocument.Render(canvas, pageIndex, origin);
}

void KVFO_DocumentRenderer::RenderErrorPicture(KVPIC_Canvas &canvas) {
    canvas.Clear(KVR_White);
    canvas.PushGraphicsState();
    canvas.SetBackgroundMode(KVPIC_Canvas::BackgroundMode_Transparent);
    canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Center);
    canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Center);
    const KVIMG_Image &image = KVFO_GetErrorImage();
    const KVPIC_Size unitsPerMillimeter = canvas.GetCanvasToDeviceLengthConversionFactor();
    const double unitsPerPixel = canvas.GetPseudoPixelRealFactor();
    // Converts pixels to canvas units and then to millimeters: 200 pixels at 0.5 units per pixel
    // and 4 units per millimeter give 25. The absolute value keeps the size positive when an axis
    // has a negative factor.
    const KVPIC_Size size(std::fabs(image.GetWidth() * unitsPerPixel / unitsPerMillimeter.x),
                          std::fabs(image.GetHeight() * unitsPerPixel / unitsPerMillimeter.y));
    const KVPIC_BBox box = canvas.GetCanvasBoundingBoxInCanvasCoords();
    // With both justifications set to center, the point given is the middle of the picture, hence
    // the middle of the canvas box.
    canvas.CanvasDraw(image, KVPIC_Point(box.x + 0.5 * box.width, box.y + 0.5 * box.height), size,
                      KVIMG_ImageDrawOptions_Default);
    canvas.PopGraphicsState();
}

// This and the queries below do not consult the formatted document after a failure, since the
// layout may have broken off halfway.
KV_String KVFO_DocumentRenderer::GetLinkTargetAtPoint(KV_Point<double> point, int32_t pageIndex) const {
    return RepaginationFailed ? KV_String() : FormattedDocument.GetLinkTargetAtPoint(point, pageIndex);
}

KV_ReadOnlyIterator<const KVFO_ContentArea *>
KVFO_DocumentRenderer::GetContentAreasAtPoint(KV_Point<double> point, int32_t pageIndex) const {
    if (RepaginationFailed)
        return KV_ReadOnlyIterator<const KVFO_ContentArea *>(nullptr);
    return FormattedDocument.GetContentAreasAtPoint(point, pageIndex);
}

KV_ReadOnlyIterator<const KVFO_ContentArea *>
KVFO_DocumentRenderer::GetContentAreas(int32_t pageIndex) const {
    if (RepaginationFailed)
        return KV_ReadOnlyIterator<const KVFO_ContentArea *>(nullptr);
    return FormattedDocument.GetContentAreas(pageIndex);
}

void KVFO_DocumentRenderer::SearchForContentAreaById(const KV_String &id,
                                                     KVFO_ContentAreaSearchResults &results) const {
    if (!RepaginationFailed)
        FormattedDocument.SearchForContentAreaById(id, results);
}

// After a failure the word list and the counter keep the values the caller passed in.
void KVFO_DocumentRenderer::CollectWordInfo(KV_AutosizeArray<KVFO_ExportDocumentToText_WordInfo> &words,
                                            int32_t &counter) {
    if (!RepaginationFailed)
        FormattedDocument.CollectWordInfo(words, counter);
}
