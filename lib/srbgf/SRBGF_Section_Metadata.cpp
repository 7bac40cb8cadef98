/*
 * Describes and hashes the sections that say what a grid is about: its source, program, people,
 * date and time, metric, coordinate system, texts and background map. Panes either stream short
 * values directly or use WriteLabelled where a text may run over several lines. The hash methods
 * put the section name first and then the stored fields, not the displayed form. The helpers at
 * the end look up DESS and DESL children, and other sections' descriptions use them to add a
 * proper name.
 */
#include "SRBGF_Section_Metadata.h"

#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_MD4.h"
#include "KV_ToString.h"

#include <cmath>

namespace {
// Writes a label and a possibly multi-line value whose continuation lines start under the value.
void WriteLabelled(const SRBGF_Section &s, KV_TextStreamFormatter &out, const char *label,
                   const KV_String &value) {
    // The indent comes from the label itself, so a reworded label keeps its continuation lines
    // aligned: "Source Category : " gives 18 spaces.
    const KV_String labelText(label);
    out << labelText;
    s.WriteStringValue(out, value, KV_String(' ', labelText.GetLength()));
}
} // namespace

// There are no fields to add, so the section name is the whole contribution, and ENDF works the
// same way.
void SRBGF_Section_TITL::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName();
}
void SRBGF_Section_ENDF::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName();
}

KV_String SRBGF_Section_SORC::GetInstanceDescription() const {
    return "Source of grid data = " + Category;
}
void SRBGF_Section_SORC::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    WriteLabelled(*this, out, "Source Category : ", Category);
}
void SRBGF_Section_SORC::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << Category;
}

KV_String SRBGF_Section_PROG::GetInstanceDescription() const {
    return "Computer program - Name = " + UserName;
}
void SRBGF_Section_PROG::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    WriteLabelled(*this, out, "Computer Program User Name : ", UserName);
    WriteLabelled(*this, out, "Computer Program File Name : ", FileName);
    // A version of zero, or below, is left out of the pane as not given. It still goes into the
    // checksum.
    if (Version > 1e-05)
        out << "Computer Program Version   : " << Version << "\n";
}
void SRBGF_Section_PROG::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << UserName << FileName << Version;
}

KV_String SRBGF_Section_PERS::GetInstanceDescription() const {
    return "Person - Name = " + Name + ", Organization = " + Organization;
}
// All seven labels are written even when a field is empty, and they are padded to one width so the
// values form a column.
void SRBGF_Section_PERS::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    WriteLabelled(*this, out, "Name           : ", Name);
    WriteLabelled(*this, out, "Title          : ", Title);
    WriteLabelled(*this, out, "Organization   : ", Organization);
    WriteLabelled(*this, out, "Address        : ", Address);
    WriteLabelled(*this, out, "Phone          : ", Phone);
    WriteLabelled(*this, out, "Fax            : ", Fax);
    WriteLabelled(*this, out, "E-mail address : ", EmailAddress);
}
void SRBGF_Section_PERS::UpdateWithMyState(KV_Hasher &hasher) const {
    // The order of the fields is part of the checksum, so a new field or a reordering changes it
    // for existing data.
    hasher << GetSectionName() << Name << Title << Organization << Address << Phone << Fax << EmailAddress;
}

KV_String SRBGF_Section_DATE::GetInstanceDescription() const {
    const KV_Date::DMYType dmy(Day, Month, Year);
    // Day, month and year are stored unchecked, so they are tested before a KV_Date is built from
    // them; an impossible date gives a fixed text instead.
    if (!KV_Date::IsLegalDate(dmy))
        return "Invalid date";
    return "Date = " + KV_Date(dmy).Format("{FullDate}");
}
// Shows the raw numbers without a legality test, so the values behind an "Invalid date" can still
// be read here.
void SRBGF_Section_DATE::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Day   : " << Day << "\n";
    out << "Month : " << Month << "\n";
    out << "Year  : " << Year << "\n";
}
void SRBGF_Section_DATE::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << Day << Month << Year;
}

KV_String SRBGF_Section_TIME::GetInstanceDescription() const {
    // Same pattern as the date: test first, then build the KV_Time. The section holds nothing
    // finer than seconds, so the last argument is 0 in both calls.
    if (!KV_Time::IsLegalTime(Hour, Minute, Second, 0))
        return "Invalid time";
    return "Time = " + KV_Time(Hour, Minute, Second, 0).Format("{24Hour}:{Minute}:{Second}");
}
void SRBGF_Section_TIME::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Hour   : " << Hour << "\n";
    out << "Minute : " << Minute << "\n";
    out << "Second : " << Second << "\n";
}
void SRBGF_Section_TIME::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << Hour << Minute << Second;
}

KV_String SRBGF_Section_MTRC::GetInstanceDescription() const {
    // With the metric "DNL" and units "dB" this reads "Grid Metric - Measuring DNL in units of
    // dB".
    return "Grid Metric - Measuring " + MetricName + " in units of " + Units;
}
void SRBGF_Section_MTRC::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "What is being measured : " << MetricName << "\n";
    out << "Units of measurement   : " << Units << "\n";
}
void SRBGF_Section_MTRC::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << MetricName << Units;
}

KV_String SRBGF_Section_CART::GetUnitName(UnitType unit) {
    // Without a default case, compilers can warn when a new unit is not handled. A number that
    // matches no enumerator falls out of the switch to the assertion and an empty name.
    switch (unit) {
    case Unit_Feet:
        return "feet";
    case Unit_Meters:
        return "meters";
    }
    KV_AssertFailed("false", "SRBGF_Section_CART");
    return KV_String();
}
void SRBGF_Section_CART::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    // The sign becomes a word and the number is shown without it: -77.5 and 38.9 read "77.5
    // degrees west, 38.9 degrees north". A coordinate of exactly 0 is worded as west or south.
    out << "Reference point in longitude and latitude       : " << std::fabs(RefLongitude)
        << (RefLongitude > 0 ? " degrees east" : " degrees west") << ", " << std::fabs(RefLatitude)
        << (RefLatitude > 0 ? " degrees north" : " degrees south") << "\n";
    out << "Reference point in local X-Y coordinates        : " << RefX << ", " << RefY << " "
        << GetUnitName(Unit) << "\n";
    out << "Rotation of X-Y coordinates system X axis       : " << Rotation
        << " degrees counterclockwise from east\n";
}
void SRBGF_Section_CART::UpdateWithMyState(KV_Hasher &hasher) const {
    // Longitude and latitude are hashed with their signs, so east and west of the same size stay
    // distinct, and the unit goes in as its number.
    hasher << GetSectionName() << RefLongitude << RefLatitude << RefX << RefY << static_cast<int32_t>(Unit)
           << Rotation;
}

void SRBGF_Section_UTMC::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Zone           : " << Zone << "\n";
    out << "False Easting  : " << KV_ToString(FalseEasting, ",") << " m\n";
    out << "False Northing : " << KV_ToString(FalseNorthing, ",") << " m\n";
}
void SRBGF_Section_UTMC::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << Zone << FalseEasting << FalseNorthing;
}

// These three sections hold nothing but a Text, so they differ just in tag and wording. The pane
// goes through WriteLabelled because a description or warning may have several lines.
#define SRBGF_TEXT_SECTION_MEMBERS(TAG, INSTANCE_PREFIX, LABEL)                                              \
    KV_String SRBGF_Section_##TAG::GetInstanceDescription() const {                                          \
        return INSTANCE_PREFIX + Text;                                                                       \
    }                                                                                                        \
    void SRBGF_Section_##TAG::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {               \
        WriteLabelled(*this, out, LABEL, Text);                                                              \
    }                                                                                                        \
    void SRBGF_Section_##TAG::UpdateWithMyState(KV_Hasher &hasher) const {                                   \
        hasher << GetSectionName() << Text;                                                                  \
    }
SRBGF_TEXT_SECTION_MEMBERS(DESS, "Name/short description = ", "Name/short description : ")
SRBGF_TEXT_SECTION_MEMBERS(DESL, "Long description = ", "Long description : ")
SRBGF_TEXT_SECTION_MEMBERS(WARN, "Warning - ", "Warning Message : ")

KV_String SRBGF_Section_BKMP::GetInstanceDescription() const {
    return "Background map - Category = " + Category + ", File name = " + FileName;
}
void SRBGF_Section_BKMP::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Background Map Category  : " << Category << "\n";
    out << "Background Map File Name : " << FileName << "\n";
}
void SRBGF_Section_BKMP::UpdateWithMyState(KV_Hasher &hasher) const {
    // The file name goes in before the category, the reverse of the order shown in the pane;
    // aligning the two would change existing checksums.
    hasher << GetSectionName() << FileName << Category;
}

// Looks at direct children in iteration order and returns the first match, so later ones of the
// same type are ignored and deeper descendants are not searched. The pointer refers to the child
// itself, not a copy, and is null when there is no match.
template <class T> static const T *FirstChildOfType(const SRBGF_Section &section) {
    for (auto it = section.GetDirectChildIterator(); it.IsValid(); it.Increment())
        if (auto *s = dynamic_cast<const T *>(it.Value()))
            return s;
    return nullptr;
}
const SRBGF_Section_DESS *SRBGF_SectionUtil_GetChildSection_DESS(const SRBGF_Section &section) {
    return FirstChildOfType<SRBGF_Section_DESS>(section);
}
const SRBGF_Section_DESL *SRBGF_SectionUtil_GetChildSection_DESL(const SRBGF_Section &section) {
    return FirstChildOfType<SRBGF_Section_DESL>(section);
}
KV_String SRBGF_SectionUtil_GetProperName(const SRBGF_Section &section) {
    const SRBGF_Section_DESS *dess = SRBGF_SectionUtil_GetChildSection_DESS(section);
    // A missing DESS child and one with an empty text give the same result, an empty name.
    return dess ? dess->Text : KV_String();
}
KV_String SRBGF_SectionUtil_GetProperNameClause(const SRBGF_Section &section) {
    const KV_String name = SRBGF_SectionUtil_GetProperName(section);
    // The clause carries its leading comma, so callers can append it without a test: the name
    // "Main" gives ", Name = Main" and no name gives nothing.
    return name.GetLength() ? ", Name = " + name : KV_String();
}
