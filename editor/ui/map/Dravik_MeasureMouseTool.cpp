/*
 * Measures distance and heading between two points on the map. An initialization callback first
 * builds a toolbar face with four labels. A press on the map then runs a drag operation that draws
 * a cross at each end, refills the labels whenever its feedback is drawn, and puts the standard
 * toolbar face back at the end. The live labels and the report shown for a Shift press both take
 * their text from GetReportStrings, so the two agree. The label pointers and the row are
 * file-level state, set once by the installation.
 */
#include "Dravik_MeasureMouseTool.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_Toolbar.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StandardDragOperations.h"
#include "KVGIS_GeodesicSupport.h"
#include "KVPICxKVF_ToolbarButtons.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"
#include "KV_InitializationService.h"
#include "KV_ToString.h"

#include <cmath>

namespace {

constexpr const char *SourceFile = "editor/ui/map/Dravik_MeasureMouseTool";
// Each cross runs from 1 to 9 pixels around its point; the joining line keeps 12 pixels free at
// each end and is drawn only for ends more than twice that apart.
constexpr int32_t CrossGap = 1;
constexpr int32_t CrossReach = 9;
constexpr double JoiningLineMargin = 12;
constexpr double ShortestJoiningLine = 2 * JoiningLineMargin;
// The columns' size requests, so that the location column gets twice the distance column's width.
constexpr KVF_Coordinate DistanceColumnWidth = 0x10000000;
constexpr KVF_Coordinate LocationColumnWidth = 0x20000000;
constexpr uint32_t ColumnSizeModificationFlags = 25;
// The degree sign in the Windows-1252 code page the editor shows its texts in.
const char DegreeSign[] = "\xB0";

// Serves as a key by its address, not its value; adding, selecting and querying the face must all
// use the address of this one variable.
const char MouseMeasureToolbarFaceID = 0;

// The order must match the strings returned by GetReportStrings, because line i is written into
// label i. The order on screen is set separately in InstallRealtimeInfoDisplay.
enum LabelIndex { LocationP1 = 0, LocationP2 = 1, Distance = 2, Heading = 3 };
std::array<KVF_StoredLabelGlyph *, 4> RealtimeLabels{};
KVF_RowGlyph *RealtimeInfoDisplay = nullptr;

const KVR_Cursor &GetMeasureCursor(bool dragging) {
    static const KVR_Cursor regular(KV_String("Dravik_RegularMeasureToolCursor"));
    static const KVR_Cursor draggingCursor(KV_String("Dravik_DraggingMeasureToolCursor"));
    return dragging ? draggingCursor : regular;
}

// Rounds to the nearest pixel, with halves going to the lower value: 7.5 gives 7, 7.6 gives 8 and
// -7.5 gives -8.
int32_t RoundHalfDown(double v) {
    return static_cast<int32_t>(std::ceil(v - 0.5));
}

// Asserts that the toolbar face was installed and also returns the answer, so callers can skip the
// labels and the face when there is none.
bool RealtimeInfoDisplayExists() {
    KV_AssertText(RealtimeInfoDisplay, "RealtimeInfoDisplay", SourceFile);
    return RealtimeInfoDisplay != nullptr;
}

// One measurement in progress. The base class tracks the two end points in screen pixels; this
// class replaces its drawing and cursor and switches the toolbar face. The glyph pointer is needed
// to turn the pixels into map coordinates.
class Dravik_MeasureMouseToolDragOperation : public KVF_LineDragOperation {
public:
    Dravik_MeasureMouseToolDragOperation(Dravik_GISPictureGlyph *glyph, const KV_Rectangle<int32_t> &clip)
        : KVF_LineDragOperation(glyph, 1, clip, Arrowheads_None, 0, KVF_LineDragCallback()), Glyph(glyph) {
        // A click that does not move starts the measurement; the next click ends it.
        ClickDragAllowed = true;
    }
    ~Dravik_MeasureMouseToolDragOperation() override = default;

    // The base class's drawing is not called, so only the crosses and the shortened joining line
    // appear. Updating the labels here keeps the figures in step with the line being drawn.
    void DrawFeedback(KVF_DragOperationDrawingContext &context) override {
        UpdateRealtimeInfoDisplay();
        for (const Dravik_MeasureMouseTool_FeedbackLine &line :
             Dravik_MeasureMouseTool_GetFeedbackLines(GetBeginningLineLocation(), GetEndingLineLocation()))
            context.DrawLine(line.From, line.To, 1);
    }
    KVR_Cursor GetCursor() override { return GetMeasureCursor(true); }
    void StartDrag() override {
        KVF_LineDragOperation::StartDrag();
        if (RealtimeInfoDisplayExists())
            Dravik_GetMainToolbar()->SelectFace(&MouseMeasureToolbarFaceID);
    }
    // Runs for a cancelled drag as well, so the toolbar does not stay on the measuring face.
    void FinishDrag(bool canceled) override {
        KVF_LineDragOperation::FinishDrag(canceled);
        if (RealtimeInfoDisplayExists())
            Dravik_GetMainToolbar()->SelectStandardFace();
    }

private:
    void UpdateRealtimeInfoDisplay() {
        if (!RealtimeInfoDisplayExists())
            return;
        const std::array<KV_String, 4> lines = Dravik_MeasureMouseTool::GetReportStrings(
            GetBeginningLineLocation(), GetEndingLineLocation(), *Glyph);
        for (size_t i = 0; i < lines.size(); ++i)
            if (RealtimeLabels[i]->GetLabelText() != lines[i])
                RealtimeLabels[i]->SetLabelText(lines[i]);
    }

    Dravik_GISPictureGlyph *Glyph;
};

// Stacks two labels and gives the column the requested width. The requests are far larger than any
// toolbar, so what matters is their ratio of 1 to 2.
KVF_Glyph *SizedColumn(KVF_StoredLabelGlyph *top, KVF_StoredLabelGlyph *bottom, KVF_Coordinate width) {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space2).y);
    column->AddToBottom(top);
    column->AddToBottom(bottom);
    auto *sized = new KVF_DesiredSizeModificationGlyph(column, ColumnSizeModificationFlags);
    sized->SetHorizontalDesiredSize(width, 0, width);
    return sized;
}

void InstallRealtimeInfoDisplay() {
    // The labels must exist before the columns below are built from them.
    for (KVF_StoredLabelGlyph *&label : RealtimeLabels)
        label = new KVF_StoredLabelGlyph(KV_String());
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Bottom);
    row->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).x);
    row->AddToEnd(SizedColumn(RealtimeLabels[Distance], RealtimeLabels[Heading], DistanceColumnWidth));
    row->AddToEnd(SizedColumn(RealtimeLabels[LocationP1], RealtimeLabels[LocationP2], LocationColumnWidth));
    RealtimeInfoDisplay = row;
    KVF_ToolbarGlyph *toolbar = Dravik_GetMainToolbar();
    toolbar->AddFace(&MouseMeasureToolbarFaceID);
    toolbar->AddClient(row);
    // Leaves the toolbar on its standard face; the measuring face appears only while a drag runs.
    toolbar->SelectStandardFace();
}

void Dravik_MeasureMouseTool_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    // Other stages are ignored, so the labels are created at the global stage only.
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        InstallRealtimeInfoDisplay();
}

// Static initialization does no more than register the callback. The glyphs and the main toolbar
// are touched later, when the service reports its global stage.
const bool Registered = [] {
    KV_InitializationService::Register(&Dravik_MeasureMouseTool_InitializationServiceCallback);
    return true;
}();

} // namespace

// Every caller gets the same object, made on the first call; callers must not delete it.
Dravik_MeasureMouseTool *Dravik_MeasureMouseTool::GetTheMeasureTool() {
    static Dravik_MeasureMouseTool tool;
    return &tool;
}

Dravik_MeasureMouseTool::~Dravik_MeasureMouseTool() = default;

bool Dravik_MeasureMouseTool::HandleMouseLeftDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double>, bool shift,
                                                  bool, bool) {
    // A picture glyph that is not the editor's map is refused with false, because the measurement
    // needs the map's coordinate conversions.
    auto *map = dynamic_cast<Dravik_GISPictureGlyph *>(glyph);
    if (!map)
        return false;
    // Limits the feedback to the part of the map's border rectangle that lies on the screens, in
    // screen coordinates like the drag's points.
    const KV_Rectangle<int32_t> clip =
        KV_Intersection(map->GlyphToScreen(map->GetBorderRect()), KVF_GetVirtualScreenArea());
    Dravik_MeasureMouseToolDragOperation drag(map, clip);
    // Returns when the drag is over, so the end points read below are the final ones. The value of
    // shift is the one from the initial press.
    KVF_PerformDraggingOperation(drag);
    if (shift) {
        const std::array<KV_String, 4> lines =
            GetReportStrings(drag.GetBeginningLineLocation(), drag.GetEndingLineLocation(), *map);
        KVF_SimpleTextReportDialogBox report(lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3],
                                             "Measurement Tool Report", 0);
        report.Run();
    }
    return true;
}

bool Dravik_MeasureMouseTool::HandleMouseLeftDoubleClick(KVPICxKVF_PictureGlyph *glyph,
                                                         KV_Point<double> point, bool shift, bool control,
                                                         bool alt) {
    // A quick second press arrives as a double click; treating it as a plain press lets it start a
    // measurement too.
    return HandleMouseLeftDown(glyph, point, shift, control, alt);
}

bool Dravik_MeasureMouseTool::HandleMouseSetCursor(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool,
                                                   bool) {
    KVR_Cursor::SetCursor(GetMeasureCursor(false));
    return true;
}

std::array<KV_String, 4> Dravik_MeasureMouseTool::GetReportStrings(KV_Point<int32_t> p1, KV_Point<int32_t> p2,
                                                                   const Dravik_GISPictureGlyph &glyph) {
    // Only the assertion matters here; the strings are made without the display.
    RealtimeInfoDisplayExists();
    Dravik_Case &current = *Dravik_GetCurrentCase();
    const KVGIS_CoordinateSystem plane = Dravik_GetPlaneCoordinateSystem(current);
    // Screen pixels go to client coordinates and then into the case's plane system, in which
    // distance and heading are computed.
    const KV_Point<double> g1 = glyph.ClientToGeographic(glyph.ScreenToClient(p1), plane);
    const KV_Point<double> g2 = glyph.ClientToGeographic(glyph.ScreenToClient(p2), plane);
    double distance = 0, trueHeading = 0;
    KVGIS_ComputeDistanceAndHeading(g1, g2, plane, distance, trueHeading);
    const double magneticHeading = Dravik_TrueHeadingToMagneticHeading(trueHeading, current);
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(current);
    // Without a metrics chunk the locations are shown in plane coordinates and the distance as a
    // bare number with no unit.
    const KVGIS_CoordinateSystem display = metrics ? metrics->GetCurrentCoordinateSystem() : plane;
    const KV_String distanceText =
        metrics ? metrics->GetUnits_LongDistance().Format(distance, true) : KV_ToString(distance);
    return {"Location, P1: " + display.Format(g1, plane), "Location, P2: " + display.Format(g2, plane),
            "Distance, P1 to P2: " + distanceText,
            Dravik_MeasureMouseTool_FormatHeadings(magneticHeading, trueHeading)};
}

void Dravik_AddMeasureToolButton(KVF_ToolbarGlyph *toolbar) {
    KVPICxKVF_ToolbarButtons::AddMouseToolButton(toolbar, Dravik_MeasureMouseTool::GetTheMeasureTool(),
                                                 "Dravik_MeasureTool_ToolbarButton", "Measurement Tool",
                                                 "Dravik_MouseTool_Measurement_id");
}

double Dravik_MeasureMouseTool_RoundHeading(double heading) {
    return Dravik_RoundDegrees(heading, 2);
}

KV_String Dravik_MeasureMouseTool_FormatHeadings(double magneticHeading, double trueHeading) {
    return "Heading, P2 from P1: " + KV_ToString(Dravik_MeasureMouseTool_RoundHeading(magneticHeading)) +
           DegreeSign + " mag,  " + KV_ToString(Dravik_MeasureMouseTool_RoundHeading(trueHeading)) +
           DegreeSign + " true";
}

std::vector<Dravik_MeasureMouseTool_FeedbackLine>
Dravik_MeasureMouseTool_GetFeedbackLines(KV_Point<int32_t> p1, KV_Point<int32_t> p2) {
    using P = KV_Point<int32_t>;
    std::vector<Dravik_MeasureMouseTool_FeedbackLine> lines;
    // Four arms around each end, leaving the point itself free: for p = (100, 100) the right arm
    // runs from (101, 100) to (109, 100).
    for (const P &p : {p1, p2})
        for (const P &d : {P(-1, 0), P(1, 0), P(0, -1), P(0, 1)})
            lines.push_back({P(p.x + CrossGap * d.x, p.y + CrossGap * d.y),
                             P(p.x + CrossReach * d.x, p.y + CrossReach * d.y)});
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double length = std::hypot(dx, dy);
    // The length test also keeps the division below from meeting zero. From (0, 0) to (48, 0), f
    // is 12 / 48 = 0.25 and the line runs from x 12 to 36; at a length of exactly 24 there is no
    // line.
    if (length > ShortestJoiningLine) {
        const double f = JoiningLineMargin / length;
        lines.push_back({P(RoundHalfDown(p1.x + f * dx), RoundHalfDown(p1.y + f * dy)),
                         P(RoundHalfDown(p1.x + (1 - f) * dx), RoundHalfDown(p1.y + (1 - f) * dy))});
    }
    return lines;
}

// An index outside 0 to 3 gives null, and so does a valid one before the toolbar face is
// installed.
KVF_StoredLabelGlyph *Dravik_MeasureMouseTool_GetRealtimeLabel(int index) {
    return index >= 0 && index < 4 ? RealtimeLabels[size_t(index)] : nullptr;
}

const void *Dravik_MeasureMouseTool_GetToolbarFaceID() {
    return &MouseMeasureToolbarFaceID;
}
