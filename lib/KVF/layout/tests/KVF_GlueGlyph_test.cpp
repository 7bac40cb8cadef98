/*
 * Lays glue glyphs out in rows and columns and checks where the surplus space goes and what size
 * each kind of glue requests. The first test works on finished bounding boxes, so it updates the
 * row's desired size before the host lays it out. The second works on the requests alone: a resize
 * invalidates them and the next update restores them.
 */
#include "KVF_GlueGlyph.h"

#include "KVFTestSupport.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_RowGlyph.h"

#include <gtest/gtest.h>

namespace {

TEST(KVF_GlueGlyph, GlueBetweenButtonsTakesTheSurplusAndTwoShareIt) {
    struct Case {
        int glues;
        KVF_Coordinate secondX;
        KVF_Coordinate firstGlueWidth;
    };
    // The row is 100 wide and the buttons take 10 + 9, leaving 81. One glue gets all 81; two get
    // 41 and 40, the odd pixel going to the first. The second button ends flush right either way,
    // at 100 - 9 = 91.
    for (const Case &c : {Case{1, 91, 81}, Case{2, 91, 41}}) {
        FixedGlyph host;
        host.Place(KVF_Rectangle(0, 0, 1000, 1000));
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        auto *first = new FixedGlyph(KVF_Point(10, 10));
        auto *second = new FixedGlyph(KVF_Point(9, 10));
        row->AddToRightEdge(first);
        KVF_HorizontalGlueGlyph *glue = nullptr;
        for (int i = 0; i < c.glues; ++i) {
            auto *g = new KVF_HorizontalGlueGlyph;
            row->AddToRightEdge(g);
            // Keeps the first glue, the one whose width is checked.
            glue = glue ? glue : g;
        }
        row->AddToRightEdge(second);
        host.AddChild(row);
        row->UpdateDesiredSize();
        host.LayoutChild(row, KVF_Rectangle(0, 0, 100, 10));
        EXPECT_EQ(second->GetBoundingBox().x, c.secondX) << c.glues;
        EXPECT_EQ(glue->GetBoundingBox().width, c.firstGlueWidth) << c.glues;
    }
}

TEST(KVF_GlueGlyph, RequestsAndTheirSurvivalOfAResize) {
    KVF_VerticalGlueGlyph vertical;
    EXPECT_EQ(vertical.GetDesiredSize().Maximum, KVF_Point(0, 0x20000000));
    KVF_HorizontalGlueGlyph rigid(7);
    EXPECT_EQ(rigid.GetDesiredSize().Minimum, KVF_Point(7, 0));
    EXPECT_EQ(rigid.GetDesiredSize().Maximum, KVF_Point(7, 0));
    KVF_TwoDimensionalGlueGlyph plane(KVF_Point(3, 4), KVF_Point(1, 2), KVF_Point(5, 6));
    plane.Resize();
    EXPECT_FALSE(plane.GetDesiredSize().IsValid());
    plane.UpdateDesiredSize();
    EXPECT_EQ(plane.GetDesiredSize().Natural, KVF_Point(3, 4));

    // A zero-width glue is marked as -1 and comes back as 0.
    KVF_ColumnGlyph column(KVF_ColumnGlyph::ColumnJustify_Left);
    auto *spacer = new KVF_VerticalGlueGlyph(5);
    column.AddToBottom(spacer);
    column.UpdateDesiredSize();
    spacer->Resize();
    EXPECT_EQ(spacer->GetDesiredSize().Natural.x, -1);
    column.UpdateDesiredSize();
    EXPECT_EQ(spacer->GetDesiredSize().Natural, KVF_Point(0, 5));
    EXPECT_EQ(column.GetDesiredSize().Natural, KVF_Point(0, 5));
}

} // namespace
