/*
 * Keeps a row of status bar labels in step with the mouse pointer. The constructor creates the
 * labels and queues Update as a repeating action, which the destructor removes. Each Update hands
 * SetTexts a complete set of texts, either all empty or all filled. The gaps, the labels and the
 * texts are matched purely by position, so their order must stay that of FieldType.
 */
#include "Dravik_RealtimeReportInfoDisplayGlyph.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_ImpedanceGrid.h"

#include "KVF_ActionQueue.h"
#include "KVF_Application.h"
#include "KVF_StatusBarGlyph.h"
#include "KVF_Window.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"

namespace {

constexpr const char *SourceFile = "editor/ui/views/Dravik_RealtimeReportInfoDisplayGlyph";
// A field added without a gap follows the one before it directly.
constexpr int32_t NoGap = 0;

} // namespace

Dravik_RealtimeReportInfoDisplayGlyph::Dravik_RealtimeReportInfoDisplayGlyph()
    : KVF_ColumnGlyph(ColumnJustify_Left), StatusBar(new KVF_StatusBarGlyph) {
    AddHelpTopic("KVF_ApplicationMainStatusBar_id", 0);
    // The captions and the units follow their values without a gap; each caption starts a group.
    const int32_t gaps[Field_Num] = {KVF_StatusBarGlyph::StandardSpacing,
                                     NoGap,
                                     KVF_StatusBarGlyph::StandardSpacing,
                                     NoGap,
                                     NoGap,
                                     KVF_StatusBarGlyph::StandardSpacing,
                                     NoGap,
                                     NoGap};
    for (int32_t i = 0; i < Field_Num; ++i) {
        // Labels start empty and stay so until the first Update that finds the pointer on the map.
        Fields[size_t(i)] = new KVF_StatusBarLabelGlyph(KV_String());
        if (i == Field_ElevationValue || i == Field_ImpedanceValue)
            Fields[size_t(i)]->SetHorizontalJustification(KVF_Canvas::HJustify_Right);
        StatusBar->AddClient(Fields[size_t(i)], gaps[i]);
    }
    AddToBottom(StatusBar);
    // The object is passed twice: as the callback's target and as the owner under which the
    // destructor removes the action.
    KVF_ActionQueue::QueueRepeatingAction(
        KVF_ActionQueueCallback(this, &Dravik_RealtimeReportInfoDisplayGlyph::Update), this,
        KVF_ActionQueue::AddLocation_Back);
}

Dravik_RealtimeReportInfoDisplayGlyph::~Dravik_RealtimeReportInfoDisplayGlyph() {
    // Without this the queue would go on calling Update on a destroyed object.
    KVF_ActionQueue::RemoveAllActions(this);
}

// The gaps between groups are layout only and add no characters here, so "Elevation: " directly
// follows the location's text.
KV_String Dravik_RealtimeReportInfoDisplayGlyph::GetText() const {
    KV_String text;
    for (const KVF_StatusBarLabelGlyph *field : Fields)
        text += field->GetLabelText();
    return text;
}

// Update runs again and again, mostly with the same texts, so a label is set only when its text
// differs.
void Dravik_RealtimeReportInfoDisplayGlyph::SetTexts(const std::array<KV_String, Field_Num> &texts) {
    for (size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i]->GetLabelText() != texts[i])
            Fields[i]->SetLabelText(texts[i]);
}

void Dravik_RealtimeReportInfoDisplayGlyph::Update() {
    KV_AssertText(KVF_ApplicationInstance, "KVF_ApplicationInstance", SourceFile);
    KVF_Window *mainWindow = KVF_ApplicationInstance ? KVF_ApplicationInstance->GetMainWindow() : nullptr;
    KV_AssertText(mainWindow, "MainWindow", SourceFile);
    const std::array<KV_String, Field_Num> empty{};
    // These tests come before the map glyph is fetched and used, since it need not exist.
    if (!mainWindow || !mainWindow->HasFocus() || !Dravik_GISPictureGlyphExists()) {
        SetTexts(empty);
        return;
    }
    Dravik_Case &current = *Dravik_GetCurrentCase();
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(current);
    Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph();
    // The pointer is in screen coordinates, while both the border test and the geographic
    // conversion take the map's client coordinates.
    const KVF_Point client = map->ScreenToClient(KVR_Cursor::GetScreenLocation());
    if (!metrics || !map->GetBorderRect().Contains(client)) {
        SetTexts(empty);
        return;
    }
    const KVGIS_CoordinateSystem storage = Dravik_GetStoreageCoordinateSystem();
    // The point is in the storage system, so Format is given that system along with it; the two
    // grids take the same point.
    const KV_Point<double> point = map->ClientToGeographic(client, storage);
    const KVPU_PhysicalUnitsCategory &shortDistance = metrics->GetUnits_ShortDistance();
    const KVPU_PhysicalUnitsCategory &impedance = metrics->GetUnits_Impedance();
    // The units carry their own leading space because they follow the value without a gap: a value
    // "120" with units "ft" reads "Elevation: 120 ft".
    SetTexts({"Location: ", metrics->GetCurrentCoordinateSystem().Format(point, storage), "Elevation: ",
              shortDistance.GetDefaultUnits().Format(Dravik_ElevationGrid_GetElevationAtPoint(point), false),
              " " + shortDistance.GetDefaultUnitsName(), "Ground Impedance: ",
              impedance.GetDefaultUnits().Format(Dravik_ImpedanceGrid_GetImpedanceAtPoint(point), false),
              " " + impedance.GetDefaultUnitsName()});
}
