#include "KVF_BitmapGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_Metrics.h"

namespace {
KVR_TransparentBitmap LoadTransparent(const KV_String &name) {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return KVR_TransparentBitmap(name, KVR_Transparent, dc.GetDC());
}
} // namespace

KVF_BitmapGlyph::KVF_BitmapGlyph(const KVR_TransparentBitmap &bitmap, bool stretchable)
    : Bitmap(bitmap), Stretchable(stretchable) {}

KVF_BitmapGlyph::KVF_BitmapGlyph(const KV_String &resourceName, bool stretchable)
    : Bitmap(LoadTransparent(resourceName)), Stretchable(stretchable) {}

KVF_BitmapGlyph::~KVF_BitmapGlyph() = default;

void KVF_BitmapGlyph::SetBitmap(const KV_String &resourceName) {
    Bitmap = LoadTransparent(resourceName);
}

void KVF_BitmapGlyph::UpdateMyDesiredSize() {
    KVF_Point size = Bitmap.GetSize();
    if (BitmapIsInPseudoPixels)
        size = KVPORT_PseudoPixelToPixel(KVF_GetPseudoPixelScalingFactors(),
                                         KVPORT_PseudoPixelScaling_IntegerFactor, size);
    DesiredSize.SetHorizontallyRigid(size.x);
    DesiredSize.SetVerticallyRigid(size.y);
    if (Stretchable) {
        DesiredSize.MakeHorizontallyStretchable();
        DesiredSize.MakeVerticallyStretchable();
    }
}

void KVF_BitmapGlyph::DrawSelf(KVF_Canvas &canvas) {
    canvas.Fill(GetBorderRect(), KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    canvas.Draw(Bitmap, KVF_Point(0, 0), KVF_Point(BoundingBox.width, BoundingBox.height));
}
