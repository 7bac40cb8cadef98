// Zephal10, the flight noise-data preprocessor: reads the flight input deck, looks every aircraft
// group up in the flight noise database, and writes the "FLIGHTNOISE" noise-data deck and the
// listing. Exit status 0 without errors, 1 with errors that the listing reports as "ERROR"
// lines, 2 with errors that only its other messages report.

#include "Zephal10_CivilMerge.h"
#include "Zephal10_Database.h"
#include "Zephal10_Deck.h"
#include "Zephal10_InputDeck.h"
#include "Zephal10_Listing.h"
#include "Zephal10_Noise.h"
#include "ZephalShared_Files.h"
#include "ZephalShared_Format.h"

#include <fortrt.h>

#include <memory>

namespace {

// The civil special-case database is looked for in the flight database's folder.
std::string civilDatabase(const std::string &database) {
    const size_t slash = database.find_last_of("\\/");
    if (slash == std::string::npos)
        return "INM10SEL.DAT";
    return Zephal_A(database.substr(0, slash + 1) + "INM10SEL.DAT", 30);
}

std::string trimmed(const std::string &s) {
    const size_t e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

void run(const Zephal_Setup &files, Zephal_Report &report) {
    Zephal10_Deck deck;
    deck.WriteStart();
    Zephal10_Header header;
    if (!Zephal10_ReadHeader(header, report))
        return;
    // Large tables: kept off the stack and reused from group to group.
    auto group = std::make_unique<Zephal10_Group>();
    auto aircraft = std::make_unique<Zephal10_Aircraft>();
    auto results = std::make_unique<Zephal10_GroupResults>();
    std::string prevCode = "      ", prevUnits = std::string(10, ' ');
    bool prevReadOk = false;
    for (int requested = 0;; ++requested) {
        Zephal10_Group &g = *group;
        Zephal10_Aircraft &a = *aircraft;
        const Zephal10_GroupRead st = Zephal10_ReadGroup(g, report);
        if (st == Zephal10_GroupRead::End && requested == 0)
            Zephal_NoAircraftRequested(report);
        if (st != Zephal10_GroupRead::Ok)
            break;
        const std::string inputUnits = g.units;
        const bool reuse = prevReadOk && g.code == prevCode && inputUnits == prevUnits;
        prevCode = g.code;
        prevUnits = inputUnits;
        if (!reuse) {
            prevReadOk = Zephal10_ReadAircraft(trimmed(files.database), g, a, report);
            if (!prevReadOk)
                continue;
        } else if (g.allDatasets() && inputUnits.find_first_not_of(' ') == std::string::npos) {
            g.units = a.ds[1].units;
        }
        if (Zephal10_UsesCivilData(g, a)) {
            prevReadOk = false; // the civil merge replaces the tables: read again next time
            if (!Zephal10_MergeCivilData(trimmed(civilDatabase(files.database)), g, a, report))
                continue;
        } else {
            Zephal10_PrepareSpectra(a);
        }
        for (int k = 1; k <= a.nds; ++k)
            a.ds[k].needed = false;
        results->count = g.allDatasets() ? a.nds : g.nps;
        for (int i = 1; i <= results->count; ++i)
            Zephal10_ChooseReference(g, a, i, results->r[i], report);
        if (header.fullListing)
            Zephal10_WriteCover(header, g, a, report);
        if (!g.civil && !Zephal10_ComputeTables(g, a, report))
            continue;
        for (int i = 1; i <= results->count; ++i) {
            Zephal10_Result &r = results->r[i];
            if (r.status < 0)
                continue;
            Zephal10_Interpolate(g, a, r);
            if (header.fullListing)
                Zephal10_WriteSettingPages(header, g, a, i, r, report);
            if (header.writeDeck)
                deck.WriteBlock(g, a, i, r);
        }
        Zephal10_WriteSummary(header, g, a, *results, report);
    }
    deck.Finish();
}

} // namespace

int main(int argc, char **argv) {
    return Zephal_Main(argc, argv, "Flight",
                       Zephal_Setup{"..\\TEMP\\FLIGHT.INP", "..\\TEMP\\ZEPHL109.OUT", "..\\TEMP\\FLIGHT.OUT",
                                    "FLIGHT01.DAT", Zephal10_DeckUnit, "ZEPHL109", Zephal10_LastFieldEnd},
                       run);
}
