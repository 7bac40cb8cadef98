// The named-UID edit: the identifier travels through untouched while the user edits the name,
// a value set by the program is silent, and a read-only edit is drawn in the dialog's colours.

#include "KVF_NamedUIDEditGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_KeyCodes.h"
#include "KVF_Metrics.h"

#include <gtest/gtest.h>

namespace {

class KVF_NamedUIDEditGlyphTest : public testing::Test {
protected:
    // The edit joins the tree before Initialize, and sizes are computed before the layout. The
    // focus comes last, because Type sends its keys to the root and they reach the edit only along
    // the focus path.
    void SetUp() override {
        EnsureFrameworkInitialized();
        root.AddChild(recorder);
        edit = new KVF_NamedUIDEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        recorder->Add(edit, KVF_Rectangle(0, 0, 120, 24));
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
        edit->PutOnFocusPath();
    }
    void Type(char key) {
        KVF_DownKeyMessage m(key, false, false, false);
        root.Dispatch(m);
    }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    KVF_NamedUIDEditGlyph *edit = nullptr;
};

TEST_F(KVF_NamedUIDEditGlyphTest, TheUserEditsTheNameAndTheUIDStays) {
    // Four different parts, so that a lost or swapped one shows in the comparisons.
    const KV_UID u(1, 2, 3, 4);
    edit->SetValue(KV_NamedUID("A", u));
    EXPECT_EQ(Str(edit->GetText()), "A");
    EXPECT_TRUE(recorder->Log.empty()) << "a value set by the program is silent";
    // With everything selected, the typed letter replaces the name instead of being added to it,
    // giving "B" and not "AB".
    edit->SelectAll();
    Type('B');
    EXPECT_EQ(Joined(recorder->Log), "change");
    EXPECT_EQ(edit->GetValue(), KV_NamedUID("B", u));
    edit->SelectAll();
    Type(KVF_Key_Delete);
    EXPECT_EQ(edit->GetValue(), KV_NamedUID("", u)) << "an empty name is passed on as typed";
}

TEST_F(KVF_NamedUIDEditGlyphTest, BeforeAnyValueTheUIDIsAllZero) {
    Type('x');
    EXPECT_EQ(edit->GetValue(), KV_NamedUID("x", KV_UID(0, 0, 0, 0)));
}

TEST_F(KVF_NamedUIDEditGlyphTest, AReadOnlyEditTakesTheDialogColours) {
    edit->SetValue(KV_NamedUID("Group", KV_UID(5, 6, 7, 8)));
    // If the two metrics had the same colour, the checks below would pass without the mode having
    // any effect.
    ASSERT_NE(KVF_GetColorMetric(KVF_ColorMetric_ControlBackground),
              KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    auto background = [&] {
        BitmapCanvas b(120, 24);
        edit->DrawSelf(b.Canvas);
        // A point near the right end of the 120 pixel wide edit, well past the short name, so the
        // background is sampled and not a letter.
        return b.At(110, 12);
    };
    EXPECT_EQ(background(), KVF_GetColorMetric(KVF_ColorMetric_ControlBackground));
    EXPECT_EQ(edit->Cust_GetTextColor(0), KVF_GetColorMetric(KVF_ColorMetric_ControlText));
    // The edit is neither rebuilt nor given its value again: the next drawing must pick up the
    // mode by itself.
    edit->SetReadOnlyMode(true);
    EXPECT_EQ(background(), KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    EXPECT_EQ(edit->Cust_GetTextColor(0), KVF_GetColorMetric(KVF_ColorMetric_DialogText));
    EXPECT_EQ(edit->Cust_GetBackgroundColor(0), KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
}

} // namespace
