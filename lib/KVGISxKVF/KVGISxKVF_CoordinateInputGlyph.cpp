/*
 * Lets a user type a point in one coordinate system while the program reads and sets it in
 * another. The kind of layout is worked out from the interaction system, and it selects the
 * function that builds the controls, the one that reads them and the one that fills them. These
 * share the Controls record, so for a given layout they have to agree on which control holds which
 * number. SetValue also keeps the caller's point, and GetValue hands that back unchanged until a
 * control inside is edited. A latitude input and a grid column, whose cells are coordinate inputs,
 * build on the same parts.
 */
#include "KVGISxKVF_CoordinateInputGlyph.h"

#include "KVGIS_UTMFieldRanges.h"

#include "KVF_ControlGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVGIS_CoordinateSystemUtils.h"
#include "KVGIS_UTMFieldRanges.h"
#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_ToString.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const SourceFile = "lib/KVGISxKVF/KVGISxKVF_CoordinateInputGlyph";

using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
using CIG = KVGISxKVF_CoordinateInputGlyph;

// These serve both as the entries of the drop-downs and as the values the getters compare with, so
// the two cannot drift apart.
const KV_String East = "East", West = "West", North = "North", South = "South";
// The degree sign of the Windows-1252 code page.
const KV_String DegreeLabel = "  \xB0   ";
const KV_String MinuteLabel = "  '   ";
const KV_String SecondLabel = "  \"   ";
// The units a refusal names each number's limits in: the angles' marks, the projections' metres.
const KV_String DegreeUnit = "\xB0", MinuteUnit = "'", SecondUnit = "\"", MetreUnit = "m";
const KV_String Spacer = "      ";
const KV_String LongitudeCaption = "Long:  ";
const KV_String LatitudeCaption = "Lat:  ";
// The second row of a table layout lines up under the first.
const KV_String LatitudeRowCaption = "      Lat:  ";

constexpr int32_t DecimalDegreesDigits = 8;
constexpr int32_t DecimalMinutesDigits = 5;
constexpr int32_t DecimalSecondsDigits = 4;
constexpr int32_t ProjectedDigits = 8;
constexpr int32_t UTMZoneWidth = 2;

KVF_Glyph *Label(const KV_String &text) {
    return new KVF_InlineStoredLabelGlyph(text, 0);
}

// Sized to its widest entry, so that changing the choice does not change the width needed.
Dropdown *Choice(const KV_String &first, const KV_String &second) {
    auto *d = new Dropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    d->AddElement(first);
    d->AddElement(second);
    return d;
}

// For systems whose sensible range is not known here: the limits are the widest the number input
// itself allows.
KVF_FloatInputGlyph *FullRangeNumber(int32_t digits) {
    return new KVF_FloatInputGlyph(0, digits, KVF_FloatInputGlyph::GetMinLimit(),
                                   KVF_FloatInputGlyph::GetMaxLimit(), 0);
}

// A number written with a fixed count of digits after the point, in a field of the given width,
// taken within lowest to highest.
KVF_FloatInputGlyph *FixedPointNumber(int32_t digitsAfterPoint, int32_t width, double lowest,
                                      double highest) {
    // Trailing zeros are shown, so with two digits after the point a 5 reads 5.00 and the field
    // keeps the same look for each value.
    KV_TextStreamFormatter format;
    format << KV_TextFormatterAttributeType_Precision(digitsAfterPoint)
           << KV_TextFormatterAttributeType_PrecisionOrigin(0)
           << KV_TextFormatterAttributeType_ShowExponent(1)
           << KV_TextFormatterAttributeType_ShowTrailingZeros(true);
    return new KVF_FloatInputGlyph(format, width, lowest, highest, 0);
}

// Both table layouts centre their rows vertically and take no side margins.
KVF_TableLayoutGlyph *AngleTable(int32_t columns) {
    // Two rows, one for longitude and one for latitude. The column count has to match the cells
    // given to FillRow: 6 for degrees and minutes, 8 with seconds.
    auto *table = new KVF_TableLayoutGlyph(2, columns, 0);
    KVF_TableLayoutGlyph::FormatInfoStruct &grid = table->AccessGridFormatInfo();
    grid.VerticalJustification = KVF_Rectangle::VerticalJustification_Center;
    grid.LeftMargin = 0;
    grid.RightMargin = 0;
    return table;
}

// Places the cells from left to right, starting at column 0.
void FillRow(KVF_TableLayoutGlyph *table, int32_t row, std::initializer_list<KVF_Glyph *> cells) {
    int32_t column = 0;
    for (KVF_Glyph *cell : cells)
        table->SetClient(row, column++, cell);
}

// The long-lat layouts hold an angle as a magnitude and a hemisphere, and this joins the two. A
// magnitude of 0 turned negative gives -0.0, which compares equal to 0.
double Signed(double magnitude, bool negative) {
    return negative ? -magnitude : magnitude;
}

// The long-lat point as the long-lat layouts show it: longitude normalised, latitude clamped.
KVGIS_Point NormalisedLongLat(KVGIS_Point p) {
    // Clamping brings a latitude that a transformation left just beyond the pole, such as
    // 90.0000001, back into the 0 to 90 that the controls take.
    return KVGIS_Point(KVGIS_CoordinateSystemUtils::adjust_lon_deg(p.x), std::clamp(p.y, -90.0, 90.0));
}

// A UTM system of the zone, fixed, with the other system's false origin and datum.
KVGIS_CoordinateSystem FixedZoneSystem(const KVGIS_CoordinateSystem &utm, int32_t zone) {
    // The varying-zone layout uses this system both to show a point and to read it back, so for
    // one zone the two directions match. The datum comes along through the global options.
    const KVGIS_CoordinateSystemOptions_UTM options = KVGIS_CoordinateSystem_GetLocalOptions_UTM(utm);
    return KVGIS_CreateCoordinateSystem_UTM(KVGIS_CoordinateSystemOptions_UTM(zone,
                                                                              options.ComputeFalseEasting(),
                                                                              options.ComputeFalseNorthing()),
                                            KVGIS_CoordinateSystem_GetGlobalOptions(utm));
}

} // namespace

// ---- Coordinate input ----

KVGISxKVF_CoordinateInputGlyph::KVGISxKVF_CoordinateInputGlyph(
    const KVGIS_CoordinateSystem &interactionSystem, const KVGIS_CoordinateSystem &valueSystem,
    bool requestMaximumPotentialSize, std::optional<double> xyReachInMeters)
    : KVF_RowGlyph(RowJustify_Center), InteractionSystem(interactionSystem), ValueSystem(valueSystem),
      RequestMaximumPotentialSize(requestMaximumPotentialSize), XYReachInMeters(xyReachInMeters) {
    // AddGlyphs reads InteractionSystem and XYReachInMeters, so it has to run after the
    // initialiser list has set them.
    AddGlyphs();
}

KVGISxKVF_CoordinateInputGlyph::~KVGISxKVF_CoordinateInputGlyph() = default;

// Worked out afresh at each call instead of being stored, so it follows InteractionSystem as soon
// as that is replaced. For long-lat, the order of the angles and the way degrees are written
// together pick one of six kinds.
CIG::InteractionClassificationType KVGISxKVF_CoordinateInputGlyph::GetInteractionClassification() const {
    switch (InteractionSystem.GetCoordinateSystemCode()) {
    case KVGIS_CoordinateSystemCode_LongLat: {
        const KVGIS_CoordinateSystemOptions_LongLat options =
            KVGIS_CoordinateSystem_GetLocalOptions_LongLat(InteractionSystem);
        // An order of 1 puts latitude first; any other value is taken as longitude first.
        const bool latitudeFirst = options.Order == 1;
        switch (options.DegreesPresentation) {
        case KVGIS_CoordinateSystemOptions_LongLat::DecimalDegrees:
            return latitudeFirst ? InteractionClassification_LatLong_Decimal
                                 : InteractionClassification_LongLat_Decimal;
        case KVGIS_CoordinateSystemOptions_LongLat::DegreesDecimalMinutes:
            return latitudeFirst ? InteractionClassification_LatLong_DegMin
                                 : InteractionClassification_LongLat_DegMin;
        case KVGIS_CoordinateSystemOptions_LongLat::DegreesMinutesSeconds:
            return latitudeFirst ? InteractionClassification_LatLong_DegMinSec
                                 : InteractionClassification_LongLat_DegMinSec;
        }
        // Reached if the presentation is none of the three above. Should execution go on after the
        // assertion, the plain x and y layout is used.
        KV_AssertText(false, "false", SourceFile);
        return InteractionClassification_Default;
    }
    case KVGIS_CoordinateSystemCode_XY:
        return InteractionClassification_XY;
    case KVGIS_CoordinateSystemCode_UTM:
        // Both UTM kinds carry the same system code. What sets them apart is whether the zone is
        // part of the system or has to be typed by the user.
        return KVGIS_CoordinateSystem_GetLocalOptions_UTM(InteractionSystem).GetZoneFixed()
                   ? InteractionClassification_UTM_FixedZone
                   : InteractionClassification_UTM_VaryingZone;
    default:
        return InteractionClassification_Default;
    }
}

void KVGISxKVF_CoordinateInputGlyph::AddGlyphs() {
    // Two kinds that share a case differ only in which angle is shown first, which is passed on as
    // a flag. The controls of an angle have the same place in Controls either way.
    switch (GetInteractionClassification()) {
    case InteractionClassification_Default:
        return AddGlyphs_Default();
    case InteractionClassification_LongLat_Decimal:
    case InteractionClassification_LatLong_Decimal:
        return AddGlyphs_LongLat_Decimal(GetInteractionClassification() ==
                                         InteractionClassification_LatLong_Decimal);
    case InteractionClassification_LongLat_DegMin:
    case InteractionClassification_LatLong_DegMin:
        return AddGlyphs_LongLat_DegMin(GetInteractionClassification() ==
                                        InteractionClassification_LatLong_DegMin);
    case InteractionClassification_LongLat_DegMinSec:
    case InteractionClassification_LatLong_DegMinSec:
        return AddGlyphs_LongLat_DegMinSec(GetInteractionClassification() ==
                                           InteractionClassification_LatLong_DegMinSec);
    case InteractionClassification_XY:
        return AddGlyphs_XY();
    case InteractionClassification_UTM_FixedZone:
        return AddGlyphs_UTM_FixedZone();
    case InteractionClassification_UTM_VaryingZone:
        return AddGlyphs_UTM_VaryingZone();
    }
    // Each kind listed above returns, so this is reached only by a value without a case, for
    // instance a kind newly added to the enumeration.
    KV_AssertText(false, "false", SourceFile);
}

void KVGISxKVF_CoordinateInputGlyph::AddGlyphs_Default() {
    const KV_String units = InteractionSystem.GetUnitsName();
    Controls.FirstNumber = FullRangeNumber(ProjectedDigits);
    Controls.SecondNumber = FullRangeNumber(ProjectedDigits);
    // The unit is given to the control as well as shown in a label, because a refusal of the
    // number names its limits in that unit.
    Controls.FirstNumber->SetUnitName(units);
    Controls.SecondNumber->SetUnitName(units);
    AddChild(Label("x:  "));
    AddChild(Controls.FirstNumber);
    AddChild(Label("  " + units + "      y:  "));
    AddChild(Controls.SecondNumber);
    AddChild(Label("  " + units));
}

void KVGISxKVF_CoordinateInputGlyph::AddGlyphs_LongLat_Decimal(bool latitudeFirst) {
    // The numbers are magnitudes from 0 up, and the sign is left to the hemisphere drop-downs.
    // FirstNumber is the longitude even when latitude is shown first, so reading and filling need
    // not know the order.
    Controls.FirstNumber = new KVF_FloatInputGlyph(0, DecimalDegreesDigits, 0, 180, 0);
    Controls.SecondNumber = new KVF_FloatInputGlyph(0, DecimalDegreesDigits, 0, 90, 0);
    Controls.FirstNumber->SetUnitName(DegreeUnit);
    Controls.SecondNumber->SetUnitName(DegreeUnit);
    Controls.EastWest = Choice(East, West);
    Controls.NorthSouth = Choice(North, South);
    // Each angle is a row of its own, so that an input too narrow for both wraps between them;
    // the spacer ends the first.
    const auto addGroup = [this](const KV_String &caption, KVF_Glyph *number, KVF_Glyph *hemisphere,
                                 bool first) {
        auto *group = new KVF_RowGlyph(RowJustify_Center);
        group->AddToRightEdge(Label(caption));
        group->AddToRightEdge(number);
        group->AddToRightEdge(Label(DegreeLabel));
        group->AddToRightEdge(hemisphere);
        if (first)
            group->AddToRightEdge(Label(Spacer));
        AddChild(group);
    };
    // Children appear in the order in which they are added, so this choice and the next one alone
    // decide which angle comes first.
    if (latitudeFirst)
        addGroup(LatitudeCaption, Controls.SecondNumber, Controls.NorthSouth, true);
    else
        addGroup(LongitudeCaption, Controls.FirstNumber, Controls.EastWest, true);
    if (latitudeFirst)
        addGroup(LongitudeCaption, Controls.FirstNumber, Controls.EastWest, false);
    else
        addGroup(LatitudeCaption, Controls.SecondNumber, Controls.NorthSouth, false);
}

void KVGISxKVF_CoordinateInputGlyph::AddGlyphs_LongLat_DegMin(bool latitudeFirst) {
    // FirstWholeNumber and FirstNumber are the degrees and minutes of longitude, SecondWholeNumber
    // and SecondNumber those of latitude. The limits hold for each control by itself, so 180
    // degrees with 30 minutes passes them and is left for ValidateSelf to refuse as 180.5.
    Controls.FirstWholeNumber = new KVF_IntegerInputGlyph(0, 0, 180, 3);
    Controls.FirstNumber = new KVF_FloatInputGlyph(0, DecimalMinutesDigits, 0, 60, 0);
    Controls.EastWest = Choice(East, West);
    Controls.SecondWholeNumber = new KVF_IntegerInputGlyph(0, 0, 90, 3);
    Controls.SecondNumber = new KVF_FloatInputGlyph(0, DecimalMinutesDigits, 0, 60, 0);
    Controls.FirstWholeNumber->SetUnitName(DegreeUnit);
    Controls.SecondWholeNumber->SetUnitName(DegreeUnit);
    Controls.FirstNumber->SetUnitName(MinuteUnit);
    Controls.SecondNumber->SetUnitName(MinuteUnit);
    Controls.NorthSouth = Choice(North, South);
    KVF_TableLayoutGlyph *table = AngleTable(6);
    // With latitude first, longitude goes to row 1 and latitude to row 0; otherwise it is the
    // reverse.
    const int32_t longitudeRow = latitudeFirst ? 1 : 0, latitudeRow = 1 - longitudeRow;
    FillRow(table, longitudeRow,
            {Label(LongitudeCaption), Controls.FirstWholeNumber, Label(DegreeLabel), Controls.FirstNumber,
             Label(MinuteLabel), Controls.EastWest});
    FillRow(table, latitudeRow,
            {Label(LatitudeRowCaption), Controls.SecondWholeNumber, Label(DegreeLabel), Controls.SecondNumber,
             Label(MinuteLabel), Controls.NorthSouth});
    AddChild(table);
}

void KVGISxKVF_CoordinateInputGlyph::AddGlyphs_LongLat_DegMinSec(bool latitudeFirst) {
    // The whole numbers are used differently from the degree-minute layout: the first and second
    // are degrees and minutes of longitude, the third and fourth those of latitude. The getter and
    // setter for this layout rely on the same assignment.
    Controls.FirstWholeNumber = new KVF_IntegerInputGlyph(0, 0, 180, 3);
    Controls.SecondWholeNumber = new KVF_IntegerInputGlyph(0, 0, 60, 2);
    Controls.FirstNumber = new KVF_FloatInputGlyph(0, DecimalSecondsDigits, 0, 60, 0);
    Controls.EastWest = Choice(East, West);
    Controls.ThirdWholeNumber = new KVF_IntegerInputGlyph(0, 0, 90, 3);
    Controls.FourthWholeNumber = new KVF_IntegerInputGlyph(0, 0, 60, 2);
    Controls.SecondNumber = new KVF_FloatInputGlyph(0, DecimalSecondsDigits, 0, 60, 0);
    Controls.FirstWholeNumber->SetUnitName(DegreeUnit);
    Controls.ThirdWholeNumber->SetUnitName(DegreeUnit);
    Controls.SecondWholeNumber->SetUnitName(MinuteUnit);
    Controls.FourthWholeNumber->SetUnitName(MinuteUnit);
    Controls.FirstNumber->SetUnitName(SecondUnit);
    Controls.SecondNumber->SetUnitName(SecondUnit);
    Controls.NorthSouth = Choice(North, South);
    KVF_TableLayoutGlyph *table = AngleTable(8);
    const int32_t longitudeRow = latitudeFirst ? 1 : 0, latitudeRow = 1 - longitudeRow;
    FillRow(table, longitudeRow,
            {Label(LongitudeCaption), Controls.FirstWholeNumber, Label(DegreeLabel),
             Controls.SecondWholeNumber, Label(MinuteLabel), Controls.FirstNumber, Label(SecondLabel),
             Controls.EastWest});
    FillRow(table, latitudeRow,
            {Label(LatitudeRowCaption), Controls.ThirdWholeNumber, Label(DegreeLabel),
             Controls.FourthWholeNumber, Label(MinuteLabel), Controls.SecondNumber, Label(SecondLabel),
             Controls.NorthSouth});
    AddChild(table);
}

void KVGISxKVF_CoordinateInputGlyph::AddGlyphs_XY() {
    const KVGIS_CoordinateSystemOptions_XY options =
        KVGIS_CoordinateSystem_GetLocalOptions_XY(InteractionSystem);
    constexpr int32_t digitsAfterPoint = 2, width = 7;
    // A name left empty in the options drops its label together with the spacing after it, so no
    // stray colon or gap appears.
    if (!options.GetName().IsEmpty())
        AddChild(Label(options.GetName() + "  "));
    if (!options.GetXName().IsEmpty())
        AddChild(Label(options.GetXName() + ":  "));
    // Each number within the reach of the system's own origin (the user reference point), in the
    // axis's units: the reach is a distance, so a rotated system holds it along either axis.
    const auto numberOf = [&](double origin, const KVPU_PhysicalUnits &units) {
        // Without a reach there is nothing to limit the number by, so the input's own limits
        // apply.
        if (!XYReachInMeters)
            return FixedPointNumber(digitsAfterPoint, width, KVF_FloatInputGlyph::GetMinLimit(),
                                    KVF_FloatInputGlyph::GetMaxLimit());
        // A number input always takes 0 (it shows 0 until a point is set), should the origin lie
        // farther from 0 than the reach.
        const double reach = std::fabs(units.DeltaFromBase(*XYReachInMeters));
        // For example, a reach of 304.8 m is 1000 ft. Around an origin of 5000 ft that gives 4000
        // to 6000, and the lower end is then widened to 0.
        return FixedPointNumber(digitsAfterPoint, width, std::min(origin - reach, 0.0),
                                std::max(origin + reach, 0.0));
    };
    const KVGIS_Point &origin = options.GetUserReferencePoint();
    Controls.FirstNumber = numberOf(origin.x, options.GetXUnits());
    AddChild(Controls.FirstNumber);
    const KV_String &xUnits = options.GetXUnits().GetName();
    Controls.FirstNumber->SetUnitName(xUnits);
    // Without a unit name the spacer still keeps the first number apart from the caption of the
    // second.
    AddChild(Label(xUnits.IsEmpty() ? Spacer : "  " + xUnits + "     "));
    if (!options.GetYName().IsEmpty())
        AddChild(Label(options.GetYName() + ":  "));
    Controls.SecondNumber = numberOf(origin.y, options.GetYUnits());
    AddChild(Controls.SecondNumber);
    const KV_String &yUnits = options.GetYUnits().GetName();
    Controls.SecondNumber->SetUnitName(yUnits);
    if (!yUnits.IsEmpty())
        AddChild(Label("  " + yUnits));
}

void KVGISxKVF_CoordinateInputGlyph::AddGlyphs_UTM_FixedZone() {
    constexpr int32_t digitsAfterPoint = 1, width = 8;
    // The limits for easting and northing are derived from the interaction system, not written
    // here, so they follow whichever UTM system is in use.
    const KVGIS_UTMFieldRanges ranges = KVGIS_GetUTMFieldRanges(InteractionSystem);
    Controls.FirstNumber =
        FixedPointNumber(digitsAfterPoint, width, ranges.EastingLowest, ranges.EastingHighest);
    Controls.SecondNumber =
        FixedPointNumber(digitsAfterPoint, width, ranges.NorthingLowest, ranges.NorthingHighest);
    Controls.FirstNumber->SetUnitName(MetreUnit);
    Controls.SecondNumber->SetUnitName(MetreUnit);
    // The zone is shown as a label and cannot be edited, since it belongs to the system that the
    // typed numbers are read in.
    const int32_t zone = KVGIS_CoordinateSystem_GetLocalOptions_UTM(InteractionSystem).GetZone();
    AddChild(Label("UTM  easting:  "));
    AddChild(Controls.FirstNumber);
    AddChild(Label("  m      northing:  "));
    AddChild(Controls.SecondNumber);
    AddChild(Label("  m      zone:  " + KV_ToString(zone)));
}

void KVGISxKVF_CoordinateInputGlyph::AddGlyphs_UTM_VaryingZone() {
    constexpr int32_t digitsAfterPoint = 1, width = 8;
    const KVGIS_UTMFieldRanges ranges = KVGIS_GetUTMFieldRanges(InteractionSystem);
    Controls.FirstNumber =
        FixedPointNumber(digitsAfterPoint, width, ranges.EastingLowest, ranges.EastingHighest);
    Controls.SecondNumber =
        FixedPointNumber(digitsAfterPoint, width, ranges.NorthingLowest, ranges.NorthingHighest);
    Controls.FirstNumber->SetUnitName(MetreUnit);
    Controls.SecondNumber->SetUnitName(MetreUnit);
    // The zone is the only whole number of this layout and starts at 1, because 0 lies outside the
    // 60 zones of UTM.
    Controls.FirstWholeNumber = new KVF_IntegerInputGlyph(1, 1, 60, UTMZoneWidth);
    AddChild(Label("UTM  easting:  "));
    AddChild(Controls.FirstNumber);
    AddChild(Label("   m      northing:  "));
    AddChild(Controls.SecondNumber);
    AddChild(Label("   m      zone:  "));
    AddChild(Controls.FirstWholeNumber);
}

// Catches angles that the limits of the separate controls let through, such as 90 degrees 30
// minutes. Other systems have no such combined limit, and a point that was set and not edited
// since is accepted as it stands.
void KVGISxKVF_CoordinateInputGlyph::ValidateSelf() {
    KVF_RowGlyph::ValidateSelf();
    if (InteractionSystem.GetCoordinateSystemCode() != KVGIS_CoordinateSystemCode_LongLat || HasCachedValue)
        return;
    // Reads the numbers in the interaction system, before any transformation, so that the message
    // speaks of the angle as the user typed it.
    const KVGIS_Point p = ReadInteractionPoint();
    // Exactly 90 passes. The absolute value covers both hemispheres with one test.
    if (std::fabs(p.y) > 90)
        throw KVF_ValidationFailureException(
            "Latitude Out of Range",
            "The latitude " + KV_ToString(std::fabs(p.y)) +
                " degrees lies beyond the pole: a latitude is at most 90 degrees north or south.",
            this);
    if (std::fabs(p.x) > 180)
        throw KVF_ValidationFailureException(
            "Longitude Out of Range",
            "The longitude " + KV_ToString(std::fabs(p.x)) +
                " degrees lies beyond the date line: a longitude is at most 180 degrees east or west.",
            this);
}

// A point given to SetValue comes back exactly, without a detour through the rounded digits on
// show. With two digits after the point, 12.346 may be shown as 12.35 and is still returned as
// 12.346. After an edit the controls are read and the result is transformed to the value system.
KVGIS_Point KVGISxKVF_CoordinateInputGlyph::GetValue() const {
    if (HasCachedValue)
        return CachedValue;
    // The typed zone decides which system the numbers belong to, so this layout cannot use the
    // common path through InteractionSystem.
    if (GetInteractionClassification() == InteractionClassification_UTM_VaryingZone)
        return GetValue_UTM_VaryingZone();
    return KVGIS_Transform(ReadInteractionPoint(), InteractionSystem, ValueSystem);
}

// The result is in InteractionSystem and not yet in ValueSystem. Callers have to deal with the
// varying-zone layout beforehand, as its numbers do not belong to one fixed system.
KVGIS_Point KVGISxKVF_CoordinateInputGlyph::ReadInteractionPoint() const {
    switch (GetInteractionClassification()) {
    case InteractionClassification_Default:
        return GetValue_Default();
    case InteractionClassification_LongLat_Decimal:
    case InteractionClassification_LatLong_Decimal:
        return GetValue_LongLat_Decimal();
    case InteractionClassification_LongLat_DegMin:
    case InteractionClassification_LatLong_DegMin:
        return GetValue_LongLat_DegMin();
    case InteractionClassification_LongLat_DegMinSec:
    case InteractionClassification_LatLong_DegMinSec:
        return GetValue_LongLat_DegMinSec();
    case InteractionClassification_XY:
        return GetValue_XY();
    case InteractionClassification_UTM_FixedZone:
        return GetValue_UTM_FixedZone();
    case InteractionClassification_UTM_VaryingZone:
        break;
    }
    KV_AssertText(false, "false", SourceFile);
    // A defined result in case execution goes on after the assertion.
    return KVGIS_Point(0, 0);
}

KVGIS_Point KVGISxKVF_CoordinateInputGlyph::GetValue_Default() const {
    return KVGIS_Point(Controls.FirstNumber->GetValue(), Controls.SecondNumber->GetValue());
}

KVGIS_Point KVGISxKVF_CoordinateInputGlyph::GetValue_LongLat_Decimal() const {
    // Whatever is not East or North counts as negative, while the degree layouts below test for
    // West and South. With two entries in each drop-down both tests come to the same.
    return KVGIS_Point(Signed(Controls.FirstNumber->GetValue(), Controls.EastWest->GetValue() != East),
                       Signed(Controls.SecondNumber->GetValue(), Controls.NorthSouth->GetValue() != North));
}

KVGIS_Point KVGISxKVF_CoordinateInputGlyph::GetValue_LongLat_DegMin() const {
    // The sign travels as a flag of its own and not on the degrees. For 0 degrees 30 minutes West
    // the degrees are 0 and could not carry a minus, yet the result has to be -0.5.
    const KV_DegMinType longitude{Controls.EastWest->GetValue() == West,
                                  Controls.FirstWholeNumber->GetValue(), Controls.FirstNumber->GetValue()};
    const KV_DegMinType latitude{Controls.NorthSouth->GetValue() == South,
                                 Controls.SecondWholeNumber->GetValue(), Controls.SecondNumber->GetValue()};
    return KVGIS_Point(KV_DegMinToDecimal(longitude), KV_DegMinToDecimal(latitude));
}

KVGIS_Point KVGISxKVF_CoordinateInputGlyph::GetValue_LongLat_DegMinSec() const {
    // For example, 117 degrees 30 minutes 36 seconds West is -(117 + 30/60 + 36/3600) = -117.51.
    const KV_DegMinSecType longitude{
        Controls.EastWest->GetValue() == West, Controls.FirstWholeNumber->GetValue(),
        Controls.SecondWholeNumber->GetValue(), Controls.FirstNumber->GetValue()};
    const KV_DegMinSecType latitude{
        Controls.NorthSouth->GetValue() == South, Controls.ThirdWholeNumber->GetValue(),
        Controls.FourthWholeNumber->GetValue(), Controls.SecondNumber->GetValue()};
    return KVGIS_Point(KV_DegMinSecToDecimal(longitude), KV_DegMinSecToDecimal(latitude));
}

KVGIS_Point KVGISxKVF_CoordinateInputGlyph::GetValue_UTM_VaryingZone() const {
    // Built anew at each reading, because the user may have changed the zone since. The same
    // easting and northing name a different place in each zone.
    const KVGIS_CoordinateSystem typedZone =
        FixedZoneSystem(InteractionSystem, Controls.FirstWholeNumber->GetValue());
    return KVGIS_Transform(GetValue_Default(), typedZone, ValueSystem);
}

void KVGISxKVF_CoordinateInputGlyph::SetValue(KVGIS_Point point) {
    // Kept in the value system, before the point is transformed and rounded for display, so that
    // GetValue can return it untouched.
    CachedValue = point;
    HasCachedValue = true;
    // Comes before the common transformation, because the zone has to be found from the point
    // itself before there is a system to show it in.
    if (GetInteractionClassification() == InteractionClassification_UTM_VaryingZone)
        return SetValue_UTM_VaryingZone(point);
    const KVGIS_Point p = KVGIS_Transform(point, ValueSystem, InteractionSystem);
    switch (GetInteractionClassification()) {
    case InteractionClassification_Default:
        return SetValue_Default(p);
    case InteractionClassification_LongLat_Decimal:
    case InteractionClassification_LatLong_Decimal:
        return SetValue_LongLat_Decimal(p);
    case InteractionClassification_LongLat_DegMin:
    case InteractionClassification_LatLong_DegMin:
        return SetValue_LongLat_DegMin(p);
    case InteractionClassification_LongLat_DegMinSec:
    case InteractionClassification_LatLong_DegMinSec:
        return SetValue_LongLat_DegMinSec(p);
    case InteractionClassification_XY:
        return SetValue_XY(p);
    case InteractionClassification_UTM_FixedZone:
        return SetValue_UTM_FixedZone(p);
    // Already dealt with above, so the assertion below guards against a kind that no case handles.
    case InteractionClassification_UTM_VaryingZone:
        break;
    }
    KV_AssertText(false, "false", SourceFile);
}

// A point beyond the layout's numbers (a place of another UTM zone, one stored beyond them) is
// shown as it is and kept until the user types another; a typed number is held to the limits.
void KVGISxKVF_CoordinateInputGlyph::SetValue_Default(KVGIS_Point p) {
    Controls.FirstNumber->LoadStoredValue(p.x);
    Controls.SecondNumber->LoadStoredValue(p.y);
}

void KVGISxKVF_CoordinateInputGlyph::SetValue_LongLat_Decimal(KVGIS_Point p) {
    p = NormalisedLongLat(p);
    // A longitude of exactly 0 reads West here, as the degree layouts' sign flag would not.
    Controls.EastWest->SetValue(p.x > 0 ? East : West);
    // The magnitude goes into the number and the sign into the drop-down: -117.5 shows as 117.5
    // West, and GetValue_LongLat_Decimal joins them to -117.5 again.
    Controls.FirstNumber->SetValue(p.x > 0 ? p.x : -p.x);
    Controls.NorthSouth->SetValue(p.y >= 0 ? North : South);
    Controls.SecondNumber->SetValue(p.y >= 0 ? p.y : -p.y);
}

void KVGISxKVF_CoordinateInputGlyph::SetValue_LongLat_DegMin(KVGIS_Point p) {
    p = NormalisedLongLat(p);
    // The split yields a sign flag, whole degrees and minutes. Thus -0.5 becomes negative, 0 and
    // 30, and the flag still says West or South although the degrees are 0.
    const KV_DegMinType longitude = KV_DecimalToDegMin(p.x), latitude = KV_DecimalToDegMin(p.y);
    Controls.EastWest->SetValue(longitude.IsNegative ? West : East);
    Controls.FirstWholeNumber->SetValue(longitude.Deg);
    Controls.FirstNumber->SetValue(longitude.Min);
    Controls.NorthSouth->SetValue(latitude.IsNegative ? South : North);
    Controls.SecondWholeNumber->SetValue(latitude.Deg);
    Controls.SecondNumber->SetValue(latitude.Min);
}

void KVGISxKVF_CoordinateInputGlyph::SetValue_LongLat_DegMinSec(KVGIS_Point p) {
    p = NormalisedLongLat(p);
    // Mirrors GetValue_LongLat_DegMinSec control by control; a change to the assignment in one has
    // to be made in the other and in the layout.
    const KV_DegMinSecType longitude = KV_DecimalToDegMinSec(p.x), latitude = KV_DecimalToDegMinSec(p.y);
    Controls.EastWest->SetValue(longitude.IsNegative ? West : East);
    Controls.FirstWholeNumber->SetValue(longitude.Deg);
    Controls.SecondWholeNumber->SetValue(longitude.Min);
    Controls.FirstNumber->SetValue(longitude.Sec);
    Controls.NorthSouth->SetValue(latitude.IsNegative ? South : North);
    Controls.ThirdWholeNumber->SetValue(latitude.Deg);
    Controls.FourthWholeNumber->SetValue(latitude.Min);
    Controls.SecondNumber->SetValue(latitude.Sec);
}

void KVGISxKVF_CoordinateInputGlyph::SetValue_UTM_VaryingZone(KVGIS_Point p) {
    // The long-lat system takes the global options of the interaction system, so the longitude
    // that picks the zone is measured on the same datum as the UTM numbers shown.
    const KVGIS_CoordinateSystem longLat =
        KVGIS_CreateCoordinateSystem_LongLat(KVGIS_CoordinateSystem_GetGlobalOptions(InteractionSystem));
    // Zones are 6 degrees wide and counted from 180 degrees west, so a longitude of -117.5 lies
    // 62.5 degrees along and falls in zone 11.
    const int32_t zone = KVGIS_LongitudeToUTMZone(KVGIS_Transform(p, ValueSystem, longLat).x);
    Controls.FirstWholeNumber->SetValue(zone);
    // The point arrives in the value system and is projected into the zone just found, the same
    // system GetValue_UTM_VaryingZone builds when it reads the numbers back.
    SetValue_Default(KVGIS_Transform(p, ValueSystem, FixedZoneSystem(InteractionSystem, zone)));
}

void KVGISxKVF_CoordinateInputGlyph::SetInteractionCoordinateSystem(const KVGIS_CoordinateSystem &system) {
    // Has to come first, while the old controls still exist and InteractionSystem still describes
    // them. The point is held in the value system, which the switch does not touch, so it stays
    // valid throughout.
    const KVGIS_Point value = GetValue();
    DeleteChildren();
    // The pointers in Controls refer to children that have just been deleted, and the new layout
    // sets only those it uses. Clearing them all keeps the rest from pointing at controls that are
    // gone.
    SetAllControlsToNull();
    InteractionSystem = system;
    // Needs the new system in place, since the layout is chosen from it, and the controls have to
    // exist before SetValue can fill them.
    AddGlyphs();
    SetValue(value);
    Resize();
}

void KVGISxKVF_CoordinateInputGlyph::UpdateMyDesiredSize() {
    if (!RequestMaximumPotentialSize)
        return KVF_RowGlyph::UpdateMyDesiredSize();
    // Wide enough for the widest layout (varying-zone UTM) and high enough for the highest (the
    // two-row degree-minute-second table), so switching systems never moves the dialog around.
    const KVGIS_CoordinateSystem utm = KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_Default)));
    const KVGIS_CoordinateSystem degMinSec = KVGIS_CreateCoordinateSystem_LongLat(
        KVGIS_CoordinateSystemOptions_LongLat(KVGIS_CoordinateSystemOptions_LongLat::DegreesMinutesSeconds));
    const auto sizeOf = [](const KVGIS_CoordinateSystem &system) {
        // The probe is made without the request for maximum size. It thus measures its own layout
        // by the plain path above and does not come back into this branch, which would create
        // probes without end.
        KVGISxKVF_CoordinateInputGlyph probe(system, system, false);
        probe.UpdateDesiredSize();
        const GlyphSizeRequest size = probe.GetDesiredSize();
        size.AssertLegal();
        size.AssertValid();
        return size;
    };
    const GlyphSizeRequest wide = sizeOf(utm), high = sizeOf(degMinSec);
    // Width and height come from two different layouts, so the size reserved may belong to no
    // single layout but has room for either.
    DesiredSize.SetHorizontal(wide.Natural.x, wide.Minimum.x, wide.Maximum.x);
    DesiredSize.SetVertical(high.Natural.y, high.Minimum.y, high.Maximum.y);
}

void KVGISxKVF_CoordinateInputGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    // Only the first try counts, and only a change in a control beneath this glyph. A change
    // elsewhere says nothing about the point kept here, which then remains the value.
    if (!secondTry)
        if (auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message))
            if (IsIndirectChildOf(change->GetControl(), this))
                HasCachedValue = false;
    // The message goes on to the base class in each case. The kept point is dropped before that,
    // so a call to GetValue made while the message is handled already sees the typed number.
    KVF_RowGlyph::HandleNotification(message, secondTry);
}

// ---- Latitude input ----

KVGISxKVF_LatitudeInputGlyph::KVGISxKVF_LatitudeInputGlyph()
    : KVF_RowGlyph(RowJustify_Center), Number(new KVF_FloatInputGlyph(0, DecimalDegreesDigits, 0, 90, 0)),
      NorthSouth(Choice(North, South)) {
    // Both controls are created in the initialiser list and become children here, in the order
    // they are shown.
    Number->SetUnitName(DegreeUnit);
    AddChild(Number);
    AddChild(Label(DegreeLabel));
    AddChild(NorthSouth);
}

KVGISxKVF_LatitudeInputGlyph::~KVGISxKVF_LatitudeInputGlyph() = default;

// Reads the controls directly. Unlike the coordinate input, no point is kept, so the result has
// the precision the number control holds.
double KVGISxKVF_LatitudeInputGlyph::GetValue() const {
    return Signed(Number->GetValue(), NorthSouth->GetValue() != North);
}

void KVGISxKVF_LatitudeInputGlyph::SetValue(double latitude) {
    // Zero counts as North. Nothing is clamped here, so the caller has to supply a latitude from
    // -90 to 90.
    NorthSouth->SetValue(latitude >= 0 ? North : South);
    Number->SetValue(latitude >= 0 ? latitude : -latitude);
}

// ---- Grid column ----

KVGISxKVF_StandardGridColumn_CoordinateInput::KVGISxKVF_StandardGridColumn_CoordinateInput(
    const KV_String &title, const KVGIS_CoordinateSystem &interactionSystem,
    const KVGIS_CoordinateSystem &valueSystem)
    : KVF_StandardGridColumn<KVGIS_Point>(title), InteractionSystem(interactionSystem),
      ValueSystem(valueSystem) {}

KVGISxKVF_StandardGridColumn_CoordinateInput::~KVGISxKVF_StandardGridColumn_CoordinateInput() = default;

KVF_Glyph *KVGISxKVF_StandardGridColumn_CoordinateInput::CreateNewElementGlyph() const {
    // Each grid cell gets its own input with both systems of the column. The maximum size is not
    // requested, so a cell asks for no more room than its layout needs.
    auto *input = new KVGISxKVF_CoordinateInputGlyph(InteractionSystem, ValueSystem, false);
    // Done here so that the grid receives an input that is ready for SetValue and GetValue.
    input->Initialize();
    return input;
}

KVGIS_Point KVGISxKVF_StandardGridColumn_CoordinateInput::GetValue(const KVF_Glyph *glyph) const {
    // The glyph has to be one that CreateNewElementGlyph made. For another type, or for null, the
    // cast gives null, the assertion reports it, and (0, 0) is returned if execution goes on.
    const auto *input = dynamic_cast<const KVGISxKVF_CoordinateInputGlyph *>(glyph);
    KV_AssertText(input, "CIG", SourceFile);
    return input ? input->GetValue() : KVGIS_Point(0, 0);
}

void KVGISxKVF_StandardGridColumn_CoordinateInput::SetValue(KVF_Glyph *glyph,
                                                            const KVGIS_Point &value) const {
    auto *input = dynamic_cast<KVGISxKVF_CoordinateInputGlyph *>(glyph);
    KV_AssertText(input, "CIG", SourceFile);
    // After a failed assertion the value is dropped and the glyph left as it is.
    if (input)
        input->SetValue(value);
}
