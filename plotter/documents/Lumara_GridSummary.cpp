/*
 * Turns a grid's section tree into a markup document that reports what the grid holds and,
 * separately, shortens a section's description to one line for a list. Lumara_WriteGridSummary
 * collects the top-level sections and the children of the first SORC section once, then passes
 * these lists to one writer per topic, each appending paragraphs to the same stream. A writer that
 * finds nothing to report leaves out its heading too, while the coordinate system and the
 * statistics are written for every grid. Paragraph expects finished markup, so text from the grid
 * must pass through Escape or FormatBold exactly once on its way there.
 */
#include "Lumara_GridSummary.h"

#include "KVGIS_ContinuousLongitudes.h"

#include "KVFO_DocumentStream.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVXML_Tree.h"
#include "KV_DateAndTime.h"
#include "KV_List.h"
#include "KV_Map.h"
#include "KV_SequenceNameGenerator.h"
#include "KV_ToString.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Paragraph formats of the summary.
const KV_String Format_TitleLine =
    " justification='center' font_family = 'sansserif' font_height = '18 pt' font_weight = 'bold' "
    "block_space_before = '18 pt' block_space_after = '36 pt' block_break_after = 'never' "
    "block_keep_together = 'true'";
const KV_String Format_SectionTitleLine =
    " font_family = 'sansserif' font_height = '12 pt' font_weight = 'bold' block_space_before = '18 pt' "
    "block_space_after = '0 pt' block_break_after = 'never' block_keep_together = 'true'";
// Shared by the two formats below, which differ only in the space before a line: 12 pt to open a
// block, 0 pt to continue one. It has to be defined ahead of them, since objects in one file are
// initialized in the order of their definitions.
const KV_String Format_LevelOneLineCore =
    " font_family = 'serif' font_height = '12 pt' block_space_after = '0 pt' block_left_indent = '+0.4 in'";
const KV_String Format_LevelOneLine = Format_LevelOneLineCore + " block_space_before = '12 pt'";
const KV_String Format_LevelOneLine_NoBeforeSpacing =
    Format_LevelOneLineCore + " block_space_before = '0 pt'";
const KV_String Format_LevelTwoLine =
    " font_family = 'serif' font_height = '12 pt' block_space_before = '0 pt' "
    "block_space_after = '0 pt' block_left_indent = '+0.8 in'";
const KV_String Format_LevelThreeLine =
    " font_family = 'serif' font_height = '12 pt' block_space_before = '0 pt' "
    "block_space_after = '0 pt' block_left_indent = '+1.2 in'";

// The degree sign of the Windows Latin-1 code page; escaping makes it "&#176;".
const KV_String DegreeSign = "\xB0";
// Rotations and program versions at or below this are taken as none.
constexpr double NegligibleValue = 0.00001;
constexpr int32_t ListTextLimit = 250;

// Text from the grid goes through this before it is joined with markup; otherwise an ampersand or
// a less-than sign in a name would be read as part of the markup.
KV_String Escape(const KV_String &text) {
    return KVXML_EncodeSpecialCharacters(text, KVFO_DocumentStream::TextEncodingFlags);
}

// Escapes its argument itself, so callers pass plain text; text escaped beforehand would be
// escaped twice and show its entities.
KV_String FormatBold(const KV_String &text) {
    return "<kvfo_flowgroup font_weight='bold'>" + Escape(text) + "</kvfo_flowgroup>";
}

// The content is markup already: callers escape what came from the grid.
void Paragraph(KVFO_DocumentStream &s, const KV_String &format, const KV_String &content) {
    s << "<kvfo_para " << format << ">" << content << "</kvfo_para>\n";
}

void WriteSectionTitleLine(KVFO_DocumentStream &s, const KV_String &title) {
    Paragraph(s, Format_SectionTitleLine, Escape(title));
}

// Gives null for a section of another type and for a null section, so one call serves as both type
// test and access.
template <class T> const T *As(const SRBGF_Section *section) {
    return dynamic_cast<const T *>(section);
}

// Lists one level only, without grandchildren. The pointers refer to sections of the tree, which
// must outlive the list and keep its sections while the list is in use.
std::vector<const SRBGF_Section *> ChildrenOf(const SRBGF_Section &section) {
    std::vector<const SRBGF_Section *> children;
    for (auto it = section.GetDirectChildIterator(); it.IsValid(); it.Increment())
        children.push_back(it.Value());
    return children;
}

std::vector<const SRBGF_Section *> TopLevelSections(const SRBGF_SectionTree &tree) {
    std::vector<const SRBGF_Section *> sections;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        sections.push_back(it.Value());
    return sections;
}

template <class T> const T *FindFirst(const std::vector<const SRBGF_Section *> &sections) {
    for (const SRBGF_Section *s : sections)
        if (const T *found = As<T>(s))
            return found;
    return nullptr;
}
// Searches to the end, so a later section replaces an earlier one, where FindFirst stops at the
// first match. The date and the time are looked up this way and the other single sections with
// FindFirst, which matters when a grid holds several of a kind. Both give null when there is none.
template <class T> const T *FindLast(const std::vector<const SRBGF_Section *> &sections) {
    const T *last = nullptr;
    for (const SRBGF_Section *s : sections)
        if (const T *found = As<T>(s))
            last = found;
    return last;
}

// Returns at least one line: an empty text gives one empty line, and a line feed at the end adds
// an empty last line, so "a", line feed, "b", line feed gives "a", "b" and an empty string.
std::vector<KV_String> SplitLines(const KV_String &text) {
    std::vector<KV_String> lines;
    KV_String line;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '\n') {
            lines.push_back(line);
            line = KV_String();
        } else {
            line += KV_String(text[i]);
        }
    }
    lines.push_back(line);
    return lines;
}

// Short and long texts are collected apart, so all the short ones come out ahead of the long ones
// whatever their order in the grid. Collecting them first also lets the heading wait until there
// is something to put under it.
void WriteDescription(KVFO_DocumentStream &s, const std::vector<const SRBGF_Section *> &source) {
    KV_String shortTexts, longTexts;
    for (const SRBGF_Section *child : source) {
        if (const auto *dess = As<SRBGF_Section_DESS>(child)) {
            // Paragraph writes only to a stream, so a temporary stream carries each paragraph over
            // to the collected text.
            KVFO_DocumentStream line;
            Paragraph(line, Format_LevelOneLine, FormatBold(dess->Text));
            shortTexts += line;
        } else if (const auto *desl = As<SRBGF_Section_DESL>(child)) {
            const std::vector<KV_String> lines = SplitLines(desl->Text);
            for (size_t i = 0; i < lines.size(); ++i) {
                KVFO_DocumentStream line;
                // Only the first line of a long text gets the space before it, so its lines read
                // as one block and the next DESL section starts a new one.
                Paragraph(line, i == 0 ? Format_LevelOneLine : Format_LevelOneLine_NoBeforeSpacing,
                          Escape(lines[i]));
                longTexts += line;
            }
        }
    }
    // The buffers hold paragraphs, not bare text, so a description section with an empty text
    // still brings out the heading.
    if (shortTexts.IsEmpty() && longTexts.IsEmpty())
        return;
    WriteSectionTitleLine(s, "Description of Grid");
    s << shortTexts << longTexts;
}

void WriteMetric(KVFO_DocumentStream &s, const SRBGF_Section_MTRC &metric) {
    WriteSectionTitleLine(s, "Metric");
    // The sentence grows piece by piece and gets its full stop last: a metric "Lmax" with units
    // "dB" reads "This grid contains Lmax data in units of dB.", and without units it ends after
    // "data".
    KV_String line = "This grid contains " + FormatBold(metric.MetricName) + " data";
    if (!metric.Units.IsEmpty())
        line += " in units of " + FormatBold(metric.Units);
    Paragraph(s, Format_LevelOneLine, line + ".");
}

// Grid files hold angles in single precision: the shortest decimal that reads back as the same
// single-precision number is the value the grid holds (35.2, not 35.2000008).
KV_String DegreesAsHeld(double value) {
    char text[32];
    // The shortest form of a single-precision number is far below 32 characters, so the conversion
    // cannot run out of room. No terminating zero is written, which is why the length is worked
    // out from the end pointer.
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, static_cast<float>(value));
    return KV_String(text, static_cast<int32_t>(r.ptr - text));
}

// The sign moves into the word: with "west" and "east", -97.5 becomes 97.5 degrees west. Zero goes
// with the negative side, so a latitude of 0 is told as south.
KV_String Hemisphere(double value, const char *negative, const char *positive) {
    return DegreesAsHeld(std::fabs(value)) + DegreeSign + " " + (value <= 0 ? negative : positive);
}

// A longitude held past 180 degrees (a file written with 180.5 for 179.5 west) is told as the
// meridian it names.
KV_String LongLatText(KV_Point<double> longLat) {
    // Only the longitude is brought into range; the latitude is taken as it stands. The point
    // (-97.5, 35.2) reads 97.5 degrees west, 35.2 degrees north. The result is plain text, still
    // to be escaped.
    return Hemisphere(KVGIS_LongitudeInRange(longLat.x), "west", "east") + ", " +
           Hemisphere(longLat.y, "south", "north");
}

// A point attribute whose name says it is a longitude and latitude (the model link's "Reference
// Point Long/Lat") holds one, whatever system the grid's coordinates are in.
bool NamesLongLat(const KV_String &name) {
    const std::string text(name.GetCharPtr(), name.GetLength());
    // The length is tested first because size() - 8 would wrap around for a shorter name. The
    // match is case-sensitive and only at the end: "Reference Point Long/Lat" passes, "Long/Lat
    // Origin" does not.
    return text.size() >= 8 && text.compare(text.size() - 8, 8, "Long/Lat") == 0;
}

void WriteCoordinateSystem(KVFO_DocumentStream &s, const SRBGF_SectionTree &tree,
                           const std::vector<const SRBGF_Section *> &top) {
    WriteSectionTitleLine(s, "Coordinate System");
    Paragraph(s, Format_LevelOneLine, "Coordinate system used to specify geographic locations in this grid:");
    Paragraph(s, Format_LevelTwoLine,
              FormatBold(SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree).GetName()));
    // The system's name above is written for every grid; the CART and UTMC sections add their
    // details only when the tree has them at its top level.
    if (const auto *cart = FindFirst<SRBGF_Section_CART>(top)) {
        Paragraph(s, Format_LevelTwoLine,
                  "Reference point in longitude and latitude: " +
                      FormatBold(LongLatText(KV_Point<double>(cart->RefLongitude, cart->RefLatitude))));
        Paragraph(s, Format_LevelTwoLine,
                  "Reference point in local (X-Y) coordinates: " +
                      FormatBold(KV_ToString(cart->RefX, "#9") + ", " + KV_ToString(cart->RefY, "#9") + " " +
                                 SRBGF_Section_CART::GetUnitName(cart->Unit)));
        // The absolute value lets negative rotations through as well: -5 is printed with its sign,
        // and the line is dropped only from -0.00001 to 0.00001.
        if (std::fabs(cart->Rotation) > NegligibleValue)
            Paragraph(
                s, Format_LevelTwoLine,
                "Rotation of X-Y coordinates system X axis: " +
                    FormatBold(KV_ToString(cart->Rotation) + DegreeSign + " counterclockwise from east"));
    }
    // Tested independently of the CART section, so a tree with both gets both groups of lines.
    if (const auto *utm = FindFirst<SRBGF_Section_UTMC>(top)) {
        Paragraph(s, Format_LevelTwoLine, "UTM Zone: " + FormatBold(KV_ToString(utm->Zone)));
        // Grouped digits, never an exponent: a southern false northing of 10,000,000 is written
        // as its false easting of 500,000 is.
        const KV_String inFull = ",-E";
        Paragraph(s, Format_LevelTwoLine,
                  "False Easting: " + FormatBold(KV_ToString(utm->FalseEasting, inFull)) + " m");
        Paragraph(s, Format_LevelTwoLine,
                  "False Northing: " + FormatBold(KV_ToString(utm->FalseNorthing, inFull)) + " m");
    }
}

void WriteContacts(KVFO_DocumentStream &s, const std::vector<const SRBGF_Section *> &source) {
    for (const SRBGF_Section *child : source) {
        const auto *person = As<SRBGF_Section_PERS>(child);
        if (!person)
            continue;
        // Inside the loop, so each PERS section gets a heading of its own.
        WriteSectionTitleLine(s, "Point of Contact");
        Paragraph(s, Format_LevelOneLine, "Point of contact for this grid:");
        // The rows refer to the person's strings without copying them, and their order is the
        // order of the printed lines. An empty field drops its whole line, the prefix included.
        const struct {
            const char *prefix;
            const KV_String &value;
        } fields[] = {{"", person->Name},
                      {"", person->Title},
                      {"", person->Organization},
                      {"", person->Address},
                      {"phone ", person->Phone},
                      {"fax ", person->Fax},
                      {"e-mail ", person->EmailAddress}};
        for (const auto &field : fields)
            if (!field.value.IsEmpty())
                Paragraph(s, Format_LevelTwoLine, FormatBold(field.prefix + field.value));
    }
}

void WriteTimeAndDate(KVFO_DocumentStream &s, const std::vector<const SRBGF_Section *> &source) {
    // Each is looked up by itself, so either may be missing: both give "created at ... on ...",
    // and a date alone leaves out the "at" part.
    const auto *date = FindLast<SRBGF_Section_DATE>(source);
    const auto *time = FindLast<SRBGF_Section_TIME>(source);
    if (!date && !time)
        return;
    WriteSectionTitleLine(s, "Time and Date");
    KV_String line = "This grid was created";
    // The numbers come straight from the grid, so they are tested before a KV_Time is made of
    // them; an hour of 25 gives the words "an invalid time" instead.
    if (time)
        line += " at " + FormatBold(KV_Time::IsLegalTime(time->Hour, time->Minute, time->Second, 0)
                                        ? KV_Time(time->Hour, time->Minute, time->Second, 0).Format("{Time}")
                                        : KV_String("an invalid time"));
    if (date) {
        // The order is day, month, year, and legality is again tested before the KV_Date is made:
        // a month of 13 gives "an invalid date".
        const KV_Date::DMYType dmy(date->Day, date->Month, date->Year);
        line += " on " + FormatBold(KV_Date::IsLegalDate(dmy) ? KV_Date(dmy).Format("{FullDate}")
                                                              : KV_String("an invalid date"));
    }
    Paragraph(s, Format_LevelOneLine, line + ".");
}

void WriteProgram(KVFO_DocumentStream &s, const std::vector<const SRBGF_Section *> &source) {
    const auto *program = FindFirst<SRBGF_Section_PROG>(source);
    if (!program)
        return;
    WriteSectionTitleLine(s, "Program");
    KV_String line = "This grid was created by " + FormatBold(program->UserName);
    // No absolute value here, unlike the rotation: a version of 0 or below leaves the sentence
    // ending with the program's name.
    if (program->Version > NegligibleValue)
        line += " version " + FormatBold(KV_ToString(program->Version, "#5"));
    Paragraph(s, Format_LevelOneLine, line + ".");
}

void WriteAttributes(KVFO_DocumentStream &s, const SRBGF_SectionTree &tree,
                     const std::vector<const SRBGF_Section *> &source) {
    const KVGIS_CoordinateSystem system = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree);
    bool first = true;
    // Each of the four attribute types has its own kind of value, which is turned into plain text
    // here; other children are passed over. The heading waits for the first attribute, so a source
    // section without any leaves no empty part behind.
    for (const SRBGF_Section *child : source) {
        KV_String name, value;
        if (const auto *c = As<SRBGF_Section_ATRC>(child)) {
            name = c->Name;
            value = NamesLongLat(name) ? LongLatText(c->Value)
                                       : system.Format(KVGIS_Point(c->Value.x, c->Value.y), system);
        } else if (const auto *f = As<SRBGF_Section_ATRF>(child)) {
            name = f->Name;
            value = KV_ToString(f->Value);
        } else if (const auto *i = As<SRBGF_Section_ATRI>(child)) {
            name = i->Name;
            value = KV_ToString(i->Value);
        } else if (const auto *t = As<SRBGF_Section_ATRS>(child)) {
            name = t->Name;
            value = t->Value;
        } else {
            continue;
        }
        if (first) {
            WriteSectionTitleLine(s, "Other Attributes");
            Paragraph(s, Format_LevelOneLine, "The following attributes are associated with this grid:");
            first = false;
        }
        // Escaping comes last, once for all four types. It also turns the degree sign from
        // LongLatText into its entity, so the branches above must leave their text plain.
        Paragraph(s, Format_LevelTwoLine, Escape(name) + " = " + Escape(value));
    }
}

void WriteValueLimits(KVFO_DocumentStream &s, const SRBGF_Section_GTSH &limits) {
    WriteSectionTitleLine(s, "Valid Grid Data Point Value Limits");
    Paragraph(s, Format_LevelOneLine,
              "All grid data points with values less than " +
                  FormatBold(KV_ToString(limits.MinimumValidValue)) + " or greater than " +
                  FormatBold(KV_ToString(limits.MaximumValidValue)) +
                  " are ignored.  They are treated as missing data.");
}

void WriteStatistics(KVFO_DocumentStream &s, const SRBGF_SectionTree &tree,
                     const SRBGF_Section_MTRC *metric) {
    WriteSectionTitleLine(s, "Grid Point Statistics");
    const int32_t count = SRBGF_SectionTreeUtil_GetNumGridPoints(tree);
    // An empty grid ends here, before the extremes and the geographic limits are asked for, which
    // have no meaning without points.
    if (count == 0) {
        Paragraph(s, Format_LevelOneLine, "This grid is empty.  It contains no valid data points.");
        return;
    }
    Paragraph(s, Format_LevelOneLine,
              "There are " + FormatBold(KV_ToString(count)) + " valid data points in this grid.");
    // The units follow the larger value only, as in "from 45 to 92.5 dB". The metric is null when
    // the tree has no MTRC section, and the range then stands without units.
    const auto extremes = SRBGF_SectionTreeUtil_FindExtremeGridPoints(tree);
    KV_String largest = KV_ToString(extremes.Maximum);
    if (metric && !metric->Units.IsEmpty())
        largest += " " + metric->Units;
    Paragraph(s, Format_LevelOneLine,
              "The data points range in value from " + FormatBold(KV_ToString(extremes.Minimum)) + " to " +
                  FormatBold(largest) + ".");
    Paragraph(s, Format_LevelOneLine, "Geographic limits of the data point locations:");
    const KVGIS_CoordinateSystem system = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree);
    KVGIS_BBox box(0, 0, 0, 0);
    SRBGF_SectionTreeUtil_FindAreaOfInterest_UseGrids(tree, system, box);
    Paragraph(s, Format_LevelTwoLine, FormatBold(system.Format(KVGIS_Point(box.x, box.y), system)));
    Paragraph(s, Format_LevelTwoLine, "to");
    Paragraph(s, Format_LevelTwoLine,
              FormatBold(system.Format(KVGIS_Point(box.x + box.width, box.y + box.height), system)));
}

// Depth first; each list of siblings introduces its own first warning.
void WriteWarnings(KVFO_DocumentStream &s, const std::vector<const SRBGF_Section *> &siblings) {
    bool headed = false;
    for (const SRBGF_Section *section : siblings) {
        if (const auto *warning = As<SRBGF_Section_WARN>(section)) {
            if (!headed) {
                WriteSectionTitleLine(s, "Warnings");
                Paragraph(s, Format_LevelOneLine, "This grid contains the following warnings.");
                headed = true;
            }
            Paragraph(s, Format_LevelOneLine, Escape(warning->Text));
        }
        // Goes into each section, a warning included, before moving to its next sibling. A warning
        // inside the first section therefore comes out, under a heading of its own, ahead of a
        // warning that is the second section.
        WriteWarnings(s, ChildrenOf(*section));
    }
}

// What one category of features has gathered. Count and the number of names can differ, because a
// set of points adds all its points to Count but only one name.
struct FeatureInfoType {
    int32_t Count = 0;
    KV_List<KV_String> Names;
};
using FeatureMap = KV_Map<KV_String, FeatureInfoType>;

void AddFeature(FeatureMap &map, const KV_String &category, const SRBGF_Section &section, int32_t count) {
    // The first section of a category depends on the map making an entry here, with Count starting
    // at 0 from its initializer.
    FeatureInfoType &entry = map[category];
    entry.Names.AddToTail(SRBGF_SectionUtil_GetProperName(section));
    // A PNTS section and a PNTM section of 12 points in the same category together give a Count of
    // 13 and two names.
    entry.Count += count;
}

void WriteFeatureKind(KVFO_DocumentStream &s, const char *kind, const FeatureMap &map) {
    Paragraph(s, Format_LevelOneLine, Escape(KV_String(kind) + " Features"));
    // Stands in for sections whose proper name is empty, so that each section still gets a line;
    // fetched once for the whole list.
    const KV_String unnamed = KV_ToLower(KV_GetDefaultName());
    for (auto it = map.GetIterator(); it.IsValid(); it.Increment()) {
        const FeatureInfoType &entry = it.Value().Value;
        // Only counts above 1 take the plural; a set of points that holds none would read "0
        // feature".
        Paragraph(s, Format_LevelTwoLine,
                  FormatBold(KV_ToString(entry.Count)) + " feature" + (entry.Count > 1 ? "s" : "") +
                      " of category " + FormatBold(it.Value().Key));
        for (auto name = entry.Names.GetIterator(); name.IsValid(); name.Increment())
            Paragraph(s, Format_LevelThreeLine, Escape(name.Value().IsEmpty() ? unnamed : name.Value()));
    }
}

void WriteFeatures(KVFO_DocumentStream &s, const std::vector<const SRBGF_Section *> &top) {
    FeatureMap points, lines, areas;
    for (const SRBGF_Section *section : top) {
        // The chain stops at the first type that fits, so a section is counted under one kind
        // only. Only top-level sections are looked at, unlike the warnings, which are sought at
        // every depth. PNTM is the one type that can add more than 1 to the count.
        if (const auto *a = As<SRBGF_Section_AREM>(section))
            AddFeature(areas, a->Category, *section, 1);
        else if (const auto *b = As<SRBGF_Section_ARES>(section))
            AddFeature(areas, b->Category, *section, 1);
        else if (const auto *c = As<SRBGF_Section_LINC>(section))
            AddFeature(lines, c->Category, *section, 1);
        else if (const auto *m = As<SRBGF_Section_LINM>(section))
            AddFeature(lines, m->Category, *section, 1);
        else if (const auto *l = As<SRBGF_Section_LINS>(section))
            AddFeature(lines, l->Category, *section, 1);
        else if (const auto *p = As<SRBGF_Section_PNTS>(section))
            AddFeature(points, p->Category, *section, 1);
        else if (const auto *n = As<SRBGF_Section_PNTM>(section))
            AddFeature(points, n->Category, *section, n->NumberOfPoints);
    }
    if (points.GetNumElements() == 0 && lines.GetNumElements() == 0 && areas.GetNumElements() == 0)
        return;
    WriteSectionTitleLine(s, "Geographic Features");
    Paragraph(s, Format_LevelOneLine, "This grid contains the following geographic features.");
    if (points.GetNumElements() > 0)
        WriteFeatureKind(s, "Point", points);
    if (lines.GetNumElements() > 0)
        WriteFeatureKind(s, "Line", lines);
    if (areas.GetNumElements() > 0)
        WriteFeatureKind(s, "Area", areas);
}

} // namespace

void Lumara_WriteGridSummary(KVFO_DocumentStream &s, const SRBGF_SectionTree &tree,
                             const KV_String &displayName) {
    // The three elements opened here are closed by the last line of this function, so an early
    // return in between would leave the document unfinished.
    s << "<kvfo_document><kvfo_section><kvfo_blockstream>\n";
    Paragraph(s, Format_TitleLine, "Summary of Grid " + Escape(displayName));
    const std::vector<const SRBGF_Section *> top = TopLevelSections(tree);
    // Only the first SORC section supplies the description, contacts, date, program and
    // attributes. Its child list stays empty when there is none, and the tests of source below
    // then skip those parts.
    const auto *source = FindFirst<SRBGF_Section_SORC>(top);
    const std::vector<const SRBGF_Section *> sourceChildren =
        source ? ChildrenOf(*source) : std::vector<const SRBGF_Section *>();
    // Looked up once for two uses: the metric's own part, and the units beside the largest value
    // in the statistics, where null is allowed.
    const auto *metric = FindFirst<SRBGF_Section_MTRC>(top);
    if (source)
        WriteDescription(s, sourceChildren);
    if (metric)
        WriteMetric(s, *metric);
    WriteCoordinateSystem(s, tree, top);
    if (source) {
        WriteContacts(s, sourceChildren);
        WriteTimeAndDate(s, sourceChildren);
        WriteProgram(s, sourceChildren);
        WriteAttributes(s, tree, sourceChildren);
    }
    if (const auto *limits = FindFirst<SRBGF_Section_GTSH>(top))
        WriteValueLimits(s, *limits);
    WriteStatistics(s, tree, metric);
    // Starts from the top-level list rather than the source section's children, so warnings in any
    // part of the tree are found, those in a second SORC section included.
    WriteWarnings(s, top);
    WriteFeatures(s, top);
    s << "</kvfo_blockstream></kvfo_section></kvfo_document>\n";
}

KV_String Lumara_GridSectionListText(const KV_String &tag, const KV_String &description) {
    // The limit applies to the description alone, before the tag is put in front: 250 characters
    // pass whole, while 251 are cut to 250 and get three dots. Carriage returns still count at
    // this point, so the final text can come out shorter.
    KV_String cut = description;
    if (cut.GetLength() > ListTextLimit)
        cut = cut.Left(ListTextLimit) + "...";
    KV_String text;
    const KV_String whole = tag + " - " + cut;
    // Keeps the entry on one line: a line feed becomes a blank and a carriage return is dropped,
    // so the pair of both gives one blank, not two. The tag goes through the same loop as the
    // description.
    for (int32_t i = 0; i < whole.GetLength(); ++i) {
        if (whole[i] == '\r')
            continue;
        text += KV_String(whole[i] == '\n' ? ' ' : whole[i]);
    }
    return text;
}
