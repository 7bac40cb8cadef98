// Zephal10R, the route build of the flight noise-data preprocessor: reads the flight input deck
// named by its argument, looks every aircraft line up in "Flight02.dat", and writes the
// noise-data deck and listing named from the argument and the comdeck file "IN". Its messages
// go to the listing and leave the exit status 0; status 2 reports a run that could not go on
// (missing files, an unreadable deck, an aircraft missing from the database).

#include "Zephal10R_Files.h"
#include "Zephal10R_Output.h"
#include "Zephal10_Noise.h"
#include "ZephalShared_Files.h"
#include "ZephalShared_Format.h"

#include <Zephal_NoiseDeckKeywords.h>
#include <fortrt.h>

#include <memory>
#include <vector>

namespace {

constexpr size_t kArgumentLength = 255;
constexpr size_t kListingNameLength = 52;
constexpr float kMaxAirspeed = 650.0f;

[[noreturn]] void fail(const std::string &message) {
    fortrt::write_record(fortrt::star, message);
    fortrt::stop(2);
}

// What the output files already there become when a run ends.
enum class Outputs {
    Replaced,       // the run succeeded: every output takes the place of its file
    KeptWhereThere, // the run failed: a file already there stays as it was; one not there is made
    KeptAll,        // nothing of the run is put in place but the listing
};

// Whether each output file was there before the run began, for Outputs::KeptWhereThere.
struct OutputUnit {
    int unit;
    bool wasThere;
};

// Closes every unit; false when an output file could not be written completely. Every output is
// first written out whole to its temporary file: when one cannot be (a full disk), none is put in
// place. Then the listing goes in place, and the noise-data deck and the comdeck file as `outputs`
// says, so that a failed run leaves the files already there as they were.
bool closeAll(const std::vector<OutputUnit> &decks, Outputs outputs) {
    bool written = true;
    for (int u : {Zephal_ListingUnit, Zephal10R_DeckUnit, Zephal10R_ComdeckUnit})
        if (!fortrt::replacement_name(u).empty() && fortrt::flush(fortrt::iostat, u) != fortrt::OK) {
            const fortrt::IoError &e = fortrt::last_error();
            fortrt::write_record(fortrt::star,
                                 " ERROR: THE FILE " + e.file + " COULD NOT BE WRITTEN (" + e.detail + ").");
            written = false;
        }
    if (written)
        written = Zephal_CloseWrite(Zephal_ListingUnit);
    else
        fortrt::abandon_replacement(Zephal_ListingUnit);
    for (const OutputUnit &d : decks) {
        const bool keep =
            !written || outputs == Outputs::KeptAll || (outputs == Outputs::KeptWhereThere && d.wasThere);
        if (keep)
            fortrt::abandon_replacement(d.unit);
        else
            written = Zephal_CloseWrite(d.unit) && written;
    }
    for (int u : {Zephal_InputUnit, Zephal_DatabaseUnit})
        fortrt::close(fortrt::iostat, u);
    return written;
}

void airspeedMessage(const Zephal10_Group &g, const Zephal10_PowerSetting &ps, Zephal_Report &report) {
    report.Line("\f    FOR AIRCRAFT CODE: " + g.code + ", POWER SETTING: " + Zephal_A(ps.psText, 5) + " " +
                Zephal_A(g.units, 6) + ", REFERENCE OPC: " + ps.referenceOpc);
    report.Line("    WARNING --- DATA WILL BE OMITTED FOR THIS POWER SETTING.");
    report.Line("    PROGRAM CANNOT EXTRAPOLATE TO SUPERSONIC AIRSPEEDS.");
    report.Line("    THE REQUESTED AIRSPEED IS " + Zephal_F(ps.airspeed, 5, 1) + " KNOTS");
}

// Returns false when a record of the input deck could not be read. missingCode receives the
// first aircraft code that the database does not hold.
bool run(Zephal_DeckHold &deck, Zephal_Report &report, std::string &missingCode, int &requested) {
    std::string date;
    if (const Zephal10R_Read st = Zephal10R_ReadDate(date, report); st != Zephal10R_Read::Ok)
        return st == Zephal10R_Read::End;
    auto line = std::make_unique<Zephal10R_Line>();
    auto aircraft = std::make_unique<Zephal10_Aircraft>();
    auto results = std::make_unique<Zephal10_GroupResults>();
    std::string units(10, ' ');
    std::string prevCode = "      ", prevUnits = units;
    bool prevOk = false;
    for (;;) {
        Zephal10_Group &g = line->group;
        Zephal10_Aircraft &a = *aircraft;
        const Zephal10R_Read st = Zephal10R_ReadLine(*line, units, report);
        if (st != Zephal10R_Read::Ok)
            return st == Zephal10R_Read::End;
        ++requested;
        for (int i = 1; i <= g.nps; ++i) {
            Zephal10_PowerSetting &ps = g.ps[i];
            if (ps.referenceOpc == "  ")
                ps.referenceOpc = std::to_string(80 + i);
            if (ps.airspeed > kMaxAirspeed)
                airspeedMessage(g, ps, report);
        }
        const bool reuse = prevOk && g.code == prevCode && g.units == prevUnits;
        prevCode = g.code;
        prevUnits = g.units;
        if (!reuse) {
            const std::string code = g.code;
            bool notFound = false;
            prevOk = Zephal10R_ReadAircraft(
                g, a, [&](const Zephal10_Aircraft &first) { Zephal10R_WriteHeader(deck, first, code); },
                notFound, report);
            if (!prevOk) {
                if (notFound && missingCode.empty())
                    missingCode = g.code;
                continue;
            }
            Zephal10_PrepareSpectra(a);
        } else if (g.allDatasets()) {
            g.units = a.ds[1].units;
        }
        for (int k = 1; k <= a.nds; ++k)
            a.ds[k].needed = false;
        results->count = g.allDatasets() ? a.nds : g.nps;
        for (int i = 1; i <= results->count; ++i) {
            if (!g.allDatasets() && g.ps[i].airspeed > kMaxAirspeed) {
                results->r[i] = Zephal10_Result{};
                continue;
            }
            Zephal10_ChooseReference(g, a, i, results->r[i], report);
        }
        if (!Zephal10_ComputeTables(g, a, report))
            continue;
        for (int i = 1; i <= results->count; ++i) {
            Zephal10_Result &r = results->r[i];
            if (r.status < 0)
                continue;
            Zephal10_Interpolate(g, a, r);
            Zephal10R_WriteBlock(deck, date, g, a, i, r);
        }
        Zephal10R_WriteSummary(date, g, a, *results, report);
    }
}

} // namespace

int main(int argc, char **argv) {
    fortrt::init(argc, argv);
    if (fortrt::nargs() < 2)
        fail(" ERROR: Zephal10R" + std::string(Zephal_ExeSuffix) + " NEEDS THE INPUT DECK AS ITS ARGUMENT.");
    std::string input = fortrt::getarg(1);
    input.erase(input.find_last_not_of(' ') + 1);
    if (input.size() > kArgumentLength)
        fail(" ERROR: THE INPUT DECK NAME IS LONGER THAN 255 CHARACTERS: " + input);
    const std::string base = input.size() < 3 ? std::string() : input.substr(0, input.size() - 3);
    const std::string deckName = base + "o10", listing = base + "l10";
    if (listing.size() > kListingNameLength)
        fail(" ERROR: THE LISTING FILE NAME WOULD BE LONGER THAN 52 CHARACTERS: " + listing);
    if (!Zephal_OpenExisting(Zephal_InputUnit, input))
        fail(" ERROR: THE INPUT DECK " + input + " CANNOT BE OPENED.");
    const std::vector<OutputUnit> decks{{Zephal10R_DeckUnit, fortrt::inquire_exists(deckName)},
                                        {Zephal10R_ComdeckUnit, fortrt::inquire_exists("IN")}};
    if (!Zephal_OpenWrite(Zephal10R_ComdeckUnit, "IN"))
        fail(" ERROR: THE COMDECK FILE IN CANNOT BE WRITTEN.");
    if (!Zephal_OpenWrite(Zephal10R_DeckUnit, deckName))
        fail(" ERROR: THE NOISE-DATA DECK " + deckName + " CANNOT BE WRITTEN.");
    fortrt::write_record(Zephal10R_DeckUnit, Zephal_NoiseDeckKeywords::FlightNoise);
    if (!Zephal_OpenExisting(Zephal_DatabaseUnit, Zephal10R_Database))
        fail(std::string(" ERROR: THE FLIGHT NOISE DATABASE ") + Zephal10R_Database + " CANNOT BE OPENED.");
    if (!Zephal_OpenWrite(Zephal_ListingUnit, listing))
        fail(" ERROR: THE LISTING " + listing + " CANNOT BE WRITTEN.");
    Zephal_ListingReport report;
    Zephal_DeckHold deck(Zephal10R_DeckUnit);
    bool ok = true;
    std::string missingCode;
    int requested = 0;
    // A deck cut short or in another encoding is refused before anything is computed from it, and
    // the noise-data deck and the comdeck file already there stay as they were: only the listing,
    // which says why, is written.
    if (!Zephal_DeckWhole(Zephal10R_LastFieldEnd, report)) {
        closeAll(decks, Outputs::KeptAll);
        fail(" ERROR: THE INPUT DECK " + input + " COULD NOT BE READ; SEE THE LISTING " + listing + ".");
    }
    try {
        ok = run(deck, report, missingCode, requested);
    } catch (const Zephal10R_MissingAircraft &missing) {
        deck.Finish();
        report.Line("\f ERROR: AIRCRAFT CODE " + missing.code + " IS NOT IN THE FLIGHT NOISE DATABASE " +
                    Zephal10R_Database + "; THE RUN CANNOT GO ON.");
        closeAll(decks, Outputs::KeptWhereThere);
        fail(" ERROR: AIRCRAFT CODE " + missing.code + " IS NOT IN " + Zephal10R_Database + ".");
    }
    deck.Finish();
    const bool succeeded = ok && requested > 0 && missingCode.empty();
    if (!closeAll(decks, succeeded ? Outputs::Replaced : Outputs::KeptWhereThere) && succeeded)
        fail(" ERROR: THE OUTPUT FILES OF " + input + " COULD NOT BE WRITTEN.");
    if (!ok)
        fail(" ERROR: THE INPUT DECK " + input + " COULD NOT BE READ; SEE THE LISTING " + listing + ".");
    if (requested == 0)
        fail(Zephal_NoAircraftText);
    // An aircraft without data leaves no block in the deck: the run has failed, not succeeded.
    if (!missingCode.empty())
        fail(" ERROR: AIRCRAFT CODE " + missingCode + " IS NOT IN " + Zephal10R_Database + ".");
    return 0;
}
