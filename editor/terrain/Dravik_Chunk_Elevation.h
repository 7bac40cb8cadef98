#pragma once
// The elevation chunk, the case's one object of the type "Elevation": the ordered elevation data
// sources from which the terrain grid is built, the grid's spacing and area, and what the map
// shows of the chunk. Only the models that read terrain grids use it.

#include "Dravik_Chunk.h"
#include "Dravik_ElevationDataSourceList.h"
#include "Dravik_TerrainGridOptions.h"

class Dravik_Chunk_Elevation : public Dravik_Chunk {
public:
    using GridAreaMethodType = Dravik_TerrainGridOptions::GridAreaMethodType;
    using MapDisplayModeType = Dravik_TerrainGridOptions::MapDisplayModeType;
    static constexpr GridAreaMethodType GridAreaMethod_SameAsNoiseGrid =
        Dravik_TerrainGridOptions::GridAreaMethod_SameAsNoiseGrid;
    static constexpr GridAreaMethodType GridAreaMethod_Manual =
        Dravik_TerrainGridOptions::GridAreaMethod_Manual;
    static constexpr MapDisplayModeType MapDisplayMode_DataSources =
        Dravik_TerrainGridOptions::MapDisplayMode_DataSources;
    static constexpr MapDisplayModeType MapDisplayMode_Grid = Dravik_TerrainGridOptions::MapDisplayMode_Grid;

    Dravik_Chunk_Elevation();
    static const KV_FieldList<Dravik_Chunk_Elevation> &GetFieldList();
    // The grid area in the chunk's own case.
    Dravik_BBox GetDefaultHomeView() const override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override {
        Dravik_Chunk::CheckCase(generator);
    }
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Elevation(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    const Dravik_ElevationDataSourceList &GetElevationDataSourceList() const {
        return ElevationDataSourceList;
    }
    void SetElevationDataSourceList(const Dravik_ElevationDataSourceList &list);
    const Dravik_TerrainGridOptions &GetGridOptions() const { return GridOptions; }
    double GetGridSpacing_Manual() const { return GridOptions.GridSpacing_Manual; }
    void SetGridSpacing_Manual(double spacing);
    GridAreaMethodType GetGridAreaMethod() const { return GridOptions.GridAreaMethod; }
    void SetGridAreaMethod(GridAreaMethodType method);
    KV_Point<double> GetGridArea_Manual_CenterLocation() const {
        return GridOptions.GridArea_Manual_CenterLocation;
    }
    void SetGridArea_Manual_CenterLocation(KV_Point<double> location);
    KV_Point<double> GetGridArea_Manual_Extent() const { return GridOptions.GridArea_Manual_Extent; }
    void SetGridArea_Manual_Extent(KV_Point<double> extent);
    MapDisplayModeType GetMapDisplayMode() const { return GridOptions.MapDisplayMode; }
    void SetMapDisplayMode(MapDisplayModeType mode);

private:
    Dravik_ElevationDataSourceList ElevationDataSourceList;
    Dravik_TerrainGridOptions GridOptions;
};

KV_UID Dravik_GetElevationChunkTypeId();
const Dravik_ChunkType *Dravik_GetElevationChunkType();
Dravik_Chunk_Elevation *Dravik_GetElevation(Dravik_Case &aCase);
