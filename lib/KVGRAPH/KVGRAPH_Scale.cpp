/*
 * Keeps the mappings from data to body and from data to canvas as two lazily built caches in a
 * reference-counted body that handles share. Setting a limit or giving a hint only stores the
 * value and clears both caches. The next conversion rebuilds what it needs, the body mapping
 * first, because the canvas mapping is derived from its inverse. A valid canvas cache therefore
 * implies a valid body cache.
 */
#include "KVGRAPH_Scale.h"

#include "KV_Assert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr char SourceFile[] = "lib/KVGRAPH/KVGRAPH_Scale";
constexpr double Ln10 = 2.302585092994046;

bool IsSet(double limit) {
    return limit != KVGRAPH_ScaleImp::UnsetLimit;
}

KVGRAPH_ScaleImp *NullImp() {
    // Lives for the whole program; handles on it never free it.
    static KVGRAPH_ScaleImp *imp = [] {
        auto *p = new KVGRAPH_ScaleImp;
        // This reference belongs to no handle, so the count stays above zero when the last null
        // handle goes.
        p->ReferenceCount = 1;
        return p;
    }();
    return imp;
}

} // namespace

KVGRAPH_ScaleImp::KVGRAPH_ScaleImp()
    : HintedMin(std::numeric_limits<double>::max()), HintedMax(-std::numeric_limits<double>::max()) {}

void KVGRAPH_ScaleImp::Hint_ExtremeDataPoint(double value) {
    ClearCaches();
    HintedMin = std::min(HintedMin, value);
    HintedMax = std::max(HintedMax, value);
}

void KVGRAPH_ScaleImp::Hint_CategoryBodyMargin(int32_t numCategories, double fraction) {
    ClearCaches();
    // Four categories with a fraction of 0.5 give 0.25 * 0.5 = 0.125, which narrows the body range
    // to 0.125 to 0.875.
    const double m = (1.0 / numCategories) * fraction;
    CategoryBodyLow = std::max(CategoryBodyLow, m);
    CategoryBodyHigh = std::min(CategoryBodyHigh, 1.0 - m);
}

KVGRAPH_Scale::KVGRAPH_Scale() : Imp(NullImp()) {
    ++Imp->ReferenceCount;
}

KVGRAPH_Scale::KVGRAPH_Scale(const KVGRAPH_Scale &other) : Imp(other.Imp) {
    ++Imp->ReferenceCount;
}

KVGRAPH_Scale &KVGRAPH_Scale::operator=(const KVGRAPH_Scale &other) {
    // Counting the other body first keeps self-assignment from freeing it.
    ++other.Imp->ReferenceCount;
    Release(Imp);
    Imp = other.Imp;
    return *this;
}

KVGRAPH_Scale::~KVGRAPH_Scale() {
    Release(Imp);
}

void KVGRAPH_Scale::Release(KVGRAPH_ScaleImp *imp) {
    KV_AssertText(imp->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--imp->ReferenceCount <= 0 && imp != NullImp())
        delete imp;
}

bool KVGRAPH_Scale::IsNull() const {
    return Imp == NullImp();
}

void KVGRAPH_Scale::SetBody1(double value) {
    Imp->Body1 = value;
    Imp->ClearCaches();
}
void KVGRAPH_Scale::SetBody2(double value) {
    Imp->Body2 = value;
    Imp->ClearCaches();
}
void KVGRAPH_Scale::SetData1(double value) {
    Imp->Data1 = value;
    Imp->ClearCaches();
}
void KVGRAPH_Scale::SetData2(double value) {
    Imp->Data2 = value;
    Imp->ClearCaches();
}
void KVGRAPH_Scale::SetLogarithmic(bool logarithmic) {
    Imp->Logarithmic = logarithmic;
    Imp->ClearCaches();
}
void KVGRAPH_Scale::SetCanvasLimits(double canvasAtBody0, double canvasAtBody1) {
    Imp->CanvasLimit1 = canvasAtBody0;
    Imp->CanvasLimit2 = canvasAtBody1;
    Imp->ClearCaches();
}

void KVGRAPH_Scale::UpdateBodyCache() const {
    KV_AssertText(!Imp->CanvasCacheUpToDate, "not CanvasCacheUpToDate", SourceFile);
    KV_AssertText(!Imp->BodyCacheUpToDate, "not BodyCacheUpToDate", SourceFile);
    Imp->BodyCacheUpToDate = true;
    // The bounds 0.4 and 0.6 keep hinted margins from meeting: one category with a fraction of 0.5
    // hints 0.5 on both sides, and the data still get 0.4 to 0.6. A limit set by the caller is
    // taken as it is.
    double b1 = IsSet(Imp->Body1) ? Imp->Body1 : std::min(Imp->CategoryBodyLow, 0.4);
    double b2 = IsSet(Imp->Body2) ? Imp->Body2 : std::max(Imp->CategoryBodyHigh, 0.6);
    // The hinted limits start crossed and come into order only through a hint; until then an unset
    // data limit falls back to 0 or 1.
    const bool hinted = Imp->HintedMin <= Imp->HintedMax;
    double d1 = IsSet(Imp->Data1) ? Imp->Data1 : hinted ? Imp->HintedMin : 0.0;
    double d2 = IsSet(Imp->Data2) ? Imp->Data2 : hinted ? Imp->HintedMax : 1.0;
    if (b1 == b2) {
        b1 -= 0.01;
        b2 += 0.01;
    }
    // Equal limits leave no range to interpolate over. On a linear scale, data that are all 5 get
    // the range 4 to 6 and land in the middle of the body range.
    if (d1 == d2) {
        d1 -= 1.0;
        d2 += 1.0;
    }
    if (Imp->Logarithmic)
        Imp->LogDataToBody = KV_LogarithmicInterpolator(d1, d2, b1, b2);
    else
        Imp->LinearDataToBody = KV_LinearInterpolator(d1, d2, b1, b2);
}

double KVGRAPH_Scale::DataToBody(double data) const {
    if (!Imp->BodyCacheUpToDate)
        UpdateBodyCache();
    return Imp->Logarithmic ? Imp->LogDataToBody.Interpolate(data) : Imp->LinearDataToBody.Interpolate(data);
}

double KVGRAPH_Scale::BodyToData(double body) const {
    if (!Imp->BodyCacheUpToDate)
        UpdateBodyCache();
    if (Imp->Logarithmic) {
        const KV_LogarithmicInterpolator &f = Imp->LogDataToBody;
        // Inverts body = intercept + slope * log10(data). With data 1 to 100 on body 0 to 1 the
        // slope is 0.5 and the intercept 0, so body 0.5 gives 10 to the power 1, which is 10.
        return std::exp(Ln10 * (body - f.GetIntercept()) / f.GetSlope());
    }
    const KV_LinearInterpolator &f = Imp->LinearDataToBody;
    return (body - f.GetIntercept()) / f.GetSlope();
}

void KVGRAPH_Scale::UpdateCanvasCache() const {
    // This has to come before the canvas flag is set, as UpdateBodyCache asserts that the flag is
    // clear.
    if (!Imp->BodyCacheUpToDate)
        UpdateBodyCache();
    KV_AssertText(!Imp->CanvasCacheUpToDate, "not CanvasCacheUpToDate", SourceFile);
    Imp->CanvasCacheUpToDate = true;
    // Finds the data values at the body's edges and ties them to the canvas limits. Linear data 0
    // to 10 on body 0.1 to 0.9 reach -1.25 and 11.25 at the edges; with canvas limits 20 and 120,
    // data 0 lands at 30.
    const double dA = BodyToData(0.0);
    const double dB = BodyToData(1.0);
    if (Imp->Logarithmic)
        Imp->LogDataToCanvas = KV_LogarithmicInterpolator(dA, dB, Imp->CanvasLimit1, Imp->CanvasLimit2);
    else
        Imp->LinearDataToCanvas = KV_LinearInterpolator(dA, dB, Imp->CanvasLimit1, Imp->CanvasLimit2);
}

double KVGRAPH_Scale::DataToCanvas(double data) const {
    if (!Imp->CanvasCacheUpToDate)
        UpdateCanvasCache();
    return Imp->Logarithmic ? Imp->LogDataToCanvas.Interpolate(data)
                            : Imp->LinearDataToCanvas.Interpolate(data);
}

double KVGRAPH_Scale::CanvasToData(double canvas) const {
    if (!Imp->CanvasCacheUpToDate)
        UpdateCanvasCache();
    if (Imp->Logarithmic)
        return Imp->LogDataToCanvas.InverseInterpolate(canvas);
    const KV_LinearInterpolator &f = Imp->LinearDataToCanvas;
    return (canvas - f.GetIntercept()) / f.GetSlope();
}

double KVGRAPH_Scale::GetMinDataValue() const {
    if (IsSet(Imp->Data1))
        return Imp->Data1;
    // The value at the body's edge can lie below the smallest hint when category margins narrow
    // the body range.
    return BodyToData(IsSet(Imp->Body1) ? Imp->Body1 : 0.0);
}

double KVGRAPH_Scale::GetMaxDataValue() const {
    if (IsSet(Imp->Data2))
        return Imp->Data2;
    return BodyToData(IsSet(Imp->Body2) ? Imp->Body2 : 1.0);
}

// The handle is passed by value, yet the limit reaches the caller's scale because copies share the
// body.
void KVGRAPH_PointInTimeScale_SetData1(KVGRAPH_Scale scale, const KV_PointInTime &point) {
    scale.SetData1(point.GetFractionalModifiedJulianDate());
}

void KVGRAPH_PointInTimeScale_SetData2(KVGRAPH_Scale scale, const KV_PointInTime &point) {
    scale.SetData2(point.GetFractionalModifiedJulianDate());
}
