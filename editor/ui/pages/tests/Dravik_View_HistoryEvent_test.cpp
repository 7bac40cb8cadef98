// The history event page through the editor's panes on the headless display: the user event name
// row follows the chosen type at the next idle update; saving another type clears the stored name
// while a user-defined event keeps what was typed (also an empty name); the date and time, notes
// and contact are stored; and a saved event carries no long name.
#include "DravikPageTestSupport.h"

#include "Dravik_Chunk_HistoryEvent.h"

#include "KVF_DropdownDateGlyph.h"
#include "KVF_SelectableClientNullContainerGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextDateAndTimeGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

KV_UID &EventId() {
    static KV_UID id;
    return id;
}

Dravik_Chunk_HistoryEvent &Event() {
    return *Dravik_GetHistoryEvent(EventId(), *Dravik_GetCurrentCase());
}

// A "Run Case" event of 2 March 2024 at 13:45:10, with a long name to be cleared.
void CaseWithEvent(Dravik_Case &c) {
    Dravik_Chunk_HistoryEvent *event = Dravik_AddHistoryEvent(EventId(), c);
    event->SetEventType(Dravik_HistoryEvent_RunCase);
    event->SetUserEventTypeName("Left over");
    event->SetEventTime(KV_PointInTime(KV_Date(2, 3, 2024), KV_Time(13, 45, 10, 0)));
    event->SetEventContact("J. Analyst");
    event->SetLongName("A long name");
}

KVF_ParameterizedStringListDropdownGlyph<KV_String> *TypeDropdown() {
    return Find<KVF_ParameterizedStringListDropdownGlyph<KV_String>>("Event T&ype");
}

// Whether the user event name row shows, as the switch holds it now.
std::string NameRow() {
    auto switches = AllOnPage<KVF_SelectableClientNullContainerGlyph>();
    for (KVF_SelectableClientNullContainerGlyph *s : switches) {
        std::vector<KVF_TextEditGlyph *> fields;
        FindAll(s, fields);
        if (fields.empty())
            continue;
        return s->GetSelectedClient() && s->GetSelectedClient() == fields[0]->GetParent() ? "row shown"
                                                                                          : "row hidden";
    }
    return "no switch";
}

KVF_TextEditGlyph *NameField() {
    for (KVF_SelectableClientNullContainerGlyph *s : AllOnPage<KVF_SelectableClientNullContainerGlyph>()) {
        std::vector<KVF_TextEditGlyph *> fields;
        FindAll(s, fields);
        if (!fields.empty())
            return fields[0];
    }
    return nullptr;
}

// Chooses the type as a user would from the keyboard: a click focuses the dropdown (Escape closes
// the list it opens), then Up or Down presses step to the entry.
Steps ChooseType(int index) {
    return {ClickLater([] { return TypeDropdown(); }), [] { TypeKeyAndGoOn(VK_ESCAPE); },
            [index] {
                const int from = int(TypeDropdown()->GetValueByIndex());
                for (int i = from; i < index; ++i)
                    W32SI_TypeKey(VK_DOWN);
                for (int i = from; i > index; --i)
                    W32SI_TypeKey(VK_UP);
                KeepGoing();
            },
            Idle(), Idle()};
}

Step NoteRowAndStored() {
    return [] {
        const Dravik_Chunk_HistoryEvent &e = Event();
        Note(NameRow() + ", type " + std::to_string(int(e.GetEventType())) + " name '" +
             Str(e.GetUserEventTypeName()) + "'");
        KeepGoing();
    };
}

} // namespace

TEST(HistoryEventPage, TheNameRowFollowsTheTypeAndOnlyUserEventsKeepAName) {
    RUN_IN_A_FRESH_PROCESS();
    EventId() = KV_UID::GenerateUnique();
    Steps steps = {[] {
        const Dravik_Chunk_HistoryEvent &e = Event();
        Note("loaded " + Str(TypeDropdown()->GetValue()) + ", " + NameRow() + ", long name '" +
             Str(e.GetLongName()) + "'");
        KeepGoing();
    }};
    // The page's first save (typing the contact) stores a non-user type: the name left over goes.
    steps = Then(steps, TypeInto([] { return Find<KVF_TextEditGlyph>("Cont&act"); }, "K. Reviewer"));
    steps = Then(steps, {NoteRowAndStored(), [] {
                             Note("contact " + Str(Event().GetEventContact()) + ", long name '" +
                                  Str(Event().GetLongName()) + "'");
                             KeepGoing();
                         }});
    // The field still shows the name it was loaded with: choosing a user event again stores what
    // the row shows.
    steps = Then(steps, ChooseType(0));
    steps = Then(steps, {NoteRowAndStored()});
    steps = Then(steps, TypeInto([] { return NameField(); }, "Public meeting"));
    steps = Then(steps, {NoteRowAndStored()});
    steps = Then(steps, TypeInto([] { return NameField(); }, ""));
    steps = Then(steps, {NoteRowAndStored()});
    steps = Then(steps, ChooseType(5));
    steps = Then(steps, {NoteRowAndStored(), [] {
                             const KV_PointInTime t = Event().GetEventTime();
                             Note("time " + Str(t.GetDate().Format("{Year}-{MonthIndex2Digit}-{Day2Digit}")) +
                                  " " + Str(t.GetTime().Format("{24Hour2Digit}:{Minute}:{Second}")));
                             KeepGoing();
                         }});
    EXPECT_EXIT(
        RunEditor(CaseWithEvent, Dravik_ViewId(Dravik_GetHistoryEventChunkTypeId(), EventId()), steps),
        ::testing::ExitedWithCode(0),
        "loaded Run Case, row hidden, long name 'A long name';"
        "row hidden, type 3 name '';contact K. Reviewer, long name '';"
        "row shown, type 0 name 'Left over';"
        "row shown, type 0 name 'Public meeting';"
        "row shown, type 0 name '';"
        "row hidden, type 5 name '';"
        "time 2024-03-02 13:45:10;");
}
