/*
 * Chooses a picture from the button's state and draws it either stretched over the content or
 * centred at its scaled size. The constructors funnel into the one taking an up and a down image,
 * and the setters replace images later and queue a redraw. The size request comes from the up
 * image alone, which is why replacements are checked against it when stretching is off. Mnemonics
 * are kept as a marked text, so they can be answered through the same base class call a text
 * button uses. The callback variant puts its function in front of the normal click notification.
 */
#include "KVF_StandardBitmapButtonGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_Metrics.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_StandardBitmapButtonGlyph";

// Image sizes are in pseudo pixels, while layout and drawing use pixels. Both go through this one
// conversion, so the requested size and the drawn size of an unstretched picture match.
KVF_Point ToPixels(KV_Point<int32_t> pseudoPixels) {
    return KVPORT_PseudoPixelToPixel(KVF_GetPseudoPixelScalingFactors(),
                                     KVPORT_PseudoPixelScaling_IntegerFactor, pseudoPixels);
}
} // namespace

// The two colours are the placeholders that GetNormalImage and GetDisabledImage are later given
// real colours for: the button face and the button text.
KVF_ButtonImage KVF_MakeStandardButtonImage(const KV_String &resourceName) {
    return KVF_ButtonImage(resourceName, KVR_Transparent, KVR_Opaque);
}

KVF_StandardBitmapButtonGlyph::KVF_StandardBitmapButtonGlyph(const KV_String &bitmapResourceName,
                                                             ToggleModeType toggleMode,
                                                             StateType initialState)
    : KVF_StandardBitmapButtonGlyph(KVF_MakeStandardButtonImage(bitmapResourceName), toggleMode,
                                    initialState) {}

KVF_StandardBitmapButtonGlyph::KVF_StandardBitmapButtonGlyph(const KV_String &upName,
                                                             const KV_String &downName,
                                                             ToggleModeType toggleMode,
                                                             StateType initialState)
    : KVF_StandardBitmapButtonGlyph(KVF_MakeStandardButtonImage(upName),
                                    KVF_MakeStandardButtonImage(downName), toggleMode, initialState) {}

KVF_StandardBitmapButtonGlyph::KVF_StandardBitmapButtonGlyph(const KVF_ButtonImage &image,
                                                             ToggleModeType toggleMode,
                                                             StateType initialState)
    : KVF_StandardBitmapButtonGlyph(image, image, toggleMode, initialState) {}

// The other constructors of this class end here, directly or through the single image form, so
// setup common to all belongs in this body.
KVF_StandardBitmapButtonGlyph::KVF_StandardBitmapButtonGlyph(const KVF_ButtonImage &up,
                                                             const KVF_ButtonImage &down,
                                                             ToggleModeType toggleMode,
                                                             StateType initialState)
    : KVF_StandardButtonGlyph(toggleMode, initialState), ButtonImage(up), DownButtonImage(down) {
    MakeUnfocusable();
}

KVF_StandardBitmapButtonGlyph::~KVF_StandardBitmapButtonGlyph() = default;

// Both text colours are the same metric here. They are separate virtual methods so that a subclass
// can make a pressed button's picture change colour; StandardButtonDrawSelf asks for them at each
// drawing.
KVR_Color KVF_StandardBitmapButtonGlyph::GetButtonTextColor_Up() const {
    return KVF_GetColorMetric(KVF_ColorMetric_ButtonText);
}

KVR_Color KVF_StandardBitmapButtonGlyph::GetButtonTextColor_Down() const {
    return KVF_GetColorMetric(KVF_ColorMetric_ButtonText);
}

// A stretched picture fills whatever room there is, so its size does not matter. An unstretched
// one must fit the space requested for the up picture. Stretching is on by default, so
// SetStretchBitmap(false) has to come before a setter for the check to apply.
void KVF_StandardBitmapButtonGlyph::CheckSameSize(const KVF_ButtonImage &newImage,
                                                  const KVF_ButtonImage &oldImage) const {
    if (StretchBitmap)
        return;
    const KV_Point<int32_t> NewSize = newImage.GetSize(), OldSize = oldImage.GetSize();
    KV_Assert(NewSize == OldSize, SourceFile);
}

void KVF_StandardBitmapButtonGlyph::SetMnemonic(char mnemonic) {
    MnemonicMark = mnemonic ? KV_String("&") + KV_String(mnemonic) : KV_String();
}

void KVF_StandardBitmapButtonGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    // The base class goes first, and a message it has handled is not answered a second time.
    KVF_StandardButtonGlyph::HandleGenericMessage(message, secondTry);
    if (!secondTry && !message.IsHandled() && !MnemonicMark.IsEmpty())
        AnswerMnemonicQuery(message, MnemonicMark);
}

void KVF_StandardBitmapButtonGlyph::SetButtonImage(const KV_String &resourceName) {
    SetButtonImage(KVF_MakeStandardButtonImage(resourceName));
}

void KVF_StandardBitmapButtonGlyph::SetButtonImage(const KVF_ButtonImage &image) {
    // The check must precede the assignment, as it compares with the picture being replaced.
    CheckSameSize(image, ButtonImage);
    ButtonImage = image;
    // A separate down picture given at construction is dropped here, so the button then shows the
    // same image in both states.
    DownButtonImage = image;
    QueueVisualStateUpdate();
}

void KVF_StandardBitmapButtonGlyph::SetDisabledButtonImage(const KV_String &resourceName) {
    SetDisabledButtonImage(KVF_MakeStandardButtonImage(resourceName));
}

void KVF_StandardBitmapButtonGlyph::SetDisabledButtonImage(const KVF_ButtonImage &image) {
    CheckSameSize(image, ButtonImage);
    DisabledButtonImage = image;
    // Needed because DisabledButtonImage exists from the start as a default object. Nothing in the
    // class clears the flag, so from now on this picture takes the place of the greyed one.
    HasDisabledImage = true;
    QueueVisualStateUpdate();
}

KVF_Point KVF_StandardBitmapButtonGlyph::StandardButtonGetBorder() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space1);
}

// The picture's natural size is requested even when stretching is on; stretching only affects how
// the space finally given is filled.
void KVF_StandardBitmapButtonGlyph::StandardButtonUpdateDesiredSize() {
    const KVF_Point size = ToPixels(ButtonImage.GetSize());
    DesiredSize.SetHorizontallyRigid(size.x);
    DesiredSize.SetVerticallyRigid(size.y);
}

void KVF_StandardBitmapButtonGlyph::StandardButtonDrawSelf(KVF_Canvas &canvas) {
    // A toggle button that is latched down and one merely held by the user both show the down
    // picture.
    const bool down = GetState() == State_Down || IsPressed();
    const KVF_ButtonImage &chosen = down ? DownButtonImage : ButtonImage;
    const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_ButtonFace);
    const KVIMG_Image *image;
    // A disabled picture of its own wins over the greyed form, whatever the up or down state. The
    // greyed form is made from the picture for the current state, so a disabled toggle still shows
    // whether it is down. For an enabled button the text colour follows the press alone: one
    // latched but not held uses the down picture with the up colour.
    if (!IsEnabled() && HasDisabledImage)
        image = &DisabledButtonImage.GetNormalImage(face, GetButtonTextColor_Up(), InterpolateColors);
    else if (!IsEnabled())
        image = &chosen.GetDisabledImage(face, GetButtonTextColor_Up(), InterpolateColors);
    else
        image = &chosen.GetNormalImage(
            face, IsPressed() ? GetButtonTextColor_Down() : GetButtonTextColor_Up(), InterpolateColors);
    const KVF_Rectangle content = GetBorderRect();
    // The stretched picture covers the whole content, so this path skips the background fill that
    // the centred one needs around its edges.
    if (StretchBitmap) {
        canvas.Draw(*image, KVF_Point(0, 0), KVF_Point(content.width, content.height));
        return;
    }
    canvas.Fill(content, face);
    const KVF_Point size = ToPixels(KV_Point<int32_t>(image->GetWidth(), image->GetHeight()));
    // Content 20 wide with a picture 16 wide gives an offset of 2. A picture larger than the
    // content gets a negative offset and overhangs on both sides.
    canvas.Draw(*image, KVF_Point((content.width - size.x) / 2, (content.height - size.y) / 2), size);
}

KVF_CallbackStandardBitmapButtonGlyph::KVF_CallbackStandardBitmapButtonGlyph(
    const KV_String &bitmapResourceName, const KV_Functor<void> &callback, ToggleModeType toggleMode,
    StateType initialState)
    : KVF_StandardBitmapButtonGlyph(bitmapResourceName, toggleMode, initialState), Callback(callback) {}

KVF_CallbackStandardBitmapButtonGlyph::KVF_CallbackStandardBitmapButtonGlyph(const KV_String &upName,
                                                                             const KV_String &downName,
                                                                             const KV_Functor<void> &callback,
                                                                             ToggleModeType toggleMode,
                                                                             StateType initialState)
    : KVF_StandardBitmapButtonGlyph(upName, downName, toggleMode, initialState), Callback(callback) {}

KVF_CallbackStandardBitmapButtonGlyph::KVF_CallbackStandardBitmapButtonGlyph(const KVF_ButtonImage &image,
                                                                             const KV_Functor<void> &callback,
                                                                             ToggleModeType toggleMode,
                                                                             StateType initialState)
    : KVF_StandardBitmapButtonGlyph(image, toggleMode, initialState), Callback(callback) {}

KVF_CallbackStandardBitmapButtonGlyph::KVF_CallbackStandardBitmapButtonGlyph(const KVF_ButtonImage &up,
                                                                             const KVF_ButtonImage &down,
                                                                             const KV_Functor<void> &callback,
                                                                             ToggleModeType toggleMode,
                                                                             StateType initialState)
    : KVF_StandardBitmapButtonGlyph(up, down, toggleMode, initialState), Callback(callback) {}

KVF_CallbackStandardBitmapButtonGlyph::~KVF_CallbackStandardBitmapButtonGlyph() = default;

void KVF_CallbackStandardBitmapButtonGlyph::DispatchButtonUpNotification() {
    // The callback may destroy this button, for instance by closing its dialog. The watch is taken
    // beforehand and lives on the stack, so it can be asked afterwards without touching the
    // object; once it has expired, no member may be used and the notification is dropped.
    const std::weak_ptr<int> life = GetLifeWatch();
    Callback();
    if (!life.expired())
        KVF_StandardBitmapButtonGlyph::DispatchButtonUpNotification();
}
