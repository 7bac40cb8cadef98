/*
 * Implements the date and time inputs as controls wrapped around one validated edit. Text flows
 * inward through Parse, which stores an accepted value straight into the owning control, and
 * values flow outward through SetDate or SetTime, which store the field and then write formatted
 * text to the edit. The edit's change message is marked handled and replaced by the control's own,
 * so listeners deal with the control and not with the edit inside it. The edit reads its limits or
 * format flags from the owner, so these must be in place before it is given a value.
 */
#include "KVF_TextDateAndTimeGlyph.h"

#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KV_Assert.h"
#include "KV_Format.h"

namespace {
const char *const SourceFile = "KVF_TextDateAndTimeGlyph.cpp";

constexpr int32_t MonthsPerYear = 12;
// The year whose month names are measured.
constexpr int32_t MeasuredYear = 1995;
// Room beyond the widest text, so that the caret never scrolls it.
const char *const SizingSlack = "XX";

// What the inputs measure with: the control font on the metric device context.
struct ControlFontMeasure {
    const KVR_ConcreteFont &Font = KVF_GetFontMetric(KVF_FontMetric_Control);
    KVR_DeviceContext DC = KVF_GetMetricDC();
    int32_t Width(const KV_String &text) { return Font.GetSize(text, DC.GetDC()).x; }
};

// The widest strings of the module, worked out once per process.
struct WidestStringsType {
    char Digit = '0';
    KV_String Date;
    KV_String TimeSuffix;
};

// Fills the table on the first call and returns the same object afterwards. An empty Date marks
// the table as not yet filled, so Date is assigned last, after the digit and the time suffix it
// stands for are known.
const WidestStringsType &WidestStrings() {
    static WidestStringsType widest;
    if (!widest.Date.IsEmpty())
        return widest;
    ControlFontMeasure measure;
    const int32_t *widths = measure.Font.GetWidthTable(measure.DC.GetDC());
    for (char digit = '1'; digit <= '9'; ++digit)
        if (widths[static_cast<unsigned char>(digit)] > widths[static_cast<unsigned char>(widest.Digit)])
            widest.Digit = digit;
    KV_String month;
    // Starts below any real width so that the first month is taken whatever it measures.
    int32_t monthWidth = -1;
    for (int32_t m = 1; m <= MonthsPerYear; ++m) {
        const KV_String name = KV_Date(1, m, MeasuredYear).Format("{Month}");
        const int32_t w = measure.Width(name);
        if (w > monthWidth) {
            month = name;
            monthWidth = w;
        }
    }
    // On equal widths the suffix is "PM".
    widest.TimeSuffix = measure.Width("AM") > measure.Width("PM") ? "AM" : "PM";
    // The day takes two widest digits and the year four. If '8' is the widest digit and September
    // the widest month, the result is "September 88, 8888XX".
    widest.Date = month + " " + KV_String(widest.Digit, 2) + ", " + KV_String(widest.Digit, 4) + SizingSlack;
    return widest;
}

KV_String FormatDate(const KV_Date &date) {
    return date.Format("{Date}");
}

// Both inputs fix their edit to the widest text; the border is part of the size.
void FixEditSize(KVF_TextEditGlyph &edit, const KV_String &widest) {
    edit.SetFixedSize(widest, 1, KVF_TextEditGlyph::HorizontallyFixed, KVF_TextEditGlyph::VerticallyFixed);
}

// The parts both inputs share: size, layout, validation, notification, mouse and focus.
template <class Notification, class Control>
bool ForwardEditNotification(Control &control, KVF_Glyph *edit, KVF_NotificationMessage &message) {
    // A text change is taken only when it comes from this control's own edit. For any other
    // message the result is false, and the caller passes it to KVF_ControlGlyph.
    auto *typed = dynamic_cast<KVF_TextEditorTextChangeNotificationMessage *>(&message);
    if (!typed || typed->GetControl() != edit)
        return false;
    // The edit's message ends here; what travels on is a new message that names the control as its
    // source.
    message.SetHandled();
    Notification notification(&control);
    control.Dispatch(notification);
    return true;
}

// A failure inside the edit is relabelled so that it names the whole control, then rethrown as the
// same exception object. ValidateSelf runs only if the children have passed.
void ValidateNamingControl(KVF_Glyph &control) {
    try {
        control.ValidateChildren();
    } catch (KVF_ValidationFailureException &failure) {
        failure.SetInvalidGlyph(&control);
        throw;
    }
    control.ValidateSelf();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Date

KVF_TextDateValidatedTextEditGlyph::KVF_TextDateValidatedTextEditGlyph(KVF_TextDateGlyph *owner)
    : KVF_ValidatedTextEditGlyph(LineMode_SingleLine), Owner(owner) {}

KVF_TextDateValidatedTextEditGlyph::~KVF_TextDateValidatedTextEditGlyph() = default;

void KVF_TextDateValidatedTextEditGlyph::SetDate(const KV_Date &date) {
    SetText(FormatDate(date));
}

// Stores the date in the owner only after both checks have passed, so an unreadable or
// out-of-range text leaves the owner's previous date untouched. The limits themselves are allowed
// dates. They are read from the owner at each call, so a limit changed later applies from the next
// parse.
void KVF_TextDateValidatedTextEditGlyph::Parse(KVF_ParseResultType &result) {
    const KV_Date &low = Owner->LowLimitDate, &high = Owner->HighLimitDate;
    KV_Date date;
    if (!KV_Date::Parse(GetText(), date)) {
        result.SetError(
            "Unrecognized date",
            KV_Format("{$1} cannot interpret '{$2}' as a date.  Dates should be expressed in the "
                      "form '{$3}'.  The month name may be abbreviated.\nDates of the form ##/##/## "
                      "are not allowed, due to the potential confusion in determining which century "
                      "the date refers to.\nThe date must be between {$4} and {$5}.",
                      KVF_GetAppName(), GetText(), FormatDate(KV_Date(1, 1, 1996)), FormatDate(low),
                      FormatDate(high)));
        return;
    }
    if (date < low || date > high) {
        result.SetError("Date out of range", KV_Format("Please enter a date between {$1} and {$2}.",
                                                       FormatDate(low), FormatDate(high)));
        return;
    }
    Owner->Date = date;
}

KV_Date KVF_TextDateGlyph::GetDefaultLowLimitDate() {
    static const KV_Date low(1, 1, 1600);
    return low;
}

KV_Date KVF_TextDateGlyph::GetDefaultHighLimitDate() {
    static const KV_Date high(31, 12, 2999);
    return high;
}

KV_String KVF_TextDateGlyph::GetWidestDateString() {
    return WidestStrings().Date;
}

char KVF_TextDateGlyph::GetWidestDigit() {
    return WidestStrings().Digit;
}

// The members are initialised in their declared order, so the date and both limits are ready
// before the edit exists. The edit gets a pointer to this control while it is still being
// constructed and must not use it before the body calls SetDate.
KVF_TextDateGlyph::KVF_TextDateGlyph(const KV_Date &date)
    : Date(date), LowLimitDate(GetDefaultLowLimitDate()), HighLimitDate(GetDefaultHighLimitDate()),
      Edit(new KVF_TextDateValidatedTextEditGlyph(this)) {
    FixEditSize(*Edit, GetWidestDateString());
    AddChild(Edit);
    SetFocusChild(Edit);
    Edit->SetDate(date);
}

KVF_TextDateGlyph::~KVF_TextDateGlyph() = default;

KVF_TextDateValidatedTextEditGlyph *KVF_TextDateGlyph::GetTextEditGlyph() const {
    KV_AssertText(Edit, "TEG", SourceFile);
    return Edit;
}

// The field is set directly and not left to the edit, so GetDate is right whatever becomes of the
// text.
void KVF_TextDateGlyph::SetDate(const KV_Date &date) {
    Date = date;
    Edit->SetDate(date);
}

KV_String KVF_TextDateGlyph::GetText() const {
    return Edit->GetText();
}

void KVF_TextDateGlyph::SetText(const KV_String &text) {
    Edit->SetText(text);
}

void KVF_TextDateGlyph::SetParseCallback(const KVF_ParseCallbackType &callback) {
    Edit->SetParseCallback(callback);
}

// An auto-sized control takes over its edit's request unchanged; one given its own size keeps the
// stored request.
void KVF_TextDateGlyph::UpdateMyDesiredSize() {
    if (IsAutoSized())
        DesiredSize = Edit->GetDesiredSize();
    else
        ValidateStoredDesiredSize();
}

void KVF_TextDateGlyph::AcceptLayout() {
    // The edit fills the control's whole border rectangle, which is why the control can share the
    // edit's size.
    LayoutChild(Edit, GetBorderRect());
}

void KVF_TextDateGlyph::Validate() {
    ValidateNamingControl(*this);
}

void KVF_TextDateGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (!ForwardEditNotification<KVF_TextDateChangeNotificationMessage>(*this, Edit, message))
        KVF_ControlGlyph::HandleNotification(message, secondTry);
}

// On the first try a click inside the edit is left alone. A click elsewhere in the control, or a
// second try, puts the control on the focus path, provided it is focusable and enabled.
void KVF_TextDateGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    if (!secondTry && Edit->ContainsPoint(message.Location))
        return;
    if (IsFocusable() && IsEnabled())
        PutOnFocusPath();
}

void KVF_TextDateGlyph::HandleKeyboardInitiatedDialogFocusGain() {
    Edit->HandleKeyboardInitiatedDialogFocusGain();
}

// The edit needs its new border before FixEditSize runs, because the size calculation reads the
// thickness of the edit's own border. Without the second step the edit would keep the room it had
// under the old border.
void KVF_TextDateGlyph::SetBorder(KVF_Canvas::BorderType border) {
    KVF_ControlGlyph::SetBorder(border);
    Edit->SetBorder(border);
    FixEditSize(*Edit, GetWidestDateString());
}

// ---------------------------------------------------------------------------------------------
// Time

KVF_TextTimeValidatedTextEditGlyph::KVF_TextTimeValidatedTextEditGlyph(KVF_TextTimeGlyph *owner)
    : KVF_ValidatedTextEditGlyph(LineMode_SingleLine), Owner(owner) {}

KVF_TextTimeValidatedTextEditGlyph::~KVF_TextTimeValidatedTextEditGlyph() = default;

// The text shows only the parts the owner's flags select, while KVF_TextTimeGlyph::SetTime has
// already stored the full value in the owner.
void KVF_TextTimeValidatedTextEditGlyph::SetTime(const KV_Time &time) {
    SetText(time.Format(KVF_TextTimeGlyph::GetTimeFormatString(Owner->FormatFlags)));
}

void KVF_TextTimeValidatedTextEditGlyph::Parse(KVF_ParseResultType &result) {
    KV_Time time;
    if (!KV_Time::Parse(GetText(), time)) {
        // The example is formatted with the owner's own flags, so the message shows the form this
        // particular input uses.
        const KV_String example =
            KV_Time(2, 30, 40, 755).Format(KVF_TextTimeGlyph::GetTimeFormatString(Owner->FormatFlags));
        result.SetError("Unrecognized time",
                        KV_Format("{$1} cannot interpret '{$2}' as a time.  Times should be expressed in the "
                                  "form '{$3}'.",
                                  KVF_GetAppName(), GetText(), example));
        return;
    }
    // Reached only with a readable text; after an error the owner keeps its previous time.
    Owner->Time = time;
}

// Milliseconds bring the seconds with them even if Format_Seconds is not set. Flags of 0 give
// "{12Hour}:{Minute} {AMPM}", and Format_24Hour with Format_Milliseconds gives
// "{24Hour}:{Minute}:{Second}.{Millisecond}".
KV_String KVF_TextTimeGlyph::GetTimeFormatString(uint32_t formatFlags) {
    KV_String pattern = (formatFlags & Format_24Hour) ? "{24Hour}" : "{12Hour}";
    pattern = pattern + ":{Minute}";
    if (formatFlags & (Format_Seconds | Format_Milliseconds))
        pattern = pattern + ":{Second}";
    if (formatFlags & Format_Milliseconds)
        pattern = pattern + ".{Millisecond}";
    if (!(formatFlags & Format_24Hour))
        pattern = pattern + " {AMPM}";
    return pattern;
}

// Tests the flags in the same way as GetTimeFormatString; a part added to one must be added to the
// other or the text outgrows the edit. With '8' as the widest digit and "PM" as the wider suffix,
// flags of 0 give "88:88 PMXX".
KV_String KVF_TextTimeGlyph::GetWidestTimeString(uint32_t formatFlags) {
    const WidestStringsType &widest = WidestStrings();
    const KV_String two(widest.Digit, 2);
    KV_String text = two + ":" + two;
    if (formatFlags & (Format_Seconds | Format_Milliseconds))
        text = text + ":" + two;
    if (formatFlags & Format_Milliseconds)
        text = text + "." + KV_String(widest.Digit, 3);
    if (!(formatFlags & Format_24Hour))
        text = text + " " + widest.TimeSuffix;
    return text + SizingSlack;
}

// FormatFlags is declared first and so is set before the edit exists. The edit reads it through
// its owner as soon as SetTime formats the first text.
KVF_TextTimeGlyph::KVF_TextTimeGlyph(const KV_Time &time, uint32_t formatFlags)
    : FormatFlags(formatFlags), Time(time), Edit(new KVF_TextTimeValidatedTextEditGlyph(this)) {
    FixEditSize(*Edit, GetWidestTimeString(formatFlags));
    AddChild(Edit);
    SetFocusChild(Edit);
    SetTime(time);
}

KVF_TextTimeGlyph::~KVF_TextTimeGlyph() = default;

KVF_TextTimeValidatedTextEditGlyph *KVF_TextTimeGlyph::GetTextEditGlyph() const {
    KV_AssertText(Edit, "TEG", SourceFile);
    return Edit;
}

void KVF_TextTimeGlyph::SetTime(const KV_Time &time) {
    Time = time;
    Edit->SetTime(time);
}

void KVF_TextTimeGlyph::UpdateMyDesiredSize() {
    if (IsAutoSized())
        DesiredSize = Edit->GetDesiredSize();
    else
        ValidateStoredDesiredSize();
}

void KVF_TextTimeGlyph::AcceptLayout() {
    LayoutChild(Edit, GetBorderRect());
}

void KVF_TextTimeGlyph::Validate() {
    ValidateNamingControl(*this);
}

void KVF_TextTimeGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (!ForwardEditNotification<KVF_TextTimeChangeNotificationMessage>(*this, Edit, message))
        KVF_ControlGlyph::HandleNotification(message, secondTry);
}

// Follows the same rule as the date input: the edit keeps a first click that lands in it, and
// other clicks bring the focus to the control.
void KVF_TextTimeGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    if (!secondTry && Edit->ContainsPoint(message.Location))
        return;
    if (IsFocusable() && IsEnabled())
        PutOnFocusPath();
}

void KVF_TextTimeGlyph::HandleKeyboardInitiatedDialogFocusGain() {
    Edit->HandleKeyboardInitiatedDialogFocusGain();
}

void KVF_TextTimeGlyph::SetBorder(KVF_Canvas::BorderType border) {
    KVF_ControlGlyph::SetBorder(border);
    Edit->SetBorder(border);
    // The width depends on the format flags as well as on the border, so the widest text is built
    // again from the flags given at construction.
    FixEditSize(*Edit, GetWidestTimeString(FormatFlags));
}

KVF_TextDateChangeNotificationMessage::~KVF_TextDateChangeNotificationMessage() = default;
KVF_TextTimeChangeNotificationMessage::~KVF_TextTimeChangeNotificationMessage() = default;
