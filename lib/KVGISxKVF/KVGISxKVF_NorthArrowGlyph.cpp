/*
 * Draws a north arrow from a shared cached image and can keep its angle current by asking the rest
 * of the program for it. In automatic mode a repeating action calls Update, which sends a message
 * from the root glyph; an answer goes through SetNorthArrowAngle, which queues a redraw if the
 * angle differs. DrawSelf then fetches the image for the present size, colours and angles.
 * NoAnswer records whether the last query found a map and selects the tooltip text.
 */
#include "KVGISxKVF_NorthArrowGlyph.h"

#include "KVF_ActionQueue.h"
#include "KVF_Canvas.h"
#include "KVF_Metrics.h"
#include "KVF_Tooltips.h"
#include "KVGIS_NorthArrowPicture.h"
#include "KVIMG_Image.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KV_Assert.h"
#include "KV_Format.h"

#include <cmath>

namespace {

const char *const SourceFile = "KVGISxKVF_NorthArrowGlyph.cpp";

constexpr double ImagePixelsPerInch = 72;
constexpr int32_t ImageOversamplingFactor = 4;

// A NaN is never the same as the stored value, so it always redraws.
bool Differs(double a, double b) {
    // Zero and minus zero compare equal, so a change between them causes no redraw.
    return !(a == b);
}

KVF_Point ArrowSize() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space32);
}

// The last arrow drawn, shared by every north arrow for the whole run; rebuilt only when the size,
// a colour, the angle or the declination changes.
struct NorthArrowImageCache {
    KVIMG_Image Image{KVIMG_Size(2, 2), 24};
    // No real box has a size of -1 by -1, so the first request misses the cache and the 2 by 2
    // starting image is not handed out.
    KVF_Point Size{-1, -1};
    KVR_Color Background;
    KVR_Color Drawing;
    double Angle = 0;
    double Declination = 0;
};

// The result refers to the single cached image, which the next call with other values overwrites,
// so a caller should draw it before asking again. Two arrows at 0 and 30 degrees drawn in turn
// rebuild it each time. The cache has no lock, so calls must not overlap between threads.
const KVIMG_Image &GetNorthArrowImage(KVF_Point size, KVR_Color background, KVR_Color drawing, double angle,
                                      double declination) {
    static NorthArrowImageCache cache;
    if (cache.Size == size && cache.Background == background && cache.Drawing == drawing &&
        !Differs(cache.Angle, angle) && !Differs(cache.Declination, declination))
        return cache.Image;
    KVGIS_NorthArrowPicture picture(angle, declination);
    picture.SetStyle(KVGIS_NorthArrowPicture::Bold);
    KVPIC_PictureUtils_DrawOnImage::OptionsType options;
    options.SetImageSizeInPixels(ArrowSize(), ImagePixelsPerInch);
    options.SetOversamplingFactor(ImageOversamplingFactor);
    options.SetInitialDrawingColor(drawing);
    options.SetInitialTextColor(drawing);
    options.SetInitialBackgroundColor(background);
    options.SetClearCanvas(true);
    cache.Image = KVPIC_PictureUtils_DrawOnImage::DrawOnImage(picture, options);
    // The key is stored after the drawing, so if drawing throws, the old key still describes the
    // old image.
    cache.Size = size;
    cache.Background = background;
    cache.Drawing = drawing;
    cache.Angle = angle;
    cache.Declination = declination;
    return cache.Image;
}

} // namespace

KVGISxKVF_NorthArrowAngleUpdateMessage::~KVGISxKVF_NorthArrowAngleUpdateMessage() = default;

KVGISxKVF_NorthArrowGlyph::KVGISxKVF_NorthArrowGlyph(double northArrowAngle, double magneticDeclination)
    : NorthArrowAngle(northArrowAngle), MagneticDeclination(magneticDeclination) {
    AddHelpTopic("KVGISxKVF_NorthArrowGlyph_id", 0);
}

KVGISxKVF_NorthArrowGlyph::~KVGISxKVF_NorthArrowGlyph() {
    // The queued action captures this pointer; if it stayed in the queue, it would call Update on
    // a destroyed glyph.
    KVF_ActionQueue::RemoveAllActions(this);
}

// Automatic mode calls this after each answered query, so the early return is what avoids a redraw
// on each pass while the map's angle stands still.
void KVGISxKVF_NorthArrowGlyph::SetNorthArrowAngle(double angle) {
    if (!Differs(angle, NorthArrowAngle))
        return;
    NorthArrowAngle = angle;
    QueueVisualStateUpdate();
}

void KVGISxKVF_NorthArrowGlyph::SetMagneticDeclination(double declination) {
    if (!Differs(declination, MagneticDeclination))
        return;
    MagneticDeclination = declination;
    QueueVisualStateUpdate();
}

void KVGISxKVF_NorthArrowGlyph::ActivateAutoupdateMode() {
    KV_AssertText(!AutoupdateMode, "not AutoupdateMode", SourceFile);
    if (AutoupdateMode)
        return;
    AutoupdateMode = true;
    // Until the first answer arrives the tooltip gives the general text. Without automatic mode
    // the flag stays false, and the tooltip quotes the angle that was set.
    NoAnswer = true;
    // The second argument is the key under which the destructor removes the action.
    KVF_ActionQueue::QueueRepeatingAction(KVF_ActionQueueCallback([this] { Update(); }), this,
                                          KVF_ActionQueue::AddLocation_Back);
}

void KVGISxKVF_NorthArrowGlyph::Update() {
    KVGISxKVF_NorthArrowAngleUpdateMessage message;
    GetRootGlyph()->Dispatch(message, message.GetRouter());
    const bool noAnswer = !message.IsHandled();
    // Gaining or losing an answer queues an update even when the angle is unchanged, but a
    // repeated result of the same kind does not.
    if (noAnswer != NoAnswer) {
        NoAnswer = noAnswer;
        QueueVisualStateUpdate();
    }
    if (noAnswer)
        return;
    KV_AssertText(message.NorthArrowAngle > -998, "M.NorthArrowAngle > -998", SourceFile);
    // An unset angle is -999 and fails this test, so a message marked handled without an angle
    // does not replace the arrow. An angle of 0 or -90 passes.
    if (message.NorthArrowAngle > -998)
        SetNorthArrowAngle(message.NorthArrowAngle);
}

void KVGISxKVF_NorthArrowGlyph::UpdateMyDesiredSize() {
    const KVF_Point size = ArrowSize();
    // All three figures are the same in each direction, which leaves the layout no range to choose
    // from.
    DesiredSize.SetHorizontal(size.x, size.x, size.x);
    DesiredSize.SetVertical(size.y, size.y, size.y);
}

void KVGISxKVF_NorthArrowGlyph::DrawSelf(KVF_Canvas &canvas) {
    const KVF_Rectangle box = GetBorderRect();
    const KVIMG_Image &image = GetNorthArrowImage(
        KVF_Point(box.width, box.height), KVF_GetColorMetric(KVF_ColorMetric_DialogBackground),
        KVF_GetColorMetric(KVF_ColorMetric_DialogText), NorthArrowAngle, MagneticDeclination);
    // The image is drawn at its own pixel size from the box's corner and is not scaled here.
    canvas.Draw(image, KVF_Point(box.x, box.y), KVF_Point(image.GetWidth(), image.GetHeight()));
}

// With an angle of 15 the text reads "The direction of north is 15 degrees clockwise from the top
// of the map." The declination is not mentioned in it.
KV_String KVGISxKVF_NorthArrowGlyph::GetTooltipText() const {
    if (NoAnswer)
        return "The direction of north on a map.";
    return KV_Format("The direction of north is {$1} degrees clockwise from the top of the map.",
                     NorthArrowAngle);
}

void KVGISxKVF_NorthArrowGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    KVF_DrawableGlyph::HandleGenericMessage(message, secondTry);
    // The tooltip is supplied only on the second try and only if nobody has handled the message,
    // the base class included, so other handlers come first.
    if (!secondTry || message.IsHandled())
        return;
    if (auto *tip = dynamic_cast<KVF_TooltipsMessage *>(&message)) {
        tip->SetMessageText(KVF_TooltipsMessageTextFilter(GetTooltipText()));
        message.SetHandled();
    }
}
