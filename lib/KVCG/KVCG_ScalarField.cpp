#include "KVCG_ScalarField.h"

#include "KVCG_PolygonBinOp.h"
#include "KV_ProgressReportService.h"

const char KVCG_ScalarField::ComputeContour_InteriorContourSegmentInfo_DummyVar = 0;

KVCG_Polygon KVCG_ScalarField::ComputeContour(KVCG_Scalar Level) const {
    // A cancelled operation gets no contour at all, never a partial one.
    if (KV_ProgressReportService_Update())
        return KVCG_Polygon();
    KVCG_Polygon contour = ComputeNonclippedContour(Level);
    contour.SetAllInfo(&ComputeContour_InteriorContourSegmentInfo_DummyVar);
    KVCG_Polygon area = GetDefinedArea();
    area.SetAllInfo(nullptr);
    return KVCG_Intersection(contour, area, 0);
}

KV_Hasher &operator<<(KV_Hasher &h, const KVCG_ScalarField &field) {
    return h << field.GetChecksum();
}
