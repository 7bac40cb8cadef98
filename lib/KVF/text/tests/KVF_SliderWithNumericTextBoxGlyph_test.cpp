// Sliders with a numeric text box: the row of text box, gap and slider; the slider's value written
// into the text box (rounded to the nearest integer for an integer box, without exponent for a
// float box); a valid typed value moving the slider; the Up and Down keys and the wheel acting on
// the pair from the text box; the row's own notifications replacing the children's; and in a
// whole program a drag on the slider that also gives the text box the keyboard focus.

#include "KVF_SliderWithNumericTextBoxGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_GlueGlyph.h"
#include "KVF_KeyCodes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A row notification as "value" with "f" when final; other notifications by their kind.
std::string Describe(KVF_NotificationMessage &m) {
    char text[40];
    if (auto *i = dynamic_cast<KVF_IntegerSliderChangeNotificationMessage *>(&m))
        std::snprintf(text, sizeof text, "%d%s", i->GetValue(), i->GetIsFinal() ? "f" : "");
    else if (auto *d = dynamic_cast<KVF_FloatSliderChangeNotificationMessage *>(&m))
        std::snprintf(text, sizeof text, "%g%s", d->GetValue(), d->GetIsFinal() ? "f" : "");
    else
        std::snprintf(text, sizeof text, "other");
    return text;
}

class KVF_SliderWithNumericTextBoxGlyphTest : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

// A row laid out in a focused root, its text box holding the focus.
struct RowFixture {
    explicit RowFixture(KVF_SliderWithNumericTextBoxGlyph *r) : row(r) {
        root.AddChild(recorder);
        recorder->Add(row, KVF_Rectangle(10, 10, 380, 24));
        recorder->OnNotification = [this](KVF_NotificationMessage &m) { notes.push_back(Describe(m)); };
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
        row->GetTextBoxControl()->PutOnFocusPath();
    }
    // A key as the window sends it, down the focus path from the root.
    void Press(char key) {
        KVF_DownKeyMessage down(key, false, false, false);
        root.Dispatch(down);
    }
    void Release(char key) {
        KVF_UpKeyMessage up(key, false, false, false);
        root.Dispatch(up);
    }
    std::string Text() const { return Str(row->GetTextBoxControl()->GetText()); }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    KVF_SliderWithNumericTextBoxGlyph *row;
    std::vector<std::string> notes;
};

TEST_F(KVF_SliderWithNumericTextBoxGlyphTest, TheRowHoldsTextBoxGapAndSlider) {
    auto *row = new KVF_SliderWithIntegerTextBoxGlyph(4, 0, 10, 2, 1);
    RowFixture f(row);
    KVF_Glyph *first = row->GetFirstChild();
    KVF_Glyph *second = row->GetNextChild(first);
    EXPECT_EQ(first, row->GetTextBoxControl());
    EXPECT_NE(dynamic_cast<KVF_HorizontalGlueGlyph *>(second), nullptr);
    EXPECT_EQ(second->GetDesiredSize().Natural.x, KVF_GetSizeMetric(KVF_SizeMetric_Space8).x);
    EXPECT_EQ(row->GetNextChild(second), row->GetSlider());
    EXPECT_FALSE(row->GetSlider()->IsFocusable());
    EXPECT_EQ(row->GetSlider()->GetValue(), 4)
        << "the slider starts at the value, not at its initial minimum";
    EXPECT_EQ(row->GetValue(), 4);
}

TEST_F(KVF_SliderWithNumericTextBoxGlyphTest, AnUninitializedRowOwnsItsChildren) {
    // Destroyed before its children joined it: the sanitizer would report a leak.
    KVF_SliderWithFloatTextBoxGlyph row(0.5, 6, 0, 1, 0.1);
    EXPECT_EQ(row.GetValue(), 0.5);
}

TEST_F(KVF_SliderWithNumericTextBoxGlyphTest, TypedValidValuesMoveTheSlider) {
    auto *row = new KVF_SliderWithIntegerTextBoxGlyph(0, 0, 10, 2, 1);
    RowFixture f(row);
    KVF_TextEditGlyph *box = row->GetTextBoxControl();
    box->SelectAll();
    f.Press('7');
    EXPECT_EQ(row->GetSlider()->GetValue(), 7);
    EXPECT_EQ(Joined(f.notes), "7f") << "one final row notification, not the text box's";
    f.Press('0');
    EXPECT_EQ(f.Text(), "70");
    EXPECT_EQ(row->GetSlider()->GetValue(), 7) << "70 is out of range: the slider stays";
    EXPECT_EQ(Joined(f.notes), "7f");
}

TEST_F(KVF_SliderWithNumericTextBoxGlyphTest, SliderValuesReachAnIntegerBoxRoundedToTheNearest) {
    auto *row = new KVF_SliderWithIntegerTextBoxGlyph(0, 0, 10, 2, 1);
    RowFixture f(row);
    for (double value : {2.5, 3.5, 3.51, 9.49}) {
        row->GetSlider()->SetValue(value);
        row->GetSlider()->DispatchChangeMessage(false);
    }
    EXPECT_EQ(Joined(f.notes), "2 3 4 9");
    EXPECT_EQ(f.Text(), "9");
}

TEST_F(KVF_SliderWithNumericTextBoxGlyphTest, UpAndDownStepTheSliderFromTheTextBox) {
    auto *row = new KVF_SliderWithIntegerTextBoxGlyph(5, 0, 10, 2, 1);
    RowFixture f(row);
    f.Press(KVF_Key_Up);
    f.Release(KVF_Key_Up);
    f.Press(KVF_Key_Down);
    f.Press(KVF_Key_Down);
    f.Release(KVF_Key_Down);
    EXPECT_EQ(Joined(f.notes), "6 6f 5 4 4f");
    EXPECT_EQ(f.Text(), "4");
    EXPECT_EQ(row->GetSlider()->GetValue(), 4);
    // Other keys edit the text.
    f.Press(KVF_Key_End);
    f.Press('1');
    EXPECT_EQ(f.Text(), "41") << "the text box took the key";
    EXPECT_EQ(Joined(f.notes), "6 6f 5 4 4f");
}

TEST_F(KVF_SliderWithNumericTextBoxGlyphTest, TheWheelStepsOneResolutionWhateverTheNotches) {
    auto *row = new KVF_SliderWithFloatTextBoxGlyph(0.5, 6, 0, 1, 0.25);
    RowFixture f(row);
    KVF_WheelMouseMessage up(KVF_Point(20, 20), false, 3);
    row->HandleMouseWheel(up, false);
    EXPECT_TRUE(up.IsHandled());
    for (int i = 0; i < 2; ++i) {
        KVF_WheelMouseMessage down(KVF_Point(20, 20), true, 1);
        row->HandleMouseWheel(down, false);
    }
    KVF_WheelMouseMessage secondTry(KVF_Point(20, 20), true, 1);
    row->HandleMouseWheel(secondTry, true);
    EXPECT_FALSE(secondTry.IsHandled());
    EXPECT_EQ(Joined(f.notes), "0.75 0.5 0.25");
    EXPECT_EQ(f.Text(), "0.25");
}

TEST_F(KVF_SliderWithNumericTextBoxGlyphTest, AFloatRowWritesWithoutExponentAndSetValueIsSilent) {
    auto *row = new KVF_SliderWithFloatTextBoxGlyph(1234567, 6, 0, 1E7, 1000);
    RowFixture f(row);
    EXPECT_EQ(f.Text(), "1234570");
    row->SetValue(0.00001234);
    EXPECT_EQ(f.Text(), "0.00001234");
    EXPECT_EQ(row->GetSlider()->GetValue(), 0.00001234);
    EXPECT_TRUE(f.notes.empty());
}

// ---- A drag in a whole program ----

struct RowProgram {
    KVF_Glyph *Make() {
        recorder = new PlacingRecorder;
        row = new KVF_SliderWithIntegerTextBoxGlyph(0, 0, 10, 2, 1);
        recorder->Add(row, KVF_Rectangle(20, 20, 360, 24));
        recorder->OnNotification = [this](KVF_NotificationMessage &m) {
            notes.push_back(Describe(m) + "=" + Str(row->GetTextBoxControl()->GetText()));
        };
        return recorder;
    }
    // A point at a fraction of the slider's track, in client coordinates.
    KVF_Point OnTrack(double f) const {
        const KVF_SliderGlyph *s = row->GetSlider();
        const KVF_Rectangle interior = s->CalculateLayoutRects().TrackInterior;
        return s->GlyphToClient(KVF_Point(interior.x + int(f * (interior.width - 1) + 0.5), interior.y));
    }
    std::function<void()> PressAt(double f) {
        return [this, f] {
            const KVF_Point p = OnTrack(f);
            MovePointerInClient(p.x, p.y);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        };
    }
    std::function<void()> MoveTo(double f) {
        return [this, f] {
            const KVF_Point p = OnTrack(f);
            MovePointerInClient(p.x, p.y);
        };
    }
    PlacingRecorder *recorder = nullptr;
    KVF_SliderWithIntegerTextBoxGlyph *row = nullptr;
    std::vector<std::string> notes;
};

TEST(KVF_SliderWithNumericTextBoxGlyph, DraggingTheSliderSendsNonFinalRowNotificationsAndOneFinal) {
    RUN_IN_A_FRESH_PROCESS();
    RowProgram p;
    bool boxFocused = false;
    RunProgramHere([&p] { return p.Make(); }, {p.PressAt(0.3), p.MoveTo(0.6), p.MoveTo(1),
                                               [&] {
                                                   boxFocused = p.row->GetTextBoxControl()->IsOnFocusPath();
                                                   KeepGoing();
                                               },
                                               [] { W32SI_PressButton(VK_LBUTTON, FALSE); }});
    EXPECT_EQ(Joined(p.notes), "3=3 6=6 10=10 10f=10");
    EXPECT_TRUE(boxFocused) << "a click on the slider gives the text box the focus";
}

} // namespace
