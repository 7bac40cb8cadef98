#pragma once
// The contour pages of the plot options dialog: whether contours are shown, how their levels are
// chosen, the styles of primary, secondary and further contours, smoothing, label placement,
// clipping at the grid's edge, the topology of contour polygons and the contouring cells. Each
// page copies exactly the options its controls edit; only the levels page validates.

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_ListGridGlyph.h"
#include "KVF_StandardGridColumns.h"
#include "Lumara_OptionsDialogBox.h"
#include "Lumara_OptionsDialogBoxPageParts.h"

class KVF_CheckBoxContainerGlyph;
class KVF_CheckBoxGlyph;
class KVF_ColorInputGlyph;
class KVF_RadioButtonGroupGlyph;

class LumaraOptionsDialogBoxPage_Contours : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Contours(LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);
};

class LumaraOptionsDialogBoxPage_Contours_Levels : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Contours_Levels(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                               LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);
    void ValidatePage() override;
    // The style list follows what the styles page holds at each visit.
    bool Cust_AlwaysRebuildClientUponFocusGain() const override { return true; }

private:
    using Level = LumaraPlotOptionsSet::ContourLevels_ManualExact_LevelType;
    using NumberRow = Row<KVF_ShownBySetValue<KVF_FloatRow>>;
    KVF_ListGridColumns<Level> LevelColumns;
    KVF_StandardGridColumn_String *LevelsColumn = nullptr;
    KVF_StandardGridColumn_StringOneOf *StyleColumn = nullptr;
    NumberRow *Lowest = nullptr;
    NumberRow *Highest = nullptr;
    NumberRow *Spacing = nullptr;
    using CountRow = Row<KVF_ShownBySetValue<KVF_IntegerRow>>;
    CountRow *AutomaticPrimary = nullptr;
    CountRow *AutomaticSecondary = nullptr;
    CountRow *ManualSecondary = nullptr;
    Row<KVF_CustomRow<KVF_ExclusiveAlternativeControlGroupGlyph>> *Method = nullptr;
    Row<KVF_CustomRow<KVF_ListGridGlyph<Level>>> *ExactLevels = nullptr;
};

// The styles grid: the rows of the primary and secondary styles can be neither removed nor renamed.
class LumaraOptionsDialogBoxPage_Contours_Styles : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Contours_Styles(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                               LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);
    // The levels page lists the styles as edited here.
    bool Cust_SaveControlsUponFocusLoss() const override { return true; }

private:
    using Style = LumaraPlotOptionsSet::ContourStyleType;
    KVF_ListGridColumns<Style> Columns;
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
