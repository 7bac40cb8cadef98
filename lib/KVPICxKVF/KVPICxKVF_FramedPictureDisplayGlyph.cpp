/*
 * Lays out and draws a bordered preview of fixed size around one picture, which a child picture
 * glyph renders. ShowPicture has to run before any layout or PictureChanged, because both use the
 * child pointer, which is null until then.
 */
#include "KVPICxKVF_FramedPictureDisplayGlyph.h"

#include "KVF_Metrics.h"

KVPICxKVF_FramedPictureDisplayGlyph::~KVPICxKVF_FramedPictureDisplayGlyph() {
    // The picture glyph draws the picture: it goes first.
    DeleteChildren();
}

void KVPICxKVF_FramedPictureDisplayGlyph::ShowPicture(std::unique_ptr<KVPIC_Picture> picture,
                                                      KVPICxKVF_PictureGlyph::InteractionModeType mode) {
    // The picture is stored before its raw pointer is handed on, so the glyph refers to an object
    // this preview keeps alive.
    Picture = std::move(picture);
    PictureGlyph = new KVPICxKVF_PictureGlyph(Picture.get(), mode);
    PictureGlyph->SetBorder(KVF_Canvas::Border_None);
    PictureGlyph->SetAutomaticHomeViewMargin(KVPIC_Point(0, 0));
    AddChild(PictureGlyph);
}

void KVPICxKVF_FramedPictureDisplayGlyph::PictureChanged() {
    PictureGlyph->QueueVisualStateUpdate();
    QueueVisualStateUpdate();
}

// Size is the picture alone and the border comes on top: 100 x 50 with a border of 2 asks for 104
// x 54.
void KVPICxKVF_FramedPictureDisplayGlyph::UpdateMyDesiredSize() {
    const KVF_Point border = KVF_Canvas::GetBorderThickness(Border);
    DesiredSize.SetHorizontallyRigid(Size.x + 2 * border.x);
    DesiredSize.SetVerticallyRigid(Size.y + 2 * border.y);
}

void KVPICxKVF_FramedPictureDisplayGlyph::AcceptLayout() {
    KVF_Rectangle r = GetBorderRect();
    r.Inset(KVF_Canvas::GetBorderThickness(Border));
    r.Inset(Cust_GetInsideMarginThickness());
    LayoutChild(PictureGlyph, r);
}

void KVPICxKVF_FramedPictureDisplayGlyph::DrawSelf(KVF_Canvas &canvas) {
    canvas.DrawBorder(GetBorderRect(), Border, 0);
    KVF_Rectangle inside = GetBorderRect();
    inside.Inset(KVF_Canvas::GetBorderThickness(Border));
    canvas.Fill(inside, KVF_GetColorMetric(IsEnabled() ? KVF_ColorMetric_ControlBackground
                                                       : KVF_ColorMetric_DialogBackground));
}
