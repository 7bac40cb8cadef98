// Writes the plotter's shipped data into a folder, from the DNL grid of the airfield example's
// Tessam run: the sample grid (Tessam's grid with the metric section as the case editor's run
// writes it, the code and "dB"), the same grid raised by 3 dB, the six sample plots over them, the
// case editor's plot template, the seven legend forms (every one places the plot through
// "{plot}"; the standard one, which every plot carries, adds a title, the metric and the scale),
// the display scheme for line graph layers and a small sample map (roads and water as
// shapefiles). Run by make_plotter_data.sh; the output is committed in data/plotter/.
//
// Usage: lumara-make-sample-data TESSAM_GRID OUTPUT_FOLDER

#include "KVFORM_Form.h"
#include "KVFORM_FormFile.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_MapDisplayScheme.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_ShapefileMapLayer.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"
#include "KV_StringStream.h"
#include "Lumara_Plot.h"
#include "SRBGF_SectionTreeTransformation.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include <w32_kernel.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
using Set = LumaraPlotOptionsSet;

const char *const SampleGrid = "Sample Grid - Airport Noise.grd";
const char *const RaisedGrid = "Sample Grid - Airport Noise plus 3 dB.grd";
constexpr double RaisedBy = 3.0;

KV_FileName In(const std::string &folder, const std::string &name) {
    return KV_FileName(KV_String((folder + "/" + name).c_str()));
}

// Tessam writes ("Aircraft Noise", the metric code); the case editor's run writes (code, "dB").
void UseEditorMetric(SRBGF_SectionTree &tree) {
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *metric = dynamic_cast<SRBGF_Section_MTRC *>(it.Value())) {
            KV_String code = metric->Units;
            while (code.GetLength() > 0 && code[code.GetLength() - 1] == ' ')
                code = code.Left(code.GetLength() - 1);
            metric->MetricName = code;
            metric->Units = "dB";
            metric->InvalidateChecksum();
        }
}

// ---- legend forms ----

KVFORM_FormElement *Cell(const char *content, KVFORM_FormElement::HorizontalJustificationType justification,
                         KVR_Color background = KVR_White) {
    auto *cell = new KVFORM_FormElement;
    cell->ElementType = KVFORM_FormElement::ContentElement;
    cell->Content = content;
    cell->HorizontalJustification = justification;
    cell->BackgroundColor = background;
    return cell;
}

KVFORM_Form Column(const std::vector<KVFORM_FormElement *> &cells) {
    auto *root = new KVFORM_FormElement;
    root->TileDirection = KVFORM_FormElement::TileVertically;
    for (KVFORM_FormElement *cell : cells)
        root->AddAsLastChild(cell);
    return KVFORM_Form(root);
}

// The plotter's default print layout, which every sample plot carries too: a title naming the
// plot and the grid, the plot, the line that says what its numbers are, and the scale bar.
KVFORM_Form StandardForm() {
    const auto centre = KVFORM_FormElement::JustifyHorizontalCenter;
    return Column({Cell("{PlotFilename {Base}}", centre),
                   Cell("Grid {GridFilename {FileName}}, {Metric} in {Units}", centre),
                   Cell("{plot}", centre), Cell("{Metric} contours in {Units}", centre),
                   Cell("{MapScale}", centre)});
}

void WriteLegendForms(const std::string &folder) {
    using E = KVFORM_FormElement;
    const auto centre = E::JustifyHorizontalCenter;
    const auto left = E::JustifyLeft;
    const KVR_Color shade(208, 216, 232);
    const struct {
        const char *name;
        KVFORM_Form form;
    } forms[] = {
        {"Standard.lumara_legend", StandardForm()},
        {"Standard with Scale.lumara_legend", Column({Cell("{ConciseGridDescription}", centre),
                                                      Cell("{plot}", centre), Cell("{MapScale}", centre)})},
        {"Standard with Full Details.lumara_legend",
         Column({Cell("{DetailedGridDescription}", left), Cell("{plot}", centre), Cell("{MapScale}", centre),
                 Cell("Grid file: {GridFilename}", left),
                 Cell("{AppName} {AppVersion}, {CurrentDate}", left)})},
        {"Shaded Title at Top.lumara_legend",
         Column({Cell("{ConciseGridDescription}", centre, shade), Cell("{plot}", centre)})},
        {"Plot Only.lumara_legend", Column({Cell("{plot}", centre)})},
        {"Minimal.lumara_legend", Column({Cell("{plot}", centre), Cell("{Metric} ({Units})", left)})},
        {"Fanciful.lumara_legend",
         Column({Cell("~ {ConciseGridDescription} ~", centre, KVR_Yellow), Cell("{plot}", centre),
                 Cell("{MapScale}", centre), Cell("{MapScale}", centre)})},
    };
    for (const auto &f : forms)
        KVFORM_WriteForm(In(folder, f.name), f.form);
}

// ---- display scheme and sample map ----

KVGIS_MapDisplaySchemeLineRule LineRule(const char *name, const char *codes, KVR_Color colour, double width) {
    KVGIS_MapDisplaySchemeLineRule rule;
    rule.SetName(name);
    rule.SetDLGCondition(codes);
    rule.SetColor(colour);
    rule.SetWidthInMillimeters(width);
    return rule;
}

void WriteScheme(const std::string &folder) {
    KVGIS_MapDisplayScheme scheme;
    KV_Array<KVGIS_MapDisplaySchemeLineRule> lines(3);
    lines[0] = LineRule("Roads", "170 0201..0299", KVR_Red, 0.5);
    lines[1] = LineRule("Railways", "180 0201..0299", KVR_Black, 0.3);
    lines[2] = LineRule("Streams", "050 0412", KVR_Blue, 0.3);
    scheme.SetLineRules(lines);
    KV_RegistryFolder root;
    scheme.SaveTo(&root);
    KVGIS_MapDisplaySchemeCache.WriteDataToFile(In(folder, "Default.MapFormattingScheme"), scheme, 0);
}

// Water covering the south-west of the grid and a road across it, in longitude and latitude.
void WriteSampleMap(const std::string &folder, const LumaraPlot &plot) {
    const KVGIS_BBox area = KVGIS_TransformBoundingBox(
        plot.GetAreaOfInterestInSectionTreeCoordinateSystem().GetBoundingBox(),
        plot.GetSectionTreeCoordinateSystem(), KVGIS_GetWGS84LongLatCoordinateSystem());
    KVGIS_ShapefileFileDataset water;
    KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> areas(1);
    areas[0] = KVGIS_ShapefileFileDataset_AreaInfoStruct(
        KVCG_Polygon(KVGIS_BBox(area.x, area.y, area.width * 0.3, area.height * 0.25)), KVADT_Record());
    water.SetAreaInfo(areas);
    water.SaveToFile(In(folder, "SampleMapData/water.shp"), KVGIS_GetWGS84LongLatCoordinateSystem());
    KVGIS_ShapefileFileDataset roads;
    KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> lines(2);
    KVCG_Line highway, lane;
    highway.AddPoint(KVCG_Point(area.x, area.y + area.height * 0.8));
    highway.AddPoint(KVCG_Point(area.x + area.width, area.y + area.height * 0.6));
    highway.EndSegment();
    lane.AddPoint(KVCG_Point(area.x + area.width * 0.7, area.y));
    lane.AddPoint(KVCG_Point(area.x + area.width * 0.65, area.y + area.height));
    lane.EndSegment();
    lines[0] = KVGIS_ShapefileFileDataset_LineInfoStruct(highway, KVADT_Record());
    lines[1] = KVGIS_ShapefileFileDataset_LineInfoStruct(lane, KVADT_Record());
    roads.SetLineInfo(lines);
    roads.SaveToFile(In(folder, "SampleMapData/roads.shp"), KVGIS_GetWGS84LongLatCoordinateSystem());
}

KV_List<KVGIS_MapLayerListElement> SampleMapLayers() {
    KV_List<KVGIS_MapLayerListElement> layers;
    ShapefileMapLayerOptions water;
    water.ShapefileFilename = KV_FileName("SampleMapData/water.shp");
    water.FillPolys = true;
    water.OutlinePolys = false;
    water.FillColor = KVR_Color(160, 200, 240);
    ShapefileMapLayerOptions roads;
    roads.ShapefileFilename = KV_FileName("SampleMapData/roads.shp");
    roads.DrawColor = KVR_Red;
    for (const ShapefileMapLayerOptions *style : {&water, &roads}) {
        KVGIS_MapLayerListElement e;
        e.Layer = KVGIS_GetShapefileMapLayer(*style);
        layers.AddToTail(e);
    }
    return layers;
}

// ---- sample plots ----

Set ContourOptions(const char *grid) {
    Set o;
    o.SetPrimaryGridFilename(KV_FileName(grid));
    o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
    Set::ContourLevels_ManualExact_LevelsListType levels;
    levels.AddToTail({"65, 75, 85", Set::GetContourStyleID_Primary()});
    o.SetContourLevels_ManualExact_Levels(levels);
    Set::ContourStyleListType styles = o.GetContourStyles();
    styles.GetHead()->Value.Label = "{Level}";
    styles.GetHead()->Value.FillContour = false;
    o.SetContourStyles(styles);
    o.SetBackgroundMaps_Layers(SampleMapLayers());
    return o;
}

// The writer runs from the build's bin folder, where the plotter's own default form is not: each
// plot is given the default print layout here.
void WritePlot(const std::string &folder, const char *name, const Set &options,
               const KVFORM_Form &form = StandardForm()) {
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite() = options;
    plot.AccessPlotOptionsSet_ReadWrite().SetLegend_Form(form);
    plot.WriteToLumara4PlotFormatFile(In(folder, name));
}

// The layout of the case editor's plots: a title naming the plot (the case and the scenario, as
// the editor names the plot file) and what it measures, the plot, then a row with what the lines
// are and which grid, the scale bar and the north arrow.
KVFORM_Form ModelPlotForm() {
    using E = KVFORM_FormElement;
    E *title = Cell("{PlotFilename {Base}}: {Metric} in {Units}", E::JustifyHorizontalCenter);
    title->Font.SetHeightInPoints(16);
    title->Font.SetWeight(700);
    E *key = Cell("{Metric} contours in {Units}, labelled with their levels\nGrid {GridFilename {FileName}}",
                  E::JustifyLeft);
    key->VerticalJustification = E::JustifyVerticalCenter;
    E *scale = Cell("{MapScale}", E::JustifyHorizontalCenter);
    E *north = Cell("{NorthArrow}", E::JustifyHorizontalCenter);
    north->Width.Method = KVFORM_FormElementDimension::AsLargeAsPossible;
    north->Height.Method = KVFORM_FormElementDimension::AsLargeAsPossible;
    auto *footer = new E;
    footer->TileDirection = E::TileHorizontally;
    for (E *cell : {key, scale, north})
        footer->AddAsLastChild(cell);
    auto *root = new E;
    root->TileDirection = E::TileVertically;
    for (E *cell : {title, Cell("{plot}", E::JustifyHorizontalCenter), footer})
        root->AddAsLastChild(cell);
    return KVFORM_Form(root);
}

// The plot the case editor copies for a grid it plots ("Dravik Model Plot.lmr"): the editor names
// the grid when it starts the plotter, the levels are the plotter's own choice for that grid, each
// labelled with its value. The home view holds the whole grid and the case's objects the grid
// carries: its runways, flight tracks and points of interest (labelled) are drawn. No background
// map, since a case lies anywhere.
Set ModelPlotOptions() {
    Set o;
    o.SetContourLevelsMethod(Set::ContourLevelsMethod_Automatic);
    Set::ContourStyleListType styles = o.GetContourStyles();
    styles.GetHead()->Value.Label = "{Level}";
    styles.GetHead()->Value.FillContour = false;
    o.SetContourStyles(styles);
    o.SetHomeViewAutomaticElements(Set::HomeViewElement_Contours | Set::HomeViewElement_PrimaryGrid |
                                   Set::HomeViewElement_GeographicAnnotations);
    Set::PointAnnotations_RuleListType points = o.GetPointAnnotations_Rules();
    for (auto *link = points.GetHead(); link; link = link->Next)
        if (link->Value.CategoryFilter == "Point of Interest") {
            link->Value.Show = true;
            link->Value.ShowLabel = true;
        }
    o.SetPointAnnotations_Rules(points);
    Set::LineAnnotations_RuleListType lines = o.GetLineAnnotations_Rules();
    for (auto *link = lines.GetHead(); link; link = link->Next)
        if (link->Value.CategoryFilter == "Flight Track") {
            link->Value.Show = true;
            link->Value.Color = KVR_Color(0, 90, 200);
            link->Value.WidthInMillimeters = 0.3;
        }
    o.SetLineAnnotations_Rules(lines);
    return o;
}

void WritePlots(const std::string &folder) {
    WritePlot(folder, "Sample Plot - Contours.lmr", ContourOptions(SampleGrid));
    WritePlot(folder, "Dravik Model Plot.lmr", ModelPlotOptions(), ModelPlotForm());

    // The annotations' sample shows the grid's points of interest with their names: the default
    // rules hide every kind of point.
    Set annotations = ContourOptions(SampleGrid);
    annotations.SetPointAnnotations_Show(true);
    annotations.SetLineAnnotations_Show(true);
    annotations.SetAreaAnnotations_Show(true);
    Set::PointAnnotations_RuleListType annotationPoints = annotations.GetPointAnnotations_Rules();
    for (auto *link = annotationPoints.GetHead(); link; link = link->Next)
        if (link->Value.CategoryFilter == "Point of Interest") {
            link->Value.Show = true;
            link->Value.ShowLabel = true;
        }
    annotations.SetPointAnnotations_Rules(annotationPoints);
    WritePlot(folder, "Sample Plot - Annotations.lmr", annotations);

    Set gradient = ContourOptions(SampleGrid);
    gradient.SetColorGradient_Show(true);
    WritePlot(folder, "Sample Plot - Color Gradient.lmr", gradient);

    Set transparent = ContourOptions(SampleGrid);
    Set::ContourStyleListType styles = transparent.GetContourStyles();
    styles.GetHead()->Value.FillContour = true;
    styles.GetHead()->Value.FillColor = KVR_Color(255, 128, 0);
    styles.GetHead()->Value.FillOpacity = 40;
    transparent.SetContourStyles(styles);
    WritePlot(folder, "Sample Plot - Transparent Contours.lmr", transparent);

    WritePlot(folder, "Sample Plot - Contour Overlay.lmr", ContourOptions(RaisedGrid));

    Set map = ContourOptions(SampleGrid);
    map.SetShowContours(false);
    WritePlot(folder, "Sample Plot - Map Overlay.lmr", map);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TESSAM_GRID OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeTranslationUnit);
    const std::string folder = argv[2];
    try {
        SRBGF_SectionTree tree;
        SRBGF_ReadGridFromFile(KV_FileName(argv[1]), tree);
        UseEditorMetric(tree);
        SRGF_WriteToSRGFFormatFile(In(folder, SampleGrid), tree, SRGF_StreamWriter_Binary);
        SRBGF_SectionTree raised = tree;
        raised.MakeDistinct();
        SRBGF_SectionTreeTransformation_AddConstantToGrid(RaisedBy).Transform(raised);
        SRGF_WriteToSRGFFormatFile(In(folder, RaisedGrid), raised, SRGF_StreamWriter_Binary);

        WriteLegendForms(folder);
        WriteScheme(folder);
        LumaraPlot plot;
        plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(In(folder, SampleGrid));
        WriteSampleMap(folder, plot);
        WritePlots(folder);
    } catch (const KV_Exception &e) {
        std::fprintf(stderr, "%s: %s\n", e.GetName().GetCharPtr(), e.GetDescription().GetCharPtr());
        return 1;
    }
    return 0;
}
