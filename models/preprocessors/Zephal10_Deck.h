#pragma once
// Writer of the flight noise-data deck: the "FLIGHTNOISE" record, one header per block of
// consecutive groups of an aircraft code, and per computed power setting a block with SEL,
// EPNL, maximum A-weighted level and PNLT against the 22 standard distances for both paths.
// A header's power-setting count is the number of blocks written under it (the airfield model
// reads that many), so each aircraft block is held until the next header or Finish.

#include "Zephal10_Data.h"
#include "ZephalShared_Deck.h"

#include <string>

inline constexpr int Zephal10_DeckUnit = 3;

class Zephal10_Deck {
public:
    void WriteStart();
    // Block of requested power setting i (1-based; in all-datasets mode dataset i).
    void WriteBlock(const Zephal10_Group &group, const Zephal10_Aircraft &aircraft, int i,
                    const Zephal10_Result &r);
    // Writes the aircraft block still held (also done when the writer goes).
    void Finish() { hold_.Finish(); }

private:
    Zephal_DeckHold hold_{Zephal10_DeckUnit};
    std::string lastCode_ = "      ";
    bool first_ = true;
};

// The profile identifier, type code and airspeed of a block as the deck and listing show them.
std::string Zephal10_ProfileId(const Zephal10_Group &group, int i);
char Zephal10_TypeCode(const Zephal10_Group &group, const Zephal10_Aircraft &aircraft, int i);
const char *Zephal10_TypeName(char code);
