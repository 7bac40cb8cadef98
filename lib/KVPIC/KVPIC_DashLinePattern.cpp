/*
 * Cuts lines into drawn and skipped pieces by a repeating cycle of lengths, or adds cross ties for
 * the railroad family, and carries such patterns through streams, hashes and registry folders.
 * Patterns share a counted body, and a change first calls InsureDistinct to get a body of its own.
 * Lengths arrive through SetSegmentLengths or between BeginAddingSegments and
 * FinishAddingSegments; both end by working out the dotted flag from the pen flag, so the pen flag
 * goes in first. Lengths read from a store pass through MakeUsable before Apply can meet them.
 */
#include "KVPIC_DashLinePattern.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"

#include <cmath>

namespace {

const char *const SourceFile = "lib/KVPIC/KVPIC_DashLinePattern";

// Stands where the segment count would be. The reader rejects zero and the other negative counts,
// so it cannot be mistaken for an ordinary pattern.
constexpr int32_t RailroadStreamCount = -1;
// Hashed in place of pen flag and lengths, because operator== ignores both for railroad patterns
// and equal patterns must hash alike.
constexpr int32_t RailroadHashTag = 312145092;
constexpr double SolidSegmentLength = KVPIC_DashLinePattern::MaximumSegmentLength;
// Pairs of points closer than this on both axes carry no railroad tie.
constexpr double RailroadNegligibleDifference = 1e-5;

// The first NumSegments entries of Lengths count; the rest are zero filling and must not be read
// as segments.
struct StockPatternType {
    int32_t NumSegments;
    double Lengths[4];
};

// Indexed by StockDashPatternType, so the order must follow that enum. The patterns start with the
// pen down: {0.2, 1.8} draws 0.2 mm, skips 1.8 mm and repeats every 2 mm, and its 0.2 lies below
// DottedSegmentLimit, which makes it dotted.
constexpr StockPatternType StockPatterns[] = {
    {1, {SolidSegmentLength}}, {2, {2, 2}}, {2, {3, 3}}, {2, {4, 4}}, {2, {8, 8}}, {2, {0.2, 1.8}},
    {4, {0.2, 1.9, 4, 1.9}},
};
constexpr int32_t NumStockPatterns = sizeof StockPatterns / sizeof StockPatterns[0];

const char *const FamilyCodeKey = "FamilyCode";
const char *const FirstSegmentIsPenDownKey = "FirstSegmentIsPenDown";
const char *const SegmentLengthsKey = "SegmentLengths";

KVCG_Point Scaled(const KVCG_Point &p, double k) {
    return KVCG_Point(p.x * k, p.y * k);
}

// Zero is usable: a zero length with the pen down leaves a dot. Negative lengths and NaN are not,
// since the cutting loop could step backwards or never end on them.
bool IsUsableLength(double length) {
    return length >= 0 && !std::isnan(length);
}

} // namespace

// The array starts with one element because AddSegmentLength grows it by doubling, and doubling
// zero would never make room.
KVPIC_DashLinePatternReference::KVPIC_DashLinePatternReference() : SegmentLengths(1) {}

// The copy starts with a reference count of zero, and whoever makes it sets the count. A body
// still between BeginAddingSegments and FinishAddingSegments must not be copied, as its lengths
// and dotted flag are not final.
KVPIC_DashLinePatternReference::KVPIC_DashLinePatternReference(const KVPIC_DashLinePatternReference &other)
    : SegmentLengths(other.SegmentLengths), NumSegments(other.NumSegments), FamilyCode(other.FamilyCode),
      FirstSegmentIsPenDown(other.FirstSegmentIsPenDown), CurrentlyAddingSegments(false),
      ContainsDottedSegments(other.ContainsDottedSegments) {
    KV_AssertText(!other.CurrentlyAddingSegments, "not Ref.CurrentlyAddingSegments", SourceFile);
}

// A body may go only when no pattern refers to it; Release brings the count to zero before
// deleting.
KVPIC_DashLinePatternReference::~KVPIC_DashLinePatternReference() {
    KV_AssertText(ReferenceCount == 0, "ReferenceCount == 0", SourceFile);
}

// NumSegments counts the lengths in use, while the array may be longer: adding five lengths one by
// one grows it from 1 to 2, 4 and 8 elements.
void KVPIC_DashLinePatternReference::AddSegmentLength(double length) {
    if (NumSegments == SegmentLengths.GetLength())
        SegmentLengths.SetLength(2 * SegmentLengths.GetLength(), 0.0);
    SegmentLengths[NumSegments++] = length;
}

// Walks the lengths with an alternating pen state, since only drawn pieces can be dots: {4, 0.2}
// starting pen down is not dotted, {0.2, 4} is. A railroad pattern has no dots, as it draws the
// line whole.
void KVPIC_DashLinePatternReference::ComputeContainsDottedSegments() {
    ContainsDottedSegments = false;
    if (FamilyCode != KVPIC_DashLinePattern::Family_Ordinary)
        return;
    bool penDown = FirstSegmentIsPenDown;
    for (int32_t i = 0; i < NumSegments; ++i) {
        if (penDown && SegmentLengths[i] < KVPIC_DashLinePattern::DottedSegmentLimit)
            ContainsDottedSegments = true;
        penDown = !penDown;
    }
}

KVPIC_DashLinePattern::KVPIC_DashLinePattern(StockDashPatternType stockPattern) {
    // Checked before the body is made: a failed check may throw.
    const bool known = stockPattern >= 0 && stockPattern < NumStockPatterns;
    KV_AssertText(known, "false", SourceFile);
    Ref = new KVPIC_DashLinePatternReference;
    Ref->ReferenceCount = 1;
    // If the assertion returns instead of throwing, an unknown stock number gives the solid
    // pattern and the table is not read out of bounds.
    const StockPatternType &stock = StockPatterns[known ? stockPattern : StockDashPattern_Solid];
    for (int32_t i = 0; i < stock.NumSegments; ++i)
        Ref->AddSegmentLength(stock.Lengths[i]);
    Ref->ComputeContainsDottedSegments();
}

KVPIC_DashLinePattern::KVPIC_DashLinePattern() : KVPIC_DashLinePattern(StockDashPattern_Solid) {}

// Shares the body and counts one more owner. The count is a plain integer, so patterns sharing a
// body must stay on one thread or be locked from outside.
KVPIC_DashLinePattern::KVPIC_DashLinePattern(const KVPIC_DashLinePattern &other) : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}

KVPIC_DashLinePattern &KVPIC_DashLinePattern::operator=(const KVPIC_DashLinePattern &other) {
    if (Ref != other.Ref) {
        // The new body is counted before the old one is released, and the comparison above makes
        // assigning a pattern that already shares the body do nothing.
        ++other.Ref->ReferenceCount;
        Release();
        Ref = other.Ref;
    }
    return *this;
}

KVPIC_DashLinePattern::~KVPIC_DashLinePattern() {
    Release();
}

// Leaves Ref null, so the caller must set it at once, as assignment does, or be ending the
// pattern, as the destructor is.
void KVPIC_DashLinePattern::Release() {
    KV_AssertText(Ref->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--Ref->ReferenceCount <= 0) {
        Ref->ReferenceCount = 0;
        delete Ref;
    }
    Ref = nullptr;
}

void KVPIC_DashLinePattern::InsureDistinct() {
    if (Ref->ReferenceCount > 1)
        MakeDistinctCopy();
}

// The copy is made before this pattern lets go of the shared body, so a failing allocation leaves
// it as it was. The old count was above one and cannot reach zero here, hence no delete.
void KVPIC_DashLinePattern::MakeDistinctCopy() {
    KV_AssertText(Ref->ReferenceCount > 1, "Ref->GetReferenceCount() > 1", SourceFile);
    auto *copy = new KVPIC_DashLinePatternReference(*Ref);
    copy->ReferenceCount = 1;
    --Ref->ReferenceCount;
    Ref = copy;
}

// Railroad patterns are equal whatever their lengths. Ordinary ones compare by stored lengths, not
// by what they draw: {2, 2} and {2, 2, 2, 2} cut a line alike but are unequal.
bool KVPIC_DashLinePattern::operator==(const KVPIC_DashLinePattern &other) const {
    if (IsRailroad() || other.IsRailroad())
        return Ref->FamilyCode == other.Ref->FamilyCode;
    if (Ref->FirstSegmentIsPenDown != other.Ref->FirstSegmentIsPenDown ||
        Ref->NumSegments != other.Ref->NumSegments)
        return false;
    for (int32_t i = 0; i < Ref->NumSegments; ++i)
        if (!(Ref->SegmentLengths[i] == other.Ref->SegmentLengths[i]))
            return false;
    return true;
}

// The one length may have any value, because Apply draws the whole line for a single pen-down
// segment.
bool KVPIC_DashLinePattern::IsSolid() const {
    return Ref->FamilyCode == Family_Ordinary && Ref->FirstSegmentIsPenDown && Ref->NumSegments == 1;
}

void KVPIC_DashLinePattern::SetRailroad() {
    SetFamilyCode(Family_Railroad);
}

// The lengths stay, so going to railroad and back restores the earlier dashes.
void KVPIC_DashLinePattern::SetFamilyCode(int32_t familyCode) {
    InsureDistinct();
    Ref->FamilyCode = familyCode == Family_Railroad ? Family_Railroad : Family_Ordinary;
}

void KVPIC_DashLinePattern::SetFirstSegmentIsPenDown(bool penDown) {
    InsureDistinct();
    Ref->FirstSegmentIsPenDown = penDown;
}

// Drops the old lengths but keeps the array for reuse. Unlike SetSegmentLengths it leaves the
// family alone.
void KVPIC_DashLinePattern::BeginAddingSegments() {
    InsureDistinct();
    KV_AssertText(!Ref->CurrentlyAddingSegments, "not CurrentlyAddingSegments", SourceFile);
    Ref->CurrentlyAddingSegments = true;
    Ref->NumSegments = 0;
}

void KVPIC_DashLinePattern::AddSegment(double length) {
    InsureDistinct();
    KV_AssertText(Ref->CurrentlyAddingSegments, "CurrentlyAddingSegments", SourceFile);
    Ref->AddSegmentLength(length);
}

// At least one length must have been added, since Apply asserts it. The dotted flag is stale until
// this call.
void KVPIC_DashLinePattern::FinishAddingSegments() {
    InsureDistinct();
    KV_AssertText(Ref->CurrentlyAddingSegments, "CurrentlyAddingSegments", SourceFile);
    KV_AssertText(Ref->NumSegments > 0, "NumSegments > 0", SourceFile);
    Ref->CurrentlyAddingSegments = false;
    Ref->ComputeContainsDottedSegments();
}

KV_ReadOnlyIterator<double> KVPIC_DashLinePattern::GetSegmentLengths() const {
    return KV_ReadOnlyIterator<double>(
        new KV_ArrayIteratorReference<double>(Ref->SegmentLengths.GetElements(), Ref->NumSegments));
}

// Always makes the pattern ordinary, so a caller that wants another family sets it afterwards. An
// empty list leaves no segments, which Apply does not accept.
void KVPIC_DashLinePattern::SetSegmentLengths(KV_ReadOnlyIterator<double> lengths) {
    InsureDistinct();
    Ref->FamilyCode = Family_Ordinary;
    Ref->NumSegments = 0;
    // Counting first lets the array grow once; Reset below then starts the iterator at its first
    // element, wherever counting left it.
    const int32_t count = KV_CountElements(lengths);
    if (count > Ref->SegmentLengths.GetLength())
        Ref->SegmentLengths.SetLength(count, 0.0);
    for (lengths.Reset(); lengths.IsValid(); lengths.Increment())
        Ref->AddSegmentLength(lengths.Value());
    Ref->ComputeContainsDottedSegments();
}

// One cycle is summed: {0.0004, 0.0005} gives 0.0009, below MinimumCycleLength, so the answer is
// false. It is false for an empty list too, whose sum is zero.
bool KVPIC_DashLinePattern::HasAdvancingCycle() const {
    double cycle = 0;
    for (int32_t i = 0; i < Ref->NumSegments; ++i) {
        if (!IsUsableLength(Ref->SegmentLengths[i]))
            return false;
        cycle += Ref->SegmentLengths[i];
    }
    return cycle >= MinimumCycleLength;
}

KVCG_Line KVPIC_DashLinePattern::Apply(const KVCG_Line &line) const {
    if (IsRailroad())
        return ApplyRailroad(line);
    KV_AssertText(Ref->NumSegments > 0, "NumSegments > 0", SourceFile);
    // A single length, or lengths that never advance along the line, draw all or nothing.
    if (Ref->NumSegments <= 1 || !HasAdvancingCycle())
        return Ref->FirstSegmentIsPenDown ? line : KVCG_Line();
    return ApplyOrdinary(line);
}

// Walks the line leg by leg, with remaining holding what is left of the current piece. For {2, 2}
// on a straight 5 mm line, pen down first, it cuts at 2 and 4 and gives the pieces 0 to 2 and 4 to
// 5.
KVCG_Line KVPIC_DashLinePattern::ApplyOrdinary(const KVCG_Line &line) const {
    KV_Array<double> lengths(Ref->NumSegments);
    for (int32_t i = 0; i < Ref->NumSegments; ++i)
        lengths[i] = Ref->SegmentLengths[i];
    int32_t n = Ref->NumSegments;
    // The loop flips the pen at every step and so needs an even cycle. {1, 2, 3} starting pen down
    // becomes {4, 2}: draw 4, skip 2. Apply has sent single lengths elsewhere, so at least two
    // entries remain.
    if (n % 2 == 1) {
        // The last and the first piece of the cycle have the same pen state.
        lengths[0] += lengths[n - 1];
        --n;
    }
    KVCG_Line result;
    for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        if (it.GetNumPointsInCurrentSegment() < 2)
            continue;
        // The cycle starts afresh for each segment of the line, but runs on across the corners
        // within a segment.
        int32_t i = 0;
        double remaining = lengths[0];
        bool penDown = Ref->FirstSegmentIsPenDown;
        KVCG_Point p = it.GetPoint();
        it.NextPoint();
        if (penDown) {
            result.BeginSegment();
            result.AddPoint(p);
        }
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            const KVCG_Point q = it.GetPoint();
            double d = KV_Distance(p, q);
            // Equality counts as reached, so a piece ending exactly on q is closed there. The loop
            // ends because the lengths are not negative and a full cycle advances.
            while (remaining <= d) {
                // Repeated points or zero lengths can bring d to zero, where the division would
                // give NaN; p is then already at q.
                p = d > 0 ? p + Scaled(q - p, remaining / d) : q;
                if (penDown) {
                    result.AddPoint(p);
                    result.EndSegment();
                } else {
                    result.BeginSegment();
                    result.AddPoint(p);
                }
                i = (i + 1) % n;
                penDown = !penDown;
                remaining = lengths[i];
                // Measured again from the new p, not reduced by subtraction, so that d and p agree
                // after many cuts.
                d = KV_Distance(p, q);
            }
            if (penDown)
                result.AddPoint(q);
            remaining -= d;
            p = q;
        }
        if (penDown)
            result.EndSegment();
    }
    return result;
}

// Starts from the whole line and adds ties as extra segments. On a first leg of 5 mm the ties sit
// at 0 and 3.5001; 1.4999 mm are left over, so the next tie comes 2.0002 mm into the following
// leg.
KVCG_Line KVPIC_DashLinePattern::ApplyRailroad(const KVCG_Line &line) const {
    KVCG_Line result = line;
    for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        if (!it.IsAnotherPoint())
            continue;
        double toNextTie = 0;
        KVCG_Point f = it.GetPoint();
        for (it.NextPoint(); it.IsAnotherPoint(); it.NextPoint()) {
            const KVCG_Point h = it.GetPoint();
            const KVCG_Point l = h - f;
            // Legs this short would make the division by length below unreliable or zero. Stepping
            // over them leaves the distance to the next tie unchanged.
            if (std::fabs(l.x) < RailroadNegligibleDifference &&
                std::fabs(l.y) < RailroadNegligibleDifference) {
                f = h;
                continue;
            }
            const double length = std::sqrt(l.x * l.x + l.y * l.y);
            double v = length;
            KVCG_Point tie;
            // The tie is perpendicular to the leg. Dividing by the larger component keeps the
            // slope between -1 and 1 and never divides by zero. A horizontal leg gives o = 0 and a
            // tie vector of (0, 0.7501), the square root of RailroadTieHalfLengthSquared.
            if (std::fabs(l.x) <= std::fabs(l.y)) {
                const double o = -l.x / l.y;
                const double c = std::sqrt(RailroadTieHalfLengthSquared / (o * o + 1));
                tie = KVCG_Point(c, c * o);
            } else {
                const double o = -l.y / l.x;
                const double c = std::sqrt(RailroadTieHalfLengthSquared / (o * o + 1));
                tie = KVCG_Point(c * o, c);
            }
            // A tie due exactly at h is left to the next leg, which then starts with zero distance
            // to go.
            while (v > toNextTie) {
                v -= toNextTie;
                const KVCG_Point centre = h - Scaled(l, v / length);
                result.BeginSegment();
                result.AddPoint(centre + tie);
                result.AddPoint(centre - tie);
                result.AddPoint(centre + tie);
                result.EndSegment();
                toNextTie = RailroadTieSpacing;
            }
            toNextTie -= v;
            f = h;
        }
    }
    return result;
}

// Writes the pen flag, then the count, then the lengths; operator>> must read the same order. A
// railroad pattern writes its marker instead of a count, and its lengths are not stored.
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KVPIC_DashLinePattern &pattern) {
    f << pattern.GetFirstSegmentIsPenDown();
    if (pattern.IsRailroad()) {
        f << RailroadStreamCount;
        return f;
    }
    f << pattern.GetNumSegments();
    for (KV_ReadOnlyIterator<double> it = pattern.GetSegmentLengths(); it.IsValid(); it.Increment())
        f << it.Value();
    return f;
}

namespace {

// A pattern read from a store whose lengths cannot be applied becomes solid; the pen flag and the
// family that were stored stay.
void MakeUsable(KVPIC_DashLinePattern &pattern) {
    if (pattern.GetNumSegments() > 0 && pattern.HasAdvancingCycle())
        return;
    // SetSegmentLengths turns the pattern ordinary, so the family is remembered and put back. With
    // a pen flag of false, the ordinary result draws nothing.
    const int32_t family = pattern.GetFamilyCode();
    const double solid = SolidSegmentLength;
    pattern.SetSegmentLengths(
        KV_ReadOnlyIterator<double>(new KV_ArrayIteratorReference<double>(const_cast<double *>(&solid), 1)));
    pattern.SetFamilyCode(family);
}

[[noreturn]] void ThrowBadCount(int32_t count) {
    KV_Exception e("Error reading binary stream",
                   "An error occurred while reading a dash line pattern from a binary stream.");
    e.AppendToDescription(KV_Format("The stream holds the segment count {$1}, which no pattern has.", count));
    throw e;
}

} // namespace

// Reads into a local pattern, so an exception halfway leaves the caller's pattern untouched.
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVPIC_DashLinePattern &pattern) {
    KVPIC_DashLinePattern read;
    read.SetFirstSegmentIsPenDown(p.GetBool());
    const int32_t count = p.GetInt32();
    if (count == RailroadStreamCount) {
        read.SetRailroad();
    } else if (count <= 0) {
        ThrowBadCount(count);
    } else {
        // Lengths are read one at a time: a count larger than the stream fails at its end
        // without reserving room for it first.
        read.BeginAddingSegments();
        for (int32_t i = 0; i < count; ++i)
            read.AddSegment(p.GetDouble());
        read.FinishAddingSegments();
        MakeUsable(read);
    }
    pattern = read;
    return p;
}

// Must take in nothing that operator== ignores, or equal patterns would hash differently.
KV_Hasher &operator<<(KV_Hasher &h, const KVPIC_DashLinePattern &pattern) {
    if (pattern.IsRailroad())
        return h << RailroadHashTag;
    h << pattern.GetFirstSegmentIsPenDown();
    for (KV_ReadOnlyIterator<double> it = pattern.GetSegmentLengths(); it.IsValid(); it.Increment())
        h << it.Value();
    return h;
}

// Unlike the stream form, this keeps the lengths of a railroad pattern as well.
void KVPIC_SetDashLinePattern(KV_RegistryFolder *folder, const KV_String &key,
                              const KVPIC_DashLinePattern &pattern) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetInt32(sub, FamilyCodeKey, pattern.GetFamilyCode());
    KV_SetBool(sub, FirstSegmentIsPenDownKey, pattern.GetFirstSegmentIsPenDown());
    KV_SetSequence(sub, SegmentLengthsKey, KV_SetDouble, pattern.GetSegmentLengths());
}

KVPIC_DashLinePattern KVPIC_GetDashLinePattern(const KV_RegistryFolder *folder, const KV_String &key,
                                               const KVPIC_DashLinePattern &defaultPattern) {
    if (const KV_RegistryFolder *sub = folder->GetFolderIfExists(key)) {
        // The order matters: the pen flag precedes the lengths because the dotted flag is worked
        // out from both, the family follows because SetSegmentLengths resets it, and MakeUsable
        // comes last to check the result.
        KVPIC_DashLinePattern pattern(KVPIC_DashLinePattern::StockDashPattern_Solid);
        pattern.SetFirstSegmentIsPenDown(KV_GetBool(sub, FirstSegmentIsPenDownKey, true));
        KV_Vector<double> lengths;
        lengths.Append(SolidSegmentLength);
        KV_GetSequence(sub, SegmentLengthsKey, KV_GetDouble, 0.0, lengths);
        pattern.SetSegmentLengths(lengths.GetIterator());
        pattern.SetFamilyCode(KV_GetInt32(sub, FamilyCodeKey, KVPIC_DashLinePattern::Family_Ordinary));
        MakeUsable(pattern);
        return pattern;
    }
    // No sub-folder: the older single item is tried next. The cast gives null for an item of
    // another class, and the default is returned.
    if (const auto *item = dynamic_cast<const KVPIC_RegDashLinePattern *>(folder->FindItem(key)))
        return item->Pattern;
    return defaultPattern;
}

void KVPIC_RegDashLinePattern::Write(KV_BinaryStreamFormatter &f) const {
    f << ClassId << Pattern;
}

// Does not read the class id that Write puts first; it must have been taken from the stream before
// this call.
void KVPIC_RegDashLinePattern::Read(KV_BinaryStreamParser &p) {
    p >> Pattern;
}

void KVPIC_RegDashLinePattern::Hash(KV_Hasher &h) const {
    h << ClassId << Pattern;
}

void KVPIC_RegDashLinePattern::UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) {
    const KVPIC_DashLinePattern pattern = KVPIC_GetDashLinePattern(folder, key, Pattern);
    // Setting the sub-folder replaces this item, which ends with it: nothing of it is used after.
    KVPIC_SetDashLinePattern(folder, key, pattern);
}

namespace {
// Registers the class during static initialization, through the object defined with it.
struct RegisterDashLinePatternClass {
    RegisterDashLinePatternClass() {
        KV_Registry_RegisterClassID(KVPIC_RegDashLinePattern::ClassId,
                                    KVPIC_RegDashLinePattern::CreateInstance);
    }
} RegisterDashLinePatternClassNow;
} // namespace
