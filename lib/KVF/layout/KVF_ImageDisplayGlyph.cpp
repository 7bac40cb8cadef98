#include "KVF_ImageDisplayGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_Message.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_ColorQuantization.h"
#include "KVIMG_ImageTransformations.h"
#include "KVR_Cursor.h"
#include "KV_URI.h"

#include <cmath>

namespace {
KVIMG_Image LoadResourceImage(const KV_String &name) {
    return KVIMGIO_LoadFromResource(name, 0, KVIMGIO_ImageFormatBestGuess_None);
}
} // namespace

KVF_ImageDisplayGlyph::KVF_ImageDisplayGlyph(const KVIMG_Image &image)
    : Image(image), DisplayImage(KVIMG_Size(2, 2), 24) {
    Image.MakeDistinct();
}

KVF_ImageDisplayGlyph::KVF_ImageDisplayGlyph(const KV_String &resourceName)
    : Image(LoadResourceImage(resourceName)), DisplayImage(KVIMG_Size(2, 2), 24) {}

KVF_ImageDisplayGlyph::~KVF_ImageDisplayGlyph() = default;

void KVF_ImageDisplayGlyph::SetImage(const KVIMG_Image &image) {
    Cache.Recompute = true;
    const bool resized = image.GetSize() != Image.GetSize();
    Image = image;
    if (resized && !Stretchable)
        RequestResize();
}

void KVF_ImageDisplayGlyph::SetImage(const KV_String &resourceName) {
    SetImage(LoadResourceImage(resourceName));
}

void KVF_ImageDisplayGlyph::SetProxyColors(KVR_Color first, KVR_Color second) {
    ProxyColors[0] = first;
    ProxyColors[1] = second;
    Recolor = true;
}

void KVF_ImageDisplayGlyph::SetDisplayColors(const KVF_Color &first, const KVF_Color &second) {
    DisplayColors[0] = first;
    DisplayColors[1] = second;
    Recolor = true;
}

void KVF_ImageDisplayGlyph::FollowLink() {
    KV_AbsoluteURI(HyperlinkTarget, 0).Goto();
}

KVF_Point KVF_ImageDisplayGlyph::CalculateDesiredImageSize() const {
    if (DesiredImageSize.x < 0) {
        const KVF_Point own(Image.GetWidth(), Image.GetHeight());
        if (!ImageIsInPseudoPixels)
            return own;
        return KVPORT_PseudoPixelToPixel(KVF_GetPseudoPixelScalingFactors(),
                                         KVPORT_PseudoPixelScaling_IntegerFactor, own);
    }
    if (DesiredImageSize.y < 0) {
        const double ratio = double(Image.GetHeight()) / double(Image.GetWidth());
        return KVF_Point(DesiredImageSize.x, int32_t(std::ceil(ratio * DesiredImageSize.x - 0.5)));
    }
    return DesiredImageSize;
}

void KVF_ImageDisplayGlyph::UpdateMyDesiredSize() {
    const KVF_Point size = CalculateDesiredImageSize();
    DesiredSize.SetHorizontallyRigid(size.x);
    DesiredSize.SetVerticallyRigid(size.y);
    if (Stretchable) {
        DesiredSize.MakeHorizontallyStretchable();
        DesiredSize.MakeVerticallyStretchable();
        DesiredSize.MakeHorizontallyCompressable();
        DesiredSize.MakeVerticallyCompressable();
    }
}

KVF_Point KVF_ImageDisplayGlyph::SizeToShow() const {
    return Stretchable ? KVF_Point(BoundingBox.width, BoundingBox.height) : CalculateDesiredImageSize();
}

void KVF_ImageDisplayGlyph::InsureDisplayImageUpToDate() {
    const KVR_Color display[2] = {DisplayColors[0].GetColor(), DisplayColors[1].GetColor()};
    const KVF_Point size = SizeToShow();
    const bool colorsSame =
        !Recolor || (Cache.Proxy[0] == ProxyColors[0] && Cache.Proxy[1] == ProxyColors[1] &&
                     Cache.Display[0] == display[0] && Cache.Display[1] == display[1]);
    if (!Cache.Recompute && Cache.Recolor == Recolor && Cache.Resample == Resample && colorsSame &&
        DisplayImage.GetWidth() == size.x && DisplayImage.GetHeight() == size.y)
        return;
    KVIMG_Image image = Image;
    if (Recolor) {
        KVIMG_ColorTransformation transformation(2);
        transformation.AddPair(ProxyColors[0], display[0]);
        transformation.AddPair(ProxyColors[1], display[1]);
        image = transformation.Transform(image);
    }
    if (size.x >= 1 && size.y >= 1)
        image = KVIMG_Resize(image, KVIMG_Size(size.x, size.y),
                             Resample ? KVIMG_ResizeMethod_Smooth : KVIMG_ResizeMethod_Fast);
    DisplayImage = image;
    Cache.Recompute = false;
    Cache.Proxy[0] = ProxyColors[0];
    Cache.Proxy[1] = ProxyColors[1];
    Cache.Display[0] = display[0];
    Cache.Display[1] = display[1];
    Cache.Recolor = Recolor;
    Cache.Resample = Resample;
}

const KVIMG_Image &KVF_ImageDisplayGlyph::GetDisplayImage() {
    InsureDisplayImageUpToDate();
    return DisplayImage;
}

void KVF_ImageDisplayGlyph::DrawSelf(KVF_Canvas &canvas) {
    InsureDisplayImageUpToDate();
    const KVF_Point image(DisplayImage.GetWidth(), DisplayImage.GetHeight());
    if (Stretchable) {
        canvas.Draw(DisplayImage, KVF_Point(0, 0), KVF_Point(BoundingBox.width, BoundingBox.height));
        return;
    }
    if (image.x < BoundingBox.width || image.y < BoundingBox.height)
        canvas.Fill(GetBorderRect(), DisplayColors[1].GetColor());
    canvas.Draw(DisplayImage, KVF_Point(0, 0), image);
}

void KVF_ImageDisplayGlyph::HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool) {
    if (HyperlinkTarget.IsEmpty() || !IsEnabled())
        return;
    message.SetHandled();
    FollowLink();
}

void KVF_ImageDisplayGlyph::HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool) {
    if (HyperlinkTarget.IsEmpty())
        return;
    KVR_Cursor::SetCursor(KVF_GetCursorMetric(KVF_CursorMetric_PointingHand));
    message.SetHandled();
}
