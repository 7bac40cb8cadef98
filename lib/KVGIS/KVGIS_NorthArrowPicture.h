#pragma once
// KVGIS_NorthArrowPicture draws a north arrow into the largest square that fits its rectangle, in
// canvas millimetres: a filled, barbed head pointing to true north, a shaft, a circle with the
// letter N in it and a tail, and, when the magnetic declination is known, a thin magnetic-north
// line (drawn only outside the circle) with an outlined half head on the declination's side. The
// thin style suits printed maps; the bold one, with wider lines and swept barbs, small images.

#include "KVPIC_Picture.h"

#include <cstdint>

class KVGIS_NorthArrowPicture : public KVPIC_Picture {
public:
    enum StyleType : int32_t { Thin = 0, Bold = 1 };
    // A declination at or below this means that none is known.
    static constexpr double UnknownMagneticDeclination = -9e99;

    // The direction of true north on the canvas as a compass heading (clockwise from up), and the
    // magnetic declination in degrees, east positive.
    KVGIS_NorthArrowPicture(double trueNorthHeading, double magneticDeclination)
        : TrueNorthHeading(trueNorthHeading), MagneticDeclination(magneticDeclination) {}

    void SetStyle(StyleType style) { Style = style; }
    bool MagneticDeclinationSpecified() const { return MagneticDeclination > UnknownMagneticDeclination; }

    void RenderPicture(KVPIC_Canvas &canvas) const override;

    // The letter's height in points for an arrow of radius R millimetres.
    static int32_t ComputeLetterHeightInPoints(double radiusInMillimeters);

private:
    double TrueNorthHeading;
    double MagneticDeclination;
    StyleType Style = Thin;
};
