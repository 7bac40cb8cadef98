// The plot options as keys of a registry folder: what SaveTo writes, and what LoadFrom reads back,
// with a default for every missing key and the conversions of the keys older plot files hold. A
// plot file's reader (Lumara_PlotFile.cpp) refuses a file missing a key other than those older
// files lack, listed here; a choice outside its list is refused as it is read.

#include "KVFORM_FormFile.h"
#include "KVGIS_FieldKinds.h"
#include "KVLOW_StdLib.h"
#include "KVPIC_FieldKinds.h"
#include "KVPIC_SymbolStorage.h"
#include "KVR_FieldKinds.h"
#include "KV_Exception.h"
#include "KV_FieldList.h"
#include "KV_Format.h"
#include "KV_RegistryReadBack.h"
#include "KV_RegistrySequence.h"
#include "KV_SequenceNameGenerator.h"
#include "Lumara_PlotOptionsSet.h"
#include "TESSAM_PlotOptionKeys.h"

#include <optional>

namespace {

using Set = LumaraPlotOptionsSet;
using StyleType = Set::ContourStyleType;
using LevelType = Set::ContourLevels_ManualExact_LevelType;

// A stored value the plot cannot use; the plot file's reader adds the file.
[[noreturn]] void ThrowDamagedKey(const char *key, const KV_String &value, const KV_String &expected) {
    // The three texts are put into one sentence: "NumRules" with a count of 40 in a folder of 12
    // keys reads 'The key "NumRules" holds the value 40, which it cannot take: the rule folder
    // holds 12 keys.' So the expected part is passed without a capital and without a full stop.
    throw KV_Exception("Damaged plot",
                       KV_Format("The key \"{$1}\" holds the value {$2}, which it cannot take: {$3}.", key,
                                 value, expected));
}

// A number of a contour style or an annotation rule that its page limits.
double StoredLimitedNumber(const KV_RegistryFolder *f, const KV_String &key, double def,
                           Set::ValueLimits limits) {
    // The default goes through the same test as a stored number, so a default given here must
    // itself lie within the limits, or a folder without the key would be refused.
    const double value = KV_GetDouble(f, key, def);
    // The test is written as "not inside" rather than "below or above" because comparisons with
    // NaN are false: a stored NaN fails both comparisons and is refused, where a plain "less than
    // or greater than" test would let it through.
    if (!(value >= limits.Lowest && value <= limits.Highest)) {
        // The key is noted before the throw, since nothing after ThrowDamagedKey runs. The note
        // needs the folder, which the exception's text does not carry.
        KV_NoteUnreadableRegistryValue(f, key);
        ThrowDamagedKey(key.GetCharPtr(), KV_FieldNumberText(value),
                        "the value must be between " + KV_FieldNumberText(limits.Lowest) + " and " +
                            KV_FieldNumberText(limits.Highest));
    }
    return value;
}

// Builds the key of one entry: Numbered("Rules_Show_", 3) gives "Rules_Show_3". The rule lists
// number from 1 and the older "Item" lists from 0, so the caller chooses the base.
KV_String Numbered(const char *prefix, int32_t n) {
    KV_String key(prefix);
    key += KV_Format("{$1}", n);
    return key;
}

// The folder under the key when the key holds one; a key of another kind counts as missing.
const KV_RegistryFolder *SubFolder(const KV_RegistryFolder *folder, const KV_String &key) {
    // The kind is tested before the folder is fetched, so a caller gets a null pointer to test
    // instead of asking for a folder that is not there. The loaders below use that null to fall
    // back to another stored form or to the default.
    return folder->IsFolder(key) ? folder->GetExistingFolder(key) : nullptr;
}

// Writes one level into its own folder. It is handed to KV_SetSequence as the writer of an
// element, so its key names must stay the same as those GetContourLevels_ManualExact_Level reads,
// or a saved level would come back as its default.
void SetContourLevels_ManualExact_Level(KV_RegistryFolder *folder, const KV_String &key,
                                        const LevelType &level) {
    KV_RegistryFolder *f = folder->GetFolder(key);
    KV_SetString(f, "Levels", level.Levels);
    KV_SetNamedUID(f, "StyleID", level.StyleID);
}

// Reads one level for both stored forms, the numbered folder and the sequence. Without a folder
// under the key the whole default comes back; with one, a missing "Levels" or "StyleID" takes just
// that member from the default.
LevelType GetContourLevels_ManualExact_Level(const KV_RegistryFolder *folder, const KV_String &key,
                                             const LevelType &def) {
    const KV_RegistryFolder *f = SubFolder(folder, key);
    if (f == nullptr)
        return def;
    // The braces fill the members by position, text first and style ID second, as the older files'
    // conversion in LoadExactLevels does too; a changed member order must be followed in both
    // places.
    return {KV_GetString(f, "Levels", def.Levels), KV_GetNamedUID(f, "StyleID", def.StyleID)};
}

// Writes one style into its own folder, as the element writer of the style sequence. A new style
// member needs a key here, a matching read in GetContourStyle and a place in HashContourStyles; if
// the read is left out, the member is lost on the next load without any error.
void SetContourStyle(KV_RegistryFolder *folder, const KV_String &key, const StyleType &s) {
    KV_RegistryFolder *f = folder->GetFolder(key);
    KV_SetNamedUID(f, "ID", s.ID);
    KV_SetBool(f, "DrawOutline", s.DrawOutline);
    KVR_SetColor(f, "Color", s.Color);
    KV_SetDouble(f, "WidthInMillimeters", s.WidthInMillimeters);
    KVPIC_SetDashLinePattern(f, "DashLinePattern", s.DashLinePattern);
    KV_SetString(f, "Label", s.Label);
    KVR_SetAbstractFont(f, "LabelFont", s.LabelFont);
    KV_SetBool(f, "FillContour", s.FillContour);
    KVR_SetColor(f, "FillColor", s.FillColor);
    KV_SetDouble(f, "FillOpacity", s.FillOpacity);
    KV_SetString(f, "ContourLineLayerName", s.ContourLineLayerName);
    KV_SetString(f, "ContourLabelsLayerName", s.ContourLabelsLayerName);
}

KV_String WithoutLevelSymbol(KV_String name) {
    // The search starts again from 0 after each removal, so a symbol that the removal itself joins
    // is found as well: "{lev{Level}el}" becomes "{level}" and then "". The 7 is the length of
    // "{level}", and each pass shortens the name by that much, so the loop ends once Index answers
    // a negative number.
    for (int32_t at; (at = name.Index("{level}", 0, KV_String::CaseCompare_Ignore)) >= 0;)
        name.Replace(at, 7, "");
    return name;
}

// A style read from a folder loses "{Level}" from its layer names: the exports append the level
// to the layer names themselves.
StyleType GetContourStyle(const KV_RegistryFolder *folder, const KV_String &key, const StyleType &def) {
    const KV_RegistryFolder *f = SubFolder(folder, key);
    // This way out returns the default untouched, with its layer names as they are. The names are
    // stripped below when a folder exists, and there a default name used for a missing key is
    // stripped along with the stored ones.
    if (f == nullptr)
        return def;
    // From here on each member is read with the default's member as its fallback, so a folder with
    // some keys missing gives a mix of stored and default values.
    StyleType s;
    s.ID = KV_GetNamedUID(f, "ID", def.ID);
    s.DrawOutline = KV_GetBool(f, "DrawOutline", def.DrawOutline);
    s.Color = KVR_GetColor(f, "Color", def.Color);
    // Width and opacity are the two style members with limits. A number outside them ends the
    // loading with an exception instead of being moved to the nearest limit.
    s.WidthInMillimeters =
        StoredLimitedNumber(f, "WidthInMillimeters", def.WidthInMillimeters, Set::LineWidthLimits);
    s.DashLinePattern = KVPIC_GetDashLinePattern(f, "DashLinePattern", def.DashLinePattern);
    s.Label = KV_GetString(f, "Label", def.Label);
    s.LabelFont = KVR_GetAbstractFont(f, "LabelFont", def.LabelFont);
    s.FillContour = KV_GetBool(f, "FillContour", def.FillContour);
    s.FillColor = KVR_GetColor(f, "FillColor", def.FillColor);
    // The opacity is checked even when FillContour is false, so a style with its fill switched off
    // cannot carry a number that would matter once the fill is switched on.
    s.FillOpacity = StoredLimitedNumber(f, "FillOpacity", def.FillOpacity, Set::OpacityLimits);
    s.ContourLineLayerName =
        WithoutLevelSymbol(KV_GetString(f, "ContourLineLayerName", def.ContourLineLayerName));
    s.ContourLabelsLayerName =
        WithoutLevelSymbol(KV_GetString(f, "ContourLabelsLayerName", def.ContourLabelsLayerName));
    return s;
}

// A rule list is stored as "NumRules" and each rule's keys numbered from 1, each rule beginning
// with the filters and the show switch that every kind of rule has; the kind's own keys follow.
template <class List, class SaveOwnKeys>
void SaveRuleList(KV_RegistryFolder *f, const List &rules, SaveOwnKeys saveOwnKeys) {
    // The list is walked twice: the first pass finds the count for "NumRules", and n then starts
    // again from 0 so that the second pass numbers the rules from 1. For two rules the folder gets
    // NumRules = 2 and keys ending in _1 and _2.
    int32_t n = 0;
    for (auto *l = rules.GetHead(); l; l = l->Next)
        ++n;
    KV_SetInt32(f, "NumRules", n);
    n = 0;
    for (auto *l = rules.GetHead(); l; l = l->Next) {
        const auto &r = l->Value;
        ++n;
        KV_SetString(f, Numbered("Rules_CategoryFilter_", n), r.CategoryFilter);
        KV_SetString(f, Numbered("Rules_NameFilter_", n), r.NameFilter);
        KV_SetBool(f, Numbered("Rules_Show_", n), r.Show);
        // The callback gets the same number n as the common keys above, which is what ties a
        // rule's own keys to its filters when the list is read back.
        saveOwnKeys(r, n);
    }
}

// The counterpart of SaveRuleList. List and Rule have to be named by the caller, since neither can
// be deduced from the arguments. Keys numbered above the count are not read, so "NumRules" alone
// decides how long the list becomes; a missing or zero count gives an empty list.
template <class List, class Rule, class LoadOwnKeys>
List LoadRuleList(const KV_RegistryFolder *f, LoadOwnKeys loadOwnKeys) {
    List rules;
    const int32_t count = KV_GetInt32(f, "NumRules", 0);
    // Each rule is written with its keys; a count beyond the keys the folder holds is damage, and
    // would have the reader make that many rules of defaults.
    if (count > f->GetNumItems()) {
        KV_NoteUnreadableRegistryValue(f, "NumRules");
        ThrowDamagedKey("NumRules", KV_Format("{$1}", count),
                        KV_Format("the rule folder holds {$1} keys", f->GetNumItems()));
    }
    for (int32_t n = 1; n <= count; ++n) {
        Rule r;
        // A key missing from a counted rule does not drop the rule: it takes these values, the
        // category "Other", the name filter "*" and shown. The rule keeps its place, so the order
        // of the list is the order of the numbers.
        r.CategoryFilter = KV_GetString(f, Numbered("Rules_CategoryFilter_", n), "Other");
        r.NameFilter = KV_GetString(f, Numbered("Rules_NameFilter_", n), "*");
        r.Show = KV_GetBool(f, Numbered("Rules_Show_", n), true);
        // The kind's own keys are filled in before the rule is added, because AddToTail is given
        // the finished rule and later changes to r would come too late for the list.
        loadOwnKeys(r, n);
        rules.AddToTail(r);
    }
    return rules;
}

// The lambda keeps the folder pointer and runs while SaveRuleList is working, so the folder has to
// outlive just this call. The key prefixes here and in LoadPointRules have to match letter for
// letter: a mismatch would raise no error, as the reader would take its default.
void SavePointRules(KV_RegistryFolder *f, const Set::PointAnnotations_RuleListType &rules) {
    SaveRuleList(f, rules, [f](const Set::PointAnnotations_RuleStruct &r, int32_t n) {
        KVPIC_SetSymbol(f, Numbered("Rules_Symbol_", n), r.Symbol);
        KVR_SetColor(f, Numbered("Rules_Color_", n), r.Color);
        KV_SetBool(f, Numbered("Rules_ShowLabel_", n), r.ShowLabel);
        KVR_SetAbstractFont(f, Numbered("Rules_LabelFont_", n), r.LabelFont);
        KV_SetString(f, Numbered("Rules_PointLayerName_", n), r.PointLayerName);
        KV_SetString(f, Numbered("Rules_LabelLayerName_", n), r.LabelLayerName);
    });
}

// The fallbacks here serve a rule with missing keys. They are separate from
// GetDefaultPointAnnotations_Rules, which supplies a complete list when the folder of rules is
// absent.
Set::PointAnnotations_RuleListType LoadPointRules(const KV_RegistryFolder *f) {
    return LoadRuleList<Set::PointAnnotations_RuleListType, Set::PointAnnotations_RuleStruct>(
        f, [f](Set::PointAnnotations_RuleStruct &r, int32_t n) {
            r.Symbol = KVPIC_GetSymbol(f, Numbered("Rules_Symbol_", n), KVPIC_Symbol());
            r.Color = KVR_GetColor(f, Numbered("Rules_Color_", n), KVR_Black);
            r.ShowLabel = KV_GetBool(f, Numbered("Rules_ShowLabel_", n), false);
            r.LabelFont = KVR_GetAbstractFont(f, Numbered("Rules_LabelFont_", n), KVR_AbstractFont());
            r.PointLayerName = KV_GetString(f, Numbered("Rules_PointLayerName_", n), "Point Annotations");
            r.LabelLayerName =
                KV_GetString(f, Numbered("Rules_LabelLayerName_", n), "Point Annotation Labels");
        });
}

// The line rules share the prefixes "Rules_Color_", "Rules_ShowLabel_", "Rules_LabelFont_" and
// "Rules_LabelLayerName_" with the point rules. They do not collide because RuleListKind gives a
// rule list the folder under its own field key.
void SaveLineRules(KV_RegistryFolder *f, const Set::LineAnnotations_RuleListType &rules) {
    SaveRuleList(f, rules, [f](const Set::LineAnnotations_RuleStruct &r, int32_t n) {
        KVR_SetColor(f, Numbered("Rules_Color_", n), r.Color);
        KV_SetDouble(f, Numbered("Rules_WidthInMillimeters_", n), r.WidthInMillimeters);
        KVPIC_SetDashLinePattern(f, Numbered("Rules_DashLinePattern_", n), r.DashLinePattern);
        KV_SetBool(f, Numbered("Rules_ShowLabel_", n), r.ShowLabel);
        KVR_SetAbstractFont(f, Numbered("Rules_LabelFont_", n), r.LabelFont);
        KV_SetString(f, Numbered("Rules_LineLayerName_", n), r.LineLayerName);
        KV_SetString(f, Numbered("Rules_LabelLayerName_", n), r.LabelLayerName);
    });
}

Set::LineAnnotations_RuleListType LoadLineRules(const KV_RegistryFolder *f) {
    return LoadRuleList<Set::LineAnnotations_RuleListType, Set::LineAnnotations_RuleStruct>(
        f, [f](Set::LineAnnotations_RuleStruct &r, int32_t n) {
            r.Color = KVR_GetColor(f, Numbered("Rules_Color_", n), KVR_Black);
            // The numbered key is passed on to StoredLimitedNumber, so a refusal names the rule: a
            // bad width in the second rule is reported for "Rules_WidthInMillimeters_2". A missing
            // width becomes 0.2, and that fallback is checked against the limits too.
            r.WidthInMillimeters =
                StoredLimitedNumber(f, Numbered("Rules_WidthInMillimeters_", n), 0.2, Set::LineWidthLimits);
            r.DashLinePattern =
                KVPIC_GetDashLinePattern(f, Numbered("Rules_DashLinePattern_", n), KVPIC_DashLinePattern());
            r.ShowLabel = KV_GetBool(f, Numbered("Rules_ShowLabel_", n), false);
            r.LabelFont = KVR_GetAbstractFont(f, Numbered("Rules_LabelFont_", n), KVR_AbstractFont());
            r.LineLayerName = KV_GetString(f, Numbered("Rules_LineLayerName_", n), "Line Annotations");
            r.LabelLayerName =
                KV_GetString(f, Numbered("Rules_LabelLayerName_", n), "Line Annotation Labels");
        });
}

// The outline and the fill are written in full whether or not DrawOutline and Fill are on, so
// switching one off and saving does not lose its colour, width, pattern or opacity.
void SaveAreaRules(KV_RegistryFolder *f, const Set::AreaAnnotations_RuleListType &rules) {
    SaveRuleList(f, rules, [f](const Set::AreaAnnotations_RuleStruct &r, int32_t n) {
        KV_SetBool(f, Numbered("Rules_DrawOutline_", n), r.DrawOutline);
        KVR_SetColor(f, Numbered("Rules_OutlineColor_", n), r.OutlineColor);
        KV_SetDouble(f, Numbered("Rules_OutlineWidthInMillimeters_", n), r.OutlineWidthInMillimeters);
        KVPIC_SetDashLinePattern(f, Numbered("Rules_OutlineDashLinePattern_", n), r.OutlineDashLinePattern);
        KV_SetBool(f, Numbered("Rules_Fill_", n), r.Fill);
        KVR_SetColor(f, Numbered("Rules_FillColor_", n), r.FillColor);
        KV_SetDouble(f, Numbered("Rules_FillOpacity_", n), r.FillOpacity);
        KV_SetBool(f, Numbered("Rules_ShowLabel_", n), r.ShowLabel);
        KVR_SetAbstractFont(f, Numbered("Rules_LabelFont_", n), r.LabelFont);
        KV_SetString(f, Numbered("Rules_AreaLayerName_", n), r.AreaLayerName);
        KV_SetString(f, Numbered("Rules_LabelLayerName_", n), r.LabelLayerName);
    });
}

Set::AreaAnnotations_RuleListType LoadAreaRules(const KV_RegistryFolder *f) {
    return LoadRuleList<Set::AreaAnnotations_RuleListType, Set::AreaAnnotations_RuleStruct>(
        f, [f](Set::AreaAnnotations_RuleStruct &r, int32_t n) {
            r.DrawOutline = KV_GetBool(f, Numbered("Rules_DrawOutline_", n), true);
            r.OutlineColor = KVR_GetColor(f, Numbered("Rules_OutlineColor_", n), KVR_Black);
            // The outline width uses the same limits as contour lines and line annotations, so a
            // change to LineWidthLimits decides which stored widths are still accepted in all
            // three.
            r.OutlineWidthInMillimeters = StoredLimitedNumber(
                f, Numbered("Rules_OutlineWidthInMillimeters_", n), 0.2, Set::LineWidthLimits);
            r.OutlineDashLinePattern = KVPIC_GetDashLinePattern(
                f, Numbered("Rules_OutlineDashLinePattern_", n), KVPIC_DashLinePattern());
            r.Fill = KV_GetBool(f, Numbered("Rules_Fill_", n), false);
            r.FillColor = KVR_GetColor(f, Numbered("Rules_FillColor_", n), KVR_White);
            // A missing opacity reads as 100.0, but with the missing-key value of Fill being false
            // above, a rule that lacks both keys is left unfilled.
            r.FillOpacity =
                StoredLimitedNumber(f, Numbered("Rules_FillOpacity_", n), 100.0, Set::OpacityLimits);
            r.ShowLabel = KV_GetBool(f, Numbered("Rules_ShowLabel_", n), false);
            r.LabelFont = KVR_GetAbstractFont(f, Numbered("Rules_LabelFont_", n), KVR_AbstractFont());
            r.AreaLayerName = KV_GetString(f, Numbered("Rules_AreaLayerName_", n), "Area Annotations");
            r.LabelLayerName =
                KV_GetString(f, Numbered("Rules_LabelLayerName_", n), "Area Annotation Labels");
        });
}

// A list stored by the older form: a folder with "NumElements" and entries "Item0", "Item1" ...;
// -1 (or a missing count) stands for the default list. Answers false when the key holds no folder.
template <class T, class Getter>
bool LoadNumberedList(const KV_RegistryFolder *folder, const KV_String &key, Getter getter,
                      const T &itemDefault, const KV_List<T> &defaultList, KV_List<T> &out) {
    const KV_RegistryFolder *f = SubFolder(folder, key);
    // False means that the key holds no folder, and out is left as it was. The callers depend on
    // that to try the sequence form next with the same list.
    if (f == nullptr)
        return false;
    const int32_t count = KV_GetInt32(f, "NumElements", -1);
    // The count -1 is tested before the limit on the count, as it is a marker and no length. It
    // differs from 0, which gives an empty list: a stored empty list stays empty and is not
    // replaced by the defaults.
    if (count == -1) {
        out = defaultList;
        return true;
    }
    // As with the rules' count: beyond the keys the folder holds, the count is damage, and would
    // have the reader make that many items of defaults.
    if (count > f->GetNumItems()) {
        KV_NoteUnreadableRegistryValue(f, "NumElements");
        // The joined key is a temporary that lives until the end of this full expression, which is
        // long enough because ThrowDamagedKey formats it into the message before throwing.
        ThrowDamagedKey((key + "/NumElements").GetCharPtr(), KV_Format("{$1}", count),
                        KV_Format("the list's folder holds {$1} keys", f->GetNumItems()));
    }
    // The list is emptied first so that the result holds just the stored items, whatever the
    // caller passed in. A count of 3 then reads Item0, Item1 and Item2, and an entry whose folder
    // is missing becomes itemDefault through the getter.
    out = KV_List<T>();
    for (int32_t i = 0; i < count; ++i)
        out.AddToTail(getter(f, Numbered("Item", i), itemDefault));
    return true;
}

// Reads the sequence form, the one SaveTo writes. The values are gathered in a vector and copied
// to the list in the same order; out is replaced after the reading has succeeded, so on false it
// still holds what it held before.
template <class T, class Getter>
bool LoadSequence(const KV_RegistryFolder *folder, const KV_String &key, Getter getter, const T &itemDefault,
                  KV_List<T> &out) {
    KV_Vector<T> values;
    if (!KV_GetSequenceReadInPlace(folder, key, getter, itemDefault, values))
        return false;
    out = KV_List<T>();
    for (int32_t i = 0; i < values.GetNumElements(); ++i)
        out.AddToTail(values[i]);
    return true;
}

// Sets up one legend element with the same sizing method for width and height, no margins, and one
// border thickness and colour on the four sides. The element comes from new, so the caller has to
// hand it on or delete it; CreateLegendFormFromLegacyData does the one or the other for each
// element it makes.
KVFORM_FormElement *MakeLegacyLegendElement(KVFORM_FormElement::ElementTypeType type,
                                            KVFORM_FormElementDimension::MethodType sizeMethod,
                                            const KV_String &content,
                                            KVFORM_FormElement::HorizontalJustificationType hj,
                                            const KVR_AbstractFont &font, KVR_Color text,
                                            KVR_Color background, double border, KVR_Color borderColor) {
    auto *e = new KVFORM_FormElement;
    e->ElementType = type;
    e->Width = KVFORM_FormElementDimension();
    e->Width.Method = sizeMethod;
    e->Height = KVFORM_FormElementDimension();
    e->Height.Method = sizeMethod;
    e->TileDirection = KVFORM_FormElement::TileVertically;
    e->Content = content;
    e->HorizontalJustification = hj;
    e->VerticalJustification = KVFORM_FormElement::JustifyVerticalCenter;
    e->Font = font;
    e->TextColor = text;
    e->BackgroundColor = background;
    e->LeftMargin = e->RightMargin = e->TopMargin = e->BottomMargin = 0.0;
    e->LeftBorderThickness = e->RightBorderThickness = e->TopBorderThickness = e->BottomBorderThickness =
        border;
    e->LeftBorderColor = e->RightBorderColor = e->TopBorderColor = e->BottomBorderColor = borderColor;
    return e;
}

// The legend of older plot files: a title and a bordered plot, in an order the display code says.
KVFORM_Form CreateLegendFormFromLegacyData(const KV_RegistryFolder *folder) {
    // The older keys have their own fallbacks here, separate from the default legend form: a file
    // with just "Legend_Display" still gets a legend, with an empty title, black text on white and
    // a border of 1.0.
    const KV_String title = KV_GetString(folder, "Legend_Title", "");
    const auto justification = static_cast<KVFORM_FormElement::HorizontalJustificationType>(
        KV_GetInt32(folder, "Legend_Justification", 1));
    const KVR_AbstractFont font = KVR_GetAbstractFont(folder, "Legend_Font", KVR_AbstractFont());
    const KVR_Color text = KVR_GetColor(folder, "Legend_TextColor", KVR_Black);
    const KVR_Color background = KVR_GetColor(folder, "Legend_BackgroundColor", KVR_White);
    const KVR_Color borderColor = KVR_GetColor(folder, "Border_Color", KVR_Black);
    const double width = KV_GetDouble(folder, "Border_WidthInMillimeters", 1.0);
    const int32_t borderDisplay = KV_GetInt32(folder, "Border_Display", 1);
    // The plot is framed for the displays 1 and 2, the title for 2 alone. With a width of 0.5,
    // display 2 gives outer = inner = 0.5, display 1 gives 0.5 and 0.0, and any other number gives
    // 0.0 for both, which leaves out the borders.
    const double outer = (borderDisplay == 1 || borderDisplay == 2) ? width : 0.0;
    const double inner = borderDisplay == 2 ? width : 0.0;

    using E = KVFORM_FormElement;
    using D = KVFORM_FormElementDimension;
    // The root holds the other elements and has neither content nor border of its own. It is sized
    // automatically, whereas the plot below asks to be as large as possible.
    E *root = MakeLegacyLegendElement(E::OrganizerElement, D::Automatic, "", E::JustifyHorizontalCenter, font,
                                      text, background, 0.0, borderColor);
    E *plot = MakeLegacyLegendElement(E::ContentElement, D::AsLargeAsPossible, "{Plot}",
                                      E::JustifyHorizontalCenter, font, text, background, outer, borderColor);
    E *titleElement = MakeLegacyLegendElement(E::ContentElement, D::Automatic, title, justification, font,
                                              text, background, inner, borderColor);
    // The helper set the margins to zero, so these have to come after its call. Just the title
    // gets them; the plot keeps its zero margins and reaches its border.
    titleElement->LeftMargin = titleElement->RightMargin = 5.0;
    titleElement->TopMargin = titleElement->BottomMargin = 2.0;

    // The root tiles its children vertically, so the order of the two calls decides whether the
    // title precedes the plot (1) or follows it (2 and any number not listed, as well as a missing
    // key).
    switch (KV_GetInt32(folder, "Legend_Display", 2)) {
    case 0:
        root->AddAsLastChild(plot);
        // The title was built before the display code was read, and in this case it is not given
        // to the root, so it has to be deleted here or it would leak.
        delete titleElement;
        break;
    case 1:
        root->AddAsLastChild(titleElement);
        root->AddAsLastChild(plot);
        break;
    default:
        root->AddAsLastChild(plot);
        root->AddAsLastChild(titleElement);
        break;
    }
    return KVFORM_Form(root);
}

} // namespace

namespace {

// The exact levels of a folder: the two texts of older files, the numbered folder, the sequence, or
// the defaults.
Set::ContourLevels_ManualExact_LevelsListType
LoadExactLevels(const KV_RegistryFolder *folder, const KV_String &key,
                const Set::ContourLevels_ManualExact_LevelsListType &def) {
    Set::ContourLevels_ManualExact_LevelsListType levels;
    // The older text is used when its key is there and the new key is not. A folder holding both
    // is read by the new key, so leftover older keys cannot override levels stored since.
    if (folder->DoesExist("ContourLevels_ManualExact_PrimaryLevels") && !folder->DoesExist(key)) {
        // The two texts become two entries tied to the fixed style IDs. LoadContourStyles gives
        // the same two IDs to the styles it converts, which is how the levels of an older file
        // find their styles; the two conversions have to be changed together.
        levels.AddToTail({KV_GetString(folder, "ContourLevels_ManualExact_PrimaryLevels", ""),
                          Set::GetContourStyleID_Primary()});
        levels.AddToTail({KV_GetString(folder, "ContourLevels_ManualExact_SecondaryLevels", ""),
                          Set::GetContourStyleID_Secondary()});
        return levels;
    }
    const LevelType emptyLevel;
    // The order of the attempts matters little to the outcome but much to the fallback: a folder
    // under the key settles the matter here, even when it stands for the defaults, and the
    // defaults below are reached when neither stored form could be read.
    if (LoadNumberedList(folder, key, GetContourLevels_ManualExact_Level, emptyLevel, def, levels))
        return levels;
    if (!LoadSequence(folder, key, GetContourLevels_ManualExact_Level, emptyLevel, levels))
        return def;
    return levels;
}

// The styles of a folder: the primary and secondary style folders of older files followed by the
// extra default styles, the numbered folder, the sequence, or the defaults.
Set::ContourStyleListType LoadContourStyles(const KV_RegistryFolder *folder, const KV_String &key,
                                            const Set::ContourStyleListType &def) {
    Set::ContourStyleListType styles;
    // A default-made style fills the gaps of a stored style, not the matching entry of def: a
    // second style without a colour gets the plain style's colour, not the colour of the second
    // default style.
    const StyleType defaultStyle;
    if (folder->DoesExist("ContourStyle_PrimaryLevels") && !folder->DoesExist(key)) {
        StyleType primary = GetContourStyle(folder, "ContourStyle_PrimaryLevels", defaultStyle);
        // Whatever ID the older folder held or lacked is overwritten with the fixed one. Without
        // this the levels converted in LoadExactLevels would refer to a style that is not in the
        // list.
        primary.ID = Set::GetContourStyleID_Primary();
        styles.AddToTail(primary);
        StyleType secondary = GetContourStyle(folder, "ContourStyle_SecondaryLevels", defaultStyle);
        secondary.ID = Set::GetContourStyleID_Secondary();
        styles.AddToTail(secondary);
        // The converted primary and secondary styles take the place of the first two defaults, so
        // those are skipped. With five default styles the result is the two converted ones
        // followed by the third, fourth and fifth, again five; with two or fewer defaults nothing
        // is added. The test of extra in the loop also covers a list that ends early.
        const auto *extra = def.GetHead();
        for (int i = 0; extra && i < 2; ++i)
            extra = extra->Next;
        for (; extra; extra = extra->Next)
            styles.AddToTail(extra->Value);
        return styles;
    }
    // As with the levels, the older numbered folder is tried before the sequence. GetContourStyle
    // serves both forms, so the limits on width and opacity and the stripping of the layer names
    // apply to either.
    if (LoadNumberedList(folder, key, GetContourStyle, defaultStyle, def, styles))
        return styles;
    if (!LoadSequence(folder, key, GetContourStyle, defaultStyle, styles))
        return def;
    return styles;
}

// A bool is fed as one byte holding 1 or 0, so its share of the checksum depends neither on the
// size of bool on the platform nor on which overload of the operator a bool would pick.
void HashBool(KV_Hasher &h, bool b) {
    h << static_cast<uint8_t>(b ? 1 : 0);
}

// The nested values as the checksum has always fed them: texts without their lengths, lists
// without their counts.
void HashExactLevels(KV_Hasher &h, const Set::ContourLevels_ManualExact_LevelsListType &levels) {
    // The order of the entries is part of the checksum: the same levels in another order give the
    // hasher another input.
    for (auto *l = levels.GetHead(); l; l = l->Next)
        h << l->Value.Levels << l->Value.StyleID;
}

void HashContourStyles(KV_Hasher &h, const Set::ContourStyleListType &styles) {
    for (auto *l = styles.GetHead(); l; l = l->Next) {
        const StyleType &s = l->Value;
        // The members go in the order in which SetContourStyle writes them. Changing the order, or
        // adding a member, changes the input for options that are otherwise the same, and so their
        // checksum.
        h << s.ID;
        HashBool(h, s.DrawOutline);
        h << s.Color << s.WidthInMillimeters << s.DashLinePattern << s.Label << s.LabelFont;
        HashBool(h, s.FillContour);
        h << s.FillColor << s.FillOpacity << s.ContourLineLayerName << s.ContourLabelsLayerName;
    }
}

// Feeds the nine members that a stored point rule has, in the order of its keys. A member added to
// the rule but not here could change without the checksum noticing.
void HashPointRules(KV_Hasher &h, const Set::PointAnnotations_RuleListType &rules) {
    for (auto *l = rules.GetHead(); l; l = l->Next) {
        const Set::PointAnnotations_RuleStruct &r = l->Value;
        h << r.CategoryFilter << r.NameFilter;
        HashBool(h, r.Show);
        h << r.Symbol << r.Color;
        HashBool(h, r.ShowLabel);
        h << r.LabelFont << r.PointLayerName << r.LabelLayerName;
    }
}

void HashLineRules(KV_Hasher &h, const Set::LineAnnotations_RuleListType &rules) {
    for (auto *l = rules.GetHead(); l; l = l->Next) {
        const Set::LineAnnotations_RuleStruct &r = l->Value;
        h << r.CategoryFilter << r.NameFilter;
        HashBool(h, r.Show);
        // The switches are fed by separate calls because they go through HashBool; the statements
        // must keep their sequence, as it is the order of the calls that the hasher sees.
        h << r.Color << r.WidthInMillimeters << r.DashLinePattern;
        HashBool(h, r.ShowLabel);
        h << r.LabelFont << r.LineLayerName << r.LabelLayerName;
    }
}

void HashAreaRules(KV_Hasher &h, const Set::AreaAnnotations_RuleListType &rules) {
    for (auto *l = rules.GetHead(); l; l = l->Next) {
        const Set::AreaAnnotations_RuleStruct &r = l->Value;
        h << r.CategoryFilter << r.NameFilter;
        HashBool(h, r.Show);
        // Show and DrawOutline are two neighbouring bytes, so swapping these calls would give a
        // rule that is shown without an outline the input that now belongs to a hidden rule with
        // one.
        HashBool(h, r.DrawOutline);
        h << r.OutlineColor << r.OutlineWidthInMillimeters << r.OutlineDashLinePattern;
        HashBool(h, r.Fill);
        h << r.FillColor << r.FillOpacity;
        HashBool(h, r.ShowLabel);
        h << r.LabelFont << r.AreaLayerName << r.LabelLayerName;
    }
}

// A rule list in its own folder under the key; the default rules without one.
template <class List, void (*SaveRules)(KV_RegistryFolder *, const List &),
          List (*LoadRules)(const KV_RegistryFolder *)>
KV_FieldKind<List> RuleListKind(void (*hash)(KV_Hasher &, const List &)) {
    using T = typename std::remove_reference_t<decltype(List().GetHead()->Value)>;
    // SaveRules and LoadRules are template arguments rather than parameters, so the two lambdas
    // need no captures; the hash function can be an ordinary argument because it is passed
    // straight on.
    return KV_FieldKind_List<T>(
        [](KV_RegistryFolder *f, const KV_String &k, const List &v) { SaveRules(f->GetFolder(k), v); },
        [](const KV_RegistryFolder *f, const KV_String &k, const List &d) {
            const KV_RegistryFolder *rules = SubFolder(f, k);
            // A folder that is there but has no rules gives an empty list, and just a missing
            // folder gives the defaults. So a plot whose rules were all removed does not get the
            // default rules back on loading.
            return rules ? LoadRules(rules) : d;
        },
        hash);
}

// The legend of older plot files is converted from their legend keys.
const KV_FieldKind<KVFORM_Form> LegendFormKind{
    [](KV_RegistryFolder *f, const KV_String &k, const KVFORM_Form &v) { KVFORM_SetForm(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KVFORM_Form &d) {
        // The same test as for the exact levels and the styles: the older "Legend_Display" marks
        // the conversion, and a form stored under the new key goes before it.
        if (f->DoesExist("Legend_Display") && !f->DoesExist(k))
            return CreateLegendFormFromLegacyData(f);
        return KVFORM_GetForm(f, k, d);
    },
    KV_HashWithOperator<KVFORM_Form>, nullptr,
    [](const KVFORM_Form &v) {
        // Answers a form that differs from the one passed in: the plain plot form for most values,
        // and the form with a title line when the value is itself the plain one. Returning one
        // fixed form would fail for that value.
        const KVFORM_Form plain(KV_String("{Plot}"));
        return v == plain ? KVFORM_Form(KV_String("{Plot}\n{Title}")) : plain;
    }};

// The folder LoadFrom reads: a top-level option refused through the field list is noted there.
thread_local const KV_RegistryFolder *FolderBeingLoaded = nullptr;

void ThrowDamagedField(const KV_String &key, const KV_String &value, const KV_String &expected) {
    // The field list hands over a key but no folder, which is why the folder comes from the
    // thread's pointer. That pointer is null outside LoadFrom, and a key that is not stored has
    // nothing to note; in both cases the exception is still thrown.
    if (FolderBeingLoaded && FolderBeingLoaded->DoesExist(key))
        KV_NoteUnreadableRegistryValue(FolderBeingLoaded, key);
    ThrowDamagedKey(key.GetCharPtr(), value, expected);
}

// A choice stored as its number: one outside the choices 0 to Last is a damaged file, not a choice
// the drawing would treat as some other one.
template <class E, int32_t Last> KV_FieldKind<E> ChoiceKind() {
    // Starts from the ordinary enum kind and replaces its loading alone, so the choice is saved
    // and hashed as that kind does it.
    KV_FieldKind<E> kind = KV_FieldKind_Enum<E>();
    kind.Load = [](const KV_RegistryFolder *f, const KV_String &k, const E &d) {
        // The default is passed as a number, so a missing key yields it and goes through the same
        // range test. The value is kept as an integer until it has passed, and is cast to the enum
        // after that.
        const int32_t stored = KV_GetInt32(f, k, static_cast<int32_t>(d));
        // With Last = 2 the numbers 0, 1 and 2 pass, while -1 and 3 are refused. When a choice is
        // added at the end of an enum, the Last given in GetFieldList has to move with it, or a
        // plot saved with the new choice could not be loaded again.
        if (stored < 0 || stored > Last) {
            KV_NoteUnreadableRegistryValue(f, k);
            ThrowDamagedField(k, KV_Format("{$1}", stored),
                              KV_Format("the value must be a whole number from 0 to {$1}", Last));
        }
        return static_cast<E>(stored);
    };
    return kind;
}

} // namespace

// The fields that change only how the plot looks (colours, fonts, symbols, labels, the legend, the
// annotations, grid points and contouring cells, rotation and the background) are declared as
// changing no results; the others shape what is drawn and exported from the grid: the grid file,
// the contour levels and their kind, the contours' shape and the home view's area.
const KV_FieldList<LumaraPlotOptionsSet> &LumaraPlotOptionsSet::GetFieldList() {
    using Options = LumaraPlotOptionsSet;
    // The list is built on the first call and shared by later ones; C++ makes the setting up of a
    // local static happen once even when several threads arrive together. The first argument marks
    // a set's checksum as outdated, the second is how the list refuses a value, and the third
    // declares the fields.
    static const KV_FieldList<Options> list(
        [](Options &s) { s.ChecksumValid = false; }, ThrowDamagedField,
        [](KV_FieldList<Options> &l) {
            // The fields are added with this same setting, those marked ChangesNoResults included:
            // being part of the checksum and changing results are two separate statements about a
            // field.
            constexpr uint8_t Sum = KV_FieldChecksum_Full;
            // The default is a function, not a value, because it depends on the default name at
            // the time it is asked for: a default name of "Plot1" gives "plot1.grd".
            l.Add(
                 PrimaryGridFilenameKey, &Options::PrimaryGridFilename, KV_FieldKind_FileName,
                 [](const Options &) { return KV_FileName(KV_ToLower(KV_GetDefaultName() + ".grd")); }, Sum)
                .Label("Grid File");
            l.Add("ShowContours", &Options::ShowContours, KV_FieldKind_Bool, true, Sum)
                .Label("Show Contours");
            l.Add(TESSAM_PlotKey_ContourLevelsMethod, &Options::ContourLevelsMethod,
                  ChoiceKind<ContourLevelsMethodType, ContourLevelsMethod_ManualExact>(),
                  ContourLevelsMethod_Automatic, Sum);
            // This count has limits but no RefuseOutOfRange, unlike the smoothing numbers below;
            // GridPoints_GridPointStep is declared the same way. FindValuesBeyondTheirLimits is
            // there to list bounded fields whose stored value is kept.
            l.Add("ContourLevels_Automatic_NumPrimaryLevels",
                  &Options::ContourLevels_Automatic_NumPrimaryLevels, KV_FieldKind_Int32, 5, Sum)
                .Label("Primary Levels")
                .Limits(ContourLevels_Automatic_NumPrimaryLevelsLimits.Lowest,
                        ContourLevels_Automatic_NumPrimaryLevelsLimits.Highest);
            l.Add("ContourLevels_Automatic_NumSecondaryLevels",
                  &Options::ContourLevels_Automatic_NumSecondaryLevels, KV_FieldKind_Int32, 1, Sum)
                .Label("Secondary Levels");
            l.Add("ContourLevels_Manual_LowestPrimaryLevel",
                  &Options::ContourLevels_Manual_LowestPrimaryLevel, KV_FieldKind_Double, 65.0, Sum)
                .Label("Lowest Primary Level");
            l.Add("ContourLevels_Manual_HighestPrimaryLevel",
                  &Options::ContourLevels_Manual_HighestPrimaryLevel, KV_FieldKind_Double, 85.0, Sum)
                .Label("Highest Primary Level");
            // The three manual defaults fit together: from 65.0, two steps of 10.0 lead through
            // 75.0 to exactly 85.0. A change to one of them should keep the highest level a whole
            // number of steps above the lowest.
            l.Add("ContourLevels_Manual_PrimaryLevelSpacing",
                  &Options::ContourLevels_Manual_PrimaryLevelSpacing, KV_FieldKind_Double, 10.0, Sum)
                .Label("Primary Level Spacing");
            l.Add("ContourLevels_Manual_NumSecondaryLevels",
                  &Options::ContourLevels_Manual_NumSecondaryLevels, KV_FieldKind_Int32, 1, Sum)
                .Label("Secondary Levels");
            // Saving writes the sequence form, whereas loading also understands the older forms.
            // An older plot that is loaded and saved therefore gets the new key, and from then on
            // that key is the one read.
            l.Add(TESSAM_PlotKey_ManualExactLevels, &Options::ContourLevels_ManualExact_Levels,
                  KV_FieldKind_List<LevelType>(
                      [](KV_RegistryFolder *f, const KV_String &k,
                         const ContourLevels_ManualExact_LevelsListType &v) {
                          KV_SetSequence<LevelType>(f, k, SetContourLevels_ManualExact_Level,
                                                    v.GetIterator());
                      },
                      LoadExactLevels, HashExactLevels),
                  GetDefaultContourLevels_ManualExact_Levels(), Sum);
            // The styles are marked as changing no results, but the exact levels above are not,
            // although they refer to the styles by ID: which levels are drawn counts as a result,
            // how they look does not.
            l.Add(TESSAM_PlotKey_ContourStyles, &Options::ContourStyles,
                  KV_FieldKind_List<StyleType>(
                      [](KV_RegistryFolder *f, const KV_String &k, const ContourStyleListType &v) {
                          KV_SetSequence<StyleType>(f, k, SetContourStyle, v.GetIterator());
                      },
                      LoadContourStyles, HashContourStyles),
                  GetDefaultContourStyles(), Sum)
                .ChangesNoResults();
            l.Add("ContourSmoothing_SmoothContours", &Options::ContourSmoothing_SmoothContours,
                  KV_FieldKind_Bool, true, Sum);
            // The smoothing's numbers are checked whether or not smoothing is on: turning it on
            // again uses them.
            l.Add("ContourSmoothing_Tension", &Options::ContourSmoothing_Tension, KV_FieldKind_Double, 2.0,
                  Sum)
                .Limits(ContourSmoothing_TensionLimits.Lowest, ContourSmoothing_TensionLimits.Highest)
                .RefuseOutOfRange();
            l.Add("ContourSmoothing_MaximumAngle", &Options::ContourSmoothing_MaximumAngle,
                  KV_FieldKind_Double, 3.0, Sum)
                .Units("degrees")
                .Limits(ContourSmoothing_MaximumAngleLimits.Lowest,
                        ContourSmoothing_MaximumAngleLimits.Highest)
                .RefuseOutOfRange();
            l.Add("ContourSmoothing_MinimumSegmentLength", &Options::ContourSmoothing_MinimumSegmentLength,
                  KV_FieldKind_Double, 1.0, Sum)
                .Units("mm")
                .Limits(ContourSmoothing_MinimumSegmentLengthLimits.Lowest,
                        ContourSmoothing_MinimumSegmentLengthLimits.Highest)
                .RefuseOutOfRange();
            // The last choice of this enum is also its default, so the name appears twice with two
            // meanings: as the upper end of the accepted numbers and as the value for a missing
            // key.
            l.Add(TESSAM_PlotKey_ContourLabelMethod, &Options::ContourLabelMethod,
                  ChoiceKind<ContourLabelMethodType, ContourLabelMethod_Automatic>(),
                  ContourLabelMethod_Automatic, Sum)
                .ChangesNoResults();
            // Labels closer than the page allows would be drawn without end along every contour.
            l.Add("ContourLabelAutomaticSpacing", &Options::ContourLabelAutomaticSpacing, KV_FieldKind_Double,
                  150.0, Sum)
                .Label("Label Spacing")
                .Units("mm")
                .Limits(ContourLabelAutomaticSpacing_Lowest, ContourLabelAutomaticSpacing_Highest)
                .RefuseOutOfRange(KV_Format("the spacing must be between {$1} and {$2} mm",
                                            ContourLabelAutomaticSpacing_Lowest,
                                            ContourLabelAutomaticSpacing_Highest))
                .ChangesNoResults();
            l.Add("ContourTopology", &Options::ContourTopology,
                  ChoiceKind<ContourTopologyType, ContourTopology_AdjacentNestedRings>(),
                  ContourTopology_OverlappingPolygons, Sum);
            l.Add(TESSAM_PlotKey_ClipContoursAtGridEdge, &Options::ClipContoursAtEdgeOfGrid,
                  KV_FieldKind_Bool, false, Sum);
            l.Add("ColorGradient_Show", &Options::ColorGradient_Show, KV_FieldKind_Bool, false, Sum)
                .ChangesNoResults();
            l.Add("ColorGradient_Options", &Options::ColorGradient_Options,
                  KVGIS_FieldKind_FieldGradientImageOptions, KVGIS_FieldGradientImageOptions(), Sum)
                .ChangesNoResults();
            l.Add("PointAnnotations_Show", &Options::PointAnnotations_Show, KV_FieldKind_Bool, true, Sum)
                .ChangesNoResults();
            // The three functions belong to one kind of rule. Save and load are checked against
            // the list type by the template and the hash by its parameter, so functions of another
            // kind of rule do not compile here.
            l.Add("PointAnnotations_Rules", &Options::PointAnnotations_Rules,
                  RuleListKind<PointAnnotations_RuleListType, SavePointRules, LoadPointRules>(HashPointRules),
                  GetDefaultPointAnnotations_Rules(), Sum)
                .ChangesNoResults();
            l.Add("LineAnnotations_Show", &Options::LineAnnotations_Show, KV_FieldKind_Bool, true, Sum)
                .ChangesNoResults();
            l.Add("LineAnnotations_Rules", &Options::LineAnnotations_Rules,
                  RuleListKind<LineAnnotations_RuleListType, SaveLineRules, LoadLineRules>(HashLineRules),
                  GetDefaultLineAnnotations_Rules(), Sum)
                .ChangesNoResults();
            l.Add("AreaAnnotations_Show", &Options::AreaAnnotations_Show, KV_FieldKind_Bool, true, Sum)
                .ChangesNoResults();
            l.Add("AreaAnnotations_Rules", &Options::AreaAnnotations_Rules,
                  RuleListKind<AreaAnnotations_RuleListType, SaveAreaRules, LoadAreaRules>(HashAreaRules),
                  GetDefaultAreaAnnotations_Rules(), Sum)
                .ChangesNoResults();
            l.Add("GridPoints_Show", &Options::GridPoints_Show, KV_FieldKind_Bool, false, Sum)
                .ChangesNoResults();
            l.Add("GridPoints_MaxSubgridNestingLevelToShow",
                  &Options::GridPoints_MaxSubgridNestingLevelToShow, KV_FieldKind_Int32, 999, Sum)
                .ChangesNoResults();
            l.Add("GridPoints_GridPointStep", &Options::GridPoints_GridPointStep, KV_FieldKind_Int32, 1, Sum)
                .Limits(GridPoints_GridPointStepLimits.Lowest, GridPoints_GridPointStepLimits.Highest)
                .ChangesNoResults();
            l.Add("GridPoints_Symbol", &Options::GridPoints_Symbol, KVPIC_FieldKind_Symbol,
                  KVPIC_GetSmallCrossSymbol(), Sum)
                .ChangesNoResults();
            l.Add("GridPoints_Color", &Options::GridPoints_Color, KVR_FieldKind_Color, KVR_Red, Sum)
                .ChangesNoResults();
            l.Add("GridPoints_Label", &Options::GridPoints_Label, KV_FieldKind_Bool, false, Sum)
                .ChangesNoResults();
            l.Add("GridPoints_LabelFont", &Options::GridPoints_LabelFont, KVR_FieldKind_Font,
                  KVR_AbstractFont(), Sum)
                .ChangesNoResults();
            l.Add("ContourCells_Show", &Options::ContourCells_Show, KV_FieldKind_Bool, false, Sum)
                .ChangesNoResults();
            l.Add("ContourCells_Color_ActiveEdge", &Options::ContourCells_Color_ActiveEdge,
                  KVR_FieldKind_Color, KVR_Magenta, Sum)
                .ChangesNoResults();
            l.Add("ContourCells_Color_InactiveEdge", &Options::ContourCells_Color_InactiveEdge,
                  KVR_FieldKind_Color, KVR_LightGray, Sum)
                .ChangesNoResults();
            // The four home view fields lack the ChangesNoResults mark, unlike the rotation after
            // them.
            l.Add("HomeView", &Options::HomeView, ChoiceKind<HomeViewType, HomeView_ManuallySpecifiedArea>(),
                  HomeView_Automatic, Sum);
            l.Add("HomeViewAutomaticElements", &Options::HomeViewAutomaticElements, KV_FieldKind_UInt32,
                  uint32_t(HomeViewElement_Contours), Sum);
            l.Add("HomeViewManuallySpecifiedArea", &Options::HomeViewManuallySpecifiedArea,
                  KV_FieldKind_Rectangle, KV_Rectangle<double>(-100, -100, 200, 200), Sum);
            l.Add("HomeViewManuallySpecifiedAreaCoordinateSystem",
                  &Options::HomeViewManuallySpecifiedAreaCoordinateSystem,
                  ChoiceKind<SRBGFOutputCoordinateSystemType, SRBGFOutputCoordinateSystem_PrimaryGrid>(),
                  SRBGFOutputCoordinateSystem_PrimaryGrid, Sum);
            l.Add("RotationCategory", &Options::RotationCategory,
                  ChoiceKind<RotationCategoryType, RotationCategory_Custom>(), RotationCategory_NorthUp, Sum)
                .ChangesNoResults();
            l.Add("RotationCustomAngle", &Options::RotationCustomAngle, KV_FieldKind_Double, 0.0, Sum)
                .ChangesNoResults();
            // The default form serves a folder that has neither the new key nor "Legend_Display";
            // with the older key alone, LegendFormKind builds the form from the older keys
            // instead.
            l.Add(TESSAM_PlotKey_LegendForm, &Options::Legend_Form, LegendFormKind, GetDefaultLegend_Form(),
                  Sum)
                .ChangesNoResults();
            l.Add("BackgroundColor", &Options::BackgroundColor, KVR_FieldKind_Color, KVR_White, Sum)
                .ChangesNoResults();
            l.Add("BackgroundMaps_Show", &Options::BackgroundMaps_Show, KV_FieldKind_Bool, true, Sum)
                .ChangesNoResults();
            l.Add("BackgroundMaps_Layers", &Options::BackgroundMaps_Layers, KVGIS_FieldKind_MapLayerList,
                  KVGIS_MapLayerList(), Sum)
                .ChangesNoResults();
        });
    return list;
}

// The conversions above are the only keys a plot file may lack: each is then read from the older
// key that marks the conversion (and that key's companions), as said here; a file that lacks both
// is damaged.
const std::vector<LumaraPlotOptionsSet::KeyOlderFilesLack> &LumaraPlotOptionsSet::GetKeysOlderFilesLack() {
    // An entry gives the new key, the older key that may stand in for it, and a text on the
    // conversion. The older keys have to be the ones tested in LoadExactLevels, LoadContourStyles
    // and LegendFormKind: the list describes those conversions and does not perform them.
    static const std::vector<KeyOlderFilesLack> keys = {
        {TESSAM_PlotKey_ManualExactLevels, "ContourLevels_ManualExact_PrimaryLevels",
         "the primary and the secondary levels' texts, in the primary and the secondary style"},
        {TESSAM_PlotKey_ContourStyles, "ContourStyle_PrimaryLevels",
         "the primary and the secondary style, then the default styles from the third on"},
        {TESSAM_PlotKey_LegendForm, "Legend_Display",
         "a legend of the title and the bordered plot, as the older keys place them"},
    };
    return keys;
}

// Reports values rather than changing or refusing them, and gives an empty vector when there is
// nothing to report. The limits come from the field list, so a field that gains limits there is
// covered here without further code.
std::vector<KV_String> LumaraPlotOptionsSet::FindValuesBeyondTheirLimits() const {
    std::vector<KV_String> beyond;
    const KV_FieldList<LumaraPlotOptionsSet> &list = GetFieldList();
    for (int32_t i = 0; i < list.GetNumFields(); ++i) {
        const KV_Field<LumaraPlotOptionsSet> &field = list.GetField(i);
        const KV_FieldInfo &info = field.GetInfo();
        // Fields without limits have nothing to compare, and those with another treatment of
        // numbers out of range are left to it.
        if (!info.Bounded || info.OutOfRange != KV_FieldOutOfRange::KeepStoredValue)
            continue;
        // Stays empty for a field that is neither a double nor an int32_t, and such a field is
        // passed over below. An int32_t fits into a double exactly, so one comparison serves both
        // types.
        std::optional<double> value;
        if (const auto *d = dynamic_cast<const KV_TypedField<LumaraPlotOptionsSet, double> *>(&field))
            value = d->Get(*this);
        else if (const auto *n = dynamic_cast<const KV_TypedField<LumaraPlotOptionsSet, int32_t> *>(&field))
            value = n->Get(*this);
        // Negating the inside test makes a NaN count as beyond the limits. With limits of 1 and
        // 50, a value of 0 under the key "Step" is reported as '"Step" 0 (1 to 50)', while 1 and
        // 50 themselves pass.
        if (value && !(*value >= info.Lowest && *value <= info.Highest))
            beyond.push_back(KV_Format("\"{$1}\" {$2} ({$3} to {$4})", info.Key, KV_FieldNumberText(*value),
                                       KV_FieldNumberText(info.Lowest), KV_FieldNumberText(info.Highest)));
    }
    return beyond;
}

void LumaraPlotOptionsSet::SaveTo(KV_RegistryFolder *folder) const {
    GetFieldList().Save(*this, folder);
}

void LumaraPlotOptionsSet::LoadFrom(const KV_RegistryFolder *folder) {
    // Puts the previous folder back when LoadFrom is left, by a return or by an exception from a
    // refused value. Without it the pointer would go on naming a folder that may no longer exist.
    // Keeping the outer value instead of setting null lets one load run inside another on the same
    // thread.
    struct LoadingScope {
        const KV_RegistryFolder *Outer = FolderBeingLoaded;
        ~LoadingScope() { FolderBeingLoaded = Outer; }
    } scope;
    // This has to follow the declaration of scope, whose initializer takes the old pointer, and to
    // precede Load, during which ThrowDamagedField uses the new one.
    FolderBeingLoaded = folder;
    GetFieldList().Load(*this, folder);
    // The fields have just been replaced, so a checksum worked out before the load no longer
    // describes them.
    ChecksumValid = false;
}
