#pragma once
// The block of a kvfo_para or of a flow cell's content: a chain of flow objects that is laid out
// in lines for whatever width the distribution offers, and split between two areas. A paragraph
// built by the parser owns its flow objects; the pieces of a split show part of that chain, so
// the split paragraph must outlive them.

#include "KVFO_Block.h"
#include "KVFO_FlowObject.h"
#include "KVFO_Line.h"
#include "KV_Iterator.h"

class KVFO_Block_Paragraph : public KVFO_Block {
public:
    // A position in the chain: an object, or null for the place before the first.
    using MarkType = KVFO_FlowObject *;

    KVFO_Block_Paragraph(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options);
    // A piece of a split paragraph.
    KVFO_Block_Paragraph(const KVFO_Block &base, KVFO_FlowObject *first, KVFO_FlowObject *last,
                         bool ownsFlowObjects, KVFO_LineDistribution *lineDistribution);
    ~KVFO_Block_Paragraph() override;

    // The paragraph takes the object over.
    void AddFlowObject(KVFO_FlowObject *object);
    MarkType GetMark() const { return LastFlowObject; }
    void AddFlowObjectAtMark(KVFO_FlowObject *object, MarkType mark);
    // A snapshot of the objects after the mark; the caller may change them.
    KV_ReadOnlyIterator<KVFO_FlowObject *> GetObjectsSinceMark(MarkType mark);
    KVFO_FlowObject *GetLastObject();
    KVFO_FlowObject *GetFirstObject() const { return FirstFlowObject; }
    // The lines at the last noted width; null before any.
    const KVFO_LineDistribution *GetLineDistribution() const { return LineDistribution; }

    void PerformFieldFixups(const KVFO_TextFixupDictionary &dictionary) override;

protected:
    SizeLimitsType Imp_ComputeDistributionAreaWidthLimits() const override;
    SizeLimitsType Imp_ComputeDistributionAreaHeightLimits() const override;
    void Imp_Distribute(KVFO_ContentArea *area) const override;
    bool Imp_Split(KVFO_Dist height, KVFO_Block *&first, KVFO_Block *&rest) const override;
    void Imp_NoteNewDistributionAreaWidth(KVFO_Dist width) const override;
    void Imp_CollectFormattingOptions(KVFO_FormattingOptionsCollector &collector) const override;
    void Imp_ExportToHTML(KVFO_ExportDocumentToHTML_ExportContext &context,
                          KVFO_ExportStageType stage) const override;

private:
    void ContentChanged();

    KVFO_FlowObject *FirstFlowObject = nullptr;
    KVFO_FlowObject *LastFlowObject = nullptr;
    bool OwnsFlowObjects = true;
    mutable KVFO_LineDistribution *LineDistribution = nullptr;
};
