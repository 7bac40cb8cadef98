#pragma once
// KV_String is the framework's one text type: a byte string held by a one-pointer handle over a
// shared, reference-counted body that is copied on the first change (copy on write). Lengths are
// counted, so a string may hold NUL bytes; the body always keeps a NUL after the last character.
// Beside it: the body KV_StringRef, fragments that address a range of a string, the free functions
// that derive new strings, and KV_CaseInsensitiveString, the key type of case-insensitive maps.

#include <cstddef>
#include <cstdint>
#include <cstring>

struct KV_StringRef {
    int32_t NumRefsMinusOne;
    int32_t Length;
    int32_t Capacity;

    // The Capacity + 1 characters follow the three counters in the same block.
    char *Chars() { return reinterpret_cast<char *>(this + 1); }
    const char *Chars() const { return reinterpret_cast<const char *>(this + 1); }

    // One block for the counters and capacity + 1 characters; count 0, NUL at index length.
    static KV_StringRef *CreateNewStringRef(int32_t capacity, int32_t length);
    static void Free(KV_StringRef *ref);

    uint32_t Hash_CaseSensitive() const;
    uint32_t Hash_CaseInsensitive() const;
    // The last c before the first NUL of the characters, or -9999.
    int32_t FindIndexOfLastOccurrence(char c) const;
    // The last occurrence of s at an index <= Length - strlen(s), or -9999 (also for an empty s).
    int32_t FindIndexOfLastOccurrence(const char *s) const;
};

class KV_ReadOnlyStringFragment;

// The value that string searches return when they find nothing.
constexpr int32_t KV_NoMatch = -9999;

class KV_String {
public:
    enum CaseCompareType : int32_t { CaseCompare_Sensitive = 0, CaseCompare_Ignore = 1 };
    enum JustifyType : int32_t { Justify_Left = 0, Justify_Right = 1, Justify_Center = 2 };

    KV_String();
    // Copying and destroying change only the body's count, so they are inline: they run for
    // every string a caller passes or keeps.
    KV_String(const KV_String &other) : Ref(other.Ref) { ++Ref->NumRefsMinusOne; }
    KV_String(KV_String &&other) noexcept;
    explicit KV_String(int32_t capacity);
    KV_String(const char *text);
    KV_String(const char *text, int32_t n);
    explicit KV_String(char c);
    KV_String(char c, int32_t n);
    KV_String(const KV_ReadOnlyStringFragment &fragment);
    // The concatenation of two byte ranges; a null pointer is an empty range.
    KV_String(const char *a, int32_t na, const char *b, int32_t nb);
    ~KV_String() { Release(); }

    KV_String &operator=(const KV_String &other);
    KV_String &operator=(KV_String &&other) noexcept;
    KV_String &operator=(const char *text);

    int32_t GetLength() const { return Ref->Length; }
    int32_t GetCapacity() const { return Ref->Capacity; }
    bool IsEmpty() const { return Ref->Length == 0; }
    const char *GetCharPtr() const { return Ref->Chars(); }
    const KV_StringRef *GetRef() const { return Ref; }

    // The capacity chosen whenever a body is allocated for a computed length n.
    static int32_t AdjustCapacity(int32_t n);

    int32_t SetCapacity(int32_t n);
    void FreeExcessCapacity();
    void SetLength(int32_t n);
    void Clone(int32_t n);
    void Clone() { Clone(GetLength()); }
    KV_String Copy() const;
    void InsureDistinctAndEmpty(int32_t n);
    char *GetBufferWithNoShrinkage(int32_t n);
    char *GetExactBuffer(int32_t n);

    void Replace(int32_t start, int32_t count, const char *text, int32_t n);
    void Replace(int32_t start, int32_t count, const char *text);
    void ReplaceWithNoShrinkage(int32_t start, int32_t count, const char *text, int32_t n);
    void Append(const char *text);
    void Append(const char *text, int32_t n) { Replace(GetLength(), 0, text, n); }
    void Append(const KV_String &s) { Append(s.GetCharPtr(), s.GetLength()); }
    void Append(char c, int32_t n);
    KV_String &operator+=(const char *text) {
        Append(text);
        return *this;
    }
    KV_String &operator+=(const KV_String &s) {
        Append(s);
        return *this;
    }
    KV_String &operator+=(char c) {
        Append(c, 1);
        return *this;
    }
    void Insert(int32_t index, const char *text);
    void Prepend(const char *text);
    void Prepend(char c, int32_t n);
    void Pad(int32_t desiredLength, JustifyType justify, char c);
    void ToLower();
    void ToUpper();
    void Reverse();

    char operator[](int32_t i) const;
    char &operator[](int32_t i);
    char GetFirstChar() const;
    char GetLastChar() const;

    int32_t Index(const char *pattern, int32_t n, int32_t start,
                  CaseCompareType cc = CaseCompare_Sensitive) const;
    int32_t Index(const char *pattern, int32_t start = 0, CaseCompareType cc = CaseCompare_Sensitive) const;
    bool Contains(const char *text, CaseCompareType cc = CaseCompare_Sensitive) const;
    int32_t FindIndexOfFirstOccurrence(char c) const;
    int32_t FindIndexOfFirstOccurrence(const char *s, int32_t n) const;
    int32_t FindIndexOfFirstOccurrence(const char *s) const;
    int32_t FindIndexOfFirstOccurrence(const KV_String &s) const;
    int32_t FindIndexOfLastOccurrence(char c) const { return Ref->FindIndexOfLastOccurrence(c); }
    int32_t FindIndexOfLastOccurrence(const char *s) const { return Ref->FindIndexOfLastOccurrence(s); }

    int32_t CompareTo(const KV_String &other, CaseCompareType cc = CaseCompare_Sensitive) const;
    int32_t CompareTo(const char *s, CaseCompareType cc = CaseCompare_Sensitive) const;
    bool BeginsWith(const KV_String &s) const;
    bool EndsWith(const KV_String &s) const;
    bool BeginsWith(const char *s) const;
    uint32_t Hash(CaseCompareType cc = CaseCompare_Sensitive) const;

    KV_String Left(int32_t n) const;
    KV_String Right(int32_t n) const;
    KV_String Remainder(int32_t n) const;

    // The one shared empty body; never freed.
    static KV_StringRef &NullRef;

private:
    KV_StringRef *Ref;

    explicit KV_String(KV_StringRef *ref) : Ref(ref) {}
    void Release() {
        const int32_t count = Ref->NumRefsMinusOne;
        Ref->NumRefsMinusOne = count - 1;
        if (count == 0 && Ref != &NullRef)
            KV_StringRef::Free(Ref);
    }
    void Adopt(KV_StringRef *ref);
    void MakePrivate();
    void ConvertEveryCharacter(char (*convert)(char));
    void ReplaceImp(int32_t start, int32_t count, const char *text, int32_t n, bool allowShrink);
    friend KV_String KV_StripImp(const KV_String &s, int32_t strip, char c);
};

// Two strings sharing one body are equal without a look at their characters.
inline bool operator==(const KV_String &a, const KV_String &b) {
    return a.GetRef() == b.GetRef() ||
           (a.GetLength() == b.GetLength() &&
            std::memcmp(a.GetCharPtr(), b.GetCharPtr(), static_cast<std::size_t>(a.GetLength())) == 0);
}
bool operator==(const KV_String &a, const char *b);

enum KV_StripType : int32_t { Strip_Leading = 1, Strip_Trailing = 2, Strip_Both = 3 };

KV_String KV_ToLower(const KV_String &s);
KV_String KV_ToUpper(const KV_String &s);
KV_String KV_Strip(const KV_String &s, KV_StripType strip, char c);
KV_String KV_Truncate(const KV_String &s, int32_t n);
KV_String KV_Pad(const KV_String &s, int32_t desiredLength, KV_String::JustifyType justify, char c);
KV_String operator+(const KV_String &a, const char *b);
KV_String operator+(const char *a, const KV_String &b);
KV_String operator+(const KV_String &a, const KV_String &b);

class KV_ReadOnlyStringFragment {
public:
    KV_ReadOnlyStringFragment(const KV_String &str, int32_t start, int32_t length);
    char operator[](int32_t i) const;
    const char *GetCharPtr() const { return Str->GetCharPtr() + Begin; }

    const KV_String *Str;
    int32_t Begin;
    int32_t Length;
};

class KV_StringFragment {
public:
    KV_StringFragment(KV_String &str, int32_t start, int32_t length);
    KV_StringFragment &operator=(const KV_String &text);
    KV_StringFragment &operator=(const char *text);
    char operator[](int32_t i) const;
    char &operator[](int32_t i);
    operator KV_ReadOnlyStringFragment() const { return KV_ReadOnlyStringFragment(*Str, Begin, Length); }

    KV_String *Str;
    int32_t Begin;
    int32_t Length;
};

bool operator==(const KV_ReadOnlyStringFragment &f, const char *s);
bool operator==(const KV_ReadOnlyStringFragment &a, const KV_ReadOnlyStringFragment &b);
bool operator==(const KV_ReadOnlyStringFragment &f, const KV_String &s);

// A string whose comparisons, hash and prefix and suffix tests ignore ASCII case.
class KV_CaseInsensitiveString : public KV_String {
public:
    KV_CaseInsensitiveString() = default;
    KV_CaseInsensitiveString(const KV_String &s) : KV_String(s) {}
    KV_CaseInsensitiveString(const char *s) : KV_String(s) {}
    bool BeginsWith(const KV_String &s) const;
    bool EndsWith(const KV_String &s) const;
    uint32_t Hash() const { return KV_String::Hash(CaseCompare_Ignore); }
};

bool operator==(const KV_CaseInsensitiveString &a, const KV_CaseInsensitiveString &b);
