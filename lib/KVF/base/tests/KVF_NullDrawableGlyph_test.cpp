// The null drawable glyph asks for exactly what its caller set, through every invalidation, and
// fills its rectangle with its colour.

#include "KVF_NullDrawableGlyph.h"

#include "KVFTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(KVF_NullDrawableGlyph, ConstructorsSetTheRequest) {
    EnsureFrameworkInitialized();
    struct Case {
        const char *name;
        KVF_NullDrawableGlyph *glyph;
        KVF_Point natural, minimum, maximum;
    };
    // The filler asks for one pixel but accepts anything from nothing to a huge size. A glyph
    // given a size cannot stretch or shrink, as all three requests are equal.
    const Case cases[] = {
        {"filler", new KVF_NullDrawableGlyph(), {1, 1}, {0, 0}, {0x20000000, 0x20000000}},
        {"square", new KVF_NullDrawableGlyph(10), {10, 10}, {10, 10}, {10, 10}},
        {"rectangle", new KVF_NullDrawableGlyph(KVF_Point(7, 3)), {7, 3}, {7, 3}, {7, 3}},
    };
    for (const Case &c : cases) {
        // Marked invalid until the first size pass takes it.
        EXPECT_FALSE(c.glyph->GetDesiredSize().IsValid()) << c.name;
        // The request becomes readable only after this call.
        c.glyph->UpdateDesiredSize();
        EXPECT_EQ(c.glyph->GetDesiredSize().Natural, c.natural) << c.name;
        EXPECT_EQ(c.glyph->GetDesiredSize().Minimum, c.minimum) << c.name;
        EXPECT_EQ(c.glyph->GetDesiredSize().Maximum, c.maximum) << c.name;
        // These glyphs were never added to a parent, so the test deletes them itself.
        delete c.glyph;
    }
}

TEST(KVF_NullDrawableGlyph, SetRequestSurvivesInvalidation) {
    EnsureFrameworkInitialized();
    FixedGlyph root;
    auto *glyph = new KVF_NullDrawableGlyph();
    // The glyph needs a parent here, because the size pass is started at the root and has to reach
    // the child that was marked invalid.
    root.AddChild(glyph);
    root.UpdateDesiredSize();
    glyph->SetNaturalWidth(40);
    glyph->SetMaximumHeight(9);
    // Two rounds show that a size pass does not use up what the caller set. Only the natural width
    // and the maximum height were changed, so the natural height stays 1 and the maximum width
    // stays 0x20000000.
    for (int pass = 0; pass < 2; ++pass) {
        glyph->InvalidateToResizeAnchor();
        EXPECT_FALSE(glyph->GetDesiredSize().IsValid());
        root.UpdateDesiredSize();
        EXPECT_EQ(glyph->GetDesiredSize().Natural, KVF_Point(40, 1));
        EXPECT_EQ(glyph->GetDesiredSize().Maximum, KVF_Point(0x20000000, 9));
    }
}

TEST(KVF_NullDrawableGlyph, FillsItsRectangleWithItsColour) {
    EnsureFrameworkInitialized();
    BitmapCanvas b(20, 20);
    FixedGlyph root;
    root.Place(KVF_Rectangle(0, 0, 20, 20));
    auto *glyph = new KVF_NullDrawableGlyph(5);
    root.AddChild(glyph);
    // The rectangle lies away from the origin and inside the canvas, so the ink check would notice
    // a fill that is shifted or too large. The pixel (6, 8) read below is its centre.
    root.LayoutChild(glyph, KVF_Rectangle(4, 6, 5, 5));
    glyph->Draw(b.Canvas);
    EXPECT_EQ(b.Ink(), KVF_Rectangle(4, 6, 5, 5));
    // Until SetColor is called, the glyph fills with the dialog background metric.
    EXPECT_EQ(b.At(6, 8), KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    glyph->SetColor(KVR_Color(0, 128, 0));
    glyph->Draw(b.Canvas);
    EXPECT_EQ(b.At(6, 8), KVR_Color(0, 128, 0));
}

} // namespace
