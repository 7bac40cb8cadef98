#pragma once
// A dash line pattern says how a line is broken into drawn and skipped pieces: a cycle of segment
// lengths in canvas millimetres that alternate between pen down and pen up, or the railroad
// family, which draws the whole line and adds cross ties every 3.5 mm. Patterns are values over a
// shared body copied on the first change; they store themselves in registry folders and in the
// binary registry stream, where an older single-item form (class id 24) is still read.

#include "KVCG_Line.h"
#include "KV_Array.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_Iterator.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_String.h"

#include <cstdint>

class KVPIC_DashLinePatternReference {
public:
    KVPIC_DashLinePatternReference();
    KVPIC_DashLinePatternReference(const KVPIC_DashLinePatternReference &other);
    KVPIC_DashLinePatternReference &operator=(const KVPIC_DashLinePatternReference &) = delete;
    ~KVPIC_DashLinePatternReference();

    void AddSegmentLength(double length);
    void ComputeContainsDottedSegments();

    int32_t ReferenceCount = 0;
    KV_Array<double> SegmentLengths;
    int32_t NumSegments = 0;
    int32_t FamilyCode = 0;
    bool FirstSegmentIsPenDown = true;
    bool CurrentlyAddingSegments = false;
    bool ContainsDottedSegments = false;
};

class KVPIC_DashLinePattern {
public:
    enum StockDashPatternType : int32_t {
        StockDashPattern_Solid = 0,
        StockDashPattern_Dash2 = 1,
        StockDashPattern_Dash3 = 2,
        StockDashPattern_Dash4 = 3,
        StockDashPattern_Dash8 = 4,
        StockDashPattern_Dot = 5,
        StockDashPattern_DotDash = 6,
    };
    enum FamilyCodeType : int32_t { Family_Ordinary = 0, Family_Railroad = 1 };

    // A drawn length below this makes the pattern dotted: the canvas keeps such dots visible.
    static constexpr double DottedSegmentLimit = 0.58;
    // Distance between the ties of a railroad line, and their half length.
    static constexpr double RailroadTieSpacing = 3.5001;
    static constexpr double RailroadTieHalfLengthSquared = 0.56265001;
    // A micrometre: far below anything a device shows, far above what would cut a line into
    // endlessly many pieces.
    static constexpr double MinimumCycleLength = 0.001;
    // The segment lengths the pattern dialog takes: the shortest a person sets, and the solid
    // line's one segment, longer than any line drawn.
    static constexpr double MinimumSegmentLength = 0.1;
    static constexpr double MaximumSegmentLength = 9.9e99;

    // The solid pattern.
    KVPIC_DashLinePattern();
    explicit KVPIC_DashLinePattern(StockDashPatternType stockPattern);
    KVPIC_DashLinePattern(const KVPIC_DashLinePattern &other);
    KVPIC_DashLinePattern &operator=(const KVPIC_DashLinePattern &other);
    ~KVPIC_DashLinePattern();

    bool operator==(const KVPIC_DashLinePattern &other) const;
    bool operator!=(const KVPIC_DashLinePattern &other) const { return !(*this == other); }

    bool IsSolid() const;
    bool ContainsDottedSegments() const { return Ref->ContainsDottedSegments; }
    bool IsRailroad() const { return Ref->FamilyCode == Family_Railroad; }
    void SetRailroad();
    int32_t GetFamilyCode() const { return Ref->FamilyCode; }
    // Any code other than the railroad one makes an ordinary pattern.
    void SetFamilyCode(int32_t familyCode);

    bool GetFirstSegmentIsPenDown() const { return Ref->FirstSegmentIsPenDown; }
    void SetFirstSegmentIsPenDown(bool penDown);

    void BeginAddingSegments();
    void AddSegment(double length);
    void FinishAddingSegments();

    int32_t GetNumSegments() const { return Ref->NumSegments; }
    KV_ReadOnlyIterator<double> GetSegmentLengths() const;
    void SetSegmentLengths(KV_ReadOnlyIterator<double> lengths);

    // The drawn pieces of the line, each a segment of the result.
    KVCG_Line Apply(const KVCG_Line &line) const;

    // True when a cycle of the lengths advances along the line by at least MinimumCycleLength,
    // so that applying the pattern ends in reasonable time; a stored pattern may lack it.
    bool HasAdvancingCycle() const;

    void InsureDistinct();
    void MakeDistinctCopy();

private:
    KVCG_Line ApplyRailroad(const KVCG_Line &line) const;
    KVCG_Line ApplyOrdinary(const KVCG_Line &line) const;
    void Release();

    KVPIC_DashLinePatternReference *Ref = nullptr;
};

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KVPIC_DashLinePattern &pattern);
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVPIC_DashLinePattern &pattern);
KV_Hasher &operator<<(KV_Hasher &h, const KVPIC_DashLinePattern &pattern);

void KVPIC_SetDashLinePattern(KV_RegistryFolder *folder, const KV_String &key,
                              const KVPIC_DashLinePattern &pattern);
KVPIC_DashLinePattern KVPIC_GetDashLinePattern(const KV_RegistryFolder *folder, const KV_String &key,
                                               const KVPIC_DashLinePattern &defaultPattern);

// The older single-item form of a stored pattern. Read from older registry streams, it replaces
// itself by the sub-folder form right after loading.
class KVPIC_RegDashLinePattern : public KV_RegistryItem {
public:
    static constexpr int32_t ClassId = 24;
    static KV_RegistryItem *CreateInstance() { return new KVPIC_RegDashLinePattern; }

    KVPIC_RegDashLinePattern() = default;
    explicit KVPIC_RegDashLinePattern(const KVPIC_DashLinePattern &pattern) : Pattern(pattern) {}

    void Write(KV_BinaryStreamFormatter &f) const override;
    void Read(KV_BinaryStreamParser &p) override;
    void Hash(KV_Hasher &h) const override;
    bool IsLegacyDatatype() const override { return true; }
    void UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) override;

    KVPIC_DashLinePattern Pattern;
};
