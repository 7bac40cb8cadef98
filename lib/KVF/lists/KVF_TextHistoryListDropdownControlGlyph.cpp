/*
 * Implements a text dropdown whose choices are the texts used before, most recent first. A value
 * set by the program moves to the front of the list at once, while typed text only replaces Value
 * and joins the list when GetHistoryList is next called. With a persistence id, the history is
 * read from the configuration registry when the id is set and written back on destruction. The
 * history must be loaded before the first SetValue, since SetHistoryList refuses to act after it.
 */
#include "KVF_TextHistoryListDropdownControlGlyph.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_StringSubroutines.h"

namespace {

const char *const SourceFile = "lib/KVF/KVF_TextHistoryListDropdownControlGlyph";

// Null when the registry is not usable. Both callers allow for that: loading then finds no history
// and saving does nothing.
KV_RegistryFolder *HistoryFolder() {
    if (!KV_ApplicationConfigurationRegistryUsable())
        return nullptr;
    return KV_AppConfigRegistry_GetNamedTopicConfigFolder(
        KVF_TextHistoryListDropdownControlGlyph::ConfigurationTopic);
}

bool IsSeparator(char c) {
    return c == ' ' || c == ',';
}

} // namespace

// ---- The field's text ----

Corvane_TextHistoryTextEditGlyph::~Corvane_TextHistoryTextEditGlyph() = default;

// Turns pasted lines into one comma-separated line, so "red\r\ngreen" becomes "red, green".
// Carriage returns are dropped and each line feed becomes a comma and a space.
KV_String Corvane_TextHistoryTextEditGlyph::Cust_PreprocessPastedText(const KV_String &text) const {
    const KV_String stripped =
        KV_StringSubs::StripWhiteSpace(text, Strip_Both, KV_StringSubs::StripMode_Multiline);
    KV_String joined;
    for (int32_t i = 0; i < stripped.GetLength(); ++i) {
        const char c = stripped.GetCharPtr()[i];
        if (c == '\n')
            joined.Append(", ");
        else if (c != '\r')
            joined.Append(&c, 1);
    }
    // Trims spaces and commas from both ends. For ", red, " end falls from 7 to 5 and begin rises
    // to 2, which leaves the 3 characters "red". Text made only of separators ends with both at 0
    // and gives an empty string.
    int32_t begin = 0, end = joined.GetLength();
    while (end > 0 && IsSeparator(joined.GetCharPtr()[end - 1]))
        --end;
    while (begin < end && IsSeparator(joined.GetCharPtr()[begin]))
        ++begin;
    return KV_Truncate(joined.Remainder(begin), end - begin);
}

// ---- The control ----

KVF_TextHistoryListDropdownControlGlyph::KVF_TextHistoryListDropdownControlGlyph(long widthInCharacters)
    : KVF_ParameterizedStringListDropdownGlyph<KV_String>(widthInCharacters,
                                                          new Corvane_TextHistoryTextEditGlyph) {}

KVF_TextHistoryListDropdownControlGlyph::KVF_TextHistoryListDropdownControlGlyph(const KV_String &sampleText)
    : KVF_ParameterizedStringListDropdownGlyph<KV_String>(sampleText, new Corvane_TextHistoryTextEditGlyph) {}

KVF_TextHistoryListDropdownControlGlyph::~KVF_TextHistoryListDropdownControlGlyph() {
    // Without an id there is no registry entry to write, so the history ends with the control.
    if (!PersistenceId.IsEmpty())
        SaveHistory();
}

void KVF_TextHistoryListDropdownControlGlyph::SaveHistory() {
    KV_String text;
    // GetHistoryList puts the current value first, so the next load, which takes the first entry
    // as the value, brings it back.
    for (KV_ReadOnlyIterator<KV_String> entries = GetHistoryList(); entries.IsValid(); entries.Increment()) {
        // The line feed goes between entries only. An empty entry at the head leaves no trace: ""
        // followed by "a" is stored as "a".
        if (!text.IsEmpty())
            text.Append("\n");
        text.Append(entries.Value());
    }
    if (KV_RegistryFolder *folder = HistoryFolder())
        KV_SetString(folder, PersistenceId, text);
}

void KVF_TextHistoryListDropdownControlGlyph::SetPersistenceId(const KV_String &id) {
    PersistenceId = id;
    if (id.IsEmpty())
        return;
    KV_RegistryFolder *folder = HistoryFolder();
    const KV_String stored = folder ? KV_GetString(folder, id, KV_String()) : KV_String();
    // With nothing stored, the choices stay as they are and no empty entry is added.
    if (!stored.IsEmpty())
        SetHistoryList(KV_GetStringLineIterator(stored, '\n', 0));
}

void KVF_TextHistoryListDropdownControlGlyph::SetHistoryList(KV_ReadOnlyIterator<KV_String> entries) {
    KV_AssertText(!ValueSet, "not ValueSet", SourceFile);
    if (ValueSet)
        return;
    // SetElements makes the first entry the value through the template's own SetValue, which
    // leaves ValueSet false, so the history can still be replaced. An empty iterator would add
    // nothing there, so an empty text is added instead to give the list a choice.
    if (entries.IsValid())
        SetElements(entries);
    else
        AddElement(KV_String());
}

// Removing the text before adding it keeps it from appearing twice: with a, b, c in the list,
// moving c gives c, a, b.
void KVF_TextHistoryListDropdownControlGlyph::MoveToFront(const KV_String &text) {
    if (Elements.Contains(text))
        Elements.RemoveByValue(text);
    Elements.AddToHead(text);
    // A text new to the list may be its widest: the box is measured again at the next layout.
    NoteElementsChanged();
}

// Unlike the template's SetValue, this accepts a text that is not yet a choice and makes it one.
// It also closes the history to SetHistoryList.
void KVF_TextHistoryListDropdownControlGlyph::SetValue(const KV_String &text) {
    ValueSet = true;
    Value = text;
    UpdatePermanentDisplay(text);
    MoveToFront(text);
}

// The saved value may be typed text that never entered the list, which the template's version
// would reject as no member. It is put back directly, without changing the order of the history.
void KVF_TextHistoryListDropdownControlGlyph::RestoreValue() {
    Value = SavedValue;
    UpdatePermanentDisplay(Value);
}

void KVF_TextHistoryListDropdownControlGlyph::SetMaxHistoryListLength(long length) {
    KV_AssertText(length > 1, "aMaxHistoryListLength > 1", SourceFile);
    // The list is not shortened here. The new length first counts at the next GetHistoryList.
    MaxHistoryListLength = static_cast<int32_t>(length);
}

// Changes the list as well as returning it. With a limit of 3, entries a, b, c and the value d,
// the list becomes d, a, b, c and then loses c. At most one entry is dropped per call.
KV_ReadOnlyIterator<KV_String> KVF_TextHistoryListDropdownControlGlyph::GetHistoryList() {
    MoveToFront(Value);
    if (KV_CountElements(Elements.GetIterator()) > MaxHistoryListLength)
        Elements.RemoveTail();
    return Elements.GetIterator();
}

// Typed text need not be a choice yet, and the template's version asserts that it is. In that case
// the list's focus and selection are left alone.
void KVF_TextHistoryListDropdownControlGlyph::ShowValueInOpenList() {
    if (IsMember(Value))
        KVF_ParameterizedStringListDropdownGlyph<KV_String>::ShowValueInOpenList();
}

void KVF_TextHistoryListDropdownControlGlyph::HandleNotification(KVF_NotificationMessage &message,
                                                                 bool secondTry) {
    KVF_ParameterizedStringListDropdownGlyph<KV_String>::HandleNotification(message, secondTry);
    if (message.IsHandled())
        return;
    auto *change = dynamic_cast<KVF_TextEditorTextChangeNotificationMessage *>(&message);
    // Only changes in this control's own text count. Other notifications stay unhandled.
    if (!change || change->GetTextEditor() != GetPermanentGlyph())
        return;
    message.SetHandled();
    // The handler of the control's notification still finds the previous value here, while the
    // field already shows the new text.
    const KV_String typed = change->GetTextEditor()->GetText();
    DispatchControlChangeNotification();
    // The history is not touched here, so the stages of a half-typed word do not each become an
    // entry.
    Value = typed;
}

// Passes the focus gain on to the text, so that the editor's own handling of it applies.
void KVF_TextHistoryListDropdownControlGlyph::HandleKeyboardInitiatedDialogFocusGain() {
    if (KVF_TextEditGlyph *edit = GetTextEditGlyph())
        edit->HandleKeyboardInitiatedDialogFocusGain();
}
