// The line pattern editors driven as a user drives them: each choice clicked gives its pattern,
// "Custom" starts from the stock pattern last chosen and follows the typed lengths at once, a
// custom pattern equal to a stock one opens as that choice, OK notifies once and Cancel not at
// all; the preview's colours; and Ctrl+C / Ctrl+V between two inputs, a disabled input ignoring
// both keys.

#include "KVPICxKVFEditorTestSupport.h"
#include "KVPICxKVF_DashLinePatternInputGlyph.h"
#include "KVPICxKVF_DashLinePatternQueryDialogBox.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_NumberListInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Manager = KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager;
using Inputs = TwoInputs<KVPICxKVF_DashLinePatternInputGlyph>;
using Pattern = KVPIC_DashLinePattern;

// The type identifier the document in the paste test carries. Paste has to recognise it as the
// pattern's own, because a text it does not recognise leaves the input alone without any
// notification.
const char *const PatternUID = "0018-990c-0000-e33e-044c-2769-f390-d603";

// Takes the iterator by value and runs it to its end. "%g" drops trailing zeros, so 2 and 1.5 give
// "2,1.5"; the comma goes in only once something stands before it, and an empty list gives an
// empty text.
std::string Lengths(KV_ReadOnlyIterator<double> lengths) {
    std::string out;
    for (; lengths.IsValid(); lengths.Increment()) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", lengths.Value());
        out += (out.empty() ? "" : ",") + std::string(text);
    }
    return out;
}

// The pattern as first-segment flag, lengths and railroad mark.
std::string Describe(const Pattern &p) {
    // A pattern with lengths 2 and 1.5 reads "down:2,1.5". The colon after the flag is there even
    // without lengths, so a railroad pattern with none reads "down::railroad". Comparing these
    // texts makes a failed check show both patterns.
    return std::string(p.GetFirstSegmentIsPenDown() ? "down" : "up") + ":" + Lengths(p.GetSegmentLengths()) +
           (p.IsRailroad() ? ":railroad" : "");
}

Pattern Stock(Pattern::StockDashPatternType type) {
    return Pattern(type);
}

} // namespace

// The results are static, so the steps can fill them without capturing them; they are checked only
// after RunProgramHere has returned.
TEST(KVPICxKVF_DashLinePatternInputGlyph, EachChoiceGivesItsPatternAndCustomStartsFromTheLastStockChoice) {
    SKIP_UNLESS_FRESH_PROCESS();
    static std::string opened, tooltip;
    static std::vector<std::string> chosen;
    static std::string customAfterDotted, typed, example, afterOK;
    static std::vector<std::string> notified;
    // Set before RunProgramHere, whose first argument builds the inputs, because the dialog is
    // expected to open on this value.
    Inputs::Get().FirstValue = Stock(Pattern::StockDashPattern_Dash4);
    // The manager exists only once a step has opened the dialog, and the dialog is opened twice,
    // so the steps look it up anew instead of sharing a pointer.
    const auto manager = [] { return FindInFocusWindow<Manager>(); };
    // The steps run in order. One that only reads ends with KeepGoing; one that ends in ClickOn,
    // ReplaceText or TypeKeyAndGoOn makes no such call of its own.
    std::vector<std::function<void()>> steps = {
        [] {
            tooltip = Str(Inputs::Get().first->Cust_GetButtonTooltipMessage());
            ClickOn(Inputs::Get().first->GetPopupButton());
        },
        [manager] {
            Manager *m = manager();
            // Built from the controls themselves, not from GetDashLinePattern, in the form of
            // Describe with the choice number in front. This shows that the check box and the list
            // were filled when the dialog opened.
            opened = std::to_string(m->GetChoice()->GetValue()) + " " +
                     (m->GetFirstSegmentVisibleCheckBox()->GetValue() ? "down" : "up") + ":" +
                     Lengths(m->GetSegmentLengthsInput()->GetValue());
            KeepGoing();
        },
    };
    // Two steps for a choice: the click, then the reading, so that the click has taken effect when
    // the pattern is asked for. The number is captured by value because the loop is over long
    // before the steps run.
    for (int32_t choice = 0; choice < Manager::Choice_Custom; ++choice) {
        steps.push_back([manager, choice] { ClickOn(manager()->GetChoice()->GetButton(choice)); });
        steps.push_back([manager] {
            chosen.push_back(Describe(manager()->GetDashLinePattern()));
            KeepGoing();
        });
    }
    // The loop ends on the railroad choice. Dotted is clicked again so that it is the stock
    // pattern chosen last when "Custom" is clicked.
    steps.push_back([manager] { ClickOn(manager()->GetChoice()->GetButton(Manager::Choice_Dotted)); });
    steps.push_back([manager] { ClickOn(manager()->GetChoice()->GetButton(Manager::Choice_Custom)); });
    steps.push_back([manager] {
        // Read before the lengths are replaced, since it must still be the dotted pattern
        // unchanged.
        customAfterDotted = Describe(manager()->GetDashLinePattern());
        ReplaceText(manager()->GetSegmentLengthsInput(), "2, 1.5");
    });
    steps.push_back([manager] {
        // Pattern and example are both read while the dialog is open, before Return accepts it;
        // this shows that the edit needs no OK to reach them.
        typed = Describe(manager()->GetDashLinePattern());
        example = Describe(manager()->GetExample()->GetValue());
        TypeKeyAndGoOn(VK_RETURN);
    });
    steps.push_back([] {
        afterOK = Describe(Inputs::Get().first->GetValue());
        // Take gives what was announced since the last Take: "change" here, and nothing after the
        // cancelled dialog further down.
        notified.push_back(Inputs::Get().Take());
        ClickOn(Inputs::Get().first->GetPopupButton());
    });
    // Gives Cancel something to discard; with no choice made, an unchanged value would prove
    // nothing.
    steps.push_back([manager] { ClickOn(manager()->GetChoice()->GetButton(Manager::Choice_Solid)); });
    steps.push_back([] { TypeKeyAndGoOn(VK_ESCAPE); });
    steps.push_back([] {
        notified.push_back(Inputs::Get().Take() + "/" + Describe(Inputs::Get().first->GetValue()));
        KeepGoing();
    });
    RunProgramHere([] { return Inputs::Get().Make(); }, steps);

    EXPECT_EQ(tooltip, "Press to select dash line pattern");
    // Choice 1 is the dashed one, the second in the list of expected patterns below.
    EXPECT_EQ(opened, "1 " + Describe(Stock(Pattern::StockDashPattern_Dash4)));
    Pattern railroad = Stock(Pattern::StockDashPattern_Solid);
    railroad.SetRailroad();
    const std::vector<std::string> expected = {
        Describe(Stock(Pattern::StockDashPattern_Solid)),   Describe(Stock(Pattern::StockDashPattern_Dash4)),
        Describe(Stock(Pattern::StockDashPattern_Dash8)),   Describe(Stock(Pattern::StockDashPattern_Dot)),
        Describe(Stock(Pattern::StockDashPattern_DotDash)), Describe(railroad),
    };
    EXPECT_EQ(chosen, expected);
    // If these two read alike, the comparison above could not tell one click from the other.
    EXPECT_NE(chosen[1], chosen[2]) << "the stock patterns differ";
    EXPECT_EQ(customAfterDotted, Describe(Stock(Pattern::StockDashPattern_Dot)));
    // Only the lengths were typed, so the flag must still be the one taken over from the dotted
    // pattern. It is asked of the stock pattern instead of being written down here.
    const std::string dottedFlag =
        Stock(Pattern::StockDashPattern_Dot).GetFirstSegmentIsPenDown() ? "down" : "up";
    EXPECT_EQ(typed, dottedFlag + ":2,1.5");
    EXPECT_EQ(example, typed) << "the example follows each edit";
    EXPECT_EQ(afterOK, typed);
    // Eight choices were clicked and the lengths edited before the first OK, yet one "change"
    // came. The second entry has nothing before the slash, so Cancel announced nothing and the
    // typed pattern stayed.
    EXPECT_EQ(notified, (std::vector<std::string>{"change", "/" + typed}));
}

// The choice is found by pattern equality: custom lengths equal to a stock pattern's open as that
// stock choice; other lengths open as "Custom" with the lengths in the list.
TEST(KVPICxKVF_DashLinePatternQueryDialogBox, APatternOpensAsTheFirstChoiceItEquals) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    // Handed to the root, whose DeleteChildren disposes of it at the end of the test.
    auto *m = new Manager;
    root.AddChild(m);
    root.Initialize();
    Pattern sameAsDotted;
    // Both the flag and the lengths are copied, since the comparison that finds the choice covers
    // both.
    sameAsDotted.SetFirstSegmentIsPenDown(Stock(Pattern::StockDashPattern_Dot).GetFirstSegmentIsPenDown());
    sameAsDotted.SetSegmentLengths(Stock(Pattern::StockDashPattern_Dot).GetSegmentLengths());
    Pattern own;
    KV_List<double> lengths;
    lengths.AddToTail(3);
    lengths.AddToTail(0.5);
    own.SetSegmentLengths(lengths.GetIterator());
    Pattern railroad;
    // The mark is set on a default pattern here, and that must still be found as the railroad
    // choice.
    railroad.SetRailroad();
    const struct {
        const char *what;
        Pattern pattern;
        int32_t choice;
    } cases[] = {
        {"solid", Stock(Pattern::StockDashPattern_Solid), Manager::Choice_Solid},
        {"dot-dash", Stock(Pattern::StockDashPattern_DotDash), Manager::Choice_DotDash},
        {"custom equal to dotted", sameAsDotted, Manager::Choice_Dotted},
        {"railroad", railroad, Manager::Choice_Railroad},
        {"own lengths", own, Manager::Choice_Custom},
        {"the two-unit stock dashes, not offered", Stock(Pattern::StockDashPattern_Dash2),
         Manager::Choice_Custom},
    };
    // One manager takes the cases one after the other, so each pattern also has to replace
    // whatever the case before left in the choice and the list.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m->SetDashLinePattern(c.pattern);
        EXPECT_EQ(m->GetChoice()->GetValue(), c.choice);
        EXPECT_EQ(Lengths(m->GetSegmentLengthsInput()->GetValue()), Lengths(c.pattern.GetSegmentLengths()));
        EXPECT_TRUE(m->GetDashLinePattern() == c.pattern);
    }
    root.DeleteChildren();
}

TEST(KVPICxKVF_DashLinePatternInputGlyph, CtrlCAndCtrlVMoveAPatternAndADisabledInputIgnoresThem) {
    SKIP_UNLESS_FRESH_PROCESS();
    static std::vector<std::string> states;
    static uint32_t disabledBackground = 0;
    // Writes the second input's value with the notifications since the last note in brackets, such
    // as "down:2,1.5[change]"; empty brackets mean silence.
    const auto note = [] {
        Inputs &in = Inputs::Get();
        states.push_back(Describe(in.second->GetValue()) + "[" + in.Take() + "]");
    };
    // The two values differ, so a pattern that was carried over can be told from one that stayed.
    Inputs::Get().FirstValue = Stock(Pattern::StockDashPattern_DotDash);
    Inputs::Get().SecondValue = Stock(Pattern::StockDashPattern_Solid);
    RunProgramHere([] { return Inputs::Get().Make(); },
                   {
                       [] {
                           Inputs::Get().first->PutOnFocusPath();
                           PressWith(VK_CONTROL, 'C');
                           KeepGoing();
                       },
                       [note] {
                           note();
                           Inputs::Get().second->PutOnFocusPath();
                           // Shift+Insert pastes as Ctrl+V does; the later steps use Ctrl+V on the
                           // same focused input.
                           PressWith(VK_SHIFT, VK_INSERT);
                           KeepGoing();
                       },
                       [note] {
                           note();
                           // Set back to solid so that a paste which does nothing is visible. The
                           // next note has empty brackets, so SetValue itself does not notify
                           // either.
                           Inputs::Get().second->SetValue(Stock(Pattern::StockDashPattern_Solid));
                           KVR_Clipboard::SetContents(KV_String("Dashed"));
                           PressWith(VK_CONTROL, 'V');
                           KeepGoing();
                       },
                       [note] {
                           note();
                           // Puts a real pattern on the clipboard again. With the plain word still
                           // there, the paste would change nothing even in an enabled input, and
                           // the disabled case would prove nothing.
                           Inputs::Get().first->Copy();
                           Inputs::Get().second->SetEnabled(false);
                           PressWith(VK_CONTROL, 'V');
                           KeepGoing();
                       },
                       [note] {
                           note();
                           KVF_Glyph *d = Inputs::Get().second->GetDisplayGlyph();
                           const KVF_Rectangle r = d->GlyphToClient(d->GetBorderRect());
                           // Three pixels in from the corner, so that the background is read and
                           // not the edge of the display.
                           disabledBackground = ClientPixel(r.x + 3, r.y + 3);
                           KeepGoing();
                       },
                   });
    const std::string solid = Describe(Stock(Pattern::StockDashPattern_Solid));
    const std::string dotDash = Describe(Stock(Pattern::StockDashPattern_DotDash));
    // The four notes in order: after the copy, after Shift+Insert, after pasting a plain word, and
    // after the key in the disabled input. Only the second shows a new value and a notification.
    EXPECT_EQ(Joined(states), solid + "[] " + dotDash + "[change] " + solid + "[] " + solid + "[]");
    const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    // Packs the colour with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, the order
    // ClientPixel is compared in: 240, 240, 240 gives 0xF0F0F0.
    EXPECT_EQ(disabledBackground,
              (uint32_t(face.GetRed()) << 16) | (uint32_t(face.GetGreen()) << 8) | face.GetBlue());
}

// A document of the pattern's type without the pattern keeps the value but still tells the page.
TEST(KVPICxKVF_DashLinePatternInputGlyph, ADocumentWithoutThePatternKeepsTheValueAndNotifies) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    // The recorder is the parent of the input and logs the notifications that reach it.
    auto *recorder = new PlacingRecorder;
    auto *input = new KVPICxKVF_DashLinePatternInputGlyph(Stock(Pattern::StockDashPattern_Dot));
    recorder->Add(input, KVF_Rectangle(10, 10, 200, 30));
    root.AddChild(recorder);
    root.Initialize();
    // The identifier fits but the pattern is not in the document. Paste therefore accepts the type
    // and still has nothing to take over, unlike a plain text, which is not announced at all.
    KVR_Clipboard::SetContents(RegistryDocument("DashLinePattern", PatternUID, "Other", 1));
    input->Paste();
    EXPECT_TRUE(input->GetValue() == Stock(Pattern::StockDashPattern_Dot));
    EXPECT_EQ(Joined(recorder->Log), "change");
    root.DeleteChildren();
}

// The caller owns the glyphs a column makes, hence the unique pointers. The second cell starts
// with the column's long dashes, so finding the dotted pattern in it shows that CopyValue carried
// the first cell's value.
TEST(KVPICxKVF_GridColumn_DashLinePatternInput, CellsAreInputsWithTheColumnsDefault) {
    EnsureFrameworkInitialized();
    const KVPICxKVF_GridColumn_DashLinePatternInput column("Line", Stock(Pattern::StockDashPattern_Dash8));
    std::unique_ptr<KVF_Glyph> a(column.CreateNewElementGlyph());
    std::unique_ptr<KVF_Glyph> b(column.CreateNewElementGlyph());
    ASSERT_NE(dynamic_cast<KVPICxKVF_DashLinePatternInputGlyph *>(a.get()), nullptr);
    EXPECT_TRUE(column.GetValue(a.get()) == Stock(Pattern::StockDashPattern_Dash8));
    column.SetValue(a.get(), Stock(Pattern::StockDashPattern_Dot));
    column.CopyValue(a.get(), b.get());
    EXPECT_TRUE(column.GetValue(b.get()) == Stock(Pattern::StockDashPattern_Dot));
}
