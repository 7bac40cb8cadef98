#pragma once
// One run-up step of a static profile: its day, evening and night operation counts. The other
// fields of a segment come with the static profile's own unit.

#include "KV_MD4.h"

class Dravik_StaticProfileSegment {
public:
    double GetNumOperations_Day() const { return NumOperations_Day; }
    void SetNumOperations_Day(double v) { NumOperations_Day = v; }
    double GetNumOperations_Evening() const { return NumOperations_Evening; }
    void SetNumOperations_Evening(double v) { NumOperations_Evening = v; }
    double GetNumOperations_Night() const { return NumOperations_Night; }
    void SetNumOperations_Night(double v) { NumOperations_Night = v; }

private:
    double NumOperations_Day = 0;
    double NumOperations_Evening = 0;
    double NumOperations_Night = 0;
};

inline KV_Hasher &operator<<(KV_Hasher &h, const Dravik_StaticProfileSegment &s) {
    return h << s.GetNumOperations_Day() << s.GetNumOperations_Evening() << s.GetNumOperations_Night();
}
