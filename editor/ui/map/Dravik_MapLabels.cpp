/*
 * Supplies the map's callout labels with candidate places, cleaned text and the distance and
 * heading of a dragged label. The functions are independent of each other and keep no state.
 */
#include "Dravik_MapLabels.h"

#include "KVCG_TurtleCursor.h"
#include "KV_Angles.h"

#include <cmath>
#include <string>

KVPIC_CalloutComputeBestRelativeLocationOptionsType Dravik_GetMapLabelCalloutOptions() {
    KVPIC_CalloutComputeBestRelativeLocationOptionsType options;
    options.ClearDirections();
    options.ClearDistances();
    for (double direction : {0.0, 45.0, 90.0, 135.0, 180.0, 225.0, 270.0, 315.0})
        options.AddDirection(direction);
    for (double distance : {8.0, 12.0, 18.0, 24.0, 32.0, 40.0})
        options.AddDistance(distance);
    return options;
}

KV_String Dravik_StripTrailingWhiteSpaceOfLines(const KV_String &text) {
    const std::string in(text.GetCharPtr(), size_t(text.GetLength()));
    std::string out;
    // The bound admits start == in.size(), so a text ending in a newline gets a last empty pass
    // and keeps that newline: "a \r\n" becomes "a\n".
    for (size_t start = 0; start <= in.size();) {
        size_t end = in.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = in.size();
        size_t stop = end;
        while (stop > start && (in[stop - 1] == ' ' || in[stop - 1] == '\t' || in[stop - 1] == '\r'))
            --stop;
        out.append(in, start, stop - start);
        if (last)
            break;
        out += '\n';
        start = end + 1;
    }
    return KV_String(out.c_str(), int32_t(out.size()));
}

Dravik_MapLabelPlacement Dravik_ComputeMapLabelPlacement(KV_Point<double> anchor,
                                                         KV_Point<double> textPoint) {
    KVCG_TurtleCursor turtle(anchor, 0, false);
    // On the anchor there is no direction to face, so the turtle keeps heading 0. For anchor (0,
    // 0) and text (3, 4) the distance is 5.
    if (textPoint.x != anchor.x || textPoint.y != anchor.y)
        turtle.TurnToFacePoint(textPoint, 0);
    return {std::hypot(textPoint.x - anchor.x, textPoint.y - anchor.y),
            KV_MathToHeading(turtle.GetHeading())};
}
