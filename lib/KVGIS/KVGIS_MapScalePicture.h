#pragma once
// KVGIS_MapScalePicture draws a map's scale bar into whatever rectangle it is given, in canvas
// millimetres: a checkered bar of two 1 mm rows whose length is a round number (1, 2 or 4 times a
// power of ten) of the scale's real-world display units, the numbers above the title, and a title
// naming the units and, optionally, the scale in words. The bar is centred, at least 5 mm from
// each side; a box too small for it, or units without a known length, show only the background.

#include "KVGIS_MapScale.h"

#include "KVPIC_Picture.h"

class KVGIS_MapScalePicture : public KVPIC_Picture {
public:
    explicit KVGIS_MapScalePicture(const KVGIS_MapScale &scale) : Scale(scale) {}

    void SetScale(const KVGIS_MapScale &scale) { Scale = scale; }
    const KVGIS_MapScale &GetScale() const { return Scale; }
    void SetShowTextDescription(bool show) { ShowTextDescription = show; }
    bool GetShowTextDescription() const { return ShowTextDescription; }

    void RenderPicture(KVPIC_Canvas &canvas) const override;

    // The bar's division, in display units: the largest of 1, 2 or 4 times a power of ten that is
    // not above the largest admissible division.
    static double ComputeRoundDivision(double largestDivision);

private:
    bool ShowTextDescription = true;
    KVGIS_MapScale Scale;
};
