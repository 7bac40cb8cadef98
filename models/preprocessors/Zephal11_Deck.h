#pragma once
// Writer of the static noise-data deck: "STATICNOISE", an aircraft header per block of profiles
// of one aircraft code, per power setting and attenuation case the A-weighted level and PNLT
// tables over 19 angles and 22 distances, and "ENDNOISE". A header's power-setting count is the
// number of settings written under it (the airfield model reads that many), so each aircraft
// block is held until the next header or the end.

#include "Zephal11_Data.h"
#include "ZephalShared_Deck.h"
#include "ZephalShared_Files.h"

#include <string>

inline constexpr int Zephal11_DeckUnit = 2;

class Zephal11_Deck {
public:
    void WriteStart();
    void WriteEnd();
    // WRDECK: the block of position pos for one attenuation case. Levels below -990 are set to
    // -990 in the tables as well.
    void WRDECK(const Zephal11_Profile &profile, const Zephal11_Aircraft &aircraft,
                const Zephal11_Pairs &pairs, int pos, int attenuationCase, Zephal11_Tables &tables);

private:
    Zephal_DeckHold hold_{Zephal11_DeckUnit};
    std::string lastCode_ = "      ";
};

// The power description of a position: its single dataset's, or blanks when interpolated.
std::string Zephal11_PowerDescription(const Zephal11_Aircraft &aircraft, const Zephal11_Pairs &pairs,
                                      int pos);
