#pragma once
// KVF_ImageDisplayGlyph shows an image from memory or a resource, optionally recoloured so that a
// two-colour picture follows the system colours (black and light grey become the dialog text and
// face colours by default), resized to a requested size or stretched to its space, and optionally
// a link that a click follows. The picture shown is recomputed only when the image, the flags,
// the colours or the size to show change, so a change of system colours shows at the next paint.

#include "KVF_Glyph.h"
#include "KVF_Metrics.h"
#include "KVIMG_Image.h"
#include "KVR_Color.h"
#include "KV_String.h"

class KVF_ImageDisplayGlyph : public KVF_DrawableGlyph {
public:
    explicit KVF_ImageDisplayGlyph(const KVIMG_Image &image);
    explicit KVF_ImageDisplayGlyph(const KV_String &resourceName);
    ~KVF_ImageDisplayGlyph() override;

    virtual void FollowLink();

    // A new size resizes the glyph unless it stretches.
    void SetImage(const KVIMG_Image &image);
    void SetImage(const KV_String &resourceName);
    // A width of -1 keeps the image's own size; a height of -1 keeps the aspect ratio.
    void SetDesiredImageSize(int32_t width, int32_t height) { DesiredImageSize = KVF_Point(width, height); }
    // Both turn recolouring on.
    void SetProxyColors(KVR_Color first, KVR_Color second);
    void SetDisplayColors(const KVF_Color &first, const KVF_Color &second);
    void SetRecolor(bool recolor) { Recolor = recolor; }
    void SetResample(bool resample) { Resample = resample; }
    void SetStretchable(bool stretchable) { Stretchable = stretchable; }
    void SetImageIsInPseudoPixels(bool pseudoPixels) { ImageIsInPseudoPixels = pseudoPixels; }
    void SetHyperlinkTarget(const KV_String &target) { HyperlinkTarget = target; }

    KVF_Point CalculateDesiredImageSize() const;
    // The picture as it is drawn now.
    const KVIMG_Image &GetDisplayImage();

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) override;
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) override;

private:
    void InsureDisplayImageUpToDate();
    KVF_Point SizeToShow() const;

    KVIMG_Image Image;
    KVF_Point DesiredImageSize = KVF_Point(-1, -1);
    KVR_Color ProxyColors[2] = {KVR_Color(0, 0, 0), KVR_Color(192, 192, 192)};
    KVF_Color DisplayColors[2] = {KVF_ColorMetric_DialogText, KVF_ColorMetric_DialogBackground};
    KV_String HyperlinkTarget;
    bool Recolor = false;
    bool Resample = false;
    bool Stretchable = false;
    bool ImageIsInPseudoPixels = true;

    // What the display image was last computed from.
    struct CacheType {
        bool Recompute = true;
        KVR_Color Proxy[2];
        KVR_Color Display[2];
        bool Recolor = false;
        bool Resample = false;
    } Cache;
    KVIMG_Image DisplayImage;
};
