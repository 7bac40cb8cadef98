/*
 * Keeps one date in the text glyph and nowhere else: each opening builds a calendar from it, and a
 * choice made there is copied back into the text. The base class calls the value operations here
 * in turn, saving on opening, then updating, then restoring or comparing on closing. A typed date
 * and a picked one both leave through the same change message. The point-in-time row at the end
 * holds no value either and joins its two children's values when asked.
 */
#include "KVF_DropdownDateGlyph.h"

#include "KVF_CalendarGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "KVF_DropdownDateGlyph.cpp";

KVF_StandardBitmapButtonGlyph *MakeButton(const char *resourceName, const char *tooltip) {
    auto *button = new KVF_StandardBitmapButtonGlyph(resourceName);
    button->SetTooltipMessageText(tooltip);
    return button;
}
} // namespace

KVF_DropdownDateGlyph::KVF_DropdownDateGlyph(const KV_Date &date) : SavedValue(date) {
    auto *text = new KVF_TextDateGlyph(date);
    text->SetBorder(KVF_Canvas::Border_None);
    text->GetTextEditGlyph()->SetHideBackgroundSelectedBorder(true);
    // The text must be the first child, since the base takes its first child as the permanent
    // glyph and the value accessors depend on that.
    AddChild(text, Position_Beginning);
    SetFocusChild(text);
}

KVF_DropdownDateGlyph::~KVF_DropdownDateGlyph() = default;

KVF_TextDateGlyph *KVF_DropdownDateGlyph::GetTextDateGlyph() const {
    auto *text = dynamic_cast<KVF_TextDateGlyph *>(GetPermanentGlyph());
    KV_AssertText(text, "TDG", SourceFile);
    return text;
}

void KVF_DropdownDateGlyph::UpdatePermanentDisplay(const KV_Date &date) {
    GetTextDateGlyph()->SetDate(date);
}

void KVF_DropdownDateGlyph::DispatchControlChangeNotification() {
    KVF_DropdownDateChangeNotificationMessage message(this);
    Dispatch(message);
}

// Runs anew for each opening and overwrites the three part pointers, which are stale after a
// close; hence the getters test DropdownActive. The limits are copied here, so changing them on
// the text does not reach a calendar already open.
KVF_Glyph *KVF_DropdownDateGlyph::CreateDropdownGlyphTree() {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Center);
    Calendar = new KVF_CalendarGlyph(GetValue());
    Calendar->SetLowLimitDate(GetLowLimitDate());
    Calendar->SetHighLimitDate(GetHighLimitDate());
    Calendar->SetBorder(KVF_Canvas::Border_None);
    column->AddToEnd(Calendar);

    auto *buttons = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    buttons->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).x);
    AcceptButton = MakeButton("KVF_SmallAcceptCheckBitmap", "Accept current date");
    CancelButton = MakeButton("KVF_SmallCancelCrossBitmap", "Cancel - restore original date");
    buttons->AddToRightEdge(new KVF_HorizontalGlueGlyph);
    buttons->AddToRightEdge(AcceptButton);
    buttons->AddToRightEdge(CancelButton);
    buttons->AddToRightEdge(new KVF_HorizontalGlueGlyph);
    column->AddToEnd(buttons);
    column->AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space4));
    column->SetFocusChild(Calendar);
    return column;
}

// Opened on 3 May and moved by keys to 5 May, the text follows each step. Cancel then puts 3 May
// back, while accept keeps 5 May and the base notifies once, because 5 May differs from the saved
// date. A mouse click on a day updates and closes in one go.
KVF_DropdownControlGlyph::DropdownNotificationResponseType
KVF_DropdownDateGlyph::GetDropdownNotificationResponse(KVF_NotificationMessage &message, bool) {
    if (auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message)) {
        if (up->GetButton() == AcceptButton)
            return DropdownNotificationResponse_UpdateValueAndClose;
        if (up->GetButton() == CancelButton)
            return DropdownNotificationResponse_CloseAndRestore;
    }
    if (auto *change = dynamic_cast<KVF_CalendarChangeNotificationMessage *>(&message))
        return change->GetStimulus() == KVF_CalendarGlyph::NotificationStimulus_Mouse
                   ? DropdownNotificationResponse_UpdateValueAndClose
                   : DropdownNotificationResponse_UpdateValue;
    return DropdownNotificationResponse_Ignore;
}

void KVF_DropdownDateGlyph::UpdateValueFromDropdown() {
    // With the dropdown closed there is no calendar, and the value stays as it is.
    if (KVF_CalendarGlyph *calendar = GetCalendar())
        SetValue(calendar->GetDate());
}

void KVF_DropdownDateGlyph::SaveValue() {
    SavedValue = GetValue();
}

void KVF_DropdownDateGlyph::RestoreValue() {
    SetValue(SavedValue);
}

bool KVF_DropdownDateGlyph::CurrentValueEqualToSavedValue() {
    // Moving away and back to the saved day counts as no change, so closing sends no notification.
    return GetValue() == SavedValue;
}

void KVF_DropdownDateGlyph::Validate() {
    try {
        ValidateChildren();
    } catch (KVF_ValidationFailureException &failure) {
        // The failure is caught by reference and rethrown as the same object, so callers see this
        // control as the invalid glyph instead of an inner child. ValidateSelf is then skipped.
        failure.SetInvalidGlyph(this);
        throw;
    }
    ValidateSelf();
}

void KVF_DropdownDateGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    KVF_DropdownControlGlyph::HandleNotification(message, secondTry);
    if (message.IsHandled())
        return;
    auto *typed = dynamic_cast<KVF_TextDateChangeNotificationMessage *>(&message);
    // Only this control's own text is translated into its change message; the inner message is
    // marked handled first and stops here.
    if (typed && typed->GetTextDate() == GetPermanentGlyph()) {
        message.SetHandled();
        DispatchControlChangeNotification();
    }
}

void KVF_DropdownDateGlyph::HandleKeyboardInitiatedDialogFocusGain() {
    GetTextDateGlyph()->HandleKeyboardInitiatedDialogFocusGain();
}

KVF_DropdownDateChangeNotificationMessage::~KVF_DropdownDateChangeNotificationMessage() = default;

// ---------------------------------------------------------------------------------------------
// Point in time

KVF_PointInTimeInputGlyph::KVF_PointInTimeInputGlyph(const KV_PointInTime &value)
    : KVF_RowGlyph(RowJustify_Center), DropdownDate(new KVF_DropdownDateGlyph(value.GetDate())),
      TextTime(new KVF_TextTimeGlyph(value.GetTime(), 0)) {
    SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).x);
    // Adding order sets the layout: time on the left, date on the right, although the date glyph
    // is constructed first.
    AddToRightEdge(TextTime);
    AddToRightEdge(DropdownDate);
}

KVF_PointInTimeInputGlyph::~KVF_PointInTimeInputGlyph() = default;

KV_PointInTime KVF_PointInTimeInputGlyph::GetValue() const {
    return KV_PointInTime(DropdownDate->GetDate(), TextTime->GetTime());
}

void KVF_PointInTimeInputGlyph::SetValue(const KV_PointInTime &value) {
    TextTime->SetTime(value.GetTime());
    DropdownDate->SetDate(value.GetDate());
}
