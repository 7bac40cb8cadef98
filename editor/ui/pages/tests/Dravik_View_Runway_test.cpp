// The runway page through the editor's panes on the headless display: "Reverse" on a table of
// names (the reciprocal number, the side letter, the duplicate-name suffix, names left alone), the
// ends and manual elevations exchanged in every case and restored by a second press; and the
// Length and Heading labels, which follow the ends as the page shows them, checked against
// GeographicLib's GeodSolve (skipped when it is not installed).
#include "DravikPageTestSupport.h"

#include "../../../../lib/KVGIS/tests/KVGIS_ExternalTools.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "SondrelLiterally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

using namespace pagetest;

namespace {

const KV_Point<double> End1(-86.5, 35.2), End2(-86.47, 35.21);
constexpr double Elevation1 = 70, Elevation2 = 80;

Dravik_Chunk_Runway *Runway(const KV_UID &id) {
    return Dravik_GetRunway(id, *Dravik_GetCurrentCase());
}

// The runway the page tests below show, added by RunOnTheRunwaysPage.
KV_UID &ShownRunway() {
    static KV_UID id;
    return id;
}

// Runs the editor on a case holding one runway of the name and ends given (and whatever more
// the case needs), its page shown first, then the steps.
[[noreturn]] void RunOnTheRunwaysPage(const char *name, const KV_Point<double> &end1,
                                      const KV_Point<double> &end2,
                                      const std::function<void(Dravik_Case &)> &more, const Steps &steps) {
    RunEditor(
        [name, end1, end2, more](Dravik_Case &c) {
            if (more)
                more(c);
            Dravik_Chunk_Runway *r = Dravik_AddRunway(c);
            r->SetInstanceName(name);
            r->SetLocation_End1(end1);
            r->SetLocation_End2(end2);
            ShownRunway() = r->GetInstanceId();
            Dravik_GetViewState(c)->SetViewId(Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), ShownRunway()));
        },
        Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), KV_UID()),
        Then({[] {
                 Dravik_GoToView(Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), ShownRunway()));
                 KeepGoing();
             }},
             steps));
}

// The index of the end's location field whose text differs from the start's (the one coordinate
// the ends do not share).
size_t EndFieldThatDiffersFromTheStart() {
    size_t field = 0;
    for (size_t i = 0; Find<KVF_TextEditGlyph>("En&d Location", i); ++i)
        if (Str(Find<KVF_TextEditGlyph>("&Start Location", i)->GetText()) !=
            Str(Find<KVF_TextEditGlyph>("En&d Location", i)->GetText()))
            field = i;
    return field;
}

KVF_Glyph *ReverseButton() {
    for (KVF_StandardTextButtonGlyph *b : AllOnPage<KVF_StandardTextButtonGlyph>())
        if (Str(b->GetText()) == "Reverse")
            return b;
    return nullptr;
}

std::string LabelText(const char *row) {
    auto *label = Find<KVF_DynamicLabelGlyph>(row);
    return label ? Str(label->GetLabelText()) : "(none)";
}

// "name ends elevations" of the runway: ends and elevations as "12" when as made, "21" exchanged.
std::string State(const KV_UID &id) {
    const Dravik_Chunk_Runway *r = Runway(id);
    const bool ends = r->GetLocation_End1() == End1 && r->GetLocation_End2() == End2;
    const bool swapped = r->GetLocation_End1() == End2 && r->GetLocation_End2() == End1;
    const bool elevations =
        r->GetElevation_Manual_End1() == Elevation1 && r->GetElevation_Manual_End2() == Elevation2;
    return Str(r->GetInstanceName()) + " " +
           (ends      ? "12"
            : swapped ? "21"
                      : "??") +
           " " +
           (elevations                                    ? "12"
            : r->GetElevation_Manual_End1() == Elevation2 ? "21"
                                                          : "??");
}

// One runway per name, at the same ends, each reversed, committed, noted, reversed and committed
// again; the steps go to each runway's page in turn.
std::string ReverseEach(const std::vector<std::string> &names, const std::vector<std::string> &others) {
    static std::vector<KV_UID> ids;
    Steps steps;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto reverse = ClickLater(ReverseButton);
        const auto note = [i] {
            Note(State(ids[i]));
            KeepGoing();
        };
        steps = Then(steps, {[i] {
                                 Dravik_GoToView(Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), ids[i]));
                                 KeepGoing();
                             },
                             Idle(), reverse, Idle(), Idle(), note, reverse, Idle(), Idle(), note});
    }
    RunEditor(
        [names, others](Dravik_Case &c) {
            ids.clear();
            for (const std::string &name : names) {
                Dravik_Chunk_Runway *r = Dravik_AddRunway(c);
                r->SetInstanceName(name.c_str());
                r->SetLocation_End1(End1);
                r->SetLocation_End2(End2);
                r->SetElevationMethod(Dravik_Chunk_Runway::ElevationMethod_Manual);
                r->SetElevation_Manual_End1(Elevation1);
                r->SetElevation_Manual_End2(Elevation2);
                ids.push_back(r->GetInstanceId());
            }
            for (const std::string &name : others)
                Dravik_AddRunway(c)->SetInstanceName(name.c_str());
        },
        Dravik_ViewId(), steps);
}

// The name, after one press and after a second.
struct ReverseCase {
    const char *Name, *Reversed, *Again;
};

std::string Expected(const std::vector<ReverseCase> &cases) {
    std::string expected;
    for (const ReverseCase &c : cases)
        expected += std::string(c.Reversed) + " 21 21;" + c.Again + " 12 12;";
    return expected;
}

} // namespace

TEST(RunwayPage, ReverseTurnsTheNameAndExchangesTheEndsAndASecondPressRestores) {
    RUN_IN_A_FRESH_PROCESS();
    // Names without a runway number stay; 00 turns into 18, which turns into 36.
    const std::vector<ReverseCase> cases = {
        {"18L", "36R", "18L"}, {"36", "18", "36"}, {"09C", "27C", "09C"}, {"04r", "22l", "04r"},
        {"37L", "37L", "37L"}, {"7L", "7L", "7L"}, {"180", "180", "180"}, {"Main", "Main", "Main"},
        {"18_", "36_", "18_"}, {"00", "18", "36"},
    };
    std::vector<std::string> names;
    for (const ReverseCase &c : cases)
        names.push_back(c.Name);
    EXPECT_EXIT(ReverseEach(names, {}), ::testing::ExitedWithCode(0),
                sondrel_test::Literally(Expected(cases)));
}

// A duplicate-name suffix is dropped only when the case has no runway of the base name; with one,
// the suffix stays and the side letter, no longer last, is left alone.
TEST(RunwayPage, ReverseKeepsTheSuffixWhenTheBaseNameIsTaken) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(ReverseEach({"18L_2"}, {}), ::testing::ExitedWithCode(0),
                sondrel_test::Literally(Expected({{"18L_2", "36R", "18L"}})));
    // With 36L taken the suffix stays; the second press then finds no runway 18L, drops the
    // suffix and exchanges the side letter.
    EXPECT_EXIT(ReverseEach({"18L_2"}, {"36L"}), ::testing::ExitedWithCode(0),
                sondrel_test::Literally(Expected({{"18L_2", "36L_2", "18R"}})));
}

// The labels show the saved ends' length and magnetic heading; a reversal changes the heading only
// once the page is saved. GeodSolve gives the distance and azimuth between the ends.
TEST(RunwayPage, LengthAndHeadingFollowTheSavedEndsAndAgreeWithGeodSolve) {
    RUN_IN_A_FRESH_PROCESS();
    if (!KVGIS_TestToolAvailable("GeodSolve"))
        GTEST_SKIP() << "GeodSolve (geographiclib-tools) is not installed";
    std::istringstream out(KVGIS_TestRunTool("GeodSolve", {"-i", "-p", "6"},
                                             std::to_string(End1.y) + " " + std::to_string(End1.x) + " " +
                                                 std::to_string(End2.y) + " " + std::to_string(End2.x) +
                                                 "\n"));
    double azimuth1 = 0, azimuth2 = 0, distance = 0;
    out >> azimuth1 >> azimuth2 >> distance;
    ASSERT_GT(distance, 0);
    const double declination = 2.5; // east
    const auto magnetic = [declination](double trueHeading) {
        double m = std::fmod(trueHeading - declination, 360.0);
        return m < 0 ? m + 360 : m;
    };
    static double expectedLength, expectedForward, expectedBackward;
    expectedLength = distance / 0.3048;
    expectedForward = magnetic(azimuth1);
    expectedBackward = magnetic(azimuth2 + 180);
    // The label's number (without its thousands separators) against the expected value, to the
    // digits the label shows.
    const auto agrees = [](std::string label, double expected) {
        label.erase(std::remove(label.begin(), label.end(), ','), label.end());
        const double shown = std::strtod(label.c_str(), nullptr);
        const size_t point = label.find('.');
        int digits = 0;
        if (point != std::string::npos)
            while (point + 1 + digits < label.size() &&
                   std::isdigit(static_cast<unsigned char>(label[point + 1 + digits])))
                ++digits;
        return std::fabs(shown - expected) <= 0.5 * std::pow(10.0, -digits) + 1e-9;
    };
    EXPECT_EXIT(
        RunOnTheRunwaysPage(
            "09", End1, End2,
            [declination](Dravik_Case &c) { Dravik_GetSite(c)->SetMagneticDeclination(declination); },
            {Idle(),
             [agrees] {
                 Note(std::string("length ") +
                      (agrees(LabelText("Length"), expectedLength) ? "agrees" : LabelText("Length")));
                 Note(std::string("heading ") +
                      (agrees(LabelText("Heading"), expectedForward) ? "agrees" : LabelText("Heading")));
                 KeepGoing();
             },
             ClickLater(ReverseButton), Idle(), Idle(),
             [agrees] {
                 Note(std::string("reversed ") +
                      (agrees(LabelText("Heading"), expectedBackward) ? "agrees" : LabelText("Heading")) +
                      " " +
                      (agrees(LabelText("Length"), expectedLength) ? "same length" : LabelText("Length")));
                 KeepGoing();
             }}),
        ::testing::ExitedWithCode(0), "length agrees;heading agrees;reversed agrees same length;");
}

// The Length and Heading follow an end as it is typed: a location changed and left by Tab, the
// focus still inside the end, is measured at once. They kept the old ends' values until the focus
// left the row (5,662 ft shown where 7,074 ft was right).
TEST(RunwayPage, LengthAndHeadingFollowAnEndTypedAndLeftByTab) {
    RUN_IN_A_FRESH_PROCESS();
    // The end's field that differs from the start's, its longitude (west as shown beside it): the end
    // is moved from 86.47 to 86.44 W.
    static size_t field = 0;
    const auto endField = [] { return Find<KVF_TextEditGlyph>("En&d Location", field); };
    const Step pickField = [] {
        field = EndFieldThatDiffersFromTheStart();
        KeepGoing();
    };
    const Step noteLabels = [] {
        const Dravik_RunwayProperties far =
            Dravik_CalculateRunwayProperties(End1, KV_Point<double>(-86.44, End1.y), Dravik_GetCurrentCase());
        const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*Dravik_GetCurrentCase());
        const std::string length = Str(metrics->GetUnits_ShortDistance().Format(far.Length, true));
        const std::string heading =
            Str(Dravik_FormatAngle(far.Heading) + " " + metrics->GetUnits_Heading().GetDefaultUnitsName());
        Note(LabelText("Length") == length ? "length follows"
                                           : "length " + LabelText("Length") + " not " + length);
        Note(LabelText("Heading") == heading ? "heading follows"
                                             : "heading " + LabelText("Heading") + " not " + heading);
        KeepGoing();
    };
    Steps steps = {Idle(), pickField};
    steps = Then(steps, TypeAndLeave(endField, [] { return std::string("86.44"); }));
    steps = Then(steps, {Idle(), Idle(), noteLabels});
    EXPECT_EXIT(RunOnTheRunwaysPage("09", End1, KV_Point<double>(-86.47, End1.y), {}, steps),
                ::testing::ExitedWithCode(0), "length follows;heading follows;");
}

// A runway due north with a declination of a few arc seconds has a magnetic heading just off north:
// the label showed "7.18935E-4" and "359.999"; it shows one decimal as the runway's map label does.
TEST(RunwayPage, AHeadingJustOffNorthShowsInFixedDecimals) {
    RUN_IN_A_FRESH_PROCESS();
    const KV_Point<double> north(End1.x, End1.y + 0.02);
    const std::string unit = " \xB0 east of magnetic north";
    const struct {
        double Declination;
        std::string Shown;
    } cases[] = {{-7.18935e-4, "0" + unit}, {7.18935e-4, "360" + unit}, {0.3, "359.7" + unit}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Declination);
        const double declination = c.Declination;
        EXPECT_EXIT(RunOnTheRunwaysPage("36", End1, north,
                                        [declination](Dravik_Case &aCase) {
                                            Dravik_GetSite(aCase)->SetMagneticDeclination(declination);
                                        },
                                        {Idle(),
                                         [] {
                                             Note("heading " + LabelText("Heading"));
                                             KeepGoing();
                                         }}),
                    ::testing::ExitedWithCode(0), sondrel_test::Literally("heading " + c.Shown + ";"));
    }
}

// An end typed at the start's place is refused as the page commits it, when the typing leaves the
// end: the runway would have no heading. An end half typed (its latitude at the start's, its
// longitude not yet typed) is not refused while the typing is still inside it: last round the
// refusal came up as the latitude was left. The stored end stays, and the end typed back is taken.
TEST(RunwayPage, AnEndAtTheStartsPlaceIsRefused) {
    RUN_IN_A_FRESH_PROCESS();
    static const KV_Point<double> North(End1.x, End1.y + 0.01);
    // The end's field that differs from the start's, and the start's and the end's texts of it.
    static size_t field = 0;
    static std::string startText, endText;
    const auto endField = [] { return Find<KVF_TextEditGlyph>("En&d Location", field); };
    const Step pickField = [] {
        field = EndFieldThatDiffersFromTheStart();
        startText = Str(Find<KVF_TextEditGlyph>("&Start Location", field)->GetText());
        endText = Str(Find<KVF_TextEditGlyph>("En&d Location", field)->GetText());
        KeepGoing();
    };
    const Step noteTitle = [] {
        if (KVF_DialogBox *d = FrontDialog()) {
            const std::string title = Str(d->GetTitle());
            Note("refused " +
                 title.substr(title.rfind(": ") == std::string::npos ? 0 : title.rfind(": ") + 2));
            TypeKeyAndGoOn(VK_RETURN);
        } else {
            Note("accepted");
            KeepGoing();
        }
    };
    const Step noteEnd = [] {
        const KV_Point<double> end = Runway(ShownRunway())->GetLocation_End2();
        Note(std::fabs(end.x - North.x) < 1e-9 && std::fabs(end.y - North.y) < 1e-9 ? "end kept"
                                                                                    : "end changed");
        KeepGoing();
    };
    // The focus stays inside the end until the width is clicked.
    const Step noteInside = [] {
        KVF_Glyph *end = Find<KVF_TextEditGlyph>("En&d Location", 0);
        while (end && !dynamic_cast<KVGISxKVF_CoordinateInputGlyph *>(end))
            end = end->GetParent();
        Note(end && end->IsOnFocusPath() ? "inside the end" : "left the end");
        KeepGoing();
    };
    const Step leaveTheEnd = ClickLater([] { return Find<KVF_TextEditGlyph>("&Width", 0); });
    Steps steps = {Idle(), pickField};
    steps = Then(steps, TypeAndLeave(endField, [] { return startText; }));
    steps = Then(steps, {Idle(), noteTitle, noteInside, leaveTheEnd, Idle(), noteTitle, noteEnd});
    steps = Then(steps, TypeAndLeave(endField, [] { return endText; }));
    steps = Then(steps, {leaveTheEnd, Idle(), NoteRefusal(), noteEnd});
    EXPECT_EXIT(RunOnTheRunwaysPage("R00", End1, North, {}, steps), ::testing::ExitedWithCode(0),
                "accepted;inside the end;refused Runway Ends Coincide;end kept;accepted;end kept;");
}

// Under "Same as case reference point" both greyed end elevations show the reference point's
// elevation, which the run takes, while the runway keeps its manual ones; "Specify manually" shows
// those again.
TEST(RunwayPage, TheGreyedEndElevationsShowTheReferencePointsElevation) {
    RUN_IN_A_FRESH_PROCESS();
    const auto note = [] {
        std::string shown;
        // The start elevation, then the end one, both in the method's row.
        for (size_t end : {0, 1}) {
            auto *input = Find<KVPUxKVF_ValueWithUnitsInputGlyph>("Elevation", end);
            shown += input ? Str(input->GetNumberInput()->GetText()) + (input->IsEnabled() ? " on " : " off ")
                           : std::string("? ");
        }
        const Dravik_Chunk_Runway *r = Runway(ShownRunway());
        Note(shown + "method " + std::to_string(int(r->GetElevationMethod())) + " manual " +
             Num(r->GetElevation_Manual_End1()) + " " + Num(r->GetElevation_Manual_End2()));
        KeepGoing();
    };
    const auto manualButton = []() -> KVF_Glyph * {
        auto *method = Find<KVF_ExclusiveAlternativeControlGroupGlyph>("Elevation");
        return method ? method->GetButton(1) : nullptr;
    };
    EXPECT_EXIT(
        RunOnTheRunwaysPage("09", End1, End2,
                            [](Dravik_Case &c) {
                                Dravik_GetSite(c)->SetReferencePointElevation(28);
                                // Stored under the reference point's method, as a new runway has it.
                                Dravik_Chunk_Runway *r = Dravik_AddRunway(c);
                                r->SetInstanceName("OTHER");
                            },
                            {[] {
                                 Dravik_Chunk_Runway *r = Runway(ShownRunway());
                                 r->SetElevationMethod(Dravik_Chunk_Runway::ElevationMethod_ReferencePoint);
                                 r->SetElevation_Manual_End1(Elevation1);
                                 r->SetElevation_Manual_End2(Elevation2);
                                 Dravik_GoToView(Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), ShownRunway()));
                                 KeepGoing();
                             },
                             Idle(), note, ClickLater(manualButton), Idle(), Idle(), note}),
        ::testing::ExitedWithCode(0),
        sondrel_test::Literally("91.8635 off 91.8635 off method 0 manual 70 80;"
                                "229.659 on 262.467 on method 1 manual 70 80;"));
}
