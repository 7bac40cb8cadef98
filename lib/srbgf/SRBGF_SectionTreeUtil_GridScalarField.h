#pragma once
// All valid data points of a grid file as one scalar field in its standard Cartesian coordinate
// system (metres): a regular-grid field when the file is one GRID whose values all lie within the
// limits (nodes that are not numbers are voids, filled from the values around them), otherwise a
// triangulation of every point (subgrid points filling in between their parents'). Either way each
// node lies where the walk over the grid's points places it: a grid whose lattice is straight in the
// standard system (a local X-Y file's) is laid out there, any other (a UTM zone's, a file of
// longitudes and latitudes) in its own index plane, seen through the exact transformations.
// Triangulating is slow for large grids, so the field is cached on the tree under the grid checksum
// and shared by reference counting.

#include "SRBGF_SectionTree.h"
#include "SRBGF_Section_GRID.h"

#include "KVCG_ScalarField.h"
#include "KVGIS_CoordinateSystem.h"
#include "KV_CountedPtr.h"
#include "KV_Point.h"

typedef KV_CountedPtr<KVCG_DiscretePointScalarField> SRBGF_GridScalarFieldHandle;

// Always refers to a field. A triangulation cut short by the user's cancel holds the points added so
// far and is not cached; callers that must not go on with a partial field check the cancel flag.
SRBGF_GridScalarFieldHandle SRBGF_SectionTreeUtil_GetGridScalarField(const SRBGF_SectionTree &tree);

// Whether the field is the regular field of a lone GRID, laid out in the standard system or in the
// grid's index plane: its nodes are the GRID's, by their indices.
bool SRBGF_IsRegularGridScalarField(const KVCG_DiscretePointScalarField &field);

// Whether the tree's field is such a regular field (SRBGF_IsRegularGridScalarField of its field),
// told from the tree's values without making the field or keying the cache.
bool SRBGF_SectionTreeUtil_HasRegularGridScalarField(const SRBGF_SectionTree &tree);

// The triangulation of every point the walk gives, whatever the tree holds, not cached: the general
// field that the regular one of a lone grid stands for, to hold the two side by side.
SRBGF_GridScalarFieldHandle
SRBGF_SectionTreeUtil_ComputeTriangulatedGridScalarField(const SRBGF_SectionTree &tree);

// The holes of a grid file that is one GRID: its nodes without a value (outside the valid limits,
// or not a number). A place on such a node, or inside a cell that has one at a corner, has no value
// of the grid, whatever the scalar field would interpolate there from the hole's rim. A tree of
// any other make, and a place outside the GRID's lattice, has no hole. The tree must outlive it.
class SRBGF_GridHoles {
public:
    explicit SRBGF_GridHoles(const SRBGF_SectionTree &tree);
    // The coordinate system of the locations asked about next.
    void BeginGrid(const KVGIS_CoordinateSystem &system);
    bool InHole(const KV_Point<double> &location) const;

private:
    bool IsMissing(double value) const;

    const SRBGF_Section_GRID *Grid = nullptr;
    double Low, High;
    KVGIS_CoordinateSystem Indices;
    KVGIS_CoordinateSystemTransformation ToIndices;
};
