#pragma once
// Line breaking of a paragraph: KVFO_LineDistribution breaks a range of a paragraph's flow
// objects into lines for one width, measures them, places them one below the other and splits
// them between two areas (keeping at least two lines on each side); KVFO_Line is one line, which
// places its objects on a common baseline with indents, justification, superscripts,
// subscripts, underlines and link areas.

#include "KVFO_FlowObject.h"
#include "KVFO_FormattingOptions.h"
#include "KVFO_Types.h"
#include "KV_Array.h"

#include <cstdint>
#include <vector>

class KVFO_ContentArea;
class KVFO_DistributionContext;

class KVFO_Line {
public:
    using SizeLimitsType = KVFO_Block::SizeLimitsType;
    enum LineInParagraphLocationType : int32_t {
        // First line, more follow: first indent, fully justified.
        LineInParagraphLocation_First = 0,
        // Neither first nor last: subsequent indent, fully justified.
        LineInParagraphLocation_Middle = 1,
        // Last line after others: subsequent indent, not justified.
        LineInParagraphLocation_Last = 2,
        // The only line: first indent, not justified.
        LineInParagraphLocation_FirstAndLast = 3,
    };

    struct FlowObjectInfoType {
        KVFO_FlowObject *FlowObject = nullptr;
        SizeLimitsType WidthLimits;
        SizeLimitsType HeightLimits;
        KVFO_Dist AllocatedWidth = 0;
        KVFO_Dist AllocatedHeight = 0;
        KVFO_Dist WidthSlack = 0;
        KVFO_Dist LeadingSpace = 0;
    };

    KVFO_Line(const KVFO_FormattingOptions &options, KVFO_Dist lineWidth,
              LineInParagraphLocationType location);

    KVFO_Dist GetLineIndent() const;
    bool IsEmpty() const { return Objects.empty(); }
    LineInParagraphLocationType GetLineInParagraphLocation() const { return Location; }
    void SetLineInParagraphLocation(LineInParagraphLocationType location) { Location = location; }
    void AddFlowObject(KVFO_FlowObject *object);
    void AddFlowObjects(KVFO_FlowObject *first, KVFO_FlowObject *last);
    bool CanFitOntoLine(KVFO_FlowObject *first, KVFO_FlowObject *last) const;
    SizeLimitsType GetHeightLimits();
    KVFO_Dist GetExternalLeading() const;
    // Places the objects into the line's own area.
    void Distribute(KVFO_ContentArea *area);

    int32_t GetNumObjects() const { return int32_t(Objects.size()); }
    const FlowObjectInfoType &GetObjectInfo(int32_t i) const { return Objects[size_t(i)]; }
    KVFO_FlowObject *GetFirstFlowObject() const { return Objects.front().FlowObject; }
    KVFO_FlowObject *GetLastFlowObject() const { return Objects.back().FlowObject; }

private:
    void ComputeHeightLimits();
    void ComputeAllocatedWidth();
    void JustifyLine();
    KVFO_Dist ComputeUnallocatedHorizontalSpace() const;
    void UnderlineContentArea(KVFO_ContentArea *area, FlowObjectInfoType &info);

    std::vector<FlowObjectInfoType> Objects;
    KVFO_FormattingOptions Options;
    KVFO_Dist AvailableWidth;
    KVFO_Dist RemainingWidth;
    LineInParagraphLocationType Location;
    SizeLimitsType DescentLimits;
    SizeLimitsType AscentLimits;
    mutable KVFO_Dist ExternalLeading = -1;
    SizeLimitsType HeightLimits{-1, -1};
};

class KVFO_LineDistribution {
public:
    using SizeLimitsType = KVFO_Block::SizeLimitsType;
    enum ParagraphPortionType : int32_t {
        ParagraphPortion_Whole = 0,
        // The first piece of a split paragraph: more follows.
        ParagraphPortion_First = 1,
        // A later piece: its first line continues the paragraph.
        ParagraphPortion_Later = 2,
    };

    KVFO_LineDistribution(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options,
                          KVFO_FlowObject *first, KVFO_FlowObject *last, KVFO_Dist width,
                          ParagraphPortionType portion);
    KVFO_LineDistribution(const KVFO_LineDistribution &) = delete;
    KVFO_LineDistribution &operator=(const KVFO_LineDistribution &) = delete;
    ~KVFO_LineDistribution();

    void BreakIntoLines();
    void ComputeHeightLimits();
    SizeLimitsType GetHeightLimits() const { return HeightLimits; }
    void Distribute(KVFO_ContentArea *area) const;
    int32_t ComputeMaxNumLinesDistributableToContentArea(KVFO_Dist height) const;
    // On true both pieces hold the lines and this distribution none.
    bool Split(KVFO_Dist height, KVFO_LineDistribution *&first, KVFO_LineDistribution *&rest);

    ParagraphPortionType GetParagraphPortion() const { return Portion; }
    KVFO_FlowObject *GetFirstFlowObject() const { return FirstFlowObject; }
    KVFO_FlowObject *GetLastFlowObject() const { return LastFlowObject; }
    int32_t GetNumLines() const { return int32_t(Lines.size()); }
    KVFO_Line &GetLine(int32_t i) const { return *Lines[size_t(i)]; }

private:
    KVFO_Line *GetNewLine();
    void PerformLastLineLocationFixup();
    void ComputeExtraVerticalAllocation(const KVFO_Point areaSize, std::vector<KVFO_Dist> &extras) const;
    // The gap below a line of placed height h before the next.
    KVFO_Dist GapAfter(const KVFO_Line &line, KVFO_Dist h) const;

    KVFO_DistributionContext &Context;
    KVFO_FormattingOptions Options;
    KVFO_FlowObject *FirstFlowObject;
    KVFO_FlowObject *LastFlowObject;
    KVFO_Dist Width;
    ParagraphPortionType Portion;
    std::vector<KVFO_Line *> Lines;
    SizeLimitsType HeightLimits{0, 0};
};
