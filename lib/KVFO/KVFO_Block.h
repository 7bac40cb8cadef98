#pragma once
// The unit of vertical layout (a paragraph or a table) and the ordered, shared stream of blocks
// that a section's main flow, a page frame or a table cell holds. A block caches its width limits
// and its height limits for the last width asked, is laid out again only when its content width
// really changes, lays itself out into a content area and splits between two areas. Each public
// operation does the bookkeeping and calls the Imp_ operation that the block kinds override.

#include "KVFO_FormattingOptions.h"
#include "KVFO_FormattingOptionsCollector.h"
#include "KVFO_TextFixupDictionary.h"
#include "KVFO_Types.h"
#include "KVFO_Utils_TOC.h"
#include "KV_Array.h"
#include "KV_String.h"

#include <cstdint>

class KVFO_ContentArea;
class KVFO_DistributionContext;
class KVFO_ExportDocumentToHTML_ExportContext;

class KVFO_Block {
public:
    // A width or height range; NoUpperBound stands for no upper bound.
    struct SizeLimitsType {
        KVFO_Dist Min = 0;
        KVFO_Dist Max = 0;
    };
    static constexpr KVFO_Dist NoUpperBound = 999999999;

    KVFO_Block(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options);
    // For the pieces of a split: everything but the page id.
    KVFO_Block(const KVFO_Block &other);
    KVFO_Block &operator=(const KVFO_Block &) = delete;
    virtual ~KVFO_Block() = default;

    // Drops everything cached, so that the next layout measures the new texts.
    virtual void PerformFieldFixups(const KVFO_TextFixupDictionary &dictionary);

    // The narrowest and widest content width, indents not included.
    SizeLimitsType ComputeDistributionAreaWidthLimits() const;
    // The height range when laid out in an area of this width, indents included.
    SizeLimitsType ComputeDistributionAreaHeightLimits(KVFO_Dist areaWidth) const;
    // The content width (indents removed) the block will be laid out in.
    void NoteNewDistributionAreaWidth(KVFO_Dist width) const;
    // The area is the block's own: spaces, indents and justification are already taken off.
    void Distribute(KVFO_ContentArea *area) const;
    // Room is (area width with indents, height left). On true the caller owns both pieces.
    bool Split(KVFO_Point room, KVFO_Block *&first, KVFO_Block *&rest) const;
    void CollectFormattingOptions(KVFO_FormattingOptionsCollector &collector) const;
    // Writes the block indented by block quotes; the preparing stage writes nothing.
    void ExportToHTML(KVFO_ExportDocumentToHTML_ExportContext &context, KVFO_ExportStageType stage) const;
    // An anchor for every id of the block and its content not anchored before in the export.
    void InsertHTMLAnchors(KVFO_ExportDocumentToHTML_ExportContext &context) const;

    const KV_String &GetPageId() const { return PageId; }
    void SetPageId(const KV_String &pageId) { PageId = pageId; }
    const TOCNameInfoType &GetContainingChapterInfo() const { return ContainingChapterInfo; }
    const KVFO_FormattingOptions &GetFormattingOptions() const { return Options; }
    KVFO_DistributionContext &GetDistributionContext() const { return Context; }

protected:
    virtual SizeLimitsType Imp_ComputeDistributionAreaWidthLimits() const;
    virtual SizeLimitsType Imp_ComputeDistributionAreaHeightLimits() const;
    virtual void Imp_Distribute(KVFO_ContentArea *area) const;
    virtual bool Imp_Split(KVFO_Dist height, KVFO_Block *&first, KVFO_Block *&rest) const;
    virtual void Imp_NoteNewDistributionAreaWidth(KVFO_Dist width) const;
    virtual void Imp_CollectFormattingOptions(KVFO_FormattingOptionsCollector &collector) const;
    // Block kinds other than paragraphs and tables write nothing of their own.
    virtual void Imp_ExportToHTML(KVFO_ExportDocumentToHTML_ExportContext &context,
                                  KVFO_ExportStageType stage) const;

    // Called by block kinds whose content changed.
    void InvalidateWidthLimits() const { WidthLimitsValid = false; }
    void InvalidateHeightLimits() const { HeightLimitsWidth = -1; }

private:
    KVFO_DistributionContext &Context;
    KVFO_FormattingOptions Options;
    mutable KVFO_Dist NotedWidth = -9999.0;
    mutable bool WidthLimitsValid = false;
    mutable SizeLimitsType WidthLimits{0, NoUpperBound};
    mutable KVFO_Dist HeightLimitsWidth = -1;
    mutable SizeLimitsType HeightLimits{0, NoUpperBound};
    TOCNameInfoType ContainingChapterInfo;
    KV_String PageId;
};

class KVFO_BlockStreamImp;

// A handle on a shared body; copies share the blocks, which the body owns.
class KVFO_BlockStream {
public:
    explicit KVFO_BlockStream(KVFO_DistributionContext &context);
    KVFO_BlockStream(const KVFO_BlockStream &other);
    KVFO_BlockStream &operator=(const KVFO_BlockStream &other);
    ~KVFO_BlockStream();

    void AddBlock(KVFO_Block *block);
    int32_t GetNumBlocks() const;
    KVFO_Block *GetBlock(int32_t index) const;
    void Clear();
    void PerformFieldFixups(const KVFO_TextFixupDictionary &dictionary);
    KVFO_Block::SizeLimitsType ComputeDistributionAreaWidthLimits() const;
    // Spaces between blocks add up; the first block's space before and the last block's space
    // after count only when asked for.
    KVFO_Block::SizeLimitsType ComputeDistributionAreaHeightLimits(KVFO_Dist width,
                                                                   bool includeSpaceBeforeFirst,
                                                                   bool includeSpaceAfterLast) const;

private:
    KVFO_BlockStreamImp *Imp;
};

class KVFO_BlockStreamImp {
public:
    explicit KVFO_BlockStreamImp(KVFO_DistributionContext &context);
    KVFO_BlockStreamImp(const KVFO_BlockStreamImp &) = delete;
    KVFO_BlockStreamImp &operator=(const KVFO_BlockStreamImp &) = delete;
    ~KVFO_BlockStreamImp();

    void IncrementReferenceCount() { ++ReferenceCount; }
    void DecrementReferenceCount();
    void Clear();

    int32_t ReferenceCount = 1;
    KVFO_DistributionContext &Context;
    int32_t NumBlocks = 0;
    KV_AutosizeArray<KVFO_Block *> Blocks;
};
