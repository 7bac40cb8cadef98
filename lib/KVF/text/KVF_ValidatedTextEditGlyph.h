#pragma once
// KVF_ValidatedTextEditGlyph is a text edit whose text is parsed after every change. It only
// remembers the verdict while the user types: change notifications pass only while the text is
// acceptable, and an unacceptable text is turned into a KVF_ValidationFailureException, with the
// parse's title and explanation, when the dialog validates its controls. A text the program loaded
// without checking (a stored value beyond the input's limits) is not refused while it stands as
// loaded: only what the user typed is held to the grammar, so a stored value never keeps the user
// from leaving, undoing or closing. Such a field is marked where it stands, a red line along its
// bottom edge, until its text parses. Each kind of input supplies its grammar by overriding Parse;
// an owner may put a parse callback in front of it.

#include "KVF_TextEditGlyph.h"
#include "KV_Functor.h"
#include "KV_String.h"

#include <cstdint>

enum KVF_ParseResultCodeType : int32_t {
    // The text is not acceptable.
    KVF_ParseResultCode_Error = 0,
    // A parse callback accepted the text; the class's own parse does not run.
    KVF_ParseResultCode_Accepted = 1,
    // No objection: the starting value of every parse.
    KVF_ParseResultCode_Valid = 2,
};

// What one parse found.
struct KVF_ParseResultType {
    KVF_ParseResultCodeType ResultCode = KVF_ParseResultCode_Valid;
    // A short title of the error, empty unless the code is an error.
    KV_String Name;
    // The user-readable explanation of the error.
    KV_String Description;

    void SetError(const KV_String &name, const KV_String &description) {
        ResultCode = KVF_ParseResultCode_Error;
        Name = name;
        Description = description;
    }
};

using KVF_ParseCallbackType = KV_Functor<void, KV_String const &, KVF_ParseResultType &>;

// While one lives, validation refuses a stored text that does not parse as it refuses a typed one:
// for a dialog whose OK acts on its values at once (a track extended by the radius shown) rather
// than storing them back, so that a stored value beyond the limits never drives the action.
class KVF_StoredTextRefusalScope {
public:
    KVF_StoredTextRefusalScope() { ++Depth(); }
    ~KVF_StoredTextRefusalScope() { --Depth(); }
    KVF_StoredTextRefusalScope(const KVF_StoredTextRefusalScope &) = delete;
    KVF_StoredTextRefusalScope &operator=(const KVF_StoredTextRefusalScope &) = delete;
    static bool IsActive() { return Depth() > 0; }

private:
    static int &Depth() {
        static int depth = 0;
        return depth;
    }
};

class KVF_ValidatedTextEditGlyph : public KVF_TextEditGlyph {
public:
    explicit KVF_ValidatedTextEditGlyph(LineModeType lineMode);
    ~KVF_ValidatedTextEditGlyph() override;

    // A text set by the program must parse; it sends no change notification.
    void SetValue(const KV_String &text) override;
    // An empty functor removes the callback.
    void SetParseCallback(const KVF_ParseCallbackType &callback) { ParseCallback = callback; }
    bool GetIsValid() const { return IsValid; }
    // True while the text is one the program loaded unchecked that does not parse, untouched by
    // the user: validation lets it stand, and the value it was loaded for is kept.
    bool HoldsUncheckedStoredText() const;
    // True when the text is the user's and does not parse: the next validation refuses it.
    bool HoldsRefusedText() const { return !IsValid && !HoldsUncheckedStoredText(); }
    // Why the loaded text does not parse, as the tip of the field says it while it stands as
    // loaded ("Stored beyond this field's limits: " and the parse's explanation); otherwise the
    // empty text.
    KV_String GetUncheckedStoredTextTip();
    // True while the field holds a text loaded unchecked that does not parse, or the user's edit of
    // it that does not parse yet: the field draws its mark until the text parses.
    bool ShowsBeyondLimitsMark() const { return MarkedBeyondLimits && !IsValid; }
    // The mark: a band of the colour along the bottom of the field's rectangle, as thick as its
    // border (two pixels for a field without one), over the lower edge of the border.
    static constexpr KVR_Color BeyondLimitsMarkColor = KVR_Red;
    KVF_Rectangle GetBeyondLimitsMarkRect() const;

    // One full parse of the current text: the callback first, then, unless it decided, Parse.
    void Imp_CompleteParse(KVF_ParseResultType &result);
    // The class's own grammar; the base has no objection.
    virtual void Parse(KVF_ParseResultType &) {}

    void ValidateSelf() override;
    void Util_RespondToChange(uint32_t mask, ChangeStimulusType stimulus, ChangeCommandType command) override;
    void Util_DispatchChangeNotification() override;
    void DrawSelf(KVF_Canvas &canvas) override;
    // The mouse resting on a field that holds a stored text it refuses shows why as the tip.
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;

protected:
    // Sets a text that need not parse, such as a stored value outside the input's limits. One that
    // does not parse stands unrefused until the user changes it; once changed, the user's text is
    // refused at the next validation like any other. Sends no change notification.
    void SetUncheckedText(const KV_String &text);

private:
    // Sets the mark and asks for the field to be drawn again when it changes.
    void SetBeyondLimitsMark(bool marked);

    bool IsValid = true;
    KVF_ParseCallbackType ParseCallback;
    // Whether the text is one loaded unchecked that did not parse, not yet edited by the user.
    bool HasUncheckedStoredText = false;
    // Whether the text, loaded unchecked or edited since, has not parsed since it was loaded.
    bool MarkedBeyondLimits = false;
};
