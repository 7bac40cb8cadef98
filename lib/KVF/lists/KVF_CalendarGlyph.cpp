/*
 * Draws one month and turns keys, clicks and arrow buttons into changes of one shared field, Date.
 * Keys and buttons run step methods that may leave Date as it was, so their handlers compare it
 * before and after and notify only on a difference; a click on a day sets the date and then
 * notifies. ComputeLayoutRects is the common source of geometry: desired size, button layout,
 * drawing and hit testing each compute it afresh, so they agree as long as fonts, metrics and
 * Cust_ values stay the same in between.
 */
#include "KVF_CalendarGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_KeyCodes.h"
#include "KVF_Metrics.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_TextDateAndTimeGlyph.h"

#include <algorithm>

namespace {
constexpr int32_t MonthsPerYear = 12;
// Six rows hold every month: with 31 days starting in the last column, the last day is cell 6 + 30
// = 36, and 36 / 7 is row 5, the sixth row.
constexpr int32_t WeekRows = 6;
// The header letters whose width the cells must hold.
const char HeaderCapitals[] = {'S', 'M', 'T', 'W', 'F'};

struct DayMonthYear {
    int32_t Day, Month, Year;
};

DayMonthYear Split(const KV_Date &date) {
    DayMonthYear d{};
    date.Get(d.Day, d.Month, d.Year);
    return d;
}

// Widens the rectangle on both sides by d while keeping its centre: x 10 and width 20 grown by 1
// become x 9 and width 22. A zero component leaves that direction alone.
KVF_Rectangle Grown(const KVF_Rectangle &r, KVF_Point d) {
    return KVF_Rectangle(r.x - d.x, r.y - d.y, r.width + 2 * d.x, r.height + 2 * d.y);
}
} // namespace

KVF_CalendarGlyph::KVF_CalendarGlyph(const KV_Date &date) : Date(date) {
    // Each button goes in at the beginning, so adding them from last to first leaves the children
    // in their order on screen: previous year, previous month, next month, next year.
    NextYearButton = AddButton("KVF_CalendarNextYearBitmap");
    NextMonthButton = AddButton("KVF_CalendarNextMonthBitmap");
    PreviousMonthButton = AddButton("KVF_CalendarPreviousMonthBitmap");
    PreviousYearButton = AddButton("KVF_CalendarPreviousYearBitmap");
    // With no button as focus child, keys stay with the calendar itself, where HandleKey steps the
    // date.
    SetFocusChild(nullptr);
}

KVF_CalendarGlyph::~KVF_CalendarGlyph() = default;

KVF_StandardBitmapButtonGlyph *KVF_CalendarGlyph::AddButton(const char *resourceName) {
    auto *button = new KVF_StandardBitmapButtonGlyph(resourceName);
    // The buttons must not take the focus, or a click on one would draw the keys away from the
    // calendar.
    button->MakeUnfocusable();
    // HandleNotification steps on the button-down notification, so the repeat mode is the one for
    // down.
    button->SetMouseAutorepeatMode(KVF_ButtonGlyph::MouseAutorepeatMode_Down);
    AddChild(button, Position_Beginning);
    return button;
}

// ---- Dates ----

void KVF_CalendarGlyph::SetDate(const KV_Date &date) {
    Date = date;
    QueueVisualStateUpdate();
}

void KVF_CalendarGlyph::SetDateIfInRange(const KV_Date &date) {
    if (IsInRange(date))
        SetDate(date);
}

// Counts in day numbers, so ends of months and years need no special care: 31 January plus 1 is 1
// February.
void KVF_CalendarGlyph::Imp_Increment(int32_t days) {
    const int32_t day = Date.GetModifiedJulianDate() + days;
    // A day number that is no legal date is dropped before a date is built from it, and Date
    // stays.
    if (!KV_Date::IsLegalDate(day))
        return;
    KV_Date next;
    next.SetModifiedJulianDate(day);
    // A step past a limit is refused, not shortened: with a high limit of 10 May, a week forward
    // from 5 May gives 12 May, so Date stays at 5 May.
    if (IsInRange(next))
        Date = next;
    QueueVisualStateUpdate();
}

void KVF_CalendarGlyph::TakeClippedDate(int32_t day, int32_t month, int32_t year) {
    // The first of the month serves as a probe for a legal month and year, so GetDaysInMonth is
    // asked only about a month that exists. Clipping turns 31 April into 30 April, and 29 February
    // into 28 February in a common year.
    if (KV_Date::IsLegalDate(1, month, year))
        day = std::min(day, KV_Date::GetDaysInMonth(month, year));
    if (KV_Date::IsLegalDate(day, month, year)) {
        const KV_Date next(day, month, year);
        if (IsInRange(next))
            Date = next;
    }
    QueueVisualStateUpdate();
}

// Works for steps of one month either way, which is what its callers pass: crossing the year's end
// sets the month to 1 or 12 outright and carries a single year. December plus 1 is month 13, so
// January of the next year. A larger step would need a real division by twelve.
void KVF_CalendarGlyph::StepMonths(int32_t months) {
    DayMonthYear d = Split(Date);
    d.Month += months;
    if (d.Month > MonthsPerYear) {
        d.Month = 1;
        ++d.Year;
    } else if (d.Month < 1) {
        d.Month = MonthsPerYear;
        --d.Year;
    }
    // The day is clipped for good: 31 March back one month is 28 or 29 February, and forward again
    // is 28 or 29 March, not the 31st.
    TakeClippedDate(d.Day, d.Month, d.Year);
}

void KVF_CalendarGlyph::StepYears(int32_t years) {
    const DayMonthYear d = Split(Date);
    TakeClippedDate(d.Day, d.Month, d.Year + years);
}

void KVF_CalendarGlyph::Imp_SetToCurrent() {
    // Today is taken only when it lies within the limits; otherwise Date stays, and HandleKey then
    // sends no notification.
    SetDateIfInRange(KV_Date::GetCurrentLocalDate());
}

void KVF_CalendarGlyph::DispatchChangeNotification(NotificationStimulusType stimulus) {
    // The message lives on the stack, so a receiver must not keep a pointer to it beyond the call.
    KVF_CalendarChangeNotificationMessage message(this, stimulus);
    Dispatch(message);
}

// ---- Customization ----

KVR_Color KVF_CalendarGlyph::Cust_GetBackgroundColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
}

KVR_Color KVF_CalendarGlyph::Cust_GetTextColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_DialogText);
}

const KVR_ConcreteFont &KVF_CalendarGlyph::Cust_GetTitleFont() const {
    return KVF_GetFontMetric(KVF_FontMetric_Control);
}

const KVR_ConcreteFont &KVF_CalendarGlyph::Cust_GetHeaderFont() const {
    return KVF_GetFontMetric(KVF_FontMetric_Control);
}

const KVR_ConcreteFont &KVF_CalendarGlyph::Cust_GetDayTableFont() const {
    return KVF_GetFontMetric(KVF_FontMetric_Control);
}

KVF_Coordinate KVF_CalendarGlyph::Cust_GetDayTableCellWidth() const {
    // Held in a local so that the device context outlives both width tables read through it.
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const int32_t *digits = Cust_GetDayTableFont().GetWidthTable(dc.GetDC());
    const int32_t *letters = Cust_GetHeaderFont().GetWidthTable(dc.GetDC());
    // Day numbers have at most two digits, so twice the widest digit fits each of them. The cast
    // to unsigned char keeps a character with a negative code from becoming a negative index.
    KVF_Coordinate width = 2 * digits[static_cast<unsigned char>(KVF_TextDateGlyph::GetWidestDigit())];
    for (char c : HeaderCapitals)
        width = std::max(width, letters[static_cast<unsigned char>(c)]);
    return width;
}

KVF_Coordinate KVF_CalendarGlyph::Cust_GetDayTableCellHorizontalMargin() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space4).x;
}

KVF_Coordinate KVF_CalendarGlyph::Cust_GetDayTableCellVerticalMargin() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space2).y;
}

KVF_Coordinate KVF_CalendarGlyph::Cust_GetHeaderUnderlineThickness() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space2).y;
}

KVF_Coordinate KVF_CalendarGlyph::Cust_GetBelowTitleMargin() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space4).y;
}

KVF_Point KVF_CalendarGlyph::Cust_GetMargin() const {
    return KVF_Point(KVF_GetSizeMetric(KVF_SizeMetric_Space6).x, KVF_GetSizeMetric(KVF_SizeMetric_Space4).y);
}

KVF_Coordinate KVF_CalendarGlyph::DayFontHeight() const {
    // The temporary device context lives until the end of the full expression, which is long
    // enough for GetHeight.
    return Cust_GetDayTableFont().GetHeight(KVF_GetMetricDC().GetDC());
}

// ---- Size and layout ----

KVF_CalendarLayoutRectsStruct KVF_CalendarGlyph::ComputeLayoutRects() const {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVF_Point b = KVF_Canvas::GetBorderThickness(GetBorder());
    const KVF_Point m = Cust_GetMargin();
    const KVF_Coordinate g = Cust_GetBelowTitleMargin();
    const KVF_Coordinate cell = Cust_GetDayTableCellWidth(), hm = Cust_GetDayTableCellHorizontalMargin();
    const KVF_Coordinate dayHeight = DayFontHeight(), vm = Cust_GetDayTableCellVerticalMargin();
    // Margins lie only between cells, so there is one fewer than there are columns or rows: cells
    // of 14 with margins of 4 make 7 * 14 + 6 * 4 = 122.
    const KVF_Coordinate tableWidth = DaysPerWeek * cell + (DaysPerWeek - 1) * hm;
    const KVF_Coordinate tableHeight = WeekRows * dayHeight + (WeekRows - 1) * vm;
    const KVF_Coordinate titleHeight = Cust_GetTitleFont().GetHeight(dc.GetDC());
    // Measured on the widest date string instead of the shown title, so stepping to a month with a
    // longer name does not change the width.
    const KVF_Coordinate titleWidth =
        Cust_GetTitleFont().GetSize(KVF_TextDateGlyph::GetWidestDateString(), dc.GetDC()).x;
    // Left to right on screen; the places array below must list its rectangles in the same order,
    // since the loop pairs them by index.
    KVF_StandardBitmapButtonGlyph *const buttons[] = {PreviousYearButton, PreviousMonthButton,
                                                      NextMonthButton, NextYearButton};
    KVF_Coordinate buttonsWidth = 0;
    for (const KVF_StandardBitmapButtonGlyph *button : buttons)
        buttonsWidth += button->GetDesiredSize().GetNatural().x;
    // One button stands for the height of the row, so the four are expected to be equally high.
    const KVF_Coordinate buttonHeight = PreviousYearButton->GetDesiredSize().GetNatural().y;
    const KVF_Coordinate headerHeight = Cust_GetHeaderFont().GetHeight(dc.GetDC());
    const KVF_Coordinate underline = Cust_GetHeaderUnderlineThickness();

    const KVF_Coordinate contentWidth = std::max({buttonsWidth, titleWidth, tableWidth});
    // These terms must match the stacking of the rectangles below: title, gap, buttons, gap,
    // header, underline, table. A part added in one place has to be added in the other.
    const KVF_Coordinate contentHeight =
        g + titleHeight + buttonHeight + g + headerHeight + underline + tableHeight;
    const KVF_Point content(b.x + m.x, b.y + m.y);

    KVF_CalendarLayoutRectsStruct r;
    // Margin and border count on both sides: content 122 with margin 6 and border 1 gives 122 + 2
    // * 7 = 136.
    r.Whole = KVF_Rectangle(0, 0, contentWidth + 2 * (m.x + b.x), contentHeight + 2 * (m.y + b.y));
    r.Inside = KVF_Rectangle(b.x, b.y, r.Whole.width - 2 * b.x, r.Whole.height - 2 * b.y);
    r.Title = KVF_Rectangle(content.x, content.y, contentWidth, titleHeight);
    const KVF_Coordinate buttonTop = r.Title.y + titleHeight + g;
    // The button row is centred in the content. The header and the table start at its left edge,
    // even where the title or the buttons are wider than the table.
    KVF_Coordinate x = content.x + (contentWidth - buttonsWidth) / 2;
    KVF_Rectangle *const places[] = {&r.PreviousYearButton, &r.PreviousMonthButton, &r.NextMonthButton,
                                     &r.NextYearButton};
    for (size_t i = 0; i < 4; ++i) {
        const KVF_Point natural = buttons[i]->GetDesiredSize().GetNatural();
        *places[i] = KVF_Rectangle(x, buttonTop, natural.x, natural.y);
        x += natural.x;
    }
    r.Header = KVF_Rectangle(content.x, buttonTop + buttonHeight + g, tableWidth, headerHeight);
    r.HeaderUnderline = KVF_Rectangle(content.x, r.Header.y + headerHeight, tableWidth, underline);
    r.DayTable = KVF_Rectangle(content.x, r.HeaderUnderline.y + underline, tableWidth, tableHeight);
    return r;
}

void KVF_CalendarGlyph::UpdateMyDesiredSize() {
    if (!IsAutoSized()) {
        ValidateStoredDesiredSize();
        return;
    }
    const KVF_Rectangle whole = ComputeLayoutRects().Whole;
    // Rigid in both directions, because the layout is computed from fonts and metrics and does not
    // stretch to the space given.
    DesiredSize.SetHorizontallyRigid(whole.width);
    DesiredSize.SetVerticallyRigid(whole.height);
}

void KVF_CalendarGlyph::AcceptLayout() {
    // The buttons are the only children; title, header and days are painted by DrawSelf from the
    // same rectangles.
    const KVF_CalendarLayoutRectsStruct r = ComputeLayoutRects();
    LayoutChild(PreviousYearButton, r.PreviousYearButton);
    LayoutChild(PreviousMonthButton, r.PreviousMonthButton);
    LayoutChild(NextMonthButton, r.NextMonthButton);
    LayoutChild(NextYearButton, r.NextYearButton);
}

// ---- Drawing ----

void KVF_CalendarGlyph::DrawSelf(KVF_Canvas &canvas) {
    const bool enabled = IsEnabled();
    const KVR_Color text = enabled ? Cust_GetTextColor() : KVF_GetColorMetric(KVF_ColorMetric_3DShadow);
    const KVR_Color background =
        enabled ? Cust_GetBackgroundColor() : KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    canvas.Fill(GetBorderRect(), background);
    DrawBorder(canvas, GetBorderRect());
    const KVF_CalendarLayoutRectsStruct r = ComputeLayoutRects();
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    canvas.SetTextColor(text);
    // Sends the text through the enabled or the disabled drawing call, so the code below need not
    // tell the two states apart.
    auto draw = [&canvas, enabled](const KV_String &s, const KVF_Rectangle &place,
                                   KVF_Canvas::HorizontalJustificationType h,
                                   KVF_Canvas::VerticalJustificationType v) {
        if (enabled)
            canvas.Draw(s, place, h, v);
        else
            canvas.DrawDisabled(s, place, h, v);
    };

    canvas.SetFont(Cust_GetTitleFont());
    draw(Date.Format("{Month} {Year}"), r.Title, KVF_Canvas::HJustify_Center, KVF_Canvas::VJustify_Center);

    const KVF_Coordinate cell = Cust_GetDayTableCellWidth(), hm = Cust_GetDayTableCellHorizontalMargin();
    canvas.SetFont(Cust_GetHeaderFont());
    // Column i of the header and of the day table stand for the same day-of-week index, and both
    // use the pitch cell + hm, which keeps the letters above their days.
    for (int32_t i = 0; i < DaysPerWeek; ++i) {
        const KV_String name = KV_Date::GetDayOfWeekNameFromDayOfWeekIndex(i);
        const KVF_Rectangle place(r.Header.x + i * (cell + hm), r.Header.y, cell, r.Header.height);
        draw(KV_String(name.GetFirstChar()), place, KVF_Canvas::HJustify_Center, KVF_Canvas::VJustify_Center);
    }
    canvas.Fill(r.HeaderUnderline, text);

    canvas.SetFont(Cust_GetDayTableFont());
    const KVF_Coordinate dayHeight = DayFontHeight(), vm = Cust_GetDayTableCellVerticalMargin();
    const DayMonthYear selected = Split(Date);
    // The first day starts in the column of its weekday; the cells before it stay empty.
    int32_t column = Date.GetFirstDayOfMonth().GetDayOfWeekIndex(), row = 0;
    for (int32_t day = 1; day <= Date.GetDaysInMonth(); ++day) {
        const KVF_Rectangle place(r.DayTable.x + column * (cell + hm), r.DayTable.y + row * (dayHeight + vm),
                                  cell, dayHeight);
        if (day == selected.Day) {
            // The mark reaches a little into the gaps beside the cell so that it does not touch
            // the digits. It is filled only on the focus path, while the sunken frame shows the
            // chosen day at any time.
            const KVF_Rectangle mark = Grown(place, KVF_Point(KVF_GetSizeMetric(KVF_SizeMetric_Space1).x, 0));
            if (canvas.IsOnFocusPath()) {
                canvas.Fill(mark, KVF_GetColorMetric(KVF_ColorMetric_SelectionBackground));
                canvas.SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_SelectionText));
            }
            canvas.DrawBorder(Grown(mark, KVF_Canvas::GetBorderThickness(KVF_Canvas::Border_SunkenThin)),
                              KVF_Canvas::Border_SunkenThin, 0);
        }
        draw(KV_String(std::to_string(day).c_str()), place, KVF_Canvas::HJustify_Right,
             KVF_Canvas::VJustify_Top);
        // Undoes the selection text colour, which would otherwise carry over to the days that
        // follow.
        canvas.SetTextColor(text);
        if (++column == DaysPerWeek) {
            column = 0;
            ++row;
        }
    }
}

// ---- Messages ----

void KVF_CalendarGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (auto *down = dynamic_cast<KVF_ButtonDownNotificationMessage *>(&message)) {
        KVF_ButtonGlyph *button = down->GetButton();
        // Picks the step by comparing the button's address with the four arrows; a button that is
        // none of them gives null and falls through to the base class.
        void (KVF_CalendarGlyph::*step)() =
            button == PreviousYearButton    ? &KVF_CalendarGlyph::Imp_DecrementYear
            : button == PreviousMonthButton ? &KVF_CalendarGlyph::Imp_DecrementMonth
            : button == NextMonthButton     ? &KVF_CalendarGlyph::Imp_IncrementMonth
            : button == NextYearButton      ? &KVF_CalendarGlyph::Imp_IncrementYear
                                            : nullptr;
        if (step) {
            message.SetHandled();
            // A step at a limit or at the end of the legal dates leaves Date alone, and then no
            // notification goes out although the press counts as handled.
            const KV_Date before = Date;
            (this->*step)();
            if (Date != before)
                DispatchChangeNotification(NotificationStimulus_Button);
            return;
        }
    }
    // The step was already made on the down, so the up is only claimed and goes no further.
    if (auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message)) {
        KVF_ButtonGlyph *button = up->GetButton();
        if (button == PreviousYearButton || button == PreviousMonthButton || button == NextMonthButton ||
            button == NextYearButton) {
            message.SetHandled();
            return;
        }
    }
    KVF_ControlGlyph::HandleNotification(message, secondTry);
}

void KVF_CalendarGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseLeftDown(message, secondTry);
    // Acts on the second pass only, once the child glyphs, such as the arrow buttons, have had
    // their turn.
    if (!secondTry || !IsEnabled())
        return;
    // Handled even where the press hits no day, such as the title or an empty cell.
    message.SetHandled();
    const KVF_CalendarLayoutRectsStruct r = ComputeLayoutRects();
    const KVF_Point p = ClientToGlyph(message.Location);
    if (!r.DayTable.Contains(p))
        return;
    // Dividing by cell plus margin counts the gap to the right of a cell, and below it, as part of
    // that cell.
    const int32_t column =
        (p.x - r.DayTable.x) / (Cust_GetDayTableCellWidth() + Cust_GetDayTableCellHorizontalMargin());
    const int32_t row = (p.y - r.DayTable.y) / (DayFontHeight() + Cust_GetDayTableCellVerticalMargin());
    // Reverses the placement in DrawSelf. With the first of the month in column 3, a press in
    // column 3 of row 0 gives 3 + 0 - 3 + 1 = 1, while column 2 gives 0, which IsLegalDate rejects
    // just as it does a day past the month's end.
    const int32_t day = column + DaysPerWeek * row - Date.GetFirstDayOfMonth().GetDayOfWeekIndex() + 1;
    const DayMonthYear d = Split(Date);
    if (!KV_Date::IsLegalDate(day, d.Month, d.Year))
        return;
    const KV_Date clicked(day, d.Month, d.Year);
    if (!IsInRange(clicked))
        return;
    SetDate(clicked);
    // Sent even when the pressed day was already the current one, unlike the key and button paths,
    // which compare first.
    DispatchChangeNotification(NotificationStimulus_Mouse);
}

bool KVF_CalendarGlyph::PerformKeyStep(const KVF_DownKeyMessage &message) {
    // Shift is ignored, and any combination with Alt is left to others. Control makes the arrow
    // and page keys take the larger step.
    const bool plain = message.Modifiers(KVF_Shift_Any, KVF_Control_Up, KVF_Alt_Up);
    const bool control = message.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Up);
    if (!plain && !control)
        return false;
    switch (message.Key) {
    case KVF_Key_Left:
        plain ? Imp_DecrementDay() : Imp_DecrementMonth();
        return true;
    case KVF_Key_Right:
        plain ? Imp_IncrementDay() : Imp_IncrementMonth();
        return true;
    case KVF_Key_Up:
        plain ? Imp_DecrementWeek() : Imp_DecrementYear();
        return true;
    case KVF_Key_Down:
        plain ? Imp_IncrementWeek() : Imp_IncrementYear();
        return true;
    case KVF_Key_PageUp:
        plain ? Imp_DecrementMonth() : Imp_DecrementYear();
        return true;
    case KVF_Key_PageDown:
        plain ? Imp_IncrementMonth() : Imp_IncrementYear();
        return true;
    case KVF_Key_Home:
        // Control with Home is not taken, so HandleKey leaves the message unhandled.
        if (!plain)
            return false;
        Imp_SetToCurrent();
        return true;
    default:
        return false;
    }
}

void KVF_CalendarGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (!secondTry || !IsEnabled() || message.IsHandled())
        return;
    const KV_Date before = Date;
    if (!PerformKeyStep(message))
        return;
    // A key the calendar knows is handled even when a limit stopped the step, so it does not
    // travel on and act elsewhere.
    message.SetHandled();
    if (Date != before)
        DispatchChangeNotification(NotificationStimulus_Keyboard);
}

KVF_CalendarChangeNotificationMessage::~KVF_CalendarChangeNotificationMessage() = default;
