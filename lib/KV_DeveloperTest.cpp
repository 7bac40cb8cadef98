/*
 * Gives developers tools to time code, provoke failures and show raw data as text, and tells
 * whether the program runs in development mode. At start-up a registered callback runs
 * KV_TestFunction if its command-line flag is present, then leaves by an exception. The timer
 * repeats a callback through RunTestLoop until the time is long enough to measure. The conversions
 * between floating-point values and hexadecimal text share HexWords and ReadHexWords, and the file
 * dump passes its data through KV_DebugFormatBinaryData. The functions are otherwise independent;
 * KV_DebugTime and KV_InDevelopmentMode keep state between calls.
 */
#include "KV_DeveloperTest.h"

#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_CommandLine.h"
#include "KV_DateAndTime.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_InitializationService.h"
#include "KV_Math.h"
#include "KV_ProgramFileName.h"
#include "KV_StackTrace.h"
#include "KV_StreamSink.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <typeinfo>
#include <w32_sound.h>

namespace {

constexpr char SourceFile[] = "lib/KV_DeveloperTest";

KV_SimpleFlagCommandLineElement AutomaticallyRunTestFunctionAndExit("RunTestFunctionAndExit", false);

// The service calls this with a stage, and only the completed one counts, so the test finds the
// framework initialized. The exception at the end keeps the callback from returning normally once
// the test has run.
void KV_TestFunctionInitialize(KV_InitializationService::StageType stage) {
    if (stage != KV_InitializationService::Stage_InitializeComplete ||
        !AutomaticallyRunTestFunctionAndExit.WasPresent())
        return;
    KV_TRACE("void AutomaticallyRunTestFunctionAtAppStartup()");
    KV_TestFunction(KV_Log);
    throw KV_CancelCurrentOperationException();
}

// The constructor of the global object registers the callback during static initialization. The
// flag element is defined above it in the same source, so it is constructed first.
struct RegisterTestFunction {
    RegisterTestFunction() { KV_InitializationService::Register(&KV_TestFunctionInitialize); }
} TheTestFunctionRegistration;

// Returns milliseconds. The test for an empty callback is inside the loop, so its small cost is
// part of the time measured.
double RunTestLoop(const KV_TimeCodeSegmentCallback &callback, int64_t n) {
    KV_Stopwatch stopwatch;
    for (int64_t i = 0; i < n; ++i) {
        if (callback.IsEmpty())
            KV_Log << "Test" << nl;
        else
            callback();
    }
    return static_cast<double>(stopwatch.Read().GetAsMilliseconds());
}

// Grouping is switched off again at once, or the numbers written next would be grouped too.
void WriteGrouped(KV_TextStreamFormatter &f, int64_t n) {
    f << KV_TextFormatterAttributeType_GroupSize(3) << static_cast<long long>(n)
      << KV_TextFormatterAttributeType_GroupSize(0);
}

// Callers of a noexcept function that throws get the terminate handler; the indirection keeps
// the compiler from rejecting the obvious throw.
void ThrowAnInt() {
    throw 1;
}
void (*volatile ThrowAnIntFunction)() = &ThrowAnInt;
void CallThrowingFunctionWithoutExceptions() noexcept {
    ThrowAnIntFunction();
}

} // namespace

void KV_TestFunction(KV_TextStreamFormatter &f) {
    f << nl << nl << nl << "Entering MainTestFunction" << nl << nl;
    f << nl << nl << nl << "Leaving MainTestFunction" << nl << nl;
}

// The callback runs far more often than the count reported, so it must bear repetition. If one
// call takes 1 ms, the rounds of 1, 2, 4 and so on up to 128 make 255 calls, the first total above
// 99 ms comes at 128, and the final measurement adds 128 more. The format settings made here stay
// in f afterwards.
void KV_TimeCodeSegment(KV_TextStreamFormatter &f, const KV_TimeCodeSegmentCallback &callback) {
    KV_TRACE("void KV_TimeCodeSegment(KV_TextStreamFormatter&, const KV_TimeCodeSegmentCallback&)");
    f.ResetState();
    f << KV_TextFormatterAttributeType_Width(10) << KV_TextFormatterAttributeType_ExponentSymbol(" x 10^");
    int64_t n = 1;
    double t = 0;
    for (;; n *= 2) {
        f << "Performing ";
        WriteGrouped(f, n);
        f << " test code iterations";
        t = RunTestLoop(callback, n);
        f << ", total time = " << t / 1000 << nl;
        if (t > 99)
            break;
    }
    // The statistics come from a fresh run at the final count, after the earlier rounds have
    // warmed things up. When a single call was already long enough, its time is used and the
    // callback is not run again.
    if (n >= 2)
        t = RunTestLoop(callback, n);
    // This is the reading of a stopwatch just started, so it covers the clock alone; the cost of
    // the loop and of calling through the functor stays in the work time.
    const double overhead = static_cast<double>(KV_Stopwatch().Read().GetAsMilliseconds());
    const double work = t - overhead;
    f << nl << nl << "               Timing Test Statistics" << nl << nl;
    f << "Total number of iterations : " << KV_TextFormatterAttributeType_Width(0);
    WriteGrouped(f, n);
    f << nl << nl;
    f << KV_TextFormatterAttributeType_GroupSize(0) << KV_SetNumDigitsPastDecimalPoint(3)
      << KV_TextFormatterAttributeType_Width(6);
    f << "Total test time : " << t / 1000 << " sec." << nl;
    f << "Overhead time   : " << overhead / 1000 << " sec." << nl;
    f << "Work time       : " << work / 1000 << " sec." << nl;
    f << KV_TextFormatterAttributeType_ShowExponent(2) << KV_TextFormatterAttributeType_Precision(4);
    // Times are held in milliseconds and written in seconds: 128 ms of work over 128 iterations
    // gives 0.001 sec. here and a frequency of 1000 Hz below.
    f << "Time per iteration : " << work / static_cast<double>(n) / 1000 << " sec." << nl << nl;
    f << KV_TextFormatterAttributeType_Width(0) << KV_SetFormat("#3,");
    // A work time below the clock's resolution would divide by zero, which traps under the
    // framework's floating-point context.
    const double frequency = work > 0 ? static_cast<double>(n) / (work / 1000) : 0;
    f << "Frequency : " << KV_ToString(frequency, ",-E-") << " Hz." << nl << nl;
}

// KV_DebugError_Assert has no case of its own and reaches the default, which fails an assertion as
// it asks. The breaks matter only where the failure provoked lets the program go on.
void KV_DebugCauseError(KV_DebugErrorType kind) {
    KV_TRACE("void KV_DebugCauseError(KV_DebugErrorType)");
    switch (kind) {
    case KV_DebugError_AccessViolation: {
        // The pointer itself is volatile, so the compiler may not assume that it is still null and
        // treat the store specially.
        char *volatile address = nullptr;
        *address = 'x';
        KV_Log << *address;
        break;
    }
    case KV_DebugError_DivideByZeroThenAssert: {
        // Being volatile, the divisor is read at run time and the division cannot be folded away.
        // Where floating-point traps are on, the division stops the program; otherwise the
        // quotient is logged and the assertion follows.
        volatile double zero = 0.0;
        const double D1 = 1.0 / zero;
        KV_Log << "D1 = " << D1;
        KV_AssertFailed("false", SourceFile);
        break;
    }
    case KV_DebugError_MathError: {
        // If this call returns, the square root of a negative number below is a second way to the
        // same kind of error.
        KV_Math_RaiseSqrtError();
        volatile double minusOne = -1.0;
        KV_Log << std::sqrt(minusOne);
        break;
    }
    case KV_DebugError_Terminate:
        CallThrowingFunctionWithoutExceptions();
        break;
    case KV_DebugError_OutOfMemory: {
        // The size is 2 to the power 40 bytes, one tebibyte. If the system grants even that, the
        // block is released and the function returns normally.
        volatile size_t size = size_t{0x10000000000};
        char *block = new char[size];
        delete[] block;
        break;
    }
    case KV_DebugError_BadCast: {
        KV_Exception exception{KV_String(), KV_String()};
        // A failed dynamic_cast to a reference type throws std::bad_cast, whereas one to a pointer
        // type would only give null.
        KV_Exception &reference = exception;
        (void)dynamic_cast<KV_StreamSinkReference &>(reference);
        break;
    }
    default:
        KV_AssertFailed("false", SourceFile);
    }
}

void KV_DebugBeep() {
    ::MessageBeep(0xFFFFFFFF);
}

void KV_DebugDelay(int64_t milliseconds) {
    // The loop body is empty because the condition does the waiting; the thread keeps its
    // processor busy throughout.
    const KV_TimeIntervalTest interval{KV_ElapsedTime(milliseconds)};
    while (!interval.HasIntervalElapsed()) {
    }
}

int64_t KV_DebugTime() {
    // The statics are shared by all callers, so the result counts from the latest call made
    // anywhere. Calls at 5000 and 5300 microseconds return 0 and 300.
    static bool First = true;
    static int64_t Previous = 0;
    const int64_t now = KV_GetPreciseTickCountInMicroseconds();
    const int64_t result = First ? 0 : now - Previous;
    First = false;
    Previous = now;
    return result;
}

// Unlike KV_DebugExit, this runs neither the destructors of static objects nor the atexit
// handlers.
void KV_DebugAbort() {
    std::abort();
}

void KV_DebugExit(int status) {
    std::exit(status);
}

int32_t KV_DebugPassthrough(int32_t value) {
    return value;
}

double KV_DebugPassthrough(double value) {
    return value;
}

// Cuts the type out of the text between prefix and suffix: "void KV_DebugDumpTypeHelper1() [with T
// = int]" writes "int". The prefixes spell out the template's name and its parameter T, so they
// must be changed along with either.
void KV_DebugDumpTypeHelper2(const char *signature) {
    // The compilers spell the template argument differently.
#if defined(__clang__)
    const KV_String PrefixText("void KV_DebugDumpTypeHelper1() [T = ");
#else
    const KV_String PrefixText("void KV_DebugDumpTypeHelper1() [with T = ");
#endif
    const KV_String SuffixText("]");
    const KV_String S2(signature);
    KV_Assert(S2.BeginsWith(PrefixText), SourceFile);
    KV_Assert(S2.EndsWith(SuffixText), SourceFile);
    if (!S2.BeginsWith(PrefixText) || !S2.EndsWith(SuffixText))
        return;
    KV_Log << KV_String(S2.GetCharPtr() + PrefixText.GetLength(),
                        S2.GetLength() - PrefixText.GetLength() - SuffixText.GetLength())
           << nl;
}

namespace {

// The width and zero padding hold for each word, so small values keep their leading zeros and the
// words can be joined without separators: 0x3ff00000 and 0 give "3ff0000000000000", the double
// 1.0.
KV_String HexWords(const uint32_t *words, int count) {
    KV_StringStream s;
    s << KV_TextFormatterAttributeType_Base(16) << KV_TextFormatterAttributeType_PadChar('0')
      << KV_TextFormatterAttributeType_Width(8);
    for (int i = 0; i < count; ++i)
        s << static_cast<unsigned int>(words[i]);
    return s;
}

// Reads 8 characters for each word without looking at the length, so the caller must make sure
// that S holds 8 * count of them. After a failure the words may be partly filled and must not be
// used.
bool ReadHexWords(const KV_String &S, uint32_t *words, int count) {
    for (int i = 0; i < count; ++i) {
        bool error = false;
        words[i] = KV_StringSubs::HexStringToUInt32(S.GetCharPtr() + 8 * i, 8, error);
        if (error)
            return false;
    }
    return true;
}

} // namespace

KV_String KV_DoubleToBinaryString(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Splitting by shifts puts the high half first whatever the byte order of the machine.
    const uint32_t words[2] = {static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits)};
    return HexWords(words, 2);
}

KV_String KV_FloatToBinaryString(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return HexWords(&bits, 1);
}

// Text of the wrong length or with a character that is not a hexadecimal digit gives 0.0 if the
// assertion returns, which cannot be told from a real zero. KV_BinaryStringToFloat follows the
// same rule.
double KV_BinaryStringToDouble(const KV_String &S) {
    KV_Assert(S.GetLength() == 16, SourceFile);
    uint32_t words[2];
    if (S.GetLength() != 16 || !ReadHexWords(S, words, 2))
        return 0.0;
    const uint64_t bits = (uint64_t{words[0]} << 32) | words[1];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float KV_BinaryStringToFloat(const KV_String &S) {
    KV_Assert(S.GetLength() == 8, SourceFile);
    uint32_t bits;
    if (S.GetLength() != 8 || !ReadHexWords(S, &bits, 1))
        return 0.0f;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

namespace {

// Each line holds the offset, up to 16 bytes in groups of four, and the same bytes as characters.
// Empty data gives empty text.
KV_String HexDump(const KV_String &data) {
    KV_TRACE("KV_String DebugFormatBinaryDataAsHexDump(const KV_String&)");
    KV_StringStream text;
    const int32_t n = data.GetLength();
    for (int32_t i = 0; i < n; i += 16) {
        const int32_t end = i + 16 < n ? i + 16 : n;
        text << KV_ToString(i, "H[PadChar=0][Width=8]") << ": ";
        KV_String hex;
        KV_String chars;
        for (int32_t j = i; j < end; ++j) {
            const char c = data[j];
            // Without the cast, a byte from 0x80 up would be negative where char is signed and
            // would not fit two digits.
            hex += KV_ToString(static_cast<unsigned char>(c), "H[PadChar=0][Width=2]");
            chars += KVLOW_Char::HasClass(c, 0x2207) ? c : '\xB7';
            if ((j - i) % 4 == 3) {
                hex += ' ';
                chars += ' ';
            }
        }
        hex.ToUpper();
        // A full line has 32 digits and 4 blanks, 36 characters. A shorter last line is filled up
        // to that, so its characters start in the same column: 5 bytes take 11 characters and get
        // 25 blanks.
        hex.Pad(36, KV_String::Justify_Left, ' ');
        text << hex << chars << nl;
    }
    return text;
}

// Tab, carriage return and line feed appear by name and other bytes outside 32 to 126 by their
// hexadecimal value, all in angle brackets. A "<" in the data is copied as it is, so the result is
// for reading and cannot be reliably turned back.
KV_String EscapedText(const KV_String &data, bool keepLineFeeds) {
    KV_String text;
    for (int32_t i = 0; i < data.GetLength(); ++i) {
        const char c = data[i];
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\t' || c == '\r' || (c == '\n' && !keepLineFeeds))
            text += "<" + KVLOW_Char::GetCharName(c) + ">";
        else if (c == '\n')
            text += c;
        else if (u < 32 || u > 126)
            text += "<" + KV_ToString(u, "h") + ">";
        else
            text += c;
    }
    return text;
}

} // namespace

KV_String KV_DebugFormatBinaryData(const KV_String &data, KV_DebugFormatBinaryData_FormatType type) {
    switch (type) {
    case KV_DebugFormatBinaryData_HexDump:
        return HexDump(data);
    case KV_DebugFormatBinaryData_EscapedText:
        return EscapedText(data, false);
    case KV_DebugFormatBinaryData_EscapedTextKeepingLineFeeds:
        return EscapedText(data, true);
    }
    // Reached only by a value outside the enumeration, since each listed type returns above.
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

// The whole file and its formatted copy are held in memory together. The extension must differ
// from the file's own, or the copy would get the name of the source.
void KV_CreateDebugFormatCopyOfBinaryDataFile(const KV_FileName &RawBinaryDataFile,
                                              const KV_String &ExtensionOfDebugCopy,
                                              KV_DebugFormatBinaryData_FormatType type) {
    KV_TRACE("void KV_CreateDebugFormatCopyOfBinaryDataFile(const KV_FileName&, const KV_String&, "
             "KV_DebugFormatBinaryData_FormatType)");
    KV_TRACE_VARIABLE(RawBinaryDataFile);
    KV_TRACE_VARIABLE(ExtensionOfDebugCopy);
    const KV_String data = KV_LoadFileIntoString(RawBinaryDataFile.GetAbsolutePathName());
    const KV_String text = KV_DebugFormatBinaryData(data, type);
    KV_SaveStringAsFile(text, KV_SetExtension(RawBinaryDataFile, ExtensionOfDebugCopy).GetAbsolutePathName());
}

bool KV_InDevelopmentMode() {
    // The static's initializer runs at the first call only, so a marker file added or removed
    // later has no effect until the program is started again.
    static const bool InDevelopmentMode = [] {
        KV_TRACE("bool DetermineIfInDevelopmentMode()");
        // Asked by the error reports too, so the program's name is not asked for as a call that
        // may fail (and report, which would ask this again): without a name there is no marker.
        KV_FileName marker = KV_GetContainingExecutableFileNameIfKnown();
        if (marker.IsNull())
            return false;
        // The text is added to the base name, not put in its place: a program "tool" looks for
        // "toolDevelopmentModeMarkerFile.txt".
        marker.SetBase(marker.GetBase() + "DevelopmentModeMarkerFile");
        marker.SetExtension("txt");
        return KV_FileUtils::FileExists(marker);
    }();
    return InDevelopmentMode;
}
