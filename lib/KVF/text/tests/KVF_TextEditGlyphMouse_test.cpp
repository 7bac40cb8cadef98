// The text edit's mouse, timers and focus in whole programs on the headless display: click,
// Shift+click and double click (one table of word selections), the click that selects the whole
// text of an unfocused single-line edit, the drag that scrolls faster the farther the mouse is
// from the text, the wheel and the middle button, the caret's blink and its restart, an edit
// destroyed while a drag's timer points at it; and in a tree outside a window the focus changes,
// the keyboard's dialog focus gain and the scroll bar.

#include "KVF_TextEditGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_Metrics.h"
#include "KVF_ScrollBarGlyph.h"
#include "KVR_DeviceContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using TE = KVF_TextEditGlyph;

// An edit that shows the state the tests look at.
class MouseEdit : public TE {
public:
    using TE::TE;
    void Util_DispatchChangeNotification() override {
        ++Notifications;
        TE::Util_DispatchChangeNotification();
    }
    int32_t Caret() const { return UtilImp_GetCaretLocationIndex(); }
    int32_t Anchor() const { return UtilImp_GetAnchorLocationIndex(); }
    int32_t Line() const { return UtilImp_GetCaretLine(); }
    int32_t Top() const { return UtilImp_GetTopLine(); }
    int Notifications = 0;
};

// Lines "line 0" ... "line n-1".
std::string NumberedLines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i ? "\nline " : "line ") + std::to_string(i);
    return text;
}

KVF_Rectangle TextArea(const TE &edit) {
    KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
    edit.Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
    return textArea;
}

// The screen point one pixel right of the left edge of a column, in the middle of its line: a
// point that places the caret before that column's character.
POINT AtColumn(const TE &edit, int32_t line, int32_t column) {
    const KVF_Rectangle area = TextArea(edit);
    const KVF_Coordinate s = edit.Util_GetVerticalLineSpacing();
    const KVF_Point g(area.x - edit.GetScrollX() + edit.Util_LineColumnToXCoordinate(line, column) + 1,
                      area.y + (line - edit.UtilImp_GetTopLine()) * s + s / 2);
    const KVF_Point p = edit.GlyphToScreen(g);
    return POINT{p.x, p.y};
}

// The screen point at a distance below (d > 0) the last visible line's characters, at column 0's
// x: the place from which the drag-scroll timer measures.
POINT BelowText(const TE &edit, KVF_Coordinate d) {
    const KVF_Rectangle area = TextArea(edit);
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVF_Coordinate bottom = area.y + edit.Cust_GetFont(0).GetHeight(dc.GetDC()) +
                                  (edit.GetNumVisibleLines() - 1) * edit.Util_GetVerticalLineSpacing();
    const KVF_Point p = edit.GlyphToScreen(KVF_Point(area.x + 1, bottom + d));
    return POINT{p.x, p.y};
}

void ClickAt(POINT p) {
    W32SI_Click(p.x, p.y, VK_LBUTTON);
}

KVF_Coordinate HeightOfLines(int32_t n) {
    TE probe(TE::LineMode_MultiLine);
    return probe.ComputeHeightToHoldNLines(n);
}

// The host of the program tests holds edits one under the other, each as high as its number of
// lines needs (measured once the fonts are there); Escape deletes the first edit, as closing a
// dialog by a key deletes what it shows.
class Host : public PlacingRecorder {
public:
    void AddEdit(TE *edit, int32_t lines) {
        Add(edit, KVF_Rectangle());
        Lines.push_back(lines);
    }
    void AcceptLayout() override {
        KVF_Coordinate y = 10;
        for (size_t i = 0; i < Lines.size(); ++i) {
            const KVF_Coordinate h = HeightOfLines(Lines[i]);
            Places[i] = KVF_Rectangle(10, y, 240, h);
            y += h + 10;
        }
        PlacingRecorder::AcceptLayout();
    }
    std::vector<int32_t> Lines;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override {
        if (secondTry || message.Key != 27 || !First)
            return;
        DeleteChild(First);
        First = nullptr;
        message.SetHandled();
    }
    MouseEdit *First = nullptr;
};

Host *TheHost = nullptr;

// A program whose host holds the given edits at the given heights, one under the other.
struct EditSpec {
    TE::LineModeType mode;
    std::string text;
    int32_t lines;
};
std::vector<MouseEdit *> Edits;

std::function<KVF_Glyph *()> HostOf(std::vector<EditSpec> specs) {
    return [specs] {
        TheHost = new Host;
        Edits.clear();
        for (const EditSpec &s : specs) {
            auto *edit = new MouseEdit(s.mode);
            edit->SetText(KV_String(s.text.c_str()));
            TheHost->AddEdit(edit, s.lines);
            Edits.push_back(edit);
        }
        TheHost->First = Edits.front();
        return TheHost;
    };
}

struct Selection {
    int32_t anchor, caret;
    bool operator==(const Selection &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Selection &s) {
    return os << "anchor " << s.anchor << " caret " << s.caret;
}
Selection SelectionOf(const MouseEdit &e) {
    return {e.Anchor(), e.Caret()};
}

TEST(KVF_TextEditGlyphMouse, ClickShiftClickAndDoubleClick) {
    RUN_IN_A_FRESH_PROCESS();
    const std::string text = "ab  cd_e f\n   xy\n";
    struct DoubleClick {
        const char *where;
        int32_t line, column;
        const char *selected;
    } doubles[] = {
        {"inside a word", 0, 1, "ab"},
        {"the blank right after a word", 0, 2, "ab"},
        {"the second blank between two words", 0, 3, "ab"},
        {"a word with an underscore", 0, 6, "cd_e"},
        {"the end of a line", 0, 10, "f"},
        {"leading white space", 1, 1, " "},
    };
    std::vector<Selection> clicks;
    std::vector<std::string> words;
    std::vector<std::function<void()>> steps = {
        [] { ClickAt(AtColumn(*Edits[0], 0, 2)); },
        [&] {
            clicks.push_back(SelectionOf(*Edits[0]));
            W32SI_PressKey(VK_SHIFT, TRUE);
            ClickAt(AtColumn(*Edits[0], 1, 4));
            W32SI_PressKey(VK_SHIFT, FALSE);
        },
        [&] {
            clicks.push_back(SelectionOf(*Edits[0]));
            ClickAt(AtColumn(*Edits[0], 0, 7)); // a click without Shift collapses
        },
        [&] {
            clicks.push_back(SelectionOf(*Edits[0]));
            KeepGoing();
        },
    };
    for (const DoubleClick &d : doubles) {
        steps.push_back([&d] {
            const POINT p = AtColumn(*Edits[0], d.line, d.column);
            ClickAt(p);
            ClickAt(p);
        });
        steps.push_back([&words] {
            words.push_back(Str(Edits[0]->GetSelectionText()));
            LetTimePass(1000); // the next click starts a new pair
        });
    }
    RunProgramHere(HostOf({{TE::LineMode_MultiLine, text, 3}}), steps);
    EXPECT_EQ(clicks, (std::vector<Selection>{{2, 2}, {2, 15}, {7, 7}}));
    ASSERT_EQ(words.size(), std::size(doubles));
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(words[i], doubles[i].selected) << doubles[i].where;
}

TEST(KVF_TextEditGlyphMouse, ClickIntoUnfocusedSingleLineEditSelectsAllWithoutCaret) {
    RUN_IN_A_FRESH_PROCESS();
    bool allSelected = false, background = false, caretOn = true;
    Selection second{-1, -1};
    bool backgroundAfter = true;
    RunProgramHere(
        HostOf({{TE::LineMode_MultiLine, "other", 2}, {TE::LineMode_SingleLine, "hello world", 1}}),
        {
            [] {
                Edits[0]->PutOnFocusPath();
                ClickAt(AtColumn(*Edits[1], 0, 4));
            },
            [&] {
                allSelected = Edits[1]->IsAllTextSelected() && Edits[1]->IsAnyTextSelected();
                background = Edits[1]->IsInBackgroundSelectedState();
                caretOn = TE::Util_GetDrawCaretOn();
                LetTimePass(1000);
            },
            [] { ClickAt(AtColumn(*Edits[1], 0, 4)); },
            [&] {
                second = SelectionOf(*Edits[1]);
                backgroundAfter = Edits[1]->IsInBackgroundSelectedState();
                KeepGoing();
            },
        });
    EXPECT_TRUE(allSelected);
    EXPECT_TRUE(background);
    EXPECT_FALSE(caretOn);
    // The next click into the now focused edit places the caret.
    EXPECT_EQ(second, (Selection{4, 4}));
    EXPECT_FALSE(backgroundAfter);
}

// During the press that selected everything moves are ignored, but any key ends that mode, so
// that the drag selects again.
TEST(KVF_TextEditGlyphMouse, KeyDuringTheSelectAllPressLetsTheDragSelect) {
    RUN_IN_A_FRESH_PROCESS();
    Selection whileSpecial{-1, -1}, afterKey{-1, -1};
    RunProgramHere(
        HostOf({{TE::LineMode_MultiLine, "other", 2}, {TE::LineMode_SingleLine, "hello world", 1}}),
        {
            [] {
                Edits[0]->PutOnFocusPath();
                const POINT p = AtColumn(*Edits[1], 0, 2);
                W32SI_MovePointer(p.x, p.y);
                W32SI_PressButton(VK_LBUTTON, TRUE);
            },
            [] {
                const POINT p = AtColumn(*Edits[1], 0, 6);
                W32SI_MovePointer(p.x, p.y);
            },
            [&] {
                whileSpecial = SelectionOf(*Edits[1]);
                W32SI_PressKey(VK_SHIFT, TRUE);
                W32SI_PressKey(VK_SHIFT, FALSE);
            },
            [] {
                const POINT p = AtColumn(*Edits[1], 0, 5);
                W32SI_MovePointer(p.x, p.y);
            },
            [&] {
                afterKey = SelectionOf(*Edits[1]);
                W32SI_PressButton(VK_LBUTTON, FALSE);
            },
        });
    EXPECT_EQ(whileSpecial, (Selection{11, 0}));
    EXPECT_EQ(afterKey, (Selection{11, 5}));
}

// The drag-scroll timer ticks every 50 ms; just below the text one line every second tick, one
// size metric 4 (6 pseudo-pixels) below one line every tick, twice that two lines every tick.
// Right of the text the caret moves one column every tick.
TEST(KVF_TextEditGlyphMouse, DragScrollSpeedGrowsWithTheDistance) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *where;
        int32_t metricSteps; // distance below in size metric 4, 0 meaning one pixel
        int32_t line;        // the caret's line after eight ticks
    } cases[] = {
        {"just below", 0, 4},
        {"one step below", 1, 8},
        {"two steps below", 2, 16},
    };
    std::vector<int32_t> lines, tops, anchors;
    int32_t column = -1, columnLine = -1;
    std::vector<std::function<void()>> steps;
    for (const Case &c : cases) {
        steps.push_back([] {
            Edits[0]->SetSelection(0, 0);
            const POINT p = AtColumn(*Edits[0], 0, 1);
            W32SI_MovePointer(p.x, p.y);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        });
        steps.push_back([&c] {
            const KVF_Coordinate m = KVF_GetSizeMetric(KVF_SizeMetric_Space6).y;
            const POINT p = BelowText(*Edits[0], c.metricSteps == 0 ? 1 : c.metricSteps * m);
            W32SI_MovePointer(p.x, p.y);
        });
        steps.push_back([] { LetTimePass(400); });
        steps.push_back([&] {
            lines.push_back(Edits[0]->Line());
            tops.push_back(Edits[0]->Top());
            anchors.push_back(Edits[0]->Anchor());
            W32SI_PressButton(VK_LBUTTON, FALSE);
        });
        steps.push_back([] { LetTimePass(1000); }); // the next press is no double click
    }
    // Right of the text on the line under the mouse.
    steps.push_back([] {
        Edits[0]->SetSelection(0, 0);
        const POINT p = AtColumn(*Edits[0], 0, 0);
        W32SI_MovePointer(p.x, p.y);
        W32SI_PressButton(VK_LBUTTON, TRUE);
    });
    steps.push_back([] {
        const KVF_Rectangle area = TextArea(*Edits[0]);
        const KVF_Point p = Edits[0]->GlyphToScreen(KVF_Point(area.x + area.width + 1, area.y + 2));
        W32SI_MovePointer(p.x, p.y);
    });
    steps.push_back([] { LetTimePass(400); });
    steps.push_back([&] {
        column = Edits[0]->UtilImp_GetCaretColumn();
        columnLine = Edits[0]->Line();
        W32SI_PressButton(VK_LBUTTON, FALSE);
    });
    const std::string longLine(200, 'm');
    RunProgramHere(HostOf({{TE::LineMode_MultiLine, longLine + "\n" + NumberedLines(40), 5}}), steps);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], cases[i].line) << cases[i].where;
        EXPECT_EQ(tops[i], cases[i].line - 4) << cases[i].where; // the view follows the caret
        EXPECT_EQ(anchors[i], 1) << cases[i].where;              // the press's place stays the anchor
    }
    EXPECT_EQ(columnLine, 0);
    EXPECT_EQ(column, 8);
}

TEST(KVF_TextEditGlyphMouse, WheelScrollsOneLineOverTwoAndThreeOverTen) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<int32_t> tops;
    std::vector<int32_t> visible;
    auto turnOver = [](int edit, int delta) {
        return [edit, delta] {
            const MouseEdit &e = *Edits[size_t(edit)];
            const POINT p = AtColumn(e, e.Top(), 0);
            W32SI_MovePointer(p.x, p.y);
            W32SI_TurnWheel(delta);
        };
    };
    auto note = [&] {
        tops.push_back(Edits[0]->Top());
        tops.push_back(Edits[1]->Top());
        KeepGoing();
    };
    RunProgramHere(HostOf({{TE::LineMode_MultiLine, NumberedLines(30), 2},
                           {TE::LineMode_MultiLine, NumberedLines(30), 10}}),
                   {
                       [&] {
                           visible = {Edits[0]->GetNumVisibleLines(), Edits[1]->GetNumVisibleLines()};
                           turnOver(0, -120)();
                       },
                       turnOver(1, -120),
                       turnOver(1, -240),
                       [&] {
                           note();
                           turnOver(1, 120)();
                       },
                       note,
                   });
    EXPECT_EQ(visible, (std::vector<int32_t>{2, 10}));
    // Two notches at once scroll six lines; the caret never moves.
    EXPECT_EQ(tops, (std::vector<int32_t>{1, 9, 1, 6}));
}

TEST(KVF_TextEditGlyphMouse, MiddleButtonDragScrollsByWholeLines) {
    RUN_IN_A_FRESH_PROCESS();
    int32_t top = -1, caret = -1;
    RunProgramHere(HostOf({{TE::LineMode_MultiLine, NumberedLines(200), 5}}),
                   {
                       [] {
                           const POINT p = AtColumn(*Edits[0], 1, 2);
                           W32SI_MovePointer(p.x, p.y);
                           W32SI_PressButton(VK_MBUTTON, TRUE);
                       },
                       [] {
                           const POINT p = AtColumn(*Edits[0], 1, 2);
                           W32SI_MovePointer(p.x, p.y + 120);
                       },
                       [] { LetTimePass(1000); },
                       [&] {
                           top = Edits[0]->Top();
                           caret = Edits[0]->Caret();
                           W32SI_PressButton(VK_MBUTTON, FALSE);
                       },
                   });
    EXPECT_GT(top, 0);
    EXPECT_EQ(caret, 0);
}

// The I-beam over the text area and the margins, not over the scroll bar; while a drag holds the
// mouse, everywhere.
TEST(KVF_TextEditGlyphMouse, IBeamOverTheTextAndThroughoutADrag) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<bool> ibeam;
    auto note = [&] {
        ibeam.push_back(GetCursor() == KVF_GetCursorMetric(KVF_CursorMetric_IBeam).GetCursorHandle());
    };
    auto moveTo = [](std::function<KVF_Point()> where) {
        return [where] {
            const KVF_Point p = where();
            W32SI_MovePointer(p.x, p.y);
        };
    };
    auto barMiddle = [] {
        KVF_VerticalScrollBarGlyph *bar = Edits[0]->Util_GetVerticalScrollBar();
        return bar->GlyphToScreen(Centre(bar->GetBorderRect()));
    };
    auto hostCorner = [] { return TheHost->GlyphToScreen(KVF_Point(390, 290)); };
    RunProgramHere(HostOf({{TE::LineMode_MultiLine, NumberedLines(20), 5}}),
                   {
                       [] {
                           const POINT p = AtColumn(*Edits[0], 0, 2);
                           W32SI_MovePointer(p.x, p.y);
                       },
                       [&] {
                           note();
                           moveTo(barMiddle)();
                       },
                       [&] {
                           note();
                           moveTo(hostCorner)();
                       },
                       [&] {
                           note();
                           const POINT p = AtColumn(*Edits[0], 0, 2);
                           W32SI_MovePointer(p.x, p.y);
                           W32SI_PressButton(VK_LBUTTON, TRUE);
                       },
                       moveTo(hostCorner),
                       [&] {
                           note();
                           W32SI_PressButton(VK_LBUTTON, FALSE);
                       },
                   });
    EXPECT_EQ(ibeam, (std::vector<bool>{true, false, false, true}));
}

// The caret blinks with the period of time metric 2; Insert shows it at once and restarts the
// period.
TEST(KVF_TextEditGlyphMouse, CaretBlinksAndInsertRestartsTheBlink) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<bool> phases;
    std::vector<uint32_t> pixels;
    DWORD period = 0;
    auto caretPixel = [] {
        const KVF_Rectangle caret = Edits[0]->Util_ComputeCaretRect();
        const KVF_Point p = Edits[0]->GlyphToClient(KVF_Point(caret.x, caret.y + caret.height / 2));
        return ClientPixel(p.x, p.y);
    };
    auto note = [&] {
        phases.push_back(TE::Util_GetDrawCaretOn());
        pixels.push_back(caretPixel());
    };
    RunProgramHere(HostOf({{TE::LineMode_MultiLine, "caret", 2}}),
                   {
                       [&] {
                           period = DWORD(
                               KVF_GetTimeMetric(KVF_TimeMetric_CaretBlinkInterval).GetAsMilliseconds());
                           ClickAt(AtColumn(*Edits[0], 0, 2));
                       },
                       [&] {
                           note();
                           LetTimePass(period);
                       },
                       [&] {
                           note();
                           LetTimePass(period * 4 / 5);
                       },
                       [] { W32SI_TypeKey(VK_INSERT); },
                       [&] {
                           note();
                           LetTimePass(period * 4 / 5);
                       },
                       [&] {
                           note();
                           LetTimePass(period / 5);
                       },
                       [&] {
                           note();
                           KeepGoing();
                       },
                   });
    // Shown, hidden, shown again at once by Insert, still shown 4/5 of a period later (without
    // the restart it would have been hidden), hidden a whole period after the restart.
    EXPECT_EQ(phases, (std::vector<bool>{true, false, true, true, false}));
    ASSERT_EQ(pixels.size(), 5u);
    EXPECT_EQ(pixels[0], pixels[1] ^ 0xFFFFFFu);
    EXPECT_EQ(pixels[3], pixels[4] ^ 0xFFFFFFu);
}

// A key that closes what shows the edit while the left button is still held: the drag-scroll
// timer must not tick into the deleted edit.
TEST(KVF_TextEditGlyphMouse, EditDeletedDuringADragStopsItsTimer) {
    RUN_IN_A_FRESH_PROCESS();
    int32_t otherLine = -1;
    bool deleted = false;
    const int32_t code = RunProgramHere(HostOf({{TE::LineMode_MultiLine, NumberedLines(40), 5},
                                                {TE::LineMode_MultiLine, NumberedLines(40), 5}}),
                                        {
                                            [] {
                                                const POINT p = AtColumn(*Edits[0], 0, 1);
                                                W32SI_MovePointer(p.x, p.y);
                                                W32SI_PressButton(VK_LBUTTON, TRUE);
                                            },
                                            [] {
                                                const POINT p = BelowText(*Edits[0], 30);
                                                W32SI_MovePointer(p.x, p.y);
                                            },
                                            [] { W32SI_TypeKey(VK_ESCAPE); },
                                            [] { LetTimePass(500); },
                                            [&] {
                                                deleted = TheHost->First == nullptr;
                                                otherLine = Edits[1]->Line();
                                                W32SI_PressButton(VK_LBUTTON, FALSE);
                                            },
                                        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(otherLine, 0);
}

// ---- Focus, the keyboard's focus gain and the scroll bar, in a tree outside a window ----

class KVF_TextEditGlyphFocus : public testing::Test {
protected:
    void SetUp() override {
        EnsureFrameworkInitialized();
        root.AddChild(recorder);
    }
    MouseEdit *Add(TE::LineModeType mode, const char *text, KVF_Rectangle place) {
        auto *edit = new MouseEdit(mode);
        recorder->Add(edit, place);
        edit->SetText(text);
        return edit;
    }
    void Lay() {
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
    }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
};

TEST_F(KVF_TextEditGlyphFocus, LosingTheFocusInsideTheWindowScrollsBackToTheStart) {
    const std::string text(120, 'w');
    MouseEdit *single = Add(TE::LineMode_SingleLine, text.c_str(), KVF_Rectangle(10, 10, 100, 30));
    MouseEdit *keeps = Add(TE::LineMode_SingleLine, text.c_str(), KVF_Rectangle(10, 50, 100, 30));
    MouseEdit *other = Add(TE::LineMode_MultiLine, "", KVF_Rectangle(10, 90, 100, 60));
    Lay();
    keeps->SetAutoscrollOnFocusLoss(false);

    other->PutOnFocusPath(); // a new tree's focus path runs through its first children
    single->PutOnFocusPath();
    EXPECT_TRUE(single->IsInBackgroundSelectedState());
    EXPECT_TRUE(single->IsAllTextSelected());
    single->SetSelection(120, 0);
    ASSERT_GT(single->GetScrollX(), 0);
    // Another window taking the focus keeps the selection and the scroll.
    KVF_FocusChangeMessage windowLoss(KVF_FocusChangeMessage::Change_Lose,
                                      KVF_FocusChangeMessage::Reason_Window);
    single->Dispatch(windowLoss);
    EXPECT_GT(single->GetScrollX(), 0);
    EXPECT_FALSE(TE::Util_GetDrawCaretOn());
    other->PutOnFocusPath();
    EXPECT_EQ(single->GetScrollX(), 0);
    EXPECT_EQ(single->Caret(), 120);
    EXPECT_EQ(single->Notifications, 0);
    // A multi-line edit gaining the focus selects nothing.
    EXPECT_FALSE(other->IsInBackgroundSelectedState());
    EXPECT_TRUE(TE::Util_GetDrawCaretOn());

    keeps->PutOnFocusPath();
    keeps->SetSelection(120, 0);
    const int32_t scrolled = keeps->GetScrollX();
    other->PutOnFocusPath();
    EXPECT_EQ(keeps->GetScrollX(), scrolled);
}

TEST_F(KVF_TextEditGlyphFocus, KeyboardFocusGainSelectsAllOfASingleLineEdit) {
    MouseEdit *single = Add(TE::LineMode_SingleLine, "abc", KVF_Rectangle(10, 10, 100, 30));
    MouseEdit *multi = Add(TE::LineMode_MultiLine, "abc", KVF_Rectangle(10, 50, 100, 60));
    Lay();
    single->SetSelection(1, 0);
    single->HandleKeyboardInitiatedDialogFocusGain();
    EXPECT_EQ(SelectionOf(*single), (Selection{3, 0}));
    EXPECT_TRUE(single->IsInBackgroundSelectedState());
    // The next recorded change that leaves part of the text unselected ends the state.
    single->SetSelection(1, 1);
    EXPECT_FALSE(single->IsInBackgroundSelectedState());

    multi->SetSelection(1, 0);
    multi->HandleKeyboardInitiatedDialogFocusGain();
    EXPECT_EQ(SelectionOf(*multi), (Selection{1, 1}));
    EXPECT_FALSE(multi->IsInBackgroundSelectedState());
}

TEST_F(KVF_TextEditGlyphFocus, TheScrollBarSetsTheTopLine) {
    MouseEdit *edit =
        Add(TE::LineMode_MultiLine, NumberedLines(30).c_str(), KVF_Rectangle(10, 10, 200, HeightOfLines(5)));
    Lay();
    KVF_VerticalScrollBarGlyph *bar = edit->Util_GetVerticalScrollBar();
    bar->SetState(30, 5, 1, 7, false);
    KVF_ScrollBarChangeNotificationMessage change(bar, false);
    bar->Dispatch(change);
    EXPECT_TRUE(change.IsHandled());
    EXPECT_EQ(edit->Top(), 7);
    EXPECT_EQ(edit->Caret(), 0);
    EXPECT_EQ(edit->Notifications, 0);
}

} // namespace
