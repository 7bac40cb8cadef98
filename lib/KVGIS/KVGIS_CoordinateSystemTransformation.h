#pragma once
// Conversions of coordinates between two coordinate systems. A transformation is a value over a
// shared, immutable body that converts points, lines, polygons and bounding boxes; the bodies here
// are the identity, chains of two to four transformations applied in order, and affine maps.
// Every coordinate-system type and every datum supplies its own bodies; KVGIS_GetTransformation
// (with the coordinate systems) joins them into one conversion between any two systems.

#include "KVCG_AffineTransformation.h"
#include "KVCG_Line.h"
#include "KVGIS_CoordinateSystemUtils.h"
#include "KV_Rectangle.h"

#include <cstdint>

using KVGIS_BBox = KV_Rectangle<double>;

// The largest coordinate a point of a file may have, in any coordinate system and unit: far beyond
// the earth's circumference (4e7 m, 1.3e8 ft) and far within what the projections' formulas take.
// The readers of map layers and terrain files refuse a point beyond it, or one that the
// transformation to long/lat leaves without a place (NaN), naming the file.
constexpr double KVGIS_MostCoordinateOfAFile = 1e9;

class KVGIS_CoordinateSystemTransformationReference {
public:
    KVGIS_CoordinateSystemTransformationReference() = default;
    KVGIS_CoordinateSystemTransformationReference(const KVGIS_CoordinateSystemTransformationReference &) =
        delete;
    KVGIS_CoordinateSystemTransformationReference &
    operator=(const KVGIS_CoordinateSystemTransformationReference &) = delete;
    virtual ~KVGIS_CoordinateSystemTransformationReference() = default;

    virtual KVGIS_Point Transform(const KVGIS_Point &p) const = 0;
    // Point by point, keeping the segments and any per-point information.
    virtual KVCG_Line Transform(const KVCG_Line &line) const;
    // Point by point; rings stay closed and the interior-reversed flag is kept.
    virtual KVCG_Polygon Transform(const KVCG_Polygon &polygon) const;
    // The transformed corners and edge points, grown by probing the interior where the image of
    // the box bulges beyond them.
    virtual KVGIS_BBox TransformBoundingBox(const KVGIS_BBox &box) const;

    void IncrementReferenceCount() const { ++ReferenceCount; }
    void DecrementReferenceCount() const;
    int32_t GetReferenceCount() const { return ReferenceCount; }

protected:
    void TransformBoundingBox_ProcessLine(const KVGIS_Point &a, const KVGIS_Point &b,
                                          KVGIS_BBox &result) const;
    void TransformBoundingBox_ProbeArea(KVGIS_BBox &result, const KVGIS_BBox &area, int32_t divisions,
                                        int32_t depth) const;

private:
    mutable int32_t ReferenceCount = 0;
};

class KVGIS_CoordinateSystemTransformation {
public:
    // The identity.
    KVGIS_CoordinateSystemTransformation();
    // Takes a body made with new.
    explicit KVGIS_CoordinateSystemTransformation(const KVGIS_CoordinateSystemTransformationReference *ref);
    KVGIS_CoordinateSystemTransformation(const KVGIS_CoordinateSystemTransformation &other);
    KVGIS_CoordinateSystemTransformation &operator=(const KVGIS_CoordinateSystemTransformation &other);
    ~KVGIS_CoordinateSystemTransformation();

    KVGIS_Point Transform(const KVGIS_Point &p) const { return Ref->Transform(p); }
    KVCG_Line Transform(const KVCG_Line &line) const { return Ref->Transform(line); }
    KVCG_Polygon Transform(const KVCG_Polygon &polygon) const { return Ref->Transform(polygon); }
    KVGIS_BBox TransformBoundingBox(const KVGIS_BBox &box) const { return Ref->TransformBoundingBox(box); }

    const KVGIS_CoordinateSystemTransformationReference *GetReference() const { return Ref; }

private:
    const KVGIS_CoordinateSystemTransformationReference *Ref;
};

class KVGIS_IdentityCoordinateSystemTransformationReference
    : public KVGIS_CoordinateSystemTransformationReference {
public:
    KVGIS_Point Transform(const KVGIS_Point &p) const override { return p; }
    KVCG_Line Transform(const KVCG_Line &line) const override;
    KVCG_Polygon Transform(const KVCG_Polygon &polygon) const override;
    KVGIS_BBox TransformBoundingBox(const KVGIS_BBox &box) const override { return box; }
};

class KVGIS_2ChainCoordinateSystemTransformationReference
    : public KVGIS_CoordinateSystemTransformationReference {
public:
    KVGIS_2ChainCoordinateSystemTransformationReference(const KVGIS_CoordinateSystemTransformation &t1,
                                                        const KVGIS_CoordinateSystemTransformation &t2)
        : T1(t1), T2(t2) {}
    using KVGIS_CoordinateSystemTransformationReference::Transform;
    KVGIS_Point Transform(const KVGIS_Point &p) const override { return T2.Transform(T1.Transform(p)); }

private:
    KVGIS_CoordinateSystemTransformation T1, T2;
};

class KVGIS_3ChainCoordinateSystemTransformationReference
    : public KVGIS_CoordinateSystemTransformationReference {
public:
    KVGIS_3ChainCoordinateSystemTransformationReference(const KVGIS_CoordinateSystemTransformation &t1,
                                                        const KVGIS_CoordinateSystemTransformation &t2,
                                                        const KVGIS_CoordinateSystemTransformation &t3)
        : T1(t1), T2(t2), T3(t3) {}
    using KVGIS_CoordinateSystemTransformationReference::Transform;
    KVGIS_Point Transform(const KVGIS_Point &p) const override {
        return T3.Transform(T2.Transform(T1.Transform(p)));
    }

private:
    KVGIS_CoordinateSystemTransformation T1, T2, T3;
};

class KVGIS_4ChainCoordinateSystemTransformationReference
    : public KVGIS_CoordinateSystemTransformationReference {
public:
    KVGIS_4ChainCoordinateSystemTransformationReference(const KVGIS_CoordinateSystemTransformation &t1,
                                                        const KVGIS_CoordinateSystemTransformation &t2,
                                                        const KVGIS_CoordinateSystemTransformation &t3,
                                                        const KVGIS_CoordinateSystemTransformation &t4)
        : T1(t1), T2(t2), T3(t3), T4(t4) {}
    using KVGIS_CoordinateSystemTransformationReference::Transform;
    KVGIS_Point Transform(const KVGIS_Point &p) const override {
        return T4.Transform(T3.Transform(T2.Transform(T1.Transform(p))));
    }

private:
    KVGIS_CoordinateSystemTransformation T1, T2, T3, T4;
};

class KVGIS_AffineCoordinateSystemTransformationReference
    : public KVGIS_CoordinateSystemTransformationReference {
public:
    explicit KVGIS_AffineCoordinateSystemTransformationReference(const KVCG_AffineTransformation &a) : A(a) {}
    KVGIS_Point Transform(const KVGIS_Point &p) const override { return A.Transform(p); }
    KVCG_Line Transform(const KVCG_Line &line) const override { return A.Transform(line); }
    KVCG_Polygon Transform(const KVCG_Polygon &polygon) const override { return A.Transform(polygon); }

private:
    KVCG_AffineTransformation A;
};
