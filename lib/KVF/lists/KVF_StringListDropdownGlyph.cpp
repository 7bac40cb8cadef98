/*
 * Implements the parts of the string dropdown that do not depend on the type of its choices: the
 * text shown in the closed control, its width, and the routing of keys, wheel and list
 * notifications. Stepping ends in ScrollSelection and opening the list in
 * CreateLoadedDropdownList, both supplied by the template class that holds the choices. Changing
 * the choices only marks the width as due. The template's next UpdateDesiredSize then measures
 * them and calls UpdateTextWidth, which clears the mark.
 */
#include "KVF_StringListDropdownGlyph.h"

#include "KVF_Metrics.h"

namespace {

const char *const SourceFile = "lib/KVF/KVF_StringListDropdownGlyph";

// The window's key codes of stepping.
constexpr char Key_Up = 15;
constexpr char Key_Down = 16;

// Texts with no elements to measure are this many characters wide.
constexpr int32_t DefaultWidthInCharacters = 20;

} // namespace

// ---- The text in the control ----

KVF_DropdownControl_TextPermanentGlyph::KVF_DropdownControl_TextPermanentGlyph()
    : KVF_TextEditGlyph(LineMode_SingleLine) {
    SetBorder(KVF_Canvas::Border_None);
    SetHideBackgroundSelectedBorder(true);
}

KVF_DropdownControl_TextPermanentGlyph::~KVF_DropdownControl_TextPermanentGlyph() = default;

// This and the three margins below take one Space1 metric off the standard margin, x for the sides
// and y for top and bottom.
KVF_Coordinate KVF_DropdownControl_TextPermanentGlyph::Cust_GetLeftMargin() const {
    return KVF_TextEditGlyph::Cust_GetLeftMargin() - KVF_GetSizeMetric(KVF_SizeMetric_Space1).x;
}
KVF_Coordinate KVF_DropdownControl_TextPermanentGlyph::Cust_GetRightMargin() const {
    return KVF_TextEditGlyph::Cust_GetRightMargin() - KVF_GetSizeMetric(KVF_SizeMetric_Space1).x;
}
KVF_Coordinate KVF_DropdownControl_TextPermanentGlyph::Cust_GetTopMargin() const {
    return KVF_TextEditGlyph::Cust_GetTopMargin() - KVF_GetSizeMetric(KVF_SizeMetric_Space1).y;
}
KVF_Coordinate KVF_DropdownControl_TextPermanentGlyph::Cust_GetBottomMargin() const {
    return KVF_TextEditGlyph::Cust_GetBottomMargin() - KVF_GetSizeMetric(KVF_SizeMetric_Space1).y;
}

// An editable text keeps the editor's own colors. A read-only one takes the selection colors on
// the focus path and the plain control colors elsewhere. Keep the conditions here and in
// Cust_GetBackgroundColor alike, or text and background will come from different pairs.
KVR_Color KVF_DropdownControl_TextPermanentGlyph::Cust_GetTextColor(uint32_t formatIndex) const {
    if (!GetReadOnlyMode())
        return KVF_TextEditGlyph::Cust_GetTextColor(formatIndex);
    return KVF_GetColorMetric(IsOnFocusPath() ? KVF_ColorMetric_SelectionText : KVF_ColorMetric_ControlText);
}

KVR_Color KVF_DropdownControl_TextPermanentGlyph::Cust_GetBackgroundColor(uint32_t formatIndex) const {
    if (!GetReadOnlyMode())
        return KVF_TextEditGlyph::Cust_GetBackgroundColor(formatIndex);
    return KVF_GetColorMetric(IsOnFocusPath() ? KVF_ColorMetric_SelectionBackground
                                              : KVF_ColorMetric_ControlBackground);
}

// ---- The abstract dropdown ----

KVF_AbstractStringListDropdownGlyph::KVF_AbstractStringListDropdownGlyph(
    long widthInCharacters, KVF_DropdownControl_TextPermanentGlyph *permanent,
    KVF_StandardBitmapButtonGlyph *button)
    : KVF_DropdownControlGlyph(button), WidthInCharacters(static_cast<int32_t>(widthInCharacters)) {
    AddHelpTopic("KVF_DropdownListControl_id", -1);
    if (!permanent)
        permanent = new KVF_DropdownControl_TextPermanentGlyph;
    AddChild(permanent, Position_Beginning);
    // Makes the text, not the arrow button, the child that holds the focus within the control.
    SetFocusChild(permanent);
}

KVF_AbstractStringListDropdownGlyph::KVF_AbstractStringListDropdownGlyph(
    const KV_String &sampleText, KVF_DropdownControl_TextPermanentGlyph *permanent,
    KVF_StandardBitmapButtonGlyph *button)
    : KVF_AbstractStringListDropdownGlyph(Width_SampleText, permanent, button) {
    // Setting this after the delegated constructor is early enough, because the sample is first
    // read when the width is worked out during layout.
    SampleText = sampleText;
}

KVF_AbstractStringListDropdownGlyph::~KVF_AbstractStringListDropdownGlyph() = default;

KVF_TextEditGlyph *KVF_AbstractStringListDropdownGlyph::GetTextEditGlyph() const {
    auto *edit = dynamic_cast<KVF_TextEditGlyph *>(GetPermanentGlyph());
    KV_AssertText(edit, "TG", SourceFile);
    return edit;
}

void KVF_AbstractStringListDropdownGlyph::UpdatePermanentDisplay(const KV_String &text) {
    if (KVF_TextEditGlyph *edit = GetTextEditGlyph())
        edit->SetText(text);
}

// Read-only mode is set here and not in the constructor because Cust_AllowEditingOfText is
// virtual: during base construction a derived class's answer would not be used yet.
void KVF_AbstractStringListDropdownGlyph::InitializeSelf() {
    KVF_DropdownControlGlyph::InitializeSelf();
    if (!Cust_AllowEditingOfText())
        if (KVF_TextEditGlyph *edit = GetTextEditGlyph())
            edit->SetReadOnlyMode(true);
}

// Fixes the text at one line and a width by rule: -2 takes the sample text, -1 the widest choice,
// or 20 characters when there are no choices, and any other value is itself the number of
// characters, so 30 gives 30.
void KVF_AbstractStringListDropdownGlyph::UpdateTextWidth(const KV_String &widestText, bool anyElement) {
    // Cleared so that later layouts skip measuring every choice until NoteElementsChanged or an
    // empty SetElements sets it again.
    SizeRecalculationNeeded = false;
    KVF_TextEditGlyph *edit = GetTextEditGlyph();
    if (!edit)
        return;
    using E = KVF_TextEditGlyph;
    if (WidthInCharacters == Width_SampleText)
        edit->SetFixedSize(SampleText, 1, E::HorizontallyFixed, E::VerticallyFixed);
    else if (WidthInCharacters == Width_WidestElement && anyElement)
        edit->SetFixedSize(widestText, 1, E::HorizontallyFixed, E::VerticallyFixed);
    else if (WidthInCharacters == Width_WidestElement)
        edit->SetFixedSize(DefaultWidthInCharacters, 1, E::HorizontallyFixed, E::VerticallyFixed);
    else
        edit->SetFixedSize(WidthInCharacters, 1, E::HorizontallyFixed, E::VerticallyFixed);
}

void KVF_AbstractStringListDropdownGlyph::NoteElementsChanged() {
    // Set before the layout is requested, so that the layout finds the width due.
    SizeRecalculationNeeded = true;
    RequestResize();
}

// The template asks this for both key down and key up, so the release of a key that picked a
// choice is claimed as well. Shift is not tested, and letters of either case pass.
bool KVF_AbstractStringListDropdownGlyph::IsAutoselectionKey(const KVF_KeyMessage &message,
                                                             bool secondTry) const {
    return Cust_PerformKeystrokeAutoselection() && IsEnabled() && secondTry && !message.Control &&
           !message.Alt &&
           KVLOW_Char::HasClass(message.Key, KVLOW_Char::CharClass_UpperCaseLetter |
                                                 KVLOW_Char::CharClass_LowerCaseLetter |
                                                 KVLOW_Char::CharClass_Digit);
}

void KVF_AbstractStringListDropdownGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // Arrows step the value on the first try and only while the list is closed. With the list
    // open, or with Control or Alt held, they go on to the base class.
    if (!secondTry && !DropdownActive() && !message.Control && !message.Alt &&
        (message.Key == Key_Down || message.Key == Key_Up)) {
        // The key counts as handled even when nothing moves: Down on the last choice leaves the
        // value alone and sends no notification.
        message.SetHandled();
        ScrollSelection(message.Key == Key_Down ? ScrollOperation_Next : ScrollOperation_Previous);
        return;
    }
    KVF_DropdownControlGlyph::HandleKey(message, secondTry);
}

void KVF_AbstractStringListDropdownGlyph::HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) {
    // StepValueByWheel decides whether and which way to step. The lambda only turns its answer
    // into a scroll operation, so wheel and arrows share one path.
    StepValueByWheel(message, secondTry, [this](bool next) {
        ScrollSelection(next ? ScrollOperation_Next : ScrollOperation_Previous);
    });
}

void KVF_AbstractStringListDropdownGlyph::HandleMouseSetCursor(KVF_SetCursorMouseMessage &message,
                                                               bool secondTry) {
    // Claims the message on the first try without choosing a cursor here. The second try is left
    // unhandled.
    if (!secondTry)
        message.SetHandled();
}

KVF_DropdownControlGlyph::DropdownNotificationResponseType
KVF_AbstractStringListDropdownGlyph::GetDropdownNotificationResponse(KVF_NotificationMessage &message, bool) {
    return ListSelectionResponse(message);
}

// The list is the whole dropdown tree. The template keeps a pointer to it as OpenList, which it
// reads only while the dropdown is active.
KVF_Glyph *KVF_AbstractStringListDropdownGlyph::CreateDropdownGlyphTree() {
    return CreateLoadedDropdownList();
}

KVF_StoredStringListGlyph::~KVF_StoredStringListGlyph() = default;
