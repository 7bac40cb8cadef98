/*
 * Turns features into text for people and into input for a checksum. The description methods
 * append the proper name found in a DESS child, and the pane methods build multi-line values as
 * one string first, so that WriteStringValue can indent the continuation lines under the label.
 * The hash methods start with the section name and then feed the fields in a fixed order, which is
 * part of the resulting checksum. Where a count is stored beside an array, loops stop at whichever
 * is smaller.
 */
#include "SRBGF_Section_Features.h"

#include "KV_Assert.h"
#include "KV_MD4.h"
#include "KV_StringStream.h"
#include "SRBGF_Section_Metadata.h"

#include <SRGF_Tags.h>

namespace {
const char *const SourceFile = "SRBGF_Section_Features";

// The kind text already ends in "Category = ", and the clause brings its own comma or is empty.
// Category "Road" with the name "Main" gives "Line Geographic Feature, Category = Road, Name =
// Main".
KV_String FeatureDescription(const char *kind, const KV_String &category, const SRBGF_Section &s) {
    return kind + category + SRBGF_SectionUtil_GetProperNameClause(s);
}

// Collects streamed output in a string, for values that have to be complete before they are
// indented.
template <class T> KV_String AsText(const T &value) {
    KV_StringStream text;
    text << value;
    return text;
}

// The indent is taken from the label's length, so it follows a change of label: 14 spaces for
// "Line Points : ", 17 for "Polygon Points : ". Polygons are accepted as lines too and print in
// the same form.
void WriteGeometryPane(const SRBGF_Section &s, KV_TextStreamFormatter &out, const char *categoryLabel,
                       const KV_String &category, const char *pointsLabel, const KVCG_Line &geometry) {
    out << categoryLabel << category << "\n";
    const KV_String label(pointsLabel);
    out << label;
    s.WriteStringValue(out, AsText(geometry), KV_String(' ', label.GetLength()));
}

// The names are indexed by the unit's number, so they must stay in the order of UnitType.
const char *ZCRDUnitName(SRBGF_Section_ZCRD::UnitType unit) {
    static const char *const names[] = {"feet above ground level", "meters above ground level",
                                        "feet above mean sea level", "meters above mean sea level"};
    // The enum has a fixed 32-bit base and can hold numbers without an enumerator; this test keeps
    // those from indexing outside the array.
    if (unit >= 0 && unit < 4)
        return names[unit];
    KV_AssertFailed("false", SourceFile);
    return "";
}
// Units above ground level are heights and units above mean sea level are altitudes, whether in
// feet or meters.
const char *ZCRDHeightOrAltitude(SRBGF_Section_ZCRD::UnitType unit) {
    if (unit == SRBGF_Section_ZCRD::Unit_FAGL || unit == SRBGF_Section_ZCRD::Unit_MAGL)
        return "Height";
    if (unit == SRBGF_Section_ZCRD::Unit_FMSL || unit == SRBGF_Section_ZCRD::Unit_MMSL)
        return "Altitude";
    KV_AssertFailed("false", SourceFile);
    return "";
}
} // namespace

// Hashing the section name first keeps sections with equal contents but different tags apart, such
// as a LINS and a LINM with the same category and line.
#define SRBGF_CATEGORY_GEOMETRY_MEMBERS(TAG, KIND, CATEGORY_LABEL, POINTS_LABEL, FIELD)                      \
    KV_String SRBGF_Section_##TAG::GetInstanceDescription() const {                                          \
        return FeatureDescription(KIND, Category, *this);                                                    \
    }                                                                                                        \
    void SRBGF_Section_##TAG::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {               \
        WriteGeometryPane(*this, out, CATEGORY_LABEL, Category, POINTS_LABEL, FIELD);                        \
    }                                                                                                        \
    void SRBGF_Section_##TAG::UpdateWithMyState(KV_Hasher &hasher) const {                                   \
        hasher << GetSectionName() << Category << FIELD;                                                     \
    }
// LINS and LINM get the same texts, as do ARES and AREM, so the tag and not the description tells
// the two of a pair apart.
SRBGF_CATEGORY_GEOMETRY_MEMBERS(LINS, "Line Geographic Feature, Category = ", "Category    : ",
                                "Line Points : ", Line)
SRBGF_CATEGORY_GEOMETRY_MEMBERS(LINM, "Line Geographic Feature, Category = ", "Category    : ",
                                "Line Points : ", Line)
SRBGF_CATEGORY_GEOMETRY_MEMBERS(ARES, "Area Geographic Feature, Category = ", "Category       : ",
                                "Polygon Points : ", Area)
SRBGF_CATEGORY_GEOMETRY_MEMBERS(AREM, "Area Geographic Feature, Category = ", "Category       : ",
                                "Polygon Points : ", Area)

KV_String SRBGF_Section_PNTS::GetInstanceDescription() const {
    return FeatureDescription("Single-Point Geographic Feature, Category = ", Category, *this);
}
void SRBGF_Section_PNTS::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Point Category : " << Category << "\n";
    out << "Point Location : " << Location << "\n";
}
void SRBGF_Section_PNTS::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << Category << Location.x << Location.y;
}

KV_String SRBGF_Section_PNTM::GetInstanceDescription() const {
    return FeatureDescription("Multiple-Point Geographic Feature, Category = ", Category, *this);
}
void SRBGF_Section_PNTM::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Category of Points : " << Category << "\n";
    out << "Location of Points : ";
    KV_StringStream text;
    // The stored count may exceed the array, so the smaller one bounds the loop: a count of 5 with
    // 3 locations prints 3 points.
    const int32_t n = NumberOfPoints < Locations.GetLength() ? NumberOfPoints : Locations.GetLength();
    if (n <= 0)
        text << "None";
    for (int32_t k = 0; k < n; ++k)
        text << Locations[k] << "\n";
    WriteStringValue(out, text, KV_String(' ', 22));
}
// The count is hashed as stored, even where it differs from the array length. Locations beyond the
// count have no effect on the checksum.
void SRBGF_Section_PNTM::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << Category << NumberOfPoints;
    for (int32_t k = 0; k < NumberOfPoints && k < Locations.GetLength(); ++k)
        hasher << Locations[k].x << Locations[k].y;
}

void SRBGF_Section_DAPY::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Defined Area Polygon Points : ";
    // The cast makes AsText print the polygon as a line, the form the area features use as well;
    // 30 is the length of the label above.
    WriteStringValue(out, AsText(static_cast<const KVCG_Line &>(Polygon)), KV_String(' ', 30));
}
void SRBGF_Section_DAPY::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << Polygon;
}

// A value of 500 in Unit_FAGL reads "Height = 500 feet above ground level"; the same value in
// Unit_MMSL reads "Altitude = 500 meters above mean sea level".
KV_String SRBGF_Section_ZCRD::GetInstanceDescription() const {
    KV_StringStream s;
    s << ZCRDHeightOrAltitude(Unit) << " = " << Value << " " << ZCRDUnitName(Unit);
    return s;
}
void SRBGF_Section_ZCRD::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << ZCRDHeightOrAltitude(Unit) << " : " << Value << " " << ZCRDUnitName(Unit) << "\n";
}
void SRBGF_Section_ZCRD::UpdateWithMyState(KV_Hasher &hasher) const {
    // The unit enters as its number, so renumbering UnitType would change the checksum of
    // unchanged sections.
    hasher << GetSectionName() << Value << static_cast<int32_t>(Unit);
}

KV_String SRBGF_Section_HEAD::GetInstanceDescription() const {
    KV_StringStream s;
    s << "Heading = " << Heading << " degrees east of true north";
    return s;
}
void SRBGF_Section_HEAD::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Heading: " << Heading << " degrees east of true north\n";
}
void SRBGF_Section_HEAD::UpdateWithMyState(KV_Hasher &hasher) const {
    // The heading is not reduced to one turn first, so 0 and 360 degrees count as different
    // states.
    hasher << GetSectionName() << Heading;
}

const char *SRBGF_Section_LINC::GetCommandName(int32_t code) {
    // Indexed by command code, so this list must keep the order of CommandCodeType: code 0 gives
    // DSTR, code 12 TNRL and code 17 T180.
    static const char *const names[NumberOfCommandCodes] = {
        SRGF_Tags::DSTR, SRGF_Tags::DARR, SRGF_Tags::DALA, SRGF_Tags::DARA, SRGF_Tags::DAPT, SRGF_Tags::DAPH,
        SRGF_Tags::MSTR, SRGF_Tags::MARR, SRGF_Tags::MALA, SRGF_Tags::MARA, SRGF_Tags::MAPT, SRGF_Tags::MAPH,
        SRGF_Tags::TNRL, SRGF_Tags::TNAH, SRGF_Tags::TRFP, SRGF_Tags::TL90, SRGF_Tags::TR90, SRGF_Tags::T180};
    return code >= 0 && code < NumberOfCommandCodes ? names[code] : nullptr;
}

KV_String SRBGF_Section_LINC::GetInstanceDescription() const {
    return FeatureDescription("Line Geographic Feature, Category = ", Category, *this);
}

void SRBGF_Section_LINC::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    // The name stays empty for a unit that is neither feet nor meters, after the assertion has
    // reported it.
    const char *unitName = "";
    if (Unit == Unit_Feet)
        unitName = "feet";
    else if (Unit == Unit_Meters)
        unitName = "meters";
    else
        KV_AssertFailed("false", SourceFile);
    out << "Category         : " << Category << "\n";
    out << "Units            : " << unitName << "\n";
    out << "Initial Location : " << InitialLocation << "\n";
    out << "Initial Heading  : " << InitialHeading << "\n";
    out << "\n";
    out << "Commands : ";
    KV_StringStream text;
    const int32_t n = NumberOfCommands < Commands.GetLength() ? NumberOfCommands : Commands.GetLength();
    if (n <= 0)
        text << "None";
    for (int32_t k = 0; k < n; ++k) {
        const SRBGF_LINC_Command &c = Commands[k];
        const char *name = GetCommandName(c.Code);
        // An unknown code has no name and no known operands, so it is reported and gets no line in
        // the list; the commands after it are still shown.
        if (!name) {
            KV_AssertFailed("false", SourceFile);
            continue;
        }
        text << name;
        // The code decides what the operands mean: Number1 is a distance, an angle or a heading,
        // Number2 is a radius, and Point is a location. An arc command DARR with 90 and 2.5 shows
        // its name followed by ", angle = 90, radius = 2.5".
        switch (c.Code) {
        case DSTR:
        case MSTR:
            text << ", distance = " << c.Number1;
            break;
        case DARR:
        case MARR:
            text << ", angle = " << c.Number1 << ", radius = " << c.Number2;
            break;
        case DALA:
        case DARA:
        case MALA:
        case MARA:
            text << ", heading = " << c.Number1 << ", radius = " << c.Number2;
            break;
        case DAPT:
        case MAPT:
        case TRFP:
            text << ", point = " << c.Point;
            break;
        case DAPH:
        case MAPH:
            text << ", point = " << c.Point << ", heading = " << c.Number1;
            break;
        case TNRL:
            text << ", angle = " << c.Number1;
            break;
        case TNAH:
            text << ", heading = " << c.Number1;
            break;
        // TL90, TR90 and T180 end up here, since their name says everything and they use no
        // operand.
        default:
            break;
        }
        text << "\n";
    }
    // 11 is the length of "Commands : ", so each command lines up under the first.
    WriteStringValue(out, text, KV_String(' ', 11));
}

void SRBGF_Section_LINC::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << Category << static_cast<int32_t>(Unit) << InitialLocation.x
           << InitialLocation.y << InitialHeading << NumberOfCommands;
    for (int32_t k = 0; k < NumberOfCommands && k < Commands.GetLength(); ++k) {
        const SRBGF_LINC_Command &c = Commands[k];
        // All operands are hashed, including those the code does not use and the pane leaves out,
        // so a changed leftover number changes the checksum.
        hasher << static_cast<int32_t>(c.Code) << c.Number1 << c.Number2 << c.Point.x << c.Point.y;
    }
}
