// The stored set of strings: rows addressed by their string with or without regard to case, the
// first row focused and selected, the tick-all, untick-all and invert buttons, and misuse (a
// duplicate string, a string never added) reported without leaving a row the set cannot reach.

#include "KVF_StoredSetOfStringsListGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using S = KVF_StoredSetOfStringsListGlyph;

struct SetFixture {
    explicit SetFixture(unsigned long flags = 0) {
        EnsureFrameworkInitialized();
        set = new S(flags);
        root.AddChild(set);
    }
    ~SetFixture() { root.DeleteChildren(); }

    // Each row as its text and its state, in list order.
    std::string Rows() const {
        std::string out;
        KVF_ListGlyph *list = set->GetList();
        for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All)) {
            auto *row = static_cast<KVF_StoredStringCheckboxAndStringElement *>(e);
            out += (out.empty() ? "" : " ") + std::string(row->GetText().GetCharPtr()) + "=" +
                   std::to_string(row->GetState());
        }
        return out;
    }
    std::string FocusAndSelection() const {
        KVF_ListGlyph *list = set->GetList();
        auto *focus = static_cast<KVF_StoredStringCheckboxAndStringElement *>(list->GetFocusElement());
        std::string out = focus ? focus->GetText().GetCharPtr() : "-";
        for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All))
            if (e->IsSelected())
                out +=
                    " selected " +
                    std::string(
                        static_cast<KVF_StoredStringCheckboxAndStringElement *>(e)->GetText().GetCharPtr());
        return out;
    }

    FocusRoot root;
    S *set = nullptr;
};

TEST(KVF_StoredSetOfStringsListGlyph, RowsAreAddressedByTheirStringInEitherCaseMode) {
    struct Case {
        S::CaseSensitivityType Sensitivity;
        const char *Rows;
        long AlphaUpper; // the state asked as "ALPHA"
        const char *Problems;
    };
    // Alpha (0), alpha (1), Beta (1) added; then the state of "ALPHA" asked.
    const Case cases[] = {
        {S::CaseInsensitive, "Alpha=0 Beta=1", 0, "not FindMatchingLink"},
        {S::CaseSensitive, "Alpha=0 alpha=1 Beta=1", 0, "MatchingLink"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Sensitivity);
        SetFixture f;
        f.set->SetCaseSensitivity(c.Sensitivity);
        long upper = -1;
        const std::string problems = ReportedAssertions([&] {
            f.set->AddElement("Alpha", 0);
            f.set->AddElement("alpha", 1);
            f.set->AddElement("Beta", 1);
            upper = f.set->GetElementState("ALPHA");
        });
        EXPECT_EQ(f.Rows(), c.Rows);
        EXPECT_EQ(upper, c.AlphaUpper);
        EXPECT_NE(problems.find(c.Problems), std::string::npos) << problems;
    }
    // Case-insensitive: "ALPHA" and "Alpha" are one row, found and set through either.
    SetFixture f;
    f.set->SetCaseSensitivity(S::CaseInsensitive);
    f.set->AddElement("Alpha", 0);
    f.set->SetElementState("aLpHa", 1);
    EXPECT_EQ(f.set->GetElementState("ALPHA"), 1);
    EXPECT_EQ(f.set->FindExistingElement("ALPHA"), f.set->GetList()->GetFirst());
}

TEST(KVF_StoredSetOfStringsListGlyph, TheFirstRowAddedIsFocusedAndSelected) {
    SetFixture f;
    EXPECT_EQ(f.FocusAndSelection(), "-");
    f.set->AddElement("one", 0);
    EXPECT_EQ(f.FocusAndSelection(), "one selected one");
    f.set->GetList()->SetFocus(f.set->FindExistingElement("one"), false);
    f.set->AddElement("two", 1);
    f.set->AddElement("three", 0);
    EXPECT_EQ(f.FocusAndSelection(), "one selected one");
    EXPECT_EQ(f.Rows(), "one=0 two=1 three=0");
}

TEST(KVF_StoredSetOfStringsListGlyph, ButtonsTickUntickAndInvertEveryRow) {
    SetFixture f(S::Flags_SelectionButtons);
    f.set->AddElement("a", 0);
    f.set->AddElement("b", 1);
    f.set->AddElement("c", 0);

    // The column holds the list and, below it, the row of three buttons.
    KVF_Glyph *list = f.set->GetFirstChild();
    ASSERT_EQ(list, f.set->GetList());
    auto *buttons = dynamic_cast<KVF_RowGlyph *>(f.set->GetNextChild(list));
    ASSERT_NE(buttons, nullptr);
    std::vector<KVF_CallbackTextButtonGlyph *> button;
    std::string labels;
    for (KVF_Glyph *g = buttons->GetFirstChild(); g; g = buttons->GetNextChild(g)) {
        button.push_back(dynamic_cast<KVF_CallbackTextButtonGlyph *>(g));
        ASSERT_NE(button.back(), nullptr);
        labels += (labels.empty() ? "" : "|") + std::string(button.back()->GetText().GetCharPtr());
    }
    EXPECT_EQ(labels, "Select &All|Select &None|&Invert Selection");

    button[2]->DispatchButtonUpNotification();
    EXPECT_EQ(f.Rows(), "a=1 b=0 c=1");
    button[2]->DispatchButtonUpNotification();
    EXPECT_EQ(f.Rows(), "a=0 b=1 c=0");
    button[0]->DispatchButtonUpNotification();
    EXPECT_EQ(f.Rows(), "a=1 b=1 c=1");
    button[1]->DispatchButtonUpNotification();
    EXPECT_EQ(f.Rows(), "a=0 b=0 c=0");
}

TEST(KVF_StoredSetOfStringsListGlyph, WithoutTheFlagTheGlyphIsTheListAlone) {
    SetFixture f(0);
    EXPECT_EQ(f.set->GetFirstChild(), f.set->GetList());
    EXPECT_EQ(f.set->GetNextChild(f.set->GetFirstChild()), nullptr);
    EXPECT_EQ(f.set->GetList()->GetMode(), KVF_ListGlyph::ListMode_Flat);
}

TEST(KVF_StoredSetOfStringsListGlyph, AStringNeverAddedIsReportedAndChangesNothing) {
    SetFixture f;
    f.set->AddElement("kept", 1);
    long state = -1;
    KVF_StoredStringCheckboxAndStringElement *found = f.set->FindExistingElement("kept");
    ASSERT_NE(found, nullptr);
    const std::string problems = ReportedAssertions([&] {
        f.set->SetElementState("missing", 0);
        state = f.set->GetElementState("missing");
        found = f.set->FindExistingElement("missing");
    });
    EXPECT_NE(problems.find("MatchingLink"), std::string::npos);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(f.Rows(), "kept=1");
}

} // namespace
