#pragma once
// Pagination: a block stream is poured into a content area from the top, as many blocks as fit,
// the block that straddles the bottom split where it allows, breaks before and after blocks
// honoured, blocks joined by a "never" break kept in one area, and the rest continued in the
// next area (for a page's main area, a new page made on demand). The page on which each block
// with a page id begins is recorded for the page references.

#include "KVFO_Block.h"
#include "KVFO_ContentArea.h"

#include <cstdint>

class KVFO_DistributionContext;

class KVFO_DistributeBlockStream_Options {
public:
    enum VerticalAllocationType : int32_t {
        // Every block gets its minimum height.
        VerticalAllocation_Minimize = 0,
        // Height left over is shared among the blocks in proportion to how much each can grow.
        VerticalAllocation_Maximize = 1,
    };
    enum VerticalJustificationType : int32_t {
        VerticalJustification_Top = 0,
        VerticalJustification_Center = 1,
        VerticalJustification_Bottom = 2,
    };

    KVFO_DistributeBlockStream_Options() = default;

    void SetVerticalAllocation(VerticalAllocationType allocation) { VerticalAllocation = allocation; }
    VerticalAllocationType GetVerticalAllocation() const { return VerticalAllocation; }
    void SetVerticalJustification(VerticalJustificationType justification) {
        VerticalJustification = justification;
    }
    VerticalJustificationType GetVerticalJustification() const { return VerticalJustification; }
    // Leaves the first block's space before free at the top of the first area.
    void SetIncludeSpaceBeforeFirstBlock(bool include) { IncludeSpaceBeforeFirstBlock = include; }
    bool GetIncludeSpaceBeforeFirstBlock() const { return IncludeSpaceBeforeFirstBlock; }
    // Carried for the callers' own height computations; distribution always takes the last
    // block's space after from the area.
    void SetIncludeSpaceAfterLastBlock(bool include) { IncludeSpaceAfterLastBlock = include; }
    bool GetIncludeSpaceAfterLastBlock() const { return IncludeSpaceAfterLastBlock; }

private:
    VerticalAllocationType VerticalAllocation = VerticalAllocation_Maximize;
    VerticalJustificationType VerticalJustification = VerticalJustification_Top;
    bool IncludeSpaceBeforeFirstBlock = false;
    bool IncludeSpaceAfterLastBlock = false;
};

// True when every block found its place. False when a run of blocks fitted no empty area (it is
// then shown alone at its minimum height, running past the area's bottom, and the blocks after
// it go on in the following areas), or when more content or a break needed an area that does
// not exist (a frame strip or a table cell is full); what was placed stays.
bool KVFO_DistributeBlockStream(KVFO_DistributionContext &context, KVFO_BlockStream blockStream,
                                KVFO_ContentArea *firstArea,
                                const KVFO_DistributeBlockStream_Options &options);
