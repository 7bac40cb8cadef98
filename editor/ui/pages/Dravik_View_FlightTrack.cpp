/*
 * Builds and runs the page on which a flight track is edited, together with the grid of its path
 * segments. The page declares its rows in the constructor, and layout callbacks later create the
 * selectors' shared row and the grid. While the page is open, the dynamic update reads the
 * controls, not the stored track, to decide what is visible, and the grid recomputes its lengths
 * and headings when a hash of its inputs changes. Saving writes the declared rows first and then
 * the grid, which rebuilds the track's path from its segments.
 */
#include "Dravik_View_FlightTrack.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_FlightTrackEditing.h"
#include "Dravik_Model.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_ViewControls.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_MD4.h"
#include "KV_Set.h"
#include "KV_ToString.h"

#include <cmath>

namespace {
// Valid kinds run from 0 to 3. The dropdown's entries, the fallback for a strange stored kind and
// the assertion in the dynamic update share this bound.
constexpr int32_t NumTrackTypes = 4;

// Ties the flight track chunk type to this page: the base receives the type's id, and CreateView
// makes a new page for a view id.
class Dravik_ViewType_FlightTrack : public Dravik_ViewType {
public:
    Dravik_ViewType_FlightTrack() : Dravik_ViewType(Dravik_GetFlightTrackChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_FlightTrack(viewId);
    }
};

// Constructed during static initialization. No other line here names it, so its use lies in its
// construction with the type's id.
const Dravik_ViewType_FlightTrack ViewType_FlightTrack;

// A link selector that sits in a row beside others: as wide as it needs, not as wide as it may
// stretch, so that the row's natural width stays finite.
class InlineSelectionGlyph : public Dravik_ChunkInstanceSelectionGlyph {
public:
    using Dravik_ChunkInstanceSelectionGlyph::Dravik_ChunkInstanceSelectionGlyph;
    void UpdateMyDesiredSize() override {
        Dravik_ChunkInstanceSelectionGlyph::UpdateMyDesiredSize();
        // The horizontal values are replaced by the minimum the base has just computed, so the
        // base call has to come first. The vertical sizes stay as the base set them.
        DesiredSize.SetHorizontal(DesiredSize.Minimum.x, DesiredSize.Minimum.x, DesiredSize.Minimum.x);
    }
};

// False without a current case or site, which hides the heading column. The rule asks again at
// each evaluation, so a changed site option takes effect without a new grid.
bool ShowHeadingField() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    Dravik_Chunk_Site *site = current ? Dravik_GetSite(*current) : nullptr;
    return site && site->GetShowField_FlightTrack_Heading();
}

// A segment's angle or distance input, without a units label (the header names the unit).
template <class Input>
KVF_CustomRow<KVPUxKVF_ValueWithUnitsInputGlyph> SegmentInput(double minimum, double maximum) {
    // The bounds are captured by value because the factory is returned inside the row and outlives
    // this call's parameters.
    return KVF_CustomRow<KVPUxKVF_ValueWithUnitsInputGlyph>([minimum, maximum] {
        return new Input(minimum, maximum, KVPUxKVF_ValueWithUnitsInputGlyph::Style_NoUnitsLabel);
    });
}

// The whole degrees shown for a heading in [0, 360): halves round down, and 360 shows as 0.
double ShownWholeDegrees(double heading) {
    // Reducing a heading below 360 before rounding is not enough: 359.7 rounds up to 360, and the
    // next line turns that into 0.
    const double rounded = Dravik_RoundDegrees(heading, 0);
    return rounded >= 360 ? 0 : rounded;
}
} // namespace

// ---- the segment grid ----

Dravik_ControlGridGlyph_FlightTrack::Dravik_ControlGridGlyph_FlightTrack(Dravik_View *view,
                                                                         const KV_UID &flightTrackId)
    : Dravik_ColumnGridGlyph(view, "Segment", 0, KV_String()), FlightTrackId(flightTrackId) {
    using Segment = Dravik_PathSegment;
    // The class keeps the addresses of its columns and reaches the cells through them, so Columns
    // must not move an entry when later ones are added. A segment is replaced whole when its angle
    // is written, with the distance carried over.
    Angle = &Columns
                 .Add("Angle",
                      SegmentInput<Dravik_ValueWithUnitsInputGlyph_Angle>(Dravik_GetMinTrackSegmentAngle(),
                                                                          Dravik_GetMaxTrackSegmentAngle()),
                      KVF_RowField<Segment, double>{
                          [](const Segment &s) { return s.GetAngleToRight(); },
                          [](Segment &s, const double &angle) { s = Segment(s.GetDistance(), angle); }})
                 .Unit(Dravik_UnitNameOf(Dravik_UnitsQuantity::Angle));
    Distance = &Columns
                    .Add("Dist/Radius",
                         SegmentInput<Dravik_ValueWithUnitsInputGlyph_LongDistance>(
                             Dravik_GetMinTrackSegmentDistance(), Dravik_GetMaxTrackSegmentDistance()),
                         KVF_RowField<Segment, double>{[](const Segment &s) { return s.GetDistance(); },
                                                       [](Segment &s, const double &distance) {
                                                           // The angle is read back from the segment, so
                                                           // writing the distance keeps the angle whichever of
                                                           // the two setters runs first.
                                                           s = Segment(distance, s.GetAngleToRight());
                                                       }})
                    .Unit(Dravik_UnitNameOf(Dravik_UnitsQuantity::LongDistance));
    // The label columns have no field in the segment: their text comes from RefreshReadOnlyFields,
    // and as derived values they are kept out of copying.
    Length = &Columns.Label("Length", 10, KVF_Canvas::HJustify_Right)
                  .Unit(Dravik_UnitNameOf(Dravik_UnitsQuantity::LongDistance))
                  .NotCopyable();
    CumulativeLength = &Columns.Label("Cumulative Length", 10, KVF_Canvas::HJustify_Right)
                            .Unit(Dravik_UnitNameOf(Dravik_UnitsQuantity::LongDistance))
                            .NotCopyable();
    Heading = &Columns.Label("Heading", 4, KVF_Canvas::HJustify_Right)
                   .Unit(Dravik_UnitNameOf(Dravik_UnitsQuantity::Angle))
                   .NotCopyable()
                   .HideWhen([] { return !ShowHeadingField(); });
    // Each blank row a paste inserts is a straight foot, overwritten at once.
    ActivateMulticellClipboardSupport(flightTrackId, "s1");
}

// The grid holds an id and not a pointer, so a deleted track leaves nothing dangling. Callers have
// to test for null, which also comes back when there is no current case.
Dravik_Chunk_FlightTrack *Dravik_ControlGridGlyph_FlightTrack::EditedChunk() const {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? Dravik_GetFlightTrack(FlightTrackId, *current) : nullptr;
}

KV_Array<Dravik_PathSegment>
Dravik_ControlGridGlyph_FlightTrack::GetItems(const Dravik_Chunk_FlightTrack &track) const {
    const Dravik_Path &path = track.GetPath();
    KV_Array<Dravik_PathSegment> segments(path.GetNumSegments());
    for (int32_t i = 0; i < segments.GetLength(); ++i)
        segments[i] = path.GetSegment(i);
    return segments;
}

void Dravik_ControlGridGlyph_FlightTrack::SetItems(Dravik_Chunk_FlightTrack &track,
                                                   const KV_Array<Dravik_PathSegment> &segments) const {
    // The path is built anew with one segment per grid item, in the same order GetItems reads
    // them, and then replaces the old one. Without items the track gets a path of no segments.
    Dravik_Path path(segments.GetLength());
    for (int32_t i = 0; i < segments.GetLength(); ++i)
        path.SetSegment(i, segments[i]);
    track.SetPath(path);
}

KVPUxKVF_ValueWithUnitsInputGlyph *Dravik_ControlGridGlyph_FlightTrack::GetInput(int32_t item,
                                                                                 FieldType field) const {
    const Input *column = field == Field_Angle ? Angle : field == Field_Distance ? Distance : nullptr;
    return column ? Cell(*column, item) : nullptr;
}

// The empty string is returned for the input fields and also where the row has no such cell.
KV_String Dravik_ControlGridGlyph_FlightTrack::GetLabelFieldText(int32_t item, FieldType field) const {
    const Label *column = field == Field_Length             ? Length
                          : field == Field_CumulativeLength ? CumulativeLength
                          : field == Field_Heading          ? Heading
                                                            : nullptr;
    const KVF_StoredAttributeLabelGlyph *label = column ? Cell(*column, item) : nullptr;
    return label ? label->GetLabelText() : KV_String();
}

KV_String Dravik_ControlGridGlyph_FlightTrack::AddItems(int32_t &insertionIndex, const KV_String &requestText,
                                                        bool &nothingAdded) {
    Dravik_Chunk_FlightTrack *track = EditedChunk();
    // Without a track there is no message, and the insertion index and the nothingAdded flag stay
    // as the caller set them.
    if (!track)
        return KV_String();
    return Dravik_FlightTrackEditing_AddNewSegments(track, insertionIndex, requestText, nothingAdded);
}

KV_String Dravik_ControlGridGlyph_FlightTrack::GetQuickAddHints() const {
    // The examples assume feet; the box takes distances in the case's own unit, which the last line
    // names with the smallest request in it.
    const KV_String unit =
        Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::LongDistance).GetDefaultUnitsName();
    // The unit's name appears twice: with m as the default unit, the line says that distances are
    // in m and that s1 goes straight 1 m.
    return Dravik_FlightTrackEditing_GetQuickAddHints() + "     This case's distances are in " + unit +
           ": s1 goes straight 1 " + unit + ".  \n";
}

KV_String Dravik_ControlGridGlyph_FlightTrack::GetSelectedItemMapName() const {
    // The track's id is part of the name, so segments with the same index on two tracks get
    // different names. Index 2 gives the id followed by ~Segment~2.
    return FlightTrackId.GetTextRepresentation() + "~Segment~" + KV_ToString(GetSelectedItemIndex());
}

void Dravik_ControlGridGlyph_FlightTrack::UpdateDynamicViewState() {
    Dravik_ControlGridGlyph::UpdateDynamicViewState();
    RefreshReadOnlyFields();
}

// Works in two passes over the rows: the first hashes the inputs and returns if they match the
// last fill, the second walks along the track and writes the labels. This keeps the repeated calls
// from the dynamic update cheap.
void Dravik_ControlGridGlyph_FlightTrack::RefreshReadOnlyFields() {
    const Dravik_Chunk_FlightTrack *track = EditedChunk();
    // Without a runway or pad there is no start heading to read, so the walk starts at 0 and
    // counts as inbound. A first angle of 90 then gives 270 before the magnetic correction.
    const bool anchored = track && track->IsRunwayOrPadSet();
    const double startHeading = anchored ? track->GetCursor_Start().GetHeading() : 0;
    const bool inbound = anchored ? Dravik_PlaneInbound(track->GetFlightTrackType()) : true;
    const int32_t rows = GetNumItemsInControlGrid();
    KV_Hasher hasher;
    hasher << rows;
    for (int32_t i = 0; i < rows; ++i) {
        const KVPUxKVF_ValueWithUnitsInputGlyph *distance = Cell(*Distance, i);
        const KVPUxKVF_ValueWithUnitsInputGlyph *angle = Cell(*Angle, i);
        // A missing input counts as 0, so each row adds two values to the hash.
        hasher << (distance ? distance->GetValue() : 0.0) << (angle ? angle->GetValue() : 0.0);
    }
    hasher << startHeading << inbound;
    const KV_UID hash = hasher.GetHash();
    if (hash == ShownInputsHash)
        return;
    ShownInputsHash = hash;

    const KVPU_PhysicalUnitsCategory &distanceUnits =
        Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::LongDistance);
    const KVPU_PhysicalUnitsCategory &angleUnits =
        Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::Angle);
    double cumulative = 0;
    // The running heading is not reduced to a full circle; only the copy for display is. From a
    // start of 350, an angle of 20 gives 370, shown as 10 when outbound and, with 180 added, as
    // 190 when inbound, before the magnetic correction.
    double heading = startHeading;
    for (int32_t i = 0; i < rows; ++i) {
        const KVPUxKVF_ValueWithUnitsInputGlyph *distance = Cell(*Distance, i);
        const KVPUxKVF_ValueWithUnitsInputGlyph *angle = Cell(*Angle, i);
        // A row that lacks an input is passed over: it adds neither length nor turn to the rows
        // below, and its labels keep their text.
        if (!distance || !angle)
            continue;
        // A temporary segment made from the typed values computes the length, so the label follows
        // the inputs before they are saved. Lengths of 2 and 3 give cumulative lengths of 2 and 5.
        const double length = Dravik_PathSegment(distance->GetValue(), angle->GetValue()).GetLength();
        Cell(*Length, i)->SetLabelText(distanceUnits.Format(length, false));
        cumulative += length;
        Cell(*CumulativeLength, i)->SetLabelText(distanceUnits.Format(cumulative, false));
        heading += angle->GetValue();
        // The path is laid out from the runway or pad outwards, so an inbound plane flies against
        // it and its heading is the opposite one.
        double flown = KV_Mod360(inbound ? heading + 180 : heading);
        Dravik_Case *current = Dravik_GetCurrentCase();
        // The correction can leave the range again, for example from 2 to -3, so the result is
        // reduced a second time, to 357, as ShownWholeDegrees needs a heading in [0, 360). Without
        // a case the true heading is shown.
        if (current)
            flown = KV_Mod360(Dravik_TrueHeadingToMagneticHeading(flown, *current));
        Cell(*Heading, i)->SetLabelText(angleUnits.Format(ShownWholeDegrees(flown), false));
    }
}

// ---- the page ----

Dravik_View_FlightTrack::Dravik_View_FlightTrack(const Dravik_ViewId &viewId) : Dravik_RowsView(viewId) {
    using Track = Dravik_Chunk_FlightTrack;
    Dravik_AddIdentityRows(Rows, *Dravik_GetFlightTrackChunkType(), true);
    std::vector<KV_String> types;
    for (int32_t i = 0; i < NumTrackTypes; ++i)
        types.push_back(Dravik_FlightTrackTypeToName(static_cast<Dravik_FlightTrackTypeType>(i)));
    // A stored kind that is none of the four shows as the first.
    TrackType = &Rows.Add("Track T&ype", KVF_ChoiceRow(types),
                          KVF_RowField<Track, int32_t>{
                              [](const Track &track) {
                                  // Read as a plain integer so that a value outside the
                                  // enumeration can be tested: a stored 7 selects index 0, which
                                  // keeps the dropdown within the range the dynamic update
                                  // asserts.
                                  const int32_t type = track.GetFlightTrackType();
                                  return type >= 0 && type < NumTrackTypes ? type : 0;
                              },
                              [](Track &track, const int32_t &type) {
                                  track.SetFlightTrackType(static_cast<Dravik_FlightTrackTypeType>(type));
                              }});
    AddGroupRows();
    // Both links use this factory, so each selector can name a runway or a pad.
    const auto selector = [] {
        return KVF_CustomRow<Dravik_ChunkInstanceSelectionGlyph>(
            []() -> Dravik_ChunkInstanceSelectionGlyph * {
                return new InlineSelectionGlyph(Dravik_GetRunwayChunkTypeId(), Dravik_GetVTOLPadChunkTypeId(),
                                                0);
            });
    };
    // The two links stand in one row the page places, named by the start's label.
    const KV_String &start = Dravik_DeclarationOf<Track>("RunwayOrPad").Label;
    StartSelector = &Rows.Add(start, selector(), &Track::GetRunwayOrPad, &Track::SetRunwayOrPad).Within();
    DestinationSelector =
        &Rows.Add(Dravik_DeclarationOf<Track>("SecondaryDestinationRunwayOrPad").Label, selector(),
                  &Track::GetSecondaryDestinationRunwayOrPad, &Track::SetSecondaryDestinationRunwayOrPad)
             .Within();
    // The callback runs when the page is laid out, after the constructor has returned, so the
    // label that startLabel points to must still exist then. The selectors' controls must have
    // been created by that time as well.
    Rows.Place([this, startLabel = &start](Dravik_TableRowLayout &layout) {
        SelectorRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        StartLabel = new KVF_InlineStoredLabelGlyph(KV_String());
        DestinationLabel = new KVF_InlineStoredLabelGlyph(KV_String());
        // The calls fix the order from left to right. Both labels stay empty until the first
        // dynamic update knows the kind of track.
        SelectorRow->AddToRightEdge(StartLabel);
        SelectorRow->AddToRightEdge(StartSelector->Get());
        SelectorRow->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_GetSizeMetric(KVF_SizeMetric_Space24).x));
        SelectorRow->AddToRightEdge(DestinationLabel);
        SelectorRow->AddToRightEdge(DestinationSelector->Get());
        // Without pads in the site's models the start can only be a runway.
        const bool pads = Dravik_GetVTOLPadChunkType()->ApplicableToCurrentlySelectedNoiseModels();
        layout.AccessCreator().Add(pads ? *startLabel : KV_String("&Runway"), SelectorRow);
        LayoutTable = layout.AccessCreator().GetCurrentLayoutTable();
        // Taken right after the selectors' row is added and kept as the index of the heading row,
        // so the heading row has to remain the next one declared.
        InitialHeadingRowIndex = layout.AccessCreator().GetCurrentRowIndex();
    });
    // The heading off a pad, shown while the start chosen on the page is a pad.
    const KV_FieldInfo &heading = Dravik_DeclarationOf<Track>("InitialPadHeading");
    Rows.Add(heading.Label,
             Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_Heading>(heading.Lowest, heading.Highest),
             &Track::GetInitialPadHeading, &Track::SetInitialPadHeading)
        .HideWhen([this] {
            Dravik_Case *current = Dravik_GetCurrentCase();
            // The rule looks up the id now chosen in the selector, so the row appears as soon as a
            // pad is picked. A runway, an empty choice or a missing case hides it.
            return !(current && Dravik_GetVTOLPad((*StartSelector)->GetValue(), *current));
        });
    Rows.Space();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        // The track is used without a null test because AddAndLoadControls lays out the rows only
        // when it exists.
        const Dravik_Chunk_FlightTrack *track = GetEditedChunkAs<Dravik_Chunk_FlightTrack>();
        SegmentGrid = new Dravik_ControlGridGlyph_FlightTrack(this, track->GetInstanceId());
        SegmentGrid->Initialize();
        layout.AccessCreator().AddLabel_TopJustified("&Segments");
        layout.AccessCreator().AddControl(SegmentGrid);
    });
}

Dravik_View_FlightTrack::~Dravik_View_FlightTrack() = default;

void Dravik_View_FlightTrack::AddAndLoadControls(KVF_ColumnGlyph *column) {
    // Without the track the page stays empty and the pointers set during layout remain null, which
    // the dynamic update and SaveControls allow for.
    if (GetEditedChunkAs<Dravik_Chunk_FlightTrack>())
        Dravik_RowsView::AddAndLoadControls(column);
}

void Dravik_View_FlightTrack::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    // The row is declared in the constructor, but its dropdown exists only after layout. Until
    // then there is nothing to update.
    if (!TrackType || !*TrackType)
        return;
    const int32_t type = static_cast<int32_t>((*TrackType)->GetValueByIndex());
    // The labels and the destination selector are touched only when the kind changes, which spares
    // a new layout at each update.
    if (type != LastAppliedTrackType) {
        LastAppliedTrackType = type;
        const bool interfacility = type == Dravik_FlightTrackType_Interfacility;
        KV_Assert(type >= 0 && type < NumTrackTypes, "editor/ui/pages/Dravik_View_FlightTrack");
        (*DestinationSelector)->SetHidden(!interfacility);
        // The other kinds have a single selector, already named by the table's label, so the inner
        // labels are cleared.
        StartLabel->SetLabelText(interfacility ? "From:  " : "");
        DestinationLabel->SetLabelText(interfacility ? "To:  " : "");
        (*DestinationSelector)->InvalidateToResizeAnchor();
        StartLabel->InvalidateToResizeAnchor();
        DestinationLabel->InvalidateToResizeAnchor();
        // New texts and a shown or hidden selector change the widths inside the row, so it has to
        // be laid out again once its parts are invalidated.
        SelectorRow->RequestResize();
    }
    // Stands outside the test for a changed kind because the heading row depends on the start
    // selector, which can change while the kind stays the same.
    Rows.UpdateHiddenRows();
}

void Dravik_View_FlightTrack::SaveControls() {
    if (!GetEditedChunkAs<Dravik_Chunk_FlightTrack>() || !SegmentGrid)
        return;
    Dravik_RowsView::SaveControls();
    // The grid is placed by a callback and is not a declared row with a field, so it is saved by
    // its own call.
    SegmentGrid->Save();
}
