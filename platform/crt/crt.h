#pragma once
// The run-time library's number conversions and floating-point control, as the framework's
// formatters and numeric helpers expect them: integer-to-text in any base (two's complement at
// the type's width for negative values outside base 10), digit strings for doubles with a
// decimal-point position (_ecvt, _fcvt), and the abstract control and status words of the
// floating-point unit, mapped onto <fenv.h>. Widths: "long" here is 32 bits.

#include <cstdint>

// Integer to text. `buffer` must hold the longest result: 33 bytes for 32-bit values in base 2,
// 65 for 64-bit. The radix is 2 to 36; digits above 9 are lower-case letters. Returns buffer.
char *_itoa(int value, char *buffer, int radix);
char *_ltoa(int32_t value, char *buffer, int radix);
char *_i64toa(int64_t value, char *buffer, int radix);
char *_ultoa(uint32_t value, char *buffer, int radix);
char *_ui64toa(uint64_t value, char *buffer, int radix);

// Text to a 64-bit integer: leading white space, an optional sign, decimal digits; stops at the
// first other character; 0 when there are no digits; saturates on overflow.
int64_t _atoi64(const char *text);

// Digit strings of a double. _ecvt gives `count` significant digits (rounded to nearest);
// _fcvt gives the digits up to `count` places after the point. Neither string has a sign or a
// point: *decimalPoint is the number of digits before the point (negative when zeros follow
// the point first), *sign is nonzero for a negative value. Zero gives zeros with position 0;
// _fcvt of a value that rounds to zero at `count` places gives an empty string. The string
// lives in a per-thread buffer until the next call on the same thread. NaN and infinities
// give "NAN" and "INF" with position 0.
char *_ecvt(double value, int count, int *decimalPoint, int *sign);
char *_fcvt(double value, int count, int *decimalPoint, int *sign);

// The abstract floating-point control word.
inline constexpr unsigned int _MCW_EM = 0x0008001Fu; // exception masks
inline constexpr unsigned int _EM_INVALID = 0x00000010u;
inline constexpr unsigned int _EM_DENORMAL = 0x00080000u;
inline constexpr unsigned int _EM_ZERODIVIDE = 0x00000008u;
inline constexpr unsigned int _EM_OVERFLOW = 0x00000004u;
inline constexpr unsigned int _EM_UNDERFLOW = 0x00000002u;
inline constexpr unsigned int _EM_INEXACT = 0x00000001u;
inline constexpr unsigned int _MCW_RC = 0x00000300u; // rounding
inline constexpr unsigned int _RC_NEAR = 0x00000000u;
inline constexpr unsigned int _RC_DOWN = 0x00000100u;
inline constexpr unsigned int _RC_UP = 0x00000200u;
inline constexpr unsigned int _RC_CHOP = 0x00000300u;
inline constexpr unsigned int _MCW_PC = 0x00030000u; // precision
inline constexpr unsigned int _PC_64 = 0x00000000u;
inline constexpr unsigned int _PC_53 = 0x00010000u;
inline constexpr unsigned int _PC_24 = 0x00020000u;
inline constexpr unsigned int _MCW_IC = 0x00040000u; // infinity
inline constexpr unsigned int _IC_AFFINE = 0x00040000u;
inline constexpr unsigned int _IC_PROJECTIVE = 0x00000000u;

// The abstract status word.
inline constexpr unsigned int _SW_INEXACT = 0x00000001u;
inline constexpr unsigned int _SW_UNDERFLOW = 0x00000002u;
inline constexpr unsigned int _SW_OVERFLOW = 0x00000004u;
inline constexpr unsigned int _SW_ZERODIVIDE = 0x00000008u;
inline constexpr unsigned int _SW_INVALID = 0x00000010u;
inline constexpr unsigned int _SW_DENORMAL = 0x00080000u;

// Sets the bits of the control word selected by `mask` to those of `newValue` and returns the
// resulting word (mask 0 only reads it). An unmasked exception (its _EM_ bit clear) traps: the
// operation raises SIGFPE. Rounding maps onto the unit's rounding mode; precision, infinity and
// denormal control are kept as set (the SSE unit computes doubles at 53 bits regardless).
unsigned int _control87(unsigned int newValue, unsigned int mask);

// The pending exception flags as a status word.
unsigned int _statusfp();

// Returns the pending flags and clears them.
unsigned int _clearfp();
