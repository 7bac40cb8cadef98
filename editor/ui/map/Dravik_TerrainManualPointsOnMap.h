#pragma once
// Manual terrain points on the map of the elevation and impedance pages, while their set's row is
// selected in the page's source table: the set's drawing (its area, its points and, for elevation,
// their labels or, for impedance, arrowheads along each ring), one map object per drawn point that
// selects, edits, deletes and drags it, the add tool's new point, the small dialogs that ask for a
// point's data, and the options dialog of a whole set. Every change runs in a user action: 256 for
// a finished change, 512 for a drag's interim steps.

#include "Dravik_ElevationDataSource_Manual.h"
#include "Dravik_ImpedanceDataSource_Manual.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_SubsystemManager.h"

#include "KVF_ActionQueue.h"
#include "KV_String.h"

#include <cstdint>

class Dravik_ChunkDrawContext;
class Dravik_Chunk_Elevation;
class Dravik_Chunk_Impedance;

// The map object of one manual point of the source at DataSourceIndex in the chunk's list.
template <Dravik_TerrainFamily F> class Dravik_ManualPointSelectableObject : public Dravik_SelectableObject {
public:
    void Edit() override;
    void NoteDeleteRequest() override;
    void NoteSelection() override;
    void NoteLeftMouseDragBegin(KV_Point<double> start) override;
    void NoteLeftMouseDragMove(KV_Point<double> start, KV_Point<double> current) override;
    void NoteLeftMouseDragEnd(KV_Point<double> start, KV_Point<double> end, bool cancelled) override;

    void SetParameters(int32_t dataSourceIndex, int32_t pointIndex) {
        DataSourceIndex = dataSourceIndex;
        PointIndex = pointIndex;
    }
    // Moves the point (storage coordinates) inside a user action of the type.
    void UpdateLocation(const KV_Point<double> &location, Dravik_UserActionType actionType);

    int32_t DataSourceIndex = 0;
    int32_t PointIndex = 0;
    KV_Point<double> DragStartLocation{0, 0};
    KV_Point<double> DragStartCanvasLocation{0, 0};
};

using Dravik_ElevationDataSource_Manual_PointSelectableObject =
    Dravik_ManualPointSelectableObject<Dravik_TerrainFamily::Elevation>;
using Dravik_ImpedanceDataSource_Manual_PointSelectableObject =
    Dravik_ManualPointSelectableObject<Dravik_TerrainFamily::Impedance>;

// Selects the point on the map once no key other than a modifier and no mouse button is down; a
// newer request of the family replaces a pending one.
void Dravik_ElevationDataSource_Manual_SelectSelectedItemOnMap(int32_t dataSourceIndex, int32_t pointIndex);
void Dravik_ImpedanceDataSource_Manual_SelectSelectedItemOnMap(int32_t dataSourceIndex, int32_t pointIndex);

// The point dialogs; a cancel throws KV_CancelCurrentOperationException. An elevation below the
// lowest allowed one offers the elevation entered last (kept in the configuration store).
float RunElevationDialogBox(float elevation);
void RunImpedanceDataPointDialogBox(bool &startsNewPolygon);
// The options dialogs of a whole set; the name is stored without blanks at its ends.
void RunElevationDataSourceOptionsDialogBox(KV_String &name);
void RunImpedanceDataSourceOptionsDialogBox(KV_String &name, Dravik_ImpedanceValue &impedance);
// The instructions the options dialogs show, as kvfo_ markup.
KV_String Dravik_ElevationDataSource_Manual_GetInstructionsText();
KV_String Dravik_ImpedanceDataSource_Manual_GetInstructionsText();

// A point added on the map with the add tool to the source at the index.
void Dravik_ElevationDataSource_Manual_AddPoint(const Dravik_ElevationDataSourceImp_Manual &selected,
                                                int32_t sourceIndex, const KV_Point<double> &location);
void Dravik_ImpedanceDataSource_Manual_AddPoint(const Dravik_ImpedanceDataSourceImp_Manual &selected,
                                                int32_t sourceIndex, const KV_Point<double> &location);

// The set's drawing at the context's stage; the context must be editing.
void Dravik_ElevationDataSource_Manual_Draw(const Dravik_ElevationDataSourceImp_Manual &source,
                                            const Dravik_Chunk_Elevation *chunk, int32_t dataSourceIndex,
                                            Dravik_ChunkDrawContext &context);
void Dravik_ImpedanceDataSource_Manual_Draw(const Dravik_ImpedanceDataSourceImp_Manual &source,
                                            const Dravik_Chunk_Impedance *chunk, int32_t dataSourceIndex,
                                            Dravik_ChunkDrawContext &context);
