#pragma once
// What the elevation and ground impedance pages share: the value that holds where no source has
// data, the source table, the grid's spacing and area, what the map shows of the chunk and the
// button that builds the grid. While a page exists it also draws its chunk on the map: the
// selected source while the source table holds the page's focus, the chunk's own drawing otherwise.
// Each family's page (Dravik_View_Elevation.cpp, Dravik_View_Impedance.cpp) adds its first row.

#include "Dravik_ControlGridGlyph_TerrainDataSources.h"
#include "Dravik_View.h"

#include <memory>

class Dravik_ChunkDrawContext;
class Dravik_ValueWithUnitsInputGlyph;
class KVF_CallbackTextButtonGlyph;
class KVF_ColumnGlyph;
class KVF_ExclusiveAlternativeControlGroupGlyph;
class KVF_RadioButtonGroupGlyph;

template <Dravik_TerrainFamily F> class Dravik_TerrainView : public Dravik_View {
public:
    using Chunk = typename Dravik_TerrainFamilyTraits<F>::Chunk;
    using SourceGrid = Dravik_ControlGridGlyph_TerrainDataSources<F>;

    // Records the page as the family's one instance.
    explicit Dravik_TerrainView(const Dravik_ViewId &viewId);
    ~Dravik_TerrainView() override;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;

    // Draws the chunk as the page shows it; see the top of this file.
    void ManageMapDrawing(const Chunk *chunk, Dravik_ChunkDrawContext &context) const;
    // The page of the family that exists, or null.
    static Dravik_TerrainView *GetInstance() { return TheInstance; }

    void GoToNoiseGrid();
    // The build runs at the next idle pass, owned by the page: a page destroyed first never runs it.
    void QueueCreateGrid();
    void CreateGrid();

protected:
    // The page's first section (the value that holds where no source has data) appended to the
    // column, and its reading and writing.
    virtual void AddDefaultValueControls(KVF_ColumnGlyph *column) = 0;
    virtual void LoadDefaultValue(const Chunk &chunk) = 0;
    virtual void SaveDefaultValue(Chunk &chunk) = 0;

private:
    inline static Dravik_TerrainView *TheInstance = nullptr;

    KVF_ColumnGlyph *RootColumn = nullptr;
    SourceGrid *Control_DataSources = nullptr;
    Dravik_ValueWithUnitsInputGlyph *Control_GridPointSpacing = nullptr;
    KVF_ExclusiveAlternativeControlGroupGlyph *Control_GridAreaMethod = nullptr;
    Dravik_ValueWithUnitsInputGlyph *Control_GridCenterEast = nullptr;
    Dravik_ValueWithUnitsInputGlyph *Control_GridCenterNorth = nullptr;
    Dravik_ValueWithUnitsInputGlyph *Control_GridSizeEastWest = nullptr;
    Dravik_ValueWithUnitsInputGlyph *Control_GridSizeNorthSouth = nullptr;
    KVF_RadioButtonGroupGlyph *Control_MapDisplay = nullptr;
    KVF_CallbackTextButtonGlyph *Control_CreateGrid = nullptr;
    // As seen at the last idle check; a change redraws the map.
    bool DataSourcesHaveFocus = false;
    bool GridWasAvailable = false;
    // Expires with the page, for work that may outlive it.
    std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
};

using Dravik_ElevationTerrainView = Dravik_TerrainView<Dravik_TerrainFamily::Elevation>;
using Dravik_ImpedanceTerrainView = Dravik_TerrainView<Dravik_TerrainFamily::Impedance>;
