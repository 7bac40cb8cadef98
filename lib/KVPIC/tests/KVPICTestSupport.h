#pragma once
// Helpers of the picture library's tests: failed assertions turned into exceptions for a scope (so
// a test sees every one), byte streams for the binary forms, and lines written as point lists.

#include "KVCG_Line.h"
#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_SeekableStreamSink.h"
#include "KV_String.h"
#include "KV_StringStreamSource.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

inline std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Lets test failures show strings as text.
inline void PrintTo(const KV_String &s, std::ostream *os) {
    *os << '"' << Str(s) << '"';
}

class ScopedAssertAction {
public:
    explicit ScopedAssertAction(KV_BadAssertActionType action = KV_BadAssertAction_ThrowException)
        : Saved(KV_GetBadAssertAction()) {
        KV_SetBadAssertAction(action);
    }
    ~ScopedAssertAction() { KV_SetBadAssertAction(Saved); }
    ScopedAssertAction(const ScopedAssertAction &) = delete;
    ScopedAssertAction &operator=(const ScopedAssertAction &) = delete;

private:
    KV_BadAssertActionType Saved;
};

inline KV_String BytesWritten(const std::function<void(KV_BinaryStreamFormatter &)> &write) {
    KV_String out;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(out));
        write(f);
    }
    return out;
}

inline KV_BinaryStreamParser ParserOver(const KV_String &bytes) {
    return KV_BinaryStreamParser(KV_CreateStringStreamSource(bytes));
}

using PointList = std::vector<KVCG_Point>;

// The segments of a line, each as its points.
inline std::vector<PointList> SegmentsOf(const KVCG_Line &line) {
    std::vector<PointList> segments;
    for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        segments.emplace_back();
        for (; it.IsAnotherPoint(); it.NextPoint())
            segments.back().push_back(it.GetPoint());
    }
    return segments;
}

inline KVCG_Line LineOf(const std::vector<PointList> &segments) {
    KVCG_Line line;
    for (const PointList &segment : segments) {
        line.BeginSegment();
        for (const KVCG_Point &p : segment)
            line.AddPoint(p);
        line.EndSegment();
    }
    return line;
}
