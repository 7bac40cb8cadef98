#pragma once
// KVF_StandardTextButtonGlyph is the standard button with a text label, in which "&" marks the
// keyboard mnemonic; the mnemonic clicks the button at the next idle step. A variant calls a
// function on every click before its ancestors hear of it.

#include "KVF_ButtonGlyph.h"
#include "KVR_ConcreteFont.h"
#include "KV_Functor.h"
#include "KV_String.h"

#include <cstdint>

class KVF_StandardTextButtonGlyph : public KVF_StandardButtonGlyph {
public:
    enum JustificationType : int32_t {
        Justification_Left = 0,
        Justification_Center = 1,
        Justification_Right = 2,
    };
    // The widest a stretchable text button grows.
    static constexpr KVF_Coordinate StretchableMaximumWidth = 53687091;

    KVF_StandardTextButtonGlyph(const KV_String &text, ToggleModeType toggleMode = ToggleMode_OneState,
                                StateType initialState = State_Up);
    // Drops the clicks its mnemonic queued.
    ~KVF_StandardTextButtonGlyph() override;

    virtual KVR_ConcreteFont Cust_GetFont() const;

    const KV_String &GetText() const { return Text; }
    // Redraws; the size request stays as the last layout made it.
    void SetText(const KV_String &text);
    JustificationType GetTextJustification() const { return TextJustification; }
    void SetTextJustification(JustificationType justification) { TextJustification = justification; }
    bool GetIsHorizontallyStretchable() const { return IsHorizontallyStretchable; }
    void SetIsHorizontallyStretchable(bool stretchable) { IsHorizontallyStretchable = stretchable; }

    KVF_Point StandardButtonGetBorder() const override;
    KVF_Coordinate StandardButtonGetFocusRectInset() const override;
    void StandardButtonUpdateDesiredSize() override;
    void StandardButtonDrawSelf(KVF_Canvas &canvas) override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;

private:
    KVF_Point MeasureText() const;

    KV_String Text;
    JustificationType TextJustification = Justification_Center;
    bool IsHorizontallyStretchable = true;
};

class KVF_CallbackTextButtonGlyph : public KVF_StandardTextButtonGlyph {
public:
    KVF_CallbackTextButtonGlyph(const KV_String &text, const KV_Functor<void> &callback,
                                ToggleModeType toggleMode = ToggleMode_OneState,
                                StateType initialState = State_Up);
    ~KVF_CallbackTextButtonGlyph() override;
    // The callback first, then the notification.
    void DispatchButtonUpNotification() override;

private:
    KV_Functor<void> Callback;
};
