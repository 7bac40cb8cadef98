#pragma once
// The point editor of the GIS user interface. A coordinate input shows one point in its
// interaction coordinate system (decimal degrees, degrees and minutes or degrees, minutes and
// seconds in either order for long-lat; X and Y for a local system; easting, northing and zone
// for UTM; x and y for every projection) and hands it in and out in its value coordinate system,
// transforming every value that crosses it. A point set by the program comes back bit for bit
// until the user edits one of the child controls. The latitude input edits one latitude with a
// North/South choice, and the grid column puts coordinate inputs in the cells of a standard grid.

#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardGridGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVGIS_CoordinateSystem.h"

#include <optional>

class KVGISxKVF_CoordinateInputGlyph : public KVF_RowGlyph {
public:
    enum InteractionClassificationType : int32_t {
        InteractionClassification_Default = 0,
        InteractionClassification_LongLat_Decimal = 1,
        InteractionClassification_LongLat_DegMin = 2,
        InteractionClassification_LongLat_DegMinSec = 3,
        InteractionClassification_LatLong_Decimal = 4,
        InteractionClassification_LatLong_DegMin = 5,
        InteractionClassification_LatLong_DegMinSec = 6,
        InteractionClassification_XY = 7,
        InteractionClassification_UTM_FixedZone = 8,
        InteractionClassification_UTM_VaryingZone = 9,
    };

    // An X-Y layout holds each of its numbers within xyReachInMeters of its system's origin (what
    // its user can hand on: a program's decks hold only so far), in the system's units; a number
    // beyond is refused with the input's usual box. Unlimited by default.
    KVGISxKVF_CoordinateInputGlyph(const KVGIS_CoordinateSystem &interactionSystem,
                                   const KVGIS_CoordinateSystem &valueSystem,
                                   bool requestMaximumPotentialSize,
                                   std::optional<double> xyReachInMeters = std::nullopt);
    ~KVGISxKVF_CoordinateInputGlyph() override;

    // The point set last, until a child is edited; then the point the children show.
    KVGIS_Point GetValue() const;
    // Shows the point (in the value system) and keeps it; sends no notification.
    void SetValue(KVGIS_Point point);
    // Rebuilds the children for the new system and shows the same point in it.
    void SetInteractionCoordinateSystem(const KVGIS_CoordinateSystem &system);
    const KVGIS_CoordinateSystem &GetInteractionCoordinateSystem() const { return InteractionSystem; }
    const KVGIS_CoordinateSystem &GetValueCoordinateSystem() const { return ValueSystem; }
    // Takes effect at the next size negotiation; an input that keeps the room of its widest layout
    // never wraps. Any other may be set to wrap (SetWrapping): too narrow for its whole layout it
    // puts its parts (each angle of a decimal-degree layout) on lines of their own.
    void SetRequestMaximumPotentialSize(bool request) {
        RequestMaximumPotentialSize = request;
        if (request)
            SetWrapping(false);
    }
    InteractionClassificationType GetInteractionClassification() const;

    void UpdateMyDesiredSize() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    // A long-lat layout's angle typed beyond the globe (90 degrees 30 minutes of latitude, which
    // each part's own limits allow) is refused: it would be kept as no place.
    void ValidateSelf() override;

    // The child controls of the current layout by role (null outside it), for the tests and the
    // pages that put the focus on one of them.
    struct ChildControls {
        // x, longitude, easting; longitude minutes (degree-minute) or seconds (degree-minute-second).
        KVF_FloatInputGlyph *FirstNumber = nullptr;
        // The same for y, latitude and northing.
        KVF_FloatInputGlyph *SecondNumber = nullptr;
        // Longitude degrees; the zone of the varying-zone UTM layout.
        KVF_IntegerInputGlyph *FirstWholeNumber = nullptr;
        // Latitude degrees (degree-minute); longitude minutes (degree-minute-second).
        KVF_IntegerInputGlyph *SecondWholeNumber = nullptr;
        // Latitude degrees (degree-minute-second).
        KVF_IntegerInputGlyph *ThirdWholeNumber = nullptr;
        // Latitude minutes (degree-minute-second).
        KVF_IntegerInputGlyph *FourthWholeNumber = nullptr;
        KVF_ParameterizedStringListDropdownGlyph<KV_String> *EastWest = nullptr;
        KVF_ParameterizedStringListDropdownGlyph<KV_String> *NorthSouth = nullptr;
    };
    const ChildControls &GetChildControls() const { return Controls; }

private:
    void AddGlyphs();
    void AddGlyphs_Default();
    void AddGlyphs_LongLat_Decimal(bool latitudeFirst);
    void AddGlyphs_LongLat_DegMin(bool latitudeFirst);
    void AddGlyphs_LongLat_DegMinSec(bool latitudeFirst);
    void AddGlyphs_XY();
    void AddGlyphs_UTM_FixedZone();
    void AddGlyphs_UTM_VaryingZone();
    KVGIS_Point GetValue_Default() const;
    KVGIS_Point GetValue_LongLat_Decimal() const;
    KVGIS_Point GetValue_LongLat_DegMin() const;
    KVGIS_Point GetValue_LongLat_DegMinSec() const;
    KVGIS_Point GetValue_XY() const { return GetValue_Default(); }
    KVGIS_Point GetValue_UTM_FixedZone() const { return GetValue_Default(); }
    KVGIS_Point GetValue_UTM_VaryingZone() const;
    void SetValue_Default(KVGIS_Point p);
    void SetValue_LongLat_Decimal(KVGIS_Point p);
    void SetValue_LongLat_DegMin(KVGIS_Point p);
    void SetValue_LongLat_DegMinSec(KVGIS_Point p);
    void SetValue_XY(KVGIS_Point p) { SetValue_Default(p); }
    void SetValue_UTM_FixedZone(KVGIS_Point p) { SetValue_Default(p); }
    void SetValue_UTM_VaryingZone(KVGIS_Point p);
    void SetAllControlsToNull() { Controls = ChildControls(); }

    // The point the children show, in the interaction system (varying-zone UTM aside).
    KVGIS_Point ReadInteractionPoint() const;

    KVGIS_CoordinateSystem InteractionSystem;
    KVGIS_CoordinateSystem ValueSystem;
    KVGIS_Point CachedValue{0, 0};
    bool HasCachedValue = false;
    bool RequestMaximumPotentialSize;
    std::optional<double> XYReachInMeters;
    ChildControls Controls;
};

class KVGISxKVF_LatitudeInputGlyph : public KVF_RowGlyph {
public:
    KVGISxKVF_LatitudeInputGlyph();
    ~KVGISxKVF_LatitudeInputGlyph() override;

    // Degrees, north positive.
    double GetValue() const;
    void SetValue(double latitude);

    KVF_FloatInputGlyph *GetNumberInput() const { return Number; }
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetHemisphereChoice() const { return NorthSouth; }

private:
    KVF_FloatInputGlyph *Number;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *NorthSouth;
};

class KVGISxKVF_StandardGridColumn_CoordinateInput : public KVF_StandardGridColumn<KVGIS_Point> {
public:
    KVGISxKVF_StandardGridColumn_CoordinateInput(const KV_String &title,
                                                 const KVGIS_CoordinateSystem &interactionSystem,
                                                 const KVGIS_CoordinateSystem &valueSystem);
    ~KVGISxKVF_StandardGridColumn_CoordinateInput() override;

    KVF_Glyph *CreateNewElementGlyph() const override;
    KVGIS_Point GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KVGIS_Point &value) const override;

private:
    KVGIS_CoordinateSystem InteractionSystem;
    KVGIS_CoordinateSystem ValueSystem;
};
