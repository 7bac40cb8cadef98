/*
 * Caches size limits, decides when a block has to be laid out anew, and keeps reference-counted
 * lists of blocks. Height questions, distribution and splitting go through one step that notes a
 * content width; the block kind's own layout code runs only if that width differs from the last
 * one noted. The width limits are needed before that, since they clamp the noted width. A stream
 * handle forwards to a body shared with its copies, and the body deletes its blocks when cleared
 * or when the last handle goes.
 */
#include "KVFO_Block.h"

#include "KVFO_ContentArea.h"
#include "KVFO_DistributionContext.h"
#include "KVFO_RenderObject.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const SourceFile = "KVFO_Block";

// Height limits cached for a width hold within this distance.
constexpr KVFO_Dist CachedWidthTolerance = 0.000001;
// A block is laid out again only for a larger change of its content width.
constexpr KVFO_Dist RelayoutTolerance = 0.0000011;

} // namespace

KVFO_Block::KVFO_Block(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options)
    : Context(context), Options(options), ContainingChapterInfo(context.CurrentChapterNames) {}

// NotedWidth is copied too, so a piece that is noted with the same clamped width keeps the layout
// its split gave it.
KVFO_Block::KVFO_Block(const KVFO_Block &other)
    : Context(other.Context), Options(other.Options), NotedWidth(other.NotedWidth),
      WidthLimitsValid(other.WidthLimitsValid), WidthLimits(other.WidthLimits),
      HeightLimitsWidth(other.HeightLimitsWidth), HeightLimits(other.HeightLimits),
      ContainingChapterInfo(other.ContainingChapterInfo) {}

void KVFO_Block::PerformFieldFixups(const KVFO_TextFixupDictionary &) {
    // No layout width comes near this value, so the next width noted leads to a new layout.
    NotedWidth = -9999.0;
    WidthLimitsValid = false;
    HeightLimitsWidth = -1;
}

KVFO_Block::SizeLimitsType KVFO_Block::ComputeDistributionAreaWidthLimits() const {
    if (!WidthLimitsValid) {
        WidthLimitsValid = true;
        WidthLimits = Imp_ComputeDistributionAreaWidthLimits();
    }
    return WidthLimits;
}

void KVFO_Block::NoteNewDistributionAreaWidth(KVFO_Dist width) const {
    HeightLimitsWidth = -1;
    // Width beyond the block's maximum is cut off: with a maximum of 200, widths 500 and 600 both
    // become 200.000001, and the second causes no layout. An exact 200 differs from that by
    // 0.000001, which is still below RelayoutTolerance.
    const KVFO_Dist clamped =
        std::min(width, ComputeDistributionAreaWidthLimits().Max + CachedWidthTolerance);
    if (std::fabs(NotedWidth - clamped) > RelayoutTolerance) {
        NotedWidth = clamped;
        Imp_NoteNewDistributionAreaWidth(clamped);
    }
}

KVFO_Block::SizeLimitsType KVFO_Block::ComputeDistributionAreaHeightLimits(KVFO_Dist areaWidth) const {
    if (std::fabs(areaWidth - HeightLimitsWidth) <= CachedWidthTolerance)
        return HeightLimits;
    // Noting the width resets HeightLimitsWidth, so the new key may be stored only after this
    // call. The layout made here is what the Imp_ operation then measures.
    NoteNewDistributionAreaWidth(areaWidth - Options.GetBlockLeftIndent() - Options.GetBlockRightIndent());
    HeightLimits = Imp_ComputeDistributionAreaHeightLimits();
    HeightLimitsWidth = areaWidth;
    return HeightLimits;
}

void KVFO_Block::Distribute(KVFO_ContentArea *area) const {
    NoteNewDistributionAreaWidth(area->GetWidth());
    Imp_Distribute(area);
}

bool KVFO_Block::Split(KVFO_Point room, KVFO_Block *&first, KVFO_Block *&rest) const {
    if (Options.GetBlockKeepTogether())
        return false;
    NoteNewDistributionAreaWidth(room.x - Options.GetBlockLeftIndent() - Options.GetBlockRightIndent());
    if (!Imp_Split(room.y, first, rest))
        return false;
    // The pieces were copied with the caches of the whole block, which would misstate their own
    // size. NotedWidth stays, since their content is already laid out for it.
    for (KVFO_Block *piece : {first, rest}) {
        piece->WidthLimitsValid = false;
        piece->HeightLimitsWidth = -1;
    }
    return true;
}

void KVFO_Block::CollectFormattingOptions(KVFO_FormattingOptionsCollector &collector) const {
    Imp_CollectFormattingOptions(collector);
}

KVFO_Block::SizeLimitsType KVFO_Block::Imp_ComputeDistributionAreaWidthLimits() const {
    return {10, 100};
}

KVFO_Block::SizeLimitsType KVFO_Block::Imp_ComputeDistributionAreaHeightLimits() const {
    return {10, NoUpperBound};
}

void KVFO_Block::Imp_Distribute(KVFO_ContentArea *area) const {
    area->AddRenderObject(
        new KVFO_RenderObject(Options, KVFO_Rect(0, 0, area->GetWidth(), area->GetHeight())),
        KVFO_ContentArea::RenderStage_Content);
}

bool KVFO_Block::Imp_Split(KVFO_Dist, KVFO_Block *&, KVFO_Block *&) const {
    return false;
}

void KVFO_Block::Imp_NoteNewDistributionAreaWidth(KVFO_Dist) const {}

void KVFO_Block::Imp_CollectFormattingOptions(KVFO_FormattingOptionsCollector &) const {}

KVFO_BlockStreamImp::KVFO_BlockStreamImp(KVFO_DistributionContext &context) : Context(context) {}

KVFO_BlockStreamImp::~KVFO_BlockStreamImp() {
    KV_Assert(ReferenceCount == 0, SourceFile);
    Clear();
}

void KVFO_BlockStreamImp::DecrementReferenceCount() {
    KV_Assert(ReferenceCount > 0, SourceFile);
    if (--ReferenceCount == 0)
        delete this;
}

// The body is shared, so after this each copy of the stream is empty, and block pointers handed
// out by GetBlock dangle.
void KVFO_BlockStreamImp::Clear() {
    for (int32_t i = 0; i < NumBlocks; ++i)
        delete Blocks[i];
    NumBlocks = 0;
}

KVFO_BlockStream::KVFO_BlockStream(KVFO_DistributionContext &context)
    : Imp(new KVFO_BlockStreamImp(context)) {}

KVFO_BlockStream::KVFO_BlockStream(const KVFO_BlockStream &other) : Imp(other.Imp) {
    Imp->IncrementReferenceCount();
}

KVFO_BlockStream &KVFO_BlockStream::operator=(const KVFO_BlockStream &other) {
    // Taking the new reference first keeps self-assignment working: a count of 1 goes to 2 and
    // back, while the other order would reach 0 and delete the body still in use.
    other.Imp->IncrementReferenceCount();
    Imp->DecrementReferenceCount();
    Imp = other.Imp;
    return *this;
}

KVFO_BlockStream::~KVFO_BlockStream() {
    Imp->DecrementReferenceCount();
}

// The body deletes the block later, so it must come from new and belong to no other body.
void KVFO_BlockStream::AddBlock(KVFO_Block *block) {
    Imp->Blocks[Imp->NumBlocks++] = block;
}

int32_t KVFO_BlockStream::GetNumBlocks() const {
    return Imp->NumBlocks;
}

KVFO_Block *KVFO_BlockStream::GetBlock(int32_t index) const {
    KV_AssertText(index < Imp->NumBlocks, "BlockIndex < NumBlocks", SourceFile);
    if (index < 0 || index >= Imp->NumBlocks)
        return nullptr;
    return Imp->Blocks[index];
}

void KVFO_BlockStream::Clear() {
    Imp->Clear();
}

void KVFO_BlockStream::PerformFieldFixups(const KVFO_TextFixupDictionary &dictionary) {
    for (int32_t i = 0; i < Imp->NumBlocks; ++i)
        Imp->Blocks[i]->PerformFieldFixups(dictionary);
}

KVFO_Block::SizeLimitsType KVFO_BlockStream::ComputeDistributionAreaWidthLimits() const {
    KVFO_Block::SizeLimitsType limits{0, 0};
    for (int32_t i = 0; i < Imp->NumBlocks; ++i) {
        const KVFO_Block::SizeLimitsType b = Imp->Blocks[i]->ComputeDistributionAreaWidthLimits();
        // The most demanding block decides each bound: {30, 200} and {50, 120} give {50, 200}.
        limits.Min = std::max(limits.Min, b.Min);
        limits.Max = std::max(limits.Max, b.Max);
    }
    return limits;
}

KVFO_Block::SizeLimitsType
KVFO_BlockStream::ComputeDistributionAreaHeightLimits(KVFO_Dist width, bool includeSpaceBeforeFirst,
                                                      bool includeSpaceAfterLast) const {
    KVFO_Dist spaces = 0;
    KVFO_Block::SizeLimitsType limits{0, 0};
    // For two blocks of minimum height 20, space before 6 and space after 4, the minimum is 20 + 4
    // + 6 + 20 = 50, or 60 with both flags set. An empty stream gives {0, 0}.
    for (int32_t i = 0; i < Imp->NumBlocks; ++i) {
        const KVFO_Block *block = Imp->Blocks[i];
        if (i > 0 || includeSpaceBeforeFirst)
            spaces += block->GetFormattingOptions().GetBlockSpaceBefore();
        const KVFO_Block::SizeLimitsType b = block->ComputeDistributionAreaHeightLimits(width);
        limits.Min += b.Min;
        limits.Max += b.Max;
        if (i + 1 < Imp->NumBlocks || includeSpaceAfterLast)
            spaces += block->GetFormattingOptions().GetBlockSpaceAfter();
    }
    return {limits.Min + spaces, limits.Max + spaces};
}
