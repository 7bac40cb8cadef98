#pragma once
// A brush says how an area is filled: a solid colour with an opacity, or a repeating pattern image
// made from one of the built-in geometric patterns, a library pattern bitmap, an image file or an
// image held in memory, optionally staggered, recoloured, made transparent where white and given
// an opacity. Brushes are values over a shared body copied on the first change; the body keeps the
// pattern image once made. Every kind but the in-memory image stores itself in registry folders.

#include "KVIMG_Image.h"
#include "KVR_Color.h"
#include "KV_FileName.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_String.h"

#include <cstdint>
#include <memory>

enum KVPIC_BrushCategoryIdType : int32_t {
    KVPIC_BrushCategoryId_Solid = 0,
    KVPIC_BrushCategoryId_Pattern_Geometric = 1,
    KVPIC_BrushCategoryId_Pattern_Library = 2,
    KVPIC_BrushCategoryId_Pattern_ImageFile = 3,
    KVPIC_BrushCategoryId_Pattern_Internal = 4,
};

enum KVPIC_GeometricPatternIdType : int32_t {
    KVPIC_GeometricPatternId_HorizontalLines = 0,
    KVPIC_GeometricPatternId_VerticalLines = 1,
    KVPIC_GeometricPatternId_CrosshatchedLines = 2,
    KVPIC_GeometricPatternId_ForwardDiagonalLines = 3,
    KVPIC_GeometricPatternId_BackwardDiagonalLines = 4,
    KVPIC_GeometricPatternId_DiagonalCrosshatchedLines = 5,
    KVPIC_GeometricPatternId_Checkerboard = 6,
    KVPIC_GeometricPatternId_RepeatingSquares = 7,
    KVPIC_GeometricPatternId_RepeatingDiamonds = 8,
    KVPIC_GeometricPatternId_RepeatingCircles = 9,
};

enum KVPIC_LibraryBrushIdType : int32_t {
    KVPIC_LibraryBrushId_Mine = 0,
    KVPIC_LibraryBrushId_Cemetery = 1,
    KVPIC_LibraryBrushId_Cemetery2 = 2,
    KVPIC_LibraryBrushId_Forest = 3,
    KVPIC_LibraryBrushId_Forest2 = 4,
    KVPIC_LibraryBrushId_Forest3 = 5,
    KVPIC_LibraryBrushId_Grassland = 6,
    KVPIC_LibraryBrushId_Wetlands = 7,
    KVPIC_LibraryBrushId_Marsh = 8,
    KVPIC_LibraryBrushId_Gravel = 9,
    KVPIC_LibraryBrushId_Gravel2 = 10,
    KVPIC_LibraryBrushId_Gravel3 = 11,
    KVPIC_LibraryBrushId_Sand = 12,
    KVPIC_LibraryBrushId_Earth = 13,
    KVPIC_LibraryBrushId_Alluvial = 14,
    KVPIC_LibraryBrushId_Water = 15,
    KVPIC_LibraryBrushId_Clouds = 16,
    KVPIC_LibraryBrushId_Fire = 17,
};

struct KVPIC_GeometricPatternInfoType {
    int32_t Id;
    const char *Name;
};

struct KVPIC_StaggerScheduleInfoType {
    int32_t Id;
    const char *Name;
};

struct KVPIC_LibraryBrushInfoType {
    int32_t Id;
    const char *ResourceName;
    const char *CollectionName;
    const char *Name;
};

class KVPIC_BrushReference {
public:
    KVPIC_BrushReference() = default;
    // A copy of the attributes (and of an image brush's image) with no pattern image and no
    // references.
    KVPIC_BrushReference(const KVPIC_BrushReference &other);
    KVPIC_BrushReference &operator=(const KVPIC_BrushReference &) = delete;
    virtual ~KVPIC_BrushReference();

    int32_t ReferenceCount = 0;
    int32_t BrushCategoryId = KVPIC_BrushCategoryId_Solid;
    KVR_Color SolidColor = KVR_Color(0, 0, 0);
    int32_t Alpha = 255;
    int32_t GeometricPatternId = KVPIC_GeometricPatternId_ForwardDiagonalLines;
    int32_t GeometricPatternSize = 4;
    int32_t GeometricPatternSpacing_X = 10;
    int32_t GeometricPatternSpacing_Y = 0;
    int32_t LibraryBrushId = KVPIC_LibraryBrushId_Mine;
    KV_FileName PatternImageFileName;
    int32_t StaggerScheduleId = 0;
    bool WhiteIsTransparent = false;
    bool ShouldRecolor = false;
    KVR_Color RecolorOldColor1 = KVR_Color(255, 255, 255);
    KVR_Color RecolorOldColor2 = KVR_Color(0, 0, 0);
    KVR_Color RecolorNewColor1 = KVR_Color(10, 128, 10);
    KVR_Color RecolorNewColor2 = KVR_Color(20, 255, 20);
    // The pattern image once made; for an image brush the image as given.
    std::unique_ptr<KVIMG_Image> PatternImage;
    // The image of an image brush. It is the brush's content, not a cache: copies keep it, so a
    // changed copy can make its pattern image again.
    std::unique_ptr<KVIMG_Image> InternalImage;
};

class KVPIC_Brush {
public:
    // Ranges of the geometric pattern attributes and of the alpha.
    static constexpr int32_t MinGeometricPatternSize = 1;
    static constexpr int32_t MaxGeometricPatternSize = 255;
    static constexpr int32_t MinGeometricPatternSpacing_X = 1;
    static constexpr int32_t MinGeometricPatternSpacing_Y = 0;
    static constexpr int32_t MaxGeometricPatternSpacing = 255;
    static constexpr int32_t MaxAlpha = 255;

    // Solid black, alpha 255.
    KVPIC_Brush();
    KVPIC_Brush(KVR_Color solidColor, int32_t opacityInPercent);
    KVPIC_Brush(KVPIC_GeometricPatternIdType patternId, int32_t size, int32_t spacingX, int32_t spacingY);
    explicit KVPIC_Brush(KVPIC_LibraryBrushIdType libraryBrushId);
    explicit KVPIC_Brush(const KV_FileName &patternImageFileName);
    explicit KVPIC_Brush(const KVIMG_Image &image);
    // Adopts the body.
    explicit KVPIC_Brush(KVPIC_BrushReference *ref);
    KVPIC_Brush(const KVPIC_Brush &other);
    KVPIC_Brush &operator=(const KVPIC_Brush &other);
    ~KVPIC_Brush();

    bool operator==(const KVPIC_Brush &other) const;
    bool operator!=(const KVPIC_Brush &other) const { return !(*this == other); }

    int32_t GetBrushCategoryId() const { return Ref->BrushCategoryId; }
    void SetBrushCategoryId(int32_t categoryId);
    KVR_Color GetSolidColor() const { return Ref->SolidColor; }
    void SetSolidColor(KVR_Color color);
    int32_t GetAlpha() const { return Ref->Alpha; }
    void SetAlpha(int32_t alpha);
    int32_t GetOpacityInPercent() const;
    void SetOpacityInPercent(int32_t percent);
    int32_t GetGeometricPatternId() const { return Ref->GeometricPatternId; }
    void SetGeometricPatternId(int32_t patternId);
    int32_t GetGeometricPatternSize() const { return Ref->GeometricPatternSize; }
    void SetGeometricPatternSize(int32_t size);
    int32_t GetGeometricPatternSpacing_X() const { return Ref->GeometricPatternSpacing_X; }
    void SetGeometricPatternSpacing_X(int32_t spacing);
    int32_t GetGeometricPatternSpacing_Y() const { return Ref->GeometricPatternSpacing_Y; }
    void SetGeometricPatternSpacing_Y(int32_t spacing);
    int32_t GetLibraryBrushId() const { return Ref->LibraryBrushId; }
    void SetLibraryBrushId(int32_t libraryBrushId);
    const KV_FileName &GetPatternImageFileName() const { return Ref->PatternImageFileName; }
    void SetPatternImageFileName(const KV_FileName &fileName);
    int32_t GetStaggerScheduleId() const { return Ref->StaggerScheduleId; }
    void SetStaggerScheduleId(int32_t scheduleId);
    bool GetWhiteIsTransparent() const { return Ref->WhiteIsTransparent; }
    void SetWhiteIsTransparent(bool whiteIsTransparent);
    bool GetShouldRecolor() const { return Ref->ShouldRecolor; }
    void SetShouldRecolor(bool shouldRecolor);
    KVR_Color GetRecolorOldColor1() const { return Ref->RecolorOldColor1; }
    void SetRecolorOldColor1(KVR_Color color);
    KVR_Color GetRecolorOldColor2() const { return Ref->RecolorOldColor2; }
    void SetRecolorOldColor2(KVR_Color color);
    KVR_Color GetRecolorNewColor1() const { return Ref->RecolorNewColor1; }
    void SetRecolorNewColor1(KVR_Color color);
    KVR_Color GetRecolorNewColor2() const { return Ref->RecolorNewColor2; }
    void SetRecolorNewColor2(KVR_Color color);
    // Black to newColor1 and white to newColor2.
    void SetRecoloring(KVR_Color newColor1, KVR_Color newColor2);

    // The pattern image, made at the first request after a change. A 32-bit image is premultiplied
    // and its rows run bottom-up.
    KVIMG_Image GetPatternImage() const;
    KVIMG_Image ProcessPatternImage(KVIMG_Image image) const;
    KVIMG_Image PerformStaggering(KVIMG_Image image) const;
    KVIMG_Image PerformRecoloring(KVIMG_Image image) const;

    // The body, read by the hasher of an image brush (its image's identity).
    const KVPIC_BrushReference *GetReference() const { return Ref; }

private:
    void InsureDistinctAndClearCache();
    void MakeDistinctCopy();
    void Release();
    KVIMG_Image MakePatternImage() const;

    KVPIC_BrushReference *Ref = nullptr;
};

KV_Hasher &operator<<(KV_Hasher &h, const KVPIC_Brush &brush);

int32_t KVPIC_GetNumGeometricPatterns();
const KVPIC_GeometricPatternInfoType &KVPIC_GetGeometricPatternByIndex(int32_t index);
int32_t KVPIC_GetGeometricPatternIndexById(int32_t id);
int32_t KVPIC_GetNumStaggerSchedules();
const KVPIC_StaggerScheduleInfoType &KVPIC_GetStaggerScheduleByIndex(int32_t index);
int32_t KVPIC_GetStaggerScheduleIndexById(int32_t id);
int32_t KVPIC_GetNumLibraryBrushes();
const KVPIC_LibraryBrushInfoType &KVPIC_GetLibraryBrushByIndex(int32_t index);
int32_t KVPIC_GetLibraryBrushIndexById(int32_t id);

// The pattern drawn in place of one that cannot be made.
KVIMG_Image KVPIC_GetErrorModeBrushPatternImage();

void KVPIC_SetBrush(KV_RegistryFolder *folder, const KV_String &key, const KVPIC_Brush &brush);
KVPIC_Brush KVPIC_GetBrush(const KV_RegistryFolder *folder, const KV_String &key,
                           const KVPIC_Brush &defaultBrush);
