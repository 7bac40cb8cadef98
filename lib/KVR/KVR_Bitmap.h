#pragma once
// KVR_Bitmap, a GDI device-dependent bitmap as a reference-counted value with copy on write, and
// the raster operations the framework builds its pictures with: copy, stretch and pattern blits
// with explicit text and background colours, monochrome masks, colour replacement and resizing.
// KVR_TransparentBitmap pairs a picture with a mask so that one colour shows through.

#include "KVR_Brush.h"
#include "KVR_Color.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <w32_gdi.h>

#include <cstdint>

class KVR_Bitmap;

// The body of a bitmap handle: owns or refers to the drawing surface.
class KVR_BitmapReference {
public:
    KVR_BitmapReference() = default;
    KVR_BitmapReference(const KVR_BitmapReference &) = delete;
    KVR_BitmapReference &operator=(const KVR_BitmapReference &) = delete;
    virtual ~KVR_BitmapReference();

    virtual HBITMAP GetBitmapHandle() const;
    virtual KVR_BitmapReference *Clone(HDC hDC) const = 0;
    virtual KV_Point<int32_t> GetSize() const = 0;
    virtual bool IsMonochrome() const = 0;
    virtual bool IsColor() const = 0;
    virtual int32_t GetNumColorPlanes() const = 0;
    virtual int32_t GetBitsPerPixel() const = 0;
    // A context with the bitmap selected, compatible with the model (null: the screen).
    virtual HDC CreateCompatiableDC(HDC hModelDC);
    virtual void DeleteDC(HDC hDC) = 0;
    virtual void Draw(HDC hDestDC, KV_Point<int32_t> position, KV_Point<int32_t> size, uint32_t rop);

    int32_t GetReferenceCount() const { return ReferenceCount; }
    int32_t ReferenceCount = 0;
};

// A bitmap that owns its GDI handle.
class KVR_RegularBitmapReference : public KVR_BitmapReference {
public:
    explicit KVR_RegularBitmapReference(HBITMAP bitmap);
    KVR_RegularBitmapReference(int32_t width, int32_t height, int32_t planes, int32_t bitsPerPixel);
    ~KVR_RegularBitmapReference() override;

    HBITMAP GetBitmapHandle() const override { return Bitmap; }
    KVR_BitmapReference *Clone(HDC hDC) const override;
    KV_Point<int32_t> GetSize() const override;
    bool IsMonochrome() const override;
    bool IsColor() const override;
    int32_t GetNumColorPlanes() const override;
    int32_t GetBitsPerPixel() const override;
    HDC CreateCompatiableDC(HDC hModelDC) override;
    void DeleteDC(HDC hDC) override;

private:
    BITMAP GetBitmapInformation() const;

    HBITMAP Bitmap;
};

// A window's client area: a surface that can be drawn on but not queried.
class KVR_ClientAreaBitmapReference : public KVR_BitmapReference {
public:
    explicit KVR_ClientAreaBitmapReference(HWND window) : Window(window) {}

    KVR_BitmapReference *Clone(HDC hDC) const override;
    KV_Point<int32_t> GetSize() const override;
    bool IsMonochrome() const override;
    bool IsColor() const override;
    int32_t GetNumColorPlanes() const override;
    int32_t GetBitsPerPixel() const override;
    HDC CreateCompatiableDC(HDC hModelDC) override;
    void DeleteDC(HDC hDC) override;

private:
    HWND Window;
};

class KVR_Bitmap {
public:
    using PointType = KV_Point<int32_t>;
    using ROPType = uint32_t;
    enum ResizeMethodType : int32_t { ResizeMethod_0 = 0, ResizeMethod_1 = 1 };

    KVR_Bitmap();
    explicit KVR_Bitmap(const KV_String &resourceName);
    explicit KVR_Bitmap(KVR_BitmapReference *reference);
    explicit KVR_Bitmap(HBITMAP bitmap);
    KVR_Bitmap(int32_t width, int32_t height, int32_t planes, int32_t bitsPerPixel);
    KVR_Bitmap(const KVR_Bitmap &other);
    KVR_Bitmap &operator=(const KVR_Bitmap &other);
    ~KVR_Bitmap();

    bool operator==(const KVR_Bitmap &other) const { return Ref == other.Ref; }
    bool operator!=(const KVR_Bitmap &other) const { return Ref != other.Ref; }
    uint32_t GetQuick32BitHash() const { return uint32_t(reinterpret_cast<uintptr_t>(Ref)); }

    HBITMAP GetBitmapHandle() const { return Ref->GetBitmapHandle(); }
    PointType GetSize() const { return Ref->GetSize(); }
    int32_t GetWidth() const { return GetSize().x; }
    int32_t GetHeight() const { return GetSize().y; }
    bool IsMonochrome() const { return Ref->IsMonochrome(); }
    bool IsColor() const { return Ref->IsColor(); }
    int32_t GetNumColorPlanes() const { return Ref->GetNumColorPlanes(); }
    int32_t GetBitsPerPixel() const { return Ref->GetBitsPerPixel(); }
    bool IsNull() const { return GetSize() == PointType(1, 1); }

    void Draw(HDC hDestDC, PointType position, PointType size, ROPType rop) const;
    // Draws the source into this bitmap; a size of x -1 means the whole destination, and for
    // the source the destination size.
    void BitBlt(const KVR_Bitmap &source, uint32_t rop, KVR_Color textColor, KVR_Color backgroundColor,
                const KVR_Brush &brush, PointType destPosition, PointType destSize, PointType sourcePosition,
                PointType sourceSize, HDC hDC);
    void PatBlt(uint32_t rop, const KVR_Brush &brush, PointType position, PointType size, HDC hDC);
    void MakeDistinct(HDC hDC);
    void ReplaceColor(KVR_Color oldColor, KVR_Color newColor, HDC hDC);

    KVR_Bitmap CreateMonochrome(KVR_Color color, HDC hDC) const;
    KVR_Bitmap CreateColor(KVR_Color zeroColor, KVR_Color oneColor, HDC hDC) const;
    KVR_Bitmap CreateResized(PointType size, ResizeMethodType method, HDC hDC) const;

    static KVR_Bitmap CreateMonochromeBitmap(PointType size);
    static KVR_Bitmap CreateCompatiableBitmap(HDC hDC, PointType size);
    static KVR_Bitmap CreateScreenCompatiableBitmap(PointType size);
    static KVR_Bitmap CreateScreenCompatiableBitmap(PointType size, KVR_Color color);
    static KVR_Bitmap CreateClientAreaBitmap(HWND window);
    static KVR_Bitmap LoadBitmapFromResource(const KV_String &resourceName, bool &found);

private:
    void Release();

    KVR_BitmapReference *Ref = nullptr;
};

uint32_t KV_Quick32BitHash(const KVR_Bitmap &bitmap);

class KVR_TransparentBitmap {
public:
    KVR_TransparentBitmap() = default;
    KVR_TransparentBitmap(const KVR_Bitmap &bitmap, KVR_Color transparentColor, HDC hDC);
    KVR_TransparentBitmap(const KV_String &resourceName, KVR_Color transparentColor, HDC hDC);

    const KVR_Bitmap &GetPrimary() const { return Primary; }
    KVR_Bitmap &GetPrimary() { return Primary; }
    const KVR_Bitmap &GetMask() const { return Mask; }
    KVR_Bitmap &GetMask() { return Mask; }
    KVR_Bitmap::PointType GetSize() const { return Primary.GetSize(); }

    void Draw(HDC hDC, KVR_Bitmap::PointType position, KVR_Bitmap::PointType size) const;

private:
    void Build(KVR_Color transparentColor, HDC hDC);

    KVR_Bitmap Primary;
    KVR_Bitmap Mask;
};
