/*
 * Lets the user add, edit, drag and delete manually entered terrain points on the map, for
 * elevation and impedance alike. Drawing a set registers a selectable object for each visible
 * point, holding only the source and point indexes. An edit looks the source up again by those
 * indexes, changes a copy of its point table and writes the list back between the Before and After
 * notifications of a user action. It then has the source's row selected again, and adding or
 * deleting also queues the selection of a point on the map. ManualTraits supplies what differs
 * between the two families.
 */
#include "Dravik_TerrainManualPointsOnMap.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_ImpedanceValueInputGlyph.h"
#include "Dravik_Model.h"
#include "Dravik_Picture.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_UserInterfaceMessages.h"

#include "KVCG_TurtleCursor.h"
#include "KVFO_DocumentStream.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_Window.h"
#include "KVGIS_Canvas.h"
#include "KVPIC_Arrowhead.h"
#include "KVPIC_Brush.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_StringSubroutines.h"

#include <algorithm>
#include <vector>

namespace {

constexpr Dravik_TerrainFamily Elevation = Dravik_TerrainFamily::Elevation;
constexpr Dravik_TerrainFamily Impedance = Dravik_TerrainFamily::Impedance;

const char *const SourceFile = "editor/ui/map/Dravik_TerrainManualPointsOnMap";
const char *const HelpTopic = "Dravik_ElevationAndImpedanceChunks_id";
// Far below the lowest allowed elevation: the elevation dialog then offers the one entered last.
constexpr float AskForLastElevation = -9.9e9f;
constexpr int32_t ElevationSignificantDigits = 6;
// Added directly to canvas coordinates when a label is placed, so it relies on the canvas unit
// being the millimetre.
constexpr double LabelGapMillimeters = 1.0;
constexpr double ArrowSizeMillimeters = 3.0;
constexpr double ArrowOuterAngleDegrees = 25.0;

// Has no general definition, so using a family without a specialization fails to compile.
template <Dravik_TerrainFamily F> struct ManualTraits;

template <> struct ManualTraits<Elevation> {
    using Chunk = Dravik_Chunk_Elevation;
    using Imp = Dravik_ElevationDataSourceImp_Manual;
    using Point = Dravik_Elevation_ManualPoint;
    using List = Dravik_ElevationDataSourceList;
    static constexpr const char *IndexAssertion = "DataSourceIndex < ElevationDataSources.GetLength()";
    static constexpr const char *ImpAssertion = "ElevationDataSourceImp_Manual";
    // Null when there is no current case; ManualSourceAccess then stays invalid without an
    // assertion.
    static Chunk *GetChunk() {
        Dravik_Case *aCase = Dravik_GetCurrentCase();
        return aCase ? Dravik_GetElevation(*aCase) : nullptr;
    }
    static const List &GetList(const Chunk &chunk) { return chunk.GetElevationDataSourceList(); }
    static void SetList(Chunk &chunk, const List &list) { chunk.SetElevationDataSourceList(list); }
    static KV_String MapName(int32_t source, int32_t point) {
        return Dravik_ElevationDataSource_Manual_GetItemMapName(source, point);
    }
};

template <> struct ManualTraits<Impedance> {
    using Chunk = Dravik_Chunk_Impedance;
    using Imp = Dravik_ImpedanceDataSourceImp_Manual;
    using Point = Dravik_Impedance_ManualPoint;
    using List = Dravik_ImpedanceDataSourceList;
    static constexpr const char *IndexAssertion = "DataSourceIndex < ImpedanceDataSources.GetLength()";
    static constexpr const char *ImpAssertion = "ImpedanceDataSourceImp_Manual";
    static Chunk *GetChunk() {
        Dravik_Case *aCase = Dravik_GetCurrentCase();
        return aCase ? Dravik_GetImpedance(*aCase) : nullptr;
    }
    static const List &GetList(const Chunk &chunk) { return chunk.GetImpedanceDataSourceList(); }
    static void SetList(Chunk &chunk, const List &list) { chunk.SetImpedanceDataSourceList(list); }
    static KV_String MapName(int32_t source, int32_t point) {
        return Dravik_ImpedanceDataSource_Manual_GetItemMapName(source, point);
    }
};

// The manual source at the index of the current case's list: read through Imp(), changed through
// Detached() and put back into the chunk by WriteBack(). Invalid (after the assertion) when the
// index is outside the list or the source is of another kind.
template <Dravik_TerrainFamily F> class ManualSourceAccess {
public:
    using T = ManualTraits<F>;

    // Copies the source list out of the chunk, so the object is a snapshot: a change made to the
    // chunk afterwards is not seen, and an editing method makes a new one after its Before
    // notification.
    explicit ManualSourceAccess(int32_t dataSourceIndex) : Index(dataSourceIndex) {
        Chunk = T::GetChunk();
        if (!Chunk)
            return;
        Sources = T::GetList(*Chunk).GetSources();
        const bool inList = Index >= 0 && Index < static_cast<int32_t>(Sources.size());
        KV_AssertText(inList, T::IndexAssertion, SourceFile);
        if (!inList)
            return;
        // The cast yields null for a source of another kind, and IsValid() reports exactly that
        // pointer.
        ReadOnly = dynamic_cast<const typename T::Imp *>(Sources[size_t(Index)].ROAccessImp());
        KV_AssertText(ReadOnly != nullptr, T::ImpAssertion, SourceFile);
    }
    bool IsValid() const { return ReadOnly != nullptr; }
    const typename T::Imp &Imp() const { return *ReadOnly; }
    // Whether the point index lies in the table, after the assertion when it does not.
    bool HasPoint(int32_t pointIndex) const {
        // With 3 points the indexes 0 to 2 pass, while -1 and 3 fail. An invalid source fails too,
        // so callers need no separate IsValid() test before this one.
        const bool inTable = IsValid() && pointIndex >= 0 &&
                             pointIndex < static_cast<int32_t>(ReadOnly->GetPointTable().size());
        KV_AssertText(inTable, "PointIndex < PointTable.GetLength()", SourceFile);
        return inTable;
    }
    // Checks nothing itself: call it only after IsValid() or HasPoint() has succeeded, since the
    // static cast relies on the constructor's dynamic cast of the same element. Changes stay in
    // this object until WriteBack().
    typename T::Imp &Detached() {
        return *static_cast<typename T::Imp *>(Sources[size_t(Index)].RWAccessImp());
    }
    void WriteBack() {
        // Starts from the chunk's present list and replaces only the sources, so whatever else the
        // list holds is kept.
        typename T::List list = T::GetList(*Chunk);
        list.SetSources(Sources);
        T::SetList(*Chunk, list);
    }
    // The source grid answers by selecting the source's row again.
    void ReselectRow() const {
        Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(Chunk->GetInstanceId(),
                                                                                   Index, false);
    }

private:
    int32_t Index;
    typename T::Chunk *Chunk = nullptr;
    std::vector<Dravik_TerrainDataSource<F>> Sources;
    const typename T::Imp *ReadOnly = nullptr;
};

// Selects a point by its map name once the keyboard and mouse are at rest. It is queued as a
// repeating action, so returning early from Perform means trying again later.
template <Dravik_TerrainFamily F> class SelectOnMapAction : public KVF_QueuedActionReference {
public:
    explicit SelectOnMapAction(const KV_String &name) : Name(name) {}
    void Perform() override {
        // The click or key press that caused the request may still be held down; selecting waits
        // until it is released.
        if (KVF_Window::IsAnyNonModifierKeyOrMouseButtonDown())
            return;
        Dravik_GetSelectionManager().UpdateSelectedObject(Name);
        // Ends the repetition. It comes last, so no member is used after the queue has dropped the
        // action.
        KVF_ActionQueue::RemoveAllActions(&QueueId);
    }
    // Only its address matters, as the key of the queued actions. Being a static of a template, it
    // differs between the families, so removing elevation requests leaves impedance requests
    // alone.
    static const char QueueId;

private:
    KV_String Name;
};
template <Dravik_TerrainFamily F> const char SelectOnMapAction<F>::QueueId = 0;

template <Dravik_TerrainFamily F> void SelectOnMap(int32_t dataSourceIndex, int32_t pointIndex) {
    const KV_String name = ManualTraits<F>::MapName(dataSourceIndex, pointIndex);
    // Drops a request that is still waiting, so after quick successive edits only the latest point
    // gets selected.
    KVF_ActionQueue::RemoveAllActions(&SelectOnMapAction<F>::QueueId);
    KVF_ActionQueue::QueueRepeatingAction(KVF_QueuedAction(new SelectOnMapAction<F>(name)),
                                          &SelectOnMapAction<F>::QueueId, KVF_ActionQueue::AddLocation_Back);
}

// Where a point goes that continues from the selected one: right after it, or at the end when the
// selection lies beyond the table.
int32_t InsertIndexAfterSelected(int32_t selected, int32_t numPoints) {
    // With 4 points, a selection of 1 gives 2, and 3 or 7 gives 4, the end. An empty table gives
    // 0, and the lower bound keeps a negative selection from producing a negative index.
    return std::max(0, selected < numPoints ? selected + 1 : numPoints);
}

void AddInstructions(KVF_SimpleDialogBox &dialog, const KV_String &markup) {
    KVFO_DocumentStream stream;
    stream << markup;
    auto *display = new KVFOxKVF_DocumentDisplayGlyph(stream.GetDocument());
    // About a third of the screen's width.
    display->SetTargetWidthAsScreenFraction(0.33);
    display->SetMargins(0, 0, 0, 0);
    display->SetLayoutMethod(KVFOxKVF_DocumentDisplayGlyph::FixedTargetWidth);
    dialog.AddToClientArea(display, KV_String());
}

KVF_TextEditGlyph *NameEdit(const KV_String &name) {
    auto *edit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    edit->SetFixedSize(40, 1, KVF_TextEditGlyph::HorizontallyFixed, KVF_TextEditGlyph::VerticallyFixed);
    edit->SetText(name);
    return edit;
}

KV_String Trimmed(const KV_String &text) {
    return KV_StringSubs::StripWhiteSpace(text, Strip_Both);
}

// The paragraphs are joined in as they are, without escaping, so each must already be valid
// markup, with entities such as &nbsp; written out.
KV_String InstructionsDocument(std::initializer_list<const char *> paragraphs) {
    KV_String text = KV_String("<kvfo_document ") +
                     " background_color='standard color - window background' " +
                     " text_color='standard color - window text' " + " font_family='sansserif' " +
                     " font_height='10 pt' " + ">" + "\n" + "<kvfo_section><kvfo_blockstream>" + "\n";
    for (const char *p : paragraphs)
        text = text + p + "\n";
    return text + "</kvfo_blockstream></kvfo_section></kvfo_document>" + "\n";
}

// Shared by the elevation and impedance instructions, so a change of wording shows in both.
const char *const MoveParagraph =
    "<kvfo_para>To move a point, drag it using the Select and Edit mouse tool "
    "<kvfo_img src='intres:KVF_ArrowMouseCursorToolbarButtonBitmap'/>.</kvfo_para>";
const char *const DeleteParagraph = "<kvfo_para>To delete a point, select it using the Select and Edit mouse "
                                    "tool, then press Ctrl&nbsp;+&nbsp;Delete.</kvfo_para>";

// The area fill of a set, from the default graphics state.
void FillArea(Dravik_ChunkDrawContext &context, const KVCG_Polygon &canvasPolygon, KVR_Color color,
              double opacity) {
    context.Canvas.SetBrush(color, opacity);
    context.Canvas.CanvasFill(canvasPolygon, false);
}

template <Dravik_TerrainFamily F, class Imp>
void RegisterPoint(Dravik_ChunkDrawContext &context, int32_t dataSourceIndex, int32_t pointIndex,
                   const KV_Point<double> &canvasPoint) {
    // The name is built from the indexes, not from the point itself. After a deletion the same
    // name therefore stands for whichever point has moved into that place, and each drawing sets
    // the indexes and the position anew.
    auto *object = context.SelectionManager->AccessObject<Dravik_ManualPointSelectableObject<F>>(
        ManualTraits<F>::MapName(dataSourceIndex, pointIndex));
    object->SetParameters(dataSourceIndex, pointIndex);
    object->SetPointArea(canvasPoint);
}

} // namespace

template <Dravik_TerrainFamily F> void Dravik_ManualPointSelectableObject<F>::NoteSelection() {
    Dravik_SelectableObject::NoteSelection();
    ManualSourceAccess<F> access(DataSourceIndex);
    // The index is set through the read-only access, with no user action and no write back, so
    // selecting a point does not count as changing the case. The Add functions read it to decide
    // where a new point goes.
    if (access.IsValid())
        access.Imp().SetSelectedPointIndex(PointIndex);
}

template <> void Dravik_ManualPointSelectableObject<Elevation>::Edit() {
    // Used only to obtain the present value before the dialog opens. The change below goes through
    // a second access, so that it starts from the list as it is after the dialog and the Before
    // notification.
    ManualSourceAccess<Elevation> reading(DataSourceIndex);
    if (!reading.HasPoint(PointIndex))
        return;
    const float elevation =
        RunElevationDialogBox(reading.Imp().GetPointTable()[size_t(PointIndex)].Elevation);
    // Sent only after the dialog has closed, so the user action covers the change alone. The
    // matching After below is sent even if the point can no longer be found, which keeps the two
    // paired.
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    ManualSourceAccess<Elevation> access(DataSourceIndex);
    if (access.HasPoint(PointIndex)) {
        auto &imp = access.Detached();
        std::vector<Dravik_Elevation_ManualPoint> points = imp.GetPointTable();
        points[size_t(PointIndex)].Elevation = elevation;
        imp.SetPointTable(points);
        access.WriteBack();
    }
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
    // Needs only a valid source, so the row is selected again even when the point index no longer
    // fits.
    if (access.IsValid())
        access.ReselectRow();
}

template <> void Dravik_ManualPointSelectableObject<Impedance>::Edit() {
    ManualSourceAccess<Impedance> reading(DataSourceIndex);
    if (!reading.HasPoint(PointIndex))
        return;
    const bool before = reading.Imp().GetPointTable()[size_t(PointIndex)].StartsNewPolygon;
    bool starts = before;
    RunImpedanceDataPointDialogBox(starts);
    // An unchanged box ends here, so no user action is recorded for it. The elevation version has
    // no such test and writes the value back each time.
    if (starts == before)
        return;
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    ManualSourceAccess<Impedance> access(DataSourceIndex);
    if (access.HasPoint(PointIndex)) {
        auto &imp = access.Detached();
        std::vector<Dravik_Impedance_ManualPoint> points = imp.GetPointTable();
        points[size_t(PointIndex)].StartsNewPolygon = starts;
        imp.SetPointTable(points);
        access.WriteBack();
    }
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
    if (access.IsValid())
        access.ReselectRow();
}

template <Dravik_TerrainFamily F> void Dravik_ManualPointSelectableObject<F>::NoteDeleteRequest() {
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    ManualSourceAccess<F> access(DataSourceIndex);
    int32_t selected = 0;
    const bool found = access.HasPoint(PointIndex);
    if (found) {
        auto &imp = access.Detached();
        auto points = imp.GetPointTable();
        points.erase(points.begin() + PointIndex);
        const int32_t n = static_cast<int32_t>(points.size());
        // Selects the point that moved into the gap, or the new last one: deleting 1 of 4 points
        // selects 1, deleting 3 selects 2. An empty table gives 0.
        selected = n == 0 ? 0 : std::min(PointIndex, n - 1);
        imp.SetPointTable(points);
        imp.SetSelectedPointIndex(selected);
        access.WriteBack();
    }
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
    if (!found)
        return;
    // Both calls follow the After notification, so they act on a case whose change is complete.
    access.ReselectRow();
    SelectOnMap<F>(DataSourceIndex, selected);
}

template <Dravik_TerrainFamily F>
void Dravik_ManualPointSelectableObject<F>::NoteLeftMouseDragBegin(KV_Point<double>) {
    ManualSourceAccess<F> access(DataSourceIndex);
    if (!access.HasPoint(PointIndex))
        return;
    // Kept in both coordinate systems: the canvas position is the base for the mouse offset, and
    // the stored one lets a cancelled drag put back the exact original instead of a value
    // converted there and back.
    DragStartLocation = access.Imp().GetPointTable()[size_t(PointIndex)].Location;
    DragStartCanvasLocation = Dravik_StoreageToCanvas(DragStartLocation);
}

template <Dravik_TerrainFamily F>
void Dravik_ManualPointSelectableObject<F>::NoteLeftMouseDragMove(KV_Point<double> start,
                                                                  KV_Point<double> current) {
    // Adds the whole mouse offset to the starting position, so the point keeps its distance from
    // the cursor and rounding does not build up over many moves. A point at (100, 50) grabbed at
    // (102, 51) with the mouse now at (112, 56) goes to (110, 55).
    const KV_Point<double> canvas(DragStartCanvasLocation.x + current.x - start.x,
                                  DragStartCanvasLocation.y + current.y - start.y);
    // Moves carry their own action type; the end of the drag, cancelled or not, reports an
    // ordinary data change.
    UpdateLocation(Dravik_CanvasToStoreage(canvas), Dravik_UserAction_ChangeDataWhileDragging);
}

template <Dravik_TerrainFamily F>
void Dravik_ManualPointSelectableObject<F>::NoteLeftMouseDragEnd(KV_Point<double> start, KV_Point<double> end,
                                                                 bool cancelled) {
    if (cancelled) {
        UpdateLocation(DragStartLocation, Dravik_UserAction_ChangeData);
        return;
    }
    const KV_Point<double> canvas(DragStartCanvasLocation.x + end.x - start.x,
                                  DragStartCanvasLocation.y + end.y - start.y);
    UpdateLocation(Dravik_CanvasToStoreage(canvas), Dravik_UserAction_ChangeData);
}

template <Dravik_TerrainFamily F>
void Dravik_ManualPointSelectableObject<F>::UpdateLocation(const KV_Point<double> &location,
                                                           Dravik_UserActionType actionType) {
    // A complete user action for each call, so during a drag this whole sequence runs on each
    // mouse move. The access is made inside it and looks the point up by index again, as nothing
    // is kept between moves.
    Dravik_NoteUserAction_Before(actionType);
    ManualSourceAccess<F> access(DataSourceIndex);
    const bool found = access.HasPoint(PointIndex);
    if (found) {
        auto &imp = access.Detached();
        auto points = imp.GetPointTable();
        points[size_t(PointIndex)].Location = location;
        imp.SetPointTable(points);
        access.WriteBack();
    }
    Dravik_NoteUserAction_After(actionType);
    if (found)
        access.ReselectRow();
}

// The member templates are defined only in this unit, so these instantiations provide them to the
// rest of the program. They must follow the specializations of Edit above.
template class Dravik_ManualPointSelectableObject<Elevation>;
template class Dravik_ManualPointSelectableObject<Impedance>;

void Dravik_ElevationDataSource_Manual_SelectSelectedItemOnMap(int32_t dataSourceIndex, int32_t pointIndex) {
    SelectOnMap<Elevation>(dataSourceIndex, pointIndex);
}

void Dravik_ImpedanceDataSource_Manual_SelectSelectedItemOnMap(int32_t dataSourceIndex, int32_t pointIndex) {
    SelectOnMap<Impedance>(dataSourceIndex, pointIndex);
}

float RunElevationDialogBox(float elevation) {
    KV_RegistryFolder *folder = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(
        "Dravik_ElevationDataSource_Manual_ElevationDialogBox");
    double value = elevation;
    // A value below the allowed minimum means there is none to show yet, and the one stored by the
    // previous run is offered instead, or 0 on first use. Adding a point relies on this by passing
    // AskForLastElevation.
    if (value < Dravik_GetMinHeightOrAltitude())
        value = KV_GetDouble(folder, "Elevation", 0.0);
    KVF_SimpleDialogBox dialog("Elevation", KVF_StandardDialogBox::ButtonArrangementType(1), false);
    dialog.AddHelpTopic(HelpTopic, 0);
    dialog.SetUserConfigurationFolder(folder);
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    // Without a case or its metrics the default short-distance units are used.
    const Dravik_Chunk_Metrics *metrics = aCase ? Dravik_GetMetrics(*aCase) : nullptr;
    auto *input = new KVPUxKVF_ValueWithUnitsInputGlyph(
        metrics ? metrics->GetUnits_ShortDistance() : GetDefaultValue_Units_ShortDistance(), value,
        Dravik_GetMinHeightOrAltitude(), Dravik_GetMaxHeightOrAltitude(), ElevationSignificantDigits, 0);
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddToRightEdge(input);
    row->AddToRightEdge(new KVF_InlineStoredLabelGlyph(" above mean sea level"));
    dialog.AddToClientArea(row, "Ground elevation at this location:");
    dialog.Run();
    // Read while the dialog still exists, since the input glyph was handed to it. The value is
    // stored after each run, so editing an existing point also changes what the next new point is
    // offered.
    value = input->GetValue();
    KV_SetDouble(folder, "Elevation", value);
    return static_cast<float>(value);
}

// The argument is both the initial state of the box and the result; Edit compares the two to see
// whether anything changed.
void RunImpedanceDataPointDialogBox(bool &startsNewPolygon) {
    KVF_SimpleDialogBox dialog("Ground Impedance Data Point", KVF_StandardDialogBox::ButtonArrangementType(1),
                               false);
    dialog.AddHelpTopic(HelpTopic, 0);
    dialog.SetUserConfigurationFolder(KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(
        "Dravik_ImpedanceDataSource_Manual_ImpedanceDataPointDialogBox"));
    auto *box = new KVF_CheckBoxGlyph("This point is the start of a new polygon");
    box->SetValue(startsNewPolygon);
    dialog.AddToClientArea(box, KV_String());
    dialog.Run();
    startsNewPolygon = box->GetValue();
}

KV_String Dravik_ElevationDataSource_Manual_GetInstructionsText() {
    return InstructionsDocument(
        {"<kvfo_para>&nbsp;</kvfo_para>",
         "<kvfo_para>Use the mouse to add/edit elevation data points on the map.</kvfo_para>",
         "<kvfo_para>To add a data point, select the Add mouse tool <kvfo_img "
         "src='intres:Dravik_AddTool_ToolbarButton'/>, "
         "then click on the map.  You will then be asked for the ground elevation at that "
         "location.</kvfo_para>",
         MoveParagraph,
         "<kvfo_para>To change a point's elevation, double-click on it using the Select and Edit mouse "
         "tool.</kvfo_para>",
         DeleteParagraph});
}

// The text describes what Dravik_ImpedanceDataSource_Manual_AddPoint does with the selected point
// and the Shift key, so the two have to change together.
KV_String Dravik_ImpedanceDataSource_Manual_GetInstructionsText() {
    return InstructionsDocument(
        {"<kvfo_para>&nbsp;</kvfo_para>",
         "<kvfo_para>Use the mouse to add/edit ground impedance data points on the map.  The points define "
         "one "
         "or more polygons enclosing the area that has the ground impedance you chose at the top of this "
         "dialog "
         "box.</kvfo_para>",
         "<kvfo_para>To add a point, select the Add mouse tool <kvfo_img "
         "src='intres:Dravik_AddTool_ToolbarButton'/>, "
         "then click on the map.  The new point will be added to the selected polygon.  To begin a new "
         "polygon, "
         "hold down the Shift key while you click.</kvfo_para>",
         "<kvfo_para>Arrowheads indicate each polygon's direction.  It is important to know a polygon's "
         "direction when you add a point to it --- the new point is added directly after the selected "
         "point.</kvfo_para>",
         MoveParagraph, DeleteParagraph});
}

// The name is read and written in place, and blanks around it are removed, so an entry of spaces
// alone ends up empty.
void RunElevationDataSourceOptionsDialogBox(KV_String &name) {
    KVF_SimpleDialogBox dialog("Manually-entered Elevation Data Points",
                               KVF_StandardDialogBox::ButtonArrangementType(1), false);
    dialog.AddHelpTopic(HelpTopic, 0);
    KVF_TextEditGlyph *edit = NameEdit(name);
    dialog.AddToClientArea(
        edit, "Descriptive name for this set of manually-entered elevation data points (optional):");
    AddInstructions(dialog, Dravik_ElevationDataSource_Manual_GetInstructionsText());
    dialog.Run();
    name = Trimmed(edit->GetText());
}

void RunImpedanceDataSourceOptionsDialogBox(KV_String &name, Dravik_ImpedanceValue &impedance) {
    KVF_SimpleDialogBox dialog("Manually-entered Ground Impedance Data Points",
                               KVF_StandardDialogBox::ButtonArrangementType(1), false);
    dialog.AddHelpTopic(HelpTopic, 0);
    // Added before the name, so the impedance appears as the first entry; the instructions refer
    // to it as being at the top of the dialog box.
    auto *input = new Dravik_ImpedanceValueInputGlyph();
    input->SetValue(impedance);
    dialog.AddToClientArea(input, "Ground impedance of the area enclosed by these data points:");
    KVF_TextEditGlyph *edit = NameEdit(name);
    dialog.AddToClientArea(
        edit, "Descriptive name for this set of manually-entered ground impedance data points (optional):");
    AddInstructions(dialog, Dravik_ImpedanceDataSource_Manual_GetInstructionsText());
    dialog.Run();
    impedance = input->GetValue();
    name = Trimmed(edit->GetText());
}

void Dravik_ElevationDataSource_Manual_AddPoint(const Dravik_ElevationDataSourceImp_Manual &selected,
                                                int32_t sourceIndex, const KV_Point<double> &location) {
    // Asked before the user action begins and before the source is looked up, so the insertion
    // works on the list as it is once the dialog has closed.
    const float elevation = RunElevationDialogBox(AskForLastElevation);
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    ManualSourceAccess<Elevation> access(sourceIndex);
    int32_t inserted = 0;
    if (access.IsValid()) {
        auto &imp = access.Detached();
        auto points = imp.GetPointTable();
        // The selected index comes from the source the caller passed in, and is read before
        // WriteBack() puts a new list into the chunk.
        inserted =
            InsertIndexAfterSelected(selected.GetSelectedPointIndex(), static_cast<int32_t>(points.size()));
        points.insert(points.begin() + inserted, Dravik_Elevation_ManualPoint{location, elevation});
        imp.SetPointTable(points);
        // The new point becomes the selected one, so a series of clicks adds points one after
        // another in the order they were made.
        imp.SetSelectedPointIndex(inserted);
        access.WriteBack();
    }
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
    if (!access.IsValid())
        return;
    access.ReselectRow();
    SelectOnMap<Elevation>(sourceIndex, inserted);
}

void Dravik_ImpedanceDataSource_Manual_AddPoint(const Dravik_ImpedanceDataSourceImp_Manual &selected,
                                                int32_t sourceIndex, const KV_Point<double> &location) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    ManualSourceAccess<Impedance> access(sourceIndex);
    int32_t inserted = 0;
    if (access.IsValid()) {
        auto &imp = access.Detached();
        auto points = imp.GetPointTable();
        const int32_t n = static_cast<int32_t>(points.size());
        // The first point of a set has to start a polygon. Shift is read from the keyboard here
        // because the mouse tool does not pass its state along.
        const bool starts = n == 0 || KVR_Cursor::IsShiftKeyDown();
        // A starting point goes to the end, as placing it inside a polygon would cut that polygon
        // in two. With polygons at 0 to 2 and 3 to 5 and point 2 selected, a plain click inserts
        // at 3 and extends the first polygon, since the old point 3 keeps its start mark; a Shift
        // click inserts at 6.
        inserted = starts ? n : InsertIndexAfterSelected(selected.GetSelectedPointIndex(), n);
        points.insert(points.begin() + inserted, Dravik_Impedance_ManualPoint{location, starts});
        imp.SetPointTable(points);
        imp.SetSelectedPointIndex(inserted);
        access.WriteBack();
    }
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
    if (!access.IsValid())
        return;
    access.ReselectRow();
    SelectOnMap<Impedance>(sourceIndex, inserted);
}

void Dravik_ElevationDataSource_Manual_Draw(const Dravik_ElevationDataSourceImp_Manual &source,
                                            const Dravik_Chunk_Elevation *chunk, int32_t dataSourceIndex,
                                            Dravik_ChunkDrawContext &context) {
    KV_AssertText(context.AreEditing(), "Context.AreEditing()", SourceFile);
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    if (!context.AreEditing() || !o)
        return;
    KVGIS_Canvas &canvas = context.Canvas;
    // Called once for each drawing stage: the areas stage fills the covered region, the points
    // stage draws symbols and labels, and other stages draw nothing.
    if (context.DrawStage == KVPIC_DrawStage_Areas) {
        canvas.SetToDefaultGraphicsState();
        FillArea(context, context.StoreageToCanvas(source.GetBoundingPolygonInStoreageCoords()),
                 o->GetElevation_DataSourceArea_FillColor(), o->GetElevation_DataSourceArea_FillOpacity());
        return;
    }
    if (context.DrawStage != KVPIC_DrawStage_Points)
        return;
    canvas.SetToDefaultGraphicsState();
    canvas.SetDrawingColor(o->GetElevation_Points_Color_Editing());
    canvas.SetTextColor(o->GetElevation_Points_Color_Editing());
    canvas.SetFont(o->GetElevation_Points_LabelFont());
    canvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Center);
    canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Top);
    const KVCG_Clipper clipper = canvas.GetRoughClipper();
    const bool label = o->GetElevation_Points_Label();
    const KVPIC_Symbol symbol = o->GetElevation_Points_Symbol();
    // The box's y edge relative to the symbol's centre. With -1.5 the label's top lies at p.y -
    // 2.5, one millimetre clear of the symbol.
    const double yMin =
        symbol.GetSymbolBoundingBoxInMillimeters(canvas.GetPictureCanvas(), KVPIC_SymbolDrawOptions()).y;
    Dravik_Case *aCase = chunk ? chunk->GetContainingCase() : nullptr;
    const Dravik_Chunk_Metrics *metrics = aCase ? Dravik_GetMetrics(*aCase) : nullptr;
    const KVPU_PhysicalUnitsCategory &units =
        metrics ? metrics->GetUnits_ShortDistance() : GetDefaultValue_Units_ShortDistance();
    const auto &points = source.GetPointTable();
    for (int32_t i = 0; i < static_cast<int32_t>(points.size()); ++i) {
        const KV_Point<double> p = context.StoreageToCanvas(points[size_t(i)].Location);
        // A point outside the visible area is also not registered below, so this drawing offers
        // nothing to select there.
        if (!clipper.IsInsideClippingArea(p))
            continue;
        if (label)
            canvas.CanvasDraw(units.Format(points[size_t(i)].Elevation, false),
                              KV_Point<double>(p.x, p.y + yMin - LabelGapMillimeters));
        canvas.CanvasDraw(symbol, p, KVPIC_SymbolDrawOptions_QueryCanvasForColor);
        // Drawing without a selection manager still shows the points but makes none of them
        // selectable.
        if (context.SelectionManager)
            RegisterPoint<Elevation, Dravik_ElevationDataSourceImp_Manual>(context, dataSourceIndex, i, p);
    }
}

void Dravik_ImpedanceDataSource_Manual_Draw(const Dravik_ImpedanceDataSourceImp_Manual &source,
                                            const Dravik_Chunk_Impedance *, int32_t dataSourceIndex,
                                            Dravik_ChunkDrawContext &context) {
    KV_AssertText(context.AreEditing(), "Context.AreEditing()", SourceFile);
    const Dravik_Chunk_PlotOptions *o = context.PlotOptions;
    if (!context.AreEditing() || !o)
        return;
    KVGIS_Canvas &canvas = context.Canvas;
    if (context.DrawStage == KVPIC_DrawStage_Areas) {
        canvas.SetToDefaultGraphicsState();
        FillArea(context, context.PlaneToCanvas(source.GetPlaneBoundingPolygon()),
                 o->GetImpedance_DataSourceArea_FillColor(), o->GetImpedance_DataSourceArea_FillOpacity());
        return;
    }
    if (context.DrawStage != KVPIC_DrawStage_Points)
        return;
    canvas.SetToDefaultGraphicsState();
    const KVR_Color pointColor = o->GetImpedance_Points_Color_Editing();
    const KVR_Color arrowColor = o->GetImpedance_ArrowColor();
    const KVCG_Clipper clipper = canvas.GetRoughClipper();
    const KVPIC_Symbol initial = o->GetImpedance_Points_Initial_Symbol();
    const KVPIC_Symbol subsequent = o->GetImpedance_Points_Subsequent_Symbol();
    KVPIC_ArrowheadOptions arrow;
    arrow.SetSize(ArrowSizeMillimeters);
    arrow.SetAngle(ArrowOuterAngleDegrees);
    const bool arrows = o->GetImpedance_ShowArrows();
    const auto &points = source.GetPointTable();
    const int32_t n = static_cast<int32_t>(points.size());
    // The canvas position of the current polygon's first point, needed to draw the arrow of its
    // closing side.
    KV_Point<double> ringStart(0, 0);
    for (int32_t i = 0; i < n; ++i) {
        const KV_Point<double> p = context.StoreageToCanvas(points[size_t(i)].Location);
        // The first point counts as a start whatever its mark says, which matters once the
        // original first point has been deleted.
        const bool beginsRing = i == 0 || points[size_t(i)].StartsNewPolygon;
        // Recorded before the clipping test: if the start is out of view, the polygon's visible
        // last point must still aim at it and not at the start of the previous polygon.
        if (beginsRing)
            ringStart = p;
        if (!clipper.IsInsideClippingArea(p))
            continue;
        // Set again for each point because drawing an arrow changes the colour.
        canvas.SetDrawingColor(pointColor);
        canvas.CanvasDraw(beginsRing ? initial : subsequent, p, KVPIC_SymbolDrawOptions_QueryCanvasForColor);
        if (arrows) {
            // The last point of a polygon aims back at its start. With 5 points and starts at 0
            // and 3, point 2 aims at 0 and point 4 at 3.
            const bool nextInRing = i + 1 < n && !points[size_t(i + 1)].StartsNewPolygon;
            const KV_Point<double> next =
                nextInRing ? context.StoreageToCanvas(points[size_t(i + 1)].Location) : ringStart;
            // A polygon of a single point, or two successive points at the same place, has no
            // direction, so no arrowhead is drawn.
            if (next.x != p.x || next.y != p.y) {
                canvas.SetDrawingColor(arrowColor);
                KVCG_TurtleCursor turtle(p, 0, false);
                // The heading from this point to the next turns the arrowhead, which sits halfway
                // along the side: between (0, 0) and (10, 4) it is drawn at (5, 2).
                turtle.TurnToFacePoint(next, 0);
                KVPIC_CanvasDrawArrowhead(canvas.GetPictureCanvas(),
                                          KV_Point<double>((p.x + next.x) / 2, (p.y + next.y) / 2),
                                          turtle.GetHeading(), arrow);
            }
        }
        if (context.SelectionManager)
            RegisterPoint<Impedance, Dravik_ImpedanceDataSourceImp_Manual>(context, dataSourceIndex, i, p);
    }
}
