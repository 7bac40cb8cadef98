#pragma once
// The receiver grid on the map pane, drawn while the grid view is open: the primary grid's area
// filled, the subgrids outlined (only when Orvat is among the site's noise models), and one edge
// handle for the primary grid and for each subgrid. Dragging an edge or a corner resizes the grid:
// the primary grid by whole pairs of points at a fixed spacing, a subgrid by snapping its
// rectangle to the points of its parent. Either way every subgrid is refitted to the rectangle it
// covered when the drag began, so subgrids keep their place on the ground as far as their parents
// still cover them. The add tool drags out a new subgrid inside the primary grid or a subgrid.

#include "Dravik_Chunk_Grid.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_SubsystemManager.h"

#include "KV_Array.h"
#include "KV_Point.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_Case;
class Dravik_ChunkDrawContext;

void Dravik_DrawGrid(const Dravik_Chunk_Grid *grid, Dravik_ChunkDrawContext &context);
// Whether the case's site offers subgrids: Orvat is among its noise models. Only then are they
// drawn, dragged, added and listed.
bool Dravik_SiteOffersSubgrids(Dravik_Case *aCase);
// The current case's primary grid rectangle in plane coordinates, with no margin.
Dravik_BBox Dravik_GetGridDefaultHomeView();

// The add tool's press at a plane point while the grid view is current and Orvat is among the
// site's models: inside the primary grid, the user drags out the new subgrid's rectangle within
// the innermost grid holding the point, and it becomes that grid's child. False when the point lies
// outside the primary grid (nothing changes); true otherwise, also when the drag was cancelled.
bool Dravik_AddMouseToolImp_AddNewSubgridFromGeographicArea(const Dravik_Point &planePoint);

// Where the add tool puts a subgrid dragged out from a plane point: in the innermost grid holding
// the point, the last subgrid in list order that holds it or else the primary grid, directly
// after its parent (ahead of the parent's other children). A grid holds its west and south sides
// but not its east and north ones. Not found outside the primary grid.
struct Dravik_NewSubgridPlace {
    bool Found = false;
    Dravik_BBox ParentArea;
    int32_t NestLevel = 1;
    int32_t InsertAt = 0;
};
Dravik_NewSubgridPlace Dravik_FindNewSubgridPlace(const Dravik_Chunk_Grid &grid,
                                                  const Dravik_Point &planePoint);

// The primary grid's parameters, which the subgrids are fitted against.
struct Dravik_PrimaryGridParameters {
    KV_Point<double> CenterLocation;
    KV_Point<double> Spacing;
    KV_Point<int32_t> NumPoints;
};
Dravik_PrimaryGridParameters Dravik_GetPrimaryGridParameters(const Dravik_Chunk_Grid &grid);

// Fits every subgrid of the list (depth first, one area per subgrid) to its area: the origin
// becomes the parent point nearest the area's west and south sides and the point counts the
// area's extent in parent intervals, halves rounding down in both, each within the parent and at
// least 3. A child is fitted against its parent's fitted geometry. Nest levels are kept. A subgrid
// whose parent is missing from the list is a failed assertion; it and its descendants keep their
// parameters.
void Dravik_UpdateSubgridParametersFromGeographicAreas(
    const Dravik_PrimaryGridParameters &primary, KV_Array<Dravik_Subgrid> &subgrids,
    const KV_Array<Dravik_SubgridGeographicAreaInfoStruct> &areas);

// The edges of a rectangle that a drag moves.
struct Dravik_GridDragEdges {
    bool West = false, East = false, South = false, North = false;
    bool IsEmpty() const { return !West && !East && !South && !North; }
};

// What the two grid handles share: the drag of a rectangle's edges, in plane coordinates. The
// handle keeps no pointer to the grid: each step finds the current case's grid again, and one
// whose grid has gone changes nothing.
class Dravik_GridEdgeSelectableObject : public Dravik_SelectableObject {
public:
    void NoteLeftMouseDragBegin(KV_Point<double> start) override;
    void NoteLeftMouseDragMove(KV_Point<double> start, KV_Point<double> current) override;
    void NoteLeftMouseDragEnd(KV_Point<double> start, KV_Point<double> end, bool cancelled) override;

    // The beginning at a plane point, with the distance from an edge within which the press
    // grabs it: a press near a corner grabs both its edges, one near a side that side alone, one
    // away from the outline none. False when there is nothing to drag.
    bool BeginDragAt(const Dravik_Point &start, double tolerance);
    // The rectangle taken at the beginning with the grabbed edges moved by the displacement from
    // the start to the point; an edge never crosses the opposite one (the size stays 0).
    Dravik_BBox CalculateUpdatedGeographicArea(const Dravik_Point &point) const;
    // Stores the grid that the rectangle gives, as one user action of the type.
    virtual void UpdateGeographicArea(const Dravik_BBox &area, Dravik_UserActionType action) = 0;

    const Dravik_GridDragEdges &GetDragEdges() const { return DragEdges; }

protected:
    // The starting state from the grid, the rectangle dragged among it; false when the handle has
    // nothing to drag.
    virtual bool TakeStartingState(const Dravik_Chunk_Grid &grid, Dravik_BBox &area) = 0;
    // The current case's grid when it is the handle's; null otherwise.
    Dravik_Chunk_Grid *Grid() const;

    KV_UID GridId;
    Dravik_Point StartPoint;
    Dravik_BBox OriginalArea;
    KV_Array<Dravik_SubgridGeographicAreaInfoStruct> OriginalSubgridGeographicAreas;
    Dravik_GridDragEdges DragEdges;
    bool Dragging = false;
};

// The handle of the primary grid: its drag changes the number of points by pairs (at least 3) and
// moves the centre by half the change, so the edge opposite the dragged one stays.
class Dravik_PrimaryGridEdgeSelectableObject : public Dravik_GridEdgeSelectableObject {
public:
    void SetParameters(const KV_UID &gridId) { GridId = gridId; }
    void UpdateGeographicArea(const Dravik_BBox &area, Dravik_UserActionType action) override;

protected:
    bool TakeStartingState(const Dravik_Chunk_Grid &grid, Dravik_BBox &area) override;

private:
    Dravik_PrimaryGridParameters OriginalParameters;
};

// The handle of one subgrid, by its index in the list. Selecting, editing or deleting it asks the
// grid view to select or delete the subgrid's row; the handle changes nothing itself.
class Dravik_SubgridEdgeSelectableObject : public Dravik_GridEdgeSelectableObject {
public:
    void SetParameters(const KV_UID &gridId, int32_t pointIndex) {
        GridId = gridId;
        PointIndex = pointIndex;
    }
    void Edit() override;
    void NoteDeleteRequest() override;
    void NoteSelection() override;
    void UpdateGeographicArea(const Dravik_BBox &area, Dravik_UserActionType action) override;

protected:
    bool TakeStartingState(const Dravik_Chunk_Grid &grid, Dravik_BBox &area) override;

private:
    int32_t PointIndex = 0;
};

// The selection manager's keys of the grid's handles; the grid view names its selected subgrid
// with the same key.
KV_String Dravik_GetPrimaryGridHandleKey();
KV_String Dravik_GetSubgridHandleKey(int32_t index);
