#pragma once
// One line of text beside a chart body, such as an axis title. Beside the body the text reads
// upwards (the font turned to 90 degrees) unless told otherwise; it is drawn against the edge of its
// box that faces the body, an inside margin away from it.

#include "KVGRAPH_GraphComponent.h"
#include "KVR_AbstractFont.h"
#include "KV_String.h"

#include <cstdint>

class KVGRAPH_Label : public KVGRAPH_GraphComponent {
public:
    enum OrientationType : int32_t {
        Orientation_Automatic = 0,
        Orientation_Vertical = 1,
        Orientation_Horizontal = 2,
    };

    explicit KVGRAPH_Label(const KV_String &text);
    ~KVGRAPH_Label() override = default;

    void SetText(const KV_String &text) { Text = text; }
    void SetColor(KVR_Color color) { TextColor = color; }
    void SetFont(const KVR_AbstractFont &font) { Font = font; }
    void SetOrientation(OrientationType orientation) { Orientation = orientation; }
    void SetInsideMargin(double margin) { InsideMargin = margin; }

    KVGRAPH_OrientationType GetAbsoluteOrientation() const;
    KVR_AbstractFont GetRotatedFont() const;

    void Render_Lines(KVPIC_Canvas &canvas) override;
    double CalculateWidth(KVPIC_Canvas &canvas) override;
    double CalculateHeight(KVPIC_Canvas &canvas) override;

private:
    // The text's extent across (false) or along (true) the side of the body the label lies on.
    double MeasureText(KVPIC_Canvas &canvas, bool alongWidth);

    KV_String Text;
    KVR_Color TextColor = KVR_Black;
    KVR_AbstractFont Font;
    OrientationType Orientation = Orientation_Automatic;
    double InsideMargin = 1.0;
};
