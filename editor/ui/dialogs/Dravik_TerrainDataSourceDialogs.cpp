/*
 * Runs one dialog per kind of terrain data source and writes the accepted values back into the
 * source. A namespace-scope object registers each kind's overload of Dravik_RunTerrainSourceDialog
 * during static initialisation, and the class of a source later selects its dialog. The file and
 * grid kinds build a dialog from the source's current values, run it, then call the setters; the
 * two manual kinds edit local copies through dialog functions of their own. A cancel leaves by an
 * exception, so the setters must stay after the dialog has returned: that order keeps a cancelled
 * source unchanged.
 */
#include "Dravik_TerrainDataSourceDialogs.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_ElevationDataSource_File_NED.h"
#include "Dravik_ElevationDataSource_File_SRTM.h"
#include "Dravik_ElevationDataSource_File_SondrelELV.h"
#include "Dravik_ElevationDataSource_Manual.h"
#include "Dravik_ImpedanceDataSource_ElevationGrid.h"
#include "Dravik_ImpedanceDataSource_File_DLG_Hydrography.h"
#include "Dravik_ImpedanceDataSource_File_NLCD2001.h"
#include "Dravik_ImpedanceDataSource_File_SondrelIMP.h"
#include "Dravik_ImpedanceDataSource_Manual.h"
#include "Dravik_Model.h"
#include "Dravik_Question.h"
#include "Dravik_TerrainManualPointsOnMap.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"

#include "KVF_GlueGlyph.h"
#include "KVF_ListGridGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridColumns.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KVGISxKVF_DatumInputGlyph.h"

namespace {
constexpr int32_t NumClassCodes = 256;

// The six strings are matched to the members of Dravik_TerrainFileDialogTexts by position. They
// all have the same type, so two swapped strings would still compile and show up only in the
// dialog.
const Dravik_TerrainFileDialogTexts NEDTexts{
    "National Elevation Dataset GridFloat File Options",
    "Select National Elevation Dataset GridFloat File",
    "Dravik_DialogBox_ElevationDataSource_File_NED_SelectElevationFile",
    "National Elevation Dataset GridFloat (.flt) Files",
    "flt",
    "File name:"};

const Dravik_TerrainFileDialogTexts SRTMTexts{
    "Shuttle Radar Topography Mission File Options",
    "Select Shuttle Radar Topography Mission File",
    "Dravik_DialogBox_ElevationDataSource_File_SRTM_SelectElevationFile",
    "Shuttle Radar Topography Mission Files",
    "hgt",
    "File name:"};

const Dravik_TerrainFileDialogTexts DLGTexts{
    "Digital Line Graph Hydrography File Options",
    "Select Digital Line Graph Hydrography File",
    "Dravik_DialogBox_ImpedanceDataSource_File_DLG_Hydrography_SelectFile",
    "Digital Line Graph Files",
    "opt,dlg,do,hyf",
    "Digital line graph hydrography file name:"};

const Dravik_TerrainFileDialogTexts NLCDTexts{
    "National Land Cover Data (NLCD) 2001 File Options",
    "Select National Land Cover Data (NLCD) 2001 .bil file",
    "Dravik_DialogBox_ImpedanceDataSource_File_NLCD2001_SelectImpedanceFile",
    "National Land Cover Data (NLCD) 2001 .bil Files",
    "bil",
    "National Land Cover Data (NLCD) 2001 .bil file name:"};

// The suite's grid files: the dialog and the label of the default reference point.
struct SuiteGridDialogTexts {
    Dravik_TerrainFileDialogTexts Dialog;
    const char *PointLabel;
};
// Declared without a general definition: a family that has no specialisation below fails when the
// program is linked, not at run time.
template <Dravik_TerrainFamily F> const SuiteGridDialogTexts &SuiteGridTexts();
template <> const SuiteGridDialogTexts &SuiteGridTexts<Dravik_TerrainFamily::Elevation>() {
    static const SuiteGridDialogTexts texts{
        {"Sondrel ELV File Options", "Select elevation file",
         "Dravik_DialogBox_ElevationDataSource_File_SondrelELV_SelectElevationFile", "Elevation Files", "elv",
         "ELV file name:"},
        "Default ELV file reference point location:"};
    return texts;
}
template <> const SuiteGridDialogTexts &SuiteGridTexts<Dravik_TerrainFamily::Impedance>() {
    static const SuiteGridDialogTexts texts{
        {"Sondrel IMP File Options", "Select ground impedance file",
         "Dravik_DialogBox_ImpedanceDataSource_File_SondrelIMP_SelectImpedanceFile", "Ground Impedance Files",
         "imp", "IMP file name:"},
        "Default IMP file reference point location:"};
    return texts;
}

// The file kinds without options of their own.
template <class Source> void RunFileOnlyDialog(Source &source, const Dravik_TerrainFileDialogTexts &texts) {
    // Serves a source with GetFileName and SetFileName. The dialog is a local, so the name is read
    // from it before it goes away, and the setter is reached only if Run returns.
    Dravik_TerrainFileDialogBox dialog(texts, source.GetFileName());
    dialog.Run();
    source.SetFileName(dialog.GetFileName());
}

template <class Source> void Register() {
    // The lambda's parameter type picks the overload at compile time, so registering a class
    // without a dialog function does not build.
    Dravik_SetQuestionDialog<Source>([](Source &source) { Dravik_RunTerrainSourceDialog(source); });
}

// The object below exists to run this constructor during static initialisation. Code that opens a
// source's dialog must therefore not run earlier than that, and a new source kind needs its line
// here besides its overload.
struct Registration {
    Registration() {
        Register<Dravik_ElevationDataSourceImp_File_NED>();
        Register<Dravik_ElevationDataSourceImp_File_SRTM>();
        Register<Dravik_ElevationDataSourceImp_File_SondrelELV>();
        Register<Dravik_ImpedanceDataSourceImp_File_SondrelIMP>();
        Register<Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography>();
        Register<Dravik_ImpedanceDataSourceImp_File_NLCD2001>();
        Register<Dravik_ImpedanceDataSourceImp_ElevationGrid>();
        Register<Dravik_ElevationDataSourceImp_Manual>();
        Register<Dravik_ImpedanceDataSourceImp_Manual>();
    }
} TheRegistration;
} // namespace

// Puts the file input into the dialog first; a caller adds further inputs between construction and
// Run. The raw pointer goes to the client area and the dialog owns the glyph from then on, so
// FileInput is valid just as long as the dialog.
Dravik_TerrainFileDialogBox::Dravik_TerrainFileDialogBox(const Dravik_TerrainFileDialogTexts &texts,
                                                         const KV_FileName &fileName)
    : KVF_SimpleDialogBox(texts.Title, ButtonsBelowRight, false),
      FileInput(new KVF_FileNameInputGlyph(fileName)) {
    // Only the address is used here, as the tag that goes with the filter. Being static, it
    // outlasts each dialog and is the same for all of them.
    static int FilterTag;
    AddHelpTopic("Dravik_ElevationAndImpedanceChunks_id", 0);
    FileInput->SetQueryMode(KVF_FileNameInputGlyph::QueryMode_Open);
    FileInput->SetQueryDialogBoxTitle(texts.QueryDialogTitle);
    FileInput->SetFileMustExist(true);
    FileInput->SetOptionsFolderName(texts.OptionsFolderName);
    FileInput->AddFilter(texts.FilterName, texts.FilterExtensions, &FilterTag, true);
    AddToClientArea(FileInput, texts.FileLabel);
}

KV_FileName Dravik_TerrainFileDialogBox::GetFileName() const {
    return FileInput->GetValue();
}

void Dravik_RunTerrainSourceDialog(Dravik_ElevationDataSourceImp_File_NED &source) {
    RunFileOnlyDialog(source, NEDTexts);
}

void Dravik_RunTerrainSourceDialog(Dravik_ElevationDataSourceImp_File_SRTM &source) {
    RunFileOnlyDialog(source, SRTMTexts);
}

template <Dravik_TerrainFamily F>
void Dravik_RunTerrainSourceDialog(Dravik_TerrainDataSourceImp_File_SuiteGrid<F> &source) {
    const SuiteGridDialogTexts &texts = SuiteGridTexts<F>();
    Dravik_TerrainFileDialogBox dialog(texts.Dialog, source.GetFileName());
    KVGIS_CoordinateSystemOptions_LongLat display(KVGIS_CoordinateSystemOptions_LongLat::DecimalDegrees);
    display.Order = 1;
    // The input gets two systems: longitude and latitude on WGS 84 in decimal degrees, and the
    // storage system. The source's point is set and read back below without a conversion, so it is
    // in storage coordinates both ways.
    auto *pointInput = new KVGISxKVF_CoordinateInputGlyph(
        KVGIS_CreateCoordinateSystem_LongLat(
            display, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84))),
        Dravik_GetStoreageCoordinateSystem(), false);
    pointInput->SetValue(source.GetDefaultReferencePointLocation());
    dialog.AddToClientArea(pointInput, texts.PointLabel);
    dialog.Run();
    source.SetFileName(dialog.GetFileName());
    source.SetDefaultReferencePointLocation(pointInput->GetValue());
}
// The header only declares the template, so these two instantiations are what other units link to.
// A further family would need its own line here and its own SuiteGridTexts.
template void Dravik_RunTerrainSourceDialog(Dravik_ElevationDataSourceImp_File_SondrelELV &);
template void Dravik_RunTerrainSourceDialog(Dravik_ImpedanceDataSourceImp_File_SondrelIMP &);

void Dravik_RunTerrainSourceDialog(Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography &source) {
    Dravik_TerrainFileDialogBox dialog(DLGTexts, source.GetFileName());
    auto *datumInput = new KVGISxKVF_DatumInputGlyph;
    datumInput->SetValue(source.GetDatum());
    dialog.AddToClientArea(datumInput, "Geographic datum used to store coordinates in this DLG file:");
    dialog.Run();
    source.SetFileName(dialog.GetFileName());
    // The datum is written back with the file name because it describes that file's coordinates;
    // choosing another file does not reset it here.
    source.SetDatum(datumInput->GetValue());
}

void Dravik_RunTerrainSourceDialog(Dravik_ImpedanceDataSourceImp_File_NLCD2001 &source) {
    using GroundCoverCode = Dravik_ImpedanceDataSourceImp_File_NLCD2001::GroundCoverCodeStruct;
    // The cells refer to their columns, so the columns outlive the dialog that owns the grid.
    KV_String unitName = "kPa-s/m^2";
    // The unit name goes only into the column's header. With no current case, or a case without
    // metrics, the header keeps the name set above.
    if (Dravik_Case *aCase = Dravik_GetCurrentCase())
        if (const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*aCase))
            unitName = metrics->GetUnits_Impedance().GetDefaultUnitsName();
    KVF_ListGridColumns<GroundCoverCode> columns;
    // NumClassCodes - 1 makes 255 the largest code the column is given, with 0 as the smallest.
    columns.Add<KVF_StandardGridColumn_IntegerInput>(&GroundCoverCode::CodeValue, "NLCD-2001 Code", 1, 3, 0,
                                                     NumClassCodes - 1);
    columns.Add<Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance>(
        &GroundCoverCode::ImpedanceValue, "Ground Impedance\n(" + unitName + ")");
    columns
        .Add<KVF_StandardGridColumn_String>(&GroundCoverCode::CodeDescription, "NLCD-2001 Code Description",
                                            KV_String(), 100, 0u)
        .SetHeightInLines(5);

    // Locals are destroyed in reverse order, so the dialog must be declared after the columns; the
    // other way round, the grid's cells would outlast the columns they refer to.
    Dravik_TerrainFileDialogBox dialog(NLCDTexts, source.GetFileName());
    using CodesGrid = KVF_ListGridGlyph<GroundCoverCode, std::vector<GroundCoverCode>>;
    auto *codes = new CodesGrid(
        columns, KVF_SimpleGrid_AddButton | KVF_SimpleGrid_DeleteButton | KVF_SimpleGrid_MoveRowButtons,
        KVF_SimpleGridGlyph::ButtonsBelow);
    codes->Initialize();
    codes->AccessStandardGrid()->SetShowRowHeader(false);
    // The columns go in before SetValue, so that the rows it creates find the columns their cells
    // belong to.
    columns.AddTo(*codes->AccessStandardGrid());
    codes->SetValue(source.GetGroundCoverCodes());
    dialog.AddToClientArea(codes, "Ground cover codes:");
    dialog.Run();

    // The grid is read before the first setter runs, so a failure while reading would leave the
    // source wholly unchanged.
    std::vector<GroundCoverCode> edited = codes->GetValue();
    source.SetFileName(dialog.GetFileName());
    source.SetGroundCoverCodes(std::move(edited));
}

void Dravik_RunTerrainSourceDialog(Dravik_ImpedanceDataSourceImp_ElevationGrid &source) {
    KVF_SimpleDialogBox dialog("Options for \"Calculate Ground Impedance from Elevation Grid\" Data Source",
                               KVF_StandardDialogBox::ButtonsBelowRight, false);
    dialog.AddHelpTopic("Dravik_ElevationAndImpedanceChunks_id", 0);
    auto *threshold = new Dravik_ValueWithUnitsInputGlyph_ShortDistance(Dravik_GetMinHeightOrAltitude(),
                                                                        Dravik_GetMaxHeightOrAltitude(), 0);
    threshold->SetValue(source.GetThresholdElevation());
    dialog.AddToClientArea(threshold, "Threshold elevation:");
    dialog.AddToClientArea(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space1), KV_String());
    auto *note = new KVF_SimpleBreakingTextDisplayGlyph(
        "For locations with an elevation less than or equal to the threshold elevation,\nthe ground cover is "
        "assumed to be water.");
    // With breaks at line feeds only, the single one in the text gives two lines whatever the
    // dialog's width.
    note->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
    dialog.AddToClientArea(note, KV_String());
    dialog.Run();
    source.SetThresholdElevation(threshold->GetValue());
}

void Dravik_RunTerrainSourceDialog(Dravik_ElevationDataSourceImp_Manual &source) {
    KV_String name = source.GetName();
    RunElevationDataSourceOptionsDialogBox(name);
    source.SetName(name);
}

void Dravik_RunTerrainSourceDialog(Dravik_ImpedanceDataSourceImp_Manual &source) {
    KV_String name = source.GetName();
    // Both values are copied first and written back together after the dialog, so a cancel cannot
    // leave a new name with the old impedance.
    Dravik_ImpedanceValue impedance = source.GetImpedance();
    RunImpedanceDataSourceOptionsDialogBox(name, impedance);
    source.SetName(name);
    source.SetImpedance(impedance);
}
