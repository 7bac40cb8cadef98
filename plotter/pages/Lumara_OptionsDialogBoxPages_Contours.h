#pragma once
// The contour pages of the plot options dialog: whether contours are shown, how their levels are
// chosen, the styles of primary, secondary and further contours, smoothing, label placement,
// clipping at the grid's edge, the topology of contour polygons and the contouring cells. Each
// page copies exactly the options its controls edit; only the levels page validates.

#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridColumns.h"
#include "KVPICxKVF_DashLinePatternInput.h"
#include "Lumara_OptionsDialogBox.h"
#include "Lumara_OptionsDialogBoxPageParts.h"

class KVF_CheckBoxContainerGlyph;
class KVF_CheckBoxGlyph;
class KVF_ColorInputGlyph;
class KVF_ExclusiveAlternativeControlGroupGlyph;
class KVF_FloatInputGlyph;
class KVF_IntegerInputGlyph;
class KVF_RadioButtonGroupGlyph;

class LumaraOptionsDialogBoxPage_Contours : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Contours(LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);
};

class LumaraOptionsDialogBoxPage_Contours_Levels : public LumaraOptionsDialogBoxPage_Abstract {
public:
    LumaraOptionsDialogBoxPage_Contours_Levels(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                               LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);
    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void ValidatePage() override;
    // The style list follows what the styles page holds at each visit.
    bool Cust_AlwaysRebuildClientUponFocusGain() const override { return true; }
    void CopyPageOptions(const LumaraPlotOptionsSet &source,
                         LumaraPlotOptionsSet &destination) const override;

private:
    KVF_StandardGridColumn_String LevelsColumn{"Contour Level(s)", "10,20,30", 30, 0};
    KVF_StandardGridColumn_StringOneOf StyleColumn{"Contour Style", ""};
    KVF_ExclusiveAlternativeControlGroupGlyph *Method = nullptr;
    KVF_IntegerInputGlyph *AutomaticPrimary = nullptr;
    KVF_IntegerInputGlyph *AutomaticSecondary = nullptr;
    KVF_FloatInputGlyph *Lowest = nullptr;
    KVF_FloatInputGlyph *Highest = nullptr;
    KVF_FloatInputGlyph *Spacing = nullptr;
    KVF_IntegerInputGlyph *ManualSecondary = nullptr;
    KVF_SimpleGridGlyph *ExactLevels = nullptr;
};

class LumaraOptionsDialogBoxPage_Contours_Styles;

// The styles grid: the rows of the primary and secondary styles cannot be removed.
class LumaraOptionsDialogBoxPage_Contours_Styles__SimpleGridStandardGridGlyph
    : public KVF_SimpleGridStandardGridGlyph {
public:
    LumaraOptionsDialogBoxPage_Contours_Styles__SimpleGridStandardGridGlyph(
        KVF_SimpleGridGlyph *owner, const LumaraOptionsDialogBoxPage_Contours_Styles &page)
        : KVF_SimpleGridStandardGridGlyph(owner), Page(page) {}
    bool Cust_CanDeleteFocusRow() const override;

private:
    const LumaraOptionsDialogBoxPage_Contours_Styles &Page;
};

class LumaraOptionsDialogBoxPage_Contours_Styles_SimpleGridGlyph : public KVF_SimpleGridGlyph {
public:
    explicit LumaraOptionsDialogBoxPage_Contours_Styles_SimpleGridGlyph(
        const LumaraOptionsDialogBoxPage_Contours_Styles &page);
    KVF_SimpleGridStandardGridGlyph *Cust_CreateStandardGrid() override;

private:
    const LumaraOptionsDialogBoxPage_Contours_Styles &Page;
};

class LumaraOptionsDialogBoxPage_Contours_Styles : public LumaraOptionsDialogBoxPage_Abstract {
public:
    LumaraOptionsDialogBoxPage_Contours_Styles(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                               LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);
    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    // The levels page lists the styles as edited here.
    bool Cust_SaveControlsUponFocusLoss() const override { return true; }
    void CopyPageOptions(const LumaraPlotOptionsSet &source,
                         LumaraPlotOptionsSet &destination) const override;

    // Whether the row's name cell is read-only: the row of a style every plot needs.
    bool IsFixedStyleRow(const KVF_StandardGridRow *row) const;

private:
    KVF_StandardGridColumn_NamedUID NameColumn{"Style Name", KV_NamedUID(), 12, 0};
    KVF_StandardGridColumn_Boolean DrawLineColumn{"Draw Line", true};
    KVF_StandardGridColumn_Color LineColorColumn{"Line Color", KVR_Black};
    KVF_StandardGridColumn_FloatInput LineWidthColumn{"Line Width (mm)", 0.2, 6, 0, 100};
    KVPICxKVF_GridColumn_DashLinePatternInput PatternColumn{"Line Pattern", KVPIC_DashLinePattern()};
    KVF_StandardGridColumn_TextWithSymbols LabelColumn{"Label", "", 16, 0};
    KVF_StandardGridColumn_AbstractFont FontColumn{"Label Font", Lumara_DefaultLabelFont()};
    KVF_StandardGridColumn_Boolean FillColumn{"Fill Coutour", false};
    KVF_StandardGridColumn_Color FillColorColumn{"Fill Color", KVR_White};
    KVF_StandardGridColumn_FloatInput FillOpacityColumn{"Fill Opacity (%)", 100, 4, 0, 100};
    KVF_StandardGridColumn_String LinesLayerColumn{"Contour Lines Layer Name", "Contours", 15, 0};
    KVF_StandardGridColumn_String LabelsLayerColumn{"Contour Labels Layer Name", "Contour Labels", 15, 0};
    KVF_SimpleGridGlyph *Grid = nullptr;
};

class LumaraOptionsDialogBoxPage_Contours_Smoothing : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Contours_Smoothing(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                                  LumaraPlotOptionsSet *options,
                                                  LumaraPlotOptionsSet *snapshot);
};

class LumaraOptionsDialogBoxPage_Contours_LabelLocations : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Contours_LabelLocations(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                                       LumaraPlotOptionsSet *options,
                                                       LumaraPlotOptionsSet *snapshot);
};

class LumaraOptionsDialogBoxPage_Contours_ContourClipping : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Contours_ContourClipping(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                                        LumaraPlotOptionsSet *options,
                                                        LumaraPlotOptionsSet *snapshot);
};

class LumaraOptionsDialogBoxPage_Contours_ContourTopology : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Contours_ContourTopology(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                                        LumaraPlotOptionsSet *options,
                                                        LumaraPlotOptionsSet *snapshot);
};

class LumaraOptionsDialogBoxPage_Contours_Cells : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Contours_Cells(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                              LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);
};
