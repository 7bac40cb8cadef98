/*
 * Builds the noise deck as text records: a start keyword, aircraft headers with their
 * power-setting entries, and an end keyword. WriteStart must come first and WriteEnd last, because
 * WriteEnd also finishes the block still held. In between, WRDECK is called for a position with
 * attenuation case 1 before case 2, since only case 1 writes the setting line that the tables of
 * both cases belong to.
 */
#include "Zephal11_Deck.h"

#include <Zephal_NoiseDeckKeywords.h>
#include <fortrt.h>

// An index of 0 means no dataset on that side. A position with both indexes at 0 gives 20 blanks
// too, as an interpolated one does.
std::string Zephal11_PowerDescription(const Zephal11_Aircraft &a, const Zephal11_Pairs &pairs, int pos) {
    const int k1 = pairs.first[pos], k2 = pairs.second[pos];
    if (k1 > 0 && k2 == 0)
        return a.ds[k1].powerDesc;
    if (k2 > 0 && k1 == 0)
        return a.ds[k2].powerDesc;
    return std::string(20, ' ');
}

void Zephal11_Deck::WriteStart() {
    fortrt::write_record(Zephal11_DeckUnit, Zephal_NoiseDeckKeywords::StaticNoise);
}

void Zephal11_Deck::WriteEnd() {
    hold_.Finish();
    fortrt::write_record(Zephal11_DeckUnit, Zephal_NoiseDeckKeywords::EndNoise);
}

void Zephal11_Deck::WRDECK(const Zephal11_Profile &p, const Zephal11_Aircraft &a, const Zephal11_Pairs &pairs,
                           int pos, int attenuationCase, Zephal11_Tables &t) {
    using fortrt::chars;
    static const fortrt::Format h1("(17X,'STATIC AIRCRAFT ID: ','R',A6)");
    static const fortrt::Format h2("(15X,'STATIC AIRCRAFT NAME: ',A20)");
    static const fortrt::Format h3("(24X,'ENGINE NAME: ',A20)");
    static const fortrt::Format h4("(11X,'NOISE SUPPRESSION SYSTEM: ',A14)");
    static const fortrt::Format h5("(18X,'NUMBER OF ENGINES: ',I1)");
    static const fortrt::Format h6("(1X,'MEASURED STATIC NOISE DATA UPDATED: ',A11)");
    static const fortrt::Format h7("(8X,'SOURCE OF STATIC NOISE DATA: ',A12)");
    static const fortrt::Format h10(
        "('PROFILE ID',3X,'INTERPOLATION TYPE',4X,'POWER SETTING',6X,'POWER DESCRIPTION')");
    static const fortrt::Format setting("(A9,9X,A8,7X,F9.2,1X,A10,1X,A20)");
    static const fortrt::Format title1("(A10,3X,'WITH EXCESS SOUND ATTENUATION')");
    static const fortrt::Format title2("(A10,3X,'WITHOUT EXCESS SOUND ATTENUATION')");
    static const fortrt::Format heads("(1X,'Distance',51X,'Angle (Degrees)')");
    static const fortrt::Format angles("(3X,'(ft)',1X,19I6)");
    static const fortrt::Format row("(2X,I5,2X,19F6.1)");
    static const int kAngles[Zephal11_NumAngles] = {0,   10,  20,  30,  40,  50,  60,  70,  80, 90,
                                                    100, 110, 120, 130, 140, 150, 160, 170, 180};
    using fortrt::format;
    const int i = pairs.order[pos];

    // Consecutive profiles of one code share a header; a code that comes back after another one
    // starts a new block. Dataset 1 supplies the names for the whole aircraft.
    if (p.code != lastCode_) {
        lastCode_ = p.code;
        const Zephal11_Dataset &d1 = a.ds[1];
        hold_.StartBlock({format(h1, chars(p.code, 6)), format(h2, chars(d1.aircraftName, 20)),
                          format(h3, chars(d1.engine, 20)), format(h4, chars(d1.suppressor, 14)),
                          format(h5, a.engines), format(h6, chars(d1.date, 11)),
                          format(h7, chars(d1.source, 12))},
                         {" ", format(h10)});
    }
    std::string block;
    const auto add = [&block](const std::string &record) {
        if (!block.empty())
            block += '\n';
        block += record;
    };
    if (attenuationCase == 1) {
        // A flag other than F, a blank included, is written as VARIABLE.
        add(" ");
        add(format(setting, chars(p.s[i].id, 9), chars(p.s[i].flag == 'F' ? "FIXED" : "VARIABLE", 8),
                   p.s[i].value, chars(p.units, 10), chars(Zephal11_PowerDescription(a, pairs, pos), 20)));
    }
    // The row of labels follows the attenuation case and the column follows the table, so case 2
    // with m = 1 prints PNLTX PNdB. The case must be 1 or 2.
    Zephal11_Grid *tables[2] = {&t.AL, &t.PNLT};
    const char *labels[2][2] = {{"ALM dBA", "PNLT PNdB"}, {"ALMX dBA", "PNLTX PNdB"}};
    const auto &nominal = Zephal_NominalDistances();
    for (int m = 0; m < 2; ++m) {
        Zephal11_Grid &g = *tables[m];
        add(" ");
        add(format(attenuationCase == 1 ? title1 : title2, chars(labels[attenuationCase - 1][m], 10)));
        add(format(heads));
        add(format(angles, kAngles));
        float values[Zephal11_NumAngles];
        for (int n = 1; n <= Zephal_NumDistances; ++n) {
            for (int ang = 1; ang <= Zephal11_NumAngles; ++ang) {
                // F6.1 has six columns, enough for -990.0 but not for -1000.0, which would print
                // as asterisks. The caller's table is changed, so whatever reads it later sees the
                // raised level.
                if (g[ang][n] < -990.0f)
                    g[ang][n] = -990.0f;
                values[ang - 1] = g[ang][n];
            }
            add(format(row, nominal[n], values));
        }
    }
    // The second attenuation case's tables belong to the setting written with the first.
    hold_.AddEntry(block, attenuationCase != 1);
}
