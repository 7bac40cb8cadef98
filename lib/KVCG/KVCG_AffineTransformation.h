#pragma once
// KVCG_AffineTransformation is the plane affine map x' = CX + CXX x + CXY y, y' = CY + CYX x + CYY y.
// It is built from its six coefficients, from three point correspondences, from two matching
// rectangles or from origins, axis scales and a rotation; it carries points, lines, polygons,
// boxes and distances between frames and can be inverted, shifted and scaled. Degenerate maps
// give non-finite coefficients rather than errors, except where a precondition is named.

#include "KVCG_Line.h"

class KVCG_AffineTransformation {
public:
    using CoefficientType = double;

    KVCG_AffineTransformation() = default;
    KVCG_AffineTransformation(double cx, double cxx, double cxy, double cy, double cyx, double cyy) {
        SetCoefficients(cx, cxx, cxy, cy, cyx, cyy);
    }
    KVCG_AffineTransformation(const KVCG_Point &from1, const KVCG_Point &to1, const KVCG_Point &from2,
                              const KVCG_Point &to2, const KVCG_Point &from3, const KVCG_Point &to3) {
        ComputeTransformationBasedOnThreeReferencePoints(from1, to1, from2, to2, from3, to3);
    }
    KVCG_AffineTransformation(const KVCG_Point &toOrigin, KVCG_Dist RelativeSizeOfToXAxisCoordinate,
                              KVCG_Dist RelativeSizeOfToYAxisCoordinate,
                              KVCG_Dist RelativeSizeOfFromXAxisCoordinate,
                              KVCG_Dist RelativeSizeOfFromYAxisCoordinate, double rotationDegrees,
                              const KVCG_Point &fromOrigin);

    static KVCG_AffineTransformation CreateAxisAlignedRectangleTransformation(const KVCG_Point &from1,
                                                                              const KVCG_Point &to1,
                                                                              const KVCG_Point &from2,
                                                                              const KVCG_Point &to2);

    void SetCoefficients(double cx, double cxx, double cxy, double cy, double cyx, double cyy) {
        CX = cx;
        CXX = cxx;
        CXY = cxy;
        CY = cy;
        CYX = cyx;
        CYY = cyy;
    }
    void GetCoefficients(double &cx, double &cxx, double &cxy, double &cy, double &cyx, double &cyy) const {
        cx = CX;
        cxx = CXX;
        cxy = CXY;
        cy = CY;
        cyx = CYX;
        cyy = CYY;
    }

    KVCG_Point Transform(const KVCG_Point &p) const {
        return KVCG_Point(CX + CXX * p.x + CXY * p.y, CY + CYX * p.x + CYY * p.y);
    }
    KVCG_Line Transform(const KVCG_Line &line) const;
    KVCG_Polygon Transform(const KVCG_Polygon &polygon) const;
    KVCG_BBox TransformBoundingBox(const KVCG_BBox &box) const;
    KVCG_Dist TransformXDistance(KVCG_Dist d) const;
    KVCG_Dist TransformYDistance(KVCG_Dist d) const;

    KVCG_AffineTransformation GetInverse() const;
    void Translate(const KVCG_Point &from, const KVCG_Point &to);
    void Scale(double factor);
    // The angle of the mapped x axis in degrees, -180 to 180.
    double GetRotation() const;

    void ComputeTransformationBasedOnThreeReferencePoints(const KVCG_Point &from1, const KVCG_Point &to1,
                                                          const KVCG_Point &from2, const KVCG_Point &to2,
                                                          const KVCG_Point &from3, const KVCG_Point &to3);

private:
    double CX = 0;
    double CXX = 1;
    double CXY = 0;
    double CY = 0;
    double CYX = 0;
    double CYY = 1;
};

KV_Hasher &operator<<(KV_Hasher &h, const KVCG_AffineTransformation &t);
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVCG_AffineTransformation &t);
