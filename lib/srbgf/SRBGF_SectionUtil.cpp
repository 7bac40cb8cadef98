/*
 * Answers questions about one section by walking its direct children and picking out a wanted
 * class with dynamic_cast; deeper descendants are not looked at. The public getters and setters
 * are thin wrappers that tie a value type to an attribute class and leave the search to a few
 * templates. The hull and the headings are kept in the section's own cache, under a static's
 * address and a key made from the section's state. A LINC section becomes a line by running its
 * commands through a turtle in a flat system centred on the section's starting point.
 */
#include "SRBGF_SectionUtil.h"

#include "KVCG_ConvexHull.h"
#include "KVCG_TurtleCursor.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_MD4.h"
#include "KV_StringStream.h"

namespace {
constexpr char SourceFile[] = "SRBGF_SectionUtil";

// The one place that decides when two attribute names are equal, so reading and writing agree on
// it: "Depth" finds an attribute stored as "DEPTH".
bool NameMatches(const KV_String &a, const KV_String &b) {
    return a.CompareTo(b, KV_String::CaseCompare_Ignore) == 0;
}

// The first direct child of type S whose name matches.
template <class S> S *FindAttribute(const SRBGF_Section &section, const KV_String &name) {
    // Class and name must both match. An integer attribute called "Depth" is passed over when a
    // float "Depth" is asked for, so each kind has its own set of names. With duplicates the
    // earliest child wins.
    for (auto it = section.GetDirectChildIterator(); it.IsValid(); it.Increment())
        if (auto *a = dynamic_cast<S *>(it.Value()))
            if (NameMatches(a->Name, name))
                return a;
    return nullptr;
}

// Tables need their own search because an ATRT is known by the name inside its Table, where
// FindAttribute reads a Name member of the section.
SRBGF_Section_ATRT *FindTableAttribute(const SRBGF_Section &section, const KV_String &name) {
    for (auto it = section.GetDirectChildIterator(); it.IsValid(); it.Increment())
        if (auto *a = dynamic_cast<SRBGF_Section_ATRT *>(it.Value()))
            if (NameMatches(a->Table.GetName(), name))
                return a;
    return nullptr;
}

// S picks the attribute class and T follows from the default, so the default's type must be one
// that S::Value converts to. An attribute of the right name but another class counts as absent and
// gives the default.
template <class S, class T>
T GetAttribute(const SRBGF_Section &section, const KV_String &name, const T &def) {
    const S *a = FindAttribute<S>(section, name);
    return a ? a->Value : def;
}

// Setting a name that exists only under another class leaves that child alone and appends a second
// one: setting float "Depth" beside an integer "Depth" leaves both in the section. The new child
// is handed over to the section.
template <class S, class T> void SetAttribute(SRBGF_Section &section, const KV_String &name, const T &value) {
    if (S *a = FindAttribute<S>(section, name))
        a->SetValue(value);
    else
        section.AddAsLastChild(new S(name, value));
}

// The label, " = ", and the value's lines, every further line standing under the first.
void FormatStringValue(KV_TextStreamFormatter &out, const KV_String &label, const KV_String &value) {
    // Line ends at the tail are cut off first, since each line is ended below anyway and would
    // otherwise be followed by blank, indented ones. A value made only of line ends becomes empty
    // and prints as the label, " = " and one line end.
    int32_t end = value.GetLength();
    while (end > 0 && (value[end - 1] == '\r' || value[end - 1] == '\n'))
        --end;
    const KV_String text = value.Left(end);
    // The 3 is the width of " = ". For the label "Name" the indent is 7 blanks, so the value
    // "a\nb" prints "Name = a" and then "b" in the eighth column, under the "a".
    const KV_String indent = KV_Pad("", label.GetLength() + 3, KV_String::Justify_Left, ' ');
    out << label << " = ";
    int32_t start = 0;
    bool first = true;
    // The exit is at the bottom, after a line has been written, so even an empty text gives one
    // line. In "a\nb" the first pass finds the line feed at 0 + 1, moves start to 2, and the
    // second pass finds none and stops.
    for (;;) {
        const KV_String rest = text.Remainder(start);
        const int32_t lf = rest.FindIndexOfFirstOccurrence('\n');
        const KV_String line = lf < 0 ? rest : rest.Left(lf);
        if (!first)
            out << indent;
        out << line << nl;
        first = false;
        if (lf < 0)
            break;
        start += lf + 1;
    }
}
} // namespace

// Three walks over the same children fix the order of the report: every name first, then every
// description, then the remaining attributes in file order. A child of a class not tested for here
// is left out without notice, so a new kind of attribute needs a branch of its own in the last
// walk.
KV_String SRBGF_SectionUtil_GetAttributeReport(const SRBGF_Section &section) {
    KV_StringStream out;
    for (auto it = section.GetDirectChildIterator(); it.IsValid(); it.Increment())
        if (auto *d = dynamic_cast<const SRBGF_Section_DESS *>(it.Value()))
            FormatStringValue(out, "Name", d->Text);
    for (auto it = section.GetDirectChildIterator(); it.IsValid(); it.Increment())
        if (auto *d = dynamic_cast<const SRBGF_Section_DESL *>(it.Value()))
            FormatStringValue(out, "Description", d->Text);
    for (auto it = section.GetDirectChildIterator(); it.IsValid(); it.Increment()) {
        const SRBGF_Section *s = it.Value();
        if (auto *c = dynamic_cast<const SRBGF_Section_ATRC *>(s))
            out << c->Name << " = " << c->Value << nl;
        else if (auto *f = dynamic_cast<const SRBGF_Section_ATRF *>(s))
            out << f->Name << " = " << f->Value << nl;
        else if (auto *i = dynamic_cast<const SRBGF_Section_ATRI *>(s))
            out << i->Name << " = " << i->Value << nl;
        else if (auto *a = dynamic_cast<const SRBGF_Section_ATRS *>(s))
            FormatStringValue(out, a->Name, a->Value);
        else if (auto *t = dynamic_cast<const SRBGF_Section_ATRT *>(s))
            out << nl << t->Table.FormatAsTextForDisplay() << nl;
        else if (dynamic_cast<const SRBGF_Section_DATE *>(s) || dynamic_cast<const SRBGF_Section_TIME *>(s) ||
                 dynamic_cast<const SRBGF_Section_PERS *>(s) || dynamic_cast<const SRBGF_Section_ZCRD *>(s) ||
                 dynamic_cast<const SRBGF_Section_HEAD *>(s))
            out << s->GetInstanceDescription() << nl;
        else if (auto *w = dynamic_cast<const SRBGF_Section_WARN *>(s))
            FormatStringValue(out, "Warning", w->Text);
    }
    return out;
}

KV_String SRBGF_SectionUtil_GetStringAttribute(const SRBGF_Section &section, const KV_String &name,
                                               const KV_String &defaultValue) {
    return GetAttribute<SRBGF_Section_ATRS>(section, name, defaultValue);
}
double SRBGF_SectionUtil_GetFloatAttribute(const SRBGF_Section &section, const KV_String &name,
                                           double defaultValue) {
    return GetAttribute<SRBGF_Section_ATRF>(section, name, defaultValue);
}
int32_t SRBGF_SectionUtil_GetIntegerAttribute(const SRBGF_Section &section, const KV_String &name,
                                              int32_t defaultValue) {
    return GetAttribute<SRBGF_Section_ATRI>(section, name, defaultValue);
}
KV_Point<double> SRBGF_SectionUtil_GetCoordinateAttribute(const SRBGF_Section &section, const KV_String &name,
                                                          const KV_Point<double> &defaultValue) {
    return GetAttribute<SRBGF_Section_ATRC>(section, name, defaultValue);
}
KVADT_Table SRBGF_SectionUtil_GetTableAttribute(const SRBGF_Section &section, const KV_String &name,
                                                const KVADT_Table &defaultValue) {
    // Returns a copy of the table, so later changes to the section do not reach the caller's
    // table.
    const SRBGF_Section_ATRT *a = FindTableAttribute(section, name);
    return a ? a->Table : defaultValue;
}

void SRBGF_SectionUtil_SetStringAttribute(SRBGF_Section &section, const KV_String &name,
                                          const KV_String &value) {
    SetAttribute<SRBGF_Section_ATRS>(section, name, value);
}
void SRBGF_SectionUtil_SetFloatAttribute(SRBGF_Section &section, const KV_String &name, double value) {
    SetAttribute<SRBGF_Section_ATRF>(section, name, value);
}
void SRBGF_SectionUtil_SetIntegerAttribute(SRBGF_Section &section, const KV_String &name, int32_t value) {
    SetAttribute<SRBGF_Section_ATRI>(section, name, value);
}
void SRBGF_SectionUtil_SetCoordinateAttribute(SRBGF_Section &section, const KV_String &name,
                                              const KV_Point<double> &value) {
    SetAttribute<SRBGF_Section_ATRC>(section, name, value);
}
void SRBGF_SectionUtil_SetTableAttribute(SRBGF_Section &section, const KV_String &name,
                                         const KVADT_Table &value) {
    // A copy is needed because the caller's table is const and may carry another name. The name
    // must be on it before it is stored, as later searches go by the table's own name.
    KVADT_Table table = value;
    if (table.GetName() != name)
        table.SetName(name);
    if (SRBGF_Section_ATRT *a = FindTableAttribute(section, name))
        a->SetTable(table);
    else
        section.AddAsLastChild(new SRBGF_Section_ATRT(table));
}

KV_String SRBGF_SectionUtil_GetOperationPerformanceDescription() {
    KV_StringStream out;
    out << "The operation was performed at " << KV_Time::GetCurrentLocalTime().Format("{12HourTime}")
        << " on " << KV_Date::GetCurrentLocalDate().Format("{FullDate}") << nl;
    out << "by " << SRBGF_GetAppName() << " " << SRBGF_GetAppVersion() << "." << nl;
    return out;
}

SRBGF_Section_DATE *SRBGF_SectionUtil_CreateCurrentDateSection() {
    // Day, month and year come out of one reading of the date, so they belong together. The
    // constructor takes them in that order.
    const KV_Date::DMYType d = KV_Date::GetCurrentLocalDate().Get();
    return new SRBGF_Section_DATE(d.Day, d.Month, d.Year);
}

SRBGF_Section_TIME *SRBGF_SectionUtil_CreateCurrentTimeSection() {
    // The milliseconds are fetched only because Get fills in four values; they are dropped, not
    // rounded, so 14:05:59.900 is recorded as 14, 5, 59.
    int32_t h = 0, m = 0, s = 0, ms = 0;
    KV_Time::GetCurrentLocalTime().Get(h, m, s, ms);
    return new SRBGF_Section_TIME(h, m, s);
}

SRBGF_Section_PROG *SRBGF_SectionUtil_CreateCurrentProgramSection() {
    // Takes the version as a number, while the performance description above prints the version
    // text.
    return new SRBGF_Section_PROG(SRBGF_GetAppName(), SRBGF_GetAppFullPathName(),
                                  SRBGF_GetAppVersionNumber());
}

namespace {
// Wraps the hull in the cache's base class so that a section can hold it, and so that the
// dynamic_cast in the lookup can tell it from other entries.
struct ConvexHullCachedAttributeStruct : SRBGF_CachedAttributeStruct {
    KVCG_Line Hull;
};
} // namespace

KVCG_Line SRBGF_SectionUtil_GetConvexHull(const SRBGF_Section_DPAL *section, double low, double high) {
    // Only the address of Key matters, never its value. Being static to this function, it differs
    // from the Key in GetHeadings, which keeps the two results apart on one section.
    static char Key;
    KV_Hasher hasher;
    // The limits are part of the key along with the section's state, so a call with other limits,
    // or after the data changed, does not pick up a hull made for the old ones.
    hasher << section->GetStateKey() << low << high;
    const KV_UID id = hasher.GetHash();
    if (auto *cached = dynamic_cast<ConvexHullCachedAttributeStruct *>(section->GetCachedAttribute(&Key, id)))
        return cached->Hull;
    KVCG_ConvexHull hull;
    // Locations and Values are parallel arrays; the shorter one sets how many pairs are read, so
    // neither is indexed past its end.
    const int32_t n = std::min(section->Locations.GetLength(), section->Values.GetLength());
    for (int32_t k = 0; k < n; ++k) {
        const double v = section->Values[k];
        // Both limits are included. A value that is not a number fails both comparisons and so
        // stays out of the hull.
        if (low <= v && v <= high)
            hull.Add(section->Locations[k]);
    }
    auto *entry = new ConvexHullCachedAttributeStruct;
    entry->Hull = hull.GetConvexHull();
    // The entry is given to the section here and is not deleted in this function; the caller gets
    // its own copy of the line.
    section->SetCachedAttribute(&Key, entry, id);
    return entry->Hull;
}

namespace {
// LINC headings are clockwise from north; the turtle's are counterclockwise from the X axis.
double TurtleHeading(double lincHeading) {
    // North, 0, becomes 90 and east, 90, becomes 0. South, 180, becomes -90: the result is not
    // brought back into 0 to 360.
    return 90.0 - lincHeading;
}

// Carries out one command on the turtle. Lengths and angles are used as they stand, while points
// are given in the section's system and must go through toTurtle first.
void RunLINCCommand(KVCG_LineTurtleCursor &turtle, const SRBGF_Section_LINC::SRBGF_LINC_Command &c,
                    const KVGIS_CoordinateSystemTransformation &toTurtle) {
    using L = SRBGF_Section_LINC;
    const int32_t code = c.Code;
    // The check comes before the pen is touched, so an unknown code changes nothing on the turtle,
    // and the caller's loop goes on with the next command. The pen tests below also rely on the
    // order of the codes: drawing ones up to DAPH, then moves from MSTR to MAPH, then turns.
    if (code < 0 || code >= L::NumberOfCommandCodes) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    // Drawing commands put the pen down first, moves lift it; turns leave it alone.
    if (code <= L::DAPH && !turtle.GetPenDown())
        turtle.TogglePenDown();
    else if (code >= L::MSTR && code <= L::MAPH && turtle.GetPenDown())
        turtle.TogglePenDown();
    // The drawing and moving forms of a command share a case because the pen is already set; the
    // motion itself is the same.
    switch (c.Code) {
    case L::DSTR:
    case L::MSTR:
        turtle.GoForward(c.Number1);
        break;
    case L::DARR:
    case L::MARR:
        // The sign chooses the side: -30 turns left by 30, since the turtle is given the size of
        // the angle and its direction separately.
        if (c.Number1 >= 0)
            turtle.TurnRight(c.Number1, c.Number2);
        else
            turtle.TurnLeft(-c.Number1, c.Number2);
        break;
    case L::DALA:
    case L::MALA:
        // This case and the next aim at an absolute heading and differ only in which way round the
        // turtle gets there.
        turtle.TurnLeftToHeading(TurtleHeading(c.Number1), c.Number2);
        break;
    case L::DARA:
    case L::MARA:
        turtle.TurnRightToHeading(TurtleHeading(c.Number1), c.Number2);
        break;
    case L::DAPT:
    case L::MAPT:
        turtle.GoToLocation(toTurtle.Transform(c.Point));
        break;
    case L::DAPH:
    case L::MAPH:
        turtle.GoToLocation(toTurtle.Transform(c.Point));
        // The heading is set after the move, so it holds for the next command whatever the move
        // did to it.
        turtle.TurnToHeading(TurtleHeading(c.Number1), 0);
        break;
    case L::TNRL:
        // Turns pass 0 where the arc commands pass Number2, so they change the heading without
        // travelling.
        if (c.Number1 >= 0)
            turtle.TurnRight(c.Number1, 0);
        else
            turtle.TurnLeft(-c.Number1, 0);
        break;
    case L::TNAH:
        turtle.TurnToHeading(TurtleHeading(c.Number1), 0);
        break;
    case L::TRFP:
        turtle.TurnToFacePoint(toTurtle.Transform(c.Point), 0);
        break;
    case L::TL90:
        turtle.TurnLeft(90, 0);
        break;
    case L::TR90:
        turtle.TurnRight(90, 0);
        break;
    case L::T180:
        turtle.TurnLeft(180, 0);
        break;
    }
}
} // namespace

KVCG_Line SRBGF_SectionUtil_ConvertLINCSectionToLine(const SRBGF_Section_LINC *section,
                                                     const KVGIS_CoordinateSystem &from,
                                                     const KVGIS_CoordinateSystem &to) {
    // The systems made here take over the global options of `from`, so all the transformations
    // below work under the same ones.
    const KVGIS_CoordinateSystemOptions_Global &global = KVGIS_CoordinateSystem_GetGlobalOptions(from);
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat(global);
    const KVGIS_Point origin = KVGIS_Transform(section->InitialLocation, from, longLat);
    // Any unit other than meters is taken as feet.
    const KVPU_PhysicalUnits unit = section->Unit == SRBGF_Section_LINC::Unit_Meters
                                        ? KVGIS_CoordinateSystemOptions_XY::GetMeterUnits()
                                        : KVGIS_CoordinateSystemOptions_XY::GetFeetUnits();
    // The starting point becomes (0, 0) and the section's unit becomes the unit of the axes, so a
    // length of 250 in a section in feet is simply 250 along the turtle's path, with no scaling in
    // the commands.
    const KVGIS_CoordinateSystem turtleSystem = KVGIS_CreateCoordinateSystem_XY(
        KVGIS_CoordinateSystemOptions_XY(origin, longLat, "Turtle cursor coordinate system",
                                         KVGIS_Point(0, 0), unit),
        global);
    const KVGIS_CoordinateSystemTransformation toTurtle = KVGIS_GetTransformation(from, turtleSystem);
    KVCG_LineTurtleCursor turtle(KVCG_Point(0, 0), TurtleHeading(section->InitialHeading));
    // The stated number of commands may differ from the length of the array; the smaller one is
    // run.
    const int32_t n = std::min(section->NumberOfCommands, section->Commands.GetLength());
    for (int32_t k = 0; k < n; ++k)
        RunLINCCommand(turtle, section->Commands[k], toTurtle);
    // The line is finished in the turtle's system before it is transformed, so headings and
    // lengths have their meaning there and not in `from` or `to`.
    return KVGIS_Transform(turtle.GetLine(), turtleSystem, to);
}

const KV_Array<double> &SRBGF_SectionUtil_GetHeadings(const SRBGF_Section &section) {
    static char Key;
    const KV_UID id = section.GetStateKey();
    if (auto *cached =
            dynamic_cast<SRBGF_SectionUtil_GetHeadings_ResultType *>(section.GetCachedAttribute(&Key, id)))
        return cached->Headings;
    auto *entry = new SRBGF_SectionUtil_GetHeadings_ResultType;
    // The headings are counted first because the array is created at its final length and then
    // filled in child order.
    int32_t count = 0;
    for (auto it = section.GetDirectChildIterator(); it.IsValid(); it.Increment())
        if (dynamic_cast<const SRBGF_Section_HEAD *>(it.Value()))
            ++count;
    // The length is at least 1, so callers can use the first heading without a check. With no HEAD
    // child the loop below writes nothing and that element keeps its initial value.
    entry->Headings = KV_Array<double>(count > 0 ? count : 1);
    int32_t k = 0;
    for (auto it = section.GetDirectChildIterator(); it.IsValid(); it.Increment())
        if (auto *h = dynamic_cast<const SRBGF_Section_HEAD *>(it.Value()))
            entry->Headings[k++] = h->Heading;
    section.SetCachedAttribute(&Key, entry, id);
    return entry->Headings;
}
