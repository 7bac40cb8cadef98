#pragma once
// The small control that edits an altitude: the value in the case's short-distance units, an
// optional units label, and a dropdown of the references "AGL" and "MSL". Typing A or M (without
// Control or Alt) anywhere in the control picks the reference; a click on the units label puts
// the keyboard focus into the value. A control may hold a height above ground to a lowest height
// of its own (a flight profile's point flies no lower than the ground), refused when validated.

#include "Dravik_Altitude.h"

#include "KVF_NullContainerGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_String.h"

#include <cstdint>
#include <functional>
#include <optional>

class KVPUxKVF_ValueWithUnitsInputGlyph;
class KVF_StoredAttributeTextEditGlyph;

class Dravik_AltitudeInputGlyph : public KVF_NullContainerGlyph {
public:
    enum OptionType : uint32_t { Option_ShowUnitsLabel = 1 };

    explicit Dravik_AltitudeInputGlyph(uint32_t options);
    ~Dravik_AltitudeInputGlyph() override;

    void SetValue(const Dravik_Altitude &altitude);
    Dravik_Altitude GetValue() const;
    // The stored altitude as it is, also a magnitude beyond the input's limits (a case edited by
    // hand): it is shown, and the value field refuses it at the next validation until corrected.
    void LoadStoredValue(const Dravik_Altitude &altitude);
    // Holds a height above ground to the lowest given (base units): a lower one, typed or stored,
    // is refused when the control is validated, in the words of BelowGroundRefusal, so the page
    // keeps the height it held. A height above sea level keeps the input's own limits.
    void SetLowestAboveGround(double lowest) { LowestAboveGround = lowest; }
    std::optional<double> GetLowestAboveGround() const { return LowestAboveGround; }
    // The refusal of a height above ground below the lowest one, the height and the limits in the
    // unit of the name given, the lowest written as the input names its limits; the profile's
    // quick-add refuses such a height in the same words.
    static KV_String BelowGroundRefusal(double height, double lowest, double highest,
                                        const KV_String &unitName);

    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) override;
    void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void ValidateSelf() override;

    KVPUxKVF_ValueWithUnitsInputGlyph *GetValueInput() const { return ValueInput; }
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetReferenceDropdown() const {
        return ReferenceDropdown;
    }
    // Null without Option_ShowUnitsLabel.
    KVF_StoredAttributeTextEditGlyph *GetUnitsLabel() const { return UnitsLabel; }

private:
    KVPUxKVF_ValueWithUnitsInputGlyph *ValueInput = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *ReferenceDropdown = nullptr;
    KVF_StoredAttributeTextEditGlyph *UnitsLabel = nullptr;
    uint32_t Options;
    // Base units; none holds a height above ground to the input's own limits only.
    std::optional<double> LowestAboveGround;

    void FocusValueOnLabelClick(KVF_MouseMessage &message, bool secondTry);
};

// The input of a ceiling, which also refuses a ceiling below its floor, the two compared as heights
// above ground (Dravik_FloorLiesAboveCeiling: either may be typed above sea level), in the words
// given and with the title "Floor Above Ceiling". The floor's input is looked up, given this input,
// when the page validates, after its own input has; none found holds the ceiling to nothing more.
class Dravik_CeilingInputGlyph : public Dravik_AltitudeInputGlyph {
public:
    using FloorLookup = std::function<const Dravik_AltitudeInputGlyph *(const Dravik_CeilingInputGlyph &)>;
    Dravik_CeilingInputGlyph(uint32_t options, FloorLookup floor, KV_String refusal);
    void ValidateSelf() override;

private:
    FloorLookup Floor;
    KV_String Refusal;
};
