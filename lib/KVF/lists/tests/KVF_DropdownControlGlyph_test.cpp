// The dropdown control in whole programs on the headless display: where the dropdown window is
// placed, how keys, presses outside it and the wheel reach it, the closing protocol (Escape
// restores silently, Enter and a press outside notify once and only on a change), queued closes
// that arrive twice, and a control destroyed by the handler of its own notification or while its
// dropdown is open.

#include "KVF_DropdownControlGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_NullDrawableGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using D = KVF_DropdownControlGlyph;
using L = KVF_ListGlyph;

// There must be more rows than the open list can show, or the wheel test would have nothing to
// scroll.
constexpr int ItemCount = 30;

std::string ItemText(int i) {
    return "Item " + std::to_string(i);
}

// A dropdown whose value is a row of a list of thirty: the keyboard moves through the list, a
// mouse choice closes it.
class RowDropdown : public KVF_DropdownControlGlyph {
public:
    // The blank glyph is what the closed control shows. Position_Beginning puts it ahead of
    // children the control already has.
    RowDropdown() { AddChild(new KVF_NullDrawableGlyph(KVF_Point(80, 16)), Position_Beginning); }

    // Every call builds a new list and points List at it, so a list pointer kept from an earlier
    // opening must not be used again.
    KVF_Glyph *CreateDropdownGlyphTree() override {
        List = new L(L::ListMode_Flat);
        List->SetDesiredSize(KV_Point<int32_t>(120, 100), KV_Point<int32_t>(20, 20),
                             KV_Point<int32_t>(400, 400));
        for (int i = 0; i < ItemCount; ++i)
            List->InsertAsLastRoot(new KVF_StoredStringListGlyphElement(ItemText(i).c_str()));
        // The list opens with the current value focused and selected, and the arrow keys start
        // from there: with Value 3, two presses of Down give 5.
        List->SetFocus(List->FindElementByIndex(Value, L::Subset_All), true);
        List->SelectFocusElement(true);
        return List;
    }
    DropdownNotificationResponseType GetDropdownNotificationResponse(KVF_NotificationMessage &m,
                                                                     bool) override {
        return ListSelectionResponse(m);
    }
    // The value follows the focus, not the selection. All rows of the flat list are visible, so
    // the visible index is also the index that FindElementByIndex takes with Subset_All.
    void UpdateValueFromDropdown() override { Value = List->GetFocusVisibleIndex(); }
    // Saving, restoring and comparing are what the closing protocol rests on: Escape goes back to
    // Saved, and a close that keeps the value notifies only when Value differs from Saved.
    void SaveValue() override { Saved = Value; }
    void RestoreValue() override { Value = Saved; }
    bool CurrentValueEqualToSavedValue() override { return Value == Saved; }

    // List is not cleared when the dropdown closes, so the pointer is handed out only while the
    // dropdown is active. Callers get null otherwise.
    L *OpenList() const { return DropdownActive() ? List : nullptr; }

    int Value = 3;
    // No row has index -1, so nothing counts as saved before the first SaveValue.
    int Saved = -1;
    L *List = nullptr;
};

// The two places do not overlap: the control ends at x 140 and the other starts at 250. The gap
// leaves room for the dropdown, so that a press on the other control falls outside it.
const KVF_Rectangle ControlPlace(20, 20, 120, 22);
const KVF_Rectangle OtherPlace(250, 20, 60, 22);

// Another control, which counts the presses that reach it.
class PressCounter : public KVF_ControlGlyph {
public:
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &m, bool secondTry) override {
        // A message can be offered a second time with secondTry set. Counting only the first offer
        // keeps one press from counting twice.
        if (!secondTry)
            ++Presses;
        KVF_ControlGlyph::HandleMouseLeftDown(m, secondTry);
    }
    int Presses = 0;
};

// A dropdown and another control in a recorder that notes the change notifications.
struct DropdownProgram {
    // These pointers are null until Make has run. A test that deletes the dropdown must also set
    // its pointer to null, as later steps look at it.
    PlacingRecorder *recorder = nullptr;
    RowDropdown *dropdown = nullptr;
    PressCounter *other = nullptr;

    // RunProgramHere calls this to get the program's client glyph, so the glyphs exist only from
    // then on. That is why the steps of the tests capture the program by reference and read its
    // pointers late.
    KVF_Glyph *Make() {
        EnsureFrameworkInitialized();
        recorder = new PlacingRecorder;
        dropdown = new RowDropdown;
        recorder->Add(dropdown, ControlPlace);
        other = new PressCounter;
        recorder->Add(other, OtherPlace);
        return recorder;
    }
    // The point is halfway down the control but only 30 from its left edge, which is client
    // position (50, 31).
    POINT ControlCentre() const { return ClientToScreenPoint(ControlPlace.x + 30, ControlPlace.y + 11); }
    // The box is read from the laid out glyph, so this can be called only while the program runs.
    POINT OtherCentre() const {
        const KVF_Rectangle r = other->GetBoundingBox();
        return ClientToScreenPoint(r.x + r.width / 2, r.y + r.height / 2);
    }
    std::string Notes() const { return Joined(recorder->Log); }
};

// The point is in screen coordinates; places in the main window must go through
// ClientToScreenPoint first.
void Click(POINT p) {
    W32SI_Click(p.x, p.y, VK_LBUTTON);
}

// The window frame of the window for a client of half the monitor, as the placement reckons it.
KV_Point<int32_t> FrameOf(KVF_Window *w, const KV_Rectangle<int32_t> &monitor) {
    // The frame is what the window needs beyond its client area. If a client of 500 by 400 needed
    // a window of 506 by 406, the result would be (6, 6).
    const KV_Point<int32_t> half(monitor.width / 2, monitor.height / 2);
    return w->GetRequiredWindowSize(half) - half;
}

} // namespace

TEST(KVF_DropdownControlGlyph, PlacementBelowAboveAtLeastAsWideAsTheControlAndCutToTheMonitor) {
    // The tests here run whole programs with windows, input and an application instance, so each
    // gets its own process and inherits nothing from the one before.
    RUN_IN_A_FRESH_PROCESS();
    DropdownProgram p;
    std::vector<std::string> failures;
    // The first argument builds the client glyph and the second lists the steps, run in order
    // inside the program. A step that makes input, posts a message or waits just returns; a step
    // that only looks or changes state calls KeepGoing, so that the next one runs.
    RunProgramHere(
        [&p] { return p.Make(); }, {[&] {
            KVF_Window *w = KVF_ApplicationInstance->GetMainWindow();
            const POINT c = p.ControlCentre();
            // Expected places are reckoned from the monitor the control is on, so the cases do not
            // depend on its size or origin.
            const KV_Rectangle<int32_t> M = KVF_GetLocationMonitorScreenArea(KV_Point<int32_t>(c.x, c.y));
            const KV_Point<int32_t> f = FrameOf(w, M);
            // The width is given as natural, smallest and largest. The height may shrink to 1 and
            // grow far beyond a monitor, so only the space on the screen limits it.
            auto request = [](int nx, int ny, int minx, int maxx) {
                KVF_Glyph::GlyphSizeRequest q;
                q.SetHorizontal(nx, minx, maxx);
                q.SetVertical(ny, 1, 0x20000000);
                return q;
            };
            // This gives the outer window size for a client size. The requests speak of the client
            // while the placement answers with the window, so expected sizes have to pass through
            // here.
            auto window = [&](long cw, long ch) {
                const KV_Point<int32_t> s =
                    w->GetRequiredWindowSize(KV_Point<int32_t>(int32_t(cw), int32_t(ch)));
                return KV_Point<long>(s.x, s.y);
            };
            const long bottom = M.y + M.height;
            // R is the control on the screen, Q the size its dropdown asks for. Normally the
            // window hangs from the control's lower edge: 200 + 20 gives 220. Starting at bottom -
            // 60 with height 20, only 40 remain below, too little for 150, so the window ends at
            // the control's top instead. A width or height that must fill a given space has the
            // frame taken off first, as in 400 - f.x.
            const struct {
                const char *what;
                KV_Rectangle<long> R;
                KVF_Glyph::GlyphSizeRequest Q;
                KV_Rectangle<long> expected;
            } cases[] = {
                {"below, wider than the control", KV_Rectangle<long>(100, 200, 80, 20),
                 request(300, 150, 10, 0x20000000),
                 KV_Rectangle<long>(100, 220, window(300, 150).x, window(300, 150).y)},
                {"as wide as the control", KV_Rectangle<long>(100, 200, 400, 20),
                 request(50, 150, 10, 0x20000000),
                 KV_Rectangle<long>(100, 220, 400, window(400 - f.x, 150).y)},
                {"above near the bottom", KV_Rectangle<long>(100, bottom - 60, 80, 20),
                 request(300, 150, 10, 0x20000000),
                 KV_Rectangle<long>(100, bottom - 60 - window(300, 150).y, window(300, 150).x,
                                    window(300, 150).y)},
                {"cut to the space below at the top", KV_Rectangle<long>(100, M.y, 80, 20),
                 request(300, 5000, 10, 0x20000000),
                 KV_Rectangle<long>(100, M.y + 20, window(300, M.height - 20 - f.y).x,
                                    window(300, M.height - 20 - f.y).y)},
                {"wider than the monitor", KV_Rectangle<long>(300, 200, 80, 20),
                 request(5000, 150, 10, 0x20000000),
                 KV_Rectangle<long>(M.x, 220, M.width, window(M.width - f.x, 150).y)},
                {"pushed left at the right edge", KV_Rectangle<long>(M.x + M.width - 50, 200, 40, 20),
                 request(300, 150, 10, 0x20000000),
                 KV_Rectangle<long>(M.x + M.width - window(300, 150).x, 220, window(300, 150).x,
                                    window(300, 150).y)},
                {"the maximum width holds", KV_Rectangle<long>(100, 200, 80, 20), request(300, 150, 10, 200),
                 KV_Rectangle<long>(100, 220, window(200, 150).x, window(200, 150).y)},
            };
            // Mismatches are gathered as text and checked after the program has ended, so one
            // wrong case does not hide the others.
            for (const auto &k : cases) {
                const KV_Rectangle<long> got = p.dropdown->CalculateDropdownWindowPlacement(w, k.R, k.Q);
                if (!(got == k.expected))
                    failures.push_back(std::string(k.what) + ": " + std::to_string(got.x) + "," +
                                       std::to_string(got.y) + " " + std::to_string(got.width) + "x" +
                                       std::to_string(got.height));
            }
            KeepGoing();
        }});
    EXPECT_TRUE(failures.empty()) << Joined(failures);
}

TEST(KVF_DropdownControlGlyph, EscapeRestoresSilentlyEnterNotifiesOnceOnlyOnAChange) {
    RUN_IN_A_FRESH_PROCESS();
    DropdownProgram p;
    std::vector<std::string> seen;
    // An entry holds the step's name, the value, "o" or "c" for open or closed, and the notes so
    // far in brackets. "down2:5o[]" means value 5, still open, nothing notified.
    auto note = [&](const std::string &what) {
        seen.push_back(what + ":" + std::to_string(p.dropdown->Value) +
                       (p.dropdown->DropdownActive() ? "o" : "c") + "[" + p.Notes() + "]");
        KeepGoing();
    };
    // A click opens the list at 3 and two Downs move the value to 5 while it is open; Escape
    // brings back 3 without a note. Space opens again, Down gives 4 and Enter notifies. The last
    // opening is closed by Enter with no move, so it must add nothing.
    RunProgramHere([&p] { return p.Make(); },
                   {[&] { Click(p.ControlCentre()); }, [&] { note("open"); }, [] { W32SI_TypeKey(VK_DOWN); },
                    [] { W32SI_TypeKey(VK_DOWN); }, [&] { note("down2"); }, [] { W32SI_TypeKey(VK_ESCAPE); },
                    [&] { note("escape"); }, [] { W32SI_TypeKey(VK_SPACE); }, [] { W32SI_TypeKey(VK_DOWN); },
                    [] { W32SI_TypeKey(VK_RETURN); }, [&] { note("enter"); }, [] { W32SI_TypeKey(VK_SPACE); },
                    [] { W32SI_TypeKey(VK_RETURN); }, [&] { note("unchanged"); }});
    // The log is never cleared, so the "change" in the last entry is the one from "enter". A
    // second notification would show as a second word.
    EXPECT_EQ(Joined(seen), "open:3o[] down2:5o[] escape:3c[] enter:4c[change] unchanged:4c[change]");
}

TEST(KVF_DropdownControlGlyph, APressOnAnotherControlClosesKeepsTheValueAndIsSwallowed) {
    RUN_IN_A_FRESH_PROCESS();
    DropdownProgram p;
    std::string after;
    // Alt with Down opens the dropdown, and letting go of Alt must leave it open. Up then moves
    // the value from 3 to 2, so the close by the outside press has a change to notify.
    RunProgramHere([&p] { return p.Make(); },
                   {[] { W32SI_PressKey(VK_MENU, TRUE); }, [] { W32SI_TypeKey(VK_DOWN); },
                    [] { W32SI_PressKey(VK_MENU, FALSE); }, [] { W32SI_TypeKey(VK_UP); },
                    [&] { Click(p.OtherCentre()); },
                    [&] {
                        // A count of 0 here shows that the press which closed the dropdown did not
                        // go on to the control under it.
                        after = std::to_string(p.dropdown->Value) +
                                (p.dropdown->DropdownActive() ? "o" : "c") + " " + p.Notes() +
                                " other:" + std::to_string(p.other->Presses);
                        KeepGoing();
                    },
                    // The dropdown is gone: the next press (no double click) reaches the other control.
                    [] { LetTimePass(1000); }, [&] { Click(p.OtherCentre()); },
                    [&] {
                        after += " then:" + std::to_string(p.other->Presses);
                        KeepGoing();
                    }});
    // The value stays 2 with a single notification, and only the second press is counted.
    EXPECT_EQ(after, "2c change other:0 then:1");
}

TEST(KVF_DropdownControlGlyph, ThePressOnTheArrowWhileOpenClosesWithoutReopening) {
    RUN_IN_A_FRESH_PROCESS();
    DropdownProgram p;
    std::string states;
    auto note = [&] {
        states += p.dropdown->DropdownActive() ? "o" : "c";
        KeepGoing();
    };
    RunProgramHere([&p] { return p.Make(); },
                   {[&] {
                        // The button's place is asked for in both clicking steps, since it is
                        // known only once the program has laid out the control.
                        const KVF_Rectangle b = p.dropdown->GetButtonGlyph()->GetBoundingBox();
                        const POINT at = ClientToScreenPoint(b.x + b.width / 2, b.y + b.height / 2);
                        W32SI_Click(at.x, at.y, VK_LBUTTON);
                    },
                    note,
                    [&] {
                        // This press lands outside the open dropdown and also on the button that
                        // opens it. It must do only the first job; if the button got it too, the
                        // dropdown would open again and the states would read "oo".
                        const KVF_Rectangle b = p.dropdown->GetButtonGlyph()->GetBoundingBox();
                        const POINT at = ClientToScreenPoint(b.x + b.width / 2, b.y + b.height / 2);
                        W32SI_Click(at.x, at.y, VK_LBUTTON);
                    },
                    note});
    EXPECT_EQ(states, "oc");
}

TEST(KVF_DropdownControlGlyph, TheWheelAnywhereScrollsTheOpenList) {
    RUN_IN_A_FRESH_PROCESS();
    DropdownProgram p;
    std::string tops;
    RunProgramHere([&p] { return p.Make(); },
                   {[&] { Click(p.ControlCentre()); },
                    [&] {
                        // The list opens with row 0 at the top although row 3 has the focus, which
                        // gives the wheel a known starting point.
                        tops += std::to_string(p.dropdown->OpenList()->GetTopVisibleIndex());
                        // Far from the dropdown, over the other control.
                        const POINT o = p.OtherCentre();
                        W32SI_MovePointer(o.x, o.y + 100);
                        // One wheel notch is 120, and a negative turn scrolls down. The pointer is
                        // away from the dropdown, yet the open list must be what moves.
                        W32SI_TurnWheel(-120);
                    },
                    [&] {
                        tops += " " + std::to_string(p.dropdown->OpenList()->GetTopVisibleIndex()) + " " +
                                std::to_string(p.other->Presses);
                        KeepGoing();
                    }});
    // One notch moves the top from row 0 to row 3, and no press reached the other control.
    EXPECT_EQ(tops, "0 3 0");
}

TEST(KVF_DropdownControlGlyph, MouseChoicesCloseOnceEvenWhenAskedTwice) {
    RUN_IN_A_FRESH_PROCESS();
    DropdownProgram p;
    std::string after;
    std::string asserts;
    RunProgramHere([&p] { return p.Make(); },
                   {[&] { Click(p.ControlCentre()); },
                    [&] {
                        L *list = p.dropdown->OpenList();
                        // The close takes the value from the focused row, so moving the focus to
                        // row 7 is what makes 7 the choice.
                        list->SetFocus(list->FindElementByIndex(7, L::Subset_All), true);
                        // Two choices before the queued close runs.
                        asserts = ReportedAssertions([&] {
                            // A mouse choice only queues the close, so the second one arrives
                            // while the dropdown is still open. It must neither close nor notify
                            // again, nor raise an assertion, which ReportedAssertions would return
                            // as text.
                            list->DispatchListChangeNotification(L::NotificationStimulus_Mouse);
                            list->DispatchListChangeNotification(L::NotificationStimulus_Mouse);
                        });
                        // Still open at this point: the queued close runs only after the step has
                        // returned.
                        after = std::string(p.dropdown->DropdownActive() ? "o" : "c");
                        KeepGoing();
                    },
                    [&] {
                        after += std::to_string(p.dropdown->Value) +
                                 (p.dropdown->DropdownActive() ? "o" : "c") + " " + p.Notes();
                        KeepGoing();
                    }});
    // Open right after the two choices, then row 7, closed, with one notification for both.
    EXPECT_EQ(after, "o7c change");
    EXPECT_EQ(asserts, "");
}

TEST(KVF_DropdownControlGlyph, ADisabledControlIgnoresPressesAndAltClosesKeepingTheValue) {
    RUN_IN_A_FRESH_PROCESS();
    DropdownProgram p;
    std::string states;
    auto note = [&] {
        states += std::to_string(p.dropdown->Value) + (p.dropdown->DropdownActive() ? "o" : "c") + " ";
        KeepGoing();
    };
    RunProgramHere([&p] { return p.Make(); },
                   {[&] {
                        // The press on the disabled control must leave it closed at 3, the first
                        // state noted.
                        p.dropdown->SetEnabled(false);
                        Click(p.ControlCentre());
                    },
                    note, [] { LetTimePass(1000); },
                    [&] {
                        // The wait before this step keeps the click from counting as the second
                        // half of a double click at the same spot.
                        p.dropdown->SetEnabled(true);
                        Click(p.ControlCentre());
                    },
                    [] { W32SI_TypeKey(VK_DOWN); }, note, [] { W32SI_TypeKey(VK_MENU); }, note,
                    [&] {
                        // The notes are read once at the end: opening, Down to 4 and closing by
                        // Alt together give a single change.
                        states += p.Notes();
                        KeepGoing();
                    }});
    // Alt closes as Enter does and not as Escape does: the value stays 4 and is notified.
    EXPECT_EQ(states, "3c 4o 4c change");
}

// ---- Destruction under the sanitizers ----

TEST(KVF_DropdownControlGlyph, AControlDestroyedByItsOwnNotificationTakesItsDropdownAlong) {
    RUN_IN_A_FRESH_PROCESS();
    DropdownProgram p;
    std::string after;
    RunProgramHere(
        [&p] {
            // Make has to come first, because it creates the recorder that the handler is attached
            // to.
            KVF_Glyph *client = p.Make();
            // The handler runs inside the control's own notification and deletes the control
            // there. Once the notification returns, the closing code must not touch the control or
            // its dropdown again.
            p.recorder->OnNotification = [&p](KVF_NotificationMessage &m) {
                if (dynamic_cast<KVF_DropdownControlChangeNotificationMessage *>(&m)) {
                    p.recorder->DeleteChild(p.dropdown);
                    // Later steps tell from this null that the handler ran, and report "gone".
                    p.dropdown = nullptr;
                }
            };
            return client;
        },
        {[&] { Click(p.ControlCentre()); },
         [&] {
             // A mouse choice: the queued close notifies, and the handler destroys the control.
             L *list = p.dropdown->OpenList();
             list->SetFocus(list->FindElementByIndex(9, L::Subset_All), true);
             // This only queues the close. The notification, and with it the deletion, comes after
             // the step has returned, so the list is still there for the rest of the step.
             list->DispatchListChangeNotification(L::NotificationStimulus_Mouse);
             KeepGoing();
         },
         [&] {
             after = std::string(p.dropdown ? "alive" : "gone") + " " + p.Notes();
             // No hook of the control is left: a press and the wheel go where they would.
             Click(p.OtherCentre());
             // The wheel turn has no count to check. It is there because a hook left behind by the
             // deleted control would be entered by it.
             W32SI_TurnWheel(-120);
         },
         [&] {
             after += " other:" + std::to_string(p.other->Presses);
             KeepGoing();
         }});
    // The change was logged although the control died in the handler, and the press arrived at the
    // other control instead of being swallowed.
    EXPECT_EQ(after, "gone change other:1");
}

TEST(KVF_DropdownControlGlyph, AControlDestroyedWhileOpenDropsItsQueuedCloseAndHooks) {
    RUN_IN_A_FRESH_PROCESS();
    DropdownProgram p;
    std::string after;
    RunProgramHere([&p] { return p.Make(); },
                   {[&] { Click(p.ControlCentre()); },
                    [&] {
                        L *list = p.dropdown->OpenList();
                        // The order is the point of this test: the close is put in the queue first
                        // and its control deleted after, so the queued close must find that there
                        // is nothing left to close.
                        list->DispatchListChangeNotification(L::NotificationStimulus_Mouse);
                        // The close is queued; the control goes first.
                        p.recorder->DeleteChild(p.dropdown);
                        // No later step may use the control, and unlike in the test before, no
                        // handler clears the pointer.
                        p.dropdown = nullptr;
                        KeepGoing();
                    },
                    [&] { Click(p.OtherCentre()); },
                    [&] {
                        after = p.Notes() + " other:" + std::to_string(p.other->Presses);
                        KeepGoing();
                    }});
    // The text starts with a space because the notes are empty: a close that never ran notifies
    // nothing.
    EXPECT_EQ(after, " other:1");
}

TEST(KVF_DropdownControlGlyph, AClickInTheOpenListChoosesAndClosesAfterTheClick) {
    RUN_IN_A_FRESH_PROCESS();
    DropdownProgram p;
    std::string after;
    RunProgramHere([&p] { return p.Make(); },
                   {[&] { Click(p.ControlCentre()); },
                    [&] {
                        L *list = p.dropdown->OpenList();
                        // Unlike the tests that dispatch the notification themselves, this one
                        // sends a real click, so the row's place on the screen is needed and row 5
                        // has to be in view.
                        const KVF_Rectangle r =
                            list->GetElementRect(list->FindElementByIndex(5, L::Subset_All));
                        // The dropdown has a window of its own, so the point is converted by the
                        // list itself and not by ClientToScreenPoint, which the main window's
                        // places use.
                        const KVF_Point at = list->GlyphToScreen(KVF_Point(r.x + 10, r.y + r.height / 2));
                        W32SI_Click(at.x, at.y, VK_LBUTTON);
                    },
                    [&] {
                        after = std::to_string(p.dropdown->Value) +
                                (p.dropdown->DropdownActive() ? "o" : "c") + " " + p.Notes();
                        KeepGoing();
                    }});
    // Row 5 is chosen from a start at 3, the dropdown has closed, and the whole click gave one
    // notification.
    EXPECT_EQ(after, "5c change");
}

// A program that ends with a dropdown open closes its windows one by one, the topmost (the
// dropdown) first: the close closes the dropdown as a focus loss does, and nothing of the control
// refers to the dropdown's window after it has gone.
TEST(KVF_DropdownControlGlyph, ClosingTheOpenDropdownsWindowClosesItAsAFocusLossDoes) {
    RUN_IN_A_FRESH_PROCESS();
    DropdownProgram p;
    std::string after;
    RunProgramHere([&p] { return p.Make(); },
                   {[&] { Click(p.ControlCentre()); }, [] { W32SI_TypeKey(VK_DOWN); },
                    [&] {
                        // The message is posted, not sent, so the window closes from the message
                        // loop after this step has returned. If no dropdown is open, the program
                        // still goes on and the check at the end fails, instead of the steps
                        // coming to a halt.
                        if (KVF_DropdownWindow *w = p.dropdown->GetDropdownWindow())
                            PostMessageA(w->GetWindowHandle(), WM_CLOSE, 0, 0);
                        else
                            KeepGoing();
                    },
                    [&] {
                        // Down moved the value from 3 to 4 before the window was closed. As with a
                        // focus loss, 4 is kept and notified once.
                        after = std::to_string(p.dropdown->Value) +
                                (p.dropdown->DropdownActive() ? "o" : "c") + " " + p.Notes();
                        // The press and the wheel go where they would: no hook of the control is left.
                        Click(p.OtherCentre());
                        W32SI_TurnWheel(-120);
                    },
                    [&] {
                        after += " other:" + std::to_string(p.other->Presses);
                        KeepGoing();
                    }});
    // The 1 shows that the press went through to the other control, so closing by the window has
    // also ended the catching of outside presses.
    EXPECT_EQ(after, "4c change other:1");
}
