// The static profile page through the editor's panes on the headless display, over an airfield
// database and an Orvat list of this test's own: the engine, suppressor and power-units lists
// following the aircraft at idle time, the dark red messages and the rows hidden for aircraft
// outside the airfield database, the grid's columns by profile class and daily periods, what a
// save writes, the copy of chosen fields from another profile, and the quick-add texts with their
// results and refusals.

#include "../../../../tests/DravikPageTestSupport.h"
#include "AircraftTestSupport.h"
#include "SondrelOwnProcess.h"

#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_NoisefilePowerSettingTokenInputGlyph.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_ViewHelpDisplayGlyph.h"
#include "Dravik_View_StaticProfile.h"
#include "Dravik_Workspace.h"
#include "SondrelLiterally.h"

#include "KVF_LabelGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <tuple>

using namespace pagetest;

namespace {

using Grid = Dravik_ControlGridGlyph_StaticProfile;
using Page = Dravik_View_StaticProfile;
using Token = Dravik_NoisefilePowerSettingToken;

// The airfield database's static records: JA-1 with engines J1 (a Variable idle with two power
// units, a Fixed military power) and J2; JB-2 with engine J0 and, listed after it, the shared
// engine J1 with two suppressors; JC-3, which the Orvat list knows too.
std::string StaticDatabase() {
    struct Row {
        const char *Name, *Engine, *Suppressor, *Code, *Opc, *Interpolation, *Description;
        std::vector<StaticPower> Powers;
    };
    const Row rows[] = {
        {"JA-1", "J1", "", "JA001", "01", "V", "IDLE", {{"70.00", "%NC"}, {"2000.00", "LBS"}}},
        {"JA-1", "J1", "", "JA001", "02", "F", "MILITARY POWER", {{"100.00", "%NC"}}},
        {"JA-1", "J2", "", "JA002", "01", "V", "IDLE", {{"60.00", "%NC"}}},
        {"JB-2", "J0", "", "JB003", "01", "V", "IDLE", {{"55.00", "%NC"}}},
        {"JB-2", "J1", "HUSH HOUSE", "JB001", "01", "P", "IDLE", {{"65.00", "%RPM"}}},
        {"JB-2", "J1", "NOZZLE PLUG", "JB002", "02", "V", "PART POWER", {{"80.00", "%RPM"}}},
        {"JC-3", "J4", "", "JC001", "01", "V", "IDLE", {{"50.00", "%NC"}}},
    };
    std::string text;
    for (const Row &r : rows) {
        StaticRecordSpec spec;
        spec.Name = r.Name;
        spec.Engine = r.Engine;
        spec.Suppressor = r.Suppressor;
        spec.Code = r.Code;
        spec.Opc = r.Opc;
        spec.Interpolation = r.Interpolation;
        spec.Description = r.Description;
        spec.Powers = r.Powers;
        text += StaticRecord(spec);
    }
    return text;
}

void InstallAircraft() {
    static const bool installed = [] {
        const std::string fixtures = AIRCRAFT_FIXTURE_DIR;
        WriteSuiteFile("tessam/Flight01.dat", ReadTextFile(fixtures + "/Flight01.dat"));
        WriteSuiteFile("tessam/Static01.dat", StaticDatabase());
        WriteSuiteFile("rivvel/Flight02.dat", ReadTextFile(fixtures + "/Flight02.dat"));
        WriteSuiteFile("tessam/Old-to-New Aircraft Code Table.txt", "");
        WriteSuiteFile("kaldo/Kaldo Aircraft.txt", "KR-1\n");
        WriteSuiteFile("brisan/sources/Aircraft.csv", "");
        ResetSuiteFolder("orvat");
        WriteSuiteFile("orvat/Test Orvat Aircraft.txt", "\"OH-1\" \"OH001\" Helicopter \"%Q\"\n"
                                                        "\"OT-1\" \"OT001\" TiltRotor \"%NR\"\n"
                                                        "\"OF-1\" \"OF001\" FixedWing \"%NC\"\n"
                                                        "\"OV-1\" \"OV001\" FixedWingVectoredThrust \"lb\"\n"
                                                        "\"JC-3\" \"JC003\" Helicopter \"%Q\"\n");
        return true;
    }();
    (void)installed;
}

constexpr uint32_t Tessam = Dravik_NoiseModelId_Tessam;
constexpr uint32_t Orvat = Dravik_NoiseModelId_Orvat;

struct Choices {
    const char *Aircraft, *Engine, *Suppressor, *PowerUnits;
};

KV_UID &ProfileId() {
    static KV_UID id;
    return id;
}

Dravik_Chunk_StaticProfile *Profile() {
    return Dravik_GetStaticProfile(ProfileId(), *Dravik_GetCurrentCase());
}

Dravik_Chunk_StaticProfile *AddProfile(Dravik_Case &c, const Choices &choices,
                                       const std::vector<Dravik_StaticProfileSegment> &segments = {}) {
    Dravik_Chunk_StaticProfile *p = Dravik_AddStaticProfile(c);
    p->SetInstanceName(choices.Aircraft);
    p->SetAircraft(choices.Aircraft);
    p->SetEngine(choices.Engine);
    p->SetNoiseSuppressor(choices.Suppressor);
    p->SetPowerUnits(choices.PowerUnits);
    KV_Array<Dravik_StaticProfileSegment> stored(int32_t(segments.size()));
    for (size_t i = 0; i < segments.size(); ++i)
        stored[int32_t(i)] = segments[i];
    p->SetSegments(stored);
    return p;
}

Dravik_ViewId ViewOf(const KV_UID &id) {
    return Dravik_ViewId(Dravik_GetStaticProfileChunkTypeId(), id);
}

// The page shown, found through its grid.
Page *ShownPage() {
    std::vector<Grid *> grids;
    FindAll(Dravik_GetWorkspace(), grids);
    return grids.empty() ? nullptr : static_cast<Page *>(grids[0]->GetOwnerView());
}

Grid *ShownGrid() {
    Page *page = ShownPage();
    return page ? page->GetSegmentGrid() : nullptr;
}

std::string List(Page::Dropdown *d) {
    std::string out;
    for (auto it = d->GetElementIterator(); it.IsValid(); it.Increment())
        out += (out.empty() ? "" : "|") + Str(it.Value());
    return Str(d->GetValue()) + "[" + out + "]";
}

// The four choices with their lists, and the three rows' visibility.
std::string Lists() {
    Page *p = ShownPage();
    if (!p)
        return "no page";
    KVF_TableLayoutGlyph *t = p->GetLayoutTable();
    const bool hidden = t->GetIsRowHidden(p->GetEngineRowIndex()) &&
                        t->GetIsRowHidden(p->GetNoiseSuppressorRowIndex()) &&
                        t->GetIsRowHidden(p->GetPowerUnitsRowIndex());
    const bool shown = !t->GetIsRowHidden(p->GetEngineRowIndex()) &&
                       !t->GetIsRowHidden(p->GetNoiseSuppressorRowIndex()) &&
                       !t->GetIsRowHidden(p->GetPowerUnitsRowIndex());
    return "A " + List(p->GetAircraftControl()) + " E " + List(p->GetEngineControl()) + " S " +
           List(p->GetNoiseSuppressorControl()) + " P " + List(p->GetPowerUnitsControl()) +
           (hidden  ? " rows hidden"
            : shown ? " rows shown"
                    : " rows mixed");
}

// The power settings that the help block lists, by description; "no help" when it shows none.
std::string HelpPowers() {
    Page *p = ShownPage();
    if (!p)
        return "no page";
    const std::string markup = Str(p->GetHelp()->GetShownMarkup());
    std::string out;
    for (const char *description : {"Idle", "Military", "Part"})
        if (markup.find(std::string(">") + description + "<") != std::string::npos)
            out += std::string(out.empty() ? "" : ",") + description;
    return "help " + (out.empty() ? std::string("none") : out);
}

std::string ListsAndHelp() {
    return Lists() + " " + HelpPowers();
}

// The non-empty messages, each as "field: text".
std::string Messages() {
    Page *p = ShownPage();
    if (!p)
        return "no page";
    std::string out;
    const std::pair<const char *, KVF_StoredAttributeLabelGlyph *> labels[] = {
        {"aircraft", p->GetAircraftMessage()},
        {"engine", p->GetEngineMessage()},
        {"suppressor", p->GetNoiseSuppressorMessage()},
        {"units", p->GetPowerUnitsMessage()}};
    for (const auto &[name, label] : labels)
        if (!label->GetLabelText().IsEmpty())
            out += std::string(out.empty() ? "" : " / ") + name + ": " + Str(label->GetLabelText());
    return out.empty() ? "no messages" : out;
}

// The shown columns by the first line of their headers, the power headers in full.
std::string Columns() {
    Grid *g = ShownGrid();
    if (!g)
        return "no grid";
    std::string out;
    for (int32_t f = 0; f < Grid::NumFields; ++f)
        if (!g->GetFieldHidden(f)) {
            std::string header = Str(g->GetFieldHeaderText(f));
            if (f > Grid::Field_OrvatPowerSetting)
                header = header.substr(0, header.find('\n'));
            for (char &c : header)
                if (c == '\n')
                    c = '/';
            out += (out.empty() ? "" : ",") + header;
        }
    return out;
}

std::string Value(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(v * 1000) / 1000);
    return text;
}

std::string TokenText(const Token &t) {
    return Value(t.GetPowerLevel()) + "/" + std::to_string(t.GetOperationPowerCode()) + "/" +
           std::to_string(int(t.GetInterpolationCode()));
}

// Every field of one segment, in field order.
std::string SegmentText(const Dravik_StaticProfileSegment &s) {
    return "{" + TokenText(s.GetNoisefilePowerSetting()) + " " + Value(s.GetOrvatPowerSetting()) + " c" +
           std::to_string(int(s.GetOrvatAircraftConfiguration())) + " " + Value(s.GetSpeed()) + " " +
           Value(s.GetNacelleAngle()) + " " + Value(s.GetThrustVectorAngle()) + " " +
           Value(s.GetNumOperations_Day()) + " " + Value(s.GetNumOperations_Evening()) + " " +
           Value(s.GetNumOperations_Night()) + " " + Value(s.GetDuration()) + " " +
           std::to_string(s.GetNumEngines()) + " '" + Str(s.GetNotes()) + "'}";
}

std::string Segments() {
    std::string out;
    const KV_Array<Dravik_StaticProfileSegment> &segments = Profile()->GetSegments();
    for (int32_t i = 0; i < segments.GetLength(); ++i)
        out += SegmentText(segments[i]);
    return out.empty() ? "{}" : out;
}

Step Later(std::function<void()> f) {
    return [f] {
        f();
        KeepGoing();
    };
}

Step NoteThat(std::function<std::string()> f) {
    return Later([f] { Note(f()); });
}

// Chooses the value in the list as program code does; the page sees it at its next idle pass.
Step Choose(Page::Dropdown *(Page::*control)() const, const char *value) {
    return Later([control, value] { (ShownPage()->*control)()->SetValue(value); });
}

// One command action: the text pane saves the page into the case before it, as before any action
// but a change of data.
void Command() {
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
}

std::string OneLine(std::string text) {
    for (char &c : text)
        if (c == '\n')
            c = '/';
    return text;
}

void GoTo(const KV_UID &id) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_GoToView);
    Dravik_GetViewState(*Dravik_GetCurrentCase())->SetViewId(ViewOf(id));
    Dravik_NoteUserAction_After(Dravik_UserAction_GoToView);
}

// The expected trace as a regular expression that matches it literally.
using sondrel_test::Literally;

} // namespace

// A changed aircraft refills the engines and keeps the old engine where the new aircraft has it,
// a changed engine or suppressor refills only the lists below it, and a change of the power units
// alone refills nothing (the stored, unrecognised engine stays listed until the aircraft changes).
TEST(StaticProfilePage, ListsFollowTheAircraftDownTheCascade) {
    RUN_IN_A_FRESH_PROCESS();
    InstallAircraft();
    EXPECT_EXIT(
        RunEditor(
            [](Dravik_Case &c) {
                Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Tessam));
                ProfileId() = AddProfile(c, {"JA-1", "J1", "NONE", "%NC"})->GetInstanceId();
            },
            ViewOf(KV_UID()),
            {Later([] { GoTo(ProfileId()); }), Idle(), NoteThat(ListsAndHelp),
             Choose(&Page::GetPowerUnitsControl, "LBS"), Idle(), NoteThat(ListsAndHelp),
             Choose(&Page::GetAircraftControl, "JB-2"), Idle(), NoteThat(ListsAndHelp),
             Choose(&Page::GetNoiseSuppressorControl, "NOZZLE PLUG"), Idle(), NoteThat(ListsAndHelp),
             Choose(&Page::GetEngineControl, "J0"), Idle(), NoteThat(ListsAndHelp)}),
        ::testing::ExitedWithCode(0),
        Literally(
            "A JA-1[JA-1|JB-2|JC-3] E J1[J1|J2] S NONE[NONE] P %NC[%NC|LBS] rows shown help Idle,Military;"
            "A JA-1[JA-1|JB-2|JC-3] E J1[J1|J2] S NONE[NONE] P LBS[%NC|LBS] rows shown help Idle;"
            "A JB-2[JA-1|JB-2|JC-3] E J1[J0|J1] S HUSH HOUSE[HUSH HOUSE|NOZZLE PLUG] P %RPM[%RPM] rows shown "
            "help Idle;"
            "A JB-2[JA-1|JB-2|JC-3] E J1[J0|J1] S NOZZLE PLUG[HUSH HOUSE|NOZZLE PLUG] P %RPM[%RPM] rows "
            "shown help Part;"
            "A JB-2[JA-1|JB-2|JC-3] E J0[J0|J1] S NONE[NONE] P %NC[%NC] rows shown help Idle;"));
    // The stored, unrecognised suppressor stays listed when only the power units change.
    EXPECT_EXIT(
        RunEditor(
            [](Dravik_Case &c) {
                Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Tessam));
                ProfileId() = AddProfile(c, {"JA-1", "J1", "MUFFLER", "%NC"})->GetInstanceId();
            },
            ViewOf(KV_UID()),
            {Later([] { GoTo(ProfileId()); }), Idle(), Choose(&Page::GetPowerUnitsControl, "N/A"), Idle(),
             NoteThat(Lists)}),
        ::testing::ExitedWithCode(0),
        Literally("A JA-1[JA-1|JB-2|JC-3] E J1[J1|J2] S MUFFLER[NONE|MUFFLER] P N/A[N/A|%NC] rows shown;"));
}

namespace {
std::vector<KV_UID> &Profiles() {
    static std::vector<KV_UID> ids;
    return ids;
}

// The site's models and daily periods for the whole run.
struct SiteSettings {
    uint32_t Models = Tessam;
    int Periods = 3;
};

// The profiles stored with one segment each; per profile its page shown, one idle pass, and what
// the function sees then.
[[noreturn]] void RunOverProfiles(const SiteSettings &site, const std::vector<Choices> &profiles,
                                  std::function<std::string()> seen) {
    Steps steps;
    for (size_t i = 0; i < profiles.size(); ++i) {
        steps.push_back(Later([i] {
            ProfileId() = Profiles()[i];
            GoTo(ProfileId());
        }));
        steps.push_back(Idle());
        const std::string name = profiles[i].Aircraft;
        steps.push_back(NoteThat([name, seen] { return name + ": " + seen(); }));
    }
    RunEditor(
        [site, profiles](Dravik_Case &c) {
            Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(site.Models));
            Dravik_GetSite(c)->SetNumDailyPeriods(
                static_cast<Dravik_Chunk_Site::NumDailyPeriodsType>(site.Periods));
            Profiles().clear();
            for (const Choices &p : profiles)
                Profiles().push_back(AddProfile(c, p, {Dravik_StaticProfileSegment()})->GetInstanceId());
        },
        ViewOf(KV_UID()), steps);
}
} // namespace

// The messages beside the lists and the rows of the three lists, for each kind of aircraft and
// each shortfall of the site's models. The first failing library test alone is explained.
TEST(StaticProfilePage, MessagesExplainUnrecognisedChoices) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        SiteSettings Site;
        std::vector<Choices> Profiles;
        // What each profile's page shows, in order.
        const char *Expected;
    };
    const Case cases[] = {
        {{Tessam},
         {{"JA-1", "J1", "NONE", "%NC"},
          {"ZZ-9", "J1", "NONE", "%NC"},
          {"JA-1", "J1", "MUFFLER", "%NC"},
          {"JA-1", "J1", "NONE", "%Q"},
          {"JC-3", "J4", "NONE", "%NC"},
          {"", "", "", ""}},
         "JA-1: no messages |A JA-1[JA-1|JB-2|JC-3] E J1[J1|J2] S NONE[NONE] P %NC[%NC|LBS] rows shown help "
         "Idle,Military;"
         "ZZ-9: aircraft: ZZ-9 is not in the library of recognized static aircraft |A "
         "ZZ-9[JA-1|JB-2|JC-3|ZZ-9] E J1[N/A|J1] S NONE[N/A|NONE] P %NC[N/A|%NC] rows hidden help none;"
         "JA-1: suppressor: MUFFLER is not in the library of recognized noise suppressors for aircraft JA-1 "
         "and engine J1 |A JA-1[JA-1|JB-2|JC-3] E J1[J1|J2] S MUFFLER[NONE|MUFFLER] P %NC[N/A|%NC] rows "
         "shown help none;"
         "JA-1: units: %Q is not in the library of recognized power units for aircraft JA-1, engine J1, and "
         "noise suppressor NONE |A JA-1[JA-1|JB-2|JC-3] E J1[J1|J2] S NONE[NONE] P %Q[%NC|LBS|%Q] rows shown "
         "help none;"
         "JC-3: aircraft: Aircraft JC-3 is not supported by the selected noise model(s) |A "
         "JC-3[JA-1|JB-2|JC-3] E J4[J4] S NONE[NONE] P %NC[%NC] rows shown help Idle;"
         ": no messages |A [JA-1|JB-2|JC-3|] E [N/A|] S [N/A|] P [N/A|] rows hidden help none;"},
        {{Tessam | Orvat},
         {{"OH-1", "N/A", "N/A", "N/A"}, {"JC-3", "J4", "NONE", "%NC"}},
         "OH-1: no messages |A OH-1[JA-1|JB-2|JC-3|JC-3|OF-1|OH-1|OT-1|OV-1] E N/A[N/A] S N/A[N/A] P "
         "N/A[N/A] rows hidden help none;"
         "JC-3: no messages |A JC-3[JA-1|JB-2|JC-3|JC-3|OF-1|OH-1|OT-1|OV-1] E J4[J4] S NONE[NONE] P "
         "%NC[%NC] rows shown help Idle;"},
        {{Orvat},
         {{"JA-1", "J7", "NONE", "%NC"}},
         "JA-1: aircraft: Aircraft JA-1 is not supported by the selected noise model(s) / engine: J7 is not "
         "in the library of recognized engines for aircraft JA-1 |A JA-1[JC-3|OF-1|OH-1|OT-1|OV-1|JA-1] E "
         "J7[J1|J2|J7] S NONE[N/A|NONE] P %NC[N/A|%NC] rows shown help none;"},
    };
    for (const Case &c : cases) {
        RUN_IN_A_FRESH_PROCESS();
        InstallAircraft();
        EXPECT_EXIT(RunOverProfiles(c.Site, c.Profiles,
                                    [] { return Messages() + " |" + Lists() + " " + HelpPowers(); }),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// The grid's columns by the class of the chosen aircraft, the evening column also by the site's
// daily periods, and the power headers by the chosen units and the Orvat record's units.
TEST(StaticProfilePage, ColumnsFollowTheAircraftClassAndTheDailyPeriods) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        SiteSettings Site;
        std::vector<Choices> Profiles;
        // What each profile's page shows, in order.
        const char *Expected;
    };
    const Case cases[] = {
        {{Tessam | Orvat, 3},
         {{"JA-1", "J1", "NONE", "%NC"},
          {"OH-1", "N/A", "N/A", "N/A"},
          {"OT-1", "N/A", "N/A", "N/A"},
          {"OF-1", "N/A", "N/A", "N/A"},
          {"OV-1", "N/A", "N/A", "N/A"},
          {"JC-3", "J4", "NONE", "%NC"},
          {"ZZ-9", "N/A", "N/A", "N/A"}},
         "JA-1: Power %NC,Day Ops,Evening Ops,Night Ops,Duration sec,Num Engines,Notes;"
         "OH-1: Speed kts,Day Ops,Evening Ops,Night Ops,Duration sec,Num Engines,Notes;"
         "OT-1: Speed kts,Nacelle Tilt Angle,Day Ops,Evening Ops,Night Ops,Duration sec,Num Engines,Notes;"
         "OF-1: Power %NC,Aircraft Configuration,Day Ops,Evening Ops,Night Ops,Duration sec,Num "
         "Engines,Notes;"
         "OV-1: Power lb,Aircraft Configuration,Thrust Vector Angle,Day Ops,Evening Ops,Night Ops,Duration "
         "sec,Num Engines,Notes;"
         "JC-3: Speed kts,Day Ops,Evening Ops,Night Ops,Duration sec,Num Engines,Notes;"
         "ZZ-9: Duration sec,Notes;"},
        {{Tessam | Orvat, 2},
         {{"JA-1", "J1", "NONE", "LBS"}, {"OV-1", "N/A", "N/A", "N/A"}},
         "JA-1: Power LBS,Day Ops,Night Ops,Duration sec,Num Engines,Notes;"
         "OV-1: Power lb,Aircraft Configuration,Thrust Vector Angle,Day Ops,Night Ops,Duration sec,Num "
         "Engines,Notes;"},
    };
    for (const Case &c : cases) {
        RUN_IN_A_FRESH_PROCESS();
        InstallAircraft();
        EXPECT_EXIT(RunOverProfiles(c.Site, c.Profiles, Columns), ::testing::ExitedWithCode(0),
                    Literally(c.Expected));
    }
}

namespace {
// A segment away from the defaults in every field.
Dravik_StaticProfileSegment Warm() {
    Dravik_StaticProfileSegment s;
    s.SetNoisefilePowerSetting(Token(99, 5, Token::InterpolationCode_Parallel));
    s.SetOrvatPowerSetting(85);
    s.SetOrvatAircraftConfiguration(Dravik_Orvat_AircraftConfiguration_FlapsDown);
    s.SetSpeed(150);
    s.SetNacelleAngle(60);
    s.SetThrustVectorAngle(5);
    s.SetNumOperations_Day(1);
    s.SetNumOperations_Evening(0.5);
    s.SetNumOperations_Night(0.25);
    s.SetDuration(30);
    s.SetNumEngines(3);
    s.SetNotes("warm");
    return s;
}

Dravik_StaticProfileSegment Other() {
    Dravik_StaticProfileSegment s;
    s.SetNumOperations_Day(7);
    s.SetNumOperations_Evening(8);
    s.SetNumOperations_Night(9);
    s.SetDuration(99);
    s.SetNotes("other");
    return s;
}

// The second profile of a test, or the pad of its profile.
KV_UID &SecondProfileId() {
    static KV_UID id;
    return id;
}
} // namespace

// A save writes the choices as shown, recognised or not, every segment field whether its column
// is shown or not, and the notes without the blanks around them. Changing the aircraft from a
// helicopter to an airfield one hides the speed column, whose values are still saved.
TEST(StaticProfilePage, SaveWritesTheChoicesAsShownAndEveryField) {
    RUN_IN_A_FRESH_PROCESS();
    InstallAircraft();
    auto stored = [] {
        const Dravik_Chunk_StaticProfile *p = Profile();
        return Str(p->GetAircraft()) + "/" + Str(p->GetEngine()) + "/" + Str(p->GetNoiseSuppressor()) + "/" +
               Str(p->GetPowerUnits()) + " heading " + Value(p->GetHeading()) +
               (p->GetStaticPad() == SecondProfileId() ? " on its pad " : " off its pad ") + Segments();
    };
    EXPECT_EXIT(
        RunEditor(
            [](Dravik_Case &c) {
                Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Tessam | Orvat));
                Dravik_Chunk_StaticProfile *p = AddProfile(c, {"OH-1", "J7", "N/A", "N/A"}, {Warm()});
                p->SetHeading(45);
                SecondProfileId() = Dravik_AddStaticPad(c)->GetInstanceId();
                p->SetStaticPad(SecondProfileId());
                ProfileId() = p->GetInstanceId();
            },
            ViewOf(KV_UID()),
            {Later([] { GoTo(ProfileId()); }), Idle(), NoteThat(Columns), Later([] {
                 auto *notes =
                     dynamic_cast<KVF_TextEditGlyph *>(ShownGrid()->GetFieldGlyph(0, Grid::Field_Notes));
                 notes->SetText("  two  words  ");
             }),
             Choose(&Page::GetAircraftControl, "JA-1"), Idle(), NoteThat(Columns), Later(Command),
             NoteThat(stored)}),
        ::testing::ExitedWithCode(0),
        Literally(
            "Speed kts,Day Ops,Night Ops,Duration sec,Num Engines,Notes;"
            "Power %NC,Day Ops,Night Ops,Duration sec,Num Engines,Notes;"
            "JA-1/J1/NONE/%NC heading 45 on its pad {99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'two  words'};"));
}

// Copying the day and night operations from a segment of another profile changes only those two
// fields of the destination segment.
TEST(StaticProfileGrid, CopyFieldsTakesOnlyTheChosenFields) {
    RUN_IN_A_FRESH_PROCESS();
    InstallAircraft();
    EXPECT_EXIT(
        RunEditor(
            [](Dravik_Case &c) {
                ProfileId() = AddProfile(c, {"JA-1", "J1", "NONE", "%NC"}, {Warm(), Warm()})->GetInstanceId();
                SecondProfileId() = AddProfile(c, {"JA-1", "J1", "NONE", "%NC"}, {Other()})->GetInstanceId();
            },
            ViewOf(KV_UID()), {Later([] { GoTo(ProfileId()); }), Idle(), NoteThat([] {
                                   KV_Set<int32_t> fields;
                                   fields.Add(Grid::Field_NumOperations_Day);
                                   fields.Add(Grid::Field_NumOperations_Night);
                                   ShownGrid()->CopyFieldsInRow(
                                       Dravik_GetStaticProfile(SecondProfileId(), *Dravik_GetCurrentCase()),
                                       0, 1, fields);
                                   return Segments();
                               })}),
        ::testing::ExitedWithCode(0),
        Literally(
            "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{99/5/1 85 c1 150 60 5 7 0.5 9 30 3 'warm'};"));
}

namespace {
struct QuickAddCase {
    Choices Page;
    int32_t Index;
    const char *Text;
    // The stored segments, or the message with its line breaks as slashes.
    const char *Expected;
};

// Each request on a profile holding Warm() alone, with the grid told the page's choices; the
// message in one line, or the stored segments.
std::string QuickAddOutcome(const QuickAddCase &c) {
    KV_Array<Dravik_StaticProfileSegment> start(1);
    start[0] = Warm();
    Profile()->SetSegments(start);
    Grid *grid = ShownGrid();
    grid->NoteNewParameters(c.Page.Aircraft, c.Page.Engine, c.Page.Suppressor, c.Page.PowerUnits);
    int32_t index = c.Index;
    bool nothing = false;
    const KV_String message = grid->AddItems(index, c.Text, nothing);
    if (message.IsEmpty())
        return Segments();
    // A refusal leaves the profile as it was.
    return OneLine(Str(message)) + (Segments() == SegmentText(Warm()) ? "" : " but the profile changed");
}
} // namespace

// The quick-add texts against their results and refusals; a refusal leaves the profile as it was.
TEST(StaticProfileQuickAdd, TextsGiveTheirSegmentOrTheirRefusal) {
    RUN_IN_A_FRESH_PROCESS();
    InstallAircraft();
    const Choices ja1 = {"JA-1", "J1", "NONE", "%NC"};
    const std::vector<QuickAddCase> cases = {
        {ja1, 1, "",
         "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}"},
        {ja1, 0, "   ",
         "{-1/-1/0 100 c3 200 90 0 0 0 0 0 1 ''}{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}"},
        {ja1, 1, "d2 n1.2 t60",
         "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{99/5/1 85 c1 150 60 5 2 0.5 1.2 60 3 'warm'}"},
        {ja1, 1, "p'idl'",
         "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{70/1/0 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}"},
        {ja1, 1, "P'IDL'",
         "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{70/1/0 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}"},
        {ja1, 1, "p65'idl'",
         "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{65/1/0 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}"},
        // A fixed setting named at another level than its own is refused, never run at the setting.
        {ja1, 1, "p65'mil'",
         "The power 65 %NC FIXED is no fixed setting of the noise data of JA-1 J1, whose fixed settings are "
         "100 %NC Military: give one of them, or VARIABLE to run at 65 %NC."},
        {ja1, 1, "p100'mil'",
         "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{100/2/2 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}"},
        {ja1, 1, "p'mil'",
         "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{100/2/2 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}"},
        {{"JA-1", "J1", "NONE", "LBS"},
         1,
         "p'mil'",
         "The currently selected power units (LBS) are not valid for this aircraft and engine."},
        {ja1, 1, "p65",
         "A power level alone does not say which power setting is meant: name the setting in single quotes "
         "after the level, as in p90'ap'.  The following power settings are available://    'Idle'/    "
         "'Military'"},
        {{"JA-1", "J2", "NONE", "%NC"},
         1,
         "p65",
         "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{65/1/0 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}"},
        {ja1, 1, "p'zzz'",
         "The text 'zzz' does not match any power setting.  The following power settings are available://    "
         "'Idle'/    'Military'"},
        {{"JA-1", "J7", "NONE", "%NC"}, 1, "p'zzz'", "The text 'zzz' does not match any power setting./"},
        {{"OF-1", "N/A", "N/A", "N/A"},
         1,
         "p80",
         "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{99/5/1 80 c1 150 60 5 1 0.5 0.25 30 3 'warm'}"},
        {{"OH-1", "N/A", "N/A", "N/A"},
         1,
         "p80 a100 nt45 tv-10",
         "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{99/5/1 85 c1 100 45 -10 1 0.5 0.25 30 3 'warm'}"},
        {ja1, 1, "cc cr",
         "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{99/5/1 85 c3 150 60 5 1 0.5 0.25 30 3 'warm'}"},
        {ja1, 1, "n2 n'x'",
         "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{99/5/1 85 c1 150 60 5 1 0.5 2 30 3 'x'}"},
        // The case has two daily periods: an evening count would be stored where no column shows it.
        {ja1, 1, "ne2 e9 n' spaced '",
         "This case has two daily periods, day and night: it has no evening operations (e<number>)."},
        {{"JB-2", "J1", "HUSH HOUSE", "%RPM"},
         1,
         "p70'id'",
         "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{70/1/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}"},
        {ja1, 1, "n2 n3",
         "The parameter n<number> appears more than once.//This error occurred at the following location in "
         "the quick add text.//n2 n [Error Location] 3"},
        {ja1, 1, "d-1",
         "The number -1 is too small.  Please supply a value of 0 or greater.//This error occurred at the "
         "following location in the quick add text.//d [Error Location] -1"},
        {ja1, 1, "ne0",
         "The number 0 is too small.  Please supply a value of 1 or greater.//This error occurred at the "
         "following location in the quick add text.//ne [Error Location] 0"},
        {ja1, 1, "ne100",
         "The number 100 is too large.  Please supply a value of 99 or smaller.//This error occurred at the "
         "following location in the quick add text.//ne [Error Location] 100"},
    };
    EXPECT_EXIT(
        RunEditor(
            [](Dravik_Case &c) {
                Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Tessam | Orvat));
                ProfileId() = AddProfile(c, {"JA-1", "J1", "NONE", "%NC"}, {Warm()})->GetInstanceId();
            },
            ViewOf(KV_UID()),
            {Later([] { GoTo(ProfileId()); }), Idle(), Later([cases] {
                 for (const QuickAddCase &c : cases)
                     if (QuickAddOutcome(c) != c.Expected)
                         Note(std::string(c.Text) + " gave " + QuickAddOutcome(c));
                 // Durations are typed in the case's units of elapsed time, their
                 // limits too.
                 Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*Dravik_GetCurrentCase());
                 KVPU_PhysicalUnitsCategory minutes(metrics->GetUnits_ElapsedTime(),
                                                    KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
                 minutes.SetDefaultUnits("min");
                 metrics->SetUnits_ElapsedTime(minutes);
                 Note("t60 " + QuickAddOutcome({{"JA-1", "J1", "NONE", "%NC"}, 1, "t60", ""}));
                 // With three daily periods the evening is taken.
                 Dravik_GetSite(*Dravik_GetCurrentCase())
                     ->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
                 Note("e0.1 " + QuickAddOutcome({{"JA-1", "J1", "NONE", "%NC"}, 1, "ne2 e0.1", ""}));
                 Note("t1700 " + QuickAddOutcome({{"JA-1", "J1", "NONE", "%NC"}, 1, "t1700", ""}));
             })}),
        ::testing::ExitedWithCode(0),
        Literally(
            "stage7;t60 {99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{99/5/1 85 c1 150 60 5 1 "
            "0.5 0.25 3600 3 'warm'};e0.1 {99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{99/5/1 85 c1 150 "
            "60 5 1 0.1 0.25 30 2 'warm'};t1700 The number 1700 is too large.  Please supply a "
            "value of 1666.65 min or smaller.//This error occurred at the following location in "
            "the quick add text.//t [Error Location] 1700;stage8"));
}

// A level typed with the text of one fixed setting runs at that setting, which the text names: a
// level that is another fixed setting's own power says something else, and taking the setting the
// text names would pass over it. It is refused naming both; each setting's own level, or its text
// alone, is taken. The noise data here gives one engine two fixed settings.
TEST(StaticProfileQuickAdd, ALevelOfAnotherFixedSettingThanItsTextIsRefused) {
    RUN_IN_A_FRESH_PROCESS();
    InstallAircraft();
    std::string database = StaticDatabase();
    for (const auto &[opc, description, power] :
         {std::tuple{"01", "MILITARY POWER", "100.00"}, std::tuple{"02", "AFTERBURNER", "104.00"}}) {
        StaticRecordSpec spec;
        spec.Name = "JD-4";
        spec.Engine = "J5";
        spec.Code = "JD001";
        spec.Opc = opc;
        spec.Interpolation = "F";
        spec.Description = description;
        spec.Powers = {{power, "%NC"}};
        database += StaticRecord(spec);
    }
    WriteSuiteFile("tessam/Static01.dat", database);
    const Choices jd4 = {"JD-4", "J5", "NONE", "%NC"};
    const std::string other = "{99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}";
    const std::vector<QuickAddCase> cases = {
        {jd4, 1, "p100'mil'", "{100/1/2 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}"},
        {jd4, 1, "p104'aft'", "{104/2/2 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}"},
        {jd4, 1, "p'aft'", "{104/2/2 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}"},
        {jd4, 1, "p104'mil'",
         "The power 104 %NC FIXED is the fixed setting 104 %NC Afterburner, not the 100 %NC Military that "
         "its "
         "text names: give that setting's own level, or its text alone."},
        {jd4, 1, "p100'aft'",
         "The power 100 %NC FIXED is the fixed setting 100 %NC Military, not the 104 %NC Afterburner that "
         "its "
         "text names: give that setting's own level, or its text alone."},
        {jd4, 1, "p95'mil'",
         "The power 95 %NC FIXED is no fixed setting of the noise data of JD-4 J5, whose fixed settings are "
         "104 %NC Afterburner, 100 %NC Military: give one of them, or VARIABLE to run at 95 %NC."},
    };
    std::string expected = "stage7;";
    for (const QuickAddCase &c : cases)
        expected +=
            std::string(c.Text) + " " +
            (std::string(c.Expected).starts_with("{") ? other + c.Expected : std::string(c.Expected)) + ";";
    EXPECT_EXIT(RunEditor(
                    [](Dravik_Case &c) {
                        ProfileId() = AddProfile(c, {"JD-4", "J5", "NONE", "%NC"}, {Warm()})->GetInstanceId();
                    },
                    ViewOf(KV_UID()), {Later([] { GoTo(ProfileId()); }), Idle(), Later([cases] {
                                           for (const QuickAddCase &c : cases)
                                               Note(std::string(c.Text) + " " + QuickAddOutcome(c));
                                       })}),
                ::testing::ExitedWithCode(0), Literally(expected + "stage8"));
}

namespace {
std::string FrontDialogText() {
    KVF_DialogBox *d = FrontDialog();
    if (!d)
        return "no dialog";
    std::string text;
    for (auto *t : dravik_dialog_test::InFrontDialog<KVF_SimpleBreakingTextDisplayGlyph>())
        text += Str(t->GetText());
    return "dialog " + Str(d->GetTitle()) + ": " + OneLine(text);
}

// Types the text into the grid's quick-add box and presses Enter.
Steps QuickAdd(const char *text) {
    return {ClickLater([] { return ShownGrid()->GetQuickAddControlGlyph()->GetTextEditGlyph(); }), [text] {
                // What the box kept from a refused text is replaced.
                W32SI_TypeKey(VK_HOME);
                W32SI_PressKey(VK_SHIFT, TRUE);
                W32SI_TypeKey(VK_END);
                W32SI_PressKey(VK_SHIFT, FALSE);
                W32SI_TypeText(text);
                W32SI_TypeKey(VK_RETURN);
                KeepGoing();
            }};
}
} // namespace

// Through the box: an understood text adds its row after the selected one; a refused text shows
// its message in the error box and leaves the profile as it was.
TEST(StaticProfileQuickAdd, TheBoxAddsARowOrRefusesInAnErrorBox) {
    RUN_IN_A_FRESH_PROCESS();
    InstallAircraft();
    auto rows = [] {
        return std::to_string(ShownGrid()->GetNumItemsInControlGrid()) + " rows " + Segments();
    };
    EXPECT_EXIT(RunEditor(
                    [](Dravik_Case &c) {
                        Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Tessam));
                        ProfileId() = AddProfile(c, {"JA-1", "J1", "NONE", "%NC"}, {Warm()})->GetInstanceId();
                    },
                    ViewOf(KV_UID()),
                    Then(Then(Then({Later([] { GoTo(ProfileId()); }), Idle()}, QuickAdd("d2 n1.2 t60")),
                              {Idle(), NoteThat(rows),
                               [] { dravik_dialog_test::Screenshot("dravik-static-profile-page.png"); }}),
                         Then(QuickAdd("n2 n3"),
                              {NoteThat(FrontDialogText), [] { dravik_dialog_test::ClickDialogButton("OK"); },
                               Idle(), NoteThat(rows)}))),
                ::testing::ExitedWithCode(0),
                Literally("2 rows {99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{99/5/1 85 c1 150 60 5 2 0.5 "
                          "1.2 60 3 'warm'};"
                          "dialog Generic Application: Add Request Not Understood: The parameter n<number> "
                          "appears more than once.//This error occurred at the following location in the "
                          "quick add text.//n2 n [Error Location] 3;"
                          "2 rows {99/5/1 85 c1 150 60 5 1 0.5 0.25 30 3 'warm'}{99/5/1 85 c1 150 60 5 2 0.5 "
                          "1.2 60 3 'warm'};"));
}

// A profile deleted while its grid still stands adds nothing and asks the grid for no new row.
TEST(StaticProfileQuickAdd, AGoneProfileAddsNothing) {
    RUN_IN_A_FRESH_PROCESS();
    InstallAircraft();
    EXPECT_EXIT(RunEditor(
                    [](Dravik_Case &c) {
                        ProfileId() = AddProfile(c, {"JA-1", "J1", "NONE", "%NC"}, {Warm()})->GetInstanceId();
                    },
                    ViewOf(KV_UID()), {Later([] { GoTo(ProfileId()); }), Idle(), NoteThat([] {
                                           Grid *grid = ShownGrid();
                                           Dravik_GetCurrentCase()->DeleteChunk(ProfileId());
                                           int32_t index = 1;
                                           bool nothing = false;
                                           const KV_String message = grid->AddItems(index, "d2", nothing);
                                           return "[" + Str(message) + "] " +
                                                  (nothing ? "nothing added" : "added") + " items " +
                                                  std::to_string(grid->GetNumItemsInChunk());
                                       })}),
                ::testing::ExitedWithCode(0), Literally("[] nothing added items 0;"));
}

// Copied through the clipboard from one profile's grid (every row, every column the dialog offers)
// and pasted over the segment of another airfield profile: the shown columns take the copied
// values, the hidden Orvat columns keep the destination's.
TEST(StaticProfileGrid, MulticellPasteTakesTheShownColumns) {
    RUN_IN_A_FRESH_PROCESS();
    InstallAircraft();
    EXPECT_EXIT(
        RunEditor(
            [](Dravik_Case &c) {
                ProfileId() = AddProfile(c, {"JA-1", "J1", "NONE", "%NC"}, {Warm()})->GetInstanceId();
                SecondProfileId() = AddProfile(c, {"JA-1", "J1", "NONE", "%NC"}, {Other()})->GetInstanceId();
            },
            ViewOf(KV_UID()),
            {Later([] { GoTo(ProfileId()); }), Idle(),
             ClickLater([] { return ShownGrid()->GetMulticellCopyButton(); }),
             [] {
                 Note(FrontDialog() ? Str(FrontDialog()->GetTitle()) : "no dialog");
                 dravik_dialog_test::ClickDialogButton("  &OK  ");
             },
             Idle(), Later([] {
                 ProfileId() = SecondProfileId();
                 GoTo(ProfileId());
             }),
             Idle(), Later([] { ShownGrid()->MulticellPaste_ReplaceMode(); }), Idle(), NoteThat(Segments)}),
        ::testing::ExitedWithCode(0),
        Literally("Copy Segments;{99/5/1 100 c3 200 90 0 1 0.5 0.25 30 3 'warm'};"));
}

// A step whose power is given FIXED at a level that none of the aircraft's fixed settings has
// (from an operations deck or an older file) is not shown as the fixed setting the run would take
// in its place. The page names the step and the settings the data holds, and the message
// goes once the step gives a fixed setting's power.
TEST(StaticProfilePage, AFixedPowerThatNoFixedSettingHasIsNamed) {
    RUN_IN_A_FRESH_PROCESS();
    InstallAircraft();
    const auto fixedAt = [](double level) {
        Dravik_StaticProfileSegment s;
        s.SetNoisefilePowerSetting(
            Token(level, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed));
        s.SetNumOperations_Day(1);
        s.SetDuration(60);
        return s;
    };
    const Steps steps{Later([] { GoTo(ProfileId()); }),
                      Idle(),
                      NoteThat([] { return Messages(); }),
                      Later([fixedAt] {
                          KV_Array<Dravik_StaticProfileSegment> segments = Profile()->GetSegments();
                          segments[1] = fixedAt(100);
                          Profile()->SetSegments(segments);
                      }),
                      Idle(),
                      NoteThat([] { return Messages(); })};
    EXPECT_EXIT(
        RunEditor(
            [fixedAt](Dravik_Case &c) {
                Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Tessam));
                ProfileId() = AddProfile(c, {"JA-1", "J1", "NONE", "%NC"}, {fixedAt(100), fixedAt(95)})
                                  ->GetInstanceId();
            },
            ViewOf(KV_UID()), steps),
        ::testing::ExitedWithCode(0),
        Literally("units: In step 2, the power 95 %NC FIXED is no fixed setting of the noise data of JA-1 "
                  "J1, whose fixed settings are 100 %NC Military: give one of them, or VARIABLE to "
                  "run at 95 %NC;no messages;"));
}

// The row of such a step shows the level the case holds and "Fixed", not the fixed setting the
// run would take in its place, and the page saves the token back unchanged, also after the page
// is left and loaded again from the case.
TEST(StaticProfilePage, AFixedPowerThatNoFixedSettingHasIsShownAndSavedAsStored) {
    RUN_IN_A_FRESH_PROCESS();
    InstallAircraft();
    const auto cell = [] {
        auto *power = dynamic_cast<Dravik_NoisefilePowerSettingTokenInputGlyph *>(
            ShownGrid()->GetFieldGlyph(0, Grid::Field_PowerSetting));
        if (!power)
            return std::string("no power cell");
        return Str(power->GetPowerLevelControl()->GetText()) + " " +
               Str(power->GetDescriptionControl()->GetValue()) +
               (power->GetPowerLevelControl()->IsEnabled() ? " editable" : " greyed");
    };
    const auto stored = [] { return TokenText(Profile()->GetSegments()[0].GetNoisefilePowerSetting()); };
    EXPECT_EXIT(
        RunEditor(
            [](Dravik_Case &c) {
                Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Tessam));
                Dravik_StaticProfileSegment s;
                s.SetNoisefilePowerSetting(
                    Token(95, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed));
                s.SetNumOperations_Day(1);
                s.SetDuration(60);
                ProfileId() = AddProfile(c, {"JA-1", "J1", "NONE", "%NC"}, {s})->GetInstanceId();
            },
            ViewOf(KV_UID()),
            {Later([] { GoTo(ProfileId()); }), Idle(), NoteThat(cell), Later(Command), NoteThat(stored),
             Later([] { GoTo(KV_UID()); }), Idle(), Later([] { GoTo(ProfileId()); }), Idle(), NoteThat(cell),
             Later(Command), NoteThat(stored)}),
        ::testing::ExitedWithCode(0), Literally("95 Fixed editable;95/-1/2;95 Fixed editable;95/-1/2;"));
}

namespace {
// "holds" when each list's text column, as laid out, is as wide as its widest entry and ends at
// its arrow; else the first list that cuts its text, with the widths.
std::string ListsHoldTheirWidestEntry() {
    Page *p = ShownPage();
    if (!p)
        return "no page";
    const std::pair<const char *, Page::Dropdown *> lists[] = {{"aircraft", p->GetAircraftControl()},
                                                               {"engine", p->GetEngineControl()},
                                                               {"suppressor", p->GetNoiseSuppressorControl()},
                                                               {"units", p->GetPowerUnitsControl()}};
    for (const auto &[name, list] : lists) {
        KVF_TextEditGlyph *text = list->GetTextEditGlyph();
        KVF_Coordinate widest = 0;
        for (auto it = list->GetElementIterator(); it.IsValid(); it.Increment())
            widest = std::max(widest, text->ComputeTextSize(it.Value()).x);
        const KVF_Rectangle shown = text->GlyphToScreen(text->GetBorderRect());
        const KVF_Rectangle arrow =
            list->GetButtonGlyph()->GlyphToScreen(list->GetButtonGlyph()->GetBorderRect());
        if (shown.width < widest || shown.x + shown.width > arrow.x || arrow.width <= 0)
            return std::string(name) + " shows " + std::to_string(shown.width) + " of " +
                   std::to_string(widest);
    }
    return "holds";
}
} // namespace

// A list whose entries change after the page's first layout widens at the next one: the
// suppressors of JB-2 ("HUSH HOUSE", "NOZZLE PLUG") replace the "NONE" of JA-1, and the page of a
// second profile lists its stored, unrecognised engine "RT-220 TURBOFAN" after the J1 and J2 of
// JA-1; each shows whole beside the arrow.
TEST(StaticProfilePage, AListWidensToHoldItsWidestEntry) {
    RUN_IN_A_FRESH_PROCESS();
    InstallAircraft();
    EXPECT_EXIT(
        RunEditor(
            [](Dravik_Case &c) {
                Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Tessam));
                Profiles() = {AddProfile(c, {"JA-1", "J1", "NONE", "%NC"})->GetInstanceId(),
                              AddProfile(c, {"JA-1", "RT-220 TURBOFAN", "NONE", "%NC"})->GetInstanceId()};
                ProfileId() = Profiles()[0];
            },
            ViewOf(KV_UID()),
            {Later([] { GoTo(ProfileId()); }), Idle(), NoteThat(ListsHoldTheirWidestEntry),
             Choose(&Page::GetAircraftControl, "JB-2"), Idle(), NoteThat(ListsHoldTheirWidestEntry),
             Later([] {
                 ProfileId() = Profiles()[1];
                 GoTo(ProfileId());
             }),
             Idle(), NoteThat([] { return Lists() + " " + ListsHoldTheirWidestEntry(); })}),
        ::testing::ExitedWithCode(0),
        Literally(
            "holds;holds;A JA-1[JA-1|JB-2|JC-3] E RT-220 TURBOFAN[J1|J2|RT-220 TURBOFAN] S NONE[N/A|NONE] "
            "P %NC[N/A|%NC] rows shown holds;"));
}
