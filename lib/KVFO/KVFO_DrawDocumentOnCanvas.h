#pragma once
// Small documents drawn as labels into other pictures: a one-page document is laid out for the
// canvas, placed at an anchor point by the canvas's text justification, clipped to its box and
// optionally framed by border lines. The size of the box can be asked beforehand.

#include "KVCG_Line.h"
#include "KVFO_Document.h"
#include "KVPIC_Canvas.h"
#include "KVR_Color.h"
#include "KV_Point.h"

struct KVFO_DrawDocumentOptions {
    // One page as tall as the content needs.
    static constexpr double ContentHeight = -1.0;

    double SuggestedPageWidth = -2.0; // the narrowest the content allows
    double SuggestedPageHeight = ContentHeight;
    double HorizontalMargin = 5.0;
    double VerticalMargin = 2.0;
    double TopBorderThickness = 0;
    double RightBorderThickness = 0;
    double BottomBorderThickness = 0;
    double LeftBorderThickness = 0;
    KVR_Color BorderColor = KVR_Black;
};

// Answers the outline of the box the document was drawn in (canvas millimetres, y up).
KVCG_Polygon KVFO_CanvasDrawDocument(KVPIC_Canvas &canvas, const KVFO_Document &document,
                                     KV_Point<double> anchor, const KVFO_DrawDocumentOptions &options);
// The size of that box, margins included, without drawing.
KVPIC_Size KVFO_CanvasDrawDocumentGetBBoxSizeInMillimeters(KVPIC_Canvas &canvas,
                                                           const KVFO_Document &document,
                                                           const KVFO_DrawDocumentOptions &options);
