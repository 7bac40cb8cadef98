#include "KVFOTestSupport.h"

#include "KVFO_FormattingOptions.h"
#include "KVFO_Stylesheet.h"
#include "KV_Assert.h"

#include <gtest/gtest.h>

using namespace kvfo_test;

namespace {

using Options = KVFO_FormattingOptions;

TEST(KVFO_FormattingOptions, Defaults) {
    const Options o;
    EXPECT_EQ(Str(o.GetLinkTarget()), "");
    EXPECT_EQ(Str(o.GetIds()), "");
    EXPECT_EQ(o.GetBlockLeftIndent(), 0);
    EXPECT_EQ(o.GetBlockRightIndent(), 0);
    EXPECT_EQ(o.GetLineFirstIndent(), 0);
    EXPECT_EQ(o.GetBlockSpaceBefore(), 2.1166666666666663);
    EXPECT_EQ(o.GetBlockSpaceAfter(), 2.1166666666666663);
    EXPECT_EQ(o.GetLineSpacing(), 1.0);
    EXPECT_EQ(Str(o.GetFontTypeface()), "Times New Roman");
    EXPECT_EQ(o.GetFontHeightInPoints(), 12);
    EXPECT_EQ(o.GetFontWeight(), 400);
    EXPECT_FALSE(o.GetFontItalic());
    EXPECT_EQ(o.GetTextColor(), KVR_Color(0, 0, 0));
    EXPECT_EQ(o.GetBackgroundColor(), KVR_Color(255, 255, 255));
    EXPECT_EQ(o.GetBackgroundColorMode(), Options::BackgroundColorModeType::Opaque);
    EXPECT_EQ(o.GetBlockBreakBefore(), Options::BlockBreakType::AsNeeded);
    EXPECT_EQ(o.GetWordBreakAfter(), Options::WordBreakType::AsNeeded);
    EXPECT_EQ(o.GetCellLeftMargin(), 5);
    EXPECT_EQ(o.GetCellRightMargin(), 5);
    EXPECT_EQ(o.GetCellTopMargin(), 1);
    EXPECT_EQ(o.GetCellBottomMargin(), 1);
    EXPECT_EQ(o.GetCellLeftBorderThickness(), 0);
    EXPECT_EQ(o.GetCellBottomBorderThickness(), 0);
    EXPECT_EQ(o.GetCellTopBorderColor(), KVR_Color(0, 0, 0));
}

TEST(KVFO_FormattingOptions, HandlesCountTheirBodies) {
    auto *body = new Options::OptionsRef1Type;
    auto *ids = new Options::OptionsRef2Type;
    ids->Ids = "{a}";
    body->ReferenceCount = 0;
    ids->ReferenceCount = 0;
    {
        Options a(body, ids);
        EXPECT_EQ(body->ReferenceCount, 1);
        a = a;
        EXPECT_EQ(body->ReferenceCount, 1);
        EXPECT_EQ(ids->ReferenceCount, 1);
        Options b = a;
        a = b; // both share the bodies: they stay alive
        EXPECT_EQ(body->ReferenceCount, 2);
        EXPECT_EQ(Str(a.GetIds()), "{a}");
        b = Options();
        EXPECT_EQ(ids->ReferenceCount, 1);
        EXPECT_EQ(b.GetOptionsBody(), &Options::OptionsRef1Type::GetDefaultInstance());
    }
    // The last handle freed the bodies (the sanitizers see a double free or a leak otherwise).
}

TEST(KVFO_FormattingOptions, InterblockBreaks) {
    using B = Options::BlockBreakType;
    const B kinds[] = {B::AsNeeded, B::Never, B::Column, B::Page, B::EvenPage, B::OddPage};
    // Rows: the break after the first block; columns: the break before the second.
    const B table[6][6] = {
        {B::AsNeeded, B::Never, B::Column, B::Page, B::EvenPage, B::OddPage},
        {B::Never, B::Never, B::Never, B::Never, B::Never, B::Never},
        {B::Column, B::Never, B::Column, B::Page, B::EvenPage, B::OddPage},
        {B::Page, B::Never, B::Page, B::Page, B::EvenPage, B::OddPage},
        {B::EvenPage, B::Never, B::EvenPage, B::EvenPage, B::EvenPage, B::OddPage},
        {B::OddPage, B::Never, B::OddPage, B::OddPage, B::OddPage, B::OddPage},
    };
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(Options::GetInterblockBreak(kinds[i], kinds[j]), table[i][j]) << i << " " << j;
}

TEST(KVFO_FormattingOptions, HashesFollowOptionsNotMetrics) {
    Options::OptionsRef1Type a, b;
    b.FontMetrics.Height = 12.5;
    b.ReferenceCount = 7;
    EXPECT_EQ(a.GetCurrentOptionsHash(), b.GetCurrentOptionsHash());
    const auto differs = [&a](auto change) {
        Options::OptionsRef1Type c;
        change(c);
        return !(c.GetCurrentOptionsHash() == a.GetCurrentOptionsHash());
    };
    EXPECT_TRUE(differs([](auto &c) { c.LinkTarget = "x"; }));
    EXPECT_TRUE(differs([](auto &c) { c.CellBottomBorderColor = KVR_Color(0, 0, 1); }));
    EXPECT_TRUE(differs([](auto &c) { c.Font.SetHeightInPoints(11); }));
    EXPECT_TRUE(differs([](auto &c) { c.WordBreakAfter = Options::WordBreakType::Never; }));
    EXPECT_TRUE(differs([](auto &c) { c.LinePreformatted = true; }));
    // Swapping two values changes the hash: each has its place in the feed.
    Options::OptionsRef1Type d, e;
    d.CellLeftMargin = 2;
    e.CellRightMargin = 2;
    d.CellRightMargin = e.CellLeftMargin = 5;
    EXPECT_FALSE(d.GetCurrentOptionsHash() == e.GetCurrentOptionsHash());

    Options::OptionsRef2Type x, y;
    y.Ids = "{a}";
    EXPECT_FALSE(x.GetCurrentOptionsHash() == y.GetCurrentOptionsHash());
}

TEST(KVFO_Stylesheet, StandardColors) {
    KVFO_Stylesheet sheet;
    const struct {
        KVFO_Stylesheet::StandardColorType Which;
        KVR_Color Color;
    } defaults[] = {
        {KVFO_Stylesheet::DefaultText, KVR_Color(0, 0, 0)},
        {KVFO_Stylesheet::DefaultBackground, KVR_Color(255, 255, 255)},
        {KVFO_Stylesheet::WindowBackground, KVR_Color(192, 192, 192)},
        {KVFO_Stylesheet::SubtleHighlightedBackground, KVR_Color(240, 240, 240)},
        {KVFO_Stylesheet::GrayText, KVR_Color(128, 128, 128)},
        {KVFO_Stylesheet::ErrorText, KVR_Color(255, 0, 0)},
        {KVFO_Stylesheet::TooltipsBackground, KVR_Color(255, 255, 228)},
    };
    for (const auto &d : defaults)
        EXPECT_EQ(sheet.GetStandardColor(d.Which), d.Color) << d.Which;
    sheet.SetStandardColor(KVFO_Stylesheet::HyperlinkText, KVR_Color(0, 0, 200));
    const KVFO_Stylesheet copy = sheet;
    sheet.SetStandardColor(KVFO_Stylesheet::HyperlinkText, KVR_Color(1, 1, 1));
    EXPECT_EQ(copy.GetStandardColor(KVFO_Stylesheet::HyperlinkText), KVR_Color(0, 0, 200));

    const KV_BadAssertActionType saved = KV_GetBadAssertAction();
    KV_SetBadAssertAction(KV_BadAssertAction_LogAndContinue);
    const auto outside = static_cast<KVFO_Stylesheet::StandardColorType>(11);
    sheet.SetStandardColor(outside, KVR_Color(9, 9, 9));
    EXPECT_EQ(sheet.GetStandardColor(outside), KVR_Color(0, 0, 0));
    KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(sheet.GetStandardColor(static_cast<KVFO_Stylesheet::StandardColorType>(-1)), KV_Exception);
    KV_SetBadAssertAction(saved);
}

} // namespace
