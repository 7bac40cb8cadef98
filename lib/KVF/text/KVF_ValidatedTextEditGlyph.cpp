/*
 * Keeps a parse verdict in step with the text of an edit and lets that verdict steer
 * notifications, validation, drawing and tooltips. Loading a text or changing it runs the complete
 * parse and stores only whether it failed. The explanation is not stored, so the tip and the
 * validation parse again when they need the wording. Two more flags tell a loaded text that failed
 * from one the user has edited since, and keep the red mark up across such edits.
 */
#include "KVF_ValidatedTextEditGlyph.h"

#include "KVF_Tooltips.h"
#include "KVF_ValidationFailure.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {
const char *const SourceFile = "KVF_ValidatedTextEditGlyph.cpp";
}

KVF_ValidatedTextEditGlyph::KVF_ValidatedTextEditGlyph(LineModeType lineMode) : KVF_TextEditGlyph(lineMode) {}

KVF_ValidatedTextEditGlyph::~KVF_ValidatedTextEditGlyph() = default;

void KVF_ValidatedTextEditGlyph::SetValue(const KV_String &text) {
    KVF_TextEditGlyph::SetValue(text);
    KVF_ParseResultType ParseResult;
    Imp_CompleteParse(ParseResult);
    KV_AssertText(ParseResult.ResultCode != KVF_ParseResultCode_Error,
                  "ParseResult.ResultCode != KVF_ParseResultCode_Error", SourceFile);
    IsValid = true;
    HasUncheckedStoredText = false;
    SetBeyondLimitsMark(false);
}

// The base takes the text first because the parse reads it back through GetText. All three flags
// are rewritten, so loading a text that parses also clears what an earlier failing load left.
void KVF_ValidatedTextEditGlyph::SetUncheckedText(const KV_String &text) {
    KVF_TextEditGlyph::SetValue(text);
    KVF_ParseResultType ParseResult;
    Imp_CompleteParse(ParseResult);
    IsValid = ParseResult.ResultCode != KVF_ParseResultCode_Error;
    HasUncheckedStoredText = !IsValid;
    SetBeyondLimitsMark(!IsValid);
}

void KVF_ValidatedTextEditGlyph::SetBeyondLimitsMark(bool marked) {
    if (marked == MarkedBeyondLimits)
        return;
    MarkedBeyondLimits = marked;
    InvalidateBoundingBoxRect();
}

KVF_Rectangle KVF_ValidatedTextEditGlyph::GetBeyondLimitsMarkRect() const {
    constexpr KVF_Coordinate BorderlessThickness = 2;
    const KVF_Rectangle r = GetBorderRect();
    // A border thinner than two pixels still gets a band of two, and the band never exceeds the
    // field: with y 10, height 20 and border 1 it is 2 thick and starts at 28.
    const KVF_Coordinate thickness =
        std::min(r.height, std::max(KVF_Canvas::GetBorderThickness(GetBorder()).y, BorderlessThickness));
    return KVF_Rectangle(r.x, r.y + r.height - thickness, r.width, thickness);
}

void KVF_ValidatedTextEditGlyph::DrawSelf(KVF_Canvas &canvas) {
    KVF_TextEditGlyph::DrawSelf(canvas);
    if (ShowsBeyondLimitsMark())
        canvas.Fill(GetBeyondLimitsMarkRect(), KVR_Color(BeyondLimitsMarkColor));
}

// Both flags are needed: a text change during initialization can make the text valid while leaving
// HasUncheckedStoredText set.
bool KVF_ValidatedTextEditGlyph::HoldsUncheckedStoredText() const {
    return HasUncheckedStoredText && !IsValid;
}

KV_String KVF_ValidatedTextEditGlyph::GetUncheckedStoredTextTip() {
    if (!HoldsUncheckedStoredText())
        return KV_String();
    KVF_ParseResultType result;
    Imp_CompleteParse(result);
    if (result.ResultCode != KVF_ParseResultCode_Error)
        return KV_String();
    return "Stored beyond this field's limits: " + result.Description;
}

void KVF_ValidatedTextEditGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    KVF_TextEditGlyph::HandleGenericMessage(message, secondTry);
    auto *tip = dynamic_cast<KVF_TooltipsMessage *>(&message);
    // Answers only on the second pass and only if nothing has handled the message yet; with no tip
    // to show, the message stays unhandled.
    if (!tip || !secondTry || message.IsHandled())
        return;
    const KV_String text = GetUncheckedStoredTextTip();
    if (text.IsEmpty())
        return;
    tip->SetMessageText(KVF_TooltipsMessageTextFilter(text));
    message.SetHandled();
}

void KVF_ValidatedTextEditGlyph::Imp_CompleteParse(KVF_ParseResultType &result) {
    // Starting from a fresh Valid result means a callback that writes nothing lets Parse run.
    // Accepted and Error both end the parse here, and callers treat Accepted as valid because they
    // compare with Error only.
    result = KVF_ParseResultType();
    if (!ParseCallback.IsEmpty()) {
        ParseCallback(GetText(), result);
        if (result.ResultCode != KVF_ParseResultCode_Valid)
            return;
    }
    Parse(result);
}

void KVF_ValidatedTextEditGlyph::ValidateSelf() {
    // A failing text the user typed always gets past this line; a failing stored one does so only
    // while a KVF_StoredTextRefusalScope lives.
    if (IsValid || (HoldsUncheckedStoredText() && !KVF_StoredTextRefusalScope::IsActive()))
        return;
    KVF_ParseResultType ParseResult;
    Imp_CompleteParse(ParseResult);
    KV_AssertText(ParseResult.ResultCode == KVF_ParseResultCode_Error,
                  "ParseResult.ResultCode == KVF_ParseResultCode_Error", SourceFile);
    if (ParseResult.ResultCode != KVF_ParseResultCode_Error) {
        // The text parses after all: the stale verdict is dropped rather than shown.
        IsValid = true;
        return;
    }
    throw KVF_ValidationFailureException(ParseResult.Name, ParseResult.Description, this, nullptr);
}

void KVF_ValidatedTextEditGlyph::Util_RespondToChange(uint32_t mask, ChangeStimulusType stimulus,
                                                      ChangeCommandType command) {
    // Caret and scroll changes skip the parse. The flags are settled before the base call below,
    // so whatever it triggers sees the new verdict.
    if (mask & ChangeFlag_Text) {
        KVF_ParseResultType result;
        Imp_CompleteParse(result);
        IsValid = result.ResultCode != KVF_ParseResultCode_Error;
        // The mark stays while the user's edit of the stored text does not parse either.
        if (IsValid)
            SetBeyondLimitsMark(false);
        // From the first edit on, the text is the user's, even typed back as it was loaded.
        if (stimulus != ChangeStimulus_Initialization)
            HasUncheckedStoredText = false;
    }
    KVF_TextEditGlyph::Util_RespondToChange(mask, stimulus, command);
}

// A notification held back here is dropped, not queued for when the text parses again.
void KVF_ValidatedTextEditGlyph::Util_DispatchChangeNotification() {
    if (IsValid)
        KVF_TextEditGlyph::Util_DispatchChangeNotification();
}
