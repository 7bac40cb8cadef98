#pragma once
// KVR_Brush, a GDI brush as a reference-counted value: solid, pattern (from an 8 x 8 bitmap or a
// bitmap resource) or stock. Copies share one body; the last one deletes the brush when the body
// created it, never a stock brush.

#include "KVR_Color.h"
#include "KV_String.h"

#include <w32_gdi.h>

#include <cstdint>

class KVR_Bitmap;

class KVR_BrushReference {
public:
    KVR_BrushReference(HBRUSH brush, bool deleteBrush);
    ~KVR_BrushReference();
    KVR_BrushReference(const KVR_BrushReference &) = delete;
    KVR_BrushReference &operator=(const KVR_BrushReference &) = delete;

    int32_t ReferenceCount = 0;
    HBRUSH Brush;
    bool DeleteBrush;
};

class KVR_Brush {
public:
    enum StockBrushCodeType : int32_t {
        StockBrushCode_Black = 0,
        StockBrushCode_DarkGray = 1,
        StockBrushCode_Gray = 2,
        StockBrushCode_LightGray = 3,
        StockBrushCode_Null = 4,
        StockBrushCode_White = 5,
        StockBrushCode_Num = 6,
    };

    KVR_Brush();
    explicit KVR_Brush(const KV_String &resourceName);
    explicit KVR_Brush(KVR_Color color);
    explicit KVR_Brush(const KVR_Bitmap &aBitmap);
    explicit KVR_Brush(int stockObject);
    explicit KVR_Brush(StockBrushCodeType StockBrushCode);
    KVR_Brush(const KVR_Brush &other);
    KVR_Brush &operator=(const KVR_Brush &other);
    ~KVR_Brush();

    bool operator==(const KVR_Brush &other) const { return GetBrushHandle() == other.GetBrushHandle(); }
    HBRUSH GetBrushHandle() const { return Ref->Brush; }

private:
    void Adopt(HBRUSH brush, bool deleteBrush);
    void Release();

    KVR_BrushReference *Ref = nullptr;
};
