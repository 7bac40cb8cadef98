#pragma once
// Output side of the route build of the flight preprocessor: the noise-data deck that the route
// model reads (an aircraft header per database read, a block of SEL, EPNL and maximum A-weighted
// level against 25 distances per computed power setting), the comdeck file "IN" with the same
// results as older fixed-column records, and the listing's summary of every aircraft line.

#include "Zephal10_Data.h"
#include "Zephal10_Listing.h"
#include "ZephalShared_Deck.h"
#include "ZephalShared_Report.h"

#include <string>

// The aircraft header of the deck; its power-setting count is that of the blocks added under it.
void Zephal10R_WriteHeader(Zephal_DeckHold &deck, const Zephal10_Aircraft &aircraft, const std::string &code);

// The comdeck records and the deck block of power setting i.
void Zephal10R_WriteBlock(Zephal_DeckHold &deck, const std::string &date, const Zephal10_Group &group,
                          const Zephal10_Aircraft &aircraft, int i, const Zephal10_Result &r);

// The summary of one aircraft line.
void Zephal10R_WriteSummary(const std::string &date, const Zephal10_Group &group,
                            const Zephal10_Aircraft &aircraft, const Zephal10_GroupResults &results,
                            Zephal_Report &report);

// The power setting text, interpolation letter, power codes and airspeed of setting i as the
// outputs show them.
struct Zephal10R_Setting {
    std::string profileId, text, outputOpc, referenceOpc;
    char letter;
    float airspeed;
};
Zephal10R_Setting Zephal10R_SettingOf(const Zephal10_Group &group, const Zephal10_Aircraft &aircraft, int i,
                                      const Zephal10_Result &r);
