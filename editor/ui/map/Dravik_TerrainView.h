#pragma once
// What the elevation and ground impedance pages share: the value that holds where no source has
// data, the source table, the grid's spacing and area, what the map shows of the chunk and the
// button that builds the grid. While a page exists it also draws its chunk on the map: the
// selected source while the source table holds the page's focus, the chunk's own drawing otherwise.
// Each family's page (Dravik_View_Elevation.cpp, Dravik_View_Impedance.cpp) states the rows of its
// first section; the rows after it (the grid's spacing, area and map display, among the source
// table and the build button) are stated once here for both families.

#include "Dravik_ControlGridGlyph_TerrainDataSources.h"
#include "Dravik_View.h"

#include "KVF_FormRows.h"

#include <memory>

class Dravik_ChunkDrawContext;
class KVF_ColumnGlyph;
class KVF_RadioButtonGroupGlyph;

// The first section of a terrain page, down its column: a heading, the lines the page places itself,
// and each row on one line (its label, a wide space, its input and its unit) in the selected-control
// envelope the page names.
class Dravik_TerrainRowLayout : public KVF_FormColumnLayout {
public:
    Dravik_TerrainRowLayout(KVF_ColumnGlyph *column, const char *envelope)
        : KVF_FormColumnLayout(column), EnvelopeName(envelope) {}
    void AddRow(const Placing &row, KVF_Glyph *control) override;
    void AddSection(const KV_String &label) override;

private:
    const char *EnvelopeName;
};

template <Dravik_TerrainFamily F> class Dravik_TerrainView : public Dravik_View {
public:
    using Chunk = typename Dravik_TerrainFamilyTraits<F>::Chunk;
    using SourceGrid = Dravik_ControlGridGlyph_TerrainDataSources<F>;

    // Records the page as the family's one instance; the default value's row stands in the
    // envelope named.
    Dravik_TerrainView(const Dravik_ViewId &viewId, const char *defaultEnvelope);
    ~Dravik_TerrainView() override;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;
    // The control of the row, in either section, that edits the field.
    KVF_Glyph *FindFieldControl(const KV_String &key) const override;
    KV_String GetRowLabelOfControl(const KVF_Glyph *control) const override;

    // Draws the chunk as the page shows it; see the top of this file.
    void ManageMapDrawing(const Chunk *chunk, Dravik_ChunkDrawContext &context) const;
    // The page of the family that exists, or null.
    static Dravik_TerrainView *GetInstance() { return TheInstance; }

    void GoToNoiseGrid();
    // The build runs at the next idle pass, owned by the page: a page destroyed first never runs it.
    void QueueCreateGrid();
    void CreateGrid();

protected:
    using Rows = KVF_FormRows<Chunk, Dravik_TerrainRowLayout>;
    // The page's first section: the value that holds where no source has data.
    Rows DefaultRows;

private:
    void DeclareGridRows();

    const char *DefaultEnvelope;
    inline static Dravik_TerrainView *TheInstance = nullptr;

    // The source table, the grid options and the build button.
    Rows GridRows;
    KVF_ColumnGlyph *RootColumn = nullptr;
    SourceGrid *Control_DataSources = nullptr;
    KVF_RadioButtonGroupGlyph *Control_MapDisplay = nullptr;
    // As seen at the last idle check; a change redraws the map.
    bool DataSourcesHaveFocus = false;
    bool GridWasAvailable = false;
    // Expires with the page, for work that may outlive it.
    std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
};

using Dravik_ElevationTerrainView = Dravik_TerrainView<Dravik_TerrainFamily::Elevation>;
using Dravik_ImpedanceTerrainView = Dravik_TerrainView<Dravik_TerrainFamily::Impedance>;
