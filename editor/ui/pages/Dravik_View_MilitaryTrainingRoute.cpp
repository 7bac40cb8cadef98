/*
 * Lets an analyst edit a military training route: form rows on top, and below them a grid with one
 * row per segment point. A new point starts as a copy of its neighbour, then takes its location
 * from the map or from a computation, and then any values typed as quick-add text. That text is
 * parsed in the case's units and coordinate system and converted to base units and the storage
 * system before it reaches the route. The limits of the distance cells and of the quick-add
 * distances come from the same segment field declarations. At idle the page refreshes the
 * centerline length and the grid switches the turn exit floors on or off.
 */
#include "Dravik_View_MilitaryTrainingRoute.h"

#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_HiddenMapOptionsStoreageGlyph.h"
#include "Dravik_Model.h"
#include "Dravik_QuickAddParser.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_ViewControls.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVGIS_CoordinateSystem.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_ToString.h"

#include <cmath>
#include <exception>
#include <utility>

namespace {
class Dravik_ViewType_MilitaryTrainingRoute : public Dravik_ViewType {
public:
    Dravik_ViewType_MilitaryTrainingRoute() : Dravik_ViewType(Dravik_GetMilitaryTrainingRouteChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_MilitaryTrainingRoute(viewId);
    }
};

const Dravik_ViewType_MilitaryTrainingRoute ViewType_MilitaryTrainingRoute;

using Variation = Dravik_Chunk_MilitaryTrainingRoute_VariationType;
using Segment = Dravik_MilitaryTrainingRouteSegment;

// Both lookups are dereferenced without a test, so this may be called only while there is a
// current case that has metrics.
const Dravik_Chunk_Metrics &Metrics() {
    return *Dravik_GetMetrics(*Dravik_GetCurrentCase());
}

// A width or floor variation: constant or linear. A stored value that is neither shows (and is
// saved) as constant.
struct VariationCell : KVF_ChoiceRow {
    // The order of the two names fixes the indices that Show and Take use: 0 is constant, 1 is
    // linear.
    VariationCell()
        : KVF_ChoiceRow({Dravik_Chunk_MilitaryTrainingRoute_VariationTypeToName(
                             Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant),
                         Dravik_Chunk_MilitaryTrainingRoute_VariationTypeToName(
                             Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear)}) {}
    static void Show(Control &dropdown, Variation stored) {
        // Only linear moves the dropdown. A constant, or an unknown value after its log entry,
        // leaves it at the choice it was created with.
        if (stored == Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear)
            dropdown.SetValueByIndex(1);
        else if (stored != Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant)
            KV_Log << "Training route page: a stored variation of " << int32_t(stored)
                   << " is neither constant nor linear; shown as constant" << nl;
    }
    // Index 1 alone means linear; any other index is saved as constant.
    static Variation Take(const Control &dropdown) {
        return dropdown.GetValueByIndex() == 1 ? Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear
                                               : Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant;
    }
};

// A distance in the case's long-distance units, without its units label (the header names them).
KVF_CustomRow<KVPUxKVF_ValueWithUnitsInputGlyph> LongDistanceCell(double minimum, double maximum) {
    // The limits are captured by value because the function that creates the inputs is kept in the
    // row and runs after this call has returned. They are in base units, as the field declarations
    // give them.
    return KVF_CustomRow<KVPUxKVF_ValueWithUnitsInputGlyph>(
        [minimum, maximum] { return new Dravik_ValueWithUnitsInputGlyph_LongDistance(minimum, maximum, 1); });
}

// A floor, held above the ground to its declaration's lowest.
KVF_CustomRow<Dravik_AltitudeInputGlyph> FloorCell(double lowestAboveGround) {
    // The option value 0 leaves out the units label that the operating area page asks for by flag;
    // here the column header carries the unit.
    return KVF_CustomRow<Dravik_AltitudeInputGlyph>([lowestAboveGround] {
        auto *floor = new Dravik_AltitudeInputGlyph(0);
        floor->SetLowestAboveGround(lowestAboveGround);
        return floor;
    });
}

// The notes, saved without their outer blanks.
struct NotesCell : KVF_TextRow {
    static KV_String Take(const Control &notes) { return KV_Strip(notes.GetValue(), Strip_Both, ' '); }
};

// Both ends of each range belong to it, so longitudes -180 and 180 both pass, as do latitudes -90
// and 90. Infinite values and NaN fail.
bool IsLongLatInRange(const KV_Point<double> &p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && -180 <= p.x && p.x <= 180 && -90 <= p.y && p.y <= 90;
}

// The typed X and Y of the case's current coordinate system as a storage location, checked as the
// case's coordinate input would: a long-lat system takes longitudes and latitudes in range only;
// any other system a point whose transformation succeeds, lies within the longitudes and latitudes
// and transforms back to the typed point (which a point far outside a UTM zone does not). An empty
// message on success.
KV_String ToStorageLocation(double x, double y, KV_Point<double> &location) {
    const KVGIS_CoordinateSystem current = Metrics().GetCurrentCoordinateSystem();
    const KVGIS_CoordinateSystem storage = Dravik_GetStoreageCoordinateSystem();
    const KV_Point<double> typed(x, y);
    bool valid =
        current.GetCoordinateSystemCode() != KVGIS_CoordinateSystemCode_LongLat || IsLongLatInRange(typed);
    // A typed longitude or latitude out of range is refused here, before any transformation is
    // tried.
    if (valid) {
        try {
            // The location is written before the checks below are made, so a caller may use it
            // only when the returned message is empty.
            location = KVGIS_Transform(typed, current, storage);
            const KV_Point<double> back = KVGIS_Transform(location, storage, current);
            // The tolerance grows with the size of the coordinates, since rounding error does too.
            // In degrees, X -98.78 and Y 35.43 allow 0.00013521; for X 500000 and Y 4000000 it is
            // about 4.5 of the system's units.
            const double tolerance = 1e-6 * (1 + std::fabs(x) + std::fabs(y));
            // A NaN from either transformation makes these comparisons false, so the point is
            // refused and not let through.
            valid = IsLongLatInRange(location) && std::fabs(back.x - x) <= tolerance &&
                    std::fabs(back.y - y) <= tolerance;
        } catch (const std::exception &) {
            // A failed transformation counts as an invalid location, so the analyst gets the
            // message below and the exception goes no further.
            valid = false;
        }
    }
    if (valid)
        return KV_String();
    const KV_String format = "#12[ShowExponent=Never]";
    return "The location X = " + KV_ToString(x, format) + ", Y = " + KV_ToString(y, format) +
           " is not a valid location in the coordinate system " + current.GetName() + ".";
}

// These ids tie a parameter's registration in ParseQuickAddText to the later reads of its value.
// The letters the analyst types are given at the registration, so the order here has no bearing on
// them.
enum QuickAddParameter : int32_t {
    QA_X = 1,
    QA_Y,
    QA_TurnRadius,
    QA_Width,
    QA_LeftWidth,
    QA_RightWidth,
    QA_WidthConstant,
    QA_WidthLinear,
    QA_Floor,
    QA_TurnExitFloor,
    QA_AGL,
    QA_MSL,
    QA_FloorConstant,
    QA_FloorLinear,
    QA_Notes,
};

// This text is written by hand and not built from the parser's registrations: a letter or a rule
// changed in ParseQuickAddText must be changed here too.
const char *const QuickAddHints =
    "      x-98.78 y35.43 w5 - Go to longitude 98.78W, latitude 35.43N,\n"
    "                          with the left and right widths set to 5 NM.\n"
    "\n"
    "      x-70.3 y45.9 f5000msl - Go to longitude 70.3W, latitude 45.9N,\n"
    "                              with a floor of 5,000 ft above mean sea level.\n"
    "\n"
    "  The following parameters are available.  In this parameter\n"
    "  list, # represents a number.\n"
    "\n"
    "      Parameters to specify the segment point location:\n"
    "\n"
    "          x# y#   Set the coordinates of the segment point\n"
    "\n"
    "          tr#     Set the turn radius to # NM\n"
    "\n"
    "      Parameters to specify the segment width:\n"
    "\n"
    "          l#      Set the left width to # NM\n"
    "          r#      Set the right width to # NM\n"
    "          w#      Set both the left and right widths to # NM\n"
    "\n"
    "          wc      Set width variation to constant\n"
    "          wl      Set width variation to linear\n"
    "\n"
    "      Parameters to specify the segment floor:\n"
    "\n"
    "          f#msl   Set floor to # feet MSL (mean sea level)\n"
    "          f#agl   Set floor to # feet AGL (above ground level)\n"
    "                  (if neither MSL or AGL is specified, AGL is assumed)\n"
    "\n"
    "          e#      Set turn exit floor to #.  The reference altitude\n"
    "                  (either AGL or MSL) is assumed to be the same as that\n"
    "                  used when the floor was specified.\n"
    "\n"
    "      Other parameters:\n"
    "\n"
    "          n'xxx'  Set notes to the text 'xxx'\n"
    "\n"
    "  Note: If you don't specify a property, its value is copied from\n"
    "  the previous segment point.\n"
    "\n"
    "  Note: The units for distances are set on the Units page of the\n"
    "  Case Options dialog box.  The geographic coordinate system used\n"
    "  to specify locations is set on the Coordinate System page of the\n"
    "  Case Options dialog box.  The preceding examples assume that the\n"
    "  short distance units are set to feet, the long distance units\n"
    "  are set to nautical miles, and the coordinate system is set to\n"
    "  degrees of longitude and latitude.\n";
// The declaration of the segment point's field under the key, whose limits the grid's input and
// the quick-add take.
const KV_FieldInfo &PointField(const char *key) {
    // The key must be spelled exactly as in the segment's field list; the compiler can't check it,
    // so a wrong one shows only at run time, through the assertion.
    const KV_Field<Dravik_MilitaryTrainingRouteSegment> *field =
        Dravik_MilitaryTrainingRouteSegment::GetFieldList().FindField(key);
    KV_AssertText(field != nullptr, "a segment point field",
                  "editor/ui/pages/Dravik_View_MilitaryTrainingRoute");
    // The function returns a reference, so an unknown key needs an object that outlives the call.
    // The static one serves should execution go on after the assertion.
    static const KV_FieldInfo none;
    return field ? field->GetInfo() : none;
}
} // namespace

// ---- the segment-point grid ----

Dravik_ControlGridGlyph_MilitaryTrainingRoute::Dravik_ControlGridGlyph_MilitaryTrainingRoute(
    Dravik_View *view, const KV_UID &routeId)
    : Dravik_MapPointGridGlyph(view, "Segment Point", 0, "&Segment Points", routeId, "~Segment~") {
    const auto longUnits = Dravik_UnitNameOf(Dravik_UnitsQuantity::LongDistance);
    const auto shortUnits = Dravik_UnitNameOf(Dravik_UnitsQuantity::ShortDistance);
    const KV_FieldInfo &radius = PointField("TurnRadius");
    const KV_FieldInfo &left = PointField("LeftWidth");
    const KV_FieldInfo &right = PointField("RightWidth");
    Columns.Add("Coordinates", Dravik_CoordinateRow(), &Segment::GetLocation, &Segment::SetLocation);
    // The pointers to the distance and altitude columns are kept because GetDistanceInput,
    // GetAltitudeInput and the idle refresh look up single cells through them. The columns whose
    // pointers are not kept are handled by the grid alone.
    TurnRadius = &Columns
                      .Add("Turn\nRadius", LongDistanceCell(radius.Lowest, radius.Highest),
                           &Segment::GetTurnRadius, &Segment::SetTurnRadius)
                      .Unit(longUnits);
    LeftWidth = &Columns
                     .Add("Left\nWidth*", LongDistanceCell(left.Lowest, left.Highest), &Segment::GetLeftWidth,
                          &Segment::SetLeftWidth)
                     .Unit(longUnits);
    RightWidth = &Columns
                      .Add("Right\nWidth*", LongDistanceCell(right.Lowest, right.Highest),
                           &Segment::GetRightWidth, &Segment::SetRightWidth)
                      .Unit(longUnits);
    Columns.Add("Width\nVariation*", VariationCell(), &Segment::GetWidthVariation,
                &Segment::SetWidthVariation);
    Floor =
        &Columns.Add("Floor", FloorCell(PointField("Floor").Lowest), &Segment::GetFloor, &Segment::SetFloor)
             .Unit(shortUnits);
    TurnExitFloor = &Columns
                         .Add("Turn Exit\nFloor", FloorCell(PointField("TurnExitFloor").Lowest),
                              &Segment::GetTurnExitFloor, &Segment::SetTurnExitFloor)
                         .Unit(shortUnits);
    // The route model takes one floor variation for the whole route: the column stays hidden.
    Columns.Add("Floor\nVariation", VariationCell(), &Segment::GetFloorVariation, &Segment::SetFloorVariation)
        .HideWhen([] { return true; });
    // This column is never shown, yet it ties each row to its segment's map options. It is marked
    // as not copyable, so the options stay out of what is copied between rows.
    MapOptions =
        &Columns
             .Add("Hidden Map\nOptions", Dravik_MapOptionsCell<Segment>(), Dravik_MapOptionsField<Segment>())
             .HideWhen([] { return true; })
             .NotCopyable();
    Columns.Add("Notes", NotesCell(), &Segment::GetNotes, &Segment::SetNotes);
}

Dravik_Chunk_MilitaryTrainingRoute *Dravik_ControlGridGlyph_MilitaryTrainingRoute::EditedChunk() const {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? Dravik_GetMilitaryTrainingRoute(GetChunkInstanceId(), *current) : nullptr;
}

KVPUxKVF_ValueWithUnitsInputGlyph *
Dravik_ControlGridGlyph_MilitaryTrainingRoute::GetDistanceInput(int32_t item, FieldType field) const {
    // A field that is not one of the three distances gives null, as does its altitude counterpart
    // below for anything but the two floors. Callers must test the result.
    const Distance *column = field == Field_TurnRadius   ? TurnRadius
                             : field == Field_LeftWidth  ? LeftWidth
                             : field == Field_RightWidth ? RightWidth
                                                         : nullptr;
    return column ? Cell(*column, item) : nullptr;
}

Dravik_AltitudeInputGlyph *
Dravik_ControlGridGlyph_MilitaryTrainingRoute::GetAltitudeInput(int32_t item, FieldType field) const {
    const Altitude *column = field == Field_Floor           ? Floor
                             : field == Field_TurnExitFloor ? TurnExitFloor
                                                            : nullptr;
    return column ? Cell(*column, item) : nullptr;
}

// Builds one new segment point and inserts it into the route. A non-empty return is a message for
// the analyst and means the route was left as it was: the work is done on a local list and a local
// segment, and SetSegments is reached only when nothing was refused.
KV_String Dravik_ControlGridGlyph_MilitaryTrainingRoute::AddItems(int32_t &insertionIndex,
                                                                  const KV_String &requestText,
                                                                  bool &nothingAdded) {
    Dravik_Chunk_MilitaryTrainingRoute *route = EditedChunk();
    if (!route) {
        // Nothing to add to: the grid must not look for a new row.
        nothingAdded = true;
        return KV_String();
    }
    KV_Array<Dravik_MilitaryTrainingRouteSegment> segments = route->GetSegments();
    const int32_t n = segments.GetLength();
    // The place is held within the list: with 3 segments, -1 gives 0 and 7 gives 3, which is the
    // end.
    const int32_t index = insertionIndex < 0 ? 0 : (insertionIndex > n ? n : insertionIndex);
    Dravik_MilitaryTrainingRouteSegment added;
    if (n > 0) {
        // The new point copies the one before it. With 3 segments, index 2 copies segments[1];
        // index 0 has no predecessor and copies the present first segment. In an empty route the
        // new point keeps a fresh segment's defaults.
        added = segments[index > 0 ? index - 1 : 0];
        // The map options belong to the point they were set for, so the copy does not inherit
        // them.
        added.SetMapOptionsToDefault();
    }
    // A point from the map takes its location as clicked, and the quick-add text is not read in
    // that case.
    if (IsPointFromMapPending()) {
        added.SetLocation(GetPendingMapPoint());
    } else {
        // The locations are gathered without the new point, so that index names the gap it goes
        // into.
        KV_Array<KV_Point<double>> points(n);
        for (int32_t i = 0; i < n; ++i)
            points[i] = segments[i].GetLocation();
        // The computed location is set before the text is parsed. Typed X and Y then replace it,
        // and a text without them, such as "w5", keeps it.
        added.SetLocation(Dravik_ComputeNewPointLocation(points, index, SecondPointLongitudeStep,
                                                         *Dravik_GetCurrentCase()));
        const KV_String text = KV_Strip(requestText, Strip_Both, ' ');
        if (!text.IsEmpty()) {
            // A refused text may already have changed some fields of the new segment. That does no
            // harm, because the segment is dropped on return and never reaches the list.
            const KV_String message = ParseQuickAddText(text, added);
            if (!message.IsEmpty())
                return message;
        }
    }
    segments.InsertElement(index, n, 1);
    segments[index] = added;
    // The route receives the complete list in one call, with the new segment already filled in.
    route->SetSegments(segments);
    return KV_String();
}

// Parses the typed text and applies it to the segment, which comes in holding the values to keep
// for whatever is not typed. It returns an empty string on success and otherwise a message. Checks
// and changes alternate, so after a message the segment may be partly changed and the caller must
// discard it.
KV_String Dravik_ControlGridGlyph_MilitaryTrainingRoute::ParseQuickAddText(
    const KV_String &text, Dravik_MilitaryTrainingRouteSegment &segment) {
    const KVPU_PhysicalUnitsCategory &longUnits = Metrics().GetUnits_LongDistance();
    const KVPU_PhysicalUnitsCategory &shortUnits = Metrics().GetUnits_ShortDistance();
    // These bounds are only a coarse sieve, wide enough for projected coordinates as well as
    // degrees. Whether the point is valid in the current coordinate system is decided by
    // ToStorageLocation.
    const double coordinateLimit = 10000000;
    Dravik_QuickAddParser parser;
    parser.AddOptionalDoubleParameter(QA_X, "X", -coordinateLimit, coordinateLimit, 0);
    parser.AddOptionalDoubleParameter(QA_Y, "Y", -coordinateLimit, coordinateLimit, 0);
    const KV_FieldInfo &radius = PointField("TurnRadius");
    // The declared limits are in base units and the analyst types in the case's units, so the
    // limits are converted for the parser. The accepted numbers go the opposite way, through
    // DefaultToBase, before they are stored.
    parser.AddOptionalDoubleParameter(QA_TurnRadius, "TR", longUnits.BaseToDefault(radius.Lowest),
                                      longUnits.BaseToDefault(radius.Highest), 0);
    // One width sets both sides, which share their limits.
    const KV_FieldInfo &width = PointField("LeftWidth");
    const double minWidth = longUnits.BaseToDefault(width.Lowest);
    const double maxWidth = longUnits.BaseToDefault(width.Highest);
    parser.AddOptionalDoubleParameter(QA_Width, "W", minWidth, maxWidth, 0);
    parser.AddOptionalDoubleParameter(QA_LeftWidth, "L", minWidth, maxWidth, 0);
    parser.AddOptionalDoubleParameter(QA_RightWidth, "R", minWidth, maxWidth, 0);
    for (const int32_t distance : {QA_TurnRadius, QA_Width, QA_LeftWidth, QA_RightWidth})
        Dravik_ShowQuickAddParameterAs(parser, distance, Dravik_UnitsQuantity::LongDistance);
    parser.AddFlagParameter(QA_WidthConstant, "WC");
    parser.AddFlagParameter(QA_WidthLinear, "WL");
    // The parser holds heights only to the general limits. It can't test them against the ground,
    // because that depends on whether AGL or MSL was typed, which is known only after parsing.
    const double minHeight = shortUnits.BaseToDefault(Dravik_GetMinHeightOrAltitude());
    const double maxHeight = shortUnits.BaseToDefault(Dravik_GetMaxHeightOrAltitude());
    parser.AddOptionalDoubleParameter(QA_Floor, "F", minHeight, maxHeight, 0);
    parser.AddOptionalDoubleParameter(QA_TurnExitFloor, "E", minHeight, maxHeight, 0);
    for (const int32_t height : {QA_Floor, QA_TurnExitFloor})
        Dravik_ShowQuickAddParameterAsHeight(parser, height);
    parser.AddFlagParameter(QA_AGL, "AGL");
    parser.AddFlagParameter(QA_MSL, "MSL");
    parser.AddFlagParameter(QA_FloorConstant, "FC");
    parser.AddFlagParameter(QA_FloorLinear, "FL");
    parser.AddOptionalStringParameter(QA_Notes, "N", KV_String());

    const KV_String parseMessage = parser.Parse(text);
    // The parser's own refusal ends the work before the segment has been touched.
    if (!parseMessage.IsEmpty())
        return parseMessage;
    auto present = [&parser](QuickAddParameter id) { return parser.WasParameterPresent(id); };
    // Each value is read only once its parameter is known to be present, so what was not typed
    // never overwrites a copied value.
    auto value = [&parser](QuickAddParameter id) { return parser.GetDoubleParameterValue(id); };

    // One coordinate alone is refused, not completed from the copied point. After these two tests
    // the presence of X implies that of Y, so the next step tests X only.
    if (present(QA_X) && !present(QA_Y))
        return "You specified the X quick add parameter but not the Y parameter.  If either the X or Y "
               "parameter is specified, then both must be specified.";
    if (present(QA_Y) && !present(QA_X))
        return "You specified the Y quick add parameter but not the X parameter.  If either the X or Y "
               "parameter is specified, then both must be specified.";
    if (present(QA_X)) {
        KV_Point<double> location;
        // The transformation writes to a local point, so an invalid location leaves the segment's
        // own as it was.
        const KV_String message = ToStorageLocation(value(QA_X), value(QA_Y), location);
        if (!message.IsEmpty())
            return message;
        segment.SetLocation(location);
    }
    if (present(QA_TurnRadius))
        segment.SetTurnRadius(longUnits.DefaultToBase(value(QA_TurnRadius)));
    // W together with L or R is refused, so the result never depends on which of them is applied
    // last. "l3 r5" is accepted and sets the sides separately.
    if (present(QA_Width) && (present(QA_LeftWidth) || present(QA_RightWidth)))
        return "You specified the W quick add parameter, and also specified the L and/or R parameters.  The "
               "W "
               "parameter sets both the left and right widths, so the L and/or R parameters (which set the "
               "left "
               "and right widths individually) are redundant when used with the W parameter.";
    if (present(QA_Width)) {
        segment.SetLeftWidth(longUnits.DefaultToBase(value(QA_Width)));
        segment.SetRightWidth(longUnits.DefaultToBase(value(QA_Width)));
    }
    if (present(QA_LeftWidth))
        segment.SetLeftWidth(longUnits.DefaultToBase(value(QA_LeftWidth)));
    if (present(QA_RightWidth))
        segment.SetRightWidth(longUnits.DefaultToBase(value(QA_RightWidth)));
    if (present(QA_WidthConstant))
        segment.SetWidthVariation(Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant);
    if (present(QA_WidthLinear))
        segment.SetWidthVariation(Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear);
    if (present(QA_MSL) && present(QA_AGL))
        return "You specified both the MSL and AGL parameters.  The floor and turn exit floor must be "
               "specified "
               "using the same altitude reference.";
    // One reference serves both floors, wherever it stands in the text: "f5000msl e3000" makes
    // both MSL, and with neither word typed both are AGL.
    const Dravik_AltitudeReferenceType reference =
        present(QA_MSL) ? Dravik_AltitudeReference_MSL : Dravik_AltitudeReference_AGL;
    // Both floors are stored before the ground check below, which reads them back from the
    // segment. That check looks only at floors that were typed; one copied from the neighbouring
    // point is not tested here.
    if (present(QA_Floor))
        segment.SetFloor(Dravik_Altitude(shortUnits.DefaultToBase(value(QA_Floor)), reference));
    if (present(QA_TurnExitFloor))
        segment.SetTurnExitFloor(
            Dravik_Altitude(shortUnits.DefaultToBase(value(QA_TurnExitFloor)), reference));
    // A floor typed lies no lower than the ground, as the grid's cells and the case check hold it.
    for (const auto &[id, floor] :
         {std::pair(QA_Floor, segment.GetFloor()), std::pair(QA_TurnExitFloor, segment.GetTurnExitFloor())})
        if (present(id) && Dravik_FloorLiesBelowGround(floor))
            return Dravik_AltitudeInputGlyph::BelowGroundRefusal(
                shortUnits.BaseToDefault(floor.GetMagnitude()),
                shortUnits.BaseToDefault(Dravik_LowestHeightAboveGround), maxHeight,
                shortUnits.GetDefaultUnitsName());
    if (present(QA_FloorConstant))
        segment.SetFloorVariation(Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant);
    if (present(QA_FloorLinear))
        segment.SetFloorVariation(Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear);
    // The outer blanks are stripped just as the grid's notes cell does on saving, so notes are
    // stored alike whichever way they were entered.
    if (present(QA_Notes))
        segment.SetNotes(KV_Strip(parser.GetStringParameterValue(QA_Notes), Strip_Both, ' '));
    return KV_String();
}

// Finds the grid column in which the field named by a key is edited. It returns -1 for a list
// other than "Segments" and for a field that has no entry in the table.
int32_t Dravik_ControlGridGlyph_MilitaryTrainingRoute::FindFieldOfKey(const KV_String &listKey,
                                                                      const KV_String &itemKey) const {
    // The keys are those of the segment's stored fields, not the column headings. The hidden map
    // options have no entry, so their key gives -1. A new editable column needs an entry here to
    // be found by key.
    static const struct {
        const char *Key;
        FieldType Field;
    } columns[] = {{"Location", Field_Coordinates},
                   {"TurnRadius", Field_TurnRadius},
                   {"LeftWidth", Field_LeftWidth},
                   {"RightWidth", Field_RightWidth},
                   {"WidthVariation", Field_WidthVariation},
                   {"Floor", Field_Floor},
                   {"TurnExitFloor", Field_TurnExitFloor},
                   {"FloorVariation", Field_FloorVariation},
                   {"Notes", Field_Notes}};
    if (!(listKey == KV_String("Segments")))
        return -1;
    // A part of a field ("Location/X") is edited in the field's column.
    const int32_t slash = itemKey.FindIndexOfFirstOccurrence('/');
    // For "Location/X" the slash is at index 8, so the first 8 characters, "Location", are kept. A
    // key without a slash is taken whole.
    const KV_String field = slash < 0 ? itemKey : itemKey.Left(slash);
    // Names are compared whole, so "Floor" is not mistaken for "FloorVariation" and the order of
    // the entries doesn't matter.
    for (const auto &column : columns)
        if (field == KV_String(column.Key))
            return column.Field;
    return -1;
}

KV_String Dravik_ControlGridGlyph_MilitaryTrainingRoute::GetQuickAddHints() const {
    return QuickAddHints;
}

// Keeps the turn exit floor of each row enabled only while that row's turn radius is not 0. The
// radius is read from the input and not from the route, so a typed change takes effect before
// anything is saved.
void Dravik_ControlGridGlyph_MilitaryTrainingRoute::UpdateDynamicViewState() {
    Dravik_MapPointGridGlyph::UpdateDynamicViewState();
    for (int32_t i = 0; i < GetNumItemsInControlGrid(); ++i) {
        const KVPUxKVF_ValueWithUnitsInputGlyph *radius = Cell(*TurnRadius, i);
        Dravik_AltitudeInputGlyph *exitFloor = Cell(*TurnExitFloor, i);
        // SetEnabled is called only when the state has to change, since this runs over every row
        // at each refresh. A radius going from 0 to 3 enables the exit floor once, and later
        // passes leave it alone.
        if (radius && exitFloor && exitFloor->IsEnabled() != (radius->GetValue() != 0))
            exitFloor->SetEnabled(radius->GetValue() != 0);
    }
}

// ---- the page ----

Dravik_View_MilitaryTrainingRoute::Dravik_View_MilitaryTrainingRoute(const Dravik_ViewId &viewId)
    : Dravik_RowsView(viewId) {
    Dravik_AddIdentityRows(Rows, *Dravik_GetMilitaryTrainingRouteChunkType(), true);
    AddGroupRows();
    Rows.Space();
    // The label starts out empty, and its pointer is null until this function has run.
    // UpdateDynamicViewState tests the pointer and later fills in the text.
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        LengthLabel = new KVF_DynamicLabelGlyph(0, KV_String());
        layout.AccessCreator().Add("Length", LengthLabel);
    });
}

// The segment grid goes below the rows' table, across the page's whole width.
void Dravik_View_MilitaryTrainingRoute::AddAndLoadControls(KVF_ColumnGlyph *column) {
    // With no route to edit nothing is added and SegmentGrid stays null, which SaveControls takes
    // as its sign to do nothing.
    const Dravik_Chunk *route = GetEditedChunk();
    if (!route)
        return;
    // The base class must add its rows first, because what follows is appended to the end of the
    // same column.
    Dravik_RowsView::AddAndLoadControls(column);
    // With the column's own margin at 0, the glue added next is the only gap between the rows and
    // the grid.
    column->SetInterglyphMargin(0);
    column->AddToEnd(new KVF_VerticalGlueGlyph(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y));
    SegmentGrid = new Dravik_ControlGridGlyph_MilitaryTrainingRoute(this, route->GetInstanceId());
    SegmentGrid->ActivateMulticellClipboardSupport(route->GetInstanceId(), KV_String());
    // In a narrow pane the tool buttons wrap and the segment columns scroll sideways.
    SegmentGrid->SetToolbarWraps(true);
    SegmentGrid->SetTableScrollsSideways(true);
    SegmentGrid->Initialize();
    // The column gets the envelope around the grid, while SegmentGrid keeps pointing to the grid
    // itself, which is what saving needs.
    column->AddToEnd(new Dravik_SelectedControl_Envelope(SegmentGrid, KV_String("Segment Points")));
}

void Dravik_View_MilitaryTrainingRoute::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    const Dravik_Chunk_MilitaryTrainingRoute *route = GetEditedChunkAs<Dravik_Chunk_MilitaryTrainingRoute>();
    if (!route || !LengthLabel)
        return;
    // Computing the length walks the route's geometry, so it is done only when the key made from
    // the route and the case differs from the one last shown.
    const KV_UID key = Dravik_ComputeGeometryFigureKey(*route, *Dravik_GetCurrentCase());
    if (key == LengthShownFor)
        return;
    // The key is recorded only after the route and the label have been found, so a refresh that
    // came too early does not count as having shown the length.
    LengthShownFor = key;
    Dravik_SetLabelTextIfChanged(
        LengthLabel, Metrics().GetUnits_LongDistance().Format(route->CalculateCenterlineLength(), true));
}

void Dravik_View_MilitaryTrainingRoute::SaveControls() {
    // Both the route and the grid must exist. If either is missing the rows are not saved either,
    // so a save never takes only half of the page.
    if (!GetEditedChunk() || !SegmentGrid)
        return;
    Dravik_RowsView::SaveControls();
    SegmentGrid->Save();
}
