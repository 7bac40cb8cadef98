// The line-pattern editors driven as a user drives them: the dialog opens on the choice that
// equals the pattern, "Custom" starts from the stock pattern chosen last and its lengths change
// the example at once, OK hands the pattern to the input with one change notification and Cancel
// neither changes nor announces; Ctrl+C in one input and Ctrl+V in another carries the pattern,
// while plain text, a damaged document or a disabled input changes nothing; grid cells are inputs.

#include "KVPICxKVF_DashLinePatternInput.h"

#include "../../KVF/tests/KVFDialogTestSupport.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_KeyCodes.h"
#include "KVF_NumberListInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVPICxKVFTestSupport.h"
#include "KVR_Clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pattern = KVPIC_DashLinePattern;
using Manager = KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager;

// Gives the lengths as plain numbers, so that a pattern and a list control can be compared
// directly; an empty vector means the pattern has no lengths.
std::vector<double> Lengths(const Pattern &p) {
    std::vector<double> out;
    for (KV_ReadOnlyIterator<double> it = p.GetSegmentLengths(); it.IsValid(); it.Increment())
        out.push_back(it.Value());
    return out;
}

// The same for what the list control shows, in the same order.
std::vector<double> Lengths(const KVF_FloatListInputGlyph &list) {
    std::vector<double> out;
    for (KV_ReadOnlyIterator<double> it = list.GetValue(); it.IsValid(); it.Increment())
        out.push_back(it.Value());
    return out;
}

// The railroad choice as a pattern: the solid stock pattern with the mark set.
Pattern Railroad() {
    Pattern p(Pattern::StockDashPattern_Solid);
    p.SetRailroad();
    return p;
}

// Starts from the solid pattern and replaces both its lengths and its flag. The caller has to give
// both, because two patterns with equal lengths but different flags are not the same choice.
Pattern Custom(std::vector<double> lengths, bool firstDown) {
    Pattern p(Pattern::StockDashPattern_Solid);
    KV_List<double> list;
    for (double l : lengths)
        list.AddToTail(l);
    p.SetSegmentLengths(list.GetIterator());
    p.SetFirstSegmentIsPenDown(firstDown);
    return p;
}

// The tests that build glyphs directly need the framework first. The test that runs a whole
// program does not use this fixture.
struct KVPICxKVF_DashLinePatternEditors : ::testing::Test {
    void SetUp() override { EnsureFrameworkInitialized(); }
};

TEST_F(KVPICxKVF_DashLinePatternEditors, TheDialogOpensOnTheChoiceEqualToThePattern) {
    const Pattern dashed(Pattern::StockDashPattern_Dash4);
    struct Case {
        Pattern pattern;
        int32_t choice;
    };
    // Six patterns that have a choice of their own, one that equals none of them, and one put
    // together by hand that equals the dashed one.
    const Case cases[] = {
        {Pattern(Pattern::StockDashPattern_Solid), Manager::Choice_Solid},
        {dashed, Manager::Choice_Dashed},
        {Pattern(Pattern::StockDashPattern_Dash8), Manager::Choice_LongDashed},
        {Pattern(Pattern::StockDashPattern_Dot), Manager::Choice_Dotted},
        {Pattern(Pattern::StockDashPattern_DotDash), Manager::Choice_DotDash},
        {Railroad(), Manager::Choice_Railroad},
        {Custom({1.5, 0.5, 0.25, 0.5}, false), Manager::Choice_Custom},
        // Lengths and flag as the dashed pattern's: the same pattern, so "Dashed".
        {Custom(Lengths(dashed), dashed.GetFirstSegmentIsPenDown()), Manager::Choice_Dashed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice);
        // A new manager for each case, so no control can show the right thing left over from the
        // case before.
        Manager manager;
        manager.SetDashLinePattern(c.pattern);
        EXPECT_EQ(manager.GetChoice()->GetValue(), c.choice);
        EXPECT_EQ(Lengths(*manager.GetSegmentLengths()), Lengths(c.pattern));
        // The check box is down exactly when the first segment is drawn.
        EXPECT_EQ(manager.GetFirstSegmentVisible()->GetState() == KVF_ButtonGlyph::State_Down,
                  c.pattern.GetFirstSegmentIsPenDown());
        EXPECT_TRUE(manager.GetExample()->GetValue() == c.pattern);
        // Reading the pattern back must lose nothing, whether it stands under a stock choice or
        // under "Custom".
        EXPECT_TRUE(manager.GetDashLinePattern() == c.pattern);
    }
}

TEST_F(KVPICxKVF_DashLinePatternEditors, GridCellsAreInputsWithTheColumnsDefault) {
    const Pattern dotted(Pattern::StockDashPattern_Dot);
    KVPICxKVF_GridColumn_DashLinePatternInput column("Pattern", dotted);
    // The test owns the cells the column makes and deletes them itself at the end.
    KVF_Glyph *cell = column.CreateNewElementGlyph();
    auto *input = dynamic_cast<KVPICxKVF_DashLinePatternInputGlyph *>(cell);
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->GetValue() == dotted);
    // An input made as a grid cell has no border of its own.
    EXPECT_EQ(input->GetBorder(), KVF_Canvas::Border_None);
    column.SetValue(cell, Railroad());
    EXPECT_TRUE(column.GetValue(cell) == Railroad());
    // The second cell starts with the dotted default, so the railroad pattern found in it can only
    // have come from CopyValue.
    KVF_Glyph *other = column.CreateNewElementGlyph();
    column.CopyValue(cell, other);
    EXPECT_TRUE(column.GetValue(other) == Railroad());
    // A glyph that is not a pattern input, given to the column as a cell, must be reported by an
    // assertion that carries this tag.
    KVF_Glyph notAnInput;
    EXPECT_NE(ReportedAssertions([&] { column.GetValue(&notAnInput); }).find("DLPIG"), std::string::npos);
    delete cell;
    delete other;
}

TEST_F(KVPICxKVF_DashLinePatternEditors, ThePreviewSpansItsWidthWhateverSizeItGets) {
    FocusRoot root;
    auto *recorder = new PlacingRecorder;
    auto *display = new KVPICxKVF_DashLinePatternDisplayGlyph(Pattern(Pattern::StockDashPattern_Dot));
    root.AddChild(recorder);
    // Starts with no width and no height, so the preview first has to get through a layout with
    // nothing to draw in.
    recorder->Add(display, KVF_Rectangle(10, 10, 0, 0));
    root.Initialize();
    for (int width : {120, 300}) {
        SCOPED_TRACE(width);
        // The recorder places its children from this list, so the new size takes effect with the
        // layout on the next line.
        recorder->Places[0] = KVF_Rectangle(10, 10, width, 24);
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
        // Looked up again after each layout, and checked before it is used for converting points.
        auto *view = dynamic_cast<KVPICxKVF_PictureGlyph *>(display->GetFirstChild());
        ASSERT_NE(view, nullptr);
        // 100 user units are the whole width inside the border and the inside margins.
        EXPECT_EQ(UserToClient(*view, KVPIC_Point(100, 1)).x - UserToClient(*view, KVPIC_Point(0, 1)).x,
                  view->GetPictureBoundingBox().width);
    }
}

// ---- Clipboard transfer, on inputs in a focused root ----

struct TwoInputs {
    // The two inputs start with different patterns, so a paste is visible. The recorder already
    // exists when this body runs, because its member initialiser comes first. The layout follows
    // Initialize and the size request.
    TwoInputs() {
        a = new KVPICxKVF_DashLinePatternInputGlyph(Pattern(Pattern::StockDashPattern_DotDash));
        b = new KVPICxKVF_DashLinePatternInputGlyph(Pattern(Pattern::StockDashPattern_Solid));
        root.AddChild(recorder);
        recorder->Add(a, KVF_Rectangle(10, 10, 200, 24));
        recorder->Add(b, KVF_Rectangle(10, 50, 200, 24));
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
    }
    // Sends the key through the root after putting the input on the focus path, without touching
    // the system's keyboard. Shift comes before control, here as in the message.
    void Press(KVPICxKVF_DashLinePatternInputGlyph *input, char key, bool shift, bool control) {
        input->PutOnFocusPath();
        KVF_DownKeyMessage message(key, shift, control, false);
        root.Dispatch(message);
    }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    KVPICxKVF_DashLinePatternInputGlyph *a, *b;
};

// The three ways to copy and paste: Ctrl+C with Ctrl+V, the same with lower-case letters and Shift
// held as well, and Ctrl+Insert with Shift+Insert.
TEST_F(KVPICxKVF_DashLinePatternEditors, CopyInOneInputAndPasteInAnotherCarriesThePattern) {
    struct Case {
        char copyKey;
        bool copyShift, copyControl;
        char pasteKey;
        bool pasteShift, pasteControl;
    };
    const Case cases[] = {
        {'C', false, true, 'V', false, true},
        {'c', true, true, 'v', true, true},
        {KVF_Key_Insert, false, true, KVF_Key_Insert, true, false},
    };
    for (const Case &c : cases) {
        // Converted to a number so that the Insert key also shows up readably in a failure.
        SCOPED_TRACE(int(c.copyKey));
        TwoInputs f;
        // Clears out the pattern of the case before; otherwise a copy that did nothing would go
        // unnoticed, because the paste would still find the old one.
        KVR_Clipboard::SetContents(KV_String("nothing yet"));
        f.Press(f.a, c.copyKey, c.copyShift, c.copyControl);
        // Copying is no change, so nothing may be announced before the paste.
        EXPECT_TRUE(f.recorder->Log.empty());
        f.Press(f.b, c.pasteKey, c.pasteShift, c.pasteControl);
        EXPECT_TRUE(f.b->GetValue() == Pattern(Pattern::StockDashPattern_DotDash));
        // The preview inside the input has to follow the pasted value, not only the value itself.
        EXPECT_TRUE(f.b->GetDisplay()->GetValue() == Pattern(Pattern::StockDashPattern_DotDash));
        EXPECT_EQ(f.recorder->Log, (std::vector<std::string>{"change"}));
    }
}

TEST_F(KVPICxKVF_DashLinePatternEditors, OtherClipboardTextsAndADisabledInputChangeNothing) {
    const KV_String uid = KV_String("0018-990c-0000-e33e-044c-2769-f390-d603");
    // The second text breaks off in the middle of a tag. The third holds the identifier in a
    // comment followed by 4 << 20, that is 4,194,304, letters, so finding the identifier alone
    // must not be enough to accept a text.
    const std::vector<KV_String> texts = {
        "plain text",
        // The type's identifier, but no document the reader takes.
        KV_String("<?xml version=\"1.0\"?><KVXML_Registry TypeUID=\"") + uid + "\"><Folder><Item",
        KV_String("<!-- ") + uid + " -->" + KV_String(std::string(4 << 20, 'x').c_str()),
    };
    for (const KV_String &text : texts) {
        // New inputs for each text, so the log and the value start clean.
        TwoInputs f;
        KVR_Clipboard::SetContents(text);
        f.Press(f.b, 'V', false, true);
        EXPECT_TRUE(f.b->GetValue() == Pattern(Pattern::StockDashPattern_Solid));
        EXPECT_TRUE(f.recorder->Log.empty());
    }
    // A disabled input neither copies nor pastes.
    TwoInputs f;
    // A known text, so that a copy made by the disabled input would be seen to replace it.
    KVR_Clipboard::SetContents(KV_String("before"));
    f.a->SetEnabled(false);
    f.Press(f.a, 'C', false, true);
    EXPECT_EQ(Str(KVR_Clipboard::GetContentsAsText()), "before");
    // Puts a pattern on the clipboard that an enabled input would take. It is the solid one, while
    // the disabled input holds dot-dash, so a paste would show.
    f.b->Copy();
    f.Press(f.a, 'V', false, true);
    EXPECT_TRUE(f.a->GetValue() == Pattern(Pattern::StockDashPattern_DotDash));
    EXPECT_TRUE(f.recorder->Log.empty());
}

// ---- The dialog, in a program ----

struct InputProgram {
    // Keeps the recorder and the input for the steps and returns the recorder as the glyph the
    // program shows.
    KVF_Glyph *Make() {
        recorder = new PlacingRecorder;
        input = new KVPICxKVF_DashLinePatternInputGlyph(Pattern(Pattern::StockDashPattern_Dash4));
        recorder->Add(input, KVF_Rectangle(10, 10, 200, 24));
        return recorder;
    }
    // Gives null when the front dialog is a different one or there is none. The steps use the
    // result at once, so they may run only while the pattern dialog is open.
    static Manager *Dialog() {
        auto *d = dynamic_cast<KVPICxKVF_DashLinePatternQueryDialogBox *>(FrontDialog());
        return d ? d->GetControlManager() : nullptr;
    }
    // Clicks the middle of the glyph in screen coordinates: a glyph at 10 with a width of 200 is
    // clicked at 110.
    static void Click(KVF_Glyph *g) {
        const KVF_Rectangle r = g->GlyphToScreen(g->GetBorderRect());
        W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
    }
    // Captures the object and not the input, because the list of steps is built before Make has
    // created the input. The object has to outlive the run.
    std::function<void()> Open() {
        return [this] {
            Click(input->GetPopupButton());
            KeepGoing();
        };
    }
    // The dialog is looked up when the step runs; when the list of steps is built it is not open
    // yet.
    static std::function<void()> Choose(int32_t choice) {
        return [choice] {
            Click(Dialog()->GetChoice()->GetButton(choice));
            KeepGoing();
        };
    }

    PlacingRecorder *recorder = nullptr;
    KVPICxKVF_DashLinePatternInputGlyph *input = nullptr;
};

TEST(KVPICxKVF_DashLinePatternInputGlyph, CustomStartsFromTheLastStockChoiceAndOKAnnouncesOnce) {
    RUN_IN_A_FRESH_PROCESS();
    InputProgram p;
    // This and the count of 99 below are values no correct run gives, so a step that never ran
    // fails the checks.
    int32_t openedOn = -1;
    std::vector<double> customOpened, customAfterDotted;
    Pattern exampleAfterEdit, afterCancel, afterOK;
    size_t notificationsAfterCancel = 99;
    std::vector<std::string> finalLog;
    RunProgramHere(
        [&p] { return p.Make(); },
        {p.Open(),
         [&] {
             openedOn = InputProgram::Dialog()->GetChoice()->GetValue();
             customOpened = Lengths(*InputProgram::Dialog()->GetSegmentLengths());
             KeepGoing();
         },
         InputProgram::Choose(Manager::Choice_Dotted), InputProgram::Choose(Manager::Choice_Custom),
         [&] {
             customAfterDotted = Lengths(*InputProgram::Dialog()->GetSegmentLengths());
             // Replace the lengths: the example follows as the text changes.
             InputProgram::Click(InputProgram::Dialog()->GetSegmentLengths());
             // The length of the text is not asked, so the count of presses only has to be at
             // least the number of characters; with the caret at the end, surplus presses find
             // nothing left to delete.
             W32SI_TypeKey(VK_END);
             for (int i = 0; i < 40; ++i)
                 W32SI_TypeKey(VK_BACK);
             W32SI_TypeText("2, 1");
             KeepGoing();
         },
         [&] {
             // Read one step after the typing and before Escape, so the example shows the new
             // lengths without any OK.
             exampleAfterEdit = InputProgram::Dialog()->GetExample()->GetValue();
             TypeKeyAndGoOn(VK_ESCAPE);
         },
         [&] {
             // The dialog was left with a dotted start and typed lengths, so the input's old value
             // shows that Cancel dropped both.
             afterCancel = p.input->GetValue();
             notificationsAfterCancel = p.recorder->Log.size();
             KeepGoing();
         },
         p.Open(), InputProgram::Choose(Manager::Choice_Railroad), [] { TypeKeyAndGoOn(VK_RETURN); },
         [&] {
             afterOK = p.input->GetValue();
             finalLog = p.recorder->Log;
             KeepGoing();
         }});
    const Pattern dashed(Pattern::StockDashPattern_Dash4);
    EXPECT_EQ(openedOn, Manager::Choice_Dashed);
    EXPECT_EQ(customOpened, Lengths(dashed));
    // "Custom" was clicked right after Dotted, so the list must hold the dotted lengths and no
    // longer the dashed ones it opened with.
    EXPECT_EQ(customAfterDotted, Lengths(Pattern(Pattern::StockDashPattern_Dot)));
    EXPECT_EQ(Lengths(exampleAfterEdit), (std::vector<double>{2, 1}));
    EXPECT_TRUE(afterCancel == dashed);
    EXPECT_EQ(notificationsAfterCancel, 0u);
    EXPECT_TRUE(afterOK == Railroad());
    // Covers the whole run with both dialogs, so the single entry comes from the OK of the second
    // one.
    EXPECT_EQ(finalLog, (std::vector<std::string>{"change"}));
}

} // namespace
