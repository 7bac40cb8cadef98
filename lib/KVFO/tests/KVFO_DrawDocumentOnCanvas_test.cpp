// Documents drawn as labels on a canvas: the box placed by the canvas's justification, its size
// known beforehand, and the border lines around it.

#include <gtest/gtest.h>

#include "KVFODocumentTestSupport.h"
#include "KVFOLayoutTestSupport.h"
#include "KVFO_DrawDocumentOnCanvas.h"

using namespace kvfo_layout_test;
using kvfo_test::DocumentOf;

namespace {

// An empty paragraph leaves no ink of its own, so whatever shows up on the canvas comes from the
// borders.
const std::string EmptyLabel =
    "<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para/></kvfo_blockstream>"
    "</kvfo_section></kvfo_document>";
const std::string TextLabel =
    "<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para>Runway 27</kvfo_para>"
    "<kvfo_para>1200 movements</kvfo_para></kvfo_blockstream></kvfo_section>"
    "</kvfo_document>";

// A fixed box of 40 by 10 mm, so that expected positions can be worked out without measuring text.
KVFO_DrawDocumentOptions FortyByTen() {
    KVFO_DrawDocumentOptions options;
    options.SuggestedPageWidth = 40;
    options.SuggestedPageHeight = 10;
    return options;
}

TEST(DrawDocumentOnCanvas, TheCanvasJustificationPlacesTheBox) {
    using H = KVPIC_Canvas::HorizontalJustificationType;
    using V = KVPIC_Canvas::VerticalJustificationType;
    // X and Y are the expected lower-left corner of the box for the point (100, 50), with y
    // growing upwards. Centred, it is 100 - 40 / 2 = 80 and 50 - 10 / 2 = 45. Left and bottom put
    // that corner on the point itself. Right and top put the opposite corner there: 100 - 40 = 60
    // and 50 - 10 = 40.
    struct Case {
        H Horizontal;
        V Vertical;
        double X, Y;
    };
    const Case cases[] = {
        {KVPIC_Canvas::HorizontalJustification_Center, KVPIC_Canvas::VerticalJustification_Center, 80, 45},
        {KVPIC_Canvas::HorizontalJustification_Left, KVPIC_Canvas::VerticalJustification_Bottom, 100, 50},
        {KVPIC_Canvas::HorizontalJustification_Right, KVPIC_Canvas::VerticalJustification_Top, 60, 40},
    };
    for (const Case &c : cases) {
        ImageCanvas surface(200, 100);
        surface.Canvas().SetHorizontalJustification(c.Horizontal);
        surface.Canvas().SetVerticalJustification(c.Vertical);
        const KVCG_BBox box = KVFO_CanvasDrawDocument(surface.Canvas(), DocumentOf(TextLabel),
                                                      KV_Point<double>(100, 50), FortyByTen())
                                  .GetBoundingBox();
        EXPECT_NEAR(box.x, c.X, 1e-9);
        EXPECT_NEAR(box.y, c.Y, 1e-9);
        EXPECT_NEAR(box.width, 40, 1e-9);
        EXPECT_NEAR(box.height, 10, 1e-9);
    }
}

TEST(DrawDocumentOnCanvas, TheSizeAskedBeforehandIsTheDrawnBox) {
    ImageCanvas surface(200, 100);
    // No page size is suggested, so the box follows from the text. Both calls need the same
    // document, options and canvas for their sizes to agree.
    const KVFO_DrawDocumentOptions defaults;
    const KVPIC_Size size =
        KVFO_CanvasDrawDocumentGetBBoxSizeInMillimeters(surface.Canvas(), DocumentOf(TextLabel), defaults);
    const KVCG_BBox box =
        KVFO_CanvasDrawDocument(surface.Canvas(), DocumentOf(TextLabel), KV_Point<double>(20, 20), defaults)
            .GetBoundingBox();
    EXPECT_NEAR(box.width, size.x, 1e-9);
    EXPECT_NEAR(box.height, size.y, 1e-9);
    // The narrowest width: the wider line plus 5 mm margins on each side.
    EXPECT_GT(size.x, 20);
    EXPECT_LT(size.x, 60);
    // The text is drawn inside the box, and nothing outside it.
    const KV_Rectangle<int32_t> ink = surface.InkBounds(KVR_White);
    // The box is in millimetres and the ink in pixels, so the box edges are scaled before
    // comparing, with two pixels of slack on each check.
    const double px = ImageCanvas::PixelsPerMillimeter;
    EXPECT_GE(ink.x, (box.x + 5) * px - 2);
    EXPECT_LE(ink.x + ink.width, (box.x + box.width - 5) * px + 2);
    EXPECT_GE(ink.y, (box.y + 2) * px - 2);
}

TEST(DrawDocumentOnCanvas, BordersAreOneOutlineOrTheSidesThatHaveAThickness) {
    struct Case {
        // A side is drawn only if its thickness is greater than zero; a negative thickness draws
        // nothing, just like zero.
        double Top, Right, Bottom, Left;
        bool TopInk, RightInk, BottomInk, LeftInk;
    };
    const Case cases[] = {
        {0.2, 0.2, 0.2, 0.2, true, true, true, true}, {0.2, 0, 0.2, 0, true, false, true, false},
        {0, 0.5, 0, 0, false, true, false, false},    {-0.2, -0.2, -0.2, -0.2, false, false, false, false},
        {0, 0, 0, 0, false, false, false, false},
    };
    for (const Case &c : cases) {
        // Each case needs a fresh canvas, since border pixels of the case before would still be
        // there.
        ImageCanvas surface(200, 100);
        // With left and bottom justification the point passed in is the lower-left corner, so the
        // sides lie at x = 50 and 90 and at y = 30 and 40.
        surface.Canvas().SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Left);
        surface.Canvas().SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Bottom);
        KVFO_DrawDocumentOptions options = FortyByTen();
        options.TopBorderThickness = c.Top;
        options.RightBorderThickness = c.Right;
        options.BottomBorderThickness = c.Bottom;
        options.LeftBorderThickness = c.Left;
        // Red differs from both the white ground and black, so a hit can only be a border line.
        options.BorderColor = KVR_Color(255, 0, 0);
        KVFO_CanvasDrawDocument(surface.Canvas(), DocumentOf(EmptyLabel), KV_Point<double>(50, 30), options);
        // The box is (50, 30) to (90, 40); look at the middle of each side.
        EXPECT_EQ(surface.At(70, 40) == KVR_Color(255, 0, 0), c.TopInk) << c.Top << " " << c.Right;
        EXPECT_EQ(surface.At(90, 35) == KVR_Color(255, 0, 0), c.RightInk) << c.Top << " " << c.Right;
        EXPECT_EQ(surface.At(70, 30) == KVR_Color(255, 0, 0), c.BottomInk) << c.Top << " " << c.Right;
        EXPECT_EQ(surface.At(50, 35) == KVR_Color(255, 0, 0), c.LeftInk) << c.Top << " " << c.Right;
        // The four probes look at single points. Without any border the whole canvas must stay
        // white, which also rules out a line in another place or colour.
        if (!(c.TopInk || c.RightInk || c.BottomInk || c.LeftInk)) {
            EXPECT_EQ(surface.InkBounds(KVR_White).width, 0) << c.Top;
        }
    }
}

} // namespace
