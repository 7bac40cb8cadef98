#pragma once
// What every fuzz target shares: the fuzzed bytes as framework text, and running one read of
// them. A KV_Exception is a reader's proper answer to damaged input and ends the run quietly; a
// failed assertion is raised as an exception here too (so that it is seen whatever the build) and
// is a finding: the target aborts, and libFuzzer keeps the input.

#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_String.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The registry value types that register themselves when their header is included.
#include "KV_DateAndTime.h"
#include "KV_ElapsedTime.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"

inline KV_String FuzzText(const uint8_t *data, size_t size) {
    return KV_String(reinterpret_cast<const char *>(data), static_cast<int32_t>(size));
}

template <class Read> void FuzzRead(Read read) {
    static const bool configured = [] {
        // As the programs do first thing: a failed system call (a missing file) is an exception.
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
        KV_SetBadAssertLogging(false);
        return true;
    }();
    (void)configured;
    try {
        read();
    } catch (const KV_Exception &e) {
        if (e.GetName().BeginsWith("Assertion failed")) {
            std::fprintf(stderr, "%s\n", e.GetName().GetCharPtr());
            std::abort();
        }
    }
}
