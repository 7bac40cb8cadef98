#pragma once
// KVF_DropdownDateGlyph is a text date input inside a dropdown control whose dropdown holds a
// calendar with accept and cancel buttons: a day clicked in the calendar or the accept button
// takes the date and closes, the calendar's keys and buttons move the date shown with the
// dropdown kept open, and the cancel button restores the date the dropdown opened with. Typing a
// valid date in the text notifies at once. KVF_PointInTimeInputGlyph puts a 12-hour text time
// and a dropdown date side by side for a KV_PointInTime.

#include "KVF_DropdownControlGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_TextDateAndTimeGlyph.h"
#include "KV_DateAndTime.h"

class KVF_CalendarGlyph;
class KVF_StandardBitmapButtonGlyph;

class KVF_DropdownDateGlyph : public KVF_DropdownControlGlyph {
public:
    explicit KVF_DropdownDateGlyph(const KV_Date &date);
    ~KVF_DropdownDateGlyph() override;

    const KV_Date &GetValue() const { return GetTextDateGlyph()->GetDate(); }
    const KV_Date &GetDate() const { return GetValue(); }
    // No notification.
    void SetValue(const KV_Date &date) { UpdatePermanentDisplay(date); }
    void SetDate(const KV_Date &date) { UpdatePermanentDisplay(date); }
    void UpdatePermanentDisplay(const KV_Date &date);
    KV_String GetText() const { return GetTextDateGlyph()->GetText(); }
    void SetText(const KV_String &text) { GetTextDateGlyph()->SetText(text); }
    const KV_Date &GetLowLimitDate() const { return GetTextDateGlyph()->GetLowLimitDate(); }
    const KV_Date &GetHighLimitDate() const { return GetTextDateGlyph()->GetHighLimitDate(); }
    void SetLowLimitDate(const KV_Date &date) { GetTextDateGlyph()->SetLowLimitDate(date); }
    void SetHighLimitDate(const KV_Date &date) { GetTextDateGlyph()->SetHighLimitDate(date); }
    void SetParseCallback(const KVF_ParseCallbackType &callback) {
        GetTextDateGlyph()->SetParseCallback(callback);
    }
    KVF_TextDateGlyph *GetTextDateGlyph() const;

    // The open dropdown's parts; null while it is closed.
    KVF_CalendarGlyph *GetCalendar() const { return DropdownActive() ? Calendar : nullptr; }
    KVF_StandardBitmapButtonGlyph *GetAcceptButton() const {
        return DropdownActive() ? AcceptButton : nullptr;
    }
    KVF_StandardBitmapButtonGlyph *GetCancelButton() const {
        return DropdownActive() ? CancelButton : nullptr;
    }

    void DispatchControlChangeNotification() override;
    DropdownNotificationResponseType GetDropdownNotificationResponse(KVF_NotificationMessage &message,
                                                                     bool secondTry) override;
    KVF_Glyph *CreateDropdownGlyphTree() override;
    void UpdateValueFromDropdown() override;
    void SaveValue() override;
    void RestoreValue() override;
    bool CurrentValueEqualToSavedValue() override;
    bool Cust_DropDownOnPermanentGlyphClick() const override { return false; }
    void Validate() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleKeyboardInitiatedDialogFocusGain() override;

private:
    // Parts of the dropdown's tree, which owns them; only looked at while it is open.
    KVF_CalendarGlyph *Calendar = nullptr;
    KVF_StandardBitmapButtonGlyph *AcceptButton = nullptr;
    KVF_StandardBitmapButtonGlyph *CancelButton = nullptr;
    KV_Date SavedValue;
};

class KVF_DropdownDateChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_DropdownDateChangeNotificationMessage(KVF_DropdownDateGlyph *input)
        : KVF_ControlChangeNotificationMessage(input) {}
    ~KVF_DropdownDateChangeNotificationMessage() override;
    KVF_DropdownDateGlyph *GetDropdownDate() const {
        return static_cast<KVF_DropdownDateGlyph *>(GetControl());
    }
};

class KVF_PointInTimeInputGlyph : public KVF_RowGlyph {
public:
    explicit KVF_PointInTimeInputGlyph(const KV_PointInTime &value);
    ~KVF_PointInTimeInputGlyph() override;

    KV_PointInTime GetValue() const;
    // No notification.
    void SetValue(const KV_PointInTime &value);
    void SetToCurrentLocal() { SetValue(KV_PointInTime::GetCurrentLocal()); }
    KVF_DropdownDateGlyph *GetDropdownDate() const { return DropdownDate; }
    KVF_TextTimeGlyph *GetTextTime() const { return TextTime; }

private:
    KVF_DropdownDateGlyph *DropdownDate;
    KVF_TextTimeGlyph *TextTime;
};
