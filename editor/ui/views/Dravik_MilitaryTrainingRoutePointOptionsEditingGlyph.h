/*
 * Fits the shared point label templates to military training routes. The traits give the templates
 * their types, words and small functions at compile time; two cell editors are built on the
 * traits, each is wrapped in a grid column, and the grid takes the traits and both columns. A
 * value struct carries one point's segment, name and route together.
 */
#pragma once
// The editor of a training route's segment point labels: the twin of the flight profile points'
// editor, one row per segment point ("Segment Point 1" ...) always in segment order, with the
// route's three label text choices (default, none, the manual text). The object options dialog's
// "Segment Points" page shows it.

#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_PointLabelOptionsEditing.h"

#include "KV_String.h"

// The value of one cell, holding all that a dialog needs to name and edit a single point.
struct Dravik_MTRSegmentSpecificSegmentPointDisplayOptionsWithContext {
    // Held by value, so a change made here leaves the route's own segment as it was until it is
    // written back.
    Dravik_MilitaryTrainingRouteSegment Segment;
    // The point's number, "1" for the first.
    KV_String PointName;
    // Not owned; null until SetOwner or an initialiser fills it.
    Dravik_Chunk_MilitaryTrainingRoute *MilitaryTrainingRoute = nullptr;
};

// The member names match those of the flight profile's traits because the same templates use both.
// Renaming or dropping one here breaks the build of the shared code for routes.
struct Dravik_MilitaryTrainingRoutePointLabelTraits {
    using Owner = Dravik_Chunk_MilitaryTrainingRoute;
    using Segment = Dravik_MilitaryTrainingRouteSegment;
    using SegmentArray = KV_Array<Dravik_MilitaryTrainingRouteSegment>;
    using Value = Dravik_MTRSegmentSpecificSegmentPointDisplayOptionsWithContext;

    struct TextAlternative {
        int32_t Method;
        const char *Label;
        // Null for the manual text, whose summary depends on what was typed, so it must be tested
        // before use.
        const char *Summary;
    };
    static constexpr TextAlternative TextAlternatives[] = {
        {Segment::LabelText_Default, "Label segment point with default text", "Default"},
        {Segment::LabelText_None, "Do not label segment point", "None"},
        {Segment::LabelText_Manual, "Label segment point with the following text:", nullptr},
    };
    // Names the alternative that has no fixed summary; keep the two in step.
    static constexpr int32_t ManualTextMethod = Segment::LabelText_Manual;

    // The flight profile's letters set this to true; a route's points have numbers.
    static constexpr bool QuotePointName = false;
    static constexpr const char *LocationTitleWords = "Select the label location for segment point ";
    static constexpr const char *TextTitleWords = "Select the label text for segment point ";
    static constexpr const char *OwnerWords = " of military training route ";
    static constexpr const char *HelpTopic = "Dravik_CustomizingMilitaryTrainingRoutePointLabels_id";
    // This folder, the text dialog's and the flight profile's two all differ, so no two of these
    // dialogs share one.
    static constexpr const char *LocationLayoutFolder =
        "Dravik_MilitaryTrainingRoutePointOptions_LabelLocationDialogBox";
    static constexpr const char *TextLayoutFolder =
        "Dravik_MilitaryTrainingRoutePointOptions_LabelTextDialogBox";
    static constexpr const char *DistanceLabel = "Distance from segment point:  ";
    static constexpr const char *DirectionLabel = "Direction from segment point:  ";
    static constexpr const char *LocationTooltip = "Press to change location of segment point label";
    static constexpr const char *TextTooltip = "Press to change segment point label text";
    // Ends in a space because the point's name follows it: row 0 reads "Segment Point 1".
    static constexpr const char *RowLabelWords = "Segment Point ";

    static KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> Symbols();
    // "1", "2" ... for rows 0, 1 ...
    static KV_String PointName(int32_t row);
    // The route's segments are a KV_Array, counted by another method than the profile's; this
    // function hides the difference from the templates.
    static int32_t Count(const SegmentArray &segments) { return segments.GetLength(); }
    static const Owner *GetOwner(const Value &value) { return value.MilitaryTrainingRoute; }
    static void SetOwner(Value &value, Owner *owner) { value.MilitaryTrainingRoute = owner; }
    // The answer does not depend on the route, so the parameter has no name and may be null.
    static bool RowsInSegmentOrder(const Owner *) { return true; }
};

class Dravik_MTRSegmentPointOptions_LabelLocations_EditingGlyph
    : public dravik_point_labels::LabelLocationEditingGlyph<Dravik_MilitaryTrainingRoutePointLabelTraits> {
public:
    using LabelLocationEditingGlyph::LabelLocationEditingGlyph;
    ~Dravik_MTRSegmentPointOptions_LabelLocations_EditingGlyph() override;
};

class Dravik_MTRSegmentPointOptions_LabelText_EditingGlyph
    : public dravik_point_labels::LabelTextEditingGlyph<Dravik_MilitaryTrainingRoutePointLabelTraits> {
public:
    using LabelTextEditingGlyph::LabelTextEditingGlyph;
    ~Dravik_MTRSegmentPointOptions_LabelText_EditingGlyph() override;
};

class Dravik_StandardGridColumn_MTRSegmentPointOptions_LabelLocation
    : public dravik_point_labels::EditorColumn<Dravik_MTRSegmentPointOptions_LabelLocations_EditingGlyph> {
public:
    using EditorColumn::EditorColumn;
    ~Dravik_StandardGridColumn_MTRSegmentPointOptions_LabelLocation() override;
};

class Dravik_StandardGridColumn_MTRSegmentPointOptions_LabelText
    : public dravik_point_labels::EditorColumn<Dravik_MTRSegmentPointOptions_LabelText_EditingGlyph> {
public:
    using EditorColumn::EditorColumn;
    ~Dravik_StandardGridColumn_MTRSegmentPointOptions_LabelText() override;
};

// The template arguments are the traits, then the location column, then the text column.
class Dravik_MilitaryTrainingRoutePointOptionsEditingGlyph
    : public dravik_point_labels::PointOptionsGridGlyph<
          Dravik_MilitaryTrainingRoutePointLabelTraits,
          Dravik_StandardGridColumn_MTRSegmentPointOptions_LabelLocation,
          Dravik_StandardGridColumn_MTRSegmentPointOptions_LabelText> {
public:
    // The route is not owned and must outlive the grid.
    explicit Dravik_MilitaryTrainingRoutePointOptionsEditingGlyph(Dravik_Chunk_MilitaryTrainingRoute *route);
    ~Dravik_MilitaryTrainingRoutePointOptionsEditingGlyph() override;

    // Rows keep segment order, so the index is also the row: 2 selects "Segment Point 3". Call it
    // before the grid first shows.
    void SetInitialSegmentPointIndexSelected(int32_t index) { SetInitialPointIndexSelected(index); }
};
