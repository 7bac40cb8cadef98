/*
 * Builds the tree that shows the chunks of one type, filtered by key tests and grouped by sorting
 * keys, and converts filter text to ticked values and back. Conditions and levels are prepared
 * once; then each passing chunk goes down one group per sorting key and is hung there as a leaf,
 * and empty groups are removed at the end. Lists of instance ids are read from the leaves of such
 * a tree and so follow its order. Tree and picker compile their tests through the same function,
 * so a ticked value is one the filter matches. A single global flag, kept in the application
 * configuration, affects the order of flight track types.
 */
#include "Dravik_SortingAndFiltering.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Model.h"
#include "Dravik_SortingAndFilteringKeyValues.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_AccumulatingIterator.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_CountedPtr.h"
#include "KV_InitializationService.h"
#include "KV_MD4.h"
#include "KV_RawArrayHeapSort.h"
#include "KV_Registry.h"
#include "KV_Set.h"
#include "KV_Vector.h"

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_SortingAndFiltering";
// Case-insensitive matching with backslash escapes.
constexpr uint32_t FilterPatternOptions = 3;

// When true, flight track types keep the order in which their possible values are supplied; when
// false they are sorted by text like other keys. This initial value holds until the configuration
// is loaded, and also after that if the configuration has no value.
bool SpecialSortingForFlightTrackTypes = true;

// Loads the flag when the package starts and writes it back when the package ends, so a change
// made in between reaches the configuration only at the end. Other stages are ignored.
void OnStage(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializePackage)
        Dravik_LoadSortingApplicationOptions(
            KV_AppConfigRegistry_GetNamedTopicConfigFolder(Dravik_GetSortingOptionsTopicName()));
    else if (stage == KV_InitializationService::Stage_DeinitializePackage)
        Dravik_SaveSortingApplicationOptions(
            KV_AppConfigRegistry_GetNamedTopicConfigFolder(Dravik_GetSortingOptionsTopicName()));
}

// The constant exists so that the registration runs during static initialization; the comma
// expression then yields true.
const bool Registered = (KV_InitializationService::Register(OnStage), true);

// One key test with its pattern already compiled, so that it is not compiled again for each chunk.
struct Condition {
    KV_UID Key;
    KV_RegularExpression Pattern;
};

// An empty result means that every chunk passes. That is the answer for any method but
// FilterMethod_PassMatching; a pass-none filter has to be caught earlier, as the tree builder
// does.
KV_Vector<Condition> GetConditions(const Dravik_FilteringOptions &filtering) {
    KV_Vector<Condition> conditions;
    if (filtering.GetFilterMethod() != Dravik_FilteringOptions::FilterMethod_PassMatching)
        return conditions;
    const KV_Array<Dravik_FilteringOptions_KeyTestPair> &pairs = filtering.GetKeyTestPairs();
    // Blank and pass-all tests are left out, so two pairs of which one is blank give one
    // condition, and the blank key's value is never fetched.
    for (int32_t i = 0; i < pairs.GetLength(); ++i)
        if (!pairs[i].IsAllOrBlankTest())
            conditions.Append(Condition{pairs[i].Key, Dravik_CompileFilterTest(pairs[i].Test)});
    return conditions;
}

// All conditions must match; the first that fails rejects the chunk.
bool Passes(const Dravik_Chunk &chunk, const KV_Vector<Condition> &conditions, Dravik_Case &aCase) {
    for (int32_t i = 0; i < conditions.GetNumElements(); ++i) {
        // The value is stripped of outer spaces just as the test was when compiled. The false asks
        // for the value without a lost link's previous name, so a filter does not match on that
        // name even where the tree shows it.
        const KV_String value = KV_Strip(
            Dravik_GetSortingAndFilteringKeyValue(conditions[i].Key, chunk, aCase, false), Strip_Both, ' ');
        if (!conditions[i].Pattern.Match(value))
            return false;
    }
    return true;
}

// One sorting key's level, with what every group node of that level shares.
struct Level {
    KV_UID Key;
    KV_String KeyName;
    // Every possible value, used or not. Groups are created in this order, which makes it the
    // display order.
    KV_Vector<KV_String> PossibleValues;
};

// The levels follow the sorting keys, with the first key as the outermost grouping.
KV_Vector<Level> GetLevels(const Dravik_SortingOptions &sorting, Dravik_Case &aCase) {
    KV_Vector<Level> levels;
    const KV_UID &typeId = sorting.GetChunkTypeId();
    const KV_Array<KV_UID> &keys = sorting.GetSortingKeys();
    for (int32_t i = 0; i < keys.GetLength(); ++i) {
        Level level{keys[i], Dravik_GetSortingAndFilteringKeyName(keys[i], typeId, aCase), {}};
        for (auto it =
                 Dravik_GetPossibleSortingAndFilteringKeyValues(keys[i], typeId, aCase, KeyValueSubset_All);
             it.IsValid(); it.Increment())
            level.PossibleValues.Append(it.Value());
        const bool canonical = keys[i] == Dravik_GetSortingAndFilteringKey_FlightTrackType() &&
                               SpecialSortingForFlightTrackTypes;
        // Sorting is skipped only for the flight track type key, and only while the flag is set.
        if (!canonical)
            KV_RawArrayHeapSort(level.PossibleValues.GetElements(), level.PossibleValues.GetNumElements(),
                                [](const KV_String &a, const KV_String &b) { return a.CompareTo(b) < 0; });
        levels.Append(level);
    }
    return levels;
}

// The group's id is a hash of its value, key name and parent id. Rebuilding the tree therefore
// gives the same group the same id, while equal values under different parents get different ids.
// The parent's ChildrenByName must already exist.
Dravik_ViewIdHierarchyElement *AddGroup(Dravik_ViewIdHierarchyElement *parent, const KV_String &value,
                                        const KV_String &keyName, const KV_UID &typeId) {
    KV_AssertText(parent != nullptr, "Parent != nullptr", SourceFile);
    KV_Hasher hasher;
    hasher << value << keyName << parent->ViewId.GetInstanceId();
    auto *group = new Dravik_ViewIdHierarchyElement(Dravik_ViewId(typeId, hasher.GetHash()), value,
                                                    KV_String(), keyName, true);
    parent->ChildrenByName->AddOrUpdate(value, group);
    parent->AddAsLastChild(group);
    return group;
}

// Finds or makes the group under the node that the chunk belongs to at this level, and returns it
// as the node for the next level.
Dravik_ViewIdHierarchyElement *Descend(Dravik_ViewIdHierarchyElement *node, const Level &level,
                                       const Dravik_Chunk &chunk, Dravik_Case &aCase,
                                       bool showPreviousLinkName) {
    const KV_UID &typeId = chunk.GetTypeId();
    // The first chunk to reach a node creates the groups for all possible values at once. Their
    // order thus comes from the level and not from the order in which chunks arrive; those left
    // unused are removed by CleanUp.
    if (!node->ChildrenByName) {
        node->ChildrenByName = new KV_Map<KV_String, Dravik_ViewIdHierarchyElement *>;
        // An empty possible value is the "None" group, which objects without a value join.
        for (int32_t i = 0; i < level.PossibleValues.GetNumElements(); ++i)
            AddGroup(node,
                     level.PossibleValues[i].GetLength() > 0 ? level.PossibleValues[i]
                                                             : Dravik_GetNoneLabel(),
                     level.KeyName, typeId);
    }
    KV_String value = Dravik_GetSortingAndFilteringKeyValue(level.Key, chunk, aCase, showPreviousLinkName);
    Dravik_ViewIdHierarchyElement *child = nullptr;
    // The value is tried as it is first, and an empty one is then tried under the "None" label.
    if (node->ChildrenByName->GetValue(value, child))
        return child;
    if (value.GetLength() == 0) {
        value = Dravik_GetNoneLabel();
        if (node->ChildrenByName->GetValue(value, child))
            return child;
    }
    // A value outside the prepared list gets its group at the end: with A and C prepared, a chunk
    // with B makes the order A, C, B.
    return AddGroup(node, value, level.KeyName, typeId);
}

// Drops the child indexes and every group that received no chunk.
void CleanUp(Dravik_ViewIdHierarchyElement *node) {
    // The index holds plain pointers to the children, so it goes before any of them is deleted.
    delete node->ChildrenByName;
    node->ChildrenByName = nullptr;
    auto *child = static_cast<Dravik_ViewIdHierarchyElement *>(node->GetFirstChild());
    while (child) {
        // The sibling is read first because the child may be deleted below.
        auto *next = static_cast<Dravik_ViewIdHierarchyElement *>(child->GetNextSibling());
        // Looking at direct children is enough. A group gets subgroups only when a chunk passes
        // through it, and that chunk ends as a leaf below, so a group with children is never
        // empty. Chunk leaves have no children either but are not synthesized, and so they stay.
        if (child->IsSynthesized && !child->GetFirstChild())
            node->DeleteChild(child);
        else
            CleanUp(child);
        child = next;
    }
}

// Gathers ids depth first, in display order. A childless element is taken for a chunk, which holds
// only after CleanUp has removed the empty groups. Only children are visited, so calling it on a
// leaf gives no ids.
void CollectLeaves(const KV_HierarchyElement *node, KV_Vector<KV_UID> &ids) {
    for (const KV_HierarchyElement *child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetFirstChild()) {
            CollectLeaves(child, ids);
            continue;
        }
        const KV_UID id = static_cast<const Dravik_ViewIdHierarchyElement *>(child)->ViewId.GetInstanceId();
        KV_AssertText(!id.IsNull(), "!InstanceId.IsNull()", SourceFile);
        ids.Append(id);
    }
}
} // namespace

KV_RegularExpression Dravik_CompileFilterTest(const KV_String &test) {
    return KV_MakeSimpleRegularExpression(KV_Strip(test, Strip_Both, ' '), FilterPatternOptions);
}

namespace {
// A blank text becomes "*" when the default is to pass all, and stays blank otherwise.
KV_RegularExpression PickerPattern(const KV_String &text, Dravik_DefaultFilterType defaultFilter) {
    KV_String pattern = KV_Strip(text, Strip_Both, ' ');
    if (pattern.GetLength() == 0 && defaultFilter == DefaultFilter_PassAll)
        pattern = "*";
    return Dravik_CompileFilterTest(pattern);
}
} // namespace

// Lists the values in use, sorted, each ticked if the current text matches it. Values that differ
// only in case, such as "Alpha" and "ALPHA", appear once, in the spelling that sorts first;
// matching ignores case, so one tick serves both.
KV_Vector<Dravik_FilterValueChoice> Dravik_GetFilterValueChoices(const KV_UID &key, const KV_UID &chunkTypeId,
                                                                 Dravik_Case &aCase, const KV_String &text,
                                                                 Dravik_DefaultFilterType defaultFilter) {
    KV_Vector<KV_String> values;
    for (auto it =
             Dravik_GetPossibleSortingAndFilteringKeyValues(key, chunkTypeId, aCase, KeyValueSubset_Used);
         it.IsValid(); it.Increment())
        values.Append(it.Value());
    KV_RawArrayHeapSort(values.GetElements(), values.GetNumElements(),
                        [](const KV_String &a, const KV_String &b) { return a.CompareTo(b) < 0; });
    const KV_RegularExpression pattern = PickerPattern(text, defaultFilter);
    KV_Vector<Dravik_FilterValueChoice> choices;
    KV_Set<KV_String> seen;
    for (int32_t i = 0; i < values.GetNumElements(); ++i) {
        const KV_String folded = KV_ToLower(values[i]);
        if (seen.Contains(folded))
            continue;
        seen.Add(folded);
        choices.Append(Dravik_FilterValueChoice{values[i], pattern.Match(values[i])});
    }
    return choices;
}

KV_String Dravik_GetFilterTextFromChoices(const KV_String &text,
                                          const KV_Vector<Dravik_FilterValueChoice> &choices,
                                          Dravik_DefaultFilterType defaultFilter) {
    // The pattern must be made exactly as in Dravik_GetFilterValueChoices, or untouched ticks
    // would look changed.
    const KV_RegularExpression pattern = PickerPattern(text, defaultFilter);
    bool changed = false;
    int32_t numChecked = 0;
    for (int32_t i = 0; i < choices.GetNumElements(); ++i) {
        changed = changed || choices[i].Checked != pattern.Match(choices[i].Value);
        numChecked += choices[i].Checked ? 1 : 0;
    }
    // An unchanged selection gives the text back as typed, which keeps its wildcards. With "A*"
    // matching A1 and A2, both still ticked, "A*" stays; unticking A2 leaves only the literal for
    // A1.
    if (!changed)
        return text;
    // A selection equal to the default is written as a blank text, so values that appear later
    // follow the default too.
    if ((defaultFilter == DefaultFilter_PassNone && numChecked == 0) ||
        (defaultFilter == DefaultFilter_PassAll && numChecked == choices.GetNumElements()))
        return KV_String();
    KV_String result;
    for (int32_t i = 0; i < choices.GetNumElements(); ++i) {
        if (!choices[i].Checked)
            continue;
        if (result.GetLength() > 0)
            result.Append(", ");
        // Quoting makes the value match as literal text, even if it holds characters that have a
        // meaning in a pattern.
        result.Append(KV_QuoteSimpleRegularExpressionLiteral(choices[i].Value));
    }
    return result;
}

Dravik_FilteringOptions Dravik_GetPassSpecificChunkInstancesFilter(const KV_UID &chunkTypeId,
                                                                   KV_ReadOnlyIterator<KV_UID> instanceIds) {
    KV_String test;
    for (; instanceIds.IsValid(); instanceIds.Increment()) {
        if (test.GetLength() > 0)
            test.Append(",");
        test.Append(instanceIds.Value().GetTextRepresentation());
    }
    // Without ids the test would be blank, and GetConditions would drop it and let every chunk
    // pass. The pass-none method keeps an empty list empty.
    if (test.GetLength() == 0)
        return Dravik_FilteringOptions(chunkTypeId, Dravik_FilteringOptions::FilterMethod_PassNone);
    Dravik_FilteringOptions options(chunkTypeId, Dravik_FilteringOptions::FilterMethod_PassMatching);
    KV_Array<Dravik_FilteringOptions_KeyTestPair> pairs;
    pairs.SetLength(1, Dravik_FilteringOptions_KeyTestPair{Dravik_GetSortingAndFilteringKey_UID(), test});
    options.SetKeyTestPairs(pairs);
    return options;
}

// The new root goes to the caller, who must release it, as the id iterator below does through a
// counted pointer. A pass-none filter gives a root without children, not null.
Dravik_ViewIdHierarchyElement *
Dravik_SortingAndFiltering_GetViewIdHierarchy(const Dravik_SortingOptions &sorting,
                                              const Dravik_FilteringOptions &filtering, Dravik_Case &aCase,
                                              bool showPreviousLinkName) {
    auto *root = new Dravik_ViewIdHierarchyElement;
    if (filtering.IsPassNoneFilter())
        return root;
    const KV_UID &typeId = sorting.GetChunkTypeId();
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(typeId);
    // Sorting and filtering must be for the same chunk type, because the loop takes its chunks
    // from the sorting's type alone.
    KV_AssertText(filtering.GetChunkTypeId() == typeId, "Filtering.GetChunkTypeId() == ChunkTypeId",
                  SourceFile);
    KV_AssertText(type != nullptr && type->GetCategory() == Dravik_ChunkType::Category_User,
                  "ChunkType != nullptr && ChunkType->GetCategory() == Category_User", SourceFile);
    const KV_Vector<Condition> conditions = GetConditions(filtering);
    const KV_Vector<Level> levels = GetLevels(sorting, aCase);
    for (auto it = aCase.GetChunksByTypeId(typeId); it.IsValid(); it.Increment()) {
        const Dravik_Chunk &chunk = *it.Value().Chunk;
        if (!Passes(chunk, conditions, aCase))
            continue;
        // Without sorting keys the node stays the root and the chunks hang directly under it.
        // Within a group the leaves keep the order in which the case lists its chunks.
        Dravik_ViewIdHierarchyElement *node = root;
        for (int32_t i = 0; i < levels.GetNumElements(); ++i)
            node = Descend(node, levels[i], chunk, aCase, showPreviousLinkName);
        node->AddAsLastChild(new Dravik_ViewIdHierarchyElement(Dravik_ViewId(typeId, chunk.GetInstanceId()),
                                                               chunk.GetInstanceName(), chunk.GetLongName(),
                                                               type->GetName(), false));
    }
    // This has to wait until the last chunk is placed, since Descend needs the child indexes and
    // an empty group may still receive a chunk.
    CleanUp(root);
    return root;
}

KV_ReadOnlyIterator<KV_UID>
Dravik_SortingAndFiltering_GetInstanceIdIterator(const Dravik_ViewIdHierarchyElement *node) {
    KV_Vector<KV_UID> ids;
    CollectLeaves(node, ids);
    return KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(ids));
}

KV_ReadOnlyIterator<KV_UID> Dravik_SortingAndFiltering_GetInstanceIdIterator(
    const Dravik_SortingOptions &sorting, const Dravik_FilteringOptions &filtering, Dravik_Case &aCase) {
    // The tree is needed only until its ids are collected; the counted pointer releases it on
    // return.
    const KV_CountedPtr<Dravik_ViewIdHierarchyElement> root(
        Dravik_SortingAndFiltering_GetViewIdHierarchy(sorting, filtering, aCase, false));
    return Dravik_SortingAndFiltering_GetInstanceIdIterator(root.Get());
}

bool Dravik_GetSpecialSortingForFlightTrackTypes() {
    return SpecialSortingForFlightTrackTypes;
}

// Trees already built keep their order; the next one built reads the new value in GetLevels.
void Dravik_SetSpecialSortingForFlightTrackTypes(bool value) {
    SpecialSortingForFlightTrackTypes = value;
}

// Loading and saving both go through this topic, so after a change of the name the stored option
// would no longer be found.
const char *Dravik_GetSortingOptionsTopicName() {
    return "DravikSortingOptions";
}

void Dravik_LoadSortingApplicationOptions(const KV_RegistryFolder *folder) {
    // The current value serves as the default, so a folder without the key changes nothing.
    SpecialSortingForFlightTrackTypes =
        KV_GetBool(folder, "SpecialSortingForFlightTrackTypes", SpecialSortingForFlightTrackTypes);
}

void Dravik_SaveSortingApplicationOptions(KV_RegistryFolder *folder) {
    // The key must stay the same as the one read in Dravik_LoadSortingApplicationOptions.
    KV_SetBool(folder, "SpecialSortingForFlightTrackTypes", SpecialSortingForFlightTrackTypes);
}
