#pragma once
// KVF_ValidatedTextEditGlyph is a text edit whose text is parsed after every change. It only
// remembers the verdict while the user types: change notifications pass only while the text is
// acceptable, and an unacceptable text is turned into a KVF_ValidationFailureException, with the
// parse's title and explanation, when the dialog validates its controls. Each kind of input
// supplies its grammar by overriding Parse; an owner may put a parse callback in front of it.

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

class KVF_ValidatedTextEditGlyph : public KVF_TextEditGlyph {
public:
    explicit KVF_ValidatedTextEditGlyph(LineModeType lineMode);
    ~KVF_ValidatedTextEditGlyph() override;

    // A text set by the program must parse; it sends no change notification.
    void SetValue(const KV_String &text) override;
    // An empty functor removes the callback.
    void SetParseCallback(const KVF_ParseCallbackType &callback) { ParseCallback = callback; }
    bool GetIsValid() const { return IsValid; }

    // One full parse of the current text: the callback first, then, unless it decided, Parse.
    void Imp_CompleteParse(KVF_ParseResultType &result);
    // The class's own grammar; the base has no objection.
    virtual void Parse(KVF_ParseResultType &) {}

    void ValidateSelf() override;
    void Util_RespondToChange(uint32_t mask, ChangeStimulusType stimulus, ChangeCommandType command) override;
    void Util_DispatchChangeNotification() override;

protected:
    // Sets a text that need not parse, such as a stored value outside the input's limits; the
    // verdict is kept, so a text that does not parse is refused at the next validation. Sends no
    // change notification.
    void SetUncheckedText(const KV_String &text);

private:
    bool IsValid = true;
    KVF_ParseCallbackType ParseCallback;
};
