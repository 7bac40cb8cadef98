/*
 * Compares, hashes, stores and reads back a layer's drawing style, and decides whether it shows at
 * a canvas's scale. The equality test, the hash and the two registry functions each go through the
 * same ten members, so a new member has to be added to all four. Writer and reader meet only
 * through the key names, which must stay identical in both.
 */
#include "KVGIS_VectorMapLayerStyle.h"

#include "KVPIC_SymbolStorage.h"
#include "KV_Exception.h"
#include "KV_FieldList.h"
#include "KV_RegistryReadBack.h"

namespace {
// A layer is drawn when this fraction of the canvas's scale denominator is within the limit, so
// that rounding in a scale computed from a view does not hide a layer at its own limit.
constexpr double ScaleLimitTolerance = 0.9999;
} // namespace

// The limit of 100000 has no effect until ShowAtAllScales, which starts true, is turned off.
KVGIS_VectorMapLayerStyle::KVGIS_VectorMapLayerStyle() : MinimumScaleToShow(100000) {}

bool KVGIS_VectorMapLayerStyle::operator==(const KVGIS_VectorMapLayerStyle &o) const {
    return ShowAtAllScales == o.ShowAtAllScales && MinimumScaleToShow == o.MinimumScaleToShow &&
           DrawColor == o.DrawColor && FillColor == o.FillColor && FillOpacity == o.FillOpacity &&
           OutlinePolys == o.OutlinePolys && FillPolys == o.FillPolys && PointSymbol == o.PointSymbol &&
           LineWidthInMillimeters == o.LineWidthInMillimeters && LineDashPattern == o.LineDashPattern;
}

bool KVGIS_VectorMapLayerStyle::IsShownAt(const KVGIS_Canvas &canvas) const {
    // With a limit of 100000, a ratio of 100005 becomes about 99995 and is shown, while 100020
    // becomes about 100010 and is hidden.
    return ShowAtAllScales || !(ScaleLimitTolerance * canvas.GetLevelOfDetailScale().GetScaleRatio() >
                                MinimumScaleToShow.GetScaleRatio());
}

// Numbers are written as they stand; the 0 to highest range is checked on reading.
void KVGIS_SetVectorMapLayerStyle(KV_RegistryFolder *f, const KVGIS_VectorMapLayerStyle &s) {
    KV_SetBool(f, "ShowAtAllScales", s.ShowAtAllScales);
    KVGIS_SetMapScale(f, "MinimumScaleToShow", s.MinimumScaleToShow);
    KVR_SetColor(f, "DrawColor", s.DrawColor);
    KVR_SetColor(f, "FillColor", s.FillColor);
    KV_SetDouble(f, "FillOpacity", s.FillOpacity);
    KV_SetBool(f, "OutlinePolys", s.OutlinePolys);
    KV_SetBool(f, "FillPolys", s.FillPolys);
    KVPIC_SetSymbol(f, "PointSymbol", s.PointSymbol);
    KV_SetDouble(f, "LineWidthInMillimeters", s.LineWidthInMillimeters);
    KVPIC_SetDashLinePattern(f, "LineDashPattern", s.LineDashPattern);
}

namespace {
// A number of the style from 0 to its page's highest.
double StoredStyleNumber(const KV_RegistryFolder *f, const char *key, double def, double highest) {
    const double value = KV_GetDouble(f, key, def);
    // The range test is negated so that NaN, which fails both comparisons, is refused as well.
    // With a highest of 100, both 0 and 100 pass and 100.5 throws.
    if (!(value >= 0 && value <= highest)) {
        KV_NoteUnreadableRegistryValue(f, key);
        throw KV_Exception("Damaged map layer",
                           "The key \"" + KV_String(key) + "\" holds the value " + KV_FieldNumberText(value) +
                               ", which it cannot take: the value must be between 0 and " +
                               KV_FieldNumberText(highest) + ".");
    }
    return value;
}
} // namespace

KVGIS_VectorMapLayerStyle KVGIS_GetVectorMapLayerStyle(const KV_RegistryFolder *f,
                                                       const KVGIS_VectorMapLayerStyle &d) {
    // Values are gathered in a local, so an exception from a number out of range leaves the caller
    // with no half-read style. Fallbacks come from d, not from this object's own initial values.
    KVGIS_VectorMapLayerStyle s;
    s.ShowAtAllScales = KV_GetBool(f, "ShowAtAllScales", d.ShowAtAllScales);
    s.MinimumScaleToShow = KVGIS_GetMapScale(f, "MinimumScaleToShow", d.MinimumScaleToShow);
    s.DrawColor = KVR_GetColor(f, "DrawColor", d.DrawColor);
    s.FillColor = KVR_GetColor(f, "FillColor", d.FillColor);
    s.FillOpacity =
        StoredStyleNumber(f, "FillOpacity", d.FillOpacity, KVGIS_VectorMapLayerStyle::MaxFillOpacity);
    s.OutlinePolys = KV_GetBool(f, "OutlinePolys", d.OutlinePolys);
    s.FillPolys = KV_GetBool(f, "FillPolys", d.FillPolys);
    s.PointSymbol = KVPIC_GetSymbol(f, "PointSymbol", d.PointSymbol);
    s.LineWidthInMillimeters = StoredStyleNumber(f, "LineWidthInMillimeters", d.LineWidthInMillimeters,
                                                 KVGIS_VectorMapLayerStyle::MaxLineWidthInMillimeters);
    s.LineDashPattern = KVPIC_GetDashLinePattern(f, "LineDashPattern", d.LineDashPattern);
    return s;
}

// Feeds the members that operator== compares, in a fixed order; reordering them would change the
// hash of an unchanged style.
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_VectorMapLayerStyle &s) {
    h << s.ShowAtAllScales << s.MinimumScaleToShow << s.DrawColor << s.FillColor << s.FillOpacity
      << s.OutlinePolys << s.FillPolys << s.PointSymbol << s.LineWidthInMillimeters << s.LineDashPattern;
    return h;
}
