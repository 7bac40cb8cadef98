#pragma once
// The plot option pages of what is drawn besides contours: the colour gradient that paints the
// grid's values, the display rules of point, line and area geographic annotations (matched by the
// category and name of the grid file's feature sections), and the grid's data points. Each page
// copies exactly the options its controls edit; the gradient page refuses an empty manual table
// and one whose levels do not rise from row to row.

#include "KVF_ListGridGlyph.h"
#include "KVF_StandardGridColumns.h"
#include "Lumara_OptionsDialogBox.h"
#include "Lumara_PlotOptionsDialogBox_CategoryAndNameColumn.h"

class LumaraOptionsDialogBoxPage_ColorGradient : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_ColorGradient(LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);
    void ValidatePage() override;

private:
    using Point = KVGIS_FieldGradientImageOptions::PointType;
    using ManualPointsGrid = KVF_ListGridGlyph<Point>;
    KVF_ListGridColumns<Point> ManualPointColumns;
    Row<KVF_CustomRow<ManualPointsGrid>> *ManualPoints = nullptr;
    KVF_StandardGridColumn_FloatInput *ManualPointLevelColumn = nullptr;
};

// A group page over the three rule pages.
class LumaraOptionsDialogBoxPage_Annotations : public LumaraOptionsDialogBoxPage_Abstract {
public:
    LumaraOptionsDialogBoxPage_Annotations(LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);
};

// What the three rule pages share: the shown check box over a rule grid whose first two columns
// pick categories and names from the primary grid file.
class LumaraOptionsDialogBoxPage_Annotations_Rules : public LumaraOptionsDialogBoxPage_Rows {
public:
    using Family = Lumara_PlotOptionsDialogBox_CategoryAndNameColumn::AnnotationsFamilyType;
    LumaraOptionsDialogBoxPage_Annotations_Rules(const KV_String &description, const KV_String &label,
                                                 KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                                 LumaraPlotOptionsSet *options,
                                                 LumaraPlotOptionsSet *snapshot, Family family);

protected:
    // The "Category" and "Name" columns, showing the rule's filters; the family's own columns follow.
    template <class Rule> void AddFilterColumns(KVF_ListGridColumns<Rule> &columns);
    // The rule grid on the columns, under the check box that shows the family's annotations.
    template <class Rule>
    void AddRuleRows(const KVF_ListGridColumns<Rule> &columns, const KV_String &showText,
                     KVF_RowField<LumaraPlotOptionsSet, bool> show,
                     KVF_RowField<LumaraPlotOptionsSet, KV_List<Rule>> rules);

private:
    Family FamilyOf;
    Lumara_PlotOptionsDialogBox_CategoryAndNameColumn *CategoryColumn = nullptr;
    Lumara_PlotOptionsDialogBox_CategoryAndNameColumn *NameColumn = nullptr;
};

class LumaraOptionsDialogBoxPage_Annotations_PointGeographicFeatures
    : public LumaraOptionsDialogBoxPage_Annotations_Rules {
public:
    LumaraOptionsDialogBoxPage_Annotations_PointGeographicFeatures(
        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, LumaraPlotOptionsSet *options,
        LumaraPlotOptionsSet *snapshot);

private:
    KVF_ListGridColumns<LumaraPlotOptionsSet::PointAnnotations_RuleStruct> Columns;
};

class LumaraOptionsDialogBoxPage_Annotations_LineGeographicFeatures
    : public LumaraOptionsDialogBoxPage_Annotations_Rules {
public:
    LumaraOptionsDialogBoxPage_Annotations_LineGeographicFeatures(
        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, LumaraPlotOptionsSet *options,
        LumaraPlotOptionsSet *snapshot);

private:
    KVF_ListGridColumns<LumaraPlotOptionsSet::LineAnnotations_RuleStruct> Columns;
};

class LumaraOptionsDialogBoxPage_Annotations_AreaGeographicFeatures
    : public LumaraOptionsDialogBoxPage_Annotations_Rules {
public:
    LumaraOptionsDialogBoxPage_Annotations_AreaGeographicFeatures(
        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, LumaraPlotOptionsSet *options,
        LumaraPlotOptionsSet *snapshot);

private:
    KVF_ListGridColumns<LumaraPlotOptionsSet::AreaAnnotations_RuleStruct> Columns;
};

class LumaraOptionsDialogBoxPage_Annotations_GridPoints : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Annotations_GridPoints(LumaraPlotOptionsSet *options,
                                                      LumaraPlotOptionsSet *snapshot);
};
