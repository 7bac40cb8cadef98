/*
 * Converts a colour of three 8-bit channels to and from HLS, HSV, Lab, two LCH forms, names, text,
 * streams and registry entries. The setters end by rounding to bytes, so a round trip can shift a
 * channel slightly. The Lab and CIECAM02 forms share the XYZ conversions, and Lab-based LCH is
 * built on Lab. Names come from one static table, which also fills the lookup map on first use. In
 * the registry a colour is written as a folder of channels, and the older single item is still
 * read.
 */
#include "KVR_Color.h"

#include "KVR_CIECAM02.h"
#include "KV_Angles.h"
#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_Map.h"
#include "KV_RegistryItemClasses.h"
#include "KV_TextStreamFormatter.h"
#include "KV_ToString.h"
#include "KV_UnitFactors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char *SourceFile = "lib/KVR/KVR_Color";
// The hue arithmetic needs a scale that divides evenly by 6: with 252 a sixth is 42, a third 84
// and a half 126.
constexpr int32_t HLSMAX = KVR_Color::HLSMAX;
// Must equal the number of entries in GetNamedColorsTable, since the loops, the map and the
// iterator all run to this count.
constexpr int32_t NumNamedColors = 38;

// Round to nearest, halves down.
int32_t RoundHalfDown(double x) {
    // So 2.5 gives ceil(2.0) = 2, and 2.6 gives ceil(2.1) = 3.
    return int32_t(std::ceil(x - 0.5));
}

// ---------------------------------------------------------------------------------------------
// HLS, in integers on the 0..252 scale.

int32_t HueToRGB(int32_t m1, int32_t m2, int32_t h) {
    // SetHLS passes a hue moved by up to a third of the circle, so one turn either way is enough
    // to bring it back into range.
    if (h > HLSMAX)
        h -= HLSMAX;
    if (h < 0)
        h += HLSMAX;
    // Over the circle a channel climbs from m1 to m2 in the first sixth, stays at m2 up to the
    // half, falls back by two thirds and then rests at m1. Adding HLSMAX / 12, half the divisor,
    // rounds the slope: with m1 = 0, m2 = 252 and h = 21 the result is 126.
    if (h < HLSMAX / 6)
        return m1 + ((m2 - m1) * h + HLSMAX / 12) / (HLSMAX / 6);
    if (h < HLSMAX / 2)
        return m2;
    if (h < HLSMAX * 2 / 3)
        return m1 + ((m2 - m1) * (HLSMAX * 2 / 3 - h) + HLSMAX / 12) / (HLSMAX / 6);
    return m1;
}

// ---------------------------------------------------------------------------------------------
// sRGB and CIE XYZ (D65, white Y = 100).

struct XYZ {
    double X, Y, Z;
};

// Undoes the sRGB transfer curve, which is a straight line near black and a power above it. The
// result runs from 0 to 100, the scale on which white has Y = 100.
double Linearize(uint8_t byte) {
    const double c = byte / 255.0;
    const double l = c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
    return l * 100.0;
}

XYZ RGBtoXYZ(KVR_Color color) {
    const double r = Linearize(color.GetRed()), g = Linearize(color.GetGreen()),
                 b = Linearize(color.GetBlue());
    // The middle row sums to 1, so white gets Y = 100; the outer rows give it X = 95.05 and Z =
    // 108.9.
    return {0.4124 * r + 0.3576 * g + 0.1805 * b, 0.2126 * r + 0.7152 * g + 0.0722 * b,
            0.0193 * r + 0.1192 * g + 0.9505 * b};
}

uint8_t Compand(double c) {
    c = c > 0.0031308 ? 1.055 * std::pow(c, 1.0 / 2.4) - 0.055 : 12.92 * c;
    // Rounds as RoundHalfDown does but stays in double until the limits are applied, because
    // converting an out-of-range double to an integer is undefined.
    double v = std::ceil(c * 255.0 - 0.5);
    if (!(v >= 0)) // also NaN
        v = 0;
    if (v > 255)
        v = 255;
    return uint8_t(v);
}

// An XYZ value outside sRGB gives linear channels below 0 or above 1. Compand clips each channel
// separately, so such a colour may change in hue as well as strength.
KVR_Color XYZtoRGB(XYZ xyz) {
    const double x = xyz.X / 100.0, y = xyz.Y / 100.0, z = xyz.Z / 100.0;
    return KVR_Color(Compand(3.2406 * x - 1.5372 * y - 0.4986 * z),
                     Compand(-0.9689 * x + 1.8758 * y + 0.0415 * z),
                     Compand(0.0557 * x - 0.2040 * y + 1.0570 * z));
}

// ---------------------------------------------------------------------------------------------
// CIE Lab.

constexpr double Xn = 95.047, Yn = 100.0, Zn = 108.883;

// The straight piece meets the cube root at the limit, both giving about 0.207. Zero maps to 16 /
// 116, which makes the lightness of black 116 * 16 / 116 - 16 = 0.
double LabF(double t) {
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}
double LabFInverse(double t) {
    // The cube is tested against the same limit as in LabF, so a value goes back through the piece
    // it came from.
    const double t3 = t * t * t;
    return t3 > 0.008856 ? t3 : (t - 16.0 / 116.0) / 7.787;
}

// Lab chroma of pure blue is 100 after this factor; the other is its reciprocal.
constexpr double LabChromaScale = 0.7472955634205579;
constexpr double LabChromaUnscale = 1.338158620161949;

// ---------------------------------------------------------------------------------------------
// CIECAM02 viewing conditions: D65 white, background 20, adapting luminance 4, average surround.

constexpr double CamXw = 95.05, CamYw = 100.0, CamZw = 108.88, CamYb = 20.0, CamLa = 4.0;
constexpr double CamF = 1.0, Camc = 0.69, CamNc = 1.0;
// A hundredth of the chroma of pure red, the largest of any sRGB colour here.
constexpr double CamChromaScale = 1.112910612538138;
// The J of sRGB white.
constexpr double CamMaxJ = 99.999679016566;
// Just short of a full turn, as 360 would be hue 0 again.
constexpr double CamMaxHue = 359.9999933957254;

// 600 times the largest scaled chroma of any sRGB colour, for each whole lightness 0 to 100.
constexpr uint16_t CIECAM02_ScaledMaxChromaAsFunctionOfLighnessTable[101] = {
    5207,  11630, 15594, 18935, 21639, 24186, 26436, 28430, 30513, 32220, 34031, 35647, 37226, 38770, 40283,
    41632, 42958, 44263, 45547, 46811, 48057, 48797, 48695, 48451, 48195, 47910, 47580, 47273, 46924, 47141,
    47999, 48849, 49523, 50358, 51186, 51843, 52658, 53466, 54107, 54903, 55535, 56319, 56942, 57715, 58330,
    58940, 59699, 60000, 58525, 56205, 54038, 52127, 52042, 52485, 52760, 52131, 50716, 49330, 48789, 49250,
    49708, 50012, 50467, 50919, 51369, 51667, 52113, 52557, 52852, 53292, 53584, 54020, 54455, 54743, 55174,
    55603, 55888, 56314, 56597, 57019, 57160, 56106, 54771, 53494, 52274, 51163, 50152, 49117, 48238, 47372,
    46608, 45949, 45327, 44751, 44282, 43862, 43494, 30589, 19408, 10746, 3691};

// ---------------------------------------------------------------------------------------------
// Named colours.

KVR_NamedColorInfoType MakeColorInfo(const char *name, KVR_Color color) {
    return KVR_NamedColorInfoType{KV_String(name), color};
}

// Built on the first call. Order matters: a search by colour returns the first match, and the
// iterator is given the entries in this sequence.
KVR_NamedColorInfoType *GetNamedColorsTable() {
    static KVR_NamedColorInfoType Table[NumNamedColors] = {
        MakeColorInfo("Black", KVR_Black),
        MakeColorInfo("White", KVR_White),
        MakeColorInfo("Cream", KVR_Cream),
        MakeColorInfo("Light Gray", KVR_LightGray),
        MakeColorInfo("Gray", KVR_Gray),
        MakeColorInfo("Dark Gray", KVR_DarkGray),
        MakeColorInfo("Red", KVR_Red),
        MakeColorInfo("Maroon", KVR_Maroon),
        MakeColorInfo("Lime", KVR_Lime),
        MakeColorInfo("Green", KVR_Green),
        MakeColorInfo("Money Green", KVR_MoneyGreen),
        MakeColorInfo("Blue", KVR_Blue),
        MakeColorInfo("Navy", KVR_Navy),
        MakeColorInfo("Sky Blue", KVR_SkyBlue),
        MakeColorInfo("Yellow", KVR_Yellow),
        MakeColorInfo("Olive", KVR_Olive),
        MakeColorInfo("Cyan", KVR_Cyan),
        MakeColorInfo("Teal", KVR_Teal),
        MakeColorInfo("Magenta", KVR_Magenta),
        MakeColorInfo("Purple", KVR_Purple),
        MakeColorInfo("Maize", KVR_Maize),
        MakeColorInfo("Light Maize", KVR_LightMaize),
        MakeColorInfo("Camel", KVR_Camel),
        MakeColorInfo("Cream Yellow", KVR_CreamYellow),
        MakeColorInfo("Very Light Gray", KVR_VeryLightGray),
        MakeColorInfo("Legal Pad Yellow", KVR_LegalPadYellow),
        MakeColorInfo("Pale Baby Blue", KVR_PaleBabyBlue),
        MakeColorInfo("Pale Aqua Green", KVR_PaleAquaGreen),
        MakeColorInfo("Turquoise", KVR_Turquoise),
        MakeColorInfo("Brown", KVR_Brown),
        MakeColorInfo("Desert Tan", KVR_DesertTan),
        MakeColorInfo("Light Brown", KVR_LightBrown),
        MakeColorInfo("Baby Blue", KVR_BabyBlue),
        MakeColorInfo("Medium Blue", KVR_MediumBlue),
        MakeColorInfo("Rose", KVR_Rose),
        MakeColorInfo("Orange", KVR_Orange),
        MakeColorInfo("Battleship Gray", KVR_BattleshipGray),
        MakeColorInfo("Charcoal", KVR_Charcoal),
    };
    return Table;
}

using ColorMapType = KV_Map<KV_CaseInsensitiveString, KVR_Color>;

ColorMapType &GetColorTable() {
    // The lambda fills the map while this static is being initialised, which C++ does once even
    // with several threads, so no caller sees a half-filled map. The keys ignore case, so "navy"
    // finds Navy.
    static ColorMapType &Map = []() -> ColorMapType & {
        static ColorMapType map; // CreateColorTable
        map.InitTable(NumNamedColors);
        const KVR_NamedColorInfoType *table = GetNamedColorsTable();
        for (int32_t i = 0; i < NumNamedColors; ++i)
            map.AddNew(KV_CaseInsensitiveString(table[i].Name), table[i].Color);
        return map;
    }();
    return Map;
}

int32_t HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Callers rely on a negative result for a character that is no hex digit.
    return -1;
}

bool ParseDecimalField(const KV_String &field, uint8_t &out) {
    if (field.GetLength() < 1 || field.GetLength() > 255)
        return false;
    bool error = false;
    const int32_t value = KV_StringSubs::StringToInt32(field, error, 10);
    if (error)
        return false;
    // Keeps the low byte, so a parsed 300 is taken as 300 - 256 = 44 and not refused.
    out = uint8_t(uint32_t(value) & 0xFF);
    return true;
}

// Splits at the first two commas and leaves whatever follows to the blue field. The output is
// written only when all three fields parse.
bool ParseDecimalTriple(const KV_String &text, KVR_Color &out) {
    const int32_t first = text.FindIndexOfFirstOccurrence(',');
    if (first == KV_NoMatch)
        return false;
    const KV_String rest = text.Remainder(first + 1);
    const int32_t second = rest.FindIndexOfFirstOccurrence(',');
    if (second == KV_NoMatch)
        return false;
    uint8_t r, g, b;
    if (!ParseDecimalField(text.Left(first), r) || !ParseDecimalField(rest.Left(second), g) ||
        !ParseDecimalField(rest.Remainder(second + 1), b))
        return false;
    out = KVR_Color(r, g, b);
    return true;
}

// Expects the leading "#" to have been checked by the caller, and tests the digits from index 1.
// The text is taken by value because the short form is replaced by its long one.
bool ParseWebName(KV_String text, KVR_Color &out) {
    if (text.GetLength() < 2)
        return false;
    for (int32_t i = 1; i < text.GetLength(); ++i)
        if (HexDigitValue(text[i]) < 0)
            return false;
    // In the short form each digit is doubled: "#1af" becomes "#11aaff".
    if (text.GetLength() == 4) {
        KV_String expanded("#");
        for (int32_t i = 1; i < 4; ++i) {
            expanded += text[i];
            expanded += text[i];
        }
        text = expanded;
    }
    if (text.GetLength() != 7)
        return false;
    // Reads two digits as one byte, so "ff" is 15 * 16 + 15 = 255. The digits were checked above,
    // so no -1 gets in here.
    auto pair = [&](int32_t at) {
        return uint8_t(HexDigitValue(text[at]) * 16 + HexDigitValue(text[at + 1]));
    };
    out = KVR_Color(pair(1), pair(3), pair(5));
    return true;
}

// Shared by the hash operator and KVR_RegColor::Hash, so both feed a colour the same way. Changing
// the order or width of the channels changes the resulting hashes.
void FeedColor(KV_Hasher &h, KVR_Color color) {
    h << int32_t(color.GetRed()) << int32_t(color.GetGreen()) << int32_t(color.GetBlue());
}

// The older colour item is read from registry streams from start-up on.
const bool RegColorRegistered = [] {
    // Ties the class id that Write puts first to the function that creates the item.
    KV_Registry_RegisterClassID(KVR_RegColor::ClassId, &KVR_RegColor::CreateInstance);
    return true;
}();

} // namespace

// -------------------------------------------------------------------------------------------------

KVR_Color::HLSType KVR_Color::GetHLS() const {
    const int32_t R = GetRed(), G = GetGreen(), B = GetBlue();
    const int32_t cMax = std::max({R, G, B});
    const int32_t cMin = std::min({R, G, B});
    int32_t H, S;
    // The mean of the extremes, scaled and rounded: white gives (510 * 252 + 255) / 510 = 252 and
    // pure red gives 126.
    const int32_t L = ((cMax + cMin) * HLSMAX + RGBMAX) / (2 * RGBMAX);
    if (cMax == cMin) {
        // A grey has no hue, so a fixed one is stored; SetHLS ignores it when the saturation is 0.
        S = 0;
        H = HLSMAX / 3;
    } else {
        // The divisor is the widest spread possible at this lightness, so a pure colour reaches
        // full saturation: red gives (255 * 252 + 127) / 255 = 252. In the other half the room is
        // measured from white.
        if (L <= HLSMAX / 2)
            S = ((cMax - cMin) * HLSMAX + (cMax + cMin) / 2) / (cMax + cMin);
        else
            S = ((cMax - cMin) * HLSMAX + (2 * RGBMAX - cMax - cMin) / 2) / (2 * RGBMAX - cMax - cMin);
        const int32_t span = cMax - cMin;
        // How far each channel lies below the largest, on a scale of 0 to 42. The largest channel
        // itself gets 0.
        const int32_t Rdelta = ((cMax - R) * (HLSMAX / 6) + span / 2) / span;
        const int32_t Gdelta = ((cMax - G) * (HLSMAX / 6) + span / 2) / span;
        const int32_t Bdelta = ((cMax - B) * (HLSMAX / 6) + span / 2) / span;
        // The largest channel picks the third of the circle: red at 0, green at 84, blue at 168.
        // For 255, 128, 0 the deltas are G = 21 and B = 42, so the hue is 21, halfway from red to
        // yellow. For 255, 0, 128 it is -21, which wraps to 231.
        if (R == cMax)
            H = Bdelta - Gdelta;
        else if (G == cMax)
            H = HLSMAX / 3 + Rdelta - Bdelta;
        else
            H = 2 * HLSMAX / 3 + Gdelta - Rdelta;
        if (H < 0)
            H += HLSMAX;
        if (H > HLSMAX)
            H -= HLSMAX;
    }
    KV_Assert((H >= 0) and (L >= 0) and (S >= 0), SourceFile);
    KV_Assert((H <= HLSMAX) and (L <= HLSMAX) and (S <= HLSMAX), SourceFile);
    return HLSType{uint8_t(H), uint8_t(S), uint8_t(L)};
}

void KVR_Color::SetHLS(const HLSType &hls) {
    const int32_t hue = hls.Hue, lum = hls.Luminance, sat = hls.Saturation;
    KV_Assert((hue <= HLSMAX) and (lum <= HLSMAX) and (sat <= HLSMAX), SourceFile);
    int32_t R, G, B;
    if (sat == 0) {
        // This scale has 253 steps for 256 grey levels, so a round trip can move a grey by one:
        // 128 reads as luminance 126, which gives 126 * 255 / 252 = 127.
        R = G = B = lum * RGBMAX / HLSMAX;
    } else {
        // M2 is the largest channel and M1 the smallest, both on the 0 to 252 scale, with the
        // luminance as their mean. For pure red, luminance 126 and saturation 252 give M2 = 252
        // and M1 = 0.
        const int32_t M2 = lum <= HLSMAX / 2 ? (lum * (HLSMAX + sat) + HLSMAX / 2) / HLSMAX
                                             : lum + sat - (lum * sat + HLSMAX / 2) / HLSMAX;
        const int32_t M1 = 2 * lum - M2;
        // Red and blue read the same curve as green, a third of the circle ahead and behind.
        R = (HueToRGB(M1, M2, hue + HLSMAX / 3) * RGBMAX + HLSMAX / 2) / HLSMAX;
        G = (HueToRGB(M1, M2, hue) * RGBMAX + HLSMAX / 2) / HLSMAX;
        B = (HueToRGB(M1, M2, hue - HLSMAX / 3) * RGBMAX + HLSMAX / 2) / HLSMAX;
    }
    KV_Assert((R <= RGBMAX) and (G <= RGBMAX) and (B <= RGBMAX), SourceFile);
    *this = KVR_Color(uint8_t(std::clamp(R, 0, RGBMAX)), uint8_t(std::clamp(G, 0, RGBMAX)),
                      uint8_t(std::clamp(B, 0, RGBMAX)));
}

KVR_Color::HSVType KVR_Color::GetHSV() const {
    const double r = GetRed() / 255.0, g = GetGreen() / 255.0, b = GetBlue() / 255.0;
    const double cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
    const double delta = cMax - cMin;
    HSVType hsv;
    // A grey skips this block and keeps the hue and saturation that HSVType starts with.
    if (delta > 0) {
        // The exact comparisons hold because cMax is a copy of one of the three values. In the red
        // sector the hue may be negative: 255, 0, 128 gives about -30, moved up to 330.
        if (cMax == r)
            hsv.Hue = 60.0 * std::fmod((g - b) / delta, 6.0);
        else if (cMax == g)
            hsv.Hue = 60.0 * ((b - r) / delta + 2.0);
        else
            hsv.Hue = 60.0 * ((r - g) / delta + 4.0);
        if (hsv.Hue < 0)
            hsv.Hue += 360.0;
        hsv.Saturation = cMax > 0 ? delta / cMax : 0.0;
    }
    hsv.Value = cMax;
    hsv.Saturation *= 100.0;
    hsv.Value *= 100.0;
    return hsv;
}

void KVR_Color::SetHSV(const HSVType &hsv) {
    const double s = hsv.Saturation / 100.0, v = hsv.Value / 100.0;
    const double C = v * s;
    // The sector from 0 to below 6; a hue of 360 wraps to 0. A negative hue keeps its sign through
    // fmod, matches no sector and ends as black, and so does NaN.
    const double Hp = std::fmod(hsv.Hue / 60.0, 6.0);
    // The middle channel rises and falls within each pair of sectors: hue 30 gives Hp = 0.5 and X
    // = C / 2, an orange with red at C and green at half of it.
    const double X = C * (1.0 - std::fabs(std::fmod(Hp, 2.0) - 1.0));
    const double m = v - C;
    double r = 0, g = 0, b = 0;
    if (Hp >= 0 && Hp < 1) {
        r = C, g = X;
    } else if (Hp >= 1 && Hp < 2) {
        r = X, g = C;
    } else if (Hp >= 2 && Hp < 3) {
        g = C, b = X;
    } else if (Hp >= 3 && Hp < 4) {
        g = X, b = C;
    } else if (Hp >= 4 && Hp < 5) {
        r = X, b = C;
    } else if (Hp >= 5 && Hp < 6) {
        r = C, b = X;
    } else {
        *this = KVR_Black;
        return;
    }
    // The mask wraps and does not clamp, so saturation and value must lie within 0 to 100.
    auto toByte = [m](double c) { return uint8_t(int64_t(std::ceil((c + m) * 255.0 - 0.5)) & 0xFF); };
    *this = KVR_Color(toByte(r), toByte(g), toByte(b));
}

KVR_Color::LABType KVR_Color::GetLAB() const {
    const XYZ xyz = RGBtoXYZ(*this);
    const double fx = LabF(xyz.X / Xn), fy = LabF(xyz.Y / Yn), fz = LabF(xyz.Z / Zn);
    // For black, rounding could leave the lightness a hair below zero; the maximum stops that.
    return LABType{std::max(0.0, 116.0 * fy - 16.0), 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

void KVR_Color::SetLAB(const LABType &lab) {
    const double fy = (lab.L + 16.0) / 116.0;
    const double fx = lab.A / 500.0 + fy;
    const double fz = fy - lab.B / 200.0;
    *this = XYZtoRGB(XYZ{Xn * LabFInverse(fx), Yn * LabFInverse(fy), Zn * LabFInverse(fz)});
}

KVR_Color::LCHType KVR_Color::GetLCH_Lab() const {
    const LABType lab = GetLAB();
    LCHType lch;
    lch.L = lab.L;
    // A colour with no chroma gets hue 0. Otherwise the angle is turned into degrees and brought
    // into a single turn.
    lch.H = (lab.A == 0 && lab.B == 0) ? 0.0 : KV_Mod360(std::atan2(lab.B, lab.A) / KV_RadiansPerDegree);
    lch.C = std::sqrt(lab.A * lab.A + lab.B * lab.B) * LabChromaScale;
    return lch;
}

void KVR_Color::SetLCH_Lab(const LCHType &lch) {
    const double h = lch.H * KV_RadiansPerDegree;
    // The chroma factor cancels the one in GetLCH_Lab before the polar form is split into A and B.
    SetLAB(LABType{lch.L, lch.C * LabChromaUnscale * std::cos(h), lch.C * LabChromaUnscale * std::sin(h)});
}

KVR_Color::LCHType KVR_Color::GetLCH_CIECAM02() const {
    const XYZ xyz = RGBtoXYZ(*this);
    double J, C, h;
    xyz2jch_ciecam02(&J, &C, &h, xyz.X, xyz.Y, xyz.Z, CamXw, CamYw, CamZw, CamYb, CamLa, CamF, Camc, CamNc);
    // Scaled so that pure red has chroma 100; SetLCH_CIECAM02 multiplies by the same factor.
    return LCHType{J, C / CamChromaScale, h};
}

void KVR_Color::SetLCH_CIECAM02(const LCHType &lch) {
    // The tiny lower bounds keep jch2xyz_ciecam02 from dividing by zero, which J = 0 would cause.
    const double J = std::clamp(lch.L, 1e-10, CamMaxJ);
    const int32_t LightnessIndex = RoundHalfDown(J);
    KV_Assert((0 <= LightnessIndex) and (LightnessIndex <= 100), SourceFile);
    // Looks up the chroma limit at the nearest whole lightness: lightness 47 gives 60000 / 600 =
    // 100, while lightness 100 allows about 6.15.
    const double bound =
        CIECAM02_ScaledMaxChromaAsFunctionOfLighnessTable[std::clamp(LightnessIndex, 0, 100)] / 600.0;
    // The inner maximum keeps the upper limit from falling below the lower one, which std::clamp
    // does not allow. A chroma of 200 at lightness 47 is cut to 100 before scaling.
    const double C = std::clamp(lch.C, 1e-10, std::max(bound, 1e-10)) * CamChromaScale;
    const double h = std::clamp(lch.H, 1e-10, CamMaxHue);
    double X, Y, Z;
    jch2xyz_ciecam02(&X, &Y, &Z, J, C, h, CamXw, CamYw, CamZw, CamYb, CamLa, CamF, Camc, CamNc);
    *this = XYZtoRGB(XYZ{X, Y, Z});
}

KV_String KVR_Color::GetNameIfStandardColor() const {
    const KVR_NamedColorInfoType *table = GetNamedColorsTable();
    for (int32_t i = 0; i < NumNamedColors; ++i)
        if (table[i].Color == *this)
            return table[i].Name;
    // An empty string means no match; GetName tests for it and falls back to the numbers.
    return KV_String();
}

KV_String KVR_Color::GetName() const {
    KV_String name = GetNameIfStandardColor();
    if (!name.IsEmpty())
        return name;
    return KV_String("RGB ") + KV_ToString(int32_t(GetRed())) + "," + KV_ToString(int32_t(GetGreen())) + "," +
           KV_ToString(int32_t(GetBlue()));
}

// Yields the form that KVR_ParseColorDescription reads back without loss.
KV_String KVR_Color::GetWebName() const {
    static const char Digits[] = "0123456789abcdef";
    char text[8] = {'#'};
    const uint8_t channels[3] = {GetRed(), GetGreen(), GetBlue()};
    for (int32_t i = 0; i < 3; ++i) {
        // The high four bits come first: 26 is written as "1a".
        text[1 + 2 * i] = Digits[channels[i] >> 4];
        text[2 + 2 * i] = Digits[channels[i] & 15];
    }
    return KV_String(text, 7);
}

KVR_Color KVR_GetColorByName(const KV_String &name, KVR_Color defaultColor) {
    KVR_Color color;
    if (GetColorTable().GetValue(KV_CaseInsensitiveString(name), color))
        return color;
    return defaultColor;
}

KV_ReadOnlyIterator<KVR_NamedColorInfoType> KVR_GetNamedColorIterator() {
    // Given the static table itself, whose entries last as long as the program.
    return KV_ReadOnlyIterator<KVR_NamedColorInfoType>(
        new KV_ArrayIteratorReference<KVR_NamedColorInfoType>(GetNamedColorsTable(), NumNamedColors));
}

KVR_Color KVR_ParseColorDescription(const KV_String &text, bool *error) {
    // Cleared first, so the caller need not set it up. A failure returns black, which is also a
    // valid result, so only the flag tells the two apart.
    if (error)
        *error = false;
    KVR_Color color;
    // Names are tried first, then "#" with hex digits, then three decimal numbers.
    if (GetColorTable().GetValue(KV_CaseInsensitiveString(text), color))
        return color;
    const bool ok = text.BeginsWith("#") ? ParseWebName(text, color) : ParseDecimalTriple(text, color);
    if (ok)
        return color;
    if (error)
        *error = true;
    return KVR_Black;
}

KVR_Color KVR_InterpolateColor(KVR_Color C1, KVR_Color C2, double FractionC2) {
    KV_Assert(0.0 <= FractionC2 and FractionC2 <= 1.0, SourceFile);
    auto mix = [FractionC2](uint8_t a, uint8_t b) {
        // Mixes the stored bytes, not linear light. Fractions 0 and 1 return C1 and C2 exactly,
        // and the middle of 0 and 255 is 127.
        return uint8_t(std::clamp(RoundHalfDown(b * FractionC2 + a * (1.0 - FractionC2)), 0, 255));
    };
    return KVR_Color(mix(C1.GetRed(), C2.GetRed()), mix(C1.GetGreen(), C2.GetGreen()),
                     mix(C1.GetBlue(), C2.GetBlue()));
}

KVR_Color KVR_ModifyLumAndSat(KVR_Color color, int32_t lumDelta, int32_t satDelta) {
    // The colour passes through HLS even when both deltas are zero, so that scale's rounding still
    // applies.
    KVR_Color::HLSType hls = color.GetHLS();
    // Summed in 64 bits, so an extreme delta cannot overflow before the clamp.
    if (lumDelta != 0)
        hls.Luminance = uint8_t(std::clamp(int64_t(hls.Luminance) + lumDelta, int64_t(0), int64_t(HLSMAX)));
    if (satDelta != 0)
        hls.Saturation = uint8_t(std::clamp(int64_t(hls.Saturation) + satDelta, int64_t(0), int64_t(HLSMAX)));
    KVR_Color result;
    result.SetHLS(hls);
    return result;
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVR_Color &color) {
    return f << color.GetName();
}

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KVR_Color &color) {
    // Writes the packed value as one 32-bit number; the parser below must read the same width.
    f.PutUint32(color.GetPackedValue());
    return f;
}

KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVR_Color &color) {
    color = KVR_Color(p.GetUint32());
    return p;
}

KV_Hasher &operator<<(KV_Hasher &h, KVR_Color color) {
    FeedColor(h, color);
    return h;
}

// Stores the channels as three integers in a folder under the key, the form KVR_GetColor looks for
// first.
void KVR_SetColor(KV_RegistryFolder *folder, const KV_String &key, KVR_Color color) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetInt32(sub, "Red", color.GetRed());
    KV_SetInt32(sub, "Green", color.GetGreen());
    KV_SetInt32(sub, "Blue", color.GetBlue());
}

KVR_Color KVR_GetColor(const KV_RegistryFolder *folder, const KV_String &key, KVR_Color defaultColor) {
    if (const KV_RegistryFolder *sub = folder->GetFolderIfExists(key)) {
        auto channel = [sub](const char *name) {
            // A missing channel counts as 0, and the low byte of a stored number is kept.
            return uint8_t(uint32_t(KV_GetInt32(sub, name, 0)) & 0xFF);
        };
        return KVR_Color(channel("Red"), channel("Green"), channel("Blue"));
    }
    // Falls back to the older single item. If the key holds an item of another class, the cast
    // gives null and the default is returned.
    if (const auto *item = dynamic_cast<const KVR_RegColor *>(folder->FindItem(key)))
        return item->Color;
    return defaultColor;
}

void KVR_RegColor::Write(KV_BinaryStreamFormatter &f) const {
    // The class id goes first so that a reader can choose the class. Read does not consume it, so
    // the stream must already stand behind it.
    f.PutInt32(ClassId);
    f << Color;
}

void KVR_RegColor::Read(KV_BinaryStreamParser &p) {
    p >> Color;
}

void KVR_RegColor::Hash(KV_Hasher &h) const {
    h << int32_t(ClassId);
    FeedColor(h, Color);
}

// Reads the colour through the fallback for the older item in KVR_GetColor and stores it again in
// the folder form.
void KVR_RegColor::UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) {
    // Replacing the item deletes this object: take what is needed first.
    const KV_String keyCopy = key;
    const KVR_Color color = KVR_GetColor(folder, keyCopy, KVR_Black);
    (void)RegColorRegistered;
    KVR_SetColor(folder, keyCopy, color);
}
