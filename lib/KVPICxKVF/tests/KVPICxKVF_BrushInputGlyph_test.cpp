// The brush editors driven as a user drives them: the pattern rows relabelled and shown or hidden
// as the pattern asks; the options each kind of fill shows; choices through the dialog coming back
// as the input's value with one notification, opacity 50 % stored as alpha 127, Cancel changing
// nothing; values this program does not know shown once with the upgrade note and kept on OK; the
// preview's pixels; and Ctrl+C / Ctrl+V between two inputs, with the clipboard texts that must
// change nothing and the damaged documents that must end cleanly.

#include "KVPICxKVFEditorTestSupport.h"
#include "KVPICxKVF_BrushInputGlyph.h"
#include "KVPICxKVF_BrushQueryDialogBox.h"
#include "KVPICxKVF_StyleEditorSupport.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_DropdownSelectableClientContainerGlyph.h"
#include "KVF_ImageSelectionGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_SpinButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Manager = KVPICxKVF_BrushQueryDialogBox_ControlManager;
using Inputs = TwoInputs<KVPICxKVF_BrushInputGlyph>;

// The type UID of a brush document. Pasting depends on it: in the damaged-text test below, text
// that holds this UID makes the reader run, and the same huge text without it is ignored.
const char *const BrushUID = "0018-2c80-0000-e33e-0366-c6d8-e084-4167";
const char *const SymbolUID = "0018-2c80-0000-e33e-0366-c6d8-e084-4168";

// The note that follows "Unknown ..." in the entries added for unknown values. It is built from
// the running program's own name, so the expected strings hold whatever the test program is
// called.
std::string Upgrade() {
    return " - Upgrade to latest version of " + Str(KV_GetApplicationMetrics()->GetAppName());
}

// The pattern rows below "Pattern": the size label, then each spacing row's label or "-" when
// the row is hidden.
std::string PatternRows(Manager *m) {
    // The size row has no holder and is read unconditionally. A spacing row's label counts only
    // while its holder shows its client; otherwise "-" stands for it, even if the label cell still
    // holds text.
    KVF_TableLayoutGlyph *t = m->GetPatternTable();
    return CellText(t, Manager::SizeRowIndex, 0) + " / " +
           (Shows(m->GetHorizontalSpacingHolder()) ? CellText(t, Manager::HorizontalSpacingRowIndex, 0)
                                                   : "-") +
           " / " +
           (Shows(m->GetVerticalSpacingHolder()) ? CellText(t, Manager::VerticalSpacingRowIndex, 0) : "-");
}

// The options under the pages that are shown: recolouring, white transparent, staggering.
std::string ShownOptions(Manager *m) {
    // The order of the three checks is part of the expected strings. Only the first two words
    // bring their own trailing space, so recolouring and staggering together give "recolor
    // stagger".
    std::string out;
    if (Shows(m->GetRecolorHolder()))
        out += "recolor ";
    if (Shows(m->GetWhiteTransparentHolder()))
        out += "white ";
    if (Shows(m->GetStaggerHolder()))
        out += "stagger";
    return out.empty() ? "none" : out;
}

// Collects the entries in list order, so a test can check both how many there are and that an
// added entry stands last.
std::vector<std::string> Entries(KVF_ParameterizedStringListDropdownGlyph<KV_String> *list) {
    std::vector<std::string> out;
    for (auto i = list->GetElementIterator(); i.IsValid(); i.Increment())
        out.push_back(Str(i.Value()));
    return out;
}

// The control manager alone in a program, loaded with the brush.
struct ManagerProgram {
    // One shared instance, so that step lambdas without captures can reach the manager. The
    // pointer in it is set by Make, so it may be used inside a step but not while the list of
    // steps is being built.
    static ManagerProgram &Get() {
        static ManagerProgram p;
        return p;
    }
    KVF_Glyph *Make() {
        auto *recorder = new PlacingRecorder;
        manager = new Manager;
        recorder->Add(manager, KVF_Rectangle(0, 0, 900, 700));
        return recorder;
    }
    // Returns a step rather than loading at once. The brush is captured by value because the step
    // runs long after the argument, often a temporary, is gone; the manager is looked up through
    // this only when the step runs, after Make has created it.
    std::function<void()> Load(const KVPIC_Brush &brush) {
        return [this, brush] {
            // The manager is placed at 900 by 700, so the window is made larger than that. The
            // zeros and the null handle are ignored because of SWP_NOMOVE and SWP_NOZORDER.
            SetWindowPos(MainWindowHandle(), nullptr, 0, 0, 1000, 800, SWP_NOZORDER | SWP_NOMOVE);
            manager->SetBrush(brush);
            KeepGoing();
        };
    }
    Manager *manager = nullptr;
};

// Six hex digits in the order red, green, blue; with the ending zero they take 7 of the 8
// characters. KVR_Green, for example, gives "008000".
std::string Hex(const KVR_Color &c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c.GetRed(), c.GetGreen(), c.GetBlue());
    return text;
}

// The cast lets a test pass ids that are not in the enumeration, such as -3 or 42. The other
// arguments are fixed so that brushes made here differ in their pattern alone.
KVPIC_Brush Geometric(int32_t id) {
    return KVPIC_Brush(KVPIC_GeometricPatternIdType(id), 3, 8, 0);
}

} // namespace

// Walks the pattern dropdown from id 0 to 9 with the Down key and writes down the rows after each
// move, then loads two brushes directly. That makes ten rows from the walk and two from the loads,
// twelve in all, compared as one list so that a missing or extra step fails too.
TEST(KVPICxKVF_BrushQueryDialogBox, ThePatternRowsFollowThePatternChosenWithTheKeys) {
    RUN_IN_A_FRESH_PROCESS();
    // Static, like the results in the other tests that run a program, because the step lambdas
    // have no captures and the values are compared after RunProgramHere has returned.
    static std::vector<std::string> rows;
    ManagerProgram &p = ManagerProgram::Get();
    const auto note = [] {
        Manager *m = ManagerProgram::Get().manager;
        // The id is read from the manager's brush and not from the dropdown, so a row also proves
        // that the key press reached the edited value.
        rows.push_back(std::to_string(m->GetBrush().GetGeometricPatternId()) + ": " + PatternRows(m));
        // Steps end with KeepGoing, either directly as here or inside a helper such as
        // FocusAndType or ReplaceText. Keep to that when adding one.
        KeepGoing();
    };
    std::vector<std::function<void()>> steps = {p.Load(Geometric(0)), note};
    for (int i = 1; i < 10; ++i) {
        // The key and the note are separate steps, so the program can handle the key press before
        // the rows are read.
        steps.push_back([] { FocusAndType(ManagerProgram::Get().manager->GetPatternDropdown(), {VK_DOWN}); });
        steps.push_back(note);
    }
    // Another kind of fill keeps the last labels; an id outside the table takes the general rows.
    steps.push_back(
        [] { FocusAndType(ManagerProgram::Get().manager->GetCategoryContainer()->GetDropdown(), {VK_UP}); });
    // The step before has moved the kind of fill away from geometric patterns with the Up key.
    // Loading pattern 6 must bring back its own rows, "Size / - / -", exactly as in the walk.
    steps.push_back([] {
        KVPIC_Brush b = Geometric(6);
        ManagerProgram::Get().manager->SetBrush(b);
        KeepGoing();
    });
    steps.push_back(note);
    // An id below the first pattern must not be used to look up a row of labels; it gets the same
    // three labels as patterns 7 to 9.
    steps.push_back(p.Load(Geometric(-3)));
    steps.push_back(note);
    RunProgramHere([] { return ManagerProgram::Get().Make(); }, steps);
    const std::vector<std::string> expected = {
        "0: Width / Spacing / -",
        "1: Width / Spacing / -",
        "2: Width / Horizontal spacing / Vertical spacing",
        "3: Width / Spacing / -",
        "4: Width / Spacing / -",
        "5: Width / Spacing / -",
        "6: Size / - / -",
        "7: Size / Horizontal spacing / Vertical spacing",
        "8: Size / Horizontal spacing / Vertical spacing",
        "9: Size / Horizontal spacing / Vertical spacing",
        "6: Size / - / -",
        "-3: Size / Horizontal spacing / Vertical spacing",
    };
    EXPECT_EQ(rows, expected);
}

// Steps through the kinds of fill 0 to 3 with the Down key and then loads kind 7, noting the
// visible options and the stored ids. Library pattern 3 and staggering 1, chosen under kind 2, are
// still there under kind 3: changing the kind does not reset them.
TEST(KVPICxKVF_BrushQueryDialogBox, EachKindShowsItsOptionsAndEachChoiceGivesItsValue) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> states;
    static std::string unknownPage;
    const auto note = [] {
        Manager *m = ManagerProgram::Get().manager;
        const KVPIC_Brush &b = m->GetBrush();
        states.push_back(std::to_string(b.GetBrushCategoryId()) + " " + ShownOptions(m) + " lib" +
                         std::to_string(b.GetLibraryBrushId()) + " stagger" +
                         std::to_string(b.GetStaggerScheduleId()));
        KeepGoing();
    };
    // A lambda that makes a step for a key. The inner one copies the key, since it runs after the
    // outer one has returned.
    const auto category = [](UINT key) {
        return [key] {
            FocusAndType(ManagerProgram::Get().manager->GetCategoryContainer()->GetDropdown(), {key});
        };
    };
    // Starts as a plain black brush, so its library and stagger ids are 0; only the kind, 7, lies
    // outside the 0 to 3 that the keys reach.
    KVPIC_Brush unknown(KVR_Black, 100);
    unknown.SetBrushCategoryId(7);
    RunProgramHere([] { return ManagerProgram::Get().Make(); },
                   {
                       ManagerProgram::Get().Load(KVPIC_Brush(KVR_Black, 100)),
                       note,
                       category(VK_DOWN),
                       note,
                       category(VK_DOWN),
                       note,
                       // The third library pattern after the first, and the second staggering.
                       [] {
                           FocusAndType(ManagerProgram::Get().manager->GetLibraryPatterns(),
                                        {VK_DOWN, VK_DOWN, VK_DOWN});
                       },
                       [] { FocusAndType(ManagerProgram::Get().manager->GetStaggerDropdown(), {VK_DOWN}); },
                       note,
                       category(VK_DOWN),
                       note,
                       ManagerProgram::Get().Load(unknown),
                       [] {
                           // Kind 7 shows no options, just like kind 0, so the noted state alone
                           // could not tell the unknown page from the solid one. The page's name
                           // does.
                           unknownPage =
                               Str(ManagerProgram::Get().manager->GetCategoryContainer()->GetSelection());
                           KeepGoing();
                       },
                       note,
                   });
    const std::vector<std::string> expected = {
        "0 none lib0 stagger0",
        "1 recolor white stagger lib0 stagger0",
        "2 recolor stagger lib0 stagger0",
        "2 recolor stagger lib3 stagger1",
        "3 recolor stagger lib3 stagger1",
        "7 none lib0 stagger0",
    };
    EXPECT_EQ(states, expected);
    EXPECT_EQ(unknownPage, "Unknown Brush Type" + Upgrade());
}

// A vertical spacing of 0 (the same as the horizontal one) is typed, accepted and stored.
TEST(KVPICxKVF_BrushQueryDialogBox, AVerticalSpacingOfZeroIsStored) {
    RUN_IN_A_FRESH_PROCESS();
    // Starts at -1 so that a step that did not run cannot pass for the expected 0.
    static int32_t spacing = -1;
    static std::string rows;
    RunProgramHere(
        [] { return ManagerProgram::Get().Make(); },
        {
            ManagerProgram::Get().Load(KVPIC_Brush(KVPIC_GeometricPatternId_CrosshatchedLines, 2, 9, 5)),
            [] {
                // ReplaceText clicks into the middle of the edit, so the row has to be visible.
                // Crosshatched lines are a pattern with both spacing rows, and the spacing starts
                // at 5, so a stored 0 can only come from the typing.
                ReplaceText(ManagerProgram::Get().manager->GetVerticalSpacingInput()->GetIntegerInput(), "0");
            },
            [] {
                spacing = ManagerProgram::Get().manager->GetBrush().GetGeometricPatternSpacing_Y();
                // Checks that a spacing of 0 does not hide the row it was typed into.
                rows = PatternRows(ManagerProgram::Get().manager);
                KeepGoing();
            },
        });
    EXPECT_EQ(spacing, 0);
    EXPECT_EQ(rows, "Width / Horizontal spacing / Vertical spacing");
}

// The whole round: the popup button opens the dialog on the input's brush, keys and typing make
// a checkerboard at 50 %, OK brings it back with one notification; the dialog opens again at 50 %;
// Cancel changes nothing and tells nobody; OK without a change still tells the page once.
TEST(KVPICxKVF_BrushInputGlyph, TheDialogEditsTheInputsBrush) {
    RUN_IN_A_FRESH_PROCESS();
    static std::string afterOK, afterCancel, afterUnchangedOK, tooltip;
    static int32_t reopenedOpacity = -1;
    static std::vector<std::string> notified;
    // Gives the kind, the pattern, the raw alpha and the percentage shown for it, so a drift in
    // the stored alpha is seen even where the percentage looks the same.
    const auto describe = [](const KVPIC_Brush &b) {
        return std::to_string(b.GetBrushCategoryId()) + " pattern" +
               std::to_string(b.GetGeometricPatternId()) + " alpha" + std::to_string(b.GetAlpha()) + " " +
               std::to_string(KVPICxKVF_AlphaToOpacityInPercent(b.GetAlpha())) + "%";
    };
    // Must come before the program starts: Make constructs the inputs from FirstValue and
    // SecondValue, and a later change of these would not reach them.
    Inputs::Get().FirstValue = KVPIC_Brush(KVR_Red, 100);
    // Searches the window that has the focus anew at each call, because the dialog is opened
    // several times. It gives null if no dialog with a manager has the focus, so it may only be
    // used in a step that follows the opening.
    const auto manager = [] { return FindInFocusWindow<Manager>(); };
    RunProgramHere(
        [] { return Inputs::Get().Make(); },
        {
            [] {
                tooltip = Str(Inputs::Get().first->Cust_GetButtonTooltipMessage());
                ClickOn(Inputs::Get().first->GetPopupButton());
            },
            [manager] { FocusAndType(manager()->GetCategoryContainer()->GetDropdown(), {VK_DOWN}); },
            [manager] {
                // From the default pattern, forward diagonal lines, down to the checkerboard.
                FocusAndType(manager()->GetPatternDropdown(), {VK_DOWN, VK_DOWN, VK_DOWN});
            },
            [manager] { ReplaceText(manager()->GetOpacityInput(), "50"); },
            [] { TypeKeyAndGoOn(VK_RETURN); },
            [describe] {
                // The red solid brush was kind 0 with pattern 3. One Down makes it kind 1, three
                // Downs make it pattern 6, and 50 % is stored as alpha 127, hence "1 pattern6
                // alpha127 50%".
                afterOK = describe(Inputs::Get().first->GetValue());
                notified.push_back(Inputs::Get().Take());
                ClickOn(Inputs::Get().first->GetPopupButton());
            },
            [manager] {
                reopenedOpacity = manager()->GetOpacityInput()->GetValue();
                // A real change is typed before Escape, so that Cancel has something to throw
                // away.
                ReplaceText(manager()->GetOpacityInput(), "80");
            },
            [] { TypeKeyAndGoOn(VK_ESCAPE); },
            [describe] {
                afterCancel = describe(Inputs::Get().first->GetValue());
                // Take empties the log, so each entry covers only the time since the one before.
                // For Cancel it is an empty string, which still counts as an entry in the expected
                // list.
                notified.push_back(Inputs::Get().Take());
                // Space opens the dialog too.
                Inputs::Get().first->PutOnFocusPath();
                TypeKeyAndGoOn(VK_SPACE);
            },
            [] { TypeKeyAndGoOn(VK_RETURN); },
            [describe] {
                // Opening and confirming again must not wear the value down: alpha 127 is shown as
                // 50, and the brush still has alpha 127 after OK.
                afterUnchangedOK = describe(Inputs::Get().first->GetValue());
                notified.push_back(Inputs::Get().Take());
                KeepGoing();
            },
        });
    EXPECT_EQ(tooltip, "Press to select brush");
    EXPECT_EQ(afterOK, "1 pattern6 alpha127 50%");
    EXPECT_EQ(reopenedOpacity, 50);
    EXPECT_EQ(afterCancel, afterOK);
    EXPECT_EQ(afterUnchangedOK, afterOK);
    EXPECT_EQ(notified, (std::vector<std::string>{"change", "", "change"}));
}

// A brush from a newer program: its kind, pattern, staggering and library pattern are each shown
// by one added entry with the upgrade note, loading it again adds none, and OK keeps them all.
TEST(KVPICxKVF_BrushInputGlyph, UnknownValuesAreShownOnceAndKeptOnOK) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> patterns, staggers;
    static long libraryCount = 0, libraryIndex = 0;
    static std::string page;
    static bool samePage = false;
    static KVPIC_Brush after;
    // Four ids that the dialog has no entry for: pattern 42, staggering 9, library pattern 77 and
    // kind 6. Different numbers are used so that a mix-up between the fields would show in the
    // final checks.
    KVPIC_Brush future = Geometric(42);
    future.SetStaggerScheduleId(9);
    future.SetLibraryBrushId(77);
    future.SetBrushCategoryId(6);
    Inputs::Get().FirstValue = future;
    RunProgramHere([] { return Inputs::Get().Make(); },
                   {
                       [] { ClickOn(Inputs::Get().first->GetPopupButton()); },
                       [] {
                           Manager *m = FindInFocusWindow<Manager>();
                           // The dialog has already loaded this brush on opening. Loading it a
                           // second time is what tests that the added entries are reused; a
                           // duplicate would make the pattern list 12 entries long and not 11.
                           m->SetBrush(Inputs::Get().first->GetValue());
                           patterns = Entries(m->GetPatternDropdown());
                           staggers = Entries(m->GetStaggerDropdown());
                           libraryCount = m->GetLibraryPatterns()->GetNumImages();
                           libraryIndex = m->GetLibraryPatterns()->GetValueByIndex();
                           page = Str(m->GetCategoryContainer()->GetSelection());
                           samePage =
                               m->GetCategoryContainer()->GetSelectionByIndex() == Manager::Page_Unknown;
                           TypeKeyAndGoOn(VK_RETURN);
                       },
                       [] {
                           after = Inputs::Get().first->GetValue();
                           KeepGoing();
                       },
                   });
    // An assertion that stops the test, because the next lines index entries 9 and 10, which a
    // shorter list would not have.
    ASSERT_EQ(patterns.size(), 11u);
    EXPECT_EQ(patterns[9], "Repeating Circles");
    EXPECT_EQ(patterns[10], "Unknown Geometric Pattern" + Upgrade());
    EXPECT_EQ(staggers, (std::vector<std::string>{"None", "0-50 %", "0-75-25-50 %",
                                                  "Unknown Stagger Type" + Upgrade()}));
    // The 18 known patterns take indices 0 to 17; the one added for id 77 is the nineteenth, at
    // index 18, and is selected.
    EXPECT_EQ(libraryCount, 19);
    EXPECT_EQ(libraryIndex, 18);
    EXPECT_EQ(page, "Unknown Brush Type" + Upgrade());
    EXPECT_TRUE(samePage);
    // The added entries carry only a general text, so these numbers show that OK returns the
    // original ids and not the positions of the entries in the lists.
    EXPECT_EQ(after.GetBrushCategoryId(), 6);
    EXPECT_EQ(after.GetGeometricPatternId(), 42);
    EXPECT_EQ(after.GetStaggerScheduleId(), 9);
    EXPECT_EQ(after.GetLibraryBrushId(), 77);
}

// What the dialogs show for a stored alpha, and what SetOpacityInPercent stores.
TEST(KVPICxKVF_BrushInputGlyph, OpacityInPercentAndAlphaConvertBothWays) {
    const struct {
        // The figures fit cutting off on the way in and rounding on the way back: 50 % of 255 is
        // 127.5, stored as 127, and 127 of 255 is 49.8 %, shown as 50. Likewise 1 % is 2.55,
        // stored as 2, which is 0.78 % and shown as 1.
        int32_t percent, alpha, readBack;
    } cases[] = {{50, 127, 50}, {100, 255, 100}, {0, 0, 0}, {1, 2, 1}, {99, 252, 99}};
    for (const auto &c : cases) {
        KVPIC_Brush b(KVR_Black, 100);
        b.SetOpacityInPercent(c.percent);
        EXPECT_EQ(b.GetAlpha(), c.alpha) << c.percent;
        EXPECT_EQ(KVPICxKVF_AlphaToOpacityInPercent(b.GetAlpha()), c.readBack) << c.percent;
    }
    // Near the ends, 0 and 100 % may stand for an alpha that is not quite 0 or 255: 1 is 0.39 %
    // and shows as 0, 254 is 99.6 % and shows as 100.
    EXPECT_EQ(KVPICxKVF_AlphaToOpacityInPercent(1), 0);
    EXPECT_EQ(KVPICxKVF_AlphaToOpacityInPercent(254), 100);
}

// The preview shows the brush, and the dialog background while the input is disabled.
TEST(KVPICxKVF_BrushInputGlyph, ThePreviewFillsWithTheBrush) {
    RUN_IN_A_FRESH_PROCESS();
    static uint32_t enabled = 0, disabled = 0, changed = 0;
    Inputs::Get().FirstValue = KVPIC_Brush(KVR_Color(200, 30, 40), 100);
    // ClientPixel takes client coordinates, hence GlyphToClient here where the clicking helpers
    // use GlyphToScreen. The middle of the glyph keeps clear of any border.
    const auto centre = [] {
        KVF_Glyph *d = Inputs::Get().first->GetDisplayGlyph();
        const KVF_Rectangle r = d->GlyphToClient(d->GetBorderRect());
        return ClientPixel(r.x + r.width / 2, r.y + r.height / 2);
    };
    RunProgramHere([] { return Inputs::Get().Make(); },
                   {
                       [] { KeepGoing(); },
                       [centre] {
                           // Each step reads the pixel first and changes the input afterwards; the
                           // new state is drawn between the steps and read by the next one.
                           enabled = centre();
                           Inputs::Get().first->SetValue(KVPIC_Brush(KVR_Color(10, 20, 250), 100));
                           KeepGoing();
                       },
                       [centre] {
                           changed = centre();
                           Inputs::Get().first->SetEnabled(false);
                           KeepGoing();
                       },
                       [centre] {
                           disabled = centre();
                           KeepGoing();
                       },
                   });
    // The brush colours as 0xRRGGBB: 200, 30, 40 is C8, 1E, 28, and 10, 20, 250 is 0A, 14, FA.
    EXPECT_EQ(enabled, 0xC81E28u);
    EXPECT_EQ(changed, 0x0A14FAu);
    // Asked for at run time, since the dialog background depends on the colours set in the system,
    // and packed the same way as a pixel.
    const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    EXPECT_EQ(disabled, (uint32_t(face.GetRed()) << 16) | (uint32_t(face.GetGreen()) << 8) | face.GetBlue());
}

// Copies a library brush from the first input to the second with the keys, then tries three pastes
// that must leave the second alone: plain text, a document of another type, and a good brush while
// the input is disabled. A state is noted after the copy and after each paste, five in all.
TEST(KVPICxKVF_BrushInputGlyph, CtrlCAndCtrlVMoveABrushBetweenInputs) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> states;
    static std::string clipboardAfterCopy;
    const auto note = [] {
        Inputs &in = Inputs::Get();
        // Kind and library pattern of the second input, then the notifications since the last note
        // in brackets. The pasted Sand brush gives "2/12[change]", the black one "0/0[]".
        states.push_back(std::to_string(in.second->GetValue().GetBrushCategoryId()) + "/" +
                         std::to_string(in.second->GetValue().GetLibraryBrushId()) + "[" + in.Take() + "]");
    };
    Inputs::Get().FirstValue = KVPIC_Brush(KVPIC_LibraryBrushId_Sand);
    Inputs::Get().SecondValue = KVPIC_Brush(KVR_Black, 100);
    RunProgramHere([] { return Inputs::Get().Make(); },
                   {
                       [] {
                           Inputs::Get().first->PutOnFocusPath();
                           PressWith(VK_CONTROL, 'C');
                           KeepGoing();
                       },
                       [note] {
                           clipboardAfterCopy = Str(KVR_Clipboard::GetContentsAsText());
                           note();
                           Inputs::Get().second->PutOnFocusPath();
                           PressWith(VK_CONTROL, 'V');
                           KeepGoing();
                       },
                       [note] {
                           note();
                           // Back to black, so that a paste wrongly accepted later would be
                           // visible. The empty brackets in the next state also show that SetValue
                           // by itself notifies nobody. The focus is still on the second input
                           // from the step before.
                           Inputs::Get().second->SetValue(KVPIC_Brush(KVR_Black, 100));
                           KVR_Clipboard::SetContents(KV_String("plain text"));
                           PressWith(VK_CONTROL, 'V');
                           KeepGoing();
                       },
                       [note] {
                           note();
                           // A symbol document, whose type UID differs only in its last digit.
                           KVR_Clipboard::SetContents(RegistryDocument("Symbol", SymbolUID, "Symbol", 1));
                           // Shift+Insert is the other customary paste shortcut in Windows. The
                           // type must be compared to its last digit for the symbol document to be
                           // refused.
                           PressWith(VK_SHIFT, VK_INSERT);
                           KeepGoing();
                       },
                       [note] {
                           note();
                           // Puts a good brush on the clipboard again, so that only the disabled
                           // state can be the reason for nothing being pasted.
                           Inputs::Get().first->Copy();
                           Inputs::Get().second->SetEnabled(false);
                           PressWith(VK_CONTROL, 'V');
                           KeepGoing();
                       },
                       [note] {
                           note();
                           KeepGoing();
                       },
                   });
    EXPECT_NE(clipboardAfterCopy.find(BrushUID), std::string::npos);
    EXPECT_EQ(Joined(states), "0/0[] 2/12[change] 0/0[] 0/0[] 0/0[]");
}

// Clipboard text comes from outside: a document of the right type that the reader refuses ends
// with the reader's error and nothing changed; a huge text without the type is simply ignored.
TEST(KVPICxKVF_BrushInputGlyph, DamagedOrHugeClipboardTextChangesNothing) {
    EnsureFrameworkInitialized();
    // The cases are cut from a document that the registry writer has just produced. If a search
    // text were missing from it, substr would return the whole document and the case would not
    // throw as expected, so a change of format does not pass unnoticed.
    const std::string valid = Str(RegistryDocument("Brush", BrushUID, "Brush", 1));
    // 8 << 20 is 8,388,608 characters.
    const std::string huge(8 << 20, 'x');
    const struct {
        const char *what;
        std::string text;
        bool throws;
    } cases[] = {
        {"cut short", valid.substr(0, valid.find("value=")), true},
        {"not closed", valid.substr(0, valid.rfind('<')), true},
        {"huge after the type", valid.substr(0, valid.find("<int")) + huge, true},
        {"huge without the type", huge, false},
        {"the type only", std::string(BrushUID), true},
    };
    // Builds a new input per case, without a running program, so nothing carries over and an
    // exception from Paste comes straight back to the test.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FocusRoot root;
        auto *recorder = new PlacingRecorder;
        auto *input = new KVPICxKVF_BrushInputGlyph(KVPIC_Brush(KVR_Green, 40));
        recorder->Add(input, KVF_Rectangle(10, 10, 140, 80));
        root.AddChild(recorder);
        root.Initialize();
        KVR_Clipboard::SetContents(KV_String(c.text.c_str(), int32_t(c.text.size())));
        if (c.throws)
            EXPECT_THROW(input->Paste(), KV_Exception);
        else
            input->Paste();
        // Green at 40 % differs from what the clipboard text would give, so a half-finished paste
        // would show in the colour or the opacity.
        EXPECT_EQ(input->GetValue().GetSolidColor(), KVR_Green);
        EXPECT_EQ(input->GetValue().GetOpacityInPercent(), 40);
        EXPECT_EQ(Joined(recorder->Log), "");
    }
}

// Ctrl+V of a damaged brush document ends with the reader's error reported and the program going
// on, the brush unchanged and nobody told.
TEST(KVPICxKVF_BrushInputGlyph, CtrlVOfADamagedDocumentEndsCleanly) {
    RUN_IN_A_FRESH_PROCESS();
    static std::string after;
    static bool errorShown = false; // whether the report came as a box over the window
    Inputs::Get().FirstValue = KVPIC_Brush(KVR_Green, 40);
    Inputs::Get().SecondValue = KVPIC_Brush(KVR_Color(0, 0, 255), 100);
    RunProgramHere([] { return Inputs::Get().Make(); },
                   {
                       [] {
                           // The same cut as "cut short" above, but pasted with the keys, so the
                           // exception has to be dealt with by the running program and not by the
                           // test.
                           const std::string valid = Str(RegistryDocument("Brush", BrushUID, "Brush", 1));
                           KVR_Clipboard::SetContents(
                               KV_String(valid.substr(0, valid.find("value=")).c_str()));
                           Inputs::Get().first->PutOnFocusPath();
                           PressWith(VK_CONTROL, 'V');
                           KeepGoing();
                       },
                       [] {
                           // Both ways of reporting are accepted. If a box is in front, Return
                           // closes it, so that the keys of the next step reach the input again.
                           errorShown = FrontDialog() != nullptr;
                           if (errorShown)
                               W32SI_TypeKey(VK_RETURN);
                           KeepGoing();
                       },
                       [] {
                           const KVPIC_Brush &b = Inputs::Get().first->GetValue();
                           // 40 % of 255 is exactly 102, so the untouched green brush with no
                           // notification reads "008000 102[]".
                           after = Hex(b.GetSolidColor()) + " " + std::to_string(b.GetAlpha()) + "[" +
                                   Inputs::Get().Take() + "]";
                           // The same keys then still paste a sound document.
                           Inputs::Get().second->Copy();
                           Inputs::Get().first->PutOnFocusPath();
                           PressWith(VK_CONTROL, 'V');
                           KeepGoing();
                       },
                       [] {
                           const KVPIC_Brush &b = Inputs::Get().first->GetValue();
                           // Appended to the first part, so one comparison covers both the refused
                           // paste and the later good one, which brings blue and a single
                           // notification.
                           after += " " + Hex(b.GetSolidColor()) + "[" + Inputs::Get().Take() + "]";
                           KeepGoing();
                       },
                   });
    EXPECT_EQ(after, "008000 102[] 0000ff[change]");
}
