// The profile pages' shared row kinds on their own controls: a name dropdown lists the offered
// names as offered and always shows the stored name, adding it at the end when it is not offered;
// the Orvat configuration cell round-trips every configuration and falls back to the default of
// its own kind of segment, which differs between flight and static profiles.
#include "Dravik_FlightProfileSegment.h"
#include "Dravik_ProfileRows.h"
#include "Dravik_StaticProfileSegment.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Tests the row kinds without a page: each test makes a dropdown from a row or cell, puts a stored
// value in with Show and reads it back with Take. Show and Take are static and work on the
// dropdown alone, so the object that made it is not needed afterwards. Offering stands in for the
// libraries as the source of names, and Entries reads the resulting list in its order.
std::vector<std::string> Entries(const Dravik_NameDropdown &dropdown) {
    std::vector<std::string> entries;
    for (auto it = dropdown.GetElementIterator(); it.IsValid(); it.Increment())
        entries.push_back(it.Value().GetCharPtr());
    return entries;
}

// The returned source holds its own copy of the names, so it stays usable after the argument is
// gone, and it builds the offered list anew on each call.
Dravik_NameChoiceRow::NameSource Offering(std::vector<std::string> names) {
    return [names] {
        KV_Vector<KV_String> offered;
        for (const std::string &name : names)
            offered.Append(KV_String(name.c_str()));
        return KV_ReadOnlyIterator<KV_String>(new KV_AccumulatingIteratorReference<KV_String>(offered));
    };
}

// Stored is both the name shown and the name expected back; Listed is the whole expected list,
// order and duplicates included.
struct NameCase {
    const char *What;
    std::vector<std::string> Offered;
    const char *Stored;
    std::vector<std::string> Listed;
};

} // namespace

TEST(NameChoiceRow, ListsTheOfferedNamesAndAlwaysShowsTheStoredOne) {
    const NameCase cases[] = {
        {"stored name offered", {"FX-16", "TX-38"}, "TX-38", {"FX-16", "TX-38"}},
        {"stored name no library holds", {"FX-16", "TX-38"}, "MY-JET", {"FX-16", "TX-38", "MY-JET"}},
        {"nothing offered", {}, "HX-60", {"HX-60"}},
        // Two libraries may hold the same static aircraft: the list stays as the libraries give it.
        {"a name offered twice", {"TX-38", "TX-38"}, "TX-38", {"TX-38", "TX-38"}},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.What);
        const Dravik_NameChoiceRow row(Offering(c.Offered));
        std::unique_ptr<Dravik_NameDropdown> dropdown(row.Make());
        // Show may lengthen the list: with FX-16 and TX-38 offered, a stored MY-JET becomes a
        // third entry, while a stored TX-38 adds nothing.
        Dravik_NameChoiceRow::Show(*dropdown, c.Stored);
        EXPECT_EQ(Entries(*dropdown), c.Listed);
        // Take must return the stored name even when nothing was offered, so that showing a row
        // and saving it cannot change the data.
        EXPECT_STREQ(Dravik_NameChoiceRow::Take(*dropdown).GetCharPtr(), c.Stored);
    }
}

TEST(ConfigurationCell, EveryConfigurationShownIsTakenBackForBothKindsOfSegment) {
    for (auto it = Dravik_Orvat_GetAircraftConfigurations(); it.IsValid(); it.Increment()) {
        const Dravik_Orvat_AircraftConfigurationType configuration = it.Value();
        SCOPED_TRACE(int(configuration));
        // Both dropdowns are made anew for each configuration, so a selection left from the one
        // before cannot make the check pass.
        std::unique_ptr<Dravik_NameDropdown> flight(
            Dravik_ConfigurationCell<Dravik_FlightProfileSegment>().Make());
        Dravik_ConfigurationCell<Dravik_FlightProfileSegment>::Show(*flight, configuration);
        EXPECT_EQ(Dravik_ConfigurationCell<Dravik_FlightProfileSegment>::Take(*flight), configuration);
        std::unique_ptr<Dravik_NameDropdown> stat(
            Dravik_ConfigurationCell<Dravik_StaticProfileSegment>().Make());
        Dravik_ConfigurationCell<Dravik_StaticProfileSegment>::Show(*stat, configuration);
        EXPECT_EQ(Dravik_ConfigurationCell<Dravik_StaticProfileSegment>::Take(*stat), configuration);
    }
}

TEST(ConfigurationCell, AStoredCodeWithoutANameLeavesTheFirstConfigurationShown) {
    using Cell = Dravik_ConfigurationCell<Dravik_StaticProfileSegment>;
    std::unique_ptr<Dravik_NameDropdown> dropdown(Cell().Make());
    // 99 is a code with no name to select. Show must then leave the dropdown at its first entry,
    // which is what the unadvanced iterator below yields.
    Cell::Show(*dropdown, Dravik_Orvat_AircraftConfigurationType(99));
    EXPECT_EQ(Cell::Take(*dropdown), Dravik_Orvat_GetAircraftConfigurations().Value());
}

TEST(ConfigurationCell, AnEntryOutsideTheListSavesTheDefaultOfItsOwnKindOfSegment) {
    // The cell's type picks the segment kind, and decltype reaches that type's static Take, so one
    // lambda serves both kinds.
    const auto takenFromAnOddEntry = [](auto cell) {
        std::unique_ptr<Dravik_NameDropdown> dropdown(cell.Make());
        // The odd text is added to the list before it is selected, so Take meets a selected entry
        // that matches no configuration.
        dropdown->AddElement("not a configuration");
        dropdown->SetValue("not a configuration");
        return decltype(cell)::Take(*dropdown);
    };
    EXPECT_EQ(takenFromAnOddEntry(Dravik_ConfigurationCell<Dravik_FlightProfileSegment>()),
              Dravik_FlightProfileSegment().GetOrvatAircraftConfiguration());
    EXPECT_EQ(takenFromAnOddEntry(Dravik_ConfigurationCell<Dravik_StaticProfileSegment>()),
              Dravik_StaticProfileSegment().GetOrvatAircraftConfiguration());
    // This keeps the two checks above meaningful: if both kinds had the same default, a cell that
    // fell back to the other kind's default would pass unnoticed.
    EXPECT_NE(Dravik_FlightProfileSegment().GetOrvatAircraftConfiguration(),
              Dravik_StaticProfileSegment().GetOrvatAircraftConfiguration());
}
