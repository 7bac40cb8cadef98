#pragma once
// The editor of a map's background layers: one grid row per layer, top to bottom in drawing
// order, with a "Show" check box and an "Options" button that opens the layer type's own options
// dialog on that row's layer. "&Add Layer" asks for a layer type (the last one chosen comes
// preselected) and appends a shown layer of that type with the type's default options; the other
// buttons remove a row or move it up or down. A list read with GetValue shares layer bodies with
// the rows, and an options dialog makes its row's layer distinct first, so that list keeps the
// options it had.

#include "KVGIS_MapLayerList.h"

#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridColumns.h"
#include "KVF_StandardGridGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"

// The button of an "Options" cell: holds the row's layer and opens its options dialog when it is
// pressed, after telling its containers.
class KVGISxKVF_MapLayerListInput_EditOptionsButtonGlyph : public KVF_StandardTextButtonGlyph {
public:
    KVGISxKVF_MapLayerListInput_EditOptionsButtonGlyph();
    ~KVGISxKVF_MapLayerListInput_EditOptionsButtonGlyph() override;

    void DispatchButtonUpNotification() override;

    const KVGIS_MapLayer &GetLayer() const { return Layer; }
    void SetLayer(const KVGIS_MapLayer &layer) { Layer = layer; }

private:
    KVGIS_MapLayer Layer;
};

class KVGISxKVF_GridColumn_MapLayerListInput_EditOptions : public KVF_StandardGridColumn<KVGIS_MapLayer> {
public:
    KVGISxKVF_GridColumn_MapLayerListInput_EditOptions();
    ~KVGISxKVF_GridColumn_MapLayerListInput_EditOptions() override;

    KVF_Glyph *CreateNewElementGlyph() const override;
    KVGIS_MapLayer GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KVGIS_MapLayer &value) const override;
};

// A row whose header is its layer's name.
class KVGISxKVF_MapLayerListInput_StandardGridRow : public KVF_StandardGridRow {
public:
    using KVF_StandardGridRow::KVF_StandardGridRow;
    ~KVGISxKVF_MapLayerListInput_StandardGridRow() override;
    KV_String GetHeaderText() const override;
};

class KVGISxKVF_MapLayerListInput_StandardGridGlyph : public KVF_SimpleGridStandardGridGlyph {
public:
    using KVF_SimpleGridStandardGridGlyph::KVF_SimpleGridStandardGridGlyph;
    ~KVGISxKVF_MapLayerListInput_StandardGridGlyph() override;
    KVF_StandardGridRow *Cust_CreateNewStandardGridRow(int32_t numColumns,
                                                       const KV_String &headerText) override;
};

class KVGISxKVF_MapLayerListInputGlyph : public KVF_SimpleGridGlyph {
public:
    // The registry folder and key of the layer type chosen last.
    static constexpr const char *SelectTypeFolderName = "KVGISxKVF-SelectMapLayerTypeDialogBox";
    static constexpr const char *LastSelectedTypeKey = "LastSelectedMapLayer";

    KVGISxKVF_MapLayerListInputGlyph();
    ~KVGISxKVF_MapLayerListInputGlyph() override;

    KVGIS_MapLayerList GetValue() const;
    void SetValue(const KVGIS_MapLayerList &value);
    // Fits the row header and the columns once after each SetValue and after the first added layer.
    void SizeColumnWidthsIfNecessary();

    KVF_SimpleGridStandardGridGlyph *Cust_CreateStandardGrid() override;
    void Cust_HandleAddButtonPress(KVF_CommandMessage &command) override;

private:
    // New rows start shown.
    KVF_StandardGridColumn_Boolean ShowColumn{"Show", true};
    KVGISxKVF_GridColumn_MapLayerListInput_EditOptions OptionsColumn;
    bool ColumnWidthsFitted = false;
};
