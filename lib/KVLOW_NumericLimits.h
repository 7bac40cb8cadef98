#pragma once
// Per-type numeric limits with printable type names, for messages that name a type and for code
// that needs the extreme finite values. `long` here is the framework's 32-bit integer.

#include <cstdint>
#include <limits>

template <class T> class KVLOW_NumericLimits;

#define KVLOW_NUMERIC_LIMITS_NAME(TYPE, NAME)                                                                \
    template <> class KVLOW_NumericLimits<TYPE> {                                                            \
    public:                                                                                                  \
        static const char *Name() { return NAME; }                                                           \
    };

KVLOW_NUMERIC_LIMITS_NAME(unsigned char, "unsigned char")
KVLOW_NUMERIC_LIMITS_NAME(signed char, "signed char")
KVLOW_NUMERIC_LIMITS_NAME(short, "short int")
KVLOW_NUMERIC_LIMITS_NAME(int, "int")
KVLOW_NUMERIC_LIMITS_NAME(unsigned short, "unsigned short int")
KVLOW_NUMERIC_LIMITS_NAME(unsigned int, "unsigned int")
#undef KVLOW_NUMERIC_LIMITS_NAME

// The framework's `long` and `unsigned long` are 32 bits wide, the same C++ types as int and
// unsigned int here; their names are reached through these two aliases.
struct KVLOW_Long {};
struct KVLOW_UnsignedLong {};
template <> class KVLOW_NumericLimits<KVLOW_Long> {
public:
    static const char *Name() { return "long int"; }
};
template <> class KVLOW_NumericLimits<KVLOW_UnsignedLong> {
public:
    static const char *Name() { return "unsigned long int"; }
};

template <> class KVLOW_NumericLimits<float> {
public:
    static const char *Name() { return "float"; }
    static float MinValue() { return -std::numeric_limits<float>::max(); }
    static float MaxValue() { return std::numeric_limits<float>::max(); }
    static float TinyValue() { return std::numeric_limits<float>::min(); }
    static float Epsilon() { return std::numeric_limits<float>::epsilon(); }
};

template <> class KVLOW_NumericLimits<double> {
public:
    static const char *Name() { return "double"; }
    static double MinValue() { return -std::numeric_limits<double>::max(); }
    static double MaxValue() { return std::numeric_limits<double>::max(); }
    static double TinyValue() { return std::numeric_limits<double>::min(); }
    static double Epsilon() { return std::numeric_limits<double>::epsilon(); }
};
