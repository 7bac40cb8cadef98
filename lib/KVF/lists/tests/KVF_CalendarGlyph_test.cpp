// The calendar: day, week, month and year steps by keys and buttons (month ends clipped, leap
// days), the limits that refuse steps, clicks and today (all of them while no limits were set),
// clicks on the day table with their notifications, and a size that never follows the month.

#include "KVF_CalendarGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_KeyCodes.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_TextDateAndTimeGlyph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The framework setup runs ahead of the body of a test, because the bodies create glyphs as soon
// as they build a CalendarFixture.
class Calendar : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

// Dates are compared as text, so a failed expectation prints a readable day, month and year. Only
// those three parts take part in the comparison.
std::string Shown(const KV_Date &d) {
    return Str(d.Format("{Day} {Month} {Year}"));
}

// A calendar in a focused root, with limits unless told otherwise; it records its notifications
// by stimulus ("mouse", "keyboard", "button").
struct CalendarFixture {
    // The order matters: the calendar gets its limits, joins the tree, and the root is initialized
    // before the desired size is computed. The calendar is then laid out at its natural size,
    // which gives ClickCell a real day table to aim at.
    explicit CalendarFixture(const KV_Date &date, bool limits = true) {
        calendar = new KVF_CalendarGlyph(date);
        if (limits) {
            calendar->SetLowLimitDate(KV_Date(1, 1, 1600));
            calendar->SetHighLimitDate(KV_Date(31, 12, 2999));
        }
        root.AddChild(recorder);
        // This rectangle is provisional. Places[0] is overwritten below with the natural size,
        // once UpdateDesiredSize has made that known.
        recorder->Add(calendar, KVF_Rectangle(10, 10, 300, 280));
        // The handler captures this, so a fixture must stay where it was built. Notifications of
        // other kinds are passed over, and a stimulus that is neither mouse nor keyboard is noted
        // as "button".
        recorder->OnNotification = [this](KVF_NotificationMessage &m) {
            if (auto *n = dynamic_cast<KVF_CalendarChangeNotificationMessage *>(&m))
                heard += std::string(heard.empty() ? "" : " ") +
                         (n->GetStimulus() == KVF_CalendarGlyph::NotificationStimulus_Mouse      ? "mouse"
                          : n->GetStimulus() == KVF_CalendarGlyph::NotificationStimulus_Keyboard ? "keyboard"
                                                                                                 : "button");
        };
        root.Initialize();
        recorder->UpdateDesiredSize();
        const KVF_Point size = calendar->GetDesiredSize().Natural;
        recorder->Places[0] = KVF_Rectangle(10, 10, size.x, size.y);
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
        // Press sends its keys to the root, and they get to the calendar along the focus path.
        calendar->PutOnFocusPath();
    }
    // The result tells whether the key was taken, not whether the date changed; a refused step
    // still answers true. The message constructor takes Shift before Control, the reverse of this
    // helper's parameters, and Alt last, which is not pressed here.
    bool Press(char key, bool control = false, bool shift = false) {
        KVF_DownKeyMessage message(key, shift, control, false);
        root.Dispatch(message);
        return message.IsHandled();
    }
    // A press on the cell of the day table at the column and row.
    void ClickCell(int column, int row) {
        // Columns run from 0 to 6 and rows from 0 to 5; neither is checked.
        const KVF_CalendarLayoutRectsStruct r = calendar->ComputeLayoutRects();
        const KVF_Coordinate w =
            calendar->Cust_GetDayTableCellWidth() + calendar->Cust_GetDayTableCellHorizontalMargin();
        // The last of the six rows has no margin after it. Adding one margin makes the height six
        // full steps, so dividing by 6 gives the distance from one row to the next.
        const KVF_Coordinate h = (r.DayTable.height + calendar->Cust_GetDayTableCellVerticalMargin()) / 6;
        // The offset of 2 moves the point off the cell's edge and into the cell.
        const KVF_Point inGlyph(r.DayTable.x + column * w + 2, r.DayTable.y + row * h + 2);
        KVF_LeftDownMouseMessage press(calendar->GlyphToClient(inGlyph));
        root.Dispatch(press);
    }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    KVF_CalendarGlyph *calendar;
    // The stimuli in order of arrival, separated by spaces. An empty string means that no change
    // was notified.
    std::string heard;
};

TEST_F(Calendar, KeysStepByDaysWeeksMonthsAndYearsClippingMonthEnds) {
    struct Case {
        KV_Date from;
        char key;
        bool control;
        KV_Date to;
    };
    // Without Control, Left and Right step a day, Up and Down a week, Page Up and Page Down a
    // month. With Control, Left and Right step a month and the other four keys a year. A day that
    // the target month lacks becomes its last day: 31 January goes to 28 February in 2023 but to
    // 29 February in 2024.
    const Case cases[] = {
        {KV_Date(1, 1, 2024), KVF_Key_Left, false, KV_Date(31, 12, 2023)},
        {KV_Date(31, 12, 2023), KVF_Key_Right, false, KV_Date(1, 1, 2024)},
        {KV_Date(3, 3, 2024), KVF_Key_Up, false, KV_Date(25, 2, 2024)},
        {KV_Date(25, 2, 2024), KVF_Key_Down, false, KV_Date(3, 3, 2024)},
        {KV_Date(31, 1, 2023), KVF_Key_PageDown, false, KV_Date(28, 2, 2023)},
        {KV_Date(31, 1, 2024), KVF_Key_PageDown, false, KV_Date(29, 2, 2024)},
        {KV_Date(31, 3, 2024), KVF_Key_PageUp, false, KV_Date(29, 2, 2024)},
        {KV_Date(15, 12, 2024), KVF_Key_Right, true, KV_Date(15, 1, 2025)},
        {KV_Date(15, 1, 2025), KVF_Key_Left, true, KV_Date(15, 12, 2024)},
        {KV_Date(29, 2, 2024), KVF_Key_Down, true, KV_Date(28, 2, 2025)},
        {KV_Date(29, 2, 2024), KVF_Key_Up, true, KV_Date(28, 2, 2023)},
        {KV_Date(29, 2, 2024), KVF_Key_PageDown, true, KV_Date(28, 2, 2025)},
        {KV_Date(10, 6, 2024), KVF_Key_PageUp, true, KV_Date(10, 6, 2023)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Shown(c.from) + " key " + std::to_string(int(c.key)) +
                     (c.control ? " with Control" : ""));
        // A fresh calendar per case keeps the steps from adding up and lets heard be exactly one
        // word.
        CalendarFixture f(c.from);
        EXPECT_TRUE(f.Press(c.key, c.control));
        EXPECT_EQ(Shown(f.calendar->GetDate()), Shown(c.to));
        EXPECT_EQ(f.heard, "keyboard");
    }
    // Shift is allowed either way; Alt is not the calendar's.
    CalendarFixture f(KV_Date(10, 6, 2024));
    EXPECT_TRUE(f.Press(KVF_Key_Right, false, true));
    EXPECT_EQ(Shown(f.calendar->GetDate()), Shown(KV_Date(11, 6, 2024)));
    // This message is built by hand because Press has no way to set Alt.
    KVF_DownKeyMessage alt(KVF_Key_Right, false, false, true);
    f.root.Dispatch(alt);
    EXPECT_FALSE(alt.IsHandled());
}

TEST_F(Calendar, HomeGoesToTodayButControlHomeIsNotTaken) {
    CalendarFixture f(KV_Date(10, 6, 2024));
    EXPECT_FALSE(f.Press(KVF_Key_Home, true));
    EXPECT_EQ(Shown(f.calendar->GetDate()), Shown(KV_Date(10, 6, 2024)));
    // Today must lie within the fixture's limits, 1600 to 2999, or the step would be refused.
    EXPECT_TRUE(f.Press(KVF_Key_Home));
    EXPECT_EQ(Shown(f.calendar->GetDate()), Shown(KV_Date::GetCurrentLocalDate()));
}

TEST_F(Calendar, WithoutLimitsNoDateIsAccepted) {
    CalendarFixture f(KV_Date(10, 6, 2024), false);
    for (char key : {KVF_Key_Left, KVF_Key_Down, KVF_Key_PageDown, KVF_Key_Home})
        EXPECT_TRUE(f.Press(key)) << "a key of the table is taken even when refused";
    f.calendar->GetNextMonthButton()->DispatchButtonDownNotification();
    // Column 3 of row 2 is 12 June 2024, a real day, so it is the missing limits that refuse this
    // click and not a blank cell.
    f.ClickCell(3, 2);
    EXPECT_EQ(Shown(f.calendar->GetDate()), Shown(KV_Date(10, 6, 2024)));
    EXPECT_EQ(f.heard, "");
}

TEST_F(Calendar, LimitsRefuseStepsAndClicksWithoutNotification) {
    CalendarFixture f(KV_Date(30, 6, 2024));
    // The limits now leave only 10 to 30 June. Right would give 1 July and Page Up 30 May; both
    // are refused outright, not moved to the nearest allowed date.
    f.calendar->SetLowLimitDate(KV_Date(10, 6, 2024));
    f.calendar->SetHighLimitDate(KV_Date(30, 6, 2024));
    EXPECT_TRUE(f.Press(KVF_Key_Right));
    EXPECT_TRUE(f.Press(KVF_Key_PageUp));
    // 1 June 2024 is a Saturday: the first row's last cell.
    f.ClickCell(6, 0);
    EXPECT_EQ(Shown(f.calendar->GetDate()), Shown(KV_Date(30, 6, 2024)));
    EXPECT_EQ(f.heard, "");
    // A week back from 30 June is 23 June, inside the limits, so this step shows that the refusals
    // before it left the calendar working.
    EXPECT_TRUE(f.Press(KVF_Key_Up));
    EXPECT_EQ(Shown(f.calendar->GetDate()), Shown(KV_Date(23, 6, 2024)));
    EXPECT_EQ(f.heard, "keyboard");
}

TEST_F(Calendar, ClickOnADayPicksItAndEveryClickNotifies) {
    CalendarFixture f(KV_Date(30, 6, 2024));
    // June 2024 starts on a Saturday: row 1, column 0 is Sunday 2 June; row 2, column 3 is 12 June.
    f.ClickCell(3, 2);
    EXPECT_EQ(Shown(f.calendar->GetDate()), Shown(KV_Date(12, 6, 2024)));
    // Clicking the day already chosen changes nothing but still notifies. It accounts for the
    // second of the three "mouse" entries expected at the end.
    f.ClickCell(3, 2);
    f.ClickCell(0, 1);
    EXPECT_EQ(Shown(f.calendar->GetDate()), Shown(KV_Date(2, 6, 2024)));
    // Blank cells before the first and after the last day.
    f.ClickCell(0, 0);
    // Six blanks precede 1 June, so 30 June is cell 35, which is row 5, column 0. Column 6 of that
    // row is therefore past the month's end.
    f.ClickCell(6, 5);
    EXPECT_EQ(Shown(f.calendar->GetDate()), Shown(KV_Date(2, 6, 2024)));
    EXPECT_EQ(f.heard, "mouse mouse mouse");
}

TEST_F(Calendar, ButtonsStepOnTheirDownNotification) {
    CalendarFixture f(KV_Date(31, 1, 2024));
    EXPECT_EQ(f.calendar->GetFirstChild(), f.calendar->GetPreviousYearButton());
    // The buttons take no focus, so the keys stay with the calendar after a button is used.
    EXPECT_EQ(f.calendar->GetFocusChild(), nullptr);
    EXPECT_FALSE(f.calendar->GetNextMonthButton()->IsFocusable());
    EXPECT_EQ(f.calendar->GetNextMonthButton()->GetMouseAutorepeatMode(),
              KVF_ButtonGlyph::MouseAutorepeatMode_Down);
    struct Step {
        KVF_StandardBitmapButtonGlyph *button;
        KV_Date to;
    };
    // The steps build on one another, and a clipped day is not restored. From 31 January 2024 the
    // day becomes 29, then 28 in February 2025, and stays 28 on the way back to January 2024.
    const Step steps[] = {
        {f.calendar->GetNextMonthButton(), KV_Date(29, 2, 2024)},
        {f.calendar->GetNextYearButton(), KV_Date(28, 2, 2025)},
        {f.calendar->GetPreviousMonthButton(), KV_Date(28, 1, 2025)},
        {f.calendar->GetPreviousYearButton(), KV_Date(28, 1, 2024)},
    };
    for (const Step &s : steps) {
        s.button->DispatchButtonDownNotification();
        EXPECT_EQ(Shown(f.calendar->GetDate()), Shown(s.to));
    }
    f.calendar->GetNextYearButton()->DispatchButtonUpNotification();
    EXPECT_EQ(f.heard, "button button button button") << "up notifications go no further";
}

TEST_F(Calendar, SizeHoldsTheWidestDateAndStaysFromMonthToMonth) {
    // February 2026 starts on a Sunday and fills just four rows, while March 2031 starts on a
    // Saturday and needs six. Equal sizes below therefore show that the height does not depend on
    // the rows in use.
    CalendarFixture f(KV_Date(1, 2, 2026));
    const KVF_Point size = f.calendar->GetDesiredSize().Natural;
    const KVR_ConcreteFont &font = KVF_GetFontMetric(KVF_FontMetric_Control);
    const KVF_Coordinate widest =
        font.GetSize(KVF_TextDateGlyph::GetWidestDateString(), KVF_GetMetricDC().GetDC()).x;
    const KVF_Point b = KVF_Canvas::GetBorderThickness(KVF_Canvas::Border_Sunken);
    // The widest date needs a margin and a border on both sides. This is only a lower bound, since
    // another part of the calendar may be wider.
    EXPECT_GE(size.x, widest + 2 * (f.calendar->Cust_GetMargin().x + b.x));
    for (int month = 1; month <= 12; ++month) {
        KVF_CalendarGlyph other(KV_Date(1, month, 2031));
        other.UpdateDesiredSize();
        EXPECT_EQ(other.GetDesiredSize().Natural, size) << month;
    }
    // The buttons sit side by side, centred, in the order previous year to next year.
    const KVF_CalendarLayoutRectsStruct r = f.calendar->ComputeLayoutRects();
    EXPECT_EQ(r.PreviousMonthButton.x, r.PreviousYearButton.x + r.PreviousYearButton.width);
    EXPECT_EQ(r.NextYearButton.x, r.NextMonthButton.x + r.NextMonthButton.width);
    // The gaps left and right of the button row may differ by 1, as an odd remainder cannot be
    // split evenly.
    EXPECT_LE(std::abs((r.PreviousYearButton.x - r.Title.x) -
                       (r.Title.x + r.Title.width - r.NextYearButton.x - r.NextYearButton.width)),
              1);
    EXPECT_EQ(r.DayTable.y, r.HeaderUnderline.y + r.HeaderUnderline.height);
}

} // namespace
