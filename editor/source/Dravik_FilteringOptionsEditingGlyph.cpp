/*
 * Builds and runs a filter editor for one chunk type. The constructor asks the type for its keys
 * and makes one text field per key, remembered in Inputs, inside the table that belongs to the
 * "only" choice. SetValue spreads filtering options over the choices and fields, and GetValue
 * gathers them back into new options. Both rely on the choice numbers matching the order in which
 * the choices were added.
 */
#include "Dravik_FilteringOptionsEditingGlyph.h"

#include "Dravik_ChunkType.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_AccumulatingIterator.h"

namespace {
// The choices in the order they are shown; the value of each is its filter method.
constexpr int32_t ChoicePassAll = 0, ChoicePassMatching = 1, ChoicePassNone = 2;
} // namespace

Dravik_FilteringOptionsEditingGlyph::Dravik_FilteringOptionsEditingGlyph(const KV_UID &chunkTypeId,
                                                                         Dravik_Case &,
                                                                         DefaultFilterType type,
                                                                         const KV_String &verb,
                                                                         const KV_String &plural)
    : KVF_ColumnGlyph(ColumnJustify_Left), ChunkTypeId(chunkTypeId), Type(type),
      Choices(new KVF_ExclusiveAlternativeControlGroupGlyph) {
    const Dravik_ChunkType *chunkType = Dravik_ChunkType::GetTypeFromId(chunkTypeId);
    // The caller's plural wins, then the type's own; an unknown type id without a plural leaves
    // the noun empty.
    const KV_String things = !plural.IsEmpty() ? plural
                             : chunkType       ? chunkType->GetLowerCasePluralName()
                                               : KV_String();
    KV_String capitalised = verb;
    // Only the first letter changes: "delete" with "runways" gives "Delete all runways". The test
    // keeps an empty verb away from Left and Remainder.
    if (!capitalised.IsEmpty())
        capitalised = KV_ToUpper(capitalised.Left(1)) + capitalised.Remainder(1);

    KV_ReadOnlyValueIteratorFactory<KV_UID> keys;
    if (chunkType)
        chunkType->AddAvailableSortingAndFilteringKeys(keys);
    auto *table = new KVF_TableLayoutGlyph(0, 2);
    int32_t row = 0;
    for (auto it = keys.GetIterator(); it.IsValid(); it.Increment(), ++row) {
        auto *input = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        table->SetClient(row, 0,
                         new KVF_InlineStoredLabelGlyph(
                             Dravik_GetSortingAndFilteringKeyName(it.Value(), chunkTypeId) + ":  "));
        table->SetClient(row, 1, input);
        // Keeps the key beside its field, so that patterns can be matched by key and not by table
        // row.
        Inputs.push_back({it.Value(), input});
    }
    Choices->AddToBottom(capitalised + " all " + things, nullptr,
                         KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    Choices->AddToBottom(capitalised + " only the " + things + " that match all of the following", table,
                         KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    // Being added last, this optional choice can be left out without shifting the numbers of the
    // other two.
    if (type == DefaultFilter_PassAllOrNone)
        Choices->AddToBottom(capitalised + " no " + things, nullptr,
                             KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    AddToBottom(Choices);
    Choices->SetValue(ChoicePassAll);
}

KVF_TextEditGlyph *Dravik_FilteringOptionsEditingGlyph::GetTestInput(const KV_UID &key) const {
    for (const KeyInput &k : Inputs)
        if (k.Key == key)
            return k.Input;
    return nullptr;
}

void Dravik_FilteringOptionsEditingGlyph::SetValue(const Dravik_FilteringOptions &options) {
    // Clears every field first, since a key missing from the new options would otherwise keep its
    // earlier pattern.
    for (const KeyInput &k : Inputs)
        k.Input->SetValue(KV_String());
    const auto &pairs = options.GetKeyTestPairs();
    // A pair whose key has no field here is skipped, so it does not come back from GetValue.
    for (int32_t i = 0; i < pairs.GetLength(); ++i)
        if (KVF_TextEditGlyph *input = GetTestInput(pairs[i].Key))
            input->SetValue(pairs[i].Test);
    int32_t choice = ChoicePassAll;
    // Pass-none options shown in an editor without that choice fall through to pass-all, and
    // GetValue then returns pass-all.
    if (options.GetFilterMethod() == Dravik_FilteringOptions::FilterMethod_PassMatching)
        choice = ChoicePassMatching;
    else if (options.GetFilterMethod() == Dravik_FilteringOptions::FilterMethod_PassNone &&
             Type == DefaultFilter_PassAllOrNone)
        choice = ChoicePassNone;
    Choices->SetValue(choice);
}

Dravik_FilteringOptions Dravik_FilteringOptionsEditingGlyph::GetValue() const {
    const int32_t choice = Choices->GetValue();
    // Patterns count only under the matching choice; under the other two the typed text stays in
    // the fields but is left out of the result.
    if (choice != ChoicePassMatching)
        return Dravik_FilteringOptions(ChunkTypeId, choice == ChoicePassNone
                                                        ? Dravik_FilteringOptions::FilterMethod_PassNone
                                                        : Dravik_FilteringOptions::FilterMethod_PassAll);
    Dravik_FilteringOptions options(ChunkTypeId, Dravik_FilteringOptions::FilterMethod_PassMatching);
    KV_Array<Dravik_FilteringOptions_KeyTestPair> pairs;
    pairs.SetLength(static_cast<int32_t>(Inputs.size()), Dravik_FilteringOptions_KeyTestPair());
    // Every field yields a pair in key order, empty ones included: three keys with one pattern
    // typed still give three pairs.
    for (size_t i = 0; i < Inputs.size(); ++i)
        pairs[static_cast<int32_t>(i)] = {Inputs[i].Key, Inputs[i].Input->GetValue()};
    options.SetKeyTestPairs(pairs);
    return options;
}
