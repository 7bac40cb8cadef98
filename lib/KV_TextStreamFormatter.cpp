/*
 * Turns numbers, strings and booleans into text for a sink, following attributes looked up by key.
 * Each attribute state is one heap block of packed key and value entries, and blocks are linked
 * into a stack with the formatter pointing at the top one. A lookup scans only the top block and
 * then falls back to the registered default, so a push copies the entries it is to inherit.
 * Integers and plain decimals go through ProcessTextNumber for grouping and then WriteString for
 * padding, while exponent forms, words and KV_String values go to WriteString directly. Attributes
 * must be registered before they are read or set, because the table supplies the sizes and
 * functions needed to walk a block.
 */
#include "KV_TextStreamFormatter.h"

#include "KVLOW_Char.h"
#include "KV_Assert.h"

#include <cmath>
#include <crt.h>
#include <cstring>
#include <new>

namespace {

const char *const SourceFile = "lib/KV_TextStreamFormatter";

// The limit is shared by the whole program; the formatter's own seventeen leave room for eight
// more.
constexpr int32_t MaxNumAttributes = 25;
// Bytes for entries in one block, including the padding between them and the closing key.
constexpr int32_t SpaceForAttributes = 255;
// Closes the entry list of a block and doubles as the key of a failed registration. Real keys
// count up from 0, so none can equal it.
constexpr KV_AttributeIndexType EndKey = -1;

struct AttributeRow {
    const void *DefaultValue;
    int32_t TypeSize;
    KV_AttributeConstructFun Construct;
    KV_AttributeDestructFun Destruct;
    KV_AttributeCopyFun Copy;
};

// Indexed by key. A block stores no sizes, so every walk over its entries relies on TypeSize here
// staying as it was when the entries were written.
AttributeRow AttributeTable[MaxNumAttributes] = {};
int32_t NumRegisteredAttributes = 0;

// A state block is the attribute space followed by the pointer to the state below. Entries are a
// 16-bit key and the value; values are placed at their natural alignment (by size) so that they
// can be read and built in place.
int32_t AlignUp(int32_t i, int32_t a) {
    return (i + a - 1) / a * a;
}
int32_t ValueAlignment(int32_t size) {
    return size >= 8 ? 8 : size >= 4 ? 4 : size >= 2 ? 2 : 1;
}

// The block starts as a valid empty list, but its link is not set: each caller must call
// SetNextState before the block is used as a state.
unsigned char *AllocateState() {
    unsigned char *block = static_cast<unsigned char *>(::operator new(SpaceForAttributes + sizeof(void *)));
    std::memcpy(block, &EndKey, sizeof EndKey);
    return block;
}

unsigned char *NextState(const unsigned char *block) {
    unsigned char *next;
    // The link sits at offset 255, which is not aligned for a pointer, so it is moved with memcpy
    // instead of being read through a cast.
    std::memcpy(&next, block + SpaceForAttributes, sizeof next);
    return next;
}

void SetNextState(unsigned char *block, unsigned char *next) {
    std::memcpy(block + SpaceForAttributes, &next, sizeof next);
}

KV_AttributeIndexType KeyAt(const unsigned char *block, int32_t index) {
    KV_AttributeIndexType key;
    std::memcpy(&key, block + index, sizeof key);
    return key;
}

void SetKeyAt(unsigned char *block, int32_t index, KV_AttributeIndexType key) {
    std::memcpy(block + index, &key, sizeof key);
}

// Offset of the value whose key is at index. For a 4-byte value with its key at 0, the key ends at
// 2 and the value starts at 4; a 1-byte value would start at 2.
int32_t ValueIndex(int32_t index, KV_AttributeIndexType key) {
    return AlignUp(index + int32_t(sizeof(KV_AttributeIndexType)),
                   ValueAlignment(AttributeTable[key].TypeSize));
}

// Offset of the following key, rounded up to an even number. A 4-byte value with its key at 0 ends
// at 8, so the next key is at 8; a 1-byte value ends at 3, so the next key is at 4.
int32_t NextIndex(int32_t index, KV_AttributeIndexType key) {
    return AlignUp(ValueIndex(index, key) + AttributeTable[key].TypeSize,
                   int32_t(sizeof(KV_AttributeIndexType)));
}

// Copies the entries of one attribute space into an empty one, then writes the terminator.
void CopyAttributes(const unsigned char *source, unsigned char *destination) {
    // One index serves both blocks: offsets depend only on the order of keys and their sizes, so
    // the copy has the same layout as the source and must fit.
    int32_t index = 0;
    for (KV_AttributeIndexType key; (key = KeyAt(source, index)) != EndKey; index = NextIndex(index, key)) {
        SetKeyAt(destination, index, key);
        AttributeTable[key].Construct(destination + ValueIndex(index, key), source + ValueIndex(index, key));
    }
    SetKeyAt(destination, index, EndKey);
}

// Plain values are copied bytewise; string values are handles copied with their count.
template <class T> void ConstructPlain(void *d, const void *s) {
    std::memcpy(d, s, sizeof(T));
}
void DestructPlain(void *) {}
template <class T> void CopyPlain(void *d, const void *s) {
    std::memcpy(d, s, sizeof(T));
}
void ConstructString(void *d, const void *s) {
    // The destination is raw block memory, so the string is built in place; assigning to it would
    // treat stray bytes as a live string.
    new (d) KV_String(*static_cast<const KV_String *>(s));
}
void DestructString(void *v) {
    static_cast<KV_String *>(v)->~KV_String();
}
// Used only where an entry already holds a live string, which the assignment replaces.
void CopyString(void *d, const void *s) {
    *static_cast<KV_String *>(d) = *static_cast<const KV_String *>(s);
}

// Picks the three table functions for a value type. The general case copies bytes and destroys
// nothing, so a type that owns something needs its own specialization, as KV_String has.
template <class T> struct AttributeFunctions {
    static constexpr KV_AttributeConstructFun Construct = ConstructPlain<T>;
    static constexpr KV_AttributeDestructFun Destruct = DestructPlain;
    static constexpr KV_AttributeCopyFun Copy = CopyPlain<T>;
};
template <> struct AttributeFunctions<KV_String> {
    static constexpr KV_AttributeConstructFun Construct = ConstructString;
    static constexpr KV_AttributeDestructFun Destruct = DestructString;
    static constexpr KV_AttributeCopyFun Copy = CopyString;
};

} // namespace

// The key is the row number. The table keeps the defaultValue pointer and not a copy, so the value
// must outlive every formatter that may read it. A full table yields EndKey, which GetAttribute
// and SetAttribute turn away.
KV_AttributeIndexType KV_RegisterAttributeType(const void *defaultValue, int32_t typeSize,
                                               KV_AttributeConstructFun construct,
                                               KV_AttributeDestructFun destruct, KV_AttributeCopyFun copy) {
    KV_Assert(NumRegisteredAttributes < MaxNumAttributes, SourceFile);
    if (NumRegisteredAttributes >= MaxNumAttributes)
        return EndKey;
    AttributeTable[NumRegisteredAttributes] = {defaultValue, typeSize, construct, destruct, copy};
    return static_cast<KV_AttributeIndexType>(NumRegisteredAttributes++);
}

// The seventeen attributes of the formatter, registered in this order before any other unit's
// static initialization runs, so that every formatter sees them.
#define KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(NAME, TYPE, DEFAULT)                                              \
    KV_AttributeIndexType KV_TextFormatterAttributeType_##NAME::AttrKey = EndKey;                            \
    KV_TextFormatterAttributeType_##NAME::KV_TextFormatterAttributeType_##NAME(KV_AttrRegConstructorType,    \
                                                                               const TYPE &defaultValue)     \
        : Value(defaultValue) {                                                                              \
        AttrKey =                                                                                            \
            KV_RegisterAttributeType(&Value, sizeof(TYPE), AttributeFunctions<TYPE>::Construct,              \
                                     AttributeFunctions<TYPE>::Destruct, AttributeFunctions<TYPE>::Copy);    \
    }                                                                                                        \
    __attribute__((init_priority(200)))                                                                      \
    KV_TextFormatterAttributeType_##NAME KV_TextFormatterAttribute_##NAME(KV_AttrRegConstructorType{},       \
                                                                          DEFAULT);

// Some values are codes. Justification: 0 right, 1 left, 2 center. PrecisionOrigin: 0 counts
// digits after the point, anything else counts significant digits. ShowExponent: 0 is exponent
// form, 1 is plain form, 2 chooses by magnitude.
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(Width, int32_t, 0)
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(Justification, int32_t, 0)
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(PadChar, char, ' ')
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(Base, uint8_t, 10)
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(Precision, int32_t, 6)
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(PrecisionOrigin, int32_t, 1)
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(ExponentSymbol, KV_String, KV_String("E"))
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(ShowExponent, int32_t, 2)
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(ExponentDigitsWidth, int32_t, 0)
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(ShowTrailingPoint, bool, false)
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(PointSymbol, char, '.')
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(ShowTrailingZeros, bool, false)
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(ShowPlus, bool, false)
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(GroupSize, uint8_t, 0)
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(GroupSymbol, char, ',')
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(TrueSymbol, KV_String, KV_String("True"))
KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE(FalseSymbol, KV_String, KV_String("False"))
#undef KV_DEFINE_TEXT_FORMATTER_ATTRIBUTE

// --- construction ---

KV_TextStreamFormatter::KV_TextStreamFormatter(const KV_TextStreamFormatter &rhs)
    : KV_StreamFormatter(rhs.Sink) {
    // Only the sink is taken over. A block has a single owner that deletes it, so states are not
    // shared; to carry attributes across, use PushState with the other formatter.
    KV_Assert(rhs.Attributes == nullptr, SourceFile);
}

KV_TextStreamFormatter &KV_TextStreamFormatter::operator=(const KV_TextStreamFormatter &rhs) {
    // Needed because ResetState below would otherwise throw away this formatter's own states on
    // self-assignment.
    if (this == &rhs)
        return *this;
    ResetState();
    KV_Assert(rhs.Attributes == nullptr, SourceFile);
    Sink = rhs.Sink;
    return *this;
}

KV_TextStreamFormatter::~KV_TextStreamFormatter() {
    ResetState();
}

// --- attribute state ---

const void *KV_TextStreamFormatter::GetAttribute(KV_AttributeIndexType key) const {
    if (key < 0 || key >= NumRegisteredAttributes)
        return nullptr;
    if (Attributes) {
        int32_t index = 0;
        for (KV_AttributeIndexType k; (k = KeyAt(Attributes, index)) != EndKey; index = NextIndex(index, k))
            if (k == key)
                return Attributes + ValueIndex(index, k);
    }
    return AttributeTable[key].DefaultValue;
}

void KV_TextStreamFormatter::SetAttribute(KV_AttributeIndexType key, const void *value) {
    if (key < 0 || key >= NumRegisteredAttributes)
        return;
    // Setting an attribute on an empty stack creates a state, which remains until it is popped or
    // reset. The formatter then no longer meets the empty-stack condition for being copied from.
    if (Attributes == nullptr)
        PushState();
    int32_t index = 0;
    for (KV_AttributeIndexType k; (k = KeyAt(Attributes, index)) != EndKey; index = NextIndex(index, k)) {
        if (k == key) {
            // The entry already holds a constructed value, so it is assigned; a new entry further
            // down is constructed instead.
            AttributeTable[key].Copy(Attributes + ValueIndex(index, k), value);
            return;
        }
    }
    // The scan stopped at the closing key, so index is where the new entry goes and next is where
    // the closing key moves.
    const int32_t next = NextIndex(index, key);
    // The closing key must also end within the space, or it would overwrite the link to the state
    // below. With next at 252 it ends at 254 and fits; at 254 it would end at 256 and the
    // attribute is left unset.
    const bool fits = next + int32_t(sizeof(KV_AttributeIndexType)) <= SpaceForAttributes;
    KV_AssertText(
        fits, "Index + AttributeTable [Key].TypeSize + sizeof (KV_AttributeIndexType) <= SpaceForAttributes",
        SourceFile);
    if (!fits)
        return;
    SetKeyAt(Attributes, index, key);
    AttributeTable[key].Construct(Attributes + ValueIndex(index, key), value);
    // The new entry took the place of the old closing key, so the list has to be closed again or
    // later walks would run on into unset bytes.
    SetKeyAt(Attributes, next, EndKey);
}

// The new state begins as a copy of the current one, so changes made in it vanish with the
// matching pop. On an empty stack it begins empty and its link is null.
void KV_TextStreamFormatter::PushState() {
    unsigned char *state = AllocateState();
    SetNextState(state, Attributes);
    if (Attributes)
        CopyAttributes(Attributes, state);
    Attributes = state;
}

void KV_TextStreamFormatter::PushState(const KV_TextStreamFormatter &other) {
    unsigned char *state = AllocateState();
    SetNextState(state, Attributes);
    // This formatter's own top state is not merged in: an attribute that the other's top state
    // lacks reads as its default until this state is popped.
    if (other.Attributes)
        CopyAttributes(other.Attributes, state);
    Attributes = state;
}

void KV_TextStreamFormatter::DestructAttributes() {
    KV_Assert(not StateStackEmpty(), SourceFile);
    if (Attributes == nullptr)
        return;
    int32_t index = 0;
    for (KV_AttributeIndexType k; (k = KeyAt(Attributes, index)) != EndKey; index = NextIndex(index, k))
        AttributeTable[k].Destruct(Attributes + ValueIndex(index, k));
    // Marks the block empty so that its destroyed values are not found or destroyed a second time.
    // The block itself stays linked and usable.
    SetKeyAt(Attributes, 0, EndKey);
}

void KV_TextStreamFormatter::PopState() {
    KV_Assert(not StateStackEmpty(), SourceFile);
    if (Attributes == nullptr)
        return;
    DestructAttributes();
    // The link lives inside the block, so it is read before the block is deleted.
    unsigned char *below = NextState(Attributes);
    ::operator delete(Attributes);
    Attributes = below;
}

// Clears only the top state and keeps the stack depth, so pushes and pops around it still match.
// The states below are untouched.
void KV_TextStreamFormatter::SetStateToDefault() {
    if (Attributes)
        DestructAttributes();
}

void KV_TextStreamFormatter::ResetState() {
    while (Attributes)
        PopState();
}

// --- output ---

void KV_TextStreamFormatter::WriteString(const KV_String &s) {
    const int32_t width = Get<KV_TextFormatterAttributeType_Width>();
    // Width is a minimum: longer text is written whole and not cut.
    if (s.GetLength() >= width) {
        Put(s.GetCharPtr(), s.GetLength());
        return;
    }
    KV_String::JustifyType justify;
    switch (Get<KV_TextFormatterAttributeType_Justification>()) {
    case 0:
        justify = KV_String::Justify_Right;
        break;
    case 1:
        justify = KV_String::Justify_Left;
        break;
    case 2:
        justify = KV_String::Justify_Center;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        justify = KV_String::Justify_Right;
        break;
    }
    const KV_String padded = KV_Pad(s, width, justify, Get<KV_TextFormatterAttributeType_PadChar>());
    Put(padded.GetCharPtr(), padded.GetLength());
}

void KV_TextStreamFormatter::ProcessTextNumber(const char *digits, bool nonDecimalBase) {
    const uint8_t groupSize = Get<KV_TextFormatterAttributeType_GroupSize>();
    const int32_t width = Get<KV_TextFormatterAttributeType_Width>();
    const int32_t length = static_cast<int32_t>(std::strlen(digits));
    // Without padding or grouping to do, the digits go out without building a string.
    if (length >= width && groupSize == 0) {
        Put(digits, length);
        return;
    }
    KV_String text(digits, length);
    if (groupSize != 0 && !nonDecimalBase) {
        const char groupSymbol = Get<KV_TextFormatterAttributeType_GroupSymbol>();
        // Grouping covers only the part before the point. Integer text normally has no point, so
        // the whole length is used.
        int32_t end = text.FindIndexOfFirstOccurrence(Get<KV_TextFormatterAttributeType_PointSymbol>());
        if (end == KV_NoMatch)
            end = text.GetLength();
        // Fewer than two characters before the point leave nothing to separate.
        if (end >= 2) {
            int32_t counted = 0;
            // Works from right to left, so an insertion at pos shifts only characters already
            // counted. With size 3, 1234567.5 becomes 1234,567.5 and then 1,234,567.5. The loop
            // ends at a sign, and the test of the character before pos keeps -123 from becoming
            // -,123.
            for (int32_t pos = end - 1; pos >= 0 && KVLOW_Char::IsLetterOrDigit(text[pos]); --pos) {
                ++counted;
                if (counted % groupSize == 0 && pos > 0 && KVLOW_Char::IsLetterOrDigit(text[pos - 1]))
                    text.Replace(pos, 0, &groupSymbol, 1);
            }
        }
    }
    // Padding comes after grouping so that the separators count towards the width.
    WriteString(text);
}

KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(const KV_String &s) {
    WriteString(s);
    return *this;
}

// Unlike a KV_String, a C string is written as it stands, without width or padding, and null
// writes nothing.
KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(const char *s) {
    if (s)
        Put(s, static_cast<int32_t>(std::strlen(s)));
    return *this;
}

// A plain char is a character and ignores the width, whereas signed char and unsigned char are
// written as numbers.
KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(char c) {
    Put(&c, 1);
    return *this;
}

KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(signed char v) {
    return *this << static_cast<int>(v);
}
KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(short v) {
    return *this << static_cast<int>(v);
}

KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(int v) {
    // Room for the longest result of a 64-bit conversion, base 2: 64 digits and the closing null.
    // The four integer conversions use the same size.
    char buffer[72];
    const uint8_t base = Get<KV_TextFormatterAttributeType_Base>();
    // The conversion gives a minus sign only in base 10; in other bases a negative value shows its
    // bit pattern, so -1 in base 16 is ffffffff.
    WriteInteger(_itoa(v, buffer, base), base);
    return *this;
}

KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(long v) {
    return *this << static_cast<long long>(v);
}

KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(long long v) {
    char buffer[72];
    const uint8_t base = Get<KV_TextFormatterAttributeType_Base>();
    WriteInteger(_i64toa(v, buffer, base), base);
    return *this;
}

KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(unsigned char v) {
    return *this << static_cast<unsigned int>(v);
}
KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(unsigned short v) {
    return *this << static_cast<unsigned int>(v);
}

KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(unsigned int v) {
    char buffer[72];
    const uint8_t base = Get<KV_TextFormatterAttributeType_Base>();
    WriteInteger(_ultoa(v, buffer, base), base);
    return *this;
}

KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(unsigned long v) {
    return *this << static_cast<unsigned long long>(v);
}

KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(unsigned long long v) {
    char buffer[72];
    const uint8_t base = Get<KV_TextFormatterAttributeType_Base>();
    WriteInteger(_ui64toa(v, buffer, base), base);
    return *this;
}

KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(bool v) {
    WriteString(v ? Get<KV_TextFormatterAttributeType_TrueSymbol>()
                  : Get<KV_TextFormatterAttributeType_FalseSymbol>());
    return *this;
}

KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(const void *p) {
    // Taken by value, because Get answers a reference to the stored attribute that the Set below
    // changes.
    const uint8_t oldBase = Get<KV_TextFormatterAttributeType_Base>();
    const uint8_t hex = 16;
    // Base 16 also turns grouping off, while width and padding still apply. No prefix is added, so
    // a null pointer is written as 0.
    Set<KV_TextFormatterAttributeType_Base>(hex);
    *this << static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p));
    Set<KV_TextFormatterAttributeType_Base>(oldBase);
    return *this;
}

KV_TextStreamFormatter &KV_TextStreamFormatter::operator<<(double value) {
    // NaN and infinities have no digits to convert and leave here, before the logarithm and digit
    // conversions. They are padded like other text.
    if (std::isnan(value)) {
        WriteString("NAN");
        return *this;
    }
    if (std::isinf(value)) {
        WriteString(value > 0 ? "+INF" : "-INF");
        return *this;
    }
    const int32_t P = Get<KV_TextFormatterAttributeType_Precision>();
    const int32_t origin = Get<KV_TextFormatterAttributeType_PrecisionOrigin>();
    bool exponentForm;
    switch (Get<KV_TextFormatterAttributeType_ShowExponent>()) {
    case 0:
        exponentForm = true;
        break;
    case 1:
        exponentForm = false;
        break;
    case 2: {
        // e is the number of digits before the point: 123 gives floor(2.09) + 1 = 3, and 0.00012
        // gives -3. Zero is handled apart because it has no logarithm.
        const int32_t e = value == 0 ? 0 : static_cast<int32_t>(std::floor(std::log10(std::fabs(value))) + 1);
        const int32_t M = P < 6 ? 6 : P;
        // With the default precision of 6, M is 6: 0.0012 (e = -2) and 123456 (e = 6) stay plain,
        // while 0.00012 (e = -3) and 1234567 (e = 7) take an exponent.
        exponentForm = e <= -(M / 2) || e > M;
        break;
    }
    default:
        KV_AssertFailed("false", SourceFile);
        exponentForm = false;
        break;
    }

    int d = 0;
    int sign = 0;
    const char *converted;
    // Yields digits without a point, and d as the point's position in them: 123.456 at precision 6
    // gives 123456 and d = 3. Exponent form with origin 0 asks for P + 1 digits, one before the
    // point and P after it.
    if (origin != 0)
        converted = _ecvt(value, P, &d, &sign);
    else if (exponentForm)
        converted = _ecvt(value, P + 1, &d, &sign);
    else
        converted = _fcvt(value, P, &d, &sign);
    // Copied at once, as the conversion functions return a shared buffer that a later call
    // overwrites.
    KV_String D(converted);
    // Counts the 0 as a digit before the point. Exponent form then shows d - 1 = 0 as the exponent
    // instead of -1.
    if (value == 0 && d == 0)
        d = 1;
    // The value rounded away to no digits. Limiting d to -P makes the zero filling below stop at P
    // places: with P = 2 and d = -3, trailing zeros give 0.00 and not 0.000.
    if (origin == 0 && D.IsEmpty() && d < 0)
        d = -P;

    const bool showTrailingZeros = Get<KV_TextFormatterAttributeType_ShowTrailingZeros>();
    const bool showTrailingPoint = Get<KV_TextFormatterAttributeType_ShowTrailingPoint>();
    const bool showPlus = Get<KV_TextFormatterAttributeType_ShowPlus>();
    const char point = Get<KV_TextFormatterAttributeType_PointSymbol>();

    if (exponentForm) {
        if (!showTrailingZeros) {
            int32_t n = D.GetLength();
            // Trims zeros that carry no information; a zero value loses all its digits here and
            // gets a single 0 back.
            while (n > 0 && D[n - 1] == '0')
                --n;
            D.SetLength(n);
            if (D.IsEmpty())
                D = "0";
        }
        if (showTrailingPoint || D.GetLength() >= 2)
            D.Replace(1, 0, &point, 1);
        KV_String X;
        {
            char buffer[24];
            // The digits are read as 0.ddd times ten to the d, and moving the point behind the
            // first digit lowers the exponent by one. 1234567 at precision 6 has digits 123457 and
            // d = 7, giving 1.23457E6.
            X = _itoa(d - 1, buffer, 10);
        }
        // The sign comes from comparing the value, so negative zero gets no minus.
        if (value < 0)
            D.Prepend("-");
        else if (showPlus)
            D.Prepend("+");
        const int32_t exponentDigitsWidth = Get<KV_TextFormatterAttributeType_ExponentDigitsWidth>();
        // A fixed exponent width also brings a plus sign, so that exponents of either sign line
        // up.
        if (d > 0 && (showPlus || exponentDigitsWidth > 0))
            X.Prepend("+");
        if (exponentDigitsWidth > 0) {
            // Zeros go between sign and digits, and the sign does not count towards the width:
            // with width 3, +6 becomes +006 and -4 becomes -004.
            const int32_t signLength = (X.GetLength() > 0 && (X[0] == '+' || X[0] == '-')) ? 1 : 0;
            const int32_t digits = X.GetLength() - signLength;
            if (digits < exponentDigitsWidth) {
                const KV_String zeros('0', exponentDigitsWidth - digits);
                X.Replace(signLength, 0, zeros.GetCharPtr(), zeros.GetLength());
            }
        }
        // Goes past ProcessTextNumber, so exponent forms are padded but not grouped.
        WriteString(D + Get<KV_TextFormatterAttributeType_ExponentSymbol>() + X);
        return *this;
    }

    // For values below 0.1, d is negative and that many zeros belong right after the point:
    // 0.00123 has d = -2, so 123 becomes 00123.
    if (d <= 0) {
        D.Prepend('0', -d);
        d = 0;
    } else if (d > D.GetLength()) {
        // The precision gave fewer digits than the integer part needs: 1234567 at precision 3 has
        // digits 123 and d = 7, and becomes 1230000.
        D.Append('0', d - D.GetLength());
    }
    if (!showTrailingZeros) {
        int32_t n = D.GetLength();
        // Stops at d so that zeros of the integer part stay: 100 has digits 100000 and d = 3, and
        // is cut to 100.
        while (n > d && D[n - 1] == '0')
            --n;
        D.SetLength(n);
    } else if (origin != 0) {
        // Here the precision is a total number of digits; in the branch below it counts only those
        // after the point.
        if (D.GetLength() < P)
            D.Append('0', P - D.GetLength());
    } else if (D.GetLength() < d + P) {
        D.Append('0', d + P - D.GetLength());
    }
    if (d == 0) {
        D = KV_String('0') + KV_String(point) + D;
        d = 1;
    } else if (d == D.GetLength()) {
        if (showTrailingPoint)
            D.Append(point, 1);
    } else {
        D.Replace(d, 0, &point, 1);
    }
    // With no digits left behind the point, 0. is shortened to 0 unless the trailing point was
    // asked for.
    if (!showTrailingPoint && D.GetLength() == 2 && D[0] == '0' && D[1] == point)
        D.SetLength(1);
    if (value < 0)
        D.Prepend("-");
    else if (showPlus)
        D.Prepend("+");
    // A double is written in decimal whatever the Base attribute says, so grouping is allowed.
    ProcessTextNumber(D.GetCharPtr(), false);
    return *this;
}

// --- manipulators ---

KV_TextStreamFormatter &KV_Push(KV_TextStreamFormatter &f) {
    // The manipulators return the formatter they were given, so they can stand within a chain of
    // << operators.
    f.PushState();
    return f;
}
KV_TextStreamFormatter &KV_Pop(KV_TextStreamFormatter &f) {
    // Needs a state on the stack, as PopState asserts; KV_Reset and KV_SetStateToDefault also
    // accept an empty one.
    f.PopState();
    return f;
}
KV_TextStreamFormatter &KV_Reset(KV_TextStreamFormatter &f) {
    f.ResetState();
    return f;
}
KV_TextStreamFormatter &KV_SetStateToDefault(KV_TextStreamFormatter &f) {
    f.SetStateToDefault();
    return f;
}
KV_TextStreamFormatter &KV_Flush(KV_TextStreamFormatter &f) {
    f.GetSink().Flush();
    return f;
}
KV_TextStreamFormatter &nl(KV_TextStreamFormatter &f) {
    // Line ends go straight to the sink, so a current width does not pad them.
    f.Put("\n", 1);
    return f;
}
KV_TextStreamFormatter &crlf(KV_TextStreamFormatter &f) {
    f.Put("\r\n", 2);
    return f;
}
