#pragma once
// KVF_SimpleBreakingTextDisplayGlyph shows a read-only text wrapped into lines, as dialogs show
// explanations and messages. It is given no width: it searches one from the text's length and
// the work area of its monitor, so that a message of any length gets a block of moderate
// proportions. It can also break only at the text's line feeds, or reserve a fixed number of
// lines whatever the text.

#include "KVF_Canvas.h"
#include "KVF_Glyph.h"
#include "KVF_Metrics.h"
#include "KVR_ConcreteFont.h"
#include "KV_String.h"

#include <cstdint>

class KVF_SimpleBreakingTextDisplayGlyph : public KVF_DrawableGlyph {
public:
    enum LineBreakModeType : int32_t {
        LineBreakMode_Automatic = 0,
        LineBreakMode_AtLineFeedsOnly = 1,
        LineBreakMode_FixedLineCount = 2,
    };

    explicit KVF_SimpleBreakingTextDisplayGlyph(const KV_String &text);
    explicit KVF_SimpleBreakingTextDisplayGlyph(int32_t lineCount);
    ~KVF_SimpleBreakingTextDisplayGlyph() override;

    // The size follows the text at once.
    void SetText(const KV_String &text);
    const KV_String &GetText() const { return Text; }

    // The other setters only store.
    void SetFont(const KVR_ConcreteFont &font) { Font = font; }
    const KVR_ConcreteFont &GetFont() const { return Font; }
    void SetBackgroundColor(const KVF_Color &color) { BackgroundColor = color; }
    const KVF_Color &GetBackgroundColor() const { return BackgroundColor; }
    void SetTextColor(const KVF_Color &color) { TextColor = color; }
    const KVF_Color &GetTextColor() const { return TextColor; }
    void SetLineBreakMode(LineBreakModeType mode) { LineBreakMode = mode; }
    LineBreakModeType GetLineBreakMode() const { return LineBreakMode; }
    void SetHorizontalJustification(KVF_Canvas::HorizontalJustificationType h) {
        HorizontalJustification = h;
    }
    KVF_Canvas::HorizontalJustificationType GetHorizontalJustification() const {
        return HorizontalJustification;
    }
    void SetAllowStretching(bool allow) { AllowHorizontalStretching = AllowVerticalStretching = allow; }
    void SetAllowHorizontalStretching(bool allow) { AllowHorizontalStretching = allow; }
    bool GetAllowHorizontalStretching() const { return AllowHorizontalStretching; }
    void SetAllowVerticalStretching(bool allow) { AllowVerticalStretching = allow; }
    bool GetAllowVerticalStretching() const { return AllowVerticalStretching; }
    // Fractions of the work area of the monitor that shows the glyph.
    void SetRelativeTargetWidth(double f) { RelativeTargetWidth = f; }
    double GetRelativeTargetWidth() const { return RelativeTargetWidth; }
    void SetRelativeMaxTargetWidth(double f) { RelativeMaxTargetWidth = f; }
    double GetRelativeMaxTargetWidth() const { return RelativeMaxTargetWidth; }
    void SetRelativeMaxTargetHeight(double f) { RelativeMaxTargetHeight = f; }
    double GetRelativeMaxTargetHeight() const { return RelativeMaxTargetHeight; }

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;

private:
    KVF_Point AutomaticSize() const;
    KVF_Point AtLineFeedsSize() const;
    void SetFixedLineCountRequest();
    // Natural and minimum the size; the maximum as the stretching flags allow.
    void SetRequestFromSize(KVF_Point size);

    KV_String Text;
    KVR_ConcreteFont Font;
    KVF_Color BackgroundColor = KVF_ColorMetric_DialogBackground;
    KVF_Color TextColor = KVF_ColorMetric_DialogText;
    double RelativeTargetWidth = 0.35;
    double RelativeMaxTargetWidth = 0.8;
    double RelativeMaxTargetHeight = 0.8;
    LineBreakModeType LineBreakMode;
    int32_t LineCount;
    bool AllowVerticalStretching = true;
    bool AllowHorizontalStretching = true;
    KVF_Canvas::HorizontalJustificationType HorizontalJustification = KVF_Canvas::HJustify_Left;
};
