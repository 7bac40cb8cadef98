// The coordinate-system input driven through its chooser: a UTM token opening on its type and
// zone and coming back unchanged, the zone row or check box by usage, parameters kept across type
// changes, symmetric standard parallels blocking OK whichever type is shown, files saved as
// "coordsys" (loaded back equal, replaced whole) and ".prj" (read by gdalsrsinfo as the same
// system when it is installed), a damaged file refused with the values kept, and copy and paste
// between inputs with pasted text that is no usable coordinate system ignored.

#include "KVGISxKVFInputTestSupport.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KVGISxKVF_CoordinateSystemInputGlyph.h"
#include "KVGISxKVF_DatumInputGlyph.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_DropdownSelectableClientContainerGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVPUxKVF_UnitsInputGlyph.h"
#include "KVR_Clipboard.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>
#include <w32_commdlg_functions.h>

#include "SondrelTempFolder.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Failures show the token's text form.
inline void PrintTo(const KVGIS_CoordinateSystemInputToken &t, std::ostream *os) {
    // The stream operator writes into a program stream, so the text is collected in one and then
    // turned into a standard string by Str. The function stands outside the unnamed namespace, at
    // the token type's own scope, where the test library's printer finds it.
    KV_StringStream s;
    s << t;
    *os << Str(s);
}

namespace {

using CSIG = KVGISxKVF_CoordinateSystemInputGlyph;
using LIG = KVGISxKVF_LargeCoordinateSystemInputGlyph;
using Token = KVGIS_CoordinateSystemInputToken;
namespace fs = std::filesystem;

// The usages are bit flags of one options word: the tests below also combine two of them, as in
// Input | Storage.
constexpr unsigned long Input = KVGISxKVF_CoordinateSystemInput_Options_Usage_Input;
constexpr unsigned long Storage = KVGISxKVF_CoordinateSystemInput_Options_Usage_Storeage;
constexpr unsigned long Projection = KVGISxKVF_CoordinateSystemInput_Options_Usage_Projection;

// The zone is marked as fixed, so tests that need a zone that varies with the data clear the flag
// on their own copy. The datum is named outright, so two tokens made for the same zone agree in
// it.
Token UTMToken(int32_t zone) {
    Token t;
    t.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
    KVGIS_CoordinateSystemOptions_UTM utm;
    utm.SetZone(zone);
    utm.SetZoneFixed(true);
    t.SetOptions_UTM(utm);
    t.SetOptions_Global(KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    return t;
}

// No type code is set: this relies on a new token starting as longitude/latitude. The copy and
// paste test shows that start as "0/15", type code 0 with zone 15.
Token LongLatToken() {
    Token t;
    t.SetOptions_Global(KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    return t;
}

// One compact input in a program, its notifications recorded, and the chooser it opens.
struct Chooser {
    // The steps are functions run later by the program, many of them without captures, so they
    // reach the inputs through this one shared object.
    static Chooser &Get() {
        static Chooser c;
        return c;
    }
    // Must run before the steps use the fields, and does so as the function that builds the
    // program's content. The first input gets the token, while the second keeps the value of a new
    // input and serves as the target for pasting.
    KVF_Glyph *Make(unsigned long options, const Token &token) {
        recorder = new WidePlacingRecorder;
        input = new CSIG(options);
        input->SetValue(token);
        second = new CSIG(options);
        recorder->Add(input, KVF_Rectangle(10, 10, 420, 90));
        recorder->Add(second, KVF_Rectangle(10, 120, 420, 90));
        return recorder;
    }
    // The chooser's editor, found in the focus window when the chooser opens (a dropped-down
    // list is a window of its own).
    static LIG *Large() {
        // The last editor found is remembered, so the call still answers while a dropped-down list
        // or an error box has the focus. It has to be called once with the chooser itself in
        // focus, which OpenChooser does, and the result is meant for use while that chooser is
        // open.
        static LIG *large = nullptr;
        KVF_Window *w = KVF_Window::GetFocusWindow();
        if (LIG *found = w ? FindLarge(w->GetTopLevelGlyph()) : nullptr)
            large = found;
        return large;
    }
    static KVF_DialogBox *Dialog() {
        static KVF_DialogBox *dialog = nullptr;
        // The title test keeps another dialog in front, such as the one about conflicting
        // parallels, from replacing the remembered chooser.
        if (KVF_DialogBox *d = FrontDialog(); d && d->GetTitle().BeginsWith("Select"))
            dialog = d;
        return dialog;
    }
    // Searches depth first, the glyph itself before its children, and returns the first editor met
    // or null. The glyph passed in must not be null, because its children are asked for without a
    // check.
    static LIG *FindLarge(KVF_Glyph *g) {
        if (auto *l = dynamic_cast<LIG *>(g))
            return l;
        for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c))
            if (LIG *l = FindLarge(c))
                return l;
        return nullptr;
    }
    // Empties the log as it reads it, so each call reports just the notifications since the one
    // before. An expected "change" therefore means exactly one, and an empty text means none.
    std::string Take() {
        const std::string log = Joined(recorder->Log);
        recorder->Log.clear();
        return log;
    }
    // All three are null until Make has run.
    PlacingRecorder *recorder = nullptr;
    CSIG *input = nullptr;
    CSIG *second = nullptr;
};

// The first step clicks the popup button. The second calls Large and Dialog for their side effect,
// remembering the editor and the dialog while the chooser has the focus, and then calls KeepGoing
// itself, as the steps that only read state do.
std::vector<std::function<void()>> OpenChooser() {
    return {[] { ClickOn(Chooser::Get().input->GetPopupButton()); },
            [] {
                Chooser::Large();
                Chooser::Dialog();
                KeepGoing();
            }};
}

// Chooses a type entry of the open chooser as a user does: the dropdown opened with a click,
// the first letter typed as often as needed, Enter.
std::vector<std::function<void()>> ChooseType(char letter, int times) {
    // Each key is a step of its own, so the program handles one before the next is typed.
    // ChooseType('L', 2) gives four steps: the click, L, L and Enter.
    std::vector<std::function<void()>> steps;
    steps.push_back([] { ClickOn(Chooser::Large()->GetControls().TypeContainer->GetDropdown()); });
    for (int i = 0; i < times; ++i)
        steps.push_back([letter] { TypeKeyAndGoOn(letter); });
    steps.push_back([] { TypeKeyAndGoOn(VK_RETURN); });
    return steps;
}

// The first list is taken by value, so the caller's lists stay as they are unless the result is
// assigned back. The steps of b run after those of a.
std::vector<std::function<void()>> Then(std::vector<std::function<void()>> a,
                                        const std::vector<std::function<void()>> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The caller owns the folder and has to remove it, also when it leaves the test early.
fs::path TempFolder() {
    std::string pattern = sondrel_test::TempPattern("csig-XXXXXX");
    return fs::path(sondrel_test::MadeTempFolder(pattern));
}

// The user's choice of the file the system's name names, as the dialog hands it to the program.
void QueueFileAnswer(int kind, const std::string &name, DWORD filterIndex) {
    // The text is held in a named local because the answer carries just a pointer to its
    // characters, which must stay valid through the queueing call. The answer has to be queued
    // before the button that opens the file dialog is pressed. In this file filter 1 goes with
    // ".coordsys" files and filter 2 with ".prj" files.
    const std::string chosen = sondrel_test::ProgramText(name);
    W32SI_CommonDialogAnswer a;
    a.kind = kind;
    a.fileName = chosen.c_str();
    a.filterIndex = filterIndex;
    W32SI_QueueCommonDialogAnswer(&a);
}

// A file that cannot be opened gives an empty text, so the checks on its content fail in the
// ordinary way instead of throwing.
std::string ReadFile(const fs::path &p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HaveGdalsrsinfo() {
    return sondrel_test::ProgramOnPath("gdalsrsinfo");
}

// What gdalsrsinfo says of a file with the given options, blanks at both ends dropped.
std::string Gdalsrsinfo(std::vector<std::string> options, const fs::path &prj) {
    // The options are a copy, so the program name can go in front and the file at the end: {"-o",
    // "proj4"} becomes gdalsrsinfo -o proj4 followed by the path.
    options.insert(options.begin(), "gdalsrsinfo");
    options.push_back(prj.string());
    const std::string out = sondrel_test::StandardOutput(options, sondrel_test::Stream::Discard);
    // Line ends count as blanks here. Output that is empty or all blanks has no first position,
    // and that case must be caught before substr, which would throw for a start beyond the end.
    const size_t first = out.find_first_not_of(" \n"), last = out.find_last_not_of(" \n");
    return first == std::string::npos ? "" : out.substr(first, last - first + 1);
}

} // namespace

// Zone n starts at 6n - 186 degrees and is 6 degrees wide: zone 1 at -180, zone 31 at 0, zone 60
// at 174. West of Greenwich the numbers are shown without a sign, so -180 to -174 reads "180 to
// 174 West". The degree sign is the single byte B0, not UTF-8.
TEST(KVGISxKVF_CoordinateSystemInputGlyph, ZoneEntriesNameTheirLongitudes) {
    EXPECT_EQ(Str(LIG::GetZoneEntryText(1)), "1    (Longitude from 180 to 174 \xB0 West)");
    EXPECT_EQ(Str(LIG::GetZoneEntryText(31)), "31    (Longitude from 0 to 6 \xB0 East)");
    EXPECT_EQ(Str(LIG::GetZoneEntryText(60)), "60    (Longitude from 174 to 180 \xB0 East)");
}

TEST(KVGISxKVF_CoordinateSystemInputGlyph, TheLabelAndTooltipFollowTheUsage) {
    // The glyphs are built here without a running program, so the framework has to be initialized
    // by hand first.
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *plain = new CSIG(Storage);
    auto *named = new CSIG(Projection | KVGISxKVF_CoordinateSystemInput_Options_ShowNameInLabel);
    root.AddChild(plain);
    root.AddChild(named);
    plain->SetValue(UTMToken(18));
    named->SetValue(UTMToken(18));
    // The expected label texts come from the coordinate system itself, so the test checks which of
    // the two texts is used, description or name, and not their wording.
    const KVGIS_CoordinateSystem utm = UTMToken(18).GetCorrespondingCoordinateSystem();
    EXPECT_EQ(Str(plain->GetLabelText()), Str(utm.GetDescription()));
    EXPECT_EQ(Str(named->GetLabelText()), Str(utm.GetName()));
    EXPECT_EQ(Str(plain->Cust_GetButtonTooltipMessage()), "Change coordinate system");
    EXPECT_EQ(Str(named->Cust_GetButtonTooltipMessage()), "Change projection coordinate system");
    // The inputs were made with new and belong under the root, so they are deleted while the root,
    // a local, still exists.
    root.DeleteChildren();
}

TEST(KVGISxKVF_CoordinateSystemInputGlyph, UsageDecidesTheZoneRowRotationAndLongLatControls) {
    EnsureFrameworkInitialized();
    // The last row combines two usages: Storage takes the zone check box away even with Input
    // present, while Input brings the longitude/latitude controls even with Storage present.
    const struct {
        unsigned long usage;
        bool zoneCheckBox, rotation, longLatControls;
        // What the zone-fixed flag reads after a token with the flag cleared has been loaded.
        // Without a check box the editor reports the zone as fixed, so the cleared flag survives
        // for plain Input alone.
        bool fixedAfterUncheck;
    } cases[] = {
        {Input, true, true, true, false},
        {Storage, false, true, false, true},
        {Projection, false, false, false, true},
        {Input | Storage, false, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.usage);
        FocusRoot root;
        auto *large = new LIG(c.usage);
        root.AddChild(large);
        root.Initialize();
        Token t = UTMToken(32);
        KVGIS_CoordinateSystemOptions_UTM utm = t.GetOptions_UTM();
        // Cleared on purpose: UTMToken sets the flag, and a set flag would come back set in every
        // row and tell nothing apart.
        utm.SetZoneFixed(false);
        t.SetOptions_UTM(utm);
        KVGIS_CoordinateSystemOptions_XY xy;
        xy.SetRotationInDegrees(12.5);
        // The two units differ on purpose. The editor gives back one unit for both axes, and the
        // checks below show that the X unit, feet, is the one kept.
        xy.SetXUnits(KVGIS_CoordinateSystem::GetFeetUnits());
        xy.SetYUnits(KVGIS_CoordinateSystem::GetMeterUnits());
        t.SetOptions_XY(xy);
        large->SetValue(t);
        const LIG::Controls &k = large->GetControls();
        EXPECT_EQ(k.ZoneFixed != nullptr, c.zoneCheckBox);
        EXPECT_EQ(k.Rotation != nullptr, c.rotation);
        EXPECT_EQ(k.Presentation != nullptr, c.longLatControls);
        EXPECT_EQ(k.TypeContainer->GetSelectionByIndex(), 9);
        // The choice counts from 0 and zones from 1, so zone 32 is entry 31.
        EXPECT_EQ(k.Zone->GetValueByIndex(), 31);
        const Token back = large->GetValue();
        EXPECT_EQ(back.GetCoordinateSystemCode(), KVGIS_CoordinateSystemCode_UTM);
        EXPECT_EQ(back.GetOptions_UTM().GetZone(), 32);
        EXPECT_EQ(back.GetOptions_UTM().GetZoneFixed(), c.fixedAfterUncheck);
        // A usage without the rotation control drops the 12.5 degrees and reads back 0, not the
        // value that was loaded.
        EXPECT_EQ(back.GetOptions_XY().GetRotationInDegrees(), c.rotation ? 12.5 : 0);
        EXPECT_TRUE(back.GetOptions_XY().GetName().IsEmpty());
        EXPECT_EQ(back.GetOptions_XY().GetXUnits(), back.GetOptions_XY().GetYUnits());
        EXPECT_EQ(back.GetOptions_XY().GetXUnits().GetC1(), KVGIS_CoordinateSystem::GetFeetUnits().GetC1());
        root.DeleteChildren();
    }
}

// Where the zone varies with the data the greyed zone choice shows the data's zone and the token
// keeps its own; a fixed zone, a chooser whose zone is always fixed or no known zone shows the
// token's. Ticking "Always use zone " then fixes the zone shown.
TEST(KVGISxKVF_CoordinateSystemInputGlyph, AZoneThatVariesShowsTheZoneOfTheData) {
    EnsureFrameworkInitialized();
    // In each row, shown is the zone the choice displays, kept is the zone read back before any
    // tick, and fixedAtTick is the zone read back after it. A fixedAtTick of 0 marks a usage
    // without the check box, where the tick is left out. Data zones 0 and 61 lie outside 1 to 60
    // and count as unknown.
    const struct {
        unsigned long usage;
        bool fixed;
        int32_t zoneOfData;
        int32_t shown, kept, fixedAtTick;
    } cases[] = {
        {Input, false, 33, 33, 15, 33},  {Input, true, 33, 15, 15, 15},
        {Input, false, 0, 15, 15, 15},   {Input, false, 61, 15, 15, 15},
        {Storage, false, 33, 15, 15, 0}, {Input | Storage, false, 33, 15, 15, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.usage) + (c.fixed ? " fixed" : " varies") + " data zone " +
                     std::to_string(c.zoneOfData));
        FocusRoot root;
        auto *large = new LIG(c.usage);
        root.AddChild(large);
        root.Initialize();
        Token t = UTMToken(15);
        KVGIS_CoordinateSystemOptions_UTM utm = t.GetOptions_UTM();
        utm.SetZoneFixed(c.fixed);
        t.SetOptions_UTM(utm);
        // In the first row the data lies in zone 33 and the token holds 15: the choice shows 33,
        // the value read back still says 15, and the tick below turns it into 33.
        large->SetZoneOfData(c.zoneOfData);
        large->SetValue(t);
        const LIG::Controls &k = large->GetControls();
        EXPECT_EQ(Str(k.Zone->GetValue()), Str(LIG::GetZoneEntryText(c.shown)));
        EXPECT_EQ(large->GetValue().GetOptions_UTM().GetZone(), c.kept);
        // The check box exists just for plain Input, so this condition also guards the pointer
        // used next.
        if (c.fixedAtTick) {
            k.ZoneFixed->SetValue(true, 0);
            EXPECT_EQ(large->GetValue().GetOptions_UTM().GetZone(), c.fixedAtTick);
        }
        root.DeleteChildren();
    }
}

// Each projection's pane has the controls its options hold and carries those options, and no
// other projection's, through loading and reading; the token here gives every projection its own
// false origin.
TEST(KVGISxKVF_CoordinateSystemInputGlyph, EachProjectionPaneCarriesItsOwnOptions) {
    EnsureFrameworkInitialized();
    using Origin = KV_Point<double> (*)(const Token &);
    const struct {
        KVGIS_CoordinateSystemCodeType code;
        // A pointer to member names the pane, so one loop can look at a different pane of the
        // controls in each row.
        LIG::ProjectionPane LIG::Controls::*pane;
        bool center, parallels;
        // Each projection has its own number, and the northing is its negative, so options mixed
        // up between panes or an easting swapped with a northing would show.
        double easting;
        Origin origin;
    } cases[] = {
        {KVGIS_CoordinateSystemCode_AlbersConicalEqualArea, &LIG::Controls::AlbersConicalEqualArea, true,
         true, 1001,
         [](const Token &t) { return t.GetOptions_AlbersConicalEqualArea().GetFalseEastingAndNorthing(); }},
        {KVGIS_CoordinateSystemCode_AzimuthalEquidistant, &LIG::Controls::AzimuthalEquidistant, true, false,
         1002,
         [](const Token &t) { return t.GetOptions_AzimuthalEquidistant().GetFalseEastingAndNorthing(); }},
        {KVGIS_CoordinateSystemCode_Equirectangular, &LIG::Controls::Equirectangular, true, false, 1003,
         [](const Token &t) { return t.GetOptions_Equirectangular().GetFalseEastingAndNorthing(); }},
        {KVGIS_CoordinateSystemCode_LambertAzimuthalEqualArea, &LIG::Controls::LambertAzimuthalEqualArea,
         true, false, 1004,
         [](const Token &t) {
             return t.GetOptions_LambertAzimuthalEqualArea().GetFalseEastingAndNorthing();
         }},
        {KVGIS_CoordinateSystemCode_LambertConformalConic, &LIG::Controls::LambertConformalConic, true, true,
         1005,
         [](const Token &t) { return t.GetOptions_LambertConformalConic().GetFalseEastingAndNorthing(); }},
        {KVGIS_CoordinateSystemCode_Orthographic, &LIG::Controls::Orthographic, true, false, 1006,
         [](const Token &t) { return t.GetOptions_Orthographic().GetFalseEastingAndNorthing(); }},
        {KVGIS_CoordinateSystemCode_Stereographic, &LIG::Controls::Stereographic, true, false, 1007,
         [](const Token &t) { return t.GetOptions_Stereographic().GetFalseEastingAndNorthing(); }},
        {KVGIS_CoordinateSystemCode_WebMercator, &LIG::Controls::WebMercator, false, false, 1008,
         [](const Token &t) { return t.GetOptions_WebMercator().GetFalseEastingAndNorthing(); }},
    };
    // The option classes differ, so this takes any of them by value, changes the copy and returns
    // it for the matching setter.
    const auto withOrigin = [](auto options, double easting) {
        options.SetFalseEastingAndNorthing(KV_Point<double>(easting, -easting));
        return options;
    };
    Token t = LongLatToken();
    t.SetOptions_AlbersConicalEqualArea(withOrigin(t.GetOptions_AlbersConicalEqualArea(), 1001));
    t.SetOptions_AzimuthalEquidistant(withOrigin(t.GetOptions_AzimuthalEquidistant(), 1002));
    t.SetOptions_Equirectangular(withOrigin(t.GetOptions_Equirectangular(), 1003));
    t.SetOptions_LambertAzimuthalEqualArea(withOrigin(t.GetOptions_LambertAzimuthalEqualArea(), 1004));
    t.SetOptions_LambertConformalConic(withOrigin(t.GetOptions_LambertConformalConic(), 1005));
    t.SetOptions_Orthographic(withOrigin(t.GetOptions_Orthographic(), 1006));
    t.SetOptions_Stereographic(withOrigin(t.GetOptions_Stereographic(), 1007));
    t.SetOptions_WebMercator(withOrigin(t.GetOptions_WebMercator(), 1008));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        FocusRoot root;
        auto *large = new LIG(Input);
        root.AddChild(large);
        root.Initialize();
        // Each case starts from a fresh copy of the full token, so only the type code differs
        // between them.
        Token shown = t;
        shown.SetCoordinateSystemCode(c.code);
        large->SetValue(shown);
        const LIG::ProjectionPane &pane = large->GetControls().*c.pane;
        // The centre is missing for Web Mercator alone, and the two parallels exist just for the
        // two conic projections.
        EXPECT_EQ(pane.Center != nullptr, c.center);
        EXPECT_EQ(pane.FirstParallel != nullptr, c.parallels);
        EXPECT_EQ(pane.SecondParallel != nullptr, c.parallels);
        EXPECT_EQ(pane.FalseEasting->GetValue(), c.easting);
        EXPECT_EQ(pane.FalseNorthing->GetValue(), -c.easting);
        const int32_t entry = large->GetControls().TypeContainer->GetSelectionByIndex();
        // A negative entry would index outside the table in the next check, so the test stops here
        // instead.
        ASSERT_GE(entry, 0);
        EXPECT_EQ(LIG::TypeEntries[entry].Code, c.code);
        const Token back = large->GetValue();
        EXPECT_EQ(back.GetCoordinateSystemCode(), c.code);
        // All eight origins are compared, not just that of the pane shown, so a pane that
        // overwrites another projection's options is caught.
        for (const auto &other : cases)
            EXPECT_EQ(other.origin(back), KV_Point<double>(other.easting, -other.easting)) << other.code;
        root.DeleteChildren();
    }
}

TEST(KVGISxKVF_CoordinateSystemInputGlyph, AUTMChoiceComesBackUnchangedWithOneNotification) {
    RUN_IN_A_FRESH_PROCESS();
    // The variables are static because the steps capture nothing, yet their results must still be
    // there for the checks after the program has ended.
    static std::string title, label, tooltip, notified, shownType, shownZone;
    static Token back;
    RunProgramHere([] { return Chooser::Get().Make(Storage, UTMToken(17)); },
                   {
                       [] {
                           label = Str(Chooser::Get().input->GetLabelText());
                           tooltip = Str(Chooser::Get().input->Cust_GetButtonTooltipMessage());
                           ClickOn(Chooser::Get().input->GetPopupButton());
                       },
                       [] {
                           title = FrontDialog() ? Str(FrontDialog()->GetTitle()) : "<none>";
                           const LIG::Controls &k = Chooser::Large()->GetControls();
                           shownType = Str(k.TypeContainer->GetSelection());
                           shownZone = Str(k.Zone->GetValue());
                           // Enter accepts the chooser without any edit. The input still reports
                           // "change" once, though the options it holds equal the earlier ones.
                           TypeKeyAndGoOn(VK_RETURN);
                       },
                       [] {
                           back = Chooser::Get().input->GetValue();
                           notified = Chooser::Get().Take();
                           KeepGoing();
                       },
                   });
    EXPECT_EQ(title, "Select Coordinate System");
    EXPECT_EQ(tooltip, "Change coordinate system");
    EXPECT_EQ(label, Str(UTMToken(17).GetCorrespondingCoordinateSystem().GetDescription()));
    EXPECT_EQ(shownType, "Universal Transverse Mercator (UTM)");
    EXPECT_EQ(shownZone, Str(LIG::GetZoneEntryText(17)));
    EXPECT_EQ(back.GetCoordinateSystemCode(), KVGIS_CoordinateSystemCode_UTM);
    EXPECT_EQ(back.GetOptions_UTM(), UTMToken(17).GetOptions_UTM());
    EXPECT_EQ(notified, "change");
}

TEST(KVGISxKVF_CoordinateSystemInputGlyph, TypedParallelsSurviveTypeChangesAndSymmetricOnesBlockOK) {
    RUN_IN_A_FRESH_PROCESS();
    static std::string afterSwitch, errorTitle, stillOpen, notified;
    static Token back;
    // Makes a step that fills in both numbers of the Lambert conformal pane. It types the size of
    // the angle and leaves the hemisphere choice alone.
    const auto typeParallels = [](const char *first, const char *second) {
        return [first, second] {
            const LIG::ProjectionPane &lcc = Chooser::Large()->GetControls().LambertConformalConic;
            ReplaceText(lcc.FirstParallel->GetNumberInput(), first);
            ReplaceText(lcc.SecondParallel->GetNumberInput(), second);
        };
    };
    std::vector<std::function<void()>> steps = OpenChooser();
    // Albers, then L twice: Lambert Azimuthal Equal Area, Lambert Conformal Conic.
    steps = Then(steps, ChooseType('L', 2));
    // With the second parallel moved to the south below, the pair becomes 30 and -30. Parallels
    // symmetric about the equator leave a conic projection without a cone, as its cone constant
    // becomes 0, and this is what OK has to refuse.
    steps.push_back(typeParallels("30", "30"));
    // The southern hemisphere for the second parallel.
    steps.push_back([] {
        ClickOn(Chooser::Large()->GetControls().LambertConformalConic.SecondParallel->GetHemisphereChoice());
    });
    steps.push_back([] { TypeKeyAndGoOn('S'); });
    steps.push_back([] { TypeKeyAndGoOn(VK_RETURN); });
    // Leaves the conic pane and returns to it, so the values read next have been through two
    // changes of type.
    steps = Then(steps, ChooseType('U', 1));
    steps = Then(steps, ChooseType('L', 2));
    steps.push_back([] {
        const LIG::ProjectionPane &lcc = Chooser::Large()->GetControls().LambertConformalConic;
        // std::to_string writes six decimals, hence the expected "30.000000 -30.000000"; the minus
        // sign is the southern hemisphere.
        afterSwitch = Str(Chooser::Large()->GetControls().TypeContainer->GetSelection()) + " " +
                      std::to_string(lcc.FirstParallel->GetValue()) + " " +
                      std::to_string(lcc.SecondParallel->GetValue());
        KeepGoing();
    });
    // With UTM shown, OK is still refused for the conic pane's parallels.
    steps = Then(steps, ChooseType('U', 1));
    steps.push_back([] { TypeKeyAndGoOn(VK_RETURN); });
    steps.push_back([] {
        errorTitle = FrontDialog() ? Str(FrontDialog()->GetTitle()) : "<none>";
        // This Enter closes the error box and not the chooser, which the next step finds still
        // open.
        TypeKeyAndGoOn(VK_RETURN);
    });
    steps.push_back([] {
        stillOpen = (FrontDialog() ? Str(FrontDialog()->GetTitle()) : "<none>") + " showing " +
                    Str(Chooser::Large()->GetControls().TypeContainer->GetSelection());
        KeepGoing();
    });
    // The error brings the offending pane into view; a second parallel of 29.99 S is accepted.
    steps.push_back(typeParallels("30", "29.99"));
    steps.push_back([] { TypeKeyAndGoOn(VK_RETURN); });
    steps.push_back([] {
        back = Chooser::Get().input->GetValue();
        notified = Chooser::Get().Take();
        KeepGoing();
    });
    RunProgramHere([] { return Chooser::Get().Make(Input, LongLatToken()); }, steps);
    EXPECT_EQ(afterSwitch, "Lambert Conformal Conic 30.000000 -30.000000");
    EXPECT_NE(errorTitle.find("Conflicting Standard Parallels"), std::string::npos) << errorTitle;
    EXPECT_EQ(stillOpen, "Select Coordinate System showing Lambert Conformal Conic");
    EXPECT_EQ(back.GetCoordinateSystemCode(), KVGIS_CoordinateSystemCode_LambertConformalConic);
    EXPECT_EQ(back.GetOptions_LambertConformalConic().GetFirstStandardParallel(), 30);
    // The hemisphere stayed at south from the earlier step, so the typed 29.99 comes back as
    // -29.99.
    EXPECT_EQ(back.GetOptions_LambertConformalConic().GetSecondStandardParallel(), -29.99);
    EXPECT_EQ(notified, "change");
}

TEST(KVGISxKVF_CoordinateSystemInputGlyph, SavedFilesLoadBackEqualAndPrjFilesNameTheSameSystem) {
    RUN_IN_A_FRESH_PROCESS();
    static const fs::path folder = TempFolder();
    static const std::string coordsys = (folder / "choice.coordsys").string();
    static const std::string utmPrj = (folder / "utm.prj").string();
    static const std::string longLatPrj = (folder / "longlat.prj").string();
    static const std::string damaged = (folder / "damaged.coordsys").string();
    static const std::string zone99 = (folder / "zone99.coordsys").string();
    static std::string firstSave, saveTitle, errorTitle, zoneErrorTitle;
    static Token afterZone99;
    static Token saved, afterLoad, afterDamaged, loaded;
    static int records = 0;
    // Both streams are temporaries, closed at the end of their statement, so the files are
    // complete before the program starts.
    std::ofstream(damaged) << "not a coordinate system";
    std::ofstream(coordsys) << "an older file that the save replaces";
    // The dialog records have to start from zero, because the test later reads record 0 and counts
    // them all.
    W32SI_ResetCommonDialogs();
    const auto pressUtility = [](const char *text) {
        return [text] {
            KVF_Glyph *top = Chooser::Large()->GetRootGlyph();
            // The button is looked up by its exact text from the root of the chooser, since the
            // buttons lie outside the editor glyph. The function holds a reference to itself in
            // order to recurse.
            std::function<KVF_Glyph *(KVF_Glyph *)> find = [&](KVF_Glyph *g) -> KVF_Glyph * {
                if (auto *b = dynamic_cast<KVF_StandardTextButtonGlyph *>(g); b && Str(b->GetText()) == text)
                    return b;
                for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c))
                    if (KVF_Glyph *f = find(c))
                        return f;
                return nullptr;
            };
            ClickOn(find(top));
        };
    };
    std::vector<std::function<void()>> steps = OpenChooser();
    steps.push_back([pressUtility] {
        // The later comparisons use what the editor reports here, not the token that was put in,
        // because the editor may settle some options, such as a common unit for both axes.
        saved = Chooser::Large()->GetValue();
        QueueFileAnswer(W32SI_DIALOG_SAVEFILE, coordsys, 1);
        pressUtility("Save To File")();
    });
    steps.push_back([pressUtility] {
        // The file is read in the step after the save, before the later steps go on to other
        // files.
        firstSave = ReadFile(coordsys);
        W32SI_CommonDialogRecord r{};
        W32SI_GetCommonDialogRecord(0, &r);
        saveTitle = r.title;
        QueueFileAnswer(W32SI_DIALOG_SAVEFILE, utmPrj, 2);
        pressUtility("Save To File")();
    });
    // Long-lat shown, saved as .prj, then the coordsys file loaded back over it.
    steps.push_back([] {
        // Entry 6 is longitude/latitude. Setting it also makes the later load meaningful, as the
        // type has to change back to UTM.
        Chooser::Large()->GetControls().TypeContainer->SetSelectionByIndex(6);
        KeepGoing();
    });
    steps.push_back([pressUtility] {
        QueueFileAnswer(W32SI_DIALOG_SAVEFILE, longLatPrj, 2);
        pressUtility("Save To File")();
    });
    steps.push_back([pressUtility] {
        QueueFileAnswer(W32SI_DIALOG_OPENFILE, coordsys, 1);
        pressUtility("Load From File")();
    });
    steps.push_back([pressUtility] {
        afterLoad = Chooser::Large()->GetValue();
        QueueFileAnswer(W32SI_DIALOG_OPENFILE, damaged, 1);
        pressUtility("Load From File")();
    });
    steps.push_back([] {
        errorTitle = FrontDialog() ? Str(FrontDialog()->GetTitle()) : "<none>";
        TypeKeyAndGoOn(VK_RETURN);
    });
    // A well-formed file whose zone no UTM system has is refused the same way.
    steps.push_back([pressUtility] {
        afterDamaged = Chooser::Large()->GetValue();
        Token bad = UTMToken(32);
        KVGIS_CoordinateSystemOptions_UTM utm = bad.GetOptions_UTM();
        // The token accepts zone 99 and writes it out itself, so the file is well formed and its
        // zone is the one thing wrong with it.
        utm.SetZone(99);
        bad.SetOptions_UTM(utm);
        bad.SaveToFile(KV_FileName(KV_String(sondrel_test::ProgramText(zone99).c_str())));
        QueueFileAnswer(W32SI_DIALOG_OPENFILE, zone99, 1);
        pressUtility("Load From File")();
    });
    steps.push_back([] {
        zoneErrorTitle = FrontDialog() ? Str(FrontDialog()->GetTitle()) : "<none>";
        TypeKeyAndGoOn(VK_RETURN);
    });
    steps.push_back([] {
        afterZone99 = Chooser::Large()->GetValue();
        // Read while the program runs: the reader reports progress through its timers.
        loaded.LoadFromFile(KV_FileName(KV_String(sondrel_test::ProgramText(coordsys).c_str())));
        records = W32SI_GetCommonDialogRecordCount();
        // Escape leaves the chooser without accepting. The values to check were read from the
        // editor beforehand.
        TypeKeyAndGoOn(VK_ESCAPE);
    });
    RunProgramHere([] { return Chooser::Get().Make(Input, UTMToken(32)); }, steps);
    EXPECT_EQ(saveTitle, "Save Coordinate System To File");
    EXPECT_NE(firstSave.find("GeographicCoordinateSystem"), std::string::npos) << firstSave;
    EXPECT_EQ(saved.GetOptions_UTM(), UTMToken(32).GetOptions_UTM());
    EXPECT_EQ(loaded, saved) << "the file holds every option of the choice";
    EXPECT_EQ(afterLoad, saved) << "loading also brings back the type shown when it was saved";
    EXPECT_EQ(errorTitle, "Invalid Coordinate System File");
    EXPECT_EQ(afterDamaged, saved) << "a file that does not load keeps the values";
    EXPECT_EQ(zoneErrorTitle, errorTitle);
    EXPECT_EQ(afterZone99, saved);
    // Three saves (choice.coordsys, utm.prj, longlat.prj) and three loads (choice, damaged,
    // zone99), each with one file dialog. The error boxes are not counted.
    EXPECT_EQ(records, 6);
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"choice.coordsys", "damaged.coordsys", "longlat.prj",
                                               "utm.prj", "zone99.coordsys"}))
        << "the replaced file leaves no temporary file behind";

    EXPECT_NE(ReadFile(utmPrj).find("PROJCS[\"UTM zone 32\""), std::string::npos);
    // Searching backwards from position 0 can match at the very start alone, so this checks that
    // the file begins with GEOGCS.
    EXPECT_EQ(ReadFile(longLatPrj).rfind("GEOGCS[", 0), 0u);
    if (!HaveGdalsrsinfo()) {
        // The skip below leaves the test at once, so the folder has to be removed here as well.
        fs::remove_all(folder);
        GTEST_SKIP() << "gdalsrsinfo is not installed; the .prj files were not read back";
    }
    // The same projection on the WGS 84 ellipsoid without a shift, which GDAL identifies as the
    // EPSG systems of WGS 84.
    EXPECT_EQ(Gdalsrsinfo({"-o", "proj4"}, utmPrj), "+proj=utm +zone=32 +ellps=WGS84 +units=m +no_defs");
    EXPECT_EQ(Gdalsrsinfo({"-o", "proj4"}, longLatPrj), "+proj=longlat +ellps=WGS84 +no_defs");
    // EPSG numbers the northern UTM zones of WGS 84 as 32600 plus the zone, so zone 32 is 32632;
    // 4326 is its longitude/latitude system.
    EXPECT_NE(Gdalsrsinfo({"-e"}, utmPrj).find("EPSG:32632"), std::string::npos);
    EXPECT_NE(Gdalsrsinfo({"-e"}, longLatPrj).find("EPSG:4326"), std::string::npos);
    fs::remove_all(folder);
}

TEST(KVGISxKVF_CoordinateSystemInputGlyph, CopyAndPasteMoveAChoiceAndUnusableTextIsIgnored) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> states;
    const auto note = [] {
        // Records the second input as type code/zone[notifications], and taking the log makes each
        // entry cover just the time since the last one.
        Chooser &c = Chooser::Get();
        states.push_back(std::to_string(c.second->GetValue().GetCoordinateSystemCode()) + "/" +
                         std::to_string(c.second->GetValue().GetOptions_UTM().GetZone()) + "[" + c.Take() +
                         "]");
    };
    const auto press = [](UINT key) {
        W32SI_PressKey(VK_CONTROL, TRUE);
        W32SI_TypeKey(key);
        W32SI_PressKey(VK_CONTROL, FALSE);
        KeepGoing();
    };
    RunProgramHere(
        [] { return Chooser::Get().Make(Storage, UTMToken(33)); },
        {
            [press] {
                Chooser::Get().input->PutOnFocusPath();
                press('C');
            },
            [note, press] {
                note();
                Chooser::Get().second->PutOnFocusPath();
                press('V');
            },
            [note, press] {
                note();
                // Plain text that names a system is still no coordinate-system document, so the
                // paste must change nothing. The second input keeps the focus from the step
                // before.
                KVR_Clipboard::SetContents(KV_String("Longitude/Latitude"));
                press('V');
            },
            // A coordinate-system document of zone 99 is no usable choice.
            [note, press] {
                note();
                KV_RegistryFolder folder;
                Token bad = UTMToken(33);
                KVGIS_SetCoordinateSystemInputToken(&folder, "CoordinateSystem", bad,
                                                    KVGIS_CoordinateSystemInputToken_SaveAllOptions);
                // The zone is overwritten in the saved folder, so the document is otherwise a
                // complete one. It also carries the identifier the input uses for its own
                // clipboard documents, so the zone is what has to get it refused.
                KV_SetInt32(folder.GetFolder("CoordinateSystem")->GetFolder("Options_UTM"), "Zone", 99);
                KV_String document;
                KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(document), folder,
                                                     "CoordinateSystem", CSIG::GetClipboardDocumentUID());
                KVR_Clipboard::SetContents(document);
                // The target is set back to longitude/latitude first, so a paste that was wrongly
                // taken would show as type 2 instead of 0.
                Chooser::Get().second->SetValue(LongLatToken());
                press('V');
            },
            [note] {
                note();
                KeepGoing();
            },
        });
    // In order: after the copy the second input is untouched; the paste brings UTM (code 2) zone
    // 33 with one notification; the plain text changes nothing; and after the zone 99 document the
    // value set just before, 0/15, still stands without a notification.
    EXPECT_EQ(Joined(states), "0/15[] 2/33[change] 2/33[] 0/15[]");
}
