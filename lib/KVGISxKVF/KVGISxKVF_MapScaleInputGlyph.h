#pragma once
// KVGISxKVF_MapScaleInputGlyph edits a map scale two ways at once: as the ratio 1 : n, and as a
// map distance in map units that equals a real-world distance in real-world units ("1 inch = 2000
// feet"). Whichever the user edits, the other follows, and the value always follows the controls.
// Validation refuses a ratio outside the range given at construction with "Scale out of range".

#include "KVF_ColumnGlyph.h"
#include "KVGIS_MapScale.h"

class KVF_FloatInputGlyph;
template <class T> class KVF_ParameterizedStringListDropdownGlyph;

class KVGISxKVF_MapScaleInputGlyph : public KVF_ColumnGlyph {
public:
    // The initial ratio must lie in the allowed range.
    KVGISxKVF_MapScaleInputGlyph(const KVGIS_MapScale &initialValue, double lowestAllowedScale,
                                 double highestAllowedScale);
    ~KVGISxKVF_MapScaleInputGlyph() override;

    // Shows the value, in range or not, and announces nothing.
    void SetValue(const KVGIS_MapScale &value);
    const KVGIS_MapScale &GetValue() const { return Value; }

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void ValidateSelf() override;
    KV_String GetInvalidRangeErrorDescription() const;

private:
    void UpdateRatioControlFromValue();
    void UpdateDistanceControlsFromValue();
    void UpdateValueFromRatioControl();
    void UpdateValueFromDistanceControls();

    KVGIS_MapScale Value;
    double LowestAllowedScale;
    double HighestAllowedScale;
    KVF_FloatInputGlyph *RatioInput;
    KVF_FloatInputGlyph *MapDistanceInput;
    KVF_FloatInputGlyph *RealWorldDistanceInput;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *MapUnitsDropdown;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *RealWorldUnitsDropdown;
};
