/*
 * Turns filtering options into radio choices and pattern texts, and back again. SetValue and
 * GetValue both call InitializeSelf, which builds the controls once, so either may be used before
 * the editor is shown. The order in which the choices are added is the numbering that ChoiceOf and
 * MethodOf convert, and the default filter decides whether it starts with none or with all. Each
 * condition keeps its key and its text; its button turns the text into checked values, lets
 * ValuePickerDialog change the checks and turns them back into text.
 */
#include "Dravik_FilteringOptionsEditingGlyph.h"

#include "Dravik_ChunkType.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StoredSetOfStringsListGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Assert.h"
#include "KV_StringSubroutines.h"

namespace {
constexpr char SourceFile[] = "editor/ui/views/Dravik_FilteringOptionsEditingGlyph";

// Only the verb passes through here: "import" opens a label as "Import", while the object name
// stays in lower case.
KV_String Capitalized(const KV_String &text) {
    return KV_StringSubs::Capitalize(text, KV_StringSubs::Capitalization_FirstWord);
}

// The checklist of a condition's values.
class ValuePickerDialog : public KVF_StandardDialogBox {
public:
    // The vector belongs to the caller and is held by reference. It must outlive the dialog, and
    // the checks written into it are how the result gets out.
    ValuePickerDialog(const KV_String &title, KV_Vector<Dravik_FilterValueChoice> &choices)
        : KVF_StandardDialogBox(Modal, title, ButtonsBelowRight, false), Choices(choices) {}
    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override {
        List = new KVF_StoredSetOfStringsListGlyph(KVF_StoredSetOfStringsListGlyph::Flags_SelectionButtons);
        List->SetCaseSensitivity(KVF_StoredSetOfStringsListGlyph::CaseInsensitive);
        // State 1 stands for checked and 0 for unchecked; SaveControls takes any nonzero state as
        // checked.
        for (int32_t i = 0; i < Choices.GetNumElements(); ++i)
            List->AddElement(Choices[i].Value, Choices[i].Checked ? 1 : 0);
        organizer->AddToBottom(List);
    }
    // Looks each value up by its text, not by its position, so the list may hold the values in
    // another order than the vector. Needs the list made by Init_AddClientControls.
    void SaveControls() override {
        for (int32_t i = 0; i < Choices.GetNumElements(); ++i)
            Choices[i].Checked = List->GetElementState(Choices[i].Value) != 0;
    }

private:
    KV_Vector<Dravik_FilterValueChoice> &Choices;
    KVF_StoredSetOfStringsListGlyph *List = nullptr;
};

// Takes off spaces only, so a text of nothing but spaces becomes empty. GetValue uses this to spot
// a blank condition; the test it stores is the unstripped text.
KV_String StripTrailingBlanks(const KV_String &text) {
    return KV_Strip(text, Strip_Trailing, ' ');
}
} // namespace

// The case is held by reference and asked for values at each press of the button, so it must
// outlive this control.
Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph::
    Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph(const KV_UID &chunkTypeId, const KV_UID &key,
                                                              Dravik_DefaultFilterType defaultFilter,
                                                              Dravik_Case &aCase)
    : KVF_ClientWithPopupButtonControlGlyph(FocusCode_Client), ChunkTypeId(chunkTypeId), Key(key),
      DefaultFilter(defaultFilter), Case(aCase) {}

Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph::
    ~Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph() = default;

// Until this runs, Text is null and PendingText alone holds the value; a text set earlier is
// carried into the new edit field here.
KVF_Glyph *Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph::CreateClientGlyph() {
    Text = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    Text->SetValue(PendingText);
    return Text;
}

// Once the edit field exists it must be the one that is read, because typing does not reach
// PendingText.
KV_String Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph::GetValue() const {
    return Text ? Text->GetValue() : PendingText;
}

void Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph::SetValue(const KV_String &text) {
    PendingText = text;
    if (Text)
        Text->SetValue(text);
}

void Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph::ProcessPopupButtonPressed() {
    const KV_String text = GetValue();
    // The choices are made from the text as it stands now, typing included. The old text is also
    // passed along when the new one is built from the choices.
    KV_Vector<Dravik_FilterValueChoice> choices =
        Dravik_GetFilterValueChoices(Key, ChunkTypeId, Case, text, DefaultFilter);
    ValuePickerDialog dialog("Select " + Dravik_GetSortingAndFilteringKeyPluralName(Key, ChunkTypeId, Case) +
                                 " of Interest",
                             choices);
    dialog.Run();
    SetValue(Dravik_GetFilterTextFromChoices(text, choices, DefaultFilter));
}

Dravik_FilteringOptionsEditingGlyph::Dravik_FilteringOptionsEditingGlyph(
    const KV_UID &chunkTypeId, Dravik_Case &aCase, Dravik_DefaultFilterType defaultFilter,
    const KV_String &verb, const KV_String &objectName)
    : KVF_ColumnGlyph(ColumnJustify_Left), ChunkTypeId(chunkTypeId),
      ChunkType(Dravik_ChunkType::GetTypeFromId(chunkTypeId)), Case(aCase), DefaultFilter(defaultFilter),
      Verb(verb), ObjectName(objectName), Value(chunkTypeId, Dravik_FilteringOptions::FilterMethod_PassAll) {
    // InitializeSelf asks the type for its plural name when no object name was given, so the
    // lookup must have found one.
    KV_AssertText(ChunkType != nullptr, "ChunkType", SourceFile);
}

Dravik_FilteringOptionsEditingGlyph::~Dravik_FilteringOptionsEditingGlyph() = default;

void Dravik_FilteringOptionsEditingGlyph::InitializeSelf() {
    // SetValue and GetValue come through here too. Without this guard a second call would add the
    // choices and the conditions again.
    if (Choices)
        return;
    const KV_String object =
        ObjectName.GetLength() > 0 ? KV_ToLower(ObjectName) : ChunkType->GetLowerCasePluralName();
    const KV_String verb = Capitalized(Verb);
    Choices = new KVF_ExclusiveAlternativeControlGroupGlyph;
    // The order of these additions gives the choice numbers. With the pass-none default, none is
    // 0, all is 1 and matching is 2; otherwise all is 0 and matching is 1. A choice added or moved
    // here needs the same change in ChoiceOf and MethodOf.
    if (DefaultFilter == DefaultFilter_PassNone)
        Choices->AddToBottom(NoneLabel.GetLength() > 0 ? NoneLabel : verb + " &no " + object, nullptr,
                             KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    Choices->AddToBottom(AllLabel.GetLength() > 0 ? AllLabel : verb + " &all " + object, nullptr,
                         KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    // Labels right-aligned against their conditions, rows centred.
    auto *table = new KVF_TableLayoutGlyph(0, 2);
    table->AccessColumnFormatInfo(0).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Right;
    table->AccessColumnFormatInfo(0).RightMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space16).x;
    table->AccessGridFormatInfo().VerticalJustification = KVF_Rectangle::VerticalJustification_Center;
    int32_t numKeys = 0;
    // Each available key gets one table row and one entry in Conditions, in the same order, so
    // condition 2 sits in row 2.
    for (auto it = Dravik_GetAvailableSortingAndFilteringKeys(ChunkTypeId, Case); it.IsValid();
         it.Increment()) {
        auto *condition = new Dravik_FilteringOptionsEditingGlyph_ConditionEditingGlyph(
            ChunkTypeId, it.Value(), DefaultFilter, Case);
        Conditions.Append(condition);
        table->SetClient(
            numKeys, 0,
            new KVF_StoredLabelGlyph(
                Dravik_GetSortingAndFilteringKeyPluralName(it.Value(), ChunkTypeId, Case) + ":"));
        table->SetClient(numKeys, 1, condition);
        ++numKeys;
    }
    KV_AssertText(numKeys > 0, "NumAvailableFilteringKeys > 0", SourceFile);
    Choices->AddToBottom(SomeLabel.GetLength() > 0
                             ? SomeLabel
                             : verb + " only the " + object + " that &match the following conditions:",
                         table, KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    AddToBottom(Choices);
    KVF_ColumnGlyph::InitializeSelf();
}

// The local "first" is the number of the all choice, and matching follows it: 1 + 1 = 2 with the
// pass-none default, 0 + 1 = 1 with pass-all. Pass-none gives 0, which is the none choice only
// under the pass-none default; SetValue replaces that method beforehand under the other.
int32_t
Dravik_FilteringOptionsEditingGlyph::ChoiceOf(Dravik_FilteringOptions::FilterMethodType method) const {
    const int32_t first = DefaultFilter == DefaultFilter_PassNone ? 1 : 0;
    if (method == Dravik_FilteringOptions::FilterMethod_PassNone)
        return 0;
    return first + (method == Dravik_FilteringOptions::FilterMethod_PassMatching ? 1 : 0);
}

// The inverse of ChoiceOf. The highest valid choice is first + 1. Under the pass-all default first
// is 0, so no valid choice lies below it and pass-none cannot come out.
Dravik_FilteringOptions::FilterMethodType
Dravik_FilteringOptionsEditingGlyph::MethodOf(int32_t choice) const {
    const int32_t first = DefaultFilter == DefaultFilter_PassNone ? 1 : 0;
    KV_AssertText(choice >= 0 && choice <= first + 1, "Choice >= 0 && Choice < NumChoices", SourceFile);
    if (choice < first)
        return Dravik_FilteringOptions::FilterMethod_PassNone;
    return choice == first ? Dravik_FilteringOptions::FilterMethod_PassAll
                           : Dravik_FilteringOptions::FilterMethod_PassMatching;
}

void Dravik_FilteringOptionsEditingGlyph::SetValue(const Dravik_FilteringOptions &options) {
    // The choice group and the conditions must exist before they can be filled.
    InitializeSelf();
    KV_AssertText(options.GetChunkTypeId() == ChunkTypeId, "Options.GetChunkTypeId() == ChunkTypeId",
                  SourceFile);
    Value = options;
    // The pass-all default offers no none choice to select, so such options are shown, and from
    // here on held, as pass-all.
    if (DefaultFilter == DefaultFilter_PassAll && Value.IsPassNoneFilter())
        Value.SetFilterMethod(Dravik_FilteringOptions::FilterMethod_PassAll);
    Choices->SetValue(ChoiceOf(Value.GetFilterMethod()));
    const KV_Array<Dravik_FilteringOptions_KeyTestPair> &pairs = Value.GetKeyTestPairs();
    // Each text is cleared first, so that nothing from earlier options stays on a key without a
    // pair. If a key occurs twice, the first pair wins. A pair whose key has no condition is not
    // shown, and the next GetValue drops it.
    for (int32_t c = 0; c < Conditions.GetNumElements(); ++c) {
        Conditions[c]->SetValue(KV_String());
        for (int32_t i = 0; i < pairs.GetLength(); ++i)
            if (pairs[i].Key == Conditions[c]->GetKey()) {
                Conditions[c]->SetValue(pairs[i].Test);
                break;
            }
    }
}

Dravik_FilteringOptions Dravik_FilteringOptionsEditingGlyph::GetValue() {
    InitializeSelf();
    Dravik_FilteringOptions::FilterMethodType method = MethodOf(Choices->GetValue());
    KV_Vector<Dravik_FilteringOptions_KeyTestPair> pairs;
    // Conditions are collected whichever choice is selected, so their texts stay in the options
    // under all or none as well.
    for (int32_t c = 0; c < Conditions.GetNumElements(); ++c) {
        const Dravik_FilteringOptions_KeyTestPair pair{Conditions[c]->GetKey(), Conditions[c]->GetValue()};
        // Under the pass-none default "*" is a real condition: it lets every chunk through.
        const bool skip = DefaultFilter == DefaultFilter_PassAll
                              ? pair.IsAllOrBlankTest()
                              : StripTrailingBlanks(pair.Test).GetLength() == 0;
        if (!skip)
            pairs.Append(pair);
    }
    // Matching without a single condition says nothing about what to pass, so the method falls
    // back to the default: none under pass-none, all under pass-all.
    if (pairs.GetNumElements() == 0 && method == Dravik_FilteringOptions::FilterMethod_PassMatching)
        method = DefaultFilter == DefaultFilter_PassNone ? Dravik_FilteringOptions::FilterMethod_PassNone
                                                         : Dravik_FilteringOptions::FilterMethod_PassAll;
    KV_Array<Dravik_FilteringOptions_KeyTestPair> array;
    array.SetLength(pairs.GetNumElements(), Dravik_FilteringOptions_KeyTestPair{});
    for (int32_t i = 0; i < pairs.GetNumElements(); ++i)
        array[i] = pairs[i];
    // Only the method and the pairs are replaced; the rest of Value stays as SetValue left it.
    Value.SetFilterMethod(method);
    Value.SetKeyTestPairs(array);
    return Value;
}
