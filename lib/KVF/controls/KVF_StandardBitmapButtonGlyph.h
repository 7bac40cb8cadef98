#pragma once
// KVF_StandardBitmapButtonGlyph is the standard button showing a picture: one for up, one while
// down or held, and optionally its own picture while disabled (otherwise the greyed form of the
// current one). Pictures are button images whose light grey becomes the button face and whose
// black becomes the button text colour. Bitmap buttons never take the focus on a press. A picture
// shows no letter, so a mnemonic is given apart (and named in the tip). A variant calls a function
// on every click before its ancestors hear of it.

#include "KVF_ButtonGlyph.h"
#include "KVF_ButtonImage.h"
#include "KVR_Color.h"
#include "KV_Functor.h"
#include "KV_String.h"

class KVF_StandardBitmapButtonGlyph : public KVF_StandardButtonGlyph {
public:
    KVF_StandardBitmapButtonGlyph(const KV_String &bitmapResourceName,
                                  ToggleModeType toggleMode = ToggleMode_OneState,
                                  StateType initialState = State_Up);
    KVF_StandardBitmapButtonGlyph(const KV_String &upName, const KV_String &downName,
                                  ToggleModeType toggleMode, StateType initialState);
    KVF_StandardBitmapButtonGlyph(const KVF_ButtonImage &image,
                                  ToggleModeType toggleMode = ToggleMode_OneState,
                                  StateType initialState = State_Up);
    KVF_StandardBitmapButtonGlyph(const KVF_ButtonImage &up, const KVF_ButtonImage &down,
                                  ToggleModeType toggleMode, StateType initialState);
    ~KVF_StandardBitmapButtonGlyph() override;

    virtual KVR_Color GetButtonTextColor_Up() const;
    virtual KVR_Color GetButtonTextColor_Down() const;

    void SetStretchBitmap(bool stretch) { StretchBitmap = stretch; }
    bool GetStretchBitmap() const { return StretchBitmap; }
    void SetInterpolateColors(bool interpolate) { InterpolateColors = interpolate; }
    // The new picture is both the up and the down one. Without stretching it must keep the size.
    void SetButtonImage(const KV_String &resourceName);
    void SetButtonImage(const KVF_ButtonImage &image);
    // Without stretching it must have the size of the up picture.
    void SetDisabledButtonImage(const KV_String &resourceName);
    void SetDisabledButtonImage(const KVF_ButtonImage &image);
    const KVF_ButtonImage &GetButtonImage() const { return ButtonImage; }
    const KVF_ButtonImage &GetDownButtonImage() const { return DownButtonImage; }
    // The letter or digit that presses the button in a dialog, as a text button's marked letter
    // does; 0 for none.
    void SetMnemonic(char mnemonic);

    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;

    KVF_Point StandardButtonGetBorder() const override;
    KVF_Coordinate StandardButtonGetFocusRectInset() const override { return 0; }
    void StandardButtonUpdateDesiredSize() override;
    void StandardButtonDrawSelf(KVF_Canvas &canvas) override;

private:
    void CheckSameSize(const KVF_ButtonImage &newImage, const KVF_ButtonImage &oldImage) const;

    KVF_ButtonImage ButtonImage;
    KVF_ButtonImage DownButtonImage;
    KVF_ButtonImage DisabledButtonImage;
    // The mnemonic as a marked text ("&I"), empty for none.
    KV_String MnemonicMark;
    bool StretchBitmap = true;
    bool InterpolateColors = false;
    bool HasDisabledImage = false;
};

class KVF_CallbackStandardBitmapButtonGlyph : public KVF_StandardBitmapButtonGlyph {
public:
    KVF_CallbackStandardBitmapButtonGlyph(const KV_String &bitmapResourceName,
                                          const KV_Functor<void> &callback,
                                          ToggleModeType toggleMode = ToggleMode_OneState,
                                          StateType initialState = State_Up);
    KVF_CallbackStandardBitmapButtonGlyph(const KV_String &upName, const KV_String &downName,
                                          const KV_Functor<void> &callback, ToggleModeType toggleMode,
                                          StateType initialState);
    KVF_CallbackStandardBitmapButtonGlyph(const KVF_ButtonImage &image, const KV_Functor<void> &callback,
                                          ToggleModeType toggleMode = ToggleMode_OneState,
                                          StateType initialState = State_Up);
    KVF_CallbackStandardBitmapButtonGlyph(const KVF_ButtonImage &up, const KVF_ButtonImage &down,
                                          const KV_Functor<void> &callback, ToggleModeType toggleMode,
                                          StateType initialState);
    ~KVF_CallbackStandardBitmapButtonGlyph() override;
    void DispatchButtonUpNotification() override;

private:
    KV_Functor<void> Callback;
};

// The button image of a bitmap resource in the standard placeholders: light grey and black.
KVF_ButtonImage KVF_MakeStandardButtonImage(const KV_String &resourceName);
