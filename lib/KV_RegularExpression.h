#pragma once
// Simple regular expressions: a wildcard pattern language ("*" any text, "?" any one character, a
// character set between "[" and "]", "," between alternatives) compiled into a chain of matching
// elements held by a shared, reference-counted handle. It selects file names, window titles, XML
// node names and list entries, and finds lines in logs. Matching works on 8-bit text; only the
// ASCII letters fold case.

#include "KV_String.h"
#include "KV_Vector.h"

#include <cstdint>

enum : uint32_t {
    // Options of the makers.
    KV_RegularExpression_IgnoreCase = 0x1,
    KV_RegularExpression_AllowEscapes = 0x2,
    // Options of Find.
    KV_RegularExpression_FindBackward = 0x1,
    KV_RegularExpression_FindWholeWord = 0x2,
    KV_RegularExpression_FindAcrossLines = 0x4,
};

// One element of a compiled pattern. Match answers where a match of this element and all that
// follow it, starting at Start, ends (Start to End), or -1. The base never matches.
class KV_RegularExpressionElement {
public:
    KV_RegularExpressionElement() = default;
    KV_RegularExpressionElement(const KV_RegularExpressionElement &) = delete;
    KV_RegularExpressionElement &operator=(const KV_RegularExpressionElement &) = delete;
    virtual ~KV_RegularExpressionElement() = default;
    virtual int32_t Match(const char *Text, int32_t Start, int32_t End) const;
};

// An element that owns the element after it.
class KV_ChainedRegularExpressionElement : public KV_RegularExpressionElement {
public:
    explicit KV_ChainedRegularExpressionElement(KV_RegularExpressionElement *next) : Next(next) {}
    ~KV_ChainedRegularExpressionElement() override { delete Next; }

protected:
    KV_RegularExpressionElement *Next;
    // P when there is no next element, else the next element's match from P.
    int32_t GoOn(const char *Text, int32_t P, int32_t End) const {
        return Next ? Next->Match(Text, P, End) : P;
    }
};

class KV_AlwaysMatchExpressionElement : public KV_RegularExpressionElement {
public:
    int32_t Match(const char *Text, int32_t Start, int32_t End) const override;
};

class KV_EndOfRegularExpressionElement : public KV_RegularExpressionElement {
public:
    int32_t Match(const char *Text, int32_t Start, int32_t End) const override;
};

class KV_MatchSubstringRegularExpressionElement : public KV_ChainedRegularExpressionElement {
public:
    KV_MatchSubstringRegularExpressionElement(const KV_String &substring, bool caseInsensitive,
                                              KV_RegularExpressionElement *next);
    int32_t Match(const char *Text, int32_t Start, int32_t End) const override;
    const KV_String &GetSubstring() const { return Substring; }
    bool IsCaseInsensitive() const { return CaseInsensitive; }

private:
    KV_String Substring;
    bool CaseInsensitive;
};

class KV_MatchAnyCharacterRegularExpressionElement : public KV_ChainedRegularExpressionElement {
public:
    KV_MatchAnyCharacterRegularExpressionElement(int32_t count, KV_RegularExpressionElement *next)
        : KV_ChainedRegularExpressionElement(next), Count(count) {}
    int32_t Match(const char *Text, int32_t Start, int32_t End) const override;

private:
    int32_t Count;
};

// Any stretch, the longest that lets the rest match.
class KV_MatchAnySubstringRegularExpressionElement : public KV_ChainedRegularExpressionElement {
public:
    using KV_ChainedRegularExpressionElement::KV_ChainedRegularExpressionElement;
    int32_t Match(const char *Text, int32_t Start, int32_t End) const override;
};

class KV_MatchAnyOfCharacterRegularExpressionElement : public KV_ChainedRegularExpressionElement {
public:
    // The set text between the brackets: "^" first complements, "a-z" is a range.
    KV_MatchAnyOfCharacterRegularExpressionElement(const KV_String &setText, uint32_t options,
                                                   KV_RegularExpressionElement *next);
    int32_t Match(const char *Text, int32_t Start, int32_t End) const override;
    bool Contains(unsigned char c) const { return (Set[c >> 6] >> (c & 63)) & 1; }

private:
    uint64_t Set[4] = {0, 0, 0, 0};
    void Add(unsigned char c, bool ignoreCase);
};

// The longest result of the alternatives.
class KVOrRegularExpressionElement : public KV_RegularExpressionElement {
public:
    KVOrRegularExpressionElement() = default;
    ~KVOrRegularExpressionElement() override;
    void AddAlternative(KV_RegularExpressionElement *alternative) { Alternatives.Append(alternative); }
    int32_t Match(const char *Text, int32_t Start, int32_t End) const override;

private:
    KV_Vector<KV_RegularExpressionElement *> Alternatives;
};

class KV_RegularExpressionReference {
public:
    // Takes the root element (may be null).
    explicit KV_RegularExpressionReference(KV_RegularExpressionElement *root);
    KV_RegularExpressionReference(const KV_RegularExpressionReference &) = delete;
    KV_RegularExpressionReference &operator=(const KV_RegularExpressionReference &) = delete;

    void IncrementReferenceCount() { ++ReferenceCount; }
    // Deletes the reference with its elements at 0.
    void DecrementReferenceCount();

    int32_t ReferenceCount = 0;
    KV_RegularExpressionElement *Root;
    bool HaveFirstCharHint = false;
    char FirstCharHint = 0;
    bool FirstCharHintCaseInsensitive = false;

private:
    ~KV_RegularExpressionReference();
};

class KV_RegularExpression {
public:
    struct FindResultType {
        int32_t Start = 0;
        int32_t Length = 0;
        bool Found = false;
    };

    // Never matches, not even an empty section.
    KV_RegularExpression();
    explicit KV_RegularExpression(KV_RegularExpressionReference *reference);
    KV_RegularExpression(const KV_RegularExpression &other);
    KV_RegularExpression &operator=(const KV_RegularExpression &other);
    ~KV_RegularExpression();

    // Whether the pattern matches the whole section; a negative length runs to the end of S.
    bool Match(const KV_String &S, int32_t SectionStart = 0, int32_t SectionLength = -1) const;
    // The first match inside the section, line by line unless asked to search across lines.
    FindResultType Find(const KV_String &S, uint32_t Options = 0, int32_t SectionStart = 0,
                        int32_t SectionLength = -1) const;

    const KV_RegularExpressionReference *GetReference() const { return Reference; }

private:
    KV_RegularExpressionReference *Reference;

    bool ClampSection(const KV_String &S, int32_t &start, int32_t &length) const;
    FindResultType Find2(const KV_String &S, uint32_t options, int32_t regionStart,
                         int32_t regionLength) const;
};

inline bool operator==(const KV_RegularExpression &a, const KV_RegularExpression &b) {
    return a.GetReference() == b.GetReference();
}
inline bool operator!=(const KV_RegularExpression &a, const KV_RegularExpression &b) {
    return !(a == b);
}

// Compiles the simple pattern language; an unclosed "[" throws a KV_Exception.
KV_RegularExpression KV_MakeSimpleRegularExpression(const KV_String &Pattern, uint32_t Options);
// Matches the pattern's text exactly; no character is special.
KV_RegularExpression KV_MakeLiteralRegularExpression(const KV_String &Pattern, uint32_t Options);
// A backslash before every special character, for patterns compiled with escapes allowed.
KV_String KV_QuoteSimpleRegularExpressionLiteral(const KV_String &text);

// The compiler of the simple language; short-lived, used by KV_MakeSimpleRegularExpression.
class KV_SimpleRegularExpressionParser {
public:
    KV_SimpleRegularExpressionParser(const KV_String &pattern, uint32_t options);
    KV_RegularExpressionElement *Parse();

private:
    KV_String Pattern;
    int32_t N;
    uint32_t Options;

    void SetPattern(const KV_String &pattern);
    KV_RegularExpressionElement *ParseNextSection(int32_t position);
    KV_String DecodeEscapedCharacters(const KV_String &text) const;
};
