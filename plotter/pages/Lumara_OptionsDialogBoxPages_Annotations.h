#pragma once
// The plot option pages of what is drawn besides contours: the colour gradient that paints the
// grid's values, the display rules of point, line and area geographic annotations (matched by the
// category and name of the grid file's feature sections), and the grid's data points. Each page
// copies exactly the options its controls edit; the gradient page refuses an empty manual table.

#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridColumns.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVPICxKVF_DashLinePatternInput.h"
#include "KVPICxKVF_SymbolInputGlyph.h"
#include "Lumara_OptionsDialogBox.h"
#include "Lumara_OptionsDialogBoxPageParts.h"
#include "Lumara_PlotOptionsDialogBox_CategoryAndNameColumn.h"

class KVF_CheckBoxContainerGlyph;
class KVF_CheckBoxGlyph;
class KVF_ColorInputGlyph;
class KVF_ExclusiveAlternativeControlGroupGlyph;
class KVF_FloatInputGlyph;
class KVF_FontInputGlyph;
class KVF_IntegerInputGlyph;

class LumaraOptionsDialogBoxPage_ColorGradient : public LumaraOptionsDialogBoxPage_Abstract {
public:
    LumaraOptionsDialogBoxPage_ColorGradient(LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);
    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void ValidatePage() override;
    void CopyPageOptions(const LumaraPlotOptionsSet &source,
                         LumaraPlotOptionsSet &destination) const override;

private:
    KVF_StandardGridColumn_FloatInput LevelColumn{"Level", 0, 6,
                                                  KVF_StandardGridColumn_FloatInput::GetMinLimit(),
                                                  KVF_StandardGridColumn_FloatInput::GetMaxLimit()};
    KVF_StandardGridColumn_Color ColorColumn{"Color", KVR_Lime};
    KVF_StandardGridColumn_FloatInput OpacityColumn{"Opacity (%)", 100, 4, 0, 100};
    KVF_CheckBoxContainerGlyph *Show = nullptr;
    KVF_IntegerInputGlyph *Resolution = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *InterpolationSpace = nullptr;
    KVF_ExclusiveAlternativeControlGroupGlyph *Mapping = nullptr;
    KVF_ColorInputGlyph *LowColor = nullptr;
    KVF_FloatInputGlyph *LowOpacity = nullptr;
    KVF_ColorInputGlyph *HighColor = nullptr;
    KVF_FloatInputGlyph *HighOpacity = nullptr;
    KVF_SimpleGridGlyph *ManualPoints = nullptr;
};

// A group page over the three rule pages.
class LumaraOptionsDialogBoxPage_Annotations : public LumaraOptionsDialogBoxPage_Abstract {
public:
    LumaraOptionsDialogBoxPage_Annotations(LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);
};

// What the three rule pages share: the shown check box over a rule grid whose first two columns
// pick categories and names from the primary grid file.
class LumaraOptionsDialogBoxPage_Annotations_Rules : public LumaraOptionsDialogBoxPage_Abstract {
public:
    using Family = Lumara_PlotOptionsDialogBox_CategoryAndNameColumn::AnnotationsFamilyType;
    LumaraOptionsDialogBoxPage_Annotations_Rules(const KV_String &description, const KV_String &label,
                                                 KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                                 LumaraPlotOptionsSet *options,
                                                 LumaraPlotOptionsSet *snapshot, Family family,
                                                 const KV_String &showText);
    void AddClientControls(KVF_ColumnGlyph *column) override;

protected:
    // The family's own columns after "Category" and "Name", in grid order.
    virtual std::vector<KVF_StandardGridColumnBase *> RuleColumns() = 0;
    KVF_StandardGridGlyph *Grid() const { return RuleGrid->AccessStandardGrid(); }

    Lumara_PlotOptionsDialogBox_CategoryAndNameColumn CategoryColumn;
    Lumara_PlotOptionsDialogBox_CategoryAndNameColumn NameColumn;
    KVF_CheckBoxContainerGlyph *Show = nullptr;

private:
    KV_String ShowText;
    KVF_SimpleGridGlyph *RuleGrid = nullptr;
};

class LumaraOptionsDialogBoxPage_Annotations_PointGeographicFeatures
    : public LumaraOptionsDialogBoxPage_Annotations_Rules {
public:
    LumaraOptionsDialogBoxPage_Annotations_PointGeographicFeatures(
        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, LumaraPlotOptionsSet *options,
        LumaraPlotOptionsSet *snapshot);
    void LoadControls() const override;
    void SaveControls() override;
    void CopyPageOptions(const LumaraPlotOptionsSet &source,
                         LumaraPlotOptionsSet &destination) const override;

private:
    std::vector<KVF_StandardGridColumnBase *> RuleColumns() override;
    KVF_StandardGridColumn_Boolean ShowColumn{"Show", true};
    KVPICxKVF_GridColumn_SymbolInput SymbolColumn{"Symbol", KVPIC_Symbol(), true};
    KVF_StandardGridColumn_Color ColorColumn{"Color", KVR_Black};
    KVF_StandardGridColumn_Boolean LabelColumn{"Label", false};
    KVF_StandardGridColumn_AbstractFont FontColumn{"Label Font", Lumara_DefaultLabelFont()};
    KVF_StandardGridColumn_String PointLayerColumn{"Point Layer Name", "Point Annotations", 15, 0};
    KVF_StandardGridColumn_String LabelLayerColumn{"Label Layer Name", "Point Annotation Labels", 15, 0};
};

class LumaraOptionsDialogBoxPage_Annotations_LineGeographicFeatures
    : public LumaraOptionsDialogBoxPage_Annotations_Rules {
public:
    LumaraOptionsDialogBoxPage_Annotations_LineGeographicFeatures(
        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, LumaraPlotOptionsSet *options,
        LumaraPlotOptionsSet *snapshot);
    void LoadControls() const override;
    void SaveControls() override;
    void CopyPageOptions(const LumaraPlotOptionsSet &source,
                         LumaraPlotOptionsSet &destination) const override;

private:
    std::vector<KVF_StandardGridColumnBase *> RuleColumns() override;
    KVF_StandardGridColumn_Boolean ShowColumn{"Show", true};
    KVF_StandardGridColumn_Color ColorColumn{"Color", KVR_Black};
    KVF_StandardGridColumn_FloatInput WidthColumn{"Width (mm.)", 0.2, 6, 0, 100};
    KVPICxKVF_GridColumn_DashLinePatternInput PatternColumn{"Line Pattern", KVPIC_DashLinePattern()};
    KVF_StandardGridColumn_Boolean LabelColumn{"Label", false};
    KVF_StandardGridColumn_AbstractFont FontColumn{"Label Font", Lumara_DefaultLabelFont()};
    KVF_StandardGridColumn_String LineLayerColumn{"Line Layer Name", "Line Annotations", 15, 0};
    KVF_StandardGridColumn_String LabelLayerColumn{"Label Layer Name", "Line Annotation Labels", 15, 0};
};

class LumaraOptionsDialogBoxPage_Annotations_AreaGeographicFeatures
    : public LumaraOptionsDialogBoxPage_Annotations_Rules {
public:
    LumaraOptionsDialogBoxPage_Annotations_AreaGeographicFeatures(
        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, LumaraPlotOptionsSet *options,
        LumaraPlotOptionsSet *snapshot);
    void LoadControls() const override;
    void SaveControls() override;
    void CopyPageOptions(const LumaraPlotOptionsSet &source,
                         LumaraPlotOptionsSet &destination) const override;

private:
    std::vector<KVF_StandardGridColumnBase *> RuleColumns() override;
    KVF_StandardGridColumn_Boolean ShowColumn{"Show", true};
    KVF_StandardGridColumn_Boolean OutlineColumn{"Outline", true};
    KVF_StandardGridColumn_Color OutlineColorColumn{"Outline Color", KVR_Black};
    KVF_StandardGridColumn_FloatInput WidthColumn{"Width (mm.)", 0.2, 6, 0, 100};
    KVPICxKVF_GridColumn_DashLinePatternInput PatternColumn{"Outline Pattern", KVPIC_DashLinePattern()};
    KVF_StandardGridColumn_Boolean FillColumn{"Fill", false};
    KVF_StandardGridColumn_Color FillColorColumn{"Fill Color", KVR_White};
    KVF_StandardGridColumn_FloatInput FillOpacityColumn{"Fill Opacity (%)", 100, 4, 0, 100};
    KVF_StandardGridColumn_Boolean LabelColumn{"Label", false};
    KVF_StandardGridColumn_AbstractFont FontColumn{"Label Font", Lumara_DefaultLabelFont()};
    KVF_StandardGridColumn_String AreaLayerColumn{"Area Layer Name", "Area Annotations", 15, 0};
    KVF_StandardGridColumn_String LabelLayerColumn{"Label Layer Name", "Area Annotation Labels", 15, 0};
};

class LumaraOptionsDialogBoxPage_Annotations_GridPoints : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Annotations_GridPoints(LumaraPlotOptionsSet *options,
                                                      LumaraPlotOptionsSet *snapshot);
};
