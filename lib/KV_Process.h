#pragma once
// Child processes: start another program from a command line, wait for it (polling a callback
// that may update progress or cancel), terminate it, find an already running program by the
// title of one of its top-level windows, and open a document with the program the desktop
// associates with it. KV_Process is a value handle over a shared,
// reference-counted body that owns the system's process handle; the last handle to go closes it,
// which does not stop the child. Everything runs on the calling thread.

#include "KV_Functor.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <cstdint>
#include <w32_kernel_types.h>

// Called once per polling round while a child is waited for; an empty functor means no callback.
// Throwing KV_CancelCurrentOperationException from it ends the child and the wait.
using KV_ProcessWaitCallbackType = KV_Functor<void>;

class KV_ProcessReference {
public:
    KV_ProcessReference(HANDLE processHandle, uint32_t processId)
        : ReferenceCount(1), ProcessHandle(processHandle), ProcessId(processId), ExitCode(0) {}
    KV_ProcessReference(const KV_ProcessReference &) = delete;
    KV_ProcessReference &operator=(const KV_ProcessReference &) = delete;
    // Closes the process handle.
    ~KV_ProcessReference();

    int32_t ReferenceCount;
    HANDLE ProcessHandle;
    uint32_t ProcessId;
    int32_t ExitCode;
};

class KV_Process {
public:
    // A null process.
    KV_Process();
    // Takes over a body whose reference count already counts this handle.
    explicit KV_Process(KV_ProcessReference *body) : Body(body) {}
    KV_Process(const KV_Process &other);
    KV_Process &operator=(const KV_Process &other);
    ~KV_Process();

    // Equal when both hold the same process handle.
    bool operator==(const KV_Process &other) const;
    bool operator!=(const KV_Process &other) const { return !(*this == other); }

    bool IsNull() const;
    uint32_t GetProcessId() const { return Body->ProcessId; }
    // Reads the exit code from the system and stores it; true while the child runs (code 259).
    bool IsProcessActive() const;
    // The exit code last read from the system.
    int32_t GetExitCode() const { return Body->ExitCode; }
    // Waits for the end of the child and answers its exit code. Without a callback the wait has no
    // limit; with one, each round calls it, tests the child and sleeps the polling interval
    // (seconds, at least 1 ms).
    int32_t WaitForExit(const KV_ProcessWaitCallbackType &Callback, double PollingIntervalInSeconds) const;
    // Posts WM_CLOSE to the child's top-level windows, gives it the milliseconds to close, then
    // ends it with exit code 1 if it still runs; 0 (or less) ends it at once. Answers the exit code.
    int32_t Terminate(double MillisecondsToClose) const;

private:
    KV_ProcessReference *Body;

    void Release();
    int32_t ReadExitCode() const;
};

class KV_ProcessStartupParameters {
public:
    enum ColorType : int32_t {
        Color_Default = 0,
        Color_BrightWhite = 1,
        Color_Blue = 2,
        Color_Green = 3,
        Color_Red = 4,
        Color_Grey = 5,
        Color_BrightBlue = 6,
        Color_BrightGreen = 7,
        Color_BrightRed = 8,
        Color_LightGrey = 9,
    };
    enum WindowStateType : int32_t {
        WindowState_Normal = 0,
        WindowState_Maximized = 1,
        WindowState_Minimized = 2,
        WindowState_MinimizedAndInactive = 3,
        WindowState_Hidden = 4,
    };
    enum PriorityType : int32_t {
        Priority_Normal = 0,
        Priority_BelowNormal = 1,
    };

    // -9999999 marks a position or size that is not given.
    static constexpr int32_t NotGiven = -9999999;

    KV_ProcessStartupParameters();
    KV_ProcessStartupParameters(const KV_ProcessStartupParameters &) = default;
    KV_ProcessStartupParameters &operator=(const KV_ProcessStartupParameters &) = default;

    void SetWindowTitle(const KV_String &title) { WindowTitle = title; }
    void SetInitialLocation(const KV_Point<int32_t> &location) { InitialLocation = location; }
    void SetInitialSize(const KV_Point<int32_t> &size) { InitialSize = size; }
    void SetInitialCharSize(const KV_Point<int32_t> &size) { InitialCharSize = size; }
    // The first colour is a console window's background, the second its text.
    void SetColors(ColorType first, ColorType second) {
        FirstColor = first;
        SecondColor = second;
    }
    void SetInitialWindowState(WindowStateType state) { InitialWindowState = state; }
    void SetInitialPriority(PriorityType priority) { InitialPriority = priority; }

    static KV_String WindowStateTypeToName(WindowStateType state);
    static KV_String PriorityTypeToName(PriorityType priority);
    // One shared instance holding the defaults.
    static const KV_ProcessStartupParameters &GetDefault();

    KV_String WindowTitle;
    KV_Point<int32_t> InitialLocation;
    KV_Point<int32_t> InitialSize;
    KV_Point<int32_t> InitialCharSize;
    ColorType FirstColor;
    ColorType SecondColor;
    WindowStateType InitialWindowState;
    PriorityType InitialPriority;
    // Where the child's standard output and error go, a handle the child inherits; null leaves
    // them the parent's.
    HANDLE StandardOutput = nullptr;
};

// Fills the start-up record and the creation flags of a child from the startup parameters (the
// first steps of starting a process). The record's title points into the parameters' title.
void KV_Process_MakeStartupInfo(const KV_ProcessStartupParameters &OtherParams, STARTUPINFOA &StartupInfo,
                                DWORD &CreationFlags);
// Starts the command line as the caller built it (program path and arguments, quoted where
// needed), in the initial directory or, when that is empty, in the current one.
KV_Process KV_Process_StartProcessImp(const KV_String &CommandLine, const KV_String &InitialDirectory,
                                      const KV_ProcessStartupParameters &OtherParams);

// Starts and returns at once.
KV_Process
KV_CreateProcess(const KV_String &CommandLine, const KV_String &InitialDirectory = KV_String(),
                 const KV_ProcessStartupParameters &OtherParams = KV_ProcessStartupParameters::GetDefault());
// Starts and waits without limit; answers the exit code.
int32_t
KV_ExecuteProcess(const KV_String &CommandLine, const KV_String &InitialDirectory = KV_String(),
                  const KV_ProcessStartupParameters &OtherParams = KV_ProcessStartupParameters::GetDefault());
// Starts and waits, calling the callback every 50 milliseconds; answers the exit code.
int32_t KV_ExecuteProcessWithCallback(
    const KV_String &CommandLine, const KV_ProcessWaitCallbackType &Callback,
    const KV_String &InitialDirectory = KV_String(),
    const KV_ProcessStartupParameters &OtherParams = KV_ProcessStartupParameters::GetDefault());
uint32_t KV_GetCurrentProcessId();
// The process of the first top-level window whose whole title the pattern matches, ignoring case;
// a null process when none does.
KV_Process KV_FindProcessFromWindowTitle(const KV_String &WindowTitleTextRegularExpression);
// Opens the document with the shell's default verb. When that fails and TryAsWebAddress is set, a
// name that looks like a web address ("example.com", without a scheme, path or parameters) is
// opened once more as "http://" and the name. A failure names the document.
void KV_DisplayDocumentUsingShellAssociation(const KV_String &DocumentFilename,
                                             const KV_String &ExtraCommandLineParameters,
                                             const KV_String &InitialDirectory,
                                             const KV_ProcessStartupParameters &OtherParams,
                                             bool TryAsWebAddress);
