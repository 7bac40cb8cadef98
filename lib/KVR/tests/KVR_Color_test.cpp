/*
 * Checks KVR_Color against fixed numbers and against its own inverses: packing, colour models,
 * names, parsing, blending, hashing, streams and registry folders. HSV, Lab and both LCh forms are
 * pinned to known values and then run there and back over the colours of
 * KVR_GetNamedColorIterator, so an error shared by both directions still shows in the fixed
 * values. Tests that expect a throw use the KVRAssertThrows fixture, which changes the assert
 * action and puts it back.
 */
#include "KVR_CIECAM02.h"
#include "KVR_Color.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

struct RGB {
    int r, g, b;
};

void ExpectColor(KVR_Color c, RGB want, const char *what = "") {
    EXPECT_EQ(c.GetRed(), want.r) << what;
    EXPECT_EQ(c.GetGreen(), want.g) << what;
    EXPECT_EQ(c.GetBlue(), want.b) << what;
}

// Saves the assert action and restores it in TearDown, which gtest runs even after a failed check,
// so the throwing setting lasts for one test.
class KVRAssertThrows : public ::testing::Test {
protected:
    void SetUp() override {
        Saved = KV_GetBadAssertAction();
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    }
    void TearDown() override { KV_SetBadAssertAction(Saved); }
    KV_BadAssertActionType Saved{};
};

TEST(KVRColor, PacksAsColorRef) {
    // Red is the lowest byte and blue the highest of the three, and the quick hash is the packed
    // value itself.
    const KVR_Color c(0x12, 0x34, 0x56);
    EXPECT_EQ(c.GetPackedValue(), 0x563412u);
    EXPECT_EQ(KVR_Color(0x563412u), c);
    EXPECT_EQ(KV_Quick32BitHash(c), 0x563412u);
}

TEST(KVRColor, HLSKnownValues) {
    // All three HLS parts run from 0 to 252. A third of the hue circle is 84, so green is 84 and
    // blue 168; greys have no hue of their own and report 84 too.
    struct Case {
        RGB rgb;
        int h, s, l;
    } cases[] = {{{0, 0, 0}, 84, 0, 0},
                 {{255, 255, 255}, 84, 0, 252},
                 {{255, 0, 0}, 0, 252, 126},
                 {{0, 0, 255}, 168, 252, 126},
                 {{0, 255, 0}, 84, 252, 126}};
    for (const Case &c : cases) {
        const KVR_Color::HLSType hls = KVR_Color(c.rgb.r, c.rgb.g, c.rgb.b).GetHLS();
        EXPECT_EQ(hls.Hue, c.h);
        EXPECT_EQ(hls.Saturation, c.s);
        EXPECT_EQ(hls.Luminance, c.l);
    }
    KVR_Color c;
    c.SetHLS({0, 0, 252});
    ExpectColor(c, {255, 255, 255});
    // With saturation 0 the luminance alone sets the grey: 126 * 255 / 252 is 127.5, and the
    // fraction is dropped.
    c.SetHLS({0, 0, 126});
    ExpectColor(c, {127, 127, 127});
    c.SetHLS({168, 252, 126});
    ExpectColor(c, {0, 0, 255});
}

TEST_F(KVRAssertThrows, SetHLSOutOfRangeIsAPrecondition) {
    KVR_Color c;
    // 253 is one past the top of the hue range and 1.5 lies beyond the second colour; both throw
    // rather than being clamped.
    EXPECT_THROW(c.SetHLS({253, 0, 0}), KV_Exception);
    EXPECT_THROW(KVR_InterpolateColor(KVR_Black, KVR_White, 1.5), KV_Exception);
}

TEST(KVRColor, HSV) {
    KVR_Color::HSVType hsv = KVR_Blue.GetHSV();
    EXPECT_DOUBLE_EQ(hsv.Hue, 240);
    EXPECT_DOUBLE_EQ(hsv.Saturation, 100);
    EXPECT_DOUBLE_EQ(hsv.Value, 100);
    hsv = KVR_Color(90, 90, 90).GetHSV();
    EXPECT_EQ(hsv.Hue, 0);
    EXPECT_EQ(hsv.Saturation, 0);
    // Magenta's hue comes from the fmod branch; it must wrap to 300.
    EXPECT_DOUBLE_EQ(KVR_Magenta.GetHSV().Hue, 300);
    // Every named colour survives the trip through HSV.
    for (auto it = KVR_GetNamedColorIterator(); it.IsValid(); it.Increment()) {
        KVR_Color back;
        back.SetHSV(it.Value().Color.GetHSV());
        EXPECT_EQ(back, it.Value().Color) << it.Value().Name.GetCharPtr();
    }
    // A negative hue gives black. Starting from 1,2,3 shows that SetHSV writes that black itself.
    KVR_Color c(1, 2, 3);
    c.SetHSV({-30, 50, 50});
    EXPECT_EQ(c, KVR_Black);
}

TEST(KVRColor, Lab) {
    KVR_Color::LABType lab = KVR_White.GetLAB();
    EXPECT_NEAR(lab.L, 100, 1e-3);
    // The matrices' white (Z 108.9) is a little off the reference white: a*, b* within 0.02.
    EXPECT_NEAR(lab.A, 0, 0.02);
    EXPECT_NEAR(lab.B, 0, 0.02);
    KVR_Color c;
    c.SetLAB({100, 0, 0});
    EXPECT_EQ(c, KVR_White);
    c.SetLAB({0, 0, 0});
    EXPECT_EQ(c, KVR_Black);
    // Red under D65 with these matrices (X 41.24, Y 21.26, Z 1.93), worked by hand from the CIE
    // formulas: L* 53.24, a* 80.09, b* 67.22.
    lab = KVR_Red.GetLAB();
    EXPECT_NEAR(lab.L, 53.24, 0.01);
    EXPECT_NEAR(lab.A, 80.09, 0.02);
    EXPECT_NEAR(lab.B, 67.22, 0.01);
    for (auto it = KVR_GetNamedColorIterator(); it.IsValid(); it.Increment()) {
        KVR_Color back;
        back.SetLAB(it.Value().Color.GetLAB());
        EXPECT_EQ(back, it.Value().Color) << it.Value().Name.GetCharPtr();
    }
}

TEST(KVRColor, LChOverLab) {
    KVR_Color::LCHType lch = KVR_Black.GetLCH_Lab();
    // Black's hue has no meaning, so exact zeros are expected rather than the angle of some tiny
    // residue.
    EXPECT_EQ(lch.L, 0);
    EXPECT_EQ(lch.C, 0);
    EXPECT_EQ(lch.H, 0);
    // Chroma is scaled: the plain Lab length for pure blue is about 134, and here it comes to 100.
    EXPECT_NEAR(KVR_Blue.GetLCH_Lab().C, 100, 1e-3);
    for (auto it = KVR_GetNamedColorIterator(); it.IsValid(); it.Increment()) {
        KVR_Color back;
        back.SetLCH_Lab(it.Value().Color.GetLCH_Lab());
        EXPECT_EQ(back, it.Value().Color) << it.Value().Name.GetCharPtr();
    }
}

// The worked examples of CIE 159:2004 (sample in illuminant A-like white Xw 98.88, Yw 90,
// Zw 32.03, background 18, average surround), recomputed here from the published formulas.
TEST(KVRCIECAM02, PublishedWorkedExamples) {
    struct Case {
        // The figures hang together: s is 100 * sqrt(M / Q), so 38.7789 / 183.1240 gives 46.0177.
        // At La 200 the luminance adaptation factor is practically 1, which makes M equal to C; at
        // La 20 it is smaller and M falls below C.
        double La, J, C, h, Q, M, s;
    } cases[] = {{200, 48.0314, 38.7789, 191.0452, 183.1240, 38.7789, 46.0177},
                 {20, 47.6856, 36.0527, 185.3445, 113.8401, 29.7580, 51.1275}};
    for (const Case &c : cases) {
        double J, C, h, Q, M, s;
        xyz2jchqms_ciecam02(&J, &C, &h, &Q, &M, &s, 19.31, 23.93, 10.14, 98.88, 90.0, 32.03, 18.0, c.La, 1.0,
                            0.69, 1.0);
        EXPECT_NEAR(J, c.J, 1e-4);
        EXPECT_NEAR(C, c.C, 1e-4);
        EXPECT_NEAR(h, c.h, 1e-4);
        EXPECT_NEAR(Q, c.Q, 1e-4);
        EXPECT_NEAR(M, c.M, 1e-4);
        EXPECT_NEAR(s, c.s, 1e-4);
        double X, Y, Z;
        jch2xyz_ciecam02(&X, &Y, &Z, J, C, h, 98.88, 90.0, 32.03, 18.0, c.La, 1.0, 0.69, 1.0);
        // The inverse uses rounded constants; it returns the sample to within a few thousandths.
        EXPECT_NEAR(X, 19.31, 0.01);
        EXPECT_NEAR(Y, 23.93, 0.01);
        EXPECT_NEAR(Z, 10.14, 0.01);
    }
    // Null outputs are skipped.
    double J = 0;
    // J must match the first case, so omitted outputs do not disturb the one requested.
    xyz2jchqms_ciecam02(&J, nullptr, nullptr, nullptr, nullptr, nullptr, 19.31, 23.93, 10.14, 98.88, 90.0,
                        32.03, 18.0, 200, 1.0, 0.69, 1.0);
    EXPECT_NEAR(J, 48.0314, 1e-4);
}

TEST(KVRCIECAM02, ColourForm) {
    // Pure red has the largest chroma of any sRGB colour: scaled to 100.
    const KVR_Color::LCHType red = KVR_Red.GetLCH_CIECAM02();
    EXPECT_NEAR(red.C, 100, 1e-6);
    // J of white under these conditions (recomputed from the published formulas: 99.99968).
    EXPECT_NEAR(KVR_White.GetLCH_CIECAM02().L, 99.999679, 1e-5);
    // An arbitrary colour, recomputed independently: J 59.8007, C 69.7366 / 1.1129, h 146.1170.
    const KVR_Color::LCHType g = KVR_Color(12, 200, 90).GetLCH_CIECAM02();
    EXPECT_NEAR(g.L, 59.8007, 1e-3);
    // The model's chroma is divided by 1.1129, a hundredth of pure red's, so 69.7366 becomes about
    // 62.66; lightness and hue are not scaled.
    EXPECT_NEAR(g.C, 69.7366 / 1.112910612538138, 1e-3);
    EXPECT_NEAR(g.H, 146.1170, 1e-3);

    for (auto it = KVR_GetNamedColorIterator(); it.IsValid(); it.Increment()) {
        const KVR_Color original = it.Value().Color;
        KVR_Color back;
        back.SetLCH_CIECAM02(original.GetLCH_CIECAM02());
        EXPECT_NEAR(back.GetRed(), original.GetRed(), 1) << it.Value().Name.GetCharPtr();
        EXPECT_NEAR(back.GetGreen(), original.GetGreen(), 1) << it.Value().Name.GetCharPtr();
        EXPECT_NEAR(back.GetBlue(), original.GetBlue(), 1) << it.Value().Name.GetCharPtr();
    }
    // A chroma far above the bound at that lightness gives the colour at the bound.
    KVR_Color a, b;
    // The bound depends on lightness: 54038 / 600 is about 90.06 at L 50, while 3691 / 600 is only
    // about 6.15 at L 100, where near-white colours leave little room.
    a.SetLCH_CIECAM02({50, 1000, 120});
    b.SetLCH_CIECAM02({50, 54038 / 600.0, 120}); // lightness index 50
    EXPECT_EQ(a, b);
    a.SetLCH_CIECAM02({100, 1000, 30});
    b.SetLCH_CIECAM02({100, 3691 / 600.0, 30});
    EXPECT_EQ(a, b);
}

TEST(KVRColor, NamesAndTable) {
    EXPECT_EQ(KVR_Color(255, 251, 240).GetName(), "Cream");
    EXPECT_EQ(KVR_Color(1, 2, 3).GetName(), "RGB 1,2,3");
    EXPECT_EQ(KVR_Color(1, 2, 3).GetNameIfStandardColor(), "");
    EXPECT_EQ(KVR_Color(1, 2, 3).GetWebName(), "#010203");
    EXPECT_EQ(KVR_Color(171, 205, 239).GetWebName(), "#abcdef");
    EXPECT_EQ(KVR_Gray, KVR_Color(164, 164, 164));
    EXPECT_EQ(KVR_Transparent, KVR_LightGray);

    // n counts entries and seen counts distinct packed values, so equal totals mean that no two
    // names share a colour; if two did, GetName could return just one of them. Adding a named
    // colour means raising both totals.
    std::set<uint32_t> seen;
    int n = 0;
    for (auto it = KVR_GetNamedColorIterator(); it.IsValid(); it.Increment(), ++n) {
        seen.insert(it.Value().Color.GetPackedValue());
        EXPECT_EQ(it.Value().Color.GetName(), it.Value().Name);
        EXPECT_EQ(KVR_GetColorByName(KV_ToUpper(it.Value().Name), KVR_Red), it.Value().Color);
    }
    EXPECT_EQ(n, 38);
    EXPECT_EQ(seen.size(), 38u);
    EXPECT_EQ(KVR_GetColorByName("Battleship Gray", KVR_Red), KVR_BattleshipGray);
    // Red is the fallback, so getting it back means the name was not found.
    EXPECT_EQ(KVR_GetColorByName("BattleshipGray", KVR_Red), KVR_Red); // spaces count
    EXPECT_EQ(KVR_GetColorByName(" Black", KVR_Red), KVR_Red);
}

TEST(KVRColor, ParseColorDescription) {
    // A short web form doubles each digit, so #ABC is AA, BB, CC. Decimal channels keep their low
    // byte: 256 becomes 0, -1 becomes 255 and 300 becomes 44.
    struct Good {
        const char *text;
        RGB rgb;
    } good[] = {{"light gray", {192, 192, 192}},
                {"#ABC", {170, 187, 204}},
                {"#abcdef", {171, 205, 239}},
                {" 10, 20, 30", {10, 20, 30}},
                {"256,0,-1", {0, 0, 255}},
                {"300,1,2", {44, 1, 2}},
                {"+5,6,7", {5, 6, 7}}};
    for (const Good &g : good) {
        // The flag starts opposite to the expected result, here and in the loop over bad text, so
        // a parser that never writes it fails.
        bool error = true;
        ExpectColor(KVR_ParseColorDescription(g.text, &error), g.rgb, g.text);
        EXPECT_FALSE(error) << g.text;
    }
    // A space may stand before a number but not before a comma. The RGB 1,2,3 form that GetName
    // writes is refused, unlike the web name.
    const char *bad[] = {"10 ,20,30", "10,20", "10,20,30,40", "#abcde", "#",    "#abcdeg",
                         "RGB 1,2,3", "",      ",1,2",        "1,,2",   "1,2,", "#12345678"};
    for (const char *text : bad) {
        bool error = false;
        EXPECT_EQ(KVR_ParseColorDescription(text, &error), KVR_Black) << text;
        EXPECT_TRUE(error) << text;
    }
    EXPECT_EQ(KVR_ParseColorDescription("nonsense", nullptr), KVR_Black);
    // The web name of every colour parses back.
    for (RGB c : {RGB{1, 2, 3}, RGB{250, 128, 7}}) {
        const KVR_Color color(c.r, c.g, c.b);
        EXPECT_EQ(KVR_ParseColorDescription(color.GetWebName(), nullptr), color);
    }
}

TEST(KVRColor, InterpolateAndModify) {
    ExpectColor(KVR_InterpolateColor(KVR_Black, KVR_White, 0.5), {127, 127, 127});
    EXPECT_EQ(KVR_InterpolateColor(KVR_Red, KVR_Blue, 0.0), KVR_Red);
    EXPECT_EQ(KVR_InterpolateColor(KVR_Red, KVR_Blue, 1.0), KVR_Blue);
    // Sums beyond the range are clamped, where SetHLS would throw: red's luminance 126 goes to 0
    // or 252. Without saturation, luminance 126 is the grey 127.
    EXPECT_EQ(KVR_ModifyLumAndSat(KVR_Red, -1000, 0).GetHLS().Luminance, 0);
    EXPECT_EQ(KVR_ModifyLumAndSat(KVR_Red, 1000, 0), KVR_White);
    EXPECT_EQ(KVR_ModifyLumAndSat(KVR_Red, 0, -252), KVR_Color(127, 127, 127));
    // With no deltas the colour still goes through HLS and back.
    const KVR_Color c(10, 200, 30);
    KVR_Color viaHLS;
    viaHLS.SetHLS(c.GetHLS());
    EXPECT_EQ(KVR_ModifyLumAndSat(c, 0, 0), viaHLS);
}

TEST(KVRColor, HashAndStreams) {
    KV_Hasher h1, h2;
    // A colour is hashed as three 32-bit integers in the order red, green, blue, not as its packed
    // value.
    h1 << KVR_Color(1, 2, 3);
    h2 << int32_t(1) << int32_t(2) << int32_t(3);
    EXPECT_EQ(h1.GetHash(), h2.GetHash());

    KV_String bytes;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        f << KVR_Color(1, 2, 3);
    }
    ASSERT_EQ(bytes.GetLength(), 4);
    // The packed value 0x00030201 is written lowest byte first, so red leads and the unused byte
    // comes last.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 0);
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
    KVR_Color back;
    p >> back;
    EXPECT_EQ(back, KVR_Color(1, 2, 3));
}

TEST(KVRColor, Registry) {
    KV_RegistryFolder folder;
    KVR_SetColor(&folder, "Fill", KVR_Color(1, 2, 3));
    const KV_RegistryFolder *sub = folder.GetFolderIfExists("Fill");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(KV_GetInt32(sub, "Green", -1), 2);
    EXPECT_EQ(KVR_GetColor(&folder, "Fill", KVR_Red), KVR_Color(1, 2, 3));
    EXPECT_EQ(KVR_GetColor(&folder, "Missing", KVR_Red), KVR_Red);

    KV_RegistryFolder partial;
    KV_SetInt32(partial.GetFolder("C"), "Red", 300);
    // The fallback replaces a missing folder, not missing channels: Green and Blue read as 0
    // although white was passed, and 300 keeps its low byte 44.
    EXPECT_EQ(KVR_GetColor(&partial, "C", KVR_White), KVR_Color(44, 0, 0));

    KV_RegistryFolder legacy;
    legacy.AddNewItem("Old", new KVR_RegColor(KVR_Teal));
    EXPECT_EQ(KVR_GetColor(&legacy, "Old", KVR_Red), KVR_Teal);
    // Storing over the legacy item replaces it.
    KVR_SetColor(&legacy, "Old", KVR_Navy);
    EXPECT_EQ(KVR_GetColor(&legacy, "Old", KVR_Red), KVR_Navy);
}

TEST(KVRColor, LegacyItemIsReplacedWhenReadFromAStream) {
    // A folder stream holding a class-18 item, built from the item's own writer.
    KV_RegistryFolder original;
    original.AddNewItem("Back", new KVR_RegColor(KVR_Orange));
    KV_String bytes;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        KV_SaveRegistryFolderToBinaryStream(f, original);
    }
    KV_RegistryFolder read;
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
    KV_LoadRegistryFolderFromBinaryStream(p, read);
    // Loading has turned the item into a sub-folder with an integer for each channel, the form
    // KVR_SetColor writes.
    const KV_RegistryFolder *sub = read.GetFolderIfExists("Back");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(KV_GetInt32(sub, "Red", -1), 255);
    EXPECT_EQ(KV_GetInt32(sub, "Green", -1), 153);
    EXPECT_EQ(KV_GetInt32(sub, "Blue", -1), 51);

    KV_Hasher a, b;
    KVR_RegColor(KVR_Orange).Hash(a);
    // The hash starts with the class number 18, ahead of the colour.
    b << int32_t(18) << KVR_Orange;
    EXPECT_EQ(a.GetHash(), b.GetHash());
}

} // namespace
