// The string list dropdowns: the value rules of adding and setting elements, the width rules,
// stepping with Up, Down and the wheel without opening, first-letter choice (Apple, Avocado,
// Banana), and the open list, whose arrow keys change the shown value at once and whose Escape
// brings the old value back silently.

#include "KVF_StringListDropdownGlyph.h"

#include "KVFControlTestSupport.h"
#include "KV_Array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SD = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
using E = KVF_TextEditGlyph;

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

KV_ReadOnlyIterator<KV_String> Values(KV_List<KV_String> &storage,
                                      std::initializer_list<const char *> texts) {
    for (const char *t : texts)
        storage.AddToTail(t);
    return storage.GetIterator();
}

struct Fruit {
    SD *dropdown = nullptr;
    PlacingRecorder *recorder = nullptr;

    KVF_Glyph *Make() {
        EnsureFrameworkInitialized();
        recorder = new PlacingRecorder;
        dropdown = new SD(SD::Width_WidestElement);
        for (const char *t : {"Apple", "Avocado", "Banana"})
            dropdown->AddElement(t);
        recorder->Add(dropdown, KVF_Rectangle(20, 20, 150, 22));
        return recorder;
    }
    std::string State() const {
        return Str(dropdown->GetValue()) + "/" + Str(dropdown->GetTextEditGlyph()->GetText()) +
               (dropdown->DropdownActive() ? "/open" : "") + "[" + Joined(recorder->Log) + "]";
    }
};

// Plays the steps and notes the state after each one marked by a null key.
std::vector<std::string> Play(const std::vector<std::function<void()>> &inputs) {
    Fruit f;
    std::vector<std::string> states;
    std::vector<std::function<void()>> steps;
    for (const auto &input : inputs) {
        steps.push_back(input);
        steps.push_back([&f, &states] {
            states.push_back(f.State());
            f.recorder->Log.clear();
            KeepGoing();
        });
    }
    RunProgramHere([&f] { return f.Make(); }, steps);
    return states;
}

// One wheel message with the pointer over the control.
std::function<void()> Wheel(int delta) {
    return [delta] {
        MovePointerInClient(60, 31);
        W32SI_TurnWheel(delta);
    };
}

std::function<void()> Type(UINT key) {
    return [key] { W32SI_TypeKey(key); };
}

} // namespace

TEST(KVF_StringListDropdown, TheFirstElementBecomesTheValueAndSettingElementsStartsAgain) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *d = new SD(10);
    root.AddChild(d);
    d->AddElement("Alpha");
    d->AddElement("Bravo");
    EXPECT_EQ(Str(d->GetValue()), "Alpha");
    d->SetValue("Bravo");
    EXPECT_EQ(d->GetValueByIndex(), 1);
    EXPECT_EQ(Str(d->GetTextEditGlyph()->GetText()), "Bravo");

    KV_List<KV_String> none;
    d->SetElements(none.GetIterator());
    EXPECT_EQ(Str(d->GetValue()), "Bravo");
    EXPECT_TRUE(d->IsMember("Alpha"));

    KV_List<KV_String> fresh;
    d->SetElements(Values(fresh, {"Charlie", "Bravo"}));
    EXPECT_EQ(Str(d->GetValue()), "Charlie");
    EXPECT_FALSE(d->IsMember("Alpha"));
    d->SetValueByIndex(1);
    EXPECT_EQ(Str(d->GetValue()), "Bravo");

    EXPECT_EQ(FailedConditions([&] { d->SetValue("Delta"); }), "false");
    EXPECT_EQ(Str(d->GetValue()), "Bravo");

    auto *empty = new SD(10);
    root.AddChild(empty);
    EXPECT_EQ(FailedConditions([&] { empty->SetValueToFirstElement(); }), "I");
    EXPECT_EQ(FailedConditions([&] { empty->ScrollSelection(SD::ScrollOperation_Next); }), "Head");
    std::string opened = FailedConditions([&] { delete empty->CreateLoadedDropdownList(); });
    EXPECT_EQ(opened, "IsMember (CurrentSelection)");
    root.DeleteChildren();
}

TEST(KVF_StringListDropdown, TheTextIsSizedByTheWidthRule) {
    EnsureFrameworkInitialized();
    E reference(E::LineMode_SingleLine);
    const auto widthOf = [&](auto setSize) {
        FocusRoot root;
        auto *probe = new KVF_DropdownControl_TextPermanentGlyph;
        root.AddChild(probe);
        setSize(probe);
        probe->UpdateDesiredSize();
        return probe->GetDesiredSize().Natural.x;
    };
    const struct {
        long width;
        std::vector<const char *> elements;
        std::function<void(E *)> expected;
    } cases[] = {
        {SD::Width_WidestElement,
         {"Ash", "Sycamore", "Elm"},
         [](E *e) { e->SetFixedSize("Sycamore", 1, E::HorizontallyFixed, E::VerticallyFixed); }},
        {SD::Width_WidestElement,
         {},
         [](E *e) { e->SetFixedSize(20, 1, E::HorizontallyFixed, E::VerticallyFixed); }},
        {7,
         {"A very long choice indeed"},
         [](E *e) { e->SetFixedSize(7, 1, E::HorizontallyFixed, E::VerticallyFixed); }},
    };
    for (const auto &c : cases) {
        FocusRoot root;
        auto *d = new SD(c.width);
        root.AddChild(d);
        for (const char *t : c.elements)
            d->AddElement(t);
        d->UpdateDesiredSize();
        SCOPED_TRACE(c.width);
        EXPECT_EQ(d->GetTextEditGlyph()->GetDesiredSize().Natural.x, widthOf(c.expected));
    }
    FocusRoot root;
    auto *sample = new SD(KV_String("Runway 27R"));
    root.AddChild(sample);
    sample->AddElement("A much longer element than the sample");
    sample->UpdateDesiredSize();
    EXPECT_EQ(sample->GetTextEditGlyph()->GetDesiredSize().Natural.x, widthOf([](E *e) {
                  e->SetFixedSize("Runway 27R", 1, E::HorizontallyFixed, E::VerticallyFixed);
              }));
}

TEST(KVF_StringListDropdown, FirstLettersStepAndWrapAndOtherKeysChangeNothing) {
    RUN_IN_A_FRESH_PROCESS();
    const std::vector<std::string> states =
        Play({KeepGoing, Type('A'), Type('A'), Type('B'), Type('X'), Type('3')});
    EXPECT_EQ(Joined(states),
              "Apple/Apple[] Avocado/Avocado[change] Apple/Apple[change] Banana/Banana[change] "
              "Banana/Banana[] Banana/Banana[]");
}

TEST(KVF_StringListDropdown, UpDownAndTheWheelStepWithoutWrappingAndNotifyAtOnce) {
    RUN_IN_A_FRESH_PROCESS();
    const std::vector<std::string> states =
        Play({Type(VK_UP), Type(VK_DOWN), Type(VK_DOWN), Type(VK_DOWN), Wheel(240), Wheel(-120)});
    EXPECT_EQ(Joined(states), "Apple/Apple[] Avocado/Avocado[change] Banana/Banana[change] Banana/Banana[] "
                              "Avocado/Avocado[change] Banana/Banana[change]");
}

TEST(KVF_StringListDropdown, TheOpenListShowsArrowedValuesAtOnceAndEscapeRestoresSilently) {
    RUN_IN_A_FRESH_PROCESS();
    const std::vector<std::string> states =
        Play({Type(VK_SPACE), Type(VK_DOWN), Type(VK_DOWN), Type(VK_ESCAPE), Type(VK_SPACE), Type('B'),
              Type(VK_RETURN)});
    EXPECT_EQ(Joined(states), "Apple/Apple/open[] Avocado/Avocado/open[] Banana/Banana/open[] Apple/Apple[] "
                              "Apple/Apple/open[] Banana/Banana/open[change] Banana/Banana[change]");
}

namespace {

// A string dropdown that asks for the focus indicator around its text.
class FramedDropdown : public SD {
public:
    using SD::SD;
    bool Cust_ShowFocusIndicatorWithBorderAroundPermanentGlyph() const override { return Framed; }
    bool Framed = false;
};

// Draws the dropdown, its text on the focus path or not, and answers the canvas.
std::unique_ptr<BitmapCanvas> DrawDropdown(FramedDropdown &d, FocusRoot &root, bool focused) {
    root.LayoutChild(&d, KVF_Rectangle(0, 0, 120, 22));
    if (focused)
        d.GetPermanentGlyph()->PutOnFocusPath();
    else
        d.GetPermanentGlyph()->RemoveFromFocusPath();
    auto canvas = std::make_unique<BitmapCanvas>(120, 22, focused);
    canvas->Canvas.SetKeyboardNavigationIndicators(KVF_Canvas::ShowFocusIndicators);
    d.Draw(canvas->Canvas);
    return canvas;
}

} // namespace

TEST(KVF_StringListDropdown, TheReadOnlyTextIsHighlightedOnTheFocusPathAndFramedWhenAskedFor) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *d = new FramedDropdown(10);
    root.AddChild(d);
    d->AddElement("North");
    d->UpdateDesiredSize();
    auto plain = DrawDropdown(*d, root, false);
    const KVF_Rectangle text = d->GetPermanentGlyph()->GetBoundingBox();
    const int x = text.x + text.width - 3, y = text.y + text.height / 2;
    EXPECT_EQ(plain->At(x, y), KVF_GetColorMetric(KVF_ColorMetric_ControlBackground));
    auto focused = DrawDropdown(*d, root, true);
    EXPECT_EQ(focused->At(x, y), KVF_GetColorMetric(KVF_ColorMetric_SelectionBackground));

    d->Framed = true;
    auto framed = DrawDropdown(*d, root, true);
    int changed = 0;
    for (int i = text.x; i < text.x + text.width; ++i)
        changed += !(framed->At(i, text.y) == focused->At(i, text.y));
    EXPECT_GT(changed, text.width / 3);
    root.DeleteChildren();
}

// A box already sized for short choices takes the width of longer ones given later, at the next
// layout, whichever way they come: the box holds the widest text and the arrow beside it.
TEST(KVF_StringListDropdown, ChoicesGivenAfterALayoutWidenTheBoxToTheWidestTextAndArrow) {
    EnsureFrameworkInitialized();
    const struct {
        const char *name;
        std::function<void(SD *)> change;
        const char *widest;
    } cases[] = {
        {"set",
         [](SD *d) {
             KV_List<KV_String> names;
             d->SetElements(Values(names, {"HUSH HOUSE", "J-85 TURBOJET", "RT-220 TURBOFAN"}));
         },
         "RT-220 TURBOFAN"},
        {"added", [](SD *d) { d->AddElement("J-85 TURBOJET"); }, "J-85 TURBOJET"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FocusRoot root;
        auto *d = new SD(SD::Width_WidestElement);
        root.AddChild(d);
        d->AddElement("HUSH HOUSE");
        root.UpdateDesiredSize();
        const KVF_Coordinate before = d->GetDesiredSize().Natural.x;

        c.change(d);
        root.UpdateDesiredSize();
        E *edit = d->GetTextEditGlyph();
        const KVF_Coordinate text = edit->ComputeTextSize(c.widest).x;
        const KVF_Coordinate arrow = d->GetButtonGlyph()->GetDesiredSize().Natural.x;
        EXPECT_GT(arrow, 0);
        EXPECT_GE(edit->GetDesiredSize().Natural.x, text);
        EXPECT_GE(d->GetDesiredSize().Natural.x, text + arrow);
        EXPECT_GT(d->GetDesiredSize().Natural.x, before);

        // Laid out at its natural width, the text's column holds the widest text beside the arrow.
        const KVF_Glyph::GlyphSizeRequest &size = d->GetDesiredSize();
        root.LayoutChild(d, KVF_Rectangle(0, 0, size.Natural.x, size.Natural.y));
        EXPECT_GE(edit->GetBoundingBox().width, text);
        EXPECT_LE(edit->GetBoundingBox().x + edit->GetBoundingBox().width,
                  d->GetButtonGlyph()->GetBoundingBox().x);
        root.DeleteChildren();
    }
}
