#pragma once
// The rule by which a program tells the keys a file lacked, which its reader read with their
// defaults. The keys that change the results of what the file is used for come first, each named
// with the value it took, then the others; at most KV_DefaultedKeysNotice::MostNamed are named, the
// rest are counted by the place they lie ("keys of the grid", "elements of "HistoryEvents""), those
// that change the results apart from those that change none. A key of the file's own settings (an
// object of which the file holds one, as a case's run) that changes the results is always named,
// however many there are: the file has a bounded number of them, and a run's metric is never only
// counted. Keys are offered as the reader finds them and a phrase is made only for a key that is
// named, so a file lacking thousands of keys costs only their counting. The case editor's and the plotter's
// notices are told by it.

#include "KV_String.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

// A count as a notice says it, its thousands grouped ("9,990").
KV_String KV_CountText(int64_t count);

class KV_DefaultedKeysNotice {
public:
    // A screenful of keys.
    static constexpr size_t MostNamed = 20;

    // Keys only counted: how many lie at the place, and whether they change the results.
    struct Counted {
        KV_String Place;
        int64_t Count = 0;
        bool ChangesResults = false;
    };

    // Whether a key of the kind, offered now, would only be counted: one that changes the results
    // is named while fewer than MostNamed of those are named, and always where it is a setting.
    bool NamesNoMore(bool changesResults, bool setting = false) const {
        if (changesResults)
            return !setting && NamedChangingResults >= MostNamed;
        return Named.size() >= MostNamed;
    }
    // How many more keys that change the results, and are no settings, the notice names.
    size_t GetNumChangingResultsLeft() const {
        return NamedChangingResults >= MostNamed ? 0 : MostNamed - NamedChangingResults;
    }
    size_t GetNumNamedChangingResults() const { return NamedChangingResults; }

    // Names the key (phrase() makes its words), or counts it under its place. A key that changes
    // the results is named before every other, and on a full screen takes the place of the last
    // other named, which is then counted under its own place; past a screen of those keys alone (a
    // setting's) the notice grows.
    template <class Phrase>
    void Offer(bool changesResults, const KV_String &place, Phrase phrase, bool setting = false) {
        if (NamesNoMore(changesResults, setting)) {
            Count(place, 1, changesResults);
            return;
        }
        if (!changesResults) {
            Named.push_back(phrase());
            PlacesOfOthersNamed.push_back(place);
            return;
        }
        if (Named.size() >= MostNamed && !PlacesOfOthersNamed.empty()) {
            Count(PlacesOfOthersNamed.back(), 1, false);
            PlacesOfOthersNamed.pop_back();
            Named.pop_back();
        }
        Named.insert(Named.begin() + std::ptrdiff_t(NamedChangingResults), phrase());
        ++NamedChangingResults;
    }
    // Counts keys the notice does not name under their place.
    void Count(const KV_String &place, int64_t count, bool changesResults);

    bool IsEmpty() const { return Named.empty() && CountedKeys.empty(); }
    const std::vector<KV_String> &GetNamed() const { return Named; }
    const std::vector<Counted> &GetCounted() const { return CountedKeys; }

    // The notice's items: each key named, then "and 16 more keys of the flight profile "DEP", which
    // change the results", then "and 3 more keys of the case, which change none" (", which change
    // no results" where no key counted changes them).
    std::vector<KV_String> GetItems() const;

private:
    std::vector<KV_String> Named;
    // How many of the keys named, the first, change the results; where each of the others lies.
    size_t NamedChangingResults = 0;
    std::vector<KV_String> PlacesOfOthersNamed;
    std::vector<Counted> CountedKeys;
};

// Adds the count to the place's entry of the list (of those of the same kind), or a new entry.
void KV_AddCounted(std::vector<KV_DefaultedKeysNotice::Counted> &counted, const KV_String &place,
                   int64_t count, bool changesResults);
// How many more there are at each place, those of the kind only where one is given ("9,990 more
// elements of "HistoryEvents", 1 more key of the grid"); a place's first word loses its plural's s
// for a count of one.
KV_String KV_CountedPlacesText(const std::vector<KV_DefaultedKeysNotice::Counted> &counted,
                               std::optional<bool> changesResults = std::nullopt);
