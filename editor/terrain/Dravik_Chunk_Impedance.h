#pragma once
// The impedance chunk, the case's one object of the type "Impedance": the ground cover library
// and default impedance, the ordered impedance data sources from which the impedance grid is
// built, the grid's spacing and area, and what the map shows of the chunk. Only the models that
// read impedance grids use it.

#include "Dravik_Chunk.h"
#include "Dravik_ImpedanceDataSourceList.h"
#include "Dravik_ImpedanceValue.h"
#include "Dravik_TerrainGridOptions.h"

#include "KV_List.h"

class Dravik_Chunk_Impedance : public Dravik_Chunk {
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

    // The grid area in the chunk's own case.
    Dravik_BBox GetDefaultHomeView() const override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override {
        Dravik_Chunk::CheckCase(generator);
    }
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    Dravik_Chunk_Impedance();
    static const KV_FieldList<Dravik_Chunk_Impedance> &GetFieldList();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Impedance(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    const KV_List<Dravik_ImpedanceValue> &GetGroundCoverLibrary() const { return GroundCoverLibrary; }
    void SetGroundCoverLibrary(const KV_List<Dravik_ImpedanceValue> &library);
    Dravik_ImpedanceValue GetDefaultImpedance() const { return DefaultImpedance; }
    void SetDefaultImpedance(const Dravik_ImpedanceValue &value);
    const Dravik_ImpedanceDataSourceList &GetImpedanceDataSourceList() const {
        return ImpedanceDataSourceList;
    }
    void SetImpedanceDataSourceList(const Dravik_ImpedanceDataSourceList &list);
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
    KV_List<Dravik_ImpedanceValue> GroundCoverLibrary;
    Dravik_ImpedanceValue DefaultImpedance;
    Dravik_ImpedanceDataSourceList ImpedanceDataSourceList;
    Dravik_TerrainGridOptions GridOptions;
};

// Snow to water, by rising flow resistivity.
const KV_List<Dravik_ImpedanceValue> &GetDefaultValue_GroundCoverLibrary();

KV_UID Dravik_GetImpedanceChunkTypeId();
const Dravik_ChunkType *Dravik_GetImpedanceChunkType();
Dravik_Chunk_Impedance *Dravik_GetImpedance(Dravik_Case &aCase);
