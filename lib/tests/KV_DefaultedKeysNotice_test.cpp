// The notice rule of the keys a file lacked: those that change the results are named first and,
// past a screenful, take the places of the others named; what is counted is counted by place and
// by whether it changes the results; a setting that changes the results is never only counted.

#include "KV_DefaultedKeysNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A run of identical offers: Told repeats the same flag, place and Setting Count times. Setting
// defaults to false, so a row spells it out only where its keys must be named however many there
// are.
struct Offered {
    bool ChangesResults;
    const char *Place;
    int Count;
    bool Setting = false;
};

// Feeds a new notice in the order of the offers and returns its lines as plain strings, which
// gtest can compare and print. The "R " or "o " before the place shows in the expected list which
// kind of key was named.
std::vector<std::string> Told(const std::vector<Offered> &offers) {
    KV_DefaultedKeysNotice notice;
    for (const Offered &offer : offers)
        for (int i = 0; i < offer.Count; ++i)
            notice.Offer(
                offer.ChangesResults, offer.Place,
                [&] {
                    return KV_String((std::string(offer.ChangesResults ? "R " : "o ") + offer.Place).c_str());
                },
                offer.Setting);
    std::vector<std::string> told;
    for (const KV_String &item : notice.GetItems())
        told.emplace_back(item.GetCharPtr());
    return told;
}

std::vector<std::string> Repeated(const char *item, int count) {
    return std::vector<std::string>(size_t(count), item);
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
} // namespace

TEST(DefaultedKeysNotice, ResultKeysAreNamedFirstAndTheRestCountedByKind) {
    // A screenful is 20 named keys. In the second row 19 keys of the run and one of the case fill
    // it, and two more of the case are counted. The two result keys then displace the last of
    // those named, first the one of the case and then one of the run, which leaves 2 + 18 named
    // and 3 + 1 counted. Result keys offered as settings ignore the limit: 15 + 8 = 23 are named
    // in the fifth row, and all 12 others are counted.
    const struct {
        const char *What;
        std::vector<Offered> Offers;
        std::vector<std::string> Told;
    } rows[] = {
        {"a few of each: result keys first, the others after them in the order found",
         {{false, "keys of the run", 2}, {true, "keys of the grid", 1}, {false, "keys of the case", 1}},
         {"R keys of the grid", "o keys of the run", "o keys of the run", "o keys of the case"}},
        {"a screenful of others found first gives way to the result keys found after them",
         {{false, "keys of the run", 19}, {false, "keys of the case", 3}, {true, "keys of the grid", 2}},
         Joined({{"R keys of the grid", "R keys of the grid"},
                 Repeated("o keys of the run", 18),
                 {"and 3 more keys of the case, 1 more key of the run, which change no results"}})},
        {"more result keys than a screen: only they are named, and both kinds counted apart",
         {{true, "keys of the profile", 22}, {false, "elements of \"HistoryEvents\"", 1}},
         Joined({Repeated("R keys of the profile", 20),
                 {"and 2 more keys of the profile, which change the results",
                  "and 1 more element of \"HistoryEvents\", which change none"}})},
        {"more result keys of the settings than a screen: every one of them is named",
         {{true, "keys of the run", 22, true}, {false, "elements of \"HistoryEvents\"", 1}},
         Joined({Repeated("R keys of the run", 22),
                 {"and 1 more element of \"HistoryEvents\", which change no results"}})},
        {"a screen of others and of the settings' result keys: the others give way to them all",
         {{false, "keys of the view state", 10},
          {true, "keys of the grid", 15, true},
          {true, "keys of the run", 8, true},
          {false, "keys of the case", 2}},
         Joined({Repeated("R keys of the grid", 15),
                 Repeated("R keys of the run", 8),
                 {"and 10 more keys of the view state, 2 more keys of the case, which change no results"}})},
        {"thousands counted are grouped",
         {{false, "keys of the case", 20}, {false, "elements of \"Points\"", 12345}},
         Joined({Repeated("o keys of the case", 20),
                 {"and 12,345 more elements of \"Points\", which change no results"}})},
    };
    for (const auto &row : rows) {
        // A failed comparison of two vectors does not say which row it came from, so the trace
        // adds the row's description.
        SCOPED_TRACE(row.What);
        EXPECT_EQ(Told(row.Offers), row.Told);
    }
}
