#pragma once
// Callouts: a text label drawn away from the point it describes and joined to it by a straight
// leader. The label is placed at a given direction and distance, or at the candidate direction and
// distance that damages least of what is already drawn, as a canvas damage accessor rates it; the
// search stops at the first candidate that damages nothing. Directions are degrees counter-clockwise
// from +x, distances and sizes canvas millimetres.

#include "KVCG_Line.h"
#include "KVPIC_CanvasDamageAccessor.h"
#include "KV_Array.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <cstdint>

class KVPIC_Canvas;

struct KVPIC_CalloutRelativeLocation {
    enum AttachmentPointType : int32_t {
        Attachment_Right = 0,
        Attachment_TopRight = 1,
        Attachment_Top = 2,
        Attachment_TopLeft = 3,
        Attachment_Left = 4,
        Attachment_BottomLeft = 5,
        Attachment_Bottom = 6,
        Attachment_BottomRight = 7,
        Attachment_Automatic = 8,
    };

    KVPIC_CalloutRelativeLocation() = default;
    KVPIC_CalloutRelativeLocation(double aDirectionInDegrees, double aDistanceInMillimeters,
                                  AttachmentPointType aAttachmentPoint)
        : DirectionInDegrees(aDirectionInDegrees), DistanceInMillimeters(aDistanceInMillimeters),
          AttachmentPoint(aAttachmentPoint) {}

    double DirectionInDegrees = 0;
    // Negative: no location, nothing is drawn.
    double DistanceInMillimeters = 10;
    AttachmentPointType AttachmentPoint = Attachment_Automatic;
};

struct KVPIC_CalloutComputeBestRelativeLocationOptionsType {
    KVPIC_CalloutComputeBestRelativeLocationOptionsType();
    // Directions 0, 180, 270, 90, 45, 315, 135 and 225, in this order of preference.
    void AddStandardDirections();
    // Distances 5, 10, 20, 30 and 40.
    void AddStandardDistances();
    void ClearDirections() { NumDirections = 0; }
    void ClearDistances() { NumDistances = 0; }
    void AddDirection(double aDirection) { Directions[NumDirections++] = aDirection; }
    void AddDistance(double aDistance) { Distances[NumDistances++] = aDistance; }

    int32_t NumDistances = 0;
    int32_t NumDirections = 0;
    KV_AutosizeArray<double> Distances;
    KV_AutosizeArray<double> Directions;
};

extern const KVPIC_CalloutComputeBestRelativeLocationOptionsType
    KVPIC_CalloutDefaultComputeBestRelativeLocationOptions;

struct KVPIC_CalloutDrawInformation {
    KVPIC_CalloutRelativeLocation Location;
    KV_Point<double> AnchorPoint;
    // The leader's far end; the anchor when nothing was drawn.
    KV_Point<double> LabelPoint;
};

// The side of the label box that faces back towards the anchor, for a direction.
KVPIC_CalloutRelativeLocation::AttachmentPointType ComputeBestAttachmentPoint(double aDirectionInDegrees);

KVPIC_CalloutRelativeLocation
KVPIC_CalloutComputeBestRelativeLocation(KV_Point<double> aLabelSize, KV_Point<double> aAnchor,
                                         const KVPIC_CanvasDamageAccessor &aAccessor,
                                         KVPIC_CalloutComputeBestRelativeLocationOptionsType aOptions);
// Sets the canvas's justification from the attachment (not restored), draws the leader with the
// current line settings and then the text at its end.
KVPIC_CalloutDrawInformation KVPIC_CalloutDraw(KVPIC_Canvas &aCanvas, const KV_String &aText,
                                               KV_Point<double> aAnchor,
                                               KVPIC_CalloutRelativeLocation aLocation);
KVPIC_CalloutDrawInformation
KVPIC_CalloutDrawInBestLocation(KVPIC_Canvas &aCanvas, const KV_String &aText, KV_Point<double> aAnchor,
                                const KVPIC_CanvasDamageAccessor &aAccessor,
                                KVPIC_CalloutComputeBestRelativeLocationOptionsType aOptions);
// The drawn label's area with a margin; empty when nothing was drawn.
KVCG_Polygon KVPIC_GetCalloutDrawLabelAreaInCanvasCoords(KVPIC_Canvas &aCanvas, const KV_String &aText,
                                                         const KVPIC_CalloutDrawInformation &aInformation,
                                                         double aMargin);
