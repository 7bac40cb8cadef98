/*
 * Turns the set values stored for one specific point into levels, appends them to the run's
 * contributor list and then ranks the whole list, including whatever was already in it.
 */
#include "RIV_SpecificPoints.h"

#include <cmath>

#include "RIV_Io.h"

namespace rivvel {

void SPECPTRES(Run &run, int k) {
    const PlaceResult &pr = run.pointResults[k - 1];
    for (int j = 1; j <= static_cast<int>(run.moaSets.size()) && j <= MaxSetSlots; ++j) {
        const MoaSet &set = run.moaSets[j - 1];
        Contributor c;
        c.level = 10.0 * std::log10(pr.set[j]);
        // A negative value gives NaN, which compares false with everything and would upset the
        // ranking; zero already gives minus infinity.
        if (std::isnan(c.level))
            c.level = -HUGE_VAL;
        // The first area stands for the whole set; number 0 means it is not linked, and the name
        // stays blank.
        if (set.AreaCount() > 0 && set.areaNums[0] >= 1)
            c.airspace = run.areas[set.areaNums[0] - 1].name;
        else
            c.airspace = Pad("", NameWidth);
        c.mission = set.MissionCount() > 0 ? set.missionNames[0] : Pad("", NameWidth);
        if (set.MissionCount() > 0 && set.missionNums[0] >= 1)
            c.aircraft = Pad(run.missions[set.missionNums[0] - 1].aircraft, 10);
        else
            c.aircraft = Pad("", 10);
        run.contributors.push_back(std::move(c));
    }
    // Selection sort, loudest first; a later entry replaces the best only when strictly louder, so
    // equal levels keep their order.
    std::vector<Contributor> &list = run.contributors;
    for (std::size_t p = 0; p + 1 < list.size(); ++p) {
        std::size_t best = p;
        for (std::size_t q = p + 1; q < list.size(); ++q)
            if (list[q].level > list[best].level)
                best = q;
        if (best != p)
            std::swap(list[p], list[best]);
    }
}

} // namespace rivvel
