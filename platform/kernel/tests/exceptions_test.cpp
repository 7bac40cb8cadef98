// Crash signals as structured exceptions: the code each signal stands for, and the filter that a
// real fault reaches.

#include <csignal>
#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

#include "KernelTestSupport.h"

namespace {

// The si_code picks between exceptions that share a signal: SIGFPE with FPE_INTDIV is an integer
// division by zero, with FPE_FLTDIV a floating-point one. The SI_USER row is the fallback, since a
// sent signal names no arithmetic cause.
TEST(Exceptions, SignalsMapToTheirExceptionCodes) {
    const struct {
        int Signal;
        int Code;
        DWORD Exception;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, EXCEPTION_ACCESS_VIOLATION},
        {SIGSEGV, SEGV_ACCERR, EXCEPTION_ACCESS_VIOLATION},
        {SIGBUS, BUS_ADRERR, EXCEPTION_ACCESS_VIOLATION},
        {SIGILL, ILL_ILLOPC, EXCEPTION_ILLEGAL_INSTRUCTION},
        {SIGILL, ILL_PRVOPC, EXCEPTION_PRIV_INSTRUCTION},
        {SIGFPE, FPE_INTDIV, EXCEPTION_INT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_INTOVF, EXCEPTION_INT_OVERFLOW},
        {SIGFPE, FPE_FLTDIV, EXCEPTION_FLT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_FLTOVF, EXCEPTION_FLT_OVERFLOW},
        {SIGFPE, FPE_FLTUND, EXCEPTION_FLT_UNDERFLOW},
        {SIGFPE, FPE_FLTRES, EXCEPTION_FLT_INEXACT_RESULT},
        {SIGFPE, FPE_FLTINV, EXCEPTION_FLT_INVALID_OPERATION},
        {SIGFPE, SI_USER, EXCEPTION_FLT_INVALID_OPERATION},
    };
    for (const auto &c : cases)
        EXPECT_EQ(W32SI_ExceptionCodeFromSignal(c.Signal, c.Code), c.Exception) << c.Signal << "/" << c.Code;
}

// Set by WriteToAnInaccessiblePage and read by ReportingFilter. Both run in the death test's child
// process, so the parent's copy stays null.
void *FaultAddress = nullptr;

// The tests see this filter in two ways: the line it prints, and the exit status that follows from
// EXCEPTION_EXECUTE_HANDLER. The status is the low byte of the exception code, so 0xC0000005 ends
// the child with 0x05.
LONG WINAPI ReportingFilter(EXCEPTION_POINTERS *pointers) {
    const EXCEPTION_RECORD &r = *pointers->ExceptionRecord;
    // An access violation carries two parameters, the second being the address touched. The count
    // is tested first, so that slot is not read for a record that does not fill it.
    std::fprintf(
        stderr, "filter: code %08x, %u parameters, address %s\n", r.ExceptionCode, r.NumberParameters,
        r.NumberParameters == 2 && r.ExceptionInformation[1] == reinterpret_cast<ULONG_PTR>(FaultAddress)
            ? "of the fault"
            : "other");
    std::fflush(stderr);
    return EXCEPTION_EXECUTE_HANDLER;
}

LONG WINAPI DecliningFilter(EXCEPTION_POINTERS *) {
    return EXCEPTION_CONTINUE_SEARCH;
}

// The filter is set inside the child, after start-up, so it replaces any handler a sanitizer put
// in place when the program started.
void WriteToAnInaccessiblePage(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
    // PROT_NONE maps the page but forbids every access, so the write below faults at an address
    // known beforehand.
    FaultAddress = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    SetUnhandledExceptionFilter(filter);
    *static_cast<volatile char *>(FaultAddress) = 'x';
}

TEST(ExceptionsDeathTest, AnAccessViolationReachesTheFilter) {
    EXPECT_EXIT(WriteToAnInaccessiblePage(&ReportingFilter), testing::ExitedWithCode(0x05),
                "filter: code c0000005, 2 parameters, address of the fault");
}

TEST(ExceptionsDeathTest, OtherSignalsReachTheFilterWithTheirCodes) {
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(&ReportingFilter);
            raise(SIGILL);
        },
        testing::ExitedWithCode(0x1D), "filter: code c000001d");
    // A raised SIGFPE carries no arithmetic cause, so it takes the fallback of the mapping table,
    // 0xC0000090, and exits with 0x90.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(&ReportingFilter);
            raise(SIGFPE);
        },
        testing::ExitedWithCode(0x90), "filter: code c0000090");
}

TEST(ExceptionsDeathTest, ADecliningOrRemovedFilterLeavesTheSignalItsDefaultAction) {
    EXPECT_EXIT(WriteToAnInaccessiblePage(&DecliningFilter), testing::KilledBySignal(SIGSEGV), "");
    // Removing the filter must hand back the one that was set; otherwise the child exits with 9,
    // which is no death by signal. The second round starts from SIG_DFL, so removing the filter
    // has to put the default action back for SIGILL to kill the child.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(&ReportingFilter);
            if (SetUnhandledExceptionFilter(nullptr) != &ReportingFilter)
                _exit(9);
            struct sigaction dfl {};
            dfl.sa_handler = SIG_DFL;
            sigaction(SIGILL, &dfl, nullptr); // the handler found before, whoever installed it
            SetUnhandledExceptionFilter(&ReportingFilter);
            SetUnhandledExceptionFilter(nullptr);
            raise(SIGILL);
        },
        testing::KilledBySignal(SIGILL), "");
}

} // namespace
