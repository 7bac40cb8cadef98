#pragma once
// KVR_Color, the framework's colour: an RGB triple packed into 32 bits the way GDI takes it (red
// in the low byte, then green, then blue, top byte zero), with its conversions to and from HLS,
// HSV, CIE Lab, LCh over Lab and LCh over CIECAM02, the 38 named colours, the text forms and
// their parser, interpolation, hashing, binary streaming and its place in registry folders.

#include "KV_BinaryStreamFormatter.h"
#include "KV_Iterator.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_String.h"

#include <cstdint>

class KV_TextStreamFormatter;

class KVR_Color {
public:
    static constexpr int32_t HLSMAX = 252;
    static constexpr int32_t RGBMAX = 255;

    // Hue, saturation and luminance, each 0 to HLSMAX; hue 0 is red, 84 green, 168 blue.
    struct HLSType {
        uint8_t Hue = 0;
        uint8_t Saturation = 0;
        uint8_t Luminance = 0;
    };
    // Hue in degrees [0, 360), saturation and value 0 to 100.
    struct HSVType {
        double Hue = 0;
        double Saturation = 0;
        double Value = 0;
    };
    // CIE L* (0 to 100), a*, b* under D65.
    struct LABType {
        double L = 0;
        double A = 0;
        double B = 0;
    };
    // Lightness, chroma (scaled so that the most chromatic sRGB colour has 100) and hue angle in
    // degrees [0, 360); used over Lab and over CIECAM02.
    struct LCHType {
        double L = 0;
        double C = 0;
        double H = 0;
    };

    constexpr KVR_Color() = default;
    constexpr KVR_Color(uint8_t red, uint8_t green, uint8_t blue)
        : Value(uint32_t(red) | (uint32_t(green) << 8) | (uint32_t(blue) << 16)) {}
    constexpr explicit KVR_Color(uint32_t packed) : Value(packed) {}

    constexpr uint8_t GetRed() const { return uint8_t(Value); }
    constexpr uint8_t GetGreen() const { return uint8_t(Value >> 8); }
    constexpr uint8_t GetBlue() const { return uint8_t(Value >> 16); }
    // The COLORREF form.
    constexpr uint32_t GetPackedValue() const { return Value; }

    constexpr bool operator==(const KVR_Color &other) const { return Value == other.Value; }
    constexpr bool operator!=(const KVR_Color &other) const { return Value != other.Value; }

    HLSType GetHLS() const;
    void SetHLS(const HLSType &hls);
    HSVType GetHSV() const;
    void SetHSV(const HSVType &hsv);
    LABType GetLAB() const;
    void SetLAB(const LABType &lab);
    LCHType GetLCH_Lab() const;
    void SetLCH_Lab(const LCHType &lch);
    LCHType GetLCH_CIECAM02() const;
    void SetLCH_CIECAM02(const LCHType &lch);

    // The standard name, or "RGB r,g,b".
    KV_String GetName() const;
    // The standard name, or an empty string.
    KV_String GetNameIfStandardColor() const;
    // "#rrggbb" in lower-case hexadecimal.
    KV_String GetWebName() const;

private:
    uint32_t Value = 0;
};

// The named colours.
inline constexpr KVR_Color KVR_Black{0, 0, 0};
inline constexpr KVR_Color KVR_White{255, 255, 255};
inline constexpr KVR_Color KVR_Cream{255, 251, 240};
inline constexpr KVR_Color KVR_LightGray{192, 192, 192};
inline constexpr KVR_Color KVR_Gray{164, 164, 164};
inline constexpr KVR_Color KVR_DarkGray{128, 128, 128};
inline constexpr KVR_Color KVR_Red{255, 0, 0};
inline constexpr KVR_Color KVR_Maroon{128, 0, 0};
inline constexpr KVR_Color KVR_Lime{0, 255, 0};
inline constexpr KVR_Color KVR_Green{0, 128, 0};
inline constexpr KVR_Color KVR_MoneyGreen{192, 220, 192};
inline constexpr KVR_Color KVR_Blue{0, 0, 255};
inline constexpr KVR_Color KVR_Navy{0, 0, 128};
inline constexpr KVR_Color KVR_SkyBlue{166, 202, 240};
inline constexpr KVR_Color KVR_Yellow{255, 255, 0};
inline constexpr KVR_Color KVR_Olive{128, 128, 0};
inline constexpr KVR_Color KVR_Cyan{0, 255, 255};
inline constexpr KVR_Color KVR_Teal{0, 128, 128};
inline constexpr KVR_Color KVR_Magenta{255, 0, 255};
inline constexpr KVR_Color KVR_Purple{128, 0, 128};
inline constexpr KVR_Color KVR_Maize{255, 204, 0};
inline constexpr KVR_Color KVR_LightMaize{255, 204, 51};
inline constexpr KVR_Color KVR_Camel{255, 204, 102};
inline constexpr KVR_Color KVR_CreamYellow{255, 255, 204};
inline constexpr KVR_Color KVR_VeryLightGray{204, 204, 204};
inline constexpr KVR_Color KVR_LegalPadYellow{255, 255, 153};
inline constexpr KVR_Color KVR_PaleBabyBlue{204, 255, 255};
inline constexpr KVR_Color KVR_PaleAquaGreen{204, 255, 204};
inline constexpr KVR_Color KVR_Turquoise{0, 153, 204};
inline constexpr KVR_Color KVR_Brown{153, 102, 0};
inline constexpr KVR_Color KVR_DesertTan{255, 204, 153};
inline constexpr KVR_Color KVR_LightBrown{204, 153, 102};
inline constexpr KVR_Color KVR_BabyBlue{153, 204, 255};
inline constexpr KVR_Color KVR_MediumBlue{102, 153, 204};
inline constexpr KVR_Color KVR_Rose{255, 204, 204};
inline constexpr KVR_Color KVR_Orange{255, 153, 51};
inline constexpr KVR_Color KVR_BattleshipGray{153, 153, 153};
inline constexpr KVR_Color KVR_Charcoal{32, 32, 32};
// The key colours of button pictures.
inline constexpr KVR_Color KVR_Transparent{192, 192, 192};
inline constexpr KVR_Color KVR_Opaque{0, 0, 0};

struct KVR_NamedColorInfoType {
    KV_String Name;
    KVR_Color Color;
};

// The colour of a standard name (case ignored), or the default.
KVR_Color KVR_GetColorByName(const KV_String &name, KVR_Color defaultColor);
// The 38 named colours in table order.
KV_ReadOnlyIterator<KVR_NamedColorInfoType> KVR_GetNamedColorIterator();
// A standard name, "r,g,b" in decimal or "#rgb" / "#rrggbb"; black and *error true for anything
// else (error may be null).
KVR_Color KVR_ParseColorDescription(const KV_String &text, bool *error);

// C1 at 0, C2 at 1; each channel rounded to nearest with halves down.
KVR_Color KVR_InterpolateColor(KVR_Color C1, KVR_Color C2, double FractionC2);
// The colour with luminance and saturation moved in HLS (0 to 252, clamped).
KVR_Color KVR_ModifyLumAndSat(KVR_Color color, int32_t lumDelta, int32_t satDelta);

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVR_Color &color);
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KVR_Color &color);
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVR_Color &color);
// Red, green and blue as three 32-bit integers.
KV_Hasher &operator<<(KV_Hasher &h, KVR_Color color);
inline uint32_t KV_Quick32BitHash(KVR_Color color) {
    return color.GetPackedValue();
}

// A colour in a registry folder: a sub-folder under the key with "Red", "Green" and "Blue".
void KVR_SetColor(KV_RegistryFolder *folder, const KV_String &key, KVR_Color color);
// The stored colour (the sub-folder form or the older single item), or the default.
KVR_Color KVR_GetColor(const KV_RegistryFolder *folder, const KV_String &key, KVR_Color defaultColor);

// The older single-item form of a stored colour (class id 18). It is still read from binary
// registry streams and replaced there by the sub-folder form as soon as it is read.
class KVR_RegColor : public KV_RegistryItem {
public:
    static constexpr int32_t ClassId = 18;
    static KV_RegistryItem *CreateInstance() { return new KVR_RegColor; }
    KVR_RegColor() = default;
    explicit KVR_RegColor(KVR_Color color) : Color(color) {}

    void Write(KV_BinaryStreamFormatter &f) const override;
    void Read(KV_BinaryStreamParser &p) override;
    void Hash(KV_Hasher &h) const override;
    bool IsLegacyDatatype() const override { return true; }
    void UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) override;

    KVR_Color Color = KVR_Black;
};
