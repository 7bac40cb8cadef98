#pragma once
// Format specs: a short string that sets several text formatter attributes at once (digit count,
// base, width, padding, justification, grouping, exponent rules), written next to the value it
// formats, as in "H[PadChar=0][Width=8]" for eight hexadecimal digits or "2-e[width=9]" for two
// decimals in a field of nine. Writing one of these manipulators into a formatter applies it.

#include "KV_String.h"
#include "KV_TextStreamFormatter.h"

class KV_SetFormat {
public:
    explicit KV_SetFormat(const KV_String &spec) : Spec(spec) {}
    explicit KV_SetFormat(const char *spec) : Spec(spec) {}
    // Interprets the format code; a bracketed integer value that is not a number throws the conversion
    // error, leaving what was set before it in place.
    void Apply(KV_TextStreamFormatter &f) const;

private:
    KV_String Spec;
};

// Exactly `count` digits after the decimal point, never an exponent.
class KV_SetNumDigitsPastDecimalPoint {
public:
    explicit KV_SetNumDigitsPastDecimalPoint(int32_t count) : Count(count) {}
    void Apply(KV_TextStreamFormatter &f) const;

private:
    int32_t Count;
};

// At most `count` significant digits, an exponent as needed.
class KV_SetNumDigitsDisplayed {
public:
    explicit KV_SetNumDigitsDisplayed(int32_t count) : Count(count) {}
    void Apply(KV_TextStreamFormatter &f) const;

private:
    int32_t Count;
};

inline KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_SetFormat &m) {
    m.Apply(f);
    return f;
}
inline KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f,
                                          const KV_SetNumDigitsPastDecimalPoint &m) {
    m.Apply(f);
    return f;
}
inline KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_SetNumDigitsDisplayed &m) {
    m.Apply(f);
    return f;
}
