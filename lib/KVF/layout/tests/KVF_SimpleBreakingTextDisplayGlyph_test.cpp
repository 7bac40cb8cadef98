// The breaking text display's search for a wrapping width (one line, two or three even lines,
// widening by a fifth until the text fits the work area), its break-at-line-feeds and fixed line
// count modes, the stretching flags, a tiny work area, and its drawing.

#include "KVF_SimpleBreakingTextDisplayGlyph.h"

#include "KVFTestSupport.h"
#include "KVF_UnlimitedSize.h"

#include <gtest/gtest.h>

namespace {

const KVR_ConcreteFont &LabelFont() {
    return KVF_GetFontMetric(KVF_FontMetric_Label);
}

KVF_Coordinate OneLineWidth(const KV_String &text) {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return LabelFont().GetSize(text, dc.GetDC()).x;
}

KVF_Coordinate LineHeight() {
    return KVF_Canvas::ComputeSizeWithLineBreaks(".", LabelFont(), 1000).y;
}

// n words of "word ", the last without its space.
KV_String Words(int n) {
    KV_String s;
    for (int i = 0; i < n; ++i)
        s += i ? " word" : "word";
    return s;
}

// The words needed for a one-line width beyond `width`.
KV_String WordsWiderThan(KVF_Coordinate width) {
    int n = 1;
    while (OneLineWidth(Words(n)) <= width)
        ++n;
    return Words(n);
}

KVF_Glyph::GlyphSizeRequest RequestOf(KVF_SimpleBreakingTextDisplayGlyph &glyph) {
    glyph.UpdateDesiredSize();
    return glyph.GetDesiredSize();
}

KV_Rectangle<int32_t> WorkArea() {
    return KVF_GetAreaMetric(KVF_AreaMetric_WorkArea);
}

TEST(KVF_SimpleBreakingTextDisplayGlyph, ShortTextTakesOneLineOfItsOwnWidth) {
    EnsureFrameworkInitialized();
    KVF_SimpleBreakingTextDisplayGlyph glyph("A short message.");
    const KVF_Glyph::GlyphSizeRequest r = RequestOf(glyph);
    // Wrapped at its own width plus one, the text keeps to one line, as wide as the text.
    EXPECT_EQ(r.Natural, KVF_Point(OneLineWidth("A short message."), LineHeight()));
    EXPECT_EQ(r.Minimum, r.Natural);
    EXPECT_EQ(r.Maximum, KVF_Point(KVF_UnlimitedSize, KVF_UnlimitedSize));
}

TEST(KVF_SimpleBreakingTextDisplayGlyph, TextOfTwoOrThreeTargetWidthsIsSplitEvenly) {
    EnsureFrameworkInitialized();
    const KVF_Coordinate target = KVF_Coordinate(0.35 * WorkArea().width);
    for (int lines : {2, 3}) {
        // Just over (lines - 1) target widths long, so the even split is the rule that applies.
        const KV_String text = WordsWiderThan(target * (lines - 1));
        const KVF_Coordinate length = OneLineWidth(text);
        ASSERT_LT(length, target * lines);
        KVF_SimpleBreakingTextDisplayGlyph glyph(text);
        const KVF_Glyph::GlyphSizeRequest r = RequestOf(glyph);
        const KVF_Coordinate wrapWidth = KVF_Coordinate((length / lines) * 1.1);
        EXPECT_EQ(r.Natural, KVF_Canvas::ComputeSizeWithLineBreaks(text, LabelFont(), wrapWidth)) << lines;
        EXPECT_EQ(r.Natural.y, lines * LineHeight()) << lines;
    }
}

TEST(KVF_SimpleBreakingTextDisplayGlyph, TextWithLineFeedsStartsFromTheTargetWidth) {
    EnsureFrameworkInitialized();
    const KVF_Coordinate target = KVF_Coordinate(0.35 * WorkArea().width);
    // Without the line feed the second line would be split evenly at about 55 % of its length.
    const KV_String longLine = WordsWiderThan(target * 3 / 2);
    const KV_String text = KV_String("Title\n") + longLine;
    KVF_SimpleBreakingTextDisplayGlyph glyph(text);
    const KVF_Glyph::GlyphSizeRequest r = RequestOf(glyph);
    EXPECT_EQ(r.Natural, KVF_Canvas::ComputeSizeWithLineBreaks(text, LabelFont(), target));
    EXPECT_LE(r.Natural.x, target);
}

TEST(KVF_SimpleBreakingTextDisplayGlyph, LongTextWidensByAFifthUntilItFits) {
    EnsureFrameworkInitialized();
    const KV_Rectangle<int32_t> area = WorkArea();
    const KVF_Coordinate maxWidth = KVF_Coordinate(0.8 * area.width);
    const KVF_Coordinate maxHeight = KVF_Coordinate(0.8 * area.height);
    const KVF_Coordinate target = KVF_Coordinate(0.35 * area.width);
    // The widths the search tries, from the target width up to the limit.
    std::vector<KVF_Coordinate> widths{target};
    while (widths.back() < maxWidth)
        widths.push_back(std::min(maxWidth, KVF_Coordinate(widths.back() * 1.2)));
    ASSERT_GE(widths.size(), 4u);

    // Too high at the first three widths, low enough at the fourth.
    int words = 1;
    auto heightAt = [&](int n, KVF_Coordinate w) {
        return KVF_Canvas::ComputeSizeWithLineBreaks(Words(n), LabelFont(), w).y;
    };
    while (heightAt(words, widths[2]) <= maxHeight)
        words += 50;
    while (heightAt(words, widths[2]) > maxHeight && heightAt(words, widths[3]) > maxHeight)
        words -= 1;
    ASSERT_GT(heightAt(words, widths[2]), maxHeight);
    ASSERT_LE(heightAt(words, widths[3]), maxHeight);
    KVF_SimpleBreakingTextDisplayGlyph fits(Words(words));
    EXPECT_EQ(RequestOf(fits).Natural,
              KVF_Canvas::ComputeSizeWithLineBreaks(Words(words), LabelFont(), widths[3]));

    // A text too high at every width stops at the widest.
    KVF_SimpleBreakingTextDisplayGlyph tooHigh(Words(words * 4));
    const KVF_Glyph::GlyphSizeRequest r = RequestOf(tooHigh);
    EXPECT_EQ(r.Natural, KVF_Canvas::ComputeSizeWithLineBreaks(Words(words * 4), LabelFont(), maxWidth));
    EXPECT_GT(r.Natural.y, maxHeight);
}

TEST(KVF_SimpleBreakingTextDisplayGlyph, LineFeedModeWrapsAtTheWidestLine) {
    EnsureFrameworkInitialized();
    // The long line is far wider than the automatic mode would allow.
    const KV_String longLine = WordsWiderThan(WorkArea().width / 2);
    const KV_String text = KV_String("first\n") + longLine + "\nlast";
    KVF_SimpleBreakingTextDisplayGlyph glyph(text);
    glyph.SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
    const KVF_Glyph::GlyphSizeRequest r = RequestOf(glyph);
    EXPECT_EQ(r.Natural,
              KVF_Canvas::ComputeSizeWithLineBreaks(text, LabelFont(), OneLineWidth(longLine) + 2));
    EXPECT_EQ(r.Natural.y, 3 * LineHeight());
}

TEST(KVF_SimpleBreakingTextDisplayGlyph, FixedLineCountReservesLinesWhateverTheText) {
    EnsureFrameworkInitialized();
    KVF_SimpleBreakingTextDisplayGlyph glyph(3);
    for (const char *text : {"", "one", "one\ntwo\nthree\nfour\nfive"}) {
        glyph.SetText(text);
        const KVF_Glyph::GlyphSizeRequest r = RequestOf(glyph);
        EXPECT_EQ(r.Natural, KVF_Point(KVF_UnlimitedSize, 3 * LineHeight())) << text;
        EXPECT_EQ(r.Minimum, KVF_Point(0, 3 * LineHeight())) << text;
        EXPECT_EQ(r.Maximum, KVF_Point(KVF_UnlimitedSize, 3 * LineHeight())) << text;
    }
}

TEST(KVF_SimpleBreakingTextDisplayGlyph, StretchingFlagsSetTheMaximum) {
    EnsureFrameworkInitialized();
    struct Case {
        bool horizontal, vertical;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        KVF_SimpleBreakingTextDisplayGlyph glyph("Some text");
        glyph.SetAllowHorizontalStretching(c.horizontal);
        glyph.SetAllowVerticalStretching(c.vertical);
        const KVF_Glyph::GlyphSizeRequest r = RequestOf(glyph);
        EXPECT_EQ(r.Maximum.x, c.horizontal ? KVF_UnlimitedSize : r.Natural.x);
        EXPECT_EQ(r.Maximum.y, c.vertical ? KVF_UnlimitedSize : r.Natural.y);
        EXPECT_EQ(r.Minimum, r.Natural);
    }
}

// A screen of a few pixels, the metrics refilled for it.
struct ScopedTinyScreen {
    ScopedTinyScreen() {
        EnsureFrameworkInitialized();
        W32SI_SetScreenDevice(12, 12, 32, 96);
        KVF_ResetMetricsByQueryingSystem();
    }
    ~ScopedTinyScreen() {
        W32SI_SetScreenDevice(1920, 1080, 32, 96);
        KVF_ResetMetricsByQueryingSystem();
    }
};

TEST(KVF_SimpleBreakingTextDisplayGlyph, TinyWorkAreaEndsTheWidthSearch) {
    // A fifth of a 4-pixel width rounds to nothing; the search still reaches the widest width.
    ScopedTinyScreen tiny;
    KVF_SimpleBreakingTextDisplayGlyph glyph(Words(20));
    const KVF_Glyph::GlyphSizeRequest r = RequestOf(glyph);
    EXPECT_EQ(r.Natural, KVF_Canvas::ComputeSizeWithLineBreaks(Words(20), LabelFont(), 9));
}

TEST(KVF_SimpleBreakingTextDisplayGlyph, DrawsTheWrappedTextOnItsBackground) {
    EnsureFrameworkInitialized();
    BitmapCanvas b(120, 60);
    FixedGlyph root;
    root.Place(KVF_Rectangle(0, 0, 120, 60));
    auto *glyph = new KVF_SimpleBreakingTextDisplayGlyph("one two three four five six seven eight");
    glyph->SetBackgroundColor(KVR_Color(255, 255, 0));
    glyph->SetTextColor(KVR_Color(0, 0, 160));
    root.AddChild(glyph);
    root.LayoutChild(glyph, KVF_Rectangle(10, 5, 100, 50));
    glyph->Draw(b.Canvas);
    EXPECT_EQ(b.Ink(), KVF_Rectangle(10, 5, 100, 50));
    int textPixels = 0, lastTextRow = 0;
    for (int y = 5; y < 55; ++y)
        for (int x = 10; x < 110; ++x)
            if (b.At(x, y) != KVR_Color(255, 255, 0)) {
                ++textPixels;
                lastTextRow = y;
            }
    EXPECT_GT(textPixels, 50);
    // Wrapped: the text reaches below its first line.
    EXPECT_GT(lastTextRow, 5 + LineHeight());
}

} // namespace
