#pragma once
// Facilities the framework keeps for its developers: the scratch test function that a command-line
// option runs at start-up, a timer that measures a piece of code over a self-adjusting number of
// repetitions, forced failures of each kind the fatal-error machinery must survive, bit patterns
// of floating-point values as hexadecimal text, hex and escaped-text dumps of binary data, a
// one-value format manipulator, the library's identity and the development-mode switch. Nothing
// of the normal work depends on them except KV_InDevelopmentMode.

#include "KV_FileName.h"
#include "KV_Functor.h"
#include "KV_SetFormat.h"
#include "KV_String.h"
#include "KV_TextStreamFormatter.h"

#include <cstdint>

using KV_TimeCodeSegmentCallback = KV_Functor<void>;

enum KV_DebugErrorType : int32_t {
    KV_DebugError_AccessViolation = 0,
    KV_DebugError_DivideByZeroThenAssert = 1,
    KV_DebugError_Assert = 2,
    KV_DebugError_MathError = 3,
    KV_DebugError_Terminate = 4,
    KV_DebugError_OutOfMemory = 5,
    KV_DebugError_BadCast = 6,
};

enum KV_DebugFormatBinaryData_FormatType : int32_t {
    KV_DebugFormatBinaryData_HexDump = 0,
    KV_DebugFormatBinaryData_EscapedText = 1,
    KV_DebugFormatBinaryData_EscapedTextKeepingLineFeeds = 2,
};

// The developers' scratch test.
void KV_TestFunction(KV_TextStreamFormatter &f);
// Measures the callback: the repetitions double until they take at least 100 ms, then the
// statistics are written. An empty callback writes "Test" to the debug log instead.
void KV_TimeCodeSegment(KV_TextStreamFormatter &f, const KV_TimeCodeSegmentCallback &callback);

void KV_DebugCauseError(KV_DebugErrorType kind);
void KV_DebugBeep();
// Busy-waits on the system tick count.
void KV_DebugDelay(int64_t milliseconds);
// Microseconds since the previous call; 0 at the first.
int64_t KV_DebugTime();
[[noreturn]] void KV_DebugAbort();
[[noreturn]] void KV_DebugExit(int status);
int32_t KV_DebugPassthrough(int32_t value);
double KV_DebugPassthrough(double value);

// Writes the type text of the compiler's signature of KV_DebugDumpTypeHelper1<T> to the log.
void KV_DebugDumpTypeHelper2(const char *signature);
template <class T> void KV_DebugDumpTypeHelper1() {
    KV_DebugDumpTypeHelper2(__PRETTY_FUNCTION__);
}

// 16 lower-case hexadecimal digits (the high 32 bits first) and 8 for a float.
KV_String KV_DoubleToBinaryString(double value);
KV_String KV_FloatToBinaryString(float value);
double KV_BinaryStringToDouble(const KV_String &S);
float KV_BinaryStringToFloat(const KV_String &S);

KV_String KV_DebugFormatBinaryData(const KV_String &data, KV_DebugFormatBinaryData_FormatType type);
// Saves the formatted copy beside the file, under the given extension.
void KV_CreateDebugFormatCopyOfBinaryDataFile(const KV_FileName &RawBinaryDataFile,
                                              const KV_String &ExtensionOfDebugCopy,
                                              KV_DebugFormatBinaryData_FormatType type);

// A marker file beside the executable, its base name followed by "DevelopmentModeMarkerFile.txt";
// looked for once.
bool KV_InDevelopmentMode();

// Writes one value under a format spec that affects this value only.
template <class T> class KV_Put {
public:
    KV_Put(const T &value, const KV_String &spec) : Value(value), Spec(spec) {}
    void Apply(KV_TextStreamFormatter &f) const {
        f.PushState();
        f << KV_SetFormat(Spec) << Value;
        f.PopState();
    }

private:
    T Value;
    KV_String Spec;
};

template <class T> KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_Put<T> &put) {
    put.Apply(f);
    return f;
}

class KV_LibraryInfo {
public:
    static float GetVersionNumber() { return 3.0f; }
    static KV_String GetVersion() { return "3.0"; }
    static int32_t GetBuildNumber() { return 1613; }
    static KV_String GetName() { return "KVLib C++ Application Framework"; }
};
