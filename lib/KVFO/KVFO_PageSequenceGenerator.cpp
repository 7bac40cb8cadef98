/*
 * Makes the pages of a section one at a time. GenerateNewPage advances the numbering, publishes it
 * in the shared distribution context, and builds the page with its main area; when paginating, it
 * then takes strips from that area for the frames that suit the page. The context carries the page
 * count and last page number from one generator to the next, so sections must produce their pages
 * in document order. The containing document has to be set before the first page is requested.
 */
#include "KVFO_PageSequenceGenerator.h"

#include "KVFO_ContentArea.h"
#include "KVFO_DistributeBlockStream.h"
#include "KVFO_DistributionContext.h"
#include "KVFO_FormattedDocument.h"
#include "KVFO_Page.h"
#include "KV_Assert.h"
#include "KV_SequenceNameGenerator.h"

#include <algorithm>

namespace {
const char *const SourceFile = "KVFO_PageSequenceGenerator";
}

KVFO_PageSequenceFrame::KVFO_PageSequenceFrame(FrameLocationType location,
                                               const KVFO_BlockStream &blockStream)
    : FrameLocation(location), BlockStream(blockStream) {}

void KVFO_PageSequenceFrame::PerformFieldFixups(const KVFO_TextFixupDictionary &dictionary) {
    BlockStream.PerformFieldFixups(dictionary);
}

void KVFO_PageSequenceFrameSet::AddFrame(KV_CountedPtr<KVFO_PageSequenceFrame> frame) {
    Frames.AddToTail(frame);
}

KV_ReadOnlyIterator<KV_CountedPtr<KVFO_PageSequenceFrame>> KVFO_PageSequenceFrameSet::GetFrames() const {
    return Frames.GetIterator();
}

KVFO_PageSequenceGenerator::KVFO_PageSequenceGenerator(KVFO_DistributionContext &context,
                                                       const KVFO_FormattingOptions &options)
    : Options(options), Context(&context) {}

void KVFO_PageSequenceGenerator::SetInitialPageNumber(int32_t initialPageNumber) {
    // Tested first because the marker is negative and would fail the assertion below.
    if (initialPageNumber == ContinuePageNumber) {
        PageNumber = ContinuePageNumber;
        return;
    }
    KV_AssertText(initialPageNumber > 0, "InitialPageNumber > 0", SourceFile);
    // PageNumber holds the last number used, not the next one. An initial number of 5 is stored as
    // 4, and GenerateNewPage raises it to 5; an initial 0 is raised to 1 and stored as 0.
    PageNumber = std::max(initialPageNumber, 1) - 1;
}

void KVFO_PageSequenceGenerator::SetContainingDocument(KVFO_FormattedDocument *document) {
    // The document is set once. A second call trips the assertion and leaves the first document in
    // place.
    KV_Assert(ContainingDocument == nullptr, SourceFile);
    if (!ContainingDocument)
        ContainingDocument = document;
}

KVFO_Page *KVFO_PageSequenceGenerator::GenerateNewPage(const TOCNameInfoType &names) {
    KV_Assert(ContainingDocument, SourceFile);
    // Empty names leave the previous ones standing, so a page that merely continues a chapter
    // still shows that chapter's names.
    if (!names.SectionName.IsEmpty())
        CurrentChapterNames = names;
    // The marker is resolved at the first page rather than when it is set, because only then is
    // the previous section's last number final. After a last page of 12, this section starts at
    // 13.
    if (PageNumber == ContinuePageNumber)
        PageNumber = std::max(Context->LastPageNumber, 0);
    // All counters and the formatted number must be updated before the areas are initialized: the
    // choice of frame set reads the counts, and the field texts read the formatted number.
    ++Context->PageCount;
    ++PageNumber;
    ++PagesGenerated;
    Context->LastPageNumber = PageNumber;
    Context->FormattedPageNumber = GenerateFormattedPageNumber();
    auto *page = new KVFO_Page(ContainingDocument, Options);
    InitializeTopLevelContentAreas(page);
    return page;
}

KV_String KVFO_PageSequenceGenerator::GenerateFormattedPageNumber() const {
    // Numbers below 1 have no name in either sequence.
    const int32_t index = std::max(PageNumber, 1) - 1;
    // The sequences are indexed from zero, so page 4 asks for index 3. An unknown format is
    // reported and falls back to arabic numbers.
    switch (PageNumberFormat) {
    case PageNumberFormat_1:
        return KV_GetNumberSequence().GenerateName(index);
    case PageNumberFormat_i:
        return KV_GetLowercaseRomanNumberSequence().GenerateName(index);
    }
    KV_AssertFailed("false", SourceFile);
    return KV_GetNumberSequence().GenerateName(index);
}

void KVFO_PageSequenceGenerator::InitializeTopLevelContentAreas(KVFO_Page *page) {
    const uint32_t mainAreaFlags = KVFO_ContentArea::ContentAreaFlag_NewPageOnDemand |
                                   KVFO_ContentArea::ContentAreaFlag_FirstOnPage |
                                   KVFO_ContentArea::ContentAreaFlag_FirstInColumn;
    auto *mainArea = new KVFO_ContentArea(
        page, ContainingDocument ? ContainingDocument->GetPageArea() : KVFO_Rect(), mainAreaFlags);
    // The empty name makes this the page's default area.
    page->AddTopLevelContentArea(mainArea, KV_String());
    if (Context->Paginate)
        InitializePageFrames(page, mainArea);
}

KV_CountedPtr<KVFO_PageSequenceFrameSet> KVFO_PageSequenceGenerator::GetProperFrameSet() const {
    // Counts pages of this section, so each section can have its own first-page frames. Without
    // them, the first page is chosen by parity like the others.
    if (PagesGenerated == 1 && FirstPageFrames)
        return FirstPageFrames;
    // Parity follows the running page count in the context, not the printed number. A section that
    // restarts at 1 on the fourth page made gets the even frames there.
    const bool odd = Context->PageCount % 2 != 0;
    const KV_CountedPtr<KVFO_PageSequenceFrameSet> &byParity = odd ? OddPageFrames : EvenPageFrames;
    // The result can still be null, in which case InitializePageFrames leaves the main area whole.
    return byParity ? byParity : OtherPageFrames;
}

void KVFO_PageSequenceGenerator::UpdateFixupFields() {
    FieldDictionary.AddFixup("Page", Context->FormattedPageNumber);
    FieldDictionary.AddFixup("ChapterName", CurrentChapterNames.SectionName);
    FieldDictionary.AddFixup("ChapterTypeName", CurrentChapterNames.SectionTypeName);
    FieldDictionary.AddFixup("ChapterNumber", CurrentChapterNames.SectionNumber);
    FieldDictionary.AddFixup("DocumentName", Context->DocumentName);
}

void KVFO_PageSequenceGenerator::InitializePageFrames(KVFO_Page *, KVFO_ContentArea *mainArea) {
    const KV_CountedPtr<KVFO_PageSequenceFrameSet> frameSet = GetProperFrameSet();
    if (!frameSet)
        return;
    UpdateFixupFields();
    KVFO_DistributeBlockStream_Options frameOptions;
    frameOptions.SetVerticalAllocation(KVFO_DistributeBlockStream_Options::VerticalAllocation_Minimize);
    frameOptions.SetVerticalJustification(KVFO_DistributeBlockStream_Options::VerticalJustification_Top);
    frameOptions.SetIncludeSpaceBeforeFirstBlock(true);
    frameOptions.SetIncludeSpaceAfterLastBlock(true);
    for (auto frames = frameSet->GetFrames(); frames.IsValid(); frames.Increment()) {
        KVFO_PageSequenceFrame &frame = *frames.Value();
        // The strip gets the minimum height the frame's blocks need at the main area's width,
        // leaving the rest to the main text.
        const KVFO_Dist height =
            frame.GetBlockStream().ComputeDistributionAreaHeightLimits(mainArea->GetWidth(), true, true).Min;
        KVFO_ContentArea *strip = nullptr;
        switch (frame.GetFrameLocation()) {
        case KVFO_PageSequenceFrame::FrameLocation_TopMargin:
            strip = mainArea->ReserveTop(height);
            break;
        case KVFO_PageSequenceFrame::FrameLocation_BottomMargin:
            strip = mainArea->ReserveBottom(height);
            break;
        default:
            KV_AssertFailed("false", SourceFile);
            // An unknown location has no strip to lay out into, so the frame is skipped.
            continue;
        }
        // Frames are reused from page to page, so their fields must be refilled before the blocks
        // are laid out, or they would show an earlier page's texts.
        frame.PerformFieldFixups(FieldDictionary);
        KVFO_DistributeBlockStream(*Context, frame.GetBlockStream(), strip, frameOptions);
    }
}
