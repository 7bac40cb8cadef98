// The spin button and the integer input with a spin button: reports with their direction and
// repeat count (in a whole program, a held button repeating on the virtual clock), the size and
// layout of the arrows, steps by the arrows, the keys and the wheel that stop at the limits, the
// repair of an invalid text by a step, and the row's notification replacing its children's.

#include "KVF_SpinButtonGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_KeyCodes.h"
#include "KVF_Metrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::string Describe(KVF_NotificationMessage &m) {
    if (auto *spin = dynamic_cast<KVF_SpinButtonChangeNotificationMessage *>(&m))
        return std::to_string(spin->GetDirection()) + ":" + std::to_string(spin->GetRepeatCount());
    if (auto *row = dynamic_cast<KVF_IntegerInputWithSpinButtonChangeNotificationMessage *>(&m))
        return "row" + std::to_string(row->GetIntegerInputWithSpinButtonControl()->GetValue());
    return "other";
}

class KVF_SpinButtonGlyphTest : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

// A glyph laid out in a focused root, with the notifications that reach its parent.
struct SpinFixture {
    explicit SpinFixture(KVF_Glyph *g) : glyph(g) {
        root.AddChild(recorder);
        recorder->Add(glyph, KVF_Rectangle(10, 10, 200, 30));
        recorder->OnNotification = [this](KVF_NotificationMessage &m) { notes.push_back(Describe(m)); };
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
    }
    bool Press(char key, bool control = false) {
        KVF_DownKeyMessage down(key, false, control, false);
        root.Dispatch(down);
        return down.IsHandled();
    }
    bool Wheel(bool down) {
        KVF_WheelMouseMessage wheel(KVF_Point(20, 20), down, 1);
        glyph->HandleMouseWheel(wheel, false);
        return wheel.IsHandled();
    }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    KVF_Glyph *glyph;
    std::vector<std::string> notes;
};

TEST_F(KVF_SpinButtonGlyphTest, ButtonsReportDirectionAndRepeatCount) {
    auto *spin = new KVF_SpinButtonGlyph;
    SpinFixture f(spin);
    spin->GetDownButton()->DispatchButtonDownNotification();
    spin->GetDownButton()->DispatchButtonDownNotification();
    EXPECT_EQ(spin->GetRepeatCount(), 2);
    spin->GetDownButton()->DispatchButtonUpNotification();
    EXPECT_EQ(spin->GetRepeatCount(), 0);
    spin->GetUpButton()->DispatchButtonDownNotification();
    EXPECT_EQ(Joined(f.notes), "-1:1 -1:2 1:1") << "the buttons' own notifications stay inside";
    EXPECT_FALSE(spin->IsFocusable());
    EXPECT_FALSE(spin->GetUpButton()->IsFocusable());
    EXPECT_EQ(spin->GetUpButton()->GetMouseAutorepeatMode(), KVF_ButtonGlyph::MouseAutorepeatMode_Down);
    EXPECT_TRUE(spin->GetDownButton()->GetCancelPressOnMouseLeavingButton());
    EXPECT_FALSE(spin->GetDownButton()->GetStretchBitmap());
}

TEST_F(KVF_SpinButtonGlyphTest, HeightAndLayout) {
    KVF_SpinButtonGlyph spin;
    spin.UpdateDesiredSize();
    const KVF_Glyph::GlyphSizeRequest arrow = spin.GetUpButton()->GetDesiredSize();
    EXPECT_EQ(spin.GetDesiredSize().Natural.x, arrow.Natural.x);
    EXPECT_EQ(spin.GetDesiredSize().Natural.y, KVF_GetSizeMetric(KVF_SizeMetric_Space16).y) << "stretchable";
    EXPECT_EQ(spin.GetDesiredSize().Minimum.y, 0);
    struct Case {
        double factor;
        int32_t height;
    } cases[] = {{1.0, 2 * arrow.Natural.y},
                 {0.6, int32_t(std::ceil(1.2 * arrow.Natural.y))},
                 {0.75, int32_t(std::ceil(1.5 * arrow.Natural.y))}};
    for (const Case &c : cases) {
        spin.SetVerticalFixedSize_FractionOfNatural(c.factor);
        spin.UpdateDesiredSize();
        EXPECT_EQ(spin.GetDesiredSize().Natural.y, c.height) << c.factor;
        EXPECT_EQ(spin.GetDesiredSize().Maximum.y, c.height) << c.factor;
    }

    auto *row = new KVF_IntegerInputWithSpinButtonGlyph(5, 0, 10, 2);
    SpinFixture f(row);
    KVF_SpinButtonGlyph *inRow = row->GetSpinButton();
    EXPECT_EQ(inRow->GetHeightFactor(), 0.75);
    EXPECT_EQ(inRow->GetDesiredSize().Natural.y, int32_t(std::ceil(1.5 * arrow.Natural.y)));
    EXPECT_EQ(row->GetInterglyphMargin(), KVF_GetSizeMetric(KVF_SizeMetric_Space4).x);
    EXPECT_EQ(row->GetFirstChild(), row->GetIntegerInput());
    // The arrows share the spin button's height, the up arrow on top.
    const KVF_Rectangle box = inRow->GetBoundingBox(), up = inRow->GetUpButton()->GetBoundingBox(),
                        down = inRow->GetDownButton()->GetBoundingBox();
    EXPECT_EQ(up.y, box.y);
    EXPECT_EQ(up.height, box.height / 2);
    EXPECT_EQ(down.y, box.y + box.height / 2);
    EXPECT_EQ(down.y + down.height, box.y + box.height);
}

TEST_F(KVF_SpinButtonGlyphTest, ArrowsKeysAndWheelStepWithinTheLimits) {
    auto *row = new KVF_IntegerInputWithSpinButtonGlyph(9, 0, 10, 2);
    SpinFixture f(row);
    row->GetIntegerInput()->PutOnFocusPath();
    EXPECT_TRUE(f.Press(KVF_Key_Up));
    // At the maximum nothing moves and nothing is told, but the key and wheel are still taken.
    EXPECT_TRUE(f.Press(KVF_Key_Up));
    EXPECT_TRUE(f.Wheel(false));
    row->GetSpinButton()->GetUpButton()->DispatchButtonDownNotification();
    EXPECT_EQ(row->GetValue(), 10);
    EXPECT_EQ(Joined(f.notes), "row10");
    EXPECT_TRUE(f.Wheel(true));
    row->GetSpinButton()->GetDownButton()->DispatchButtonDownNotification();
    EXPECT_TRUE(f.Press(KVF_Key_Down));
    EXPECT_EQ(Joined(f.notes), "row10 row9 row8 row7");
    EXPECT_EQ(Str(row->GetIntegerInput()->GetText()), "7");
    f.Press(KVF_Key_Up, true);
    EXPECT_EQ(row->GetValue(), 7) << "not with Control";
    row->SetValue(3);
    EXPECT_EQ(Joined(f.notes), "row10 row9 row8 row7") << "SetValue is silent";
}

TEST_F(KVF_SpinButtonGlyphTest, StepsPastTheEndsOfTheIntegerRangeAreRefused) {
    const int32_t lowest = KVF_IntegerInputGlyph::GetMinLimit(),
                  highest = KVF_IntegerInputGlyph::GetMaxLimit();
    KVF_IntegerInputWithSpinButtonGlyph top(highest, lowest, highest, 10);
    top.HandleIncrementRequest(1);
    EXPECT_EQ(top.GetValue(), highest);
    KVF_IntegerInputWithSpinButtonGlyph bottom(lowest, lowest, highest, 10);
    bottom.HandleIncrementRequest(-1);
    EXPECT_EQ(bottom.GetValue(), lowest);
    bottom.HandleIncrementRequest(1);
    EXPECT_EQ(bottom.GetValue(), lowest + 1);
}

TEST_F(KVF_SpinButtonGlyphTest, AStepRepairsAnInvalidText) {
    auto *row = new KVF_IntegerInputWithSpinButtonGlyph(4, 0, 10, 2);
    SpinFixture f(row);
    KVF_IntegerInputGlyph *input = row->GetIntegerInput();
    input->SetSelection(0, 1);
    input->SetSelectionText("abc", false);
    EXPECT_FALSE(input->GetIsValid());
    row->HandleIncrementRequest(1);
    EXPECT_EQ(Str(input->GetText()), "5");
    EXPECT_TRUE(input->GetIsValid());
    EXPECT_EQ(Joined(f.notes), "row5");
}

TEST_F(KVF_SpinButtonGlyphTest, TheInputsChangeBecomesTheRowsNotification) {
    auto *row = new KVF_IntegerInputWithSpinButtonGlyph(4, 0, 100, 3);
    SpinFixture f(row);
    KVF_IntegerInputGlyph *input = row->GetIntegerInput();
    input->PutOnFocusPath();
    input->MoveCaretToEndOfLine();
    f.Press('2');
    f.Press('x');
    EXPECT_EQ(Joined(f.notes), "row42") << "only the valid text notifies, and only as the row";
    row->SetBorder(KVF_Canvas::Border_None);
    EXPECT_EQ(input->GetBorder(), KVF_Canvas::Border_None);
    EXPECT_EQ(row->GetSpinButton()->GetBorder(), KVF_Canvas::Border_Sunken);
}

TEST_F(KVF_SpinButtonGlyphTest, NotificationAccessors) {
    KVF_IntegerInputWithSpinButtonChangeNotificationMessage foreign(nullptr);
    EXPECT_EQ(foreign.GetIntegerInputWithSpinButtonControl(), nullptr);
    KVF_SpinButtonChangeNotificationMessage stray(nullptr, 1, 1);
    EXPECT_NE(ReportedAssertions([&] { stray.GetSpinButtonGlyph(); }).find("SBG"), std::string::npos);
}

// ---- A held button, in a whole program ----

TEST(KVF_SpinButtonGlyph, AHeldButtonRepeatsWithGrowingCountsAndTheReleaseResetsIt) {
    RUN_IN_A_FRESH_PROCESS();
    PlacingRecorder *recorder = nullptr;
    KVF_IntegerInputWithSpinButtonGlyph *row = nullptr;
    std::vector<std::string> notes;
    int32_t countAfterRelease = -1, value = -1;
    // Spin reports are seen as they pass the row, before it handles them.
    struct Row : KVF_IntegerInputWithSpinButtonGlyph {
        using KVF_IntegerInputWithSpinButtonGlyph::KVF_IntegerInputWithSpinButtonGlyph;
        void HandleNotification(KVF_NotificationMessage &m, bool secondTry) override {
            if (Seen)
                Seen(m);
            KVF_IntegerInputWithSpinButtonGlyph::HandleNotification(m, secondTry);
        }
        std::function<void(KVF_NotificationMessage &)> Seen;
    };
    auto press = [&] {
        const KVF_Glyph *down = row->GetSpinButton()->GetDownButton();
        const KVF_Point c = Centre(down->GetBoundingBox());
        MovePointerInClient(c.x, c.y);
        W32SI_PressButton(VK_LBUTTON, TRUE);
    };
    RunProgramHere(
        [&] {
            recorder = new PlacingRecorder;
            auto *r = new Row(50, 0, 100, 3);
            r->Seen = [&](KVF_NotificationMessage &m) {
                if (dynamic_cast<KVF_SpinButtonChangeNotificationMessage *>(&m))
                    notes.push_back(Describe(m));
            };
            row = r;
            recorder->Add(row, KVF_Rectangle(20, 20, 120, 30));
            return recorder;
        },
        {press, [] { LetTimePass(349); }, [] { LetTimePass(1); }, [] { LetTimePass(100); },
         [] { W32SI_PressButton(VK_LBUTTON, FALSE); },
         [&] {
             countAfterRelease = row->GetSpinButton()->GetRepeatCount();
             value = row->GetValue();
             KeepGoing();
         }});
    // The press, the first repeat after 350 ms, then one every 50 ms.
    EXPECT_EQ(Joined(notes), "-1:1 -1:2 -1:3 -1:4");
    EXPECT_EQ(value, 46);
    EXPECT_EQ(countAfterRelease, 0);
}

} // namespace
