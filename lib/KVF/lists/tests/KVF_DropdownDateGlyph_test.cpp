// The dropdown date in whole programs: the calendar's keys move the date shown with the dropdown
// kept open and within the text date's limits, the cancel button restores the date silently, a
// clicked day closes with one notification, and a typed date notifies at once; the point-in-time
// input shows the current time in 12-hour form.

#include "KVF_DropdownDateGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_CalendarGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Shown(const KV_Date &d) {
    return Str(d.Format("{Day} {Month} {Year}"));
}

struct DateProgram {
    static KVF_DropdownDateGlyph *&Input() {
        static KVF_DropdownDateGlyph *input = nullptr;
        return input;
    }
    static PlacingRecorder *&Recorder() {
        static PlacingRecorder *recorder = nullptr;
        return recorder;
    }
    static KVF_Glyph *Make() {
        Recorder() = new PlacingRecorder;
        Input() = new KVF_DropdownDateGlyph(KV_Date(10, 6, 2024));
        Input()->SetHighLimitDate(KV_Date(20, 6, 2024));
        Recorder()->Add(Input(), KVF_Rectangle(20, 20, 220, 24));
        return Recorder();
    }
    // The date shown, whether the dropdown is open, and the notifications since the last look.
    static std::string State() {
        const std::string state = Shown(Input()->GetDate()) + (Input()->DropdownActive() ? "/open" : "") +
                                  "[" + Joined(Recorder()->Log) + "]";
        Recorder()->Log.clear();
        return state;
    }
};

void OpenWithAltDown() {
    DateProgram::Input()->GetTextDateGlyph()->GetTextEditGlyph()->PutOnFocusPath();
    W32SI_PressKey(VK_MENU, TRUE);
    W32SI_TypeKey(VK_DOWN);
    W32SI_PressKey(VK_MENU, FALSE);
}

// Presses and releases the left button at a point of a glyph, on the screen.
void ClickAt(KVF_Glyph *glyph, KVF_Point inGlyph) {
    const KVF_Point p = glyph->GlyphToScreen(inGlyph);
    W32SI_MovePointer(p.x, p.y);
    W32SI_PressButton(VK_LBUTTON, TRUE);
    W32SI_PressButton(VK_LBUTTON, FALSE);
}

std::vector<std::string> Play(const std::vector<std::function<void()>> &inputs) {
    std::vector<std::string> states;
    std::vector<std::function<void()>> steps;
    for (const auto &input : inputs) {
        steps.push_back(input);
        steps.push_back([&states] {
            states.push_back(DateProgram::State());
            KeepGoing();
        });
    }
    RunProgramHere(&DateProgram::Make, steps);
    return states;
}

TEST(KVF_DropdownDateGlyph, CalendarKeysKeepItOpenWithinTheLimitsAndCancelRestoresSilently) {
    RUN_IN_A_FRESH_PROCESS();
    const std::vector<std::string> states = Play({
        OpenWithAltDown,
        [] { W32SI_TypeKey(VK_RIGHT); },
        [] { W32SI_TypeKey(VK_NEXT); },
        [] { ClickAt(DateProgram::Input()->GetCancelButton(), KVF_Point(3, 3)); },
    });
    EXPECT_EQ(Joined(states), "10 June 2024/open[] 11 June 2024/open[] 11 June 2024/open[] 10 June 2024[]");
}

TEST(KVF_DropdownDateGlyph, ClickedDayClosesTheDropdownWithOneNotification) {
    RUN_IN_A_FRESH_PROCESS();
    const std::vector<std::string> states = Play({
        OpenWithAltDown,
        [] {
            // June 2024 starts on a Saturday: the third row's fourth cell is 12 June.
            KVF_CalendarGlyph *calendar = DateProgram::Input()->GetCalendar();
            const KVF_CalendarLayoutRectsStruct r = calendar->ComputeLayoutRects();
            const KVF_Coordinate w =
                calendar->Cust_GetDayTableCellWidth() + calendar->Cust_GetDayTableCellHorizontalMargin();
            const KVF_Coordinate h = (r.DayTable.height + calendar->Cust_GetDayTableCellVerticalMargin()) / 6;
            ClickAt(calendar, KVF_Point(r.DayTable.x + 3 * w + 2, r.DayTable.y + 2 * h + 2));
        },
        [] {
            // A typed date notifies at once, with the dropdown closed.
            KVF_TextEditGlyph *edit = DateProgram::Input()->GetTextDateGlyph()->GetTextEditGlyph();
            edit->PutOnFocusPath();
            edit->SelectAll();
            for (UINT key : std::initializer_list<UINT>{'J', 'U', 'N', 'E', VK_SPACE, '1', '5', VK_SPACE, '2',
                                                        '0', '2', '4'})
                W32SI_TypeKey(key);
        },
    });
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0], "10 June 2024/open[]");
    EXPECT_EQ(states[1], "12 June 2024[change]");
    EXPECT_EQ(states[2].substr(0, 12), "15 June 2024");
    EXPECT_NE(states[2].find("change"), std::string::npos) << states[2];
}

class DropdownDate : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

TEST_F(DropdownDate, PointInTimeShowsTheCurrentTimeInTwelveHourForm) {
    KVF_PointInTimeInputGlyph input(KV_PointInTime(KV_Date(1, 1, 2000), KV_Time(13, 5, 0, 0)));
    EXPECT_EQ(Str(input.GetTextTime()->GetTextEditGlyph()->GetText()), "1:05 PM");
    EXPECT_EQ(input.GetFirstChild(), input.GetTextTime());
    input.SetToCurrentLocal();
    const std::string shown = Str(input.GetTextTime()->GetTextEditGlyph()->GetText());
    KV_Time read;
    ASSERT_TRUE(KV_Time::Parse(KV_String(shown.c_str()), read)) << shown;
    EXPECT_EQ(Str(read.Format("{12Hour}:{Minute} {AMPM}")), shown);
    EXPECT_TRUE(shown.ends_with(" AM") || shown.ends_with(" PM")) << shown;
    EXPECT_EQ(input.GetValue().GetDate(), KV_Date::GetCurrentLocalDate());
    EXPECT_EQ(input.GetDropdownDate()->GetTextDateGlyph()->GetBorder(), KVF_Canvas::Border_None);
}

} // namespace
