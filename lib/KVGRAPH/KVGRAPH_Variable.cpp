/*
 * Manages the shared body behind variable handles. Copying a handle adds a reference, and SetName,
 * SetCategory and AddPoint call InsureDistinct before they write, which gives the handle a copy of
 * its own if others hold the body. The extremes are computed on demand and cached in the body, so
 * one pass over the points serves both limits and the handles that share them.
 */
#include "KVGRAPH_Variable.h"

#include "KV_Array.h"
#include "KV_Assert.h"

#include <limits>

namespace {
constexpr char SourceFile[] = "lib/KVGRAPH/KVGRAPH_Variable";
}

KVGRAPH_Variable::KVGRAPH_Variable(const KV_String &name) : Imp(new KVGRAPH_VariableImp) {
    Imp->Name = name;
}

KVGRAPH_Variable::KVGRAPH_Variable(const KV_String &category, const KV_String &name)
    : Imp(new KVGRAPH_VariableImp) {
    Imp->Category = category;
    Imp->Name = name;
}

KVGRAPH_Variable::KVGRAPH_Variable(KV_ReadOnlyIterator<double> points, const KV_String &name)
    : KVGRAPH_Variable(name) {
    AppendAll(points);
}

KVGRAPH_Variable::KVGRAPH_Variable(KV_ReadOnlyIterator<double> points, const KV_String &category,
                                   const KV_String &name)
    : KVGRAPH_Variable(category, name) {
    AppendAll(points);
}

KVGRAPH_Variable::KVGRAPH_Variable(const KVGRAPH_Variable &other) : Imp(other.Imp) {
    ++Imp->ReferenceCount;
}

KVGRAPH_Variable &KVGRAPH_Variable::operator=(const KVGRAPH_Variable &other) {
    // Taking the new reference before dropping the old one keeps self-assignment from deleting the
    // body.
    ++other.Imp->ReferenceCount;
    Release(Imp);
    Imp = other.Imp;
    return *this;
}

KVGRAPH_Variable::~KVGRAPH_Variable() {
    Release(Imp);
}

void KVGRAPH_Variable::Release(KVGRAPH_VariableImp *imp) {
    KV_AssertText(imp->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--imp->ReferenceCount <= 0)
        delete imp;
}

// Writes without InsureDistinct and without clearing the cache. This holds because only
// constructors call it, on a new body with one reference and no cached extremes.
void KVGRAPH_Variable::AppendAll(KV_ReadOnlyIterator<double> points) {
    Imp->Points.reserve(static_cast<size_t>(KV_CountElements(points)));
    for (; points.IsValid(); points.Increment())
        Imp->Points.push_back(points.Value());
}

void KVGRAPH_Variable::MakeDistinct() {
    KV_AssertText(Imp->ReferenceCount > 1, "Imp->ReferenceCount > 1", SourceFile);
    KVGRAPH_VariableImp *copy = new KVGRAPH_VariableImp(*Imp);
    // The copied struct brings the old count along, so it starts again at 1 for this handle.
    // Cached extremes stay valid, as the points are the same.
    copy->ReferenceCount = 1;
    Release(Imp);
    Imp = copy;
}

void KVGRAPH_Variable::InsureDistinct() {
    if (Imp->ReferenceCount > 1)
        MakeDistinct();
}

void KVGRAPH_Variable::SetName(const KV_String &name) {
    // Returning early for an equal name keeps the body shared.
    if (name == Imp->Name)
        return;
    InsureDistinct();
    Imp->Name = name;
}

void KVGRAPH_Variable::SetCategory(const KV_String &category) {
    if (category == Imp->Category)
        return;
    InsureDistinct();
    Imp->Category = category;
}

void KVGRAPH_Variable::AddPoint(double value) {
    // Without this first, the new point would also appear in the handles that share the body.
    InsureDistinct();
    Imp->Points.push_back(value);
    Imp->CacheUpToDate = false;
}

KV_ReadOnlyIterator<double> KVGRAPH_Variable::GetPoints() const {
    return KV_ReadOnlyIterator<double>(
        new KV_ArrayIteratorReference<double>(Imp->Points.data(), GetNumPoints()));
}

void KVGRAPH_Variable::UpdateCache() const {
    KV_AssertText(!Imp->CacheUpToDate, "not CacheUpToDate", SourceFile);
    // Const covers the handle, not the body it points to, so a const method can fill the cache.
    Imp->CacheUpToDate = true;
    double lo = std::numeric_limits<double>::max();
    double hi = -std::numeric_limits<double>::max();
    for (double p : Imp->Points) {
        // Two separate tests, because the first point usually sets both limits. A NaN fails both
        // and is skipped.
        if (p < lo)
            lo = p;
        if (p > hi)
            hi = p;
    }
    Imp->CachedMin = lo;
    Imp->CachedMax = hi;
}

double KVGRAPH_Variable::GetMinValue() const {
    if (!Imp->CacheUpToDate)
        UpdateCache();
    return Imp->CachedMin;
}

double KVGRAPH_Variable::GetMaxValue() const {
    if (!Imp->CacheUpToDate)
        UpdateCache();
    return Imp->CachedMax;
}

KVGRAPH_PointInTimeVariable::KVGRAPH_PointInTimeVariable(KV_ReadOnlyIterator<KV_PointInTime> points,
                                                         const KV_String &name)
    : KVGRAPH_Variable(name) {
    // The base class's iterator constructors take doubles, so each point goes through the AddPoint
    // overload that converts it to a fractional day number, where half a day counts as 0.5.
    for (; points.IsValid(); points.Increment())
        AddPoint(points.Value());
}

KVGRAPH_PointInTimeVariable::KVGRAPH_PointInTimeVariable(KV_ReadOnlyIterator<KV_PointInTime> points,
                                                         const KV_String &category, const KV_String &name)
    : KVGRAPH_Variable(category, name) {
    for (; points.IsValid(); points.Increment())
        AddPoint(points.Value());
}
