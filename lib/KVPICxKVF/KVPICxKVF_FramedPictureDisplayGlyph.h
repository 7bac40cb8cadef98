#pragma once
// The fixed-size preview of the style editors: one picture, drawn by a picture glyph that fills
// the inside of a border, on the control background (the dialog background while disabled). The
// preview owns its picture; the picture glyph, its only child, goes before the picture does.

#include "KVF_Glyph.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KV_Point.h"

#include <memory>

class KVPICxKVF_FramedPictureDisplayGlyph : public KVF_DrawableGlyph {
public:
    ~KVPICxKVF_FramedPictureDisplayGlyph() override;

    void SetBorder(KVF_Canvas::BorderType border) { Border = border; }
    KVF_Canvas::BorderType GetBorder() const { return Border; }
    KVF_Point Cust_GetInsideMarginThickness() const { return KVF_Point(0, 0); }
    KVPICxKVF_PictureGlyph *GetPictureGlyph() const { return PictureGlyph; }

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;

protected:
    // The size of the picture in pixels, without the border.
    explicit KVPICxKVF_FramedPictureDisplayGlyph(KV_Point<int32_t> size) : Size(size) {}
    // Takes the picture and shows it through a picture glyph of that mode; called once, by the
    // subclass's constructor.
    void ShowPicture(std::unique_ptr<KVPIC_Picture> picture,
                     KVPICxKVF_PictureGlyph::InteractionModeType mode);
    // Redraws the picture after it changed.
    void PictureChanged();

private:
    std::unique_ptr<KVPIC_Picture> Picture;
    KVF_Canvas::BorderType Border = KVF_Canvas::Border_Sunken;
    KV_Point<int32_t> Size;
    KVPICxKVF_PictureGlyph *PictureGlyph = nullptr;
};
