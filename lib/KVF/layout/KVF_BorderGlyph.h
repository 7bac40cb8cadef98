#pragma once
// KVF_BorderGlyph frames one client glyph with a canvas border, as a group box does, and can
// carry a caption in the border line: a text it draws itself or any glyph the caller supplies,
// at the top or bottom edge, left, centred or right, with the line interrupted behind it. The
// caption text answers mnemonic queries, so a dialog's mnemonic leads into the framed group.
// KVF_SunkenBorderGlyph is the sunken frame without caption.

#include "KVF_Canvas.h"
#include "KVF_Glyph.h"
#include "KVF_Metrics.h"
#include "KV_String.h"

#include <cstdint>

class KVF_BorderGlyph : public KVF_DrawableGlyph {
public:
    enum LabelPositionType : int32_t {
        LabelPosition_TopLeft = 0,
        LabelPosition_TopCenter = 1,
        LabelPosition_TopRight = 2,
        LabelPosition_BottomLeft = 3,
        LabelPosition_BottomCenter = 4,
        LabelPosition_BottomRight = 5,
    };
    // Bit of the options: border and caption fall away while the glyph is in a full-screen window.
    static constexpr uint32_t Option_OmitInFullScreenWindow = 1;

    // Where the parts of the glyph lie, relative to the glyph.
    struct LayoutRectangles {
        KVF_Rectangle Border;
        KVF_Rectangle Client;
        KVF_Rectangle CaptionText;
        KVF_Rectangle CaptionBand;
    };

    KVF_BorderGlyph(KVF_Glyph *client, KVF_Canvas::BorderType borderType, uint32_t options);
    KVF_BorderGlyph(KVF_Glyph *client, const KV_String &label, LabelPositionType position,
                    KVF_Point insideMargin, KVF_Canvas::BorderType borderType, uint32_t options);
    KVF_BorderGlyph(KVF_Glyph *client, KVF_Glyph *labelGlyph, LabelPositionType position,
                    KVF_Point insideMargin, KVF_Canvas::BorderType borderType, uint32_t options);
    ~KVF_BorderGlyph() override;

    // The setters only store: they are meant for use before the first layout.
    void SetLabel(const KV_String &label) { Label = label; }
    const KV_String &GetLabel() const { return Label; }
    void SetLabelGlyph(KVF_Glyph *labelGlyph);
    KVF_Glyph *GetLabelGlyph() const { return LabelGlyph; }
    void SetLabelPosition(LabelPositionType position) { LabelPosition = position; }
    LabelPositionType GetLabelPosition() const { return LabelPosition; }
    void SetInsideMargin(KVF_Point margin) { InsideMargin = margin; }
    KVF_Point GetInsideMargin() const { return InsideMargin; }
    void SetBorderType(KVF_Canvas::BorderType type) { BorderType = type; }
    KVF_Canvas::BorderType GetBorderType() const { return BorderType; }
    void SetShowFocus(bool show) { ShowFocus = show; }
    bool GetShowFocus() const { return ShowFocus; }
    void SetBorderTypeToThinLine(KVF_ColorMetricType color);
    void SetInteriorFillColor(KVF_ColorMetricType color) { InteriorFillColor = color; }
    KVF_Glyph *GetClient() const { return Client; }

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;

    LayoutRectangles CalculateLayoutRectangles() const;

private:
    bool HasCaption() const { return LabelGlyph != nullptr || !Label.IsEmpty(); }
    // The caption's size: the shown text in the label font, or the caption glyph's natural size.
    KVF_Point GetCaptionSize() const;
    bool BorderOmitted() const;
    bool IsTopPosition() const { return LabelPosition <= LabelPosition_TopRight; }

    KV_String Label;
    KVF_Glyph *Client;
    KVF_Glyph *LabelGlyph = nullptr;
    LabelPositionType LabelPosition;
    KVF_Point InsideMargin;
    KVF_Canvas::BorderType BorderType;
    bool ShowFocus = false;
    uint32_t Options;
    KVF_ColorMetricType InteriorFillColor = KVF_ColorMetric_DialogBackground;
    KVF_ColorMetricType ThinLineColor = KVF_ColorMetric_3DDarkShadow;
};

class KVF_SunkenBorderGlyph : public KVF_BorderGlyph {
public:
    explicit KVF_SunkenBorderGlyph(KVF_Glyph *client);
    ~KVF_SunkenBorderGlyph() override;
};
