#pragma once
// What the report tests share: the small fixture case made current, attribute look-ups in
// markup, time and date masking, and comparison with the committed expected texts in
// tests/data/report/ (a differing text is written beside the build's demo folder for review).

#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_RequiredChunks.h"

#include "KV_DateAndTime.h"
#include "KV_String.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace dravik_report_test {

inline std::string AsStd(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

// The value of the first attribute of that name in the markup, or "(none)".
inline std::string Attribute(const std::string &markup, const std::string &name) {
    const std::string key = " " + name + "='";
    const size_t at = markup.find(key);
    if (at == std::string::npos)
        return "(none)";
    const size_t start = at + key.size();
    return markup.substr(start, markup.find('\'', start) - start);
}

// Every value of the attribute, in order.
inline std::vector<std::string> AttributeValues(const std::string &markup, const std::string &name) {
    std::vector<std::string> values;
    const std::string key = " " + name + "='";
    for (size_t at = markup.find(key); at != std::string::npos; at = markup.find(key, at + 1)) {
        const size_t start = at + key.size();
        values.push_back(markup.substr(start, markup.find('\'', start) - start));
    }
    return values;
}

inline void ReplaceAll(std::string &text, const std::string &what, const std::string &with) {
    if (what.empty())
        return;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

namespace report_text_mask {
inline bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
inline bool IsDigit(const std::string &t, size_t at) {
    return at < t.size() && t[at] >= '0' && t[at] <= '9';
}
inline bool EndsWord(const std::string &t, size_t at) {
    return at >= t.size() || !IsWordCharacter(t[at]);
}
// Whether the text holds the word at the place.
inline bool HasAt(const std::string &t, size_t at, std::string_view word) {
    return t.compare(at, word.size(), word) == 0;
}
// The length of a 12-hour time ("9:05 PM", "12:00 AM") at the place; 0 where there is none.
inline size_t TimeLength(const std::string &t, size_t at) {
    size_t i = at;
    if (HasAt(t, i, "10") || HasAt(t, i, "11") || HasAt(t, i, "12"))
        i += 2;
    else if (IsDigit(t, i) && t[i] != '0')
        ++i;
    else
        return 0;
    if (!HasAt(t, i, ":") || !IsDigit(t, i + 1) || t[i + 1] > '5' || !IsDigit(t, i + 2))
        return 0;
    i += 3;
    if (!HasAt(t, i, " AM") && !HasAt(t, i, " PM"))
        return 0;
    i += 3;
    return EndsWord(t, i) ? i - at : 0;
}
// The length of a full date ("Sunday, January 5, 2020") at the place; 0 where there is none.
inline size_t DateLength(const std::string &t, size_t at) {
    static const char *const days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
    static const char *const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    auto word = [&](size_t i, const auto &words) -> size_t {
        for (std::string_view w : words)
            if (HasAt(t, i, w))
                return i + w.size();
        return 0;
    };
    size_t i = word(at, days);
    if (i == 0 || !HasAt(t, i, ", ") || (i = word(i + 2, months)) == 0 || !HasAt(t, i, " "))
        return 0;
    ++i;
    if (!IsDigit(t, i) || t[i] == '0')
        return 0;
    i += IsDigit(t, i + 1) ? 2 : 1;
    if (!HasAt(t, i, ", ") || !IsDigit(t, i + 2) || !IsDigit(t, i + 3) || !IsDigit(t, i + 4) ||
        !IsDigit(t, i + 5))
        return 0;
    i += 6;
    return EndsWord(t, i) ? i - at : 0;
}
} // namespace report_text_mask

// The title page's time ("10:02 PM") and date ("Sunday, January 5, 2020") replaced by fixed
// words. They are recognised by their form, not compared with the clock: a report written just
// before a minute (or midnight) turns is masked the same as one written just after.
inline std::string MaskTimeAndDate(std::string text) {
    using namespace report_text_mask;
    std::string masked;
    for (size_t at = 0; at < text.size();) {
        const bool startsWord = at == 0 || !IsWordCharacter(text[at - 1]);
        if (size_t n = startsWord ? TimeLength(text, at) : 0) {
            masked += "{TIME}";
            at += n;
        } else if (size_t m = startsWord ? DateLength(text, at) : 0) {
            masked += "{DATE}";
            at += m;
        } else {
            masked += text[at++];
        }
    }
    text = std::move(masked);
    // Centred text exports indent these lines by their length.
    for (const char *mark : {"{TIME}", "{DATE}"})
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
            size_t start = at;
            while (start > 0 && text[start - 1] == ' ')
                --start;
            text.erase(start, at - start);
            at = start;
        }
    return text;
}

inline std::filesystem::path CommittedTextFolder() {
    return std::filesystem::path(SONDREL_SOURCE_DIR) / "editor/tests/data/report";
}

inline std::string ReadText(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void ExpectEqualsCommittedText(const std::string &actual, const std::string &name) {
    const std::string expected = ReadText(CommittedTextFolder() / name);
    if (actual == expected)
        return;
    const std::filesystem::path folder = std::filesystem::path(SONDREL_BINARY_DIR) / "demo/report";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (name + ".actual"), std::ios::binary) << actual;
    ADD_FAILURE() << name << " differs from the committed text; see " << (folder / (name + ".actual"));
}

// The current case: a site whose texts hold markup characters, notes of several lines with an
// empty line, a blank abstract, contact fields partly empty and a declination of -5.
inline void UseFixtureCase() {
    Dravik_Case fresh;
    Dravik_InsureRequiredChunksPresent(fresh);
    Dravik_GetCurrentCase()->Copy(fresh);
    Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
    site->SetCaseName("Range <7> & the \"Quiet\" Hills");
    site->SetCaseAbstract("    ");
    site->SetCasePurpose("Noise study for the range");
    site->SetCaseNotes("First line\nSecond line\n\nAfter an empty line");
    site->SetSiteName("Kellmoor Range");
    site->SetSiteNotes("");
    site->SetMagneticDeclination(-5.0);
    site->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam));
    site->SetContact_Name("Ann Analyst");
    site->SetContact_Organization("Range Office");
    site->SetContact_City("Kellmoor");
    site->SetContact_Email("ann@example.org");
}

// Leaves a new case current again for the tests that follow.
inline void ClearCurrentCase() {
    Dravik_Case fresh;
    Dravik_InsureRequiredChunksPresent(fresh);
    Dravik_GetCurrentCase()->Copy(fresh);
}

// Fixed ids, so that committed texts stay the same from run to run.
inline KV_UID FixtureId(uint32_t n) {
    return KV_UID(0x5EC7u, 0x10u, 0x20u, n);
}

// The group "Squadron" with the items "VF-1" and "VF-2", for tracks and profiles.
inline Dravik_Chunk_Group *AddSquadronGroup(Dravik_Case &aCase, const KV_UID &id) {
    Dravik_Chunk_Group *group = Dravik_AddGroup(id, aCase);
    group->SetInstanceName("Squadron");
    KV_Array<Dravik_GroupItem> items;
    items.SetLength(2, Dravik_GroupItem());
    items[0].SetName("VF-1");
    items[0].SetId(FixtureId(101));
    items[1].SetName("VF-2");
    items[1].SetId(FixtureId(102));
    group->SetItems(items);
    KV_Set<KV_UID> applies;
    applies.Add(Dravik_GetFlightTrackChunkTypeId());
    applies.Add(Dravik_GetFlightProfileChunkTypeId());
    group->SetApplicableChunkTypes(applies);
    return group;
}

// Runways "10" and "9" and the VTOL pad "H1"; a track of every type, the first three in the
// squadron's items and the last in none.
inline void AddFixtureTracks() {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_Chunk_Group *group = AddSquadronGroup(aCase, FixtureId(1));
    Dravik_Chunk_Runway *ten = Dravik_AddRunway(aCase);
    ten->SetInstanceName("10");
    Dravik_Chunk_Runway *nine = Dravik_AddRunway(aCase);
    nine->SetInstanceName("9");
    Dravik_Chunk_VTOLPad *pad = Dravik_AddVTOLPad(aCase);
    pad->SetInstanceName("H1");
    struct Track {
        const char *name;
        const char *longName;
        Dravik_FlightTrackTypeType type;
        const Dravik_Chunk *runway;
        uint32_t item; // 0: none
    };
    const Track tracks[] = {
        {"A10", "Arrival <ten>", Dravik_FlightTrackType_Arrival, ten, 101},
        {"D9", "", Dravik_FlightTrackType_Departure, nine, 102},
        {"C10", "Pattern & touch", Dravik_FlightTrackType_ClosedPattern, ten, 101},
        {"IH", "", Dravik_FlightTrackType_Interfacility, pad, 0},
        {"D10", "", Dravik_FlightTrackType_Departure, ten, 0},
    };
    for (const Track &t : tracks) {
        Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
        track->SetInstanceName(t.name);
        track->SetLongName(t.longName);
        track->SetFlightTrackType(t.type);
        track->SetRunwayOrPad(t.runway->GetInstanceId());
        if (t.item) {
            KV_Map<KV_UID, KV_UID> settings;
            settings.AddOrUpdate(group->GetInstanceId(), FixtureId(t.item));
            track->SetGroupSettings(settings);
        }
    }
}

} // namespace dravik_report_test
