// Check boxes, check box groups and radio button groups in a whole program driven by clicks and
// keys, and in a plain tree: sizes, pictures, silent values, mnemonics and the groups' checks.

#include "KVF_CheckBoxGlyph.h"
#include "KVF_RadioButtonGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_StandardBitmapButtonGlyph.h"

#include <gtest/gtest.h>

namespace {

using B = KVF_ButtonGlyph;

// The group's selection change gets its own word, "radio", before the shared helper is asked; the
// recorder's own Log in the later tests shows the same event as "change".
std::string Describe(KVF_NotificationMessage &m) {
    if (dynamic_cast<KVF_RadioButtonChangeNotificationMessage *>(&m))
        return "radio";
    return DescribeNotification(m);
}

// A check box group of three boxes and a radio group of three buttons (the middle one disabled).
struct Groups {
    static Groups *&Current() {
        static Groups *g = nullptr;
        return g;
    }
    // Runs once, inside the started program, and fills the pointers the click steps use. The two
    // groups cover y 10 to 90 and 110 to 190, so a click can only land in one of them.
    KVF_Glyph *Make() {
        recorder = new PlacingRecorder;
        boxes = new KVF_CheckBoxGroupGlyph;
        for (const char *label : {"&First", "&Second", "&Third"}) {
            auto *box = new KVF_CheckBoxGlyph(label);
            boxes->AddToBottom(box);
            box_.push_back(box);
        }
        radios = new KVF_RadioButtonGroupGlyph;
        for (const char *label : {"&Red", "&Green", "&Blue"})
            radios->AddToBottom(label);
        // The group makes its buttons itself from the labels, so they are collected from its
        // organizer. The cast is unchecked and relies on the organizer holding nothing but radio
        // buttons.
        for (KVF_Glyph *g = radios->GetButtonOrganizer()->GetFirstChild(); g;
             g = radios->GetButtonOrganizer()->GetNextChild(g))
            radio_.push_back(static_cast<KVF_RadioButtonGlyph *>(g));
        // With index 1 disabled, Down from the first button has to land on index 2, which the key
        // steps check.
        radio_[1]->SetEnabled(false);
        recorder->Add(boxes, KVF_Rectangle(10, 10, 200, 80));
        recorder->Add(radios, KVF_Rectangle(10, 110, 200, 80));
        return recorder;
    }
    // Notes what the parent heard since the last note, and the values.
    void NoteState() {
        // Builds one line such as "down up1 | x-- --- focus0": the notifications, the three boxes,
        // the three radio buttons, then the index of a box on the focus path.
        std::string values;
        for (KVF_CheckBoxGlyph *b : box_)
            values += b->IsChecked() ? "x" : "-";
        values += " ";
        // Focus is tested before the value, so a focused button shows F whether or not it is
        // selected; an x can only appear on a button without the focus.
        for (size_t i = 0; i < radio_.size(); ++i)
            values += radio_[i]->IsOnFocusPath() ? "F" : radio_[i]->IsChecked() ? "x" : "-";
        for (size_t i = 0; i < box_.size(); ++i)
            if (box_[i]->IsOnFocusPath())
                values += " focus" + std::to_string(i);
        notes.push_back(Joined(heard) + " | " + values);
        // Without this, the next note would repeat the notifications of earlier steps.
        heard.clear();
        KeepGoing();
    }
    // Clicks 4 pixels inside the left edge at half height, where the picture is. dx shifts that
    // point to the right: 150 gives 154 pixels from the edge, which must miss the hit rectangle of
    // a short label.
    static void Click(KVF_Glyph *g, int dx = 0) {
        const KVF_Rectangle &r = g->GetBoundingBox();
        const POINT p = ClientToScreenPoint(r.x + 4 + dx, r.y + r.height / 2);
        W32SI_Click(p.x, p.y, VK_LBUTTON);
    }

    PlacingRecorder *recorder = nullptr;
    KVF_CheckBoxGroupGlyph *boxes = nullptr;
    KVF_RadioButtonGroupGlyph *radios = nullptr;
    // Both vectors are in label order, so an index here is also the position in a note and the
    // value the radio group reports.
    std::vector<KVF_CheckBoxGlyph *> box_;
    std::vector<KVF_RadioButtonGlyph *> radio_;
    std::vector<std::string> heard;
    std::vector<std::string> notes;
};

TEST(KVF_CheckBoxGlyph, ClicksKeysAndArrowsInAProgram) {
    RUN_IN_A_FRESH_PROCESS();
    Groups g;
    Groups::Current() = &g;
    auto note = [&g] { g.NoteState(); };
    // The step list is built before the glyphs exist, so each step captures g and looks up its
    // glyph only when it runs. Reading g.box_[0] while building the list would index an empty
    // vector.
    RunProgramHere(
        [&g] {
            KVF_Glyph *client = g.Make();
            // Can only be set after Make, which creates the recorder.
            g.recorder->OnNotification = [&g](KVF_NotificationMessage &m) { g.heard.push_back(Describe(m)); };
            return client;
        },
        {
            // A click on the first box checks it; a second one clears it.
            [&g] { Groups::Click(g.box_[0]); },
            note,
            [&g] { Groups::Click(g.box_[0]); },
            note,
            // Far to the right of the short label: outside the box's hit rectangle.
            [&g] { Groups::Click(g.box_[0], 150); },
            note,
            // Space toggles the focused box; Enter is left alone.
            [] { W32SI_TypeKey(VK_SPACE); },
            note,
            [] { W32SI_TypeKey(VK_RETURN); },
            note,
            // Down moves the focus, values unchanged; at the last box it stays and is still taken.
            [] { W32SI_TypeKey(VK_DOWN); },
            note,
            [] { W32SI_TypeKey(VK_DOWN); },
            note,
            [] { W32SI_TypeKey(VK_DOWN); },
            note,
            [] { W32SI_TypeKey(VK_UP); },
            note,
            // The radio group selects at the press, once.
            [&g] { Groups::Click(g.radio_[0]); },
            note,
            [&g] { Groups::Click(g.radio_[0]); },
            note,
            // Down skips the disabled middle button; at the end it stays.
            [] { W32SI_TypeKey(VK_DOWN); },
            note,
            [] { W32SI_TypeKey(VK_DOWN); },
            note,
            [] { W32SI_TypeKey(VK_UP); },
            note,
            // Pressed, dragged off and released: the press already selected it.
            [&g] {
                const KVF_Rectangle &r = g.radio_[2]->GetBoundingBox();
                MovePointerInClient(r.x + 4, r.y + r.height / 2);
                W32SI_PressButton(VK_LBUTTON, TRUE);
            },
            [] { MovePointerInClient(390, 290); },
            [] { W32SI_PressButton(VK_LBUTTON, FALSE); },
            note,
            // Program code changes values silently.
            [&g] {
                // Selecting the disabled middle button works from program code. The note must show
                // nothing heard, and F at index 1, because the selection takes the focus along.
                g.radios->SetValue(1, false);
                g.box_[2]->SetValue(true);
                g.NoteState();
            },
        });
    // Values: the boxes, then the radio buttons (F: the focused one); the focused box last. The
    // radio group takes its buttons' notifications and announces the selection once.
    const std::vector<std::string> expected = {
        "down up1 | x-- --- focus0",
        "down up0 | --- --- focus0",
        " | --- --- focus0",
        "down up1 | x-- --- focus0",
        " | x-- --- focus0",
        "indicators | x-- --- focus1",
        "indicators | x-- --- focus2",
        "indicators | x-- --- focus2",
        "indicators | x-- --- focus1",
        "radio | x-- F--",
        " | x-- F--",
        "radio indicators | x-- --F",
        "indicators | x-- --F",
        "radio indicators | x-- F--",
        "radio | x-- --F",
        " | x-x -F-",
    };
    // Comparing whole vectors also catches a missing or extra note. For example, "radio indicators
    // | x-- --F" is Down from the first radio button: it skips index 1, selects index 2 and
    // announces that once.
    EXPECT_EQ(g.notes, expected);
}

TEST(KVF_CheckBoxGlyph, SizesFromTheLabelAndThePicture) {
    EnsureFrameworkInitialized();
    KVR_DeviceContext dc = KVF_GetMetricDC();
    // Text size depends on the installed font, so the expected sizes are built from a measurement.
    // It is taken without the ampersand, which only marks the mnemonic and adds no width.
    const KVF_Point L = KVF_GetFontMetric(KVF_FontMetric_Button).GetSize("Label", dc.GetDC());
    struct Case {
        const char *label;
        bool alternative;
        KVF_Point size;
    } cases[] = {
        // Picture 14 x 14; label after 8 pixels and 3 more at the end, 3 above and below.
        {"&Label", false, KVF_Point(L.x + 14 + 8 + 3, std::max(L.y + 6, 14))},
        {"", false, KVF_Point(14 + 6, 14 + 6)},
        {"", true, KVF_Point(2 + 8 + 14, 14 + 4)},
    };
    // For a text of 30 x 13 the first case gives 30 + 14 + 8 + 3 = 55 wide and max(19, 14) = 19
    // high. The empty labels give 20 x 20, and 24 x 18 with the alternative layout.
    for (const Case &c : cases) {
        KVF_CheckBoxGlyph box(c.label);
        box.SetAlternativeNullLabelLayout(c.alternative);
        box.UpdateDesiredSize();
        EXPECT_EQ(box.GetDesiredSize().Natural, c.size) << c.label << c.alternative;
        // The maximum equals the natural size, so a check box does not ask for spare room.
        EXPECT_EQ(box.GetDesiredSize().Maximum, c.size);
    }
}

TEST(KVF_CheckBoxGlyph, APictureBetweenTheBoxAndTheTextWidensTheLabel) {
    EnsureFrameworkInitialized();
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVF_Point L = KVF_GetFontMetric(KVF_FontMetric_Button).GetSize("Label", dc.GetDC());
    // The 7 x 7 arrow, 8 pixels from the text.
    KVF_BitmapAndTextCheckBoxGlyph box("&Label", KVF_MakeStandardButtonImage("KVF_ScrollBarUpArrowBitmap"));
    // The label part covers picture, gap and text: a text of 30 x 13 gives 45 x 13. The full width
    // checked below adds the box's own 14 + 8 + 3, which makes 70.
    EXPECT_EQ(box.Cust_ComputeLabelSize(), KVF_Point(L.x + 7 + 8, std::max(L.y, 7)));
    box.UpdateDesiredSize();
    EXPECT_EQ(box.GetDesiredSize().Natural.x, L.x + 7 + 8 + 14 + 8 + 3);
}

TEST(KVF_CheckBoxGlyph, PictureByStateAndLookWithDisabledWinningOverPressed) {
    EnsureFrameworkInitialized();
    struct Case {
        bool radio;
        B::StateType state;
        bool pressed, enabled;
        KVF_BitmapMetricType metric;
    } cases[] = {
        {false, B::State_Up, false, true, KVF_BitmapMetric_CheckBoxUp},
        {false, B::State_Down, false, true, KVF_BitmapMetric_CheckBoxDown},
        {false, B::State_Unknown, false, true, KVF_BitmapMetric_CheckBoxUnknown},
        {false, B::State_Down, true, true, KVF_BitmapMetric_CheckBoxDownPressed},
        {false, B::State_Unknown, true, false, KVF_BitmapMetric_CheckBoxUnknownDisabled},
        {true, B::State_Up, false, true, KVF_BitmapMetric_RadioButtonUp},
        {true, B::State_Down, true, true, KVF_BitmapMetric_RadioButtonDownPressed},
        {true, B::State_Down, false, false, KVF_BitmapMetric_RadioButtonDownDisabled},
    };
    for (const Case &c : cases) {
        KVF_CheckBoxGlyph box("x", true);
        KVF_RadioButtonGlyph radio("x");
        radio.SetToggleMode(B::ToggleMode_ThreeState);
        // A radio button is a kind of check box, so one base reference serves both. Being a
        // reference, it keeps the real object, and GetBitmap answers with the radio pictures.
        KVF_CheckBoxGlyph &b = c.radio ? radio : box;
        b.SetState(c.state, false);
        b.SetPressed(c.pressed);
        b.SetEnabled(c.enabled);
        // Comparing handles shows that the glyph uses the very bitmap of the metric, not just a
        // similar one. The case both pressed and disabled expects the disabled picture.
        EXPECT_TRUE(b.GetBitmap().GetBitmapHandle() == KVF_GetBitmapMetric(c.metric).GetBitmapHandle())
            << c.metric;
    }
}

TEST(KVF_CheckBoxGlyph, ThreeStateBoxGoesFromUnknownToUpAndSetCheckedNotifiesWhenAsked) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *recorder = new PlacingRecorder;
    root.AddChild(recorder);
    auto *box = new KVF_CheckBoxGlyph("&Box", true, B::State_Unknown);
    recorder->AddChild(box);
    // Acts as the release that ends a click, without needing a pointer: it moves the box on from
    // unknown and accounts for the "up0" in the log.
    box->ProcessUpOverButtonEvent();
    EXPECT_EQ(box->GetState(), B::State_Up);
    box->SetValue(true);
    EXPECT_TRUE(box->GetValue());
    box->SetChecked(true, true);
    // SetValue left no entry, while SetChecked with true as its second argument notified although
    // the box was already checked. A notification from SetValue would have put a second "up1"
    // here.
    EXPECT_EQ(Joined(recorder->Log), "up0 up1");
}

TEST(KVF_CheckBoxGlyph, MnemonicsClickACheckBoxAtOnceAndPressARadioButton) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *recorder = new PlacingRecorder;
    root.AddChild(recorder);
    auto *box = new KVF_CheckBoxGlyph("&Box");
    auto *group = new KVF_RadioButtonGroupGlyph;
    group->AddToBottom("&One");
    group->AddToBottom("&Two");
    recorder->AddChild(box);
    recorder->AddChild(group);
    KVF_Glyph *two = group->GetButtonOrganizer()->GetLastChild();
    for (KVF_Glyph *target : {static_cast<KVF_Glyph *>(box), two}) {
        // The letters are lower case while the labels have "&Box" and "&Two", so the match must
        // ignore case.
        KVF_MnemonicQueryMessage apply(target == box ? 'b' : 't');
        apply.Perform = true;
        target->Dispatch(apply);
        EXPECT_TRUE(apply.IsHandled());
    }
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(group->GetValue(), 1);
    // The box reports only its new state, with no "down" before it as a mouse click would give;
    // the radio button is reported through its group as one change.
    EXPECT_EQ(Joined(recorder->Log), "up1 change");
    // A disabled one answers without acting.
    box->SetEnabled(false);
    // A new message is needed because the earlier one is already marked as handled. The box was
    // checked before, so a mnemonic that still acted would clear it.
    KVF_MnemonicQueryMessage again('b');
    again.Perform = true;
    box->Dispatch(again);
    EXPECT_TRUE(again.IsHandled());
    EXPECT_TRUE(box->IsChecked());
}

TEST(KVF_CheckBoxGlyph, RadioGroupSelectionRulesAndPreconditions) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *recorder = new PlacingRecorder;
    root.AddChild(recorder);
    auto *group = new KVF_RadioButtonGroupGlyph;
    recorder->AddChild(group);
    // The inner check runs after the assertion has been reported: an empty group still returns,
    // with -1 for no selection.
    EXPECT_NE(ReportedAssertions([&] { EXPECT_EQ(group->GetValue(), -1); }).find("SelectedButton"),
              std::string::npos);
    group->AddToBottom("A");
    group->AddToBottom("B");
    group->SetValue(1, true);
    // Selecting the button that is already selected must stay quiet even when notification is
    // asked for, so the log holds one "change" for two calls.
    group->SetValue(1, true);
    EXPECT_EQ(Joined(recorder->Log), "change");
    auto *a = static_cast<KVF_RadioButtonGlyph *>(group->GetButtonOrganizer()->GetFirstChild());
    // A silent selection still moves the group's focus child, so that later arrow keys start from
    // the selected button.
    group->SetSelectedButton(a, false);
    EXPECT_EQ(group->GetValue(), 0);
    EXPECT_EQ(group->GetButtonOrganizer()->GetFocusChild(), a);
    EXPECT_EQ(Joined(recorder->Log), "change");
    // Never added to the group, so it breaks the rule that a selected button must be a direct
    // child of the organizer.
    KVF_RadioButtonGlyph stranger("C");
    EXPECT_NE(ReportedAssertions([&] {
                  group->SetSelectedButton(&stranger, true);
              }).find("IsDirectChildOf (aRadioButton, Child)"),
              std::string::npos);
    EXPECT_NE(ReportedAssertions([&] { group->SetValue(5, true); }).find("RBG"), std::string::npos);
}

TEST(KVF_CheckBoxGlyph, GroupsAssertWhenTheirFocusChildIsNotOfTheirKind) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *boxes = new KVF_CheckBoxGroupGlyph;
    auto *radios = new KVF_RadioButtonGroupGlyph;
    root.AddChild(boxes);
    root.AddChild(radios);
    auto *stranger = new KVF_Glyph;
    boxes->AddChild(stranger);
    boxes->SetFocusChild(stranger);
    // The radio group keeps its buttons one level down, so the wrong child has to go into the
    // organizer; the check box group takes it directly.
    radios->GetButtonOrganizer()->AddChild(new KVF_Glyph);
    radios->GetButtonOrganizer()->SetFocusChild(radios->GetButtonOrganizer()->GetFirstChild());
    for (KVF_Glyph *group : {static_cast<KVF_Glyph *>(boxes), static_cast<KVF_Glyph *>(radios)}) {
        KVF_DownKeyMessage down(16);
        const std::string report = ReportedAssertions([&] { group->HandleKey(down, true); });
        // Neither text contains the other, so a report from the wrong group's check fails too.
        EXPECT_NE(report.find(group == boxes ? "CG" : "RBG"), std::string::npos) << report;
    }
}

} // namespace
