/*
 * Builds the wording of a notice about keys that took their defaults. Keys that are not named are
 * added up by place and kind, and GetItems turns the sums into at most two closing phrases after
 * the named keys.
 */
#include "KV_DefaultedKeysNotice.h"

#include "KV_ToString.h"

KV_String KV_CountText(int64_t count) {
    // A comma goes in wherever a multiple of three digits remains: 9990 has three left after its
    // first digit and becomes "9,990".
    const KV_String digits = KV_ToString(count < 0 ? -count : count);
    KV_String text = count < 0 ? "-" : "";
    const int32_t length = digits.GetLength();
    for (int32_t i = 0; i < length; ++i) {
        if (i > 0 && (length - i) % 3 == 0)
            text += ",";
        text += KV_String(digits.GetCharPtr() + i, 1);
    }
    return text;
}

void KV_AddCounted(std::vector<KV_DefaultedKeysNotice::Counted> &counted, const KV_String &place,
                   int64_t count, bool changesResults) {
    // Place and kind together identify an entry, so one place can appear twice, once for each
    // kind.
    for (KV_DefaultedKeysNotice::Counted &entry : counted)
        if (entry.Place == place && entry.ChangesResults == changesResults) {
            entry.Count += count;
            return;
        }
    counted.push_back({place, count, changesResults});
}

KV_String KV_CountedPlacesText(const std::vector<KV_DefaultedKeysNotice::Counted> &counted,
                               std::optional<bool> changesResults) {
    KV_String more;
    for (const KV_DefaultedKeysNotice::Counted &entry : counted) {
        if (changesResults && entry.ChangesResults != *changesResults)
            continue;
        // "elements of ...", "keys of ...", "parts of ...": one of them without the plural's s.
        KV_String place = entry.Place;
        // For a count of one, "keys of the grid" has its space at index 4: Left(3) gives "key" and
        // Right(12) gives " of the grid".
        const int32_t space = place.FindIndexOfFirstOccurrence(' ');
        if (entry.Count == 1 && space > 0)
            place = place.Left(space - 1) + place.Right(place.GetLength() - space);
        more += (more.IsEmpty() ? "" : ", ") + KV_CountText(entry.Count) + " more " + place;
    }
    return more;
}

void KV_DefaultedKeysNotice::Count(const KV_String &place, int64_t count, bool changesResults) {
    KV_AddCounted(CountedKeys, place, count, changesResults);
}

std::vector<KV_String> KV_DefaultedKeysNotice::GetItems() const {
    std::vector<KV_String> items = Named;
    // An empty text means that nothing of that kind was counted, and its phrase is left out.
    const KV_String changing = KV_CountedPlacesText(CountedKeys, true),
                    others = KV_CountedPlacesText(CountedKeys, false);
    if (!changing.IsEmpty())
        items.push_back("and " + changing + ", which change the results");
    if (!others.IsEmpty())
        items.push_back("and " + others +
                        (changing.IsEmpty() ? ", which change no results" : ", which change none"));
    return items;
}
