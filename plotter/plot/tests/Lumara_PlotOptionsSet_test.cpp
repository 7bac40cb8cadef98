/*
 * Checks that a plot's options keep their values, equality and checksum in step through edits,
 * copies and storage, and that folders with older keys are still read. The storage tests fill a
 * KV_RegistryFolder, by SaveTo or key by key, pass it to LoadFrom and look at the resulting set.
 * Two tests go through the set's own field list instead of naming options, so a field added to
 * that list is tested without a change here. The remaining tests cover the parsing of level lists,
 * the lookup of styles, the rotation angle and the defaults, including the legend.
 */
#include "Lumara_PlotOptionsSet.h"

#include "KVFORM_FormFile.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Exception.h"
#include "KV_RegistrySequence.h"
#include "KV_SeekableStreamSink.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Set = LumaraPlotOptionsSet;

// Copies the linked list in order into a vector, which EXPECT_EQ can compare and print. A list
// without a head gives an empty vector.
std::vector<double> ToVector(const KV_List<double> &list) {
    std::vector<double> v;
    for (auto *l = list.GetHead(); l; l = l->Next)
        v.push_back(l->Value);
    return v;
}

template <class T> int Count(const KV_List<T> &list) {
    int n = 0;
    for (auto *l = list.GetHead(); l; l = l->Next)
        ++n;
    return n;
}

// Walks index links from the head, counting from 0, with no check for the end: the tests assert
// the list's count first. The reference points into the list, which must outlive it.
template <class T> const T &At(const KV_List<T> &list, int index) {
    auto *l = list.GetHead();
    while (index-- > 0)
        l = l->Next;
    return l->Value;
}

TEST(LumaraPlotOptionsSet, DefaultSetEqualsResetSetAndTheirChecksumsAgree) {
    Set a;
    Set b;
    b.SetShowContours(false);
    b.SetContourLevels_Manual_PrimaryLevelSpacing(2.5);
    // The reset has to undo both edits above; a field it missed would leave the sets unequal.
    b.SetToDefaultValues();
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetChecksum(), b.GetChecksum());
    // The default sizes are fixed here, and later tests build on them: 13 styles, 2 level entries
    // and 12 line rules turn up again when older folders are loaded.
    EXPECT_EQ(a.GetPrimaryGridFilename().GetPathName(), KV_String("unnamed.grd"));
    EXPECT_EQ(Count(a.GetContourStyles()), 13);
    EXPECT_EQ(Count(a.GetContourLevels_ManualExact_Levels()), 2);
    EXPECT_EQ(Count(a.GetPointAnnotations_Rules()), 7);
    EXPECT_EQ(Count(a.GetLineAnnotations_Rules()), 12);
    EXPECT_EQ(Count(a.GetAreaAnnotations_Rules()), 5);
}

// The set's storage read back from the folder SaveTo writes: every key it writes belongs to a field
// of the list that enters the checksum, so an option that is saved but left out of the checksum
// (an edit a plot would not notice as a change) fails here.
TEST(LumaraPlotOptionsSetFields, EverySavedKeyBelongsToAFieldInTheChecksum) {
    const KV_FieldList<Set> &fields = Set::GetFieldList();
    KV_RegistryFolder folder;
    Set().SaveTo(&folder);
    for (auto keys = folder.GetKeys(); keys.IsValid(); keys.Increment()) {
        const KV_Field<Set> *field = fields.FindField(keys.Value());
        // An assertion that ends the test, because the next line dereferences the field.
        ASSERT_NE(field, nullptr) << keys.Value().GetCharPtr() << " belongs to no field";
        EXPECT_TRUE(field->GetInfo().Enters(KV_FieldChecksum_Full)) << keys.Value().GetCharPtr();
    }
}

// Each field of the list in turn: its change makes the set unequal with a new checksum, is copied,
// and comes back from the binary and the XML form of the stored folder.
TEST(LumaraPlotOptionsSetFields, EachFieldsChangeIsSeenCopiedAndStored) {
    const KV_FieldList<Set> &fields = Set::GetFieldList();
    const KV_UID documentType(KV_String("0012-0000-0000-0000-0000-0000-0000-0001"));
    for (int32_t i = 0; i < fields.GetNumFields(); ++i) {
        const KV_Field<Set> &field = fields.GetField(i);
        const std::string key = field.GetKey().GetCharPtr();
        // Both sets start from the defaults in each round, so the one changed field is the whole
        // difference between them and a failure names its key.
        const Set before;
        Set s;
        ASSERT_TRUE(field.ChangeToOther(s)) << key;
        EXPECT_FALSE(s == before) << key;
        EXPECT_NE(s.GetChecksum(), before.GetChecksum()) << key;
        const Set copy(s);
        EXPECT_TRUE(copy == s) << key;

        KV_RegistryFolder folder;
        s.SaveTo(&folder);
        KV_RegistryFolder binary;
        // The folder is written to a string and read into a new one, so that what is compared has
        // passed through the stored bytes and not just through the folder in memory.
        binary.ReadFromString(folder.WriteToString());
        KV_String text;
        KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(text), folder, "Plot", documentType);
        KV_RegistryFolder xml;
        KVXREG_LoadFolderFromStringInXMLFormat(text, xml, "Plot", documentType);
        for (auto [form, stored] : {std::pair{"binary", &binary}, std::pair{"XML", &xml}}) {
            // Loading starts from a default set: a field lost in either form would come back with
            // its default value and differ from the changed one.
            Set loaded;
            loaded.LoadFrom(stored);
            EXPECT_TRUE(loaded == s) << key << " " << form;
            EXPECT_EQ(loaded.GetChecksum(), s.GetChecksum()) << key << " " << form;
        }
    }
}

TEST(LumaraPlotOptionsSet, ParseNumberList) {
    struct Case {
        const char *Text;
        std::vector<double> Expected;
    };
    // Line ends separate levels as commas do, and blank lines are passed over. Order and
    // duplicates are kept: "85, 65, 85" gives three levels, not a sorted pair.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"65, 75, 85", {65, 75, 85}},
        {"1, 2.3, 4.5e2, -18", {1, 2.3, 450, -18}},
        {"85, 65, 85", {85, 65, 85}},
        {"65\n75\r\n\n85\n", {65, 75, 85}},
        {"0, 0.5, -0.25, 10.0", {0, 0.5, -0.25, 10}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToVector(Set::ParseNumberList(c.Text)), c.Expected) << c.Text;

    // An empty item is no level 0, and a thousands separator makes no two levels.
    const struct {
        // Said is the beginning of the expected message, not the whole of it. The quoted line
        // comes without its outer blanks: " ,65" is reported as ",65". In "1,000" the item "000"
        // is refused, so the text does not pass as the levels 1 and 0; "-05" is refused too, while
        // 0, 0.5 and -0.25 are accepted above.
        const char *Text, *Said;
    } bad[] = {
        {"65 75", "A comma-separated list"},
        {"1, x", "A comma-separated list"},
        {"1\t, 2", "A comma-separated list"},
        {"65,,75", "An item of the list is empty: the line \"65,,75\" holds two commas with no level between "
                   "them; a comma stands only between two levels.\nAn example"},
        // The message names the item, not a comma between two levels.
        {"5, 15,", "An item of the list is empty: the line \"5, 15,\" ends with a comma, which no level "
                   "follows; a comma stands only between two levels."},
        {" ,65", "An item of the list is empty: the line \",65\" begins with a comma, which no level comes "
                 "before;"},
        {"65\n, 75", "An item of the list is empty: the line \", 75\" begins with a comma"},
        {"65\n75,\r\n", "An item of the list is empty: the line \"75,\" ends with a comma"},
        {"1,000", "\"000\" is not a level"},
        {"-05", "\"-05\" is not a level"},
    };
    for (const auto &c : bad) {
        try {
            Set::ParseNumberList(c.Text);
            // Reached when the bad text was parsed without an exception.
            ADD_FAILURE() << c.Text;
        } catch (const KV_Exception &e) {
            EXPECT_EQ(e.GetName(), KV_String("Unrecognized Number List")) << c.Text;
            // rfind with position 0 can match at the start alone, so a result of 0 means that the
            // description begins with Said.
            EXPECT_EQ(std::string(e.GetDescription().GetCharPtr()).rfind(c.Said, 0), 0u)
                << c.Text << ": " << e.GetDescription().GetCharPtr();
        }
    }
}

TEST(LumaraPlotOptionsSet, StyleLookupRotationAndTopologyNote) {
    Set s;
    // The primary style's UID under a different name must still lead to the primary style.
    const KV_NamedUID renamed("Another Name", Set::GetContourStyleID_Primary().UID);
    EXPECT_EQ(s.GetStyleByID(renamed).ID, Set::GetContourStyleID_Primary());
    EXPECT_EQ(s.GetStyleByID(Set::GetContourStyleID_Secondary()).WidthInMillimeters, 0.1);
    // An ID that belongs to no style gives the primary style and not an error.
    EXPECT_EQ(s.GetStyleByID(KV_NamedUID("x", KV_UID(1, 2, 3, 4))).ID, Set::GetContourStyleID_Primary());
    EXPECT_EQ(s.GetStyleByName("Thin Dashed").WidthInMillimeters, 0.2);
    EXPECT_EQ(s.GetStyleByName("Translucent Red Tinted").FillOpacity, 50.0);

    // The angle in degrees follows north clockwise: up 0, right 90, down 180, left 270.
    const std::pair<Set::RotationCategoryType, double> angles[] = {{Set::RotationCategory_NorthUp, 0},
                                                                   {Set::RotationCategory_NorthDown, 180},
                                                                   {Set::RotationCategory_NorthLeft, 270},
                                                                   {Set::RotationCategory_NorthRight, 90}};
    for (auto [category, angle] : angles) {
        s.SetRotationCategory(category);
        EXPECT_EQ(s.GetRotationAngle(), angle);
    }
    // With the custom category the separately stored angle is returned as it is.
    s.SetRotationCategory(Set::RotationCategory_Custom);
    s.SetRotationCustomAngle(33.5);
    EXPECT_EQ(s.GetRotationAngle(), 33.5);

    // No topology has been set on s so far, so this note describes the default, overlapping
    // polygons.
    const KV_String note = s.GetContourAreaTopologyDescription();
    EXPECT_TRUE(note.BeginsWith(" Note: Since the contour topology is set to \"Overlapping Polygons\""));
    EXPECT_TRUE(note.EndsWith("\n       information."));
    s.SetContourTopology(Set::ContourTopology_AdjacentNestedRings);
    EXPECT_TRUE(
        s.GetContourAreaTopologyDescription().Contains("but less than the next higher contour level."));
}

TEST(LumaraPlotOptionsSet, DefaultRulesAreHiddenExceptRunways) {
    Set s;
    // These loops would pass on an empty list; that the default lists hold 7, 5 and 12 rules is
    // checked in the first test.
    for (auto *l = s.GetPointAnnotations_Rules().GetHead(); l; l = l->Next)
        EXPECT_FALSE(l->Value.Show);
    for (auto *l = s.GetAreaAnnotations_Rules().GetHead(); l; l = l->Next)
        EXPECT_FALSE(l->Value.Show);
    for (auto *l = s.GetLineAnnotations_Rules().GetHead(); l; l = l->Next)
        EXPECT_EQ(l->Value.Show, l->Value.CategoryFilter == "Runway") << l->Value.CategoryFilter.GetCharPtr();
}

TEST(LumaraPlotOptionsSetStorage, SavedSetLoadsBackEqual) {
    Set s;
    // The values set here differ in kind: an enumeration, a list with its own items, a flag, a
    // number and a rectangle.
    s.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
    Set::ContourLevels_ManualExact_LevelsListType levels;
    levels.AddToTail({"85, 65", Set::GetContourStyleID_Primary()});
    s.SetContourLevels_ManualExact_Levels(levels);
    s.SetGridPoints_Show(true);
    s.SetRotationCategory(Set::RotationCategory_Custom);
    s.SetRotationCustomAngle(12.25);
    s.SetHomeViewManuallySpecifiedArea(KV_Rectangle<double>(1, 2, 3, 4));
    KV_RegistryFolder folder;
    s.SaveTo(&folder);
    EXPECT_TRUE(folder.IsFolder("PointAnnotations_Rules"));
    // The line rules were not touched, yet all 12 are written: the folder holds default rules as
    // well as edited ones.
    EXPECT_EQ(KV_GetInt32(folder.GetFolder(KV_String("LineAnnotations_Rules")), "NumRules", -1), 12);
    Set loaded;
    loaded.LoadFrom(&folder);
    EXPECT_TRUE(loaded == s);
    EXPECT_EQ(loaded.GetChecksum(), s.GetChecksum());

    // Through the binary form as well, as the older plot files hold it.
    KV_RegistryFolder copy;
    copy.ReadFromString(folder.WriteToString());
    Set again;
    again.LoadFrom(&copy);
    EXPECT_TRUE(again == s);
}

TEST(LumaraPlotOptionsSetStorage, EmptyFolderLoadsTheDefaults) {
    Set s;
    // The edit must not survive the load: a key absent from the folder gives the default, not the
    // value the set held before.
    s.SetShowContours(false);
    KV_RegistryFolder empty;
    s.LoadFrom(&empty);
    EXPECT_TRUE(s == Set());
}

TEST(LumaraPlotOptionsSetStorage, RuleFolders) {
    KV_RegistryFolder folder;
    // A folder with the count 0 means no rules, whereas a missing folder means the default rules;
    // the area and line lists below show the two cases.
    KV_SetInt32(folder.GetFolder(KV_String("AreaAnnotations_Rules")), "NumRules", 0);
    KV_RegistryFolder *points = folder.GetFolder(KV_String("PointAnnotations_Rules"));
    KV_SetInt32(points, "NumRules", 1);
    // Rule keys are numbered from 1. This rule stores nothing but its category, so the checks
    // below show what the absent keys give: the name filter "*", shown, and the standard layer
    // names. The rule is shown although the default point rules are hidden.
    KV_SetString(points, "Rules_CategoryFilter_1", "Waypoint");
    Set s;
    s.LoadFrom(&folder);
    EXPECT_EQ(Count(s.GetAreaAnnotations_Rules()), 0);
    EXPECT_EQ(Count(s.GetLineAnnotations_Rules()), 12); // no folder: the default rules
    ASSERT_EQ(Count(s.GetPointAnnotations_Rules()), 1);
    const auto &rule = At(s.GetPointAnnotations_Rules(), 0);
    EXPECT_EQ(rule.CategoryFilter, KV_String("Waypoint"));
    EXPECT_EQ(rule.NameFilter, KV_String("*"));
    EXPECT_TRUE(rule.Show);
    EXPECT_EQ(rule.PointLayerName, KV_String("Point Annotations"));
    EXPECT_EQ(rule.LabelLayerName, KV_String("Point Annotation Labels"));
}

TEST(LumaraPlotOptionsSetStorage, OlderExactLevelAndStyleKeys) {
    KV_RegistryFolder folder;
    // Here the older form held one string of levels for the primary style. It becomes the first
    // entry of the list, and the secondary style gets an entry with empty levels.
    KV_SetString(&folder, "ContourLevels_ManualExact_PrimaryLevels", "65, 75, 85");
    KV_RegistryFolder *primary = folder.GetFolder(KV_String("ContourStyle_PrimaryLevels"));
    KV_SetDouble(primary, "WidthInMillimeters", 1.5);
    // The level placeholder is cut out of older layer names in either case of letters, and the
    // rest stays as it is: "Contour {level}" keeps its trailing blank.
    KV_SetString(primary, "ContourLineLayerName", "Contour {level}");
    KV_SetString(primary, "ContourLabelsLayerName", "{LEVEL}Labels");
    Set s;
    s.LoadFrom(&folder);

    const auto &levels = s.GetContourLevels_ManualExact_Levels();
    ASSERT_EQ(Count(levels), 2);
    EXPECT_EQ(At(levels, 0).Levels, KV_String("65, 75, 85"));
    EXPECT_EQ(At(levels, 0).StyleID, Set::GetContourStyleID_Primary());
    EXPECT_EQ(At(levels, 1).Levels, KV_String(""));
    EXPECT_EQ(At(levels, 1).StyleID, Set::GetContourStyleID_Secondary());

    // The list is put together from the two older styles, primary and secondary, followed by the
    // 11 further default styles, which makes 13.
    const auto styles = s.GetContourStyles();
    ASSERT_EQ(Count(styles), 13);
    EXPECT_EQ(At(styles, 0).ID, Set::GetContourStyleID_Primary());
    EXPECT_EQ(At(styles, 0).WidthInMillimeters, 1.5);
    EXPECT_EQ(At(styles, 0).ContourLineLayerName, KV_String("Contour "));
    EXPECT_EQ(At(styles, 0).ContourLabelsLayerName, KV_String("Labels"));
    EXPECT_EQ(At(styles, 1).ID, Set::GetContourStyleID_Secondary());
    // No folder for the secondary style was stored, so its width is 0.5 and not the 0.1 of the
    // default set's secondary style.
    EXPECT_EQ(At(styles, 1).WidthInMillimeters, 0.5); // a default-constructed style
    EXPECT_EQ(At(styles, 2).ID.Name, KV_String("Thick with Labels"));
    EXPECT_EQ(At(styles, 12).ID.Name, KV_String("Green Filled"));
}

TEST(LumaraPlotOptionsSetStorage, OlderNumberedStyleFolder) {
    KV_RegistryFolder folder;
    KV_RegistryFolder *styles = folder.GetFolder(KV_String("ContourStyles"));
    KV_SetInt32(styles, "NumElements", 2);
    // Items are numbered from 0 here, unlike the rule keys. Item1 is counted but has no folder, so
    // it loads as a default-constructed style; the count decides the list's length.
    KV_SetDouble(styles->GetFolder(KV_String("Item0")), "WidthInMillimeters", 3.0);
    KV_SetInt32(folder.GetFolder(KV_String("ContourLevels_ManualExact_Levels")), "NumElements", -1);
    Set s;
    s.LoadFrom(&folder);
    const auto list = s.GetContourStyles();
    ASSERT_EQ(Count(list), 2);
    EXPECT_EQ(At(list, 0).WidthInMillimeters, 3.0);
    EXPECT_TRUE(At(list, 1) == Set::ContourStyleType());
    EXPECT_EQ(Count(s.GetContourLevels_ManualExact_Levels()), 2); // -1: the default list
}

// A count of an older numbered list beyond the keys its folder holds is damage, named by its key
// and count, not a list of two billion default items.
TEST(LumaraPlotOptionsSetStorage, ANumberedListsCountBeyondItsFolderIsRefused) {
    for (const char *key : {"ContourStyles", "ContourLevels_ManualExact_Levels"}) {
        SCOPED_TRACE(key);
        KV_RegistryFolder folder;
        KV_RegistryFolder *list = folder.GetFolder(KV_String(key));
        KV_SetInt32(list, "NumElements", 2147483647);
        // With this subfolder the list's folder holds two keys, NumElements and Item0, which is
        // the number the message gives.
        list->GetFolder(KV_String("Item0"));
        Set s;
        try {
            s.LoadFrom(&folder);
            ADD_FAILURE() << "read";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(std::string(e.GetDescription().GetCharPtr()),
                      "The key \"" + std::string(key) +
                          "/NumElements\" holds the value 2147483647, which it cannot take: the list's "
                          "folder holds 2 keys.");
        }
    }
}

TEST(LumaraPlotOptionsSetStorage, OlderLegendKeys) {
    struct Case {
        int32_t Display;
        int Children;
        bool PlotFirst;
    };
    // Display 0 gives a form with the plot alone, 1 puts the legend before the plot and 2 puts it
    // after.
    for (const Case c : {Case{0, 1, true}, Case{1, 2, false}, Case{2, 2, true}}) {
        KV_RegistryFolder folder;
        KV_SetInt32(&folder, "Legend_Display", c.Display);
        KV_SetInt32(&folder, "Border_Display", 2);
        KV_SetDouble(&folder, "Border_WidthInMillimeters", 0.7);
        KV_SetString(&folder, "Legend_Title", "Noise");
        Set s;
        s.LoadFrom(&folder);
        const KVFORM_Form form = s.GetLegend_Form();
        const KVFORM_FormElement *root = form.GetRootElement();
        ASSERT_EQ(root->CountChildren(), c.Children) << c.Display;
        // With one child, first and last are the same element, so for Display 0 both border checks
        // below look at the plot's own element.
        auto *first = static_cast<const KVFORM_FormElement *>(root->GetFirstChild());
        EXPECT_EQ(first->Content == "{Plot}", c.PlotFirst) << c.Display;
        auto *last = static_cast<const KVFORM_FormElement *>(root->GetLastChild());
        EXPECT_EQ(last->LeftBorderThickness, 0.7) << c.Display;
        EXPECT_EQ(first->TopBorderThickness, 0.7) << c.Display;
    }
    // With a stored form the older keys are ignored.
    KV_RegistryFolder folder;
    // Taken by itself this key would produce a form with the plot alone; the stored form has to
    // win over it.
    KV_SetInt32(&folder, "Legend_Display", 0);
    KVFORM_SetForm(&folder, "Legend_Form", KVFORM_Form(KV_String("{plot} stored")));
    Set s;
    s.LoadFrom(&folder);
    EXPECT_TRUE(s.GetLegend_Form() == KVFORM_Form(KV_String("{plot} stored")));
}

// A new plot's legend is the shipped "Standard" form, read beside the program: the plots the tests
// make in their own process have it too, as the plotter's have (not the bare "{plot}" taken when
// the file is missing).
TEST(LumaraPlotOptionsSet, TheDefaultLegendIsTheShippedStandardForm) {
    // The expected form comes from the source tree, while the default is read beside the program,
    // so the test also fails when the two copies differ. Both the static default and a newly made
    // set are compared with it.
    const std::string file = std::string(SONDREL_SOURCE_DIR) + "/data/plotter/Standard.lumara_legend";
    const KVFORM_Form shipped =
        KVFORM_ReadForm(KV_FileName(KV_String(sondrel_test::ProgramText(file).c_str())));
    EXPECT_TRUE(Set::GetDefaultLegend_Form() == shipped);
    EXPECT_TRUE(Set().GetLegend_Form() == shipped);
}

} // namespace
