// The point-of-interest page through the editor's panes on the headless display: its two noise
// reduction rows exist only while Tessam or Orvat is among the case's models, take 0 and 99 dB and
// refuse what lies beyond; without the rows a save keeps the stored reductions. A new point's
// name shows in the list pane once it is typed, with the new point's page still shown.
#include "DravikPageTestSupport.h"

#include "Dravik_ChunkList.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Subsystem_ListPane.h"

#include "KVF_NumericInputGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KVR_Clipboard.h"

#include "KVF_RefusedTextNotice.h"
#include "KVF_ValidationFailure.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

const char *const Open = "Noise Reduction, Windows Open";
const char *const Closed = "Noise Reduction, Windows Closed";

KV_UID &PointId() {
    static KV_UID id;
    return id;
}

Dravik_Chunk_PointOfInterest &Point() {
    return *Dravik_GetPointOfInterest(PointId(), *Dravik_GetCurrentCase());
}

// A point with reductions of 15 and 25 dB in a case of the models.
std::function<void(Dravik_Case &)> PointIn(uint32_t models) {
    return [models](Dravik_Case &c) {
        Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(models));
        Dravik_Chunk_PointOfInterest *p = Dravik_AddPointOfInterest(c);
        p->SetInstanceName("SCHOOL");
        p->SetNoiseReduction_WindowsOpen(15);
        p->SetNoiseReduction_WindowsClosed(25);
        PointId() = p->GetInstanceId();
    };
}

Dravik_ViewId PointPage() {
    return Dravik_ViewId(Dravik_GetPointOfInterestChunkTypeId(), PointId());
}

Step NoteRows() {
    return [] {
        const auto *open = Find<KVF_IntegerInputGlyph>(Open);
        const auto *closed = Find<KVF_IntegerInputGlyph>(Closed);
        Note(open && closed ? "rows " + Str(open->GetText()) + " " + Str(closed->GetText())
                            : std::string("no rows"));
        KeepGoing();
    };
}

} // namespace

TEST(PointOfInterestPage, ReductionRowsTakeZeroAndNinetyNineAndRefuseBeyond) {
    RUN_IN_A_FRESH_PROCESS();
    const auto open = [] { return static_cast<KVF_TextEditGlyph *>(Find<KVF_IntegerInputGlyph>(Open)); };
    const auto closed = [] { return static_cast<KVF_TextEditGlyph *>(Find<KVF_IntegerInputGlyph>(Closed)); };
    const auto text = [](const char *t) { return [t] { return std::string(t); }; };
    Steps steps = {NoteRows()};
    steps = Then(steps, RefuseThenAccept(open, text("100"), text("99"),
                                         [] { return double(Point().GetNoiseReduction_WindowsOpen()); }));
    steps = Then(steps, RefuseThenAccept(closed, text("-1"), text("0"),
                                         [] { return double(Point().GetNoiseReduction_WindowsClosed()); }));
    // A point below the ground is refused at its height as the field is left, as the case check
    // refuses a stored one.
    const auto height = []() -> KVF_TextEditGlyph * {
        auto *input = Find<KVPUxKVF_ValueWithUnitsInputGlyph>("He&ight");
        return input ? input->GetNumberInput() : nullptr;
    };
    const auto noteHeight = [height] {
        std::string refusal = "taken";
        try {
            height()->Validate();
        } catch (const KVF_ValidationFailureException &failure) {
            refusal = Str(failure.GetName());
        }
        Note(refusal + ", stores " + Num(Point().GetHeight()));
        KeepGoing();
    };
    steps = Then(steps, TypeAndLeave(height, text("-5")));
    steps = Then(steps, {NoteRefusal(), Idle(), noteHeight});
    steps = Then(steps, TypeAndLeave(height, text("0")));
    steps = Then(steps, {Idle(), noteHeight});
    // Orvat alone uses them too.
    for (uint32_t models : {uint32_t(Dravik_NoiseModelId_Tessam), uint32_t(Dravik_NoiseModelId_Orvat)})
        EXPECT_EXIT(
            [&] {
                // Declared here so that the lambda's child process does the run.
                PointId() = KV_UID();
                RunEditor(PointIn(models), Dravik_ViewId(),
                          Then({[] {
                                    Dravik_GoToView(PointPage());
                                    KeepGoing();
                                },
                                Idle()},
                               steps));
            }(),
            ::testing::ExitedWithCode(0),
            "rows 15 25;refused;kept;accepted;holds 99;refused;kept;accepted;holds 0;refused;Number out of "
            "range, stores 1.524;taken, stores 0;")
            << models;
}

TEST(PointOfInterestPage, WithoutTheModelsThatUseThemTheRowsAreAbsentAndTheReductionsKept) {
    RUN_IN_A_FRESH_PROCESS();
    const auto height = [] {
        auto *input = Find<KVPUxKVF_ValueWithUnitsInputGlyph>("He&ight");
        return static_cast<KVF_TextEditGlyph *>(input ? input->GetNumberInput() : nullptr);
    };
    EXPECT_EXIT(RunEditor(PointIn(Dravik_NoiseModelId_Rivvel), Dravik_ViewId(),
                          Then(Then({[] {
                                         Dravik_GoToView(PointPage());
                                         KeepGoing();
                                     },
                                     Idle(), NoteRows()},
                                    TypeInto(height, "12")),
                               {[] {
                                   Note("saved height " + Num(std::round(Point().GetHeight() / 0.3048)) +
                                        " ft, " + std::to_string(Point().GetNoiseReduction_WindowsOpen()) +
                                        " " + std::to_string(Point().GetNoiseReduction_WindowsClosed()));
                                   KeepGoing();
                               }})),
                ::testing::ExitedWithCode(0), "no rows;saved height 12 ft, 15 25;");
}

namespace {
// The list pane's rows, each ended by ";", the focus row marked by "*".
std::string ListRows() {
    Dravik_ChunkListGlyph *list = Dravik_Subsystem_ListPane_GetListPaneGlyph()->GetChunkList();
    std::string rows;
    for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All))
        rows += Str(static_cast<KVF_StringListGlyphElement *>(e)->GetText()) +
                (e == list->KVF_ListGlyph::GetFocusElement() ? "*;" : ";");
    return rows;
}
} // namespace

// A point added from the list pane is listed as "unnamed" with its page shown; the name typed
// there shows in its row once the edit ends, by Tab leaving the field or by Enter in it, without
// another object being chosen.
TEST(PointOfInterestPage, ANewPointsNameShowsInTheListOnceTyped) {
    RUN_IN_A_FRESH_PROCESS();
    const auto name = [] { return Find<KVF_TextEditGlyph>("&Name"); };
    const auto noteList = [](const char *when) {
        return [when] {
            Note(std::string(when) + " " + ListRows());
            KeepGoing();
        };
    };
    const struct {
        const char *How;
        UINT Key;
    } ends[] = {{"tab", VK_TAB}, {"enter", VK_RETURN}};
    for (const auto &end : ends) {
        const UINT key = end.Key;
        EXPECT_EXIT(RunEditor(PointIn(Dravik_NoiseModelId_Tessam), Dravik_ViewId(),
                              {[] {
                                   Dravik_GoToView(PointPage());
                                   KeepGoing();
                               },
                               Idle(),
                               [] {
                                   Dravik_Subsystem_ListPane_GetListPaneGlyph()->Add(
                                       Dravik_ChunkModificationCallback());
                                   KeepGoing();
                               },
                               Idle(), noteList("added"), ClickLater([name] { return name(); }),
                               [name] {
                                   // "unnamed" goes key by key from its end.
                                   W32SI_TypeKey(VK_END);
                                   for (int32_t i = 0; i < name()->GetText().GetLength(); ++i)
                                       W32SI_TypeKey(VK_BACK);
                                   W32SI_TypeText("FARM");
                                   KeepGoing();
                               },
                               [key] {
                                   W32SI_TypeKey(key);
                                   KeepGoing();
                               },
                               Idle(), Idle(), noteList("named")}),
                    ::testing::ExitedWithCode(0), "added SCHOOL;unnamed\\*;;named FARM\\*;SCHOOL;;")
            << end.How;
    }
}

// A name of several lines pasted into the one-line name field takes its first line, and the notice
// of text not taken says how many lines the paste held; a line end after one line is no other line.
TEST(PointOfInterestPage, ANamePastedWithSeveralLinesTakesTheFirstAndSaysSo) {
    RUN_IN_A_FRESH_PROCESS();
    const auto name = [] { return Find<KVF_TextEditGlyph>("&Name"); };
    const struct {
        const char *Pasted;
        const char *Seen;
    } pastes[] = {
        {"FARM\r\nBARN\nMILL",
         "Text Not Taken: The pasted text holds 3 lines; this field holds one line, and "
         "took the first only.;FARM;"},
        {"FARM\r\n", "no notice;FARM;"},
    };
    for (const auto &paste : pastes) {
        const std::string pasted = paste.Pasted;
        EXPECT_EXIT(
            RunEditor(PointIn(Dravik_NoiseModelId_Tessam), Dravik_ViewId(),
                      {[] {
                           Dravik_GoToView(PointPage());
                           KeepGoing();
                       },
                       Idle(), ClickLater([name] { return name(); }),
                       [name, pasted] {
                           W32SI_TypeKey(VK_END);
                           for (int32_t i = 0; i < name()->GetText().GetLength(); ++i)
                               W32SI_TypeKey(VK_BACK);
                           KVR_Clipboard::SetContents(KV_String(pasted.c_str()));
                           W32SI_PressKey(VK_CONTROL, TRUE);
                           W32SI_TypeKey('V');
                           W32SI_PressKey(VK_CONTROL, FALSE);
                           KeepGoing();
                       },
                       Idle(), Idle(),
                       // The notice waits until the typing has rested.
                       [] {
                           W32SI_AdvanceVirtualClock(KVF_RefusedTextNoticePause + 100);
                           KeepGoing();
                       },
                       Idle(),
                       [] {
                           std::string text;
                           for (KVF_SimpleBreakingTextDisplayGlyph *t :
                                dravik_dialog_test::InFrontDialog<KVF_SimpleBreakingTextDisplayGlyph>())
                               text += Str(t->GetText());
                           if (KVF_DialogBox *d = FrontDialog()) {
                               Note(Str(d->GetTitle()) + ": " + text);
                               TypeKeyAndGoOn(VK_RETURN);
                               return;
                           }
                           Note("no notice");
                           KeepGoing();
                       },
                       Idle(),
                       [name] {
                           Note(Str(name()->GetText()));
                           KeepGoing();
                       }}),
            ::testing::ExitedWithCode(0), paste.Seen)
            << paste.Pasted;
    }
}
