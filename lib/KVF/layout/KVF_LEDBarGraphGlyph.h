#pragma once
// KVF_LEDBarGraphGlyph shows a fraction between 0 and 1 as a row of small lamps, the first ones
// lit and the rest dark, like a level meter; progress displays use it. It has no children and
// handles no input. The row holds as many lamps as fit the width, centred, so a wider bar shows
// the fraction in finer steps.

#include "KVF_Canvas.h"
#include "KVF_Glyph.h"
#include "KVR_Color.h"

#include <cstdint>

class KVF_LEDBarGraphGlyph : public KVF_DrawableGlyph {
public:
    enum StandardOptionsSetType : int32_t {
        StandardOptionsSet_Standard = 0,
    };

    KVF_LEDBarGraphGlyph();
    ~KVF_LEDBarGraphGlyph() override;

    void UpdateMyDesiredSize() override;
    void DrawSelf(KVF_Canvas &canvas) override;

    // The standard look (0) stores the values of the metrics now; any other value changes nothing.
    void SetOptions(StandardOptionsSetType options);

    // The setters store only: after the first layout the caller resizes or repaints.
    void SetDesiredNumLEDs(int32_t n) { DesiredNumLEDs = n; }
    void SetMinimumNumLEDs(int32_t n) { MinimumNumLEDs = n; }
    void SetBackgroundColor(KVR_Color c) { BackgroundColor = c; }
    void SetUnilluminatedLEDColor(KVR_Color c) { UnilluminatedLEDColor = c; }
    void SetIlluminatedLEDColor(KVR_Color c) { IlluminatedLEDColor = c; }
    void SetLEDSize(KVF_Point size) { LEDSize = size; }
    void SetInterLEDSpacing(int32_t spacing) { InterLEDSpacing = spacing; }
    void SetMinimumLEDBarMargin(KVF_Point margin) { MinimumLEDBarMargin = margin; }
    void SetBorder(KVF_Canvas::BorderType border) { Border = border; }

    // Stored as given, not clamped (above 1 lights all, below 0 none), and repainted.
    void SetDisplayedValue(double value);
    double GetDisplayedValue() const { return DisplayedValue; }

private:
    int32_t DesiredNumLEDs = 0;
    int32_t MinimumNumLEDs = 0;
    KVR_Color BackgroundColor;
    KVR_Color UnilluminatedLEDColor;
    KVR_Color IlluminatedLEDColor;
    KVF_Point LEDSize;
    int32_t InterLEDSpacing = 0;
    KVF_Point MinimumLEDBarMargin;
    KVF_Canvas::BorderType Border = KVF_Canvas::Border_None;
    double DisplayedValue = 0;
};
