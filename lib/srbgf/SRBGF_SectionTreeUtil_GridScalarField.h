#pragma once
// All valid data points of a grid file as one scalar field in its standard Cartesian coordinate
// system (metres): a regular-grid field when the file is one GRID whose values all lie within the
// limits, otherwise a triangulation of every point (subgrid points filling in between their parents').
// Triangulating is slow for large grids, so the field is cached on the tree under the grid checksum
// and shared by reference counting.

#include "SRBGF_SectionTree.h"

#include "KVCG_ScalarField.h"
#include "KV_CountedPtr.h"

typedef KV_CountedPtr<KVCG_DiscretePointScalarField> SRBGF_GridScalarFieldHandle;

// Always refers to a field. A triangulation cut short by the user's cancel holds the points added so
// far and is not cached; callers that must not go on with a partial field check the cancel flag.
SRBGF_GridScalarFieldHandle SRBGF_SectionTreeUtil_GetGridScalarField(const SRBGF_SectionTree &tree);
