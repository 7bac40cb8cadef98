// The document display outside a window: which scroll bars a layout shows, scroll amounts in
// millimetres, the positions kept or reset by a new document, initial ids, links that beep or go
// to the shell unchanged, the desired sizes of the target-width layouts and the corner between
// the bars.

#include "KVFOxKVFTestSupport.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVFOxKVF_InternalURIHandler.h"

#include "../../KVF/tests/KVFTestSupport.h"
#include "KVF_Metrics.h"
#include "KVF_ScrollBarGlyph.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <w32_sound.h>

#include <cmath>
#include <string>

namespace {

using namespace kvfoxkvf_test;
using Display = KVFOxKVF_DocumentDisplayGlyph;
using Rect = KV_Rectangle<int32_t>;

// Paragraphs "Line 1" ... "Line n", the k-th with the id "p<k>".
std::string Lines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "<kvfo_para id='p" + std::to_string(i) + "'>Line " + std::to_string(i) + "</kvfo_para>\n";
    return text;
}

const std::string OneLongLine =
    "<kvfo_para>A sentence long enough to need a good part of the display's width on one line.</kvfo_para>";
// The room the control's sunken border takes on both sides.
int32_t Frame() {
    return 2 * KVF_Canvas::GetBorderThickness(KVF_Canvas::Border_Sunken).x;
}

struct DisplayFixture : ::testing::Test {
    DisplayFixture() { StartPrinting(Output.Path()); }
    Display *Make(const std::string &content, int32_t width, int32_t height) {
        auto *display = new Display(MarkupDocument(content));
        Root.AddChild(display);
        Place(display, width, height);
        return display;
    }
    void Place(Display *display, int32_t width, int32_t height) {
        Root.LayoutChild(display, Rect(0, 0, width, height));
    }
    // The document's size in pixels when it has all the room it wants.
    KV_Point<int32_t> NaturalSize(const std::string &content, int32_t width) {
        Display *probe = Make(content, width, 5000);
        const KV_Point<int32_t> size = probe->GetDocumentSizeInPixels();
        Root.DeleteChild(probe);
        return size;
    }
    std::string Bars(const Display *d) const {
        return std::string(d->IsVerticalScrollBarShown() ? "V" : "-") +
               (d->IsHorizontalScrollBarShown() ? "H" : "-");
    }

    ScratchFolder Output;
    KVF_Glyph Root;
};

TEST_F(DisplayFixture, ScrollBarsAppearAsTheLayoutNeedsThem) {
    const int32_t width = 400;
    const KV_Point<int32_t> ten = NaturalSize(Lines(10), width);
    // The text is laid out as wide as the view, so it never needs a horizontal bar.
    // The one-line paragraph's widest useful width, in pixels, and its height on one line.
    Display *probe = Make(OneLongLine, 2000, 2000);
    const double f = probe->GetPixelToMillimeterScalingFactor().x;
    const int32_t lineWidth =
        static_cast<int32_t>(std::ceil(probe->GetRenderer().GetMaxPageWidth() / f - 1e-5));
    const int32_t lineHeight = probe->GetDocumentSizeInPixels().y;
    Root.DeleteChild(probe);
    struct Case {
        const char *What;
        std::string Content;
        int32_t Width, Height;
        const char *Bars;
    } cases[] = {
        {"fits exactly", Lines(10), width, ten.y + Frame(), "--"},
        {"a pixel too tall: the bar comes back", Lines(10), width, ten.y + Frame() - 1, "V-"},
        {"far too tall", Lines(60), width, 200, "V-"},
        // Beside a bar the line wraps and is a line too tall; without the bar it fits.
        {"fits once the bar is gone", OneLongLine, lineWidth + Frame(), lineHeight + Frame(), "--"},
    };
    for (const Case &c : cases) {
        Display *d = Make(c.Content, c.Width, c.Height);
        EXPECT_EQ(Bars(d), c.Bars) << c.What;
        Root.DeleteChild(d);
    }
}

TEST_F(DisplayFixture, ScrollAmountsAreMillimetresOfThePageRoundedToPixels) {
    Display *d = Make(Lines(60), 300, 200);
    ASSERT_TRUE(d->IsVerticalScrollBarShown());
    const KV_Point<double> f = d->GetPixelToMillimeterScalingFactor();
    const double height = d->GetDocumentSizeInPixels().y * f.y;
    // At the top the amount is the page's height; x reads 0 without a horizontal bar.
    EXPECT_NEAR(d->GetScrollAmountInMillimeters().y, height, 1e-9);
    d->SetScrollAmountInMillimeters(KV_Point<double>(12.0, height - 30.0));
    const KV_Point<double> got = d->GetScrollAmountInMillimeters();
    EXPECT_EQ(got.x, 0.0);
    EXPECT_NEAR(got.y, height - 30.0, f.y / 2 + 1e-9);
    EXPECT_NEAR(std::fmod(got.y / f.y + 1e-6, 1.0), 0.0, 1e-5);
    // A revised document keeps the position, an unrelated one returns to the top.
    const int32_t slider = d->GetVerticalScrollBar()->GetSliderPosition();
    EXPECT_GT(slider, 0);
    d->SetInputDocument(MarkupDocument(Lines(61)), Display::RevisedDocument);
    EXPECT_EQ(d->GetVerticalScrollBar()->GetSliderPosition(), slider);
    d->SetInputDocument(MarkupDocument(Lines(61)), Display::UnrelatedDocument);
    EXPECT_EQ(d->GetVerticalScrollBar()->GetSliderPosition(), 0);
}

TEST_F(DisplayFixture, AnInitialIdWaitsForTheFirstDrawAfterTheLayout) {
    auto *d = new Display(MarkupDocument(Lines(60)));
    d->SetInitialIdToDisplay("p40", Display::PlaceAtTop);
    Root.AddChild(d);
    Place(d, 300, 200);
    EXPECT_EQ(d->GetVerticalScrollBar()->GetSliderPosition(), 0);
    BitmapCanvas canvas(300, 200);
    d->DrawSelf(canvas.Canvas);
    KVFO_ContentAreaSearchResults p40;
    d->SearchForContentAreaById("p40", p40);
    ASSERT_TRUE(p40.Found);
    // The paragraph's top lies one millimetre below the top of the view.
    const double top = p40.BoundingRectangle.y + p40.BoundingRectangle.height;
    EXPECT_NEAR(d->GetScrollAmountInMillimeters().y, top + 1.0, d->GetPixelToMillimeterScalingFactor().y);
    // Once only: a later draw leaves the position to the user.
    d->ScrollToTop();
    d->DrawSelf(canvas.Canvas);
    EXPECT_EQ(d->GetVerticalScrollBar()->GetSliderPosition(), 0);
}

TEST_F(DisplayFixture, AnIdTheDocumentLacksBeepsUnlessACallbackTakesIt) {
    Display *d = Make(Lines(3), 300, 200);
    const DWORD before = W32SI_CountMessageBeepRequests();
    d->FollowLink("#nowhere");
    EXPECT_EQ(W32SI_CountMessageBeepRequests(), before + 1);
    std::string failed;
    d->SetFailedIdJumpCallback(Display::IdCallbackType([&](const KV_String &id) { failed = Str(id); }));
    d->FollowLink("#nowhere");
    EXPECT_EQ(failed, "nowhere");
    EXPECT_EQ(W32SI_CountMessageBeepRequests(), before + 1);
}

// A handler for the scheme "abc", which links with a colon first or last never reach.
class AbcHandler : public KVFOxKVF_InternalURIHandler {
public:
    AbcHandler() : KVFOxKVF_InternalURIHandler("abc") {}
    int Calls = 0;

protected:
    void HandleImp(const KV_AbsoluteURI &, Display *) override { ++Calls; }
};
AbcHandler Abc;

TEST_F(DisplayFixture, OnlyAColonInsideTheLinkNamesAScheme) {
    Display *d = Make(Lines(3), 300, 200);
    d->FollowLink("abc:clip");
    EXPECT_EQ(Abc.Calls, 1);
    // These go to the shell as they are, which finds no such document and says so.
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
    EXPECT_THROW(d->FollowLink("abc:"), KV_Exception);
    EXPECT_THROW(d->FollowLink(":abc"), KV_Exception);
    EXPECT_THROW(d->FollowLink("ABC:clip"), KV_Exception);
    EXPECT_EQ(Abc.Calls, 1);
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_FatalError);
}

TEST_F(DisplayFixture, TargetWidthLayoutsAskForTheirSize) {
    auto *fixed = new Display(MarkupDocument(Lines(5)));
    fixed->SetLayoutMethod(Display::FixedTargetWidth);
    fixed->SetTargetWidthAsScreenFraction(0.25);
    fixed->UpdateDesiredSize();
    const KVF_Glyph::GlyphSizeRequest request = fixed->GetDesiredSize();
    // Five short lines: the narrowest width the content allows is well below a quarter screen.
    EXPECT_LT(request.Natural.x, 1920 / 4);
    EXPECT_EQ(request.Natural, request.Minimum);
    EXPECT_EQ(request.Natural, request.Maximum);
    EXPECT_EQ(request.Natural.y, fixed->GetDocumentSizeInPixels().y + Frame());

    auto *prefer = new Display(MarkupDocument(Lines(5)));
    prefer->SetLayoutMethod(Display::PreferTargetWidth);
    prefer->UpdateDesiredSize();
    EXPECT_EQ(prefer->GetDesiredSize().Maximum.y, 1 << 29);
    EXPECT_LE(prefer->GetDesiredSize().Minimum.x, prefer->GetDesiredSize().Natural.x);
    EXPECT_EQ(prefer->GetTargetWidth(), 960);
    EXPECT_NE(
        ReportedAssertions([&] { prefer->SetTargetWidthAsScreenFraction(1.5); }).find("0.0 < F and F <= 1.0"),
        std::string::npos);
    delete fixed;
    delete prefer;
}

TEST_F(DisplayFixture, TheBarLiesAtTheRightEdgeAndTheTextInTheView) {
    Display *d = Make(Lines(30), 150, 120);
    ASSERT_EQ(Bars(d), "V-");
    const Rect view = d->GetDocumentDisplayRectInCanvasCoords();
    const int32_t border = Frame() / 2;
    Rect bar = d->GetVerticalScrollBar()->GetBoundingBox();
    bar.x -= d->GetBoundingBox().x;
    bar.y -= d->GetBoundingBox().y;
    EXPECT_EQ(bar, Rect(150 - border - d->GetVerticalScrollBar()->Cust_GetWidth(), border,
                        d->GetVerticalScrollBar()->Cust_GetWidth(), 120 - 2 * border));
    EXPECT_EQ(view, Rect(border, border, 150 - 2 * border - d->GetVerticalScrollBar()->Cust_GetWidth(),
                         120 - 2 * border));
    BitmapCanvas canvas(150, 120);
    d->DrawSelf(canvas.Canvas);
    // Black text on the window background inside the view, left of the bar.
    bool ink = false;
    for (int y = view.y; y < view.y + view.height && !ink; ++y)
        for (int x = view.x; x < view.x + view.width && !ink; ++x)
            ink = canvas.At(x, y).GetRed() < 100;
    EXPECT_TRUE(ink);
    EXPECT_EQ(canvas.At(view.x + view.width - 2, view.y + 2),
              KVF_GetColorMetric(KVF_ColorMetric_WindowBackground));
}

TEST_F(DisplayFixture, FixedPitchTextShowsEveryCharacterEvenACharacterDataEnd) {
    Display *d = Make(Lines(1), 400, 300);
    d->SetInputDocumentFromFixedPitchText("if (a[b[0]]>1) { x = \"<&>\"; }");
    const std::string text =
        Str(d->GetInputDocument().GetFormattingObjectsTree().GetRootNode()->GetStringValue());
    EXPECT_NE(text.find("if (a[b[0]]>1) { x = \"<&>\"; }"), std::string::npos) << text;
    EXPECT_EQ(Str(Display::GetDummyDefaultDocument().GetName()), "Dummy Default Document");
}

} // namespace
