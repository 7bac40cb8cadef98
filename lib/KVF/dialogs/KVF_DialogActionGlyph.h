#pragma once
// KVF_DialogActionGlyph gives a glyph subtree the keyboard behaviour of a dialog: Tab and
// Shift+Tab move the focus through the focusable controls, a typed character (with or without
// Alt) activates the control whose label carries it as mnemonic, and the focus rectangle and
// mnemonic underlines stay hidden until the keyboard is used. It is an invisible container at the
// root of a dialog's client tree; a repeating idle action keeps some control focused, so the
// focus leaves a control whose page was hidden.
//
// While the program keeps a menu record (w32si_record.h), the glyph of a standard dialog (one with
// OK and Cancel, where Enter and Escape answer) tells the tests that drive it from outside what
// its keyboard reaches, once it first holds the focus and after each Tab and Shift+Tab:
//   keys STOPS BUTTON...  the number of Tab stops, then each enabled button (and input) shown, as
//                         FLAGS:ID:NAME. FLAGS are letters of t (a Tab stop), m (its mnemonic
//                         reaches it), d (Enter presses it: the default button), c (Escape
//                         cancels as it does: the cancel button), a (it opens the popup of a field
//                         that opens at Alt+Down), k (a key of its own presses it, as the
//                         toolbar-like buttons of a window have: Ctrl+P for Print), or "-" for
//                         none; ID is the button's own number while it lives, NAME its text, or
//                         its picture's tip, with the label before it when the text alone would
//                         not say which button it is. The inputs shown follow among them as
//                         i FLAGS (t and m as for a button: its own or its label's mnemonic),
//                         named by their labels; a field's or a grid's own parts are theirs.
//   shortcuts ID KEY...   after a keys line with k buttons: each one's ID and key, a key with its
//                         modifiers as the walk-throughs write them ("Ctrl+Shift+P", "Page_Up").
//   focus ID              the control a Tab or Shift+Tab moved the focus to.
// A window whose buttons have keys of their own may tell what a press did (RecordPressed).

#include "KVF_Message.h"
#include "KVF_NullContainerGlyph.h"

#include <cstdint>
#include <string>

class KVF_ButtonGlyph;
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

    // A glyph's number in the record, as the keys line gives it.
    static std::string RecordIdOf(const KVF_Glyph *glyph);
    // While a record is kept, a "pressed ID STATE" line: the button was pressed (by its key, its
    // mnemonic or the mouse), and what the window then shows, in the window's own words.
    static void RecordPressed(const KVF_Glyph *button, const std::string &state);

protected:
    // Whether Enter presses the button wherever the focus is, and whether Escape cancels as the
    // button does: the default and cancel buttons of a dialog that has them.
    virtual bool IsDefaultButton(const KVF_ButtonGlyph *) const { return false; }
    virtual bool IsCancelButton(const KVF_ButtonGlyph *) const { return false; }
    // Whether the glyph writes the record's "keys" and "focus" lines.
    virtual bool RecordsItsKeys() const { return false; }
    // The key of its own that presses the button wherever the focus is in the window, with its
    // modifiers as the walk-throughs write them; empty for none.
    virtual std::string KeyOf(const KVF_ButtonGlyph *) const { return {}; }

private:
    void ClearIndicators();
    // Moves the focus to the next (+1) or previous (-1) Tab stop that takes it away from where
    // it is.
    void StepThroughSequence(int direction);
    // The "keys" line of the record, and after a Tab the "focus" line before it.
    void RecordKeys(bool afterTab);

    uint32_t KeyboardNavigationIndicators = 0;
    bool AutodeactivationInstalled = false;
    bool KeysRecorded = false;
};
