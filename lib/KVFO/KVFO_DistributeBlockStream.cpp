/*
 * Pours a block stream into a chain of content areas in two phases. Blocks are first accepted for
 * the current area on paper, by subtracting their minimum heights and gaps from a running size;
 * only when the area is closed are they given child areas, spare height and justification. Blocks
 * joined by a "never" break travel as one group, of which only the last block may be split, its
 * remainder becoming a group of its own in the next area. Closing an area must therefore come
 * before moving to the next one and once more at the end of the stream.
 */
#include "KVFO_DistributeBlockStream.h"

#include "KVFO_DistributionContext.h"
#include "KV_Assert.h"
#include "KV_Stack.h"

#include <memory>
#include <vector>

namespace {

const char *const SourceFile = "KVFO_DistributeBlockStream";

// A group fits when it overruns the room by no more than rounding.
constexpr KVFO_Dist FitTolerance = 0.000001;
// Spare height is shared out only above this.
constexpr KVFO_Dist ShareTolerance = 0.00001;
// Height left over up to this amount counts as rounding and does not move the blocks down.
constexpr KVFO_Dist JustifyTolerance = 0.00000001;

using Options = KVFO_DistributeBlockStream_Options;
using BreakType = KVFO_FormattingOptions::BlockBreakType;
using Group = std::vector<const KVFO_Block *>;

class Distributer {
public:
    enum NextContentAreaCategoryType : int32_t {
        NextContentArea_Any = 0,
        NextContentArea_Column = 1,
        NextContentArea_Page = 2,
        NextContentArea_EvenPage = 3,
        NextContentArea_OddPage = 4,
    };
    // Split means that the front part was accepted and Remainder holds what must go on in the next
    // area. NoFit means that nothing was accepted, so the same group can be tried again elsewhere.
    enum GroupDistributeResultType : int32_t {
        GroupDistributeResult_Complete = 0,
        GroupDistributeResult_Split = 1,
        GroupDistributeResult_NoFit = 2,
    };

    Distributer(KVFO_DistributionContext &context, const KVFO_BlockStream &stream, KVFO_ContentArea *area,
                const Options &options)
        : Context(context), Stream(stream), DistributionOptions(options), CurrentArea(area) {}

    bool Distribute();

private:
    bool DistributeUnbrokenBlockGroup(Group group);
    GroupDistributeResultType DistributeUnbrokenBlockGroupToCurrentContentArea(const Group &group);
    void RecordDistributionPage(const Group &group);
    void AddToCurrentAreaBlockGroup(const Group &group);
    bool AdvanceToNextContentArea(NextContentAreaCategoryType category, const TOCNameInfoType &names);
    void DistributeCurrentAreaBlockGroup();
    void ComputeExtraVerticalAllocation(std::vector<KVFO_Dist> &extras, KVFO_Dist &used) const;
    // Depends on the width of the current area, so a block must be measured again after each move
    // to another area.
    KVFO_Dist MinimumHeight(const KVFO_Block *block) const {
        return block->ComputeDistributionAreaHeightLimits(AvailableSize.x).Min;
    }

    KVFO_DistributionContext &Context;
    KVFO_BlockStream Stream;
    Options DistributionOptions;
    KVFO_ContentArea *CurrentArea;
    // The size still open to further blocks. The height is reduced as blocks are accepted, while
    // the area itself is cut only when they are placed, so the two differ in between.
    KVFO_Point AvailableSize;
    const KVFO_Block *Remainder = nullptr;
    // Owns both halves of every split block. The groups hold plain pointers to them, so the halves
    // are kept until the whole run is over.
    std::vector<std::unique_ptr<KVFO_Block>> SplitPieces;
    // Accepted for CurrentArea but not yet placed. While it is empty, the next block is the first
    // of its area and its space before is not charged.
    Group CurrentAreaBlockGroup;
    KV_Stack<const KVFO_Block *, 20> WorkStack;
    bool EveryGroupFitted = true;
};

BreakType BreakBetween(const KVFO_Block *before, const KVFO_Block *after) {
    return KVFO_FormattingOptions::GetInterblockBreak(before->GetFormattingOptions().GetBlockBreakAfter(),
                                                      after->GetFormattingOptions().GetBlockBreakBefore());
}

// A child over the top of the available portion. A block taller than what is left runs on past
// the area's bottom rather than being squeezed into it.
KVFO_ContentArea *ReserveTopAtFullHeight(KVFO_ContentArea *area, KVFO_Dist height) {
    const KVFO_Rect free = area->GetAvailablePortion();
    if (height <= free.height)
        return area->ReserveTop(height);
    KVFO_ContentArea *child =
        area->AccessPortion(KVFO_Rect(free.x, free.y + free.height - height, free.width, height));
    area->DiscardAll();
    return child;
}

bool Distributer::Distribute() {
    AvailableSize = CurrentArea->GetSize();
    // Pushed last to first, so that popping yields the blocks in stream order.
    for (int32_t i = Stream.GetNumBlocks() - 1; i >= 0; --i)
        WorkStack.Push(Stream.GetBlock(i));
    if (DistributionOptions.GetIncludeSpaceBeforeFirstBlock() && Stream.GetNumBlocks() > 0)
        CurrentArea->DiscardTop(Stream.GetBlock(0)->GetFormattingOptions().GetBlockSpaceBefore());

    bool ok = true;
    while (!WorkStack.IsEmpty()) {
        Group group{WorkStack.Pop()};
        // Looks one block ahead and keeps extending the group while the break to the next block is
        // "never"; the first other kind of break ends it.
        while (!WorkStack.IsEmpty() && BreakBetween(group.back(), WorkStack.GetTop()) == BreakType::Never)
            group.push_back(WorkStack.Pop());
        if (!DistributeUnbrokenBlockGroup(group)) {
            ok = false;
            break;
        }
        // A break after the final block has nothing to separate, so it opens no further area.
        if (WorkStack.IsEmpty())
            break;
        // Without pagination, forced breaks are ignored and the next group simply tries the same
        // area.
        if (!Context.Paginate)
            continue;
        const KVFO_Block *next = WorkStack.GetTop();
        NextContentAreaCategoryType category = NextContentArea_Any;
        switch (BreakBetween(group.back(), next)) {
        case BreakType::Column:
            category = NextContentArea_Column;
            break;
        case BreakType::Page:
            category = NextContentArea_Page;
            break;
        case BreakType::EvenPage:
            category = NextContentArea_EvenPage;
            break;
        case BreakType::OddPage:
            category = NextContentArea_OddPage;
            break;
        case BreakType::AsNeeded:
        case BreakType::Never:
            // Continues the outer loop without advancing: the next group may still fit under what
            // was accepted, and if not, its own distribution moves on.
            continue;
        }
        if (!AdvanceToNextContentArea(category, next->GetContainingChapterInfo())) {
            ok = false;
            break;
        }
    }
    // What was accepted for the last area is placed however the stream ended.
    DistributeCurrentAreaBlockGroup();
    return ok && EveryGroupFitted;
}

bool Distributer::DistributeUnbrokenBlockGroup(Group group) {
    bool recorded = false;
    for (;;) {
        const Group original = group;
        const GroupDistributeResultType result = DistributeUnbrokenBlockGroupToCurrentContentArea(group);
        // Recorded once, before any advance, because the context then still holds the number of
        // the page where the group begins. A remainder carried to a later page does not record
        // again.
        if (result != GroupDistributeResult_NoFit && !recorded) {
            RecordDistributionPage(original);
            recorded = true;
        }
        if (result == GroupDistributeResult_Complete)
            return true;
        // A group that fails below other blocks gets a second try in the next area. Failing there
        // too, with nothing accepted above it, it is forced in, so the loop cannot go on making
        // areas forever.
        if (result == GroupDistributeResult_NoFit && CurrentAreaBlockGroup.empty() &&
            CurrentArea->IsLargestContentAreaInChain()) {
            // It fits no area at all: show it here alone at its minimum height and go on with the
            // rest, so that nothing after it is lost and every round places something.
            if (!recorded)
                RecordDistributionPage(original);
            AddToCurrentAreaBlockGroup(group);
            EveryGroupFitted = false;
            return true;
        }
        // Without a next area the rest of the stream is given up; the advance has already placed
        // what was accepted.
        if (!AdvanceToNextContentArea(NextContentArea_Any, TOCNameInfoType()))
            return false;
        if (result == GroupDistributeResult_Split)
            group = Group{Remainder};
    }
}

Distributer::GroupDistributeResultType
Distributer::DistributeUnbrokenBlockGroupToCurrentContentArea(const Group &group) {
    KV_AssertText(!group.empty(), "UnbrokenBlockGroupSize > 0", SourceFile);
    if (group.empty())
        return GroupDistributeResult_Complete;
    // Worked example: 100 free in an empty area, minimum heights 40 and 50, space after 3 and
    // space before 5 between them. The room ends at 100 - 40 - 8 - 50 = 2, so the group fits. The
    // space after the last block is not counted, so it alone never pushes a block out.
    KVFO_Dist room = AvailableSize.y;
    if (!CurrentAreaBlockGroup.empty())
        room -= group.front()->GetFormattingOptions().GetBlockSpaceBefore();
    for (size_t i = 0; i < group.size(); ++i) {
        room -= MinimumHeight(group[i]);
        if (i + 1 < group.size()) {
            room -= group[i]->GetFormattingOptions().GetBlockSpaceAfter() +
                    group[i + 1]->GetFormattingOptions().GetBlockSpaceBefore();
            // The room is used up before the next block begins, and blocks other than the last are
            // not split, so the group cannot stay here.
            if (room < 0)
                return GroupDistributeResult_NoFit;
        }
    }
    if (room >= -FitTolerance) {
        AddToCurrentAreaBlockGroup(group);
        return GroupDistributeResult_Complete;
    }
    const KVFO_Block *last = group.back();
    KVFO_Block *first = nullptr, *rest = nullptr;
    // Adding the last block's minimum back gives the height left for it alone. With 100 free,
    // blocks of 40 and 60 and a gap of 8, room is -8 and the split is asked for at 52.
    if (!last->Split(KVFO_Point(AvailableSize.x, room + MinimumHeight(last)), first, rest))
        return GroupDistributeResult_NoFit;
    SplitPieces.emplace_back(first);
    SplitPieces.emplace_back(rest);
    // The earlier blocks stay whole; only the last is replaced by its first half.
    Group accepted = group;
    accepted.back() = first;
    AddToCurrentAreaBlockGroup(accepted);
    Remainder = rest;
    return GroupDistributeResult_Split;
}

void Distributer::RecordDistributionPage(const Group &group) {
    for (const KVFO_Block *block : group)
        if (!block->GetPageId().IsEmpty())
            Context.AddPageNumberFixupText(block->GetPageId(), Context.FormattedPageNumber);
}

void Distributer::AddToCurrentAreaBlockGroup(const Group &group) {
    for (const KVFO_Block *block : group) {
        const KVFO_FormattingOptions &options = block->GetFormattingOptions();
        // Charges the same gaps as the fitting test, plus the space after the last block, which
        // the next group will have above it.
        if (!CurrentAreaBlockGroup.empty())
            AvailableSize.y -= options.GetBlockSpaceBefore();
        CurrentAreaBlockGroup.push_back(block);
        AvailableSize.y -= MinimumHeight(block) + options.GetBlockSpaceAfter();
    }
}

bool Distributer::AdvanceToNextContentArea(NextContentAreaCategoryType category,
                                           const TOCNameInfoType &names) {
    // Must run while CurrentArea is still the area these blocks were accepted for.
    DistributeCurrentAreaBlockGroup();
    KVFO_ContentArea *next = CurrentArea;
    switch (category) {
    case NextContentArea_Any:
        next = CurrentArea->GetNextArea(names, Context);
        break;
    case NextContentArea_Column:
        next = CurrentArea->GetFirstAreaInNextColumn(names, Context);
        break;
    case NextContentArea_Page:
        next = CurrentArea->GetFirstAreaOnNextPage(names, Context);
        break;
    case NextContentArea_EvenPage:
        next = CurrentArea->GetFirstAreaOnNextEvenPage(names, Context);
        break;
    case NextContentArea_OddPage:
        next = CurrentArea->GetFirstAreaOnNextOddPage(names, Context);
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
    // Stays null when there is nowhere to go on, which turns the final placing in Distribute into
    // a no-op.
    CurrentArea = next;
    if (!CurrentArea)
        return false;
    AvailableSize = CurrentArea->GetSize();
    return true;
}

void Distributer::ComputeExtraVerticalAllocation(std::vector<KVFO_Dist> &extras, KVFO_Dist &used) const {
    const KVFO_Dist width = CurrentArea->GetWidth();
    const size_t n = CurrentAreaBlockGroup.size();
    extras.assign(n, 0);
    used = 0;
    KVFO_Dist slack = 0;
    std::vector<KVFO_Block::SizeLimitsType> limits(n);
    for (size_t i = 0; i < n; ++i) {
        const KVFO_Block *block = CurrentAreaBlockGroup[i];
        limits[i] = block->ComputeDistributionAreaHeightLimits(width);
        // The total leaves out the space before the first block and the space after the last, so
        // neither reduces the height that can be shared or justified.
        used += limits[i].Min;
        if (i > 0)
            used += block->GetFormattingOptions().GetBlockSpaceBefore();
        if (i + 1 < n)
            used += block->GetFormattingOptions().GetBlockSpaceAfter();
        slack += limits[i].Max - limits[i].Min;
    }
    const Options::VerticalAllocationType allocation = DistributionOptions.GetVerticalAllocation();
    if (allocation == Options::VerticalAllocation_Minimize)
        return;
    KV_Assert(DistributionOptions.GetVerticalAllocation() ==
                  KVFO_DistributeBlockStream_Options::VerticalAllocation_Maximize,
              SourceFile);
    const KVFO_Dist free = CurrentArea->GetHeight() - used;
    if (slack < ShareTolerance || free < ShareTolerance)
        return;
    // Limited by the slack, so that no block grows beyond its maximum. With 30 free and blocks
    // that can grow by 10 and 50, share is 30 and slack 60, giving extras of 5 and 25.
    const KVFO_Dist share = std::min(free, slack);
    used += share;
    for (size_t i = 0; i < n; ++i)
        extras[i] = (limits[i].Max - limits[i].Min) * share / slack;
}

void Distributer::DistributeCurrentAreaBlockGroup() {
    if (!CurrentArea || CurrentAreaBlockGroup.empty())
        return;
    std::vector<KVFO_Dist> extras;
    KVFO_Dist used = 0;
    ComputeExtraVerticalAllocation(extras, used);
    // What remains once the blocks have grown; it is positive when they reached their maximum or
    // were kept at their minimum.
    const KVFO_Dist leftOver = CurrentArea->GetHeight() - used;
    if (leftOver > JustifyTolerance) {
        switch (DistributionOptions.GetVerticalJustification()) {
        case Options::VerticalJustification_Top:
            break;
        case Options::VerticalJustification_Center:
            CurrentArea->DiscardTop(leftOver / 2);
            break;
        case Options::VerticalJustification_Bottom:
            CurrentArea->DiscardTop(leftOver);
            break;
        default:
            KV_AssertFailed("false", SourceFile);
        }
    }
    const KVFO_Dist width = CurrentArea->GetWidth();
    for (size_t i = 0; i < CurrentAreaBlockGroup.size(); ++i) {
        const KVFO_Block *block = CurrentAreaBlockGroup[i];
        const KVFO_FormattingOptions &options = block->GetFormattingOptions();
        KVFO_ContentArea *child = ReserveTopAtFullHeight(
            CurrentArea, block->ComputeDistributionAreaHeightLimits(width).Min + extras[i]);
        child->DiscardLeft(options.GetBlockLeftIndent());
        child->DiscardRight(options.GetBlockRightIndent());
        // The tiny addition leaves the child a hair wider than the block's maximum, so rounding
        // cannot make it narrower. A child of 100 for a maximum of 60 has about 40 too much, and
        // centring cuts about 20 from each side.
        const KVFO_Dist excess =
            child->GetWidth() - (block->ComputeDistributionAreaWidthLimits().Max + 0.00000001);
        if (excess > 0) {
            switch (options.GetBlockJustification()) {
            case KVFO_FormattingOptions::BlockJustificationType::Left:
                child->DiscardRight(excess);
                break;
            case KVFO_FormattingOptions::BlockJustificationType::Center:
                child->DiscardLeft(excess / 2);
                child->DiscardRight(excess / 2);
                break;
            case KVFO_FormattingOptions::BlockJustificationType::Right:
                child->DiscardLeft(excess);
                break;
            default:
                KV_AssertFailed("false", SourceFile);
            }
        }
        block->Distribute(child);
        // The gap is cut after the block has its strip, so the next strip starts below both
        // spacings.
        KVFO_Dist gap = options.GetBlockSpaceAfter();
        if (i + 1 < CurrentAreaBlockGroup.size())
            gap += CurrentAreaBlockGroup[i + 1]->GetFormattingOptions().GetBlockSpaceBefore();
        CurrentArea->DiscardTop(gap);
    }
    CurrentAreaBlockGroup.clear();
}

} // namespace

bool KVFO_DistributeBlockStream(KVFO_DistributionContext &context, KVFO_BlockStream blockStream,
                                KVFO_ContentArea *firstArea,
                                const KVFO_DistributeBlockStream_Options &options) {
    // With no area to fill, only an empty stream counts as fully placed.
    if (!firstArea)
        return blockStream.GetNumBlocks() == 0;
    Distributer distributer(context, blockStream, firstArea, options);
    return distributer.Distribute();
}
