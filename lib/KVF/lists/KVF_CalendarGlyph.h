#pragma once
// KVF_CalendarGlyph shows one month as a table of days under a title with the month and year and
// four arrow buttons for the previous and next year and month. The user picks a day with the
// mouse or moves through dates with the arrow, page and Home keys (with Control: by months and
// years); only dates between the low and the high limit are accepted, so a calendar whose limits
// were never set accepts none. Its size fits the widest date, so it keeps its size from month to
// month. It is the chooser inside the dropdown date input.

#include "KVF_ControlGlyph.h"
#include "KVF_Message.h"
#include "KVR_Color.h"
#include "KVR_ConcreteFont.h"
#include "KV_DateAndTime.h"

#include <cstdint>

class KVF_StandardBitmapButtonGlyph;

// The rectangles of one layout, in the calendar's own coordinates.
struct KVF_CalendarLayoutRectsStruct {
    KVF_Rectangle Whole;
    KVF_Rectangle Inside;
    KVF_Rectangle PreviousYearButton;
    KVF_Rectangle PreviousMonthButton;
    KVF_Rectangle NextMonthButton;
    KVF_Rectangle NextYearButton;
    KVF_Rectangle Title;
    KVF_Rectangle Header;
    KVF_Rectangle HeaderUnderline;
    KVF_Rectangle DayTable;
};

class KVF_CalendarGlyph : public KVF_ControlGlyph {
public:
    enum NotificationStimulusType : int32_t {
        NotificationStimulus_Mouse = 0,
        NotificationStimulus_Keyboard = 1,
        NotificationStimulus_Button = 2,
    };

    explicit KVF_CalendarGlyph(const KV_Date &date);
    ~KVF_CalendarGlyph() override;

    const KV_Date &GetDate() const { return Date; }
    // Sets without looking at the limits; no notification.
    void SetDate(const KV_Date &date);
    void SetDateIfInRange(const KV_Date &date);
    bool IsInRange(const KV_Date &date) const { return LowLimitDate <= date && date <= HighLimitDate; }
    const KV_Date &GetLowLimitDate() const { return LowLimitDate; }
    const KV_Date &GetHighLimitDate() const { return HighLimitDate; }
    // Store only: the current date is not clipped.
    void SetLowLimitDate(const KV_Date &date) { LowLimitDate = date; }
    void SetHighLimitDate(const KV_Date &date) { HighLimitDate = date; }

    KVF_StandardBitmapButtonGlyph *GetPreviousYearButton() const { return PreviousYearButton; }
    KVF_StandardBitmapButtonGlyph *GetPreviousMonthButton() const { return PreviousMonthButton; }
    KVF_StandardBitmapButtonGlyph *GetNextMonthButton() const { return NextMonthButton; }
    KVF_StandardBitmapButtonGlyph *GetNextYearButton() const { return NextYearButton; }

    // Steps: each takes the new date only when it is a legal date within the limits.
    void Imp_Increment(int32_t days);
    void Imp_IncrementDay() { Imp_Increment(1); }
    void Imp_DecrementDay() { Imp_Increment(-1); }
    void Imp_IncrementWeek() { Imp_Increment(DaysPerWeek); }
    void Imp_DecrementWeek() { Imp_Increment(-DaysPerWeek); }
    void Imp_IncrementMonth() { StepMonths(1); }
    void Imp_DecrementMonth() { StepMonths(-1); }
    void Imp_IncrementYear() { StepYears(1); }
    void Imp_DecrementYear() { StepYears(-1); }
    void Imp_SetToCurrent();

    void DispatchChangeNotification(NotificationStimulusType stimulus);
    KVF_CalendarLayoutRectsStruct ComputeLayoutRects() const;

    virtual KVR_Color Cust_GetBackgroundColor() const;
    virtual KVR_Color Cust_GetTextColor() const;
    virtual const KVR_ConcreteFont &Cust_GetTitleFont() const;
    virtual const KVR_ConcreteFont &Cust_GetHeaderFont() const;
    virtual const KVR_ConcreteFont &Cust_GetDayTableFont() const;
    virtual KVF_Coordinate Cust_GetDayTableCellWidth() const;
    virtual KVF_Coordinate Cust_GetDayTableCellHorizontalMargin() const;
    virtual KVF_Coordinate Cust_GetDayTableCellVerticalMargin() const;
    virtual KVF_Coordinate Cust_GetHeaderUnderlineThickness() const;
    virtual KVF_Coordinate Cust_GetBelowTitleMargin() const;
    virtual KVF_Point Cust_GetMargin() const;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

    static constexpr int32_t DaysPerWeek = 7;

private:
    KVF_StandardBitmapButtonGlyph *AddButton(const char *resourceName);
    void StepMonths(int32_t months);
    void StepYears(int32_t years);
    // Takes the day, month and year (day clipped to the month) when legal and within the limits.
    void TakeClippedDate(int32_t day, int32_t month, int32_t year);
    KVF_Coordinate DayFontHeight() const;
    // The key's step; false for a key the calendar does not take.
    bool PerformKeyStep(const KVF_DownKeyMessage &message);

    KV_Date Date;
    KV_Date LowLimitDate;
    KV_Date HighLimitDate;
    KVF_StandardBitmapButtonGlyph *PreviousYearButton = nullptr;
    KVF_StandardBitmapButtonGlyph *PreviousMonthButton = nullptr;
    KVF_StandardBitmapButtonGlyph *NextMonthButton = nullptr;
    KVF_StandardBitmapButtonGlyph *NextYearButton = nullptr;
};

class KVF_CalendarChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    KVF_CalendarChangeNotificationMessage(KVF_CalendarGlyph *calendar,
                                          KVF_CalendarGlyph::NotificationStimulusType stimulus)
        : KVF_ControlChangeNotificationMessage(calendar), Stimulus(stimulus) {}
    ~KVF_CalendarChangeNotificationMessage() override;
    KVF_CalendarGlyph *GetCalendar() const { return static_cast<KVF_CalendarGlyph *>(GetControl()); }
    KVF_CalendarGlyph::NotificationStimulusType GetStimulus() const { return Stimulus; }

private:
    KVF_CalendarGlyph::NotificationStimulusType Stimulus;
};
