#pragma once
// The editor of a flight profile's point labels: a grid of one row per profile point ("Point a",
// "Point b" ...) with a "Label Location" and a "Label Text" cell, each a summary whose button
// opens an OK/Cancel dialog. The rows follow the segments, or run backwards for a profile on an
// arrival track, so that "Point a" is where the aircraft is first. The object options dialog's
// "Profile Points" page loads it from the profile's segments and merges its map options back.

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_FlightProfileSegment.h"
#include "Dravik_PointLabelOptionsEditing.h"

#include "KV_String.h"

// The value of each cell: a copy of the point's segment (only its map options are edited), the
// point's letter and the profile, for the dialogs' titles.
struct Dravik_ProfileSpecificProfilePointDisplayOptionsWithContext {
    Dravik_FlightProfileSegment Segment;
    KV_String PointName;
    Dravik_Chunk_FlightProfile *FlightProfile = nullptr;
};

// The words and choices of the profile points' editor.
struct Dravik_FlightProfilePointLabelTraits {
    using Owner = Dravik_Chunk_FlightProfile;
    using Segment = Dravik_FlightProfileSegment;
    using SegmentArray = Dravik_Chunk_FlightProfile::SegmentArray;
    using Value = Dravik_ProfileSpecificProfilePointDisplayOptionsWithContext;

    struct TextAlternative {
        int32_t Method;
        const char *Label;
        // Null for the manual text, which summarises itself.
        const char *Summary;
    };
    static constexpr TextAlternative TextAlternatives[] = {
        {Segment::LabelTextMethod_Default, "Label profile point with default text", "Default"},
        {Segment::LabelTextMethod_None, "Do not label profile point", "None"},
        {Segment::LabelTextMethod_SequenceLetter, "Label profile point with sequence letter only",
         "Sequence letter only"},
        {Segment::LabelTextMethod_Manual, "Label profile point with the following text:", nullptr},
    };
    static constexpr int32_t ManualTextMethod = Segment::LabelTextMethod_Manual;

    static constexpr bool QuotePointName = true;
    static constexpr const char *LocationTitleWords = "Select the label location for point ";
    static constexpr const char *TextTitleWords = "Select the label text for point ";
    static constexpr const char *OwnerWords = " of flight profile ";
    static constexpr const char *HelpTopic = "Dravik_CustomizingFlightProfilePointLabels_id";
    static constexpr const char *LocationLayoutFolder =
        "Dravik_FlightProfilePointOptions_LabelLocationDialogBox";
    static constexpr const char *TextLayoutFolder = "Dravik_FlightProfilePointOptions_LabelTextDialogBox";
    static constexpr const char *DistanceLabel = "Distance from profile point:  ";
    static constexpr const char *DirectionLabel = "Direction from profile point:  ";
    static constexpr const char *LocationTooltip = "Press to change location of profile point label";
    static constexpr const char *TextTooltip = "Press to change profile point label text";
    static constexpr const char *RowLabelWords = "Point ";

    static KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> Symbols();
    // The lower-case letters: "a" ... "z", "aa", "bb" ... for rows 0, 1 ...
    static KV_String PointName(int32_t row);
    static int32_t Count(const SegmentArray &segments) { return segments.GetNumElements(); }
    static const Owner *GetOwner(const Value &value) { return value.FlightProfile; }
    static void SetOwner(Value &value, Owner *owner) { value.FlightProfile = owner; }
    // False for a profile whose track is found and is an arrival.
    static bool RowsInSegmentOrder(const Owner *profile);
};

class Dravik_ProfilePointOptions_LabelLocations_EditingGlyph
    : public dravik_point_labels::LabelLocationEditingGlyph<Dravik_FlightProfilePointLabelTraits> {
public:
    using LabelLocationEditingGlyph::LabelLocationEditingGlyph;
    ~Dravik_ProfilePointOptions_LabelLocations_EditingGlyph() override;
};

class Dravik_ProfilePointOptions_LabelText_EditingGlyph
    : public dravik_point_labels::LabelTextEditingGlyph<Dravik_FlightProfilePointLabelTraits> {
public:
    using LabelTextEditingGlyph::LabelTextEditingGlyph;
    ~Dravik_ProfilePointOptions_LabelText_EditingGlyph() override;
};

class Dravik_StandardGridColumn_ProfilePointOptions_LabelLocation
    : public dravik_point_labels::EditorColumn<Dravik_ProfilePointOptions_LabelLocations_EditingGlyph> {
public:
    using EditorColumn::EditorColumn;
    ~Dravik_StandardGridColumn_ProfilePointOptions_LabelLocation() override;
};

class Dravik_StandardGridColumn_ProfilePointOptions_LabelText
    : public dravik_point_labels::EditorColumn<Dravik_ProfilePointOptions_LabelText_EditingGlyph> {
public:
    using EditorColumn::EditorColumn;
    ~Dravik_StandardGridColumn_ProfilePointOptions_LabelText() override;
};

class Dravik_FlightProfilePointOptionsEditingGlyph
    : public dravik_point_labels::PointOptionsGridGlyph<
          Dravik_FlightProfilePointLabelTraits, Dravik_StandardGridColumn_ProfilePointOptions_LabelLocation,
          Dravik_StandardGridColumn_ProfilePointOptions_LabelText> {
public:
    // The profile is not owned and must outlive the grid.
    explicit Dravik_FlightProfilePointOptionsEditingGlyph(Dravik_Chunk_FlightProfile *profile);
    ~Dravik_FlightProfilePointOptionsEditingGlyph() override;

    // The segment whose row has the focus when the grid first shows; -1 none. Before it shows.
    void SetInitialProfilePointIndexSelected(int32_t index) { SetInitialPointIndexSelected(index); }
};
