#pragma once
// Geometric point symbols: a fixed table of 27 outline programs (squares, diamonds, circles,
// triangles, crosses, targets) and the renderer that turns one of them, at a size, line width and
// halo width in a shape colour and a halo colour, into an antialiased 32-bit symbol image whose
// centre is the symbol's hotspot. Also the error-mode symbol image drawn in place of any symbol that
// cannot be made.

#include "KVIMG_Image.h"
#include "KVPIC_Picture.h"
#include "KVR_Color.h"

#include <cstdint>

using KVPIC_GeometricSymbolIdType = int32_t;

// One row of the table. A drawing program is a run of commands, each an int16 count N and |N|
// points (x, y) in thousandths of the symbol size from its centre, y upwards; N > 0 is an open
// polyline, N < 0 a filled polygon, and a count of 0 ends the program. A one-point command draws
// nothing and only widens the extent the image is sized to.
struct KVPIC_GeometricSymbolInfoType {
    KVPIC_GeometricSymbolIdType Id;
    const int16_t *DrawingProgram;
    const char *Name;
};

int32_t KVPIC_GetNumGeometricSymbols();
const KVPIC_GeometricSymbolInfoType &KVPIC_GetGeometricSymbolByIndex(int32_t GeometricSymbolIndex);
// The index of the first row with the id, or -1.
int32_t KVPIC_GetGeometricSymbolIndexById(int32_t GeometricSymbolId);

// The picture a geometric symbol is drawn as: a halo pass in colour 2, then the shape in colour 1,
// about the given centre in device pixels, everything scaled by the oversampling factor.
class KVPIC_GeometricSymbolPicture : public KVPIC_Picture {
public:
    KVPIC_GeometricSymbolPicture(int32_t aSize, int32_t aLineWidth, int32_t aHaloWidth,
                                 const int16_t *aProgram, KVR_Color aColor1, KVR_Color aColor2,
                                 double aCenterX, double aCenterY, int32_t aOversamplingFactor);
    void RenderPicture(KVPIC_Canvas &canvas) const override;

private:
    int32_t Size;
    int32_t LineWidth;
    int32_t HaloWidth;
    const int16_t *DrawingProgram;
    KVR_Color Color1;
    KVR_Color Color2;
    double CenterX;
    double CenterY;
    int32_t OversamplingFactor;
};

// The symbol image of a geometric symbol (premultiplied 32-bit); the error-mode image for an id the
// table lacks.
KVIMG_Image KVPIC_RenderGeometricSymbolImage(KVPIC_GeometricSymbolIdType aId, int32_t aSize,
                                             int32_t aLineWidth, int32_t aHaloWidth, KVR_Color aColor1,
                                             KVR_Color aColor2, int32_t aAlpha);

// The bitmap "KVPIC_ErrorModeSymbolBitmap" (22 x 22, 24-bit), loaded once and kept.
const KVIMG_Image &KVPIC_GetErrorModeSymbolImage();
