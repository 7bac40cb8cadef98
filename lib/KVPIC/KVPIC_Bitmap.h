#pragma once
// KVPIC_Bitmap is a small 32-bit ARGB bitmap that code fills pixel by pixel with colours and
// opacities and that any canvas can draw. It wraps a GDI+ bitmap in a shared body: copies share
// the pixels (there is no copy on write), so a pixel set through one copy is seen by all. GDI+
// failures are never raised; the body keeps the last failing status.

#include "KVR_Color.h"
#include "KV_Point.h"
#include "w32_gdi.h"

#include <cstdint>

struct GpBitmap;

class KVPIC_Bitmap_Ref {
public:
    KVPIC_Bitmap_Ref(int32_t width, int32_t height);
    KVPIC_Bitmap_Ref(const KVPIC_Bitmap_Ref &) = delete;
    KVPIC_Bitmap_Ref &operator=(const KVPIC_Bitmap_Ref &) = delete;
    ~KVPIC_Bitmap_Ref();

    void AddReference() { ++ReferenceCount; }
    // Drops one reference; true when it was the last.
    bool RemoveReference();

    int32_t GetWidth();
    int32_t GetHeight();
    void SetPixel(int32_t column, int32_t row, KVR_Color color, double opacityInPercent);
    void Draw(HDC dc, KV_Point<int32_t> topLeft, KV_Point<int32_t> size);

    // The last GDI+ status that was not Ok (0 while every call succeeded).
    int32_t GetLastStatus() const { return LastStatus; }

private:
    // Keeps a failing status; returns whether the call succeeded.
    bool Check(int32_t status);

    GpBitmap *Bitmap = nullptr;
    int32_t LastStatus = 0;
    int32_t ReferenceCount = 0;
};

class KVPIC_Bitmap {
public:
    KVPIC_Bitmap(int32_t width, int32_t height);
    KVPIC_Bitmap(const KVPIC_Bitmap &other);
    KVPIC_Bitmap &operator=(const KVPIC_Bitmap &other);
    ~KVPIC_Bitmap();

    int32_t GetWidth() const { return Ref->GetWidth(); }
    int32_t GetHeight() const { return Ref->GetHeight(); }
    // Alpha is trunc(opacity x 2.5549): 100 % gives 255, 50 % 127.
    void SetPixel(int32_t column, int32_t row, KVR_Color color, double opacityInPercent) {
        Ref->SetPixel(column, row, color, opacityInPercent);
    }
    // The whole bitmap stretched into the rectangle (device pixels), interpolated bilinearly.
    void Draw(HDC dc, KV_Point<int32_t> topLeft, KV_Point<int32_t> size) const {
        Ref->Draw(dc, topLeft, size);
    }

    int32_t GetLastStatus() const { return Ref->GetLastStatus(); }

private:
    void Release();

    KVPIC_Bitmap_Ref *Ref;
};
