/*
 * Declares one value-holding class for each kind of descriptive section, all derived from
 * SRBGF_Section. A constructor with arguments stores them unchanged; a default-built section holds
 * empty strings and zeros. Every class overrides the same methods, which give its one-line
 * description, its pane text and its contribution to a hash. The fields are public and can be
 * assigned directly, but the category of SORC and the text of DESS, DESL and WARN also have
 * setters built on a shared macro. The free functions at the end take a section and look up or
 * build its proper name from the DESS or DESL below it.
 */
#pragma once
// The sections that describe a grid file rather than carry its data: its bounds (TITL, ENDF), where it
// came from (SORC, PROG, PERS, DATE, TIME), what it measures (MTRC), how its coordinates are read
// (CART, UTMC), its texts (DESS, DESL, WARN) and a background map (BKMP). Values are kept as given;
// the readers check units, zones and years.

#include "SRBGF_Core.h"
#include "SRBGF_SectionVisitor.h"

// Holds no field, so the file version is not kept here. The 1.x reader places a CART directly
// after this section with AddAfterTITLSection.
class SRBGF_Section_TITL : public SRBGF_Section {
public:
    SRBGF_SECTION_COMMON_MEMBERS(TITL, "Specify SRBGF File Version")
    KV_String GetInstanceDescription() const override { return "Beginning of SRBGF file"; }
    // There is no field to show, so the pane stays empty.
    void WritePaneDisplayDescription(KV_TextStreamFormatter &) const override {}
    void UpdateWithMyState(KV_Hasher &hasher) const override;
};

// Marks the end of the tree and has no field. Readers add their sections with
// AddBeforeENDFSection, which keeps this one behind them.
class SRBGF_Section_ENDF : public SRBGF_Section {
public:
    SRBGF_SECTION_COMMON_MEMBERS(ENDF, "Mark End of SRBGF File")
    KV_String GetInstanceDescription() const override { return "End of SRBGF file"; }
    void WritePaneDisplayDescription(KV_TextStreamFormatter &) const override {}
    void UpdateWithMyState(KV_Hasher &hasher) const override;
};

// The 1.x reader makes one of these with the category "Unknown" and hangs the date, time,
// altitude, weather values and case name below it as children.
class SRBGF_Section_SORC : public SRBGF_Section {
public:
    SRBGF_Section_SORC() = default;
    // Explicit, so that a bare string is not silently turned into a section.
    explicit SRBGF_Section_SORC(const KV_String &category) : Category(category) {}
    SRBGF_SECTION_COMMON_MEMBERS(SORC, "Specify Source of SRBGF File")
    KV_String GetInstanceDescription() const override;
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;
    // Goes through SRBGF_SECTION_SET_FIELD; assigning the public Category directly bypasses that
    // macro.
    void SetCategory(const KV_String &v) { SRBGF_SECTION_SET_FIELD(Category, v); }

    KV_String Category;
};

// The version is held as a number and not as text, so 1.10 and 1.1 are the same value.
class SRBGF_Section_PROG : public SRBGF_Section {
public:
    SRBGF_Section_PROG() = default;
    SRBGF_Section_PROG(const KV_String &userName, const KV_String &fileName, double version)
        : UserName(userName), FileName(fileName), Version(version) {}
    SRBGF_SECTION_COMMON_MEMBERS(PROG, "Specify a Computer Program Name")
    KV_String GetInstanceDescription() const override;
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    KV_String UserName;
    KV_String FileName;
    // A default-built section has 0 here, which cannot be told from a version given as 0.
    double Version = 0;
};

class SRBGF_Section_PERS : public SRBGF_Section {
public:
    SRBGF_Section_PERS() = default;
    // All seven arguments are strings, so two given in the wrong order still compile. The order is
    // the same as that of the fields below.
    SRBGF_Section_PERS(const KV_String &name, const KV_String &title, const KV_String &organization,
                       const KV_String &address, const KV_String &phone, const KV_String &fax,
                       const KV_String &email)
        : Name(name), Title(title), Organization(organization), Address(address), Phone(phone), Fax(fax),
          EmailAddress(email) {}
    SRBGF_SECTION_COMMON_MEMBERS(PERS, "Specify Information About a Person")
    KV_String GetInstanceDescription() const override;
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    KV_String Name, Title, Organization, Address, Phone, Fax, EmailAddress;
};

class SRBGF_Section_DATE : public SRBGF_Section {
public:
    SRBGF_Section_DATE() = default;
    // The order is day, month, year, in which the 1.x reader takes the three words of its DATE
    // record. The numbers are not checked here.
    SRBGF_Section_DATE(int32_t day, int32_t month, int32_t year) : Day(day), Month(month), Year(year) {}
    SRBGF_SECTION_COMMON_MEMBERS(DATE, "Specify a Date")
    KV_String GetInstanceDescription() const override;
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    // The default of 0/0/0 is no calendar date, so an unset date can be recognized.
    int32_t Day = 0, Month = 0, Year = 0;
};

class SRBGF_Section_TIME : public SRBGF_Section {
public:
    SRBGF_Section_TIME() = default;
    // The parts are stored as given; an hour of 25 is accepted here.
    SRBGF_Section_TIME(int32_t hour, int32_t minute, int32_t second)
        : Hour(hour), Minute(minute), Second(second) {}
    SRBGF_SECTION_COMMON_MEMBERS(TIME, "Specify a Time")
    KV_String GetInstanceDescription() const override;
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    // The default of 0:00:00 is also midnight, so an unset time looks the same as that hour.
    int32_t Hour = 0, Minute = 0, Second = 0;
};

class SRBGF_Section_MTRC : public SRBGF_Section {
public:
    SRBGF_Section_MTRC() = default;
    // The name of the metric comes first, then its units. The 1.x format gives one text, which its
    // reader passes as the units with "Unknown" as the name.
    SRBGF_Section_MTRC(const KV_String &metricName, const KV_String &units)
        : MetricName(metricName), Units(units) {}
    SRBGF_SECTION_COMMON_MEMBERS(MTRC, "Specify Metric of Data Points")
    KV_String GetInstanceDescription() const override;
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    KV_String MetricName;
    KV_String Units;
};

// Ties a planar system to the earth: the point RefX, RefY lies at RefLongitude, RefLatitude.
// SRBGF_CheckGridPlaces later refuses a section whose numbers are not finite or lie out of range,
// such as a latitude of 91.
class SRBGF_Section_CART : public SRBGF_Section {
public:
    enum UnitType : int32_t { Unit_Feet = 0, Unit_Meters = 1 };

    SRBGF_Section_CART() = default;
    SRBGF_Section_CART(double refLongitude, double refLatitude, double refX, double refY, UnitType unit,
                       double rotation)
        : RefLongitude(refLongitude), RefLatitude(refLatitude), RefX(refX), RefY(refY), Unit(unit),
          Rotation(rotation) {}
    SRBGF_SECTION_COMMON_MEMBERS(CART, "Use Local X-Y Coordinate System")
    KV_String GetInstanceDescription() const override { return "Specify local X-Y coordinate system"; }
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;
    // Static, since the name depends on the unit alone and is wanted without a section at hand.
    static KV_String GetUnitName(UnitType unit);

    // RefX and RefY are in the unit named by Unit, so changing Unit alone moves the reference
    // point. Longitude and latitude are in degrees.
    double RefLongitude = 0, RefLatitude = 0, RefX = 0, RefY = 0;
    UnitType Unit = Unit_Feet;
    // In degrees; SRBGF_CheckGridPlaces accepts -360 to 360.
    double Rotation = 0;
};

class SRBGF_Section_UTMC : public SRBGF_Section {
public:
    SRBGF_Section_UTMC() = default;
    SRBGF_Section_UTMC(int32_t zone, double falseEasting, double falseNorthing)
        : Zone(zone), FalseEasting(falseEasting), FalseNorthing(falseNorthing) {}
    SRBGF_SECTION_COMMON_MEMBERS(UTMC, "Use UTM Coordinate System")
    KV_String GetInstanceDescription() const override { return "Specify UTM coordinate system"; }
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    // UTM zones run from 1 to 60, so the default of 0 names no zone.
    int32_t Zone = 0;
    double FalseEasting = 0, FalseNorthing = 0;
};

// The three single-text sections differ only in tag, labels and descriptions.
#define SRBGF_TEXT_SECTION(TAG, DESCRIPTION)                                                                 \
    class SRBGF_Section_##TAG : public SRBGF_Section {                                                       \
    public:                                                                                                  \
        SRBGF_Section_##TAG() = default;                                                                     \
        explicit SRBGF_Section_##TAG(const KV_String &text) : Text(text) {}                                  \
        SRBGF_SECTION_COMMON_MEMBERS(TAG, DESCRIPTION)                                                       \
        KV_String GetInstanceDescription() const override;                                                   \
        void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;                        \
        void UpdateWithMyState(KV_Hasher &hasher) const override;                                            \
        void SetText(const KV_String &v) { SRBGF_SECTION_SET_FIELD(Text, v); }                               \
        KV_String Text;                                                                                      \
    };
// These uses take no semicolon, because the class in the macro ends with its own. The macro is
// undefined after the last use, so it does not leak into files that include this header.
SRBGF_TEXT_SECTION(DESS, "Specify a Short Description or Proper Name")
SRBGF_TEXT_SECTION(DESL, "Specify a Long, Detailed Description")
SRBGF_TEXT_SECTION(WARN, "Warn of Possible Problem with Data")
#undef SRBGF_TEXT_SECTION

class SRBGF_Section_BKMP : public SRBGF_Section {
public:
    SRBGF_Section_BKMP() = default;
    // Both arguments are strings: the file name first, then the category.
    SRBGF_Section_BKMP(const KV_String &fileName, const KV_String &category)
        : FileName(fileName), Category(category) {}
    SRBGF_SECTION_COMMON_MEMBERS(BKMP, "Specify a Background Map")
    KV_String GetInstanceDescription() const override;
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    // Kept as text; the constructor neither opens the file nor looks for it.
    KV_String FileName;
    KV_String Category;
};

// Proper names: the first DESS or DESL directly below a section, and the texts made from it.
const SRBGF_Section_DESS *SRBGF_SectionUtil_GetChildSection_DESS(const SRBGF_Section &section);
const SRBGF_Section_DESL *SRBGF_SectionUtil_GetChildSection_DESL(const SRBGF_Section &section);
// Both texts are returned by value, so the caller's copy does not depend on the section staying in
// the tree.
KV_String SRBGF_SectionUtil_GetProperName(const SRBGF_Section &section);
KV_String SRBGF_SectionUtil_GetProperNameClause(const SRBGF_Section &section);
