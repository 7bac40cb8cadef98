/*
 * Draws a flight profile on the map and handles the mouse on its points and labels. Drawing
 * displaces the profile's track, draws dispersion boundaries and path, then puts arrows and labels
 * at the points' distances along that path. While drawing, it registers a handle for each point
 * and each drawn label when the context has a selection manager, giving it the profile id, the
 * point index and the geometry just used. The handles look the profile up again by id, change its
 * segment array between a before and an after notification, and then select the point. Label drags
 * keep their working data in static holders shared by all label handles.
 */
#include "Dravik_DrawFlightProfile.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Altitude.h"
#include "Dravik_CanvasDamageAccessor.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_DrawFlightTrack.h"
#include "Dravik_DrawPointSupport.h"
#include "Dravik_DrawTables.h"
#include "Dravik_FlightDispersionBoundary.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_Model.h"
#include "Dravik_ObjectOptionsDialogBox.h"
#include "Dravik_Orvat.h"
#include "Dravik_Picture.h"
#include "Dravik_StringSymbolReplacers.h"
#include "Dravik_UserInterfaceMessages.h"

#include "KVCG_TurtleCursor.h"
#include "KVPIC_Arrowhead.h"
#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const char *const SourceFile = "editor/ui/map/Dravik_DrawFlightProfile";

// Added to a point's path distance to find a second location, from which the arrow takes its
// direction.
constexpr double ArrowLookAhead = 0.1;
constexpr double ArrowOuterAngle = 25;
constexpr double ArrowInnerAngleAsOuter = -99999;
// The candidate directions and distances for a label that is placed automatically.
constexpr double LabelDirections[] = {0, 45, 90, 135, 180, 225, 270, 315};
constexpr double LabelDistances[] = {8, 12, 18, 24, 32, 40};
constexpr double LabelHandleMargin = 1.5;
// How far, on the canvas, a segment's own closest approach may lie from the whole path's and still
// be a pass of the track under the mouse.
constexpr double SamePlaceOnCanvas = 8.0;

// A point is named by its index, so after points are added or removed a key stands for whichever
// point now has that index. The label handle appends a suffix to keep its key apart from the
// point's.
KV_String PointKey(const KV_UID &profileId, int32_t index) {
    KV_StringStream key;
    key << profileId.GetTextRepresentation() << "~Segment~" << index;
    return key;
}

// Null when the profile is in no case, its track is not found, or the track has no runway or pad
// set. Callers treat all three as having no path to show.
const Dravik_Chunk_FlightTrack *GetDrawnTrack(const Dravik_Chunk_FlightProfile &profile) {
    Dravik_Case *aCase = profile.GetContainingCase();
    if (!aCase)
        return nullptr;
    const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(profile.GetFlightTrack(), *aCase);
    return track && track->IsRunwayOrPadSet() ? track : nullptr;
}

// Point distances are measured along this displaced path, so drawing, home view and point dragging
// all have to use it rather than the track's undisplaced one.
Dravik_PathProperties GetDisplacedPath(const Dravik_Chunk_FlightProfile &profile,
                                       const Dravik_Chunk_FlightTrack &track) {
    return track.GetDisplacedPathProperties(profile.GetDisplacement_Takeoff(),
                                            profile.GetDisplacement_Landing());
}

void DrawArrowhead(const Dravik_ChunkDrawContext &context, const Dravik_PathProperties &path, double distance,
                   bool inbound, const KVPIC_ArrowheadOptions &options) {
    // The direction is taken between two canvas positions, not plane positions, so that the arrow
    // agrees with the line as it appears. On an inbound track the half turn makes it face toward
    // smaller path distances.
    const KVPIC_Point p = context.PlaneToCanvas(path.GetCursorFromPathDistance(distance).GetLocation());
    const KVPIC_Point ahead =
        context.PlaneToCanvas(path.GetCursorFromPathDistance(distance + ArrowLookAhead).GetLocation());
    KVCG_TurtleCursor turtle(p, 0, false);
    turtle.TurnToFacePoint(ahead, 0);
    KVPIC_CanvasDrawArrowhead(context.Canvas.GetPictureCanvas(), p, turtle.GetHeading() + (inbound ? 180 : 0),
                              options);
}

// The point's label, its symbols replaced, each line without trailing blanks.
KV_String GetLabelText(const Dravik_Chunk_FlightProfile &profile, int32_t index,
                       const Dravik_Chunk_PlotOptions &plot) {
    const KV_String pattern =
        Dravik_GetFlightProfileLabelTemplate(profile, profile.GetSegments()[index], plot);
    // An empty template means that the point has no label; DrawLabel then draws nothing.
    if (pattern.IsEmpty())
        return pattern;
    Dravik_StringSymbolReplacers_FlightProfileSegmentContext replacer(profile.GetInstanceId(), index);
    return KV_StringSubs::StripWhiteSpace(replacer.Process(pattern), Strip_Trailing,
                                          KV_StringSubs::StripMode_Multiline);
}

void DrawLabel(const Dravik_ChunkDrawContext &context, const Dravik_Chunk_FlightProfile &profile,
               const Dravik_PathProperties &path, int32_t index) {
    const Dravik_Chunk_PlotOptions &plot = *context.PlotOptions;
    const Dravik_FlightProfileSegment &point = profile.GetSegments()[index];
    KVPIC_Canvas &canvas = context.Canvas.GetPictureCanvas();
    canvas.SetDrawingColor(plot.GetFlightProfiles_CalloutColor());
    canvas.SetLineWidthInMillimeters(plot.GetFlightProfiles_CalloutWidth());
    const KV_String text = GetLabelText(profile, index, plot);
    // Leaving here also skips the handle, so a point without label text offers no label to select
    // or drag.
    if (text.IsEmpty())
        return;
    const KVPIC_Point anchor =
        context.PlaneToCanvas(path.GetCursorFromPathDistance(point.GetDistance()).GetLocation());
    KVPIC_CalloutDrawInformation info;
    if (point.GetLabelLocation() == Dravik_FlightProfileSegment::LabelLocation_Default) {
        KVPIC_CalloutComputeBestRelativeLocationOptionsType options;
        options.ClearDirections();
        options.ClearDistances();
        for (double direction : LabelDirections)
            options.AddDirection(direction);
        for (double distance : LabelDistances)
            options.AddDistance(distance);
        // Needs a damage accessor, which the context may lack; DrawPoints returns before any label
        // is drawn in that case.
        info = KVPIC_CalloutDrawInBestLocation(canvas, text, anchor, *context.DamageAccessor, options);
    } else if (point.GetLabelLocation() == Dravik_FlightProfileSegment::LabelLocation_Manual) {
        // The direction is stored as a heading and converted for the callout. The label drag
        // converts the other way with KV_MathToHeading, and the two must stay a pair or a dropped
        // label would jump.
        info = KVPIC_CalloutDraw(
            canvas, text, anchor,
            KVPIC_CalloutRelativeLocation(KV_HeadingToMath(point.GetManualLabelLocation_Direction()),
                                          point.GetManualLabelLocation_Distance(),
                                          KVPIC_CalloutRelativeLocation::Attachment_Automatic));
    } else {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    // Without a selection manager the label is drawn but cannot be picked.
    if (!context.SelectionManager)
        return;
    auto *handle = context.SelectionManager->AccessObject<Dravik_FlightProfileLabelSelectableObject>(
        PointKey(profile.GetInstanceId(), index) + "~LabelPosition");
    // The area is computed from the same text and placement as the callout just drawn, so the
    // handle covers what the user sees, plus a margin.
    handle->SetArea(KVPIC_GetCalloutDrawLabelAreaInCanvasCoords(canvas, text, info, LabelHandleMargin));
    // The handle also needs the placement itself: its anchor and label points are where a drag
    // starts from.
    handle->SetParameters(profile.GetInstanceId(), index, info);
}

// Works in two ways. Without a damage accessor it draws arrows only, and only for annotation
// priority. With one it draws arrows and labels and, if there is a selection manager, sets up the
// point handles.
void DrawPoints(const Dravik_ChunkDrawContext &context, const Dravik_Chunk_FlightProfile &profile,
                const Dravik_Chunk_FlightTrack &track, const Dravik_PathProperties &path) {
    const Dravik_Chunk_PlotOptions &plot = *context.PlotOptions;
    KVPIC_Canvas &canvas = context.Canvas.GetPictureCanvas();
    KVPIC_ArrowheadOptions arrow = KVPIC_DefaultArrowheadOptions;
    arrow.SetSize(plot.GetFlightProfiles_ArrowSize());
    arrow.SetAngle(ArrowOuterAngle, ArrowInnerAngleAsOuter);
    const bool inbound = Dravik_PlaneInbound(track.GetFlightTrackType());
    const Dravik_Chunk_FlightProfile::SegmentArray &points = profile.GetSegments();
    const int32_t n = points.GetNumElements();
    // Called before every arrow in the main loop because DrawLabel changes the drawing colour and
    // line width for its callout. The arrows-only branch draws no labels, so there one call is
    // enough.
    const auto setArrowPen = [&] {
        canvas.SetDrawingColor(Dravik_ChooseMapColor(context, plot.GetFlightProfiles_ArrowColor_Editing(),
                                                     plot.GetFlightProfiles_ArrowColor_Normal(),
                                                     plot.GetFlightProfiles_ArrowColor_Background()));
        canvas.SetLineWidthInMillimeters(plot.GetFlightProfiles_ArrowLineWidth());
    };
    if (!context.DamageAccessor) {
        if (context.PlotPriority != Dravik_PlotPriority_Annotation || !plot.GetFlightProfiles_ShowArrows())
            return;
        setArrowPen();
        for (int32_t i = 0; i < n; ++i)
            DrawArrowhead(context, path, points[i].GetDistance(), inbound, arrow);
        return;
    }
    // Manual labels first, so that the automatic ones are placed around them.
    for (int32_t i = 0; i < n; ++i) {
        const double distance = points[i].GetDistance();
        // Handles are set up even when arrows and labels are both hidden, so the points can still
        // be picked on the path.
        if (context.SelectionManager) {
            auto *handle = context.SelectionManager->AccessObject<Dravik_FlightProfilePointSelectableObject>(
                PointKey(profile.GetInstanceId(), i));
            handle->SetPointArea(
                context.PlaneToCanvas(path.GetCursorFromPathDistance(distance).GetLocation()));
            // The handle gets the path used for drawing, so that a drag follows the same line the
            // point was drawn on.
            handle->SetParameters(profile.GetInstanceId(), i, path);
        }
        if (plot.GetFlightProfiles_ShowArrows()) {
            setArrowPen();
            DrawArrowhead(context, path, distance, inbound, arrow);
        }
        if (plot.GetFlightProfiles_ShowLabels() &&
            points[i].GetLabelLocation() == Dravik_FlightProfileSegment::LabelLocation_Manual)
            DrawLabel(context, profile, path, i);
    }
    // Takes exactly the points the first loop left unlabelled. Merging the two loops would let an
    // automatic label settle where a later manual one has to go.
    for (int32_t i = 0; i < n; ++i)
        if (plot.GetFlightProfiles_ShowLabels() &&
            points[i].GetLabelLocation() != Dravik_FlightProfileSegment::LabelLocation_Manual)
            DrawLabel(context, profile, path, i);
}

// The profile in the current case, and whether the index names one of its points.
Dravik_Chunk_FlightProfile *GetProfileWithPoint(const KV_UID &profileId, int32_t index) {
    // Handles hold only an id and an index, so the profile is looked up again for each action. A
    // current case is required. Callers must test for null, which is returned after the assertion
    // when the profile is gone or the index is out of range.
    Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(profileId, *Dravik_GetCurrentCase());
    KV_AssertText(profile, "FlightProfile", SourceFile);
    if (!profile)
        return nullptr;
    const int32_t n = profile->GetSegments().GetNumElements();
    KV_AssertText(index >= 0 && index < n, "Index >= 0 and Index < N", SourceFile);
    return index >= 0 && index < n ? profile : nullptr;
}

// The last argument tells a request to edit the point from a plain selection.
void SelectPoint(const KV_UID &profileId, int32_t index, bool edit) {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(profileId, index, edit);
}

} // namespace

KV_String Dravik_GetFlightProfileLabelTemplate(const Dravik_Chunk_FlightProfile &profile,
                                               const Dravik_FlightProfileSegment &point,
                                               const Dravik_Chunk_PlotOptions &plot) {
    // Only the default method goes on to the choice by aircraft; the others return at once. The
    // result is a template, not the final text: GetLabelText replaces symbols such as
    // {SequenceLetter} afterwards.
    switch (point.GetLabelTextMethod()) {
    case Dravik_FlightProfileSegment::LabelTextMethod_Default:
        break;
    case Dravik_FlightProfileSegment::LabelTextMethod_None:
        return KV_String();
    case Dravik_FlightProfileSegment::LabelTextMethod_SequenceLetter:
        return KV_String("{SequenceLetter}");
    case Dravik_FlightProfileSegment::LabelTextMethod_Manual:
        return point.GetManualLabelText();
    default:
        KV_AssertFailed("false", SourceFile);
        return KV_String();
    }
    // Substitutions are resolved first, since the tests below must see the aircraft that is really
    // meant.
    const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(profile.GetAircraft());
    if (Dravik_IsKaldoAircraft_Flyover(aircraft))
        return plot.GetFlightProfiles_LabelText_Kaldo();
    if (Dravik_IsOrvatAircraft_Flyover(aircraft)) {
        switch (Dravik_Orvat_GetAircraftInfo(aircraft).AircraftCategory) {
        case Dravik_Orvat_AircraftCategory_Helicopter:
            return plot.GetFlightProfiles_LabelText_Orvat_Helicopter();
        case Dravik_Orvat_AircraftCategory_TiltRotor:
            return plot.GetFlightProfiles_LabelText_Orvat_TiltRotor();
        case Dravik_Orvat_AircraftCategory_FixedWing:
            return plot.GetFlightProfiles_LabelText_Orvat_FixedWing();
        case Dravik_Orvat_AircraftCategory_FixedWingVectoredThrust:
            return plot.GetFlightProfiles_LabelText_Orvat_FixedWingVectoredThrust();
        default:
            KV_AssertFailed("false", SourceFile);
            return KV_String();
        }
    }
    // The helicopter test comes first, so an aircraft that passes both tests gets the helicopter
    // template.
    if (Dravik_IsTessamHelicopter_Flyover(aircraft))
        return plot.GetFlightProfiles_LabelText_TessamHelicopter();
    if (Dravik_IsTessamAircraft_Flyover(aircraft))
        return plot.GetFlightProfiles_LabelText_TessamFixedWing();
    // An aircraft that none of the tests recognises gets an empty template and therefore no
    // default label.
    return KV_String();
}

Dravik_BBox Dravik_GetFlightProfileDefaultHomeView(const Dravik_Chunk_FlightProfile *chunk) {
    const Dravik_Chunk_FlightTrack *track = GetDrawnTrack(*chunk);
    // With no track to frame, the view is centred on the origin and covers the default radius.
    if (!track)
        return Dravik_InsureBoundingBoxCoversMinRadius(Dravik_BBox(0, 0, 0, 0),
                                                       Dravik_GetDefaultMapContextRadius());
    Dravik_BBox box = Dravik_GetFlightTrackDefaultHomeView(track);
    const Dravik_PathProperties path = GetDisplacedPath(*chunk, *track);
    if (path.IsEmpty())
        return Dravik_InsureBoundingBoxCoversMinRadius(box, Dravik_GetDefaultMapContextRadius());
    // Safe to dereference because GetDrawnTrack has already returned null for a profile without a
    // case.
    Dravik_Case &aCase = *chunk->GetContainingCase();
    double widest = 0;
    const Dravik_Chunk_FlightProfile::SegmentArray &points = chunk->GetSegments();
    for (int32_t i = 0; i < points.GetNumElements(); ++i) {
        const Dravik_FlightProfileSegment &point = points[i];
        // Points above the height limit are left out of both the box and the widest dispersion, so
        // that they do not stretch the view.
        if (Dravik_GetHeight_AGL(point.GetAltitude(), aCase) >
            Dravik_GetMaxAGLHeightOfInterestingFlightProfilePoint())
            continue;
        box = KV_Union(box, path.GetCursorFromPathDistance(point.GetDistance()).GetLocation());
        widest = std::max({widest, point.GetLeftDispersionWidth(), point.GetRightDispersionWidth()});
    }
    // A negative inset grows the box. The largest width on either side of any counted point is
    // used all round: with 300 on the left and 500 on the right, each edge moves out by 500.
    if (chunk->UsesFlightDispersion())
        box.Inset(-widest);
    return box;
}

void Dravik_DrawFlightProfile(const Dravik_Chunk_FlightProfile *chunk,
                              const Dravik_ChunkDrawContext &context) {
    // The whole profile is drawn in the lines stage; the helpers below dereference the plot
    // options without testing them.
    if (context.DrawStage != KVPIC_DrawStage_Lines || !context.PlotOptions)
        return;
    const Dravik_Chunk_FlightTrack *track = GetDrawnTrack(*chunk);
    if (!track)
        return;
    const Dravik_PathProperties path = GetDisplacedPath(*chunk, *track);
    if (path.IsEmpty())
        return;
    const Dravik_Chunk_PlotOptions &plot = *context.PlotOptions;
    KVPIC_Canvas &canvas = context.Canvas.GetPictureCanvas();
    // Matched by the End call after DrawPoints. All early returns lie above this line, and a new
    // one below it would leave the clipping open.
    canvas.BeginClippingLinesFromTextAreas();

    // Drawn before the path, so that the path lies over the boundaries where they meet.
    if (plot.GetFlightProfiles_ShowDispersionBoundaries() && chunk->UsesFlightDispersion()) {
        canvas.SetDrawingColor(
            Dravik_ChooseMapColor(context, plot.GetFlightProfiles_DispersionBoundaries_Color_Editing(),
                                  plot.GetFlightProfiles_DispersionBoundaries_Color_Normal(),
                                  plot.GetFlightProfiles_DispersionBoundaries_Color_Background()));
        canvas.SetLineWidthInMillimeters(plot.GetFlightProfiles_DispersionBoundaries_LineWidth());
        for (Dravik_FlightDispersionSideType side :
             {Dravik_FlightDispersionSide_Left, Dravik_FlightDispersionSide_Right})
            canvas.CanvasDraw(context.PlaneToCanvas(
                Dravik_PreparePathLineForDrawing(chunk->GetFlightDispersionBoundaryLine(side))));
    }

    // The path takes the flight track colours and width, not settings of the profile's own.
    canvas.SetDrawingColor(Dravik_ChooseMapColor(context, plot.GetFlightTracks_Color_Editing(),
                                                 plot.GetFlightTracks_Color_Normal(),
                                                 plot.GetFlightTracks_Color_Background()));
    canvas.SetLineWidthInMillimeters(plot.GetFlightTracks_LineWidth());
    canvas.CanvasDraw(context.PlaneToCanvas(Dravik_PreparePathLineForDrawing(path.GetLine())));

    // Tables go only with a profile drawn as the single instance, and need both the damage
    // accessor and the line recorder.
    const bool single = context.PlotPriority == Dravik_PlotPriority_SingleInstance &&
                        context.DamageAccessor && context.PreciousLineRecorder;
    Dravik_DrawTables_SelectedCornerTablePositions positions;
    // The table positions are chosen before the labels are placed, but the tables are drawn last,
    // after line clipping has ended.
    if (single)
        positions =
            Dravik_DrawTables_SelectAutomaticallyPositionedTableLocations(context, chunk->GetInstanceId());

    // These text settings are for the labels in DrawPoints; DrawLabel itself sets only the
    // callout's line colour and width.
    canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Center);
    canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Center);
    canvas.SetTextColor(plot.GetFlightProfiles_LabelTextColor());
    canvas.SetFont(plot.GetFlightProfiles_LabelFont());
    DrawPoints(context, *chunk, *track, path);
    canvas.EndClippingLinesFromTextAreas();

    if (single)
        Dravik_DrawTables(context, chunk->GetInstanceId(), positions);
}

// ---- Point handle ----

void Dravik_FlightProfilePointSelectableObject::SetParameters(const KV_UID &profileId, int32_t segmentIndex,
                                                              const Dravik_PathProperties &path) {
    // Runs each time the point is drawn with a selection manager, so the index and path follow the
    // latest drawing, also in the middle of a drag.
    ProfileId = profileId;
    SegmentIndex = segmentIndex;
    Path = path;
}

void Dravik_FlightProfilePointSelectableObject::Edit() {
    SelectPoint(ProfileId, SegmentIndex, true);
}

void Dravik_FlightProfilePointSelectableObject::NoteSelection() {
    SelectPoint(ProfileId, SegmentIndex, false);
}

void Dravik_FlightProfilePointSelectableObject::NoteDeleteRequest() {
    // Nothing is removed here; the receiver of the message has to delete the point.
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(ProfileId, SegmentIndex);
}

void Dravik_FlightProfilePointSelectableObject::NoteLeftMouseDragBegin(KVPIC_Point) {
    const Dravik_Chunk_FlightProfile *profile = GetProfileWithPoint(ProfileId, SegmentIndex);
    // The starting distance is kept for a cancelled drag. CurrentDistance starts equal to it and
    // then follows the mouse, so that ComputeDistanceFromLocation knows which part of the path the
    // point is on.
    DragBeginDistance = profile ? profile->GetSegments()[SegmentIndex].GetDistance() : 0;
    CurrentDistance = DragBeginDistance;
}

void Dravik_FlightProfilePointSelectableObject::NoteLeftMouseDragMove(KVPIC_Point, KVPIC_Point current) {
    UpdateDistance(ComputeDistanceFromLocation(current), Dravik_UserAction_ChangeDataWhileDragging);
}

void Dravik_FlightProfilePointSelectableObject::NoteLeftMouseDragEnd(KVPIC_Point, KVPIC_Point end,
                                                                     bool cancelled) {
    // Cancelling writes the old distance back through the same update, this time as a finished
    // change rather than one made while dragging.
    UpdateDistance(cancelled ? DragBeginDistance : ComputeDistanceFromLocation(end),
                   Dravik_UserAction_ChangeData);
}

// Turns a mouse position into a path distance. Where the path crosses or runs over itself several
// distances fit, and the one nearest to CurrentDistance wins. If passes at 2000 and 9000 meet
// under the mouse and the point is at 8600, the differences are 6600 and 400, so it goes to 9000
// and does not jump to the other pass.
double Dravik_FlightProfilePointSelectableObject::ComputeDistanceFromLocation(KVPIC_Point point) {
    if (Path.IsEmpty())
        return CurrentDistance;
    const Dravik_Point q = Dravik_CanvasToPlane(point);
    // The closest place on the whole path is the reference. It is compared on the canvas, so the
    // tolerance means the same to the eye at any map scale.
    const Dravik_Point whole = Dravik_PlaneToCanvas(Path.GetClosestApproachInfo(q).Location);
    double best = std::numeric_limits<double>::max();
    double bestDifference = std::numeric_limits<double>::max();
    for (int32_t i = 0; i < Path.GetNumSegments(); ++i) {
        const auto s = Path.GetSegmentProperties(i).GetClosestApproachInfo(q);
        const Dravik_Point c = Dravik_PlaneToCanvas(s.Location);
        // Segments whose closest place is elsewhere on the canvas are not under the mouse and must
        // not win merely by having a similar path distance.
        if (std::hypot(c.x - whole.x, c.y - whole.y) > SamePlaceOnCanvas)
            continue;
        const double difference = std::abs(s.PathDistance - CurrentDistance);
        if (difference < bestDifference) {
            bestDifference = difference;
            best = s.PathDistance;
        }
    }
    KV_AssertText(best != std::numeric_limits<double>::max(),
                  "ClosestApproachInfo_BestMatch.PathDistance != KVLOW_NumericLimits<double>::MaxValue()",
                  SourceFile);
    // If no segment qualified, the point stays where it was.
    if (best == std::numeric_limits<double>::max())
        return CurrentDistance;
    // Remembered for the next mouse move, which lets the point travel through a crossing step by
    // step.
    CurrentDistance = best;
    return best;
}

void Dravik_FlightProfilePointSelectableObject::UpdateDistance(double distance,
                                                               Dravik_UserActionType action) {
    // The before and after notes must come in pairs, so the after note is sent even when the
    // profile is not found.
    Dravik_NoteUserAction_Before(action);
    if (Dravik_Chunk_FlightProfile *profile = GetProfileWithPoint(ProfileId, SegmentIndex)) {
        Dravik_Chunk_FlightProfile::SegmentArray points = profile->GetSegments();
        // The distance is held between the track's minimum and maximum, whatever the path gave.
        // The change is made in a local array and takes effect through SetSegments.
        points[SegmentIndex].SetDistance(
            std::max(Dravik_GetMinTrackDistance(), std::min(distance, Dravik_GetMaxTrackDistance())));
        profile->SetSegments(points);
    }
    Dravik_NoteUserAction_After(action);
    SelectPoint(ProfileId, SegmentIndex, false);
}

// ---- Label handle ----

Dravik_FlightProfileSegment &Dravik_FlightProfileLabelSelectableObject::GetOriginalProfileSpecificOptions() {
    // Static, so all label handles share this holder and its two companions below. Their contents
    // are valid for one drag at a time, from NoteLeftMouseDragBegin to its end.
    static Dravik_FlightProfileSegment holder;
    return holder;
}

Dravik_FlightProfileSegment &Dravik_FlightProfileLabelSelectableObject::GetSelectedProfileSpecificOptions() {
    static Dravik_FlightProfileSegment holder;
    return holder;
}

KVPIC_CalloutDrawInformation &Dravik_FlightProfileLabelSelectableObject::GetOriginalCalloutDrawInformation() {
    // Only a starting value; each drag overwrites it with the placement of the label being
    // dragged.
    static KVPIC_CalloutDrawInformation info{
        KVPIC_CalloutRelativeLocation(0, 10.0, KVPIC_CalloutRelativeLocation::Attachment_Automatic),
        KVPIC_Point(0, 0), KVPIC_Point(0, 0)};
    return info;
}

void Dravik_FlightProfileLabelSelectableObject::SetParameters(const KV_UID &profileId, int32_t segmentIndex,
                                                              const KVPIC_CalloutDrawInformation &info) {
    ProfileId = profileId;
    SegmentIndex = segmentIndex;
    // Replaced at every redraw, including those during a drag, which is why a drag works from its
    // own saved placement.
    DrawInformation = info;
}

void Dravik_FlightProfileLabelSelectableObject::Edit() {
    // The point is selected before the dialog opens on it, and again once the dialog call returns.
    SelectPoint(ProfileId, SegmentIndex, false);
    Dravik_DisplayObjectSpecificOptionsDialogBox_OptionsType options;
    options.InitialPage = 2;
    options.InitialPointIndex = SegmentIndex;
    Dravik_DisplayObjectOptionsDialogBox(options);
    SelectPoint(ProfileId, SegmentIndex, false);
}

void Dravik_FlightProfileLabelSelectableObject::NoteSelection() {
    SelectPoint(ProfileId, SegmentIndex, false);
}

void Dravik_FlightProfileLabelSelectableObject::NoteDeleteRequest() {
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(ProfileId, *Dravik_GetCurrentCase());
    // Tests the index quietly, where GetProfileWithPoint would raise an assertion.
    if (profile && SegmentIndex >= 0 && SegmentIndex < profile->GetSegments().GetNumElements()) {
        Dravik_Chunk_FlightProfile::SegmentArray points = profile->GetSegments();
        // Deleting a label only switches the point's label text off; the point itself stays in the
        // profile.
        points[SegmentIndex].SetLabelTextMethod(Dravik_FlightProfileSegment::LabelTextMethod_None);
        profile->SetSegments(points);
    }
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
    SelectPoint(ProfileId, SegmentIndex, false);
}

void Dravik_FlightProfileLabelSelectableObject::NoteLeftMouseDragBegin(KVPIC_Point) {
    const Dravik_Chunk_FlightProfile *profile = GetProfileWithPoint(ProfileId, SegmentIndex);
    // When the profile or point is gone, the moves and the end of this drag are ignored.
    Dragging = profile != nullptr;
    if (!profile)
        return;
    const Dravik_FlightProfileSegment &point = profile->GetSegments()[SegmentIndex];
    // Two sets of the point's map options are kept: the original one to restore on cancel, the
    // selected one to be changed as the mouse moves.
    GetOriginalProfileSpecificOptions().SetMapOptions(point);
    GetSelectedProfileSpecificOptions().SetMapOptions(point);
    GetOriginalCalloutDrawInformation() = DrawInformation;
}

void Dravik_FlightProfileLabelSelectableObject::LeftMouseDrag_UpdateSelectedProfileSpecificOptions(
    KVPIC_Point start, KVPIC_Point current) {
    const KVPIC_CalloutDrawInformation &original = GetOriginalCalloutDrawInformation();
    // The whole mouse movement since the start is added to the label's original position, so
    // redraws and rounding during the drag do not add up. With the anchor at (100, 100), the label
    // at (103, 104) and a movement of (3, 4), the label comes to (106, 108), at distance 10.
    const KVPIC_Point text = original.LabelPoint + (current - start);
    const KVPIC_Point anchor = original.AnchorPoint;
    KVCG_TurtleCursor turtle(anchor, 0, false);
    // A label exactly on its anchor has no direction, so the turtle keeps its initial heading of
    // 0.
    if (text.x != anchor.x || text.y != anchor.y)
        turtle.TurnToFacePoint(text, 0);
    Dravik_FlightProfileSegment &selected = GetSelectedProfileSpecificOptions();
    // Dragging turns an automatically placed label into a manual one, or the next drawing would
    // place it afresh.
    selected.SetLabelLocation(Dravik_FlightProfileSegment::LabelLocation_Manual);
    selected.SetManualLabelLocation_Distance(std::hypot(text.x - anchor.x, text.y - anchor.y));
    selected.SetManualLabelLocation_Direction(KV_MathToHeading(turtle.GetHeading()));
}

void Dravik_FlightProfileLabelSelectableObject::NoteLeftMouseDragMove(KVPIC_Point start,
                                                                      KVPIC_Point current) {
    if (!Dragging)
        return;
    LeftMouseDrag_UpdateSelectedProfileSpecificOptions(start, current);
    UpdateSegmentMapOptions(GetSelectedProfileSpecificOptions(), Dravik_UserAction_ChangeDataWhileDragging);
}

void Dravik_FlightProfileLabelSelectableObject::NoteLeftMouseDragEnd(KVPIC_Point start, KVPIC_Point end,
                                                                     bool cancelled) {
    if (!Dragging)
        return;
    Dragging = false;
    if (cancelled) {
        // Restores the label's location mode too, so a label that was placed automatically before
        // the drag is so again.
        UpdateSegmentMapOptions(GetOriginalProfileSpecificOptions(), Dravik_UserAction_ChangeData);
        return;
    }
    // Computed again from the end position, which need not be that of the last move.
    LeftMouseDrag_UpdateSelectedProfileSpecificOptions(start, end);
    UpdateSegmentMapOptions(GetSelectedProfileSpecificOptions(), Dravik_UserAction_ChangeData);
}

void Dravik_FlightProfileLabelSelectableObject::UpdateSegmentMapOptions(
    const Dravik_FlightProfileSegment &mapOptions, Dravik_UserActionType action) {
    Dravik_NoteUserAction_Before(action);
    if (Dravik_Chunk_FlightProfile *profile = GetProfileWithPoint(ProfileId, SegmentIndex)) {
        Dravik_Chunk_FlightProfile::SegmentArray points = profile->GetSegments();
        // Must go through SetMapOptions: the holders were filled only that way, so assigning one
        // to the point would overwrite its distance and other profile data with the holder's.
        points[SegmentIndex].SetMapOptions(mapOptions);
        profile->SetSegments(points);
    }
    Dravik_NoteUserAction_After(action);
    SelectPoint(ProfileId, SegmentIndex, false);
}
