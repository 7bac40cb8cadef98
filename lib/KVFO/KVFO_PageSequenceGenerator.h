#pragma once
// The pages of one document section: the generator numbers them (arabic or lower-case roman,
// restarting or continuing the previous section), creates each page's main content area over the
// page area and lays the section's running heads and feet into it. Frames are chosen per page
// (first, odd, even or other page) and show the page number, chapter names and document name
// through fields filled in for every page.

#include "KVFO_Block.h"
#include "KVFO_FormattingOptions.h"
#include "KVFO_TextFixupDictionary.h"
#include "KVFO_Utils_TOC.h"
#include "KV_CountedPtr.h"
#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_String.h"

#include <cstdint>

class KVFO_ContentArea;
class KVFO_DistributionContext;
class KVFO_FormattedDocument;
class KVFO_Page;

class KVFO_PageSequenceFrame {
public:
    enum FrameLocationType : int32_t { FrameLocation_TopMargin = 0, FrameLocation_BottomMargin = 1 };

    KVFO_PageSequenceFrame(FrameLocationType location, const KVFO_BlockStream &blockStream);
    FrameLocationType GetFrameLocation() const { return FrameLocation; }
    KVFO_BlockStream &GetBlockStream() { return BlockStream; }
    // Gives every field of the frame its text for the page being made.
    void PerformFieldFixups(const KVFO_TextFixupDictionary &dictionary);

private:
    FrameLocationType FrameLocation;
    KVFO_BlockStream BlockStream;
};

class KVFO_PageSequenceFrameSet {
public:
    KVFO_PageSequenceFrameSet() = default;
    void AddFrame(KV_CountedPtr<KVFO_PageSequenceFrame> frame);
    KV_ReadOnlyIterator<KV_CountedPtr<KVFO_PageSequenceFrame>> GetFrames() const;

private:
    KV_List<KV_CountedPtr<KVFO_PageSequenceFrame>> Frames;
};

class KVFO_PageSequenceGenerator {
public:
    enum PageNumberFormatType : int32_t { PageNumberFormat_1 = 0, PageNumberFormat_i = 1 };
    // Numbering goes on from the previous section's last page.
    static constexpr int32_t ContinuePageNumber = -9999999;

    KVFO_PageSequenceGenerator(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options);
    KVFO_PageSequenceGenerator(const KVFO_PageSequenceGenerator &) = delete;
    KVFO_PageSequenceGenerator &operator=(const KVFO_PageSequenceGenerator &) = delete;

    void SetFrameSet_FirstPage(KV_CountedPtr<KVFO_PageSequenceFrameSet> frameSet) {
        FirstPageFrames = frameSet;
    }
    void SetFrameSet_EvenPage(KV_CountedPtr<KVFO_PageSequenceFrameSet> frameSet) {
        EvenPageFrames = frameSet;
    }
    void SetFrameSet_OddPage(KV_CountedPtr<KVFO_PageSequenceFrameSet> frameSet) { OddPageFrames = frameSet; }
    void SetFrameSet_OtherPage(KV_CountedPtr<KVFO_PageSequenceFrameSet> frameSet) {
        OtherPageFrames = frameSet;
    }
    void SetPageNumberFormat(PageNumberFormatType format) { PageNumberFormat = format; }
    // ContinuePageNumber, or the number of the section's first page. A number below 1 is
    // reported and the section then counts from 1.
    void SetInitialPageNumber(int32_t initialPageNumber);
    void SetContainingDocument(KVFO_FormattedDocument *document);
    // Nothing to do: every layout run parses the document anew.
    void Reset() {}

    // The caller owns the page.
    KVFO_Page *GenerateNewPage(const TOCNameInfoType &names);
    KV_String GenerateFormattedPageNumber() const;

    void InitializeTopLevelContentAreas(KVFO_Page *page);
    void InitializePageFrames(KVFO_Page *page, KVFO_ContentArea *mainArea);
    void UpdateFixupFields();
    KV_CountedPtr<KVFO_PageSequenceFrameSet> GetProperFrameSet() const;
    // The section's options, as they stood before its own attributes.
    const KVFO_FormattingOptions &GetFormattingOptions() const { return Options; }

private:
    KVFO_FormattingOptions Options;
    KVFO_DistributionContext *Context;
    KVFO_FormattedDocument *ContainingDocument = nullptr;
    KV_CountedPtr<KVFO_PageSequenceFrameSet> FirstPageFrames;
    KV_CountedPtr<KVFO_PageSequenceFrameSet> EvenPageFrames;
    KV_CountedPtr<KVFO_PageSequenceFrameSet> OddPageFrames;
    KV_CountedPtr<KVFO_PageSequenceFrameSet> OtherPageFrames;
    KVFO_TextFixupDictionary FieldDictionary;
    PageNumberFormatType PageNumberFormat = PageNumberFormat_1;
    int32_t PagesGenerated = 0;
    int32_t PageNumber = 0;
    TOCNameInfoType CurrentChapterNames;
};
