// Popup-button controls: the popup opened once, at the release of the button, by Alt+Space, Alt+Down and by
// presses on a client the user cannot edit; one change notification after an accepted popup and
// none after a cancelled one; the focus child chosen by the focus code; the layout of client,
// margin and button; and the text-represented variant's focus colours until its colours are set.

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_KeyCodes.h"

#include "KVFControlTestSupport.h"
#include "KVF_GridGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using P = KVF_ClientWithPopupButtonControlGlyph;

// A control whose popup only counts its runs, and is accepted or cancelled as told.
class PopupProbe : public P {
public:
    // A base constructor cannot reach this class's virtuals, so the factory is only stored here
    // and runs when the client is asked for.
    PopupProbe(FocusCodeType code, std::function<KVF_Glyph *()> makeClient)
        : P(code), MakeClient(std::move(makeClient)) {}
    KVF_Glyph *CreateClientGlyph() override { return MakeClient(); }
    void ProcessPopupButtonPressed() override {
        // Counted before the throw, so a cancelled popup still shows in the count and a test can
        // tell it from one that never opened.
        ++Popups;
        if (CancelPopup)
            throw KV_CancelCurrentOperationException();
    }
    std::function<KVF_Glyph *()> MakeClient;
    int Popups = 0;
    bool CancelPopup = false;
};

// A fixed-size glyph that is no control.
class Plain : public KVF_DrawableGlyph {
public:
    // The three values of each direction are equal, so the glyph has just one size, 100 by 16,
    // which the layout test uses in its sums.
    void UpdateMyDesiredSize() override {
        DesiredSize.SetHorizontal(100, 100, 100);
        DesiredSize.SetVertical(16, 16, 16);
    }
};

// The width may stretch and the height may not, so the edit can fill whatever the control leaves
// beside its button.
KVF_TextEditGlyph *MakeEdit(bool readOnly) {
    auto *edit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    edit->SetReadOnlyMode(readOnly);
    edit->SetFixedSize(12, 1, KVF_TextEditGlyph::HorizontallyStretchable, KVF_TextEditGlyph::VerticallyFixed);
    return edit;
}

// Set off from the origin, so that a layout that forgets to add the control's own position gives
// wrong rectangles. It covers x 20 to 259 and y 20 to 45.
const KVF_Rectangle ControlPlace(20, 20, 240, 26);

class PopupControl : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

// A control laid out in a focused root, recording the notifications above it.
struct ControlFixture {
    // The order matters: the control joins the tree before Initialize, and the desired sizes are
    // computed before LayoutChild places anything by them.
    explicit ControlFixture(P *c) : control(c) {
        EnsureFrameworkInitialized();
        root.AddChild(recorder);
        recorder->Add(control, ControlPlace);
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
        // Nothing holds the focus until a test gives it.
        root.SetFocusChild(nullptr);
    }
    bool Press(char key, bool shift, bool ctrl, bool alt) {
        KVF_DownKeyMessage message(key, shift, ctrl, alt);
        root.Dispatch(message);
        return message.IsHandled();
    }
    // The message class appears only in the body, so it must be named in the call, as in
    // Click<KVF_LeftDownMouseMessage>(point).
    template <class Mouse> void Click(KVF_Point at) {
        Mouse message(at);
        root.Dispatch(message);
    }
    KVF_Point ClientCentre() const { return Centre(control->GetClient()->GetBoundingBox()); }
    KVF_Point ButtonCentre() const { return Centre(control->GetPopupButton()->GetBoundingBox()); }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    P *control;
};

TEST(KVF_ClientWithPopupButtonControlGlyph, ButtonReleaseOpensThePopupOnceAndOnlyAnAcceptedOneNotifies) {
    RUN_IN_A_FRESH_PROCESS();
    // Static because the lambdas below that build and drive the program capture nothing. Both stay
    // null until the building lambda has run.
    static PopupProbe *probe = nullptr;
    static PlacingRecorder *recorder = nullptr;
    std::vector<std::string> seen;
    // The button's place is read when this step runs. While the list of steps is being put
    // together, there is no probe and no layout yet.
    auto pointer = [] {
        const KVF_Point c = Centre(probe->GetPopupButton()->GetBoundingBox());
        MovePointerInClient(c.x, c.y);
    };
    // Each snapshot is the number of popups, a colon and the whole log so far: "1:change" means
    // one popup and one notification. The log is not cleared between snapshots.
    auto note = [&seen] {
        seen.push_back(std::to_string(probe->Popups) + ":" + Joined(recorder->Log));
        KeepGoing();
    };
    // Press and release are separate steps with a snapshot between them, which is what proves that
    // the press alone opens nothing.
    const int32_t code = RunProgramHere(
        [] {
            recorder = new PlacingRecorder;
            probe = new PopupProbe(P::FocusCode_Client, [] { return MakeEdit(false); });
            recorder->Add(probe, ControlPlace);
            return recorder;
        },
        {pointer, [] { W32SI_PressButton(VK_LBUTTON, TRUE); }, note,
         [] { W32SI_PressButton(VK_LBUTTON, FALSE); }, note,
         [] {
             // Set ahead of the second press. The popup that it cancels runs at the release, one
             // step later.
             probe->CancelPopup = true;
             W32SI_PressButton(VK_LBUTTON, TRUE);
         },
         [] { W32SI_PressButton(VK_LBUTTON, FALSE); }, note});
    // The exit code also shows that the cancel exception thrown by the second popup did not end
    // the program with an error.
    EXPECT_EQ(code, 0);
    // Pressed: nothing yet; released: one popup, one change; cancelled: a popup and no change.
    EXPECT_EQ(Joined(seen), "0: 1:change 2:change");
}

TEST_F(PopupControl, FocusCodeChoosesTheFocusChildAndAltSpaceOpensThePopup) {
    struct Case {
        P::FocusCodeType code;
        bool buttonIsFocusChild;
    };
    for (const Case c : {Case{P::FocusCode_Client, false}, Case{P::FocusCode_PopupButton, true}}) {
        SCOPED_TRACE(c.code);
        auto *probe = new PopupProbe(c.code, [] { return MakeEdit(false); });
        ControlFixture f(probe);
        // The fixture leaves the focus with nobody, so the control must take it before keys sent
        // to the root can reach it.
        probe->PutOnFocusPath();
        auto *edit = static_cast<KVF_TextEditGlyph *>(probe->GetClient());
        // Two booleans are compared, so one line checks both forms: the button must be the focus
        // child for one code and must not be for the other.
        EXPECT_EQ(probe->GetFocusChild() == probe->GetPopupButton(), c.buttonIsFocusChild);
        EXPECT_EQ(edit->IsFocusable(), !c.buttonIsFocusChild);
        // The button is a Tab stop in both forms: after the client, or alone.
        EXPECT_TRUE(probe->GetPopupButton()->IsFocusable());

        struct Key {
            bool shift, control, alt;
            int popups;
        };
        // Alt+Space opens the popup with or without Shift, but not with Control. The running total
        // is therefore 1, 2, 2.
        const Key keys[] = {{false, false, true, 1}, {true, false, true, 1}, {false, true, true, 0}};
        int expected = 0;
        for (const Key &k : keys) {
            f.Press(' ', k.shift, k.control, k.alt);
            expected += k.popups;
            EXPECT_EQ(probe->Popups, expected) << "shift " << k.shift << " control " << k.control;
        }
        // Alt+Down opens it too, as it opens a drop-down's list.
        f.Press(KVF_Key_Down, false, false, true);
        EXPECT_EQ(probe->Popups, expected + 1);
        // Two of the three Space presses and the Alt+Down were accepted, which makes three
        // changes. The press with Control adds none.
        EXPECT_EQ(Joined(f.recorder->Log), "change change change");
    }
}

TEST_F(PopupControl, PressOnAClientTheUserCannotEditOpensThePopup) {
    struct Case {
        const char *name;
        std::function<KVF_Glyph *()> client;
        bool opens;
    };
    // Only the enabled, editable edit has a use of its own for the press. The other three clients
    // leave it to the control, each for a different reason. The clients are given as factories so
    // that each one is built inside its own control.
    const Case cases[] = {
        {"editable edit", [] { return MakeEdit(false); }, false},
        {"read-only edit", [] { return MakeEdit(true); }, true},
        {"no control", [] { return new Plain; }, true},
        {"disabled edit",
         [] {
             KVF_TextEditGlyph *e = MakeEdit(false);
             e->SetEnabled(false);
             return e;
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *probe = new PopupProbe(P::FocusCode_Client, c.client);
        ControlFixture f(probe);
        f.Click<KVF_LeftDownMouseMessage>(f.ClientCentre());
        EXPECT_EQ(probe->Popups, c.opens ? 1 : 0);
        // The press brings the focus in every case, whether or not it opened the popup and even
        // where the client itself cannot take it.
        EXPECT_TRUE(probe->IsOnFocusPath());
        // A double click that nobody else used opens it wherever the client is.
        f.Click<KVF_LeftDoubleClickMouseMessage>(KVF_Point(ControlPlace.x + 2, ControlPlace.y + 2));
        // The double click adds one popup to the count left by the press: 1 becomes 2, and for the
        // editable edit 0 becomes 1.
        EXPECT_EQ(probe->Popups, c.opens ? 2 : 1);
    }
}

TEST_F(PopupControl, DisabledControlOpensNothingFromTheClient) {
    // A read-only edit is used because a press on it opens the popup in an enabled control, so a
    // count of 0 can only come from the disabling.
    auto *probe = new PopupProbe(P::FocusCode_Client, [] { return MakeEdit(true); });
    ControlFixture f(probe);
    probe->SetEnabled(false);
    f.Click<KVF_LeftDownMouseMessage>(f.ClientCentre());
    f.Click<KVF_LeftDoubleClickMouseMessage>(f.ClientCentre());
    EXPECT_EQ(probe->Popups, 0);
    // A disabled control must not take the focus from the press either.
    EXPECT_FALSE(probe->IsOnFocusPath());
}

// The grid asks before it hands a press to the cell: the control takes those that open its popup.
TEST_F(PopupControl, GridLetsTheCellActOnPressesThatOpenThePopup) {
    using Q = KVF_GridGlyph_ContainingGridInteractionQueryMessage;
    struct Case {
        const char *name;
        // A factory, because the message needs the client's centre, which is known only once the
        // control has been laid out.
        std::function<std::unique_ptr<KVF_MouseMessage>(KVF_Point)> mouse;
        bool cellActs;
    };
    const Case cases[] = {
        {"press", [](KVF_Point p) { return std::make_unique<KVF_LeftDownMouseMessage>(p); }, true},
        {"double click", [](KVF_Point p) { return std::make_unique<KVF_LeftDoubleClickMouseMessage>(p); },
         true},
        {"right press", [](KVF_Point p) { return std::make_unique<KVF_RightDownMouseMessage>(p); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *probe = new PopupProbe(P::FocusCode_Client, [] { return new Plain; });
        ControlFixture f(probe);
        std::unique_ptr<KVF_MouseMessage> mouse = c.mouse(f.ClientCentre());
        KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage q(*mouse);
        // Starts at an answer that no case expects, so a query that nobody answers fails for every
        // row.
        q.Answer = Q::DiscardMessage;
        f.root.Dispatch(q);
        EXPECT_EQ(q.Answer, c.cellActs ? Q::LetCellAct : Q::LetGridAct);
        // Claiming the press also puts the control on the focus path. When the grid is to act, the
        // focus stays where it was.
        EXPECT_EQ(probe->IsOnFocusPath(), c.cellActs);
        EXPECT_EQ(probe->Popups, 0) << "the query only asks";
    }
}

TEST_F(PopupControl, ClientChangesBecomeTheControlsNotification) {
    auto *probe = new PopupProbe(P::FocusCode_Client, [] { return MakeEdit(false); });
    ControlFixture f(probe);
    probe->PutOnFocusPath();
    // With this focus code the key goes through the control to the edit, which starts empty, so
    // its text becomes just "x". The edit's change must come out above the control as a single
    // notification.
    f.Press('x', false, false, false);
    EXPECT_EQ(Str(static_cast<KVF_TextEditGlyph *>(probe->GetClient())->GetText()), "x");
    EXPECT_EQ(Joined(f.recorder->Log), "change");
    EXPECT_EQ(probe->Popups, 0);
}

TEST_F(PopupControl, ButtonStandsAtTheRightAndTheClientInsideTheMargin) {
    auto *probe = new PopupProbe(P::FocusCode_Client, [] { return new Plain; });
    ControlFixture f(probe);
    // Both are counted once for each side: t is the border's thickness and m the margin around the
    // client.
    const KVF_Point t = KVF_Canvas::GetBorderThickness(probe->GetBorder());
    const KVF_Point m = KVF_GetSizeMetric(KVF_SizeMetric_Space1);
    const KVF_Coordinate buttonWidth = probe->GetPopupButton()->GetDesiredSize().Natural.x;
    // With a button of no width, the sums below would hold without proving anything about it.
    ASSERT_GT(buttonWidth, 0);
    // Border and margin count on both sides, the button once. With a border of 2, a margin of 3
    // and a button 17 wide, this is 100 + 17 + 10 = 127 by 16 + 10 = 26.
    EXPECT_EQ(probe->GetDesiredSize().Natural,
              KVF_Point(100 + buttonWidth + 2 * (m.x + t.x), 16 + 2 * (m.y + t.y)));
    const KVF_Rectangle button = probe->GetPopupButton()->GetBoundingBox();
    // The button has no margin: it touches the border on the right, at the top and at the bottom.
    // With the same example numbers it starts at x = 20 + 240 - 2 - 17 = 241 and is 26 - 4 = 22
    // high.
    EXPECT_EQ(button, KVF_Rectangle(ControlPlace.x + ControlPlace.width - t.x - buttonWidth,
                                    ControlPlace.y + t.y, buttonWidth, ControlPlace.height - 2 * t.y));
    // The margin stands on both sides of the client, also between it and the button. In the
    // example the client starts at x = 25 and is 241 - 20 - 2 - 6 = 213 wide, so it ends at 238, 3
    // short of the button.
    EXPECT_EQ(probe->GetClient()->GetBoundingBox(),
              KVF_Rectangle(ControlPlace.x + t.x + m.x, ControlPlace.y + t.y + m.y,
                            button.x - ControlPlace.x - t.x - 2 * m.x,
                            ControlPlace.height - 2 * (t.y + m.y)));
}

// A control that asks for the focus indicator around its client.
class FramedProbe : public PopupProbe {
public:
    using PopupProbe::PopupProbe;
    bool Cust_ShowFocusIndicatorWithBorderAroundClient() const override { return true; }
};

TEST_F(PopupControl, FocusIndicatorFramesTheAreaLeftOfTheButtonWhereTheControlIs) {
    // Rows of the canvas that hold pixels other than the margin colour, in the client area.
    auto inkRows = [](bool onFocusPath) {
        FocusRoot root;
        auto *probe = new FramedProbe(P::FocusCode_Client, [] { return new Plain; });
        root.AddChild(probe);
        root.Initialize();
        probe->UpdateDesiredSize();
        root.LayoutChild(probe, KVF_Rectangle(30, 20, 200, 30));
        // The focus state is handed to the canvas. The control is not put on the focus path here,
        // so both runs differ in this argument alone.
        BitmapCanvas c(300, 80, onFocusPath);
        // Set explicitly, so that the result does not hang on whether the canvas shows keyboard
        // indicators by default.
        c.Canvas.SetKeyboardNavigationIndicators(KVF_Canvas::ShowFocusIndicators);
        probe->Draw(c.Canvas);
        const KVF_Rectangle area = probe->GetClient()->GetBoundingBox();
        // Inside the control's border.
        const KVF_Point t = KVF_Canvas::GetBorderThickness(probe->GetBorder());
        std::string rows;
        // The scan keeps clear of the control's border above and below, and 4 pixels inside the
        // client's left and right edges. The upright sides of the indicator would otherwise put
        // ink in every row.
        for (int y = 20 + t.y; y < 50 - t.y; ++y)
            for (int x = area.x + 4; x < area.x + area.width - 4; ++x)
                if (c.At(x, y) != KVF_GetColorMetric(KVF_ColorMetric_ControlBackground) &&
                    c.At(x, y) != KVR_Color(255, 255, 255)) {
                    // One pixel is enough to list the row. The break leaves only the loop over x,
                    // so each row appears at most once.
                    rows += std::to_string(y) + " ";
                    break;
                }
        return std::make_pair(rows, area);
    };
    const auto [framed, area] = inkRows(true);
    // The indicator runs along the client's top and bottom rows, inside the control's rectangle.
    EXPECT_EQ(framed, std::to_string(area.y) + " " + std::to_string(area.y + area.height - 1) + " ");
    EXPECT_EQ(inkRows(false).first, "") << "off the focus path";
}

TEST_F(PopupControl, UnknownFocusCodeFailsItsAssertion) {
    EnsureFrameworkInitialized();
    // The value 7 is not one of the codes used above. The constructor runs outside
    // ReportedAssertions, so it is Initialize that has to report it.
    PopupProbe probe(static_cast<P::FocusCodeType>(7), [] { return new Plain; });
    EXPECT_NE(ReportedAssertions([&] { probe.Initialize(); }).find("false"), std::string::npos);
}

// ---- Text-represented variant ----

class TextProbe : public KVF_TextRepresentedClientWithPopupButtonControlGlyph {
public:
    // The first number is the text's width in characters, against which the display test below
    // measures the glyph.
    TextProbe() : KVF_TextRepresentedClientWithPopupButtonControlGlyph(20, 1) {}
    void ProcessPopupButtonPressed() override { ++Popups; }
    int Popups = 0;
};

TEST_F(PopupControl, TextFocusShowsHighlightColoursUntilColoursAreSet) {
    auto *probe = new TextProbe;
    // Serves only to take the focus away from the probe.
    auto *other = new PopupProbe(P::FocusCode_Client, [] { return MakeEdit(false); });
    ControlFixture f(probe);
    f.recorder->Add(other, KVF_Rectangle(20, 80, 240, 26));
    // The fixture has already laid out the recorder, so a control added later needs this to get
    // its place.
    f.recorder->Resize();
    KVF_StoredAttributeTextEditGlyph *text = probe->GetTextGlyph();
    // Gives the metric numbers as background/text, read anew at each call.
    auto colours = [text] {
        return std::to_string(text->GetBackgroundColor().GetMetric()) + "/" +
               std::to_string(text->GetTextColor().GetMetric());
    };
    probe->PutOnFocusPath();
    EXPECT_EQ(colours(), "24/25");
    other->PutOnFocusPath();
    EXPECT_EQ(colours(), "9/10");
    // From here on the focus no longer changes the colours: the pair set here, read back as 34/8,
    // is the same on the focus path and off it.
    probe->SetColors(KVF_ColorMetric_Hyperlink, KVF_ColorMetric_ButtonText);
    probe->PutOnFocusPath();
    EXPECT_EQ(colours(), "34/8");
    other->PutOnFocusPath();
    EXPECT_EQ(colours(), "34/8");
}

TEST_F(PopupControl, TextDisplaysOnlyAndAPressOnTheTextOpensThePopup) {
    auto *probe = new TextProbe;
    ControlFixture f(probe);
    probe->SetLabelText("Arial 10");
    KVF_StoredAttributeTextEditGlyph *text = probe->GetTextGlyph();
    EXPECT_TRUE(text->GetReadOnlyMode());
    EXPECT_FALSE(text->IsFocusable());
    // The text cannot take the focus, so the button is the focus child, and keys sent to the root
    // arrive there and not in the text.
    EXPECT_EQ(probe->GetFocusChild(), probe->GetPopupButton());
    EXPECT_EQ(text->GetBorder(), KVF_Canvas::Border_None);
    // The text has no border, so its natural width is exactly that of 20 characters.
    EXPECT_EQ(text->GetDesiredSize().Natural.x, text->ComputeWidthToHoldNChars(20));
    f.Click<KVF_LeftDownMouseMessage>(f.ClientCentre());
    EXPECT_EQ(probe->Popups, 1);
    // Keys reach the control, never the text.
    probe->PutOnFocusPath();
    f.Press(' ', false, false, true);
    f.Press('a', false, false, false);
    // The press made one popup and Alt+Space the second. The plain letter opens nothing and leaves
    // the label as it was.
    EXPECT_EQ(probe->Popups, 2);
    EXPECT_EQ(Str(probe->GetLabelText()), "Arial 10");
}

TEST_F(PopupControl, TextUninitializedControlFreesItsText) {
    EnsureFrameworkInitialized();
    // The sanitizer's leak check watches the text glyph that never became a child.
    TextProbe probe;
    probe.SetLabelText("never shown");
    // The label could be set although there is no client yet, so the text glyph exists before
    // initialization and the control itself has to free it.
    EXPECT_EQ(probe.GetClient(), nullptr);
}

} // namespace
