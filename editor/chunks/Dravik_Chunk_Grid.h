#pragma once
// The grid chunk, the case's one receiver grid: a regular, axis-parallel grid of points in plane
// coordinates given by its centre, spacing and number of points, refined by nested subgrids, each
// covering part of its parent at half the parent's spacing. The subgrid areas are computed once
// per state of the chunk, for the map's drawing and mouse tracking.

#include "Dravik_Chunk.h"

#include "KV_Array.h"
#include "KV_FieldList.h"
#include "KV_Point.h"

#include <cstdint>

class Dravik_Subgrid {
public:
    int32_t GetNestLevel() const { return NestLevel; }
    // At least 1; a level read from a case file is kept as stored whatever it is.
    void SetNestLevel(int32_t aNestLevel);
    // Any level, for writing back one that a case file held outside the rule: the page keeps what
    // it loaded rather than failing on it.
    void SetNestLevelAsStored(int32_t aNestLevel) { NestLevel = aNestLevel; }
    const KV_Point<int32_t> &GetOriginInParent() const { return OriginInParent; }
    void SetOriginInParent(const KV_Point<int32_t> &origin) { OriginInParent = origin; }
    const KV_Point<int32_t> &GetNumPoints() const { return NumPoints; }
    void SetNumPoints(const KV_Point<int32_t> &numPoints) { NumPoints = numPoints; }

private:
    friend Dravik_Subgrid Dravik_GetSubgrid(const KV_RegistryFolder *, const KV_String &,
                                            const Dravik_Subgrid &);
    // 1 for a subgrid of the primary grid, L for one of a subgrid of level L - 1.
    int32_t NestLevel = 1;
    // The parent's point, by 1-based column and row, on which the subgrid's first point lies.
    KV_Point<int32_t> OriginInParent{1, 1};
    KV_Point<int32_t> NumPoints{3, 3};
};

void Dravik_SetSubgrid(KV_RegistryFolder *folder, const KV_String &key, const Dravik_Subgrid &subgrid);
// Each missing key gives the default's value; an item that is no folder gives the default.
Dravik_Subgrid Dravik_GetSubgrid(const KV_RegistryFolder *folder, const KV_String &key,
                                 const Dravik_Subgrid &defaultSubgrid);

struct Dravik_SubgridGeographicAreaInfoStruct {
    Dravik_BBox SubgridArea;
    Dravik_BBox ParentArea;
    // Whether the subgrid's parent is in the list; one without its parent has empty areas.
    bool Nested = false;
};

class Dravik_Chunk_Grid : public Dravik_Chunk {
public:
    Dravik_Chunk_Grid();
    static const KV_FieldList<Dravik_Chunk_Grid> &GetFieldList();

    Dravik_BBox GetDefaultHomeView() const override { return GetGridBBoxInPlaneCoords(); }
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    // The centre, kept in the plane about the reference point, as a stored location.
    std::vector<KV_Point<double>> GetStoredLocations() const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Grid(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    const KV_Point<double> &GetCenterLocation() const { return CenterLocation; }
    void SetCenterLocation(const KV_Point<double> &location);
    const KV_Point<double> &GetSpacing() const { return Spacing; }
    void SetSpacing(const KV_Point<double> &spacing);
    const KV_Point<int32_t> &GetNumPoints() const { return NumPoints; }
    void SetNumPoints(const KV_Point<int32_t> &numPoints);
    // Depth first: a subgrid's parent is the nearest subgrid before it one level up.
    const KV_Array<Dravik_Subgrid> &GetSubgrids() const { return Subgrids; }
    void SetSubgrids(const KV_Array<Dravik_Subgrid> &subgrids);

    Dravik_BBox GetGridBBoxInPlaneCoords() const;
    // One element per subgrid. A subgrid whose parent is missing from the list (a level skipped,
    // a first subgrid above level 1) gets empty areas.
    const KV_Array<Dravik_SubgridGeographicAreaInfoStruct> &GetSubgridGeographicAreas() const;

private:
    KV_Point<double> CenterLocation;
    KV_Point<double> Spacing;
    KV_Point<int32_t> NumPoints;
    KV_Array<Dravik_Subgrid> Subgrids;
    mutable KV_Array<Dravik_SubgridGeographicAreaInfoStruct> AreaCache;
    mutable KV_UID AreaCacheChecksum;
    mutable bool AreaCacheValid = false;

    void ComputeSubgridGeographicAreas() const;
};

KV_UID Dravik_GetGridChunkTypeId();
Dravik_Chunk_Grid *Dravik_GetGrid(Dravik_Case &aCase);
