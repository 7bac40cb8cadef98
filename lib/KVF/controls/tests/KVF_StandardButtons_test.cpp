// Text and bitmap buttons: mnemonics (a click at the next idle step, none when disabled), the
// callback before the ancestors, sizes from the text or the picture, and which picture is drawn.

#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_TopLevelGlyph.h"

#include <gtest/gtest.h>

namespace {

using B = KVF_ButtonGlyph;

struct ButtonInRecorder {
    explicit ButtonInRecorder(B *b) : button(b) {
        EnsureFrameworkInitialized();
        root.AddChild(recorder);
        recorder->AddChild(button);
    }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    B *button;
};

TEST(KVF_StandardTextButtonGlyph, MnemonicsAnswerAndClickAtTheNextIdleStep) {
    struct Case {
        const char *text;
        char key;
        bool enabled;
        bool answers;
        const char *heardAfterIdle;
    } cases[] = {
        {"&Go", 'g', true, true, "up0"},
        {"&Go", 'G', true, true, "up0"},
        {"Save &As", 'a', true, true, "up0"},
        {"&&Go", 'g', true, false, ""},
        {"Fish && &Chips", 'c', true, true, "up0"},
        {"&Go", 'o', true, false, ""},
        // A disabled button answers, so the dialog's search stops there, but does not click.
        {"&Go", 'g', false, true, ""},
    };
    for (const Case &c : cases) {
        ButtonInRecorder t(new KVF_StandardTextButtonGlyph(c.text));
        t.button->SetEnabled(c.enabled);
        KVF_MnemonicQueryMessage ask(c.key);
        t.button->Dispatch(ask);
        EXPECT_EQ(ask.IsHandled(), c.answers) << c.text << " " << c.key;
        KVF_MnemonicQueryMessage apply(c.key);
        apply.Perform = true;
        t.button->Dispatch(apply);
        // Nothing happens until the idle step.
        EXPECT_EQ(Joined(t.recorder->Log), "") << c.text;
        KVF_ActionQueue::ProcessAllQueuedActions();
        EXPECT_EQ(Joined(t.recorder->Log), c.heardAfterIdle) << c.text << " " << c.key;
    }
}

TEST(KVF_StandardTextButtonGlyph, ADestroyedButtonsQueuedClickIsDropped) {
    ButtonInRecorder t(new KVF_StandardTextButtonGlyph("&Go"));
    KVF_MnemonicQueryMessage apply('g');
    apply.Perform = true;
    t.button->Dispatch(apply);
    t.recorder->DeleteChild(t.button);
    KVF_ActionQueue::ProcessAllQueuedActions();
    EXPECT_EQ(Joined(t.recorder->Log), "");
}

TEST(KVF_StandardTextButtonGlyph, CallbackRunsBeforeTheAncestorsHearTheClick) {
    std::vector<std::string> order;
    auto *button = new KVF_CallbackTextButtonGlyph("Run", [&order] { order.push_back("callback"); });
    ButtonInRecorder t(button);
    t.recorder->OnNotification = [&order](KVF_NotificationMessage &) { order.push_back("parent"); };
    button->ProcessUpOverButtonEvent();
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "parent"}));
}

TEST(KVF_StandardTextButtonGlyph, ACallbackThatDestroysItsButtonEndsTheClick) {
    PlacingRecorder *recorder = nullptr;
    KVF_CallbackTextButtonGlyph *button = nullptr;
    button = new KVF_CallbackTextButtonGlyph("Close", [&] { recorder->DeleteChild(button); });
    ButtonInRecorder t(button);
    recorder = t.recorder;
    button->ProcessUpOverButtonEvent();
    EXPECT_EQ(t.recorder->GetFirstChild(), nullptr);
    EXPECT_EQ(Joined(t.recorder->Log), "");
}

TEST(KVF_StandardTextButtonGlyph, SizeIsTheTextWithoutMarksPlusMarginAndRaisedBorder) {
    ButtonInRecorder t(new KVF_StandardTextButtonGlyph("Save &As"));
    auto *text = static_cast<KVF_StandardTextButtonGlyph *>(t.button);
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVF_Point extent = KVF_GetFontMetric(KVF_FontMetric_Button).GetSize("Save As", dc.GetDC());
    // One pseudo-pixel of margin and the two-pixel raised border on each side.
    const KVF_Point frame(6, 6);
    text->UpdateDesiredSize();
    EXPECT_EQ(text->GetDesiredSize().Natural, extent + frame);
    EXPECT_EQ(text->GetDesiredSize().Minimum, extent + frame);
    EXPECT_EQ(text->GetDesiredSize().Maximum, KVF_Point(53687091 + 6, extent.y + 6));

    auto *rigid = new KVF_StandardTextButtonGlyph("Save &As");
    rigid->SetIsHorizontallyStretchable(false);
    t.recorder->AddChild(rigid);
    rigid->UpdateDesiredSize();
    EXPECT_EQ(rigid->GetDesiredSize().Maximum, extent + frame);
}

// A bitmap button with the up arrow drawn on a canvas: the arrow's tip at the content's (3, 2).
struct DrawnArrowButton {
    DrawnArrowButton() {
        EnsureFrameworkInitialized();
        root.AddChild(button);
        button->UpdateDesiredSize();
        root.LayoutChild(button, KVF_Rectangle(0, 0, 13, 13));
    }
    KVR_Color TipPixel(bool shifted) {
        BitmapCanvas c(13, 13);
        button->Draw(c.Canvas);
        // Content starts after the raised border (2) and the margin (1); a pressed button shifts
        // its picture one pixel right and down.
        return shifted ? c.At(3 + 3 + 1, 3 + 2 + 1) : c.At(3 + 3, 3 + 2);
    }
    FocusRoot root;
    KVF_StandardBitmapButtonGlyph *button =
        new KVF_StandardBitmapButtonGlyph(KV_String("KVF_ScrollBarUpArrowBitmap"));
};

TEST(KVF_StandardBitmapButtonGlyph, SizeIsThePictureInPixelsAndItNeverTakesTheFocus) {
    DrawnArrowButton d;
    EXPECT_FALSE(d.button->IsFocusable());
    EXPECT_EQ(d.button->GetDesiredSize().Natural, KVF_Point(13, 13));
    EXPECT_EQ(d.button->GetDesiredSize().Maximum, KVF_Point(13, 13));
}

TEST(KVF_StandardBitmapButtonGlyph, ThePictureIsDrawnInTheTextColourShiftedWhileDownAndGreyedWhileDisabled) {
    DrawnArrowButton d;
    const KVR_Color text = KVF_GetColorMetric(KVF_ColorMetric_ButtonText);
    const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_ButtonFace);
    EXPECT_EQ(d.TipPixel(false), text);
    d.button->SetToggleMode(B::ToggleMode_TwoState);
    d.button->SetState(B::State_Down, false);
    EXPECT_EQ(d.TipPixel(true), text);
    EXPECT_EQ(d.TipPixel(false), face);
    d.button->SetState(B::State_Up, false);
    d.button->SetEnabled(false);
    EXPECT_EQ(d.TipPixel(false), KVF_GetColorMetric(KVF_ColorMetric_3DShadow));
}

// Held, the picture takes the down colour; merely down, it keeps the up colour.
class RedWhileHeld : public KVF_StandardBitmapButtonGlyph {
public:
    RedWhileHeld()
        : KVF_StandardBitmapButtonGlyph(KV_String("KVF_ScrollBarUpArrowBitmap"), ToggleMode_TwoState) {}
    KVR_Color GetButtonTextColor_Down() const override { return KVR_Color(255, 0, 0); }
};

TEST(KVF_StandardBitmapButtonGlyph, TheDownColourIsForAHeldButtonOnly) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *button = new RedWhileHeld;
    root.AddChild(button);
    root.LayoutChild(button, KVF_Rectangle(0, 0, 13, 13));
    auto tip = [button] {
        BitmapCanvas c(13, 13);
        button->Draw(c.Canvas);
        return c.At(3 + 3 + 1, 3 + 2 + 1);
    };
    button->SetState(B::State_Down, false);
    EXPECT_EQ(tip(), KVF_GetColorMetric(KVF_ColorMetric_ButtonText));
    button->SetPressed(true);
    EXPECT_EQ(tip(), KVR_Color(255, 0, 0));
}

TEST(KVF_StandardBitmapButtonGlyph, AnUpAndDownRepeatingCallbackButtonCallsBackOnEveryRepeat) {
    int calls = 0;
    auto *button = new KVF_CallbackStandardBitmapButtonGlyph(KV_String("KVF_ScrollBarUpArrowBitmap"),
                                                             [&calls] { ++calls; });
    button->SetMouseAutorepeatMode(B::MouseAutorepeatMode_UpAndDown);
    ButtonInRecorder t(button);
    button->AutorepeatTick();
    button->AutorepeatTick();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Joined(t.recorder->Log), "up0 down up0 down");
}

TEST(KVF_StandardBitmapButtonGlyph, ANewPictureMustKeepTheSizeUnlessStretched) {
    DrawnArrowButton d;
    KVIMG_Image big(KVIMG_Size(9, 9), 24);
    const KVF_ButtonImage other(big, KVR_Transparent, KVR_Opaque);
    EXPECT_EQ(ReportedAssertions([&] { d.button->SetButtonImage(other); }), "");
    d.button->SetStretchBitmap(false);
    EXPECT_NE(ReportedAssertions([&] {
                  d.button->SetButtonImage(KV_String("KVF_ScrollBarUpArrowBitmap"));
              }).find("NewSize == OldSize"),
              std::string::npos);
    EXPECT_NE(ReportedAssertions([&] { d.button->SetDisabledButtonImage(other); }).find("NewSize == OldSize"),
              std::string::npos);
}

} // namespace
