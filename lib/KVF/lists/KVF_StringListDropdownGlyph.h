#pragma once
// The string list dropdowns are the framework's combo boxes: a single-line text shows the current
// choice, the arrow button opens a flat list of all choices under it, and the choice also changes
// without opening the list: Up and Down step through it, the wheel steps once per turn, and a
// typed letter or digit picks the next choice that starts with it (wrapping round). The abstract
// class holds what does not depend on the values' type; the template over T keeps the choices as
// values of T, shows each through the KVF_StringListElement_GetCorrespondingText overload for T,
// and keeps exactly one of them as the value. The list template over T is the chooser shown in
// the open dropdown, and KVF_StoredStringListGlyph is that list for plain strings.

#include "KVF_DropdownControlGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_TextEditGlyph.h"
#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_String.h"

#include <cstdint>

class KVF_StandardBitmapButtonGlyph;

// The text shown for a value; other value types add their own overloads.
inline KV_String KVF_StringListElement_GetCorrespondingText(const KV_String &value) {
    return value;
}

// The text in the control: read-only by default, then drawn like a list row, highlighted while
// it is on the focus path.
class KVF_DropdownControl_TextPermanentGlyph : public KVF_TextEditGlyph {
public:
    KVF_DropdownControl_TextPermanentGlyph();
    ~KVF_DropdownControl_TextPermanentGlyph() override;
    KVF_Coordinate Cust_GetLeftMargin() const override;
    KVF_Coordinate Cust_GetRightMargin() const override;
    KVF_Coordinate Cust_GetTopMargin() const override;
    KVF_Coordinate Cust_GetBottomMargin() const override;
    KVR_Color Cust_GetTextColor(uint32_t formatIndex) const override;
    KVR_Color Cust_GetBackgroundColor(uint32_t formatIndex) const override;
};

class KVF_AbstractStringListDropdownGlyph : public KVF_DropdownControlGlyph {
public:
    enum ScrollOperationType : int32_t {
        ScrollOperation_Next = 0,
        ScrollOperation_Previous = 1,
    };
    // The width in characters: -1 as wide as the widest choice, -2 as wide as the sample text.
    static constexpr long Width_WidestElement = -1;
    static constexpr long Width_SampleText = -2;

    // Null arguments make the standard text and arrow button.
    KVF_AbstractStringListDropdownGlyph(long widthInCharacters,
                                        KVF_DropdownControl_TextPermanentGlyph *permanent = nullptr,
                                        KVF_StandardBitmapButtonGlyph *button = nullptr);
    KVF_AbstractStringListDropdownGlyph(const KV_String &sampleText,
                                        KVF_DropdownControl_TextPermanentGlyph *permanent = nullptr,
                                        KVF_StandardBitmapButtonGlyph *button = nullptr);
    ~KVF_AbstractStringListDropdownGlyph() override;

    void InitializeSelf() override;
    void HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) override;
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    DropdownNotificationResponseType GetDropdownNotificationResponse(KVF_NotificationMessage &message,
                                                                     bool secondTry) override;
    KVF_Glyph *CreateDropdownGlyphTree() override;
    bool Cust_AllowDropdownResizing() const override { return false; }
    bool Cust_DropDownOnPermanentGlyphClick() const override { return !Cust_AllowEditingOfText(); }

    virtual KVF_ListGlyph *CreateLoadedDropdownList() = 0;
    virtual bool Cust_AllowEditingOfText() const { return false; }
    virtual bool Cust_PerformKeystrokeAutoselection() const { return true; }
    virtual void ScrollSelection(ScrollOperationType operation) = 0;

    KVF_TextEditGlyph *GetTextEditGlyph() const;
    void UpdatePermanentDisplay(const KV_String &text);

protected:
    // Sets the text's fixed size from the width rule when it is due.
    void UpdateTextWidth(const KV_String &widestText, bool anyElement);
    // Marks the width for recalculation and asks for a new layout, so that a box already laid out
    // takes the width of the new choices rather than keeping the one of the old.
    void NoteElementsChanged();
    bool IsAutoselectionKey(const KVF_KeyMessage &message, bool secondTry) const;

    int32_t WidthInCharacters;
    KV_String SampleText;
    bool SizeRecalculationNeeded = true;
};

template <class T> class KVF_ParameterizedStringListGlyphElement : public KVF_StringListGlyphElement {
public:
    explicit KVF_ParameterizedStringListGlyphElement(const T &value) : Value(value) {}
    ~KVF_ParameterizedStringListGlyphElement() override = default;
    KV_String GetText() const override { return KVF_StringListElement_GetCorrespondingText(Value); }
    const T &GetValue() const { return Value; }

private:
    T Value;
};

template <class T> class KVF_ParameterizedStringListGlyph : public KVF_ListGlyph {
public:
    using Element = KVF_ParameterizedStringListGlyphElement<T>;
    using KVF_ListGlyph::InsertAsLastRoot;
    using KVF_ListGlyph::Select;
    using KVF_ListGlyph::SetFocus;

    explicit KVF_ParameterizedStringListGlyph(ListModeType mode = ListMode_Flat) : KVF_ListGlyph(mode) {}
    ~KVF_ParameterizedStringListGlyph() override = default;

    void SetElements(KV_ReadOnlyIterator<T> values) {
        for (; values.IsValid(); values.Increment())
            InsertAsLastRoot(values.Value());
    }
    void InsertAsLastRoot(const T &value) { KVF_ListGlyph::InsertAsLastRoot(new Element(value)); }
    Element *FindElementByValue(const T &value, SubsetType subset) const {
        for (KVF_ListGlyphElement *e = GetFirst(); e; e = GetNext(e, subset)) {
            auto *element = dynamic_cast<Element *>(e);
            KV_AssertText(element, "E2", "lib/KVF/KVF_StringListDropdownGlyph");
            if (element && element->GetValue() == value)
                return element;
        }
        return nullptr;
    }
    // The value of the focus element.
    T GetFocusElement() const {
        auto *element = dynamic_cast<Element *>(KVF_ListGlyph::GetFocusElement());
        KV_AssertText(element, "E1", "lib/KVF/KVF_StringListDropdownGlyph");
        return element ? element->GetValue() : T();
    }
    void SetFocus(const T &value) {
        if (Element *element = Lookup(value))
            KVF_ListGlyph::SetFocus(element, true);
    }
    void Select(const T &value, bool select) {
        if (Element *element = Lookup(value)) {
            if (select)
                KVF_ListGlyph::Select(element, false);
            else
                KVF_ListGlyph::Unselect(element, false);
        }
    }

private:
    Element *Lookup(const T &value) const {
        Element *element = FindElementByValue(value, Subset_All);
        KV_AssertText(element, "LGE", "lib/KVF/KVF_StringListDropdownGlyph");
        return element;
    }
};

// The framework's list of plain strings: each element's value is its own text.
class KVF_StoredStringListGlyph : public KVF_ParameterizedStringListGlyph<KV_String> {
public:
    using KVF_ParameterizedStringListGlyph<KV_String>::KVF_ParameterizedStringListGlyph;
    ~KVF_StoredStringListGlyph() override;
};

template <class T>
class KVF_ParameterizedStringListDropdownGlyph : public KVF_AbstractStringListDropdownGlyph {
public:
    using KVF_AbstractStringListDropdownGlyph::KVF_AbstractStringListDropdownGlyph;
    ~KVF_ParameterizedStringListDropdownGlyph() override = default;

    void AddElement(const T &value) {
        NoteElementsChanged();
        Elements.AddToTail(value);
        if (Elements.GetHead() == Elements.GetTail())
            SetValueToFirstElement();
    }
    void SetElements(KV_ReadOnlyIterator<T> values) {
        if (!values.IsValid()) {
            SizeRecalculationNeeded = true;
            return;
        }
        NoteElementsChanged();
        Elements.SetElements(values);
        SetValueToFirstElement();
    }
    // Program code: no notification. The text history hides it with its own.
    void SetValue(const T &value) {
        if (!IsMember(value)) {
            KV_AssertText(false, "false", "lib/KVF/KVF_StringListDropdownGlyph");
            return;
        }
        Value = value;
        UpdatePermanentDisplay(KVF_StringListElement_GetCorrespondingText(Value));
    }
    const T &GetValue() const { return Value; }
    void SetValueByIndex(long index) {
        int32_t i = 0;
        for (auto *link = Elements.GetHead(); link; link = link->Next, ++i)
            if (i == index) {
                SetValue(link->Value);
                return;
            }
        KV_AssertText(false, "Index >= 0 and Index < N", "lib/KVF/KVF_StringListDropdownGlyph");
    }
    long GetValueByIndex() const {
        int32_t i = 0;
        for (auto *link = Elements.GetHead(); link; link = link->Next, ++i)
            if (link->Value == Value)
                return i;
        KV_AssertText(false, "false", "lib/KVF/KVF_StringListDropdownGlyph");
        return 0;
    }
    bool IsMember(const T &value) const { return Elements.Contains(value); }
    void SetValueToFirstElement() {
        KV_AssertText(!Elements.IsEmpty(), "I", "lib/KVF/KVF_StringListDropdownGlyph");
        if (!Elements.IsEmpty())
            SetValue(Elements.GetHead()->Value);
    }
    virtual KV_ReadOnlyIterator<T> GetElementIterator() const { return Elements.GetIterator(); }

    void UpdateDesiredSize() override {
        if (SizeRecalculationNeeded) {
            KV_String widest;
            KVF_Coordinate widestWidth = -1;
            for (auto *link = Elements.GetHead(); link; link = link->Next) {
                const KV_String text = KVF_StringListElement_GetCorrespondingText(link->Value);
                const KVF_Coordinate w = GetTextEditGlyph()->ComputeTextSize(text).x;
                if (w > widestWidth) {
                    widestWidth = w;
                    widest = text;
                }
            }
            UpdateTextWidth(widest, !Elements.IsEmpty());
        }
        KVF_AbstractStringListDropdownGlyph::UpdateDesiredSize();
    }

    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override {
        if (IsAutoselectionKey(message, secondTry)) {
            AutoselectByKeystroke(message.Key);
            message.SetHandled();
            return;
        }
        KVF_AbstractStringListDropdownGlyph::HandleKey(message, secondTry);
    }
    void HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) override {
        if (IsAutoselectionKey(message, secondTry))
            message.SetHandled();
        else
            KVF_AbstractStringListDropdownGlyph::HandleKeyUp(message, secondTry);
    }

    void UpdateValueFromDropdown() override {
        KVF_ParameterizedStringListGlyph<T> *list = GetOpenList();
        if (list && list->KVF_ListGlyph::GetFocusElement())
            SetValue(list->GetFocusElement());
    }
    void SaveValue() override { SavedValue = Value; }
    void RestoreValue() override { SetValue(SavedValue); }
    bool CurrentValueEqualToSavedValue() override { return Value == SavedValue; }

    KVF_ListGlyph *CreateLoadedDropdownList() override {
        OpenList = new KVF_ParameterizedStringListGlyph<T>(KVF_ListGlyph::ListMode_Flat);
        OpenList->SetBorder(KVF_Canvas::Border_None);
        OpenList->SetTrackMouse(true);
        OpenList->SetElements(GetElementIterator());
        ShowValueInOpenList();
        return OpenList;
    }

    void ScrollSelection(ScrollOperationType operation) override {
        auto *current = Elements.GetHead();
        while (current && !(current->Value == Value))
            current = current->Next;
        auto *candidate = current;
        if (!current) {
            KV_AssertText(Elements.GetHead(), "Head", "lib/KVF/KVF_StringListDropdownGlyph");
            candidate = Elements.GetHead();
        } else if (operation == ScrollOperation_Next) {
            if (current->Next)
                candidate = current->Next;
        } else {
            for (auto *link = Elements.GetHead(); link && link != current; link = link->Next)
                candidate = link;
        }
        if (!candidate || candidate->Value == Value)
            return;
        SetValue(candidate->Value);
        DispatchControlChangeNotification();
    }

protected:
    // Focuses and selects the value's element in the open list. The value must be a choice.
    virtual void ShowValueInOpenList() {
        KV_AssertText(IsMember(Value), "IsMember (CurrentSelection)", "lib/KVF/KVF_StringListDropdownGlyph");
        if (!IsMember(Value))
            return;
        OpenList->SetFocus(Value);
        OpenList->SelectFocusElement(true);
    }
    // The open list while the dropdown is open: owned by the dropdown's tree.
    KVF_ParameterizedStringListGlyph<T> *GetOpenList() const { return DropdownActive() ? OpenList : nullptr; }

    T Value{};
    T SavedValue{};
    KV_List<T> Elements;

private:
    static bool StartsWith(const KV_String &text, char upper) {
        return !text.IsEmpty() && KV_ToUpper(KV_Truncate(text, 1)).GetCharPtr()[0] == upper;
    }
    // The typed key is an ASCII letter or digit.
    void AutoselectByKeystroke(char key) {
        const char c = (key >= 'a' && key <= 'z') ? char(key - 'a' + 'A') : key;
        const bool currentMatches = StartsWith(KVF_StringListElement_GetCorrespondingText(Value), c);
        bool found = false;
        const T *candidate = &Value;
        for (auto *link = Elements.GetHead(); link; link = link->Next) {
            if (link->Value == Value) {
                if (currentMatches)
                    found = false;
            } else if (!found && StartsWith(KVF_StringListElement_GetCorrespondingText(link->Value), c)) {
                found = true;
                candidate = &link->Value;
            }
        }
        if (*candidate == Value)
            return;
        const T chosen = *candidate;
        SetValue(chosen);
        if (KVF_ParameterizedStringListGlyph<T> *list = GetOpenList()) {
            list->SetFocus(chosen);
            list->SelectFocusElement(true);
        }
        DispatchControlChangeNotification();
    }

    KVF_ParameterizedStringListGlyph<T> *OpenList = nullptr;
};
