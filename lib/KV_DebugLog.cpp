/*
 * Keeps a process-wide log whose text goes to memory and, once initialized, to a file, and writes
 * a block describing the program, machine and run. Text written to KV_Log passes through
 * DebugStreamSink to one sink reference, whose Put opens the file on demand, writes to it and then
 * extends the in-memory copy. KV_InitializeDebuggingSupport arms the file and installs the failure
 * handlers, and KV_DeinitializeDebuggingSupport takes both down again. A pointer and a flag, set
 * when the sink reference is made and cleared when it is destroyed, tell the accessors whether the
 * log exists.
 */
#include "KV_DebugLog.h"

#include "KVLOW_WINBASE.h"
#include "KVLOW_WINGDI.h"
#include "KVLOW_WINUSER.h"
#include "KVPORT_OperatingSystem.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_DesktopFolders.h"
#include "KV_DeveloperTest.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"
#include "KV_FileStreamSink.h"
#include "KV_FileUtils.h"
#include "KV_InitializationService.h"
#include "KV_Math.h"
#include "KV_ProgramFileName.h"
#include "KV_ToString.h"

#include <exception>
#include <string>
#include <w32_cp1252.h>
#include <w32_gdi_functions.h>
#include <w32_kernel.h>

namespace {

const char *const SourceFile = "lib/KV_DebugLog";

// This pointer and the flag below start from constants, so they hold their values before any
// dynamic initializer runs. DebugStreamSink, built early, sets them, and no later initializer of
// this unit puts them back to null.
KV_DebugStreamSinkReference *DebugStreamSinkReferenceInstance = nullptr;
bool DebugStreamSinkReferenceValid = false;

KV_DebugStreamSinkReference *CreateDebugStreamSinkReference() {
    DebugStreamSinkReferenceInstance = new KV_DebugStreamSinkReference;
    DebugStreamSinkReferenceValid = true;
    return DebugStreamSinkReferenceInstance;
}

KV_String CompanyEmailAddress;
KV_FileName ContainingExecutableFileName;
KV_String AppName;
// The handler that std::set_terminate returned at initialization, kept so that deinitialization
// can put it back.
std::terminate_handler OrigSystemTerminateHandler = nullptr;

// Only the first NumRegisteredDebugDumpFuns entries are in use; they are filled from the front and
// not removed.
KV_Debug_DumpFunctionType DebugDumpFunTable[MaxNumDebugDumpFuns] = {};
int32_t NumRegisteredDebugDumpFuns = 0;

// Runs one step of the standard debug information; a failure loses the rest of that step only.
template <class F> void Guarded(F &&step) {
    try {
        step();
    } catch (...) {
    }
}

} // namespace

void (*KV_DebugStreamContentsUpdateNotificationFun)() = nullptr;
bool KV_Debug_CustomMathErrorHandling = false;

namespace {

const char LogIntro[] = "\nDebugging Log\n\n\n";
const char LogClosing[] = "\n\nEnd of Debugging Log\n\n";

// The log file is read by people with the system's tools: a name's double quote or backslash,
// held in the programs' text as a byte the code page leaves unassigned, is written as itself.
void PutInSystemSpelling(KV_StreamSink &sink, const void *data, int32_t count) {
    // The first scan looks for a byte that has a substitute. Text without one, the usual log line,
    // is passed on without being copied.
    const char *bytes = static_cast<const char *>(data);
    int32_t k = 0;
    while (k < count && !W32SI_NameLetterOfByte(static_cast<unsigned char>(bytes[k])))
        ++k;
    if (k == count) {
        sink.Put(data, count);
        return;
    }
    // The caller's bytes are const and also go unchanged into the in-memory copy, so the
    // substitution is made in a copy. Each byte is replaced by exactly one, which is why count
    // still holds for the result.
    std::string spelt(bytes, static_cast<size_t>(count));
    for (char &c : spelt)
        if (const char letter = W32SI_NameLetterOfByte(static_cast<unsigned char>(c)))
            c = letter;
    sink.Put(spelt.data(), count);
}

} // namespace

// Takes text for the file first and for memory second. The file is opened by the first non-empty
// put after logging was turned on; an empty put opens nothing and leaves Contents alone, but still
// reaches the file sink and the notification function.
void KV_DebugStreamSinkReference::Put(const void *data, int32_t count) {
    if (count > 0 && FileLoggingOn && LogFileName.IsNull())
        OpenLogFile();
    // Without an open file, FileSink is a null sink, so the same call serves before, during and
    // after file logging.
    PutInSystemSpelling(FileSink, data, count);
    if (count > 0)
        Contents.ReplaceWithNoShrinkage(Contents.GetLength(), 0, static_cast<const char *>(data), count);
    // Called last, so the function already finds the new text in Contents. A function that itself
    // writes to the log comes back into Put.
    if (KV_DebugStreamContentsUpdateNotificationFun)
        KV_DebugStreamContentsUpdateNotificationFun();
}

// Concerns the file alone, as the in-memory copy is complete after every Put.
void KV_DebugStreamSinkReference::Flush() {
    FileSink.Flush();
}

// Clears the shared pointer and flag, so code that runs late in the shutdown gets an empty text or
// a null pointer from the accessors instead of a destroyed object.
KV_DebugStreamSinkReference::~KV_DebugStreamSinkReference() {
    DebugStreamSinkReferenceValid = false;
    DebugStreamSinkReferenceInstance = nullptr;
}

void KV_DebugStreamSinkReference::OpenLogFile() {
    // Tried once: a state folder that cannot be written leaves the log without a file, and the
    // temporary folder is not used in its place.
    FileLoggingOn = false;
    // FileLoggingOn is already false here, so anything logged by the calls below goes to memory
    // and does not enter OpenLogFile a second time.
    try {
        // Without a known executable name there is nothing to name the log after, and the early
        // return leaves the run without a file for good, since the flag stays off.
        KV_FileName name = KV_GetContainingExecutableFileNameIfKnown().GetAbsolutePathName();
        if (name.IsNull())
            return;
        name.SetExtension("log");
        name.SetPath(KV_GetStateDirectory());
        FileSink = KV_CreateFileStreamSink(name.GetPathName(), 0);
        // Set only after the sink was created, so a name that is not null means that a file is
        // open; Put and TurnFileLoggingOff both rely on this.
        LogFileName = name;
        // Written straight to the file sink, since TurnFileLoggingOn has already added the intro
        // to Contents and Put would add it twice. The length leaves out the literal's closing null
        // byte.
        FileSink.Put(LogIntro, sizeof LogIntro - 1);
    } catch (...) {
        // Sink and name are reset together, also when the file was created but the intro could not
        // be written. Put then goes on with memory alone, and the caller that logged the line sees
        // no exception.
        FileSink = KV_StreamSink();
        LogFileName = KV_FileName();
    }
}

void KV_DebugStreamSinkReference::TurnFileLoggingOn() {
    // The file is made when the first line is written, so a run that logs nothing leaves none. The
    // state folder it goes to is made now, at the start, as the other users of that folder (the
    // recovery copies, the fatal-error reports, the kept model logs) have always found it.
    try {
        KV_GetStateDirectory();
    } catch (...) {
    }
    // Only arms the opening; the next non-empty Put does the work through OpenLogFile.
    FileLoggingOn = true;
    // Text logged before this point stays ahead of the intro in memory and is not copied to the
    // file, which begins with the intro.
    Contents.ReplaceWithNoShrinkage(Contents.GetLength(), 0, LogIntro, sizeof LogIntro - 1);
}

void KV_DebugStreamSinkReference::TurnFileLoggingOff() {
    // Cleared before the name is reset below, as an armed flag with a null name would make the
    // next Put open the file anew. If nothing was logged, no file is made at this late point
    // either.
    FileLoggingOn = false;
    if (!LogFileName.IsNull()) {
        // Goes through Put, so the closing text also ends the in-memory copy, but only in a run
        // that had a file.
        Put(LogClosing, sizeof LogClosing - 1);
        Flush();
    }
    FileSink = KV_StreamSink();
    LogFileName = KV_FileName();
}

// Built before the ordinary static initializers of other units, which may already write to it.
__attribute__((init_priority(150))) KV_StreamSink DebugStreamSink(CreateDebugStreamSinkReference());
// Has the same priority as DebugStreamSink, so the order of definition within this unit decides:
// the sink must stay above the formatter that is built on it.
__attribute__((init_priority(150))) KV_TextStreamFormatter KV_Log(DebugStreamSink);

KV_String KV_GetDebugStreamContents() {
    if (!DebugStreamSinkReferenceValid || DebugStreamSinkReferenceInstance == nullptr)
        return KV_String();
    return DebugStreamSinkReferenceInstance->Contents;
}

// The pointer is borrowed. It stops being valid when the sink reference is destroyed, so fetch it
// anew for each use during shutdown.
KV_DebugStreamSinkReference *KV_GetDebugStreamSinkReference() {
    return DebugStreamSinkReferenceValid ? DebugStreamSinkReferenceInstance : nullptr;
}

const KV_String &KV_Debug_GetCompanyEmailAddress() {
    return CompanyEmailAddress;
}
const KV_FileName &KV_Debug_GetContainingExecutableFileName() {
    return ContainingExecutableFileName;
}
const KV_String &KV_Debug_GetAppName() {
    return AppName;
}

// Must run once. A second call would store KV_TerminateCallback itself as the original handler,
// and deinitialization could then no longer restore the real one.
void KV_InitializeDebuggingSupport() {
    static int32_t CallCount = 0;
    ++CallCount;
    KV_Assert(CallCount == 1, SourceFile);
    if (DebugStreamSinkReferenceValid && DebugStreamSinkReferenceInstance)
        DebugStreamSinkReferenceInstance->TurnFileLoggingOn();
    KV_SetBadAssertAction(KV_BadAssertAction_FatalError);
    ::SetUnhandledExceptionFilter(&KV_UnhandledExceptionCallback);
    KV_Debug_CustomMathErrorHandling = true;
    OrigSystemTerminateHandler = std::set_terminate(&KV_TerminateCallback);
    // The three values are fetched in one guarded step, so a failure leaves the ones after it
    // empty while start-up goes on. AppName is derived from the file name and has to come after
    // it.
    Guarded([] {
        CompanyEmailAddress = KV_GetApplicationMetrics()->GetCompanyEmailAddress();
        ContainingExecutableFileName = KV_GetContainingExecutableFileNameIfKnown();
        AppName = ContainingExecutableFileName.GetBase();
    });
}

void KV_DeinitializeDebuggingSupport() {
    KV_SetBadAssertAction(KV_BadAssertAction_MessageBox);
    ::SetUnhandledExceptionFilter(nullptr);
    KV_Debug_CustomMathErrorHandling = false;
    std::set_terminate(OrigSystemTerminateHandler);
    // Comes last, so whatever is logged up to here still reaches the file. Later text goes to
    // memory only.
    if (DebugStreamSinkReferenceValid && DebugStreamSinkReferenceInstance)
        DebugStreamSinkReferenceInstance->TurnFileLoggingOff();
}

void KV_Debug_RegisterDumpFunction(KV_Debug_DumpFunctionType function) {
    // The test after the assertion keeps the write inside the table even where the assertion lets
    // the program go on; the function is then dropped. The same function registered twice is also
    // called twice.
    KV_Assert(NumRegisteredDebugDumpFuns < MaxNumDebugDumpFuns, SourceFile);
    if (NumRegisteredDebugDumpFuns >= MaxNumDebugDumpFuns)
        return;
    DebugDumpFunTable[NumRegisteredDebugDumpFuns++] = function;
}

// The compiler that built the program, from its own predefined macros: the family ("Clang", or
// "GCC" for g++) and the pointer width, so a 64-bit clang build says "Clang64" as it always has.
KV_String KV_Debug_GetCompilerName() {
#if defined(__clang__)
// Asked before __GNUC__, because clang defines that macro too and would otherwise be reported as
// GCC.
#define KV_COMPILER_FAMILY "Clang"
#elif defined(__GNUC__)
#define KV_COMPILER_FAMILY "GCC"
#else
#define KV_COMPILER_FAMILY "Unknown"
#endif
#if defined(__LP64__) || defined(_WIN64)
// 64-bit Windows needs its own macro: long has 32 bits there, so __LP64__ is not defined.
#define KV_COMPILER_WIDTH "64"
#else
#define KV_COMPILER_WIDTH "32"
#endif
    // The two literals stand side by side and are joined into one at compile time, "Clang" and
    // "64" giving "Clang64".
    return KV_COMPILER_FAMILY KV_COMPILER_WIDTH;
#undef KV_COMPILER_FAMILY
#undef KV_COMPILER_WIDTH
}

namespace {

// Pixels per inch from a resolution and a physical size; a size of 0 or less counts as 1 mm.
int32_t CalculatedPixelsPerInch(int resolution, int millimetres) {
    // Dividing millimetres by 25.4 gives inches, and adding 0.5 before the cast rounds to the
    // nearest whole number. 1920 pixels over 508 mm are 20 inches, so 96.5 is cut to 96. Counting
    // a size of 0 as 1 mm avoids a division by zero.
    return static_cast<int32_t>(resolution / ((millimetres > 0 ? millimetres : 1) / 25.4) + 0.5);
}

// The display's resolution, physical size and pixel density, from a device context for it, and
// the work area the window system leaves to programs.
void WriteDisplayInformation(KV_TextStreamFormatter &f) {
    // The destructor releases the device context even when writing to the formatter throws, which
    // the guarded caller allows for.
    struct DisplayDC {
        HDC Handle = KVLOW_WINGDI::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        ~DisplayDC() { ::DeleteDC(Handle); }
    } dc;
    const int horzRes = KVLOW_WINGDI::GetDeviceCaps(dc.Handle, HORZRES);
    const int vertRes = KVLOW_WINGDI::GetDeviceCaps(dc.Handle, VERTRES);
    const int horzSize = KVLOW_WINGDI::GetDeviceCaps(dc.Handle, HORZSIZE);
    const int vertSize = KVLOW_WINGDI::GetDeviceCaps(dc.Handle, VERTSIZE);
    const int logPixelsX = KVLOW_WINGDI::GetDeviceCaps(dc.Handle, LOGPIXELSX);
    const int logPixelsY = KVLOW_WINGDI::GetDeviceCaps(dc.Handle, LOGPIXELSY);
    const int cxScreen = KVLOW_WINUSER::GetSystemMetrics(SM_CXSCREEN);
    const int cyScreen = KVLOW_WINUSER::GetSystemMetrics(SM_CYSCREEN);
    f << "    Screen HORZRES, VERTRES   = " << horzRes << ", " << vertRes << " px" << nl;
    // The extra line appears only where the two sources disagree on the screen's width or height.
    if (cxScreen != horzRes || cyScreen != vertRes)
        f << "    SM_CXSCREEN, SM_CYSCREEN    = " << cxScreen << ", " << cyScreen
          << " px    Note: != HORZRES, VERTRES" << nl;
    f << "    Screen HORZSIZE, VERTSIZE = " << horzSize << ", " << vertSize << " mm" << nl;
    f << "    Screen LOGPIXELSX, Y      = " << logPixelsX << ", " << logPixelsY << " px/inch" << nl;
    f << "    Screen Calculated PPI     = " << CalculatedPixelsPerInch(horzRes, horzSize) << ", "
      << CalculatedPixelsPerInch(vertRes, vertSize) << " px/inch" << nl;
    // Zeroed first, so the rectangle prints as zeros if the call does not fill it.
    RECT workArea{};
    KVLOW_WINUSER::SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    f << "    Workspace SPI_GETWORKAREA = (" << workArea.left << ", " << workArea.top << ") to ("
      << workArea.right << ", " << workArea.bottom << ") px" << nl;
    f << nl;
}

void WriteRectangle(KV_TextStreamFormatter &f, const RECT &r) {
    f << "left = " << r.left << "   top = " << r.top << "   right = " << r.right << "   bottom = " << r.bottom
      << " px" << nl;
}

// Carries the formatter into the callback and an exception back out. It lives on the stack of
// WriteMonitorsInformation, which is enough because EnumDisplayMonitors calls back before it
// returns.
struct MonitorEnumeration {
    KV_TextStreamFormatter *Formatter;
    std::exception_ptr Failure;
};

// Called for each display monitor. Nothing may leave a callback of the window system, so a
// failure is kept, the enumeration stopped, and the failure raised again once it has returned.
BOOL CALLBACK WriteMonitorInformation(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MonitorEnumeration &enumeration = *reinterpret_cast<MonitorEnumeration *>(data);
    try {
        KV_TextStreamFormatter &f = *enumeration.Formatter;
        MONITORINFOEXA info{};
        // Has to be set before the call: this size tells the system that the larger structure, the
        // one with the device name, was passed.
        info.cbSize = sizeof info;
        KVLOW_WINUSER::GetMonitorInfoA(monitor, reinterpret_cast<LPMONITORINFO>(&info));
        info.szDevice[CCHDEVICENAME - 1] = '\0';
        f << nl << "        Monitor " << info.szDevice;
        if (info.dwFlags & MONITORINFOF_PRIMARY)
            f << "  (primary)";
        f << nl;
        f << "            rcMonitor   ";
        WriteRectangle(f, info.rcMonitor);
        f << "            rcWork      ";
        WriteRectangle(f, info.rcWork);
        return TRUE;
    } catch (...) {
        enumeration.Failure = std::current_exception();
        return FALSE;
    }
}

// The number of monitors and, for each, its device name, whole rectangle and work area.
void WriteMonitorsInformation(KV_TextStreamFormatter &f) {
    f << "    Number of Monitors = " << KVLOW_WINUSER::GetSystemMetrics(SM_CMONITORS) << nl;
    MonitorEnumeration enumeration{&f, nullptr};
    KVLOW_WINUSER::EnumDisplayMonitors(nullptr, nullptr, &WriteMonitorInformation,
                                       reinterpret_cast<LPARAM>(&enumeration));
    if (enumeration.Failure)
        std::rethrow_exception(enumeration.Failure);
    f << nl;
}

} // namespace

// Writes each item in its own guarded step, so a value that cannot be had costs its own lines and
// the rest still follow. This matters because the block is also useful when the program is already
// failing. Lines written before a failure within a step remain.
void KV_Debug_DumpStandardDebugInformation(KV_TextStreamFormatter &f) {
    Guarded([&] { f << nl << "Execution Environment:" << nl << nl; });
    Guarded([&] {
        const KV_ApplicationMetrics *metrics = KV_GetApplicationMetrics();
        f << "    App Version         = " << metrics->GetAppName() << " " << metrics->GetAppVersion()
          << ", build " << metrics->GetAppBuildNumber() << nl;
    });
    Guarded([&] {
        f << "    Executable Filename = " << KV_GetContainingExecutableFileNameIfKnown() << nl << nl;
    });
    Guarded([&] {
        f << "    Local Date and Time = "
          << KV_PointInTime::GetCurrentLocal().Format("{DayOfWeek}, {Date}, {12HourTime}") << nl;
    });
    Guarded([&] {
        // Turns milliseconds into hours and flips the sign, as the bias is what must be added to
        // local time to reach UTC. A bias of 18,000,000 ms is 18,000 s and gives -5, hence GMT-5.
        const double hours = KV_GetCoordinatedUniversalTimeBias().GetAsMilliseconds() / 1000.0 / -3600.0;
        f << "    Local Time Offset   = "
          << "GMT" << KV_ToString(hours, "[ShowPlus=Yes]") << nl << nl;
    });
    Guarded([&] { f << "    Current Directory  = " << KV_FileUtils::GetCurrentDirectoryA() << nl; });
    Guarded([&] {
        f << "    App Home Directory = " << KV_GetApplicationMetrics()->GetHomeDirectory() << nl << nl;
    });
    Guarded([&] { f << "    Operating System = " << KVPORT_GetOperatingSystemName() << nl << nl; });
    Guarded([&] { WriteDisplayInformation(f); });
    Guarded([&] { WriteMonitorsInformation(f); });
    Guarded([&] {
        MEMORYSTATUSEX memory;
        // GlobalMemoryStatusEx fails unless the length is filled in beforehand; on failure the
        // whole memory section is left out.
        memory.dwLength = sizeof memory;
        if (!::GlobalMemoryStatusEx(&memory))
            return;
        f << "    Memory Load               = " << static_cast<uint32_t>(memory.dwMemoryLoad) << "%" << nl;
        f << "    Total Physical Memory     = " << KV_FormatByteCount(memory.ullTotalPhys) << nl;
        f << "    Available Physical Memory = " << KV_FormatByteCount(memory.ullAvailPhys) << nl;
        f << "    Total Page File           = " << KV_FormatByteCount(memory.ullTotalPageFile) << nl;
        f << "    Available Page File       = " << KV_FormatByteCount(memory.ullAvailPageFile) << nl;
        f << "    Total Virtual Memory      = " << KV_FormatByteCount(memory.ullTotalVirtual) << nl;
        f << "    Available Virtual Memory  = " << KV_FormatByteCount(memory.ullAvailVirtual) << nl;
        f << nl;
    });
    Guarded([&] { f << "    Process Id = " << static_cast<uint32_t>(::GetCurrentProcessId()) << nl << nl; });
    Guarded([&] {
        const uint32_t control = KV_GetFloatingPointControlWord();
        f << "    Floating Point Control Word = 0x" << KV_ToString(control, "h") << "   "
          << KV_GetFloatingPointControlWordMessage(control) << nl;
        const uint32_t status = KV_GetFloatingPointStatusWord();
        f << "    Floating Point Status Word  = 0x" << KV_ToString(status, "h") << "   "
          << KV_GetFloatingPointControlWordMessage(status) << nl << nl;
    });
    Guarded([&] { f << "    Compiler = " << KV_Debug_GetCompilerName() << nl << nl; });
    Guarded([&] {
        f << "    Execution Mode       = " << (KV_InDevelopmentMode() ? "Development" : "Deployment") << nl;
    });
    Guarded([&] { f << "    Service Mode         = " << KV_GetAreInServiceMode() << nl; });
    Guarded([&] {
        f << "    Initialization State = " << KV_InitializationService::GetMostRecentStageStarted() << " - "
          << KV_InitializationService::GetStageCurrentlyExecuting() << " - "
          << KV_InitializationService::GetMostRecentStageCompleted() << nl << nl;
    });
    Guarded([&] {
        f << "    Startup Time = "
          << KV_ToString(KV_InitializationService::GetStartupTimeInMicroseconds() / 1000.0, ".1,") << " ms"
          << nl << nl;
    });
    // The registered functions run last, in the order of registration, and one that throws does
    // not keep the next from running.
    for (int32_t i = 0; i < NumRegisteredDebugDumpFuns; ++i) {
        try {
            DebugDumpFunTable[i](f);
        } catch (...) {
            // Separates a broken-off section from what follows. It is guarded as well, since the
            // formatter itself may be what failed.
            Guarded([&] { f << nl << nl; });
        }
    }
}
