/*
 * Measures between two points that the user drags out over a plot, showing the result live in a
 * toolbar face and, on request, in a dialog. A press runs a drag operation to its end; at each
 * redraw the operation turns its two screen points into four report strings, puts them into the
 * shared labels and draws crosses and a joining line. The labels and their toolbar face are made
 * once at global initialization, and the drag merely switches to that face and back. The report
 * strings and the feedback lines come from free functions that change no shared state, so the
 * dialog and the live labels use the same computation.
 */
#include "Lumara_MeasureMouseTool.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StandardDragOperations.h"
#include "KVF_ToolbarGlyph.h"
#include "KVGIS_GeodesicSupport.h"
#include "KVPICxKVF_ToolbarButtons.h"
#include "KVR_Cursor.h"
#include "KV_InitializationService.h"
#include "KV_ToString.h"
#include "Lumara_DisplayCoordinateSystem.h"
#include "Lumara_PhysicalUnits.h"
#include "Lumara_Picture.h"
#include "Lumara_Plot.h"
#include "Lumara_Toolbar.h"

#include <cmath>

namespace {

// The cross at each end runs from 1 to 9 pixels from the point; the joining line keeps 12 pixels
// free around each end and is drawn only for ends more than twice that apart.
constexpr int32_t CrossGap = 1;
constexpr int32_t CrossReach = 9;
constexpr double JoiningLineMargin = 12;
constexpr double ShortestJoiningLine = 2 * JoiningLineMargin;
// The size requests of the read-out's columns, so that the location column gets twice the width.
constexpr KVF_Coordinate DistanceColumnWidth = 268435456; // 2 to the 28th
constexpr KVF_Coordinate LocationColumnWidth = 536870912; // 2 to the 29th
constexpr uint32_t ColumnSizeModificationFlags = 25;

// Serves as an identifier by its address, not its value. Adding the face, selecting it and
// returning its ID must all use this one object; a copy holding the same 0 would be a different
// ID.
const char MouseMeasureToolbarFaceID = 0;

// The labels keep the order of the report strings, so index i in one is index i in the other. All
// pointers are null until the display is installed.
struct RealtimeDisplay {
    KVF_RowGlyph *Row = nullptr;
    std::array<KVF_StoredLabelGlyph *, 4> Labels{};
};
RealtimeDisplay TheDisplay;

// The cursor is constructed at the first call, not during static initialization, and is then kept
// for later calls.
const KVR_Cursor &RegularCursor() {
    static const KVR_Cursor cursor(KV_String("Lumara_RegularMeasureToolCursor"));
    return cursor;
}
const KVR_Cursor &DraggingCursor() {
    static const KVR_Cursor cursor(KV_String("Lumara_DraggingMeasureToolCursor"));
    return cursor;
}

// Halves go downward, as the feedback's pixels are placed.
int32_t RoundHalfDown(double v) {
    // For example, 2.5 gives ceil(2.0) = 2, 2.6 gives ceil(2.1) = 3, and -2.5 gives ceil(-3.0) =
    // -3.
    return static_cast<int32_t>(std::ceil(v - 0.5));
}

// Extends the line drag with the live read-out. The glyph pointer is borrowed and must outlive the
// operation, which holds here because the drag is a local of the mouse handler that received the
// glyph.
class Lumara_MeasureMouseToolDragOperation : public KVF_LineDragOperation {
public:
    Lumara_MeasureMouseToolDragOperation(LumaraGISPictureGlyph *glyph, const KV_Rectangle<int32_t> &clip)
        : KVF_LineDragOperation(glyph, 1, clip, Arrowheads_None, 0, KVF_LineDragCallback()), Glyph(glyph) {}
    ~Lumara_MeasureMouseToolDragOperation() override = default;

    // Besides drawing, this is where the read-out is refreshed, so the labels follow the line
    // without a separate callback.
    void DrawFeedback(KVF_DragOperationDrawingContext &context) override {
        const std::array<KV_String, 4> lines = Lumara_MeasureMouseTool_GetReportStrings(
            GetBeginningLineLocation(), GetEndingLineLocation(), *Glyph);
        // A label is set only when its text differs, which spares needless updates while the mouse
        // moves. The null test lets a drag work even if the display has not been installed.
        for (size_t i = 0; i < lines.size(); ++i)
            if (TheDisplay.Labels[i] && TheDisplay.Labels[i]->GetLabelText() != lines[i])
                TheDisplay.Labels[i]->SetLabelText(lines[i]);
        for (const Lumara_MeasureMouseTool_FeedbackLine &line :
             Lumara_MeasureMouseTool_GetFeedbackLines(GetBeginningLineLocation(), GetEndingLineLocation()))
            context.DrawLine(line.From, line.To, 1);
    }
    KVR_Cursor GetCursor() override { return DraggingCursor(); }
    void StartDrag() override {
        KVF_LineDragOperation::StartDrag();
        Lumara_GetMainToolbar()->SelectFace(&MouseMeasureToolbarFaceID);
    }
    // The standard face comes back whether or not the drag was canceled; otherwise the toolbar's
    // buttons would stay hidden behind the read-out.
    void FinishDrag(bool canceled) override {
        KVF_LineDragOperation::FinishDrag(canceled);
        Lumara_GetMainToolbar()->SelectStandardFace();
    }

private:
    LumaraGISPictureGlyph *Glyph;
};

// Stacks two labels and wraps them in a glyph that replaces the column's own horizontal size
// request, so the width does not follow the length of the label texts.
KVF_Glyph *SizedColumn(KVF_StoredLabelGlyph *first, KVF_StoredLabelGlyph *second, KVF_Coordinate width) {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space2).y);
    column->AddToBottom(first);
    column->AddToBottom(second);
    auto *sized = new KVF_DesiredSizeModificationGlyph(column, ColumnSizeModificationFlags);
    sized->SetHorizontalDesiredSize(width, 0, width);
    return sized;
}

// Installing needs the main toolbar but does not read the display coordinate system, so it does
// not matter whether that setting's own callback for the same stage runs earlier or later.
void Lumara_MeasureMouseTool_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        Lumara_MeasureMouseTool_InstallRealtimeDisplay();
}

const bool Registered = [] {
    KV_InitializationService::Register(&Lumara_MeasureMouseTool_InitializationServiceCallback);
    return true;
}();

} // namespace

// The constructor is private, so this static is the one instance, and the toolbar button is given
// the same pointer at each call.
Lumara_MeasureMouseTool *Lumara_MeasureMouseTool::GetTheMeasureTool() {
    static Lumara_MeasureMouseTool tool;
    return &tool;
}

Lumara_MeasureMouseTool::~Lumara_MeasureMouseTool() = default;

// Runs the whole measurement inside the press: the dragging call returns after the drag has ended,
// and the end points are then read from the operation.
bool Lumara_MeasureMouseTool::HandleMouseLeftDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double>, bool shift,
                                                  bool, bool) {
    // The cast also yields null for a null glyph or another kind of picture glyph. The picture is
    // tested here because the report strings dereference it without a check.
    auto *plotGlyph = dynamic_cast<LumaraGISPictureGlyph *>(glyph);
    if (!plotGlyph || !plotGlyph->GetPicture())
        return false;
    // The feedback is limited to the part of the glyph that lies on the desktop, with both
    // rectangles in screen coordinates.
    const KV_Rectangle<int32_t> clip =
        KV_Intersection(plotGlyph->GlyphToScreen(plotGlyph->GetBorderRect()), KVF_GetVirtualScreenArea());
    Lumara_MeasureMouseToolDragOperation drag(plotGlyph, clip);
    KVF_PerformDraggingOperation(drag);
    // This is the Shift state at the press; releasing or pressing the key during the drag changes
    // nothing. The lines are computed again from the final points instead of being taken from the
    // labels.
    if (shift) {
        const std::array<KV_String, 4> lines = Lumara_MeasureMouseTool_GetReportStrings(
            drag.GetBeginningLineLocation(), drag.GetEndingLineLocation(), *plotGlyph);
        KVF_SimpleTextReportDialogBox report(lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3],
                                             "Measurement Tool Report", 0);
        report.Run();
    }
    return true;
}

// A second press in quick succession arrives as a double click, so it is passed on to start a
// measurement like any other press.
bool Lumara_MeasureMouseTool::HandleMouseLeftDoubleClick(KVPICxKVF_PictureGlyph *glyph,
                                                         KV_Point<double> point, bool shift, bool control,
                                                         bool alt) {
    return HandleMouseLeftDown(glyph, point, shift, control, alt);
}

bool Lumara_MeasureMouseTool::HandleMouseSetCursor(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool,
                                                   bool) {
    KVR_Cursor::SetCursor(RegularCursor());
    return true;
}

void Lumara_AddMeasureToolButton(KVF_ToolbarGlyph *toolbar) {
    KVPICxKVF_ToolbarButtons::AddMouseToolButton(toolbar, Lumara_MeasureMouseTool::GetTheMeasureTool(),
                                                 "Lumara_MeasureTool_ToolbarButton", "Measurement tool",
                                                 "Lumara_MouseToolMeasurement_id");
}

// For example, 0.125 becomes ceil(12.5 - 0.5) / 100 = 0.12, while 0.126 becomes ceil(12.1) / 100 =
// 0.13.
double Lumara_MeasureMouseTool_RoundHeading(double heading) {
    return std::ceil(100 * heading - 0.5) / 100;
}

// The order of the four strings is relied on by the labels and by the dialog. The glyph must have
// a picture.
std::array<KV_String, 4> Lumara_MeasureMouseTool_GetReportStrings(KV_Point<int32_t> from,
                                                                  KV_Point<int32_t> to,
                                                                  const LumaraGISPictureGlyph &glyph) {
    const LumaraPlot &plot = glyph.GetPicture()->GetPlot();
    const KVGIS_CoordinateSystem projection = plot.GetProjectionCoordinateSystem();
    // Screen points go through client coordinates into the plot's projection, and both must use
    // the same projection because the distance computation takes just one system for the pair.
    const KVGIS_Point p1 = glyph.ClientToGeographic(glyph.ScreenToClient(from), projection);
    const KVGIS_Point p2 = glyph.ClientToGeographic(glyph.ScreenToClient(to), projection);
    double distance = 0, heading = 0;
    KVGIS_ComputeDistanceAndHeading(p1, p2, projection, distance, heading);
    // The display system affects only how the locations are written. Changing it leaves distance
    // and heading as they were.
    const KVGIS_CoordinateSystem display = Lumara_DisplayCoordinateSystem_GetDisplayCoordinateSystem(plot);
    return {
        "Location, P1: " + display.Format(p1, projection), "Location, P2: " + display.Format(p2, projection),
        "Distance, P1 to P2: " + Lumara_PhysicalUnit_DistanceToolDistance.Format(distance, true),
        "Heading, P2 from P1: " + KV_ToString(Lumara_MeasureMouseTool_RoundHeading(heading)) + " degrees"};
}

// Returns eight cross lines, four for each end with the beginning first, and then at most one
// joining line.
std::vector<Lumara_MeasureMouseTool_FeedbackLine>
Lumara_MeasureMouseTool_GetFeedbackLines(KV_Point<int32_t> begin, KV_Point<int32_t> end) {
    using P = KV_Point<int32_t>;
    std::vector<Lumara_MeasureMouseTool_FeedbackLine> lines;
    for (const P &p : {begin, end}) {
        // For a point at x = 100 the two horizontal arms run from 99 to 91 and from 101 to 109, so
        // the measured pixel itself stays visible.
        lines.push_back({P(p.x - CrossGap, p.y), P(p.x - CrossReach, p.y)});
        lines.push_back({P(p.x + CrossGap, p.y), P(p.x + CrossReach, p.y)});
        lines.push_back({P(p.x, p.y - CrossGap), P(p.x, p.y - CrossReach)});
        lines.push_back({P(p.x, p.y + CrossGap), P(p.x, p.y + CrossReach)});
    }
    const double dx = end.x - begin.x, dy = end.y - begin.y;
    const double length = std::hypot(dx, dy);
    // The test also keeps the divisions below away from a zero length. At exactly 24 pixels both
    // fractions would be 0.5 and the line would shrink to a point, so it is left out.
    if (length > ShortestJoiningLine) {
        // These are the fractions of the way at which the line starts and stops. From (0, 0) to
        // (48, 0) they are 0.25 and 0.75, giving a line from x = 12 to x = 36.
        const double a = JoiningLineMargin / length, b = 1 - JoiningLineMargin / length;
        lines.push_back({P(RoundHalfDown(begin.x + a * dx), RoundHalfDown(begin.y + a * dy)),
                         P(RoundHalfDown(begin.x + b * dx), RoundHalfDown(begin.y + b * dy))});
    }
    return lines;
}

// Must run after the main toolbar exists and before a drag selects the face added here.
void Lumara_MeasureMouseTool_InstallRealtimeDisplay() {
    for (KVF_StoredLabelGlyph *&label : TheDisplay.Labels)
        label = new KVF_StoredLabelGlyph(KV_String());
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Bottom);
    row->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).x);
    // On screen, distance and heading come first and the locations second, although the label
    // indices keep the order of the report.
    row->AddToEnd(SizedColumn(TheDisplay.Labels[2], TheDisplay.Labels[3], DistanceColumnWidth));
    row->AddToEnd(SizedColumn(TheDisplay.Labels[0], TheDisplay.Labels[1], LocationColumnWidth));
    TheDisplay.Row = row;
    KVF_ToolbarGlyph *toolbar = Lumara_GetMainToolbar();
    toolbar->AddFace(&MouseMeasureToolbarFaceID);
    toolbar->AddClient(row);
    // Leaves the ordinary buttons showing; the read-out appears only when a drag starts.
    toolbar->SelectStandardFace();
}

KVF_RowGlyph *Lumara_MeasureMouseTool_GetRealtimeDisplay() {
    return TheDisplay.Row;
}

// An index outside 0 to 3, such as -1 or 4, gives null instead of reading past the array.
KVF_StoredLabelGlyph *Lumara_MeasureMouseTool_GetRealtimeLabel(int index) {
    return index >= 0 && index < 4 ? TheDisplay.Labels[index] : nullptr;
}

// Callers should compare the returned pointer itself, since the byte it points to carries no
// meaning.
const void *Lumara_MeasureMouseTool_GetToolbarFaceID() {
    return &MouseMeasureToolbarFaceID;
}
