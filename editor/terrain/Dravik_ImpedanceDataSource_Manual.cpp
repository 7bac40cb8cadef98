/*
 * Turns a table of hand-entered points into closed map rings, and saves, loads, hashes and
 * describes the source that holds them. The points are kept in storage coordinates, and two
 * polygons derived from them, one in plane and one in storage coordinates, are cached together
 * behind one dirty flag. Replacing the table, loading and editing in the dialog set the flag; the
 * two polygon getters rebuild on demand before they return a copy. Building needs a current case,
 * whose transformations it uses.
 */
#include "Dravik_ImpedanceDataSource_Manual.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_TerrainManualPoints.h"

namespace {
constexpr const char *MapNamePrefix = "ManualImpedanceDataSource~";
// Bytes of one stored point: X and Y as doubles, the ring flag as one byte.
constexpr int32_t StoredPointBytes = 17;
} // namespace

KV_String Dravik_ImpedanceDataSource_Manual_GetItemMapName(int32_t sourceIndex, int32_t pointIndex) {
    return Dravik_ManualPointMapName(MapNamePrefix, sourceIndex, pointIndex);
}

// The table must be replaced through here, or the flag set by hand as LoadState does; otherwise
// the getters go on returning the old rings.
void Dravik_ImpedanceDataSourceImp_Manual::SetPointTable(std::vector<Dravik_Impedance_ManualPoint> points) {
    PointTable = std::move(points);
    BoundingPolygonCacheDirty = true;
}

KV_String Dravik_ImpedanceDataSourceImp_Manual::GetDescription() const {
    // The stripped name only decides whether there is a name to show: one of spaces alone leaves
    // just the impedance text, while any other is shown with its own spaces kept.
    const KV_String trimmed = KV_Strip(Name, Strip_Both, ' ');
    const KV_String lead = trimmed.IsEmpty() ? KV_String() : Name + "     ";
    return lead + Impedance.GetSynthesizedOneLineDescription();
}

void Dravik_ImpedanceDataSourceImp_Manual::InsureBoundingPolygonCacheClean() const {
    if (!BoundingPolygonCacheDirty)
        return;
    BoundingPolygonCacheDirty = false;
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
    PlaneBoundingPolygonCache = KVCG_Polygon();
    // Each ring is closed before the next begins; the even-odd rule makes a ring inside another a
    // hole. A ring with no points adds nothing.
    bool ringOpen = false;
    auto closeRing = [&] {
        if (ringOpen) {
            PlaneBoundingPolygonCache.InsureLastPointEqualsFirst();
            PlaneBoundingPolygonCache.EndSegment();
        }
        ringOpen = false;
    };
    for (const Dravik_Impedance_ManualPoint &point : PointTable) {
        // The first point opens a ring whether flagged or not. With five points flagged at indexes
        // 0 and 3, the rings are points 0 to 2 and 3 to 4: the flag at 0 finds no open ring to
        // close, and the call after the loop closes the last.
        if (point.StartsNewPolygon)
            closeRing();
        if (!ringOpen) {
            PlaneBoundingPolygonCache.BeginSegment();
            ringOpen = true;
        }
        PlaneBoundingPolygonCache.AddPoint(toPlane.Transform(point.Location));
    }
    closeRing();
    // The storage polygon is made from the finished plane one, so both have the same closed rings
    // and this must come last.
    BoundingPolygonCache =
        Dravik_GetPlaneToStoreageTransformation(aCase).Transform(PlaneBoundingPolygonCache);
}

KVCG_Polygon Dravik_ImpedanceDataSourceImp_Manual::GetBoundingPolygonInStoreageCoords() const {
    InsureBoundingPolygonCacheClean();
    return BoundingPolygonCache;
}

KVCG_Polygon Dravik_ImpedanceDataSourceImp_Manual::GetPlaneBoundingPolygon() const {
    InsureBoundingPolygonCacheClean();
    return PlaneBoundingPolygonCache;
}

KV_String Dravik_ImpedanceDataSourceImp_Manual::GetSelectedItemMapName(int32_t sourceIndex) const {
    return Dravik_ImpedanceDataSource_Manual_GetItemMapName(sourceIndex, SelectedPointIndex);
}

void Dravik_ImpedanceDataSourceImp_Manual::Hash(KV_Hasher &h) const {
    Dravik_ImpedanceDataSourceImp::Hash(h);
    // The count goes in ahead of the points. The selected index and the cached polygons stay out,
    // as they are not part of what the source defines.
    h << Name << Impedance << static_cast<int32_t>(PointTable.size());
    for (const Dravik_Impedance_ManualPoint &point : PointTable)
        h << point.Location.x << point.Location.y << static_cast<uint8_t>(point.StartsNewPolygon ? 1 : 0);
}

void Dravik_ImpedanceDataSourceImp_Manual::SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const {
    KV_SetString(folder, "Name", Name);
    Dravik_SetImpedanceValue(folder, "Impedance", Impedance);
    // The order X, Y, flag and their sizes, 8 + 8 + 1 = 17 bytes, must match the reader in
    // LoadState and StoredPointBytes; change all three together.
    Dravik_WriteManualPointTable(folder, PointTable,
                                 [](KV_BinaryStreamFormatter &f, const Dravik_Impedance_ManualPoint &point) {
                                     f.PutDouble(point.Location.x);
                                     f.PutDouble(point.Location.y);
                                     f.PutBool(point.StartsNewPolygon);
                                 });
    Dravik_ImpedanceDataSourceImp::SaveState(folder, aCase);
}

void Dravik_ImpedanceDataSourceImp_Manual::LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) {
    Dravik_ImpedanceDataSourceImp::LoadState(folder, aCase);
    BoundingPolygonCacheDirty = true;
    Name = KV_GetString(folder, "Name", KV_String());
    // An impedance the set's dialog would refuse is read as stored and named by the case check.
    Impedance = Dravik_GetImpedanceValue(folder, "Impedance", Dravik_ImpedanceValue_GetDefaultGroundCover());
    PointTable = Dravik_ReadManualPointTable<Dravik_Impedance_ManualPoint>(
        folder, StoredPointBytes, "Impedance",
        [](KV_BinaryStreamParser &p, Dravik_Impedance_ManualPoint &point) {
            point.Location.x = p.GetDouble();
            point.Location.y = p.GetDouble();
            point.StartsNewPolygon = p.GetBool();
        });
    Dravik_CheckManualPointLocations(PointTable);
}

void Dravik_ImpedanceDataSourceImp_Manual::FindValuesOutsideLimits(
    const KV_String &key, const Dravik_PageLimitsFinder &finder) const {
    Dravik_FindImpedanceOutsideLimits(key + "/Impedance", Impedance, finder);
}

void Dravik_ImpedanceDataSourceImp_Manual::DisplayEditDialogBox() {
    Dravik_ImpedanceDataSourceImp::DisplayEditDialogBox();
    // Reached only when the base call returns: a cancel throws past it, and the cache stays valid
    // because nothing changed.
    BoundingPolygonCacheDirty = true;
}
