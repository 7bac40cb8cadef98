// The pads' elevation rows through the editor's panes, for static and VTOL pads alike: switching to
// "Same as case reference point" disables the manual elevation, shows there the reference point's
// elevation that the run takes and keeps the manual one in the pad, switching back shows it again; the VTOL
// pad's page always ends with its note. Stored values beyond the pages' inputs (from a hand-edited or
// imported case) are shown and kept as stored until put right, and keep nobody on the page. A user's edits on
// several pages read back from the case stored as a file.
#include "DravikPageTestSupport.h"
#include "DravikTemporaryFolder.h"

#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Weather.h"

#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_FileName.h"

#include <cmath>
#include <functional>

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

// Made before any test forks its editor child, and removed when the test program ends.
const DravikTemporaryFolder SavedCases("dravik_view_controls_");

KV_UID &PadId() {
    static KV_UID id;
    return id;
}

Dravik_PadChunk &Pad() {
    return *dynamic_cast<Dravik_PadChunk *>(Dravik_GetCurrentCase()->GetChunkByInstanceId(PadId()));
}

KVF_ExclusiveAlternativeControlGroupGlyph *Method() {
    return Find<KVF_ExclusiveAlternativeControlGroupGlyph>("Ele&vation");
}

KVF_Glyph *MethodButton(int32_t index) {
    KVF_ExclusiveAlternativeControlGroupGlyph *method = Method();
    return method ? method->GetButton(index) : nullptr;
}

std::string State() {
    auto *manual = Find<KVPUxKVF_ValueWithUnitsInputGlyph>("Ele&vation");
    return "method " + std::to_string(int(Pad().GetElevationMethod())) + " manual " +
           Num(Pad().GetElevation_Manual()) + " input " + (manual && manual->IsEnabled() ? "on " : "off ") +
           (manual ? Str(manual->GetNumberInput()->GetText()) : "?");
}

} // namespace

TEST(PadPages, TheManualElevationSurvivesSwitchesOfTheMethod) {
    RUN_IN_A_FRESH_PROCESS();
    for (KV_UID (*type)() : {Dravik_GetStaticPadChunkTypeId, Dravik_GetVTOLPadChunkTypeId}) {
        static KV_UID (*padType)();
        padType = type;
        const auto note = [] {
            Note(State());
            KeepGoing();
        };
        EXPECT_EXIT(
            RunEditor(
                [](Dravik_Case &c) {
                    // Kaldo is one of the models that use VTOL pads.
                    Dravik_GetSite(c)->SetNoiseModels(
                        Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Kaldo));
                    auto *pad = dynamic_cast<Dravik_PadChunk *>(c.AddChunk(padType(), KV_UID()));
                    pad->SetInstanceName("PAD");
                    pad->SetElevationMethod(Dravik_PadChunk::ElevationMethod_Manual);
                    // 100 ft, and the reference point at 28 m.
                    pad->SetElevation_Manual(30.48);
                    Dravik_GetSite(c)->SetReferencePointElevation(28);
                    PadId() = pad->GetInstanceId();
                },
                Dravik_ViewId(),
                {[] {
                     Dravik_GoToView(Dravik_ViewId(padType(), PadId()));
                     KeepGoing();
                 },
                 Idle(), note, ClickLater([] { return MethodButton(0); }), Idle(), Idle(), note,
                 ClickLater([] { return MethodButton(1); }), Idle(), Idle(), note,
                 [] {
                     bool noted = false;
                     for (KVF_SimpleBreakingTextDisplayGlyph *t :
                          AllOnPage<KVF_SimpleBreakingTextDisplayGlyph>())
                         noted =
                             noted ||
                             Str(t->GetText())
                                     .rfind("Note: Tessam does not currently support VTOL pads.  ", 0) == 0;
                     Note(noted ? "note" : "no note");
                     KeepGoing();
                 }}),
            ::testing::ExitedWithCode(0),
            std::string("method 1 manual 30.48 input on 100;method 0 manual 30.48 input off 91.8635;"
                        "method 1 manual 30.48 input on 100;") +
                (type == Dravik_GetVTOLPadChunkTypeId ? "note;" : "no note;"));
    }
}

namespace {

// A stored value that the page's input cannot hold, as a hand-edited or imported case may have it.
struct StoredValueCase {
    const char *What;
    std::function<KV_UID(Dravik_Case &)> Store; // returns the chunk shown (null for the site)
    KV_UID (*Type)();
    const char *NameLabel, *InputLabel;
    const char *Shown;      // the input's text after loading
    const char *Correction; // typed into the input afterwards
    std::function<double()> Stored;
};

KV_UID &ShownChunk() {
    static KV_UID id;
    return id;
}

template <class T> T &Shown() {
    Dravik_Case &c = *Dravik_GetCurrentCase();
    return *dynamic_cast<T *>(
        c.GetChunkByInstanceId(ShownChunk().IsNull() ? Dravik_GetSiteChunkTypeId() : ShownChunk()));
}

// The input in the row, its number box for a value with units.
KVF_TextEditGlyph *InputIn(const std::string &label) {
    if (auto *units = Find<KVPUxKVF_ValueWithUnitsInputGlyph>(label))
        return units->GetNumberInput();
    return Find<KVF_TextEditGlyph>(label);
}

} // namespace

// Each value is shown as stored and kept through the next user action, which goes ahead with no
// refusal (a value the user did not type keeps nobody on the page), and it is taken once corrected;
// no assertion fails on the way.
TEST(PagesWithStoredValues, ValuesBeyondTheControlsAreShownKeptAndTakenOnceCorrected) {
    RUN_IN_A_FRESH_PROCESS();
    const StoredValueCase cases[] = {
        {"declination",
         [](Dravik_Case &c) {
             Dravik_GetSite(c)->SetMagneticDeclination(200);
             return KV_UID();
         },
         Dravik_GetSiteChunkTypeId, "Case &Name", "Magnetic &Declination", "200", "20",
         [] { return Shown<Dravik_Chunk_Site>().GetMagneticDeclination(); }},
        {"annual days",
         [](Dravik_Case &c) {
             Dravik_GetSite(c)->SetAnnualOperatingDays(400);
             return KV_UID();
         },
         Dravik_GetSiteChunkTypeId, "Case &Name", "&Annual Operating Days", "400", "300",
         [] { return double(Shown<Dravik_Chunk_Site>().GetAnnualOperatingDays()); }},
        {"static pad elevation",
         [](Dravik_Case &c) {
             auto *pad = Dravik_AddStaticPad(c);
             pad->SetInstanceName("PAD");
             pad->SetElevationMethod(Dravik_PadChunk::ElevationMethod_Manual);
             pad->SetElevation_Manual(60960); // 200,000 ft
             return pad->GetInstanceId();
         },
         Dravik_GetStaticPadChunkTypeId, "&Name", "Ele&vation", "200000", "100",
         [] { return std::round(Shown<Dravik_Chunk_StaticPad>().GetElevation_Manual() / 0.3048); }},
    };
    for (const StoredValueCase &c : cases) {
        static const StoredValueCase *current;
        current = &c;
        static double before;
        const Steps steps =
            Then(Then({[] {
                           Dravik_GoToView(Dravik_ViewId(current->Type(), ShownChunk()));
                           KeepGoing();
                       },
                       Idle(),
                       [] {
                           KVF_TextEditGlyph *input = InputIn(current->InputLabel);
                           before = current->Stored();
                           Note(std::string("shows ") + (input ? Str(input->GetText()) : "?"));
                           KeepGoing();
                       }},
                      TypeAndLeave([] { return Find<KVF_TextEditGlyph>(current->NameLabel); },
                                   [] { return std::string("Renamed"); })),
                 Then({NoteRefusal(),
                       [] {
                           Note(current->Stored() == before ? "kept" : "changed");
                           KeepGoing();
                       },
                       ClickLater([] { return InputIn(current->InputLabel); }),
                       // Leaving the name box for the input asks again; the answer is the same.
                       [] {
                           if (FrontDialog())
                               TypeKeyAndGoOn(VK_RETURN);
                           else
                               KeepGoing();
                       }},
                      Then(TypeInto([] { return InputIn(current->InputLabel); },
                                    [] { return std::string(current->Correction); }),
                           {[] {
                               Note("holds " + Num(current->Stored()));
                               KeepGoing();
                           }})));
        EXPECT_EXIT(RunEditor(
                        [](Dravik_Case &aCase) {
                            Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(
                                Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Rivvel));
                            ShownChunk() = current->Store(aCase);
                        },
                        Dravik_ViewId(), steps),
                    ::testing::ExitedWithCode(0),
                    std::string("shows ") + c.Shown + ";accepted;kept;holds " + c.Correction + ";")
            << c.What;
    }
}

// A user's edits on several pages in one session, each committed by the text pane, then the case
// stored as the editor's XML file and read into a case of its own: every edited field reads back.
TEST(PagesScenario, EditsOnTheSitePointRunwayAndWeatherPagesReadBackFromTheStoredCase) {
    RUN_IN_A_FRESH_PROCESS();
    static KV_UID runway, point;
    const auto go = [](KV_UID (*type)(), const KV_UID *id) {
        return Step([type, id] {
            Dravik_GoToView(Dravik_ViewId(type(), id ? *id : KV_UID()));
            KeepGoing();
        });
    };
    const auto numberIn = [](const char *label) { return [label] { return InputIn(label); }; };
    Steps steps = {go(Dravik_GetSiteChunkTypeId, nullptr), Idle()};
    steps = Then(steps, TypeInto([] { return Find<KVF_TextEditGlyph>("&Site Name"); }, "Harrow Down"));
    steps = Then(steps, TypeInto(numberIn("Magnetic &Declination"), "3.5"));
    steps = Then(steps, {go(Dravik_GetRunwayChunkTypeId, &runway), Idle()});
    steps = Then(steps, {ClickLater([] {
                             for (KVF_StandardTextButtonGlyph *b : AllOnPage<KVF_StandardTextButtonGlyph>())
                                 if (Str(b->GetText()) == "Reverse")
                                     return static_cast<KVF_Glyph *>(b);
                             return static_cast<KVF_Glyph *>(nullptr);
                         }),
                         Idle(), Idle()});
    steps = Then(steps, {go(Dravik_GetPointOfInterestChunkTypeId, &point), Idle()});
    steps = Then(steps, TypeInto(numberIn("Noise Reduction, Windows Open"), "33"));
    steps = Then(steps, {go(Dravik_GetWeatherChunkTypeId, nullptr), Idle()});
    steps = Then(steps, {ClickLater([] {
                             // The first radio button: "&Use these weather conditions".
                             for (KVF_RadioButtonGlyph *b : AllOnPage<KVF_RadioButtonGlyph>())
                                 return static_cast<KVF_Glyph *>(b);
                             return static_cast<KVF_Glyph *>(nullptr);
                         }),
                         Idle(), Idle()});
    steps = Then(
        steps, {[] {
            const std::string file = (SavedCases / "pages-scenario.dravik").string();
            Dravik_SaveCase(Name(file), *Dravik_GetCurrentCase(), Dravik_CaseFileFormat_XML);
            Dravik_Case stored;
            Dravik_LoadCase(Name(file), stored);
            const Dravik_Chunk_Site &site = *Dravik_GetSite(stored);
            const Dravik_Chunk_Runway &r = *Dravik_GetRunway(runway, stored);
            Note("site " + Str(site.GetSiteName()) + " " + Num(site.GetMagneticDeclination()));
            Note("runway " + Str(r.GetInstanceName()) + " from " + Num(r.GetLocation_End1().x));
            Note("point " +
                 std::to_string(Dravik_GetPointOfInterest(point, stored)->GetNoiseReduction_WindowsOpen()));
            Note("weather " + std::to_string(int(Dravik_GetWeather(stored)->GetWeatherConditionsMethod())));
            KeepGoing();
        }});
    EXPECT_EXIT(RunEditor(
                    [](Dravik_Case &c) {
                        Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam));
                        Dravik_GetWeather(c)->SetWeatherConditionsMethod(
                            Dravik_Chunk_Weather::WeatherConditionsMethod_Monthly);
                        Dravik_Chunk_Runway *rw = Dravik_AddRunway(c);
                        rw->SetInstanceName("09L");
                        rw->SetLocation_End1(KV_Point<double>(-86.5, 35.2));
                        rw->SetLocation_End2(KV_Point<double>(-86.47, 35.2));
                        runway = rw->GetInstanceId();
                        Dravik_Chunk_PointOfInterest *p = Dravik_AddPointOfInterest(c);
                        p->SetInstanceName("SCHOOL");
                        point = p->GetInstanceId();
                    },
                    Dravik_ViewId(), steps),
                ::testing::ExitedWithCode(0),
                "site Harrow Down 3.5;runway 27R from -86.47;point 33;weather 0;");
}
