/*
 * Breaks a run of flow objects into lines and places them in content areas. A
 * KVFO_LineDistribution fills its KVFO_Line objects one after another, sums their height limits,
 * and then either hands each line a strip from the top of an area or splits itself in two where
 * the area ends. A line shares out its width, finds a common baseline and reserves areas from left
 * to right. The order is BreakIntoLines, ComputeHeightLimits, then Distribute or Split, since the
 * later steps read what the earlier ones stored.
 */
#include "KVFO_Line.h"

#include "KVCG_Line.h"
#include "KVFO_ContentArea.h"
#include "KVFO_RenderObject.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {

const char *const SourceFile = "KVFO_Line";

// Free width or height is shared out only above this.
constexpr KVFO_Dist ShareTolerance = 1e-5;
// Lines that fit a height may overrun it by rounding alone.
constexpr KVFO_Dist FitTolerance = 0.000001;

// An underline lies this far above the bottom of its line, this thick.
constexpr KVFO_Dist UnderlineOffset = 0.1;
constexpr KVFO_Dist UnderlineWidth = 0.2;

using Location = KVFO_Line::LineInParagraphLocationType;
using WordBreak = KVFO_FormattingOptions::WordBreakType;

} // namespace

// The indent is taken off once, for the location given here. The distribution later changes First
// only to FirstAndLast and Middle only to Last, and each of these pairs shares one indent, so the
// width stays right.
KVFO_Line::KVFO_Line(const KVFO_FormattingOptions &options, KVFO_Dist lineWidth,
                     LineInParagraphLocationType location)
    : Options(options), Location(location) {
    // No room is set aside for objects: most lines (a table cell's, a heading's) hold a word or
    // two, and 32 places of 72 bytes cost more than the rest of such a line.
    AvailableWidth = lineWidth - GetLineIndent();
    RemainingWidth = AvailableWidth;
}

KVFO_Dist KVFO_Line::GetLineIndent() const {
    return Location == LineInParagraphLocation_First || Location == LineInParagraphLocation_FirstAndLast
               ? Options.GetLineFirstIndent()
               : Options.GetLineSubsequentIndent();
}

// The space after an object is charged only when another follows, so a trailing space cannot push
// a line over its width. In a width of 100, an object of 30 with 5 behind it leaves 70, and a next
// one of 40 leaves 70 - 5 - 40 = 25. The negative height marks the cached limits as out of date.
void KVFO_Line::AddFlowObject(KVFO_FlowObject *object) {
    if (!IsEmpty())
        RemainingWidth -= Objects.back().FlowObject->GetTrailingHorizontalEscapement();
    RemainingWidth -= object->GetWidthLimits(-1.0).Min;
    FlowObjectInfoType info;
    info.FlowObject = object;
    Objects.push_back(info);
    HeightLimits.Min = -1;
}

// The range includes `last` and also ends where the list does.
void KVFO_Line::AddFlowObjects(KVFO_FlowObject *first, KVFO_FlowObject *last) {
    for (KVFO_FlowObject *object = first; object; object = object->GetNext()) {
        AddFlowObject(object);
        if (object == last)
            break;
    }
}

// An empty line takes anything, as a group wider than the line has to go somewhere; the remaining
// width may then turn negative. Otherwise the space behind the line's last object counts against
// the room, but the one behind the group does not. With 25 left and 5 behind the last object there
// is room for 20, so a group of 12, a space of 3 and 6 needs 21 and is refused.
bool KVFO_Line::CanFitOntoLine(KVFO_FlowObject *first, KVFO_FlowObject *last) const {
    if (IsEmpty())
        return true;
    const KVFO_Dist room = RemainingWidth - Objects.back().FlowObject->GetTrailingHorizontalEscapement();
    KVFO_Dist need = 0;
    for (KVFO_FlowObject *object = first; object; object = object->GetNext()) {
        need += object->GetWidthLimits(-1.0).Min;
        if (object == last)
            break;
        need += object->GetTrailingHorizontalEscapement();
    }
    return room >= need;
}

// Works on demand: a negative minimum means not computed since the last object was added. The line
// must hold at least one object.
KVFO_Line::SizeLimitsType KVFO_Line::GetHeightLimits() {
    if (HeightLimits.Min < 0)
        ComputeHeightLimits();
    return HeightLimits;
}

KVFO_Dist KVFO_Line::GetExternalLeading() const {
    if (ExternalLeading < 0) {
        // Starting from 0 also makes the value non-negative, which marks it as computed.
        ExternalLeading = 0;
        for (const FlowObjectInfoType &info : Objects)
            ExternalLeading = std::max(ExternalLeading, info.FlowObject->GetExternalLeading());
    }
    return ExternalLeading;
}

// Widths come first because an object's height may depend on the width it gets. Descent and ascent
// are then maximised apart, since objects meet at the baseline: two objects 10 high with descent
// fractions 0.2 and 0.5 need 8 above and 5 below, a line of 13.
void KVFO_Line::ComputeHeightLimits() {
    KV_Assert(!IsEmpty(), SourceFile);
    for (FlowObjectInfoType &info : Objects) {
        info.WidthLimits = info.FlowObject->GetWidthLimits(-1.0);
        info.WidthSlack = info.WidthLimits.Max - info.WidthLimits.Min;
    }
    ComputeAllocatedWidth();
    DescentLimits = AscentLimits = SizeLimitsType{0, 0};
    for (FlowObjectInfoType &info : Objects) {
        info.HeightLimits = info.FlowObject->GetHeightLimits({info.WidthLimits.Min, info.AllocatedWidth});
        const double f = info.FlowObject->GetDescendFraction();
        DescentLimits.Min = std::max(DescentLimits.Min, f * info.HeightLimits.Min);
        DescentLimits.Max = std::max(DescentLimits.Max, f * info.HeightLimits.Max);
        AscentLimits.Min = std::max(AscentLimits.Min, (1 - f) * info.HeightLimits.Min);
        AscentLimits.Max = std::max(AscentLimits.Max, (1 - f) * info.HeightLimits.Max);
    }
    HeightLimits = {DescentLimits.Min + AscentLimits.Min, DescentLimits.Max + AscentLimits.Max};
}

// Each object gets its minimum plus the same fraction of its slack. With 25 free and slacks of 30
// and 20, the fraction is 0.5 and they grow by 15 and 10. With 100 free it stops at 1, and
// JustifyLine deals with the 50 left over. The tolerance test also prevents a division by zero.
void KVFO_Line::ComputeAllocatedWidth() {
    KVFO_Dist totalSlack = 0;
    for (FlowObjectInfoType &info : Objects) {
        info.AllocatedWidth = info.WidthLimits.Min;
        totalSlack += info.WidthSlack;
    }
    if (totalSlack > ShareTolerance && RemainingWidth > ShareTolerance) {
        const KVFO_Dist share = std::min(RemainingWidth, totalSlack) / totalSlack;
        for (FlowObjectInfoType &info : Objects)
            info.AllocatedWidth += info.WidthSlack * share;
    }
}

KVFO_Dist KVFO_Line::ComputeUnallocatedHorizontalSpace() const {
    KVFO_Dist used = 0;
    for (const FlowObjectInfoType &info : Objects)
        used += info.AllocatedWidth + info.FlowObject->GetTrailingHorizontalEscapement();
    // The loop counted the space behind the last object too, which takes no room on the line. The
    // result is negative when the objects are wider than the line.
    used -= Objects.back().FlowObject->GetTrailingHorizontalEscapement();
    return AvailableWidth - used;
}

void KVFO_Line::JustifyLine() {
    using Justification = KVFO_FormattingOptions::LineJustificationType;
    // Leading spaces are cleared first because a line may be distributed more than once.
    for (FlowObjectInfoType &info : Objects)
        info.LeadingSpace = 0;
    const KVFO_Dist u = ComputeUnallocatedHorizontalSpace();
    switch (Options.GetLineJustification()) {
    case Justification::Left:
        break;
    case Justification::Center:
        Objects.front().LeadingSpace = u * 0.5;
        break;
    case Justification::Right:
        Objects.front().LeadingSpace = u;
        break;
    case Justification::Full: {
        // The closing line of a paragraph is not stretched, nor is one ended by a forced break,
        // which BreakIntoLines has marked as a last line.
        const bool stretches =
            Location == LineInParagraphLocation_First || Location == LineInParagraphLocation_Middle;
        if (u <= 0 || !stretches || Objects.size() < 2)
            break;
        int32_t count = 0;
        for (size_t i = 0; i + 1 < Objects.size(); ++i)
            count += Objects[i].FlowObject->GetTrailingSpace() == KVFO_FlowObject::TrailingSpace_Stretchable;
        if (count == 0)
            break;
        // The extra space goes in front of the object after a stretchable gap. With 6 to spare and
        // four objects, stretchable after the first and third, the second and fourth each get 3.
        for (size_t i = 1; i < Objects.size(); ++i)
            if (Objects[i - 1].FlowObject->GetTrailingSpace() == KVFO_FlowObject::TrailingSpace_Stretchable)
                Objects[i].LeadingSpace = u / count;
        break;
    }
    }
}

void KVFO_Line::UnderlineContentArea(KVFO_ContentArea *area, FlowObjectInfoType &info) {
    const KVFO_Dist w = area->GetWidth(), h = area->GetHeight();
    const KVCG_Line segment(KVCG_Point(0, UnderlineOffset), KVCG_Point(w, UnderlineOffset));
    area->AddRenderObject(new KVFO_RenderObject_Line(Options, KVFO_Rect(0, 0, w, h), segment, UnderlineWidth,
                                                     info.FlowObject->GetFormattingOptions().GetTextColor()),
                          KVFO_ContentArea::RenderStage_Content);
}

void KVFO_Line::Distribute(KVFO_ContentArea *area) {
    using Vertical = KVFO_FormattingOptions::LineVerticalAlignmentType;
    const KVFO_Dist H = area->GetHeight();
    // The indent leaves the area before anything is placed, as the available width used for
    // justification already excludes it.
    area->DiscardLeft(GetLineIndent());
    // Besides the limits this fills in the allocated widths and the descent and ascent ranges read
    // below, so it has to come first.
    const SizeLimitsType limits = GetHeightLimits();

    // The baseline: extra height goes to descent and ascent in proportion to their slack.
    const KVFO_Dist descentSlack = DescentLimits.Max - DescentLimits.Min;
    // With a descent of 2 to 4 and an ascent of 8 to 12, the slack is 6 and a third of any extra
    // height goes below. At a height of 13 the baseline lies at 2 + 3 / 3 = 3, leaving 10 above.
    // With no slack at all, the extra height goes entirely above the baseline.
    const KVFO_Dist slack = (AscentLimits.Max - AscentLimits.Min) + descentSlack;
    const double r = slack < 1e-6 ? 0 : descentSlack / slack;
    const KVFO_Dist D = DescentLimits.Min + r * std::max(0.0, H - limits.Min);
    const KVFO_Dist A = H - D;

    for (FlowObjectInfoType &info : Objects) {
        const double f = info.FlowObject->GetDescendFraction();
        const SizeLimitsType heights =
            info.FlowObject->GetHeightLimits({info.AllocatedWidth, info.AllocatedWidth});
        // The tallest height that still fits both sides of the baseline. With 3 below and 10
        // above, a descent fraction of 0.25 allows min(3 / 0.25, 10 / 0.75) = 12. The tests skip a
        // side the object does not use, where the division would be by zero.
        double cap = 9.9e99;
        if (f > 1e-6)
            cap = D / f;
        if (1 - f > 1e-6)
            cap = std::min(cap, A / (1 - f));
        info.AllocatedHeight = std::min(cap, heights.Max);
        // An object may be narrower at this line height than its share allowed. This has to
        // precede JustifyLine, which counts the width given back as free.
        info.AllocatedWidth = std::min(info.AllocatedWidth, info.FlowObject->GetWidthLimits(H).Max);
    }
    JustifyLine();

    // What the next object needs to know of the one before: its position for raised and lowered
    // text, and the area of the gap behind it for an underline that runs on.
    KVFO_Dist previousY = 0, previousHeight = 0;
    double previousDescent = 0;
    bool previousUnderlined = false;
    KVFO_ContentArea *previousEscapementArea = nullptr;
    for (size_t i = 0; i < Objects.size(); ++i) {
        FlowObjectInfoType &info = Objects[i];
        KVFO_FlowObject *object = info.FlowObject;
        const KVFO_FormattingOptions &options = object->GetFormattingOptions();
        const KV_String &target = options.GetLinkTarget();
        const bool underlined =
            options.GetUnderlineStyle() == KVFO_FormattingOptions::UnderlineStyleType::Single;

        // The gap before an object needs an area only when it belongs to a link or an underline
        // crosses it; otherwise the width is just skipped. An underline crosses a gap only if both
        // neighbours have one, so the trailing gap of the previous object is drawn here, once the
        // next object is known, in that next object's colour.
        if (!target.IsEmpty() || (underlined && previousUnderlined)) {
            KVFO_ContentArea *leading = area->ReserveLeft(info.LeadingSpace);
            leading->SetLinkTarget(target);
            if (underlined && previousUnderlined) {
                KV_AssertText(previousEscapementArea, "PreviousFlowObjectTrailingEscapementContentArea",
                              SourceFile);
                if (previousEscapementArea)
                    UnderlineContentArea(previousEscapementArea, info);
                UnderlineContentArea(leading, info);
            }
        } else {
            area->DiscardLeft(info.LeadingSpace);
        }

        KVFO_ContentArea *objectArea = area->ReserveLeft(info.AllocatedWidth);
        objectArea->SetIds(options.GetIds());

        const KVFO_Dist h = info.AllocatedHeight;
        const double f = object->GetDescendFraction(), x = object->GetXHeightFraction();
        // Puts the object's own baseline on the line's: y is its bottom edge, measured upwards
        // from the bottom of the line.
        KVFO_Dist y = D - f * h;
        // Raised and lowered text is placed against the object before it, so the first object
        // stays on the baseline. Say the previous one has y 0, height 10 and descent 0.2, and this
        // one height 6, descent 0.2 and x-height 0.5. Superscript puts its x-height line at the
        // previous top, y = 10 - 0.7 * 6 = 5.8. Subscript puts half its x-height at the previous
        // baseline, y = 2 - 0.45 * 6 = -0.7, below the line's bottom.
        if (i > 0 && options.GetLineVerticalAlignment() == Vertical::Superscript)
            y = (previousY + previousHeight) - (f + x) * h;
        else if (i > 0 && options.GetLineVerticalAlignment() == Vertical::Subscript)
            y = (previousY + previousHeight * previousDescent) - (f + 0.5 * x) * h;
        object->AddRenderObject(objectArea, KVFO_Rect(0, y, info.AllocatedWidth, h));

        if (underlined || !target.IsEmpty()) {
            if (underlined)
                UnderlineContentArea(objectArea, info);
            objectArea->SetLinkTarget(target);
            // The gap behind a linked or underlined object is kept as an area, so that the link
            // covers it and the next object can continue the underline through it.
            previousEscapementArea = area->ReserveLeft(object->GetTrailingHorizontalEscapement());
            previousEscapementArea->SetLinkTarget(target);
        } else {
            area->DiscardLeft(object->GetTrailingHorizontalEscapement());
            previousEscapementArea = nullptr;
        }
        previousY = y;
        previousHeight = h;
        previousDescent = f;
        previousUnderlined = underlined;
    }
}

// Only stores its arguments: there are no lines until BreakIntoLines has run. Both ends of the
// range are included.
KVFO_LineDistribution::KVFO_LineDistribution(KVFO_DistributionContext &context,
                                             const KVFO_FormattingOptions &options, KVFO_FlowObject *first,
                                             KVFO_FlowObject *last, KVFO_Dist width,
                                             ParagraphPortionType portion)
    : Context(context), Options(options), FirstFlowObject(first), LastFlowObject(last), Width(width),
      Portion(portion) {}

// The lines belong to the distribution that lists them; Split hands them on by emptying this list.
KVFO_LineDistribution::~KVFO_LineDistribution() {
    for (KVFO_Line *line : Lines)
        delete line;
}

KVFO_Line *KVFO_LineDistribution::GetNewLine() {
    // A provisional place: whether a line is the last is known only after a forced break or at the
    // end of the run. A portion that continues a paragraph has no first line and so uses the
    // subsequent indent throughout.
    const Location location = Portion == ParagraphPortion_Later || !Lines.empty()
                                  ? KVFO_Line::LineInParagraphLocation_Middle
                                  : KVFO_Line::LineInParagraphLocation_First;
    Lines.push_back(new KVFO_Line(Options, Width, location));
    return Lines.back();
}

// A greedy fill: each group goes on the current line if it fits and otherwise opens the next, and
// earlier lines are not revisited. Without a first object there are no lines.
void KVFO_LineDistribution::BreakIntoLines() {
    if (!FirstFlowObject)
        return;
    KVFO_Line *line = GetNewLine();
    KVFO_FlowObject *previousGroupEnd = nullptr;
    for (KVFO_FlowObject *start = FirstFlowObject; start;) {
        // A group runs over objects glued to the next and is never split across lines.
        KVFO_FlowObject *end = start;
        bool endsParagraph = false;
        for (;;) {
            // The end of the range closes the group whatever its break setting says, as the list
            // may run on past LastFlowObject.
            if (end == LastFlowObject || !end->GetNext()) {
                endsParagraph = true;
                break;
            }
            if (end->GetWordBreakAfter() != WordBreak::Never)
                break;
            end = end->GetNext();
        }
        if (!line->IsEmpty()) {
            // The break setting of the last object already on the line decides, not that of the
            // new group. A non-empty line implies that an earlier group exists, so the pointer is
            // set.
            switch (previousGroupEnd->GetWordBreakAfter()) {
            case WordBreak::Always:
                // A forced break closes the line like the end of a paragraph, so full
                // justification leaves it alone. The line after it is still a middle one and takes
                // the subsequent indent.
                line->SetLineInParagraphLocation(line->GetLineInParagraphLocation() ==
                                                         KVFO_Line::LineInParagraphLocation_First
                                                     ? KVFO_Line::LineInParagraphLocation_FirstAndLast
                                                     : KVFO_Line::LineInParagraphLocation_Last);
                line = GetNewLine();
                break;
            case WordBreak::Never:
                // Not reached: a group ends at such an object only at the end of the range, and no
                // group follows that.
                KV_AssertFailed("false", SourceFile);
                break;
            case WordBreak::AsNeeded:
                if (!line->CanFitOntoLine(start, end))
                    line = GetNewLine();
                break;
            }
        }
        line->AddFlowObjects(start, end);
        if (endsParagraph)
            break;
        previousGroupEnd = end;
        start = end->GetNext();
    }
    PerformLastLineLocationFixup();
}

// A portion that is the first part of a split paragraph gets no last line. Its text goes on in the
// next area, so its final line may still be stretched by full justification.
void KVFO_LineDistribution::PerformLastLineLocationFixup() {
    if (Lines.empty())
        return;
    KVFO_Line &last = *Lines.back();
    if (Portion == ParagraphPortion_Whole)
        last.SetLineInParagraphLocation(Lines.size() == 1 ? KVFO_Line::LineInParagraphLocation_FirstAndLast
                                                          : KVFO_Line::LineInParagraphLocation_Last);
    else if (Portion == ParagraphPortion_Later)
        last.SetLineInParagraphLocation(KVFO_Line::LineInParagraphLocation_Last);
}

// Together with the line's own height this gives (height + leading) * spacing, the advance
// ComputeHeightLimits adds up. A height of 10, a leading of 2 and a spacing of 1.5 give a gap of 5
// + 3 = 8 and an advance of 18.
KVFO_Dist KVFO_LineDistribution::GapAfter(const KVFO_Line &line, KVFO_Dist h) const {
    const double s = Options.GetLineSpacing();
    return h * (s - 1) + line.GetExternalLeading() * s;
}

// The last line counts with its bare height, since no gap follows it. Has to run after the lines
// are made and before Distribute, which measures free height against this minimum.
void KVFO_LineDistribution::ComputeHeightLimits() {
    const double s = Options.GetLineSpacing();
    HeightLimits = {0, 0};
    for (size_t i = 0; i < Lines.size(); ++i) {
        const SizeLimitsType line = Lines[i]->GetHeightLimits();
        if (i + 1 < Lines.size()) {
            const KVFO_Dist L = Lines[i]->GetExternalLeading();
            HeightLimits.Min += (line.Min + L) * s;
            HeightLimits.Max += (line.Max + L) * s;
        } else {
            HeightLimits.Min += line.Min;
            HeightLimits.Max += line.Max;
        }
    }
}

// Free height is shared in proportion to each line's slack: with 6 free and slacks of 4 and 8, the
// lines get 2 and 4. The share stops at 1, so no line grows beyond its maximum.
void KVFO_LineDistribution::ComputeExtraVerticalAllocation(const KVFO_Point areaSize,
                                                           std::vector<KVFO_Dist> &extras) const {
    extras.assign(Lines.size(), 0);
    KVFO_Dist totalSlack = 0;
    for (KVFO_Line *line : Lines)
        totalSlack += line->GetHeightLimits().Max - line->GetHeightLimits().Min;
    const KVFO_Dist free = areaSize.y - HeightLimits.Min;
    if (totalSlack < ShareTolerance || free < ShareTolerance || Lines.empty())
        return;
    const KVFO_Dist share = std::min(free, totalSlack) / totalSlack;
    for (size_t i = 0; i < Lines.size(); ++i)
        extras[i] = (Lines[i]->GetHeightLimits().Max - Lines[i]->GetHeightLimits().Min) * share;
}

void KVFO_LineDistribution::Distribute(KVFO_ContentArea *area) const {
    std::vector<KVFO_Dist> extras;
    ComputeExtraVerticalAllocation(area->GetSize(), extras);
    for (size_t i = 0; i < Lines.size(); ++i) {
        // The gap below is computed from this enlarged height, not from the minimum.
        const KVFO_Dist h = Lines[i]->GetHeightLimits().Min + extras[i];
        KVFO_ContentArea *lineArea = area->ReserveTop(h);
        lineArea->SetIds(Options.GetIds());
        Lines[i]->Distribute(lineArea);
        if (i + 1 < Lines.size())
            area->DiscardTop(GapAfter(*Lines[i], h));
    }
}

// Counts whole lines at their minimum heights. The gap is charged together with the line after it,
// so the last line that fits needs none: for lines of 10 with gaps of 8, a height of 30 holds two
// (28), as a third would need 46.
int32_t KVFO_LineDistribution::ComputeMaxNumLinesDistributableToContentArea(KVFO_Dist height) const {
    KVFO_Dist total = 0;
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (i > 0)
            total += GapAfter(*Lines[i - 1], Lines[i - 1]->GetHeightLimits().Min);
        total += Lines[i]->GetHeightLimits().Min;
        if (total > height + FitTolerance)
            return int32_t(i);
    }
    return int32_t(Lines.size());
}

// False means no acceptable break, with `first` and `rest` untouched. On success this distribution
// is left without lines, and the caller owns the two new ones.
bool KVFO_LineDistribution::Split(KVFO_Dist height, KVFO_LineDistribution *&first,
                                  KVFO_LineDistribution *&rest) {
    int32_t n = ComputeMaxNumLinesDistributableToContentArea(height);
    const int32_t N = GetNumLines();
    KV_AssertText(0 <= n && n <= N, "0 <= NumThisArea and NumThisArea <= NumLines", SourceFile);
    // At least two lines stay on each side: no widow or orphan line.
    if (n <= 0 || n >= N)
        return false;
    // A single line left over takes one back from this side, which must keep two: of six lines
    // with room for five, four stay and two move on. Of three lines with room for two, the split
    // is refused.
    if (N - n == 1) {
        if (n < 3)
            return false;
        --n;
    } else if (n == 1) {
        return false;
    }
    first = new KVFO_LineDistribution(
        Context, Options, FirstFlowObject, Lines[size_t(n - 1)]->GetLastFlowObject(), Width,
        Portion == ParagraphPortion_Later ? ParagraphPortion_Later : ParagraphPortion_First);
    rest = new KVFO_LineDistribution(Context, Options, Lines[size_t(n)]->GetFirstFlowObject(), LastFlowObject,
                                     Width, ParagraphPortion_Later);
    // The finished lines are moved and not broken again, as both halves have the same width. The
    // list here must then be cleared, or two distributions would delete the same lines.
    first->Lines.assign(Lines.begin(), Lines.begin() + n);
    rest->Lines.assign(Lines.begin() + n, Lines.end());
    Lines.clear();
    // Each half needs limits of its own before it can be distributed. The gap at the break drops
    // out, since the last line of the first half now ends its area.
    first->ComputeHeightLimits();
    rest->ComputeHeightLimits();
    return true;
}
