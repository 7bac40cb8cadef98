#pragma once
// KVIMG_Image, the raster image of the whole system: a value over a reference-counted body whose
// pixels the imaging kit holds as a bottom-up device-independent bitmap (row 0 is the bottom row,
// rows padded to 4 bytes; 32 bits are blue, green, red, alpha; 24 bits blue, green, red; 8 bits
// palette indices; 1 bit eight pixels a byte, leftmost in the high bit). Copies share the body;
// every write makes the handle's body private first. Also the palette value and draw options.

#include "KVR_Bitmap.h"
#include "KVR_Color.h"

#include "KV_Array.h"
#include "KV_MD4.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"

#include <cstdint>
#include <w32_gdi.h>

// Start and stop the imaging kit, with image pixels in DIB sections so that GDI draws them too. The
// image module calls them itself, once at static start-up and once at process exit; 0 is success.
int VictorInitialize();
int VictorDeinitialize();

struct IMGKIT_IMAGE;

using KVIMG_Point = KV_Point<int32_t>;
using KVIMG_Size = KV_Point<int32_t>;

// The colours of a palette image, 2 to 256 of them.
class KVIMG_Palette {
public:
    explicit KVIMG_Palette(int32_t NumColors);

    static bool IsLegalNumColors(int32_t n) { return 2 <= n && n <= 256; }
    int32_t GetNumColors() const { return Colors.GetLength(); }
    // Keeps the first entries; new entries are black.
    void SetNumColors(int32_t NumColors);

    KVR_Color &operator[](int32_t Index) { return Colors[Index]; }
    const KVR_Color &operator[](int32_t Index) const { return Colors[Index]; }

    bool operator==(const KVIMG_Palette &other) const;
    bool operator!=(const KVIMG_Palette &other) const { return !(*this == other); }

private:
    KV_Array<KVR_Color> Colors;
};

KV_Hasher &operator<<(KV_Hasher &h, const KVIMG_Palette &palette);

struct KVIMG_ImageDrawOptions {
    enum : uint32_t { IsAlphaPremultiplied = 1, IsSectionToDrawGiven = 2 };

    uint32_t Flags = 0;
    uint8_t ConstantAlpha = 255;
    // In the image's device coordinates: origin at the top-left corner, Y down.
    KV_Rectangle<int32_t> SectionToDraw;

    void SetSectionToDraw(const KV_Rectangle<int32_t> &section) {
        SectionToDraw = section;
        Flags |= IsSectionToDrawGiven;
    }
};

inline const KVIMG_ImageDrawOptions KVIMG_ImageDrawOptions_Default{};
inline const KVIMG_ImageDrawOptions KVIMG_ImageDrawOptions_IsAlphaPremultiplied{
    KVIMG_ImageDrawOptions::IsAlphaPremultiplied, 255, {}};

// A 24-bit pixel as stored.
struct KVIMG_RGB24Struct {
    uint8_t Blue;
    uint8_t Green;
    uint8_t Red;
};

class ImageRef;

class KVIMG_Image {
public:
    enum AlphaPremultipliedStatusType : int32_t { AlphaNotPremultiplied = 0, AlphaPremultiplied = 1 };

    // A new image of 1, 8, 24 or 32 bits with zeroed pixels (palette images get a gray ramp).
    KVIMG_Image(KVIMG_Size Size, int32_t BitsPerPixel);
    KVIMG_Image(const KVIMG_Image &other);
    KVIMG_Image &operator=(const KVIMG_Image &other);
    ~KVIMG_Image();

    // Takes over a kit image that the caller allocated (and clears the caller's descriptor).
    static KVIMG_Image AdoptKitImage(IMGKIT_IMAGE &kitImage);

    // Identity of the body, not equality of the pixels.
    bool operator==(const KVIMG_Image &other) const { return Ref == other.Ref; }
    bool operator!=(const KVIMG_Image &other) const { return Ref != other.Ref; }
    uint32_t GetQuick32BitHash() const;

    void MakeDistinct();
    void InsureDistinct();
    int32_t GetReferenceCount() const;

    int32_t GetWidth() const;
    int32_t GetHeight() const;
    KVIMG_Size GetSize() const { return KVIMG_Size(GetWidth(), GetHeight()); }
    int32_t GetBitsPerPixel() const;
    int32_t GetBytesPerPixel() const { return GetBitsPerPixel() / 8; }
    bool IsPaletteImage() const;

    KVIMG_Palette GetPalette() const;
    void SetPalette(const KVIMG_Palette &palette);

    // The resolution the image was made for, which image files record; 0 when none was given
    // (the files then say 72 dots per inch). Conversions make new images without one.
    double GetResolutionInPixelsPerInch() const;
    void SetResolutionInPixelsPerInch(double pixelsPerInch);

    // Rows count from the bottom.
    const uint8_t *Get8BPPScanLine_ReadOnly(int32_t Y) const;
    const uint8_t *Get24BPPScanLine_ReadOnly(int32_t Y) const;
    const uint8_t *Get32BPPScanLine_ReadOnly(int32_t Y) const;
    uint8_t *Get8BPPScanLine_ReadWrite(int32_t Y);
    uint8_t *Get24BPPScanLine_ReadWrite(int32_t Y);
    uint8_t *Get32BPPScanLine_ReadWrite(int32_t Y);

    // 8- and 24-bit images: a row or a column without padding. The Put forms do not make the
    // body distinct; the caller does (KVIMG_InsureDistinct).
    void GetRow(uint8_t *Dest, int32_t IY) const;
    void PutRow(const uint8_t *Source, int32_t IY);
    void GetColumn(uint8_t *Dest, int32_t IX) const;
    void PutColumn(const uint8_t *Source, int32_t IX);

    // Direct access; writing through these needs KVIMG_InsureDistinct first.
    uint8_t *GetRawImageData() const;
    int32_t GetRawImageDataSize() const;
    int32_t GetRawImageDataStride() const;
    // The DIB section that holds the pixels.
    HBITMAP GetImageBitmapHandle() const;

    KVR_Color GetPixelColor(int32_t IX, int32_t IY) const;

    void SetToBlack();
    void SetToWhite();
    void SetToColor(KVR_Color color);
    void SetToColorAndAlpha(KVR_Color color, uint8_t alpha);
    void SetAlpha(uint8_t alpha);
    void PremultiplyRGBChannelsByAlphaChannel();
    void ReversePremultiplyRGBChannelsByAlphaChannel();
    void MultiplyByGlobalAlpha(uint8_t GlobalAlpha, AlphaPremultipliedStatusType status);

    // Draws the image (or the options' section of it) at DestOrigin of the device context, at
    // DestSize, or at its natural size when either extent of DestSize is 0. Plain copies use
    // BitBlt or StretchBlt; 32-bit images and constant alphas below 255 are alpha-blended.
    void Draw(HDC hDC, KVIMG_Point DestOrigin, KVIMG_Size DestSize,
              const KVIMG_ImageDrawOptions &Options = KVIMG_ImageDrawOptions_Default) const;

private:
    ImageRef *Ref;

    explicit KVIMG_Image(ImageRef *ref);
    void SetToColorImp(KVR_Color color, uint8_t alpha);
    const uint8_t *ScanLine(int32_t bits, int32_t Y) const;

    friend IMGKIT_IMAGE *KVIMG_GetImgDes(KVIMG_Image &image);
    friend const IMGKIT_IMAGE *KVIMG_GetImgDes(const KVIMG_Image &image);
};

inline uint32_t KV_Quick32BitHash(const KVIMG_Image &image) {
    return image.GetQuick32BitHash();
}
inline void KVIMG_InsureDistinct(KVIMG_Image &image) {
    image.InsureDistinct();
}

// The kit descriptor of the body: for writing (the body made distinct) or for reading.
IMGKIT_IMAGE *KVIMG_GetImgDes(KVIMG_Image &image);
const IMGKIT_IMAGE *KVIMG_GetImgDes(const KVIMG_Image &image);

// A bitmap compatible with the device context holding a copy of the image's pixels.
KVR_Bitmap KVIMG_ImageToBitmap(const KVIMG_Image &image, HDC hDC);
// A 24-bit image holding a copy of the bitmap's pixels; ResultBitsPerPixel must be 0, 1, 8 or 24.
KVIMG_Image KVIMG_BitmapToImage(const KVR_Bitmap &bitmap, int32_t ResultBitsPerPixel);

// Size, depth, palette kind, palette and the pixels row by row (padding excluded).
KV_Hasher &operator<<(KV_Hasher &h, const KVIMG_Image &image);
