// The id dropdown: the fallback rule as one table of choice sets, the undefined choice, a
// stretchable dropdown in a narrow column, and the hot key and tooltip answered in a small window
// on the headless display (Alt with the hot key moves the focus to the dropdown).

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "Dravik_IdSelectionGlyph.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_DialogActionGlyph.h"
#include "KVF_Tooltips.h"
#include "KVF_TopLevelGlyph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const KV_UID A("aaaa-0000-0000-0000-0000-0000-0000-0001"), B("bbbb-0000-0000-0000-0000-0000-0000-0002"),
    C("cccc-0000-0000-0000-0000-0000-0000-0003"), Stranger("dddd-0000-0000-0000-0000-0000-0000-0004");

struct Choice {
    // 'A', 'B', 'C', '0' for the null id, 'U' for SetAllowUndefined.
    char what;
    const char *name;
};

KV_UID IdOf(char c) {
    return c == 'A' ? A : c == 'B' ? B : c == 'C' ? C : KV_UID();
}

// The name of the current choice, found by its place among the choices.
std::string Shown(const Dravik_IdSelectionGlyph &d, const std::vector<Choice> &choices) {
    return choices.at(size_t(d.GetValueByIndex())).name;
}

} // namespace

// Where SetValue of an id that is not among the choices lands, and what GetValue then gives.
TEST(IdSelection, AnIdNotAmongTheChoicesSelectsTheFallback) {
    EnsureFrameworkInitialized();
    struct FallbackCase {
        const char *label;
        std::vector<Choice> choices;
        KV_UID asked;
        const char *shown;
        KV_UID value;
    };
    const FallbackCase cases[] = {
        {"A, B, C", {{'A', "Alpha"}, {'B', "Bravo"}, {'C', "Charlie"}}, Stranger, "Alpha", A},
        {"A, B, C", {{'A', "Alpha"}, {'B', "Bravo"}, {'C', "Charlie"}}, C, "Charlie", C},
        {"with the undefined choice last",
         {{'A', "Alpha"}, {'B', "Bravo"}, {'C', "Charlie"}, {'U', ""}},
         Stranger,
         "",
         KV_UID()},
        {"a null id after other choices, then more",
         {{'A', "Alpha"}, {'0', "None"}, {'C', "Charlie"}},
         Stranger,
         "None",
         KV_UID()},
        {"two choices with one id", {{'A', "First A"}, {'B', "Bravo"}, {'A', "Second A"}}, A, "First A", A},
    };
    for (const FallbackCase &c : cases) {
        SCOPED_TRACE(c.label);
        Dravik_IdSelectionGlyph d;
        for (const Choice &choice : c.choices) {
            if (choice.what == 'U')
                d.SetAllowUndefined();
            else
                d.AddElement(IdOf(choice.what), choice.name);
        }
        EXPECT_EQ(Shown(d, c.choices), c.choices.front().name) << "the first choice is the value at first";
        d.SetValue(c.asked);
        EXPECT_EQ(Shown(d, c.choices), c.shown);
        EXPECT_EQ(d.GetValue(), c.value);
        EXPECT_FALSE(d.IsMember(Stranger));
    }
}

TEST(IdSelection, PreconditionsOfTheUndefinedChoiceAndAnEmptyDropdown) {
    EnsureFrameworkInitialized();
    Dravik_IdSelectionGlyph d;
    EXPECT_NE(ReportedAssertions([&] { d.SetValue(A); }).find("false"), std::string::npos);
    d.AddElement(A, "Alpha");
    d.SetAllowUndefined();
    EXPECT_NE(ReportedAssertions([&] { d.SetAllowUndefined(); }).find("not AllowUndefined"),
              std::string::npos);
}

// Stretchable, the dropdown asks for any width from nothing up, so a narrow column holds it.
TEST(IdSelection, AStretchableDropdownShrinksToANarrowColumn) {
    EnsureFrameworkInitialized();
    for (bool stretchable : {false, true}) {
        SCOPED_TRACE(stretchable);
        FocusRoot root;
        auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        auto *d = new Dravik_IdSelectionGlyph;
        d->AddElement(A, "A rather long name of a runway");
        if (stretchable)
            d->SetHorizontallyStretchable();
        column->AddToEnd(d);
        root.AddChild(column);
        root.Initialize();
        d->UpdateDesiredSize();
        const KVF_Glyph::GlyphSizeRequest size = d->GetDesiredSize();
        if (stretchable) {
            EXPECT_EQ(size.Natural.x, 0x20000000);
            EXPECT_EQ(size.Minimum.x, 0);
            EXPECT_EQ(size.Maximum.x, 0x20000000);
        } else {
            EXPECT_GT(size.Minimum.x, 60);
        }
        column->UpdateDesiredSize();
        root.LayoutChild(column, KVF_Rectangle(0, 0, 60, 30));
        if (stretchable) {
            EXPECT_LE(d->GetBoundingBox().width, 60);
        }
    }
}

namespace {
Dravik_IdSelectionGlyph *First = nullptr, *Second = nullptr;
std::vector<std::string> Heard;

void Where() {
    Heard.push_back(First->IsOnFocusPath() ? "first" : Second->IsOnFocusPath() ? "second" : "elsewhere");
    KeepGoing();
}
} // namespace

// Alt with the hot key focuses the dropdown that has it; a dropdown without one lets the query
// pass. The tooltip answers a tooltip request on the second pass, an empty one leaves it.
TEST(IdSelection, TheHotKeyAndTheTooltipAnswerTheirMessages) {
    RUN_IN_A_FRESH_PROCESS();
    Heard.clear();
    RunProgramHere(
        [] {
            EnsureFrameworkInitialized();
            auto *recorder = new PlacingRecorder;
            First = new Dravik_IdSelectionGlyph;
            First->AddElement(A, "Alpha");
            Second = new Dravik_IdSelectionGlyph;
            Second->AddElement(B, "Bravo");
            Second->SetHotKey('R');
            Second->SetTooltipMessageText("The runway the track starts from");
            recorder->Add(First, KVF_Rectangle(10, 10, 150, 24));
            recorder->Add(Second, KVF_Rectangle(10, 50, 150, 24));
            // The dialog action glyph carries the window's mnemonic handling.
            return static_cast<KVF_Glyph *>(new KVF_DialogActionGlyph(recorder));
        },
        {[] {
             First->PutOnFocusPath();
             KeepGoing();
         },
         Where,
         [] {
             W32SI_PressKey(VK_MENU, TRUE);
             W32SI_TypeKey('R');
             W32SI_PressKey(VK_MENU, FALSE);
             KeepGoing();
         },
         Where,
         [] {
             for (Dravik_IdSelectionGlyph *d : {First, Second}) {
                 KVF_MnemonicQueryMessage query('R');
                 d->HandleGenericMessage(query, false);
                 KVF_TooltipsMessage first;
                 d->HandleGenericMessage(first, false);
                 KVF_TooltipsMessage second;
                 d->HandleGenericMessage(second, true);
                 Heard.push_back(std::string(query.IsHandled() ? "mnemonic" : "-") + " " +
                                 (first.IsHandled() ? "tip on the first pass" : "-") + " " +
                                 Str(second.GetMessageText()));
             }
             KeepGoing();
         }});
    EXPECT_EQ(Heard, (std::vector<std::string>{"first", "second", "- - ",
                                               "mnemonic - The runway the track starts from"}));
}
