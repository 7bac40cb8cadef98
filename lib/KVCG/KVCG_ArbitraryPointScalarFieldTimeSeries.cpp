/*
 * Keeps a time-ordered series of scattered-point scalar fields behind a reference-counted handle
 * whose copies share one body. Raw points are stored for each field; the searchable field object
 * is built from them on demand and kept in a linked chain ordered by recent use, with the tail
 * evicted once the limit is reached. Fields are added by a begin, add-point, finish sequence, and
 * lookups assert that no such sequence is open. Interpolation blends two neighbouring fields,
 * while integration accumulates over time into a second series. In-place edits need a sole owner
 * and an empty chain, which InsureDistinct establishes.
 */
#include "KVCG_ArbitraryPointScalarFieldTimeSeries.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_ProgressReportService.h"
#include "KV_RandomOrderIterator.h"
#include "KV_Vector.h"

#include <cmath>

namespace {

const char *const SourceFile = "lib/KVCG/KVCG_ArbitraryPointScalarFieldTimeSeries";
// Each scalar field constructed directly here receives this value, including the empty ones
// returned for a bad index or time.
constexpr double MaxUserCoord = 10000000.0;

using PointType = KVCG_ArbitraryPointScalarFieldTimeSeriesPointType;

// Drops Z and converts only the location, so callers that need the value pass p.Z separately.
KVCG_Point Widen(const PointType &p) {
    return KVCG_Point(p.Location.x, p.Location.y);
}

// Adds one time interval to accumulated values by the trapezoidal rule. It holds its own field
// objects, so it does not depend on cached ones staying realized.
class StepIntegrationZValueManipulator : public KVCG_DiscretePointScalarField::ZValueManipulator {
public:
    StepIntegrationZValueManipulator(double aTimeStep, const KVCG_ArbitraryPointScalarField &aPrevious,
                                     const KVCG_ArbitraryPointScalarField &aCurrent)
        : TimeStep(aTimeStep), PreviousField(aPrevious), CurrentField(aCurrent) {}
    // Averages the two fields at the point, multiplies by the interval and adds the running total.
    // With previous 3, current 5, TimeStep 2 and p.Z 10 the result is (5 + 3) * 2 * 0.5 + 10 = 18.
    KVCG_Scalar Apply(KVCG_DiscretePointScalarField::PointType p) override {
        return (CurrentField.ComputeFieldValue(p.Location) + PreviousField.ComputeFieldValue(p.Location)) *
                   TimeStep * 0.5 +
               p.Z;
    }

    double TimeStep;
    KVCG_ArbitraryPointScalarField PreviousField;
    KVCG_ArbitraryPointScalarField CurrentField;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Body

KVCG_ArbitraryPointScalarFieldTimeSeriesRef::KVCG_ArbitraryPointScalarFieldTimeSeriesRef(int32_t aMax)
    : MaxNumRealizedFields(aMax <= 0 ? 2147483647 : aMax) {}

// The reference count, the chain's head, tail and length, and any field under construction are not
// taken from other. The new body's count is raised by the handle that adopts it.
KVCG_ArbitraryPointScalarFieldTimeSeriesRef::KVCG_ArbitraryPointScalarFieldTimeSeriesRef(
    const KVCG_ArbitraryPointScalarFieldTimeSeriesRef &other)
    : NumFields(other.NumFields), Fields(other.Fields), MaxNumRealizedFields(other.MaxNumRealizedFields),
      TimeIndexInterpolator(other.TimeIndexInterpolator) {}

KVCG_ArbitraryPointScalarFieldTimeSeriesRef::~KVCG_ArbitraryPointScalarFieldTimeSeriesRef() {
    KV_Assert(ReferenceCount == 0, SourceFile);
    delete FieldUnderConstruction;
}

// May delete ref, so the caller must not touch the pointer afterwards unless it knows another
// reference remains.
void KVCG_ArbitraryPointScalarFieldTimeSeriesRef::DecrementReferenceCount(
    KVCG_ArbitraryPointScalarFieldTimeSeriesRef *ref) {
    KV_Assert(ref->ReferenceCount > 0, SourceFile);
    if (--ref->ReferenceCount <= 0) {
        ref->ReferenceCount = 0;
        delete ref;
    }
}

// Frees the realized fields but leaves their points, so a later lookup can rebuild them. The loop
// ends because RemoveFromRealizedChain lowers NumRealizedFields on each pass.
void KVCG_ArbitraryPointScalarFieldTimeSeriesRef::DeleteCachedData() {
    KV_Assert(FieldUnderConstruction == nullptr, SourceFile);
    while (NumRealizedFields > 0) {
        FieldInfoType &head = *RealizedFieldHead;
        Unrealize(head);
        RemoveFromRealizedChain(head);
    }
}

// Times must not decrease from one field to the next; equal times pass the check.
void KVCG_ArbitraryPointScalarFieldTimeSeriesRef::AddField_Begin(double Time) {
    KV_Assert(FieldUnderConstruction == nullptr, SourceFile);
    delete FieldUnderConstruction;
    FieldUnderConstruction = new FieldInfoType;
    FieldUnderConstruction->Time = Time;
    if (NumFields > 0)
        KV_AssertText(Fields[size_t(NumFields) - 1].Time <= Time, "Fields [NumFields-1].Time <= Time",
                      SourceFile);
    // Maps the time to the index this field will get. NumFields only grows in AddField_Finish, so
    // each begin must be finished before the next one or two times would map to the same index.
    TimeIndexInterpolator.Add(Time, double(NumFields));
}

void KVCG_ArbitraryPointScalarFieldTimeSeriesRef::AddField_AddPoint(const PointType &p) {
    KV_AssertText(FieldUnderConstruction, "FieldUnderConstruction", SourceFile);
    // Covers the case where the assertion returns instead of stopping the program.
    if (!FieldUnderConstruction)
        return;
    FieldUnderConstruction->Points.push_back(p);
    ++FieldUnderConstruction->NumPoints;
}

void KVCG_ArbitraryPointScalarFieldTimeSeriesRef::AddField_Finish() {
    KV_AssertText(FieldUnderConstruction, "FieldUnderConstruction", SourceFile);
    if (!FieldUnderConstruction)
        return;
    FieldUnderConstruction->Points.shrink_to_fit();
    Fields.push_back(*FieldUnderConstruction);
    ++NumFields;
    delete FieldUnderConstruction;
    FieldUnderConstruction = nullptr;
}

// A negative index gives false without tripping the assertion, which tests only the upper bound.
bool KVCG_ArbitraryPointScalarFieldTimeSeriesRef::IndexValid(int32_t Index) const {
    const bool valid = Index < NumFields;
    KV_AssertText(valid, "Index < NumFields", SourceFile);
    return valid && Index >= 0;
}

double KVCG_ArbitraryPointScalarFieldTimeSeriesRef::GetFieldTime(int32_t Index) const {
    return IndexValid(Index) ? Fields[size_t(Index)].Time : 0.0;
}

// Collects the points into a separate vector for the iterator. An invalid index gives an iterator
// over no points.
KV_ReadOnlyIterator<PointType>
KVCG_ArbitraryPointScalarFieldTimeSeriesRef::GetFieldPoints(int32_t Index) const {
    KV_Vector<PointType> points;
    if (IndexValid(Index))
        for (const PointType &p : Fields[size_t(Index)].Points)
            points.Append(p);
    return KV_ReadOnlyIterator<PointType>(new KV_AccumulatingIteratorReference<PointType>(points));
}

// Frees the field only. The entry stays linked, so callers pair this with RemoveFromRealizedChain
// to keep the chain limited to realized entries.
void KVCG_ArbitraryPointScalarFieldTimeSeriesRef::Unrealize(FieldInfoType &FieldInfo) {
    KV_AssertText(FieldInfo.Field, "Field", SourceFile);
    delete FieldInfo.Field;
    FieldInfo.Field = nullptr;
}

// Returns the cached field or builds it, keeping the chain in most-recently-used order. With a
// limit of 2, requesting 0, 1, 0, 2 evicts 1, because the second request for 0 moved it back to
// the head.
KVCG_ArbitraryPointScalarField KVCG_ArbitraryPointScalarFieldTimeSeriesRef::GetFieldImp(int32_t Index) {
    KV_Assert(FieldUnderConstruction == nullptr, SourceFile);
    if (!IndexValid(Index))
        return KVCG_ArbitraryPointScalarField(MaxUserCoord);
    FieldInfoType &E = Fields[size_t(Index)];
    if (E.Field) {
        if (&E != RealizedFieldHead) {
            RemoveFromRealizedChain(E);
            AddToHeadOfRealizedChain(E);
        }
        return *E.Field;
    }
    // Makes room before building. The tail cannot be E, since E has no field and the chain links
    // only realized entries.
    if (NumRealizedFields >= MaxNumRealizedFields) {
        FieldInfoType &tail = *RealizedFieldTail;
        Unrealize(tail);
        RemoveFromRealizedChain(tail);
    }
    KV_AssertText(E.Field == nullptr, "Field == nullptr", SourceFile);
    E.Field = new KVCG_ArbitraryPointScalarField(MaxUserCoord);
    // The table holds indexes into Points, so the points are inserted in shuffled rather than
    // stored order.
    const KV_Vector<int32_t> order = KV_RandomOrderIterator_GenerateShuffleTable(E.NumPoints, 1);
    for (int32_t k = 0; k < order.GetNumElements(); ++k) {
        const PointType &p = E.Points[size_t(order[k])];
        E.Field->AddPoint(Widen(p), p.Z);
    }
    AddToHeadOfRealizedChain(E);
    return *E.Field;
}

// Expects an entry with both links null and does not check the limit itself; GetFieldImp evicts
// first.
void KVCG_ArbitraryPointScalarFieldTimeSeriesRef::AddToHeadOfRealizedChain(FieldInfoType &FieldInfo) {
    KV_Assert(FieldInfo.NextRealizedField == nullptr, SourceFile);
    KV_Assert(FieldInfo.PrevRealizedField == nullptr, SourceFile);
    if (NumRealizedFields == 0) {
        KV_Assert(RealizedFieldHead == nullptr, SourceFile);
        KV_Assert(RealizedFieldTail == nullptr, SourceFile);
        RealizedFieldHead = RealizedFieldTail = &FieldInfo;
    } else {
        KV_Assert(RealizedFieldHead && RealizedFieldTail && RealizedFieldHead->PrevRealizedField == nullptr,
                  SourceFile);
        FieldInfo.NextRealizedField = RealizedFieldHead;
        RealizedFieldHead->PrevRealizedField = &FieldInfo;
        RealizedFieldHead = &FieldInfo;
    }
    ++NumRealizedFields;
}

// The entry must already be in the chain, as the last branch follows both of its links. Its Field
// is left alone, which lets GetFieldImp use this to move an entry to the head.
void KVCG_ArbitraryPointScalarFieldTimeSeriesRef::RemoveFromRealizedChain(FieldInfoType &FieldInfo) {
    KV_Assert(NumRealizedFields > 0, SourceFile);
    if (RealizedFieldHead == &FieldInfo && RealizedFieldTail == &FieldInfo) {
        RealizedFieldHead = RealizedFieldTail = nullptr;
    } else if (RealizedFieldHead == &FieldInfo) {
        RealizedFieldHead = FieldInfo.NextRealizedField;
        RealizedFieldHead->PrevRealizedField = nullptr;
    } else if (RealizedFieldTail == &FieldInfo) {
        RealizedFieldTail = FieldInfo.PrevRealizedField;
        RealizedFieldTail->NextRealizedField = nullptr;
    } else {
        KV_Assert(FieldInfo.PrevRealizedField->NextRealizedField == &FieldInfo, SourceFile);
        KV_Assert(FieldInfo.NextRealizedField->PrevRealizedField == &FieldInfo, SourceFile);
        FieldInfo.PrevRealizedField->NextRealizedField = FieldInfo.NextRealizedField;
        FieldInfo.NextRealizedField->PrevRealizedField = FieldInfo.PrevRealizedField;
    }
    // Cleared because AddToHeadOfRealizedChain asserts null links when the entry is put back.
    FieldInfo.PrevRealizedField = FieldInfo.NextRealizedField = nullptr;
    --NumRealizedFields;
}

// Blends the two fields around Time. The result has the points of the earlier field, plus those of
// the later one lying more than D from the earlier field's closest point. Fewer than two fields,
// or a time out of range, gives an empty field.
KVCG_ArbitraryPointScalarField KVCG_ArbitraryPointScalarFieldTimeSeriesRef::Interpolate(double Time,
                                                                                        double D) {
    if (NumFields < 2 || !TimeIndexInterpolator.IsInRange(Time))
        return KVCG_ArbitraryPointScalarField(MaxUserCoord);
    const double b = TimeIndexInterpolator.Interpolate(Time);
    int32_t LowIndex = static_cast<int32_t>(std::floor(b));
    // Keeps HighIndex within the series at the very end. With 3 fields and b = 2, LowIndex becomes
    // 1 and w becomes 1, so the last field gets the full weight.
    LowIndex = std::max(0, std::min(LowIndex, NumFields - 2));
    const int32_t HighIndex = LowIndex + 1;
    KV_Assert(LowIndex >= 0, SourceFile);
    KV_Assert(HighIndex < NumFields, SourceFile);
    // For b = 1.25 the weights are 0.75 for field 1 and 0.25 for field 2; values 10 and 20 then
    // give 12.5.
    const double w = b - LowIndex;
    // Held by value, so fetching the second field may evict the first from the chain without
    // affecting A.
    const KVCG_ArbitraryPointScalarField A = GetField(LowIndex), B = GetField(HighIndex);
    KVCG_ArbitraryPointScalarField R(MaxUserCoord);
    for (auto it = A.GetPointIterator(); it.IsValid(); it.Increment()) {
        const auto &P = it.Value();
        R.AddPoint(P.Location, P.Z * (1 - w) + B.ComputeFieldValue(P.Location) * w);
    }
    for (auto it = B.GetPointIterator(); it.IsValid(); it.Increment()) {
        const auto &Q = it.Value();
        const auto C = A.ComputeClosestPoint(Q.Location);
        if (KV_Distance(C.Location, Q.Location) > D)
            R.AddPoint(Q.Location, Q.Z * w + A.ComputeFieldValue(Q.Location) * (1 - w));
    }
    return R;
}

// Writes one field to Result per source field, at the same times, holding the integral so far.
// With fewer than two fields, Result gets nothing.
void KVCG_ArbitraryPointScalarFieldTimeSeriesRef::ComputeIntegratedTimeSeries(
    double D, const KV_String &Message, KVCG_ArbitraryPointScalarFieldTimeSeriesRef &Result) {
    if (NumFields < 2)
        return;
    KV_ProgressReportService_Task task(
        Message.GetLength() == 0 ? KV_String("Time-integrating scalar field time series") : Message,
        NumFields);
    KVCG_ArbitraryPointScalarField Acc(MaxUserCoord);
    Result.AddField_Begin(Fields[0].Time);
    for (const PointType &p : Fields[0].Points) {
        // The integral starts at zero, so the first output field has the first field's locations
        // with Z = 0.
        Acc.AddPoint(Widen(p), 0);
        PointType q = p;
        q.Z = 0;
        Result.AddField_AddPoint(q);
    }
    Result.AddField_Finish();
    KVCG_ArbitraryPointScalarField Previous = GetFieldImp(0);
    double t0 = Fields[0].Time;
    for (int32_t k = 1; k < NumFields; ++k) {
        task.UpdateNumStepsComplete(k);
        const double t = Fields[size_t(k)].Time;
        const KVCG_ArbitraryPointScalarField Current = GetFieldImp(k);
        // New points are gathered before any is inserted, so distances and starting values depend
        // only on the accumulator as the previous step left it. Two new points closer than D to
        // each other can therefore both be added.
        std::vector<std::pair<KVCG_Point, float>> records;
        for (const PointType &p : Fields[size_t(k)].Points) {
            task.Update();
            const KVCG_Point P = Widen(p);
            const auto C = Acc.ComputeClosestPoint(P);
            if (KV_Distance(C.Location, P) > D)
                records.emplace_back(P, static_cast<float>(Acc.ComputeFieldValue(P)));
        }
        if (!records.empty()) {
            const KV_Vector<int32_t> order =
                KV_RandomOrderIterator_GenerateShuffleTable(int32_t(records.size()), 1);
            for (int32_t j = 0; j < order.GetNumElements(); ++j) {
                const auto &r = records[size_t(order[j])];
                Acc.AddPoint(r.first, double(r.second));
            }
        }
        // Runs after the new points are in, so they also receive this interval's contribution.
        // Equal neighbouring times give a zero step.
        StepIntegrationZValueManipulator step(t - t0, Previous, Current);
        Acc.Apply(step);
        Result.AddField_Begin(t);
        for (auto it = Acc.GetPointIterator(); it.IsValid(); it.Increment()) {
            task.Update();
            PointType q;
            q.Location = KV_Point<float>(static_cast<float>(it.Value().Location.x),
                                         static_cast<float>(it.Value().Location.y));
            q.Z = static_cast<float>(it.Value().Z);
            Result.AddField_AddPoint(q);
        }
        Result.AddField_Finish();
        Previous = Current;
        t0 = t;
    }
}

// Replaces each Z with the callback's result; F sees the old Z and the field's time. The
// assertions guard against realized fields built from the old values and against changing a body
// that other handles share.
void KVCG_ArbitraryPointScalarFieldTimeSeriesRef::ApplyToPoints(
    KVCG_ArbitraryPointScalarFieldTimeSeriesApplyToPointCallback F) {
    KV_Assert(NumRealizedFields == 0, SourceFile);
    KV_Assert(ReferenceCount == 1, SourceFile);
    for (FieldInfoType &f : Fields)
        for (PointType &p : f.Points)
            p.Z = F(p, f.Time);
}

// Has the same preconditions as ApplyToPoints. Z is untouched, and the transformed coordinates are
// narrowed back to float for storage.
void KVCG_ArbitraryPointScalarFieldTimeSeriesRef::ApplyToPointLocations(const KVCG_AffineTransformation &M) {
    KV_Assert(NumRealizedFields == 0, SourceFile);
    KV_Assert(ReferenceCount == 1, SourceFile);
    for (FieldInfoType &f : Fields)
        for (PointType &p : f.Points) {
            const KVCG_Point q = M.Transform(Widen(p));
            p.Location = KV_Point<float>(static_cast<float>(q.x), static_cast<float>(q.y));
        }
}

// ---------------------------------------------------------------------------------------------
// Handle

KVCG_ArbitraryPointScalarFieldTimeSeries::KVCG_ArbitraryPointScalarFieldTimeSeries(
    int32_t MaxNumRealizedFields)
    : Ref(new KVCG_ArbitraryPointScalarFieldTimeSeriesRef(MaxNumRealizedFields)) {
    Ref->IncrementReferenceCount();
}

KVCG_ArbitraryPointScalarFieldTimeSeries::KVCG_ArbitraryPointScalarFieldTimeSeries(
    const KVCG_ArbitraryPointScalarFieldTimeSeries &other)
    : Ref(other.Ref) {
    Ref->IncrementReferenceCount();
}

KVCG_ArbitraryPointScalarFieldTimeSeries &
KVCG_ArbitraryPointScalarFieldTimeSeries::operator=(const KVCG_ArbitraryPointScalarFieldTimeSeries &other) {
    KVCG_ArbitraryPointScalarFieldTimeSeriesRef *old = Ref;
    Ref = other.Ref;
    // Taken before the old reference is released, so self-assignment by a sole owner goes from 1
    // to 2 and back to 1 instead of deleting the body.
    Ref->IncrementReferenceCount();
    KVCG_ArbitraryPointScalarFieldTimeSeriesRef::DecrementReferenceCount(old);
    return *this;
}

KVCG_ArbitraryPointScalarFieldTimeSeries::~KVCG_ArbitraryPointScalarFieldTimeSeries() {
    KVCG_ArbitraryPointScalarFieldTimeSeriesRef::DecrementReferenceCount(Ref);
}

// Call only while the body is shared: the old one then survives the release for its other handles,
// and this handle ends as sole owner of the copy.
void KVCG_ArbitraryPointScalarFieldTimeSeries::MakeDistinct() {
    KV_Assert(Ref->GetReferenceCount() > 1, SourceFile);
    auto *copy = new KVCG_ArbitraryPointScalarFieldTimeSeriesRef(*Ref);
    copy->IncrementReferenceCount();
    KVCG_ArbitraryPointScalarFieldTimeSeriesRef::DecrementReferenceCount(Ref);
    Ref = copy;
    KV_Assert(Ref->GetReferenceCount() == 1, SourceFile);
}

// Prepares the body for modification. The cache is dropped even for a sole owner, and this must
// not run between AddField_Begin and AddField_Finish, as DeleteCachedData asserts.
void KVCG_ArbitraryPointScalarFieldTimeSeries::InsureDistinct() {
    if (Ref->GetReferenceCount() > 1)
        MakeDistinct();
    Ref->DeleteCachedData();
}

// Const for the handle, yet the shared body may realize fields and reorder its chain while
// computing.
KVCG_ArbitraryPointScalarFieldTimeSeries
KVCG_ArbitraryPointScalarFieldTimeSeries::ComputeIntegratedTimeSeries(double MinimumSeparation,
                                                                      const KV_String &Message) const {
    // The constructor turns a limit of 0 or less into the largest int32_t, so the result is in
    // practice free of eviction.
    KVCG_ArbitraryPointScalarFieldTimeSeries result(0);
    Ref->ComputeIntegratedTimeSeries(MinimumSeparation, Message, *result.Ref);
    return result;
}
