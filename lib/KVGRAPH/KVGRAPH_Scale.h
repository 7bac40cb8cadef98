#pragma once
// A chart scale maps data values to body coordinates (0 at the body's left or bottom edge, 1 at its
// right or top edge) and on to canvas millimetres, linearly or logarithmically. Its limits come
// from the caller, from the extreme values that body elements and axes hint, or from an axis that
// rounds them to its automatic tick marks. Unlike variables, scales have reference semantics: every
// handle sees and changes one shared body, so a body, its axes and its elements agree on a mapping.

#include "KV_DateAndTime.h"
#include "KV_LinearInterpolator.h"
#include "KV_LogarithmicInterpolator.h"

#include <cstdint>

struct KVGRAPH_ScaleImp {
    // A limit holding this value is unset.
    static constexpr double UnsetLimit = -9.947281929381829e+99;

    KVGRAPH_ScaleImp();

    void Hint_ExtremeDataPoint(double value);
    void Hint_CategoryBodyMargin(int32_t numCategories, double fraction);
    void ClearCaches() { BodyCacheUpToDate = CanvasCacheUpToDate = false; }

    int32_t ReferenceCount = 1;
    double Body1 = UnsetLimit;
    double Body2 = UnsetLimit;
    double Data1 = UnsetLimit;
    double Data2 = UnsetLimit;
    double HintedMin;
    double HintedMax;
    double CategoryBodyLow = 0.0;
    double CategoryBodyHigh = 1.0;
    double CanvasLimit1 = 0.0;
    double CanvasLimit2 = 1.0;
    bool AutomaticallyUpdatedByAxis = false;
    bool Logarithmic = false;
    bool BodyCacheUpToDate = false;
    bool CanvasCacheUpToDate = false;
    KV_LinearInterpolator LinearDataToBody;
    KV_LinearInterpolator LinearDataToCanvas;
    KV_LogarithmicInterpolator LogDataToBody;
    KV_LogarithmicInterpolator LogDataToCanvas;
};

class KVGRAPH_Scale {
public:
    // The null scale.
    KVGRAPH_Scale();
    // Adopts the body and its one reference.
    explicit KVGRAPH_Scale(KVGRAPH_ScaleImp *imp) : Imp(imp) {}
    KVGRAPH_Scale(const KVGRAPH_Scale &other);
    KVGRAPH_Scale &operator=(const KVGRAPH_Scale &other);
    ~KVGRAPH_Scale();

    static KVGRAPH_Scale CreateNewInstance() { return KVGRAPH_Scale(new KVGRAPH_ScaleImp); }
    bool IsNull() const;
    bool SharesBodyWith(const KVGRAPH_Scale &other) const { return Imp == other.Imp; }

    void SetBody1(double value);
    void SetBody2(double value);
    void SetData1(double value);
    void SetData2(double value);
    void SetLogarithmic(bool logarithmic);
    bool GetLogarithmic() const { return Imp->Logarithmic; }
    // Canvas coordinates of body 0 and body 1, given by the body at every layout.
    void SetCanvasLimits(double canvasAtBody0, double canvasAtBody1);

    void Hint_ExtremeDataPoint(double value) { Imp->Hint_ExtremeDataPoint(value); }
    // Each call can only narrow the body range that the data limits take.
    void Hint_CategoryBodyMargin(int32_t numCategories, double fraction) {
        Imp->Hint_CategoryBodyMargin(numCategories, fraction);
    }

    void SetAutomaticallyUpdatedByAxis() { Imp->AutomaticallyUpdatedByAxis = true; }
    bool GetAutomaticallyUpdatedByAxis() const { return Imp->AutomaticallyUpdatedByAxis; }

    double GetMinDataValue() const;
    double GetMaxDataValue() const;
    double DataToBody(double data) const;
    double BodyToData(double body) const;
    double DataToCanvas(double data) const;
    double CanvasToData(double canvas) const;

private:
    void UpdateBodyCache() const;
    void UpdateCanvasCache() const;
    static void Release(KVGRAPH_ScaleImp *imp);

    KVGRAPH_ScaleImp *Imp;
};

void KVGRAPH_PointInTimeScale_SetData1(KVGRAPH_Scale scale, const KV_PointInTime &point);
void KVGRAPH_PointInTimeScale_SetData2(KVGRAPH_Scale scale, const KV_PointInTime &point);
