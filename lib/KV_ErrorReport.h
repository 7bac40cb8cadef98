#pragma once
// Error reporting: an exception that an operation caught and wants shown to the user without ending
// the program goes to KV_ReportError, which hands it to the registered error callbacks and then to
// the one installed report function (a message box in interactive use, a log block in batch use).
// While a KV_InhibitErrorReporting object lives, reported errors are queued and reported together
// when the last one ends. In batch error mode every reported error, warnings included, ends the
// batch run (KV_EndBatchRunWithError): its line on standard error, the batch error flag file and
// exit code 1; a batch run that draws what it can goes on after warnings instead
// (KV_GoOnAfterBatchWarnings).

#include "KV_FileName.h"
#include "KV_String.h"

#include <cstdint>

class KV_Exception;

enum KV_ReportErrorLevelType : int32_t { KV_ReportErrorLevel_Error = 0, KV_ReportErrorLevel_Warning = 1 };

using KV_ReportError_CallbackFunType = void (*)(const KV_Exception &exception, KV_ReportErrorLevelType level);
using KV_ErrorReportFunType = KV_ReportError_CallbackFunType;
constexpr int32_t MaxNumCallbackFuns = 8;

void KV_ReportError(const KV_String &name, const KV_String &description,
                    KV_ReportErrorLevelType level = KV_ReportErrorLevel_Error);
void KV_ReportError(const KV_Exception &exception, KV_ReportErrorLevelType level = KV_ReportErrorLevel_Error);
int32_t KV_ReportError_GetNumQueuedErrors();
void KV_ReportError_RegisterCallbackFun(KV_ReportError_CallbackFunType callback);

void KV_SetErrorReportFunction(KV_ErrorReportFunType reportFun);
// The report function installed now, for a scope that installs its own and puts this one back.
KV_ErrorReportFunType KV_GetErrorReportFunction();
void KV_SetErrorReportFunctionToStandardInteractive();
void KV_SetErrorReportFunctionToStandardBatch();

class KV_InhibitErrorReporting {
public:
    KV_InhibitErrorReporting();
    KV_InhibitErrorReporting(const KV_InhibitErrorReporting &) = delete;
    KV_InhibitErrorReporting &operator=(const KV_InhibitErrorReporting &) = delete;
    // The last scope to end reports the queued errors in the order they were reported.
    ~KV_InhibitErrorReporting();
};

// While one lives, a batch run that goes on after warnings goes on after reported errors too, each
// said as a warning: for work that, as in a window, reports what it cannot do and does the rest (a
// drawing whose background map cannot be read). A thrown error still ends the run.
class KV_ReportedErrorsAsBatchWarnings {
public:
    KV_ReportedErrorsAsBatchWarnings();
    KV_ReportedErrorsAsBatchWarnings(const KV_ReportedErrorsAsBatchWarnings &) = delete;
    KV_ReportedErrorsAsBatchWarnings &operator=(const KV_ReportedErrorsAsBatchWarnings &) = delete;
    ~KV_ReportedErrorsAsBatchWarnings();
};

// The error as one line for standard error: the program's name, the error's title and its text
// with line ends as blanks ("lumara: Command Line Error: The first ...").
KV_String KV_ErrorAsOneLine(const KV_Exception &exception);
// Writes the line and a line end to standard error in UTF-8 (the line is the code page's text),
// and flushes it.
void KV_WriteStandardErrorLine(const KV_String &line);
// The same on standard output, for a note among a batch run's messages that lets the run go on.
void KV_WriteStandardOutputLine(const KV_String &line);
// A file or value named on the command line of a window program that cannot be used, where the
// program goes on without it: the error's one line on standard error, for whoever started the
// program, then the ordinary report (the error box the same request from a menu gives).
void KV_ReportCommandLineError(const KV_Exception &exception);

// Deletes a flag file left by an earlier run, then makes every reported error fatal.
void KV_EnterBatchErrorMode();
bool KV_AreInBatchErrorMode();
// From here on a warning reported in batch error mode is written as its one line on standard error
// ("lumara: Warning: <title>: <text>") and the run goes on; errors still end it.
void KV_GoOnAfterBatchWarnings();
// The option "BatchErrorModeFlagFile", else the executable's base name followed by
// "BatchErrorFlagFile.txt" in its folder.
KV_FileName KV_GetBatchErrorModeFlagFile();
