#pragma once
// What the style editor tests share: finding a glyph of a kind in a tree or in the dialog that
// has the focus, the user's way of typing into an edit, clicking a glyph and pressing keys with
// modifiers, two inputs in one program with the notifications above them recorded, and the text
// of a table cell's label.

#include "../../KVF/tests/KVFDialogTestSupport.h"
#include "KVF_LabelGlyph.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_SelectableClientNullContainerGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_Window.h"
#include "KVR_Clipboard.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"

#include <string>

template <class T> T *FindGlyph(KVF_Glyph *g) {
    if (auto *found = dynamic_cast<T *>(g))
        return found;
    for (KVF_Glyph *c = g ? g->GetFirstChild() : nullptr; c; c = g->GetNextChild(c))
        if (T *found = FindGlyph<T>(c))
            return found;
    return nullptr;
}

template <class T> T *FindInFocusWindow() {
    KVF_Window *w = KVF_Window::GetFocusWindow();
    return w ? FindGlyph<T>(w->GetTopLevelGlyph()) : nullptr;
}

inline void PressWith(UINT modifier, UINT key) {
    W32SI_PressKey(modifier, TRUE);
    W32SI_TypeKey(key);
    W32SI_PressKey(modifier, FALSE);
}

// Clicks into the edit, selects its whole text and types the new one.
inline void ReplaceText(KVF_Glyph *edit, const char *text) {
    const KVF_Rectangle r = edit->GlyphToScreen(edit->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
    W32SI_TypeKey(VK_HOME);
    W32SI_PressKey(VK_SHIFT, TRUE);
    W32SI_TypeKey(VK_END);
    W32SI_PressKey(VK_SHIFT, FALSE);
    W32SI_TypeText(text);
    KeepGoing();
}

inline void ClickOn(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
    KeepGoing();
}

// Puts the focus on the control and types the keys, as Tab and then the keys would.
inline void FocusAndType(KVF_Glyph *control, std::initializer_list<UINT> keys) {
    control->PutOnFocusPath();
    for (UINT key : keys)
        W32SI_TypeKey(key);
    KeepGoing();
}

// The text of the label in a table cell, "" for an empty cell.
inline std::string CellText(KVF_TableLayoutGlyph *table, int32_t row, int32_t column) {
    auto *label = dynamic_cast<KVF_StoredLabelGlyph *>(table->GetClient(row, column));
    return label ? Str(label->GetLabelText()) : "";
}

// Whether a holder shows its client (not the empty page): the empty page is a null glyph.
inline bool Shows(const KVF_SelectableClientNullContainerGlyph *holder) {
    const KVF_Glyph *shown = holder->GetSelectedClient();
    return shown && !dynamic_cast<const KVF_NullDrawableGlyph *>(shown);
}

// Two inputs of a kind in a program, the notifications above them recorded.
template <class Input> struct TwoInputs {
    static TwoInputs &Get() {
        static TwoInputs inputs;
        return inputs;
    }
    KVF_Glyph *Make() {
        recorder = new PlacingRecorder;
        first = new Input(FirstValue);
        second = new Input(SecondValue);
        recorder->Add(first, KVF_Rectangle(10, 10, 140, 80));
        recorder->Add(second, KVF_Rectangle(10, 110, 140, 80));
        return recorder;
    }
    // The notifications since the last call.
    std::string Take() {
        const std::string log = Joined(recorder->Log);
        recorder->Log.clear();
        return log;
    }
    typename std::decay_t<decltype(std::declval<Input>().GetValue())> FirstValue{}, SecondValue{};
    PlacingRecorder *recorder = nullptr;
    Input *first = nullptr;
    Input *second = nullptr;
};

// A registry document of the type with one item, as another program would paste it.
inline KV_String RegistryDocument(const char *type, const char *uid, const char *key, int32_t value) {
    KV_RegistryFolder folder;
    KV_SetInt32(&folder, key, value);
    KV_String document;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(document), folder, type,
                                         KV_UID(KV_String(uid)));
    return document;
}
