#pragma once
// KVGISxKVF_NorthArrowGlyph is a small square control that shows a north arrow. Once its automatic
// update is on, it asks on every idle pass, through an update message that follows the focus, for
// the direction of north of the map that has the focus; while no map answers it keeps its last
// arrow, and its tooltip says so.

#include "KVF_Glyph.h"
#include "KVF_Message.h"

// Asks the focused map for the direction of north, in degrees clockwise from the top of the map.
class KVGISxKVF_NorthArrowAngleUpdateMessage : public KVF_UpdateMessage {
public:
    // The angle before any map has answered.
    static constexpr double NoAnswerAngle = -999;

    ~KVGISxKVF_NorthArrowAngleUpdateMessage() override;

    double NorthArrowAngle = NoAnswerAngle;
};

class KVGISxKVF_NorthArrowGlyph : public KVF_DrawableGlyph {
public:
    // A declination at or below -9e99 shows none.
    KVGISxKVF_NorthArrowGlyph(double northArrowAngle, double magneticDeclination);
    ~KVGISxKVF_NorthArrowGlyph() override;

    double GetNorthArrowAngle() const { return NorthArrowAngle; }
    double GetMagneticDeclination() const { return MagneticDeclination; }
    // Each queues a redraw only when the value changes.
    void SetNorthArrowAngle(double angle);
    void SetMagneticDeclination(double declination);

    // Starts asking for the angle on every idle pass, until the glyph goes; once only.
    void ActivateAutoupdateMode();
    // One angle query.
    void Update();

    void UpdateMyDesiredSize() override;
    void DrawSelf(KVF_Canvas &canvas) override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;

    // The tooltip text for the arrow's present state.
    KV_String GetTooltipText() const;

private:
    double NorthArrowAngle;
    double MagneticDeclination;
    bool AutoupdateMode = false;
    bool NoAnswer = false;
};
