#pragma once
// KVR_AbstractFont, a device-independent font description (typeface, size in points, weight,
// italic and underline styles, text angle, character set, pitch and family) as a copy-on-write
// value. It converts to and from the GDI LOGFONT for a device context, names itself in words,
// hashes, streams in binary form and is stored in registry folders as a sub-folder of items.

#include "KV_BinaryStreamFormatter.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_String.h"

#include <w32_gdi.h>

#include <cstdint>

struct KVR_AbstractFontReference {
    KV_String Typeface;
    float HeightInPoints = 0;
    int32_t Weight = 400;
    int32_t ItalicStyle = 0;
    int32_t UnderlineStyle = 0;
    float AngleInDegrees = 0;
    int32_t CharacterSet = 0;
    int32_t Pitch = 255;
    int32_t FontFamily = 255;
    int32_t ReferenceCount = 0;
};

class KVR_AbstractFont {
public:
    enum ItalicStyleType : int32_t { ItalicStyle_Normal = 0, ItalicStyle_Italic = 1 };
    enum UnderlineStyleType : int32_t { UnderlineStyle_None = 0, UnderlineStyle_Single = 1 };
    enum PitchType : int32_t { Pitch_Fixed = 0, Pitch_Variable = 1, Pitch_Default = 255 };
    enum FontFamilyType : int32_t {
        FontFamily_Modern = 0,
        FontFamily_Roman = 1,
        FontFamily_Swiss = 2,
        FontFamily_Script = 3,
        FontFamily_Decorative = 4,
        FontFamily_Default = 255,
    };
    enum StandardTypefaceType : int32_t {
        StandardTypeface_Arial = 0,
        StandardTypeface_Calibri = 1,
        StandardTypeface_Cambria = 2,
        StandardTypeface_Corbel = 3,
        StandardTypeface_CourierNew = 4,
        StandardTypeface_Georgia = 5,
        StandardTypeface_LucidaConsole = 6,
        StandardTypeface_LucidaSansUnicode = 7,
        StandardTypeface_SegoeUI = 8,
        StandardTypeface_Symbol = 9,
        StandardTypeface_Tahoma = 10,
        StandardTypeface_TimesNewRoman = 11,
        StandardTypeface_TrebuchetMS = 12,
        StandardTypeface_Verdana = 13,
        StandardTypeface_Webdings = 14,
        StandardTypeface_Wingdings = 15,
    };

    // Times New Roman, 12 points, normal weight, upright, angle 0.
    KVR_AbstractFont();
    KVR_AbstractFont(StandardTypefaceType typeface, int32_t heightInPoints, int32_t weight,
                     ItalicStyleType italic, float angle);
    KVR_AbstractFont(const KV_String &typeface, int32_t heightInPoints, int32_t weight,
                     ItalicStyleType italic, float angle, PitchType pitch);
    KVR_AbstractFont(const KVR_AbstractFont &other);
    KVR_AbstractFont &operator=(const KVR_AbstractFont &other);
    ~KVR_AbstractFont();

    bool operator==(const KVR_AbstractFont &other) const;
    bool operator!=(const KVR_AbstractFont &other) const { return !(*this == other); }

    const KV_String &GetTypeface() const { return Ref->Typeface; }
    void SetTypeface(const KV_String &typeface);
    // Sets the name only; pitch, family and character set stay.
    void SetTypeface(StandardTypefaceType typeface);
    float GetHeightInPoints() const { return Ref->HeightInPoints; }
    void SetHeightInPoints(float height);
    int32_t GetWeight() const { return Ref->Weight; }
    void SetWeight(int32_t weight);
    ItalicStyleType GetItalicStyle() const { return ItalicStyleType(Ref->ItalicStyle); }
    void SetItalicStyle(ItalicStyleType style);
    UnderlineStyleType GetUnderlineStyle() const { return UnderlineStyleType(Ref->UnderlineStyle); }
    void SetUnderlineStyle(UnderlineStyleType style);
    float GetAngleInDegrees() const { return Ref->AngleInDegrees; }
    void SetAngleInDegrees(float angle);
    int32_t GetCharacterSet() const { return Ref->CharacterSet; }
    void SetCharacterSet(int32_t characterSet);
    PitchType GetPitch() const { return PitchType(Ref->Pitch); }
    void SetPitch(PitchType pitch);
    FontFamilyType GetFontFamily() const { return FontFamilyType(Ref->FontFamily); }
    void SetFontFamily(FontFamilyType family);

    void SetAllAttributesToDefault();
    // The angle in (-90, 90] that reads upright along a baseline of the given angle.
    void SetBestFontAngleGivenBaselineAngle(double baselineAngle);

    // Pixels per inch of 0 means the device's.
    void WriteStateToLogFontStruct(LOGFONTA *logFont, HDC hDC, int32_t pixelsPerInch) const;
    void ReadStateFromLogFontStruct(const LOGFONTA *logFont, HDC hDC, int32_t pixelsPerInch);

    KV_String GetName() const;

    // Copy on write: a shared body is copied before a change.
    void InsureDistinct();

private:
    void Release();

    KVR_AbstractFontReference *Ref = nullptr;
};

KV_Hasher &operator<<(KV_Hasher &h, const KVR_AbstractFont &font);
uint32_t KV_Quick32BitHash(const KVR_AbstractFont &font);
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KVR_AbstractFont &font);
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVR_AbstractFont &font);

// A sub-folder under the key with the nine attribute items; any other item under the key is replaced.
void KVR_SetAbstractFont(KV_RegistryFolder *folder, const KV_String &key, const KVR_AbstractFont &font);
// The stored font (the sub-folder form or the older single item), or the default.
KVR_AbstractFont KVR_GetAbstractFont(const KV_RegistryFolder *folder, const KV_String &key,
                                     const KVR_AbstractFont &defaultFont);

// The older single-item form of a stored font (class id 20). It is still read from binary
// registry streams and replaced there by the sub-folder form as soon as it is read.
class KVR_RegAbstractFont : public KV_RegistryItem {
public:
    static constexpr int32_t ClassId = 20;
    static KV_RegistryItem *CreateInstance() { return new KVR_RegAbstractFont; }
    KVR_RegAbstractFont() = default;
    explicit KVR_RegAbstractFont(const KVR_AbstractFont &font) : Font(font) {}

    void Write(KV_BinaryStreamFormatter &f) const override;
    void Read(KV_BinaryStreamParser &p) override;
    void Hash(KV_Hasher &h) const override;
    bool IsLegacyDatatype() const override { return true; }
    void UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) override;

    KVR_AbstractFont Font;
};
