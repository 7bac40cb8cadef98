// The row builder on a small record edited through getters and setters, a data member and a field
// descriptor: the rows it lays out and in which order, what Load shows and Save takes, that an
// input's limit message names the row it refuses, that Copy takes every row's field built or not,
// that visibility rules leave rows out and tell when the page must be built again, and that a
// change notification reloads the changed rows and leaves the user's edits in the others.

#include "KVF_FormRows.h"

#include "KVFControlTestSupport.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Method : int32_t { Reference = 0, Manual = 1 };

class Style {
public:
    const KVR_Color &GetColor() const { return Color; }
    void SetColor(const KVR_Color &color) { Color = color; }
    double GetWidth() const { return Width; }
    void SetWidth(double width) { Width = width; }
    Method GetMethod() const { return MethodOf; }
    void SetMethod(Method method) { MethodOf = method; }

    bool Label = false;
    int32_t Count = 0;
    KV_String Name;
    // Edited by no row: Copy must leave it.
    int32_t Untouched = 0;

private:
    KVR_Color Color = KVR_Black;
    double Width = 0;
    Method MethodOf = Method::Reference;
};

// A field descriptor of the kind record field lists carry.
struct CountDescriptor {
    int32_t Get(const Style &s) const { return s.Count; }
    void Set(Style &s, int32_t v) const { s.Count = v; }
};

// What the layout was handed, one line per row, the controls owned by the test.
struct RecordingLayout : KVF_FormRowLayout {
    std::vector<std::string> Lines;
    // Each row's hidden state as the layout was told it, by line.
    std::map<size_t, bool> HiddenLines;
    std::function<void(bool)> NextRowHider() override {
        const size_t line = Lines.size();
        return [this, line](bool hidden) { HiddenLines[line] = hidden; };
    }
    std::vector<std::unique_ptr<KVF_Glyph>> Owned;
    void AddRow(const Placing &row, KVF_Glyph *control) override {
        std::string line = Str(row.Label);
        if (!row.Unit.IsEmpty())
            line += " [" + Str(row.Unit) + (row.Placement == UnitPlacement::Trailing ? "] trailing" : "]");
        Lines.push_back(line + (row.LabelAtTop ? " (top)" : ""));
        Owned.emplace_back(control);
    }
    void AddSpace() override { Lines.push_back("-"); }
    void AddSection(const KV_String &label) override { Lines.push_back("# " + Str(label)); }
};

bool IsManual(const Style &s) {
    return s.GetMethod() == Method::Manual;
}

struct Page {
    using Rows = KVF_FormRows<Style>;
    Rows rows;
    Rows::Row<KVF_ColorRow> &color = rows.Add("Color", KVF_ColorRow(), &Style::GetColor, &Style::SetColor);
    Rows::Row<KVF_FloatRow> &width =
        rows.Add("Width", KVF_FloatRow(0.2, 6, 0.0, 100.0), &Style::GetWidth, &Style::SetWidth).Unit("  mm");
    Rows::Row<KVF_ChoiceRow> &method =
        rows.Add("Method", KVF_ChoiceRow({"Reference", "Manual"}), &Style::GetMethod, &Style::SetMethod);
    Rows::Row<KVF_IntegerRow> &count = [this]() -> auto & {
        rows.Space();
        rows.Section("Manual", IsManual);
        return rows.Add("Count", KVF_IntegerRow(1, 0, 10, 3), KVF_FieldOf<Style>(CountDescriptor()))
            .Unit("secondary", KVF_FormRowLayout::UnitPlacement::Trailing)
            .ShowWhen(IsManual);
    }
    ();
    Rows::Row<KVF_CheckRow> &label = rows.Add("Label", KVF_CheckRow(), &Style::Label);
    Rows::Row<KVF_TextRow> &name = rows.Add("Name", KVF_TextRow(8), &Style::Name);
    RecordingLayout layout;
};

Style Sample() {
    Style s;
    s.SetColor(KVR_Color(10, 20, 30));
    s.SetWidth(2.5);
    s.SetMethod(Method::Manual);
    s.Count = 7;
    s.Label = true;
    s.Name = "Pad 1";
    s.Untouched = 42;
    return s;
}

class KVF_FormRowsTest : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

TEST_F(KVF_FormRowsTest, BuildLaysOutTheRowsInOrderAndLeavesOutThoseWhoseRuleFails) {
    struct Case {
        Method method;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {Method::Manual,
         {"Color", "Width [  mm]", "Method", "-", "# Manual", "Count [secondary] trailing", "Label", "Name"}},
        {Method::Reference, {"Color", "Width [  mm]", "Method", "-", "Label", "Name"}},
    };
    for (const Case &c : cases) {
        Page page;
        Style s = Sample();
        s.SetMethod(c.method);
        page.rows.Build(page.layout, s);
        EXPECT_EQ(page.layout.Lines, c.lines);
        EXPECT_EQ(bool(page.count), c.method == Method::Manual);
        EXPECT_EQ(page.name->GetMaxNumCharacters(), 8);
    }
}

// The method as two alternatives, the count the client of the second, as a row inside a row.
TEST_F(KVF_FormRowsTest, ARowWithinAnotherIsMadeLoadedAndSavedButLaidOutByItsHost) {
    using Group = KVF_ExclusiveAlternativeControlGroupGlyph;
    KVF_FormRows<Style> rows;
    auto &count = rows.Add("Count", KVF_IntegerRow(0, 0, 10, 3), &Style::Count).Within();
    auto &method =
        rows.Add("Method", KVF_CustomRow<Group>([&count] {
                     auto *group = new Group;
                     group->AddToBottom("Reference", nullptr, Group::ClientPlacement_Below);
                     group->AddToBottom("Manual", count.Get(), Group::ClientPlacement_Below);
                     return group;
                 }),
                 KVF_RowField<Style, int32_t>{[](const Style &s) { return int32_t(s.GetMethod()); },
                                              [](Style &s, const int32_t &v) { s.SetMethod(Method(v)); }})
            .LabelAtTop();
    std::vector<std::string> placed;
    rows.Place([&](KVF_FormRowLayout &) { placed.push_back("own piece"); });
    RecordingLayout layout;
    rows.Build(layout, Sample());
    EXPECT_EQ(layout.Lines, std::vector<std::string>{"Method (top)"});
    EXPECT_EQ(placed, std::vector<std::string>{"own piece"});
    ASSERT_TRUE(count);

    rows.Load(Sample());
    EXPECT_EQ(method->GetValue(), 1);
    EXPECT_EQ(count->GetValue(), 7);
    count->SetValue(2);
    method->SetValue(0);
    Style saved;
    rows.Save(saved);
    EXPECT_EQ(saved.Count, 2);
    EXPECT_EQ(saved.GetMethod(), Method::Reference);
}

TEST_F(KVF_FormRowsTest, LoadShowsEveryRowAndSaveTakesItBack) {
    Page page;
    page.rows.Build(page.layout, Sample());
    page.rows.Load(Sample());
    EXPECT_EQ(page.color->GetValue(), KVR_Color(10, 20, 30));
    EXPECT_DOUBLE_EQ(page.width->GetValue(), 2.5);
    EXPECT_EQ(page.method->GetValueByIndex(), 1);
    EXPECT_EQ(page.count->GetValue(), 7);
    EXPECT_TRUE(page.label->GetValue());
    EXPECT_EQ(Str(page.name->GetText()), "Pad 1");

    page.color->SetValue(KVR_Color(1, 2, 3));
    page.width->SetValue(0.5);
    page.method->SetValueByIndex(0);
    page.count->SetValue(3);
    page.label->SetValue(false);
    page.name->SetValue("Pad 2");
    // The count row is saved into a record whose method is manual.
    Style saved;
    saved.SetMethod(Method::Manual);
    page.rows.Save(saved);
    EXPECT_EQ(saved.GetColor(), KVR_Color(1, 2, 3));
    EXPECT_DOUBLE_EQ(saved.GetWidth(), 0.5);
    EXPECT_EQ(saved.GetMethod(), Method::Reference);
    EXPECT_EQ(saved.Count, 3);
    EXPECT_FALSE(saved.Label);
    EXPECT_EQ(Str(saved.Name), "Pad 2");
    EXPECT_EQ(saved.Untouched, 0);
}

// A stored number beyond its input's limits is shown as stored and kept while the user leaves it;
// once typed it is refused with the input's message, naming the first row in order.
TEST_F(KVF_FormRowsTest, AStoredNumberOutsideTheLimitsIsShownKeptAndRefusedOnceTyped) {
    Page page;
    Style s = Sample();
    page.rows.Build(page.layout, s);
    page.rows.Load(s);
    EXPECT_FALSE(page.rows.FindProblem());

    s.Count = 12;
    s.SetWidth(150);
    page.rows.Load(s);
    EXPECT_EQ(Str(page.count->GetText()), "12") << "shown as stored, not clamped";
    EXPECT_FALSE(page.rows.FindProblem()) << "untouched stored values stand";
    Style saved = Sample();
    page.rows.Save(saved);
    EXPECT_EQ(saved.Count, 12) << "and are saved back as stored";
    EXPECT_EQ(saved.GetWidth(), 150);

    page.count->SetSelection(0, page.count->GetText().GetLength());
    page.count->SetSelectionText("12", false);
    page.width->SetSelection(0, page.width->GetText().GetLength());
    page.width->SetSelectionText("150", false);
    auto problem = page.rows.FindProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Control, page.width.Get()) << "the first row in order is named";

    s.SetWidth(1);
    page.rows.Load(s);
    page.count->SetSelection(0, page.count->GetText().GetLength());
    page.count->SetSelectionText("12", false);
    problem = page.rows.FindProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(Str(problem->Title), "Integer out of range");
    EXPECT_NE(Str(problem->Message).find("between 0 and 10"), std::string::npos) << Str(problem->Message);
    EXPECT_EQ(problem->Control, page.count.Get());

    // A row's own check follows the input's.
    s.Count = 5;
    page.rows.Load(s);
    page.name.Check("Name required", [](const KVF_TextEditGlyph &e) {
        return e.GetText().IsEmpty() ? KV_String("Give it a name.") : KV_String();
    });
    page.name->SetValue("");
    problem = page.rows.FindProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(Str(problem->Message), "Give it a name.");
}

TEST_F(KVF_FormRowsTest, CopyTakesEveryRowsFieldBuiltOrHiddenAndNoOther) {
    for (bool built : {false, true}) {
        Page page;
        Style reference = Sample();
        reference.SetMethod(Method::Reference);
        if (built)
            page.rows.Build(page.layout, reference);
        Style to;
        to.Untouched = 5;
        page.rows.Copy(Sample(), to);
        EXPECT_EQ(to.GetColor(), KVR_Color(10, 20, 30)) << built;
        EXPECT_DOUBLE_EQ(to.GetWidth(), 2.5) << built;
        EXPECT_EQ(to.GetMethod(), Method::Manual) << built;
        EXPECT_EQ(to.Count, 7) << "a hidden row is copied all the same";
        EXPECT_TRUE(to.Label) << built;
        EXPECT_EQ(Str(to.Name), "Pad 1") << built;
        EXPECT_EQ(to.Untouched, 5) << built;
    }
}

TEST_F(KVF_FormRowsTest, HiddenRowsAreNeitherLoadedNorSavedAndARuleThatTurnsAsksForARebuild) {
    Page page;
    Style s = Sample();
    s.SetMethod(Method::Reference);
    page.rows.Build(page.layout, s);
    page.rows.Load(s);
    Style saved;
    saved.Count = 9;
    page.rows.Save(saved);
    EXPECT_EQ(saved.Count, 9) << "the hidden count row saves nothing";
    EXPECT_FALSE(page.rows.NeedsRebuild(s));
    s.SetMethod(Method::Manual);
    EXPECT_TRUE(page.rows.NeedsRebuild(s));
}

TEST_F(KVF_FormRowsTest, ABuiltRowWhoseRuleNoLongerHoldsKeepsTheStoredValue) {
    Page page;
    Style s = Sample();
    page.rows.Build(page.layout, s);
    page.rows.Load(s);
    page.count->SetValue(1);
    page.method->SetValueByIndex(0);
    s.SetMethod(Method::Reference);
    page.rows.Save(s);
    EXPECT_EQ(s.Count, 7) << "the count row is not saved while the method is not manual";
    s.Count = 9;
    page.rows.Load(s);
    EXPECT_EQ(page.count->GetValue(), 1);
}

// The flags hidden while the method shown on the page (saved or not) is the reference: the rows
// stay built and saved, and the layout hears of a row only when its state changes.
TEST_F(KVF_FormRowsTest, HiddenRowsFollowThePagesControlsAndAreStillSaved) {
    struct Flags {
        int32_t Method = 0;
        bool A = false, B = false;
    };
    KVF_FormRows<Flags> rows;
    auto &method = rows.Add("Method", KVF_ChoiceRow({"Reference", "Manual"}), &Flags::Method);
    const auto reference = [&method] { return method->GetValueByIndex() == 0; };
    rows.Section("Advanced").HideWhen(reference);
    auto &flags = rows.Add("Flags", KVF_CheckListRow({"a", "b"}),
                           KVF_RowField<Flags, std::vector<bool>>{[](const Flags &f) {
                                                                      return std::vector<bool>{f.A, f.B};
                                                                  },
                                                                  [](Flags &f, const std::vector<bool> &v) {
                                                                      f.A = v.at(0);
                                                                      f.B = v.at(1);
                                                                  }})
                      .HideWhen(reference);
    RecordingLayout layout;
    Flags record;
    record.B = true;
    rows.Build(layout, record);
    rows.Load(record);
    EXPECT_EQ(layout.Lines, (std::vector<std::string>{"Method", "# Advanced", "Flags"}));
    EXPECT_FALSE(flags->GetValue(0));
    EXPECT_TRUE(flags->GetValue(1));

    rows.UpdateHiddenRows();
    EXPECT_EQ(layout.HiddenLines, (std::map<size_t, bool>{{1, true}, {2, true}}));
    layout.HiddenLines.clear();
    rows.UpdateHiddenRows();
    EXPECT_TRUE(layout.HiddenLines.empty()) << "no change, no call";
    method->SetValueByIndex(1);
    rows.UpdateHiddenRows();
    EXPECT_EQ(layout.HiddenLines, (std::map<size_t, bool>{{1, false}, {2, false}}));

    method->SetValueByIndex(0);
    rows.UpdateHiddenRows();
    flags->SetValue(true, 0);
    Flags saved;
    rows.Save(saved);
    EXPECT_TRUE(saved.A && saved.B) << "a hidden row is saved";
}

TEST_F(KVF_FormRowsTest, AChangeNotificationReloadsTheChangedRowsOnly) {
    Page page;
    KVF_RecordChanges<Style> changes;
    page.rows.FollowChanges(changes);
    Style s = Sample();
    page.rows.Build(page.layout, s);
    page.rows.Load(s);

    // The user is typing a name when the record's colour and count change elsewhere.
    page.name->SetValue("typed");
    s.SetColor(KVR_Color(200, 100, 0));
    s.Count = 4;
    changes.Notify(s);
    EXPECT_EQ(page.color->GetValue(), KVR_Color(200, 100, 0));
    EXPECT_EQ(page.count->GetValue(), 4);
    EXPECT_EQ(Str(page.name->GetText()), "typed") << "an unchanged field keeps the user's edit";
    EXPECT_EQ(page.rows.Refresh(s), 0) << "nothing changed since";

    // A saved row counts as showing what it took.
    page.rows.Save(s);
    EXPECT_EQ(page.rows.Refresh(s), 0);
    s.Name = "renamed";
    EXPECT_EQ(page.rows.Refresh(s), 1);
    EXPECT_EQ(Str(page.name->GetText()), "renamed");
}

TEST_F(KVF_FormRowsTest, RowsThatGoEndTheirSubscription) {
    KVF_RecordChanges<Style> changes;
    int heard = 0;
    auto kept = changes.Subscribe([&](const Style &) { ++heard; });
    {
        Page page;
        page.rows.FollowChanges(changes);
        page.rows.Build(page.layout, Sample());
    }
    changes.Notify(Sample());
    EXPECT_EQ(heard, 1);
}

} // namespace

// The row that edits what changed between two records: the first built row whose field differs,
// none for a field no row edits, for a row the rule left out, or for records alike.
TEST_F(KVF_FormRowsTest, TheRowShowingAChangeIsTheOneWhoseFieldDiffers) {
    Page page;
    Style built = Sample();
    built.SetMethod(Method::Reference);
    page.rows.Build(page.layout, built);
    const struct {
        const char *What;
        std::function<void(Style &)> Change;
        std::function<KVF_Glyph *()> Expected;
    } cases[] = {
        {"width", [](Style &s) { s.SetWidth(3.5); }, [&] { return page.width.Get(); }},
        {"name", [](Style &s) { s.Name = "Pad 2"; }, [&] { return page.name.Get(); }},
        {"method", [](Style &s) { s.SetMethod(Method::Manual); }, [&] { return page.method.Get(); }},
        {"count, not built", [](Style &s) { s.Count = 3; }, [] { return nullptr; }},
        {"untouched", [](Style &s) { s.Untouched = 1; }, [] { return nullptr; }},
        {"nothing", [](Style &) {}, [] { return nullptr; }},
    };
    for (const auto &c : cases) {
        Style changed = built;
        c.Change(changed);
        EXPECT_EQ(page.rows.FindControlShowingChange(built, changed), c.Expected()) << c.What;
    }
}

// The row labelled as a field's declaration labels it, the two read without their access-key marks
// ("&&" stands for "&"): none for a row the rule left out, a label no row has, or no label at all.
TEST_F(KVF_FormRowsTest, TheRowLabelledAsAFieldIsFoundWithoutItsAccessKey) {
    KVF_FormRows<Style> rows;
    auto &name = rows.Add("Na&me", KVF_TextRow(8), &Style::Name);
    auto &label = rows.Add("R&&D", KVF_CheckRow(), &Style::Label);
    rows.Add("Count", KVF_IntegerRow(1, 0, 10, 3), KVF_FieldOf<Style>(CountDescriptor())).ShowWhen(IsManual);
    RecordingLayout layout;
    Style built = Sample();
    built.SetMethod(Method::Reference);
    rows.Build(layout, built);
    const struct {
        const char *Label;
        KVF_Glyph *Expected;
    } cases[] = {
        {"Name", name.Get()}, {"Na&me", name.Get()}, {"R&&D", label.Get()}, {"R&D", nullptr},
        {"RD", nullptr},      {"Count", nullptr},    {"Width", nullptr},    {"", nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rows.FindControlLabelled(c.Label), c.Expected) << c.Label;
}
