/*
 * Takes ground impedance from the hydrography areas of a digital line graph file. Opening a
 * session loads the file, rates each area by its attribute codes and keeps the border polygons of
 * those that have a rating; ComputeValue then looks for the first polygon holding the point, and
 * EndQuerySession frees the table. Outside a session only the file name, the datum and a cached
 * bounding polygon are kept, and the polygon is refreshed when a session opens or the dialog
 * changes an option.
 */
#include "Dravik_ImpedanceDataSource_File_DLG_Hydrography.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ElevationDataSource_File.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Registry.h"

#include <algorithm>
#include <initializer_list>

namespace {
constexpr const char *SourceFile = "editor/terrain/Dravik_ImpedanceDataSource_File_DLG_Hydrography";
constexpr int32_t HydrographyMajorCode = 50;
// North American 1927, contiguous United States: the datum of most of these files.
constexpr auto DefaultDatum = static_cast<KVGIS_Datum_StandardType>(110);
// Minor codes that make an area count as water. They have effect only under the hydrography major
// code and only after the codes tested earlier in ComputeImpedanceFromAttributes.
constexpr int32_t WaterMinorCodes[] = {101, 104, 106, 107, 109, 110, 113, 114, 116, 118, 119,
                                       124, 402, 407, 412, 413, 414, 415, 416, 417, 421};

} // namespace

Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography::Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography()
    : Dravik_ImpedanceDataSourceImp(TypeId), FileName("GroundImpedanceData"), Datum(DefaultDatum) {}

// The area table sits behind a unique_ptr, so it is copied by content; a copy taken during a
// session can go on answering queries by itself.
Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography::Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography(
    const Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography &other)
    : Dravik_ImpedanceDataSourceImp(other), FileName(other.FileName), Datum(other.Datum),
      CachedBoundingPolygon(other.CachedBoundingPolygon), QueryTransformation(other.QueryTransformation) {
    if (other.AreaInfoTable)
        AreaInfoTable = std::make_unique<std::vector<AreaInfoType>>(*other.AreaInfoTable);
}

// The order of the tests is the priority among an area's codes. Minor codes 111 and 101 together
// give 90000, since 111 is tested first; 101 alone gives 1000000; 101 with 610 gives 5000; and 610
// alone gives -1, because it only modifies an area already found to be water.
double Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography::ComputeImpedanceFromAttributes(
    const KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes) {
    std::vector<int32_t> minor;
    // Codes under other major numbers are dropped, so an equal minor number from another category
    // can't match.
    for (int32_t k = 0; k < codes.GetLength(); ++k)
        if (codes[k].Major == HydrographyMajorCode)
            minor.push_back(codes[k].Minor);
    auto has = [&](std::initializer_list<int32_t> wanted) {
        return std::any_of(minor.begin(), minor.end(), [&](int32_t m) {
            return std::find(wanted.begin(), wanted.end(), m) != wanted.end();
        });
    };
    if (has({111}))
        return 90000.0;
    if (has({112}))
        return 60.0;
    if (has({103}))
        return 90000.0;
    const bool water = std::any_of(minor.begin(), minor.end(), [](int32_t m) {
        return std::find(std::begin(WaterMinorCodes), std::end(WaterMinorCodes), m) !=
               std::end(WaterMinorCodes);
    });
    if (!water)
        return -1.0;
    if (has({610, 614}))
        return 5000.0;
    return 1000000.0;
}

void Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography::SetUserOptionsToDefault() {
    Dravik_ImpedanceDataSourceImp::SetUserOptionsToDefault();
    // The name is expanded by the file sources' shared rule, the one also applied before each
    // load.
    FileName = KV_FileName(Dravik_ImpedanceDataSourceImp_File::ExpandFileName(KV_FileName("Data")));
    FileName.SetExtension(GetDefaultFileExtension());
    Datum = KVGIS_Datum(DefaultDatum);
}

KV_String Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography::GetDescription() const {
    return GetFileTypeName() + " \"" + FileName.GetFileName() + "\"";
}

// Gives the file's bounding box in storage coordinates, its coordinate system and, if wanted, the
// dataset. The dataset handle must come in null. The file is opened in both modes, since the box
// is read from it.
void Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography::LoadFile(
    const KV_FileName &fileName, KVCG_Polygon &boundingPolygon,
    KVGIS_DigitalLineGraphFileDatasetHandle &dataset, KVGIS_CoordinateSystem &coordinateSystem,
    bool loadDataset) const {
    KV_AssertText(dataset.IsNull(), "DLGDataset.IsNull()", SourceFile);
    try {
        if (!KV_FileUtils::FileExists(fileName))
            throw KV_Exception(
                "Missing Digital Line Graph File",
                Dravik_TerrainFileErrorText("Digital line graph file \"", fileName, "\" does not exist."));
        dataset = KVGIS_DigitalLineGraphFileDataset_GetHandle(KVGIS_DLGLoadOptions(fileName, Datum));
        // A reference into the handle's dataset, so the box and the coordinate system are taken
        // before the handle may be released below.
        const KVGIS_DigitalLineGraphFileDataset &d = dataset.GetDataset();
        coordinateSystem = d.GetCoordinateSystem();
        const KVGIS_BBox box = KVGIS_GetTransformation(coordinateSystem, Dravik_GetStoreageCoordinateSystem())
                                   .TransformBoundingBox(d.GetBoundingBox());
        boundingPolygon = KVCG_Polygon(box);
        if (!loadDataset)
            dataset = KVGIS_DigitalLineGraphFileDatasetHandle();
    } catch (...) {
        // A failed load leaves an empty area and a null handle, not results from before, and the
        // exception still reaches the caller.
        boundingPolygon = KVCG_Polygon();
        dataset = KVGIS_DigitalLineGraphFileDatasetHandle();
        throw;
    }
}

void Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography::BeginQuerySession() const {
    KVGIS_DigitalLineGraphFileDatasetHandle dataset;
    // A starting value only; a successful LoadFile replaces it with the file's own system, which
    // the query transformation needs.
    KVGIS_CoordinateSystem system = KVGIS_GetWGS84LongLatCoordinateSystem();
    LoadFile(Dravik_ImpedanceDataSourceImp_File::ExpandFileName(FileName), CachedBoundingPolygon, dataset,
             system, true);
    // Queries arrive in plane coordinates while the borders stay in the file's system, so one
    // point is transformed per query and the polygons are left as they are.
    QueryTransformation =
        KVGIS_GetTransformation(Dravik_GetPlaneCoordinateSystem(*Dravik_GetCurrentCase()), system);
    KV_AssertText(AreaInfoTable == nullptr, "AreaInfoTable == nullptr", SourceFile);
    AreaInfoTable = std::make_unique<std::vector<AreaInfoType>>();
    const KVGIS_DigitalLineGraphFileDataset &d = dataset.GetDataset();
    const auto &areas = d.GetAreaInfo();
    for (int32_t k = 0; k < areas.GetLength(); ++k) {
        const double impedance = ComputeImpedanceFromAttributes(areas[k].AttributeCodes);
        // Areas without a rating are left out, so they neither hide a rated area behind them nor
        // cost a polygon test per query.
        if (impedance >= 0.0)
            AreaInfoTable->push_back({areas[k].GetBorderPolygon(d.GetLineInfo()), impedance});
    }
}

double
Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography::ComputeValue(const KV_Point<double> &location) const {
    KV_AssertText(AreaInfoTable != nullptr, "AreaInfoTable", SourceFile);
    if (!AreaInfoTable)
        return -1.0;
    const KV_Point<double> p = QueryTransformation.Transform(location);
    // Where rated areas overlap, the one listed first in the file wins. A point in none of them
    // gives -1, the same "no value" as an unrated area.
    for (const AreaInfoType &area : *AreaInfoTable)
        if (area.BorderPolygon.Contains(p))
            return area.Impedance;
    return -1.0;
}

void Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography::EndQuerySession() const {
    KV_AssertText(AreaInfoTable != nullptr, "AreaInfoTable", SourceFile);
    AreaInfoTable.reset();
}

// The cached polygon is left out because it is derived from the file and not chosen by the user.
// DisplayEditDialogBox relies on this hash to notice a changed option.
void Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography::Hash(KV_Hasher &h) const {
    Dravik_ImpedanceDataSourceImp::Hash(h);
    h << FileName.GetPathName() << Datum;
}

void Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography::SaveState(KV_RegistryFolder *folder,
                                                                   Dravik_Case *aCase) const {
    KV_SetFileName(folder, "FileName", FileName);
    KVGIS_SetDatum(folder, "Datum", Datum);
    // Saved with the options so that a loaded case knows the source's area without opening the
    // file; LoadState reads it back and doesn't check it against the file.
    KVCG_SetPolygon(folder, "CachedBoundingPolygon", CachedBoundingPolygon);
    Dravik_ImpedanceDataSourceImp::SaveState(folder, aCase);
}

void Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography::LoadState(const KV_RegistryFolder *folder,
                                                                   Dravik_Case *aCase) {
    Dravik_ImpedanceDataSourceImp::LoadState(folder, aCase);
    FileName = Dravik_GetFileName(folder, "FileName", KV_FileName("GroundImpedanceData"));
    Datum = KVGIS_GetDatum(folder, "Datum", KVGIS_Datum(DefaultDatum));
    CachedBoundingPolygon = KVCG_GetPolygon(folder, "CachedBoundingPolygon", KVCG_Polygon());
}

// Hashes taken before and after the dialog tell whether an option changed; if not, the file isn't
// opened again. It must not run during a query session, whose table would still hold the earlier
// file's areas.
void Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography::DisplayEditDialogBox() {
    KV_Hasher before;
    Hash(before);
    Dravik_ImpedanceDataSourceImp::DisplayEditDialogBox();
    KV_Hasher after;
    Hash(after);
    if (before.GetHash() == after.GetHash())
        return;
    KV_AssertText(AreaInfoTable == nullptr, "AreaInfoTable == nullptr", SourceFile);
    try {
        KVGIS_DigitalLineGraphFileDatasetHandle dataset;
        KVGIS_CoordinateSystem system = KVGIS_GetWGS84LongLatCoordinateSystem();
        // Only the area is needed here, so the dataset is not kept.
        LoadFile(Dravik_ImpedanceDataSourceImp_File::ExpandFileName(FileName), CachedBoundingPolygon, dataset,
                 system, false);
    } catch (const KV_Exception &e) {
        // An unreadable file is reported to the user and leaves the source with an empty area,
        // while the newly chosen options stay in place.
        CachedBoundingPolygon = KVCG_Polygon();
        Dravik_ShowErrorNotice(e);
    }
}
