#pragma once
// Fatal error processing: the orderly end of everything that cannot continue. The message, the
// trace stack and the standard debug information go to the debug log; a report file in the
// desktop's state folder beside the log (or in the temporary folder) receives an explanation and
// the whole log; registered callbacks receive the message and the log; a program in batch error
// mode writes the batch error flag file, an interactive one shows the error dialog; then the
// process exits with code 1. Every step is guarded, so a failing step never prevents the next.
// While a fatal error is being processed, failed assertions are ignored and error-report
// callbacks are skipped.

#include "KV_String.h"

#include <cstdint>
#include <w32_exception.h>

class KV_Exception;

extern bool KV_CurrentlyProcessingFatalError;

[[noreturn]] void KV_ProcessFatalError(const char *message);
[[noreturn]] void KV_ProcessFatalError(const KV_String &message);
[[noreturn]] void KV_ProcessFatalError(const KV_Exception &exception);

// The end of a batch run (a command-line option that does its work and ends the program) that
// cannot do its work: a failure of the run, not a fault of the program, so it writes no report
// and shows no dialog. The error's one line goes to standard error and to the log, a program in
// batch error mode writes the batch error flag file as for a fatal error, and the process exits
// with code 1.
[[noreturn]] void KV_EndBatchRunWithError(const KV_Exception &exception);

using KV_ProcessFatalError_CallbackFunType = void (*)(const KV_String &message,
                                                      const KV_String &additionalInformation);
constexpr int32_t MaxNumFatalErrorCallbackFuns = 8;
void KV_ProcessFatalError_RegisterCallbackFun(KV_ProcessFatalError_CallbackFunType callback);

// The process's unhandled-exception filter while debugging support is initialized: the fatal
// error of a structured exception (a crash signal here) that nothing handled, named by its code.
[[noreturn]] LONG WINAPI KV_UnhandledExceptionCallback(EXCEPTION_POINTERS *exceptionPointers);
// The message that KV_UnhandledExceptionCallback reports for a code.
KV_String KV_StructuredExceptionMessage(uint32_t exceptionCode);
// The terminate handler while debugging support is initialized.
[[noreturn]] void KV_TerminateCallback();
