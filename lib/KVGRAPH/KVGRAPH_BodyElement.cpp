#include "KVGRAPH_BodyElement.h"

#include "KVGRAPH_Body.h"
#include "KV_Assert.h"

namespace {
constexpr char SourceFile[] = "lib/KVGRAPH/KVGRAPH_BodyElement";
}

void KVGRAPH_BodyElement::ComputeExtremePoints(double &minX, double &minY, double &maxX, double &maxY) {
    minX = 0;
    minY = 0;
    maxX = 1;
    maxY = 1;
}

void KVGRAPH_BodyElement::ApplyScaleHints() {
    double minX, minY, maxX, maxY;
    ComputeExtremePoints(minX, minY, maxX, maxY);
    // An element with nothing to show in a dimension (its extremes are the empty range) hints
    // nothing there, rather than stretching the scale across every double.
    if (minX <= maxX) {
        KVGRAPH_Scale x = GetXScale();
        x.Hint_ExtremeDataPoint(minX);
        x.Hint_ExtremeDataPoint(maxX);
    }
    if (minY <= maxY) {
        KVGRAPH_Scale y = GetYScale();
        y.Hint_ExtremeDataPoint(minY);
        y.Hint_ExtremeDataPoint(maxY);
    }
}

KVGRAPH_Scale KVGRAPH_BodyElement::GetXScale() const {
    KV_Assert(AssociatedBody, SourceFile);
    return AssociatedBody ? AssociatedBody->GetScale(KVGRAPH_Dimension_X, XAxisId) : KVGRAPH_Scale();
}

KVGRAPH_Scale KVGRAPH_BodyElement::GetYScale() const {
    KV_Assert(AssociatedBody, SourceFile);
    return AssociatedBody ? AssociatedBody->GetScale(KVGRAPH_Dimension_Y, YAxisId) : KVGRAPH_Scale();
}
