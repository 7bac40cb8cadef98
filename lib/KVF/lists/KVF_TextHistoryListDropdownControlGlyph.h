#pragma once
// KVF_TextHistoryListDropdownControlGlyph is an editable text field with a dropdown of the texts
// entered before, most recent first, as used by search and command fields. It is the string
// list dropdown with the text made editable and first-letter choice switched off; its choices
// are the history, and its value is the text in the field, which need not be one of them. With a
// persistence id the history is read from the configuration store ("TextHistoryControlLists"
// of "NamedTopics") and written back, the current text committed first, when the control goes.

#include "KVF_StringListDropdownGlyph.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <cstdint>

class KVF_TextHistoryListDropdownControlGlyph : public KVF_ParameterizedStringListDropdownGlyph<KV_String> {
public:
    // The topic of the named-topic folder that keeps the histories, one text per persistence id.
    static constexpr const char *ConfigurationTopic = "TextHistoryControlLists";
    static constexpr int32_t DefaultMaxHistoryListLength = 25;

    explicit KVF_TextHistoryListDropdownControlGlyph(long widthInCharacters);
    explicit KVF_TextHistoryListDropdownControlGlyph(const KV_String &sampleText);
    ~KVF_TextHistoryListDropdownControlGlyph() override;

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleKeyboardInitiatedDialogFocusGain() override;
    bool Cust_AllowEditingOfText() const override { return true; }
    bool Cust_PerformKeystrokeAutoselection() const override { return false; }
    // The text from before opening is put back as it was, an entry or not.
    void RestoreValue() override;

    // Loads the history stored under the id, when there is one.
    void SetPersistenceId(const KV_String &id);
    const KV_String &GetPersistenceId() const { return PersistenceId; }
    // Only before the first SetValue: a non-empty sequence replaces the history, an empty one
    // adds one empty entry.
    void SetHistoryList(KV_ReadOnlyIterator<KV_String> entries);
    // Shows the text and moves it to the front of the history; no notification.
    void SetValue(const KV_String &text);
    long GetMaxHistoryListLength() const { return MaxHistoryListLength; }
    void SetMaxHistoryListLength(long length);
    // Commits the current text to the front of the history (dropping the oldest entry beyond the
    // maximum) and answers the history, most recent first.
    KV_ReadOnlyIterator<KV_String> GetHistoryList();

protected:
    // A text that is no entry opens the list with nothing chosen in it.
    void ShowValueInOpenList() override;

private:
    void MoveToFront(const KV_String &text);
    void SaveHistory();

    KV_String PersistenceId;
    int32_t MaxHistoryListLength = DefaultMaxHistoryListLength;
    bool ValueSet = false;
};

// The history field's text: a pasted block of lines becomes one line of comma-separated items.
class Corvane_TextHistoryTextEditGlyph : public KVF_DropdownControl_TextPermanentGlyph {
public:
    ~Corvane_TextHistoryTextEditGlyph() override;
    KV_String Cust_PreprocessPastedText(const KV_String &text) const override;
};
