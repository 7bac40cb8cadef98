#pragma once
// Texts such as titles, labels and table cells may hold symbolic fields: words in braces that the
// text-symbol replacement later fills with values. KVF_TextWithSymbolsInputGlyph is a text edit
// with a popup button that opens KVF_SymbolSelectionDialogBox, a tree of the symbols the caller
// offers (each shown by its description) followed by two built-in conditional forms; the chosen
// symbol goes in braces over the selection or at the caret.

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_String.h"
#include "KV_StringSymbolReplacer.h"

#include <vector>

class KVF_ListGlyph;

// One symbol of the selection list; the list shows its description.
class KVF_SymbolStringListGlyphElement : public KVF_StringListGlyphElement {
public:
    explicit KVF_SymbolStringListGlyphElement(const KV_StringSymbolReplacer_SymbolInfoType &symbol)
        : Symbol(symbol) {}
    ~KVF_SymbolStringListGlyphElement() override;
    KV_String GetText() const override { return Symbol.Description; }
    const KV_StringSymbolReplacer_SymbolInfoType &GetSymbol() const { return Symbol; }

private:
    KV_StringSymbolReplacer_SymbolInfoType Symbol;
};

class KVF_SymbolSelectionDialogBox : public KVF_SimpleDialogBox {
public:
    // A symbol's parent must come before it.
    explicit KVF_SymbolSelectionDialogBox(
        KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> symbols);
    ~KVF_SymbolSelectionDialogBox() override;

    // The chosen symbol after a confirmed Run; empty strings before.
    const KV_StringSymbolReplacer_SymbolInfoType &GetSelectedSymbol() const { return Selected; }
    KVF_ListGlyph *GetSymbolList() const { return SymbolList; }

    // The conditional forms offered after the caller's symbols.
    static const std::vector<KV_StringSymbolReplacer_SymbolInfoType> &GetBuiltInSymbols();

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    void SaveControls() override;

private:
    KVF_ListGlyph *SymbolList = nullptr;
    std::vector<KV_StringSymbolReplacer_SymbolInfoType> Symbols;
    KV_StringSymbolReplacer_SymbolInfoType Selected;
};

class KVF_TextWithSymbolsInputGlyph : public KVF_ClientWithPopupButtonControlGlyph {
public:
    // The control is initialized at once, so that its text edit exists from here on.
    KVF_TextWithSymbolsInputGlyph(const KV_String &text, KVF_TextEditGlyph::LineModeType lineMode);
    ~KVF_TextWithSymbolsInputGlyph() override;

    // May be called several times; the symbols are appended.
    void AddSymbolInfo(KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> symbols);
    const KV_String &GetValue() const { return Value; }
    // No notification.
    void SetValue(const KV_String &text);
    KVF_TextEditGlyph *AccessTextEditGlyph() const { return TextEdit; }

    void InitializeSelf() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    KVF_Glyph *CreateClientGlyph() override;
    void ProcessPopupButtonPressed() override;
    KV_String Cust_GetButtonBitmapResourceName() const override { return "KVF_InsertSymbolButtonBitmap"; }
    KV_String Cust_GetButtonTooltipMessage() const override { return "Press to insert symbolic field"; }
    void DispatchControlChangeNotification() override;

private:
    KV_String Value;
    KVF_TextEditGlyph::LineModeType LineMode;
    KVF_TextEditGlyph *TextEdit = nullptr;
    KV_List<KV_StringSymbolReplacer_SymbolInfoType> SymbolInfos;
};

class KVF_TextWithSymbolsInputChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_TextWithSymbolsInputChangeNotificationMessage(KVF_TextWithSymbolsInputGlyph *input)
        : KVF_ControlChangeNotificationMessage(input) {}
    ~KVF_TextWithSymbolsInputChangeNotificationMessage() override;
    KVF_TextWithSymbolsInputGlyph *GetTextWithSymbolsInputGlyph() const;
};
