/*
 * Keeps a dropdown's choices as pairs of id and name, compared by id alone, and always has a
 * fallback id ready for SetValue. AddElement and ClearChoices maintain that fallback, so an owner
 * adds the choices first and sets the value afterwards.
 */
#include "Dravik_IdSelectionGlyph.h"

#include "KVF_Tooltips.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_UnlimitedSize.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "Dravik_IdSelectionGlyph.cpp";
} // namespace

Dravik_IdSelectionGlyph::Dravik_IdSelectionGlyph() : Base(Width_WidestElement) {}

Dravik_IdSelectionGlyph::~Dravik_IdSelectionGlyph() = default;

void Dravik_IdSelectionGlyph::AddElement(const KV_UID &id, const KV_String &name) {
    // The first choice becomes the fallback and a later null id takes its place; other later ids
    // leave it alone. Adding A, B and then the null id gives the fallbacks A, A and null.
    if (!HasChoices || id.IsNull())
        FallbackId = id;
    Base::AddElement(Dravik_IdSelectionGlyph_ItemType{id, name});
    HasChoices = true;
}

void Dravik_IdSelectionGlyph::SetAllowUndefined() {
    KV_AssertText(!AllowUndefined, "not AllowUndefined", SourceFile);
    // Where execution goes on after the assertion, this return keeps a second empty choice out of
    // the list.
    if (AllowUndefined)
        return;
    AllowUndefined = true;
    AddElement(KV_UID(), KV_String());
}

void Dravik_IdSelectionGlyph::ClearChoices() {
    Elements = KV_List<Dravik_IdSelectionGlyph_ItemType>();
    // The list is replaced directly and the width follows the widest element, so the new size has
    // to be asked for here.
    SizeRecalculationNeeded = true;
    FallbackId = KV_UID();
    AllowUndefined = false;
    HasChoices = false;
}

KV_UID Dravik_IdSelectionGlyph::GetValue() const {
    return Base::GetValue().Id;
}

void Dravik_IdSelectionGlyph::SetValue(const KV_UID &id) {
    // The choice itself, with its name, so that the box shows the name of the id set.
    const KV_UID wanted = IsMember(id) ? id : FallbackId;
    for (auto *link = Elements.GetHead(); link; link = link->Next)
        if (link->Value.Id == wanted) {
            Base::SetValue(link->Value);
            return;
        }
    // Reached when no choice carries the wanted id, as after ClearChoices: the fallback is then
    // the null id, and the box gets an empty name.
    Base::SetValue(Dravik_IdSelectionGlyph_ItemType{wanted, KV_String()});
}

bool Dravik_IdSelectionGlyph::IsMember(const KV_UID &id) const {
    // The name can stay empty because items are compared by id only.
    return Base::IsMember(Dravik_IdSelectionGlyph_ItemType{id, KV_String()});
}

void Dravik_IdSelectionGlyph::UpdateMyDesiredSize() {
    Base::UpdateMyDesiredSize();
    if (HorizontallyStretchable)
        DesiredSize.SetHorizontal(KVF_UnlimitedSize, 0, KVF_UnlimitedSize);
}

void Dravik_IdSelectionGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    Base::HandleGenericMessage(message, secondTry);
    if (message.IsHandled())
        return;
    if (!secondTry) {
        auto *query = dynamic_cast<KVF_MnemonicQueryMessage *>(&message);
        // The first try answers mnemonic queries and the second try tooltips. A hot key of 'T'
        // matches a query for "&T"; 0 means that no hot key is set.
        if (HotKey != 0 && query && query->ContainsMnemonic(KV_String("&") + KV_String(HotKey, 1)))
            message.SetHandled();
        return;
    }
    auto *tooltip = dynamic_cast<KVF_TooltipsMessage *>(&message);
    if (!TooltipText.IsEmpty() && tooltip) {
        tooltip->SetMessageText(TooltipText);
        message.SetHandled();
    }
}
