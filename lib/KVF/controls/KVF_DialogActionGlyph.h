#pragma once
// KVF_DialogActionGlyph gives a glyph subtree the keyboard behaviour of a dialog: Tab and
// Shift+Tab move the focus through the focusable controls, a typed character (with or without
// Alt) activates the control whose label carries it as mnemonic, and the focus rectangle and
// mnemonic underlines stay hidden until the keyboard is used. It is an invisible container at the
// root of a dialog's client tree; a repeating idle action keeps some control focused, so the
// focus leaves a control whose page was hidden.

#include "KVF_Message.h"
#include "KVF_NullContainerGlyph.h"

#include <cstdint>

class KVF_ControlGlyph;

// Resets the indicators of the dialog action glyph it reaches.
class KVF_SetKeyboardNavigationIndicatorsToDefaultNotificationMessage : public KVF_NotificationMessage {};

class KVF_DialogActionGlyph : public KVF_NullContainerGlyph {
public:
    // Bits of the keyboard navigation indicators.
    static constexpr uint32_t Indicator_Focus = 1, Indicator_Mnemonics = 2;

    explicit KVF_DialogActionGlyph(KVF_Glyph *client = nullptr);
    ~KVF_DialogActionGlyph() override;

    void DrawChildren(KVF_Canvas &canvas) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    // Puts the control on the focus path as the keyboard does; null does nothing.
    virtual void SelectControl(KVF_ControlGlyph *control);

    void SelectNextControl();
    void SelectPreviousControl();
    // The first and last controls Tab visits, or null.
    KVF_ControlGlyph *GetFirstControl() const;
    KVF_ControlGlyph *GetLastControl() const;
    static KVF_ControlGlyph *GetFirstControl(const KVF_Glyph *glyph);
    // The first control on the focus-child chain below this glyph; a disabled one counts as none.
    KVF_ControlGlyph *GetCurrentControl() const;

    uint32_t GetKeyboardNavigationIndicators() const { return KeyboardNavigationIndicators; }
    void ToggleKeyboardNavigationIndicators();
    void ActivateKeyboardNavigationIndicator_Focus();
    void ActivateKeyboardNavigationIndicator_Menomics();
    // From now on a mouse button press or a key hides the indicators again.
    void TurnOnAutodeactivationOfKeyboardNavigationIndicators();
    // Moves the focus to the owner of the mnemonic and performs it; false when none answers.
    bool AttemptToApplyMnemonic(char mnemonic);
    void InsureControlHasFocus();

private:
    void ClearIndicators();

    uint32_t KeyboardNavigationIndicators = 0;
    bool AutodeactivationInstalled = false;
};
