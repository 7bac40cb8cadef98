#pragma once
// KVR_ConcreteFont, a realised GDI font as a reference-counted value: made from one of the
// standard typefaces or from a KVR_AbstractFont for a device context, with its metrics (computed
// once), its character width table (kept for the last device context asked) and text measurement.

#include "KVR_AbstractFont.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <w32_gdi.h>

#include <cstdint>
#include <memory>

struct KVR_FontMetrics {
    double SingleSpaceHeight = -9999999.0;
    double InternalLeading = 0;
    double ExternalLeading = 0;
    double Height = -9999999.0;
    double XHeight = 0;
    double Ascent = 0;
    double Descent = 0;
    double AverageCharWidth = 0;
    double MaximumCharWidth = 0;
    double SpaceWidth = 0;
    char WidestDigit = '0';
};

class KVR_ConcreteFontReference {
public:
    KVR_ConcreteFontReference(HFONT font, bool deleteFont);
    ~KVR_ConcreteFontReference();
    KVR_ConcreteFontReference(const KVR_ConcreteFontReference &) = delete;
    KVR_ConcreteFontReference &operator=(const KVR_ConcreteFontReference &) = delete;

    int32_t ReferenceCount = 0;
    HFONT Font;
    bool DeleteFont;
    KVR_FontMetrics Metrics;
    HDC WidthTableDC = nullptr;
    std::unique_ptr<int32_t[]> WidthTable;
};

class KVR_ConcreteFont {
public:
    enum TypefaceType : int32_t {
        Typeface_Arial = 0,
        Typeface_Calibri = 1,
        Typeface_Cambria = 2,
        Typeface_Corbel = 3,
        Typeface_CourierNew = 4,
        Typeface_Georgia = 5,
        Typeface_LucidaConsole = 6,
        Typeface_LucidaSansUnicode = 7,
        Typeface_SegoeUI = 8,
        Typeface_Tahoma = 9,
        Typeface_TimesNewRoman = 10,
        Typeface_TrebuchetMS = 11,
        Typeface_Verdana = 12,
    };
    // Style bits of the typeface constructor.
    static constexpr uint32_t Style_Bold = 1, Style_Italic = 2, Style_Underline = 4;

    // The system font.
    KVR_ConcreteFont();
    explicit KVR_ConcreteFont(int stockObject);
    // Pixels per inch of 0 means the device's.
    KVR_ConcreteFont(HDC hDC, TypefaceType typeface, int32_t heightInPoints, uint32_t styleBits,
                     int32_t pixelsPerInch);
    KVR_ConcreteFont(HDC hDC, const KVR_AbstractFont &font, int32_t pixelsPerInch);
    KVR_ConcreteFont(const KVR_ConcreteFont &other);
    KVR_ConcreteFont &operator=(const KVR_ConcreteFont &other);
    ~KVR_ConcreteFont();

    bool operator==(const KVR_ConcreteFont &other) const { return GetFontHandle() == other.GetFontHandle(); }
    HFONT GetFontHandle() const { return Ref->Font; }

    // Computed with the first context asked and cached; the font is left selected in it.
    const KVR_FontMetrics &GetFontMetrics(HDC hDc) const;
    int32_t GetSingleSpaceHeight(HDC hDc) const { return int32_t(GetFontMetrics(hDc).SingleSpaceHeight); }
    int32_t GetInternalLeading(HDC hDc) const { return int32_t(GetFontMetrics(hDc).InternalLeading); }
    int32_t GetExternalLeading(HDC hDc) const { return int32_t(GetFontMetrics(hDc).ExternalLeading); }
    int32_t GetHeight(HDC hDc) const { return int32_t(GetFontMetrics(hDc).Height); }
    int32_t GetXHeight(HDC hDc) const { return int32_t(GetFontMetrics(hDc).XHeight); }
    int32_t GetAscent(HDC hDc) const { return int32_t(GetFontMetrics(hDc).Ascent); }
    int32_t GetDescent(HDC hDc) const { return int32_t(GetFontMetrics(hDc).Descent); }
    int32_t GetAverageCharWidth(HDC hDc) const { return int32_t(GetFontMetrics(hDc).AverageCharWidth); }
    int32_t GetMaximumCharWidth(HDC hDc) const { return int32_t(GetFontMetrics(hDc).MaximumCharWidth); }
    int32_t GetSpaceWidth(HDC hDc) const { return int32_t(GetFontMetrics(hDc).SpaceWidth); }
    char GetWidestDigit(HDC hDc) const { return GetFontMetrics(hDc).WidestDigit; }

    // The widths of the codes 0 to 255 for the context.
    const int32_t *GetWidthTable(HDC hDc) const;
    int32_t GetWidth(char c, HDC hDc) const;

    KV_Point<int32_t> GetSize(const KV_String &text, HDC hDc) const;
    // The size of one character outside the code page, by its code point; false when the font has
    // no glyph of its own for it.
    bool GetCharacterSize(uint32_t codePoint, HDC hDc, KV_Point<int32_t> *size) const;
    KV_Point<int32_t> ComputeSizeWithLineBreaks(const KV_String &text, int32_t width, HDC hDc) const;

private:
    void Adopt(HFONT font, bool deleteFont);
    void Release();

    KVR_ConcreteFontReference *Ref = nullptr;
};
