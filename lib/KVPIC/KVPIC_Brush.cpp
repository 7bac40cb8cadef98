/*
 * Keeps a brush's settings in a counted body that copies of the brush share until one of them is
 * changed. Each setter first gives its brush a body of its own and drops the cached pattern image,
 * then writes the new value. Equality and hashing look only at the settings that the brush's
 * category uses, and must stay in step with each other. Static tables list the patterns, stagger
 * schedules and library brushes by index and by id. The last part writes a brush to a registry
 * folder and reads it back, bringing stored numbers into range on the way.
 */
#include "KVPIC_Brush.h"

#include "KV_Assert.h"

#include <algorithm>
#include <cstdint>

namespace {

const char *const SourceFile = "lib/KVPIC/KVPIC_Brush";

// A row's position is its index for the ByIndex functions, while brushes hold the Id. Moving a row
// therefore changes indices but not the meaning of existing brushes. The first row also stands in
// for an index out of range.
const KVPIC_GeometricPatternInfoType GeometricPatterns[] = {
    {KVPIC_GeometricPatternId_HorizontalLines, "Horizontal Lines"},
    {KVPIC_GeometricPatternId_VerticalLines, "Vertical Lines"},
    {KVPIC_GeometricPatternId_CrosshatchedLines, "Crosshatched Lines"},
    {KVPIC_GeometricPatternId_ForwardDiagonalLines, "Forward Diagonal Lines"},
    {KVPIC_GeometricPatternId_BackwardDiagonalLines, "Backward Diagonal Lines"},
    {KVPIC_GeometricPatternId_DiagonalCrosshatchedLines, "Diagonal Crosshatched Lines"},
    {KVPIC_GeometricPatternId_Checkerboard, "Checkerboard"},
    {KVPIC_GeometricPatternId_RepeatingSquares, "Repeating Squares"},
    {KVPIC_GeometricPatternId_RepeatingDiamonds, "Repeating Diamonds"},
    {KVPIC_GeometricPatternId_RepeatingCircles, "Repeating Circles"},
};

const KVPIC_StaggerScheduleInfoType StaggerSchedules[] = {
    {0, "None"},
    {1, "0-50 %"},
    {2, "0-75-25-50 %"},
};

const KVPIC_LibraryBrushInfoType LibraryBrushes[] = {
    {KVPIC_LibraryBrushId_Mine, "KVPIC_BrushPattern_Mine", "Map Symbols", "Mine or Quarry"},
    {KVPIC_LibraryBrushId_Cemetery, "KVPIC_BrushPattern_Cemetery", "", "Cemetery"},
    {KVPIC_LibraryBrushId_Cemetery2, "KVPIC_BrushPattern_Cemetery2", "", "Cemetery 2"},
    {KVPIC_LibraryBrushId_Forest, "KVPIC_BrushPattern_Forest", "", "Forest"},
    {KVPIC_LibraryBrushId_Forest2, "KVPIC_BrushPattern_Forest2", "", "Forest 2"},
    {KVPIC_LibraryBrushId_Forest3, "KVPIC_BrushPattern_Forest3", "", "Forest 3"},
    {KVPIC_LibraryBrushId_Grassland, "KVPIC_BrushPattern_Grassland", "", "Grassland"},
    {KVPIC_LibraryBrushId_Wetlands, "KVPIC_BrushPattern_Wetlands", "", "Wetlands"},
    {KVPIC_LibraryBrushId_Marsh, "KVPIC_BrushPattern_Marsh", "", "Marsh"},
    {KVPIC_LibraryBrushId_Gravel, "KVPIC_BrushPattern_Gravel", "", "Gravel"},
    {KVPIC_LibraryBrushId_Gravel2, "KVPIC_BrushPattern_Gravel2", "", "Gravel 2"},
    {KVPIC_LibraryBrushId_Gravel3, "KVPIC_BrushPattern_Gravel3", "", "Gravel 3"},
    {KVPIC_LibraryBrushId_Sand, "KVPIC_BrushPattern_Sand", "", "Sand"},
    {KVPIC_LibraryBrushId_Earth, "KVPIC_BrushPattern_Earth", "", "Earth"},
    {KVPIC_LibraryBrushId_Alluvial, "KVPIC_BrushPattern_Alluvial", "", "Alluvial"},
    {KVPIC_LibraryBrushId_Water, "KVPIC_BrushPattern_Water", "", "Water"},
    {KVPIC_LibraryBrushId_Clouds, "KVPIC_BrushPattern_Clouds", "", "Clouds"},
    {KVPIC_LibraryBrushId_Fire, "KVPIC_BrushPattern_Fire", "", "Fire"},
};

// N is deduced from the array's type, so the counts follow the tables when rows are added or
// removed.
template <class T, int32_t N> constexpr int32_t CountOf(const T (&)[N]) {
    return N;
}

// Searches from the front and gives the position of the first row with this id, or -1 when there
// is none.
template <class T, int32_t N> int32_t IndexById(const T (&table)[N], int32_t id) {
    for (int32_t i = 0; i < N; ++i)
        if (table[i].Id == id)
            return i;
    return -1;
}

// An index out of range is asserted and then answered with row 0, so the reference always names a
// real row. The tables are static, so callers may keep the reference.
template <class T, int32_t N> const T &ByIndex(const T (&table)[N], int32_t index, const char *assertText) {
    const bool inside = 0 <= index && index < N;
    KV_AssertText(inside, assertText, SourceFile);
    return table[inside ? index : 0];
}

// An opacity beyond 0 to 100 percent is the nearest of the two: the alpha stays a byte.
int32_t AlphaFromPercent(int32_t percent) {
    // Multiplies before dividing because integer division drops the fraction: 50 gives 12750 / 100
    // = 127, while 50 / 100 first would give 0.
    return std::clamp(percent, 0, 100) * KVPIC_Brush::MaxAlpha / 100;
}

// A value that failed its range check is still kept inside the range.
int32_t CheckedInRange(int32_t value, int32_t low, int32_t high, const char *assertText) {
    // A size of 300 with limits 1 and 255 is asserted and, if execution goes on, becomes 255.
    KV_AssertText(low <= value && value <= high, assertText, SourceFile);
    return std::clamp(value, low, high);
}

const char *const SizeRangeText = "(1 <= aGeometricPatternSize) and (aGeometricPatternSize <= 255)";
const char *const SpacingXRangeText =
    "(1 <= aGeometricPatternSpacing_X) and (aGeometricPatternSpacing_X <= 255)";
const char *const SpacingYRangeText =
    "(0 <= aGeometricPatternSpacing_Y) and (aGeometricPatternSpacing_Y <= 255)";

} // namespace

// Written out by hand because two members must not be taken over: ReferenceCount, which counts the
// other body's handles, and PatternImage, the cache. A member added to the class has to be added
// here too, or a brush would lose its value when MakeDistinctCopy separates it from its copies.
KVPIC_BrushReference::KVPIC_BrushReference(const KVPIC_BrushReference &other)
    : BrushCategoryId(other.BrushCategoryId), SolidColor(other.SolidColor), Alpha(other.Alpha),
      GeometricPatternId(other.GeometricPatternId), GeometricPatternSize(other.GeometricPatternSize),
      GeometricPatternSpacing_X(other.GeometricPatternSpacing_X),
      GeometricPatternSpacing_Y(other.GeometricPatternSpacing_Y), LibraryBrushId(other.LibraryBrushId),
      PatternImageFileName(other.PatternImageFileName), StaggerScheduleId(other.StaggerScheduleId),
      WhiteIsTransparent(other.WhiteIsTransparent), ShouldRecolor(other.ShouldRecolor),
      RecolorOldColor1(other.RecolorOldColor1), RecolorOldColor2(other.RecolorOldColor2),
      RecolorNewColor1(other.RecolorNewColor1), RecolorNewColor2(other.RecolorNewColor2),
      InternalImage(other.InternalImage ? std::make_unique<KVIMG_Image>(*other.InternalImage) : nullptr) {}

// A body may go only when no handle refers to it; Release sets the count to 0 before deleting.
KVPIC_BrushReference::~KVPIC_BrushReference() {
    KV_AssertText(ReferenceCount == 0, "ReferenceCount == 0", SourceFile);
}

// The constructors that fill in settings delegate to this one. They then write to Ref directly,
// which is sound only because the new body has a single handle and no cached image yet.
KVPIC_Brush::KVPIC_Brush() : Ref(new KVPIC_BrushReference) {
    Ref->ReferenceCount = 1;
}

// The category stays the one a new body starts with. An opacity out of range is clamped without an
// assertion here, unlike in SetOpacityInPercent.
KVPIC_Brush::KVPIC_Brush(KVR_Color solidColor, int32_t opacityInPercent) : KVPIC_Brush() {
    Ref->SolidColor = solidColor;
    Ref->Alpha = AlphaFromPercent(opacityInPercent);
}

// Alpha and the recolouring settings keep their defaults. The size and both spacings are checked
// and clamped, but the pattern id is stored as given.
KVPIC_Brush::KVPIC_Brush(KVPIC_GeometricPatternIdType patternId, int32_t size, int32_t spacingX,
                         int32_t spacingY)
    : KVPIC_Brush() {
    Ref->BrushCategoryId = KVPIC_BrushCategoryId_Pattern_Geometric;
    Ref->GeometricPatternId = patternId;
    Ref->GeometricPatternSize =
        CheckedInRange(size, MinGeometricPatternSize, MaxGeometricPatternSize,
                       "(1 <= GeometricPatternSize) and (GeometricPatternSize <= 255)");
    Ref->GeometricPatternSpacing_X =
        CheckedInRange(spacingX, MinGeometricPatternSpacing_X, MaxGeometricPatternSpacing,
                       "(1 <= GeometricPatternSpacing_X) and (GeometricPatternSpacing_X <= 255)");
    Ref->GeometricPatternSpacing_Y =
        CheckedInRange(spacingY, MinGeometricPatternSpacing_Y, MaxGeometricPatternSpacing,
                       "(0 <= GeometricPatternSpacing_Y) and (GeometricPatternSpacing_Y <= 255)");
}

// The id is not looked up in LibraryBrushes; for one that is not there,
// KVPIC_GetLibraryBrushIndexById gives -1.
KVPIC_Brush::KVPIC_Brush(KVPIC_LibraryBrushIdType libraryBrushId) : KVPIC_Brush() {
    Ref->BrushCategoryId = KVPIC_BrushCategoryId_Pattern_Library;
    Ref->LibraryBrushId = libraryBrushId;
}

// Only the name is kept; the image file is not opened here.
KVPIC_Brush::KVPIC_Brush(const KV_FileName &patternImageFileName) : KVPIC_Brush() {
    Ref->BrushCategoryId = KVPIC_BrushCategoryId_Pattern_ImageFile;
    Ref->PatternImageFileName = patternImageFileName;
}

// The image is kept twice for two purposes. PatternImage is the cache, which any setter clears;
// InternalImage is the lasting source and also what equality and hashing identify the brush by.
KVPIC_Brush::KVPIC_Brush(const KVIMG_Image &image) : KVPIC_Brush() {
    Ref->BrushCategoryId = KVPIC_BrushCategoryId_Pattern_Internal;
    Ref->InternalImage = std::make_unique<KVIMG_Image>(image);
    Ref->PatternImage = std::make_unique<KVIMG_Image>(image);
}

// Joins a body that already exists as one more handle, so ref must not be null. The count is
// raised, not set, and whoever already holds the body keeps their share.
KVPIC_Brush::KVPIC_Brush(KVPIC_BrushReference *ref) : Ref(ref) {
    ++Ref->ReferenceCount;
}

// Copies no settings; the two brushes part when a setter is called on either.
KVPIC_Brush::KVPIC_Brush(const KVPIC_Brush &other) : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}

KVPIC_Brush &KVPIC_Brush::operator=(const KVPIC_Brush &other) {
    // Brushes that already share a body need no work, and self-assignment must not go further:
    // Release would set this same Ref to null, and the line after it would copy that null back.
    if (Ref != other.Ref) {
        ++other.Ref->ReferenceCount;
        Release();
        Ref = other.Ref;
    }
    return *this;
}

KVPIC_Brush::~KVPIC_Brush() {
    Release();
}

// Gives up this handle's share and deletes the body with the last one. Ref is null afterwards, so
// the caller must either assign a new body at once, as operator= does, or be the destructor.
void KVPIC_Brush::Release() {
    KV_AssertText(Ref->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--Ref->ReferenceCount <= 0) {
        // Satisfies the assertion in the body's destructor even if the count had fallen below 0.
        Ref->ReferenceCount = 0;
        delete Ref;
    }
    Ref = nullptr;
}

// Moves this brush onto a private copy of its settings. The body must be shared beforehand: the
// count is lowered without a test for 0, so a sole owner would leave its old body behind
// undeleted.
void KVPIC_Brush::MakeDistinctCopy() {
    KV_AssertText(Ref->ReferenceCount > 1, "Ref->ReferenceCount > 1", SourceFile);
    auto *copy = new KVPIC_BrushReference(*Ref);
    copy->ReferenceCount = 1;
    --Ref->ReferenceCount;
    Ref = copy;
}

// Has to come first in each setter. Without the copy, a change would show in the other brushes
// sharing the body; without the reset, a pattern image made from the old settings would live on.
// With two sharers, the one being changed gets a new body with count 1, and the other keeps the
// old body together with its cache. Ref may point elsewhere afterwards, so a reference to the body
// taken before the call must not be used for the write.
void KVPIC_Brush::InsureDistinctAndClearCache() {
    if (Ref->ReferenceCount > 1)
        MakeDistinctCopy();
    Ref->PatternImage.reset();
}

// Changes the category alone. Settings of the other categories stay in the body and count again
// when the brush is switched back. The value is not checked here.
void KVPIC_Brush::SetBrushCategoryId(int32_t categoryId) {
    InsureDistinctAndClearCache();
    Ref->BrushCategoryId = categoryId;
}

void KVPIC_Brush::SetSolidColor(KVR_Color color) {
    InsureDistinctAndClearCache();
    Ref->SolidColor = color;
}

void KVPIC_Brush::SetAlpha(int32_t alpha) {
    InsureDistinctAndClearCache();
    Ref->Alpha = CheckedInRange(alpha, 0, MaxAlpha, "(0 <= aAlpha) and (aAlpha <= 255)");
}

// Truncates just as the way in does, so a percentage need not come back unchanged: 50 is kept as
// alpha 127 and read as 12700 / 255 = 49. The ends are exact, 0 and 100. Use the alpha where a
// brush must be reproduced exactly.
int32_t KVPIC_Brush::GetOpacityInPercent() const {
    return Ref->Alpha * 100 / MaxAlpha;
}

void KVPIC_Brush::SetOpacityInPercent(int32_t percent) {
    InsureDistinctAndClearCache();
    // The check comes before the conversion so that a bad percentage is reported; AlphaFromPercent
    // alone would clamp it silently.
    Ref->Alpha = AlphaFromPercent(
        CheckedInRange(percent, 0, 100, "(0 <= aOpacityInPercent) and (aOpacityInPercent <= 100)"));
}

void KVPIC_Brush::SetGeometricPatternId(int32_t patternId) {
    InsureDistinctAndClearCache();
    Ref->GeometricPatternId = patternId;
}

void KVPIC_Brush::SetGeometricPatternSize(int32_t size) {
    InsureDistinctAndClearCache();
    Ref->GeometricPatternSize =
        CheckedInRange(size, MinGeometricPatternSize, MaxGeometricPatternSize, SizeRangeText);
}

// The lower limit is 1 here, whereas the Y spacing may also be 0.
void KVPIC_Brush::SetGeometricPatternSpacing_X(int32_t spacing) {
    InsureDistinctAndClearCache();
    Ref->GeometricPatternSpacing_X =
        CheckedInRange(spacing, MinGeometricPatternSpacing_X, MaxGeometricPatternSpacing, SpacingXRangeText);
}

void KVPIC_Brush::SetGeometricPatternSpacing_Y(int32_t spacing) {
    InsureDistinctAndClearCache();
    Ref->GeometricPatternSpacing_Y =
        CheckedInRange(spacing, MinGeometricPatternSpacing_Y, MaxGeometricPatternSpacing, SpacingYRangeText);
}

void KVPIC_Brush::SetLibraryBrushId(int32_t libraryBrushId) {
    InsureDistinctAndClearCache();
    Ref->LibraryBrushId = libraryBrushId;
}

void KVPIC_Brush::SetPatternImageFileName(const KV_FileName &fileName) {
    InsureDistinctAndClearCache();
    Ref->PatternImageFileName = fileName;
}

// Counts in equality and hashing for the pattern categories, but not for a solid brush.
void KVPIC_Brush::SetStaggerScheduleId(int32_t scheduleId) {
    InsureDistinctAndClearCache();
    Ref->StaggerScheduleId = scheduleId;
}

// Only geometric patterns take this into account when brushes are compared or hashed.
void KVPIC_Brush::SetWhiteIsTransparent(bool whiteIsTransparent) {
    InsureDistinctAndClearCache();
    Ref->WhiteIsTransparent = whiteIsTransparent;
}

// Switching recolouring off keeps the four colours, so it can be switched on again without setting
// them anew.
void KVPIC_Brush::SetShouldRecolor(bool shouldRecolor) {
    InsureDistinctAndClearCache();
    Ref->ShouldRecolor = shouldRecolor;
}

void KVPIC_Brush::SetRecolorOldColor1(KVR_Color color) {
    InsureDistinctAndClearCache();
    Ref->RecolorOldColor1 = color;
}

void KVPIC_Brush::SetRecolorOldColor2(KVR_Color color) {
    InsureDistinctAndClearCache();
    Ref->RecolorOldColor2 = color;
}

void KVPIC_Brush::SetRecolorNewColor1(KVR_Color color) {
    InsureDistinctAndClearCache();
    Ref->RecolorNewColor1 = color;
}

void KVPIC_Brush::SetRecolorNewColor2(KVR_Color color) {
    InsureDistinctAndClearCache();
    Ref->RecolorNewColor2 = color;
}

// Sets up a two-colour replacement in one step: black is the old colour for newColor1 and white
// the one for newColor2. It overwrites old colours set earlier and turns recolouring on.
void KVPIC_Brush::SetRecoloring(KVR_Color newColor1, KVR_Color newColor2) {
    InsureDistinctAndClearCache();
    Ref->ShouldRecolor = true;
    Ref->RecolorOldColor1 = KVR_Color(0, 0, 0);
    Ref->RecolorOldColor2 = KVR_Color(255, 255, 255);
    Ref->RecolorNewColor1 = newColor1;
    Ref->RecolorNewColor2 = newColor2;
}

namespace {

// The colours are compared even when recolouring is off in both, so two brushes differing only in
// an unused recolour colour are unequal.
bool SameRecoloring(const KVPIC_BrushReference &a, const KVPIC_BrushReference &b) {
    return a.ShouldRecolor == b.ShouldRecolor && a.RecolorOldColor1 == b.RecolorOldColor1 &&
           a.RecolorOldColor2 == b.RecolorOldColor2 && a.RecolorNewColor1 == b.RecolorNewColor1 &&
           a.RecolorNewColor2 == b.RecolorNewColor2;
}

// Feeds the same five settings that SameRecoloring compares; a setting added to one belongs in the
// other.
void HashRecoloring(KV_Hasher &h, const KVPIC_BrushReference &r) {
    h << r.ShouldRecolor << r.RecolorOldColor1 << r.RecolorOldColor2 << r.RecolorNewColor1
      << r.RecolorNewColor2;
}

// The identity of an image brush's image: the image body it shares.
uint64_t ImageIdentity(const KVPIC_BrushReference &r) {
    if (!r.InternalImage)
        return 0;
    const KVIMG_Image &image = *r.InternalImage;
    // The address of the shared body stands for the image, so pixels are not compared: two bodies
    // with equal pixels count as different images. The number has meaning only while the program
    // runs and must not be stored.
    return reinterpret_cast<uintptr_t>(KVIMG_GetImgDes(image));
}

} // namespace

// Settings that the category does not use are ignored. Two solid brushes with the same colour and
// alpha are equal even if one still carries a geometric pattern size of 5 and the other 9. Sharing
// a body settles the question at once.
bool KVPIC_Brush::operator==(const KVPIC_Brush &other) const {
    const KVPIC_BrushReference &a = *Ref, &b = *other.Ref;
    if (&a == &b)
        return true;
    // After this test both brushes have the same category, so the switch needs to look only at
    // a's.
    if (a.BrushCategoryId != b.BrushCategoryId || a.Alpha != b.Alpha)
        return false;
    switch (a.BrushCategoryId) {
    case KVPIC_BrushCategoryId_Solid:
        return a.SolidColor == b.SolidColor;
    case KVPIC_BrushCategoryId_Pattern_Geometric:
        return a.GeometricPatternId == b.GeometricPatternId &&
               a.GeometricPatternSize == b.GeometricPatternSize &&
               a.GeometricPatternSpacing_X == b.GeometricPatternSpacing_X &&
               a.GeometricPatternSpacing_Y == b.GeometricPatternSpacing_Y &&
               a.StaggerScheduleId == b.StaggerScheduleId && a.WhiteIsTransparent == b.WhiteIsTransparent &&
               SameRecoloring(a, b);
    case KVPIC_BrushCategoryId_Pattern_Library:
        return a.LibraryBrushId == b.LibraryBrushId && a.StaggerScheduleId == b.StaggerScheduleId &&
               SameRecoloring(a, b);
    case KVPIC_BrushCategoryId_Pattern_ImageFile:
        return a.PatternImageFileName == b.PatternImageFileName &&
               a.StaggerScheduleId == b.StaggerScheduleId && SameRecoloring(a, b);
    case KVPIC_BrushCategoryId_Pattern_Internal:
        return ImageIdentity(a) == ImageIdentity(b) && a.StaggerScheduleId == b.StaggerScheduleId;
    // For a category not listed here, matching category and alpha are enough.
    default:
        return true;
    }
}

// Equal brushes must give equal hashes, so each case feeds only settings that operator== compares
// for that category. Hashing an ignored one, such as the solid colour of a library brush, would
// let equal brushes hash differently and be missed in a lookup.
KV_Hasher &operator<<(KV_Hasher &h, const KVPIC_Brush &brush) {
    const KVPIC_BrushReference &r = *brush.GetReference();
    h << r.BrushCategoryId << r.Alpha;
    switch (r.BrushCategoryId) {
    case KVPIC_BrushCategoryId_Solid:
        h << r.SolidColor;
        break;
    case KVPIC_BrushCategoryId_Pattern_Geometric:
        h << r.GeometricPatternId << r.GeometricPatternSize << r.GeometricPatternSpacing_X
          << r.GeometricPatternSpacing_Y << r.StaggerScheduleId << r.WhiteIsTransparent;
        HashRecoloring(h, r);
        break;
    case KVPIC_BrushCategoryId_Pattern_Library:
        h << r.LibraryBrushId << r.StaggerScheduleId;
        HashRecoloring(h, r);
        break;
    case KVPIC_BrushCategoryId_Pattern_ImageFile:
        h << r.PatternImageFileName << r.StaggerScheduleId;
        HashRecoloring(h, r);
        break;
    case KVPIC_BrushCategoryId_Pattern_Internal:
        h << ImageIdentity(r) << r.StaggerScheduleId;
        break;
    default:
        break;
    }
    return h;
}

int32_t KVPIC_GetNumGeometricPatterns() {
    return CountOf(GeometricPatterns);
}

const KVPIC_GeometricPatternInfoType &KVPIC_GetGeometricPatternByIndex(int32_t index) {
    return ByIndex(GeometricPatterns, index,
                   "(0 <= GeometricPatternIndex) and (GeometricPatternIndex < NumGeometricPatternes)");
}

// Gives -1 for an unknown id. Test for it before calling KVPIC_GetGeometricPatternByIndex, which
// would assert and answer with the first pattern.
int32_t KVPIC_GetGeometricPatternIndexById(int32_t id) {
    return IndexById(GeometricPatterns, id);
}

int32_t KVPIC_GetNumStaggerSchedules() {
    return CountOf(StaggerSchedules);
}

const KVPIC_StaggerScheduleInfoType &KVPIC_GetStaggerScheduleByIndex(int32_t index) {
    return ByIndex(StaggerSchedules, index,
                   "(0 <= StaggerScheduleIndex) and (StaggerScheduleIndex < NumStaggerSchedulees)");
}

int32_t KVPIC_GetStaggerScheduleIndexById(int32_t id) {
    return IndexById(StaggerSchedules, id);
}

int32_t KVPIC_GetNumLibraryBrushes() {
    return CountOf(LibraryBrushes);
}

// Like the other two ByIndex functions, gives the first row after asserting when the index is out
// of range.
const KVPIC_LibraryBrushInfoType &KVPIC_GetLibraryBrushByIndex(int32_t index) {
    return ByIndex(LibraryBrushes, index,
                   "(0 <= LibraryBrushIndex) and (LibraryBrushIndex < NumLibraryBrushes)");
}

int32_t KVPIC_GetLibraryBrushIndexById(int32_t id) {
    return IndexById(LibraryBrushes, id);
}

namespace {

// These names are the stored format: if one is changed, values already stored under the old name
// are no longer found.
const char *const CategoryKey = "Category";
const char *const SolidColorKey = "SolidColor";
const char *const AlphaKey = "Alpha";
const char *const GeometricPatternIdKey = "GeometricPatternId";
const char *const GeometricPatternSizeKey = "GeometricPatternSize";
const char *const GeometricPatternSpacingXKey = "GeometricPatternSpacing_X";
const char *const GeometricPatternSpacingYKey = "GeometricPatternSpacing_Y";
const char *const LibraryBrushIdKey = "LibraryBrushId";
const char *const PatternImageFileNameKey = "PatternImageFileName";
const char *const StaggerScheduleIdKey = "StaggerScheduleId";
const char *const WhiteIsTransparentKey = "WhiteIsTransparent";
const char *const ShouldRecolorKey = "ShouldRecolor";
const char *const RecolorOldColor1Key = "RecolorOldColor1";
const char *const RecolorOldColor2Key = "RecolorOldColor2";
const char *const RecolorNewColor1Key = "RecolorNewColor1";
const char *const RecolorNewColor2Key = "RecolorNewColor2";

// A stored integer brought into the range that its setter accepts.
int32_t StoredInRange(const KV_RegistryFolder *folder, const char *key, int32_t defaultValue, int32_t low,
                      int32_t high) {
    // Clamped before the setter sees it, so an odd stored number does not set off the setter's
    // assertion: a stored size of 300 quietly becomes 255.
    return std::clamp(KV_GetInt32(folder, key, defaultValue), low, high);
}

} // namespace

// Writes the settings of all categories, not just those in use, so that a brush read back can
// still be switched to another category with its settings intact. An image brush may not be
// passed, since there is no key for its image.
void KVPIC_SetBrush(KV_RegistryFolder *folder, const KV_String &key, const KVPIC_Brush &brush) {
    KV_AssertText(brush.GetBrushCategoryId() != KVPIC_BrushCategoryId_Pattern_Internal,
                  "Value.GetBrushCategoryId() != KVPIC_BrushCategoryId_Pattern_Internal", SourceFile);
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetInt32(sub, CategoryKey, brush.GetBrushCategoryId());
    KVR_SetColor(sub, SolidColorKey, brush.GetSolidColor());
    // The alpha itself is stored, not the percentage, so nothing is lost to rounding.
    KV_SetInt32(sub, AlphaKey, brush.GetAlpha());
    KV_SetInt32(sub, GeometricPatternIdKey, brush.GetGeometricPatternId());
    KV_SetInt32(sub, GeometricPatternSizeKey, brush.GetGeometricPatternSize());
    KV_SetInt32(sub, GeometricPatternSpacingXKey, brush.GetGeometricPatternSpacing_X());
    KV_SetInt32(sub, GeometricPatternSpacingYKey, brush.GetGeometricPatternSpacing_Y());
    KV_SetInt32(sub, LibraryBrushIdKey, brush.GetLibraryBrushId());
    KV_SetFileName(sub, PatternImageFileNameKey, brush.GetPatternImageFileName());
    KV_SetInt32(sub, StaggerScheduleIdKey, brush.GetStaggerScheduleId());
    KV_SetBool(sub, WhiteIsTransparentKey, brush.GetWhiteIsTransparent());
    KV_SetBool(sub, ShouldRecolorKey, brush.GetShouldRecolor());
    KVR_SetColor(sub, RecolorOldColor1Key, brush.GetRecolorOldColor1());
    KVR_SetColor(sub, RecolorOldColor2Key, brush.GetRecolorOldColor2());
    KVR_SetColor(sub, RecolorNewColor1Key, brush.GetRecolorNewColor1());
    KVR_SetColor(sub, RecolorNewColor2Key, brush.GetRecolorNewColor2());
}

// Gives defaultBrush as a whole when the key has no folder or the category is not one that can be
// stored. Otherwise the brush is built setting by setting from the folder.
KVPIC_Brush KVPIC_GetBrush(const KV_RegistryFolder *folder, const KV_String &key,
                           const KVPIC_Brush &defaultBrush) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (sub == nullptr)
        return defaultBrush;
    // Supplies the fallback for single settings, so a value absent from an existing folder comes
    // from a plain new body and not from defaultBrush. It lives on the stack and must not be
    // wrapped in a KVPIC_Brush, whose Release would try to delete it.
    const KVPIC_BrushReference defaults;
    const int32_t category = KV_GetInt32(sub, CategoryKey, defaults.BrushCategoryId);
    // An image brush is never stored: its image is not in the folder.
    if (category < KVPIC_BrushCategoryId_Solid || category > KVPIC_BrushCategoryId_Pattern_ImageFile)
        return defaultBrush;
    // Being the sole owner of its body, this brush is changed in place by the setters below,
    // without further copies.
    KVPIC_Brush brush;
    brush.SetBrushCategoryId(category);
    brush.SetSolidColor(KVR_GetColor(sub, SolidColorKey, defaults.SolidColor));
    brush.SetAlpha(StoredInRange(sub, AlphaKey, defaults.Alpha, 0, KVPIC_Brush::MaxAlpha));
    // Ids are taken as stored, with no clamping: the nearest valid id would be a different
    // pattern, not a close one.
    brush.SetGeometricPatternId(KV_GetInt32(sub, GeometricPatternIdKey, defaults.GeometricPatternId));
    brush.SetGeometricPatternSize(StoredInRange(sub, GeometricPatternSizeKey, defaults.GeometricPatternSize,
                                                KVPIC_Brush::MinGeometricPatternSize,
                                                KVPIC_Brush::MaxGeometricPatternSize));
    brush.SetGeometricPatternSpacing_X(
        StoredInRange(sub, GeometricPatternSpacingXKey, defaults.GeometricPatternSpacing_X,
                      KVPIC_Brush::MinGeometricPatternSpacing_X, KVPIC_Brush::MaxGeometricPatternSpacing));
    brush.SetGeometricPatternSpacing_Y(
        StoredInRange(sub, GeometricPatternSpacingYKey, defaults.GeometricPatternSpacing_Y,
                      KVPIC_Brush::MinGeometricPatternSpacing_Y, KVPIC_Brush::MaxGeometricPatternSpacing));
    brush.SetLibraryBrushId(KV_GetInt32(sub, LibraryBrushIdKey, defaults.LibraryBrushId));
    brush.SetPatternImageFileName(
        KV_GetFileName(sub, PatternImageFileNameKey, defaults.PatternImageFileName));
    brush.SetStaggerScheduleId(KV_GetInt32(sub, StaggerScheduleIdKey, defaults.StaggerScheduleId));
    brush.SetWhiteIsTransparent(KV_GetBool(sub, WhiteIsTransparentKey, defaults.WhiteIsTransparent));
    brush.SetShouldRecolor(KV_GetBool(sub, ShouldRecolorKey, defaults.ShouldRecolor));
    // The colours are set one at a time because SetRecoloring would turn recolouring on and
    // replace the stored old colours with black and white.
    brush.SetRecolorOldColor1(KVR_GetColor(sub, RecolorOldColor1Key, defaults.RecolorOldColor1));
    brush.SetRecolorOldColor2(KVR_GetColor(sub, RecolorOldColor2Key, defaults.RecolorOldColor2));
    brush.SetRecolorNewColor1(KVR_GetColor(sub, RecolorNewColor1Key, defaults.RecolorNewColor1));
    brush.SetRecolorNewColor2(KVR_GetColor(sub, RecolorNewColor2Key, defaults.RecolorNewColor2));
    return brush;
}
