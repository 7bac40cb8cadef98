/*
 * Describes a font by typeface, size, weight, style, angle, character set, pitch and family, and
 * carries that description to and from Windows logical fonts, binary streams and registry folders.
 * Copies of a font share one counted body, and a setter first splits off a private body, so a
 * change to one font does not show in its copies. A stored font is found either as a folder
 * holding one value per key or as an older single item, and both pass the same range checks before
 * a caller gets them. Updating an older item reads it through those checks and writes it back in
 * folder form.
 */
#include "KVR_AbstractFont.h"

#include "KVLOW_WINGDI.h"
#include "KVR_ReferenceCounting.h"
#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_RegistryItemClasses.h"
#include "KV_RegistryReadBack.h"
#include "KV_ToString.h"

#include <w32_kernel.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char *const SourceFile = "KVR_AbstractFont.cpp";

// One row of the table below. A row has no field for its enumerator: its position in the table is
// the enumerator's value.
struct StandardTypefaceInfo {
    const char *Name;
    KVR_AbstractFont::PitchType Pitch;
    KVR_AbstractFont::FontFamilyType Family;
    int32_t CharacterSet;
};

using F = KVR_AbstractFont;
// FindStandardTypeface indexes this table with the enumerator, so the rows must stay in the order
// of StandardTypefaceType: 0 gives Arial, 4 Courier New, 15 Wingdings. A row inserted in the
// middle without a matching enumerator would shift the faces after it.
constexpr StandardTypefaceInfo StandardTypefaces[] = {
    {"Arial", F::Pitch_Variable, F::FontFamily_Swiss, 0},
    {"Calibri", F::Pitch_Variable, F::FontFamily_Swiss, 0},
    {"Cambria", F::Pitch_Variable, F::FontFamily_Roman, 0},
    {"Corbel", F::Pitch_Variable, F::FontFamily_Swiss, 0},
    {"Courier New", F::Pitch_Fixed, F::FontFamily_Modern, 0},
    {"Georgia", F::Pitch_Variable, F::FontFamily_Roman, 0},
    {"Lucida Console", F::Pitch_Fixed, F::FontFamily_Modern, 0},
    {"Lucida Sans Unicode", F::Pitch_Variable, F::FontFamily_Swiss, 0},
    {"Segoe UI", F::Pitch_Variable, F::FontFamily_Swiss, 0},
    {"Symbol", F::Pitch_Variable, F::FontFamily_Roman, 2},
    {"Tahoma", F::Pitch_Variable, F::FontFamily_Swiss, 0},
    {"Times New Roman", F::Pitch_Variable, F::FontFamily_Roman, 0},
    {"Trebuchet MS", F::Pitch_Variable, F::FontFamily_Swiss, 0},
    {"Verdana", F::Pitch_Variable, F::FontFamily_Swiss, 0},
    {"Webdings", F::Pitch_Variable, F::FontFamily_Roman, 2},
    {"Wingdings", F::Pitch_Variable, F::FontFamily_Roman, 2},
};
// Taken from the table, so the range check below follows when a row is added; with 16 rows the
// valid values are 0 to 15.
constexpr int32_t NumStandardTypefaces = int32_t(std::size(StandardTypefaces));

// Returns null after the assertion for a value outside the table. Callers test the result and then
// leave the typeface fields as they were.
const StandardTypefaceInfo *FindStandardTypeface(KVR_AbstractFont::StandardTypefaceType typeface) {
    if (typeface < 0 || typeface >= NumStandardTypefaces) {
        KV_AssertFailed("false", SourceFile);
        return nullptr;
    }
    return &StandardTypefaces[typeface];
}

// Zero asks for the vertical resolution of the device; with another value the device context is
// not consulted here.
int32_t PixelsPerInch(HDC hDC, int32_t pixelsPerInch) {
    return pixelsPerInch != 0 ? pixelsPerInch : KVLOW_WINGDI::GetDeviceCaps(hDC, LOGPIXELSY);
}

// Bits of the flags word in the binary stream, written and read by the stream operators below.
// Moving one would make streams already written lose or swap their styles; italic and underlined
// together are 0x00010001.
constexpr uint32_t ItalicFlag = 1u << 0;
constexpr uint32_t UnderlineFlag = 1u << 16;

// The older item is read from registry streams from start-up on.
const bool RegAbstractFontRegistered = [] {
    // Runs while the static objects of the program are set up; the bool exists to give the call a
    // place in that phase.
    KV_Registry_RegisterClassID(KVR_RegAbstractFont::ClassId, &KVR_RegAbstractFont::CreateInstance);
    return true;
}();

} // namespace

// Weight 400 is the heaviest that GetName does not call bold.
KVR_AbstractFont::KVR_AbstractFont()
    : KVR_AbstractFont(StandardTypeface_TimesNewRoman, 12, 400, ItalicStyle_Normal, 0) {}

// The table supplies pitch, family and character set along with the name. If the typeface is out
// of range, those four fields keep the body's own defaults. The underline style is not a parameter
// and also stays at the body's default.
KVR_AbstractFont::KVR_AbstractFont(StandardTypefaceType typeface, int32_t heightInPoints, int32_t weight,
                                   ItalicStyleType italic, float angle)
    : Ref(new KVR_AbstractFontReference) {
    Ref->ReferenceCount = 1;
    if (const StandardTypefaceInfo *info = FindStandardTypeface(typeface)) {
        Ref->Typeface = info->Name;
        Ref->Pitch = info->Pitch;
        Ref->FontFamily = info->Family;
        Ref->CharacterSet = info->CharacterSet;
    }
    Ref->HeightInPoints = float(heightInPoints);
    Ref->Weight = int32_t(weight);
    Ref->ItalicStyle = italic;
    Ref->AngleInDegrees = angle;
}

// Looks nothing up in the table, even for a name that stands there: "Courier New" passed as a
// string gets FontFamily_Default, the pitch given by the caller and the body's default character
// set.
KVR_AbstractFont::KVR_AbstractFont(const KV_String &typeface, int32_t heightInPoints, int32_t weight,
                                   ItalicStyleType italic, float angle, PitchType pitch)
    : Ref(new KVR_AbstractFontReference) {
    Ref->ReferenceCount = 1;
    Ref->Typeface = typeface;
    Ref->HeightInPoints = float(heightInPoints);
    Ref->Weight = int32_t(weight);
    Ref->ItalicStyle = italic;
    Ref->AngleInDegrees = angle;
    Ref->Pitch = pitch;
    Ref->FontFamily = FontFamily_Default;
}

// Shares the body of the other font, which must have one; the fields are copied later, if a setter
// is called while the body is still shared.
KVR_AbstractFont::KVR_AbstractFont(const KVR_AbstractFont &other) : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}

KVR_AbstractFont &KVR_AbstractFont::operator=(const KVR_AbstractFont &other) {
    KVR_AssignBody(Ref, other.Ref);
    return *this;
}

// The test covers a font without a body. InsureDistinct and the comparison make no such test and
// need a body.
KVR_AbstractFont::~KVR_AbstractFont() {
    if (Ref)
        Release();
}

void KVR_AbstractFont::Release() {
    KVR_ReleaseBody(Ref);
}

// The copy-on-write step, which must come before any write through Ref. With two fonts on one body
// the count is 2: the one being changed gets a copy with count 1 and gives up its share of the old
// body, which the other font keeps. A sole owner returns at once, so repeated calls cost little.
void KVR_AbstractFont::InsureDistinct() {
    if (Ref->ReferenceCount < 2)
        return;
    // The copy is made before the old body is released, so a failed allocation leaves the font as
    // it was. Copying also duplicates the count, which is why it is set to 1 afterwards.
    auto *copy = new KVR_AbstractFontReference(*Ref);
    copy->ReferenceCount = 1;
    Release();
    Ref = copy;
}

// Fonts on the same body are equal without looking further. Otherwise the nine descriptive fields
// are compared, floats exactly, and the reference count is left out because it says nothing about
// the font. A field added to the body belongs here and in the hash operator too.
bool KVR_AbstractFont::operator==(const KVR_AbstractFont &other) const {
    if (Ref == other.Ref)
        return true;
    const KVR_AbstractFontReference &a = *Ref, &b = *other.Ref;
    return a.Typeface == b.Typeface && a.HeightInPoints == b.HeightInPoints && a.Weight == b.Weight &&
           a.ItalicStyle == b.ItalicStyle && a.UnderlineStyle == b.UnderlineStyle &&
           a.AngleInDegrees == b.AngleInDegrees && a.CharacterSet == b.CharacterSet && a.Pitch == b.Pitch &&
           a.FontFamily == b.FontFamily;
}

void KVR_AbstractFont::SetTypeface(const KV_String &typeface) {
    InsureDistinct();
    Ref->Typeface = typeface;
}

// Changes the name alone. Pitch, family and character set stay those of the former face, unlike in
// the constructor that takes a standard typeface.
void KVR_AbstractFont::SetTypeface(StandardTypefaceType typeface) {
    InsureDistinct();
    if (const StandardTypefaceInfo *info = FindStandardTypeface(typeface))
        Ref->Typeface = info->Name;
}

void KVR_AbstractFont::SetHeightInPoints(float height) {
    InsureDistinct();
    Ref->HeightInPoints = height;
}

void KVR_AbstractFont::SetWeight(int32_t weight) {
    InsureDistinct();
    Ref->Weight = int32_t(weight);
}

void KVR_AbstractFont::SetItalicStyle(ItalicStyleType style) {
    InsureDistinct();
    Ref->ItalicStyle = style;
}

void KVR_AbstractFont::SetUnderlineStyle(UnderlineStyleType style) {
    InsureDistinct();
    Ref->UnderlineStyle = style;
}

void KVR_AbstractFont::SetAngleInDegrees(float angle) {
    InsureDistinct();
    Ref->AngleInDegrees = angle;
}

void KVR_AbstractFont::SetCharacterSet(int32_t characterSet) {
    InsureDistinct();
    Ref->CharacterSet = int32_t(characterSet);
}

void KVR_AbstractFont::SetPitch(PitchType pitch) {
    InsureDistinct();
    Ref->Pitch = pitch;
}

void KVR_AbstractFont::SetFontFamily(FontFamilyType family) {
    InsureDistinct();
    Ref->FontFamily = family;
}

// Resets to the defaults of the body type, not to the arguments used by the default constructor.
void KVR_AbstractFont::SetAllAttributesToDefault() {
    InsureDistinct();
    // The assignment of a fresh body overwrites the count as well, so it is saved and put back;
    // otherwise the later release would work from a wrong count.
    const int32_t count = Ref->ReferenceCount;
    *Ref = KVR_AbstractFontReference();
    Ref->ReferenceCount = count;
}

// Turns the text by half a circle where it would otherwise stand upside down along its baseline.
// With the angle brought into 0 to 360, the result lies above -90 and up to 90: 200 becomes 20,
// 270 becomes 90, 300 becomes -60, and 80 stays.
void KVR_AbstractFont::SetBestFontAngleGivenBaselineAngle(double baselineAngle) {
    double angle = KV_Mod360(baselineAngle);
    if (angle > 90)
        angle -= angle > 270 ? 360 : 180;
    SetAngleInDegrees(float(angle));
}

// Fills the whole logical font except where a style is invalid, and needs a device context even if
// the resolution is given.
void KVR_AbstractFont::WriteStateToLogFontStruct(LOGFONTA *logFont, HDC hDC, int32_t pixelsPerInch) const {
    KV_Assert(hDC, SourceFile);
    const int32_t ppi = PixelsPerInch(hDC, pixelsPerInch);
    const KVR_AbstractFontReference &r = *Ref;
    // A negative height asks Windows for the character height rather than the cell height. A point
    // is 1/72 inch, so 12 points at 96 pixels per inch give -16. Only whole points count: 10.5 and
    // 10 both give -13.
    logFont->lfHeight = -::MulDiv(int(r.HeightInPoints), ppi, 72);
    logFont->lfWidth = 0;
    // Tenths of a degree, nearest, computed in the float the font holds so that halves go down.
    logFont->lfEscapement = logFont->lfOrientation = LONG(std::ceil(r.AngleInDegrees * 10.0f - 0.5f));
    logFont->lfWeight = r.Weight;
    // For a style other than 0 or 1 the byte is not written after the assertion, so it keeps what
    // the caller's structure held.
    auto styleByte = [](int32_t style, BYTE &out) {
        if (style == 0 || style == 1)
            out = BYTE(style);
        else
            KV_AssertFailed("false", SourceFile);
    };
    styleByte(r.ItalicStyle, logFont->lfItalic);
    styleByte(r.UnderlineStyle, logFont->lfUnderline);
    logFont->lfCharSet = BYTE(r.CharacterSet);
    logFont->lfStrikeOut = 0;
    logFont->lfOutPrecision = 4;
    logFont->lfClipPrecision = 0;
    logFont->lfQuality = 2;
    // The face name field holds 31 characters and its terminator; a longer name is cut there,
    // as the font mapper would see it anyway.
    const size_t n = std::min<size_t>(size_t(r.Typeface.GetLength()), LF_FACESIZE - 1);
    // Bytes behind the terminator are not cleared, so two structures filled from the same font may
    // differ there.
    std::memcpy(logFont->lfFaceName, r.Typeface.GetCharPtr(), n);
    logFont->lfFaceName[n] = '\0';
    // The family goes into the high four bits and the pitch into the low two. Fixed-pitch Modern
    // gives 0x31, variable-pitch Swiss 0x22, and both defaults 0.
    BYTE family = 0;
    switch (r.FontFamily) {
    case FontFamily_Modern:
        family = 0x30;
        break;
    case FontFamily_Roman:
        family = 0x10;
        break;
    case FontFamily_Swiss:
        family = 0x20;
        break;
    case FontFamily_Script:
        family = 0x40;
        break;
    case FontFamily_Decorative:
        family = 0x50;
        break;
    case FontFamily_Default:
        family = 0;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
    if (r.Pitch == Pitch_Fixed)
        family += 1;
    else if (r.Pitch == Pitch_Variable)
        family += 2;
    logFont->lfPitchAndFamily = family;
}

// The reverse of WriteStateToLogFontStruct, though rounding to pixels is not undone: 10 points at
// 96 pixels per inch are written as -13 and come back as 9.75. A positive logical height yields a
// negative height in points, which the range for stored heights allows for.
void KVR_AbstractFont::ReadStateFromLogFontStruct(const LOGFONTA *logFont, HDC hDC, int32_t pixelsPerInch) {
    InsureDistinct();
    const int32_t ppi = PixelsPerInch(hDC, pixelsPerInch);
    KVR_AbstractFontReference &r = *Ref;
    r.HeightInPoints = float(double(logFont->lfHeight) * -72.0 / double(ppi));
    r.AngleInDegrees = float(double(logFont->lfEscapement) / 10.0);
    r.Weight = logFont->lfWeight;
    // Any non-zero byte counts as set, so the body holds just the 0 or 1 that the writing side
    // accepts.
    r.ItalicStyle = logFont->lfItalic != 0 ? 1 : 0;
    r.UnderlineStyle = logFont->lfUnderline != 0 ? 1 : 0;
    r.CharacterSet = logFont->lfCharSet;
    // The length is bounded by the field, as a name filling it completely would have no
    // terminator.
    r.Typeface = KV_String(logFont->lfFaceName, int32_t(strnlen(logFont->lfFaceName, LF_FACESIZE)));
    const BYTE pitchAndFamily = logFont->lfPitchAndFamily;
    // Indexed by the high four bits of the pitch and family byte, so the order follows the family
    // codes 0x00, 0x10 up to 0x50 used when writing.
    static constexpr FontFamilyType FamilyOfBits[] = {FontFamily_Default, FontFamily_Roman,
                                                      FontFamily_Swiss,   FontFamily_Modern,
                                                      FontFamily_Script,  FontFamily_Decorative};
    // Six families of 16 codes each end at 95; from 96 on the index would run past the table.
    if (pitchAndFamily >= 96) {
        KV_AssertFailed("false", SourceFile);
        r.FontFamily = FontFamily_Default;
    } else {
        r.FontFamily = FamilyOfBits[pitchAndFamily >> 4];
    }
    // If both pitch bits are set, neither pitch is taken and the default is used.
    const int32_t pitchBits = pitchAndFamily & 3;
    r.Pitch = pitchBits == 1 ? Pitch_Fixed : pitchBits == 2 ? Pitch_Variable : Pitch_Default;
}

// Builds a readable name from the parts that differ from a plain font: Arial with height 0, weight
// 700 and italic reads "Bold Italic Arial". Any weight above 400 is called bold. Angle and
// character set do not appear, so different fonts can share a name.
KV_String KVR_AbstractFont::GetName() const {
    const KVR_AbstractFontReference &r = *Ref;
    KV_String name;
    if (r.HeightInPoints != 0)
        name += KV_ToString(double(r.HeightInPoints)) + " pt ";
    if (r.Weight > 400)
        name += "Bold ";
    if (r.ItalicStyle != 0)
        name += "Italic ";
    if (r.UnderlineStyle != 0)
        name += "Underlined ";
    if (r.Typeface.GetLength() > 0)
        return name + r.Typeface;
    // Without a typeface the family names the font; with a default family the pitch does, and
    // failing both it is "Default Font".
    switch (r.FontFamily) {
    case FontFamily_Modern:
        return name + "Modern Family Font";
    case FontFamily_Roman:
        return name + "Roman Family Font";
    case FontFamily_Swiss:
        return name + "Swiss Family Font";
    case FontFamily_Script:
        return name + "Script Family Font";
    case FontFamily_Decorative:
        return name + "Decorative Family Font";
    default:
        break;
    }
    switch (r.Pitch) {
    case Pitch_Fixed:
        return name + "Fixed Pitch Font";
    case Pitch_Variable:
        return name + "Variable Pitch Font";
    default:
        return name + "Default Font";
    }
}

// Feeds the same nine fields that the comparison uses, so the hash does not depend on whether a
// body is shared. The order and the 32-bit casts are part of the result: changing either changes
// the hash.
KV_Hasher &operator<<(KV_Hasher &h, const KVR_AbstractFont &font) {
    h << font.GetHeightInPoints() << int32_t(font.GetWeight()) << int32_t(font.GetItalicStyle())
      << int32_t(font.GetUnderlineStyle()) << font.GetAngleInDegrees() << int32_t(font.GetFontFamily())
      << font.GetTypeface() << int32_t(font.GetPitch()) << int32_t(font.GetCharacterSet());
    return h;
}

uint32_t KV_Quick32BitHash(const KVR_AbstractFont &font) {
    KV_Hasher h;
    h << font;
    return h.GetHash().GetWord(3);
}

// The order and width of these fields are the stream format and must match the reading operator
// below: typeface, height, weight, flags, angle, character set, pitch, family.
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KVR_AbstractFont &font) {
    f << font.GetTypeface();
    f.PutFloat(font.GetHeightInPoints());
    f.PutInt32(int32_t(font.GetWeight()));
    uint32_t flags = 0;
    if (font.GetItalicStyle() == KVR_AbstractFont::ItalicStyle_Italic)
        flags |= ItalicFlag;
    if (font.GetUnderlineStyle() == KVR_AbstractFont::UnderlineStyle_Single)
        flags |= UnderlineFlag;
    f.PutUint32(flags);
    f.PutFloat(font.GetAngleInDegrees());
    f.PutInt32(int32_t(font.GetCharacterSet()));
    f.PutInt32(font.GetPitch());
    f.PutInt32(font.GetFontFamily());
    return f;
}

// Reads in the order written above and ignores flag bits it does not know. Numbers are taken over
// unchecked; for fonts from the registry, KVR_GetAbstractFont checks them afterwards.
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVR_AbstractFont &font) {
    font.InsureDistinct();
    KV_String typeface;
    p >> typeface;
    font.SetTypeface(typeface);
    font.SetHeightInPoints(p.GetFloat());
    font.SetWeight(p.GetInt32());
    const uint32_t flags = p.GetUint32();
    font.SetItalicStyle((flags & ItalicFlag) ? KVR_AbstractFont::ItalicStyle_Italic
                                             : KVR_AbstractFont::ItalicStyle_Normal);
    font.SetUnderlineStyle((flags & UnderlineFlag) ? KVR_AbstractFont::UnderlineStyle_Single
                                                   : KVR_AbstractFont::UnderlineStyle_None);
    font.SetAngleInDegrees(p.GetFloat());
    font.SetCharacterSet(p.GetInt32());
    font.SetPitch(KVR_AbstractFont::PitchType(p.GetInt32()));
    font.SetFontFamily(KVR_AbstractFont::FontFamilyType(p.GetInt32()));
    return p;
}

// The folder form, one key per value. These keys must agree with those read in KVR_GetAbstractFont
// and, for the numbers, with StoredFontNumbers. Italic and underline get keys of their own here
// instead of sharing a flags word.
void KVR_SetAbstractFont(KV_RegistryFolder *folder, const KV_String &key, const KVR_AbstractFont &font) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetString(sub, "Typeface", font.GetTypeface());
    KV_SetDouble(sub, "Height", double(font.GetHeightInPoints()));
    KV_SetInt32(sub, "Weight", int32_t(font.GetWeight()));
    KV_SetInt32(sub, "ItalicStyle", font.GetItalicStyle());
    KV_SetInt32(sub, "UnderlineStyle", font.GetUnderlineStyle());
    KV_SetDouble(sub, "Angle", double(font.GetAngleInDegrees()));
    KV_SetInt32(sub, "CharacterSet", int32_t(font.GetCharacterSet()));
    KV_SetInt32(sub, "Pitch", font.GetPitch());
    KV_SetInt32(sub, "FontFamily", font.GetFontFamily());
}

namespace {

// The values a stored font may hold: the choices of its enumerations, a weight and a character set
// as a logical font takes them, a height within the font dialog's largest size (either sign, as a
// font read back from a logical font may have it) and an angle within a circle either way.
// Anything else would be drawn as some other font, or not at all.
struct StoredFontNumber {
    // Both the selector for StoredNumberOf and the name shown in the error message.
    const char *Key;
    double Lowest;
    double Highest;
    // Affects the wording of the message only; the numbers marked whole are already integers when
    // they are checked.
    bool Whole;
    // A further value allowed beside the range (the "default" choice of 255), when there is one.
    bool HasOtherValue;
    // Has a meaning only when HasOtherValue is true.
    double OtherValue;
};
constexpr StoredFontNumber StoredFontNumbers[] = {
    {"Height", -1638.0, 1638.0, false, false, 0.0},
    {"Weight", 0.0, 1000.0, true, false, 0.0},
    {"ItalicStyle", 0.0, 1.0, true, false, 0.0},
    {"UnderlineStyle", 0.0, 1.0, true, false, 0.0},
    {"Angle", -360.0, 360.0, false, false, 0.0},
    {"CharacterSet", 0.0, 255.0, true, false, 0.0},
    {"Pitch", 0.0, 1.0, true, true, double(F::Pitch_Default)},
    {"FontFamily", 0.0, double(F::FontFamily_Decorative), true, true, double(F::FontFamily_Default)},
};

// The font's number under the key; the height and the angle as stored, before a float holds them.
struct StoredFontSizes {
    // Kept as double so that a stored 1e40 can be refused and shown as it is, where a float could
    // not hold it.
    double Height;
    double Angle;
};

// The final return serves any key not named before it, so a new row in StoredFontNumbers needs a
// branch here or the family would be checked in its place. The key becomes a std::string so that
// text is compared, not addresses.
double StoredNumberOf(const KVR_AbstractFont &font, const StoredFontSizes &sizes, const char *key) {
    const std::string k(key);
    if (k == "Height")
        return sizes.Height;
    if (k == "Weight")
        return font.GetWeight();
    if (k == "ItalicStyle")
        return font.GetItalicStyle();
    if (k == "UnderlineStyle")
        return font.GetUnderlineStyle();
    if (k == "Angle")
        return sizes.Angle;
    if (k == "CharacterSet")
        return font.GetCharacterSet();
    if (k == "Pitch")
        return font.GetPitch();
    return font.GetFontFamily();
}

// Fifteen digits show whole limits without decimals, as in "-1638", and hide the noise of binary
// fractions; the longest result fits the buffer.
KV_String NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return KV_String(text);
}

// Refuses a font read from the folder under the key (folder form: the number's own key named, in
// the font's folder; older item: the font's key) that holds a value it cannot take.
void CheckStoredFont(const KVR_AbstractFont &font, const StoredFontSizes &sizes,
                     const KV_RegistryFolder *holder, const KV_String &key, bool ownFolder) {
    // Stops at the first row that fails, so a font with several bad numbers is reported by the
    // earliest one in the table.
    for (const StoredFontNumber &n : StoredFontNumbers) {
        const double value = StoredNumberOf(font, sizes, n.Key);
        // Not-a-number and infinities fail the first half. A pitch of 255 passes by the second
        // half, while a pitch of 2 is refused as not being "a whole number from 0 to 1, or 255".
        if ((std::isfinite(value) && value >= n.Lowest && value <= n.Highest) ||
            (n.HasOtherValue && value == n.OtherValue))
            continue;
        // Noted before the throw, which leaves the function. In the folder form the holder is the
        // font's own folder and the key the number's; for an older item they are the surrounding
        // folder and the font's key.
        KV_NoteUnreadableRegistryValue(holder, ownFolder ? KV_String(n.Key) : key);
        KV_String expected = KV_String(n.Whole ? "a whole number from " : "a number from ") +
                             NumberText(n.Lowest) + " to " + NumberText(n.Highest);
        if (n.HasOtherValue)
            expected += ", or " + NumberText(n.OtherValue);
        // An older item stored under "Title" with a bad weight is named "Title/Weight", since the
        // number has no registry key of its own there.
        throw KV_Exception("Damaged font", "The key \"" + (ownFolder ? KV_String(n.Key) : key + "/" + n.Key) +
                                               "\" holds the value " + NumberText(value) +
                                               ", which it cannot take: the value must be " + expected + ".");
    }
}

} // namespace

// Looks for the folder form first, then for an older item, then returns the default font
// unchecked. A damaged font throws instead of falling back to the default.
KVR_AbstractFont KVR_GetAbstractFont(const KV_RegistryFolder *folder, const KV_String &key,
                                     const KVR_AbstractFont &defaultFont) {
    if (const KV_RegistryFolder *sub = folder->GetFolderIfExists(key)) {
        // Starts by sharing the default's body; the first setter splits it off, so the caller's
        // default is not altered. Each key missing from the folder takes its value from the
        // default.
        F font = defaultFont;
        font.SetTypeface(KV_GetString(sub, "Typeface", defaultFont.GetTypeface()));
        // A height beyond a float's range would become an infinity: it is checked as stored, and
        // given to the font only once it has passed.
        const StoredFontSizes sizes{KV_GetDouble(sub, "Height", defaultFont.GetHeightInPoints()),
                                    KV_GetDouble(sub, "Angle", defaultFont.GetAngleInDegrees())};
        font.SetWeight(KV_GetInt32(sub, "Weight", int32_t(defaultFont.GetWeight())));
        font.SetItalicStyle(
            F::ItalicStyleType(KV_GetInt32(sub, "ItalicStyle", defaultFont.GetItalicStyle())));
        font.SetUnderlineStyle(
            F::UnderlineStyleType(KV_GetInt32(sub, "UnderlineStyle", defaultFont.GetUnderlineStyle())));
        font.SetCharacterSet(KV_GetInt32(sub, "CharacterSet", int32_t(defaultFont.GetCharacterSet())));
        font.SetPitch(F::PitchType(KV_GetInt32(sub, "Pitch", defaultFont.GetPitch())));
        font.SetFontFamily(F::FontFamilyType(KV_GetInt32(sub, "FontFamily", defaultFont.GetFontFamily())));
        // At this point the font still has the default's height and angle, so the stored ones are
        // passed separately.
        CheckStoredFont(font, sizes, sub, key, true);
        font.SetHeightInPoints(float(sizes.Height));
        font.SetAngleInDegrees(float(sizes.Angle));
        return font;
    }
    // An item of another type under the key fails the cast and is treated like a missing font.
    if (const auto *item = dynamic_cast<const KVR_RegAbstractFont *>(folder->FindItem(key))) {
        CheckStoredFont(item->Font,
                        {double(item->Font.GetHeightInPoints()), double(item->Font.GetAngleInDegrees())},
                        folder, key, false);
        return item->Font;
    }
    return defaultFont;
}

// Puts the class id first, while Read starts at the font: whoever calls Read must already have
// taken the id from the stream.
void KVR_RegAbstractFont::Write(KV_BinaryStreamFormatter &f) const {
    f.PutInt32(ClassId);
    f << Font;
}

void KVR_RegAbstractFont::Read(KV_BinaryStreamParser &p) {
    p >> Font;
}

// The class id goes in first, so the item does not hash like the bare font.
void KVR_RegAbstractFont::Hash(KV_Hasher &h) const {
    h << int32_t(ClassId);
    h << Font;
}

void KVR_RegAbstractFont::UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) {
    // Replacing the item deletes this object: take what is needed first.
    const KV_String keyCopy = key;
    // Read through the checks, so a damaged item throws here, before anything is written. The
    // local font holds its own share of the body and outlives the item.
    const KVR_AbstractFont font = KVR_GetAbstractFont(folder, keyCopy, KVR_AbstractFont());
    (void)RegAbstractFontRegistered;
    // The item may be gone after this call, so nothing behind it may touch a member.
    KVR_SetAbstractFont(folder, keyCopy, font);
}
