// The airspace profile page through the editor's main window on the headless display, on the
// route model's database the suite ships: the altitude band grid's quick add in feet and metres,
// copies between bands and stored heights beyond the limits; the operations row by the site's
// periods, the standoff and air-time rows by the area or route chosen, the notes beside the
// aircraft, engine and power units, the lists that follow the aircraft and the help panel.

#include "GridProgramSupport.h"

#include "Dravik_Aircraft.h"
#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_ViewHelpDisplayGlyph.h"
#include "Dravik_View_TrainingProfile.h"

#include "KVF_LabelGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {
using namespace grid_test;
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::ClickOn;
using dravik_dialog_test::Screenshot;
using Band = Dravik_TrainingProfileAltitudeBand;
using Grid = Dravik_ControlGridGlyph_TrainingProfileAltitudeBands;

constexpr double Foot = 0.3048;

KV_UID &ProfileId() {
    static KV_UID id;
    return id;
}

Dravik_Chunk_TrainingProfile *Profile() {
    return Dravik_GetTrainingProfile(ProfileId(), *Dravik_GetCurrentCase());
}

Grid *BandGrid() {
    return InWorkspace<Grid>().at(0);
}

Dravik_View_TrainingProfile *Page() {
    std::vector<Grid *> grids = InWorkspace<Grid>();
    return grids.empty() ? nullptr : static_cast<Dravik_View_TrainingProfile *>(grids[0]->GetOwnerView());
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(value * 1000) / 1000);
    return text;
}

std::string Height(const Dravik_Altitude &a) {
    return Number(a.GetMagnitude()) + (a.GetReference() == Dravik_AltitudeReference_MSL ? " MSL" : " AGL");
}

// The stored bands: "(floor,ceiling,utilization)" each, heights in metres.
std::string StoredBands() {
    std::string out;
    const KV_Array<Band> &bands = Profile()->GetAltitudeBands();
    for (int32_t i = 0; i < bands.GetLength(); ++i)
        out += "(" + Height(bands[i].GetFloor()) + "," + Height(bands[i].GetCeiling()) + "," +
               Number(bands[i].GetRelativeUtilization()) + ")";
    return out.empty() ? "()" : out;
}

Band MakeBand(double floor, Dravik_AltitudeReferenceType floorReference, double ceiling,
              Dravik_AltitudeReferenceType ceilingReference, double utilization) {
    Band band;
    band.SetFloor(Dravik_Altitude(floor, floorReference));
    band.SetCeiling(Dravik_Altitude(ceiling, ceilingReference));
    band.SetRelativeUtilization(utilization);
    return band;
}

struct ProfileSetup {
    std::vector<Band> Bands;
    // The short-distance unit the case shows heights in.
    const char *HeightUnit = "ft";
    Dravik_Chunk_Site::NumDailyPeriodsType Periods = Dravik_Chunk_Site::NumDailyPeriods_2;
    const char *Aircraft = "FX-16";
    const char *Engine = nullptr;
    const char *PowerUnits = nullptr;
    // A substitution of this new name for the aircraft FX-16, when set.
    const char *SubstitutionName = nullptr;
    Dravik_NoisefilePowerSettingToken Power;
};

KV_UID &AreaId() {
    static KV_UID id;
    return id;
}
KV_UID &RouteId() {
    static KV_UID id;
    return id;
}

// An operating area, a training route and the profile, shown alone in the text pane.
Dravik_ViewId ShowProfile(const ProfileSetup &setup) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_SetPaneVisibilities(true, true, false);
    Dravik_GetSite(current)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel));
    Dravik_GetSite(current)->SetNumDailyPeriods(setup.Periods);
    Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(current);
    KVPU_PhysicalUnitsCategory units(metrics->GetUnits_ShortDistance(),
                                     KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    units.SetDefaultUnits(setup.HeightUnit);
    metrics->SetUnits_ShortDistance(units);
    if (setup.SubstitutionName) {
        Dravik_Chunk_AircraftSubstitution *s = Dravik_AddAircraftSubstitution(current);
        s->SetNewAircraftName(setup.SubstitutionName);
        s->SetSubstitutionAircraft("FX-16");
    }
    Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(current);
    area->SetInstanceName("Area 1");
    AreaId() = area->GetInstanceId();
    Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(current);
    route->SetInstanceName("Route 1");
    RouteId() = route->GetInstanceId();
    Dravik_Chunk_TrainingProfile *profile = Dravik_AddTrainingProfile(current);
    profile->SetInstanceName("Profile 1");
    profile->SetAreaOrRoute(AreaId());
    profile->SetAircraft(setup.Aircraft);
    const KV_String resolved = setup.SubstitutionName ? KV_String("FX-16") : KV_String(setup.Aircraft);
    profile->SetEngine(setup.Engine
                           ? KV_String(setup.Engine)
                           : Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Rivvel, resolved));
    profile->SetPowerUnits(setup.PowerUnits
                               ? KV_String(setup.PowerUnits)
                               : Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Rivvel, resolved,
                                                                     profile->GetEngine()));
    KV_Array<Band> bands(static_cast<int32_t>(setup.Bands.size()));
    for (size_t i = 0; i < setup.Bands.size(); ++i)
        bands[static_cast<int32_t>(i)] = setup.Bands[i];
    profile->SetAltitudeBands(bands);
    profile->SetNoisefilePowerSetting(setup.Power);
    ProfileId() = profile->GetInstanceId();
    return Dravik_ViewId(Dravik_GetTrainingProfileChunkTypeId(), ProfileId());
}

std::string OneLine(std::string text) {
    for (char &c : text)
        if (c == '\n')
            c = '/';
    return text;
}

// Types the request into the quick-add box and presses Enter; then notes the error box's text
// (closing it) or the stored bands.
Steps QuickAdd(const char *text) {
    return {[] { ClickVisible(BandGrid()->GetQuickAddControlGlyph()->GetTextEditGlyph()); },
            [text] {
                W32SI_TypeText(text);
                W32SI_TypeKey(VK_RETURN);
                KeepGoing();
            },
            [] {
                if (FrontDialog()) {
                    Note(OneLine(DialogTitleAndText()));
                    ClickDialogButton("OK");
                    return;
                }
                Note(StoredBands());
                KeepGoing();
            }};
}

std::string Messages() {
    Dravik_View_TrainingProfile *page = Page();
    return "[" + S(page->GetAircraftMessage()->GetLabelText()) + "][" +
           S(page->GetEngineMessage()->GetLabelText()) + "][" + S(page->GetPowerMessage()->GetLabelText()) +
           "]";
}

std::string Entries(KVF_ParameterizedStringListDropdownGlyph<KV_String> *dropdown) {
    std::string out;
    for (KV_ReadOnlyIterator<KV_String> it = dropdown->GetElementIterator(); it.IsValid(); it.Increment())
        out += (out.empty() ? "" : "|") + S(it.Value());
    return out + " = " + S(dropdown->GetValue());
}

std::string Lists() {
    return Entries(Page()->GetEngineDropdown()) + " / " + Entries(Page()->GetPowerUnitsDropdown());
}

std::string Stored() {
    const Dravik_Chunk_TrainingProfile *p = Profile();
    return "stored " + S(p->GetAircraft()) + "/" + S(p->GetEngine()) + "/" + S(p->GetPowerUnits());
}
} // namespace

// Quick adds with heights in feet unless said otherwise. A property the text leaves out is the
// band's above the insertion point, or the default band's at the top.
TEST(AltitudeBandQuickAdd, RequestsAddTheirBand) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Name;
        std::vector<Band> Bands;
        const char *Unit;
        const char *Text;
        const char *Expected;
    };
    const Band mslBand =
        MakeBand(1000 * Foot, Dravik_AltitudeReference_MSL, 3000 * Foot, Dravik_AltitudeReference_MSL, 0.5);
    const Case cases[] = {
        {"both references", {}, "ft", "f500agl c8000msl u2.5", "(152.4 AGL,2438.4 MSL,2.5);"},
        {"AGL assumed", {}, "ft", "f1000 c2000 u0.1", "(304.8 AGL,609.6 AGL,0.1);"},
        {"copies the band above",
         {mslBand},
         "ft",
         "c9000msl",
         "(304.8 MSL,914.4 MSL,0.5)(304.8 MSL,2743.2 MSL,0.5);"},
        {"empty at the top", {}, "ft", "", "(304.8 AGL,609.6 AGL,1);"},
        {"any case", {}, "ft", "F500MSL", "(152.4 MSL,609.6 AGL,1);"},
        {"outer blanks", {}, "ft", "   u3   ", "(304.8 AGL,609.6 AGL,3);"},
        {"metres", {}, "m", "f500", "(500 AGL,609.6 AGL,1);"},
        {"floor on the ground", {}, "ft", "f0", "(0 AGL,609.6 AGL,1);"},
        {"floor at the ceiling", {}, "ft", "f2000", "(609.6 AGL,609.6 AGL,1);"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ProfileSetup setup;
        setup.Bands = c.Bands;
        setup.HeightUnit = c.Unit;
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); }, QuickAdd(c.Text)),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// The hints end with the case's own height unit, the one the box takes, whatever unit the examples
// above assume: "f500" then puts the floor 500 of it above the ground.
TEST(AltitudeBandQuickAdd, HintsNameTheUnitTheBoxTakes) {
    RUN_IN_A_FRESH_PROCESS();
    const struct {
        const char *Unit, *Hint, *Added;
    } cases[] = {
        {"m", "This case's heights are in m: f500 puts the floor 500 m above ground level.",
         "(500 AGL,609.6 AGL,1);"},
        {"ft", "This case's heights are in ft: f500 puts the floor 500 ft above ground level.",
         "(152.4 AGL,609.6 AGL,1);"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Unit);
        ProfileSetup setup;
        setup.HeightUnit = c.Unit;
        static std::string hint;
        hint = c.Hint;
        Steps steps = {NoteThat([] {
            const std::string text = S(BandGrid()->GetQuickAddHints());
            return text.find(hint) != std::string::npos ? "names the unit" : "other: " + text;
        })};
        const Steps add = QuickAdd("f500");
        steps.insert(steps.end(), add.begin(), add.end());
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); }, steps),
                    ::testing::ExitedWithCode(0), Literally(std::string("names the unit;") + c.Added));
    }
}

// The name, of at most 40 characters, has a box as wide as the long name's below it.
TEST(TrainingProfilePage, TheNameIsAsWideAsTheLongName) {
    RUN_IN_A_FRESH_PROCESS();
    ProfileSetup setup;
    EXPECT_EXIT(RunEditorProgram(
                    [setup] { return ShowProfile(setup); }, {NoteThat([] {
                        std::vector<KVF_TextEditGlyph *> boxes;
                        for (KVF_TextEditGlyph *box : InWorkspace<KVF_TextEditGlyph>())
                            if (box->GetMaxNumCharacters() == 40 || box->GetMaxNumCharacters() == 80)
                                boxes.push_back(box);
                        if (boxes.size() != 2)
                            return "boxes " + std::to_string(boxes.size());
                        const int a = boxes[0]->GetBorderRect().width, b = boxes[1]->GetBorderRect().width;
                        return a == b ? std::string("as wide")
                                      : std::to_string(a) + " and " + std::to_string(b);
                    })}),
                ::testing::ExitedWithCode(0), Literally("as wide;"));
}

// However wide the page makes the table, each column's header sits over its fields.
TEST(AltitudeBandGrid, TheHeadersSitOverTheirFields) {
    RUN_IN_A_FRESH_PROCESS();
    ProfileSetup setup;
    setup.Bands = {MakeBand(152.4, Dravik_AltitudeReference_AGL, 2438.4, Dravik_AltitudeReference_MSL, 2.5)};
    EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); },
                                 {Do([] { BandGrid()->MakeVisible(); }),
                                  [] { Screenshot("dravik-airspace-profile-band-headers.png"); },
                                  NoteThat([] { return HeaderOffsetsOverFirstRow(BandGrid()); })}),
                ::testing::ExitedWithCode(0), Literally("over over over;"));
}

// A height beyond 100,000 ft and a negative utilization are refused with the parser's message, the
// height's limit in the unit its cell shows; the bands stay as they were.
TEST(AltitudeBandQuickAdd, OutOfRangeIsRefused) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Text;
        const char *Expected;
    };
    const Case cases[] = {
        {"f200000",
         "dialog Generic Application: Add Request Not Understood: The number 200000 is too large.  "
         "Please supply a value of 100000 ft or smaller.//This error occurred at the following "
         "location in the quick add text.//f [Error Location] 200000;()"},
        {"u-1", "dialog Generic Application: Add Request Not Understood: The number -1 is too small.  Please "
                "supply a value of 0 or greater.//This error occurred at the following location in the quick "
                "add text.//u [Error Location] -1;()"},
        // A floor below the ground, or above the ceiling (the band's ceiling copied from the default
        // band when not typed), as the floor's cell and the case check hold them.
        {"f-10",
         "dialog Generic Application: Add Request Not Understood: The height -10 above ground is below "
         "the ground.  Please supply a height above ground of 0 ft or greater, or a height above sea "
         "level (MSL).;()"},
        {"f3000 c2000", "dialog Generic Application: Add Request Not Understood: The floor of the altitude "
                        "band lies above its "
                        "ceiling.  Lower the floor or raise the ceiling.;()"},
        {"f2500", "dialog Generic Application: Add Request Not Understood: The floor of the altitude band "
                  "lies above its "
                  "ceiling.  Lower the floor or raise the ceiling.;()"},
        {"f2000msl c1000msl", "dialog Generic Application: Add Request Not Understood: The floor of the "
                              "altitude band lies above its "
                              "ceiling.  Lower the floor or raise the ceiling.;()"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        Steps steps = QuickAdd(c.Text);
        steps.push_back(NoteThat(StoredBands));
        EXPECT_EXIT(RunEditorProgram([] { return ShowProfile(ProfileSetup()); }, steps),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// A band's floor typed above its ceiling, or its ceiling below its floor, into its row's cells is
// refused as the quick-add and the case check refuse it, and the band keeps its heights; a floor
// equal to its ceiling is taken. Each row is held to its own band, not to its neighbour's.
TEST(AltitudeBandGrid, TheCellsRefuseAFloorAboveItsCeiling) {
    RUN_IN_A_FRESH_PROCESS();
    ProfileSetup setup;
    setup.Bands = {
        MakeBand(1000 * Foot, Dravik_AltitudeReference_AGL, 2000 * Foot, Dravik_AltitudeReference_AGL, 1),
        MakeBand(3000 * Foot, Dravik_AltitudeReference_AGL, 5000 * Foot, Dravik_AltitudeReference_AGL, 1)};
    const auto type = [](int32_t row, Grid::FieldType field, const char *text) -> Steps {
        return {[row, field] {
                    ClickVisible(BandGrid()->GetAltitudeInput(row, field)->GetValueInput()->GetNumberInput());
                },
                [text] { ReplaceText(text); }, Do([] {})};
    };
    const auto noteRefusal = [] {
        if (!FrontDialog()) {
            KeepGoing();
            return;
        }
        Note(DialogTitleAndText());
        ClickDialogButton("OK");
    };
    const std::string refused = "dialog Generic Application: Floor Above Ceiling: The floor of the altitude "
                                "band lies above its ceiling.  Lower the floor or raise the ceiling.;";
    const std::string stored = "(304.8 AGL,609.6 AGL,1)(914.4 AGL,1524 AGL,1);";
    const struct {
        const char *What;
        Steps Edit;
        std::string Expected;
    } cases[] = {
        {"ceiling below the floor", type(0, Grid::Field_Ceiling, "500"), refused + stored},
        {"floor above the ceiling", type(0, Grid::Field_Floor, "2500"), refused + stored},
        {"floor at the ceiling", type(0, Grid::Field_Floor, "2000"),
         "(609.6 AGL,609.6 AGL,1)(914.4 AGL,1524 AGL,1);"},
        {"second floor above the first ceiling", type(1, Grid::Field_Floor, "4000"),
         "(304.8 AGL,609.6 AGL,1)(1219.2 AGL,1524 AGL,1);"},
        {"second ceiling below its floor", type(1, Grid::Field_Ceiling, "2500"), refused + stored},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Steps steps = c.Edit;
        steps.push_back(noteRefusal);
        steps.push_back(NoteThat(StoredBands));
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); }, steps),
                    ::testing::ExitedWithCode(0), ::testing::ContainsRegex(Literally(c.Expected)));
    }
}

// Copying chosen fields takes the source band's floor and ceiling whole (height and reference) and
// leaves the fields not chosen alone; every field may be copied.
TEST(AltitudeBandGrid, CopyingFieldsTakesOnlyTheChosenOnes) {
    RUN_IN_A_FRESH_PROCESS();
    ProfileSetup setup;
    setup.Bands = {MakeBand(100, Dravik_AltitudeReference_AGL, 200, Dravik_AltitudeReference_AGL, 1)};
    auto copy = [](std::initializer_list<int32_t> chosen) {
        return Do([chosen] {
            Dravik_Chunk_TrainingProfile *source = Dravik_AddTrainingProfile(*Dravik_GetCurrentCase());
            KV_Array<Band> bands(1);
            bands[0] = MakeBand(500, Dravik_AltitudeReference_MSL, 900, Dravik_AltitudeReference_MSL, 4);
            source->SetAltitudeBands(bands);
            KV_Set<int32_t> fields;
            for (int32_t f : chosen)
                fields.Add(f);
            BandGrid()->CopyFieldsInRow(source, 0, 0, fields);
            Note(StoredBands());
        });
    };
    EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); },
                                 {copy({Grid::Field_RelativeUtilization}), copy({Grid::Field_Floor}),
                                  copy({Grid::Field_Ceiling}), NoteThat([] {
                                      std::string out;
                                      for (int32_t f = 0; f < Grid::NumFields; ++f)
                                          out += BandGrid()->IsFieldCopyable(f) ? "y" : "n";
                                      return out;
                                  })}),
                ::testing::ExitedWithCode(0),
                Literally("(100 AGL,200 AGL,4);(500 MSL,200 AGL,4);(500 MSL,900 MSL,4);yyy;"));
}

// A hand-edited band beyond the inputs' limits shows as stored and is kept through the next user
// action, which goes ahead (a band's quick add), until the user corrects it.
TEST(AltitudeBandGrid, StoredValuesBeyondTheLimitsAreShownAndKept) {
    RUN_IN_A_FRESH_PROCESS();
    ProfileSetup setup;
    setup.Bands = {MakeBand(40000, Dravik_AltitudeReference_MSL, 45000, Dravik_AltitudeReference_MSL, 1)};
    Steps steps = {NoteThat([] {
        return Number(BandGrid()->GetAltitudeInput(0, Grid::Field_Floor)->GetValue().GetMagnitude()) + " " +
               S(BandGrid()
                     ->GetAltitudeInput(0, Grid::Field_Floor)
                     ->GetValueInput()
                     ->GetNumberInput()
                     ->GetText());
    })};
    for (auto &step : QuickAdd("u2"))
        steps.push_back(step);
    steps.push_back(NoteThat(StoredBands));
    EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); }, steps), ::testing::ExitedWithCode(0),
                Literally("40000 131233.6;(40000 MSL,45000 MSL,1)(40000 MSL,45000 MSL,2);"));
}

// A two-period site's operations row holds day and night only, and saving keeps the stored evening
// operations; a three-period site's holds the evening between them, saved from its input.
// A power given FIXED at a level that none of the aircraft's fixed settings has (from an import or
// an older file) would run at the afterburner. The page names it beside the power with the
// settings the data holds; at a fixed setting's own power, or interpolated, it says nothing. The
// power input shows the level the profile holds, with "Fixed" where no setting holds it, and the
// page's save keeps the token.
TEST(TrainingProfilePage, AFixedPowerThatNoFixedSettingHasIsNamed) {
    RUN_IN_A_FRESH_PROCESS();
    using Token = Dravik_NoisefilePowerSettingToken;
    const struct {
        Token Power;
        const char *Expected;
    } cases[] = {
        {Token(90, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed),
         "[][][The power 90 %NC FIXED is no fixed setting of the noise data of FX-16 RT-220 TURBOFAN, whose "
         "fixed settings are 104 %NC Afterburner: give one of them, or VARIABLE to run at 90 %NC.];"
         "90 Fixed editable;90/-1/2;"},
        {Token(104, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed),
         "[][][];104 Afterburner greyed;104/-1/2;"},
        {Token(90, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Variable),
         "[][][];90 Variable editable;90/-1/0;"},
    };
    const auto shown = [] {
        const Dravik_NoisefilePowerSettingTokenInputGlyph *power = Page()->GetPowerSettingInput();
        return S(power->GetPowerLevelControl()->GetText()) + " " +
               S(power->GetDescriptionControl()->GetValue()) +
               (power->GetPowerLevelControl()->IsEnabled() ? " editable" : " greyed");
    };
    const auto saved = [] {
        Page()->PublicSaveControls();
        const Token &p = Profile()->GetNoisefilePowerSetting();
        return Number(p.GetPowerLevel()) + "/" + std::to_string(p.GetOperationPowerCode()) + "/" +
               std::to_string(p.GetInterpolationCode());
    };
    for (const auto &c : cases) {
        ProfileSetup setup;
        setup.Power = c.Power;
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); },
                                     {NoteThat(Messages), NoteThat(shown), NoteThat(saved)}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

TEST(TrainingProfilePage, OperationsRowFollowsTheSitePeriods) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        Dravik_Chunk_Site::NumDailyPeriodsType Periods;
        const char *Expected;
    };
    const Case cases[] = {
        {Dravik_Chunk_Site::NumDailyPeriods_2, "[Day  ][Night  ] no evening;7 8 9;"},
        {Dravik_Chunk_Site::NumDailyPeriods_3, "[Day  ][Evening  ][Night  ] evening;7 4 9;"},
    };
    for (const Case &c : cases) {
        ProfileSetup setup;
        setup.Periods = c.Periods;
        auto labels = [] {
            std::string out;
            for (KVF_StoredLabelGlyph *label : InWorkspace<KVF_StoredLabelGlyph>()) {
                const std::string text = S(label->GetLabelText());
                if (text == "Day  " || text == "Evening  " || text == "Night  ")
                    out += "[" + text + "]";
            }
            return out + (Page()->GetEveningInput() ? " evening" : " no evening");
        };
        EXPECT_EXIT(RunEditorProgram(
                        [setup] {
                            const Dravik_ViewId id = ShowProfile(setup);
                            Profile()->SetNumOperations_Day(1);
                            Profile()->SetNumOperations_Evening(8);
                            Profile()->SetNumOperations_Night(2);
                            return id;
                        },
                        {NoteThat(labels), Do([] {
                             for (KVF_FloatInputGlyph *input : InWorkspace<KVF_FloatInputGlyph>()) {
                                 // The inputs of the operations row, by their stored values.
                                 if (input->GetValue() == 1)
                                     input->SetValue(7);
                                 else if (input->GetValue() == 8)
                                     input->SetValue(4);
                                 else if (input->GetValue() == 2)
                                     input->SetValue(9);
                             }
                             Page()->PublicSaveControls();
                             const Dravik_Chunk_TrainingProfile *p = Profile();
                             Note(Number(p->GetNumOperations_Day()) + " " +
                                  Number(p->GetNumOperations_Evening()) + " " +
                                  Number(p->GetNumOperations_Night()));
                         })}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// A training route hides the standoff and air-time rows at the next idle pass, before anything is
// saved; an operating area or nothing shows them. Their values are saved either way.
TEST(TrainingProfilePage, StandoffAndAirTimeRowsFollowTheAreaOrRoute) {
    RUN_IN_A_FRESH_PROCESS();
    auto rows = [] {
        KVF_TableLayoutGlyph *table = Page()->GetLayoutTable();
        return std::string(table->GetIsRowHidden(Page()->GetStandoffRowIndex()) ? "standoff hidden"
                                                                                : "standoff shown") +
               (table->GetIsRowHidden(Page()->GetAirTimeRowIndex()) ? " air time hidden" : " air time shown");
    };
    // The selector shows the name of the linked area as loaded.
    auto shown = [] {
        return S(Page()->GetAreaOrRouteSelector()->GetDropdown()->GetTextEditGlyph()->GetText());
    };
    auto choose = [](std::function<KV_UID()> id) {
        return Do([id] { Page()->GetAreaOrRouteSelector()->SetValue(id()); });
    };
    EXPECT_EXIT(
        RunEditorProgram(
            [] {
                const Dravik_ViewId id = ShowProfile(ProfileSetup());
                Profile()->SetStandoffDistance(1000);
                Profile()->SetAirTime(600);
                return id;
            },
            {NoteThat(shown), NoteThat(rows), choose([] { return RouteId(); }), NoteThat([=] {
                 return rows() + " linked " + (Profile()->GetAreaOrRoute() == RouteId() ? "route" : "area");
             }),
             Do([] {
                 Page()->PublicSaveControls();
                 Note(Number(Profile()->GetStandoffDistance()) + " " + Number(Profile()->GetAirTime()));
             }),
             choose([] { return KV_UID(); }), NoteThat(rows), choose([] { return AreaId(); }),
             NoteThat(rows)}),
        ::testing::ExitedWithCode(0),
        Literally("Area 1;standoff shown air time shown;standoff hidden air time hidden linked area;1000 600;"
                  "standoff shown air time shown;standoff shown air time shown;"));
}

// The first missing name decides the one note: an aircraft the database lacks hides the engine's
// and the power units' notes, which come only for a database aircraft. A substitution's new name
// stands for its aircraft in the tests and lists, while the note and the saved value keep it.
TEST(TrainingProfilePage, NotesNameTheFirstMissingName) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Name;
        ProfileSetup Setup;
        const char *Expected;
    };
    ProfileSetup unknown;
    unknown.Aircraft = "ZZ-99";
    unknown.Engine = "NO ENGINE";
    unknown.PowerUnits = "%X";
    ProfileSetup badEngine;
    badEngine.Engine = "NO ENGINE";
    badEngine.PowerUnits = "%X";
    ProfileSetup badUnits;
    badUnits.PowerUnits = "%X";
    ProfileSetup substitute;
    substitute.Aircraft = "MY-16";
    substitute.SubstitutionName = "MY-16";
    const Case cases[] = {
        {"unknown aircraft", unknown, "[ZZ-99 is not in the library of recognized Rivvel aircraft][][];"},
        {"unknown engine", badEngine,
         "[][NO ENGINE is not in the library of recognized engines for Rivvel aircraft FX-16][];"},
        {"unknown units", badUnits,
         "[][][%X is not in the library of recognized power units for Rivvel aircraft FX-16 and engine "
         "RT-220 TURBOFAN];"},
        {"substitution", substitute, "[][][];"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const ProfileSetup setup = c.Setup;
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); }, {NoteThat(Messages)}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
    EXPECT_EXIT(
        RunEditorProgram([substitute] { return ShowProfile(substitute); }, {Do([] {
                             Page()->PublicSaveControls();
                             Note(Lists() + " " + Stored());
                         })}),
        ::testing::ExitedWithCode(0),
        Literally("RT-220 TURBOFAN = RT-220 TURBOFAN / %NC|LBS = %NC stored MY-16/RT-220 TURBOFAN/%NC;"));
}

// A stored aircraft, engine and power units the database lacks stay listed and selected, and are
// saved unchanged. Another aircraft refills the engine list and then the power-unit list at the
// next idle pass; a save right after the change refills them first.
TEST(TrainingProfilePage, ListsFollowTheAircraft) {
    RUN_IN_A_FRESH_PROCESS();
    ProfileSetup unknown;
    unknown.Aircraft = "ZZ-99";
    unknown.Engine = "NO ENGINE";
    unknown.PowerUnits = "%X";
    auto pick = [](const char *aircraft) {
        return Do([aircraft] { Page()->GetAircraftDropdown()->SetValue(aircraft); });
    };
    EXPECT_EXIT(RunEditorProgram([unknown] { return ShowProfile(unknown); },
                                 {Do([] {
                                      Page()->PublicSaveControls();
                                      Note(Lists() + " " + Stored());
                                  }),
                                  pick("TX-38"), NoteThat(Lists), NoteThat(Messages), Do([] {
                                      Page()->GetAircraftDropdown()->SetValue("HX-60");
                                      Page()->PublicSaveControls();
                                      Note(Stored());
                                  })}),
                ::testing::ExitedWithCode(0),
                Literally("N/A|NO ENGINE = NO ENGINE / N/A|%X = %X stored ZZ-99/NO ENGINE/%X;"
                          "J-85 TURBOJET = J-85 TURBOJET / %RPM = %RPM;[][][];"
                          "stored HX-60/TS-700 TURBINE/%Q;"));
}

// The help panel lists the database's power settings for the choices shown and follows them; a
// new profile without an aircraft shows no note and an empty panel.
TEST(TrainingProfilePage, HelpPanelListsThePowerSettings) {
    RUN_IN_A_FRESH_PROCESS();
    auto help = [] {
        const std::string markup = S(Page()->GetHelp()->GetShownMarkup());
        std::string out;
        for (const char *setting : {"Approach", "Cruise", "Afterburner", "Intermediate"})
            if (markup.find(setting) != std::string::npos)
                out += std::string(out.empty() ? "" : " ") + setting;
        return "help [" + out + "]";
    };
    ProfileSetup setup;
    setup.Bands = {MakeBand(152.4, Dravik_AltitudeReference_AGL, 2438.4, Dravik_AltitudeReference_MSL, 2.5),
                   MakeBand(304.8, Dravik_AltitudeReference_AGL, 609.6, Dravik_AltitudeReference_AGL, 0.1)};
    EXPECT_EXIT(
        RunEditorProgram([setup] { return ShowProfile(setup); },
                         {[] { Screenshot("dravik-airspace-profile-page.png"); }, NoteThat(help),
                          Do([] { Page()->GetAircraftDropdown()->SetValue("TX-38"); }), NoteThat(help)}),
        ::testing::ExitedWithCode(0),
        Literally("help [Approach Cruise Afterburner];help [Approach Afterburner Intermediate];"));
    ProfileSetup empty;
    empty.Aircraft = "";
    empty.Engine = "";
    empty.PowerUnits = "";
    EXPECT_EXIT(RunEditorProgram([empty] { return ShowProfile(empty); },
                                 {NoteThat([=] { return Messages() + " " + help(); })}),
                ::testing::ExitedWithCode(0), Literally("[][][] help [];"));
}

// Hand-edited values beyond the page's inputs (operations, airspeed) open without a
// failed assertion and show as stored; the next user action, here a band's quick add, goes ahead,
// and the values are kept.
TEST(TrainingProfilePage, StoredValuesBeyondTheLimitsAreShownAndKept) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Name;
        std::function<void(Dravik_Chunk_TrainingProfile &)> Damage;
        const char *Expected;
    };
    const Case cases[] = {
        {"operations", [](Dravik_Chunk_TrainingProfile &p) { p.SetNumOperations_Day(2e7); },
         "(304.8 AGL,609.6 AGL,2) 2e+07/200;"},
        {"airspeed", [](Dravik_Chunk_TrainingProfile &p) { p.SetAirspeed(0); },
         "(304.8 AGL,609.6 AGL,2) 0/0;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const auto damage = c.Damage;
        Steps steps = QuickAdd("u2");
        steps.push_back(NoteThat([] {
            const Dravik_Chunk_TrainingProfile *p = Profile();
            return StoredBands() + " " + Number(p->GetNumOperations_Day()) + "/" + Number(p->GetAirspeed());
        }));
        EXPECT_EXIT(RunEditorProgram(
                        [damage] {
                            const Dravik_ViewId id = ShowProfile(ProfileSetup());
                            damage(*Profile());
                            return id;
                        },
                        steps),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// A refill keeps the engine and power units chosen when the new aircraft has them: from the
// substitution's name to its own aircraft, the thrust units stay chosen though another comes first.
TEST(TrainingProfilePage, RefillKeepsTheChoicesTheNewAircraftHas) {
    RUN_IN_A_FRESH_PROCESS();
    ProfileSetup setup;
    setup.Aircraft = "MY-16";
    setup.SubstitutionName = "MY-16";
    setup.PowerUnits = "LBS";
    EXPECT_EXIT(
        RunEditorProgram([setup] { return ShowProfile(setup); },
                         {NoteThat(Lists), Do([] { Page()->GetAircraftDropdown()->SetValue("FX-16"); }),
                          NoteThat([] { return Lists() + " " + Messages(); })}),
        ::testing::ExitedWithCode(0),
        Literally("RT-220 TURBOFAN = RT-220 TURBOFAN / %NC|LBS = LBS;"
                  "RT-220 TURBOFAN = RT-220 TURBOFAN / %NC|LBS = LBS [][][];"));
}
