// The plot options as keys of a registry folder: what SaveTo writes, and what LoadFrom reads back,
// with a default for every missing key and the conversions of the keys older plot files hold.

#include "KVFORM_FormFile.h"
#include "KVPIC_SymbolStorage.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_RegistrySequence.h"
#include "Lumara_PlotOptionsSet.h"

namespace {

using Set = LumaraPlotOptionsSet;
using StyleType = Set::ContourStyleType;
using LevelType = Set::ContourLevels_ManualExact_LevelType;

// A stored value the plot cannot use; the plot file's reader adds the file.
[[noreturn]] void ThrowDamagedKey(const char *key, const KV_String &value, const KV_String &expected) {
    throw KV_Exception("Damaged plot",
                       KV_Format("The key \"{$1}\" holds the value {$2}, which it cannot take: {$3}.", key,
                                 value, expected));
}

KV_String Numbered(const char *prefix, int32_t n) {
    KV_String key(prefix);
    key += KV_Format("{$1}", n);
    return key;
}

// The folder under the key when the key holds one; a key of another kind counts as missing.
const KV_RegistryFolder *SubFolder(const KV_RegistryFolder *folder, const KV_String &key) {
    return folder->IsFolder(key) ? folder->GetExistingFolder(key) : nullptr;
}

void SetContourLevels_ManualExact_Level(KV_RegistryFolder *folder, const KV_String &key,
                                        const LevelType &level) {
    KV_RegistryFolder *f = folder->GetFolder(key);
    KV_SetString(f, "Levels", level.Levels);
    KV_SetNamedUID(f, "StyleID", level.StyleID);
}

LevelType GetContourLevels_ManualExact_Level(const KV_RegistryFolder *folder, const KV_String &key,
                                             const LevelType &def) {
    const KV_RegistryFolder *f = SubFolder(folder, key);
    if (f == nullptr)
        return def;
    return {KV_GetString(f, "Levels", def.Levels), KV_GetNamedUID(f, "StyleID", def.StyleID)};
}

void SetContourStyle(KV_RegistryFolder *folder, const KV_String &key, const StyleType &s) {
    KV_RegistryFolder *f = folder->GetFolder(key);
    KV_SetNamedUID(f, "ID", s.ID);
    KV_SetBool(f, "DrawOutline", s.DrawOutline);
    KVR_SetColor(f, "Color", s.Color);
    KV_SetDouble(f, "WidthInMillimeters", s.WidthInMillimeters);
    KVPIC_SetDashLinePattern(f, "DashLinePattern", s.DashLinePattern);
    KV_SetString(f, "Label", s.Label);
    KVR_SetAbstractFont(f, "LabelFont", s.LabelFont);
    KV_SetBool(f, "FillContour", s.FillContour);
    KVR_SetColor(f, "FillColor", s.FillColor);
    KV_SetDouble(f, "FillOpacity", s.FillOpacity);
    KV_SetString(f, "ContourLineLayerName", s.ContourLineLayerName);
    KV_SetString(f, "ContourLabelsLayerName", s.ContourLabelsLayerName);
}

KV_String WithoutLevelSymbol(KV_String name) {
    for (int32_t at; (at = name.Index("{level}", 0, KV_String::CaseCompare_Ignore)) >= 0;)
        name.Replace(at, 7, "");
    return name;
}

// A style read from a folder loses "{Level}" from its layer names: the exports append the level
// to the layer names themselves.
StyleType GetContourStyle(const KV_RegistryFolder *folder, const KV_String &key, const StyleType &def) {
    const KV_RegistryFolder *f = SubFolder(folder, key);
    if (f == nullptr)
        return def;
    StyleType s;
    s.ID = KV_GetNamedUID(f, "ID", def.ID);
    s.DrawOutline = KV_GetBool(f, "DrawOutline", def.DrawOutline);
    s.Color = KVR_GetColor(f, "Color", def.Color);
    s.WidthInMillimeters = KV_GetDouble(f, "WidthInMillimeters", def.WidthInMillimeters);
    s.DashLinePattern = KVPIC_GetDashLinePattern(f, "DashLinePattern", def.DashLinePattern);
    s.Label = KV_GetString(f, "Label", def.Label);
    s.LabelFont = KVR_GetAbstractFont(f, "LabelFont", def.LabelFont);
    s.FillContour = KV_GetBool(f, "FillContour", def.FillContour);
    s.FillColor = KVR_GetColor(f, "FillColor", def.FillColor);
    s.FillOpacity = KV_GetDouble(f, "FillOpacity", def.FillOpacity);
    s.ContourLineLayerName =
        WithoutLevelSymbol(KV_GetString(f, "ContourLineLayerName", def.ContourLineLayerName));
    s.ContourLabelsLayerName =
        WithoutLevelSymbol(KV_GetString(f, "ContourLabelsLayerName", def.ContourLabelsLayerName));
    return s;
}

// A rule list is stored as "NumRules" and each rule's keys numbered from 1, each rule beginning
// with the filters and the show switch that every kind of rule has; the kind's own keys follow.
template <class List, class SaveOwnKeys>
void SaveRuleList(KV_RegistryFolder *f, const List &rules, SaveOwnKeys saveOwnKeys) {
    int32_t n = 0;
    for (auto *l = rules.GetHead(); l; l = l->Next)
        ++n;
    KV_SetInt32(f, "NumRules", n);
    n = 0;
    for (auto *l = rules.GetHead(); l; l = l->Next) {
        const auto &r = l->Value;
        ++n;
        KV_SetString(f, Numbered("Rules_CategoryFilter_", n), r.CategoryFilter);
        KV_SetString(f, Numbered("Rules_NameFilter_", n), r.NameFilter);
        KV_SetBool(f, Numbered("Rules_Show_", n), r.Show);
        saveOwnKeys(r, n);
    }
}

template <class List, class Rule, class LoadOwnKeys>
List LoadRuleList(const KV_RegistryFolder *f, LoadOwnKeys loadOwnKeys) {
    List rules;
    const int32_t count = KV_GetInt32(f, "NumRules", 0);
    // Each rule is written with its keys; a count beyond the keys the folder holds is damage, and
    // would have the reader make that many rules of defaults.
    if (count > f->GetNumItems())
        ThrowDamagedKey("NumRules", KV_Format("{$1}", count),
                        KV_Format("the rule folder holds {$1} keys", f->GetNumItems()));
    for (int32_t n = 1; n <= count; ++n) {
        Rule r;
        r.CategoryFilter = KV_GetString(f, Numbered("Rules_CategoryFilter_", n), "Other");
        r.NameFilter = KV_GetString(f, Numbered("Rules_NameFilter_", n), "*");
        r.Show = KV_GetBool(f, Numbered("Rules_Show_", n), true);
        loadOwnKeys(r, n);
        rules.AddToTail(r);
    }
    return rules;
}

void SavePointRules(KV_RegistryFolder *f, const Set::PointAnnotations_RuleListType &rules) {
    SaveRuleList(f, rules, [f](const Set::PointAnnotations_RuleStruct &r, int32_t n) {
        KVPIC_SetSymbol(f, Numbered("Rules_Symbol_", n), r.Symbol);
        KVR_SetColor(f, Numbered("Rules_Color_", n), r.Color);
        KV_SetBool(f, Numbered("Rules_ShowLabel_", n), r.ShowLabel);
        KVR_SetAbstractFont(f, Numbered("Rules_LabelFont_", n), r.LabelFont);
        KV_SetString(f, Numbered("Rules_PointLayerName_", n), r.PointLayerName);
        KV_SetString(f, Numbered("Rules_LabelLayerName_", n), r.LabelLayerName);
    });
}

Set::PointAnnotations_RuleListType LoadPointRules(const KV_RegistryFolder *f) {
    return LoadRuleList<Set::PointAnnotations_RuleListType, Set::PointAnnotations_RuleStruct>(
        f, [f](Set::PointAnnotations_RuleStruct &r, int32_t n) {
            r.Symbol = KVPIC_GetSymbol(f, Numbered("Rules_Symbol_", n), KVPIC_Symbol());
            r.Color = KVR_GetColor(f, Numbered("Rules_Color_", n), KVR_Black);
            r.ShowLabel = KV_GetBool(f, Numbered("Rules_ShowLabel_", n), false);
            r.LabelFont = KVR_GetAbstractFont(f, Numbered("Rules_LabelFont_", n), KVR_AbstractFont());
            r.PointLayerName = KV_GetString(f, Numbered("Rules_PointLayerName_", n), "Point Annotations");
            r.LabelLayerName =
                KV_GetString(f, Numbered("Rules_LabelLayerName_", n), "Point Annotation Labels");
        });
}

void SaveLineRules(KV_RegistryFolder *f, const Set::LineAnnotations_RuleListType &rules) {
    SaveRuleList(f, rules, [f](const Set::LineAnnotations_RuleStruct &r, int32_t n) {
        KVR_SetColor(f, Numbered("Rules_Color_", n), r.Color);
        KV_SetDouble(f, Numbered("Rules_WidthInMillimeters_", n), r.WidthInMillimeters);
        KVPIC_SetDashLinePattern(f, Numbered("Rules_DashLinePattern_", n), r.DashLinePattern);
        KV_SetBool(f, Numbered("Rules_ShowLabel_", n), r.ShowLabel);
        KVR_SetAbstractFont(f, Numbered("Rules_LabelFont_", n), r.LabelFont);
        KV_SetString(f, Numbered("Rules_LineLayerName_", n), r.LineLayerName);
        KV_SetString(f, Numbered("Rules_LabelLayerName_", n), r.LabelLayerName);
    });
}

Set::LineAnnotations_RuleListType LoadLineRules(const KV_RegistryFolder *f) {
    return LoadRuleList<Set::LineAnnotations_RuleListType, Set::LineAnnotations_RuleStruct>(
        f, [f](Set::LineAnnotations_RuleStruct &r, int32_t n) {
            r.Color = KVR_GetColor(f, Numbered("Rules_Color_", n), KVR_Black);
            r.WidthInMillimeters = KV_GetDouble(f, Numbered("Rules_WidthInMillimeters_", n), 0.2);
            r.DashLinePattern =
                KVPIC_GetDashLinePattern(f, Numbered("Rules_DashLinePattern_", n), KVPIC_DashLinePattern());
            r.ShowLabel = KV_GetBool(f, Numbered("Rules_ShowLabel_", n), false);
            r.LabelFont = KVR_GetAbstractFont(f, Numbered("Rules_LabelFont_", n), KVR_AbstractFont());
            r.LineLayerName = KV_GetString(f, Numbered("Rules_LineLayerName_", n), "Line Annotations");
            r.LabelLayerName =
                KV_GetString(f, Numbered("Rules_LabelLayerName_", n), "Line Annotation Labels");
        });
}

void SaveAreaRules(KV_RegistryFolder *f, const Set::AreaAnnotations_RuleListType &rules) {
    SaveRuleList(f, rules, [f](const Set::AreaAnnotations_RuleStruct &r, int32_t n) {
        KV_SetBool(f, Numbered("Rules_DrawOutline_", n), r.DrawOutline);
        KVR_SetColor(f, Numbered("Rules_OutlineColor_", n), r.OutlineColor);
        KV_SetDouble(f, Numbered("Rules_OutlineWidthInMillimeters_", n), r.OutlineWidthInMillimeters);
        KVPIC_SetDashLinePattern(f, Numbered("Rules_OutlineDashLinePattern_", n), r.OutlineDashLinePattern);
        KV_SetBool(f, Numbered("Rules_Fill_", n), r.Fill);
        KVR_SetColor(f, Numbered("Rules_FillColor_", n), r.FillColor);
        KV_SetDouble(f, Numbered("Rules_FillOpacity_", n), r.FillOpacity);
        KV_SetBool(f, Numbered("Rules_ShowLabel_", n), r.ShowLabel);
        KVR_SetAbstractFont(f, Numbered("Rules_LabelFont_", n), r.LabelFont);
        KV_SetString(f, Numbered("Rules_AreaLayerName_", n), r.AreaLayerName);
        KV_SetString(f, Numbered("Rules_LabelLayerName_", n), r.LabelLayerName);
    });
}

Set::AreaAnnotations_RuleListType LoadAreaRules(const KV_RegistryFolder *f) {
    return LoadRuleList<Set::AreaAnnotations_RuleListType, Set::AreaAnnotations_RuleStruct>(
        f, [f](Set::AreaAnnotations_RuleStruct &r, int32_t n) {
            r.DrawOutline = KV_GetBool(f, Numbered("Rules_DrawOutline_", n), true);
            r.OutlineColor = KVR_GetColor(f, Numbered("Rules_OutlineColor_", n), KVR_Black);
            r.OutlineWidthInMillimeters =
                KV_GetDouble(f, Numbered("Rules_OutlineWidthInMillimeters_", n), 0.2);
            r.OutlineDashLinePattern = KVPIC_GetDashLinePattern(
                f, Numbered("Rules_OutlineDashLinePattern_", n), KVPIC_DashLinePattern());
            r.Fill = KV_GetBool(f, Numbered("Rules_Fill_", n), false);
            r.FillColor = KVR_GetColor(f, Numbered("Rules_FillColor_", n), KVR_White);
            r.FillOpacity = KV_GetDouble(f, Numbered("Rules_FillOpacity_", n), 100.0);
            r.ShowLabel = KV_GetBool(f, Numbered("Rules_ShowLabel_", n), false);
            r.LabelFont = KVR_GetAbstractFont(f, Numbered("Rules_LabelFont_", n), KVR_AbstractFont());
            r.AreaLayerName = KV_GetString(f, Numbered("Rules_AreaLayerName_", n), "Area Annotations");
            r.LabelLayerName =
                KV_GetString(f, Numbered("Rules_LabelLayerName_", n), "Area Annotation Labels");
        });
}

// A list stored by the older form: a folder with "NumElements" and entries "Item0", "Item1" ...;
// -1 (or a missing count) stands for the default list. Answers false when the key holds no folder.
template <class T, class Getter>
bool LoadNumberedList(const KV_RegistryFolder *folder, const KV_String &key, Getter getter,
                      const T &itemDefault, const KV_List<T> &defaultList, KV_List<T> &out) {
    const KV_RegistryFolder *f = SubFolder(folder, key);
    if (f == nullptr)
        return false;
    const int32_t count = KV_GetInt32(f, "NumElements", -1);
    if (count == -1) {
        out = defaultList;
        return true;
    }
    out = KV_List<T>();
    for (int32_t i = 0; i < count; ++i)
        out.AddToTail(getter(f, Numbered("Item", i), itemDefault));
    return true;
}

template <class T, class Getter>
bool LoadSequence(const KV_RegistryFolder *folder, const KV_String &key, Getter getter, const T &itemDefault,
                  KV_List<T> &out) {
    KV_Vector<T> values;
    if (!KV_GetSequence(folder, key, getter, itemDefault, values))
        return false;
    out = KV_List<T>();
    for (int32_t i = 0; i < values.GetNumElements(); ++i)
        out.AddToTail(values[i]);
    return true;
}

KVFORM_FormElement *MakeLegacyLegendElement(KVFORM_FormElement::ElementTypeType type,
                                            KVFORM_FormElementDimension::MethodType sizeMethod,
                                            const KV_String &content,
                                            KVFORM_FormElement::HorizontalJustificationType hj,
                                            const KVR_AbstractFont &font, KVR_Color text,
                                            KVR_Color background, double border, KVR_Color borderColor) {
    auto *e = new KVFORM_FormElement;
    e->ElementType = type;
    e->Width = KVFORM_FormElementDimension();
    e->Width.Method = sizeMethod;
    e->Height = KVFORM_FormElementDimension();
    e->Height.Method = sizeMethod;
    e->TileDirection = KVFORM_FormElement::TileVertically;
    e->Content = content;
    e->HorizontalJustification = hj;
    e->VerticalJustification = KVFORM_FormElement::JustifyVerticalCenter;
    e->Font = font;
    e->TextColor = text;
    e->BackgroundColor = background;
    e->LeftMargin = e->RightMargin = e->TopMargin = e->BottomMargin = 0.0;
    e->LeftBorderThickness = e->RightBorderThickness = e->TopBorderThickness = e->BottomBorderThickness =
        border;
    e->LeftBorderColor = e->RightBorderColor = e->TopBorderColor = e->BottomBorderColor = borderColor;
    return e;
}

// The legend of older plot files: a title and a bordered plot, in an order the display code says.
KVFORM_Form CreateLegendFormFromLegacyData(const KV_RegistryFolder *folder) {
    const KV_String title = KV_GetString(folder, "Legend_Title", "");
    const auto justification = static_cast<KVFORM_FormElement::HorizontalJustificationType>(
        KV_GetInt32(folder, "Legend_Justification", 1));
    const KVR_AbstractFont font = KVR_GetAbstractFont(folder, "Legend_Font", KVR_AbstractFont());
    const KVR_Color text = KVR_GetColor(folder, "Legend_TextColor", KVR_Black);
    const KVR_Color background = KVR_GetColor(folder, "Legend_BackgroundColor", KVR_White);
    const KVR_Color borderColor = KVR_GetColor(folder, "Border_Color", KVR_Black);
    const double width = KV_GetDouble(folder, "Border_WidthInMillimeters", 1.0);
    const int32_t borderDisplay = KV_GetInt32(folder, "Border_Display", 1);
    const double outer = (borderDisplay == 1 || borderDisplay == 2) ? width : 0.0;
    const double inner = borderDisplay == 2 ? width : 0.0;

    using E = KVFORM_FormElement;
    using D = KVFORM_FormElementDimension;
    E *root = MakeLegacyLegendElement(E::OrganizerElement, D::Automatic, "", E::JustifyHorizontalCenter, font,
                                      text, background, 0.0, borderColor);
    E *plot = MakeLegacyLegendElement(E::ContentElement, D::AsLargeAsPossible, "{Plot}",
                                      E::JustifyHorizontalCenter, font, text, background, outer, borderColor);
    E *titleElement = MakeLegacyLegendElement(E::ContentElement, D::Automatic, title, justification, font,
                                              text, background, inner, borderColor);
    titleElement->LeftMargin = titleElement->RightMargin = 5.0;
    titleElement->TopMargin = titleElement->BottomMargin = 2.0;

    switch (KV_GetInt32(folder, "Legend_Display", 2)) {
    case 0:
        root->AddAsLastChild(plot);
        delete titleElement;
        break;
    case 1:
        root->AddAsLastChild(titleElement);
        root->AddAsLastChild(plot);
        break;
    default:
        root->AddAsLastChild(plot);
        root->AddAsLastChild(titleElement);
        break;
    }
    return KVFORM_Form(root);
}

} // namespace

void LumaraPlotOptionsSet::SaveTo(KV_RegistryFolder *folder) const {
    KV_SetFileName(folder, "PrimaryGridFilename", PrimaryGridFilename);
    KV_SetBool(folder, "ShowContours", ShowContours);
    KV_SetInt32(folder, "ContourLevelsMethod", ContourLevelsMethod);
    KV_SetInt32(folder, "ContourLevels_Automatic_NumPrimaryLevels", ContourLevels_Automatic_NumPrimaryLevels);
    KV_SetInt32(folder, "ContourLevels_Automatic_NumSecondaryLevels",
                ContourLevels_Automatic_NumSecondaryLevels);
    KV_SetDouble(folder, "ContourLevels_Manual_LowestPrimaryLevel", ContourLevels_Manual_LowestPrimaryLevel);
    KV_SetDouble(folder, "ContourLevels_Manual_HighestPrimaryLevel",
                 ContourLevels_Manual_HighestPrimaryLevel);
    KV_SetDouble(folder, "ContourLevels_Manual_PrimaryLevelSpacing",
                 ContourLevels_Manual_PrimaryLevelSpacing);
    KV_SetInt32(folder, "ContourLevels_Manual_NumSecondaryLevels", ContourLevels_Manual_NumSecondaryLevels);
    KV_SetSequence<LevelType>(folder, "ContourLevels_ManualExact_Levels", SetContourLevels_ManualExact_Level,
                              ContourLevels_ManualExact_Levels.GetIterator());
    KV_SetSequence<StyleType>(folder, "ContourStyles", SetContourStyle, ContourStyles.GetIterator());
    KV_SetBool(folder, "ContourSmoothing_SmoothContours", ContourSmoothing_SmoothContours);
    KV_SetDouble(folder, "ContourSmoothing_Tension", ContourSmoothing_Tension);
    KV_SetDouble(folder, "ContourSmoothing_MaximumAngle", ContourSmoothing_MaximumAngle);
    KV_SetDouble(folder, "ContourSmoothing_MinimumSegmentLength", ContourSmoothing_MinimumSegmentLength);
    KV_SetInt32(folder, "ContourLabelMethod", ContourLabelMethod);
    KV_SetDouble(folder, "ContourLabelAutomaticSpacing", ContourLabelAutomaticSpacing);
    KV_SetInt32(folder, "ContourTopology", ContourTopology);
    KV_SetBool(folder, "ClipContoursAtEdgeOfGrid", ClipContoursAtEdgeOfGrid);
    KV_SetBool(folder, "ColorGradient_Show", ColorGradient_Show);
    SetKVGIS_FieldGradientImageOptions(folder, "ColorGradient_Options", ColorGradient_Options);
    KV_SetBool(folder, "PointAnnotations_Show", PointAnnotations_Show);
    SavePointRules(folder->GetFolder("PointAnnotations_Rules"), PointAnnotations_Rules);
    KV_SetBool(folder, "LineAnnotations_Show", LineAnnotations_Show);
    SaveLineRules(folder->GetFolder("LineAnnotations_Rules"), LineAnnotations_Rules);
    KV_SetBool(folder, "AreaAnnotations_Show", AreaAnnotations_Show);
    SaveAreaRules(folder->GetFolder("AreaAnnotations_Rules"), AreaAnnotations_Rules);
    KV_SetBool(folder, "GridPoints_Show", GridPoints_Show);
    KV_SetInt32(folder, "GridPoints_MaxSubgridNestingLevelToShow", GridPoints_MaxSubgridNestingLevelToShow);
    KV_SetInt32(folder, "GridPoints_GridPointStep", GridPoints_GridPointStep);
    KVPIC_SetSymbol(folder, "GridPoints_Symbol", GridPoints_Symbol);
    KVR_SetColor(folder, "GridPoints_Color", GridPoints_Color);
    KV_SetBool(folder, "GridPoints_Label", GridPoints_Label);
    KVR_SetAbstractFont(folder, "GridPoints_LabelFont", GridPoints_LabelFont);
    KV_SetBool(folder, "ContourCells_Show", ContourCells_Show);
    KVR_SetColor(folder, "ContourCells_Color_ActiveEdge", ContourCells_Color_ActiveEdge);
    KVR_SetColor(folder, "ContourCells_Color_InactiveEdge", ContourCells_Color_InactiveEdge);
    KV_SetInt32(folder, "HomeView", HomeView);
    KV_SetUInt32(folder, "HomeViewAutomaticElements", HomeViewAutomaticElements);
    KV_SetRectangle(folder, "HomeViewManuallySpecifiedArea", HomeViewManuallySpecifiedArea);
    KV_SetInt32(folder, "HomeViewManuallySpecifiedAreaCoordinateSystem",
                HomeViewManuallySpecifiedAreaCoordinateSystem);
    KV_SetInt32(folder, "RotationCategory", RotationCategory);
    KV_SetDouble(folder, "RotationCustomAngle", RotationCustomAngle);
    KVFORM_SetForm(folder, "Legend_Form", Legend_Form);
    KVR_SetColor(folder, "BackgroundColor", BackgroundColor);
    KV_SetBool(folder, "BackgroundMaps_Show", BackgroundMaps_Show);
    KVGIS_SetMapLayerList(folder, "BackgroundMaps_Layers", BackgroundMaps_Layers);
}

void LumaraPlotOptionsSet::LoadRuleLists(const KV_RegistryFolder *folder) {
    PointAnnotations_Show = KV_GetBool(folder, "PointAnnotations_Show", true);
    const KV_RegistryFolder *points = SubFolder(folder, "PointAnnotations_Rules");
    PointAnnotations_Rules = points ? LoadPointRules(points) : GetDefaultPointAnnotations_Rules();
    LineAnnotations_Show = KV_GetBool(folder, "LineAnnotations_Show", true);
    const KV_RegistryFolder *lines = SubFolder(folder, "LineAnnotations_Rules");
    LineAnnotations_Rules = lines ? LoadLineRules(lines) : GetDefaultLineAnnotations_Rules();
    AreaAnnotations_Show = KV_GetBool(folder, "AreaAnnotations_Show", true);
    const KV_RegistryFolder *areas = SubFolder(folder, "AreaAnnotations_Rules");
    AreaAnnotations_Rules = areas ? LoadAreaRules(areas) : GetDefaultAreaAnnotations_Rules();
}

void LumaraPlotOptionsSet::LoadExactLevels(const KV_RegistryFolder *folder) {
    const KV_String key("ContourLevels_ManualExact_Levels");
    if (folder->DoesExist("ContourLevels_ManualExact_PrimaryLevels") && !folder->DoesExist(key)) {
        ContourLevels_ManualExact_Levels = ContourLevels_ManualExact_LevelsListType();
        ContourLevels_ManualExact_Levels.AddToTail(
            {KV_GetString(folder, "ContourLevels_ManualExact_PrimaryLevels", ""),
             GetContourStyleID_Primary()});
        ContourLevels_ManualExact_Levels.AddToTail(
            {KV_GetString(folder, "ContourLevels_ManualExact_SecondaryLevels", ""),
             GetContourStyleID_Secondary()});
        return;
    }
    const LevelType emptyLevel;
    if (LoadNumberedList(folder, key, GetContourLevels_ManualExact_Level, emptyLevel,
                         GetDefaultContourLevels_ManualExact_Levels(), ContourLevels_ManualExact_Levels))
        return;
    if (!LoadSequence(folder, key, GetContourLevels_ManualExact_Level, emptyLevel,
                      ContourLevels_ManualExact_Levels))
        ContourLevels_ManualExact_Levels = GetDefaultContourLevels_ManualExact_Levels();
}

void LumaraPlotOptionsSet::LoadContourStyles(const KV_RegistryFolder *folder) {
    const KV_String key("ContourStyles");
    const StyleType defaultStyle;
    if (folder->DoesExist("ContourStyle_PrimaryLevels") && !folder->DoesExist(key)) {
        ContourStyles = ContourStyleListType();
        StyleType primary = GetContourStyle(folder, "ContourStyle_PrimaryLevels", defaultStyle);
        primary.ID = GetContourStyleID_Primary();
        ContourStyles.AddToTail(primary);
        StyleType secondary = GetContourStyle(folder, "ContourStyle_SecondaryLevels", defaultStyle);
        secondary.ID = GetContourStyleID_Secondary();
        ContourStyles.AddToTail(secondary);
        const ContourStyleListType &defaults = GetDefaultContourStyles();
        const auto *extra = defaults.GetHead();
        for (int i = 0; extra && i < 2; ++i)
            extra = extra->Next;
        for (; extra; extra = extra->Next)
            ContourStyles.AddToTail(extra->Value);
        return;
    }
    if (LoadNumberedList(folder, key, GetContourStyle, defaultStyle, GetDefaultContourStyles(),
                         ContourStyles))
        return;
    if (!LoadSequence(folder, key, GetContourStyle, defaultStyle, ContourStyles))
        ContourStyles = GetDefaultContourStyles();
}

void LumaraPlotOptionsSet::LoadFrom(const KV_RegistryFolder *folder) {
    ChecksumValid = false;
    const LumaraPlotOptionsSet defaults;
    PrimaryGridFilename = KV_GetFileName(folder, "PrimaryGridFilename", defaults.PrimaryGridFilename);
    ShowContours = KV_GetBool(folder, "ShowContours", true);
    ContourLevelsMethod = static_cast<ContourLevelsMethodType>(
        KV_GetInt32(folder, "ContourLevelsMethod", ContourLevelsMethod_Automatic));
    ContourLevels_Automatic_NumPrimaryLevels =
        KV_GetInt32(folder, "ContourLevels_Automatic_NumPrimaryLevels", 5);
    ContourLevels_Automatic_NumSecondaryLevels =
        KV_GetInt32(folder, "ContourLevels_Automatic_NumSecondaryLevels", 1);
    ContourLevels_Manual_LowestPrimaryLevel =
        KV_GetDouble(folder, "ContourLevels_Manual_LowestPrimaryLevel", 65.0);
    ContourLevels_Manual_HighestPrimaryLevel =
        KV_GetDouble(folder, "ContourLevels_Manual_HighestPrimaryLevel", 85.0);
    ContourLevels_Manual_PrimaryLevelSpacing =
        KV_GetDouble(folder, "ContourLevels_Manual_PrimaryLevelSpacing", 10.0);
    ContourLevels_Manual_NumSecondaryLevels =
        KV_GetInt32(folder, "ContourLevels_Manual_NumSecondaryLevels", 1);
    ContourSmoothing_SmoothContours = KV_GetBool(folder, "ContourSmoothing_SmoothContours", true);
    ContourSmoothing_Tension = KV_GetDouble(folder, "ContourSmoothing_Tension", 2.0);
    ContourSmoothing_MaximumAngle = KV_GetDouble(folder, "ContourSmoothing_MaximumAngle", 3.0);
    ContourSmoothing_MinimumSegmentLength =
        KV_GetDouble(folder, "ContourSmoothing_MinimumSegmentLength", 1.0);
    ContourLabelMethod = static_cast<ContourLabelMethodType>(
        KV_GetInt32(folder, "ContourLabelMethod", ContourLabelMethod_Automatic));
    ContourLabelAutomaticSpacing = KV_GetDouble(folder, "ContourLabelAutomaticSpacing", 150.0);
    // Labels closer than the page allows would be drawn without end along every contour.
    if (!(ContourLabelAutomaticSpacing >= ContourLabelAutomaticSpacing_Lowest &&
          ContourLabelAutomaticSpacing <= ContourLabelAutomaticSpacing_Highest))
        ThrowDamagedKey("ContourLabelAutomaticSpacing", KV_Format("{$1}", ContourLabelAutomaticSpacing),
                        KV_Format("the spacing must be between {$1} and {$2} mm",
                                  ContourLabelAutomaticSpacing_Lowest, ContourLabelAutomaticSpacing_Highest));
    ContourTopology = static_cast<ContourTopologyType>(
        KV_GetInt32(folder, "ContourTopology", ContourTopology_OverlappingPolygons));
    ClipContoursAtEdgeOfGrid = KV_GetBool(folder, "ClipContoursAtEdgeOfGrid", false);
    ColorGradient_Show = KV_GetBool(folder, "ColorGradient_Show", false);
    ColorGradient_Options = GetKVGIS_FieldGradientImageOptions(folder, "ColorGradient_Options",
                                                               KVGIS_FieldGradientImageOptions());

    LoadRuleLists(folder);

    GridPoints_Show = KV_GetBool(folder, "GridPoints_Show", false);
    GridPoints_MaxSubgridNestingLevelToShow =
        KV_GetInt32(folder, "GridPoints_MaxSubgridNestingLevelToShow", 999);
    GridPoints_GridPointStep = KV_GetInt32(folder, "GridPoints_GridPointStep", 1);
    GridPoints_Symbol = KVPIC_GetSymbol(folder, "GridPoints_Symbol", KVPIC_GetSmallCrossSymbol());
    GridPoints_Color = KVR_GetColor(folder, "GridPoints_Color", KVR_Red);
    GridPoints_Label = KV_GetBool(folder, "GridPoints_Label", false);
    GridPoints_LabelFont = KVR_GetAbstractFont(folder, "GridPoints_LabelFont", KVR_AbstractFont());
    ContourCells_Show = KV_GetBool(folder, "ContourCells_Show", false);
    ContourCells_Color_ActiveEdge = KVR_GetColor(folder, "ContourCells_Color_ActiveEdge", KVR_Magenta);
    ContourCells_Color_InactiveEdge = KVR_GetColor(folder, "ContourCells_Color_InactiveEdge", KVR_LightGray);
    HomeView = static_cast<HomeViewType>(KV_GetInt32(folder, "HomeView", HomeView_Automatic));
    HomeViewAutomaticElements = KV_GetUInt32(folder, "HomeViewAutomaticElements", HomeViewElement_Contours);
    HomeViewManuallySpecifiedArea =
        KV_GetRectangle(folder, "HomeViewManuallySpecifiedArea", KV_Rectangle<double>(-100, -100, 200, 200));
    HomeViewManuallySpecifiedAreaCoordinateSystem = static_cast<SRBGFOutputCoordinateSystemType>(KV_GetInt32(
        folder, "HomeViewManuallySpecifiedAreaCoordinateSystem", SRBGFOutputCoordinateSystem_PrimaryGrid));
    RotationCategory = static_cast<RotationCategoryType>(KV_GetInt32(folder, "RotationCategory", 0));
    RotationCustomAngle = KV_GetDouble(folder, "RotationCustomAngle", 0.0);
    BackgroundColor = KVR_GetColor(folder, "BackgroundColor", KVR_White);
    BackgroundMaps_Show = KV_GetBool(folder, "BackgroundMaps_Show", true);
    BackgroundMaps_Layers =
        KVGIS_GetMapLayerList(folder, "BackgroundMaps_Layers", KV_List<KVGIS_MapLayerListElement>());

    if (folder->DoesExist("Legend_Display") && !folder->DoesExist("Legend_Form"))
        Legend_Form = CreateLegendFormFromLegacyData(folder);
    else
        Legend_Form = KVFORM_GetForm(folder, "Legend_Form", GetDefaultLegend_Form());

    LoadExactLevels(folder);
    LoadContourStyles(folder);
    ChecksumValid = false;
}
