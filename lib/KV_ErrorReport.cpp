/*
 * Routes each reported error to a queue, to the end of a batch run, or to the callbacks and the
 * installed report function. KV_ReportError only decides whether to queue; ReportNow makes the
 * remaining choices and is also what the last KV_InhibitErrorReporting scope calls as it empties
 * the queue. The mode flags, nesting counts, callback table and current report function are plain
 * globals of this source, shared without locking. The text helpers at the end turn an exception
 * into one console line and are used by the fatal error code as well.
 */
#include "KV_ErrorReport.h"

#include <w32si_codepage.h>

#include "KVLOW_WINUSER.h"
#include "KV_Assert.h"
#include "KV_CommandLine.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"
#include "KV_FileUtils.h"
#include "KV_List.h"
#include "KV_ProgramFileName.h"
#include "KV_StackTrace.h"

#include <cstdio>

namespace {

const char *const SourceFile = "lib/KV_ErrorReport";

void StandardBatchReportFun(const KV_Exception &exception, KV_ReportErrorLevelType level);
void StandardInteractiveReportFun(const KV_Exception &exception, KV_ReportErrorLevelType level);

KV_ErrorReportFunType ErrorReportFun = &StandardInteractiveReportFun;
// This table, its count and the function pointer above have constant initial values, so they are
// ready before the constructors of global objects run and may register something here.
KV_ReportError_CallbackFunType CallbackFunTable[MaxNumCallbackFuns] = {};
int32_t NumCallbackFuns = 0;
int32_t InhibitErrorReportingNestingCount = 0;
bool BatchErrorModeFlag = false;
bool BatchWarningsGoOn = false;
int32_t ReportedErrorsAsBatchWarningsNestingCount = 0;

// Holds its own copy of the exception, because the reported object may be gone by the time the
// queue is emptied.
struct QueuedError {
    QueuedError() : Exception(KV_String(), KV_String()) {}
    QueuedError(const KV_Exception &e, KV_ReportErrorLevelType level) : Exception(e), Level(level) {}
    KV_Exception Exception;
    KV_ReportErrorLevelType Level = KV_ReportErrorLevel_Error;
};
// Building the queue on first use makes it available even to an error queued while global objects
// are still being constructed.
KV_Queue<QueuedError> &QueuedErrors() {
    static KV_Queue<QueuedError> queue;
    return queue;
}
int32_t NumQueuedErrors = 0;

KV_OneParameterFlagCommandLineElement BatchErrorModeFlagFileCommandLineElement("BatchErrorModeFlagFile", "");

void CallRegisteredCallbacks(const KV_Exception &exception, KV_ReportErrorLevelType level) {
    // During fatal error processing the ordinary callbacks stay silent; that path has its own
    // callback table.
    if (KV_CurrentlyProcessingFatalError)
        return;
    for (int32_t i = 0; i < NumCallbackFuns; ++i) {
        // The try stands inside the loop so that a callback that throws does not keep the later
        // ones from being told.
        try {
            CallbackFunTable[i](exception, level);
        } catch (...) {
        }
    }
}

void ReportNow(const KV_Exception &exception, KV_ReportErrorLevelType level) {
    // No one is there to read it: the run cannot do its work, and ends; a warning of a run that
    // goes on past warnings is said and the run goes on, and so is an error reported while the
    // run's work takes reported errors as warnings.
    if (BatchErrorModeFlag) {
        if (BatchWarningsGoOn &&
            (level == KV_ReportErrorLevel_Warning || ReportedErrorsAsBatchWarningsNestingCount > 0)) {
            KV_WriteStandardErrorLine(KV_ErrorAsOneLine(
                KV_Exception("Warning", exception.GetName() + ": " + exception.GetDescription())));
            return;
        }
        // This call ends the process, so in batch error mode neither the callbacks nor the report
        // function below are reached.
        KV_EndBatchRunWithError(exception);
    }
    // Callbacks go first because the report function may be the interactive one, which waits in a
    // message box until the user answers.
    CallRegisteredCallbacks(exception, level);
    ErrorReportFun(exception, level);
}

void WriteBatchBlock(const KV_Exception &exception, KV_ReportErrorLevelType level) {
    KV_Log << nl << nl << nl;
    if (level == KV_ReportErrorLevel_Error)
        KV_Log << "*****  "
               << "ERROR"
               << " *****";
    else if (level == KV_ReportErrorLevel_Warning)
        KV_Log << "*****  "
               << "WARNING"
               << " *****";
    else
        KV_AssertFailed("false", SourceFile);
    KV_Log << nl;
    KV_Log << nl << exception.GetName() << nl << nl << exception.GetDescription() << nl << nl;
}

void StandardBatchReportFun(const KV_Exception &exception, KV_ReportErrorLevelType level) {
    try {
        WriteBatchBlock(exception, level);
    } catch (const KV_CancelCurrentOperationException &) {
    } catch (...) {
        KV_TRACE("StandardBatchReportFun");
        KV_TraceScope.Marker("StandardBatchReportFun", 137);
        KV_ProcessFatalError(exception);
    }
}

void StandardInteractiveReportFun(const KV_Exception &exception, KV_ReportErrorLevelType level) {
    try {
        StandardBatchReportFun(exception, level);
        // The log is flushed before the box opens, so the error is written out even if the program
        // is ended while the box waits.
        KV_Log << KV_Flush;
        KVLOW_WINUSER::MessageBoxA(nullptr, exception.GetDescription().GetCharPtr(),
                                   exception.GetName().GetCharPtr(), MB_TASKMODAL | MB_ICONWARNING);
    } catch (const KV_CancelCurrentOperationException &) {
    } catch (...) {
        KV_TRACE("StandardInteractiveReportFun");
        KV_TraceScope.Marker("StandardInteractiveReportFun", 175);
        KV_ProcessFatalError(exception);
    }
}

} // namespace

void KV_ReportError(const KV_String &name, const KV_String &description, KV_ReportErrorLevelType level) {
    KV_TRACE_FUNCTION();
    KV_TRACE_NAMED_VARIABLE("ErrorName", name);
    KV_ReportError(KV_Exception(name, description), level);
}

void KV_ReportError(const KV_Exception &exception, KV_ReportErrorLevelType level) {
    // Queuing is tested before the batch mode, so inside an inhibiting scope even a batch run
    // continues until that scope ends.
    if (InhibitErrorReportingNestingCount > 0) {
        QueuedErrors().Enqueue(QueuedError{exception, level});
        ++NumQueuedErrors;
        return;
    }
    ReportNow(exception, level);
}

int32_t KV_ReportError_GetNumQueuedErrors() {
    return NumQueuedErrors;
}

void KV_ReportError_RegisterCallbackFun(KV_ReportError_CallbackFunType callback) {
    KV_Assert(NumCallbackFuns < MaxNumCallbackFuns, SourceFile);
    // Assertions can be set to be ignored, so this second test is what keeps the write inside the
    // table; a callback beyond the last slot is dropped.
    if (NumCallbackFuns >= MaxNumCallbackFuns)
        return;
    CallbackFunTable[NumCallbackFuns++] = callback;
}

void KV_SetErrorReportFunction(KV_ErrorReportFunType ReportFun) {
    KV_Assert(ReportFun, SourceFile);
    // A null argument leaves the installed function in place, so ReportNow can call it without a
    // test.
    if (ReportFun)
        ErrorReportFun = ReportFun;
}

KV_ErrorReportFunType KV_GetErrorReportFunction() {
    return ErrorReportFun;
}

void KV_SetErrorReportFunctionToStandardInteractive() {
    ErrorReportFun = &StandardInteractiveReportFun;
}

void KV_SetErrorReportFunctionToStandardBatch() {
    ErrorReportFun = &StandardBatchReportFun;
}

KV_InhibitErrorReporting::KV_InhibitErrorReporting() {
    ++InhibitErrorReportingNestingCount;
}

KV_InhibitErrorReporting::~KV_InhibitErrorReporting() {
    // The count drops before the queue is emptied, so an error reported by a callback during the
    // loop is handled at once instead of being queued.
    if (--InhibitErrorReportingNestingCount > 0)
        return;
    KV_Queue<QueuedError> &queue = QueuedErrors();
    while (!queue.IsEmpty()) {
        QueuedError error = queue.Dequeue();
        --NumQueuedErrors;
        // Batch mode and the warning scopes are looked at now, not when the error was queued. A
        // KV_ReportedErrorsAsBatchWarnings object must therefore outlive the inhibiting scope to
        // cover its errors.
        ReportNow(error.Exception, error.Level);
    }
}

KV_ReportedErrorsAsBatchWarnings::KV_ReportedErrorsAsBatchWarnings() {
    ++ReportedErrorsAsBatchWarningsNestingCount;
}

KV_ReportedErrorsAsBatchWarnings::~KV_ReportedErrorsAsBatchWarnings() {
    --ReportedErrorsAsBatchWarningsNestingCount;
}

void KV_EnterBatchErrorMode() {
    // A repeated call must not reach the deletion below, which is meant for a file from before
    // this run.
    if (BatchErrorModeFlag)
        return;
    KV_FileUtils::SafeDelete(KV_GetBatchErrorModeFlagFile());
    BatchErrorModeFlag = true;
}

bool KV_AreInBatchErrorMode() {
    return BatchErrorModeFlag;
}

void KV_GoOnAfterBatchWarnings() {
    BatchWarningsGoOn = true;
}

KV_FileName KV_GetBatchErrorModeFlagFile() {
    static KV_FileName FlagFile;
    static bool Computed = false;
    // The first call settles the name for the rest of the run, so the command line option has to
    // be known by then. The name stays null when neither the option nor the program's name is
    // available, and the flag file writer tests for that.
    if (!Computed) {
        if (BatchErrorModeFlagFileCommandLineElement.WasPresent()) {
            FlagFile = BatchErrorModeFlagFileCommandLineElement.GetFirstParameterText();
        } else {
            // Beside the program; none when the program's own name is not known.
            const KV_FileName exe = KV_GetContainingExecutableFileNameIfKnown();
            if (!exe.IsNull())
                FlagFile = exe.GetAbsolutePath() + exe.GetBase() + "BatchErrorFlagFile.txt";
        }
        Computed = true;
    }
    return FlagFile;
}

KV_String KV_ErrorAsOneLine(const KV_Exception &exception) {
    const KV_FileName program = KV_GetContainingExecutableFileNameIfKnown();
    KV_String line =
        (program.IsNull() ? KV_String("program") : program.GetBase()) + ": " + exception.GetName() + ": ";
    const KV_String text = exception.GetDescription();
    // Each line end character becomes its own blank, so a CR LF pair gives two. The loop after
    // this removes blanks left at the end, as from a text that ends with a line end.
    for (int32_t i = 0; i < text.GetLength(); ++i)
        line += KV_String(text[i] == '\n' || text[i] == '\r' ? ' ' : text[i]);
    int32_t length = line.GetLength();
    while (length > 0 && line[length - 1] == ' ')
        --length;
    return line.Left(length);
}

void KV_WriteStandardErrorLine(const KV_String &line) {
    const std::string utf8 =
        W32SI_CodePageToUtf8(std::string_view(line.GetCharPtr(), size_t(line.GetLength())));
    // The text goes through "%s" so that percent signs in a message are printed as they are. The
    // flush matters because the process may be ended right afterwards without the C runtime's
    // usual cleanup.
    std::fprintf(stderr, "%s\n", utf8.c_str());
    std::fflush(stderr);
}

void KV_WriteStandardOutputLine(const KV_String &line) {
    const std::string utf8 =
        W32SI_CodePageToUtf8(std::string_view(line.GetCharPtr(), size_t(line.GetLength())));
    std::fprintf(stdout, "%s\n", utf8.c_str());
    std::fflush(stdout);
}

void KV_ReportCommandLineError(const KV_Exception &exception) {
    // The console line comes first because the report after it may wait in a message box.
    KV_WriteStandardErrorLine(KV_ErrorAsOneLine(exception));
    KV_ReportError(exception, KV_ReportErrorLevel_Error);
}
