/*
 * Turns the mouse position into two lines of text about the plot beneath it. Update runs
 * repeatedly from the action queue, finds the plot view at the cursor by a routed message and
 * passes its plot on to the text functions. These convert the point to the grid's own coordinate
 * system, in which both the field value and the location are worked out. They need no label, so
 * they can be called without the glyph.
 */
#include "Lumara_RealtimePlotInfoDisplayGlyph.h"

#include "KVF_ActionQueue.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MessageRouter.h"
#include "KVF_Metrics.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVR_Cursor.h"
#include "KV_StringStream.h"
#include "KV_TextStreamFormatter.h"
#include "Lumara_DisplayCoordinateSystem.h"
#include "Lumara_Picture.h"
#include "Lumara_Plot.h"
#include "Lumara_PlotCommands.h"
#include "Lumara_PlotDocumentInstance.h"
#include "Lumara_StandardPlotDocumentViewGlyph.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"

namespace {

// The value's significant digits in the read-out.
constexpr int32_t ValuePrecision = 4;

// Removes spaces only, not tabs. For text of blanks alone, first reaches last and the result is
// empty, which the caller treats as no name.
KV_String TrimmedOfBlanks(const KV_String &text) {
    int32_t first = 0, last = text.GetLength();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    return KV_String(text.GetCharPtr() + first, last - first);
}

void SetIfChanged(KVF_StoredLabelGlyph *label, const KV_String &text) {
    if (label->GetLabelText() != text)
        label->SetLabelText(text);
}

} // namespace

KV_String Lumara_RealtimePlotInfo_GetMetricLabel(const KV_String &metricName) {
    const KV_String name = TrimmedOfBlanks(metricName);
    if (name.IsEmpty() || name == "?")
        return "Data level";
    // The whole name must match, apart from case: "Unknown" gives "Data level", while "Unknown
    // level" is kept.
    for (const char *unknown : {"missing", "unknown", "not known"})
        if (name.CompareTo(unknown, KV_String::CaseCompare_Ignore) == 0)
            return "Data level";
    return name;
}

void Lumara_RealtimePlotInfo_ComputeTexts(const LumaraPlot &plot, const LumaraGISPictureGlyph &glyph,
                                          KV_Point<int32_t> clientPoint, KV_String &locationText,
                                          KV_String &dataText) {
    const KVGIS_Point point =
        glyph.ClientToGeographic(clientPoint, plot.GetGridStandardCartesianCoordinateSystem());
    Lumara_RealtimePlotInfo_ComputeTextsAtPoint(plot, point, locationText, dataText);
}

void Lumara_RealtimePlotInfo_ComputeTextsAtPoint(const LumaraPlot &plot, const KV_Point<double> &point,
                                                 KV_String &locationText, KV_String &dataText) {
    // The field is asked whether it is defined at the point before a value is computed, so a point
    // off the grid gets dashes and no number.
    const SRBGF_GridScalarFieldHandle field =
        SRBGF_SectionTreeUtil_GetGridScalarField(plot.AccessPrimaryGridSectionTree_ReadOnly());
    KV_StringStream data;
    data << Lumara_RealtimePlotInfo_GetMetricLabel(plot.GetGridMetricType()) << ": ";
    if (field->FieldDefinedAt(point))
        data << KV_TextFormatterAttributeType_Precision(ValuePrecision) << field->ComputeFieldValue(point)
             << " " << plot.GetGridMetricUnit();
    else
        data << "-----";
    dataText = data;
    locationText = "Location: " + Lumara_DisplayCoordinateSystem_GetDisplayCoordinateSystem(plot).Format(
                                      point, plot.GetGridStandardCartesianCoordinateSystem());
}

Lumara_RealtimePlotInfoDisplayGlyph::Lumara_RealtimePlotInfoDisplayGlyph()
    : KVF_ColumnGlyph(ColumnJustify_Left), LocationLabel(new KVF_StoredLabelGlyph(KV_String())),
      DataLabel(new KVF_StoredLabelGlyph(KV_String())) {
    AddToBottom(LocationLabel);
    AddToBottom(DataLabel);
    SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space2).y);
    // The second this is the key under which the action is queued.
    KVF_ActionQueue::QueueRepeatingAction(
        KVF_ActionQueueCallback(this, &Lumara_RealtimePlotInfoDisplayGlyph::Update), this,
        KVF_ActionQueue::AddLocation_Back);
}

Lumara_RealtimePlotInfoDisplayGlyph::~Lumara_RealtimePlotInfoDisplayGlyph() {
    // Without this the queue would go on calling Update on a destroyed glyph.
    KVF_ActionQueue::RemoveAllActions(this);
}

void Lumara_RealtimePlotInfoDisplayGlyph::Update() {
    KVF_Glyph *root = GetRootGlyph();
    // Returns before the labels are touched, so they keep their last texts.
    if (!root || !root->IsOnFocusPath())
        return;
    // The same client point steers the message to the view under the cursor and is then converted
    // by that view's picture glyph.
    const KVF_Point client = ScreenToClient(KVR_Cursor::GetScreenLocation());
    Lumara_FindStandardPlotDocumentViewMessage find;
    KVF_TargetPointMessageRouter router;
    router.TargetPoint = client;
    root->Dispatch(find, &router);
    // Both texts start empty and stay so unless a view with a picture and a document is found,
    // which is how the lines are cleared elsewhere.
    KV_String locationText, dataText;
    if (find.View && find.View->GetPictureGlyph() && find.View->GetPlotDocumentInstance()) {
        Lumara_RealtimePlotInfo_ComputeTexts(find.View->GetPlotDocumentInstance()->AccessPlot_ReadOnly(),
                                             *find.View->GetPictureGlyph(), client, locationText, dataText);
    }
    SetIfChanged(LocationLabel, locationText);
    SetIfChanged(DataLabel, dataText);
}
