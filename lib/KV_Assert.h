#pragma once
// Assertions: every precondition and invariant of the framework is checked at its site, and a
// failed check is handed to KV_ProcessBadAssert with the condition's text, the source and the line.
// One process-wide action decides what follows: nothing, a message box that ends the program, a
// fatal error, a thrown KV_Exception, or a note in the debug log.

#include <cstdint>

enum KV_BadAssertActionType : int32_t {
    KV_BadAssertAction_Ignore = 0,
    KV_BadAssertAction_MessageBox = 1,
    KV_BadAssertAction_FatalError = 2,
    KV_BadAssertAction_ThrowException = 3,
    KV_BadAssertAction_LogAndContinue = 4,
};

void KV_ProcessBadAssert(const char *condition, const char *fileName, int32_t line);

KV_BadAssertActionType KV_GetBadAssertAction();
void KV_SetBadAssertAction(KV_BadAssertActionType action);
bool KV_GetBadAssertLogging();
void KV_SetBadAssertLogging(bool flag);

// Checks a condition; its source text is the condition text reported.
#define KV_Assert(condition, sourceFile)                                                                     \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            KV_ProcessBadAssert(#condition, sourceFile, __LINE__);                                           \
    } while (0)

// Checks a condition but reports the given text, for sites whose reported text differs from the
// expression that the code evaluates.
#define KV_AssertText(condition, text, sourceFile)                                                           \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            KV_ProcessBadAssert(text, sourceFile, __LINE__);                                                 \
    } while (0)

// Reports a failed assertion whose condition is known to be false at this point.
#define KV_AssertFailed(text, sourceFile) KV_ProcessBadAssert(text, sourceFile, __LINE__)
