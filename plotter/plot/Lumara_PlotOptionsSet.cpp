/*
 * Builds the starting values of a plot's options and answers questions about a set of them.
 * Constant tables of plain rows describe the built-in contour styles and annotation rules; each
 * default-list getter turns its rows into a list on its first call and hands out that same list
 * afterwards. Defaults, equality and the checksum all go through the field list, so a field takes
 * part in them by being listed there. Level lists are kept as text and become numbers only in
 * ParseNumberList, which refuses a doubtful item rather than guess. Levels and styles are tied by
 * UID, with the first style of the list standing in when no style matches.
 */
#include "Lumara_PlotOptionsSet.h"

#include "KVFORM_FormFile.h"
#include "KVLOW_StdLib.h"
#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FieldList.h"
#include "KV_Format.h"
#include "KV_Iterator.h"
#include "KV_MD4.h"
#include "KV_SequenceNameGenerator.h"
#include "KV_ToString.h"

#include <cmath>

namespace {

using Set = LumaraPlotOptionsSet;

KVR_AbstractFont ArialFont8() {
    return KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 8, 400,
                            KVR_AbstractFont::ItalicStyle_Normal, 0.0F);
}

KV_NamedUID NamedUID(const char *name, const char *uid) {
    return KV_NamedUID(name, KV_UID(KV_String(uid)));
}

// The common base of the built-in styles. It turns filling off, which ContourStyleType itself has
// on, and names both layers; what it leaves alone keeps the struct's defaults, such as a drawn
// black outline of 0.5 mm and an opacity of 100.
Set::ContourStyleType DefaultListStyle(const KV_NamedUID &id) {
    Set::ContourStyleType s;
    s.ID = id;
    s.FillContour = false;
    s.FillColor = KVR_Lime;
    s.ContourLineLayerName = "ContourLine";
    s.ContourLabelsLayerName = "ContourLabel";
    return s;
}

// One extra built-in style as the defaults table gives it.
struct ExtraStyleRow {
    const char *Name;
    // The style's identity: GetStyleByID compares this and not the name, so two rows must not
    // share one.
    const char *UID;
    double Width;
    const char *Label;
    KVPIC_DashLinePattern::StockDashPatternType Dash;
    bool DrawOutline;
    bool Fill;
    KVR_Color FillColor;
    double FillOpacity;
};

// Defined ahead of the table because its rows copy these colours, and objects at namespace scope
// in one source file are initialized in the order of their definitions.
const KVR_Color TintRed{255, 128, 128}, TintYellow{255, 255, 128}, TintGreen{128, 255, 0};
constexpr auto Solid = KVPIC_DashLinePattern::StockDashPattern_Solid;

// The rows' order is the order of the styles in the default list. The three translucent rows draw
// no outline and fill at 50 percent, while the three filled ones draw both outline and fill at
// 100.
const ExtraStyleRow ExtraStyles[] = {
    {"Thick with Labels", "0012-ddf4-0000-cc9b-0416-de69-ef12-0446", 0.8, "{Level}", Solid, true, false,
     KVR_Lime, 100},
    {"Thick without Labels", "0012-ddf4-0000-cc9b-0416-de69-ef12-0447", 0.8, "", Solid, true, false, KVR_Lime,
     100},
    {"Thin without Labels", "0012-ddf4-0000-cc9b-0416-de69-ef12-0448", 0.2, "", Solid, true, false, KVR_Lime,
     100},
    {"Thin Dashed", "0012-ddf4-0000-cc9b-0416-de69-ef12-0449", 0.2, "",
     KVPIC_DashLinePattern::StockDashPattern_Dash4, true, false, KVR_Lime, 100},
    {"Thin Dotted", "0012-ddf4-0000-cc9b-0416-de69-ef12-044a", 0.2, "",
     KVPIC_DashLinePattern::StockDashPattern_Dot, true, false, KVR_Lime, 100},
    {"Translucent Red Tinted", "187b-d1a4-0000-d497-040f-dec9-70ca-dff9", 0.2, "", Solid, false, true,
     TintRed, 50},
    {"Translucent Yellow Tinted", "187b-d1a4-0000-d497-040f-dec9-70ca-dffa", 0.2, "", Solid, false, true,
     TintYellow, 50},
    {"Translucent Green Tinted", "187b-d1a4-0000-d497-040f-dec9-70ca-dffb", 0.2, "", Solid, false, true,
     TintGreen, 50},
    {"Red Filled", "0012-ddf4-0000-cc9b-0416-de69-ef12-044b", 0.2, "", Solid, true, true, TintRed, 100},
    {"Yellow Filled", "0012-ddf4-0000-cc9b-0416-de69-ef12-044c", 0.2, "", Solid, true, true, TintYellow, 100},
    {"Green Filled", "0012-ddf4-0000-cc9b-0416-de69-ef12-044d", 0.2, "", Solid, true, true, TintGreen, 100},
};

// Built by the lambda on the first call, which C++ runs once even when several threads arrive
// together. Each row overrides what differs from DefaultListStyle; the outline colour is not in
// the table and so stays black.
const KV_List<Set::ContourStyleType> &ExtraDefaultStyles() {
    static const KV_List<Set::ContourStyleType> list = [] {
        KV_List<Set::ContourStyleType> l;
        for (const ExtraStyleRow &row : ExtraStyles) {
            Set::ContourStyleType s = DefaultListStyle(NamedUID(row.Name, row.UID));
            s.WidthInMillimeters = row.Width;
            s.Label = row.Label;
            s.DashLinePattern = KVPIC_DashLinePattern(row.Dash);
            s.DrawOutline = row.DrawOutline;
            s.FillContour = row.Fill;
            s.FillColor = row.FillColor;
            s.FillOpacity = row.FillOpacity;
            l.AddToTail(s);
        }
        return l;
    }();
    return list;
}

} // namespace

// The default level lists and the default style list both take their identifier from here, which
// is what joins the levels to their style. The UID carries that link, so a new name would keep it
// and a new UID would break it for sets that hold the old one.
const KV_NamedUID &LumaraPlotOptionsSet::GetContourStyleID_Primary() {
    static const KV_NamedUID id = NamedUID("Primary Contours", "0012-fa88-0000-cc96-040f-8203-fec5-f939");
    return id;
}

const KV_NamedUID &LumaraPlotOptionsSet::GetContourStyleID_Secondary() {
    static const KV_NamedUID id = NamedUID("Secondary Contours", "0012-fa88-0000-cc96-040f-8203-fec5-f93a");
    return id;
}

const Set::ContourLevels_ManualExact_LevelsListType &
LumaraPlotOptionsSet::GetDefaultContourLevels_ManualExact_Levels() {
    // Levels stay text here, one string for each style. ParseNumberList reads the first as 65, 75
    // and 85 and the second as 70 and 80, so primary and secondary contours alternate every 5.
    static const ContourLevels_ManualExact_LevelsListType list = [] {
        ContourLevels_ManualExact_LevelsListType l;
        l.AddToTail({"65, 75, 85", GetContourStyleID_Primary()});
        l.AddToTail({"70, 80", GetContourStyleID_Secondary()});
        return l;
    }();
    return list;
}

const Set::ContourStyleListType &LumaraPlotOptionsSet::GetDefaultContourStyles() {
    static const ContourStyleListType list = [] {
        ContourStyleListType l;
        ContourStyleType primary = DefaultListStyle(GetContourStyleID_Primary());
        primary.WidthInMillimeters = 0.6;
        // The main contours carry their level, as the plots of a case's runs do.
        primary.Label = "{Level}";
        // The primary style has to be the head of the list: GetStyleByID and GetStyleByName fall
        // back to the head when nothing matches. With the secondary style and the 11 extra rows
        // the list comes to 13 styles.
        l.AddToTail(primary);
        ContourStyleType secondary = DefaultListStyle(GetContourStyleID_Secondary());
        secondary.Color = KVR_DarkGray;
        secondary.WidthInMillimeters = 0.1;
        l.AddToTail(secondary);
        l.AddElementsToTail(ExtraDefaultStyles().GetIterator());
        return l;
    }();
    return list;
}

namespace {

struct PointRuleRow {
    const char *Category;
    // A function rather than a symbol, so the symbol is made when the rule list is first built and
    // not while the program's static objects are being set up.
    KVPIC_Symbol (*Symbol)();
    const char *PointLayer;
    const char *LabelLayer;
};

KVPIC_Symbol TargetSymbol() {
    return KVPIC_Symbol(static_cast<KVPIC_GeometricSymbolIdType>(21), 10, KVR_Black, KVR_White, 1, 1);
}
// A constructor has no address to put in the table, so this wraps it; TargetSymbol does the same
// for a constructor call with arguments.
KVPIC_Symbol DefaultConstructedSymbol() {
    return KVPIC_Symbol();
}

// The rows become rules in this order, the named categories first and the catch-all "*" last. Keep
// "*" at the end when adding a category.
const PointRuleRow PointRules[] = {
    {"Point of Interest", KVPIC_GetMediumStarSymbol, "Points of Interest", "Points of Interest Labels"},
    {"Navigational Aid", KVPIC_GetNavigationalAidSymbol, "Navigational Aids", "Navigational Aid Labels"},
    {"Waypoint", KVPIC_GetMediumTriangleSymbol, "Waypoints", "Waypoint Labels"},
    {"VTOL Pad", KVPIC_GetHelipadSymbol, "VTOL Pads", "VTOL Pad Labels"},
    {"Static Pad", KVPIC_GetStaticPadSymbol, "Static Pads", "Static Pad Labels"},
    {"Target", TargetSymbol, "Targets", "Target Labels"},
    {"*", DefaultConstructedSymbol, "Point Annotations", "Point Annotation Labels"},
};

struct LineRuleRow {
    const char *Category;
    // A column here, unlike in the point and area tables, because the rules differ in it: "Runway"
    // starts shown and the other line rules start hidden.
    bool Show;
    KVR_Color Color;
    double Width;
    const char *LineLayer;
    const char *LabelLayer;
};

const LineRuleRow LineRules[] = {
    {"Runway", true, KVR_DarkGray, 2.0, "Runways", "Runway Labels"},
    {"Flight Track", false, KVR_LightGray, 0.2, "Flight Tracks", "Flight Track Labels"},
    {"Military Training Route", false, KVR_Black, 1.0, "Military Training Routes",
     "Military Training Route Labels"},
    {"Military Training Route Edges", false, KVR_DarkGray, 0.5, "Military Training Route Edges",
     "Military Training Route Edge Labels"},
    {"Attack Run Vector", false, KVR_Black, 1.0, "Attack Runs", "Attack Run Labels"},
    {"Attack Run Volume", false, KVR_DarkGray, 0.5, "Attack Run Volumes", "Attack Run Volume Labels"},
    {"Primary Road", false, KVR_Red, 1.0, "Primary Roads", "Primary Road Labels"},
    {"Secondary Road", false, KVR_Maroon, 0.2, "Secondary Roads", "Secondary Road Labels"},
    {"Other Road", false, KVR_DarkGray, 0.2, "Other Roads", "Other Road Labels"},
    {"Railroad", false, KVR_Black, 0.2, "Railroads", "Railroad Labels"},
    {"Water", false, KVR_Blue, 1.0, "Water", "Water Labels"},
    {"*", false, KVR_Black, 0.2, "Line Annotations", "Line Annotation Labels"},
};

// Holds only what differs between the area rules; whether a rule and its outline are shown is the
// same for them all and is set in GetDefaultAreaAnnotations_Rules.
struct AreaRuleRow {
    const char *Category;
    KVR_Color OutlineColor;
    double OutlineWidth;
    bool Fill;
    KVR_Color FillColor;
    const char *AreaLayer;
    const char *LabelLayer;
};

const AreaRuleRow AreaRules[] = {
    {"Water", KVR_Blue, 1.0, true, KVR_Blue, "Water", "Water Labels"},
    {"Site Boundary", KVR_Yellow, 1.0, false, KVR_White, "Site Boundaries", "Site Boundary Labels"},
    {"Avoidance Area", KVR_Maroon, 0.2, false, KVR_Color(255, 191, 191), "Avoidance Areas",
     "Avoidance Area Labels"},
    {"Military Operating Area", KVR_DarkGray, 0.2, false, KVR_VeryLightGray, "Military Operating Areas",
     "Military Operating Area Labels"},
    {"*", KVR_Black, 0.2, false, KVR_White, "Area Annotations", "Area Annotation Labels"},
};

} // namespace

const Set::PointAnnotations_RuleListType &LumaraPlotOptionsSet::GetDefaultPointAnnotations_Rules() {
    static const PointAnnotations_RuleListType list = [] {
        PointAnnotations_RuleListType l;
        for (const PointRuleRow &row : PointRules) {
            PointAnnotations_RuleStruct r;
            r.CategoryFilter = row.Category;
            r.NameFilter = "*";
            // Each point rule starts hidden, label included, so a new plot draws no points until a
            // rule is switched on.
            r.Show = false;
            r.Symbol = row.Symbol();
            r.Color = KVR_Black;
            r.ShowLabel = false;
            r.LabelFont = ArialFont8();
            r.PointLayerName = row.PointLayer;
            r.LabelLayerName = row.LabelLayer;
            l.AddToTail(r);
        }
        return l;
    }();
    return list;
}

const Set::LineAnnotations_RuleListType &LumaraPlotOptionsSet::GetDefaultLineAnnotations_Rules() {
    static const LineAnnotations_RuleListType list = [] {
        LineAnnotations_RuleListType l;
        // The dash pattern is not set from the table, so each line rule keeps a
        // default-constructed one.
        for (const LineRuleRow &row : LineRules) {
            LineAnnotations_RuleStruct r;
            r.CategoryFilter = row.Category;
            r.NameFilter = "*";
            r.Show = row.Show;
            r.Color = row.Color;
            r.WidthInMillimeters = row.Width;
            r.ShowLabel = false;
            r.LabelFont = ArialFont8();
            r.LineLayerName = row.LineLayer;
            r.LabelLayerName = row.LabelLayer;
            l.AddToTail(r);
        }
        return l;
    }();
    return list;
}

const Set::AreaAnnotations_RuleListType &LumaraPlotOptionsSet::GetDefaultAreaAnnotations_Rules() {
    static const AreaAnnotations_RuleListType list = [] {
        AreaAnnotations_RuleListType l;
        for (const AreaRuleRow &row : AreaRules) {
            AreaAnnotations_RuleStruct r;
            r.CategoryFilter = row.Category;
            r.NameFilter = "*";
            // AreaAnnotations_RuleStruct starts with Show and DrawOutline true. Without these two
            // assignments the default area rules would start out visible and outlined.
            r.Show = false;
            r.DrawOutline = false;
            r.OutlineColor = row.OutlineColor;
            r.OutlineWidthInMillimeters = row.OutlineWidth;
            r.Fill = row.Fill;
            r.FillColor = row.FillColor;
            r.FillOpacity = 100.0;
            r.ShowLabel = false;
            r.LabelFont = ArialFont8();
            r.AreaLayerName = row.AreaLayer;
            r.LabelLayerName = row.LabelLayer;
            l.AddToTail(r);
        }
        return l;
    }();
    return list;
}

// The form is read from a file named after the executable's path with the file name replaced, once
// per process; a file changed later is not read again. The exception is caught inside the lambda
// so that the initialization completes: a failed read is reported once and the "{plot}" form then
// serves for the rest of the run.
const KVFORM_Form &LumaraPlotOptionsSet::GetDefaultLegend_Form() {
    static const KVFORM_Form form = [] {
        KV_FileName file = KV_GetContainingExecutableFileName();
        file.SetFileName("Standard.lumara_legend");
        try {
            return KVFORM_ReadForm(file);
        } catch (const KV_Exception &e) {
            KV_ReportError(e, KV_ReportErrorLevel_Error);
            return KVFORM_Form(KV_String("{plot}"));
        }
    }();
    return form;
}

// Most members have no initializer of their own, so numbers, flags and enumerations hold no
// defined value until this call. A new member of such a type needs an entry in the field list as
// well.
LumaraPlotOptionsSet::LumaraPlotOptionsSet() {
    SetToDefaultValues();
}

void LumaraPlotOptionsSet::SetToDefaultValues() {
    GetFieldList().SetToDefaults(*this);
}

// Compares by the field list and not by a defaulted operator, because two equal sets may differ in
// whether their checksum has been worked out yet.
bool LumaraPlotOptionsSet::operator==(const LumaraPlotOptionsSet &o) const {
    return GetFieldList().Equal(*this, o);
}

// Only the UID is compared, so a renamed style is still found. A level whose style has been
// deleted gets the head of the list. The reference points into this set's own list, so do not hold
// it across SetContourStyles or beyond the life of the set.
const Set::ContourStyleType &LumaraPlotOptionsSet::GetStyleByID(const KV_NamedUID &id) const {
    KV_Assert(!ContourStyles.IsEmpty(), "StyleIter");
    for (auto *link = ContourStyles.GetHead(); link; link = link->Next)
        if (link->Value.ID.UID == id.UID)
            return link->Value;
    if (ContourStyles.IsEmpty()) {
        // Reached when the list is empty and the assertion lets the call go on. It is static so
        // that the returned reference stays valid, and it has the struct's own defaults, which
        // fill the contour, unlike the built-in styles.
        static const ContourStyleType fallback;
        return fallback;
    }
    return ContourStyles.GetHead()->Value;
}

// Names are not kept unique here: of two styles with the same name the one nearer the head is
// returned. Use GetStyleByID where the identity matters.
const Set::ContourStyleType &LumaraPlotOptionsSet::GetStyleByName(const KV_String &name) const {
    KV_Assert(!ContourStyles.IsEmpty(), "StyleIter");
    for (auto *link = ContourStyles.GetHead(); link; link = link->Next)
        if (link->Value.ID.Name == name)
            return link->Value;
    if (ContourStyles.IsEmpty()) {
        static const ContourStyleType fallback;
        return fallback;
    }
    return ContourStyles.GetHead()->Value;
}

// The custom angle is returned as stored, not brought into 0 to 360. The switch has no default
// label, so a compiler can warn of a category left out; a value outside the enumeration gets to
// the assertion and counts as 0.
double LumaraPlotOptionsSet::GetRotationAngle() const {
    switch (RotationCategory) {
    case RotationCategory_NorthUp:
        return 0.0;
    case RotationCategory_NorthDown:
        return 180.0;
    case RotationCategory_NorthLeft:
        return 270.0;
    case RotationCategory_NorthRight:
        return 90.0;
    case RotationCategory_Custom:
        return RotationCustomAngle;
    }
    KV_Assert(false, "Lumara_PlotOptionsSet");
    return 0.0;
}

namespace {
const char *const NumberListExample = "\nAn example of a valid list of numbers is\n'1, 2.3, 4.5e2, -18'.";

// An empty item (two commas in a row, a comma at either end of a line) is no level, not 0: said
// by where the comma without a level stands in its line.
[[noreturn]] void ThrowEmptyItem(const KV_String &line, bool first, bool last) {
    // First is tested before last, so a line holding just "," is said to begin with a comma. "5,
    // 15," gives the second wording and "65,,75" the third.
    const KV_String where = first  ? KV_String("begins with a comma, which no level comes before")
                            : last ? KV_String("ends with a comma, which no level follows")
                                   : KV_String("holds two commas with no level between them");
    throw KV_Exception("Unrecognized Number List",
                       KV_Format("An item of the list is empty: the line \"{$1}\" {$2}; a comma stands only "
                                 "between two levels.",
                                 KV_Strip(line, Strip_Both, ' '), where) +
                           NumberListExample);
}

// The item must be stripped and not empty, as its first character is read at once; ParseNumberList
// turns empty items away before calling.
double ParseLevelItem(const KV_String &item) {
    // A whole number with a leading 0 is what a thousands separator leaves ("1,000"), not a level.
    const int32_t sign = item[0] == '-' || item[0] == '+' ? 1 : 0;
    // "1,000" arrives as "1" and "000", and the second is caught here: a 0 followed by a digit.
    // "0" passes because nothing follows the 0, and "0.5" because a point does. The length is
    // tested first so that the character after the 0 is read only if there is one.
    if (item.GetLength() > sign + 1 && item[sign] == '0' && item[sign + 1] >= '0' && item[sign + 1] <= '9')
        throw KV_Exception("Unrecognized Number List",
                           KV_Format("\"{$1}\" is not a level: a comma separates levels, so a number is "
                                     "written without thousands separators (1000, not 1,000).",
                                     item) +
                               NumberListExample);
    char *end = nullptr;
    const double value = KVLOW_StdLib::strtod(item.GetCharPtr(), &end);
    // The number must take up the whole item: for "65 dB" reading stops after two characters of
    // five, so the item is refused instead of being read as 65.
    if (end != item.GetCharPtr() + item.GetLength())
        throw KV_Exception("Unrecognized Number List",
                           KV_String("A comma-separated list of numbers was expected.") + NumberListExample);
    // What strtod reads beyond decimal numbers (0x41 as 65, nan, inf) and numbers no grid value
    // reaches are no levels.
    const bool hexadecimal = item.FindIndexOfFirstOccurrence('x') != KV_NoMatch ||
                             item.FindIndexOfFirstOccurrence('X') != KV_NoMatch;
    // The limit is that of a 32-bit float, about 3.4e38, so 1e308 is refused although a double
    // holds it. The test for finite values is needed for nan, which no comparison with the limit
    // would catch. An x left in an item that was read whole can only come from a hexadecimal
    // number.
    const double most = LumaraPlotOptionsSet::MaxLevelMagnitude;
    if (hexadecimal || !std::isfinite(value) || std::fabs(value) > most)
        throw KV_Exception(
            "Unrecognized Number List",
            KV_Format("\"{$1}\" is not a level: a level is a decimal number from {$2} to {$3}.", item,
                      KV_ToString(-most), KV_ToString(most)) +
                NumberListExample);
    return value;
}
} // namespace

// Line ends separate levels as commas do, but a blank line (or a final line end) holds no item;
// within a line every item between commas must be a level.
KV_List<double> LumaraPlotOptionsSet::ParseNumberList(const KV_String &text) {
    // "65, 75", a blank line and "85" give 65, 75, 85. Order and repeated levels are kept as
    // written, and text without any item gives an empty list. A throw part way leaves the caller
    // with no partial list.
    KV_List<double> values;
    for (auto line = KV_GetStringLineIterator(text, '\n', 1); line.IsValid(); line.Increment()) {
        if (KV_Strip(line.Value(), Strip_Both, ' ').IsEmpty())
            continue;
        bool first = true;
        for (auto it = KV_GetStringLineIterator(line.Value(), ',', 0); it.IsValid(); first = false) {
            const KV_String item = KV_Strip(it.Value(), Strip_Both, ' ');
            // Moves on after the item is taken but before it is tested: the iterator's validity
            // then tells whether the item was the last of its line, which ThrowEmptyItem needs for
            // its wording.
            it.Increment();
            if (item.IsEmpty())
                ThrowEmptyItem(line.Value(), first, !it.IsValid());
            values.AddToTail(ParseLevelItem(item));
        }
    }
    return values;
}

// Counts only and never throws, so it can be used on text that is still being typed. It does not
// check that an item is a number: "65,,75" counts 2 here, while ParseNumberList refuses it.
int64_t LumaraPlotOptionsSet::CountNumberListItems(const KV_String &text) {
    int64_t count = 0;
    for (auto line = KV_GetStringLineIterator(text, '\n', 1); line.IsValid(); line.Increment()) {
        const KV_String &l = line.Value();
        if (KV_Strip(l, Strip_Both, ' ').IsEmpty())
            continue;
        // An item holds a level when anything but blanks stands between its commas.
        bool filled = false;
        // Runs one step past the last character so that the end of the line closes an item as a
        // comma does; otherwise the 85 of "75, 85" would not be counted. The end is tested before
        // l[k] is read.
        for (int32_t k = 0; k <= l.GetLength(); ++k) {
            if (k == l.GetLength() || l[k] == ',') {
                count += filled;
                filled = false;
            } else if (l[k] != ' ' && l[k] != '\r' && l[k] != '\t') {
                filled = true;
            }
        }
    }
    return count;
}

KV_String LumaraPlotOptionsSet::GetContourAreaTopologyDescription() const {
    static const char *const Overlapping[] = {
        " Note: Since the contour topology is set to \"Overlapping Polygons\", a contour's area ",
        "represents the area of all locations where the grid metric is greater than the ",
        "contour level.  You can change the contour topology.  See the \"Contour Topology\"",
        "section of the \"Contour Plots\" chapter in the Lumara User's Guide for more", "information."};
    static const char *const Adjacent[] = {
        " Note: Since the contour topology is set to \"Adjacent Nested Rings\", a contour's area ",
        "represents the area of all locations where the grid metric is greater than the ",
        "contour level but less than the next higher contour level.  You can change the",
        "contour topology.  See the \"Contour Topology\" section of the \"Contour Plots\"",
        "chapter in the Lumara User's Guide for more information."};
    const char *const *lines = nullptr;
    if (ContourTopology == ContourTopology_OverlappingPolygons)
        lines = Overlapping;
    else if (ContourTopology == ContourTopology_AdjacentNestedRings)
        lines = Adjacent;
    KV_String t;
    if (lines == nullptr) {
        KV_Assert(false, "Lumara_PlotOptionsSet");
        return t;
    }
    // Both tables must have exactly five entries, as the bound is written out here. The later
    // lines are indented by seven spaces, the length of " Note: ", so they line up with the text
    // that follows it in the first line.
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            t += "\n       ";
        t += lines[i];
    }
    return t;
}

// The result is kept until a setter clears ChecksumValid, so code that changes a member without
// going through Set must clear the flag itself. A copied set takes the kept checksum along, which
// still fits because its fields are equal. Although const, the call writes two members, so threads
// sharing one set must not make it at the same time.
KV_UID LumaraPlotOptionsSet::GetChecksum() const {
    if (ChecksumValid)
        return Checksum;
    Checksum = GetFieldList().GetChecksum(*this, KV_FieldChecksum_Full);
    // Set only after the checksum is stored, so an exception while hashing leaves the set marked
    // as not yet hashed.
    ChecksumValid = true;
    return Checksum;
}
