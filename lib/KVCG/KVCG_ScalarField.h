#pragma once
// KVCG_ScalarField is the abstract scalar field: a value at every point of a defined area of the
// plane, with its contours at a level, its defined area, bounding box, extremes and a 128-bit
// checksum. The base class implements ComputeContour and ComputeContours once for all kinds: the
// kind's unclipped contour is cut to the defined area, and every edge of the result that comes from the
// traced contour carries the address of ComputeContour_InteriorContourSegmentInfo_DummyVar as its info, while
// edges along the border of the defined area carry null. KVCG_DiscretePointScalarField is the layer of fields
// made of points with values, with value rewriters and contouring cells.

#include "KVCG_Line.h"
#include "KV_Iterator.h"
#include "KV_MD4.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_UID.h"

#include <cstdint>
#include <vector>

using KVCG_Scalar = double;

class KVCG_ScalarField {
public:
    virtual ~KVCG_ScalarField() = default;

    virtual KVCG_Scalar ComputeFieldValue(const KV_Point<double> &p) const = 0;
    // Closed rings, read by the even-odd rule, around the part of the defined area whose value
    // is above the level. Empty when the current operation has been cancelled.
    virtual KVCG_Polygon ComputeContour(KVCG_Scalar Level) const;
    // The same rings before they are cut to the defined area.
    virtual KVCG_Polygon ComputeNonclippedContour(KVCG_Scalar Level) const = 0;
    // The contours of many levels, element k being ComputeContour of Levels[k]; all empty when the
    // current operation has been cancelled. The unclipped rings come from one call of
    // ComputeNonclippedContours and each is cut to the defined area.
    std::vector<KVCG_Polygon> ComputeContours(const std::vector<KVCG_Scalar> &Levels) const;
    // The unclipped contours of many levels, element k being ComputeNonclippedContour of Levels[k].
    // One level at a time here; kinds that can find every level in one pass override it.
    virtual std::vector<KVCG_Polygon> ComputeNonclippedContours(const std::vector<KVCG_Scalar> &Levels) const;
    virtual bool FieldDefinedAt(const KV_Point<double> &p) const = 0;
    virtual KVCG_Polygon GetDefinedArea() const = 0;
    virtual KV_Rectangle<double> GetBoundingBox() const = 0;
    virtual KV_UID GetChecksum() const = 0;
    virtual KVCG_Scalar GetMinimumFieldValue() const = 0;
    virtual KVCG_Scalar GetMaximumFieldValue() const = 0;
    virtual bool IsNullField() const = 0;

    // The value at a point through an out argument, for binding as a member callback.
    void ComputeFieldValueAtPoint(KV_Point<double> p, double &value) const { value = ComputeFieldValue(p); }

    // Only its address is used: the info of contour edges that come from the traced contour.
    static const char ComputeContour_InteriorContourSegmentInfo_DummyVar;
};

// Feeds the field's checksum.
KV_Hasher &operator<<(KV_Hasher &h, const KVCG_ScalarField &field);

class KVCG_DiscretePointScalarField : public KVCG_ScalarField {
public:
    struct PointType {
        KV_Point<double> Location;
        KVCG_Scalar Z = 0;
    };

    // Rewrites the value of each field point; made and destroyed by the caller.
    class ZValueManipulator {
    public:
        virtual ~ZValueManipulator() = default;
        virtual KVCG_Scalar Apply(PointType point) = 0;
    };

    // A closed polygon of field points over which the field interpolates. Edge k runs from corner
    // k to corner k + 1 (the last back to corner 0). Cells belong to the field that hands them out.
    class ContourCellInfoType {
    public:
        virtual ~ContourCellInfoType() = default;
        virtual int32_t GetNumPoints() const = 0;
        virtual PointType GetPoint(int32_t Index) const = 0;
        virtual bool IsEdgeActive(int32_t Index) const = 0;
    };

    virtual KV_ReadOnlyIterator<PointType> GetPointIterator() const = 0;
    virtual PointType ComputeClosestPoint(const KV_Point<double> &p) const = 0;
    virtual int32_t GetNumPoints() const = 0;
    virtual void Apply(ZValueManipulator &manipulator) = 0;
    virtual KV_ReadOnlyIterator<ContourCellInfoType *> GetContourCellInfo() const = 0;
};
