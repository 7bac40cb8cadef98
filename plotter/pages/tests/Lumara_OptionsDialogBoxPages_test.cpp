// The pages of the plot options dialog. First a table of every page against the options it copies
// between the edited set and the dialog's snapshot (its own options and no other, which "Undo Page",
// Apply and Cancel rest on); then pages driven on the headless display: "Undo Page" restoring one
// page while another keeps its edit, Cancel after Apply restoring two pages, the levels page's
// validation, the styles page's fixed rows and a deleted style, the units and disabled inputs of
// the label and smoothing pages, the gradient's manual table, the grid point step, a new point rule
// and the order of rules, the home view's corners and elements and the orientation preview.

// First: its helpers bind to its own text conversion before the dialog helpers declare theirs.
#include "LumaraTestSupport.h"

#include "LumaraOptionsDialogTestSupport.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_GridGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_NumberPairInputGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_SimpleGridGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KVGISxKVF_NorthArrowGlyph.h"
#include "Lumara_DocumentContent.h"
#include "Lumara_OptionsDialogBoxPages_Annotations.h"
#include "Lumara_OptionsDialogBoxPages_Contours.h"
#include "Lumara_OptionsDialogBoxPages_View.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {
using namespace lumara_dialog_test;
using Set = LumaraPlotOptionsSet;

// One option: how to give it a value other than its default, and whether two sets agree on it.
struct OptionField {
    // The option's name as the FIELD macro spells it; PageCase::Copies refers to options by this
    // text.
    const char *Name;
    // Must leave the option different from its default, or the comparisons with a default set
    // would say nothing; the first test asserts this for each entry.
    std::function<void(Set &)> Change;
    std::function<bool(const Set &, const Set &)> Same;
};

// Plain values compare with their own operator. Lists take the overload below, which the compiler
// prefers as the more specialized one.
template <class T> bool Equal(const T &a, const T &b) {
    return a == b;
}
// Compares item by item and then demands that both lists end together: {1, 2} against {1, 2, 3}
// stops with x at its end and y still on the 3, which gives false.
template <class T> bool Equal(const KV_List<T> &a, const KV_List<T> &b) {
    const auto *x = a.GetHead();
    const auto *y = b.GetHead();
    for (; x && y; x = x->Next, y = y->Next)
        if (!(x->Value == y->Value))
            return false;
    return !x && !y;
}

// Makes one table entry from an option's name: its text, a change that works on the set "o", and a
// comparison through the getter of that name. CHANGE may hold several statements, but a comma in
// it has to stand within parentheses, since braces do not keep the preprocessor from splitting the
// argument there.
#define FIELD(NAME, CHANGE)                                                                                  \
    OptionField {                                                                                            \
#NAME, [](Set & o) { CHANGE; }, [](const Set &a,                                                     \
                                           const Set &b) { return Equal(a.Get##NAME(), b.Get##NAME()); }     \
    }

// Takes the list by value and hands back the longer one, so the result can go straight into a
// setter.
template <class T> KV_List<T> OneMore(KV_List<T> list, const T &item) {
    list.AddToTail(item);
    return list;
}

// The options that the two copying tests know of, built on the first call. A new option needs an
// entry here and, if a page edits it, its name in that page's Copies; without the entry no test
// over this table looks at it.
const std::vector<OptionField> &Fields() {
    static const std::vector<OptionField> fields =
    { FIELD(PrimaryGridFilename, o.SetPrimaryGridFilename(KV_FileName("/changed/other.grd"))),
      FIELD(ShowContours, o.SetShowContours(!o.GetShowContours())),
      FIELD(ContourLevelsMethod, o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact)),
      FIELD(ContourLevels_Automatic_NumPrimaryLevels, o.SetContourLevels_Automatic_NumPrimaryLevels(17)),
      FIELD(ContourLevels_Automatic_NumSecondaryLevels, o.SetContourLevels_Automatic_NumSecondaryLevels(7)),
      FIELD(ContourLevels_Manual_LowestPrimaryLevel, o.SetContourLevels_Manual_LowestPrimaryLevel(1.5)),
      FIELD(ContourLevels_Manual_HighestPrimaryLevel, o.SetContourLevels_Manual_HighestPrimaryLevel(2.5)),
      FIELD(ContourLevels_Manual_PrimaryLevelSpacing, o.SetContourLevels_Manual_PrimaryLevelSpacing(0.25)),
      FIELD(ContourLevels_Manual_NumSecondaryLevels, o.SetContourLevels_Manual_NumSecondaryLevels(9)),
      FIELD(ContourLevels_ManualExact_Levels,
            o.SetContourLevels_ManualExact_Levels(
                OneMore(o.GetContourLevels_ManualExact_Levels(),
                        Set::ContourLevels_ManualExact_LevelType{"1,2", Set::GetContourStyleID_Primary()}))),
      FIELD(ContourStyles, o.SetContourStyles(OneMore(o.GetContourStyles(), Set::ContourStyleType{}))),
      FIELD(ContourSmoothing_SmoothContours,
            o.SetContourSmoothing_SmoothContours(!o.GetContourSmoothing_SmoothContours())),
      FIELD(ContourSmoothing_Tension, o.SetContourSmoothing_Tension(9.5)),
      FIELD(ContourSmoothing_MaximumAngle, o.SetContourSmoothing_MaximumAngle(9.5)),
      FIELD(ContourSmoothing_MinimumSegmentLength, o.SetContourSmoothing_MinimumSegmentLength(9.5)),
      FIELD(ContourLabelMethod, o.SetContourLabelMethod(Set::ContourLabelMethod_None)),
      FIELD(ContourLabelAutomaticSpacing, o.SetContourLabelAutomaticSpacing(33)),
      FIELD(ContourTopology, o.SetContourTopology(Set::ContourTopology_AdjacentNestedRings)),
      FIELD(ClipContoursAtEdgeOfGrid, o.SetClipContoursAtEdgeOfGrid(!o.GetClipContoursAtEdgeOfGrid())),
      FIELD(ColorGradient_Show, o.SetColorGradient_Show(!o.GetColorGradient_Show())),
      FIELD(ColorGradient_Options, auto g = o.GetColorGradient_Options(); g.Resolution = 77;
            o.SetColorGradient_Options(g)),
      FIELD(PointAnnotations_Show, o.SetPointAnnotations_Show(!o.GetPointAnnotations_Show())),
      FIELD(PointAnnotations_Rules, o.SetPointAnnotations_Rules(OneMore(o.GetPointAnnotations_Rules(),
                                                                        Set::PointAnnotations_RuleStruct{}))),
      FIELD(LineAnnotations_Show, o.SetLineAnnotations_Show(!o.GetLineAnnotations_Show())),
      FIELD(LineAnnotations_Rules, o.SetLineAnnotations_Rules(OneMore(o.GetLineAnnotations_Rules(),
                                                                      Set::LineAnnotations_RuleStruct{}))),
      FIELD(AreaAnnotations_Show, o.SetAreaAnnotations_Show(!o.GetAreaAnnotations_Show())),
      FIELD(AreaAnnotations_Rules, o.SetAreaAnnotations_Rules(OneMore(o.GetAreaAnnotations_Rules(),
                                                                      Set::AreaAnnotations_RuleStruct{}))),
      FIELD(GridPoints_Show, o.SetGridPoints_Show(!o.GetGridPoints_Show())),
      FIELD(GridPoints_MaxSubgridNestingLevelToShow, o.SetGridPoints_MaxSubgridNestingLevelToShow(3)),
      FIELD(GridPoints_GridPointStep, o.SetGridPoints_GridPointStep(4)),
      FIELD(GridPoints_Symbol, o.SetGridPoints_Symbol(KVPIC_Symbol("changed", 9, KVR_Blue, KVR_Green))),
      FIELD(GridPoints_Color, o.SetGridPoints_Color(KVR_Blue)),
      FIELD(GridPoints_Label, o.SetGridPoints_Label(!o.GetGridPoints_Label())),
      FIELD(GridPoints_LabelFont,
            o.SetGridPoints_LabelFont(KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 20, 700,
                                                       KVR_AbstractFont::ItalicStyle_Italic, 0))),
      FIELD(ContourCells_Show, o.SetContourCells_Show(!o.GetContourCells_Show())),
      FIELD(ContourCells_Color_ActiveEdge, o.SetContourCells_Color_ActiveEdge(KVR_Blue)),
      FIELD(ContourCells_Color_InactiveEdge, o.SetContourCells_Color_InactiveEdge(KVR_Green)),
      FIELD(HomeView, o.SetHomeView(Set::HomeView_ManuallySpecifiedArea)),
      FIELD(HomeViewAutomaticElements, o.SetHomeViewAutomaticElements(31)),
      FIELD(HomeViewManuallySpecifiedArea,
            o.SetHomeViewManuallySpecifiedArea(KV_Rectangle<double>(1, 2, 3, 4))),
      FIELD(
          HomeViewManuallySpecifiedAreaCoordinateSystem,
          o.SetHomeViewManuallySpecifiedAreaCoordinateSystem(SRBGFOutputCoordinateSystem_LongitudeLatitude)),
      FIELD(RotationCategory, o.SetRotationCategory(Set::RotationCategory_Custom)),
      FIELD(RotationCustomAngle, o.SetRotationCustomAngle(33)),
      FIELD(Legend_Form, o.SetLegend_Form(KVFORM_Form(KV_String("Another legend")))),
      FIELD(BackgroundColor, o.SetBackgroundColor(KVR_Red)),
      FIELD(BackgroundMaps_Show, o.SetBackgroundMaps_Show(!o.GetBackgroundMaps_Show())),
      FIELD(BackgroundMaps_Layers, o.SetBackgroundMaps_Layers(OneMore(o.GetBackgroundMaps_Layers(),
                                                                      KVGIS_MapLayerListElement{false, {}}))),
    };
    return fields;
}
#undef FIELD

// One page of the dialog with the options it is expected to own.
struct PageCase {
    // Must equal the page's GetPageLabel; it is also what SelectPage is given and what the grid
    // test looks a page up by.
    const char *Label;
    // Takes the edited set first and the snapshot second. The page is newly allocated and belongs
    // to the caller, which puts it into a unique_ptr.
    std::function<LumaraOptionsDialogBoxPage_Abstract *(Set *, Set *)> Make;
    // Names spelled exactly as in Fields, since they are compared as text. It is empty for the two
    // group pages that copy no option themselves.
    std::set<std::string> Copies;
};

// For pages whose constructor takes just the two sets.
template <class Page> auto Root() {
    return [](Set *o, Set *s) -> LumaraOptionsDialogBoxPage_Abstract * { return new Page(o, s); };
}
// For pages that sit below another one. The parent is null here, so the page is tried on its own
// without the rest of the tree.
template <class Page> auto Child() {
    return [](Set *o, Set *s) -> LumaraOptionsDialogBoxPage_Abstract * { return new Page(nullptr, o, s); };
}

// The order matters: EveryPageShowsUnderItsHeading visits the pages in this order and lists its
// expected headings the same way.
const std::vector<PageCase> PageCases = {
    {"Contours", Root<LumaraOptionsDialogBoxPage_Contours>(), {"ShowContours"}},
    {"Levels",
     Child<LumaraOptionsDialogBoxPage_Contours_Levels>(),
     {"ContourLevelsMethod", "ContourLevels_Automatic_NumPrimaryLevels",
      "ContourLevels_Automatic_NumSecondaryLevels", "ContourLevels_Manual_LowestPrimaryLevel",
      "ContourLevels_Manual_HighestPrimaryLevel", "ContourLevels_Manual_PrimaryLevelSpacing",
      "ContourLevels_Manual_NumSecondaryLevels", "ContourLevels_ManualExact_Levels"}},
    {"Styles", Child<LumaraOptionsDialogBoxPage_Contours_Styles>(), {"ContourStyles"}},
    {"Smoothing",
     Child<LumaraOptionsDialogBoxPage_Contours_Smoothing>(),
     {"ContourSmoothing_SmoothContours", "ContourSmoothing_Tension", "ContourSmoothing_MaximumAngle",
      "ContourSmoothing_MinimumSegmentLength"}},
    {"Label Locations",
     Child<LumaraOptionsDialogBoxPage_Contours_LabelLocations>(),
     {"ContourLabelMethod", "ContourLabelAutomaticSpacing"}},
    {"Clipping", Child<LumaraOptionsDialogBoxPage_Contours_ContourClipping>(), {"ClipContoursAtEdgeOfGrid"}},
    {"Topology", Child<LumaraOptionsDialogBoxPage_Contours_ContourTopology>(), {"ContourTopology"}},
    {"Contour Cells",
     Child<LumaraOptionsDialogBoxPage_Contours_Cells>(),
     {"ContourCells_Show", "ContourCells_Color_ActiveEdge", "ContourCells_Color_InactiveEdge"}},
    {"Color Gradient",
     Root<LumaraOptionsDialogBoxPage_ColorGradient>(),
     {"ColorGradient_Show", "ColorGradient_Options"}},
    {"Geographic Annotations", Root<LumaraOptionsDialogBoxPage_Annotations>(), {}},
    {"Points",
     Child<LumaraOptionsDialogBoxPage_Annotations_PointGeographicFeatures>(),
     {"PointAnnotations_Show", "PointAnnotations_Rules"}},
    {"Lines",
     Child<LumaraOptionsDialogBoxPage_Annotations_LineGeographicFeatures>(),
     {"LineAnnotations_Show", "LineAnnotations_Rules"}},
    {"Areas",
     Child<LumaraOptionsDialogBoxPage_Annotations_AreaGeographicFeatures>(),
     {"AreaAnnotations_Show", "AreaAnnotations_Rules"}},
    {"Grid Data Points",
     Root<LumaraOptionsDialogBoxPage_Annotations_GridPoints>(),
     {"GridPoints_Show", "GridPoints_MaxSubgridNestingLevelToShow", "GridPoints_GridPointStep",
      "GridPoints_Symbol", "GridPoints_Color", "GridPoints_Label", "GridPoints_LabelFont"}},
    {"Home View",
     Root<LumaraOptionsDialogBoxPage_HomeView>(),
     {"HomeView", "HomeViewAutomaticElements", "HomeViewManuallySpecifiedArea",
      "HomeViewManuallySpecifiedAreaCoordinateSystem"}},
    {"Orientation",
     Root<LumaraOptionsDialogBoxPage_Orientation>(),
     {"RotationCategory", "RotationCustomAngle"}},
    {"Legend", Root<LumaraOptionsDialogBoxPage_Legend>(), {"Legend_Form"}},
    {"Background", Root<LumaraOptionsDialogBoxPage_Background>(), {}},
    {"Color", Child<LumaraOptionsDialogBoxPage_Background_Color>(), {"BackgroundColor"}},
    {"Layers",
     Child<LumaraOptionsDialogBoxPage_Background_Layers>(),
     {"BackgroundMaps_Show", "BackgroundMaps_Layers"}},
};

// Each page's RestoreData brings back exactly its own options from the snapshot and SaveData puts
// exactly them into it: every other option stays as it was, in both directions.
TEST(PlotOptionPages, EachPageCopiesExactlyTheOptionsItEdits) {
    // Pages and controls are made directly here, without the dialog run that the later tests go
    // through, so the framework has to be set up first.
    lumara_test::EnsureFrameworkInitialized();
    Set changed;
    for (const OptionField &f : Fields()) {
        f.Change(changed);
        // Checked right after the change, so that an entry which happens to set the default value
        // is reported by name instead of weakening the comparisons below.
        ASSERT_FALSE(f.Same(changed, Set())) << f.Name << " is no change";
    }
    for (const PageCase &c : PageCases) {
        // The edited set differs from the defaults in each listed option while the snapshot holds
        // the defaults, so after RestoreData an option equals its default exactly if the page
        // copied it.
        Set edited = changed, snapshot;
        std::unique_ptr<LumaraOptionsDialogBoxPage_Abstract> page(c.Make(&edited, &snapshot));
        EXPECT_EQ(Str(page->GetPageLabel()), c.Label);
        page->RestoreData();
        Set saved;
        // The other direction starts from fresh sets: SaveData runs on a changed set and a default
        // snapshot, and an option in the snapshot equals the changed one exactly if it was copied.
        Set other = changed;
        std::unique_ptr<LumaraOptionsDialogBoxPage_Abstract> saver(c.Make(&other, &saved));
        saver->SaveData();
        // Both comparisons are made for options the page does not own as well, where they must
        // come out false. For the "Color" page BackgroundColor has to agree and the rest have to
        // differ, so a page that copies too much fails just like one that copies too little.
        for (const OptionField &f : Fields()) {
            const bool copied = c.Copies.count(f.Name) != 0;
            EXPECT_EQ(f.Same(edited, Set()), copied) << c.Label << " restoring " << f.Name;
            EXPECT_EQ(f.Same(saved, changed), copied) << c.Label << " saving " << f.Name;
        }
    }
}

// Each page's controls show its options and give them back: loaded from a set where every option
// differs from its default and saved into a default set, the page's options come out as they
// went in (a control wired to the wrong field, or a lost unit conversion, shows here).
TEST(PlotOptionPages, EachPageSavesTheOptionsItLoaded) {
    lumara_test::EnsureFrameworkInitialized();
    Set changed;
    for (const OptionField &f : Fields())
        f.Change(changed);
    for (const PageCase &c : PageCases) {
        // The page is given the address of this set, which is why it can be replaced further down
        // without making the page anew.
        Set work = changed, snapshot;
        std::unique_ptr<LumaraOptionsDialogBoxPage_Abstract> page(c.Make(&work, &snapshot));
        auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        // The controls are added, then initialized, then loaded; LoadControls needs the controls
        // that the first step made.
        page->AddClientControls(column);
        column->Initialize();
        page->LoadControls();
        // Wiping the set under the page makes sure that what SaveControls writes comes from the
        // controls and not from values left over in the set.
        work = Set();
        page->SaveControls();
        for (const OptionField &f : Fields()) {
            // Options of other pages are skipped: they were reset with the set above, and this
            // page has no control that could bring them back.
            if (c.Copies.count(f.Name)) {
                EXPECT_TRUE(f.Same(work, changed)) << c.Label << " gives back " << f.Name;
            }
        }
        // The column is deleted by hand while the page that put its controls there still exists;
        // the page itself goes at the end of the round.
        delete column;
    }
}

// What a grid row shows under each header, for the columns of plain values (the others show "~"):
// a column bound to another field of its type shows here, which a load and save alone cannot see.
std::string RowUnderHeaders(const KVF_StandardGridGlyph &grid, int32_t row) {
    // Builds the row as "Header=value" parts joined by "|", for example
    // "Level=65|Color=0304d2|Opacity (%)=40".
    std::string text;
    for (int32_t i = 0; i < grid.GetNumColumns(); ++i) {
        auto *column = dynamic_cast<KVF_StandardGridColumnBase *>(grid.GetColumn(i));
        const KVF_Glyph *cell = grid.GetElementGlyph(row, column);
        text += (i ? "|" : "") + Str(column->GetHeaderText()) + "=";
        // The tilde stays for a column that is of none of the four types tried below. The buffer
        // takes 39 characters and snprintf cuts what is longer, so test texts should stay shorter
        // than that.
        char value[40] = "~";
        if (auto *b = dynamic_cast<KVF_StandardGridColumn<bool> *>(column))
            std::snprintf(value, sizeof value, "%s", b->GetValue(cell) ? "yes" : "no");
        else if (auto *t = dynamic_cast<KVF_StandardGridColumn<KV_String> *>(column))
            std::snprintf(value, sizeof value, "%s", t->GetValue(cell).GetCharPtr());
        else if (auto *d = dynamic_cast<KVF_StandardGridColumn<double> *>(column))
            std::snprintf(value, sizeof value, "%g", d->GetValue(cell));
        else if (auto *c = dynamic_cast<KVF_StandardGridColumn<KVR_Color> *>(column))
            std::snprintf(value, sizeof value, "%02x%02x%02x", c->GetValue(cell).GetRed(),
                          c->GetValue(cell).GetGreen(), c->GetValue(cell).GetBlue());
        text += value;
    }
    return text;
}

// Each list page's grid shows a loaded item's fields under their own headers.
TEST(PlotOptionPages, EachGridShowsTheItemsFieldsUnderTheirHeaders) {
    lumara_test::EnsureFrameworkInitialized();
    using PointRule = Set::PointAnnotations_RuleStruct;
    using LineRule = Set::LineAnnotations_RuleStruct;
    using AreaRule = Set::AreaAnnotations_RuleStruct;
    // The three channels of each colour differ, so a mix-up among them would show: 200, 1, 2
    // prints as c80102 and 3, 4, 210 as 0304d2.
    const KVR_Color red(200, 1, 2), blue(3, 4, 210);
    // Each case fills one list with a single item and gives the row that the page's grid should
    // then show.
    const struct {
        const char *Page;
        std::function<void(Set &)> Fill;
        const char *Shown;
    } cases[] = {
        {"Points",
         [&](Set &o) {
             // Fields of the same type get different values (Show is on and the label off, the two
             // layer names differ), so that two columns bound the wrong way round cannot give the
             // same text.
             const PointRule r{"Roads", "Main*", true, KVPIC_Symbol(), red, false, Lumara_DefaultLabelFont(),
                               "Dots",  "Names"};
             o.SetPointAnnotations_Rules(OneMore(Set::PointAnnotations_RuleListType(), r));
         },
         "Category=Roads|Name=Main*|Show=yes|Symbol=~|Color=c80102|Label=no|Label Font=~|Point Layer "
         "Name=Dots|"
         "Label Layer Name=Names"},
        {"Lines",
         [&](Set &o) {
             // Show and Label are opposite again, and the two filters and two layer names are told
             // apart by their texts.
             const LineRule r{"Rivers", "N*",
                              false,    blue,
                              0.7,      KVPIC_DashLinePattern(),
                              true,     Lumara_DefaultLabelFont(),
                              "Water",  "Labels"};
             o.SetLineAnnotations_Rules(OneMore(Set::LineAnnotations_RuleListType(), r));
         },
         "Category=Rivers|Name=N*|Show=no|Color=0304d2|Width (mm.)=0.7|Line Pattern=~|Label=yes|Label Font=~|"
         "Line Layer Name=Water|Label Layer Name=Labels"},
        {"Areas",
         [&](Set &o) {
             // The four switches alternate: shown, no outline, filled, no label. A column bound to
             // its neighbour's switch therefore shows the wrong word, and the two colours do the
             // same for outline and fill.
             const AreaRule r{"Parks",
                              "P*",
                              true,
                              false,
                              red,
                              0.3,
                              KVPIC_DashLinePattern(),
                              true,
                              blue,
                              45,
                              false,
                              Lumara_DefaultLabelFont(),
                              "Green",
                              "Texts"};
             o.SetAreaAnnotations_Rules(OneMore(Set::AreaAnnotations_RuleListType(), r));
         },
         "Category=Parks|Name=P*|Show=yes|Outline=no|Outline Color=c80102|Width (mm.)=0.3|Outline Pattern=~|"
         "Fill=yes|Fill Color=0304d2|Fill Opacity (%)=45|Label=no|Label Font=~|Area Layer Name=Green|"
         "Label Layer Name=Texts"},
        {"Color Gradient",
         [&](Set &o) {
             KVGIS_FieldGradientImageOptions g;
             // Replaced by an empty list before the point is added, so that the grid holds this
             // one row whatever points the options start with.
             g.ManualPoints = KV_List<KVGIS_FieldGradientImageOptions::PointType>();
             g.ManualPoints.AddToTail(KVGIS_FieldGradientImageOptions::PointType(65, blue, 40));
             o.SetColorGradient_Options(g);
         },
         "Level=65|Color=0304d2|Opacity (%)=40"},
        {"Styles",
         [&](Set &o) {
             // Outline and fill have opposite switches and different colours, and the two layers
             // different names, for the same reason as in the rules above.
             Set::ContourStyleType style;
             style.ID = KV_NamedUID("Wide", KV_UID::GenerateUnique());
             style.DrawOutline = false;
             style.Color = red;
             style.WidthInMillimeters = 0.7;
             style.Label = "L";
             style.FillContour = true;
             style.FillColor = blue;
             style.FillOpacity = 45;
             style.ContourLineLayerName = "Lines";
             style.ContourLabelsLayerName = "Texts";
             o.SetContourStyles(OneMore(Set::ContourStyleListType(), style));
         },
         "Style Name=~|Draw Line=no|Line Color=c80102|Line Width (mm)=0.7|Line Pattern=~|Label=L|Label "
         "Font=~|Fill Coutour=yes|Fill Color=0304d2|Fill Opacity (%)=45|Contour Lines Layer "
         "Name=Lines|Contour Labels Layer Name=Texts"},
        // The level names its style by id; the grid shows that style's name, not the first one's.
        {"Levels",
         [&](Set &o) {
             // The level refers to the last of three styles, so a column that fell back on the
             // first one would show "Primary Contours" in place of "Third".
             Set::ContourStyleListType styles;
             const KV_NamedUID third("Third", KV_UID::GenerateUnique());
             for (const KV_NamedUID &id :
                  {Set::GetContourStyleID_Primary(), Set::GetContourStyleID_Secondary(), third}) {
                 Set::ContourStyleType style;
                 style.ID = id;
                 styles.AddToTail(style);
             }
             o.SetContourStyles(styles);
             o.SetContourLevels_ManualExact_Levels(
                 OneMore(Set::ContourLevels_ManualExact_LevelsListType(), {"40, 50", third}));
         },
         "Contour Level(s)=40, 50|Contour Style=Third"},
    };
    for (const auto &c : cases) {
        // Found by label among PageCases, so that the page is made the same way as in the copying
        // tests; a label that matches none stops the test here.
        const PageCase *page = nullptr;
        for (const PageCase &p : PageCases)
            if (std::string(p.Label) == c.Page)
                page = &p;
        ASSERT_NE(page, nullptr) << c.Page;
        Set options, snapshot;
        // The options are filled before the page is made and loaded, so the grid gets its row
        // through LoadControls.
        c.Fill(options);
        std::unique_ptr<LumaraOptionsDialogBoxPage_Abstract> shown(page->Make(&options, &snapshot));
        auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        shown->AddClientControls(column);
        column->Initialize();
        shown->LoadControls();
        std::vector<KVF_StandardGridGlyph *> grids;
        FindAll(column, grids);
        // Both counts are asserted before the row is read: one grid on the page, and in it the
        // single item the case put there.
        ASSERT_EQ(grids.size(), 1u) << c.Page;
        ASSERT_EQ(grids[0]->GetNumRows(), 1) << c.Page;
        EXPECT_EQ(RowUnderHeaders(*grids[0], 0), c.Shown) << c.Page;
        delete column;
    }
}

// A step outside the list, as a hand-edited plot file may hold, is shown as it is and kept (the
// plot draws it), not as the nearest entry; the list offers the steps the options declare.
TEST(PlotOptionPages, GridPointStepOutsideTheListIsShownAndKept) {
    lumara_test::EnsureFrameworkInitialized();
    using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
    // What is stored, the text the list then shows, and what saving gives back. The steps 1, 3 and
    // the highest, 20, have entries of their own; 1000 and 0 lie outside and are shown by their
    // number.
    const struct {
        int32_t Stored;
        const char *Shown;
        int32_t Saved;
    } cases[] = {{1, "every", 1},
                 {3, "every third", 3},
                 {Set::GridPoints_GridPointStepLimits.Highest, "every twentieth", 20},
                 {1000, "a step of 1000, beyond the steps offered", 1000},
                 {0, "a step of 0, beyond the steps offered", 0}};
    for (const auto &c : cases) {
        Set options, snapshot;
        options.SetGridPoints_GridPointStep(c.Stored);
        LumaraOptionsDialogBoxPage_Annotations_GridPoints page(&options, &snapshot);
        KVF_ColumnGlyph column(KVF_ColumnGlyph::ColumnJustify_Left);
        page.AddClientControls(&column);
        page.LoadControls();
        std::vector<Dropdown *> dropdowns;
        FindAll(&column, dropdowns);
        // Asserted before the first element is used, and it also pins the page to a single
        // dropdown of this type.
        ASSERT_EQ(dropdowns.size(), 1u);
        EXPECT_EQ(Str(dropdowns[0]->GetValue()), c.Shown) << c.Stored;
        // Saved without touching the list, so the number must survive the way into a text and
        // back: a stored 1000 comes out as 1000 and not as 20.
        page.SaveControls();
        EXPECT_EQ(options.GetGridPoints_GridPointStep(), c.Saved) << c.Stored;
    }
}

// ---- Pages on the headless display ----

// The box or choice whose label, without its access key's mark, is the text.
template <class T> T *Labelled(const std::string &label) {
    // Labels are compared without the mark of their access key, so callers write the text as the
    // user reads it. The first match wins, and null means that the dialog shows no such control.
    for (T *g : InDialog<T>())
        if (Str(KVF_MnemonicQueryMessage::RemoveMenomics(g->GetLabel())) == label)
            return g;
    return nullptr;
}

// A label that is not found clicks nothing and the script still goes on, so a misspelt one shows
// up in the later notes or options and not at this step.
Step ClickLabelled(const std::string &label) {
    return [label] {
        if (auto *box = Labelled<KVF_CheckBoxGlyph>(label))
            ClickGlyph(box);
        KeepGoing();
    };
}

// One character for each label, in the order given: 1 for ticked, 0 for not ticked and ? for a box
// that is not on the page.
std::string Checked(std::initializer_list<const char *> labels) {
    std::string text;
    for (const char *label : labels) {
        KVF_CheckBoxGlyph *box = Labelled<KVF_CheckBoxGlyph>(label);
        text += box ? (box->IsChecked() ? "1" : "0") : "?";
    }
    return text;
}

// The angle is cut to whole degrees, which suffices for the 270, 45 and -30 used here; "none"
// means that no arrow is shown.
std::string PreviewAngle() {
    const auto arrows = InDialog<KVGISxKVF_NorthArrowGlyph>();
    return arrows.empty() ? "none" : std::to_string(int(arrows[0]->GetNorthArrowAngle()));
}

// Listed from the lowest element bit: 1, 2, 4, 8 and 16. A result of Checked can thus be read
// against the stored number, "01001" being 2 + 16 = 18.
const std::initializer_list<const char *> HomeViewElements = {
    "Contours", "Primary Grid", "Defined Area Polygon", "Geographic Annotations", "Background Map"};

// The home view page stores its corners as the rectangle they span and its boxes as the element
// bits; the orientation preview follows the choice and the typed angle. After Apply, "Undo Page"
// on the home view brings back its options as they were applied, not as they were at opening, and
// the orientation keeps its edit through OK.
TEST(PlotOptionPages, HomeViewAndOrientationApplyThenUndoOnePage) {
    RUN_IN_A_FRESH_PROCESS();
    DialogRun run;
    // Starting without elements makes the two clicks below switch their boxes on, whatever the
    // default is.
    run.Options.SetHomeViewAutomaticElements(0);
    // Kept so that the end of the test can tell the applied home view from the one the dialog
    // opened with.
    const Set opening = run.Options;
    // The corners are typed the wrong way round, first 10, 20 and then 0, 0. No step clicks a home
    // view choice, so the manually specified area expected below has to follow from typing the
    // corners. After Apply, a click on Contours makes an edit for "Undo Page" to take back.
    RunOptionsDialog(run, {SelectPage("Home View"),
                           ClickLabelled("Primary Grid"),
                           ClickLabelled("Background Map"),
                           Retype<KVF_FloatInputGlyph>(0, "10"),
                           Retype<KVF_FloatInputGlyph>(1, "20"),
                           Retype<KVF_FloatInputGlyph>(2, "0"),
                           Retype<KVF_FloatInputGlyph>(3, "0"),
                           Screenshot("lumara-plot-options-home-view.png"),
                           SelectPage("Orientation"),
                           ClickLabelled("To the left"),
                           Note(PreviewAngle),
                           ClickLabelled("At an angle of..."),
                           Retype<KVF_FloatInputGlyph>(0, "45"),
                           Note(PreviewAngle),
                           Retype<KVF_FloatInputGlyph>(0, "-30"),
                           Note(PreviewAngle),
                           Screenshot("lumara-plot-options-orientation.png"),
                           Click("Apply"),
                           SelectPage("Home View"),
                           ClickLabelled("Contours"),
                           Click("UndoPage"),
                           Note([] { return Checked(HomeViewElements); }),
                           Key(VK_RETURN)});
    // The first three are the preview's angle for "To the left", 45 and -30. "01001" has Contours
    // off again, with Primary Grid and Background Map as they were applied; undoing to the opening
    // state would have given "00000".
    EXPECT_EQ(run.Notes, (std::vector<std::string>{"270", "45", "-30", "01001", "ok"}));
    // One set from the Apply button and one from the OK at the end.
    ASSERT_EQ(run.Applied.size(), 2u);
    const Set &applied = run.Applied[0];
    // Primary Grid, 2, and Background Map, 16.
    EXPECT_EQ(applied.GetHomeViewAutomaticElements(), 18u);
    EXPECT_EQ(applied.GetHomeView(), Set::HomeView_ManuallySpecifiedArea);
    const KV_Rectangle<double> area = applied.GetHomeViewManuallySpecifiedArea();
    // The typed corners 10, 20 and 0, 0 come out as x 0, y 0, width 10 and height 20, so the
    // stored size is positive although the larger corner came first.
    EXPECT_EQ((std::vector<double>{area.x, area.y, area.width, area.height}),
              (std::vector<double>{0, 0, 10, 20}));
    EXPECT_EQ(applied.GetRotationCategory(), Set::RotationCategory_Custom);
    EXPECT_EQ(applied.GetRotationCustomAngle(), -30);
    // OK after the undo: the home view as applied, not as opened.
    for (const Set *o : {&run.Applied[1], &run.Options}) {
        EXPECT_EQ(o->GetHomeViewAutomaticElements(), 18u);
        EXPECT_EQ(o->GetHomeView(), Set::HomeView_ManuallySpecifiedArea);
        EXPECT_TRUE(Equal(o->GetHomeViewManuallySpecifiedArea(), area));
        EXPECT_EQ(o->GetRotationCustomAngle(), -30);
    }
    // Without this difference the comparisons above could not tell an undo to the applied options
    // from one to the opening options.
    EXPECT_NE(run.Options.GetHomeView(), opening.GetHomeView());
}

// The standard grid of the n-th simple grid on the page.
KVF_StandardGridGlyph *PageGrid(size_t n = 0) {
    // Null if the page shows fewer simple grids than asked for. The callers in the steps use the
    // result directly, so they must run after the page with the grid has been selected.
    const auto grids = InDialog<KVF_SimpleGridGlyph>();
    return n < grids.size() ? grids[n]->AccessStandardGrid() : nullptr;
}

// The column is cast without a check, which is fine for grids whose columns derive from the
// standard column base.
KVF_Glyph *Cell(KVF_StandardGridGlyph *grid, int32_t row, int32_t column) {
    return grid->GetElementGlyph(row, static_cast<KVF_StandardGridColumnBase *>(grid->GetColumn(column)));
}

// T must be the type the column was made with, as the cast is not checked; text columns take
// KV_String, the level and opacity columns of the gradient take double.
template <class T> T CellValue(KVF_StandardGridGlyph *grid, int32_t row, int32_t column) {
    return static_cast<KVF_StandardGridColumn<T> *>(grid->GetColumn(column))
        ->GetValue(Cell(grid, row, column));
}

// Puts the value straight into the cell's control, without going through keys. It is stored in the
// options when the page saves its controls.
template <class T> void SetCell(KVF_StandardGridGlyph *grid, int32_t row, int32_t column, const T &value) {
    static_cast<KVF_StandardGridColumn<T> *>(grid->GetColumn(column))
        ->SetValue(Cell(grid, row, column), value);
}

// The row buttons work on the row that has the focus, so this goes before a click on RemoveRow or
// MoveRowUp.
Step FocusRow(int32_t row) {
    return Do([row] { PageGrid()->SetFocusCell(row, 0, true); });
}

std::string CurrentPage() {
    return Str(OptionsDialog()->GetCurrentPage()->GetPageLabel());
}

// Message() gives a box's title and its text with "|" between them, hence the bar at the end.
const std::string LevelsTitle = "Generic Application: Invalid manual contour level options|";
const std::string LowestBelowHighest =
    "The lowest primary level must be less than the highest primary level.";
const std::string ExcessiveContours =
    "The primary contour spacing is too small, and would result in an excessive number of contours.";

// The manual numbers are checked whichever method is chosen: each failing case is refused by OK,
// by Apply or by leaving the page, with its message, and the page stays; 1000 primary steps
// without secondaries pass.
TEST(PlotOptionPages, LevelsPageRefusesReversedOrExcessiveManualLevels) {
    RUN_IN_A_FRESH_PROCESS();
    // The three numbers as typed, whether the automatic method is chosen after them, the step by
    // which the page is left, and the text that step must bring up.
    struct Case {
        const char *Lowest, *Highest, *Spacing;
        bool Automatic;
        Step Leave;
        std::string Message;
    };
    // From 0 to 1001 by 1 is 1001 steps, one too many. A spacing of 0 is reported as too small
    // rather than dividing by it. Equal ends, 5 and 5, are refused like reversed ones, 7 and 3,
    // and the equal pair is tried with the automatic method chosen.
    const std::vector<Case> cases = {
        {"0", "1001", "1", false, Key(VK_RETURN), ExcessiveContours},
        {"0", "1000", "0", false, Click("Apply"), ExcessiveContours},
        {"5", "5", "1", true, SelectPage("Styles"), LowestBelowHighest},
        {"7", "3", "1", false, Key(VK_RETURN), LowestBelowHighest},
    };
    DialogRun run;
    std::vector<Step> steps = {SelectPage("Levels")};
    std::vector<std::string> expected;
    for (const Case &c : cases) {
        // The three number inputs are addressed by their position on the page: lowest, highest,
        // spacing.
        steps.push_back(Retype<KVF_FloatInputGlyph>(0, c.Lowest));
        steps.push_back(Retype<KVF_FloatInputGlyph>(1, c.Highest));
        steps.push_back(Retype<KVF_FloatInputGlyph>(2, c.Spacing));
        if (c.Automatic)
            steps.push_back(ClickLabelled("Automatically calculate contour levels"));
        // The message is noted while it is open, Return then closes it, and the page noted last
        // shows that neither OK, Apply nor the change of page went through.
        steps.insert(steps.end(), {c.Leave, Note(Message), Key(VK_RETURN), Note(CurrentPage)});
        expected.insert(expected.end(), {LevelsTitle + c.Message, "Levels"});
    }
    // From 0 to 1000 by 1 is exactly 1000 steps, which is accepted. The third whole-number input,
    // the manual secondary levels, is set to 0 so that no secondaries come on top.
    steps.insert(steps.end(), {ClickLabelled("Manually specify contour levels"),
                               Retype<KVF_FloatInputGlyph>(0, "0"), Retype<KVF_FloatInputGlyph>(1, "1000"),
                               Retype<KVF_FloatInputGlyph>(2, "1"), Retype<KVF_IntegerInputGlyph>(2, "0"),
                               Screenshot("lumara-plot-options-levels.png"), Key(VK_RETURN)});
    expected.push_back("ok");
    RunOptionsDialog(run, steps);
    EXPECT_EQ(run.Notes, expected);
    // The one set is that of the last OK; the refused Apply of the second case must not have added
    // another.
    ASSERT_EQ(run.Applied.size(), 1u) << "an Apply of an invalid page went through";
    EXPECT_EQ(run.Options.GetContourLevelsMethod(), Set::ContourLevelsMethod_Manual);
    EXPECT_EQ(run.Options.GetContourLevels_Manual_LowestPrimaryLevel(), 0);
    EXPECT_EQ(run.Options.GetContourLevels_Manual_HighestPrimaryLevel(), 1000);
    EXPECT_EQ(run.Options.GetContourLevels_Manual_PrimaryLevelSpacing(), 1);
}

// The levels the chosen method makes are bounded as a whole: a thousand primary levels with a
// thousand secondaries between each, or manual primaries whose secondaries pass the bound, are
// refused by OK with the bound named, and the page stays; at the bound they are taken.
TEST(PlotOptionPages, LevelsPageRefusesPrimariesAndSecondariesBeyondTheBound) {
    RUN_IN_A_FRESH_PROCESS();
    const std::string title = "Generic Application: Too Many Contour Levels|";
    DialogRun run;
    // The whole-number inputs 0 and 1 belong to the automatic method and 2 to the manual one.
    // After each refusal Return closes the message, and the same dialog goes on with the next
    // numbers.
    RunOptionsDialog(run,
                     {SelectPage("Levels"), ClickLabelled("Automatically calculate contour levels"),
                      Retype<KVF_IntegerInputGlyph>(0, "1000"), Retype<KVF_IntegerInputGlyph>(1, "1000"),
                      Key(VK_RETURN), Note(Message), Key(VK_RETURN), Note(CurrentPage),
                      ClickLabelled("Manually specify contour levels"), Retype<KVF_FloatInputGlyph>(0, "0"),
                      Retype<KVF_FloatInputGlyph>(1, "100"), Retype<KVF_FloatInputGlyph>(2, "1"),
                      Retype<KVF_IntegerInputGlyph>(2, "10"), Key(VK_RETURN), Note(Message), Key(VK_RETURN),
                      Note(CurrentPage), Retype<KVF_IntegerInputGlyph>(2, "9"), Key(VK_RETURN)});
    // The automatic count is 1000 + 1000 x 1000 = 1001000. The manual one has 101 primaries from 0
    // to 100 and 10 secondaries in each of the 100 gaps, 101 + 1000 = 1101. With 9 secondaries the
    // range divides into 100 x 10 = 1000 steps, and that is taken.
    EXPECT_EQ(
        run.Notes,
        (std::vector<std::string>{
            title + "About 1000 primary contour levels with 1000 secondary levels between each make about "
                    "1001000 levels, more than 1000.",
            "Levels",
            title + "The primary contour levels from 0 to 100 by 1 with 10 secondary levels between each "
                    "make 1101 levels, more than 1000.",
            "Levels", "ok"}));
    EXPECT_EQ(run.Options.GetContourLevelsMethod(), Set::ContourLevelsMethod_Manual);
    // The 9 typed last is stored, not the 10 that was refused before it.
    EXPECT_EQ(run.Options.GetContourLevels_Manual_NumSecondaryLevels(), 9);
}

// Alt and a letter, then the text typed over what the input the key reached holds.
Step AltAndType(char letter, const std::string &text = std::string()) {
    return [letter, text] {
        // Alt is down just for the letter. It is let go before the text is typed, because digits
        // pressed with Alt held would be taken as access keys and not as input.
        W32SI_PressKey(VK_MENU, TRUE);
        W32SI_TypeKey(UINT(letter));
        W32SI_PressKey(VK_MENU, FALSE);
        if (!text.empty()) {
            // Clears the input from its end with twelve backspaces, so what it holds may be at
            // most 12 characters long; a longer content would leave its beginning in front of the
            // new text.
            W32SI_TypeKey(VK_END);
            for (int i = 0; i < 12; ++i)
                W32SI_TypeKey(VK_BACK);
            W32SI_TypeText(text.c_str());
        }
        KeepGoing();
    };
}

// The access keys the dialog shows, each as "key=text" in the order of the letters: its buttons',
// its labels' and its choices'. A text that marks none is listed after "-=".
std::string AccessKeys() {
    // Gathers the raw texts, with their marks, from the four kinds of controls that can carry an
    // access key in this dialog.
    std::vector<KV_String> texts;
    for (auto *label : InDialog<KVF_LabelGlyph>())
        texts.push_back(label->Cust_GetLabelText());
    for (auto *label : InDialog<KVF_ClientLabelGlyph>())
        texts.push_back(label->GetLabelText());
    for (auto *box : InDialog<KVF_CheckBoxGlyph>())
        texts.push_back(box->GetLabel());
    for (auto *button : InDialog<KVF_StandardTextButtonGlyph>())
        texts.push_back(button->GetText());
    // A multiset, so that two controls with the same key and text are both listed. Sorting puts
    // the unmarked ones first, as "-" comes before the letters.
    std::multiset<std::string> keys;
    for (const KV_String &t : texts) {
        const std::string text = Str(t);
        std::string shown = Str(KVF_MnemonicQueryMessage::RemoveMenomics(t));
        // Trims blanks at both ends. A text of nothing but blanks becomes empty here and is left
        // out below.
        shown.erase(0, shown.find_first_not_of(' '));
        shown.erase(shown.find_last_not_of(' ') + 1);
        if (shown.empty())
            continue;
        // The key is the character after the first "&", in lower case so that "&Apply" and
        // "&apply" sort alike. A mark at the very end has no character after it and counts as
        // none. The cast to unsigned char is what tolower requires of its argument.
        const size_t mark = text.find('&');
        const char key = mark != std::string::npos && mark + 1 < text.size()
                             ? char(std::tolower(static_cast<unsigned char>(text[mark + 1])))
                             : '-';
        keys.insert(std::string(1, key) + "=" + shown);
    }
    std::string list;
    for (const std::string &k : keys)
        list += (list.empty() ? "" : "|") + k;
    return list;
}

// Every label and choice of the levels page has an access key of its own, none of the dialog's
// buttons' nor of the level grid's, and each key reaches its input: the numbers typed after the
// keys are the ones the plot takes, and the last method chosen by its key is the one kept.
TEST(PlotOptionPages, LevelsPageInputsAreReachedByTheirAccessKeys) {
    RUN_IN_A_FRESH_PROCESS();
    DialogRun run;
    // The keys are typed in the order of use: E for the level list, M and its four numbers, then C
    // and its two. Because C is the last method chosen, the automatic one must be stored, while
    // the manual numbers typed before it are kept as well.
    RunOptionsDialog(run, {SelectPage("Levels"), AltAndType('E'), Note(AccessKeys), AltAndType('M'),
                           AltAndType('L', "5"), AltAndType('H', "50"), AltAndType('B', "5"),
                           AltAndType('N', "2"), AltAndType('C'), AltAndType('P', "7"), AltAndType('S', "3"),
                           Note(CurrentPage), Key(VK_RETURN)});
    ASSERT_EQ(run.Notes.size(), 3u);
    // Each letter stands once in the list, which is what makes the keys unambiguous; a control
    // added with a letter already taken would show as a second entry under it.
    EXPECT_EQ(run.Notes[0], "-=Cancel|-=Contours - Levels Options|-=OK|"
                            "a=Add Row|b=Spacing between primary levels:|c=Automatically calculate contour "
                            "levels|d=Move Row Down|e=Manually specify each contour level|g=Undo Page|"
                            "h=Highest:|l=Lowest primary level:|m=Manually specify contour levels|"
                            "n=Number of secondary levels between each primary level:|o=Option Categories|"
                            "p=Approximate number of primary levels:|r=Remove Row|"
                            "s=Number of secondary levels between each primary level:|u=Move Row Up|y=Apply");
    // Noted before the OK: typing the letters and numbers must not have moved the dialog to
    // another page.
    EXPECT_EQ(run.Notes[1], "Levels");
    EXPECT_EQ(run.Notes[2], "ok");
    EXPECT_EQ(run.Options.GetContourLevelsMethod(), Set::ContourLevelsMethod_Automatic);
    EXPECT_EQ(run.Options.GetContourLevels_Manual_LowestPrimaryLevel(), 5);
    EXPECT_EQ(run.Options.GetContourLevels_Manual_HighestPrimaryLevel(), 50);
    EXPECT_EQ(run.Options.GetContourLevels_Manual_PrimaryLevelSpacing(), 5);
    EXPECT_EQ(run.Options.GetContourLevels_Manual_NumSecondaryLevels(), 2);
    EXPECT_EQ(run.Options.GetContourLevels_Automatic_NumPrimaryLevels(), 7);
    EXPECT_EQ(run.Options.GetContourLevels_Automatic_NumSecondaryLevels(), 3);
}

// A level list the plot cannot use is refused at its cell by OK, the page staying: a hexadecimal
// number (which a lax reader takes as 65), a NaN, an infinity, a number beyond the levels' limits, an empty
// item between commas, a thousands separator and an empty list, each naming its row. A list of
// decimal levels then goes through.
TEST(PlotOptionPages, LevelListRefusesWhatIsNoLevel) {
    RUN_IN_A_FRESH_PROCESS();
    // The text put into the cell, the title of the message and the beginning of what it says.
    const struct {
        const char *Text, *Title, *Said;
    } cases[] = {
        {"0x41", "Unrecognized Number List",
         "Row 1 of the contour levels, \"0x41\": \"0x41\" is not a level"},
        {"65, nan", "Unrecognized Number List",
         "Row 1 of the contour levels, \"65, nan\": \"nan\" is not a level"},
        {"inf", "Unrecognized Number List", "Row 1 of the contour levels, \"inf\": \"inf\" is not a level"},
        {"1e308", "Unrecognized Number List",
         "Row 1 of the contour levels, \"1e308\": \"1e308\" is not a level"},
        {"65,,75", "Unrecognized Number List",
         "Row 1 of the contour levels, \"65,,75\": An item of the list is empty"},
        {"5, 15,", "Unrecognized Number List",
         "Row 1 of the contour levels, \"5, 15,\": An item of the list is empty"},
        {",65", "Unrecognized Number List",
         "Row 1 of the contour levels, \",65\": An item of the list is empty"},
        {"1,000", "Unrecognized Number List",
         "Row 1 of the contour levels, \"1,000\": \"000\" is not a level"},
        {"", "Empty Level List", "Row 1 of the contour levels lists no level"},
    };
    DialogRun run;
    // No row is added, so the test relies on the default options holding at least one level row;
    // that is the "Row 1" of the messages.
    std::vector<Step> steps = {SelectPage("Levels"), ClickLabelled("Manually specify each contour level")};
    std::vector<std::string> expected;
    for (const auto &c : cases) {
        // Copied into a string that the step captures by value, because the step runs later,
        // inside RunOptionsDialog.
        const std::string text = c.Text;
        // The length of the expected beginning, used to cut the real message so that whatever
        // explanation follows it does not have to be repeated here.
        const size_t length = std::string(c.Said).size();
        steps.insert(steps.end(),
                     {Do([text] { SetCell<KV_String>(PageGrid(), 0, 0, KV_String(text.c_str())); }),
                      Click("OK"), Note([length] {
                          // The title and the beginning of the message.
                          const std::string m = Message();
                          // Without a bar the note is the whole message, so an unexpected box
                          // shows itself in full in the failed comparison.
                          const size_t bar = m.find('|');
                          return bar == std::string::npos ? m : m.substr(0, bar + 1 + length);
                      }),
                      Key(VK_RETURN), Note(CurrentPage)});
        expected.insert(expected.end(),
                        {"Generic Application: " + std::string(c.Title) + "|" + c.Said, "Levels"});
    }
    // The last refused text, the empty one, is replaced by two decimal levels, and the same dialog
    // must then close.
    steps.insert(steps.end(),
                 {Do([] { SetCell<KV_String>(PageGrid(), 0, 0, KV_String("72.25, 102.5")); }), Click("OK")});
    expected.push_back("ok");
    RunOptionsDialog(run, steps);
    EXPECT_EQ(run.Notes, expected);
    // The list must not be empty before its head is read. The text is stored as typed, with its
    // blank after the comma.
    ASSERT_FALSE(run.Options.GetContourLevels_ManualExact_Levels().IsEmpty());
    EXPECT_EQ(Str(run.Options.GetContourLevels_ManualExact_Levels().GetHead()->Value.Levels), "72.25, 102.5");
}

// The primary and secondary rows can be neither removed nor renamed; a removed further style
// leaves the level row that used it on the first style, on the levels page and when saved; a new
// style gets an identifier of its own.
TEST(PlotOptionPages, StylesKeepTheirFixedRowsAndLevelsFallBackOnTheFirstStyle) {
    RUN_IN_A_FRESH_PROCESS();
    DialogRun run;
    Set::ContourStyleListType styles;
    const KV_NamedUID third("Third", KV_UID::GenerateUnique());
    // The two fixed styles come first, then one of the test's own, so that row 2 is the one that
    // can be removed.
    for (const KV_NamedUID &id :
         {Set::GetContourStyleID_Primary(), Set::GetContourStyleID_Secondary(), third}) {
        Set::ContourStyleType style;
        style.ID = id;
        styles.AddToTail(style);
    }
    run.Options.SetContourStyles(styles);
    Set::ContourLevels_ManualExact_LevelsListType levels;
    // The one level row uses the third style, the one that is removed while the dialog is open.
    levels.AddToTail({"40, 50", third});
    run.Options.SetContourLevels_ManualExact_Levels(levels);
    run.Options.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
    // The styles page's names from top to bottom, with "(fixed)" after those whose text field is
    // read-only.
    const auto rows = [] {
        KVF_StandardGridGlyph *grid = PageGrid();
        std::string text;
        for (int32_t r = 0; r < grid->GetNumRows(); ++r) {
            auto *edit = dynamic_cast<KVF_TextEditGlyph *>(Cell(grid, r, 0));
            text += Str(edit->GetText()) + (edit->GetReadOnlyMode() ? "(fixed)" : "") + ";";
        }
        return text;
    };
    // Removing is tried on rows 0 and 1, after which the rows must be as before, and then on row
    // 2. The Return after that removal does not end the options dialog, for its rows are noted
    // next. The style added then is not the one the level row falls back on: the levels page must
    // show "Primary Contours".
    RunOptionsDialog(
        run, {SelectPage("Levels"), Note([] { return Str(CellValue<KV_String>(PageGrid(), 0, 1)); }),
              SelectPage("Styles"), Note(rows), Screenshot("lumara-plot-options-styles.png"), FocusRow(0),
              Click("RemoveRow"), FocusRow(1), Click("RemoveRow"), Note(rows), FocusRow(2),
              Click("RemoveRow"), Key(VK_RETURN), Note(rows), Click("AddRow"), SelectPage("Levels"),
              Note([] { return Str(CellValue<KV_String>(PageGrid(), 0, 1)); }), Key(VK_RETURN)});
    EXPECT_EQ(run.Notes,
              (std::vector<std::string>{"Third", "Primary Contours(fixed);Secondary Contours(fixed);Third;",
                                        "Primary Contours(fixed);Secondary Contours(fixed);Third;",
                                        "Primary Contours(fixed);Secondary Contours(fixed);",
                                        "Primary Contours", "ok"}));
    const Set::ContourStyleListType saved = run.Options.GetContourStyles();
    int32_t count = 0;
    for (auto *l = saved.GetHead(); l; l = l->Next)
        ++count;
    // Two fixed styles and the one that was added; "Third" is gone. The count has to hold before
    // the last item is taken for the new one.
    ASSERT_EQ(count, 3);
    const KV_NamedUID added = saved.GetTail()->Value.ID;
    // The new style may share its identifier neither with the fixed ones nor with the style
    // removed just before, and it must not be left at the empty identifier, since levels refer to
    // their style by it.
    EXPECT_FALSE(added.UID == Set::GetContourStyleID_Primary().UID ||
                 added.UID == Set::GetContourStyleID_Secondary().UID || added.UID == third.UID ||
                 added.UID == KV_UID());
    // The fallback shown on the page is also what was saved, and the row's levels are untouched by
    // it.
    const auto &level = run.Options.GetContourLevels_ManualExact_Levels().GetHead()->Value;
    EXPECT_EQ(Str(level.Levels), "40, 50");
    EXPECT_TRUE(level.StyleID == Set::GetContourStyleID_Primary());
}

// On a small screen the level grid is narrower than its columns' natural widths: the level lists
// give up the room, and the style column keeps the width its header and its widest style need,
// inside the grid without scrolling (it was once pushed past the grid's right edge, cut).
struct SmallScreen {
    // Width and height in pixels, with the resolution that decides how large the controls are
    // drawn.
    int32_t Width, Height, Dpi;
};

class LevelGridOnASmallScreen : public ::testing::TestWithParam<SmallScreen> {};

TEST_P(LevelGridOnASmallScreen, StyleColumnShowsItsWidestText) {
    RUN_IN_A_FRESH_PROCESS();
    const SmallScreen screen = GetParam();
    // Set before the dialog opens, as its layout depends on the screen it finds.
    ASSERT_TRUE(W32SI_SetScreenDevice(screen.Width, screen.Height, 32, screen.Dpi));
    // Puts the 1920 x 1080 screen at 96 dpi back when the test body is left, also when a failed
    // ASSERT returns early.
    struct Restore {
        ~Restore() { W32SI_SetScreenDevice(1920, 1080, 32, 96); }
    } restore;
    DialogRun run;
    Set::ContourLevels_ManualExact_LevelsListType levels;
    levels.AddToTail({"40, 50", Set::GetContourStyleID_Secondary()});
    run.Options.SetContourLevels_ManualExact_Levels(levels);
    run.Options.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
    // What is measured while the dialog is open, for the checks after it has closed. The values
    // start on the failing side: if the measuring step did not run, the grid width of 0 and
    // Scrolls being true would still fail the test.
    struct Shown {
        KVF_Rectangle Grid{0, 0, 0, 0}, Style{0, 0, 0, 0};
        int32_t StyleNatural = 0, Header = 0, LevelsNatural = 0;
        bool Scrolls = true;
    } shown;
    RunOptionsDialog(run, {SelectPage("Levels"), Do([&shown] {
                               KVF_StandardGridGlyph *grid = PageGrid();
                               // A failure here returns from this step alone; the checks after the
                               // run then fail on the starting values.
                               ASSERT_NE(grid, nullptr);
                               KVF_Glyph *style = Cell(grid, 0, 1);
                               // Both rectangles are turned into screen coordinates, as the cell's
                               // own rectangle could not be compared with the grid's otherwise.
                               shown.Grid = grid->GlyphToScreen(grid->GetBorderRect());
                               shown.Style = style->GlyphToScreen(style->GetBorderRect());
                               shown.StyleNatural = style->GetDesiredSize().GetNatural().x;
                               shown.Header = grid->GetColumn(1)->GetHeaderNaturalSize().x;
                               shown.LevelsNatural = Cell(grid, 0, 0)->GetDesiredSize().GetNatural().x;
                               shown.Scrolls = grid->Util_IsHorizontalScrollBarVisible();
                           }),
                           Screenshot("lumara-plot-options-levels-" + std::to_string(screen.Width) + "x" +
                                      std::to_string(screen.Height) + ".png"),
                           Key(VK_ESCAPE)});
    EXPECT_EQ(run.Notes, (std::vector<std::string>{"cancel"}));
    // The premise of the test: the two columns together want more than the grid's width. If they
    // fitted, the checks below would hold without the level lists giving up room.
    ASSERT_GT(shown.LevelsNatural + shown.StyleNatural, shown.Grid.width) << "the grid has the room";
    // With the cell's natural width above the header's, the next check covers the header as well
    // as the widest style.
    EXPECT_GT(shown.StyleNatural, shown.Header);
    EXPECT_GE(shown.Style.width, shown.StyleNatural);
    EXPECT_LE(shown.Style.x + shown.Style.width, shown.Grid.x + shown.Grid.width);
    EXPECT_FALSE(shown.Scrolls);
}

// The second screen doubles the first in width, height and resolution, so the layout is tried in
// the same proportions at twice the scale.
INSTANTIATE_TEST_SUITE_P(Screens, LevelGridOnASmallScreen,
                         ::testing::Values(SmallScreen{1024, 768, 96}, SmallScreen{2048, 1536, 192}),
                         [](const ::testing::TestParamInfo<SmallScreen> &screen) {
                             // Gives names such as "1024x768_96dpi"; googletest takes letters,
                             // digits and underscores in them.
                             return std::to_string(screen.param.Width) + "x" +
                                    std::to_string(screen.param.Height) + "_" +
                                    std::to_string(screen.param.Dpi) + "dpi";
                         });

// The label spacing is shown in centimetres and kept in millimetres; the smoothing numbers are
// saved from their inputs even with smoothing switched off.
TEST(PlotOptionPages, LabelSpacingInCentimetresAndSmoothingNumbersKeptWhileOff) {
    RUN_IN_A_FRESH_PROCESS();
    DialogRun run;
    // 150 mm must be shown as 15, and the 2.5 typed over it must be stored as 25.
    run.Options.SetContourLabelAutomaticSpacing(150);
    // Switched on at first so that the smoothing inputs can be typed into before the choice below
    // turns them off.
    run.Options.SetContourSmoothing_SmoothContours(true);
    // The first number input of the page that is showing at that moment, so the same note reads
    // the label spacing on one page and the tension on the other.
    const auto firstInput = [] {
        KVF_FloatInputGlyph *input = InDialog<KVF_FloatInputGlyph>()[0];
        return Str(input->GetText()) + (input->IsEnabled() ? "" : " (disabled)");
    };
    RunOptionsDialog(run, {SelectPage("Label Locations"), Note(firstInput),
                           Retype<KVF_FloatInputGlyph>(0, "2.5"), SelectPage("Smoothing"),
                           Retype<KVF_FloatInputGlyph>(0, "7"), Retype<KVF_FloatInputGlyph>(1, "12"),
                           ClickLabelled("Do not smooth contours"), Note(firstInput), Key(VK_RETURN)});
    // The tension still reads 7 after smoothing was switched off: the input is disabled, not
    // emptied.
    EXPECT_EQ(run.Notes, (std::vector<std::string>{"15", "7 (disabled)", "ok"}));
    EXPECT_EQ(run.Options.GetContourLabelAutomaticSpacing(), 25);
    EXPECT_FALSE(run.Options.GetContourSmoothing_SmoothContours());
    EXPECT_EQ(run.Options.GetContourSmoothing_Tension(), 7);
    EXPECT_EQ(run.Options.GetContourSmoothing_MaximumAngle(), 12);
}

using Gradient = KVGIS_FieldGradientImageOptions;

// Writes the method's number, a colon and the points as (level,rrggbb,opacity). The manual method
// is 2, so one point at 50, red and opaque, gives "2:(50,ff0000,100)".
std::string Points(const Gradient &g) {
    std::string text = std::to_string(int(g.ColorMappingComputationMethod)) + ":";
    for (auto *p = g.ManualPoints.GetHead(); p; p = p->Next) {
        char point[80];
        const KVR_Color c = p->Value.Color;
        std::snprintf(point, sizeof point, "(%g,%02x%02x%02x,%g)", p->Value.Value, c.GetRed(), c.GetGreen(),
                      c.GetBlue(), p->Value.Opacity);
        text += point;
    }
    return text;
}

// The colour gradient shown with exactly these manual points.
Gradient ShownGradient(DialogRun &run, std::initializer_list<Gradient::PointType> points) {
    // Starts from default options with an emptied list, so no default point is mixed with the
    // given ones. The gradient is switched on as well, and a copy is returned for tests that
    // change or compare it.
    Gradient opening;
    opening.ManualPoints = KV_List<Gradient::PointType>();
    for (const Gradient::PointType &p : points)
        opening.ManualPoints.AddToTail(p);
    run.Options.SetColorGradient_Options(opening);
    run.Options.SetColorGradient_Show(true);
    return opening;
}

// The manual mapping is stored as exactly the table's rows, replacing the points held before; an
// emptied table is refused even with the automatic mapping chosen, and the dialog stays open;
// Cancel then keeps the mapping applied.
TEST(PlotOptionPages, GradientStoresTheManualTableAndRefusesAnEmptyOne) {
    RUN_IN_A_FRESH_PROCESS();
    DialogRun run;
    const Gradient opening = ShownGradient(run, {Gradient::PointType(10, KVR_Green, 20)});
    // Makes a step that fills one row: level, colour and opacity in columns 0 to 2. The values are
    // captured by copy because the step runs after this call has returned.
    const auto fill = [](int32_t row, double level, KVR_Color color, double opacity) {
        return Do([=] {
            SetCell<double>(PageGrid(), row, 0, level);
            SetCell<KVR_Color>(PageGrid(), row, 1, color);
            SetCell<double>(PageGrid(), row, 2, opacity);
        });
    };
    // Row 0 is the opening point, overwritten, and row 1 a new one. After Apply both are removed,
    // each as row 0, because the second row moves up once the first is gone. Return then brings
    // the refusal, the next Return closes it, and Escape cancels the dialog.
    RunOptionsDialog(run, {SelectPage("Color Gradient"), fill(0, 50, KVR_Red, 100), Click("AddRow"),
                           fill(1, 100, KVR_Blue, 50),
                           ClickLabelled("Manually specify mapping of grid levels to colors"),
                           Screenshot("lumara-plot-options-color-gradient.png"), Click("Apply"), FocusRow(0),
                           Click("RemoveRow"), FocusRow(0), Click("RemoveRow"),
                           ClickLabelled("Automatically compute mapping of grid levels to colors"),
                           Key(VK_RETURN), Note(Message), Key(VK_RETURN), Note(CurrentPage), Key(VK_ESCAPE)});
    EXPECT_EQ(run.Notes, (std::vector<std::string>{
                             "Generic Application: No Manual Color Mapping|At least one row must be added "
                             "to the table that manually maps grid levels to colors.",
                             "Color Gradient", "cancel"}));
    // Fails here before the first applied set is read, should Apply have been refused.
    ASSERT_GE(run.Applied.size(), 1u);
    EXPECT_EQ(Points(run.Applied[0].GetColorGradient_Options()), "2:(50,ff0000,100)(100,0000ff,50)");
    // The OK with the empty table must not have applied anything further.
    EXPECT_EQ(run.Applied.size(), 1u);
    // The manual method is stored although the automatic one was chosen later, since that choice
    // was part of the refused edit. The opening point at 10 is gone: the table replaces the list
    // and does not add to it.
    EXPECT_EQ(Points(run.Options.GetColorGradient_Options()), "2:(50,ff0000,100)(100,0000ff,50)");
    EXPECT_NE(Points(opening), "2:(50,ff0000,100)(100,0000ff,50)");
}

// The colour mapping's levels must rise from row to row (levels out of order once painted the
// whole grid one colour); put in order, they are taken.
TEST(PlotOptionPages, GradientRefusesLevelsOutOfOrder) {
    RUN_IN_A_FRESH_PROCESS();
    DialogRun run;
    Gradient opening =
        ShownGradient(run, {Gradient::PointType(80, KVR_Green, 100), Gradient::PointType(60, KVR_Red, 100)});
    // Set a second time with the manual method, as the helper stored the points with the default
    // one.
    opening.ColorMappingComputationMethod = Gradient::ColorMappingComputationMethod_Manual;
    run.Options.SetColorGradient_Options(opening);
    // The first Return is refused, because 60 in row 2 does not rise above 80 in row 1. Changing
    // row 2 to 90 puts the levels in order and OK goes through.
    RunOptionsDialog(run,
                     {SelectPage("Color Gradient"), Key(VK_RETURN), Note(Message), Key(VK_RETURN),
                      Note(CurrentPage), Do([] { SetCell<double>(PageGrid(), 1, 0, 90); }), Click("OK")});
    EXPECT_EQ(run.Notes,
              (std::vector<std::string>{
                  "Generic Application: Color Mapping Levels Out of Order|The levels that map grid "
                  "levels to colors must rise from each row to the next: row 2 holds 60, which is "
                  "not above 80 of the row before.",
                  "Color Gradient", "ok"}));
    // The rows stay in place and just the level changes: green, 008000, at 80 and red, ff0000, now
    // at 90.
    EXPECT_EQ(Points(run.Options.GetColorGradient_Options()), "2:(80,008000,100)(90,ff0000,100)");
}

// A stored step of 1 shows "every"; "every twentieth" stores 20.
TEST(PlotOptionPages, GridPointStepIsTheEntryAfterEvery) {
    RUN_IN_A_FRESH_PROCESS();
    DialogRun run;
    run.Options.SetGridPoints_GridPointStep(1);
    using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
    // The entry is chosen by its text, which the page has to turn back into the number 20 on
    // saving.
    RunOptionsDialog(run, {SelectPage("Grid Data Points"),
                           Note([] { return Str(InDialog<Dropdown>()[0]->GetValue()); }),
                           Do([] { InDialog<Dropdown>()[0]->SetValue("every twentieth"); }),
                           Screenshot("lumara-plot-options-grid-points.png"), Key(VK_RETURN)});
    EXPECT_EQ(run.Notes, (std::vector<std::string>{"every", "ok"}));
    EXPECT_EQ(run.Options.GetGridPoints_GridPointStep(), 20);
}

// A new point rule starts from the columns' defaults, not from the rule that had the focus; moving
// it up puts it before that rule in the saved list.
TEST(PlotOptionPages, NewPointRuleHasTheDefaultsAndMovesUpInTheSavedOrder) {
    RUN_IN_A_FRESH_PROCESS();
    DialogRun run;
    // These values differ from a new row's defaults in both filters, the switches, the colour and
    // the point layer, so a new rule copied from this focused one would be noticed.
    Set::PointAnnotations_RuleStruct runway;
    runway.CategoryFilter = "Runway";
    runway.NameFilter = "09*";
    runway.Show = false;
    runway.Color = KVR_Red;
    runway.ShowLabel = true;
    runway.PointLayerName = "Runways";
    Set::PointAnnotations_RuleListType rules;
    rules.AddToTail(runway);
    run.Options.SetPointAnnotations_Rules(rules);
    // The number of rows, noted before and after AddRow.
    const auto rows = [] { return std::to_string(PageGrid()->GetNumRows()); };
    // The new rule comes below the focused one, as row 1, and MoveRowUp then takes it to row 0.
    RunOptionsDialog(run, {SelectPage("Points"), Note(rows), FocusRow(0), Click("AddRow"), Note(rows),
                           Screenshot("lumara-plot-options-point-rules.png"), FocusRow(1), Click("MoveRowUp"),
                           Click("OK")});
    EXPECT_EQ(run.Notes, (std::vector<std::string>{"1", "2", "ok"}));
    const Set::PointAnnotations_RuleListType &saved = run.Options.GetPointAnnotations_Rules();
    int32_t count = 0;
    for (auto *l = saved.GetHead(); l; l = l->Next)
        ++count;
    // Checked before the head and the item after it are read.
    ASSERT_EQ(count, 2);
    // The head is the new rule, since it was moved above the old one.
    const Set::PointAnnotations_RuleStruct &added = saved.GetHead()->Value;
    EXPECT_EQ(Str(added.CategoryFilter) + "|" + Str(added.NameFilter), "*|*");
    EXPECT_TRUE(added.Show);
    EXPECT_TRUE(added.Symbol == KVPIC_Symbol());
    EXPECT_TRUE(added.Color == KVR_Black);
    EXPECT_FALSE(added.ShowLabel);
    EXPECT_TRUE(added.LabelFont == Lumara_DefaultLabelFont());
    EXPECT_EQ(Str(added.PointLayerName) + "|" + Str(added.LabelLayerName),
              "Point Annotations|Point Annotation Labels");
    // The old rule is now second, with its values unchanged by the adding and moving.
    EXPECT_TRUE(saved.GetHead()->Next->Value == runway);
}

// Cancel after an Apply keeps what every page applied: the background colour and the home view's
// elements applied from two pages both stay, and nothing more is applied. Cancel once applied the
// opening options again.
TEST(PlotOptionPages, CancelAfterApplyKeepsWhatEveryPageApplied) {
    RUN_IN_A_FRESH_PROCESS();
    // The legend's sample plot reads the sample grid from the folder the plotter runs in.
    std::filesystem::current_path((std::string(SONDREL_SOURCE_DIR) + "/data/plotter").c_str());
    DialogRun run;
    run.Options.SetBackgroundColor(KVR_White);
    // One element at the start, with the bit 1; the click on Geographic Annotations adds 8, hence
    // the 9 below.
    run.Options.SetHomeViewAutomaticElements(Set::HomeViewElement_Contours);
    // The two edits are made on different pages and applied together. The Legend and Layers pages
    // are merely visited afterwards, so at Escape nothing unapplied is left.
    RunOptionsDialog(
        run, {SelectPage("Home View"), ClickLabelled("Geographic Annotations"), SelectPage("Color"),
              Do([] { InDialog<KVF_ColorInputGlyph>()[0]->SetValue(KVR_Navy); }),
              Screenshot("lumara-plot-options-background-color.png"), Click("Apply"), SelectPage("Legend"),
              Screenshot("lumara-plot-options-legend.png"), SelectPage("Layers"),
              Screenshot("lumara-plot-options-background-layers.png"), Key(VK_ESCAPE)});
    EXPECT_EQ(run.Notes, (std::vector<std::string>{"cancel"}));
    // The one set is that of Apply; a second would mean that Cancel had applied something too.
    ASSERT_EQ(run.Applied.size(), 1u);
    // The applied set and the options left after Cancel must agree: both edits stay.
    for (const Set *o : {&run.Applied[0], &run.Options}) {
        EXPECT_TRUE(o->GetBackgroundColor() == KVR_Navy);
        EXPECT_EQ(o->GetHomeViewAutomaticElements(), 9u);
    }
}

// Every page shows under its heading; each is kept as PNG in the build's demo folder.
TEST(PlotOptionPages, EveryPageShowsUnderItsHeading) {
    RUN_IN_A_FRESH_PROCESS();
    // The legend's sample plot reads the sample grid from the folder the plotter runs in.
    std::filesystem::current_path((std::string(SONDREL_SOURCE_DIR) + "/data/plotter").c_str());
    DialogRun run;
    std::vector<Step> steps;
    std::vector<std::string> expected;
    for (const PageCase &c : PageCases) {
        // Made from the label in lower case with hyphens for blanks: "Label Locations" is kept as
        // lumara-plot-options-page-label-locations.png.
        std::string file = std::string("lumara-plot-options-page-") + c.Label + ".png";
        for (char &ch : file)
            ch = ch == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(ch)));
        steps.insert(steps.end(),
                     {SelectPage(c.Label), Note([] {
                          // If no options dialog is found, the text of the message is noted
                          // instead, so that the failed comparison tells what came up.
                          return OptionsDialog()
                                     ? Str(OptionsDialog()->GetCurrentPage()->GetCumulativePageLabel())
                                     : Message();
                      }),
                      Screenshot(file)});
    }
    steps.push_back(Key(VK_ESCAPE));
    RunOptionsDialog(run, steps);
    // A page below another is headed by its parent's label, " - " and its own. The order is that
    // of PageCases, with the "cancel" of the closing Escape at the end.
    EXPECT_EQ(run.Notes, (std::vector<std::string>{"Contours",
                                                   "Contours - Levels",
                                                   "Contours - Styles",
                                                   "Contours - Smoothing",
                                                   "Contours - Label Locations",
                                                   "Contours - Clipping",
                                                   "Contours - Topology",
                                                   "Contours - Contour Cells",
                                                   "Color Gradient",
                                                   "Geographic Annotations",
                                                   "Geographic Annotations - Points",
                                                   "Geographic Annotations - Lines",
                                                   "Geographic Annotations - Areas",
                                                   "Grid Data Points",
                                                   "Home View",
                                                   "Orientation",
                                                   "Legend",
                                                   "Background",
                                                   "Background - Color",
                                                   "Background - Layers",
                                                   "cancel"}));
}

} // namespace

namespace {

// The legend page's preview draws the plot whose options are edited, not the sample grid.
TEST(PlotOptionPages, TheLegendPreviewDrawsThePlotBeingEdited) {
    RUN_IN_A_FRESH_PROCESS();
    // Declared before the run, so that the folder with the grid file lasts until the dialog has
    // closed.
    lumara_test::TemporaryFolder folder;
    DialogRun run;
    // A grid written for this test alone: its path cannot be mistaken for that of the sample grid.
    run.Options.SetPrimaryGridFilename(
        lumara_test::WriteGrid(folder, "cone.grd", lumara_test::MakeConeTree(21, 100)));
    // Selecting the legend page is what has to point the sample plot at the edited options' grid.
    // The file name is read while the page is showing, before Escape closes the dialog.
    RunOptionsDialog(run, {SelectPage("Legend"), Note([] {
                               return Str(Lumara_GetSamplePlot()
                                              .AccessPlotOptionsSet_ReadOnly()
                                              .GetPrimaryGridFilename()
                                              .GetPathName());
                           }),
                           Screenshot("lumara-plot-options-legend-of-the-plot.png"), Key(VK_ESCAPE)});
    EXPECT_EQ(run.Notes, (std::vector<std::string>{folder.Program("cone.grd"), "cancel"}));
}

} // namespace
