#pragma once
// Picks a ground impedance from the current case's ground cover library: a dropdown of the
// library's covers, sorted by flow resistivity, with buttons (and Ctrl+A, Ctrl+Del) that add a new
// cover to the library or delete the shown one. A value outside the library is shown among the
// covers without joining the library. Every change of the library is written to the case's
// impedance chunk at once.

#include "Dravik_ImpedanceValue.h"

#include "KVF_RowGlyph.h"
#include "KVF_StringListDropdownGlyph.h"

class KVF_StandardBitmapButtonGlyph;

class Dravik_ImpedanceValueInputGlyph : public KVF_RowGlyph {
public:
    Dravik_ImpedanceValueInputGlyph();

    Dravik_ImpedanceValue GetValue() const { return Dropdown->GetValue(); }
    void SetValue(const Dravik_ImpedanceValue &value);

    // Asks for a name and an impedance and adds the cover when the library lacks it; a cancel
    // throws the user's cancel and changes nothing.
    void HandleAddRequest();
    // Asks first; never leaves the library empty.
    void HandleDeleteRequest();

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;

    KVF_ParameterizedStringListDropdownGlyph<Dravik_ImpedanceValue> *GetDropdown() const { return Dropdown; }
    KVF_StandardBitmapButtonGlyph *GetAddButton() const { return AddButton; }
    KVF_StandardBitmapButtonGlyph *GetDeleteButton() const { return DeleteButton; }

private:
    // The library, plus the extra value when it is not in it, sorted by magnitude.
    void LoadElements(const Dravik_ImpedanceValue *extra);

    KVF_ParameterizedStringListDropdownGlyph<Dravik_ImpedanceValue> *Dropdown;
    KVF_StandardBitmapButtonGlyph *AddButton;
    KVF_StandardBitmapButtonGlyph *DeleteButton;
};

// The current case's ground cover library; empty without an impedance chunk.
KV_List<Dravik_ImpedanceValue> Dravik_GetCurrentGroundCoverLibrary();
