/*
 * Interpolates elevations from points entered by hand. A query session turns the point table into
 * a triangulation in the current case's plane coordinates: BeginQuerySession builds it,
 * ComputeValue reads it and EndQuerySession drops it, in that order. The area covered is the
 * points' convex hull, computed on demand and cached behind a dirty flag, which every path that
 * may replace the points has to set. Points are held and stored in storage coordinates and are
 * transformed only for the hull and the triangulation.
 */
#include "Dravik_ElevationDataSource_Manual.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Model.h"
#include "Dravik_TerrainManualPoints.h"

#include "KVCG_ConvexHull.h"
#include "KV_Assert.h"
#include "KV_ToString.h"

namespace {
constexpr const char *SourceFile = "editor/terrain/Dravik_ElevationDataSource_Manual";
constexpr const char *MapNamePrefix = "ManualElevationDataSource~";
// Bytes of one stored point: X and Y as doubles, the elevation as a single.
constexpr int32_t StoredPointBytes = 20;
// The triangulation accepts plane coordinates up to this size, metres.
constexpr double MaxPlaneCoordinate = 10000000.0;
} // namespace

KV_String Dravik_ElevationDataSource_Manual_GetItemMapName(int32_t sourceIndex, int32_t pointIndex) {
    return Dravik_ManualPointMapName(MapNamePrefix, sourceIndex, pointIndex);
}

// Written out because the triangulation is held by a unique_ptr, which can't be copied. A copy
// made during a session gets a triangulation of its own, so ending one object's session leaves the
// other's intact.
Dravik_ElevationDataSourceImp_Manual::Dravik_ElevationDataSourceImp_Manual(
    const Dravik_ElevationDataSourceImp_Manual &other)
    : Dravik_ElevationDataSourceImp(other), Name(other.Name), PointTable(other.PointTable),
      SelectedPointIndex(other.SelectedPointIndex),
      BoundingPolygonCacheDirty(other.BoundingPolygonCacheDirty),
      BoundingPolygonCache(other.BoundingPolygonCache) {
    if (other.ArbitraryPointScalarField)
        ArbitraryPointScalarField =
            std::make_unique<KVCG_ArbitraryPointScalarField>(*other.ArbitraryPointScalarField);
}

// Only the hull is marked stale. A triangulation already built for an open session keeps the old
// points until the next session.
void Dravik_ElevationDataSourceImp_Manual::SetPointTable(std::vector<Dravik_Elevation_ManualPoint> points) {
    PointTable = std::move(points);
    BoundingPolygonCacheDirty = true;
}

KV_String Dravik_ElevationDataSourceImp_Manual::GetDescription() const {
    return Name.IsEmpty() ? KV_String("Manual Elevation Data Points") : Name;
}

// The hull is taken in plane coordinates and its corners are then transformed back, so its
// straight edges belong to the plane, where the interpolation also takes place. An empty table
// adds no points to the hull.
KVCG_Polygon Dravik_ElevationDataSourceImp_Manual::GetBoundingPolygonInStoreageCoords() const {
    if (BoundingPolygonCacheDirty) {
        BoundingPolygonCacheDirty = false;
        Dravik_Case &aCase = *Dravik_GetCurrentCase();
        const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
        KVCG_ConvexHull hull;
        for (const Dravik_Elevation_ManualPoint &point : PointTable)
            hull.Add(toPlane.Transform(point.Location));
        BoundingPolygonCache = Dravik_GetPlaneToStoreageTransformation(aCase).Transform(hull.GetConvexHull());
    }
    return BoundingPolygonCache;
}

// Sessions don't nest: the previous one must have been ended, or the assertion reports it.
void Dravik_ElevationDataSourceImp_Manual::BeginQuerySession() const {
    KV_AssertText(ArbitraryPointScalarField == nullptr, "ArbitraryPointScalarField == nullptr", SourceFile);
    const KVGIS_CoordinateSystemTransformation toPlane =
        Dravik_GetStoreageToPlaneTransformation(*Dravik_GetCurrentCase());
    ArbitraryPointScalarField = std::make_unique<KVCG_ArbitraryPointScalarField>(MaxPlaneCoordinate);
    for (const Dravik_Elevation_ManualPoint &point : PointTable)
        ArbitraryPointScalarField->AddPoint(toPlane.Transform(point.Location), point.Elevation);
}

// The location is in plane coordinates, like the points given to the triangulation, and not in
// storage coordinates. Without a session the assertion reports the misuse, and 0.0 is the answer
// if execution goes on.
double Dravik_ElevationDataSourceImp_Manual::ComputeValue(const KV_Point<double> &location) const {
    KV_AssertText(ArbitraryPointScalarField != nullptr, "ArbitraryPointScalarField", SourceFile);
    return ArbitraryPointScalarField ? ArbitraryPointScalarField->ComputeFieldValue(location) : 0.0;
}

void Dravik_ElevationDataSourceImp_Manual::EndQuerySession() const {
    ArbitraryPointScalarField.reset();
}

KV_String Dravik_ElevationDataSourceImp_Manual::GetSelectedItemMapName(int32_t sourceIndex) const {
    return Dravik_ElevationDataSource_Manual_GetItemMapName(sourceIndex, SelectedPointIndex);
}

// The point count goes in ahead of the coordinates, which marks where the name ends and how many
// triples follow. The order of the points counts too: the same points rearranged give other input
// to the hash.
void Dravik_ElevationDataSourceImp_Manual::Hash(KV_Hasher &h) const {
    Dravik_ElevationDataSourceImp::Hash(h);
    h << Name << static_cast<int32_t>(PointTable.size());
    for (const Dravik_Elevation_ManualPoint &point : PointTable)
        h << point.Location.x << point.Location.y << point.Elevation;
}

void Dravik_ElevationDataSourceImp_Manual::SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const {
    KV_SetString(folder, "Name", Name);
    Dravik_WriteManualPointTable(folder, PointTable,
                                 [](KV_BinaryStreamFormatter &f, const Dravik_Elevation_ManualPoint &point) {
                                     // Two doubles and one single make 8 + 8 + 4 = 20 bytes, which
                                     // is StoredPointBytes. A change of field, type or order has
                                     // to be made here, in LoadState's reader and in that constant
                                     // together.
                                     f.PutDouble(point.Location.x);
                                     f.PutDouble(point.Location.y);
                                     f.PutFloat(point.Elevation);
                                 });
    Dravik_ElevationDataSourceImp::SaveState(folder, aCase);
}

void Dravik_ElevationDataSourceImp_Manual::LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) {
    Dravik_ElevationDataSourceImp::LoadState(folder, aCase);
    // The table is about to be replaced, so a hull computed from the earlier points must not be
    // reused.
    BoundingPolygonCacheDirty = true;
    Name = KV_GetString(folder, "Name", KV_String());
    PointTable = Dravik_ReadManualPointTable<Dravik_Elevation_ManualPoint>(
        folder, StoredPointBytes, "Elevation",
        [](KV_BinaryStreamParser &p, Dravik_Elevation_ManualPoint &point) {
            point.Location.x = p.GetDouble();
            point.Location.y = p.GetDouble();
            point.Elevation = p.GetFloat();
        });
    // Runs on the complete table, before any of its locations reaches a transformation.
    Dravik_CheckManualPointLocations(PointTable);
}

// Reports to the finder and alters nothing. Each finding is addressed by the source's key, the
// table name, the point's index and the field name, with the value in metres shown as a length.
void Dravik_ElevationDataSourceImp_Manual::FindValuesOutsideLimits(
    const KV_String &key, const Dravik_PageLimitsFinder &finder) const {
    // An elevation the point's dialog would refuse is read as stored.
    static const KV_String table("PointTable"), elevation("Elevation");
    const Dravik_PageLimitsFinder source = finder.Below(key);
    for (size_t i = 0; i < PointTable.size(); ++i)
        source.Element(table, static_cast<int32_t>(i))
            .Number(elevation, PointTable[i].Elevation, Dravik_GetMinHeightOrAltitude(),
                    Dravik_GetMaxHeightOrAltitude(), Dravik_ShownUnit::Length());
}

// The dialog may have edited the points through this object, so the hull is recomputed at next
// use. A cancel leaves by exception and skips the flag, which is right since nothing changed.
void Dravik_ElevationDataSourceImp_Manual::DisplayEditDialogBox() {
    Dravik_ElevationDataSourceImp::DisplayEditDialogBox();
    BoundingPolygonCacheDirty = true;
}
