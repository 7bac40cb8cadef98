/*
 * Collects the chunks of one type that satisfy a filter, sorts them by their key values and
 * returns their instance UIDs. Filter tests are turned into patterns once, each chunk is then
 * matched and its sort texts stored, and sorting works on those stored texts alone.
 */
#include "Dravik_SortingAndFiltering.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_SortingOptions.h"

#include "KV_AccumulatingIterator.h"
#include "KV_RegularExpression.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
struct Condition {
    KV_UID Key;
    KV_RegularExpression Pattern;
};

std::vector<Condition> ConditionsOf(const Dravik_FilteringOptions &filtering) {
    std::vector<Condition> conditions;
    // Any other filter method yields no conditions, and std::all_of over an empty list is true, so
    // every chunk passes.
    if (filtering.GetFilterMethod() != Dravik_FilteringOptions::FilterMethod_PassMatching)
        return conditions;
    const auto &pairs = filtering.GetKeyTestPairs();
    for (int32_t i = 0; i < pairs.GetLength(); ++i)
        if (!pairs[i].IsAllOrBlankTest())
            conditions.push_back(
                {pairs[i].Key, KV_MakeSimpleRegularExpression(KV_Strip(pairs[i].Test, Strip_Both, ' '),
                                                              KV_RegularExpression_IgnoreCase |
                                                                  KV_RegularExpression_AllowEscapes)});
    return conditions;
}

struct Passed {
    KV_UID Id;
    std::vector<std::string> SortValues;
};
} // namespace

KV_ReadOnlyIterator<KV_UID> Dravik_SortingAndFiltering_GetInstanceIdIterator(
    const Dravik_SortingOptions &sorting, const Dravik_FilteringOptions &filtering, Dravik_Case &aCase) {
    KV_ReadOnlyValueIteratorFactory<KV_UID> result;
    if (filtering.IsPassNoneFilter())
        return result.GetIterator();
    const std::vector<Condition> conditions = ConditionsOf(filtering);
    const auto &keys = sorting.GetSortingKeys();
    std::vector<Passed> passed;
    for (auto it = aCase.GetChunksByTypeId(sorting.GetChunkTypeId()); it.IsValid(); it.Increment()) {
        const Dravik_Chunk *chunk = it.Value().Chunk;
        const bool passes = std::all_of(conditions.begin(), conditions.end(), [&](const Condition &c) {
            return c.Pattern.Match(
                KV_Strip(chunk->GetSortingAndFilteringKeyValue(c.Key, aCase, false), Strip_Both, ' '));
        });
        if (!passes)
            continue;
        Passed p{chunk->GetInstanceId(), {}};
        for (int32_t k = 0; k < keys.GetLength(); ++k) {
            const KV_String value = chunk->GetSortingAndFilteringKeyValue(keys[k], aCase, false);
            p.SortValues.emplace_back(value.IsEmpty() ? "None" : value.GetCharPtr());
        }
        passed.push_back(std::move(p));
    }
    // Vectors compare element by element, so a later key matters only when the earlier ones are
    // equal. Text compares by character code: "Zulu" comes before "alpha". Stability keeps equal
    // chunks in case order.
    std::stable_sort(passed.begin(), passed.end(),
                     [](const Passed &a, const Passed &b) { return a.SortValues < b.SortValues; });
    for (const Passed &p : passed)
        result.AddValue(p.Id);
    return result.GetIterator();
}
