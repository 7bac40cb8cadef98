#pragma once
// What every fuzz target shares: the fuzzed bytes as framework text or as two files, and running
// one read of them. A KV_Exception is a reader's proper answer to damaged input and ends the run
// quietly. A failed assertion is a finding: the handler every target is linked with (FuzzAssert.cpp)
// aborts at once, so a reader that catches exceptions cannot hide it, and libFuzzer keeps the
// input.

#include "FuzzScratch.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_String.h"

#include <w32_kernel.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The registry value types that register themselves when their header is included.
#include "KV_DateAndTime.h"
#include "KV_ElapsedTime.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"

inline KV_String FuzzText(const uint8_t *data, size_t size) {
    return KV_String(reinterpret_cast<const char *>(data), static_cast<int32_t>(size));
}

// Two files from one input: the first four bytes (little-endian) give the first part's length,
// cut to what follows them; the rest is the second part.
struct FuzzParts {
    const uint8_t *First, *Second;
    size_t FirstSize, SecondSize;
};
inline FuzzParts FuzzSplit(const uint8_t *data, size_t size) {
    constexpr size_t LengthBytes = 4;
    if (size < LengthBytes)
        return {data, data + size, size, 0};
    const uint32_t stated =
        uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    const size_t first = std::min<size_t>(stated, size - LengthBytes);
    return {data + LengthBytes, data + LengthBytes + first, first, size - LengthBytes - first};
}
// The input FuzzSplit takes apart into these two parts.
inline std::string FuzzJoin(const std::string &first, const std::string &second) {
    std::string joined;
    const uint32_t n = static_cast<uint32_t>(first.size());
    for (int shift = 0; shift < 32; shift += 8)
        joined += static_cast<char>(n >> shift & 0xff);
    return joined + first + second;
}

// The input as `count` parts, each but the last cut off by FuzzSplit.
inline std::vector<std::string> FuzzSplitInto(const uint8_t *data, size_t size, int count) {
    std::vector<std::string> parts;
    for (int i = 0; i + 1 < count; ++i) {
        const FuzzParts p = FuzzSplit(data, size);
        parts.emplace_back(reinterpret_cast<const char *>(p.First), p.FirstSize);
        data = p.Second;
        size = p.SecondSize;
    }
    parts.emplace_back(reinterpret_cast<const char *>(data), size);
    return parts;
}
// The parts FuzzSplitInto takes apart.
inline std::string FuzzJoinAll(const std::vector<std::string> &parts) {
    std::string joined = parts.empty() ? std::string() : parts.back();
    for (size_t i = parts.size(); i-- > 1;)
        joined = FuzzJoin(parts[i - 1], joined);
    return joined;
}

// As the programs do first thing: the program's instance is known, and a failed system call (a
// missing file) is an exception. Done once, by the first read or a target that needs it earlier.
inline void FuzzConfigureProgram() {
    static const bool configured = [] {
        KVLOW_WIN_SetInstanceHandle(::GetModuleHandleA(nullptr));
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
        KV_SetBadAssertLogging(false);
        return true;
    }();
    (void)configured;
}

template <class Read> void FuzzRead(Read read) {
    FuzzConfigureProgram();
    try {
        read();
    } catch (const KV_Exception &e) {
        if (e.GetName().BeginsWith("Assertion failed")) {
            std::fprintf(stderr, "%s\n", e.GetName().GetCharPtr());
            std::abort();
        }
        // To see why a seed is refused: SONDREL_FUZZ_VERBOSE=1 prints every reader's error.
        static const bool verbose = std::getenv("SONDREL_FUZZ_VERBOSE") != nullptr;
        if (verbose)
            std::fprintf(stderr, "%s\n", e.GetNameAndDescription().GetCharPtr());
    }
}
