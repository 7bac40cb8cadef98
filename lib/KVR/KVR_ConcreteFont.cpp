/*
 * Fonts share a counted body that holds the GDI handle, the flag saying whether to delete it, and
 * both measurement caches, so copies also share what any of them has measured. Constructors obtain
 * a handle and pass it to Adopt; copying adds to the count. The measuring methods select the font
 * into the caller's context before calling GDI; GetCharacterSize and ComputeSizeWithLineBreaks
 * then put the previous font back, while the others leave theirs selected.
 */
#include "KVR_ConcreteFont.h"

#include "KVLOW_Char.h"
#include "KVLOW_WINGDI.h"
#include "KVR_ReferenceCounting.h"
#include "KV_Assert.h"

#include <w32_gdi_functions.h>
#include <w32_kernel.h>

#include <cstring>

namespace {

const char *const SourceFile = "KVR_ConcreteFont.cpp";

struct TypefaceInfo {
    const char *Name;
    BYTE PitchAndFamily;
};

// Indexed directly by TypefaceType, so the order must match the enum: Typeface_Georgia is 5 and
// picks the sixth entry.
constexpr TypefaceInfo Typefaces[] = {
    {"Arial", 0x22},       {"Calibri", 0x22}, {"Cambria", 0x12},         {"Corbel", 0x22},
    {"Courier New", 0x31}, {"Georgia", 0x12}, {"Lucida Console", 0x31},  {"Lucida Sans Unicode", 0x22},
    {"Segoe UI", 0x22},    {"Tahoma", 0x22},  {"Times New Roman", 0x12}, {"Trebuchet MS", 0x22},
    {"Verdana", 0x22},
};

constexpr UINT MeasureWithLineBreaks = 0xC50; // calculate, break words, expand tabs, no prefixes

} // namespace

KVR_ConcreteFontReference::KVR_ConcreteFontReference(HFONT font, bool deleteFont)
    : Font(font), DeleteFont(deleteFont) {}

KVR_ConcreteFontReference::~KVR_ConcreteFontReference() {
    KV_Assert(ReferenceCount == 0, SourceFile);
    if (DeleteFont && Font)
        KVLOW_WINGDI::DeleteObject(Font);
}

// Starts a new body with this object as its one holder. An earlier Ref would be overwritten
// without being released, so only constructors call this.
void KVR_ConcreteFont::Adopt(HFONT font, bool deleteFont) {
    Ref = new KVR_ConcreteFontReference(font, deleteFont);
    Ref->ReferenceCount = 1;
}

void KVR_ConcreteFont::Release() {
    KVR_ReleaseBody(Ref);
}

KVR_ConcreteFont::KVR_ConcreteFont() : KVR_ConcreteFont(SYSTEM_FONT) {}

KVR_ConcreteFont::KVR_ConcreteFont(int stockObject) {
    Adopt(static_cast<HFONT>(KVLOW_WINGDI::GetStockObject(stockObject)), false);
}

KVR_ConcreteFont::KVR_ConcreteFont(HDC hDC, TypefaceType typeface, int32_t heightInPoints, uint32_t styleBits,
                                   int32_t pixelsPerInch) {
    KV_Assert(hDC, SourceFile);
    const int32_t ppi = pixelsPerInch != 0 ? pixelsPerInch : KVLOW_WINGDI::GetDeviceCaps(hDC, LOGPIXELSY);
    LOGFONTA lf{};
    // A negative height asks GDI for the character height without internal leading; 12 points at
    // 96 pixels per inch give -16.
    lf.lfHeight = -::MulDiv(int(heightInPoints), int(ppi), 72);
    lf.lfWeight = (styleBits & Style_Bold) ? 700 : 400;
    lf.lfItalic = (styleBits & Style_Italic) ? 1 : 0;
    lf.lfUnderline = (styleBits & Style_Underline) ? 1 : 0;
    lf.lfOutPrecision = 4;
    lf.lfQuality = 2;
    if (typeface >= 0 && typeface < int32_t(std::size(Typefaces))) {
        lf.lfPitchAndFamily = Typefaces[typeface].PitchAndFamily;
        std::strcpy(lf.lfFaceName, Typefaces[typeface].Name);
    } else {
        KV_AssertFailed("false", SourceFile);
    }
    Adopt(KVLOW_WINGDI::CreateFontIndirectA(&lf), true);
}

KVR_ConcreteFont::KVR_ConcreteFont(HDC hDC, const KVR_AbstractFont &font, int32_t pixelsPerInch) {
    LOGFONTA lf{};
    // The resolution is handed on as given, 0 included, unlike in the typeface constructor.
    font.WriteStateToLogFontStruct(&lf, hDC, int32_t(pixelsPerInch));
    Adopt(KVLOW_WINGDI::CreateFontIndirectA(&lf), true);
}

KVR_ConcreteFont::KVR_ConcreteFont(const KVR_ConcreteFont &other) : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}

KVR_ConcreteFont &KVR_ConcreteFont::operator=(const KVR_ConcreteFont &other) {
    KVR_AssignBody(Ref, other.Ref);
    return *this;
}

KVR_ConcreteFont::~KVR_ConcreteFont() {
    if (Ref)
        Release();
}

const KVR_FontMetrics &KVR_ConcreteFont::GetFontMetrics(HDC hDc) const {
    KV_Assert(hDc, SourceFile);
    KVR_FontMetrics &m = Ref->Metrics;
    // Height doubles as the marker for metrics not yet computed, so it must keep its initial value
    // until they are filled in.
    if (m.Height != -9999999.0)
        return m;
    KVLOW_WINGDI::SelectObject(hDc, Ref->Font);
    TEXTMETRICA tm{};
    KVLOW_WINGDI::GetTextMetricsA(hDc, &tm);
    INT space = 0;
    INT digits[10] = {};
    KVLOW_WINGDI::GetCharWidthA(hDc, 32, 32, &space);
    KVLOW_WINGDI::GetCharWidthA(hDc, 48, 57, digits);
    // Ties keep the lower digit, so a font whose digits are equally wide reports '0'.
    int widest = 0;
    for (int i = 1; i < 10; ++i)
        if (digits[i] > digits[widest])
            widest = i;
    m.SingleSpaceHeight = tm.tmHeight + tm.tmExternalLeading;
    m.InternalLeading = tm.tmInternalLeading;
    m.ExternalLeading = tm.tmExternalLeading;
    // Derived from the ascent, not measured on a glyph: an ascent of 13 with internal leading 3
    // gives 10.
    m.XHeight = tm.tmAscent - tm.tmInternalLeading;
    m.Ascent = tm.tmAscent;
    m.Descent = tm.tmDescent;
    m.AverageCharWidth = tm.tmAveCharWidth;
    m.MaximumCharWidth = tm.tmMaxCharWidth;
    m.SpaceWidth = space;
    m.WidestDigit = char('0' + widest);
    m.Height = tm.tmHeight;
    return m;
}

// The body keeps one table, for the last context only. Asking with another context frees the old
// table, so a pointer returned earlier, even through a copy of this font, is no longer valid.
const int32_t *KVR_ConcreteFont::GetWidthTable(HDC hDc) const {
    KV_Assert(hDc, SourceFile);
    if (Ref->WidthTable && Ref->WidthTableDC == hDc)
        return Ref->WidthTable.get();
    KVLOW_WINGDI::SelectObject(hDc, Ref->Font);
    auto table = std::make_unique<int32_t[]>(256);
    // GDI writes INT values straight into the int32_t array, so the two must have the same size.
    static_assert(sizeof(INT) == sizeof(int32_t));
    KVLOW_WINGDI::GetCharWidthA(hDc, 0, 255, reinterpret_cast<INT *>(table.get()));
    Ref->WidthTable = std::move(table);
    Ref->WidthTableDC = hDc;
    return Ref->WidthTable.get();
}

int32_t KVR_ConcreteFont::GetWidth(char c, HDC hDc) const {
    return GetWidthTable(hDc)[KVLOW_Char::CharToASCIICodeNumber(c)];
}

KV_Point<int32_t> KVR_ConcreteFont::GetSize(const KV_String &text, HDC hDc) const {
    KV_Assert(hDc, SourceFile);
    KVLOW_WINGDI::SelectObject(hDc, Ref->Font);
    SIZE size{};
    KVLOW_WINGDI::GetTextExtentPoint32A(hDc, text.GetCharPtr(), text.GetLength(), &size);
    return {size.cx, size.cy};
}

// Writes *size only on success, so the caller must test the result before using it.
bool KVR_ConcreteFont::GetCharacterSize(uint32_t codePoint, HDC hDc, KV_Point<int32_t> *size) const {
    KV_Assert(hDc, SourceFile);
    HGDIOBJ previous = KVLOW_WINGDI::SelectObject(hDc, Ref->Font);
    SIZE extent{};
    const bool has = W32SI_GetCharacterExtent(hDc, codePoint, &extent) != FALSE;
    KVLOW_WINGDI::SelectObject(hDc, previous);
    if (has)
        *size = {extent.cx, extent.cy};
    return has;
}

KV_Point<int32_t> KVR_ConcreteFont::ComputeSizeWithLineBreaks(const KV_String &text, int32_t width,
                                                              HDC hDc) const {
    const bool empty = text.GetLength() == 0;
    // An empty text is measured as X to get the height of one line, and its width is then reported
    // as 1.
    const KV_String measured = empty ? KV_String("X") : text;
    HGDIOBJ previous = KVLOW_WINGDI::SelectObject(hDc, Ref->Font);
    RECT rect{0, 0, LONG(width), 1};
    ::DrawTextA(hDc, measured.GetCharPtr(), measured.GetLength(), &rect, MeasureWithLineBreaks);
    KVLOW_WINGDI::SelectObject(hDc, previous);
    return {empty ? 1 : rect.right, rect.bottom};
}
