/*
 * Turns the text of markup attributes into calls on the formatting options factory and into size
 * limits. For each attribute, KVFO_ParseStandardOptions strips a possible "local_" prefix, finds
 * the name in a sorted table and runs the handler stored there. The handlers share a few helpers
 * for keywords, colours and distances, and relative values are read against what the factory holds
 * at that moment. The size functions for pictures and table cells bypass the table: they gather
 * their own attributes and read them through KVFO_ProcessSizeAttribute, which rests on the same
 * distance parser.
 */
#include "KVFO_ParseDocument_StandardOptions.h"

#include "KV_Assert.h"
#include "KV_ToString.h"

#include <algorithm>
#include <cstring>

namespace {

using Factory = KVFO_FormattingOptionsFactory;
using Options = KVFO_FormattingOptions;

constexpr char SourceFile[] = "KVFO_ParseDocument_StandardOptions";
// Its length is also the number of characters cut from a prefixed name, so the text can change
// without touching the code that strips it.
const KV_String LocalPrefixText("local_");

// A standard colour is written as this prefix followed by one of the names below, such as
// "standard color - gray text". The blank at the end belongs to the prefix; without it the rest
// would start with a blank and match no name.
const KV_String Name_StandardColor("standard color - ");
const KV_String Name_DefaultBackground("default background");
const KV_String Name_WindowText("window text");
const KV_String Name_WindowBackground("window background");
const KV_String Name_SubtleHighlightedText("subtle highlighted text");
const KV_String Name_SubtleHighlightedBackground("subtle highlighted background");
const KV_String Name_HyperlinkText("hyperlink text");
const KV_String Name_GrayText("gray text");
const KV_String Name_ErrorText("error text");
const KV_String Name_TooltipsText("tooltips text");
const KV_String Name_TooltipsBackground("tooltips background");

constexpr double MillimetresPerPoint = 25.4 / 72;
constexpr double PointsPerMillimetre = 72 / 25.4;
// Limits for line_spacing, a plain factor without a unit. A value of "0" becomes 0.1, and text
// that cannot be read as a number becomes 1.0 before the limits are applied.
constexpr double MinimumLineSpacing = 0.1, MaximumLineSpacing = 1000;
// Both must stay above 0: the table cell code takes a positive result as a given size and anything
// else as a size to be found from the content.
constexpr KVFO_Dist MinSizeValue = 1.0, MaxSizeValue = 9.9e9;

// These are the four white space characters of XML. ParseDistance also uses this test to tell a
// relative sign from the sign of a number.
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Copies by length, not up to a terminating zero, and gives the std::string that the prefix,
// substring and ordering operations here work on.
std::string Std(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// The index of the keyword in the list, or -1.
template <size_t N> int32_t KeywordIndex(const KV_String &value, const char *const (&keywords)[N]) {
    // N is deduced from the array, so a keyword added to a list is found without changing a count.
    // The first match wins.
    for (size_t i = 0; i < N; ++i)
        if (value == keywords[i])
            return int32_t(i);
    return -1;
}

// A keyword outside its set is reported and leaves the option as it was.
template <class Enum, size_t N>
void SetKeyword(const KV_String &value, const char *const (&keywords)[N], bool inherit, Factory &f,
                void (Factory::*setter)(Enum, bool)) {
    // The position in the list becomes the enumerator, so each list must follow the order of its
    // enum, counting from 0. Inserting a keyword in the middle shifts the meaning of those after
    // it.
    const int32_t index = KeywordIndex(value, keywords);
    if (index < 0) {
        KV_AssertText(false, "false", SourceFile);
        return;
    }
    (f.*setter)(Enum(index), inherit);
}

// Used for both block_justification and justification. Its first three entries agree with the line
// list below, so one "center" gives index 1 in both.
const char *const JustificationKeywords[] = {"left", "center", "right"};
const char *const LineJustificationKeywords[] = {"left", "center", "right", "full"};
const char *const VerticalJustificationKeywords[] = {"top", "center", "bottom"};
const char *const BlockBreakKeywords[] = {"as_needed", "never", "column", "page", "evenpage", "oddpage"};
const char *const BackgroundColorModeKeywords[] = {"opaque", "page_transparent", "all_transparent"};
const char *const LineVerticalAlignmentKeywords[] = {"normal", "superscript", "subscript"};
const char *const WordBreakKeywords[] = {"as_needed", "never", "always"};
// Parallel to the typeface list that follows: the index found here selects the typeface there, so
// "monospace" at index 3 gives "Courier New". The two lists must keep the same length and order.
const char *const FontFamilyKeywords[] = {"serif", "sansserif", "title", "monospace"};
const char *const FontFamilyTypefaces[] = {"Times New Roman", "Arial", "Verdana", "Courier New"};

// Tries the forms in turn: empty text keeps the current colour, then comes the standard colour
// prefix, then "#" with six hexadecimal digits, and what is left is looked up as a colour name.
// The stylesheet is consulted just for the standard colours.
KVR_Color ParseColor(const KV_String &value, KVR_Color current, const KVFO_Stylesheet &stylesheet) {
    if (value.IsEmpty())
        return current;
    const std::string text = Std(value);
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test that does not scan the rest of the text.
    if (text.rfind(Std(Name_StandardColor), 0) == 0) {
        const std::string ending = text.substr(Name_StandardColor.GetLength());
        // The entries refer to the strings above instead of copying them, which holds because
        // those strings outlive each call.
        const struct {
            const KV_String &Name;
            KVFO_Stylesheet::StandardColorType Which;
        } named[] = {
            {Name_DefaultBackground, KVFO_Stylesheet::DefaultBackground},
            {Name_WindowText, KVFO_Stylesheet::WindowText},
            {Name_WindowBackground, KVFO_Stylesheet::WindowBackground},
            {Name_SubtleHighlightedText, KVFO_Stylesheet::SubtleHighlightedText},
            {Name_SubtleHighlightedBackground, KVFO_Stylesheet::SubtleHighlightedBackground},
            {Name_HyperlinkText, KVFO_Stylesheet::HyperlinkText},
            {Name_GrayText, KVFO_Stylesheet::GrayText},
            {Name_ErrorText, KVFO_Stylesheet::ErrorText},
            {Name_TooltipsText, KVFO_Stylesheet::TooltipsText},
            {Name_TooltipsBackground, KVFO_Stylesheet::TooltipsBackground},
        };
        for (const auto &n : named)
            if (ending == Std(n.Name))
                return stylesheet.GetStandardColor(n.Which);
        // A name that is not in the list, or nothing after the prefix, gives the default text
        // colour and not the current one.
        return stylesheet.GetStandardColor(KVFO_Stylesheet::DefaultText);
    }
    // The length is tested first, so the three pairs read below lie inside the text. A "#" text of
    // another length falls through to the name lookup.
    if (text.size() == 7 && text[0] == '#') {
        int32_t channels[3];
        for (int i = 0; i < 3; ++i) {
            bool failed = false;
            // The pairs start at offsets 1, 3 and 5: "#ff8000" is read as ff, 80 and 00, giving
            // 255, 128 and 0. One unreadable pair discards the colour as a whole, so no half-read
            // colour is returned.
            channels[i] = KV_StringSubs::StringToInt32(text.data() + 1 + 2 * i, 2, failed, 16);
            if (failed)
                return current;
        }
        return KVR_Color(uint8_t(channels[0]), uint8_t(channels[1]), uint8_t(channels[2]));
    }
    return KVR_GetColorByName(value, KVR_Black);
}

// Reads a distance against the base, then hands the one result to every setter in order.
template <class... Setters>
void SetDistance(const KV_String &value, KVFO_Dist base, bool inherit, Factory &f, Setters... setters) {
    // The value is parsed once, before the first setter runs. Parsing it again for each setter
    // would let a relative value build on a side already changed. For cell_margin the base is the
    // left margin: with 2 mm on the left, "+ 1 mm" sets all four sides to 3 mm, whatever the
    // others were.
    const KVFO_Dist d = KVFO_ParseDistance(value, base, 0);
    (..., (f.*setters)(d, inherit));
}

// Works like SetDistance: one colour is determined first and then handed to each setter, with the
// base serving as the result for empty or unreadable text.
template <class... Setters>
void SetColor(const KV_String &value, KVR_Color base, bool inherit, Factory &f, Setters... setters) {
    const KVR_Color c = ParseColor(value, base, f.GetStylesheet());
    (..., (f.*setters)(c, inherit));
}

// Anything but exactly "true" counts as false, and a misspelt value is not reported.
bool IsTrue(const KV_String &value) {
    return value == "true";
}

// Differs from SetKeyword in that an unknown keyword is not reported and the setter still runs,
// with the current value and the inherit flag of this attribute.
Options::BlockBreakType ParseBlockBreakType(const KV_String &value, Options::BlockBreakType current) {
    const int32_t index = KeywordIndex(value, BlockBreakKeywords);
    return index < 0 ? current : Options::BlockBreakType(index);
}

using HandlerType = void (*)(const KV_String &, bool, Factory &);

// One row of the routing table. The handler is a plain function pointer, so a handler cannot
// capture anything and gets all it needs through its three arguments.
struct RouteStruct {
    const char *Name;
    HandlerType Handler;
};

// Builds a row whose name is the first argument turned into text, so the attribute name is written
// once. The body becomes a lambda without captures, which converts to HandlerType. Braces do not
// shield commas from the preprocessor: a comma in a body must stand inside parentheses, or it
// would split the macro argument.
#define KVFO_ROUTE(name, body)                                                                               \
    {                                                                                                        \
#name, [](const KV_String &v, bool inherit, Factory &f) { body; }                                    \
    }

// Sorted by name in byte order, for the binary search.
const RouteStruct T[] = {
    KVFO_ROUTE(background_color,
               SetColor(v, f.GetBackgroundColor(), inherit, f, &Factory::SetBackgroundColor)),
    KVFO_ROUTE(background_color_mode,
               SetKeyword(v, BackgroundColorModeKeywords, inherit, f, &Factory::SetBackgroundColorMode)),
    KVFO_ROUTE(block_break_after,
               f.SetBlockBreakAfter(ParseBlockBreakType(v, f.GetBlockBreakAfter()), inherit)),
    KVFO_ROUTE(block_break_before,
               f.SetBlockBreakBefore(ParseBlockBreakType(v, f.GetBlockBreakBefore()), inherit)),
    KVFO_ROUTE(block_justification,
               SetKeyword(v, JustificationKeywords, inherit, f, &Factory::SetBlockJustification)),
    KVFO_ROUTE(block_keep_together, f.SetBlockKeepTogether(IsTrue(v), inherit)),
    KVFO_ROUTE(block_left_indent,
               SetDistance(v, f.GetBlockLeftIndent(), inherit, f, &Factory::SetBlockLeftIndent)),
    KVFO_ROUTE(block_right_indent,
               SetDistance(v, f.GetBlockRightIndent(), inherit, f, &Factory::SetBlockRightIndent)),
    KVFO_ROUTE(block_space_after,
               SetDistance(v, f.GetBlockSpaceAfter(), inherit, f, &Factory::SetBlockSpaceAfter)),
    KVFO_ROUTE(block_space_before,
               SetDistance(v, f.GetBlockSpaceBefore(), inherit, f, &Factory::SetBlockSpaceBefore)),
    KVFO_ROUTE(block_vertical_justification, SetKeyword(v, VerticalJustificationKeywords, inherit, f,
                                                        &Factory::SetBlockVerticalJustification)),
    KVFO_ROUTE(cell_border_color,
               SetColor(v, f.GetCellLeftBorderColor(), inherit, f, &Factory::SetCellLeftBorderColor,
                        &Factory::SetCellRightBorderColor, &Factory::SetCellTopBorderColor,
                        &Factory::SetCellBottomBorderColor)),
    KVFO_ROUTE(cell_border_thickness,
               SetDistance(v, f.GetCellLeftBorderThickness(), inherit, f,
                           &Factory::SetCellLeftBorderThickness, &Factory::SetCellRightBorderThickness,
                           &Factory::SetCellTopBorderThickness, &Factory::SetCellBottomBorderThickness)),
    KVFO_ROUTE(cell_bottom_border_color,
               SetColor(v, f.GetCellBottomBorderColor(), inherit, f, &Factory::SetCellBottomBorderColor)),
    KVFO_ROUTE(cell_bottom_border_thickness, SetDistance(v, f.GetCellBottomBorderThickness(), inherit, f,
                                                         &Factory::SetCellBottomBorderThickness)),
    KVFO_ROUTE(cell_bottom_margin,
               SetDistance(v, f.GetCellBottomMargin(), inherit, f, &Factory::SetCellBottomMargin)),
    KVFO_ROUTE(cell_horizontal_border_color,
               SetColor(v, f.GetCellLeftBorderColor(), inherit, f, &Factory::SetCellLeftBorderColor,
                        &Factory::SetCellRightBorderColor)),
    KVFO_ROUTE(cell_horizontal_border_thickness,
               SetDistance(v, f.GetCellLeftBorderThickness(), inherit, f,
                           &Factory::SetCellLeftBorderThickness, &Factory::SetCellRightBorderThickness)),
    KVFO_ROUTE(cell_horizontal_margin,
               SetDistance(v, f.GetCellLeftMargin(), inherit, f, &Factory::SetCellLeftMargin,
                           &Factory::SetCellRightMargin)),
    KVFO_ROUTE(cell_left_border_color,
               SetColor(v, f.GetCellLeftBorderColor(), inherit, f, &Factory::SetCellLeftBorderColor)),
    KVFO_ROUTE(cell_left_border_thickness, SetDistance(v, f.GetCellLeftBorderThickness(), inherit, f,
                                                       &Factory::SetCellLeftBorderThickness)),
    KVFO_ROUTE(cell_left_margin,
               SetDistance(v, f.GetCellLeftMargin(), inherit, f, &Factory::SetCellLeftMargin)),
    KVFO_ROUTE(cell_margin, SetDistance(v, f.GetCellLeftMargin(), inherit, f, &Factory::SetCellLeftMargin,
                                        &Factory::SetCellRightMargin, &Factory::SetCellTopMargin,
                                        &Factory::SetCellBottomMargin)),
    KVFO_ROUTE(cell_right_border_color,
               SetColor(v, f.GetCellRightBorderColor(), inherit, f, &Factory::SetCellRightBorderColor)),
    KVFO_ROUTE(cell_right_border_thickness, SetDistance(v, f.GetCellRightBorderThickness(), inherit, f,
                                                        &Factory::SetCellRightBorderThickness)),
    KVFO_ROUTE(cell_right_margin,
               SetDistance(v, f.GetCellRightMargin(), inherit, f, &Factory::SetCellRightMargin)),
    KVFO_ROUTE(cell_top_border_color,
               SetColor(v, f.GetCellTopBorderColor(), inherit, f, &Factory::SetCellTopBorderColor)),
    KVFO_ROUTE(cell_top_border_thickness, SetDistance(v, f.GetCellTopBorderThickness(), inherit, f,
                                                      &Factory::SetCellTopBorderThickness)),
    KVFO_ROUTE(cell_top_margin, SetDistance(v, f.GetCellTopMargin(), inherit, f, &Factory::SetCellTopMargin)),
    KVFO_ROUTE(cell_vertical_border_color,
               SetColor(v, f.GetCellTopBorderColor(), inherit, f, &Factory::SetCellTopBorderColor,
                        &Factory::SetCellBottomBorderColor)),
    KVFO_ROUTE(cell_vertical_border_thickness,
               SetDistance(v, f.GetCellTopBorderThickness(), inherit, f, &Factory::SetCellTopBorderThickness,
                           &Factory::SetCellBottomBorderThickness)),
    KVFO_ROUTE(cell_vertical_margin, SetDistance(v, f.GetCellTopMargin(), inherit, f,
                                                 &Factory::SetCellTopMargin, &Factory::SetCellBottomMargin)),
    KVFO_ROUTE(font_family,
               {
                   const int32_t index = KeywordIndex(v, FontFamilyKeywords);
                   if (index < 0)
                       KV_AssertText(false, "false", SourceFile);
                   else
                       f.SetFontTypeface(FontFamilyTypefaces[index], inherit);
               }),
    KVFO_ROUTE(font_height,
               {
                   const double base = f.GetFontHeightInPoints() * MillimetresPerPoint;
                   f.SetFontHeightInPoints(KVFO_ParseDistance(v, base, 0) * PointsPerMillimetre, inherit);
               }),
    KVFO_ROUTE(font_italic, f.SetFontItalic(IsTrue(v), inherit)),
    KVFO_ROUTE(font_typeface, f.SetFontTypeface(v, inherit)),
    KVFO_ROUTE(font_underline, f.SetUnderlineStyle(IsTrue(v) ? Options::UnderlineStyleType::Single
                                                             : Options::UnderlineStyleType::None,
                                                   inherit)),
    KVFO_ROUTE(font_weight, f.SetFontWeight(v == "bold" ? 700 : 400, inherit)),
    KVFO_ROUTE(hyperlink_text_color,
               {
                   if (f.DestinationCanSupportHyperlinks())
                       SetColor(v, f.GetTextColor(), inherit, f, &Factory::SetTextColor);
               }),
    KVFO_ROUTE(id, (void)inherit; f.AddId(v)),
    KVFO_ROUTE(justification,
               {
                   // "full" is a line justification only: the block part reports it.
                   SetKeyword(v, JustificationKeywords, inherit, f, &Factory::SetBlockJustification);
                   SetKeyword(v, LineJustificationKeywords, inherit, f, &Factory::SetLineJustification);
               }),
    KVFO_ROUTE(line_first_indent,
               SetDistance(v, f.GetLineFirstIndent(), inherit, f, &Factory::SetLineFirstIndent)),
    KVFO_ROUTE(line_justification,
               SetKeyword(v, LineJustificationKeywords, inherit, f, &Factory::SetLineJustification)),
    KVFO_ROUTE(line_preformatted, f.SetLinePreformatted(IsTrue(v), inherit)),
    KVFO_ROUTE(line_spacing,
               {
                   bool failed = false;
                   double spacing = KV_StringSubs::StringToDouble(v, failed);
                   if (failed)
                       spacing = 1.0;
                   f.SetLineSpacing(std::clamp(spacing, MinimumLineSpacing, MaximumLineSpacing), inherit);
               }),
    KVFO_ROUTE(line_subsequent_indent,
               SetDistance(v, f.GetLineSubsequentIndent(), inherit, f, &Factory::SetLineSubsequentIndent)),
    KVFO_ROUTE(line_vertical_alignment,
               SetKeyword(v, LineVerticalAlignmentKeywords, inherit, f, &Factory::SetLineVerticalAlignment)),
    KVFO_ROUTE(link_target, f.SetLinkTarget(v, inherit)),
    KVFO_ROUTE(text_color, SetColor(v, f.GetTextColor(), inherit, f, &Factory::SetTextColor)),
    KVFO_ROUTE(vertical_justification, SetKeyword(v, VerticalJustificationKeywords, inherit, f,
                                                  &Factory::SetBlockVerticalJustification)),
    KVFO_ROUTE(word_break_after, SetKeyword(v, WordBreakKeywords, inherit, f, &Factory::SetWordBreakAfter)),
};

#undef KVFO_ROUTE

constexpr int32_t NumRoutes = int32_t(sizeof T / sizeof T[0]);

// The strict comparison rejects duplicates as well as wrong order, since either would leave the
// binary search with a row it may not find. The result exists so that the check can initialize a
// static variable.
bool InitializeRouteTable() {
    for (int32_t j = 1; j < NumRoutes; ++j)
        KV_AssertText(std::strcmp(T[j - 1].Name, T[j].Name) < 0, "T [j-1].Name < T [j].Name", SourceFile);
    return true;
}

// Returns the row with exactly this name, or null for a name that is not a standard attribute.
const RouteStruct *FindRoute(const KV_String &name) {
    const std::string key = Std(name);
    // Names outside the table's range are turned away here, so that the loop can start from
    // T[0].Name <= key.
    if (key < T[0].Name || key > T[NumRoutes - 1].Name)
        return nullptr;
    int32_t low = 0, high = NumRoutes;
    // The loop keeps T[low].Name <= key, with the row at high either past the end or above the
    // key. It stops when the two are neighbours, so low is the one row that can match. A name such
    // as "color" ends on cell_vertical_margin, and the final comparison turns that into null.
    while (high - low != 1) {
        const int32_t middle = (low + high) / 2;
        if (T[middle].Name <= key)
            low = middle;
        else
            high = middle;
    }
    return key == T[low].Name ? &T[low] : nullptr;
}

} // namespace

void KVFO_ParseStandardOptions(const KVXML_Node_Element *element, KVFO_FormattingOptionsFactory &factory) {
    // The static makes the check of the table order run once, at the first call, before any lookup
    // relies on it.
    static const bool checked = InitializeRouteTable();
    (void)checked;
    const KVXML_ReadOnlyNodeSequence attributes = element->GetAttributeNodes();
    for (int32_t i = 0; i < attributes.GetNumNodes(); ++i) {
        // Attributes are applied as they come, so a later one can override an earlier one, as when
        // cell_left_margin follows cell_margin.
        KV_String name = attributes[i]->GetLocalName();
        bool inherit = true;
        if (name.BeginsWith(LocalPrefixText)) {
            // "local_text_color" is looked up as "text_color" with inherit off, so each route
            // covers both spellings and needs no row of its own. A bare "local_" leaves an empty
            // name, which matches no route.
            name = KV_String(name.GetCharPtr() + LocalPrefixText.GetLength(),
                             name.GetLength() - LocalPrefixText.GetLength());
            inherit = false;
        }
        // An attribute without a route is passed over silently, which lets elements carry
        // attributes that other code reads.
        if (const RouteStruct *route = FindRoute(name))
            route->Handler(attributes[i]->GetStringValue(), inherit, factory);
    }
}

// Reads, in order, an optional relative sign, a number and a unit; white space between number and
// unit is optional. Each failure returns the base, so a caller cannot tell unreadable text from a
// value equal to the base.
double KVFO_ParseDistance(const KV_String &value, double base, uint32_t flags) {
    const char *p = value.GetCharPtr();
    const char *const end = p + value.GetLength();
    while (p < end && IsWhiteSpace(*p))
        ++p;
    // A number and a unit take at least two characters. The test also makes reading p[0] and p[1]
    // below valid.
    if (end - p < 2)
        return base;
    int sign = 0;
    // A sign is relative when white space follows it: with a base of 5, "- 2 mm" gives 3. In "-2
    // mm" the sign stays part of the number and the distance is absolute.
    if (!(flags & KVFO_ParseDistance_NoRelative) && (p[0] == '+' || p[0] == '-') && IsWhiteSpace(p[1])) {
        sign = p[0] == '+' ? 1 : -1;
        p += 2;
    }
    while (p < end && IsWhiteSpace(*p))
        ++p;
    const char *const numberStart = p;
    // Collects the characters a number may contain, exponent included, without checking their
    // order; the conversion below decides whether they form a number.
    while (p < end && (std::isdigit(static_cast<unsigned char>(*p)) || std::strchr(".+-eE", *p)))
        ++p;
    if (p == numberStart)
        return base;
    bool failed = false;
    const double number = KV_StringSubs::StringToDouble(numberStart, int32_t(p - numberStart), failed);
    if (failed)
        return base;
    while (p < end && IsWhiteSpace(*p))
        ++p;
    const char *const unitStart = p;
    // The unit runs to the next white space, and text after it is ignored: "10 mm wide" is 10 mm.
    // A number without a unit, such as "10", gives the base.
    while (p < end && !IsWhiteSpace(*p))
        ++p;
    const std::string unit(unitStart, p);
    if (unit.empty())
        return base;
    // With a base of 20, "50 %" gives 10, while "+ 10 %" gives 22 and "- 10 %" gives 18.
    if (unit == "%")
        return sign == 0 ? base * number / 100 : base * (1 + sign * number / 100);
    // Factors to millimetres, so "2 cm" is 20 and "72 pt" is 25.4. Units are matched exactly, and
    // one that is not listed gives the base.
    const struct {
        const char *Unit;
        double Millimetres;
    } units[] = {{"mm", 1}, {"cm", 10}, {"in", 25.4}, {"pt", MillimetresPerPoint}};
    for (const auto &u : units)
        if (unit == u.Unit)
            return sign == 0 ? number * u.Millimetres : base + sign * number * u.Millimetres;
    return base;
}

KVFO_Dist KVFO_ProcessSizeAttribute(const KV_String &value, KVFO_Dist defaultSize) {
    if (value == "min")
        return MinSizeValue;
    if (value == "max")
        return MaxSizeValue;
    // The flag rules out sizes relative to the default through a spaced sign, but a percentage
    // still refers to it: "50 %" of a default of 40 is 20.
    return KVFO_ParseDistance(value, defaultSize, KVFO_ParseDistance_NoRelative);
}

KVFO_BoxSizeType KVFO_ParseBoxSizeAttributes(const KVXML_Node *element, KVFO_Point defaultMinSize,
                                             KVFO_Point defaultMaxSize) {
    KV_AssertText(defaultMinSize.x > 0, "DefaultMinSize.X > 0", SourceFile);
    KV_AssertText(defaultMinSize.y > 0, "DefaultMinSize.Y > 0", SourceFile);
    // A maximum whose x is not positive stands for no maximum of its own; both coordinates are
    // then taken from the minimum, and the default size is fixed.
    if (defaultMaxSize.x <= 0)
        defaultMaxSize = defaultMinSize;
    KV_AssertText(defaultMinSize.x <= defaultMaxSize.x, "DefaultMinSize.X <= DefaultMaxSize.X", SourceFile);
    KV_AssertText(defaultMinSize.y <= defaultMaxSize.y, "DefaultMinSize.Y <= DefaultMaxSize.Y", SourceFile);
    KV_String minWidth, maxWidth, minHeight, maxHeight;
    const KVXML_ReadOnlyNodeSequence attributes = element->GetAttributeNodes();
    for (int32_t i = 0; i < attributes.GetNumNodes(); ++i) {
        const KV_String name = attributes[i]->GetLocalName(), value = attributes[i]->GetStringValue();
        // "width" fills both limits, so attribute order matters: a min_width after it replaces the
        // lower limit, while one before it is overwritten.
        if (name == "width")
            minWidth = maxWidth = value;
        else if (name == "height")
            minHeight = maxHeight = value;
        else if (name == "min_width")
            minWidth = value;
        else if (name == "max_width")
            maxWidth = value;
        else if (name == "min_height")
            minHeight = value;
        else if (name == "max_height")
            maxHeight = value;
    }
    // A single limit serves for both ends, so min_width="50 mm" alone fixes the width at 50 mm.
    // Afterwards both texts are empty or both are set, which is why testing the minimum is enough
    // below.
    const auto fill = [](KV_String &a, KV_String &b) {
        if (a.IsEmpty())
            a = b;
        else if (b.IsEmpty())
            b = a;
    };
    fill(minWidth, maxWidth);
    fill(minHeight, maxHeight);
    KVFO_BoxSizeType size;
    if (minWidth.IsEmpty()) {
        size.MinSize = defaultMinSize;
        size.MaxSize = defaultMaxSize;
    } else {
        size.MinSize = KVFO_Point(KVFO_ProcessSizeAttribute(minWidth, defaultMinSize.x), 0);
        // Each end is read against its own default: with defaults of 20 and 40, a width of "50 %"
        // gives limits of 10 and 20.
        size.MaxSize = KVFO_Point(KVFO_ProcessSizeAttribute(maxWidth, defaultMaxSize.x), 0);
        // Without a height, both y values stay 0 and the proportions of the default size are
        // handed over instead: 40 by 20 gives an AspectRatio of 2. The division relies on the
        // positive y demanded at the top.
        if (!minHeight.IsEmpty()) {
            size.MinSize.y = KVFO_ProcessSizeAttribute(minHeight, defaultMinSize.y);
            size.MaxSize.y = KVFO_ProcessSizeAttribute(maxHeight, defaultMaxSize.y);
        } else
            size.AspectRatio = defaultMinSize.x / defaultMinSize.y;
    }
    // Limits given the wrong way round are exchanged, so 50 mm to 20 mm becomes 20 mm to 50 mm and
    // callers get MinSize no larger than MaxSize.
    if (size.MinSize.x > size.MaxSize.x)
        std::swap(size.MinSize.x, size.MaxSize.x);
    if (size.MinSize.y > size.MaxSize.y)
        std::swap(size.MinSize.y, size.MaxSize.y);
    return size;
}

namespace {

using CellSize = KVFO_Block_Table_CellSizeType;

// Handles one direction; the caller passes the attribute names and the output fields for width and
// then for height. The three texts are collected before they are combined, so unlike the picture
// sizes the result does not depend on attribute order.
void ParseSingleDirectionTableCellSizeAttributes(const KVXML_Node *element, const char *sizeName,
                                                 const char *minName, const char *maxName, KVFO_Dist &minimum,
                                                 KVFO_Dist &maximum, CellSize::MethodType &minMethod,
                                                 CellSize::MethodType &maxMethod) {
    KV_String size, minText, maxText;
    const KVXML_ReadOnlyNodeSequence attributes = element->GetAttributeNodes();
    for (int32_t i = 0; i < attributes.GetNumNodes(); ++i) {
        const KV_String name = attributes[i]->GetLocalName();
        if (name == sizeName)
            size = attributes[i]->GetStringValue();
        else if (name == minName)
            minText = attributes[i]->GetStringValue();
        else if (name == maxName)
            maxText = attributes[i]->GetStringValue();
    }
    // "any" gives 1 mm to 9.9e9 mm with both limits counted as given. This form and "above "
    // replace what min and max attributes said.
    if (size == "any") {
        minText = "min";
        maxText = "max";
    } else if (size.BeginsWith("above ")) {
        maxText = "max";
        // 6 is the length of "above ". From "above 20 mm" the rest, "20 mm", becomes the minimum,
        // while the maximum is the largest size.
        size = KV_String(size.GetCharPtr() + 6, size.GetLength() - 6);
        minText = size;
    }
    // The plain size fills just the limits that have no text of their own. With a minimum alone,
    // the maximum stays empty and is left to the content.
    if (minText.IsEmpty())
        minText = size;
    if (maxText.IsEmpty())
        maxText = size;
    // The default of -1 marks a missing or unreadable size. A percentage has no real size to refer
    // to here: "50 %" gives -0.5, which the tests below also leave to the content.
    minimum = KVFO_ProcessSizeAttribute(minText, -1);
    maximum = KVFO_ProcessSizeAttribute(maxText, -1);
    minMethod = minimum > 0 ? CellSize::Method_Given : CellSize::Method_FromContent;
    maxMethod = maximum > 0 ? CellSize::Method_Given : CellSize::Method_FromContent;
}

} // namespace

KVFO_Block_Table_CellSizeType KVFO_ParseTableCellSizeAttributes(const KVXML_Node *element) {
    CellSize s;
    ParseSingleDirectionTableCellSizeAttributes(element, "width", "min_width", "max_width", s.MinWidth,
                                                s.MaxWidth, s.MinWidthMethod, s.MaxWidthMethod);
    ParseSingleDirectionTableCellSizeAttributes(element, "height", "min_height", "max_height", s.MinHeight,
                                                s.MaxHeight, s.MinHeightMethod, s.MaxHeightMethod);
    return s;
}
