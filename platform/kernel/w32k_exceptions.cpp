// Unhandled structured exceptions over crash signals. Setting a filter installs handlers for
// SIGSEGV, SIGBUS, SIGILL and SIGFPE that run on an alternate signal stack, so that a stack
// overflow still reaches the filter; the handler builds the exception record from the signal's
// information and calls the filter. Removing the filter puts back the handlers found before.

#include "w32_kernel.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr int NumCrashSignals = sizeof(CrashSignals) / sizeof(CrashSignals[0]);

std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> CurrentFilter{nullptr};
struct sigaction PreviousActions[NumCrashSignals];
bool HandlersInstalled = false;

// Large, since the filter may do a lot of work (a fatal error report) on it; the pages are only
// touched as they are used.
constexpr size_t AlternateStackSize = 8u << 20;

void InstallAlternateStack() {
    static thread_local bool done = false;
    if (done)
        return;
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) &&
        current.ss_size >= AlternateStackSize) {
        done = true;
        return;
    }
    void *memory =
        mmap(nullptr, AlternateStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = AlternateStackSize;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(memory, AlternateStackSize);
        return;
    }
    done = true; // kept for the thread's life: a handler may run on it at any time
}

PVOID InstructionAddress(const void *context) {
    const auto *uc = static_cast<const ucontext_t *>(context);
#if defined(__x86_64__)
    return reinterpret_cast<PVOID>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<PVOID>(uc->uc_mcontext.pc);
#else
    (void)uc;
    return nullptr;
#endif
}

void DefaultAction(int signalNumber) {
    // The signal is blocked while its handler runs, so the raised one arrives on return, after
    // the default action is back; a fault that recurs on return meets the default action too.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
    raise(signalNumber);
}

void CrashHandler(int signalNumber, siginfo_t *info, void *context) {
    const LPTOP_LEVEL_EXCEPTION_FILTER filter = CurrentFilter.load();
    if (!filter) {
        DefaultAction(signalNumber);
        return;
    }
    EXCEPTION_RECORD record{};
    record.ExceptionCode = W32SI_ExceptionCodeFromSignal(signalNumber, info->si_code);
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = InstructionAddress(context);
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION) {
        // Whether the access was a read or a write is not told by the signal; it is given as a read.
        record.NumberParameters = 2;
        record.ExceptionInformation[0] = 0;
        record.ExceptionInformation[1] = reinterpret_cast<ULONG_PTR>(info->si_addr);
    }
    EXCEPTION_POINTERS pointers{&record, static_cast<PCONTEXT>(context)};
    if (filter(&pointers) == EXCEPTION_EXECUTE_HANDLER)
        _exit(static_cast<int>(record.ExceptionCode & 0xFF));
    DefaultAction(signalNumber);
}

} // namespace

DWORD W32SI_ExceptionCodeFromSignal(int signalNumber, int signalCode) {
    switch (signalNumber) {
    case SIGSEGV:
    case SIGBUS:
        return EXCEPTION_ACCESS_VIOLATION;
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION
                                                                    : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV:
            return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
            return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV:
            return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
            return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND:
            return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES:
            return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTSUB:
            return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        default: // FPE_FLTINV, or a signal sent by a process
            return EXCEPTION_FLT_INVALID_OPERATION;
        }
    default:
        return 0;
    }
}

LPTOP_LEVEL_EXCEPTION_FILTER
SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER lpTopLevelExceptionFilter) {
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = CurrentFilter.exchange(lpTopLevelExceptionFilter);
    if (lpTopLevelExceptionFilter && !HandlersInstalled) {
        InstallAlternateStack();
        struct sigaction action {};
        action.sa_sigaction = &CrashHandler;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < NumCrashSignals; ++i)
            sigaction(CrashSignals[i], &action, &PreviousActions[i]);
        HandlersInstalled = true;
    } else if (!lpTopLevelExceptionFilter && HandlersInstalled) {
        for (int i = 0; i < NumCrashSignals; ++i)
            sigaction(CrashSignals[i], &PreviousActions[i], nullptr);
        HandlersInstalled = false;
    }
    return previous;
}
