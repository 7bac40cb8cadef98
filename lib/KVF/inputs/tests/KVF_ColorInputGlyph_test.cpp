// The colour input: Up, Down, the wheel and first letters step through the named colours in a
// whole program (from Red, r twice gives Rose and then Red; the ends do not wrap); copy gives the
// web name and paste takes names, "#rgb", "#rrggbb" and "r,g,b" while other text changes nothing;
// the open list with its leading current and custom entries, Escape and Enter; "Custom color" and a
// press on the display open the colour dialog, and OK or Cancel end in one notification; the
// display's fixed size and its swatch, frame and colours enabled, disabled and name-only.

#include "KVF_ColorInputGlyph.h"

#include "KVFDialogTestSupport.h"
#include "KVF_ColorQueryDialogBox.h"
#include "KVF_KeyCodes.h"
#include "KVF_ListGlyph.h"
#include "KVIMG_Image.h"
#include "KVR_Clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const KVF_Rectangle InputPlace(20, 20, 260, 24);

// Holds what one run shares between its steps. start and custom must be set before Play, because
// Make reads them when the program is built; input and recorder are null until then, so steps
// capture the whole object by reference rather than the input pointer.
struct ColorProgram {
    KVF_ColorInputGlyph *input = nullptr;
    PlacingRecorder *recorder = nullptr;
    KVR_Color start;
    bool custom = true;

    KVF_Glyph *Make() {
        EnsureFrameworkInitialized();
        recorder = new PlacingRecorder;
        input = new KVF_ColorInputGlyph(start);
        input->SetAllowCustomColors(custom);
        recorder->Add(input, InputPlace);
        return recorder;
    }
    // Gives the colour name, "/open" while the list is showing, and in brackets the notifications
    // logged since the last note. "Red/open[change]" is Red with the list open and one
    // notification; "Black[]" is Black with none.
    std::string State() const {
        return Str(input->GetColor().GetName()) + (input->DropdownActive() ? "/open" : "") + "[" +
               Joined(recorder->Log) + "]";
    }
};

// Plays the steps, each followed by a note of the state, in a program holding one colour input
// that has the focus.
std::vector<std::string> Play(ColorProgram &p, const std::vector<std::function<void()>> &inputs) {
    std::vector<std::string> states;
    std::vector<std::function<void()>> steps;
    steps.push_back([&p] {
        p.input->PutOnFocusPath();
        KeepGoing();
    });
    // Each input becomes two steps, so that the program can process the input before its result is
    // noted. With the focus step in front, three inputs make seven steps and three states.
    for (const auto &input : inputs) {
        steps.push_back(input);
        steps.push_back([&p, &states] {
            states.push_back(p.State());
            // Clearing the log makes each state list only the notifications that came with its own
            // input.
            p.recorder->Log.clear();
            KeepGoing();
        });
    }
    RunProgramHere([&p] { return p.Make(); }, steps);
    return states;
}

std::function<void()> Type(UINT key) {
    return [key] { W32SI_TypeKey(key); };
}

std::function<void()> WithControl(UINT key) {
    return [key] {
        W32SI_PressKey(VK_CONTROL, TRUE);
        W32SI_TypeKey(key);
        W32SI_PressKey(VK_CONTROL, FALSE);
    };
}

// One wheel message with the pointer over the control; a positive delta turns away from the user.
std::function<void()> Wheel(int delta) {
    // A wheel notch is 120 in Windows, so 120 is one notch up and -240 is two notches down in a
    // single message.
    return [delta] {
        const KVF_Point c = Centre(InputPlace);
        MovePointerInClient(c.x, c.y);
        W32SI_TurnWheel(delta);
    };
}

std::string ClipboardText() {
    return KVR_Clipboard::ContentsAvailableAsText() ? Str(KVR_Clipboard::GetContentsAsText()) : "<none>";
}

} // namespace

TEST(KVF_ColorInputGlyph, UpDownAndTheWheelStepThroughTheNamedColoursWithoutWrapping) {
    RUN_IN_A_FRESH_PROCESS();
    ColorProgram p;
    // This colour is not in the named list, so the first Up has no neighbour to go to and lands on
    // Black, the first name. Further on, Down from the pasted RGB 1,2,3 lands there too.
    p.start = KVR_Color(1, 2, 3);
    const auto paste = [](const char *text) {
        return [text] {
            KVR_Clipboard::SetContents(KV_String(text));
            WithControl('V')();
        };
    };
    const std::vector<std::string> states =
        Play(p, {Type(VK_UP), Type(VK_UP), Type(VK_DOWN), Type(VK_DOWN), Wheel(120), Wheel(-120), Wheel(-240),
                 paste("1,2,3"), Type(VK_DOWN), paste("Charcoal"), Type(VK_DOWN), Wheel(-120), Type(VK_UP)});
    // The second Up at Black, and the Down and the wheel turn at Charcoal, change nothing and send
    // nothing. The double notch from Cream reaches Light Gray with a single notification.
    EXPECT_EQ(Joined(states),
              "Black[change] Black[] White[change] Cream[change] White[change] Cream[change] "
              "Light Gray[change] RGB 1,2,3[change] Black[change] Charcoal[change] Charcoal[] "
              "Charcoal[] Battleship Gray[change]");
}

TEST(KVF_ColorInputGlyph, FirstLettersPickTheNextNamedColourAndWrapRound) {
    RUN_IN_A_FRESH_PROCESS();
    ColorProgram p;
    p.start = KVR_Red;
    const std::vector<std::string> states = Play(p, {Type('R'), Type('R'), Type('X'), Type('3'), Type('B'),
                                                     Type('B'), Type('B'), Type('B'), Type('B'), Type('B')});
    // X and 3 match no name and change nothing. From Red, B runs forward through Blue, Brown, Baby
    // Blue and Battleship Gray, wraps to Black at the head of the list and reaches Blue again on
    // the sixth press.
    EXPECT_EQ(Joined(states), "Rose[change] Red[change] Red[] Red[] Blue[change] Brown[change] "
                              "Baby Blue[change] Battleship Gray[change] Black[change] Blue[change]");
}

TEST(KVF_ColorInputGlyph, CopyAndPasteKeysGoThroughTheClipboardAsText) {
    RUN_IN_A_FRESH_PROCESS();
    ColorProgram p;
    p.start = KVR_LightGray;
    std::vector<std::string> clipboard;
    const auto note = [&clipboard] {
        clipboard.push_back(ClipboardText());
        KeepGoing();
    };
    const auto set = [](const char *text) {
        return [text] {
            KVR_Clipboard::SetContents(KV_String(text));
            KeepGoing();
        };
    };
    const std::vector<std::string> states =
        Play(p, {set("before"), WithControl('C'), note, set("0,128,0"), WithControl('V'), set("#f00"),
                 [] {
                     W32SI_PressKey(VK_SHIFT, TRUE);
                     W32SI_TypeKey(VK_INSERT);
                     W32SI_PressKey(VK_SHIFT, FALSE);
                 },
                 WithControl(VK_INSERT), note, set("not a colour"), WithControl('V')});
    // The first note would read "before" had Control+C done nothing. The second would read "#f00"
    // had Control+Insert done nothing, since the long form "#ff0000" can only come from the copy.
    EXPECT_EQ(Joined(clipboard), "#c0c0c0 #ff0000");
    // Eleven inputs give eleven states. Only the two pastes of valid colours notify, Control+V
    // with Green and Shift+Insert with Red; copying and the refused text leave the brackets empty.
    EXPECT_EQ(Joined(states), "Light Gray[] Light Gray[] Light Gray[] Light Gray[] Green[change] Green[] "
                              "Red[change] Red[] Red[] Red[] Red[]");
}

// Pasting is a parse of outside text: only complete colour descriptions are taken.
TEST(KVF_ColorInputGlyph, PasteTakesOnlyColourDescriptions) {
    EnsureFrameworkInitialized();
    // The input starts as Teal, which no text here describes, so an expected Teal stands for a
    // refused paste. "#f00" doubles each digit to ff0000, "#12345" has neither three nor six
    // digits, and "1,2" lacks a component.
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"0,128,0", "Green"},     {"#f00", "Red"}, {"#FFCCCC", "Rose"},     {"Sky Blue", "Sky Blue"},
        {"1,2,3", "RGB 1,2,3"},   {"", "Teal"},    {"#12345", "Teal"},      {"#ggg", "Teal"},
        {"not a colour", "Teal"}, {"1,2", "Teal"}, {"<registry/>", "Teal"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh root and recorder for each case keep colour and log from carrying over. Paste is
        // called directly, so no running program is needed.
        FocusRoot root;
        auto *recorder = new PlacingRecorder;
        auto *input = new KVF_ColorInputGlyph(KVR_Teal);
        recorder->Add(input, InputPlace);
        root.AddChild(recorder);
        root.Initialize();
        KVR_Clipboard::SetContents(KV_String(c.text));
        input->Paste();
        EXPECT_EQ(Str(input->GetColor().GetName()), c.expected);
        EXPECT_EQ(Joined(recorder->Log), std::string(c.expected) == "Teal" ? "" : "change");
    }
}

TEST(KVF_ColorInputGlyph, TheListLeadsWithTheCurrentAndCustomEntriesOnlyWhenCustomColoursAreAllowed) {
    EnsureFrameworkInitialized();
    KVF_ColorInputGlyph input(KVR_Color(10, 20, 30));
    const auto names = [&input] {
        std::vector<std::string> out;
        for (auto i = input.GetElementIterator(); i.IsValid(); i.Increment())
            out.push_back(Str(i.Value().Name) + "=" + Str(i.Value().Color.GetWebName()));
        return out;
    };
    std::vector<std::string> withCustom = names();
    // Two leading entries plus 38 named colours make 40, so Black stands at index 2 and Charcoal
    // at 39. Both leading entries carry the current colour: 10, 20, 30 is 0a, 14, 1e in
    // hexadecimal.
    ASSERT_EQ(withCustom.size(), 40u);
    EXPECT_EQ(withCustom[0], "Current color (RGB 10,20,30)=#0a141e");
    EXPECT_EQ(withCustom[1], "Custom color=#0a141e");
    EXPECT_EQ(withCustom[2], "Black=#000000");
    EXPECT_EQ(withCustom[39], "Charcoal=#202020");
    // Disallowing custom colours has two effects: the display goes to name-only mode, and the two
    // leading entries vanish, which moves Black to index 0.
    input.SetAllowCustomColors(false);
    EXPECT_TRUE(input.GetColorDisplayGlyph()->GetNameOnlyMode());
    std::vector<std::string> plain = names();
    ASSERT_EQ(plain.size(), 38u);
    EXPECT_EQ(plain[0], "Black=#000000");
}

// In the open list the arrows change the shown colour at once; Escape brings the old one back
// silently, Enter keeps the new one with one notification; a letter works in the open list too.
TEST(KVF_ColorInputGlyph, TheOpenListStartsAtItsTopAndEscapeRestoresSilently) {
    RUN_IN_A_FRESH_PROCESS();
    ColorProgram p;
    p.start = KVR_Red;
    // Without custom colours the list begins with Black, so a first Down that gives White shows
    // that the selection started at the top and not at Red.
    p.custom = false;
    const std::vector<std::string> states =
        Play(p, {Type(VK_SPACE), Type(VK_DOWN), Type(VK_ESCAPE), Type(VK_SPACE), Type(VK_DOWN), Type(VK_DOWN),
                 Type(VK_RETURN), Type(VK_SPACE), Type('R'), Type(VK_RETURN)});
    // The arrows show White and Cream without notifying until Enter. The letter R differs: it
    // notifies at once with the list still open, and Enter then notifies again.
    EXPECT_EQ(Joined(states), "Red/open[] White/open[] Red[] Red/open[] White/open[] Cream/open[] "
                              "Cream[change] Cream/open[] Red/open[change] Red[change]");
}

namespace {

// The dialog in front, if it is the colour dialog.
KVF_ColorPickDialogBox *FrontPickDialog() {
    return dynamic_cast<KVF_ColorPickDialogBox *>(FrontDialog());
}

} // namespace

// "Custom color" closes the list and opens the dialog on the current colour; Cancel keeps the
// colour and OK takes the dialog's, each with one notification. A press on the display itself
// opens the dialog directly.
TEST(KVF_ColorInputGlyph, CustomColourOpensTheDialogAndOKOrCancelSendOneNotification) {
    RUN_IN_A_FRESH_PROCESS();
    ColorProgram p;
    p.start = KVR_Red;
    std::vector<std::string> seen;
    const auto noteDialog = [&seen, &p] {
        KVF_ColorPickDialogBox *dialog = FrontPickDialog();
        seen.push_back(dialog ? "dialog " + Str(dialog->GetInitialColor().GetName()) +
                                    (p.input->DropdownActive() ? " over the list" : "")
                              : "no dialog");
        KeepGoing();
    };
    const auto pickInDialog = [] {
        if (KVF_ColorPickDialogBox *dialog = FrontPickDialog())
            dialog->SetCurrentColor(KVR_Color(12, 34, 56));
        KeepGoing();
    };
    const auto pressDisplay = [&p] {
        // The position is worked out when the step runs, after the display has been placed, and
        // converted to screen coordinates for the click.
        const KVF_Rectangle r =
            p.input->GetColorDisplayGlyph()->GlyphToScreen(p.input->GetColorDisplayGlyph()->GetBorderRect());
        W32SI_Click(r.x + 4, r.y + r.height / 2, VK_LBUTTON);
    };
    // With custom colours allowed the list starts on the current-colour entry, so one Down reaches
    // "Custom color" and Enter opens the dialog. The first pick is dropped with Escape, which
    // leaves Red but still notifies; the second, after the press on the display, is confirmed with
    // Enter.
    const std::vector<std::string> states =
        Play(p, {Type(VK_SPACE), Type(VK_DOWN), Type(VK_RETURN), noteDialog, pickInDialog, Type(VK_ESCAPE),
                 pressDisplay, noteDialog, pickInDialog, Type(VK_RETURN)});
    EXPECT_EQ(Joined(seen), "dialog Red dialog Red");
    EXPECT_EQ(Joined(states), "Red/open[] Red/open[] Red[] Red[] Red[] Red[change] Red[] Red[] Red[] "
                              "RGB 12,34,56[change]");
}

// ---------------------------------------------------------------------------------------------
// The display

namespace {

// The canvas outlives the display that was drawn on it. swatch is in canvas coordinates, which
// match the display's because it is laid out at 0, 0.
struct DisplayDrawing {
    std::unique_ptr<BitmapCanvas> canvas;
    KVF_Rectangle swatch;
};

// Draws a display of the colour in a focused root, on the focus path or not.
DisplayDrawing Draw(KVR_Color color, bool enabled, bool focused, bool nameOnly) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *display = new KVF_ColorDisplayGlyph(color);
    display->SetNameOnlyMode(nameOnly);
    display->SetEnabled(enabled);
    root.AddChild(display);
    root.SetFocusChild(focused ? display : nullptr);
    display->UpdateDesiredSize();
    const KVF_Point size = display->GetDesiredSize().Natural;
    root.LayoutChild(display, KVF_Rectangle(0, 0, size.x, size.y));
    DisplayDrawing d;
    d.canvas = std::make_unique<BitmapCanvas>(size.x, size.y, focused);
    display->Draw(d.canvas->Canvas);
    const KVF_Point inset =
        KVF_Canvas::GetBorderThickness(display->GetBorder()) + display->Cust_GetBorderMarginThickness();
    // The swatch begins inside border and margin and fills the height between them: at a height of
    // 20 and an inset of 3 it is 14 high.
    d.swatch = KVF_Rectangle(inset.x, inset.y, display->Cust_GetColorAreaWidth(), size.y - 2 * inset.y);
    // The children are deleted last, as the display is still asked for its border, margin and
    // swatch width above.
    root.DeleteChildren();
    return d;
}

} // namespace

TEST(KVF_ColorInputGlyph, DisplayIsTwentyCharactersWideWhateverItsNameAndTheSwatchAddsItsWidth) {
    EnsureFrameworkInitialized();
    const KVR_ConcreteFont &font = KVF_GetFontMetric(KVF_FontMetric_Control);
    const HDC dc = KVF_GetMetricDC().GetDC();
    const KVF_Point t = KVF_Canvas::GetBorderThickness(KVF_Canvas::Border_Sunken);
    const KVF_Point m = KVF_GetSizeMetric(KVF_SizeMetric_Space2);
    // Twenty average characters plus border and margin on both sides: with an average width of 6,
    // a border of 2 and a margin of 2 that is 120 + 8 = 128.
    const int32_t text = 20 * font.GetAverageCharWidth(dc) + 2 * (t.x + m.x);
    const int32_t height = font.GetHeight(dc) + 2 * (t.y + m.y);
    const int32_t swatch =
        KVF_GetSizeMetric(KVF_SizeMetric_Space16).x + KVF_GetSizeMetric(KVF_SizeMetric_Space4).x;
    // Two named colours and one without a name must all give the same size. A Maximum equal to
    // Natural means that the display does not stretch.
    for (KVR_Color c : {KVR_Red, KVR_LegalPadYellow, KVR_Color(1, 2, 3)}) {
        KVF_ColorDisplayGlyph display(c);
        display.UpdateDesiredSize();
        EXPECT_EQ(display.GetDesiredSize().Natural, KVF_Point(text + swatch, height));
        EXPECT_EQ(display.GetDesiredSize().Maximum, KVF_Point(text + swatch, height));
        display.SetNameOnlyMode(true);
        display.InvalidateBoundingBox();
        display.UpdateDesiredSize();
        EXPECT_EQ(display.GetDesiredSize().Natural, KVF_Point(text, height));
    }
}

TEST(KVF_ColorInputGlyph, DisplayDrawsSwatchFrameAndBackgroundByState) {
    const struct {
        const char *name;
        bool enabled, focused;
        KVF_ColorMetricType background, frame;
    } cases[] = {
        {"enabled", true, false, KVF_ColorMetric_ControlBackground, KVF_ColorMetric_ControlText},
        {"focused", true, true, KVF_ColorMetric_SelectionBackground, KVF_ColorMetric_SelectionText},
        {"disabled", false, false, KVF_ColorMetric_DialogBackground, KVF_ColorMetric_3DShadow},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DisplayDrawing d = Draw(KVR_Olive, c.enabled, c.focused, false);
        const KVF_Rectangle s = d.swatch;
        EXPECT_EQ(d.canvas->At(s.x, s.y), KVF_GetColorMetric(c.frame));
        EXPECT_EQ(d.canvas->At(s.x + s.width - 1, s.y + s.height - 1), KVF_GetColorMetric(c.frame));
        // Inside the frame: the colour, or an empty frame when disabled.
        EXPECT_EQ(d.canvas->At(s.x + s.width / 2, s.y + s.height / 2),
                  c.enabled ? KVR_Olive : KVF_GetColorMetric(c.background));
        // The gap between swatch and name shows the background.
        EXPECT_EQ(d.canvas->At(s.x + s.width + 1, s.y + 1), KVF_GetColorMetric(c.background));
    }
}

TEST(KVF_ColorInputGlyph, NameOnlyDisplayShowsNoSwatchAndNothingForAnUnnamedColour) {
    DisplayDrawing named = Draw(KVR_Red, true, false, true);
    const KVR_Color background = KVF_GetColorMetric(KVF_ColorMetric_ControlBackground);
    int red = 0, ink = 0;
    for (int y = 0; y < named.canvas->Pixels.h; ++y)
        for (int x = 0; x < named.canvas->Pixels.w; ++x) {
            red += named.canvas->At(x, y) == KVR_Red;
            ink += !(named.canvas->At(x, y) == background);
        }
    EXPECT_EQ(red, 0) << "no swatch in name-only mode";
    EXPECT_GT(ink, 20) << "the name is drawn";

    DisplayDrawing unnamed = Draw(KVR_Color(1, 2, 3), true, false, true);
    const KVF_Point t = KVF_Canvas::GetBorderThickness(KVF_Canvas::Border_Sunken);
    // The loops skip the border on each side and check the whole interior. ASSERT stops at the
    // first wrong pixel instead of reporting every one.
    for (int y = t.y; y < unnamed.canvas->Pixels.h - t.y; ++y)
        for (int x = t.x; x < unnamed.canvas->Pixels.w - t.x; ++x)
            ASSERT_EQ(unnamed.canvas->At(x, y), background) << x << "," << y;
}

TEST(KVF_ColorInputGlyph, ListRowsShowASixteenPixelSwatchFramedInTheButtonTextColour) {
    EnsureFrameworkInitialized();
    ColorListGlyphElement element({KV_String("Turquoise"), KVR_Turquoise});
    EXPECT_EQ(Str(element.GetText()), "Turquoise");
    const KVIMG_Image image = KVIMG_BitmapToImage(element.GetBitmap(nullptr), 24);
    // The size is asserted first, since the loop below reads pixels up to index 15.
    ASSERT_EQ(image.GetWidth(), 16);
    ASSERT_EQ(image.GetHeight(), 16);
    const KVR_Color ring = KVF_GetColorMetric(KVF_ColorMetric_DialogText);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(image.GetPixelColor(i, 0), ring);
        EXPECT_EQ(image.GetPixelColor(i, 15), ring);
        EXPECT_EQ(image.GetPixelColor(0, i), ring);
        EXPECT_EQ(image.GetPixelColor(15, i), ring);
    }
    // These are opposite corners just inside the frame, so finding the colour there shows that the
    // frame is one pixel thick.
    EXPECT_EQ(image.GetPixelColor(1, 1), KVR_Turquoise);
    EXPECT_EQ(image.GetPixelColor(14, 14), KVR_Turquoise);
}
