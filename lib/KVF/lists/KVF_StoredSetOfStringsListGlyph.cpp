/*
 * Builds a column holding a check-box list and, on request, a row of selection buttons. Each added
 * string becomes one row, kept in the list for display and in a hash table for lookup, and both
 * refer to the same element object. Calls that name a string turn it into a key first and reach
 * the row through the table, while the buttons walk the whole table and rewrite each row's state.
 */
#include "KVF_StoredSetOfStringsListGlyph.h"

#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KV_Assert.h"

namespace {

const char *const SourceFile = "KVF_StoredSetOfStringsListGlyph";

constexpr int32_t InitialHashTableSize = 401;

long Ticked(long) {
    return 1;
}
long Unticked(long) {
    return 0;
}
// Any nonzero state counts as ticked, so a state of 2 becomes 0 and a second inversion gives 1,
// not 2.
long Inverted(long state) {
    return state == 0 ? 1 : 0;
}

} // namespace

KVF_StoredSetOfStringsListGlyph::KVF_StoredSetOfStringsListGlyph(unsigned long flags)
    : KVF_ColumnGlyph(ColumnJustify_Center) {
    Elements.InitTable(InitialHashTableSize);
    SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
    List = new KVF_ListGlyph(KVF_ListGlyph::ListMode_Flat);
    AddToEnd(List);
    // Without bit 0 the column ends with the list alone. The list was added first, so the buttons
    // come after it.
    if ((flags & Flags_SelectionButtons) == 0)
        return;
    auto *buttons = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Bottom);
    buttons->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).x);
    buttons->AddToEnd(new KVF_CallbackTextButtonGlyph(
        "Select &All", KV_Functor<void>(this, &KVF_StoredSetOfStringsListGlyph::SelectAll)));
    buttons->AddToEnd(new KVF_CallbackTextButtonGlyph(
        "Select &None", KV_Functor<void>(this, &KVF_StoredSetOfStringsListGlyph::SelectNone)));
    buttons->AddToEnd(new KVF_CallbackTextButtonGlyph(
        "&Invert Selection", KV_Functor<void>(this, &KVF_StoredSetOfStringsListGlyph::InvertSelection)));
    AddToEnd(buttons);
}

KVF_StoredSetOfStringsListGlyph::~KVF_StoredSetOfStringsListGlyph() {
    // The rows belong to the list, which the column deletes with its other children.
    Elements.Clear();
}

// Gives the form under which a row is stored and sought. With CaseInsensitive, "Abc" and "ABC"
// both give "ABC" and so share one row. Rows already stored keep their old key when the
// sensitivity changes, which is why it must be set before the first row.
KV_String KVF_StoredSetOfStringsListGlyph::KeyOf(const KV_String &text) const {
    switch (CaseSensitivity) {
    case CaseSensitive:
        return text;
    case CaseInsensitive:
        return KV_ToUpper(text);
    }
    KV_AssertFailed("false", SourceFile);
    return text;
}

void KVF_StoredSetOfStringsListGlyph::AddElement(const KV_String &text, long state) {
    const KV_String key = KeyOf(text);
    // A second row of the same key would leave the set with a row it cannot address.
    const bool stored = Elements.ContainsKey(key);
    KV_AssertText(!stored, "not FindMatchingLink (Table [TableIndex], Key)", SourceFile);
    if (stored)
        return;
    // The row gets the text as passed in, so it keeps its own case even when the key is upper
    // case.
    auto *element = new KVF_StoredStringCheckboxAndStringElement(text, state);
    Elements.AddNew(key, element);
    // Must be read before the insertion, after which the list is no longer empty.
    const bool wasEmpty = List->IsEmpty();
    List->InsertAsLastRoot(element);
    if (wasEmpty)
        List->SetFocusToTopElement();
}

KVF_StoredStringCheckboxAndStringElement *
KVF_StoredSetOfStringsListGlyph::FindExistingElement(const KV_String &text) const {
    // The table hands back a pointer to its stored element pointer, null when the key is absent,
    // hence the second dereference below.
    KVF_StoredStringCheckboxAndStringElement *const *found = Elements.GetPointerToValue(KeyOf(text));
    KV_AssertText(found, "MatchingLink", SourceFile);
    return found ? *found : nullptr;
}

void KVF_StoredSetOfStringsListGlyph::SetElementState(const KV_String &text, long state) {
    if (KVF_StoredStringCheckboxAndStringElement *element = FindExistingElement(text))
        element->SetState(state);
}

// An unknown text asserts and then reads as 0, the same as an unticked row.
long KVF_StoredSetOfStringsListGlyph::GetElementState(const KV_String &text) {
    KVF_StoredStringCheckboxAndStringElement *element = FindExistingElement(text);
    return element ? element->GetState() : 0;
}

// Passes each row's present state through next and stores the result. No row depends on another,
// so the table's order does not matter, and one visual update is queued after the loop for all
// rows.
void KVF_StoredSetOfStringsListGlyph::SetEveryState(long (*next)(long state)) {
    for (KV_Iterator<KVF_StoredStringCheckboxAndStringElement *> it = Elements.GetValueIterator();
         it.IsValid(); it.Increment())
        it.Value()->SetState(next(it.Value()->GetState()));
    QueueVisualStateUpdate();
}

void KVF_StoredSetOfStringsListGlyph::SelectAll() {
    SetEveryState(&Ticked);
}

void KVF_StoredSetOfStringsListGlyph::SelectNone() {
    SetEveryState(&Unticked);
}

void KVF_StoredSetOfStringsListGlyph::InvertSelection() {
    SetEveryState(&Inverted);
}
