#include "KV_Process.h"

#include "KVLOW_SHELLAPI.h"
#include "KVLOW_WINBASE.h"
#include "KVLOW_WINUSER.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_RegularExpression.h"
#include "KV_StackTrace.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>
#include <w32_process.h>
#include <w32_user.h>

namespace {

const char *const SourceFile = "lib/KV_Process";

// Leaves a note on the trace stack for the duration of one step.
class StepNote {
public:
    explicit StepNote(const char *step) { Scope.Note("KV_Process", step); }

private:
    KV_StackTrace_Scope Scope;
};

// A time in milliseconds as the system's wait takes it: at least 0 and below INFINITE.
DWORD WaitMilliseconds(double milliseconds) {
    if (!(milliseconds > 0))
        return 0;
    if (milliseconds >= static_cast<double>(INFINITE - 1))
        return INFINITE - 1;
    return static_cast<DWORD>(milliseconds);
}

WORD TextColorBits(KV_ProcessStartupParameters::ColorType color) {
    switch (color) {
    case KV_ProcessStartupParameters::Color_Default:
        return 0;
    case KV_ProcessStartupParameters::Color_BrightWhite:
        return FOREGROUND_BLUE | FOREGROUND_GREEN | FOREGROUND_RED | FOREGROUND_INTENSITY;
    case KV_ProcessStartupParameters::Color_Blue:
        return FOREGROUND_BLUE;
    case KV_ProcessStartupParameters::Color_Green:
        return FOREGROUND_GREEN;
    case KV_ProcessStartupParameters::Color_Red:
        return FOREGROUND_RED;
    case KV_ProcessStartupParameters::Color_Grey:
        return FOREGROUND_INTENSITY;
    case KV_ProcessStartupParameters::Color_BrightBlue:
        return FOREGROUND_BLUE | FOREGROUND_INTENSITY;
    case KV_ProcessStartupParameters::Color_BrightGreen:
        return FOREGROUND_GREEN | FOREGROUND_INTENSITY;
    case KV_ProcessStartupParameters::Color_BrightRed:
        return FOREGROUND_RED | FOREGROUND_INTENSITY;
    case KV_ProcessStartupParameters::Color_LightGrey:
        return FOREGROUND_BLUE | FOREGROUND_GREEN | FOREGROUND_RED;
    }
    KV_AssertFailed("false", SourceFile);
    return 0;
}

// The background bits are the text bits four places up.
WORD BackgroundColorBits(KV_ProcessStartupParameters::ColorType color) {
    return static_cast<WORD>(TextColorBits(color) << 4);
}

WORD ShowCommand(KV_ProcessStartupParameters::WindowStateType state) {
    switch (state) {
    case KV_ProcessStartupParameters::WindowState_Normal:
        return SW_SHOWNORMAL;
    case KV_ProcessStartupParameters::WindowState_Maximized:
        return SW_SHOWMAXIMIZED;
    case KV_ProcessStartupParameters::WindowState_Minimized:
        return SW_SHOWMINIMIZED;
    case KV_ProcessStartupParameters::WindowState_MinimizedAndInactive:
        return SW_SHOWMINNOACTIVE;
    case KV_ProcessStartupParameters::WindowState_Hidden:
        return SW_HIDE;
    }
    KV_AssertFailed("false", SourceFile);
    return 0;
}

// The enumeration of the child's windows: WM_CLOSE to each window of the process.
struct TerminateHelperData {
    uint32_t ProcessId;
};

BOOL CALLBACK KV_ProcessTerminateHelperFun(HWND hWnd, LPARAM lParam) {
    const auto *data = reinterpret_cast<const TerminateHelperData *>(lParam);
    // A failure never crosses the system's enumeration: the report has been logged, and the child
    // is terminated anyway when it does not close.
    try {
        DWORD processId = 0;
        KVLOW_WINUSER::GetWindowThreadProcessId(hWnd, &processId);
        if (processId == data->ProcessId) {
            StepNote note("calling PostMessage");
            KVLOW_WINUSER::PostMessageA(hWnd, WM_CLOSE, 0, 0);
        }
    } catch (const KV_Exception &) {
    }
    return TRUE;
}

// Reads a window's title; long titles go through a heap buffer.
KV_String FindProcessFromWindowTitle_GetWindowTitle(HWND hWnd) {
    const int length = KVLOW_WINUSER::GetWindowTextLength_DoNotThrowException(hWnd);
    if (length <= 0)
        return KV_String();
    char stackBuffer[1024];
    std::unique_ptr<char[]> heapBuffer;
    char *buffer = stackBuffer;
    if (length >= 1023) {
        heapBuffer.reset(new char[static_cast<size_t>(length) + 2]);
        buffer = heapBuffer.get();
    }
    const int read = KVLOW_WINUSER::GetWindowTextA(hWnd, buffer, length + 2);
    return KV_String(buffer, read < 0 ? 0 : (read > length ? length : read));
}

struct FindHelperData {
    const KV_RegularExpression *Expression;
    KV_Process Found;
};

BOOL CALLBACK FindProcessFromWindowTitleHelperFun(HWND hWnd, LPARAM lParam) {
    auto *data = reinterpret_cast<FindHelperData *>(lParam);
    try {
        const KV_String title = FindProcessFromWindowTitle_GetWindowTitle(hWnd);
        if (!data->Expression->Match(title, 0, -1))
            return TRUE;
        DWORD processId = 0;
        KVLOW_WINUSER::GetWindowThreadProcessId(hWnd, &processId);
        StepNote note("calling OpenProcess");
        const HANDLE process = KVLOW_WINBASE::OpenProcess(
            SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, processId);
        if (process == nullptr)
            return TRUE;
        data->Found = KV_Process(new KV_ProcessReference(process, processId));
        return FALSE;
    } catch (const KV_Exception &) {
        // This window could not be examined; the next may.
        return TRUE;
    }
}

// A name without a scheme, a network path or a path, in a top-level domain of the web.
bool LooksLikeWebAddress(const KV_String &name) {
    if (name.Contains(":") || name.Contains("\\\\") || name.Contains("//"))
        return false;
    const KV_String lower = KV_ToLower(name);
    for (const char *domain : {".com", ".org", ".net", ".int", ".edu", ".gov", ".mil"})
        if (lower.Contains(domain))
            return true;
    return false;
}

void ShellOpen(const KV_String &document, const KV_String &parameters, const KV_String &directory, INT show) {
    KVLOW_SHELLAPI::ShellExecuteA(KVLOW_WIN_GetMainWindowHandle(), nullptr, document.GetCharPtr(),
                                  parameters.IsEmpty() ? nullptr : parameters.GetCharPtr(),
                                  directory.IsEmpty() ? nullptr : directory.GetCharPtr(), show);
}

} // namespace

// --- body and handle ---

KV_ProcessReference::~KV_ProcessReference() {
    KV_Assert(ReferenceCount == 0, SourceFile);
    if (ProcessHandle != nullptr) {
        StepNote note("calling CloseHandle");
        try {
            KVLOW_WINBASE::CloseHandle(ProcessHandle);
        } catch (const KV_Exception &) {
            // A handle that will not close is only a leak; a destructor must not throw.
        }
    }
    ProcessHandle = nullptr;
    ProcessId = 0;
}

KV_Process::KV_Process() : Body(new KV_ProcessReference(nullptr, 0)) {}

KV_Process::KV_Process(const KV_Process &other) : Body(other.Body) {
    ++Body->ReferenceCount;
}

KV_Process &KV_Process::operator=(const KV_Process &other) {
    // The reference is added first, so that assigning a handle to itself keeps the body.
    KV_ProcessReference *body = other.Body;
    ++body->ReferenceCount;
    Release();
    Body = body;
    return *this;
}

KV_Process::~KV_Process() {
    Release();
}

void KV_Process::Release() {
    KV_Assert(Body->ReferenceCount > 0, SourceFile);
    if (--Body->ReferenceCount == 0)
        delete Body;
    Body = nullptr;
}

bool KV_Process::operator==(const KV_Process &other) const {
    return Body->ProcessHandle == other.Body->ProcessHandle;
}

bool KV_Process::IsNull() const {
    return Body->ProcessHandle == nullptr;
}

int32_t KV_Process::ReadExitCode() const {
    StepNote note("calling GetExitCodeProcess");
    DWORD code = 0;
    KVLOW_WINBASE::GetExitCodeProcess(Body->ProcessHandle, &code);
    Body->ExitCode = static_cast<int32_t>(code);
    return Body->ExitCode;
}

bool KV_Process::IsProcessActive() const {
    KV_TRACE_FUNCTION();
    KV_Assert(not IsNull(), SourceFile);
    if (IsNull())
        return false;
    return ReadExitCode() == static_cast<int32_t>(STILL_ACTIVE);
}

int32_t KV_Process::WaitForExit(const KV_ProcessWaitCallbackType &Callback,
                                double PollingIntervalInSeconds) const {
    KV_TRACE_FUNCTION();
    KV_Assert(not IsNull(), SourceFile);
    if (IsNull())
        return 0;
    if (Callback.IsEmpty()) {
        StepNote note("calling WaitForSingleObject");
        KVLOW_WINBASE::WaitForSingleObject(Body->ProcessHandle, INFINITE);
    } else {
        DWORD slice = WaitMilliseconds(PollingIntervalInSeconds * 1000);
        if (slice < 1)
            slice = 1;
        try {
            for (;;) {
                {
                    StepNote note("calling callback");
                    Callback();
                }
                bool active;
                {
                    StepNote note("calling IsProcessActive");
                    active = IsProcessActive();
                }
                if (!active)
                    break;
                // Waiting on the process itself ends the slice as soon as the child ends, so that a
                // short child costs its own time and not a whole polling interval.
                StepNote note("calling WaitForSingleObject with the polling interval");
                KVLOW_WINBASE::WaitForSingleObject(Body->ProcessHandle, slice);
            }
        } catch (const KV_CancelCurrentOperationException &) {
            StepNote note("exception thrown");
            Terminate(10);
            throw;
        }
    }
    return ReadExitCode();
}

int32_t KV_Process::Terminate(double MillisecondsToClose) const {
    KV_TRACE_FUNCTION();
    KV_Assert(not IsNull(), SourceFile);
    if (IsNull())
        return 0;
    // A negative time would be an endless wait: it ends the child at once, as 0 does.
    const DWORD milliseconds = WaitMilliseconds(std::trunc(MillisecondsToClose));
    bool stillRunning = true;
    if (milliseconds != 0) {
        TerminateHelperData data{Body->ProcessId};
        {
            StepNote note("calling EnumWindows");
            KVLOW_WINUSER::EnumWindows(&KV_ProcessTerminateHelperFun, reinterpret_cast<LPARAM>(&data));
        }
        StepNote note("calling WaitForSingleObject");
        stillRunning = KVLOW_WINBASE::WaitForSingleObject(Body->ProcessHandle, milliseconds) == WAIT_TIMEOUT;
    }
    if (stillRunning) {
        StepNote note(milliseconds != 0 ? "calling TerminateProcess 2" : "calling TerminateProcess 1");
        try {
            KVLOW_WINBASE::TerminateProcess(Body->ProcessHandle, 1);
        } catch (const KV_Exception &) {
            // A child that ended on its own meanwhile keeps its own exit code.
            if (IsProcessActive())
                throw;
        }
    }
    return ReadExitCode();
}

// --- startup parameters ---

KV_ProcessStartupParameters::KV_ProcessStartupParameters()
    : InitialLocation(NotGiven, NotGiven), InitialSize(NotGiven, NotGiven),
      InitialCharSize(NotGiven, NotGiven), FirstColor(Color_Default), SecondColor(Color_Default),
      InitialWindowState(WindowState_Normal), InitialPriority(Priority_Normal) {}

KV_String KV_ProcessStartupParameters::WindowStateTypeToName(WindowStateType state) {
    switch (state) {
    case WindowState_Normal:
        return "Normal";
    case WindowState_Maximized:
        return "Maximized";
    case WindowState_Minimized:
        return "Minimized";
    case WindowState_MinimizedAndInactive:
        return "Minimized and Inactive";
    case WindowState_Hidden:
        return "Hidden";
    }
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

KV_String KV_ProcessStartupParameters::PriorityTypeToName(PriorityType priority) {
    switch (priority) {
    case Priority_Normal:
        return "Normal";
    case Priority_BelowNormal:
        return "Below Normal";
    }
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

const KV_ProcessStartupParameters &KV_ProcessStartupParameters::GetDefault() {
    static const KV_ProcessStartupParameters defaults;
    return defaults;
}

// --- starting ---

void KV_Process_MakeStartupInfo(const KV_ProcessStartupParameters &OtherParams, STARTUPINFOA &StartupInfo,
                                DWORD &CreationFlags) {
    StartupInfo = STARTUPINFOA{};
    StartupInfo.cb = sizeof StartupInfo;
    if (!OtherParams.WindowTitle.IsEmpty())
        StartupInfo.lpTitle = const_cast<char *>(OtherParams.WindowTitle.GetCharPtr());
    const int32_t NotGiven = KV_ProcessStartupParameters::NotGiven;
    if (OtherParams.InitialLocation.x != NotGiven) {
        StartupInfo.dwFlags |= STARTF_USEPOSITION;
        StartupInfo.dwX = static_cast<DWORD>(OtherParams.InitialLocation.x);
        StartupInfo.dwY = static_cast<DWORD>(OtherParams.InitialLocation.y);
    }
    if (OtherParams.InitialSize.x != NotGiven) {
        StartupInfo.dwFlags |= STARTF_USESIZE;
        StartupInfo.dwXSize = static_cast<DWORD>(OtherParams.InitialSize.x);
        StartupInfo.dwYSize = static_cast<DWORD>(OtherParams.InitialSize.y);
    }
    if (OtherParams.InitialCharSize.x != NotGiven) {
        StartupInfo.dwFlags |= STARTF_USECOUNTCHARS;
        StartupInfo.dwXCountChars = static_cast<DWORD>(OtherParams.InitialCharSize.x);
        StartupInfo.dwYCountChars = static_cast<DWORD>(OtherParams.InitialCharSize.y);
    }
    if (OtherParams.FirstColor != 0 || OtherParams.SecondColor != 0) {
        StartupInfo.dwFlags |= STARTF_USEFILLATTRIBUTE;
        StartupInfo.dwFillAttribute =
            TextColorBits(OtherParams.SecondColor) | BackgroundColorBits(OtherParams.FirstColor);
    }
    StartupInfo.dwFlags |= STARTF_USESHOWWINDOW;
    StartupInfo.wShowWindow = ShowCommand(OtherParams.InitialWindowState);
    if (OtherParams.StandardOutput) {
        StartupInfo.dwFlags |= STARTF_USESTDHANDLES;
        StartupInfo.hStdOutput = OtherParams.StandardOutput;
        StartupInfo.hStdError = OtherParams.StandardOutput;
    }
    switch (OtherParams.InitialPriority) {
    case KV_ProcessStartupParameters::Priority_Normal:
        CreationFlags = 0;
        break;
    case KV_ProcessStartupParameters::Priority_BelowNormal:
        CreationFlags = BELOW_NORMAL_PRIORITY_CLASS;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        CreationFlags = 0;
        break;
    }
}

KV_Process KV_Process_StartProcessImp(const KV_String &CommandLine, const KV_String &InitialDirectory,
                                      const KV_ProcessStartupParameters &OtherParams) {
    KV_TRACE_FUNCTION();
    KV_TRACE_VARIABLE(CommandLine);
    KV_TRACE_VARIABLE(InitialDirectory);
    KV_TRACE_NAMED_VARIABLE("OtherParams.WindowTitle", OtherParams.WindowTitle);
    KV_TRACE_NAMED_VARIABLE("OtherParams.InitialLocation", OtherParams.InitialLocation);
    KV_TRACE_NAMED_VARIABLE("OtherParams.InitialSize", OtherParams.InitialSize);
    KV_TRACE_NAMED_VARIABLE("OtherParams.InitialCharSize", OtherParams.InitialCharSize);
    const int32_t windowState = OtherParams.InitialWindowState;
    const int32_t priority = OtherParams.InitialPriority;
    KV_TRACE_NAMED_VARIABLE("OtherParams.InitialWindowState", windowState);
    KV_TRACE_NAMED_VARIABLE("OtherParams.InitialPriority", priority);
    STARTUPINFOA StartupInfo;
    DWORD CreationFlags = 0;
    KV_Process_MakeStartupInfo(OtherParams, StartupInfo, CreationFlags);
    PROCESS_INFORMATION ProcessInformation{};
    // The system may write into the command line, so it gets a copy of its own.
    std::vector<char> commandLineCopy(CommandLine.GetCharPtr(),
                                      CommandLine.GetCharPtr() + CommandLine.GetLength() + 1);
    try {
        StepNote note("calling CreateProcess");
        // Each child leads a process group of its own, so that ending it (a cancelled run) also
        // ends the programs it started in turn.
        KVLOW_WINBASE::CreateProcessA(nullptr, commandLineCopy.data(), nullptr, nullptr,
                                      OtherParams.StandardOutput ? TRUE : FALSE,
                                      CreationFlags | CREATE_NEW_PROCESS_GROUP, nullptr,
                                      InitialDirectory.IsEmpty() ? nullptr : InitialDirectory.GetCharPtr(),
                                      &StartupInfo, &ProcessInformation);
    } catch (KV_Exception &exception) {
        if (InitialDirectory.IsEmpty())
            exception.AppendToDescription(KV_Format("This error occurred while attempting to execute the "
                                                    "command line...\n    {$1}\n...in the current "
                                                    "directory.",
                                                    CommandLine));
        else
            exception.AppendToDescription(
                KV_Format("This error occurred while attempting to execute the command "
                          "line...\n    {$1}\n...in the directory {$2}.",
                          CommandLine, InitialDirectory));
        throw;
    }
    if (ProcessInformation.hThread != nullptr) {
        StepNote note("calling CloseHandle");
        KVLOW_WINBASE::CloseHandle(ProcessInformation.hThread);
    }
    StepNote note("creating KV_Process");
    return KV_Process(new KV_ProcessReference(ProcessInformation.hProcess, ProcessInformation.dwProcessId));
}

KV_Process KV_CreateProcess(const KV_String &CommandLine, const KV_String &InitialDirectory,
                            const KV_ProcessStartupParameters &OtherParams) {
    return KV_Process_StartProcessImp(CommandLine, InitialDirectory, OtherParams);
}

int32_t KV_ExecuteProcess(const KV_String &CommandLine, const KV_String &InitialDirectory,
                          const KV_ProcessStartupParameters &OtherParams) {
    return KV_Process_StartProcessImp(CommandLine, InitialDirectory, OtherParams)
        .WaitForExit(KV_ProcessWaitCallbackType(), 0.05);
}

int32_t KV_ExecuteProcessWithCallback(const KV_String &CommandLine,
                                      const KV_ProcessWaitCallbackType &Callback,
                                      const KV_String &InitialDirectory,
                                      const KV_ProcessStartupParameters &OtherParams) {
    return KV_Process_StartProcessImp(CommandLine, InitialDirectory, OtherParams).WaitForExit(Callback, 0.05);
}

uint32_t KV_GetCurrentProcessId() {
    return KVLOW_WINUSER::GetCurrentProcessId();
}

KV_Process KV_FindProcessFromWindowTitle(const KV_String &WindowTitleTextRegularExpression) {
    KV_TRACE_FUNCTION();
    KV_TRACE_VARIABLE(WindowTitleTextRegularExpression);
    const KV_RegularExpression expression =
        KV_MakeSimpleRegularExpression(WindowTitleTextRegularExpression, KV_RegularExpression_IgnoreCase);
    FindHelperData data{&expression, KV_Process()};
    StepNote note("calling EnumWindows");
    KVLOW_WINUSER::EnumWindows(&FindProcessFromWindowTitleHelperFun, reinterpret_cast<LPARAM>(&data));
    return data.Found;
}

void KV_DisplayDocumentUsingShellAssociation(const KV_String &DocumentFilename,
                                             const KV_String &ExtraCommandLineParameters,
                                             const KV_String &InitialDirectory,
                                             const KV_ProcessStartupParameters &OtherParams,
                                             bool TryAsWebAddress) {
    KV_TRACE_FUNCTION();
    KV_TRACE_VARIABLE(DocumentFilename);
    KV_TRACE_VARIABLE(ExtraCommandLineParameters);
    KV_TRACE_VARIABLE(InitialDirectory);
    const INT show = ShowCommand(OtherParams.InitialWindowState);
    try {
        StepNote note("calling ShellExecute");
        ShellOpen(DocumentFilename, ExtraCommandLineParameters, InitialDirectory, show);
    } catch (KV_Exception &exception) {
        if (TryAsWebAddress && ExtraCommandLineParameters.IsEmpty() && InitialDirectory.IsEmpty() &&
            LooksLikeWebAddress(DocumentFilename)) {
            const KV_String ModifiedDocumentFilename = "http://" + DocumentFilename;
            KV_TRACE_VARIABLE(ModifiedDocumentFilename);
            try {
                StepNote note("calling ShellExecute second time");
                ShellOpen(ModifiedDocumentFilename, KV_String(), KV_String(), show);
                return;
            } catch (const KV_Exception &) {
                // The first failure is the one to report.
            }
        }
        if (ExtraCommandLineParameters.IsEmpty())
            exception.AppendToDescription(
                KV_Format("This error occurred while attempting to open \"{$1}\".", DocumentFilename));
        else
            exception.AppendToDescription(KV_Format(
                "This error occurred while attempting to open \"{$1}\" with the parameters \"{$2}\".",
                DocumentFilename, ExtraCommandLineParameters));
        throw;
    }
}
