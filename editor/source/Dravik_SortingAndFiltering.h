#pragma once
// Which chunks of one type a filter passes, in the order its sorting options list them. Reports,
// exports and the scenario actions walk the result; it is gathered before the first step, so the
// caller may delete the chunks it walks.

#include "KV_Iterator.h"
#include "KV_UID.h"

class Dravik_Case;
class Dravik_FilteringOptions;
class Dravik_SortingOptions;

// The instance UIDs of the chunks of the sorting options' type that pass the filter: grouped by
// each sorting key's values in ascending order (an empty value as "None"), and within a group in
// the case's order of the type. A chunk passes the matching method when, for every real test, its
// key value without outer blanks matches the test as a whole, ignoring letter case.
KV_ReadOnlyIterator<KV_UID> Dravik_SortingAndFiltering_GetInstanceIdIterator(
    const Dravik_SortingOptions &sorting, const Dravik_FilteringOptions &filtering, Dravik_Case &aCase);
