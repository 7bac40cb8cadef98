#pragma once
// The dropdown that shows names and yields ids: a flight track's runway, a profile's track, the
// list pane's chunk type. An id that is not among the choices selects the fallback choice: the
// first choice, or, once one has been added, the choice with the null id (normally the undefined
// choice, the empty name, added by SetAllowUndefined). The dropdown can stretch to any width its
// container gives, answers a mnemonic hot key, and shows a tooltip. Choices are appended; an owner
// whose set of choices changes clears them and appends the new set.

#include "KVF_StringListDropdownGlyph.h"
#include "KV_String.h"
#include "KV_UID.h"

struct Dravik_IdSelectionGlyph_ItemType {
    KV_UID Id;
    KV_String Name;
    // Items are the same when their ids are; the names are not compared.
    bool operator==(const Dravik_IdSelectionGlyph_ItemType &other) const { return Id == other.Id; }
};

inline KV_String KVF_StringListElement_GetCorrespondingText(const Dravik_IdSelectionGlyph_ItemType &item) {
    return item.Name;
}

class Dravik_IdSelectionGlyph
    : public KVF_ParameterizedStringListDropdownGlyph<Dravik_IdSelectionGlyph_ItemType> {
public:
    Dravik_IdSelectionGlyph();
    ~Dravik_IdSelectionGlyph() override;

    // The first choice ever added becomes the value.
    void AddElement(const KV_UID &id, const KV_String &name);
    // Appends the undefined choice where it is called; allowed once after each ClearChoices.
    void SetAllowUndefined();
    // No choices, as at construction; the value stays until the next SetValue.
    void ClearChoices();
    void SetHorizontallyStretchable() { HorizontallyStretchable = true; }
    void SetHotKey(char key) { HotKey = key; }
    void SetTooltipMessageText(const KV_String &text) { TooltipText = text; }

    KV_UID GetValue() const;
    // The choice with the id, else the fallback choice; no notification.
    void SetValue(const KV_UID &id);
    bool IsMember(const KV_UID &id) const;

    void UpdateMyDesiredSize() override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;

private:
    using Base = KVF_ParameterizedStringListDropdownGlyph<Dravik_IdSelectionGlyph_ItemType>;

    KV_UID FallbackId;
    bool HorizontallyStretchable = false;
    bool AllowUndefined = false;
    bool HasChoices = false;
    char HotKey = 0;
    KV_String TooltipText;
};
