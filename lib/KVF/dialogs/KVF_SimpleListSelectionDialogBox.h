#pragma once
// KVF_SimpleListSelectionDialogBox lets the user pick one entry of a list: a subclass fills the
// list and takes the value from the focused element when the dialog is accepted. The first entry
// starts selected; a double click on an entry accepts the dialog as OK does.
// KVF_SimpleStringSelectionDialogBox is the ready-made choice among strings.

#include "KVF_ListGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KV_Array.h"
#include "KV_String.h"

class KVF_SimpleListSelectionDialogBox;

// The dialog's list: a double click on an entry is the dialog's OK.
class KVF_SimpleListSelectionDialogBoxListGlyph : public KVF_ListGlyph {
public:
    explicit KVF_SimpleListSelectionDialogBoxListGlyph(KVF_SimpleListSelectionDialogBox &dialog);
    ~KVF_SimpleListSelectionDialogBoxListGlyph() override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;

private:
    KVF_SimpleListSelectionDialogBox &Dialog;
};

class KVF_SimpleListSelectionDialogBox : public KVF_SimpleDialogBox {
public:
    explicit KVF_SimpleListSelectionDialogBox(const KV_String &title);
    ~KVF_SimpleListSelectionDialogBox() override;

    virtual void AddElementsToList(KVF_ListGlyph *list) = 0;
    virtual void SaveValueFromList(KVF_ListGlyphElement *element) = 0;

    void Init_AddClients() override;
    void SaveControls() override;
    KVF_ListGlyph *GetList() const { return List; }

private:
    KVF_ListGlyph *List = nullptr;
};

class KVF_SimpleStringSelectionDialogBox : public KVF_SimpleListSelectionDialogBox {
public:
    // The initial value is what GetValue answers until the dialog is accepted; it is not
    // preselected (the first entry is).
    KVF_SimpleStringSelectionDialogBox(const KV_String &title, const KV_String &initialValue);
    ~KVF_SimpleStringSelectionDialogBox() override;

    void AddPossibleValue(const KV_String &value);
    const KV_String &GetValue() const { return Value; }
    // The value's place among the possible values; -1, after the assertion, when it is none of them.
    long GetValueByIndex() const;

    void AddElementsToList(KVF_ListGlyph *list) override;
    void SaveValueFromList(KVF_ListGlyphElement *element) override;

private:
    KV_String Value;
    int32_t NumPossibleValues = 0;
    KV_AutosizeArray<KV_String> PossibleValues;
};
