#include "Dravik_CaseFileLists.h"

#include "KV_DefaultedKeysNotice.h"
#include "KV_ToString.h"

#include <algorithm>

namespace {
// The most objects of any kind: ten times the most of any kind that a model takes in one run (the
// airfield model's 2,000 flight profiles), so that no case a model can run comes near it.
constexpr int32_t MostObjectsOfAnyKind = 20000;
// The history gains an event for each recorded action and is read by no run; a long-lived case
// may grow it, so beyond its most it is kept as stored rather than refused.
constexpr int32_t MostHistoryEvents = 10000;
// The most elements of a list inside an object (the points of an area, the segments of a track, the
// actions of a scenario, the manual points of a terrain source): a hundred times what the models
// take of the longest of them (the airfield model's 100 segments of a profile).
constexpr int32_t MostElementsOfAnyList = 10000;
// The messages of the last check of a case of many objects may be more; no run reads them.
constexpr int32_t MostCheckMessages = 100000;
// A run draws and exports a contour per level; the plotter's own scheme draws at most a thousand
// secondary levels between two primary ones.
constexpr int32_t MostContourLevels = 1000;

struct ListMost {
    const char *Object;
    const char *Pattern;
    int32_t Most;
};
const ListMost ListMosts[] = {
    {"Contours", "ContourLevels", MostContourLevels},
    {"Messages", "MessageSet/Messages", MostCheckMessages},
};
} // namespace

Dravik_CaseFileListMost Dravik_GetMostObjectsOfKind(const KV_String &listKey) {
    if (listKey == "HistoryEvents")
        return {MostHistoryEvents, Dravik_BeyondTheMost::KeepAsStored};
    return {MostObjectsOfAnyKind, Dravik_BeyondTheMost::Refuse};
}

int32_t Dravik_GetMostElementsOfList(const KV_String &objectType, const KV_String &pattern) {
    for (const ListMost &list : ListMosts)
        if (objectType == list.Object && pattern == list.Pattern)
            return list.Most;
    return MostElementsOfAnyList;
}

int32_t Dravik_GetLeastMostOfAnyList() {
    int32_t least = MostElementsOfAnyList;
    for (const ListMost &list : ListMosts)
        least = std::min(least, list.Most);
    return least;
}

int32_t Dravik_GetMostElementsReadAsObjects() {
    // The greatest most of the lists read whole, but for the check messages' (no run reads them): a
    // longer list is refused or kept as stored, whichever it is, and costs its bytes alone. A list
    // within it is read as objects, even one beyond a lesser most of its own: it costs no more
    // objects than a kind's objects within their most, and a case's objects of one kind within
    // their most are read once, not read, written in their binary form and read again.
    return std::max({MostObjectsOfAnyKind, MostHistoryEvents, MostElementsOfAnyList});
}

KV_String Dravik_CountText(int64_t count) {
    return KV_CountText(count);
}
