// The form binding on a small record: what Load shows and Save takes for each kind of control,
// that Copy takes every declared member and no other whether or not the controls are built, that
// conversions and fields of several members go both ways, that validation names the first field
// that fails, and that a user's change reaches the subscriptions of its own control only.

#include "KVF_FormBinding.h"

#include "KVFControlTestSupport.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Takes a form binding through its whole cycle: fields are declared on the form, controls are
// attached to them later, and Load, Save, Copy, FindProblem and Deliver then work on what was
// declared. Page declares its fields while it is constructed and attaches controls only in Build,
// so a test can also use fields that have no control. Sample fills a record with values that all
// differ from a default one, so a member that fails to travel shows up as a mismatch. Placed puts
// a control into a focused glyph tree, where a key press produces a real change notification.
enum class Shape : int32_t { Round = 0, Square = 1, Star = 2 };

// Holds a member that Record inherits, so a field is also bound through a pointer to a member of a
// base class.
struct Base {
    bool Visible = false;
};
struct Record : Base {
    KV_String Name;
    int32_t Count = 0;
    double Width = 0;
    KVR_Color Color = KVR_Black;
    KV_FileName File;
    Shape Kind = Shape::Round;
    bool Outline = false;
    bool Fill = false;
    // Edited by no field: Copy must leave it.
    int32_t Untouched = 0;
};

using Form = KVF_FormBinding<Record>;
using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// Every kind of field on the record; the controls are attached by Build and owned by the fixture.
struct Page {
    // Must stay the first member: members are initialized in declaration order, and each reference
    // below comes from a call on this form. The order of those calls is also the order in which
    // FindProblem looks at the fields.
    Form form;
    Form::Field<KVF_TextEditGlyph> &name = form.Bind<KVF_TextEditGlyph>(&Record::Name);
    Form::Field<KVF_IntegerInputGlyph> &count = form.Bind<KVF_IntegerInputGlyph>(&Record::Count);
    Form::Field<KVF_FloatInputGlyph> &width = form.Bind<KVF_FloatInputGlyph>(&Record::Width);
    Form::Field<KVF_CheckBoxGlyph> &visible = form.Bind<KVF_CheckBoxGlyph>(&Base::Visible);
    Form::Field<KVF_ColorInputGlyph> &color = form.Bind<KVF_ColorInputGlyph>(&Record::Color);
    Form::Field<KVF_FileNameInputGlyph> &file = form.Bind<KVF_FileNameInputGlyph>(&Record::File);
    // The dropdown knows positions, the record an enum. Plain casts are enough because the values
    // of Shape run from 0 in the order Build adds the texts, so Star is 2 and selects "star".
    Form::Field<Dropdown> &kind = form.BindIndex<Dropdown>(
        &Record::Kind, [](Shape s) { return static_cast<long>(s); }, [](long i) { return Shape(i); });
    // The two area flags as one alternative: outline, fill, both.
    Form::Field<KVF_ExclusiveAlternativeControlGroupGlyph> &areas =
        form.BindWith<KVF_ExclusiveAlternativeControlGroupGlyph>(
            [](const Record &r, KVF_ExclusiveAlternativeControlGroupGlyph &g) {
                // Fill alone gives 1, both flags give 2, and a missing fill gives 0 whether or not
                // Outline is set.
                g.SetValue(r.Fill ? (r.Outline ? 2 : 1) : 0);
            },
            [](const KVF_ExclusiveAlternativeControlGroupGlyph &g, Record &r) {
                // The inverse mapping: 0 saves outline only, 1 fill only, 2 both. No alternative
                // saves both flags as false.
                r.Outline = g.GetValue() != 1;
                r.Fill = g.GetValue() != 0;
            },
            [](const Record &from, Record &to) {
                // Copies the flags directly instead of by way of an alternative, so it needs no
                // control and carries a record with neither flag set over unchanged.
                to.Outline = from.Outline;
                to.Fill = from.Fill;
            });

    // As the last member it is destroyed first, so the controls are gone before the form is.
    std::vector<std::unique_ptr<KVF_Glyph>> owned;
    // Returns the pointer with its concrete type, which the vector of base pointers would lose, so
    // the call can sit inside Attach.
    template <class C> C *Own(C *control) {
        owned.emplace_back(control);
        return control;
    }
    void Build() {
        name.Attach(Own(new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine)));
        // The clamping test relies on the limits 0 to 10 here and 0.5 to 20 on the next line.
        count.Attach(Own(new KVF_IntegerInputGlyph(0, 0, 10, 3)));
        width.Attach(Own(new KVF_FloatInputGlyph(1, 4, 0.5, 20, 0)));
        visible.Attach(Own(new KVF_CheckBoxGlyph("Visible")));
        color.Attach(Own(new KVF_ColorInputGlyph(KVR_Black)));
        file.Attach(Own(new KVF_FileNameInputGlyph(KV_FileName())));
        auto *dropdown = kind.Attach(Own(new Dropdown(Dropdown::Width_WidestElement)));
        for (const char *text : {"round", "square", "star"})
            dropdown->AddElement(text);
        auto *group = areas.Attach(Own(new KVF_ExclusiveAlternativeControlGroupGlyph));
        // The order fixes the numbers 0, 1 and 2 that the conversions of the areas field use.
        for (const char *text : {"outline", "fill", "both"})
            group->AddToBottom(text, nullptr,
                               KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    }
};

// The control laid out and focused in a recorder that hands the notifications reaching it on.
struct Placed {
    // The control joins the tree before the root is initialized, and is laid out before it takes
    // the focus.
    explicit Placed(KVF_ControlGlyph *control) {
        root.AddChild(recorder);
        recorder->Add(control, KVF_Rectangle(10, 10, 120, 24));
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
        control->PutOnFocusPath();
    }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
};

Record Sample() {
    Record r;
    r.Visible = true;
    r.Name = "Runway 09";
    r.Count = 7;
    r.Width = 2.5;
    r.Color = KVR_Color(10, 20, 30);
    r.File = KV_FileName("/data/map.shp");
    r.Kind = Shape::Star;
    r.Outline = true;
    r.Fill = true;
    // No field declares this member, so a 42 turning up in another record means too much was
    // carried over.
    r.Untouched = 42;
    return r;
}

class KVF_FormBindingTest : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

TEST_F(KVF_FormBindingTest, LoadShowsEveryFieldAndSaveTakesItBack) {
    Page page;
    page.Build();
    const Record shown = Sample();
    page.form.Load(shown);
    EXPECT_EQ(Str(page.name->GetText()), "Runway 09");
    EXPECT_EQ(page.count->GetValue(), 7);
    EXPECT_DOUBLE_EQ(page.width->GetValue(), 2.5);
    EXPECT_TRUE(page.visible->IsChecked());
    EXPECT_EQ(page.color->GetValue(), KVR_Color(10, 20, 30));
    EXPECT_EQ(Str(page.file->GetValue().GetPathName()), "/data/map.shp");
    EXPECT_EQ(page.kind->GetValueByIndex(), 2);
    EXPECT_EQ(page.areas->GetValue(), 2);

    // Starts from defaults, so the values expected below can only have come from the controls.
    Record saved;
    page.form.Save(saved);
    EXPECT_TRUE(saved.Visible);
    EXPECT_EQ(Str(saved.Name), "Runway 09");
    EXPECT_EQ(saved.Count, 7);
    EXPECT_DOUBLE_EQ(saved.Width, 2.5);
    EXPECT_EQ(saved.Color, KVR_Color(10, 20, 30));
    EXPECT_EQ(Str(saved.File.GetPathName()), "/data/map.shp");
    EXPECT_EQ(saved.Kind, Shape::Star);
    EXPECT_TRUE(saved.Outline);
    EXPECT_TRUE(saved.Fill);
    EXPECT_EQ(saved.Untouched, 0) << "a member no field declares is not saved";
}

TEST_F(KVF_FormBindingTest, TheAlternativesOfAFieldOfTwoMembersGoBothWays) {
    struct Case {
        bool outline, fill;
        int32_t shown;
        // Only the outline flag needs an expected value of its own; the fill flag comes back as it
        // was loaded in all four cases.
        bool savedOutline;
    };
    // Without a fill the areas are outlined whatever the outline flag said.
    const Case cases[] = {
        {true, false, 0, true}, {false, false, 0, true}, {false, true, 1, false}, {true, true, 2, true}};
    for (const Case &c : cases) {
        Page page;
        page.Build();
        Record r;
        r.Outline = c.outline;
        r.Fill = c.fill;
        page.form.Load(r);
        EXPECT_EQ(page.areas->GetValue(), c.shown) << c.outline << c.fill;
        Record back;
        page.form.Save(back);
        EXPECT_EQ(back.Outline, c.savedOutline) << c.outline << c.fill;
        EXPECT_EQ(back.Fill, c.fill) << c.outline << c.fill;
    }
}

TEST_F(KVF_FormBindingTest, NumbersOutsideTheLimitsShowClampedAndTheRecordKeepsThemUntilSaved) {
    struct Case {
        int32_t count;
        double width;
        int32_t shownCount;
        double shownWidth;
    };
    // Below both limits, above both, then exactly on the upper and the lower ones, which are
    // themselves allowed.
    const Case cases[] = {{-3, 0.1, 0, 0.5}, {11, 99, 10, 20}, {10, 20, 10, 20}, {0, 0.5, 0, 0.5}};
    for (const Case &c : cases) {
        Page page;
        page.Build();
        Record r;
        r.Count = c.count;
        r.Width = c.width;
        page.form.Load(r);
        EXPECT_EQ(page.count->GetValue(), c.shownCount) << c.count;
        EXPECT_DOUBLE_EQ(page.width->GetValue(), c.shownWidth) << c.width;
        // Clamping happens in the control alone: for a count of 11 it shows 10 while the record
        // still holds 11.
        EXPECT_EQ(r.Count, c.count);
    }
}

TEST_F(KVF_FormBindingTest, CopyTakesEveryDeclaredMemberAndNoOtherBuiltOrNot) {
    for (bool built : {false, true}) {
        Page page;
        if (built)
            page.Build();
        Record to;
        // 5 differs from both the default 0 and the sample's 42, so resetting the member is
        // noticed as well as copying it.
        to.Untouched = 5;
        page.form.Copy(Sample(), to);
        EXPECT_TRUE(to.Visible) << built;
        EXPECT_EQ(Str(to.Name), "Runway 09") << built;
        EXPECT_EQ(to.Count, 7) << built;
        EXPECT_EQ(to.Kind, Shape::Star) << built;
        EXPECT_TRUE(to.Outline && to.Fill) << built;
        EXPECT_EQ(to.Untouched, 5) << built;
    }
}

TEST_F(KVF_FormBindingTest, FieldsWithoutAControlAreNeitherLoadedNorSaved) {
    Page page;
    page.count.Attach(page.Own(new KVF_IntegerInputGlyph(0, 0, 10, 3)));
    page.form.Load(Sample());
    EXPECT_EQ(page.count->GetValue(), 7);
    EXPECT_FALSE(page.name);
    Record saved;
    // Would be overwritten if Save wrote a field that has no control to read from.
    saved.Name = "kept";
    page.form.Save(saved);
    EXPECT_EQ(saved.Count, 7);
    EXPECT_EQ(Str(saved.Name), "kept");
}

TEST_F(KVF_FormBindingTest, KeptMembersAreCopiedOnly) {
    Form form;
    form.Keep(&Record::Untouched);
    Record from;
    from.Untouched = 9;
    from.Count = 3;
    Record to;
    form.Copy(from, to);
    EXPECT_EQ(to.Untouched, 9);
    EXPECT_EQ(to.Count, 0);
    // A kept member has no control, so Save finds nothing to take and the copied 9 stays.
    form.Save(to);
    EXPECT_EQ(to.Untouched, 9);
}

TEST_F(KVF_FormBindingTest, ValidationNamesTheFirstFailingFieldInDeclarationOrder) {
    Page page;
    page.Build();
    // An empty result means the control passes; other text becomes the problem's Message, under
    // the title given first.
    page.name.Check("Name required", [](const KVF_TextEditGlyph &e) {
        return e.GetText().IsEmpty() ? KV_String("Give the layer a name.") : KV_String();
    });
    page.count.Check("Too few", [](const KVF_IntegerInputGlyph &i) {
        return i.GetValue() < 2 ? KV_String("At least two.") : KV_String();
    });
    Record r = Sample();
    page.form.Load(r);
    EXPECT_FALSE(page.form.FindProblem());

    // 1 lies within the input's own limits of 0 to 10, so it is shown unclamped and only the check
    // refuses it.
    r.Count = 1;
    page.form.Load(r);
    auto problem = page.form.FindProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(Str(problem->Title), "Too few");
    EXPECT_EQ(Str(problem->Message), "At least two.");
    EXPECT_EQ(problem->Control, page.count.Get());

    // Count is still 1, so both checks now fail. The checks read the controls, which is why the
    // record is loaded again before each search.
    r.Name = KV_String();
    page.form.Load(r);
    problem = page.form.FindProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(Str(problem->Title), "Name required") << "the earlier field is named first";
    EXPECT_EQ(problem->Control, page.name.Get());
}

TEST_F(KVF_FormBindingTest, AUsersChangeReachesTheSubscriptionsOfItsOwnControl) {
    Form form;
    auto &count = form.Bind<KVF_IntegerInputGlyph>(&Record::Count);
    auto &width = form.Bind<KVF_FloatInputGlyph>(&Record::Width);
    std::vector<std::string> heard;
    // Subscribed before the controls exist, as a page does when it declares its fields.
    count.OnChange(
        [&](KVF_IntegerInputGlyph &c) { heard.push_back("count " + std::to_string(c.GetValue())); });
    width.OnChange([&](KVF_FloatInputGlyph &) { heard.push_back("width"); });
    count.OnChange([&](KVF_IntegerInputGlyph &) { heard.push_back("count again"); });

    auto *input = count.Attach(new KVF_IntegerInputGlyph(1, 0, 100, 3));
    Placed f(input);
    // The form hears of a change only through Deliver, so the recorder has to pass each
    // notification on.
    f.recorder->OnNotification = [&](KVF_NotificationMessage &m) { form.Deliver(m); };
    input->SetValue(4);
    EXPECT_TRUE(heard.empty()) << "the program's own values never notify";
    // With the caret behind the 4, typing 2 makes 42, which is within the limit of 100.
    input->MoveCaretToEndOfLine();
    KVF_DownKeyMessage key('2', false, false, false);
    input->HandleKey(key, false);
    input->HandleKey(key, true);
    // The two HandleKey calls together amount to one change, heard by both count subscriptions in
    // the order they were made and not by the one on width.
    EXPECT_EQ(Joined(heard), "count 42 count again");

    // Another control's change, and a notification that is no change, reach none of them.
    heard.clear();
    // Never attached to the form, so Deliver matches its change to no field and returns false.
    KVF_FloatInputGlyph other(1, 4, 0, 10, 0);
    KVF_ControlChangeNotificationMessage foreign(&other);
    EXPECT_FALSE(form.Deliver(foreign));
    KVF_NotificationMessage plain;
    EXPECT_FALSE(form.Deliver(plain));
    EXPECT_TRUE(heard.empty());
}

} // namespace
