// The arc page through the editor's panes: the span takes 1 and 360 degrees and the radius 100 and
// 500,000 ft, and each refuses what lies beyond, the arc keeping its value; the aid selector is
// loaded with the arc's aid and saves it back.
#include "DravikPageTestSupport.h"

#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_NavAid.h"

#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

// A function-local static that MakeArcOnKes fills. EXPECT_EXIT runs RunEditor in a child process,
// so the id is set there and the test's own process keeps the default one.
KV_UID &ArcId() {
    static KV_UID id;
    return id;
}
KV_UID &NavAidId() {
    static KV_UID id;
    return id;
}

// Needs a current case and the id MakeArcOnKes stores, so it is for the steps to call and not for
// the code that puts them together.
Dravik_Chunk_Arc &Arc() {
    return *Dravik_GetArc(ArcId(), *Dravik_GetCurrentCase());
}

// Returns a lookup and not the glyph, because the steps are put together before RunEditor opens a
// page. Each call searches anew and gives null when the label is not found; the ampersand is part
// of the text searched for.
std::function<KVF_FloatInputGlyph *()> Number(const char *label) {
    return [label] {
        auto *input = Find<KVPUxKVF_ValueWithUnitsInputGlyph>(label);
        return input ? input->GetNumberInput() : nullptr;
    };
}

// The arc "A" about the navigation aid "KES", both remembered by their ids.
void MakeArcOnKes(Dravik_Case &c) {
    Dravik_Chunk_NavAid *aid = Dravik_AddNavAid(c);
    aid->SetInstanceName("KES");
    NavAidId() = aid->GetInstanceId();
    Dravik_Chunk_Arc *arc = Dravik_AddArc(c);
    arc->SetInstanceName("A");
    // The aid has to be added first, since the arc refers to it by its instance id.
    arc->SetNavAid(aid->GetInstanceId());
    ArcId() = arc->GetInstanceId();
}

} // namespace

TEST(ArcPage, SpanAndRadiusTakeTheirLimitsAndRefuseBeyond) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Label;
        bool Maximum;
        double By; // beyond the limit, in display units
        // In stored units, which are metres for the radius: 100 ft is 100 * 0.3048 = 30.48 and
        // 500,000 ft is 152400.
        double Limit;
        double (*Stored)();
    };
    const Case cases[] = {
        {"Arc Span &Angle", false, 1, 1, [] { return Arc().GetAngle(); }},
        {"Arc Span &Angle", true, 1, 360, [] { return Arc().GetAngle(); }},
        {"&Radius", false, 0.01, 30.48, [] { return Arc().GetRadius(); }},
        {"&Radius", true, 1, 152400, [] { return Arc().GetRadius(); }},
    };
    Steps steps = {[] {
                       Dravik_GoToView(Dravik_ViewId(Dravik_GetArcChunkTypeId(), ArcId()));
                       KeepGoing();
                   },
                   Idle(),
                   [] {
                       auto *selector = Find<Dravik_ChunkInstanceSelectionGlyph>("Na&vAid");
                       Note(std::string("aid ") +
                            (selector && selector->GetValue() == NavAidId() ? "loaded" : "missing"));
                       KeepGoing();
                   }};
    std::string expected = "aid loaded;";
    for (const Case &c : cases) {
        const auto number = Number(c.Label);
        const auto field = [number] { return static_cast<KVF_TextEditGlyph *>(number()); };
        // The rows share one editor run, so a row starts from what the row before left: the span's
        // maximum is tried on an arc that already holds 1. The stored value is rounded to
        // hundredths, so a unit conversion that leaves 30.4800001 is still noted as 30.48.
        steps =
            Then(steps,
                 RefuseThenAccept(field, BeyondLimit(number, c.Maximum, c.By), ShownLimit(number, c.Maximum),
                                  [stored = c.Stored] { return std::round(stored() * 100) / 100; }));
        // Has to grow in the same order as the steps, since the notes are matched as one text; the
        // first row ends in "holds 1;".
        expected += "refused;kept;accepted;holds " + Num(c.Limit) + ";";
    }
    steps = Then(steps, {[] {
                     // Read after the edits of span and radius, so it also shows that saving those
                     // did not drop the aid.
                     Note(std::string("saved aid ") + (Arc().GetNavAid() == NavAidId() ? "kept" : "lost"));
                     KeepGoing();
                 }});
    // The editor starts on the default view because the arc has no id until MakeArcOnKes runs
    // inside RunEditor; the first step then goes to the arc's page.
    EXPECT_EXIT(RunEditor(MakeArcOnKes, Dravik_ViewId(), steps), ::testing::ExitedWithCode(0),
                expected + "saved aid kept;");
}

// The aid selector's Go To and Add buttons lie in the page's Tab order after its drop-down, and
// Space on Go To goes to the aid's page.
TEST(ArcPage, TheAidSelectorsButtonsAreInTheTabOrder) {
    RUN_IN_A_FRESH_PROCESS();
    const auto selector = [] { return Find<Dravik_ChunkInstanceSelectionGlyph>("Na&vAid"); };
    const auto noteFocus = [selector] {
        Dravik_ChunkInstanceSelectionGlyph *s = selector();
        // The first match wins, and a missing selector gets a note of its own, so a failure shows
        // in the text compared.
        Note(!s                                    ? "no selector"
             : s->GetGoToButton()->IsOnFocusPath() ? "go to"
             : s->GetAddButton()->IsOnFocusPath()  ? "add"
             : s->GetDropdown()->IsOnFocusPath()   ? "drop-down"
                                                   : "elsewhere");
        KeepGoing();
    };
    const Steps steps = {[] {
                             Dravik_GoToView(Dravik_ViewId(Dravik_GetArcChunkTypeId(), ArcId()));
                             KeepGoing();
                         },
                         Idle(),
                         [selector] {
                             if (Dravik_ChunkInstanceSelectionGlyph *s = selector())
                                 s->GetDropdown()->PutOnFocusPath();
                             KeepGoing();
                         },
                         noteFocus,
                         [] { TypeKeyAndGoOn(VK_TAB); },
                         noteFocus,
                         [] { TypeKeyAndGoOn(VK_TAB); },
                         noteFocus,
                         [] {
                             // Shift is held for this one Tab and let go before the next step, so
                             // the Space typed later arrives without it. Stepping back from Add to
                             // Go To also puts the focus on the button that Space is meant to
                             // press.
                             W32SI_PressKey(VK_SHIFT, TRUE);
                             W32SI_TypeKey(VK_TAB);
                             W32SI_PressKey(VK_SHIFT, FALSE);
                             KeepGoing();
                         },
                         noteFocus,
                         [] { TypeKeyAndGoOn(VK_SPACE); },
                         Idle(),
                         [] {
                             const Dravik_ViewId view =
                                 Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId();
                             // The instance id is enough to tell the pages apart, as the arc's
                             // page carries ArcId() instead.
                             Note(view.GetInstanceId() == NavAidId() ? "aid page" : "elsewhere");
                             KeepGoing();
                         }};
    EXPECT_EXIT(RunEditor(MakeArcOnKes, Dravik_ViewId(), steps), ::testing::ExitedWithCode(0),
                "drop-down;go to;add;go to;aid page;");
}
