#pragma once
// A number as a person types it into a field: an optional sign, decimal digits with an optional
// point, and an optional decimal exponent, nothing before or after. The C library's conversion
// reads more than that ("nan", "inf", the hexadecimal "0x1A"), which a field must not take: "nan"
// passes every range check and reaches a file as a value no reader takes back.

#include "KV_String.h"

namespace KV_StringSubs {

// Whether the whole text is a number in that form.
bool IsDecimalNumberText(const KV_String &text);
// The number; every other text raises the "Cannot recognize number" that StringToDouble raises
// for "12abc". A number too large for a double reads as infinite, which a range check refuses.
double DecimalStringToDouble(const KV_String &text);

} // namespace KV_StringSubs
