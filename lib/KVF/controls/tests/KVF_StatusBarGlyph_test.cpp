// The status bar: the glue between fields and the captions before them, the bar taking any width
// its edge gives, and a label's field that widens whenever a text no longer fits the field it has
// now and stays put for narrower texts.

#include "KVF_StatusBarGlyph.h"

#include "KVFTestSupport.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KVR_DeviceContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bar's children: "g<width>" for glue, "'<text>'" for a caption, "L" for a status label.
std::string Shape(KVF_StatusBarGlyph &bar) {
    std::string shape;
    for (KVF_Glyph *c = bar.GetFirstChild(); c; c = bar.GetNextChild(c)) {
        if (!shape.empty())
            shape += " ";
        if (auto *glue = dynamic_cast<KVF_HorizontalGlueGlyph *>(c)) {
            glue->UpdateDesiredSize();
            shape += "g" + std::to_string(glue->GetDesiredSize().Natural.x);
        } else if (dynamic_cast<KVF_StatusBarLabelGlyph *>(c)) {
            shape += "L";
        } else if (auto *label = dynamic_cast<KVF_InlineStoredLabelGlyph *>(c)) {
            shape += "'" + std::string(label->GetLabelText().GetCharPtr()) + "'";
        }
    }
    return shape;
}

TEST(KVF_StatusBarGlyph, StandardSpacingGoesBetweenFieldsAndCaptionsBeforeThem) {
    EnsureFrameworkInitialized();
    KVF_StatusBarGlyph bar;
    bar.AddClient("Time:", new KVF_StatusBarLabelGlyph("0"), KVF_StatusBarGlyph::StandardSpacing);
    bar.AddClient(new KVF_StatusBarLabelGlyph("a"), KVF_StatusBarGlyph::StandardSpacing);
    bar.AddClient("x", new KVF_StatusBarLabelGlyph("b"), 5);
    bar.AddClient(new KVF_StatusBarLabelGlyph("c"), 0);
    bar.AddClient(new KVF_StatusBarLabelGlyph("d"), -7);
    EXPECT_EQ(Shape(bar), "'Time: ' L g16 L g5 'x ' L L L");

    // Whatever the fields ask, the bar takes any width its edge gives it.
    bar.UpdateDesiredSize();
    EXPECT_EQ(bar.GetDesiredSize().Natural.x, 0x10000000);
    EXPECT_EQ(bar.GetDesiredSize().Maximum.x, 0x10000000);
    EXPECT_EQ(bar.GetDesiredSize().Minimum.x, 0);
    EXPECT_TRUE(bar.IsResizeAnchor());
}

int32_t TextWidth(const char *text) {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return KVF_GetFontMetric(KVF_FontMetric_Label).GetSize(text, dc.GetDC()).x;
}

TEST(KVF_StatusBarGlyph, AFieldWidensWhenATextDoesNotFitAndNeverJumpsBack) {
    EnsureFrameworkInitialized();
    FixedGlyph root(KVF_Point(600, 20));
    auto *bar = new KVF_StatusBarGlyph;
    auto *label = new KVF_StatusBarLabelGlyph("12");
    auto *after = new FixedGlyph(KVF_Point(10, 10));
    bar->AddClient(label, KVF_StatusBarGlyph::StandardSpacing);
    bar->AddClient(after, KVF_StatusBarGlyph::StandardSpacing);
    root.Place(KVF_Rectangle(0, 0, 600, 20));
    root.AddChild(bar);
    bar->UpdateDesiredSize();
    root.LayoutChild(bar, KVF_Point(0, 0), KVF_Point(600, 20));
    ASSERT_EQ(label->GetBoundingBox().width, TextWidth("12"));
    EXPECT_EQ(label->GetWidestTextWidth(), TextWidth("12"));

    struct Step {
        const char *Text;
        // Whether a layout started elsewhere follows the new text.
        bool LayoutAfter;
        const char *FieldFits;
    };
    const Step steps[] = {
        {"123", false, "123"},
        {"1", false, "123"}, // narrower: the field stays, the bar does not jump
        {"12", false, "123"},
        {"1", true, "1"},      // another layout recomputes the field from the text of the moment
        {"123", false, "123"}, // not wider than the widest ever, but wider than the field it has now
        {"8", true, "8"},
        {"12", false, "12"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.Text);
        label->SetLabelText(s.Text);
        if (s.LayoutAfter) {
            bar->InvalidateDescendantLayout();
            bar->Resize();
        }
        EXPECT_EQ(label->GetLabelText(), KV_String(s.Text));
        EXPECT_EQ(label->GetBoundingBox().width, TextWidth(s.FieldFits));
        // The next field follows the label's field.
        EXPECT_EQ(after->GetBoundingBox().x, label->GetBoundingBox().width + 16);
    }
    EXPECT_EQ(label->GetWidestTextWidth(), TextWidth("123"));
}

} // namespace
