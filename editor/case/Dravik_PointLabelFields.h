#pragma once
// The five fields of a map point's label, which route points and flight-profile points share: where
// the label stands (by the map's rule, or placed by hand a distance in millimetres from its point
// towards a direction in degrees) and what it says (the method, and the text of the manual one).
// They are the point's map options, which the map copies from point to point as a whole. A point
// writes the label's place only when it is placed by hand, the method only when it is not the
// default and the text only when that method is not the default and the text is not empty; an
// absent key reads as its field's default.
//
// Point declares LabelLocation, ManualLabelLocation_Distance, ManualLabelLocation_Direction,
// LabelTextMethod and ManualLabelText, its LabelLocationType (LabelLocation_Default to
// LabelLocation_Manual) and its LabelTextMethodType (DefaultText to ManualText, the last choice),
// and befriends the declaration below.

#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Model.h"

#include "KV_FieldList.h"

#include <cstdint>

// The units the label's dialog names beside the distance and the direction of a label placed by
// hand, and the messages that name them.
inline constexpr char Dravik_LabelDistanceUnits[] = "mm";
inline constexpr char Dravik_LabelDirectionUnits[] = "\xB0 clockwise from top of map";

template <class Point, typename Point::LabelTextMethodType DefaultText,
          typename Point::LabelTextMethodType ManualText>
void Dravik_AddPointLabelFields(KV_FieldList<Point> &l, const KV_FieldKind<double> &number,
                                const KV_FieldKind<KV_String> &text, uint8_t checksums) {
    using Place = typename Point::LabelLocationType;
    using Method = typename Point::LabelTextMethodType;
    const auto placedByHand = [](const Point &p) { return p.LabelLocation != Point::LabelLocation_Default; };
    l.Add("LabelLocation", &Point::LabelLocation,
          Dravik_FieldKind_Choice<Place, Point::LabelLocation_Default, Point::LabelLocation_Manual>(),
          Point::LabelLocation_Default, checksums)
        .WrittenWhen(placedByHand);
    l.Add(
         "ManualLabelLocation_Distance", &Point::ManualLabelLocation_Distance, number,
         [](const Point &) { return Dravik_GetDefaultManualLabelDistance(); }, checksums)
        .Limits(Dravik_GetMinManualLabelDistance(), Dravik_GetMaxManualLabelDistance())
        .Units(Dravik_LabelDistanceUnits)
        .WrittenWhen(placedByHand);
    l.Add("ManualLabelLocation_Direction", &Point::ManualLabelLocation_Direction, number, 0.0, checksums)
        .Limits(Dravik_GetMinManualLabelDirection(), Dravik_GetMaxManualLabelDirection())
        .Units(Dravik_LabelDirectionUnits)
        .WrittenWhen(placedByHand);
    l.Add("LabelTextMethod", &Point::LabelTextMethod,
          Dravik_FieldKind_Choice<Method, DefaultText, ManualText>(), DefaultText, checksums)
        .WrittenWhen([](const Point &p) { return p.LabelTextMethod != DefaultText; });
    l.Add("ManualLabelText", &Point::ManualLabelText, text, KV_String(), checksums)
        .WrittenWhen(
            [](const Point &p) { return p.LabelTextMethod != DefaultText && !p.ManualLabelText.IsEmpty(); });
}
