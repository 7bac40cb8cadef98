/*
 * Lays out two float inputs in a row and catches paste requests, arriving as a command or as a
 * key, before the focused input deals with them. Both routes end in HandlePasteRequest, which
 * reads the whole clipboard text before it changes either input. Values are kept in the two inputs
 * alone.
 */
#include "KVF_NumberPairInputGlyph.h"

#include "KVF_ClipboardTransfer.h"
#include "KVF_LabelGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVR_Clipboard.h"
#include "KV_DecimalNumber.h"
#include "KV_Exception.h"
#include "KV_ToString.h"

KVF_NumberPairInputGlyph::KVF_NumberPairInputGlyph(const NumberPairType &pair, int32_t numSignificantDigits,
                                                   double minimumValue, double maximumValue)
    : KVF_RowGlyph(RowJustify_Center),
      XInput(new KVF_FloatInputGlyph(pair.x, numSignificantDigits, minimumValue, maximumValue, 0)),
      YInput(new KVF_FloatInputGlyph(pair.y, numSignificantDigits, minimumValue, maximumValue, 0)) {
    AddToEnd(new KVF_InlineStoredLabelGlyph("(  ", 0));
    AddToEnd(XInput);
    AddToEnd(new KVF_InlineStoredLabelGlyph("  ,  ", 0));
    AddToEnd(YInput);
    AddToEnd(new KVF_InlineStoredLabelGlyph("  )", 0));
}

KVF_NumberPairInputGlyph::~KVF_NumberPairInputGlyph() = default;

KVF_NumberPairInputGlyph::NumberPairType KVF_NumberPairInputGlyph::GetValue() const {
    return NumberPairType(XInput->GetValue(), YInput->GetValue());
}

void KVF_NumberPairInputGlyph::SetValue(const NumberPairType &pair) {
    XInput->SetValue(pair.x);
    YInput->SetValue(pair.y);
}

void KVF_NumberPairInputGlyph::PutPastedNumber(KVF_FloatInputGlyph *input, double number,
                                               const KV_String &text) {
    // SetValue asserts the limits, so only a number within them may go there; it also keeps the
    // exact number when fewer digits are shown.
    if (number >= input->GetMinimumValue() && number <= input->GetMaximumValue()) {
        input->SetValue(number);
        return;
    }
    // Selecting the whole text first makes the pasted text replace the old one instead of joining
    // it.
    input->SetSelection(0, input->GetText().GetLength());
    input->SetSelectionText(text, false);
}

bool KVF_NumberPairInputGlyph::HandlePasteRequest() {
    if (!KVR_Clipboard::ContentsAvailableAsText())
        return false;
    const KV_String text = KVR_Clipboard::GetContentsAsText();
    const int32_t comma = text.FindIndexOfFirstOccurrence(',');
    if (comma < 0)
        return false;
    const KV_String xText = KV_Strip(KV_String(text.GetCharPtr(), comma), Strip_Both, ' ');
    // Starts just after the comma: in "3, 4" the comma is at 1, so two characters are taken from
    // index 2 and stripped to "4".
    const KV_String yText =
        KV_Strip(KV_String(text.GetCharPtr() + comma + 1, text.GetLength() - comma - 1), Strip_Both, ' ');
    // Only two decimal numbers make a pair; any other text is pasted as text, which the input
    // it lands in refuses as it refuses the same text typed.
    double x = 0, y = 0;
    // Both texts are converted before either input is touched, so a failure in the second leaves
    // the first unchanged.
    try {
        x = KV_StringSubs::DecimalStringToDouble(xText);
        y = KV_StringSubs::DecimalStringToDouble(yText);
    } catch (const KV_Exception &) {
        return false;
    }
    PutPastedNumber(XInput, x, xText);
    PutPastedNumber(YInput, y, yText);
    return true;
}

void KVF_NumberPairInputGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    if (secondTry || !IsEnabled() || !dynamic_cast<KVF_PasteCommandMessage *>(&message))
        return;
    // Without a pair the message stays unhandled, so the focused input can still paste the text
    // itself.
    if (HandlePasteRequest())
        message.SetHandled();
}

void KVF_NumberPairInputGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (secondTry || !IsEnabled())
        return;
    // The key is tested first, since HandlePasteRequest changes the inputs and must run for a
    // paste key only.
    if (KVF_GetClipboardKeyCommand(message) == KVF_ClipboardKeyCommand::Paste && HandlePasteRequest())
        message.SetHandled();
}
