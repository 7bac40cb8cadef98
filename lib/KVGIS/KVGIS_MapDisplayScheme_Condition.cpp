/*
 * Turns the text of an attribute-code condition into a list of terms and tests a feature's code
 * list against it. The condition object keeps the text and owns a compiled form, which is rebuilt
 * whenever the text is set or copied. Parsing lower-cases the text and runs a small
 * recursive-descent parser that stops at the first error. Text that fails to parse compiles to no
 * terms, the same result as blank text, so it matches only features without codes. Syntax checks
 * parse again into a temporary and leave the object alone.
 */
#include "KVGIS_MapDisplayScheme_Condition.h"

#include "KV_Exception.h"
#include "KV_ToString.h"

#include <utility>

namespace {

constexpr char ErrorMessageStart[] = "The text \"";
constexpr char ErrorMessageRest[] =
    "\" could not be interpreted as a list of Digital Line Graph (DLG) attribute codes to be matched.  Some "
    "examples of legal attribute code lists are...\n"
    "\n"
    "\"170 0201\" matches DLG feature with attribute code 170 0201.\n"
    "\"170 0201..0205\" matches DLG feature with major code of 170, and minor code between 201 and 205.\n"
    "\"170 0201,0203\" matches DLG feature with major code of 170, and minor code of either 201 or 203.\n"
    "\"170 0201 and 170 0603\" matches DLG feature with both attribute codes.\n"
    "\"170 0201 then 170 0603\" matches DLG feature with both attribute codes, with 170 0603 following 170 "
    "0201 in the feature's list of codes.\n"
    "\" \" matches DLG feature with no attribute codes.\n"
    "\n"
    "Real-life example...\n"
    "\n"
    "\"170 0201-0208 and 170 0603,0604\" matches all primary and secondary roads under construction.\n"
    "\n"
    "See Digital Line Graph documentation, available from the United States Geological Survey, for a "
    "description of the various DLG attribute codes.\n";

} // namespace

// Both ends are included, and after parsing Low is never above High. A single code such as 0201 is
// stored as 201 to 201.
struct MinorCodeRangeStruct {
    int32_t Low = 0;
    int32_t High = 0;
};

// One major code with its minor codes, such as "170 0201,0203". A code fits when the major code is
// equal and the minor code lies in at least one range.
struct RuleElement {
    int32_t MajorCode = 0;
    // Joined to the previous term by "then": its code must come later in the feature's list.
    bool Then = false;
    // Alternatives, holding at least one entry after a successful parse: a major code with no
    // minor code is a syntax error.
    KV_Array<MinorCodeRangeStruct> Ranges;
};

// The terms of a condition in text order, and the recursive-descent parser that builds them.
class CompiledAttributeRuleCondition {
public:
    static void Parse(KV_String text, CompiledAttributeRuleCondition &compiled, bool &error,
                      KV_String &message);
    bool Matches(const KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes) const;

    KV_Array<RuleElement> Elements;

private:
    // Each step skips leading spaces and moves Position past what it accepts. Error is never
    // reset, so callers test it before going on.
    struct Parser {
        // Only a reference, so the string must outlive the parser. Parse passes its own
        // lower-cased copy.
        const KV_String &Text;
        int32_t Position = 0;
        bool Error = false;

        // Only the space character is skipped; a tab or line break ends up as a syntax error.
        void Parse_SkipWhitespace() {
            while (Position < Text.GetLength() && Text[Position] == ' ')
                ++Position;
        }
        bool Parse_IsEmpty() {
            Parse_SkipWhitespace();
            return Position >= Text.GetLength();
        }
        // On a mismatch only the leading spaces are consumed, so the caller can try another word
        // at the same place. No space is needed after a word: "and170" is read as "and" followed
        // by 170.
        bool Parse_Word(const char *word) {
            Parse_SkipWhitespace();
            int32_t n = 0;
            while (word[n] != '\0') {
                if (Position + n >= Text.GetLength() || Text[Position + n] != word[n])
                    return false;
                ++n;
            }
            Position += n;
            return true;
        }
        int32_t Parse_Integer() {
            Parse_SkipWhitespace();
            const int32_t start = Position;
            while (Position < Text.GetLength() && Text[Position] >= '0' && Text[Position] <= '9')
                ++Position;
            // At least one digit is required, and a sign is not accepted as part of a number.
            if (Position == start) {
                Error = true;
                return 0;
            }
            try {
                // Base 10 is given explicitly, so the leading zero of "0201" has no special
                // meaning and the result is 201. A conversion that throws KV_Exception becomes a
                // syntax error.
                return KV_StringSubs::StringToInt32(Text.GetCharPtr() + start, Position - start, 10);
            } catch (const KV_Exception &) {
                Error = true;
                return 0;
            }
        }
        void Parse_MinorCodeRange(RuleElement &element) {
            MinorCodeRangeStruct range;
            range.Low = Parse_Integer();
            if (Error)
                return;
            // The three dots must be tried before the two. Otherwise "0201...0205" would match
            // "..", and the dot left over would fail as a number.
            if (Parse_Word("-") || Parse_Word("...") || Parse_Word(".."))
                range.High = Parse_Integer();
            else
                range.High = range.Low;
            // Ends written in reverse are accepted: "0205..0201" becomes 201 to 205.
            if (range.High < range.Low)
                std::swap(range.Low, range.High);
            AppendRange(element, range);
        }
        static void AppendRange(RuleElement &element, const MinorCodeRangeStruct &range) {
            const int32_t n = element.Ranges.GetLength();
            element.Ranges.SetLength(n + 1, range);
        }
        // The term is appended even after an error, since Parse then empties the whole list.
        void Parse_AttributeCode(KV_Array<RuleElement> &elements, bool then) {
            RuleElement element;
            element.Then = then;
            element.MajorCode = Parse_Integer();
            if (!Error) {
                do {
                    Parse_MinorCodeRange(element);
                } while (!Error && Parse_Word(","));
            }
            const int32_t n = elements.GetLength();
            elements.SetLength(n + 1, element);
        }
    };
};

void CompiledAttributeRuleCondition::Parse(KV_String text, CompiledAttributeRuleCondition &compiled,
                                           bool &error, KV_String &message) {
    // Clears terms from an earlier parse, because compiled may be reused when a condition changes.
    compiled.Elements.SetLength_Destructive(0);
    // Keywords are compared in lower case, so "AND" and "Then" work too. The error message quotes
    // this lower-cased text.
    text = KV_ToLower(text);
    Parser parser{text};
    // Blank text is valid and leaves the list empty, with no error.
    if (!parser.Parse_IsEmpty()) {
        parser.Parse_AttributeCode(compiled.Elements, false);
        // After each term there must be a joining word or the end of the text. Anything else, such
        // as a second major code without "and", is an error.
        while (!parser.Error) {
            if (parser.Parse_Word("and"))
                parser.Parse_AttributeCode(compiled.Elements, false);
            else if (parser.Parse_Word("then"))
                parser.Parse_AttributeCode(compiled.Elements, true);
            else if (parser.Parse_IsEmpty())
                break;
            else
                parser.Error = true;
        }
    }
    // The error flag is set on every call, but message is written only on failure.
    error = parser.Error;
    if (error) {
        message = KV_String(ErrorMessageStart);
        message.Append(text);
        message.Append(ErrorMessageRest);
        // Drops terms read before the error, so half a condition is never used for matching.
        compiled.Elements.SetLength_Destructive(0);
    }
}

bool CompiledAttributeRuleCondition::Matches(const KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes) const {
    const int32_t n = codes.GetLength();
    if (Elements.GetLength() == 0)
        return n == 0;
    // Index of the code that satisfied the preceding term; a "then" term starts searching just
    // after it.
    int32_t previous = -1;
    for (int32_t t = 0; t < Elements.GetLength(); ++t) {
        const RuleElement &term = Elements[t];
        int32_t found = -1;
        // For "170 0201 then 170 0603" and the codes 170 0603, 170 0201, the first term is found
        // at index 1 and the second searches from 2, so there is no match. With "and" the search
        // starts again at 0 and succeeds. An "and" term may also reuse a code that another term
        // has matched.
        for (int32_t i = term.Then ? previous + 1 : 0; i < n && found < 0; ++i) {
            const KVGIS_MapDisplayScheme_DLGAttributeCode &code = codes[i];
            if (code.Major != term.MajorCode)
                continue;
            for (int32_t r = 0; r < term.Ranges.GetLength(); ++r) {
                if (term.Ranges[r].Low <= code.Minor && code.Minor <= term.Ranges[r].High) {
                    found = i;
                    break;
                }
            }
        }
        if (found < 0)
            return false;
        previous = found;
    }
    return true;
}

KVGIS_MapDisplayScheme_Condition_DLGAttributeCode::KVGIS_MapDisplayScheme_Condition_DLGAttributeCode()
    : Compiled(std::make_unique<CompiledAttributeRuleCondition>()) {}

// Each object owns its compiled form, so a copy takes the text and compiles it anew.
KVGIS_MapDisplayScheme_Condition_DLGAttributeCode::KVGIS_MapDisplayScheme_Condition_DLGAttributeCode(
    const KVGIS_MapDisplayScheme_Condition_DLGAttributeCode &other)
    : Condition(other.Condition), Compiled(std::make_unique<CompiledAttributeRuleCondition>()) {
    CompileCondition();
}

KVGIS_MapDisplayScheme_Condition_DLGAttributeCode &
KVGIS_MapDisplayScheme_Condition_DLGAttributeCode::operator=(
    const KVGIS_MapDisplayScheme_Condition_DLGAttributeCode &other) {
    if (this != &other) {
        Condition = other.Condition;
        CompileCondition();
    }
    return *this;
}

// Defaulted here, after the compiled type is defined, because destroying it through a unique_ptr
// needs the complete type.
KVGIS_MapDisplayScheme_Condition_DLGAttributeCode::~KVGIS_MapDisplayScheme_Condition_DLGAttributeCode() =
    default;

void KVGIS_MapDisplayScheme_Condition_DLGAttributeCode::SetCondition(const KV_String &condition) {
    Condition = condition;
    CompileCondition();
}

// The error and message are dropped on purpose: setting a bad condition does not fail. Callers who
// need to know use FailedToParse or CheckConditionSyntax.
void KVGIS_MapDisplayScheme_Condition_DLGAttributeCode::CompileCondition() {
    bool error = false;
    KV_String message;
    CompiledAttributeRuleCondition::Parse(Condition, *Compiled, error, message);
}

bool KVGIS_MapDisplayScheme_Condition_DLGAttributeCode::Matches(
    const KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes) const {
    return Compiled->Matches(codes);
}

// Parses the text again on each call, since the compiled form cannot tell a failed condition from
// a blank one.
bool KVGIS_MapDisplayScheme_Condition_DLGAttributeCode::FailedToParse() const {
    bool error = false;
    KV_String message;
    CheckConditionSyntax(Condition, error, message);
    return error;
}

void KVGIS_MapDisplayScheme_Condition_DLGAttributeCode::CheckConditionSyntax(const KV_String &condition,
                                                                             bool &error,
                                                                             KV_String &message) {
    CompiledAttributeRuleCondition temporary;
    CompiledAttributeRuleCondition::Parse(condition, temporary, error, message);
}
