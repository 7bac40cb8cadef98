// The stored-attribute text edit (a fresh one asks for the plain edit's size and draws like it;
// set margins, colours, font and auto-resize limit take effect) and the fixed-size read-only edit
// built on it: its size from the longest line and the number of lines without margins, its font
// of either spacing, keys that scroll without editing, Ctrl+C of the whole text and no caret.

#include "KVF_StandardFixedSizeReadOnlyTextEditGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_Metrics.h"
#include "KVR_Clipboard.h"
#include "KVR_DeviceContext.h"
#include "KV_Assert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using TE = KVF_TextEditGlyph;
using SA = KVF_StoredAttributeTextEditGlyph;
using RO = KVF_StandardFixedSizeReadOnlyTextEditGlyph;

class KVF_StoredAttributeTextEdit : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
    // Initializes the edit in the root, asks for its size and lays it out at the rectangle.
    template <class Edit> Edit *Place(Edit *edit, KVF_Rectangle place) {
        root.AddChild(edit);
        root.Initialize();
        edit->UpdateDesiredSize();
        root.LayoutChild(edit, place);
        return edit;
    }
    // The edit drawn alone on a white bitmap of its size, as colours.
    static std::vector<uint32_t> Drawn(TE &edit, bool onFocusPath) {
        const KVF_Rectangle box = edit.GetBoundingBox();
        BitmapCanvas c(box.width, box.height, onFocusPath);
        edit.DrawSelf(c.Canvas);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x)
                pixels.push_back(c.At(x, y).GetPackedValue());
        return pixels;
    }
    FocusRoot root;
};

TEST_F(KVF_StoredAttributeTextEdit, FreshEditLooksLikeAPlainOne) {
    for (TE::LineModeType mode : {TE::LineMode_SingleLine, TE::LineMode_AutoResizingMultiLine}) {
        auto placed = [mode](FocusRoot &r, TE *edit) {
            r.AddChild(edit);
            edit->SetText("Wide text\nsecond");
            r.Initialize();
            edit->UpdateDesiredSize();
            r.LayoutChild(edit, KVF_Rectangle(0, 0, 120, 50));
            return edit;
        };
        FocusRoot plainRoot, storedRoot;
        TE *plain = placed(plainRoot, new TE(mode));
        TE *stored = placed(storedRoot, new SA(mode));
        EXPECT_EQ(stored->GetDesiredSize().Natural, plain->GetDesiredSize().Natural) << mode;
        EXPECT_EQ(stored->GetDesiredSize().Minimum, plain->GetDesiredSize().Minimum) << mode;
        EXPECT_EQ(stored->Util_ComputeTotalBorderThickness(), plain->Util_ComputeTotalBorderThickness());
        EXPECT_EQ(Drawn(*stored, false), Drawn(*plain, false)) << mode;
    }
}

TEST_F(KVF_StoredAttributeTextEdit, SetAttributesTakeEffectAtTheNextSizeUpdateAndDrawing) {
    SA *edit = Place(new SA(TE::LineMode_SingleLine), KVF_Rectangle(0, 0, 120, 40));
    edit->SetText("abc");
    const KVF_Point border = KVF_Canvas::GetBorderThickness(edit->GetBorder());
    edit->SetMargins(KVF_Point(4, 1));
    EXPECT_EQ(edit->Cust_GetLeftMargin(), 4);
    EXPECT_EQ(edit->Cust_GetRightMargin(), 4);
    EXPECT_EQ(edit->Cust_GetTopMargin(), 1);
    EXPECT_EQ(edit->Cust_GetBottomMargin(), 1);
    edit->UpdateDesiredSize();
    const KVF_Coordinate s = edit->Util_GetVerticalLineSpacing();
    EXPECT_EQ(edit->GetDesiredSize().Natural.y, s - edit->Cust_GetExternalLeading() + 2 + 2 * border.y);
    EXPECT_EQ(edit->GetDesiredSize().Minimum.x,
              edit->Util_ComputeTotalBorderThickness().x +
                  edit->Cust_GetFont(0).GetMaximumCharWidth(KVF_GetMetricDC().GetDC()));
    EXPECT_EQ(edit->Util_ComputeTotalBorderThickness(), KVF_Point(8 + 2 * border.x, 2 + 2 * border.y));

    // A fixed colour and a metric, the same for every format index; the fixed-pitch font.
    edit->SetBackgroundColor(KVR_Color(200, 0, 0));
    edit->SetTextColor(KVF_ColorMetric_SelectionBackground);
    edit->SetFont(KVF_GetFontMetric(KVF_FontMetric_FixedPitch));
    EXPECT_EQ(edit->Cust_GetBackgroundColor(3), KVR_Color(200, 0, 0));
    EXPECT_EQ(edit->Cust_GetTextColor(7), KVF_GetColorMetric(KVF_ColorMetric_SelectionBackground));
    EXPECT_EQ(edit->Cust_GetFont(5).GetHeight(KVF_GetMetricDC().GetDC()),
              KVF_GetFontMetric(KVF_FontMetric_FixedPitch).GetHeight(KVF_GetMetricDC().GetDC()));
    const std::vector<uint32_t> pixels = Drawn(*edit, false);
    const KVF_Rectangle box = edit->GetBoundingBox();
    // Inside the border, at the top margin: the background colour set.
    EXPECT_EQ(pixels[size_t(border.y) * size_t(box.width) + size_t(box.width / 2)],
              KVR_Color(200, 0, 0).GetPackedValue());
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), KVR_Color(0, 0, 128).GetPackedValue()),
              0); // the text's colour
}

TEST_F(KVF_StoredAttributeTextEdit, AutoResizeLimitCapsTheHeight) {
    SA *edit = Place(new SA(TE::LineMode_AutoResizingMultiLine), KVF_Rectangle(0, 0, 120, 200));
    edit->SetAutoResizeMaxNumLines(3);
    edit->SetText("1\n2\n3\n4\n5\n6");
    edit->UpdateDesiredSize();
    EXPECT_EQ(edit->GetDesiredSize().Natural.y, edit->ComputeHeightToHoldNLines(3));
    EXPECT_EQ(edit->GetDesiredSize().Maximum.y, edit->ComputeHeightToHoldNLines(3));
    // The smallest height stays the plain edit's two lines.
    edit->SetText("1");
    edit->UpdateDesiredSize();
    EXPECT_EQ(edit->GetDesiredSize().Natural.y, edit->ComputeHeightToHoldNLines(2));
}

TEST_F(KVF_StoredAttributeTextEdit, FixedSizeReadOnlyEditIsSizedToItsText) {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    struct Case {
        const char *text;
        RO::FontSpacingType spacing;
        KVF_FontMetricType font;
        int32_t longest, lines;
    } cases[] = {
        {"12345\n123456789012\n1234567", RO::FontSpacing_Proportional, KVF_FontMetric_Control, 12, 3},
        {"12345\r\n1234\r\n", RO::FontSpacing_Fixed, KVF_FontMetric_FixedPitch, 5, 3},
        {"", RO::FontSpacing_Proportional, KVF_FontMetric_Control, 1, 1},
    };
    for (const Case &c : cases) {
        RO edit(c.text, c.spacing, TE::HorizontallyFixed, TE::VerticallyFixed, KVF_Canvas::Border_ThinLine);
        edit.UpdateDesiredSize(); // the size set awaits the next size pass
        const KVR_ConcreteFont &font = KVF_GetFontMetric(c.font);
        const KVF_Point border = KVF_Canvas::GetBorderThickness(KVF_Canvas::Border_ThinLine);
        const KVF_Coordinate caret = KVF_GetSizeMetric(KVF_SizeMetric_Space2).x;
        const KVF_Point expected(c.longest * font.GetMaximumCharWidth(dc.GetDC()) + 2 * border.x + caret,
                                 c.lines *
                                         (font.GetHeight(dc.GetDC()) + font.GetExternalLeading(dc.GetDC())) -
                                     font.GetExternalLeading(dc.GetDC()) + 2 * border.y);
        EXPECT_EQ(edit.GetDesiredSize().Natural, expected) << c.text;
        EXPECT_EQ(edit.GetDesiredSize().Maximum, expected) << c.text;
        EXPECT_FALSE(edit.IsAutoSized());
        EXPECT_TRUE(edit.GetReadOnlyMode());
        EXPECT_EQ(edit.GetBorder(), KVF_Canvas::Border_ThinLine);
        EXPECT_EQ(edit.Util_ComputeTotalBorderThickness(), KVF_Point(2 * border.x, 2 * border.y));
        EXPECT_EQ(edit.Cust_GetBackgroundColor(0), KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
        EXPECT_EQ(edit.Cust_GetTextColor(0), KVF_GetColorMetric(KVF_ColorMetric_DialogText));
    }
    // A new text through the edit's own SetText sizes it again; the stretch types hold.
    RO edit("ab", RO::FontSpacing_Fixed, TE::HorizontallyStretchable, TE::VerticallyFixed,
            KVF_Canvas::Border_Sunken);
    edit.UpdateDesiredSize();
    const KVF_Coordinate before = edit.GetDesiredSize().Natural.x;
    edit.SetText("abcd\nx");
    edit.UpdateDesiredSize();
    EXPECT_EQ(edit.GetDesiredSize().Natural.x - before,
              2 * KVF_GetFontMetric(KVF_FontMetric_FixedPitch).GetMaximumCharWidth(dc.GetDC()));
    EXPECT_GE(edit.GetDesiredSize().Maximum.x, 0x10000000);
    EXPECT_EQ(edit.GetDesiredSize().Maximum.y, edit.GetDesiredSize().Natural.y);
    EXPECT_EQ(edit.GetDesiredSize().Natural.y, edit.ComputeHeightToHoldNLines(2));
}

TEST_F(KVF_StoredAttributeTextEdit, UnknownFontSpacingReportsAndKeepsTheProportionalFont) {
    std::string reported;
    std::unique_ptr<RO> edit;
    reported = ReportedAssertions([&] {
        edit = std::make_unique<RO>("abc", RO::FontSpacingType(2), TE::HorizontallyFixed, TE::VerticallyFixed,
                                    KVF_Canvas::Border_Sunken);
    });
    EXPECT_NE(reported.find("false"), std::string::npos);
    KVR_DeviceContext dc = KVF_GetMetricDC();
    EXPECT_EQ(edit->GetFont().GetMaximumCharWidth(dc.GetDC()),
              KVF_GetFontMetric(KVF_FontMetric_Control).GetMaximumCharWidth(dc.GetDC()));
}

TEST_F(KVF_StoredAttributeTextEdit, ReadOnlyBlockScrollsAndCopiesButNeverChanges) {
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += (i ? "\nline " : "line ") + std::to_string(i);
    auto *edit = new RO(text.c_str(), RO::FontSpacing_Fixed, TE::HorizontallyFixed, TE::VerticallyFixed,
                        KVF_Canvas::Border_Sunken);
    // Three lines' room for eight lines of text.
    Place(edit, KVF_Rectangle(0, 0, edit->GetDesiredSize().Natural.x, edit->ComputeHeightToHoldNLines(3)));
    ASSERT_EQ(edit->GetNumVisibleLines(), 3);
    auto press = [&](char key, bool control = false) {
        KVF_DownKeyMessage m(key, false, control, false);
        edit->HandleKey(m, true);
        return m.IsHandled();
    };
    EXPECT_FALSE(press('x'));
    EXPECT_FALSE(press(8)); // Backspace is no key of a read-only edit
    EXPECT_TRUE(press(16)); // Down
    EXPECT_TRUE(press(16));
    EXPECT_EQ(Str(edit->GetText()), text);
    EXPECT_EQ(edit->UtilImp_GetTopLine(), 2);
    EXPECT_EQ(edit->UtilImp_GetCaretLocationIndex(), 0);
    KVR_Clipboard::SetContents(KV_String("before"));
    EXPECT_TRUE(press('C', true));
    EXPECT_EQ(Str(KVR_Clipboard::GetContentsAsText()), text);
    // On the focus path or not, the block draws alike: no caret. The edit gains the focus as in a
    // window, which starts the caret's blink with the caret shown: the phase is one for all edits,
    // and an edit that held the focus before may have left it hidden.
    edit->PutOnFocusPath();
    KVF_FocusChangeMessage gain(KVF_FocusChangeMessage::Change_Gain,
                                KVF_FocusChangeMessage::Reason_FocusPath);
    edit->Dispatch(gain);
    ASSERT_TRUE(TE::Util_GetDrawCaretOn());
    EXPECT_EQ(Drawn(*edit, true), Drawn(*edit, false));
}

} // namespace
