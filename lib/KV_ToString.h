#pragma once
// Conversions between simple values and text. KV_ToString writes any simple value with the text
// formatter under an optional format spec. The KV_StringSubs text-to-number functions insist that
// the whole text is the number: they throw a KV_Exception naming the text and what was expected,
// or, in their flag forms, set the flag and answer a sentinel (-9999, or -9.9e29 for doubles).

#include "KV_String.h"

#include <cstdint>

KV_String KV_ToString(char value, const KV_String &format = KV_String());
KV_String KV_ToString(signed char value, const KV_String &format = KV_String());
KV_String KV_ToString(short value, const KV_String &format = KV_String());
KV_String KV_ToString(int value, const KV_String &format = KV_String());
KV_String KV_ToString(long value, const KV_String &format = KV_String());
KV_String KV_ToString(long long value, const KV_String &format = KV_String());
KV_String KV_ToString(unsigned char value, const KV_String &format = KV_String());
KV_String KV_ToString(unsigned short value, const KV_String &format = KV_String());
KV_String KV_ToString(unsigned int value, const KV_String &format = KV_String());
KV_String KV_ToString(unsigned long value, const KV_String &format = KV_String());
KV_String KV_ToString(unsigned long long value, const KV_String &format = KV_String());
KV_String KV_ToString(float value, const KV_String &format = KV_String());
KV_String KV_ToString(double value, const KV_String &format = KV_String());
KV_String KV_ToString(bool value, const KV_String &format = KV_String());
KV_String KV_ToString(const KV_String &value, const KV_String &format = KV_String());

namespace KV_StringSubs {

// The number base handed to strtol (the program uses 10 and 16).
using BaseType = int32_t;

constexpr int32_t IntegerConversionFailureValue = -9999;
constexpr double DoubleConversionFailureValue = -9.9e29;

int32_t StringToInt32(const char *text, int32_t n, BaseType base = 10);
int32_t StringToInt32(const char *text, int32_t n, bool &error, BaseType base = 10);
int32_t StringToInt32(const KV_String &text, BaseType base = 10);
int32_t StringToInt32(const KV_String &text, bool &error, BaseType base = 10);
// As the first form, but a value beyond the signed 32-bit range raises "Number out of range"
// instead of saturating: for readers of files, where such a value means damage.
int32_t StringToInt32WithoutSaturation(const char *text, int32_t n, BaseType base = 10);
int32_t StringToInt32WithoutSaturation(const KV_String &text, BaseType base = 10);
int64_t StringToInt64(const KV_String &text);
// As StringToInt64, but a value beyond the signed 64-bit range raises "Number out of range".
int64_t StringToInt64WithoutSaturation(const KV_String &text);
double StringToDouble(const char *text, int32_t n);
double StringToDouble(const char *text, int32_t n, bool &error);
double StringToDouble(const KV_String &text);
double StringToDouble(const KV_String &text, bool &error);
uint32_t HexStringToUInt32(const char *text, int32_t n, bool &error);
uint32_t HexStringToUInt32(const char *text, int32_t n);
uint32_t HexStringToUInt32(const KV_String &text);
uint64_t HexStringToUInt64(const KV_String &text);
void *StringToPointer(const KV_String &text);
KV_String PointerToString(const void *pointer);

} // namespace KV_StringSubs
