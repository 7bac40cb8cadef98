#include "Dravik_EarlierFileKeys.h"

#include <string>
#include <string_view>

namespace {
// One table for the whole case file; a key added to a writer that older files cannot hold
// belongs here with the default its reader gives.
const Dravik_EarlierFileKey EarlierFileKeys[] = {
    // A link whose identifier finds no object is found by the name stored beside it; that name is
    // then written as the link's previous name, which the file did not hold.
    {"*", "Previous*Name", "the link's stored name"},
    // The contours' system named by its code alone takes that system's default options (UTM the zone
    // of the site), as a case written by hand may name it.
    {"Contours", "ContourCoordinateSystem/Options_*", "the named system's default options"},
    // Before the scaling factors, an action stored its percentages alone; they are read then.
    {"Scenario", "CaseModifier/Actions/*/ScalingFactor_Day", "ScalingPercent_Day / 100"},
    {"Scenario", "CaseModifier/Actions/*/ScalingFactor_Evening", "ScalingPercent_Evening / 100",
     "ScalingFactor_Day"},
    {"Scenario", "CaseModifier/Actions/*/ScalingFactor_Night", "ScalingPercent_Night / 100",
     "ScalingFactor_Day"},
    // A symbol of the older form holds its type and a name, and none of the keys of today's form;
    // it reads as the symbol of the name's table (type 0) or the default symbol.
    {"*", nullptr, "the symbol that \"SymbolType\" and \"Name\" give", nullptr, "SymbolType"},
    // A power setting of an older file holds its level and its interpolation under older keys,
    // the interpolation as a name; a static profile held its counts of operations for all its
    // steps, which steps without counts of their own take.
    {"*", "Power/PowerLevel", "", nullptr, nullptr, false, "Power"},
    {"*", "Segments/*/Power/PowerLevel", "", nullptr, nullptr, false, "Power"},
    {"*", "Power/InterpolationCode", "", nullptr, nullptr, false, "Interpolation"},
    {"*", "Segments/*/Power/InterpolationCode", "", nullptr, nullptr, false, "Interpolation"},
    {"Static Profile", "NumOperations_Day", "", nullptr, nullptr, false, "Segments/*/NumOperations_Day"},
    {"Static Profile", "NumOperations_Evening", "", nullptr, nullptr, false,
     "Segments/*/NumOperations_Evening"},
    {"Static Profile", "NumOperations_Night", "", nullptr, nullptr, false, "Segments/*/NumOperations_Night"},
    // The parts of the case folder that files of earlier versions lack, or that change nothing a
    // run computes (the editor's own settings, its reports and history, the messages of the last
    // check, the groups, whose standard members come back on reading). Any other part missing is
    // named, with what the case then holds.
    {nullptr, "FlightTrackEditingOptions", "its defaults"},
    {nullptr, "PlotOptions", "its defaults"},
    {nullptr, "Spreadsheet*", "its defaults"},
    {nullptr, "ViewState", "its defaults"},
    {nullptr, "Groups", "the standard groups"},
    {nullptr, "Reports", "no reports"},
    {nullptr, "HistoryEvents", "no history"},
    {nullptr, "Messages", "no messages"},
    // The case's own settings (its site, reference point and models) are in every case file.
    {nullptr, "Case", "", nullptr, nullptr, true},
};
} // namespace

std::span<const Dravik_EarlierFileKey> Dravik_GetEarlierFileKeys() {
    return EarlierFileKeys;
}

namespace {
// Whether the text matches the pattern, where "*" stands for any characters but "/".
bool Matches(const char *pattern, const char *text) {
    if (*pattern == '\0')
        return *text == '\0';
    if (*pattern == '*') {
        for (const char *t = text;; ++t) {
            if (Matches(pattern + 1, t))
                return true;
            if (*t == '\0' || *t == '/')
                return false;
        }
    }
    return *pattern == *text && Matches(pattern + 1, text + 1);
}
} // namespace

bool Dravik_EarlierFilesLackKey(const KV_String &objectType, const KV_String &pattern,
                                const KV_RegistryFolder &folder) {
    if (Dravik_IsReadInAnOlderForm(objectType, folder))
        return true;
    for (const Dravik_EarlierFileKey &key : EarlierFileKeys)
        if (key.Object && key.Path && !key.ReadInPlaceOf && Matches(key.Object, objectType.GetCharPtr()) &&
            Matches(key.Path, pattern.GetCharPtr()))
            return !key.HeldWith || !folder.FindItem(key.HeldWith);
    return false;
}

bool Dravik_IsKeyReadInPlaceOfTodays(const KV_String &objectType, const KV_String &pattern) {
    for (const Dravik_EarlierFileKey &key : EarlierFileKeys)
        if (key.ReadInPlaceOf && Matches(key.Object, objectType.GetCharPtr()) &&
            Matches(key.Path, pattern.GetCharPtr()))
            return true;
    return false;
}

bool Dravik_IsTodaysKeyReadFromAnOlderKey(const KV_String &objectType, const KV_String &pattern,
                                          const KV_RegistryFolder &folder,
                                          const KV_RegistryFolder &objectFolder) {
    for (const Dravik_EarlierFileKey &key : EarlierFileKeys) {
        if (!key.ReadInPlaceOf || !key.Path || !Matches(key.Object, objectType.GetCharPtr()))
            continue;
        const std::string_view older(key.Path);
        const size_t slash = older.rfind('/');
        const std::string_view olderFolder =
            slash == std::string_view::npos ? "" : older.substr(0, slash + 1);
        const std::string_view olderKey = older.substr(slash == std::string_view::npos ? 0 : slash + 1);
        // Today's key is named by its path below the object, or as a key beside the older one.
        const bool besideIt = std::string_view(key.ReadInPlaceOf).find('/') == std::string_view::npos;
        const std::string today = besideIt ? std::string(olderFolder) + key.ReadInPlaceOf : key.ReadInPlaceOf;
        if (!Matches(today.c_str(), pattern.GetCharPtr()))
            continue;
        const KV_RegistryFolder &holder = besideIt ? folder : objectFolder;
        if (!besideIt && !olderFolder.empty())
            continue;
        if (holder.DoesExist(KV_String(std::string(olderKey).c_str())))
            return true;
    }
    return false;
}

bool Dravik_IsReadInAnOlderForm(const KV_String &objectType, const KV_RegistryFolder &folder) {
    for (const Dravik_EarlierFileKey &key : EarlierFileKeys) {
        if (!key.Object || !key.OlderFormKey || !Matches(key.Object, objectType.GetCharPtr()))
            continue;
        // Found without asking the folder, which would mark the item as read: a key of an older
        // form that its reader passed over is no sign of that form.
        const KV_String formKey(key.OlderFormKey);
        if (folder.FindKeyItemPairWhere([&](const KV_RegistryFolder::KeyItemPair &pair) {
                return pair.Key == formKey && pair.Value.Get() && pair.Value.Get()->WasConsulted();
            }))
            return true;
    }
    return false;
}

Dravik_AbsentFilePart Dravik_GetAbsentFilePart(const KV_String &partKey) {
    for (const Dravik_EarlierFileKey &key : EarlierFileKeys)
        if (!key.Object && key.Path && Matches(key.Path, partKey.GetCharPtr()))
            return key.Required ? Dravik_AbsentFilePart::Damaged : Dravik_AbsentFilePart::Earlier;
    return Dravik_AbsentFilePart::Named;
}
