// The messages page through the editor's panes on the headless display: go-to links clicked as a
// user clicks them open the page of the object or type they name (and a deleted object's link
// nothing), the out-of-date notice comes with the first display after an edit, and the reading
// position comes back when the page is shown again.
#include "DravikPageTestSupport.h"

#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_Message.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_TextPane.h"
#include "Dravik_View_FlightProfile.h"

#include "KVFO_ExportDocumentToText.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace pagetest;

namespace {

KV_UID Id(const char *text) {
    return KV_UID::ParseTextRepresentation(text, nullptr);
}
KV_UID Runway() {
    return Id("0000-0000-0000-0000-0000-0000-0000-0027");
}
KV_UID GoneRunway() {
    return Id("0000-0000-0000-0000-0000-0000-0000-0099");
}

Dravik_ViewId MessagesPage() {
    return Dravik_ViewId(Dravik_GetMessagesChunkTypeId(), Dravik_GetMessagesChunkTypeId());
}

Dravik_Chunk_Messages &Messages() {
    return *Dravik_GetMessages(*Dravik_GetCurrentCase());
}

KVFOxKVF_DocumentDisplayGlyph *Display() {
    const std::vector<KVFOxKVF_DocumentDisplayGlyph *> found = AllOnPage<KVFOxKVF_DocumentDisplayGlyph>();
    return found.empty() ? nullptr : found[0];
}

std::string DocumentText() {
    KVFOxKVF_DocumentDisplayGlyph *d = Display();
    return d ? Str(KV_ConvertDocumentToText(d->GetInputDocument())) : std::string("no document");
}

// Two runways, RW27 and GONE, and messages about RW27, the run, the scenarios and GONE, followed by
// as many plain messages as asked, so that the document is taller than the page.
void MakeCase(Dravik_Case &c, int plainMessages) {
    c.AddChunk(Dravik_GetRunwayChunkTypeId(), Runway())->SetInstanceName("RW27");
    c.AddChunk(Dravik_GetRunwayChunkTypeId(), GoneRunway())->SetInstanceName("GONE");
    Dravik_MessageSetGenerator generator("Results of Checking Case", "Check the case again.");
    generator.AddError("This runway is about to go.", GoneRunway());
    generator.AddError("The runway is too short.", Runway());
    generator.AddWarning("The run computes no grid.", Dravik_GetRunChunkTypeId());
    generator.AddError("The case has no scenarios.", Dravik_GetScenarioChunkTypeId());
    for (int i = 0; i < plainMessages; ++i)
        generator.AddNote(KV_String(("Plain message number " + std::to_string(i) + ".").c_str()));
    Dravik_GetMessages(c)->SetMessageSet(generator.GetMessageSet());
}

// A click on the shown document where the link to the id (and the field under the key, when given)
// lies, paging down to it first as a user scrolls to a link below the page.
Step ClickLinkTo(const KV_UID &id, const std::string &fieldKey = std::string()) {
    return [id, fieldKey] {
        const std::string target = "~~ChunkId~~" + Str(id.GetTextRepresentation()) +
                                   (fieldKey.empty() ? "" : "~~Field~~" + fieldKey);
        KVFOxKVF_DocumentDisplayGlyph *d = Display();
        const KVF_Rectangle r = d ? d->GetBorderRect() : KVF_Rectangle(0, 0, 0, 0);
        for (int page = 0; d && page < 5; ++page, d->ScrollPageDown())
            for (int32_t y = r.y; y < r.y + r.height; y += 2)
                for (int32_t x = r.x; x < r.x + r.width; x += 4)
                    if (Str(d->FindLinkTargetAtPoint(d->GlyphToClient(KV_Point<int32_t>(x, y)))) == target) {
                        const KVF_Rectangle s = d->GlyphToScreen(KVF_Rectangle(x, y, 1, 1));
                        W32SI_AdvanceVirtualClock(1000);
                        W32SI_Click(s.x, s.y, VK_LBUTTON);
                        KeepGoing();
                        return;
                    }
        Note("no link to " + target);
        KeepGoing();
    };
}

Step GoTo(const Dravik_ViewId &view) {
    return [view] {
        Dravik_GoToView(view);
        KeepGoing();
    };
}

// The shown page as its type's name and its instance: the chunk's name, "type" for the type's own
// id, or "none".
std::string ShownPage() {
    const Dravik_ViewId id = Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId();
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(id.GetViewTypeId());
    std::string instance = "none";
    if (id.GetInstanceId() == id.GetViewTypeId())
        instance = "type";
    else if (const Dravik_Chunk *chunk = Dravik_GetCurrentCase()->GetChunkByInstanceId(id.GetInstanceId()))
        instance = Str(chunk->GetInstanceName());
    return (type ? Str(type->GetLowerCaseName()) : std::string("?")) + " " + instance;
}

} // namespace

// Each link goes to its page; a single-instance object's page is named by its type twice, a type
// without objects gives no instance; the link to a runway deleted while the page stays does nothing.
TEST(MessagesPage, GoToLinksOpenTheObjectOrTypeTheyName) {
    RUN_IN_A_FRESH_PROCESS();
    // The runway is deleted under the page as it was first built, which still shows its link.
    const struct {
        KV_UID Target;
        bool DeleteFirst;
    } cases[] = {
        {GoneRunway(), true},
        {Runway(), false},
        {Dravik_GetRunChunkTypeId(), false},
        {Dravik_GetScenarioChunkTypeId(), false},
    };
    Steps steps = {Idle(), [] { dravik_dialog_test::Screenshot("dravik-messages-page.png"); }};
    for (const auto &c : cases) {
        if (c.DeleteFirst)
            steps.push_back([] {
                Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
                Dravik_GetCurrentCase()->DeleteChunk(GoneRunway());
                Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
                KeepGoing();
            });
        steps = Then(steps, {Idle(), ClickLinkTo(c.Target), Idle(), Idle(),
                             [] {
                                 Note(ShownPage());
                                 KeepGoing();
                             },
                             GoTo(MessagesPage()), Idle()});
    }
    EXPECT_EXIT(RunEditor([](Dravik_Case &c) { MakeCase(c, 0); }, MessagesPage(), steps),
                ::testing::ExitedWithCode(0), "messages type;runway RW27;run type;scenario none;");
}

// The first display stamps the messages; showing them again unchanged gives no notice, and the
// first display after an edit does.
TEST(MessagesPage, MessagesShownAgainAfterAnEditCarryTheOutOfDateNotice) {
    RUN_IN_A_FRESH_PROCESS();
    const auto note = [](const char *when) {
        return Step([when] {
            Note(std::string(when) + (DocumentText().find("Report Out Of Date") != std::string::npos
                                          ? " out of date"
                                          : " current"));
            KeepGoing();
        });
    };
    const Dravik_ViewId runPage(Dravik_GetRunChunkTypeId(), Dravik_GetRunChunkTypeId());
    EXPECT_EXIT(RunEditor([](Dravik_Case &c) { MakeCase(c, 0); }, MessagesPage(),
                          {note("first"), GoTo(runPage), Idle(), GoTo(MessagesPage()), Idle(), note("again"),
                           GoTo(runPage), Idle(),
                           [] {
                               Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
                               Dravik_GetCurrentCase()->GetChunkByInstanceId(Runway())->SetInstanceName(
                                   "RW28");
                               Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
                               KeepGoing();
                           },
                           GoTo(MessagesPage()), Idle(), note("after an edit")}),
                ::testing::ExitedWithCode(0), "first current;again current;after an edit out of date;");
}

// Paging down a long document and leaving the page stores the position in the messages; the page
// shown again starts there.
TEST(MessagesPage, TheReadingPositionComesBackWhenThePageIsShownAgain) {
    RUN_IN_A_FRESH_PROCESS();
    static KV_Point<double> first, left;
    const Dravik_ViewId runPage(Dravik_GetRunChunkTypeId(), Dravik_GetRunChunkTypeId());
    EXPECT_EXIT(RunEditor([](Dravik_Case &c) { MakeCase(c, 80); }, MessagesPage(),
                          {[] {
                               first = Display()->GetScrollAmountInMillimeters();
                               // Into the document, clear of any link, then two pages down.
                               KVFOxKVF_DocumentDisplayGlyph *d = Display();
                               const KVF_Rectangle s = d->GlyphToScreen(d->GetBorderRect());
                               W32SI_Click(s.x + s.width - 40, s.y + s.height / 2, VK_LBUTTON);
                               KeepGoing();
                           },
                           [] {
                               W32SI_TypeKey(VK_NEXT);
                               W32SI_TypeKey(VK_NEXT);
                               KeepGoing();
                           },
                           Idle(),
                           [] {
                               left = Display()->GetScrollAmountInMillimeters();
                               Note(std::string("scrolled ") + (left.y < first.y - 1 ? "yes" : "no"));
                               KeepGoing();
                           },
                           GoTo(runPage), Idle(),
                           [] {
                               const KV_Point<double> stored = Messages().GetScrollAmountInMillimeters();
                               Note(std::string("stored ") +
                                    (std::abs(stored.y - left.y) < 0.01 && stored.x == left.x ? "as left"
                                                                                              : "otherwise"));
                               KeepGoing();
                           },
                           GoTo(MessagesPage()), Idle(), Idle(),
                           [] {
                               const KV_Point<double> shown = Display()->GetScrollAmountInMillimeters();
                               Note(std::string("shown ") +
                                    (std::abs(shown.y - left.y) < 0.5 ? "as left" : "elsewhere"));
                               KeepGoing();
                           }}),
                ::testing::ExitedWithCode(0), "scrolled yes;stored as left;shown as left;");
}

namespace {

KV_UID HighRunway() {
    return Id("0000-0000-0000-0000-0000-0000-0000-0009");
}
KV_UID FastProfile() {
    return Id("0000-0000-0000-0000-0000-0000-0000-0f16");
}
KV_UID LostProfile() {
    return Id("0000-0000-0000-0000-0000-0000-0000-0105");
}

// The point of the profile that flies faster than the page takes, far below the top of its page.
constexpr int FastPoint = 30;

// A runway as wide as no page takes, another whose start's elevation, given by hand, lies higher
// than the models reach, and a profile of 40 points of which one flies faster than the page takes:
// one value beyond its page on each page, so that correcting it lets the page go; and a profile
// within its page that flies no track, which its own check names.
void MakeCaseWithValuesBeyondTheirPages(Dravik_Case &c) {
    Dravik_Chunk_Runway *wide = Dravik_AddRunway(Runway(), c);
    wide->SetInstanceName("RW27");
    wide->SetWidth(2000.0);
    Dravik_Chunk_Runway *high = Dravik_AddRunway(HighRunway(), c);
    high->SetInstanceName("RW09");
    high->SetElevationMethod(Dravik_Chunk_Runway::ElevationMethod_Manual);
    high->SetElevation_Manual_End1(1e7);
    Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(FastProfile(), c);
    profile->SetInstanceName("FAST");
    profile->SetAircraft("FX-16");
    Dravik_Chunk_FlightProfile::SegmentArray points(40);
    for (int32_t i = 0; i < points.GetNumElements(); ++i) {
        points[i].SetDistance(1000.0 * i);
        points[i].SetAltitude(Dravik_Altitude(300.0, Dravik_AltitudeReference_AGL));
        points[i].SetAirspeed(i + 1 == FastPoint ? 5000.0 : 200.0);
    }
    profile->SetSegments(points);
    Dravik_Chunk_FlightProfile *lost = Dravik_AddFlightProfile(LostProfile(), c);
    lost->SetInstanceName("LOST");
    lost->SetAircraft("FX-16");
    Dravik_Chunk_FlightProfile::SegmentArray twoPoints(2);
    for (int32_t i = 0; i < twoPoints.GetNumElements(); ++i) {
        twoPoints[i].SetDistance(1000.0 * i);
        twoPoints[i].SetAltitude(Dravik_Altitude(300.0, Dravik_AltitudeReference_AGL));
        twoPoints[i].SetAirspeed(200.0);
    }
    lost->SetSegments(twoPoints);
}

// Whether the glyph lies whole within the text pane as the screen shows it.
bool ShownInTextPane(KVF_Glyph *glyph) {
    KVF_Glyph *pane = Dravik_Subsystem_TextPane_GetTextPaneGlyph();
    const KVF_Rectangle p = pane->GlyphToScreen(pane->GetBorderRect());
    const KVF_Rectangle g = glyph->GlyphToScreen(glyph->GetBorderRect());
    return g.y >= p.y && g.y + g.height <= p.y + p.height && g.x >= p.x && g.x + g.width <= p.x + p.width;
}

// What has the focus: a point's cell of the profile's grid by the point's place and the column's
// header, or a page row by its label and the place of the focused text box among the row's; with
// whether it shows in the pane.
std::string FocusedField() {
    for (auto *grid : AllOnPage<Dravik_ControlGridGlyph_FlightProfile>())
        for (int32_t i = 0; i < grid->GetNumItemsInControlGrid(); ++i)
            for (int32_t f = 0; f < grid->GetNumFields(); ++f)
                if (KVF_Glyph *cell = grid->GetFieldGlyph(i, f); cell && cell->IsOnFocusPath()) {
                    std::string header = Str(grid->GetFieldHeaderText(f));
                    std::replace(header.begin(), header.end(), '\n', ' ');
                    // The first point out of sight tells that the page scrolled down to the cell.
                    return "point " + std::to_string(i + 1) + " " + header +
                           (ShownInTextPane(cell) ? " shown" : " hidden") +
                           (ShownInTextPane(grid->GetFieldGlyph(0, f)) ? ", point 1 shown"
                                                                       : ", point 1 hidden");
                }
    for (const char *label : {"&Name", "Lon&g Name", "N&otes", "&Start Location", "En&d Location",
                              "Elevation", "&Width", "Flight Trac&k", "Eng&ine"}) {
        KVF_Glyph *row = RowControl(label);
        if (!row || !row->IsOnFocusPath())
            continue;
        std::vector<KVF_TextEditGlyph *> edits;
        FindAll(row, edits);
        for (size_t e = 0; e < edits.size(); ++e)
            if (edits[e]->IsOnFocusPath())
                return std::string(label) + " #" + std::to_string(e) +
                       (ShownInTextPane(edits[e]) ? " shown" : " hidden");
        return std::string(label) + " (no text box)";
    }
    return "elsewhere";
}

Step CheckCaseByKey() {
    return [] {
        W32SI_PressKey(VK_CONTROL, TRUE);
        W32SI_TypeKey('K');
        W32SI_PressKey(VK_CONTROL, FALSE);
        KeepGoing();
    };
}

} // namespace

// Check Case names each value beyond its page; its link opens the object's page with the focus on
// that value's control, scrolled into view, where typing replaces the value: a profile point's cell
// far down the grid, the runway's width and the start's elevation, which its page places inside the
// elevation choice. A profile's own check that names a field leads to it too: the flight track not
// set, to the track's choice.
TEST(MessagesPage, GoToLinksOfAFieldFocusTheFieldsControl) {
    RUN_IN_A_FRESH_PROCESS();
    const struct {
        KV_UID Target;
        std::string Key;
        const char *Typed;
        std::function<double()> Stored;
        std::string Expected;
    } links[] = {
        {FastProfile(), "Segments/" + std::to_string(FastPoint) + "/Airspeed", "300",
         [] {
             return Dravik_GetFlightProfile(FastProfile(), *Dravik_GetCurrentCase())
                 ->GetSegments()[FastPoint - 1]
                 .GetAirspeed();
         },
         "point 30 Airspeed kts shown, point 1 hidden;stored 300;"},
        {Runway(), "Width", "100",
         [] { return Dravik_GetRunway(Runway(), *Dravik_GetCurrentCase())->GetWidth(); },
         "&Width #0 shown;stored 30.48;"},
        {HighRunway(), "Elevation_Manual_End1", "100",
         [] { return Dravik_GetRunway(HighRunway(), *Dravik_GetCurrentCase())->GetElevation_Manual_End1(); },
         "Elevation #0 shown;stored 30.48;"},
        // A choice of objects: only where the focus lands is told.
        {LostProfile(), "FlightTrack", nullptr, nullptr, "Flight Trac&k #0 shown;"},
    };
    const Dravik_ViewId runPage(Dravik_GetRunChunkTypeId(), Dravik_GetRunChunkTypeId());
    for (const auto &link : links) {
        const auto stored = link.Stored;
        Steps steps = {
            CheckCaseByKey(), Idle(), Idle(), ClickLinkTo(link.Target, link.Key), Idle(), Idle(), [] {
                Note(FocusedField());
                KeepGoing();
            }};
        if (link.Typed)
            steps = Then(steps, {[typed = link.Typed] {
                                     W32SI_TypeText(typed);
                                     KeepGoing();
                                 },
                                 [] {
                                     W32SI_TypeKey(VK_TAB);
                                     KeepGoing();
                                 },
                                 Idle(), Idle(),
                                 [stored] {
                                     Note("stored " + Num(stored()));
                                     KeepGoing();
                                 }});
        EXPECT_EXIT(RunEditor(MakeCaseWithValuesBeyondTheirPages, runPage, steps),
                    ::testing::ExitedWithCode(0), link.Expected)
            << link.Key;
    }
}
