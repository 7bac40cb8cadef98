/*
 * Lets the user insert symbolic fields into an edited text by picking them from a tree. The input
 * holds its text twice, in Value and in the embedded TextEdit: SetValue and InitializeSelf write
 * to the edit, while HandleNotification and ProcessPopupButtonPressed read back from it. The popup
 * button copies the collected symbols into a selection dialog, which builds its list, stores the
 * focused element's symbol in SaveControls and is asked for it after Run. An empty symbol means
 * that nothing was chosen.
 */
#include "KVF_TextWithSymbolsInputGlyph.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_ListGlyph.h"
#include "KV_Assert.h"

#include <map>
#include <string>

namespace {
const char *const SourceFile = "KVF_TextWithSymbolsInputGlyph";
const char *const HelpTopic = "KVF_SymbolicFieldsTextControl_id";
} // namespace

KVF_SymbolStringListGlyphElement::~KVF_SymbolStringListGlyphElement() = default;

// ---------------------------------------------------------------------------------------------
// Selection dialog

const std::vector<KV_StringSymbolReplacer_SymbolInfoType> &KVF_SymbolSelectionDialogBox::GetBuiltInSymbols() {
    static const std::vector<KV_StringSymbolReplacer_SymbolInfoType> builtIn = {
        {"IfNotZero {SymbolToTest} Text to conditionally include",
         "Conditionally include text if a symbol's value is not zero"},
        {"IfNotNull {SymbolToTest} Text to conditionally include",
         "Conditionally include text if a symbol's value is not the null (i.e. zero-length) string"},
    };
    return builtIn;
}

KVF_SymbolSelectionDialogBox::KVF_SymbolSelectionDialogBox(
    KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> symbols)
    : KVF_SimpleDialogBox("Select symbolic field to insert", ButtonsBelowRight, false) {
    for (; symbols.IsValid(); symbols.Increment())
        Symbols.push_back(symbols.Value());
    AddHelpTopic(HelpTopic, 0);
}

KVF_SymbolSelectionDialogBox::~KVF_SymbolSelectionDialogBox() = default;

// Builds the tree in a single pass, so a symbol finds its parent only if that parent was inserted
// before it. With A first and then B whose parent key is A, B goes under A; in the reverse order
// the lookup fails and, if the assertion lets execution go on, B becomes a root.
void KVF_SymbolSelectionDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    SymbolList = new KVF_ListGlyph(KVF_ListGlyph::ListMode_Hierarchical);
    SymbolList->SetNodeBitmapSet(KVF_ListGlyph::ListNodeBitmapSet_Plain);
    std::map<std::string, KVF_ListGlyphElement *> byKey;
    for (const KV_StringSymbolReplacer_SymbolInfoType &symbol : Symbols) {
        auto *element = new KVF_SymbolStringListGlyphElement(symbol);
        KVF_ListGlyphElement *parent = nullptr;
        if (!symbol.ParentSymbolUpperCase.IsEmpty()) {
            auto found = byKey.find(symbol.ParentSymbolUpperCase.GetCharPtr());
            KV_AssertText(found != byKey.end(), "Map.Contains (ParentSymbolUpperCase)", SourceFile);
            if (found != byKey.end())
                parent = found->second;
        }
        if (parent)
            SymbolList->InsertAsLastChild(parent, element);
        else
            SymbolList->InsertAsLastRoot(element);
        // A repeated key replaces the earlier entry, so later children attach to the latest
        // element with that key.
        byKey[symbol.SymbolUpperCase.GetCharPtr()] = element;
    }
    // The built-in forms stay out of byKey, so no caller symbol can be placed under them.
    for (const KV_StringSymbolReplacer_SymbolInfoType &symbol : GetBuiltInSymbols())
        SymbolList->InsertAsLastRoot(new KVF_SymbolStringListGlyphElement(symbol));
    organizer->AddToEnd(SymbolList);
    SetInitiallySelectedControl(SymbolList);
}

void KVF_SymbolSelectionDialogBox::SaveControls() {
    auto *chosen = dynamic_cast<KVF_SymbolStringListGlyphElement *>(SymbolList->GetFocusElement());
    KV_AssertText(chosen, "SelectedListElement", SourceFile);
    // Without a focused element Selected keeps its empty symbol, which ProcessPopupButtonPressed
    // takes as no choice.
    if (chosen)
        Selected = chosen->GetSymbol();
}

// ---------------------------------------------------------------------------------------------
// Text with symbols input

KVF_TextWithSymbolsInputGlyph::KVF_TextWithSymbolsInputGlyph(const KV_String &text,
                                                             KVF_TextEditGlyph::LineModeType lineMode)
    : KVF_ClientWithPopupButtonControlGlyph(FocusCode_Client), Value(text), LineMode(lineMode) {
    AddHelpTopic(HelpTopic, 0);
    // Value and LineMode must be set by now, since CreateClientGlyph and InitializeSelf read them.
    // Virtual calls made during construction reach this class's versions, not those of a derived
    // class.
    Initialize();
}

KVF_TextWithSymbolsInputGlyph::~KVF_TextWithSymbolsInputGlyph() = default;

void KVF_TextWithSymbolsInputGlyph::AddSymbolInfo(
    KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> symbols) {
    SymbolInfos.AddElementsToTail(symbols);
}

void KVF_TextWithSymbolsInputGlyph::SetValue(const KV_String &text) {
    Value = text;
    if (TextEdit)
        TextEdit->SetText(text);
}

KVF_Glyph *KVF_TextWithSymbolsInputGlyph::CreateClientGlyph() {
    TextEdit = new KVF_TextEditGlyph(LineMode);
    TextEdit->SetBorder(KVF_Canvas::Border_None);
    TextEdit->SetHideBackgroundSelectedBorder(true);
    return TextEdit;
}

void KVF_TextWithSymbolsInputGlyph::InitializeSelf() {
    // TextEdit is used unchecked afterwards, so it must exist once the base call returns.
    KVF_ClientWithPopupButtonControlGlyph::InitializeSelf();
    TextEdit->SetText(Value);
}

void KVF_TextWithSymbolsInputGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    auto *typed = dynamic_cast<KVF_TextEditorTextChangeNotificationMessage *>(&message);
    if (!typed || typed->GetControl() != TextEdit) {
        KVF_ClientWithPopupButtonControlGlyph::HandleNotification(message, secondTry);
        return;
    }
    message.SetHandled();
    // Value is refreshed before the dispatch so that a listener calling GetValue sees the new
    // text.
    Value = TextEdit->GetText();
    DispatchControlChangeNotification();
}

void KVF_TextWithSymbolsInputGlyph::ProcessPopupButtonPressed() {
    KVF_SymbolSelectionDialogBox dialog(SymbolInfos.GetIterator());
    dialog.Run();
    const KV_String symbol = dialog.GetSelectedSymbol().Symbol;
    if (symbol.IsEmpty())
        return;
    // For a symbol Name and the text "a x b" with x selected, the result is "a {Name} b". A
    // built-in form already contains braces, so its inner pair ends up nested.
    TextEdit->SetSelectionText("{" + symbol + "}", false);
    Value = TextEdit->GetText();
}

void KVF_TextWithSymbolsInputGlyph::DispatchControlChangeNotification() {
    KVF_TextWithSymbolsInputChangeNotificationMessage message(this);
    Dispatch(message);
}

KVF_TextWithSymbolsInputChangeNotificationMessage::~KVF_TextWithSymbolsInputChangeNotificationMessage() =
    default;

KVF_TextWithSymbolsInputGlyph *
KVF_TextWithSymbolsInputChangeNotificationMessage::GetTextWithSymbolsInputGlyph() const {
    auto *input = dynamic_cast<KVF_TextWithSymbolsInputGlyph *>(GetControl());
    KV_AssertText(input, "TWSIG", SourceFile);
    return input;
}
