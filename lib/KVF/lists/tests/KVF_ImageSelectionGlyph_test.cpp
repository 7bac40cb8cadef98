// The image selection: the ranking of the keyword search on a set of three shapes, stepping with
// Up, Down and the wheel (a change notification at either end too), and in whole programs the
// open dropdown: typed keywords filter the list 200 ms after the last key on the virtual clock,
// Clear Keywords lists every image again at once, a clicked row chooses and closes with one
// notification, Escape restores silently, and sets with unnamed or equally named images are
// chosen from by index.

#include "KVF_ImageSelectionGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_ImageDisplayGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_StringSubroutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using IS = KVF_ImageSelectionGlyph;

KVIMG_Image Solid(KVR_Color colour) {
    KVIMG_Image image(KVIMG_Size(16, 16), 24);
    image.SetToColor(colour);
    return image;
}

struct Shape {
    const char *Name;
    const char *Keywords;
    KVR_Color Colour;
};

const Shape Shapes[] = {
    {"Red Circle", "disc", KVR_Color(255, 0, 0)},
    {"Blue Square", "box", KVR_Color(0, 0, 255)},
    {"  Yellow\tTriangle ", "delta, pointed", KVR_Color(255, 255, 0)},
};

void AddShapes(IS &control, size_t count = std::size(Shapes)) {
    for (size_t i = 0; i < count; ++i)
        control.AddImage(Solid(Shapes[i].Colour), Shapes[i].Name, Shapes[i].Keywords);
}

// The list's rows by their names, "-" for an unnamed row, the focus row marked with "*".
std::string Rows(const KVF_ListGlyph *list) {
    std::string out;
    for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All)) {
        auto *row = dynamic_cast<KVF_BitmapAndStringListGlyphElement *>(e);
        std::string name = row ? Str(KV_StringSubs::StripWhiteSpace(row->GetText(), Strip_Both)) : "?";
        if (name.empty())
            name = "-";
        std::replace(name.begin(), name.end(), '\t', ' ');
        out += (out.empty() ? "" : ", ") + name + (e == list->GetFocusElement() ? "*" : "");
    }
    return out;
}

// The conditions of the assertions that f fails, space-separated.
std::string FailedConditions(const std::function<void()> &f) {
    const std::string report = ReportedAssertions(f);
    std::string out;
    const std::string tag = "Condition : ";
    for (size_t at = report.find(tag); at != std::string::npos; at = report.find(tag, at + 1)) {
        const size_t start = at + tag.size();
        out += (out.empty() ? "" : " ") + report.substr(start, report.find('\n', start) - start);
    }
    return out;
}

} // namespace

TEST(KVF_ImageSelection, KeywordSearchRanksByWholeWordsAndWordStartsAndKeepsIndexOrderOtherwise) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *control = new IS;
    root.AddChild(control);
    control->SetKeywordSearchMode(true);
    AddShapes(*control);
    control->SetValueByIndex(1);
    KVF_Glyph *tree = control->CreateDropdownGlyphTree();
    auto *dropdown = dynamic_cast<KVF_ImageSelectionDropdownGlyph *>(tree);
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(Rows(dropdown->GetList()), "Red Circle, Blue Square*, Yellow Triangle");

    const struct {
        const char *typed;
        const char *rows;
    } cases[] = {
        {"squ", "Blue Square*"},
        {"box", "Blue Square*"},
        // RE starts RED (11) and lies inside SQUARE (10).
        {"re", "Red Circle, Blue Square*"},
        {"RE", "Red Circle, Blue Square*"},
        // Equal scores keep the index order; the words of a search add up.
        {"circle,box", "Red Circle, Blue Square*"},
        {"re box", "Blue Square*, Red Circle"},
        // A whole word (16) outranks the start of a word (11) at a lower index.
        {"pointed ci", "Yellow Triangle*, Red Circle"},
        // Two words found inside words (20) outrank one whole word (16).
        {"lu qua disc", "Blue Square*, Red Circle"},
        // The name's tab separates words like a space: TRI starts a word (11), as RE does in RED,
        // and beats the RE inside SQUARE (10).
        {"tri re", "Red Circle, Yellow Triangle, Blue Square*"},
        {"triangle", "Yellow Triangle*"},
        {"point", "Yellow Triangle*"},
        {"xyz", ""},
        // A search of no words, the prompt and an empty text list everything in index order.
        {" , ", "Red Circle, Blue Square*, Yellow Triangle"},
        {KVF_ImageSelectionDropdownGlyph::SearchPrompt, "Red Circle, Blue Square*, Yellow Triangle"},
        {"", "Red Circle, Blue Square*, Yellow Triangle"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        dropdown->LoadDropdownList(c.typed);
        EXPECT_EQ(Rows(dropdown->GetList()), c.rows);
    }
    // A search that leaves the current image out focuses the top row; the value stays.
    dropdown->LoadDropdownList("disc");
    EXPECT_EQ(Rows(dropdown->GetList()), "Red Circle*");
    EXPECT_EQ(dropdown->GetValueByIndex(), 0);
    EXPECT_EQ(control->GetValueByIndex(), 1);
    delete tree;

    // Without keyword search the same text filters nothing.
    control->SetKeywordSearchMode(false);
    tree = control->CreateDropdownGlyphTree();
    dropdown = static_cast<KVF_ImageSelectionDropdownGlyph *>(tree);
    EXPECT_EQ(dropdown->GetSearchField(), nullptr);
    dropdown->LoadDropdownList("box");
    EXPECT_EQ(Rows(dropdown->GetList()), "Red Circle, Blue Square*, Yellow Triangle");
    delete tree;
    root.DeleteChildren();
}

TEST(KVF_ImageSelection, UnnamedImagesAreListedByIndexAndNeverFound) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *control = new IS;
    root.AddChild(control);
    control->SetKeywordSearchMode(true);
    control->AddImage(Solid(KVR_Color(255, 0, 0)), "", "red");
    control->AddImage(Solid(KVR_Color(0, 0, 255)), "", "");
    control->SetValueByIndex(1);
    KVF_Glyph *tree = control->CreateDropdownGlyphTree();
    auto *dropdown = static_cast<KVF_ImageSelectionDropdownGlyph *>(tree);
    EXPECT_EQ(Rows(dropdown->GetList()), "-, -*");
    EXPECT_EQ(dropdown->GetValueByIndex(), 1);
    dropdown->LoadDropdownList("red");
    EXPECT_EQ(Rows(dropdown->GetList()), "-, -*");
    delete tree;

    // In a set with names an unnamed image has no keywords either.
    control->AddImage(Solid(KVR_Color(0, 128, 0)), "Green", "");
    tree = control->CreateDropdownGlyphTree();
    dropdown = static_cast<KVF_ImageSelectionDropdownGlyph *>(tree);
    dropdown->LoadDropdownList("red");
    EXPECT_EQ(Rows(dropdown->GetList()), "");
    dropdown->LoadDropdownList("green");
    EXPECT_EQ(Rows(dropdown->GetList()), "Green*");
    EXPECT_EQ(dropdown->GetValueByIndex(), 2);
    delete tree;
    root.DeleteChildren();
}

TEST(KVF_ImageSelection, TheValueIsAnIndexShownInTheDisplayAndMisuseIsReported) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *control = new IS;
    root.AddChild(control);
    EXPECT_EQ(control->GetImageDisplayGlyph()->CalculateDesiredImageSize(), KVF_Point(32, 32));
    EXPECT_EQ(FailedConditions([&] { control->SetValueByIndex(0); }), "(0 <= Index) and (Index < NumImages)");

    control->AddImage(Solid(KVR_Color(255, 0, 0)), "Red", "");
    KVIMG_Image wide(KVIMG_Size(24, 8), 24);
    control->AddImage(wide, "Wide", "");
    EXPECT_EQ(control->GetImageDisplayGlyph()->CalculateDesiredImageSize(), KVF_Point(16, 16));
    control->SetValueByIndex(1);
    EXPECT_EQ(control->GetValueByIndex(), 1);
    EXPECT_EQ(control->GetImageDisplayGlyph()->CalculateDesiredImageSize(), KVF_Point(24, 8));
    EXPECT_EQ(FailedConditions([&] { control->SetValueByIndex(2); }), "(0 <= Index) and (Index < NumImages)");
    EXPECT_EQ(FailedConditions([&] { control->SetValueByIndex(-1); }),
              "(0 <= Index) and (Index < NumImages)");
    EXPECT_EQ(control->GetValueByIndex(), 1);
    EXPECT_EQ(FailedConditions([&] { control->UpdateValueFromDropdown(); }), "ImageSelectionDropdown");
    root.DeleteChildren();
}

// ---- Whole programs ----

namespace {

struct ShapeProgram {
    static IS *&Control() {
        static IS *control = nullptr;
        return control;
    }
    static PlacingRecorder *&Recorder() {
        static PlacingRecorder *recorder = nullptr;
        return recorder;
    }
    // How the set is filled; the shapes with keyword search by default.
    static std::function<void(IS &)> &Fill() {
        static std::function<void(IS &)> fill;
        return fill;
    }
    static KVF_Glyph *Make() {
        EnsureFrameworkInitialized();
        Recorder() = new PlacingRecorder;
        Control() = new IS;
        if (Fill())
            Fill()(*Control());
        else {
            Control()->SetKeywordSearchMode(true);
            AddShapes(*Control());
        }
        Recorder()->Add(Control(), KVF_Rectangle(20, 20, 60, 40));
        return Recorder();
    }
    static KVF_ImageSelectionDropdownGlyph *Dropdown() { return Control()->GetOpenDropdown(); }
    // The value, the open list's rows and the notifications since the last look.
    static std::string State() {
        std::string state = std::to_string(Control()->GetValueByIndex());
        if (KVF_ImageSelectionDropdownGlyph *d = Dropdown())
            state += "/" + Rows(d->GetList());
        state += "[" + Joined(Recorder()->Log) + "]";
        Recorder()->Log.clear();
        return state;
    }
};

std::vector<std::string> Play(const std::vector<std::function<void()>> &inputs,
                              std::function<void(IS &)> fill = {}) {
    ShapeProgram::Fill() = std::move(fill);
    std::vector<std::string> states;
    std::vector<std::function<void()>> steps;
    for (const auto &input : inputs) {
        steps.push_back(input);
        steps.push_back([&states] {
            states.push_back(ShapeProgram::State());
            KeepGoing();
        });
    }
    RunProgramHere(&ShapeProgram::Make, steps);
    return states;
}

std::function<void()> Type(UINT key) {
    return [key] { W32SI_TypeKey(key); };
}

std::function<void()> TypeText(const char *text) {
    return [text] { W32SI_TypeText(text); };
}

std::function<void()> Wait(DWORD ms) {
    return [ms] { LetTimePass(ms); };
}

std::function<void()> Wheel(int delta) {
    return [delta] {
        MovePointerInClient(40, 40);
        W32SI_TurnWheel(delta);
    };
}

// Clicks a row of the open list, counted from the top.
std::function<void()> ClickRow(long row) {
    return [row] {
        KVF_ListGlyph *list = ShapeProgram::Dropdown()->GetList();
        const KVF_Rectangle r =
            list->GetElementRect(list->FindElementByIndex(row, KVF_ListGlyph::Subset_Visible));
        const KVF_Point at = list->GlyphToScreen(KVF_Point(r.x + r.width / 2, r.y + r.height / 2));
        W32SI_Click(at.x, at.y, VK_LBUTTON);
    };
}

void ClickClearKeywords() {
    KVF_Glyph *row = ShapeProgram::Dropdown()->GetSearchField()->GetParent();
    for (KVF_Glyph *g = row->GetFirstChild(); g; g = row->GetNextChild(g))
        if (auto *button = dynamic_cast<KVF_StandardTextButtonGlyph *>(g)) {
            EXPECT_EQ(Str(button->GetText()), " Clear Keywords ");
            const KVF_Point at = button->GlyphToScreen(KVF_Point(4, 4));
            W32SI_Click(at.x, at.y, VK_LBUTTON);
            return;
        }
    ADD_FAILURE() << "no Clear Keywords button";
    KeepGoing();
}

std::string SearchText() {
    return Str(ShapeProgram::Dropdown()->GetSearchField()->GetText());
}

} // namespace

TEST(KVF_ImageSelection, UpDownAndTheWheelStepAndNotifyEvenAtEitherEnd) {
    RUN_IN_A_FRESH_PROCESS();
    const std::vector<std::string> states =
        Play({Type(VK_UP), Type(VK_DOWN), Type(VK_DOWN), Type(VK_DOWN), Wheel(120), Wheel(-240)});
    EXPECT_EQ(Joined(states), "0[change] 1[change] 2[change] 2[change] 1[change] 2[change]");
}

TEST(KVF_ImageSelection, TypedKeywordsFilterTheList200msAfterTheLastKey) {
    RUN_IN_A_FRESH_PROCESS();
    std::string prompt, typed;
    const std::vector<std::string> states = Play({
        Type(VK_SPACE),
        [&prompt] {
            prompt = SearchText();
            W32SI_TypeText("sq");
        },
        Wait(150),
        [&typed] {
            typed = SearchText();
            W32SI_TypeKey('U');
        },
        Wait(199),
        Wait(1),
        ClickClearKeywords,
        TypeText("re"),
        Wait(200),
    });
    EXPECT_EQ(prompt, "begin typing to perform keyword search");
    EXPECT_EQ(typed, "sq");
    ASSERT_EQ(states.size(), 9u);
    EXPECT_EQ(states[0], "0/Red Circle*, Blue Square, Yellow Triangle[]");
    // 150 ms after "sq" and 199 ms after the "u" the list still shows everything.
    EXPECT_EQ(states[2], "0/Red Circle*, Blue Square, Yellow Triangle[]");
    EXPECT_EQ(states[4], "0/Red Circle*, Blue Square, Yellow Triangle[]");
    // The search left the current image out: the top row has the focus, the value stays.
    EXPECT_EQ(states[5], "0/Blue Square*[]");
    EXPECT_EQ(states[6], "0/Red Circle*, Blue Square, Yellow Triangle[]");
    EXPECT_EQ(states[8], "0/Red Circle*, Blue Square[]");
}

TEST(KVF_ImageSelection, AClickedRowChoosesAndClosesAndEscapeRestoresSilently) {
    RUN_IN_A_FRESH_PROCESS();
    const std::vector<std::string> states = Play({
        Type(VK_SPACE),
        Type(VK_DOWN),
        Type(VK_DOWN),
        Type(VK_ESCAPE),
        Type(VK_SPACE),
        ClickRow(1),
    });
    EXPECT_EQ(Joined(states), "0/Red Circle*, Blue Square, Yellow Triangle[] "
                              "1/Red Circle, Blue Square*, Yellow Triangle[] "
                              "2/Red Circle, Blue Square, Yellow Triangle*[] 0[] "
                              "0/Red Circle*, Blue Square, Yellow Triangle[] 1[change]");
}

TEST(KVF_ImageSelection, UnnamedImagesAreChosenByTheirIndex) {
    RUN_IN_A_FRESH_PROCESS();
    const std::vector<std::string> states =
        Play({Type(VK_SPACE), Type(VK_DOWN), Type(VK_RETURN), Type(VK_SPACE), ClickRow(2)}, [](IS &control) {
            for (const Shape &shape : Shapes)
                control.AddImage(Solid(shape.Colour), "", "");
        });
    EXPECT_EQ(Joined(states), "0/-*, -, -[] 1/-, -*, -[] 1[change] 1/-, -*, -[] 2[change]");
}

TEST(KVF_ImageSelection, EquallyNamedImagesAreChosenByTheirIndex) {
    RUN_IN_A_FRESH_PROCESS();
    const std::vector<std::string> states = Play({Type(VK_SPACE), ClickRow(1)}, [](IS &control) {
        control.AddImage(Solid(KVR_Color(255, 0, 0)), "Dot", "");
        control.AddImage(Solid(KVR_Color(0, 0, 255)), "Dot", "");
    });
    EXPECT_EQ(Joined(states), "0/Dot*, Dot[] 1[change]");
}

TEST(KVF_ImageSelection, AControlDestroyedByItsOwnClosingNotificationIsNotTouchedAgain) {
    RUN_IN_A_FRESH_PROCESS();
    std::string after;
    RunProgramHere(&ShapeProgram::Make,
                   {Type(VK_SPACE),
                    [] {
                        ShapeProgram::Recorder()->OnNotification = [](KVF_NotificationMessage &m) {
                            if (dynamic_cast<KVF_ImageSelectionChangeNotificationMessage *>(&m))
                                ShapeProgram::Recorder()->DeleteChild(ShapeProgram::Control());
                        };
                        ClickRow(1)();
                    },
                    [&after] {
                        after = std::string(ShapeProgram::Recorder()->GetFirstChild() ? "alive" : "gone") +
                                " " + Joined(ShapeProgram::Recorder()->Log);
                        KeepGoing();
                    }});
    EXPECT_EQ(after, "gone change");
}
