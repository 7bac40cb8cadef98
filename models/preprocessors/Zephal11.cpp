// Zephal11, the static (run-up) noise-data preprocessor: reads the static input deck, looks
// every profile's aircraft up in the static noise database, and writes the "STATICNOISE" ...
// "ENDNOISE" noise-data deck and the listing. Exit status 0 without errors, 1 with errors that
// the listing reports as "ERROR" lines, 2 with errors that only its other messages report.

#include "Zephal11_Database.h"
#include "Zephal11_Deck.h"
#include "Zephal11_InputDeck.h"
#include "Zephal11_Listing.h"
#include "Zephal11_Matching.h"
#include "Zephal11_Propagation.h"
#include "ZephalShared_Files.h"

#include <fortrt.h>

#include <memory>

namespace {

// One instance serves every profile of the run, so the aircraft and the profile code outlive a
// loop pass; the "***" request relies on that.
struct Work {
    Zephal11_Profile profile;
    Zephal11_Aircraft aircraft;
    Zephal11_Pairs pairs;
    Zephal11_Tables slot[3]; // 1 and 2: the datasets of a pair; 0: the interpolated result
};

void run(const Zephal_Setup &files, Zephal_Report &report) {
    Zephal11_Deck deck;
    deck.WriteStart();
    Zephal11_Header header;
    if (!Zephal11_ReadHeader(header)) {
        report.Line("");
        report.ErrorLine(" ZEPHAL11 INPUT FILE EMPTY");
        deck.WriteEnd();
        return;
    }
    auto work = std::make_unique<Work>();
    Zephal11_Profile &p = work->profile;
    Zephal11_Aircraft &a = work->aircraft;
    Zephal11_Pairs &pairs = work->pairs;
    bool loaded = false;
    bool firstTitle = true;
    for (int requested = 0;; ++requested) {
        for (auto &s : p.s)
            s = Zephal11_Setting{std::string(9, ' '), 0.0f, 'V'};
        // Saved before the read replaces the code, because "***" stands for the aircraft of the
        // preceding profile.
        const std::string previous = p.code;
        Zephal11_RDPROF(p, report);
        if (p.code == "*     ") {
            if (requested == 0)
                Zephal_NoAircraftRequested(report);
            break;
        }
        bool reuse = false;
        if (p.code == "***   ") {
            p.code = previous;
            // The loaded datasets serve again only if they hold at least as many fixed ones as
            // this profile asks for. After a profile with settings but no fixed ones, nfixdb is 0,
            // so a "***" profile with nfix 1 fails 0 >= 1 and reloads.
            reuse = loaded && a.code == p.code && a.nfixdb >= p.nfix;
        }
        if (!reuse) {
            // Cleared before the attempt because a failed load can already have set a.code to the
            // requested code; without this a following "***" would take the emptied aircraft as
            // reusable.
            loaded = false;
            if (Zephal11_LoadAircraft(files.database, p, a, report) > 0)
                continue;
            loaded = true;
        }
        // Without settings the datasets themselves are the results. A ranking failure skips only
        // this profile: loaded stays true, so a later "***" can still use the datasets.
        if (p.nps <= 0)
            Zephal11_AllDatasets(p, a, pairs);
        else if (Zephal11_RANK(p, a, pairs, report) > 0)
            continue;

        if (header.option1 == 'Y') {
            Zephal11_TITLE(header, p, a, firstTitle, report);
            firstTitle = false;
        }
        Zephal11_IOSUM(header, p, a, pairs, report);
        // Must precede the spectrum pages and the propagation, since both work from the levels in
        // a.
        Zephal11_ApplyDeln(p, a, pairs);
        int page = 0;
        // Option 1 has three outcomes: 'N' drops these pages and the angle plots, 'Y' adds the
        // title and result tables, and any other value gives pages and plots alone.
        if (header.option1 != 'N')
            for (int k = 1; k <= a.nopc; ++k)
                if (Zephal11_InUse(pairs, k))
                    Zephal11_SpectrumPage(header, p, a, k, page, report);
        page = 0;
        for (int pos = 1; pos <= pairs.n; ++pos) {
            const int k1 = pairs.first[pos], k2 = pairs.second[pos];
            if (k1 == 0 && k2 == 0)
                continue;
            for (int c = 1; c <= header.cases(); ++c) {
                ++page;
                if (k1 > 0)
                    Zephal11_PROPAG(p, a, k1, c, work->slot[1]);
                if (k2 > 0)
                    Zephal11_PROPAG(p, a, k2, c, work->slot[2]);
                // With datasets 3 and 0 the result is slot 1, with 0 and 4 it is slot 2, both used
                // as propagated; with 3 and 4 it becomes slot 0, interpolated to the setting's
                // value.
                Zephal11_Tables *result = &work->slot[k1 > 0 ? 1 : 2];
                if (k1 > 0 && k2 > 0) {
                    Zephal11_Interpolate(work->slot[1], work->slot[2], pairs.ps[k1], pairs.ps[k2],
                                         p.s[pairs.order[pos]].value, header.option1 == 'Y', work->slot[0]);
                    result = &work->slot[0];
                }
                if (header.option2 != 'N')
                    deck.WRDECK(p, a, pairs, pos, c, *result);
                if (header.option1 == 'Y')
                    Zephal11_ResultTables(header, p, a, pairs, pos, c, *result, page, report);
                if (header.option1 != 'N')
                    Zephal11_ANGPLT(header, p, a, pairs, pos, c, *result, page, report);
            }
        }
    }
    deck.WriteEnd();
}

} // namespace

int main(int argc, char **argv) {
    return Zephal_Main(argc, argv, "Static",
                       Zephal_Setup{"..\\TEMP\\STATIC.INP", "..\\TEMP\\ZEPHL115.OUT", "..\\TEMP\\STATIC.OUT",
                                    "STATIC01.DAT", Zephal11_DeckUnit, "ZEPHL115", Zephal11_LastFieldEnd},
                       run);
}
