#pragma once
// Small services every Rivvel unit uses: the log channel (unit 6, the console until the log file is
// opened on it), the stop of a run on an error, and the fixed-column text helpers of the deck and the
// report (padding, trimming, upper-casing, columns, rounding).

#include <stdexcept>
#include <string>
#include <string_view>

#include "fortrt.h"

namespace rivvel {

// Unit numbers of the program's files.
constexpr fortrt::Unit LogUnit = fortrt::console_unit;
constexpr fortrt::Unit DeckUnit = 5;
constexpr fortrt::Unit GridUnit = 8;
constexpr fortrt::Unit MapUnit = 9;
constexpr fortrt::Unit NoiseUnit = 10;
constexpr fortrt::Unit EchoUnit = 11;

// Thrown to end the run: the message is already in the log; `text` goes to the console.
struct Stop {
    std::string text;
};

[[noreturn]] inline void StopRun(std::string text) {
    throw Stop{std::move(text)};
}

// Writes one record to the log exactly as given.
void LogRaw(std::string_view text);
// Writes one record indented by 5 blanks; an empty text gives a record of 5 blanks.
void Log(std::string_view text);
// An empty record.
void LogEmpty();

// Text helpers.
std::string Pad(std::string_view s, std::size_t n); // blank-padded or cut to n characters
std::string TrimRight(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string Upper(std::string_view s); // letters a to z only
// Left-justified, upper-cased, blank-padded to n (a name of blanks stays blanks).
std::string NormaliseName(std::string_view s, std::size_t n = 40);
// Columns a..b (1-based, inclusive) of a line, blank-padded past its end.
std::string Columns(std::string_view line, int a, int b);
// Nearest integer, halves away from zero, saturated to the int range.
int Nint(double v);
// Integer part (toward zero), saturated to the int range; NaN gives 0.
int Trunc(double v);
// Right-aligned fixed-point text of width w with d decimals; "*" x w when it does not fit.
std::string Fixed(double v, int w, int d);
// Right-aligned integer of width w; "*" x w when it does not fit.
std::string Int(long long v, int w);
// Integer of width w with leading zeros.
std::string IntZero(long long v, int w);
// Places text so that it starts at column col (1-based) of line, padding line with blanks.
void PutAt(std::string &line, int col, std::string_view text);
// Shortest decimal text of a value that keeps seven significant digits ("1000", "0.5", "1.5E+07").
std::string Minimal(double v);

} // namespace rivvel
