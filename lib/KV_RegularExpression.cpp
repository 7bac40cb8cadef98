/*
 * Compiles simple wildcard patterns into chains of elements and searches text with them. The
 * parser gives each element its successor; a pattern with commas becomes an element that tries
 * several chains. An element's Match takes a start and an end position in the text and answers
 * where the match ends, or -1. Match on the handle demands that this is the section's end, while
 * Find tries one start after another, by default within single lines. Handles share one compiled
 * tree by counted reference, and the last of them to go deletes it.
 */
#include "KV_RegularExpression.h"

#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_StackTrace.h"

namespace {

constexpr char SourceFile[] = "lib/KV_RegularExpression";
constexpr char SpecialCharacters[] = "*,?[\\]";

bool IsSpecial(char c) {
    for (const char *s = SpecialCharacters; *s; ++s)
        if (*s == c)
            return true;
    return false;
}

bool ContainsSimpleRegularExpressionSpecialCharacters(const KV_String &text) {
    for (int32_t i = 0; i < text.GetLength(); ++i)
        if (IsSpecial(text[i]))
            return true;
    return false;
}

bool IsIdentifierChar(char c) {
    return KVLOW_Char::HasClass(c, 0x407);
}

// Each backslash and the character after it become "\x" and the character's code in two
// hexadecimal digits, so an escaped character no longer looks special; a final lone backslash is
// dropped.
KV_String EncodeEscapedCharacters(const KV_String &pattern) {
    static const char Digits[] = "0123456789abcdef";
    KV_String result;
    for (int32_t i = 0; i < pattern.GetLength(); ++i) {
        if (pattern[i] != '\\') {
            result += pattern[i];
            continue;
        }
        if (++i >= pattern.GetLength())
            break;
        // Taken as unsigned, since a negative char would index Digits out of range. An escaped '*'
        // has code 42, or 0x2a, and gives "\x2a".
        const unsigned char code = static_cast<unsigned char>(pattern[i]);
        const char escape[4] = {'\\', 'x', Digits[code >> 4], Digits[code & 15]};
        result.Append(escape, 4);
    }
    return result;
}

} // namespace

// --- elements ---

int32_t KV_RegularExpressionElement::Match(const char *, int32_t, int32_t) const {
    // The plain element matches nothing, not even empty text; a default-made KV_RegularExpression
    // holds one.
    return -1;
}

int32_t KV_AlwaysMatchExpressionElement::Match(const char *, int32_t, int32_t End) const {
    return End;
}

int32_t KV_EndOfRegularExpressionElement::Match(const char *, int32_t Start, int32_t End) const {
    return Start == End ? End : -1;
}

KV_MatchSubstringRegularExpressionElement::KV_MatchSubstringRegularExpressionElement(
    const KV_String &substring, bool caseInsensitive, KV_RegularExpressionElement *next)
    : KV_ChainedRegularExpressionElement(next),
      Substring(caseInsensitive ? KV_ToLower(substring) : substring), CaseInsensitive(caseInsensitive) {}

int32_t KV_MatchSubstringRegularExpressionElement::Match(const char *Text, int32_t Start, int32_t End) const {
    const int32_t n = Substring.GetLength();
    if (End - Start < n)
        return -1;
    const char *s = Substring.GetCharPtr();
    for (int32_t i = 0; i < n; ++i) {
        // Only the text is folded here, because the constructor has already lowered the substring.
        const char c = CaseInsensitive ? KVLOW_Char::ToLowerCase(Text[Start + i]) : Text[Start + i];
        if (c != s[i])
            return -1;
    }
    return GoOn(Text, Start + n, End);
}

int32_t KV_MatchAnyCharacterRegularExpressionElement::Match(const char *Text, int32_t Start,
                                                            int32_t End) const {
    if (End - Start < Count)
        return -1;
    return GoOn(Text, Start + Count, End);
}

int32_t KV_MatchAnySubstringRegularExpressionElement::Match(const char *Text, int32_t Start,
                                                            int32_t End) const {
    // Without a successor the run takes all the rest. The parser makes such an element for a
    // pattern that ends in several asterisks, such as "a**"; a single final one becomes
    // KV_AlwaysMatchExpressionElement.
    if (!Next)
        return End;
    if (Start > End)
        return -1;
    // The longest run is tried first and shortened until the successor fits: for "*b" on "abab"
    // the try at 4 fails and the 'b' at 3 fits. Going down to Start itself lets the asterisk stand
    // for no characters.
    for (int32_t p = End; p >= Start; --p) {
        const int32_t result = Next->Match(Text, p, End);
        if (result != -1)
            return result;
    }
    return -1;
}

KV_MatchAnyOfCharacterRegularExpressionElement::KV_MatchAnyOfCharacterRegularExpressionElement(
    const KV_String &setText, uint32_t options, KV_RegularExpressionElement *next)
    : KV_ChainedRegularExpressionElement(next) {
    const bool ignoreCase = (options & KV_RegularExpression_IgnoreCase) != 0;
    int32_t i = 0;
    const int32_t n = setText.GetLength();
    const bool negate = n > 0 && setText[0] == '^';
    if (negate)
        i = 1;
    bool haveSingle = false;
    unsigned char single = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(setText[i]);
        // A '-' makes a range only between two characters. In "a-c-e" the first one joins a to c
        // and clears haveSingle, so the second is a plain member, as is one at the start or end of
        // the set. The ends of a range may come in either order.
        if (c == '-' && haveSingle && i + 1 < n) {
            const unsigned char other = static_cast<unsigned char>(setText[i + 1]);
            const unsigned char low = single < other ? single : other;
            const unsigned char high = single < other ? other : single;
            // x is wider than a byte because a byte counter would wrap from 255 to 0 and never
            // pass a high of 255.
            for (int32_t x = low; x <= high; ++x)
                Add(static_cast<unsigned char>(x), ignoreCase);
            haveSingle = false;
            i += 2;
            continue;
        }
        Add(c, ignoreCase);
        single = c;
        haveSingle = true;
        ++i;
    }
    // Inverted only after all members are in, so that with case ignored "^a" excludes both a and
    // A.
    if (negate)
        for (uint64_t &word : Set)
            word = ~word;
}

void KV_MatchAnyOfCharacterRegularExpressionElement::Add(unsigned char c, bool ignoreCase) {
    // One bit for each byte value: the upper two bits of c choose the word, the lower six the bit.
    // For 'a', 97, that is word 1, bit 33.
    Set[c >> 6] |= uint64_t{1} << (c & 63);
    if (ignoreCase) {
        const unsigned char lower = static_cast<unsigned char>(KVLOW_Char::ToLowerCase(static_cast<char>(c)));
        const unsigned char upper = static_cast<unsigned char>(KVLOW_Char::ToUpperCase(static_cast<char>(c)));
        Set[lower >> 6] |= uint64_t{1} << (lower & 63);
        Set[upper >> 6] |= uint64_t{1} << (upper & 63);
    }
}

int32_t KV_MatchAnyOfCharacterRegularExpressionElement::Match(const char *Text, int32_t Start,
                                                              int32_t End) const {
    if (Start >= End || !Contains(static_cast<unsigned char>(Text[Start])))
        return -1;
    return GoOn(Text, Start + 1, End);
}

KVOrRegularExpressionElement::~KVOrRegularExpressionElement() {
    // The alternatives are owned here; the parser relies on this to free the finished ones when a
    // later one throws.
    for (int32_t i = 0; i < Alternatives.GetNumElements(); ++i)
        delete Alternatives[i];
}

int32_t KVOrRegularExpressionElement::Match(const char *Text, int32_t Start, int32_t End) const {
    int32_t best = -1;
    for (int32_t i = 0; i < Alternatives.GetNumElements(); ++i) {
        const int32_t result = Alternatives[i]->Match(Text, Start, End);
        // No match can end later than End, so the other alternatives need no try. Otherwise the
        // longest wins: for "ab,abc" on "abcd" the ends 2 and 3 give 3.
        if (result == End)
            return End;
        if (result > best)
            best = result;
    }
    return best;
}

// --- references and handles ---

KV_RegularExpressionReference::KV_RegularExpressionReference(KV_RegularExpressionElement *root) : Root(root) {
    if (const auto *substring = dynamic_cast<const KV_MatchSubstringRegularExpressionElement *>(root)) {
        // A pattern that begins with literal text, "ab*" for instance, lets Find2 pass over starts
        // with another first character without calling Match. An empty substring has no first
        // character to offer. With case ignored the substring is already in lower case, and so is
        // the hint.
        if (!substring->GetSubstring().IsEmpty()) {
            HaveFirstCharHint = true;
            FirstCharHint = substring->GetSubstring()[0];
            FirstCharHintCaseInsensitive = substring->IsCaseInsensitive();
        }
    }
}

KV_RegularExpressionReference::~KV_RegularExpressionReference() {
    delete Root;
}

void KV_RegularExpressionReference::DecrementReferenceCount() {
    KV_Assert(ReferenceCount > 0, SourceFile);
    if (ReferenceCount <= 0)
        return;
    // The object deletes itself, so it must be made with new, and a handle must not use it after
    // giving up its count.
    if (--ReferenceCount == 0)
        delete this;
}

KV_RegularExpression::KV_RegularExpression()
    : Reference(new KV_RegularExpressionReference(new KV_RegularExpressionElement)) {
    Reference->IncrementReferenceCount();
}

KV_RegularExpression::KV_RegularExpression(KV_RegularExpressionReference *reference) : Reference(reference) {
    Reference->IncrementReferenceCount();
}

KV_RegularExpression::KV_RegularExpression(const KV_RegularExpression &other) : Reference(other.Reference) {
    Reference->IncrementReferenceCount();
}

KV_RegularExpression &KV_RegularExpression::operator=(const KV_RegularExpression &other) {
    // Incremented first, so that assigning a handle to itself cannot bring the count to zero and
    // delete the tree still in use.
    other.Reference->IncrementReferenceCount();
    Reference->DecrementReferenceCount();
    Reference = other.Reference;
    return *this;
}

KV_RegularExpression::~KV_RegularExpression() {
    Reference->DecrementReferenceCount();
}

bool KV_RegularExpression::ClampSection(const KV_String &S, int32_t &SectionStart,
                                        int32_t &SectionLength) const {
    // A negative length stands for the rest of the string: start 4 of 10 characters gives 6. A
    // start of 12 gives -2, which the length test in the return rejects.
    if (SectionLength < 0)
        SectionLength = S.GetLength() - SectionStart;
    KV_Assert(0 <= SectionStart and (SectionStart + SectionLength) <= S.GetLength(), SourceFile);
    return 0 <= SectionStart && SectionLength >= 0 && int64_t{SectionStart} + SectionLength <= S.GetLength();
}

bool KV_RegularExpression::Match(const KV_String &S, int32_t SectionStart, int32_t SectionLength) const {
    KV_TRACE("bool KV_RegularExpression::Match(const KV_String&, int32, int32) const");
    if (!ClampSection(S, SectionStart, SectionLength))
        return false;
    const int32_t end = SectionStart + SectionLength;
    if (!Reference->Root)
        return SectionLength == 0;
    // An earlier end means that text is left over, so matching only the first part of the section
    // is not enough.
    return Reference->Root->Match(S.GetCharPtr(), SectionStart, end) == end;
}

KV_RegularExpression::FindResultType KV_RegularExpression::Find2(const KV_String &S, uint32_t options,
                                                                 int32_t R, int32_t L) const {
    FindResultType result;
    const KV_RegularExpressionElement *root = Reference->Root;
    if (!root || L < 1)
        return result;
    const char *text = S.GetCharPtr();
    const int32_t end = R + L;
    const bool backward = (options & KV_RegularExpression_FindBackward) != 0;
    const bool hint = !backward && Reference->HaveFirstCharHint;
    for (int32_t i = 0; i < L; ++i) {
        // A backward search reverses only the order of the starts, from end - 1 down to R; each
        // match still reads forward, up to end.
        const int32_t p = backward ? end - 1 - i : R + i;
        if (hint) {
            const char c =
                Reference->FirstCharHintCaseInsensitive ? KVLOW_Char::ToLowerCase(text[p]) : text[p];
            if (c != Reference->FirstCharHint)
                continue;
        }
        const int32_t m = root->Match(text, p, end);
        if (m == -1)
            continue;
        if (options & KV_RegularExpression_FindWholeWord) {
            // The neighbours are looked up in the whole string, not only in the region.
            if ((p > 0 && IsIdentifierChar(text[p - 1])) || (m < S.GetLength() && IsIdentifierChar(text[m])))
                continue;
            bool allIdentifier = true;
            for (int32_t k = p; k < m && allIdentifier; ++k)
                allIdentifier = IsIdentifierChar(text[k]);
            if (!allIdentifier)
                continue;
        }
        result.Start = p;
        result.Length = m - p;
        result.Found = true;
        return result;
    }
    return result;
}

KV_RegularExpression::FindResultType KV_RegularExpression::Find(const KV_String &S, uint32_t Options,
                                                                int32_t SectionStart,
                                                                int32_t SectionLength) const {
    KV_TRACE(
        "KV_RegularExpression::FindResultType KV_RegularExpression::Find(const KV_String&, uint32, int32, "
        "int32) const");
    if (!ClampSection(S, SectionStart, SectionLength))
        return FindResultType();
    if (Options & KV_RegularExpression_FindAcrossLines)
        return Find2(S, Options, SectionStart, SectionLength);
    struct Line {
        int32_t Start, Length;
    };
    KV_Vector<Line> lines;
    const char *text = S.GetCharPtr();
    const int32_t end = SectionStart + SectionLength;
    // Line ends stay out of the lines: "ab\r\ncd" gives start 0, length 2 and start 4, length 2.
    // An empty line has length 0, in which Find2 finds nothing. No match can span two lines this
    // way.
    for (int32_t start = SectionStart; start < end;) {
        int32_t stop = start;
        while (stop < end && text[stop] != '\n')
            ++stop;
        const int32_t next = stop + 1;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        lines.Append(Line{start, stop - start});
        start = next;
    }
    const bool backward = (Options & KV_RegularExpression_FindBackward) != 0;
    const int32_t n = lines.GetNumElements();
    for (int32_t i = 0; i < n; ++i) {
        const Line &line = lines[backward ? n - 1 - i : i];
        const FindResultType result = Find2(S, Options, line.Start, line.Length);
        if (result.Found)
            return result;
    }
    return FindResultType();
}

// --- compiling ---

KV_SimpleRegularExpressionParser::KV_SimpleRegularExpressionParser(const KV_String &pattern, uint32_t options)
    : Options(options) {
    // Escapes are rewritten before any splitting, so that an escaped comma, now "\x2c", is not
    // split at and an escaped space, now "\x20", is not stripped.
    SetPattern((options & KV_RegularExpression_AllowEscapes) &&
                       pattern.FindIndexOfFirstOccurrence('\\') != KV_NoMatch
                   ? EncodeEscapedCharacters(pattern)
                   : pattern);
}

void KV_SimpleRegularExpressionParser::SetPattern(const KV_String &pattern) {
    Pattern = pattern;
    N = pattern.GetLength();
}

KV_RegularExpressionElement *KV_SimpleRegularExpressionParser::Parse() {
    const bool ignoreCase = (Options & KV_RegularExpression_IgnoreCase) != 0;
    if (Pattern == "*")
        return new KV_AlwaysMatchExpressionElement;
    // Spaces at the ends of a pattern without a comma belong to the text to match; only
    // alternatives are stripped.
    if (!ContainsSimpleRegularExpressionSpecialCharacters(Pattern))
        return new KV_MatchSubstringRegularExpressionElement(Pattern, ignoreCase, nullptr);
    if (Pattern.FindIndexOfFirstOccurrence(',') == KV_NoMatch)
        return ParseNextSection(0);
    // The added comma ends the last alternative like the others: "a, b" becomes "a, b," and gives
    // "a" and "b". The loop needs this copy because SetPattern replaces Pattern on each round.
    const KV_String whole = Pattern + ",";
    KVOrRegularExpressionElement *alternatives = new KVOrRegularExpressionElement;
    try {
        int32_t start = 0;
        for (int32_t i = 0; i < whole.GetLength(); ++i) {
            if (whole[i] != ',')
                continue;
            SetPattern(KV_Strip(KV_String(whole.GetCharPtr() + start, i - start), Strip_Both, ' '));
            KV_RegularExpressionElement *piece = ParseNextSection(0);
            // An empty alternative, as in "a,", parses to null and becomes an element that matches
            // only where no text is left.
            alternatives->AddAlternative(piece ? piece : new KV_EndOfRegularExpressionElement);
            start = i + 1;
        }
    } catch (...) {
        delete alternatives;
        throw;
    }
    return alternatives;
}

// Builds the element at position and, by recursion, those after it, which become its successors;
// null marks the end of the chain. "ab?*" gives the substring "ab", then one character of any
// kind, then an element that accepts the rest.
KV_RegularExpressionElement *KV_SimpleRegularExpressionParser::ParseNextSection(int32_t position) {
    if (position >= N)
        return nullptr;
    const char c = Pattern[position];
    if (c == '*') {
        if (position == N - 1)
            return new KV_AlwaysMatchExpressionElement;
        int32_t next = position;
        while (next < N && Pattern[next] == '*')
            ++next;
        return new KV_MatchAnySubstringRegularExpressionElement(ParseNextSection(next));
    }
    if (c == '?') {
        int32_t next = position;
        while (next < N && Pattern[next] == '?')
            ++next;
        return new KV_MatchAnyCharacterRegularExpressionElement(next - position, ParseNextSection(next));
    }
    if (c == '[') {
        int32_t close = position + 1;
        while (close < N && Pattern[close] != ']')
            ++close;
        if (close >= N)
            throw KV_Exception("No closing square bracket character in regular expression",
                               KV_Format("The regular expression '{$1}' contains an opening square bracket "
                                         "character [ that does not have a matching closing square bracket "
                                         "character ].",
                                         Pattern));
        const KV_String setText(Pattern.GetCharPtr() + position + 1, close - position - 1);
        return new KV_MatchAnyOfCharacterRegularExpressionElement(setText, Options,
                                                                  ParseNextSection(close + 1));
    }
    // c is none of the three characters that stop the loop, so at least one is taken and the
    // recursion advances. A ']' without an opening bracket is literal text.
    int32_t next = position;
    while (next < N && Pattern[next] != '*' && Pattern[next] != '?' && Pattern[next] != '[')
        ++next;
    KV_String literal(Pattern.GetCharPtr() + position, next - position);
    // Decoded only now that the end of the literal is found; an escaped '*' decoded earlier would
    // have ended it and acted as a wildcard.
    if (Options & KV_RegularExpression_AllowEscapes)
        literal = DecodeEscapedCharacters(literal);
    KV_RegularExpressionElement *rest = ParseNextSection(next);
    return new KV_MatchSubstringRegularExpressionElement(
        literal, (Options & KV_RegularExpression_IgnoreCase) != 0, rest);
}

KV_String KV_SimpleRegularExpressionParser::DecodeEscapedCharacters(const KV_String &text) const {
    const int32_t n = text.GetLength();
    KV_String result;
    for (int32_t i = 0; i < n; ++i) {
        if (text[i] != '\\') {
            result += text[i];
            continue;
        }
        ++i;
        // The constructor's rewriting puts an 'x' and two digits after each backslash, and the
        // splitting cuts no such group apart. "\x2a" gives 2 * 16 + 10 = 42, the '*' again.
        KV_Assert(i < n and (text[i] == 'x'), SourceFile);
        if (!(i < n && text[i] == 'x'))
            break;
        int value = 0;
        for (int d = 0; d < 2; ++d) {
            ++i;
            KV_Assert(i < n and KVLOW_Char::IsHexDigit(text[i]), SourceFile);
            if (!(i < n && KVLOW_Char::IsHexDigit(text[i])))
                return result;
            value = value * 16 + KVLOW_Char::GetNumericValueOfHexDigitChar(text[i]);
        }
        result += static_cast<char>(value);
    }
    return result;
}

// --- makers ---

KV_RegularExpression KV_MakeSimpleRegularExpression(const KV_String &Pattern, uint32_t Options) {
    KV_TRACE("KV_RegularExpression KV_MakeSimpleRegularExpression(const KV_String&, uint32)");
    KV_TRACE_VARIABLE(Pattern);
    KV_TRACE_VARIABLE(Options);
    KV_SimpleRegularExpressionParser parser(Pattern, Options);
    return KV_RegularExpression(new KV_RegularExpressionReference(parser.Parse()));
}

KV_RegularExpression KV_MakeLiteralRegularExpression(const KV_String &Pattern, uint32_t Options) {
    KV_TRACE("KV_RegularExpression KV_MakeLiteralRegularExpression(const KV_String&, uint32)");
    KV_TRACE_VARIABLE(Pattern);
    KV_TRACE_VARIABLE(Options);
    // No parser runs, so an asterisk, comma or backslash in Pattern stands for itself, and of the
    // options only the one for case counts here.
    return KV_RegularExpression(
        new KV_RegularExpressionReference(new KV_MatchSubstringRegularExpressionElement(
            Pattern, (Options & KV_RegularExpression_IgnoreCase) != 0, nullptr)));
}

KV_String KV_QuoteSimpleRegularExpressionLiteral(const KV_String &text) {
    KV_TRACE("KV_String KV_QuoteSimpleRegularExpressionLiteral(const KV_String&)");
    if (!ContainsSimpleRegularExpressionSpecialCharacters(text))
        return text;
    // The backslashes take effect only when the result is compiled with
    // KV_RegularExpression_AllowEscapes: "a*b" becomes "a\*b", which the parser rewrites to
    // "a\x2ab" and decodes to the literal "a*b".
    KV_String result;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        if (IsSpecial(text[i]))
            result += '\\';
        result += text[i];
    }
    return result;
}
