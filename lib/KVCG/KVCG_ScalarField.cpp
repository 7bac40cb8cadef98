/*
 * Turns levels into contours: the rings of all levels are traced through one virtual call, tagged,
 * and cut to the defined area, which is fetched once for the whole list. A single level takes the
 * same path as a list of one.
 */
#include "KVCG_ScalarField.h"

#include "KVCG_PolygonBinOp.h"
#include "KV_ProgressReportService.h"

const char KVCG_ScalarField::ComputeContour_InteriorContourSegmentInfo_DummyVar = 0;

KVCG_Polygon KVCG_ScalarField::ComputeContour(KVCG_Scalar Level) const {
    // One level in gives one contour out, also when the operation was cancelled, so front() has an
    // element to move from.
    return std::move(ComputeContours({Level}).front());
}

std::vector<KVCG_Polygon> KVCG_ScalarField::ComputeContours(const std::vector<KVCG_Scalar> &Levels) const {
    // A cancelled operation gets no contour at all, never a partial one.
    if (KV_ProgressReportService_Update())
        return std::vector<KVCG_Polygon>(Levels.size());
    std::vector<KVCG_Polygon> contours = ComputeNonclippedContours(Levels);
    KVCG_Polygon area = GetDefinedArea();
    area.SetAllInfo(nullptr);
    for (KVCG_Polygon &contour : contours) {
        contour.SetAllInfo(&ComputeContour_InteriorContourSegmentInfo_DummyVar);
        contour = KVCG_Intersection(contour, area, 0);
    }
    return contours;
}

std::vector<KVCG_Polygon>
KVCG_ScalarField::ComputeNonclippedContours(const std::vector<KVCG_Scalar> &Levels) const {
    std::vector<KVCG_Polygon> contours;
    contours.reserve(Levels.size());
    for (const KVCG_Scalar level : Levels)
        contours.push_back(ComputeNonclippedContour(level));
    return contours;
}

KV_Hasher &operator<<(KV_Hasher &h, const KVCG_ScalarField &field) {
    return h << field.GetChecksum();
}
