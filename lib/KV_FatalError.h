#pragma once
// Fatal error processing: the end of everything that cannot continue. The message and the trace
// stack go to the debug log and to the standard error stream, and the process ends with exit
// code 1. While a fatal error is being processed, every failed assertion is ignored.

#include "KV_String.h"

class KV_Exception;

extern bool KV_CurrentlyProcessingFatalError;

[[noreturn]] void KV_ProcessFatalError(const char *message);
[[noreturn]] void KV_ProcessFatalError(const KV_String &message);
[[noreturn]] void KV_ProcessFatalError(const KV_Exception &exception);
