/*
 * Checks two font classes: KVR_AbstractFont, a description that can be stored, compared and turned
 * into a LOGFONTA, and KVR_ConcreteFont, which is built for a device context and measures text.
 * The abstract tests go from settings to LOGFONTA fields and back, then through binary streams and
 * registry folders. The concrete tests mainly check relations between metrics rather than pixel
 * counts, which leaves room for differences in the installed fonts. The fixture supplies a fresh
 * memory device context for each test.
 */
#include "KVR_AbstractFont.h"
#include "KVR_ConcreteFont.h"
#include "KVR_TestBitmaps.h"

#include "KV_Exception.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kvr_test;

namespace {

using AF = KVR_AbstractFont;

class KVRFont : public AssertThrows {
protected:
    void SetUp() override {
        AssertThrows::SetUp();
        DC = CreateCompatibleDC(nullptr);
    }
    void TearDown() override {
        DeleteDC(DC);
        AssertThrows::TearDown();
    }
    HDC DC = nullptr;
};

TEST_F(KVRFont, BestAngleReadsUpright) {
    // The result stays above -90 and at most 90, so text does not stand upside down: 91 is turned
    // by 180 to -89, and 270 becomes 90 rather than -90.
    const std::pair<double, float> cases[] = {{0, 0},    {90, 90},   {91, -89}, {180, 0},
                                              {270, 90}, {271, -89}, {-45, -45}};
    for (const auto &[baseline, expected] : cases) {
        AF font;
        font.SetBestFontAngleGivenBaselineAngle(baseline);
        EXPECT_FLOAT_EQ(font.GetAngleInDegrees(), expected) << baseline;
    }
}

TEST_F(KVRFont, LogFontHeightAndAngle) {
    AF font(AF::StandardTypeface_Arial, 10, 400, AF::ItalicStyle_Italic, 45);
    font.SetHeightInPoints(10.5f);
    LOGFONTA lf{};
    font.WriteStateToLogFontStruct(&lf, DC, 96);
    // 10.5 points become 10, and 10 * 96 / 72 is 13.3, cut to 13; the minus sign asks for
    // character height without internal leading. With 10.5 kept, the result would be 14.
    EXPECT_EQ(lf.lfHeight, -13) << "the height is truncated to whole points first";
    // LOGFONTA counts angles in tenths of a degree, so 45 becomes 450.
    EXPECT_EQ(lf.lfEscapement, 450);
    EXPECT_EQ(lf.lfOrientation, 450);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 0);
    // The low bits hold variable pitch, 2, and the high four bits the Swiss family, 0x20.
    EXPECT_EQ(lf.lfPitchAndFamily, 0x22);
    EXPECT_EQ(lf.lfOutPrecision, 4);
    EXPECT_EQ(lf.lfQuality, 2);
    EXPECT_STREQ(lf.lfFaceName, "Arial");

    font.SetAngleInDegrees(0.05f);
    font.WriteStateToLogFontStruct(&lf, DC, 0);
    // 0.05 degrees is 0.5 tenths, which gives 0 and not 1.
    EXPECT_EQ(lf.lfEscapement, 0) << "halves go down";
    EXPECT_EQ(lf.lfHeight, -13) << "the device's 96 pixels per inch";

    AF back;
    back.ReadStateFromLogFontStruct(&lf, DC, 96);
    // Reading back is not an exact inverse: 13 * 72 / 96 is 9.75, not the 10.5 first set, because
    // the loss came in writing.
    EXPECT_FLOAT_EQ(back.GetHeightInPoints(), 9.75f);
    EXPECT_EQ(back.GetTypeface(), KV_String("Arial"));
    EXPECT_EQ(back.GetFontFamily(), AF::FontFamily_Swiss);
    EXPECT_EQ(back.GetPitch(), AF::Pitch_Variable);
    EXPECT_EQ(back.GetItalicStyle(), AF::ItalicStyle_Italic);

    EXPECT_THROW(font.WriteStateToLogFontStruct(&lf, nullptr, 96), KV_Exception);
}

TEST_F(KVRFont, LongTypefaceIsCutToTheFaceNameField) {
    AF font(KV_String(std::string(40, 'a').c_str()), 10, 400, AF::ItalicStyle_Normal, 0, AF::Pitch_Default);
    LOGFONTA lf;
    // Filling the struct with nonzero bytes makes a missing terminator show: strlen gives 31 only
    // when the writer itself puts a zero in the last place of the field.
    std::memset(&lf, 0x55, sizeof lf);
    font.WriteStateToLogFontStruct(&lf, DC, 96);
    EXPECT_EQ(std::strlen(lf.lfFaceName), size_t(LF_FACESIZE - 1));
}

TEST_F(KVRFont, PitchAndFamilyBytes) {
    struct Case {
        BYTE byte;
        AF::FontFamilyType family;
        AF::PitchType pitch;
    };
    // The low two bits give the pitch and the high four the family: 0x31 is family 3 with pitch 1.
    // Pitch 3 has no meaning of its own and reads as the default.
    const Case cases[] = {{0x31, AF::FontFamily_Modern, AF::Pitch_Fixed},
                          {0x03, AF::FontFamily_Default, AF::Pitch_Default},
                          {0x12, AF::FontFamily_Roman, AF::Pitch_Variable},
                          {0x40, AF::FontFamily_Script, AF::Pitch_Default},
                          {0x52, AF::FontFamily_Decorative, AF::Pitch_Variable}};
    for (const Case &c : cases) {
        LOGFONTA lf{};
        lf.lfHeight = -16;
        lf.lfPitchAndFamily = c.byte;
        AF font;
        font.ReadStateFromLogFontStruct(&lf, DC, 96);
        EXPECT_EQ(font.GetFontFamily(), c.family) << int(c.byte);
        EXPECT_EQ(font.GetPitch(), c.pitch) << int(c.byte);
    }
    LOGFONTA bad{};
    // 6 in the family bits is past Decorative, which has 5.
    bad.lfPitchAndFamily = 0x60;
    AF font;
    EXPECT_THROW(font.ReadStateFromLogFontStruct(&bad, DC, 96), KV_Exception);
}

TEST_F(KVRFont, Names) {
    EXPECT_EQ(AF().GetName(), KV_String("12 pt Times New Roman"));
    AF plain("", 0, 400, AF::ItalicStyle_Normal, 0, AF::Pitch_Fixed);
    // An empty typeface and a height of 0 are left out, and the name falls back on the pitch, or
    // on the family once one is set. Weight 400 is not called bold, while 401 is.
    EXPECT_EQ(plain.GetName(), KV_String("Fixed Pitch Font"));
    plain.SetWeight(401);
    plain.SetUnderlineStyle(AF::UnderlineStyle_Single);
    EXPECT_EQ(plain.GetName(), KV_String("Bold Underlined Fixed Pitch Font"));
    plain.SetFontFamily(AF::FontFamily_Swiss);
    EXPECT_EQ(plain.GetName(), KV_String("Bold Underlined Swiss Family Font"));
}

TEST_F(KVRFont, EqualityAndCopyOnWrite) {
    const AF a("Arial", 10, 400, AF::ItalicStyle_Normal, 0, AF::Pitch_Default);
    const AF b("arial", 10, 400, AF::ItalicStyle_Normal, 0, AF::Pitch_Default);
    EXPECT_FALSE(a == b) << "typefaces compare byte for byte";
    AF copy = a;
    EXPECT_TRUE(copy == a);
    copy.SetHeightInPoints(20);
    // The copy shared its state with a until this change, which must not reach a.
    EXPECT_FLOAT_EQ(a.GetHeightInPoints(), 10);
    EXPECT_FALSE(copy == a);
    EXPECT_NE(KV_Quick32BitHash(a), KV_Quick32BitHash(copy));
}

TEST_F(KVRFont, BinaryStreamRoundTrip) {
    AF font(AF::StandardTypeface_CourierNew, 9, 700, AF::ItalicStyle_Italic, 12.5f);
    font.SetUnderlineStyle(AF::UnderlineStyle_Single);
    KV_String bytes;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        f << font;
    }
    AF back;
    // Keeps a second reference to back's state; reading into that state directly would change this
    // font as well.
    const AF shared = back;
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
    p >> back;
    EXPECT_TRUE(back == font);
    EXPECT_TRUE(shared == AF()) << "reading makes the font distinct first";
}

TEST_F(KVRFont, RegistryFolders) {
    KV_RegistryFolder folder;
    const AF font(AF::StandardTypeface_Verdana, 8, 700, AF::ItalicStyle_Italic, 30);
    KVR_SetAbstractFont(&folder, "Label", font);
    EXPECT_TRUE(KVR_GetAbstractFont(&folder, "Label", AF()) == font);
    EXPECT_TRUE(KVR_GetAbstractFont(&folder, "Missing", font) == font);

    KV_RegistryFolder partial;
    KV_SetInt32(partial.GetFolder("F"), "Weight", 700);
    const AF got = KVR_GetAbstractFont(&partial, "F", AF());
    // Entries that are absent keep the default font's values, so just the weight differs.
    AF expected;
    expected.SetWeight(700);
    EXPECT_TRUE(got == expected);

    // The older single item is read from a stream and replaced by the sub-folder form.
    KV_RegistryFolder original;
    original.AddNewItem("Old", new KVR_RegAbstractFont(font));
    KV_String bytes;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        KV_SaveRegistryFolderToBinaryStream(f, original);
    }
    KV_RegistryFolder read;
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
    KV_LoadRegistryFolderFromBinaryStream(p, read);
    ASSERT_NE(read.GetFolderIfExists("Old"), nullptr);
    EXPECT_TRUE(KVR_GetAbstractFont(&read, "Old", AF()) == font);

    KV_Hasher a, b;
    KVR_RegAbstractFont(font).Hash(a);
    // The item's hash starts with its class number 20, ahead of the font.
    b << int32_t(20) << font;
    EXPECT_EQ(a.GetHash(), b.GetHash());
}

TEST_F(KVRFont, ConcreteFontMetricsAndWidths) {
    const KVR_ConcreteFont font(DC, KVR_ConcreteFont::Typeface_CourierNew, 12, 0, 96);
    const KVR_FontMetrics &m = font.GetFontMetrics(DC);
    EXPECT_GT(m.Height, 10);
    EXPECT_EQ(m.SingleSpaceHeight, m.Height + m.ExternalLeading);
    EXPECT_EQ(m.Height, m.Ascent + m.Descent);
    EXPECT_EQ(m.XHeight, m.Ascent - m.InternalLeading);
    EXPECT_GT(m.SpaceWidth, 0);
    EXPECT_EQ(font.GetWidestDigit(DC), '0') << "a fixed pitch font: the first of equal widths";
    EXPECT_EQ(font.GetWidth('W', DC), font.GetWidth('i', DC));
    EXPECT_EQ(font.GetWidth(' ', DC), int32_t(m.SpaceWidth));
    const KV_Point<int32_t> size = font.GetSize("abcd", DC);
    EXPECT_EQ(size.x, 4 * font.GetWidth('a', DC));
    EXPECT_EQ(size.y, font.GetHeight(DC));

    const KVR_ConcreteFont bold(DC, AF(AF::StandardTypeface_Arial, 30, 700, AF::ItalicStyle_Normal, 0), 96);
    EXPECT_GT(bold.GetHeight(DC), font.GetHeight(DC));
    EXPECT_FALSE(bold == font);
}

TEST_F(KVRFont, MeasuringWithLineBreaks) {
    const KVR_ConcreteFont font(DC, KVR_ConcreteFont::Typeface_Arial, 10, 0, 96);
    const int32_t line = font.GetHeight(DC);
    const KV_Point<int32_t> empty = font.ComputeSizeWithLineBreaks("", 200, DC);
    // Empty text still takes up one line and a width of 1, so its box is not empty.
    EXPECT_EQ(empty.x, 1);
    EXPECT_EQ(empty.y, line);
    const KV_Point<int32_t> one = font.ComputeSizeWithLineBreaks("word", 200, DC);
    EXPECT_EQ(one.y, line);
    const KV_Point<int32_t> wrapped = font.ComputeSizeWithLineBreaks("word word word word", 40, DC);
    // A lower bound is enough, because where the lines break depends on the font's widths.
    EXPECT_GE(wrapped.y, 3 * line);
}

} // namespace
