// The picture page: a picture control showing a small drawing of filled squares, a rotated frame
// and a line grid, at its home view, beside a display-only picture control of the same drawing
// zoomed in about its centre; below them a line-pattern input and the image write-options input.

#include "GalleryApplication.h"

#include "KVCG_Line.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVIMGIOxKVF_WriteOptionsTokenInputGlyph.h"
#include "KVPIC_Canvas.h"
#include "KVPICxKVF_DashLinePatternInput.h"
#include "KVPICxKVF_PictureGlyph.h"

namespace {

// 100 x 60 user units: four coloured tiles over a grid of lines every 10 units.
class TilesPicture : public KVPIC_Picture {
public:
    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override { return KVPIC_BBox(0, 0, 100, 60); }
    void RenderPicture(KVPIC_Canvas &canvas) const override {
        const struct {
            double x, y;
            KVR_Color color;
        } tiles[] = {{5, 5, KVR_Color(220, 40, 40)},
                     {55, 5, KVR_Color(40, 160, 40)},
                     {5, 32, KVR_Color(40, 70, 220)},
                     {55, 32, KVR_Color(240, 190, 20)}};
        for (const auto &t : tiles) {
            canvas.SetBrush(t.color, 100.0);
            canvas.Fill(KVCG_Polygon(KVCG_BBox(t.x, t.y, 40, 23)));
        }
        canvas.SetDrawingColor(KVR_Color(0, 0, 0));
        canvas.SetLineWidthInMillimeters(0.2);
        for (double x = 0; x <= 100; x += 10)
            canvas.Draw(KVCG_Line(KVCG_Point(x, 0), KVCG_Point(x, 60)));
        for (double y = 0; y <= 60; y += 10)
            canvas.Draw(KVCG_Line(KVCG_Point(0, y), KVCG_Point(100, y)));
    }
};

// A picture control that zooms in once it has its first view.
class ZoomedPictureGlyph : public KVPICxKVF_PictureGlyph {
public:
    using KVPICxKVF_PictureGlyph::KVPICxKVF_PictureGlyph;
    void AcceptLayout() override {
        const bool first = !IsViewEstablished();
        KVPICxKVF_PictureGlyph::AcceptLayout();
        if (first && IsViewEstablished())
            Zoom(3.0, KVPIC_Point(50, 30), CoordSystem_User);
    }
};

} // namespace

KVF_Glyph *GalleryPicturePage() {
    static TilesPicture picture;
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    row->AddChild(new KVPICxKVF_PictureGlyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive));
    row->AddChild(new KVF_MarginGlyph(
        new ZoomedPictureGlyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_DisplayOnly),
        KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0));
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
    column->AddChild(row);
    column->AddChild(new KVF_StoredTextClientLabelGlyph(
        new KVPICxKVF_DashLinePatternInputGlyph(
            KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_DotDash)),
        "Line pattern:", KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
    auto *writeOptions = new KVIMGIOxKVF_WriteOptionsTokenInputGlyph(0);
    KVIMGIO_WriteOptionsToken token;
    token.SetFormat(KVIMGIO_WriteOptionsToken::Format_JPG);
    token.SetFileName(KV_FileName("map.png"));
    writeOptions->SetValue(token);
    column->AddChild(new KVF_StoredTextClientLabelGlyph(writeOptions,
                                                        "Name and format of file to write bitmap image to:",
                                                        KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
    return new KVF_MarginGlyph(column, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0);
}
