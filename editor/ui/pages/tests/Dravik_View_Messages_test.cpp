// The messages page through the editor's panes on the headless display: go-to links clicked as a
// user clicks them open the page of the object or type they name (and a deleted object's link
// nothing), the out-of-date notice comes with the first display after an edit, and the reading
// position comes back when the page is shown again.
#include "DravikPageTestSupport.h"

#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_Message.h"
#include "Dravik_SubsystemManager.h"

#include "KVFO_ExportDocumentToText.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"

#include <gtest/gtest.h>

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

// A click on the shown document where the link to the id lies, paging down to it first as a user
// scrolls to a link below the page.
Step ClickLinkTo(const KV_UID &id) {
    return [id] {
        const std::string target = "~~ChunkId~~" + Str(id.GetTextRepresentation());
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
    SKIP_UNLESS_FRESH_PROCESS();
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
    SKIP_UNLESS_FRESH_PROCESS();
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
    SKIP_UNLESS_FRESH_PROCESS();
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
