#pragma once
// KV_TextStreamFormatter writes values as text into a stream sink. How a value is written (width,
// justification, padding, base, precision, exponent rules, grouping, boolean words) is governed by
// attributes held in a stack of attribute states that callers push and pop around a piece of
// output. Attribute types are registered at start-up in a small global table, so other units can
// add attributes of their own; code always refers to an attribute by its type's AttrKey.

#include "KV_StreamSink.h"
#include "KV_String.h"

#include <cstdint>

class KV_StreamFormatter {
public:
    KV_StreamFormatter() = default;
    explicit KV_StreamFormatter(const KV_StreamSink &sink) : Sink(sink) {}
    KV_StreamSink &GetSink() { return Sink; }
    const KV_StreamSink &GetSink() const { return Sink; }
    void Put(const void *data, int32_t count) { Sink.Put(data, count); }

protected:
    KV_StreamSink Sink;
};

using KV_AttributeIndexType = int16_t;
using KV_AttributeConstructFun = void (*)(void *destination, const void *source);
using KV_AttributeDestructFun = void (*)(void *value);
using KV_AttributeCopyFun = void (*)(void *destination, const void *source);

// Tag of the constructors that register an attribute type with its default value.
struct KV_AttrRegConstructorType {};

// Registers an attribute type and answers its key. At most 25 types exist in a program.
KV_AttributeIndexType KV_RegisterAttributeType(const void *defaultValue, int32_t typeSize,
                                               KV_AttributeConstructFun construct,
                                               KV_AttributeDestructFun destruct, KV_AttributeCopyFun copy);

class KV_TextStreamFormatter : public KV_StreamFormatter {
public:
    KV_TextStreamFormatter() = default;
    explicit KV_TextStreamFormatter(const KV_StreamSink &sink) : KV_StreamFormatter(sink) {}
    KV_TextStreamFormatter(const KV_TextStreamFormatter &rhs);
    KV_TextStreamFormatter &operator=(const KV_TextStreamFormatter &rhs);
    ~KV_TextStreamFormatter();

    // The current value of an attribute: the top state's entry, or the registered default.
    const void *GetAttribute(KV_AttributeIndexType key) const;
    void SetAttribute(KV_AttributeIndexType key, const void *value);
    template <class Attr> const decltype(Attr::Value) &Get() const {
        return *static_cast<const decltype(Attr::Value) *>(GetAttribute(Attr::AttrKey));
    }
    template <class Attr> void Set(const decltype(Attr::Value) &value) {
        SetAttribute(Attr::AttrKey, &value);
    }

    void PushState();
    // Pushes a copy of another formatter's top state onto this formatter.
    void PushState(const KV_TextStreamFormatter &other);
    void PopState();
    void SetStateToDefault();
    void ResetState();
    bool StateStackEmpty() const { return Attributes == nullptr; }

    KV_TextStreamFormatter &operator<<(const KV_String &s);
    KV_TextStreamFormatter &operator<<(const char *s);
    KV_TextStreamFormatter &operator<<(char c);
    KV_TextStreamFormatter &operator<<(signed char v);
    KV_TextStreamFormatter &operator<<(short v);
    KV_TextStreamFormatter &operator<<(int v);
    KV_TextStreamFormatter &operator<<(long v);
    KV_TextStreamFormatter &operator<<(long long v);
    KV_TextStreamFormatter &operator<<(unsigned char v);
    KV_TextStreamFormatter &operator<<(unsigned short v);
    KV_TextStreamFormatter &operator<<(unsigned int v);
    KV_TextStreamFormatter &operator<<(unsigned long v);
    KV_TextStreamFormatter &operator<<(unsigned long long v);
    KV_TextStreamFormatter &operator<<(double v);
    KV_TextStreamFormatter &operator<<(float v) { return *this << static_cast<double>(v); }
    KV_TextStreamFormatter &operator<<(bool v);
    KV_TextStreamFormatter &operator<<(const void *p);
    KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &(*manipulator)(KV_TextStreamFormatter &)) {
        return manipulator(*this);
    }

    // Writes a string padded to the current width by the current justification.
    void WriteString(const KV_String &s);
    // The number path: grouping (base 10 only), then width and padding.
    void ProcessTextNumber(const char *digits, bool nonDecimalBase);

private:
    unsigned char *Attributes = nullptr;

    void DestructAttributes();
    void WriteInteger(const char *digits, uint8_t base) { ProcessTextNumber(digits, base != 10); }
};

// Attribute types: each holds one value and has the key its registration gave it. Writing an
// attribute-type object into a formatter sets that attribute.
#define KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(NAME, TYPE)                                                      \
    class KV_TextFormatterAttributeType_##NAME {                                                             \
    public:                                                                                                  \
        KV_TextFormatterAttributeType_##NAME(KV_AttrRegConstructorType, const TYPE &defaultValue);           \
        explicit KV_TextFormatterAttributeType_##NAME(const TYPE &value) : Value(value) {}                   \
        TYPE Value;                                                                                          \
        static KV_AttributeIndexType AttrKey;                                                                \
    };                                                                                                       \
    extern KV_TextFormatterAttributeType_##NAME KV_TextFormatterAttribute_##NAME;                            \
    inline KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f,                                     \
                                              const KV_TextFormatterAttributeType_##NAME &a) {               \
        f.SetAttribute(KV_TextFormatterAttributeType_##NAME::AttrKey, &a.Value);                             \
        return f;                                                                                            \
    }

KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(Width, int32_t)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(Justification, int32_t)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(PadChar, char)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(Base, uint8_t)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(Precision, int32_t)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(PrecisionOrigin, int32_t)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(ExponentSymbol, KV_String)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(ShowExponent, int32_t)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(ExponentDigitsWidth, int32_t)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(ShowTrailingPoint, bool)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(PointSymbol, char)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(ShowTrailingZeros, bool)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(ShowPlus, bool)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(GroupSize, uint8_t)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(GroupSymbol, char)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(TrueSymbol, KV_String)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(FalseSymbol, KV_String)

// Manipulators.
KV_TextStreamFormatter &KV_Push(KV_TextStreamFormatter &f);
KV_TextStreamFormatter &KV_Pop(KV_TextStreamFormatter &f);
KV_TextStreamFormatter &KV_Reset(KV_TextStreamFormatter &f);
KV_TextStreamFormatter &KV_SetStateToDefault(KV_TextStreamFormatter &f);
KV_TextStreamFormatter &KV_Flush(KV_TextStreamFormatter &f);
// One line feed.
KV_TextStreamFormatter &nl(KV_TextStreamFormatter &f);
// Carriage return and line feed.
KV_TextStreamFormatter &crlf(KV_TextStreamFormatter &f);
