/*
 * Gives file-based terrain sources their shared behaviour: resolving the file name against the
 * case folder, loading the file and answering queries from it. A query session has a fixed order:
 * BeginQuerySession loads the field and builds the transformation, ComputeValue needs both, and
 * EndQuerySession drops the field. The covered area outlives the session, is saved with the source
 * and is renewed by a load. The case folder comes from a function held in one program-wide
 * variable, so a relative name follows whichever case is open.
 */
#include "Dravik_ElevationDataSource_File.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_ChunkFieldChecks.h"

#include "KVCG_Line.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FieldList.h"
#include "KV_Format.h"
#include "KV_Registry.h"

#include <cmath>

namespace {
constexpr const char *SourceFile = "editor/terrain/Dravik_ElevationDataSource_File";

// Constant-initialized, so that a source installed while the program's statics are made is kept
// whatever the order of the units.
KV_FileName (*CaseFileNameSource)() = nullptr;

KV_String CurrentCaseFolder() {
    KV_FileName caseFile = CaseFileNameSource ? CaseFileNameSource() : KV_FileName();
    return KV_FileName(caseFile.GetAbsolutePathName()).GetPath();
}
} // namespace

void Dravik_SetTerrainFileCaseFileNameSource(KV_FileName (*source)()) {
    CaseFileNameSource = source;
}

KV_String Dravik_TerrainFile_CaseFolder() {
    return CurrentCaseFolder();
}

KVCG_Polygon Dravik_TerrainFile_LongLatRectangleInStoreageCoords(const KV_Rectangle<double> &rectangle) {
    return KVGIS_Transform(KVCG_Polygon(rectangle), KVGIS_CreateCoordinateSystem_LongLat(),
                           Dravik_GetStoreageCoordinateSystem());
}

KVCG_Polygon Dravik_TerrainFile_AreaInStoreageCoords(const KVCG_Polygon &area,
                                                     const KVGIS_CoordinateSystem &system,
                                                     const KV_FileName &fileName) {
    // The first corner without a place on the earth ends the walk, so the transformation below is
    // reached only when every corner has passed.
    for (KVCG_LineIterator it(area); it.IsAnotherSegment(); it.NextSegment())
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            const KVGIS_Point corner = it.GetPoint();
            if (KVGIS_HasAPlaceOnTheEarth(corner, system))
                continue;
            throw KV_Exception(
                "Terrain File Beyond Its Coordinate System",
                KV_Format(
                    "The terrain file \"{$1}\" covers an area whose corner ({$2}, {$3}) lies beyond what "
                    "its coordinate system ({$4}) holds: no place on the earth has it.",
                    fileName.GetAbsolutePathName(), KV_FieldNumberText(corner.x),
                    KV_FieldNumberText(corner.y), system.GetName()));
        }
    return KVGIS_Transform(area, system, Dravik_GetStoreageCoordinateSystem());
}

KV_String Dravik_TerrainFileErrorText(const char *before, const KV_FileName &fileName, const char *after) {
    // Starting from a KV_String makes each + join text; two plain character pointers could not be
    // added.
    return KV_String(before) + fileName.GetAbsolutePathName() + after;
}

template <Dravik_TerrainFamily F> void Dravik_TerrainDataSourceImp_File<F>::SetUserOptionsToDefault() {
    Base::SetUserOptionsToDefault();
    FileName.SetBase("Data");
    // A new source points into the open case's folder, under a name built from "Data" and the
    // kind's own extension.
    FileName.SetPath(CurrentCaseFolder());
    FileName.SetExtension(GetDefaultFileExtension());
}

template <Dravik_TerrainFamily F> KV_String Dravik_TerrainDataSourceImp_File<F>::GetDescription() const {
    return GetFileTypeName() + " \"" + FileName.GetFileName() + "\"";
}

template <Dravik_TerrainFamily F>
KV_FileName Dravik_TerrainDataSourceImp_File<F>::ExpandFileName(const KV_FileName &fileName) {
    const KV_String folder = CurrentCaseFolder();
    // Outside a saved case the working folder stands in for the case's.
    if (folder.IsEmpty())
        return KV_FileName(fileName.GetAbsolutePathName());
    // The argument stays as it was: callers keep the relative name in the source and use the
    // absolute one for a single load.
    KV_FileName expanded = fileName;
    expanded.MakeAbsolute(folder);
    return expanded;
}

template <Dravik_TerrainFamily F>
void Dravik_TerrainDataSourceImp_File<F>::LoadGuarded(KVCG_Polygon &boundingPolygon,
                                                      ScalarFieldHandle &scalarField,
                                                      const std::function<void()> &body) {
    // The handle must be empty on entry, because the body fills it and a failure clears it.
    KV_AssertText(!scalarField, "ScalarField.IsNull()", SourceFile);
    try {
        body();
    } catch (...) {
        // A loader may set the polygon and only then find the file unusable, as when its length is
        // wrong. Clearing both results here keeps half a load from being taken for a whole one,
        // and the bare throw passes on the same exception, whatever its type.
        boundingPolygon = KVCG_Polygon();
        scalarField = ScalarFieldHandle();
        throw;
    }
}

// Const, yet it fills the mutable field, polygon and transformation. If the load throws, the field
// stays null and the polygon is empty, so the source then covers no area.
template <Dravik_TerrainFamily F> void Dravik_TerrainDataSourceImp_File<F>::BeginQuerySession() const {
    KV_AssertText(!ScalarField, "ScalarField.IsNull()", SourceFile);
    // A session begun twice starts afresh rather than keeping the first field.
    ScalarField = ScalarFieldHandle();
    // Only a starting value: the loader replaces it with the system its points are in.
    KVGIS_CoordinateSystem system = KVGIS_GetWGS84LongLatCoordinateSystem();
    LoadFile(ExpandFileName(FileName), CachedBoundingPolygon, ScalarField, system, true);
    // Must follow the load, which settles the target system. It leads from the current case's
    // plane coordinates to the file's, the direction a query point has to travel.
    QueryTransformation =
        KVGIS_GetTransformation(Dravik_GetPlaneCoordinateSystem(*Dravik_GetCurrentCase()), system);
    KV_AssertText(static_cast<bool>(ScalarField), "not ScalarField.IsNull()", SourceFile);
}

template <Dravik_TerrainFamily F>
double Dravik_TerrainDataSourceImp_File<F>::ComputeValue(const KV_Point<double> &location) const {
    KV_AssertText(static_cast<bool>(ScalarField), "not ScalarField.IsNull()", SourceFile);
    // Without a session the answer is the family's no-value mark rather than a read through a null
    // handle.
    if (!ScalarField)
        return Base::Traits::NoValue;
    const KV_Point<double> p = QueryTransformation.Transform(location);
    // Elevation asks the field for its value at the point. Impedance takes the Z of the closest
    // stored point, so its answer is a value the field holds and not a blend of neighbours.
    if constexpr (F == Dravik_TerrainFamily::Elevation)
        return ScalarField->ComputeFieldValue(p);
    else
        return ScalarField->ComputeClosestPoint(p).Z;
}

template <Dravik_TerrainFamily F> void Dravik_TerrainDataSourceImp_File<F>::EndQuerySession() const {
    // Releases this source's hold on the field. The next BeginQuerySession and the edit dialog
    // both assert that it is null; the polygon is kept for drawing.
    ScalarField = ScalarFieldHandle();
}

// Covers the name but not the cached polygon, so a load that only renews the area does not count
// as a change. A file rewritten under the same name leaves the hash as it was too.
template <Dravik_TerrainFamily F> void Dravik_TerrainDataSourceImp_File<F>::Hash(KV_Hasher &h) const {
    Base::Hash(h);
    h << FileName.GetPathName();
}

template <Dravik_TerrainFamily F>
void Dravik_TerrainDataSourceImp_File<F>::SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const {
    KV_SetFileName(folder, "FileName", FileName);
    // Saved so that a reopened case knows the covered area before any file is read.
    KVCG_SetPolygon(folder, "CachedBoundingPolygon", CachedBoundingPolygon);
    Base::SaveState(folder, aCase);
}

template <Dravik_TerrainFamily F>
void Dravik_TerrainDataSourceImp_File<F>::LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) {
    Base::LoadState(folder, aCase);
    FileName =
        Dravik_GetFileName(folder, "FileName", KV_FileName(Dravik_TerrainFileTraits<F>::DefaultFileName));
    // A folder without a stored polygon gives an empty area, which lasts until a load succeeds.
    CachedBoundingPolygon = KVCG_GetPolygon(folder, "CachedBoundingPolygon", KVCG_Polygon());
}

template <Dravik_TerrainFamily F> void Dravik_TerrainDataSourceImp_File<F>::DisplayEditDialogBox() {
    // The hash is taken on both sides of the dialog, so a dialog closed without a change costs no
    // file access.
    KV_Hasher before;
    Hash(before);
    Base::DisplayEditDialogBox();
    KV_Hasher after;
    Hash(after);
    if (before.GetHash() == after.GetHash())
        return;
    KV_AssertText(!ScalarField, "ScalarField.IsNull()", SourceFile);
    try {
        KVGIS_CoordinateSystem system = KVGIS_GetWGS84LongLatCoordinateSystem();
        ScalarFieldHandle none;
        // With false as the last argument the loader checks the file and finds its area but builds
        // no field, so the handle stays null and the assertion below holds.
        LoadFile(ExpandFileName(FileName), CachedBoundingPolygon, none, system, false);
    } catch (const KV_Exception &e) {
        // The new name stays: the analyst may bring the file later; nothing is drawn until then.
        CachedBoundingPolygon = KVCG_Polygon();
        // Only a KV_Exception becomes a notice; other exceptions leave the method, with the
        // polygon already cleared by a loader that runs under LoadGuarded.
        Dravik_ShowErrorNotice(e);
    }
    KV_AssertText(!ScalarField, "ScalarField.IsNull()", SourceFile);
}

// The member templates are defined in this source file, so other units can link only to the
// families instantiated here. A further family needs its own line.
template class Dravik_TerrainDataSourceImp_File<Dravik_TerrainFamily::Elevation>;
template class Dravik_TerrainDataSourceImp_File<Dravik_TerrainFamily::Impedance>;
