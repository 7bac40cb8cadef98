/*
 * Keeps features as plain data with public fields, which the description, pane and hash overrides
 * read back. The constructors store their arguments without checking them against each other. PNTM
 * and LINC therefore hold a count beside an array that may be of another length, and whoever loops
 * over them has to respect both. The unit and command enums double as array indexes and as
 * checksum input, so their numbers matter as much as their names.
 */
#pragma once
// The geographic features drawn with a grid (points, lines, areas, lines of turtle commands, the
// defined-area polygon) and the height and heading attached to a feature. Coordinates are in the
// tree's coordinate system; a feature's proper name is the text of its DESS child.

#include "SRBGF_Core.h"
#include "SRBGF_SectionVisitor.h"

#include "KVCG_Line.h"
#include "KV_Point.h"

// Single-line and single-island features with one category and one geometry differ only in their tag,
// the kind of geometry and the texts they show.
#define SRBGF_CATEGORY_GEOMETRY_SECTION(TAG, GEOMETRY, FIELD, DESCRIPTION)                                   \
    class SRBGF_Section_##TAG : public SRBGF_Section {                                                       \
    public:                                                                                                  \
        SRBGF_Section_##TAG() = default;                                                                     \
        SRBGF_Section_##TAG(const KV_String &category, const GEOMETRY &geometry)                             \
            : Category(category), FIELD(geometry) {}                                                         \
        SRBGF_SECTION_COMMON_MEMBERS(TAG, DESCRIPTION)                                                       \
        KV_String GetInstanceDescription() const override;                                                   \
        void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;                        \
        void UpdateWithMyState(KV_Hasher &hasher) const override;                                            \
        KV_String Category;                                                                                  \
        GEOMETRY FIELD;                                                                                      \
    };
// The first three arguments give the class its tag, geometry type and member name. PNTS shares
// this layout but has its methods written out separately, because a single point is not printed as
// a line of points.
SRBGF_CATEGORY_GEOMETRY_SECTION(LINS, KVCG_Line, Line, "Define Single-Line Geographic Feature")
SRBGF_CATEGORY_GEOMETRY_SECTION(LINM, KVCG_Line, Line, "Define Multiple-Line Geographic Feature")
SRBGF_CATEGORY_GEOMETRY_SECTION(ARES, KVCG_Polygon, Area, "Define Single-Island Area Geographic Feature")
SRBGF_CATEGORY_GEOMETRY_SECTION(AREM, KVCG_Polygon, Area, "Define Multiple-Island Area Geographic Feature")
SRBGF_CATEGORY_GEOMETRY_SECTION(PNTS, KV_Point<double>, Location, "Define Single-Point Geographic Feature")
#undef SRBGF_CATEGORY_GEOMETRY_SECTION

class SRBGF_Section_PNTM : public SRBGF_Section {
public:
    SRBGF_Section_PNTM() = default;
    // The count is passed in and not taken from the array, so a caller should pass the array's
    // length.
    SRBGF_Section_PNTM(const KV_String &category, int32_t numberOfPoints,
                       const KV_Array<KV_Point<double>> &locations)
        : Category(category), NumberOfPoints(numberOfPoints), Locations(locations) {}
    SRBGF_SECTION_COMMON_MEMBERS(PNTM, "Define Multiple-Point Geographic Feature")
    KV_String GetInstanceDescription() const override;
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    KV_String Category;
    // Takes part in the checksum as it stands; the pane shows at most as many points as Locations
    // holds.
    int32_t NumberOfPoints = 0;
    KV_Array<KV_Point<double>> Locations;
};

class SRBGF_Section_DAPY : public SRBGF_Section {
public:
    SRBGF_Section_DAPY() = default;
    // Explicit, so that a polygon does not pass for a section by accident.
    explicit SRBGF_Section_DAPY(const KVCG_Polygon &polygon) : Polygon(polygon) {}
    SRBGF_SECTION_COMMON_MEMBERS(DAPY, "Specify Defined Area Polygon")
    KV_String GetInstanceDescription() const override { return "Defined area polygon"; }
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;
    // Uses the common setter macro, which a direct assignment to Polygon would bypass.
    void SetPolygon(const KVCG_Polygon &v) { SRBGF_SECTION_SET_FIELD(Polygon, v); }

    KVCG_Polygon Polygon;
};

// One number with a unit that also names the reference level, so Value means nothing without Unit.
class SRBGF_Section_ZCRD : public SRBGF_Section {
public:
    // The numbers index the unit names and go into the checksum. A new unit needs a name in that
    // list, a wider range test and a choice between height and altitude.
    enum UnitType : int32_t { Unit_FAGL = 0, Unit_MAGL = 1, Unit_FMSL = 2, Unit_MMSL = 3 };

    SRBGF_Section_ZCRD() = default;
    SRBGF_Section_ZCRD(double value, UnitType unit) : Value(value), Unit(unit) {}
    SRBGF_SECTION_COMMON_MEMBERS(ZCRD, "Specify an Altitude or Height")
    KV_String GetInstanceDescription() const override;
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    // The defaults describe a height of 0 feet above ground level.
    double Value = 0;
    UnitType Unit = Unit_FAGL;
};

class SRBGF_Section_HEAD : public SRBGF_Section {
public:
    SRBGF_Section_HEAD() = default;
    explicit SRBGF_Section_HEAD(double heading) : Heading(heading) {}
    SRBGF_SECTION_COMMON_MEMBERS(HEAD, "Specify Directional Heading")
    KV_String GetInstanceDescription() const override;
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    // Counted from true north toward the east, so 90 points due east. No range is enforced.
    double Heading = 0;
};

// A line given as a starting location, a starting heading and a list of commands. The commands are
// kept in array order, which both the pane and the checksum follow, so the same commands in
// another order make a different section.
class SRBGF_Section_LINC : public SRBGF_Section {
public:
    enum UnitType : int32_t { Unit_Feet = 0, Unit_Meters = 1 };
    // The enumerators count up from 0 without gaps, and each value is the index of the command's
    // name. Inserting one in the middle shifts all later codes and the checksums built on them.
    enum CommandCodeType : int32_t {
        DSTR,
        DARR,
        DALA,
        DARA,
        DAPT,
        DAPH,
        MSTR,
        MARR,
        MALA,
        MARA,
        MAPT,
        MAPH,
        TNRL,
        TNAH,
        TRFP,
        TL90,
        TR90,
        T180
    };
    // One more than the last enumerator, T180 = 17. It sizes the name table and bounds its index,
    // so it has to grow with the enum.
    static constexpr int32_t NumberOfCommandCodes = 18;
    // The four-character file name of a command code; null outside 0 to 17.
    static const char *GetCommandName(int32_t code);

    // One record serves every command, with operands that a given code may leave unused.
    struct SRBGF_LINC_Command {
        CommandCodeType Code = DSTR;
        // A distance for DSTR and MSTR, an angle for DARR, MARR and TNRL, and a heading for the
        // other arcs, DAPH, MAPH and TNAH.
        double Number1 = 0;
        // The radius of the six arc commands, DARR, DALA, DARA and their M counterparts.
        double Number2 = 0;
        // The location used by DAPT, DAPH, MAPT, MAPH and TRFP.
        KV_Point<double> Point{0, 0};
        // Compares exactly, without a tolerance, and includes operands the code does not use: two
        // TL90 commands with Number1 of 0 and 1 are unequal.
        bool operator==(const SRBGF_LINC_Command &o) const {
            return Code == o.Code && Number1 == o.Number1 && Number2 == o.Number2 && Point.x == o.Point.x &&
                   Point.y == o.Point.y;
        }
        bool operator!=(const SRBGF_LINC_Command &o) const { return !(*this == o); }
    };

    SRBGF_Section_LINC() = default;
    SRBGF_Section_LINC(const KV_String &category, UnitType unit, const KV_Point<double> &initialLocation,
                       double initialHeading, int32_t numberOfCommands,
                       const KV_Array<SRBGF_LINC_Command> &commands)
        : Category(category), Unit(unit), InitialLocation(initialLocation), InitialHeading(initialHeading),
          NumberOfCommands(numberOfCommands), Commands(commands) {}
    SRBGF_SECTION_COMMON_MEMBERS(LINC, "Define Complex Line Geographic Feature")
    KV_String GetInstanceDescription() const override;
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    KV_String Category;
    UnitType Unit = Unit_Feet;
    KV_Point<double> InitialLocation{0, 0};
    double InitialHeading = 0;
    // Kept separately from the length of Commands; loops stop at the smaller of the two.
    int32_t NumberOfCommands = 0;
    KV_Array<SRBGF_LINC_Command> Commands;
};
