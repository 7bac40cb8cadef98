// The training route page through the editor's main window on the headless display: the quick-add
// language as one table (feet, nautical miles, longitude and latitude), locations typed in UTM
// (checked against PROJ's cs2cs when present) and refused outside the system, the default points
// of empty adds, the turn exit floor following the typed turn radius, the map options staying
// with their rows, and a map click whose add is refused leaving no point pending.

#include "MapPointGridTestSupport.h"

#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_View_MilitaryTrainingRoute.h"

#include "KVF_LabelGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KV_DebugLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {
using namespace grid_test;
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::ClickOn;
using dravik_dialog_test::Screenshot;
using G = Dravik_ControlGridGlyph_MilitaryTrainingRoute;

KV_UID &RouteId() {
    static KV_UID id;
    return id;
}

Dravik_Chunk_MilitaryTrainingRoute *Route() {
    return Dravik_GetMilitaryTrainingRoute(RouteId(), *Dravik_GetCurrentCase());
}

G *Grid() {
    return InWorkspace<G>().at(0);
}

std::string Num(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

std::string Alt(const Dravik_Altitude &a) {
    return Num(a.GetMagnitude()) + S(Dravik_AltitudeReferenceToName(a.GetReference()));
}

// The last stored segment point: location, turn radius, widths, width variation, floor, exit
// floor, floor variation, notes.
std::string LastSegment() {
    const KV_Array<Dravik_MilitaryTrainingRouteSegment> &s = Route()->GetSegments();
    if (s.GetLength() == 0)
        return "()";
    const Dravik_MilitaryTrainingRouteSegment &p = s[s.GetLength() - 1];
    return std::to_string(s.GetLength()) + ":(" + Num(p.GetLocation().x) + "," + Num(p.GetLocation().y) +
           ") tr" + Num(p.GetTurnRadius()) + " l" + Num(p.GetLeftWidth()) + " r" + Num(p.GetRightWidth()) +
           " wv" + std::to_string(p.GetWidthVariation()) + " f" + Alt(p.GetFloor()) + " e" +
           Alt(p.GetTurnExitFloor()) + " fv" + std::to_string(p.GetFloorVariation()) + " n[" +
           S(p.GetNotes()) + "]";
}

// A route of one point at (-98, 35): turn radius 1000 m, widths 500 m, floors 100 m AGL, constant
// variations, notes "first"; feet and nautical miles.
Dravik_ViewId ShowRoute(bool withFirstPoint) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_SetPaneVisibilities(true, true, false);
    Dravik_GetSite(current)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel));
    Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(current);
    route->SetInstanceName("IR 101");
    KV_Array<Dravik_MilitaryTrainingRouteSegment> segments(withFirstPoint ? 1 : 0);
    if (withFirstPoint) {
        Dravik_MilitaryTrainingRouteSegment &p = segments[0];
        p.SetLocation(KV_Point<double>(-98, 35));
        p.SetTurnRadius(1000);
        p.SetLeftWidth(500);
        p.SetRightWidth(500);
        p.SetWidthVariation(Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant);
        p.SetFloor(Dravik_Altitude(100, Dravik_AltitudeReference_AGL));
        p.SetTurnExitFloor(Dravik_Altitude(100, Dravik_AltitudeReference_AGL));
        p.SetFloorVariation(Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant);
        p.SetNotes("first");
        p.SetLabelTextMethod(Dravik_MilitaryTrainingRouteSegment::LabelText_Manual);
        p.SetManualLabelText("label 0");
    }
    route->SetSegments(segments);
    RouteId() = route->GetInstanceId();
    return Dravik_ViewId(Dravik_GetMilitaryTrainingRouteChunkTypeId(), RouteId());
}

void UseUtmZone14() {
    KVGIS_CoordinateSystemInputToken token;
    token.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
    KVGIS_CoordinateSystemOptions_UTM utm = token.GetOptions_UTM();
    utm.SetZone(14);
    utm.SetZoneFixed(true);
    token.SetOptions_UTM(utm);
    Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*Dravik_GetCurrentCase());
    metrics->SetCoordinateSystemMethod(Dravik_Chunk_Metrics::CoordinateSystemMethod_Manual);
    metrics->SetCoordinateSystem_Manual_InputToken(token);
}

[[noreturn]] void RunOnRoute(std::function<Dravik_ViewId()> setup, Steps steps) {
    steps.insert(steps.begin(), Do([] {}));
    RunEditorProgram(std::move(setup), std::move(steps));
}

std::string OneLine(std::string text) {
    for (char &c : text)
        if (c == '\n')
            c = '/';
    return text;
}

// Types the request into the quick-add box and presses Enter, then notes the error box's text
// (and closes it) or the last stored point.
Steps QuickAdd(const std::string &text) {
    return {[] {
                KVF_Glyph *box = Grid()->GetQuickAddControlGlyph()->GetTextEditGlyph();
                box->MakeVisible();
                ClickOn(box);
            },
            [text] {
                W32SI_TypeText(text.c_str());
                W32SI_TypeKey(VK_RETURN);
                KeepGoing();
            },
            [] {
                if (FrontDialog()) {
                    std::string shown = OneLine(DialogTitleAndText());
                    Note(shown.substr(0, shown.find("//This error")));
                    ClickDialogButton("OK");
                    return;
                }
                Note(LastSegment());
                KeepGoing();
            }};
}

Steps Join(std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::string Refused = "dialog Generic Application: Add Request Not Understood: ";
} // namespace

// Each text added after the one stored point, whose properties the new one copies.
TEST(TrainingRouteQuickAdd, TextsAddTheirPointOrAreRefused) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Text;
        std::string Expected;
    };
    const Case cases[] = {
        {"x-98.78 y35.43 w5", "2:(-98.78,35.43) tr1000 l9260 r9260 wv0 f100AGL e100AGL fv0 n[first]"},
        {"x-70.3 y45.9 f5000msl", "2:(-70.3,45.9) tr1000 l500 r500 wv0 f1524MSL e100AGL fv0 n[first]"},
        {"f2000", "2:(-97.9,35) tr1000 l500 r500 wv0 f609.6AGL e100AGL fv0 n[first]"},
        {"e500msl", "2:(-97.9,35) tr1000 l500 r500 wv0 f100AGL e152.4MSL fv0 n[first]"},
        {"wc wl fc fl", "2:(-97.9,35) tr1000 l500 r500 wv1 f100AGL e100AGL fv1 n[first]"},
        {"tr0 l1 r2 n'  next '", "2:(-97.9,35) tr0 l1852 r3704 wv0 f100AGL e100AGL fv0 n[next]"},
        {"w5 l3", Refused + "You specified the W quick add parameter, and also specified the L and/or R "
                            "parameters.  The W parameter sets both the left and right widths, so the L "
                            "and/or R parameters (which set the left and right widths individually) are "
                            "redundant when used with the W parameter.;1:"},
        {"f1000 msl agl", Refused + "You specified both the MSL and AGL parameters.  The floor and turn exit "
                                    "floor must be specified using the same altitude reference.;1:"},
        {"x5", Refused +
                   "You specified the X quick add parameter but not the Y parameter.  If either the X or "
                   "Y parameter is specified, then both must be specified.;1:"},
        {"w5 w6", Refused + "The parameter w<number> appears more than once.;1:"},
        // A floor lies no lower than the ground; above sea level a site may lie below 0.
        {"f-10", Refused + "The height -10 above ground is below the ground.  Please supply a height above "
                           "ground of 0 ft or greater, or a height above sea level (MSL).;1:"},
        {"tr1 e-1", Refused + "The height -1 above ground is below the ground.  Please supply a height "
                              "above ground of 0 ft or greater, or a height above sea level (MSL).;1:"},
        {"f0", "2:(-97.9,35) tr1000 l500 r500 wv0 f0AGL e100AGL fv0 n[first]"},
        {"f-10msl", "2:(-97.9,35) tr1000 l500 r500 wv0 f-3.048MSL e100AGL fv0 n[first]"},
        {"x500 y10", Refused + "The location X = 500, Y = 10 is not a valid location in the coordinate "
                               "system Longitude/Latitude.;1:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EXIT(
            RunOnRoute([] { return ShowRoute(true); },
                       Join({QuickAdd(c.Text), {NoteThat([] { return LastSegment().substr(0, 2); })}})),
            ::testing::ExitedWithCode(0), ::testing::ContainsRegex(Literally(c.Expected)));
    }
}

// With the case's system UTM zone 14 on WGS 84, X and Y in metres become the longitude and latitude
// cs2cs gives; an easting far outside the zone is refused and adds nothing.
TEST(TrainingRouteQuickAdd, UtmLocationsAgreeWithProjAndOutsideOnesAreRefused) {
    RUN_IN_A_FRESH_PROCESS();
    const auto expected = Cs2csToLongLat({"+proj=utm", "+zone=14", "+datum=WGS84"}, {{612345.5, 3456789.25}});
    if (!expected)
        std::puts("cs2cs is not installed: checking the UTM location without it");
    // The lambda takes the point itself: copying the optional list into it makes GCC warn of a
    // member that may be used uninitialised.
    const bool haveExpected = expected.has_value();
    const KV_Point<double> want = haveExpected ? (*expected)[0] : KV_Point<double>(0, 0);
    auto check = [haveExpected, want] {
        const KV_Point<double> p = Route()->GetSegments()[1].GetLocation();
        if (!haveExpected)
            return std::string(p.x > -102 && p.x < -96 && p.y > 31 && p.y < 32 ? "in zone" : "outside");
        return std::string(std::fabs(p.x - want.x) <= 1e-9 && std::fabs(p.y - want.y) <= 1e-9
                               ? "in zone"
                               : "off: " + Exact(p) + " " + Exact(want));
    };
    EXPECT_EXIT(RunOnRoute(
                    [] {
                        const Dravik_ViewId id = ShowRoute(true);
                        UseUtmZone14();
                        return id;
                    },
                    Join({QuickAdd("x612345.5 y3456789.25"),
                          {NoteThat(check)},
                          QuickAdd("x9000000 y3456789"),
                          {NoteThat([] { return std::to_string(Route()->GetSegments().GetLength()); })}})),
                ::testing::ExitedWithCode(0),
                ::testing::ContainsRegex(Literally(";in zone;" + Refused +
                                                   "The location X = 9000000, Y = 3456789 is "
                                                   "not a valid location in the coordinate "
                                                   "system ") +
                                         "UTM \\(zone 14\\)\\.;2;"));
}

// An empty route and an empty box give a default point at the default location; a second empty add
// one 0.1 further east with the same properties. Screen shot of the page after a quick add.
TEST(TrainingRoutePage, EmptyAddsGiveDefaultPoints) {
    RUN_IN_A_FRESH_PROCESS();
    auto check = [] {
        const KV_Array<Dravik_MilitaryTrainingRouteSegment> &s = Route()->GetSegments();
        const KV_Point<double> home = Dravik_GetDefaultLocation(*Dravik_GetCurrentCase());
        return std::to_string(s.GetLength()) + (s[0].GetLocation() == home ? " home" : " away") +
               (s[1].GetLocation() == KV_Point<double>(home.x + 0.1, home.y) ? " east" : " not east") +
               (s[1].GetLeftWidth() == s[0].GetLeftWidth() &&
                        s[1].GetFloor().GetMagnitude() == s[0].GetFloor().GetMagnitude()
                    ? " same"
                    : " differ");
    };
    EXPECT_EXIT(
        RunOnRoute([] { return ShowRoute(false); },
                   Join({QuickAdd(""), QuickAdd(""), {NoteThat(check)}, QuickAdd("x-98.78 y35.43 w5"), {[] {
                             Screenshot("dravik-training-route-page.png");
                         }}})),
        ::testing::ExitedWithCode(0), ::testing::ContainsRegex("2 home east same;"));
}

// A turn radius of 0 typed in a row disables that row's turn exit floor at the next idle pass,
// before anything is saved; another radius enables it again.
TEST(TrainingRoutePage, TurnExitFloorFollowsTheTypedRadius) {
    RUN_IN_A_FRESH_PROCESS();
    auto state = [] {
        return Grid()->GetAltitudeInput(0, G::Field_TurnExitFloor)->IsEnabled() ? "on" : "off";
    };
    auto typeRadius = [](double metres) {
        return Do([metres] { Grid()->GetDistanceInput(0, G::Field_TurnRadius)->SetValue(metres); });
    };
    EXPECT_EXIT(RunOnRoute([] { return ShowRoute(true); },
                           {NoteThat(state), typeRadius(0), Do([] {}), NoteThat(state), typeRadius(50),
                            Do([] {}), NoteThat(state)}),
                ::testing::ExitedWithCode(0), Literally("on;off;on;"));
}

// The floor cells hold a height above ground to the ground, as the quick-add and the case check
// do: -50 ft above ground is refused and the point keeps its floor; 0 above ground and -50 above
// sea level are taken.
TEST(TrainingRoutePage, TheFloorCellsRefuseAHeightBelowTheGround) {
    RUN_IN_A_FRESH_PROCESS();
    const auto noteRefusal = [] {
        if (!FrontDialog()) {
            KeepGoing();
            return;
        }
        Note(DialogTitleAndText());
        ClickDialogButton("OK");
    };
    const auto type = [](G::FieldType field, const char *text) -> Steps {
        return {
            [field] { ClickVisible(Grid()->GetAltitudeInput(0, field)->GetValueInput()->GetNumberInput()); },
            [text] { ReplaceText(text); }, Do([] {})};
    };
    const auto msl = [](G::FieldType field) {
        return Do([field] { Grid()->GetAltitudeInput(0, field)->GetReferenceDropdown()->SetValue("MSL"); });
    };
    const auto floors = [] {
        const Dravik_MilitaryTrainingRouteSegment &p = Route()->GetSegments()[0];
        return Alt(p.GetFloor()) + " " + Alt(p.GetTurnExitFloor());
    };
    const std::string belowGround =
        "dialog Generic Application: Height below the ground: The height -50 above ground is below the "
        "ground.  Please supply a height above ground of 0 ft or greater, or a height above sea level "
        "(MSL).;";
    const struct {
        const char *What;
        Steps Edit;
        std::string Expected;
    } cases[] = {
        {"floor -50 AGL", type(G::Field_Floor, "-50"), belowGround + "100AGL 100AGL;"},
        {"exit floor -50 AGL", type(G::Field_TurnExitFloor, "-50"), belowGround + "100AGL 100AGL;"},
        {"floor 0 AGL", type(G::Field_Floor, "0"), "0AGL 100AGL;"},
        {"floor -50 MSL", Join({{msl(G::Field_Floor)}, type(G::Field_Floor, "-50")}), "-15.24MSL 100AGL;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EXIT(
            RunOnRoute([] { return ShowRoute(true); }, Join({c.Edit, {noteRefusal, NoteThat(floors)}})),
            ::testing::ExitedWithCode(0), ::testing::ContainsRegex(Literally(c.Expected)));
    }
}

// The map options stay with their row through a move and the commit; a new point starts with the
// default options; copying cells never carries them.
TEST(TrainingRoutePage, MapOptionsStayWithTheirRows) {
    RUN_IN_A_FRESH_PROCESS();
    auto labels = [] {
        std::string out;
        const KV_Array<Dravik_MilitaryTrainingRouteSegment> &s = Route()->GetSegments();
        for (int32_t i = 0; i < s.GetLength(); ++i)
            out += "[" + S(s[i].GetNotes()) + ":" + S(s[i].GetManualLabelText()) + "]";
        return out;
    };
    EXPECT_EXIT(
        RunOnRoute([] { return ShowRoute(true); },
                   Join({QuickAdd("n'second'"),
                         {NoteThat(labels), Do([] { Grid()->SetSelectedItem(0); }),
                          Do([] { Grid()->MoveDown(); }), Do([] {}), Do([] {}), NoteThat(labels), Do([] {
                              KV_Set<int32_t> all;
                              for (int32_t f = 0; f < G::NumFields; ++f)
                                  all.Add(f);
                              Grid()->CopyFieldsInRow(Route(), 1, 0, all);
                          }),
                          NoteThat(labels)}})),
        ::testing::ExitedWithCode(0),
        ::testing::ContainsRegex(
            Literally("[first:label 0][second:];[second:][first:label 0];[first:][first:label 0];")));
}

// A point clicked with the map's add tool takes the clicked location and ignores, then clears, the
// text typed in the quick-add box; the other properties come from the point before it.
TEST(TrainingRoutePage, PointAddedOnTheMapIgnoresTheTypedText) {
    RUN_IN_A_FRESH_PROCESS();
    const KV_Point<double> clicked(-97.5, 35.25);
    EXPECT_EXIT(RunOnRoute([] { return ShowRoute(true); },
                           {[] {
                                KVF_Glyph *box = Grid()->GetQuickAddControlGlyph()->GetTextEditGlyph();
                                ClickOn(box);
                            },
                            [] {
                                W32SI_TypeText("w5");
                                KeepGoing();
                            },
                            Do([=] { ClickWithAddTool(clicked); }), NoteThat([] {
                                return LastSegment() + " box[" +
                                       S(Grid()->GetQuickAddControlGlyph()->GetText()) + "]";
                            })}),
                ::testing::ExitedWithCode(0),
                Literally("2:(-97.5,35.25) tr1000 l500 r500 wv0 f100AGL e100AGL fv0 n[first] box[];"));
}

// A click on the map whose add is cancelled by a refused input (a width typed beyond the limits)
// leaves no point pending: the next add from the empty box places its point by the rule, 0.1
// degrees east of the last, not at the click.
TEST(TrainingRoutePage, RefusedMapAddLeavesNoPendingPoint) {
    RUN_IN_A_FRESH_PROCESS();
    const KV_Point<double> clicked(-97.5, 35.25);
    auto width = [](double metres) {
        return Do([metres] { Grid()->GetDistanceInput(0, G::Field_LeftWidth)->LoadStoredValue(metres); });
    };
    auto typedWidth = [](const char *text) {
        return Do([text] {
            KVF_FloatInputGlyph *number = Grid()->GetDistanceInput(0, G::Field_LeftWidth)->GetNumberInput();
            number->SetSelection(0, number->GetText().GetLength());
            number->SetSelectionText(text, false);
        });
    };
    EXPECT_EXIT(RunOnRoute([] { return ShowRoute(true); },
                           Join({{typedWidth("999999999"), Do([=] {
                                      try {
                                          ClickWithAddTool(clicked);
                                          Note("no exception");
                                      } catch (...) {
                                          Note("cancelled");
                                      }
                                      Note(Grid()->IsPointFromMapPending() ? "pending" : "cleared");
                                      Note(std::to_string(Route()->GetSegments().GetLength()));
                                  }),
                                  [] {
                                      Note(FrontDialog() ? "dialog" : "no dialog");
                                      if (FrontDialog())
                                          ClickDialogButton("OK");
                                      else
                                          KeepGoing();
                                  },
                                  width(500)},
                                 QuickAdd("")})),
                ::testing::ExitedWithCode(0),
                ::testing::ContainsRegex("cancelled;cleared;1;.*" + Literally("2:(-97.9,35) ")));
}

// "Length" shows the stored centreline in the case's long-distance units with their name, and
// follows a change of units at the next idle pass.
TEST(TrainingRoutePage, LengthLabelInTheCaseUnits) {
    RUN_IN_A_FRESH_PROCESS();
    auto label = [] {
        auto *page = static_cast<Dravik_View_MilitaryTrainingRoute *>(Grid()->GetOwnerView());
        return S(page->GetLengthLabel()->GetLabelText());
    };
    EXPECT_EXIT(RunOnRoute(
                    [] {
                        const Dravik_ViewId id = ShowRoute(false);
                        KV_Array<Dravik_MilitaryTrainingRouteSegment> two(2);
                        two[0].SetLocation(KV_Point<double>(-98, 35));
                        two[1].SetLocation(KV_Point<double>(-98, 35.1));
                        Route()->SetSegments(two);
                        return id;
                    },
                    {NoteThat(label), Do([] {
                         Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*Dravik_GetCurrentCase());
                         KVPU_PhysicalUnitsCategory units(
                             metrics->GetUnits_LongDistance(),
                             KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
                         units.SetDefaultUnits("ft");
                         Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
                         metrics->SetUnits_LongDistance(units);
                         Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
                     }),
                     Do([] {}), NoteThat(label)}),
                ::testing::ExitedWithCode(0), ::testing::ContainsRegex("TRACE:.*;[0-9.]+ NM;[0-9,.]+ ft;"));
}

// A hand-edited route with a width beyond the limits and a width variation of 2 opens without a
// failed assertion: the width is shown as stored and kept through the next user action (a quick
// add, which goes ahead), and the variation shows "Constant" with a line in the debug log, the
// default it is saved as.
TEST(TrainingRoutePage, DamagedStoredValuesAreShownAndKept) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        RunOnRoute(
            [] {
                const Dravik_ViewId id = ShowRoute(true);
                KV_Array<Dravik_MilitaryTrainingRouteSegment> s = Route()->GetSegments();
                s[0].SetLeftWidth(5e6);
                s[0].SetWidthVariation(static_cast<Dravik_Chunk_MilitaryTrainingRoute_VariationType>(2));
                Route()->SetSegments(s);
                return id;
            },
            Join({{NoteThat([] {
                      auto *variation = dynamic_cast<KVF_ParameterizedStringListDropdownGlyph<KV_String> *>(
                          Grid()->GetFieldGlyph(0, G::Field_WidthVariation));
                      return Num(Grid()->GetDistanceInput(0, G::Field_LeftWidth)->GetValue()) + " " +
                             (variation ? S(variation->GetValue()) : std::string("none")) +
                             (S(KV_GetDebugStreamContents()).find("neither constant nor linear") !=
                                      std::string::npos
                                  ? " logged"
                                  : " not logged");
                  })},
                  QuickAdd("f10"),
                  {NoteThat([] {
                      const Dravik_MilitaryTrainingRouteSegment &p = Route()->GetSegments()[0];
                      return std::to_string(Route()->GetSegments().GetLength()) + " " +
                             Num(p.GetLeftWidth()) + " " + std::to_string(p.GetWidthVariation());
                  })}})),
        ::testing::ExitedWithCode(0),
        ::testing::ContainsRegex("5000000 Constant logged;2:[^;]*;2 5000000 0;"));
}
