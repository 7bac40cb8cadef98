#pragma once
// The segment tables that a flight track and a flight profile show in a corner of the map: a
// small titled document ("{TrackSegmentTable}" or "{ProfileSegmentTable}" with the object's
// symbols replaced) drawn in the corner the user fixed or in the one that covers least of what
// is drawn already. The drawing of the chunk asks for the corners first, which reserves the
// tables' areas so that its labels keep off them, and draws the tables after its labels. On the
// interactive map each table has a handle: dragging it to another quadrant fixes the table's
// corner, deleting it hides the table through the object's own options.

#include "Dravik_ObjectSpecificTableDisplayOptions.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_TableDisplayOptions.h"

#include "KVPIC_Types.h"
#include "KV_UID.h"

class Dravik_ChunkDrawContext;

struct Dravik_DrawTables_SelectedCornerTablePositions {
    Dravik_TableDisplayOptions::TableLocationType TrackSegmentTable =
        Dravik_TableDisplayOptions::TableLocation_LowerLeftCorner;
    Dravik_TableDisplayOptions::TableLocationType ProfileSegmentTable =
        Dravik_TableDisplayOptions::TableLocation_UpperRightCorner;
};

// Chooses the corners of the chunk's shown tables and reserves their areas in the context's
// precious-line recorder. The context must have a damage accessor and a recorder.
Dravik_DrawTables_SelectedCornerTablePositions
Dravik_DrawTables_SelectAutomaticallyPositionedTableLocations(const Dravik_ChunkDrawContext &context,
                                                              const KV_UID &chunkId);
// Draws the chunk's shown table at its chosen corner and, on the interactive map, its handle.
void Dravik_DrawTables(const Dravik_ChunkDrawContext &context, const KV_UID &chunkId,
                       const Dravik_DrawTables_SelectedCornerTablePositions &positions);

// The plot-wide options of a table as they apply to one object and one canvas: the object's
// show value, title and location over the plot-wide ones; "only when printing" hides the table
// on every other canvas, whatever the object says.
Dravik_TableDisplayOptions
Dravik_DrawTables_ComputeTableOptionsToUse(bool printing, const Dravik_TableDisplayOptions &plotOptions,
                                           const Dravik_ObjectSpecificTableDisplayOptions &objectOptions);

// The kvfo_ document of a table: the title paragraph (left out when the stripped title is
// empty) and the table paragraph, both compiled by the compiler; texts are escaped by it.
KV_String Dravik_DrawTables_GetTableDocumentText(const Dravik_TableDisplayOptions &options,
                                                 const KV_String &symbolText,
                                                 class KVFO_DocumentStreamContentCompiler *compiler);

// The map handle of a corner table. One drag runs at a time: the corner at drag start is kept
// once for all table handles.
class Dravik_TableSelectableObject : public Dravik_SelectableObject {
public:
    void Edit() override;
    void NoteDeleteRequest() override;
    void NoteLeftMouseDragBegin(KVPIC_Point start) override;
    void NoteLeftMouseDragMove(KVPIC_Point start, KVPIC_Point current) override;
    void NoteLeftMouseDragEnd(KVPIC_Point start, KVPIC_Point end, bool cancelled) override;

    void SetParameters(const KV_UID &chunkId, Dravik_TableDisplayOptions::TableLocationType corner);

    // The object's own options; new options when the chunk is gone.
    Dravik_ObjectSpecificTableDisplayOptions GetTableOptions() const;
    // In one user action: stored in the chunk when it still exists, else nothing changes.
    void UpdateTableOptions(const Dravik_ObjectSpecificTableDisplayOptions &options,
                            Dravik_UserActionType action) const;
    // The options kept at drag start with the corner of the quadrant of the point; the
    // quadrant the drag started in leaves the kept location as it was.
    Dravik_ObjectSpecificTableDisplayOptions ComputeTableOptionsFromMouseLocation(KVPIC_Point point) const;

private:
    KV_UID ChunkId;
    Dravik_TableDisplayOptions::TableLocationType Corner =
        Dravik_TableDisplayOptions::TableLocation_LowerLeftCorner;
    Dravik_ObjectSpecificTableDisplayOptions DragBeginOptions;
};
