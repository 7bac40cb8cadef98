// Flow objects: the width and height ranges of boxes, the space that follows an object, and the
// page reference's measuring text.

#include <gtest/gtest.h>

#include "KVFOLayoutTestSupport.h"

using namespace kvfo_layout_test;

TEST(FlowObject, BoxesFollowTheirAspectRatioOrTheirLimits) {
    struct Case {
        double aspectRatio;
        double height; // given to the width query; negative: none
        double minWidth, maxWidth;
        double minHeight, maxHeight; // for the width range (minWidth, maxWidth)
    };
    const Case cases[] = {
        {1.5, -1, 3, 60, 2, 40},   // no height given: the box's own width limits
        {1.5, 10, 15, 15, 10, 10}, // a height fixes the width
        {-1, 10, 3, 60, 4, 50},    // no ratio: the limits whatever the height
    };
    for (const Case &c : cases) {
        LayoutRun run;
        KVFO_BoxSizeType box;
        box.MinSize = KVFO_Point(3, 4);
        box.MaxSize = KVFO_Point(60, 50);
        box.AspectRatio = c.aspectRatio;
        KVFO_FlowObject_Error object(run.Context, run.MakeOptions(), box);
        const KVFO_FlowObject::SizeLimitsType w = object.GetWidthLimits(c.height);
        EXPECT_DOUBLE_EQ(w.Min, c.minWidth) << c.aspectRatio << " " << c.height;
        EXPECT_DOUBLE_EQ(w.Max, c.maxWidth) << c.aspectRatio << " " << c.height;
        const KVFO_FlowObject::SizeLimitsType h = object.GetHeightLimits(w);
        EXPECT_DOUBLE_EQ(h.Min, c.minHeight) << c.aspectRatio << " " << c.height;
        EXPECT_DOUBLE_EQ(h.Max, c.maxHeight) << c.aspectRatio << " " << c.height;
        EXPECT_DOUBLE_EQ(object.GetDescendFraction(), 0);
    }
}

TEST(FlowObject, TheSpaceAfterAnObjectIsTheSmallerOfTheTwoFonts) {
    LayoutRun run;
    const Options large = run.MakeOptions([](Factory &f) { f.SetFontHeightInPoints(24, false); });
    const Options small = run.MakeOptions([](Factory &f) { f.SetFontHeightInPoints(8, false); });
    KVFO_Block_Paragraph paragraph(run.Context, large);
    paragraph.AddFlowObject(run.Word("big", large));
    paragraph.AddFlowObject(run.Word("small", small));
    KVFO_FlowObject *big = paragraph.GetFirstObject();
    EXPECT_DOUBLE_EQ(big->GetTrailingHorizontalEscapement(), small.GetFontMetrics().SpaceWidth);
    EXPECT_DOUBLE_EQ(big->GetNext()->GetTrailingHorizontalEscapement(), small.GetFontMetrics().SpaceWidth);
    big->SetTrailingSpace(KVFO_FlowObject::TrailingSpace_None);
    EXPECT_DOUBLE_EQ(big->GetTrailingHorizontalEscapement(), 0);
    EXPECT_GT(small.GetFontMetrics().SpaceWidth, 0);
    EXPECT_LT(small.GetFontMetrics().SpaceWidth, large.GetFontMetrics().SpaceWidth);
}

TEST(FlowObject, APageReferenceMeasuresAsItsPlaceholder) {
    LayoutRun run;
    const Options options = run.MakeOptions();
    KVFO_FlowObject_PageRefFixupText reference(run.Context, options, "chapter");
    std::unique_ptr<KVFO_FlowObject_Text> placeholder(run.Word("MMMMM", options));
    EXPECT_DOUBLE_EQ(reference.GetWidthLimits(-1).Min, placeholder->GetWidthLimits(-1).Min);
    EXPECT_GT(reference.GetWidthLimits(-1).Min, 0);
}
