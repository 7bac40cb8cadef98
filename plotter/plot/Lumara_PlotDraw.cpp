// The plot on a GIS canvas: cleared to the background colour, then areas, lines and points, so
// that on every canvas all areas lie under all lines and all lines under all points, whatever
// layer they come from. Lines are cut out around every text drawn (point labels, contour labels), so
// no line runs through a label. Cancellation is checked between the stages. In a window, the errors
// reported while the plot is drawn are shown once the drawing is over.

#include "KVF_ActionQueue.h"
#include "KVF_Application.h"
#include "KVGIS_Canvas.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"
#include "KV_ProgressReportService.h"
#include "KV_StackTrace.h"
#include "Lumara_Plot.h"
#include "Lumara_PlotDrawers.h"

#include <deque>

namespace {

// A message box run from inside a paint or a print pumps the window's messages, and one of them
// may close the plot being drawn (the main window's close box, File > Close): the drawing would go
// on in a plot that is gone. So while a plot is drawn in a window, the errors reported (a
// background map that cannot be read) are held, and handed to the report function they met at the
// first idle time after the outermost drawing is over, or before the main window goes if that
// comes first. The registered error callbacks still hear of each one as it is reported. A batch
// run, or a drawing with no message loop running, reports them as they come.
class ReportsAfterDrawing {
public:
    ReportsAfterDrawing() {
        if (Depth++ > 0 || KV_AreInBatchErrorMode() || !KVF_ApplicationInstance ||
            KVF_ApplicationInstance->GetNumberMessageLoopsActive() == 0)
            return;
        Holding = true;
        Previous = KV_GetErrorReportFunction();
        KV_SetErrorReportFunction(&Hold);
    }
    ReportsAfterDrawing(const ReportsAfterDrawing &) = delete;
    ReportsAfterDrawing &operator=(const ReportsAfterDrawing &) = delete;
    ~ReportsAfterDrawing() {
        if (--Depth > 0 || !Holding)
            return;
        Holding = false;
        KV_SetErrorReportFunction(Previous);
        if (!Held.empty())
            KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback(&Show));
    }

    // Each report is taken off before it is shown, so a box that lets a new drawing hold reports
    // of its own, or a report function that throws, leaves the others held, never shown twice.
    static void Show() {
        while (!Held.empty()) {
            const HeldReport report = Held.front();
            Held.pop_front();
            report.Report(report.Exception, report.Level);
        }
    }

private:
    struct HeldReport {
        KV_Exception Exception;
        KV_ReportErrorLevelType Level;
        KV_ErrorReportFunType Report;
    };

    static void Hold(const KV_Exception &exception, KV_ReportErrorLevelType level) {
        Held.push_back({exception, level, Previous});
    }

    static inline int Depth = 0;
    static inline bool Holding = false;
    static inline KV_ErrorReportFunType Previous = nullptr;
    static inline std::deque<HeldReport> Held;
};

void ShowHeldReportsBeforeTheWindowGoes(KV_InitializationService::StageType stage) {
    if (stage != KV_InitializationService::Stage_DeinitializeInteractive)
        return;
    try {
        ReportsAfterDrawing::Show();
    } catch (...) {
        // A report that no box can show has been written where the report function writes it;
        // the program's end goes on.
    }
}

const bool HeldReportsCallbackRegistered =
    (KV_InitializationService::Register(&ShowHeldReportsBeforeTheWindowGoes), true);

} // namespace

void LumaraPlot::Draw(KVGIS_Canvas &canvas, DrawObserver *observer) const {
    const ReportsAfterDrawing reports;
    if (KV_CurrentOperationCanceled())
        return;
    canvas.Clear(PlotOptionsSet.GetBackgroundColor());
    if (KV_CurrentOperationCanceled())
        return;
    // The notes name the stage in a fatal-error report made inside it.
    KV_StackTrace_Scope trace;
    static const struct {
        KVPIC_DrawStageType Stage;
        const char *Note;
    } Stages[] = {{KVPIC_DrawStage_Areas, "drawing areas"},
                  {KVPIC_DrawStage_Lines, "drawing lines"},
                  {KVPIC_DrawStage_Points, "drawing points"}};
    // The lines are held back until every stage has drawn its texts; a vector export's canvas
    // keeps them as they are.
    struct LinesClearOfTexts {
        KVGIS_Canvas &Canvas;
        explicit LinesClearOfTexts(KVGIS_Canvas &c) : Canvas(c) { Canvas.BeginClippingLinesFromTextAreas(); }
        ~LinesClearOfTexts() { Canvas.EndClippingLinesFromTextAreas(); }
    } clear(canvas);
    for (const auto &s : Stages) {
        trace.Note("Draw", s.Note);
        Draw(canvas, s.Stage, observer);
        if (KV_CurrentOperationCanceled())
            return;
    }
}

void LumaraPlot::Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage, DrawObserver *observer) const {
    Lumara_Plot_DrawBackgroundMaps(canvas, *this, stage);
    if (observer)
        observer->BackgroundMapsDrawn();
    Lumara_Plot_DrawAreaAnnotations(canvas, *this, stage);
    Lumara_Plot_DrawColorGradient(canvas, *this, stage);
    Lumara_Plot_DrawGridPoints(canvas, *this, stage);
    Lumara_Plot_DrawLineAnnotations(canvas, *this, stage);
    Lumara_Plot_DrawPointAnnotations(canvas, *this, stage);
    Lumara_Plot_DrawContours(canvas, *this, stage);
    Lumara_Plot_DrawContouringCells(canvas, *this, stage);
    if (observer)
        observer->StageDrawn();
}
