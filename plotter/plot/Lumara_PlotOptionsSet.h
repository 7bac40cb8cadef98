#pragma once
// Everything that says how one plot is drawn: the grid file it contours, how its contour levels
// are chosen and styled, the colour gradient, annotation rules, grid points, contouring cells,
// home view, rotation, legend form and background. A plain copyable value with fixed defaults,
// field-by-field equality and a cached MD4 checksum; the plot file stores it as a registry folder
// (SaveTo / LoadFrom), and older plot files' keys are converted as they are read.

#include "KVFORM_Form.h"
#include "KVGIS_FieldGradientImage.h"
#include "KVGIS_MapLayerList.h"
#include "KVPIC_DashLinePattern.h"
#include "KVPIC_Symbol.h"
#include "KVR_AbstractFont.h"
#include "KVR_Color.h"
#include "KV_FieldList.h"
#include "KV_FileName.h"
#include "KV_List.h"
#include "KV_Rectangle.h"
#include "KV_Registry.h"
#include "KV_String.h"
#include "KV_UID.h"
#include "SRBGF_OutputCoordinateSystem.h"
#include "TESSAM_PlotOptionKeys.h"

#include <cstdint>
#include <limits>
#include <vector>

class LumaraPlotOptionsSet {
public:
    // The stored values of these enumerations are fixed: plot files hold them.
    using ContourLevelsMethodType = TESSAM_PlotOption::ContourLevelsMethodType;
    using enum TESSAM_PlotOption::ContourLevelsMethodType;
    using ContourLabelMethodType = TESSAM_PlotOption::ContourLabelMethodType;
    using enum TESSAM_PlotOption::ContourLabelMethodType;
    // The distances between contour labels, in millimetres, that the options page takes (1 to 1000
    // cm); a plot file holding another is damaged.
    static constexpr double ContourLabelAutomaticSpacing_Lowest = 10.0;
    static constexpr double ContourLabelAutomaticSpacing_Highest = 10000.0;
    // The contour smoothing's numbers that the options page takes; the smoothing cannot work with a
    // segment length or a tension of 0 or below, nor an angle outside (0, 30] degrees, so a plot file
    // holding a number outside these is damaged.
    struct ValueLimits {
        double Lowest;
        double Highest;
    };
    static constexpr ValueLimits ContourSmoothing_TensionLimits{0.1, 100.0};
    static constexpr ValueLimits ContourSmoothing_MaximumAngleLimits{0.1, 30.0};
    static constexpr ValueLimits ContourSmoothing_MinimumSegmentLengthLimits{0.1, 1000.0};
    // The line widths (mm) and fill opacities (percent) of the contour styles and annotation rules
    // that their pages take; a plot file holding another is damaged, as it would draw what no page
    // could have set.
    static constexpr ValueLimits LineWidthLimits{0.0, 100.0};
    static constexpr ValueLimits OpacityLimits{0.0, 100.0};
    // The counts the options pages offer, declared once for the page, the plot's check and the
    // file's field: a stored count beyond them is kept as stored and shown, and the plot names it.
    struct CountLimits {
        int32_t Lowest;
        int32_t Highest;
        bool Contain(int32_t n) const { return n >= Lowest && n <= Highest; }
    };
    static constexpr CountLimits ContourLevels_Automatic_NumPrimaryLevelsLimits{2, 1000};
    // Every point to every twentieth.
    static constexpr CountLimits GridPoints_GridPointStepLimits{1, 20};
    // The stored key of the plot's grid file.
    static constexpr const char *PrimaryGridFilenameKey = "PrimaryGridFilename";
    enum ContourTopologyType : int32_t {
        ContourTopology_OverlappingPolygons = 0,
        ContourTopology_AdjacentNestedRings = 1
    };
    enum HomeViewType : int32_t { HomeView_Automatic = 0, HomeView_ManuallySpecifiedArea = 1 };
    enum HomeViewElementType : uint32_t {
        HomeViewElement_Contours = 1,
        HomeViewElement_PrimaryGrid = 2,
        HomeViewElement_DefinedAreaPolygon = 4,
        HomeViewElement_GeographicAnnotations = 8,
        HomeViewElement_BackgroundMaps = 16
    };
    enum RotationCategoryType : int32_t {
        RotationCategory_NorthUp = 0,
        RotationCategory_NorthDown = 1,
        RotationCategory_NorthLeft = 2,
        RotationCategory_NorthRight = 3,
        RotationCategory_Custom = 4
    };

    struct ContourLevels_ManualExact_LevelType {
        KV_String Levels;
        KV_NamedUID StyleID;
        bool operator==(const ContourLevels_ManualExact_LevelType &) const = default;
    };
    using ContourLevels_ManualExact_LevelsListType = KV_List<ContourLevels_ManualExact_LevelType>;

    struct ContourStyleType {
        KV_NamedUID ID;
        bool DrawOutline = true;
        KVR_Color Color = KVR_Black;
        double WidthInMillimeters = 0.5;
        KVPIC_DashLinePattern DashLinePattern;
        KV_String Label;
        KVR_AbstractFont LabelFont;
        bool FillContour = true;
        KVR_Color FillColor = KVR_Black;
        double FillOpacity = 100.0;
        KV_String ContourLineLayerName;
        KV_String ContourLabelsLayerName;
        bool operator==(const ContourStyleType &) const = default;
    };
    using ContourStyleListType = KV_List<ContourStyleType>;

    struct PointAnnotations_RuleStruct {
        KV_String CategoryFilter;
        KV_String NameFilter;
        bool Show = false;
        KVPIC_Symbol Symbol;
        KVR_Color Color;
        bool ShowLabel = false;
        KVR_AbstractFont LabelFont;
        KV_String PointLayerName;
        KV_String LabelLayerName;
        bool operator==(const PointAnnotations_RuleStruct &) const = default;
    };
    using PointAnnotations_RuleListType = KV_List<PointAnnotations_RuleStruct>;

    struct LineAnnotations_RuleStruct {
        KV_String CategoryFilter;
        KV_String NameFilter;
        bool Show = false;
        KVR_Color Color;
        double WidthInMillimeters = 0.0;
        KVPIC_DashLinePattern DashLinePattern;
        bool ShowLabel = false;
        KVR_AbstractFont LabelFont;
        KV_String LineLayerName;
        KV_String LabelLayerName;
        bool operator==(const LineAnnotations_RuleStruct &) const = default;
    };
    using LineAnnotations_RuleListType = KV_List<LineAnnotations_RuleStruct>;

    struct AreaAnnotations_RuleStruct {
        KV_String CategoryFilter = "*";
        KV_String NameFilter = "*";
        bool Show = true;
        bool DrawOutline = true;
        KVR_Color OutlineColor = KVR_Black;
        double OutlineWidthInMillimeters = 0.2;
        KVPIC_DashLinePattern OutlineDashLinePattern;
        bool Fill = false;
        KVR_Color FillColor = KVR_Black;
        double FillOpacity = 100.0;
        bool ShowLabel = false;
        KVR_AbstractFont LabelFont;
        KV_String AreaLayerName;
        KV_String LabelLayerName;
        bool operator==(const AreaAnnotations_RuleStruct &) const = default;
    };
    using AreaAnnotations_RuleListType = KV_List<AreaAnnotations_RuleStruct>;

    LumaraPlotOptionsSet();
    LumaraPlotOptionsSet(const LumaraPlotOptionsSet &) = default;
    LumaraPlotOptionsSet &operator=(const LumaraPlotOptionsSet &) = default;

    bool operator==(const LumaraPlotOptionsSet &other) const;
    bool operator!=(const LumaraPlotOptionsSet &other) const { return !(*this == other); }

    void SetToDefaultValues();

    // The identifiers of the "Primary Contours" and "Secondary Contours" styles.
    static const KV_NamedUID &GetContourStyleID_Primary();
    static const KV_NamedUID &GetContourStyleID_Secondary();
    // The first style with the identifier's 128-bit UID (or the exact name); the first style when
    // none matches.
    const ContourStyleType &GetStyleByID(const KV_NamedUID &id) const;
    const ContourStyleType &GetStyleByName(const KV_String &name) const;
    // Degrees: 0, 180, 270, 90 for the four fixed categories, the custom angle otherwise.
    double GetRotationAngle() const;
    // A level list, separated by commas or line ends, in text order; blank lines hold no level.
    // Throws "Unrecognized Number List" for any item that is not exactly one number, an empty
    // item between commas included ("65,,75", "5, 15,") and a thousands separator ("1,000").
    static KV_List<double> ParseNumberList(const KV_String &text);
    // How many levels ParseNumberList would read from the text, counted without reading them.
    static int64_t CountNumberListItems(const KV_String &text);
    // The largest magnitude of a level: a grid holds 32-bit floats, so a level beyond theirs (1e308)
    // never meets a grid's value.
    static constexpr double MaxLevelMagnitude = std::numeric_limits<float>::max();
    // The note printed under contour-area reports for the current topology.
    KV_String GetContourAreaTopologyDescription() const;
    // The checksum of every field, in the field list's order.
    KV_UID GetChecksum() const;
    // Every stored field in storing and hashing order: its key, default, limits and kind.
    static const KV_FieldList<LumaraPlotOptionsSet> &GetFieldList();
    // The stored numbers beyond the limits their fields declare and keep as stored, each as
    // "Key" value (lowest to highest), in the field list's order.
    std::vector<KV_String> FindValuesBeyondTheirLimits() const;

    void SaveTo(KV_RegistryFolder *folder) const;
    void LoadFrom(const KV_RegistryFolder *folder);

    // A top-level key that plot files of earlier versions lack, the older keys that such a file
    // holds in its place (any one of them marks the file as older), and what the key is read as
    // then. Every other key the writer writes is required when a plot file is read.
    struct KeyOlderFilesLack {
        const char *Key;
        const char *OlderKey;
        const char *ReadAs;
    };
    static const std::vector<KeyOlderFilesLack> &GetKeysOlderFilesLack();

    // The default lists, built once and copied out.
    static const ContourLevels_ManualExact_LevelsListType &GetDefaultContourLevels_ManualExact_Levels();
    static const ContourStyleListType &GetDefaultContourStyles();
    static const PointAnnotations_RuleListType &GetDefaultPointAnnotations_Rules();
    static const LineAnnotations_RuleListType &GetDefaultLineAnnotations_Rules();
    static const AreaAnnotations_RuleListType &GetDefaultAreaAnnotations_Rules();
    static const KVFORM_Form &GetDefaultLegend_Form();

    // Getters and setters, one pair per option, in field order.
    const KV_FileName &GetPrimaryGridFilename() const { return PrimaryGridFilename; }
    void SetPrimaryGridFilename(const KV_FileName &v) { Set(PrimaryGridFilename, v); }
    bool GetShowContours() const { return ShowContours; }
    void SetShowContours(bool v) { Set(ShowContours, v); }
    ContourLevelsMethodType GetContourLevelsMethod() const { return ContourLevelsMethod; }
    void SetContourLevelsMethod(ContourLevelsMethodType v) { Set(ContourLevelsMethod, v); }
    int32_t GetContourLevels_Automatic_NumPrimaryLevels() const {
        return ContourLevels_Automatic_NumPrimaryLevels;
    }
    void SetContourLevels_Automatic_NumPrimaryLevels(int32_t v) {
        Set(ContourLevels_Automatic_NumPrimaryLevels, v);
    }
    int32_t GetContourLevels_Automatic_NumSecondaryLevels() const {
        return ContourLevels_Automatic_NumSecondaryLevels;
    }
    void SetContourLevels_Automatic_NumSecondaryLevels(int32_t v) {
        Set(ContourLevels_Automatic_NumSecondaryLevels, v);
    }
    double GetContourLevels_Manual_LowestPrimaryLevel() const {
        return ContourLevels_Manual_LowestPrimaryLevel;
    }
    void SetContourLevels_Manual_LowestPrimaryLevel(double v) {
        Set(ContourLevels_Manual_LowestPrimaryLevel, v);
    }
    double GetContourLevels_Manual_HighestPrimaryLevel() const {
        return ContourLevels_Manual_HighestPrimaryLevel;
    }
    void SetContourLevels_Manual_HighestPrimaryLevel(double v) {
        Set(ContourLevels_Manual_HighestPrimaryLevel, v);
    }
    double GetContourLevels_Manual_PrimaryLevelSpacing() const {
        return ContourLevels_Manual_PrimaryLevelSpacing;
    }
    void SetContourLevels_Manual_PrimaryLevelSpacing(double v) {
        Set(ContourLevels_Manual_PrimaryLevelSpacing, v);
    }
    int32_t GetContourLevels_Manual_NumSecondaryLevels() const {
        return ContourLevels_Manual_NumSecondaryLevels;
    }
    void SetContourLevels_Manual_NumSecondaryLevels(int32_t v) {
        Set(ContourLevels_Manual_NumSecondaryLevels, v);
    }
    const ContourLevels_ManualExact_LevelsListType &GetContourLevels_ManualExact_Levels() const {
        return ContourLevels_ManualExact_Levels;
    }
    void SetContourLevels_ManualExact_Levels(const ContourLevels_ManualExact_LevelsListType &v) {
        Set(ContourLevels_ManualExact_Levels, v);
    }
    ContourStyleListType GetContourStyles() const { return ContourStyles; }
    void SetContourStyles(const ContourStyleListType &v) { Set(ContourStyles, v); }
    bool GetContourSmoothing_SmoothContours() const { return ContourSmoothing_SmoothContours; }
    void SetContourSmoothing_SmoothContours(bool v) { Set(ContourSmoothing_SmoothContours, v); }
    double GetContourSmoothing_Tension() const { return ContourSmoothing_Tension; }
    void SetContourSmoothing_Tension(double v) { Set(ContourSmoothing_Tension, v); }
    double GetContourSmoothing_MaximumAngle() const { return ContourSmoothing_MaximumAngle; }
    void SetContourSmoothing_MaximumAngle(double v) { Set(ContourSmoothing_MaximumAngle, v); }
    double GetContourSmoothing_MinimumSegmentLength() const { return ContourSmoothing_MinimumSegmentLength; }
    void SetContourSmoothing_MinimumSegmentLength(double v) { Set(ContourSmoothing_MinimumSegmentLength, v); }
    ContourLabelMethodType GetContourLabelMethod() const { return ContourLabelMethod; }
    void SetContourLabelMethod(ContourLabelMethodType v) { Set(ContourLabelMethod, v); }
    double GetContourLabelAutomaticSpacing() const { return ContourLabelAutomaticSpacing; }
    void SetContourLabelAutomaticSpacing(double v) { Set(ContourLabelAutomaticSpacing, v); }
    ContourTopologyType GetContourTopology() const { return ContourTopology; }
    void SetContourTopology(ContourTopologyType v) { Set(ContourTopology, v); }
    bool GetClipContoursAtEdgeOfGrid() const { return ClipContoursAtEdgeOfGrid; }
    void SetClipContoursAtEdgeOfGrid(bool v) { Set(ClipContoursAtEdgeOfGrid, v); }
    bool GetColorGradient_Show() const { return ColorGradient_Show; }
    void SetColorGradient_Show(bool v) { Set(ColorGradient_Show, v); }
    const KVGIS_FieldGradientImageOptions &GetColorGradient_Options() const { return ColorGradient_Options; }
    void SetColorGradient_Options(const KVGIS_FieldGradientImageOptions &v) { Set(ColorGradient_Options, v); }
    bool GetPointAnnotations_Show() const { return PointAnnotations_Show; }
    void SetPointAnnotations_Show(bool v) { Set(PointAnnotations_Show, v); }
    const PointAnnotations_RuleListType &GetPointAnnotations_Rules() const { return PointAnnotations_Rules; }
    void SetPointAnnotations_Rules(const PointAnnotations_RuleListType &v) { Set(PointAnnotations_Rules, v); }
    bool GetLineAnnotations_Show() const { return LineAnnotations_Show; }
    void SetLineAnnotations_Show(bool v) { Set(LineAnnotations_Show, v); }
    const LineAnnotations_RuleListType &GetLineAnnotations_Rules() const { return LineAnnotations_Rules; }
    void SetLineAnnotations_Rules(const LineAnnotations_RuleListType &v) { Set(LineAnnotations_Rules, v); }
    bool GetAreaAnnotations_Show() const { return AreaAnnotations_Show; }
    void SetAreaAnnotations_Show(bool v) { Set(AreaAnnotations_Show, v); }
    const AreaAnnotations_RuleListType &GetAreaAnnotations_Rules() const { return AreaAnnotations_Rules; }
    void SetAreaAnnotations_Rules(const AreaAnnotations_RuleListType &v) { Set(AreaAnnotations_Rules, v); }
    bool GetGridPoints_Show() const { return GridPoints_Show; }
    void SetGridPoints_Show(bool v) { Set(GridPoints_Show, v); }
    int32_t GetGridPoints_MaxSubgridNestingLevelToShow() const {
        return GridPoints_MaxSubgridNestingLevelToShow;
    }
    void SetGridPoints_MaxSubgridNestingLevelToShow(int32_t v) {
        Set(GridPoints_MaxSubgridNestingLevelToShow, v);
    }
    int32_t GetGridPoints_GridPointStep() const { return GridPoints_GridPointStep; }
    void SetGridPoints_GridPointStep(int32_t v) { Set(GridPoints_GridPointStep, v); }
    const KVPIC_Symbol &GetGridPoints_Symbol() const { return GridPoints_Symbol; }
    void SetGridPoints_Symbol(const KVPIC_Symbol &v) { Set(GridPoints_Symbol, v); }
    KVR_Color GetGridPoints_Color() const { return GridPoints_Color; }
    void SetGridPoints_Color(KVR_Color v) { Set(GridPoints_Color, v); }
    bool GetGridPoints_Label() const { return GridPoints_Label; }
    void SetGridPoints_Label(bool v) { Set(GridPoints_Label, v); }
    const KVR_AbstractFont &GetGridPoints_LabelFont() const { return GridPoints_LabelFont; }
    void SetGridPoints_LabelFont(const KVR_AbstractFont &v) { Set(GridPoints_LabelFont, v); }
    bool GetContourCells_Show() const { return ContourCells_Show; }
    void SetContourCells_Show(bool v) { Set(ContourCells_Show, v); }
    KVR_Color GetContourCells_Color_ActiveEdge() const { return ContourCells_Color_ActiveEdge; }
    void SetContourCells_Color_ActiveEdge(KVR_Color v) { Set(ContourCells_Color_ActiveEdge, v); }
    KVR_Color GetContourCells_Color_InactiveEdge() const { return ContourCells_Color_InactiveEdge; }
    void SetContourCells_Color_InactiveEdge(KVR_Color v) { Set(ContourCells_Color_InactiveEdge, v); }
    HomeViewType GetHomeView() const { return HomeView; }
    void SetHomeView(HomeViewType v) { Set(HomeView, v); }
    uint32_t GetHomeViewAutomaticElements() const { return HomeViewAutomaticElements; }
    void SetHomeViewAutomaticElements(uint32_t v) { Set(HomeViewAutomaticElements, v); }
    const KV_Rectangle<double> &GetHomeViewManuallySpecifiedArea() const {
        return HomeViewManuallySpecifiedArea;
    }
    void SetHomeViewManuallySpecifiedArea(const KV_Rectangle<double> &v) {
        Set(HomeViewManuallySpecifiedArea, v);
    }
    SRBGFOutputCoordinateSystemType GetHomeViewManuallySpecifiedAreaCoordinateSystem() const {
        return HomeViewManuallySpecifiedAreaCoordinateSystem;
    }
    void SetHomeViewManuallySpecifiedAreaCoordinateSystem(SRBGFOutputCoordinateSystemType v) {
        Set(HomeViewManuallySpecifiedAreaCoordinateSystem, v);
    }
    RotationCategoryType GetRotationCategory() const { return RotationCategory; }
    void SetRotationCategory(RotationCategoryType v) { Set(RotationCategory, v); }
    double GetRotationCustomAngle() const { return RotationCustomAngle; }
    void SetRotationCustomAngle(double v) { Set(RotationCustomAngle, v); }
    KVFORM_Form GetLegend_Form() const { return Legend_Form; }
    void SetLegend_Form(const KVFORM_Form &v) { Set(Legend_Form, v); }
    const KVR_Color &GetBackgroundColor() const { return BackgroundColor; }
    void SetBackgroundColor(KVR_Color v) { Set(BackgroundColor, v); }
    bool GetBackgroundMaps_Show() const { return BackgroundMaps_Show; }
    void SetBackgroundMaps_Show(bool v) { Set(BackgroundMaps_Show, v); }
    const KV_List<KVGIS_MapLayerListElement> &GetBackgroundMaps_Layers() const {
        return BackgroundMaps_Layers;
    }
    void SetBackgroundMaps_Layers(const KV_List<KVGIS_MapLayerListElement> &v) {
        Set(BackgroundMaps_Layers, v);
    }

private:
    template <class T> void Set(T &field, const T &value) {
        field = value;
        ChecksumValid = false;
    }

    // The defaults are the field list's.
    KV_FileName PrimaryGridFilename;
    bool ShowContours;
    ContourLevelsMethodType ContourLevelsMethod;
    int32_t ContourLevels_Automatic_NumPrimaryLevels;
    int32_t ContourLevels_Automatic_NumSecondaryLevels;
    double ContourLevels_Manual_LowestPrimaryLevel;
    double ContourLevels_Manual_HighestPrimaryLevel;
    double ContourLevels_Manual_PrimaryLevelSpacing;
    int32_t ContourLevels_Manual_NumSecondaryLevels;
    ContourLevels_ManualExact_LevelsListType ContourLevels_ManualExact_Levels;
    ContourStyleListType ContourStyles;
    bool ContourSmoothing_SmoothContours;
    double ContourSmoothing_Tension;
    double ContourSmoothing_MaximumAngle;
    double ContourSmoothing_MinimumSegmentLength;
    ContourLabelMethodType ContourLabelMethod;
    double ContourLabelAutomaticSpacing;
    ContourTopologyType ContourTopology;
    bool ClipContoursAtEdgeOfGrid;
    bool ColorGradient_Show;
    KVGIS_FieldGradientImageOptions ColorGradient_Options;
    bool PointAnnotations_Show;
    PointAnnotations_RuleListType PointAnnotations_Rules;
    bool LineAnnotations_Show;
    LineAnnotations_RuleListType LineAnnotations_Rules;
    bool AreaAnnotations_Show;
    AreaAnnotations_RuleListType AreaAnnotations_Rules;
    bool GridPoints_Show;
    int32_t GridPoints_MaxSubgridNestingLevelToShow;
    int32_t GridPoints_GridPointStep;
    KVPIC_Symbol GridPoints_Symbol;
    KVR_Color GridPoints_Color;
    bool GridPoints_Label;
    KVR_AbstractFont GridPoints_LabelFont;
    bool ContourCells_Show;
    KVR_Color ContourCells_Color_ActiveEdge;
    KVR_Color ContourCells_Color_InactiveEdge;
    HomeViewType HomeView;
    uint32_t HomeViewAutomaticElements;
    KV_Rectangle<double> HomeViewManuallySpecifiedArea;
    SRBGFOutputCoordinateSystemType HomeViewManuallySpecifiedAreaCoordinateSystem;
    RotationCategoryType RotationCategory;
    double RotationCustomAngle;
    KVFORM_Form Legend_Form{KV_String("X")};
    KVR_Color BackgroundColor;
    bool BackgroundMaps_Show;
    KV_List<KVGIS_MapLayerListElement> BackgroundMaps_Layers;

    mutable bool ChecksumValid = false;
    mutable KV_UID Checksum;
};
