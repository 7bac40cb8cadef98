#pragma once
// The one-line readout under the main toolbar's buttons: what lies under the mouse pointer on the
// map, that is the location in the case's current coordinate system, the ground elevation in the
// case's short-distance units and the ground impedance in its impedance units. It refreshes itself
// once in every idle pass and is empty while the main window does not have the focus or the
// pointer is off the map. GUI thread only.

#include "KVF_ColumnGlyph.h"
#include "KV_String.h"

#include <array>

class KVF_StatusBarGlyph;
class KVF_StatusBarLabelGlyph;

class Dravik_RealtimeReportInfoDisplayGlyph : public KVF_ColumnGlyph {
public:
    enum FieldType : int32_t {
        Field_LocationCaption = 0,
        Field_LocationValue,
        Field_ElevationCaption,
        Field_ElevationValue,
        Field_ElevationUnits,
        Field_ImpedanceCaption,
        Field_ImpedanceValue,
        Field_ImpedanceUnits,
        Field_Num,
    };

    Dravik_RealtimeReportInfoDisplayGlyph();
    ~Dravik_RealtimeReportInfoDisplayGlyph() override;

    void Update();

    KVF_StatusBarLabelGlyph *GetField(FieldType field) const { return Fields[size_t(field)]; }
    // The eight fields' texts joined, as they read on the screen.
    KV_String GetText() const;

private:
    void SetTexts(const std::array<KV_String, Field_Num> &texts);

    KVF_StatusBarGlyph *StatusBar;
    std::array<KVF_StatusBarLabelGlyph *, Field_Num> Fields{};
};
