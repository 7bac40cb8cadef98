// The avoidance area page through the editor's panes: the radius takes 1 ft and refuses 0, the
// area keeping its value, and a ceiling entered above mean sea level is saved and shown again so.
#include "DravikPageTestSupport.h"

#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"

#include "KVF_StringListDropdownGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pagetest;

namespace {

KV_UID &AreaId() {
    static KV_UID id;
    return id;
}

// Usable once AddArea has stored the id in the editor's process, so the steps call it while they
// run.
Dravik_Chunk_AvoidanceArea &Area() {
    return *Dravik_GetAvoidanceArea(AreaId(), *Dravik_GetCurrentCase());
}

// An area of radius 1000 m and ceiling 3000 m AGL in a Rivvel case with long distances in feet.
void AddArea(Dravik_Case &c) {
    Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel));
    Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(c);
    // A local category is made from the metrics' own, changed and then set back. The radius test
    // depends on it: the "1" typed there means 0.3048 m only while long distances default to feet.
    KVPU_PhysicalUnitsCategory feet(metrics->GetUnits_LongDistance(),
                                    KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    feet.SetDefaultUnits("ft");
    metrics->SetUnits_LongDistance(feet);
    Dravik_Chunk_AvoidanceArea *area = Dravik_AddAvoidanceArea(c);
    area->SetInstanceName("School");
    area->SetRadius(1000);
    // Starts above ground level, so that the MSL found by the ceiling test can only come from the
    // change made on the page.
    area->SetCeiling(Dravik_Altitude(3000, Dravik_AltitudeReference_AGL));
    AreaId() = area->GetInstanceId();
}

// AreaId() is read inside the returned step, when it runs. Read while the list of steps is put
// together, it would still be the default id, as AddArea has not run by then.
Step GoToArea() {
    return [] {
        Dravik_GoToView(Dravik_ViewId(Dravik_GetAvoidanceAreaChunkTypeId(), AreaId()));
        KeepGoing();
    };
}

} // namespace

TEST(AvoidanceAreaPage, RadiusTakesOneFootAndRefusesZero) {
    RUN_IN_A_FRESH_PROCESS();
    const auto number = [] {
        auto *input = Find<KVPUxKVF_ValueWithUnitsInputGlyph>("&Radius");
        return input ? input->GetNumberInput() : nullptr;
    };
    const auto field = [number] { return static_cast<KVF_TextEditGlyph *>(number()); };
    // Zero is typed first, while the area holds 1000 m, and then 1 ft, which is stored as 0.3048
    // m. Rounding to four decimals keeps that value whole; two would turn it into 0.3.
    const Steps steps = Then({GoToArea(), Idle()},
                             RefuseThenAccept(
                                 field, [] { return std::string("0"); }, [] { return std::string("1"); },
                                 [] { return std::round(Area().GetRadius() * 10000) / 10000; }));
    EXPECT_EXIT(RunEditor(AddArea, Dravik_ViewId(), steps), ::testing::ExitedWithCode(0),
                "refused;kept;accepted;holds 0.3048;");
}

TEST(AvoidanceAreaPage, CeilingAboveSeaLevelComesBackAboveSeaLevel) {
    RUN_IN_A_FRESH_PROCESS();
    // Looked up on each call, because the test leaves the page and comes back, and the second use
    // has to find the input of the page shown then.
    const auto ceiling = [] { return Find<Dravik_AltitudeInputGlyph>("Ce&iling"); };
    const Steps steps = {GoToArea(),
                         Idle(),
                         [ceiling] {
                             // The value is set before the notification goes out, so that whatever
                             // answers it reads MSL and not the earlier AGL.
                             ceiling()->GetReferenceDropdown()->SetValue("MSL");
                             ceiling()->GetReferenceDropdown()->DispatchControlChangeNotification();
                             KeepGoing();
                         },
                         Idle(),
                         Idle(),
                         [] {
                             // Leaves the area's page, so that the reference noted at the end is
                             // read after the page has been entered again and not straight after
                             // it was set.
                             Dravik_GoToView(Dravik_ViewId());
                             KeepGoing();
                         },
                         GoToArea(),
                         Idle(),
                         [ceiling] {
                             // Compares both ends, the chunk's altitude and the drop-down's text.
                             // The magnitude stays 3000: changing the reference relabels the
                             // number and does not convert it.
                             const Dravik_Altitude stored = Area().GetCeiling();
                             Note("stored " + Num(stored.GetMagnitude()) + " " +
                                  Str(Dravik_AltitudeReferenceToName(stored.GetReference())) + " shown " +
                                  Str(ceiling()->GetReferenceDropdown()->GetValue()));
                             KeepGoing();
                         }};
    EXPECT_EXIT(RunEditor(AddArea, Dravik_ViewId(), steps), ::testing::ExitedWithCode(0),
                "stored 3000 MSL shown MSL;");
}
