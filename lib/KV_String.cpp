/*
 * Implements a copy-on-write string and its substring views on top of counted bodies that hold
 * header, characters and terminator in one heap block. Assigned copies share a body; a method
 * about to write tests that the body has a single owner and enough capacity, and otherwise moves
 * to a new one through Clone or Adopt. Edits that take text funnel into ReplaceImp, and forward
 * searches into Index. Lengths are explicit, yet a terminator is kept after the last character for
 * C callers. Bad arguments are clamped or answered with a neutral value, in many places after an
 * assertion call.
 */
#include "KV_String.h"

#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_StackTrace.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>

namespace {

const char *const SourceFile = "lib/KV_String";

// The shared empty body: three zero counters and the terminator, constant-initialized so that
// strings made during static initialization of other units can use it.
struct NullRefStorageType {
    KV_StringRef Header;
    // Sits where a heap body has its first character, so the empty body reads as a zero-terminated
    // string.
    char Terminator;
};
NullRefStorageType NullRefStorage = {{0, 0, 0}, 0};

// Receives writes through an index that failed its bound check, so that nothing outside a string
// is ever touched.
char BoundCheckDummy = 0;

void KV_String_RaiseBoundCheckError() {
    KV_TRACE("void KV_String_RaiseBoundCheckError()");
    KV_AssertFailed("IndexWithinBounds", SourceFile);
}

// The top five bits re-enter at the bottom, so no hash bit is lost: 0x80000001 becomes 0x00000030.
uint32_t RotateLeft5(uint32_t h) {
    return (h << 5) | (h >> 27);
}

bool PointsInto(const char *p, const char *begin, int32_t length) {
    // The built-in < is unspecified for pointers into different objects; std::less gives a total
    // order, which is needed because p usually belongs to another buffer.
    const std::less<const char *> less;
    return !less(p, begin) && less(p, begin + length);
}

} // namespace

// Binding to an object with static storage needs no code at startup, so the reference is usable as
// early as the storage itself.
KV_StringRef &KV_String::NullRef = NullRefStorage.Header;

// --- KV_StringRef ---

KV_StringRef *KV_StringRef::CreateNewStringRef(int32_t capacity, int32_t length) {
    if (capacity < 0)
        capacity = 0;
    // One allocation holds the header, the characters and one extra byte for the terminator, so
    // capacity counts characters only.
    void *block = ::operator new(sizeof(KV_StringRef) + static_cast<std::size_t>(capacity) + 1);
    KV_StringRef *ref = static_cast<KV_StringRef *>(block);
    // The counter holds owners minus one, so a new body starts at 0, meaning exactly one owner.
    ref->NumRefsMinusOne = 0;
    ref->Capacity = capacity;
    ref->Length = length;
    // The caller must pass a length within the capacity and fill the characters itself; only the
    // terminator is written here.
    ref->Chars()[length] = 0;
    return ref;
}

void KV_StringRef::Free(KV_StringRef *ref) {
    ::operator delete(ref);
}

// Starts from the length, mixes in four bytes at a time with the lowest byte first, then the one
// to three left over. For "ab" there is no full group: h starts at 2, the rest gives 0x6162, and
// 0x40 ^ 0x6162 yields 0x6122.
uint32_t KV_StringRef::Hash_CaseSensitive() const {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(Chars());
    uint32_t h = static_cast<uint32_t>(Length);
    const int32_t groups = Length / 4;
    for (int32_t g = 0; g < groups; ++g, p += 4) {
        const uint32_t word =
            uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        h = RotateLeft5(h) ^ word;
    }
    const int32_t rest = Length % 4;
    if (rest != 0) {
        uint32_t t = 0;
        for (int32_t i = 0; i < rest; ++i)
            t = (t << 8) | static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(p[i])));
        h = RotateLeft5(h) ^ t;
    }
    return h;
}

// Works byte by byte on upper-cased characters, so strings differing only in case hash alike. The
// values don't match those of the case-sensitive hash and must not be mixed with them in one
// table.
uint32_t KV_StringRef::Hash_CaseInsensitive() const {
    uint32_t h = static_cast<uint32_t>(Length);
    const char *p = Chars();
    for (int32_t i = 0; i < Length; ++i) {
        const signed char c = static_cast<signed char>(KVLOW_Char::ToUpperCase(p[i]));
        h = RotateLeft5(h) ^ static_cast<uint32_t>(static_cast<int32_t>(c));
    }
    return h;
}

int32_t KV_StringRef::FindIndexOfLastOccurrence(char c) const {
    const char *p = Chars();
    int32_t found = KV_NoMatch;
    // The scan runs forward because it must stop at the first zero byte, even when Length reaches
    // further; the last hit before that point wins.
    for (int32_t i = 0; i < Length && p[i] != 0; ++i)
        if (p[i] == c)
            found = i;
    return found;
}

int32_t KV_StringRef::FindIndexOfLastOccurrence(const char *s) const {
    if (s == nullptr || *s == 0)
        return KV_NoMatch;
    const int32_t n = static_cast<int32_t>(std::strlen(s));
    // Tries the rightmost possible position first, so the first hit is the last occurrence. When s
    // is longer than the string, i starts negative and the loop doesn't run.
    for (int32_t i = Length - n; i >= 0; --i)
        if (std::memcmp(Chars() + i, s, n) == 0)
            return i;
    return KV_NoMatch;
}

// --- construction ---

KV_String::KV_String() : Ref(&NullRef) {
    // The empty body is counted like any other, but its counter starts at 0 with no owner. One
    // holder makes it 1, so it looks shared, the tests for in-place writing fail, and the common
    // body is never modified through a string that holds it.
    ++Ref->NumRefsMinusOne;
}

KV_String::KV_String(KV_String &&other) noexcept : Ref(other.Ref) {
    // The source is left as a valid empty string, and its new hold on the empty body has to be
    // counted.
    other.Ref = &NullRef;
    ++NullRef.NumRefsMinusOne;
}

KV_String::KV_String(int32_t capacity) : Ref(KV_StringRef::CreateNewStringRef(capacity, 0)) {}

KV_String::KV_String(const char *text) : Ref(nullptr) {
    KV_AssertText(text != nullptr, "C", SourceFile);
    // Null text is reported and then treated as empty. The body gets exactly the needed capacity,
    // without rounding.
    const int32_t n = text ? static_cast<int32_t>(std::strlen(text)) : 0;
    Ref = KV_StringRef::CreateNewStringRef(n, n);
    if (n)
        std::memcpy(Ref->Chars(), text, n);
}

KV_String::KV_String(const char *text, int32_t n) : Ref(nullptr) {
    KV_AssertText(text != nullptr, "C", SourceFile);
    if (text == nullptr || n < 0)
        n = 0;
    Ref = KV_StringRef::CreateNewStringRef(n, n);
    if (n)
        std::memcpy(Ref->Chars(), text, n);
}

// Capacity 15 leaves room for 14 more characters before an append has to allocate.
KV_String::KV_String(char c) : Ref(KV_StringRef::CreateNewStringRef(15, 1)) {
    Ref->Chars()[0] = c;
}

KV_String::KV_String(char c, int32_t n) : Ref(nullptr) {
    if (n < 0)
        n = 0;
    Ref = KV_StringRef::CreateNewStringRef(n, n);
    std::memset(Ref->Chars(), c, n);
}

KV_String::KV_String(const KV_ReadOnlyStringFragment &fragment)
    : Ref(KV_StringRef::CreateNewStringRef(AdjustCapacity(fragment.Length), fragment.Length)) {
    if (fragment.Length)
        std::memcpy(Ref->Chars(), fragment.GetCharPtr(), fragment.Length);
}

KV_String::KV_String(const char *a, int32_t na, const char *b, int32_t nb) : Ref(nullptr) {
    // A null pointer or negative length makes that part empty, which lets the concatenation
    // operators pass a null C string straight through.
    const int32_t N1 = (a == nullptr || na < 0) ? 0 : na;
    const int32_t N2 = (b == nullptr || nb < 0) ? 0 : nb;
    Ref = KV_StringRef::CreateNewStringRef(AdjustCapacity(N1 + N2), N1 + N2);
    if (N1)
        std::memcpy(Ref->Chars(), a, N1);
    if (N2)
        std::memcpy(Ref->Chars() + N1, b, N2);
    KV_Assert(GetLength() == N1 + N2, SourceFile);
}

// Takes over the caller's ownership, so the count isn't raised: a fresh body's 0 already stands
// for this string. Anything needed from the old body must be copied out first, because this string
// lets go of it here.
void KV_String::Adopt(KV_StringRef *ref) {
    Release();
    Ref = ref;
}

KV_String &KV_String::operator=(const KV_String &other) {
    // The new body is counted before the old one is released, so assigning a string to itself
    // can't free the body it is about to keep.
    ++other.Ref->NumRefsMinusOne;
    Release();
    Ref = other.Ref;
    return *this;
}

KV_String &KV_String::operator=(KV_String &&other) noexcept {
    // A plain swap: each body keeps the same number of owners, so no counter changes, and the old
    // text lives on in other until that is destroyed or reassigned.
    KV_StringRef *mine = Ref;
    Ref = other.Ref;
    other.Ref = mine;
    return *this;
}

KV_String &KV_String::operator=(const char *text) {
    KV_AssertText(text != nullptr, "C", SourceFile);
    // Going through Replace reuses the present body where possible and copes with text that points
    // into this very string. Null leaves the string unchanged.
    if (text)
        Replace(0, GetLength(), text);
    return *this;
}

// --- size and capacity ---

int32_t KV_String::AdjustCapacity(int32_t n) {
    if (n < 16)
        return 15;
    if (n < 64)
        return n | 15;
    if (n >= (1 << 30))
        return n; // no larger power of two fits in the counter
    int32_t p = 128;
    while (p <= n)
        p <<= 1;
    return p - 1;
}

int32_t KV_String::SetCapacity(int32_t n) {
    // A request not above the current length is ignored, so text is never cut. A larger one is met
    // exactly, even if that lowers the capacity: with length 10 and capacity 63, asking for 20
    // leaves 20. The result is the capacity actually in force.
    if (n > GetLength() && n != GetCapacity())
        Clone(n);
    KV_Assert(GetCapacity() >= GetLength(), SourceFile);
    return GetCapacity();
}

void KV_String::FreeExcessCapacity() {
    if (GetCapacity() > GetLength())
        Clone(GetLength());
}

void KV_String::SetLength(int32_t n) {
    if (n < 0)
        n = 0;
    // A shared or too small body is replaced first, since the length and terminator are written
    // into it. When the string grows, the added characters have no defined content until the
    // caller fills them.
    if (!(Ref->NumRefsMinusOne <= 0 && Ref->Capacity >= n))
        Clone(n);
    Ref->Length = n;
    Ref->Chars()[n] = 0;
}

// Moves this string to a body of its own with capacity exactly n, keeping as much text as fits:
// "abcdef" cloned to 4 becomes "abcd". Other owners keep the old body untouched.
void KV_String::Clone(int32_t n) {
    if (n < 0)
        n = 0;
    const int32_t keep = n < GetLength() ? n : GetLength();
    KV_StringRef *fresh = KV_StringRef::CreateNewStringRef(n, keep);
    if (keep)
        std::memcpy(fresh->Chars(), Ref->Chars(), keep);
    Adopt(fresh);
    KV_Assert(Ref->NumRefsMinusOne == 0, SourceFile);
}

KV_String KV_String::Copy() const {
    // Building from pointer and length forces a separate body, where assignment would share it.
    return KV_String(GetCharPtr(), GetLength());
}

void KV_String::InsureDistinctAndEmpty(int32_t n) {
    if (n < 0)
        n = 0;
    // An unshared body with enough room is emptied in place and keeps its capacity; otherwise the
    // new one gets exactly n, with no rounding.
    if (Ref->NumRefsMinusOne <= 0 && Ref->Capacity >= n) {
        Ref->Length = 0;
        Ref->Chars()[0] = 0;
        return;
    }
    Adopt(KV_StringRef::CreateNewStringRef(n, 0));
}

// Returns n writable characters for the caller to fill. The old text is not carried over when a
// new body is needed, so nothing should rely on it. A larger unshared body is kept as it is, and
// the terminator is already in place at index n.
char *KV_String::GetBufferWithNoShrinkage(int32_t n) {
    if (n < 0)
        n = 0;
    if (Ref->NumRefsMinusOne <= 0 && Ref->Capacity >= n) {
        Ref->Length = n;
        Ref->Chars()[n] = 0;
        return Ref->Chars();
    }
    Adopt(KV_StringRef::CreateNewStringRef(AdjustCapacity(n), n));
    return Ref->Chars();
}

char *KV_String::GetExactBuffer(int32_t n) {
    if (n < 0)
        n = 0;
    // Unlike GetBufferWithNoShrinkage, a body with spare room is not accepted: the capacity must
    // equal n or a new body is made.
    if (Ref->NumRefsMinusOne <= 0 && Ref->Capacity == n) {
        Ref->Length = n;
        Ref->Chars()[n] = 0;
        return Ref->Chars();
    }
    Adopt(KV_StringRef::CreateNewStringRef(n, n));
    return Ref->Chars();
}

// --- modification ---

void KV_String::ReplaceImp(int32_t start, int32_t count, const char *text, int32_t n, bool allowShrink) {
    const int32_t length = GetLength();
    if (start < 0)
        start = 0;
    if (start > length)
        start = length;
    if (count < 0)
        count = 0;
    if (count > length - start)
        count = length - start;
    if (text == nullptr || n < 0)
        n = 0;
    const int32_t newLength = length - count + n;
    const int32_t capacity = GetCapacity();
    // Decides whether too much room would stay unused. With capacity 127 and new length 60, 67
    // spare characters exceed 31, so the body shrinks to 63; with capacity 255 and new length 70,
    // 70 is below 127, so it shrinks to 127.
    const bool shrink =
        (newLength < 63 && capacity - newLength > 31) || (newLength >= 63 && newLength < capacity / 2);
    // Text taken from this string would be shifted or overwritten by the in-place move, so that
    // case builds a new body while the old one is still intact.
    const bool textInside = n > 0 && PointsInto(text, Ref->Chars(), length);
    const int32_t tail = length - start - count;
    if (capacity >= newLength && !(allowShrink && shrink) && Ref->NumRefsMinusOne <= 0 && !textInside) {
        char *chars = Ref->Chars();
        // The tail moves before the new text is written, or the text would overwrite it. For
        // "abcdef" with 2 characters at 1 replaced by "XYZ", "def" moves from 3 to 4, giving
        // "aXYZdef". The ranges can overlap, hence memmove.
        if (tail && n != count)
            std::memmove(chars + start + n, chars + start + count, tail);
        if (n)
            std::memcpy(chars + start, text, n);
        Ref->Length = newLength;
        chars[newLength] = 0;
        return;
    }
    KV_StringRef *fresh = KV_StringRef::CreateNewStringRef(AdjustCapacity(newLength), newLength);
    char *out = fresh->Chars();
    if (start)
        std::memcpy(out, Ref->Chars(), start);
    if (n)
        std::memcpy(out + start, text, n);
    if (tail)
        std::memcpy(out + start + n, Ref->Chars() + start + count, tail);
    // Only now may the old body go, as both it and possibly text were read up to this point.
    Adopt(fresh);
}

void KV_String::Replace(int32_t start, int32_t count, const char *text, int32_t n) {
    ReplaceImp(start, count, text, n, true);
}

void KV_String::Replace(int32_t start, int32_t count, const char *text) {
    ReplaceImp(start, count, text, text ? static_cast<int32_t>(std::strlen(text)) : 0, true);
}

// Keeps reserved room. With capacity 100, setting an empty string to one character through Replace
// would drop the capacity to 15; here an unshared body keeps its 100.
void KV_String::ReplaceWithNoShrinkage(int32_t start, int32_t count, const char *text, int32_t n) {
    ReplaceImp(start, count, text, n, false);
}

void KV_String::Append(const char *text) {
    Replace(GetLength(), 0, text);
}
void KV_String::Insert(int32_t index, const char *text) {
    Replace(index, 0, text);
}
void KV_String::Prepend(const char *text) {
    Replace(0, 0, text);
}

void KV_String::Append(char c, int32_t n) {
    if (n <= 0)
        return;
    const int32_t length = GetLength();
    const int32_t newLength = length + n;
    // Growth here is to the exact new length, so the next append of this kind allocates again
    // unless capacity was reserved.
    if (!(Ref->NumRefsMinusOne <= 0 && Ref->Capacity >= newLength))
        Clone(newLength);
    std::memset(Ref->Chars() + length, c, n);
    Ref->Length = newLength;
    Ref->Chars()[newLength] = 0;
}

void KV_String::Prepend(char c, int32_t n) {
    if (n <= 0)
        return;
    const int32_t length = GetLength();
    const int32_t newLength = length + n;
    if (Ref->NumRefsMinusOne <= 0 && Ref->Capacity >= newLength) {
        // Shifts the text up to open a gap of n characters; source and target overlap, so memcpy
        // would not do. Both branches leave the gap for the memset below.
        std::memmove(Ref->Chars() + n, Ref->Chars(), length);
    } else {
        KV_StringRef *fresh = KV_StringRef::CreateNewStringRef(AdjustCapacity(newLength), newLength);
        std::memcpy(fresh->Chars() + n, Ref->Chars(), length);
        Adopt(fresh);
    }
    std::memset(Ref->Chars(), c, n);
    Ref->Length = newLength;
    Ref->Chars()[newLength] = 0;
}

void KV_String::Pad(int32_t desiredLength, JustifyType justify, char c) {
    KV_AssertText(GetLength() <= desiredLength, "GetLength() <= DesiredLength", SourceFile);
    if (GetLength() >= desiredLength)
        return;
    const int32_t p = desiredLength - GetLength();
    // The justification names where the text goes, so Justify_Left adds the padding behind it.
    // When centring, the front gets the odd character: 5 missing characters become 3 in front and
    // 2 behind.
    switch (justify) {
    case Justify_Left:
        Append(c, p);
        break;
    case Justify_Right:
        Prepend(c, p);
        break;
    case Justify_Center:
        Prepend(c, p - p / 2);
        Append(c, p / 2);
        break;
    default:
        break;
    }
}

// Must run before characters are changed directly, or the change would show in every string
// sharing the body. The copy has no spare capacity.
void KV_String::MakePrivate() {
    if (Ref->NumRefsMinusOne > 0)
        Clone(GetLength());
}

void KV_String::ConvertEveryCharacter(char (*convert)(char)) {
    // Leaving early avoids allocating a private copy of the empty body just to convert nothing.
    if (IsEmpty())
        return;
    MakePrivate();
    char *p = Ref->Chars();
    for (int32_t i = 0; i < Ref->Length; ++i)
        p[i] = convert(p[i]);
}

void KV_String::ToLower() {
    ConvertEveryCharacter(KVLOW_Char::ToLowerCase);
}

void KV_String::ToUpper() {
    ConvertEveryCharacter(KVLOW_Char::ToUpperCase);
}

void KV_String::Reverse() {
    if (GetLength() < 2)
        return;
    // The pointer is fetched after this call because the body may have been replaced.
    MakePrivate();
    char *p = Ref->Chars();
    for (int32_t i = 0, j = Ref->Length - 1; i < j; ++i, --j) {
        const char t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
}

// --- access ---

char KV_String::operator[](int32_t i) const {
    // The unsigned comparison catches both ends at once: -1 becomes 4294967295, which is above any
    // length.
    if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(GetLength())) {
        KV_String_RaiseBoundCheckError();
        return 0;
    }
    return Ref->Chars()[i];
}

char &KV_String::operator[](int32_t i) {
    if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(GetLength())) {
        KV_String_RaiseBoundCheckError();
        BoundCheckDummy = 0;
        return BoundCheckDummy;
    }
    // The reference permits writing, so the body must be unshared even if the caller only reads.
    // Use the reference at once: a later edit can replace the body, and a string assigned from
    // this one afterwards shares it.
    MakePrivate();
    return Ref->Chars()[i];
}

char KV_String::GetFirstChar() const {
    KV_Assert(GetLength() > 0, SourceFile);
    return GetLength() > 0 ? Ref->Chars()[0] : 0;
}

char KV_String::GetLastChar() const {
    KV_Assert(GetLength() > 0, SourceFile);
    return GetLength() > 0 ? Ref->Chars()[GetLength() - 1] : 0;
}

// --- search ---

int32_t KV_String::Index(const char *pattern, int32_t n, int32_t start, CaseCompareType cc) const {
    KV_AssertText(pattern != nullptr, "Pattern", SourceFile);
    if (pattern == nullptr)
        return KV_NoMatch;
    if (start < 0)
        start = 0;
    const int32_t length = GetLength();
    // The sum is formed in 64 bits so that a large start and n can't overflow. Passing this test
    // also guarantees that length - n below is not negative.
    if (n < 0 || static_cast<int64_t>(start) + n > length)
        return KV_NoMatch;
    if (n == 0)
        return start;
    const char *chars = Ref->Chars();
    if (cc == CaseCompare_Sensitive) {
        // Checking the first character before calling memcmp rejects most positions cheaply, and
        // the remaining n - 1 are then compared.
        for (int32_t p = start; p <= length - n; ++p)
            if (chars[p] == pattern[0] && std::memcmp(chars + p + 1, pattern + 1, n - 1) == 0)
                return p;
        return KV_NoMatch;
    }
    for (int32_t p = start; p <= length - n; ++p) {
        int32_t i = 0;
        while (i < n && KVLOW_Char::ToLowerCase(chars[p + i]) == KVLOW_Char::ToLowerCase(pattern[i]))
            ++i;
        if (i == n)
            return p;
    }
    return KV_NoMatch;
}

int32_t KV_String::Index(const char *pattern, int32_t start, CaseCompareType cc) const {
    KV_AssertText(pattern != nullptr, "Pattern", SourceFile);
    if (pattern == nullptr)
        return KV_NoMatch;
    return Index(pattern, static_cast<int32_t>(std::strlen(pattern)), start, cc);
}

bool KV_String::Contains(const char *text, CaseCompareType cc) const {
    // An empty text counts as contained, since Index finds it at 0; null does not.
    return Index(text, 0, cc) != KV_NoMatch;
}

int32_t KV_String::FindIndexOfFirstOccurrence(char c) const {
    return Index(&c, 1, 0, CaseCompare_Sensitive);
}

int32_t KV_String::FindIndexOfFirstOccurrence(const char *s, int32_t n) const {
    KV_AssertText(s != nullptr, "S", SourceFile);
    if (s == nullptr)
        return KV_NoMatch;
    return Index(s, n, 0, CaseCompare_Sensitive);
}

int32_t KV_String::FindIndexOfFirstOccurrence(const char *s) const {
    KV_AssertText(s != nullptr, "S", SourceFile);
    if (s == nullptr)
        return KV_NoMatch;
    return Index(s, static_cast<int32_t>(std::strlen(s)), 0, CaseCompare_Sensitive);
}

int32_t KV_String::FindIndexOfFirstOccurrence(const KV_String &s) const {
    return Index(s.GetCharPtr(), s.GetLength(), 0, CaseCompare_Sensitive);
}

// --- comparison ---

int32_t KV_String::CompareTo(const KV_String &other, CaseCompareType cc) const {
    const int32_t la = GetLength();
    const int32_t lb = other.GetLength();
    const int32_t n = la < lb ? la : lb;
    if (cc == CaseCompare_Sensitive) {
        const int r = n ? std::memcmp(GetCharPtr(), other.GetCharPtr(), n) : 0;
        // This is the raw memcmp result, so callers may rely on its sign but not on a value of -1
        // or 1.
        if (r != 0)
            return r;
    } else {
        const char *a = GetCharPtr();
        const char *b = other.GetCharPtr();
        for (int32_t i = 0; i < n; ++i) {
            const signed char ca = static_cast<signed char>(KVLOW_Char::ToLowerCase(a[i]));
            const signed char cb = static_cast<signed char>(KVLOW_Char::ToLowerCase(b[i]));
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
    }
    // With equal common parts the shorter string sorts first, so "ab" comes before "abc".
    if (la == lb)
        return 0;
    return la > lb ? 1 : -1;
}

int32_t KV_String::CompareTo(const char *s, CaseCompareType cc) const {
    KV_AssertText(s != nullptr, "cs2", SourceFile);
    if (s == nullptr)
        return GetLength() ? 1 : 0;
    const int32_t length = GetLength();
    if (*s == 0)
        return length ? 1 : 0;
    const char *a = GetCharPtr();
    int32_t i = 0;
    for (; s[i] != 0; ++i) {
        // The string ran out while s still has characters, so it is a proper prefix and sorts
        // first. The check must precede reading a[i].
        if (i == length)
            return -1;
        signed char ca = static_cast<signed char>(a[i]);
        signed char cb = static_cast<signed char>(s[i]);
        if (cc != CaseCompare_Sensitive) {
            ca = static_cast<signed char>(KVLOW_Char::ToLowerCase(a[i]));
            cb = static_cast<signed char>(KVLOW_Char::ToLowerCase(s[i]));
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return length > i ? 1 : 0;
}

bool KV_String::BeginsWith(const KV_String &s) const {
    if (s.GetLength() > GetLength())
        return false;
    return std::memcmp(GetCharPtr(), s.GetCharPtr(), s.GetLength()) == 0;
}

bool KV_String::EndsWith(const KV_String &s) const {
    if (s.GetLength() > GetLength())
        return false;
    return std::memcmp(GetCharPtr() + GetLength() - s.GetLength(), s.GetCharPtr(), s.GetLength()) == 0;
}

bool KV_String::BeginsWith(const char *s) const {
    // Null is taken as an empty prefix, which matches every string.
    if (s == nullptr)
        return true;
    const char *a = GetCharPtr();
    for (int32_t i = 0;; ++i) {
        if (s[i] == 0)
            return true;
        if (i >= GetLength() || a[i] == 0 || a[i] != s[i])
            return false;
    }
}

uint32_t KV_String::Hash(CaseCompareType cc) const {
    // Use the same mode as in the comparison, or strings that compare equal may hash differently.
    return cc == CaseCompare_Sensitive ? Ref->Hash_CaseSensitive() : Ref->Hash_CaseInsensitive();
}

// --- substrings ---

KV_String KV_String::Left(int32_t n) const {
    // Only the upper end is clamped here. A negative n reaches the fragment's range check, which
    // reports it and yields an empty string; Right and Remainder behave the same way.
    return KV_String(KV_ReadOnlyStringFragment(*this, 0, n < GetLength() ? n : GetLength()));
}

KV_String KV_String::Right(int32_t n) const {
    const int32_t m = n < GetLength() ? n : GetLength();
    // For "abcdef" and 2, m is 2 and the fragment starts at 4, giving "ef".
    return KV_String(KV_ReadOnlyStringFragment(*this, GetLength() - m, m));
}

KV_String KV_String::Remainder(int32_t n) const {
    const int32_t start = n < GetLength() ? n : GetLength();
    return KV_String(KV_ReadOnlyStringFragment(*this, start, GetLength() - start));
}

bool operator==(const KV_String &a, const char *b) {
    if (b == nullptr)
        return false;
    const char *p = a.GetCharPtr();
    // Testing b[i] for zero first keeps the loop from reading past the end of b, and the final
    // test rejects a longer b.
    for (int32_t i = 0; i < a.GetLength(); ++i)
        if (b[i] == 0 || b[i] != p[i])
            return false;
    return b[a.GetLength()] == 0;
}

// --- free functions ---

KV_String KV_ToLower(const KV_String &s) {
    // Copies the characters into a separate body, so the conversion leaves s as it was.
    KV_String r(s.GetCharPtr(), s.GetLength());
    r.ToLower();
    return r;
}

KV_String KV_ToUpper(const KV_String &s) {
    KV_String r(s.GetCharPtr(), s.GetLength());
    r.ToUpper();
    return r;
}

KV_String KV_StripImp(const KV_String &s, int32_t strip, char c) {
    const int32_t length = s.GetLength();
    if (length == 0)
        return s;
    const char *p = s.GetCharPtr();
    // If neither end holds c there is nothing to strip, whichever sides were asked for, and no new
    // body has to be built from the characters.
    if (p[0] != c && p[length - 1] != c)
        return s;
    int32_t b = 0;
    if (strip & Strip_Leading)
        while (b < length && p[b] == c)
            ++b;
    int32_t e = length;
    if (strip & Strip_Trailing)
        while (e > b && p[e - 1] == c)
            --e;
    if (b == e)
        return KV_String();
    return KV_String(p + b, e - b);
}

KV_String KV_Strip(const KV_String &s, KV_StripType strip, char c) {
    return KV_StripImp(s, strip, c);
}

KV_String KV_Truncate(const KV_String &s, int32_t n) {
    return s.GetLength() <= n ? s : s.Left(n);
}

KV_String KV_Pad(const KV_String &s, int32_t desiredLength, KV_String::JustifyType justify, char c) {
    KV_String r(s);
    // Pad's helpers check for sharing before they write, so s is not padded along with r.
    r.Pad(desiredLength, justify, c);
    return r;
}

KV_String operator+(const KV_String &a, const char *b) {
    return KV_String(a.GetCharPtr(), a.GetLength(), b, b ? static_cast<int32_t>(std::strlen(b)) : 0);
}

KV_String operator+(const char *a, const KV_String &b) {
    return KV_String(a, a ? static_cast<int32_t>(std::strlen(a)) : 0, b.GetCharPtr(), b.GetLength());
}

KV_String operator+(const KV_String &a, const KV_String &b) {
    return KV_String(a.GetCharPtr(), a.GetLength(), b.GetCharPtr(), b.GetLength());
}

// --- fragments ---

namespace {
// Checks a fragment's range; an invalid one becomes the empty range at 0.
void CheckFragmentRange(const KV_String &str, int32_t &Start, int32_t &Len) {
    // The 64-bit sum can't overflow. An empty range right at the end is valid, which Remainder
    // needs when n reaches the length.
    const bool valid = (0 <= Start) and (0 <= Len) and (static_cast<int64_t>(Start) + Len <= str.GetLength());
    KV_AssertText(valid, "(0 <= Start) and (0 <= Len) and ((Start + Len) <= str.GetLength())", SourceFile);
    if (!valid) {
        Start = 0;
        Len = 0;
    }
}
} // namespace

KV_ReadOnlyStringFragment::KV_ReadOnlyStringFragment(const KV_String &str, int32_t start, int32_t length)
    : Str(&str), Begin(start), Length(length) {
    CheckFragmentRange(str, Begin, Length);
}

char KV_ReadOnlyStringFragment::operator[](int32_t i) const {
    if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(Length)) {
        KV_String_RaiseBoundCheckError();
        return 0;
    }
    // Goes through the string's own bound check as well, because the string may have become
    // shorter since the fragment was made.
    return (*Str)[Begin + i];
}

KV_StringFragment::KV_StringFragment(KV_String &str, int32_t start, int32_t length)
    : Str(&str), Begin(start), Length(length) {
    CheckFragmentRange(str, Begin, Length);
}

KV_StringFragment &KV_StringFragment::operator=(const KV_String &text) {
    // Replace clamps the range if the string has shrunk meanwhile. Begin and Length stay as they
    // were: after 3 characters are replaced by 5, the fragment still covers 3.
    Str->Replace(Begin, Length, text.GetCharPtr(), text.GetLength());
    return *this;
}

KV_StringFragment &KV_StringFragment::operator=(const char *text) {
    Str->Replace(Begin, Length, text);
    return *this;
}

char KV_StringFragment::operator[](int32_t i) const {
    if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(Length) || Begin + i >= Str->GetLength()) {
        KV_String_RaiseBoundCheckError();
        return 0;
    }
    // The cast selects the const overload, which returns a value and so doesn't split a shared
    // body just for reading.
    return static_cast<const KV_String &>(*Str)[Begin + i];
}

char &KV_StringFragment::operator[](int32_t i) {
    if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(Length) || Begin + i >= Str->GetLength()) {
        KV_String_RaiseBoundCheckError();
        BoundCheckDummy = 0;
        return BoundCheckDummy;
    }
    return (*Str)[Begin + i];
}

bool operator==(const KV_ReadOnlyStringFragment &SF, const char *s) {
    KV_AssertText(s != nullptr, "C", SourceFile);
    // The string may have shrunk since the fragment was made, so the range is tested again before
    // a pointer into it is used.
    const bool inside = SF.Begin + SF.Length <= SF.Str->GetLength();
    KV_Assert(SF.Begin + SF.Length <= SF.Str->GetLength(), SourceFile);
    if (s == nullptr || !inside)
        return false;
    const char *p = SF.Str->GetCharPtr() + SF.Begin;
    for (int32_t i = 0; i < SF.Length; ++i)
        if (s[i] == 0 || s[i] != p[i])
            return false;
    return s[SF.Length] == 0;
}

bool operator==(const KV_ReadOnlyStringFragment &a, const KV_ReadOnlyStringFragment &b) {
    // The length test comes first, so memcmp gets one count that is right for both sides.
    return a.Length == b.Length && std::memcmp(a.GetCharPtr(), b.GetCharPtr(), a.Length) == 0;
}

bool operator==(const KV_ReadOnlyStringFragment &f, const KV_String &s) {
    return f.Length == s.GetLength() && std::memcmp(f.GetCharPtr(), s.GetCharPtr(), f.Length) == 0;
}

// --- case-insensitive string ---

bool KV_CaseInsensitiveString::BeginsWith(const KV_String &s) const {
    if (s.GetLength() > GetLength())
        return false;
    // Compares a temporary of equal length, so the result is zero only when all characters agree
    // apart from case.
    return Left(s.GetLength()).CompareTo(s, CaseCompare_Ignore) == 0;
}

bool KV_CaseInsensitiveString::EndsWith(const KV_String &s) const {
    if (s.GetLength() > GetLength())
        return false;
    return Right(s.GetLength()).CompareTo(s, CaseCompare_Ignore) == 0;
}

bool operator==(const KV_CaseInsensitiveString &a, const KV_CaseInsensitiveString &b) {
    return a.CompareTo(b, KV_String::CaseCompare_Ignore) == 0;
}
