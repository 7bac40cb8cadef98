/*
 * Implements a copy-on-write raster image on top of the imaging kit and GDI. A KVIMG_Image is a
 * handle on a counted ImageRef, which owns the kit descriptor and frees it when the last handle
 * goes. Pixel memory comes from the section callbacks registered in VictorInitialize, so scan
 * lines, kit calls and Draw work on one buffer. Writing methods pass through InsureDistinct first,
 * except PutRow and PutColumn, and except Draw, which alters the shared pixels for a moment and
 * restores them. Failures go to KVIMG_VictorErrorCheck or RequireOrRaise, and the code after them
 * counts on a failed check not returning.
 */
#include "KVIMG_Image.h"

#include "KVIMG_VictorErrorCheck.h"

#include "KVLOW_WINGDI.h"
#include "KV_Assert.h"
#include "KV_Quick32BitHash.h"
#include "KV_StackTrace.h"

#include "imgkit.h"
#include "w32_gdi_functions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr const char *SourceFile = "lib/KVIMG/KVIMG_Image";
constexpr double MetersPerInch = 0.0254;

// Every image's pixels live in a DIB section of the graphics layer, so that the same pixels can be
// handed to the kit, read and written directly, and drawn with GDI.
void *CreateSection(void *, const IMGKIT_BITMAPINFOHEADER *header, uint8_t **bits) {
    // The kit's header is reinterpreted as GDI's own type below, so the two must agree; the build
    // stops if their sizes differ.
    static_assert(sizeof(IMGKIT_BITMAPINFOHEADER) == sizeof(BITMAPINFOHEADER));
    void *pixels = nullptr;
    // The header is followed by its colour table, as in a BITMAPINFO.
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO *>(header), DIB_RGB_COLORS,
                                      &pixels, nullptr, 0);
    // Success needs both a handle and a pixel pointer. A bitmap without pixels is deleted here,
    // because the null return leaves the caller no handle to release.
    if (!bitmap || !pixels) {
        if (bitmap)
            DeleteObject(bitmap);
        return nullptr;
    }
    // The clear covers biSizeImage bytes, so the header must carry the padded size of all rows. An
    // uncompressed DIB header may also hold 0 there, and then nothing would be cleared.
    std::memset(pixels, 0, header->biSizeImage);
    *bits = static_cast<uint8_t *>(pixels);
    return bitmap;
}

// Takes the handle that CreateSection returned. The pixel memory belongs to the bitmap, so
// pointers into the image end with this call.
void DestroySection(void *, void *handle) {
    DeleteObject(static_cast<HBITMAP>(handle));
}

void SetSectionColors(void *, void *handle, const IMGKIT_RGBQUAD *colors, int n) {
    // SetDIBColorTable changes the DIB section that is selected into a device context, so a memory
    // context is made just for this call. If none can be had, the colours stay as they were.
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return;
    // A bitmap can be selected into only one context at a time, so it is swapped out again before
    // the context is deleted; otherwise a later SelectObject in Draw would fail.
    HGDIOBJ old = SelectObject(dc, static_cast<HBITMAP>(handle));
    SetDIBColorTable(dc, 0, UINT(n), reinterpret_cast<const RGBQUAD *>(colors));
    SelectObject(dc, old);
    DeleteDC(dc);
}

// The kit is started before any image exists and stopped at process exit.
struct KitLifetime {
    KitLifetime() { VictorInitialize(); }
    ~KitLifetime() { VictorDeinitialize(); }
} TheKit;

// A macro rather than a function, so that __LINE__ is the line of the failed check.
#define RequireOrRaise(condition, text, code)                                                                \
    KVIMG_CheckPrecondition(condition, text, SourceFile, __LINE__, code)

} // namespace

int VictorInitialize() {
    const IMGKIT_SECTION_ALLOCATOR allocator{CreateSection, DestroySection, SetSectionColors, nullptr};
    return imgkit_initialize(&allocator);
}

int VictorDeinitialize() {
    return imgkit_deinitialize();
}

// ---------------------------------------------------------------------------------------------

class ImageRef {
public:
    ImageRef() = default;
    // Two bodies with the same descriptor would free the kit image twice, so bodies are passed
    // around by pointer only.
    ImageRef(const ImageRef &) = delete;
    ImageRef &operator=(const ImageRef &) = delete;
    ~ImageRef() { imgkit_freeimage(&ImgDes); }

    int32_t GetReferenceCount() const { return ReferenceCount; }
    void IncrementReferenceCount() { ++ReferenceCount; }
    // True when the body is no longer referred to (and has been deleted).
    static void DecrementReferenceCount(ImageRef *ref) {
        KV_Assert(ref->ReferenceCount > 0, SourceFile);
        // The last release deletes the body, so a caller must not touch ref afterwards unless it
        // holds another reference.
        if (--ref->ReferenceCount <= 0)
            delete ref;
    }

    // These three read the kit's bitmap header, so they need a descriptor that was allocated or
    // adopted successfully.
    int32_t GetWidth() const { return ImgDes.bmh->biWidth; }
    int32_t GetHeight() const { return ImgDes.bmh->biHeight; }
    int32_t GetBitsPerPixel() const { return ImgDes.bmh->biBitCount; }

    IMGKIT_IMAGE ImgDes;

private:
    // A new body starts at 0 and its first handle raises it to 1. It is a plain integer, so
    // handles on one body must not be copied or released from several threads at once.
    int32_t ReferenceCount = 0;
};

// ---------------------------------------------------------------------------------------------

KVIMG_Palette::KVIMG_Palette(int32_t NumColors) {
    KV_Assert(KVIMG_Palette::IsLegalNumColors(NumColors), SourceFile);
    // An illegal count is clamped to the nearest legal one, so the palette has a usable length in
    // any case: 1 becomes 2 and 300 becomes 256.
    Colors.SetLength(NumColors < 2 ? 2 : (NumColors > 256 ? 256 : NumColors), KVR_Black);
}

void KVIMG_Palette::SetNumColors(int32_t NumColors) {
    KV_Assert(KVIMG_Palette::IsLegalNumColors(NumColors), SourceFile);
    // Unlike the constructor, this does not clamp: an illegal count leaves the palette as it was.
    if (IsLegalNumColors(NumColors))
        Colors.SetLength(NumColors, KVR_Black);
}

bool KVIMG_Palette::operator==(const KVIMG_Palette &other) const {
    if (GetNumColors() != other.GetNumColors())
        return false;
    for (int32_t i = 0; i < GetNumColors(); ++i)
        if (Colors[i] != other.Colors[i])
            return false;
    return true;
}

KV_Hasher &operator<<(KV_Hasher &h, const KVIMG_Palette &palette) {
    // The count goes in first, so that the colours cannot run together with whatever is hashed
    // after them.
    h << int32_t(palette.GetNumColors());
    for (int32_t i = 0; i < palette.GetNumColors(); ++i)
        h << palette[i];
    return h;
}

// ---------------------------------------------------------------------------------------------

KVIMG_Image::KVIMG_Image(KVIMG_Size Size, int32_t BitsPerPixel) : Ref(nullptr) {
    KV_Assert((Size.x > 0) and (Size.y > 0), SourceFile);
    KV_Assert((BitsPerPixel == 32) or (BitsPerPixel == 24) or (BitsPerPixel == 8) or (BitsPerPixel == 1),
              SourceFile);
    auto *ref = new ImageRef;
    const int rc = imgkit_allocimage(&ref->ImgDes, Size.x, Size.y, BitsPerPixel);
    // A constructor that throws does not get its destructor run, so the body must be deleted here
    // before the error is raised.
    if (rc != 0) {
        delete ref;
        KVIMG_VictorErrorCheck(rc);
    }
    Ref = ref;
    Ref->IncrementReferenceCount();
}

KVIMG_Image::KVIMG_Image(ImageRef *ref) : Ref(ref) {
    // This handle must be the first one on the body; it brings the count from 0 to 1.
    // AdoptKitImage depends on that.
    KV_Assert(Ref->GetReferenceCount() == 0, SourceFile);
    Ref->IncrementReferenceCount();
}

KVIMG_Image::KVIMG_Image(const KVIMG_Image &other) : Ref(other.Ref) {
    Ref->IncrementReferenceCount();
}

KVIMG_Image &KVIMG_Image::operator=(const KVIMG_Image &other) {
    // The new body is retained before the old one is released. In a self-assignment with a count
    // of 1 the count goes 1, 2, 1; the other order would reach 0 and delete the body still in use.
    other.Ref->IncrementReferenceCount();
    ImageRef *old = Ref;
    Ref = other.Ref;
    ImageRef::DecrementReferenceCount(old);
    return *this;
}

KVIMG_Image::~KVIMG_Image() {
    ImageRef::DecrementReferenceCount(Ref);
}

KVIMG_Image KVIMG_Image::AdoptKitImage(IMGKIT_IMAGE &kitImage) {
    // Ownership passes to this function even on failure: an incomplete image is freed before the
    // error is raised, so the caller has nothing left to release.
    if (!kitImage.bmh || !kitImage.ibuff) {
        imgkit_freeimage(&kitImage);
        KVIMG_VictorErrorCheck(IMGKIT_BAD_IMAGE);
    }
    auto *ref = new ImageRef;
    ref->ImgDes = kitImage;
    // Clearing the caller's descriptor leaves the new body as the sole owner; a later free through
    // the old descriptor would otherwise release the same pixels.
    kitImage = IMGKIT_IMAGE{};
    return KVIMG_Image(ref);
}

uint32_t KVIMG_Image::GetQuick32BitHash() const {
    // Hashes the address of the body, in step with operator==, which compares bodies. A write that
    // makes the body distinct therefore changes the hash, so an image used as a key must not be
    // modified.
    return KV_Quick32BitHash(static_cast<const void *>(Ref));
}

int32_t KVIMG_Image::GetReferenceCount() const {
    return Ref->GetReferenceCount();
}

void KVIMG_Image::MakeDistinct() {
    // Expects a shared body. Callers that do not know whether it is shared use InsureDistinct,
    // which skips the copy when this is the only handle.
    KV_Assert(Ref->GetReferenceCount() > 1, SourceFile);
    auto *fresh = new ImageRef;
    // The copy is completed before Ref changes, so a failure deletes only the fresh body and this
    // handle keeps its old one.
    int rc = imgkit_allocimage(&fresh->ImgDes, Ref->GetWidth(), Ref->GetHeight(), Ref->GetBitsPerPixel());
    if (rc == 0)
        rc = imgkit_copyimage(&Ref->ImgDes, &fresh->ImgDes);
    if (rc != 0) {
        delete fresh;
        KVIMG_VictorErrorCheck(rc);
    }
    ImageRef *old = Ref;
    Ref = fresh;
    Ref->IncrementReferenceCount();
    ImageRef::DecrementReferenceCount(old);
    KV_Assert(Ref->GetReferenceCount() == 1, SourceFile);
}

void KVIMG_Image::InsureDistinct() {
    if (Ref->GetReferenceCount() >= 2)
        MakeDistinct();
}

IMGKIT_IMAGE *KVIMG_GetImgDes(KVIMG_Image &image) {
    // Passing a non-const image selects this overload and may copy all the pixels. Code that only
    // reads should pass a const image to get the one below.
    image.InsureDistinct();
    return &image.Ref->ImgDes;
}

const IMGKIT_IMAGE *KVIMG_GetImgDes(const KVIMG_Image &image) {
    return &image.Ref->ImgDes;
}

int32_t KVIMG_Image::GetWidth() const {
    return Ref->GetWidth();
}
int32_t KVIMG_Image::GetHeight() const {
    return Ref->GetHeight();
}
int32_t KVIMG_Image::GetBitsPerPixel() const {
    return Ref->GetBitsPerPixel();
}
bool KVIMG_Image::IsPaletteImage() const {
    return GetBitsPerPixel() <= 8 && Ref->ImgDes.palette != nullptr;
}

KVIMG_Palette KVIMG_Image::GetPalette() const {
    const IMGKIT_IMAGE &d = Ref->ImgDes;
    const int32_t NumColors = d.colors;
    RequireOrRaise(IsPaletteImage(), "IsPaletteImage()", IMGKIT_NO_PALETTE);
    RequireOrRaise(KVIMG_Palette::IsLegalNumColors(NumColors), "KVIMG_Palette::IsLegalNumColors (NumColors)",
                   IMGKIT_TOO_MANY_COLORS);
    RequireOrRaise(d.palette != nullptr, "ImgDes->palette", IMGKIT_NO_PALETTE);
    // The descriptor's colour count is not tied to the depth here, so the loop also stops at the
    // table's size: 2 entries for 1 bit, 256 for 8 bits.
    const int32_t cap = 1 << GetBitsPerPixel();
    KVIMG_Palette palette(NumColors);
    for (int32_t i = 0; i < NumColors && i < cap; ++i)
        palette[i] = KVR_Color(d.palette[i].rgbRed, d.palette[i].rgbGreen, d.palette[i].rgbBlue);
    return palette;
}

double KVIMG_Image::GetResolutionInPixelsPerInch() const {
    return Ref->ImgDes.bmh->biXPelsPerMeter * MetersPerInch;
}

void KVIMG_Image::SetResolutionInPixelsPerInch(double pixelsPerInch) {
    // Pixels per metre are whole numbers in the image's header.
    const double perMeter = pixelsPerInch > 0 ? std::round(pixelsPerInch / MetersPerInch) : 0.0;
    // The cap comes before the cast, since converting a double beyond the int32_t range is
    // undefined.
    const auto value = static_cast<int32_t>(std::min(perMeter, double(INT32_MAX)));
    InsureDistinct();
    KVIMG_VictorErrorCheck(imgkit_setresolution(&Ref->ImgDes, value, value));
}

void KVIMG_Image::SetPalette(const KVIMG_Palette &palette) {
    RequireOrRaise(IsPaletteImage(), "IsPaletteImage()", IMGKIT_NO_PALETTE);
    const int32_t n = palette.GetNumColors();
    // The colour table has 2^bits entries; a longer palette would overrun it.
    if (n > (1 << GetBitsPerPixel()))
        KVIMG_VictorErrorCheck(IMGKIT_TOO_MANY_COLORS);
    // Must come before the reference to the descriptor is taken, because it may replace Ref with a
    // new body; a reference taken earlier would point into the body the other handles share.
    InsureDistinct();
    IMGKIT_IMAGE &d = Ref->ImgDes;
    // The new colours need not be grays, so the gray mark from the old palette is dropped.
    d.imgtype &= ~IMGKIT_GRAY;
    d.colors = n;
    for (int32_t i = 0; i < n; ++i) {
        d.palette[i].rgbRed = palette[i].GetRed();
        d.palette[i].rgbGreen = palette[i].GetGreen();
        d.palette[i].rgbBlue = palette[i].GetBlue();
        d.palette[i].rgbReserved = 0;
    }
    // GDI keeps its own colour table for a DIB section, so writing the descriptor's entries is not
    // enough for drawing; the kit is asked to update the bitmap's table too.
    KVIMG_VictorErrorCheck(imgkit_updatebitmapcolortable(&d));
}

const uint8_t *KVIMG_Image::ScanLine(int32_t bits, int32_t Y) const {
    // The texts name the condition in the error report. They are picked by depth, and any value
    // other than 8 or 24 takes the 32-bit text.
    static const char *const DepthTexts[] = {"GetBitsPerPixel() == 8", "GetBitsPerPixel() == 24",
                                             "GetBitsPerPixel() == 32"};
    RequireOrRaise(GetBitsPerPixel() == bits, DepthTexts[bits == 8 ? 0 : bits == 24 ? 1 : 2], IMGKIT_BAD_BPP);
    RequireOrRaise(0 <= Y and Y < GetHeight(), "0 <= Y and Y < GetHeight()", IMGKIT_BAD_RANGE);
    // The product is formed in 64 bits, so the row offset cannot overflow an int32_t in a large
    // image.
    return Ref->ImgDes.ibuff + int64_t(Y) * Ref->ImgDes.buffwidth;
}

const uint8_t *KVIMG_Image::Get8BPPScanLine_ReadOnly(int32_t Y) const {
    return ScanLine(8, Y);
}
const uint8_t *KVIMG_Image::Get24BPPScanLine_ReadOnly(int32_t Y) const {
    return ScanLine(24, Y);
}
const uint8_t *KVIMG_Image::Get32BPPScanLine_ReadOnly(int32_t Y) const {
    return ScanLine(32, Y);
}
uint8_t *KVIMG_Image::Get8BPPScanLine_ReadWrite(int32_t Y) {
    // The body is made distinct before the pointer is taken, so the pointer leads into the private
    // copy. If the image is copied while the pointer is still in use, writes through it show in
    // both handles.
    InsureDistinct();
    return const_cast<uint8_t *>(ScanLine(8, Y));
}
uint8_t *KVIMG_Image::Get24BPPScanLine_ReadWrite(int32_t Y) {
    InsureDistinct();
    return const_cast<uint8_t *>(ScanLine(24, Y));
}
uint8_t *KVIMG_Image::Get32BPPScanLine_ReadWrite(int32_t Y) {
    InsureDistinct();
    return const_cast<uint8_t *>(ScanLine(32, Y));
}

namespace {

void CheckRowColumnDepth(const KVIMG_Image &image) {
    RequireOrRaise((image.GetBitsPerPixel() == 8) or (image.GetBitsPerPixel() == 24),
                   "(GetBitsPerPixel() == 8) or (GetBitsPerPixel() == 24)", IMGKIT_BAD_BPP);
}

} // namespace

void KVIMG_Image::GetRow(uint8_t *Dest, int32_t IY) const {
    CheckRowColumnDepth(*this);
    RequireOrRaise(0 <= IY and IY < GetHeight(), "0 <= IY and IY < GetHeight()", IMGKIT_BAD_RANGE);
    // Only the pixel bytes are copied and the row padding is left out: 5 pixels of 24 bits give 15
    // bytes, although the stored row takes 16. Dest must have room for width times bytes per
    // pixel.
    std::memcpy(Dest, Ref->ImgDes.ibuff + int64_t(IY) * Ref->ImgDes.buffwidth,
                size_t(GetWidth()) * GetBytesPerPixel());
}

void KVIMG_Image::PutRow(const uint8_t *Source, int32_t IY) {
    CheckRowColumnDepth(*this);
    RequireOrRaise(0 <= IY and IY < GetHeight(), "0 <= IY and IY < GetHeight()", IMGKIT_BAD_RANGE);
    std::memcpy(Ref->ImgDes.ibuff + int64_t(IY) * Ref->ImgDes.buffwidth, Source,
                size_t(GetWidth()) * GetBytesPerPixel());
}

void KVIMG_Image::GetColumn(uint8_t *Dest, int32_t IX) const {
    CheckRowColumnDepth(*this);
    RequireOrRaise(0 <= IX and IX < GetWidth(), "0 <= IX and IX < GetWidth()", IMGKIT_BAD_RANGE);
    const int32_t B = GetBytesPerPixel();
    // Dest receives height times B bytes, the bottom pixel first, since row 0 is the bottom row.
    for (int32_t y = 0; y < GetHeight(); ++y)
        std::memcpy(Dest + int64_t(y) * B,
                    Ref->ImgDes.ibuff + int64_t(y) * Ref->ImgDes.buffwidth + int64_t(IX) * B, size_t(B));
}

void KVIMG_Image::PutColumn(const uint8_t *Source, int32_t IX) {
    CheckRowColumnDepth(*this);
    RequireOrRaise(0 <= IX and IX < GetWidth(), "0 <= IX and IX < GetWidth()", IMGKIT_BAD_RANGE);
    const int32_t B = GetBytesPerPixel();
    for (int32_t y = 0; y < GetHeight(); ++y)
        std::memcpy(Ref->ImgDes.ibuff + int64_t(y) * Ref->ImgDes.buffwidth + int64_t(IX) * B,
                    Source + int64_t(y) * B, size_t(B));
}

uint8_t *KVIMG_Image::GetRawImageData() const {
    return Ref->ImgDes.ibuff;
}
int32_t KVIMG_Image::GetRawImageDataSize() const {
    return Ref->ImgDes.buffwidth * GetHeight();
}
int32_t KVIMG_Image::GetRawImageDataStride() const {
    return Ref->ImgDes.buffwidth;
}
HBITMAP KVIMG_Image::GetImageBitmapHandle() const {
    return static_cast<HBITMAP>(Ref->ImgDes.hBitmap);
}

KVR_Color KVIMG_Image::GetPixelColor(int32_t IX, int32_t IY) const {
    const int32_t bits = GetBitsPerPixel();
    if (bits == 32) {
        // The 32-bit case reads memory directly and so checks its own range. The other depths go
        // through the kit, whose return code is checked instead.
        RequireOrRaise((0 <= IX) and (IX < Ref->GetWidth()), "(0 <= IX) and (IX < Ref->GetWidth())",
                       IMGKIT_BAD_RANGE);
        RequireOrRaise((0 <= IY) and (IY < Ref->GetHeight()), "(0 <= IY) and (IY < Ref->GetHeight())",
                       IMGKIT_BAD_RANGE);
        const uint8_t *p = Ref->ImgDes.ibuff + int64_t(IY) * Ref->ImgDes.buffwidth + int64_t(IX) * 4;
        return KVR_Color(p[2], p[1], p[0]);
    }
    if (bits != 24 && bits != 8 && bits != 1)
        KVIMG_VictorErrorCheck(IMGKIT_BAD_BPP);
    // IY counts from the bottom, so it is turned round for the kit: in an image 10 rows high, IY 0
    // becomes kit row 9.
    int32_t value = 0;
    // The kit counts rows from the top.
    KVIMG_VictorErrorCheck(imgkit_getpixelcolor(&Ref->ImgDes, IX, GetHeight() - 1 - IY, &value));
    // The kit packs a 24-bit pixel with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
    if (bits == 24)
        return KVR_Color(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
    if (bits == 1)
        return value ? KVR_White : KVR_Black;
    RequireOrRaise(Ref->ImgDes.palette != nullptr, "palptr", IMGKIT_NO_PALETTE);
    const IMGKIT_RGBQUAD &q = Ref->ImgDes.palette[value & 0xFF];
    return KVR_Color(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

void KVIMG_Image::SetToBlack() {
    // A 32-bit image goes through SetToColor, which writes alpha 255, so the result is opaque
    // black rather than zero in all four bytes.
    if (GetBitsPerPixel() == 32) {
        SetToColor(KVR_Black);
        return;
    }
    KVIMG_VictorErrorCheck(imgkit_setimage(KVIMG_GetImgDes(*this), 0));
}

void KVIMG_Image::SetToWhite() {
    KVIMG_VictorErrorCheck(imgkit_setimage(KVIMG_GetImgDes(*this), 255));
}

void KVIMG_Image::SetToColor(KVR_Color color) {
    KV_Assert((Ref->GetBitsPerPixel() == 24) or (Ref->GetBitsPerPixel() == 32), SourceFile);
    SetToColorImp(color, 255);
}

void KVIMG_Image::SetToColorAndAlpha(KVR_Color color, uint8_t alpha) {
    KV_Assert(Ref->GetBitsPerPixel() == 32, SourceFile);
    SetToColorImp(color, alpha);
}

void KVIMG_Image::SetToColorImp(KVR_Color color, uint8_t alpha) {
    const int32_t bits = GetBitsPerPixel();
    if (bits != 24 && bits != 32) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    InsureDistinct();
    const int32_t B = bits / 8;
    // The bytes are in memory order with alpha last, so copying 3 of them for a 24-bit image
    // simply leaves alpha out.
    const uint8_t pixel[4] = {color.GetBlue(), color.GetGreen(), color.GetRed(), alpha};
    for (int32_t y = 0; y < GetHeight(); ++y) {
        uint8_t *row = Ref->ImgDes.ibuff + int64_t(y) * Ref->ImgDes.buffwidth;
        for (int32_t x = 0; x < GetWidth(); ++x)
            std::memcpy(row + int64_t(x) * B, pixel, size_t(B));
    }
}

namespace {

// Calls f(pixel) for each 4-byte pixel of a 32-bit pixel buffer.
template <class F> void ForEach32BitPixel(uint8_t *data, int32_t stride, int32_t width, int32_t height, F f) {
    for (int32_t y = 0; y < height; ++y) {
        uint8_t *row = data + int64_t(y) * stride;
        for (int32_t x = 0; x < width; ++x)
            f(row + 4 * x);
    }
}

template <class F> void ForEach32BitPixel(KVIMG_Image &image, F f) {
    // This overload makes the body distinct before the raw pointer is fetched. The one above takes
    // a bare buffer and does not, which Draw uses to work on the shared body.
    KVIMG_InsureDistinct(image);
    ForEach32BitPixel(image.GetRawImageData(), image.GetRawImageDataStride(), image.GetWidth(),
                      image.GetHeight(), f);
}

void PremultiplyPixel(uint8_t *p) {
    // The division truncates: a channel of 200 with alpha 128 becomes 25600 / 255 = 100. Alpha
    // itself is not changed.
    const uint32_t a = p[3];
    if (a == 255)
        return;
    for (int i = 0; i < 3; ++i)
        p[i] = uint8_t(a == 0 ? 0 : p[i] * a / 255);
}

} // namespace

void KVIMG_Image::SetAlpha(uint8_t alpha) {
    if (GetBitsPerPixel() != 32)
        return;
    ForEach32BitPixel(*this, [alpha](uint8_t *p) { p[3] = alpha; });
}

void KVIMG_Image::PremultiplyRGBChannelsByAlphaChannel() {
    if (GetBitsPerPixel() != 32)
        return;
    ForEach32BitPixel(*this, PremultiplyPixel);
}

void KVIMG_Image::ReversePremultiplyRGBChannelsByAlphaChannel() {
    if (GetBitsPerPixel() != 32)
        return;
    ForEach32BitPixel(*this, [](uint8_t *p) {
        const uint32_t a = p[3];
        // Alpha 0 has no colour to recover and would divide by zero; alpha 255 leaves the channels
        // as they are. Truncation in both directions loses a little: 200 at alpha 128 was stored
        // as 100 and comes back as 199.
        if (a == 0 || a == 255)
            return;
        for (int i = 0; i < 3; ++i) {
            const uint32_t v = p[i] * 255u / a;
            p[i] = uint8_t(v > 255 ? 255 : v); // a byte above its alpha was not premultiplied
        }
    });
}

void KVIMG_Image::MultiplyByGlobalAlpha(uint8_t GlobalAlpha, AlphaPremultipliedStatusType status) {
    KV_Assert(Ref->GetBitsPerPixel() == 32, SourceFile);
    if (GetBitsPerPixel() != 32)
        return;
    const uint32_t g = GlobalAlpha;
    // Premultiplied colours must shrink along with alpha to stay consistent, so all four bytes are
    // scaled; otherwise only byte 3, the alpha, is.
    const int first = status == AlphaPremultiplied ? 0 : 3;
    ForEach32BitPixel(*this, [g, first](uint8_t *p) {
        for (int i = first; i < 4; ++i)
            p[i] = uint8_t(p[i] * g / 255);
    });
}

KV_Hasher &operator<<(KV_Hasher &h, const KVIMG_Image &image) {
    const int32_t bits = image.GetBitsPerPixel();
    h << int32_t(image.GetHeight()) << int32_t(image.GetWidth()) << int32_t(bits);
    const bool palette = image.IsPaletteImage();
    h << uint8_t(palette ? 1 : 0);
    if (palette)
        h << image.GetPalette();
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        // Whole-byte depths are hashed straight from memory, one row at a time to skip the
        // padding. For 1 bit, bits / 8 would be 0, so the pixels are read one by one.
        if (bits == 8 || bits == 24 || bits == 32) {
            h.Update(image.GetRawImageData() + int64_t(y) * image.GetRawImageDataStride(),
                     image.GetWidth() * (bits / 8));
        } else {
            for (int32_t x = 0; x < image.GetWidth(); ++x)
                h << image.GetPixelColor(x, y);
        }
    }
    return h;
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void KVIMG_Image::Draw(HDC hDC, KVIMG_Point DestOrigin, KVIMG_Size DestSize,
                       const KVIMG_ImageDrawOptions &Options) const {
    KV_TRACE_FUNCTION();
    const KVIMG_Size BitmapSize = GetSize();
    int32_t SrcRectOriginX = 0, SrcRectOriginY = 0, SrcRectExtentX = BitmapSize.x,
            SrcRectExtentY = BitmapSize.y;
    if (Options.Flags & KVIMG_ImageDrawOptions::IsSectionToDrawGiven) {
        SrcRectOriginX = Options.SectionToDraw.x;
        SrcRectOriginY = Options.SectionToDraw.y;
        SrcRectExtentX = Options.SectionToDraw.width;
        SrcRectExtentY = Options.SectionToDraw.height;
        // The section must lie within the image: with a width of 100, origin 60 and extent 40
        // pass, while extent 41 raises an error.
        RequireOrRaise((0 <= SrcRectOriginX) and ((SrcRectOriginX + SrcRectExtentX) <= BitmapSize.x),
                       "(0 <= SrcRectOriginX) and ((SrcRectOriginX + SrcRectExtentX) <= BitmapSize.X)",
                       IMGKIT_BAD_RANGE);
        RequireOrRaise((0 <= SrcRectOriginY) and ((SrcRectOriginY + SrcRectExtentY) <= BitmapSize.y),
                       "(0 <= SrcRectOriginY) and ((SrcRectOriginY + SrcRectExtentY) <= BitmapSize.Y)",
                       IMGKIT_BAD_RANGE);
    }
    const bool natural = DestSize.x == 0 || DestSize.y == 0;
    const int32_t DestExtentX = natural ? SrcRectExtentX : DestSize.x;
    const int32_t DestExtentY = natural ? SrcRectExtentY : DestSize.y;

    HBITMAP hSrcBitmap = GetImageBitmapHandle();
    RequireOrRaise(hSrcBitmap != nullptr, "hSrcBitmap", IMGKIT_BAD_IMAGE);
    HDC memDC = KVLOW_WINGDI::CreateCompatibleDC(hDC);
    HGDIOBJ oldBitmap = KVLOW_WINGDI::SelectObject(memDC, hSrcBitmap);
    const bool is32 = GetBitsPerPixel() == 32;
    // Holds the original pixels only while the body is premultiplied; the handler below takes an
    // empty vector to mean that nothing needs restoring.
    std::vector<uint8_t> saved;
    try {
        // Without per-pixel alpha and at full constant alpha the source replaces the target, so a
        // plain copy will do; scaling is used only when the extents differ.
        if (!is32 && Options.ConstantAlpha == 255) {
            if (DestExtentX == SrcRectExtentX && DestExtentY == SrcRectExtentY) {
                KV_TRACE_NOTE("Draw", "using BitBlt");
                KVLOW_WINGDI::BitBlt(hDC, DestOrigin.x, DestOrigin.y, DestExtentX, DestExtentY, memDC,
                                     SrcRectOriginX, SrcRectOriginY, SRCCOPY);
            } else {
                KV_TRACE_NOTE("Draw", "using StretchBlt");
                KVLOW_WINGDI::StretchBlt(hDC, DestOrigin.x, DestOrigin.y, DestExtentX, DestExtentY, memDC,
                                         SrcRectOriginX, SrcRectOriginY, SrcRectExtentX, SrcRectExtentY,
                                         SRCCOPY);
            }
        } else {
            // The blend wants premultiplied pixels: premultiply in place for the call and put the
            // pixels back afterwards, so the image reads the same (the body is shared, not copied).
            const bool premultiply = is32 && !(Options.Flags & KVIMG_ImageDrawOptions::IsAlphaPremultiplied);
            // Pixels already premultiplied must be flagged as such in the options, or they would
            // be multiplied a second time and come out too dark.
            if (premultiply) {
                KV_TRACE_NOTE("Draw", "performing Alpha Premultiplication");
                saved.assign(GetRawImageData(), GetRawImageData() + GetRawImageDataSize());
                ForEach32BitPixel(GetRawImageData(), GetRawImageDataStride(), GetWidth(), GetHeight(),
                                  PremultiplyPixel);
            }
            // AC_SRC_ALPHA needs a 32-bit source, so shallower images are blended with the
            // constant alpha alone.
            BLENDFUNCTION blend{AC_SRC_OVER, 0, Options.ConstantAlpha, BYTE(is32 ? AC_SRC_ALPHA : 0)};
            KV_TRACE_NOTE("Draw", "using AlphaBlend");
            KVLOW_WINGDI::AlphaBlend(hDC, DestOrigin.x, DestOrigin.y, DestExtentX, DestExtentY, memDC,
                                     SrcRectOriginX, SrcRectOriginY, SrcRectExtentX, SrcRectExtentY, blend);
            if (premultiply) {
                KV_TRACE_NOTE("Draw", "cleaning up Alpha Premultiplication");
                std::memcpy(GetRawImageData(), saved.data(), saved.size());
                saved.clear();
            }
        }
    } catch (...) {
        // A failed blend must not leave the shared body premultiplied, since every handle on it
        // would see the changed colours.
        if (!saved.empty())
            std::memcpy(GetRawImageData(), saved.data(), saved.size());
        KVLOW_WINGDI::SelectObject(memDC, oldBitmap);
        KVLOW_WINGDI::DeleteDC(memDC);
        throw;
    }
    // The old bitmap goes back first, because the image's bitmap must not still be selected when
    // the context is deleted or when the next Draw selects it.
    KVLOW_WINGDI::SelectObject(memDC, oldBitmap);
    KVLOW_WINGDI::DeleteDC(memDC);
}

// ---------------------------------------------------------------------------------------------

KVR_Bitmap KVIMG_ImageToBitmap(const KVIMG_Image &image, HDC hDC) {
    const KVIMG_Size size = image.GetSize();
    KVR_Bitmap bitmap = KVR_Bitmap::CreateCompatiableBitmap(hDC, size);
    HBITMAP hSrcBitmap = image.GetImageBitmapHandle();
    KV_Assert(hSrcBitmap, SourceFile);
    if (!hSrcBitmap)
        return bitmap;
    // A context holds one bitmap at a time, so the copy needs one for the source and one for the
    // target.
    HDC source = KVLOW_WINGDI::CreateCompatibleDC(hDC);
    HDC dest = KVLOW_WINGDI::CreateCompatibleDC(hDC);
    HGDIOBJ oldSource = KVLOW_WINGDI::SelectObject(source, hSrcBitmap);
    HGDIOBJ oldDest = KVLOW_WINGDI::SelectObject(dest, bitmap.GetBitmapHandle());
    KVLOW_WINGDI::BitBlt(dest, 0, 0, size.x, size.y, source, 0, 0, SRCCOPY);
    // Both bitmaps are released from their contexts before the function returns; otherwise the
    // returned bitmap could not be selected into another context.
    KVLOW_WINGDI::SelectObject(source, oldSource);
    KVLOW_WINGDI::SelectObject(dest, oldDest);
    KVLOW_WINGDI::DeleteDC(source);
    KVLOW_WINGDI::DeleteDC(dest);
    return bitmap;
}

KVIMG_Image KVIMG_BitmapToImage(const KVR_Bitmap &bitmap, int32_t ResultBitsPerPixel) {
    KV_Assert((ResultBitsPerPixel == 0) or (ResultBitsPerPixel == 1) or (ResultBitsPerPixel == 8) or
                  (ResultBitsPerPixel == 24),
              SourceFile);
    // The device bitmap's pixels as 24-bit bottom-up rows, handed to the kit's conversion.
    const KVR_Bitmap::PointType size = bitmap.GetSize();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.x;
    // A positive height asks GDI for bottom-up rows, which is the row order of the images here.
    info.bmiHeader.biHeight = size.y;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // DIB rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gives a stride
    // of 16.
    const size_t stride = (size_t(size.x) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> bits(stride * size_t(size.y));
    HDC dc = KVLOW_WINGDI::CreateCompatibleDC(nullptr);
    try {
        KVLOW_WINGDI::GetDIBits(dc, bitmap.GetBitmapHandle(), 0, UINT(size.y), bits.data(), &info,
                                DIB_RGB_COLORS);
    } catch (...) {
        KVLOW_WINGDI::DeleteDC(dc);
        throw;
    }
    KVLOW_WINGDI::DeleteDC(dc);
    IMGKIT_BITMAPINFOHEADER header{};
    static_assert(sizeof header == sizeof info.bmiHeader);
    std::memcpy(&header, &info.bmiHeader, sizeof header);
    IMGKIT_IMAGE kitImage{};
    // No colour table is passed, as 24-bit pixels have none. The image the kit fills in is then
    // handed to AdoptKitImage, which becomes responsible for freeing it.
    KVIMG_VictorErrorCheck(imgkit_bitmapbitstoimage(&header, nullptr, bits.data(), bits.size(), &kitImage));
    return KVIMG_Image::AdoptKitImage(kitImage);
}
