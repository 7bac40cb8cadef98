/*
 * Holds map symbols as cheap values, turns them into images and draws them with their hotspot on a
 * given point. A symbol points to a counted body that copies share, and each setter first gives
 * the symbol a body of its own and drops what was derived from the old attributes. Drawing goes
 * from the body's checksum to a process-wide image cache and renders, loads or recolours only on a
 * miss; a second lookup covers variants in the canvas's drawing colour or turned to a heading.
 * Changing an attribute without clearing the checksum would make a symbol show an outdated image.
 */
#include "KVPIC_Symbol.h"

#include "KVCACHE_Cache.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_ImageTransformations.h"
#include "KVPIC_Canvas.h"
#include "KVPIC_LibrarySymbols.h"
#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_FileUtils.h"
#include "KV_ToString.h"
#include "KV_UnitFactors.h"

#include <cmath>
#include <cstring>

namespace {
const char *const SourceFile = "KVPIC_Symbol.cpp";
// Each tag is hashed ahead of the values, so that a symbol and a set of draw options do not
// produce the same checksum from similar fields.
constexpr uint32_t SymbolChecksumTag = 1782168380u;
constexpr uint32_t DrawOptionsChecksumTag = 3750736651u;
// Also the size that a combined id-and-size text gets when it names no readable size.
constexpr int32_t DefaultLibrarySymbolRequestedSize = 24;
// Side in pixels of the white square that stands for an image-file symbol without a file name.
constexpr int32_t EmptyImageFileSymbolSize = 16;

void AssertRange(int32_t value, int32_t low, int32_t high, const char *text) {
    KV_AssertText(low <= value && value <= high, text, SourceFile);
}

// Used after the range assertions, so that a stored value stays in range even where an assertion
// returns.
int32_t Clamped(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : (value > high ? high : value);
}

// A symbol image and its hotspot in the image's pixels.
struct SymbolImageEntry {
    KVIMG_Image Image{KVIMG_Size(1, 1), 24};
    KV_Point<double> Hotspot;
};

// The process's cache of symbol images, keyed by checksums that are used as the item ids.
class SymbolImageCache : public KVCACHE_CacheBase<KV_UID, SymbolImageEntry> {
public:
    // Nothing is kept on disk; the checksum of an image symbol is built from a memory address,
    // which means nothing to another process.
    SymbolImageCache() : KVCACHE_CacheBase("kvpicsymbolimagecache", DiskPersistence_None, 86400) {}
    int64_t CalculateSizeInCache(const SymbolImageEntry &value) const override {
        // The width is widened before the multiplications. A 24 x 24 image with 32 bits counts as
        // 2304 bytes.
        return static_cast<int64_t>(value.Image.GetWidth()) * value.Image.GetHeight() *
               value.Image.GetBitsPerPixel() / 8;
    }
    KV_UID CalculateItemId(const KV_UID &key) const override { return key; }
};

// Being a function's static, the cache exists for whichever caller comes first, whatever the order
// of start-up. It is not deleted, so it stays usable while other static objects are destroyed.
SymbolImageCache &ImageCache() {
    static SymbolImageCache *cache = new SymbolImageCache;
    return *cache;
}
// Made at start-up, as the caches of the program are.
const SymbolImageCache &ImageCacheAtStartup = ImageCache();

// Counts misses for base symbol images; recoloured or turned variants are not included.
int64_t NumSymbolImagesMade = 0;

// Each axis is resolved on its own, so one may be centred and the other fixed. The halves are
// whole pixels: an image 25 wide is centred at 12.
KV_Point<double> ResolvedHotspot(KV_Point<int32_t> hotspot, const KVIMG_Image &image) {
    return KV_Point<double>(hotspot.x == KVPIC_SymbolHotspotCentre ? image.GetWidth() / 2 : hotspot.x,
                            hotspot.y == KVPIC_SymbolHotspotCentre ? image.GetHeight() / 2 : hotspot.y);
}

// The alpha step and the premultiply step of a library or image-file picture.
KVIMG_Image WithAlphaPremultiplied(KVIMG_Image image, int32_t alpha) {
    // The global alpha goes in first, while the colours are still unpremultiplied; the premultiply
    // step then accounts for it. A 24-bit image gains an alpha channel here, but one with alpha
    // 255 stays at 24 bits and passes through unchanged.
    if (alpha != 255) {
        if (image.GetBitsPerPixel() == 32)
            image.MultiplyByGlobalAlpha(static_cast<uint8_t>(alpha), KVIMG_Image::AlphaNotPremultiplied);
        else
            image = KVIMG_Insure32Bits(image, static_cast<uint8_t>(alpha));
    }
    if (image.GetBitsPerPixel() == 32)
        image.PremultiplyRGBChannelsByAlphaChannel();
    return image;
}
} // namespace

// The shared body behind symbols. Anyone about to change it must hold the only reference, which
// InsureDistinctAndClearCache arranges.
struct KVPIC_SymbolReference {
    // A new body is born with the reference of the symbol that creates it, so constructors do not
    // add one.
    int32_t ReferenceCount = 1;
    KVPIC_SymbolCategoryIdType SymbolCategoryId = KVPIC_SymbolCategoryId_Geometric;
    KVPIC_GeometricSymbolIdType GeometricSymbolId = 0;
    int32_t GeometricSymbolSize = 8;
    int32_t GeometricSymbolLineWidth = 2;
    int32_t GeometricSymbolHaloWidth = 3;
    KV_String LibrarySymbolId = "Marker";
    int32_t LibrarySymbolRequestedSize = DefaultLibrarySymbolRequestedSize;
    KV_FileName SymbolImageFileName;
    // As requested, with the centre marker possibly on either axis; SymbolImageHotspot holds the
    // resolved position.
    KV_Point<int32_t> Hotspot{KVPIC_SymbolHotspotCentre, KVPIC_SymbolHotspotCentre};
    int32_t Alpha = 255;
    bool ShouldRecolor = false;
    KVR_Color RecolorOldColor1 = KVR_Black;
    KVR_Color RecolorOldColor2 = KVR_White;
    // Geometric symbols use the two new colours directly as symbol and halo colour, whatever
    // ShouldRecolor says.
    KVR_Color RecolorNewColor1 = KVR_Black;
    KVR_Color RecolorNewColor2 = KVR_White;
    // Empty until first needed, except for an image symbol, where it is the only source of the
    // picture.
    std::unique_ptr<KVIMG_Image> SymbolImage;
    KV_Point<double> SymbolImageHotspot;
    // The checksum may be read only while this is true; a copied body starts with it false.
    bool ChecksumValid = false;
    KV_UID Checksum;

    KVPIC_SymbolReference() = default;
    // Every attribute; the cached image only for an image symbol, whose image it is.
    KVPIC_SymbolReference(const KVPIC_SymbolReference &o)
        : SymbolCategoryId(o.SymbolCategoryId), GeometricSymbolId(o.GeometricSymbolId),
          GeometricSymbolSize(o.GeometricSymbolSize), GeometricSymbolLineWidth(o.GeometricSymbolLineWidth),
          GeometricSymbolHaloWidth(o.GeometricSymbolHaloWidth), LibrarySymbolId(o.LibrarySymbolId),
          LibrarySymbolRequestedSize(o.LibrarySymbolRequestedSize),
          SymbolImageFileName(o.SymbolImageFileName), Hotspot(o.Hotspot), Alpha(o.Alpha),
          ShouldRecolor(o.ShouldRecolor), RecolorOldColor1(o.RecolorOldColor1),
          RecolorOldColor2(o.RecolorOldColor2), RecolorNewColor1(o.RecolorNewColor1),
          RecolorNewColor2(o.RecolorNewColor2) {
        // The count and checksum are left at their defaults: the copy has one owner, and an image
        // symbol's checksum depends on the address of the new image.
        if (o.SymbolCategoryId == KVPIC_SymbolCategoryId_Internal && o.SymbolImage) {
            SymbolImage = std::make_unique<KVIMG_Image>(*o.SymbolImage);
            SymbolImageHotspot = o.SymbolImageHotspot;
        }
    }
    ~KVPIC_SymbolReference() {
        // A body dies with no references left, or at process end as the default body, whose count
        // starts at a high base.
        KV_AssertText((ReferenceCount == 0) or
                          (ReferenceCount >= KVPIC_Symbol::MinReferenceCount_DefaultSymbolReference),
                      "(ReferenceCount == 0) or (ReferenceCount >= MinReferenceCount_DefaultSymbolReference)",
                      SourceFile);
    }
};

namespace {
// The high starting count means that balanced adding and releasing never reaches 0, so the shared
// default is not deleted. It also makes the default count as shared, so a setter copies it before
// writing.
KVPIC_SymbolReference *DefaultSymbolReference() {
    static KVPIC_SymbolReference *ref = [] {
        auto *r = new KVPIC_SymbolReference;
        r->ReferenceCount = KVPIC_Symbol::MinReferenceCount_DefaultSymbolReference;
        return r;
    }();
    return ref;
}

void AddReference(KVPIC_SymbolReference *ref) {
    ++ref->ReferenceCount;
}

// The caller's pointer may dangle after this, so it must be replaced or abandoned at once.
void Release(KVPIC_SymbolReference *ref) {
    KV_AssertText(ref->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--ref->ReferenceCount == 0)
        delete ref;
}
} // namespace

// Frees a constructor's new body when a range check throws before the constructor completes.
struct NewBodyGuard {
    KVPIC_SymbolReference *Body;
    ~NewBodyGuard() {
        if (Body) {
            // Satisfies the body's destructor, which does not accept the initial count of 1.
            Body->ReferenceCount = 0;
            delete Body;
        }
    }
};

// Draws a symbol in the canvas's current drawing colour, with no turning.
const KVPIC_SymbolDrawOptions KVPIC_SymbolDrawOptions_QueryCanvasForColor = [] {
    KVPIC_SymbolDrawOptions options;
    options.UseDrawingColor = true;
    return options;
}();

void KVPIC_SymbolDrawOptions::SetAlpha(int32_t aAlpha) {
    AssertRange(aAlpha, 0, 255, "(0 <= aAlpha) and (aAlpha <= 255)");
    Alpha = Clamped(aAlpha, 0, 255);
    ChecksumValid = false;
}

void KVPIC_SymbolDrawOptions::SetOpacityInPercent(int32_t aOpacityInPercent) {
    AssertRange(aOpacityInPercent, 0, 100, "(0 <= aOpacityInPercent) and (aOpacityInPercent <= 100)");
    // Integer division rounds down: 50 percent gives 127, and 100 gives exactly 255.
    Alpha = Clamped(aOpacityInPercent, 0, 100) * 255 / 100;
    ChecksumValid = false;
}

// Rounds the heading to the nearest multiple of the increment, halves going up. Adding the
// increment to the doubled heading adds half a step without fractions. With step 10, heading 47
// gives 94 + 10 = 104, halved 52, so 50; heading 358 gives 726, wrapped to 6, halved 3, so 0. Few
// distinct headings mean few turned images in the cache.
void KVPIC_SymbolDrawOptions::UpdateHeadingToUse() {
    // An increment of 0 or below would divide by zero or reverse the rounding, so it counts as 1.
    const int32_t increment = HeadingIncrement > 0 ? HeadingIncrement : 1;
    const double h = KV_Mod360(Heading);
    int32_t t = static_cast<int32_t>(std::trunc(2 * h)) + increment;
    t = ((t % 720) + 720) % 720;
    t = t / 2;
    HeadingToUse = (t / increment) * increment;
    ChecksumValid = false;
}

// Alpha is left out because Draw applies it while painting, so one cached image serves every
// opacity. The drawing colour itself belongs to the canvas and is added to the key by
// GetSymbolAndHotspotToUse.
KV_UID KVPIC_SymbolDrawOptions::GetDisplayTimeSymbolModificationParameterChecksum() const {
    if (!ChecksumValid) {
        KV_Hasher h;
        h << DrawOptionsChecksumTag << UseDrawingColor << HeadingToUse;
        Checksum = h.GetHash();
        ChecksumValid = true;
    }
    return Checksum;
}

// Allocates nothing after the first use; default symbols share one body until one of them is
// changed.
KVPIC_Symbol::KVPIC_Symbol() : Ref(DefaultSymbolReference()) {
    AddReference(Ref);
}

// The id is stored unchecked, while the sizes must lie in their ranges. The two colours are kept
// in the new recolouring colours, where rendering reads them.
KVPIC_Symbol::KVPIC_Symbol(KVPIC_GeometricSymbolIdType aId, int32_t aSize, KVR_Color aColor,
                           KVR_Color aHaloColor, int32_t aLineWidth, int32_t aHaloWidth)
    : Ref(new KVPIC_SymbolReference) {
    NewBodyGuard guard{Ref};
    AssertRange(aSize, 1, 255, "(1 <= aSize) and (aSize <= 255)");
    AssertRange(aLineWidth, 1, 255, "(1 <= aLineWidth) and (aLineWidth <= 255)");
    AssertRange(aHaloWidth, 0, 255, "(0 <= aHaloWidth) and (aHaloWidth <= 255)");
    Ref->SymbolCategoryId = KVPIC_SymbolCategoryId_Geometric;
    Ref->GeometricSymbolId = aId;
    Ref->GeometricSymbolSize = Clamped(aSize, 1, 255);
    Ref->GeometricSymbolLineWidth = Clamped(aLineWidth, 1, 255);
    Ref->GeometricSymbolHaloWidth = Clamped(aHaloWidth, 0, 255);
    Ref->RecolorNewColor1 = aColor;
    Ref->RecolorNewColor2 = aHaloColor;
    // From here the finished symbol owns the body, and its destructor releases it.
    guard.Body = nullptr;
}

// Takes the id literally; a size written inside the text is not split off here.
KVPIC_Symbol::KVPIC_Symbol(const KV_String &aLibrarySymbolId, int32_t aLibrarySymbolRequestedSize,
                           KVR_Color aColor1, KVR_Color aColor2)
    : Ref(new KVPIC_SymbolReference) {
    NewBodyGuard guard{Ref};
    AssertRange(aLibrarySymbolRequestedSize, 1, 255,
                "(1 <= aLibrarySymbolRequestedSize) and (aLibrarySymbolRequestedSize <= 255)");
    Ref->SymbolCategoryId = KVPIC_SymbolCategoryId_Library;
    Ref->LibrarySymbolId = aLibrarySymbolId;
    Ref->LibrarySymbolRequestedSize = Clamped(aLibrarySymbolRequestedSize, 1, 255);
    Ref->RecolorNewColor1 = aColor1;
    Ref->RecolorNewColor2 = aColor2;
    guard.Body = nullptr;
}

KVPIC_Symbol::KVPIC_Symbol(const char *aLibrarySymbolId, int32_t aLibrarySymbolRequestedSize,
                           KVR_Color aColor1, KVR_Color aColor2)
    : KVPIC_Symbol(KV_String(aLibrarySymbolId), aLibrarySymbolRequestedSize, aColor1, aColor2) {}

KVPIC_Symbol::KVPIC_Symbol(const KV_String &aLibrarySymbolIdAndSize, KVR_Color aColor1, KVR_Color aColor2)
    : Ref(new KVPIC_SymbolReference) {
    NewBodyGuard guard{Ref};
    Ref->SymbolCategoryId = KVPIC_SymbolCategoryId_Library;
    DecodeLibrarySymbolIdAndSize(aLibrarySymbolIdAndSize, Ref->LibrarySymbolId,
                                 Ref->LibrarySymbolRequestedSize);
    // Checked after decoding because the text may name any number, such as 0 or 300.
    AssertRange(Ref->LibrarySymbolRequestedSize, 1, 255,
                "(1 <= LibrarySymbolRequestedSize) and (LibrarySymbolRequestedSize <= 255)");
    Ref->LibrarySymbolRequestedSize = Clamped(Ref->LibrarySymbolRequestedSize, 1, 255);
    Ref->RecolorNewColor1 = aColor1;
    Ref->RecolorNewColor2 = aColor2;
    guard.Body = nullptr;
}

KVPIC_Symbol::KVPIC_Symbol(const char *aLibrarySymbolIdAndSize, KVR_Color aColor1, KVR_Color aColor2)
    : KVPIC_Symbol(KV_String(aLibrarySymbolIdAndSize), aColor1, aColor2) {}

// The file is not touched until the image is first needed, so a missing file shows up as the
// error-mode image and not as a failure here.
KVPIC_Symbol::KVPIC_Symbol(const KV_FileName &aSymbolImageFileName, KV_Point<int32_t> aHotspot)
    : Ref(new KVPIC_SymbolReference) {
    Ref->SymbolCategoryId = KVPIC_SymbolCategoryId_ImageFile;
    Ref->SymbolImageFileName = aSymbolImageFileName;
    Ref->Hotspot = aHotspot;
}

KVPIC_Symbol::KVPIC_Symbol(const KVIMG_Image &aImage, KV_Point<int32_t> aHotspot)
    : Ref(new KVPIC_SymbolReference) {
    Ref->SymbolCategoryId = KVPIC_SymbolCategoryId_Internal;
    Ref->Hotspot = aHotspot;
    Ref->SymbolImage = std::make_unique<KVIMG_Image>(aImage);
    // The checksum follows the address of this image and not its pixels, so the pixels must not
    // change through another holder.
    Ref->SymbolImage->InsureDistinct();
    // Resolved at once, as CreateSymbolImage does not handle this category.
    Ref->SymbolImageHotspot = ResolvedHotspot(aHotspot, aImage);
}

// Shares the body and adds a reference of its own; the caller keeps the one it has.
KVPIC_Symbol::KVPIC_Symbol(KVPIC_SymbolReference *aReference) : Ref(aReference) {
    AddReference(Ref);
}

KVPIC_Symbol::KVPIC_Symbol(const KVPIC_Symbol &other) : Ref(other.Ref) {
    AddReference(Ref);
}

KVPIC_Symbol &KVPIC_Symbol::operator=(const KVPIC_Symbol &other) {
    // Adding before releasing keeps the body alive when a symbol with the only reference is
    // assigned to itself.
    AddReference(other.Ref);
    Release(Ref);
    Ref = other.Ref;
    return *this;
}

KVPIC_Symbol::~KVPIC_Symbol() {
    Release(Ref);
}

// Splits at the last dash, so ids may contain dashes themselves. "School Two - 24" gives "School
// Two" and 24, while "Drop-off" has no number after its dash and stays whole with size 24. The
// size is not range-checked here.
void KVPIC_Symbol::DecodeLibrarySymbolIdAndSize(const KV_String &aText, KV_String &aId, int32_t &aSize) {
    aId = aText;
    aSize = DefaultLibrarySymbolRequestedSize;
    const int32_t dash = aText.FindIndexOfLastOccurrence('-');
    if (dash < 0)
        return;
    KV_String sizeText = KV_Strip(aText.Remainder(dash + 1), Strip_Both, ' ');
    // Text from an opening bracket on is ignored, so "Beacon - 24 [x]" still yields 24.
    const int32_t bracket = sizeText.FindIndexOfFirstOccurrence('[');
    if (bracket >= 0)
        sizeText = KV_Strip(sizeText.Left(bracket), Strip_Both, ' ');
    bool error = sizeText.IsEmpty();
    const int32_t size = error ? 0 : KV_StringSubs::StringToInt32(sizeText, error);
    // The outputs already hold the whole text and the default size, which is the answer when no
    // number follows the dash.
    if (error)
        return;
    aId = KV_Strip(aText.Left(dash), Strip_Both, ' ');
    aSize = size;
}

// Meant for a shared body, so the release below lowers the count without deleting. Copying first
// also leaves the symbol intact if the copy throws.
void KVPIC_Symbol::MakeDistinctCopy() {
    KV_AssertText(Ref->ReferenceCount > 1, "Ref->ReferenceCount > 1", SourceFile);
    KVPIC_SymbolReference *copy = new KVPIC_SymbolReference(*Ref);
    Release(Ref);
    Ref = copy;
}

// Must run before any write to the body. Without the copy the change would show in every symbol
// sharing it, and without the clearing the old checksum would find the old image.
void KVPIC_Symbol::InsureDistinctAndClearCache() {
    if (Ref->ReferenceCount >= 2)
        MakeDistinctCopy();
    Ref->ChecksumValid = false;
    // An image symbol's image is the symbol itself, not a cache of it.
    if (Ref->SymbolCategoryId != KVPIC_SymbolCategoryId_Internal)
        Ref->SymbolImage.reset();
}

KVPIC_SymbolCategoryIdType KVPIC_Symbol::GetSymbolCategoryId() const {
    return Ref->SymbolCategoryId;
}
KVPIC_GeometricSymbolIdType KVPIC_Symbol::GetGeometricSymbolId() const {
    return Ref->GeometricSymbolId;
}
int32_t KVPIC_Symbol::GetGeometricSymbolSize() const {
    return Ref->GeometricSymbolSize;
}
int32_t KVPIC_Symbol::GetGeometricSymbolLineWidth() const {
    return Ref->GeometricSymbolLineWidth;
}
int32_t KVPIC_Symbol::GetGeometricSymbolHaloWidth() const {
    return Ref->GeometricSymbolHaloWidth;
}
// The reference leads into the body and is good only until this symbol is changed, reassigned or
// destroyed.
const KV_String &KVPIC_Symbol::GetLibrarySymbolId() const {
    return Ref->LibrarySymbolId;
}
int32_t KVPIC_Symbol::GetLibrarySymbolRequestedSize() const {
    return Ref->LibrarySymbolRequestedSize;
}
const KV_FileName &KVPIC_Symbol::GetSymbolImageFileName() const {
    return Ref->SymbolImageFileName;
}
// Returns the request, which may hold the centre marker instead of a pixel position.
KV_Point<int32_t> KVPIC_Symbol::GetHotspot() const {
    return Ref->Hotspot;
}
int32_t KVPIC_Symbol::GetAlpha() const {
    return Ref->Alpha;
}
bool KVPIC_Symbol::GetShouldRecolor() const {
    return Ref->ShouldRecolor;
}
KVR_Color KVPIC_Symbol::GetRecolorOldColor1() const {
    return Ref->RecolorOldColor1;
}
KVR_Color KVPIC_Symbol::GetRecolorOldColor2() const {
    return Ref->RecolorOldColor2;
}
KVR_Color KVPIC_Symbol::GetRecolorNewColor1() const {
    return Ref->RecolorNewColor1;
}
KVR_Color KVPIC_Symbol::GetRecolorNewColor2() const {
    return Ref->RecolorNewColor2;
}

void KVPIC_Symbol::SetSymbolCategoryId(KVPIC_SymbolCategoryIdType aSymbolCategoryId) {
    InsureDistinctAndClearCache();
    Ref->SymbolCategoryId = aSymbolCategoryId;
}
void KVPIC_Symbol::SetGeometricSymbolId(KVPIC_GeometricSymbolIdType aGeometricSymbolId) {
    InsureDistinctAndClearCache();
    Ref->GeometricSymbolId = aGeometricSymbolId;
}
// The range is checked before the body is copied, so a failed check leaves the symbol and its
// cached image as they were. The other ranged setters keep the same order.
void KVPIC_Symbol::SetGeometricSymbolSize(int32_t aGeometricSymbolSize) {
    AssertRange(aGeometricSymbolSize, 1, 255,
                "(1 <= aGeometricSymbolSize) and (aGeometricSymbolSize <= 255)");
    InsureDistinctAndClearCache();
    Ref->GeometricSymbolSize = Clamped(aGeometricSymbolSize, 1, 255);
}
void KVPIC_Symbol::SetGeometricSymbolLineWidth(int32_t aGeometricSymbolLineWidth) {
    AssertRange(aGeometricSymbolLineWidth, 1, 255,
                "(1 <= aGeometricSymbolLineWidth) and (aGeometricSymbolLineWidth <= 255)");
    InsureDistinctAndClearCache();
    Ref->GeometricSymbolLineWidth = Clamped(aGeometricSymbolLineWidth, 1, 255);
}
void KVPIC_Symbol::SetGeometricSymbolHaloWidth(int32_t aGeometricSymbolHaloWidth) {
    AssertRange(aGeometricSymbolHaloWidth, 0, 255,
                "(0 <= aGeometricSymbolHaloWidth) and (aGeometricSymbolHaloWidth <= 255)");
    InsureDistinctAndClearCache();
    Ref->GeometricSymbolHaloWidth = Clamped(aGeometricSymbolHaloWidth, 0, 255);
}
void KVPIC_Symbol::SetLibrarySymbolId(const KV_String &aLibrarySymbolId) {
    InsureDistinctAndClearCache();
    Ref->LibrarySymbolId = aLibrarySymbolId;
}
void KVPIC_Symbol::SetLibrarySymbolRequestedSize(int32_t aLibrarySymbolRequestedSize) {
    AssertRange(aLibrarySymbolRequestedSize, 1, 255,
                "(1 <= aLibrarySymbolRequestedSize) and (aLibrarySymbolRequestedSize <= 255)");
    InsureDistinctAndClearCache();
    Ref->LibrarySymbolRequestedSize = Clamped(aLibrarySymbolRequestedSize, 1, 255);
}
void KVPIC_Symbol::SetSymbolImageFileName(const KV_FileName &aSymbolImageFileName) {
    InsureDistinctAndClearCache();
    Ref->SymbolImageFileName = aSymbolImageFileName;
}
// Affects image-file and image symbols; a library symbol takes its hotspot from the library, and a
// geometric one is centred.
void KVPIC_Symbol::SetHotspot(KV_Point<int32_t> aHotspot) {
    InsureDistinctAndClearCache();
    Ref->Hotspot = aHotspot;
    // An image symbol's image is not rebuilt, so its resolved hotspot has to be renewed here. The
    // others get theirs when the image is next created.
    if (Ref->SymbolCategoryId == KVPIC_SymbolCategoryId_Internal && Ref->SymbolImage)
        Ref->SymbolImageHotspot = ResolvedHotspot(aHotspot, *Ref->SymbolImage);
}
void KVPIC_Symbol::SetAlpha(int32_t aAlpha) {
    AssertRange(aAlpha, 0, 255, "(0 <= aAlpha) and (aAlpha <= 255)");
    InsureDistinctAndClearCache();
    Ref->Alpha = Clamped(aAlpha, 0, 255);
}
void KVPIC_Symbol::SetOpacityInPercent(int32_t aOpacityInPercent) {
    AssertRange(aOpacityInPercent, 0, 100, "(0 <= aOpacityInPercent) and (aOpacityInPercent <= 100)");
    InsureDistinctAndClearCache();
    Ref->Alpha = Clamped(aOpacityInPercent, 0, 100) * 255 / 100;
}
// Read for image-file symbols only. Library symbols are recoloured whenever their new colours
// differ from black and white.
void KVPIC_Symbol::SetShouldRecolor(bool aShouldRecolor) {
    InsureDistinctAndClearCache();
    Ref->ShouldRecolor = aShouldRecolor;
}
void KVPIC_Symbol::SetRecolorOldColor1(KVR_Color aColor) {
    InsureDistinctAndClearCache();
    Ref->RecolorOldColor1 = aColor;
}
void KVPIC_Symbol::SetRecolorOldColor2(KVR_Color aColor) {
    InsureDistinctAndClearCache();
    Ref->RecolorOldColor2 = aColor;
}
void KVPIC_Symbol::SetRecolorNewColor1(KVR_Color aColor) {
    InsureDistinctAndClearCache();
    Ref->RecolorNewColor1 = aColor;
}
void KVPIC_Symbol::SetRecolorNewColor2(KVR_Color aColor) {
    InsureDistinctAndClearCache();
    Ref->RecolorNewColor2 = aColor;
}
// Sets all five recolouring attributes in one step, with black becoming the first colour and white
// the second.
void KVPIC_Symbol::SetRecoloring(KVR_Color aNewColor1, KVR_Color aNewColor2) {
    InsureDistinctAndClearCache();
    Ref->ShouldRecolor = true;
    Ref->RecolorOldColor1 = KVR_Black;
    Ref->RecolorOldColor2 = KVR_White;
    Ref->RecolorNewColor1 = aNewColor1;
    Ref->RecolorNewColor2 = aNewColor2;
}

// Hashes the category, the alpha and just those attributes that shape the image of that category.
// Thus two geometric symbols that differ only in an unused library id share one cached image. An
// attribute that starts to influence rendering must be added here, or stale images will be found.
KV_Hasher &operator<<(KV_Hasher &h, const KVPIC_Symbol &symbol) {
    const KVPIC_SymbolReference &r = *symbol.GetReference();
    h << SymbolChecksumTag << static_cast<int32_t>(r.SymbolCategoryId) << r.Alpha;
    switch (r.SymbolCategoryId) {
    case KVPIC_SymbolCategoryId_Geometric:
        h << r.GeometricSymbolId << r.GeometricSymbolSize << r.GeometricSymbolLineWidth
          << r.GeometricSymbolHaloWidth << r.RecolorNewColor1 << r.RecolorNewColor2;
        break;
    case KVPIC_SymbolCategoryId_Library:
        h << r.LibrarySymbolId << r.LibrarySymbolRequestedSize << r.RecolorNewColor1 << r.RecolorNewColor2;
        break;
    case KVPIC_SymbolCategoryId_ImageFile:
        h << r.SymbolImageFileName << r.Hotspot << r.ShouldRecolor << r.RecolorOldColor1 << r.RecolorOldColor2
          << r.RecolorNewColor1 << r.RecolorNewColor2;
        break;
    case KVPIC_SymbolCategoryId_Internal:
        // The address stands for the picture, which avoids hashing its pixels. Symbols sharing a
        // body agree, while a separate copy gets another checksum even with equal pixels.
        h << r.Hotspot << static_cast<uint64_t>(reinterpret_cast<uintptr_t>(r.SymbolImage.get()));
        break;
    }
    return h;
}

// Computed on first use and kept in the shared body, so every symbol sharing it benefits, even
// through a const call.
KV_UID KVPIC_Symbol::GetChecksum() const {
    if (!Ref->ChecksumValid) {
        KV_Hasher h;
        h << *this;
        Ref->Checksum = h.GetHash();
        Ref->ChecksumValid = true;
    }
    return Ref->Checksum;
}

KVIMG_Image KVPIC_Symbol::RenderGeometricSymbol() const {
    return KVPIC_RenderGeometricSymbolImage(Ref->GeometricSymbolId, Ref->GeometricSymbolSize,
                                            Ref->GeometricSymbolLineWidth, Ref->GeometricSymbolHaloWidth,
                                            Ref->RecolorNewColor1, Ref->RecolorNewColor2, Ref->Alpha);
}

// Gives the body its image once; later calls return at once until a setter drops it.
void KVPIC_Symbol::InsureSymbolImage() const {
    if (!Ref->SymbolImage)
        CreateSymbolImage();
}

// Fills the body's image from the process-wide cache, or makes it and stores it there. The body
// must have no image yet.
void KVPIC_Symbol::CreateSymbolImage() const {
    KV_AssertText(Ref->SymbolImage == nullptr, "Ref->SymbolImage == nullptr", SourceFile);
    KV_AssertText(Ref->SymbolCategoryId != KVPIC_SymbolCategoryId_Internal,
                  "Ref->SymbolCategoryId != KVPIC_SymbolCategoryId_Internal", SourceFile);
    const KV_UID key = GetChecksum();
    SymbolImageEntry entry;
    if (!ImageCache().GetIfExists(key, entry)) {
        ++NumSymbolImagesMade;
        KV_Point<int32_t> hotspot(KVPIC_SymbolHotspotCentre, KVPIC_SymbolHotspotCentre);
        // The fallback for whatever goes wrong below: an unknown library symbol, a missing file or
        // one that cannot be read. A case replaces it only once its own image is complete.
        entry.Image = KVPIC_GetErrorModeSymbolImage();
        switch (Ref->SymbolCategoryId) {
        case KVPIC_SymbolCategoryId_Geometric:
            entry.Image = RenderGeometricSymbol();
            break;
        case KVPIC_SymbolCategoryId_Library: {
            KVPIC_LibrarySymbolAndSizeImageInfoType info;
            if (KVPIC_GetLibrarySymbolAndSizeImageInfo(Ref->LibrarySymbolId, Ref->LibrarySymbolRequestedSize,
                                                       info)) {
                KVIMG_Image image = info.Image;
                // Library pictures are drawn in black and white, so these two new colours would
                // change nothing and the work is skipped.
                if (Ref->RecolorNewColor1 != KVR_Black || Ref->RecolorNewColor2 != KVR_White)
                    image = KVIMG_Recolor(image, KVR_Black, KVR_White, Ref->RecolorNewColor1,
                                          Ref->RecolorNewColor2);
                entry.Image = WithAlphaPremultiplied(image, Ref->Alpha);
                hotspot = KV_Point<int32_t>(info.HotspotX, info.HotspotY);
            }
            break;
        }
        case KVPIC_SymbolCategoryId_ImageFile:
            // No file name is not an error and gives a plain white square, unlike a name whose
            // file is missing.
            if (Ref->SymbolImageFileName.IsNull()) {
                entry.Image = KVIMG_Image(KVIMG_Size(EmptyImageFileSymbolSize, EmptyImageFileSymbolSize), 24);
                entry.Image.SetToColor(KVR_White);
            } else {
                try {
                    if (KV_FileUtils::FileExists(Ref->SymbolImageFileName)) {
                        KVIMG_Image image = KVIMG_Insure24Or32Bits(
                            KVIMGIO_LoadFromFile(Ref->SymbolImageFileName, KVIMGIO_LoadOption_Alpha,
                                                 KVIMGIO_ImageFormatBestGuess_None));
                        // Recolouring comes before the alpha step, while the pixels still hold the
                        // colours that the old ones are matched with.
                        if (Ref->ShouldRecolor)
                            image = KVIMG_Recolor(image, Ref->RecolorOldColor1, Ref->RecolorOldColor2,
                                                  Ref->RecolorNewColor1, Ref->RecolorNewColor2);
                        entry.Image = WithAlphaPremultiplied(image, Ref->Alpha);
                        // Set last, so the requested hotspot is used only with the picture it was
                        // meant for; the error-mode image stays centred.
                        hotspot = Ref->Hotspot;
                    }
                } catch (...) {
                    // Drawing never stops for a picture that cannot be read: the error-mode image stands in.
                }
            }
            break;
        default:
            break;
        }
        // Resolved against the finished image, since its size was not known earlier.
        entry.Hotspot = ResolvedHotspot(hotspot, entry.Image);
        // The error-mode image is stored like any other, so a failed file is not tried again at
        // each drawing.
        ImageCache().Set(key, entry);
    }
    Ref->SymbolImage = std::make_unique<KVIMG_Image>(entry.Image);
    Ref->SymbolImageHotspot = entry.Hotspot;
}

// Returns the plain symbol image when nothing is modified, and otherwise a cached variant.
// Variants are built from the body's image, which is left untouched, so the same symbol can be
// drawn in many colours and headings.
void KVPIC_Symbol::GetSymbolAndHotspotToUse(KVPIC_Canvas &canvas, const KVPIC_SymbolDrawOptions &aOptions,
                                            KVIMG_Image &aImage, KV_Point<double> &aHotspot) const {
    InsureSymbolImage();
    if (!aOptions.UseDrawingColor && aOptions.HeadingToUse == 0) {
        aImage = *Ref->SymbolImage;
        aHotspot = Ref->SymbolImageHotspot;
        return;
    }
    // Joins what the symbol is with how it is shown, so each pairing has its own cache entry.
    KV_UID key = GetChecksum() ^ aOptions.GetDisplayTimeSymbolModificationParameterChecksum();
    if (aOptions.UseDrawingColor) {
        KV_Hasher h;
        // The options only say that the drawing colour is used; without the colour in the key, a
        // symbol first drawn in red would stay red after a change to blue.
        h << key << canvas.GetDrawingColor();
        key = h.GetHash();
    }
    SymbolImageEntry entry;
    if (!ImageCache().GetIfExists(key, entry)) {
        entry.Image = *Ref->SymbolImage;
        entry.Hotspot = Ref->SymbolImageHotspot;
        if (aOptions.UseDrawingColor) {
            // Colours scaled by alpha would not match the ones to be replaced, so a 32-bit image
            // is unscaled first and scaled again after recolouring.
            const bool premultiplied = entry.Image.GetBitsPerPixel() == 32;
            if (premultiplied)
                entry.Image.ReversePremultiplyRGBChannelsByAlphaChannel();
            // The symbol image already carries the new colours in place of black and white, so those
            // are what the drawing colour and new colour 2 replace.
            const bool distinct = Ref->RecolorNewColor1 != Ref->RecolorNewColor2;
            // For a red symbol with a white halo and a blue drawing colour, red becomes blue and
            // white stays white. With two equal new colours the parts cannot be told apart, so
            // black and white are matched instead.
            entry.Image = KVIMG_Recolor(entry.Image, distinct ? Ref->RecolorNewColor1 : KVR_Black,
                                        distinct ? Ref->RecolorNewColor2 : KVR_White,
                                        canvas.GetDrawingColor(), Ref->RecolorNewColor2);
            if (premultiplied)
                entry.Image.PremultiplyRGBChannelsByAlphaChannel();
        }
        if (aOptions.HeadingToUse != 0) {
            const int32_t W0 = entry.Image.GetWidth(), H0 = entry.Image.GetHeight();
            // Headings run clockwise, as the hotspot formula below shows, hence the negated angle.
            entry.Image = KVIMG_Rotate(entry.Image, -aOptions.HeadingToUse);
            const int32_t W1 = entry.Image.GetWidth(), H1 = entry.Image.GetHeight();
            const KV_Point<double> h0 = entry.Hotspot;
            // A centred hotspot is carried over directly, which avoids a rounding shift. The
            // integer halves match those of ResolvedHotspot.
            if (h0.x == W0 / 2 && h0.y == H0 / 2) {
                entry.Hotspot = KV_Point<double>(W1 / 2, H1 / 2);
            } else {
                // The offset from the image centre, with y turned upwards, is rotated clockwise
                // and measured from the new centre. A 24 x 24 image with its hotspot at the bottom
                // centre (12, 24) has dx 0 and dy -12; at heading 90 that becomes x1 -12 and y1 0,
                // so the new hotspot is (0, 12), the middle of the left edge.
                const double dx = h0.x - W0 * 0.5, dy = H0 - h0.y - H0 * 0.5;
                const double a = aOptions.HeadingToUse * KV_RadiansPerDegree;
                const double x1 = dx * std::cos(a) + dy * std::sin(a);
                const double y1 = -dx * std::sin(a) + dy * std::cos(a);
                entry.Hotspot =
                    KV_Point<double>(std::ceil(W1 * 0.5 + x1 - 0.5), H1 - std::ceil(H1 * 0.5 + y1 - 0.5));
            }
        }
        ImageCache().Set(key, entry);
    }
    aImage = entry.Image;
    aHotspot = entry.Hotspot;
}

// Places the image so that its hotspot falls on aPoint, and leaves the canvas's justification as
// it was.
void KVPIC_Symbol::Draw(KVPIC_Canvas &canvas, KV_Point<double> aPoint,
                        const KVPIC_SymbolDrawOptions &aOptions) const {
    static KVIMG_Image WorkImage(KVIMG_Size(1, 1), 24);
    KV_Point<double> hotspot;
    GetSymbolAndHotspotToUse(canvas, aOptions, WorkImage, hotspot);
    const double f = canvas.GetPseudoPixelHybridFactor();
    const KVPIC_Canvas::HorizontalJustificationType horizontal = canvas.GetHorizontalJustification();
    const KVPIC_Canvas::VerticalJustificationType vertical = canvas.GetVerticalJustification();
    // The position computed below is the image's top left corner, so any other justification would
    // shift the symbol.
    canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Left);
    canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Top);
    // The images made here are premultiplied when they have 32 bits. A 32-bit image given to the
    // constructor is not converted, so it must come premultiplied already.
    KVIMG_ImageDrawOptions options = KVIMG_ImageDrawOptions_IsAlphaPremultiplied;
    // Applied on top of the alpha that is already worked into the image.
    options.ConstantAlpha = static_cast<uint8_t>(Clamped(aOptions.Alpha, 0, 255));
    // The factor scales offset and size alike: with f = 2, a 24 x 24 image with hotspot (12, 12)
    // drawn at (100, 100) starts at (76, 76) and covers 48 x 48.
    canvas.DeviceDraw(WorkImage, KVPIC_Point(aPoint.x - f * hotspot.x, aPoint.y - f * hotspot.y),
                      KVPIC_Size(f * WorkImage.GetWidth(), f * WorkImage.GetHeight()), options);
    canvas.SetHorizontalJustification(horizontal);
    canvas.SetVerticalJustification(vertical);
}

// The box is relative to the symbol's point, with y upwards, given as lower left corner and
// extent. With f = 1, 4 device units per millimetre and a 24 x 24 image whose hotspot is (12, 24),
// it is (-3, 0, 6, 6). It uses the same variant as Draw, so turning a symbol can enlarge it.
KV_Rectangle<double>
KVPIC_Symbol::GetSymbolBoundingBoxInMillimeters(KVPIC_Canvas &canvas,
                                                const KVPIC_SymbolDrawOptions &aOptions) const {
    static KVIMG_Image WorkImage(KVIMG_Size(1, 1), 24);
    KV_Point<double> hotspot;
    GetSymbolAndHotspotToUse(canvas, aOptions, WorkImage, hotspot);
    const double f = canvas.GetPseudoPixelHybridFactor();
    const KVPIC_Size s = canvas.GetCanvasToDeviceLengthConversionFactor();
    const double W = WorkImage.GetWidth(), H = WorkImage.GetHeight();
    return KV_Rectangle<double>(-f * hotspot.x / s.x, -f * (H - hotspot.y) / s.y, f * W / s.x, f * H / s.y);
}

KVPIC_Symbol KVPIC_Symbol::CreateTextSymbol(const KV_String &, char, const KVR_AbstractFont &) {
    return KVPIC_Symbol();
}

namespace {
// Stock geometric symbols are black with a white halo, with line and halo both 1 wide, thinner
// than the body's defaults of 2 and 3.
KVPIC_Symbol Stock(KVPIC_GeometricSymbolIdType id, int32_t size) {
    return KVPIC_Symbol(id, size, KVR_Black, KVR_White, 1, 1);
}
// The text carries both id and size, such as "Siren or Alarm - 24", and is split by
// DecodeLibrarySymbolIdAndSize.
KVPIC_Symbol Stock(const char *library) {
    return KVPIC_Symbol(library, KVR_Black, KVR_White);
}
} // namespace

// Not the same as a default-constructed KVPIC_Symbol, which has size 8 and thicker lines.
KVPIC_Symbol KVPIC_GetDefaultSymbol() {
    return Stock(3, 6);
}
// Shares its geometric id with the large cross; only the size differs.
KVPIC_Symbol KVPIC_GetSmallCrossSymbol() {
    return Stock(17, 2);
}
KVPIC_Symbol KVPIC_GetLargeCrossSymbol() {
    return Stock(17, 8);
}
KVPIC_Symbol KVPIC_GetMediumStarSymbol() {
    return Stock(20, 5);
}
KVPIC_Symbol KVPIC_GetSmallSquareSymbol() {
    return Stock(0, 2);
}
KVPIC_Symbol KVPIC_GetMediumSquareSymbol() {
    return Stock(0, 4);
}
KVPIC_Symbol KVPIC_GetSmallDiamondSymbol() {
    return Stock(4, 2);
}
KVPIC_Symbol KVPIC_GetLargeDiamondSymbol() {
    return Stock(4, 8);
}
KVPIC_Symbol KVPIC_GetMediumTriangleSymbol() {
    return Stock(13, 5);
}
KVPIC_Symbol KVPIC_GetSchoolSymbol() {
    return Stock("School Two - 24");
}
KVPIC_Symbol KVPIC_GetHospitalSymbol() {
    return Stock("Hospital - 24");
}
KVPIC_Symbol KVPIC_GetHelipadSymbol() {
    return Stock("Helipad - 24");
}
KVPIC_Symbol KVPIC_GetLightningSymbol() {
    return Stock("Lightning - 24");
}
KVPIC_Symbol KVPIC_GetNavigationalAidSymbol() {
    return Stock("Beacon - 24");
}
KVPIC_Symbol KVPIC_GetStaticPadSymbol() {
    return Stock("Airplane - 24");
}
KVPIC_Symbol KVPIC_GetSirenSymbol() {
    return Stock("Siren or Alarm - 24");
}

// The count only grows, so comparing two readings tells whether the work between them was served
// from the cache.
int64_t KVPIC_GetNumSymbolImagesMade() {
    return NumSymbolImagesMade;
}
