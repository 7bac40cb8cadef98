#include "Lumara_PlotOptionsSet.h"

#include "KVFORM_FormFile.h"
#include "KVLOW_StdLib.h"
#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_Iterator.h"
#include "KV_MD4.h"
#include "KV_SequenceNameGenerator.h"

namespace {

using Set = LumaraPlotOptionsSet;

template <class T> bool ListsEqual(const KV_List<T> &a, const KV_List<T> &b) {
    auto *x = a.GetHead();
    auto *y = b.GetHead();
    for (; x && y; x = x->Next, y = y->Next)
        if (!(x->Value == y->Value))
            return false;
    return x == nullptr && y == nullptr;
}

KVR_AbstractFont TimesFont() {
    return KVR_AbstractFont();
}

KVR_AbstractFont ArialFont8() {
    return KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 8, 400,
                            KVR_AbstractFont::ItalicStyle_Normal, 0.0F);
}

KV_NamedUID NamedUID(const char *name, const char *uid) {
    return KV_NamedUID(name, KV_UID(KV_String(uid)));
}

Set::ContourStyleType DefaultListStyle(const KV_NamedUID &id) {
    Set::ContourStyleType s;
    s.ID = id;
    s.FillContour = false;
    s.FillColor = KVR_Lime;
    s.ContourLineLayerName = "ContourLine";
    s.ContourLabelsLayerName = "ContourLabel";
    return s;
}

// One extra built-in style as the defaults table gives it.
struct ExtraStyleRow {
    const char *Name;
    const char *UID;
    double Width;
    const char *Label;
    KVPIC_DashLinePattern::StockDashPatternType Dash;
    bool DrawOutline;
    bool Fill;
    KVR_Color FillColor;
    double FillOpacity;
};

const KVR_Color TintRed{255, 128, 128}, TintYellow{255, 255, 128}, TintGreen{128, 255, 0};
constexpr auto Solid = KVPIC_DashLinePattern::StockDashPattern_Solid;

const ExtraStyleRow ExtraStyles[] = {
    {"Thick with Labels", "0012-ddf4-0000-cc9b-0416-de69-ef12-0446", 0.8, "{Level}", Solid, true, false,
     KVR_Lime, 100},
    {"Thick without Labels", "0012-ddf4-0000-cc9b-0416-de69-ef12-0447", 0.8, "", Solid, true, false, KVR_Lime,
     100},
    {"Thin without Labels", "0012-ddf4-0000-cc9b-0416-de69-ef12-0448", 0.2, "", Solid, true, false, KVR_Lime,
     100},
    {"Thin Dashed", "0012-ddf4-0000-cc9b-0416-de69-ef12-0449", 0.2, "",
     KVPIC_DashLinePattern::StockDashPattern_Dash4, true, false, KVR_Lime, 100},
    {"Thin Dotted", "0012-ddf4-0000-cc9b-0416-de69-ef12-044a", 0.2, "",
     KVPIC_DashLinePattern::StockDashPattern_Dot, true, false, KVR_Lime, 100},
    {"Translucent Red Tinted", "187b-d1a4-0000-d497-040f-dec9-70ca-dff9", 0.2, "", Solid, false, true,
     TintRed, 50},
    {"Translucent Yellow Tinted", "187b-d1a4-0000-d497-040f-dec9-70ca-dffa", 0.2, "", Solid, false, true,
     TintYellow, 50},
    {"Translucent Green Tinted", "187b-d1a4-0000-d497-040f-dec9-70ca-dffb", 0.2, "", Solid, false, true,
     TintGreen, 50},
    {"Red Filled", "0012-ddf4-0000-cc9b-0416-de69-ef12-044b", 0.2, "", Solid, true, true, TintRed, 100},
    {"Yellow Filled", "0012-ddf4-0000-cc9b-0416-de69-ef12-044c", 0.2, "", Solid, true, true, TintYellow, 100},
    {"Green Filled", "0012-ddf4-0000-cc9b-0416-de69-ef12-044d", 0.2, "", Solid, true, true, TintGreen, 100},
};

const KV_List<Set::ContourStyleType> &ExtraDefaultStyles() {
    static const KV_List<Set::ContourStyleType> list = [] {
        KV_List<Set::ContourStyleType> l;
        for (const ExtraStyleRow &row : ExtraStyles) {
            Set::ContourStyleType s = DefaultListStyle(NamedUID(row.Name, row.UID));
            s.WidthInMillimeters = row.Width;
            s.Label = row.Label;
            s.DashLinePattern = KVPIC_DashLinePattern(row.Dash);
            s.DrawOutline = row.DrawOutline;
            s.FillContour = row.Fill;
            s.FillColor = row.FillColor;
            s.FillOpacity = row.FillOpacity;
            l.AddToTail(s);
        }
        return l;
    }();
    return list;
}

} // namespace

const KV_NamedUID &LumaraPlotOptionsSet::GetContourStyleID_Primary() {
    static const KV_NamedUID id = NamedUID("Primary Contours", "0012-fa88-0000-cc96-040f-8203-fec5-f939");
    return id;
}

const KV_NamedUID &LumaraPlotOptionsSet::GetContourStyleID_Secondary() {
    static const KV_NamedUID id = NamedUID("Secondary Contours", "0012-fa88-0000-cc96-040f-8203-fec5-f93a");
    return id;
}

const Set::ContourLevels_ManualExact_LevelsListType &
LumaraPlotOptionsSet::GetDefaultContourLevels_ManualExact_Levels() {
    static const ContourLevels_ManualExact_LevelsListType list = [] {
        ContourLevels_ManualExact_LevelsListType l;
        l.AddToTail({"65, 75, 85", GetContourStyleID_Primary()});
        l.AddToTail({"70, 80", GetContourStyleID_Secondary()});
        return l;
    }();
    return list;
}

const Set::ContourStyleListType &LumaraPlotOptionsSet::GetDefaultContourStyles() {
    static const ContourStyleListType list = [] {
        ContourStyleListType l;
        ContourStyleType primary = DefaultListStyle(GetContourStyleID_Primary());
        primary.WidthInMillimeters = 0.6;
        l.AddToTail(primary);
        ContourStyleType secondary = DefaultListStyle(GetContourStyleID_Secondary());
        secondary.Color = KVR_DarkGray;
        secondary.WidthInMillimeters = 0.1;
        l.AddToTail(secondary);
        l.AddElementsToTail(ExtraDefaultStyles().GetIterator());
        return l;
    }();
    return list;
}

namespace {

struct PointRuleRow {
    const char *Category;
    KVPIC_Symbol (*Symbol)();
    const char *PointLayer;
    const char *LabelLayer;
};

KVPIC_Symbol TargetSymbol() {
    return KVPIC_Symbol(static_cast<KVPIC_GeometricSymbolIdType>(21), 10, KVR_Black, KVR_White, 1, 1);
}
KVPIC_Symbol DefaultConstructedSymbol() {
    return KVPIC_Symbol();
}

const PointRuleRow PointRules[] = {
    {"Point of Interest", KVPIC_GetMediumStarSymbol, "Points of Interest", "Points of Interest Labels"},
    {"Navigational Aid", KVPIC_GetNavigationalAidSymbol, "Navigational Aids", "Navigational Aid Labels"},
    {"Waypoint", KVPIC_GetMediumTriangleSymbol, "Waypoints", "Waypoint Labels"},
    {"VTOL Pad", KVPIC_GetHelipadSymbol, "VTOL Pads", "VTOL Pad Labels"},
    {"Static Pad", KVPIC_GetStaticPadSymbol, "Static Pads", "Static Pad Labels"},
    {"Target", TargetSymbol, "Targets", "Target Labels"},
    {"*", DefaultConstructedSymbol, "Point Annotations", "Point Annotation Labels"},
};

struct LineRuleRow {
    const char *Category;
    bool Show;
    KVR_Color Color;
    double Width;
    const char *LineLayer;
    const char *LabelLayer;
};

const LineRuleRow LineRules[] = {
    {"Runway", true, KVR_DarkGray, 2.0, "Runways", "Runway Labels"},
    {"Flight Track", false, KVR_LightGray, 0.2, "Flight Tracks", "Flight Track Labels"},
    {"Military Training Route", false, KVR_Black, 1.0, "Military Training Routes",
     "Military Training Route Labels"},
    {"Military Training Route Edges", false, KVR_DarkGray, 0.5, "Military Training Route Edges",
     "Military Training Route Edge Labels"},
    {"Attack Run Vector", false, KVR_Black, 1.0, "Attack Runs", "Attack Run Labels"},
    {"Attack Run Volume", false, KVR_DarkGray, 0.5, "Attack Run Volumes", "Attack Run Volume Labels"},
    {"Primary Road", false, KVR_Red, 1.0, "Primary Roads", "Primary Road Labels"},
    {"Secondary Road", false, KVR_Maroon, 0.2, "Secondary Roads", "Secondary Road Labels"},
    {"Other Road", false, KVR_DarkGray, 0.2, "Other Roads", "Other Road Labels"},
    {"Railroad", false, KVR_Black, 0.2, "Railroads", "Railroad Labels"},
    {"Water", false, KVR_Blue, 1.0, "Water", "Water Labels"},
    {"*", false, KVR_Black, 0.2, "Line Annotations", "Line Annotation Labels"},
};

struct AreaRuleRow {
    const char *Category;
    KVR_Color OutlineColor;
    double OutlineWidth;
    bool Fill;
    KVR_Color FillColor;
    const char *AreaLayer;
    const char *LabelLayer;
};

const AreaRuleRow AreaRules[] = {
    {"Water", KVR_Blue, 1.0, true, KVR_Blue, "Water", "Water Labels"},
    {"Site Boundary", KVR_Yellow, 1.0, false, KVR_White, "Site Boundaries", "Site Boundary Labels"},
    {"Avoidance Area", KVR_Maroon, 0.2, false, KVR_Color(255, 191, 191), "Avoidance Areas",
     "Avoidance Area Labels"},
    {"Military Operating Area", KVR_DarkGray, 0.2, false, KVR_VeryLightGray, "Military Operating Areas",
     "Military Operating Area Labels"},
    {"*", KVR_Black, 0.2, false, KVR_White, "Area Annotations", "Area Annotation Labels"},
};

} // namespace

const Set::PointAnnotations_RuleListType &LumaraPlotOptionsSet::GetDefaultPointAnnotations_Rules() {
    static const PointAnnotations_RuleListType list = [] {
        PointAnnotations_RuleListType l;
        for (const PointRuleRow &row : PointRules) {
            PointAnnotations_RuleStruct r;
            r.CategoryFilter = row.Category;
            r.NameFilter = "*";
            r.Show = false;
            r.Symbol = row.Symbol();
            r.Color = KVR_Black;
            r.ShowLabel = false;
            r.LabelFont = ArialFont8();
            r.PointLayerName = row.PointLayer;
            r.LabelLayerName = row.LabelLayer;
            l.AddToTail(r);
        }
        return l;
    }();
    return list;
}

const Set::LineAnnotations_RuleListType &LumaraPlotOptionsSet::GetDefaultLineAnnotations_Rules() {
    static const LineAnnotations_RuleListType list = [] {
        LineAnnotations_RuleListType l;
        for (const LineRuleRow &row : LineRules) {
            LineAnnotations_RuleStruct r;
            r.CategoryFilter = row.Category;
            r.NameFilter = "*";
            r.Show = row.Show;
            r.Color = row.Color;
            r.WidthInMillimeters = row.Width;
            r.ShowLabel = false;
            r.LabelFont = ArialFont8();
            r.LineLayerName = row.LineLayer;
            r.LabelLayerName = row.LabelLayer;
            l.AddToTail(r);
        }
        return l;
    }();
    return list;
}

const Set::AreaAnnotations_RuleListType &LumaraPlotOptionsSet::GetDefaultAreaAnnotations_Rules() {
    static const AreaAnnotations_RuleListType list = [] {
        AreaAnnotations_RuleListType l;
        for (const AreaRuleRow &row : AreaRules) {
            AreaAnnotations_RuleStruct r;
            r.CategoryFilter = row.Category;
            r.NameFilter = "*";
            r.Show = false;
            r.DrawOutline = false;
            r.OutlineColor = row.OutlineColor;
            r.OutlineWidthInMillimeters = row.OutlineWidth;
            r.Fill = row.Fill;
            r.FillColor = row.FillColor;
            r.FillOpacity = 100.0;
            r.ShowLabel = false;
            r.LabelFont = ArialFont8();
            r.AreaLayerName = row.AreaLayer;
            r.LabelLayerName = row.LabelLayer;
            l.AddToTail(r);
        }
        return l;
    }();
    return list;
}

const KVFORM_Form &LumaraPlotOptionsSet::GetDefaultLegend_Form() {
    static const KVFORM_Form form = [] {
        KV_FileName file = KV_GetContainingExecutableFileName();
        file.SetFileName("Standard.lumara_legend");
        try {
            return KVFORM_ReadForm(file);
        } catch (const KV_Exception &e) {
            KV_ReportError(e, KV_ReportErrorLevel_Error);
            return KVFORM_Form(KV_String("{plot}"));
        }
    }();
    return form;
}

LumaraPlotOptionsSet::LumaraPlotOptionsSet() {
    SetToDefaultValues();
}

void LumaraPlotOptionsSet::SetToDefaultValues() {
    ChecksumValid = false;
    PrimaryGridFilename = KV_ToLower(KV_GetDefaultName() + ".grd");
    ShowContours = true;
    ContourLevelsMethod = ContourLevelsMethod_Automatic;
    ContourLevels_Automatic_NumPrimaryLevels = 5;
    ContourLevels_Automatic_NumSecondaryLevels = 1;
    ContourLevels_Manual_LowestPrimaryLevel = 65.0;
    ContourLevels_Manual_HighestPrimaryLevel = 85.0;
    ContourLevels_Manual_PrimaryLevelSpacing = 10.0;
    ContourLevels_Manual_NumSecondaryLevels = 1;
    ContourLevels_ManualExact_Levels = GetDefaultContourLevels_ManualExact_Levels();
    ContourStyles = GetDefaultContourStyles();
    ContourSmoothing_SmoothContours = true;
    ContourSmoothing_Tension = 2.0;
    ContourSmoothing_MaximumAngle = 3.0;
    ContourSmoothing_MinimumSegmentLength = 1.0;
    ContourLabelMethod = ContourLabelMethod_Automatic;
    ContourLabelAutomaticSpacing = 150.0;
    ContourTopology = ContourTopology_OverlappingPolygons;
    ClipContoursAtEdgeOfGrid = false;
    ColorGradient_Show = false;
    ColorGradient_Options = KVGIS_FieldGradientImageOptions();
    PointAnnotations_Show = true;
    PointAnnotations_Rules = GetDefaultPointAnnotations_Rules();
    LineAnnotations_Show = true;
    LineAnnotations_Rules = GetDefaultLineAnnotations_Rules();
    AreaAnnotations_Show = true;
    AreaAnnotations_Rules = GetDefaultAreaAnnotations_Rules();
    GridPoints_Show = false;
    GridPoints_MaxSubgridNestingLevelToShow = 999;
    GridPoints_GridPointStep = 1;
    GridPoints_Symbol = KVPIC_GetSmallCrossSymbol();
    GridPoints_Color = KVR_Red;
    GridPoints_Label = false;
    GridPoints_LabelFont = TimesFont();
    ContourCells_Show = false;
    ContourCells_Color_ActiveEdge = KVR_Magenta;
    ContourCells_Color_InactiveEdge = KVR_LightGray;
    HomeView = HomeView_Automatic;
    HomeViewAutomaticElements = HomeViewElement_Contours;
    HomeViewManuallySpecifiedArea = KV_Rectangle<double>(-100, -100, 200, 200);
    HomeViewManuallySpecifiedAreaCoordinateSystem = SRBGFOutputCoordinateSystem_PrimaryGrid;
    RotationCategory = RotationCategory_NorthUp;
    RotationCustomAngle = 0.0;
    Legend_Form = GetDefaultLegend_Form();
    BackgroundColor = KVR_White;
    BackgroundMaps_Show = true;
    BackgroundMaps_Layers = KV_List<KVGIS_MapLayerListElement>();
}

bool LumaraPlotOptionsSet::operator==(const LumaraPlotOptionsSet &o) const {
    return PrimaryGridFilename == o.PrimaryGridFilename && ShowContours == o.ShowContours &&
           ContourLevelsMethod == o.ContourLevelsMethod &&
           ContourLevels_Automatic_NumPrimaryLevels == o.ContourLevels_Automatic_NumPrimaryLevels &&
           ContourLevels_Automatic_NumSecondaryLevels == o.ContourLevels_Automatic_NumSecondaryLevels &&
           ContourLevels_Manual_LowestPrimaryLevel == o.ContourLevels_Manual_LowestPrimaryLevel &&
           ContourLevels_Manual_HighestPrimaryLevel == o.ContourLevels_Manual_HighestPrimaryLevel &&
           ContourLevels_Manual_PrimaryLevelSpacing == o.ContourLevels_Manual_PrimaryLevelSpacing &&
           ContourLevels_Manual_NumSecondaryLevels == o.ContourLevels_Manual_NumSecondaryLevels &&
           ListsEqual(ContourLevels_ManualExact_Levels, o.ContourLevels_ManualExact_Levels) &&
           ListsEqual(ContourStyles, o.ContourStyles) &&
           ContourSmoothing_SmoothContours == o.ContourSmoothing_SmoothContours &&
           ContourSmoothing_Tension == o.ContourSmoothing_Tension &&
           ContourSmoothing_MaximumAngle == o.ContourSmoothing_MaximumAngle &&
           ContourSmoothing_MinimumSegmentLength == o.ContourSmoothing_MinimumSegmentLength &&
           ContourLabelMethod == o.ContourLabelMethod &&
           ContourLabelAutomaticSpacing == o.ContourLabelAutomaticSpacing &&
           ContourTopology == o.ContourTopology && ClipContoursAtEdgeOfGrid == o.ClipContoursAtEdgeOfGrid &&
           ColorGradient_Show == o.ColorGradient_Show && ColorGradient_Options == o.ColorGradient_Options &&
           PointAnnotations_Show == o.PointAnnotations_Show &&
           ListsEqual(PointAnnotations_Rules, o.PointAnnotations_Rules) &&
           LineAnnotations_Show == o.LineAnnotations_Show &&
           ListsEqual(LineAnnotations_Rules, o.LineAnnotations_Rules) &&
           AreaAnnotations_Show == o.AreaAnnotations_Show &&
           ListsEqual(AreaAnnotations_Rules, o.AreaAnnotations_Rules) &&
           GridPoints_Show == o.GridPoints_Show &&
           GridPoints_MaxSubgridNestingLevelToShow == o.GridPoints_MaxSubgridNestingLevelToShow &&
           GridPoints_GridPointStep == o.GridPoints_GridPointStep &&
           GridPoints_Symbol == o.GridPoints_Symbol && GridPoints_Color == o.GridPoints_Color &&
           GridPoints_Label == o.GridPoints_Label && GridPoints_LabelFont == o.GridPoints_LabelFont &&
           ContourCells_Show == o.ContourCells_Show &&
           ContourCells_Color_ActiveEdge == o.ContourCells_Color_ActiveEdge &&
           ContourCells_Color_InactiveEdge == o.ContourCells_Color_InactiveEdge && HomeView == o.HomeView &&
           HomeViewAutomaticElements == o.HomeViewAutomaticElements &&
           HomeViewManuallySpecifiedArea == o.HomeViewManuallySpecifiedArea &&
           HomeViewManuallySpecifiedAreaCoordinateSystem == o.HomeViewManuallySpecifiedAreaCoordinateSystem &&
           RotationCategory == o.RotationCategory && RotationCustomAngle == o.RotationCustomAngle &&
           Legend_Form == o.Legend_Form && BackgroundColor == o.BackgroundColor &&
           BackgroundMaps_Show == o.BackgroundMaps_Show &&
           ListsEqual(BackgroundMaps_Layers, o.BackgroundMaps_Layers);
}

const Set::ContourStyleType &LumaraPlotOptionsSet::GetStyleByID(const KV_NamedUID &id) const {
    KV_Assert(!ContourStyles.IsEmpty(), "StyleIter");
    for (auto *link = ContourStyles.GetHead(); link; link = link->Next)
        if (link->Value.ID.UID == id.UID)
            return link->Value;
    if (ContourStyles.IsEmpty()) {
        static const ContourStyleType fallback;
        return fallback;
    }
    return ContourStyles.GetHead()->Value;
}

const Set::ContourStyleType &LumaraPlotOptionsSet::GetStyleByName(const KV_String &name) const {
    KV_Assert(!ContourStyles.IsEmpty(), "StyleIter");
    for (auto *link = ContourStyles.GetHead(); link; link = link->Next)
        if (link->Value.ID.Name == name)
            return link->Value;
    if (ContourStyles.IsEmpty()) {
        static const ContourStyleType fallback;
        return fallback;
    }
    return ContourStyles.GetHead()->Value;
}

double LumaraPlotOptionsSet::GetRotationAngle() const {
    switch (RotationCategory) {
    case RotationCategory_NorthUp:
        return 0.0;
    case RotationCategory_NorthDown:
        return 180.0;
    case RotationCategory_NorthLeft:
        return 270.0;
    case RotationCategory_NorthRight:
        return 90.0;
    case RotationCategory_Custom:
        return RotationCustomAngle;
    }
    KV_Assert(false, "Lumara_PlotOptionsSet");
    return 0.0;
}

KV_List<double> LumaraPlotOptionsSet::ParseNumberList(const KV_String &text) {
    KV_String lines = text;
    for (int32_t i = 0; i < lines.GetLength(); ++i)
        if (lines[i] == ',')
            lines[i] = '\n';
    lines = KV_Strip(lines, Strip_Trailing, ' ');
    KV_List<double> values;
    if (lines.IsEmpty())
        return values;
    for (auto it = KV_GetStringLineIterator(lines, '\n', 0); it.IsValid(); it.Increment()) {
        const KV_String item = KV_Strip(it.Value(), Strip_Both, ' ');
        char *end = nullptr;
        const double value = KVLOW_StdLib::strtod(item.GetCharPtr(), &end);
        if (end != item.GetCharPtr() + item.GetLength())
            throw KV_Exception(
                "Unrecognized Number List",
                "A comma-separated list of numbers was expected.\nAn example of a valid list of "
                "numbers is\n'1, 2.3, 4.5e2, -18'.");
        values.AddToTail(value);
    }
    return values;
}

KV_String LumaraPlotOptionsSet::GetContourAreaTopologyDescription() const {
    static const char *const Overlapping[] = {
        " Note: Since the contour topology is set to \"Overlapping Polygons\", a contour's area ",
        "represents the area of all locations where the grid metric is greater than the ",
        "contour level.  You can change the contour topology.  See the \"Contour Topology\"",
        "section of the \"Contour Plots\" chapter in the Lumara User's Guide for more", "information."};
    static const char *const Adjacent[] = {
        " Note: Since the contour topology is set to \"Adjacent Nested Rings\", a contour's area ",
        "represents the area of all locations where the grid metric is greater than the ",
        "contour level but less than the next higher contour level.  You can change the",
        "contour topology.  See the \"Contour Topology\" section of the \"Contour Plots\"",
        "chapter in the Lumara User's Guide for more information."};
    const char *const *lines = nullptr;
    if (ContourTopology == ContourTopology_OverlappingPolygons)
        lines = Overlapping;
    else if (ContourTopology == ContourTopology_AdjacentNestedRings)
        lines = Adjacent;
    KV_String t;
    if (lines == nullptr) {
        KV_Assert(false, "Lumara_PlotOptionsSet");
        return t;
    }
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            t += "\n       ";
        t += lines[i];
    }
    return t;
}

namespace {

void HashBool(KV_Hasher &h, bool b) {
    const unsigned char byte = b ? 1 : 0;
    h.Update(&byte, 1);
}

} // namespace

KV_UID LumaraPlotOptionsSet::GetChecksum() const {
    if (ChecksumValid)
        return Checksum;
    KV_Hasher h;
    h << PrimaryGridFilename;
    HashBool(h, ShowContours);
    h << static_cast<int32_t>(ContourLevelsMethod) << ContourLevels_Automatic_NumPrimaryLevels
      << ContourLevels_Automatic_NumSecondaryLevels << ContourLevels_Manual_LowestPrimaryLevel
      << ContourLevels_Manual_HighestPrimaryLevel << ContourLevels_Manual_PrimaryLevelSpacing
      << ContourLevels_Manual_NumSecondaryLevels;
    for (auto *l = ContourLevels_ManualExact_Levels.GetHead(); l; l = l->Next)
        h << l->Value.Levels << l->Value.StyleID;
    for (auto *l = ContourStyles.GetHead(); l; l = l->Next) {
        const ContourStyleType &s = l->Value;
        h << s.ID;
        HashBool(h, s.DrawOutline);
        h << s.Color << s.WidthInMillimeters << s.DashLinePattern << s.Label << s.LabelFont;
        HashBool(h, s.FillContour);
        h << s.FillColor << s.FillOpacity << s.ContourLineLayerName << s.ContourLabelsLayerName;
    }
    HashBool(h, ContourSmoothing_SmoothContours);
    h << ContourSmoothing_Tension << ContourSmoothing_MaximumAngle << ContourSmoothing_MinimumSegmentLength
      << static_cast<int32_t>(ContourLabelMethod) << ContourLabelAutomaticSpacing
      << static_cast<int32_t>(ContourTopology);
    HashBool(h, ClipContoursAtEdgeOfGrid);
    HashBool(h, ColorGradient_Show);
    h << ColorGradient_Options;
    HashBool(h, PointAnnotations_Show);
    for (auto *l = PointAnnotations_Rules.GetHead(); l; l = l->Next) {
        const PointAnnotations_RuleStruct &r = l->Value;
        h << r.CategoryFilter << r.NameFilter;
        HashBool(h, r.Show);
        h << r.Symbol << r.Color;
        HashBool(h, r.ShowLabel);
        h << r.LabelFont << r.PointLayerName << r.LabelLayerName;
    }
    HashBool(h, LineAnnotations_Show);
    for (auto *l = LineAnnotations_Rules.GetHead(); l; l = l->Next) {
        const LineAnnotations_RuleStruct &r = l->Value;
        h << r.CategoryFilter << r.NameFilter;
        HashBool(h, r.Show);
        h << r.Color << r.WidthInMillimeters << r.DashLinePattern;
        HashBool(h, r.ShowLabel);
        h << r.LabelFont << r.LineLayerName << r.LabelLayerName;
    }
    HashBool(h, AreaAnnotations_Show);
    for (auto *l = AreaAnnotations_Rules.GetHead(); l; l = l->Next) {
        const AreaAnnotations_RuleStruct &r = l->Value;
        h << r.CategoryFilter << r.NameFilter;
        HashBool(h, r.Show);
        HashBool(h, r.DrawOutline);
        h << r.OutlineColor << r.OutlineWidthInMillimeters << r.OutlineDashLinePattern;
        HashBool(h, r.Fill);
        h << r.FillColor << r.FillOpacity;
        HashBool(h, r.ShowLabel);
        h << r.LabelFont << r.AreaLayerName << r.LabelLayerName;
    }
    HashBool(h, GridPoints_Show);
    h << GridPoints_MaxSubgridNestingLevelToShow << GridPoints_GridPointStep << GridPoints_Symbol
      << GridPoints_Color;
    HashBool(h, GridPoints_Label);
    h << GridPoints_LabelFont;
    HashBool(h, ContourCells_Show);
    h << ContourCells_Color_ActiveEdge << ContourCells_Color_InactiveEdge;
    h << static_cast<int32_t>(HomeView) << HomeViewAutomaticElements << HomeViewManuallySpecifiedArea
      << static_cast<int32_t>(HomeViewManuallySpecifiedAreaCoordinateSystem)
      << static_cast<int32_t>(RotationCategory) << RotationCustomAngle;
    h << Legend_Form << BackgroundColor;
    HashBool(h, BackgroundMaps_Show);
    h << BackgroundMaps_Layers;
    Checksum = h.GetHash();
    ChecksumValid = true;
    return Checksum;
}
