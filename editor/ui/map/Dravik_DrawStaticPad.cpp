/*
 * Draws a static pad through the drawing shared by point chunks, adding only the choice of how its
 * symbol is turned. Dravik_DrawStaticPad takes colours, symbol and label from the plot options,
 * while SymbolOptions decides between the heading passed in, the headings gathered from the case's
 * static profiles and the plain symbol. Nothing is kept between calls, so changed profiles show at
 * the next drawing.
 */
#include "Dravik_DrawStaticPad.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Model.h"

#include "KV_Set.h"

#include <cmath>

namespace {
// The step to which a pad's symbol heading is rounded.
constexpr int32_t HeadingStepDegrees = 10;

// The limit lies just above Dravik_NoHeading, so -9.9e+99 fails the first test; NaN fails it too,
// and positive infinity is caught by isfinite.
bool IsHeading(double heading) {
    return heading > Dravik_NoHeadingLimit && std::isfinite(heading);
}

// The conversion to true heading needs the case, so callers must have one before coming here.
KVPIC_SymbolDrawOptions HeadingOptions(double magneticHeading, Dravik_Case &aCase) {
    KVPIC_SymbolDrawOptions options = KVPIC_SymbolDrawOptions_QueryCanvasForColor;
    options.Heading = Dravik_MagneticHeadingToTrueHeading(magneticHeading, aCase);
    options.HeadingIncrement = HeadingStepDegrees;
    options.SetAlpha(255);
    options.UpdateHeadingToUse();
    return options;
}

// One rotated symbol per distinct heading of the pad's static profiles; the plain symbol when the
// heading is not shown or there is none.
std::vector<KVPIC_SymbolDrawOptions> SymbolOptions(const Dravik_Chunk_StaticPad &pad, double magneticHeading,
                                                   bool showHeadings) {
    Dravik_Case *aCase = pad.GetContainingCase();
    // A heading that is not a number (a damaged file) is drawn unrotated.
    if (!aCase || std::isnan(magneticHeading))
        return Dravik_PlainSymbolOptions();
    // A heading passed in wins over the pad's profiles and is drawn even when the plot options
    // hide headings.
    if (IsHeading(magneticHeading))
        return {HeadingOptions(magneticHeading, *aCase)};
    if (!showHeadings)
        return Dravik_PlainSymbolOptions();
    // Headings are compared as stored, magnetic and unrounded: two profiles at 90 share one entry,
    // while 90 and 140 give two symbols.
    KV_Set<double> headings;
    for (auto it = Dravik_GetStaticProfiles(*aCase); it.IsValid(); it.Increment())
        if (it.Value()->GetStaticPad() == pad.GetInstanceId() && IsHeading(it.Value()->GetHeading()))
            headings.Add(it.Value()->GetHeading());
    std::vector<KVPIC_SymbolDrawOptions> options;
    for (auto it = headings.GetIterator(); it.IsValid(); it.Increment())
        options.push_back(HeadingOptions(it.Value(), *aCase));
    return options.empty() ? Dravik_PlainSymbolOptions() : options;
}
} // namespace

Dravik_BBox Dravik_GetStaticPadDefaultHomeView(const Dravik_Chunk_StaticPad *chunk) {
    return Dravik_GetBoxAroundStoredPoints(*chunk, {chunk->GetLocation()},
                                           Dravik_GetDefaultMapContextRadius());
}

void Dravik_DrawStaticPad(const Dravik_Chunk_StaticPad *chunk, const Dravik_ChunkDrawContext &context,
                          double magneticHeading) {
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    // Symbol, name and handle all belong to the points stage; in other stages, or without plot
    // options, the call does nothing.
    if (!o || context.DrawStage != KVPIC_DrawStage_Points)
        return;
    const Dravik_PointStyle style{o->GetStaticPads_Color_Editing(),
                                  o->GetStaticPads_Color_Normal(),
                                  o->GetStaticPads_Color_Background(),
                                  o->GetStaticPads_Symbol(),
                                  o->GetStaticPads_Label(),
                                  o->GetStaticPads_LabelFont()};
    Dravik_DrawPointChunk<Dravik_StaticPadSelectableObject>(
        *chunk, chunk->GetLocation(), style, context,
        SymbolOptions(*chunk, magneticHeading, o->GetStaticPads_ShowHeadings()));
}
