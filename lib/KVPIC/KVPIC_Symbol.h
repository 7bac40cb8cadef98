#pragma once
// Point symbols: the small pictures that mark points on maps and plots. A KVPIC_Symbol is a value
// over a shared body (copy on write) of one of four kinds: a geometric shape, a named library
// picture, an image file or an image held in memory, each with a hotspot that lands on the point.
// Every kind is turned once into a raster symbol image kept in the symbol image cache; draw options
// turn it by a rounded heading, recolour it to the canvas's drawing colour and set its opacity, and
// those variants are cached as well.

#include "KVIMG_Image.h"
#include "KVPIC_GeometricSymbol.h"
#include "KVPIC_Types.h"
#include "KVR_Color.h"
#include "KV_FileName.h"
#include "KV_MD4.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>
#include <memory>

class KVPIC_Canvas;
class KVR_AbstractFont;

enum KVPIC_SymbolCategoryIdType : int32_t {
    KVPIC_SymbolCategoryId_Geometric = 0,
    KVPIC_SymbolCategoryId_Library = 1,
    KVPIC_SymbolCategoryId_ImageFile = 2,
    KVPIC_SymbolCategoryId_Internal = 3,
};

// A hotspot coordinate of this value stands for the image's centre.
inline constexpr int32_t KVPIC_SymbolHotspotCentre = -9999;

// How a symbol is drawn at one point: heading (rounded to the increment), recolouring to the
// canvas's drawing colour and opacity.
struct KVPIC_SymbolDrawOptions {
    double Heading = 0;
    int32_t HeadingIncrement = 10;
    bool UseDrawingColor = false;
    int32_t Alpha = 255;
    int32_t HeadingToUse = 0;

    void SetAlpha(int32_t aAlpha);
    void SetOpacityInPercent(int32_t aOpacityInPercent);
    // Rounds Heading to the nearest multiple of HeadingIncrement, halves upwards; 360 becomes 0.
    void UpdateHeadingToUse();
    KV_UID GetDisplayTimeSymbolModificationParameterChecksum() const;

private:
    mutable bool ChecksumValid = false;
    mutable KV_UID Checksum;
};

inline const KVPIC_SymbolDrawOptions KVPIC_SymbolDrawOptions_Default{};
// The default options with UseDrawingColor set: symbols drawn in the canvas's drawing colour.
extern const KVPIC_SymbolDrawOptions KVPIC_SymbolDrawOptions_QueryCanvasForColor;

struct KVPIC_SymbolReference;

class KVPIC_Symbol {
public:
    static constexpr int32_t MinReferenceCount_DefaultSymbolReference = 1000000000;

    KVPIC_Symbol();
    KVPIC_Symbol(KVPIC_GeometricSymbolIdType aId, int32_t aSize, KVR_Color aColor, KVR_Color aHaloColor,
                 int32_t aLineWidth, int32_t aHaloWidth);
    KVPIC_Symbol(const KV_String &aLibrarySymbolId, int32_t aLibrarySymbolRequestedSize, KVR_Color aColor1,
                 KVR_Color aColor2);
    KVPIC_Symbol(const char *aLibrarySymbolId, int32_t aLibrarySymbolRequestedSize, KVR_Color aColor1,
                 KVR_Color aColor2);
    // The text names the library symbol, optionally followed by " - " and a size ("Airplane - 24").
    KVPIC_Symbol(const KV_String &aLibrarySymbolIdAndSize, KVR_Color aColor1, KVR_Color aColor2);
    KVPIC_Symbol(const char *aLibrarySymbolIdAndSize, KVR_Color aColor1, KVR_Color aColor2);
    KVPIC_Symbol(const KV_FileName &aSymbolImageFileName, KV_Point<int32_t> aHotspot);
    KVPIC_Symbol(const KVIMG_Image &aImage, KV_Point<int32_t> aHotspot);
    explicit KVPIC_Symbol(KVPIC_SymbolReference *aReference);
    KVPIC_Symbol(const KVPIC_Symbol &other);
    KVPIC_Symbol &operator=(const KVPIC_Symbol &other);
    ~KVPIC_Symbol();

    KVPIC_SymbolCategoryIdType GetSymbolCategoryId() const;
    KVPIC_GeometricSymbolIdType GetGeometricSymbolId() const;
    int32_t GetGeometricSymbolSize() const;
    int32_t GetGeometricSymbolLineWidth() const;
    int32_t GetGeometricSymbolHaloWidth() const;
    const KV_String &GetLibrarySymbolId() const;
    int32_t GetLibrarySymbolRequestedSize() const;
    const KV_FileName &GetSymbolImageFileName() const;
    KV_Point<int32_t> GetHotspot() const;
    int32_t GetAlpha() const;
    bool GetShouldRecolor() const;
    KVR_Color GetRecolorOldColor1() const;
    KVR_Color GetRecolorOldColor2() const;
    KVR_Color GetRecolorNewColor1() const;
    KVR_Color GetRecolorNewColor2() const;

    // Setters change only what the symbol carries; an image symbol keeps its image.
    void SetSymbolCategoryId(KVPIC_SymbolCategoryIdType aSymbolCategoryId);
    void SetGeometricSymbolId(KVPIC_GeometricSymbolIdType aGeometricSymbolId);
    void SetGeometricSymbolSize(int32_t aGeometricSymbolSize);
    void SetGeometricSymbolLineWidth(int32_t aGeometricSymbolLineWidth);
    void SetGeometricSymbolHaloWidth(int32_t aGeometricSymbolHaloWidth);
    void SetLibrarySymbolId(const KV_String &aLibrarySymbolId);
    void SetLibrarySymbolRequestedSize(int32_t aLibrarySymbolRequestedSize);
    void SetSymbolImageFileName(const KV_FileName &aSymbolImageFileName);
    void SetHotspot(KV_Point<int32_t> aHotspot);
    void SetAlpha(int32_t aAlpha);
    void SetOpacityInPercent(int32_t aOpacityInPercent);
    void SetShouldRecolor(bool aShouldRecolor);
    void SetRecolorOldColor1(KVR_Color aColor);
    void SetRecolorOldColor2(KVR_Color aColor);
    void SetRecolorNewColor1(KVR_Color aColor);
    void SetRecolorNewColor2(KVR_Color aColor);
    // Recolours an image-file symbol's black and white to the two colours.
    void SetRecoloring(KVR_Color aNewColor1, KVR_Color aNewColor2);

    KV_UID GetChecksum() const;
    bool operator==(const KVPIC_Symbol &other) const { return GetChecksum() == other.GetChecksum(); }
    bool operator!=(const KVPIC_Symbol &other) const { return !(*this == other); }

    // Draws at a point in the canvas's device coordinates, the hotspot on the point.
    void Draw(KVPIC_Canvas &canvas, KV_Point<double> aPoint, const KVPIC_SymbolDrawOptions &aOptions) const;
    // The symbol's extent in millimetres relative to its point, y upwards.
    KV_Rectangle<double> GetSymbolBoundingBoxInMillimeters(KVPIC_Canvas &canvas,
                                                           const KVPIC_SymbolDrawOptions &aOptions) const;
    // The image to draw and its hotspot in its pixels, for the options and the canvas's colour.
    void GetSymbolAndHotspotToUse(KVPIC_Canvas &canvas, const KVPIC_SymbolDrawOptions &aOptions,
                                  KVIMG_Image &aImage, KV_Point<double> &aHotspot) const;
    KVIMG_Image RenderGeometricSymbol() const;

    static KVPIC_Symbol CreateTextSymbol(const KV_String &aText, char aChar, const KVR_AbstractFont &aFont);
    // Splits "Name - 24" into the name and the size; without a size suffix the size is 24.
    static void DecodeLibrarySymbolIdAndSize(const KV_String &aText, KV_String &aId, int32_t &aSize);

    const KVPIC_SymbolReference *GetReference() const { return Ref; }

private:
    KVPIC_SymbolReference *Ref;

    void MakeDistinctCopy();
    void InsureDistinctAndClearCache();
    void InsureSymbolImage() const;
    void CreateSymbolImage() const;
};

KV_Hasher &operator<<(KV_Hasher &h, const KVPIC_Symbol &symbol);

// The stock symbols.
KVPIC_Symbol KVPIC_GetDefaultSymbol();
KVPIC_Symbol KVPIC_GetSmallCrossSymbol();
KVPIC_Symbol KVPIC_GetLargeCrossSymbol();
KVPIC_Symbol KVPIC_GetMediumStarSymbol();
KVPIC_Symbol KVPIC_GetSmallSquareSymbol();
KVPIC_Symbol KVPIC_GetMediumSquareSymbol();
KVPIC_Symbol KVPIC_GetSmallDiamondSymbol();
KVPIC_Symbol KVPIC_GetLargeDiamondSymbol();
KVPIC_Symbol KVPIC_GetMediumTriangleSymbol();
KVPIC_Symbol KVPIC_GetSchoolSymbol();
KVPIC_Symbol KVPIC_GetHospitalSymbol();
KVPIC_Symbol KVPIC_GetHelipadSymbol();
KVPIC_Symbol KVPIC_GetLightningSymbol();
KVPIC_Symbol KVPIC_GetNavigationalAidSymbol();
KVPIC_Symbol KVPIC_GetStaticPadSymbol();
KVPIC_Symbol KVPIC_GetSirenSymbol();

// The number of symbol images made (not served from the cache) so far, for tests and benchmarks.
int64_t KVPIC_GetNumSymbolImagesMade();
