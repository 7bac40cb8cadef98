#pragma once
// One-line inputs for a calendar date (KVF_TextDateGlyph) and a time of day (KVF_TextTimeGlyph).
// Each holds a validated text edit that reads its text as a date or time, keeps the control's
// value in step with every readable text, refuses what it cannot read (a date also outside its
// limits) with a titled explanation, and notifies only with a value already stored. Both are
// exactly as wide as the widest text they can show in the control font, worked out once per
// process from the font's own widths. The dropdown date and the point-in-time input build on them.

#include "KVF_ControlGlyph.h"
#include "KVF_ValidatedTextEditGlyph.h"
#include "KV_DateAndTime.h"
#include "KV_String.h"

#include <cstdint>

class KVF_TextDateGlyph;
class KVF_TextTimeGlyph;

class KVF_TextDateValidatedTextEditGlyph : public KVF_ValidatedTextEditGlyph {
public:
    explicit KVF_TextDateValidatedTextEditGlyph(KVF_TextDateGlyph *owner);
    ~KVF_TextDateValidatedTextEditGlyph() override;
    void SetDate(const KV_Date &date);
    void Parse(KVF_ParseResultType &result) override;

private:
    KVF_TextDateGlyph *Owner;
};

class KVF_TextTimeValidatedTextEditGlyph : public KVF_ValidatedTextEditGlyph {
public:
    explicit KVF_TextTimeValidatedTextEditGlyph(KVF_TextTimeGlyph *owner);
    ~KVF_TextTimeValidatedTextEditGlyph() override;
    void SetTime(const KV_Time &time);
    void Parse(KVF_ParseResultType &result) override;

private:
    KVF_TextTimeGlyph *Owner;
};

class KVF_TextDateGlyph : public KVF_ControlGlyph {
public:
    explicit KVF_TextDateGlyph(const KV_Date &date);
    ~KVF_TextDateGlyph() override;

    const KV_Date &GetDate() const { return Date; }
    // The date must lie within the limits; no notification.
    void SetDate(const KV_Date &date);
    KV_String GetText() const;
    // Read as if typed into the edit, without notification; the text must be readable.
    void SetText(const KV_String &text);
    const KV_Date &GetLowLimitDate() const { return LowLimitDate; }
    const KV_Date &GetHighLimitDate() const { return HighLimitDate; }
    void SetLowLimitDate(const KV_Date &date) { LowLimitDate = date; }
    void SetHighLimitDate(const KV_Date &date) { HighLimitDate = date; }
    void SetParseCallback(const KVF_ParseCallbackType &callback);
    KVF_TextDateValidatedTextEditGlyph *GetTextEditGlyph() const;

    // The default limits: 1 January 1600 and 31 December 2999.
    static KV_Date GetDefaultLowLimitDate();
    static KV_Date GetDefaultHighLimitDate();
    // The widest text the input shows, in the control font.
    static KV_String GetWidestDateString();
    // The digit with the largest width in the control font (the first of equals).
    static char GetWidestDigit();

    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void Validate() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleKeyboardInitiatedDialogFocusGain() override;
    void SetBorder(KVF_Canvas::BorderType border) override;

private:
    friend class KVF_TextDateValidatedTextEditGlyph;

    KV_Date Date;
    KV_Date LowLimitDate;
    KV_Date HighLimitDate;
    KVF_TextDateValidatedTextEditGlyph *Edit;
};

class KVF_TextTimeGlyph : public KVF_ControlGlyph {
public:
    // Format flags, combined.
    static constexpr uint32_t Format_24Hour = 1, Format_Seconds = 2, Format_Milliseconds = 4;

    KVF_TextTimeGlyph(const KV_Time &time, uint32_t formatFlags);
    ~KVF_TextTimeGlyph() override;

    const KV_Time &GetTime() const { return Time; }
    const KV_Time &GetValue() const { return Time; }
    // No notification.
    void SetTime(const KV_Time &time);
    void SetValue(const KV_Time &time) { SetTime(time); }
    uint32_t GetFormatFlags() const { return FormatFlags; }
    KVF_TextTimeValidatedTextEditGlyph *GetTextEditGlyph() const;

    // The pattern for KV_Time::Format that the flags choose.
    static KV_String GetTimeFormatString(uint32_t formatFlags);
    // The widest text of that pattern in the control font.
    static KV_String GetWidestTimeString(uint32_t formatFlags);

    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void Validate() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleKeyboardInitiatedDialogFocusGain() override;
    void SetBorder(KVF_Canvas::BorderType border) override;

private:
    friend class KVF_TextTimeValidatedTextEditGlyph;

    uint32_t FormatFlags;
    KV_Time Time;
    KVF_TextTimeValidatedTextEditGlyph *Edit;
};

class KVF_TextDateChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_TextDateChangeNotificationMessage(KVF_TextDateGlyph *input)
        : KVF_ControlChangeNotificationMessage(input) {}
    ~KVF_TextDateChangeNotificationMessage() override;
    KVF_TextDateGlyph *GetTextDate() const { return static_cast<KVF_TextDateGlyph *>(GetControl()); }
};

class KVF_TextTimeChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_TextTimeChangeNotificationMessage(KVF_TextTimeGlyph *input)
        : KVF_ControlChangeNotificationMessage(input) {}
    ~KVF_TextTimeChangeNotificationMessage() override;
    KVF_TextTimeGlyph *GetTextTime() const { return static_cast<KVF_TextTimeGlyph *>(GetControl()); }
};
