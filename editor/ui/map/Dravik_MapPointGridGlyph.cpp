/*
 * Holds the non-template part of the point grids: reading a clicked point from a notification,
 * placing an inserted point, and building the key that tells when a shown length or area is out of
 * date.
 */
#include "Dravik_MapPointGridGlyph.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_UserInterfaceMessages.h"

#include "KV_MD4.h"

std::optional<KV_Point<double>> Dravik_GetPointAddedOnMap(KVF_NotificationMessage &message) {
    if (auto *added = dynamic_cast<Dravik_UserInterfaceChangeNotificationMessage_PointAddedOnMap *>(&message))
        return added->Point;
    return std::nullopt;
}

KV_Point<double> Dravik_ComputeNewPointLocation(const KV_Array<KV_Point<double>> &points, int32_t index,
                                                double singlePointLongitudeStep, Dravik_Case &aCase) {
    const int32_t n = points.GetLength();
    if (n == 0)
        return Dravik_GetDefaultLocation(aCase);
    if (n == 1)
        return KV_Point<double>(points[0].x + singlePointLongitudeStep, points[0].y);
    int32_t from = 0, to = 0;
    double factor = 0.5;
    if (index <= 0) {
        // The leg runs from the second point through the end point and half a leg beyond. With
        // plane x of 0 and 10, index 0 gives 10 + 1.5 * (0 - 10) = -5, index 2 gives 15, and index
        // 1 the midpoint 5.
        from = 1, to = 0, factor = 1.5;
    } else if (index >= n) {
        from = n - 2, to = n - 1, factor = 1.5;
    } else {
        from = index - 1, to = index;
    }
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
    const KV_Point<double> a = toPlane.Transform(points[from]);
    const KV_Point<double> b = toPlane.Transform(points[to]);
    const KV_Point<double> inPlane(a.x + factor * (b.x - a.x), a.y + factor * (b.y - a.y));
    return Dravik_GetPlaneToStoreageTransformation(aCase).Transform(inPlane);
}

KV_UID Dravik_ComputeGeometryFigureKey(const Dravik_Chunk &chunk, Dravik_Case &aCase) {
    KV_Hasher hasher;
    hasher << chunk.GetFullChecksum();
    // Without a site the key rests on the chunk alone.
    if (const Dravik_Chunk_Site *site = Dravik_GetSite(aCase))
        hasher << site->GetFullChecksum();
    return hasher.GetHash();
}
