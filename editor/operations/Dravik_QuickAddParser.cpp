/*
 * Turns one line of quick-add text into the values of registered parameters, consuming a working
 * copy from the front. Each pass finds the first registered record whose name begins the remaining
 * text and whose kind can read the character after it, then removes the name, the value and any
 * separators. Values land in the same record fields that registration filled with defaults, so the
 * getters need not tell a typed value from a default. What is left of the working text when
 * reading stops tells Parse where to put the error marker, so the moment at which each step
 * removes its characters matters. Register everything first, then parse once, then call the
 * getters.
 */
#include "Dravik_QuickAddParser.h"

#include "Dravik_ChunkFieldKinds.h"

#include "KV_Assert.h"
#include "KV_Iterator.h"
#include "KV_ToString.h"

#include <type_traits>

namespace {
const char *const SourceFile = "Dravik_QuickAddParser.cpp";

using Info = Dravik_QuickAddParser::ParameterInfoType;

constexpr char Quote = '\'';
// Longer number runs are refused by the conversion.
constexpr int32_t MaxNumberRunLength = 256;
// Begins with two blanks because it is appended straight after a finished sentence.
const char *const QuotedTextHelp =
    "  Quoted text consists of one or more characters delimited by single quotes "
    "''.  An example of quoted text is 'abc'.";

// Decides only which characters belong to a run, not whether they form a number: "1.2.3" or "5-3"
// is taken as one run and handed whole to the conversion.
bool IsNumberChar(char c) {
    return c == '-' || c == '.' || (c >= '0' && c <= '9');
}

bool IsNumberKind(Info::ParameterTypeType type) {
    return type == Info::ParameterType_Double || type == Info::ParameterType_Int32 ||
           type == Info::ParameterType_DoubleString || type == Info::ParameterType_DoubleFlag;
}

// Whether the character after the name lets the record's kind read its value.
bool FitsAfterName(const Info &parameter, const KV_String &work) {
    // This look-ahead lets records share a name or a beginning: with a text parameter and a number
    // parameter both named "r", r'abc' goes to the first and r5 to the second.
    const int32_t n = parameter.Name.GetLength();
    // A flag has no value, so whatever follows its name fits. A flag "t" registered before a
    // number parameter "tr" therefore takes the "t" of "tr90", so the longer name has to be
    // registered first.
    if (parameter.ParameterType == Info::ParameterType_Flag)
        return true;
    // With nothing after the name there is no value to read, and work[n] below would lie past the
    // last character.
    if (work.GetLength() <= n)
        return false;
    const char next = work[n];
    if (parameter.ParameterType == Info::ParameterType_String)
        return next == Quote;
    return IsNumberKind(parameter.ParameterType) && IsNumberChar(next);
}

void RemoveFront(KV_CaseInsensitiveString &work, int32_t n) {
    work.Replace(0, n, "", 0);
}

int32_t NumberRunLength(const KV_String &work) {
    int32_t n = 0;
    while (n < work.GetLength() && IsNumberChar(work[n]))
        ++n;
    return n;
}

KV_String QuotedTextMissing(const KV_String &name) {
    return "The parameter " + name + " must be followed by quoted text." + QuotedTextHelp;
}

// Reads a quoted text from the front of the working text, which begins with a quote.
KV_String ReadQuotedText(KV_CaseInsensitiveString &work, KV_String &value) {
    // The search starts after the opening quote, so close equals the length of the text between
    // the quotes. There is no escape, so a quoted text cannot itself contain a single quote.
    const int32_t close =
        KV_String(work.GetCharPtr() + 1, work.GetLength() - 1).FindIndexOfFirstOccurrence(Quote);
    // No closing quote shows the user the whole remaining text, while an empty pair shows just its
    // two quotes. Neither is removed, so the marker falls before the opening quote.
    if (close < 0 || close == 0) {
        const KV_String shown = close < 0 ? KV_String(work) : KV_String(work.GetCharPtr(), 2);
        return "The text \"" + shown + "\" cannot be recognized as quoted text." + QuotedTextHelp;
    }
    value = KV_String(work.GetCharPtr() + 1, close);
    // The two extra characters are the quotes: for 'abc' close is 3 and five characters go.
    RemoveFront(work, close + 2);
    return KV_String();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of an exponent ("e9", "E-3") written straight after a number run of length n; 0 when
// none follows.
int32_t ExponentLength(const KV_String &work, int32_t n) {
    // Needs at least one number character before the "e"; otherwise the "e" can only begin a name.
    if (n == 0 || n >= work.GetLength() || (work[n] != 'e' && work[n] != 'E'))
        return 0;
    int32_t k = n + 1;
    if (k < work.GetLength() && (work[k] == '+' || work[k] == '-'))
        ++k;
    const int32_t digits = k;
    while (k < work.GetLength() && IsDigit(work[k]))
        ++k;
    // Without a digit the "e" is left to be a parameter's name: "5e3" gives 2, but "5e" and
    // "5e'abc'" give 0, so a text parameter "e" can still follow a number directly.
    return k > digits ? k - n : 0;
}

// A limit of the parameter as its messages name it.
template <class Number>
KV_String LimitText(const Info &parameter, Number limit, Number minValue, Number maxValue) {
    // Whole-number limits are written exactly, without digits or unit, so SetParameterShownAs has
    // no effect on the messages of an integer parameter.
    if constexpr (std::is_same_v<Number, int32_t>)
        return KV_ToString(limit);
    else if (parameter.SignificantDigits <= 0)
        // Number bounds are written in plain decimals, never with an exponent.
        return KV_ToString(limit, "-e");
    else
        return Dravik_AppendUnitName(
            Dravik_ShownLimitText(limit, minValue, maxValue, parameter.SignificantDigits),
            parameter.UnitName);
}

// Whether a number beyond the limit is the limit as its messages name it, which is taken as the limit.
template <class Number>
bool TypedAsNamed(const Info &parameter, Number read, Number limit, Number minValue, Number maxValue) {
    // An integer limit is named exactly, so a number beyond it can never be the limit as named.
    if constexpr (std::is_same_v<Number, int32_t>)
        return false;
    else {
        // With no significant digits set, the message writes the limit itself rather than its
        // shown form, and a number beyond it gets no allowance.
        if (parameter.SignificantDigits <= 0)
            return false;
        bool error = false;
        const double named = KV_StringSubs::StringToDouble(
            Dravik_ShownLimitText(limit, minValue, maxValue, parameter.SignificantDigits), error);
        // Accepts what lies between the true limit and its shown form. If a maximum of 99.96 is
        // shown as 100, then 100 and 99.98 both pass here and become 99.96, while 100.1 is still
        // too large. Without this, a user typing the very limit a message offered would be refused
        // again.
        return !error && (read < minValue ? read >= named : read <= named);
    }
}

// Reads the number run at the front into the value and checks it against the bounds; the run is
// removed only when it is accepted, so a message's marker falls before it. A number written with an
// exponent is one number to whoever types it: it is refused whole, never read as the number before
// the "e" and another parameter "e" after it.
template <class Number>
KV_String ReadNumber(const Info &parameter, KV_CaseInsensitiveString &work, Number &value, Number minValue,
                     Number maxValue) {
    const int32_t n = NumberRunLength(work);
    const KV_String run(work.GetCharPtr(), n);
    // Checked before conversion, while the run and the exponent are both still in the working
    // text, so the message can quote the whole number and propose the split form, as "5 e3" for
    // "5e3".
    if (const int32_t exponent = ExponentLength(work, n); exponent > 0)
        return "The text \"" + KV_String(work.GetCharPtr(), n + exponent) +
               "\" is a number with an exponent, which quick add does not read.  Type the number in full, "
               "without an exponent; to give two parameters, put a blank or a comma between them, as in \"" +
               run + " " + KV_String(work.GetCharPtr() + n, exponent) + "\".";
    // An empty or overlong run skips the conversion and gets the same message as one the
    // conversion refuses.
    bool error = n == 0 || n >= MaxNumberRunLength;
    Number read = 0;
    if (!error) {
        if constexpr (std::is_same_v<Number, int32_t>)
            read = KV_StringSubs::StringToInt32(run.GetCharPtr(), n, error, 10);
        else
            read = KV_StringSubs::StringToDouble(run.GetCharPtr(), n, error);
    }
    if (error) {
        if constexpr (std::is_same_v<Number, int32_t>)
            return "The text \"" + run +
                   "\" cannot be recognized as a integer.  A integer consists of one or more digits \"0\" to "
                   "\"9\", optionally preceded by a minus sign \"-\".";
        else
            return "The text \"" + run +
                   "\" cannot be recognized as a number.  A number consists of one or more digits \"0\" to "
                   "\"9\", optionally preceded by a minus sign \"-\" and optionally containing a single "
                   "decimal point \".\".";
    }
    // The adjustment to the limit comes before the range checks, so a number accepted as the named
    // limit passes them as the limit itself.
    if (read < minValue && TypedAsNamed(parameter, read, minValue, minValue, maxValue))
        read = minValue;
    if (read > maxValue && TypedAsNamed(parameter, read, maxValue, minValue, maxValue))
        read = maxValue;
    // Stored before the range checks, so after a range message the record holds the refused
    // number; the values are meaningful only when Parse returned an empty message.
    value = read;
    if (read < minValue)
        return "The number " + run + " is too small.  Please supply a value of " +
               LimitText(parameter, minValue, minValue, maxValue) + " or greater.";
    if (read > maxValue)
        return "The number " + run + " is too large.  Please supply a value of " +
               LimitText(parameter, maxValue, minValue, maxValue) + " or smaller.";
    RemoveFront(work, n);
    return KV_String();
}
} // namespace

// The name appears in lower case whatever case it was registered in, so a number parameter added
// as "TR" is shown as "tr<number>".
KV_String Info::GetHumanName() const {
    switch (ParameterType) {
    case ParameterType_Flag:
        return Name;
    case ParameterType_Double:
    case ParameterType_Int32:
        return Name + "<number>";
    case ParameterType_String:
        return Name + "'text'";
    case ParameterType_DoubleString:
        return Name + "<number>'text'";
    case ParameterType_DoubleFlag:
        return Name + "<number>text";
    }
    // Each kind returns above, so this is reached only by a value outside the enumeration; a new
    // kind needs its own case here as well as in ReadValue.
    KV_AssertText(false, "false", SourceFile);
    return KV_String();
}

Dravik_QuickAddParser::Dravik_QuickAddParser() = default;
Dravik_QuickAddParser::~Dravik_QuickAddParser() = default;

bool Dravik_QuickAddParser::ParameterAlreadyAdded(int32_t id) const {
    // Stops at NumParameters because the array may hold unused records beyond it, and their
    // default Id of 0 would match a search for id 0.
    for (int32_t i = 0; i < NumParameters; ++i)
        if (Parameters.KV_Array<Info>::operator[](i).Id == id)
            return true;
    return false;
}

// Ids must be unique, since every lookup takes the first match. Names are not checked, because
// records may share one when their kinds differ in what follows it. Callers fill in the returned
// record at once, before another addition can make the array grow.
Info &Dravik_QuickAddParser::AddParameter(int32_t id, const KV_String &name, Info::ParameterTypeType type) {
    KV_AssertText(!ParameterAlreadyAdded(id), "not ParameterAlreadyAdded (Id)", SourceFile);
    Info &parameter = Parameters[NumParameters++];
    parameter = Info();
    parameter.ParameterType = type;
    parameter.Id = id;
    parameter.Name = KV_ToLower(name);
    return parameter;
}

void Dravik_QuickAddParser::AddFlagParameter(int32_t id, const KV_String &name) {
    AddParameter(id, name, Info::ParameterType_Flag);
}

// The default goes into the field that parsing overwrites, which is how an absent parameter yields
// it. It is not checked against the bounds, so a default outside them is possible.
void Dravik_QuickAddParser::AddOptionalDoubleParameter(int32_t id, const KV_String &name, double minValue,
                                                       double maxValue, double defaultValue) {
    Info &p = AddParameter(id, name, Info::ParameterType_Double);
    p.MinValue = minValue;
    p.MaxValue = maxValue;
    p.DoubleValue = defaultValue;
}

// The value stays 0 until the text supplies one; a parse that succeeds guarantees it did, because
// ParseImp refuses a text lacking a required parameter.
void Dravik_QuickAddParser::AddRequiredDoubleParameter(int32_t id, const KV_String &name, double minValue,
                                                       double maxValue) {
    Info &p = AddParameter(id, name, Info::ParameterType_Double);
    p.MinValue = minValue;
    p.MaxValue = maxValue;
    p.IsRequired = true;
}

// Integers have bounds and a value field of their own, read back by GetInt32ParameterValue and not
// by the double getter.
void Dravik_QuickAddParser::AddOptionalInt32Parameter(int32_t id, const KV_String &name, int32_t minValue,
                                                      int32_t maxValue, int32_t defaultValue) {
    Info &p = AddParameter(id, name, Info::ParameterType_Int32);
    p.MinInt32Value = minValue;
    p.MaxInt32Value = maxValue;
    p.Int32Value = defaultValue;
}

void Dravik_QuickAddParser::AddRequiredInt32Parameter(int32_t id, const KV_String &name, int32_t minValue,
                                                      int32_t maxValue) {
    Info &p = AddParameter(id, name, Info::ParameterType_Int32);
    p.MinInt32Value = minValue;
    p.MaxInt32Value = maxValue;
    p.IsRequired = true;
}

void Dravik_QuickAddParser::AddOptionalStringParameter(int32_t id, const KV_String &name,
                                                       const KV_String &defaultValue) {
    AddParameter(id, name, Info::ParameterType_String).StringValue = defaultValue;
}

void Dravik_QuickAddParser::AddRequiredStringParameter(int32_t id, const KV_String &name) {
    AddParameter(id, name, Info::ParameterType_String).IsRequired = true;
}

// The number is needed once the name is typed, but the text after it is optional: with a name "a",
// "a5" sets the number to 5 and leaves the default text in place.
void Dravik_QuickAddParser::AddOptionalDoubleStringParameter(int32_t id, const KV_String &name,
                                                             double minValue, double maxValue,
                                                             double defaultValue,
                                                             const KV_String &defaultText) {
    Info &p = AddParameter(id, name, Info::ParameterType_DoubleString);
    p.MinValue = minValue;
    p.MaxValue = maxValue;
    p.DoubleValue = defaultValue;
    p.StringValue = defaultText;
}

// The flag words are separated by line breaks and tried in the order given, so a word that begins
// another must come after it. The default flag stands when no word follows the number, and it need
// not be one of the words.
void Dravik_QuickAddParser::AddOptionalDoubleWithOptionalFlagParameter(int32_t id, const KV_String &name,
                                                                       const KV_String &flagNames,
                                                                       double minValue, double maxValue,
                                                                       double defaultValue,
                                                                       const KV_String &defaultFlag) {
    Info &p = AddParameter(id, name, Info::ParameterType_DoubleFlag);
    p.FlagNames = flagNames;
    p.MinValue = minValue;
    p.MaxValue = maxValue;
    p.DoubleValue = defaultValue;
    p.FlagValue = defaultFlag;
}

const Info &Dravik_QuickAddParser::FindParameter(int32_t id) const {
    for (int32_t i = 0; i < NumParameters; ++i)
        if (Parameters.KV_Array<Info>::operator[](i).Id == id)
            return Parameters.KV_Array<Info>::operator[](i);
    // An unknown id is a mistake of the caller. Should execution continue past the assertion, the
    // blank static record gives the getters a valid reference to return from.
    KV_AssertText(false, "false", SourceFile);
    static const Info none;
    return none;
}

// Call it after the parameter is added and before Parse, because the digits affect which numbers
// are accepted as a limit as well as how messages read.
void Dravik_QuickAddParser::SetParameterShownAs(int32_t id, int32_t significantDigits,
                                                const KV_String &unitName) {
    for (int32_t i = 0; i < NumParameters; ++i)
        if (Parameters[i].Id == id) {
            Parameters[i].SignificantDigits = significantDigits;
            Parameters[i].UnitName = unitName;
            return;
        }
    KV_AssertText(false, "a parameter added", SourceFile);
}

KV_String Dravik_QuickAddParser::Parse(const KV_String &text) {
    KV_CaseInsensitiveString work(text);
    const KV_String message = ParseImp(work);
    if (message.IsEmpty())
        return message;
    KV_String marked = text;
    // The characters already consumed give the marker's position. With only a number parameter
    // "tr" known, "tr90x" stops with "x" left, so the marker goes in at 5 - 1 = 4: "tr90 [Error
    // Location] x".
    marked.Insert(text.GetLength() - work.GetLength(), " [Error Location] ");
    return message + "\n\nThis error occurred at the following location in the quick add text.\n\n" + marked;
}

KV_String Dravik_QuickAddParser::ParseImp(KV_CaseInsensitiveString &work) {
    while (!work.IsEmpty()) {
        Info *match = nullptr;
        // The first fitting record in registration order wins, not the longest name.
        for (int32_t i = 0; i < NumParameters && !match; ++i) {
            Info &candidate = Parameters[i];
            if (work.BeginsWith(candidate.Name) && FitsAfterName(candidate, work))
                match = &candidate;
        }
        if (!match)
            return Diagnose(work);
        // The name goes before the check for a repeat, so the marker of that message falls just
        // after the second occurrence.
        RemoveFront(work, match->Name.GetLength());
        if (match->WasPresent)
            return "The parameter " + match->GetHumanName() + " appears more than once.";
        match->WasPresent = true;
        const KV_String message = ReadValue(*match, work);
        if (!message.IsEmpty())
            return message;
        // Separators are optional and any number of them is skipped, so "tr90r5000" and "tr90,
        // r5000" read alike. They are skipped only after a parameter, not at the start of the
        // text.
        int32_t separators = 0;
        while (separators < work.GetLength() && (work[separators] == ',' || work[separators] == ' '))
            ++separators;
        RemoveFront(work, separators);
    }
    // Reached only once the whole text is consumed, so the marker for a missing parameter falls at
    // the end. An empty text comes straight here and succeeds if nothing is required.
    for (int32_t i = 0; i < NumParameters; ++i) {
        const Info &p = Parameters[i];
        if (p.IsRequired && !p.WasPresent)
            return "The required parameter " + p.GetHumanName() + " was not present in the quick add text.";
    }
    return KV_String();
}

// Expects the name already removed and, for kinds with a value, the first character already
// approved by FitsAfterName.
KV_String Dravik_QuickAddParser::ReadValue(Info &parameter, KV_CaseInsensitiveString &work) {
    switch (parameter.ParameterType) {
    case Info::ParameterType_Flag:
        return KV_String();
    case Info::ParameterType_Double:
        return ReadNumber(parameter, work, parameter.DoubleValue, parameter.MinValue, parameter.MaxValue);
    case Info::ParameterType_Int32:
        return ReadNumber(parameter, work, parameter.Int32Value, parameter.MinInt32Value,
                          parameter.MaxInt32Value);
    case Info::ParameterType_String:
        // Three characters is the shortest quoted text, as in 'a'.
        if (work.GetLength() < 3)
            return QuotedTextMissing(parameter.Name);
        return ReadQuotedText(work, parameter.StringValue);
    case Info::ParameterType_DoubleString: {
        const KV_String message =
            ReadNumber(parameter, work, parameter.DoubleValue, parameter.MinValue, parameter.MaxValue);
        // Too short a remainder or a character other than a quote means no text was given, which
        // is no error here. The remainder stays for ParseImp's next pass, which reads it as
        // separators or another parameter.
        if (!message.IsEmpty() || work.GetLength() < 3 || work[0] != Quote)
            return message;
        return ReadQuotedText(work, parameter.StringValue);
    }
    case Info::ParameterType_DoubleFlag: {
        const KV_String message =
            ReadNumber(parameter, work, parameter.DoubleValue, parameter.MinValue, parameter.MaxValue);
        if (!message.IsEmpty())
            return message;
        // Flag words are tried before the next parameter's name gets its chance: a word "a" would
        // take the first letter of a following parameter "alt".
        for (KV_ReadOnlyIterator<KV_String> words = KV_GetStringLineIterator(parameter.FlagNames, '\n', 1);
             words.IsValid(); words.Increment()) {
            const KV_String word = words.Value();
            // Empty lines in the list are passed over, since an empty word would match any text
            // and end the search.
            if (!word.IsEmpty() && work.BeginsWith(word)) {
                // Keeps the word as the list spells it, not as the user typed it, so callers can
                // compare it with their own spelling.
                parameter.FlagValue = word;
                RemoveFront(work, word.GetLength());
                break;
            }
        }
        return KV_String();
    }
    }
    return KV_String();
}

// Called when no record fits, to explain why. A name that matches here therefore lacks its proper
// value, and flags need no pass because a flag whose name matches always fits. When several kinds
// match, the number kinds are reported first, then number with text, then text.
KV_String Dravik_QuickAddParser::Diagnose(KV_CaseInsensitiveString &work) const {
    // Each pass takes the first record, in registration order, whose name the text begins with.
    const auto first = [&](auto fits) -> const Info * {
        for (int32_t i = 0; i < NumParameters; ++i) {
            const Info &p = Parameters.KV_Array<Info>::operator[](i);
            if (fits(p.ParameterType) && work.BeginsWith(p.Name))
                return &p;
        }
        return nullptr;
    };
    if (const Info *p = first([](Info::ParameterTypeType t) {
            return t == Info::ParameterType_Double || t == Info::ParameterType_Int32 ||
                   t == Info::ParameterType_DoubleFlag;
        })) {
        // Removing the name puts the marker where the value was expected.
        RemoveFront(work, p->Name.GetLength());
        return "The quick add parameter " + p->GetHumanName() +
               " must be followed by a number.\nExample: " + p->Name + "15";
    }
    if (const Info *p =
            first([](Info::ParameterTypeType t) { return t == Info::ParameterType_DoubleString; })) {
        RemoveFront(work, p->Name.GetLength());
        return "The quick add parameter " + p->GetHumanName() +
               " must be followed by a number and single-quote-delimited text.\nExample: " + p->Name +
               "15'abc'";
    }
    if (const Info *p = first([](Info::ParameterTypeType t) { return t == Info::ParameterType_String; })) {
        RemoveFront(work, p->Name.GetLength());
        return QuotedTextMissing(p->GetHumanName());
    }
    // Nothing is removed, so the marker falls before the unknown character. ParseImp calls this
    // only with text left, so there is one to show.
    return "Unrecognized parameter \"" + KV_String(work.GetCharPtr(), 1) + "\".";
}

bool Dravik_QuickAddParser::WasParameterPresent(int32_t id) const {
    return FindParameter(id).WasPresent;
}

// Serves the three kinds that store a double. An integer parameter is refused because its value is
// in another field and DoubleValue would read 0.
double Dravik_QuickAddParser::GetDoubleParameterValue(int32_t id) const {
    const Info &p = FindParameter(id);
    KV_AssertText(
        p.ParameterType == Info::ParameterType_Double ||
            p.ParameterType == Info::ParameterType_DoubleString ||
            p.ParameterType == Info::ParameterType_DoubleFlag,
        "Parameter.ParameterType == ParameterInfoType::ParameterType_Double or Parameter.ParameterType "
        "== ParameterInfoType::ParameterType_DoubleString or Parameter.ParameterType == "
        "ParameterInfoType::ParameterType_DoubleFlag",
        SourceFile);
    return p.DoubleValue;
}

int32_t Dravik_QuickAddParser::GetInt32ParameterValue(int32_t id) const {
    const Info &p = FindParameter(id);
    KV_AssertText(p.ParameterType == Info::ParameterType_Int32,
                  "Parameter.ParameterType == ParameterInfoType::ParameterType_Int32", SourceFile);
    return p.Int32Value;
}

// For a number with text, this is the default text when only the number was typed.
KV_String Dravik_QuickAddParser::GetStringParameterValue(int32_t id) const {
    const Info &p = FindParameter(id);
    KV_AssertText(
        p.ParameterType == Info::ParameterType_String || p.ParameterType == Info::ParameterType_DoubleString,
        "Parameter.ParameterType == ParameterInfoType::ParameterType_String or Parameter.ParameterType "
        "== ParameterInfoType::ParameterType_DoubleString",
        SourceFile);
    return p.StringValue;
}

// Gives the word that followed a number, or the default flag. A plain flag parameter carries no
// word and is asked for through WasParameterPresent.
KV_String Dravik_QuickAddParser::GetFlagParameterValue(int32_t id) const {
    const Info &p = FindParameter(id);
    KV_AssertText(p.ParameterType == Info::ParameterType_DoubleFlag,
                  "Parameter.ParameterType == ParameterInfoType::ParameterType_DoubleFlag", SourceFile);
    return p.FlagValue;
}

// Depends on registration alone, so it can be asked before any text is parsed, for instance to
// build a help list.
KV_String Dravik_QuickAddParser::GetParameterHumanName(int32_t id) const {
    return FindParameter(id).GetHumanName();
}
