/*
 * Turns the sorting keys a case offers for a chunk type into a column of dropdowns and turns the
 * choices back into an ordered key list. Keys and LongNames run in parallel, so a dropdown's text
 * is mapped to its key by index, while the row order gives the sorting order. Value keeps the
 * options last passed to SetValue, and GetValue replaces just their keys. GetValue does not look
 * for duplicates; ValidateSelf does that.
 */
#include "Dravik_SortingOptionsEditingGlyph.h"

#include "Dravik_ChunkType.h"
#include "Dravik_Model.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KV_Assert.h"
#include "KV_StringSubroutines.h"

namespace {
constexpr char SourceFile[] = "editor/ui/views/Dravik_SortingOptionsEditingGlyph";

// Keeps the order in which the case lists its keys; this becomes the order of the entries in the
// dropdowns.
KV_Vector<KV_UID> SortingKeys(const KV_UID &chunkTypeId, Dravik_Case &aCase) {
    KV_Vector<KV_UID> keys;
    for (auto it = Dravik_GetAvailableSortingAndFilteringKeys(chunkTypeId, aCase); it.IsValid();
         it.Increment())
        if (it.Value() != Dravik_GetSortingAndFilteringKey_Name())
            keys.Append(it.Value());
    return keys;
}

KV_String Capitalized(const KV_String &text) {
    return KV_StringSubs::Capitalize(text, KV_StringSubs::Capitalization_FirstWord);
}
} // namespace

// The case is held by reference and used again in SetValue, so it must outlive the glyph. There
// are as many rows as keys, and each row offers every key: three keys give three dropdowns of four
// entries, "None" included.
Dravik_SortingOptionsEditingGlyph::Dravik_SortingOptionsEditingGlyph(const KV_UID &chunkTypeId,
                                                                     Dravik_Case &aCase,
                                                                     const KV_String &verb,
                                                                     const KV_String &objectName)
    : KVF_ColumnGlyph(ColumnJustify_Left), ChunkTypeId(chunkTypeId),
      ChunkType(Dravik_ChunkType::GetTypeFromId(chunkTypeId)), Case(aCase), Value(chunkTypeId),
      Keys(SortingKeys(chunkTypeId, aCase)) {
    KV_AssertText(ChunkType != nullptr, "ChunkType", SourceFile);
    const KV_String plural = ChunkType->GetLowerCasePluralName();
    const KV_String object = objectName.GetLength() > 0 ? KV_ToLower(objectName) : plural;
    // Returning here leaves Dropdowns and LongNames empty, so ValidateSelf has nothing to compare,
    // and GetValue and SetValue test for the same case first.
    if (Keys.GetNumElements() == 0) {
        AddToBottom(new KVF_SimpleBreakingTextDisplayGlyph(Capitalized(
            object + " will be sorted by name.  There are no sorting and grouping options available for " +
            plural + ".")));
        return;
    }
    for (int32_t i = 0; i < Keys.GetNumElements(); ++i)
        LongNames.Append(Dravik_GetSortingAndFilteringKeyLongName(Keys[i], chunkTypeId, aCase));
    const int32_t spacing = KVF_GetSizeMetric(KVF_SizeMetric_Space8).y;
    for (int32_t row = 0; row < Keys.GetNumElements(); ++row) {
        auto *dropdown = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
            KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
        dropdown->AddElement(Dravik_GetNoneLabel());
        for (int32_t i = 0; i < LongNames.GetNumElements(); ++i)
            dropdown->AddElement(LongNames[i]);
        // Appended in row order, since GetValue and SetValue treat the index in Dropdowns as the
        // rank of the key.
        Dropdowns.Append(dropdown);
        // The glue goes in front of each row but the first, so the column has no gap at its top or
        // bottom.
        if (row > 0) {
            auto *glue = new KVF_VerticalGlueGlyph();
            glue->SetRigidSize(spacing);
            AddToBottom(glue);
        }
        const KV_String label =
            row == 0 ? Capitalized(verb) + " " + object + " sorted by..." : "...then by...";
        AddToBottom(new KVF_StoredTextClientLabelGlyph(
            dropdown, label, KVF_StoredTextClientLabelGlyph::LabelPosition_AboveIndented));
    }
}

Dravik_SortingOptionsEditingGlyph::~Dravik_SortingOptionsEditingGlyph() = default;

// Builds the same list as the constructor, so the answer agrees with whether the glyph would show
// dropdowns or the sentence.
bool Dravik_SortingOptionsEditingGlyph::AreAnySortingKeysAvailable(const KV_UID &chunkTypeId,
                                                                   Dravik_Case &aCase) {
    return SortingKeys(chunkTypeId, aCase).GetNumElements() > 0;
}

// Rows left at "None" leave no gap in the result: with rows "None", second key, first key, the
// list is Keys[1], Keys[0]. Without keys, Value is still as the constructor made it, because
// SetValue then stores nothing.
Dravik_SortingOptions Dravik_SortingOptionsEditingGlyph::GetValue() {
    if (Keys.GetNumElements() == 0)
        return Value;
    KV_Vector<KV_UID> chosen;
    for (int32_t row = 0; row < Dropdowns.GetNumElements(); ++row) {
        const KV_String &entry = Dropdowns[row]->GetValue();
        if (entry == Dravik_GetNoneLabel())
            continue;
        for (int32_t i = 0; i < LongNames.GetNumElements(); ++i)
            if (LongNames[i] == entry) {
                chosen.Append(Keys[i]);
                break;
            }
    }
    KV_Array<KV_UID> keys;
    keys.SetLength(chosen.GetNumElements(), KV_UID());
    for (int32_t i = 0; i < chosen.GetNumElements(); ++i)
        keys[i] = chosen[i];
    // Writes into the stored Value instead of a fresh object, so whatever else the options passed
    // to SetValue carried is returned with the new keys.
    Value.SetSortingKeys(keys);
    return Value;
}

void Dravik_SortingOptionsEditingGlyph::SetValue(const Dravik_SortingOptions &options) {
    KV_AssertText(options.GetChunkTypeId() == ChunkTypeId, "Options.GetChunkTypeId() == ChunkTypeId",
                  SourceFile);
    if (Keys.GetNumElements() == 0)
        return;
    Value = options;
    const KV_Array<KV_UID> &keys = options.GetSortingKeys();
    for (int32_t row = 0; row < Dropdowns.GetNumElements(); ++row) {
        // Rows beyond the stored keys are reset, so that a choice from an earlier SetValue does
        // not linger: one stored key among three rows sets row 0 and puts rows 1 and 2 at "None".
        if (row >= keys.GetLength()) {
            Dropdowns[row]->SetValue(Dravik_GetNoneLabel());
            continue;
        }
        // A stored key the case no longer offers leaves the row as it was.
        const KV_String longName = Dravik_GetSortingAndFilteringKeyLongName(keys[row], ChunkTypeId, Case);
        if (Dropdowns[row]->IsMember(longName))
            Dropdowns[row]->SetValue(longName);
    }
}

// Compares each pair of rows once and throws at the first match, handing both dropdowns to the
// exception. "None" may repeat: "None", "None" passes, while a key chosen in rows 0 and 2 is
// refused at i = 0, j = 2.
void Dravik_SortingOptionsEditingGlyph::ValidateSelf() {
    for (int32_t i = 0; i < Dropdowns.GetNumElements(); ++i)
        for (int32_t j = i + 1; j < Dropdowns.GetNumElements(); ++j) {
            const KV_String &entry = Dropdowns[i]->GetValue();
            if (entry != Dravik_GetNoneLabel() && entry == Dropdowns[j]->GetValue())
                throw KVF_ValidationFailureException(
                    "Error Specifying Sorting Order",
                    "A sorting attribute cannot be specified more than once.", Dropdowns[i], Dropdowns[j]);
        }
}
