// The number pair input: its row of labels and inputs, the paste of an "x, y" text by the keys
// and the paste command (numbers outside the limits put into the inputs as typed text), and the
// texts left to the focused input's own paste.

#include "KVF_NumberPairInputGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_KeyCodes.h"
#include "KVF_LabelGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVF_ValidationFailure.h"
#include "KVR_Clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks a pair of number inputs, mostly through a fixture that lays the pair out in a focused
// root, puts text on the clipboard and sends a key or a paste command down the focus path. The
// pair sees the paste before its focused input does: it takes a text of two numbers for both
// inputs and declines others, which then reach the input. The tests compare the shown texts with
// the values, because a refused number changes the text but leaves the last valid value. The
// clipboard is shared state, so each paste test sets it first.
class KVF_NumberPairInputGlyphTest : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

// A pair in a focused root, its x input holding the focus.
struct PairFixture {
    PairFixture() {
        root.AddChild(recorder);
        pair = new KVF_NumberPairInputGlyph({1, 2}, 6, 0, 10);
        recorder->Add(pair, KVF_Rectangle(10, 10, 380, 30));
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
        // Keys and commands dispatched from the root reach the pair only because one of its inputs
        // is on the focus path.
        pair->GetXInput()->PutOnFocusPath();
    }
    // The key as the window sends it: down the focus path from the root.
    bool Press(char key, bool shift, bool control, bool alt) {
        KVF_DownKeyMessage message(key, shift, control, alt);
        root.Dispatch(message);
        return message.IsHandled();
    }
    std::string Texts() const {
        return Str(pair->GetXInput()->GetText()) + " ; " + Str(pair->GetYInput()->GetText());
    }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    KVF_NumberPairInputGlyph *pair;
};

TEST_F(KVF_NumberPairInputGlyphTest, ShowsTheInputsBetweenParentheses) {
    KVF_NumberPairInputGlyph pair({0.5, 7.25}, 6, 0, 10);
    std::string shown;
    // Brackets mark label text, so the expected string pins the order of the children and the
    // blanks inside each label.
    for (KVF_Glyph *c = pair.GetFirstChild(); c; c = pair.GetNextChild(c)) {
        if (auto *label = dynamic_cast<KVF_StoredLabelGlyph *>(c))
            shown += "[" + Str(label->GetLabelText()) + "]";
        else if (auto *input = dynamic_cast<KVF_FloatInputGlyph *>(c))
            shown += Str(input->GetText());
    }
    EXPECT_EQ(shown, "[(  ]0.5[  ,  ]7.25[  )]");
    EXPECT_EQ(pair.GetValue(), KVF_NumberPairInputGlyph::NumberPairType(0.5, 7.25));
    pair.SetValue({3, 4});
    EXPECT_EQ(pair.GetValue(), KVF_NumberPairInputGlyph::NumberPairType(3, 4));
}

TEST_F(KVF_NumberPairInputGlyphTest, PasteKeysFillBothInputsWithoutNotification) {
    struct Keys {
        char key;
        bool shift, control, alt;
        bool pairPastes;
    };
    // Control+V counts in either letter case and with Shift, Insert only with Shift alone; Alt
    // rules out the first, Control the second.
    const Keys cases[] = {
        {'V', false, true, false, true}, {'v', false, true, false, true},
        {'v', true, true, false, true},  {KVF_Key_Insert, true, false, false, true},
        {'v', false, true, true, false}, {KVF_Key_Insert, true, true, false, false},
    };
    for (const Keys &k : cases) {
        SCOPED_TRACE(std::string("key ") + std::to_string(int(k.key)) + (k.shift ? " shift" : "") +
                     (k.control ? " control" : "") + (k.alt ? " alt" : ""));
        // A new fixture for each key starts at 1 and 2 with an empty log, so no case sees an
        // earlier paste.
        PairFixture f;
        // The blanks around each number are dropped: " 3.5 ,4 " gives 3.5 and 4.
        KVR_Clipboard::SetContents(KV_String(" 3.5 ,4 "));
        f.Press(k.key, k.shift, k.control, k.alt);
        if (k.pairPastes) {
            EXPECT_EQ(f.Texts(), "3.5 ; 4");
            EXPECT_EQ(f.pair->GetValue(), KVF_NumberPairInputGlyph::NumberPairType(3.5, 4));
            EXPECT_TRUE(f.recorder->Log.empty()) << "a paste into the pair is a programmatic set";
        } else {
            EXPECT_EQ(f.pair->GetValue(), KVF_NumberPairInputGlyph::NumberPairType(1, 2));
        }
    }
}

TEST_F(KVF_NumberPairInputGlyphTest, TheStandardPasteCommandPastesThePair) {
    PairFixture f;
    KVR_Clipboard::SetContents(KV_String("6,7"));
    KVF_PasteCommandMessage paste;
    f.root.Dispatch(paste);
    EXPECT_TRUE(paste.IsHandled());
    EXPECT_EQ(f.Texts(), "6 ; 7");
}

TEST_F(KVF_NumberPairInputGlyphTest, OtherTextsGoToTheFocusedInput) {
    // In turn: no comma, a first part that is no number, a second part that is none, and one comma
    // too many.
    for (const char *clipboard : {"3.5 4", "a, 4", "3, b", "1, 2, 3"}) {
        SCOPED_TRACE(clipboard);
        PairFixture f;
        KVR_Clipboard::SetContents(KV_String(clipboard));
        EXPECT_FALSE(f.pair->HandlePasteRequest());
        // With the old "1" selected the paste replaces it; otherwise the text would not equal the
        // clipboard's.
        f.pair->GetXInput()->SelectAll();
        EXPECT_TRUE(f.Press('V', false, true, false)) << "the focused input pastes it";
        EXPECT_EQ(f.Texts(), std::string(clipboard) + " ; 2");
        EXPECT_FALSE(f.pair->GetXInput()->GetIsValid());
    }
}

TEST_F(KVF_NumberPairInputGlyphTest, NumbersOutsideTheLimitsArePastedAsTextForValidationToReport) {
    PairFixture f;
    KVR_Clipboard::SetContents(KV_String("5, 20"));
    // The limits play no part in whether the pair takes the paste: 20 exceeds 10, yet the request
    // succeeds.
    EXPECT_TRUE(f.pair->HandlePasteRequest());
    EXPECT_EQ(f.Texts(), "5 ; 20");
    EXPECT_EQ(f.pair->GetValue(), KVF_NumberPairInputGlyph::NumberPairType(5, 2)) << "20 was not taken";
    EXPECT_FALSE(f.pair->GetYInput()->GetIsValid());
    try {
        f.root.Validate();
        ADD_FAILURE() << "validation passed";
    } catch (const KVF_ValidationFailureException &failure) {
        EXPECT_EQ(Str(failure.GetName()), "Number out of range");
        EXPECT_EQ(Str(failure.GetDescription()),
                  "The number 20 is too large.  Please enter a value between 0 and 10.");
        // The failure names the y input itself, not the pair around it.
        EXPECT_EQ(failure.GetInvalidGlyphs().Value(), f.pair->GetYInput());
    }
}

TEST_F(KVF_NumberPairInputGlyphTest, ADisabledPairLeavesThePasteToTheInput) {
    PairFixture f;
    f.pair->SetEnabled(false);
    KVR_Clipboard::SetContents(KV_String("6,7"));
    KVF_DownKeyMessage key('V', false, true, false);
    // The key goes straight to the pair instead of through the root, so an unhandled message shows
    // that the pair itself passed it up.
    f.pair->HandleKey(key, false);
    EXPECT_FALSE(key.IsHandled());
    EXPECT_EQ(f.Texts(), "1 ; 2");
}

} // namespace
