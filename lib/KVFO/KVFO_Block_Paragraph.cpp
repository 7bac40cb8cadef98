/*
 * Keeps a linked chain of flow objects and turns it into lines for a given width. Adding objects,
 * or handing them out for change, drops the cached limits. Noting a new width rebuilds the line
 * distribution, which then answers for the height limits, the drawing and the split. The width
 * limits come straight from the flow objects, without their being broken into lines. A split
 * yields two paragraphs that each own their lines but only borrow the objects.
 */
#include "KVFO_Block_Paragraph.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Vector.h"

#include <algorithm>

KVFO_Block_Paragraph::KVFO_Block_Paragraph(KVFO_DistributionContext &context,
                                           const KVFO_FormattingOptions &options)
    : KVFO_Block(context, options) {}

// The piece takes over lineDistribution and deletes it in its destructor, whoever owns the flow
// objects.
KVFO_Block_Paragraph::KVFO_Block_Paragraph(const KVFO_Block &base, KVFO_FlowObject *first,
                                           KVFO_FlowObject *last, bool ownsFlowObjects,
                                           KVFO_LineDistribution *lineDistribution)
    : KVFO_Block(base), FirstFlowObject(first), LastFlowObject(last), OwnsFlowObjects(ownsFlowObjects),
      LineDistribution(lineDistribution) {}

KVFO_Block_Paragraph::~KVFO_Block_Paragraph() {
    delete LineDistribution;
    if (!OwnsFlowObjects)
        return;
    for (KVFO_FlowObject *object = FirstFlowObject; object;) {
        // The link must be read before the object that holds it is gone.
        KVFO_FlowObject *next = object->GetNext();
        delete object;
        object = next;
    }
}

void KVFO_Block_Paragraph::ContentChanged() {
    InvalidateWidthLimits();
    InvalidateHeightLimits();
}

void KVFO_Block_Paragraph::AddFlowObject(KVFO_FlowObject *object) {
    object->SetNext(nullptr);
    if (LastFlowObject)
        LastFlowObject->SetNext(object);
    else
        FirstFlowObject = object;
    LastFlowObject = object;
    ContentChanged();
}

void KVFO_Block_Paragraph::AddFlowObjectAtMark(KVFO_FlowObject *object, MarkType mark) {
    // Insertion at the end goes through AddFlowObject because LastFlowObject must move. This also
    // covers a null mark in an empty paragraph, where both sides are null.
    if (mark == LastFlowObject) {
        AddFlowObject(object);
        return;
    }
    if (mark) {
        object->SetNext(mark->GetNext());
        mark->SetNext(object);
    } else {
        object->SetNext(FirstFlowObject);
        FirstFlowObject = object;
    }
    ContentChanged();
}

KV_ReadOnlyIterator<KVFO_FlowObject *> KVFO_Block_Paragraph::GetObjectsSinceMark(MarkType mark) {
    KV_Vector<KVFO_FlowObject *> objects;
    for (KVFO_FlowObject *object = mark ? mark->GetNext() : FirstFlowObject; object;
         object = object->GetNext())
        objects.Append(object);
    // The caller may alter the objects it receives, so the limits are dropped now; the changes
    // must be finished before limits are asked for again.
    ContentChanged();
    return KV_ReadOnlyIterator<KVFO_FlowObject *>(
        new KV_AccumulatingIteratorReference<KVFO_FlowObject *>(objects));
}

KVFO_FlowObject *KVFO_Block_Paragraph::GetLastObject() {
    ContentChanged();
    return LastFlowObject;
}

void KVFO_Block_Paragraph::PerformFieldFixups(const KVFO_TextFixupDictionary &dictionary) {
    KVFO_Block::PerformFieldFixups(dictionary);
    for (KVFO_FlowObject *object = FirstFlowObject; object; object = object->GetNext()) {
        object->PerformFieldFixups(dictionary);
        // A piece's last object may still link to objects that belong to the following piece, so
        // the walk ends here and not at null.
        if (object == LastFlowObject)
            break;
    }
}

void KVFO_Block_Paragraph::Imp_NoteNewDistributionAreaWidth(KVFO_Dist width) const {
    // Read before the old lines are deleted, so that a piece laid out at another width still
    // counts as the same portion of its paragraph.
    const KVFO_LineDistribution::ParagraphPortionType portion =
        LineDistribution ? LineDistribution->GetParagraphPortion()
                         : KVFO_LineDistribution::ParagraphPortion_Whole;
    delete LineDistribution;
    LineDistribution = new KVFO_LineDistribution(GetDistributionContext(), GetFormattingOptions(),
                                                 FirstFlowObject, LastFlowObject, width, portion);
    LineDistribution->BreakIntoLines();
    LineDistribution->ComputeHeightLimits();
}

KVFO_Block::SizeLimitsType KVFO_Block_Paragraph::Imp_ComputeDistributionAreaHeightLimits() const {
    return LineDistribution ? LineDistribution->GetHeightLimits() : SizeLimitsType{0, 0};
}

void KVFO_Block_Paragraph::Imp_Distribute(KVFO_ContentArea *area) const {
    if (LineDistribution)
        LineDistribution->Distribute(area);
}

KVFO_Block::SizeLimitsType KVFO_Block_Paragraph::Imp_ComputeDistributionAreaWidthLimits() const {
    using WordBreak = KVFO_FormattingOptions::WordBreakType;
    const KVFO_FormattingOptions &options = GetFormattingOptions();
    const KVFO_Dist subsequent = options.GetLineSubsequentIndent();
    const bool laterPiece = LineDistribution && LineDistribution->GetParagraphPortion() ==
                                                    KVFO_LineDistribution::ParagraphPortion_Later;
    // A later piece begins in mid-paragraph, so its first line takes the subsequent indent.
    const KVFO_Dist start = laterPiece ? subsequent : options.GetLineFirstIndent();
    SizeLimitsType result{0, 0};
    KVFO_Dist narrow = start, wide = start;
    // Here narrow measures a run that may not be broken, and wide a run that ends only at a forced
    // break. With first indent 20, subsequent indent 0, two objects of width 30 and 40, an
    // escapement of 5 between them and an optional break, Min is max(20 + 30, 40) = 50 and Max is
    // 20 + 30 + 5 + 40 = 95. Forbidding the break raises Min to 95.
    for (const KVFO_FlowObject *object = FirstFlowObject; object; object = object->GetNext()) {
        const SizeLimitsType w = object->GetWidthLimits(-1.0);
        narrow += w.Min;
        if (object->GetNext() && object->GetWordBreakAfter() == WordBreak::Never) {
            narrow += object->GetTrailingHorizontalEscapement();
        } else {
            result.Min = std::max(result.Min, narrow);
            narrow = subsequent;
        }
        wide += w.Max;
        if (object->GetNext() && object->GetWordBreakAfter() != WordBreak::Always) {
            wide += object->GetTrailingHorizontalEscapement();
        } else {
            result.Max = std::max(result.Max, wide);
            wide = subsequent;
        }
    }
    return result;
}

bool KVFO_Block_Paragraph::Imp_Split(KVFO_Dist height, KVFO_Block *&first, KVFO_Block *&rest) const {
    if (!LineDistribution)
        return false;
    KVFO_LineDistribution *firstLines = nullptr, *restLines = nullptr;
    if (!LineDistribution->Split(height, firstLines, restLines))
        return false;
    // Passing false leaves the flow objects with their present owner, while firstLines and
    // restLines pass to the pieces.
    first = new KVFO_Block_Paragraph(*this, firstLines->GetFirstFlowObject(), firstLines->GetLastFlowObject(),
                                     false, firstLines);
    rest = new KVFO_Block_Paragraph(*this, restLines->GetFirstFlowObject(), restLines->GetLastFlowObject(),
                                    false, restLines);
    return true;
}

void KVFO_Block_Paragraph::Imp_CollectFormattingOptions(KVFO_FormattingOptionsCollector &collector) const {
    collector.Add(GetFormattingOptions());
    for (const KVFO_FlowObject *object = FirstFlowObject; object; object = object->GetNext()) {
        object->CollectFormattingOptions(collector);
        if (object == LastFlowObject)
            break;
    }
}
