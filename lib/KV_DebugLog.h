#pragma once
// The process-wide debug log KV_Log: a text formatter that any code may write free-form lines to.
// Its bytes go to an in-memory copy kept from the start of the process (which fatal-error reports
// receive whole) and, once debugging support is initialized, to the log file in the desktop's
// state folder. Also the start-up and shut-down of debugging support, and the
// standard debug information block that describes the program, machine and run.

#include "KV_FileName.h"
#include "KV_Log.h"
#include "KV_StreamSink.h"
#include "KV_String.h"
#include "KV_TextStreamFormatter.h"

// The sink behind KV_Log: every byte put goes to the file sink (a null sink until the log file is
// opened) and is appended to the in-memory copy.
class KV_DebugStreamSinkReference : public KV_StreamSinkReference {
public:
    void Put(const void *data, int32_t count) override;
    void Flush() override;
    ~KV_DebugStreamSinkReference() override;

    // Starts the log file: the executable's name with the extension "log", in the desktop's state
    // folder (KV_GetStateDirectory), made with the intro text when the first text is written after
    // this, so a run that writes nothing leaves no file; when the state folder cannot be written the
    // log has no file.
    void TurnFileLoggingOn();
    // Writes the closing text, flushes and closes the file, if one was made; the in-memory copy stays.
    void TurnFileLoggingOff();
    // The name of the open log file, or the null name.
    const KV_FileName &GetFileName() const { return LogFileName; }

    KV_StreamSink FileSink;
    KV_String Contents;

private:
    void OpenLogFile();

    bool FileLoggingOn = false;
    KV_FileName LogFileName;
};

// Shares the in-memory copy of everything written to the log, or answers the empty string once
// the log no longer exists.
KV_String KV_GetDebugStreamContents();
// The log's sink reference while it exists, else null.
KV_DebugStreamSinkReference *KV_GetDebugStreamSinkReference();

// Called after every put when set.
extern void (*KV_DebugStreamContentsUpdateNotificationFun)();

// While set, math domain errors end the program as a fatal error.
extern bool KV_Debug_CustomMathErrorHandling;

// Called once each at the very start and the very end of the program's main function.
void KV_InitializeDebuggingSupport();
void KV_DeinitializeDebuggingSupport();

// What initialization stored for the fatal error texts: the support address of the application
// metrics, the executable's file name and its base name (all empty before initialization).
const KV_String &KV_Debug_GetCompanyEmailAddress();
const KV_FileName &KV_Debug_GetContainingExecutableFileName();
const KV_String &KV_Debug_GetAppName();

using KV_Debug_DumpFunctionType = void (*)(KV_TextStreamFormatter &f);
constexpr int32_t MaxNumDebugDumpFuns = 25;
void KV_Debug_RegisterDumpFunction(KV_Debug_DumpFunctionType function);
void KV_Debug_DumpStandardDebugInformation(KV_TextStreamFormatter &f);
// The compiler that built the program and its pointer width: "Clang64", "GCC64" ...
KV_String KV_Debug_GetCompilerName();
