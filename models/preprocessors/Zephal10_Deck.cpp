/*
 * Formats the computed results as fixed-column text and hands them to a holder that keeps each
 * aircraft's header and blocks together until they are complete. WriteStart writes to the unit
 * directly, so it has to come before the first block. The small functions ahead of the writer
 * choose between requested power settings and, in all-datasets mode, the datasets themselves.
 */
#include "Zephal10_Deck.h"

#include "ZephalShared_Format.h"

#include <Zephal_NoiseDeckKeywords.h>
#include <fortrt.h>

std::string Zephal10_ProfileId(const Zephal10_Group &g, int i) {
    if (!g.allDatasets())
        return g.ps[i].profileId;
    // Dataset 7 gives F, the six-character code and 07, which fills the nine columns of the
    // identifier.
    return "F" + g.code + (i < 10 ? "0" : "") + std::to_string(i);
}

char Zephal10_TypeCode(const Zephal10_Group &g, const Zephal10_Aircraft &a, int i) {
    return g.allDatasets() ? a.ds[i].type : g.ps[i].type;
}

// Any code other than F or P is shown as variable.
const char *Zephal10_TypeName(char code) {
    if (code == 'F')
        return "FIXED";
    if (code == 'P')
        return "PARALLEL";
    return "VARIABLE";
}

void Zephal10_Deck::WriteStart() {
    fortrt::write_record(Zephal10_DeckUnit, Zephal_NoiseDeckKeywords::FlightNoise);
}

void Zephal10_Deck::WriteBlock(const Zephal10_Group &g, const Zephal10_Aircraft &a, int i,
                               const Zephal10_Result &r) {
    using fortrt::chars;
    static const fortrt::Format h1("(17X,'FLIGHT AIRCRAFT ID: F',A6)");
    static const fortrt::Format h2("(15X,'FLIGHT AIRCRAFT NAME: ',A20)");
    static const fortrt::Format h3("(24X,'ENGINE NAME: ',A20)");
    static const fortrt::Format h4("(18X,'NUMBER OF ENGINES: ',I1)");
    static const fortrt::Format h5("(' MEASURED FLIGHT NOISE DATA UPDATED: ',A11)");
    static const fortrt::Format h6("(8X,'SOURCE OF FLIGHT NOISE DATA: ',A12)");
    static const fortrt::Format h8(
        "(/,'PROFILE ID   INTERPOLATION TYPE    POWER SETTING    SPEED (KNOTS)   POWER DESCRIPTION')");
    static const fortrt::Format b1("(/,A9,9X,A8,6X,F9.2,1X,A10,5X,I3,8X,A20,/)");
    static const fortrt::Format b2(
        "(' Distance    SEL (dB)      EPNL (EPNdB)      ALM (dBA)',5X,'PNLT (PNdB)')");
    static const fortrt::Format b3(
        "('   (ft)     A-G    G-G      A-G    G-G      A-G',4X,'G-G      A-G    G-G')");
    static const fortrt::Format row("(2X,I5,4(2X,2F7.1))");
    using fortrt::format;

    // The first_ flag gives the first group its header even if its code equals the blank initial
    // value of lastCode_. Later groups with the same code in a row add their blocks under the same
    // header.
    if (first_ || g.code != lastCode_) {
        first_ = false;
        lastCode_ = g.code;
        // The count of power settings is known only after the last block, so the header goes over
        // in two parts.
        hold_.StartBlock({format(h1, chars(g.code, 6)), format(h2, chars(a.name, 20)),
                          format(h3, chars(a.engine, 20)), format(h4, a.engines),
                          format(h5, chars(a.date, 11)), format(h6, chars(a.source, 12))},
                         {format(h8)});
    }
    const long speed = Zephal_Round(r.airspeed);
    std::string block = format(b1, chars(Zephal10_ProfileId(g, i), 9),
                               chars(Zephal10_TypeName(Zephal10_TypeCode(g, a, i)), 8), r.ps,
                               chars(g.units, 10), static_cast<int>(speed), chars(r.powerDesc, 20));
    block += '\n' + format(b2) + '\n' + format(b3);
    const auto &nominal = Zephal_NominalDistances();
    const Zephal10_Table &ag = r.table[Zephal10_AirToGround];
    const Zephal10_Table &gg = r.table[Zephal10_GroundToGround];
    // The printed distances are the nominal ones. The eight levels must keep the order of the two
    // heading lines: air path before ground path for each metric. A row is 2 + 5 + 4 * 16 = 71
    // columns wide.
    for (int d = 1; d <= Zephal_NumDistances; ++d)
        block += '\n' + format(row, nominal[d], ag[Zephal10_SEL][d], gg[Zephal10_SEL][d],
                               ag[Zephal10_EPNL][d], gg[Zephal10_EPNL][d], ag[Zephal10_AL][d],
                               gg[Zephal10_AL][d], ag[Zephal10_PNLT][d], gg[Zephal10_PNLT][d]);
    hold_.AddEntry(block);
}
