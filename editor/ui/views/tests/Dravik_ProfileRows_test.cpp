// The profile pages' shared row kinds on their own controls: the Orvat configuration cell
// round-trips every configuration and falls back to the default of its own kind of segment, which
// differs between flight and static profiles.
#include "Dravik_FlightProfileSegment.h"
#include "Dravik_ProfileRows.h"
#include "Dravik_StaticProfileSegment.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ConfigurationCell, EveryConfigurationShownIsTakenBackForBothKindsOfSegment) {
    for (auto it = Dravik_Orvat_GetAircraftConfigurations(); it.IsValid(); it.Increment()) {
        const Dravik_Orvat_AircraftConfigurationType configuration = it.Value();
        SCOPED_TRACE(int(configuration));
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
    Cell::Show(*dropdown, Dravik_Orvat_AircraftConfigurationType(99));
    EXPECT_EQ(Cell::Take(*dropdown), Dravik_Orvat_GetAircraftConfigurations().Value());
}

TEST(ConfigurationCell, AnEntryOutsideTheListSavesTheDefaultOfItsOwnKindOfSegment) {
    const auto takenFromAnOddEntry = [](auto cell) {
        std::unique_ptr<Dravik_NameDropdown> dropdown(cell.Make());
        dropdown->AddElement("not a configuration");
        dropdown->SetValue("not a configuration");
        return decltype(cell)::Take(*dropdown);
    };
    EXPECT_EQ(takenFromAnOddEntry(Dravik_ConfigurationCell<Dravik_FlightProfileSegment>()),
              Dravik_FlightProfileSegment().GetOrvatAircraftConfiguration());
    EXPECT_EQ(takenFromAnOddEntry(Dravik_ConfigurationCell<Dravik_StaticProfileSegment>()),
              Dravik_StaticProfileSegment().GetOrvatAircraftConfiguration());
    EXPECT_NE(Dravik_FlightProfileSegment().GetOrvatAircraftConfiguration(),
              Dravik_StaticProfileSegment().GetOrvatAircraftConfiguration());
}
