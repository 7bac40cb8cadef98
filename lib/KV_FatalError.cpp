/*
 * Ends the process with exit code 1 after first recording the failure in as many places as it can.
 * The KV_ProcessFatalError overloads, the structured exception callback and the terminate callback
 * all lead to the overload that takes a character pointer. It writes the log, the report file, the
 * registered callbacks' share and finally either the batch flag file or a dialog.
 * KV_EndBatchRunWithError is the shorter way out for ordinary errors in a batch run, with no
 * report file, callbacks or dialog. Steps run inside Guarded, so one that throws does not cost the
 * steps after it.
 */
#include "KV_FatalError.h"

#include "KVLOW_WINBASE.h"
#include "KVLOW_WINUSER.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_DesktopFolders.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileStreamSink.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_ProgramFileName.h"
#include "KV_StackTrace.h"
#include "KV_StringStream.h"

#include <crt.h>
#include <cstdio>
#include <w32_kernel.h>

// Set when fatal processing starts and not cleared again, since the process is about to end. Error
// reporting reads it to keep its own callbacks quiet.
bool KV_CurrentlyProcessingFatalError = false;

namespace {

const char *const SourceFile = "lib/KV_FatalError";

KV_ProcessFatalError_CallbackFunType FatalErrorCallbackFunTable[MaxNumFatalErrorCallbackFuns] = {};
int32_t NumFatalErrorCallbackFuns = 0;

// Runs the step at once and swallows whatever C++ exception it throws, so the lambdas may capture
// locals by reference. What a step did before throwing stays done, which is why the writing steps
// flush as they go.
template <class F> void Guarded(F &&step) {
    try {
        step();
    } catch (...) {
    }
}

// The executable's name as debugging support stored it, or the program's own name before that.
KV_FileName ExecutableFileName() {
    const KV_FileName &stored = KV_Debug_GetContainingExecutableFileName();
    return stored.IsNull() ? KV_GetContainingExecutableFileNameIfKnown() : stored;
}

KV_String ApplicationName() {
    return KV_Debug_GetAppName();
}

void GetTitleAndText(const KV_String &message, const KV_FileName &reportFileName, bool nameReportFile,
                     KV_String &title, KV_String &text) {
    // Both texts get a usable start before the try block. If a later call throws, the caller still
    // has a title and as much of the text as was finished.
    title = "Fatal Error";
    text = "A fatal error occurred";
    try {
        const KV_String appName = ApplicationName();
        if (!appName.IsEmpty()) {
            title = appName + " - " + title;
            text += " in " + appName;
        }
        text += KV_String(".  ") + "The error message was:" + "\n\n" + message + "\n\n";
        // Without a report file the text ends after the message, since the rest only speaks about
        // that file.
        if (reportFileName.IsNull())
            return;
        const KV_String developer = appName.IsEmpty() ? KV_String("the application") : appName;
        const KV_String address = KV_Debug_GetCompanyEmailAddress();
        const KV_String hint = address.IsEmpty()
                                   ? KV_Format("Please send this file to\n{$1}'s developers", developer)
                                   : KV_Format("Please e-mail this file to\n{$1}", address);
        // The report file carries this same text inside itself and passes false, as naming itself
        // there would be pointless; the dialog passes true.
        if (nameReportFile)
            text += KV_Format("An error report has been placed in the file\n\"{$1}\".",
                              reportFileName.GetAbsolutePathName()) +
                    "\n";
        text +=
            KV_Format(
                "This file contains debugging information that\nwill help {$1}'s developers determine the\n"
                "cause of this error. {$2}.\n\nIn addition to the error report, the following information\n"
                "would also be useful to {$1}'s developers:\n"
                "  - Your contact information, in case additional information is needed\n"
                "  - If this error is reproducible, instructions for how to reproduce it\n"
                "  - Any files that are necessary to reproduce this error\n\n"
                "Any information you provide will be kept strictly private, and\n"
                "will be used only to investigate this error.  Thank you for\nyour time.",
                developer, hint) +
            "\n";
    } catch (...) {
    }
}

void WriteTraceStackAndDebugInformation(KV_TextStreamFormatter &f) {
    // The stack and the debug information are guarded and flushed separately, so a failure in the
    // second leaves the first already written.
    Guarded([&] {
        KV_StackTrace_PrintStack(f);
        f << KV_Flush;
    });
    Guarded([&] {
        KV_Debug_DumpStandardDebugInformation(f);
        f << KV_Flush;
    });
}

KV_FileName WriteFatalErrorReportFile(const KV_String &message) {
    KV_FileName name;
    try {
        // Finding the program's name can itself fail at such a moment; the plain name in the
        // handler still gives a usable file.
        name = ExecutableFileName().GetBase() + " Fatal Error Report.txt";
    } catch (...) {
        name = "Fatal Error Report.txt";
    }
    // In the desktop's state folder, beside the debug log; in the temporary folder when that
    // cannot be written.
    KV_SeekableStreamSink sink;
    try {
        name.SetPath(KV_GetStateDirectory());
        sink = KV_CreateFileStreamSink(name.GetPathName(), 0);
    } catch (...) {
        try {
            name.SetPath(KV_FileUtils::GetTemporaryDirectory());
            sink = KV_CreateFileStreamSink(name.GetPathName(), 0);
        } catch (...) {
            // A null name tells the caller that there is no report, and the dialog then leaves out
            // the paragraphs about it.
            return KV_FileName();
        }
    }
    KV_TextStreamFormatter f(sink);
    Guarded([&] {
        KV_String title, text;
        GetTitleAndText(message, name, false, title, text);
        f << nl << KV_String(' ', 19) << name.GetBase() << nl << nl << nl << text << nl << nl << nl
          << KV_String('-', 80) << nl << nl << KV_Flush;
    });
    Guarded([&] {
        // No trace is written here directly. The report takes whatever the debug stream holds at
        // this point, so what should appear in it has to be logged before this function is called.
        if (KV_GetDebugStreamSinkReference() != nullptr)
            f << KV_GetDebugStreamContents() << nl << KV_Flush;
    });
    return name;
}

void WriteBatchErrorFlagFile(const KV_String &message) {
    // The name is null when no option gave one and the program's own name is unknown; then there
    // is nowhere to leave a flag.
    if (KV_GetBatchErrorModeFlagFile().IsNull())
        return;
    // Opening the file is not guarded here, so a failure goes up to the callers, which both wrap
    // this function in Guarded. The parts after it are guarded one by one, so a failing part still
    // leaves the others in the file.
    KV_SeekableStreamSink sink = KV_CreateFileStreamSink(KV_GetBatchErrorModeFlagFile().GetPathName(), 0);
    KV_TextStreamFormatter f(sink);
    Guarded([&] {
        f << "An error occurred while running " << ApplicationName() << " in batch mode" << nl << KV_Flush;
    });
    Guarded([&] { f << nl << nl << "Error Message:" << nl << nl << message << nl << KV_Flush; });
    Guarded([&] {
        f << nl << nl << "Command Line:" << nl << nl << "    " << KVLOW_WINBASE::GetCommandLineA() << nl
          << KV_Flush;
    });
    Guarded([&] {
        f << nl;
        WriteTraceStackAndDebugInformation(f);
        f << KV_Flush;
    });
}

void ShowErrorDialog(const KV_String &message, const KV_FileName &reportFileName) {
    KV_String title, text;
    GetTitleAndText(message, reportFileName, true, title, text);
    KVLOW_WINUSER::MessageBoxA(nullptr, text.GetCharPtr(), title.GetCharPtr(), MB_TASKMODAL | MB_ICONERROR);
}

} // namespace

void KV_ProcessFatalError(const char *message) {
    // A failure inside the processing itself (a Win32 call of a step reported as fatal, say) must
    // not start it again: it only ends the step it happened in.
    static bool FatalErrorInProgress = false;
    // On a second entry the exception goes up to the Guarded step that caused it, and the first
    // pass carries on with its next step. The flag is never reset, as the first pass ends the
    // process.
    if (FatalErrorInProgress)
        throw KV_Exception("Fatal error during fatal error processing", message ? message : "");
    FatalErrorInProgress = true;
    const KV_String Message(message ? message : "");
    Guarded([] {
        // These settings come before the steps that could fail. With assertions ignored and the
        // unhandled exception filter removed, trouble in a later step is less likely to lead back
        // into this function.
        KV_CurrentlyProcessingFatalError = true;
        KV_Debug_CustomMathErrorHandling = false;
        KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
        ::SetUnhandledExceptionFilter(nullptr);
    });
    Guarded([&] {
        KV_Log << nl << nl << nl
               << "==========================   F A T A L    E R R O R   ==========================" << nl
               << nl << Message << nl << nl << KV_Flush;
    });
    // The log gets its trace before the report file is made, because that file copies the debug
    // stream's contents.
    Guarded([] { WriteTraceStackAndDebugInformation(KV_Log); });
    KV_FileName reportFileName;
    Guarded([&] { reportFileName = WriteFatalErrorReportFile(Message); });
    Guarded([&] {
        // With no callback registered the log contents need not be copied at all.
        if (NumFatalErrorCallbackFuns == 0)
            return;
        const KV_String additional = KV_GetDebugStreamContents().Copy();
        // Each callback has its own guard inside the outer one, so the first to throw does not
        // keep the rest from being called.
        for (int32_t i = 0; i < NumFatalErrorCallbackFuns; ++i)
            Guarded([&] { FatalErrorCallbackFunTable[i](Message, additional); });
    });
    // A batch run is watched through its standard error: the error is told there as one line, as a
    // batch run's ordinary errors are, besides the flag file.
    Guarded([&] {
        if (!KV_AreInBatchErrorMode())
            return;
        KV_WriteStandardErrorLine(KV_ErrorAsOneLine(KV_Exception("Fatal Error", Message)));
    });
    // This step comes last because the dialog waits for the user, and by then the log, the report
    // file and the callbacks are done. A batch run gets the flag file instead, as nobody may be
    // there to close a box.
    Guarded([&] {
        if (KV_AreInBatchErrorMode())
            WriteBatchErrorFlagFile(Message);
        else
            ShowErrorDialog(Message, reportFileName);
    });
    // Control does not go back to the caller, so destructors of objects further up the stack do
    // not run. Anything that must reach the disk has to be flushed before this point.
    KVLOW_WINBASE::ExitProcess(1);
}

void KV_ProcessFatalError(const KV_String &message) {
    KV_ProcessFatalError(message.GetCharPtr());
}

// Only the description goes on and the title is dropped, unless the description is empty, when
// GetDescription gives the title in its place.
void KV_ProcessFatalError(const KV_Exception &exception) {
    KV_ProcessFatalError(exception.GetDescription());
}

void KV_EndBatchRunWithError(const KV_Exception &exception) {
    // The line starts as the bare description, so that there is something to write if building the
    // full one-line form throws.
    KV_String line = exception.GetDescription();
    Guarded([&] { line = KV_ErrorAsOneLine(exception); });
    Guarded([&] { KV_WriteStandardErrorLine(line); });
    Guarded(
        [&] { KV_Log << nl << nl << "The batch run ended with an error:" << nl << line << nl << KV_Flush; });
    Guarded([&] {
        // Outside batch error mode no flag file is written; the console line, the log entry and
        // the exit code are then the only signs.
        if (KV_AreInBatchErrorMode())
            WriteBatchErrorFlagFile(exception.GetDescription());
    });
    KVLOW_WINBASE::ExitProcess(1);
}

void KV_ProcessFatalError_RegisterCallbackFun(KV_ProcessFatalError_CallbackFunType callback) {
    KV_Assert(NumFatalErrorCallbackFuns < MaxNumFatalErrorCallbackFuns, SourceFile);
    // This test holds the table's limit even when assertions are set to be ignored; a callback too
    // many is not registered.
    if (NumFatalErrorCallbackFuns >= MaxNumFatalErrorCallbackFuns)
        return;
    FatalErrorCallbackFunTable[NumFatalErrorCallbackFuns++] = callback;
}

KV_String KV_StructuredExceptionMessage(uint32_t exceptionCode) {
    static const struct {
        uint32_t Code;
        const char *Name;
    } Names[] = {
        {0x80000001u, "EXCEPTION_GUARD_PAGE"},           {0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"},
        {0x80000003u, "EXCEPTION_BREAKPOINT"},           {0x80000004u, "EXCEPTION_SINGLE_STEP"},
        {0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},     {0xC0000006u, "EXCEPTION_IN_PAGE_ERROR"},
        {0xC0000008u, "EXCEPTION_INVALID_HANDLE"},       {0xC0000017u, "STATUS_NO_MEMORY"},
        {0xC000001Du, "EXCEPTION_ILLEGAL_INSTRUCTION"},  {0xC0000025u, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
        {0xC0000026u, "EXCEPTION_INVALID_DISPOSITION"},  {0xC000008Cu, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
        {0xC000008Du, "EXCEPTION_FLT_DENORMAL_OPERAND"}, {0xC000008Eu, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
        {0xC000008Fu, "EXCEPTION_FLT_INEXACT_RESULT"},   {0xC0000090u, "EXCEPTION_FLT_INVALID_OPERATION"},
        {0xC0000091u, "EXCEPTION_FLT_OVERFLOW"},         {0xC0000092u, "EXCEPTION_FLT_STACK_CHECK"},
        {0xC0000093u, "EXCEPTION_FLT_UNDERFLOW"},        {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {0xC0000095u, "EXCEPTION_INT_OVERFLOW"},         {0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"},
        {0xC00000FDu, "EXCEPTION_STACK_OVERFLOW"},
    };
    // A plain search is enough for so short a table. 0xC0000005 gives
    // "EXCEPTION_ACCESS_VIOLATION"; a code that is not listed is reported by its number.
    for (const auto &entry : Names)
        if (entry.Code == exceptionCode)
            return entry.Name;
    return KV_Format("Structured Exception Code {$1}", exceptionCode);
}

LONG KV_UnhandledExceptionCallback(EXCEPTION_POINTERS *exceptionPointers) {
    KV_CurrentlyProcessingFatalError = true;
    // Clears the floating-point status left by the failure, so that arithmetic in the steps that
    // follow does not trip over an old exception.
    Guarded([] { _clearfp(); });
    // This general text stands when there is no exception record or when looking up the name
    // throws.
    KV_String message = "Structured Exception Thrown";
    Guarded([&] {
        if (exceptionPointers && exceptionPointers->ExceptionRecord)
            message = KV_StructuredExceptionMessage(exceptionPointers->ExceptionRecord->ExceptionCode);
    });
    // This call does not return normally, so no LONG goes back to the system.
    KV_ProcessFatalError(message);
}

// A terminate handler must not return, and this one meets that by ending in the process exit.
void KV_TerminateCallback() {
    KV_ProcessFatalError("Function \"terminate\" called due to problem in exception-handling system");
}
