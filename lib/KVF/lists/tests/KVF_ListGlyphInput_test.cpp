// The list's input in whole programs: key bindings of the two built-in controllers on a small
// tree, clicks on a row and on its node bitmap, double clicks, the wheel, the drag threshold, and
// the autoscroll timer on the virtual clock.

#include "KVF_ListGlyph.h"

#include "KVF_ListGlyphElements.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVR_Clipboard.h"

#include "KVFControlTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using L = KVF_ListGlyph;

// Row reports this as its height, and Make and RowPoint compute with the same constant, so the
// list's size and the click points stay in step when it changes.
constexpr KVF_Coordinate RowHeight = 16;
constexpr int ListX = 10;
constexpr int ListY = 10;

// A row of text that counts the drag requests it receives.
class Row : public KVF_ListGlyphElement {
public:
    explicit Row(std::string text) : Text(std::move(text)) {}
    void DrawSelf(KVF_Canvas &, const KV_Rectangle<long> &,
                  const KVF_ListGlyphElementDrawState &) const override {}
    KVF_Coordinate GetWidth() const override { return 40; }
    KVF_Coordinate GetHeight() const override { return RowHeight; }
    void HandleDragRequest() const override { ++DragRequests; }

    std::string Text;
    mutable int DragRequests = 0;
};

// The cast is unchecked, so the elements of a ListProgram must be Row or derived from it. Null, as
// when the list has no focus element, reads "-".
std::string TextOf(const KVF_ListGlyphElement *e) {
    return e ? static_cast<const Row *>(e)->Text : "-";
}

// A list of `rows` whole rows in a recorder that notes the selection notifications with their
// stimulus.
struct ListProgram {
    // Both pointers stay null until Make has run inside the program, so a step may use them but
    // code before RunProgramHere may not.
    PlacingRecorder *recorder = nullptr;
    L *list = nullptr;
    std::vector<std::string> heard;
    // Make reads this once to size the list, so a test sets it before the program starts; a later
    // change has no effect on the layout.
    int rows = 4;

    // Runs as the build callback of RunProgramHere. The notification handler keeps a pointer to
    // this struct, so the struct must stay in place until the program has ended.
    KVF_Glyph *Make(L::ListModeType mode = L::ListMode_Hierarchical) {
        EnsureFrameworkInitialized();
        recorder = new PlacingRecorder;
        list = new L(mode);
        recorder->Add(list,
                      KVF_Rectangle(ListX, ListY, 200, rows * RowHeight + 2 * list->GetBorderThickness()));
        // The text noted is that of the focus element at the moment of the notification, not a
        // list of the selected rows. A stimulus other than the mouse is written as "/key".
        recorder->OnNotification = [this](KVF_NotificationMessage &m) {
            if (auto *s = dynamic_cast<KVF_ListSelectionChangeNotificationMessage *>(&m))
                heard.push_back(TextOf(s->GetList()->GetFocusElement()) +
                                (s->GetStimulus() == L::NotificationStimulus_Mouse ? "/mouse" : "/key"));
        };
        return recorder;
    }
    // A null parent makes a root. Elements go in at the end, so the order of the calls is the
    // order of the rows, and the returned row can serve as the parent of the next call.
    Row *Add(KVF_ListGlyphElement *parent, const std::string &text) {
        auto *e = new Row(text);
        if (parent)
            list->InsertAsLastChild(parent, e);
        else
            list->InsertAsLastRoot(e);
        return e;
    }
    // A: A1, A2 (A2a, A2b), A3; B: B1; D. All closed.
    void FillTree() {
        auto *a = Add(nullptr, "A");
        Add(a, "A1");
        auto *a2 = Add(a, "A2");
        Add(a2, "A2a");
        Add(a2, "A2b");
        Add(a, "A3");
        // The inner call inserts B and its result becomes the parent of B1. D comes after, which
        // makes B the second root and D the third.
        Add(Add(nullptr, "B"), "B1");
        Add(nullptr, "D");
    }
    void FillFlat(int count) {
        for (int i = 0; i < count; ++i)
            Add(nullptr, "R" + std::to_string(i));
    }
    // A point of row `row` (0 the top row shown), x from the list's left edge.
    POINT RowPoint(int row, int x) const {
        // Aims at the middle of the row's height. Row 1 gives y = 10 + border + 16 + 8, which is
        // 34 plus the border, so a few pixels up or down still hit the same row.
        return ClientToScreenPoint(ListX + x,
                                   ListY + list->GetBorderThickness() + row * RowHeight + RowHeight / 2);
    }
    // Inside the element's own area of a root row, and on a root's node bitmap.
    POINT RootText(int row) const { return RowPoint(row, list->GetIndentationX(list->GetFirst()) + 10); }
    // The node bitmap lies left of the element's own area, so the x goes 8 pixels back from the
    // indentation. It uses the first root's indentation and so fits rows of the root level alone.
    POINT RootNode(int row) const { return RowPoint(row, list->GetIndentationX(list->GetFirst()) - 8); }

    // Steps through the visible subset, so the children of a closed element are left out. That is
    // how the tests see a branch open or close.
    std::string Visible() const {
        std::string out;
        for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, L::Subset_Visible))
            out += (out.empty() ? "" : " ") + TextOf(e);
        return out;
    }
    // Steps through all elements, so a row left selected inside a closed branch would show up here
    // although Visible leaves it out.
    std::string Selected() const {
        std::string out;
        for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, L::Subset_All))
            if (e->IsSelected())
                out += (out.empty() ? "" : " ") + TextOf(e);
        return out;
    }
    // Focus, selection and visible rows.
    std::string State() const {
        // With A focused and selected in the closed tree this reads "A [A] A B D". With no focus
        // and no selection it starts "- []".
        return TextOf(list->GetFocusElement()) + " [" + Selected() + "] " + Visible();
    }
};

void Click(POINT p) {
    W32SI_Click(p.x, p.y, VK_LBUTTON);
}

// ---- Keys ----

struct KeyStep {
    UINT Key;
    const char *Expected; // the state after the key
};

// Plays the keys after a click on the top row and answers the states after each key.
std::vector<std::string> PlayKeys(bool maintainIndentLevel, const std::vector<KeyStep> &keys,
                                  std::vector<std::string> *heard = nullptr) {
    // The steps hold references to this local, which is sound because RunProgramHere plays them
    // before the function returns.
    ListProgram p;
    // The tree has nine rows when fully open, so a page of 12 shows them all and no key has to
    // scroll.
    p.rows = 12;
    std::vector<std::string> states;
    // The click gives the list the keyboard focus and selects A, the state from which the first
    // key of each table starts.
    std::vector<std::function<void()>> steps = {[&p] { Click(p.RootText(0)); }};
    for (const KeyStep &k : keys) {
        // The key and the reading of the state are separate steps, so that the typed key has been
        // processed before the state is taken.
        steps.push_back([k] { W32SI_TypeKey(k.Key); });
        steps.push_back([&p, &states] {
            states.push_back(p.State());
            KeepGoing();
        });
    }
    RunProgramHere(
        [&p, maintainIndentLevel] {
            KVF_Glyph *client = p.Make();
            p.FillTree();
            // Without the flag the list keeps the controller it was constructed with, whose keys
            // the regular test describes.
            if (maintainIndentLevel)
                p.list->SetController(new KVF_MaintainIndentLevelListGlyphController(p.list));
            return client;
        },
        steps);
    // The notifications are copied out because the program struct ends with this function. They
    // include the mouse notification of the opening click.
    if (heard)
        *heard = p.heard;
    return states;
}

std::vector<std::string> ExpectedOf(const std::vector<KeyStep> &keys) {
    std::vector<std::string> out;
    for (const KeyStep &k : keys)
        out.push_back(k.Expected);
    return out;
}

TEST(KVF_ListGlyphInput, RegularKeysNavigateOpenAndClose) {
    RUN_IN_A_FRESH_PROCESS();
    // Each expected state is also the starting point of the next key, so a key put in or taken out
    // changes what all later lines must say.
    const std::vector<KeyStep> keys = {
        {VK_RIGHT, "A [A] A A1 A2 A3 B D"},            // closed: opens
        {VK_RIGHT, "A1 [A1] A A1 A2 A3 B D"},          // open: to the first child
        {VK_RIGHT, "A1 [A1] A A1 A2 A3 B D"},          // a leaf: nothing but scrolling
        {VK_DOWN, "A2 [A2] A A1 A2 A3 B D"},           //
        {VK_SPACE, "A2 [A2] A A1 A2 A2a A2b A3 B D"},  // toggles open
        {VK_DOWN, "A2a [A2a] A A1 A2 A2a A2b A3 B D"}, //
        {VK_LEFT, "A2 [A2] A A1 A2 A2a A2b A3 B D"},   // a leaf: to the parent
        {VK_LEFT, "A2 [A2] A A1 A2 A3 B D"},           // open: closes
        {VK_LEFT, "A [A] A A1 A2 A3 B D"},             // closed: to the parent
        {VK_LEFT, "A [A] A B D"},                      //
        {VK_LEFT, "A [A] A B D"},                      // a closed root stays
        {VK_END, "D [D] A B D"},                       //
        {VK_UP, "B [B] A B D"},                        //
        {VK_HOME, "A [A] A B D"},                      //
        {VK_RETURN, "A [A] A B D"},                    // unbound
    };
    // Nine of the fifteen keys notify. The two A/key in a row are the Left from A2 to its parent
    // and the Left on the closed root; the Left between them closes A and is silent.
    std::vector<std::string> heard;
    EXPECT_EQ(PlayKeys(false, keys, &heard), ExpectedOf(keys));
    // The click notifies by mouse; then every key that selects notifies, the Left that keeps a
    // root selected too; those that only open, close or scroll do not.
    EXPECT_EQ(Joined(heard), "A/mouse A1/key A2/key A2a/key A2/key A/key A/key D/key B/key A/key");
}

TEST(KVF_ListGlyphInput, MaintainIndentLevelKeysStayOnTheLevel) {
    RUN_IN_A_FRESH_PROCESS();
    // The last line is where the two controllers part most clearly: Left on the open A2 goes to A
    // and A2a and A2b stay visible, while the regular controller's Left closes A2 first and keeps
    // the focus there.
    const std::vector<KeyStep> keys = {
        {VK_RIGHT, "A [A] A A1 A2 A3 B D"},
        {VK_DOWN, "B [B] A A1 A2 A3 B D"}, // over A's children
        {VK_UP, "A [A] A A1 A2 A3 B D"},
        {VK_RIGHT, "A1 [A1] A A1 A2 A3 B D"},
        {VK_DOWN, "A2 [A2] A A1 A2 A3 B D"},
        {VK_SPACE, "A2 [A2] A A1 A2 A2a A2b A3 B D"},
        {VK_DOWN, "A3 [A3] A A1 A2 A2a A2b A3 B D"}, // over A2's children
        {VK_UP, "A2 [A2] A A1 A2 A2a A2b A3 B D"},
        {VK_LEFT, "A [A] A A1 A2 A2a A2b A3 B D"}, // open, yet to the parent
    };
    EXPECT_EQ(PlayKeys(true, keys), ExpectedOf(keys));
}

// An element that takes Space for itself, as a check box row does.
class SpaceTakingRow : public Row {
public:
    using Row::Row;
    // The character ' ' has the same value as VK_SPACE. Marking the message handled is what keeps
    // the controller from toggling the row; any other key is left unhandled for the controller.
    void HandleKey(KVF_DownKeyMessage &message, KVF_ListGlyph *) override {
        if (message.Key == ' ') {
            ++Spaces;
            message.SetHandled();
        }
    }
    int Spaces = 0;
};

TEST(KVF_ListGlyphInput, TheFocusElementTakesKeysBeforeTheController) {
    RUN_IN_A_FRESH_PROCESS();
    ListProgram p;
    SpaceTakingRow *row = nullptr;
    std::string state;
    int spaces = 0;
    RunProgramHere(
        [&p, &row] {
            KVF_Glyph *client = p.Make();
            row = new SpaceTakingRow("S");
            p.list->InsertAsLastRoot(row);
            // The child makes a wrongly passed Space visible: had the controller opened the row,
            // the state would read "S [S] S S1".
            p.Add(row, "S1");
            return client;
        },
        {[&p] { Click(p.RootText(0)); }, [] { W32SI_TypeKey(VK_SPACE); },
         [&p, &state, &row, &spaces] {
             // The state and the count are copied while the glyphs exist, since the checks run
             // after the program has ended.
             state = p.State();
             spaces = row->Spaces;
             KeepGoing();
         }});
    EXPECT_EQ(spaces, 1);
    EXPECT_EQ(state, "S [S] S"); // not opened by the controller
}

TEST(KVF_ListGlyphInput, FiveQuickDownPressesNotifyOnce200msAfterTheLast) {
    RUN_IN_A_FRESH_PROCESS();
    ListProgram p;
    p.rows = 12;
    // Each round overwrites this, so after the loop it holds the time of the fifth release, from
    // which the 200 ms are counted.
    DWORD lastRelease = 0;
    std::vector<DWORD> keyTimes;
    std::vector<std::function<void()>> steps = {[&p] { Click(p.RootText(0)); }};
    for (int i = 0; i < 5; ++i) {
        steps.push_back([] { W32SI_PressKey(VK_DOWN, TRUE); });
        steps.push_back([&lastRelease] {
            lastRelease = W32SI_GetTickCount();
            W32SI_PressKey(VK_DOWN, FALSE);
        });
        // The pause of 150 ms is shorter than the 200 ms delay, so each press comes while the
        // notification of the one before is still pending and puts it off again.
        steps.push_back([] { LetTimePass(150); });
    }
    // With the last pause this makes 250 ms after the last release, past the 200 ms mark. The
    // further 300 ms would bring out a second notification if there were one.
    steps.push_back([] { LetTimePass(100); });
    steps.push_back([] { LetTimePass(300); });
    RunProgramHere(
        [&p, &keyTimes] {
            KVF_Glyph *client = p.Make(L::ListMode_Flat);
            p.FillFlat(12);
            // Without this the list notifies at each selecting key, as the key tests above show,
            // and R1 to R5 would all be heard.
            p.list->ActivateChangeNotificationDelay();
            // Replaces the handler that Make installed. It passes over the mouse notification of
            // the opening click and notes the clock time with each keyboard one.
            p.recorder->OnNotification = [&p, &keyTimes](KVF_NotificationMessage &m) {
                auto *s = dynamic_cast<KVF_ListSelectionChangeNotificationMessage *>(&m);
                if (s && s->GetStimulus() == L::NotificationStimulus_Keyboard) {
                    p.heard.push_back(TextOf(s->GetList()->GetFocusElement()));
                    keyTimes.push_back(W32SI_GetTickCount());
                }
            };
            return client;
        },
        steps);
    EXPECT_EQ(p.heard, (std::vector<std::string>{"R5"}));
    // The times can be compared exactly because the clock is virtual and moves on by the amounts
    // the steps ask for.
    EXPECT_EQ(keyTimes, (std::vector<DWORD>{lastRelease + 200}));
}

// ---- Mouse ----

TEST(KVF_ListGlyphInput, ARowClickNotifiesAtTheReleaseANodeClickAtOnce) {
    RUN_IN_A_FRESH_PROCESS();
    ListProgram p;
    std::vector<std::string> log;
    // Each entry repeats all notifications heard so far, so a new one shows as an addition to the
    // entry before. The top index shows whether a step scrolled the list.
    auto note = [&p, &log](const std::string &when) {
        log.push_back(when + ": " + p.State() + " | " + Joined(p.heard) + " top " +
                      std::to_string(p.list->GetTopVisibleIndex()));
    };
    RunProgramHere(
        [&p] {
            KVF_Glyph *client = p.Make();
            p.FillTree();
            return client;
        },
        {
            [&p] {
                // All branches are closed at this point, so row 1 is the root B.
                const POINT b = p.RootText(1);
                W32SI_MovePointer(b.x, b.y);
                W32SI_PressButton(VK_LBUTTON, TRUE);
            },
            [&note] {
                // Taken while the button is still down: B already has the focus and the selection,
                // yet nothing has been heard. The release in this step brings B/mouse.
                note("row pressed");
                W32SI_PressButton(VK_LBUTTON, FALSE);
            },
            [&note] {
                note("row released");
                KeepGoing();
            },
            [&p] {
                // A press on the node bitmap opens A, selects it and notifies before the button
                // comes up, so the next step notes A/mouse ahead of its release.
                const POINT a = p.RootNode(0);
                W32SI_MovePointer(a.x, a.y);
                W32SI_PressButton(VK_LBUTTON, TRUE);
            },
            [&note] {
                note("node pressed");
                W32SI_PressButton(VK_LBUTTON, FALSE);
            },
            [&p] {
                // Shift-click on the row of A1 does nothing with the regular controller.
                W32SI_PressKey(VK_SHIFT, TRUE);
                // Row 1 is now A1 because the node press opened A. The x takes the indentation of
                // A's first child, as the root points are meant for the root level.
                Click(p.RowPoint(1, p.list->GetIndentationX(p.list->GetFirst()->GetFirstChild()) + 10));
                W32SI_PressKey(VK_SHIFT, FALSE);
            },
            [&note] {
                note("shift-click");
                KeepGoing();
            },
        });
    EXPECT_EQ(Joined(log), "row pressed: B [B] A B D |  top 0 "
                           "row released: B [B] A B D | B/mouse top 0 "
                           "node pressed: A [A] A A1 A2 A3 B D | B/mouse A/mouse top 0 "
                           "shift-click: A [A] A A1 A2 A3 B D | B/mouse A/mouse top 0");
}

TEST(KVF_ListGlyphInput, ADoubleClickTogglesTheRowOpen) {
    RUN_IN_A_FRESH_PROCESS();
    ListProgram p;
    std::vector<std::string> states;
    auto note = [&p, &states] {
        states.push_back(p.State());
        KeepGoing();
    };
    // Two clicks with no time between them make a double click. The first pair opens A; the 1000
    // ms then keep the third click from being joined to that pair, so the second pair is a double
    // click of its own and closes A.
    RunProgramHere(
        [&p] {
            KVF_Glyph *client = p.Make();
            p.FillTree();
            return client;
        },
        {[&p] { Click(p.RootText(0)); }, [&p] { Click(p.RootText(0)); }, note, [] { LetTimePass(1000); },
         [&p] { Click(p.RootText(0)); }, [&p] { Click(p.RootText(0)); }, note});
    EXPECT_EQ(states, (std::vector<std::string>{"A [A] A A1 A2 A3 B D", "A [A] A B D"}));
}

TEST(KVF_ListGlyphInput, ATrackingListFollowsThePointerAndChoosesAtTheRelease) {
    RUN_IN_A_FRESH_PROCESS();
    ListProgram p;
    std::vector<std::string> log;
    auto note = [&p, &log] {
        log.push_back(p.State() + " | " + Joined(p.heard));
        KeepGoing();
    };
    RunProgramHere(
        [&p] {
            KVF_Glyph *client = p.Make(L::ListMode_Flat);
            p.FillFlat(4);
            // From here on a pointer move without a button sets the focus and the selection to the
            // row under it.
            p.list->SetTrackMouse(true);
            return client;
        },
        {[&p] {
             // No button is pressed. The note that follows must show R2 selected with no
             // notification heard.
             const POINT r = p.RowPoint(2, 30);
             W32SI_MovePointer(r.x, r.y);
             KeepGoing();
         },
         note,
         [&p] {
             const POINT r = p.RowPoint(1, 30);
             W32SI_MovePointer(r.x, r.y);
             KeepGoing();
         },
         note,
         // A press elsewhere, a release over row 3: the release chooses.
         [] {
             // The list ends at x 210 and has four rows from y 10, so this point lies outside it
             // both ways. The press therefore does not reach a row.
             const POINT outside = ClientToScreenPoint(300, 200);
             W32SI_MovePointer(outside.x, outside.y);
             W32SI_PressButton(VK_LBUTTON, TRUE);
         },
         [&p] {
             // The move back and the release share a step, so the release itself is what is
             // tested: it selects R3 and sends the one notification of the whole run.
             const POINT r = p.RowPoint(3, 30);
             W32SI_MovePointer(r.x, r.y);
             W32SI_PressButton(VK_LBUTTON, FALSE);
         },
         note});
    EXPECT_EQ(log, (std::vector<std::string>{"R2 [R2] R0 R1 R2 R3 | ", "R1 [R1] R0 R1 R2 R3 | ",
                                             "R3 [R3] R0 R1 R2 R3 | R3/mouse"}));
}

struct WheelCase {
    int Rows;  // the page size
    int Delta; // the wheel turn
    long Top;  // the top index after it, from 10
};

TEST(KVF_ListGlyphInput, TheWheelScrollsThreeLinesButLessThanAPage) {
    RUN_IN_A_FRESH_PROCESS();
    // One notch of 120 scrolls three lines, limited to the page size less one but at least one
    // line, and a negative turn goes down. From top 10, page 8 gives 13 and two notches give 16;
    // page 3 allows two lines, so 12; page 1 still moves one, to 11 or 9.
    const std::vector<WheelCase> cases = {
        {8, -120, 13}, {8, 120, 7},   {8, -240, 16}, {4, -120, 13},
        {3, -120, 12}, {2, -120, 11}, {1, -120, 11}, {1, 120, 9},
    };
    // Each case lays the list out to its page size in the same program.
    ListProgram p;
    // Sizes the first layout only; the first step of each case sets the height anew.
    p.rows = 8;
    std::vector<std::string> got, expected;
    std::vector<std::function<void()>> steps;
    for (const WheelCase &c : cases) {
        expected.push_back(std::to_string(c.Rows) + "/" + std::to_string(c.Delta) + " top " +
                           std::to_string(c.Top));
        steps.push_back([&p, c] {
            // A reference into the recorder, so the new height is also stored there and not just
            // passed to the one layout call. The list was added first and therefore has index 0.
            KVF_Rectangle &place = p.recorder->Places[0];
            place.height = c.Rows * RowHeight + 2 * p.list->GetBorderThickness();
            p.recorder->LayoutChild(p.list, place);
            KeepGoing();
        });
        // Each case starts from top 10 again, so the scrolling of one does not carry into the
        // next. The pointer goes to row 0 because that row exists even on a page of one.
        steps.push_back([&p] {
            p.list->StateChange_ChangeTopVisibleElement(10);
            const POINT r = p.RowPoint(0, 30);
            W32SI_MovePointer(r.x, r.y);
            KeepGoing();
        });
        steps.push_back([c] { W32SI_TurnWheel(c.Delta); });
        steps.push_back([&p, &got, c] {
            // The page size comes from the list and not from the case, so a layout that went wrong
            // fails the comparison as well.
            got.push_back(std::to_string(p.list->GetPageSize()) + "/" + std::to_string(c.Delta) + " top " +
                          std::to_string(p.list->GetTopVisibleIndex()));
            KeepGoing();
        });
    }
    RunProgramHere(
        [&p] {
            KVF_Glyph *client = p.Make(L::ListMode_Flat);
            // With 40 rows the largest top reached, 16 on a page of 8, is far from the end, so no
            // expected value is cut off by the range.
            p.FillFlat(40);
            return client;
        },
        steps);
    EXPECT_EQ(got, expected);
}

TEST(KVF_ListGlyphInput, ADragOfThreePixelsRequestsADragOneOfTwoDoesNot) {
    RUN_IN_A_FRESH_PROCESS();
    ListProgram p;
    std::vector<int> requests;
    std::vector<std::function<void()>> steps;
    // The distance serves as the row number too. The drag of 2 pixels uses row 2 and that of 3
    // uses row 3, so each counts its requests on a Row that starts at zero.
    for (int distance : {2, 3}) {
        steps.push_back([&p, distance] {
            const POINT r = p.RowPoint(distance, 30);
            W32SI_MovePointer(r.x, r.y);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        });
        steps.push_back([&p, distance] {
            const POINT r = p.RowPoint(distance, 30);
            // The press was at the middle of a 16 pixel row, so moving 2 or 3 pixels down stays
            // inside that row and only the distance decides.
            W32SI_MovePointer(r.x, r.y + distance);
            KeepGoing();
        });
        steps.push_back([] { W32SI_PressButton(VK_LBUTTON, FALSE); });
        steps.push_back([&p, &requests] {
            // The pressed row has the focus, so its counter is the one to read. It is read after
            // the release, when the gesture is complete.
            requests.push_back(static_cast<Row *>(p.list->GetFocusElement())->DragRequests);
            // Keeps the press of the second round from being taken for a double click with the
            // first.
            LetTimePass(1000);
        });
    }
    RunProgramHere(
        [&p] {
            KVF_Glyph *client = p.Make(L::ListMode_Flat);
            p.FillFlat(4);
            return client;
        },
        steps);
    EXPECT_EQ(requests, (std::vector<int>{0, 1}));
}

// ---- Autoscroll ----

TEST(KVF_ListGlyphInput, AutoscrollNearTheBottomAfter350msThenEvery50ms) {
    RUN_IN_A_FRESH_PROCESS();
    ListProgram p;
    // The six notes fall at 349, 350, 399, 400 and 450 ms after the drag message and then 500 ms
    // after the end of the drag. The first scroll comes at 350, the next at 400 and 450, which
    // gives 0, 1, 1, 2, 3 and again 3.
    std::vector<long> tops;
    auto noteTop = [&p, &tops] { tops.push_back(p.list->GetTopVisibleIndex()); };
    RunProgramHere(
        [&p] {
            KVF_Glyph *client = p.Make(L::ListMode_Flat);
            // Four of the 20 rows fit on the page, so the list has room to scroll for the whole
            // test and a standing top means that the timer did not scroll.
            p.FillFlat(20);
            return client;
        },
        {[&p] {
             const KVF_Rectangle area = p.list->GetListArea();
             using T = KVF_ListGlyphAutoscrollTimer;
             // 13 pixels above the bottom edge is in the band, 14 is not.
             EXPECT_EQ(
                 T::PerformAutoscrollEdgeHitCheck(p.list, KV_Point<long>(50, area.y + area.height - 14)),
                 T::AutoscrollEdge_None);
             EXPECT_EQ(
                 T::PerformAutoscrollEdgeHitCheck(p.list, KV_Point<long>(50, area.y + area.height - 13)),
                 T::AutoscrollEdge_Bottom);
             EXPECT_EQ(T::PerformAutoscrollEdgeHitCheck(p.list, KV_Point<long>(50, area.y + 13)),
                       T::AutoscrollEdge_Top);
             // The sum of y and height is the first line below the area, so a pointer there is off
             // the list and has no edge.
             EXPECT_EQ(T::PerformAutoscrollEdgeHitCheck(p.list, KV_Point<long>(50, area.y + area.height)),
                       T::AutoscrollEdge_None);
             // Five pixels above the bottom is inside the band, so this starts the timer. The
             // virtual clock stands still until the next step lets 349 ms pass.
             T::RespondToDragOperationMessage(p.list, KV_Point<long>(50, area.y + area.height - 5));
             KeepGoing();
         },
         [] { LetTimePass(349); },
         [&noteTop] {
             noteTop();
             LetTimePass(1);
         },
         [&noteTop] {
             noteTop();
             LetTimePass(49);
         },
         [&noteTop] {
             noteTop();
             LetTimePass(1);
         },
         [&p, &noteTop] {
             noteTop();
             // The same edge again keeps the running timer and its rhythm.
             const KVF_Rectangle area = p.list->GetListArea();
             // The point is another one but the edge is the same. A timer started afresh would
             // wait 350 ms again, and the note 50 ms later would still read 2 instead of 3.
             KVF_ListGlyphAutoscrollTimer::RespondToDragOperationMessage(
                 p.list, KV_Point<long>(60, area.y + area.height - 2));
             LetTimePass(50);
         },
         [&p, &noteTop] {
             noteTop();
             // The end of the drag stops it.
             KVF_ListGlyphAutoscrollTimer::GetCurrent()->EndDragOperation(false);
             EXPECT_EQ(KVF_ListGlyphAutoscrollTimer::GetCurrent(), nullptr);
             LetTimePass(500);
         },
         [&noteTop] {
             noteTop();
             KeepGoing();
         }});
    EXPECT_EQ(tops, (std::vector<long>{0, 1, 1, 2, 3, 3}));
}

} // namespace

namespace {

TEST(KVF_ListGlyphInput, AListDestroyedDuringAnAutoscrollTakesItsTimerAlong) {
    RUN_IN_A_FRESH_PROCESS();
    ListProgram p;
    bool stopped = false;
    RunProgramHere(
        [&p] {
            KVF_Glyph *client = p.Make(L::ListMode_Flat);
            p.FillFlat(20);
            return client;
        },
        {[&p] {
             const KVF_Rectangle area = p.list->GetListArea();
             KVF_ListGlyphAutoscrollTimer::RespondToDragOperationMessage(
                 p.list, KV_Point<long>(50, area.y + area.height - 5));
             KeepGoing();
         },
         [&p, &stopped] {
             // Deletes the list while its timer waits for the first tick. The pointer is cleared
             // at once because it would otherwise refer to the deleted list.
             p.recorder->DeleteChildren();
             p.list = nullptr;
             // Read before any time passes, so the deletion alone must have ended the timer. The
             // 500 ms that follow outlast the first wait of 350 ms.
             stopped = KVF_ListGlyphAutoscrollTimer::GetCurrent() == nullptr;
             // A tick now would scroll the deleted list.
             LetTimePass(500);
         }});
    EXPECT_TRUE(stopped);
}

} // namespace

// ---- Copy ----

namespace {

using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// A flat list of text rows above a dropdown and a text field, as a dialog has them.
struct CopyProgram {
    L *list = nullptr;
    Dropdown *dropdown = nullptr;
    KVF_TextEditGlyph *field = nullptr;

    KVF_Glyph *Make() {
        EnsureFrameworkInitialized();
        auto *recorder = new PlacingRecorder;
        list = new L(L::ListMode_Flat);
        for (const char *text : {"Arrival 09", "Departure 27", "Touch and go"})
            list->InsertAsLastRoot(new KVF_StoredStringListGlyphElement(KV_String(text)));
        recorder->Add(list, KVF_Rectangle(ListX, ListY, 200, 4 * RowHeight));
        dropdown = new Dropdown(Dropdown::Width_WidestElement);
        // This text must not turn up in any result: it would mean that the copy command reached
        // the dropdown instead of the glyph with the focus.
        dropdown->AddElement(KV_String("Dropdown choice"));
        recorder->Add(dropdown, KVF_Rectangle(ListX, 120, 200, 22));
        field = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        field->SetText(KV_String("Runway 04L"));
        recorder->Add(field, KVF_Rectangle(ListX, 160, 200, 22));
        return recorder;
    }
    // Counts from 0, while the step names below count from 1, so their row 2 is Row(1) here. The
    // height is asked of the list because these elements are not of the fixed-height Row class.
    POINT Row(int row) const {
        return ClientToScreenPoint(ListX + 40, ListY + list->GetBorderThickness() +
                                                   int(list->GetElementHeight()) * row +
                                                   int(list->GetElementHeight()) / 2);
    }
};

void CtrlC() {
    // Control is held down around the typed C and let go afterwards, so that it does not affect
    // the input of later steps.
    W32SI_PressKey(VK_CONTROL, TRUE);
    W32SI_TypeKey('C');
    W32SI_PressKey(VK_CONTROL, FALSE);
}

// Edit > Copy: the window's copy command, sent from its top-level glyph.
void EditCopy(KVF_Glyph *inWindow) {
    // The glyph must already be in a window. If the root is not a top-level glyph nothing is sent,
    // and the clipboard keeps its old text, which the expected value then shows as a failure.
    if (auto *top = dynamic_cast<KVF_TopLevelGlyph *>(inWindow->GetRootGlyph()))
        top->DispatchCopyMessage();
}

std::string Clipboard() {
    // A clipboard without text gives a readable word, so that case appears in the comparison like
    // any other wrong result.
    return KVR_Clipboard::ContentsAvailableAsText()
               ? std::string(KVR_Clipboard::GetContentsAsText().GetCharPtr())
               : "(empty)";
}

} // namespace

// Ctrl+C and Edit > Copy copy what has the focus: the selected rows' texts as shown, one a line,
// never the text of a dropdown that does not have the focus; a field's selected text once the
// field has the focus. With nothing selected the clipboard keeps what it held.
TEST(KVF_ListGlyphInput, CopyTakesWhatHasTheFocus) {
    RUN_IN_A_FRESH_PROCESS();
    CopyProgram p;
    struct Step {
        const char *name;
        std::function<void()> act;
        const char *expected;
    };
    std::vector<std::string> got, expected;
    // The steps build on each other: the click in the first gives the list the focus that Ctrl+C
    // needs in the third, so they cannot be reordered freely.
    std::vector<Step> plan = {
        {"the focus in the dropdown, then a click on row 2, then Ctrl+C",
         [&p] {
             // The dropdown has the focus first, so the click must move it to the list for the
             // row's text to be copied.
             p.dropdown->PutOnFocusPath();
             Click(p.Row(1));
             CtrlC();
         },
         "Departure 27"},
        {"Edit > Copy with rows 1 and 3 selected",
         [&p] {
             // Known text goes in first, so a copy that does nothing shows "before" instead of the
             // previous step's row.
             KVR_Clipboard::SetContents(KV_String("before"));
             // The true replaces the selection, which drops row 2 left over from the click, and
             // the false adds to it. Rows 1 and 3 are then copied in list order.
             p.list->Select(p.list->FindElementByIndex(0, L::Subset_All), true);
             p.list->Select(p.list->FindElementByIndex(2, L::Subset_All), false);
             EditCopy(p.list);
         },
         "Arrival 09\nTouch and go"},
        {"Ctrl+C with no row selected",
         [&p] {
             // The seeded text differs from what the step before copied, so finding it again
             // proves that the copy neither emptied nor rewrote the clipboard.
             KVR_Clipboard::SetContents(KV_String("before"));
             p.list->UnselectAll();
             CtrlC();
         },
         "before"},
        {"Ctrl+C in the field with its text selected",
         [&p] {
             p.field->PutOnFocusPath();
             p.field->SelectAll();
             CtrlC();
         },
         "Runway 04L"},
    };
    std::vector<std::function<void()>> steps;
    for (const Step &s : plan) {
        expected.push_back(std::string(s.name) + ": " + s.expected);
        steps.push_back([act = s.act] {
            act();
            KeepGoing();
        });
        // The clipboard is read in a step of its own, after the keys typed by the action have been
        // processed.
        steps.push_back([&got, name = s.name] {
            got.push_back(std::string(name) + ": " + Clipboard());
            KeepGoing();
        });
    }
    RunProgramHere([&p] { return p.Make(); }, steps);
    EXPECT_EQ(got, expected);
}
